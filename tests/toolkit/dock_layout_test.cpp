/*
 * Checks the geometry of dock rows and bars without creating a window: the models are filled in by
 * hand, the layout functions run on them, and the resulting rects and numbers are compared.
 * LayoutDockRows lets the rows cut strips off the frame in list order and places the bars in them;
 * LayoutDockRow does the second step for one row whose rect is already set. The hit tests, drag
 * limits and dock targets read those rects, so a test either runs a layout first or writes the
 * rects itself. Right and bottom edges lie just outside a rect.
 */
#include "toolkit/frames/dock_layout.h"

#include <gtest/gtest.h>

using namespace Window;

namespace {

void ExpectRect(const cRect& r, const cRect& e) {
  EXPECT_EQ(r.left, e.left);
  EXPECT_EQ(r.top, e.top);
  EXPECT_EQ(r.right, e.right);
  EXPECT_EQ(r.bottom, e.bottom);
}

constexpr cPoint kSplitter{6, 6};

cDockBarModel Bar(std::uint32_t style, cPoint want, bool expanded = true, bool visible = true) {
  cDockBarModel b;
  b.style = style;
  b.want = want;
  b.expanded = expanded;
  b.visibleDocked = visible;
  return b;
}

// The default caption 27 is the caption size for font height 18, checked in the first test, so a
// row of collapsed bars comes out 27 thick.
cDockRowModel Row(std::uint32_t side, cPoint size, std::vector<cDockBarModel> bars,
                  std::uint32_t state = kRowNormal, std::int32_t caption = 27) {
  cDockRowModel r;
  r.side = side;
  r.size = size;
  r.bars = std::move(bars);
  r.sizeState = state;
  r.captionThickness = caption;
  return r;
}

// --- bar parts ---

TEST(DockBarParts, CaptionPartsAtFontHeight18) {
  cBarGeometry g;
  g.fontHeight = 18;
  g.style = kBarCaption;
  EXPECT_EQ(BarCaptionSize(18), 27);
  EXPECT_EQ(BarButtonSize(18), 24);
  const cBarParts top = ComputeBarParts(g, cRect(0, 0, 200, 300));
  ExpectRect(top.caption, cRect(0, 0, 200, 27));
  ExpectRect(top.expand, cRect(4, 5, 20, 21));  // 24 x 24 inset by 24 / 5
  ExpectRect(top.drag, cRect(24, 1, 176, 25));
  // Grown by its inset of 6, the close button is a 24 x 24 box from x 174 to 198, 2 pixels short
  // of the bar's end. In the side caption below, the box runs from y 276 to 300, right to the end,
  // so the side rects are not an exact mirror of these.
  ExpectRect(top.close, cRect(180, 7, 192, 19));  // inset by 24 / 4
  EXPECT_EQ(HitTestBarParts(top, {10, 10}), kBarPartExpand);
  EXPECT_EQ(HitTestBarParts(top, {185, 10}), kBarPartClose);
  EXPECT_EQ(HitTestBarParts(top, {185, 3}), kBarPartCaption);  // beside the inset close button
  EXPECT_EQ(HitTestBarParts(top, {100, 10}), kBarPartDrag);
  EXPECT_EQ(HitTestBarParts(top, {100, 27}), kBarPartNone);

  g.style = kBarCaption | kBarSideCaption;
  const cBarParts side = ComputeBarParts(g, cRect(0, 0, 200, 300));
  ExpectRect(side.caption, cRect(0, 0, 27, 300));
  ExpectRect(side.expand, cRect(5, 4, 21, 20));
  ExpectRect(side.drag, cRect(1, 24, 25, 276));
  ExpectRect(side.close, cRect(7, 282, 19, 294));

  // A vertical bar never shows a side caption while expanded.
  g.style = kBarCaption | kBarSideCaption | kBarVertical;
  EXPECT_FALSE(BarHasSideCaption(g));
  // Collapsed without an expanded peer, the vertical bit decides.
  g.expanded = false;
  g.dockedWithoutExpandedPeer = true;
  EXPECT_TRUE(BarHasSideCaption(g));
  g.style = kBarCaption | kBarSideCaption;
  EXPECT_FALSE(BarHasSideCaption(g));
}

TEST(DockBarParts, FloatingBarHasNoParts) {
  cBarGeometry g;
  g.fontHeight = 18;
  g.style = kBarCaption;
  g.floating = true;
  g.margins = cRect(2, 3, 4, 5);
  const cBarParts p = ComputeBarParts(g, cRect(0, 0, 200, 300));
  // Samples a strip 40 high, more than the caption's 27, so a part left over from the docked case
  // would be hit. The inner rect checked next equals the whole rect, so the margins do not count
  // either while floating.
  for (int x = 0; x < 200; x += 7)
    for (int y = 0; y < 40; y += 3) EXPECT_EQ(HitTestBarParts(p, {x, y}), 0);
  ExpectRect(BarInnerRect(g, cRect(0, 0, 200, 300)), cRect(0, 0, 200, 300));
}

TEST(DockBarParts, GripperParts) {
  cBarGeometry g;
  g.fontHeight = 18;
  g.style = kBarGripper | kBarOptionButton;
  cBarParts p = ComputeBarParts(g, cRect(0, 0, 300, 40));
  ExpectRect(p.caption, cRect(0, 0, 11, 40));
  ExpectRect(p.option, cRect(2, 27, 11, 42));
  g.style |= kBarVertical;
  p = ComputeBarParts(g, cRect(0, 0, 40, 300));
  ExpectRect(p.caption, cRect(0, 0, 40, 11));
  ExpectRect(p.option, cRect(29, 2, 40, 11));
  g.expanded = false;  // no option button while collapsed
  p = ComputeBarParts(g, cRect(0, 0, 40, 300));
  ExpectRect(p.option, cRect());
  g.dockedWithoutExpandedPeer = true;  // vertical and collapsed: a side caption
  p = ComputeBarParts(g, cRect(0, 0, 40, 300));
  ExpectRect(p.caption, cRect(0, 0, 27, 11));
  ExpectRect(p.drag, cRect(0, 14, 24, 300));
}

TEST(DockBarParts, InnerRectPartsSizeAndDockedSize) {
  cBarGeometry g;
  g.fontHeight = 18;
  g.style = kBarCaption;
  g.margins = cRect(2, 3, 4, 5);
  // Margins are left, top, right, bottom: 0 + 2, 27 + 3, 200 - 4 and 300 - 5. The parts size is
  // what surrounds the content: 2 + 4 = 6 across and 27 + 3 + 5 = 35 down. A gripper adds 11 in
  // one direction: 8 + 11 = 19 down when vertical, 6 + 11 = 17 across when not.
  ExpectRect(BarInnerRect(g, cRect(0, 0, 200, 300)), cRect(2, 30, 196, 295));
  EXPECT_EQ(BarPartsSize(g), (cPoint{6, 35}));
  g.style = kBarGripper | kBarVertical;
  EXPECT_EQ(BarPartsSize(g), (cPoint{6, 19}));
  g.style = kBarGripper;
  EXPECT_EQ(BarPartsSize(g), (cPoint{17, 8}));

  g.style = kBarCaption;
  // Expanded: {100 + 6, 80 + 35}. Collapsed beside an expanded peer, the content's width goes and
  // {6, 115} is left. Without such a peer the 60 serves as the length: 60 + 6 = 66, or 60 + 8 = 68
  // with a side caption.
  EXPECT_EQ(BarDockedSize(g, {100, 80}, 60), (cPoint{106, 115}));
  g.expanded = false;
  EXPECT_EQ(BarDockedSize(g, {100, 80}, 60), (cPoint{6, 115}));  // keeps its height along a column
  g.dockedWithoutExpandedPeer = true;
  EXPECT_EQ(BarDockedSize(g, {100, 80}, 60), (cPoint{66, 35}));
  g.style = kBarCaption | kBarVertical;
  EXPECT_EQ(BarDockedSize(g, {100, 80}, 60), (cPoint{33, 68}));  // side caption: parts {33, 8}
  g.dockedWithoutExpandedPeer = false;
  EXPECT_EQ(BarDockedSize(g, {100, 80}, 60), (cPoint{106, 35}));
}

TEST(DockBarParts, CalcSizeAndSizingRects) {
  // An own dimension is kept and the other follows the proposal, raised to the minimum: width 300
  // is taken as proposed, height 20 becomes 40.
  EXPECT_EQ(BarCalcSize({100, 80}, {0, 0}, true, true, {0, 0}), (cPoint{100, 80}));
  EXPECT_EQ(BarCalcSize({100, 80}, {300, 20}, false, true, {0, 0}), (cPoint{300, 80}));
  EXPECT_EQ(BarCalcSize({100, 80}, {300, 20}, false, false, {50, 40}), (cPoint{300, 40}));

  // The numbers behave like the WMSZ_ edges of WM_SIZING: 1, 4 and 7 move the left edge, 3, 4 and
  // 5 the top; otherwise right and bottom move. Edge 4 therefore keeps the corner at 200, 300.
  struct cCase {
    std::int32_t edge;
    cRect expected;
  } fit[] = {
      {1, {50, 100, 200, 250}},   {7, {50, 100, 200, 250}},  {2, {100, 100, 250, 250}},
      {8, {100, 100, 250, 250}},  {3, {100, 150, 250, 300}}, {4, {50, 150, 200, 300}},
      {5, {100, 150, 250, 300}},  {6, {100, 100, 250, 250}},
  };
  for (const cCase& c : fit) {
    SCOPED_TRACE(c.edge);
    cRect r(100, 100, 200, 300);
    FitSizingRect(c.edge, r, {150, 150});
    ExpectRect(r, c.expected);
  }
  // A frame with a minimum tracking size of 900 x 600: the left edge stops at right - 900.
  cRect r(100, 0, 900, 700);
  // The result tells whether the rect was changed. 800 x 700 is too narrow but high enough, so
  // left moves to 900 - 900 = 0 and the height stays. A minimum of {0, 0} changes nothing.
  EXPECT_TRUE(ClampSizingRect(1, r, {900, 600}));
  ExpectRect(r, cRect(0, 0, 900, 700));
  r = cRect(0, 0, 500, 300);
  ClampSizingRect(8, r, {900, 600});
  ExpectRect(r, cRect(0, 0, 900, 600));
  r = cRect(0, 0, 500, 300);
  ClampSizingRect(4, r, {900, 600});
  ExpectRect(r, cRect(-400, -300, 500, 300));
  r = cRect(0, 0, 500, 300);
  EXPECT_FALSE(ClampSizingRect(1, r, {0, 0}));
  ExpectRect(r, cRect(0, 0, 500, 300));
}

// --- frame layout ---

TEST(DockLayout, FrameLayoutTable) {
  const cRect area(0, 0, 800, 600);
  struct cCase {
    const char* name;
    std::vector<cDockRowModel> rows;
    std::vector<cRect> rects;  // one per row; rows without visible bars keep theirs
    cRect inner;
  };
  std::vector<cCase> cases;
  // The top row is 50 thick and not sizable, so 1 pixel follows and the rest starts at 51. The
  // sizable left row takes 120 and a splitter of 6, so the inner area starts at 126. Right: 800 -
  // 90 = 710, less 1. Bottom: 600 - 40 = 560, less 6 gives 554. List order decides which of two
  // crossing rows gets the corner.
  cases.push_back({"outside in, a gap and a splitter",
                   {Row(kDockTop, {0, 50}, {Bar(0, {100, 50})}),
                    Row(kDockLeft, {120, 0}, {Bar(kBarSizableWidth, {120, 100})}),
                    Row(kDockRight, {90, 0}, {Bar(0, {90, 100})}),
                    Row(kDockBottom, {0, 40}, {Bar(kBarSizableHeight, {100, 40})})},
                   {{0, 0, 800, 50}, {0, 51, 120, 600}, {710, 51, 800, 600}, {126, 560, 709, 600}},
                   {126, 51, 709, 554}});
  // 600 - 32 caps the height at 568, and 800 - 32 the width at 768. The 1 pixel gap then comes out
  // of the reserve, so 31 pixels of width remain inside.
  cases.push_back({"thickness capped so 32 pixels remain",
                   {Row(kDockTop, {0, 700}, {Bar(0, {100, 50})}), Row(kDockLeft, {900, 0}, {Bar(0, {10, 10})})},
                   {{0, 0, 800, 568}, {0, 569, 768, 600}},
                   {769, 569, 800, 600}});
  cases.push_back({"collapsed row keeps only its splitter",
                   {Row(kDockLeft, {120, 0}, {Bar(kBarSizableWidth, {120, 100})}, kRowCollapsed)},
                   {{0, 0, 0, 600}},
                   {6, 0, 800, 600}});
  cases.push_back({"all-collapsed row is one caption thick",
                   {Row(kDockTop, {0, 100}, {Bar(kBarCaption, {60, 27}, false), Bar(kBarCaption, {60, 27}, false)})},
                   {{0, 0, 800, 27}},
                   {0, 28, 800, 600}});
  cases.push_back({"rows of floating or hidden bars take no space",
                   {Row(kDockTop, {0, 100}, {Bar(0, {60, 27}, true, false)}), Row(kDockTop, {0, 30}, {}),
                    Row(kDockLeft, {50, 0}, {Bar(0, {50, 50})})},
                   {{}, {}, {0, 0, 50, 600}},
                   {51, 0, 800, 600}});
  for (cCase& c : cases) {
    SCOPED_TRACE(c.name);
    const cRect inner = LayoutDockRows(c.rows, area, kSplitter);
    ExpectRect(inner, c.inner);
    for (std::size_t i = 0; i < c.rows.size(); ++i) ExpectRect(c.rows[i].rect, c.rects[i]);
  }
}

TEST(DockLayout, CollapsedRowMovesBarsToEmptyRect) {
  std::vector<cDockRowModel> rows{
      Row(kDockLeft, {120, 0}, {Bar(kBarSizableWidth, {120, 100}), Bar(0, {120, 50})}, kRowCollapsed)};
  // A rect left over from an earlier layout. If the collapsed row did not overwrite it, the bar
  // would still seem to occupy that place.
  rows[0].bars[0].rect = cRect(1, 2, 3, 4);
  LayoutDockRows(rows, cRect(0, 0, 800, 600), kSplitter);
  ExpectRect(rows[0].bars[0].rect, cRect());
  ExpectRect(rows[0].bars[1].rect, cRect());
}

TEST(DockLayout, SplitterSizeFollowsTheGap) {
  std::vector<cDockRowModel> rows{Row(kDockTop, {0, 50}, {Bar(kBarSizableHeight, {100, 50})})};
  EXPECT_EQ(LayoutDockRows(rows, cRect(0, 0, 800, 600), {9, 9}).top, 59);  // large rows: 6 * 3 / 2
  rows[0].bars[0].expanded = false;  // a collapsed bar gives no splitter: 1 pixel
  EXPECT_EQ(LayoutDockRows(rows, cRect(0, 0, 800, 600), {9, 9}).top, 28);
}

TEST(DockLayout, RowLayoutLimitsSizableAndStretchingBars) {
  auto makeRow = [](std::int32_t width) {
    cDockRowModel row = Row(kDockTop, {0, 40}, {});
    cDockBarModel a = Bar(kBarSizableWidth, {100, 40});
    a.minimum = {50, 0};
    cDockBarModel b = Bar(kBarSizableWidth, {200, 40});
    b.minimum = {80, 0};
    cDockBarModel c = Bar(kBarStretchWidth, {50, 40});
    row.bars = {a, b, c};
    row.rect = cRect(0, 0, width, 40);
    return row;
  };
  // Sizable bars are followed by the 6 pixel splitter. At 250, b ends at 244 so that its splitter
  // still fits before c, which is left empty at the end. At 120 the room b needs, 80 + 6, would
  // leave a 34 or less, so a stops at its minimum of 50; b then gets 64, under its own minimum,
  // and c lies beyond the row with no width.
  struct cCase {
    std::int32_t width;
    cRect a, b, c;
  } cases[] = {
      {500, {0, 0, 100, 40}, {106, 0, 306, 40}, {312, 0, 500, 40}},  // the last bar stretches
      {250, {0, 0, 100, 40}, {106, 0, 244, 40}, {250, 0, 250, 40}},  // b gives way to the end
      {120, {0, 0, 50, 40}, {56, 0, 120, 40}, {126, 0, 126, 40}},    // a at its minimum, b cut
  };
  for (const cCase& c : cases) {
    SCOPED_TRACE(c.width);
    cDockRowModel row = makeRow(c.width);
    LayoutDockRow(row, kSplitter);
    ExpectRect(row.bars[0].rect, c.a);
    ExpectRect(row.bars[1].rect, c.b);
    ExpectRect(row.bars[2].rect, c.c);
  }
  // Not stretching, the last bar keeps its wanted size; a vertical row runs down.
  cDockRowModel v = Row(kDockRight, {60, 0}, {Bar(kBarSizableHeight, {60, 100}), Bar(kBarCaption, {60, 27}, false),
                                              Bar(0, {60, 70})});
  v.rect = cRect(700, 10, 760, 400);
  LayoutDockRow(v, kSplitter);
  // Down the column: 10 + 100 = 110, a splitter of 6, then a collapsed caption of 27 ending at
  // 143. That bar is not sizable and gets no gap after it, so the last one starts at 143.
  ExpectRect(v.bars[0].rect, cRect(700, 10, 760, 110));
  ExpectRect(v.bars[1].rect, cRect(700, 116, 760, 143));
  ExpectRect(v.bars[2].rect, cRect(700, 143, 760, 213));
}

// A collapsed bar shows only its caption, so the bars before it need not leave its
// minimum free; expanded, the same bar takes its minimum from them.
TEST(DockLayout, ACollapsedBarReservesOnlyItsCaption) {
  for (const bool expanded : {false, true}) {
    SCOPED_TRACE(expanded);
    // The wanted height is an outer size: minimum 200 plus the 27 of its parts. Collapsed, the bar
    // does not stretch either, despite its style: it ends at 306 + 27 = 333 and not at 400.
    cDockBarModel layers = Bar(kBarCaption | kBarSizableHeight | kBarStretchHeight, {200, expanded ? 227 : 27}, expanded);
    layers.minimum = {0, 200};
    layers.parts = {0, 27};
    cDockBarModel above = Bar(kBarCaption | kBarSizableHeight, {200, 300});
    above.parts = {0, 27};
    cDockRowModel row = Row(kDockRight, {200, 0}, {above, layers});
    row.rect = cRect(600, 0, 800, 400);
    LayoutDockRow(row, kSplitter);
    // Expanded: 400 less the layers' 227 and the splitter's 6 is left above them.
    ExpectRect(row.bars[0].rect, cRect(600, 0, 800, expanded ? 167 : 300));
    ExpectRect(row.bars[1].rect, expanded ? cRect(600, 173, 800, 400) : cRect(600, 306, 800, 333));
  }
}

TEST(DockLayout, RowQueries) {
  cDockRowModel row = Row(kDockLeft, {0, 0},
                          {Bar(kBarSizableWidth, {10, 10}, false), Bar(0, {10, 10}), Bar(0, {5, 5}, true, false)});
  row.bars[0].ownSize = {100, 40};
  row.bars[0].parts = {0, 27};
  row.bars[1].ownSize = {120, 30};
  row.bars[1].parts = {11, 0};
  EXPECT_TRUE(RowHasVisibleBars(row));
  EXPECT_FALSE(RowHasSplitter(row));  // the sizable bar is collapsed
  EXPECT_EQ(RowCountVisibleBars(row), 2u);
  EXPECT_EQ(RowCountExpandedBars(row), 1u);
  EXPECT_EQ(RowLastVisibleBar(row), 1u);
  // A column adds up heights and takes the largest width: 40 + 27 + 30 = 97 and 120 + 11 = 131. A
  // top row does the reverse: 100 + 131 = 231 and 40 + 27 = 67. The collapsed bar counts with its
  // full own size, the hidden one not at all.
  EXPECT_EQ(RowCalcSize(row), (cPoint{131, 97}));
  row.side = kDockTop;
  EXPECT_EQ(RowCalcSize(row), (cPoint{231, 67}));
  row.bars[0].expanded = true;
  EXPECT_FALSE(RowHasSplitter(row));  // width-sizable gives a row splitter only in a column
  row.side = kDockRight;
  EXPECT_TRUE(RowHasSplitter(row));
}

// --- splitters ---

TEST(DockSplitters, HitKinds) {
  std::vector<cDockRowModel> rows{
      Row(kDockLeft, {120, 0}, {Bar(kBarSizableWidth | kBarSizableHeight, {120, 200}), Bar(0, {120, 100})}),
      Row(kDockTop, {0, 50}, {Bar(kBarSizableWidth | kBarSizableHeight, {100, 50}), Bar(0, {100, 50})}),
  };
  LayoutDockRows(rows, cRect(0, 0, 800, 600), kSplitter);
  ExpectRect(rows[0].rect, cRect(0, 0, 120, 600));
  ExpectRect(rows[1].rect, cRect(126, 0, 800, 50));
  // For a splitter beside a row, bar is the number of bars in it, 2 here; for one between bars it
  // is the index of the bar before it. The handle reaches 16 pixels from the middle, ends
  // included: 284 to 316 around 300, and up to 479 around (126 + 800) / 2 = 463. position is where
  // the splitter starts, not the point hit.
  struct cCase {
    cPoint point;
    std::int32_t kind, position;
    std::size_t row, bar;
  } cases[] = {
      {{122, 300}, 2, 120, 0, 2},  // the handle around the middle 300
      {{122, 284}, 2, 120, 0, 2},  {{122, 316}, 2, 120, 0, 2},  {{122, 283}, 1, 120, 0, 2},
      {{125, 317}, 1, 120, 0, 2},  {{463, 52}, 4, 50, 1, 2},    {{479, 55}, 4, 50, 1, 2},
      {{446, 50}, 3, 50, 1, 2},    {{480, 50}, 3, 50, 1, 2},
      {{60, 203}, 3, 200, 0, 0},   // between the two bars of the column
      {{228, 20}, 1, 226, 1, 0},   // after the first bar of the top row
      {{60, 100}, 0, 0, 0, 0},     {{400, 100}, 0, 0, 0, 0},
  };
  for (const cCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
    const cSplitterHit hit = HitTestDockSplitters(rows, c.point, kSplitter);
    EXPECT_EQ(hit.kind, c.kind);
    if (c.kind == 0) continue;
    EXPECT_EQ(hit.position, c.position);
    EXPECT_EQ(hit.row, c.row);
    EXPECT_EQ(hit.bar, c.bar);
  }
}

TEST(DockSplitters, NoCollapseHandleAtMidpoint32OrLess) {
  std::vector<cDockRowModel> rows{Row(kDockTop, {0, 50}, {Bar(kBarSizableHeight, {60, 50})})};
  LayoutDockRows(rows, cRect(0, 0, 64, 600), kSplitter);  // midpoint 32
  EXPECT_EQ(HitTestDockSplitters(rows, {32, 52}, kSplitter).kind, kSplitHorizontal);
  // The handle begins at 33 - 16 = 17, so 17 hits it and 16 does not.
  LayoutDockRows(rows, cRect(0, 0, 66, 600), kSplitter);  // midpoint 33
  EXPECT_EQ(HitTestDockSplitters(rows, {33, 52}, kSplitter).kind, kSplitHorizontalHandle);
  EXPECT_EQ(HitTestDockSplitters(rows, {16, 52}, kSplitter).kind, kSplitHorizontal);
  EXPECT_EQ(HitTestDockSplitters(rows, {17, 52}, kSplitter).kind, kSplitHorizontalHandle);
}

// A side row dragged wider stops where the rows beside it and 32 pixels of client
// remain, and narrower where its widest bar's minimum (plus its parts) is reached.
TEST(DockSplitters, ARowDragKeepsTheBarsMinimumAndTheOthersRoom) {
  auto row = [](std::uint32_t side, cRect rect, cPoint minimum) {
    cDockRowModel r;
    r.side = side;
    r.rect = rect;
    cDockBarModel bar;
    bar.minimum = minimum;
    bar.parts = {4, 19};
    bar.rect = rect;
    r.bars.push_back(bar);
    return r;
  };
  const std::vector<cDockRowModel> rows = {row(kDockTop, {0, 0, 1000, 40}, {10, 30}),
                                           row(kDockLeft, {0, 41, 84, 600}, {80, 10}),
                                           row(kDockLeft, {85, 41, 315, 600}, {150, 10}),
                                           row(kDockRight, {792, 41, 1000, 600}, {150, 10})};
  const cPoint client{1000, 600};
  cPoint low, high;
  RowDragLimits(rows, 2, client, kSplitter, low, high);
  // Neither row has a sizing style: gaps of one pixel. 1000 - (84 + 1) - (208 + 1) - 1 - 32.
  EXPECT_EQ(low.x, 154);
  EXPECT_EQ(high.x, 673);
  // The size follows the pointer's way from the press: 230 + 1000 - 316 = 914 is cut to 673, 230 -
  // 316 = -86 is raised to 154, and 230 + 84 = 314 lies within the limits.
  EXPECT_EQ(DragRowSplitter(kDockLeft, {230, 0}, {316, 300}, {1000, 300}, client, low, high).x, 673);
  EXPECT_EQ(DragRowSplitter(kDockLeft, {230, 0}, {316, 300}, {0, 300}, client, low, high).x, 154);
  EXPECT_EQ(DragRowSplitter(kDockLeft, {230, 0}, {316, 300}, {400, 300}, client, low, high).x, 314);
  // The top row counts only the other top and bottom rows.
  RowDragLimits(rows, 0, client, kSplitter, low, high);
  EXPECT_EQ(low.y, 49);
  EXPECT_EQ(high.y, 600 - 1 - 32);
}

TEST(DockSplitters, DragClamps) {
  const cPoint client{800, 600};
  // Without limits the size is held between 0 and the client. Top and left rows grow with the
  // pointer, 50 + 10 - 52 = 8, bottom and right rows against it, 50 + 500 - 400 = 150. The
  // coordinate along the row, 7 or 9 here, is passed through.
  EXPECT_EQ(DragRowSplitter(kDockTop, {0, 50}, {0, 52}, {0, 10}, client), (cPoint{0, 8}));
  EXPECT_EQ(DragRowSplitter(kDockTop, {0, 50}, {0, 52}, {0, -100}, client), (cPoint{0, 0}));
  EXPECT_EQ(DragRowSplitter(kDockTop, {0, 50}, {0, 52}, {0, 1000}, client), (cPoint{0, 600}));
  EXPECT_EQ(DragRowSplitter(kDockBottom, {7, 50}, {0, 500}, {0, 400}, client), (cPoint{7, 150}));
  EXPECT_EQ(DragRowSplitter(kDockBottom, {7, 50}, {0, 500}, {0, 560}, client), (cPoint{7, 0}));
  EXPECT_EQ(DragRowSplitter(kDockLeft, {120, 9}, {122, 0}, {200, 0}, client), (cPoint{198, 9}));
  EXPECT_EQ(DragRowSplitter(kDockLeft, {120, 9}, {122, 0}, {2000, 0}, client), (cPoint{800, 9}));
  EXPECT_EQ(DragRowSplitter(kDockRight, {120, 9}, {600, 0}, {700, 0}, client), (cPoint{20, 9}));
  EXPECT_EQ(DragRowSplitter(kDockRight, {120, 9}, {600, 0}, {800, 0}, client), (cPoint{0, 9}));
  // The new edge is the old position plus the pointer's way, so the 2 pixels between edge and
  // press do not make it jump: 110 + 100 - 112 = 98, and 98 - 10 = 88 is the width. With the
  // pointer at 40 that gives 28, raised to the minimum of 50.
  EXPECT_EQ(DragBarSplitter(true, {10, 0, 110, 40}, 110, {112, 5}, {100, 5}, {50, 0}), (cPoint{88, 40}));
  EXPECT_EQ(DragBarSplitter(true, {10, 0, 110, 40}, 110, {112, 5}, {40, 5}, {50, 0}), (cPoint{50, 40}));
  EXPECT_EQ(DragBarSplitter(false, {0, 20, 120, 220}, 220, {5, 222}, {9, 300}, {0, 30}), (cPoint{120, 278}));
}

// A bar shown again: its collapsed or squeezed row opens to its docked size across the
// row (at least its minimum); a row that shows it already stays as it is.
TEST(DockSplitters, ShowingABarOpensItsRow) {
  struct cCase {
    const char* name;
    std::uint32_t state;
    cPoint size;
    bool horizontal;
    std::uint32_t stateAfter;
    cPoint sizeAfter;
    bool changed;
  };
  // The minimum itself is enough: 155 opens the row to 229, while 156 stays and reports no change.
  // A collapsed row with a usable 230 changes just its state. The coordinate along the row is
  // kept, as in {800, 0} to {800, 40}.
  const cCase cases[] = {
      {"collapsed left row keeps its width", kRowCollapsed, {230, 0}, false, kRowNormal, {230, 0}, true},
      {"left row at 0 px takes the docked width", kRowNormal, {0, 500}, false, kRowNormal, {229, 500}, true},
      {"collapsed at 0 px", kRowCollapsed, {0, 0}, false, kRowNormal, {229, 0}, true},
      {"one pixel under the minimum", kRowNormal, {155, 0}, false, kRowNormal, {229, 0}, true},
      {"at the minimum", kRowNormal, {156, 0}, false, kRowNormal, {156, 0}, false},
      {"bottom row at 0 px: the height", kRowNormal, {800, 0}, true, kRowNormal, {800, 40}, true},
  };
  for (const cCase& c : cases) {
    std::uint32_t state = c.state;
    cPoint size = c.size;
    // Minimum {156, 30}, docked {229, 40}, outer sizes.
    const cPoint minimum = c.horizontal ? cPoint{0, 30} : cPoint{156, 0};
    EXPECT_EQ(OpenRowForBar(state, size, c.horizontal, minimum, {229, 40}), c.changed) << c.name;
    EXPECT_EQ(state, c.stateAfter) << c.name;
    EXPECT_EQ(size, c.sizeAfter) << c.name;
  }
  // A docked size under the minimum gives the minimum.
  std::uint32_t state = kRowNormal;
  cPoint size{0, 0};
  EXPECT_TRUE(OpenRowForBar(state, size, false, {156, 0}, {100, 0}));
  EXPECT_EQ(size.x, 156);
}

// --- dock targets ---

// Dragged bar: {100, 200} in a column, {200, 30} in a row; row bars: {70, 35}.
class cFakeSizer : public cDockSizer {
 public:
  // Fixed sizes let the expected hints be worked out by hand. A dimension that is not the bar's
  // own comes from the proposal, such as the height 40 of the top row.
  cPoint DraggedSize(cPoint proposed, bool ownWidth, bool ownHeight, bool vertical) const override {
    return BarCalcSize(vertical ? cPoint{100, 200} : cPoint{200, 30}, proposed, ownWidth, ownHeight, {});
  }
  cPoint BarSize(std::size_t, std::size_t, cPoint proposed, bool ownWidth, bool ownHeight, bool) const override {
    return BarCalcSize({70, 35}, proposed, ownWidth, ownHeight, {});
  }
};

std::vector<cDockRowModel> TargetRows() {
  cDockRowModel top = Row(kDockTop, {0, 40}, {});
  // nominal is smaller than the laid-out rect, and the slack is where another bar can be dropped:
  // from 250 on behind the first bar, and from 300 + 150 = 450 on behind the second. The third bar
  // is not sharable and offers no zone.
  cDockBarModel a = Bar(kBarSharable, {300, 40});
  a.rect = cRect(0, 0, 300, 40);
  a.nominal = {250, 40};
  cDockBarModel b = Bar(kBarSharable, {200, 40});
  b.rect = cRect(300, 0, 500, 40);
  b.nominal = {150, 40};
  cDockBarModel c = Bar(0, {300, 40});
  c.rect = cRect(500, 0, 800, 40);
  top.bars = {a, b, c};
  top.rect = cRect(0, 0, 800, 40);
  cDockRowModel left = Row(kDockLeft, {150, 0}, {});
  cDockBarModel d = Bar(kBarSizableWidth, {150, 559});
  d.rect = cRect(0, 41, 150, 600);
  left.bars = {d};
  left.rect = cRect(0, 41, 150, 600);
  return {top, left};
}

TEST(DockTargets, RulesTable) {
  const std::vector<cDockRowModel> rows = TargetRows();
  const cRect client(0, 0, 800, 600), inner(156, 41, 800, 600);
  const cFakeSizer sizer;
  // For kind 1, row is the row the new one follows; 2, the number of rows, means before the first.
  // The hint's thickness is the dragged bar's: 30 high along top and bottom, 100 wide at the
  // sides. The order of the rules matters at {3, 3}, which lies in both the left and the top band.
  struct cCase {
    const char* name;
    cPoint point;
    std::int32_t kind;
    std::size_t row, bar;
    std::int32_t side;
    cRect hint;
  } cases[] = {
      {"corner: left band first", {3, 3}, 1, 2, kNoBar, kDockLeft, {0, 0, 100, 600}},
      {"right band", {796, 300}, 1, 2, kNoBar, kDockRight, {700, 0, 800, 600}},
      {"top band", {400, 3}, 1, 2, kNoBar, kDockTop, {0, 0, 800, 30}},
      {"bottom band", {400, 595}, 1, 2, kNoBar, kDockBottom, {0, 570, 800, 600}},
      {"outer band of the first row", {400, 9}, 1, 2, kNoBar, kDockTop, {0, 0, 800, 30}},
      {"inner band of the top row", {400, 35}, 1, 0, kNoBar, kDockTop, {0, 40, 800, 70}},
      {"after a sharable bar", {290, 20}, 2, 0, 0, kDockTop, {300, 0, 500, 40}},
      {"after the last sharable bar, 32 px left", {600, 20}, 2, 0, 1, kDockTop, {768, 0, 800, 40}},
      {"start of the top row", {20, 20}, 2, 0, kNoBar, kDockTop, {0, 0, 200, 40}},
      {"outer band of the second row", {20, 300}, 1, 0, kNoBar, kDockLeft, {0, 41, 100, 600}},
      {"inner band of the left row", {140, 300}, 1, 1, kNoBar, kDockLeft, {150, 41, 250, 600}},
      {"start of the left row", {75, 50}, 2, 1, kNoBar, kDockLeft, {0, 41, 150, 241}},
      {"inner left band", {170, 300}, 3, 0, kNoBar, kDockLeft, {156, 41, 256, 600}},
      {"inner right band", {780, 300}, 3, 0, kNoBar, kDockRight, {700, 41, 800, 600}},
      {"inner top band", {400, 50}, 3, 0, kNoBar, kDockTop, {156, 41, 800, 71}},
      {"inner bottom band", {400, 580}, 3, 0, kNoBar, kDockBottom, {156, 570, 800, 600}},
      {"nothing in the middle", {400, 300}, 0, 0, kNoBar, 0, {}},
      {"nothing inside a column away from its zones", {75, 300}, 0, 0, kNoBar, 0, {}},
      {"between the sharable zones of the top row", {150, 20}, 0, 0, kNoBar, 0, {}},
  };
  for (const cCase& c : cases) {
    SCOPED_TRACE(c.name);
    const cDockTarget t = FindDockTargetIn(rows, client, inner, c.point, sizer);
    EXPECT_EQ(t.kind, c.kind);
    if (c.kind == 0) continue;
    EXPECT_EQ(t.row, c.row);
    EXPECT_EQ(t.bar, c.bar);
    EXPECT_EQ(t.side, c.side);
    ExpectRect(t.hint, c.hint);
  }
}

TEST(DockTargets, DraggedBarIsNoNeighbourAndBottomBandEndsAtInnerArea) {
  std::vector<cDockRowModel> rows = TargetRows();
  rows[0].bars[0].dragged = true;
  const cFakeSizer sizer;
  // In the table above, the first bar offered its zone at {290, 20}. Marked as dragged it offers
  // none, since a bar cannot be docked behind itself.
  EXPECT_EQ(FindDockTargetIn(rows, {0, 0, 800, 600}, {156, 41, 800, 600}, {290, 20}, sizer).kind, 0);
  // B is the last sharable bar still: its zone starts at 300 + 150.
  EXPECT_EQ(FindDockTargetIn(rows, {0, 0, 800, 600}, {156, 41, 800, 600}, {450, 20}, sizer).bar, 1u);
  // A wide last bar still leaves the row's last 32 pixels as its zone.
  rows[0].bars[1].nominal = {1000, 40};
  // 300 + 1000 lies past the row's end, so the zone's start is held at 800 - 32 = 768: 767 misses
  // and 768 hits.
  EXPECT_EQ(FindDockTargetIn(rows, {0, 0, 800, 600}, {156, 41, 800, 600}, {767, 20}, sizer).kind, 0);
  EXPECT_EQ(FindDockTargetIn(rows, {0, 0, 800, 600}, {156, 41, 800, 600}, {768, 20}, sizer).bar, 1u);
  // With a bottom row docked the inner area ends above it, and the band is gone.
  const cDockTarget t = FindDockTargetIn(rows, {0, 0, 800, 600}, {156, 41, 800, 550}, {400, 595}, sizer);
  EXPECT_EQ(t.kind, 0);
}

}  // namespace
