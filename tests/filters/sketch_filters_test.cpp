// The sketches and the miniature composed from their building blocks (grey
// scale, edges, Gaussian blur, diffuse, hue/saturation, brightness/contrast)
// with the blend-over rule written out here from its definition; the group
// filter against a brute-force count of every window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>

#include "filter_test_util.h"
#include "filters/blur_filters.h"
#include "filters/convolution_filters.h"
#include "filters/core/catalogue.h"
#include "filters/hue_balance_filters.h"
#include "filters/point_filters.h"
#include "filters/sketch_filters.h"
#include "filters/transform_filters.h"
#include "raster/blend/blend_pixel.h"

using namespace Morlaven;
using namespace FilterTest;
using Painter::Color;

namespace {

// --- the blend-over rule, from its definition ---

using BlendFn = int (*)(int t, int s);
int FAdd(int t, int s) { return std::min(t + s, 255); }
// Which half applies is decided by s, the base channel in OverRef's calls. t = 200 over s = 100
// gives 40000 / 255 = 156; over s = 200 it gives 255 - 6050 / 255 = 232.
int FOverlay(int t, int s) { return s < 128 ? 2 * t * s / 255 : 255 - 2 * (255 - t) * (255 - s) / 255; }
// The zero test comes first because t is the divisor, so t = 0 gives 0 even over s = 255. The
// quotient is never positive: s = 200, t = 128 gives -14080 / 128 = -110, hence 145; t = 10 gives
// -1408, past -255, hence 0.
int FBurn(int t, int s) {
  if (t == 0) return 0;
  const int c = ((s - 255) * 256) / t;
  return c < -255 ? 0 : c + 255;
}
// Mixes the product t * s / 255 with the screen of the two, weighted by s. Each division truncates
// by itself, so regrouping the terms can move the result by one. t = 200, s = 100: product 78,
// inner bracket 255 - 78 - 33 = 144, then 100 * 144 / 255 = 56, total 134.
int FSoftLight(int t, int s) {
  return s * (255 - t * s / 255 - (255 - t) * (255 - s) / 255) / 255 + t * s / 255;
}

// Base S (B, G, R, A), top colour t (B, G, R), opacity o.
void OverRef(std::uint8_t* S, const std::uint8_t* t, int o, BlendFn f) {
  // Opacity 0 must leave before the transparent case below, which would otherwise replace the
  // colour hidden under alpha 0. It also keeps the divisor a above zero further down.
  if (o == 0) return;
  const int L = S[3];
  // Nothing lies underneath, so f is not consulted: the plain top colour goes in with o as its
  // alpha.
  if (L == 0) {
    S[0] = t[0], S[1] = t[1], S[2] = t[2], S[3] = static_cast<std::uint8_t>(o);
    return;
  }
  // The general rule comes to the same here: L = 255 makes a = 255, o2 = o and T = f. The
  // difference may be negative and truncates toward zero: S = 100, f = 0, o = 128 gives 100 - 50 =
  // 50.
  if (L == 255) {
    for (int c = 0; c < 3; ++c) S[c] = static_cast<std::uint8_t>(S[c] + o * (f(t[c], S[c]) - S[c]) / 255);
    return;
  }
  // The combined alpha is rounded by the + 127, while the divisions after it truncate. o = 128
  // over L = 128: 16383 / 255 = 64, so a = 192 and o2 = 32640 / 192 = 170.
  const int a = o + ((255 - o) * L + 127) / 255;
  const int o2 = o * 255 / a;
  for (int c = 0; c < 3; ++c) {
    // The blend function counts as far as the base is opaque, the plain top colour for the rest.
    // Both shares truncate separately, so the sum can fall one short: f = t = 100 with L = 128
    // gives 50 + 49 = 99.
    const int T = f(t[c], S[c]) * L / 255 + t[c] * (255 - L) / 255;
    S[c] = static_cast<std::uint8_t>(S[c] + (T - S[c]) * o2 / 255);
  }
  S[3] = static_cast<std::uint8_t>(a);
}

// Compares the library's templates with OverRef byte for byte, alpha included. The seed is fixed
// so a failure repeats; the generator runs on from one function to the next, so adding a case in
// the middle changes the pixels the later ones get.
TEST(BlendModeOver, MatchesTheRuleForEveryFunction) {
  using namespace Painter::BlendPixel;
  struct Case {
    const char* name;
    BlendFn ref;
    void (*ours)(std::uint8_t*, const std::uint8_t*, int);
  } cases[] = {{"add", FAdd, BlendModeOver<Add>},
               {"overlay", FOverlay, BlendModeOver<Overlay>},
               {"burn", FBurn, BlendModeOver<ColorBurn>},
               {"soft light", FSoftLight, BlendModeOver<SoftLight>}};
  std::mt19937 rng(5);
  // Both ends, their neighbours and the middle. Uniform bytes would reach 0 or 255 just once in
  // 128 draws, and those values choose the branches of the rule.
  const int alphas[] = {0, 1, 127, 128, 254, 255};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < 60000; ++i) {
      // a and b supply the four bytes of base and top. k steers the draw: bit 0 swaps the base
      // alpha for one from the list, bit 1 does so for the opacity, which otherwise is k's second
      // byte.
      const std::uint32_t a = rng(), b = rng(), k = rng();
      std::uint8_t base[4], top[4];
      for (int j = 0; j < 4; ++j) {
        base[j] = static_cast<std::uint8_t>(a >> (8 * j));
        top[j] = static_cast<std::uint8_t>(b >> (8 * j));
      }
      if (k & 1) base[3] = static_cast<std::uint8_t>(alphas[(k >> 1) % 6]);
      const int o = (k & 2) ? alphas[(k >> 4) % 6] : static_cast<int>((k >> 8) & 255);
      std::uint8_t want[4], got[4];
      std::copy(base, base + 4, want);
      std::copy(base, base + 4, got);
      OverRef(want, top, o, c.ref);
      c.ours(got, top, o);
      ASSERT_EQ(std::vector<int>(got, got + 4), std::vector<int>(want, want + 4))
          << "base " << a << " top " << b << " o " << o;
    }
  }
}

// --- helpers ---

Painter::cPicture Filtered(cFilter& f, const Painter::cPicture& source) {
  bool ok = false;
  Painter::cPicture out = ApplyTo(f, source, &ok);
  // A non-fatal check, since gtest's ASSERT macros return without a value and so do not compile in
  // a function that returns a picture.
  EXPECT_TRUE(ok);
  return out;
}

Painter::cPicture Copy(const Painter::cPicture& p) {
  Painter::cPicture c;
  // CreateCopy gives the result its own buffer, where copy construction shares the pixels. The
  // helpers below edit or blend into this copy.
  c.CreateCopy(p);
  return c;
}

Painter::cPicture Grey(const Painter::cPicture& s) {
  cGrayScaleFilter g;
  return Filtered(g, s);
}

Painter::cPicture Negative(const Painter::cPicture& s) {
  // Starting from a copy carries the alpha over, as the loop inverts just the three colour bytes.
  // The sketches take their opacity from that alpha.
  Painter::cPicture n = Copy(s);
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x)
      for (int c = 0; c < 3; ++c) n.PixelAt(x, y)[c] = static_cast<std::uint8_t>(255 - s.PixelAt(x, y)[c]);
  return n;
}

Painter::cPicture Gaussian(const Painter::cPicture& s, float sigma) {
  cGaussianBlurFilter g(sigma);
  return Filtered(g, s);
}

// Random colours with alphas 0, 255 and between.
Painter::cPicture Fixture(int w, int h, unsigned seed) {
  Painter::cPicture p = Random(w, h, seed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Remainders 3 and 4 keep their random alpha. The pattern moves by two columns per row:
      // transparent pixels sit at x = 0, 5, 10 in row 0 and at x = 3, 8, 13 in row 1, so
      // neighbourhoods mix all three kinds.
      const int k = (x + 2 * y) % 5;
      if (k == 0) p.PixelAt(x, y)[3] = 0;
      if (k == 1 || k == 2) p.PixelAt(x, y)[3] = 255;
    }
  return p;
}

Painter::cPicture Opaque(int w, int h, unsigned seed) {
  Painter::cPicture p = Random(w, h, seed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.PixelAt(x, y)[3] = 255;
  return p;
}

void ExpectSame(const Painter::cPicture& got, const Painter::cPicture& want) {
  // Sizes come first because the loops index both pictures by got's size. A failed ASSERT leaves
  // this helper alone, not the calling test, so the first differing pixel is reported and the test
  // goes on.
  ASSERT_EQ(got.width, want.width);
  ASSERT_EQ(got.height, want.height);
  for (int y = 0; y < got.height; ++y)
    for (int x = 0; x < got.width; ++x)
      ASSERT_EQ(got.GetPixel(x, y), want.GetPixel(x, y)) << x << "," << y;
}

// base P with top Q laid over in add mode, opacity from the two alphas.
Painter::cPicture AddOver(const Painter::cPicture& P, const Painter::cPicture& Q,
                          const std::function<int(int qa, int pa)>& opacity) {
  // Blending happens in place in the copy, while the opacity reads P itself. OverRef ignores the
  // top's fourth byte, so Q's alpha has an effect through the callback alone.
  Painter::cPicture out = Copy(P);
  for (int y = 0; y < P.height; ++y)
    for (int x = 0; x < P.width; ++x)
      OverRef(out.PixelAt(x, y), Q.PixelAt(x, y), opacity(Q.PixelAt(x, y)[3], P.PixelAt(x, y)[3]),
              FAdd);
  return out;
}

// --- pencil and dots sketches ---

TEST(PencilSketch, GreyPlusItsBlurredNegative) {
  const Painter::cPicture src = Fixture(19, 14, 3);
  for (float radius : {1.0f, 2.0f, 3.5f}) {
    SCOPED_TRACE(radius);
    cPencilSketchFilter f;
    f.radius = radius;
    const Painter::cPicture P = Grey(src);
    const Painter::cPicture Q = Gaussian(Negative(P), radius);
    // Both alphas scale the opacity, so 128 and 128 give 64. Where pa is 0 the grey stays as it
    // is, even if the blur has spread alpha onto that pixel.
    ExpectSame(Filtered(f, src), AddOver(P, Q, [](int qa, int pa) { return qa * pa / 255; }));
  }
}

// A flat picture's negative stays flat under the blur, so adding it to the grey gives 255 whatever
// the grey weights are: 0x80 is 128 + 127.
TEST(PencilSketch, FlatOpaqueTurnsWhiteAndTransparentKeepsItsGrey) {
  for (Color c : {0xFF000000u, 0xFF808080u, 0xFF12C4F0u, 0xFFFFFFFFu}) {
    cPencilSketchFilter f;
    f.radius = 4.0f;
    ExpectSame(Filtered(f, Filled(12, 9, c)), Filled(12, 9, 0xFFFFFFFFu));
  }
  // Opacity 0 everywhere: the grey picture is all that is written, alpha 0.
  Painter::cPicture clear = Random(10, 7, 8);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 10; ++x) clear.PixelAt(x, y)[3] = 0;
  cPencilSketchFilter pencil;
  ExpectSame(Filtered(pencil, clear), Grey(clear));
  cDotsSketchFilter dots;
  ExpectSame(Filtered(dots, clear), Grey(clear));
}

TEST(DotsSketch, GreyPlusItsScatteredNegative) {
  const Painter::cPicture src = Fixture(23, 17, 6);
  for (float radius : {1.0f, 2.9f, 7.0f}) {
    SCOPED_TRACE(radius);
    cDotsSketchFilter f;
    f.radius = radius;
    const Painter::cPicture P = Grey(src);
    // The diffuse step with Q as its own source, as the sketch runs it.
    Painter::cPicture Q = Negative(P);
    cDiffuseFilter diffuse;
    diffuse.edgeMode = 1;
    // The fraction is dropped, so 2.9 scatters as 2. RequiredArea rounds the same radius up
    // instead, as the last test checks.
    diffuse.radius = static_cast<int>(radius);
    Pattern::cProgress progress;
    const cRect r(0, 0, src.width, src.height);
    // Called directly because Filtered cannot pass one picture as both target and source. No
    // random seed is set, so the comparison relies on the diffuse scattering alike in both runs.
    ASSERT_TRUE(diffuse.Apply(Q, Q, r, r, progress));
    // Unlike the pencil, the opacity is Q's alpha alone, so a transparent pixel of P takes on
    // colour when an opaque one is scattered onto it.
    ExpectSame(Filtered(f, src), AddOver(P, Q, [](int qa, int) { return qa; }));
  }
}

// --- colour sketch ---

TEST(ColorSketch, EdgeNegativeLaidOverTheSource) {
  const Painter::cPicture src = Fixture(21, 15, 9);
  cEdgeFilter sobel;
  const Painter::cPicture edges = Filtered(sobel, src);
  // Indexed by the filter's type: 0 overlay, 1 burn, 2 soft light. The order here must follow the
  // filter's.
  const BlendFn fns[] = {FOverlay, FBurn, FSoftLight};
  struct Case {
    int softness, opacity, type;
  } cases[] = {{1, 255, 0}, {0, 255, 0}, {3, 200, 1}, {2, 77, 2}, {1, 255, 2}, {0, 130, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.softness << " " << c.opacity << " " << c.type);
    cColorSketchFilter f;
    f.softness = c.softness, f.opacity = c.opacity, f.type = c.type;
    // Softness 0 means no blur step at all, not a Gaussian of sigma 0.
    const Painter::cPicture E = c.softness ? Gaussian(edges, float(c.softness)) : Copy(edges);
    Painter::cPicture want = Copy(src);
    for (int y = 0; y < src.height; ++y)
      for (int x = 0; x < src.width; ++x) {
        const std::uint8_t* e = E.PixelAt(x, y);
        const std::uint8_t t[3] = {std::uint8_t(255 - e[0]), std::uint8_t(255 - e[1]),
                                   std::uint8_t(255 - e[2])};
        // Three factors up to 255 are multiplied before a single division by 255 * 255; dividing
        // in two steps would truncate twice. Alpha 255, opacity 200 and edge alpha 128 give
        // 6528000 / 65025 = 100. The largest product, 16581375, fits an int.
        OverRef(want.PixelAt(x, y), t, src.PixelAt(x, y)[3] * c.opacity * e[3] / 65025, fns[c.type]);
      }
    ExpectSame(Filtered(f, src), want);
  }
}

TEST(ColorSketch, OpacityZeroOrUnknownTypeCopiesTheSource) {
  const Painter::cPicture src = Fixture(13, 11, 2);
  cColorSketchFilter f;
  f.opacity = 0;
  ExpectSame(Filtered(f, src), src);
  // 3 is the first number past the known types. Running the filter must also leave the odd value
  // in the field.
  for (int type : {3, -1, 1000}) {
    cColorSketchFilter g;
    g.type = type;
    ExpectSame(Filtered(g, src), src);
    EXPECT_EQ(g.type, type);
  }
}

// --- miniature ---

// The source and its blur, each through the hue/saturation and the
// brightness/contrast steps the miniature ends with.
struct cFinished {
  Painter::cPicture sharp, blurred;
};
// The blur comes before the colour steps, and saturation before contrast. These steps work in
// whole bytes, so another order need not give the same pixels.
cFinished Finish(const Painter::cPicture& src, int blur, int saturation, int contrast) {
  auto finish = [&](const Painter::cPicture& p) {
    cHSBAdjustFilter hs;
    hs.ranges[0].saturation = saturation;
    cBrightnessContrastFilter bc;
    bc.contrast = contrast;
    const Painter::cPicture a = Filtered(hs, p);
    return Filtered(bc, a);
  };
  return {finish(src), finish(Gaussian(src, float(blur)))};
}

TEST(Miniature, SharpOnTheCentreLineBlurredBeyondTheBand) {
  // 60 x 40: the band's half-width is 60 x 10 / 100 = 6 pixels.
  const Painter::cPicture src = Opaque(60, 40, 12);
  // Half a turn keeps the band horizontal, so one row check serves all the cases. centerY 25 puts
  // the centre line on row 10, 60 on row 24.
  struct Case {
    int angle, centerX, centerY, saturation, contrast;
  } cases[] = {{0, 50, 50, 15, 15}, {0, 30, 25, 0, 0}, {180, 50, 60, -25, 25}, {0, 50, 50, 25, -25}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.angle << " " << c.centerY << " " << c.saturation);
    cMiniatureFilter f;
    f.radius = 10;
    f.blur = 3;
    f.angle = c.angle;
    f.centerX = c.centerX;
    f.centerY = c.centerY;
    f.saturation = c.saturation;
    f.contrast = c.contrast;
    const Painter::cPicture got = Filtered(f, src);
    const cFinished want = Finish(src, 3, c.saturation, c.contrast);
    const int cy = 40 * c.centerY / 100;
    for (int x = 0; x < 60; ++x) ASSERT_EQ(got.GetPixel(x, cy), want.sharp.GetPixel(x, cy)) << x;
    for (int y = 0; y < 40; ++y) {
      // Half-width 6 plus one row to spare, where sharp and blurred may be mixed. With cy = 20,
      // rows 0 to 12 and 28 to 39 are compared.
      if (std::abs(y - cy) <= 7) continue;
      for (int x = 0; x < 60; ++x)
        ASSERT_EQ(got.GetPixel(x, y), want.blurred.GetPixel(x, y)) << x << "," << y;
    }
  }
}

TEST(Miniature, TurnedBandAndFullRadius) {
  // A quarter turn makes the band vertical through centerX.
  const Painter::cPicture src = Opaque(40, 60, 4);
  cMiniatureFilter f;
  f.radius = 10;
  f.blur = 2;
  f.angle = 90;
  const Painter::cPicture got = Filtered(f, src);
  // Saturation and contrast are not set on f, so the two 15s also pin the filter's defaults. The
  // same goes for the blur of 8 further down.
  const cFinished want = Finish(src, 2, 15, 15);
  int sharp = 0;
  for (int y = 0; y < 60; ++y) sharp += got.GetPixel(20, y) == want.sharp.GetPixel(20, y);
  EXPECT_GE(sharp, 58);  // the centre line, but for the truncated end points
  for (int y = 0; y < 60; ++y)
    for (int x : {0, 1, 2, 37, 38, 39}) ASSERT_EQ(got.GetPixel(x, y), want.blurred.GetPixel(x, y));

  // Radius 100 on a square: the band reaches the picture's edges, so only
  // the rows at the very edge are fully blurred, and the centre is sharp.
  const Painter::cPicture square = Opaque(30, 30, 5);
  cMiniatureFilter wide;
  wide.radius = 100;
  const Painter::cPicture w = Filtered(wide, square);
  const cFinished ws = Finish(square, 8, 15, 15);
  // The begin point's x is trunc(cos 90 deg x 30 + 15) = 14 in single
  // precision (cos gives -4.4e-8), which tilts the band by a pixel over its
  // length: the centre row is exact from the centre on.
  for (int x = 15; x < 30; ++x) ASSERT_EQ(w.GetPixel(x, 15), ws.sharp.GetPixel(x, 15)) << x;
  // Counts inner pixels that are plainly the blurred ones; where sharp and blurred agree, a match
  // would prove nothing. Of 28 * 30 = 840 pixels fewer than 30 may match, which leaves room for
  // mixed values that happen to round to the blurred one.
  int blurredInside = 0;
  for (int y = 1; y < 29; ++y)
    for (int x = 0; x < 30; ++x)
      blurredInside += w.GetPixel(x, y) == ws.blurred.GetPixel(x, y) &&
                       ws.blurred.GetPixel(x, y) != ws.sharp.GetPixel(x, y);
  EXPECT_LT(blurredInside, 30);
}

// --- group filter ---

// Straight from the definition: every window counted afresh.
Painter::cPicture GroupReference(const Painter::cPicture& s, int r) {
  Painter::cPicture out = Copy(s);
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      // Channels are counted apart, so the resulting colour may be one that no pixel of the window
      // has.
      int counts[3][256] = {};
      // Windows are cut off at the borders, with no pixel repeated: at r = 1 a corner of a larger
      // picture counts 4 pixels, an inner one 9.
      for (int v = std::max(y - r, 0); v <= std::min(y + r, s.height - 1); ++v)
        for (int u = std::max(x - r, 0); u <= std::min(x + r, s.width - 1); ++u)
          for (int c = 0; c < 3; ++c) ++counts[c][s.PixelAt(u, v)[c]];
      for (int c = 0; c < 3; ++c) {
        int best = 0;
        // Going upward with a strict comparison keeps the smallest of the tied values.
        for (int v = 1; v < 256; ++v)
          if (counts[c][v] > counts[c][best]) best = v;
        out.PixelAt(x, y)[c] = static_cast<std::uint8_t>(best);
      }
    }
  return out;
}

// Colours from a few values per channel, so that windows tie often.
Painter::cPicture FewValues(int w, int h, unsigned seed, int values) {
  // Alpha stays as Random made it. Three values give 255, 218 and 181; seven go down to 33, and an
  // eighth would wrap below zero.
  Painter::cPicture p = Random(w, h, seed);
  std::mt19937 rng(seed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) p.PixelAt(x, y)[c] = static_cast<std::uint8_t>(255 - 37 * (rng() % values));
  return p;
}

TEST(GroupFilter, SlidingCountsMatchTheBruteForce) {
  // Hides the Fixture function inside this test. From r = 15 on, a window covers the whole picture
  // from any pixel, so the counts meet both borders at once.
  struct Fixture {
    Painter::cPicture picture;
    const char* name;
  } fixtures[] = {
      {Random(16, 16, 1), "random"},         {FewValues(16, 16, 2, 2), "two values"},
      {FewValues(16, 16, 3, 3), "three"},    {FewValues(16, 16, 4, 7), "seven"},
      {FewValues(16, 9, 5, 4), "16 x 9"},    {FewValues(1, 16, 6, 3), "one column"},
      {FewValues(16, 1, 7, 3), "one row"},
  };
  for (const auto& fx : fixtures)
    for (int r : {1, 2, 3, 5, 8, 15, 40}) {
      SCOPED_TRACE(testing::Message() << fx.name << " r " << r);
      const Painter::cPicture want = GroupReference(fx.picture, r);
      for (int threads : {1, 0}) {
        cThreadCount count(threads);
        cGroupFilter f;
        f.radius = r;
        ExpectSame(Filtered(f, fx.picture), want);  // alpha included: the source's
      }
    }
}

TEST(GroupFilter, TiesGoToTheSmallerValueAndAlphaStays) {
  // Two pixels, one window: each channel's two values tie.
  Painter::cPicture two = Row({0x10C80905u, 0xF0320903u});
  cGroupFilter f;
  f.radius = 1;
  const Painter::cPicture got = Filtered(f, two);
  // Red C8 against 32 gives 32 and blue 05 against 03 gives 03; green is 09 in both pixels.
  EXPECT_EQ(got.GetPixel(0, 0), 0x10320903u);
  EXPECT_EQ(got.GetPixel(1, 0), 0xF0320903u);
  // Out-of-range radii run clamped to 1 .. 100.
  const Painter::cPicture src = FewValues(16, 16, 9, 3);
  cGroupFilter low, high;
  low.radius = -4;
  high.radius = 5000;
  ExpectSame(Filtered(low, src), GroupReference(src, 1));
  ExpectSame(Filtered(high, src), GroupReference(src, 100));
  // The limit holds for the run alone; the field keeps what the caller set.
  EXPECT_EQ(high.radius, 5000);
}

// --- the five together ---

TEST(SketchFilters, ParametersAreaCancelAndCatalogue) {
  // The factory makes each of them.
  EXPECT_NE(dynamic_cast<cPencilSketchFilter*>(CreateFilter(42).get()), nullptr);
  // dynamic_cast of a null pointer is null, so an index for which the factory makes nothing fails
  // here too.
  EXPECT_NE(dynamic_cast<cDotsSketchFilter*>(CreateFilter(43).get()), nullptr);
  EXPECT_NE(dynamic_cast<cGroupFilter*>(CreateFilter(45).get()), nullptr);
  EXPECT_NE(dynamic_cast<cColorSketchFilter*>(CreateFilter(47).get()), nullptr);
  EXPECT_NE(dynamic_cast<cMiniatureFilter*>(CreateFilter(51).get()), nullptr);

  // Presets.
  cPencilSketchFilter pencil;
  EXPECT_EQ(pencil.radius, 2.0f);
  pencil.SetSampleParameters();
  EXPECT_EQ(pencil.radius, 5.0f);
  cDotsSketchFilter dots;
  EXPECT_EQ(dots.radius, 2.0f);
  dots.ResetParameters();
  // Reset does not return to the constructor's value: a new dots filter has 2, a reset one 100.
  // The group filter likewise goes from 2 to 5.
  EXPECT_EQ(dots.radius, 100.0f);
  cColorSketchFilter color;
  color.type = 2;
  color.softness = 7;
  color.SetSampleParameters();
  EXPECT_EQ(color.type, 2);  // the presets leave the type alone
  EXPECT_EQ(color.softness, 1);
  cGroupFilter group;
  EXPECT_EQ(group.radius, 2);
  group.ResetParameters();
  EXPECT_EQ(group.radius, 5);
  cMiniatureFilter mini;
  // Moved off zero first, so that the preset's return to 0 shows.
  mini.angle = 40;
  mini.SetSampleParameters();
  EXPECT_EQ(mini.radius, 35);
  EXPECT_EQ(mini.angle, 0);

  // Required areas.
  const cPictureSize whole{100, 100};
  // The rectangle holds left, top, right and bottom, so a margin is subtracted from the first two
  // and added to the last two. The pencil needs three times its radius, rounded up to 8: 10 - 8 =
  // 2 and 30 + 8 = 38.
  const cRect request(10, 20, 30, 40);
  cRect out;
  pencil.radius = 2.5f;  // ceil(7.5)
  EXPECT_EQ(pencil.RequiredArea(out, request, whole), cRect(2, 12, 38, 48));
  dots.radius = 2.5f;  // ceil(2.5)
  EXPECT_EQ(dots.RequiredArea(out, request, whole), cRect(7, 17, 33, 43));
  color.softness = 4;
  EXPECT_EQ(color.RequiredArea(out, request, whole), cRect(6, 16, 34, 44));
  EXPECT_EQ(mini.RequiredArea(out, request, whole), request);
  group.SetWholePicture(true);
  // The whole-picture flag changes nothing for the group filter, while the miniature answers it
  // with the full picture.
  EXPECT_EQ(group.RequiredArea(out, request, whole), request);
  mini.SetWholePicture(true);
  EXPECT_EQ(mini.RequiredArea(out, request, whole), cRect(0, 0, 100, 100));

  // Out-of-range parameters run as their limits.
  const Painter::cPicture src = Fixture(15, 12, 21);
  cPencilSketchFilter p0, p1;
  p0.radius = 0.0f;
  p1.radius = 1.0f;
  ExpectSame(Filtered(p0, src), Filtered(p1, src));
  cColorSketchFilter c0, c1;
  c0.opacity = 999, c0.softness = -3;
  c1.opacity = 255, c1.softness = 0;
  ExpectSame(Filtered(c0, src), Filtered(c1, src));
  cMiniatureFilter m0, m1;
  // Each field lies beyond one of its limits: radius, contrast and angle below the lowest, blur,
  // centerX and saturation above the highest.
  m0.radius = 0, m0.blur = 80, m0.contrast = -90, m0.centerX = 130, m0.saturation = 60, m0.angle = -10;
  m1.radius = 5, m1.blur = 50, m1.contrast = -25, m1.centerX = 100, m1.saturation = 25, m1.angle = 0;
  ExpectSame(Filtered(m0, src), Filtered(m1, src));

  // Cancelled: false, and the target is not written.
  for (int index : {42, 43, 45, 47, 51}) {
    auto f = CreateFilter(index);
    // A filler pattern in all four bytes, so that a stray write shows in colour or alpha.
    // Cancelling before Apply means that not even the first row may be written.
    Painter::cPicture marked = Filled(src.width, src.height, 0x5A5A5A5A);
    Pattern::cProgress cancelled;
    cancelled.SetCancelled(true);
    const cRect r(0, 0, src.width, src.height);
    EXPECT_FALSE(f->Apply(marked, src, r, r, cancelled)) << index;
    ExpectSame(marked, Filled(src.width, src.height, 0x5A5A5A5A));
  }
}

}  // namespace
