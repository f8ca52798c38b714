/*
 * Checks how outlines are built, walked and flattened, against values worked out by hand. Contours
 * made of lines and curves are either walked into a recorder that stores the callbacks or turned
 * into a polygon whose points are compared. Later tests cover the bounds of contour sets and
 * polygons, the smoothing of anchor handles and the rounding of integer Bezier points. The tests
 * share no state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "raster/outline.h"

using namespace Outline;

namespace {

struct Recorded {
  cPointF p;
  int onCurve;
};

// Stores what Walk reports, so that a test can compare the calls with expected values. Begin keeps
// the start apart from the points and does not clear them: a second walk into the same recorder
// would append, so the tests take a fresh one each time.
class cRecorder final : public cContour::cMethod {
 public:
  void Begin(const cPointF& s, std::int32_t n, std::uint8_t f) override {
    start = s;
    steps = n;
    flags = f;
  }
  void AddPoint(const cPointF& p, std::uint8_t onCurve) override { points.push_back({p, onCurve}); }
  cPointF start;
  int steps = -1, flags = -1;
  std::vector<Recorded> points;
};

// A call extends the last segment when the kind matches and otherwise opens a new one. The final
// LineTo therefore makes a fourth segment instead of joining the first polyline, which keeps the
// segments in drawing order.
TEST(Contour, SegmentsGrowOnlyWhileOfOneKind) {
  cContour c;
  c.LineTo({1, 0});
  c.LineTo({2, 0});
  c.QuadTo({3, 0}, {4, 1});
  c.QuadTo({5, 2}, {6, 2});
  c.CubicTo({7, 0}, {8, 0}, {9, 0});
  c.LineTo({10, 0});
  ASSERT_EQ(c.segments.size(), 4u);
  EXPECT_EQ(c.segments[0].type, cContour::Polyline);
  EXPECT_EQ(c.segments[0].points.size(), 2u);
  EXPECT_EQ(c.segments[1].type, cContour::Quadratic);
  EXPECT_EQ(c.segments[1].points, (std::vector<cPointF>{{3, 0}, {4, 1}, {5, 2}, {6, 2}}));
  EXPECT_EQ(c.segments[2].type, cContour::Cubic);
  EXPECT_EQ(c.segments[2].points.size(), 3u);
  EXPECT_EQ(c.segments[3].type, cContour::Polyline);
}

TEST(Contour, AutomaticStepCounts) {
  struct Case {
    const char* name;
    cContour contour;
    int expected;
  };
  // With 0 passed for the steps, a curve gets the length of its control polygon, cut to a whole
  // number, div 4, plus 4.
  std::vector<Case> cases;
  {
    cContour c;  // control polygon 0 + 0 + 100: 100 div 4 + 4
    c.CubicTo({0, 0}, {0, 0}, {100, 0});
    cases.push_back({"cubic 100", c, 29});
  }
  {
    cContour c;  // a tiny curve still gets 4 steps
    c.CubicTo({0.1f, 0}, {0.2f, 0}, {0.3f, 0});
    cases.push_back({"tiny cubic", c, 4});
  }
  {
    cContour c;  // two cubics: (3 + 4 + 5 = 12) div 4 + 4 = 7, then 30 div 4 + 4 = 11
    c.start = {0, 0};
    c.CubicTo({3, 0}, {3, 4}, {0, 0});
    c.CubicTo({0, 10}, {0, 20}, {0, 30});
    cases.push_back({"two cubics", c, 7 + 11});
  }
  {
    cContour c;  // quadratic: |q - c| + |e - q| = 5 + 5 = 10: 2 + 4
    c.QuadTo({3, 4}, {6, 0});
    cases.push_back({"quad", c, 6});
  }
  {
    cContour c;  // lengths truncated after adding: 13.9 div 4 + 4 = 7
    c.QuadTo({0, 6.95f}, {0, 13.9f});
    cases.push_back({"quad 13.9", c, 7});
  }
  {
    cContour c;  // an incomplete cubic triple and a lone quadratic point are skipped
    c.segments.push_back({cContour::Cubic, {{1, 1}, {2, 2}}});
    c.segments.push_back({cContour::Quadratic, {{5, 5}}});
    cases.push_back({"incomplete", c, 0});
  }
  for (const Case& c : cases) {
    cRecorder r;
    c.contour.Walk(r, 0, 0);
    // The start goes to Begin and is not repeated as a point, so the number of points equals the
    // number of steps.
    EXPECT_EQ(int(r.points.size()), c.expected) << c.name;
    for (const Recorded& p : r.points) EXPECT_EQ(p.onCurve, 1) << c.name;
  }
  // Fixed steps override the automatic count.
  cRecorder r;
  cases[0].contour.Walk(r, 5, 0);
  EXPECT_EQ(r.points.size(), 5u);
  EXPECT_EQ(r.steps, 5);
  EXPECT_EQ(r.points[4].p, (cPointF{100, 0}));
}

// Consecutive QuadTo calls form one spline in which e0 acts as a control. The pieces end at (10,
// 5), (15, 15) and (0, 20), with controls (10, 0), (10, 10) and (20, 20); three pieces of 4 steps
// give 12 points.
TEST(Contour, QuadraticSplinePassesThroughMidpoints) {
  cContour c;
  c.start = {0, 0};
  c.QuadTo({10, 0}, {10, 10});   // c0, e0
  c.QuadTo({20, 20}, {0, 20});   // c1, e1: one spline [c0, e0, c1, e1]
  cRecorder r;
  c.Walk(r, 4, 0);
  ASSERT_EQ(r.points.size(), 12u);
  EXPECT_EQ(r.points[3].p, (cPointF{10, 5}));    // midpoint of c0 and e0
  EXPECT_EQ(r.points[7].p, (cPointF{15, 15}));   // midpoint of e0 and c1
  EXPECT_EQ(r.points[11].p, (cPointF{0, 20}));   // e1
  // Halfway along the first piece: (c - 2q + e) / 4 + (2q - 2c) / 2 + c.
  EXPECT_EQ(r.points[1].p, (cPointF{7.5f, 1.25f}));
  for (const Recorded& p : r.points) EXPECT_FALSE(p.p == (cPointF{10, 10}));
}

TEST(Contour, WalkClosesOnlyClosedContoursWithFlags) {
  cContour c;
  c.start = {1, 2};
  c.LineTo({5, 2});
  c.LineTo({5, 6});
  // Of the four combinations, just closed with flags 1 adds a third point: a return to the start,
  // with 0 instead of 1 for onCurve.
  for (int closed : {0, 1})
    for (int flags : {0, 1}) {
      c.closed = closed;
      cRecorder r;
      c.Walk(r, 0, std::uint8_t(flags));
      EXPECT_EQ(r.start, (cPointF{1, 2}));
      EXPECT_EQ(r.flags, flags);
      ASSERT_EQ(r.points.size(), std::size_t(closed && flags ? 3 : 2));
      if (closed && flags) {
        EXPECT_EQ(r.points[2].p, (cPointF{1, 2}));
        EXPECT_EQ(r.points[2].onCurve, 0);
      }
    }
}

TEST(Contour, GeneratePolygonDropsNearPoints) {
  {
    cContour c;  // no segments: the start alone
    c.start = {3, 4};
    cPolygon2f p;
    // A leftover point shows that GeneratePolygon replaces the contents instead of appending.
    p.points = {{9, 9}};
    c.GeneratePolygon(p);
    EXPECT_EQ(p.points, (std::vector<cPointF>{{3, 4}}));
  }
  {
    cContour c;
    c.closed = 1;
    c.LineTo({0.05f, 0});      // within 1/16 of the start: dropped
    c.LineTo({1, 0});
    c.LineTo({1, 0.0625f});    // exactly 1/16 away: kept
    c.LineTo({1.0625f, 0.1f}); // 1/16 across, less down: kept
    // Far from the point before it, (1.0625, 0.1), so the comparison with the first point is what
    // drops it: 0.03 and 0.05 are both below 0.0625.
    c.LineTo({0.03f, -0.05f}); // last near the first: dropped
    cPolygon2f p;
    c.GeneratePolygon(p);
    EXPECT_EQ(p.points, (std::vector<cPointF>{{0, 0}, {1, 0}, {1, 0.0625f}, {1.0625f, 0.1f}}));
    EXPECT_EQ(p.closed, 1);
  }
  {
    cContour c;  // the first steps of the cubic move less than 1/16 and are dropped
    c.CubicTo({0, 0}, {0, 0}, {100, 0});
    cPolygon2f p;
    c.GeneratePolygon(p);
    // x(t) = 100 t^3: j = 1 gives 0.0041, j = 2 gives 0.033, j = 3 gives 0.11.
    ASSERT_EQ(p.points.size(), 1u + 27u);
    EXPECT_EQ(p.points[0], (cPointF{0, 0}));
    EXPECT_NEAR(p.points[1].x, 100.0 * 27 / 24389, 1e-4);
    EXPECT_EQ(p.points.back(), (cPointF{100, 0}));
  }
}

TEST(ContourSet, RectsAndRoundRects) {
  cContourSet set;
  // A new set starts with a unit square around the origin as its bounds. AddRect below replaces
  // that square instead of growing it, or left and top would stay at -0.5.
  EXPECT_EQ(set.bounds, (cRectF{-0.5f, -0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(set.ComputeBounds(), cRectF{});
  EXPECT_TRUE(set.AddRect({1, 2, 11, 22}));
  EXPECT_EQ(set.bounds, (cRectF{1, 2, 11, 22}));
  cPolygon2f p;
  set.contours[0].GeneratePolygon(p);
  EXPECT_EQ(p.points, (std::vector<cPointF>{{1, 2}, {11, 2}, {11, 22}, {1, 22}}));
  EXPECT_EQ(p.closed, 1);

  cContourSet round;
  EXPECT_TRUE(round.AddRoundRect({0, 0, 20, 10}, 0));
  round.contours[0].GeneratePolygon(p);
  EXPECT_EQ(p.points, (std::vector<cPointF>{{0, 0}, {20, 0}, {20, 10}, {0, 10}}));

  EXPECT_TRUE(round.AddRoundRect({0, 0, 20, 10}, 4));
  ASSERT_EQ(round.contours.size(), 2u);
  const cContour& c = round.contours[1];
  EXPECT_EQ(c.start, (cPointF{0, 4}));
  // Four corner curves and three straight sides alternate. The last curve ends at (0, 6), and
  // closing the contour supplies the left side up to (0, 4).
  ASSERT_EQ(c.segments.size(), 7u);  // the side back to the start is implied
  EXPECT_EQ(c.segments[0].points, (std::vector<cPointF>{{0, 0}, {4, 0}}));
  EXPECT_EQ(c.segments[6].points, (std::vector<cPointF>{{0, 10}, {0, 6}}));
  round.contours[1].GeneratePolygon(p);
  EXPECT_EQ(p.points.front(), (cPointF{0, 4}));
  EXPECT_EQ(p.points.back(), (cPointF{0, 6}));
  // The radius is not limited: the corners overshoot and the bounds hold the controls.
  EXPECT_TRUE(round.AddRoundRect({0, 0, 20, 10}, 30));
  // Right and bottom come from 0 + 30 = 30, left from 20 - 30 = -10 and top from 10 - 30 = -20.
  EXPECT_EQ(round.bounds, (cRectF{-10, -20, 30, 30}));

  round.Clear();
  EXPECT_TRUE(round.contours.empty());
  EXPECT_EQ(round.bounds, (cRectF{-10, -20, 30, 30}));  // left as it was
  std::vector<cContour> bare;
  cContour& made = NewContour(bare, 2, 3, 1);
  EXPECT_EQ(made.start, (cPointF{2, 3}));
  EXPECT_EQ(made.closed, 1);
  EXPECT_EQ(bare.size(), 1u);
}

TEST(Polygon, LengthAndBounds) {
  cPolygon2f p;
  EXPECT_EQ(p.Length(), 0);
  EXPECT_EQ(p.ComputeBounds(), cRectF{});
  p.points = {{0, 0}, {3, 4}, {3, 10}};
  EXPECT_EQ(p.Length(), 11);  // no closing side
  EXPECT_EQ(p.ComputeBounds(), (cRectF{0, 0, 3, 10}));

  cPolygonList list;
  EXPECT_EQ(list.ComputeBounds(), cRectF{});
  // A single point has bounds without area, so it does not count: otherwise left and top would
  // come out as 5 below.
  list.Add().points = {{5, 5}};  // empty bounds first
  list.Add().points = {{10, 10}, {20, 20}};
  EXPECT_EQ(list.ComputeBounds(), (cRectF{10, 10, 20, 20}));
  list.Add().points = {{30, 0}, {30, 40}};  // a line: no area, skipped
  list.Add().points = {{-1, 12}, {2, 15}};
  EXPECT_EQ(list.ComputeBounds(), (cRectF{-1, 10, 20, 20}));
  list.Clear();
  EXPECT_TRUE(list.polygons.empty());
}

TEST(AnchorPath, SmoothHandles) {
  using cAnchor = cAnchorPath::cAnchor;
  // Handles of 99 and type 7 are markers: a value that SmoothHandles leaves alone keeps them.
  auto path = [](std::vector<cPointF> points, bool closed) {
    cAnchorPath p;
    for (auto pt : points) p.anchors.push_back(cAnchor{pt.x, pt.y, {99, 99}, {99, 99}, 7});
    p.closed = closed;
    return p;
  };
  // The middle anchor (10, 0) is 10 from the previous one and the root of 200 from the next; a
  // third of each is a handle's length. Handles are offsets from the anchor, not positions.
  const float s200 = std::sqrt(200.0f) / 3, third = 10.0f / 3, diag = 10 / std::sqrt(2.0f);
  const cPointF along{20 / std::sqrt(500.0f), 10 / std::sqrt(500.0f)};  // unit chord
  struct Case {
    const char* name;
    cAnchorPath path;
    std::size_t index;
    cPointF in, out;
  };
  // An open end has one neighbour and gets one handle, a third of the way there: from (21, 9) to
  // (9, 3) is (-12, -6), which gives (-4, -2).
  const Case cases[] = {
      {"middle", path({{0, 0}, {10, 0}, {20, 10}}, false), 1,
       {-along.x * third, -along.y * third}, {along.x * s200, along.y * s200}},
      {"open first", path({{0, 0}, {9, 3}, {20, 10}}, false), 0, {99, 99}, {3, 1}},
      {"open last", path({{0, 0}, {9, 3}, {21, 9}}, false), 2, {-4, -2}, {99, 99}},
      {"lone anchor", path({{4, 4}}, false), 0, {99, 99}, {99, 99}},
      // Closed, first anchor: the previous one is the last. Thirds (0, 10) and
      // (10, 0); v = (5, -5); both handles along it with length 10.
      {"closed first", path({{0, 0}, {30, 0}, {0, 30}}, true), 0, {-diag, diag}, {diag, -diag}},
      {"past the end", path({{0, 0}, {1, 1}}, false), 5, {99, 99}, {99, 99}},
  };
  for (const Case& c : cases) {
    cAnchorPath p = c.path;
    p.SmoothHandles(c.index);
    // An index past the end must leave the path as it was, and there is no anchor to read below,
    // so the case ends here.
    if (c.index >= p.anchors.size()) {
      for (const cAnchor& a : p.anchors) EXPECT_EQ(a.inHandle, (cPointF{99, 99})) << c.name;
      continue;
    }
    const cAnchor& a = p.anchors[c.index];
    EXPECT_NEAR(a.inHandle.x, c.in.x, 1e-5) << c.name;
    EXPECT_NEAR(a.inHandle.y, c.in.y, 1e-5) << c.name;
    EXPECT_NEAR(a.outHandle.x, c.out.x, 1e-5) << c.name;
    EXPECT_NEAR(a.outHandle.y, c.out.y, 1e-5) << c.name;
    EXPECT_EQ(a.anchorType, 7) << c.name;
  }
}

TEST(CubicBezierPoint, TruncatesTowardsZero) {
  using Painter::CubicBezierPoint;
  EXPECT_EQ(CubicBezierPoint({0, 0}, {0, 0}, {1, 0}, {1, 0}, 0.5f), (cPoint{0, 0}));
  EXPECT_EQ(CubicBezierPoint({0, 0}, {0, 0}, {-1, 0}, {-1, 0}, 0.5f), (cPoint{0, 0}));
  EXPECT_EQ(CubicBezierPoint({0, 0}, {0, 10}, {10, 10}, {10, 0}, 0.5f), (cPoint{5, 7}));
  EXPECT_EQ(CubicBezierPoint({3, -4}, {100, 7}, {-50, 9}, {8, -9}, 0.0f), (cPoint{3, -4}));
  EXPECT_EQ(CubicBezierPoint({3, -4}, {100, 7}, {-50, 9}, {8, -9}, 1.0f), (cPoint{8, -9}));
  // (0, 0), (0, 0), (64, 0), (64, 0) at 0.25: 64 * (3 t^2 - 2 t^3) = 10.
  EXPECT_EQ(CubicBezierPoint({0, 0}, {0, 0}, {64, 0}, {64, 0}, 0.25f), (cPoint{10, 0}));
  // Scaled by 0.15625, -64 and -63 become -10 and -9.84; the second is cut to -9, where rounding
  // down would give -10.
  EXPECT_EQ(CubicBezierPoint({0, 0}, {0, 0}, {-64, -63}, {-64, -63}, 0.25f), (cPoint{-10, -9}));
}

}  // namespace
