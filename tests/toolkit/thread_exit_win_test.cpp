// A thread that refreshed command states and updated window texts leaves nothing to
// destroy as it ends: with MinGW's run-time a thread's thread_local objects were
// destroyed after their storage had been freed.
#include <windows.h>

#include <gtest/gtest.h>

#include <thread>

#include "support/thread_exit_destructors.h"
#include "toolkit/core/window.h"

namespace {

TEST(ThreadExit, StateRefreshAndTextUpdatesLeaveNoDestructorForTheirThreadsEnd) {
  const int before = ThreadExitDestructors::Registered();
  std::thread([] {
    HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    {
      Window::cStateRefreshScope outer;
      Window::cStateRefreshScope inner;
      Window::UpdateTreeTexts(window);
    }
    DestroyWindow(window);
  }).join();
  EXPECT_EQ(ThreadExitDestructors::Registered(), before);
}

}  // namespace
