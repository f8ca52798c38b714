// The shell side of the item helpers, and the list's size and date texts, under Wine.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "browser/shell_item.h"
#include "browser/shell_list_view.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"

namespace {

class cComScope {
 public:
  cComScope() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
  ~cComScope() { CoUninitialize(); }
};

std::u16string Text(const Container::cWideString& s) { return std::u16string(s.c_str()); }

}  // namespace

TEST(ShellItemWin, PathsAndIdListsRoundTrip) {
  cComScope com;
  cScratchFolder folder;
  folder.Write("sub\\pic.png", "x");
  const std::u16string sub = folder.ProgramPath(u"sub");
  const std::u16string file = folder.ProgramPath(u"sub\\pic.png");

  cShellItemInfo info;
  info.Assign(ShellPidlFromPath(sub.c_str()), nullptr, nullptr);
  ASSERT_NE(info.absoluteIdList, nullptr);
  Container::cWideString path;
  ASSERT_TRUE(info.GetPath(path));
  EXPECT_EQ(path.CompareNoCase(sub.c_str()), 0);
  EXPECT_EQ(info.GetPathString().CompareNoCase(sub.c_str()), 0);
  EXPECT_TRUE(info.IsFolder());
  EXPECT_EQ(Text(ShellDisplayName(info.absoluteIdList)), u"sub");
  EXPECT_GE(ShellSmallIconIndex(info.absoluteIdList, false), 0);

  cShellItemInfo fileInfo;
  fileInfo.Assign(ShellPidlFromPath(file.c_str()), nullptr, nullptr);
  ASSERT_NE(fileInfo.absoluteIdList, nullptr);
  EXPECT_FALSE(fileInfo.IsFolder());
  // A folder and a picture have icons of their own (not one overlay picture for all).
  const int fileIcon = ShellSmallIconIndex(fileInfo.absoluteIdList, false);
  EXPECT_GE(fileIcon, 0);
  EXPECT_NE(fileIcon, ShellSmallIconIndex(info.absoluteIdList, false));

  // Split and joined again, the list names the same file; its parent is the folder.
  cPidl parent, child;
  const int split = ShellPidlSplit(fileInfo.absoluteIdList, parent.Out(), child.Out());
  EXPECT_EQ(split, int(ShellPidlItemCount(fileInfo.absoluteIdList)) - 1);
  EXPECT_EQ(ShellPidlCompare(parent.Get(), info.absoluteIdList), 0);
  cPidl joined(ShellPidlConcat(parent.Get(), child.Get()));
  EXPECT_EQ(ShellPidlCompare(joined.Get(), fileInfo.absoluteIdList), 0);

  // Compare: the same pointer, the empty list, and two different items both ways.
  cPidl empty(ShellPidlMakeEmpty());
  EXPECT_EQ(ShellPidlCompare(info.absoluteIdList, info.absoluteIdList), 0);
  EXPECT_EQ(ShellPidlCompare(empty.Get(), info.absoluteIdList), -1);
  EXPECT_EQ(ShellPidlCompare(nullptr, info.absoluteIdList), -1);
  EXPECT_EQ(ShellPidlCompare(info.absoluteIdList, empty.Get()), 1);
  const int ab = ShellPidlCompare(info.absoluteIdList, fileInfo.absoluteIdList);
  EXPECT_NE(ab, 0);
  EXPECT_EQ(ShellPidlCompare(fileInfo.absoluteIdList, info.absoluteIdList), -ab);

  // No id list, no path.
  cShellItemInfo none;
  EXPECT_FALSE(none.GetPath(path));
  EXPECT_TRUE(path.IsEmpty());
  EXPECT_EQ(none.GetAttributes(), 0u);
}

TEST(ShellItemWin, LongPathsAreRefusedNotCut) {
  cComScope com;
  cScratchFolder folder;
  // 259 units is the longest path taken; 260 would have been cut to a different folder.
  std::u16string longPath = folder.ProgramPath();
  longPath += u"\\";
  while (longPath.size() < 260) longPath += u'a';
  EXPECT_EQ(ShellPidlFromPath(longPath.c_str()), nullptr);
  Container::cStringList files;
  folder.Write("a.txt", "a");
  files.Add(folder.ProgramPath(u"a.txt").c_str());
  EXPECT_FALSE(ShellCopyOrMoveFiles(longPath.c_str(), files, false));
  EXPECT_EQ(ShellPidlFromPath(u""), nullptr);
  EXPECT_EQ(ShellPidlFromPath(nullptr), nullptr);
}

TEST(ShellItemWin, CopyAndMoveThroughTheShell) {
  cComScope com;
  cScratchFolder folder;
  folder.Write("a.txt", "alpha");
  folder.Write("b.txt", "beta");
  std::filesystem::create_directories(folder.Path() / "target");
  const std::u16string target = folder.ProgramPath(u"target");
  Container::cStringList files;
  files.Add(folder.ProgramPath(u"a.txt").c_str());
  files.Add(folder.ProgramPath(u"b.txt").c_str());
  ASSERT_TRUE(ShellCopyOrMoveFiles(target.c_str(), files, false));
  EXPECT_EQ(cScratchFolder::ReadBytes(folder.ProgramPath(u"target\\a.txt")), "alpha");
  EXPECT_EQ(cScratchFolder::ReadBytes(folder.ProgramPath(u"target\\b.txt")), "beta");
  EXPECT_TRUE(cScratchFolder::Exists(folder.ProgramPath(u"a.txt")));

  Container::cStringList one;
  std::filesystem::create_directories(folder.Path() / "moved");
  one.Add(folder.ProgramPath(u"a.txt").c_str());
  ASSERT_TRUE(ShellCopyOrMoveFiles(folder.ProgramPath(u"moved").c_str(), one, true));
  EXPECT_FALSE(cScratchFolder::Exists(folder.ProgramPath(u"a.txt")));
  EXPECT_EQ(cScratchFolder::ReadBytes(folder.ProgramPath(u"moved\\a.txt")), "alpha");

  // A file another handle holds without delete sharing cannot move: the shell under Wine
  // answers 0 and leaves it; the move says it failed and leaves no copy behind.
  {
    folder.Write("held.txt", "held");
    const std::u16string held = folder.ProgramPath(u"held.txt");
    HANDLE handle = CreateFileW(AsWchar(held.c_str()), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    Container::cStringList heldList;
    heldList.Add(held.c_str());
    EXPECT_FALSE(ShellCopyOrMoveFiles(folder.ProgramPath(u"moved").c_str(), heldList, true));
    CloseHandle(handle);
    EXPECT_TRUE(cScratchFolder::Exists(held));
    EXPECT_FALSE(cScratchFolder::Exists(folder.ProgramPath(u"moved\\held.txt")));
  }

  // Nothing to copy, or an empty name that would end the list early.
  Container::cStringList nothing;
  EXPECT_FALSE(ShellCopyOrMoveFiles(target.c_str(), nothing, false));
  Container::cStringList withEmpty;
  withEmpty.Add(u"");
  withEmpty.Add(folder.ProgramPath(u"b.txt").c_str());
  EXPECT_FALSE(ShellCopyOrMoveFiles(target.c_str(), withEmpty, false));
}

TEST(ShellListTexts, FileSizeInKilobytes) {
  struct Case {
    std::uint64_t size;
    const char16_t* text;
  } cases[] = {
      {0, u"0 KB"}, {1, u"1 KB"}, {1023, u"1 KB"}, {1024, u"2 KB"}, {1234567, u"1,206 KB"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(FormatFileSizeKB(c.size)), c.text) << c.size;
}

TEST(ShellListTexts, ModificationTimeShowsInTheLocalZone) {
  // 2026-06-01 09:05:00 UTC.
  SYSTEMTIME utc = {2026, 6, 1, 1, 9, 5, 0, 0};
  FILETIME ft;
  ASSERT_TRUE(SystemTimeToFileTime(&utc, &ft));
  const std::uint64_t time = (std::uint64_t(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  TIME_ZONE_INFORMATION plusTwo = {};
  plusTwo.Bias = -120;  // UTC+2, no daylight rule
  const std::u16string text = Text(FormatFileDateTime(time, &plusTwo));
  EXPECT_NE(text.find(u"11:05"), std::u16string::npos) << std::string(text.begin(), text.end());
  EXPECT_EQ(text.find(u"9:05"), std::u16string::npos);
  EXPECT_NE(text.find(u"2026"), std::u16string::npos);
  // Date, one space, time.
  TIME_ZONE_INFORMATION utcZone = {};
  const std::u16string plain = Text(FormatFileDateTime(time, &utcZone));
  EXPECT_NE(plain.find(u" 9:05"), std::u16string::npos) << std::string(plain.begin(), plain.end());
}
