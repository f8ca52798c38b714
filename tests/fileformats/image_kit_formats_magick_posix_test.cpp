// The kit's own ICO, PCX, WBMP, PNM, RAS, PGX, PSD and SKA codecs against ImageMagick,
// an independent decoder and encoder: files it writes decode to its own RGBA, and
// files we write decode in it to our pixels. Skipped where ImageMagick is not installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "../foundation/scratch_folder.h"
#include "fileformats/pictures/kit/kit_image.h"
#include "fileformats/pictures/picture_file.h"
#include "kit_magick_oracle.h"
#include "picture_test_util.h"

using namespace PictureFile;
using Painter::cPicture;
using namespace KitMagick;

namespace {

std::uint32_t Be32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// A Sun raster's data coded with the 0x80 escape as type 2, written straight from the
// format's description (runs of 3 to 256, 0x80 as 0x80 0). Type 2 keeps blue first, so
// a red-first source (type 3) swaps its colours.
std::vector<std::uint8_t> RasToRle(const std::vector<std::uint8_t>& plain) {
  const std::size_t dataAt = 32 + Be32(plain, 28);
  if (plain[23] == 3 && plain[15] >= 24) {
    const std::size_t w = Be32(plain, 4), depth = plain[15] / 8u, row = (w * depth + 1) / 2 * 2;
    auto swapped = plain;
    swapped[23] = 1;
    for (std::size_t at = dataAt; at + row <= swapped.size(); at += row)
      for (std::size_t x = 0; x < w; ++x) {
        std::uint8_t* px = swapped.data() + at + x * depth + (depth == 4 ? 1 : 0);
        std::swap(px[0], px[2]);
      }
    return RasToRle(swapped);
  }
  std::vector<std::uint8_t> out(plain.begin(), plain.begin() + std::ptrdiff_t(dataAt));
  for (std::size_t i = dataAt; i < plain.size();) {
    std::size_t n = 1;
    while (i + n < plain.size() && n < 256 && plain[i + n] == plain[i]) ++n;
    if (n >= 3 || plain[i] == 0x80) {
      if (n >= 2 || plain[i] != 0x80)
        out.insert(out.end(), {0x80, std::uint8_t(n - 1), plain[i]});
      else
        out.insert(out.end(), {0x80, 0});
      i += n;
    } else {
      out.push_back(plain[i++]);
    }
  }
  out[23] = 2;  // type
  const std::uint32_t length = std::uint32_t(out.size() - dataAt);
  for (int k = 0; k < 4; ++k) out[16 + std::size_t(k)] = std::uint8_t(length >> (24 - 8 * k));
  return out;
}

TEST(ImageKitFormatsMagick, OurDecodeEqualsImageMagicks) {
  if (!HaveImageMagick()) GTEST_SKIP() << "ImageMagick not installed";
  cScratchFolder folder;
  const auto rgb = folder.Path() / "src.ppm", rgba = folder.Path() / "src.pam";
  WriteSource(rgb, 19, 11, false);
  WriteSource(rgba, 19, 11, true);
  struct Case {
    const char* name;
    std::string options;
    bool alpha;                  // from the source with alpha
    std::int32_t format;         // of our picture
    std::size_t at = 0;          // a header byte to check, when not 0
    std::uint8_t expected = 0;
  } cases[] = {
      // Options ending in a GIF make a palette image that is then written in the format.
      // ICO: the bit count at 22 + 14.
      {"i8.ico", "-colors 150 GIF:- | convert - ICO:", false, Painter::Argb32, 36, 8},
      {"i24.ico", "-alpha off ICO:", false, Painter::Argb32},
      {"i32.ico", "ICO:", true, Painter::Argb32, 36, 32},
      {"i1.ico", "-monochrome GIF:- | convert - ICO:", false, Painter::Argb32, 36, 1},
      // PCX: bits at 3, planes at 65.
      {"p1.pcx", "-monochrome GIF:- | convert - PCX:", false, Painter::Rgb24, 3, 1},
      {"p8.pcx", "-colors 150 GIF:- | convert - PCX:", false, Painter::Rgb24, 3, 8},
      {"p24.pcx", "-type TrueColor PCX:", false, Painter::Rgb24, 65, 3},
      {"p32.pcx", "-type TrueColorAlpha PCX:", true, Painter::Argb32, 65, 4},
      {"w.wbmp", "-monochrome WBMP:", false, Painter::Rgb24},
      {"a_pbm.pnm", "-compress none PBM:", false, Painter::Rgb24, 1, '1'},
      {"b_pbm.pnm", "PBM:", false, Painter::Rgb24, 1, '4'},
      {"a.pgm", "-compress none PGM:", false, Painter::Rgb24, 1, '2'},
      {"b.pgm", "PGM:", false, Painter::Rgb24, 1, '5'},
      {"a.ppm", "-compress none PPM:", false, Painter::Rgb24, 1, '3'},
      {"b.ppm", "PPM:", false, Painter::Rgb24, 1, '6'},
      {"b16.pgm", "-depth 16 PGM:", false, Painter::Rgb24, 1, '5'},
      {"b16.ppm", "-depth 16 PPM:", false, Painter::Rgb24, 1, '6'},
      // RAS: the depth's low byte at 15.
      {"r1.ras", "-monochrome GIF:- | convert - SUN:", false, Painter::Rgb24, 15, 1},
      {"r8.ras", "-colors 150 GIF:- | convert - SUN:", false, Painter::Rgb24, 15, 8},
      {"r24.ras", "-type TrueColor SUN:", false, Painter::Rgb24, 15, 24},
      {"r32.ras", "-type TrueColorAlpha SUN:", true, Painter::Argb32, 15, 32},
      // PSD: mode at 25, depth at 23; compression follows the sections.
      {"grey.psd", "-colorspace Gray -type Grayscale PSD:", false, Painter::Rgb24, 25, 1},
      {"indexed.psd", "-colors 150 GIF:- | convert - PSD:", false, Painter::Rgb24, 25, 2},
      {"rgb.psd", "-type TrueColor PSD:", false, Painter::Rgb24, 25, 3},
      {"rgbraw.psd", "-type TrueColor -compress None PSD:", false, Painter::Rgb24, 25, 3},
      {"rgba.psd", "-type TrueColorAlpha PSD:", true, Painter::Argb32, 25, 3},
      {"rgbaraw.psd", "-type TrueColorAlpha -compress None PSD:", true, Painter::Argb32, 25, 3},
      {"cmyk.psd", "-colorspace CMYK PSD:", false, Painter::Rgb24, 25, 4},
      {"rgb16.psd", "-depth 16 -type TrueColor PSD:", false, Painter::Rgb24, 23, 16},
      {"rgb16raw.psd", "-depth 16 -type TrueColor -compress None PSD:", false, Painter::Rgb24, 23, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = folder.Path() / c.name;
    ASSERT_EQ(Shell("convert '" + (c.alpha ? rgba : rgb).string() + "' " + c.options + "'" + file.string() +
                    "' 2>/dev/null"),
              0);
    const auto bytes = ReadBytes(file);
    ASSERT_FALSE(bytes.empty());
    if (c.at) {
      ASSERT_GT(bytes.size(), c.at);
      EXPECT_EQ(bytes[c.at], c.expected);
    }
    std::vector<std::filesystem::path> files = {file};
    if (std::string(c.name).find(".ico") != std::string::npos) {
      // The same file as a cursor (resource type 2, named .cur) reads the same way.
      auto cursor = bytes;
      cursor[2] = 2;
      const auto cur = folder.Path() / ("cur_" + std::filesystem::path(c.name).replace_extension(".cur").string());
      WriteBytes(cur, cursor);
      files.push_back(cur);
    }
    if (std::string(c.name).find(".ras") != std::string::npos) {
      const auto rle = folder.Path() / (std::string("rle_") + c.name);
      WriteBytes(rle, RasToRle(bytes));
      files.push_back(rle);
    }
    // ImageMagick unpacks a run-length raster without its rows' padding, so the coded
    // copy is held to its decode of the plain file, the same picture.
    // ImageMagick takes a PSD composite with alpha to be matted over white unless told
    // otherwise; the file holds the colours as they are.
    auto oracle = MagickRgba(file, "-define psd:alpha-unblend=off ");
    if (std::string(c.name) == "indexed.psd") {
      // ImageMagick writes indexed PSD files but refuses to read them back: its decode of
      // the palette image the file was written from stands in.
      const auto gif = folder.Path() / "indexed.gif";
      ASSERT_EQ(Shell("convert '" + rgb.string() + "' -colors 150 '" + gif.string() + "' 2>/dev/null"), 0);
      oracle = MagickRgba(gif);
    }
    for (const auto& f : files) {
      SCOPED_TRACE(f.filename().string());
      const auto expected = f.filename().string().rfind("cur_", 0) == 0 ? MagickRgba(f, "CUR:") : oracle;
      ASSERT_FALSE(expected.empty());
      cCxImageFile adapter;
      cPicture picture;
      ASSERT_TRUE(adapter.Load(picture, U16Path(f).c_str())) << PictureErrorText(adapter.error);
      EXPECT_EQ(picture.format, c.format);
      ExpectSameRgba(expected, PictureRgba(picture));
      cPictureInfo info;
      ASSERT_TRUE(adapter.GetInfo(info, U16Path(f).c_str()));
      EXPECT_EQ(info.width, 19);
      EXPECT_EQ(info.height, 11);
      EXPECT_EQ(info.format, c.format);
    }
  }
}

// An icon whose entry is a PNG stream (ImageMagick writes one for 256 x 256).
TEST(ImageKitFormatsMagick, IconWithAPngEntry) {
  if (!HaveImageMagick()) GTEST_SKIP() << "ImageMagick not installed";
  cScratchFolder folder;
  const auto source = folder.Path() / "src.pam", file = folder.Path() / "big.ico";
  WriteSource(source, 256, 256, true);
  ASSERT_EQ(Shell("convert '" + source.string() + "' ICO:'" + file.string() + "' 2>/dev/null"), 0);
  const auto bytes = ReadBytes(file);
  ASSERT_GT(bytes.size(), 30u);
  ASSERT_EQ(bytes[22 + 1], 'P');  // the entry starts with the PNG signature
  cCxImageFile adapter;
  cPicture picture;
  ASSERT_TRUE(adapter.Load(picture, U16Path(file).c_str())) << PictureErrorText(adapter.error);
  EXPECT_EQ(picture.format, Painter::Argb32);
  ExpectSameRgba(MagickRgba(file), PictureRgba(picture));
}

cPicture Varied(int w, int h, bool alpha) {
  cPicture source;
  EXPECT_TRUE(source.Create(w, h, alpha ? Painter::Argb32 : Painter::Rgb24));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* px = source.Row(y) + x * (alpha ? 4 : 3);
      px[0] = std::uint8_t(x * 11);
      px[1] = std::uint8_t(y * 15);
      px[2] = std::uint8_t((x * y) * 3);
      if (alpha) px[3] = x < 3 ? 0 : std::uint8_t(x * 11 + 1);
    }
  return source;
}

// What we write, ImageMagick reads back as our pixels; grey and black-and-white files
// as the luma of the text's own formulas.
TEST(ImageKitFormatsMagick, ImageMagickDecodesOurFilesToOurPixels) {
  if (!HaveImageMagick()) GTEST_SKIP() << "ImageMagick not installed";
  cScratchFolder folder;
  for (bool alpha : {false, true}) {
    const cPicture source = Varied(23, 17, alpha);
    for (const char* name : {"o.ico", "o.pcx", "o.ppm", "o.pnm", "o.pgm", "o.ras", "o.pgx", "o.wbmp"}) {
      const std::string n = name;
      SCOPED_TRACE(n + (alpha ? " alpha" : ""));
      const auto file = folder.Path() / name;
      cCxImageFile adapter;
      ASSERT_TRUE(adapter.Save(source, U16Path(file).c_str())) << PictureErrorText(adapter.error);
      std::vector<std::uint8_t> expected = PictureRgba(source);
      const bool keepsAlpha = n == "o.ico";
      for (std::size_t i = 0; i < expected.size(); i += 4) {
        std::uint32_t r = expected[i], g = expected[i + 1], b = expected[i + 2], a = expected[i + 3];
        if (n == "o.pgm" || n == "o.pgx") r = g = b = (299 * r + 587 * g + 114 * b) / 1000;
        if (n == "o.wbmp") {
          auto over = [a](std::uint32_t v) { return (v * a + 255 * (255 - a) + 127) / 255; };
          r = g = b = (299 * over(r) + 587 * over(g) + 114 * over(b)) / 1000 >= 128 ? 255 : 0;
        }
        expected[i] = std::uint8_t(r);
        expected[i + 1] = std::uint8_t(g);
        expected[i + 2] = std::uint8_t(b);
        if (!keepsAlpha) expected[i + 3] = 255;
      }
      ExpectSameRgba(expected, MagickRgba(file, n == "o.pnm" ? "PNM:" : ""));
    }
  }
}

}  // namespace
