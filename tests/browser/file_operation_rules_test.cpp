// The rules behind renaming, new folders, the shell's path buffers and the follow-up
// of shell verbs, with the numbers and names the file operations are built on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/file_operation_rules.h"

using Browser::RenameDecision;

namespace {

// Keeps only the low byte of each UTF-16 unit, so ASCII paths print readably when a check fails.
// U+C0AC becomes the single byte 0xAC, and two strings that differ only in their high bytes narrow
// to the same text.
std::string Narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

}  // namespace

// The shown name decides who owns the extension. If it ends in the source's extension, the typed
// text is the whole new name; if not, the source's extension is added to what was typed.
TEST(RenamePlan, TargetsFollowTheExtensionRule) {
  struct cCase {
    const char* what;
    // The full path on disk, the name as the list shows it, and the text the user entered.
    std::u16string source, display, typed;
    RenameDecision decision;
    // Compared only for kApply and kUnchanged; rows with another decision leave it empty.
    std::u16string target;
  };
  // Photo.jpg shown as "photo" and typed "trip" gives trip.jpg, while shown as "photo.jpg" and
  // typed "trip.png" it gives trip.png. The new name is joined to the folder with a backslash
  // whatever separator stood there, so C:\pics/sub/a.jpg becomes C:\pics/sub\b.jpg.
  const cCase cases[] = {
      {"hidden extension keeps the file's", u"C:\\pics\\photo.jpg", u"photo", u"trip", RenameDecision::kApply,
       u"C:\\pics\\trip.jpg"},
      {"shown extension takes the typed one", u"C:\\pics\\photo.jpg", u"photo.jpg", u"trip.png",
       RenameDecision::kApply, u"C:\\pics\\trip.png"},
      {"extensions compare without case", u"C:\\pics\\photo.JPG", u"photo.jpg", u"trip.jpg", RenameDecision::kApply,
       u"C:\\pics\\trip.jpg"},
      {"a change of case alone is applied", u"C:\\pics\\photo.jpg", u"photo.jpg", u"Photo.jpg",
       RenameDecision::kApply, u"C:\\pics\\Photo.jpg"},
      {"the same name does nothing", u"C:\\pics\\photo.jpg", u"photo.jpg", u"photo.jpg", RenameDecision::kUnchanged,
       u"C:\\pics\\photo.jpg"},
      {"hidden extension, same title does nothing", u"C:\\pics\\photo.jpg", u"photo", u"photo",
       RenameDecision::kUnchanged, u"C:\\pics\\photo.jpg"},
      {"no extension at all", u"C:\\pics\\README", u"README", u"notes", RenameDecision::kApply, u"C:\\pics\\notes"},
      {"a dotted folder is no extension", u"C:\\my.pics\\photo", u"photo", u"trip", RenameDecision::kApply,
       u"C:\\my.pics\\trip"},
      {"a folder renamed", u"C:\\pics\\New Folder", u"New Folder", u"Holiday", RenameDecision::kApply,
       u"C:\\pics\\Holiday"},
      {"the folder ends at the last separator of either kind", u"C:/pics\\a.jpg", u"a.jpg", u"b.jpg",
       RenameDecision::kApply, u"C:/pics\\b.jpg"},
      {"a forward slash last", u"C:\\pics/sub/a.jpg", u"a", u"b", RenameDecision::kApply, u"C:\\pics/sub\\b.jpg"},
      {"an empty name is refused", u"C:\\pics\\photo.jpg", u"photo.jpg", u"", RenameDecision::kRefused, u""},
      {"a colon is no file name's", u"C:\\pics\\photo.jpg", u"photo", u"gr:een", RenameDecision::kInvalidName, u""},
      {"a question mark", u"C:\\pics\\photo.jpg", u"photo", u"what?", RenameDecision::kInvalidName, u""},
      {"a separator would move the file", u"C:\\pics\\photo.jpg", u"photo", u"..\\up", RenameDecision::kInvalidName,
       u""},
      {"a forward slash too", u"C:\\pics\\photo.jpg", u"photo", u"a/b", RenameDecision::kInvalidName, u""},
      {"a control character", u"C:\\pics\\photo.jpg", u"photo", u"a\tb", RenameDecision::kInvalidName, u""},
      {"dots, blanks and letters of other scripts are fine", u"C:\\pics\\photo.jpg", u"photo.jpg",
       u"\uC0AC\uC9C4 v1.2.jpg", RenameDecision::kApply, u"C:\\pics\\\uC0AC\uC9C4 v1.2.jpg"},
  };
  for (const cCase& c : cases) {
    const Browser::cRenamePlan plan = Browser::PlanRename(c.source, c.display, c.typed);
    EXPECT_EQ(plan.decision, c.decision) << c.what;
    // A plan that is refused or has an invalid name gives no path to act on, so its target is not
    // checked.
    if (c.decision != RenameDecision::kRefused && c.decision != RenameDecision::kInvalidName) {
      EXPECT_EQ(Narrow(plan.target), Narrow(c.target)) << c.what;
    }
  }
}

// The limit is 259 units, which with the closing NUL fill a buffer of 260. It holds for the source
// as well as for the target.
TEST(RenamePlan, PathsThatDoNotFitTheShellBuffersAreRefused) {
  const std::u16string folder = u"C:\\" + std::u16string(240, u'd');  // 243 units
  // 243 + "\" + 11 + ".jpg" = 259: the longest that fits.
  const std::u16string source = folder + u"\\photo.jpg";
  // The extension is hidden here, so the four units of ".jpg" count although only 11 were typed.
  EXPECT_EQ(Browser::PlanRename(source, u"photo", std::u16string(11, u'n')).decision, RenameDecision::kApply);
  EXPECT_EQ(Browser::PlanRename(source, u"photo", std::u16string(11, u'n')).target.size(), 259u);
  EXPECT_EQ(Browser::PlanRename(source, u"photo", std::u16string(12, u'n')).decision, RenameDecision::kRefused)
      << "a 260-unit target would be cut and name another file";
  // 262 units. The extension is shown, so none is added, and the target is 4 + 1 + 262 = 267
  // units.
  const std::u16string target270 = std::u16string(270 - 8, u't');
  EXPECT_EQ(Browser::PlanRename(u"C:\\a\\photo.jpg", u"photo.jpg", target270).decision, RenameDecision::kRefused);
  const std::u16string longSource = u"C:\\" + std::u16string(256, u's') + u".j";  // 261 units
  // The target C:\x.j would fit easily with its 6 units; the length of the source alone causes the
  // refusal.
  EXPECT_EQ(Browser::PlanRename(longSource, u"s.j", u"x.j").decision, RenameDecision::kRefused);
}

// The result is how many units from the start of the name are selected when the rename box opens.
// An extension is left out only if it is the source's own: "my.photo" for my.photo.jpg is selected
// whole, because ".photo" is not ".jpg".
TEST(RenameBox, AFilesShownExtensionStaysOutOfTheChoice) {
  const struct {
    const char16_t* shown;
    const char16_t* source;
    bool folder;
    // Counted in UTF-16 units, not bytes, so the name of two Korean letters gives 2.
    std::size_t chosen;
  } cases[] = {
      {u"green.png", u"C:\\p\\green.png", false, 5},
      {u"green.PNG", u"C:\\p\\green.png", false, 5},  // ASCII case ignored
      {u"photo.2024.jpg", u"C:\\p\\photo.2024.jpg", false, 10},  // only the last extension
      {u"\uBE68\uAC15.png", u"C:\\p\\\uBE68\uAC15.png", false, 2},  // two Korean units
      {u"my.photo", u"C:\\p\\my.photo.jpg", false, 8},  // extension hidden: the rename adds it
      {u"notes", u"C:\\p\\notes", false, 5},
      {u".hidden", u"C:\\p\\.hidden", false, 7},  // a leading dot is the name
      {u"trip.2024", u"C:\\p\\trip.2024", true, 9},  // a folder's dot is part of its name
      {u"", u"C:\\p\\x.png", false, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Browser::RenameChosenLength(c.shown, c.source, c.folder), c.chosen) << Narrow(c.shown);
}

// Attempt 0 is the bare name and attempt n adds a blank and n.
TEST(NewFolderNames, NineNamesInOrder) {
  const char* const expected[] = {"D:\\w\\New Folder",   "D:\\w\\New Folder 1", "D:\\w\\New Folder 2",
                                  "D:\\w\\New Folder 3", "D:\\w\\New Folder 4", "D:\\w\\New Folder 5",
                                  "D:\\w\\New Folder 6", "D:\\w\\New Folder 7", "D:\\w\\New Folder 8"};
  // An ASSERT, because the loop below indexes expected[] up to this constant; a larger value would
  // read past the nine entries.
  ASSERT_EQ(Browser::kNewFolderAttempts, 9);
  for (int i = 0; i < Browser::kNewFolderAttempts; ++i)
    EXPECT_EQ(Narrow(Browser::NewFolderName(u"D:\\w", i)), expected[i]);
  // A translated base name takes the same numbers.
  EXPECT_EQ(Browser::NewFolderName(u"D:\\w", 0, u"\uC0C8 \uD3F4\uB354"), u"D:\\w\\\uC0C8 \uD3F4\uB354");
  // The last attempt ends in 8, not 9, since the first carries no number.
  EXPECT_EQ(Browser::NewFolderName(u"D:\\w", 8, u"\uC0C8 \uD3F4\uB354"), u"D:\\w\\\uC0C8 \uD3F4\uB354 8");
}

// The form shell file operations read: a list of paths that ends at the first empty one.
TEST(ShellPathBuffer, EachPathEndsInNulAndTheListInOneMore) {
  // The empty item sits in the middle on purpose: written out, it would put two NULs together and
  // end the list before bb.png.
  const std::u16string joined = Browser::JoinShellPaths({u"C:\\a.jpg", u"", u"C:\\bb.png", u"C:\\c"});
  // The length must be given, or the string would stop at the first NUL. It is 9 + 10 + 5 units
  // for the paths with their NULs, and 1 for the end of the list.
  const std::u16string expected(u"C:\\a.jpg\0C:\\bb.png\0C:\\c\0\0", 25);
  EXPECT_EQ(joined, expected) << "an item without a path stays out";
  EXPECT_TRUE(Browser::JoinShellPaths({}).empty());
  // With no path left the result is empty, not a lone NUL, just as for an empty list.
  EXPECT_TRUE(Browser::JoinShellPaths({u""}).empty());
}

// The two answers are separate: paste and rotate90 both refresh the list, but only paste rebuilds
// the tree.
TEST(VerbFollowUp, ListAndTree) {
  using L = Browser::ListVerbFollowUp;
  using T = Browser::TreeVerbFollowUp;
  struct cCase {
    const char* verb;
    L list;
    T tree;
  };
  // Verbs match without case and as whole words. "deletex" is not taken for "delete": it gets a
  // refresh of the list and nothing for the tree.
  const cCase cases[] = {
      {"delete", L::kRemoveSelected, T::kSelectParent}, {"DELETE", L::kRemoveSelected, T::kSelectParent},
      {"paste", L::kRefresh, T::kRebuildAndSync},       {"Paste", L::kRefresh, T::kRebuildAndSync},
      {"copy", L::kNothing, T::kNothing},               {"cut", L::kNothing, T::kNothing},
      {"preview", L::kNothing, T::kNothing},            {"setdesktopwallpaper", L::kNothing, T::kNothing},
      {"edit", L::kNothing, T::kNothing},               {"print", L::kNothing, T::kNothing},
      {"properties", L::kNothing, T::kNothing},         {"open", L::kNothing, T::kNothing},
      {"OpenAs", L::kNothing, T::kNothing},             {"rotate90", L::kRefresh, T::kNothing},
      {"rotate270", L::kRefresh, T::kNothing},          {"rename", L::kRefresh, T::kNothing},
      {"deletex", L::kRefresh, T::kNothing},
  };
  for (const cCase& c : cases) {
    EXPECT_EQ(Browser::ListAfterVerb(c.verb), c.list) << c.verb;
    EXPECT_EQ(Browser::TreeAfterVerb(c.verb), c.tree) << c.verb;
  }
}
