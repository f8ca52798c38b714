#include "foundation/rect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

namespace {

TEST(Rect, IntersectAndUnion) {
  struct Case {
    const char* name;
    cRect a, b, intersect, intersectInPlace, unite;
  } cases[] = {
      {"touching do not overlap", {0, 0, 10, 10}, {10, 0, 20, 10}, {}, {}, {0, 0, 20, 10}},
      {"overlap", {0, 0, 10, 10}, {5, 2, 20, 8}, {5, 2, 10, 8}, {5, 2, 10, 8}, {0, 0, 20, 10}},
      // Intersect normalises, the in-place form does not.
      {"reversed b", {2, 2, 8, 8}, {10, 10, 0, 0}, {2, 2, 8, 8}, {}, {2, 2, 8, 8}},
      {"empty b far away", {0, 0, 10, 10}, {500, 500, 500, 900}, {}, {}, {0, 0, 10, 10}},
      {"empty a far away", {-90, 7, -90, 7}, {1, 2, 3, 4}, {}, {}, {1, 2, 3, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cRect out{9, 9, 9, 9};
    EXPECT_EQ(RectIntersect(c.a, out, c.b), c.intersect);
    cRect inPlace = c.a;
    RectIntersectInPlace(inPlace, c.b);
    EXPECT_EQ(inPlace, c.intersectInPlace);
    EXPECT_EQ(RectUnion(c.a, out, c.b), c.unite);
    cRect u = c.a;
    RectUnionInPlace(u, c.b);
    EXPECT_EQ(u, c.unite);
  }
}

TEST(Rect, EmptinessAndNormalising) {
  EXPECT_TRUE(RectIsEmpty({3, 0, 3, 10}));
  EXPECT_TRUE(RectIsEmpty({0, 4, 10, 4}));
  EXPECT_FALSE(RectIsEmpty({10, 10, 0, 0}));  // reversed is not empty
  cRect r{10, 20, 0, 5};
  RectNormalize(r);
  EXPECT_EQ(r, (cRect{0, 5, 10, 20}));
}

TEST(Rect, FitAspect) {
  struct Case {
    cRect frame, size;
    bool keep;
    cRect expected;
  } cases[] = {
      {{0, 0, 100, 100}, {0, 0, 200, 100}, false, {0, 25, 100, 75}},
      {{0, 0, 100, 100}, {0, 0, 200, 100}, true, {0, 25, 100, 75}},  // too big to keep
      {{0, 0, 100, 100}, {0, 0, 50, 20}, true, {25, 40, 75, 60}},
      {{0, 0, 100, 100}, {0, 0, 20, 50}, true, {40, 25, 60, 75}},
      {{0, 0, 100, 100}, {0, 0, 20, 150}, true, {44, 0, 57, 100}},  // too tall to keep
      {{0, 0, 100, 100}, {0, 0, 50, 20}, false, {0, 30, 100, 70}},
      {{0, 0, 100, 100}, {0, 0, 1000, 1}, false, {0, 50, 100, 51}},  // never thinner than 1
      {{0, 0, 100, 100}, {0, 0, 1, 1000}, false, {50, 0, 51, 100}},
      {{0, 0, 100, 100}, {0, 0, 100, 200}, false, {25, 0, 75, 100}},
      {{10, 20, 110, 70}, {0, 0, 30, 30}, false, {35, 20, 85, 70}},
      {{0, 0, 100, 100}, {0, 0, 0, 0}, false, {50, 0, 51, 100}},  // degenerate size
  };
  for (const auto& c : cases) {
    cRect out;
    RectFitAspect(c.frame, out, c.size, c.keep);
    EXPECT_EQ(out, c.expected) << c.size.Width() << "x" << c.size.Height() << " keep " << c.keep;
  }
}

TEST(Rect, ConstrainInside) {
  const cRect frame{0, 0, 100, 50};
  struct Case {
    cRect r, expected;
  } cases[] = {
      {{-20, -10, 180, 90}, {0, 0, 100, 50}},  // larger and outside: frame's size at its edges
      {{10, 5, 300, 200}, {0, 0, 100, 50}},    // larger, started inside: shrunk, then pushed back
      {{90, 40, 120, 60}, {70, 30, 100, 50}},
      {{-5, -5, 5, 5}, {0, 0, 10, 10}},
      {{20, 10, 30, 20}, {20, 10, 30, 20}},
  };
  for (const auto& c : cases) {
    cRect r = c.r;
    RectConstrainInside(frame, r);
    EXPECT_EQ(r, c.expected);
  }
}

TEST(Rect, IntersectPairKeepsSourceAndDestinationAligned) {
  const cRect clip{0, 0, 100, 100};
  struct Case {
    cPoint dst;
    cRect src;
    bool ok;
    cPoint dstOut;
    cRect srcOut;
  } cases[] = {
      {{-10, -5, }, {0, 0, 50, 50}, true, {0, 0}, {10, 5, 50, 50}},
      {{80, 90}, {5, 5, 45, 45}, true, {80, 90}, {5, 5, 25, 15}},
      {{100, 0}, {0, 0, 10, 10}, false, {100, 0}, {0, 0, 10, 10}},
      {{-10, 0}, {0, 0, 10, 10}, false, {-10, 0}, {0, 0, 10, 10}},
  };
  for (const auto& c : cases) {
    cPoint dst = c.dst;
    cRect src = c.src;
    EXPECT_EQ(RectIntersectPair(clip, dst, src), c.ok);
    EXPECT_EQ(dst, c.dstOut);
    EXPECT_EQ(src, c.srcOut);
  }
}

// Coordinates at the ends of the int32 range: sizes do not wrap and the clipped
// pair stays aligned (run under UBSan in the native build).
TEST(Rect, ExtremeCoordinates) {
  constexpr std::int32_t lo = INT32_MIN, hi = INT32_MAX;
  const cRect all{lo, lo, hi, hi};
  EXPECT_EQ(all.Width(), hi);  // saturated
  EXPECT_EQ(all.Height(), hi);
  EXPECT_EQ(all.Width64(), 4294967295LL);
  EXPECT_EQ((cRect{hi, 0, lo, 1}.Width()), lo);
  EXPECT_EQ((cRect{hi, 0, lo, 1}.Width64()), -4294967295LL);

  struct Case {
    const char* name;
    cRect clip;
    cPoint dst;
    cRect src;
    bool result;
    cPoint dstAfter;
    cRect srcAfter;
  } cases[] = {
      // Destination right = lo + 10 + (2^32 - 1) = 2^31 + 9: 2^31 - 10 cut on the
      // left, 2^31 - 55 on the right.
      {"source wider than 2^31", {0, 0, 64, 64}, {lo + 10, 5}, {lo, 0, hi, 10}, true, {0, 5},
       {-10, 0, 54, 10}},
      {"destination beyond int32 on the right", all, {hi - 2, lo}, {0, 0, 10, 10}, true,
       {hi - 2, lo}, {0, 0, 2, 10}},
      {"destination beyond int32 at the bottom", all, {0, hi - 1}, {3, 3, 9, 9}, true,
       {0, hi - 1}, {3, 3, 9, 4}},
      {"far left of the clip", {0, 0, 64, 64}, {lo, lo}, {0, 0, hi, hi}, false, {lo, lo},
       {0, 0, hi, hi}},
      {"far right of the clip", {0, 0, 64, 64}, {hi, 0}, {0, 0, 5, 5}, false, {hi, 0},
       {0, 0, 5, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cPoint d = c.dst;
    cRect r = c.src;
    EXPECT_EQ(RectIntersectPair(c.clip, d, r), c.result);
    EXPECT_EQ(d, c.dstAfter);
    EXPECT_EQ(r, c.srcAfter);
  }

  // Constraining inside a frame of the whole range and into a small frame far away.
  cRect r{lo, 0, lo + 10, 10};
  RectConstrainInside({hi - 4, 0, hi, 100}, r);
  EXPECT_EQ(r, (cRect{hi - 4, 0, hi, 10}));
  cRect wide{lo, lo, hi, hi};
  RectConstrainInside({0, 0, 8, 8}, wide);
  EXPECT_EQ(wide, (cRect{0, 0, 8, 8}));
}

TEST(Rect, ClipToRect) {
  cRect r{-5, -5, 5, 5};
  EXPECT_TRUE(RectClipToRect({0, 0, 10, 10}, r));
  EXPECT_EQ(r, (cRect{0, 0, 5, 5}));
  cRect touching{10, 0, 20, 10};
  EXPECT_FALSE(RectClipToRect({0, 0, 10, 10}, touching));
  EXPECT_EQ(touching, (cRect{10, 0, 20, 10}));
  cRect any{1, 1, 4, 4};
  EXPECT_FALSE(RectClipToRect({0, 0, 0, 10}, any));
}

TEST(ClipLine, Table) {
  const cRect r{0, 0, 20, 20};
  struct Case {
    const char* name;
    int x1, y1, x2, y2;
    bool ok;
    int ex1, ey1, ex2, ey2;
  } cases[] = {
      {"horizontal across", -10, 5, 30, 5, true, 0, 5, 19, 5},
      {"vertical across", 7, 40, 7, -3, true, 7, 19, 7, 0},
      {"inside untouched", 2, 3, 15, 16, true, 2, 3, 15, 16},
      {"left of rect", -5, 0, -1, 19, false, -5, 0, -1, 19},
      {"below rect", 0, 20, 19, 25, false, 0, 20, 19, 25},
      {"diagonal corner to corner", -10, -10, 30, 30, true, 0, 0, 19, 19},
      // Passes outside the top-left corner: the x clip leaves both y above the top.
      {"misses corner", -10, 5, 5, -10, false, -10, 5, 5, -10},
      {"single point inside", 4, 4, 4, 4, true, 4, 4, 4, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
    EXPECT_EQ(ClipLineToRect(r, x1, y1, x2, y2), c.ok);
    EXPECT_EQ(x1, c.ex1);
    EXPECT_EQ(y1, c.ey1);
    EXPECT_EQ(x2, c.ex2);
    EXPECT_EQ(y2, c.ey2);
  }
}

// Whatever segment goes in, a clipped segment lies inside the rectangle and on the
// original line within a pixel.
TEST(ClipLine, ClippedSegmentsLieInside) {
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> coord(-60, 80);
  const cRect rects[] = {{0, 0, 20, 20}, {5, -7, 6, 30}, {-30, 10, 40, 11}, {3, 3, 50, 9}};
  for (const cRect& r : rects) {
    for (int i = 0; i < 20000; ++i) {
      const int ox1 = coord(rng), oy1 = coord(rng), ox2 = coord(rng), oy2 = coord(rng);
      int x1 = ox1, y1 = oy1, x2 = ox2, y2 = oy2;
      if (!ClipLineToRect(r, x1, y1, x2, y2)) {
        ASSERT_TRUE(x1 == ox1 && y1 == oy1 && x2 == ox2 && y2 == oy2);
        continue;
      }
      ASSERT_TRUE(r.Contains(x1, y1) && r.Contains(x2, y2))
          << ox1 << "," << oy1 << " - " << ox2 << "," << oy2 << " gave " << x1 << "," << y1
          << " - " << x2 << "," << y2;
      // Distance of each clipped end from the original line, in pixels.
      const double dx = ox2 - ox1, dy = oy2 - oy1, len = std::hypot(dx, dy);
      if (len > 0) {
        for (auto [px, py] : {std::pair{x1, y1}, std::pair{x2, y2}}) {
          const double dist = std::fabs((px - ox1) * dy - (py - oy1) * dx) / len;
          ASSERT_LE(dist, 1.5);
        }
      }
    }
  }
}

TEST(Vector, AngleDegrees) {
  struct Case {
    cPoint v;
    int degrees;
  } cases[] = {{{1, 0}, 0},   {{0, 1}, 90},     {{-1, 0}, 180},    {{0, -1}, 270},
               {{0, 0}, 0},   {{100, -1}, 359}, {{1000, -1}, 360}, {{1, 1}, 45},
               // Beyond 46340 the squared length no longer fits in 32 bits.
               {{50000, 50000}, 45}, {{-46341, 0}, 180}, {{0, -100000}, 270},
               {{INT32_MAX, INT32_MAX}, 45}, {{INT32_MIN, 0}, 180}, {{-INT32_MAX, INT32_MIN}, 225},
               {{100000, -1}, 360}, {{46341, 1}, 0},
               // Just beside a half degree: the float cosine tips these over, where
               // the exact angle (307.4996 and 298.4996 degrees) would not; computed in
               // double, each of these lands one degree the other way.
               {{155, -202}, 308}, {{158, -291}, 299}, {{-1994, -192}, 186}, {{-1965, 1931}, 135}};
  for (const auto& c : cases)
    EXPECT_EQ(VectorAngleDegrees(c.v), c.degrees) << c.v.x << "," << c.v.y;
}

namespace {

// The angle as the formula reads: the length in float from 32-bit squares, acos of the
// float cosine, 2 pi as a float, degrees rounded half up. Short vectors only.
int ReferenceAngleDegrees(int x, int y) {
  const float length = std::sqrt(static_cast<float>(x * x + y * y));
  if (length == 0.0f) return 0;
  float a = std::acos(static_cast<float>(x) / length);
  if (y < 0) a = 6.2831855f - a;
  return static_cast<int>(std::floor(a * 180.0 / 3.141592653589793 + 0.5));
}

// The snap as the formula reads, for vectors whose squares fit a float.
cPointF ReferenceSnap(cPointF v, float step) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y);
  float a = std::acos(v.x / length);
  if (v.y < 0) a = 6.2831855f - a;
  const float snapped = std::floor((a + step / 2.0f) / step) * step;
  return {std::cos(snapped) * length, std::sin(snapped) * length};
}

}  // namespace

TEST(Vector, AngleAndSnapFollowTheFormulaEverywhere) {
  for (int y = -300; y <= 300; ++y)
    for (int x = -300; x <= 300; ++x)
      ASSERT_EQ(VectorAngleDegrees({x, y}), ReferenceAngleDegrees(x, y)) << x << "," << y;

  for (const float step : {0.1f, 0.2617994f, 0.7853982f}) {
    for (int y = -150; y <= 150; ++y) {
      for (int x = -150; x <= 150; ++x) {
        if (x == 0 && y == 0) continue;
        cPointF v{static_cast<float>(x), static_cast<float>(y)};
        const cPointF expected = ReferenceSnap(v, step);
        ASSERT_TRUE(VectorSnapAngle(v, step));
        ASSERT_EQ(v.x, expected.x) << x << "," << y << " step " << step;
        ASSERT_EQ(v.y, expected.y) << x << "," << y << " step " << step;
      }
    }
  }
}

TEST(Vector, LengthAndSnap) {
  cPointF v{3, 4};
  ASSERT_TRUE(VectorSetLength(v, 10));
  EXPECT_FLOAT_EQ(v.x, 6);
  EXPECT_FLOAT_EQ(v.y, 8);
  cPointF zero{0, 0};
  EXPECT_FALSE(VectorSetLength(zero, 5));
  EXPECT_FALSE(VectorSnapAngle(zero, 0.5f));

  const float quarterPi = 3.14159265f / 4;
  cPointF s{3, 1};
  ASSERT_TRUE(VectorSnapAngle(s, quarterPi));
  EXPECT_NEAR(s.x, std::sqrt(10.0f), 1e-5);
  EXPECT_NEAR(s.y, 0, 1e-5);
  cPointF up{1, -3};  // about 288 degrees, snaps to 270
  ASSERT_TRUE(VectorSnapAngle(up, quarterPi));
  EXPECT_NEAR(up.x, 0, 1e-4);
  EXPECT_NEAR(up.y, -std::sqrt(10.0f), 1e-4);
  // Squares of these overflow a float; the direction must survive.
  cPointF huge{3e20f, 1e19f};
  ASSERT_TRUE(VectorSnapAngle(huge, quarterPi));
  EXPECT_NEAR(huge.x / 3e20f, std::sqrt(1 + 1 / 900.0f), 1e-5);
  EXPECT_NEAR(huge.y / 3e20f, 0, 1e-5);
  cPointF hugeUp{-2e20f, -2e20f};
  ASSERT_TRUE(VectorSnapAngle(hugeUp, quarterPi));
  EXPECT_NEAR(hugeUp.x / 2e20f, -1, 1e-5);
  EXPECT_NEAR(hugeUp.y / 2e20f, -1, 1e-5);
}

TEST(Geometry, LineIntersection) {
  cPointF out{-1, -1};
  EXPECT_FALSE(LineIntersection(out, {0, 0}, {10, 0}, {0, 5}, {10, 5}));
  EXPECT_EQ(out, (cPointF{-1, -1}));
  // The lines cross beyond the second segment's end.
  ASSERT_TRUE(LineIntersection(out, {0, 0}, {10, 10}, {0, 10}, {1, 9}));
  EXPECT_FLOAT_EQ(out.x, 5);
  EXPECT_FLOAT_EQ(out.y, 5);
}

TEST(Geometry, PointNearSegment) {
  struct Case {
    cPointF p;
    bool near;
  } cases[] = {{{5, 0}, true}, {{5, 1.9f}, true}, {{5, -2.5f}, false},
               {{-1, 0}, false}, {{11, 0}, false}, {{10, 1}, true}};
  for (const auto& c : cases)
    EXPECT_EQ(PointNearSegment(0, 0, 10, 0, c.p, 4), c.near) << c.p.x << "," << c.p.y;
  EXPECT_FALSE(PointNearSegment(3, 3, 3, 3, {3, 3}, 4));
}

TEST(Geometry, BezierEndsAndMiddle) {
  const cPointF p0{0, 0}, p1{0, 10}, p2{10, 10}, p3{10, 0};
  cPointF out;
  EXPECT_EQ(BezierPoint(out, p0, p1, p2, p3, 0), p0);
  EXPECT_EQ(BezierPoint(out, p0, p1, p2, p3, 1), p3);
  BezierPoint(out, p0, p1, p2, p3, 0.5f);
  EXPECT_FLOAT_EQ(out.x, 5);
  EXPECT_FLOAT_EQ(out.y, 7.5f);
}

}  // namespace
