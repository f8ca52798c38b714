// The transform box: handle layout and hit order, drags under each constraint,
// bounds and arrow keys. Expected values are worked by hand from the box's rules.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "editor/tools/tool.h"
#include "editor/tools/transform_box.h"

namespace {

using Box = cTransformBox;
// Handle size in view pixels, odd on purpose of the arithmetic below: half of 7 truncates to 3, so
// a handle about anchor a covers a - 3 up to but not including a + 4. An anchor at 50 gives
// 47..54. Changing it shifts nearly every expected rectangle and hit in the layout tests.
constexpr cPoint kMetric{7, 7};
// Radians in one degree. Angles are kept in radians, so the tests multiply by this to feed an
// angle in and divide by it to compare in degrees.
constexpr float kDegree = 3.14159265f / 180.0f;

// A box on identity placement: matrix identity, rotation centre at centre.
Box Plain(const cRect& local, cPoint centre, std::uint32_t flags) {
  // The offset, angle and scale are neutral, so local, scene and canvas coordinates coincide and a
  // drag delta can be added to the rectangle by hand. SetUp leaves the flags alone, which is why
  // they can be assigned first.
  Box box;
  box.flags = flags;
  box.SetUp(cPoint{0, 0}, 0.0f, cPointF{1, 1}, centre, local);
  return box;
}

// The view size is the canvas size times denominator over numerator, so the arguments read the
// opposite way to a zoom factor: Zoom(1, 2) doubles and Zoom(2, 1) halves.
cCoordMapping Zoom(std::int32_t numerator, std::int32_t denominator) {
  cCoordMapping m;
  m.numeratorX = m.numeratorY = numerator;
  m.denominatorX = m.denominatorY = denominator;
  return m;
}

// Stands in for the real keyboard: a key counts as held exactly while its code is in the set, so
// each test row can state its own modifiers.
class cKeyHost : public cToolHost {
 public:
  bool IsKeyDown(std::int32_t key) override { return down.count(key) != 0; }
  std::set<std::int32_t> down;
};

// Installs the fake host for the length of one test. The host is a member of the fixture and dies
// with it, so TearDown has to clear the registered pointer or later code would be left with a
// dangling one.
class TransformBoxKeys : public ::testing::Test {
 protected:
  void SetUp() override { SetToolHost(&host); }
  void TearDown() override { SetToolHost(nullptr); }
  cKeyHost host;
};

// The first point and the centre play different parts: (30, 40) is where local (0, 0) lands, while
// (100, 70) becomes placement.position. SetUp must then solve the pivot from the centre, clear the
// skew and leave the flags as they were.
TEST(TransformBox, SetUpRebuildsTheMatrixFromThePlacement) {
  Box box;
  box.flags = 0x1AB;
  box.SetUp(cPoint{30, 40}, 0.5f, cPointF{2, 1.5f}, cPoint{100, 70}, cRect(0, 0, 10, 20));
  EXPECT_EQ(box.flags, 0x1ABu);
  EXPECT_EQ(box.placement.position, (cPoint{100, 70}));
  EXPECT_EQ(box.placement.skew, (cPointF{}));
  // scale, then rotation, then the offset: local (10, 0) -> (20, 0) turned by 0.5 + (30, 40).
  const cPointF p = box.matrix.Transform(10, 0);
  // The rotated x axis is (cos, sin) with y pointing down, so a positive angle turns clockwise on
  // screen. The scale of 2 is applied before the turn, hence the radius of 20 for a local distance
  // of 10.
  EXPECT_NEAR(p.x, 30 + 20 * std::cos(0.5f), 1e-3);
  EXPECT_NEAR(p.y, 40 + 20 * std::sin(0.5f), 1e-3);
  // The pivot is the local point that lands on the centre.
  const cPointF c = box.matrix.Transform(box.placement.pivot.x, box.placement.pivot.y);
  EXPECT_NEAR(c.x, 100, 1e-3);
  EXPECT_NEAR(c.y, 70, 1e-3);
}

// The object turns about (12, -8), the box about (40, 50). Both can describe the same matrix only
// if the pivot is solved anew for the new centre, so the test compares matrices and never expects
// the object's pivot to survive. The negative scale and the skew make sure that no part of the
// placement is dropped on the way.
TEST(TransformBox, SetFromPlacementKeepsTheObjectsMatrixAboutAnotherCentre) {
  Morlaven::cMvTransform object;
  object.position = {12, -8};
  object.angle = 1.0f;
  object.scale = {0.5f, -2.0f};
  object.skew = {0.25f, 0.0f};
  object.pivot = {3, 4};
  cMatrix3 expected;
  Morlaven::cMvObject::UpdateMatrix(object, expected);
  Box box;
  box.SetFromPlacement(object, cPoint{40, 50}, cRect(0, 0, 30, 20));
  EXPECT_EQ(box.placement.position, (cPoint{40, 50}));
  EXPECT_EQ(box.placement.skew, object.skew);
  // The pivot comes out of float arithmetic, so the nine elements are compared with a tolerance;
  // the position and skew above are copied values and must match exactly.
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(box.matrix.m[i], expected.m[i], 1e-3) << i;
  EXPECT_EQ(box.rect, cRect(0, 0, 30, 20));
}

// The numbers tell truncation from its neighbours: -8.5 would become -9 if rounded down, and must
// become -8. In y the mapping only shifts by 7, so 2 and 12 become 9 and 19. The corners come out
// in the order left-top, right-top, right-bottom, left-bottom.
TEST(TransformBox, CornersToViewTruncatesTowardZero) {
  Box box = Plain(cRect(1, 2, 11, 12), cPoint{0, 0}, 0);
  cCoordMapping m;
  m.destinationX = 10, m.destinationY = 0;
  m.numeratorX = 2, m.denominatorX = 3;  // x: (s - 10) * 3 / 2 + 5
  m.numeratorY = 1, m.denominatorY = 1;
  m.sourceX = 5, m.sourceY = 7;
  cPoint v[4];
  box.CornersToView(v, box.rect, m);
  // (1 - 10) * 1.5 + 5 = -8.5 -> -8; (11 - 10) * 1.5 + 5 = 6.5 -> 6.
  EXPECT_EQ(v[0], (cPoint{-8, 9}));
  EXPECT_EQ(v[1], (cPoint{6, 9}));
  EXPECT_EQ(v[2], (cPoint{6, 19}));
  EXPECT_EQ(v[3], (cPoint{-8, 19}));
}

TEST(TransformBox, HandleRectanglesOfAnUprightBox) {
  const Box box = Plain(cRect(0, 0, 100, 100), cPoint{50, 50}, 0x1AB);
  // Corner rotation handles sit one u and one v beyond their corner: kind 15 is P0 - u - v = (-7,
  // -7), giving (-10, -10, -3, -3). Edge bands 19 to 22 reach 3 to each side of the edge and stop
  // 3 short of its corners, so they are 6 thick rather than 7.
  struct cRow {
    // The sides are numbered in two orders. Kinds 3 to 6, 11 to 14 and 19 to 22 run left, top,
    // right, bottom, but the skew kinds 24 to 27 run left, right, top, bottom. Kinds 24 and 11
    // therefore share a rectangle, as do 25 and 13, 26 and 12, 27 and 14; only the hit order and
    // the flags tell them apart.
    std::int32_t kind;
    cRect rect;
  };
  // Corners P0 (0,0), P1 (100,0), P2 (100,100), P3 (0,100); u = (7,0), v = (0,7).
  const cRow rows[] = {
      {3, {-3, 47, 4, 54}},     {4, {47, -3, 54, 4}},      {5, {97, 47, 104, 54}},   {6, {47, 97, 54, 104}},
      {7, {-3, -3, 4, 4}},      {8, {97, -3, 104, 4}},     {9, {-3, 97, 4, 104}},    {10, {97, 97, 104, 104}},
      {11, {-10, 47, -3, 54}},  {12, {47, -10, 54, -3}},   {13, {104, 47, 111, 54}}, {14, {47, 104, 54, 111}},
      {15, {-10, -10, -3, -3}}, {16, {104, -10, 111, -3}}, {17, {-10, 104, -3, 111}}, {18, {104, 104, 111, 111}},
      {19, {-3, 3, 3, 97}},     {20, {3, -3, 97, 3}},      {21, {97, 3, 103, 97}},   {22, {3, 97, 97, 103}},
      {23, {47, 47, 54, 54}},   {24, {-10, 47, -3, 54}},   {25, {104, 47, 111, 54}}, {26, {47, -10, 54, -3}},
      {27, {47, 104, 54, 111}},
      // Outside 3..27: the local rectangle unchanged.
      {0, {0, 0, 100, 100}},    {2, {0, 0, 100, 100}},     {28, {0, 0, 100, 100}},
  };
  for (const cRow& row : rows) {
    cRect r;
    box.HandleRectInView(r, cCoordMapping(), row.kind, kMetric);
    EXPECT_EQ(r, row.rect) << "kind " << row.kind;
  }
}

// On an upright box u and v have a single non-zero part each, so a mix-up of the axes would go
// unseen. Here u leans with the top edge: 5.6 and 4.2 truncate to 5 and 4, and handles beyond the
// right side shift down as well as right.
TEST(TransformBox, HandleOffsetsFollowASlantedEdge) {
  // Skew y 0.75: P1 = (40, 30), |P0P1| = 50, u = (7*40/50, 7*30/50) = (5, 4) truncated;
  // P3 = (0, 20), v = (0, 7); P2 = (40, 50).
  Morlaven::cMvTransform slant;
  slant.skew = {0.0f, 0.75f};
  Box box;
  box.SetFromPlacement(slant, cPoint{0, 0}, cRect(0, 0, 40, 20));
  cPoint v[4];
  box.CornersToView(v, box.rect, cCoordMapping());
  // The rows below are worked from these corners, so a wrong corner ends the test here instead of
  // producing a list of misleading handle failures.
  ASSERT_EQ(v[1], (cPoint{40, 30}));
  ASSERT_EQ(v[2], (cPoint{40, 50}));
  struct cRow {
    std::int32_t kind;
    cRect rect;
  };
  const cRow rows[] = {
      {13, {42, 41, 49, 48}},  // mid(P1, P2) (40, 40) + u
      {16, {42, 24, 49, 31}},  // P1 + u - v = (45, 27)
      {11, {-8, 3, -1, 10}},   // mid(P0, P3) (0, 10) - u
      {12, {17, 5, 24, 12}},   // mid(P0, P1) (20, 15) - v
      {18, {42, 58, 49, 65}},  // P2 + u + v = (45, 61)
  };
  for (const cRow& row : rows) {
    cRect r;
    box.HandleRectInView(r, cCoordMapping(), row.kind, kMetric);
    EXPECT_EQ(r, row.rect) << "kind " << row.kind;
  }
}

// One point can lie in several handles, and the first match in the order wins. The rows pin that
// order, the flag bits that let each group take part, and the half-open rectangles: left and top
// belong to a handle, right and bottom do not. So x = 103 is the right resize handle (97..104) and
// x = 104 already the skew handle (104..111).
TEST(TransformBox, HitTestOrderAndExclusiveEdges) {
  struct cRow {
    const char* what;
    cRect local;
    cPoint centre;
    // Bit 0x1 alone answers only 1, the inside; with 0x4 added the surrounding band answers 2.
    // Skew needs 0x100. Edge rotation needs 0x40, which 0x1AB does not contain, so (104, 50) can
    // reach skew kind 25 there although rotation kind 13 has the same rectangle.
    std::uint32_t flags;
    // The handle size varies per row so that handles can be made to overlap. With 25 on a 24 pixel
    // box the centre covers (0, 0, 25, 25) and the left-top corner (-12, -12, 13, 13), so (5, 5)
    // lies in both.
    cPoint metric;
    cPoint point;
    std::int32_t kind;
  };
  // Wide enough that neighbouring handles of size 7 do not touch. The outer band reaches from -7
  // up to but not including 107, while the inside excludes the outline itself, so x = 0 and x =
  // 100 are not inside.
  const cRect big(0, 0, 100, 100);
  const cRow rows[] = {
      {"centre", big, {50, 50}, 0x1AB, kMetric, {50, 50}, 23},
      {"centre holds its left-top corner", big, {50, 50}, 0x1AB, kMetric, {47, 47}, 23},
      {"centre's right-bottom corner is outside it", big, {50, 50}, 0x1AB, kMetric, {54, 54}, 1},
      {"corner", big, {50, 50}, 0x1AB, kMetric, {-3, -3}, 7},
      {"corner's right edge is outside it", big, {50, 50}, 0x1AB, kMetric, {4, 4}, 1},
      {"rotation beyond the corner", big, {50, 50}, 0x1AB, kMetric, {-4, -4}, 15},
      {"right handle ends at 104", big, {50, 50}, 0x1AB, kMetric, {103, 50}, 5},
      {"skew handle starts at 104", big, {50, 50}, 0x1AB, kMetric, {104, 50}, 25},
      // Overlaps: centre over resize, resize over bands, rotation over skew.
      {"centre over a corner", {0, 0, 24, 24}, {12, 12}, 0x1AB, {25, 25}, {5, 5}, 23},
      {"corner over an edge band", big, {50, 50}, 0x1D, kMetric, {0, 3}, 7},
      {"edge band below the corner", big, {50, 50}, 0x1D, kMetric, {0, 4}, 19},
      {"edge rotation over skew", big, {50, 50}, 0x140, kMetric, {-7, 50}, 11},
      {"skew alone", big, {50, 50}, 0x100, kMetric, {-7, 50}, 24},
      // The band around the untransformed rectangle, then the inside.
      {"band just outside", big, {50, 50}, 0x5, kMetric, {-1, 50}, 2},
      {"band's outer limit", big, {50, 50}, 0x5, kMetric, {-7, 50}, 2},
      {"beyond the band", big, {50, 50}, 0x5, kMetric, {-8, 50}, 0},
      {"band ends before right + w", big, {50, 50}, 0x5, kMetric, {107, 50}, 0},
      {"band's right side", big, {50, 50}, 0x5, kMetric, {100, 50}, 2},
      {"inside", big, {50, 50}, 0x5, kMetric, {1, 50}, 1},
      {"on the outline is not inside", big, {50, 50}, 0x1, kMetric, {0, 50}, 0},
      {"on the far outline is not inside", big, {50, 50}, 0x1, kMetric, {100, 50}, 0},
      {"nothing enabled", big, {50, 50}, 0x0, kMetric, {50, 50}, 0},
  };
  for (const cRow& row : rows) {
    const Box box = Plain(row.local, row.centre, row.flags);
    EXPECT_EQ(box.HitTest(cCoordMapping(), row.point, row.metric), row.kind) << row.what;
  }
}

// On a small box the centre handle would cover most of the area used for moving, so it is left out
// of the hit test unless width and height both exceed 20. The size is measured in view pixels: a
// 20 pixel box qualifies at 200 % and a 40 pixel box fails at 50 %.
TEST(TransformBox, NoCentreHitAtTwentyViewPixels) {
  struct cRow {
    cRect local;
    cCoordMapping mapping;
    std::int32_t kind;
  };
  const cRow rows[] = {
      {cRect(0, 0, 20, 40), Zoom(1, 1), 1},  // 20 wide: never the centre
      {cRect(0, 0, 40, 20), Zoom(1, 1), 1},
      {cRect(0, 0, 21, 21), Zoom(1, 1), 23},
      {cRect(0, 0, 20, 20), Zoom(1, 2), 23},  // 40 view pixels at 200 %
      {cRect(0, 0, 40, 40), Zoom(2, 1), 1},   // 20 view pixels at 50 %
  };
  for (const cRow& row : rows) {
    // Flags 0x81 enable just the inside and the centre, so a withheld centre shows up as kind 1
    // rather than 0.
    const Box box = Plain(row.local, cPoint{row.local.right / 2, row.local.bottom / 2}, 0x81);
    // The centre is mapped to the view first, so the tested point sits exactly on the handle at
    // any zoom and only the size rule can decide the answer.
    const cPoint at{row.mapping.CanvasToClientX(box.placement.position.x),
                    row.mapping.CanvasToClientY(box.placement.position.y)};
    EXPECT_EQ(box.HitTest(row.mapping, at, kMetric), row.kind) << row.local.right << "x" << row.local.bottom;
  }
}

// An edge drag moves one side by the delta along its own axis and ignores the other part, so the 9
// in (-20, 9) has no effect. Constraint 1 derives the other dimension from the ratio, spread about
// the middle of the box. A side may pass its opposite; the rectangle is then left inverted, not
// normalised.
TEST(TransformBox, EdgeDrags) {
  struct cRow {
    const char* what;
    std::int32_t kind;
    cPoint delta;
    std::int32_t constraint;
    // An all-zero rectangle could itself be a limit, so a separate field says whether the row
    // passes one; without it DragHandle gets a null pointer.
    bool limited;
    cRect limit;
    cRect expected;
  };
  // Box (0, 0, 100, 50) on the identity, ratio 100:50.
  const cRow rows[] = {
      {"left edge out", 3, {-20, 9}, 0, false, {}, {-20, 0, 100, 50}},
      {"band drags as the edge", 19, {-20, 9}, 0, false, {}, {-20, 0, 100, 50}},
      {"right band", 21, {10, 0}, 0, false, {}, {0, 0, 110, 50}},
      {"left past right inverts", 3, {150, 0}, 0, false, {}, {150, 0, 100, 50}},
      // Constraint 1: H = -50 * 50 / 100 = -25, T = 25 + 12, B = 25 - 12.
      {"constraint 1 turns the height over too", 3, {150, 0}, 1, false, {}, {150, 37, 100, 13}},
      // W = 120, H = 60: T = 25 - 30, B = 25 + 30.
      {"constraint 1 height follows about the centre", 3, {-20, 0}, 1, false, {}, {-20, -5, 100, 55}},
      // W = 102, H = 51: the odd pixel goes below, T = 25 - 25, B = 25 + 26.
      {"constraint 1 odd height", 3, {-2, 0}, 1, false, {}, {-2, 0, 100, 51}},
      // W = 60 * 100 / 50 = 120 about c = 50.
      {"constraint 1 width follows a top edge", 4, {0, -10}, 1, false, {}, {-10, -10, 110, 50}},
      {"constraint 2 edges stay free", 4, {0, -10}, 2, false, {}, {0, -10, 100, 50}},
      {"edge held by the limit", 3, {-50, 0}, 0, true, {-30, -100, 300, 300}, {-30, 0, 100, 50}},
      {"bottom held by the limit", 6, {0, 80}, 0, true, {-100, -100, 300, 90}, {0, 0, 100, 90}},
      // Widest allowed = 2 * min(25 * 2, 25 * 2) = 100: the left edge comes back to 0.
      {"constraint 1 stops where the height meets the limit", 3, {-50, 0}, 1, true, {-30, 0, 300, 50},
       {0, 0, 100, 50}},
  };
  for (const cRow& row : rows) {
    Box box = Plain(cRect(0, 0, 100, 50), cPoint{50, 25}, 0x1AB);
    // DragHandle takes the ratio by reference and may write to it, replacing a zero by 1. Each row
    // needs its own variable, both to compile and to keep rows independent.
    cPoint ratio{100, 50};
    box.DragHandle(row.kind, row.delta, ratio, row.constraint, row.limited ? &row.limit : nullptr);
    EXPECT_EQ(box.rect, row.expected) << row.what;
  }
}

// The limit is given in scene coordinates while the edge is local. The drag asks for L = -50,
// scene -20; the limit's left is 0, so L stops at 0 - 30 = -30. Comparing L with the limit
// directly would have stopped it at 0.
TEST(TransformBox, EdgeLimitCountsTheTranslation) {
  // A crop-like box moved by (30, 40): its scene left is 30 + L.
  Box box;
  box.SetUp(cPoint{30, 40}, 0.0f, cPointF{1, 1}, cPoint{80, 65}, cRect(0, 0, 100, 50));
  cPoint ratio{1, 1};
  const cRect limit(0, 0, 200, 100);
  box.DragHandle(3, cPoint{-50, 0}, ratio, 0, &limit);
  EXPECT_EQ(box.rect, cRect(-30, 0, 100, 50));
}

// Under constraints 1 and 2 the longer side of the ratio drives and the other follows, with x
// driving on a tie. Constraints 3 and 4 fix the driver to y or x whatever the shape. The corner
// opposite the dragged one stays put. For the top-left corner the following side is laid off
// towards the pointer, which is why a pointer right of R flips the box over.
TEST(TransformBox, CornerDrags) {
  struct cRow {
    const char* what;
    cRect local;
    std::int32_t kind;
    cPoint delta;
    // Where a limit cuts the following side, the driver has to be worked back from it or the ratio
    // would be lost: B cut to 110 turns R from 250 into 220. Without a ratio only the top-left
    // corner obeys the limit, as the last two limited rows show.
    std::int32_t constraint;
    bool limited;
    cRect limit;
    cRect expected;
  };
  // One shape for each choice of driver: taller than wide, wider than tall, and the tie.
  const cRect portrait(0, 0, 100, 200), landscape(0, 0, 200, 100), square(0, 0, 100, 100);
  const cRow rows[] = {
      {"free corner", landscape, 8, {5, 7}, 0, false, {}, {0, 7, 205, 100}},
      {"other constraints are free", landscape, 8, {5, 7}, 9, false, {}, {0, 7, 205, 100}},
      // Portrait: B = 220 drives, width = 220 * 100 / 200 = 110.
      {"portrait follows y", portrait, 10, {50, 20}, 1, false, {}, {0, 0, 110, 220}},
      // Landscape: R = 220 drives, height = 220 * 100 / 200 = 110.
      {"landscape follows x", landscape, 10, {20, 50}, 1, false, {}, {0, 0, 220, 110}},
      {"square follows x", square, 10, {10, 40}, 1, false, {}, {0, 0, 110, 110}},
      {"constraint 2 keeps the ratio too", square, 10, {10, 40}, 2, false, {}, {0, 0, 110, 110}},
      // T = -20, width = 220 / 2 = 110 laid off left of R = 100 (pointer x -50 < 100).
      {"portrait top-left", portrait, 7, {-50, -20}, 1, false, {}, {-10, -20, 100, 200}},
      // Pointer x 150 >= L = 0: R = 0 + |(0 - -100) / 2| = 50.
      {"portrait corner dragged above the top", portrait, 10, {50, -300}, 1, false, {}, {0, 0, 50, -100}},
      // R = 300 cut to 250, B = 125 cut to 110, so R = 110 * 2 = 220.
      {"landscape held by the limit", landscape, 10, {100, 0}, 1, true, {0, 0, 250, 110}, {0, 0, 220, 110}},
      // B = 300 cut to 260, R = 130 cut to 120, so B = 240.
      {"portrait held by the limit", portrait, 10, {0, 100}, 1, true, {0, 0, 120, 260}, {0, 0, 120, 240}},
      // T = -100, L = 100 - 150 cut to -20, so T = 200 - 120 * 2 (T lies above B).
      {"portrait top-left held by the limit", portrait, 7, {-50, -100}, 1, true, {-20, -300, 500, 500},
       {-20, -40, 100, 200}},
      {"free top-left held by the limit", landscape, 7, {-50, -50}, 0, true, {-10, -20, 500, 500},
       {-10, -20, 200, 100}},
      {"free other corners ignore the limit", landscape, 10, {50, 50}, 0, true, {10, 10, 210, 110},
       {0, 0, 250, 150}},
      // Constraint 3: B = 110 drives, R = 0 + 110 * 2.
      {"vertical drives bottom-right", landscape, 10, {30, 10}, 3, false, {}, {0, 0, 220, 110}},
      {"vertical drives top-right", landscape, 8, {30, 10}, 3, false, {}, {0, 10, 180, 100}},
      {"vertical drives bottom-left", landscape, 9, {30, 10}, 3, false, {}, {-20, 0, 200, 110}},
      // T = 10, width 180 laid off left of R (pointer x 30 < 200).
      {"vertical top-left", landscape, 7, {30, 10}, 3, false, {}, {20, 10, 200, 100}},
      {"vertical top-left with the pointer right of R", landscape, 7, {250, 10}, 3, false, {}, {380, 10, 200, 100}},
      // Constraint 4: R = 230 drives, B = 0 + 230 / 2.
      {"horizontal drives bottom-right", landscape, 10, {30, 10}, 4, false, {}, {0, 0, 230, 115}},
      {"horizontal drives top-right", landscape, 8, {30, 10}, 4, false, {}, {0, -15, 230, 100}},
      {"horizontal drives bottom-left", landscape, 9, {30, 10}, 4, false, {}, {30, 0, 200, 85}},
      // L = -30, height 115 laid off above B (pointer y 10 < 100).
      {"horizontal top-left", landscape, 7, {-30, 10}, 4, false, {}, {-30, -15, 200, 100}},
  };
  for (const cRow& row : rows) {
    Box box = Plain(row.local, cPoint{0, 0}, 0x1AB);
    // The rectangles start at (0, 0), so right and bottom are the width and height and the ratio
    // is the box's own.
    cPoint ratio{row.local.right, row.local.bottom};
    box.DragHandle(row.kind, row.delta, ratio, row.constraint, row.limited ? &row.limit : nullptr);
    EXPECT_EQ(box.rect, row.expected) << row.what;
  }
}

// The scene delta goes through the inverse matrix before it reaches the rectangle. Both signs are
// needed: 4.5 becoming 4 fits truncation too, and only -1.5 becoming -2 shows rounding down. This
// differs from CornersToView, which truncates toward zero.
TEST(TransformBox, CornerDragOnAScaledBoxWorksInLocalPixels) {
  // Scale 2: a scene delta of (21, 9) is (10.5, 4.5) local, rounded down to (10, 4).
  Box box;
  box.SetUp(cPoint{0, 0}, 0.0f, cPointF{2, 2}, cPoint{0, 0}, cRect(0, 0, 50, 50));
  cPoint ratio{1, 1};
  box.DragHandle(10, cPoint{21, 9}, ratio, 0, nullptr);
  EXPECT_EQ(box.rect, cRect(0, 0, 60, 54));
  // The first drag has changed the rectangle, so the box is set up afresh before the second.
  box.SetUp(cPoint{0, 0}, 0.0f, cPointF{2, 2}, cPoint{0, 0}, cRect(0, 0, 50, 50));
  box.DragHandle(10, cPoint{-3, -3}, ratio, 0, nullptr);  // -1.5 rounds down to -2
  EXPECT_EQ(box.rect, cRect(0, 0, 48, 48));
}

// A move changes the placement and leaves the local rectangle alone. The limit applies to the
// moved box, not to its centre: with a right and bottom limit of 200 the box can shift by 100 at
// most, so the position stops at 150. Kind 23 moves the centre alone and is not limited.
TEST(TransformBox, MovesUnderConstraintsAndLimits) {
  struct cRow {
    const char* what;
    std::int32_t kind;
    cPoint delta;
    // Constraints 1 and 2 compare the smaller side with half the larger, in whole numbers. For
    // (10, 4) the half is 5, so y is dropped. For (-4, 9) the half is 9 / 2 = 4, so the move is
    // still diagonal: both sides take the size 9 and keep their own signs, giving (-9, 9).
    std::int32_t constraint;
    bool limited;
    // Left and top are cut first, right and bottom after. With the limit (10, 10, 60, 60) the box
    // first goes to 10..110 and is then pulled back by 50 to -40..60, so the position ends at 50 -
    // 40 = 10.
    cRect limit;
    cPoint position;
  };
  // Box (0, 0, 100, 100) at the identity, position (50, 50).
  const cRow rows[] = {
      {"free", 1, {10, 3}, 0, false, {}, {60, 53}},
      {"band moves too", 2, {10, 3}, 0, false, {}, {60, 53}},
      {"small side under half snaps to the axis", 1, {10, 4}, 1, false, {}, {60, 50}},
      {"small side at half snaps to the diagonal", 1, {10, 5}, 1, false, {}, {60, 60}},
      {"diagonal keeps its sign", 1, {-4, 9}, 2, false, {}, {41, 59}},
      {"diagonal upward", 1, {9, -6}, 1, false, {}, {59, 41}},
      {"equal sides stay", 1, {5, -5}, 1, false, {}, {55, 45}},
      {"vertical", 1, {10, 6}, 3, false, {}, {50, 56}},
      {"horizontal", 1, {10, 6}, 4, false, {}, {60, 50}},
      {"limit cuts each side", 1, {-20, 500}, 0, true, {-10, -10, 200, 200}, {40, 150}},
      {"limit holds the top", 1, {0, -80}, 0, true, {-10, -10, 200, 200}, {50, 40}},
      // A limit smaller than the box: the second cut wins, bottom and right align.
      {"limit smaller than the box", 1, {0, 0}, 0, true, {10, 10, 60, 60}, {10, 10}},
      {"centre moves freely", 23, {10, -5}, 0, false, {}, {60, 45}},
      {"centre ignores the limit", 23, {10, -5}, 0, true, {50, 50, 51, 51}, {60, 45}},
      {"centre snaps like a move", 23, {10, 4}, 1, false, {}, {60, 50}},
  };
  for (const cRow& row : rows) {
    Box box = Plain(cRect(0, 0, 100, 100), cPoint{50, 50}, 0x1AB);
    cPoint ratio{1, 1};
    box.DragHandle(row.kind, row.delta, ratio, row.constraint, row.limited ? &row.limit : nullptr);
    EXPECT_EQ(box.placement.position, row.position) << row.what;
    EXPECT_EQ(box.rect, cRect(0, 0, 100, 100)) << row.what;
  }
}

// A new position with the old pivot would shift the whole box, so dragging the centre must solve a
// matching pivot. Rotation and uneven scale are used because a pivot moved by the plain scene
// delta would happen to work on an identity box.
TEST(TransformBox, MovingTheCentreLeavesTheBoxInPlace) {
  Box box;
  box.SetUp(cPoint{10, 20}, 0.7f, cPointF{2, 0.5f}, cPoint{40, 40}, cRect(0, 0, 60, 30));
  // Taken before the drag, since DragHandle rebuilds the matrix in place.
  const cMatrix3 before = box.matrix;
  cPoint ratio{1, 1};
  box.DragHandle(23, cPoint{25, -15}, ratio, 0, nullptr);
  EXPECT_EQ(box.placement.position, (cPoint{65, 25}));
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(box.matrix.m[i], before.m[i], 1e-3) << i;
}

// A box twice as wide on the canvas as in its own pixels, local (x, y) at canvas
// (2x + 10, y + 20): after a resize its rotation centre keeps its place within the box,
// and the box stays where the drag put it.
TEST(TransformBox, AResizeCarriesTheCentreAlongWithinTheBox) {
  struct cRow {
    const char* what;
    // Canvas (110, 45) is local (50, 25), the middle of the box; (60, 45) is local (25, 25), a
    // quarter of the way across and half the way down.
    cPoint centre;  // on the canvas, before the drag
    std::int32_t kind;
    cPoint delta;
    cPoint expected;
  };
  const cRow rows[] = {
      // The middle (50, 25) of (0, 0, 120, 50) is (60, 25): canvas (130, 45).
      {"right edge 20 local pixels out", {110, 45}, 5, {40, 0}, {130, 45}},
      // (-20, 0, 100, 50): middle (40, 25), canvas (90, 45).
      {"left edge 20 local pixels out", {110, 45}, 3, {-40, 0}, {90, 45}},
      // Local (25, 25), a quarter across: in (0, 0, 120, 60) at (30, 30), canvas (70, 50).
      {"a centre off the middle, bottom-right corner", {60, 45}, 10, {40, 10}, {70, 50}},
      {"a band drags as its edge", {110, 45}, 21, {40, 0}, {130, 45}},
      {"a move leaves the centre to the move", {110, 45}, 1, {40, 6}, {150, 51}},
      {"a turn leaves it in place", {110, 45}, 13, {0, 30}, {110, 45}},
  };
  for (const cRow& row : rows) {
    SCOPED_TRACE(row.what);
    Box box;
    box.flags = 0x1AB;
    box.SetUp(cPoint{10, 20}, 0.0f, cPointF{2, 1}, row.centre, cRect(0, 0, 100, 50));
    // CarryCentreOnResize needs the box as it was to learn where the centre stood as a share of
    // the old rectangle; after the drag that rectangle is gone.
    const Box before = box;
    cPoint ratio{100, 50};
    box.DragHandle(row.kind, row.delta, ratio, 0, nullptr);
    // Saved between the two calls: the carry may change position and pivot together but must leave
    // the matrix and rectangle that the drag produced.
    const cMatrix3 dragged = box.matrix;
    const cRect rect = box.rect;
    // A separate step after DragHandle. It receives the kind because only resizes are carried: for
    // kind 1 the move has already placed the centre at (150, 51), and for kind 13 the centre is
    // the point turned about.
    CarryCentreOnResize(before, box, row.kind);
    EXPECT_EQ(box.placement.position, row.expected);
    EXPECT_EQ(box.rect, rect);
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(box.matrix.m[i], dragged.m[i], 1e-3) << i;
  }
}

// The turn is the angle between two directions from the centre: to the handle's anchor and to the
// anchor plus the delta. The anchor is the corner or edge middle of the box itself, not the spot
// further out where the handle is drawn.
TEST(TransformBox, RotationAndItsFifteenDegreeSnap) {
  struct cRow {
    const char* what;
    std::int32_t kind;
    cPoint delta;
    // Any constraint other than 0 snaps, and it snaps down to a multiple of 15, not to the
    // nearest: 29.9 gives 15 and 14.9 gives 0. A turn of about -10 is first wrapped to 350 and
    // then goes down to 345.
    std::int32_t constraint;
    float degrees;
  };
  // The centre at (0, 0); the right rotation handle's anchor at (1000, 0), the
  // top-right one's at (1000, -100), 5.71 degrees short of a full turn.
  const float corner = std::atan2(100.0f, 1000.0f) / kDegree;
  const cRow rows[] = {
      {"29.9 degrees free", 13, {-133, 499}, 0, std::atan2(499.0f, 867.0f) / kDegree},
      {"29.9 degrees snaps to 15", 13, {-133, 499}, 1, 15},
      {"snaps under constraint 3", 13, {-133, 499}, 3, 15},
      {"snaps under any other constraint", 13, {-133, 499}, 7, 15},
      {"14.9 degrees snaps to 0", 13, {-34, 257}, 1, 0},
      {"counter-clockwise wraps below 360", 13, {0, -176}, 0, 360 - std::atan2(176.0f, 1000.0f) / kDegree},
      {"and snaps to 345", 13, {0, -176}, 1, 345},
      {"clockwise across the handle's zero direction", 16, {0, 200}, 0, 2 * corner},
  };
  for (const cRow& row : rows) {
    // The large box puts the anchors 1000 pixels out, so whole-pixel deltas can come very close
    // below a multiple of 15 degrees.
    Box box = Plain(cRect(-1000, -100, 1000, 100), cPoint{0, 0}, 0x1AB);
    cPoint ratio{1, 1};
    box.DragHandle(row.kind, row.delta, ratio, row.constraint, nullptr);
    EXPECT_NEAR(box.placement.angle / kDegree, row.degrees, 1e-3) << row.what;
    EXPECT_EQ(box.rect, cRect(-1000, -100, 1000, 100)) << row.what;
  }
}

// The snap applies to the resulting angle, not to the turn. Snapping the turn would give 350 + 15
// = 365, that is 5 degrees; snapping the sum takes 370 to 10 and then to 0.
TEST(TransformBox, RotationAddsToTheCurrentAngle) {
  // At 350 degrees, turning the top-left corner handle by about 20 degrees wraps past 360.
  Box box;
  box.SetUp(cPoint{0, 0}, 350 * kDegree, cPointF{1, 1}, cPoint{0, 0}, cRect(-500, -500, 500, 500));
  const cPointF anchor = box.matrix.Transform(-500, -500);
  const cPoint a{std::int32_t(anchor.x + 0.5f), std::int32_t(anchor.y + 0.5f)};
  const float start = std::atan2(float(a.y), float(a.x));
  const float turned = start + 20 * kDegree;
  const float radius = std::hypot(float(a.x), float(a.y));
  // The delta has to be whole pixels, so the turn is only about 20 degrees. At a radius near 707
  // one pixel is roughly 0.08 degrees, which is where the tolerance of 0.1 for the free drag comes
  // from.
  const cPoint delta{std::int32_t(std::lround(radius * std::cos(turned))) - a.x,
                     std::int32_t(std::lround(radius * std::sin(turned))) - a.y};
  cPoint ratio{1, 1};
  // A copy, so that the free and the snapped drag both start from 350 degrees.
  Box free = box;
  free.DragHandle(15, delta, ratio, 0, nullptr);
  EXPECT_NEAR(free.placement.angle / kDegree, 10, 0.1);  // 370 comes back to 10
  box.DragHandle(15, delta, ratio, 1, nullptr);
  EXPECT_NEAR(box.placement.angle / kDegree, 0, 1e-3);  // and snaps to 0
}

// With the pointer or the anchor on the centre there is no direction to measure, and the drag must
// leave the angle exactly as it was. Constraint 1 is passed to show that the snap is skipped as
// well: 0.5 radians is about 28.6 degrees and would otherwise drop to 15.
TEST(TransformBox, ZeroDirectionKeepsTheAngle) {
  // The pointer lands on the rotation centre: no end direction.
  Box box;
  box.SetUp(cPoint{0, 0}, 0.5f, cPointF{1, 1}, cPoint{0, 0}, cRect(-100, -10, 100, 10));
  const cPointF anchor = box.matrix.Transform(100, 0);
  const cPoint delta{-std::int32_t(anchor.x + 0.5f), -std::int32_t(anchor.y + 0.5f)};
  cPoint ratio{1, 1};
  box.DragHandle(13, delta, ratio, 1, nullptr);
  EXPECT_EQ(box.placement.angle, 0.5f);
  // The anchor itself on the centre: no start direction.
  Box flat = Plain(cRect(0, -10, 0, 10), cPoint{0, 0}, 0x1AB);
  flat.placement.angle = 0.25f;
  // The angle was written straight into the placement, so the matrix has to be rebuilt to agree
  // with it before the drag reads it.
  flat.RebuildMatrix();
  flat.DragHandle(13, cPoint{30, 40}, ratio, 1, nullptr);
  EXPECT_EQ(flat.placement.angle, 0.25f);
}

// Kinds 24 and 25 divide the local y delta by the width, 26 and 27 the local x delta by the
// height, and the result is held within -1..1. Left and top count the opposite way to right and
// bottom, because there the far side is the one that stays.
TEST(TransformBox, SkewSaturatesAndKeepsTheOppositeCorner) {
  struct cRow {
    const char* what;
    std::int32_t kind;
    cPoint delta;
    cPointF scale;
    cPointF skew;
    // The box is shifted back after the skew so that this corner holds. For the left handle a skew
    // of -0.3 about (0, 0) would carry (100, 50) to (100, 20); the position has to make up those
    // 30 pixels.
    cPointF fixedLocal;  // the corner that stays
  };
  // Box (0, 0, 100, 50) at centre (0, 0): N / 100 for 24 and 25, K / 50 for 26 and 27.
  const cRow rows[] = {
      {"right skew", 25, {0, 30}, {1, 1}, {0, 0.3f}, {0, 0}},
      {"left skew", 24, {0, 30}, {1, 1}, {0, -0.3f}, {100, 50}},
      {"bottom skew", 27, {10, 0}, {1, 1}, {0.2f, 0}, {0, 0}},
      {"top skew", 26, {10, 0}, {1, 1}, {-0.2f, 0}, {100, 50}},
      {"saturates at +1", 25, {0, 500}, {1, 1}, {0, 1}, {0, 0}},
      {"saturates at -1", 25, {0, -500}, {1, 1}, {0, -1}, {0, 0}},
      {"left saturates at -1", 24, {0, 500}, {1, 1}, {0, -1}, {100, 50}},
      {"top saturates at +1", 26, {-900, 0}, {1, 1}, {1, 0}, {100, 50}},
      // Mirrored: the sign turns, and the local delta is the scene delta mirrored.
      {"mirrored box", 25, {0, 30}, {-1, 1}, {0, -0.3f}, {0, 0}},
  };
  for (const cRow& row : rows) {
    Box box;
    box.SetUp(cPoint{0, 0}, 0.0f, row.scale, cPoint{0, 0}, cRect(0, 0, 100, 50));
    // Measured with the matrix before the drag; the drag replaces it, and the comparison below
    // needs the corner's old place.
    const cPointF before = box.matrix.Transform(row.fixedLocal.x, row.fixedLocal.y);
    cPoint ratio{1, 1};
    box.DragHandle(row.kind, row.delta, ratio, 0, nullptr);
    EXPECT_NEAR(box.placement.skew.x, row.skew.x, 1e-6) << row.what;
    EXPECT_NEAR(box.placement.skew.y, row.skew.y, 1e-6) << row.what;
    // Moved back by whole pixels: it stays within the rounding of one.
    const cPointF after = box.matrix.Transform(row.fixedLocal.x, row.fixedLocal.y);
    EXPECT_NEAR(after.x, before.x, 1.0) << row.what;
    EXPECT_NEAR(after.y, before.y, 1.0) << row.what;
  }
}

TEST(TransformBox, DegenerateDragsChangeNothing) {
  // Exact comparison, with no tolerance: a drag that cannot be carried out must not even rebuild
  // the values with a rounding difference. The flags are not compared.
  auto same = [](const Box& a, const Box& b) {
    return a.rect == b.rect && a.placement == b.placement && a.matrix == b.matrix;
  };
  // A zero scale has no inverse: no kind changes anything.
  Box flat;
  flat.flags = 0x1AB;
  flat.SetUp(cPoint{5, 5}, 0.0f, cPointF{0, 1}, cPoint{20, 20}, cRect(0, 0, 40, 40));
  // Runs one past each end of the valid kinds 1 to 27, so the range check and the missing inverse
  // are both covered.
  for (std::int32_t kind = 0; kind <= 28; ++kind) {
    Box box = flat;
    // Zero in both parts, so the last check shows that the ratio is corrected even when the drag
    // itself changes nothing. Callers that keep the ratio between drags will see the 1s.
    cPoint ratio{0, 0};
    box.DragHandle(kind, cPoint{13, -7}, ratio, 1, nullptr);
    EXPECT_TRUE(same(box, flat)) << "kind " << kind;
    EXPECT_EQ(ratio, (cPoint{1, 1})) << "the caller's zero ratio becomes 1";
  }
  // A skew over a zero width or height keeps the skew and stays a number.
  struct cRow {
    cRect local;
    std::int32_t kind;
  };
  const cRow rows[] = {{{10, 0, 10, 50}, 24}, {{10, 0, 10, 50}, 25}, {{0, 7, 100, 7}, 26}, {{0, 7, 100, 7}, 27}};
  for (const cRow& row : rows) {
    // Kept as the reference for the comparison. A division by the zero side would leave an
    // infinity or a NaN in the copy, and neither equals the numbers held here.
    const Box thin = Plain(row.local, cPoint{0, 0}, 0x1AB);
    Box box = thin;
    cPoint ratio{1, 1};
    box.DragHandle(row.kind, cPoint{30, 30}, ratio, 0, nullptr);
    EXPECT_TRUE(same(box, thin)) << "kind " << row.kind;
  }
  // Kinds outside 1..27 change nothing.
  const Box plain = Plain(cRect(0, 0, 10, 10), cPoint{5, 5}, 0x1AB);
  for (std::int32_t kind : {0, 28, -1}) {
    Box box = plain;
    cPoint ratio{1, 1};
    box.DragHandle(kind, cPoint{3, 3}, ratio, 0, nullptr);
    EXPECT_TRUE(same(box, plain)) << "kind " << kind;
  }
}

// Here the caller gives no ratio; it is taken from the rectangle as it stands before the drag,
// 200:100. Constraint 1 then lets x drive, so R = 220 gives B = 110 and the pointer's y of 50 is
// ignored.
TEST(TransformBox, DragWithOffsetKeepsTheBoxesOwnRatio) {
  Box box = Plain(cRect(0, 0, 200, 100), cPoint{0, 0}, 0x1AB);
  box.DragWithOffset(10, cPoint{20, 50}, 1);
  EXPECT_EQ(box.rect, cRect(0, 0, 220, 110));
  // A zero width counts as 1: no division by zero.
  Box line = Plain(cRect(0, 0, 0, 100), cPoint{0, 0}, 0x1AB);
  line.DragWithOffset(3, cPoint{-10, 0}, 1);
  EXPECT_EQ(line.rect, cRect(-10, -450, 0, 550));  // H = 10 * 100 / 1 = 1000 about 50
}

// Left and top round down, right and bottom round up, so a fractional box is fully covered: 11 *
// 1.5 = 16.5 puts the far corner at (13.5, 18.5), which becomes (14, 19).
TEST(TransformBox, BoundsRoundOutwardAndTakeTheCentre) {
  Box box;
  box.SetUp(cPoint{-3, 2}, 0.0f, cPointF{1.5f, 1.5f}, cPoint{0, 0}, cRect(0, 0, 11, 11));
  cRect b;
  box.GetBounds(b);
  EXPECT_EQ(b, cRect(-3, 2, 14, 19));  // (-3, 2) to (13.5, 18.5)
  // Pivot (34, -8): exact in floats, so the corners stay where they were.
  box.SetUp(cPoint{-3, 2}, 0.0f, cPointF{1.5f, 1.5f}, cPoint{48, -10}, cRect(0, 0, 11, 11));
  box.GetBounds(b);
  EXPECT_EQ(b, cRect(-3, 2, 14, 19)) << "the centre counts only when it is shown";
  // With the centre shown, its point (48, -10) joins the bounds: the top goes from 2 to -10 and
  // the right from 14 to 48, while the left and bottom corners already reach further.
  box.flags = cTransformBox::kFlagCentre;
  box.GetBounds(b);
  EXPECT_EQ(b, cRect(-3, -10, 48, 19));
}

// The margin depends on which handles the flags enable. Resize handles alone need half the metric,
// rounded up, so 7 gives 4 and 21 gives 11. Flags with handles outside the box need twice the
// metric, so 7 gives 14. With neither the margin is zero.
TEST(TransformBox, HandleHalfSize) {
  struct cRow {
    std::uint32_t flags;
    cPoint metric;
    cRect expected;
  };
  const cRow rows[] = {
      {0x1AB, {7, 7}, {-14, -14, 14, 14}}, {0x48, {7, 5}, {-14, -10, 14, 10}},
      {0x19, {7, 7}, {-4, -4, 4, 4}},      {0x8, {21, 8}, {-11, -4, 11, 4}},
      {0x3, {7, 7}, {0, 0, 0, 0}},
  };
  for (const cRow& row : rows) {
    Box box;
    box.flags = row.flags;
    // Filled with ones so that the last row proves the zeros are written by the call and were not
    // there beforehand.
    cRect r{1, 1, 1, 1};
    GetHandleHalfSize(box, r, row.metric);
    EXPECT_EQ(r, row.expected) << std::hex << row.flags;
  }
}

// A point is inside when it lies strictly on the same side of all four edges. Which side that is
// depends on the winding, and a mirrored box reverses it, so both orders must give the same
// answer. A point on an edge line has a zero cross product and counts as outside.
TEST(TransformBox, PointInQuadEitherWinding) {
  const cPoint clockwise[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const cPoint counter[4] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
  for (const cPoint* quad : {clockwise, counter}) {
    EXPECT_TRUE(IsPointInQuad(quad, cPoint{5, 5}));
    EXPECT_TRUE(IsPointInQuad(quad, cPoint{1, 9}));
    EXPECT_FALSE(IsPointInQuad(quad, cPoint{0, 5}));   // on an edge line
    EXPECT_FALSE(IsPointInQuad(quad, cPoint{5, 10}));  // on an edge line
    EXPECT_FALSE(IsPointInQuad(quad, cPoint{11, 5}));
  }
  // Far coordinates do not overflow the cross products.
  const cPoint huge[4] = {{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MIN}, {INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MAX}};
  // The sides are 2^32 - 1 long and the point is 2^31 from the top, so even the differences exceed
  // 32 bits, and the product 2^63 - 2^31 just fits a signed 64-bit integer.
  EXPECT_TRUE(IsPointInQuad(huge, cPoint{0, 0}));
}

// Keys 37 to 40 are left, up, right and down; 16 is Shift, which makes the step 10 instead of 1,
// and 17 is Ctrl, which moves the right or bottom edge instead of the box. A limit of all zeros
// means no limit.
TEST_F(TransformBoxKeys, ArrowKeys) {
  struct cRow {
    const char* what;
    std::uint32_t key;
    std::set<std::int32_t> down;
    cRect limit;
    // Says whether the key is an arrow, not whether anything moved: an arrow held back by the
    // limit still answers true, and only other keys answer false.
    bool answer;
    // The limit shortens a step rather than refusing it: with the limit's left at -4, a step of 10
    // becomes 4. A box already past the limit (right side 100, limit 90) stays where it is and is
    // not pulled back.
    cPoint position;
    cRect local;
  };
  // Box (0, 0, 100, 50) at the identity, position (50, 25); bounds (0, 0, 100, 50).
  const cRect none, room(-100, -100, 300, 300);
  const cRow rows[] = {
      {"right", 39, {}, none, true, {51, 25}, {0, 0, 100, 50}},
      {"shift right moves 10", 39, {16}, none, true, {60, 25}, {0, 0, 100, 50}},
      {"left past an all-zero limit", 37, {}, none, true, {49, 25}, {0, 0, 100, 50}},
      {"up", 38, {}, room, true, {50, 24}, {0, 0, 100, 50}},
      {"ctrl down grows by one", 40, {17}, none, true, {50, 25}, {0, 0, 100, 51}},
      {"ctrl shift right grows by ten", 39, {16, 17}, none, true, {50, 25}, {0, 0, 110, 50}},
      {"held at the left of the limit", 37, {}, {0, 0, 200, 200}, true, {50, 25}, {0, 0, 100, 50}},
      {"shift left stops at the limit", 37, {16}, {-4, 0, 200, 200}, true, {46, 25}, {0, 0, 100, 50}},
      {"shift right stops at the limit", 39, {16}, {0, 0, 105, 200}, true, {55, 25}, {0, 0, 100, 50}},
      {"right at the limit stays", 39, {}, {0, 0, 100, 200}, true, {50, 25}, {0, 0, 100, 50}},
      {"right past the limit stays", 39, {}, {0, 0, 90, 200}, true, {50, 25}, {0, 0, 100, 50}},
      {"shift down stops at the limit", 40, {16}, {0, 0, 200, 53}, true, {50, 28}, {0, 0, 100, 50}},
      {"other keys are refused", 36, {16}, none, false, {50, 25}, {0, 0, 100, 50}},
      {"and so is 41", 41, {}, none, false, {50, 25}, {0, 0, 100, 50}},
  };
  for (const cRow& row : rows) {
    Box box = Plain(cRect(0, 0, 100, 50), cPoint{50, 25}, 0x1AB);
    // Replaces the whole set, so no modifier carries over from the row before.
    host.down = row.down;
    EXPECT_EQ(box.NudgeWithArrowKeys(row.key, row.limit), row.answer) << row.what;
    EXPECT_EQ(box.placement.position, row.position) << row.what;
    EXPECT_EQ(box.rect, row.local) << row.what;
    // The pivot (50, 25) stays on the position: the top moves only with the box.
    EXPECT_EQ(box.matrix.Transform(0, 0).y, float(row.position.y - 25)) << row.what;
  }
}

}  // namespace
