/*
 * Checks the arithmetic of the MDI frame's layout on plain rectangles, without creating a window.
 * Most tests walk a table of cases and print the case's name or numbers when one fails. The layout
 * cases share one input builder, in which the inner area is smaller than the client, so a result
 * computed from the wrong one of the two shows up. Expected edges follow from a font height of 12
 * and scroll bars 17 wide and 15 high.
 */
#include <gtest/gtest.h>

#include <climits>

#include "toolkit/frames/mdi_layout.h"

using namespace Window;

namespace {

constexpr cPoint kBars{17, 15};  // {SM_CXVSCROLL, SM_CYHSCROLL} of these cases

cMDIAreaInput Input(std::uint32_t flags, bool tabBar, bool tabs, bool horizontal, bool vertical) {
  cMDIAreaInput in;
  in.flags = flags;
  in.client = {0, 0, 800, 600};
  in.inner = {100, 40, 700, 560};
  in.fontHeight = 12;
  in.tabBarVisible = tabBar;
  in.hasTabs = tabs;
  in.horizontalVisible = horizontal;
  in.verticalVisible = vertical;
  in.scrollSize = kBars;
  return in;
}

}  // namespace

TEST(MDILayout, TabBarAndClientPlaceByFlag) {
  // Where moves is false the tab bar's rectangle is not compared, so those rows leave it empty.
  struct Case {
    const char* name;
    std::uint32_t flags;
    bool tabBar, tabs;
    bool moves;
    cRect tabBarRect, area;
  };
  const Case cases[] = {
      // 0x1: above the client, inside the dock rows, while there are tabs: 12 + 10 high.
      {"tabs", kWindowListTabs, true, true, true, {100, 40, 700, 62}, {100, 62, 700, 560}},
      // Without tabs it takes no room, so no empty strip covers the client.
      {"no tabs", kWindowListTabs, true, false, true, {100, 40, 700, 40}, {100, 40, 700, 560}},
      {"hidden", kWindowListTabs, false, true, false, {}, {100, 40, 700, 560}},
      // 0x2: across the whole client at the top; the client is the inner area.
      {"full width", kWindowListFullWidth | kWindowListTabs, true, false, true, {0, 0, 800, 22}, {100, 40, 700, 560}},
      // 0x4 wins over the others.
      {"unplaced", kWindowListUnplaced | kWindowListTabs, true, true, false, {}, {100, 40, 700, 560}},
      {"none", 0, true, true, false, {}, {100, 40, 700, 560}},
  };
  for (const Case& c : cases) {
    const cMDIAreaLayout out = LayoutMDIArea(Input(c.flags, c.tabBar, c.tabs, false, false));
    EXPECT_EQ(out.moveTabBar, c.moves) << c.name;
    if (c.moves) {
      EXPECT_EQ(out.tabBar, c.tabBarRect) << c.name;
    }
    EXPECT_EQ(out.area, c.area) << c.name;
  }
  // The bar never reaches past the bottom.
  cMDIAreaInput tall = Input(kWindowListTabs, true, true, false, false);
  // A bar of 1000 + 10 pixels from top 40 would end at 1050. It is held at the inner bottom, 560,
  // which leaves an area of no height.
  tall.fontHeight = 1000;
  EXPECT_EQ(LayoutMDIArea(tall).tabBar, (cRect{100, 40, 700, 560}));
  EXPECT_EQ(LayoutMDIArea(tall).area, (cRect{100, 560, 700, 560}));
}

TEST(MDILayout, ClientScrollBarsAlongTheAreaEdges) {
  // Both: the corner box fills the square between them.
  cMDIAreaLayout both = LayoutMDIArea(Input(kWindowListTabs, true, true, true, true));
  EXPECT_TRUE(both.placeHorizontal && both.placeVertical && both.placeCorner);
  EXPECT_EQ(both.horizontal, (cRect{100, 545, 683, 560}));
  EXPECT_EQ(both.vertical, (cRect{683, 62, 700, 545}));
  EXPECT_EQ(both.corner, (cRect{683, 545, 700, 560}));
  // With no vertical bar the horizontal one runs the full width to 700, as there is no corner to
  // leave free.
  cMDIAreaLayout horizontal = LayoutMDIArea(Input(0, false, false, true, false));
  EXPECT_TRUE(horizontal.placeHorizontal);
  EXPECT_FALSE(horizontal.placeVertical || horizontal.placeCorner);
  EXPECT_EQ(horizontal.horizontal, (cRect{100, 545, 700, 560}));
  // Vertical only, or neither: the vertical bar along the whole right edge.
  for (bool vertical : {true, false}) {
    // The place flag is set even when neither bar is visible, so it speaks of position and not of
    // whether the bar is shown.
    cMDIAreaLayout out = LayoutMDIArea(Input(0, false, false, false, vertical));
    EXPECT_TRUE(out.placeVertical);
    EXPECT_FALSE(out.placeHorizontal || out.placeCorner);
    EXPECT_EQ(out.vertical, (cRect{683, 40, 700, 560}));
  }
}

TEST(MDILayout, DockAreaStartsBelowAFullWidthTabBar) {
  const cRect client{0, 0, 800, 600};
  EXPECT_EQ(MDIDockArea(kWindowListFullWidth, client, 12, true), (cRect{0, 22, 800, 600}));
  EXPECT_EQ(MDIDockArea(kWindowListFullWidth | kWindowListTabs, client, 12, true), (cRect{0, 22, 800, 600}));
  EXPECT_EQ(MDIDockArea(kWindowListFullWidth, client, 12, false), client);
  EXPECT_EQ(MDIDockArea(kWindowListFullWidth | kWindowListUnplaced, client, 12, true), client);
  EXPECT_EQ(MDIDockArea(kWindowListTabs, client, 12, true), client);
  // A client only 10 high cannot hold the 22 pixels of the tab bar, so the top stops at the bottom
  // edge and the dock area is empty.
  EXPECT_EQ(MDIDockArea(kWindowListFullWidth, {0, 0, 800, 10}, 12, true), (cRect{0, 10, 800, 10}));
}

// The page is compared with max - min: 99 is less than 100 and shows the bar, 100 is not. The
// extreme rows need care with width and sign: INT32_MAX - INT32_MIN overflows 32-bit signed
// arithmetic, a page of 0xFFFFFFFF must not turn into -1, and a reversed range must not wrap round
// to a positive length.
TEST(MDILayout, ABarShowsWhenItsPageIsShorterThanItsRange) {
  struct Case {
    std::int32_t min, max;
    std::uint32_t page;
    bool wanted;
  };
  const Case cases[] = {
      {0, 0, 0, false},         {0, 100, 99, true},          {0, 100, 100, false},
      {0, 99, 100, false},      {-50, 10, 59, true},         {INT32_MIN, INT32_MAX, 0, true},
      {0, 10, 0xFFFFFFFFu, false}, {INT32_MAX, INT32_MIN, 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MDIScrollBarWanted(c.min, c.max, c.page), c.wanted) << c.min << " " << c.max << " " << c.page;
}

// The result is false when neither bar is there, and the region is then not looked at. Otherwise
// the bar's size is taken off: 600 - 15 = 585 and 800 - 17 = 783. A client smaller than the bars
// gives 0 and not a negative edge.
TEST(MDILayout, RegionCutsTheSystemBarsOff) {
  cRect region;
  EXPECT_FALSE(MDIClientRegion({800, 600}, false, false, kBars, region));
  ASSERT_TRUE(MDIClientRegion({800, 600}, true, false, kBars, region));
  EXPECT_EQ(region, (cRect{0, 0, 800, 585}));
  ASSERT_TRUE(MDIClientRegion({800, 600}, false, true, kBars, region));
  EXPECT_EQ(region, (cRect{0, 0, 783, 600}));
  ASSERT_TRUE(MDIClientRegion({800, 600}, true, true, kBars, region));
  EXPECT_EQ(region, (cRect{0, 0, 783, 585}));
  ASSERT_TRUE(MDIClientRegion({10, 5}, true, true, kBars, region));
  EXPECT_EQ(region, (cRect{0, 0, 0, 0}));
}

// Removing a tab at or before the current one lowers the index by one, and a later one leaves it
// alone. Removing tab 0 while it is current gives -1, and -1 stays -1.
TEST(MDILayout, CurrentTabAfterARemoval) {
  struct Case {
    std::int32_t current, removed, after;
  };
  for (const Case& c : {Case{2, 0, 1}, Case{2, 2, 1}, Case{2, 3, 2}, Case{0, 0, -1}, Case{-1, 0, -1}})
    EXPECT_EQ(MDICurrentAfterRemoval(c.current, c.removed), c.after) << c.current << " " << c.removed;
}
