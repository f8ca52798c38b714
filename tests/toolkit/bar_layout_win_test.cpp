/*
 * Runs the capture and restore of bar arrangements on a real frame window with three bars. The
 * fixture docks and floats the bars, GetBarStates turns that into a layout, and the tests hand it
 * back to SetBarStates, unchanged or damaged on purpose. The outcome is read from a second capture
 * and from the windows themselves.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "foundation/application.h"
#include "test_skin_win.h"
#include "toolkit/core/window_toolkit_win.h"
#include "toolkit/frames/frame_wnd.h"

using namespace Window;

namespace {

class cLayoutBar : public cControlBar {
 public:
  bool Make(cFrameWnd& frame, std::uint32_t style, std::uint32_t id, cPoint size) {
    floatingRect = cRect(0, 0, size.x, size.y);
    return Create(0, u"Bar", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, cRect(0, 0, size.x, size.y),
                  frame.GetHandle(), id, nullptr);
  }
};

// Built on first use and kept until the process ends, so the tests share one application object.
Application::cWinApp& App() {
  static Application::cWinApp app;
  return app;
}

// Screen coordinates; all zeros when the call fails, since the rectangle starts cleared.
cRect WindowRect(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return {r.left, r.top, r.right, r.bottom};
}

class BarStatesTest : public ::testing::Test {
 protected:
  // Leaves bar a in the top row 0 and bar b in the left row 1. Bar c is docked after b and then
  // undocked, so it floats at (200, 150) in a 220 x 180 frame but keeps its place in row 1.
  void SetUp() override {
    App().SetProductKeyName(u"MorlavenBarLayoutTest");
    Window::InitWindowToolkit(App(), &skin, nullptr, 133);
    cControlBar::RegisterClass();
    skin.FontHeight = 18;
    ASSERT_TRUE(frame.Create(0, u"Frame", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, cRect(0, 0, 800, 600), nullptr, 0,
                             nullptr));
    frame.SetLayoutMode(1);
    ASSERT_TRUE(a.Make(frame, 0, 101, {100, 50}));
    ASSERT_TRUE(b.Make(frame, kBarSizableWidth, 102, {120, 200}));
    ASSERT_TRUE(c.Make(frame, kBarCaption | kBarSizingBorder, 103, {150, 100}));
    for (cControlBar* bar : {&a, &b, &c}) bar->visibleModes = 1;
    // The row count as index puts the new row after the existing ones.
    frame.DockBarOnSide(&a, frame.GetRows().size(), kDockTop, false);
    frame.DockBarInnermost(&b, kDockLeft, false);
    frame.DockBarAt(&c, 1, &b, true);
    frame.UndockBar(&c);
    c.GetFloatingFrame().MoveTo(cRect(200, 150, 420, 330));
  }
  // The frame is destroyed and its messages are drained before the earlier skin returns, because
  // the windows use a skin that dies with the fixture.
  void TearDown() override {
    frame.Destroy();
    TestSkin::PumpMessages();
    Skin::SetCurrentSkin(previous);
  }

  // Initialised as the fixture is constructed, before SetUp installs the test skin, so it holds
  // the skin to restore.
  Skin::cSkin* previous = Skin::GetCurrentSkin();
  TestSkin::cTestSkin skin;
  cFrameWnd frame;
  cLayoutBar a, b, c;
};

TEST_F(BarStatesTest, CaptureThenApplyReproducesTheArrangement) {
  cBarLayout before;
  frame.GetBarStates(before);
  ASSERT_EQ(before.size(), 2u);
  ASSERT_EQ(before[1]->bars.size(), 2u);
  EXPECT_EQ(before[1]->bars[1]->id, 103);
  EXPECT_EQ(before[1]->bars[1]->floating, 1);
  EXPECT_EQ(before[1]->bars[1]->rect, (cRect{200, 150, 420, 330}));
  // Taken before the apply, to show that the windows return to the same pixels and not only that
  // the records match.
  const cRect rowA = frame.GetRows()[0]->rect;
  const cRect barB = WindowRect(b.GetHandle());

  EXPECT_TRUE(frame.SetBarStates(before));
  cBarLayout after;
  frame.GetBarStates(after);
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i]->side, before[i]->side);
    EXPECT_EQ(after[i]->size, before[i]->size);
    EXPECT_EQ(after[i]->sizeState, before[i]->sizeState);
    ASSERT_EQ(after[i]->bars.size(), before[i]->bars.size());
    for (std::size_t j = 0; j < after[i]->bars.size(); ++j) {
      EXPECT_EQ(after[i]->bars[j]->id, before[i]->bars[j]->id);
      EXPECT_EQ(after[i]->bars[j]->floating, before[i]->bars[j]->floating);
      EXPECT_EQ(after[i]->bars[j]->size, before[i]->bars[j]->size);
      EXPECT_EQ(after[i]->bars[j]->rect, before[i]->bars[j]->rect);
    }
  }
  EXPECT_EQ(frame.GetRows()[0]->rect, rowA);
  EXPECT_EQ(WindowRect(b.GetHandle()), barB);
  EXPECT_TRUE(IsWindowVisible(c.GetFloatingFrame().GetHandle()));
}

TEST_F(BarStatesTest, DuplicateOrMissingIdsFail) {
  cBarLayout layout;
  frame.GetBarStates(layout);
  layout[0]->bars[0]->id = 102;  // 102 twice; 101 not named
  EXPECT_FALSE(frame.SetBarStates(layout));

  // The failed apply may have moved bars, so the arrangement is built anew, this time with c
  // docked.
  frame.ClearDockBars();
  frame.DockBarOnSide(&a, 0, kDockTop, false);
  frame.DockBarInnermost(&b, kDockLeft, false);
  frame.DockBarAt(&c, 1, &b, true);
  layout.clear();
  frame.GetBarStates(layout);
  layout[1]->bars.pop_back();  // c not named: it floats and the apply fails
  // Confirms that c is docked beforehand, so floating afterwards is the work of SetBarStates.
  EXPECT_FALSE(IsInFloatingFrame(&c));
  EXPECT_FALSE(frame.SetBarStates(layout));
  EXPECT_TRUE(IsInFloatingFrame(&c));
  EXPECT_FALSE(frame.SetBarStates(cBarLayout{}));
}

TEST_F(BarStatesTest, DamagedValuesAreBroughtBackIntoReach) {
  cBarLayout layout;
  frame.GetBarStates(layout);
  // The layout was captured while c floated; docking it now means the apply has to float it again.
  frame.RedockBar(&c);
  ASSERT_FALSE(IsInFloatingFrame(&c));
  // Far off any usual screen but 200 wide and 180 high; the size must survive the move back.
  layout[1]->bars[1]->rect = {-30000, -30000, -29800, -29820};
  layout[1]->bars[0]->size = {90000, 200};
  EXPECT_TRUE(frame.SetBarStates(layout));
  ASSERT_TRUE(IsInFloatingFrame(&c));
  const cRect placed = WindowRect(c.GetFloatingFrame().GetHandle());
  EXPECT_EQ(placed.Width(), 200);
  EXPECT_EQ(placed.Height(), 180);
  // MONITOR_DEFAULTTONULL gives null when the rectangle touches no monitor. The cast relies on
  // cRect having the same four fields in the same order as RECT.
  HMONITOR monitor = MonitorFromRect(reinterpret_cast<const RECT*>(&placed), MONITOR_DEFAULTTONULL);
  EXPECT_NE(monitor, nullptr);
  RECT client{};
  GetClientRect(frame.GetHandle(), &client);
  // A client rectangle starts at 0, so its right edge is the width that the stored 90000 must be
  // cut down to.
  EXPECT_LE(b.dockedSize.x, client.right);

  // An invalid row ends the apply.
  layout[0]->valid = false;
  EXPECT_FALSE(frame.SetBarStates(layout));
}

}  // namespace
