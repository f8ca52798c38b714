/*
 * Drives a scroll window through real Win32 windows and checks its bars, positions and placement.
 * Most tests give the fixture's view a content size, then scroll it by method calls, handler calls
 * or sent messages. Two positions matter: the bar position changes at once, while the shown
 * position may glide after it on timer 52, whose ticks the tests deliver by hand. Sizes that
 * depend on bars are worked out from the system metrics read in the set-up, so the tests hold for
 * different bar widths.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "test_skin_win.h"
#include "toolkit/frames/scroll_wnd.h"

using Window::cPlacement;
using Window::cScrollBar;
using Window::cScrollWnd;
using Window::cWindow;

namespace {

// A scroll window whose layout slot tries to re-enter UpdateScrollArea.
class cReentrantScrollWnd : public cScrollWnd {
 public:
  // The nested call comes before the base layout, while an outer UpdateScrollArea may still be
  // running. Its 5 x 5 extent and step of 1 differ from the outer values, so a nested call that
  // got through would show in the results.
  void RecalcLayout() override {
    ++layouts;
    if (reenter) UpdateScrollArea(cRect(0, 0, 5, 5), cRect(0, 0, 5, 5), cPoint{1, 1});
    cScrollWnd::RecalcLayout();
  }
  int layouts = 0;
  bool reenter = false;
};

class ScrollWndTest : public ::testing::Test {
 protected:
  // The window class must exist before Create. The view is made visible because a hidden one jumps
  // instead of gliding, and a failed ASSERT here keeps the test body from running.
  void SetUp() override {
    cWindow::RegisterClass();
    skin.SetColors(nullptr);
    cxV = GetSystemMetrics(SM_CXVSCROLL);
    cyH = GetSystemMetrics(SM_CYHSCROLL);
    ASSERT_TRUE(view.Create(0, u"", WS_POPUP | WS_VISIBLE, cRect(50, 50, 250, 150), nullptr, 0, nullptr));
  }
  void TearDown() override {
    view.Destroy();
    TestSkin::PumpMessages();
  }
  // Passing the same rectangle twice gives a scale of 1:1. The line step of 10 is what the wheel
  // tests count in.
  void Content(int width, int height) {
    view.UpdateScrollArea(cRect(0, 0, width, height), cRect(0, 0, width, height), cPoint{10, 10});
  }
  // Axis 0 is horizontal, 1 vertical; an own bar that is not present has a null handle.
  bool Has(int axis) { return view.GetOwnBar(axis).GetHandle() != nullptr; }
  // The delta is a signed high word, hence the cast through 16 bits. The point is in screen
  // coordinates for this message, and (60, 60) lies inside the view.
  void Wheel(int delta, WPARAM keys = 0) {
    SendMessageW(view.GetHandle(), WM_MOUSEWHEEL, MAKEWPARAM(keys, WORD(std::int16_t(delta))), MAKELPARAM(60, 60));
  }

  // Order matters: members are destroyed in reverse, so the view goes before the scope, and the
  // scope before the skin it points to.
  TestSkin::cTestSkin skin;
  TestSkin::cSkinScope scope{&skin};
  cReentrantScrollWnd view;  // a 200 x 100 client
  int cxV = 0, cyH = 0;
};

}  // namespace

TEST_F(ScrollWndTest, BarsComeAndGoWithTheContent) {
  Content(200, 100);
  EXPECT_FALSE(Has(0));
  EXPECT_FALSE(Has(1));
  EXPECT_EQ(view.GetBarRange(0), (cPoint{0, 0}));
  EXPECT_EQ(view.GetScrollPosition(), (cPoint{0, 0}));

  // One pixel wider than a low content: the horizontal bar only.
  Content(201, 100 - cyH);
  EXPECT_TRUE(Has(0));
  EXPECT_FALSE(Has(1));
  // The range ends at the full content width, not at the last position: 201 less the page of 200
  // leaves one pixel to scroll.
  EXPECT_EQ(view.GetBarRange(0), (cPoint{0, 201}));
  EXPECT_EQ(view.GetBarInfo(0).page, 200);
  EXPECT_EQ(view.GetViewRect(), cRect(0, 0, 200, 100 - cyH));
  RECT bar;
  GetWindowRect(view.GetOwnBar(0).GetHandle(), &bar);
  EXPECT_EQ(bar.bottom - bar.top, cyH);
  EXPECT_EQ(bar.right - bar.left, 200);

  // As high as the client: the horizontal bar takes the room, so the vertical comes too.
  Content(201, 100);
  EXPECT_TRUE(Has(0));
  EXPECT_TRUE(Has(1));
  EXPECT_NE(view.GetCornerBox().GetHandle(), nullptr);
  EXPECT_EQ(view.GetBarInfo(0).page, 200 - cxV);
  EXPECT_EQ(view.GetBarInfo(1).page, 100 - cyH);
  EXPECT_EQ(view.GetViewRect(), cRect(0, 0, 200 - cxV, 100 - cyH));

  Content(50, 50);
  EXPECT_FALSE(Has(0));
  EXPECT_FALSE(Has(1));
  EXPECT_EQ(view.GetCornerBox().GetHandle(), nullptr);
}

// A panel lays out its scroll windows before it is first shown: the bars must follow
// each size then, not stay where the first small size put them.
TEST_F(ScrollWndTest, BarsFollowSizesMadeWhileTheParentIsHidden) {
  cWindow parent;
  ASSERT_TRUE(parent.Create(0, u"", WS_POPUP, cRect(300, 300, 600, 500), nullptr, 0, nullptr));
  cScrollWnd inner;
  // WS_VISIBLE is set on the child, yet Windows does not count it as visible while its parent is
  // hidden.
  ASSERT_TRUE(inner.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(0, 0, 10, 10), parent.GetHandle(), 0, nullptr));
  inner.UpdateScrollArea(cRect(0, 0, 5, 400), cRect(0, 0, 5, 400), cPoint{10, 10});
  ASSERT_NE(inner.GetOwnBar(1).GetHandle(), nullptr);
  inner.MoveTo(cRect(0, 0, 250, 150));
  // The content is the same as before and only the window has grown, so an unchanged extent must
  // not keep the bar at its old place.
  inner.UpdateScrollArea(cRect(0, 0, 5, 400), cRect(0, 0, 5, 400), cPoint{10, 10});
  ShowWindow(parent.GetHandle(), SW_SHOWNA);
  RECT bar{}, client{};
  GetWindowRect(inner.GetOwnBar(1).GetHandle(), &bar);
  GetClientRect(inner.GetHandle(), &client);
  // Window rectangles are in screen coordinates, so the client rectangle is mapped there as two
  // points before comparing.
  MapWindowPoints(inner.GetHandle(), nullptr, reinterpret_cast<POINT*>(&client), 2);
  EXPECT_EQ(bar.right, client.right);
  EXPECT_EQ(bar.left, client.right - cxV);
  EXPECT_EQ(bar.bottom - bar.top, client.bottom - client.top);
  inner.Destroy();
  parent.Destroy();
}

TEST_F(ScrollWndTest, KeepProportionAndTheReentryGuard) {
  Content(1000, 50);
  view.SetBarPosition(0, 100, false);
  view.SetKeepProportion(true);
  view.UpdateScrollArea(cRect(0, 0, 1000, 50), cRect(0, 0, 2000, 50), cPoint{10, 10});
  // The second rectangle sets the bar range: it doubles from 1000 to 2000, so position 100 becomes
  // 200, and the shown position follows without a glide.
  EXPECT_EQ(view.GetBarPosition(0), 200);
  EXPECT_EQ(view.GetShownPosition().x, 200);

  view.reenter = true;
  view.layouts = 0;
  view.UpdateScrollArea(cRect(0, 0, 300, 60), cRect(0, 0, 300, 60), cPoint{7, 7});
  // Proves that the layout ran, and so that the nested call was really tried; the next two checks
  // show that the outer values won.
  EXPECT_GT(view.layouts, 0);
  EXPECT_EQ(view.GetScrollExtent(), cRect(0, 0, 300, 60));
  EXPECT_EQ(view.GetLineStep(), (cPoint{7, 7}));
}

TEST_F(ScrollWndTest, PageDownAnimatesByHalvesThenSnaps) {
  Content(1000, 50);
  view.SetBarPosition(0, 795, false);  // 5 before the end (1000 - 200)
  view.OnHScroll(SB_PAGEDOWN, 0, nullptr);
  // A whole page would lead to 795 + 200 = 995, which is clamped to 800.
  EXPECT_EQ(view.GetBarPosition(0), 800);
  EXPECT_EQ(view.GetShownPosition().x, 795);
  std::vector<int> steps;
  for (int i = 0; i < 3; ++i) {
    // Calls the tick directly; no messages are dispatched in this loop, so real timer ticks cannot
    // add steps. With 5 left it moves 2, with 3 left it moves 1, and with 2 left it snaps to the
    // end.
    EXPECT_TRUE(view.OnTimer(52, 0));
    steps.push_back(view.GetShownPosition().x);
  }
  EXPECT_EQ(steps, (std::vector<int>{797, 798, 800}));
  EXPECT_EQ(view.GetPlacement().x, -800);
  // The last step killed timer 52.
  EXPECT_FALSE(KillTimer(view.GetHandle(), 52));
}

// A hidden window (a panel behind another's tab) jumps: no ticks, nothing left to glide,
// also for an axis that was gliding when it was hidden.
TEST_F(ScrollWndTest, AHiddenWindowJumpsWithoutTheTimer) {
  Content(1000, 1000);
  view.OnVScroll(SB_PAGEDOWN, 0, nullptr);
  const int page = view.GetBarPosition(1);  // the client less the horizontal bar
  ASSERT_GT(page, 0);
  EXPECT_EQ(view.GetShownPosition().y, 0) << "shown, it glides";
  ShowWindow(view.GetHandle(), SW_HIDE);
  view.OnHScroll(SB_THUMBPOSITION, 300, nullptr);
  EXPECT_EQ(view.GetBarPosition(0), 300);
  // The vertical glide was begun while the window was shown, yet the horizontal move must finish
  // it too.
  EXPECT_EQ(view.GetShownPosition(), (cPoint{300, page}));
  EXPECT_EQ(view.GetPlacement().x, -300);
  EXPECT_EQ(view.GetPlacement().y, -page);
  EXPECT_FALSE(KillTimer(view.GetHandle(), 52)) << "no tick left to come";
  ShowWindow(view.GetHandle(), SW_SHOWNOACTIVATE);
  view.OnHScroll(SB_THUMBPOSITION, 100, nullptr);
  EXPECT_EQ(view.GetShownPosition().x, 300) << "shown again, it glides again";
}

TEST_F(ScrollWndTest, WheelLinesAndDirections) {
  Content(1000, 1000);
  view.SetBarPosition(1, 500, false);
  view.SetBarPosition(0, 500, false);
  struct Step {
    const char* name;
    int delta;
    WPARAM keys;
    bool alt;
    cPoint position;
  } steps[] = {
      {"one notch up", 120, 0, false, {500, 490}},
      {"shift: eight lines", -120, MK_SHIFT, false, {500, 570}},
      {"half a notch: nothing", 60, 0, false, {500, 570}},
      {"alt: horizontal", 120, 0, true, {490, 570}},
  };
  // Positions carry over from step to step: 500 - 10 = 490, then 490 + 8 x 10 = 570.
  for (const Step& s : steps) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    // The wheel message has no flag for Alt, so the key is set in the thread's keyboard state,
    // where the high bit means down.
    keys[VK_MENU] = s.alt ? 0x80 : 0;
    SetKeyboardState(keys);
    Wheel(s.delta, s.keys);
    EXPECT_EQ(view.GetScrollPosition(), s.position) << s.name;
  }
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  // The last step leaves Alt down; without this the next turn would go sideways because of the
  // key, not because of the empty vertical range.
  keys[VK_MENU] = 0;
  SetKeyboardState(keys);
  // An empty vertical range scrolls across.
  Content(1000, 50);
  view.SetBarPosition(0, 300, false);
  Wheel(-120);
  EXPECT_EQ(view.GetBarPosition(0), 310);
}

TEST_F(ScrollWndTest, ScrollAndTrackClamp) {
  Content(1000, 1000);
  // With a bar 17 wide, for example, the page is 183 and the last position 817.
  EXPECT_EQ(view.ScrollTo(cPoint{5000, -5}, false), (cPoint{1000 - (200 - cxV), 0}));
  EXPECT_EQ(view.GetScrollPosition(), (cPoint{1000 - (200 - cxV), 0}));
  // TrackTo clamps to [min, max] and goes through the handlers, which clamp to max - page.
  EXPECT_EQ(view.TrackTo(cPoint{5000, 30}, false), (cPoint{1000, 30}));
  EXPECT_EQ(view.GetScrollPosition(), (cPoint{1000 - (200 - cxV), 30}));
  EXPECT_EQ(view.GetShownPosition(), (cPoint{1000 - (200 - cxV), 30}));
}

TEST_F(ScrollWndTest, LinkedBarsTakeThePlaceOfTheOwnOnes) {
  cWindow host;
  ASSERT_TRUE(host.Create(0, u"", WS_POPUP | WS_VISIBLE, cRect(300, 50, 500, 250), nullptr, 0, nullptr));
  cScrollBar linked;
  ASSERT_TRUE(linked.Create(0, u"", WS_CHILD | WS_VISIBLE | SBS_VERT, cRect(0, 0, 20, 150), host.GetHandle(), 9,
                            nullptr));
  view.SetLinkedScrollBars(nullptr, &linked);
  Content(100, 1000);
  EXPECT_FALSE(Has(1));
  // The linked bar lies in another window, so it takes no room from the view.
  EXPECT_EQ(view.GetViewRect(), cRect(0, 0, 200, 100));
  SCROLLINFO info = {sizeof(info), SIF_ALL, 0, 0, 0, 0, 0};
  SendMessageW(linked.GetHandle(), SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.nMax, 1000);
  EXPECT_EQ(info.nPage, 100u);
  // A wheel turn on the linked bar reaches the view, which animates towards it.
  SendMessageW(linked.GetHandle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-120)), 0);
  // One notch on the linked bar moves 120, not the 10 of a notch on the view.
  EXPECT_EQ(view.GetBarPosition(1), 120);
  // Halved as in the page-down test, the distance goes 60, 30, 15, 8, 4, 2, 0, so ten calls are
  // enough.
  for (int i = 0; i < 10; ++i) view.OnScrollChanged();
  EXPECT_EQ(view.GetShownPosition().y, 120);
  linked.Destroy();
  host.Destroy();
}

TEST_F(ScrollWndTest, MiddleButtonPansAndAutoScrollFollowsTheCursor) {
  Content(1000, 1000);
  view.SetBarPosition(0, 100, false);
  view.SetBarPosition(1, 100, false);
  HWND h = view.GetHandle();
  SendMessageW(h, WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(100, 50));
  EXPECT_TRUE(view.IsPanning());
  SendMessageW(h, WM_MOUSEMOVE, MK_MBUTTON, MAKELPARAM(60, 30));
  // The content follows the pointer: 40 left and 20 up raise the position from (100, 100) to (140,
  // 120).
  EXPECT_EQ(view.GetScrollPosition(), (cPoint{140, 120}));
  SendMessageW(h, WM_MBUTTONUP, 0, MAKELPARAM(50, 30));
  EXPECT_FALSE(view.IsPanning());
  // The release point counts as a last move, here 10 more to the left.
  EXPECT_EQ(view.GetScrollPosition(), (cPoint{150, 120}));
  EXPECT_EQ(GetCapture(), nullptr);

  // Auto-scroll: 2 pixels left of the view moves 4, 40 left moves 10.
  SetCapture(h);
  POINT p = {-2, 40};
  ClientToScreen(h, &p);
  SetCursorPos(p.x, p.y);
  view.AutoScroll();
  EXPECT_EQ(view.GetScrollPosition(), (cPoint{146, 120}));
  p = {-40, 40};
  ClientToScreen(h, &p);
  SetCursorPos(p.x, p.y);
  view.AutoScroll();
  EXPECT_EQ(view.GetScrollPosition(), (cPoint{136, 120}));
  view.SetAutoScrollSuspended(true);
  // The cursor is still 40 pixels outside, so only the suspension can hold the position.
  view.AutoScroll();
  EXPECT_EQ(view.GetScrollPosition(), (cPoint{136, 120}));
  view.SetAutoScrollSuspended(false);
  ReleaseCapture();
  view.StartAutoScroll();
  view.AutoScroll();  // without the capture the timer stops
  EXPECT_FALSE(KillTimer(h, 51));
}

TEST_F(ScrollWndTest, CentredContentAndMappedDC) {
  view.SetCentreContent(true);
  view.UpdateScrollArea(cRect(0, 0, 50, 25), cRect(0, 0, 100, 50), cPoint{10, 10});
  // The 100 x 50 picture leaves 100 x 50 free in the 200 x 100 client, and half of that gives the
  // offset (50, 25). The logical 50 x 25 is drawn at twice its size.
  EXPECT_EQ(view.GetPlacement(), (cPlacement{0, 0, 50, 25, 50, 25, 100, 50}));
  HDC dc = GetDC(view.GetHandle());
  GDI::cDC wrapped(dc, false);
  view.PrepareDC(&wrapped, false);
  EXPECT_EQ(GetMapMode(dc), MM_ANISOTROPIC);
  POINT point = {25, 0};
  LPtoDP(dc, &point, 1);
  // 50 + 25 x 2 = 100.
  EXPECT_EQ(point.x, 100);  // logical 25 is the view's centre
  view.RestoreDC(&wrapped);
  EXPECT_EQ(GetMapMode(dc), MM_TEXT);
  point = {25, 0};
  LPtoDP(dc, &point, 1);
  EXPECT_EQ(point.x, 25);
  ReleaseDC(view.GetHandle(), dc);
}
