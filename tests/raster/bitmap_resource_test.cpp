/*
 * Builds small device-independent bitmaps in memory, a 40-byte header, an optional colour table
 * and rows, and checks how DecodeBitmapResource turns them into pictures. Each test changes a few
 * fields of a default one-pixel bitmap, has it written out as bytes and compares the decoded
 * pixels with values worked out from those bytes. Accepted input covers 16, 24 and 32 bits, both
 * row orders, row padding and a skipped colour table. For refused input the tests also check that
 * a picture filled beforehand keeps its size and content.
 */
#include "raster/bitmap_resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

using namespace Painter;

namespace {

// A bitmap header with defaults for one 24-bit pixel. The fields are written as they are, without
// checks, so a test can announce sizes that its bytes do not bear out.
struct cDib {
  std::int32_t headerSize = 40;
  std::int32_t width = 1;
  // A positive height means that the bottom row is stored first, a negative one that the top row
  // is.
  std::int32_t height = 1;
  std::uint16_t bits = 24;
  std::uint32_t compression = 0;
  std::uint32_t tableEntries = 0;

  // Header, table entries of 0xEE (at most 64 of those announced), then the rows as given.
  std::vector<std::uint8_t> Bytes(const std::vector<std::uint8_t>& rows) const {
    // The block is 40 bytes long whatever headerSize says, so a header announcing 12 or 108 still
    // has its fields at the same offsets.
    std::vector<std::uint8_t> b(40, 0);
    // Writes a value low byte first, as the format stores it, regardless of the machine's own byte
    // order.
    auto put32 = [&](std::size_t at, std::uint32_t v) {
      for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(v >> (8 * i));
    };
    put32(0, std::uint32_t(headerSize));
    put32(4, std::uint32_t(width));
    put32(8, std::uint32_t(height));
    b[12] = 1;
    b[14] = std::uint8_t(bits);
    put32(16, compression);
    put32(32, tableEntries);
    // The header keeps the full count while the bytes are capped. Without the cap, the case
    // announcing 0x40000000 entries would ask for 4 GiB here.
    b.insert(b.end(), 4 * std::size_t(std::min<std::uint32_t>(tableEntries, 64)), 0xEE);
    b.insert(b.end(), rows.begin(), rows.end());
    return b;
  }
};

TEST(BitmapResource, BottomUp24BitBecomesTopDownAndOpaque) {
  cDib dib;
  dib.width = 64;
  dib.height = 16;
  std::vector<std::uint8_t> rows;
  for (int i = 0; i < 16; ++i) {  // stored row i is picture row 15 - i
    for (int x = 0; x < 64; ++x) {
      rows.push_back(std::uint8_t(x));      // blue
      rows.push_back(std::uint8_t(i));      // green
      rows.push_back(std::uint8_t(200));    // red
    }
  }
  cPicture picture;
  ASSERT_TRUE(DecodeBitmapResource(dib.Bytes(rows).data(), dib.Bytes(rows).size(), picture));
  ASSERT_EQ(picture.width, 64);
  ASSERT_EQ(picture.height, 16);
  EXPECT_EQ(picture.format, Argb32);
  // Picture row 0 comes from stored row 15, so its green is 15 and that of row 15 is 0. Red stays
  // 200 and blue follows x.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 64; ++x)
      ASSERT_EQ(picture.GetPixel(x, y), 0xFF000000u | 200u << 16 | std::uint32_t(15 - y) << 8 | std::uint32_t(x))
          << x << "," << y;
}

// Rows are padded to 4 bytes: 3 pixels of 24 bits take 12 bytes.
TEST(BitmapResource, RowsSkipTheirPadding) {
  cDib dib;
  dib.width = 3;
  dib.height = -2;  // top-down
  // The padding bytes are 0xAA, so a reader that went on after 9 bytes would start the second row
  // with them instead of 11, 12, 13.
  std::vector<std::uint8_t> rows = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0xAA, 0xAA, 0xAA,
                                    11, 12, 13, 14, 15, 16, 17, 18, 19, 0xAA, 0xAA, 0xAA};
  std::vector<std::uint8_t> bytes = dib.Bytes(rows);
  cPicture picture;
  ASSERT_TRUE(DecodeBitmapResource(bytes.data(), bytes.size(), picture));
  EXPECT_EQ(picture.GetPixel(0, 0), 0xFF030201u);
  EXPECT_EQ(picture.GetPixel(2, 0), 0xFF090807u);
  EXPECT_EQ(picture.GetPixel(0, 1), 0xFF0D0C0Bu);
  EXPECT_EQ(picture.GetPixel(2, 1), 0xFF131211u);
}

// 5-6-5: red = r5 * 255 / 31, green = g6 * 255 / 63, blue = b5 * 255 / 31, rounded down.
TEST(BitmapResource, SixteenBitPixelsWidenPerChannel) {
  // The last two cases have partial channels. 0x0421 splits into 0, 33 and 1 and gives 0, 133 and
  // 8; 0x8410 splits into 16, 32 and 16 and gives 131, 129 and 131.
  struct Case {
    std::uint16_t stored;
    Color expected;
  } cases[] = {
      {0xFFFF, 0xFFFFFFFFu},
      {0xF800, 0xFFFF0000u},
      {0x07E0, 0xFF00FF00u},
      {0x001F, 0xFF0000FFu},
      {0x0000, 0xFF000000u},
      {0x0421, 0xFF000000u | 0u << 16 | (33u * 255 / 63) << 8 | (255u / 31)},
      {0x8410, 0xFF000000u | (16u * 255 / 31) << 16 | (32u * 255 / 63) << 8 | (16u * 255 / 31)},
  };
  for (const Case& c : cases) {
    cDib dib;
    dib.bits = 16;
    // The pixel goes in low byte first, followed by two bytes that fill the row up to 4.
    std::vector<std::uint8_t> bytes = dib.Bytes({std::uint8_t(c.stored), std::uint8_t(c.stored >> 8), 0, 0});
    cPicture picture;
    ASSERT_TRUE(DecodeBitmapResource(bytes.data(), bytes.size(), picture)) << c.stored;
    EXPECT_EQ(picture.GetPixel(0, 0), c.expected) << std::hex << c.stored;
  }
}

TEST(BitmapResource, ThirtyTwoBitKeepsStoredAlpha) {
  cDib dib;
  dib.bits = 32;
  dib.width = 2;
  dib.height = 1;
  std::vector<std::uint8_t> bytes = dib.Bytes({1, 2, 3, 0, 4, 5, 6, 0x80});
  cPicture picture;
  ASSERT_TRUE(DecodeBitmapResource(bytes.data(), bytes.size(), picture));
  // A stored alpha of 0 stays 0, whereas pixels of 16 and 24 bits, which store none, come out
  // opaque.
  EXPECT_EQ(picture.GetPixel(0, 0), 0x00030201u);
  EXPECT_EQ(picture.GetPixel(1, 0), 0x80060504u);
}

TEST(BitmapResource, ColourTableIsSkipped) {
  cDib dib;
  // Two entries put 8 bytes of 0xEE before the row. Were they not skipped, the pixel would read
  // 0xFFEEEEEE.
  dib.tableEntries = 2;
  std::vector<std::uint8_t> bytes = dib.Bytes({7, 8, 9, 0});
  cPicture picture;
  ASSERT_TRUE(DecodeBitmapResource(bytes.data(), bytes.size(), picture));
  EXPECT_EQ(picture.GetPixel(0, 0), 0xFF090807u);
}

// Every refusal leaves the caller's picture as it was.
TEST(BitmapResource, RefusesWhatItCannotReadAndLeavesThePicture) {
  struct Case {
    const char* what;
    cDib dib;
    int rowBytes;  // bytes of rows supplied
    // The length the whole block is cut down to; 0 leaves it uncut.
    std::size_t cut = 0;
  };
  // The starting point is a valid 2 by 2 bitmap: 6 bytes a row padded to 8, so 16 bytes of rows
  // fit exactly. Each case then spoils one thing, so the refusal can be put down to it.
  auto dib = [](auto change) {
    cDib d;
    d.width = 2;
    d.height = 2;
    change(d);
    return d;
  };
  // Two cases aim at overflow. INT32_MIN has no positive counterpart in 32 bits, and 0x40000000
  // entries of 4 bytes make 2^32, which wraps to 0 in 32 bits and would look like no table at all.
  std::vector<Case> cases = {
      {"8-bit", dib([](cDib& d) { d.bits = 8; }), 8},
      {"4-bit", dib([](cDib& d) { d.bits = 4; }), 8},
      {"1-bit", dib([](cDib& d) { d.bits = 1; }), 8},
      {"bits 20", dib([](cDib& d) { d.bits = 20; }), 16},
      {"core header", dib([](cDib& d) { d.headerSize = 12; }), 16},
      {"larger header", dib([](cDib& d) { d.headerSize = 108; }), 200},
      {"colour masks", dib([](cDib& d) { d.compression = 3; }), 16},
      {"run-length", dib([](cDib& d) { d.compression = 1; }), 16},
      {"width 0", dib([](cDib& d) { d.width = 0; }), 16},
      {"negative width", dib([](cDib& d) { d.width = -2; }), 16},
      {"height 0", dib([](cDib& d) { d.height = 0; }), 16},
      {"huge height", dib([](cDib& d) { d.height = INT32_MIN; }), 16},
      {"wider than a picture", dib([](cDib& d) { d.width = 40000; }), 16},
      {"rows one byte short", dib([](cDib&) {}), 15},
      {"table past the end", dib([](cDib& d) { d.tableEntries = 0x40000000; }), 16},
      {"header cut", dib([](cDib&) {}), 0, 10},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bytes = c.dib.Bytes(std::vector<std::uint8_t>(std::size_t(c.rowBytes), 0x55));
    if (c.cut) bytes.resize(c.cut);
    cPicture picture;
    // The size 3 by 5 differs from the 2 by 2 being decoded, so a picture recreated before the
    // refusal would show.
    ASSERT_TRUE(picture.Create32(3, 5));
    picture.Fill(0x12345678u);
    EXPECT_FALSE(DecodeBitmapResource(bytes.data(), bytes.size(), picture)) << c.what;
    EXPECT_EQ(picture.width, 3) << c.what;
    EXPECT_EQ(picture.height, 5) << c.what;
    EXPECT_EQ(picture.GetPixel(2, 4), 0x12345678u) << c.what;
  }
  cPicture picture;
  // No data at all must be refused without reading through the null pointer.
  EXPECT_FALSE(DecodeBitmapResource(nullptr, 0, picture));
}

}  // namespace
