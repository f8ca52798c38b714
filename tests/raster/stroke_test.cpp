/*
 * Checks the outlines a stroke style builds from polylines, mostly by comparing exact vertices or
 * bounds with values worked out by hand. The usual path runs from a point list through Poly and
 * Stroke to an output list whose polygons are inspected directly. Where the filled result matters,
 * Rasterize turns that list into a grid of pixel coverages instead. Anchor shapes and end trimming
 * are also tested by calling their methods directly, without a full stroke. Vertex comparisons
 * depend on order, so a change that merely starts an outline at another corner fails them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "raster/fill.h"
#include "raster/rasterizer.h"
#include "raster/stroke.h"

using namespace Painter;
using Outline::cPolygon2f;
using Outline::cPolygonList;
using Outline::cRectF;

namespace {

cPolygon2f Poly(std::vector<cPointF> pts, bool closed = false) {
  cPolygon2f p;
  p.points = std::move(pts);
  p.closed = closed;
  return p;
}

// Each call strokes into a new list, so polygon counts and indexes in the tests belong to that one
// line alone.
cPolygonList Stroke(const cStrokeStyle& style, const cPolygon2f& line) {
  cPolygonList in, out;
  in.Add() = line;
  style.StrokePolygons(out, in);
  return out;
}

// Coverage of every pixel of a w x h area, non-zero rule.
class cGridFill : public cFill {
 public:
  // Pixels that no span touches keep the initial 0, which is how the tests tell empty from
  // covered.
  cGridFill(int w, int h) : w(w), grid(std::size_t(w) * h, 0) {}
  void FillSpans(int count, const cSpan* s) override {
    // Spans are written without clipping, so they must lie inside w x h. A later span replaces the
    // coverage of an earlier one rather than adding to it.
    for (int i = 0; i < count; ++i)
      for (int x = s[i].x; x < s[i].x + s[i].length; ++x) grid[std::size_t(s[i].y) * w + x] = s[i].coverage;
  }
  int At(int x, int y) const { return grid[std::size_t(y) * w + x]; }
  int w;
  std::vector<int> grid;
};

cGridFill Rasterize(const cPolygonList& list, int w, int h) {
  cRasterizer r;
  r.Reset({w, h});
  for (const auto& p : list.polygons) {
    if (p->points.empty()) continue;
    // The rasterizer is fed 64 units to a pixel: x = 8.5 becomes 544. The int conversion drops any
    // finer fraction toward zero.
    auto fixed = [](const cPointF& q) { return cPoint{int(q.x * 64), int(q.y * 64)}; };
    r.MoveTo(fixed(p->points[0]));
    for (const cPointF& q : p->points) r.LineTo(fixed(q));
    // Returns to the first point so that the contour is closed whatever the polygon's own closed
    // flag says.
    r.LineTo(fixed(p->points[0]));
  }
  cGridFill fill(w, h);
  // With the non-zero rule a hole shows only where windings cancel, while an outline that overlaps
  // itself in one direction stays filled.
  fill.fillRule = 1;
  r.Render({0, 0}, nullptr, fill);
  return fill;
}

}  // namespace

// Straight lines: the half-pixel rule for odd widths and the four caps.
TEST(StrokeStyle, StraightLineOutlines) {
  struct Case {
    float width;
    int cap;
    std::vector<cPointF> expected;
  };
  // Each outline begins at the line's start on the larger y side, crosses the start cap to the
  // smaller y side, follows it to the end and comes back. Width 2 puts the sides 1 away from y =
  // 10. Square and triangle caps reach 1 further, to x = -1 and 11.
  const Case cases[] = {
      {2, cStrokeStyle::CapFlat, {{0, 11}, {0, 9}, {10, 9}, {10, 11}}},
      // width 3: l = 1, o = 2, so rows 9, 10 and 11
      {3, cStrokeStyle::CapFlat, {{0, 12}, {0, 9}, {10, 9}, {10, 12}}},
      {2, cStrokeStyle::CapSquare, {{-1, 11}, {-1, 9}, {11, 9}, {11, 11}}},
      {2, cStrokeStyle::CapTriangle, {{0, 11}, {-1, 10}, {0, 9}, {10, 9}, {11, 10}, {10, 11}}},
      // anchors without a shape close the outline flat
      {2, cStrokeStyle::NoAnchor, {{0, 11}, {0, 9}, {10, 9}, {10, 11}}},
  };
  for (const Case& c : cases) {
    cStrokeStyle style;
    style.width = c.width;
    style.startCap = style.endCap = c.cap;
    cPolygonList out = Stroke(style, Poly({{0, 10}, {10, 10}}));
    ASSERT_EQ(out.polygons.size(), 1u) << c.width << " cap " << c.cap;
    EXPECT_EQ(out.polygons[0]->points, c.expected) << c.width << " cap " << c.cap;
    // The input line is open, but its outline has to be a closed shape to be filled.
    EXPECT_TRUE(out.polygons[0]->closed);
  }
}

TEST(StrokeStyle, OddWidthCoversWholeRows) {
  cStrokeStyle style;
  style.width = 3;
  // Column 5 is well away from both ends. An outline centred at 8.5 to 11.5 would leave rows 8 and
  // 11 half covered, so demanding exactly 255 or 0 catches a lost half-pixel shift.
  cGridFill g = Rasterize(Stroke(style, Poly({{0, 10}, {10, 10}})), 12, 14);
  for (int y = 0; y < 14; ++y) EXPECT_EQ(g.At(5, y), y >= 9 && y <= 11 ? 255 : 0) << y;
}

TEST(StrokeStyle, RoundCapReachesBeyondTheEnd) {
  cStrokeStyle style;
  style.width = 4;
  style.startCap = style.endCap = cStrokeStyle::CapRound;
  cPolygonList out = Stroke(style, Poly({{10, 10}, {30, 10}}));
  ASSERT_EQ(out.polygons.size(), 1u);
  // 4 / 1.41 is about 2.84 and three quarters of it 2.13, so the bounds run from about 7.87 to
  // 32.13. The factor is that of a cubic curve at its middle, where the two control points weigh
  // 3/8 each.
  cRectF b = out.polygons[0]->ComputeBounds();
  // control points 4 / 1.41 beyond the ends: the curve bulges 3/4 of that
  EXPECT_NEAR(b.left, 10 - 0.75f * 4 / 1.41f, 1e-3);
  EXPECT_NEAR(b.right, 30 + 0.75f * 4 / 1.41f, 1e-3);
  EXPECT_EQ(b.top, 8);
  EXPECT_EQ(b.bottom, 12);
}

TEST(StrokeStyle, MiterOuterCornerAndInnerOffsets) {
  cStrokeStyle style;
  style.width = 2;
  cPolygonList out = Stroke(style, Poly({{0, 0}, {10, 0}, {10, 10}}));
  ASSERT_EQ(out.polygons.size(), 1u);
  // The outer side meets at the miter point (11, -1). The inner side is not cut at the crossing
  // (9, 1): it runs to each segment's own offset at the vertex, (9, 0) and then (10, 1), so the
  // outline crosses itself there.
  const std::vector<cPointF> expected = {{0, 1},  {0, -1}, {11, -1}, {11, 10},
                                         {9, 10}, {9, 0},  {10, 1}};
  EXPECT_EQ(out.polygons[0]->points, expected);
  style.join = cStrokeStyle::Bevel;
  out = Stroke(style, Poly({{0, 0}, {10, 0}, {10, 10}}));
  // Only the outer corner changes: (11, -1) gives way to the two offset ends (10, -1) and (11, 0),
  // which makes eight points instead of seven.
  const std::vector<cPointF> bevel = {{0, 1},  {0, -1}, {10, -1}, {11, 0}, {11, 10},
                                      {9, 10}, {9, 0},  {10, 1}};
  EXPECT_EQ(out.polygons[0]->points, bevel);
}

// The miter point lies 1 / sin(a / 2) from the vertex for width 2: within 4 for
// an angle of 40 degrees, beyond it for 20.
TEST(StrokeStyle, SharpMiterFallsBackToBevel) {
  // 1 / sin 20° is about 2.9 and keeps the miter; 1 / sin 10° is about 5.8 and loses it. The join
  // is left at its default, so this also relies on that being the miter.
  for (double degrees : {40.0, 20.0}) {
    const double a = degrees * std::acos(-1.0) / 180;
    cStrokeStyle style;
    style.width = 2;
    cPolygonList out =
        Stroke(style, Poly({{0, 50}, {50, 50}, {float(50 - 40 * std::cos(a)), float(50 + 40 * std::sin(a))}}));
    ASSERT_EQ(out.polygons.size(), 1u);
    cRectF b = out.polygons[0]->ComputeBounds();
    if (degrees == 40.0) {
      // The miter point lies on the offset line y = 49, so its horizontal reach is cos(a / 2) /
      // sin(a / 2), about 2.75 here. A bevel would end near 50.64.
      EXPECT_NEAR(b.right, 50 + 1 / std::tan(a / 2), 0.2) << "miter";
    } else {  // NOLINT
      EXPECT_LT(b.right, 51.1f) << "bevel";
      EXPECT_EQ(out.polygons[0]->points.size(), 8u);
    }
  }
}

TEST(StrokeStyle, RoundJoinStaysAtTheDistance) {
  cStrokeStyle style;
  style.width = 8;
  style.join = cStrokeStyle::Round;
  cPolygonList out = Stroke(style, Poly({{0, 20}, {20, 20}, {20, 40}}));
  ASSERT_EQ(out.polygons.size(), 1u);
  // |b2 - b1| = 4 sqrt 2 gives k = 3: two points between the offset ends,
  // about half the width from the vertex.
  int round = 0;
  for (const cPointF& p : out.polygons[0]->points) {
    // The strict comparisons leave out the offset ends (20, 16) and (24, 20), so only the points
    // added between them are counted.
    if (p.x > 20 && p.y < 20) {
      ++round;
      EXPECT_NEAR(std::hypot(p.x - 20, p.y - 20), 4, 0.35);
    }
  }
  EXPECT_EQ(round, 2);
}

TEST(StrokeStyle, ClosedSquareStaysHollow) {
  cStrokeStyle style;
  style.width = 2;
  cPolygonList out = Stroke(style, Poly({{10, 10}, {30, 10}, {30, 30}, {10, 30}}, true));
  // A closed path gives two outlines, one for each side of the line, and no caps.
  ASSERT_EQ(out.polygons.size(), 2u);
  cGridFill g = Rasterize(out, 40, 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      // Width 2 puts the outlines at 9 to 31 and 11 to 29. The corner pixels count as covered too,
      // which needs mitered corners, and the empty middle needs the two outlines to wind in
      // opposite directions.
      const bool outer = x >= 9 && x < 31 && y >= 9 && y < 31;
      const bool inner = x >= 11 && x < 29 && y >= 11 && y < 29;
      ASSERT_EQ(g.At(x, y), outer && !inner ? 255 : 0) << x << "," << y;
    }
}

TEST(StrokeStyle, DashPatterns) {
  struct Case {
    int dash;
    // Start and end of each dash in x. Lengths scale with the width: a dash-dot repeats 4 on, 1
    // off, 1 on, 1 off in widths, so at width 2 it starts again at 14.
    std::vector<std::pair<float, float>> dashes;
  };
  // width 2 on a line of length 30
  const Case cases[] = {
      {cStrokeStyle::Dash, {{0, 4}, {8, 12}, {16, 20}, {24, 28}}},
      {cStrokeStyle::Dot, {{0, 2}, {4, 6}, {8, 10}, {12, 14}, {16, 18}, {20, 22}, {24, 26}, {28, 30}}},
      {cStrokeStyle::DashDot, {{0, 8}, {10, 12}, {14, 22}, {24, 26}, {28, 30}}},
      {cStrokeStyle::DashDotDot, {{0, 8}, {10, 12}, {14, 16}, {18, 26}, {28, 30}}},
  };
  for (const Case& c : cases) {
    cStrokeStyle style;
    style.width = 2;
    style.dashStyle = c.dash;
    cPolygonList out = Stroke(style, Poly({{0, 10}, {30, 10}}));
    ASSERT_EQ(out.polygons.size(), c.dashes.size()) << c.dash;
    for (std::size_t i = 0; i < c.dashes.size(); ++i) {
      cRectF b = out.polygons[i]->ComputeBounds();
      EXPECT_EQ(b, (cRectF{c.dashes[i].first, 9, c.dashes[i].second, 11})) << c.dash << " #" << i;
    }
  }
  // The Part's own example: length 20.
  cStrokeStyle style;
  style.width = 2;
  style.dashStyle = cStrokeStyle::Dash;
  cPolygonList out = Stroke(style, Poly({{0, 10}, {20, 10}}));
  // The third dash ends exactly at the line's end, 20, and no empty fourth one may follow.
  ASSERT_EQ(out.polygons.size(), 3u);
  EXPECT_EQ(out.polygons[2]->ComputeBounds(), (cRectF{16, 9, 20, 11}));
}

// Triangle dash caps: the inner dash ends are trimmed by half the width and
// pointed back out; the path's own flat ends stay.
TEST(StrokeStyle, DashCapsAtDashEndsOnly) {
  cStrokeStyle style;
  style.width = 2;
  style.dashStyle = cStrokeStyle::Dash;
  style.dashCap = cStrokeStyle::CapTriangle;
  cPolygonList out = Stroke(style, Poly({{0, 10}, {20, 10}}));
  ASSERT_EQ(out.polygons.size(), 3u);
  // The dash still spans 0 to 4: its body stops at 3 and the tip takes up the last unit. The
  // middle dash below is pointed at both ends.
  EXPECT_EQ(out.polygons[0]->points, (std::vector<cPointF>{{0, 11}, {0, 9}, {3, 9}, {4, 10}, {3, 11}}));
  EXPECT_EQ(out.polygons[1]->points,
            (std::vector<cPointF>{{9, 11}, {8, 10}, {9, 9}, {11, 9}, {12, 10}, {11, 11}}));
}

TEST(StrokeStyle, ArrowAnchorShortensTheLine) {
  for (int cap : {int(cStrokeStyle::ArrowAnchor), int(cStrokeStyle::LineArrowAnchor)}) {
    cStrokeStyle style;
    style.width = 2;
    style.endCap = cap;
    cPolygonList out = Stroke(style, Poly({{0, 10}, {20, 10}}));
    ASSERT_EQ(out.polygons.size(), cap == cStrokeStyle::ArrowAnchor ? 2u : 1u);
    // Both anchors shorten the line by 3, one and a half widths, so it stops at 17. The filled
    // head spans 14 to 20 and covers that cut end; the line arrow adds no polygon of its own.
    EXPECT_EQ(out.polygons[0]->ComputeBounds(), (cRectF{0, 9, 17, 11}));
    if (cap == cStrokeStyle::ArrowAnchor) {
      EXPECT_EQ(out.polygons[1]->points, (std::vector<cPointF>{{14, 7}, {20, 10}, {14, 13}}));
    }
  }
}

TEST(StrokeStyle, AnchorShapes) {
  struct Case {
    int anchor;
    std::vector<cPointF> points;  // empty: checked by bounds
    cRectF bounds;
  };
  // Half the square's side, about 2.12, which puts its corners 3 from the end point, as far as the
  // diamond's tips reach.
  const float k = 6 * 0.5f / std::sqrt(2.0f);
  const Case cases[] = {
      {cStrokeStyle::SquareAnchor, {{20 - k, 10 - k}, {20 + k, 10 - k}, {20 + k, 10 + k}, {20 - k, 10 + k}}, {}},
      {cStrokeStyle::DiamondAnchor, {{17, 10}, {20, 7}, {23, 10}, {20, 13}}, {}},
      {cStrokeStyle::WedgeArrowAnchor, {{17, 10}, {14, 7}, {20, 10}, {14, 13}}, {}},
  };
  for (const Case& c : cases) {
    cStrokeStyle style;
    style.width = 2;
    style.endCap = c.anchor;
    cPolygonList out;
    // The shape sits at the second point and is turned by the direction from the first. No line is
    // stroked, so polygon 0 is the anchor itself.
    style.MakeAnchorShape(out, {0, 10}, {20, 10}, c.anchor);
    ASSERT_EQ(out.polygons.size(), 1u);
    for (std::size_t i = 0; i < c.points.size(); ++i) {
      EXPECT_NEAR(out.polygons[0]->points[i].x, c.points[i].x, 1e-5) << c.anchor;
      EXPECT_NEAR(out.polygons[0]->points[i].y, c.points[i].y, 1e-5) << c.anchor;
    }
  }
  cStrokeStyle style;
  style.width = 2;
  cPolygonList out;
  style.MakeAnchorShape(out, {0, 10}, {20, 10}, cStrokeStyle::RoundAnchor);
  ASSERT_EQ(out.polygons.size(), 1u);
  EXPECT_EQ(out.polygons[0]->points.size(), 12u + 16u);
  // About 0.886 x 3 = 2.66, somewhat less than the 3 the diamond reaches.
  const float r = std::sqrt(std::acos(-1.0f)) / 2 * 6 / 2;
  cRectF b = out.polygons[0]->ComputeBounds();
  EXPECT_NEAR(b.right, 20 + r, 1e-4);
  EXPECT_NEAR(b.bottom, 10 + r, 0.01);
  // The list still holds the round anchor, so an unchanged count of 1 shows that nothing was
  // added.
  style.MakeAnchorShape(out, {0, 10}, {20, 10}, cStrokeStyle::LineArrowAnchor);
  EXPECT_EQ(out.polygons.size(), 1u);
}

TEST(StrokeStyle, DegenerateInput) {
  cStrokeStyle style;
  style.width = 2;
  for (int cap : {0, 1, 2, 3}) {
    style.startCap = style.endCap = cap;
    // Two equal points give no direction. Whatever outline comes out must collapse onto the point;
    // a NaN from dividing by the zero length would fail the comparison.
    cPolygonList out = Stroke(style, Poly({{5, 5}, {5, 5}}));
    for (const auto& p : out.polygons)
      for (const cPointF& q : p->points) EXPECT_EQ(q, (cPointF{5, 5})) << cap;
    cGridFill g = Rasterize(out, 10, 10);
    for (int v : g.grid) EXPECT_EQ(v, 0);
  }
  EXPECT_TRUE(Stroke(style, Poly({{5, 5}})).polygons.empty());
  cPolygonList out;
  EXPECT_FALSE(style.StrokePolyline(out, Poly({{5, 5}}), false, false));
  // A line shorter than its two arrow trims: nothing of the line, only the heads.
  style.startCap = style.endCap = cStrokeStyle::ArrowAnchor;
  // Two trims of 3 exceed the length of 4, yet each arrow head is still made.
  out = Stroke(style, Poly({{0, 10}, {4, 10}}));
  EXPECT_EQ(out.polygons.size(), 2u);
  // A dashed stroke of no width does not loop.
  style.width = 0;
  style.dashStyle = cStrokeStyle::Dash;
  // The result is not looked at: returning at all is the check, since dash lengths scaled by a
  // width of 0 would never advance along the line.
  Stroke(style, Poly({{0, 10}, {4, 10}}));
}

TEST(StrokeStyle, TrimPolyline) {
  cPolygon2f out;
  cPointF dir;
  const cPolygon2f in = Poly({{0, 0}, {10, 0}, {10, 10}});
  // With nothing to trim the result is false, but the output still receives all the points.
  EXPECT_FALSE(cStrokeStyle::TrimPolyline(out, in, 0, 0, &dir));
  EXPECT_EQ(out.points, in.points);
  EXPECT_TRUE(cStrokeStyle::TrimPolyline(out, in, 2, 3, &dir));
  EXPECT_EQ(out.points, (std::vector<cPointF>{{2, 0}, {10, 0}, {10, 7}}));
  // The direction is the whole first segment, neither shortened by the cut (that would be 8, 0)
  // nor normalized.
  EXPECT_EQ(dir, (cPointF{10, 0}));
  // trims that meet keep the start cut only; longer ones by more than 1 nothing
  EXPECT_TRUE(cStrokeStyle::TrimPolyline(out, in, 12, 8.5f, nullptr));
  // The path is 20 long and the trims add up to 20.5. The start cut of 12 passes the corner by 2
  // and lands on (10, 2).
  EXPECT_EQ(out.points, (std::vector<cPointF>{{10, 2}}));
  // Here the trims add up to 21.5, more than 1 too long, so no point is left, though the call
  // still reports a trim.
  EXPECT_TRUE(cStrokeStyle::TrimPolyline(out, in, 12, 9.5f, nullptr));
  EXPECT_TRUE(out.points.empty());
}
