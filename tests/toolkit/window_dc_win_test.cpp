#include <windows.h>

#include <gtest/gtest.h>

#include "toolkit/core/window.h"
#include "toolkit/core/window_dc_win.h"

using Window::cWindow;

namespace {

// Paints its client area in one colour through a paint DC and keeps what it saw.
class cPainted : public cWindow {
 public:
  bool OnPaint() override {
    GDI::cPaintDC dc(this);
    ++paints;
    ownsDC = dc.ownsDC;
    sameWindow = dc.GetWindow() == this;
    painted = dc.GetPaintStruct().rcPaint;
    RECT client;
    GetClientRect(GetHandle(), &client);
    dc.FillSolidRect(cRect(client.left, client.top, client.right, client.bottom), 0xFF00AA55u);
    return true;
  }
  int paints = 0;
  std::uint8_t ownsDC = 0;
  bool sameWindow = false;
  RECT painted{};
};

COLORREF ClientPixel(cWindow* window, int x, int y) {
  GDI::cClientDC dc(window);
  return GetPixel(dc.hdc, x, y);
}

class WindowDC : public ::testing::Test {
 protected:
  void SetUp() override { cWindow::RegisterClass(); }
};

}  // namespace

TEST_F(WindowDC, PaintDCPaintsTheUpdateRegionAndValidatesIt) {
  cPainted window;
  ASSERT_TRUE(window.Create(0, u"", WS_POPUP | WS_VISIBLE, cRect(20, 20, 140, 100), nullptr, 0, nullptr));
  InvalidateRect(window.GetHandle(), nullptr, FALSE);
  UpdateWindow(window.GetHandle());
  ASSERT_GE(window.paints, 1);
  EXPECT_EQ(window.ownsDC, 1);
  EXPECT_TRUE(window.sameWindow);
  EXPECT_FALSE(GetUpdateRect(window.GetHandle(), nullptr, FALSE));
  EXPECT_EQ(ClientPixel(&window, 5, 5), RGB(0x00, 0xAA, 0x55));

  // A smaller invalid rectangle is what the next paint is told, and EndPaint validates it.
  const int before = window.paints;
  RECT part = {10, 12, 30, 40};
  InvalidateRect(window.GetHandle(), &part, FALSE);
  UpdateWindow(window.GetHandle());
  EXPECT_EQ(window.paints, before + 1);
  EXPECT_EQ(window.painted.left, 10);
  EXPECT_EQ(window.painted.top, 12);
  EXPECT_EQ(window.painted.right, 30);
  EXPECT_EQ(window.painted.bottom, 40);
  EXPECT_FALSE(GetUpdateRect(window.GetHandle(), nullptr, FALSE));
  window.Destroy();
}

TEST_F(WindowDC, ClientDCsAreReleasedForTheNonClientAreaToo) {
  cWindow window;
  ASSERT_TRUE(window.Create(0, u"", WS_POPUP | WS_VISIBLE | WS_BORDER, cRect(30, 30, 130, 110), nullptr, 0, nullptr));
  UpdateWindow(window.GetHandle());
  {
    // The window DC of non-client painting starts at the window's corner, on the border.
    GDI::cClientDC dc(&window, nullptr, DCX_WINDOW | DCX_CACHE);
    ASSERT_NE(dc.hdc, nullptr);
    EXPECT_EQ(dc.GetWindow(), &window);
    RECT r = {0, 0, 1, 1};
    HBRUSH red = CreateSolidBrush(RGB(0xFF, 0, 0));
    FillRect(dc.hdc, &r, red);
    DeleteObject(red);
  }
  HDC check = GetWindowDC(window.GetHandle());
  EXPECT_EQ(GetPixel(check, 0, 0), RGB(0xFF, 0, 0));
  ReleaseDC(window.GetHandle(), check);

  // Many DCs taken and given back in turn: each is released, so none runs out.
  for (int i = 0; i < 200; ++i) {
    GDI::cClientDC dc(&window);
    ASSERT_NE(dc.hdc, nullptr) << i;
  }
  window.Destroy();
}
