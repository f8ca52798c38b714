/*
 * Checks the arithmetic behind scrolling, zooming and dropped file lists with plain numbers and no
 * windows. The tests go from MulDiv, which rounds the scaled values, over the layout and hit
 * testing of a scroll bar to the ranges, positions and placements of a scrolled view. Picture zoom
 * and the name count of a drop block follow. Most tests are tables whose rows stand alone, and the
 * row name or its input is printed on a failure. Rectangles are half open: right and bottom lie
 * just outside.
 */
#include <gtest/gtest.h>

#include "toolkit/controls/scroll_bar_model.h"
#include "toolkit/core/mul_div.h"
#include "toolkit/core/skin/scroll_bar_parts.h"
#include "toolkit/frames/picture_zoom.h"
#include "toolkit/frames/scroll_model.h"
#include "toolkit/frames/drop_block.h"

#include <string>
#include <vector>

using namespace Window;
using Skin::cScrollBarParts;
using Skin::cScrollValues;

namespace {

// The track position comes last and is 0 unless given; it matters only to layouts computed while
// tracking.
cScrollValues Values(int min, int max, unsigned page, int pos, int track = 0) {
  cScrollValues v;
  v.min = min;
  v.max = max;
  v.page = page;
  v.pos = pos;
  v.trackPos = track;
  return v;
}

// Arrow length and least thumb length, first for vertical bars (17 and 8), then for horizontal
// ones (15 and 6).
const Skin::cScrollBarMetrics kMetrics{17, 8, 15, 6};

}  // namespace

// Halves move away from zero: 5 * 2 / -4 = -2.5 gives -3. A zero divisor and a result too large
// for an int both answer -1, which a caller cannot tell from a real -1 such as the rounded -1 * 1
// / 2.
TEST(MulDiv, RoundsHalfAwayFromZeroAndFailsAsTheSystemDoes) {
  struct Case {
    int a, b, c, expected;
  } cases[] = {
      {10, 100, 100, 10}, {1, 1, 2, 1},   {-1, 1, 2, -1},       {3, 1, 0, -1},
      {5, 2, -4, -3},     {7, 3, 2, 11},  {0x40000000, 4, 1, -1}, {45, 90, 90, 45},
  };
  for (const Case& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " " << c.b << " " << c.c;
}

TEST(ScrollBarParts, VerticalTable) {
  // A bar of 134 pixels: two arrows of 17 around a track of 100.
  const cRect bar(0, 0, 20, 134);
  // The range 0 to 99 has 100 units on 100 pixels, so a page of 10 gives a thumb of 10 pixels, and
  // position 45 starts it at 17 + 45. A page of 1 in 1000 units would round to 0 and is raised to
  // 8. Position 95 is past the last page: the thumb starts at 112 and is cut at 117.
  struct Case {
    const char* name;
    cScrollValues info;
    bool tracking;
    cRect thumb;
  } cases[] = {
      {"page 10 at 45", Values(0, 99, 10, 45), false, cRect(0, 17 + 45, 20, 17 + 55)},
      {"track position while tracking", Values(0, 99, 10, 45, 0), true, cRect(0, 17, 20, 27)},
      {"position when not tracking", Values(0, 99, 10, 0, 45), false, cRect(0, 17, 20, 27)},
      {"least thumb length", Values(0, 999, 1, 0), false, cRect(0, 17, 20, 25)},
      {"clipped at the second arrow", Values(0, 99, 10, 95), false, cRect(0, 112, 20, 117)},
  };
  for (const Case& c : cases) {
    cScrollBarParts parts;
    Skin::ComputeScrollBarParts(parts, bar, c.info, c.tracking, true, kMetrics);
    // Part 0 is the whole bar, 1 the track, 2 and 6 the arrows, 4 the thumb, and 3 and 5 the page
    // areas before and after it.
    EXPECT_EQ(parts[0], bar) << c.name;
    EXPECT_EQ(parts[1], cRect(0, 17, 20, 117)) << c.name;
    EXPECT_EQ(parts[2], cRect(0, 0, 20, 17)) << c.name;
    EXPECT_EQ(parts[6], cRect(0, 117, 20, 134)) << c.name;
    EXPECT_EQ(parts[4], c.thumb) << c.name;
    // The page areas fill the track up to the thumb without a gap. At position 0 this one has no
    // height but keeps its place, unlike the zeroed parts of a bar that is too short.
    EXPECT_EQ(parts[3], cRect(0, 17, 20, c.thumb.top)) << c.name;
    EXPECT_EQ(parts[5], cRect(0, c.thumb.bottom, 20, 117)) << c.name;
  }
}

TEST(ScrollBarParts, ShortBarsAndCoveringPagesLoseParts) {
  cScrollBarParts parts;
  // Two arrows of 17 do not fit into 30 pixels, so only the whole bar is left.
  Skin::ComputeScrollBarParts(parts, cRect(0, 0, 20, 30), Values(0, 99, 10, 0), false, true, kMetrics);
  EXPECT_EQ(parts[0], cRect(0, 0, 20, 30));
  for (int i = 1; i < 7; ++i) EXPECT_EQ(parts[std::size_t(i)], cRect()) << i;

  // A page of 100 covers the range 0 to 99. Nothing can be scrolled, so the thumb and page areas
  // vanish while arrows and track remain.
  Skin::ComputeScrollBarParts(parts, cRect(0, 0, 20, 134), Values(0, 99, 100, 0), false, true, kMetrics);
  EXPECT_EQ(parts[2], cRect(0, 0, 20, 17));
  EXPECT_EQ(parts[1], cRect(0, 17, 20, 117));
  for (int i : {3, 4, 5}) EXPECT_EQ(parts[std::size_t(i)], cRect()) << i;
}

TEST(ScrollBarParts, HorizontalUsesItsOwnMetricsAlongX) {
  cScrollBarParts parts;
  // Track 100 between arrows of 15; least thumb 6 > MulDiv(1, 100, 1000) = 0.
  Skin::ComputeScrollBarParts(parts, cRect(10, 5, 140, 20), Values(0, 999, 1, 0), false, false, kMetrics);
  EXPECT_EQ(parts[2], cRect(10, 5, 25, 20));
  EXPECT_EQ(parts[6], cRect(125, 5, 140, 20));
  EXPECT_EQ(parts[4], cRect(25, 5, 31, 20));
}

TEST(ScrollBarModel, ClampsOfTheProtocol) {
  // Range 0..100, page 10: SBM_SETPOS stops at 90, a drag and the wheel at 91.
  const cScrollValues info = Values(0, 100, 10, 0);
  EXPECT_EQ(ClampBarPosition(info, 95), 90);
  EXPECT_EQ(ClampBarPosition(info, -5), 0);
  EXPECT_EQ(ClampDragPosition(info, 1000), 91);
  EXPECT_EQ(WheelPosition(info, -120), 91);
  EXPECT_EQ(WheelPosition(Values(0, 100, 10, 50), 120), 0);
  // The arguments are the thumb's distance from the start and the room it has to move: 90 of 90
  // pixels is the full 91.
  EXPECT_EQ(ThumbDragPosition(info, 90, 90), 91);
  EXPECT_EQ(ThumbDragPosition(info, 45, 90), 46);  // MulDiv(45, 91, 90) = 45.5 -> 46
  EXPECT_EQ(ThumbDragPosition(info, 10, 0), 0);    // no room to move: MulDiv answers -1
  // A page covering the range: the minimum wins.
  EXPECT_EQ(ClampBarPosition(Values(5, 10, 50, 0), 7), 5);
}

// Track and whole bar contain the other parts, so the smaller parts must win: y = 17 answers 3,
// not 1. The edges are half open, so 16 is still the arrow and 134 is outside the bar.
TEST(ScrollBarModel, HitTestOrder) {
  cScrollBarParts parts;
  Skin::ComputeScrollBarParts(parts, cRect(0, 0, 20, 134), Values(0, 99, 10, 45), false, true, kMetrics);
  struct Case {
    int y, part;
  } cases[] = {{0, 2}, {16, 2}, {17, 3}, {61, 3}, {62, 4}, {71, 4}, {72, 5}, {116, 5}, {117, 6}, {133, 6}, {134, 0}};
  for (const Case& c : cases) EXPECT_EQ(HitTestScrollBarParts(parts, cPoint{5, c.y}, false), c.part) << c.y;
  // With the last argument true, a point that would hit the page area answers the body instead.
  EXPECT_EQ(HitTestScrollBarParts(parts, cPoint{5, 20}, true), 1);
  // A bar without parts answers the body inside it.
  Skin::ComputeScrollBarParts(parts, cRect(0, 0, 20, 30), Values(0, 99, 10, 45), false, true, kMetrics);
  EXPECT_EQ(HitTestScrollBarParts(parts, cPoint{5, 5}, false), 1);
}

TEST(ScrollArea, BarsFollowTheExtent) {
  struct Case {
    const char* name;
    cRect extent;
    // Each axis reads min, max, page, position. An axis whose content fits gets max 0, and its
    // page is the length the view has left.
    cScrollAreaAxis h, v;
  } cases[] = {
      {"exactly as wide", cRect(0, 0, 200, 100), {0, 0, 200, 0}, {0, 0, 100, 0}},
      {"one wider, low", cRect(0, 0, 201, 50), {0, 201, 200, 0}, {0, 0, 83, 0}},
      {"one wider brings the vertical bar", cRect(0, 0, 201, 100), {0, 201, 183, 0}, {0, 100, 83, 0}},
      {"higher only", cRect(0, 0, 150, 300), {0, 0, 183, 0}, {0, 300, 100, 0}},
  };
  // Each bar takes room from the other axis. An extent of 201 by 100 needs a horizontal bar, which
  // leaves 83 of the height; 100 no longer fits, so a vertical bar appears and leaves 183 of the
  // width.
  for (const Case& c : cases) {
    cScrollAreaInput in;
    in.area = cRect(0, 0, 200, 100);
    in.extent = c.extent;
    in.horizontalBarHeight = 17;
    in.verticalBarWidth = 17;
    cScrollAreaAxis h, v;
    ComputeScrollArea(in, h, v);
    EXPECT_EQ(h.min, c.h.min) << c.name;
    EXPECT_EQ(h.max, c.h.max) << c.name;
    EXPECT_EQ(h.page, c.h.page) << c.name;
    EXPECT_EQ(h.pos, c.h.pos) << c.name;
    EXPECT_EQ(v.min, c.v.min) << c.name;
    EXPECT_EQ(v.max, c.v.max) << c.name;
    EXPECT_EQ(v.page, c.v.page) << c.name;
  }
}

TEST(ScrollArea, PositionsKeepTheirProportion) {
  cScrollAreaInput in;
  in.area = cRect(0, 0, 500, 500);
  in.extent = cRect(0, 0, 2000, 400);
  in.keepProportion = true;
  // Position 100 of 0 to 1000 is a tenth of the range, which becomes 200 in the new range of 2000.
  in.oldHorizontal = {0, 1000, 500, 100};
  cScrollAreaAxis h, v;
  ComputeScrollArea(in, h, v);
  EXPECT_EQ(h.pos, 200);
  // An empty old range lands at the new minimum; without keep proportion it stays.
  in.oldHorizontal = {0, 0, 500, 100};
  ComputeScrollArea(in, h, v);
  EXPECT_EQ(h.pos, 0);
  in.keepProportion = false;
  ComputeScrollArea(in, h, v);
  EXPECT_EQ(h.pos, 100);
  // A view grown with its content: 900 of 0..1000 (page 100) is clamped to 500 of the new
  // 0..1100 (page 600), scaled to 550, past the content's end; it stays at max - page.
  in.keepProportion = true;
  in.area = cRect(0, 0, 600, 500);
  in.extent = cRect(0, 0, 1100, 400);
  in.oldHorizontal = {0, 1000, 100, 900};
  ComputeScrollArea(in, h, v);
  EXPECT_EQ(h.page, 600);
  EXPECT_EQ(h.pos, 500);
}

TEST(ScrollArea, ScrollCodes) {
  // The last position is 1000 - 300 = 700, and a line is 10. A page down from 500 would reach 800
  // and stops at 700.
  const cScrollAreaAxis axis{0, 1000, 300, 500};
  struct Case {
    std::uint32_t code;
    int given, position;
    bool animated;
  } cases[] = {
      {0, 0, 490, false}, {1, 0, 510, false}, {2, 0, 200, true}, {3, 0, 700, true},
      {4, 900, 700, true}, {5, -40, 0, false}, {6, 0, 0, true},  {7, 0, 1000, true},
  };
  for (const Case& c : cases) {
    int position = -1;
    // Both outputs start with wrong values, so a call that leaves one of them unwritten fails.
    bool animated = !c.animated;
    ASSERT_TRUE(ScrollCodePosition(c.code, axis, 10, c.given, position, animated)) << c.code;
    EXPECT_EQ(position, c.position) << c.code;
    EXPECT_EQ(animated, c.animated) << c.code;
  }
  int position = 0;
  bool animated = false;
  // Code 8 only ends a scroll and has no position to go to.
  EXPECT_FALSE(ScrollCodePosition(8, axis, 10, 0, position, animated));
  // Near the ends a line stops at the limits.
  ScrollCodePosition(1, cScrollAreaAxis{0, 1000, 300, 695}, 10, 0, position, animated);
  EXPECT_EQ(position, 700);
}

TEST(ScrollArea, AnimationWheelAndAutoScroll) {
  // A page-down 5 pixels before the end: 95 -> 97 -> 98 -> 100.
  EXPECT_EQ(AnimatedScrollStep(100, 95), 97);
  // Each step covers half the remaining distance, cut toward zero: 97 + 3 / 2 = 98. A distance of
  // 2 goes straight to the target, so the movement does not creep at the end.
  EXPECT_EQ(AnimatedScrollStep(100, 97), 98);
  EXPECT_EQ(AnimatedScrollStep(100, 98), 100);
  EXPECT_EQ(AnimatedScrollStep(0, 7), 4);  // -7 / 2 truncates toward zero
  EXPECT_EQ(AnimatedScrollStep(0, -2), 0);

  // With the flag a full notch of 120 counts as 8 lines, without it as 1. Half a notch is then 4
  // lines or, cut toward zero, none.
  EXPECT_EQ(WheelLines(120, true) * 10, 80);
  EXPECT_EQ(WheelLines(60, false), 0);
  EXPECT_EQ(WheelLines(-120, false), -1);
  EXPECT_EQ(WheelLines(-60, true), -4);

  EXPECT_EQ(AutoScrollStep(-2, 0, 100), -4);
  EXPECT_EQ(AutoScrollStep(-40, 0, 100), -10);
  EXPECT_EQ(AutoScrollStep(50, 0, 100), 0);
  // The upper limit itself already counts as outside, and the step grows from 4 near the edge to
  // 10 at 40 pixels beyond it.
  EXPECT_EQ(AutoScrollStep(100, 0, 100), 4);
  EXPECT_EQ(AutoScrollStep(140, 0, 100), 10);
}

TEST(ScrollPlacement, OffsetCentredAndAtLeastOne) {
  const cRect view(0, 0, 400, 400);
  // A 100 x 50 extent centred in a 400 x 400 view.
  cPlacement p = ComputeScrollPlacement(view, view, cRect(0, 0, 100, 50), cRect(0, 0, 100, 50), cPoint{}, true);
  // The last four numbers are x, y, width and height in the view: (400 - 100) / 2 = 150 and (400 -
  // 50) / 2 = 175.
  EXPECT_EQ(p, (cPlacement{0, 0, 100, 50, 150, 175, 100, 50}));
  p = ComputeScrollPlacement(view, view, cRect(0, 0, 100, 50), cRect(0, 0, 100, 50), cPoint{}, false);
  EXPECT_EQ(p, (cPlacement{0, 0, 100, 50, 0, 0, 100, 50}));
  // Wider than the view: scrolled, not centred across; centred down.
  p = ComputeScrollPlacement(cRect(0, 20, 400, 400), view, cRect(0, 0, 500, 50), cRect(0, 0, 1000, 100),
                             cPoint{300, 0}, true);
  // The first rectangle gives the origin, top 20, and the second the size used for centring: (400
  // - 100) / 2 = 150. The height of the first, 380, would give 140.
  EXPECT_EQ(p, (cPlacement{0, 0, 500, 50, -300, 20 + 150, 1000, 100}));
  p = ComputeScrollPlacement(view, view, cRect(), cRect(), cPoint{}, true);
  // An empty extent becomes 1 by 1, so no zero size is left to divide by. It stays in the corner
  // although centring is on.
  EXPECT_EQ(p, (cPlacement{0, 0, 1, 1, 0, 0, 1, 1}));
}

// The view's size and position are in device pixels and are scaled back to logical units. In the
// first case the height works the same way as the width: position 40 becomes 20, and 100 pixels
// become 50 units.
TEST(ScrollPlacement, VisibleLogicalRect) {
  // Twice enlarged: the view of 200 at position 100 shows logical 50..150.
  EXPECT_EQ(VisibleLogicalRect(cRect(0, 0, 500, 500), cRect(0, 0, 1000, 1000), 200, 100, cPoint{100, 40}, false),
            cRect(50, 20, 150, 70));
  // Same sizes: a shift.
  EXPECT_EQ(VisibleLogicalRect(cRect(10, 10, 510, 510), cRect(0, 0, 500, 500), 200, 100, cPoint{30, 0}, false),
            cRect(40, 10, 240, 110));
  // Centred content narrower than the view: the logical rect reaches out on both sides.
  EXPECT_EQ(VisibleLogicalRect(cRect(0, 0, 100, 100), cRect(0, 0, 100, 100), 300, 100, cPoint{}, true),
            cRect(-100, 0, 200, 100));
  // Empty extent: shown position and view width.
  EXPECT_EQ(VisibleLogicalRect(cRect(5, 5, 5, 5), cRect(0, 0, 0, 0), 300, 100, cPoint{}, false),
            cRect(5, 5, 305, 105));
}

TEST(PictureZoom, ModesTable) {
  struct Case {
    const char* name;
    int w, h, cw, ch;
    // The last field of the zoom forbids enlarging: a 100 by 50 picture stays at 100 % with it and
    // grows to 400 % without it.
    cPictureZoom zoom;
    cRect rect;
    int percent;
  } cases[] = {
      {"fit page fits", 100, 50, 400, 400, {ZoomFitPage, 100, true}, cRect(0, 0, 100, 50), 100},
      {"fit page enlarges by width", 100, 50, 400, 400, {ZoomFitPage, 100, false}, cRect(0, 0, 400, 200), 400},
      {"fit page shrinks by height", 100, 200, 400, 100, {ZoomFitPage, 100, true}, cRect(0, 0, 50, 100), 50},
      {"fit width", 800, 100, 400, 400, {ZoomFitWidth, 100, true}, cRect(0, 0, 400, 50), 50},
      {"fit width fits", 300, 900, 400, 400, {ZoomFitWidth, 100, true}, cRect(0, 0, 300, 900), 100},
      {"fit height", 100, 800, 400, 400, {ZoomFitHeight, 100, true}, cRect(0, 0, 50, 400), 50},
      {"fixed", 100, 50, 400, 400, {ZoomFixed, 250, true}, cRect(0, 0, 250, 125), 250},
      {"zero side becomes one", 1000, 1, 100, 100, {ZoomFitWidth, 100, true}, cRect(0, 0, 100, 1), 10},
  };
  // The rectangle and the percentage come from separate functions and must agree for each mode. At
  // 10 % a height of 1 would round to 0, so the rectangle keeps one pixel.
  for (const Case& c : cases) {
    EXPECT_EQ(ZoomedPictureRect(c.w, c.h, c.cw, c.ch, c.zoom), c.rect) << c.name;
    EXPECT_EQ(FitZoomPercent(c.w, c.h, c.cw, c.ch, c.zoom), c.percent) << c.name;
  }
  // An empty client keeps 100 %.
  EXPECT_EQ(FitZoomPercent(100, 50, 0, 0, cPictureZoom{ZoomFitPage, 100, false}), 100);
}

// A notch changes the zoom by a tenth, or by three tenths with shift, and by at least 1, so 5
// still moves to 6. Going down divides: 100 / 1.3 = 76.9 is cut to 76, where subtracting 30 would
// give 70. Results stay between 1 and 3200, and a delta of 0 changes nothing.
TEST(PictureZoom, WheelSteps) {
  struct Case {
    int percent, delta;
    bool shift;
    int expected;
  } cases[] = {{100, 120, false, 110}, {100, 120, true, 130}, {5, 120, false, 6},   {9, 120, true, 10},
               {10, -120, false, 9},   {11, -120, false, 10}, {100, -120, true, 76}, {1, -120, false, 1},
               {3000, 120, true, 3200}, {3200, 120, false, 3200}, {100, 0, false, 100}};
  for (const Case& c : cases) {
    EXPECT_EQ(WheelZoomPercent(c.percent, c.delta, c.shift), c.expected) << c.percent << " " << c.delta;
  }
}

TEST(PictureZoom, AnchorKeepsThePointUnderTheMouse) {
  // Extent 0..1000 -> 0..1100 at anchor 50: point 50 becomes 55, shown at 55 - 5.
  EXPECT_EQ(AnchoredScrollPosition(50, 0, 0, 1000, cScrollAreaAxis{0, 1100, 400, 0}), 5);
  // The point under the mouse is 300 + 200 = 500. Doubled it is 1000, and 1000 - 200 puts it back
  // under the mouse.
  EXPECT_EQ(AnchoredScrollPosition(200, 300, 0, 1000, cScrollAreaAxis{0, 2000, 400, 0}), 800);
  // Clamped to the new range.
  EXPECT_EQ(AnchoredScrollPosition(0, 900, 0, 1000, cScrollAreaAxis{0, 1000, 400, 0}), 600);
}

TEST(PictureZoom, MagnifierAndThumbnail) {
  // A 100 x 50 picture at 200 % centred in a 400 x 400 view.
  EXPECT_EQ(MagnifierPlacement(cRect(0, 0, 100, 50), cRect(0, 0, 400, 400), cPoint{10, 10}),
            (cPlacement{0, 0, 100, 50, 100, 150, 200, 100}));
  // Larger than the view: the mouse across the view pans across the picture.
  EXPECT_EQ(MagnifierPlacement(cRect(0, 0, 300, 300), cRect(0, 0, 400, 400), cPoint{400, 0}).x, -200);
  // At 200 % the picture is 600 wide, 200 more than the view, so x runs from 0 to -200. A mouse
  // left of the view counts as being at its edge.
  EXPECT_EQ(MagnifierPlacement(cRect(0, 0, 300, 300), cRect(0, 0, 400, 400), cPoint{-50, 200}).x, 0);
  // Halfway down the view shows the middle of the picture: half of the 200 pixels that do not fit.
  EXPECT_EQ(MagnifierPlacement(cRect(0, 0, 300, 300), cRect(0, 0, 400, 400), cPoint{-50, 200}).y, -100);

  EXPECT_EQ(ThumbnailFitRect(200, 100, 100, 100), cRect(0, 25, 100, 75));
  // The width would round to 0 and is kept at one pixel. It starts at 50, where (100 - 1) / 2 cut
  // down would give 49.
  EXPECT_EQ(ThumbnailFitRect(1, 1000, 100, 100), cRect(50, 0, 51, 100));
  EXPECT_EQ(ThumbnailFitRect(100, 100, 100, 100), cRect(0, 0, 100, 100));
  EXPECT_EQ(ThumbnailFitRect(0, 100, 100, 100), cRect());
}

TEST(ScrollPlacement, MapsLogicalRectanglesToClient) {
  const cPlacement p{0, 0, 200, 100, 10, 20, 100, 50};
  EXPECT_EQ(PlacementToClient(p, cRect(0, 0, 200, 100)), cRect(10, 20, 110, 70));
  // The placement halves both directions and then adds its offset: x = 50 becomes 10 + 25 = 35,
  // and y = 60 becomes 20 + 30 = 50.
  EXPECT_EQ(PlacementToClient(p, cRect(50, 50, 100, 60)), cRect(35, 45, 60, 50));
}

namespace {

// Builds a wide block as CF_HDROP carries it: a 20 byte header, the names each closed by a zero
// character, and an empty name as the end. The names start at byte 20 whatever the offset says, so
// a test can store a wrong offset.
std::vector<std::uint8_t> DropBlock(const std::vector<std::u16string>& names, std::uint32_t offset = 20) {
  std::vector<std::uint8_t> block(20, 0);
  // Only the lowest byte of the offset is written, so it must stay below 256.
  block[0] = std::uint8_t(offset);
  block[16] = 1;  // wide
  for (const std::u16string& name : names) {
    for (char16_t c : name) {
      block.push_back(std::uint8_t(c));
      block.push_back(std::uint8_t(c >> 8));
    }
    block.push_back(0);
    block.push_back(0);
  }
  // The list ends with this empty name. Without names it is all that follows the header, and the
  // count is 0.
  block.push_back(0);
  block.push_back(0);
  return block;
}

}  // namespace

TEST(DropBlock, CountsOrRefuses) {
  std::vector<std::uint8_t> three = DropBlock({u"C:\\a.png", u"C:\\b.jpg", u"D:\\x"});
  EXPECT_EQ(Window::CountDropBlockNames(three.data(), three.size()), 3);
  std::vector<std::uint8_t> none = DropBlock({});
  EXPECT_EQ(Window::CountDropBlockNames(none.data(), none.size()), 0);
  // Without the final empty name, cut inside a name, or cut inside the header.
  EXPECT_EQ(Window::CountDropBlockNames(three.data(), three.size() - 2), -1);
  // Byte 30 is five characters into the first name, so the name has no end within the given size.
  EXPECT_EQ(Window::CountDropBlockNames(three.data(), 30), -1);
  EXPECT_EQ(Window::CountDropBlockNames(three.data(), 19), -1);
  // An odd byte left at the end is not a character.
  std::vector<std::uint8_t> odd = three;
  odd.pop_back();
  EXPECT_EQ(Window::CountDropBlockNames(odd.data(), odd.size()), -1);
  // The list must start after the header and inside the block.
  std::vector<std::uint8_t> inside = DropBlock({u"a"}, 8);
  // Offset 8 points into the header, so the block is refused even though a proper list follows at
  // byte 20.
  EXPECT_EQ(Window::CountDropBlockNames(inside.data(), inside.size()), -1);
  std::vector<std::uint8_t> past = DropBlock({u"a"}, 200);
  // The block has 26 bytes: the header, one letter with its zero, and the final zero. Offset 200
  // lies far beyond them.
  EXPECT_EQ(Window::CountDropBlockNames(past.data(), past.size()), -1);
  // Byte names.
  std::vector<std::uint8_t> ansi(20, 0);
  // Byte 16 stays 0 here, so the names are read as single bytes and each zero takes one byte
  // instead of two.
  ansi[0] = 20;
  for (char c : std::string("C:\\x.bmp")) ansi.push_back(std::uint8_t(c));
  ansi.push_back(0);
  ansi.push_back(0);
  EXPECT_EQ(Window::CountDropBlockNames(ansi.data(), ansi.size()), 1);
  // Dropping one byte removes the empty name at the end, and the block is refused like the wide
  // one cut short.
  EXPECT_EQ(Window::CountDropBlockNames(ansi.data(), ansi.size() - 1), -1);
}
