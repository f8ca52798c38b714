#include "foundation/matrix.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;

TEST(Matrix, ProductAppliesLeftOperandFirst) {
  const cMatrix3 scale = cMatrix3::Scaling(2, 3);
  const cMatrix3 move = cMatrix3::Translation(10, 20);
  cMatrix3 scaleThenMove, moveThenScale;
  cMatrix3::Multiply(scaleThenMove, scale, move);
  cMatrix3::Multiply(moveThenScale, move, scale);
  const cPointF a = scaleThenMove.Transform(1, 1);
  const cPointF b = moveThenScale.Transform(1, 1);
  EXPECT_EQ(a, (cPointF{12, 23}));
  EXPECT_EQ(b, (cPointF{22, 63}));
}

TEST(Matrix, Rotation) {
  cMatrix3 r;
  r.SetRotation(kPi / 2);
  const cPointF p = r.Transform(1, 0);  // a quarter turn clockwise on screen
  EXPECT_NEAR(p.x, 0, 1e-6);
  EXPECT_NEAR(p.y, 1, 1e-6);
  EXPECT_EQ(cMatrix3().SetRotation(0), cMatrix3::Identity());

  cMatrix3 m = cMatrix3::Translation(4, 5);
  const cMatrix3 before = m;
  m.Rotate(0);
  EXPECT_EQ(m, before);
  // The rotation acts before the existing translation.
  m.Rotate(kPi / 2);
  const cPointF q = m.Transform(1, 0);
  EXPECT_NEAR(q.x, 4, 1e-6);
  EXPECT_NEAR(q.y, 6, 1e-6);

  cMatrix3 id, direct;
  id.Rotate(0.7f);
  direct.SetRotation(0.7f);
  EXPECT_EQ(id, direct);
}

TEST(Matrix, Invert) {
  cMatrix3 zero;
  for (float& v : zero.m) v = 0;
  cMatrix3 out = cMatrix3::Translation(1, 2);
  const cMatrix3 untouched = out;
  EXPECT_FALSE(cMatrix3::Invert(out, zero));
  EXPECT_EQ(out, untouched);

  cMatrix3 singular = cMatrix3::Scaling(2, 0);
  EXPECT_FALSE(cMatrix3::Invert(out, singular));
  EXPECT_EQ(out, untouched);

  ASSERT_TRUE(cMatrix3::Invert(out, cMatrix3::Translation(5, 7)));
  EXPECT_EQ(out, cMatrix3::Translation(-5, -7));

  // A general affine transform times its inverse gives back the point.
  cMatrix3 m;
  m.SetRotation(0.3f);
  cMatrix3 t = cMatrix3::Translation(3, -2), s = cMatrix3::Scaling(2, 0.5f), ms, full;
  cMatrix3::Multiply(ms, m, s);
  cMatrix3::Multiply(full, ms, t);
  cMatrix3 inv;
  ASSERT_TRUE(cMatrix3::Invert(inv, full));
  const cPointF p = full.Transform(7, 11);
  const cPointF back = inv.Transform(p.x, p.y);
  EXPECT_NEAR(back.x, 7, 1e-4);
  EXPECT_NEAR(back.y, 11, 1e-4);
}

TEST(Matrix, TransformRectBounds) {
  cMatrix3 r;
  r.SetRotation(kPi / 4);
  cRect out;
  // Corners reach about -7.07..7.07 in x and 0..14.14 in y; the far edges truncate.
  EXPECT_EQ(cMatrix3::TransformRectBounds(out, r, {0, 0, 10, 10}), (cRect{-7, 0, 7, 14}));
  EXPECT_EQ(cMatrix3::TransformRectBounds(out, cMatrix3::Translation(2.5f, -1.5f), {0, 0, 4, 4}),
            (cRect{2, -1, 6, 2}));
}

TEST(Spline, PassesThroughItsPoints) {
  cSpline line;
  line.Points = {{0, 0}, {255, 255}};
  for (float x : {0.0f, 17.0f, 128.0f, 255.0f}) EXPECT_NEAR(line.Evaluate(x), x, 1e-3);

  cSpline s;
  s.Points = {{0, 0}, {128, 200}, {255, 255}};
  for (const cPointF& p : s.Points) EXPECT_NEAR(s.Evaluate(p.x), p.y, 1e-3);
  ASSERT_EQ(s.SecondDerivatives.size(), 3u);
  EXPECT_EQ(s.SecondDerivatives.front(), 0.0f);
  EXPECT_EQ(s.SecondDerivatives.back(), 0.0f);
  EXPECT_LT(s.SecondDerivatives[1], 0.0f);  // bends downward through the middle
  // Between the points the curve rises above the straight chords.
  EXPECT_GT(s.Evaluate(64), 100.0f);

  // Changing the points and clearing the cache changes the curve.
  s.Points[1].y = 20;
  s.SecondDerivatives.clear();
  EXPECT_NEAR(s.Evaluate(128), 20, 1e-3);
}

TEST(Spline, ClampOutsideThePoints) {
  cSpline s;
  s.Points = {{0, 20}, {100, 120}, {200, 150}};
  s.Clamp = 1;
  EXPECT_EQ(s.Evaluate(-10), 20);
  EXPECT_EQ(s.Evaluate(250), 150);
  s.Clamp = 0;
  EXPECT_LT(s.Evaluate(-10), 20);  // extends the first interval's cubic
}

}  // namespace
