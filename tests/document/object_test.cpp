/*
 * Checks how an object's transform fields become its matrix, and how flips, quarter turns, resets
 * and copies change both. The tests either write the transform fields directly and then call
 * UpdateMatrix, or use setters and turning methods that leave the matrix current; SetScale is the
 * exception. Bounds and hit tests follow from that matrix. Positions are whole pixels and are
 * compared exactly, while transformed points are floats and need a tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "document/test_leaf.h"

using namespace Morlaven;
using MorlavenTest::cLeaf;

namespace {

// One row of the order table: the fields to set, a local point and where the matrix must send it.
// The label is streamed into a failing check so that the row can be found.
struct cMatrixCase {
  const char* what;
  cPointF pivot, scale, skew;
  float angle;
  cPoint position;
  cPointF local, expected;
};

// Pins the order: subtract pivot, scale, skew, rotate, add position. With scale (2, 1) and x skew
// 0.5, local (1, 2) gives x = 2 + 0.5 x 2 = 3; skewing first would give 4.
TEST(MvObjectTransform, UpdateMatrixOrderTable) {
  const float h = 1.5707964f;
  const cMatrixCase cases[] = {
      {"translation only", {0, 0}, {1, 1}, {0, 0}, 0, {10, 20}, {0, 0}, {10, 20}},
      {"pivot lands at position", {50, 25}, {2, 1}, {0, 0}, 0, {7, 9}, {50, 25}, {7, 9}},
      {"pivot then scale 2", {50, 25}, {2, 1}, {0, 0}, 0, {7, 9}, {0, 0}, {-93, -16}},
      {"skew x uses y", {0, 0}, {1, 1}, {0.5f, 0}, 0, {1, 1}, {0, 10}, {6, 11}},
      {"scale before skew", {0, 0}, {2, 1}, {0.5f, 0}, 0, {0, 0}, {1, 2}, {3, 2}},
      {"skew before rotation", {0, 0}, {1, 1}, {0, 1}, h, {0, 0}, {1, 0}, {-1, 1}},
      {"positive angle turns clockwise", {0, 0}, {1, 1}, {0, 0}, h, {0, 0}, {1, 0}, {0, 1}},
      {"rotation about the pivot", {10, 0}, {1, 1}, {0, 0}, h, {100, 100}, {11, 0}, {100, 101}},
      {"mirror", {0, 0}, {-1, 1}, {0, 0}, 0, {50, 0}, {10, 3}, {40, 3}},
  };
  for (const auto& c : cases) {
    cLeaf o;
    o.transform.pivot = c.pivot;
    o.transform.scale = c.scale;
    o.transform.skew = c.skew;
    o.transform.angle = c.angle;
    o.transform.position = c.position;
    o.UpdateMatrix();
    const cPointF p = o.matrix.Transform(c.local.x, c.local.y);
    // The tolerance covers h, a rounded float whose cosine is not exactly 0.
    EXPECT_NEAR(p.x, c.expected.x, 1e-4) << c.what;
    EXPECT_NEAR(p.y, c.expected.y, 1e-4) << c.what;
  }
}

TEST(MvObjectTransform, NewObjectAndSetters) {
  cLeaf o;
  EXPECT_EQ(o.matrix, cMatrix3::Identity());
  o.SetPosition(10, 20);
  EXPECT_EQ(o.matrix.m[6], 10.0f);
  EXPECT_EQ(o.matrix.m[7], 20.0f);
  EXPECT_EQ(o.matrix.m[8], 1.0f);
  // Angle 0 gives the exact identity, not cos/sin of 0 through a rotation.
  o.transform.scale = {3, 2};
  o.UpdateMatrix();
  EXPECT_EQ(o.matrix.m[0], 3.0f);
  EXPECT_EQ(o.matrix.m[1], 0.0f);
  EXPECT_EQ(o.matrix.m[3], 0.0f);
  EXPECT_EQ(o.matrix.m[4], 2.0f);

  // SetScale leaves the matrix, so the bounds still show the old scale.
  cLeaf s;
  const cRect before = s.GetBounds(true);
  s.SetScale(2, 2);
  EXPECT_EQ(s.transform.scale, (cPointF{2, 2}));
  EXPECT_EQ(s.GetBounds(true), before);
  s.UpdateMatrix();
  EXPECT_EQ(s.GetBounds(true), (cRect{0, 0, 20, 20}));
  s.SetAngle(0.25f);
  EXPECT_EQ(s.transform.angle, 0.25f);
  s.SetSkew(0.5f, 0);
  // Local (0, 10) scales to (0, 20), skews to (10, 20) and turns to x = 10 cos 0.25 - 20 sin 0.25,
  // so SetSkew rebuilds the matrix with the scale and angle as well.
  EXPECT_NEAR(s.matrix.Transform(0, 10).x, 2 * 0.5f * 10 * std::cos(0.25f) - 20 * std::sin(0.25f),
              1e-4);
}

TEST(MvObjectTransform, TransformedBoundsOfQuarterPi) {
  cLeaf o;
  o.SetAngle(0.7853982f);
  // The turned corners reach x = -7.07 and 7.07 and y = 14.14. Each side is rounded outward, so
  // the box covers the whole shape.
  EXPECT_EQ(o.GetTransformedBounds({0, 0, 10, 10}), (cRect{-8, 0, 8, 15}));
}

TEST(MvObjectTransform, IsTransformed) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct {
    float angle;
    cPointF scale, skew;
    bool expected;
  } cases[] = {
      {0, {1, 1}, {0, 0}, false}, {0.1f, {1, 1}, {0, 0}, true}, {0, {1, -1}, {0, 0}, true},
      {0, {2, 1}, {0, 0}, true},  {0, {1, 1}, {0, 0.1f}, true}, {0, {1, 1}, {-0.1f, 0}, true},
      {nan, {1, 1}, {0, 0}, true}, {0, {nan, 1}, {0, 0}, true},
  };
  for (const auto& c : cases) {
    cLeaf o;
    o.transform.angle = c.angle;
    o.transform.scale = c.scale;
    o.transform.skew = c.skew;
    // NaN counts as transformed, as a test for "differs from the default" gives. The negative skew
    // row rules out a mere "greater than 0" test.
    EXPECT_EQ(o.IsTransformed(), c.expected) << c.angle << " " << c.scale.x << " " << c.skew.x;
  }
  cLeaf moved;
  moved.SetPosition(5, 5);
  EXPECT_FALSE(moved.IsTransformed());
}

TEST(MvObjectTransform, Flip) {
  const cRect r{0, 0, 100, 50};
  cLeaf both;
  both.transform.angle = 0.5f;
  both.transform.skew = {0.25f, -0.75f};
  both.SetPosition(10, 5);
  // Two mirrors together equal a half turn, so angle and skew keep their values; the position
  // becomes (100 - 10, 50 - 5).
  both.Flip(true, true, r);
  EXPECT_EQ(both.transform.angle, 0.5f);
  EXPECT_EQ(both.transform.scale, (cPointF{-1, -1}));
  EXPECT_EQ(both.transform.skew, (cPointF{0.25f, -0.75f}));
  EXPECT_EQ(both.transform.position, (cPoint{90, 45}));

  cLeaf h;
  h.transform.angle = 0.5f;
  h.transform.skew = {0.25f, -0.75f};
  h.SetPosition(10, 5);
  h.Flip(true, false, r);
  // A single mirror reverses the sense of rotation: the angle becomes a full turn minus itself,
  // and both skews change sign.
  EXPECT_EQ(h.transform.angle, 6.2831855f - 0.5f);
  EXPECT_EQ(h.transform.scale, (cPointF{-1, 1}));
  EXPECT_EQ(h.transform.skew, (cPointF{-0.25f, 0.75f}));
  EXPECT_EQ(h.transform.position, (cPoint{90, 5}));
  EXPECT_NEAR(h.matrix.m[6], 90.0f, 0);

  cLeaf v;
  v.SetPosition(10, 5);
  v.Flip(false, true, r);
  EXPECT_EQ(v.transform.angle, 0.0f);  // angle 0 stays 0
  EXPECT_EQ(v.transform.scale, (cPointF{1, -1}));
  EXPECT_EQ(v.transform.position, (cPoint{10, 45}));
  EXPECT_EQ(v.matrix.m[4], -1.0f);
}

TEST(MvObjectTransform, Rotate90) {
  const cRect r{2, 3, 100, 50};
  cLeaf cw;
  cw.SetPosition(10, 5);
  EXPECT_TRUE(cw.Rotate90(true, r));
  EXPECT_EQ(cw.transform.angle, 1.5707964f);
  // Works out to (98, 11). The rectangle starts at (2, 3) rather than the origin so that a dropped
  // left or top term shows.
  EXPECT_EQ(cw.transform.position, (cPoint{100 + 3 - 5, 10 - 2 + 3}));
  EXPECT_NEAR(cw.matrix.m[6], 98.0f, 0);

  cLeaf ccw;
  ccw.SetPosition(10, 5);
  EXPECT_TRUE(ccw.Rotate90(false, r));
  // Turning back from 0 wraps to three quarters of a turn instead of going negative.
  EXPECT_NEAR(ccw.transform.angle, 6.2831855f - 1.5707964f, 1e-6);
  EXPECT_EQ(ccw.transform.position, (cPoint{2 + 5 - 3, 50 + 2 - 10}));

  for (bool clockwise : {true, false}) {
    cLeaf o;
    o.transform.angle = 0.3f;
    o.SetPosition(10, 5);
    // Four turns must close the circle. Clockwise the position runs (10, 5), (95, 10), (90, 95),
    // (5, 90), (10, 5), in integers and so without drift.
    for (int i = 0; i < 4; ++i) {
      o.Rotate90(clockwise, {0, 0, 100, 100});
      EXPECT_GE(o.transform.angle, 0.0f);
      EXPECT_LT(o.transform.angle, 6.2831855f);
    }
    EXPECT_NEAR(o.transform.angle, 0.3f, 1e-5);
    EXPECT_EQ(o.transform.position, (cPoint{10, 5}));
  }
}

TEST(MvObjectTransform, ResetRotationAround) {
  cLeaf o;
  o.transform.angle = 0.5f;
  o.transform.scale = {2, 3};
  o.transform.skew = {0.1f, 0};
  o.SetPosition(110, 100);
  o.ResetRotationAround({100, 100});
  // d = (10, 0) turned by -0.5: (10 cos 0.5, -10 sin 0.5) = (8.78, -4.79).
  EXPECT_EQ(o.transform.position, (cPoint{108, 95}));
  // Angle and scale go back to neutral, but the skew survives.
  EXPECT_EQ(o.transform.angle, 0.0f);
  EXPECT_EQ(o.transform.scale, (cPointF{1, 1}));
  EXPECT_EQ(o.transform.skew, (cPointF{0.1f, 0}));
  EXPECT_EQ(o.matrix.m[6], 108.0f);
}

TEST(MvObjectBase, DefaultsCopyAndHitTest) {
  cLeaf o({0, 0, 4, 4});
  EXPECT_EQ(o.visible, 1);
  EXPECT_EQ(o.locked, 0);
  EXPECT_EQ(o.expanded, 1);
  EXPECT_EQ(o.tagHue, -1);
  EXPECT_EQ(o.GetMemorySize(), 136);
  o.name = u"layer";
  o.tagHue = 120;
  o.dropMark = 1;
  o.italicName = 1;
  o.SetPosition(3, 4);
  auto copy = o.Clone();
  EXPECT_TRUE(copy->name == o.name);
  EXPECT_EQ(copy->tagHue, 120);
  EXPECT_EQ(copy->dropMark, 1);
  EXPECT_EQ(copy->italicName, 1);
  EXPECT_EQ(copy->matrix, o.matrix);
  // Base hit test: inside the bounds, right and bottom exclusive.
  EXPECT_TRUE(o.HitTest({3, 4}, true));
  EXPECT_TRUE(o.HitTest({6, 7}, false));
  // The 4 x 4 leaf at (3, 4) ends at (7, 8), so x = 7 is the first column outside.
  EXPECT_FALSE(o.HitTest({7, 7}, false));
  EXPECT_FALSE(o.HitTest({6, 8}, false));
}

}  // namespace
