// Minimum, maximum and median, and the morphology filters built on them.
#include "filters/rank_filters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "filter_test_util.h"
#include "filters/core/catalogue.h"
#include "filters/morphology_filters.h"

using namespace Morlaven;
using namespace FilterTest;
using Painter::Color;

namespace {

// Each product is shifted on its own and just the blue term is rounded, so the terms must not be
// merged: white gives 65 + 128 + 25 = 218, while one shift of the whole sum would give 219. Such a
// difference can change which pixel wins.
int Luma(Color c) {
  const int r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
  return ((66 * r) >> 8) + ((129 * g) >> 8) + ((25 * b + 128) >> 8);
}
// The order for minimum and maximum. Alpha 0 gives key 0 whatever the colour, so a transparent
// white pixel ties with opaque black. White at alpha 128 has 218 * 128 = 27904 and beats opaque
// 0x404040 with 54 * 255 = 13770.
int WeightedKey(Color c) { return Luma(c) * static_cast<int>(c >> 24); }

// Pictures with many equal keys: few colours and alphas, so the tie rules
// decide. Colours 0x000000 / 0x404040 / 0xFFFFFF and their swaps of R and B
// (equal luma only for grey ones), alphas 0, 128 and 255.
Painter::cPicture FewKeys(int w, int h, unsigned seed) {
  // The last two colours have luma 10 and 7, so code that mixed up red and blue would put them in
  // the wrong order.
  const Color colors[] = {0x000000, 0x404040, 0xFFFFFF, 0x200010, 0x100020};
  const Color alphas[] = {0x00000000, 0x80000000, 0xFF000000};
  std::mt19937 rng(seed);
  Painter::cPicture p = Filled(w, h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.SetPixel({x, y}, colors[rng() % 5] | alphas[rng() % 3]);
  return p;
}

// One pass of the 3 x 3 rule as written.
Painter::cPicture MinPass(const Painter::cPicture& s) {
  // The copy gives the size and is then overwritten. Neighbours are read from s, so a result
  // written earlier in the pass does not affect later pixels.
  Painter::cPicture out = s;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      // Any key can be the smallest, so the first neighbour inside the picture is taken
      // unconditionally. After that the strict comparison keeps the earliest scanned of equal
      // keys.
      bool first = true;
      Color best = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          // The window shrinks at the borders instead of repeating edge pixels: in a picture of at
          // least 2 x 2, a corner sees 4 pixels.
          if (nx < 0 || ny < 0 || nx >= s.width || ny >= s.height) continue;
          const Color c = s.GetPixel(nx, ny);
          if (first || WeightedKey(c) < WeightedKey(best)) best = c;
          first = false;
        }
      out.SetPixel({x, y}, best);
    }
  return out;
}

Painter::cPicture MaxPass(const Painter::cPicture& s) {
  Painter::cPicture out = s;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      Color best = s.GetPixel(x, y);
      // Starting from 0 and not from the centre's own key has two effects. If no neighbour has a
      // key above 0, the pixel keeps its own colour; otherwise an equal-key neighbour scanned
      // before the centre wins over it. This is not the mirror image of MinPass, which takes the
      // first zero key it meets.
      int key = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= s.width || ny >= s.height) continue;
          const Color c = s.GetPixel(nx, ny);
          if (WeightedKey(c) > key) {
            key = WeightedKey(c);
            best = c;
          }
        }
      out.SetPixel({x, y}, best);
    }
  return out;
}

// The window's elements in scan order, sorted stably by L, element n / 2.
Painter::cPicture MedianReference(const Painter::cPicture& s, int size) {
  Painter::cPicture out = s;
  // For an even size the window reaches one pixel further up and left: size 4 covers -2 to +1,
  // size 3 covers -1 to +1.
  const int h = size / 2;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      std::vector<Color> window;
      for (int wy = y - h; wy < y - h + size; ++wy)
        for (int wx = x - h; wx < x - h + size; ++wx)
          if (wx >= 0 && wy >= 0 && wx < s.width && wy < s.height) window.push_back(s.GetPixel(wx, wy));
      std::stable_sort(window.begin(), window.end(),
                       [](Color a, Color b) { return Luma(a) < Luma(b); });
      // The centre pixel is in the window for sizes from 1 up, so the window is not empty. With an
      // even number of elements this is the upper of the two middle ones.
      out.SetPixel({x, y}, window[window.size() / 2]);
    }
  return out;
}

// Runs a default-constructed F with the given repeat count. F needs a public `repeat` field, which
// the morphology filters used below have too.
template <class F>
Painter::cPicture Passes(int repeat, const Painter::cPicture& s) {
  F f;
  f.repeat = repeat;
  bool ok = false;
  auto out = ApplyTo(f, s, &ok);
  EXPECT_TRUE(ok);
  return out;
}

TEST(MinMax, SinglePixelsAndFlatPictures) {
  Painter::cPicture dot = Filled(5, 5, 0xFF000000);
  dot.SetPixel({0, 0}, 0xFFFFFFFF);
  EXPECT_TRUE(SamePixels(Passes<cMinimumFilter>(1, dot), Filled(5, 5, 0xFF000000)));
  // The white corner spreads by one pixel in each direction, into a 2 x 2 block.
  const auto grown = Passes<cMaximumFilter>(1, dot);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x)
      EXPECT_EQ(grown.GetPixel(x, y), x <= 1 && y <= 1 ? 0xFFFFFFFFu : 0xFF000000u) << x << y;
  const auto flat = Filled(4, 3, 0x80336699);
  EXPECT_TRUE(SamePixels(Passes<cMinimumFilter>(1, flat), flat));
  EXPECT_TRUE(SamePixels(Passes<cMaximumFilter>(1, flat), flat));
}

TEST(MinMax, TransparentPixelsCountAsDarkest) {
  Painter::cPicture p = Filled(3, 1, 0xFF808080);
  p.SetPixel({0, 0}, 0xFF202020);
  p.SetPixel({1, 0}, 0x00FFFFFF);  // key 0
  // The middle pixel lies in all three windows, and its key 0 is below that of 0xFF202020, 27 *
  // 255, so its colour and its zero alpha are copied everywhere.
  const auto minimum = Passes<cMinimumFilter>(1, p);
  for (int x = 0; x < 3; ++x) EXPECT_EQ(minimum.GetPixel(x, 0), 0x00FFFFFFu);
  const auto maximum = Passes<cMaximumFilter>(1, p);
  EXPECT_EQ(maximum.GetPixel(1, 0), 0xFF808080u);  // its brightest opaque neighbour
  // A pixel whose neighbours all have key 0 keeps itself.
  Painter::cPicture clear = Filled(3, 3, 0x00000000);
  clear.SetPixel({1, 1}, 0x00FFFFFF);
  EXPECT_EQ(Passes<cMaximumFilter>(1, clear).GetPixel(1, 1), 0x00FFFFFFu);
  EXPECT_EQ(Passes<cMaximumFilter>(1, clear).GetPixel(0, 0), 0x00000000u);
}

TEST(MinMax, MatchTheRuleAndRepeat) {
  const auto s = FewKeys(19, 14, 3);
  EXPECT_TRUE(SamePixels(Passes<cMinimumFilter>(1, s), MinPass(s)));
  EXPECT_TRUE(SamePixels(Passes<cMaximumFilter>(1, s), MaxPass(s)));
  // repeat 2 is two runs in sequence.
  EXPECT_TRUE(SamePixels(Passes<cMinimumFilter>(2, s), MinPass(MinPass(s))));
  EXPECT_TRUE(SamePixels(Passes<cMaximumFilter>(2, s), Passes<cMaximumFilter>(1, Passes<cMaximumFilter>(1, s))));
  const auto r = Random(23, 11, 9);
  EXPECT_TRUE(SamePixels(Passes<cMinimumFilter>(3, r), MinPass(MinPass(MinPass(r)))));
  EXPECT_TRUE(SamePixels(Passes<cMaximumFilter>(3, r), MaxPass(MaxPass(MaxPass(r)))));
  // Pictures one or two pixels across, where every pixel is a border one.
  const int shapes[][2] = {{1, 1}, {1, 9}, {9, 1}, {2, 7}, {7, 2}, {2, 2}};
  for (const auto& shape : shapes) {
    SCOPED_TRACE(testing::Message() << shape[0] << "x" << shape[1]);
    const auto p = FewKeys(shape[0], shape[1], 5 + shape[0]);
    EXPECT_TRUE(SamePixels(Passes<cMinimumFilter>(2, p), MinPass(MinPass(p))));
    EXPECT_TRUE(SamePixels(Passes<cMaximumFilter>(2, p), MaxPass(MaxPass(p))));
  }
}

TEST(Median, DesignedCases) {
  cMedianFilter f;
  const auto r = Random(9, 8, 2);
  f.size = 1;
  EXPECT_TRUE(SamePixels(ApplyTo(f, r), r));
  f.size = 3;
  Painter::cPicture dot = Filled(5, 5, 0xFF102030);
  dot.SetPixel({2, 2}, 0xFFFFFFFF);
  EXPECT_TRUE(SamePixels(ApplyTo(f, dot), Filled(5, 5, 0xFF102030)));
  // The corner window holds 4 pixels: the third smallest wins.
  Painter::cPicture corner = Filled(2, 2, 0);
  corner.SetPixel({0, 0}, 0xFF404040);  // L 62
  corner.SetPixel({1, 0}, 0xFF101010);  // L 16
  corner.SetPixel({0, 1}, 0xFFF0F0F0);  // L 206
  corner.SetPixel({1, 1}, 0xFF808080);  // L 126
  EXPECT_EQ(ApplyTo(f, corner).GetPixel(0, 0), 0xFF808080u);
  // Equal keys keep the scan order: the same grey with four alphas (L alone
  // orders the median), element 2 of the stable order is the third scanned.
  Painter::cPicture ties = Filled(2, 2, 0);
  ties.SetPixel({0, 0}, 0x10505050);
  ties.SetPixel({1, 0}, 0x20505050);
  ties.SetPixel({0, 1}, 0x30505050);
  ties.SetPixel({1, 1}, 0x40505050);
  // With size 3 each window of a 2 x 2 picture holds the whole picture, so opposite corners must
  // give the same pixel.
  EXPECT_EQ(ApplyTo(f, ties).GetPixel(0, 0), 0x30505050u);
  EXPECT_EQ(ApplyTo(f, ties).GetPixel(1, 1), 0x30505050u);
}

TEST(Median, MatchesTheStableOrder) {
  for (int size : {2, 3, 4, 5, 8, 15, 16, 17}) {
    SCOPED_TRACE(size);
    // Odd sizes get pictures full of ties, which test the stable order; even sizes get random
    // colours, which test the off-centre window.
    const auto s = size % 2 ? FewKeys(21, 17, size) : Random(21, 17, size);
    cMedianFilter f;
    f.size = size;
    EXPECT_TRUE(SamePixels(ApplyTo(f, s), MedianReference(s, size)));
  }
  // Windows larger than the picture.
  const auto s = FewKeys(6, 4, 1);
  cMedianFilter f;
  // The window spans -50 to +49, so it covers the picture from any pixel: 24 elements, with
  // element 12 as the result everywhere.
  f.size = 100;
  EXPECT_TRUE(SamePixels(ApplyTo(f, s), MedianReference(s, 100)));
}

// --- morphology ---

TEST(Morphology, OpeningAndClosingKeepCoarseShapes) {
  // Halves of black and white: no detail below 3 x 3.
  Painter::cPicture halves = Filled(10, 8, 0xFF000000);
  for (int y = 0; y < 8; ++y)
    for (int x = 5; x < 10; ++x) halves.SetPixel({x, y}, 0xFFFFFFFF);
  // Erosion takes one column off the white half and dilation gives it back; closing does the same
  // in reverse. Both must restore the edge exactly.
  EXPECT_TRUE(SamePixels(Passes<cOpeningFilter>(1, halves), halves));
  EXPECT_TRUE(SamePixels(Passes<cClosingFilter>(1, halves), halves));
  const auto s = FewKeys(15, 12, 7);
  // With repeat 2 both minimum passes come first and then both maximum passes, not two openings in
  // turn.
  EXPECT_TRUE(SamePixels(Passes<cOpeningFilter>(2, s), MaxPass(MaxPass(MinPass(MinPass(s))))));
  EXPECT_TRUE(SamePixels(Passes<cClosingFilter>(1, s), MinPass(MaxPass(s))));
}

TEST(Morphology, OutliningIsNeverNegative) {
  EXPECT_TRUE(SamePixels(Passes<cOutliningFilter>(1, Filled(4, 4, 0x80A0B0C0)), Filled(4, 4, 0x80000000)));
  // Green (L 100) beside red (L 64): the minimum takes the whole red pixel, so
  // the green pixel's red channel would be 0 - 250: it is 0.
  Painter::cPicture p = Row({0xFF00C800, 0xFFFA0000});
  const auto out = Passes<cOutliningFilter>(1, p);
  EXPECT_EQ(out.GetPixel(0, 0), 0xFF00C800u);  // green - red: (0, 200, 0)
  EXPECT_EQ(out.GetPixel(1, 0), 0xFF000000u);
  const auto s = Random(13, 9, 4);
  // Outlining with repeat 2 subtracts the twice-eroded picture from the original, once at the end.
  // The colour differences are cut off at 0 and alpha comes from the source.
  const auto eroded = MinPass(MinPass(s));
  const auto outline = Passes<cOutliningFilter>(2, s);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 13; ++x)
      for (int c = 0; c < 4; ++c) {
        const int v = s.PixelAt(x, y)[c] - eroded.PixelAt(x, y)[c];
        ASSERT_EQ(outline.PixelAt(x, y)[c], c == 3 ? s.PixelAt(x, y)[3] : std::max(v, 0));
      }
}

TEST(Morphology, SkeletonizationWritesNothing) {
  auto f = CreateFilterFromStoredNumber(69);
  ASSERT_NE(f, nullptr);
  EXPECT_NE(dynamic_cast<cSkeletonizationFilter*>(f.get()), nullptr);
  bool ok = false;
  const auto out = ApplyTo(*f, Random(5, 5, 1), &ok);
  EXPECT_TRUE(ok);
  // Apply reports success, yet the target must still hold its 0x5A5A5A5A fill, not a copy of the
  // source.
  EXPECT_TRUE(SamePixels(out, Filled(5, 5, 0x5A5A5A5A)));
}

TEST(Morphology, ProgressAccumulatesTheInnerPasses) {
  cOpeningFilter f;
  f.repeat = 3;
  const auto s = Random(6, 7, 2);
  Painter::cPicture out = Filled(6, 7, 0);
  Pattern::cProgress progress;
  const cRect r(0, 0, 6, 7);
  ASSERT_TRUE(f.Apply(out, s, r, r, progress));
  // Two operations of 3 passes over 7 rows: the inner filters must add to one range of 42 and not
  // restart it.
  EXPECT_EQ(progress.GetRange(), 2 * 3 * 7);
  EXPECT_EQ(progress.GetPos(), 2 * 3 * 7);
  cOutliningFilter o;
  ASSERT_TRUE(o.Apply(out, s, r, r, progress));
  // The same progress object is used again, so a new run must start it afresh: 7 rows for the
  // minimum and 7 for the subtraction.
  EXPECT_EQ(progress.GetRange(), 7 + 7);
  EXPECT_EQ(progress.GetPos(), 14);
}

}  // namespace
