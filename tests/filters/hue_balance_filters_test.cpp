/*
 * Checks the hue/saturation and colour balance filters pixel by pixel against plain integer and
 * float formulas. For hue and saturation there are two references: Reference goes through the
 * raster layer's conversions, and SlowReference spells out the conversions as well. SettingsCases
 * and DenseColours feed the broad comparisons, which run each setting on both vector paths, one of
 * them also on 1 and 8 threads. The intermediate divisions truncate, and the expected values
 * depend on it, so terms must not be merged or reordered. Other tests cover presets, out-of-range
 * parameters and the tone weight tables.
 */
#include "filters/hue_balance_filters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "filter_test_util.h"
#include "filters/core/pixel_rows.h"

using namespace Morlaven;
using namespace FilterTest;
using Painter::Color;

namespace {

// Zero settings still lose a little in the round trip: pure red has lightness (255 + 0) / 2 = 127
// and saturation 255, so the way back gives (255 + 255) x 127 / 255 = 254, which is 0xFE.
TEST(HueSaturation, CheckValues) {
  struct cCase {
    const char* name;
    void (*set)(cHSBAdjustFilter&);
    Color in, out;
  } cases[] = {
      {"all zero: red through the round trip", [](cHSBAdjustFilter&) {}, 0xFFFF0000, 0xFFFE0000},
      {"master hue 180 turns red to cyan", [](cHSBAdjustFilter& f) { f.ranges[0].hue = 180; },
       0xFFFF0000, 0xFF00FEFE},
      {"transparent becomes transparent black", [](cHSBAdjustFilter&) {}, 0x00FF8040, 0x00000000},
      {"alpha kept", [](cHSBAdjustFilter&) {}, 0x7F00FF00, 0x7F00FE00},
      // Record 6 (centre 360) on pure red, d = 0: H = 30, S = 155, L = 177;
      // q = 155 + 177 - 107 = 225, p = 129.
      {"red range on red",
       [](cHSBAdjustFilter& f) { f.ranges[6] = {6, 30, -100, 50}; }, 0xFFFF0000, 0xFFE1B181},
      {"red range leaves green", [](cHSBAdjustFilter& f) { f.ranges[6] = {6, 30, -100, 50}; },
       0xFF00FF00, 0xFF00FE00},
      // A record with hue shift 0 acts near its centre only.
      {"yellow range without shift on yellow",
       [](cHSBAdjustFilter& f) { f.ranges[1] = {1, 0, -100, 0}; }, 0xFFFFFF00, 0xFFCCCC32},
      {"yellow range without shift leaves blue",
       [](cHSBAdjustFilter& f) { f.ranges[1] = {1, 0, -100, 0}; }, 0xFF0000FF, 0xFF0000FE},
      {"colorize with saturation 0 gives grey of the shifted lightness",
       [](cHSBAdjustFilter& f) {
         // The largest channel 200 and the smallest 50 give lightness 125; adding 10 makes 135, or
         // 0x87, in all three channels.
         f.colorize = true;
         f.colorizeHue = 200;
         f.colorizeBrightness = 10;
       },
       0x80C86432, 0x80878787},
  };
  for (const auto& c : cases) {
    cHSBAdjustFilter f;
    c.set(f);
    EXPECT_EQ(RunOne(f, c.in), c.out) << c.name << std::hex << " got " << RunOne(f, c.in);
  }
}

// One pixel straight from the steps, through the raster layer's conversions;
// a range acts within 60 degrees of its centre.
Color Reference(const cHSBAdjustFilter& f, Color in) {
  // A fully transparent pixel loses its colour bytes too, whatever the settings.
  if (Painter::ColorAlpha(in) == 0) return 0;
  Painter::cHueSatColor c;
  Painter::RGBToHSL(c, Painter::ColorRed(in), Painter::ColorGreen(in), Painter::ColorBlue(in));
  int h = c.hue, s = c.saturation, l = c.lightness;
  const auto clamp = [](int v) { return std::clamp(v, 0, 255); };
  if (f.colorize) {
    h = static_cast<std::int16_t>(f.colorizeHue);
    // Percent to byte with truncation: 63 gives 63 x 255 / 100 = 160.
    s = static_cast<std::uint8_t>(f.colorizeSaturation * 255 / 100);
    l = clamp(l + f.colorizeBrightness);
  } else {
    for (int k = 1; k <= 6; ++k) {
      // Distance round the colour circle: hue 10 against the centre 360 gives 350, folded to 10.
      int d = std::abs(h - 60 * k) % 360;
      if (d > 180) d = 360 - d;
      if (d < 60) {
        // The hue shift fades linearly with distance, while saturation and lightness take their
        // full shift anywhere within 60 degrees. The next range sees the changed hue: from 60, a
        // shift of 50 in range 1 gives 110, which is 10 from the centre of range 2, although 60
        // itself was too far away. The ranges must therefore run in ascending order.
        h = ((60 - d) * f.ranges[k].hue / 60 + h + 360) % 360;
        s = clamp(s + f.ranges[k].saturation);
        l = clamp(l + f.ranges[k].brightness);
      }
    }
    // The master record comes last and acts at every hue, on values the ranges have already
    // clamped. Adding 360 keeps the sum from going negative at a shift of -180.
    h = (h + f.ranges[0].hue + 360) % 360;
    s = clamp(s + f.ranges[0].saturation);
    l = clamp(l + f.ranges[0].brightness);
  }
  c.hue = static_cast<std::int16_t>(h);
  c.saturation = static_cast<std::uint8_t>(s);
  c.lightness = static_cast<std::uint8_t>(l);
  std::uint8_t px[4];
  Painter::HSLToRGB(c, px, static_cast<std::uint8_t>(Painter::ColorAlpha(in)));
  return Painter::LoadPixel(px);
}

TEST(HueSaturation, MatchesPerPixelSteps) {
  const Painter::cPicture source = Random(512, 64, 14);
  struct cCase {
    const char* name;
    void (*set)(cHSBAdjustFilter&);
  } cases[] = {
      {"all zero", [](cHSBAdjustFilter&) {}},
      {"master", [](cHSBAdjustFilter& f) { f.ranges[0] = {0, -75, 40, -30}; }},
      {"every range",
       [](cHSBAdjustFilter& f) {
         for (int k = 0; k < 7; ++k) f.ranges[k] = {k, 25 * k - 80, 30 - 15 * k, 12 * k - 40};
       }},
      {"colorize",
       [](cHSBAdjustFilter& f) {
         f.colorize = true;
         f.colorizeHue = 287;
         f.colorizeSaturation = 63;
         f.colorizeBrightness = -20;
       }},
  };
  for (const auto& c : cases) {
    cHSBAdjustFilter f;
    c.set(f);
    const auto out = ApplyTo(f, source);
    for (int y = 0; y < source.height; ++y)
      for (int x = 0; x < source.width; ++x)
        ASSERT_EQ(out.GetPixel(x, y), Reference(f, source.GetPixel(x, y)))
            << c.name << " " << x << "," << y;
  }
}

// The whole computation from the conversion steps alone (no raster-layer
// helpers and no shortcuts), for the dense comparison below.
int SlowHueToChannel(int m1, int m2, int h) {
  // The caller passes a hue from 0 to 359 moved by at most 120, so one turn added or taken off is
  // enough. 360 itself is left alone, and gives m1 just as 0 does.
  if (h > 360)
    h -= 360;
  else if (h < 0)
    h += 360;
  // The channel climbs from m1 to m2 over the first 60 degrees, stays at m2 up to 180, and falls
  // back over 180 to 240: m1 = 0, m2 = 254 and h = 30 give 127.
  if (h < 60) return m1 + (m2 - m1) * h / 60;
  if (h < 180) return m2;
  if (h >= 240) return m1;
  return m1 + (m2 - m1) * (240 - h) / 60;
}

Color SlowReference(const cHSBAdjustFilter& f, Color in) {
  const int a = Painter::ColorAlpha(in);
  if (a == 0) return 0;
  const int r = Painter::ColorRed(in), g = Painter::ColorGreen(in), b = Painter::ColorBlue(in);
  const int max = std::max({r, g, b}), min = std::min({r, g, b});
  int l = (max + min) / 2, s = 0, h = 0;
  if (max != min) {
    const int d = max - min;
    // The divisor cannot be zero, because the two channel extremes differ here. The switch is at
    // lightness above 128, so 128 still divides by the sum: 255 and 1 give 255 x 254 / 256 = 253.
    const int t = l > 128 ? 510 - (max + min) : max + min;
    s = 255 * d / t;
    // On a tie red wins over green and green over blue: yellow goes through the red branch to 60.
    // Only that branch can go negative, hence its extra turn: magenta gives -60 and becomes 300.
    if (r == max)
      h = ((g - b) * 60 / d + 360) % 360;
    else if (g == max)
      h = (b - r) * 60 / d + 120;
    else
      h = (r - g) * 60 / d + 240;
  }
  const auto clamp = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
  if (f.colorize) {
    h = static_cast<std::int16_t>(f.colorizeHue);
    s = static_cast<std::uint8_t>(f.colorizeSaturation * 255 / 100);
    l = clamp(l + f.colorizeBrightness);
  } else {
    for (int k = 1; k <= 6; ++k) {
      const auto& rec = f.ranges[k];
      // Circular distance to the centre 60 k.
      int dist = h - 60 * k;
      while (dist < 0) dist += 360;
      while (dist >= 360) dist -= 360;
      if (dist > 180) dist = 360 - dist;
      if (dist < 60) {
        // Changes h at once, so the distance for the next range is taken from the new hue.
        h = ((60 - dist) * rec.hue / 60 + h + 360) % 360;
        s = clamp(s + rec.saturation);
        l = clamp(l + rec.brightness);
      }
    }
    h = (h + f.ranges[0].hue + 360) % 360;
    s = clamp(s + f.ranges[0].saturation);
    l = clamp(l + f.ranges[0].brightness);
  }
  // With no saturation q and p would both equal l, so the three channels are simply the lightness.
  if (s == 0) return Painter::MakeColor(l, l, l, a);
  const int q = l > 127 ? s + l - s * l / 255 : (s + 255) * l / 255;
  const int p = 2 * l - q;
  // Folds a colorize hue of 360 to 0; on the other branch h is already below 360.
  const int hh = static_cast<std::int16_t>(h) % 360;
  return Painter::MakeColor(SlowHueToChannel(p, q, hh + 120) & 255, SlowHueToChannel(p, q, hh) & 255,
                            SlowHueToChannel(p, q, hh - 120) & 255, a);
}

// A dense sample of the colour cube: every 29th RGB value (29 is odd, so the
// bytes mix), and every colour with two equal channels (greys, ties between
// the largest channels, the hue-sector edges); alpha varies, 0 included. The
// width is no multiple of 8, so every row ends in a part-filled group.
Painter::cPicture DenseColours() {
  std::vector<std::uint32_t> rgb;
  for (std::uint32_t v = 0; v < (1u << 24); v += 29) rgb.push_back(v);
  for (std::uint32_t x = 0; x < 256; ++x)
    for (std::uint32_t y = 0; y < 256; ++y) {
      rgb.push_back(x << 16 | x << 8 | y);
      rgb.push_back(x << 16 | y << 8 | x);
      rgb.push_back(y << 16 | x << 8 | x);
    }
  // Rounds the height up: 578,525 sampled values and 196,608 with two equal channels fill 759 rows
  // and 194 pixels of a 760th. The rest of that row stays opaque black.
  const int w = 1021, h = static_cast<int>((rgb.size() + w - 1) / w);
  Painter::cPicture p = Filled(w, h, 0xFF000000);
  for (std::size_t i = 0; i < rgb.size(); ++i) {
    // The test for 11 comes first, so index 55, a multiple of both, is transparent. Transparent,
    // half-covered and opaque pixels therefore mix within the groups that a vector path handles
    // together.
    const std::uint32_t alpha = i % 11 == 0 ? 0 : i % 5 == 0 ? 0x80 : 0xFF;
    p.SetPixel({static_cast<int>(i % w), static_cast<int>(i / w)}, alpha << 24 | rgb[i]);
  }
  return p;
}

struct cSettingsCase {
  const char* name;
  void (*set)(cHSBAdjustFilter&);
};

// Settings for the dense comparisons: the master and each range record alone
// at their limits, overlapping ranges, colorize.
const std::vector<cSettingsCase>& SettingsCases() {
  // Built on the first call and kept, so both dense tests walk the same list by reference. Each
  // entry changes a newly made filter, and whatever it does not set keeps its default.
  static const std::vector<cSettingsCase> cases = {
      {"all zero", [](cHSBAdjustFilter&) {}},
      {"master", [](cHSBAdjustFilter& f) { f.ranges[0] = {0, -75, 40, -30}; }},
      {"master half turn, full saturation",
       [](cHSBAdjustFilter& f) { f.ranges[0] = {0, 180, 100, 0}; }},
      {"bench settings",
       [](cHSBAdjustFilter& f) {
         f.ranges[0] = {0, 30, 20, -10};
         f.ranges[6] = {6, 0, -40, 0};
       }},
      // Neighbouring ranges overlap and push saturation and lightness into
      // both clamps in turn, so the order of the clamps shows.
      {"overlapping ranges clamping",
       [](cHSBAdjustFilter& f) {
         f.ranges[1] = {1, 50, 100, -100};
         f.ranges[2] = {2, -40, -100, 100};
         f.ranges[3] = {3, 0, 70, -60};
         f.ranges[5] = {5, 180, -90, 90};
         f.ranges[6] = {6, -180, 60, -45};
         f.ranges[0] = {0, -20, -30, 35};
       }},
      {"every range",
       [](cHSBAdjustFilter& f) {
         for (int k = 0; k < 7; ++k) f.ranges[k] = {k, 25 * k - 80, 30 - 15 * k, 12 * k - 40};
       }},
      {"colorize",
       [](cHSBAdjustFilter& f) {
         f.colorize = true;
         f.colorizeHue = 287;
         f.colorizeSaturation = 63;
         f.colorizeBrightness = -20;
         f.ranges[0] = {0, 90, 50, 50};  // ignored
       }},
      {"colorize at the hue and lightness limits",
       [](cHSBAdjustFilter& f) {
         f.colorize = true;
         f.colorizeHue = 360;
         f.colorizeSaturation = 100;
         f.colorizeBrightness = 100;
       }},
      {"colorize at the low limits",
       [](cHSBAdjustFilter& f) {
         f.colorize = true;
         f.colorizeHue = 0;
         f.colorizeSaturation = 0;
         f.colorizeBrightness = -100;
       }},
      {"master at the low limits", [](cHSBAdjustFilter& f) { f.ranges[0] = {0, -180, -100, -100}; }},
      {"master at the high limits", [](cHSBAdjustFilter& f) { f.ranges[0] = {0, 180, 100, 100}; }},
      {"range 1 alone", [](cHSBAdjustFilter& f) { f.ranges[1] = {1, 180, 100, -100}; }},
      {"range 2 alone", [](cHSBAdjustFilter& f) { f.ranges[2] = {2, -180, -100, 100}; }},
      {"range 3 alone", [](cHSBAdjustFilter& f) { f.ranges[3] = {3, 97, 100, 100}; }},
      {"range 4 alone", [](cHSBAdjustFilter& f) { f.ranges[4] = {4, -1, -100, -100}; }},
      {"range 5 alone", [](cHSBAdjustFilter& f) { f.ranges[5] = {5, 1, 0, 1}; }},
      {"range 6 alone", [](cHSBAdjustFilter& f) { f.ranges[6] = {6, -120, 55, -1}; }},
  };
  return cases;
}

// Both vector forms (the baseline one and, where the processor has it, the
// AVX2 one) against the slow reference, on 1 and 8 threads.
TEST(HueSaturation, MatchesSlowReferenceOverTheColourCube) {
  const Painter::cPicture source = DenseColours();
  for (const auto& c : SettingsCases()) {
    cHSBAdjustFilter f;
    c.set(f);
    // Worked out once for each setting, as the expected bytes depend neither on the vector path
    // nor on the thread count.
    std::vector<Color> expected(static_cast<std::size_t>(source.width) * source.height);
    for (int y = 0; y < source.height; ++y)
      for (int x = 0; x < source.width; ++x)
        expected[static_cast<std::size_t>(y) * source.width + x] =
            SlowReference(f, source.GetPixel(x, y));
    for (VectorPath path : {VectorPath::Baseline, VectorPath::Auto}) {
      SetVectorPath(path);
      for (int threads : {1, 8}) {
        // Lives for one turn of the loop, so the default thread count is back before the next one.
        const cThreadCount count(threads);
        const auto out = ApplyTo(f, source);
        for (int y = 0; y < source.height; ++y)
          for (int x = 0; x < source.width; ++x)
            ASSERT_EQ(out.GetPixel(x, y), expected[static_cast<std::size_t>(y) * source.width + x])
                << c.name << ", " << threads << " threads, "
                << (path == VectorPath::Baseline ? "baseline" : "widest") << " path, source "
                << std::hex << source.GetPixel(x, y);
      }
    }
    // The chosen path outlasts the run, so it is put back for whatever follows.
    SetVectorPath(VectorPath::Auto);
  }
}

// The two paths give the same bytes on the dense colours and on every row
// width up to 70 (the AVX2 form takes 16, then 8, then single pixels).
TEST(HueSaturation, VectorPathsGiveTheSameBytes) {
  std::vector<Painter::cPicture> sources;
  sources.push_back(DenseColours());
  // The widths reach every mix of block sizes: 31 is 16 + 8 + 7 single pixels, and 70 is four
  // blocks of 16 and 6 single ones. Three rows let a write past the end of one row show up in the
  // next.
  for (int w = 1; w <= 70; ++w) sources.push_back(Random(w, 3, 100 + w));
  for (const auto& c : SettingsCases()) {
    cHSBAdjustFilter f;
    c.set(f);
    for (const auto& source : sources) {
      SetVectorPath(VectorPath::Baseline);
      const auto baseline = ApplyTo(f, source);
      SetVectorPath(VectorPath::Auto);
      const auto widest = ApplyTo(f, source);
      ASSERT_TRUE(SamePixels(baseline, widest)) << c.name << ", width " << source.width;
    }
  }
  // Comes after the comparisons, so they run in any case; without AVX2 both runs took the same
  // path, and the test reports a skip instead of a pass that proves nothing.
  if (!Avx2Available()) GTEST_SKIP() << "no AVX2 here: only the baseline path ran";
}

TEST(HueSaturation, PresetsKeepRecordNumbersAndColorize) {
  cHSBAdjustFilter f;
  for (int i = 0; i < 7; ++i) f.ranges[i] = {i, 10 + i, 20, 30};
  f.colorize = true;
  f.colorizeHue = 40;
  // The sample preset clears the master record here but leaves range 3 at its 13. The reset then
  // zeroes the records, keeps their numbers, and does not touch the colorize hue.
  f.SetSampleParameters();
  EXPECT_EQ(f.ranges[0].hue, 0);
  EXPECT_EQ(f.ranges[0].brightness, 0);
  EXPECT_EQ(f.ranges[3].hue, 13);
  EXPECT_TRUE(f.colorize);
  f.ResetParameters();
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(f.ranges[i].range, i);
    EXPECT_EQ(f.ranges[i].hue, 0);
    EXPECT_EQ(f.ranges[i].saturation, 0);
  }
  EXPECT_EQ(f.colorizeHue, 40);
}

TEST(HueSaturation, DamagedParametersStayDefined) {
  const Painter::cPicture source = Random(40, 6, 11);
  cHSBAdjustFilter wild;
  // Far beyond the limits in both directions: the hue must act as 180, the saturation as -100 and
  // the brightness as 100, exactly as in the second filter. The record number is carried over
  // unchanged.
  for (auto& r : wild.ranges) r = {r.range, INT32_MAX, INT32_MIN, 5000};
  cHSBAdjustFilter edge;
  for (auto& r : edge.ranges) r = {r.range, 180, -100, 100};
  EXPECT_TRUE(SamePixels(ApplyTo(wild, source), ApplyTo(edge, source)));
  cHSBAdjustFilter c1, c2;
  c1.colorize = c2.colorize = true;
  // In colorize mode the limits differ: saturation 1000 acts as 100, and hue -70000 stops at 0
  // instead of wrapping round the circle.
  c1.colorizeSaturation = 1000;
  c1.colorizeHue = -70000;
  c2.colorizeSaturation = 100;
  c2.colorizeHue = 0;
  EXPECT_TRUE(SamePixels(ApplyTo(c1, source), ApplyTo(c2, source)));
}

// Weights straight from their definition: x = (v / 255)^0.2 x 255.99 in floats.
int Shadow(int v) { return static_cast<int>(255.0f - std::pow(v / 255.0f, 0.2f) * 255.99f); }
// Each weight is truncated on its own, so a pair need not add up to 255: v = 1 gives 84.51 and
// 170.49, hence 84 and 170. At v = 255 the shadow value is -0.99, which truncates to 0.
int Highlight(int v) { return static_cast<int>(std::pow(v / 255.0f, 0.2f) * 255.99f); }

TEST(ColorBalance, WeightsAtTheGivenIndices) {
  cColorBalanceFilter f;
  struct cCase {
    int v, shadow, highlight;
  } cases[] = {{0, 255, 0}, {255, 0, 255}, {1, 170, 84}, {128, 31, 223}};
  for (const auto& c : cases) {
    EXPECT_EQ(f.weights[cColorBalanceFilter::Shadows][c.v], c.shadow) << c.v;
    EXPECT_EQ(f.weights[cColorBalanceFilter::Highlights][c.v], c.highlight) << c.v;
  }
  // The midtone weight is the channel value itself, so midtone shifts grow with brightness.
  for (int v = 0; v < 256; ++v) EXPECT_EQ(f.weights[cColorBalanceFilter::MidTones][v], v);
}

TEST(ColorBalance, ShiftsAndProgress) {
  cColorBalanceFilter f;
  const Painter::cPicture source = Random(30, 9, 12);
  EXPECT_TRUE(SamePixels(ApplyTo(f, source), source));
  // Only dark reds move: a red of 0 has shadow weight 255 and gains the full 100, or 0x64, while a
  // red of 255 has weight 0 and stays. Green, blue and alpha are untouched.
  f.tones[cColorBalanceFilter::Shadows].red = 100;
  const auto out = ApplyTo(f, Row({0xFF000000, 0xFFFF0000, 0x10003344}));
  EXPECT_EQ(out.GetPixel(0, 0), 0xFF640000u);  // 0 + 255 x 100 / 255
  EXPECT_EQ(out.GetPixel(1, 0), 0xFFFF0000u);
  EXPECT_EQ(out.GetPixel(2, 0), 0x10643344u);
  Pattern::cProgress progress;
  Painter::cPicture target = Filled(30, 9, 0);
  const cRect r(0, 0, 30, 9);
  EXPECT_TRUE(f.Apply(target, source, r, r, progress));
  // This filter succeeds without reporting any rows, so range and position both stay at 0.
  EXPECT_EQ(progress.GetRange(), 0);
  EXPECT_EQ(progress.GetPos(), 0);
}

TEST(ColorBalance, MatchesPerPixelFormula) {
  cColorBalanceFilter f;
  f.SetSampleParameters();
  // Gives the midtones a different shift in each channel, one of them negative, so swapped
  // channels or tones would show.
  f.tones[cColorBalanceFilter::MidTones] = {-70, 45, 99, 1};
  const Painter::cPicture source = Random(64, 16, 13);
  const auto out = ApplyTo(f, source);
  const cColorBalanceFilter::cTone* t = f.tones;
  // The three products are divided separately, and the sum is clamped once at the end, so a
  // negative shift can still bring back a value the others pushed too high. For x = 128 with
  // shifts 100, -70 and 100 the result is 128 + 12 - 35 + 87 = 192.
  const auto shift = [&](int x, int s, int m, int h) {
    const int v = x + Shadow(x) * s / 255 + x * m / 255 + Highlight(x) * h / 255;
    return std::clamp(v, 0, 255);
  };
  for (int y = 0; y < source.height; ++y)
    for (int x = 0; x < source.width; ++x) {
      const Color s = source.GetPixel(x, y);
      const Color e = Painter::MakeColor(
          shift(Painter::ColorRed(s), t[0].red, t[1].red, t[2].red),
          shift(Painter::ColorGreen(s), t[0].green, t[1].green, t[2].green),
          shift(Painter::ColorBlue(s), t[0].blue, t[1].blue, t[2].blue), Painter::ColorAlpha(s));
      ASSERT_EQ(out.GetPixel(x, y), e) << x << "," << y;
    }
}

TEST(ColorBalance, Presets) {
  cColorBalanceFilter f;
  f.SetSampleParameters();
  for (const auto& t : f.tones) {
    EXPECT_EQ(t.red, 100);
    EXPECT_EQ(t.green, 20);
    EXPECT_EQ(t.blue, -50);
    EXPECT_EQ(t.flag, 1);
  }
  f.ResetParameters();
  for (const auto& t : f.tones) EXPECT_EQ(t.red + t.green + t.blue, 0);
}

}  // namespace
