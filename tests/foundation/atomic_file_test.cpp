#include "foundation/atomic_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "scratch_folder.h"

using Storage::cAtomicFile;

namespace {

// An id no process has: above every Linux pid and not a Windows process id either.
constexpr unsigned long kEndedProcess = 4294967280u;

std::u16string Named(const std::u16string& target, const std::string& middle) {
  return target + std::u16string(middle.begin(), middle.end());
}

void WriteAged(const std::u16string& path, std::chrono::seconds age) {
  cScratchFolder::WriteBytes(path, "left behind");
  const std::filesystem::path p(path);
  std::filesystem::last_write_time(p, std::filesystem::file_time_type::clock::now() - age);
}

}  // namespace

// Two saves of one target open at the same time write to files of their own: each
// commit puts one whole content in place, and the later commit wins.
TEST(AtomicFile, OverlappingSavesOfOneTargetNeverMix) {
  cScratchFolder folder;
  const std::u16string path = folder.File("settings.asl");
  const std::string a(100000, 'a'), b(100000, 'b');
  cAtomicFile first, second;
  ASSERT_TRUE(first.Open(path.c_str()));
  ASSERT_TRUE(second.Open(path.c_str()));
  EXPECT_NE(first.GetTemporaryPath(), second.GetTemporaryPath());
  EXPECT_TRUE(first.Write(a.data(), a.size() / 2));
  EXPECT_TRUE(second.Write(b.data(), b.size() / 2));
  EXPECT_TRUE(first.Write(a.data() + a.size() / 2, a.size() - a.size() / 2));
  EXPECT_TRUE(second.Write(b.data() + b.size() / 2, b.size() - b.size() / 2));
  ASSERT_TRUE(second.Commit());
  EXPECT_EQ(cScratchFolder::ReadBytes(path), b);
  ASSERT_TRUE(first.Commit());
  EXPECT_EQ(cScratchFolder::ReadBytes(path), a);
  EXPECT_FALSE(cScratchFolder::HasTemporaryFiles(path));
}

TEST(AtomicFile, SavesFromTwoThreadsLeaveOneWholeContent) {
  cScratchFolder folder;
  const std::u16string path = folder.File("recent.asl");
  std::vector<std::thread> savers;
  for (char fill : {'x', 'y'}) {
    savers.emplace_back([&path, fill] {
      const std::string content(65536, fill);
      for (int i = 0; i < 25; ++i) Storage::WriteFileAtomic(path.c_str(), content.data(), content.size());
    });
  }
  for (std::thread& saver : savers) saver.join();
  const std::string result = cScratchFolder::ReadBytes(path);
  ASSERT_EQ(result.size(), 65536u);
  EXPECT_TRUE(result == std::string(65536, 'x') || result == std::string(65536, 'y'));
  EXPECT_FALSE(cScratchFolder::HasTemporaryFiles(path));
}

// Only files that are certainly a killed save's go: of the program's own form with a
// check that fits, of the target or of another target in its folder, of an ended
// process (however recently written: nothing writes them any more), or quiet for a
// week whoever wrote them. Every other name stays, also one that looks like a
// temporary file: the user's "holiday.jpg.2024.05.tmp" is no save's.
TEST(AtomicFile, StaleTemporariesOfTheFolderAreRemoved) {
  cScratchFolder folder;
  const std::u16string path = folder.File("a.asl");
  const unsigned long self = Storage::Platform::ProcessId();
  const std::string ended = "." + std::to_string(kEndedProcess);
  const auto ours = [](const std::u16string& target, unsigned long id, std::uint32_t sequence) {
    return cAtomicFile::TemporaryPath(target, id, sequence);
  };
  // A name of the form whose check is one off.
  const std::u16string good = ours(path, kEndedProcess, 0x1234abcd);
  std::u16string forged = good;
  char16_t& last = forged[forged.size() - 5];
  last = last == u'0' ? u'1' : u'0';
  const auto hour = std::chrono::hours(1);
  struct Case {
    std::u16string name;
    std::chrono::seconds age;
    bool removed;
  } cases[] = {
      {good, hour, true},
      {ours(path, kEndedProcess, 4), std::chrono::seconds(0), true},  // killed a moment ago
      {ours(path, self, 5), std::chrono::seconds(0), false},           // this process's own
      {ours(folder.File("b.tmv"), kEndedProcess, 8), std::chrono::seconds(0), true},  // another target
      {ours(folder.File("xa.asl"), kEndedProcess, 9), hour, true},
      {ours(folder.File("notes"), kEndedProcess, 11), hour, true},  // a target without extension
      {ours(folder.File("b.tmv"), self, 10), std::chrono::seconds(0), false},
      {forged, hour, false},
      {good + u".bak", hour, false},
      // Names of the earlier "<target>.<id>.<n>.tmp" form, people's and other programs' alike.
      {folder.File("holiday.jpg.2024.05.tmp"), hour, false},
      {Named(path, ended + ".3.tmp"), hour, false},
      {Named(path, ended + ".tmp"), hour, false},
      {Named(path, ".tmp"), hour, false},
      {folder.File("other.tmp"), hour, false},
  };
  for (const Case& c : cases) WriteAged(c.name, c.age);
  ASSERT_TRUE(Storage::WriteFileAtomic(path.c_str(), "new", 3));
  for (const Case& c : cases)
    EXPECT_EQ(cScratchFolder::Exists(c.name), !c.removed) << std::filesystem::path(c.name).filename().string();
  EXPECT_EQ(cScratchFolder::ReadBytes(path), "new");
}
