// The clipboard's picture blocks: the private block round trip, DIBs of every
// accepted kind decoded by hand-built bytes, and malformed blocks refused
// without reading past them (each block is an exact-size copy for the sanitizer).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "editor/clipboard_blocks.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds clipboard blocks byte by byte and checks that the encoders and decoders agree on them.
// The Put helpers append little-endian values, and DibHeader uses them to make a header to which
// each test adds palette, masks or rows. Good blocks must decode to the listed pixels, which At
// reads back. Bad ones must return false and leave the output picture empty. The private block is
// tested first, then the DIB reader and writer.
void Put32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}
void Put16(Bytes& b, std::uint32_t v) {
  b.push_back(std::uint8_t(v));
  b.push_back(std::uint8_t(v >> 8));
}

// Row gives the bytes of a line, so they are read as whole 0xAARRGGBB pixels; y = 0 is the top
// line. There is no bounds check, so the tests assert the size first.
std::uint32_t At(const Painter::cPicture& p, int x, int y) {
  return reinterpret_cast<const std::uint32_t*>(p.Row(y))[x];
}

// A header of the size with the fields; the rest of a V4/V5 header is zero
// except the masks given.
Bytes DibHeader(std::uint32_t size, std::int32_t w, std::int32_t h, std::uint16_t bits, std::uint32_t compression,
                std::uint32_t colorsUsed, const std::uint32_t* masks = nullptr) {
  Bytes b;
  Put32(b, size);
  Put32(b, std::uint32_t(w));
  Put32(b, std::uint32_t(h));
  Put16(b, 1);
  Put16(b, bits);
  Put32(b, compression);
  Put32(b, 0);
  Put32(b, 0);
  Put32(b, 0);
  Put32(b, colorsUsed);
  Put32(b, 0);
  // Only headers longer than 40 bytes hold the masks, at offsets 40, 44 and 48. For a plain header
  // with bit fields the caller appends them itself.
  if (size > 40) {
    for (int i = 0; i < 3; ++i) Put32(b, masks ? masks[i] : 0);
    b.resize(size, 0);
  }
  return b;
}

TEST(ClipBlock, RoundTripKeepsPixelsPlacementAndTheObjectsFlag) {
  cMvCopyPicture copy;
  ASSERT_TRUE(copy.picture.Create32(3, 2));
  // Each pixel gets its own value, so swapped rows or columns would show, and alpha 0x80 shows
  // that the private block keeps alpha.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      reinterpret_cast<std::uint32_t*>(copy.picture.Row(y))[x] = 0x80000000u | std::uint32_t(y * 3 + x);
  copy.placement = {-5, 7, 3, 2};
  for (bool objects : {false, true}) {
    Bytes block;
    ASSERT_TRUE(EncodeClipBlock(copy, objects, block));
    // 36 header bytes, then 2 rows of 3 pixels at 4 bytes: 60 in all, with no padding.
    ASSERT_EQ(block.size(), 36u + 3 * 4 * 2);
    // The header as laid out.
    std::int32_t fields[9];
    std::memcpy(fields, block.data(), 36);
    EXPECT_EQ(fields[0], -5);
    EXPECT_EQ(fields[1], 7);
    EXPECT_EQ(fields[4], objects ? 1 : 0);
    EXPECT_EQ(fields[5], 0x12000);
    // The stride in bytes: 3 pixels x 4.
    EXPECT_EQ(fields[8], 12);
    cMvCopyPicture back;
    // Starts as the opposite of the expected value, so the test fails if the decoder leaves the
    // flag unwritten.
    bool flag = !objects;
    ASSERT_TRUE(DecodeClipBlock(block.data(), block.size(), back, &flag));
    EXPECT_EQ(flag, objects);
    EXPECT_EQ(back.placement, copy.placement);
    ASSERT_EQ(back.picture.width, 3);
    ASSERT_EQ(back.picture.height, 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(At(back.picture, x, y), At(copy.picture, x, y));
  }
  // A picture without pixels is a bare header.
  cMvCopyPicture empty;
  Bytes block;
  ASSERT_TRUE(EncodeClipBlock(empty, false, block));
  EXPECT_EQ(block.size(), 36u);
  cMvCopyPicture back;
  EXPECT_TRUE(DecodeClipBlock(block.data(), block.size(), back));
  EXPECT_TRUE(back.picture.IsEmpty());
}

TEST(ClipBlock, MalformedBlocksAreRefused) {
  cMvCopyPicture copy;
  ASSERT_TRUE(copy.picture.Create32(2, 2));
  copy.picture.Fill(0xFF112233u);
  Bytes good;
  ASSERT_TRUE(EncodeClipBlock(copy, false, good));
  // Overwrites one 32-bit header field in a copy, so each case differs from the good block in a
  // single field. Offset 20 is the format word, 24 the width, 28 the height and 32 the stride.
  auto with = [&](std::size_t offset, std::uint32_t value) {
    Bytes b = good;
    std::memcpy(b.data() + offset, &value, 4);
    return b;
  };
  // The good block is 36 + 2 x 8 = 52 bytes. A height of 3 would need 60, and a stride of 12
  // disagrees with 2 pixels x 4 = 8.
  struct Case {
    const char* what;
    Bytes block;
  } cases[] = {
      {"short of the header", Bytes(good.begin(), good.begin() + 35)},
      {"short of the rows", Bytes(good.begin(), good.end() - 1)},
      {"wrong format word", with(20, 0x1805)},
      {"huge stride", with(32, 0x7FFFFFF0)},
      {"stride not width x 4", with(32, 12)},
      {"negative width", with(24, 0xFFFFFFFF)},
      {"width past the limit", with(24, 40000)},
      {"height past the rows", with(28, 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cMvCopyPicture out;
    Bytes exact(c.block);
    EXPECT_FALSE(DecodeClipBlock(exact.data(), exact.size(), out));
    EXPECT_TRUE(out.picture.IsEmpty());
  }
  EXPECT_FALSE(DecodeClipBlock(nullptr, 0, copy));
}

TEST(Dib, DecodesEveryAcceptedKind) {
  const std::uint32_t masks565[3] = {0xF800, 0x07E0, 0x001F};
  const std::uint32_t masks32[3] = {0x0000FF00, 0x00FF0000, 0xFF000000};  // R, G, B moved up a byte
  struct Case {
    const char* what;
    Bytes block;
    std::int32_t w, h;
    std::vector<std::uint32_t> pixels;  // top row first, 0xAARRGGBB
  };
  std::vector<Case> cases;
  {  // 24-bit bottom-up, 2 x 2: rows padded to 8 bytes.
    // Rows are stored bottom first, so the first eight bytes are the bottom row and the next eight
    // the top one. Each holds 2 x 3 = 6 colour bytes and 2 of padding.
    Bytes b = DibHeader(40, 2, 2, 24, 0, 0);
    const std::uint8_t rows[] = {1, 2, 3, 4, 5, 6, 0, 0,  /* bottom */ 7, 8, 9, 10, 11, 12, 0, 0};
    b.insert(b.end(), rows, rows + sizeof rows);
    cases.push_back({"24 bottom-up", b, 2, 2, {0xFF0C0B0A, 0xFF090807, 0xFF060504, 0xFF030201}});
    // The list that is compared, replacing the one pushed above. Bytes 7, 8, 9 are blue, green and
    // red, which makes the top left pixel 0xFF090807.
    cases.back().pixels = {0xFF090807, 0xFF0C0B0A, 0xFF030201, 0xFF060504};
  }
  {  // 24-bit top-down.
    Bytes b = DibHeader(40, 1, 2, 24, 0, 0);
    const std::uint8_t rows[] = {1, 2, 3, 0, 4, 5, 6, 0};
    b.insert(b.end(), rows, rows + sizeof rows);
    // A negative height marks rows stored top first. It is patched in at offset 8, and the reader
    // must still report a height of 2.
    std::int32_t h = -2;
    std::memcpy(b.data() + 8, &h, 4);
    cases.push_back({"24 top-down", b, 1, 2, {0xFF030201, 0xFF060504}});
  }
  {  // 32-bit BI_RGB: alpha ignored.
    // The top bytes 0x00 and 0x7F must both come out as 0xFF.
    Bytes b = DibHeader(40, 2, 1, 32, 0, 0);
    Put32(b, 0x00102030);
    Put32(b, 0x7F405060);
    cases.push_back({"32 rgb", b, 2, 1, {0xFF102030, 0xFF405060}});
  }
  {  // 8-bit with two palette entries.
    // The palette is two 4-byte entries right after the header, and the row after it holds
    // indices: 1, 0, 1 and one padding byte.
    Bytes b = DibHeader(40, 3, 1, 8, 0, 2);
    Put32(b, 0x00AABBCC);
    Put32(b, 0x00112233);
    const std::uint8_t row[] = {1, 0, 1, 0};
    b.insert(b.end(), row, row + 4);
    cases.push_back({"8 with 2 colours", b, 3, 1, {0xFF112233, 0xFFAABBCC, 0xFF112233}});
  }
  {  // 16-bit BI_RGB is 5-5-5.
    // 0x7C00 is the five red bits all set, and 0x03FF all of green and blue. A full 5-bit value
    // must widen to 255, not to 248.
    Bytes b = DibHeader(40, 2, 1, 16, 0, 0);
    Put16(b, 0x7C00);
    Put16(b, 0x03FF);
    cases.push_back({"16 555", b, 2, 1, {0xFFFF0000, 0xFF00FFFF}});
  }
  {  // 16-bit bit fields 5-6-5 after a plain header.
    // With compression 3 and a 40-byte header, the three masks take 12 bytes between header and
    // rows. Three 16-bit pixels are 6 bytes, so one more 16-bit word pads the row to 8.
    Bytes b = DibHeader(40, 3, 1, 16, 3, 0);
    for (std::uint32_t m : masks565) Put32(b, m);
    Put16(b, 0xFFFF);
    Put16(b, 0xF800);
    Put16(b, 0x0020);  // G = 1: 255 / 63 = 4
    Put16(b, 0);
    cases.push_back({"16 565", b, 3, 1, {0xFFFFFFFF, 0xFFFF0000, 0xFF000400}});
  }
  {  // V5 header with the masks inside it.
    // Here the pixels start at byte 124, with no second set of masks after the header.
    Bytes b = DibHeader(124, 1, 1, 32, 3, 0, masks32);
    Put32(b, 0x11223344);  // R = 0x33, G = 0x22, B = 0x11
    cases.push_back({"v5 masks", b, 1, 1, {0xFF332211}});
  }
  {  // V5 16-bit 5-6-5.
    Bytes b = DibHeader(124, 1, 1, 16, 3, 0, masks565);
    Put16(b, 0x001F);
    Put16(b, 0);
    cases.push_back({"v5 565", b, 1, 1, {0xFF0000FF}});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cDibHeaderInfo info;
    ASSERT_TRUE(ReadDibHeader(c.block.data(), c.block.size(), info));
    EXPECT_EQ(info.width, c.w);
    EXPECT_EQ(info.height, c.h);
    Painter::cPicture p;
    ASSERT_TRUE(DecodeDib(c.block.data(), c.block.size(), p));
    ASSERT_EQ(p.width, c.w);
    ASSERT_EQ(p.height, c.h);
    std::size_t i = 0;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) EXPECT_EQ(At(p, x, y), c.pixels[i++]) << x << "," << y;
  }
}

TEST(Dib, MalformedBlocksAreRefusedWithoutAPicture) {
  // Appends zero bytes after the header to stand for palette, masks or rows, so a case can be
  // given exactly enough bytes or too few.
  auto withRows = [](Bytes b, std::size_t rows) {
    b.resize(b.size() + rows, 0);
    return b;
  };
  // The byte counts pick the rule under test. A 2 x 2 24-bit picture needs 16 bytes of rows and
  // gets 15. 300 colours come with all their 1200 palette bytes, so only the limit of 256 can
  // refuse them. 200 colours would need 800 bytes, and 4 follow.
  struct Case {
    const char* what;
    Bytes block;
  } cases[] = {
      {"short header", Bytes(39, 0)},
      {"odd header size", withRows(DibHeader(40, 1, 1, 24, 0, 0), 4)},
      {"rows cut short", withRows(DibHeader(40, 2, 2, 24, 0, 0), 15)},
      {"colours used beyond the block", withRows(DibHeader(40, 1, 1, 8, 0, 200), 4)},
      {"colours used over 256", withRows(DibHeader(40, 1, 1, 8, 0, 300), 4 * 300 + 4)},
      {"RLE8", withRows(DibHeader(40, 1, 1, 8, 1, 1), 8)},
      {"RLE4", withRows(DibHeader(40, 1, 1, 4, 2, 1), 8)},
      {"4 bits", withRows(DibHeader(40, 1, 1, 4, 0, 2), 12)},
      {"1 bit", withRows(DibHeader(40, 1, 1, 1, 0, 2), 12)},
      {"bit fields cut", withRows(DibHeader(40, 1, 1, 16, 3, 0), 4)},
      {"24 bit fields", withRows(DibHeader(40, 1, 1, 24, 3, 0), 16)},
      {"zero width", withRows(DibHeader(40, 0, 1, 24, 0, 0), 4)},
      {"huge width", withRows(DibHeader(40, 0x7FFFFFFF, 1, 24, 0, 0), 64)},
      {"huge height", withRows(DibHeader(40, 1, -0x7FFFFFFF, 24, 0, 0), 64)},
      {"JPEG", withRows(DibHeader(40, 1, 1, 24, 4, 0), 4)},
  };
  // The header sizes too.
  Bytes odd = DibHeader(40, 1, 1, 24, 0, 0);
  // As first built, the second case is a valid 1 x 1 picture. Changing the low byte of the size
  // from 40 to 41 makes it the bad header its name promises.
  odd[0] = 41;
  cases[1].block = withRows(odd, 8);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes exact(c.block);
    Painter::cPicture p;
    cDibHeaderInfo info;
    // The header reader must refuse each case by itself, even where only the rows are short, so
    // its check covers the whole block and not just the fields.
    EXPECT_FALSE(ReadDibHeader(exact.data(), exact.size(), info));
    EXPECT_FALSE(DecodeDib(exact.data(), exact.size(), p));
    EXPECT_TRUE(p.IsEmpty());
  }
}

TEST(Dib, EncodedDibsDecodeBack) {
  Painter::cPicture p;
  ASSERT_TRUE(p.Create32(3, 2));
  // The largest product is 5 x 0x010203 = 0x050A0F, so the colour never runs into the alpha byte.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      reinterpret_cast<std::uint32_t*>(p.Row(y))[x] = 0x80000000u | std::uint32_t((y * 3 + x) * 0x010203);
  for (bool v5 : {false, true}) {
    Bytes b;
    ASSERT_TRUE(EncodeDib(p, v5, b));
    EXPECT_EQ(b[0], v5 ? 124 : 40);
    Painter::cPicture back;
    ASSERT_TRUE(DecodeDib(b.data(), b.size(), back));
    // Decoding makes every pixel opaque in both formats, hence the OR on the expected side.
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(At(back, x, y), At(p, x, y) | 0xFF000000u);
    // The V5 bytes still carry the alpha that decoding drops. The fourth byte after the 124-byte
    // header is the first stored pixel's alpha.
    if (v5) {
      EXPECT_EQ(b[124 + 3], 0x80);  // the bottom row's first alpha kept in the bytes
    }
  }
}

}  // namespace
