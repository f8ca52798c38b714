// The kit's codecs against ImageMagick, an independent decoder and encoder: files it
// writes losslessly decode to its own RGBA, and files we write decode in it to our
// pixels. Skipped where ImageMagick is not installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "../foundation/scratch_folder.h"
#include "fileformats/pictures/kit/kit_image.h"
#include "fileformats/pictures/picture_file.h"
#include "kit_magick_oracle.h"
#include "picture_test_util.h"

using namespace PictureFile;
using Painter::cPicture;
using namespace KitMagick;

namespace {

TEST(ImageKitMagick, OurDecodeEqualsImageMagicksForLosslessFiles) {
  if (!HaveImageMagick()) GTEST_SKIP() << "ImageMagick not installed";
  cScratchFolder folder;
  const auto rgb = folder.Path() / "src.ppm", rgba = folder.Path() / "src.pam";
  WriteSource(rgb, 19, 11, false);
  WriteSource(rgba, 19, 11, true);
  struct Case {
    const char* name;
    std::string options;
    bool alpha;
    std::int32_t format;
  } cases[] = {
      {"grey.png", "-colorspace Gray -type Grayscale PNG:", false, Painter::Rgb24},
      {"grey2.png", "-colorspace Gray -type Grayscale -depth 2 PNG:", false, Painter::Rgb24},
      {"greyalpha.png", "-colorspace Gray -type GrayscaleAlpha PNG:", true, Painter::Argb32},
      {"rgb.png", "PNG24:", false, Painter::Rgb24},
      {"rgba.png", "PNG32:", true, Painter::Argb32},
      {"rgb16.png", "-depth 16 PNG48:", false, Painter::Rgb24},
      {"rgba16.png", "-depth 16 PNG64:", true, Painter::Argb32},
      {"rgbi.png", "-interlace PNG PNG24:", false, Painter::Rgb24},
      {"palette.png", "-colors 60 PNG8:", false, Painter::Rgb24},
      {"mono.png", "-monochrome PNG8:", false, Painter::Rgb24},
      {"rgbtrns.png",
       "-alpha off -fill 'rgb(37,6,29)' -draw 'point 1,1' -transparent 'rgb(37,6,29)' -define png:color-type=2 PNG:",
       false, Painter::Argb32},
      {"greytrns.png",
       "-alpha off -colorspace Gray -fill 'gray(51)' -draw 'point 1,1' -transparent 'gray(51)' -define png:color-type=0 PNG:",
       false, Painter::Argb32},
      {"palettetrns.png", "-channel A -threshold 50% +channel -colors 60 PNG8:", true, Painter::Argb32},
      {"plain.gif", "-colors 100 GIF:", false, Painter::Rgb24},
      {"interlaced.gif", "-colors 100 -interlace GIF GIF:", false, Painter::Rgb24},
      {"transparent.gif", "-channel A -threshold 50% +channel -colors 100 GIF:", true, Painter::Argb32},
      {"rgb8.tif", "-compress LZW TIFF:", false, Painter::Rgb24},
      {"rgb16.tif", "-depth 16 -compress None TIFF:", false, Painter::Rgb24},
      {"grey8.tif", "-colorspace Gray -type Grayscale TIFF:", false, Painter::Rgb24},
      {"palette.tif", "-colors 50 -type Palette TIFF:", false, Painter::Rgb24},
      {"unassoc8.tif", "-define tiff:alpha=unassociated -compress Zip TIFF:", true, Painter::Argb32},
      {"assoc8.tif", "-define tiff:alpha=associated TIFF:", true, Painter::Argb32},
      {"unassoc16.tif", "-depth 16 -define tiff:alpha=unassociated TIFF:", true, Painter::Argb32},
      {"assoc16.tif", "-depth 16 -define tiff:alpha=associated TIFF:", true, Painter::Argb32},
      // Tiles and separate planes take libtiff's RGBA reader.
      {"tiled.tif", "-define tiff:tile-geometry=16x16 -compress LZW TIFF:", false, Painter::Rgb24},
      {"tiledassoc.tif", "-define tiff:tile-geometry=16x16 -define tiff:alpha=associated -compress Zip TIFF:", true,
       Painter::Argb32},
      {"tiledunassoc.tif", "-define tiff:tile-geometry=16x16 -define tiff:alpha=unassociated -compress LZW TIFF:", true,
       Painter::Argb32},
      {"planar.tif", "-interlace Plane -define tiff:alpha=unassociated TIFF:", true, Painter::Argb32},
      {"rgb.jp2", "-quality 100 JP2:", false, Painter::Rgb24},
      {"rgba.jp2", "-quality 100 JP2:", true, Painter::Argb32},
      {"grey.jp2", "-colorspace Gray -quality 100 JP2:", false, Painter::Rgb24},
      {"rgb.j2k", "-quality 100 J2K:", false, Painter::Rgb24},
      {"rgba16.jp2", "-depth 16 -quality 100 JP2:", true, Painter::Argb32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = folder.Path() / c.name;
    ASSERT_EQ(Shell("convert '" + (c.alpha ? rgba : rgb).string() + "' " + c.options + "'" + file.string() +
                    "' 2>/dev/null"),
              0);
    const auto expected = MagickRgba(file);
    ASSERT_FALSE(expected.empty());
    cCxImageFile adapter;
    cPicture picture;
    ASSERT_TRUE(adapter.Load(picture, U16Path(file).c_str())) << PictureErrorText(adapter.error);
    EXPECT_EQ(picture.format, c.format);
    ExpectSameRgba(expected, PictureRgba(picture));
    cPictureInfo info;
    ASSERT_TRUE(adapter.GetInfo(info, U16Path(file).c_str()));
    EXPECT_EQ(info.width, 19);
    EXPECT_EQ(info.height, 11);
    // Transparent indices and key colours are not alpha channels for the header answer.
    const std::string name = c.name;
    const bool keyed = name == "transparent.gif" || name == "rgbtrns.png" || name == "greytrns.png";
    EXPECT_EQ(info.format, keyed ? Painter::Rgb24 : c.format);
  }
}

// What we write, ImageMagick reads back as our pixels (a GIF as our own reduction).
TEST(ImageKitMagick, ImageMagickDecodesOurFilesToOurPixels) {
  if (!HaveImageMagick()) GTEST_SKIP() << "ImageMagick not installed";
  cScratchFolder folder;
  for (bool alpha : {false, true}) {
    cPicture source;
    ASSERT_TRUE(source.Create(23, 17, alpha ? Painter::Argb32 : Painter::Rgb24));
    for (int y = 0; y < 17; ++y)
      for (int x = 0; x < 23; ++x) {
        std::uint8_t* px = source.Row(y) + x * (alpha ? 4 : 3);
        px[0] = std::uint8_t(x * 11);
        px[1] = std::uint8_t(y * 15);
        px[2] = std::uint8_t((x * y) * 3);
        if (alpha) px[3] = x < 3 ? 0 : std::uint8_t(x * 11 + 1);
      }
    for (const char* name : {"o.png", "oi.png", "o.tif", "o.jp2", "o.j2k", "o.gif", "od.gif"}) {
      SCOPED_TRACE(std::string(name) + (alpha ? " alpha" : ""));
      const auto file = folder.Path() / name;
      cCxImageFile adapter;
      adapter.options.pngInterlace = std::string(name) == "oi.png";
      adapter.options.errorDiffusion = std::string(name) == "od.gif";
      adapter.options.colorCount = 64;
      ASSERT_TRUE(adapter.Save(source, U16Path(file).c_str())) << PictureErrorText(adapter.error);
      std::vector<std::uint8_t> expected;
      const std::string n = name;
      if (n.find(".gif") != std::string::npos) {
        Kit::cImage reduced;
        ASSERT_TRUE(adapter.ImageForSave(source, u"gif", reduced));
        cPicture picture;
        ASSERT_TRUE(adapter.PictureFromImage(reduced, picture));
        expected = PictureRgba(picture);
      } else {
        expected = PictureRgba(source);
      }
      ExpectSameRgba(expected, MagickRgba(file));
    }
  }
}

}  // namespace
