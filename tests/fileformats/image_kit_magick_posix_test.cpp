// The kit's codecs against ImageMagick, an independent decoder and encoder: files it
// writes losslessly decode to its own RGBA, and files we write decode in it to our
// pixels. Skipped where ImageMagick is not installed.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>

#include "../foundation/scratch_folder.h"
#include "fileformats/pictures/kit/kit_image.h"
#include "fileformats/pictures/picture_file.h"
#include "kit_magick_oracle.h"
#include "picture_test_util.h"

using namespace PictureFile;
using Painter::cPicture;
using namespace KitMagick;

namespace {

// Each case has ImageMagick write one file, then decodes that file twice, once through ImageMagick
// and once through the adapter, and compares the RGBA bytes. Because both sides read the same
// file, the writing step may change the pixels (fewer colours, grey, thresholded alpha) without
// upsetting the comparison.
TEST(ImageKitMagick, OurDecodeEqualsImageMagicksForLosslessFiles) {
  // GTEST_SKIP returns from the test body, so nothing below calls convert when it is absent.
  if (!HaveImageMagick()) GTEST_SKIP() << "ImageMagick not installed";
  cScratchFolder folder;
  // Two sources are needed because a PPM has no alpha channel, while a PAM can carry one.
  const auto rgb = folder.Path() / "src.ppm", rgba = folder.Path() / "src.pam";
  WriteSource(rgb, 19, 11, false);
  WriteSource(rgba, 19, 11, true);
  // One file to produce and what loading it must give.
  struct Case {
    const char* name;
    // Pasted unquoted into the shell command, so arguments with brackets carry their own quotes.
    // It must end with a format prefix: the quoted path follows it directly, as in
    // PNG24:'folder/rgb.png', and the prefix selects the encoder and variant.
    std::string options;
    // Picks the source file, not the expected result: rgbtrns.png starts from the opaque source
    // and still loads as Argb32, because one colour is made transparent on the way.
    bool alpha;
    // The pixel format Load must choose. GetInfo must report the same one except for the keyed
    // files named at the end of the loop.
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
      {"rgbai.png", "-interlace PNG PNG32:", true, Painter::Argb32},
      {"greyalphai.png", "-colorspace Gray -type GrayscaleAlpha -interlace PNG PNG:", true, Painter::Argb32},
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
      // Uncompressed tiles of 768 bytes, no multiple of 1024.
      {"tiledraw.tif", "-define tiff:tile-geometry=16x16 -compress None TIFF:", false, Painter::Rgb24},
      // An unspecified extra sample is alpha as stored, not premultiplied.
      {"unspec8.tif", "-define tiff:alpha=unspecified TIFF:", true, Painter::Argb32},
      {"unspec16.tif", "-depth 16 -define tiff:alpha=unspecified TIFF:", true, Painter::Argb32},
      {"tiledunspec.tif", "-define tiff:tile-geometry=16x16 -define tiff:alpha=unspecified TIFF:", true,
       Painter::Argb32},
      {"rgb.jp2", "-quality 100 JP2:", false, Painter::Rgb24},
      {"rgba.jp2", "-quality 100 JP2:", true, Painter::Argb32},
      {"grey.jp2", "-colorspace Gray -quality 100 JP2:", false, Painter::Rgb24},
      {"rgb.j2k", "-quality 100 J2K:", false, Painter::Rgb24},
      {"rgba16.jp2", "-depth 16 -quality 100 JP2:", true, Painter::Argb32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = folder.Path() / c.name;
    // Only the exit status is checked, as convert's messages are discarded. A failed ASSERT leaves
    // the whole test, so the cases after it do not run.
    ASSERT_EQ(Shell("convert '" + (c.alpha ? rgba : rgb).string() + "' " + c.options + "'" + file.string() +
                    "' 2>/dev/null"),
              0);
    // Taken from the written file and not from the source, since options such as -colors 60 or
    // -monochrome have already altered the pixels.
    const auto expected = MagickRgba(file);
    ASSERT_FALSE(expected.empty());
    cCxImageFile adapter;
    cPicture picture;
    ASSERT_TRUE(adapter.Load(picture, U16Path(file).c_str())) << PictureErrorText(adapter.error);
    // Checked apart from the pixels because the RGBA comparison cannot tell a 24-bit picture from
    // a 32-bit one that is fully opaque.
    EXPECT_EQ(picture.format, c.format);
    ExpectSameRgba(expected, PictureRgba(picture));
    cPictureInfo info;
    ASSERT_TRUE(adapter.GetInfo(info, U16Path(file).c_str()));
    EXPECT_EQ(info.width, 19);
    EXPECT_EQ(info.height, 11);
    // Transparent indices and key colours are not alpha channels for the header answer.
    const std::string name = c.name;
    const bool keyed = name == "transparent.gif" || name == "rgbtrns.png" || name == "greytrns.png";
    // palettetrns.png is deliberately absent from the keyed names: a palette PNG with transparency
    // must be reported as Argb32 by GetInfo, just as it loads, while transparent.gif loads as
    // Argb32 but is reported as Rgb24.
    EXPECT_EQ(info.format, keyed ? Painter::Rgb24 : c.format);
  }
}

// 16-bit samples that are no multiple of 257 become 8 bits rounded, round(v x 255 /
// 65535), row by row, plain and with alpha as stored. ImageMagick writes the files; its
// own 8-bit output of them truncates, so the expected bytes come from the samples.
TEST(ImageKitMagick, SixteenBitTiffSamplesRoundToEightBits) {
  if (!HaveImageMagick()) GTEST_SKIP() << "ImageMagick not installed";
  cScratchFolder folder;
  const int w = 19, h = 11;
  const auto rgb = folder.Path() / "src16.ppm", rgba = folder.Path() / "src16.pam";
  WriteSource16(rgb, w, h, false);
  WriteSource16(rgba, w, h, true);
  struct Case {
    const char* name;
    std::string options;
    // alpha selects the four-channel source. grey marks the case whose options separate out the
    // red channel, so the file holds red alone as its grey value.
    bool alpha, grey;
  } cases[] = {
      {"rgb16.tif", "-compress None TIFF:", false, false},
      {"rgb16lzw.tif", "-compress LZW TIFF:", false, false},
      {"grey16.tif", "-channel R -separate -compress None TIFF:", false, true},
      {"unassoc16.tif", "-define tiff:alpha=unassociated TIFF:", true, false},
      {"unspec16.tif", "-define tiff:alpha=unspecified TIFF:", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = folder.Path() / c.name;
    // -depth 16 comes ahead of the case's own options so that the file keeps 16-bit samples; with
    // 8-bit ones there would be no rounding left to test.
    ASSERT_EQ(Shell("convert '" + (c.alpha ? rgba : rgb).string() + "' -depth 16 " + c.options + "'" +
                    file.string() + "' 2>/dev/null"),
                  0);
    // The source's samples, big-endian after its header.
    const auto source = ReadBytes(c.alpha ? rgba : rgb);
    // The start is counted back from the end of the file, which avoids parsing the text header.
    // For the PPM that is 19 x 11 x 3 x 2 = 1254 bytes, for the PAM 1672. It holds as long as
    // nothing follows the samples.
    const std::size_t channels = c.alpha ? 4 : 3, start = source.size() - std::size_t(w * h) * channels * 2;
    std::vector<std::uint8_t> expected;
    for (std::size_t i = 0; i < std::size_t(w * h); ++i) {
      // Alpha starts opaque and is overwritten only when the source has a fourth channel.
      std::uint8_t px[4] = {0, 0, 0, 255};
      for (std::size_t k = 0; k < channels; ++k) {
        const std::size_t at = start + (i * channels + k) * 2;
        const double v = source[at] * 256.0 + source[at + 1];
        // Rounded to the nearest value: 385 gives 1.498 and becomes 1, 386 gives 1.502 and becomes
        // 2. Keeping just the high byte would give 1 for both.
        px[k] = std::uint8_t(std::lround(v * 255.0 / 65535.0));
      }
      // Must follow the channel loop, which has filled green and blue from the source; the grey
      // file knows only red, so red replaces them.
      if (c.grey) px[1] = px[2] = px[0];
      expected.insert(expected.end(), px, px + 4);
    }
    cCxImageFile adapter;
    cPicture picture;
    ASSERT_TRUE(adapter.Load(picture, U16Path(file).c_str())) << PictureErrorText(adapter.error);
    ExpectSameRgba(expected, PictureRgba(picture));
  }
}

// Orientation 2 to 8 load turned as ImageMagick's -auto-orient turns them, 5 to 8 with
// their sides swapped; strips and tiles, with and without alpha.
TEST(ImageKitMagick, TiffOrientationsLoadTurned) {
  if (!HaveImageMagick()) GTEST_SKIP() << "ImageMagick not installed";
  cScratchFolder folder;
  const auto rgb = folder.Path() / "src.ppm", rgba = folder.Path() / "src.pam";
  WriteSource(rgb, 19, 11, false);
  WriteSource(rgba, 19, 11, true);
  // In the order of the TIFF orientation values, so value n is at index n - 1: 6 is RightTop, at
  // index 5.
  const char* names[] = {"TopLeft",  "TopRight", "BottomRight", "BottomLeft",
                         "LeftTop",  "RightTop", "RightBottom", "LeftBottom"};
  // Value 1 is the upright case and shows that a file needing no turn is left as it is.
  for (int orientation = 1; orientation <= 8; ++orientation)
    for (int variant = 0; variant < 3; ++variant) {
      // Variant 0 is opaque in strips, 1 has unassociated alpha, 2 is opaque in 16 x 16 tiles.
      const bool alpha = variant == 1, tiled = variant == 2;
      const std::string name = "o" + std::to_string(orientation) + "_" + std::to_string(variant) + ".tif";
      SCOPED_TRACE(name);
      const auto file = folder.Path() / name;
      // -orient only records the orientation in the file and leaves the stored pixels alone, so
      // the turning has to happen on load.
      ASSERT_EQ(Shell("convert '" + (alpha ? rgba : rgb).string() + "' -orient " + names[orientation - 1] +
                      (alpha ? " -define tiff:alpha=unassociated" : "") +
                      (tiled ? " -define tiff:tile-geometry=16x16" : "") + " TIFF:'" + file.string() +
                      "' 2>/dev/null"),
                0);
      // -auto-orient makes ImageMagick apply the recorded orientation while decoding, which gives
      // the expected bytes in turned order.
      const auto expected = MagickRgba(file, "", "-auto-orient");
      ASSERT_FALSE(expected.empty());
      const bool swapped = orientation >= 5;
      cCxImageFile adapter;
      cPicture picture;
      // A failed load is recorded and the loop goes on, so one broken orientation does not hide
      // the results of the others.
      if (!adapter.Load(picture, U16Path(file).c_str())) {
        ADD_FAILURE() << PictureErrorText(adapter.error);
        continue;
      }
      // The sides need their own check: 19 x 11 and 11 x 19 pixels have the same number of RGBA
      // bytes.
      EXPECT_EQ(picture.width, swapped ? 11 : 19);
      EXPECT_EQ(picture.height, swapped ? 19 : 11);
      ExpectSameRgba(expected, PictureRgba(picture));
      cPictureInfo info;
      ASSERT_TRUE(adapter.GetInfo(info, U16Path(file).c_str()));
      // The header answer must give the turned sides too, so that a caller who sizes something
      // from GetInfo agrees with what Load returns.
      EXPECT_EQ(info.width, picture.width);
      EXPECT_EQ(info.height, picture.height);
    }
}

// A PNG chunk: length, type, data and CRC.
void PutChunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& data) {
  // PNG stores its integers with the high byte first.
  auto be32 = [&png](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) png.push_back(std::uint8_t(v >> (24 - 8 * i)));
  };
  // The length counts the data alone, without the type or the CRC.
  be32(std::uint32_t(data.size()));
  // Taken after the length is written, because the CRC covers the type and the data but not the
  // length.
  const std::size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  be32(std::uint32_t(crc32(0, png.data() + start, uInt(png.size() - start))));
}

// A 16-bit grey (colour type 0) or RGB (2) PNG of one row with a tRNS colour.
std::vector<std::uint8_t> Png16(int colorType, const std::vector<std::uint16_t>& samples,
                                const std::vector<std::uint16_t>& key) {
  // The width follows from the samples: 12 values of colour type 2 make 4 pixels. It must stay
  // below 256, since the header below writes only its lowest byte.
  const std::uint32_t channels = colorType == 2 ? 3 : 1, w = std::uint32_t(samples.size() / channels);
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 13, 10, 26, 10};
  // Width, height 1, 16 bits per sample and the colour type, then zeros for the compression and
  // filter methods and for no interlacing.
  PutChunk(png, "IHDR", {0, 0, 0, std::uint8_t(w), 0, 0, 0, 1, 16, std::uint8_t(colorType), 0, 0, 0});
  // raw begins with the row's filter byte, 0 for unfiltered. A second row would need a filter byte
  // of its own.
  std::vector<std::uint8_t> trns, raw = {0};
  for (std::uint16_t v : key) trns.insert(trns.end(), {std::uint8_t(v >> 8), std::uint8_t(v)});
  for (std::uint16_t v : samples) raw.insert(raw.end(), {std::uint8_t(v >> 8), std::uint8_t(v)});
  // tRNS has to stand before IDAT, so the order of these calls matters.
  PutChunk(png, "tRNS", trns);
  std::vector<std::uint8_t> packed(compressBound(uLong(raw.size())));
  // Goes in as the buffer's capacity and comes back as the compressed size, to which the buffer is
  // then cut.
  uLongf packedSize = uLongf(packed.size());
  // EXPECT and not ASSERT, because ASSERT returns without a value and this function returns the
  // bytes.
  EXPECT_EQ(compress(packed.data(), &packedSize, raw.data(), uLong(raw.size())), Z_OK);
  packed.resize(packedSize);
  PutChunk(png, "IDAT", packed);
  PutChunk(png, "IEND", {});
  return png;
}

// A 16-bit file's transparent colour matches on all 16 bits: samples equal to it only
// in their high byte stay opaque. (The samples are chosen so that ImageMagick's 8-bit
// output, which truncates, and our high byte agree.)
TEST(ImageKitMagick, SixteenBitPngTransparentColourMatchesAllBits) {
  if (!HaveImageMagick()) GTEST_SKIP() << "ImageMagick not installed";
  cScratchFolder folder;
  struct Case {
    const char* name;
    int colorType;
    // key has one value for grey and three for RGB. In the RGB case pixels 1, 2 and 3 each differ
    // from the key in the low byte of a single channel, so a decoder that ignored the low byte of
    // any one channel would be caught.
    std::vector<std::uint16_t> samples, key;
    // One value per pixel, not per sample.
    std::vector<std::uint8_t> alphas;
  } cases[] = {
      {"grey.png", 0, {0x4041, 0x4040, 0x40C0, 0x4041, 0x1234}, {0x4041}, {0, 255, 255, 0, 255}},
      {"rgb.png", 2,
       {0x1234, 0x5678, 0x9ABC, 0x1220, 0x5678, 0x9ABC, 0x1234, 0x5660, 0x9ABC, 0x1234, 0x5678, 0x9AA0},
       {0x1234, 0x5678, 0x9ABC}, {0, 255, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = folder.Path() / c.name;
    WriteBytes(file, Png16(c.colorType, c.samples, c.key));
    const auto expected = MagickRgba(file);
    ASSERT_EQ(expected.size(), c.alphas.size() * 4);
    // ImageMagick's own answer is first held against the alphas written by hand, so the comparison
    // below does not rest on its decoder alone.
    for (std::size_t i = 0; i < c.alphas.size(); ++i) EXPECT_EQ(expected[4 * i + 3], c.alphas[i]) << i;
    cCxImageFile adapter;
    cPicture picture;
    ASSERT_TRUE(adapter.Load(picture, U16Path(file).c_str())) << PictureErrorText(adapter.error);
    // The file has no alpha channel; the transparent colour by itself must make the picture
    // 32-bit.
    EXPECT_EQ(picture.format, Painter::Argb32);
    ExpectSameRgba(expected, PictureRgba(picture));
  }
}

// A GIF saved at 2 or 4 colours holds that many, as ImageMagick counts them in its
// decode: a translucent picture (composed over the transparent colour) and a photo.
TEST(ImageKitMagick, GifReductionGivesTheColoursAskedFor) {
  if (!HaveImageMagick()) GTEST_SKIP() << "ImageMagick not installed";
  cScratchFolder folder;
  cPicture translucent, photo;
  ASSERT_TRUE(translucent.Create(40, 30, Painter::Argb32));
  ASSERT_TRUE(photo.Create(64, 48, Painter::Rgb24));
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      std::uint8_t* px = translucent.Row(y) + 4 * x;
      px[0] = std::uint8_t(40 + x * 3);
      px[1] = std::uint8_t(90 + y * 2);
      px[2] = std::uint8_t(200 - x);
      // Alpha runs from 20 to 59, so no pixel is fully clear or fully opaque.
      px[3] = std::uint8_t(20 + (x + y) % 40);  // faint everywhere
    }
  // A fixed seed gives the same grain on each run, so the reduction gets the same input.
  std::uint32_t seed = 11;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      // The unsigned product wraps modulo 2^32, which the generator relies on.
      seed = seed * 214013 + 2531011;
      std::uint8_t* px = photo.Row(y) + 3 * x;
      // The grain adds 0 to 15. The largest sums are 138, 162 and 190, so no channel wraps and the
      // gradient stays smooth.
      px[0] = std::uint8_t(60 + x + (seed >> 28));  // a sky-like gradient with grain
      px[1] = std::uint8_t(100 + y + (seed >> 24 & 15));
      px[2] = std::uint8_t(120 + (x + y) / 2 + (seed >> 20 & 15));
    }
  for (const auto& [name, picture] : {std::pair{"translucent", &translucent}, std::pair{"photo", &photo}})
    for (int colours : {2, 4}) {
      SCOPED_TRACE(std::string(name) + " at " + std::to_string(colours));
      const auto file = folder.Path() / (std::string(name) + std::to_string(colours) + ".gif");
      cCxImageFile adapter;
      adapter.options.colorCount = colours;
      ASSERT_TRUE(adapter.Save(*picture, U16Path(file).c_str())) << PictureErrorText(adapter.error);
      const auto rgba = MagickRgba(file);
      ASSERT_FALSE(rgba.empty());
      // Distinct RGBA values, alpha included, so a transparent colour counts as one of those asked
      // for.
      std::set<std::uint32_t> seen;
      for (std::size_t i = 0; i < rgba.size(); i += 4)
        seen.insert(std::uint32_t(rgba[i]) | rgba[i + 1] << 8 | rgba[i + 2] << 16 | std::uint32_t(rgba[i + 3]) << 24);
      // An exact count: a reduction that leaves palette entries unused fails just like one that
      // exceeds the limit.
      EXPECT_EQ(seen.size(), std::size_t(colours));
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
        // Reaches 22 x 16 x 3 = 1056 and wraps at 256, which gives sharp jumps beside the two
        // smooth channels.
        px[2] = std::uint8_t((x * y) * 3);
        // Columns 0 to 2 are fully clear; the rest run from 34 to 243, so both clear and partly
        // transparent pixels are written.
        if (alpha) px[3] = x < 3 ? 0 : std::uint8_t(x * 11 + 1);
      }
    for (const char* name : {"o.png", "oi.png", "o.tif", "o.jp2", "o.j2k", "o.gif", "od.gif"}) {
      SCOPED_TRACE(std::string(name) + (alpha ? " alpha" : ""));
      // The second pass, with alpha, overwrites the files of the first under the same names.
      const auto file = folder.Path() / name;
      cCxImageFile adapter;
      // The file name switches the variant: oi.png is interlaced, and od.gif below is diffused.
      adapter.options.pngInterlace = std::string(name) == "oi.png";
      adapter.options.errorDiffusion = std::string(name) == "od.gif";
      adapter.options.colorCount = 64;
      ASSERT_TRUE(adapter.Save(source, U16Path(file).c_str())) << PictureErrorText(adapter.error);
      std::vector<std::uint8_t> expected;
      const std::string n = name;
      if (n.find(".gif") != std::string::npos) {
        Kit::cImage reduced;
        // A GIF cannot hold the source's colours, so the expected pixels are the adapter's own
        // reduction. It must come from this same adapter, with the options Save has just used, or
        // the palettes could differ.
        ASSERT_TRUE(adapter.ImageForSave(source, u"gif", reduced));
        cPicture picture;
        ASSERT_TRUE(adapter.PictureFromImage(reduced, picture));
        expected = PictureRgba(picture);
      } else {
        // The other formats must return the source unchanged, which holds the JPEG 2000 files to
        // lossless coding under the adapter's default options.
        expected = PictureRgba(source);
      }
      // Here our pixels are the expected side and ImageMagick's decode is the result under test,
      // the reverse of the loading tests.
      ExpectSameRgba(expected, MagickRgba(file));
    }
  }
}

}  // namespace
