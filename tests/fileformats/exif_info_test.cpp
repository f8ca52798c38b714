/*
 * Checks how Exif blocks are parsed into a cExifInfo, edited, laid out and written back, by
 * comparing bytes with blocks whose offsets were worked out by hand. Most tests either parse bytes
 * from cTiffBytes and look at the tags, or fill the tag lists directly and compare the written
 * block. Values in memory are low byte first whatever the block's order, so byte order matters
 * only while reading and writing. Writing depends on a current layout: LayoutOffsets(false) has to
 * run after an edit that changes sizes and before WriteExifBlock. The last test feeds damaged
 * blocks and limits what the parser may keep.
 */
#include "fileformats/exif/exif_info.h"

#include <gtest/gtest.h>

#include <cstring>

#include "fileformats/exif/exif_block.h"
#include "exif_test_blocks.h"

using namespace PictureFile;

namespace {

// Lays out, writes and returns the block. It takes a non-const record because the layout stores
// the new offsets in the pointer tags, which some tests read afterwards.
std::vector<std::uint8_t> Written(cExifInfo& info) {
  std::vector<std::uint8_t> out;
  // Must come before the write: WriteExifBlock refuses a record whose stored offsets no longer
  // match its sizes.
  EXPECT_TRUE(info.LayoutOffsets(false));
  EXPECT_TRUE(WriteExifBlock(info, out));
  EXPECT_EQ(out.size(), info.GetBlockSize());
  return out;
}

// Builds a tag as the parser would hold it. Values longer than four bytes go in data; shorter ones
// are put in value by the caller. Pointer tags need no offset here, since the layout fills it in.
cExifTag Tag(std::uint16_t tag, std::uint16_t type, std::uint32_t count,
             std::vector<std::uint8_t> data = {}) {
  cExifTag t;
  t.tag = tag;
  t.type = type;
  t.count = count;
  t.data = std::move(data);
  return t;
}

// Gives numerator and denominator pairs as the in-memory form, low byte first: {1, 250} becomes 1
// 0 0 0 250 0 0 0. The same expected bytes therefore serve for II and MM blocks.
std::vector<std::uint8_t> LeRational(std::initializer_list<std::uint32_t> halves) {
  std::vector<std::uint8_t> v;
  for (std::uint32_t h : halves)
    for (int i = 0; i < 4; ++i) v.push_back(std::uint8_t(h >> (8 * i)));
  return v;
}

TEST(ExifBlock, ParsesBothByteOrdersIntoNativeValues) {
  for (bool be : {false, true}) {
    SCOPED_TRACE(be ? "MM" : "II");
    const auto block = CanonicalBlock(be);
    cExifInfo info;
    ASSERT_TRUE(ParseExifBlock(info, block.data(), block.size()));
    EXPECT_EQ(info.bigEndian, be);
    // The Exif pointer stays in the list as a tag of its own, so it counts as the fourth entry.
    ASSERT_EQ(info.ifd0.tags.size(), 4u);
    EXPECT_EQ(info.Orientation(), 6u);
    EXPECT_EQ(info.GetXResolution(), 72.0f);
    const cExifTag* make = info.ifd0.Find(0x010F);
    ASSERT_NE(make, nullptr);
    EXPECT_EQ(std::string(make->data.begin(), make->data.end()), std::string("Canon\0", 6));
    ASSERT_EQ(info.exifIfd.tags.size(), 4u);
    EXPECT_EQ(info.exifIfd.id, 1);
    const cExifTag* iso = info.exifIfd.Find(0x8827);
    ASSERT_NE(iso, nullptr);
    // Two SHORTs fit in the four-byte field, so they are in value and not in data. The MM block
    // stores them as 0 100 0 200; each half is turned separately, as turning the field as one
    // 32-bit number would swap the two values.
    EXPECT_EQ(std::vector<std::uint8_t>(iso->value, iso->value + 4),
              (std::vector<std::uint8_t>{100, 0, 200, 0}));
    EXPECT_EQ(info.exifIfd.Find(0x829A)->data, LeRational({1, 250}));
    double d = 0;
    ASSERT_EQ(info.exifIfd.Find(0x9999)->data.size(), 8u);
    // Copied because the byte vector promises no alignment for a double.
    std::memcpy(&d, info.exifIfd.Find(0x9999)->data.data(), 8);
    EXPECT_EQ(d, 1.5);
    // UNDEFINED bytes are never turned.
    EXPECT_EQ(info.exifIfd.Find(0x9286)->data[0], 'A');
  }
}

TEST(ExifBlock, RoundTripsByteForByteInEitherOrder) {
  for (bool from : {false, true})
    for (bool to : {false, true}) {
      SCOPED_TRACE(std::string(from ? "MM" : "II") + " -> " + (to ? "MM" : "II"));
      const auto in = CanonicalBlock(from);
      cExifInfo info;
      ASSERT_TRUE(ParseExifBlock(info, in.data(), in.size()));
      // Changing the flag is enough to convert a block, as the parsed values no longer depend on
      // the order they were read in.
      info.bigEndian = to;
      EXPECT_EQ(info.GetBlockSize(), 156u);
      EXPECT_EQ(Written(info), CanonicalBlock(to));
    }
}

TEST(ExifBlock, GpsDirectorySitsAtItsPointerBetweenValues) {
  // IFD0: Description (11 bytes), GPS pointer, Software (8 bytes).
  //   8 IFD0 (3 entries, ends 50) | 50 description | 61 GPS (5 entries: 6 + 60 = 66,
  //   values 127 latitude, 151 longitude, ends 175) | 175 software | 183 end
  cExifInfo info;
  // Big-endian output makes the inline ASCII and BYTE fields below a check too: they must come out
  // unturned.
  info.bigEndian = true;
  // An odd length on purpose: the text ends at 61 and the GPS directory starts right there, with
  // no padding byte.
  info.ifd0.tags.push_back(Tag(0x010E, 2, 11, {'H', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}));
  info.ifd0.tags.push_back(Tag(0x8825, 4, 1));
  // Tag 0x0131 stands after 0x8825 and is expected there in the output: entries keep their list
  // order and are not sorted by number.
  info.ifd0.tags.push_back(Tag(0x0131, 2, 8, {'M', 'o', 'r', 'l', 'a', 'v', 'e', 'n'}));
  cExifTag version = Tag(0, 1, 4);
  std::memcpy(version.value, "\2\3\0\0", 4);
  cExifTag north = Tag(1, 2, 2);
  north.value[0] = 'S';
  cExifTag east = Tag(3, 2, 2);
  east.value[0] = 'E';
  // Latitude is 37, 61/2 and 0, so the minutes carry a fraction; longitude is 127, 0 and 36, with
  // real seconds. The two take different paths in the decoding below.
  info.gpsIfd.tags = {version, north, Tag(2, 5, 3, LeRational({37, 1, 61, 2, 0, 1})), east,
                      Tag(4, 5, 3, LeRational({127, 1, 0, 1, 36, 1}))};

  cTiffBytes b(true);
  b.Header().U16(3);
  b.Entry(0x010E, 2, 11, 50).Entry(0x8825, 4, 1, 61).Entry(0x0131, 2, 8, 175).U32(0);
  b.Text("Hello world", 11);
  b.U16(5).EntryBytes(0, 1, 4, "\2\3\0\0").EntryBytes(1, 2, 2, "S\0\0\0");
  b.Entry(2, 5, 3, 127).EntryBytes(3, 2, 2, "E\0\0\0").Entry(4, 5, 3, 151).U32(0);
  b.Rational(37, 1).Rational(61, 2).Rational(0, 1);
  b.Rational(127, 1).Rational(0, 1).Rational(36, 1);
  b.Text("Morlaven", 8);
  ASSERT_EQ(b.Size(), 183u);
  EXPECT_EQ(info.GetBlockSize(), 183u);
  EXPECT_EQ(Written(info), b.bytes);
  // The layout has written the directory's place into the pointer tag of the record itself, not
  // just into the output.
  EXPECT_EQ(info.ifd0.Find(0x8825)->Value32(), 61u);

  cExifInfo back;
  ASSERT_TRUE(ParseExifBlock(back, b.bytes.data(), b.Size()));
  EXPECT_EQ(back.gpsIfd.id, 10);
  EXPECT_EQ(back.gpsIfd.tags.size(), 5u);
  cGpsPosition pos;
  ASSERT_TRUE(back.DecodeGpsPosition(pos));
  // 'S' makes the decimal value negative, while degrees, minutes and seconds stay positive.
  EXPECT_FLOAT_EQ(pos.latitude.decimal, -(37.0f + 30.5f / 60.0f));
  EXPECT_EQ(pos.latitude.degrees, 37.0f);
  // The seconds are 0, so the 30.5 minutes are split into 30 minutes and 0.5 x 60 = 30 seconds.
  EXPECT_EQ(pos.latitude.minutes, 30.0f);
  EXPECT_EQ(pos.latitude.seconds, 30.0f);
  // 127 + 0/60 + 36/3600 = 127.01.
  EXPECT_FLOAT_EQ(pos.longitude.decimal, 127.01f);
  EXPECT_EQ(pos.longitude.seconds, 36.0f);  // seconds given: minutes not split
}

TEST(ExifInfo, MapLinkIsTheAddressAndTheQuery) {
  cGpsPosition pos;
  pos.latitude.decimal = 37.5f;
  pos.longitude.decimal = -122.25f;
  EXPECT_EQ(cExifInfo::GetMapLink(pos),
            std::u16string(cExifInfo::kDefaultMapAddress) + u"q=loc:37.500000,-122.250000");
  // The address is static and shared by the whole process, so it has to be put back at the end or
  // later tests would see this one.
  cExifInfo::mapAddress = u"https://map.example/?";
  EXPECT_EQ(cExifInfo::GetMapLink(pos), u"https://map.example/?q=loc:37.500000,-122.250000");
  cExifInfo::mapAddress = cExifInfo::kDefaultMapAddress;
}

TEST(ExifBlock, GpsNeedsItsFourTags) {
  cExifInfo info;
  cGpsPosition pos;
  // Tag 5 only fills the fourth place, which the steps below replace by index.
  info.gpsIfd.tags = {Tag(1, 2, 2), Tag(2, 5, 3, LeRational({1, 1, 0, 1, 0, 1})), Tag(3, 2, 2),
                      Tag(5, 1, 1)};
  EXPECT_FALSE(info.DecodeGpsPosition(pos));  // no tag 4
  info.gpsIfd.tags[3] = Tag(4, 3, 3);
  EXPECT_FALSE(info.DecodeGpsPosition(pos));  // tag 4 is no rational
  info.gpsIfd.tags[3] = Tag(4, 5, 1, LeRational({1, 1}));
  EXPECT_FALSE(info.DecodeGpsPosition(pos));  // a single value
  // Degrees and minutes are enough; with two rationals the seconds count as zero.
  info.gpsIfd.tags[3] = Tag(4, 5, 2, LeRational({1, 1, 3, 1}));
  info.gpsIfd.tags[2].value[0] = 'W';
  ASSERT_TRUE(info.DecodeGpsPosition(pos));
  // 'W' negates the sum: -(1 + 3/60) = -1.05.
  EXPECT_FLOAT_EQ(pos.longitude.decimal, -(1.0f + 3.0f / 60.0f));
}

// Which entries survive parsing: plain types always, long UNDEFINED (and unknown
// types) only for the eight keep-table tags, and never in the GPS directory.
TEST(ExifBlock, KeepTable) {
  // One entry and whether it should survive in each directory. Long means four bytes or more here:
  // 0xA301 with count 4 is dropped, while 0x001B with count 3 is kept even in the GPS directory.
  struct Case {
    std::uint16_t tag, type;
    std::uint32_t count;
    bool inExif, inGps;
  } cases[] = {
      {0x9000, 7, 4, true, false},  {0x927C, 7, 8, false, false},  // the maker note is dropped later
      {0x8773, 7, 8, true, false},  {0x9286, 7, 8, true, false},   {0xA000, 7, 4, true, false},
      {0xA300, 7, 1, true, true},   {0x9101, 7, 4, true, false},   {0x8825, 7, 4, true, false},
      {0xA301, 7, 4, false, false}, {0x001B, 7, 8, false, false},  {0x001B, 7, 3, true, true},
      {0x1234, 13, 4, false, false}, {0x9000, 13, 4, true, false}, {0x1234, 0, 2, true, true},
      {0x1234, 2, 9, true, true},   {0x1234, 12, 1, true, true},   {0x1234, 6, 7, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.tag << " type " << c.type << " count "
                                    << c.count);
    // 8 IFD0 (2 entries, ends 38) | 38 Exif (1 entry, ends 56) | 56 GPS (1 entry,
    // ends 74) | 74 sixteen value bytes
    cTiffBytes b(false);
    // Both directories get the same entry and share the value bytes at 74, so a differing result
    // comes from the directory alone. The longest value in the table has 9 bytes, so the sixteen
    // are enough and nothing is cut.
    b.Header().U16(2).Entry(0x8769, 4, 1, 38).Entry(0x8825, 4, 1, 56).U32(0);
    b.U16(1).Entry(c.tag, c.type, c.count, 74).U32(0);
    b.U16(1).Entry(c.tag, c.type, c.count, 74).U32(0);
    b.Text("0123456789abcdef", 16);
    cExifInfo info;
    ASSERT_TRUE(ParseExifBlock(info, b.bytes.data(), b.Size()));
    EXPECT_EQ(info.exifIfd.tags.size(), c.inExif ? 1u : 0u);
    EXPECT_EQ(info.gpsIfd.tags.size(), c.inGps ? 1u : 0u);
  }
}

TEST(ExifBlock, MakerNoteFromFileIsDroppedFromRecordIsWritten) {
  // 8 IFD0 (1 entry, ends 26) | 26 Exif (1 entry: maker note at 44) | 44 maker note
  cTiffBytes b(false);
  b.Header().U16(1).Entry(0x8769, 4, 1, 26).U32(0);
  b.U16(1).Entry(0x927C, 7, 12, 44).U32(0);
  b.Text("Nikon\0\2\0\0\0\0\0", 12);
  cExifInfo info;
  ASSERT_TRUE(ParseExifBlock(info, b.bytes.data(), b.Size()));
  // The maker note was the only entry, so the Exif list ends up empty.
  EXPECT_TRUE(info.exifIfd.tags.empty());

  // A record from a document writes its maker note: header, then the directory in
  // the block's order with offsets from the TIFF header.
  //   8 IFD0 (1 entry, ends 26) | 26 Exif (2 entries, ends 56) | 56 maker note:
  //   header (6), directory at 62 (2 entries: 6 + 24 = 30), values at 92 (8), 100
  //   | 112 Exif value (8) | 120 end
  for (bool be : {false, true}) {
    SCOPED_TRACE(be ? "MM" : "II");
    cExifInfo rec;
    rec.bigEndian = be;
    rec.ifd0.tags = {Tag(0x8769, 4, 1)};
    rec.exifIfd.tags = {Tag(0x927C, 7, 56), Tag(0x829A, 5, 1, LeRational({1, 60}))};
    rec.makerNoteHeader = {'A', 'c', 'm', 'e', 0, 0};
    cExifTag shortTag = Tag(1, 3, 2);
    // Two SHORTs, 7 and 9, low byte first in the field; the MM pass expects each of them turned on
    // its own.
    shortTag.value[0] = 7;
    shortTag.value[2] = 9;
    rec.makerNoteIfd.tags = {shortTag, Tag(2, 5, 1, LeRational({3, 4})), Tag(3, 2, 12, std::vector<std::uint8_t>(12, 'x'))};
    rec.makerNoteIfd.nextOffset = 0;
    // three maker entries: directory 6 + 36 = 42 from 62, values at 104 and 112
    cTiffBytes w(be);
    w.Header().U16(1).Entry(0x8769, 4, 1, 26).U32(0);
    // The exposure time follows the whole maker note: 56 + 6 header + 42 directory + 8 + 12 value
    // bytes = 124.
    w.U16(2).Entry(0x927C, 7, 56, 56).Entry(0x829A, 5, 1, 124).U32(0);
    w.Text("Acme\0\0", 6);
    w.U16(3).EntryShorts(1, 2, 7, 9).Entry(2, 5, 1, 104).Entry(3, 2, 12, 112).U32(0);
    w.Rational(3, 4).Text("xxxxxxxxxxxx", 12);
    w.Rational(1, 60);
    EXPECT_EQ(Written(rec), w.bytes);
  }
}

// The interoperability directory is not written, so its pointer goes with it:
// a kept pointer would hold an offset into unrelated bytes of the new block.
TEST(ExifBlock, InteroperabilityPointerGoesWithItsDirectory) {
  for (bool be : {false, true}) {
    SCOPED_TRACE(be ? "MM" : "II");
    //   8 IFD0 (1 entry, ends 26) | 26 Exif (2 entries, ends 56)
    //   | 56 interoperability (1 entry "R98", ends 74)
    cTiffBytes b(be);
    b.Header().U16(1).Entry(0x8769, 4, 1, 26).U32(0);
    b.U16(2).EntryBytes(0x9000, 7, 4, "0232").Entry(0xA005, 4, 1, 56).U32(0);
    b.U16(1).EntryBytes(0x0001, 2, 4, "R98\0").U32(0);
    cExifInfo info;
    ASSERT_TRUE(ParseExifBlock(info, b.bytes.data(), b.Size()));
    // The pointer is already gone after parsing, before any layout or write.
    EXPECT_EQ(info.exifIfd.Find(cExifInfo::kTagInteropPointer), nullptr);
    ASSERT_NE(info.exifIfd.Find(0x9000), nullptr);
    //   8 IFD0 (1 entry, ends 26) | 26 Exif (1 entry, ends 44)
    cTiffBytes w(be);
    w.Header().U16(1).Entry(0x8769, 4, 1, 26).U32(0);
    w.U16(1).EntryBytes(0x9000, 7, 4, "0232").U32(0);
    EXPECT_EQ(Written(info), w.bytes);
  }
}

TEST(ExifBlock, FujifilmMakerNoteIsLittleEndianFromItsOwnStart) {
  //   8 IFD0 (1 entry, ends 26) | 26 Exif (1 entry, ends 44) | 44 maker note:
  //   "FUJIFILM", 12 (LE), directory at +12 (1 entry: 18 bytes), value at +30 (8)
  //   | 82 end
  cExifInfo rec;
  // The block is big-endian while its maker note must still come out little-endian.
  rec.bigEndian = true;
  rec.ifd0.tags = {Tag(0x8769, 4, 1)};
  rec.exifIfd.tags = {Tag(0x927C, 7, 38)};
  rec.makerNoteHeader = {'F', 'U', 'J', 'I', 'F', 'I', 'L', 'M'};
  rec.makerNoteIfd.tags = {Tag(0x1000, 5, 1, LeRational({5, 6}))};
  cTiffBytes w(true);
  w.Header().U16(1).Entry(0x8769, 4, 1, 26).U32(0);
  w.U16(1).Entry(0x927C, 7, 38, 44).U32(0);
  // A second builder holds the maker note, so its offsets count from the note's first byte: 8 name
  // + 4 offset + 18 directory = 30 for the value. Counted from the TIFF header it would be 74.
  cTiffBytes le(false);
  le.Text("FUJIFILM", 8).U32(12).U16(1).Entry(0x1000, 5, 1, 30).U32(0).Rational(5, 6);
  w.bytes.insert(w.bytes.end(), le.bytes.begin(), le.bytes.end());
  EXPECT_EQ(rec.GetBlockSize(), 82u);
  EXPECT_EQ(Written(rec), w.bytes);
}

// The comment has no place in the block. What remains is the 8-byte header, a zero entry count (2)
// and a zero next-directory offset (4), 14 bytes in all.
TEST(ExifInfo, CommentOnlyRecordWritesEmptyIfd0) {
  cExifInfo info;
  info.comment = "hello";
  const std::vector<std::uint8_t> expected = {'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(info.GetBlockSize(), 14u);
  EXPECT_EQ(Written(info), expected);
}

TEST(ExifInfo, VerifyCatchesAStaleLayoutAndAssignRepairsIt) {
  const auto block = CanonicalBlock(false);
  cExifInfo info;
  ASSERT_TRUE(ParseExifBlock(info, block.data(), block.size()));
  ASSERT_TRUE(info.LayoutOffsets(false));
  // With true the call only compares the stored offsets with the sizes and changes nothing.
  EXPECT_TRUE(info.LayoutOffsets(true));
  // Three more bytes of text move everything behind it, so the stored offsets are stale until the
  // next layout.
  cExifInfo::SetTagText(*info.ifd0.Find(0x010F), "Canon EOS");  // 6 -> 9 bytes
  EXPECT_FALSE(info.LayoutOffsets(true));
  std::vector<std::uint8_t> out;
  EXPECT_FALSE(WriteExifBlock(info, out));
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(info.LayoutOffsets(false));
  EXPECT_TRUE(info.LayoutOffsets(true));
  EXPECT_EQ(info.ifd0.Find(0x8769)->Value32(), 79u);  // 62 + 9 + 8
}

TEST(ExifInfo, TagEdits) {
  cExifTag t;
  // The count is the text's length with no terminator, so four letters still fit in the field and
  // data stays empty.
  cExifInfo::SetTagText(t, "Test");
  EXPECT_EQ(t.type, 2);
  EXPECT_EQ(t.count, 4u);
  EXPECT_TRUE(t.data.empty());
  EXPECT_EQ(std::memcmp(t.value, "Test", 4), 0);
  cExifInfo::SetTagText(t, "Tests");
  EXPECT_EQ(t.count, 5u);
  EXPECT_EQ(std::string(t.data.begin(), t.data.end()), "Tests");
  // Moving from the field to data clears the old "Test" bytes out of the field.
  EXPECT_EQ(t.Value32(), 0u);

  cExifInfo none;
  // Only tags that are already there are updated; a record without size tags gains none.
  none.SetImageSize(640, 480);
  EXPECT_TRUE(none.ifd0.tags.empty() && none.exifIfd.tags.empty());

  cExifInfo info;
  info.ifd0.tags = {Tag(256, 3, 1), Tag(257, 4, 1), Tag(0xBC80, 4, 1), Tag(0xBC81, 4, 1),
                    Tag(274, 3, 1), Tag(282, 5, 1, LeRational({300, 1})), Tag(283, 5, 1)};
  info.exifIfd.tags = {Tag(0xA002, 4, 1), Tag(0xA003, 3, 1)};
  info.ifd0.tags[4].SetValue32(8);
  info.SetImageSize(70000, 480);
  EXPECT_EQ(info.ifd0.Find(256)->Value32(), 70000u);
  EXPECT_EQ(info.ifd0.Find(256)->type, 3);  // type and count stay
  EXPECT_EQ(info.ifd0.Find(0xBC80)->Value32(), 70000u);
  EXPECT_EQ(info.exifIfd.Find(0xA002)->Value32(), 70000u);
  EXPECT_EQ(info.ifd0.Find(257)->Value32(), 480u);
  EXPECT_EQ(info.ifd0.Find(0xBC81)->Value32(), 480u);
  EXPECT_EQ(info.exifIfd.Find(0xA003)->Value32(), 480u);
  EXPECT_EQ(info.Orientation(), 8u);
  info.ResetOrientation();
  EXPECT_EQ(info.Orientation(), 1u);
  // A field of many values is no orientation, whatever its first bytes hold.
  info.ifd0.Find(274)->count = 308;
  EXPECT_EQ(info.Orientation(), 0u);
  info.ifd0.Find(274)->count = 1;
  EXPECT_EQ(info.GetXResolution(), 300.0f);
  info.SetXResolution(96);
  EXPECT_EQ(info.ifd0.Find(282)->data, LeRational({96, 1}));
  // Tag 283 claims one rational but holds no bytes, so there is nothing to overwrite.
  info.SetYResolution(96);  // no data: nothing changes
  EXPECT_TRUE(info.ifd0.Find(283)->data.empty());

  auto copy = info.Clone();
  copy->ifd0.Find(282)->data[0] = 1;
  EXPECT_EQ(info.GetXResolution(), 96.0f);
  // The expected list is the original with the same single byte changed, which shows that the copy
  // matches in everything else and shares no data with its source.
  EXPECT_EQ(copy->ifd0, [&] {
    cExifTagList l = info.ifd0;
    l.Find(282)->data[0] = 1;
    return l;
  }());
}

// Hostile blocks end with an error or a cut value, never reading outside the block
// (AddressSanitizer watches) and never holding more value bytes than it has.
TEST(ExifBlock, HostileBlocks) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool ok;
  };
  std::vector<Case> cases;
  {
    cTiffBytes b(false);  // a RATIONAL claiming 2 GiB of values: cut to what is there
    // 0x10000000 x 8 is 2^31 bytes, but only 16 follow offset 26, so two whole rationals remain.
    b.Header().U16(1).Entry(0x011A, 5, 0x10000000, 26).U32(0).Rational(1, 2).Rational(3, 4);
    cases.push_back({"huge rational count", b.bytes, true});
  }
  {
    cTiffBytes b(true);  // count x 8 wraps 32 bits
    // 0x20000001 x 8 = 0x100000008, which would look like a harmless 8 in 32 bits.
    b.Header().U16(1).Entry(0x011A, 5, 0x20000001, 26).U32(0).Rational(1, 2);
    cases.push_back({"wrapping count", b.bytes, true});
  }
  {
    cTiffBytes b(false);
    // A value that lies outside costs only that value; the parse as a whole still succeeds, unlike
    // a directory that lies outside.
    b.Header().U16(1).Entry(0x010F, 2, 100, 0x7FFFFFF0).U32(0);
    cases.push_back({"value offset outside", b.bytes, true});
  }
  {
    cTiffBytes b(false);
    b.Header(4000);
    cases.push_back({"IFD0 outside", b.bytes, false});
  }
  {
    cTiffBytes b(false);  // Exif pointer back to IFD0
    b.Header().U16(1).Entry(0x8769, 4, 1, 8).U32(0);
    cases.push_back({"directory loop", b.bytes, false});
  }
  {
    cTiffBytes b(false);  // IFD1 is IFD0 again
    b.Header().U16(1).EntryShorts(274, 1, 1).U32(8);
    cases.push_back({"next-directory loop", b.bytes, false});
  }
  {
    cTiffBytes b(false);
    // 65,535 entries would need 786,420 bytes, and the block has 22.
    b.Header().U16(0xFFFF).Entry(274, 3, 1, 1);
    cases.push_back({"absurd entry count", b.bytes, false});
  }
  {
    cTiffBytes b(true);
    b.Header().U16(2).Entry(0x010F, 2, 100, 38);
    cases.push_back({"truncated directory", b.bytes, false});
  }
  {
    // Every entry points at the same 600 bytes: 2,000 x 600 would be 1.2 MB.
    cTiffBytes b(false);
    b.Header().U16(2000);
    // The offset is 8 + 2 + 2000 x 12 + 4 = 24014, just past the directory. The block has 24,614
    // bytes, so no more than 41 such copies could be held within its size.
    for (int i = 0; i < 2000; ++i) b.Entry(0x1000, 1, 600, 24014);
    b.U32(0);
    b.bytes.resize(b.bytes.size() + 600, 'v');
    cases.push_back({"overlapping values", b.bytes, false});
  }
  {
    cTiffBytes b(false);  // cut before the next-directory offset: values still read
    // The text starts at 22, where the next-directory offset would stand. Read as an offset,
    // "Cano" points far outside the 28 bytes, and that must not fail the parse.
    b.Header().U16(1).Entry(0x010F, 2, 6, 22).Text("Canon\0", 6);
    cases.push_back({"no next offset", b.bytes, true});
  }
  {
    cTiffBytes b(true);  // a GPS pointer claiming 72 bytes of its own
    // 18 LONGs are 72 bytes, so the field serves both as the place of the pointer's own values and
    // as the offset of the GPS directory. Only 26 bytes follow it.
    b.Header().U16(1).Entry(0x8825, 4, 18, 26).U32(0);
    b.U16(1).Entry(2, 5, 1, 44).U32(0).Rational(1, 2);
    cases.push_back({"long pointer", b.bytes, true});
  }
  cases.push_back({"short", {'I', 'I', 42}, false});
  cases.push_back({"wrong order", {'I', 'M', 42, 0, 8, 0, 0, 0}, false});
  cases.push_back({"wrong magic", {'I', 'I', 43, 0, 8, 0, 0, 0}, false});
  // The bytes are copied out before the temporary builder is destroyed at the end of the
  // statement.
  cases.push_back({"count all ones", cTiffBytes(false).Header().U16(1).Entry(1, 1, 0xFFFFFFFF, 0).U32(0).bytes, true});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cExifInfo info;
    EXPECT_EQ(ParseExifBlock(info, c.bytes.data(), c.bytes.size()), c.ok);
    std::uint64_t held = 0;
    // Checked for failed parses too: what was read before the error must obey the same limits.
    for (const cExifTagList* l : {&info.ifd0, &info.exifIfd, &info.gpsIfd, &info.ifd1}) {
      held += l->DataSize();
      for (const cExifTag& t : l->tags) {
        if (!t.data.empty()) {
          // A cut value must have its count cut with it, or the writer would lay out more bytes
          // than the tag holds.
          EXPECT_EQ(t.data.size(), t.ValueSize());
        }
      }
    }
    EXPECT_LE(held, c.bytes.size());
    // Whatever was kept can be written and read again.
    std::vector<std::uint8_t> out;
    ASSERT_TRUE(info.LayoutOffsets(false));
    ASSERT_TRUE(WriteExifBlock(info, out));
    cExifInfo again;
    EXPECT_TRUE(ParseExifBlock(again, out.data(), out.size()));
  }
  // The cut rational keeps its two whole values.
  cExifInfo info;
  // Relies on the huge rational count being the first case pushed.
  ASSERT_TRUE(ParseExifBlock(info, cases[0].bytes.data(), cases[0].bytes.size()));
  ASSERT_EQ(info.ifd0.tags.size(), 1u);
  EXPECT_EQ(info.ifd0.tags[0].count, 2u);
  EXPECT_EQ(info.ifd0.tags[0].data, LeRational({1, 2, 3, 4}));
  EXPECT_EQ(info.GetXResolution(), 0.5f);
}

}  // namespace
