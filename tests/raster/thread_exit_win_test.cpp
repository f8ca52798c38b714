// A thread that painted through a scratch picture DC leaves nothing for the run-time to
// destroy as it ends: with MinGW's run-time a thread's thread_local objects were
// destroyed after their storage had been freed.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "raster/gdi_win.h"
#include "support/thread_exit_destructors.h"

namespace {

TEST(ThreadExit, ScratchPictureDCsLeaveNoDestructorForTheirThreadsEnd) {
  const int before = ThreadExitDestructors::Registered();
  for (int run = 0; run < 2; ++run)
    std::thread([] {
      const GDI::cScratchPictureDC scratch(SIZE{37, 21});
      ASSERT_NE(scratch.Get(), nullptr);
      std::memset(scratch.Get()->picture.pixels, 0x7F, std::size_t(scratch.Get()->picture.stride) * 21);
    }).join();
  EXPECT_EQ(ThreadExitDestructors::Registered(), before);
  // This thread's set is its own: a DC of the size comes blank.
  const GDI::cScratchPictureDC again(SIZE{37, 21});
  ASSERT_NE(again.Get(), nullptr);
  EXPECT_EQ(again.Get()->picture.pixels[0], 0);
}

}  // namespace
