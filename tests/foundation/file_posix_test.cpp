/*
 * Checks that a string read with a huge length prefix requests no large memory block, that byte
 * sizes format correctly at the extremes, and that paths with mixed separators open. The memory
 * check works only with AddressSanitizer, whose malloc hook records the largest request while a
 * flag is set; other builds skip that test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <string>

#include "foundation/file.h"
#include "foundation/path.h"
#include "scratch_folder.h"

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer run time (its header is not on the compiler's path).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                         void (*)(const volatile void*));
#define MV_HAVE_ALLOCATION_HOOKS 1
#endif

using Container::cWideString;

namespace {

#ifdef MV_HAVE_ALLOCATION_HOOKS
// Limits the recording to the ReadString call, so allocations by the test framework or the file
// setup do not count.
std::atomic<bool> g_watching{false};
std::atomic<std::size_t> g_largest{0};

void OnMalloc(const volatile void*, std::size_t size) {
  if (!g_watching.load(std::memory_order_relaxed)) return;
  std::size_t seen = g_largest.load(std::memory_order_relaxed);
  // Raises the maximum without a lock. A failed exchange reloads seen, so the loop ends once the
  // size is stored or a value at least as large is already there.
  while (size > seen && !g_largest.compare_exchange_weak(seen, size)) {
  }
}
void OnFree(const volatile void*) {}
#endif

}  // namespace

TEST(FilePosix, HostileStringCountsAllocateNothing) {
#ifndef MV_HAVE_ALLOCATION_HOOKS
  GTEST_SKIP() << "allocation hooks need AddressSanitizer";
#else
  // Static, so repeated runs of the test in one process install the hooks only once.
  static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
  ASSERT_TRUE(installed);
  cScratchFolder folder;
  // Little-endian counts of 0xFFFFFFFF, 0x40000000 and 0x00100000 units. Even the smallest would
  // need 2 MiB at two bytes a unit, far above the 64 KiB limit below. The explicit lengths keep
  // the NUL bytes in the strings.
  const std::string counts[] = {std::string("\xFF\xFF\xFF\xFF" "ab", 6), std::string("\x00\x00\x00\x40", 4),
                                std::string("\x00\x00\x10\x00", 4)};
  for (const std::string& bytes : counts) {
    folder.Write("hostile.bin", bytes);
    Storage::cFile file;
    ASSERT_TRUE(file.Open(folder.ProgramPath(u"hostile.bin").c_str(), u"rb"));
    cWideString target(u"kept");
    g_largest = 0;
    g_watching = true;
    const bool ok = file.ReadString(target);
    g_watching = false;
    EXPECT_FALSE(ok);
    EXPECT_LT(g_largest.load(), std::size_t(64 * 1024));
    EXPECT_EQ(std::u16string(target.View()), u"kept");
  }
#endif
}

TEST(FilePosix, ByteSizesWithoutGrouping) {
  struct Case {
    std::int64_t bytes;
    const char16_t* expected;
  };
  // Fractions are cut, not rounded: 1023 * 1024 + 1023 bytes is about 1023.999 KB and shows as
  // 1023.99KB. TB is the largest unit, so 2^50 bytes stays 1024TB.
  const Case cases[] = {
      {1023, u"1023B"},
      {1023 * 1024 + 1023, u"1023.99KB"},
      {std::int64_t(1) << 50, u"1024TB"},
      {INT64_MAX, u"8388607.99TB"},
      {INT64_MIN, u"-8388608TB"},
  };
  for (const Case& c : cases) {
    cWideString target;
    FormatByteSize(c.bytes, target);
    EXPECT_EQ(std::u16string(target.View()), c.expected) << c.bytes;
  }
}

TEST(FilePosix, NativePathsUseSlashes) {
  cScratchFolder folder;
  folder.Write("dir/file.txt", "abc");
  cWideString text;
  // Joins with a backslash and continues with a slash; both must lead to the file written as
  // dir/file.txt.
  ASSERT_TRUE(ReadTextFile(text, (folder.ProgramPath() + u"\\dir/file.txt").c_str()));
  EXPECT_EQ(std::u16string(text.View()), u"abc");
}
