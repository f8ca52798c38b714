// The workspace features' arithmetic and decisions: named layouts, tab hover
// pictures and tab menus, DDE execute commands, the companion record, the home
// page's layout and emblem, and the window switcher's rows and steps.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/mainframe/core/workspace_model.h"
#include "resources/resource_ids.h"

using namespace WorkspaceModel;

namespace {

// The index counts positions, so removing an entry shifts everything behind it: with layout 2
// current, deleting 0 or 1 must give 1 for the same layout to stay selected.
TEST(NamedLayouts, DeletingMovesTheCurrentIndexWithItsLayout) {
  const struct {
    // Signed, because -1 stands for no current layout. Decrementing it like a real index would
    // give -2, which the row with -1 rules out.
    std::int64_t current;
    std::size_t deleted;
    std::int64_t expected;
  } cases[] = {
      {2, 2, -1},   // the current one goes: the mode's own block
      {2, 0, 1},    // an earlier one: still the same layout, one lower
      {2, 1, 1},
      {2, 3, 2},    // a later one: no change
      {-1, 0, -1},  // none current
      {0, 0, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CurrentAfterDelete(c.current, c.deleted), c.expected) << c.current << " " << c.deleted;
}

TEST(NamedLayouts, EmptyNameTakesTheDefault) {
  EXPECT_EQ(NewLayoutName(u"", u"Layout"), u"Layout");
  EXPECT_EQ(NewLayoutName(u"Paint", u"Layout"), u"Paint");
  // The valid range runs from 0 to count - 1, so an index kept for one list has to be checked
  // again before it is used on a shorter one.
  EXPECT_TRUE(LayoutIndexValid(1, 2));
  EXPECT_FALSE(LayoutIndexValid(4, 2));  // desktop layout 4 read against two tablet layouts
  EXPECT_FALSE(LayoutIndexValid(-1, 2));
}

TEST(NamedLayouts, ResetSizesFromTheFontHeight) {
  const cToolAttrSizes sizes = ResetToolAttrSizes(15);
  EXPECT_EQ(sizes.browseAndView, (cPoint{263, 263}));
  EXPECT_EQ(sizes.edit, (cPoint{263, 263}));
  EXPECT_EQ(sizes.batch, (cPoint{394, 263}));
  const struct {
    std::int32_t kind;
    cPoint expected;
  } kinds[] = {{1, {263, 263}}, {2, {263, 263}}, {6, {263, 263}}, {7, {394, 263}},
               {9, {394, 263}}, {0, {263, 263}}, {10, {263, 263}}, {-1, {263, 263}}};
  // Three different sizes are needed here: the reset sizes for browsing and editing are both 263
  // by 263, so swapping those two would go unnoticed.
  cToolAttrSizes distinct{{1, 1}, {2, 2}, {3, 3}};
  for (const auto& k : kinds) {
    const cPoint got = ToolAttrSizeForPageKind(distinct, k.kind);
    // Kind 1 takes the first size and kinds 7 to 9 the third. All other values, including the
    // out-of-range 0, 10 and -1, fall back to the second.
    const cPoint want = k.kind == 1 ? cPoint{1, 1} : (k.kind >= 7 && k.kind <= 9) ? cPoint{3, 3} : cPoint{2, 2};
    EXPECT_EQ(got, want) << k.kind;
  }
}

// The expected sizes follow from raising each side to at least 160, then scaling the result into a
// 160 by 160 box with fractions dropped. So 50 by 30 becomes a full square, and 6000 by 4000 gives
// 4000 * 160 / 6000 = 106.
TEST(TabPopup, SizeAndPlacement) {
  const struct {
    cPoint picture, expected;
  } cases[] = {
      {{400, 200}, {160, 80}},
      {{50, 30}, {160, 160}},
      {{200, 400}, {80, 160}},
      {{50, 300}, {85, 160}},  // (160, 300) fitted: 160 * 160 / 300
      {{160, 160}, {160, 160}},
      {{6000, 4000}, {160, 106}},
  };
  for (const auto& c : cases) EXPECT_EQ(TabPopupSize(c.picture), c.expected) << c.picture.x << "x" << c.picture.y;
  // The popup is centred on the first argument and never starts left of 0: 30 - 80 = -50 becomes
  // 0, while 300 - 80 = 220 stays.
  EXPECT_EQ(TabPopupLeft(30, 160), 0);
  EXPECT_EQ(TabPopupLeft(80, 160), 0);
  EXPECT_EQ(TabPopupLeft(300, 160), 220);
}

// Entries come in groups, and a separator stands only between groups that have entries. With two
// tabs the bulk close commands are absent; with three, Home gains only the one that spares the
// current tab.
TEST(TabMenu, ItemsByChildAndTabCount) {
  const std::int32_t sep = 0;
  EXPECT_EQ(TabMenuItems(ChildKind::Home, 2), (std::vector<std::int32_t>{ID_FILE_NEW}));
  EXPECT_EQ(TabMenuItems(ChildKind::Home, 3),
            (std::vector<std::int32_t>{ID_WINDOW_CLOSE_ALL_BUT_THIS, sep, ID_FILE_NEW}));
  EXPECT_EQ(TabMenuItems(ChildKind::Editing, 3),
            (std::vector<std::int32_t>{ID_BROWSE_FIND_CURRENT_FILE, sep, ID_WINDOW_CLOSE, ID_WINDOW_CLOSE_ALL,
                                       ID_WINDOW_CLOSE_ALL_BUT_THIS, sep, ID_FILE_NEW}));
  EXPECT_EQ(TabMenuItems(ChildKind::Browse, 2), (std::vector<std::int32_t>{ID_WINDOW_CLOSE, sep, ID_FILE_NEW}));
  EXPECT_EQ(TabMenuItems(ChildKind::View, 2),
            (std::vector<std::int32_t>{ID_BROWSE_FIND_CURRENT_FILE, sep, ID_WINDOW_CLOSE, sep, ID_FILE_NEW}));
}

// The path is what lies between the 7 characters of the opening, such as [open(", and the last 3
// characters, which are dropped without being checked. At least 11 characters are needed, so an
// accepted path is never empty. Command words match in either case, but the clipboard command must
// be the entire text, so a trailing space defeats it.
TEST(DdeExecute, Table) {
  const struct {
    const char16_t* text;
    DdeCommand command;
    const char16_t* path;
  } cases[] = {
      {u"[open_from_clipboard()]", DdeCommand::OpenFromClipboard, u""},
      {u"[OPEN_FROM_CLIPBOARD()]", DdeCommand::OpenFromClipboard, u""},
      {u"[open_from_clipboard()] ", DdeCommand::None, u""},
      {u"[open(\"C:\\a.png\")]", DdeCommand::Open, u"C:\\a.png"},
      {u"[OPEN(\"C:\\a.png\")]", DdeCommand::Open, u"C:\\a.png"},
      {u"[edit(\"C:\\a.png\")]", DdeCommand::Edit, u"C:\\a.png"},
      {u"[Edit(\"x\")]", DdeCommand::Edit, u"x"},        // 11 characters: processed
      {u"[open(\"\")]", DdeCommand::None, u""},         // 10 characters: ignored
      {u"[open(\"C:\\a.png", DdeCommand::Open, u"C:\\a."},  // no closers: three lost
      {u"[print(\"C:\\a.png\")]", DdeCommand::None, u""},
      {u"", DdeCommand::None, u""},
      {u"[open(", DdeCommand::None, u""},
  };
  for (const auto& c : cases) {
    const cDdeRequest r = ParseDdeExecute(c.text);
    EXPECT_EQ(int(r.command), int(c.command)) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    EXPECT_EQ(r.path, c.path);
  }
  // Null stays out of the table because the loop's failure message measures the length of the
  // text.
  EXPECT_EQ(int(ParseDdeExecute(nullptr).command), int(DdeCommand::None));
}

// A record buffer with its fields at the documented offsets.
struct cRecordBytes {
  // Starts zeroed, so a text shorter than its field is already terminated and unset flags read as
  // false.
  std::vector<unsigned char> bytes = std::vector<unsigned char>(kCompanionRecordSize, 0);
  // The offset is in bytes while the text counts 16-bit units, hence the factor 2. Units are
  // stored low byte first and no terminator is written, which lets a test fill a field completely.
  void Text(std::size_t offset, const std::u16string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      bytes[offset + 2 * i] = static_cast<unsigned char>(text[i] & 0xFF);
      bytes[offset + 2 * i + 1] = static_cast<unsigned char>(text[i] >> 8);
    }
  }
  // Stored low byte first. Going through the unsigned type keeps the shifts well defined for
  // negative values.
  void Int(std::size_t offset, std::int32_t v) {
    for (int i = 0; i < 4; ++i) bytes[offset + std::size_t(i)] = static_cast<unsigned char>(std::uint32_t(v) >> (8 * i));
  }
};

// The three paths take 260 units, or 520 bytes, each, and the three names 32 units, or 64 bytes,
// each, so the numbers begin at 1688 + 64 = 1752. Every field gets its own value, so a wrong
// offset shows up as a mismatch.
TEST(CompanionRecord, FieldsAtTheirOffsets) {
  cRecordBytes r;
  r.Text(0, u"C:\\doc.tmv");
  r.Text(520, u"C:\\out\\shot.png");
  r.Text(1040, u"C:\\out\\small.png");
  r.Text(1560, u"Korean");
  r.Text(1624, u"Brush");
  r.Text(1688, u"Layer 1");
  r.Int(1752, 90);
  // The flag is a single byte; the next number starts at 1760, leaving three unused bytes that
  // keep it on a multiple of four.
  r.bytes[1756] = 1;
  r.Int(1760, 320);
  r.Int(1764, 200);
  r.bytes[1768] = 1;
  r.Int(1772, 1024);
  r.Int(1776, 768);
  cCompanionRecord record;
  ASSERT_TRUE(ReadCompanionRecord(r.bytes.data(), r.bytes.size(), record));
  EXPECT_EQ(record.documentPath, u"C:\\doc.tmv");
  EXPECT_EQ(record.capturePath, u"C:\\out\\shot.png");
  EXPECT_EQ(record.reducedPath, u"C:\\out\\small.png");
  EXPECT_EQ(record.language, u"Korean");
  EXPECT_EQ(record.toolName, u"Brush");
  EXPECT_EQ(record.objectName, u"Layer 1");
  EXPECT_EQ(record.quality, 90);
  EXPECT_TRUE(record.writeReduced);
  EXPECT_EQ(record.reducedWidth, 320);
  EXPECT_EQ(record.reducedHeight, 200);
  EXPECT_TRUE(record.resize);
  EXPECT_EQ(record.width, 1024);
  EXPECT_EQ(record.height, 768);
}

TEST(CompanionRecord, ShortAndUnterminatedRecordsStayInside) {
  // Read from a heap block of exactly the declared size, so a read past it is an
  // AddressSanitizer failure.
  cRecordBytes r;
  // One byte too few must already refuse the whole record.
  std::vector<unsigned char> shortRecord(r.bytes.begin(), r.bytes.end() - 1);
  cCompanionRecord record;
  EXPECT_FALSE(ReadCompanionRecord(shortRecord.data(), shortRecord.size(), record));
  EXPECT_FALSE(ReadCompanionRecord(nullptr, kCompanionRecordSize, record));
  // Every text field filled to its end without a NUL.
  r.Text(0, std::u16string(260, u'a'));
  // 260 units fill the field exactly up to the next one. A reader that only looked for a NUL would
  // run on into the neighbour, and the different letters would reveal it.
  r.Text(520, std::u16string(260, u'b'));
  r.Text(1040, std::u16string(260, u'c'));
  r.Text(1560, std::u16string(32, u'd'));
  r.Text(1624, std::u16string(32, u'e'));
  r.Text(1688, std::u16string(32, u'f'));
  ASSERT_TRUE(ReadCompanionRecord(r.bytes.data(), r.bytes.size(), record));
  EXPECT_EQ(record.documentPath, std::u16string(260, u'a'));
  EXPECT_EQ(record.capturePath, std::u16string(260, u'b'));
  EXPECT_EQ(record.language, std::u16string(32, u'd'));
  EXPECT_EQ(record.objectName, std::u16string(32, u'f'));
}

TEST(CompanionRecord, ToolNamesAndReducedCapture) {
  EXPECT_EQ(CompanionToolCommand(u"Select"), ID_TOOL_SELECT);
  // Tool names are case sensitive, unlike the DDE commands; 0 means no such tool.
  EXPECT_EQ(CompanionToolCommand(u"select"), 0);
  EXPECT_EQ(CompanionToolCommand(u"Gradation"), ID_TOOL_GRADATION_FILL);
  EXPECT_EQ(CompanionToolCommand(u"Brush"), ID_TOOL_BRUSH);
  EXPECT_EQ(CompanionToolCommand(u""), 0);
  cCompanionRecord record;
  record.writeReduced = true;
  record.reducedWidth = 800;
  record.reducedHeight = 600;
  // The smaller file is written only if the capture exceeds the reduced size in both directions:
  // 801 by 600 is wider but no taller than 800 by 600, so it does not count.
  EXPECT_FALSE(WritesReducedCapture(record, {800, 600}));  // equal: one file
  EXPECT_FALSE(WritesReducedCapture(record, {801, 600}));
  EXPECT_TRUE(WritesReducedCapture(record, {801, 601}));
  record.writeReduced = false;
  EXPECT_FALSE(WritesReducedCapture(record, {1600, 1200}));
}

TEST(CompanionRecord, LanguageNamesAndCapturePaths) {
  for (const char16_t* name : {u"Korean", u"English", u"Deutsch (Schweiz)"}) EXPECT_TRUE(IsPlainLanguageName(name));
  // A name must be a single plain path component: no separators, no drive colon, no parent step,
  // and no Windows device name in either case.
  for (const char16_t* name : {u"..\\x", u"../x", u"..", u"", u"a\\b", u"C:x", u"NUL", u"com1"})
    EXPECT_FALSE(IsPlainLanguageName(name));
  for (const char16_t* path : {u"C:\\out\\shot.png", u"d:/a/b.jpg", u"Z:\\x.bmp"}) EXPECT_TRUE(IsSafeCapturePath(path));
  // Only a full drive path to a named file passes. On Windows, C:shot.png depends on the drive's
  // current folder, NUL.png still means the device, and a second colon selects a stream within a
  // file.
  for (const char16_t* path : {u"shot.png", u"out\\shot.png", u"\\\\server\\share\\a.png", u"\\\\?\\C:\\a.png",
                               u"\\\\.\\PhysicalDrive0", u"C:\\a\\..\\..\\Windows\\x.png", u"C:shot.png",
                               u"C:\\NUL.png", u"C:\\a.png:stream", u"C:\\", u"\\a.png", u"C:\\a\\\\b.png"})
    EXPECT_FALSE(IsSafeCapturePath(path)) << std::string(path, path + std::char_traits<char16_t>::length(path));
}

TEST(HomePage, LayoutAtFontFifteen) {
  const cHomeLayout l = LayoutHomePage(800, 600, 15, 22);
  // The 22-high label row separates the two lists: the start list ends at 428, where the label
  // begins, and the recent list starts at 428 + 22 = 450.
  EXPECT_EQ(l.label, (cPoint{12, 600 - 22 - 150}));
  EXPECT_EQ(l.logo, (cPoint{12, 55}));
  EXPECT_EQ(l.title, (cPoint{54, 45}));
  EXPECT_EQ(l.startList, cRect(8, 105, 8 + 800 - 3 - 8, 600 - 22 - 150));
  // The recent list is 142 high, 150 above the bottom edge.
  EXPECT_EQ(l.recentList, cRect(8, 450, 797, 592));
  EXPECT_EQ(HomeThumbnailSize(15), (cPoint{90, 60}));
  // Both results fit 128 + (L - 128) * 0.75. For 240 that is 128 + 84 = 212; for 30 it is 128 - 73
  // = 55, where rounding down instead of truncating would give 54.
  EXPECT_EQ(EmblemLightness(240), 212);
  EXPECT_EQ(EmblemLightness(30), 55);  // -73.5 truncated toward zero
}

// With notices the start band is shared: the notices take its right third (at least
// 200, but never more than half), 8 pixels apart.
TEST(HomePage, NoticesTakeTheRightOfTheStartBand) {
  struct Case {
    std::int32_t width;
    std::int32_t noticeWidth;
  } cases[] = {{800, 263}, {400, 194}, {300, 144}};
  // At width 800 the band is 797 - 8 = 789 wide, and a third is 263. At 400 it is 389: a third is
  // under 200, but 200 exceeds half, so 194 wins. At 300, half of 289 gives 144.
  for (const Case& c : cases) {
    const cHomeLayout plain = LayoutHomePage(c.width, 600, 15, 22);
    const cHomeLayout l = LayoutHomePage(c.width, 600, 15, 22, true);
    EXPECT_EQ(l.noticeList.right, plain.startList.right) << c.width;
    EXPECT_EQ(l.noticeList.Width(), c.noticeWidth) << c.width;
    EXPECT_EQ(l.noticeList.top, plain.startList.top);
    EXPECT_EQ(l.noticeList.bottom, plain.startList.bottom);
    EXPECT_EQ(l.startList.right, l.noticeList.left - 8) << c.width;
    EXPECT_EQ(l.recentList, plain.recentList);
  }
  // Without the notices argument the rectangle stays empty.
  EXPECT_EQ(LayoutHomePage(800, 600, 15, 22).noticeList, cRect());
}

TEST(HomePage, EmblemPointsFollowTheRotation) {
  // H = 600: s = 100, centre (300, 300), turned by -45 degrees.
  const auto quads = HomeEmblem(600, {0, 0});
  EXPECT_EQ(quads[0][0], (cPoint{300, 158}));   // A (1, -1): (0, -141.42)
  // The exact x is 300 - 565.69 = -265.69, so -265 shows that coordinates are cut toward zero, not
  // rounded down.
  EXPECT_EQ(quads[0][1], (cPoint{-265, -407}));  // A (1, -9): (-565.69, -707.11)
  EXPECT_EQ(quads[2][2], (cPoint{1855, 17}));   // C (13, 9): (1555.63, -282.84)
  // Behind a child at (100, 50) the same emblem continues.
  const auto moved = HomeEmblem(600, {100, 50});
  // The child's origin is simply subtracted: (300 - 100, 158 - 50).
  EXPECT_EQ(moved[0][0], (cPoint{200, 108}));
}

TEST(WindowSwitcher, RowsAndSteps) {
  EXPECT_EQ(SwitcherRows(7, 3), 3);
  // Ten entries in threes would need four rows, but the result is held at 3; an empty list still
  // gets one row.
  EXPECT_EQ(SwitcherRows(10, 3), 3);
  EXPECT_EQ(SwitcherRows(3, 3), 1);
  EXPECT_EQ(SwitcherRows(4, 3), 2);
  EXPECT_EQ(SwitcherRows(0, 3), 1);
  // Both directions wrap around. With nothing current, a forward step lands on the first entry
  // while a backward step leaves -1, and an empty list yields -1 instead of an index.
  const struct {
    std::int64_t current, count;
    bool back;
    std::int64_t expected;
  } steps[] = {
      {0, 3, false, 1}, {2, 3, false, 0}, {-1, 3, false, 0}, {0, 3, true, 2},
      {1, 3, true, 0},  {-1, 3, true, -1}, {0, 0, false, -1}, {0, 1, false, 0},
  };
  for (const auto& s : steps)
    EXPECT_EQ(SwitcherStep(s.current, s.count, s.back), s.expected) << s.current << "/" << s.count << " " << s.back;
}

}  // namespace
