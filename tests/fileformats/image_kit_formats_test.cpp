// The kit's own codecs: round trips through the adapter, SKA and PGX from their
// published layouts, damaged and hostile files, and the decode limit.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../foundation/scratch_folder.h"
#include "fileformats/pictures/kit/kit_image.h"
#include "fileformats/pictures/picture_file.h"
#include "picture_test_util.h"

using namespace PictureFile;
using Painter::cPicture;

namespace {

cPicture Varied(int w, int h, bool alpha) {
  cPicture p;
  EXPECT_TRUE(p.Create(w, h, alpha ? Painter::Argb32 : Painter::Rgb24));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* px = p.Row(y) + x * (alpha ? 4 : 3);
      px[0] = std::uint8_t((x ^ y) * 29);
      px[1] = std::uint8_t(y * 53 + x * 3);
      px[2] = std::uint8_t(x * 37 + y);
      if (alpha) px[3] = x == 0 ? 0 : std::uint8_t(x * 16 + y * 7);
    }
  return p;
}

// The colour of picture pixel (x, y) as 0xAARRGGBB, alpha 255 for 24 bits.
std::uint32_t PixelOf(const cPicture& p, int x, int y) {
  const bool alpha = p.format == Painter::Argb32;
  const std::uint8_t* px = p.Row(y) + x * (alpha ? 4 : 3);
  return std::uint32_t(px[0]) | std::uint32_t(px[1]) << 8 | std::uint32_t(px[2]) << 16 |
         std::uint32_t(alpha ? px[3] : 255) << 24;
}

std::uint32_t Grey(std::uint32_t v) { return 0xFF000000u | v * 0x010101u; }

struct cBeBytes {
  cBeBytes& U8(std::uint32_t v) {
    b.push_back(std::uint8_t(v));
    return *this;
  }
  cBeBytes& U16(std::uint32_t v) { return U8(v >> 8).U8(v); }
  cBeBytes& U32(std::uint32_t v) { return U16(v >> 16).U16(v); }
  cBeBytes& Raw(std::initializer_list<std::uint8_t> bytes) {
    b.insert(b.end(), bytes);
    return *this;
  }
  std::vector<std::uint8_t> b;
};

bool LoadBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes, cPicture& picture,
               PictureError* error = nullptr) {
  WriteBytes(file, bytes);
  cCxImageFile adapter;
  const bool ok = adapter.Load(picture, U16Path(file).c_str());
  if (error) *error = adapter.error;
  return ok;
}

// Lossless formats give back what was saved: colours always, alpha where the format
// holds it; grey formats the luma (299 R + 587 G + 114 B) / 1000.
TEST(ImageKitFormats, RoundTripsThroughTheAdapter) {
  cScratchFolder folder;
  for (const char* name : {"a.ico", "a.pcx", "a.ppm", "a.pnm", "a.PPM", "a.ras", "a.pgm", "a.pgx"})
    for (bool alpha : {false, true}) {
      const std::string n = name;
      SCOPED_TRACE(n + (alpha ? " alpha" : ""));
      const cPicture source = Varied(37, 23, alpha);
      const auto path = U16Path(folder.Path() / name);
      cCxImageFile file;
      ASSERT_TRUE(file.Save(source, path.c_str())) << PictureErrorText(file.error);
      cPicture back;
      ASSERT_TRUE(file.Load(back, path.c_str())) << PictureErrorText(file.error);
      const bool ico = n == "a.ico", grey = n == "a.pgm" || n == "a.pgx";
      EXPECT_EQ(back.format, ico ? Painter::Argb32 : Painter::Rgb24);
      ASSERT_EQ(back.width, 37);
      ASSERT_EQ(back.height, 23);
      int wrong = 0;
      for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x) {
          std::uint32_t c = PixelOf(source, x, y);
          if (!ico) c |= 0xFF000000u;
          if (grey) c = Grey(((c >> 16 & 255) * 299 + (c >> 8 & 255) * 587 + (c & 255) * 114) / 1000);
          wrong += PixelOf(back, x, y) != c;
        }
      EXPECT_EQ(wrong, 0);
      const auto bytes = ReadBytes(folder.Path() / name);
      if (n == "a.pgm") {
        EXPECT_EQ(bytes[1], '5');
      }
      if (n == "a.ppm" || n == "a.pnm") {
        EXPECT_EQ(bytes[1], '6');
      }
      if (n == "a.pcx") {  // version 5, run-length, 8 bits, 3 planes
        EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 4), (std::vector<std::uint8_t>{10, 5, 1, 8}));
        EXPECT_EQ(bytes[65], 3);
      }
      if (n == "a.ras") {  // 24 bits, type 1, no map, rows of 112 bytes
        EXPECT_EQ(bytes[15], 24);
        EXPECT_EQ(bytes[23], 1);
        EXPECT_EQ(bytes[27], 0);
        EXPECT_EQ(bytes.size(), 32u + 112 * 23);
      }
      if (n == "a.pgx") {
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 16), "PG ML + 8 37 23\n");
      }
      if (ico) {
        EXPECT_EQ(bytes.size(), 22u + 40 + 37 * 23 * 4 + 8 * 23);
        // The mask marks the clear pixels: column 0 of an alpha picture.
        EXPECT_EQ(bytes[22 + 40 + 37 * 23 * 4], alpha ? 0x80 : 0);
      }
    }
}

// WBMP: composed over white, luma 128 and above white.
TEST(ImageKitFormats, WbmpThresholdsTheComposedLuma) {
  cScratchFolder folder;
  cPicture p;
  ASSERT_TRUE(p.Create32(6, 1));
  // Luma 127 and 128; black at alpha 0 (white over white); black at 128 (composed 127);
  // grey 100 at alpha 200 (composed 133); white opaque.
  const std::uint32_t pixels[6] = {0xFF7F7F7Fu, 0xFF808080u, 0x00000000u, 0x80000000u, 0xC8646464u, 0xFFFFFFFFu};
  for (int x = 0; x < 6; ++x) p.SetPixel({x, 0}, pixels[x]);
  const auto file = folder.Path() / "a.wbmp";
  cCxImageFile adapter;
  ASSERT_TRUE(adapter.Save(p, U16Path(file).c_str()));
  EXPECT_EQ(ReadBytes(file), (std::vector<std::uint8_t>{0, 0, 6, 1, 0x6C}));
  // Multi-byte sides: 200 is 0x81 0x48.
  std::vector<std::uint8_t> wide = {0, 0, 0x81, 0x48, 2};
  for (int y = 0; y < 2; ++y)
    for (int i = 0; i < 25; ++i) wide.push_back(y ? 0x00 : 0xFF);
  cPicture back;
  ASSERT_TRUE(LoadBytes(file, wide, back));
  EXPECT_EQ(back.width, 200);
  EXPECT_EQ(PixelOf(back, 199, 0), 0xFFFFFFFFu);
  EXPECT_EQ(PixelOf(back, 0, 1), 0xFF000000u);
}

std::vector<std::uint8_t> Ska(std::uint32_t w, std::uint32_t h, std::size_t pixels) {
  cLeBytes b;
  b.U16(w).U16(h).U8(3).U32(0x01000000u);
  for (int i = 0; i < 256; ++i) b.U8(i).U8(255 - i).U8(i * 7);
  for (std::size_t i = 0; i < pixels; ++i) b.U8(std::uint32_t(i * 40));
  return b.b;
}

TEST(ImageKitFormats, SkaFromItsLayout) {
  cScratchFolder folder;
  const auto file = folder.Path() / "a.ska";
  cPicture p;
  auto withTail = Ska(3, 2, 6);
  withTail.insert(withTail.end(), {9, 9, 9});  // trailing bytes are ignored
  ASSERT_TRUE(LoadBytes(file, withTail, p));
  ASSERT_EQ(p.format, Painter::Rgb24);
  ASSERT_EQ(p.width, 3);
  ASSERT_EQ(p.height, 2);
  for (int i = 0; i < 6; ++i) {
    const std::uint32_t index = std::uint32_t(i * 40);
    EXPECT_EQ(PixelOf(p, i % 3, i / 3), 0xFF000000u | index << 16 | (255 - index) << 8 | ((index * 7) & 255)) << i;
  }
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"fourth byte", Ska(3, 2, 6)}, {"the byte 3", Ska(3, 2, 6)}, {"constant", Ska(3, 2, 6)},
      {"short", Ska(3, 2, 5)},       {"width 0", Ska(0, 2, 6)},    {"width 40000", Ska(40000, 1, 40000)},
      {"header only", Ska(3, 2, 0)},
  };
  cases[0].bytes[3] = 1;  // height 258: the pixels are short
  cases[1].bytes[4] = 4;
  cases[2].bytes[8] = 2;
  cases[6].bytes.resize(8);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PictureError error{};
    EXPECT_FALSE(LoadBytes(file, c.bytes, p, &error));
    EXPECT_EQ(error, PictureError::BadFormat);
  }
}

// A 32-bit picture with alpha saved as SKA: 8 bits, 256 entries, the adapter's diffused
// reduction, 9 + 768 + w x h bytes whatever the options say.
TEST(ImageKitFormats, SkaSaveIsTheForcedReduction) {
  cScratchFolder folder;
  const cPicture source = Varied(29, 13, true);
  for (int variant = 0; variant < 3; ++variant) {
    SCOPED_TRACE(variant);
    cCxImageFile adapter;
    adapter.options.bitsPerPixel = variant == 0 ? 1 : 24;
    adapter.options.colorCount = variant == 1 ? 2 : 16;
    adapter.options.errorDiffusion = 0;
    adapter.options.paletteMethod = variant == 2 ? 0 : 1;
    adapter.options.keepTransparency = std::uint8_t(variant & 1);
    const auto file = folder.Path() / "a.ska";
    ASSERT_TRUE(adapter.Save(source, U16Path(file).c_str())) << PictureErrorText(adapter.error);
    const auto bytes = ReadBytes(file);
    ASSERT_EQ(bytes.size(), 9u + 768 + 29 * 13);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 9),
              (std::vector<std::uint8_t>{29, 0, 13, 0, 3, 0, 0, 0, 1}));
    Kit::cImage expected;
    ASSERT_TRUE(adapter.ImageForSave(source, u"ska", expected));
    ASSERT_EQ(expected.bpp, 8);
    ASSERT_EQ(expected.palette.size(), 256u);
    for (int i = 0; i < 256; ++i) {
      const std::uint32_t c = expected.palette[std::size_t(i)];
      EXPECT_EQ(bytes[9 + 3 * std::size_t(i)], std::uint8_t(c >> 16));
      EXPECT_EQ(bytes[9 + 3 * std::size_t(i) + 2], std::uint8_t(c));
    }
    int wrong = 0;
    for (int y = 0; y < 13; ++y)
      for (int x = 0; x < 29; ++x) wrong += bytes[777 + std::size_t(y * 29 + x)] != expected.Row(12 - y)[x];
    EXPECT_EQ(wrong, 0);
    // Diffused, not nearest: the nearest mapping over the same table differs somewhere.
    Kit::cImage nearest;
    ASSERT_TRUE(nearest.CreateFromArray(source.pixels, 29, 13, 32, source.stride));
    if (adapter.options.keepTransparency) {
      nearest.transparentColor = 0x020202;
      nearest.AlphaStrip();
    }
    ASSERT_TRUE(nearest.DecreaseBpp(8, false, expected.palette.data(), 256));
    EXPECT_NE(nearest.bits, expected.bits);
  }
}

// A PNG whose bytes stop early, in its header's chunks or in its pixel data, was cut
// short: not a file of another format.
TEST(ImageKitFormats, APngCutShortSaysSo) {
  cScratchFolder folder;
  const auto whole = folder.Path() / "whole.png";
  cCxImageFile file;
  ASSERT_TRUE(file.Save(Varied(97, 61, true), U16Path(whole).c_str())) << PictureErrorText(file.error);
  const std::vector<std::uint8_t> bytes = ReadBytes(whole);
  ASSERT_GT(bytes.size(), 200u);
  for (const std::size_t kept : {std::size_t(8 + 25 + 4), bytes.size() / 2, bytes.size() - 40}) {
    SCOPED_TRACE(kept);
    cPicture p;
    PictureError error{};
    EXPECT_FALSE(LoadBytes(folder.Path() / "cut.png", std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + kept), p,
                           &error));
    EXPECT_EQ(error, PictureError::CutShort);
  }
}

// PGX from the published header line: both byte orders, 8 and 12 bits, signed.
TEST(ImageKitFormats, PgxFromItsHeader) {
  cScratchFolder folder;
  const auto file = folder.Path() / "a.pgx";
  struct Case {
    std::string header;
    std::vector<std::uint8_t> samples;
    std::vector<std::uint32_t> expected;
  } cases[] = {
      {"PG ML + 8 3 1\n", {0, 128, 255}, {0, 128, 255}},
      {"PG LM - 8 3 1\n", {0x80, 0x00, 0x7F}, {0, 128, 255}},
      // 12 bits: v x 255 / 4095.
      {"PG ML + 12 3 1\n", {0x00, 0x00, 0x08, 0x00, 0x0F, 0xFF}, {0, 2048 * 255 / 4095, 255}},
      {"PG LM + 12 3 1\n", {0x00, 0x00, 0x00, 0x08, 0xFF, 0x0F}, {0, 2048 * 255 / 4095, 255}},
      // Signed 12 bits, shifted up by 2048: -2048, -1, 2047.
      {"PG ML - 12 3 1\n", {0xF8, 0x00, 0xFF, 0xFF, 0x07, 0xFF}, {0, 2047 * 255 / 4095, 255}},
      {"PG LM -12 3 1\n", {0x00, 0xF8, 0xFF, 0xFF, 0xFF, 0x07}, {0, 2047 * 255 / 4095, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    std::vector<std::uint8_t> bytes(c.header.begin(), c.header.end());
    bytes.insert(bytes.end(), c.samples.begin(), c.samples.end());
    cPicture p;
    ASSERT_TRUE(LoadBytes(file, bytes, p));
    ASSERT_EQ(p.width, 3);
    for (int x = 0; x < 3; ++x) EXPECT_EQ(PixelOf(p, x, 0), Grey(c.expected[std::size_t(x)])) << x;
    bytes.pop_back();
    PictureError error{};
    EXPECT_FALSE(LoadBytes(file, bytes, p, &error));
    EXPECT_EQ(error, PictureError::CutShort);
  }
}

// One plane of 8 bits, run-length coded, closed by a grey table (entry i is grey i)
// unless `table` is false.
std::vector<std::uint8_t> Pcx8(int w, int h, std::initializer_list<std::uint8_t> data, bool table = true) {
  std::vector<std::uint8_t> b(128, 0);
  b[0] = 0x0A;
  b[1] = 5;
  b[2] = 1;
  b[3] = 8;
  b[8] = std::uint8_t(w - 1);
  b[10] = std::uint8_t(h - 1);
  b[65] = 1;
  b[66] = std::uint8_t(w);
  b.insert(b.end(), data);
  if (table) {
    b.push_back(0x0C);
    for (int i = 0; i < 256; ++i) b.insert(b.end(), 3, std::uint8_t(i));
  }
  return b;
}

std::vector<std::uint8_t> Ras8(int w, int h, int type, std::initializer_list<std::uint8_t> map,
                               std::initializer_list<std::uint8_t> data) {
  cBeBytes b;
  b.U32(0x59A66A95u).U32(std::uint32_t(w)).U32(std::uint32_t(h)).U32(8).U32(std::uint32_t(data.size()));
  b.U32(std::uint32_t(type)).U32(map.size() ? 1 : 0).U32(std::uint32_t(map.size()));
  b.Raw(map).Raw(data);
  return b.b;
}

std::vector<std::uint8_t> Psd(std::uint32_t channels, int compression, std::initializer_list<std::uint8_t> data) {
  cBeBytes b;
  b.Raw({'8', 'B', 'P', 'S'}).U16(1).U32(0).U16(0).U16(channels).U32(1).U32(2).U16(8).U16(1);
  b.U32(0).U32(0).U32(0).U16(std::uint32_t(compression)).Raw(data);
  return b.b;
}

std::vector<std::uint8_t> Ico(std::uint32_t entrySize, std::uint32_t offset) {
  cLeBytes b;
  b.U16(0).U16(1).U16(1).U8(2).U8(1).U8(0).U8(0).U16(1).U16(8).U32(entrySize).U32(offset);
  b.U32(40).U32(2).U32(2).U16(1).U16(8).U32(0).U32(0).U32(0).U32(0).U32(2).U32(0);
  b.U32(0x00FF0000).U32(0x0000FF00);  // red and green; index 7 is past them
  b.U8(1).U8(7).U8(0).U8(0);          // the colour row, padded
  b.U8(0x40).U8(0).U8(0).U8(0);       // the mask: pixel 1 clear
  return b.b;
}

// Hostile and damaged files: each field that points or counts stays inside the data.
TEST(ImageKitFormats, HostileFilesAreRefusedOrKeptInBounds) {
  cScratchFolder folder;
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    PictureError error;  // None: reads, with every pixel `colour`
    std::vector<std::uint32_t> colours = {};
  } cases[] = {
      {"good.ico", Ico(40 + 8 + 8, 22), PictureError::None, {0xFF00FF00u, 0x00000000u}},
      {"offset past the end.ico", Ico(56, 23), PictureError::BadFormat},
      {"size past the end.ico", Ico(57, 22), PictureError::BadFormat},
      {"offset wraps.ico", Ico(56, 0xFFFFFFF0u), PictureError::BadFormat},
      // A run of 63 in a 4 x 2 picture: it fills both lines and the rest is dropped.
      {"run over the line.pcx", Pcx8(4, 2, {0xFF, 9}), PictureError::None, std::vector<std::uint32_t>(8, Grey(9))},
      // Counts of 32 to 63 use the sixth bit: 0xE8 is a run of 40, 0xDF one of 31.
      {"run of 40.pcx", Pcx8(41, 1, {0xE8, 9, 0xC1, 7}), PictureError::None,
       [] {
         std::vector<std::uint32_t> v(40, Grey(9));
         v.push_back(Grey(7));
         return v;
       }()},
      {"runs of 31 and 63.pcx", Pcx8(47, 2, {0xDF, 5, 0xFF, 6}), PictureError::None,
       [] {
         std::vector<std::uint32_t> v(31, Grey(5));
         v.resize(94, Grey(6));
         return v;
       }()},
      {"runs end early.pcx", Pcx8(4, 2, {0xC5, 9}), PictureError::CutShort},
      // The lines end before the table: its bytes are no pixels.
      {"runs reach the table.pcx", Pcx8(4, 2, {0xC6, 9}), PictureError::CutShort},
      // Without its closing table, or with one cut short, an 8-bit file was cut.
      {"no table.pcx", Pcx8(4, 1, {1, 2, 3, 4}, false), PictureError::CutShort},
      {"table cut.pcx",
       [] {
         auto b = Pcx8(4, 1, {1, 2, 3, 4});
         b.resize(b.size() - 1);
         return b;
       }(),
       PictureError::CutShort},
      {"table marker wrong.pcx",
       [] {
         auto b = Pcx8(4, 1, {1, 2, 3, 4});
         b[b.size() - 769] = 0x0B;
         return b;
       }(),
       PictureError::CutShort},
      {"run at the end.pcx", Pcx8(4, 2, {0xC7, 9, 0xC1}), PictureError::CutShort},
      {"lines too short.pcx",
       [] {
         auto b = Pcx8(4, 1, {1, 2, 3, 4});
         b[66] = 3;
         return b;
       }(),
       PictureError::BadFormat},
      // A run of 201 in 2 x 2 bytes; indices past a two-entry map read black.
      {"run over the image.ras", Ras8(2, 2, 2, {}, {0x80, 200, 5}), PictureError::None,
       {Grey(5), Grey(5), Grey(5), Grey(5)}},
      {"short map.ras", Ras8(2, 2, 1, {10, 20, 30, 40, 50, 60}, {0, 1, 5, 255}), PictureError::None,
       {0xFF0A1E32u, 0xFF14283Cu, 0xFF000000u, 0xFF000000u}},
      {"escape at the end.ras", Ras8(2, 2, 2, {}, {1, 2, 0x80}), PictureError::CutShort},
      {"map past the end.ras", [] { auto b = Ras8(2, 2, 1, {}, {0, 1, 2, 3}); b[31] = 9; return b; }(),
       PictureError::CutShort},
      {"no channels.psd", Psd(0, 0, {1, 2}), PictureError::BadFormat},
      {"sixty channels.psd", Psd(60, 0, {1, 2}), PictureError::BadFormat},
      {"raw.psd", Psd(1, 0, {7, 8}), PictureError::None, {Grey(7), Grey(8)}},
      {"packed.psd", Psd(1, 1, {0, 2, 0xFF, 7}), PictureError::None, {Grey(7), Grey(7)}},
      {"counts past the data.psd", Psd(1, 1, {0, 3, 0xFF, 7}), PictureError::BadFormat},
      {"run over the row.psd", Psd(1, 1, {0, 2, 0xFE, 7}), PictureError::BadFormat},
      {"short row.psd", Psd(1, 1, {0, 2, 0, 7}), PictureError::BadFormat},
      {"maxval 0.pnm", {'P', '5', ' ', '1', ' ', '1', ' ', '0', '\n', 0}, PictureError::BadFormat},
      {"maxval 65536.pnm", {'P', '2', ' ', '1', ' ', '1', ' ', '6', '5', '5', '3', '6', ' ', '0'},
       PictureError::BadFormat},
      {"sample over maxval.pnm", {'P', '2', ' ', '2', ' ', '1', ' ', '9', ' ', '3', ' ', '9', '9'},
       PictureError::None, {Grey(3 * 255 / 9), Grey(255)}},
      {"pam.pnm", {'P', '7', '\n'}, PictureError::Unsupported},
      {"cut.pnm", {'P', '6', ' ', '2', ' ', '1', ' ', '2', '5', '5', '\n', 1, 2, 3, 4, 5}, PictureError::CutShort},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cPicture p;
    PictureError error{};
    const bool ok = LoadBytes(folder.Path() / c.name, c.bytes, p, &error);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(ok, c.error == PictureError::None);
    if (!ok) continue;
    EXPECT_EQ(std::size_t(p.width) * std::size_t(p.height), c.colours.size());
    if (std::size_t(p.width) * std::size_t(p.height) != c.colours.size()) continue;
    for (int i = 0; i < int(c.colours.size()); ++i)
      EXPECT_EQ(PixelOf(p, i % p.width, i / p.width), c.colours[std::size_t(i)]) << i;
  }
}

// A 2 x 1 icon of one 32-bit entry with bit fields: red, green and blue masks after a
// 40-byte header, or inside a 56-byte one that holds an alpha mask too.
std::vector<std::uint8_t> BitFieldIcon(std::uint32_t headerSize, const std::uint32_t (&masks)[4],
                                       std::uint32_t first, std::uint32_t second) {
  const std::uint32_t entry = headerSize + (headerSize == 40 ? 12 : 0) + 8 + 4;
  cLeBytes b;
  b.U16(0).U16(1).U16(1).U8(2).U8(1).U8(0).U8(0).U16(1).U16(32).U32(entry).U32(22);
  b.U32(headerSize).U32(2).U32(2).U16(1).U16(32).U32(3).U32(0).U32(0).U32(0).U32(0).U32(0);
  b.U32(masks[0]).U32(masks[1]).U32(masks[2]);
  if (headerSize >= 56) b.U32(masks[3]);
  b.U32(first).U32(second).U32(0);  // the colours, then an empty mask
  return b.b;
}

// Each channel comes from its mask, whatever byte it names.
TEST(ImageKitFormats, IconBitFieldsFollowTheirMasks) {
  cScratchFolder folder;
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::uint32_t expected[2];  // 0xAARRGGBB
  } cases[] = {
      // Red in the low byte, blue in the third: the plain order's red and blue swapped.
      {"swapped.ico", BitFieldIcon(40, {0x000000FFu, 0x0000FF00u, 0x00FF0000u, 0}, 0x80332211u, 0xFF0A0B0Cu),
       {0x80112233u, 0xFF0C0B0Au}},
      {"plain.ico", BitFieldIcon(40, {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0}, 0x80332211u, 0xFF0A0B0Cu),
       {0x80332211u, 0xFF0A0B0Cu}},
      // Alpha from the header's own mask, in the low byte.
      {"alpha low.cur", BitFieldIcon(56, {0x0000FF00u, 0x00FF0000u, 0xFF000000u, 0x000000FFu}, 0x11223344u,
                                     0xA0B0C0FFu),
       {0x44332211u, 0xFFC0B0A0u}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cPicture p;
    PictureError error{};
    ASSERT_TRUE(LoadBytes(folder.Path() / c.name, c.bytes, p, &error)) << PictureErrorText(error);
    ASSERT_EQ(p.width, 2);
    ASSERT_EQ(p.height, 1);
    EXPECT_EQ(PixelOf(p, 0, 0), c.expected[0]);
    EXPECT_EQ(PixelOf(p, 1, 0), c.expected[1]);
  }
}

// Data that ends before the last row fails the load; nothing half filled comes back.
TEST(ImageKitFormats, CutFilesFail) {
  const cPicture source = Varied(40, 30, true);
  for (int format : {Kit::kFormatIco, Kit::kFormatPcx, Kit::kFormatWbmp, Kit::kFormatPnm, Kit::kFormatRas,
                     Kit::kFormatPgx, Kit::kFormatSka}) {
    SCOPED_TRACE(format);
    Kit::cImage image;
    ASSERT_TRUE(image.CreateFromArray(source.pixels, 40, 30, 32, source.stride));
    std::vector<std::uint8_t> whole;
    ASSERT_TRUE(image.Encode(format, whole));
    ASSERT_TRUE(image.Decode(whole.data(), whole.size(), format));
    for (double part : {0.6, 0.9, 0.999}) {
      const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + std::ptrdiff_t(double(whole.size()) * part));
      Kit::cImage damaged;
      EXPECT_FALSE(damaged.Decode(cut.data(), cut.size(), format)) << part;
      EXPECT_FALSE(damaged.IsValid());
      EXPECT_NE(damaged.error, PictureError::None);
    }
  }
}

// Sides of 40000, and sides over the decode limit, are refused from the header.
TEST(ImageKitFormats, HeadersOverTheLimitsAreRefused) {
  const std::uint64_t saved = cPictureFile::decodeByteLimit;
  for (std::uint32_t side : {40000u, 30000u}) {
    SCOPED_TRACE(side);
    cPictureFile::decodeByteLimit = 1 << 20;
    std::vector<std::uint8_t> pcx = Pcx8(2, 2, {1});
    pcx[8] = pcx[10] = std::uint8_t(side - 1);
    pcx[9] = pcx[11] = std::uint8_t((side - 1) >> 8);
    pcx[66] = std::uint8_t(side);
    pcx[67] = std::uint8_t(side >> 8);
    const std::string pnm = "P5 " + std::to_string(side) + " " + std::to_string(side) + " 255\n";
    const std::string pgx = "PG ML + 8 " + std::to_string(side) + " " + std::to_string(side) + "\n";
    auto ras = Ras8(2, 2, 1, {}, {0, 0, 0, 0});
    for (int k = 0; k < 4; ++k) ras[4 + k] = ras[8 + k] = std::uint8_t(side >> (24 - 8 * k));
    auto psd = Psd(3, 0, {});
    for (int k = 0; k < 4; ++k) psd[14 + k] = psd[18 + k] = std::uint8_t(side >> (24 - 8 * k));
    psd[25] = 3;
    auto ico = Ico(56, 22);
    for (int k = 0; k < 4; ++k) {
      ico[22 + 4 + k] = std::uint8_t(side >> (8 * k));
      ico[22 + 8 + k] = std::uint8_t((side * 2) >> (8 * k));
    }
    const std::uint8_t multi[3] = {std::uint8_t(0x80 | side >> 14), std::uint8_t(0x80 | (side >> 7 & 127)),
                                   std::uint8_t(side & 127)};
    const std::vector<std::uint8_t> wbmp = {0, 0, multi[0], multi[1], multi[2], multi[0], multi[1], multi[2]};
    const std::pair<int, std::vector<std::uint8_t>> cases[] = {
        {Kit::kFormatPcx, pcx},
        {Kit::kFormatPnm, {pnm.begin(), pnm.end()}},
        {Kit::kFormatPgx, {pgx.begin(), pgx.end()}},
        {Kit::kFormatRas, ras},
        {Kit::kFormatPsd, psd},
        {Kit::kFormatIco, ico},
        {Kit::kFormatWbmp, wbmp},
    };
    for (const auto& [format, bytes] : cases) {
      SCOPED_TRACE(format);
      Kit::cImage image;
      Kit::cImageInfo info;
      EXPECT_FALSE(image.ReadInfo(bytes.data(), bytes.size(), format, info));
      EXPECT_EQ(image.error, PictureError::TooLarge);
      EXPECT_FALSE(image.Decode(bytes.data(), bytes.size(), format));
      EXPECT_EQ(image.error, PictureError::TooLarge);
    }
  }
  cPictureFile::decodeByteLimit = saved;
}

}  // namespace
