/*
 * Checks that a status bar's height follows the skin's font and that a layout pass fits a child
 * panel to the bar's inner rectangle.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "test_skin_win.h"
#include "toolkit/controls/status_bar.h"

using namespace Window;

TEST(StatusBar, SizeInnerRectAndChildPlacement) {
  cWindow::RegisterClass();
  cControlBar::RegisterClass();
  TestSkin::cTestSkin skin;
  TestSkin::cSkinScope scope(&skin);
  struct Case {
    std::int32_t font, height;
  };
  // The heights fit the font rounded up to a multiple of 8, plus 10: 17 gives 24 + 10 = 34.
  for (const Case& c : {Case{12, 26}, Case{16, 26}, Case{17, 34}, Case{0, 10}}) {
    skin.FontHeight = c.font;
    cStatusBar bar;
    EXPECT_EQ(bar.CalcSize({300, 5}, true, false, true), (cPoint{10, c.height})) << c.font;
  }
  skin.FontHeight = 12;
  cWindow parent;
  ASSERT_TRUE(parent.Create(0, u"", WS_POPUP | WS_VISIBLE, cRect(0, 0, 400, 300), nullptr, 0, nullptr));
  cStatusBar bar;
  ASSERT_TRUE(bar.Create(0, u"Status", WS_CHILD | WS_VISIBLE, cRect(0, 0, 300, 26), parent.GetHandle(), 0xE801,
                         nullptr));
  EXPECT_EQ(bar.GetInnerRect({0, 0, 300, 26}, false), (cRect{0, 1, 300, 26}));
  cWindow panel;
  ASSERT_TRUE(panel.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(5, 5, 20, 20), bar.GetHandle(), 1, nullptr));
  bar.RecalcLayout();
  RECT r{};
  GetWindowRect(panel.GetHandle(), &r);
  // A RECT is passed as two points, converted from screen to bar coordinates.
  MapWindowPoints(nullptr, bar.GetHandle(), reinterpret_cast<POINT*>(&r), 2);
  // The panel was created at (5, 5), so this match proves RecalcLayout moved it.
  EXPECT_EQ((cRect{r.left, r.top, r.right, r.bottom}), (cRect{0, 1, 300, 26}));
  UpdateWindow(bar.GetHandle());
  panel.Destroy();
  bar.Destroy();
  parent.Destroy();
  TestSkin::PumpMessages();
}
