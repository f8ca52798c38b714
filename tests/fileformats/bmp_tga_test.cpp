/*
 * Builds small BMP and TGA files byte by byte, reads them with cBitmapFile and cTGAFile, and
 * checks pixels, palettes, formats and error codes. Most cases go through memory; the GetInfo,
 * Load and Save calls that take a path use a scratch folder. RowBytes compares rows in stored byte
 * order, blue first, while GetPixel gives 0xAARRGGBB, so the same colour reads reversed between
 * the two. Several tests reuse one reader or picture for successive files, so a later parse starts
 * with the state of an earlier one.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "../foundation/scratch_folder.h"
#include "fileformats/pictures/bmp_file.h"
#include "fileformats/pictures/tga_file.h"
#include "picture_test_util.h"

using namespace PictureFile;
using Painter::cPicture;

namespace {

// The count n is in bytes, not pixels, and has to stay within the row. Passing only the pixel
// bytes keeps row padding out of the comparisons.
std::vector<std::uint8_t> RowBytes(const cPicture& p, int y, std::size_t n) {
  return std::vector<std::uint8_t>(p.Row(y), p.Row(y) + n);
}

// GetInfo reports the format Load makes: colour masks unpack into 32 bits with
// alpha whatever the stored bit count.
TEST(BitmapFile, GetInfoAgreesWithLoad) {
  cScratchFolder folder;
  struct Case {
    const char* name;
    int bits, compression;
    std::int32_t format;
  } cases[] = {
      {"16 bits", 16, 0, Painter::Rgb16},        {"16 bits with masks", 16, 3, Painter::Argb32},
      {"32 bits", 32, 0, Painter::Argb32},       {"32 bits with masks", 32, 3, Painter::Argb32},
      {"24 bits", 24, 0, Painter::Rgb24},        {"8 bits", 8, 0, Painter::Indexed8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The pixels start after the 54 header bytes plus this table: three 32-bit masks make 12
    // bytes, 256 palette entries of 4 bytes make 1024.
    const int tableBytes = c.compression == 3 ? 12 : c.bits == 8 ? 1024 : 0;
    auto f = BmpHeaders(2, 2, c.bits, 54 + tableBytes, c.compression);
    if (c.compression == 3) {
      if (c.bits == 16) f.U32(0xF800).U32(0x07E0).U32(0x001F);
      else f.U32(0x00FF0000).U32(0x0000FF00).U32(0x000000FF);
    }
    // The masks are already written, so only a palette is still owed here. Two rows of 8 bytes
    // suffice for the widest case, 2 pixels of 32 bits; narrower depths leave some bytes over.
    f.Fill(std::size_t(tableBytes) - (c.compression == 3 ? 12 : 0) + 2 * 8, 0x35);
    const auto path = folder.Path() / "a.bmp";
    WriteBytes(path, f.b);
    cBitmapFile bmp;
    cPictureInfo info;
    ASSERT_TRUE(bmp.GetInfo(info, U16Path(path).c_str()));
    cPicture p;
    ASSERT_TRUE(bmp.Load(p, U16Path(path).c_str()));
    EXPECT_EQ(p.format, c.format);
    // The loaded format is first held against the table, so GetInfo and Load cannot pass by
    // agreeing on a wrong format.
    EXPECT_EQ(info.format, p.format);
  }
}

TEST(BitmapFile, RowOrderFollowsTheHeightSign) {
  for (int sign : {1, -1}) {
    SCOPED_TRACE(sign);
    // 2 x 2, 24 bits: rows of 6 bytes padded to 8; file rows A then B.
    auto f = BmpHeaders(2, 2 * sign, 24, 54);
    f.Raw({1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0});
    cBitmapFile bmp;
    cPicture p;
    ASSERT_TRUE(bmp.LoadFromMemory(p, f.b.data(), f.b.size()));
    EXPECT_EQ(p.format, Painter::Rgb24);
    const std::vector<std::uint8_t> a = {1, 2, 3, 4, 5, 6}, b = {7, 8, 9, 10, 11, 12};
    // A positive height stores the bottom row first, so picture row 0 is the second file row, b. A
    // negative height stores the top row first and gives a.
    EXPECT_EQ(RowBytes(p, 0, 6), sign > 0 ? b : a);
    EXPECT_EQ(RowBytes(p, 1, 6), sign > 0 ? a : b);
  }
}

TEST(BitmapFile, FourBitWidthNineSkipsItsPadding) {
  // Nine 4-bit pixels take 36 bits, so 5 bytes, padded to 8. The 0xEE filler would appear in the
  // second row read if the reader stepped by 5 bytes instead of 8.
  auto f = BmpHeaders(9, 2, 4, 54 + 64);
  for (int i = 0; i < 16; ++i) f.U32(0x00000000u | std::uint32_t(i * 16) << 16);  // red ramp
  f.Raw({0x01, 0x23, 0x45, 0x67, 0x80, 0xEE, 0xEE, 0xEE});  // bottom row + 3 padding
  f.Raw({0xFE, 0xDC, 0xBA, 0x98, 0x70, 0xEE, 0xEE, 0xEE});  // top row
  cBitmapFile bmp;
  cPicture p;
  // Parse called this way accepts the 4-bit rows that LoadFromMemory refuses below for the same
  // bytes.
  ASSERT_TRUE(bmp.Parse(p, f.b.data(), f.b.size(), true));
  EXPECT_EQ(p.format, Painter::Indexed4);
  EXPECT_EQ(RowBytes(p, 0, 5), (std::vector<std::uint8_t>{0xFE, 0xDC, 0xBA, 0x98, 0x70}));
  EXPECT_EQ(RowBytes(p, 1, 5), (std::vector<std::uint8_t>{0x01, 0x23, 0x45, 0x67, 0x80}));
  ASSERT_EQ(p.palette.count, 16u);
  EXPECT_EQ(p.palette.At(3), 48u << 16);
  // A memory bitmap takes no 4-bit rows.
  EXPECT_FALSE(bmp.LoadFromMemory(p, f.b.data(), f.b.size()));
}

TEST(BitmapFile, ThirtyTwoBitAlpha) {
  // With alpha 0 in both pixels the fourth byte is taken as unused and the picture comes out
  // opaque. One nonzero alpha makes the stored values count, so the first pixel then keeps its
  // alpha of 0.
  for (std::uint8_t alpha : {0, 9}) {
    auto f = BmpHeaders(2, 1, 32, 54);
    f.Raw({10, 20, 30, 0, 40, 50, 60, alpha});
    cBitmapFile bmp;
    cPicture p;
    ASSERT_TRUE(bmp.Parse(p, f.b.data(), f.b.size(), true));
    EXPECT_EQ(p.GetPixel(0, 0), alpha ? 0x001E140Au : 0xFF1E140Au);
    EXPECT_EQ(p.GetPixel(1, 0), alpha ? 0x093C3228u : 0xFF3C3228u);
  }
}

TEST(BitmapFile, ColorsUsedIsClampedAndMissingEntriesAreBlack) {
  // colours used says 100000 for an 8-bit file that holds 2 entries.
  auto f = BmpHeaders(1, 1, 8, 54 + 8, 0, 100000);
  f.U32(0x00112233).U32(0x00445566).Raw({1, 0, 0, 0});
  cBitmapFile bmp;
  cPicture p;
  ASSERT_TRUE(bmp.LoadFromMemory(p, f.b.data(), f.b.size()));
  // The claimed 100000 colours come down to 256, the number an 8-bit index can reach.
  ASSERT_EQ(p.palette.count, 256u);
  EXPECT_EQ(p.palette.At(1), 0x00445566u);
  // Entries 2.. lie where the pixels and the end of the data are: pixel byte 1
  // reads as entry 2's first byte, the rest is black.
  EXPECT_EQ(p.palette.At(255), 0u);
}

TEST(BitmapFile, ColorsUsedAboveTheBitDepthReadsNoMore) {
  // A 4-bit file that says and holds 17 entries: the 17th is not an entry.
  auto f = BmpHeaders(2, 1, 4, 54 + 17 * 4, 0, 17);
  // Entry i repeats i in three channels, so entry 15 is 0x0F0F0F and a 17th would be 0x101010. The
  // pixel offset skips 17 entries, so the row is found even though only 16 are kept.
  for (std::uint32_t i = 0; i < 17; ++i) f.U32(0x00010101u * i);
  f.Raw({0xF0, 0, 0, 0});
  cBitmapFile bmp;
  cPicture p;
  ASSERT_TRUE(bmp.Parse(p, f.b.data(), f.b.size(), true));
  ASSERT_EQ(p.palette.count, 16u);
  EXPECT_EQ(p.palette.At(15), 0x000F0F0Fu);
}

TEST(BitmapFile, BitFields) {
  // 16-bit 5-6-5: pure red, pure green, white.
  auto f = BmpHeaders(3, 1, 16, 54 + 12, 3);
  f.U32(0xF800).U32(0x07E0).U32(0x001F);
  // Three 16-bit pixels take 6 bytes; the last zero pads the row to 8.
  f.U16(0xF800).U16(0x07E0).U16(0xFFFF).U16(0);
  cBitmapFile bmp;
  cPicture p;
  ASSERT_TRUE(bmp.LoadFromMemory(p, f.b.data(), f.b.size()));
  EXPECT_EQ(p.format, Painter::Argb32);
  // The three masks leave no room for alpha, so the pixels come out opaque. Full 5-bit and 6-bit
  // channels must reach 255, not 248 or 252.
  EXPECT_EQ(p.GetPixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(p.GetPixel(1, 0), 0xFF00FF00u);
  EXPECT_EQ(p.GetPixel(2, 0), 0xFFFFFFFFu);
  // 16-bit 4-4-4: 8, 4 and 1 -> the four bits twice: 0x88, 0x44, 0x11. 5-6-5
  // values 4, 1, 3 -> 0x21, 0x04, 0x18.
  auto g = BmpHeaders(1, 1, 16, 54 + 12, 3);
  g.U32(0x0F00).U32(0x00F0).U32(0x000F).U16(0x0841).U16(0);
  ASSERT_TRUE(bmp.LoadFromMemory(p, g.b.data(), g.b.size()));
  EXPECT_EQ(p.GetPixel(0, 0), 0xFF884411u);
  auto k = BmpHeaders(1, 1, 16, 54 + 12, 3);
  // The top bits of a channel are repeated below it: 4 in 5 bits gives 4 << 3 | 4 >> 2 = 33 =
  // 0x21, and 3 gives 24 = 0x18. Scaling 3 by 255 / 31 with rounding would give 25, so this value
  // tells the two methods apart.
  k.U32(0xF800).U32(0x07E0).U32(0x001F).U16(4 << 11 | 1 << 5 | 3).U16(0);
  ASSERT_TRUE(bmp.LoadFromMemory(p, k.b.data(), k.b.size()));
  EXPECT_EQ(p.GetPixel(0, 0), 0xFF210418u);
  // 32-bit with swapped masks (R in the low byte).
  auto h = BmpHeaders(1, 1, 32, 54 + 12, 3);
  // The bytes read as 0x44332211, from which the masks pick red 0x11, green 0x22 and blue 0x33. No
  // mask covers 0x44, so it must not turn up as alpha.
  h.U32(0x000000FF).U32(0x0000FF00).U32(0x00FF0000).Raw({0x11, 0x22, 0x33, 0x44});
  ASSERT_TRUE(bmp.LoadFromMemory(p, h.b.data(), h.b.size()));
  EXPECT_EQ(p.GetPixel(0, 0), 0xFF112233u);
}

TEST(BitmapFile, RefusedAndShortInput) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    PictureError error;
  };
  std::vector<Case> cases;
  {
    auto f = BmpHeaders(4, 4, 8, 54 + 1024, 1);
    // The palette and 16 pixel bytes would be enough for an uncompressed 4 x 4 picture, so only
    // the compression value can cause the refusal.
    f.Fill(1024 + 16, 0);
    cases.push_back({"RLE8", f.b, PictureError::Unsupported});
  }
  {
    auto f = BmpHeaders(4, 4, 24, 54);
    // A row is 4 x 3 = 12 bytes and needs no padding, so 47 of 48 bytes means a real pixel byte is
    // missing.
    f.Fill(16 * 3 - 1, 7);  // the last row lacks pixel bytes
    cases.push_back({"short rows", f.b, PictureError::CutShort});
  }
  {
    auto f = BmpHeaders(4, 1, 24, 0x7FFFFFF0);
    // Sixteen bytes would hold the 12-byte row; it is the offset beyond the buffer that has to
    // fail.
    f.Fill(16, 7);
    cases.push_back({"pixel offset outside", f.b, PictureError::CutShort});
  }
  {
    // No pixel bytes follow the headers, yet TooLarge is expected and not CutShort: the dimensions
    // are judged before the data length.
    auto f = BmpHeaders(40000, 1, 24, 54);
    cases.push_back({"too wide", f.b, PictureError::TooLarge});
  }
  {
    // This height cannot be negated in 32 bits, so a reader that takes the absolute value of a
    // top-down height must reject it first.
    auto f = BmpHeaders(1, std::int32_t(0x80000000u), 24, 54);
    cases.push_back({"height of INT_MIN", f.b, PictureError::TooLarge});
  }
  {
    auto f = BmpHeaders(1, 1, 7, 54);
    f.Fill(4, 0);
    cases.push_back({"7 bits", f.b, PictureError::Unsupported});
  }
  cases.push_back({"only the file header", BmpHeaders(1, 1, 24, 54).b, PictureError::BadFormat});
  // Cuts the case just pushed to 30 bytes: the 14-byte file header is whole, the 40-byte info
  // header is not.
  cases.back().bytes.resize(30);
  cases.push_back({"no signature", {'M', 'B'}, PictureError::BadFormat});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cBitmapFile bmp;
    cPicture p;
    EXPECT_FALSE(bmp.LoadFromMemory(p, c.bytes.data(), c.bytes.size()));
    EXPECT_EQ(bmp.error, c.error);
  }
  cBitmapFile bmp;
  cPicture p;
  const auto good = [] {
    auto f = BmpHeaders(1, 1, 24, 54);
    f.Raw({1, 2, 3, 0});
    return f.b;
  }();
  EXPECT_TRUE(bmp.LoadFromMemory(p, good.data(), good.size()));
  // The whole file is 58 bytes, so n runs from 0 to 56. The 57-byte buffer, which lacks nothing
  // but the padding byte, is not tried.
  for (std::size_t n = 0; n < good.size() - 1; ++n) {  // every shorter buffer fails cleanly
    std::vector<std::uint8_t> cut(good.begin(), good.begin() + std::ptrdiff_t(n));
    EXPECT_FALSE(bmp.LoadFromMemory(p, cut.data(), cut.size())) << n;
  }
}

TEST(BitmapFile, WritesTheHeaderTable) {
  cPicture p;
  ASSERT_TRUE(p.Create(3, 2, Painter::Rgb24));
  // Row 0 gets 0 to 8 and row 1 gets 10 to 18, so a swapped row or a shifted byte shows in the
  // output.
  for (int y = 0; y < 2; ++y)
    for (int i = 0; i < 9; ++i) p.Row(y)[i] = std::uint8_t(10 * y + i);
  std::vector<std::uint8_t> out;
  ASSERT_TRUE(cBitmapFile::Encode(p, out));
  auto expected = BmpHeaders(3, 2, 24, 54);
  // Offset 2 holds the file size, 0x4E = 78, and offset 34 the size of the pixel data, 0x18 = 24.
  // Both count the row padding.
  std::memcpy(expected.b.data() + 2, "\x4e\0\0\0", 4);  // 54 + 12 x 2
  std::memcpy(expected.b.data() + 34, "\x18\0\0\0", 4);
  // Nine pixel bytes are padded with zeros to 12, and the bottom row comes first because the
  // height is positive.
  expected.Raw({10, 11, 12, 13, 14, 15, 16, 17, 18, 0, 0, 0});
  expected.Raw({0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0});
  EXPECT_EQ(out, expected.b);
}

// --- TGA ---

std::vector<std::uint8_t> TgaHeader(int mapType, int type, int first, int length, int entryBits,
                                    int width, int height, int depth, int descriptor, int idLength = 0) {
  // Writes the fixed 18 bytes of a TGA header, then the ID field. A colour map or pixels are
  // appended by the caller.
  cLeBytes h;
  h.U8(idLength).U8(mapType).U8(type).U16(first).U16(length).U8(entryBits);
  h.U32(0).U16(width).U16(height).U8(depth).U8(descriptor);
  // The ID bytes are not zero, so a reader that fails to skip them would take them for picture
  // data.
  h.Fill(idLength, 'i');
  return h.b;
}

TEST(TgaFile, RunLengthRows) {
  struct Case {
    std::vector<std::uint8_t> pixels;  // one byte per pixel
    std::vector<std::uint8_t> packed;
  };
  std::vector<Case> cases;
  // A packet's low seven bits hold its pixel count less one, and the top bit marks a run. 300
  // pixels therefore split into 128 + 128 + 44, the last written as 0x80 | 43.
  cases.push_back({std::vector<std::uint8_t>(300, 7), {0xFF, 7, 0xFF, 7, 0x80 | 43, 7}});
  cases.push_back({{5, 5, 1, 2, 3}, {0x81, 5, 2, 1, 2, 3}});
  // A literal ends at the first repeat, which keeps its first pixel; the second
  // starts afresh.
  cases.push_back({{1, 2, 2, 2}, {1, 1, 2, 0x81, 2}});
  cases.push_back({{1, 2, 3, 3}, {2, 1, 2, 3, 0, 3}});
  cases.push_back({{9}, {0, 9}});
  cases.push_back({{4, 4}, {0x81, 4}});
  {
    // With 130 differing pixels no run can form, so the literal must split at its limit: 127
    // announces 128 pixels, then 1 announces the last two.
    std::vector<std::uint8_t> lit(130);
    for (int i = 0; i < 130; ++i) lit[i] = std::uint8_t(i);
    std::vector<std::uint8_t> packed = {127};
    packed.insert(packed.end(), lit.begin(), lit.begin() + 128);
    packed.insert(packed.end(), {1, 128, 129});
    cases.push_back({lit, packed});
  }
  for (const Case& c : cases) {
    std::vector<std::uint8_t> out;
    cTGAFile::EncodeRleRow(c.pixels.data(), std::int32_t(c.pixels.size()), 1, out);
    EXPECT_EQ(out, c.packed) << c.pixels.size();
    // and back through the reader
    auto f = TgaHeader(0, 11, 0, 0, 0, std::int32_t(c.pixels.size()), 1, 8, 0x20);
    f.insert(f.end(), out.begin(), out.end());
    cTGAFile tga;
    cPicture p;
    // Reading the packets back as a one-row greyscale picture checks that encoder and reader agree
    // on the packet layout.
    ASSERT_TRUE(tga.ParseImage(p, f.data(), f.size()));
    EXPECT_EQ(RowBytes(p, 0, c.pixels.size()), c.pixels);
  }
}

TEST(TgaFile, ColourMaps) {
  // Map entries 16..31 of 24 bits; pixel 16 and pixel 0.
  auto f = TgaHeader(1, 1, 16, 16, 24, 2, 1, 8, 0x20);
  // Entry i is stored blue, green, red, so it becomes 0xFFFF8000 + i at palette index 16 + i:
  // index 31 holds blue 15.
  for (int i = 0; i < 16; ++i) f.insert(f.end(), {std::uint8_t(i), 0x80, 0xFF});
  f.insert(f.end(), {16, 0});
  cTGAFile tga;
  cPicture p;
  ASSERT_TRUE(tga.ParseImage(p, f.data(), f.size()));
  ASSERT_EQ(p.palette.count, 256u);
  // Indices outside the stored range stay 0, alpha included, while entries read from the map come
  // out opaque.
  EXPECT_EQ(p.palette.At(15), 0u);
  EXPECT_EQ(p.palette.At(16), 0xFFFF8000u);
  EXPECT_EQ(p.palette.At(31), 0xFFFF800Fu);
  EXPECT_EQ(p.palette.At(32), 0u);
  // 16-bit entries: 5 bits each, times 8.
  auto g = TgaHeader(1, 1, 0, 1, 16, 1, 1, 8, 0x20);
  // The entry reads as 0x7C3F: blue 31, green 1, red 31. Times 8 these give 0xF8, 0x08 and 0xF8,
  // so full intensity stops at 248 here, unlike the BMP masks. The last byte is the pixel.
  g.insert(g.end(), {0x1F | 0x20, 0x7C >> 0, 0});  // blue 31, green 1, red 31
  ASSERT_TRUE(tga.ParseImage(p, g.data(), g.size()));
  EXPECT_EQ(p.palette.At(0), 0xFFF808F8u);

  // The first map would fill indices 200 to 299 of a 256-entry palette. The second needs 600 bytes
  // where 30 follow the header.
  for (auto bad : {TgaHeader(1, 1, 200, 100, 24, 1, 1, 8, 0x20),  // past entry 256
                   TgaHeader(1, 1, 0, 200, 24, 1, 1, 8, 0x20)}) {  // map past the data
    bad.insert(bad.end(), 30, 0);
    EXPECT_FALSE(tga.ParseImage(p, bad.data(), bad.size()));
  }
}

TEST(TgaFile, GreyscaleGetsAGreyRamp) {
  for (int type : {3, 11}) {
    // The 5-byte ID moves the pixels to offset 23. Type 3 stores them raw, type 11 as one literal
    // packet of two.
    auto f = TgaHeader(0, type, 0, 0, 0, 2, 1, 8, 0x20, 5);
    if (type == 3)
      f.insert(f.end(), {0, 200});
    else
      f.insert(f.end(), {1, 0, 200});
    cTGAFile tga;
    cPicture p;
    ASSERT_TRUE(tga.ParseImage(p, f.data(), f.size())) << type;
    cPicture argb;
    argb.Assign(p);
    EXPECT_EQ(argb.GetPixel(0, 0), 0xFF000000u);
    EXPECT_EQ(argb.GetPixel(1, 0), 0xFFC8C8C8u);
  }
}

TEST(TgaFile, OverrunningPacketsStayInBounds) {
  // 2 x 2 bottom-up, 24 bits: one run of 3 crosses into the second row, then a
  // run of 128 that overruns the picture, then data that ends inside a literal.
  auto f = TgaHeader(0, 10, 0, 0, 0, 2, 2, 24, 0);
  // The run of 3 fills the bottom row and one pixel above it. Of the run of 128 only one pixel
  // still fits; the rest is dropped and the parse succeeds.
  f.insert(f.end(), {0x82, 1, 2, 3, 0xFF, 4, 5, 6});
  cTGAFile tga;
  cPicture p;
  ASSERT_TRUE(tga.ParseImage(p, f.data(), f.size()));
  EXPECT_EQ(RowBytes(p, 1, 6), (std::vector<std::uint8_t>{1, 2, 3, 1, 2, 3}));
  EXPECT_EQ(RowBytes(p, 0, 6), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}));
  auto g = TgaHeader(0, 10, 0, 0, 0, 3, 1, 24, 0x20);
  // Three pixels need 9 bytes, and 4 follow the packet header.
  g.insert(g.end(), {0x05, 9, 9, 9, 8});  // literal of 6 with 1 2/3 pixels: cut short
  EXPECT_FALSE(tga.ParseImage(p, g.data(), g.size()));
  EXPECT_EQ(tga.error, PictureError::CutShort);
  EXPECT_EQ(RowBytes(p, 0, 6), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}));  // p kept
}

// Descriptor bit 0x10: each row is stored from its right end, in either row order,
// raw or in packets (a packet crossing rows included).
TEST(TgaFile, RightToLeftRowsAreMirrored) {
  const std::vector<std::uint8_t> stored = {1, 2, 3, 4, 5, 6};  // 3 x 2, 8 bits, file order
  // Bit 0x20 means the top row comes first. With 0x10 alone the first stored row, 1 2 3, lands at
  // the bottom and reads 3 2 1.
  struct Case {
    int type, descriptor;
    std::vector<std::uint8_t> top, bottom;  // picture rows after loading
  } cases[] = {
      {3, 0x00, {4, 5, 6}, {1, 2, 3}}, {3, 0x20, {1, 2, 3}, {4, 5, 6}},
      {3, 0x10, {6, 5, 4}, {3, 2, 1}}, {3, 0x30, {3, 2, 1}, {6, 5, 4}},
      {11, 0x10, {6, 5, 4}, {3, 2, 1}}, {11, 0x30, {3, 2, 1}, {6, 5, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.descriptor);
    auto f = TgaHeader(0, c.type, 0, 0, 0, 3, 2, 8, c.descriptor);
    if (c.type == 3) {
      f.insert(f.end(), stored.begin(), stored.end());
    } else {  // a literal of 2 that ends the first row, then 4 crossing nothing
      // The packets hold one, two and three pixels, so a packet also begins in the middle of the
      // mirrored first row.
      f.insert(f.end(), {0, 1, 1, 2, 3, 2, 4, 5, 6});
    }
    cTGAFile tga;
    cPicture p;
    ASSERT_TRUE(tga.ParseImage(p, f.data(), f.size()));
    EXPECT_EQ(RowBytes(p, 0, 3), c.top);
    EXPECT_EQ(RowBytes(p, 1, 3), c.bottom);
  }
  // 24 bits keep each pixel's bytes in order while the pixels swap.
  auto g = TgaHeader(0, 2, 0, 0, 0, 2, 1, 24, 0x30);
  g.insert(g.end(), {1, 2, 3, 4, 5, 6});
  cTGAFile tga;
  cPicture p;
  ASSERT_TRUE(tga.ParseImage(p, g.data(), g.size()));
  EXPECT_EQ(RowBytes(p, 0, 6), (std::vector<std::uint8_t>{4, 5, 6, 1, 2, 3}));
}

// Data that ends before the pixels the header describes fails as cut short,
// leaving the picture as it was; a header claiming far more pixels than the
// file could hold fails before any pixel memory is taken.
TEST(TgaFile, CutAndHostileFilesAreRefused) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool ok;
  };
  std::vector<Case> cases;
  auto raw = [](int w, int h, int depth, std::size_t pixelBytes) {
    // The byte count is independent of the dimensions, so a header can promise more than the file
    // holds.
    auto f = TgaHeader(0, 2, 0, 0, 0, w, h, depth, 0x20);
    f.resize(f.size() + pixelBytes, 0x42);
    return f;
  };
  cases.push_back({"raw complete", raw(4, 3, 24, 36), true});
  // Bytes after the last row, as many as a TGA footer has, must not make the file fail.
  cases.push_back({"raw with a footer after the rows", raw(4, 3, 24, 36 + 26), true});
  cases.push_back({"raw one byte short", raw(4, 3, 24, 35), false});
  cases.push_back({"raw without its last row", raw(4, 3, 24, 24), false});
  // The header asks for about 2 GB of pixels; 18 + 64 bytes are there.
  cases.push_back({"raw 32767 x 16000 in 82 bytes", raw(32767, 16000, 32, 64), false});
  // A 15-bit pixel takes two whole bytes, so three need 6 and 5 are one short.
  cases.push_back({"raw 15 bits read as 16", raw(3, 1, 15, 5), false});
  {
    auto f = TgaHeader(1, 1, 0, 2, 24, 4, 2, 8, 0x20);
    f.insert(f.end(), {1, 2, 3, 4, 5, 6});
    f.insert(f.end(), {0, 1, 0, 1, 0, 1, 0});  // 7 of 8 index bytes
    cases.push_back({"mapped one index short", f, false});
  }
  auto packed = [](int w, int h, std::vector<std::uint8_t> packets) {
    auto f = TgaHeader(0, 10, 0, 0, 0, w, h, 24, 0x20);
    f.insert(f.end(), packets.begin(), packets.end());
    return f;
  };
  // 0x87 is a run of 8, exactly 4 x 2 pixels. 0x86 below gives 7 and then the data ends on a
  // packet boundary.
  cases.push_back({"packets complete", packed(4, 2, {0x87, 1, 2, 3}), true});
  cases.push_back({"packets end between packets", packed(4, 2, {0x86, 1, 2, 3}), false});
  cases.push_back({"packets end inside a repeat", packed(4, 2, {0x87, 1, 2}), false});
  cases.push_back({"packets end inside a literal", packed(4, 2, {0x83, 1, 2, 3, 0x03, 4, 5, 6}), false});
  {
    std::vector<std::uint8_t> runs;
    // Each packet yields 128 pixels, so these 64 bytes describe 2048 of the roughly 524 million
    // pixels claimed.
    for (int i = 0; i < 16; ++i) runs.insert(runs.end(), {0xFF, 9, 9, 9});
    cases.push_back({"packets 32767 x 16000 in 82 bytes", packed(32767, 16000, runs), false});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cTGAFile tga;
    cPicture p;
    // The picture starts with a known size and colour, so a failed parse that had touched it would
    // be noticed.
    ASSERT_TRUE(p.Create32(2, 2));
    p.Fill(0xFF102030);
    EXPECT_EQ(tga.ParseImage(p, c.bytes.data(), c.bytes.size()), c.ok);
    if (c.ok) continue;
    EXPECT_EQ(tga.error, PictureError::CutShort);
    EXPECT_EQ(p.width, 2);
    EXPECT_EQ(p.GetPixel(1, 1), 0xFF102030u);
  }
}

TEST(TgaFile, WritesDescriptorTopLeftAndReadsItBack) {
  cScratchFolder folder;
  cPicture p;
  ASSERT_TRUE(p.Create32(3, 2));
  p.Fill(0x80112233);
  // One differing pixel in the second row makes a flipped or mirrored result visible.
  p.SetPixel({0, 1}, 0xFF445566);
  for (int quality : {0, 90}) {
    SCOPED_TRACE(quality);
    const auto path = U16Path(folder.Path() / "a.tga");
    cTGAFile tga;
    tga.options.quality = quality;
    ASSERT_TRUE(tga.Save(p, path.c_str()));
    const auto bytes = ReadBytes(folder.Path() / "a.tga");
    ASSERT_GT(bytes.size(), 30u);
    EXPECT_EQ(bytes[0], 12);
    // Quality 0 writes raw rows, type 2; 90 writes packets, type 10. Both must read back to the
    // same pixels.
    EXPECT_EQ(bytes[2], quality ? 10 : 2);
    EXPECT_EQ(bytes[16], 32);
    // The low four bits, which would declare alpha, are zero, and GetInfo accordingly reports
    // Rgb32.
    EXPECT_EQ(bytes[17], 0x20);
    EXPECT_EQ(std::string(bytes.begin() + 18, bytes.begin() + 30), "Morlaven-TGA");
    cPictureInfo info;
    ASSERT_TRUE(tga.GetInfo(info, path.c_str()));
    EXPECT_EQ(info.format, Painter::Rgb32);
    EXPECT_EQ(info.width, 3);
    cPicture back;
    ASSERT_TRUE(tga.Load(back, path.c_str()));
    // Twelve bytes are three whole pixels, so the fourth byte, 0x80 in most of them, must survive
    // as well.
    for (int y = 0; y < 2; ++y) EXPECT_EQ(RowBytes(back, y, 12), RowBytes(p, y, 12));
  }
  cPicture odd;
  ASSERT_TRUE(odd.Create(2, 2, Painter::Indexed4));
  cTGAFile tga;
  EXPECT_FALSE(tga.Save(odd, U16Path(folder.Path() / "b.tga").c_str()));
  // A refused format must not leave an empty or partial file behind.
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "b.tga"));
}

}  // namespace
