/*
 * Drives a real ruler window with mouse, key and paint messages and checks its markers, ticks,
 * cursor marks and notifications. The fixture creates a popup parent with the ruler as its 300 by
 * 24 child, and the parent logs the codes the ruler sends it. Messages go out through
 * SendMessageW, so the handlers have run by the time the next line checks the result. Mouse
 * positions are client pixels of the ruler.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "test_skin_win.h"
#include "toolkit/controls/ruler.h"

using Window::cRulerEditWnd;
using Window::cRulerScale;
using Window::cWindow;

namespace {

class cNotifyParent : public cWindow {
 public:
  // Answers for the ruler alone. The handle stays null until SetUp stores it, so notifications
  // sent while the ruler is being created are not logged.
  bool OnNotify(tagNMHDR* header, Window::LResult* result) override {
    if (!header || header->hwndFrom != ruler) return false;
    codes.push_back(header->code);
    if (result) *result = 0;
    return true;
  }
  HWND ruler = nullptr;
  std::vector<std::uint32_t> codes;
};

class RulerTest : public ::testing::Test {
 protected:
  // The window class must be registered before the first Create, and the parent must exist before
  // the ruler, which needs its handle.
  void SetUp() override {
    cWindow::RegisterClass();
    skin.SetColors(nullptr);
    ASSERT_TRUE(parent.Create(0, u"", WS_POPUP | WS_VISIBLE, cRect(60, 60, 460, 360), nullptr, 0, nullptr));
    ASSERT_TRUE(ruler.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(0, 0, 300, 24), parent.GetHandle(), 5, nullptr));
    parent.ruler = ruler.GetHandle();
  }
  void TearDown() override {
    // The Escape test sends no button release, and a failed assertion can skip one, so capture
    // still held is given up before the windows go.
    if (GetCapture()) ReleaseCapture();
    ruler.Destroy();
    parent.Destroy();
    TestSkin::PumpMessages();
  }
  HWND Ruler() const { return ruler.GetHandle(); }
  void Down(int x, int y, WPARAM keys = 0) {
    SendMessageW(Ruler(), WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(x, y));
  }
  // MAKELPARAM keeps 16 bits a side, so -5 travels as 0xFFFB and has to be read back as signed.
  // Here keys replaces MK_LBUTTON, while in Down it is added to it.
  void Move(int x, int y, WPARAM keys = MK_LBUTTON) {
    SendMessageW(Ruler(), WM_MOUSEMOVE, keys, MAKELPARAM(std::uint16_t(x), std::uint16_t(y)));
  }
  void Up(int x, int y) { SendMessageW(Ruler(), WM_LBUTTONUP, 0, MAKELPARAM(std::uint16_t(x), std::uint16_t(y))); }
  void Paint() {
    RedrawWindow(Ruler(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    TestSkin::PumpMessages();
  }

  TestSkin::cTestSkin skin;
  // Points at skin, so it is declared after it and is destroyed before it.
  TestSkin::cSkinScope scope{&skin};
  cNotifyParent parent;
  cRulerEditWnd ruler;
};

TEST_F(RulerTest, TickSpacingFollowsTheScaleAtEachPaint) {
  struct cCase {
    std::int32_t multiplier;
    Window::cTickSpacing expected;
  } cases[] = {{1, {10, 50, 100}}, {3, {1, 5, 10}}};
  for (const cCase& c : cases) {
    SCOPED_TRACE(c.multiplier);
    // At 3 pixels per unit there is room for a tick at each unit; at 1 pixel per unit the small
    // ticks stand 10 units apart.
    ruler.SetScale(cRulerScale{0, 0, 1, 1, 0, 0, c.multiplier, 1});
    Paint();
    EXPECT_EQ(ruler.GetTickSpacing().labelled, c.expected.labelled);
    EXPECT_EQ(ruler.GetTickSpacing().medium, c.expected.medium);
    EXPECT_EQ(ruler.GetTickSpacing().small, c.expected.small);
  }
  // The labelled tick at value 10 (screen 30) runs from 3 pixels below the top edge.
  const TestSkin::cClientPixels pixels(Ruler());
  const std::uint32_t text = skin.GetColor(Skin::WindowTextColor) & 0xFFFFFF;
  EXPECT_EQ(pixels.At(30, 3), text);
  EXPECT_EQ(pixels.At(30, 23), text);
  EXPECT_NE(pixels.At(30, 2), text);
  // A small tick (value 11, screen 33) is 24 / 5 + 1 = 5 pixels long at the bottom.
  EXPECT_EQ(pixels.At(33, 19), text);
  EXPECT_NE(pixels.At(33, 18), text);

  // An unchanged scale asks for no paint.
  ValidateRect(Ruler(), nullptr);
  ruler.SetScale(cRulerScale{0, 0, 1, 1, 0, 0, 3, 1});
  // ValidateRect emptied the update region, so an update rectangle here could only come from
  // SetScale.
  EXPECT_FALSE(GetUpdateRect(Ruler(), nullptr, FALSE));
  ruler.SetScale(cRulerScale{0, 0, 1, 1, 1, 0, 3, 1});
  EXPECT_TRUE(GetUpdateRect(Ruler(), nullptr, FALSE));
}

TEST_F(RulerTest, CtrlDragRoundsToTensAndReleasingOffTheRulerRemoves) {
  // No scale was set in this test, and a pixel equals a value: the press at 37 adds a marker of
  // 37.
  Down(37, 10);
  ASSERT_EQ(ruler.Markers().size(), 1u);
  EXPECT_EQ(ruler.Markers()[0].value, 37);
  EXPECT_EQ(ruler.GetSelectedMarker(), 0);
  Move(49, 12, MK_LBUTTON | MK_CONTROL);
  EXPECT_EQ(ruler.Markers()[0].value, 50);
  // Rounding follows the Ctrl key of each move, so the same spot without it gives 49 again.
  Move(49, 12);
  EXPECT_EQ(ruler.Markers()[0].value, 49);
  // Below the ruler (over the view) the marker still follows; released there it stays.
  Move(60, 100);
  EXPECT_FALSE(ruler.Markers()[0].hidden);
  Up(60, 100);
  ASSERT_EQ(ruler.Markers().size(), 1u);
  EXPECT_EQ(ruler.Markers()[0].value, 60);
  EXPECT_EQ(parent.codes.back(), cRulerEditWnd::kNotifyEnded);
  EXPECT_EQ(GetCapture(), nullptr);

  // Pressing the marker picks it again; above the top edge it hides, released there it goes.
  parent.codes.clear();
  // One pixel beside the marker at 60 still picks it, so the count stays at 1.
  Down(61, 10);
  EXPECT_EQ(ruler.Markers().size(), 1u);
  EXPECT_EQ(parent.codes, std::vector<std::uint32_t>{cRulerEditWnd::kNotifyChanged});
  Move(61, -5);
  EXPECT_TRUE(ruler.Markers()[0].hidden);
  Up(61, -5);
  EXPECT_TRUE(ruler.Markers().empty());
  EXPECT_EQ(parent.codes.back(), cRulerEditWnd::kNotifyEnded);
  EXPECT_EQ(ruler.GetSelectedMarker(), Window::kNoMarker);
}

TEST_F(RulerTest, EscapeRemovesTheDraggedMarker) {
  Down(80, 10);
  ASSERT_EQ(ruler.Markers().size(), 1u);
  SendMessageW(Ruler(), WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_TRUE(ruler.Markers().empty());
  EXPECT_FALSE(ruler.IsDragging());
  EXPECT_EQ(parent.codes.back(), cRulerEditWnd::kNotifyEnded);
}

TEST_F(RulerTest, TheHundredAndFirstMarkerIsRefused) {
  // Values 1000 to 1990 lie far right of the pressed pixel 20, so the press cannot pick an
  // existing marker and would have to add one.
  for (int i = 0; i < 100; ++i) ruler.Markers().push_back(Window::cRulerMarker{1000 + i * 10, false});
  Down(20, 10);
  EXPECT_EQ(ruler.Markers().size(), 100u);
  EXPECT_FALSE(ruler.IsDragging());
  EXPECT_TRUE(parent.codes.empty());
  // One fewer, and the press adds one.
  ruler.Markers().pop_back();
  Down(20, 10);
  EXPECT_EQ(ruler.Markers().size(), 100u);
  EXPECT_EQ(ruler.Markers().back().value, 20);
  Up(20, 10);
}

TEST_F(RulerTest, CursorMarksDrawnTwiceLeaveThePixelsUnchanged) {
  ruler.SetScale(cRulerScale{0, 0, 1, 1, 0, 0, 1, 1});
  Paint();
  HDC dc = GetDC(Ruler());
  // The paint drew the marks at 0; move them away from column 150 first.
  ruler.MoveCursorMark(5, 5);
  const COLORREF before = GetPixel(dc, 150, 8);
  // Takes the marks away from 5 and draws them at 150, which changes the pixel that was read
  // before.
  ruler.MoveCursorMark(150, 150);
  const COLORREF shown = GetPixel(dc, 150, 8);
  EXPECT_NE(shown, before);
  // The same positions again: erased, then drawn once more.
  ruler.MoveCursorMark(150, 150);
  EXPECT_EQ(GetPixel(dc, 150, 8), shown);
  {
    GDI::cDC windowDC(dc, false);
    // A second drawing undoes the first, so an even number of calls must leave the marks as they
    // were.
    ruler.DrawCursorMark(windowDC);
    ruler.DrawCursorMark(windowDC);
    // The handle is still read below and goes back through ReleaseDC, so the wrapper must not hold
    // it when its scope ends.
    windowDC.hdc = nullptr;
  }
  EXPECT_EQ(GetPixel(dc, 150, 8), shown);
  ruler.MoveCursorMark(20, 20);
  EXPECT_EQ(GetPixel(dc, 150, 8), before);
  ReleaseDC(Ruler(), dc);
}

TEST_F(RulerTest, VerticalRulerConvertsAlongY) {
  ruler.SetVertical(true);
  // Along y, value 100 sits at screen 10 and each pixel is worth 2, so value 120 lies at 10 + 20 /
  // 2 = 20.
  ruler.SetScale(cRulerScale{0, 100, 1, 2, 0, 10, 1, 1});
  EXPECT_TRUE(ruler.IsVertical());
  EXPECT_EQ(ruler.ValueAt(20), 100 + (20 - 10) * 2);
  EXPECT_EQ(ruler.ScreenOf(120), 20);
  MoveWindow(Ruler(), 0, 0, 24, 200, TRUE);
  Down(10, 20);
  ASSERT_EQ(ruler.Markers().size(), 1u);
  EXPECT_EQ(ruler.Markers()[0].value, 120);
  EXPECT_EQ(ruler.HitMarker(cPoint{5, 21}), 0);
  EXPECT_EQ(ruler.HitMarker(cPoint{30, 21}), Window::kNoMarker);  // beside the ruler
  // No move comes before this release, so the release itself must judge that the point is off the
  // ruler.
  Up(-3, 20);  // left of a vertical ruler: off it
  EXPECT_TRUE(ruler.Markers().empty());
}

}  // namespace
