// The browse list's decisions: listing, command states, thumbnail steps, texts and the
// merged context menu (both builds).
#include <gtest/gtest.h>

#include "browser/browse_list_model.h"
#include "resources/resource_ids.h"

using namespace BrowseList;

TEST(BrowseListModel, IncludeItemTable) {
  // Columns match the arguments of IncludeItem in order, with the expected result last. A zip
  // folder sets both folder and stream, and the images-only filter then treats it as a file:
  // hidden with the filter on, shown with it off. A virtual folder stays visible without a path,
  // while a non-folder without a path is hidden even when it is supported and the filter is off.
  struct Row {
    const char* what;
    bool folder, stream, hasPath, imagesOnly, supported, shown;
  } rows[] = {
      {"folder", true, false, true, true, false, true},
      {"virtual folder", true, false, false, true, false, true},
      {"zip folder is a file", true, true, true, true, false, false},
      {"zip folder, all files", true, true, true, false, false, true},
      {"non-file-system item", false, false, false, false, true, false},
      {"picture, images only", false, false, true, true, true, true},
      {"text file, images only", false, false, true, true, false, false},
      {"text file, all files", false, false, true, false, false, true},
  };
  // The row's text is streamed into the assertion, so a failure names the case and the remaining
  // rows still run.
  for (const Row& r : rows)
    EXPECT_EQ(IncludeItem(r.folder, r.stream, r.hasPath, r.imagesOnly, r.supported), r.shown) << r.what;
}

TEST(BrowseListModel, JpegExtensionsFoldCase) {
  EXPECT_TRUE(ExtensionContainsJpeg(u"C:\\cam\\DSC0001.JPG"));
  EXPECT_TRUE(ExtensionContainsJpeg(u"a.JpEg"));
  // Letters before the last dot must not count: the extension here is png, although the stem reads
  // jpg.
  EXPECT_FALSE(ExtensionContainsJpeg(u"jpg.png"));
  EXPECT_TRUE(IsJpegExtension(u"x.JPE"));
  // The whole extension has to match, so a longer one that merely starts with jpg is refused. A
  // name without a dot has no extension at all, whatever its letters.
  EXPECT_FALSE(IsJpegExtension(u"x.jpgx"));
  EXPECT_FALSE(IsJpegExtension(u"jpg"));
}

namespace {

// Leaves every other member at its default; the delete test relies on this and sets attributes on
// one item afterwards.
cItemFacts File(const char16_t* path, bool supported) {
  cItemFacts f;
  f.path = path;
  f.supported = supported;
  return f;
}
// Supported is not set here, yet the batch command below still accepts a folder next to a picture.
cItemFacts Folder(const char16_t* path) {
  cItemFacts f;
  f.path = path;
  f.folder = true;
  return f;
}

}  // namespace

TEST(BrowseListModel, CommandStatesForSelections) {
  cListFacts facts;
  // The order matters: each selected vector in the rows is parallel to these four items, namely
  // folder, JPEG, PNG, text file. {false, true, true, false} therefore selects the JPEG and the
  // PNG, which is enough for stripping Exif but not for rotation from Exif.
  facts.items = {Folder(u"C:\\p\\sub"), File(u"C:\\p\\DSC0001.JPG", true), File(u"C:\\p\\b.png", true),
                 File(u"C:\\p\\notes.txt", false)};
  // This mode is what makes the list view command the checked one and the thumbnail command
  // unchecked further down.
  facts.viewMode = 3;
  struct Row {
    const char* what;
    std::vector<bool> selected;
    std::uint32_t id;
    bool enabled;
  } rows[] = {
      {"strip Exif of an upper-case camera name", {false, true, false, false}, ID_IMAGE_REMOVE_EXIF, true},
      {"rotation from Exif of an upper-case camera name", {false, true, false, false}, ID_IMAGE_ROTATION_FROM_EXIF, true},
      {"strip Exif: one JPEG among others", {false, true, true, false}, ID_IMAGE_REMOVE_EXIF, true},
      {"rotation from Exif needs every item a JPEG", {false, true, true, false}, ID_IMAGE_ROTATION_FROM_EXIF, false},
      {"strip Exif of a PNG", {false, false, true, false}, ID_IMAGE_REMOVE_EXIF, false},
      {"batch: folder and picture", {true, true, false, false}, ID_BROWSE_BATCH_ADD, true},
      {"batch: a text file spoils it", {false, true, false, true}, ID_BROWSE_BATCH_ADD, false},
      {"batch: nothing selected", {false, false, false, false}, ID_BROWSE_BATCH_ADD, false},
      {"open: pictures only", {false, true, true, false}, ID_BROWSE_OPEN, true},
      {"open: a folder spoils it", {true, true, false, false}, ID_BROWSE_OPEN, false},
      {"turn: one picture among text", {false, false, true, true}, ID_IMAGE_ROTATE_RIGHT_90, true},
      {"turn: text alone", {false, false, false, true}, ID_IMAGE_ROTATE_RIGHT_90, false},
      {"rename needs a selection", {false, false, false, false}, ID_BROWSE_RENAME, false},
      {"slide show: the list holds a picture", {false, false, false, false}, ID_VIEW_SLIDE_SHOW, true},
  };
  for (const Row& r : rows) {
    // The summary depends on the selection, so it has to be computed again after each change of
    // facts.selected.
    facts.selected = r.selected;
    const cCommandState s = CommandState(r.id, facts, Summarise(facts));
    // Answered and enabled are separate results: a disabled command is still answered here,
    // whereas an unanswered one is left for another handler.
    EXPECT_TRUE(s.answered) << r.what;
    EXPECT_EQ(s.enabled, r.enabled) << r.what;
  }
  facts.selected = {false, false, false, false};
  const cSelectionSummary summary = Summarise(facts);
  EXPECT_TRUE(CommandState(ID_BROWSE_VIEW_LIST, facts, summary).checked);
  EXPECT_FALSE(CommandState(ID_BROWSE_VIEW_THUMBNAIL, facts, summary).checked);
  // Next and Previous are left to the next handler; focus commands only with the focus.
  EXPECT_FALSE(CommandState(ID_FILE_NEXT, facts, summary).answered);
  EXPECT_FALSE(CommandState(ID_SELECT_ALL, facts, summary).answered);
  // The summary from before this change is passed again, so Select All can only turn from
  // unanswered to enabled through the focus flag in facts.
  facts.listHasFocus = true;
  EXPECT_TRUE(CommandState(ID_SELECT_ALL, facts, summary).enabled);
  // Focus alone is not enough for Copy, since nothing is selected.
  EXPECT_FALSE(CommandState(ID_EDIT_COPY, facts, summary).enabled);
  // Items and selected are cleared together to keep them the same length. An empty list has
  // nothing to select and no picture to show, so both commands go off.
  facts.items.clear();
  facts.selected.clear();
  EXPECT_FALSE(CommandState(ID_SELECT_ALL, facts, Summarise(facts)).enabled);
  EXPECT_FALSE(CommandState(ID_VIEW_SLIDE_SHOW, facts, Summarise(facts)).enabled);
}

TEST(BrowseListModel, DeleteRefusedForProtectedItems) {
  cListFacts facts;
  // Select All goes unanswered without the focus, so it is set here to keep a missing focus from
  // being the cause of the refusal below.
  facts.listHasFocus = true;
  facts.items = {File(u"a.jpg", true), File(u"b.jpg", true)};
  // Only the second item carries the attribute. Selecting the first alone leaves deletion enabled;
  // adding the second refuses it for the whole selection.
  facts.items[1].attributes = 0x40;
  facts.selected = {true, false};
  EXPECT_TRUE(CommandState(ID_BROWSE_DELETE, facts, Summarise(facts)).enabled);
  facts.selected = {true, true};
  EXPECT_FALSE(CommandState(ID_EDIT_DELETE, facts, Summarise(facts)).enabled);
}

TEST(BrowseListModel, ThumbnailSizeSteps) {
  const cPoint configured{120, 96};  // aspect 5:4
  cPoint size = configured;
  int steps = 0;
  // Ends when a step returns the size it was given, which happens at the upper bound.
  while (true) {
    const cPoint next = ThumbnailSizeFor(1264, size, configured);
    if (next == size) break;
    EXPECT_EQ(next.y, size.y + 8);
    // The width is derived from the new height and the configured aspect, not stepped by itself:
    // 96 goes to 104, and 104 * 120 / 96 = 130. Each 8 units of height add exactly 10 of width, so
    // the integer division loses nothing on this grid.
    EXPECT_EQ(next.x, next.y * 120 / 96);
    size = next;
    ++steps;
  }
  EXPECT_EQ(size.y, 256);
  EXPECT_EQ(size.x, 320);
  EXPECT_EQ(steps, (256 - 96) / 8);
  // From 256 down to 16 takes 30 steps; the other 10 check that the size stays put at the lower
  // bound, where 16 * 120 / 96 = 20.
  for (int i = 0; i < 40; ++i) size = ThumbnailSizeFor(1265, size, configured);
  EXPECT_EQ(size, (cPoint{20, 16}));
  // Both of these ids go straight back to the configured size, whatever the current one is here.
  EXPECT_EQ(ThumbnailSizeFor(1262, size, configured), configured);
  EXPECT_EQ(ThumbnailSizeFor(1263, cPoint{40, 32}, configured), configured);
  // A height off the 8-step grid still stops at the bounds.
  EXPECT_EQ(ThumbnailSizeFor(1264, cPoint{310, 250}, configured).y, 256);
  // A plain step would give 20 - 8 = 12, so the result is clamped to 16; likewise 250 + 8 = 258
  // above becomes 256.
  EXPECT_EQ(ThumbnailSizeFor(1265, cPoint{25, 20}, configured).y, 16);
  // One step short of a bound still reaches it.
  EXPECT_EQ(ThumbnailSizeFor(1264, cPoint{318, 255}, configured).y, 256);
  EXPECT_EQ(ThumbnailSizeFor(1265, cPoint{21, 17}, configured).y, 16);
}

TEST(BrowseListModel, StatusAndHoverTexts) {
  cItemText file{u"holiday.jpg", u"JPEG image", u"2,049 KB", u"2026-12-14 06:15", false};
  EXPECT_EQ(ComposeItemText(file, u' ', u"Size", u"Date modified"),
            Container::cWideString(u"\"holiday.jpg\" JPEG image Size:2,049 KB Date modified:2026-12-14 06:15"));
  // Empty size and date drop their labels as well, leaving no trailing separator.
  cItemText folder{u"Pictures", u"File folder", u"", u"", true};
  EXPECT_EQ(ComposeItemText(folder, u' ', u"Size", u"Date modified"), Container::cWideString(u"\"Pictures\" File folder"));
  // Name and type stay on one line; only the size and date parts begin with a line break.
  EXPECT_EQ(ComposeHoverText(file, u"Size", u"Date modified"),
            Container::cWideString(u"\"holiday.jpg\" JPEG image\nSize:2,049 KB\nDate modified:2026-12-14 06:15"));
  cItemText longName = file;
  // With its quotes the name alone takes 102 units, so the cut falls inside it and the opening
  // quote survives.
  longName.displayName = Container::cWideString(std::u16string(100, u'x').c_str());
  const Container::cWideString hover = ComposeHoverText(longName, u"Size", u"Date modified");
  EXPECT_EQ(hover.GetLength(), 79u);
  EXPECT_EQ(hover.View().substr(0, 2), u"\"x");
  // A folder's text is the quoted name and its type: 66 + 3 + 11 = 80 units is cut to 79,
  // 79 units stay whole.
  for (auto [nameLength, expected] : {std::pair{66, 79u}, {65, 79u}, {64, 78u}}) {
    // Size and date are empty, so nothing else adds to the length: 65 + 3 + 11 = 79 just fits, and
    // 64 gives 78, unpadded.
    cItemText named{Container::cWideString(std::u16string(std::size_t(nameLength), u'n').c_str()), u"File folder", u"",
                    u"", true};
    EXPECT_EQ(ComposeHoverText(named, u"Size", u"Date modified").GetLength(), expected) << nameLength;
  }
}

namespace BrowseList {
// GoogleTest finds this by argument-dependent lookup, so it must stand in the namespace of
// cMenuEntry; it makes a failed menu comparison readable.
void PrintTo(const cMenuEntry& e, std::ostream* os) { *os << int(e.kind) << ":" << e.id << ":" << e.verb; }
}  // namespace BrowseList

namespace {

std::vector<cMenuEntry> Flatten(std::initializer_list<std::int64_t> codes) {
  // Codes: a command id; -1 separator; -2 submenu end; -(100000 + id) submenu begin.
  std::vector<cMenuEntry> out;
  // The offset keeps submenu codes clear of -1 and -2. An id of 1065 would be coded as -101065 and
  // decoded as 101065 - 100000 = 1065.
  for (std::int64_t c : codes) {
    if (c == -1) out.push_back({EntryKind::Separator, 0, {}});
    else if (c <= -100000) out.push_back({EntryKind::SubmenuBegin, std::uint32_t(-c - 100000), {}});
    else if (c == -2) out.push_back({EntryKind::SubmenuEnd, 0, {}});
    else out.push_back({EntryKind::Command, std::uint32_t(c), {}});
  }
  return out;
}

// Submenu ends carry their text id; the expectation spells them without it.
void ForgetEndIds(std::vector<cMenuEntry>& entries) {
  for (cMenuEntry& e : entries)
    if (e.kind == EntryKind::SubmenuEnd) e.id = 0;
}

}  // namespace

TEST(BrowseListModel, ContextMenuSequences) {
  // The ids are widened to a signed type before negation, since negating an unsigned value would
  // wrap.
  const std::int64_t view = -(100000 + std::int64_t(ID_VIEW)), go = -(100000 + std::int64_t(ID_GO_TO_FOLDER)),
                     wall = -(100000 + std::int64_t(ID_SETWALLPAPER));
  std::vector<cMenuEntry> menu = BuildProgramMenu(true, true, false);
  FilterMenu(menu, true);
  ForgetEndIds(menu);
  // Checked before the erase, so that the entry dropped is known to be the leading separator and
  // the expected lists can start at the first real item.
  ASSERT_EQ(menu.front().kind, EntryKind::Separator);
  menu.erase(menu.begin());
  EXPECT_EQ(menu, Flatten({3068, 3067, -1, view, 1065, 1062, 1064, 1063, -2, -1, go, 1052, 1053, 1054, -2, -1, 3001, -1,
                           1060, -1, 1125, 1126, 1123, -1, 1120, 1121, -1, 3059, -1, wall, 1174, 1177, 1178, -2, -1,
                           32789}));
  // The leading separator stays: it parts the program's items from what stands before.
  menu = BuildProgramMenu(true, false, false);
  EXPECT_EQ(menu.front().kind, EntryKind::Separator);
  FilterMenu(menu, true);
  ForgetEndIds(menu);
  // Looks for the command itself, so an item left behind without its submenu would be noticed too.
  EXPECT_EQ(std::count_if(menu.begin(), menu.end(), [](const cMenuEntry& e) { return e.id == ID_SETWALLPAPER_CENTER; }), 0);
  menu.erase(menu.begin());
  EXPECT_EQ(menu, Flatten({3068, 3067, -1, view, 1065, 1062, 1064, 1063, -2, -1, go, 1052, 1053, 1054, -2, -1, 3001, -1,
                           1060, -1, 1125, 1126, 1123, -1, 1120, 1121, -1, 3059, -1, 32789}));
  menu = BuildProgramMenu(false, true, true);
  FilterMenu(menu, false);
  ForgetEndIds(menu);
  menu.erase(menu.begin());
  EXPECT_EQ(menu, Flatten({view, 1065, 1062, 1064, 1063, -2, -1, go, 1052, 1053, 1054, -2, -1, 3001, -1, 113, 1254, -1,
                           1059, -1, 1055, 1079, -1, 32789}));
  // Not filtered, so the absence of Paste comes from BuildProgramMenu itself.
  menu = BuildProgramMenu(false, true, false);
  EXPECT_TRUE(std::none_of(menu.begin(), menu.end(), [](const cMenuEntry& e) { return e.id == ID_EDIT_PASTE; }));
}

TEST(BrowseListModel, ShellItemsKeptByVerb) {
  std::vector<cMenuEntry> menu = BuildProgramMenu(true, true, false);
  const char* verbs[] = {"open", "Copy", "cut", "", "delete", "rename", "link", "sendto", "properties", "openas", "paste"};
  std::uint32_t id = kShellFirst;
  menu.push_back({EntryKind::Separator, 0, {}});
  // A separator follows every item, so each dropped verb leaves two neighbours for FilterMenu to
  // merge, and the last one ends the menu. "Copy" is capitalised to show that verbs match
  // regardless of case and keep their spelling.
  for (const char* v : verbs) {
    menu.push_back({EntryKind::Shell, id++, v});
    menu.push_back({EntryKind::Separator, 0, {}});
  }
  FilterMenu(menu, true);
  std::vector<std::string> kept;
  for (const cMenuEntry& e : menu)
    if (e.kind == EntryKind::Shell) kept.push_back(e.verb);
  // The shell's "rename" goes: the program's own Rename is in the menu.
  EXPECT_EQ(kept, (std::vector<std::string>{"Copy", "cut", "delete", "link", "properties", "openas", "paste"}));
  // Separators collapsed: never two in a row, none at the end.
  for (std::size_t i = 0; i + 1 < menu.size(); ++i)
    EXPECT_FALSE(menu[i].kind == EntryKind::Separator && menu[i + 1].kind == EntryKind::Separator) << i;
  EXPECT_NE(menu.back().kind, EntryKind::Separator);
  // Without a selection every shell item goes.
  std::vector<cMenuEntry> background = BuildProgramMenu(false, true, false);
  // The same verb was kept above with a selection, so its removal here is due to the missing
  // selection, not to the verb.
  background.push_back({EntryKind::Shell, kShellFirst, "paste"});
  FilterMenu(background, false);
  EXPECT_TRUE(std::none_of(background.begin(), background.end(), [](const cMenuEntry& e) { return e.kind == EntryKind::Shell; }));
}

TEST(BrowseListModel, ShellCommandRangeAndRefreshingVerbs) {
  EXPECT_FALSE(IsShellCommand(kShellFirst - 1));
  EXPECT_TRUE(IsShellCommand(kShellFirst));
  // The last id inside the range; 0xC0FF is the first one past it.
  EXPECT_TRUE(IsShellCommand(0xC0FE));
  EXPECT_FALSE(IsShellCommand(0xC0FF));
  for (const char* v : {"delete", "rename", "paste", "link"}) EXPECT_TRUE(VerbRefreshesList(v)) << v;
  // Cut is among these because it changes no files until something is pasted.
  for (const char* v : {"copy", "cut", "properties", "openas"}) EXPECT_FALSE(VerbRefreshesList(v)) << v;
}
