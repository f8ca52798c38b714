#include "foundation/atomic_file.h"

#include <gtest/gtest.h>

#include <windows.h>

#include "foundation/asl.h"
#include "foundation/utf.h"
#include "scratch_folder.h"

TEST(AtomicFileWin, ReplaceFailureLeavesOldFileWhole) {
  cScratchFolder folder;
  const std::u16string path = folder.File("recent.asl");
  cScratchFolder::WriteBytes(path, "old");
  // Another program holds the target open without sharing deletion: it cannot be
  // replaced, and the save fails after the whole temporary file was written.
  HANDLE holder = CreateFileW(AsWchar(path.c_str()), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  AS::cLanguage doc;
  doc.GetRoot().SetName(u"RecentFileList");
  EXPECT_FALSE(doc.Save(path.c_str()));
  CloseHandle(holder);
  EXPECT_EQ(cScratchFolder::ReadBytes(path), "old");
  EXPECT_FALSE(cScratchFolder::HasTemporaryFiles(path));

  EXPECT_TRUE(doc.Save(path.c_str()));
  EXPECT_EQ(cScratchFolder::ReadBytes(path), Utf16LeBytes(u"RecentFileList;\r\n"));
}

TEST(AtomicFileWin, DiscardedFileLeavesNothing) {
  cScratchFolder folder;
  const std::u16string path = folder.File("a.bin");
  {
    Storage::cAtomicFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    EXPECT_TRUE(file.Write("abc", 3));
  }
  EXPECT_FALSE(cScratchFolder::Exists(path));
  EXPECT_FALSE(cScratchFolder::HasTemporaryFiles(path));
  EXPECT_TRUE(Storage::WriteFileAtomic(path.c_str(), "abc", 3));
  EXPECT_EQ(cScratchFolder::ReadBytes(path), "abc");
}
