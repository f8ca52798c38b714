// The program file of a process or window, as the single-instance search and the
// companion's messages compare it.
#include <gtest/gtest.h>

#include <windows.h>

#include "app/process_image_win.h"

TEST(ProcessImage, OwnProcessAndWindowNameThisProgram) {
  wchar_t own[MAX_PATH + 1] = {};
  const DWORD length = GetModuleFileNameW(nullptr, own, MAX_PATH);
  ASSERT_GT(length, 0u);
  const std::u16string path(reinterpret_cast<const char16_t*>(own), length);
  EXPECT_TRUE(SamePathFolded(ProcessImage(GetCurrentProcessId()), path));
  HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(window);
  EXPECT_TRUE(SamePathFolded(ProcessImageOfWindow(window), path));
  DestroyWindow(window);
  // No process, no window: nothing to compare.
  EXPECT_TRUE(ProcessImage(0).empty());
  EXPECT_TRUE(ProcessImageOfWindow(nullptr).empty());
}

TEST(ProcessImage, PathsCompareFolded) {
  struct Case {
    const char16_t* a;
    const char16_t* b;
    bool same;
  } cases[] = {
      {u"C:\\Program Files\\Morlaven\\MorlavenPro.exe", u"c:\\program files\\morlaven\\morlavenpro.EXE", true},
      {u"C:/Morlaven/MorlavenPro.exe", u"C:\\Morlaven\\MorlavenPro.exe", true},
      {u"C:\\Morlaven\\MorlavenPro.exe", u"C:\\Morlaven\\MorlavenPro.ex", false},
      {u"C:\\Morlaven\\A.exe", u"C:\\Morlaven\\B.exe", false},
      // Only ASCII letters fold: another script's capitals stay themselves.
      {u"C:\\\u00C4.exe", u"C:\\\u00E4.exe", false},
      {u"", u"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(SamePathFolded(c.a, c.b), c.same);
}
