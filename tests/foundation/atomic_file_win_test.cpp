#include "foundation/atomic_file.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <tlhelp32.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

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

// A file marked read-only is kept whole, mark and all, whether it was marked before
// the save began or while the bytes were being written; once unmarked it saves.
TEST(AtomicFileWin, ReadOnlyTargetIsNeverReplaced) {
  cScratchFolder folder;
  const std::u16string path = folder.File("kept.png");
  const wchar_t* name = AsWchar(path.c_str());
  cScratchFolder::WriteBytes(path, "old");
  ASSERT_TRUE(SetFileAttributesW(name, FILE_ATTRIBUTE_READONLY));
  EXPECT_TRUE(Storage::IsReadOnlyFile(path.c_str()));
  EXPECT_FALSE(Storage::WriteFileAtomic(path.c_str(), "new", 3));
  EXPECT_EQ(cScratchFolder::ReadBytes(path), "old");
  EXPECT_FALSE(cScratchFolder::HasTemporaryFiles(path));
  EXPECT_TRUE(GetFileAttributesW(name) & FILE_ATTRIBUTE_READONLY);

  ASSERT_TRUE(SetFileAttributesW(name, FILE_ATTRIBUTE_NORMAL));
  EXPECT_FALSE(Storage::IsReadOnlyFile(path.c_str()));
  {
    Storage::cAtomicFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    EXPECT_TRUE(file.Write("new", 3));
    ASSERT_TRUE(SetFileAttributesW(name, FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(file.Commit());
  }
  EXPECT_EQ(cScratchFolder::ReadBytes(path), "old");
  EXPECT_FALSE(cScratchFolder::HasTemporaryFiles(path));

  ASSERT_TRUE(SetFileAttributesW(name, FILE_ATTRIBUTE_NORMAL));
  EXPECT_TRUE(Storage::WriteFileAtomic(path.c_str(), "new", 3));
  EXPECT_EQ(cScratchFolder::ReadBytes(path), "new");
  // A folder and a missing file are not read-only files.
  EXPECT_FALSE(Storage::IsReadOnlyFile(folder.File("missing.png").c_str()));
  EXPECT_FALSE(Storage::IsReadOnlyFile(nullptr));
  EXPECT_FALSE(Storage::IsReadOnlyFile(u""));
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

// Whatever lies at the names the next save will try (a file, a folder, a link where
// links can be made) is neither opened nor replaced: the save moves on to a free name.
TEST(AtomicFileWin, TakenNamesAreSteppedAround) {
  cScratchFolder folder;
  const std::u16string path = folder.File("settings.asl");
  const std::u16string victim = folder.File("victim.txt");
  cScratchFolder::WriteBytes(victim, "precious");
  std::u16string probePath;
  {
    Storage::cAtomicFile probe;
    ASSERT_TRUE(probe.Open(path.c_str()));
    probePath = probe.GetTemporaryPath();
  }
  // "<target>.~mvsave-<pid>-<sequence>-<check>.tmp": the next Open starts one sequence further.
  const std::u16string stem = probePath.substr(0, probePath.size() - 4);
  const std::size_t check = stem.rfind(u'-');
  const std::size_t sequence = stem.rfind(u'-', check - 1) + 1;
  const std::uint32_t next = static_cast<std::uint32_t>(
                                 std::stoul(std::string(stem.begin() + sequence, stem.begin() + check), nullptr, 16)) + 1;
  std::vector<std::u16string> planted;
  for (std::uint32_t i = 0; i < 6; ++i) planted.push_back(Storage::cAtomicFile::TemporaryPath(path, next + i));
  cScratchFolder::WriteBytes(planted[0], "planted");
  ASSERT_TRUE(CreateDirectoryW(AsWchar(planted[1].c_str()), nullptr));
  cScratchFolder::WriteBytes(planted[2], "planted");
  // Wine reports success without making the link: count it only when it is there.
  const bool linked = CreateSymbolicLinkW(AsWchar(planted[3].c_str()), AsWchar(victim.c_str()), 0) != 0 &&
                      GetFileAttributesW(AsWchar(planted[3].c_str())) != INVALID_FILE_ATTRIBUTES;
  cScratchFolder::WriteBytes(planted[4], "planted");
  cScratchFolder::WriteBytes(planted[5], "planted");

  ASSERT_TRUE(Storage::WriteFileAtomic(path.c_str(), "new", 3));
  EXPECT_EQ(cScratchFolder::ReadBytes(path), "new");
  EXPECT_EQ(cScratchFolder::ReadBytes(victim), "precious");
  for (std::size_t i : {0u, 2u, 4u, 5u}) EXPECT_EQ(cScratchFolder::ReadBytes(planted[i]), "planted") << i;
  EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(planted[1])));
  if (linked) {
    EXPECT_TRUE(cScratchFolder::Exists(planted[3]));
  }
}

// A temporary file of another process that still runs stays however quiet, unless it
// has been quiet for a week. One last written before that process (or this one)
// started is an earlier holder's of the id, which has ended: it goes.
TEST(AtomicFileWin, TemporariesOfARunningProcessStay) {
  DWORD other = 0;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  ASSERT_NE(snapshot, INVALID_HANDLE_VALUE);
  PROCESSENTRY32W entry = {};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more && other == 0; more = Process32NextW(snapshot, &entry)) {
    if (entry.th32ProcessID == 0 || entry.th32ProcessID == GetCurrentProcessId()) continue;
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
    DWORD code = 0;
    if (process && GetExitCodeProcess(process, &code) && code == STILL_ACTIVE) other = entry.th32ProcessID;
    if (process) CloseHandle(process);
  }
  CloseHandle(snapshot);
  if (other == 0) GTEST_SKIP() << "no other process to be seen";

  cScratchFolder folder;
  const std::u16string path = folder.File("list.asl");
  const auto named = [&](int sequence) { return Storage::cAtomicFile::TemporaryPath(path, other, sequence); };
  const std::u16string quiet = named(1), abandoned = named(2), reused = named(3),
                       ownEarlier = Storage::cAtomicFile::TemporaryPath(path, GetCurrentProcessId(), 4);
  for (const auto& p : {quiet, abandoned, reused, ownEarlier}) cScratchFolder::WriteBytes(p, "x");
  // Times as FILETIME ticks: the other process's start, and now.
  auto started = [](DWORD id) {
    FILETIME created{}, exited, kernel, user;
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (process) GetProcessTimes(process, &created, &exited, &kernel, &user);
    if (process) CloseHandle(process);
    return (std::uint64_t{created.dwHighDateTime} << 32) | created.dwLowDateTime;
  };
  auto setWritten = [](const std::u16string& p, std::uint64_t ticks) {
    const FILETIME t{DWORD(ticks & 0xFFFFFFFFu), DWORD(ticks >> 32)};
    HANDLE file = CreateFileW(AsWchar(p.c_str()), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    const bool set = file != INVALID_HANDLE_VALUE && SetFileTime(file, nullptr, nullptr, &t);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    return set;
  };
  FILETIME nowTime;
  GetSystemTimeAsFileTime(&nowTime);
  const std::uint64_t now = (std::uint64_t{nowTime.dwHighDateTime} << 32) | nowTime.dwLowDateTime;
  const std::uint64_t second = 10000000, otherStart = started(other);
  ASSERT_NE(otherStart, 0u);
  // Quiet since a moment after its process started (at most now).
  EXPECT_TRUE(setWritten(quiet, std::min(otherStart + 5 * second, now)));
  EXPECT_TRUE(setWritten(abandoned, now - 8 * 24 * 3600 * second));
  EXPECT_TRUE(setWritten(reused, otherStart - 2 * 3600 * second));
  EXPECT_TRUE(setWritten(ownEarlier, started(GetCurrentProcessId()) - 3600 * second));
  ASSERT_TRUE(Storage::WriteFileAtomic(path.c_str(), "new", 3));
  EXPECT_TRUE(cScratchFolder::Exists(quiet));
  EXPECT_FALSE(cScratchFolder::Exists(abandoned));
  EXPECT_FALSE(cScratchFolder::Exists(reused));
  EXPECT_FALSE(cScratchFolder::Exists(ownEarlier));
}

// A failed save can say why: the system's answer to the write that failed, kept until
// cleared, the first failure counting. A save that works leaves nothing to tell.
TEST(AtomicFileWin, AFailedSaveKeepsTheSystemsReason) {
  cScratchFolder folder;
  const std::u16string held = folder.File("held.png"), marked = folder.File("marked.png");
  const std::u16string missing = folder.File("gone\\picture.png");
  cScratchFolder::WriteBytes(held, "old");
  cScratchFolder::WriteBytes(marked, "old");
  ASSERT_TRUE(SetFileAttributesW(AsWchar(marked.c_str()), FILE_ATTRIBUTE_READONLY));
  HANDLE holder = CreateFileW(AsWchar(held.c_str()), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);

  struct cCase {
    const std::u16string* path;
    std::vector<Storage::WriteFailure> told;  // any of these
  } cases[] = {
      {&held, {Storage::WriteFailure::InUse, Storage::WriteFailure::AccessDenied}},
      {&marked, {Storage::WriteFailure::ReadOnlyFile}},
      {&missing, {Storage::WriteFailure::FolderMissing}},
  };
  for (const cCase& c : cases) {
    Storage::ClearLastWriteError();
    EXPECT_FALSE(Storage::WriteFileAtomic(c.path->c_str(), "new", 3));
    const Storage::cWriteError error = Storage::LastWriteError();
    bool told = false;
    for (Storage::WriteFailure kind : c.told) told = told || error.kind == kind;
    EXPECT_TRUE(told) << "kind " << int(error.kind) << ", code " << error.systemCode;
    EXPECT_EQ(error.kind == Storage::WriteFailure::ReadOnlyFile, error.systemCode == 0u);
  }
  // A later failure does not replace the first: the read-only mark stays the reason.
  Storage::ClearLastWriteError();
  EXPECT_FALSE(Storage::WriteFileAtomic(marked.c_str(), "new", 3));
  EXPECT_FALSE(Storage::WriteFileAtomic(missing.c_str(), "new", 3));
  EXPECT_EQ(Storage::LastWriteError().kind, Storage::WriteFailure::ReadOnlyFile);

  CloseHandle(holder);
  Storage::ClearLastWriteError();
  EXPECT_TRUE(Storage::WriteFileAtomic(held.c_str(), "new", 3));
  EXPECT_EQ(Storage::LastWriteError().kind, Storage::WriteFailure::None);
  EXPECT_EQ(cScratchFolder::ReadBytes(held), "new");
  SetFileAttributesW(AsWchar(marked.c_str()), FILE_ATTRIBUTE_NORMAL);
}
