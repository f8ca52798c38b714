// The native run-length code and picture blocks: the packets the packing rules
// fix byte for byte, the unpacker's limits, and blocks of every version.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "fileformats/native/mv_file.h"
#include "native_test_util.h"

using Morlaven::PackRunLength;
using Morlaven::UnpackRunLength;
using Bytes = std::vector<std::uint8_t>;

namespace {

// The output buffer has room for twice the input plus two, above the L + (L + 1) / 2 bytes that
// UnpackInvertsPackAndPackStaysInItsBound allows, and is then cut to the length the packer
// returns.
Bytes Pack(const Bytes& in) {
  Bytes out(in.size() * 2 + 2);
  out.resize(PackRunLength(out.data(), in.data(), in.size()));
  return out;
}

Bytes Distinct(int n, int start = 0) {
  Bytes b;
  for (int i = 0; i < n; ++i) b.push_back(std::uint8_t(start + i));
  return b;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The packing rules read straight as their state machine, a byte at a time.
Bytes ReferencePack(const Bytes& in) {
  // The pending bytes are the n ones just before in[i]: none in kStart, one in kOne, two or more
  // equal ones in kRun, two or more in kLiteral. Nothing is written until a byte arrives that
  // cannot join them, or the input ends.
  enum { kStart, kOne, kRun, kLiteral } mode = kStart;
  std::size_t n = 0;
  std::uint8_t p = 0;
  Bytes out;
  // Writes the n pending bytes that end just before end. The header is 256 - n, so 3 bytes give
  // 0xFD and the longest literal, 128, gives 0x80.
  auto literal = [&](std::size_t end) {
    out.push_back(std::uint8_t(-int(n)));
    out.insert(out.end(), in.begin() + std::ptrdiff_t(end - n), in.begin() + std::ptrdiff_t(end));
  };
  for (std::size_t i = 0; i < in.size(); ++i) {
    const std::uint8_t b = in[i];
    if (mode == kStart) {
      n = 1, p = b, mode = kOne;
    } else if (mode == kOne) {
      // p keeps the first byte here, so the third byte is compared with the first and not with the
      // second. A B B therefore goes on as one literal, while A B A closes {0xFE, A, B} before its
      // last A, which becomes {0xFF, A}.
      n = 2, mode = b == p ? kRun : kLiteral;
    } else if (mode == kRun) {
      // A run's header is its length less 2, so 0 to 127 stand for 2 to 129 bytes. The 130th equal
      // byte finds n at 129, writes {127, b} and starts a packet of its own.
      if (b == p && n < 129) {
        ++n;
      } else {
        out.push_back(std::uint8_t(n - 2));
        out.push_back(p);
        n = 1, p = b, mode = kOne;
      }
    } else if (b == p || n == 128) {
      // The repeated byte is not taken back out of the literal. In A B B B B the fourth byte
      // equals p, so A B B is written as the literal, and the last two B become the run {0, B}.
      literal(i);
      n = 1, p = b, mode = kOne;
    } else {
      ++n, p = b;
    }
  }
  // What is still pending is written at the end: a run as a run, one byte or a literal as a
  // literal. Empty input never leaves kStart and gives no bytes.
  if (mode == kRun) {
    out.push_back(std::uint8_t(n - 2));
    out.push_back(p);
  } else if (mode != kStart) {
    literal(in.size());
  }
  return out;
}

}  // namespace

TEST(RunLength, PacketsOfThePackingRules) {
  const std::uint8_t A = 0x41, B = 0x42, b = 0x7E;
  Bytes literal128 = Distinct(128);
  // The longest literal has the header 0x80. The 129th byte of Distinct(129) has the value 128 and
  // no longer fits, so it follows as {0xFF, 128}.
  literal128.insert(literal128.begin(), std::uint8_t(-128));
  struct cCase {
    const char* name;
    Bytes in;
    Bytes packed;
  } cases[] = {
      {"300 equal bytes: runs of 129, 129 and 42", Bytes(300, b), {127, b, 127, b, 40, b}},
      {"one byte", {b}, {0xFF, b}},
      {"two different bytes", {A, B}, {0xFE, A, B}},
      {"two equal bytes", {A, A}, {0, A}},
      {"a literal ended by an equal pair, then a run of 2", {A, B, B, B, B}, {0xFD, A, B, B, 0, B}},
      {"A B B at the end is one literal", {A, B, B}, {0xFD, A, B, B}},
      {"129 equal bytes are one run", Bytes(129, b), {127, b}},
      {"130 equal bytes: a run and a literal of 1", Bytes(130, b), {127, b, 0xFF, b}},
      {"128 distinct then one more", Distinct(129), Cat({literal128, {0xFF, 128}})},
      {"nothing", {}, {}},
  };
  for (const cCase& c : cases) EXPECT_EQ(Pack(c.in), c.packed) << c.name;
}

TEST(RunLength, PackingMatchesTheRulesReadByteByByte) {
  std::mt19937 random(11);
  for (int round = 0; round < 3000; ++round) {
    const std::size_t n = random() % 700;
    // In two rounds of three there are at most 4 different values, so equal neighbours are common;
    // the other rounds draw from up to 256 and lean towards literals.
    const unsigned alphabet = 1 + random() % (round % 3 == 0 ? 256 : 4);
    Bytes in(n, 0);
    for (auto& v : in) v = std::uint8_t(random() % alphabet);
    // Long stretches of equal or distinct bytes now and then.
    if (round % 5 == 0 && n > 300) std::fill(in.begin() + 20, in.begin() + 290, std::uint8_t(9));
    // The 300 bytes written here each differ from their neighbours, as the value wraps from 255 to
    // 0, and are long enough to pass the 128-byte literal limit twice. The check on n keeps index
    // 399 inside the input.
    if (round % 7 == 0 && n > 400)
      for (std::size_t k = 100; k < 400; ++k) in[k] = std::uint8_t(k);
    ASSERT_EQ(Pack(in), ReferencePack(in)) << "round " << round;
  }
}

TEST(RunLength, UnpackInvertsPackAndPackStaysInItsBound) {
  std::mt19937 random(7);
  std::vector<Bytes> planes;
  // 127 to 130 stand on both sides of the longest literal, 128, and the longest run, 129; 0 checks
  // that an empty plane goes through both ways.
  for (int n : {0, 1, 2, 3, 127, 128, 129, 130, 257, 1000, 4099}) {
    for (int alphabet : {1, 2, 3, 256}) {
      Bytes p(static_cast<std::size_t>(n), 0);
      for (auto& v : p) v = std::uint8_t(random() % unsigned(alphabet));
      planes.push_back(p);
    }
    // Patterns that make the packer pay most: pairs between single bytes.
    Bytes worst, pairs, triple;
    for (int i = 0; i < n; ++i) {
      worst.push_back(std::uint8_t((i % 3 == 2) ? 0x55 : (i / 3) % 2 ? 1 : 2));
      // Pairs such as 0 0 1 1 2 2 become one run of 2 each, {0, 0, 0, 1, 0, 2}, as long as the
      // input.
      pairs.push_back(std::uint8_t(i / 2));
      triple.push_back(std::uint8_t(i % 3 == 0 ? i : 9));
    }
    planes.push_back(worst);
    planes.push_back(pairs);
    planes.push_back(triple);
    planes.push_back(Distinct(n));
  }
  for (const Bytes& plane : planes) {
    const Bytes packed = Pack(plane);
    const std::size_t L = plane.size();
    // A literal of 1 can stand only at the end, so the dearest packets before it are literals of
    // 2, which cost 3 bytes. A B A reaches the bound: {0xFE, A, B, 0xFF, A} is 5 bytes for 3, and
    // 3 + (3 + 1) / 2 is 5.
    EXPECT_LE(packed.size(), L + (L + 1) / 2) << "length " << L;
    Bytes back(L, 0xCC);
    ASSERT_TRUE(UnpackRunLength(back.data(), L, packed.data(), packed.size()));
    EXPECT_EQ(back, plane);
  }
}

TEST(RunLength, UnpackRefusesPacketsPastEitherEnd) {
  // Some cases write past these 4 bytes and others run out of packed bytes, so the unpacker has to
  // check both lengths before it copies.
  Bytes plane(4);
  const Bytes cases[] = {
      {0xFB, 1, 2, 3, 4, 5},  // a literal of 5 into a plane of 4
      {3, 9},                  // a run of 5
      {0xFE, 1},               // a literal missing its second byte
      {0},                     // a run without its byte
      {2, 1, 0xFF, 1, 0xFF, 2} // 4 bytes of run, then one too many
  };
  for (const Bytes& packed : cases)
    EXPECT_FALSE(UnpackRunLength(plane.data(), plane.size(), packed.data(), packed.size()));
}

namespace {

Bytes BlockBytes(const Painter::cPicture& picture, bool raw = false) {
  Morlaven::cMvFile file;
  file.BeginMemoryWrite();
  if (raw)
    file.WriteRawPictureBlock(picture);
  else
    file.WritePictureBlock(picture);
  return file.MemoryBytes();
}

// The block goes through a real file because BeginRead takes a path. False can mean that the file
// did not open as well as that the block was refused.
bool ReadBlock(const NativeTest::cTempFolder& folder, const Bytes& bytes, Painter::cPicture& picture) {
  WriteBytes(folder.path / "block.bin", bytes);
  Morlaven::cMvFile file;
  if (!file.BeginRead(folder.File("block.bin").c_str())) return false;
  return file.ReadPictureBlock(picture);
}

void ExpectSamePixels(const Painter::cPicture& a, const Painter::cPicture& b) {
  // The sizes are asserted first, so the pixel loop stays inside both pictures. A failed assertion
  // leaves this helper, not the test that called it.
  ASSERT_EQ(a.width, b.width);
  ASSERT_EQ(a.height, b.height);
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) ASSERT_EQ(a.GetPixel(x, y), b.GetPixel(x, y)) << x << "," << y;
}

// The left half has one colour and the right half is noise, so the planes hold both runs and
// literals. The four bytes of that colour differ, which makes swapped planes show.
Painter::cPicture RandomPicture(int w, int h, unsigned seed) {
  Painter::cPicture p;
  p.Create32(w, h);
  std::mt19937 random(seed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.SetPixel({x, y}, (x < w / 2) ? 0xFF336699u : std::uint32_t(random()));
  return p;
}

}  // namespace

TEST(PictureBlock, OnePixelBlockBytes) {
  Painter::cPicture p;
  ASSERT_TRUE(p.Create32(1, 1));
  p.SetPixel({0, 0}, 0x80FF0000u);
  cLeBytes e;
  e.U16(2).U32(1).U32(1).U32(0x12000).U8(1);
  // Each plane is a packed length of 2, then a literal of one byte. The planes follow the pixel
  // word from its lowest byte up: 0x80FF0000 gives 00, 00, FF, 80.
  for (std::uint8_t v : {0x00, 0x00, 0xFF, 0x80}) e.U32(2).U8(0xFF).U8(v);
  // The header takes 2 + 4 + 4 + 4 + 1 = 15 bytes and each of the four planes 4 + 2, so 15 + 24 =
  // 39.
  EXPECT_EQ(e.b.size(), 39u);
  EXPECT_EQ(BlockBytes(p), e.b);
}

TEST(PictureBlock, VersionsAndCompressionsReadTheSamePixels) {
  NativeTest::cTempFolder folder;
  const Painter::cPicture p = RandomPicture(37, 11, 3);
  // Version 1 and 0: no compression byte, rows of little-endian pixel words.
  auto rows = [&](std::uint16_t version, std::uint32_t format) {
    cLeBytes b;
    b.U16(version).U32(37).U32(11).U32(format);
    for (int y = 0; y < 11; ++y)
      for (int x = 0; x < 37; ++x) b.U32(p.GetPixel(x, y));
    return b.b;
  };
  // The version 0 block carries the format word 0x804 and still has to read as 32-bit rows, since
  // that version's format word does not choose the layout.
  const Bytes blocks[] = {BlockBytes(p), BlockBytes(p, true), rows(1, 0x12000), rows(0, 0x804)};
  for (const Bytes& bytes : blocks) {
    Painter::cPicture back;
    ASSERT_TRUE(ReadBlock(folder, bytes, back));
    EXPECT_EQ(back.format, Painter::Argb32);
    ExpectSamePixels(back, p);
  }
}

TEST(PictureBlock, EmptyPictureCarriesNoPlanes) {
  NativeTest::cTempFolder folder;
  Painter::cPicture empty;
  const Bytes bytes = BlockBytes(empty);
  EXPECT_EQ(bytes.size(), 15u);
  // The target starts with pixels, so finding none afterwards shows that reading an empty block
  // clears what was there.
  Painter::cPicture back = RandomPicture(2, 2, 1);
  ASSERT_TRUE(ReadBlock(folder, bytes, back));
  EXPECT_TRUE(back.pixels == nullptr);
}

TEST(PictureBlock, EmptyBlocksReadWhateverTheirFormatWord) {
  // No planes follow a block without pixels, so its format word describes nothing.
  NativeTest::cTempFolder folder;
  const std::uint32_t formats[] = {0x12000, 0x2001, 0x804, 0x1805, 0};
  // One side of zero or below is enough to make a block empty; -1 is stored as 0xFFFFFFFF and must
  // be read back as signed.
  const std::int32_t sizes[][2] = {{0, 0}, {0, 5}, {5, 0}, {-1, 3}};
  for (std::uint16_t version : {0, 1, 2})
    for (std::uint32_t format : formats)
      for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << "version " << version << " format " << std::hex << format
                                        << std::dec << " size " << size[0] << " x " << size[1]);
        cLeBytes b;
        b.U16(version).U32(std::uint32_t(size[0])).U32(std::uint32_t(size[1])).U32(format);
        // Version 2 alone has the compression byte in its header.
        if (version == 2) b.U8(1);
        Painter::cPicture back = RandomPicture(2, 2, 1);
        EXPECT_TRUE(ReadBlock(folder, b.b, back));
        EXPECT_TRUE(back.pixels == nullptr);
      }
}

TEST(PictureBlock, ThirtyTwoBitPicturesKeepTheirFormatWordAndBytes) {
  // A 2 x 1 picture without alpha: its fourth bytes are stored as they are, not
  // made opaque, under its own format word.
  NativeTest::cTempFolder folder;
  Painter::cPicture p;
  ASSERT_TRUE(p.Create(2, 1, Painter::Rgb32));
  const std::uint8_t pixels[8] = {0x10, 0x20, 0x30, 0x00, 0x40, 0x50, 0x60, 0x7F};
  std::memcpy(p.Row(0), pixels, 8);
  cLeBytes e;
  e.U16(2).U32(2).U32(1).U32(0x2001).U8(1);
  // Plane k takes byte k of both pixels, so the first one holds 0x10 and 0x40. Its packed length
  // is 3: the header 0xFE and the two values.
  for (int k = 0; k < 4; ++k) e.U32(3).U8(0xFE).U8(pixels[k]).U8(pixels[4 + k]);  // literals of 2
  EXPECT_EQ(BlockBytes(p), e.b);

  auto rows = [&](std::uint16_t version) {
    cLeBytes b;
    b.U16(version).U32(2).U32(1).U32(0x2001).Raw({0x10, 0x20, 0x30, 0x00, 0x40, 0x50, 0x60, 0x7F});
    return b.b;
  };
  const struct {
    const char* name;
    Bytes bytes;
    std::int32_t format;
  } cases[] = {
      {"packed", e.b, Painter::Rgb32},
      {"raw planes", BlockBytes(p, true), Painter::Rgb32},
      {"version 1 rows", rows(1), Painter::Rgb32},
      {"version 0 rows are always 0x12000", rows(0), Painter::Argb32},
  };
  for (const auto& c : cases) {
    Painter::cPicture back;
    ASSERT_TRUE(ReadBlock(folder, c.bytes, back)) << c.name;
    EXPECT_EQ(back.format, c.format) << c.name;
    // The size is asserted before memcmp reads 8 bytes from the row, which a smaller picture would
    // not have.
    ASSERT_EQ(back.width, 2) << c.name;
    ASSERT_EQ(back.height, 1) << c.name;
    EXPECT_EQ(0, std::memcmp(back.Row(0), pixels, 8)) << c.name;
  }

  // Any other depth is stored as its 32-bit copy.
  Painter::cPicture grey;
  ASSERT_TRUE(grey.Create(1, 1, Painter::Indexed8));
  grey.Row(0)[0] = 0x5A;
  cLeBytes g;
  g.U16(2).U32(1).U32(1).U32(0x12000).U8(1);
  // Index 0x5A is expected as the opaque grey 0xFF5A5A5A: three equal colour planes and a full
  // alpha plane.
  for (std::uint8_t v : {0x5A, 0x5A, 0x5A, 0xFF}) g.U32(2).U8(0xFF).U8(v);
  EXPECT_EQ(BlockBytes(grey), g.b);
}

TEST(PictureBlock, BlocksBreakingTheLimitsAreRefused) {
  NativeTest::cTempFolder folder;
  // 4 x 2 pixels make planes of 8 bytes, so the packed length 17 in the table is one above twice
  // the plane.
  const Painter::cPicture p = RandomPicture(4, 2, 5);
  const Bytes good = BlockBytes(p);
  // Overwrites four bytes, lowest first, in a copy of the good block, so each such case differs
  // from a readable block in one field.
  auto with = [&](std::size_t at, std::uint32_t value) {
    Bytes b = good;
    for (int i = 0; i < 4; ++i) b.at(at + std::size_t(i)) = std::uint8_t(value >> (8 * i));
    return b;
  };
  // Offsets: version 0, width 2, height 6, format 10, compression 14, first length 15.
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"an 8-bit format word sizes the picture too small", with(10, 0x804)},
      {"a 24-bit format word", with(10, 0x1805)},
      {"a packed length above twice the plane", with(15, 17)},
      {"a packed length past the end of the file", with(15, 16)},
      {"cut inside the planes", Bytes(good.begin(), good.end() - 3)},
      {"cut before the compression byte", Bytes(good.begin(), good.begin() + 14)},
      {"a run past the plane", [&] {
         cLeBytes b;
         b.U16(2).U32(4).U32(2).U32(0x12000).U8(1);
         for (int k = 0; k < 4; ++k) b.U32(2).U8(7).U8(1);  // runs of 9 into planes of 8
         return b.b;
       }()},
      {"a version above 2", [&] {
         Bytes b = good;
         b[0] = 3;
         return b;
       }()},
  };
  for (const auto& c : cases) {
    Painter::cPicture back;
    EXPECT_FALSE(ReadBlock(folder, c.bytes, back)) << c.name;
    // A refused block must not leave a partly filled picture behind, even when the fault comes
    // after its header was read.
    EXPECT_TRUE(back.pixels == nullptr) << c.name;
  }
  Painter::cPicture back;
  // The unchanged block still reads, so the refusals above come from the changes made to it.
  EXPECT_TRUE(ReadBlock(folder, good, back));
}
