// The library base: what LoadAll finds, when SaveChanged writes, unique picture names,
// and the mended failures (a damaged category is never replaced by what was read of
// it; a failed write keeps the changes and names the file).
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "presets/preset_sets.h"
#include "presets/preset_folders.h"

namespace {

const char* kFontsUser = "docs/Library/User/Fonts/";

std::string FontFile(const std::string& title, const std::string& typeface) {
  return "{ Name = \"" + title + "\", Fonts = { { Name = \"f\", Typeface = \"" + typeface + "\" } } }";
}

std::vector<std::string> Names(const cFontSet& set) {
  std::vector<std::string> names;
  for (const auto& entry : set.categories) names.push_back(Narrow(entry.first));
  return names;
}

TEST(PresetLibrary, LoadAllReadsEveryCategoryFolderInUnitOrder) {
  cPresetFolders folders;
  folders.Text(std::string(kFontsUser) + "alpha/other.txt", "not a category file");
  folders.Text(std::string(kFontsUser) + "Zeta/Zeta.asl", FontFile("Zeta", "Zfont"));
  folders.Text(std::string(kFontsUser) + "Beta/Beta.asl", FontFile("Beta", "Bfont"));
  // A loose file in the library folder is no category.
  folders.Text(std::string(kFontsUser) + "Loose.asl", FontFile("Loose", "L"));
  // The shipped presets are not read while the user folder exists.
  folders.Text("program/Library/Default/Fonts/Shipped/Shipped.asl", FontFile("Shipped", "S"));
  cFontSet set;
  set.roots = folders.Roots();
  set.LoadAll();
  EXPECT_EQ(Names(set), (std::vector<std::string>{"Beta", "Zeta", "alpha"}));
  EXPECT_TRUE(set.categories[u"alpha"].empty());
  ASSERT_EQ(set.categories[u"Zeta"].size(), 1u);
  EXPECT_EQ(set.categories[u"Zeta"][0]->Typeface, u"Zfont");
  EXPECT_FALSE(set.changed);
}

TEST(PresetLibrary, MissingUserFolderTakesTheShippedPresetsAndMarksChanged) {
  cPresetFolders folders;
  folders.Text("program/Library/Default/Fonts/Shipped/Shipped.asl", FontFile("Shipped", "S"));
  cFontSet set;
  set.roots = folders.Roots();
  set.LoadAll();
  EXPECT_EQ(Names(set), (std::vector<std::string>{"Shipped"}));
  EXPECT_TRUE(set.changed);
  // The next save makes them the user's, where the next load finds them.
  EXPECT_TRUE(set.SaveChanged());
  EXPECT_FALSE(set.changed);
  EXPECT_TRUE(folders.Has(std::string(kFontsUser) + "Shipped/Shipped.asl"));
  cFontSet again;
  again.roots = folders.Roots();
  again.LoadAll();
  EXPECT_FALSE(again.changed);
  ASSERT_EQ(again.categories[u"Shipped"].size(), 1u);
  EXPECT_EQ(again.categories[u"Shipped"][0]->Typeface, u"S");
}

TEST(PresetLibrary, EmptyUserFolderGivesNothingAndNoFallback) {
  cPresetFolders folders;
  std::filesystem::create_directories(folders.Path() / kFontsUser);
  folders.Text("program/Library/Default/Fonts/Shipped/Shipped.asl", FontFile("Shipped", "S"));
  cFontSet set;
  set.roots = folders.Roots();
  set.LoadAll();
  EXPECT_TRUE(set.categories.empty());
  EXPECT_FALSE(set.changed);
}

TEST(PresetLibrary, NothingAnywhereStaysEmptyAndChangedAndWritesNothing) {
  cPresetFolders folders;
  cFontSet set;
  set.roots = folders.Roots();
  set.LoadAll();
  EXPECT_TRUE(set.categories.empty());
  EXPECT_TRUE(set.changed);
  EXPECT_TRUE(set.SaveChanged());
  EXPECT_FALSE(folders.Has("docs"));
}

TEST(PresetLibrary, UnchangedLibraryTouchesNoFile) {
  cPresetFolders folders;
  cFontSet set;
  set.roots = folders.Roots();
  set.AddCategory(u"A");
  EXPECT_TRUE(set.SaveChanged());
  EXPECT_FALSE(folders.Has("docs"));
}

TEST(PresetLibrary, AddingAPresentCategoryKeepsItsItems) {
  cFontSet set;
  set.AddCategory(u"A");
  set.categories[u"A"].push_back(std::make_unique<cFontStyle>());
  set.AddCategory(u"A");
  EXPECT_EQ(set.categories[u"A"].size(), 1u);
}

TEST(PresetLibrary, MakeUniqueFileName) {
  cPresetFolders folders;
  folders.Write("Picture.png", "a");
  folders.Write("Picture_1.png", "b");
  folders.Write("Plain", "c");
  folders.Write("dir.v2/Pic.png", "d");
  struct Case {
    std::u16string name, expected;
  } cases[] = {
      {u"Picture.png", u"Picture_2.png"},
      {u"Free.png", u"Free.png"},
      // No extension: the candidate ends in the number and a dot.
      {u"Plain", u"Plain_1."},
      // A dot in a folder name is no extension.
      {u"dir.v2\\Pic.png", u"dir.v2\\Pic_1.png"},
  };
  for (const Case& c : cases) {
    const Container::cWideString got = cLibrary::MakeUniqueFileName(folders.ProgramPath(c.name).c_str());
    EXPECT_EQ(std::u16string(got.View()), folders.ProgramPath(c.expected));
  }
}

TEST(PresetLibrary, DamagedCategoryFileIsNotWrittenBackUnlessItsItemsChange) {
  cPresetFolders folders;
  const std::string damaged = std::string(kFontsUser) + "Broken/Broken.asl";
  // Two formats, then damage that stops the reader before the third.
  folders.Text(damaged,
               "{ Name = \"Broken\", Fonts = { { Name = \"one\" }, { Name = \"two\" } # { Name = \"three\" } } }");
  folders.Text(std::string(kFontsUser) + "Good/Good.asl", FontFile("Good", "G"));
  const std::string before = folders.Bytes(damaged);
  cFontSet set;
  set.roots = folders.Roots();
  set.LoadAll();
  ASSERT_EQ(set.categories.size(), 2u);
  // Another category changes; the damaged one is left as it is on disk.
  set.categories[u"Good"][0]->Typeface = u"Changed";
  set.changed = true;
  EXPECT_TRUE(set.SaveChanged());
  EXPECT_EQ(folders.Bytes(damaged), before);
  {
    cFontSet reread;
    reread.roots = folders.Roots();
    reread.LoadAll();
    EXPECT_EQ(reread.categories[u"Good"][0]->Typeface, u"Changed");
  }

  // A change in place, told to the library, writes it.
  set.MarkCategoryChanged(u"Broken");
  set.changed = true;
  EXPECT_TRUE(set.SaveChanged());
  EXPECT_NE(folders.Bytes(damaged), before);

  // So does a changed item list.
  folders.Text(damaged, "{ Name = \"Broken\", Fonts = { { Name = \"one\" } #");
  cFontSet other;
  other.roots = folders.Roots();
  other.LoadAll();
  other.categories[u"Broken"].push_back(std::make_unique<cFontStyle>());
  other.changed = true;
  EXPECT_TRUE(other.SaveChanged());
  cFontSet reread;
  reread.roots = folders.Roots();
  reread.LoadAll();
  EXPECT_EQ(reread.categories[u"Broken"].size(), 2u);
}

TEST(PresetLibrary, FailedWriteKeepsTheChangesAndNamesTheFile) {
  cPresetFolders folders;
  // A folder where the category file belongs cannot be replaced by a file.
  std::filesystem::create_directories(folders.Path() / kFontsUser / "A" / "A.asl");
  cFontSet set;
  set.roots = folders.Roots();
  set.AddCategory(u"A");
  set.AddCategory(u"B");
  set.changed = true;
  EXPECT_FALSE(set.SaveChanged());
  EXPECT_TRUE(set.changed);
  EXPECT_EQ(std::u16string(set.GetFailedPath().View()), folders.UserCategory(u"Fonts", u"A") + u"\\A.asl");
  // The other category was written all the same.
  EXPECT_TRUE(folders.Has(std::string(kFontsUser) + "B/B.asl"));
}

TEST(PresetLibrary, OtherStorageModesFindAndWriteNothing) {
  cPresetFolders folders;
  folders.Text(std::string(kFontsUser) + "A/A.asl", FontFile("A", "x"));
  cFontSet set;
  set.roots = folders.Roots();
  set.storageMode = 2;
  set.LoadAll();
  EXPECT_TRUE(set.categories.empty());
  EXPECT_TRUE(set.GetFolderPattern().IsEmpty());
}

TEST(PresetPaths, ItemPathsStayInsideTheirFolder) {
  const Container::cWideString folder(u"C:\\Lib\\Cat");
  struct Case {
    const char16_t* stored;
    const char16_t* resolved;  // empty: refused
  } cases[] = {
      {u"x.png", u"C:\\Lib\\Cat\\x.png"},
      {u"sub\\..\\x.png", u"C:\\Lib\\Cat\\x.png"},
      {u"..\\..\\victim.png", u""},
      {u"..\\Cat2\\x.png", u""},
      {u"C:\\x.png", u""},
      {u"\\\\host\\share\\x.png", u""},
      {u"..", u""},
      {u"", u""},
  };
  for (const Case& c : cases) {
    Container::cWideString out;
    ResolveItemPath(out, folder, c.stored);
    EXPECT_EQ(std::u16string(out.View()), std::u16string(c.resolved)) << Narrow(c.stored);
  }
  EXPECT_TRUE(IsPathInsideFolder(u"c:\\lib\\CAT\\a.png", folder));
  EXPECT_FALSE(IsPathInsideFolder(u"C:\\Lib\\Cat", folder));
  EXPECT_FALSE(IsPathInsideFolder(u"C:\\Lib\\Category\\a.png", folder));
  EXPECT_FALSE(IsPathInsideFolder(u"C:\\Lib\\Cat\\..\\a.png", folder));
  // Climbing above the first component is refused, not clamped.
  EXPECT_FALSE(IsPathInsideFolder(u"X\\..\\..\\Lib\\Cat\\a.png", u"Lib\\Cat"));
}

TEST(PresetPaths, NamesBecomeOneFileName) {
  struct Case {
    const char16_t* name;
    const char16_t* file;
  } cases[] = {
      {u"Plain name", u"Plain name"}, {u"a\\..\\b", u"a_.._b"}, {u"C:x/y", u"C_x_y"},
      {u"..", u"_"},                  {u".", u"_"},             {u"q?*\"<>|", u"q______"},
  };
  for (const Case& c : cases) EXPECT_EQ(SafeFileName(c.name), c.file) << Narrow(c.name);
}

}  // namespace
