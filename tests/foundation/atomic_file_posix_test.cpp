#include "foundation/atomic_file.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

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
  EXPECT_FALSE(cScratchFolder::Exists(Storage::cAtomicFile::TemporaryPath(path)));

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
  EXPECT_FALSE(cScratchFolder::Exists(Storage::cAtomicFile::TemporaryPath(path)));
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
  EXPECT_FALSE(cScratchFolder::Exists(Storage::cAtomicFile::TemporaryPath(path)));
  EXPECT_TRUE(Storage::WriteFileAtomic(path.c_str(), "abc", 3));
  EXPECT_EQ(cScratchFolder::ReadBytes(path), "abc");
}
