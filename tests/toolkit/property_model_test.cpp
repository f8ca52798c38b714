// Property rows, panels and the property tree apart from their windows, and the angle
// dial's measuring.
#include "toolkit/frames/property_model.h"

#include <gtest/gtest.h>

#include "toolkit/controls/angle_view_model.h"

using namespace Window;

TEST(PropertyRowGrid, WidthHundredGivesColumnsThirtyThirtyFourSixtyNine) {
  const cRowGrid g = ComputeRowGrid({10, 5, 110, 29});
  EXPECT_EQ(g.column1, (cRect{10, 5, 40, 29}));
  EXPECT_EQ(g.column2, (cRect{44, 5, 74, 29}));
  EXPECT_EQ(g.column3, (cRect{79, 5, 109, 29}));
  EXPECT_EQ(g.columns23, (cRect{44, 5, 109, 29}));  // 2W/3 + 4 = 65
  EXPECT_EQ(CenteredLabelRect({0, 0, 100, 24}, 16), (cRect{0, 4, 100, 20}));
}

TEST(PropertyRowGrid, CellsAndSharedColumns) {
  struct Case {
    std::int32_t first, count, span;
    cRect expect;
  } cases[] = {
      {0, 3, 1, {0, 7, 30, 31}},  // W' = 92: 30 each
      {1, 3, 1, {34, 7, 64, 31}},
      {1, 3, 2, {34, 7, 99, 31}},
      {0, 1, 1, {0, 7, 100, 31}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CellRect({0, 0, 100, 50}, c.first, c.count, c.span, 7, 24), c.expect) << c.first << c.span;
  // Three buttons in a row of width 100: f = 57, 19 each, 4 apart.
  for (int i = 0; i < 3; ++i) {
    const cRect b = ButtonsRect({0, 0, 100, 24}, 3, i);
    EXPECT_EQ(b.Width(), 19);
    EXPECT_EQ(b.left, 30 + 19 * i + 4 * i + 4);
  }
  // Two number boxes: c = 61 + 8 - 8 = 61, width 30.
  EXPECT_EQ(NumbersBoxRect({0, 0, 100, 24}, 2, 0), (cRect{34, 0, 64, 24}));
  EXPECT_EQ(NumbersBoxRect({0, 0, 100, 24}, 2, 1), (cRect{34 + 30 + 4, 0, 98, 24}));
  EXPECT_EQ(NarrowForSpin({10, 0, 20, 5}, 17), (cRect{10, 0, 10, 5}));
}

TEST(PropertyRowGrid, RowHeights) {
  EXPECT_EQ(RowHeight(16, false), 16);
  EXPECT_EQ(RowHeight(16, true), 24);
  // A number row made with h = 16 stores 24.
  EXPECT_EQ(NumberRowHeight(24, false, true), 24);
  EXPECT_EQ(NumberRowHeight(24, true, false), 36);
  EXPECT_EQ(NumberRowHeight(24, true, true), 72);
}

TEST(PropertyPanelHeight, SumOfVisibleRowsPlusFour) {
  EXPECT_EQ(PanelContentHeight(16, {}), 16);
  EXPECT_EQ(PanelContentHeight(RowHeight(16, true), {}), 24);
  EXPECT_EQ(PanelContentHeight(16, {{true, 24}, {true, 18}}), 50);
  const std::vector<cRowEntry> rows{{true, 24}, {false, 30}, {true, 18}};
  EXPECT_EQ(PanelContentHeight(16, rows), 50);
  EXPECT_EQ(ChildTop(rows, 2), 28);  // the hidden row leaves no gap
  EXPECT_EQ(ChildTop(rows, 0), 0);
}

namespace {
cSectionTreeMetrics Metrics() {
  cSectionTreeMetrics m;
  m.headerHeight = 20;
  m.marginY = 3;
  m.insetX = 4;
  m.insetY = 10;
  m.spacingY = 2;
  return m;
}
}  // namespace

TEST(PropertyTreeLayout, ContentSizeWithCollapsedHiddenAndHeaderless) {
  const cSectionTreeMetrics m = Metrics();
  const std::vector<cTreeChild> children{
      {true, kPanelShown | kPanelHasHeader | kPanelExpanded, false, 50},  // 20 + 50 + 20
      {true, kPanelShown | kPanelHasHeader, false, 50},                   // collapsed: 20 + 20
      {true, kPanelHasHeader | kPanelExpanded, false, 50},                // not shown: 0
      {true, kPanelShown | kPanelExpanded, false, 30},                    // no header: 30 + 20
      {false, 0, true, 8},                                                // other window: 8 + 20
  };
  EXPECT_EQ(TreeContentHeight(m, children), 6 + 90 + 40 + 0 + 50 + 28 + 4 * 2);
  EXPECT_EQ(TreeContentHeight(m, {}), 0);

  const std::vector<cPoint> tops = TreeLayout(m, {0, 0, 200, 400}, 0, 5, children);
  EXPECT_EQ(tops[0], (cPoint{4, 3 - 5 + 20 + 10}));  // 28
  // After the first: 28 + 50 + 10 + 2 = 90; collapsed takes only the header.
  EXPECT_EQ(tops[1], (cPoint{4, 110}));
  // 110 + 2; the hidden one takes nothing; the header-less one only the inset.
  EXPECT_EQ(tops[3], (cPoint{4, 122}));
}

TEST(PropertyTreeLayout, MovesNeverPassOverEachOther) {
  // Up movers first in order, then down movers from the bottom.
  EXPECT_EQ(TreeMoveOrder({10, 50, 90, 130}, {10, 70, 110, 100}), (std::vector<std::size_t>{3, 2, 1}));
  EXPECT_EQ(TreeMoveOrder({10, 50, 90}, {5, 30, 60}), (std::vector<std::size_t>{0, 1, 2}));
}

TEST(PropertyTreeLayout, HeaderGeometryAndHitZones) {
  const cSectionTreeMetrics m = Metrics();
  const std::int32_t state = kPanelShown | kPanelHasHeader | kPanelExpanded | kPanelHasCheck;
  const cSectionGeometry g = ComputeSectionGeometry(m, {4, 40, 196, 90}, state, 16);
  EXPECT_EQ(g.section, (cRect{0, 30, 200, 100}));
  EXPECT_EQ(g.header, (cRect{0, 10, 200, 30}));
  EXPECT_EQ(g.expandBox, (cRect{2, 14, 14, 26}));  // centre (8, 20), half 6
  EXPECT_EQ(g.checkBox, (cRect{17, 13, 31, 27}));
  EXPECT_EQ(g.caption, (cRect{34, 10, 200, 30}));
  struct Case {
    cPoint p;
    std::int32_t code;
  } cases[] = {{{8, 20}, kSectionHitExpand}, {{20, 20}, kSectionHitCheck}, {{100, 20}, kSectionHitCaption},
               {{15, 11}, kSectionHitHeader}, {{100, 50}, kSectionHitNothing}, {{100, 9}, kSectionHitNothing}};
  for (const Case& c : cases) EXPECT_EQ(SectionHitTest(g, state, c.p), c.code) << c.p.x << "," << c.p.y;
  // Without the check box the caption starts after one line height; without a header nothing hits.
  const cSectionGeometry plain = ComputeSectionGeometry(m, {4, 40, 196, 90}, kPanelShown | kPanelHasHeader, 16);
  EXPECT_EQ(plain.section, (cRect{0, 40, 200, 90}));
  EXPECT_EQ(plain.caption.left, 18);
  EXPECT_EQ(SectionHitTest(plain, kPanelShown | kPanelHasHeader, {20, 30}), kSectionHitCaption);
  EXPECT_EQ(SectionHitTest(plain, kPanelShown, {20, 30}), kSectionHitNothing);
}

TEST(PropertyPanelPlacement, CreateRectAndTreePanel) {
  EXPECT_EQ(PanelCreateRect({0, 5, 200, 300}, false, 8), (cRect{0, 5, 200, 5}));
  EXPECT_EQ(PanelCreateRect({0, 5, 200, 300}, true, 8), (cRect{8, 5, 192, 5}));
  EXPECT_EQ(PanelCreateRect({0, 0, 10, 10}, true, 8), (cRect{5, 0, 7, 0}));  // never past the middle
  cSectionTreeMetrics m;
  EXPECT_EQ(TreePanelWidth(m, 100), 92);
  EXPECT_EQ(TreePanelWidth(m, 5), 0);
  const cTreePanelPlacement p = PlaceTreePanel({0, 0, 200, 100}, {2, 3, 4, 5}, 17, 17);
  EXPECT_EQ(p.tree, (cRect{2, 3, 179, 95}));
  EXPECT_EQ(p.vertical, (cRect{183, 0, 200, 100}));
  EXPECT_EQ(p.horizontal, (cRect{0, 83, 200, 100}));
  // Narrower than the bar: the tree sits at the left edge with zero width.
  const cTreePanelPlacement n = PlaceTreePanel({0, 0, 10, 100}, {}, 17, 17);
  EXPECT_EQ(n.tree.left, 0);
  EXPECT_EQ(n.tree.Width(), 0);
}

TEST(AngleViewModel, ReadingsOnFortyPixelDial) {
  struct Case {
    std::int32_t w, h;
    cPoint p;
    bool shift;
    std::int32_t angle, distance;
  } cases[] = {
      {40, 40, {40, 20}, false, 0, 100},  // length 20 against radius 17, capped
      {40, 40, {20, 5}, false, 270, 88},  // 15 * 100 / 17
      {40, 40, {20, 20}, false, 0, 0},
      {60, 40, {40, 20}, false, 0, 100},  // the square at the top-left
      {60, 40, {20, 35}, false, 90, 88},
  };
  for (const Case& c : cases) {
    const cAngleReading r = AngleFromPoint(c.w, c.h, c.p, c.shift);
    EXPECT_EQ(r.angle, c.angle) << c.p.x << "," << c.p.y;
    EXPECT_EQ(r.distance, c.distance) << c.p.x << "," << c.p.y;
  }
  EXPECT_EQ(SnapAngle15(50), 45);
  EXPECT_EQ(SnapAngle15(53), 60);
  EXPECT_EQ(SnapAngle15(353), 360);
  EXPECT_EQ(SnapAngle15(352), 345);
  // A point at 53 degrees with Shift: (20 + 6, 20 + 8) is atan2(8, 6) = 53.13.
  EXPECT_EQ(AngleFromPoint(40, 40, {26, 28}, true).angle, 60);
  EXPECT_EQ(AngleFromPoint(40, 40, {26, 28}, false).angle, 53);
}
