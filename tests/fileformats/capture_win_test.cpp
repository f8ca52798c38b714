/*
 * Shows a topmost window filled with one colour, captures a screen rectangle inside it and checks
 * the size and two opposite corner pixels. It needs a desktop where the window is really visible.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "fileformats/pictures/picture_manager.h"

namespace {

LRESULT CALLBACK FillProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_ERASEBKGND) {
    RECT r;
    GetClientRect(hwnd, &r);
    HBRUSH brush = CreateSolidBrush(RGB(0x20, 0x80, 0xC0));
    FillRect(HDC(wp), &r, brush);
    DeleteObject(brush);
    // A nonzero result tells Windows the background is done, so the colour is not painted over.
    return 1;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

TEST(CaptureScreenRect, ReadsAWindowOfAKnownColour) {
  WNDCLASSW wc = {};
  wc.lpfnWndProc = FillProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"MvCaptureTest";
  RegisterClassW(&wc);
  HWND hwnd = CreateWindowExW(WS_EX_TOPMOST, L"MvCaptureTest", L"", WS_POPUP | WS_VISIBLE, 40, 40,
                              120, 80, nullptr, nullptr, wc.hInstance, nullptr);
  ASSERT_NE(hwnd, nullptr);
  UpdateWindow(hwnd);
  MSG msg;
  // Pumps messages for about 400 ms to let the window reach the screen.
  for (int i = 0; i < 20; ++i) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    Sleep(20);
  }
  RedrawWindow(hwnd, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
  Painter::cPicture picture;
  // The window spans 40 to 160 by 40 to 120, so this rectangle lies inside it.
  ASSERT_TRUE(PictureFile::CaptureScreenRect({60, 60, 100, 90}, picture));
  EXPECT_EQ(picture.width, 40);
  EXPECT_EQ(picture.height, 30);
  EXPECT_EQ(picture.GetPixel(0, 0), 0xFF2080C0u);
  EXPECT_EQ(picture.GetPixel(39, 29), 0xFF2080C0u);
  DestroyWindow(hwnd);
  UnregisterClassW(L"MvCaptureTest", wc.hInstance);
}

}  // namespace
