#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "raster/region_mask.h"

using Painter::cRegionMask;

namespace {

cRegionMask Block(int x, int y, int w, int h, std::uint8_t v = 255) {
  cRegionMask m;
  EXPECT_TRUE(m.CreateFilled(w, h, v));
  m.x = x;
  m.y = y;
  m.empty = false;
  return m;
}

// Canvas rows [y0, y1) x [x0, x1) as text: '#' 255, '.' 0, '+' between.
std::string Canvas(const cRegionMask& m, int x0, int y0, int x1, int y1) {
  std::string s;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      int v = m.ValueAt(x, y);
      s += v == 0 ? '.' : v == 255 ? '#' : '+';
    }
    s += '\n';
  }
  return s;
}

struct Placement { int x, y, w, h; bool empty; };

void ExpectPlacement(const cRegionMask& m, Placement p) {
  EXPECT_EQ(m.x, p.x);
  EXPECT_EQ(m.y, p.y);
  EXPECT_EQ(m.width, p.w);
  EXPECT_EQ(m.height, p.h);
  EXPECT_EQ(m.empty, p.empty);
}

TEST(RegionMask, GrowShrinkAndBorderPositionsAndSizes) {
  struct Case { const char* name; Placement start; char op; int n; Placement result; };
  const Case cases[] = {
      {"grow 2 of a dot", {10, 10, 1, 1, false}, 'g', 2, {8, 8, 5, 5, false}},
      {"grow 3 of a block", {-4, 6, 10, 3, false}, 'g', 3, {-7, 3, 16, 9, false}},
      {"shrink 1 of 3x3", {10, 10, 3, 3, false}, 's', 1, {11, 11, 1, 1, false}},
      {"shrink 2 of 3x3", {10, 10, 3, 3, false}, 's', 2, {12, 12, 0, 0, true}},
      {"shrink 1 of 10x2", {0, 0, 10, 2, false}, 's', 1, {1, 1, 0, 0, true}},
      {"border 3 of 10x10", {0, 0, 10, 10, false}, 'b', 3, {-2, -2, 14, 14, false}},
      {"border 1 of 4x4", {5, 5, 4, 4, false}, 'b', 1, {4, 4, 6, 6, false}},
      {"border 4 of 2x2", {0, 0, 2, 2, false}, 'b', 4, {-2, -2, 6, 6, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cRegionMask m = Block(c.start.x, c.start.y, c.start.w, c.start.h);
    if (c.op == 'g') m.Grow(c.n);
    if (c.op == 's') m.Shrink(c.n);
    if (c.op == 'b') m.Border(c.n);
    ExpectPlacement(m, c.result);
    EXPECT_EQ(m.HasData(), c.result.w > 0);
  }
}

TEST(RegionMask, GrowFillsTheDiscAndShrinkKeepsTheCore) {
  cRegionMask m = Block(10, 10, 1, 1);
  m.Grow(2);
  EXPECT_EQ(Canvas(m, 8, 8, 13, 13), "#####\n#####\n#####\n#####\n#####\n");
  m.Grow(1);  // radius-1 disc is the full 3x3 square
  EXPECT_EQ(Canvas(m, 7, 7, 14, 14).find('.'), std::string::npos);
  cRegionMask s = Block(10, 10, 3, 3);
  s.Shrink(1);
  EXPECT_EQ(s.ValueAt(11, 11), 255);
  EXPECT_EQ(s.ValueAt(10, 10), 0);
  // Shrinking a mask whose edge touches its own border erodes that edge:
  // a soft pixel in the middle carries its value into the smaller mask.
  cRegionMask t = Block(0, 0, 5, 5);
  t.At(2, 2) = 40;
  t.Shrink(1);
  EXPECT_EQ(Canvas(t, 1, 1, 4, 4), "+++\n+++\n+++\n");
  EXPECT_EQ(t.ValueAt(3, 3), 40);
}

TEST(RegionMask, BorderIsARingAroundTheFormerEdge) {
  cRegionMask m = Block(0, 0, 10, 10);
  m.Border(3);
  for (int y = -3; y <= 12; ++y)
    for (int x = -3; x <= 12; ++x) {
      bool ring = x >= -2 && x <= 11 && y >= -2 && y <= 11 && !(x >= 1 && x <= 8 && y >= 1 && y <= 8);
      ASSERT_EQ(m.ValueAt(x, y), ring ? 255 : 0) << x << "," << y;
    }
  // Too small to erode: the border is the dilation alone.
  cRegionMask dot = Block(0, 0, 1, 1);
  dot.Border(2);
  EXPECT_EQ(Canvas(dot, -1, -1, 2, 2), "###\n###\n###\n");
}

TEST(RegionMask, GrowAndBorderOfAMaskWithoutDataGiveZeros) {
  cRegionMask m;
  m.Grow(3);
  ExpectPlacement(m, {-3, -3, 6, 6, true});
  EXPECT_TRUE(m.IsEmpty());
  cRegionMask b;
  b.Border(5);
  ExpectPlacement(b, {-3, -3, 6, 6, true});
  EXPECT_TRUE(b.IsEmpty());
}

// The flag follows the bytes: an operation that leaves only zeros sets it,
// one that leaves a non-zero byte clears it.
TEST(RegionMask, GrowShrinkAndBorderKeepTheEmptyFlag) {
  struct Case { const char* name; bool dotOnly; bool flagBefore; char op; int n; bool empty; };
  const Case cases[] = {
      {"shrink removes a lone dot", true, false, 's', 1, true},
      {"shrink keeps a solid core", false, false, 's', 1, false},
      {"border 0 leaves nothing", false, false, 'b', 0, true},
      {"grow of a dot under a stale flag", true, true, 'g', 1, false},
      {"border of a dot under a stale flag", true, true, 'b', 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cRegionMask m = Block(0, 0, 3, 3, c.dotOnly ? 0 : 255);
    m.At(1, 1) = 255;
    m.empty = c.flagBefore;
    if (c.op == 'g') m.Grow(c.n);
    if (c.op == 's') m.Shrink(c.n);
    if (c.op == 'b') m.Border(c.n);
    EXPECT_EQ(m.empty, c.empty);
    EXPECT_EQ(m.IsEmpty(), c.empty);
  }
}

TEST(RegionMask, CropToRect) {
  struct Case { Placement start; cRect rect; Placement result; int probeX, probeY; };
  const Case cases[] = {
      {{0, 0, 10, 10, false}, {5, 5, 20, 20}, {0, 0, 5, 5, false}, 5, 5},
      {{3, 4, 10, 10, false}, {0, 0, 8, 8}, {3, 4, 5, 4, false}, 3, 4},
      {{-5, -5, 10, 10, false}, {-2, 0, 3, 100}, {0, 0, 5, 5, false}, -2, 0},
  };
  for (const Case& c : cases) {
    cRegionMask m = Block(c.start.x, c.start.y, c.start.w, c.start.h);
    // Mark the old byte that must end up at the new mask's (0, 0).
    int ox = c.probeX - c.start.x, oy = c.probeY - c.start.y;
    m.At(ox, oy) = 77;
    m.CropToRect(c.rect);
    ExpectPlacement(m, c.result);
    int nx = c.probeX - c.rect.left, ny = c.probeY - c.rect.top;
    EXPECT_EQ(m.ValueAt(nx, ny), 77);
  }
  // No overlap: no data; without data nothing changes.
  cRegionMask m = Block(0, 0, 4, 4);
  m.CropToRect({10, 10, 20, 20});
  EXPECT_FALSE(m.HasData());
  cRegionMask none;
  none.x = 7;
  none.CropToRect({0, 0, 5, 5});
  EXPECT_EQ(none.x, 7);
  EXPECT_FALSE(none.HasData());
}

// Canvas positions at the ends of the int32 range: the differences are taken in
// 64 bits, and bytes whose place cannot be named in int32 are cropped away.
TEST(RegionMask, CropAndBoundsAtTheInt32Limits) {
  constexpr int lo = INT32_MIN, hi = INT32_MAX;
  // A rectangle reaching to the top of the range over a mask at its bottom.
  cRegionMask m = Block(lo, 0, 4, 1);
  m.At(1, 0) = 77;
  m.CropToRect({lo + 1, 0, hi, 1});
  ExpectPlacement(m, {0, 0, 3, 1, false});
  EXPECT_EQ(m.At(0, 0), 77);

  // The whole range as the rectangle: the mask at (10, 10) would move to 2^31 + 10.
  cRegionMask far = Block(10, 10, 4, 4);
  far.CropToRect({lo, lo, hi, hi});
  EXPECT_FALSE(far.HasData());

  // Bounds stop at the end of the range.
  const cRegionMask top = Block(hi - 2, hi - 1, 4, 3);
  EXPECT_EQ(top.PlacedBounds(), (cRect{hi - 2, hi - 1, hi, hi}));
  const cRegionMask beyond = Block(hi, 0, 4, 1);
  EXPECT_EQ(beyond.PlacedBounds(), cRect());
  const cRegionMask bottom = Block(lo, lo, 2, 2);
  EXPECT_EQ(bottom.PlacedBounds(), (cRect{lo, lo, lo + 2, lo + 2}));
}

TEST(RegionMask, SetOperations) {
  cRegionMask a = Block(0, 0, 6, 4);
  cRegionMask b = Block(4, 2, 5, 5);
  cRegionMask r;
  EXPECT_FALSE(cRegionMask::Union(r, a, b));
  ExpectPlacement(r, {0, 0, 9, 7, false});
  EXPECT_EQ(Canvas(r, 0, 0, 9, 7),
            "######...\n######...\n#########\n#########\n....#####\n....#####\n....#####\n");
  EXPECT_FALSE(cRegionMask::Subtract(r, a, b));
  ExpectPlacement(r, {0, 0, 6, 4, false});
  EXPECT_EQ(Canvas(r, 0, 0, 6, 4), "######\n######\n####..\n####..\n");
  EXPECT_FALSE(cRegionMask::Intersect(r, a, b));
  ExpectPlacement(r, {4, 2, 2, 2, false});
  EXPECT_EQ(Canvas(r, 3, 1, 7, 5), "....\n.##.\n.##.\n....\n");
  // The operands are left as they were.
  ExpectPlacement(a, {0, 0, 6, 4, false});
  ExpectPlacement(b, {4, 2, 5, 5, false});
}

TEST(RegionMask, SetOperationsUseTheNonZeroBoundsAndMixSoftValues) {
  // Zero margins around the ink do not widen the result.
  cRegionMask a = Block(0, 0, 10, 10, 0);
  a.FillSpan(2, 3, 5);
  cRegionMask soft = Block(3, 3, 1, 1, 128);
  cRegionMask r;
  cRegionMask::Union(r, a, soft);
  ExpectPlacement(r, {2, 3, 3, 1, false});
  EXPECT_EQ(r.ValueAt(3, 3), 255);
  cRegionMask::Subtract(r, a, soft);
  EXPECT_EQ(r.ValueAt(3, 3), 127);
  EXPECT_EQ(r.ValueAt(2, 3), 255);
  cRegionMask::Intersect(r, a, soft);
  ExpectPlacement(r, {3, 3, 1, 1, false});
  EXPECT_EQ(r.ValueAt(3, 3), 128);
}

TEST(RegionMask, SetOperationEdgeCases) {
  cRegionMask a = Block(2, 3, 4, 4);
  cRegionMask none, r;
  // With a mask without data: a copy of the other at its bounds.
  EXPECT_FALSE(cRegionMask::Union(r, a, none));
  ExpectPlacement(r, {2, 3, 4, 4, false});
  EXPECT_FALSE(cRegionMask::Union(r, none, a));
  ExpectPlacement(r, {2, 3, 4, 4, false});
  // Disjoint bounds intersect to nothing.
  cRegionMask far = Block(50, 50, 2, 2);
  EXPECT_TRUE(cRegionMask::Intersect(r, a, far));
  EXPECT_TRUE(r.empty);
  EXPECT_FALSE(r.HasData());
  // A 0/255 mask minus itself is all zero and empty; result may alias an operand.
  EXPECT_TRUE(cRegionMask::Subtract(a, a, a));
  EXPECT_TRUE(a.empty);
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_TRUE(cRegionMask::Union(r, none, none));
  EXPECT_FALSE(r.HasData());
}

TEST(RegionMask, MoveFromLeavesTheOtherEmpty) {
  cRegionMask a = Block(3, 4, 5, 6, 200);
  std::uint8_t* buffer = a.data;
  cRegionMask b = Block(0, 0, 2, 2);
  b.MoveFrom(a);
  ExpectPlacement(b, {3, 4, 5, 6, false});
  EXPECT_EQ(b.data, buffer);
  EXPECT_TRUE(b.owns);
  EXPECT_EQ(b.ValueAt(7, 9), 200);
  // The other mask no longer refers to the buffer at all.
  EXPECT_EQ(a.data, nullptr);
  EXPECT_FALSE(a.owns);
  EXPECT_EQ(a.width, 0);
  EXPECT_TRUE(a.empty);
  // Both can be used and destroyed independently afterwards.
  a.Grow(1);
  EXPECT_EQ(a.width, 2);
  b.MoveFrom(b);
  EXPECT_EQ(b.data, buffer);
}

}  // namespace
