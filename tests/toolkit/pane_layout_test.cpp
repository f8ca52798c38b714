/*
 * Checks the rectangle arithmetic of split bars, stacked panels and icon strips on plain numbers,
 * without making a window. The inputs are areas, split positions and panel sizes, and the results
 * are compared as left, top, right, bottom. The expected values also pin the edge cases: areas
 * smaller than the bar, hidden panels, and points that hit no icon.
 */
#include "toolkit/frames/pane_layout.h"

#include <gtest/gtest.h>

#include <vector>

using Window::cCategoryGeometry;
using Window::cPackagePanel;

TEST(SplitGeometry, BarStaysInsideTheAreaAndPanesTakeTheRest) {
  struct Case {
    cRect area;
    cPoint split;
    bool vertical;
    cRect bar, first, second;
  } cases[] = {
      // Split x 400 in 300 pixels: the bar at 292, the second pane 0 wide.
      {cRect(0, 0, 300, 200), {400, 0}, true, cRect(292, 0, 300, 200), cRect(0, 0, 292, 200), cRect(300, 0, 300, 200)},
      {cRect(10, 20, 310, 220),
       {100, 0},
       true,
       cRect(110, 20, 118, 220),
       cRect(10, 20, 110, 220),
       cRect(118, 20, 310, 220)},
      // Narrower than the bar: at the area's left edge.
      {cRect(50, 0, 55, 100), {30, 0}, true, cRect(50, 0, 58, 100), cRect(50, 0, 50, 100), cRect(58, 0, 55, 100)},
      {cRect(0, 0, 300, 200), {0, 150}, false, cRect(0, 150, 300, 158), cRect(0, 0, 300, 150), cRect(0, 158, 300, 200)},
      {cRect(0, 10, 300, 14), {0, 150}, false, cRect(0, 10, 300, 18), cRect(0, 10, 300, 10), cRect(0, 18, 300, 14)},
  };
  for (const auto& c : cases) {
    // The split position counts from the area's own left or top edge: 100 in an area starting at
    // 10 puts the bar at 110.
    const cRect bar = Window::SplitBarRect(c.area, c.split, 8, c.vertical);
    EXPECT_EQ(bar, c.bar);
    cRect first, second;
    // The panes are cut from the bar's final place, not from the requested split. In an area
    // narrower than the bar the second pane comes out inverted (58 to 55), so its width is
    // negative.
    Window::SplitPaneRects(c.area, bar, c.vertical, first, second);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(second, c.second);
  }
}

TEST(SplitGeometry, ThicknessAndProportion) {
  // These four results fit the argument minus 8, held between 4 and 12: 16 gives 8, while 30 stops
  // at 12.
  EXPECT_EQ(Window::SplitBarThickness(12), 4);
  EXPECT_EQ(Window::SplitBarThickness(16), 8);
  EXPECT_EQ(Window::SplitBarThickness(30), 12);
  EXPECT_EQ(Window::SplitBarThickness(0), 4);
  EXPECT_EQ(Window::SplitProportion(150, 300), 0.5f);
  EXPECT_EQ(Window::SplitProportion(150, 1), 150.0f);  // below 2 divides by 1
  // Halves are cut off, not rounded up: 150.5 becomes 150 and 49.5 becomes 49.
  EXPECT_EQ(Window::SplitFromProportion(cRect(0, 0, 301, 99), 0.5f, 0.5f), (cPoint{150, 49}));
}

TEST(PackageGeometry, FixedPanelsKeepTheirSizeAndFillPanelsTakeTheRest) {
  // Stacked 300 x 400: fixed 50, fill, fixed 70.
  std::vector<cPackagePanel> panels = {{true, false, {10, 50}}, {true, true, {10, 10}}, {true, false, {10, 70}}};
  // The fill panel gets 400 - 50 - 70 = 280. Across the stack the panels' own width of 10 is
  // ignored and they span the full 300.
  auto rects = Window::PackagePanelRects({300, 400}, true, panels);
  EXPECT_EQ(rects[0], cRect(0, 0, 300, 50));
  EXPECT_EQ(rects[1], cRect(0, 50, 300, 330));  // {0, 50, 300, 280} as position and size
  EXPECT_EQ(rects[2], cRect(0, 330, 300, 400));
  // A hidden panel takes no room.
  panels[0].visible = false;
  rects = Window::PackagePanelRects({300, 400}, true, panels);
  EXPECT_EQ(rects[1], cRect(0, 0, 300, 330));
  EXPECT_EQ(rects[2], cRect(0, 330, 300, 400));
  // Side by side, two fill panels each get the whole remainder.
  panels = {{true, true, {}}, {true, false, {40, 5}}, {true, true, {}}};
  rects = Window::PackagePanelRects({200, 100}, false, panels);
  EXPECT_EQ(rects[0], cRect(0, 0, 160, 100));
  EXPECT_EQ(rects[1], cRect(160, 0, 200, 100));
  // The remainder, 200 - 40 = 160, is not shared, so the last panel starts at 200 and runs past
  // the area's end.
  EXPECT_EQ(rects[2], cRect(200, 0, 360, 100));
}

TEST(CategoryGeometry, DefaultLeftStripIsThirtyTwoPixels) {
  cCategoryGeometry g;
  const cPoint client{200, 300};
  EXPECT_EQ(g.StripThickness().x, 32);
  // The strip is 6 + 20 + 6 = 32 wide and runs 6 past the client's length. Icons follow each other
  // every 26 pixels, and a tab is its icon's square grown by 3 on each side.
  EXPECT_EQ(g.StripRect(client), cRect(0, 0, 32, 306));
  EXPECT_EQ(g.IconRect(0), cRect(6, 6, 26, 26));
  EXPECT_EQ(g.IconRect(1), cRect(6, 32, 26, 52));
  EXPECT_EQ(g.TabRect(1, client), cRect(3, 29, 29, 55));
  EXPECT_EQ(g.PanelRect(cRect(0, 0, 200, 300)), cRect(32, 0, 200, 300));  // {32, 0, 168, 300}
  struct Hit {
    cPoint point;
    std::size_t index;
  } hits[] = {{{6, 6}, 0},   {{25, 25}, 0}, {{26, 6}, 3},  {{6, 26}, 3},
              {{10, 32}, 1}, {{10, 60}, 2}, {{10, 80}, 3}, {{10, 84}, 3}};
  // A miss returns the entry count, here 3. Right and bottom edges are outside: 25 hits the first
  // icon, 26 does not.
  for (const Hit& h : hits) EXPECT_EQ(g.HitTest(h.point, client, 3), h.index) << h.point.x << "," << h.point.y;
}

TEST(CategoryGeometry, OtherEdgesPlaceStripAndPanels) {
  cCategoryGeometry g;
  const cPoint client{200, 100};
  const cRect window(10, 20, 210, 120);
  g.edge = Window::kCategoryTop;
  EXPECT_EQ(g.StripRect(client), cRect(0, 0, 206, 32));
  EXPECT_EQ(g.IconRect(2), cRect(58, 6, 78, 26));
  EXPECT_EQ(g.PanelRect(window), cRect(10, 52, 210, 120));
  // Right and bottom: the strip lies in the band the panels leave free.
  g.edge = Window::kCategoryRight;
  EXPECT_EQ(g.StripRect(client), cRect(168, 0, 200, 106));
  EXPECT_EQ(g.PanelRect(window), cRect(10, 20, 178, 120));
  // The icons move with the strip: 200 - 32 + 6 = 174.
  EXPECT_EQ(g.HitTest({174, 6}, client, 1), 0u);
  EXPECT_EQ(g.TabRect(0, client), cRect(171, 3, 197, 29));
  g.edge = Window::kCategoryBottom;
  EXPECT_EQ(g.StripRect(client), cRect(0, 68, 206, 100));
  EXPECT_EQ(g.PanelRect(window), cRect(10, 20, 210, 88));
  EXPECT_EQ(g.HitTest({6, 74}, client, 1), 0u);
  EXPECT_EQ(g.HitTest({6, 6}, client, 1), 1u);
}
