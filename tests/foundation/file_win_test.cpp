/*
 * Checks on Windows that deleting a folder tree removes a directory link inside it but leaves the
 * linked folder's files in place. The test skips itself where such a link cannot be made.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/path.h"
#include "foundation/utf.h"
#include "scratch_folder.h"

namespace fs = std::filesystem;

TEST(FileWin, DeleteDirectoryTreeRemovesFolderLinksWithoutEnteringThem) {
  cScratchFolder folder;
  folder.Write("keep/precious.txt", "keep");
  folder.Write("tree/file.txt", "x");
  const std::u16string target = folder.ProgramPath(u"keep");
  const std::u16string link = folder.ProgramPath(u"tree\\link");
  // The second flag lets accounts without elevated rights create the link when developer mode is
  // on.
  if (!CreateSymbolicLinkW(AsWchar(link.c_str()), AsWchar(target.c_str()),
                           SYMBOLIC_LINK_FLAG_DIRECTORY | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE)) {
    GTEST_SKIP() << "no folder links here (error " << GetLastError() << ")";
  }
  const DWORD attributes = GetFileAttributesW(AsWchar(link.c_str()));
  // Without the reparse attribute the link does not look like one to Windows calls, and the result
  // would prove nothing about links.
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
    GTEST_SKIP() << "links here do not show as reparse points";

  EXPECT_TRUE(DeleteDirectoryTree(folder.ProgramPath(u"tree").c_str()));
  EXPECT_FALSE(fs::exists(folder.Path() / "tree"));
  EXPECT_TRUE(fs::exists(folder.Path() / "keep/precious.txt"));
}
