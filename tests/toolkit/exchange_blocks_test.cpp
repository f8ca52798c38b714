// The filter list of the file dialogs and the byte layouts handed to other programs,
// with expected bytes written out from the layouts' own tables.
#include "toolkit/core/exchange_blocks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "raster/picture.h"
#include "toolkit/core/file_filter.h"

using Window::ClipboardBlockSize;
using Window::ConvertFilterText;
using Window::FillClipboardBlock;

namespace {

using namespace std::string_literals;

// The NUL-separated entries up to the empty one; the list must end in two NULs.
std::vector<std::u16string> Entries(const std::u16string& list) {
  // Stops at the first empty entry, so u"JPEG\0*.jpg\0\0" gives two entries and u"\0\0" gives
  // none.
  std::vector<std::u16string> entries;
  std::size_t at = 0;
  while (at < list.size() && list[at] != u'\0') {
    const std::size_t end = list.find(u'\0', at);
    // A tail without its own NUL is not an entry. Dropping it makes the count in the caller come
    // out short when a terminator is missing.
    if (end == std::u16string::npos) break;
    entries.push_back(list.substr(at, end - at));
    at = end + 1;
  }
  return entries;
}

// Little-endian, lowest byte first. The top byte is widened to unsigned before the shift, because
// a byte promotes to int and 0x80 << 24 would reach its sign bit. Nothing checks the range, so at
// + 3 must lie inside the block.
std::uint32_t Read32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}
std::uint16_t Read16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::uint16_t(b[at] | (b[at + 1] << 8));
}

}  // namespace

// The closing bar is optional, and null, empty and lone-bar texts all give the bare two-NUL list.
// The expected lists need the s suffix: built from a plain pointer, a string would end at its
// first embedded NUL.
TEST(FileFilter, ConversionTable) {
  struct Case {
    const char16_t* text;
    std::u16string list;
    std::size_t filters;  // name and pattern pairs
  } cases[] = {
      {u"Pictures|*.jpg;*.png|All files|*.*|", u"Pictures\0*.jpg;*.png\0All files\0*.*\0\0"s, 2},
      {u"Pictures|*.jpg;*.png|All files|*.*", u"Pictures\0*.jpg;*.png\0All files\0*.*\0\0"s, 2},
      {u"JPEG|*.jpg|", u"JPEG\0*.jpg\0\0"s, 1},
      {u"", u"\0\0"s, 0},
      {nullptr, u"\0\0"s, 0},
      {u"|", u"\0\0"s, 0},
  };
  for (const Case& c : cases) {
    const std::u16string list = ConvertFilterText(c.text);
    EXPECT_EQ(list, c.list) << (c.text ? std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)) : "null");
    // Fatal on purpose: with a shorter list, size() - 2 would wrap around and index outside the
    // string.
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(list[list.size() - 1], u'\0');
    EXPECT_EQ(list[list.size() - 2], u'\0');
    EXPECT_EQ(Entries(list).size(), 2 * c.filters);
  }
}

// The capacity counts UTF-16 units including the closing NUL, so 259 units fit in 260 and 260 do
// not. The long folder path has 3 + 300 + 1 + 9 = 313 units: it is cut to its 9-unit name at 260
// but kept whole at 26000. When the name alone is too long, the text is empty rather than
// truncated.
TEST(FileFilter, InitialBufferText) {
  const std::u16string longFolder(300, u'd');
  struct Case {
    std::u16string path;
    std::size_t capacity;
    std::u16string start;
  } cases[] = {
      {u"C:\\pictures\\a.jpg", 260, u"C:\\pictures\\a.jpg"},
      {u"", 260, u""},
      {std::u16string(259, u'x'), 260, std::u16string(259, u'x')},      // fits with its NUL
      {std::u16string(260, u'x'), 260, u""},                            // no room for the NUL, no name
      {u"C:\\" + longFolder + u"\\photo.png", 260, u"photo.png"},       // the name only
      {u"C:/" + longFolder + u"/photo.png", 260, u"photo.png"},
      {u"C:\\" + longFolder + u"\\photo.png", 26000, u"C:\\" + longFolder + u"\\photo.png"},
      {u"C:\\" + longFolder + u"\\" + std::u16string(270, u'n'), 260, u""},  // the name too
  };
  for (const Case& c : cases) EXPECT_EQ(Window::InitialFileBufferText(c.path, c.capacity), c.start);
}

// Format 8 has a 40-byte header and 3 bytes per pixel, each row rounded up to a multiple of 4:
// width 5 gives 15, stored as 16. Format 17 has 124 bytes and 4 per pixel, so it needs no padding.
// Zero means no block can be made, whether for the format, the dimensions or the total. 65536 x
// 16384 x 4 is exactly 2^32 and gives 0, while 65535 x 16384 x 4 + 124 = 4294901884 still fits in
// 32 bits. The 4ull keeps the expected products from overflowing int.
TEST(ClipboardBlock, SizesInSixtyFourBits) {
  struct Case {
    std::uint32_t format;
    std::int32_t width, height;
    std::uint64_t size;
  } cases[] = {
      {8, 1, 1, 40 + 4},
      {8, 4, 2, 40 + 2 * 12},
      {8, 5, 3, 40 + 3 * 16},
      {8, 3, 2, 40 + 2 * 12},  // 9 bytes of colour, 3 of padding
      {17, 1, 1, 124 + 4},
      {17, 4, 2, 124 + 2 * 16},
      {2, 4, 4, 0},    // CF_BITMAP is not ours
      {8, 0, 4, 0},
      {17, 4, -1, 0},
      // 32767 x 32767 fits; a wider view of a picture would not.
      {17, 32767, 32767, 124 + 4ull * 32767 * 32767},
      {17, 65536, 16384, 0},                                  // 4 GiB of rows
      {17, 65535, 16384, 124 + 4ull * 65535 * 16384},         // just under
      {8, 100000, 20000, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClipboardBlockSize(c.format, c.width, c.height), c.size) << c.format << " " << c.width << "x" << c.height;
  }
}

TEST(ClipboardBlock, DibRowsBottomUpWithoutAlpha) {
  Painter::cPicture picture;
  ASSERT_TRUE(picture.Create32(1, 2));
  const std::uint8_t top[4] = {0x10, 0x20, 0x30, 0x80}, bottom[4] = {0x01, 0x02, 0x03, 0xFF};
  std::copy(top, top + 4, picture.PixelAt(0, 0));
  std::copy(bottom, bottom + 4, picture.PixelAt(0, 1));
  const std::uint64_t size = ClipboardBlockSize(8, 1, 2);
  // Prefilled with a non-zero byte so that any header field or padding byte the fill leaves
  // unwritten shows up in the comparison.
  std::vector<std::uint8_t> block(size, 0xCD);
  ASSERT_TRUE(FillClipboardBlock(8, picture, block.data(), size));
  const std::vector<std::uint8_t> expected = {
      40, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 8, 0, 0, 0,  // header to biSizeImage
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                            // resolution and colours
      0x01, 0x02, 0x03, 0,                                                      // stored row 0: the bottom
      0x10, 0x20, 0x30, 0};                                                     // alpha dropped, padded
  EXPECT_EQ(block, expected);
}

TEST(ClipboardBlock, DibRowOfFourPixelsIsTwelveBytes) {
  Painter::cPicture picture;
  ASSERT_TRUE(picture.Create32(4, 3));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) {
      std::uint8_t* p = picture.PixelAt(x, y);
      // Blue-to-red order is visible because each channel has its own range, and the first byte
      // differs for every pixel, from 0 to 23. The alpha of 7 must not turn up in the rows.
      p[0] = std::uint8_t(10 * y + x), p[1] = 100, p[2] = std::uint8_t(200 + x), p[3] = 7;
    }
  const std::uint64_t size = ClipboardBlockSize(8, 4, 3);
  ASSERT_EQ(size, 40u + 36u);
  std::vector<std::uint8_t> block(size);
  ASSERT_TRUE(FillClipboardBlock(8, picture, block.data(), size));
  // Offset 20 holds the size of the rows alone, 3 x 12, without the header.
  EXPECT_EQ(Read32(block, 20), 36u);
  for (int stored = 0; stored < 3; ++stored) {
    const int y = 2 - stored;
    for (int x = 0; x < 4; ++x) {
      // Four pixels fill 12 bytes exactly, so the stride has no padding. Stored row 1, x = 2 is at
      // 40 + 12 + 6 = 58 and must hold 12, from y = 1.
      const std::size_t at = 40 + 12 * stored + 3 * x;
      EXPECT_EQ(block[at], 10 * y + x);
      EXPECT_EQ(block[at + 1], 100);
      EXPECT_EQ(block[at + 2], 200 + x);
    }
  }
}

TEST(ClipboardBlock, DibV5KeepsAlpha) {
  Painter::cPicture picture;
  ASSERT_TRUE(picture.Create32(2, 2));
  const std::uint8_t pixels[4][4] = {{1, 2, 3, 128}, {4, 5, 6, 255}, {7, 8, 9, 0}, {10, 11, 12, 64}};
  // Index i runs along the rows from the top: 2 is the left pixel of the bottom row, which is why
  // 7, 8, 9, 0 leads the expected bytes.
  for (int i = 0; i < 4; ++i) std::copy(pixels[i], pixels[i] + 4, picture.PixelAt(i % 2, i / 2));
  const std::uint64_t size = ClipboardBlockSize(17, 2, 2);
  std::vector<std::uint8_t> block(size, 0xCD);
  ASSERT_TRUE(FillClipboardBlock(17, picture, block.data(), size));
  EXPECT_EQ(Read32(block, 0), 124u);
  EXPECT_EQ(Read32(block, 4), 2u);
  EXPECT_EQ(Read32(block, 8), 2u);
  EXPECT_EQ(Read16(block, 12), 1u);
  EXPECT_EQ(Read16(block, 14), 32u);
  EXPECT_EQ(Read32(block, 16), 0u);
  EXPECT_EQ(Read32(block, 20), 16u);
  // The rest of the header, masks and colour space fields included, must be written as zeros; the
  // 0xCD prefill would expose a skipped byte.
  for (std::size_t at = 24; at < 124; ++at) EXPECT_EQ(block[at], 0) << at;
  const std::vector<std::uint8_t> rows(block.begin() + 124, block.end());
  const std::vector<std::uint8_t> expected = {7, 8, 9, 0, 10, 11, 12, 64, 1, 2, 3, 128, 4, 5, 6, 255};
  EXPECT_EQ(rows, expected);
}

TEST(ClipboardBlock, RefusesWhatItCannotDescribe) {
  Painter::cPicture empty;
  // 64 bytes is more than the 44 a 1 x 1 picture needs in format 8, so apart from the call that
  // passes 43, size is not the reason for a refusal.
  std::vector<std::uint8_t> block(64);
  EXPECT_FALSE(FillClipboardBlock(8, empty, block.data(), block.size()));
  Painter::cPicture picture;
  ASSERT_TRUE(picture.Create32(1, 1));
  EXPECT_FALSE(FillClipboardBlock(2, picture, block.data(), block.size()));
  EXPECT_FALSE(FillClipboardBlock(8, picture, block.data(), 43));  // one byte short
  Painter::cPicture rgb;
  ASSERT_TRUE(rgb.Create(1, 1, Painter::Rgb24));
  // The source has to be a 32-bit picture, even though the rows of format 8 are themselves 24-bit.
  EXPECT_FALSE(FillClipboardBlock(8, rgb, block.data(), block.size()));
}

TEST(DropFilesBlock, ThreeFilesWithDoubleNul) {
  const std::vector<std::u16string> names = {u"C:\\a.jpg", u"D:\\pictures\\b.png", u"c"};
  const std::uint64_t size = Window::DropFilesBlockSize(names);
  // 20 header bytes, 2 for the final NUL, and 2 per unit of the names with one NUL each: 22 + 2 x
  // 29 = 80.
  EXPECT_EQ(size, 22u + 2 * ((8 + 17 + 1) + 3));
  std::vector<std::uint8_t> block(size, 0xCD);
  // The fill is given no size, so the block must have been allocated with DropFilesBlockSize for
  // the same names.
  Window::FillDropFilesBlock(names, block.data());
  // The first field is the offset at which the names start; the last, at 16, marks them as wide
  // characters.
  EXPECT_EQ(Read32(block, 0), 20u);
  EXPECT_EQ(Read32(block, 4), 0u);
  EXPECT_EQ(Read32(block, 8), 0u);
  EXPECT_EQ(Read32(block, 12), 0u);
  EXPECT_EQ(Read32(block, 16), 1u);
  std::u16string text;
  // Reads the remaining 60 bytes as 30 units, so a missing or extra NUL changes the text.
  for (std::size_t at = 20; at < block.size(); at += 2) text.push_back(char16_t(Read16(block, at)));
  EXPECT_EQ(text, u"C:\\a.jpg\0D:\\pictures\\b.png\0c\0\0"s);
}

TEST(DropFilesBlock, EmptyListIsTwoNuls) {
  // Only the fixed part of the sum remains: the header and 2 bytes, with nothing added per name.
  EXPECT_EQ(Window::DropFilesBlockSize({}), 22u);
}
