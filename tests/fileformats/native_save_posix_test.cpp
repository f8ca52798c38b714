// A save that fails halfway (the disk stops taking bytes, the folder cannot be
// written) answers false and leaves the old document byte for byte.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include "native_test_util.h"

using namespace Morlaven;
using NativeTest::cTempFolder;

namespace {

void FillScene(cMvScene& scene, int side, std::uint32_t seed) {
  ASSERT_TRUE(scene.SetSize({side, side}));
  auto image = std::make_unique<cMvImage>();
  ASSERT_TRUE(image->picture.Create32(side, side));
  // The unsigned arithmetic wraps at 32 bits, giving the same noise for the same seed. Noise
  // hardly packs, so the file stays about as large as its pixels.
  std::uint32_t s = seed;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      s = s * 214013u + 2531011u;
      image->picture.SetPixel({x, y}, s);
    }
  scene.root.AddChild(std::move(image));
}

// Counts regular files, so a temporary file left behind by a failed save shows up as a second one.
std::size_t FileCount(const std::filesystem::path& folder) {
  std::size_t n = 0;
  for (auto& entry : std::filesystem::directory_iterator(folder)) n += entry.is_regular_file();
  return n;
}

}  // namespace

TEST(NativeSave, WritesFailingHalfwayKeepTheOldFile) {
  cTempFolder folder;
  cMvScene small;
  FillScene(small, 8, 1);
  ASSERT_TRUE(NativeTest::Save(folder.File("doc.tmv"), small));
  const auto before = ReadBytes(folder.path / "doc.tmv");

  // About 4.6 MB of noise against a file size limit of 1 MB.
  cMvScene big;
  FillScene(big, 1100, 2);
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // By default SIGXFSZ ends the process when a write passes the limit; ignored, the write fails
  // with an error that the save can report.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = old;
  // The hard limit stays as it was, so the soft one can be raised again without privileges.
  limited.rlim_cur = 1 << 20;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const bool saved = NativeTest::Save(folder.File("doc.tmv"), big);
  // Limit and handler are put back before the checks, as the second save below needs the full
  // size.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(saved);
  EXPECT_EQ(ReadBytes(folder.path / "doc.tmv"), before);
  EXPECT_EQ(FileCount(folder.path), 1u);
  ASSERT_TRUE(NativeTest::Save(folder.File("doc.tmv"), big));
  cMvScene back;
  EXPECT_TRUE(NativeTest::Load(folder.File("doc.tmv"), back));
}

TEST(NativeSave, ReadOnlyFolderKeepsTheOldFile) {
  if (geteuid() == 0) GTEST_SKIP() << "the superuser writes into read-only folders";
  cTempFolder folder;
  cMvScene small;
  FillScene(small, 4, 3);
  ASSERT_TRUE(NativeTest::Save(folder.File("doc.tmv"), small));
  const auto before = ReadBytes(folder.path / "doc.tmv");
  cMvScene other;
  FillScene(other, 5, 4);
  // The document itself stays writable, but the folder accepts no new or renamed entries. The save
  // is expected to fail on that and not to write over the old file in place.
  ASSERT_EQ(chmod(folder.path.c_str(), 0555), 0);
  const bool saved = NativeTest::Save(folder.File("doc.tmv"), other);
  chmod(folder.path.c_str(), 0755);
  EXPECT_FALSE(saved);
  EXPECT_EQ(ReadBytes(folder.path / "doc.tmv"), before);
}
