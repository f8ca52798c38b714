// Small files whose headers claim a huge picture (32767 x 16000, under the decode
// limit) are refused without taking the memory the header names: each decode runs in a
// child process whose peak resident memory is measured from its own start.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "fileformats/pictures/kit/kit_image.h"
#include "fileformats/pictures/picture_file.h"
#include "picture_test_util.h"
#include "support/peak_in_child_posix.h"

using namespace PictureFile;

namespace {

constexpr std::uint32_t kWide = 32767, kHigh = 16000;

// A field of /proc/self/status in kB, or -1.
struct cOutcome {
  bool ran = false;       // the child reported back
  bool decoded = false;
  PictureError error = PictureError::None;
  long peakKb = -1;       // resident high-water mark above the resident size at the start
};

// Decodes in a forked child, so the peak is the decode's own.
cOutcome DecodeInChild(const std::vector<std::uint8_t>& bytes, int format) {
  return PeakInChild::Run<cOutcome>([&](cOutcome& out) {
    Kit::cImage image;
    out.decoded = image.Decode(bytes.data(), bytes.size(), format);
    out.error = image.error;
  });
}

void PutBe32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = std::uint8_t(v >> (24 - 8 * i));
}

// An RGBA PNG of a few bytes of data whose IHDR claims w x h.
std::vector<std::uint8_t> HugePng(std::uint32_t w, std::uint32_t h) {
  Kit::cImage image;
  EXPECT_TRUE(image.Create(8, 8, 24));
  EXPECT_TRUE(image.AddAlpha());
  std::vector<std::uint8_t> png;
  EXPECT_TRUE(image.Encode(Kit::kFormatPng, png));
  PutBe32(png, 16, w);
  PutBe32(png, 20, h);
  PutBe32(png, 29, std::uint32_t(crc32(0, png.data() + 12, 17)));
  return png;
}

// A GIF whose screen and only frame claim w x h over the data of 8 x 8 pixels.
std::vector<std::uint8_t> HugeGif(std::uint32_t w, std::uint32_t h) {
  Kit::cImage image;
  EXPECT_TRUE(image.Create(8, 8, 8));
  image.palette = {0, 0xFFFFFF};
  std::vector<std::uint8_t> gif;
  EXPECT_TRUE(image.Encode(Kit::kFormatGif, gif));
  auto put16 = [&](std::size_t at, std::uint32_t v) {
    gif[at] = std::uint8_t(v);
    gif[at + 1] = std::uint8_t(v >> 8);
  };
  put16(6, w);
  put16(8, h);
  const std::size_t at = 13 + 3 * 2;  // the frame follows the two-entry global table
  EXPECT_EQ(gif[at], 0x2C);
  put16(at + 5, w);
  put16(at + 7, h);
  return gif;
}

// A little-endian TIFF of one directory, its data at offset 8 and the directory after
// it; each entry is SHORT (3) or LONG (4) values, those over 4 bytes after the directory.
struct cTiffEntry {
  std::uint16_t tag, type;
  std::vector<std::uint32_t> values;
};

std::vector<std::uint8_t> Tiff(std::vector<cTiffEntry> entries, const std::vector<std::uint8_t>& data) {
  cLeBytes b;
  const std::uint32_t ifd = std::uint32_t(8 + data.size() + (data.size() & 1));
  b.U8('I').U8('I').U16(42).U32(ifd);
  b.b.insert(b.b.end(), data.begin(), data.end());
  if (data.size() & 1) b.U8(0);
  std::uint32_t extra = ifd + 2 + 12 * std::uint32_t(entries.size()) + 4;
  std::vector<std::uint8_t> tail;
  b.U16(std::uint32_t(entries.size()));
  for (const cTiffEntry& e : entries) {
    const std::uint32_t size = e.type == 3 ? 2 : 4;
    b.U16(e.tag).U16(e.type).U32(std::uint32_t(e.values.size()));
    cLeBytes values;
    for (std::uint32_t v : e.values) size == 2 ? values.U16(v) : values.U32(v);
    if (values.b.size() <= 4) {
      values.b.resize(4, 0);
      b.b.insert(b.b.end(), values.b.begin(), values.b.end());
    } else {
      b.U32(extra + std::uint32_t(tail.size()));
      tail.insert(tail.end(), values.b.begin(), values.b.end());
    }
  }
  b.U32(0);
  b.b.insert(b.b.end(), tail.begin(), tail.end());
  return b.b;
}

// 32767 x 16000 RGB, 8 bits, over `data`, in `strips` strips (or tiles of `tile` when
// it is not 0) of `stored` bytes each, all at offset 8.
std::vector<std::uint8_t> HugeTiff(int compression, int planar, std::uint32_t stored, std::uint32_t tile = 0,
                                   std::size_t dataSize = 600) {
  std::vector<std::uint8_t> data(dataSize);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = std::uint8_t(i * 7 + 3);
  std::uint32_t pieces = planar == 2 ? 3 : 1;
  if (tile) pieces *= ((kWide + tile - 1) / tile) * ((kHigh + tile - 1) / tile);
  const std::vector<std::uint32_t> offsets(pieces, 8), counts(pieces, stored);
  std::vector<cTiffEntry> e = {
      {256, 4, {kWide}}, {257, 4, {kHigh}}, {258, 3, {8, 8, 8}}, {259, 3, {std::uint32_t(compression)}},
      {262, 3, {2}},
  };
  if (!tile) e.push_back({273, 4, offsets});
  e.push_back({277, 3, {3}});
  if (!tile) e.push_back({278, 4, {kHigh}});
  if (!tile) e.push_back({279, 4, counts});
  e.push_back({284, 3, {std::uint32_t(planar)}});
  if (tile) {
    e.push_back({322, 4, {tile}});
    e.push_back({323, 4, {tile}});
    e.push_back({324, 4, offsets});
    e.push_back({325, 4, counts});
  }
  return Tiff(e, data);
}

// A bare codestream of 16 x 16 whose SIZ names w x h in one tile.
std::vector<std::uint8_t> HugeJ2k(std::uint32_t w, std::uint32_t h) {
  Kit::cImage image;
  EXPECT_TRUE(image.Create(16, 16, 24));
  std::vector<std::uint8_t> j2k;
  EXPECT_TRUE(image.Encode(Kit::kFormatJpc, j2k));
  PutBe32(j2k, 8, w);
  PutBe32(j2k, 12, h);
  PutBe32(j2k, 24, w);
  PutBe32(j2k, 28, h);
  return j2k;
}

TEST(ImageKitMemory, HugeHeadersOverLittleDataAreRefusedInLittleMemory) {
  ASSERT_LE(std::uint64_t(kWide) * kHigh * 4, cPictureFile::decodeByteLimit);  // not refused for its size
  const std::uint32_t kPlane = kWide * kHigh;
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    int format;
  } cases[] = {
      {"png", HugePng(kWide, kHigh), Kit::kFormatPng},
      {"gif", HugeGif(kWide, kHigh), Kit::kFormatGif},
      {"tiff strip past the end", HugeTiff(1, 1, kPlane * 3), Kit::kFormatTif},
      {"tiff short strip", HugeTiff(1, 1, 500), Kit::kFormatTif},
      {"tiff planar strips", HugeTiff(1, 2, 500), Kit::kFormatTif},
      {"tiff planar strips past the end", HugeTiff(1, 2, kPlane), Kit::kFormatTif},
      {"tiff lzw strip", HugeTiff(5, 1, 500), Kit::kFormatTif},
      {"tiff deflate planar", HugeTiff(8, 2, 500), Kit::kFormatTif},
      {"tiff packbits tiles", HugeTiff(32773, 1, 500, 512), Kit::kFormatTif},
      {"tiff planar tiles", HugeTiff(1, 2, 500, 512), Kit::kFormatTif},
      {"tiff jpeg strip", HugeTiff(7, 1, 500), Kit::kFormatTif},
      {"tiff jpeg planar", HugeTiff(7, 2, 500), Kit::kFormatTif},
      {"jpeg 2000", HugeJ2k(kWide, kHigh), Kit::kFormatJpc},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(c.bytes.size()) + " bytes");
    const cOutcome out = DecodeInChild(c.bytes, c.format);
    ASSERT_TRUE(out.ran);
    EXPECT_FALSE(out.decoded);
    EXPECT_NE(out.error, PictureError::None);
    ASSERT_GE(out.peakKb, 0) << "the peak could not be measured";
    EXPECT_LT(out.peakKb, 64 * 1024) << "peak " << out.peakKb / 1024 << " MB";
  }
}

// The measure itself sees a decode that does take the memory: a picture of 24 MB whose
// file holds it all.
TEST(ImageKitMemory, TheMeasureSeesAGenuinePicture) {
  Kit::cImage image;
  ASSERT_TRUE(image.Create(4000, 2000, 24));
  for (std::size_t i = 0; i < image.bits.size(); ++i) image.bits[i] = std::uint8_t(i * 131 + (i >> 9));
  std::vector<std::uint8_t> tif;
  ASSERT_TRUE(image.Encode(Kit::kFormatTif, tif));
  image.Clear();
  const cOutcome out = DecodeInChild(tif, Kit::kFormatTif);
  ASSERT_TRUE(out.ran);
  EXPECT_TRUE(out.decoded);
  EXPECT_GT(out.peakKb, 20 * 1024);
}

}  // namespace
