// The three favourite sets: one file each in the documents root, written only when
// changed, damaged files kept aside, failed writes reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "foundation/asl.h"
#include "presets/favorite_sets.h"
#include "presets/preset_folders.h"

namespace {

using Container::cWideString;

// One row for each of the three sets, so the same expectations run against all of them. pick is a
// plain function pointer: the lambdas in the table capture nothing and therefore convert to it,
// and they return a reference, so a test changes the set inside its own cFavoriteSets and not a
// copy.
struct Kind {
  const char* file;
  const char16_t* title;
  const char16_t* listKey;
  const char16_t* secondKey;
  cFavoriteSet& (*pick)(cFavoriteSets&);
};
const Kind kKinds[] = {
    {"Favorites.asl", u"Favorites", u"Favorites", u"Path", [](cFavoriteSets& s) -> cFavoriteSet& { return s.folders; }},
    {"FontFavorites.asl", u"FontFavorites", u"FontFavorites", u"Typeface",
     [](cFavoriteSets& s) -> cFavoriteSet& { return s.fonts; }},
    {"ClipFavorites.asl", u"ClipFavorites", u"ClipFavorites", u"Path",
     [](cFavoriteSets& s) -> cFavoriteSet& { return s.clips; }},
};

// Cuts each UTF-16 unit down to one char, which is right only for ASCII. The keys in kKinds are
// ASCII; a key with other letters would need a real conversion.
std::string Utf8(const char16_t* s) {
  std::string out;
  for (; *s; ++s) out += char(*s);
  return out;
}

TEST(FavoriteSets, AFirstFavouriteCreatesTheFile) {
  for (const Kind& kind : kKinds) {
    // Folders and sets are made anew in each round, so the file count at the end sees only what
    // this kind wrote.
    cPresetFolders folders;
    cFavoriteSets sets;
    sets.LoadAll(folders.Roots());
    cFavoriteSet& set = kind.pick(sets);
    EXPECT_TRUE(set.categories.empty());
    // What a panel does to add one.
    if (set.categories.empty()) set.AddCategory(u"");
    // begin() needs a category to point at, which is why AddCategory has to come first on an empty
    // set.
    set.categories.begin()->second.push_back(std::make_unique<cFavoriteItem>(cFavoriteItem{u"Pics", u"C:\\Pics"}));
    // The item went straight into the vector, which cannot mark the set, so the flag is raised by
    // hand. SaveChanged writes only sets with this flag.
    set.changed = true;
    EXPECT_TRUE(sets.SaveChanged().empty());
    // The result is parsed again instead of compared as text, so spacing is free. The order is
    // not: Name must be child 0 and the list child 1.
    AS::cLanguage written;
    ASSERT_TRUE(written.Load(folders.ProgramPath(u"docs\\" + std::u16string(kind.title) + u".asl").c_str()))
        << kind.file;
    const auto& root = written.GetRoot();
    ASSERT_EQ(root.GetChildCount(), 2u);
    EXPECT_EQ(root.GetChild(0)->GetName(), u"Name");
    EXPECT_EQ(root.GetChild(0)->GetString(), kind.title);
    const auto* list = root.GetChild(1);
    EXPECT_EQ(list->GetName(), kind.listKey);
    ASSERT_EQ(list->GetChildCount(), 1u);
    EXPECT_EQ(list->GetChild(0)->FindChild(u"Name")->GetString(), u"Pics");
    EXPECT_EQ(list->GetChild(0)->FindChild(kind.secondKey)->GetString(), u"C:\\Pics");
    // The other two sets were not changed and wrote nothing.
    std::size_t files = 0;
    // is_regular_file() adds 0 or 1, so folders below docs do not count.
    for (const auto& e : std::filesystem::directory_iterator(folders.Path() / "docs")) files += e.is_regular_file();
    EXPECT_EQ(files, 1u);
  }
}

TEST(FavoriteSets, ReadingTakesStringsOnly) {
  for (const Kind& kind : kKinds) {
    cPresetFolders folders;
    const std::string second = Utf8(kind.secondKey);
    // Three items: one with no Name, one whose Name is a number, and one with two strings. For the
    // first kind the list reads { { Path = "only" }, { Name = 5, Path = "b" }, { Name = "n", Path
    // = "s" } }.
    folders.Text(std::string("docs/") + kind.file,
                 "{ Name = \"x\", " + Utf8(kind.listKey) + " = { { " + second + " = \"only\" }, { Name = 5, " + second +
                     " = \"b\" }, { Name = \"n\", " + second + " = \"s\" } } }");
    cFavoriteSets sets;
    sets.LoadAll(folders.Roots());
    cFavoriteSet& set = kind.pick(sets);
    ASSERT_EQ(set.categories.size(), 1u);
    // Items read from a file land in a single category whose name is empty.
    EXPECT_TRUE(set.categories.begin()->first.IsEmpty());
    const auto& items = set.categories.begin()->second;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_TRUE(items[0]->name.IsEmpty());
    EXPECT_EQ(items[0]->second, u"only");
    // The number 5 is not taken as a name, but the item stays with an empty one, which is why the
    // count above is still three.
    EXPECT_TRUE(items[1]->name.IsEmpty());
    EXPECT_EQ(items[2]->name, u"n");
    // Loading must not mark the set, or the next SaveChanged would rewrite a file nobody edited.
    EXPECT_FALSE(set.changed);
  }
  // A file without the list key is an empty category.
  cPresetFolders folders;
  folders.Text("docs/Favorites.asl", "{ Name = \"Favorites\" }");
  cFavoriteSet set;
  set.roots = folders.Roots();
  set.LoadAll();
  // One empty category, unlike a missing file, which leaves no category at all.
  ASSERT_EQ(set.categories.size(), 1u);
  EXPECT_TRUE(set.categories.begin()->second.empty());
}

TEST(FavoriteSets, AnUnchangedSetLeavesItsFileAlone) {
  cPresetFolders folders;
  folders.Text("docs/Favorites.asl", "{ Name = \"Favorites\", Favorites = { { Name = \"a\", Path = \"b\" } } }");
  const auto file = folders.Path() / "docs" / "Favorites.asl";
  // Moving the time back an hour makes any rewrite visible, even one that puts down the same bytes
  // within the clock's resolution.
  const auto time = std::filesystem::last_write_time(file) - std::chrono::hours(1);
  std::filesystem::last_write_time(file, time);
  const std::string before = folders.Bytes("docs/Favorites.asl");
  cFavoriteSets sets;
  sets.LoadAll(folders.Roots());
  EXPECT_TRUE(sets.SaveChanged().empty());
  EXPECT_EQ(folders.Bytes("docs/Favorites.asl"), before);
  EXPECT_EQ(std::filesystem::last_write_time(file), time);
}

TEST(FavoriteSets, ADamagedFileIsKeptAsideAndWhatWasReadSurvives) {
  cPresetFolders folders;
  // The '#' breaks the list after one complete item, so exactly that item can be saved from it.
  const std::string damaged = "{ Name = \"Favorites\", Favorites = { { Name = \"a\", Path = \"p\" }, # } }";
  folders.Text("docs/Favorites.asl", damaged);
  const std::string before = folders.Bytes("docs/Favorites.asl");
  cFavoriteSets sets;
  sets.LoadAll(folders.Roots());
  // The copy is there straight after loading, before any save could replace the damaged file.
  EXPECT_EQ(folders.Bytes("docs/Favorites.asl.bak"), before);
  ASSERT_EQ(sets.folders.categories.size(), 1u);
  ASSERT_EQ(sets.folders.categories.begin()->second.size(), 1u);
  EXPECT_EQ(sets.folders.categories.begin()->second[0]->name, u"a");
  EXPECT_TRUE(sets.SaveChanged().empty());
  // A second, independent set reads what is on disk now, so the item is shown to survive in the
  // file and not just in memory.
  cFavoriteSet again;
  again.roots = folders.Roots();
  again.LoadAll();
  ASSERT_EQ(again.categories.size(), 1u);
  EXPECT_EQ(again.categories.begin()->second.size(), 1u);
  EXPECT_EQ(folders.Bytes("docs/Favorites.asl.bak"), before);
}

TEST(FavoriteSets, AFailedWriteKeepsTheChangesAndNamesTheFile) {
  cPresetFolders folders;
  // A folder in the place of the file: nothing is found, and the file cannot be written.
  std::filesystem::create_directories(folders.Path() / "docs" / "FontFavorites.asl");
  cFavoriteSets sets;
  sets.LoadAll(folders.Roots());
  // A folder under that name counts as no file: no category, as on a first start.
  EXPECT_TRUE(sets.fonts.categories.empty());
  sets.fonts.AddCategory(u"");
  sets.fonts.categories.begin()->second.push_back(std::make_unique<cFavoriteItem>(cFavoriteItem{u"A", u"Arial"}));
  sets.fonts.changed = true;
  const auto failed = sets.SaveChanged();
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(std::u16string(failed[0].View()), folders.ProgramPath(u"docs\\FontFavorites.asl"));
  // The flag has to stay up after a failure, because it alone makes the next SaveChanged try this
  // set again.
  EXPECT_TRUE(sets.fonts.changed);
  // Once the way is free the next save writes it.
  std::filesystem::remove(folders.Path() / "docs" / "FontFavorites.asl");
  // Nothing in the set is touched between the two saves, so this write rests on the flag left by
  // the failed one.
  EXPECT_TRUE(sets.SaveChanged().empty());
  EXPECT_FALSE(sets.fonts.changed);
  EXPECT_TRUE(folders.Has("docs/FontFavorites.asl"));
}

}  // namespace
