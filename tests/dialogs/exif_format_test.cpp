/*
 * Checks the text shown for EXIF tags and the tables that text is built from. The fixture makes
 * tags from raw bytes, hands each one with its tag list to the formatter and compares the result;
 * the list's id decides which names and formats apply. Names are looked up through g_language, so
 * that pointer is set before the lookups and cleared before its table goes away. The last two
 * tests walk the name and descriptor tables by index and check ids, order and ranges.
 */
#include "dialogs/exif_format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "foundation/text_table.h"
#include "resources/identifier_table.h"
#include "resources/resource_ids.h"

namespace {

using PictureFile::cExifTag;
using PictureFile::cExifTagList;

class ExifFormat : public ::testing::Test {
 protected:
  void SetUp() override {
    language.LoadFallbackTable(kEnglishTexts, kEnglishTextCount);
    g_language = &language;
    main.id = 1;
    gps.id = 10;
  }
  // Clears the global before the language member it points to is destroyed.
  void TearDown() override { g_language = nullptr; }

  // The count is stored without comparing it to the bytes, so a test can claim more than the tag
  // holds. Up to four bytes go into the inline value, as in a TIFF entry, and longer ones into
  // data.
  static cExifTag Tag(std::uint16_t number, std::uint16_t type, std::uint32_t count,
                      std::vector<std::uint8_t> bytes) {
    cExifTag t;
    t.tag = number;
    t.type = type;
    t.count = count;
    // With no bytes both stores stay as constructed, and memcpy never gets a null source.
    if (bytes.empty()) return t;
    if (bytes.size() <= 4)
      std::memcpy(t.value, bytes.data(), bytes.size());
    else
      t.data = std::move(bytes);
    return t;
  }
  // Writes each numerator and then its denominator as 32-bit little-endian: 28/10 becomes 1C 00 00
  // 00 0A 00 00 00.
  static std::vector<std::uint8_t> Rationals(std::initializer_list<std::pair<std::uint32_t, std::uint32_t>> list) {
    std::vector<std::uint8_t> out;
    for (auto [n, d] : list)
      for (std::uint32_t v : {n, d})
        for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
    return out;
  }
  static cExifTag Rational(std::uint16_t number, std::uint16_t type,
                           std::initializer_list<std::pair<std::uint32_t, std::uint32_t>> list) {
    return Tag(number, type, std::uint32_t(list.size()), Rationals(list));
  }
  // Turns a missing result into a visible marker, so a tag without text differs from one whose
  // text is empty, such as tag 530 below.
  std::u16string Show(const cExifTagList& list, const cExifTag& tag) {
    const auto text = FormatExifValue(list, tag);
    return text ? *text : u"<nothing>";
  }

  cLanguage language;
  cExifTagList main, gps;
};

// Shutter and aperture values are exponents: 5/1 gives 1/2^5 = 1/32 and 3/1 gives 2^(3/2) = 2.8.
// Type 10 is signed, so 0xFFFFFFFF over 2 is -1/2. The bytes A0 0F read as 0x0FA0 = 4000, and
// 145/2 loses its fraction to give 72.
TEST_F(ExifFormat, CameraValuesReadAsPeopleWriteThem) {
  struct Case {
    cExifTag tag;
    std::u16string shown;
  } cases[] = {
      {Tag(36864, 7, 4, {'0', '2', '3', '0'}), u"2.30"},
      {Tag(36864, 7, 4, {'0', '1', '0', '0'}), u"1.0"},
      {Rational(33437, 5, {{28, 10}}), u"F 2.8"},
      {Rational(33434, 5, {{1, 60}}), u"1/60 ″"},
      {Rational(37386, 5, {{50, 1}}), u"50.00 mm"},
      {Tag(256, 4, 1, {0xA0, 0x0F, 0, 0}), u"4000 px"},
      {Rational(37377, 10, {{5, 1}}), u"5.00 Tv (1/32.00\")"},
      {Rational(37378, 5, {{3, 1}}), u"3.0 Av (F2.8)"},
      {Rational(37379, 10, {{0xFFFFFFFFu, 2}}), u"-0.50"},
      {Tag(37121, 7, 4, {1, 2, 3, 0}), u"YCbCr"},
      {Tag(271, 2, 6, {'C', 'a', 'n', 'o', 'n', 0}), u"Canon"},
      {Tag(37521, 2, 3, {'4', '2', 0}), u"0.42″"},
      {Rational(529, 5, {{299, 1000}, {587, 1000}, {114, 1000}}), u"[299/1000,587/1000,114/1000]"},
      {Rational(282, 5, {{145, 2}}), u"72"},
      {Tag(273, 4, 1, {8, 0, 0, 0}), u"<nothing>"},  // strip offsets have no descriptor
      {Tag(50341, 7, 5, {1, 2, 3, 4, 5}), u"5 bytes binary data"},
      {Tag(530, 3, 2, {2, 0, 1, 0}), u""},
      // Zero denominators give 0, and a zero numerator a bare 0.
      {Rational(33437, 5, {{28, 0}}), u"F 0.0"},
      {Rational(41988, 5, {{0, 0}}), u"0"},
      {Rational(37377, 10, {{5, 0}}), u"0.00 Tv (1/1.00\")"},
  };
  for (const Case& c : cases) EXPECT_EQ(Show(main, c.tag), c.shown) << c.tag.tag;
}

TEST_F(ExifFormat, ValueNamesAndNotSet) {
  cExifTagList ifd0;
  // The expected text is fetched by id, so this checks which name is picked and not its wording.
  EXPECT_EQ(Show(ifd0, Tag(274, 3, 1, {6, 0})), GetUIText(46182));
  // A value without a name still gives text, unlike a tag without a descriptor.
  EXPECT_EQ(Show(ifd0, Tag(274, 3, 1, {9, 0})), u"Not set");
  EXPECT_EQ(Show(main, Tag(37385, 3, 1, {24, 0})), GetUIText(46259));
  EXPECT_EQ(Show(gps, Tag(30, 3, 1, {1, 0})), u"처리 요망");  // a value-name kind without a table
  EXPECT_EQ(Show(gps, Tag(1, 2, 2, {'N', 0})), u"N");  // references are text
  EXPECT_EQ(Show(gps, Tag(5, 1, 1, {1})), GetUIText(46408));
  // Here the name is picked by a letter, not by a number.
  EXPECT_EQ(Show(gps, Tag(12, 2, 2, {'K', 0})), GetUIText(46411));
  cExifTagList other;
  // The same tag and value as in the first check; the list's id alone takes the text away.
  other.id = 2;
  EXPECT_EQ(Show(other, Tag(274, 3, 1, {6, 0})), u"<nothing>");
}

// Each coordinate takes its letter from the tag numbered one below it in the same list: 2 from 1,
// 4 from 3, 22 from 21. S and W make the decimal form negative and leave the degrees unsigned. 37
// + 33/60 is 37.55; the expected 37.549999 is that value in single precision.
TEST_F(ExifFormat, GpsCoordinatesInDegreesAndDecimal) {
  gps.tags.push_back(Tag(1, 2, 2, {'N', 0}));
  gps.tags.push_back(Tag(3, 2, 2, {'S', 0}));
  EXPECT_EQ(Show(gps, Rational(2, 5, {{37, 1}, {33, 1}, {0, 1}})), u"37° 33′ 0.0″ N (37.549999)");
  // 67/2 is 33.5 minutes, so the half minute moves into the seconds as 30.0.
  EXPECT_EQ(Show(gps, Rational(4, 5, {{37, 1}, {67, 2}, {0, 1}})), u"37° 33′ 30.0″ S (-37.558334)");
  // No reference: no letter, the sign kept.
  EXPECT_EQ(Show(gps, Rational(20, 5, {{37, 1}, {33, 1}})), u"37° 33′ 0.0″ (37.549999)");
  gps.tags.push_back(Tag(21, 2, 2, {'W', 0}));
  EXPECT_EQ(Show(gps, Rational(22, 5, {{126, 1}, {58, 1}, {30, 1}})), u"126° 58′ 30.0″ W (-126.974998)");
  // Degrees alone are too few, while degrees and minutes above pass with zero seconds.
  EXPECT_EQ(Show(gps, Rational(22, 5, {{37, 1}})), u"<nothing>");
  // Hours and minutes below ten are padded with a space, not a zero.
  EXPECT_EQ(Show(gps, Rational(7, 5, {{9, 1}, {5, 1}, {30, 1}})), u" 9: 5:30");
  EXPECT_EQ(Show(gps, Tag(0, 1, 4, {2, 3, 0, 0})), u"2.3");
  EXPECT_EQ(Show(gps, Rational(6, 5, {{1234, 10}})), u"123.40 m");
}

// The data starts with two 16-bit big-endian sizes, columns first, followed by one byte per cell:
// 0 is R, 1 is G, 2 is B. Eight bytes therefore leave room for four cells.
TEST_F(ExifFormat, CfaPatternsPrintWhatTheirDataHolds) {
  EXPECT_EQ(Show(main, Tag(41730, 7, 8, {0, 2, 0, 2, 0, 1, 1, 2})), u"[R,G],[G,B]");
  // 4 x 4 claimed in 8 bytes: only the four entries present.
  EXPECT_EQ(Show(main, Tag(41730, 7, 8, {0, 4, 0, 4, 0, 1, 1, 2})), u"[R,G,G,B]");
  // Three bytes cannot hold both sizes, which gives a message instead of a pattern.
  EXPECT_EQ(Show(main, Tag(41730, 7, 3, {0, 2, 0})), u"포맷 설정이 이상합니다.");
  // A count claiming 200 bytes of a 6-byte buffer reads six.
  EXPECT_EQ(Show(main, Tag(41730, 7, 200, {0, 2, 0x80, 2, 0, 1})), u"");
  // Cell value 9 has no letter; its place stays empty but its comma is kept.
  EXPECT_EQ(Show(main, Tag(41730, 7, 6, {0, 2, 0, 1, 0, 9})), u"[R,]");
}

TEST_F(ExifFormat, CommentsByCharacterCode) {
  // The first eight bytes name the character code. Then come UTF-16 units, low byte first: 5C D5
  // is U+D55C. The zero unit ends the text, so the x after it is not shown.
  std::vector<std::uint8_t> unicode = {'U', 'N', 'I', 'C', 'O', 'D', 'E', 0, 'H', 0, 0x5C, 0xD5, 0, 0, 'x', 0};
  EXPECT_EQ(Show(main, Tag(37510, 7, std::uint32_t(unicode.size()), unicode)), u"H한");
  std::vector<std::uint8_t> ascii = {'A', 'S', 'C', 'I', 'I', 0, 0, 0, 'h', 'i', 0, 'x'};
  EXPECT_EQ(Show(main, Tag(37510, 7, std::uint32_t(ascii.size()), ascii)), u"hi");
  // The code fills the whole value, so the text is empty but present.
  std::vector<std::uint8_t> eight = {'A', 'S', 'C', 'I', 'I', 0, 0, 0};
  EXPECT_EQ(Show(main, Tag(37510, 7, 8, eight)), u"");
  // A comment claiming a megabyte of an 12-byte buffer reads twelve.
  EXPECT_EQ(Show(main, Tag(37510, 7, 1 << 20, {0, 0, 0, 0, 0, 0, 0, 0, 'o', 'k', 'a', 'y'})), u"okay");
}

TEST_F(ExifFormat, ReadsStayWithinTheTagsBytes) {
  // Text of count 100 without a buffer holds nothing; the inline bytes are
  // not text then.
  EXPECT_EQ(Show(main, Tag(42036, 2, 100, {'L', 'e', 'n', 's'})), u"");
  // The same four bytes are text once the count says they fit inline.
  EXPECT_EQ(Show(main, Tag(42036, 2, 4, {'L', 'e', 'n', 's'})), u"Lens");
  // Rationals claiming 50 values in two.
  EXPECT_EQ(Show(main, Tag(529, 5, 50, Rationals({{1, 2}, {3, 4}}))), u"[1/2,3/4]");
  // Aperture with no bytes at all.
  EXPECT_EQ(Show(main, Tag(37378, 5, 1, {})), u"<nothing>");
  // Nine bytes are claimed but two are held, and those sit in the inline value.
  EXPECT_EQ(Show(main, Tag(36864, 7, 9, {'0', '2'})), u"<nothing>");
  // XP text as UTF-16 with an odd count.
  EXPECT_EQ(Show(main, Tag(40091, 1, 5, {'H', 0, 'i', 0, 'x'})), u"Hi");
}

TEST(ExifTables, NameIdsFollowTheRun) {
  EXPECT_EQ(ExifNamedTagCount(), 407u);
  EXPECT_EQ(ExifTagNameId(42032), 46161);
  EXPECT_EQ(ExifTagNameId(65000), 46025);
  EXPECT_EQ(ExifTagNameId(1), 45748);
  EXPECT_EQ(ExifTagNameId(65112), 46175);
  EXPECT_EQ(ExifTagNameId(273), 0);
  // Every id of the run but the 23 left out is used once.
  std::set<std::int32_t> used;
  // The set drops duplicates, so its size can be compared with the number of tags.
  for (std::size_t i = 0; i < ExifNamedTagCount(); ++i) used.insert(ExifTagNameId(ExifNamedTagAt(i)));
  std::vector<std::int32_t> missing;
  // The run has 428 ids; without the 21 listed below, 407 remain, one for each named tag.
  for (std::int32_t id = 45748; id <= 46175; ++id)
    if (!used.count(id)) missing.push_back(id);
  const std::vector<std::int32_t> expected = {45766, 45770, 45779, 45800, 45832, 45833, 45845, 45916,
                                              45932, 45995, 46048, 46049, 46050, 46051, 46059, 46096,
                                              46112, 46113, 46154, 46159, 46160};
  EXPECT_EQ(missing, expected);  // 46025 and 46161 are given to their two tags
  EXPECT_EQ(used.size(), 407u);
  EXPECT_EQ(ExifGpsTagNameId(1), 0);
  EXPECT_EQ(ExifGpsTagNameId(29), 0);
  EXPECT_EQ(ExifGpsTagNameId(28), 46399);
}

TEST(ExifTables, EveryNameAndDescriptorIsInRange) {
  cLanguage language;
  language.LoadFallbackTable(kEnglishTexts, kEnglishTextCount);
  g_language = &language;
  for (std::size_t i = 0; i < ExifNamedTagCount(); ++i)
    EXPECT_NE(std::u16string(ExifTagName(ExifNamedTagAt(i))), u"") << ExifNamedTagAt(i);
  EXPECT_EQ(std::u16string(ExifTagName(271)), u"Make");
  EXPECT_EQ(std::u16string(ExifTagName(33437)), u"F Number");
  // The remaining checks read descriptors and run without a language.
  g_language = nullptr;
  EXPECT_EQ(ExifDescriptorCount(false), 418u);
  EXPECT_EQ(ExifDescriptorCount(true), 32u);
  for (bool g : {false, true})
    for (std::size_t i = 0; i < ExifDescriptorCount(g); ++i) {
      const cExifDescriptor& d = ExifDescriptorAt(g, i);
      // Kind, prefix and unit must stay below these limits.
      EXPECT_LT(d.kind, 16);
      EXPECT_LT(d.prefix, 9);
      EXPECT_LT(d.unit, 25);
      if (i) {
        // Strictly rising tags also rule out duplicates.
        EXPECT_LT(ExifDescriptorAt(g, i - 1).tag, d.tag);
      }
    }
  EXPECT_EQ(ExifValueFormat(*FindExifDescriptor(33437)), u"F %0.1f");
  EXPECT_EQ(ExifValueFormat(*FindExifDescriptor(33434)), u"%d/%d ″");
  EXPECT_EQ(ExifValueFormat(*FindExifGpsDescriptor(15)), u"%0.2f °");
  // Prefix 9 and, in the next check, unit 25 are the first values past the limits above; both give
  // an empty format.
  EXPECT_EQ(ExifValueFormat({1, 9, 9, 0}), u"");
  EXPECT_EQ(ExifValueFormat({1, 9, 0, 25}), u"");
}

}  // namespace
