#include "foundation/atomic_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "foundation/asl.h"
#include "scratch_folder.h"

namespace {

// Limits the size of files this process may write, as a full disk would.
class cFileSizeLimit {
public:
  explicit cFileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &m_saved);
    m_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = m_saved;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~cFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &m_saved);
    std::signal(SIGXFSZ, m_handler);
  }

private:
  rlimit m_saved{};
  void (*m_handler)(int) = nullptr;
};

}  // namespace

TEST(AtomicFilePosix, FullDiskLeavesOldFileWhole) {
  cScratchFolder folder;
  const std::u16string path = folder.File("settings.asl");
  const std::string old = Utf16LeBytes(u"Old = 1;\r\n");
  cScratchFolder::WriteBytes(path, old);

  AS::cLanguage doc;
  doc.GetRoot().SetName(u"Big");
  for (int i = 0; i < 200; ++i) doc.GetRoot().AddChild()->SetString(u"C:\\some\\long\\path\\picture.jpg");
  {
    cFileSizeLimit limit(1000);
    EXPECT_FALSE(doc.Save(path.c_str()));
  }
  EXPECT_EQ(cScratchFolder::ReadBytes(path), old);
  EXPECT_FALSE(cScratchFolder::HasTemporaryFiles(path));

  // Writing piece by piece: the first failed write makes the commit fail too.
  {
    Storage::cAtomicFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    const std::string chunk(600, 'x');
    cFileSizeLimit limit(1000);
    EXPECT_TRUE(file.Write(chunk.data(), chunk.size()));
    EXPECT_FALSE(file.Write(chunk.data(), chunk.size()));
    EXPECT_FALSE(file.Write("y", 1));
    EXPECT_FALSE(file.Commit());
  }
  EXPECT_EQ(cScratchFolder::ReadBytes(path), old);
  EXPECT_FALSE(cScratchFolder::HasTemporaryFiles(path));
}

// A failed save keeps the system's reason for the user: a missing folder, a file marked
// read-only, another error with its code (here the size limit's EFBIG).
TEST(AtomicFilePosix, AFailedSaveKeepsTheSystemsReason) {
  cScratchFolder folder;
  const std::u16string marked = folder.File("marked.png");
  cScratchFolder::WriteBytes(marked, "old");
  std::filesystem::permissions(std::filesystem::path(marked), std::filesystem::perms::owner_read |
                                                                   std::filesystem::perms::group_read |
                                                                   std::filesystem::perms::others_read);
  Storage::ClearLastWriteError();
  EXPECT_FALSE(Storage::WriteFileAtomic(folder.File("gone/picture.png").c_str(), "new", 3));
  EXPECT_EQ(Storage::LastWriteError().kind, Storage::WriteFailure::FolderMissing);
  EXPECT_EQ(Storage::LastWriteError().systemCode, std::uint32_t(ENOENT));
  Storage::ClearLastWriteError();
  EXPECT_FALSE(Storage::WriteFileAtomic(marked.c_str(), "new", 3));
  EXPECT_EQ(Storage::LastWriteError().kind, Storage::WriteFailure::ReadOnlyFile);

  const std::u16string big = folder.File("big.png");
  const std::string bytes(4000, 'x');
  Storage::ClearLastWriteError();
  {
    cFileSizeLimit limit(1000);
    EXPECT_FALSE(Storage::WriteFileAtomic(big.c_str(), bytes.data(), bytes.size()));
  }
  EXPECT_EQ(Storage::LastWriteError().kind, Storage::WriteFailure::Other);
  EXPECT_EQ(Storage::LastWriteError().systemCode, std::uint32_t(EFBIG));
  EXPECT_FALSE(cScratchFolder::Exists(big));

  Storage::ClearLastWriteError();
  EXPECT_TRUE(Storage::WriteFileAtomic(big.c_str(), bytes.data(), bytes.size()));
  EXPECT_EQ(Storage::LastWriteError().kind, Storage::WriteFailure::None);
}

TEST(AtomicFilePosix, DiscardedFileLeavesNothing) {
  cScratchFolder folder;
  const std::u16string path = folder.File("a.bin");
  {
    Storage::cAtomicFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    EXPECT_TRUE(file.Write("abc", 3));
  }  // never committed
  EXPECT_FALSE(cScratchFolder::Exists(path));
  EXPECT_FALSE(cScratchFolder::HasTemporaryFiles(path));
  EXPECT_TRUE(Storage::WriteFileAtomic(path.c_str(), "abc", 3));
  EXPECT_EQ(cScratchFolder::ReadBytes(path), "abc");
}

namespace {

// The sequence number in a temporary name "<target>.~mvsave-<pid>-<sequence>-<check>.tmp".
std::uint32_t SequenceOf(const std::u16string& temporary) {
  const std::u16string stem = temporary.substr(0, temporary.size() - 4);
  const std::size_t check = stem.rfind(u'-');
  const std::size_t sequence = stem.rfind(u'-', check - 1) + 1;
  return static_cast<std::uint32_t>(std::stoul(std::string(stem.begin() + sequence, stem.begin() + check), nullptr, 16));
}

void Age(const std::u16string& path, std::chrono::seconds age) {
  std::filesystem::last_write_time(std::filesystem::path(path),
                                   std::filesystem::file_time_type::clock::now() - age);
}

}  // namespace

// Links planted at the names the next save will try are neither followed nor
// replaced: the save moves on to a free name and the files they point at stay.
TEST(AtomicFilePosix, PlantedLinksAreNotFollowed) {
  cScratchFolder folder;
  const std::u16string path = folder.File("settings.asl");
  const std::u16string victim = folder.File("victim.txt");
  cScratchFolder::WriteBytes(victim, "precious");
  std::uint32_t next = 0;
  {
    Storage::cAtomicFile probe;
    ASSERT_TRUE(probe.Open(path.c_str()));
    next = SequenceOf(probe.GetTemporaryPath()) + 1;
  }
  std::vector<std::u16string> links;
  for (std::uint32_t i = 0; i < 8; ++i) {
    links.push_back(Storage::cAtomicFile::TemporaryPath(path, next + i));
    // Alternately to an existing file and to a name that does not exist yet.
    const std::filesystem::path to = i % 2 ? std::filesystem::path(victim) : folder.Path() / "created.txt";
    std::filesystem::create_symlink(to, std::filesystem::path(links.back()));
  }
  ASSERT_TRUE(Storage::WriteFileAtomic(path.c_str(), "new", 3));
  EXPECT_EQ(cScratchFolder::ReadBytes(path), "new");
  EXPECT_EQ(cScratchFolder::ReadBytes(victim), "precious");
  EXPECT_FALSE(cScratchFolder::Exists(folder.File("created.txt")));
  for (const std::u16string& link : links) EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::path(link)));
}

// A temporary file of a process that still runs stays however quiet, unless it has
// been quiet for a week; one of a process that has ended goes.
TEST(AtomicFilePosix, StaleTemporariesFollowTheirProcess) {
  cScratchFolder folder;
  const std::u16string path = folder.File("list.asl");
  const pid_t child = fork();
  if (child == 0) _exit(0);
  ASSERT_GT(child, 0);
  waitpid(child, nullptr, 0);
  const auto named = [&](long id, int sequence) {
    return Storage::cAtomicFile::TemporaryPath(path, static_cast<unsigned long>(id), static_cast<std::uint32_t>(sequence));
  };
  const std::u16string alive = named(getppid(), 1), ended = named(child, 2), abandoned = named(getppid(), 3);
  for (const auto& p : {alive, ended, abandoned}) cScratchFolder::WriteBytes(p, "x");
  Age(alive, std::chrono::hours(2));
  Age(ended, std::chrono::hours(2));
  Age(abandoned, std::chrono::hours(24 * 8));
  ASSERT_TRUE(Storage::WriteFileAtomic(path.c_str(), "new", 3));
  EXPECT_TRUE(cScratchFolder::Exists(alive));
  EXPECT_FALSE(cScratchFolder::Exists(ended));
  EXPECT_FALSE(cScratchFolder::Exists(abandoned));
}
