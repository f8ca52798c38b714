// The unsharp mask and the glows against per-pixel references written from
// their definitions, over the blurred picture that the Gaussian blur gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "filters/blur_filters.h"
#include "filters/core/catalogue.h"
#include "filters/sharpen_glow_filters.h"
#include "filter_test_util.h"

using namespace Morlaven;
using namespace FilterTest;
using Painter::Color;

namespace {

int Ch(Color p, int i) { return static_cast<int>((p >> (8 * i)) & 255); }  // 0 B .. 3 A
// The inverse of Ch, in the order B, G, R, A. Nothing is masked, so the values must already be
// 0..255. The unsigned cast keeps an alpha of 128 or more from being shifted into the sign bit of
// an int.
Color Pack(const int v[4]) {
  return static_cast<Color>(v[0] | v[1] << 8 | v[2] << 16 | static_cast<unsigned>(v[3]) << 24);
}
int Clamp255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// Uses the real blur filter, so the references check how the blur is combined with the source, not
// the blur itself. The sigma must equal the radius the tested filter really runs with.
Painter::cPicture Blurred(const Painter::cPicture& source, float sigma) {
  cGaussianBlurFilter g(sigma);
  return ApplyTo(g, source);
}

// Runs `filter` and checks every pixel against reference(S, B).
void ExpectMatches(cFilter& filter, const Painter::cPicture& source, float sigma,
                   const std::function<Color(Color, Color)>& reference) {
  const Painter::cPicture blurred = Blurred(source, sigma);
  bool ok = false;
  const Painter::cPicture got = ApplyTo(filter, source, &ok);
  // ASSERT leaves just this function, which must therefore return void; the calling test goes on
  // with its next case.
  ASSERT_TRUE(ok);
  for (int y = 0; y < source.height; ++y)
    for (int x = 0; x < source.width; ++x)
      ASSERT_EQ(got.GetPixel(x, y), reference(source.GetPixel(x, y), blurred.GetPixel(x, y)))
          << x << "," << y;
}

Color UnsharpRef(Color s, Color b, int amount, int threshold) {
  int v[4];
  for (int c = 0; c < 3; ++c) {
    const int d = Ch(s, c) - Ch(b, c);
    // The threshold is inclusive, so 0 sharpens every channel. Truncation applies to the sum, not
    // to the product: with amount 50, s = 100 and b = 103 the sum is 98.5 and gives 98, while
    // truncating -1.5 first would give 99.
    v[c] = std::abs(d) >= threshold
               ? Clamp255(static_cast<int>((amount / 100.0f) * d + static_cast<float>(Ch(s, c))))
               : Ch(s, c);
  }
  v[3] = Ch(s, 3);
  return Pack(v);
}

Color GlowRef(Color s, Color b, int amount) {
  int g[3];
  // Amount 25 leaves the blur colour as it is and 50 doubles it. At 60, a channel of 100 becomes
  // 240 and one of 120 is cut from 288 to 255.
  for (int c = 0; c < 3; ++c) g[c] = std::min(amount * Ch(b, c) / 25, 255);
  const int D = Ch(b, 3), L = Ch(s, 3);
  // Returning here also guarantees D > 0 further down, so the alpha `a` used as a divisor is at
  // least 1.
  if (D == 0) return s;
  int v[4];
  // A fully transparent source has no visible colour to add to, so the glow replaces it, hidden
  // colour included.
  if (L == 0) {
    v[0] = g[0], v[1] = g[1], v[2] = g[2], v[3] = D;
    return Pack(v);
  }
  for (int c = 0; c < 3; ++c) {
    const int S = Ch(s, c), F = std::min(g[c] + S, 255);
    if (L == 255) {
      v[c] = S + D * (F - S) / 255;
    } else {
      // The combined alpha is rounded to nearest, while the other divisions truncate. For D = L =
      // 128, a = 128 + 16383 / 255 = 192 and the glow's share is n = 128 * 255 / 192 = 170.
      const int a = D + ((255 - D) * L + 127) / 255;
      const int n = D * 255 / a;
      // The more opaque the source, the more the target colour moves from the bare glow to the sum
      // F. T can be below S, and the division on the next line then truncates towards zero.
      const int T = g[c] * (255 - L) / 255 + L * F / 255;
      v[c] = S + (T - S) * n / 255;
    }
  }
  v[3] = L == 255 ? 255 : D + ((255 - D) * L + 127) / 255;
  return Pack(v);
}

// Two stages. The first mixes the darker of source and blur into the source with strength t,
// giving X; the second screens X over the original source with strength E. The second stage starts
// again from s, so X matters just as its input. Channel order is B, G, R, A, as in Pack.
Color AdvancedGlowRef(Color s, Color b, int darken, int screen) {
  const int L = Ch(s, 3);
  int X[4];
  const int t = Ch(b, 3) * darken / 255;
  // Leaving X equal to the source also keeps t above 0 in the last branch, where `a` is a divisor.
  if (t == 0) {
    for (int c = 0; c < 4; ++c) X[c] = Ch(s, c);
  } else if (L == 0) {
    for (int c = 0; c < 3; ++c) X[c] = Ch(b, c);
    X[3] = t;
  } else if (L == 255) {
    for (int c = 0; c < 3; ++c) X[c] = Ch(s, c) + t * (std::min(Ch(s, c), Ch(b, c)) - Ch(s, c)) / 255;
    X[3] = 255;
  } else {
    const int a = (L * (255 - t) + 127) / 255 + t;
    const int m = t * 255 / a;
    for (int c = 0; c < 3; ++c) {
      const int T = std::min(Ch(s, c), Ch(b, c)) * L / 255 + Ch(b, c) * (255 - L) / 255;
      X[c] = Ch(s, c) + (T - Ch(s, c)) * m / 255;
    }
    X[3] = a;
  }
  // The alpha of X limits the screen strength. When E truncates to 0 the source is returned and
  // the darkened X is dropped.
  const int E = X[3] * screen / 255;
  if (E == 0) return s;
  int v[4];
  if (L == 0) {
    v[0] = X[0], v[1] = X[1], v[2] = X[2], v[3] = E;
    return Pack(v);
  }
  for (int c = 0; c < 3; ++c) {
    const int S = Ch(s, c);
    // The shift divides by 256, not 255, so black screened on black gives 255 - (65025 >> 8) = 1,
    // not 0. A reference dividing by 255 would differ.
    const int Y = 255 - (((255 - X[c]) * (255 - S)) >> 8);
    if (L == 255) {
      v[c] = S + (Y - S) * E / 255;
    } else {
      const int a = ((255 - E) * L + 127) / 255 + E;
      const int m = E * 255 / a;
      const int T = Y * L / 255 + X[c] * (255 - L) / 255;
      v[c] = S + (T - S) * m / 255;
    }
  }
  v[3] = L == 255 ? 255 : ((255 - E) * L + 127) / 255 + E;
  return Pack(v);
}

// Random colours whose alphas cover 0, 255 and values between.
Painter::cPicture Fixture() {
  Painter::cPicture p = Random(17, 13, 19);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const Color c = p.GetPixel(x, y) & 0x00FFFFFF;
      // The pattern moves by 3 columns a row, so transparent, opaque and mixed alphas meet both
      // across and down. One pixel in five is transparent, two are opaque and two keep their
      // random alpha.
      const int k = (x + 3 * y) % 5;
      const unsigned a = k == 0 ? 0 : k == 1 ? 255 : k == 2 ? 255 : (p.GetPixel(x, y) >> 24);
      p.SetPixel({x, y}, c | a << 24);
    }
  return p;
}

}  // namespace

TEST(UnsharpMask, MatchesReference) {
  const Painter::cPicture src = Fixture();
  struct Case {
    int amount;
    float radius;
    int threshold;
  } cases[] = {{50, 2.0f, 1}, {255, 1.5f, 0}, {1, 3.0f, 8}, {130, 0.7f, 20}};
  for (const auto& c : cases) {
    cUnSharpMaskFilter f;
    f.amount = c.amount, f.radius = c.radius, f.threshold = c.threshold;
    ExpectMatches(f, src, c.radius, [&](Color s, Color b) {
      return UnsharpRef(s, b, c.amount, c.threshold);
    });
  }
}

TEST(UnsharpMask, Thresholds) {
  // A black dot on white: the dot differs from its blur by less than 255, so
  // threshold 255 changes nothing; threshold 0 sharpens every channel (the
  // white around the dot is pushed up to its limit, the dot stays black).
  Painter::cPicture src = Filled(9, 9, 0xFFFFFFFF);
  src.SetPixel({4, 4}, 0xFF000000);
  cUnSharpMaskFilter f;
  f.radius = 1.0f;
  f.amount = 100;
  f.threshold = 255;
  EXPECT_TRUE(SamePixels(ApplyTo(f, src), src));
  f.threshold = 0;
  const Painter::cPicture got = ApplyTo(f, src);
  // Beside the dot: 255 + (255 - b) clamps to 255; the dot: 0 - b clamps to 0.
  EXPECT_EQ(got.GetPixel(4, 4), 0xFF000000u);
  EXPECT_EQ(got.GetPixel(3, 4), 0xFFFFFFFFu);
  // A grey step: every channel moves by amount percent of its difference.
  Painter::cPicture step = Filled(8, 1, 0xFF606060);
  for (int x = 4; x < 8; ++x) step.SetPixel({x, 0}, 0xFFA0A0A0);
  const Painter::cPicture sb = Blurred(step, 1.0f);
  const Painter::cPicture sg = ApplyTo(f, step);
  for (int x = 0; x < 8; ++x) {
    // Amount 100 and threshold 0 are still set from above, so the factor is 1 and integer
    // arithmetic is exact. The pixels are grey, so checking one channel is enough.
    const int s = Ch(step.GetPixel(x, 0), 0), b = Ch(sb.GetPixel(x, 0), 0);
    EXPECT_EQ(Ch(sg.GetPixel(x, 0), 0), Clamp255(s + (s - b))) << x;
  }
}

TEST(Glow, MatchesReference) {
  const Painter::cPicture src = Fixture();
  for (int amount : {1, 20, 25, 60, 100})
    for (float radius : {2.0f, 3.5f}) {
      cGlowFilter f;
      f.amount = amount, f.radius = radius;
      ExpectMatches(f, src, radius, [&](Color s, Color b) { return GlowRef(s, b, amount); });
    }
}

TEST(Glow, AmountTwentyFiveAddsThePlainBlur) {
  Painter::cPicture src = Random(11, 7, 4);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 11; ++x) src.SetPixel({x, y}, src.GetPixel(x, y) | 0xFF000000u);
  cGlowFilter f;
  f.amount = 25;
  f.radius = 2.0f;
  const Painter::cPicture b = Blurred(src, 2.0f);
  const Painter::cPicture got = ApplyTo(f, src);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 11; ++x)
      for (int c = 0; c < 3; ++c)
        ASSERT_EQ(Ch(got.GetPixel(x, y), c),
                  std::min(Ch(src.GetPixel(x, y), c) + Ch(b.GetPixel(x, y), c), 255));
  // A transparent pixel inside an opaque blur takes the brightened blur colour.
  Painter::cPicture hole = Filled(9, 9, 0xFF102030);
  // The hidden white must not show: the expected value is built from the blur alone, alpha
  // included.
  hole.SetPixel({4, 4}, 0x00FFFFFF);
  f.amount = 50;
  const Painter::cPicture hb = Blurred(hole, 2.0f);
  const Color centre = hb.GetPixel(4, 4);
  const int want[4] = {std::min(2 * Ch(centre, 0), 255), std::min(2 * Ch(centre, 1), 255),
                       std::min(2 * Ch(centre, 2), 255), Ch(centre, 3)};
  EXPECT_EQ(ApplyTo(f, hole).GetPixel(4, 4), Pack(want));
}

TEST(AdvancedGlow, MatchesReference) {
  const Painter::cPicture src = Fixture();
  struct Case {
    int darken, screen;
    float radius;
  } cases[] = {{255, 255, 2.0f}, {1, 255, 2.0f}, {128, 60, 3.0f}, {200, 1, 2.0f}};
  for (const auto& c : cases) {
    cAdvancedGlowFilter f;
    f.darken = c.darken, f.screen = c.screen, f.radius = c.radius;
    ExpectMatches(f, src, c.radius,
                  [&](Color s, Color b) { return AdvancedGlowRef(s, b, c.darken, c.screen); });
  }
  // Screen 1 makes E = X.alpha / 255 = 0 wherever X is not opaque: such
  // pixels come back as the source, their darken pass discarded.
  cAdvancedGlowFilter f;
  f.screen = 1;
  Painter::cPicture half = Filled(5, 5, 0x80204060);
  EXPECT_TRUE(SamePixels(ApplyTo(f, half), half));
}

TEST(SharpenGlow, RequiredAreaAndParameters) {
  const cPictureSize whole{100, 100};
  cRect out;
  cGlowFilter glow;
  glow.radius = 5.5f;
  // The glows need 15 pixels more on each side, and the area is not cut at the picture's edge: 10
  // - 15 = -5. The unsharp mask below returns its area unchanged.
  EXPECT_EQ(glow.RequiredArea(out, cRect(10, 20, 30, 40), whole), cRect(-5, 5, 45, 55));
  cAdvancedGlowFilter adv;
  adv.radius = 5.5f;
  EXPECT_EQ(adv.RequiredArea(out, cRect(10, 20, 30, 40), whole), cRect(-5, 5, 45, 55));
  cUnSharpMaskFilter usm;
  usm.radius = 5.5f;
  EXPECT_EQ(usm.RequiredArea(out, cRect(10, 20, 30, 40), whole), cRect(10, 20, 30, 40));

  // Presets from the parameter tables.
  EXPECT_EQ(usm.amount, 50);
  usm.SetSampleParameters();
  EXPECT_EQ(usm.radius, 5.0f);
  EXPECT_EQ(glow.amount, 20);
  // This also overwrites the radius 5.5 set above, and its amount of 50 differs from the 20 of a
  // new object.
  glow.ResetParameters();
  EXPECT_EQ(glow.amount, 50);
  EXPECT_EQ(glow.radius, 5.0f);

  // Out-of-range values run clamped and stay as set.
  const Painter::cPicture src = Fixture();
  cGlowFilter wild;
  wild.amount = 1000;
  wild.radius = -3.0f;
  cGlowFilter tame;
  tame.amount = 100;
  tame.radius = 2.0f;
  // Amount 1000 runs as 100 and radius -3 as 2, the ends of their ranges.
  EXPECT_TRUE(SamePixels(ApplyTo(wild, src), ApplyTo(tame, src)));
  EXPECT_EQ(wild.amount, 1000);
  cUnSharpMaskFilter u1, u2;
  u1.threshold = -7;
  u1.amount = 0;
  u2.threshold = 0;
  u2.amount = 1;
  EXPECT_TRUE(SamePixels(ApplyTo(u1, src), ApplyTo(u2, src)));
  cAdvancedGlowFilter a1, a2;
  a1.darken = 0;
  a1.screen = 999;
  a1.radius = 400.0f;
  a2.darken = 1;
  a2.screen = 255;
  a2.radius = 100.0f;
  EXPECT_TRUE(SamePixels(ApplyTo(a1, src), ApplyTo(a2, src)));
}

TEST(SharpenGlow, ProgressCancelAndCatalogue) {
  const Painter::cPicture src = Fixture();
  for (int index : {41, 21, 44}) {
    auto f = CreateFilter(index);
    ASSERT_NE(f, nullptr) << index;
    // The blur's two passes and the combination pass, one step per row each.
    Painter::cPicture target = Filled(src.width, src.height, 0);
    Pattern::cProgress progress;
    const cRect r(0, 0, src.width, src.height);
    EXPECT_TRUE(f->Apply(target, src, r, r, progress));
    // The fixture has 13 rows, so a complete run counts 39 steps.
    EXPECT_EQ(progress.GetRange(), 3 * src.height) << index;
    EXPECT_EQ(progress.GetPos(), 3 * src.height) << index;
    // Cancelled before the start: false, the target untouched.
    Painter::cPicture marked = Filled(src.width, src.height, 0x5A5A5A5A);
    Pattern::cProgress cancelled;
    cancelled.SetCancelled(true);
    // The cancel flag is set before the call, so this pins that Apply returns before writing a
    // single row of its result.
    EXPECT_FALSE(f->Apply(marked, src, r, r, cancelled)) << index;
    EXPECT_TRUE(SamePixels(marked, Filled(src.width, src.height, 0x5A5A5A5A))) << index;
  }
}
