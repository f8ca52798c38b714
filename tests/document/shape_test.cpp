/*
 * Checks how vector shapes turn their settings into an outline, a picture and integer bounds. A
 * typical test writes plain fields on a shape, calls BuildOutline for the geometry alone or
 * Invalidate for outline and picture together, then reads back contours, pixels, offset and
 * bounds. Expected geometry comes from hand-written points or slow long double references, and
 * expected coverage from driving the rasterizer directly. Because fields are written without
 * setters, several tests have to set needsRender or call Invalidate, UpdateMatrix or
 * MarkStyleDirty themselves. Further tests cover cloning, assignment, scaling and the deep copy of
 * sub-path lists.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "document/group.h"
#include "document/path.h"
#include "document/shape.h"
#include "document/test_items.h"
#include "raster/canvas.h"
#include "raster/rasterizer.h"

using namespace Morlaven;
using Outline::cContour;

namespace {

constexpr long double kPiL = 3.14159265358979323846264338327950288L;

// The contour's start, then every point of every segment in order.
std::vector<cPointF> ContourPoints(const cContour& c) {
  // A segment does not store its start, because it begins where the one before it ended. The
  // rounded rectangle in the geometry table has 7 segments, four with 2 points and three with 1,
  // so the list holds 1 + 8 + 3 = 12 points.
  std::vector<cPointF> out{c.start};
  for (const cContour::cSegment& s : c.segments) out.insert(out.end(), s.points.begin(), s.points.end());
  return out;
}

// Slow references straight from the construction rules, in long double.
std::vector<cPointF> EllipseReference(long double w, long double h) {
  std::vector<cPointF> out;
  // One point per whole degree, from the right end and clockwise on screen, since y grows
  // downwards: in a 20 x 10 box degree 0 is (20, 5) and degree 90 is (10, 10). Order matters as
  // much as position, because the table test compares point by point.
  for (int degree = 0; degree < 360; ++degree) {
    const long double t = degree * kPiL / 180;
    out.push_back({float(w / 2 + std::cos(t) * w / 2), float(h / 2 + std::sin(t) * h / 2)});
  }
  return out;
}

// Vertex k of 2n turns k x 180 / n degrees clockwise from the top; odd
// vertices lie on the inner radius.
std::vector<cPointF> StarReference(long double w, long double h, int n, long double ratio) {
  std::vector<cPointF> out;
  for (int k = 0; k < 2 * n; ++k) {
    // For a 100 x 100 box, n = 5 and ratio 0.5, vertex 1 has t = 36 degrees and r = 0.5, so it
    // lies at (50 + 25 sin 36, 50 - 25 cos 36) = (64.69, 29.77), the second point of the
    // hand-written star row.
    const long double t = k * kPiL / n, r = (k % 2) ? ratio : 1.0L;
    out.push_back({float(w / 2 + r * w / 2 * std::sin(t)), float(h / 2 - r * h / 2 * std::cos(t))});
  }
  return out;
}

// Sets the kind and size and leaves the other fields at their construction values. Nothing is
// built yet: the caller still has to call BuildOutline or Invalidate before it reads an outline or
// a picture.
std::unique_ptr<cMvStockShape> MakeStock(std::int32_t kind, float w, float h) {
  auto s = std::make_unique<cMvStockShape>();
  s->shapeKind = kind;
  s->size = {w, h};
  return s;
}

// Records the coverage the rasterizer hands out, per pixel of the area.
class cCoverageRecorder : public Painter::cFill {
 public:
  cCoverageRecorder(int w, int h) : width(w), coverage(std::size_t(w) * h, 0) {}
  // Pixels that no span touches keep the 0 from the constructor, so the array also tells where
  // nothing was drawn. A span overwrites rather than adds, and its position is used as an index
  // without a range check, so the rendered area must fit the size given to the constructor.
  void FillSpans(int count, const cSpan* spans) override {
    for (int i = 0; i < count; ++i)
      for (int x = 0; x < spans[i].length; ++x)
        coverage[std::size_t(spans[i].y) * width + spans[i].x + x] = spans[i].coverage;
  }
  int width;
  std::vector<std::uint8_t> coverage;
};

// The handles are offsets from the anchor, not positions: an anchor at (20, 0) with the out handle
// (4, 0) has its control point at (24, 0). A zero handle, the default, adds no curvature.
Outline::cAnchor Anchor(float x, float y, cPointF in = {}, cPointF out = {}, std::uint8_t type = 0) {
  return {x, y, in, out, type};
}

std::unique_ptr<Outline::cAnchorPath> SubPath(std::vector<Outline::cAnchor> anchors, bool closed) {
  auto p = std::make_unique<Outline::cAnchorPath>();
  p->anchors = std::move(anchors);
  p->closed = closed;
  return p;
}

TEST(MvShape, ConstructionDefaults) {
  cMvStockShape s;
  EXPECT_EQ(s.TypeNumber(), kMvTypeStockShape);
  EXPECT_TRUE(s.outline.contours.empty());
  // The bounds of a new shape are a unit square around the origin although there is no contour
  // yet. They are a construction value, not something computed from points.
  EXPECT_EQ(s.outline.bounds, (Outline::cRectF{-0.5f, -0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(s.outlineFlag, 0);
  EXPECT_EQ(s.size, (cPointF{1, 1}));
  EXPECT_EQ(s.fillEnabled, 1);
  EXPECT_EQ(s.fill.fillRule, 0);
  EXPECT_EQ(s.fill.color, 0xFFFFFFFFu);
  EXPECT_EQ(s.strokeEnabled, 0);
  EXPECT_EQ(s.stroke.color, 0xFF000000u);
  EXPECT_EQ(s.stroke.width, 1.0f);
  EXPECT_EQ(s.stroke.dashStyle, 0);
  EXPECT_EQ(s.stroke.startCap, 0);
  EXPECT_EQ(s.stroke.anchorLength, 3.0f);
  EXPECT_EQ(s.stroke.anchorWidth, 3.0f);
  EXPECT_EQ(s.stroke.dashCap, 0);
  // Stored in documents, so defined: offset, join, end cap and the extra value.
  EXPECT_EQ(s.stroke.offset, 0.0f);
  EXPECT_EQ(s.stroke.join, 0);
  EXPECT_EQ(s.stroke.endCap, 0);
  EXPECT_EQ(s.stroke.extra, 0.0f);
  EXPECT_EQ(s.shapeKind, 0);
  EXPECT_EQ(s.cornerCount, 3);
  EXPECT_EQ(s.innerRatio, 0.5f);
  EXPECT_EQ(s.cornerRadius, (cPointF{0.2f, 0.2f}));
  EXPECT_EQ(s.relativeCorners, 1);
  // A new shape starts out due for rendering, so its picture is made when it is first needed.
  EXPECT_EQ(s.needsRender, 1);

  cMvPath p;
  EXPECT_EQ(p.TypeNumber(), kMvTypePath);
  EXPECT_TRUE(p.subPaths.empty());
  EXPECT_EQ(p.pathBounds, cRect());
  EXPECT_EQ(p.stroke.offset, 0.0f);
  EXPECT_EQ(p.stroke.extra, 0.0f);
}

TEST(MvStockShape, GeometryTable) {
  using Seg = cContour::SegmentType;
  // The lower triangle corners turn 120 degrees from the top, so they lie at x = 50 +- 43.30 and y
  // = 50 - 50 cos 120 = 75.
  const float s3 = 43.30127019f;  // 50 sin 120
  struct Case {
    const char* name;
    std::int32_t kind;
    cPointF size;
    std::int32_t corners;
    float ratio;
    cPointF radius;
    std::uint8_t relative;
    std::vector<cPointF> points;
    std::vector<std::int32_t> segmentTypes;  // empty: not checked
  };
  // Relative corner radii are percentages of half the shorter side: for 40 x 80 that half is 20,
  // so {50, 25} gives 10 across and 5 down. The pixel radius of 40 is cut to 25 on both axes. An
  // arrow narrower than high has a head as high as the box is wide; otherwise the head is half the
  // height but at least 10, so a height of 12 gives 10 and not 6. The shaft is the middle third of
  // the width.
  const std::vector<Case> cases = {
      {"rectangle rounds to whole pixels", 0, {10.4f, 10.6f}, 3, 0.5f, {}, 1,
       {{0, 0}, {10, 0}, {10, 11}, {0, 11}}, {Seg::Polyline}},
      {"rectangle halves round up", 0, {2.5f, 0.49f}, 3, 0.5f, {}, 1,
       {{0, 0}, {3, 0}, {3, 0}, {0, 0}}, {}},
      {"ellipse", 1, {20, 10}, 3, 0.5f, {}, 1, EllipseReference(20, 10), {Seg::Polyline}},
      {"rounded rectangle, relative radius 20 is 5 pixels", 2, {100, 50}, 3, 0.5f, {20, 20}, 1,
       {{0, 5}, {0, 0}, {5, 0}, {95, 0}, {100, 0}, {100, 5}, {100, 45}, {100, 50}, {95, 50},
        {5, 50}, {0, 50}, {0, 45}},
       {Seg::Quadratic, Seg::Polyline, Seg::Quadratic, Seg::Polyline, Seg::Quadratic,
        Seg::Polyline, Seg::Quadratic}},
      {"rounded rectangle, relative radii apart", 2, {40, 80}, 3, 0.5f, {50, 25}, 1,
       {{0, 5}, {0, 0}, {10, 0}, {30, 0}, {40, 0}, {40, 5}, {40, 75}, {40, 80},
        {30, 80}, {10, 80}, {0, 80}, {0, 75}},
       {}},
      {"rounded rectangle, pixel radius capped at half the shorter side", 2, {100, 50}, 3, 0.5f,
       {40, 3}, 0,
       {{0, 25}, {0, 0}, {25, 0}, {75, 0}, {100, 0}, {100, 25}, {100, 25}, {100, 50}, {75, 50},
        {25, 50}, {0, 50}, {0, 25}},
       {}},
      {"triangle", 3, {100, 100}, 3, 0.5f, {}, 1, {{50, 0}, {50 + s3, 75}, {50 - s3, 75}}, {}},
      {"square polygon in a wide box", 3, {100, 60}, 4, 0.5f, {}, 1,
       {{50, 0}, {100, 30}, {50, 60}, {0, 30}}, {}},
      // Five points, inner ratio 0.5: 10 points, 36 degrees apart.
      {"star of 10 points", 4, {100, 100}, 5, 0.5f, {}, 1,
       {{50, 0}, {64.694631f, 29.774575f}, {97.552826f, 34.549150f}, {73.776413f, 57.725425f},
        {79.389263f, 90.450850f}, {50, 75}, {20.610737f, 90.450850f}, {26.223587f, 57.725425f},
        {2.447174f, 34.549150f}, {35.305369f, 29.774575f}},
       {Seg::Polyline}},
      {"star with ten points", 4, {80, 60}, 10, 0.3f, {}, 1, StarReference(80, 60, 10, 0.3L), {}},
      {"arrow narrower than high", 5, {30, 100}, 3, 0.5f, {}, 1,
       {{15, 0}, {0, 30}, {10, 30}, {10, 100}, {20, 100}, {20, 30}, {30, 30}}, {}},
      {"arrow head at least 10", 5, {100, 12}, 3, 0.5f, {}, 1,
       {{50, 0}, {0, 10}, {100 / 3.0f, 10}, {100 / 3.0f, 12}, {200 / 3.0f, 12}, {200 / 3.0f, 10},
        {100, 10}},
       {}},
      // 30.2 < 30.7, but as integers they are equal: the head is h / 2 = 15.35, cut to 15.
      {"arrow compares sides as integers", 5, {30.2f, 30.7f}, 3, 0.5f, {}, 1,
       {{15.1f, 0}, {0, 15}, {30.2f / 3, 15}, {30.2f / 3, 30.7f}, {2 * 30.2f / 3, 30.7f},
        {2 * 30.2f / 3, 15}, {30.2f, 15}},
       {}},
      {"unknown kind", 6, {10, 10}, 3, 0.5f, {}, 1, {}, {}},
  };
  for (const Case& c : cases) {
    auto s = MakeStock(c.kind, c.size.x, c.size.y);
    s->cornerCount = c.corners;
    s->innerRatio = c.ratio;
    s->cornerRadius = c.radius;
    s->relativeCorners = c.relative;
    s->BuildOutline();
    // A row without points stands for a kind that has no outline. The bounds must then be the zero
    // rectangle, which shows that BuildOutline replaced the +-0.5 box from construction rather
    // than leaving it.
    if (c.points.empty()) {
      EXPECT_TRUE(s->outline.contours.empty()) << c.name;
      EXPECT_EQ(s->outline.bounds, (Outline::cRectF{})) << c.name;
      continue;
    }
    // The count has to be asserted, not just expected, because the next line indexes the first
    // contour. The same holds for the point count below, which guards the comparison loop.
    ASSERT_EQ(s->outline.contours.size(), 1u) << c.name;
    const cContour& contour = s->outline.contours[0];
    EXPECT_NE(contour.closed, 0) << c.name;
    const std::vector<cPointF> got = ContourPoints(contour);
    ASSERT_EQ(got.size(), c.points.size()) << c.name;
    // The expected box starts from the first point, not from zero. The triangle's left edge is 50
    // - 43.30 = 6.70, and a box started at zero would wrongly reach to 0.
    Outline::cRectF bounds{c.points[0].x, c.points[0].y, c.points[0].x, c.points[0].y};
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].x, c.points[i].x, 1e-4) << c.name << " point " << i;
      EXPECT_NEAR(got[i].y, c.points[i].y, 1e-4) << c.name << " point " << i;
      bounds = {std::min(bounds.left, c.points[i].x), std::min(bounds.top, c.points[i].y),
                std::max(bounds.right, c.points[i].x), std::max(bounds.bottom, c.points[i].y)};
    }
    EXPECT_NEAR(s->outline.bounds.left, bounds.left, 1e-4) << c.name;
    EXPECT_NEAR(s->outline.bounds.top, bounds.top, 1e-4) << c.name;
    EXPECT_NEAR(s->outline.bounds.right, bounds.right, 1e-4) << c.name;
    EXPECT_NEAR(s->outline.bounds.bottom, bounds.bottom, 1e-4) << c.name;
    // Types are compared just for the rows that list them. The rounded rectangle alternates
    // quadratic corners with straight sides and ends on a corner, so it has 7 segments: the fourth
    // side is the closing line, which is not stored.
    if (!c.segmentTypes.empty()) {
      ASSERT_EQ(contour.segments.size(), c.segmentTypes.size()) << c.name;
      for (std::size_t i = 0; i < c.segmentTypes.size(); ++i)
        EXPECT_EQ(contour.segments[i].type, c.segmentTypes[i]) << c.name << " segment " << i;
    }
  }
}

TEST(MvStockShape, StarOfRatioOneIsARegularDecagon) {
  auto s = MakeStock(cMvStockShape::Star, 100, 100);
  s->cornerCount = 5;
  // With a ratio of 1 the inner vertices move onto the outer radius, so the 2 x 5 vertices of the
  // star become ten evenly spaced points on one circle.
  s->innerRatio = 1;
  s->BuildOutline();
  const std::vector<cPointF> p = ContourPoints(s->outline.contours.at(0));
  ASSERT_EQ(p.size(), 10u);
  for (std::size_t i = 0; i < p.size(); ++i) {
    // The index wraps, so the last side runs from point 9 back to point 0 and the closing side is
    // measured too.
    const cPointF a = p[i], b = p[(i + 1) % p.size()];
    EXPECT_NEAR(std::hypot(a.x - 50, a.y - 50), 50, 1e-4) << i;
    // Side of a decagon of radius 50: 2 x 50 x sin 18 degrees.
    EXPECT_NEAR(std::hypot(b.x - a.x, b.y - a.y), 30.9016994f, 1e-3) << i;
  }
}

TEST(MvShape, NewShapeRendersAWhiteSquareAndAStrokeGrowsItUpAndLeft) {
  cMvStockShape s;
  s.Invalidate();
  EXPECT_EQ(s.needsRender, 0);
  ASSERT_EQ(s.picture.width, 1);
  ASSERT_EQ(s.picture.height, 1);
  EXPECT_EQ(s.picture.GetPixel(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(s.pictureOffset, (cPoint{0, 0}));

  // The box grows by what the stroke's own outline reaches.
  s.strokeEnabled = 1;
  s.stroke.width = 2;
  s.Invalidate();
  // The expected picture box is found independently: a unit square built by hand is stroked with
  // the shape's own stroke settings, and the bounds of the result are rounded outwards.
  Outline::cPolygonList square, outline;
  square.Add().points = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  square.polygons[0]->closed = 1;
  ASSERT_TRUE(s.stroke.StrokePolygons(outline, square));
  const Outline::cRectF b = outline.ComputeBounds();
  // The picture has to hold the fill as well as the stroke, so its box is the union of the
  // stroke's bounds and the unit square. Hence the limits of 0 here and 1 for the right and bottom
  // sides below.
  const int left = std::min(0, int(std::floor(b.left))), top = std::min(0, int(std::floor(b.top)));
  EXPECT_LT(s.pictureOffset.x, 0);
  EXPECT_LT(s.pictureOffset.y, 0);
  EXPECT_EQ(s.pictureOffset, (cPoint{left, top}));
  EXPECT_EQ(s.picture.width, std::max(1, int(std::ceil(b.right))) - left);
  EXPECT_EQ(s.picture.height, std::max(1, int(std::ceil(b.bottom))) - top);

  // A 4-pixel mitred stroke around a 10 x 10 rectangle reaches 2 pixels out.
  auto r = MakeStock(cMvStockShape::Rectangle, 10, 10);
  r->strokeEnabled = 1;
  r->stroke.width = 4;
  r->Invalidate();
  EXPECT_EQ(r->pictureOffset, (cPoint{-2, -2}));
  EXPECT_EQ(r->picture.width, 14);
  EXPECT_EQ(r->picture.height, 14);
  // The stroke covers 2 pixels either side of the box's edges, the fill the rest.
  for (int y = 0; y < 14; ++y) {
    for (int x = 0; x < 14; ++x) {
      // Picture column x is shape column x - 2, because the picture starts at the offset -2. The
      // stroke spans -2 to 2 and 8 to 12 in the shape, which is 0 to 4 and 10 to 14 in the
      // picture.
      const bool edge = x < 4 || x >= 10 || y < 4 || y >= 10;
      EXPECT_EQ(r->picture.GetPixel(x, y), edge ? 0xFF000000u : 0xFFFFFFFFu) << x << "," << y;
    }
  }
  EXPECT_EQ(r->GetLocalRect(), (cRect{0, 0, 10, 10}));  // the box, not the picture
  // Drawing and hit tests place the picture at its offset.
  r->SetPosition(20, 30);
  // The position plus the offset gives the corner, 20 - 2 = 18 and 30 - 2 = 28, and the 14 x 14
  // picture ends at 32 and 42. The local rectangle above stays at the unstroked box.
  EXPECT_EQ(r->GetBounds(false), (cRect{18, 28, 32, 42}));
  EXPECT_TRUE(r->HitTest({18, 28}, true));
  EXPECT_FALSE(r->HitTest({17, 28}, false));
  Painter::cPicture target;
  ASSERT_TRUE(target.Create32(40, 50));
  target.Fill(0);
  Painter::cCanvas canvas(target);
  r->Draw(canvas, cMatrix3());
  EXPECT_EQ(target.GetPixel(18, 28), 0xFF000000u);
  EXPECT_EQ(target.GetPixel(25, 35), 0xFFFFFFFFu);
  EXPECT_EQ(target.GetPixel(17, 27), 0u);

  // A styled shape draws its cache at the styled corner of the picture, which
  // lies at the offset, not at the box.
  r->layerStyle.items.push_back(std::make_unique<MorlavenTest::cGrowItem>(3, 0xFF00FF00u));
  // The item was added straight to the list, so the styled cache has to be marked stale by hand
  // before drawing. Growing the 14 x 14 picture by 3 moves its corner from (18, 28) to (15, 25)
  // and its far edge to (35, 45).
  r->MarkStyleDirty();
  // Cleared so that pixels left from the first draw cannot satisfy the checks below.
  target.Fill(0);
  r->Draw(canvas, cMatrix3());
  EXPECT_EQ(target.GetPixel(14, 24), 0u);
  EXPECT_EQ(target.GetPixel(15, 25), 0xFF00FF00u);
  EXPECT_EQ(target.GetPixel(18, 28), 0xFF000000u);
  EXPECT_EQ(target.GetPixel(34, 44), 0xFF00FF00u);
  EXPECT_EQ(target.GetPixel(35, 45), 0u);
}

TEST(MvShape, FilledShapeMatchesTheRasterizersCoverage) {
  // An arrow of 21 x 33: every point is exact in binary.
  auto s = MakeStock(cMvStockShape::Arrow, 21, 33);
  s->fill.color = 0xFFC03020u;
  s->Invalidate();
  ASSERT_EQ(s->pictureOffset, (cPoint{0, 0}));
  ASSERT_EQ(s->picture.width, 21);
  ASSERT_EQ(s->picture.height, 33);

  // The width of 21 is less than the height of 33, so the head is 21 high, and the shaft is the
  // middle third, from 7 to 14. This is the outline the shape builds for itself, written out by
  // hand.
  const cPointF points[] = {{10.5f, 0}, {0, 21}, {7, 21}, {7, 33}, {14, 33}, {14, 21}, {21, 21}};
  Painter::cRasterizer r;
  r.Reset({21, 33});
  // The rasterizer takes coordinates in 64ths of a pixel, so 10.5 becomes 672. Halves and whole
  // numbers convert without rounding, which lets the comparison below demand equal coverage rather
  // than close coverage.
  r.MoveTo({int(points[0].x * 64), int(points[0].y * 64)});
  for (int i = 1; i < 7; ++i) r.LineTo({int(points[i].x * 64), int(points[i].y * 64)});
  r.LineTo({int(points[0].x * 64), int(points[0].y * 64)});
  cCoverageRecorder recorder(21, 33);
  recorder.fillRule = 0;
  r.Render({0, 0}, nullptr, recorder);

  double area = 0;
  for (int y = 0; y < 33; ++y) {
    for (int x = 0; x < 21; ++x) {
      const std::uint8_t k = recorder.coverage[std::size_t(y) * 21 + x];
      const std::uint32_t pixel = s->picture.GetPixel(x, y);
      // The fill colour is opaque, so a pixel's alpha is exactly its coverage. The colour is not
      // multiplied by alpha: soft edge pixels still hold C03020. Uncovered pixels are left out of
      // the colour check.
      EXPECT_EQ(pixel >> 24, k) << x << "," << y;
      if (k != 0) {
        EXPECT_EQ(pixel & 0xFFFFFFu, 0xC03020u) << x << "," << y;
      }
      // The head has 21 x 21 / 2 = 220.5 pixels and the shaft 84, together 304.5. The tolerance
      // takes up the rounding of the edge pixels to steps of 1/255.
      area += k / 255.0;
    }
  }
  // The head (21 wide, 21 high) and the shaft (7 x 12).
  EXPECT_NEAR(area, 21 * 21 / 2.0 + 7 * 12, 1.0);

  // Without fill and stroke the picture is transparent but keeps its box.
  s->fillEnabled = 0;
  s->Invalidate();
  ASSERT_EQ(s->picture.width, 21);
  // Or-ing the pixels together gives 0 only if every one is 0 in colour as well as in alpha.
  std::uint32_t any = 0;
  for (int y = 0; y < 33; ++y)
    for (int x = 0; x < 21; ++x) any |= s->picture.GetPixel(x, y);
  EXPECT_EQ(any, 0u);
}

TEST(MvShape, UnknownKindFreesThePictureAndKeepsTheOffset) {
  auto s = MakeStock(cMvStockShape::Rectangle, 5, 5);
  // The stroke gives the picture an offset other than (0, 0). Without it, an offset that was kept
  // could not be told from one that was reset.
  s->strokeEnabled = 1;
  s->stroke.width = 4;
  s->Invalidate();
  ASSERT_FALSE(s->picture.IsEmpty());
  const cPoint offset = s->pictureOffset;
  s->shapeKind = 6;
  // Writing shapeKind does not mark the shape, so the flag is set by hand and GetPicture renders
  // again. The flag ends at 0 even though there is no picture, so a kind without an outline is not
  // retried on each call.
  s->needsRender = 1;
  EXPECT_TRUE(s->GetPicture().IsEmpty());
  EXPECT_EQ(s->pictureOffset, offset);
  EXPECT_EQ(s->needsRender, 0);
}

TEST(MvShape, SizeBakeAndResize) {
  auto s = MakeStock(cMvStockShape::Rectangle, 10.7f, 20.2f);
  s->Invalidate();
  // Sizes reported to callers are truncated, so 10.7 counts as 10, while the rectangle's outline
  // rounds to the nearest pixel, as the geometry table shows with 10.6 becoming 11.
  EXPECT_EQ(s->GetPictureSize(), (cPoint{10, 20}));
  EXPECT_EQ(s->GetLocalRect(), (cRect{0, 0, 10, 20}));

  s->SetSize(10, 20);  // equal to the truncated size: nothing
  EXPECT_EQ(s->size, (cPointF{10.7f, 20.2f}));
  EXPECT_EQ(s->needsRender, 0);

  // A negative size is stored as its absolute value, and the sign goes into the scale as a mirror
  // on that axis.
  s->SetSize(-40, 30);
  EXPECT_EQ(s->size, (cPointF{40, 30}));
  EXPECT_EQ(s->transform.scale, (cPointF{-1, 1}));
  EXPECT_EQ(s->needsRender, 1);
  s->SetPosition(100, 0);
  s->GetPicture();
  // With a scale of -1, the columns 0 to 40 map to 100 down to 60, so the shape lies to the left
  // of its position.
  EXPECT_EQ(s->GetBounds(false), (cRect{60, 0, 100, 30}));  // mirrored leftwards

  s->SetSize(-5, -7);  // mirrors again on both axes
  EXPECT_EQ(s->size, (cPointF{5, 7}));
  EXPECT_EQ(s->transform.scale, (cPointF{1, -1}));
  // The smallest 32-bit integer has no positive counterpart in that type, so the sign must be
  // dropped in a wider type. The result, 2 to the power 31, is exact as a float.
  s->SetSize(INT32_MIN, 3);  // no overflow
  EXPECT_EQ(s->size.x, 2147483648.0f);

  auto b = MakeStock(cMvStockShape::Rectangle, 10, 10);
  b->Invalidate();
  b->transform.scale = {-2, 3};
  b->transform.angle = 0.5f;
  b->UpdateMatrix();
  // Baking moves the amount of the scale into the size, 10 x 2 and 10 x 3, and leaves just the
  // signs in the transform. The angle is not baked, and the picture is rendered again at once, so
  // needsRender ends at 0.
  b->BakeTransform(0);
  EXPECT_EQ(b->size, (cPointF{20, 30}));
  EXPECT_EQ(b->transform.scale, (cPointF{-1, 1}));
  EXPECT_EQ(b->transform.angle, 0.5f);
  EXPECT_EQ(b->needsRender, 0);
  EXPECT_EQ(b->picture.width, 20);
  EXPECT_EQ(b->picture.height, 30);

  auto r = MakeStock(cMvStockShape::Rectangle, 100, 50);
  r->SetPosition(40, 60);
  // The arguments are the new size, then the old one, so the factors are 200 / 400 = 0.5 and 100 /
  // 300 = 1/3. The position scales with them, 40 to 20 and 60 to 20, and the height of 16.67 takes
  // 17 rows.
  r->Resize({200, 100}, {400, 300}, 1);
  EXPECT_EQ(r->size, (cPointF{50, 50.0f / 3}));
  EXPECT_EQ(r->transform.position, (cPoint{20, 20}));
  EXPECT_EQ(r->picture.width, 50);
  EXPECT_EQ(r->picture.height, 17);
  r->Resize({200, 100}, {0, 300}, 1);  // a zero old size scales nothing
  EXPECT_EQ(r->size, (cPointF{50, 50.0f / 3}));
}

TEST(MvShape, CopiesAndAssignment) {
  auto a = MakeStock(cMvStockShape::Star, 30, 40);
  a->cornerCount = 7;
  a->innerRatio = 0.25f;
  a->cornerRadius = {3, 4};
  a->relativeCorners = 0;
  // Assigning a whole fill replaces all of its fields, so the fill rule has to be set after it.
  a->fill = Painter::cSolidFill(0xFF112233u);
  a->fill.fillRule = 1;
  a->strokeEnabled = 1;
  a->stroke.offset = 1.5f;
  a->stroke.extra = 9;
  a->outlineFlag = 5;
  a->name = u"star";
  // Renders before copying, so that the copies have an outline and a picture to take over as well
  // as the settings.
  a->Invalidate();
  ASSERT_TRUE(a->CreateLayerMask());

  std::unique_ptr<cMvObject> clone = a->Clone();
  auto* c = dynamic_cast<cMvStockShape*>(clone.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->cornerCount, 7);
  EXPECT_EQ(c->innerRatio, 0.25f);
  EXPECT_EQ(c->cornerRadius, (cPointF{3, 4}));
  EXPECT_EQ(c->relativeCorners, 0);
  EXPECT_EQ(c->fill.color, 0xFF112233u);
  EXPECT_EQ(c->fill.fillRule, 1);
  EXPECT_EQ(c->stroke.offset, 1.5f);
  EXPECT_EQ(c->stroke.extra, 9.0f);
  EXPECT_EQ(c->outlineFlag, 5);
  EXPECT_EQ(c->outline.contours.size(), 1u);
  EXPECT_EQ(c->outline.bounds, a->outline.bounds);
  EXPECT_EQ(c->picture.width, a->picture.width);
  EXPECT_NE(c->layerMask.get(), a->layerMask.get());

  // Assignment over an object in a tree keeps its place there.
  cMvGroup group;
  group.children.push_back(std::make_unique<cMvStockShape>());
  auto* target = static_cast<cMvStockShape*>(group.children[0].get());
  // Adding a child straight to the list does not link it to the group, so the parent is set by
  // hand. Assignment must leave this link alone and take over the rest, including its own copy of
  // the layer mask.
  target->parent = &group;
  *target = *a;
  EXPECT_EQ(target->parent, &group);
  EXPECT_EQ(target->name, a->name);
  EXPECT_EQ(target->shapeKind, cMvStockShape::Star);
  EXPECT_EQ(target->cornerCount, 7);
  EXPECT_EQ(target->stroke.offset, 1.5f);
  EXPECT_EQ(target->outline.contours.size(), 1u);
  EXPECT_EQ(target->picture.width, a->picture.width);
  ASSERT_NE(target->layerMask, nullptr);
  EXPECT_NE(target->layerMask.get(), a->layerMask.get());
  *target = *target;
  // Assigning the shape to itself must leave its settings as they were.
  EXPECT_EQ(target->cornerCount, 7);
}

TEST(MvPath, OutlineFromAnchors) {
  cMvPath p;
  p.subPaths.push_back(SubPath({Anchor(0, 0), Anchor(10, 0), Anchor(10, 10)}, false));
  p.subPaths.push_back(SubPath({}, true));  // no anchors: no contour
  p.subPaths.push_back(SubPath({Anchor(5, 5, {0, 0}, {0, 0})}, true));
  p.subPaths.push_back(
      SubPath({Anchor(20, 0, {0, 0}, {4, 0}), Anchor(30, 10), Anchor(20, 20, {4, 0}, {})}, true));
  p.BuildOutline();
  // Four sub-paths give three contours because the empty one is dropped. The indexes shift after
  // it: contour 1 comes from the third sub-path and contour 2 from the fourth.
  ASSERT_EQ(p.outline.contours.size(), 3u);

  const cContour& straight = p.outline.contours[0];
  EXPECT_EQ(straight.closed, 0);
  ASSERT_EQ(straight.segments.size(), 1u);
  EXPECT_EQ(straight.segments[0].type, cContour::Polyline);
  EXPECT_EQ(ContourPoints(straight), (std::vector<cPointF>{{0, 0}, {10, 0}, {10, 10}}));

  // One closed anchor: a contour of one point.
  const cContour& lone = p.outline.contours[1];
  EXPECT_NE(lone.closed, 0);
  Outline::cPolygon2f polygon;
  // A lone anchor adds nothing beyond the start, so the point is checked through the generated
  // polygon.
  lone.GeneratePolygon(polygon);
  EXPECT_EQ(polygon.points, (std::vector<cPointF>{{5, 5}}));

  // Curved where either facing handle is set, straight back to the first anchor.
  const cContour& curved = p.outline.contours[2];
  ASSERT_EQ(curved.segments.size(), 2u);
  EXPECT_EQ(curved.segments[0].type, cContour::Cubic);
  // Two curves share one segment, with three points each: two controls and the end. The first runs
  // from (20, 0) with the control (20 + 4, 0); the next anchor has a zero handle, so its control
  // falls on the anchor itself at (30, 10). The second curve arrives at (20, 20) through (24, 20).
  EXPECT_EQ(curved.segments[0].points,
            (std::vector<cPointF>{{24, 0}, {30, 10}, {30, 10}, {30, 10}, {24, 20}, {20, 20}}));
  EXPECT_EQ(curved.segments[1].type, cContour::Polyline);
  EXPECT_EQ(curved.segments[1].points, (std::vector<cPointF>{{20, 0}}));
  EXPECT_EQ(p.outline.bounds, (Outline::cRectF{0, 0, 30, 20}));
}

TEST(MvPath, PathBounds) {
  cMvPath p;
  p.subPaths.push_back(SubPath({Anchor(10.5f, 20.25f), Anchor(30.75f, 40.5f)}, false));
  p.Invalidate();
  // The left and top are rounded down and the right and bottom up, so 10.5 to 30.75 becomes 10 to
  // 31. The size follows from this box, 21 each way.
  EXPECT_EQ(p.pathBounds, (cRect{10, 20, 31, 41}));
  EXPECT_EQ(p.size, (cPointF{21, 21}));
  EXPECT_EQ(p.GetLocalRect(), p.pathBounds);
  p.SetPosition(100, 200);
  EXPECT_EQ(p.GetBounds(false), (cRect{110, 220, 131, 241}));

  // A horizontal line: the fill box has no height, the stroke's replaces it.
  cMvPath line;
  line.subPaths.push_back(SubPath({Anchor(10, 20), Anchor(30, 20)}, false));
  line.strokeEnabled = 1;
  line.stroke.width = 4;
  line.Invalidate();
  // The line at y = 20 with a stroke of 4 reaches from 18 to 22. The ends stay at 10 and 30
  // because the default caps add no length. The size still describes the fill box, so its height
  // is 0.
  EXPECT_EQ(line.pathBounds, (cRect{10, 18, 30, 22}));
  EXPECT_EQ(line.size, (cPointF{20, 0}));
  EXPECT_EQ(line.pictureOffset, (cPoint{10, 18}));
  EXPECT_EQ(line.picture.width, 20);
  EXPECT_EQ(line.picture.height, 4);

  // A style item grows the bounds whatever the flag.
  line.layerStyle.items.push_back(std::make_unique<MorlavenTest::cGrowItem>(3, 0xFF00FF00u));
  EXPECT_EQ(line.GetBounds(false), (cRect{7, 15, 33, 25}));
  EXPECT_EQ(line.GetBounds(true), (cRect{7, 15, 33, 25}));
}

TEST(MvPath, GetPathBoundsCoversAnchorsAndHandles) {
  cMvPath p;
  EXPECT_EQ(p.GetPathBounds(), cRect());
  p.SetPosition(100, 50);
  // Without anchors the result is an empty rectangle at the shape's position.
  EXPECT_EQ(p.GetPathBounds(), (cRect{100, 50, 100, 50}));
  // Floors: x of 5.5, 2.5, 7.75 -> 5, 2, 7; y of 7.2, 7.7, -2.8 -> 7, 7, -3;
  // x of -1.5, -1.5, 0.25 -> -2, -2, 0; y of 3, 3, 3 -> 3.
  p.subPaths.push_back(SubPath({Anchor(5.5f, 7.2f, {-3, 0.5f}, {2.25f, -10})}, false));
  p.subPaths.push_back(SubPath({Anchor(-1.5f, 3, {}, {1.75f, 0})}, true));
  // The right and bottom lie one past the largest floored value. In x the floors run from -2 to 7,
  // giving 100 - 2 = 98 and 100 + 7 + 1 = 108; in y they run from -3 to 7, giving 47 and 58.
  EXPECT_EQ(p.GetPathBounds(), (cRect{98, 47, 108, 58}));
}

TEST(MvPath, SubPathListCopyAndClear) {
  tSubPathList source;
  source.push_back(SubPath({Anchor(1, 2, {3, 4}, {5, 6}, 2), Anchor(7, 8)}, true));
  source.push_back(SubPath({Anchor(9, 10, {}, {}, 1)}, false));
  tSubPathList destination;
  // The destination starts out longer than the source, so the copy has to drop old entries as well
  // as replace them.
  destination.push_back(SubPath({Anchor(0, 0)}, false));
  destination.push_back(SubPath({}, false));
  destination.push_back(SubPath({}, true));

  CopySubPathList(destination, source);
  ASSERT_EQ(destination.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_NE(destination[i].get(), source[i].get());
    EXPECT_EQ(*destination[i], *source[i]);
  }
  EXPECT_EQ(destination[0]->anchors[0].anchorType, 2);
  EXPECT_EQ(destination[0]->closed, 1);
  destination[0]->anchors[0].x = 99;  // the copy is deep
  EXPECT_EQ(source[0]->anchors[0].x, 1);

  // Copying a list onto itself must keep its content, so the destination cannot simply be cleared
  // before the source is read.
  CopySubPathList(source, source);
  ASSERT_EQ(source.size(), 2u);
  EXPECT_EQ(source[1]->anchors[0].anchorType, 1);

  ClearSubPathList(destination);
  EXPECT_TRUE(destination.empty());

  // Copies and assignment of paths copy the sub-paths deeply.
  cMvPath a;
  CopySubPathList(a.subPaths, source);
  a.Invalidate();
  std::unique_ptr<cMvObject> clone = a.Clone();
  auto* c = dynamic_cast<cMvPath*>(clone.get());
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->subPaths.size(), 2u);
  EXPECT_NE(c->subPaths[0].get(), a.subPaths[0].get());
  EXPECT_EQ(*c->subPaths[0], *a.subPaths[0]);
  EXPECT_EQ(c->pathBounds, a.pathBounds);
  cMvPath b;
  b.subPaths.push_back(SubPath({Anchor(50, 50)}, false));
  b = a;
  ASSERT_EQ(b.subPaths.size(), 2u);
  EXPECT_NE(b.subPaths[1].get(), a.subPaths[1].get());
  EXPECT_EQ(*b.subPaths[1], *a.subPaths[1]);
  EXPECT_EQ(b.pathBounds, a.pathBounds);
}

TEST(MvPath, BakeAndResizeScaleTheAnchors) {
  cMvPath p;
  p.subPaths.push_back(SubPath({Anchor(10, 20, {2, 4}, {2, 6}), Anchor(30, 40)}, false));
  p.transform.pivot = {10, 10};
  p.transform.scale = {-2, 0.5f};
  p.UpdateMatrix();
  p.Invalidate();
  p.BakeTransform(0);
  // These references are taken after baking and are not used once Resize has run; the later checks
  // fetch the anchors again through the path.
  const Outline::cAnchor& a = p.subPaths[0]->anchors[0];
  const Outline::cAnchor& b = p.subPaths[0]->anchors[1];
  // x' = (x - 10) x 2 + 10, y' = (y - 10) x 0.5 + 10; handles by 2 and 0.5.
  EXPECT_EQ(a, Anchor(10, 15, {4, 2}, {4, 3}));
  EXPECT_EQ(b, Anchor(50, 25));
  EXPECT_EQ(p.transform.scale, (cPointF{-1, 1}));
  EXPECT_EQ(p.pathBounds, (cRect{10, 15, 50, 25}));
  EXPECT_EQ(p.size, (cPointF{40, 10}));

  // The factors are 50 / 100 = 0.5 and 300 / 100 = 3, and they apply from the origin, not from the
  // pivot: (10, 15) becomes (5, 45). The handles scale by the same factors, so {4, 2} becomes {2,
  // 6}.
  p.Resize({50, 300}, {100, 100}, 0);
  EXPECT_EQ(p.subPaths[0]->anchors[0], Anchor(5, 45, {2, 6}, {2, 9}));
  EXPECT_EQ(p.subPaths[0]->anchors[1], Anchor(25, 75));
  EXPECT_EQ(p.pathBounds, (cRect{5, 45, 25, 75}));
  EXPECT_EQ(p.size, (cPointF{20, 30}));
  EXPECT_EQ(p.needsRender, 0);
}

}  // namespace
