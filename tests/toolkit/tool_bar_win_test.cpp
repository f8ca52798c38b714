#include <windows.h>

#include <gtest/gtest.h>

#include "foundation/application.h"
#include "test_skin_win.h"
#include "toolkit/controls/tool_bar.h"
#include "toolkit/core/window_toolkit_win.h"
#include "toolkit/frames/frame_wnd.h"

using namespace Window;

namespace {

cRect RectIn(HWND window, HWND parent) {
  RECT r{};
  GetWindowRect(window, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return cRect(r.left, r.top, r.right, r.bottom);
}

Application::cWinApp& App() {
  static Application::cWinApp app;
  return app;
}

class ToolBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Window::InitWindowToolkit(App(), &skin, nullptr, 133);
    cControlBar::RegisterClass();
    cToolWindow::RegisterClass();
    skin.FontHeight = 12;
    ASSERT_TRUE(frame.Create(0, u"Frame", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, cRect(50, 50, 850, 650), nullptr, 0,
                             nullptr));
  }
  void TearDown() override {
    frame.Destroy();
    TestSkin::PumpMessages();
    Skin::SetCurrentSkin(previous);
  }
  void Make(cToolBar& bar, std::uint32_t barStyle, std::int32_t count = 3) {
    ASSERT_TRUE(bar.Create(&frame, u"Tools", WS_CHILD | WS_VISIBLE | barStyle, 0, 0xE810, nullptr, nullptr));
    for (std::int32_t i = 0; i < count; ++i) bar.GetToolWindow().AddButton(100 + i, 0);
  }
  cPoint ToolSize(cToolBar& bar, bool vertical) {
    return bar.GetToolWindow().CalcLayoutSize(cPoint{}, true, true, vertical);
  }

  Skin::cSkin* previous = Skin::GetCurrentSkin();
  TestSkin::cTestSkin skin;
  cFrameWnd frame;
};

TEST_F(ToolBarTest, CreationSizesTheBarToItsToolsAndTheInsets) {
  cToolBar bar;
  ASSERT_TRUE(bar.Create(&frame, u"Tools", WS_CHILD | WS_VISIBLE, 0, 0xE810, nullptr, nullptr));
  EXPECT_EQ(bar.frame, &frame);
  EXPECT_EQ(bar.GetToolWindow().GetCommandTarget(), &frame);
  EXPECT_EQ(bar.GetToolWindow().margins, (cRect{2, 2, 2, 2}));
  const cPoint empty = ToolSize(bar, false);
  EXPECT_EQ(bar.nominalSize, (cPoint{empty.x + 2, empty.y + 4}));
  EXPECT_EQ(bar.floatingRect, (cRect{0, 0, empty.x + 2, empty.y + 4}));
  EXPECT_EQ(RectIn(bar.GetHandle(), frame.GetHandle()), (cRect{0, 0, empty.x + 2, empty.y + 4}));
  EXPECT_NE(GetWindowLongPtrW(bar.GetHandle(), GWL_STYLE) & WS_CLIPCHILDREN, 0);
  // With buttons: the tool window's size plus 0 + 2 across and 2 + 2 down, either way.
  for (std::int32_t id : {100, 101, 102}) bar.GetToolWindow().AddButton(id, 0);
  for (bool vertical : {false, true}) {
    const cPoint tools = ToolSize(bar, vertical);
    EXPECT_EQ(bar.CalcSize(cPoint{}, true, true, vertical), (cPoint{tools.x + 2, tools.y + 4})) << vertical;
  }
}

TEST_F(ToolBarTest, ToolWindowPlacementDockedAndCollapsed) {
  cToolBar bar;
  Make(bar, kBarGripper);
  MoveWindow(bar.GetHandle(), 0, 0, 300, 40, TRUE);
  const HWND tools = bar.GetToolWindow().GetHandle();
  bar.RecalcLayout();
  EXPECT_EQ(RectIn(tools, bar.GetHandle()), (cRect{9, 2, 298, 38}));
  // Collapsed: right and down by font height + 2, the whole gripper off the left.
  bar.expanded = 0;
  bar.RecalcLayout();
  EXPECT_EQ(RectIn(tools, bar.GetHandle()), (cRect{11 + 14, 2 + 14, 298, 38}));
  skin.FontHeight = 20;
  bar.RecalcLayout();
  EXPECT_EQ(RectIn(tools, bar.GetHandle()), (cRect{11 + 22, 2 + 22, 298, 38}));
  // A column: the gripper comes off the top and the tool window turns vertical too.
  skin.FontHeight = 12;
  bar.expanded = 1;
  bar.ModifyStyle(0, kBarVertical);
  bar.RecalcLayout();
  EXPECT_EQ(RectIn(tools, bar.GetHandle()), (cRect{0, 11, 298, 38}));
  EXPECT_NE(GetWindowLongPtrW(tools, GWL_STYLE) & kToolVertical, 0);
  bar.ModifyStyle(kBarVertical, 0);
  bar.RecalcLayout();
  EXPECT_EQ(GetWindowLongPtrW(tools, GWL_STYLE) & kToolVertical, 0);
  // Style 0x0200: padding a quarter of the icon size.
  bar.GetToolWindow().Buttons().iconSize = cPoint{24, 32};
  bar.ModifyStyle(0, kBarFillChild);
  bar.RecalcLayout();
  EXPECT_EQ(bar.GetToolWindow().Buttons().padding, (cPoint{6, 8}));
  UpdateWindow(bar.GetHandle());
}

TEST_F(ToolBarTest, FloatingFrameStyleAndSize) {
  struct Case {
    std::uint32_t barStyle;
    std::uint32_t frameStyle;
  };
  for (const Case& c : {Case{kBarSizingBorder | kBarGripper, 0x82CC0000u}, Case{kBarGripper, 0x82C80000u}}) {
    SCOPED_TRACE(c.barStyle);
    cToolBar bar;
    // Wide enough for any sizing frame's smallest width.
    Make(bar, c.barStyle, 16);
    MoveWindow(bar.GetHandle(), 30, 40, 200, 40, TRUE);
    bar.expanded = 0;
    RECT standing{};
    GetWindowRect(bar.GetHandle(), &standing);
    bar.Float(nullptr);
    const HWND floating = bar.GetFloatingFrame().GetHandle();
    ASSERT_NE(floating, nullptr);
    const DWORD style = DWORD(GetWindowLongPtrW(floating, GWL_STYLE));
    EXPECT_EQ(style & 0x82CF0000u, c.frameStyle) << std::hex << style;
    EXPECT_NE(style & WS_VISIBLE, 0u);
    EXPECT_EQ(bar.expanded, 1);
    EXPECT_TRUE(bar.IsFloating());
    // The natural size where the bar stood, grown by the frame's borders and caption.
    const cPoint natural = bar.CalcSize(cPoint{}, true, true, false);
    RECT expected{standing.left, standing.top, standing.left + natural.x, standing.top + natural.y};
    AdjustWindowRectEx(&expected, style, FALSE, DWORD(GetWindowLongPtrW(floating, GWL_EXSTYLE)));
    RECT actual{};
    GetWindowRect(floating, &actual);
    EXPECT_EQ((cRect{actual.left, actual.top, actual.right, actual.bottom}),
              (cRect{expected.left, expected.top, expected.right, expected.bottom}));
    // A given rectangle is used as it is.
    const cRect given(100, 120, 400, 220);
    bar.Float(&given);
    GetWindowRect(floating, &actual);
    EXPECT_EQ((cRect{actual.left, actual.top, actual.right, actual.bottom}), given);
    UpdateWindow(bar.GetHandle());
    bar.Destroy();
  }
}

}  // namespace

// A bar given a new size lays its tool window out once (in the tool window's own resize),
// not again after it; a bar laid out at the size it has lays it out once too. Either way
// the hosted control stands centred on its button's place in the tool window's new size.
TEST_F(ToolBarTest, ANewSizeLaysTheToolWindowOutOnce) {
  cToolBar bar;
  Make(bar, kBarGripper);
  cToolWindow& tools = bar.GetToolWindow();
  cWindow hosted;
  ASSERT_TRUE(hosted.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(0, 0, 30, 16), tools.GetHandle(), 0x7001, nullptr));
  tools.AddControlButton(&hosted);
  tools.AddButton(103, 0);
  MoveWindow(bar.GetHandle(), 0, 0, 300, 40, TRUE);
  const struct {
    const char* name;
    cRect place;  // the bar's new place in the frame
    bool layOut;  // laid out by the bar after
  } cases[] = {
      {"longer", {0, 0, 360, 40}, false},
      {"shorter", {0, 0, 200, 40}, false},
      {"taller and moved", {10, 20, 200, 70}, false},
      {"the same size, laid out by the bar", {10, 20, 200, 70}, true},
  };
  for (const auto& c : cases) {
    const std::uint32_t before = tools.LayoutCount();
    bar.MoveTo(c.place);
    if (c.layOut) bar.RecalcLayout();
    EXPECT_EQ(tools.LayoutCount() - before, 1u) << c.name;
    // The tool window reaches the bar's new end, less the right inset.
    EXPECT_EQ(RectIn(tools.GetHandle(), bar.GetHandle()).right, c.place.right - c.place.left - 2) << c.name;
    // Hosted at index 3, centred on its place.
    const cRect place = tools.GetButtonRect(3);
    const cRect at = RectIn(hosted.GetHandle(), tools.GetHandle());
    EXPECT_EQ(at.left, (place.left + place.right - 30) / 2) << c.name;
    EXPECT_EQ(at.top, (place.top + place.bottom - 16) / 2) << c.name;
  }
  hosted.Destroy();
}
