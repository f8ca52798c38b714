/*
 * Follows cImageBrush from the making of its tips to the pixels its stamps leave, and checks the
 * spray dabs and the random generator next to it. RebuildTips turns size, softness, colour and
 * pictures into tips and, with dynamics on, into dab pictures; StampSegment then prepares a dab
 * for the given point, draws it and widens dirtyRect. Expected values come from formulas written
 * out here, from a second generator seeded alike, or from another brush that reaches the result by
 * a simpler way. Most comparisons are exact, so both the order of random draws and the rounding
 * matter. The last group checks that a rebuild put off by DeferTips gives the same bytes at its
 * first use, also through copies and on several threads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "document/image_brush.h"
#include "filters/blur_filters.h"
#include "filters/core/random.h"
#include "filters/random_reference.h"
#include "foundation/progress.h"
#include "raster/canvas.h"
#include "raster/dab_stepping.h"

using namespace Morlaven;
using FilterTest::cReferenceRandom;

namespace {

constexpr double kPi = 3.14159265358979323846;

int AlphaAt(const Painter::cPicture& p, int x, int y) { return Painter::ColorAlpha(p.GetPixel(x, y)); }

// Goes through Row for each line, so bytes between rows do not count. A pixel is taken as four
// bytes, so both pictures must be 32-bit. Two pictures of 0 x 0 compare equal without a row being
// read.
bool SamePixels(const Painter::cPicture& a, const Painter::cPicture& b) {
  if (a.width != b.width || a.height != b.height) return false;
  for (int y = 0; y < a.height; ++y)
    if (std::memcmp(a.Row(y), b.Row(y), std::size_t(a.width) * 4) != 0) return false;
  return true;
}

// Uses EXPECT because a gtest ASSERT cannot return from a function that gives back a value.
Painter::cPicture Blank(int w, int h, Painter::Color fill = 0) {
  Painter::cPicture p;
  EXPECT_TRUE(p.Create32(w, h));
  p.Fill(fill);
  return p;
}

// Opaque pixels whose colours vary from pixel to pixel.
Painter::cPicture Pattern(int w, int h, std::uint32_t seed) {
  Painter::cPicture p = Blank(w, h);
  std::uint32_t s = seed;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Unsigned arithmetic wraps at 2^32, so a seed gives the same picture on every run. The
      // shift drops the low eight bits, which repeat soonest in this kind of generator, and leaves
      // 24 bits of colour below the alpha.
      s = s * 1103515245u + 12345u;
      p.SetPixel({x, y}, 0xFF000000u | (s >> 8));
    }
  return p;
}

// The soft edge's alpha as the brush's text words it, for u = (e - twice the
// distance of the pixel centre from the centre) / (2d).
int SoftEdgeAlpha(double u, int A) {
  // The ends are settled first, so the cosine is taken just for u between 0 and 1. For u = 0.5,
  // cos(pi / 4) = 0.707 and 0.293 x 127.5 = 37.3, cut to 37; with A = 255 that stays 37, with A =
  // 128 it becomes 37 x 128 / 255 = 18. The two cuts happen one after the other and must stay in
  // this order for an exact match.
  if (u >= 1.0) return A;
  if (u <= 0.0) return 0;
  return int(std::floor((1.0 - std::cos(kPi * u * u)) * 127.5)) * A / 255;
}

// --- round tips ---

TEST(ImageBrushTip, DefaultBrushIsAFilledEllipseOfEight) {
  cImageBrush brush;
  ASSERT_TRUE(brush.RebuildTips());
  const Painter::cPicture& t = brush.tip;
  ASSERT_EQ(t.width, 8);
  ASSERT_EQ(t.height, 8);
  // A filled ellipse in the colour: black wherever it paints, the corners
  // empty, the middle full, and symmetric both ways.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const Painter::Color c = t.GetPixel(x, y);
      // The colour is checked where there is alpha; a clear pixel may hold anything in its colour
      // bits.
      if (Painter::ColorAlpha(c)) {
        EXPECT_EQ(c & 0xFFFFFFu, 0u) << x << "," << y;
      }
      EXPECT_EQ(AlphaAt(t, x, y), AlphaAt(t, 7 - x, y));
      EXPECT_EQ(AlphaAt(t, x, y), AlphaAt(t, x, 7 - y));
      // Just this inner box has to be full, which leaves the anti-aliased rim free to hold values
      // in between.
      if (x >= 1 && x <= 6 && y >= 3 && y <= 4) {
        EXPECT_EQ(AlphaAt(t, x, y), 255) << x << "," << y;
      }
    }
  EXPECT_EQ(AlphaAt(t, 0, 0), 0);
  EXPECT_EQ(AlphaAt(t, 7, 7), 0);
}

TEST(ImageBrushTip, SoftTipFollowsTheEdgeCurve) {
  struct Case {
    int diameter, softness;
    Painter::Color color;
    int side;
  };
  // The side is the diameter plus a pad on both sides, each diameter x softness / 200 in whole
  // numbers: 33 at 20 gives 660 / 200 = 3, so 33 + 2 x 3 = 39.
  const Case cases[] = {
      {20, 50, 0xFF102030u, 30},
      {20, 50, 0x80FF0000u, 30},
      {10, 100, 0xFF00FF00u, 20},
      {33, 20, 0xC0000000u, 39},
  };
  for (const Case& c : cases) {
    cImageBrush brush;
    brush.Diameter = c.diameter;
    brush.SoftnessPercent = c.softness;
    brush.Color = c.color;
    ASSERT_TRUE(brush.RebuildTips());
    const Painter::cPicture& t = brush.tip;
    ASSERT_EQ(t.width, c.side);
    ASSERT_EQ(t.height, c.side);
    const int b = c.diameter * c.softness / 200, d = std::min(c.diameter, 2 * b);
    const int A = Painter::ColorAlpha(c.color);
    const double centre = c.side / 2.0;
    for (int y = 0; y < t.height; ++y)
      for (int x = 0; x < t.width; ++x) {
        const double dist = std::hypot(x + 0.5 - centre, y + 0.5 - centre);
        // For 20 at 50 the pad is 5 and d = 10, so u = (30 - 2 x dist) / 20, which is 1 at
        // distance 5 and 0 at distance 15. The side can stand for e of the formula because twice
        // the pad does not exceed the diameter in these cases.
        const int expected = SoftEdgeAlpha((c.side - 2.0 * dist) / (2.0 * d), A);
        // The colour bits are compared even where the alpha is 0, so the tip must carry its colour
        // out to the corners.
        ASSERT_EQ(t.GetPixel(x, y), (c.color & 0xFFFFFFu) | (Painter::Color(expected) << 24))
            << c.diameter << "/" << c.softness << " at " << x << "," << y;
      }
  }
}

TEST(ImageBrushTip, SoftTwentyAtFiftyIsFullInsideFiveAndEmptyFromFifteen) {
  cImageBrush brush;
  brush.Diameter = 20;
  brush.SoftnessPercent = 50;
  ASSERT_TRUE(brush.RebuildTips());
  ASSERT_EQ(brush.tip.width, 30);
  int full = 0, empty = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) {
      const double dist = std::hypot(x + 0.5 - 15.0, y + 0.5 - 15.0);
      if (dist < 5.0) {
        EXPECT_EQ(AlphaAt(brush.tip, x, y), 255);
        ++full;
      }
      if (dist >= 15.0) {
        EXPECT_EQ(AlphaAt(brush.tip, x, y), 0);
        ++empty;
      }
    }
  // Shows that the loop met both kinds of pixels. A disc of radius 5 holds about 78 of the 900,
  // and about 193 lie outside radius 15.
  EXPECT_GT(full, 50);
  EXPECT_GT(empty, 100);
}

TEST(ImageBrushTip, HardTipPixelIsInsideWhenTwiceItsDistanceIsBelowTheDiameter) {
  // Odd sides have their centre in the middle of a pixel, even ones on a corner between pixels;
  // the range covers both.
  for (int a = 1; a <= 17; ++a) {
    cImageBrush brush;
    brush.SoftEdge = 0;
    brush.Diameter = a;
    brush.Color = 0xFF336699u;
    ASSERT_TRUE(brush.RebuildTips());
    ASSERT_EQ(brush.tip.width, a);
    ASSERT_EQ(brush.tip.height, a);
    for (int y = 0; y < a; ++y)
      for (int x = 0; x < a; ++x) {
        const double dx = x + 0.5 - a / 2.0, dy = y + 0.5 - a / 2.0;
        // Strictly below, so a centre right on the circle stays clear. At a = 3 a corner is 1 off
        // on both axes, 4 x 2 = 8 < 9, and is painted; at a = 4 it is 1.5 off, 4 x 4.5 = 18, not
        // below 16, and stays clear.
        const bool inside = 4.0 * (dx * dx + dy * dy) < double(a) * a;
        EXPECT_EQ(brush.tip.GetPixel(x, y), inside ? 0xFF336699u : 0u) << a << ": " << x << "," << y;
      }
  }
}

// The round tip straight from the brush's text: side a + 2b with b = a x
// softness / 200; d = min(a, 2b), e = a + d; u = (e - sqrt(fx^2 + fy^2)) / 2d with
// fx = e - 1 - 2j, fy = e - 1 - 2i; b = 0 an anti-aliased filled ellipse of
// (0, 0, a, a); e = 1 the colour; without soft edges C where fx^2 + fy^2 < a^2.
Painter::cPicture ReferenceRoundTip(int a, int softness, bool softEdge, Painter::Color c) {
  const int A = Painter::ColorAlpha(c);
  if (!softEdge) {
    Painter::cPicture t = Blank(a, a);
    for (int i = 0; i < a; ++i)
      for (int j = 0; j < a; ++j) {
        // Twice the offset from the centre, which is a whole number for odd and even sides alike,
        // so the comparison with a x a has no rounding.
        const double fx = 2.0 * j + 1 - a, fy = 2.0 * i + 1 - a;
        if (fx * fx + fy * fy < double(a) * a) t.SetPixel({j, i}, c);
      }
    return t;
  }
  const int b = a * softness / 200, side = a + 2 * b;
  // A negative softness makes b negative and the side shorter than the diameter: 500 at -3 gives b
  // = -7 and a side of 486. d is held at 0 then, and the loop below picks full or empty instead of
  // dividing by 2d.
  const int d = std::max(0, std::min(a, 2 * b)), e = a + d;
  Painter::cPicture t = Blank(side, side);
  if (e == 1) {
    t.Fill(c);
    return t;
  }
  if (b == 0) {
    cRect r(0, 0, a, a);
    t.DrawEllipse(r, c, true, true);
    return t;
  }
  for (int i = 0; i < side; ++i)
    for (int j = 0; j < side; ++j) {
      const double fx = e - 1 - 2.0 * j, fy = e - 1 - 2.0 * i;
      const double reach = e - std::sqrt(fx * fx + fy * fy);
      const int alpha = d == 0 ? (reach > 0 ? A : 0) : SoftEdgeAlpha(reach / (2.0 * d), A);
      t.SetPixel({j, i}, (c & 0xFFFFFFu) | (Painter::Color(alpha) << 24));
    }
  return t;
}

// Every size and softness of this table, made whole (GenerateRoundTip), made
// lazily by RebuildTips and read whole (Tip), and made in parts by stamps
// before it is read whole, equals the formula byte for byte.
TEST(ImageBrushTip, RoundTipEqualsTheFormulaWholeLazyAndInParts) {
  struct Case {
    int a, softness;
    bool soft;
  };
  // The softness values include ones that leave no pad on small tips (8 x 7 / 200 = 0), ones above
  // 100, where the pad outgrows the fade, and a negative one.
  std::vector<Case> cases;
  for (int a : {2, 3, 7, 8, 31, 64, 65, 100, 127, 200, 255, 256, 257, 301, 500})
    for (int softness : {0, 1, 7, 33, 50, 99, 100, 101, 150, 200, -3}) cases.push_back({a, softness, true});
  for (int a : {1000, 1001}) cases.push_back({a, 100, true});
  for (int a : {640, 999}) cases.push_back({a, 0, true});
  for (int a : {5, 300, 513}) cases.push_back({a, 0, false});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + "/" + std::to_string(c.softness) + (c.soft ? " soft" : " hard"));
    const Painter::Color colour = 0xC8C83C1Eu;
    const Painter::cPicture want = ReferenceRoundTip(c.a, c.softness, c.soft, colour);
    cImageBrush brush;
    brush.Diameter = c.a;
    brush.SoftnessPercent = c.softness;
    brush.SoftEdge = c.soft;
    brush.Color = colour;
    ASSERT_TRUE(brush.GenerateRoundTip(c.a, colour));
    ASSERT_TRUE(SamePixels(brush.tip, want));
    ASSERT_TRUE(brush.RebuildTips());
    EXPECT_EQ(brush.TipWidth(), want.width);
    EXPECT_EQ(brush.TipHeight(), want.height);
    // The copy is read whole before brush has stamped anything, so brush itself still comes to its
    // first stamp with its tip as RebuildTips left it.
    cImageBrush whole(brush);
    ASSERT_TRUE(SamePixels(whole.Tip(), want));
    // Stamps over a strip through the middle and a corner make parts first.
    Painter::cPicture strip = Blank(90, 40);
    Painter::cCanvas canvas(strip);
    brush.StampSegment(&canvas, {float(want.width / 2) - 17.0f, float(want.height / 2)});
    brush.StampSegment(&canvas, {float(want.width) - 4.5f, float(want.height) + 20.25f});
    // Reading the tip must finish what the stamps did not need and keep what they already made; a
    // part left out or made with other values would show here.
    ASSERT_TRUE(SamePixels(brush.Tip(), want));
  }
}

// A stroke with a tip made where its dabs land paints what the whole tip
// paints (dynamics off stamps the tip made whole).
TEST(ImageBrushTip, LazyTipStrokeEqualsTheWholeTipStroke) {
  struct Case {
    int a, softness;
    bool soft;
  };
  for (const Case c : {Case{1000, 100, true}, Case{1000, 0, true}, Case{700, 37, true}, Case{600, 0, false},
                       Case{257, 200, true}}) {
    SCOPED_TRACE(std::to_string(c.a) + "/" + std::to_string(c.softness));
    Painter::cPicture got = Pattern(360, 90, 5), want = Pattern(360, 90, 5);
    cImageBrush lazy;
    lazy.Diameter = c.a;
    lazy.SoftnessPercent = c.softness;
    lazy.SoftEdge = c.soft;
    lazy.Color = 0xE0C83C1Eu;
    lazy.Distance = 7;
    // Taken before any rebuild, so both brushes share the settings. The TipPending checks below
    // make sure that one brush really works in parts and the other from a finished tip; if both
    // took the same way, equal pixels would prove nothing.
    cImageBrush whole(lazy);
    whole.dynamics = 0;
    ASSERT_TRUE(lazy.RebuildTips());
    ASSERT_TRUE(lazy.TipPending());
    ASSERT_TRUE(whole.RebuildTips());
    ASSERT_FALSE(whole.TipPending());
    Painter::cCanvas a(got), b(want);
    // Runs from left of the picture to beyond its right edge at x = 360, in steps that are no
    // whole number, so dabs are cut at both sides and fall at changing sub-pixel offsets.
    for (float x = -30.0f; x < 420.0f; x += 37.3f) {
      const cPointF p{x, 45.0f + 0.4f * x - 80.0f};
      lazy.StampSegment(&a, p);
      whole.StampSegment(&b, p);
    }
    EXPECT_TRUE(SamePixels(got, want));
    EXPECT_TRUE(lazy.dirtyRect == whole.dirtyRect);
    // Each dab alone, from a fresh copy that has made nothing yet, each in
    // another colour (memory left by an earlier tip holds other bytes).
    std::uint32_t colour = 0xE0C83C1Eu;
    for (float x = -30.0f; x < 420.0f; x += 61.7f) {
      const cPointF p{x, 45.0f - 0.3f * x + 40.0f};
      // Setting the top bit keeps the alpha at 128 or more, so no dab is too faint to show a
      // difference.
      colour = (colour * 1664525u + 1013904223u) | 0x80000000u;
      cImageBrush one(lazy);
      one.Color = whole.Color = colour;
      ASSERT_TRUE(one.RebuildTips());
      ASSERT_TRUE(whole.RebuildTips());
      one.StampSegment(&a, p);
      whole.StampSegment(&b, p);
    }
    EXPECT_TRUE(SamePixels(got, want));
  }
}

TEST(ImageBrushTip, OneIsOnePixelOfTheColour) {
  // Both ways have to end in one full pixel: without soft edges the centre is at distance 0, which
  // is below the diameter, and with them a width of 1 leaves no room for a fade.
  for (std::uint8_t soft : {0, 1}) {
    cImageBrush brush;
    brush.SoftEdge = soft;
    brush.Diameter = 1;
    brush.Color = 0x7F123456u;
    ASSERT_TRUE(brush.RebuildTips());
    ASSERT_EQ(brush.tip.width, 1);
    ASSERT_EQ(brush.tip.height, 1);
    EXPECT_EQ(brush.tip.GetPixel(0, 0), 0x7F123456u);
  }
}

// --- random numbers ---

TEST(ImageBrushRandom, IntAndFloatDrawFromTheThreadGenerator) {
  SeedRandom(77);
  cReferenceRandom ref{77};
  EXPECT_EQ(RandomInt(5, 5), 5);  // draws nothing
  // The upper end is left out: n % 6 is 0..5, so the result is -3..2.
  EXPECT_EQ(RandomInt(-3, 3), -3 + ref.Next() % 6);
  // With the ends the wrong way round the divisor is -10. A C++ remainder takes the sign of the
  // dividend, so n % -10 is 0..9 for n >= 0 and the result is 10..19, above both ends.
  EXPECT_EQ(RandomInt(10, 0), 10 + ref.Next() % -10);
  for (int i = 0; i < 200; ++i) {
    const float f = RandomFloat(0.0f, 1.0f);
    // Written as raw / 32767 x (max - min) + min in float, since the comparison is exact. Here,
    // unlike with RandomInt, the upper end can come up: a raw 32767 gives 1.0.
    EXPECT_EQ(f, float(ref.Next()) / 32767.0f * 1.0f + 0.0f);
    EXPECT_GE(f, 0.0f);
    EXPECT_LE(f, 1.0f);
  }
}

// --- dynamics ---

TEST(ImageBrushDynamics, SizeFadeOfFourStepsDownToZeroAndStays) {
  cImageBrush brush;
  brush.SizeEnable = 1;
  brush.SizeMethod = 1;
  // Each dab loses 1/4, and the loss is taken before the dab is made, so the first dab is already
  // at 0.75 and the fourth at 0. After that the factor stays at 0 instead of going negative.
  brush.SizeMethodValueFade = 4;
  ASSERT_TRUE(brush.RebuildTips());
  ASSERT_EQ(brush.dabPicture.width, 16);  // room for a dab grown by the dynamics
  const float expected[] = {0.75f, 0.5f, 0.25f, 0.0f, 0.0f, 0.0f};
  for (float e : expected) {
    brush.PrepareDabAt({10.0f, 10.0f});
    EXPECT_EQ(brush.sizeFactor, e);
  }
  // At size 0 nothing of the tip is left in the dab.
  for (int y = 0; y < brush.dabPicture.height; ++y)
    for (int x = 0; x < brush.dabPicture.width; ++x) EXPECT_EQ(AlphaAt(brush.dabPicture, x, y), 0);
  // A rebuild also starts the dynamics anew; without that, the next stroke would begin at size 0.
  ASSERT_TRUE(brush.RebuildTips());
  EXPECT_EQ(brush.sizeFactor, 1.0f);
}

TEST(ImageBrushDynamics, SizeRandomAveragesWithThePreviousFactor) {
  cImageBrush brush;
  brush.SizeEnable = 1;
  brush.SizeMethod = 0;
  brush.SizeMethodValueRandom = 60;
  ASSERT_TRUE(brush.RebuildTips());
  // Seeded after RebuildTips, so whatever the rebuild might draw cannot shift the sequence that
  // ref follows.
  SeedRandom(5);
  cReferenceRandom ref{5};
  float factor = 1.0f;
  for (int i = 0; i < 10; ++i) {
    brush.PrepareDabAt({0.0f, 0.0f});
    // 60 is the whole width of the range in percent, so r lies in -0.3..0.3. The mean with the
    // previous factor softens jumps: after 1.0, an r of 0.3 gives (1.3 + 1.0) / 2 = 1.15.
    const float r = float(ref.Next()) / 32767.0f * (0.3f - -0.3f) + -0.3f;
    factor = (r + 1.0f + factor) / 2.0f;
    EXPECT_EQ(brush.sizeFactor, factor);
  }
}

TEST(ImageBrushDynamics, OpacityRandomZeroIsAlwaysFull) {
  cImageBrush brush;
  brush.OpacityEnable = 1;
  brush.OpacityMethod = 0;
  // A remainder by 0 has no value, so a range of 0 has to mean full opacity for every stamp.
  brush.OpacityMethodValueRandom = 0;
  ASSERT_TRUE(brush.RebuildTips());
  Painter::cPicture target = Blank(64, 64);
  Painter::cCanvas canvas(target);
  for (int i = 0; i < 20; ++i) {
    brush.StampSegment(&canvas, {float(i * 3), 30.0f});
    EXPECT_EQ(brush.dabOpacity, 255);
  }
  // With a range the opacity is 255 - rnd % value.
  brush.OpacityMethodValueRandom = 100;
  SeedRandom(9);
  cReferenceRandom ref{9};
  for (int i = 0; i < 20; ++i) {
    brush.StampSegment(&canvas, {10.0f, 10.0f});
    EXPECT_EQ(brush.dabOpacity, 255 - ref.Next() % 100);
  }
}

TEST(ImageBrushDynamics, OpacityFadeAlongALineLosesItsShareEachDab) {
  for (int n : {3, 5, 17}) {
    cImageBrush brush;
    brush.SoftEdge = 0;
    brush.Diameter = 1;
    brush.OpacityEnable = 1;
    brush.OpacityMethod = 1;
    ASSERT_TRUE(brush.RebuildTips());
    brush.lineDabCount = n;
    // For n = 3 the step is 85 and the dabs get 170, 85 and 0; for n = 17 it is 15 and the first
    // dab gets 240. The step is taken off before the dab is drawn, so the first dab is already
    // weaker and the last one is clear.
    brush.lineFadeStep = 255.0f / float(n);
    Painter::cPicture target = Blank(64, 4);
    Painter::cCanvas canvas(target);
    float fade = 0.0f;
    for (int i = 0; i < n; ++i) {
      // Dabs two pixels apart do not overlap, so each target pixel holds the alpha of one dab.
      brush.StampSegment(&canvas, {float(2 * i), 1.0f});
      fade += 255.0f / float(n);
      const int expected = std::clamp(255 - int(fade), 0, 255);
      EXPECT_EQ(brush.dabOpacity, expected) << n << ": " << i;
      // A one-pixel hard dab on a clear target leaves exactly its opacity.
      EXPECT_EQ(AlphaAt(target, 2 * i, 1), expected) << n << ": " << i;
    }
    EXPECT_EQ(brush.dabOpacity, 0);
  }
  // Without a line the opacity drops by the gradual value per dab.
  cImageBrush brush;
  brush.OpacityEnable = 1;
  brush.OpacityMethod = 1;
  brush.OpacityMethodValueGradual = 100;
  ASSERT_TRUE(brush.RebuildTips());
  Painter::cPicture target = Blank(16, 16);
  Painter::cCanvas canvas(target);
  // 255 - 100 = 155, then 55, then the rest is held at 0 rather than dropping to -45.
  const int expected[] = {155, 55, 0, 0};
  for (int e : expected) {
    brush.StampSegment(&canvas, {8.0f, 8.0f});
    EXPECT_EQ(brush.dabOpacity, e);
  }
}

// A bar of 16 x 4 with a red marker over its left quarter, as an image brush.
cImageBrush BarBrush() {
  cImageBrush brush;
  brush.BrushType = 1;
  brush.KeepColor = 1;
  brush.SoftEdge = 0;
  brush.smoothScaling = 0;
  brush.Diameter = 16;
  cTipRecord bar;
  bar.picture = Blank(16, 4, 0xFF0000FFu);
  bar.picture.FillRect(cRect(0, 0, 4, 4), 0xFFFF0000u);
  brush.brushImages.push_back(std::move(bar));
  return brush;
}

struct cShape {
  // The box starts inside out, with the minimum far above the maximum, so the first pixel that is
  // not clear sets all four sides. A dab with no such pixel leaves it like this, and a size taken
  // from it comes out negative.
  int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
  double markerX = 0, markerY = 0;
};

cShape ShapeOf(const Painter::cPicture& dab) {
  cShape s;
  int markers = 0;
  for (int y = 0; y < dab.height; ++y)
    for (int x = 0; x < dab.width; ++x) {
      const Painter::Color c = dab.GetPixel(x, y);
      if (Painter::ColorAlpha(c) == 0) continue;
      s.minX = std::min(s.minX, x), s.maxX = std::max(s.maxX, x);
      s.minY = std::min(s.minY, y), s.maxY = std::max(s.maxY, y);
      // The marker's red is 255 and the rest of the bar has none. The sums become the marker's
      // mean position below; with no red pixel they stay 0.
      if (Painter::ColorRed(c) > 128) {
        s.markerX += x, s.markerY += y;
        ++markers;
      }
    }
  if (markers) s.markerX /= markers, s.markerY /= markers;
  return s;
}

TEST(ImageBrushDynamics, RotationDirectionFollowsTheStroke) {
  // The dab turns by -90 + the direction of the vector pointing back along
  // the stroke: right 90, left -90 (270), down 180, up 0.
  struct Case {
    cPointF from, to;
    bool vertical;
    char markerSide;  // where the bar's left end goes: Top, Bottom, Left, Right
  };
  const Case cases[] = {
      {{10, 10}, {20, 10}, true, 'T'},
      {{20, 10}, {10, 10}, true, 'B'},
      {{10, 10}, {10, 20}, false, 'R'},
      {{10, 20}, {10, 10}, false, 'L'},
  };
  for (const Case& c : cases) {
    cImageBrush brush = BarBrush();
    brush.RotationEnable = 1;
    brush.RotationMethod = 2;
    brush.RotationMethodValueDirection = 0;
    ASSERT_TRUE(brush.RebuildTips());
    ASSERT_EQ(brush.dabPictures.size(), 1u);
    const Painter::cPicture& dab = brush.dabPictures[0].picture;
    // sqrt(16 x 16 + 4 x 4) = 16.49, cut to 16: a square in which the bar can turn.
    ASSERT_EQ(dab.width, 16);  // the truncated diagonal of 16 x 4
    // Stands for an earlier stamp. PrepareDabAt takes the direction from this point to the new one
    // and turns the dab without drawing it on a canvas.
    brush.lastDabPoint = c.from;
    brush.PrepareDabAt(c.to);
    const cShape s = ShapeOf(dab);
    const int w = s.maxX - s.minX + 1, h = s.maxY - s.minY + 1;
    EXPECT_EQ(c.vertical, h > w) << c.markerSide;
    // The box tells upright from flat but not 90 from 270; the side of its middle on which the
    // marker lies settles that.
    const double midX = (s.minX + s.maxX) / 2.0, midY = (s.minY + s.maxY) / 2.0;
    switch (c.markerSide) {
      case 'T': EXPECT_LT(s.markerY, midY); break;
      case 'B': EXPECT_GT(s.markerY, midY); break;
      case 'L': EXPECT_LT(s.markerX, midX); break;
      case 'R': EXPECT_GT(s.markerX, midX); break;
    }
  }
  // Stamps remember where they landed, so a stroke turns its own dabs.
  {
    cImageBrush brush = BarBrush();
    // RotationMethod is left alone here, and the dab still follows the stroke, so direction is
    // what a new brush does once rotation is switched on.
    brush.RotationEnable = 1;
    ASSERT_TRUE(brush.RebuildTips());
    Painter::cPicture target = Blank(40, 40);
    Painter::cCanvas canvas(target);
    brush.StampSegment(&canvas, {10, 20});
    EXPECT_EQ(brush.lastDabPoint, (cPointF{10, 20}));
    brush.StampSegment(&canvas, {20, 20});
    const cShape s = ShapeOf(brush.dabPictures[0].picture);
    EXPECT_GT(s.maxY - s.minY, s.maxX - s.minX);
    EXPECT_LT(s.markerY, (s.minY + s.maxY) / 2.0);
  }
  // A right turn of 90 is the same turn as a fitted angle of 90.
  cImageBrush turned = BarBrush();
  turned.RotationEnable = 1;
  turned.RotationMethod = 1;
  // Method 1 adds 90 for each dab, before the dab is made, so the first dab is already turned and
  // the accumulator reads 90.
  turned.RotationMethodValueGradual = 90;
  ASSERT_TRUE(turned.RebuildTips());
  turned.PrepareDabAt({0, 0});
  cImageBrush direction = BarBrush();
  direction.RotationEnable = 1;
  ASSERT_TRUE(direction.RebuildTips());
  // The step is 7 to the right, unlike the 10 used above: the direction counts, not the length.
  direction.lastDabPoint = {0, 5};
  direction.PrepareDabAt({7, 5});
  EXPECT_TRUE(SamePixels(turned.dabPictures[0].picture, direction.dabPictures[0].picture));
  EXPECT_EQ(turned.rotationAccumulator, 90);
}

TEST(ImageBrushDynamics, RotationAppliesOnlyToImageBrushes) {
  cImageBrush brush;
  brush.RotationEnable = 1;
  brush.RotationMethod = 1;
  brush.RotationMethodValueGradual = 30;
  ASSERT_TRUE(brush.RebuildTips());
  brush.PrepareDabAt({3, 3});
  // A round tip is not turned, so the accumulator must not gain the 30 that an image brush would
  // add with this dab.
  EXPECT_EQ(brush.rotationAccumulator, 0);
}

TEST(ImageBrushDynamics, ScatterZeroPutsEveryDabOnThePoint) {
  cImageBrush scattered;
  scattered.ScatteringEnable = 1;
  scattered.ScatteringMethod = 0;
  scattered.Scatter = 0;
  // One call stamps five dabs, and with no scatter they fall on one point, so five calls of the
  // plain brush must give the same pixels. The flow of 60 keeps the dabs translucent, so a missing
  // or extra one would change the alpha.
  scattered.Count = 5;
  scattered.Flow = 60;
  ASSERT_TRUE(scattered.RebuildTips());
  cImageBrush plain;
  plain.Flow = 60;
  ASSERT_TRUE(plain.RebuildTips());
  Painter::cPicture a = Blank(40, 40), b = Blank(40, 40);
  Painter::cCanvas ca(a), cb(b);
  scattered.SetDabRect({20, 20});
  scattered.StampSegment(&ca, {20.5f, 20.25f});
  for (int i = 0; i < 5; ++i) plain.StampSegment(&cb, {20.5f, 20.25f});
  EXPECT_TRUE(SamePixels(a, b));
  // The stamps cover 20 - 4 = 16 to 20 + 4 = 24; the 25 comes from SetDabRect, which opens its
  // rectangle one pixel wider to the right and down.
  EXPECT_EQ(scattered.dirtyRect, cRect(16, 16, 25, 25));
}

TEST(ImageBrushDynamics, ScatterStaysWithinItsRadiusAndRepeatsFromTheSameState) {
  auto run = [](Painter::cPicture& target, cRect& dirty) {
    cImageBrush brush;
    brush.SoftEdge = 0;
    brush.Diameter = 4;
    brush.ScatteringEnable = 1;
    brush.ScatteringMethod = 0;
    // A percentage of the diameter: 4 x 250 / 100 = 10.
    brush.Scatter = 250;  // radius 10
    brush.Count = 40;
    EXPECT_TRUE(brush.RebuildTips());
    target = Blank(100, 100);
    Painter::cCanvas canvas(target);
    // Comes after RebuildTips and right before the stamp, so both runs and the generator written
    // out below start from the same state.
    SeedRandom(1234);
    brush.StampSegment(&canvas, {50.0f, 50.0f});
    dirty = brush.dirtyRect;
  };
  Painter::cPicture first, second;
  cRect d1, d2;
  run(first, d1);
  run(second, d2);
  EXPECT_TRUE(SamePixels(first, second));
  EXPECT_EQ(d1, d2);
  // Offsets f, g below 10 turned by t stay within 10 sqrt 2 of the point.
  const double reach = 10.0 * std::sqrt(2.0) + 4.0;
  int painted = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x)
      if (AlphaAt(first, x, y)) {
        EXPECT_LE(std::hypot(x + 0.5 - 50.0, y + 0.5 - 50.0), reach) << x << "," << y;
        ++painted;
      }
  EXPECT_GT(painted, 30);
  EXPECT_GT(d1.Width(), 8);

  // The same dab centres from the generator written out.
  cReferenceRandom ref{1234};
  cRect expected;
  for (int k = 0; k < 40; ++k) {
    // Each dab takes three draws in the order angle, first offset, second offset. Declarators are
    // evaluated from left to right, so f gets its draw before g. The offsets are whole numbers
    // 0..9 along two axes turned by t, so another order would move the dab.
    const double t = (ref.Next() % 360) * kPi / 180.0;
    const double f = ref.Next() % 10, g = ref.Next() % 10;
    const float cx = float(50.0 + std::cos(t) * f - std::sin(t) * g);
    const float cy = float(50.0 + std::sin(t) * f + std::cos(t) * g);
    // The 4-pixel dab reaches two pixels to each side of its floored centre.
    const cRect r(int(std::floor(cx)) - 2, int(std::floor(cy)) - 2, int(std::floor(cx)) + 2,
                  int(std::floor(cy)) + 2);
    // The first dab sets the rectangle; a union with the empty one at (0, 0) would stretch it to
    // the corner of the picture.
    expected = k == 0 ? r
                      : cRect(std::min(expected.left, r.left), std::min(expected.top, r.top),
                              std::max(expected.right, r.right),
                              std::max(expected.bottom, r.bottom));
  }
  EXPECT_EQ(d1, expected);
}

TEST(ImageBrushDynamics, CountBelowOneStampsNothing) {
  // Count is the number of dabs in one stamp, so 0 and a negative number must both draw nothing
  // and leave the dirty rectangle empty.
  for (int count : {0, -3}) {
    cImageBrush brush;
    brush.ScatteringEnable = 1;
    brush.Count = count;
    ASSERT_TRUE(brush.RebuildTips());
    Painter::cPicture target = Blank(20, 20);
    Painter::cCanvas canvas(target);
    brush.StampSegment(&canvas, {10, 10});
    EXPECT_TRUE(SamePixels(target, Blank(20, 20)));
    EXPECT_EQ(brush.dirtyRect, cRect());
  }
}

// The brush's HSL to RGB: m2, m1 and the three hue channels.
Painter::Color FromHsl(int h, int s, int l, int a) {
  // Brings the hue back into one turn, then rises from p to q over 0..59, stays at q up to 179,
  // falls back until 239 and is p for the rest. For p = 0, q = 254 and hue 30 the result is 254 x
  // 30 / 60 = 127.
  auto channel = [](int p, int q, int hh) {
    if (hh > 360) hh -= 360;
    if (hh < 0) hh += 360;
    if (hh < 60) return p + (q - p) * hh / 60;
    if (hh < 180) return q;
    if (hh > 239) return p;
    return p + (q - p) * (240 - hh) / 60;
  };
  if (s == 0) return Painter::MakeColor(l, l, l, a);
  // Whole-number steps lose a little: red as hue 0, saturation 255, lightness 127 gives m2 = 127 x
  // 510 / 255 = 254 and m1 = 0, so it comes back as (254, 0, 0). The expected colours have to come
  // from this conversion and not from the brush's own colour.
  const int m2 = l < 128 ? l * (255 + s) / 255 : l + s - l * s / 255;
  const int m1 = 2 * l - m2;
  return Painter::MakeColor(channel(m1, m2, h + 120), channel(m1, m2, h), channel(m1, m2, h - 120),
                            a);
}

TEST(ImageBrushDynamics, ColourJitterMovesHueSaturationAndLightness) {
  struct Case {
    int hue, saturation, brightness;
  };
  const Case cases[] = {{60, 0, 0}, {0, 40, 0}, {0, 0, 30}, {200, 100, 50}, {7, 0, 90}};
  for (const Case& c : cases) {
    cImageBrush brush;
    brush.Color = 0xFFFF0000u;  // hue 0, saturation 255, lightness 127
    brush.SoftEdge = 0;
    brush.Diameter = 6;
    brush.ColorEnable = 1;
    brush.Hue = c.hue;
    brush.Saturation = c.saturation;
    brush.Brightness = c.brightness;
    ASSERT_TRUE(brush.RebuildTips());
    SeedRandom(321);
    cReferenceRandom ref{321};
    for (int dab = 0; dab < 5; ++dab) {
      brush.PrepareDabAt({0, 0});
      // The draws come in the order hue, saturation, lightness, and a setting of 0 draws nothing.
      // Drawing regardless would shift the numbers for the settings after it and for the later
      // dabs.
      const int hs = c.hue ? ref.Next() % c.hue : 0;
      // For 40 this gives -40..39. From the full saturation of 255 the gains are clamped away and
      // only the drops show. Each dab starts again from the brush's own colour, so the shifts do
      // not add up.
      const int ds = c.saturation ? -c.saturation + ref.Next() % (2 * c.saturation) : 0;
      const int dl = c.brightness ? -c.brightness + ref.Next() % (2 * c.brightness) : 0;
      const Painter::Color expected =
          FromHsl(hs % 360, std::clamp(255 + ds, 0, 255), std::clamp(127 + dl, 0, 255), 255);
      for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
          const Painter::Color got = brush.dabPicture.GetPixel(x, y);
          // The dab keeps the shape of the hard tip: clear pixels stay 0, and the rest take the
          // one colour drawn for this dab.
          if (brush.tip.GetPixel(x, y) == 0)
            EXPECT_EQ(got, 0u);
          else
            EXPECT_EQ(got, expected) << c.hue << "/" << c.saturation << "/" << c.brightness;
        }
    }
  }
}

// --- pressure ---

TEST(ImageBrushPressure, InterpolatesFromTheLastSegmentToTheCurrentReading) {
  cPenRecord pen;
  pen.hasPressure = 1;
  pen.pressure = 0.2f;
  cImageBrush brush(&pen);
  // The constructor copies the reading of 0.2 as the state a stroke starts from, so the pen has to
  // be filled in first. The brush also keeps the pointer and sees the 0.8 set later, so pen must
  // outlive the brush.
  EXPECT_EQ(brush.lastPenState.pressure, 0.2f);
  EXPECT_EQ(brush.strokePenState.pressure, 0.2f);
  brush.OpacityEnable = 1;
  brush.OpacityMethod = 2;
  ASSERT_TRUE(brush.RebuildTips());
  Painter::cPicture target = Blank(64, 32);
  Painter::cCanvas canvas(target);

  // A segment from (0, 10) to (30, 10) with a dab every 10 pixels: three dabs.
  pen.pressure = 0.8f;
  std::int32_t counter = 0;
  // Passes the stepping calls on to the brush and notes pressure and opacity right after each
  // stamp, because the next dab overwrites them.
  struct cSpy : Painter::cDynamicBrush {
    cImageBrush* brush;
    std::vector<float> pressures;
    std::vector<int> opacities;
    void BeginStroke(std::int32_t n, std::int32_t i) override { brush->BeginStroke(n, i); }
    void StampSegment(void* c, cPointF p) override {
      brush->StampSegment(c, p);
      pressures.push_back(brush->penState->pressure);
      opacities.push_back(brush->dabOpacity);
    }
    void EndStroke() override { brush->EndStroke(); }
  } spy;
  spy.brush = &brush;
  Painter::StepAlongLine(&canvas, {0, 10}, {30, 10}, spy, 10, &counter, 1);
  ASSERT_EQ(spy.pressures.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    // Each dab goes a third of the way further: 0.2, 0.4, 0.6. The division is by the number of
    // dabs, 3, so the reading of 0.8 itself is not reached within this segment.
    const float p = 0.2f + (0.8f - 0.2f) * float(i) / 3.0f;
    EXPECT_FLOAT_EQ(spy.pressures[i], p) << i;
    // Uses the recorded float and not p: a difference in the last bit could change the integer
    // after the cut.
    EXPECT_EQ(spy.opacities[i], int(spy.pressures[i] * 255.0f)) << i;
  }
  // The next segment starts from where this one ended.
  EXPECT_EQ(brush.lastPenState.pressure, spy.pressures.back());
  // EndStroke clears the count, so the next segment starts its share of the way at 0.
  EXPECT_EQ(brush.dabCount, 0);
}

TEST(ImageBrushPressure, SizeFollowsThePenAndScatterScalesWithIt) {
  cPenRecord pen;
  pen.hasPressure = 1;
  pen.pressure = 0.5f;
  cImageBrush brush(&pen);
  brush.SizeEnable = 1;
  brush.SizeMethod = 2;
  ASSERT_TRUE(brush.RebuildTips());
  brush.PrepareDabAt({4, 4});
  EXPECT_EQ(brush.sizeFactor, 0.5f);
  // Without a pressure reading the size is full, even though 0.5 is still stored in the pen.
  pen.hasPressure = 0;
  brush.PrepareDabAt({4, 4});
  EXPECT_EQ(brush.sizeFactor, 1.0f);
}

// --- dirty rectangle ---

TEST(ImageBrushDirtyRect, IsTheUnionOfTheStampedDabs) {
  cImageBrush brush;  // an 8 x 8 tip
  ASSERT_TRUE(brush.RebuildTips());
  brush.SetDabRect({50, 50});
  // 50 - 4 = 46 up to 50 + 4 + 1 = 55, one pixel more to the right and down than a stamp adds.
  // This is the starting value that the stamps then widen.
  EXPECT_EQ(brush.dirtyRect, cRect(46, 46, 55, 55));
  Painter::cPicture target = Blank(100, 100);
  Painter::cCanvas canvas(target);
  brush.StampSegment(&canvas, {60.7f, 50.2f});
  // The point is floored to (60, 50), so the stamp covers 56..64 by 46..54. Just the right side
  // moves; the bottom keeps the 55 from SetDabRect.
  EXPECT_EQ(brush.dirtyRect, cRect(46, 46, 64, 55));
  brush.StampSegment(&canvas, {40.0f, 70.9f});
  // (40, 70.9) floors to (40, 70) and covers 36..44 by 66..74, which moves the left side and the
  // bottom.
  EXPECT_EQ(brush.dirtyRect, cRect(36, 46, 64, 74));
  // Painted pixels never leave it.
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x)
      if (AlphaAt(target, x, y)) {
        // A sub-pixel dab may spill one pixel right and down of its rectangle.
        const cRect& d = brush.dirtyRect;
        EXPECT_TRUE(cRect(d.left, d.top, d.right + 1, d.bottom + 1).Contains(x, y)) << x << "," << y;
      }
}

// --- clone stamping ---

TEST(ImageBrushClone, CopiesTheSourceThroughTheDabShapeAtFlow) {
  const Painter::cPicture source = Pattern(60, 60, 7);
  for (Painter::Color under : {0x00000000u, 0xFF808080u, 0x60204080u}) {
    cImageBrush brush;
    brush.SoftEdge = 0;
    brush.Diameter = 6;
    brush.Flow = 128;
    ASSERT_TRUE(brush.RebuildTips());
    // The brush is given the address, not a copy, so source must stay alive while stamps are made.
    brush.cloneSource = &source;
    brush.cloneOffset = {5, -3};
    Painter::cPicture target = Blank(40, 40, under);
    Painter::cCanvas canvas(target);
    brush.StampSegment(&canvas, {20.4f, 20.9f});
    // Half the 6-pixel dab is taken off the floored point; the fractions 0.4 and 0.9 have no
    // effect on a hard dab.
    const int x0 = 20 - 3, y0 = 20 - 3;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) {
        const int c = x - x0, r = y - y0;
        Painter::Color expected = under;
        if (c >= 0 && r >= 0 && c < 6 && r < 6) {
          const Painter::Color s = source.GetPixel(x + 5, y - 3);
          const std::uint32_t sa = Painter::ColorAlpha(s);
          // Source alpha, flow and tip alpha are multiplied first and divided once by 255 x 255 =
          // 65025, so one cut is made instead of two. An opaque source under a full tip pixel
          // gives 255 x 128 x 255 / 65025 = 128.
          const std::uint32_t h = sa * 128 * std::uint32_t(AlphaAt(brush.tip, c, r)) / 65025;
          const std::uint32_t ta = Painter::ColorAlpha(under);
          // A clear pixel takes the source colour with alpha h, even when h is 0. Elsewhere h = 0
          // changes nothing; otherwise the colour is replaced, not mixed, and the alpha is
          // composited but held to the source's own. Over alpha 96 with h = 128 that is 128 + (127
          // x 96 + 127) / 255 = 128 + 48 = 176.
          if (ta == 0)
            expected = (s & 0xFFFFFFu) | (h << 24);
          else if (h != 0)
            expected = (s & 0xFFFFFFu) | (std::min(sa, h + ((255 - h) * ta + 127) / 255) << 24);
        }
        ASSERT_EQ(target.GetPixel(x, y), expected) << x << "," << y;
      }
  }
}

// --- fitting brush images ---

TEST(ImageBrushFit, TintMakesDarkPixelsPaintAndLightOnesNot) {
  cImageBrush brush;
  brush.Color = 0xFF2040C0u;
  Painter::cPicture image = Blank(4, 1);
  image.SetPixel({0, 0}, 0xFF000000u);
  image.SetPixel({1, 0}, 0xFFFFFFFFu);
  image.SetPixel({2, 0}, Painter::MakeColor(150, 120, 90, 200));
  image.SetPixel({3, 0}, Painter::MakeColor(30, 30, 30, 0));
  brush.TintTip(image);
  EXPECT_EQ(image.GetPixel(0, 0), 0xFF2040C0u);
  EXPECT_EQ(image.GetPixel(1, 0), 0x002040C0u);
  // (255 - 120) x 200 / 255 = 105: the darkness is weighted by the pixel's own alpha. That is why
  // the nearly black pixel with alpha 0 in the next check does not paint.
  EXPECT_EQ(image.GetPixel(2, 0), 0x002040C0u | (Painter::Color((255 - 120) * 200 / 255) << 24));
  EXPECT_EQ(image.GetPixel(3, 0), 0x002040C0u);

  // KeepColor leaves the colours alone.
  brush.KeepColor = 1;
  brush.SoftEdge = 0;
  brush.smoothScaling = 0;
  // Equal to the picture's longer side, so there is nothing to resample and FitTip must give back
  // the same bytes.
  brush.Diameter = 4;
  Painter::cPicture kept = Pattern(4, 2, 3);
  Painter::cPicture copy = kept;
  ASSERT_TRUE(brush.FitTip(kept));
  EXPECT_TRUE(SamePixels(kept, copy));
}

TEST(ImageBrushFit, ResamplesTheLongerSideToTheDiameter) {
  struct Case {
    int w, h, diameter, ew, eh;
  };
  // The longer side becomes the diameter and the other keeps the proportion, but is at least 1:
  // 100 x 1 to 10 would give 0.1 and is raised to 1. Pictures smaller than the diameter are
  // enlarged, as 7 to 21 shows.
  const Case cases[] = {{40, 20, 10, 10, 5}, {3, 30, 10, 1, 10}, {100, 1, 10, 10, 1},
                        {7, 7, 21, 21, 21}, {30, 12, 15, 15, 6}};
  for (const Case& c : cases) {
    for (std::uint8_t smooth : {0, 1}) {
      cImageBrush brush;
      brush.SoftEdge = 0;
      brush.smoothScaling = smooth;
      brush.Diameter = c.diameter;
      Painter::cPicture image = Blank(c.w, c.h, 0xFF000000u);
      ASSERT_TRUE(brush.FitTip(image));
      EXPECT_EQ(image.width, c.ew);
      EXPECT_EQ(image.height, c.eh);
      EXPECT_EQ(image.GetPixel(0, 0), 0xFF000000u);
    }
  }
}

TEST(ImageBrushFit, FlipMirrorsTheImage) {
  cImageBrush brush;
  brush.KeepColor = 1;
  brush.SoftEdge = 0;
  brush.smoothScaling = 0;
  brush.Diameter = 5;
  brush.FlipX = 1;
  Painter::cPicture image = Pattern(5, 3, 11);
  const Painter::cPicture original = image;
  ASSERT_TRUE(brush.FitTip(image));
  // Just the columns swap: 0 with 4 and 1 with 3, while 2 stays; the rows keep their order.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(image.GetPixel(x, y), original.GetPixel(4 - x, y));
}

TEST(ImageBrushFit, AngleTurnsIntoASquareOfTheTruncatedDiagonal) {
  struct Case {
    int w, h, angle, ew, eh;
  };
  // The side is the diagonal cut to a whole number: 10 x 4 gives sqrt(116) = 10.77, so 10; 12 x 5
  // gives exactly 13; 16 x 16 gives 22.6, so 22. Whole turns, also negative ones, count as no turn
  // and keep the size, while 450 still leaves a quarter turn.
  const Case cases[] = {{10, 4, 90, 10, 10},  {12, 5, 90, 13, 13},  {20, 7, 45, 21, 21},
                        {20, 7, 360, 20, 7},  {20, 7, -720, 20, 7}, {20, 7, 450, 21, 21},
                        {16, 16, 180, 22, 22}};
  for (const Case& c : cases) {
    cImageBrush brush;
    brush.KeepColor = 1;
    brush.SoftEdge = 0;
    brush.smoothScaling = 0;
    brush.Diameter = std::max(c.w, c.h);
    brush.Angle = c.angle;
    Painter::cPicture image = Blank(c.w, c.h, 0xFF0000FFu);
    ASSERT_TRUE(brush.FitTip(image));
    EXPECT_EQ(image.width, c.ew) << c.angle;
    EXPECT_EQ(image.height, c.eh) << c.angle;
  }
  // A turn by 90 stands a wide bar upright in the middle of the square.
  cImageBrush brush;
  brush.KeepColor = 1;
  brush.SoftEdge = 0;
  brush.smoothScaling = 0;
  brush.Diameter = 12;
  brush.Angle = 90;
  Painter::cPicture bar = Blank(12, 2, 0xFF0000FFu);
  ASSERT_TRUE(brush.FitTip(bar));
  // sqrt(144 + 4) = 12.17, cut to 12. The columns run from 0 to 11, so their middle is 5.5, which
  // the last check allows to be one pixel off.
  ASSERT_EQ(bar.width, 12);
  const cShape s = ShapeOf(bar);
  EXPECT_GT(s.maxY - s.minY, 8);
  EXPECT_LT(s.maxX - s.minX, 4);
  EXPECT_NEAR((s.minX + s.maxX) / 2.0, 5.5, 1.0);
}

TEST(ImageBrushFit, SoftFittingPadsAndBlursLikeTheGaussianFilter) {
  struct Case {
    int diameter, softness;
  };
  const Case cases[] = {{10, 60}, {24, 50}, {40, 100}, {9, 30}};
  for (const Case& c : cases) {
    cImageBrush brush;
    brush.KeepColor = 1;
    brush.smoothScaling = 0;
    brush.Diameter = c.diameter;
    brush.SoftnessPercent = c.softness;
    Painter::cPicture image = Pattern(c.diameter, c.diameter, 99);
    const Painter::cPicture original = image;
    ASSERT_TRUE(brush.FitTip(image));
    // The pad on each side: 10 at 60 gives 600 / 200 = 3, so the picture grows to 16 x 16 and is
    // blurred with 3 / 3 = 1.
    const int o = c.softness * c.diameter / 200;
    Painter::cPicture padded = Blank(c.diameter + 2 * o, c.diameter + 2 * o);
    // The padding comes before the blur, so that the edge of the picture can fade out into the
    // clear pixels around it.
    padded.CopyRect({o, o}, original, cRect(0, 0, c.diameter, c.diameter));
    Painter::cPicture expected = Blank(padded.width, padded.height);
    cGaussianBlurFilter blur(float(o) / 3.0f);
    Pattern::cProgress progress;
    const cRect all(0, 0, padded.width, padded.height);
    ASSERT_TRUE(blur.Apply(expected, padded, all, all, progress));
    EXPECT_TRUE(SamePixels(image, expected)) << c.diameter << "/" << c.softness;
  }
  // o = 0: no padding, no blur.
  cImageBrush brush;
  brush.KeepColor = 1;
  brush.smoothScaling = 0;
  brush.Diameter = 10;
  // 10 x 10 / 200 = 0.5, cut to 0. A small tip with a low softness therefore stays hard, and its
  // pixels must come back unchanged.
  brush.SoftnessPercent = 10;
  Painter::cPicture image = Pattern(10, 10, 4);
  const Painter::cPicture original = image;
  ASSERT_TRUE(brush.FitTip(image));
  EXPECT_TRUE(SamePixels(image, original));
}

TEST(ImageBrushFit, EmptyOrDisabledImagesAreNotCollected) {
  cImageBrush brush;
  brush.BrushType = 1;
  brush.Diameter = 6;
  brush.SoftEdge = 0;
  // A new record counts as enabled: pictures 1 and 3 are collected below without the flag being
  // set.
  brush.brushImages.resize(4);
  brush.brushImages[0].enabled = 1;  // no pixels: a set cut short
  brush.brushImages[1].picture = Blank(6, 6, 0xFF000000u);
  brush.brushImages[2].enabled = 0;
  brush.brushImages[2].picture = Blank(6, 6, 0xFF000000u);
  brush.brushImages[3].picture = Blank(3, 6, 0xFF000000u);
  brush.CollectEnabledTips();
  ASSERT_EQ(brush.preparedTips.size(), 2u);
  EXPECT_EQ(brush.preparedTips[0].picture.width, 6);
  EXPECT_EQ(brush.preparedTips[1].picture.width, 3);
  ASSERT_TRUE(brush.RebuildTips());
  ASSERT_EQ(brush.dabPictures.size(), 2u);
  EXPECT_TRUE(SamePixels(brush.tip, brush.preparedTips[0].picture));
  // Takes its size from the first tip, 6 x 6: 20 - 3 = 17 up to 20 + 3 + 1 = 24.
  brush.SetDabRect({20, 20});
  EXPECT_EQ(brush.dirtyRect, cRect(17, 17, 24, 24));
  // Emptied here and after each stamp, so the width below is that of one dab and not of a union.
  brush.dirtyRect = cRect();
  // Stamps cycle through the dabs, each with pixels.
  Painter::cPicture target = Blank(40, 40);
  Painter::cCanvas canvas(target);
  for (int i = 0; i < 5; ++i) {
    // The cursor counts on without wrapping; its remainder by the number of dabs, 2, picks the
    // dab, which gives the widths 6, 3, 6, 3, 6.
    EXPECT_EQ(brush.tipCursor, i);
    brush.StampSegment(&canvas, {float(5 + 7 * i), 10.0f});
    const int w = i % 2 == 0 ? 6 : 3;
    EXPECT_EQ(brush.dirtyRect.Width(), w) << i;
    brush.dirtyRect = cRect();
  }

  // Only empty images: the round tip stands in.
  cImageBrush empty;
  empty.BrushType = 1;
  empty.brushImages.resize(2);
  ASSERT_TRUE(empty.RebuildTips());
  EXPECT_TRUE(empty.dabPictures.empty());
  EXPECT_EQ(empty.dabPicture.width, 8);
}

TEST(ImageBrushStamp, WithoutDynamicsTheTipIsStampedUnchanged) {
  cImageBrush brush;
  brush.dynamics = 0;
  brush.SoftEdge = 0;
  brush.Diameter = 5;
  brush.Flow = 200;
  brush.SizeEnable = 1;  // ignored without dynamics
  brush.OpacityEnable = 1;
  brush.OpacityMethod = 1;
  brush.OpacityMethodValueGradual = 50;
  ASSERT_TRUE(brush.RebuildTips());
  // The tip is stamped directly, so no dab picture is made.
  EXPECT_TRUE(brush.dabPicture.IsEmpty());
  Painter::cPicture target = Blank(20, 20);
  Painter::cCanvas canvas(target);
  // Floors to (10, 10); less half the tip, 5 / 2 = 2, the corner lands at (8, 8), where the loop
  // starts to read. On a clear target a full tip pixel leaves the flow of 200 as its alpha.
  brush.StampSegment(&canvas, {10.9f, 10.1f});
  EXPECT_EQ(brush.dabOpacity, 255);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x)
      EXPECT_EQ(AlphaAt(target, 8 + x, 8 + y), AlphaAt(brush.tip, x, y) ? 200 : 0);
}

TEST(ImageBrushStamp, SoftEdgeDabsLandAtSubPixelPositions) {
  cImageBrush brush;
  brush.Diameter = 10;
  brush.SoftnessPercent = 40;
  brush.Flow = 128;
  ASSERT_TRUE(brush.RebuildTips());
  Painter::cPicture target = Blank(40, 40), expected = Blank(40, 40);
  Painter::cCanvas canvas(target), reference(expected);
  brush.StampSegment(&canvas, {20.5f, 19.75f});
  cRect r(0, 0, brush.tip.width, brush.tip.height);
  // The side is 10 + 2 x 2 = 14 and the half is the whole number 7, so the fractions 0.5 and 0.75
  // of the stamp point go unchanged into DrawDabAt.
  const int half = brush.tip.width / 2;
  reference.DrawDabAt({20.5f - half, 19.75f - half}, brush.tip, r, 128);
  EXPECT_TRUE(SamePixels(target, expected));
}

TEST(ImageBrushStamp, GrownDabsDrawAsTheWholeDabPicture) {
  // Dabs grown for size and turn are mostly empty; whatever part is drawn,
  // the result is that of the whole dab picture laid at the centre.
  for (int type : {0, 1}) {
    for (std::uint8_t soft : {0, 1}) {
      cImageBrush brush;
      brush.BrushType = type;
      brush.SoftEdge = soft;
      brush.Diameter = 13;
      brush.SoftnessPercent = 30;
      brush.Flow = 200;
      brush.SizeEnable = 1;
      brush.SizeMethod = 0;
      brush.SizeMethodValueRandom = 120;
      brush.RotationEnable = 1;
      brush.RotationMethod = 0;
      brush.RotationMethodValueRandom = 180;
      brush.OpacityEnable = 1;
      brush.OpacityMethod = 0;
      brush.OpacityMethodValueRandom = 90;
      cTipRecord image;
      image.picture = Pattern(20, 9, 5);
      brush.brushImages.push_back(std::move(image));
      ASSERT_TRUE(brush.RebuildTips());
      Painter::cPicture target = Pattern(60, 50, 8);
      Painter::cCanvas canvas(target);
      SeedRandom(3);
      // Some points put the dab across an edge of the 60 x 50 picture, some have their centre
      // outside it, and (31, 21) has no sub-pixel part at all.
      const cPointF points[] = {{30.3f, 20.8f}, {0.1f, 0.2f},  {59.9f, 49.5f}, {-5.5f, 25.0f},
                                {31.0f, 21.0f}, {45.7f, -3.2f}, {12.2f, 40.6f}, {33.9f, 33.1f}};
      for (cPointF p : points) {
        Painter::cPicture expected = target;
        // The target is copied before this and the dab is read after it: the stamp draws the
        // random size, turn and opacity, and the reference then lays down the very dab it left
        // behind.
        brush.StampSegment(&canvas, p);
        const Painter::cPicture& dab = type == 1 ? brush.dabPictures[0].picture : brush.dabPicture;
        Painter::cCanvas reference(expected);
        cRect whole(0, 0, dab.width, dab.height);
        const int w = dab.width / 2, h = dab.height / 2;
        // Dab opacity and flow are joined into one value: an opacity of 204 with a flow of 200
        // gives 160.
        const auto op = std::uint8_t(brush.dabOpacity * brush.Flow / 255);
        if (soft) {
          reference.DrawDabAt({p.x - w, p.y - h}, dab, whole, op);
        } else {
          cPoint at{int(std::floor(p.x)) - w, int(std::floor(p.y)) - h};
          reference.DrawPictureWithOpacity(at, dab, whole, op);
        }
        ASSERT_TRUE(SamePixels(target, expected)) << type << " " << int(soft) << " at " << p.x;
      }
    }
  }
}

// --- spray ---

TEST(ImageBrushSpray, DotsStayInsideTheTargetAndItsValidRectangle) {
  for (std::uint8_t sub : {0, 1}) {
    for (int softness : {0, 50}) {
      Painter::cPicture target = Blank(50, 40);
      // Narrows the valid area to x 5..44 and y 4..35, less than the picture itself, so dots that
      // merely stay inside the picture would still fail.
      target.rect = cRect(5, 4, 45, 36);
      // The fields are the colour, the size, the softness in percent and the switch for sub-pixel
      // dots.
      cSprayDab dab{0xFF00FF00u, 20, softness, sub};
      SeedRandom(42);
      const cPoint points[] = {{0, 0}, {49, 39}, {5, 20}, {44, 4}, {25, 35}, {-8, 20}, {60, 60}};
      for (int i = 0; i < 30; ++i)
        for (cPoint q : points) DrawSprayDab(target, q, dab);
      int painted = 0;
      for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x) {
          if (!AlphaAt(target, x, y)) continue;
          ++painted;
          EXPECT_TRUE(target.rect.Contains(x, y)) << int(sub) << " " << x << "," << y;
        }
      EXPECT_GT(painted, 20);
    }
  }
}

TEST(ImageBrushSpray, HardDotsHaveTheColoursAlpha) {
  // Each dot is composited alone, so a pixel hit n times holds the alpha of n
  // layers of A; a single hit holds A itself.
  for (int A : {255, 128, 40}) {
    std::vector<int> reachable{0};
    for (int n = 0; n < 400; ++n) {
      const int last = reachable.back();
      // The same rounding as compositing one more layer: from 0 it gives A itself, and for A = 128
      // the second layer gives 128 + (127 x 128 + 127) / 255 = 192.
      reachable.push_back(A + ((255 - A) * last + 127) / 255);
    }
    Painter::cPicture target = Blank(64, 64);
    const cSprayDab dab{(Painter::Color(A) << 24) | 0x112233u, 30, 0, 0};
    SeedRandom(7);
    for (int i = 0; i < 20; ++i) DrawSprayDab(target, {32, 32}, dab);
    int single = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        const int a = AlphaAt(target, x, y);
        if (!a) continue;
        EXPECT_NE(std::find(reachable.begin(), reachable.end(), a), reachable.end()) << a;
        single += a == A;
        // Inside the circle of diameter s.
        EXPECT_LT((x - 32) * (x - 32) + (y - 32) * (y - 32), 30 * 30 / 4);
      }
    EXPECT_GT(single, 5);
  }
}

TEST(ImageBrushSpray, DotsFollowTheGeneratorAndTheSoftEdge) {
  // Integer dots written out from the generator: 2b dots at (f, l) in
  // [-s/2, s/2), kept inside s/2, with the soft alpha of their distance.
  const int s = 16, k = 50, A = 200;
  // a = 50 x 16 / 200 = 4 and b = 8 + 4 = 12, so one dab tries 24 dots.
  const int a = k * s / 200, b = s / 2 + a;
  Painter::cPicture target = Blank(40, 40), expected = Blank(40, 40);
  const cSprayDab dab{(Painter::Color(A) << 24) | 0x405060u, s, k, 0};
  SeedRandom(2024);
  DrawSprayDab(target, {20, 20}, dab);
  cReferenceRandom ref{2024};
  for (int n = 0; n < 2 * b; ++n) {
    // Both numbers are drawn before the dot is tested. A dot outside the circle still uses up its
    // two draws, so testing earlier would shift the dots that follow.
    const int f = -s / 2 + ref.Next() % s, l = -s / 2 + ref.Next() % s;
    if (l * l + f * f >= s * s / 4) continue;
    // v is 1 at distance 4 and 0.5 at the rim of 8: dots nearer than 4 get the full alpha and the
    // others follow the soft curve.
    const double v = (b - std::sqrt(double(f * f + l * l))) * 0.5 / a;
    if (v <= 0) continue;
    const int alpha = v > 1 ? A : int(std::floor((1 - std::cos(kPi * v * v)) * 127.5)) * A / 255;
    Painter::BlendColorOntoPixel(expected.PixelAt(20 + f, 20 + l),
                                 0x405060u | (Painter::Color(alpha) << 24));
  }
  EXPECT_TRUE(SamePixels(target, expected));
}

TEST(ImageBrushSpray, SubPixelDotsFollowTheGeneratorInEighths) {
  // Size 10 has rim points in eighths besides the axes ((3, 4) x 5 / 5 ...);
  // each dab on a clear target, so that dots on the rim show.
  const int cases[][2] = {{10, 0}, {14, 40}};
  for (const auto& c : cases) {
    const int s = c[0], k = c[1], A = 180;
    const int a = k * s / 200, b = s / 2 + a;
    const cSprayDab dab{(Painter::Color(A) << 24) | 0x0A0B0Cu, s, k, 1};
    // Seeded once for all 400 dabs, so one draw too many or too few in a dab would put the later
    // ones out of step with ref.
    SeedRandom(77);
    cReferenceRandom ref{77};
    for (int i = 0; i < 400; ++i) {
      Painter::cPicture target = Blank(40, 40), expected = Blank(40, 40);
      DrawSprayDab(target, {20, 20}, dab);
      for (int n = 0; n < 2 * b; ++n) {
        // Offsets go in steps of 1/8 from -b to b - 1/8. Here the circle of radius b, pad
        // included, is the limit, whereas whole-pixel dots end at half the size.
        const double m = (-8 * b + ref.Next() % (16 * b)) / 8.0;
        const double o = (-8 * b + ref.Next() % (16 * b)) / 8.0;
        if (m * m + o * o >= double(b) * b) continue;
        int alpha = A;
        // Without softness the fade has no width; the division by a is skipped and the dot keeps
        // the full alpha.
        if (a != 0) {
          const double v = (b - std::sqrt(m * m + o * o)) * 0.5 / a;
          if (v <= 0) continue;
          if (v <= 1) alpha = int(std::floor((1 - std::cos(kPi * v * v)) * 127.5)) * A / 255;
        }
        expected.PlotSubpixel({float(20 + m), float(20 + o)},
                              0x0A0B0Cu | (Painter::Color(alpha) << 24));
      }
      ASSERT_TRUE(SamePixels(target, expected)) << k << " dab " << i;
    }
  }
}

// --- damaged settings ---

TEST(ImageBrushDamaged, TipsThatCannotBeMadeStampNothing) {
  struct Case {
    int diameter, softness;
    std::uint8_t soft, type, rotation, size;
    int angle;
  };
  // The columns follow the struct: diameter, softness, soft edge, brush type, rotation, size and
  // angle. The rows hold zero, negative and huge diameters and softness values that push the side
  // out of range in either direction.
  const Case cases[] = {
      {0, 1, 1, 0, 0, 0, 0},          {-5, 1, 1, 0, 0, 0, 0},
      {1000000, 1, 1, 0, 0, 0, 0},    {0, 1, 0, 0, 0, 0, 0},
      {-5, 0, 0, 0, 0, 0, 0},         {1000000, 0, 0, 0, 0, 0, 0},
      {8, 1000000000, 1, 0, 0, 0, 0}, {8, -300, 1, 0, 0, 0, 0},
      {20000, 1, 1, 0, 0, 1, 0},      {30000, 0, 0, 0, 1, 0, 0},
      {0, 1, 1, 1, 0, 0, 0},          {-5, 1, 1, 1, 1, 1, 0},
      {1000000, 50, 1, 1, 0, 0, 0},   {1000000, 0, 0, 1, 0, 0, 45},
      {100, 2000000000, 1, 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    cImageBrush brush;
    brush.Diameter = c.diameter;
    brush.SoftnessPercent = c.softness;
    brush.SoftEdge = c.soft;
    brush.BrushType = c.type;
    brush.RotationEnable = c.rotation;
    brush.SizeEnable = c.size;
    brush.Angle = c.angle;
    brush.ScatteringEnable = 1;
    brush.Scatter = INT32_MAX;
    brush.Count = 3;
    cTipRecord image;
    image.picture = Pattern(16, 16, 1);
    brush.brushImages.push_back(std::move(image));
    EXPECT_FALSE(brush.RebuildTips()) << c.diameter << "/" << c.softness << " type " << int(c.type);
    // A failed rebuild must leave the tip, the dab picture and the list of dabs empty together, so
    // that no later stamp finds a half-made set.
    EXPECT_TRUE(brush.tip.IsEmpty());
    EXPECT_TRUE(brush.dabPicture.IsEmpty());
    EXPECT_TRUE(brush.dabPictures.empty());
    Painter::cPicture target = Blank(32, 32);
    Painter::cCanvas canvas(target);
    brush.SetDabRect({10, 10});
    // Read after SetDabRect, because what counts is that the two calls below leave the rectangle
    // as they find it, without failing on the missing tip.
    const cRect before = brush.dirtyRect;
    brush.PrepareDabAt({10, 10});
    brush.StampSegment(&canvas, {10, 10});
    EXPECT_TRUE(SamePixels(target, Blank(32, 32)));
    EXPECT_EQ(brush.dirtyRect, before);
    // Without dynamics only the round tip is made; it fails on its own size.
    if (c.rotation || c.size) continue;
    brush.dynamics = 0;
    EXPECT_FALSE(brush.RebuildTips());
    brush.StampSegment(&canvas, {10, 10});
    EXPECT_TRUE(SamePixels(target, Blank(32, 32)));
  }
}

TEST(ImageBrushDamaged, HugeScatterAndOddValuesStayBounded) {
  cImageBrush brush;
  brush.Diameter = 6;
  brush.ScatteringEnable = 1;
  brush.ScatteringMethod = 0;
  brush.Scatter = INT32_MAX;
  brush.Count = 50;
  brush.Flow = 100000;
  brush.OpacityEnable = 1;
  brush.OpacityMethod = 1;
  // The lowest int has no positive counterpart, so negating it or taking it away from 255 in int
  // overflows. The expected result is an opacity held at its top, 255.
  brush.OpacityMethodValueGradual = INT32_MIN;
  brush.ColorEnable = 1;
  brush.Hue = INT32_MIN;
  brush.Saturation = -5;
  brush.Brightness = INT32_MAX;
  brush.SizeEnable = 1;
  brush.SizeMethod = 0;
  brush.SizeMethodValueRandom = INT32_MAX;
  ASSERT_TRUE(brush.RebuildTips());
  Painter::cPicture target = Blank(64, 64);
  Painter::cCanvas canvas(target);
  for (int i = 0; i < 20; ++i) brush.StampSegment(&canvas, {32.0f, 32.0f});
  EXPECT_EQ(brush.dabOpacity, 255);
  // Offsets are below 32768 on each axis, however large the radius.
  EXPECT_GT(brush.dirtyRect.left, 32 - 50000);
  EXPECT_LT(brush.dirtyRect.right, 32 + 50000);

  // A fade step of any float value gives an opacity in 0..255.
  const float steps[] = {-INFINITY, INFINITY, NAN, -3.0e38f, 3.0e38f};
  // The expected values belong to the steps in order: a negative step cannot raise the opacity
  // above 255, a huge one ends at 0, and NaN counts as no fade. Turning NaN or a float beyond the
  // range of int into an int is undefined in C++, so the limits have to be applied first.
  const int opacities[] = {255, 0, 255, 255, 0};
  for (int i = 0; i < 5; ++i) {
    cImageBrush fade;
    fade.OpacityEnable = 1;
    fade.OpacityMethod = 1;
    fade.lineDabCount = 3;
    fade.lineFadeStep = steps[i];
    ASSERT_TRUE(fade.RebuildTips());
    fade.StampSegment(&canvas, {5, 5});
    EXPECT_EQ(fade.dabOpacity, opacities[i]) << i;
  }

  cImageBrush soft;
  soft.Diameter = 100;
  // 100 x -50 / 200 = -25 on each side gives 50, and the fade width is 0, so each pixel must be
  // either full or clear.
  soft.SoftnessPercent = -50;  // a valid side of 50 with no fading width
  ASSERT_TRUE(soft.RebuildTips());
  ASSERT_EQ(soft.tip.width, 50);
  int full = 0;
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 50; ++x) {
      const int alpha = AlphaAt(soft.tip, x, y);
      ASSERT_TRUE(alpha == 0 || alpha == 255) << alpha;
      full += alpha == 255;
    }
  EXPECT_GT(full, 1000);
}

// --- tips deferred to first use ---

// Settings that reach every step of a rebuild: tint or kept colour, flips, a turn,
// the soft edge's blur, the dab pictures grown for size and turn, a round tip made in
// parts, a picture brush left without pictures and a tip too large to make.
cImageBrush DeferCase(int n) {
  cImageBrush b;
  b.Color = 0xD0306090u;
  b.Distance = 30;
  auto images = [&b](int count, std::uint32_t seed) {
    for (int i = 0; i < count; ++i) {
      Painter::cPicture p = Pattern(24 + 7 * i, 17 + 5 * i, seed + std::uint32_t(i));
      p.SetPixel({3, 2}, 0x40FFFFFFu);  // a translucent pixel for the tint's weighting
      if (i == 1) {
        // The second picture as an opaque PNG reads: 24 bits, converted by the rebuild.
        Painter::cPicture rgb;
        EXPECT_TRUE(rgb.Create(p.width, p.height, Painter::Rgb24));
        // The first three bytes of each 32-bit pixel hold the colour and the fourth the alpha,
        // which is dropped. The translucent pixel set above is therefore opaque in this picture.
        for (int y = 0; y < p.height; ++y)
          for (int x = 0; x < p.width; ++x) std::memcpy(rgb.Row(y) + 3 * x, p.Row(y) + 4 * x, 3);
        p = std::move(rgb);
      }
      // The 1 is the record's enabled flag. p is given away here and made anew in the next round,
      // each picture 7 wider and 5 taller than the one before.
      b.brushImages.push_back({1, std::move(p)});
    }
  };
  switch (n) {
    case 0:  // one picture, tinted, hard edge
      b.BrushType = 1;
      b.Diameter = 40;
      b.SoftEdge = 0;
      images(1, 11);
      break;
    case 1:  // two pictures, soft, turned, flipped
      b.BrushType = 1;
      b.Diameter = 33;
      b.SoftnessPercent = 30;
      b.Angle = 30;
      b.FlipX = 1;
      images(2, 21);
      break;
    case 2:  // kept colour with size, turn, scatter, opacity and colour dynamics
      b.BrushType = 1;
      b.Diameter = 25;
      b.SoftnessPercent = 10;
      b.KeepColor = 1;
      b.SizeEnable = 1;
      b.SizeMethod = 0;
      b.RotationEnable = 1;
      b.RotationMethod = 0;
      b.RotationMethodValueRandom = 90;
      b.ScatteringEnable = 1;
      b.ScatteringMethod = 0;
      b.Scatter = 60;
      b.Count = 2;
      b.OpacityEnable = 1;
      b.OpacityMethod = 0;
      b.OpacityMethodValueRandom = 120;
      b.ColorEnable = 1;
      b.Hue = 40;
      b.Saturation = 20;
      b.Brightness = 10;
      images(3, 31);
      break;
    case 3:  // a small round tip
      b.Diameter = 20;
      b.SoftnessPercent = 50;
      break;
    case 4:  // a large round tip, made where its dabs land
      b.Diameter = 600;
      b.SoftnessPercent = 20;
      break;
    case 5:  // a picture brush whose picture did not load
      b.BrushType = 1;
      b.Diameter = 16;
      break;
    default:  // a tip too large to be made
      b.BrushType = 1;
      b.Diameter = 40000;
      b.SoftnessPercent = 100;
      images(1, 41);
      break;
  }
  return b;
}
// Counts cases 0 to 5 and the default branch, which is reached as case 6. The last number has to
// be the case that cannot be made, because a test below expects success from each of the others; a
// new case goes in before it.
constexpr int kDeferCases = 7;

// A stroke of five stamps from a seeded generator onto a patterned picture.
Painter::cPicture DeferStroke(cImageBrush& brush, cRect& dirty) {
  Painter::cPicture picture = Pattern(220, 140, 3);
  // Each stroke seeds the generator itself, so two brushes with the same settings and the same
  // state draw the same sizes, turns and offsets, in whichever order their strokes are made.
  SeedRandom(1234);
  Painter::cCanvas canvas(picture);
  brush.SetDabRect({40, 60});
  brush.BeginStroke(5, 0);
  for (int k = 0; k < 5; ++k) brush.StampSegment(&canvas, {30.0f + 37.5f * float(k), 50.0f + 9.25f * float(k)});
  brush.EndStroke();
  dirty = brush.dirtyRect;
  return picture;
}

// A brush whose rebuild waits for its first use gives, at that use, the tip and the
// stroke of the brush rebuilt at once; so does a copy made before the first use.
TEST(ImageBrushDeferred, FirstUseGivesTheBytesOfARebuildAtOnce) {
  for (int n = 0; n < kDeferCases; ++n) {
    SCOPED_TRACE(n);
    const cImageBrush base = DeferCase(n);
    cImageBrush eager(base);
    const bool made = eager.RebuildTips();
    EXPECT_EQ(made, n != kDeferCases - 1);
    // Copied before any stroke, because stamping changes a brush's own state, such as tipCursor
    // and the size factor. Each stroke below then has a partner that starts from the same point.
    cImageBrush strokeEager(eager), copyEager(eager);
    cImageBrush lazy(base);
    lazy.DeferTips();
    ASSERT_TRUE(lazy.TipsDeferred());
    EXPECT_TRUE(lazy.tip.IsEmpty() && lazy.preparedTips.empty());  // nothing made yet
    cImageBrush copy(lazy);
    EXPECT_TRUE(copy.TipsDeferred());

    EXPECT_EQ(lazy.TipWidth(), eager.TipWidth());
    EXPECT_EQ(lazy.TipHeight(), eager.TipHeight());
    EXPECT_EQ(lazy.TipPending(), eager.TipPending());
    EXPECT_TRUE(SamePixels(lazy.Tip(), eager.Tip()));
    // Needed beside the pixel check, which also passes for two empty pictures: only the case that
    // cannot be made may give an empty tip.
    EXPECT_EQ(lazy.Tip().IsEmpty(), !made);

    cRect wantDirty, gotDirty, copyDirty, copyWantDirty;
    const Painter::cPicture want = DeferStroke(strokeEager, wantDirty);
    const Painter::cPicture got = DeferStroke(lazy, gotDirty);
    EXPECT_FALSE(lazy.TipsDeferred());
    EXPECT_TRUE(SamePixels(got, want));
    EXPECT_EQ(gotDirty, wantDirty);
    ASSERT_EQ(lazy.preparedTips.size(), strokeEager.preparedTips.size());
    for (std::size_t i = 0; i < lazy.preparedTips.size(); ++i)
      EXPECT_TRUE(SamePixels(lazy.preparedTips[i].picture, strokeEager.preparedTips[i].picture));
    // The copy paints its own stroke from the shared tips; the original's stroke
    // changed nothing it reads.
    EXPECT_TRUE(SamePixels(DeferStroke(copy, copyDirty), DeferStroke(copyEager, copyWantDirty)));
    // The two calls above fill these rectangles. C++ leaves open which argument is worked out
    // first, but as each stroke seeds the generator, the order does not matter.
    EXPECT_EQ(copyDirty, copyWantDirty);
  }
}

// A setting changed after DeferTips and before the first use is not read by the
// waiting rebuild (as a rebuild at once would not have read it); a later RebuildTips
// reads it.
TEST(ImageBrushDeferred, TheWaitingRebuildReadsTheSettingsOfItsTime) {
  cImageBrush base = DeferCase(1);
  cImageBrush eager(base);
  ASSERT_TRUE(eager.RebuildTips());
  cImageBrush lazy(base);
  lazy.DeferTips();
  // A new size for the next rebuild; the waiting one must still use 33.
  lazy.Diameter = 12;
  // Pictures written after DeferTips: the waiting rebuild keeps the pixels of its time.
  for (cTipRecord& image : lazy.brushImages) image.picture.Fill(0);
  // Copied while the rebuild still waits and after the pictures were wiped. It must take along the
  // settings and pixels saved by DeferTips, not the brush's present ones.
  cImageBrush written(lazy);
  // Even with no pictures left in the list, the waiting rebuild has to find its own.
  lazy.brushImages.clear();
  EXPECT_TRUE(SamePixels(written.Tip(), eager.Tip()));
  EXPECT_TRUE(SamePixels(lazy.Tip(), eager.Tip()));
  ASSERT_TRUE(lazy.RebuildTips());
  EXPECT_FALSE(lazy.TipsDeferred());
  // This rebuild reads the diameter of 12 and the empty list, so a small round tip takes the place
  // of the pictures fitted to 33.
  EXPECT_LT(lazy.TipWidth(), eager.TipWidth());
}

// Copies of one waiting brush first used on several threads at once, while others
// read the original's tip: every stroke and tip is the one of a rebuild at once.
TEST(ImageBrushDeferred, CopiesFirstUsedOnManyThreadsAgree) {
  for (int n : {1, 2, 4}) {
    SCOPED_TRACE(n);
    const cImageBrush base = DeferCase(n);
    cImageBrush eager(base);
    ASSERT_TRUE(eager.RebuildTips());
    cImageBrush strokeEager(eager);
    cRect wantDirty;
    const Painter::cPicture want = DeferStroke(strokeEager, wantDirty);
    cImageBrush lazy(base);
    lazy.DeferTips();
    constexpr int kThreads = 8;
    // Made before a thread starts, while the rebuild still waits, so all copies share the one
    // waiting rebuild. The vectors have their full size from here on, and each thread writes just
    // to its own slots.
    std::vector<cImageBrush> copies(kThreads, lazy);
    std::vector<Painter::cPicture> strokes(kThreads), tips(kThreads);
    std::vector<cRect> dirty(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&, t] {
        // Even threads stroke with their own copy while odd ones read the original's tip, so
        // strokes and reads compete to be the first use.
        if (t % 2 == 0) {
          strokes[std::size_t(t)] = DeferStroke(copies[std::size_t(t)], dirty[std::size_t(t)]);
        } else {
          // Several threads may ask for this tip at the same moment. Each copies the pixels it saw
          // into its own picture, to be compared after the join.
          const Painter::cPicture& shared = lazy.Tip();
          tips[std::size_t(t)].Create32(shared.width, shared.height);
          tips[std::size_t(t)].CopyRect({0, 0}, shared, cRect(0, 0, shared.width, shared.height));
        }
      });
    // The results are read only after all threads have ended; before that, a slot might still be
    // written.
    for (std::thread& t : threads) t.join();
    for (int t = 0; t < kThreads; ++t) {
      SCOPED_TRACE(t);
      if (t % 2 == 0) {
        EXPECT_TRUE(SamePixels(strokes[std::size_t(t)], want));
        EXPECT_EQ(dirty[std::size_t(t)], wantDirty);
      } else {
        EXPECT_TRUE(SamePixels(tips[std::size_t(t)], eager.Tip()));
      }
    }
  }
}

}  // namespace
