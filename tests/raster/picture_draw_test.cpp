#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "raster/channel.h"
#include "raster/picture.h"

using namespace Painter;

namespace {

constexpr Color kGuard = 0x5A5A5A5A;
constexpr Color kInk = 0xFF102030;

// A picture whose rect is an inner window: the frame around it is a guard
// that no drawing may touch.
struct GuardedPicture {
  cPicture pic;
  cRect inner;
  GuardedPicture(int w, int h, int margin, Color fill = 0) {
    EXPECT_TRUE(pic.Create32(w, h));
    pic.Fill(kGuard);
    inner = {margin, margin, w - margin, h - margin};
    pic.rect = {0, 0, w, h};
    pic.FillRect(inner, fill);
    pic.rect = inner;
  }
  ::testing::AssertionResult GuardIntact() const {
    for (int y = 0; y < pic.height; ++y)
      for (int x = 0; x < pic.width; ++x)
        if (!inner.Contains(x, y) && pic.GetPixel(x, y) != kGuard)
          return ::testing::AssertionFailure() << "guard pixel (" << x << "," << y << ") written";
    return ::testing::AssertionSuccess();
  }
  int Count(Color c) const {
    int n = 0;
    for (int y = inner.top; y < inner.bottom; ++y)
      for (int x = inner.left; x < inner.right; ++x) n += pic.GetPixel(x, y) == c;
    return n;
  }
  std::string Rows() const {
    std::string s;
    for (int y = inner.top; y < inner.bottom; ++y) {
      for (int x = inner.left; x < inner.right; ++x) s += pic.GetPixel(x, y) == 0 ? '.' : '#';
      s += '\n';
    }
    return s;
  }
};

cPicture Solid(int w, int h, Color c) {
  cPicture p;
  EXPECT_TRUE(p.Create32(w, h));
  p.Fill(c);
  return p;
}

TEST(PictureFill, WritesTheWholeBufferIgnoringRect) {
  cPicture p = Solid(3, 2, 0);
  p.rect = {1, 1, 2, 2};
  p.Fill(0x11223344);
  EXPECT_EQ(p.GetPixel(0, 0), 0x11223344u);
  EXPECT_EQ(p.GetPixel(2, 1), 0x11223344u);
  cPicture p8;
  ASSERT_TRUE(p8.Create(5, 2, Indexed8));
  p8.Fill(0x1234567F);
  EXPECT_EQ(p8.Row(1)[4], 0x7F);
  cPicture p16;
  ASSERT_TRUE(p16.Create(3, 1, Rgb16));
  p16.Fill(0xABCD1234);
  EXPECT_EQ(p16.Row(0)[4], 0x34);
  EXPECT_EQ(p16.Row(0)[5], 0x12);
}

TEST(PictureLines, HorizontalAndVerticalLinesClip) {
  struct Case { bool horizontal; int a, at, b; int count; };
  const Case cases[] = {
      {true, 0, 3, 8, 8},  {true, -5, 3, 100, 8}, {true, 8, 3, 20, 0}, {true, 2, 8, 6, 0},
      {true, 5, 3, 5, 0},  {false, 0, 2, 8, 8},   {false, -2, 7, 3, 3}, {false, 0, -1, 8, 0},
  };
  for (const Case& c : cases) {
    GuardedPicture g(10, 10, 1);
    if (c.horizontal) g.pic.DrawHorizontalLine(c.a + 1, c.at + 1, c.b + 1, kInk);
    else g.pic.DrawVerticalLine(c.at + 1, c.a + 1, c.b + 1, kInk);
    EXPECT_EQ(g.Count(kInk), c.count) << c.horizontal << " " << c.a << " " << c.at << " " << c.b;
    EXPECT_TRUE(g.GuardIntact());
  }
}

TEST(PictureRects, OutlinePixelCounts) {
  struct Case { cRect r; int count; cRect clipped; };
  const Case cases[] = {
      {{2, 2, 3, 3}, 1, {2, 2, 3, 3}},      // 1x1: one pixel
      {{1, 1, 4, 3}, 6, {1, 1, 4, 3}},      // 3x2: two rows, no sides
      {{1, 1, 6, 6}, 16, {1, 1, 6, 6}},     // 5x5 frame
      {{1, 1, 2, 6}, 5, {1, 1, 2, 6}},      // 1 wide: one column
      {{-5, 3, 4, 20}, 14, {1, 3, 4, 9}},  // clipped: frame of the clipped part
      {{20, 20, 30, 30}, 0, {20, 20, 30, 30}},   // outside: untouched
  };
  for (const Case& c : cases) {
    GuardedPicture g(10, 10, 1);
    cRect r = c.r;
    EXPECT_TRUE(g.pic.DrawRect(r, kInk, false));
    EXPECT_EQ(g.Count(kInk), c.count) << c.r.left << "," << c.r.top;
    EXPECT_EQ(r, c.clipped);
    EXPECT_TRUE(g.GuardIntact());
    GuardedPicture f(10, 10, 1);
    r = c.r;
    f.pic.DrawRect(r, kInk, true);
    EXPECT_EQ(f.Count(kInk), RectIsEmpty(r) || c.count == 0 ? 0 : r.Width() * r.Height());
  }
}

TEST(PictureChecker, AnchoredAtThePictureOrigin) {
  cPicture p = Solid(24, 9, 0);
  p.FillChecker({4, 0, 24, 9}, 8, 8, 0xFFAAAAAA, 0xFF555555);
  for (int x = 4; x < 8; ++x) EXPECT_EQ(p.GetPixel(x, 0), 0xFFAAAAAAu) << x;
  for (int x = 8; x < 16; ++x) EXPECT_EQ(p.GetPixel(x, 0), 0xFF555555u) << x;
  EXPECT_EQ(p.GetPixel(16, 0), 0xFFAAAAAAu);
  EXPECT_EQ(p.GetPixel(8, 8), 0xFFAAAAAAu);  // second row of cells flips
  EXPECT_EQ(p.GetPixel(3, 0), 0u);
  // Behind: opaque pixels stay, transparent ones show the pattern.
  cPicture q = Solid(16, 1, 0);
  StorePixel(q.PixelAt(9, 0), kInk);
  q.BlendChecker({0, 0, 16, 1}, 8, 8, 0xFFAAAAAA, 0xFF555555);
  EXPECT_EQ(q.GetPixel(0, 0), 0xFFAAAAAAu);
  EXPECT_EQ(q.GetPixel(8, 0), 0xFF555555u);
  EXPECT_EQ(q.GetPixel(9, 0), kInk);
  // A zero cell size draws nothing rather than dividing by zero.
  q.FillChecker({0, 0, 16, 1}, 0, 8, 0, 0);
  EXPECT_EQ(q.GetPixel(0, 0), 0xFFAAAAAAu);
}

// The checker behind a view's pixels, against the rule pixel by pixel: the cell at
// (x / w, y / h) takes the second colour when the two indices differ in parity, and
// lies behind each pixel by the behind-blend. Mostly opaque pixels with transparent
// and translucent ones between them, at cell sizes and edges that cut runs short.
TEST(PictureChecker, BlendBehindFollowsTheRuleAtEveryPixel) {
  std::mt19937 random(7);
  cPicture base;
  ASSERT_TRUE(base.Create32(67, 23));
  for (std::int32_t y = 0; y < base.height; ++y)
    for (std::int32_t x = 0; x < base.width; ++x) {
      const std::uint32_t kind = random() % 8, rgb = random() & 0xFFFFFFu;
      const std::uint32_t alpha = kind < 5 ? 255u : kind == 5 ? 0u : random() % 255;
      StorePixel(base.PixelAt(x, y), (alpha << 24) | rgb);
    }
  const Color a = 0xFFCCCCCC, b = 0x80336699;
  struct cCase {
    cRect rect;
    std::int32_t w, h;
  };
  for (const cCase& c : {cCase{{0, 0, 67, 23}, 8, 8}, cCase{{3, 2, 60, 21}, 5, 3}, cCase{{1, 0, 2, 23}, 1, 1},
                         cCase{{10, 5, 67, 6}, 7, 100}, cCase{{-4, -3, 70, 30}, 4, 4}}) {
    cPicture fast, slow;
    ASSERT_TRUE(fast.CreateCopy(base) && slow.CreateCopy(base));
    fast.BlendChecker(c.rect, c.w, c.h, a, b);
    cRect r = c.rect;
    RectIntersectInPlace(r, slow.rect);
    for (std::int32_t y = r.top; y < r.bottom; ++y)
      for (std::int32_t x = r.left; x < r.right; ++x)
        BlendColorBehindPixel(slow.PixelAt(x, y), ((x / c.w) ^ (y / c.h)) & 1 ? b : a);
    for (std::int32_t y = 0; y < base.height; ++y)
      for (std::int32_t x = 0; x < base.width; ++x)
        ASSERT_EQ(fast.GetPixel(x, y), slow.GetPixel(x, y)) << c.w << "x" << c.h << " at " << x << "," << y;
  }
}

TEST(PictureGradient, BandsInterpolateEachChannel) {
  cPicture p = Solid(3, 2, 0);
  p.FillGradientRect({0, 0, 3, 2}, true, 0xFF000000, 0xFFFFFFFF);
  EXPECT_EQ(p.GetPixel(2, 0), 0xFF000000u);
  EXPECT_EQ(p.GetPixel(0, 1), 0xFF7F7F7Fu);
  cPicture h = Solid(4, 1, 0);
  h.FillGradientRect({0, 0, 4, 1}, false, 0x00FF0080, 0xFF00FF00);
  // Band i: (from * (4 - i) + to * i) / 4, per channel.
  EXPECT_EQ(h.GetPixel(0, 0), 0x00FF0080u);
  EXPECT_EQ(h.GetPixel(1, 0), 0x3FBF3F60u);
  EXPECT_EQ(h.GetPixel(3, 0), 0xBF3FBF20u);
  // Clipped bands keep the full rectangle's steps.
  cPicture c = Solid(2, 1, 0);
  c.FillGradientRect({-2, 0, 2, 1}, false, 0xFF000000, 0xFF000064);
  EXPECT_EQ(c.GetPixel(0, 0), 0xFF000032u);
}

// Rectangles far larger than the picture (up to the whole int32 range) cost what
// the picture costs; each band keeps the colour of its place in the full
// rectangle: (from x (n - i) + to x i) / n per channel.
TEST(PictureGradient, HugeRectangleOverASmallPicture) {
  const Color from = 0x10FF2080, to = 0xF0003090;
  struct Case {
    cRect r;
    bool vertical;
  } cases[] = {{{-3, -(1 << 24), 70, 1 << 24}, true},
               {{INT32_MIN, 0, INT32_MAX, 64}, false},
               {{0, INT32_MIN, 64, INT32_MAX}, true},
               {{-(1 << 30), -5, 17, 80}, false}};
  for (const auto& c : cases) {
    cPicture p = Solid(64, 64, 0x01020304);
    p.rect = {2, 3, 60, 61};
    p.FillGradientRect(c.r, c.vertical, from, to);
    const std::int64_t n = c.vertical ? c.r.Height64() : c.r.Width64();
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        const bool inRect = p.rect.Contains(x, y) && c.r.Contains(x, y);
        Color want = 0x01020304;
        if (inRect) {
          const std::int64_t i = c.vertical ? y - std::int64_t(c.r.top) : x - std::int64_t(c.r.left);
          want = 0;
          for (int shift = 0; shift < 32; shift += 8) {
            const std::int64_t f = (from >> shift) & 255, t = (to >> shift) & 255;
            want |= Color((f * (n - i) + t * i) / n) << shift;
          }
        }
        ASSERT_EQ(p.GetPixel(x, y), want) << x << "," << y << " vertical " << c.vertical;
      }
  }
}

TEST(PictureBlend, OpacityZeroChangesNothingAndFullOpacityEqualsBlendRect) {
  std::mt19937 rng(3);
  std::uniform_int_distribution<std::uint32_t> any;
  std::uniform_int_distribution<int> alpha(0, 4);
  cPicture src, a, b, c;
  ASSERT_TRUE(src.Create32(16, 16));
  ASSERT_TRUE(a.Create32(16, 16));
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // Many fully transparent and fully opaque pixels on both sides.
      const int sa[5] = {0, 255, 1, 128, 254};
      StorePixel(src.PixelAt(x, y), (any(rng) & 0xFFFFFF) | (Color(sa[alpha(rng)]) << 24));
      StorePixel(a.PixelAt(x, y), (any(rng) & 0xFFFFFF) | (Color(sa[alpha(rng)]) << 24));
    }
  b = a;
  c = a;
  b.BlendRect({2, 1}, src, {0, 0, 16, 16});
  c.BlendRectWithOpacity({2, 1}, src, {0, 0, 16, 16}, 255);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(b.GetPixel(x, y), c.GetPixel(x, y)) << x << "," << y;
  cPicture d = a;
  d.BlendRectWithOpacity({0, 0}, src, {0, 0, 16, 16}, 0);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(d.GetPixel(x, y), a.GetPixel(x, y));
}

TEST(PictureBlend, ThroughChannelUsesCoverageAndClips) {
  GuardedPicture g(8, 8, 2);
  cChannel k;
  ASSERT_TRUE(k.CreateFilled(6, 6, 255));
  k.At(3, 3) = 0;
  g.pic.FillThroughChannel({0, 0}, kInk, k, {0, 0, 6, 6});
  EXPECT_TRUE(g.GuardIntact());
  EXPECT_EQ(g.pic.GetPixel(2, 2), kInk);
  EXPECT_EQ(g.pic.GetPixel(3, 3), 0u);
  EXPECT_EQ(g.Count(kInk), 15);
}

TEST(PictureDab, WholePixelPositionCopiesTheDabScaledByOpacity) {
  cPicture dab = Solid(2, 2, 0xFF204060);
  cPicture p = Solid(6, 6, 0);
  p.DrawDabAt({2.0f, 3.0f}, dab, {0, 0, 2, 2}, 255);
  EXPECT_EQ(p.GetPixel(2, 3), 0xFF204060u);
  EXPECT_EQ(p.GetPixel(3, 4), 0xFF204060u);
  EXPECT_EQ(p.GetPixel(4, 3), 0u);
  // A half-pixel shift spreads the dab over one more column at half weight.
  cPicture q = Solid(6, 6, 0);
  q.DrawDabAt({2.5f, 3.0f}, dab, {0, 0, 2, 2}, 255);
  EXPECT_EQ(q.GetPixel(2, 3), 0x7F204060u);
  EXPECT_EQ(q.GetPixel(3, 3), 0xFF204060u);
  EXPECT_EQ(q.GetPixel(4, 3), 0x7F204060u);
  // Dabs hanging over the picture's edge stay inside it.
  GuardedPicture g(8, 8, 2);
  cPicture big = Solid(5, 5, kInk);
  g.pic.DrawDabAt({-1.5f, 4.25f}, big, {0, 0, 5, 5}, 200);
  g.pic.DrawDabAt({4.75f, -2.5f}, big, {0, 0, 5, 5}, 200);
  EXPECT_TRUE(g.GuardIntact());
}

// Dab rectangles wider than 2^31 (their left edge at INT32_MIN) clip without
// wrapping: the part of the dab that would land on the picture lies before the
// dab's first column, so nothing is drawn (run under UBSan in the native build).
TEST(PictureDab, DabRectangleAcrossTheInt32Range) {
  const cPicture dab = Solid(2, 2, kInk);
  struct Case {
    cPointF at;
    cRect s;
  } cases[] = {{{2.0f, 3.0f}, {INT32_MIN, 0, 2, 2}},
               {{-1.9e9f, 0.0f}, {INT32_MIN, 0, 2, 2}},
               {{1.0f, 1.5f}, {0, INT32_MIN, 2, 2}}};
  for (const auto& c : cases) {
    GuardedPicture g(8, 8, 1);
    EXPECT_TRUE(g.pic.DrawDabAt(c.at, dab, c.s, 255));
    EXPECT_EQ(g.Count(0), 36) << c.at.x;
    EXPECT_TRUE(g.GuardIntact());
  }
}

TEST(PictureLines, AntiAliasedLineSplitsAlphaBetweenNeighbours) {
  cPicture p = Solid(6, 3, 0);
  p.DrawLine({0, 0}, {4, 1}, 0xFF000000 | 0x0000FF, true);
  // f = 16384: the line pixel takes 255 - (u >> 8), its lower neighbour u >> 8.
  EXPECT_EQ(ColorAlpha(p.GetPixel(0, 0)), 255);
  EXPECT_EQ(ColorAlpha(p.GetPixel(1, 0)), 191);
  EXPECT_EQ(ColorAlpha(p.GetPixel(1, 1)), 64);
  EXPECT_EQ(ColorAlpha(p.GetPixel(2, 0)), 127);
  EXPECT_EQ(ColorAlpha(p.GetPixel(2, 1)), 128);
  EXPECT_EQ(ColorAlpha(p.GetPixel(3, 0)), 63);
  EXPECT_EQ(ColorAlpha(p.GetPixel(3, 1)), 192);
  EXPECT_EQ(ColorAlpha(p.GetPixel(4, 1)), 255);
  EXPECT_EQ(ColorAlpha(p.GetPixel(4, 0)), 0);
}

TEST(PictureLines, BresenhamVisitsEveryPointOnce) {
  struct Case { cPoint a, b; int count; };
  for (Case c : {Case{{0, 0}, {7, 3}, 8}, Case{{7, 0}, {0, 7}, 8}, Case{{2, 7}, {3, 0}, 8}, Case{{4, 4}, {4, 4}, 1}}) {
    cPicture p = Solid(8, 8, 0);
    p.DrawLine(c.a, c.b, kInk, false);
    int n = 0;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) n += p.GetPixel(x, y) == kInk;
    EXPECT_EQ(n, c.count);
    EXPECT_EQ(p.GetPixel(c.a.x, c.a.y), kInk);
    EXPECT_EQ(p.GetPixel(c.b.x, c.b.y), kInk);
  }
}

// End points far outside, in every direction, with both kinds of line: the
// guard frame around the picture's rect must stay untouched.
TEST(PictureLines, RandomLinesWithFarEndPointsNeverWriteOutsideRect) {
  std::mt19937 rng(2024);
  std::uniform_int_distribution<int> far(-100000, 100000), near(-20, 60);
  for (int round = 0; round < 400; ++round) {
    GuardedPicture g(40, 30, 5);
    for (int i = 0; i < 10; ++i) {
      auto pick = [&] { return round % 2 ? cPoint{far(rng), far(rng)} : cPoint{near(rng), near(rng)}; };
      g.pic.DrawLine(pick(), pick(), 0x80FF0000, i % 2 == 0);
    }
    cRect e{near(rng), near(rng), near(rng), near(rng)};
    g.pic.DrawEllipse(e, 0x80FF0000, round % 3 == 0, round % 4 < 2);
    g.pic.PlotSubpixel({static_cast<float>(near(rng)) + 0.5f, static_cast<float>(near(rng)) + 0.25f}, kInk);
    ASSERT_TRUE(g.GuardIntact()) << "round " << round;
  }
}

TEST(PictureEllipse, ThinAndSmallCases) {
  cPicture p = Solid(3, 3, 0);
  cRect dot{1, 1, 2, 2};
  p.DrawEllipse(dot, 0xFF0000FF, true, true);
  EXPECT_EQ(ColorAlpha(p.GetPixel(1, 1)), 200);
  cPicture o = Solid(7, 7, 0x20000000);
  cRect five{0, 0, 5, 5};
  o.DrawEllipse(five, kInk, false, false);
  for (cPoint q : {cPoint{2, 0}, cPoint{2, 4}, cPoint{0, 2}, cPoint{4, 2}}) EXPECT_EQ(o.GetPixel(q.x, q.y), kInk);
  // Written, not blended: a translucent colour replaces the pixel.
  cPicture t = Solid(7, 7, kInk);
  t.DrawEllipse(five, 0x10FFFFFF, false, false);
  EXPECT_EQ(t.GetPixel(2, 0), 0x10FFFFFFu);
  // Row profile of a 1-pixel-high filled anti-aliased ellipse.
  cPicture r = Solid(4, 1, 0);
  cRect row{0, 0, 4, 1};
  r.DrawEllipse(row, 0xFF000000, true, true);
  EXPECT_EQ(ColorAlpha(r.GetPixel(0, 0)), 0);
  EXPECT_EQ(ColorAlpha(r.GetPixel(1, 0)), 180);
  EXPECT_EQ(ColorAlpha(r.GetPixel(2, 0)), 255);
}

TEST(PictureEllipse, FilledEllipsesAreSymmetricAndSolidInside) {
  for (bool aa : {false, true}) {
    cPicture p = Solid(40, 30, 0);
    cRect r{30, 25, 4, 3};  // reversed: normalised
    p.DrawEllipse(r, kInk, true, aa);
    EXPECT_EQ(r, cRect(4, 3, 30, 25));
    EXPECT_EQ(p.GetPixel(17, 14), kInk);
    EXPECT_EQ(p.GetPixel(4, 3), 0u);
    EXPECT_EQ(p.GetPixel(29, 24), 0u);
    // Top-bottom mirror symmetry of the covered set.
    for (int y = 3; y < 25; ++y)
      for (int x = 0; x < 40; ++x)
        ASSERT_EQ(ColorAlpha(p.GetPixel(x, y)), ColorAlpha(p.GetPixel(x, 27 - y))) << aa << " " << x << "," << y;
  }
}

// ---------------------------------------------------------------------------
// The ellipses as their definition walks them, pixel by pixel through the
// picture's point operations (which clip to rect). Rectangles at least 2 x 2.
// Rows at or beyond stopRow in the upper half end the walk early: a caller whose
// rect lies wholly above stopRow and in the upper half loses nothing by it.
using Wide = __int128;

struct RefEllipse {
  cPicture& p;
  cRect R;
  Color colour;
  std::int64_t stopRow = INT64_MAX;

  // Nothing when the rectangle does not overlap rect, even where the outline's
  // centre-based walk would reach one row or column past the rectangle.
  bool Overlaps() const {
    return R.left < p.rect.right && p.rect.left < R.right && R.top < p.rect.bottom && p.rect.top < R.bottom;
  }
  std::int64_t W() const { return std::int64_t(R.right) - R.left; }
  std::int64_t H() const { return std::int64_t(R.bottom) - R.top; }
  void Blend(std::int64_t x, std::int64_t y) {
    if (p.rect.Contains(std::int32_t(x), std::int32_t(y)) && x == std::int32_t(x) && y == std::int32_t(y))
      p.BlendColorAt({std::int32_t(x), std::int32_t(y)}, colour);
  }
  void Cover(std::int64_t x, std::int64_t y, std::int64_t k) {
    if (x >= p.rect.left && x < p.rect.right && y >= p.rect.top && y < p.rect.bottom)
      p.BlendPixel({std::int32_t(x), std::int32_t(y)}, colour, std::uint8_t(k));
  }
  void Write(std::int64_t x, std::int64_t y) {
    if (x >= p.rect.left && x < p.rect.right && y >= p.rect.top && y < p.rect.bottom)
      p.SetPixel({std::int32_t(x), std::int32_t(y)}, colour);
  }
  void Row(std::int64_t x0, std::int64_t y, std::int64_t x1) {
    if (y < p.rect.top || y >= p.rect.bottom) return;
    for (std::int64_t x = std::max<std::int64_t>(x0, p.rect.left); x < std::min<std::int64_t>(x1, p.rect.right); ++x)
      Blend(x, y);
  }

  // One pixel high or wide, in every kind but the anti-aliased outline: full
  // colour, or with soft a half-cosine coverage (200 for a single pixel).
  bool Thin(bool soft) {
    if (W() != 1 && H() != 1) return false;
    if (!Overlaps()) return true;
    if (W() == 1 && H() == 1) {
      if (soft) Cover(R.left, R.top, 200);
      else Blend(R.left, R.top);
      return true;
    }
    const std::int64_t n = H() == 1 ? W() : H();
    for (std::int64_t i = 0; i < n; ++i) {
      const std::int64_t x = H() == 1 ? R.left + i : R.left, y = H() == 1 ? R.top : R.top + i;
      const float c = std::cos((float(i) - float(n) * 0.5f) * 3.1415927f / float(n)) * 255.0f;
      if (soft) Cover(x, y, std::int32_t(c) & 255);
      else Blend(x, y);
    }
    return true;
  }

  // Filled, not anti-aliased: each row's span reaches one column further left.
  void Filled() {
    if (!Overlaps()) return;
    const std::int64_t rx = W() / 2, ry = H() / 2;
    const Wide A = Wide(rx) * rx, B = Wide(ry) * ry;
    auto inside = [&](std::int64_t x, std::int64_t y) { return Wide(x) * x * B + Wide(y) * y * A <= A * B; };
    if (H() % 2) Row(R.left, R.top + ry, R.right);
    std::int64_t k = 0, F = ry;
    for (;;) {
      while (F > 0 && !inside(k + 1, F - 1)) {
        --F;
        if (R.top + ry - 1 - F >= stopRow) return;
        Row(R.left - 1 + rx - k, R.top + ry - 1 - F, R.right - rx + k);
        Row(R.left - 1 + rx - k, R.bottom - ry + F, R.right - rx + k);
      }
      if (F == 0) return;
      ++k;
    }
  }

  // Filled and anti-aliased: the boundary walk at 16 sub-samples per pixel.
  void FilledSoft() {
    if (!Overlaps()) return;
    const std::int64_t rx = W() / 2, ry = H() / 2;
    const Wide A = Wide(16 * rx) * (16 * rx), B = Wide(16 * ry) * (16 * ry);
    auto inside = [&](std::int64_t x, std::int64_t y) { return Wide(x) * x * B + Wide(y) * y * A <= A * B; };
    if (H() % 2) Row(R.left, R.top + ry, R.right);
    if (W() % 2) {
      Blend(R.left + rx, R.top);
      Blend(R.left + rx, R.bottom - 1);
    }
    auto xl = [&](std::int64_t px) { return R.left - 1 + rx - px; };
    auto xr = [&](std::int64_t px) { return R.right - rx + px; };
    auto yt = [&](std::int64_t py) { return R.top + ry - 1 - py; };
    auto yb = [&](std::int64_t py) { return R.bottom - ry + py; };
    auto emit = [&](std::int64_t px, std::int64_t py, std::int64_t k) {
      Cover(xl(px), yt(py), k);
      Cover(xr(px), yt(py), k);
      Cover(xl(px), yb(py), k);
      Cover(xr(px), yb(py), k);
    };
    std::int64_t gx = 0, gy = 16 * ry - 1, acc = 0;
    while (gy > 0) {
      if (yt(gy / 16) >= stopRow) return;
      acc += gy % 16 + 1;
      if (gx % 16 == 15 && acc > 0) {
        emit(gx / 16, gy / 16, acc - 1);
        acc = 0;
      }
      gx += 1;
      while (!inside(gx, gy - 1)) {
        if (gy % 16 == 0) {
          const std::int64_t px = gx / 16, py = gy / 16;
          if (acc > 0) emit(px, py, acc - 1);
          Row(xl(px) + 1, yt(py - 1), xr(px));
          Row(xl(px) + 1, yb(py - 1), xr(px));
          acc = (gx % 16) * 16;
        }
        gy -= 1;
        if (gy <= 0) return;
      }
    }
  }

  // Outline, not anti-aliased: written, not blended.
  void Outline() {
    if (!Overlaps()) return;
    const std::int64_t rx = W() / 2, ry = H() / 2;
    const std::int64_t cx = (std::int64_t(R.left) + R.right) / 2, cy = (std::int64_t(R.top) + R.bottom) / 2;
    const Wide A = Wide(rx) * rx, B = Wide(ry) * ry;
    auto inside = [&](std::int64_t x, std::int64_t y) { return Wide(x) * x * B + Wide(y) * y * A <= A * B; };
    auto mirrors = [&](std::int64_t X, std::int64_t Y) {
      Write(cx + X, cy + Y);
      Write(cx - X, cy + Y);
      Write(cx + X, cy - Y);
      Write(cx - X, cy - Y);
    };
    Write(cx, cy - ry);
    Write(cx, cy + ry);
    Write(cx - rx, cy);
    Write(cx + rx, cy);
    std::int64_t X = 0, Y = ry;
    while (Y > 0) {
      if (cy - Y >= stopRow) return;
      mirrors(X, Y);  // (1)
      X += 1;         // (2)
      if (inside(X, Y - 1)) continue;  // (3)
      for (;;) {
        Y -= 1;  // (4)
        if (Y <= 0) return;
        if (inside(X, Y - 1)) break;  // (5)
        mirrors(X, Y);
      }
    }
  }
};

// The anti-aliased outline as its definition draws it: every segment in turn.
void RefPolygon(cPicture& p, const cRect& R, Color colour) {
  const std::int64_t W = R.Width64(), H = R.Height64();
  const std::int64_t n = std::int64_t(float(W + H) * 3.1415927f * 0.5f) / 4;
  const std::int64_t cx = (std::int64_t(R.left) + R.right) / 2, cy = (std::int64_t(R.top) + R.bottom) / 2;
  cPoint from{R.right, std::int32_t(cy)};
  for (std::int64_t j = 1; j <= n; ++j) {
    const float theta = float(j) * 6.2831855f / float(n);
    const cPoint to{std::int32_t(cx + std::int64_t(std::cos(theta) * float(W) * 0.5f)),
                    std::int32_t(cy + std::int64_t(std::sin(theta) * float(H) * 0.5f))};
    p.DrawLine(from, to, colour, true);
    from = to;
  }
}

std::vector<Color> Pixels(const cPicture& p) {
  std::vector<Color> v;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) v.push_back(p.GetPixel(x, y));
  return v;
}

// Coverage bytes of a small anti-aliased filled ellipse, 6 x 5 in an 8 x 7
// picture of transparent pixels: with an opaque colour the alpha is the
// coverage. Worked through the walk above: the rim pixels count their
// sub-samples inside, minus one; the middle row and the interior are full.
TEST(PictureEllipse, CoverageBytesOfASmallSoftEllipse) {
  cPicture p = Solid(8, 7, 0);
  cRect r{1, 1, 7, 6};
  p.DrawEllipse(r, 0xFF000000, true, true);
  cPicture ref = Solid(8, 7, 0);
  RefEllipse{ref, {1, 1, 7, 6}, 0xFF000000}.FilledSoft();
  std::vector<int> want, got;
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 8; ++x) {
      want.push_back(ColorAlpha(ref.GetPixel(x, y)));
      got.push_back(ColorAlpha(p.GetPixel(x, y)));
    }
  EXPECT_EQ(got, want);
  EXPECT_EQ(got, (std::vector<int>{
                     0, 0,   0,   0,   0,   0,   0,   0,  //
                     0, 60,  209, 255, 255, 209, 60,  0,  //
                     0, 237, 255, 255, 255, 255, 237, 0,  //
                     0, 255, 255, 255, 255, 255, 255, 0,  //
                     0, 237, 255, 255, 255, 255, 237, 0,  //
                     0, 60,  209, 255, 255, 209, 60,  0,  //
                     0, 0,   0,   0,   0,   0,   0,   0}));
}

// Every kind of ellipse against its walk, for rectangles of many shapes placed
// across a clipped picture, with a translucent colour so that a pixel blended
// twice or missed shows.
TEST(PictureEllipse, MatchesItsWalkWhereverItIsClipped) {
  std::mt19937 rng(77);
  const Color colour = 0x9A3070B0;
  for (int n = 0; n < 400; ++n) {
    int w = 2 + int(rng() % 40), h = 2 + int(rng() % 40);
    if (n % 7 == 0) w = 1;  // the thin kinds
    if (n % 11 == 0) h = 1;
    const int x = int(rng() % 60) - 25, y = int(rng() % 60) - 25;
    const cRect R{x, y, x + w, y + h};
    const int mode = n % 3;
    cPicture got = Solid(40, 36, 0x40506070), want = Solid(40, 36, 0x40506070);
    const cRect clip{int(rng() % 10), int(rng() % 10), 40 - int(rng() % 10), 36 - int(rng() % 10)};
    got.rect = want.rect = clip;
    cRect r = R;
    got.DrawEllipse(r, colour, mode != 2, mode == 1);
    RefEllipse ref{want, R, colour};
    if (ref.Thin(mode == 1)) {
    } else if (mode == 0) ref.Filled();
    else if (mode == 1) ref.FilledSoft();
    else ref.Outline();
    ASSERT_EQ(Pixels(got), Pixels(want)) << "mode " << mode << " rect " << x << "," << y << " " << w << "x" << h;
  }
}

// Large ellipses seen through small windows: at the rim in every direction, at
// the centre and beyond the corners, every kind gives exactly the pixels of its
// whole walk (the polygon outline of more than 4096 segments included).
TEST(PictureEllipse, LargeEllipsesThroughSmallWindowsMatchTheirWalks) {
  const Color colour = 0x9A3070B0, background = 0x40506070;
  struct Shape {
    std::int32_t w, h;
  } shapes[] = {{9000, 4000}, {9001, 4001}, {12001, 6}, {7, 11000}, {4, 4}};
  for (const auto& shape : shapes) {
    std::vector<cPoint> spots;  // where the window's top-left lands, relative to the rectangle
    const double hw = shape.w / 2.0, hh = shape.h / 2.0;
    for (int k = 0; k < 24; ++k) {
      const double a = k * 6.283185307179586 / 24;
      spots.push_back({std::int32_t(hw + std::cos(a) * hw) - 20, std::int32_t(hh + std::sin(a) * hh) - 15});
    }
    spots.push_back({std::int32_t(hw) - 20, std::int32_t(hh) - 15});
    spots.push_back({-30, -25});
    spots.push_back({shape.w - 5, shape.h - 3});
    spots.push_back({shape.w / 3, -2});
    for (const cPoint& spot : spots)
      for (int mode = 0; mode < 4; ++mode) {
        SCOPED_TRACE(testing::Message() << shape.w << "x" << shape.h << " mode " << mode << " window at "
                                        << spot.x << "," << spot.y);
        // The picture is the window; the rectangle is placed so that the spot
        // falls on the window's top-left.
        const cRect R{-spot.x, -spot.y, shape.w - spot.x, shape.h - spot.y};
        cPicture got = Solid(40, 30, background), want = Solid(40, 30, background);
        got.rect = want.rect = {1, 2, 38, 29};
        cRect r = R;
        got.DrawEllipse(r, colour, mode < 2, mode == 1 || mode == 3);
        RefEllipse ref{want, R, colour};
        if (mode == 0) ref.Filled();
        else if (mode == 1) ref.FilledSoft();
        else if (mode == 2) ref.Outline();
        else RefPolygon(want, R, colour);
        ASSERT_EQ(Pixels(got), Pixels(want));
      }
  }
}

// A 2^24-pixel ellipse over a 64 x 64 picture costs what the picture costs: at
// its top the pixels are those of its walk (which the reference stops once below
// the picture), inside it filled kinds cover everything and outlines nothing,
// and beyond its corner nothing changes. The same for a rectangle spanning the
// whole int32 range.
TEST(PictureEllipse, HugeEllipseOverASmallPicture) {
  const Color colour = 0x9A3070B0, background = 0x40506070;
  const std::int64_t side = std::int64_t(1) << 24;
  struct Case {
    const char* name;
    cRect R;
    bool reference;  // compare with the walk (the top of the ellipse lies in the picture)
  } cases[] = {
      {"top", {std::int32_t(-side / 2 + 32), 3, std::int32_t(side / 2 + 32), std::int32_t(side + 3)}, true},
      // Half-axes of 2^28 sub-samples: the walk's exact test needs more than 128 bits.
      {"top, twice as large", {std::int32_t(-side + 20), 5, std::int32_t(side + 20), std::int32_t(2 * side + 5)}, true},
      {"inside", {std::int32_t(-side / 2), std::int32_t(-side / 2), std::int32_t(side / 2), std::int32_t(side / 2)}, false},
      {"corner", {-100, -100, std::int32_t(side - 100), std::int32_t(side - 100)}, false},
      {"whole int32 range, inside", {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, false},
      {"whole int32 range, top-left corner", {0, 0, INT32_MAX, INT32_MAX}, false},
      {"whole int32 range, bottom-right corner", {INT32_MIN, INT32_MIN, 64, 64}, false},
  };
  for (const auto& c : cases)
    for (int mode = 0; mode < 4; ++mode) {
      SCOPED_TRACE(testing::Message() << c.name << " mode " << mode);
      cPicture got = Solid(64, 64, background);
      cRect r = c.R;
      got.DrawEllipse(r, colour, mode < 2, mode == 1 || mode == 3);
      cPicture want = Solid(64, 64, background);
      const std::string name = c.name;
      if (c.reference) {
        RefEllipse ref{want, c.R, colour, 64};
        if (mode == 0) ref.Filled();
        else if (mode == 1) ref.FilledSoft();
        else if (mode == 2) ref.Outline();
        else if (c.R.Width64() <= side) RefPolygon(want, c.R, colour);
        else continue;  // 2^26 segments: too slow a reference
        EXPECT_NE(Pixels(want), Pixels(Solid(64, 64, background)));  // the rim passes through
      } else if (name.find("inside") != std::string::npos && mode < 2) {
        want.BlendRectColor(want.rect, colour);
      }
      EXPECT_EQ(Pixels(got), Pixels(want));
    }
}

TEST(PictureFloodFill, ExactFourConnectedFillAndBlockers) {
  cPicture ref = Solid(6, 4, 0xFF808080);
  StorePixel(ref.PixelAt(2, 0), 0xFF808081);
  StorePixel(ref.PixelAt(2, 1), 0xFF808081);
  StorePixel(ref.PixelAt(2, 2), 0xFF808081);
  StorePixel(ref.PixelAt(1, 3), 0xFF808081);
  StorePixel(ref.PixelAt(2, 3), 0xFF808081);
  GuardedPicture g(8, 6, 1);
  g.pic.FloodFill({1, 1}, ref, {1, 1}, kInk, 0);
  EXPECT_EQ(g.Rows(), "##....\n##....\n##....\n#.....\n");
  EXPECT_TRUE(g.GuardIntact());
  // Tolerance 1 spans the whole reference; non-zero target pixels block.
  GuardedPicture h(8, 6, 1);
  StorePixel(h.pic.PixelAt(4, 1), 0x01000000);
  StorePixel(h.pic.PixelAt(4, 2), 0x01000000);
  StorePixel(h.pic.PixelAt(4, 3), 0x01000000);
  StorePixel(h.pic.PixelAt(4, 4), 0x01000000);
  h.pic.FloodFill({1, 1}, ref, {1, 1}, kInk, 1);
  EXPECT_EQ(h.Rows(), "####..\n####..\n####..\n####..\n");
  EXPECT_EQ(h.Count(kInk), 12);
  // A seed outside rect fills nothing.
  GuardedPicture s(8, 6, 1);
  s.pic.FloodFill({1, 1}, ref, {0, 0}, kInk, 1020);
  EXPECT_EQ(s.Count(kInk), 0);
  EXPECT_TRUE(s.GuardIntact());
}

TEST(PictureFloodFill, OutsideTheReferenceColourIsZero) {
  cPicture ref = Solid(2, 2, 0xFF0000FF);
  cPicture p = Solid(5, 4, 0);
  p.FloodFill({1, 1}, ref, {4, 3}, kInk, 0);
  int filled = 0;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) filled += p.GetPixel(x, y) == kInk;
  EXPECT_EQ(filled, 20 - 4);
  EXPECT_EQ(p.GetPixel(1, 1), 0u);
}

TEST(PictureFloodFill, FillsRegionsWhosePendingSeedsExceedTheWidth) {
  const int w = 41, h = 401;
  // Teeth up and down from a spine, seeded on the spine: its run alone queues
  // more seeds than the picture is wide.
  cPicture ref = Solid(w, h, 0xFF000000);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (x % 2 == 0 || y == h / 2) StorePixel(ref.PixelAt(x, y), 0xFFFFFFFF);
  cPicture p = Solid(w, h, 0);
  p.FloodFill({0, 0}, ref, {w / 2, h / 2}, kInk, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      ASSERT_EQ(p.GetPixel(x, y) == kInk, ref.GetPixel(x, y) == 0xFFFFFFFF) << x << "," << y;
}

TEST(PictureAlpha, SetOpaqueAndExtractAlpha) {
  cPicture p = Solid(3, 2, 0x12345678);
  StorePixel(p.PixelAt(2, 1), 0x00ABCDEF);
  cChannel c;
  p.ExtractAlpha(c);
  ASSERT_EQ(c.width, 3);
  EXPECT_EQ(c.At(0, 0), 0x12);
  EXPECT_EQ(c.At(2, 1), 0x00);
  p.SetOpaque();
  EXPECT_EQ(p.GetPixel(2, 1), 0xFFABCDEFu);
  EXPECT_EQ(p.GetPixel(0, 0), 0xFF345678u);
}

}  // namespace

namespace {

TEST(PictureBlend, RectColourAndBlendedSpansClipAndSkipTransparentColours) {
  GuardedPicture g(8, 6, 1, 0xFF000000);
  cRect r{-3, 2, 4, 40};
  g.pic.BlendRectColor(r, 0x80FFFFFF);
  EXPECT_EQ(r, cRect(1, 2, 4, 5));
  EXPECT_EQ(g.pic.GetPixel(1, 2), 0xFF808080u);
  EXPECT_EQ(g.pic.GetPixel(4, 2), 0xFF000000u);
  cRect none{2, 2, 5, 5};
  g.pic.BlendRectColor(none, 0x00FFFFFF);
  EXPECT_EQ(g.pic.GetPixel(4, 4), 0xFF000000u);
  g.pic.FillSpanBlended(-10, 1, 100, 0xFFFFFFFF);
  EXPECT_EQ(g.Count(0xFFFFFFFF), 6);
  g.pic.FillSpanBlended(0, 0, 100, 0xFFFFFFFF);  // row outside rect
  EXPECT_TRUE(g.GuardIntact());
}

TEST(PictureDab, PlotSubpixelSplitsAlphaOverFourPixels) {
  struct Case { cPointF at; int a00, a10, a01, a11; };
  const Case cases[] = {
      {{2.0f, 3.0f}, 255, 0, 0, 0},
      {{2.5f, 3.0f}, 127, 127, 0, 0},
      {{2.5f, 3.5f}, 63, 63, 63, 63},
      {{2.25f, 3.75f}, 47, 15, 143, 47},
  };
  for (const Case& c : cases) {
    cPicture p = Solid(6, 6, 0);
    p.PlotSubpixel(c.at, 0xFF336699);
    EXPECT_EQ(ColorAlpha(p.GetPixel(2, 3)), c.a00) << c.at.x << "," << c.at.y;
    EXPECT_EQ(ColorAlpha(p.GetPixel(3, 3)), c.a10) << c.at.x << "," << c.at.y;
    EXPECT_EQ(ColorAlpha(p.GetPixel(2, 4)), c.a01) << c.at.x << "," << c.at.y;
    EXPECT_EQ(ColorAlpha(p.GetPixel(3, 4)), c.a11) << c.at.x << "," << c.at.y;
  }
  // At the last column and row only the pixel itself is touched.
  cPicture p = Solid(4, 4, 0);
  p.PlotSubpixel({3.5f, 3.5f}, 0xFF336699);
  EXPECT_EQ(ColorAlpha(p.GetPixel(3, 3)), 63);
}

}  // namespace
