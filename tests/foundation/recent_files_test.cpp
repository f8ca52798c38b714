#include "foundation/recent_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/asl.h"
#include "scratch_folder.h"

namespace {

std::vector<std::u16string> Entries(const cRecentFileList& list) {
  std::vector<std::u16string> out;
  for (const auto& entry : list.GetEntries()) out.emplace_back(entry.View());
  return out;
}

using Paths = std::vector<std::u16string>;

}  // namespace

TEST(RecentFiles, AddMovesToFrontAndKeepsTheMaximum) {
  cRecentFileList list(3);
  list.Add(u"a");
  list.Add(u"b");
  list.Add(u"c");
  EXPECT_EQ(Entries(list), (Paths{u"c", u"b", u"a"}));
  list.Add(u"a");  // already there: moves to the front
  EXPECT_EQ(Entries(list), (Paths{u"a", u"c", u"b"}));
  list.Add(u"d");  // full: the oldest goes
  EXPECT_EQ(Entries(list), (Paths{u"d", u"a", u"c"}));
  list.Add(u"");
  EXPECT_EQ(Entries(list), (Paths{u"", u"d", u"a"}));

  cRecentFileList sixteen;
  for (int i = 0; i < 20; ++i) sixteen.Add(std::u16string(1, char16_t(u'A' + i)).c_str());
  ASSERT_EQ(sixteen.GetCount(), 16u);
  EXPECT_EQ(sixteen.GetEntries().front().View(), u"T");
  EXPECT_EQ(sixteen.GetEntries().back().View(), u"E");

  cRecentFileList zero(0);  // taken as one
  zero.Add(u"x");
  zero.Add(u"y");
  EXPECT_EQ(Entries(zero), (Paths{u"y"}));
}

TEST(RecentFiles, AddComparesWithCaseRemoveWithout) {
  cRecentFileList list;
  list.Add(u"c:\\a.jpg");
  list.Add(u"C:\\A.JPG");
  EXPECT_EQ(Entries(list), (Paths{u"C:\\A.JPG", u"c:\\a.jpg"}));
  EXPECT_TRUE(list.Remove(u"c:\\A.jpg"));  // the newest match goes
  EXPECT_EQ(Entries(list), (Paths{u"c:\\a.jpg"}));
  EXPECT_FALSE(list.Remove(u"c:\\b.jpg"));
  // Only ASCII letters fold.
  list.Add(u"\u00c4.png");
  EXPECT_FALSE(list.Remove(u"\u00e4.png"));
  EXPECT_TRUE(list.Remove(u"\u00c4.PNG"));
  EXPECT_EQ(Entries(list), (Paths{u"c:\\a.jpg"}));
}

TEST(RecentFiles, SavedBytesAndReload) {
  cScratchFolder folder;
  const std::u16string path = folder.File("MorlavenProRecentFileList.asl");
  cRecentFileList list;
  list.Add(u"D:\\b.jpg");
  list.Add(u"C:\\a.tmv");
  ASSERT_TRUE(list.Save(path.c_str()));
  EXPECT_EQ(cScratchFolder::ReadBytes(path),
            Utf16LeBytes(u"RecentFileList = {\r\n\t\"C:\\\\a.tmv\",\r\n\"D:\\\\b.jpg\"\r\n};\r\n"));

  cRecentFileList back;
  back.Add(u"stale");
  EXPECT_TRUE(back.Load(path.c_str()));
  EXPECT_EQ(Entries(back), (Paths{u"C:\\a.tmv", u"D:\\b.jpg"}));

  cRecentFileList empty;
  ASSERT_TRUE(empty.Save(path.c_str()));
  EXPECT_EQ(cScratchFolder::ReadBytes(path), Utf16LeBytes(u"RecentFileList;\r\n"));
}

TEST(RecentFiles, LoadTakesEveryStringSaveOnlyTheMaximum) {
  cScratchFolder folder;
  const std::u16string path = folder.File("recent.asl");
  std::u16string text = u"Anything = {";
  for (int i = 0; i < 20; ++i) text += u"\"p" + std::u16string(1, char16_t(u'a' + i)) + u"\", ";
  text += u"\"\", 5, Named = \"named\", {\"nested\"} }";
  cScratchFolder::WriteBytes(path, Utf16LeBytes(text));

  cRecentFileList list(4);
  EXPECT_TRUE(list.Load(path.c_str()));
  ASSERT_EQ(list.GetCount(), 21u);  // 20 paths and the named string; the rest is no path
  EXPECT_EQ(list.GetEntries().back().View(), u"named");

  ASSERT_TRUE(list.Save(path.c_str()));
  EXPECT_TRUE(list.Load(path.c_str()));
  EXPECT_EQ(Entries(list), (Paths{u"pa", u"pb", u"pc", u"pd"}));
}

TEST(RecentFiles, MissingDamagedAndUnwritableFiles) {
  cScratchFolder folder;
  cRecentFileList list;
  list.Add(u"x");
  EXPECT_FALSE(list.Load(folder.File("none.asl").c_str()));
  EXPECT_EQ(list.GetCount(), 0u);

  // A damaged list gives the entries before the damage and is set aside whole, so the
  // save on exit cannot lose the entries after it.
  const std::u16string path = folder.File("damaged.asl");
  const std::string damaged = Utf16LeBytes(u"RecentFileList = {\"a\", \"b\" \"c\", \"d\"}");
  cScratchFolder::WriteBytes(path, damaged);
  EXPECT_FALSE(list.Load(path.c_str()));
  EXPECT_EQ(Entries(list), (Paths{u"a", u"b"}));
  EXPECT_FALSE(cScratchFolder::Exists(path));
  EXPECT_EQ(cScratchFolder::ReadBytes(path + u".bak"), damaged);

  // A path too long for the reader is left out instead of failing the save.
  list.Add(std::u16string(2000, u'L').c_str());
  ASSERT_TRUE(list.Save(path.c_str()));
  EXPECT_TRUE(list.Load(path.c_str()));
  EXPECT_EQ(Entries(list), (Paths{u"a", u"b"}));
  EXPECT_EQ(cScratchFolder::ReadBytes(path + u".bak"), damaged);  // the save left it alone

  EXPECT_FALSE(list.Save((folder.File("no") + u"/such/folder.asl").c_str()));
}

// A path longer than the reader keeps, anywhere in the list, is left out; every other
// entry stays in its place, and the file is not set aside since nothing in it is damaged.
TEST(RecentFiles, AnOverlongEntryIsLeftOutAndTheOthersKept) {
  const std::size_t max = AS::cLexer::kMaxTokenLength;
  // "C:\" and the fill; a backslash is written doubled in the file, yet counts once.
  auto path = [](std::size_t length, char16_t fill) { return u"C:\\" + std::u16string(length - 3, fill); };
  const std::u16string first = u"C:\\first.tmv", third = u"D:\\pictures\\third.jpg";
  struct cCase {
    const char* what;
    std::vector<std::u16string> stored;
    Paths loaded;
  };
  const std::u16string longest = path(max, u'\\');
  const cCase cases[] = {
      {"3000 characters second", {first, path(3000, u'x'), third}, {first, third}},
      {"3000 characters first", {path(3000, u'x'), first, third}, {first, third}},
      {"3000 characters last", {first, third, path(3000, u'x')}, {first, third}},
      {"two of them", {path(max + 1, u'x'), first, path(40000, u'y'), third}, {first, third}},
      {"the longest kept", {first, longest, third}, {first, longest, third}},
  };
  for (const cCase& c : cases) {
    SCOPED_TRACE(c.what);
    cScratchFolder folder;
    const std::u16string file = folder.File("MorlavenProRecentFileList.asl");
    std::u16string text = u"RecentFileList = {\r\n";
    for (std::size_t i = 0; i < c.stored.size(); ++i) {
      std::u16string quoted;
      for (char16_t ch : c.stored[i]) quoted += ch == u'\\' ? std::u16string(u"\\\\") : std::u16string(1, ch);
      text += (i == 0 ? u"\t\"" : u"\"") + quoted + (i + 1 < c.stored.size() ? u"\",\r\n" : u"\"\r\n");
    }
    text += u"};\r\n";
    const std::string bytes = Utf16LeBytes(text);
    cScratchFolder::WriteBytes(file, bytes);

    cRecentFileList list;
    EXPECT_TRUE(list.Load(file.c_str()));
    EXPECT_EQ(Entries(list), c.loaded);
    EXPECT_TRUE(cScratchFolder::ReadBytes(file) == bytes) << "the list's file was moved or changed";
    EXPECT_FALSE(cScratchFolder::Exists(file + u".bak"));
  }

  // Damage after an over-long entry still sets the file aside, with what came before.
  cScratchFolder folder;
  const std::u16string file = folder.File("damaged.asl");
  const std::string damaged =
      Utf16LeBytes(u"RecentFileList = {\"a\", \"" + std::u16string(3000, u'x') + u"\", \"b\" \"c\"}");
  cScratchFolder::WriteBytes(file, damaged);
  cRecentFileList list;
  EXPECT_FALSE(list.Load(file.c_str()));
  EXPECT_EQ(Entries(list), (Paths{u"a", u"b"}));
  EXPECT_TRUE(cScratchFolder::ReadBytes(file + u".bak") == damaged);
}
