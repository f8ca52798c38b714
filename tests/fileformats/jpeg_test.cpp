/*
 * Builds small JPEG byte strings in memory, with a libjpeg-based helper or with the writer under
 * test, splices metadata segments into them, and runs them through cJpegFile. Decoded pixels are
 * compared with an independent reference decode, with the plain load, or with pictures turned by
 * hand, while saved files are walked segment by segment and checked as bytes. Damaged or stopped
 * input must give a failed call, in most of those tests with a definite error code too. Inputs
 * come from seeded generators or constants, so a failure repeats exactly. The later tests build on
 * the earlier helpers: one makes a segment, one inserts it after the start marker, one finds a
 * marker again.
 */
#include "fileformats/pictures/jpeg_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <tuple>

#include "../foundation/scratch_folder.h"
#include "fileformats/exif/exif_block.h"
#include "picture_test_util.h"
#include "support/libjpeg_files.h"

extern "C" {
#include <jpeglib.h>
}

using namespace PictureFile;
using Painter::cPicture;

namespace {

using TestJpeg::MakeJpeg;

// Noise from a linear congruential generator whose state wraps at 32 bits, so the same n and seed
// give the same bytes on any platform. Seed 7 steps to 7 * 214013 + 2531011 = 4029102, and bits 16
// to 23 of that make the first byte 61.
std::vector<std::uint8_t> Pattern(int n, int seed) {
  std::vector<std::uint8_t> v(static_cast<std::size_t>(n));
  std::uint32_t s = std::uint32_t(seed);
  for (auto& b : v) {
    s = s * 214013 + 2531011;
    b = std::uint8_t(s >> 16);
  }
  return v;
}

// Each kind of source must come out as 24-bit pixels that match the reference decode exactly, with
// no tolerance. The two CMYK rows use the same samples and differ only in the Adobe marker.
TEST(JpegFile, GreyRgbAndCmykConvertAsSpecified) {
  const int w = 8, h = 4;
  struct Case {
    const char* name;
    int components;
    J_COLOR_SPACE space;
    bool adobe;
  } cases[] = {{"grey", 1, JCS_GRAYSCALE, false},
               {"rgb", 3, JCS_RGB, false},
               {"cmyk adobe", 4, JCS_CMYK, true},
               {"cmyk plain", 4, JCS_CMYK, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = MakeJpeg(w, h, c.components, c.space, Pattern(w * h * c.components, 7), c.adobe);
    const TestJpeg::cReferenceDecode reference = TestJpeg::ReferenceDecode(file.data(), file.size());
    // Checks the fixture before the loader: if the helper had dropped the Adobe marker, the two
    // CMYK cases would silently test the same thing.
    ASSERT_EQ(reference.components, c.components);
    ASSERT_EQ(reference.adobe, c.adobe);
    cJpegFile jpeg;
    cPicture p;
    ASSERT_TRUE(jpeg.LoadFromMemory(p, file.data(), file.size()));
    ASSERT_EQ(p.format, Painter::Rgb24);
    ASSERT_EQ(p.width, w);
    ASSERT_EQ(p.height, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // The reference is packed as 0xRRGGBB with no padding between rows, while the picture is
        // reached through Row() and holds blue first, so the channels are compared crosswise.
        const std::uint32_t rgb = reference.pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)];
        const int r = int(rgb >> 16 & 0xFF), g = int(rgb >> 8 & 0xFF), b = int(rgb & 0xFF);
        const std::uint8_t* d = p.Row(y) + 3 * x;
        ASSERT_EQ(d[0], b) << x << "," << y;
        ASSERT_EQ(d[1], g);
        ASSERT_EQ(d[2], r);
      }
  }
}

// Segments inserted after SOI.
std::vector<std::uint8_t> WithSegments(std::vector<std::uint8_t> file,
                                       const std::vector<std::uint8_t>& segments) {
  // The first two bytes are the SOI marker, so the file must have at least those. The new segments
  // land ahead of whatever header the encoder wrote, and the caller's file is untouched because
  // this works on a copy.
  file.insert(file.begin() + 2, segments.begin(), segments.end());
  return file;
}

// Makes marker, big-endian length and body. The length counts its own two bytes but not the
// marker, so a body of three bytes gives FF, marker, 0, 5. A nonzero lengthDelta makes the length
// lie about the body, for the tests of bad files.
std::vector<std::uint8_t> Segment(std::uint8_t marker, const std::vector<std::uint8_t>& body,
                                  int lengthDelta = 0) {
  // A negative delta wraps when converted to std::size_t and wraps back in the sum: an empty body
  // with -1 gives 0 + 2 - 1 = 1. Only the low 16 bits are stored, so the body must stay under
  // 65534 bytes.
  const std::size_t length = body.size() + 2 + lengthDelta;
  std::vector<std::uint8_t> s = {0xFF, marker, std::uint8_t(length >> 8), std::uint8_t(length)};
  s.insert(s.end(), body.begin(), body.end());
  return s;
}

std::vector<std::uint8_t> ExifBody(const cExifInfo& info) {
  std::vector<std::uint8_t> body = {'E', 'x', 'i', 'f', 0, 0};
  // The block is appended behind the six identifier bytes. EXPECT is used because gtest's ASSERT
  // macros need a function that returns void.
  EXPECT_TRUE(WriteExifBlock(info, body));
  return body;
}

// Fills a record with one text tag, orientation 6, and an ISO value that lives in the Exif
// sub-directory, so a round trip covers both directories and data stored outside an entry.
void SampleRecord(cExifInfo& info, bool be) {
  info.bigEndian = be;
  cExifTag make;
  make.tag = 0x010F;
  cExifInfo::SetTagText(make, "Morlaven");
  info.ifd0.tags.push_back(make);
  info.SetOrientation(6);
  // The entry that points to the Exif sub-directory. It gets no value here; LayoutOffsets runs
  // last, when both directories have their tags.
  cExifTag ptr;
  ptr.tag = 0x8769;
  ptr.type = 4;
  ptr.count = 1;
  info.ifd0.tags.push_back(ptr);
  cExifTag iso;
  iso.tag = 0x8827;
  iso.type = 3;
  iso.count = 1;
  iso.SetValue32(400);
  info.exifIfd.tags.push_back(iso);
  EXPECT_TRUE(info.LayoutOffsets(false));
}

// Runs in both byte orders. The two records differ in byte order and orientation, so picking the
// wrong segment shows up in the checks.
TEST(JpegFile, ExifAndCommentSegments) {
  const auto base = MakeJpeg(4, 4, 3, JCS_RGB, Pattern(48, 3), false);
  for (bool be : {false, true}) {
    SCOPED_TRACE(be);
    cExifInfo record, other;
    SampleRecord(record, be);
    SampleRecord(other, !be);
    other.SetOrientation(3);
    // An APP1 segment with a different identifier comes first. The loader has to tell Exif by the
    // identifier and not by the marker, or it would stop at this one.
    const std::vector<std::uint8_t> xmp = {'h', 't', 't', 'p', ':', '/', '/', 'n', 's', '.', 'a',
                                           'd', 'o', 'b', 'e', 0};
    auto segs = Segment(0xE1, xmp);
    // Order matters here: the first Exif record and the last comment are the ones expected to win.
    // The winning comment holds a zero byte, so its length must be carried along instead of being
    // found by a terminator.
    for (auto s : {Segment(0xE1, ExifBody(record)), Segment(0xE1, ExifBody(other)),
                   Segment(0xFE, {'o', 'l', 'd'}), Segment(0xFE, {'h', 'i', 0, '!'})})
      segs.insert(segs.end(), s.begin(), s.end());
    const auto file = WithSegments(base, segs);
    cJpegFile jpeg;
    cPicture p;
    ASSERT_TRUE(jpeg.LoadFromMemory(p, file.data(), file.size()));
    ASSERT_NE(p.info, nullptr);
    EXPECT_EQ(p.info->bigEndian, be);
    EXPECT_EQ(p.info->Orientation(), 6u);  // the first Exif segment only
    EXPECT_EQ(p.info->comment, std::string("hi\0!", 4));  // the last comment
    EXPECT_EQ(p.info->ifd0, record.ifd0);
    EXPECT_EQ(p.info->exifIfd.tags, record.exifIfd.tags);

    // Saving writes both back: SOI, JFIF APP0, APP1, COM.
    std::vector<std::uint8_t> saved;
    ASSERT_TRUE(jpeg.Encode(p, saved));
    ASSERT_GT(saved.size(), 40u);
    EXPECT_EQ(saved[2], 0xFF);
    EXPECT_EQ(saved[3], 0xE0);
    // Skips SOI and the APP0 marker (4 bytes) plus the APP0 length, which includes its own two
    // bytes. An APP0 length of 16 puts APP1 at offset 20.
    const std::size_t app1 = 4 + (saved[4] << 8 | saved[5]);
    // The expected segment comes from the same block writer, so this comparison proves the framing
    // and the position. The reload below proves that the content survives.
    const auto expected = Segment(0xE1, ExifBody(*p.info));
    ASSERT_TRUE(std::equal(expected.begin(), expected.end(), saved.begin() + std::ptrdiff_t(app1)));
    const auto com = Segment(0xFE, {'h', 'i', 0, '!'});
    EXPECT_TRUE(std::equal(com.begin(), com.end(), saved.begin() + std::ptrdiff_t(app1 + expected.size())));
    cPicture again;
    ASSERT_TRUE(jpeg.LoadFromMemory(again, saved.data(), saved.size()));
    ASSERT_NE(again.info, nullptr);
    EXPECT_EQ(again.info->ifd0, p.info->ifd0);
    EXPECT_EQ(again.info->comment, p.info->comment);
  }
}

TEST(JpegFile, CommentOnlyWritesAnEmptyIfd0) {
  const auto file = WithSegments(MakeJpeg(2, 2, 1, JCS_GRAYSCALE, {1, 2, 3, 4}, false),
                                 Segment(0xFE, {'a', 'b'}));
  cJpegFile jpeg;
  cPicture p;
  ASSERT_TRUE(jpeg.LoadFromMemory(p, file.data(), file.size()));
  ASSERT_NE(p.info, nullptr);
  EXPECT_TRUE(p.info->ifd0.tags.empty());
  EXPECT_EQ(p.info->comment, "ab");
  std::vector<std::uint8_t> saved;
  ASSERT_TRUE(jpeg.Encode(p, saved));
  const std::size_t app1 = 4 + (saved[4] << 8 | saved[5]);
  // APP1 length 22 is 2 for the length itself, 6 for the identifier and 14 for the block: an
  // 8-byte little-endian TIFF header pointing at offset 8, a zero entry count (2 bytes) and a zero
  // next-directory offset (4 bytes). The comment follows with length 2 + 2 = 4.
  const std::vector<std::uint8_t> expected = {0xFF, 0xE1, 0, 22, 'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0,
                                              0, 0, 0, 0, 0, 0, 0xFF, 0xFE, 0, 4, 'a', 'b'};
  ASSERT_GE(saved.size(), app1 + expected.size());
  EXPECT_EQ(std::vector<std::uint8_t>(saved.begin() + std::ptrdiff_t(app1),
                                      saved.begin() + std::ptrdiff_t(app1 + expected.size())),
            expected);
}

// Pins the shortest lengths the loader accepts: an APP1 needs a length of 16, which is 14 bytes of
// body, and a comment needs at least one byte of text. Both the memory load and the file-based
// info call are tried.
TEST(JpegFile, BadSegmentLengthsFail) {
  const auto base = MakeJpeg(2, 2, 1, JCS_GRAYSCALE, {1, 2, 3, 4}, false);
  cScratchFolder folder;
  struct Case {
    const char* name;
    std::vector<std::uint8_t> segment;
    bool ok;
  } cases[] = {
      {"APP1 length 15", Segment(0xE1, std::vector<std::uint8_t>(13, 0)), false},
      {"APP1 length 16", Segment(0xE1, std::vector<std::uint8_t>(14, 0)), true},
      {"COM length 2", Segment(0xFE, {}), false},
      {"COM length 1", Segment(0xFE, {}, -1), false},
      {"APP1 past the end", {0xFF, 0xE1, 0xFF, 0xF0, 'E', 'x', 'i', 'f', 0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto file = WithSegments(base, c.segment);
    // Only the last case has a ten-byte segment, so its size picks it out. The file is cut to SOI
    // plus that segment, 12 bytes, while the segment claims 0xFFF0 = 65520.
    if (!c.ok && c.segment.size() == 10) file = std::vector<std::uint8_t>(file.begin(), file.begin() + 12);
    cJpegFile jpeg;
    cPicture p;
    EXPECT_EQ(jpeg.LoadFromMemory(p, file.data(), file.size()), c.ok);
    WriteBytes(folder.Path() / "x.jpg", file);
    cPictureInfo info;
    // The one accepted case is an APP1 of zeros, with neither Exif nor a comment to report, so
    // null is expected for each row of this table even though that file loads.
    EXPECT_EQ(jpeg.GetInfoAndExif(info, U16Path(folder.Path() / "x.jpg").c_str()) != nullptr,
              c.ok && c.segment[1] == 0xFE);
  }
  // An empty file, SOI alone, and half a file. For the empty one, data() may be a null pointer,
  // and the load must still just return false.
  for (std::size_t n : {std::size_t(0), std::size_t(2), base.size() / 2}) {
    cJpegFile jpeg;
    cPicture p;
    std::vector<std::uint8_t> cut(base.begin(), base.begin() + std::ptrdiff_t(n));
    EXPECT_EQ(jpeg.LoadFromMemory(p, cut.data(), cut.size()), false) << n;
  }
}

// Offset of the first marker of the given kind, or 0.
std::size_t FindMarker(const std::vector<std::uint8_t>& f, std::uint8_t kind) {
  // Steps from segment to segment by their lengths, so marker-like bytes inside a body are not
  // taken for markers: an APP0 of length 16 at offset 2 leads to 2 + 2 + 16 = 20. Scan data has no
  // length, so this works only up to the first SOS. Zero can mean "not found" because SOI sits
  // there.
  for (std::size_t i = 2; i + 1 < f.size(); i += 2 + (f[i + 2] << 8 | f[i + 3]))
    if (f[i] == 0xFF && f[i + 1] == kind) return i;
  return 0;
}

// A file whose data ends before its image does (libjpeg would only warn and
// fill the rest in) fails as cut short and leaves the picture alone; a small
// file whose header claims a huge picture fails the same way before any pixel
// memory is taken. Very compressible pictures still load.
TEST(JpegFile, CutAndHostileFilesAreRefused) {
  const auto base = MakeJpeg(64, 48, 3, JCS_RGB, Pattern(64 * 48 * 3, 7), false);
  cPicture picture;
  ASSERT_TRUE(picture.Create(40, 30, Painter::Rgb24));
  std::memset(picture.pixels, 128, std::size_t(picture.stride) * 30);
  cJpegFile ours;
  ours.options.quality = 90;
  ours.options.jpegMode = 2;
  std::vector<std::uint8_t> progressive;
  ASSERT_TRUE(ours.Encode(picture, progressive));
  // One value all over compresses to very few bytes per pixel. These files guard the other side: a
  // check that compares the data size with the claimed picture size must not refuse them.
  auto flat = [](int w, int h, int components) {
    return MakeJpeg(w, h, components, components == 1 ? JCS_GRAYSCALE : JCS_RGB,
                    std::vector<std::uint8_t>(std::size_t(w) * h * components, 77), false, 100);
  };
  std::vector<std::uint8_t> flatProgressive;
  {
    cPicture grey;
    ASSERT_TRUE(grey.Create(2048, 1024, Painter::Rgb24));
    std::memset(grey.pixels, 77, std::size_t(grey.stride) * 1024);
    ASSERT_TRUE(ours.Encode(grey, flatProgressive));
  }
  auto cut = [](const std::vector<std::uint8_t>& f, std::size_t n) {
    return std::vector<std::uint8_t>(f.begin(), f.begin() + std::ptrdiff_t(n));
  };
  // Appends an end marker to a cut file, so the loss cannot be noticed merely by that marker being
  // absent.
  auto ended = [](std::vector<std::uint8_t> f) {
    f.insert(f.end(), {0xFF, 0xD9});
    return f;
  };
  // Rewrites the size in the baseline frame header and leaves the scan as it was. After the marker
  // come length (2 bytes) and precision (1), so height is at offset 5 and width at 7, high byte
  // first: 16000 is stored as 0x3E, 0x80.
  auto claiming = [](std::vector<std::uint8_t> f, int w, int h) {
    const std::size_t sof = FindMarker(f, 0xC0);
    EXPECT_NE(sof, 0u);
    f[sof + 5] = std::uint8_t(h >> 8), f[sof + 6] = std::uint8_t(h);
    f[sof + 7] = std::uint8_t(w >> 8), f[sof + 8] = std::uint8_t(w);
    return f;
  };
  const std::size_t sos = FindMarker(base, 0xDA);
  ASSERT_NE(sos, 0u);
  // First byte of coded data, just behind the SOS header. With three components that header has
  // length 12, so the scan starts 14 bytes after the marker.
  const std::size_t scan = sos + 2 + (base[sos + 2] << 8 | base[sos + 3]);
  // The file must end with its EOI marker for the cuts below to mean what they say: two bytes off
  // removes just the marker, three also takes the last byte of the scan.
  ASSERT_EQ(base[base.size() - 2], 0xFF);
  ASSERT_EQ(base[base.size() - 1], 0xD9);
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    PictureError error;  // None: loads
  } cases[] = {
      {"complete", base, PictureError::None},
      {"progressive complete", progressive, PictureError::None},
      {"flat 1024 x 1024 grey", flat(1024, 1024, 1), PictureError::None},
      {"flat 1024 x 768 colour", flat(1024, 768, 3), PictureError::None},
      {"flat 2048 x 1024 progressive", flatProgressive, PictureError::None},
      {"cut at the scan's start", cut(base, scan), PictureError::CutShort},
      {"cut inside the scan", cut(base, scan + (base.size() - scan) / 2), PictureError::CutShort},
      {"cut three bytes from the end", cut(base, base.size() - 3), PictureError::CutShort},
      {"without its end marker", cut(base, base.size() - 2), PictureError::CutShort},
      {"end marker inside the scan", ended(cut(base, scan + (base.size() - scan) / 3)),
       PictureError::CutShort},
      {"progressive cut", cut(progressive, progressive.size() * 2 / 3), PictureError::CutShort},
      {"1 KB claiming 32767 x 16000", claiming(flat(64, 64, 1), 32767, 16000), PictureError::CutShort},
      {"colour claiming 16000 x 16000", claiming(base, 16000, 16000), PictureError::CutShort},
  };
  for (const Case& c : cases)
    for (const bool upright : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.name << (upright ? " upright" : ""));
      cJpegFile jpeg;
      cPicture p;
      // A small picture of known colour stands in the target. After a failed load it must still
      // have this size and this pixel, which shows that nothing was replaced halfway.
      ASSERT_TRUE(p.Create32(2, 2));
      p.Fill(0xFF102030);
      EXPECT_EQ(upright ? jpeg.LoadUprightFromMemory(p, c.bytes.data(), c.bytes.size())
                        : jpeg.LoadFromMemory(p, c.bytes.data(), c.bytes.size()),
                c.error == PictureError::None);
      EXPECT_EQ(jpeg.error, c.error);
      if (c.error == PictureError::None) continue;
      EXPECT_EQ(p.width, 2);
      EXPECT_EQ(p.GetPixel(1, 1), 0xFF102030u);
      EXPECT_STREQ(PictureErrorText(jpeg.error), "the file is damaged or cut short");
    }
}

// Where displayed pixel (x, y) of a w x h stored picture comes from under each
// Exif orientation (the stored pixel shown there).
void StoredFor(std::uint32_t o, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t& sx,
               std::int32_t& sy) {
  sx = x, sy = y;
  // Orientations 5 to 8 swap the axes, so there x runs over the stored height and y over the
  // stored width. For a 45 x 70 picture under orientation 6, displayed (0, 0) comes from stored
  // (0, 69), the bottom left corner. Values other than 2 to 8 show the picture as stored.
  switch (o) {
    case 2: sx = w - 1 - x; break;
    case 3: sx = w - 1 - x, sy = h - 1 - y; break;
    case 4: sy = h - 1 - y; break;
    case 5: sx = y, sy = x; break;
    case 6: sx = y, sy = h - 1 - x; break;
    case 7: sx = w - 1 - y, sy = h - 1 - x; break;
    case 8: sx = w - 1 - y, sy = x; break;
    default: break;
  }
}

// The upright load is the plain 24-bit load shown as its Exif orientation says,
// made opaque, with the record kept as it was: grey, colour and both CMYK
// kinds, sizes that cut the bands of rows and the blocks, baseline and
// progressive, every orientation and none. A record met only after the first
// scan still decides the turn. Reduced (a preview's decode), at each scale, it is
// the reduced plain load turned.
TEST(JpegFile, UprightLoadIsThePlainLoadTurned) {
  // Loads the same bytes both ways and compares them pixel by pixel through StoredFor. A positive
  // least asks both decodes for the same reduction. A failed ASSERT leaves only this lambda, so
  // the caller goes on to its next case.
  auto check = [](const std::vector<std::uint8_t>& file, std::uint32_t o, std::int32_t least = 0) {
    cJpegFile plainFile, uprightFile;
    if (least > 0) {
      plainFile.reduceTo = uprightFile.reduceTo = [least](std::int32_t, std::int32_t) {
        return cPictureInfo{least, least, 0};
      };
    }
    cPicture plain, upright;
    ASSERT_TRUE(plainFile.LoadFromMemory(plain, file.data(), file.size()));
    ASSERT_TRUE(uprightFile.LoadUprightFromMemory(upright, file.data(), file.size()));
    ASSERT_EQ(upright.format, Painter::Argb32);
    const std::int32_t w = plain.width, h = plain.height;
    ASSERT_EQ(upright.width, o >= 5 ? h : w);
    ASSERT_EQ(upright.height, o >= 5 ? w : h);
    ASSERT_EQ(upright.info != nullptr, plain.info != nullptr);
    if (plain.info) {
      EXPECT_EQ(upright.info->Orientation(), plain.info->Orientation());
    }
    for (std::int32_t y = 0; y < upright.height; ++y)
      for (std::int32_t x = 0; x < upright.width; ++x) {
        std::int32_t sx, sy;
        StoredFor(o, x, y, w, h, sx, sy);
        // The plain load has three bytes per pixel and the upright one four. The colour bytes keep
        // their order and the fourth must be 255.
        const std::uint8_t* s = plain.Row(sy) + sx * 3;
        const std::uint8_t* d = upright.PixelAt(x, y);
        ASSERT_TRUE(d[0] == s[0] && d[1] == s[1] && d[2] == s[2] && d[3] == 255) << x << "," << y;
      }
  };
  struct Kind {
    const char* name;
    int components;
    J_COLOR_SPACE space;
    bool adobe;
  } kinds[] = {{"grey", 1, JCS_GRAYSCALE, false},
               {"rgb", 3, JCS_RGB, false},
               {"cmyk adobe", 4, JCS_CMYK, true},
               {"cmyk plain", 4, JCS_CMYK, false}};
  // Neither side is a multiple of 8 or 16, so the last blocks and the last band are partial. A
  // turn that places a partial band wrongly would shift pixels.
  const std::int32_t w = 45, h = 70;
  for (const Kind& k : kinds) {
    const auto base = MakeJpeg(w, h, k.components, k.space, Pattern(w * h * k.components, 11), k.adobe);
    for (std::uint32_t o = 0; o <= 8; ++o) {
      SCOPED_TRACE(testing::Message() << k.name << " orientation " << o);
      // Zero stands for a file without a record. It must load like orientation 1, which StoredFor
      // also gives for 0.
      if (o == 0) {
        check(base, 1);  // no record at all
        continue;
      }
      cExifInfo record;
      record.SetOrientation(o);
      ASSERT_TRUE(record.LayoutOffsets(false));
      check(WithSegments(base, Segment(0xE1, ExifBody(record))), o);
    }
  }
  {
    // 45 x 70 reduced to 23 x 35, 12 x 18 and 6 x 9: rows that cut the band, sides
    // rounded up.
    const auto base = MakeJpeg(w, h, 3, JCS_RGB, Pattern(w * h * 3, 5), false);
    // The expected sizes are a half, a quarter and an eighth, rounded up: 45 / 4 = 11.25 gives 12
    // and 70 / 4 = 17.5 gives 18. Each is the smallest of these scales whose sides are still at
    // least as large as asked; asking for 1 ends at an eighth.
    const struct {
      std::int32_t least, width, height;
    } scales[] = {{23, 23, 35}, {12, 12, 18}, {1, 6, 9}};
    for (const auto& scale : scales)
      for (std::uint32_t o = 1; o <= 8; ++o) {
        SCOPED_TRACE(testing::Message() << "reduced to " << scale.width << " x " << scale.height << " orientation " << o);
        cExifInfo record;
        record.SetOrientation(o);
        ASSERT_TRUE(record.LayoutOffsets(false));
        const auto file = WithSegments(base, Segment(0xE1, ExifBody(record)));
        check(file, o, scale.least);
        // The comparison above would also pass if neither load were reduced, so this extra load
        // pins the actual size.
        cJpegFile reduced;
        reduced.reduceTo = [&scale](std::int32_t, std::int32_t) { return cPictureInfo{scale.least, scale.least, 0}; };
        cPicture upright;
        ASSERT_TRUE(reduced.LoadUprightFromMemory(upright, file.data(), file.size()));
        EXPECT_EQ(upright.width, o >= 5 ? scale.height : scale.width);
        EXPECT_EQ(upright.height, o >= 5 ? scale.width : scale.height);
      }
  }
  // Progressive, from our own writer, and a record placed after the first scan.
  cPicture stored;
  ASSERT_TRUE(stored.Create32(61, 37));
  // The factors keep each channel within its byte: 60 * 4 = 240 and 36 * 6 = 216. Larger ones
  // would spill into the neighbouring channel.
  for (std::int32_t y = 0; y < 37; ++y)
    for (std::int32_t x = 0; x < 61; ++x) Painter::StorePixel(stored.PixelAt(x, y), 0xFF000000u | (x * 4) << 16 | (y * 6) << 8 | ((x ^ y) & 255));
  cJpegFile writer;
  writer.options.jpegMode = 2;
  std::vector<std::uint8_t> progressive;
  ASSERT_TRUE(writer.Encode(stored, progressive));
  cExifInfo record;
  record.SetOrientation(7);
  ASSERT_TRUE(record.LayoutOffsets(false));
  const auto app1 = Segment(0xE1, ExifBody(record));
  {
    SCOPED_TRACE("progressive");
    check(WithSegments(progressive, app1), 7);
  }
  // Looks for the second SOS byte by byte, since FindMarker cannot step over scan data. In coded
  // data an FF byte is followed by a stuffed zero, so FF DA there is a real marker. Finding it
  // also proves that the file has more than one scan.
  std::size_t second = 0;
  for (std::size_t i = FindMarker(progressive, 0xDA) + 2; i + 1 < progressive.size(); ++i)
    if (progressive[i] == 0xFF && progressive[i + 1] == 0xDA) {
      second = i;
      break;
    }
  ASSERT_NE(second, 0u);
  auto late = progressive;
  // Puts the record directly before the second scan's header, where it is reached only after the
  // first scan has been read.
  late.insert(late.begin() + std::ptrdiff_t(second), app1.begin(), app1.end());
  {
    SCOPED_TRACE("record after the first scan");
    check(late, 7);
  }
}

// The last entry of the luminance table (99 in the library's base table) under
// linear scaling: (99 x scale + 50) / 100, at least 1, at most 255 when baseline.
TEST(JpegFile, QualityMapping) {
  // Quality is held to 1..100 first, so 0 acts as 1 and 150 as 100. Quality 90 scales by 200 - 180
  // = 20 and gives (1980 + 50) / 100 = 20. Quality 1 scales by 5000 and gives 4950, which mode 0
  // caps at 255 and mode 1 keeps.
  struct Case {
    int quality, mode, last;
  } cases[] = {{49, 0, (99 * 102 + 50) / 100}, {50, 0, 99},  {100, 0, 1},  {150, 0, 1},
               {0, 0, 255},                    {1, 0, 255},  {1, 1, 4950}, {25, 2, (99 * 200 + 50) / 100},
               {90, 0, (99 * 20 + 50) / 100},
               // Around the split: 5000 / q up to 49 (40 gives 125, 41 gives 121, 26 gives 192),
               // 200 - 2q from 50 (51 gives 98). At 49 both rules give 102, so 40 and 41 pin it.
               {39, 0, (99 * 128 + 50) / 100}, {40, 0, (99 * 125 + 50) / 100},
               {41, 0, (99 * 121 + 50) / 100}, {26, 0, (99 * 192 + 50) / 100},
               {51, 0, (99 * 98 + 50) / 100}};
  cPicture p;
  ASSERT_TRUE(p.Create(8, 8, Painter::Rgb24));
  std::memset(p.pixels, 128, std::size_t(p.stride) * 8);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.quality << " mode " << c.mode);
    cJpegFile jpeg;
    jpeg.options.quality = c.quality;
    jpeg.options.jpegMode = c.mode;
    std::vector<std::uint8_t> out;
    ASSERT_TRUE(jpeg.Encode(p, out));
    std::size_t i = 2;
    while (i + 4 < out.size() && !(out[i] == 0xFF && out[i + 1] == 0xDB)) i += 2 + (out[i + 2] << 8 | out[i + 3]);
    ASSERT_LT(i + 5, out.size());
    // Behind marker and length, one byte holds the precision in its high half, and the 64 entries
    // start at i + 5. The last is entry 63, or bytes 126 and 127 when entries take two bytes.
    // Zigzag order leaves the last entry in last place.
    const int precision = out[i + 4] >> 4;
    const int last = precision ? (out[i + 5 + 126] << 8 | out[i + 5 + 127]) : out[i + 5 + 63];
    EXPECT_EQ(last, c.last);
  }
}

// Covers both outcomes of a record too large for one segment: exifReduced is 1 when dropping large
// parts is enough, and 2 when the record's tags are given up while the comment stays.
TEST(JpegFile, OversizedExifIsCutDownOrLeftOut) {
  cPicture p;
  ASSERT_TRUE(p.Create(8, 8, Painter::Rgb24));
  std::memset(p.pixels, 60, std::size_t(p.stride) * 8);
  auto big = [](std::uint16_t tag, std::size_t n) {
    cExifTag t;
    t.tag = tag;
    t.type = tag == 0x9286 || tag == 0x927C ? 7 : 2;
    t.count = std::uint32_t(n);
    t.data.assign(n, 'v');
    return t;
  };
  {
    auto info = std::make_unique<cExifInfo>();
    // About 80000 bytes in total. Without the 10000 of the maker note some 70000 remain, still
    // more than a 16-bit segment length can express, so the 40000-byte tag must go too. The other
    // two, about 30000 bytes, then fit and must survive.
    info->ifd0.tags = {big(0x010E, 20000), big(0x0131, 40000)};
    cExifTag ptr;
    ptr.tag = 0x8769;
    ptr.type = 4;
    ptr.count = 1;
    info->ifd0.tags.push_back(ptr);
    // The maker note entry has no data of its own here; its bulk is in makerNoteHeader, so a size
    // count that looked only at tag data would miss it.
    cExifTag mn = big(0x927C, 0);
    mn.count = 100;
    info->exifIfd.tags = {mn, big(0x9286, 10000)};
    info->makerNoteHeader.assign(10000, 'm');
    info->SetOrientation(8);
    ASSERT_TRUE(info->LayoutOffsets(false));
    ASSERT_GT(info->GetBlockSize(), cJpegFile::kMaxExifBlock);
    p.SetInfo(std::move(info));
    cJpegFile jpeg;
    std::vector<std::uint8_t> out;
    ASSERT_TRUE(jpeg.Encode(p, out));
    EXPECT_EQ(jpeg.exifReduced, 1);
    cPicture back;
    ASSERT_TRUE(jpeg.LoadFromMemory(back, out.data(), out.size()));
    ASSERT_NE(back.info, nullptr);
    EXPECT_EQ(back.info->Orientation(), 8u);
    EXPECT_NE(back.info->ifd0.Find(0x010E), nullptr);   // 20000 bytes stay
    EXPECT_EQ(back.info->ifd0.Find(0x0131), nullptr);   // the largest went
    EXPECT_NE(back.info->exifIfd.Find(0x9286), nullptr);
    EXPECT_EQ(back.info->exifIfd.Find(0x927C), nullptr);
  }
  {
    auto info = std::make_unique<cExifInfo>();
    // No single entry is large, so dropping the biggest parts cannot help. The tags run from
    // 0x1000 to 0x276F and stay clear of the orientation and sub-directory tags.
    for (int i = 0; i < 6000; ++i) {  // 72,000 bytes of inline entries alone
      cExifTag t;
      t.tag = std::uint16_t(0x1000 + i);
      t.type = 3;
      t.count = 1;
      info->ifd0.tags.push_back(t);
    }
    info->comment = "kept";
    p.SetInfo(std::move(info));
    cJpegFile jpeg;
    std::vector<std::uint8_t> out;
    ASSERT_TRUE(jpeg.Encode(p, out));
    EXPECT_EQ(jpeg.exifReduced, 2);
    cPicture back;
    ASSERT_TRUE(jpeg.LoadFromMemory(back, out.data(), out.size()));
    ASSERT_NE(back.info, nullptr);
    EXPECT_TRUE(back.info->ifd0.tags.empty());
    EXPECT_EQ(back.info->comment, "kept");
  }
}

// JPEG has no alpha channel, so the writer must store the colour as it is rather than blend it
// with a background. The bytes read back are blue, green, red, with a tolerance of 2 for the lossy
// coding.
TEST(JpegFile, TransparentPixelsKeepTheirColours) {
  cPicture p;
  ASSERT_TRUE(p.Create32(16, 16));
  p.Fill(0x00C08040);  // fully transparent
  cJpegFile jpeg;
  std::vector<std::uint8_t> out;
  ASSERT_TRUE(jpeg.Encode(p, out));
  cPicture back;
  ASSERT_TRUE(jpeg.LoadFromMemory(back, out.data(), out.size()));
  EXPECT_NEAR(back.Row(8)[0], 0x40, 2);
  EXPECT_NEAR(back.Row(8)[1], 0x80, 2);
  EXPECT_NEAR(back.Row(8)[2], 0xC0, 2);
}

// The writer's turn as it encodes gives the bytes of turning first. The turned
// reference is built here from what each Exif orientation means (the stored
// pixel shown at displayed x, y); sizes cut the 16-row bands and the blocks.
TEST(JpegFile, TurnWhileEncodingGivesTheBytesOfTurningFirst) {
  struct Size {
    std::int32_t w, h;
  };
  for (const Size size : {Size{37, 23}, Size{53, 70}}) {
    const std::int32_t w = size.w, h = size.h;
    cPicture stored;
    ASSERT_TRUE(stored.Create32(w, h));
    std::uint32_t seed = 12345;
    for (std::int32_t y = 0; y < h; ++y)
      for (std::int32_t x = 0; x < w; ++x) {
        // Noise makes nearly each pixel different, so a misplaced row or column changes the
        // encoded bytes. The shift leaves 24 bits of colour under an opaque alpha.
        seed = seed * 1103515245u + 12345u;
        Painter::StorePixel(stored.PixelAt(x, y), 0xFF000000u | (seed >> 8));
      }
    for (std::uint32_t o = 1; o <= 8; ++o) {
      const bool swaps = o >= 5;
      cPicture turned;
      ASSERT_TRUE(turned.Create32(swaps ? h : w, swaps ? w : h));
      for (std::int32_t y = 0; y < turned.height; ++y)
        for (std::int32_t x = 0; x < turned.width; ++x) {
          std::int32_t sx = x, sy = y;
          StoredFor(o, x, y, w, h, sx, sy);
          Painter::StorePixel(turned.PixelAt(x, y), stored.GetPixel(sx, sy));
        }
      for (const int mode : {0, 2}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h << " orientation " << o << " mode " << mode);
        auto record = std::make_unique<cExifInfo>();
        // The record says 6 whatever turn is being tested: turnOrientation alone must drive the
        // turn, and the record must be written as it stands. Both pictures carry equal records, so
        // the files can match in full.
        record->SetOrientation(6);
        cPicture source = stored, reference = turned;
        source.SetInfo(record->Clone());
        reference.SetInfo(std::move(record));
        cJpegFile first, onTheWay;
        first.options.quality = onTheWay.options.quality = 90;
        first.options.jpegMode = onTheWay.options.jpegMode = mode;
        first.options.chromaSubsampling = onTheWay.options.chromaSubsampling = mode;
        onTheWay.turnOrientation = o;
        std::vector<std::uint8_t> expected, got;
        ASSERT_TRUE(first.Encode(reference, expected));
        ASSERT_TRUE(onTheWay.Encode(source, got));
        // Comparing bytes is stricter than comparing pixels: the turned rows must reach the
        // encoder in the same order and with the same edge handling as those of the turned
        // picture.
        EXPECT_EQ(got, expected);
      }
    }
  }
  // Three-byte pixels are not turned on the way.
  cPicture bgr;
  ASSERT_TRUE(bgr.Create(8, 8, Painter::Rgb24));
  cJpegFile jpeg;
  jpeg.turnOrientation = 6;
  std::vector<std::uint8_t> out;
  EXPECT_FALSE(jpeg.Encode(bgr, out));
}

}  // namespace

namespace {

// Collects the rows a decode hands on; stops where told.
class cCollectRows : public cJpegFile::cRowSink {
 public:
  // Comes before the first rows and stores the width that Rows needs to work out row sizes.
  // Returning false stops the decode before any row is handed on.
  bool Begin(std::int32_t w, std::int32_t h) override {
    width = w;
    height = h;
    return !refuseBegin;
  }
  // Bands must arrive from top to bottom without gaps or repeats: top has to equal the rows
  // already stored. At width 29 a row is 87 bytes, so 1392 stored bytes mean that row 16 comes
  // next. The pixels are copied, and false is returned once refuseAfterRow is reached.
  bool Rows(const std::uint8_t* const* rows, std::int32_t top, std::int32_t count) override {
    EXPECT_EQ(top, std::int32_t(bytes.size() / (std::size_t(width) * 3)));
    for (std::int32_t i = 0; i < count; ++i) bytes.insert(bytes.end(), rows[i], rows[i] + std::size_t(width) * 3);
    return top + count < refuseAfterRow;
  }
  // The default limit lies far above the 65535 rows a JPEG header can state, so a sink stops
  // nothing unless a test lowers it.
  std::int32_t width = 0, height = 0, refuseAfterRow = 1 << 30;
  bool refuseBegin = false;
  std::vector<std::uint8_t> bytes;
};

TEST(JpegFile, RowsHandedOnAreThePlainLoadsRows) {
  // 37 rows: bands of the decode do not divide them evenly.
  const int w = 29, h = 37;
  for (const auto& [components, space, adobe] :
       {std::tuple{1, JCS_GRAYSCALE, false}, {3, JCS_RGB, false}, {4, JCS_CMYK, true}}) {
    SCOPED_TRACE(components);
    const auto file = MakeJpeg(w, h, components, space, Pattern(w * h * components, 11), adobe);
    cJpegFile plain;
    cPicture p;
    ASSERT_TRUE(plain.LoadFromMemory(p, file.data(), file.size()));
    std::vector<std::uint8_t> expected;
    // Takes just the 87 pixel bytes of each row, leaving out any padding the picture keeps between
    // rows, because the sink collects rows without padding.
    for (int y = 0; y < h; ++y) expected.insert(expected.end(), p.Row(y), p.Row(y) + w * 3);
    cJpegFile jpeg;
    cCollectRows sink;
    ASSERT_TRUE(jpeg.DecodeRows(file.data(), file.size(), sink));
    EXPECT_EQ(sink.width, w);
    EXPECT_EQ(sink.height, h);
    EXPECT_EQ(sink.bytes, expected);
  }
  const auto file = MakeJpeg(w, h, 3, JCS_RGB, Pattern(w * h * 3, 3), false);
  // Cut short, or stopped by the sink at its start or after a band: failures.
  cJpegFile jpeg;
  cCollectRows cutSink;
  // Rows may already have reached the sink when the data runs out, so a caller has to go by the
  // return value and not by what was collected.
  EXPECT_FALSE(jpeg.DecodeRows(file.data(), file.size() / 2, cutSink));
  EXPECT_EQ(jpeg.error, PictureError::CutShort);
  cCollectRows refusing;
  refusing.refuseBegin = true;
  EXPECT_FALSE(jpeg.DecodeRows(file.data(), file.size(), refusing));
  EXPECT_EQ(jpeg.error, PictureError::Unsupported);
  EXPECT_TRUE(refusing.bytes.empty());
  cCollectRows stopping;
  // With a limit of 1 the first band, whatever its height, already makes Rows return false. The
  // size check at the end shows that the decode stopped before the whole 37 rows were delivered.
  stopping.refuseAfterRow = 1;
  EXPECT_FALSE(jpeg.DecodeRows(file.data(), file.size(), stopping));
  EXPECT_EQ(jpeg.error, PictureError::Unsupported);
  EXPECT_LT(stopping.bytes.size(), std::size_t(w) * 3 * h);
}

}  // namespace
