// Where the filter list panel puts its split and the attribute panel its parts:
// the split keeps both panes their room, and OK and Cancel never sit under the
// tool bar.
#include <gtest/gtest.h>

#include <climits>

#include "filterui/filter_panel_layout.h"

namespace {

bool Overlap(const cRect &a, const cRect &b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom &&
         b.top < a.bottom;
}

TEST(FilterPanelLayout, SplitKeepsBothPanesTheirRoom) {
  struct Case {
    std::int32_t split;
    std::int64_t height;
    std::int32_t expected;
  };
  const Case cases[] = {
      {300, 600, 300}, // the default point in a tall panel stays where it is
      {500, 600, 352}, // 600 - 8 - 240: the attribute pane keeps its minimum
      {INT_MAX, 600, 352}, // a stored point far below the panel
      {0, 600, 120},       // the list keeps its minimum
      {-40, 600, 120},     {300, 368, 120}, // exactly both minimums and the bar
      {300, 212, 68}, // too low for both: (212 - 8) x 120 / 360
      {300, 8, 0},         {300, 0, 0},
  };
  for (const Case &c : cases) {
    const cPoint p = ClampFilterSplit(cPoint{7, c.split}, c.height, 8);
    EXPECT_EQ(p.y, c.expected) << c.split << " in " << c.height;
    EXPECT_EQ(p.x, 7);
    if (c.height >= 368) {
      EXPECT_GE(p.y, kFilterListMinHeight);
      EXPECT_GE(c.height - p.y - 8, kFilterAttrMinHeight);
    }
  }
}

TEST(FilterPanelLayout, ButtonsBesideAWideEnoughToolBar) {
  const cFilterAttrLayout l = LayOutFilterAttrPanel(
      cPoint{300, 200}, cPoint{118, 34}, cPoint{75, 21}, cPoint{75, 21});
  EXPECT_EQ(l.host, cRect(0, 0, 300, 166));
  EXPECT_EQ(l.tools, cRect(2, 165, 120, 199));
  EXPECT_EQ(l.ok, (cPoint{142, 173})); // 300 - 75 - 75 - 8, 200 - 21 / 2 - 17
  EXPECT_EQ(l.cancel, (cPoint{221, 173})); // 300 - 75 - 4
  // The narrowest row that still holds both: OK starts 4 pixels after the tool
  // bar.
  const cFilterAttrLayout edge = LayOutFilterAttrPanel(
      cPoint{282, 200}, cPoint{118, 34}, cPoint{75, 21}, cPoint{75, 21});
  EXPECT_EQ(edge.ok, (cPoint{124, 173}));
  EXPECT_EQ(edge.host, cRect(0, 0, 282, 166));
  const cFilterAttrLayout under = LayOutFilterAttrPanel(
      cPoint{281, 200}, cPoint{118, 34}, cPoint{75, 21}, cPoint{75, 21});
  EXPECT_EQ(under.ok, (cPoint{123, 142}));
}

TEST(FilterPanelLayout, ButtonsAboveANarrowRowsToolBar) {
  struct Case {
    cPoint client;
    cPoint tools;
    cPoint ok;
    cPoint cancel;
  };
  const Case cases[] = {
      {{212, 200},
       {118, 34},
       {75, 21},
       {75, 21}}, // the tool attribute bar's default width
      {{229, 300}, {150, 36}, {75, 23}, {75, 21}},
      {{150, 120}, {118, 34}, {60, 21}, {60, 21}},
  };
  for (const Case &c : cases) {
    const cFilterAttrLayout l =
        LayOutFilterAttrPanel(c.client, c.tools, c.ok, c.cancel);
    const cRect ok(l.ok.x, l.ok.y, l.ok.x + c.ok.x, l.ok.y + c.ok.y);
    const cRect cancel(l.cancel.x, l.cancel.y, l.cancel.x + c.cancel.x,
                       l.cancel.y + c.cancel.y);
    EXPECT_FALSE(Overlap(ok, l.tools)) << c.client.x;
    EXPECT_FALSE(Overlap(cancel, l.tools)) << c.client.x;
    EXPECT_FALSE(Overlap(ok, cancel)) << c.client.x;
    EXPECT_FALSE(Overlap(ok, l.host)) << c.client.x;
    EXPECT_FALSE(Overlap(cancel, l.host)) << c.client.x;
    EXPECT_EQ(l.tools, cRect(2, c.client.y - c.tools.y - 1, 2 + c.tools.x,
                             c.client.y - 1));
    // The buttons keep their right-hand places; only their row moves.
    EXPECT_EQ(l.ok.x, c.client.x - c.ok.x - c.cancel.x - 8);
    EXPECT_EQ(l.cancel.x, c.client.x - c.cancel.x - 4);
    EXPECT_GE(ok.top, 0);
    EXPECT_LE(ok.bottom, l.tools.top);
  }
  const cFilterAttrLayout l = LayOutFilterAttrPanel(
      cPoint{212, 200}, cPoint{118, 34}, cPoint{75, 21}, cPoint{75, 21});
  EXPECT_EQ(l.ok, (cPoint{54, 142})); // 165 - 2 - 21
  EXPECT_EQ(l.cancel, (cPoint{133, 142}));
  EXPECT_EQ(l.host, cRect(0, 0, 212, 140));
}

} // namespace
