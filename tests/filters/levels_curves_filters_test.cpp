/*
 * Checks the levels and curves filters by running them on small pictures and comparing the results
 * byte for byte. The expected values come from worked pixels, from a plain per-pixel model, or
 * from a second filter set to the clamped parameters. In the model a colour byte goes through its
 * own channel's record and then through the composite record, and alpha passes unchanged. The
 * vector path is a setting that outlives a single run, so the tests that switch it put it back to
 * Auto at their end.
 */
#include "filters/levels_curves_filters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "filter_test_util.h"
#include "filters/core/pixel_rows.h"

using namespace Morlaven;
using namespace FilterTest;
using Painter::Color;

namespace {

// Every byte value in each channel, alpha varying.
Painter::cPicture AllValues() {
  Painter::cPicture p;
  p.Create32(256, 1);
  // Multiplying by the odd number 7 modulo 256, subtracting from 255 and XOR with a constant each
  // reorder the 256 values without repeating one. A single row therefore covers every value in all
  // four channels; v = 37 gives green 259 & 255 = 3.
  for (int v = 0; v < 256; ++v) p.SetPixel({v, 0}, Painter::MakeColor(v, (v * 7) & 255, 255 - v, v ^ 0xA5));
  return p;
}

TEST(LevelsCurves, DefaultsAreTheIdentity) {
  const Painter::cPicture all = AllValues();
  cLevelFilter levels;
  cCurvesFilter curves;
  EXPECT_TRUE(SamePixels(ApplyTo(levels, all), all));
  EXPECT_TRUE(SamePixels(ApplyTo(curves, all), all));
  // The levels sample preset must leave pixels alone too. The curves preset does change them, so
  // it is reset before the next comparison.
  levels.SetSampleParameters();
  EXPECT_TRUE(SamePixels(ApplyTo(levels, all), all));
  curves.SetSampleParameters();
  curves.ResetParameters();
  EXPECT_TRUE(SamePixels(ApplyTo(curves, all), all));
}

TEST(Levels, CheckValues) {
  cLevelFilter f;
  f.channels[kRedChannel].inputBlack = 100;
  f.channels[kRedChannel].inputWhite = 200;
  // The four pixels are the black end, one step below it, the white end and the middle. 99 is
  // raised to 100 and so also gives 0, and the middle's 127.5 is cut to 127.
  const auto out = ApplyTo(f, Row({Painter::MakeColor(100, 1, 2), Painter::MakeColor(99, 1, 2),
                               Painter::MakeColor(200, 1, 2), Painter::MakeColor(150, 1, 2)}));
  EXPECT_EQ(Painter::ColorRed(out.GetPixel(0, 0)), 0);
  EXPECT_EQ(Painter::ColorRed(out.GetPixel(1, 0)), 0);
  EXPECT_EQ(Painter::ColorRed(out.GetPixel(2, 0)), 255);
  EXPECT_EQ(Painter::ColorRed(out.GetPixel(3, 0)), 127);  // 50 x 255 / 100
  EXPECT_EQ(Painter::ColorGreen(out.GetPixel(3, 0)), 1);

  cLevelFilter g;
  // The composite record works on red, green and blue alike and leaves alpha at 0x80. 64 / 255 is
  // about 0.251, its square root about 0.501, and times 255.99 that is cut to 128.
  g.channels[kCompositeChannel].gamma = 2.0f;
  EXPECT_EQ(RunOne(g, 0x80404040), 0x80808080u);  // 64 -> 128
}

TEST(Curves, SampleSCurve) {
  cCurvesFilter f;
  f.SetSampleParameters();
  // The channel curves give 89 -> 64 and 163 -> 191, the composite then 64 -> 35
  // and 191 -> 222.
  EXPECT_EQ(RunOne(f, 0xFF59A359), 0xFF23DE23u);
  cCurvesFilter g;
  // Both ends at 100 leave an input range of width 0. Every red value is pulled to 100, and 100 -
  // 100 = 0 gives the output black, while green 0x7F is untouched.
  g.channels[kRedChannel].inputBlack = g.channels[kRedChannel].inputWhite = 100;
  EXPECT_EQ(RunOne(g, 0xFF647F00), 0xFF007F00u);  // divides by 1
}

TEST(Curves, ResetChannel) {
  cCurvesFilter f;
  f.SetSampleParameters();
  f.channels[2].outputWhite = 10;
  // Second derivatives belong to the points they were worked out from. Reset must drop them along
  // with the points, or the straight line would be evaluated with the bend of the old curve.
  f.channels[2].curve.SecondDerivatives.assign(4, 1.0f);
  f.ResetChannel(2);
  EXPECT_EQ(f.channels[2].curve.Points, (std::vector<cPointF>{{0, 0}, {255, 255}}));
  EXPECT_TRUE(f.channels[2].curve.SecondDerivatives.empty());
  EXPECT_EQ(f.channels[2].outputWhite, 255);
  // Channel 1 keeps the four points of the sample preset, which shows that the reset touched
  // channel 2 alone.
  EXPECT_EQ(f.channels[1].curve.Points.size(), 4u);
  EXPECT_EQ(f.channels[0].curve.Clamp, 1);
}

// One byte through a record, straight from the steps: ends outside the input
// range, the table inside, then scaled onto the output range.
int Step(int x, int ib, int iw, int ob, int ow, const int* table) {
  // An input beyond an end becomes that end itself, not the table's value for it. The table is
  // read only between ib and iw, so an x outside 0..255 is harmless as long as both ends are
  // bytes.
  const int v = x < ib ? ib : x > iw ? iw : table[x];
  const int d = iw == ib ? 1 : iw - ib;
  // Multiplies before dividing, and the division cuts toward zero. The result can leave the output
  // range: with ends 30..220, output 10..240 and gamma 0.6, input 31 reads 7 from the table,
  // giving 10 + 230 * -23 / 190 = -17.
  return ob + (ow - ob) * (v - ib) / d;
}

// Every green-blue pair, red and alpha varying with them, on a width that leaves
// a tail of pixels after the groups of eight.
Painter::cPicture EveryGreenBlue() {
  Painter::cPicture p;
  // 257 is 32 groups of eight plus one pixel. Blue is x & 255, so the last column repeats blue 0
  // and the first 256 columns already hold every pair.
  p.Create32(257, 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 257; ++x)
      p.SetPixel({x, y}, Painter::MakeColor((x * 7 + y * 13) & 255, y, x & 255, (x ^ y) & 255));
  return p;
}

// The widest path the processor offers and the baseline path give the same bytes.
TEST(LevelsCurves, VectorPathsGiveTheSameBytes) {
  cLevelFilter levels;
  levels.channels[0] = {30, 0.6f, 220, 10, 240};
  // Output black above output white turns the channel into a negative, so the scaling factor is
  // below zero here. Channel 2 keeps its defaults.
  levels.channels[1] = {0, 1.7f, 128, 255, 0};
  levels.channels[3] = {12, 0.9f, 243, 5, 250};
  cCurvesFilter curves;
  curves.SetSampleParameters();
  curves.channels[1].curve.Points = {{20, 0}, {100, 255}, {200, 0}};
  const Painter::cPicture source = EveryGreenBlue();
  for (cFilter* f : {static_cast<cFilter*>(&levels), static_cast<cFilter*>(&curves)}) {
    SetVectorPath(VectorPath::Baseline);
    const auto baseline = ApplyTo(*f, source);
    SetVectorPath(VectorPath::Auto);
    const auto widest = ApplyTo(*f, source);
    EXPECT_TRUE(SamePixels(baseline, widest));
    // Without this check, two paths that both left the picture alone would count as equal and the
    // test would prove nothing.
    EXPECT_FALSE(SamePixels(baseline, source));
  }
  // Stands after the loop, so the comparisons have run and Auto is set again before the test
  // reports itself as skipped.
  if (!Avx2Available()) GTEST_SKIP() << "no AVX2 here: only the baseline path ran";
}

TEST(Levels, MatchesPerPixelSteps) {
  for (VectorPath path : {VectorPath::Baseline, VectorPath::Auto}) {
    SetVectorPath(path);
    cLevelFilter f;
    f.channels[0] = {30, 0.6f, 220, 10, 240};
    f.channels[1] = {0, 1.7f, 128, 255, 0};
    // An input range only one step wide makes the divisor 1, so values grow large between the two
    // records. Input 77 reads 173 from the table and gives 255 * (173 - 77) = 24480, which the
    // composite then cuts to its white end, 243.
    f.channels[2] = {77, 3.1f, 78, 0, 255};
    f.channels[3] = {12, 0.9f, 243, 5, 250};
    const Painter::cPicture source = Random(97, 7, 31);
    const auto out = ApplyTo(f, source);
    int table[4][256];
    // Multiplying by 255.99 and cutting sends 1.0 to 255, where 256 would give 256 and leave the
    // byte range. The power is taken in float and the product in double; another mix of types
    // could push a value over a whole number and change a byte.
    for (int k = 0; k < 4; ++k)
      for (int i = 0; i < 256; ++i)
        table[k][i] = static_cast<int>(
            static_cast<double>(std::pow(static_cast<float>(i) / 255.0f, 1.0f / f.channels[k].gamma)) *
            255.99);
    const auto& m = f.channels[3];
    for (int y = 0; y < source.height; ++y)
      for (int x = 0; x < source.width; ++x) {
        const Color s = source.GetPixel(x, y);
        const int in[3] = {Painter::ColorRed(s), Painter::ColorGreen(s), Painter::ColorBlue(s)};
        int o[3];
        for (int k = 0; k < 3; ++k) {
          const auto& c = f.channels[k];
          // x1 goes on to the composite unclamped, since Step itself pulls it to the composite's
          // ends. Only the final value is cut to 0..255.
          const int x1 = Step(in[k], c.inputBlack, c.inputWhite, c.outputBlack, c.outputWhite, table[k]);
          const int x2 = Step(x1, m.inputBlack, m.inputWhite, m.outputBlack, m.outputWhite, table[3]);
          o[k] = std::clamp(x2, 0, 255);
        }
        ASSERT_EQ(out.GetPixel(x, y), Painter::MakeColor(o[0], o[1], o[2], Painter::ColorAlpha(s)))
            << x << "," << y;
      }
  }
  SetVectorPath(VectorPath::Auto);
}

TEST(Curves, MatchesPerPixelSteps) {
  for (VectorPath path : {VectorPath::Baseline, VectorPath::Auto}) {
    SetVectorPath(path);
    cCurvesFilter f;
    f.channels[0].curve.Points = {{0, 40}, {60, 10}, {128, 250}, {255, 200}};
    f.channels[1].curve.Points = {{20, 0}, {100, 255}, {200, 0}};  // overshoots
    // With clamping off, the spline may hand values below 0 or above 255 to the composite step.
    f.channels[1].curve.Clamp = 0;
    f.channels[2].curve.Points = {{0, 255}, {255, 0}};
    f.channels[3].curve.Points = {{0, 0}, {30, 100}, {255, 255}};
    const Painter::cPicture source = Random(64, 9, 32);
    const auto out = ApplyTo(f, source);
    int table[4][256];
    for (int k = 0; k < 4; ++k) {
      // Evaluates a copy, so nothing the spline works out on the way can alter the filter's own
      // curve.
      cSpline s = f.channels[k].curve;
      for (int i = 0; i < 256; ++i) table[k][i] = static_cast<int>(s.Evaluate(static_cast<float>(i)));
    }
    for (int y = 0; y < source.height; ++y)
      for (int x = 0; x < source.width; ++x) {
        const Color s = source.GetPixel(x, y);
        const int in[3] = {Painter::ColorRed(s), Painter::ColorGreen(s), Painter::ColorBlue(s)};
        int o[3];
        for (int k = 0; k < 3; ++k) {
          // With both ranges at 0..255 the scaling cancels out, and Step is a table lookup that
          // also catches values outside a byte. An overshoot of 300 enters the composite as 255.
          const int x1 = Step(in[k], 0, 255, 0, 255, table[k]);
          o[k] = std::clamp(Step(x1, 0, 255, 0, 255, table[3]), 0, 255);
        }
        ASSERT_EQ(out.GetPixel(x, y), Painter::MakeColor(o[0], o[1], o[2], Painter::ColorAlpha(s)))
            << x << "," << y;
      }
  }
  SetVectorPath(VectorPath::Auto);
}

TEST(LevelsCurves, DamagedParametersStayInBounds) {
  const Painter::cPicture all = AllValues();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Levels: gamma at or below 0 or not a number, bounds far outside 0..255.
  struct cLevelCase {
    const char* name;
    // Each damaged record must give the same pixels as the one beside it. Input black is held to
    // 0..254 and input white to 1..255, each on its own, so the crossed pair 300 and -300 becomes
    // 254 and 1 and is not swapped. Gamma runs from 0.01 to 10, and not-a-number counts as the low
    // end.
    cLevelFilter::cChannel damaged, clamped;
  } levelCases[] = {
      {"gamma 0", {0, 0.0f, 255, 0, 255}, {0, 0.01f, 255, 0, 255}},
      {"gamma negative", {0, -3.0f, 255, 0, 255}, {0, 0.01f, 255, 0, 255}},
      {"gamma nan", {0, nan, 255, 0, 255}, {0, 0.01f, 255, 0, 255}},
      {"gamma huge", {0, inf, 255, 0, 255}, {0, 10.0f, 255, 0, 255}},
      {"bounds outside", {-500, 1.0f, 9000, -7, 1000}, {0, 1.0f, 255, 0, 255}},
      {"bounds crossed", {300, 1.0f, -300, 0, 255}, {254, 1.0f, 1, 0, 255}},
      {"extreme ints", {INT32_MIN, 1.0f, INT32_MAX, INT32_MAX, INT32_MIN}, {0, 1.0f, 255, 255, 0}},
  };
  for (const auto& c : levelCases) {
    // Channel 0 covers a single colour's record and channel 3 the composite, which all three
    // colours pass through.
    for (int k : {0, 3}) {
      cLevelFilter damaged, clamped;
      damaged.channels[k] = c.damaged;
      clamped.channels[k] = c.clamped;
      bool ok = false;
      const auto out = ApplyTo(damaged, all, &ok);
      EXPECT_TRUE(ok) << c.name;
      EXPECT_TRUE(SamePixels(out, ApplyTo(clamped, all))) << c.name << " channel " << k;
    }
  }
  // Curves: equal x, unordered, not-a-number and far-away points, no points.
  struct cCurveCase {
    const char* name;
    // Points are put in order of x, pulled into 0..255, and the first of several with equal x
    // wins: (100, 30) stays and (100, 200) goes. Two points at one x would leave a spline interval
    // of width 0 to divide by. An empty list acts as the straight line.
    std::vector<cPointF> damaged, clamped;
  } curveCases[] = {
      {"equal x", {{0, 0}, {100, 30}, {100, 200}, {255, 255}}, {{0, 0}, {100, 30}, {255, 255}}},
      {"all equal x", {{50, 0}, {50, 255}}, {{50, 0}}},
      {"unordered", {{255, 255}, {0, 0}, {128, 40}}, {{0, 0}, {128, 40}, {255, 255}}},
      {"outside", {{-100, -100}, {500, 1e30f}}, {{0, 0}, {255, 255}}},
      {"not a number", {{nan, nan}, {255, 255}}, {{0, 0}, {255, 255}}},
      {"empty", {}, {{0, 0}, {255, 255}}},
  };
  for (const auto& c : curveCases) {
    for (int k : {1, 3}) {
      cCurvesFilter damaged, clamped;
      damaged.channels[k].curve.Points = c.damaged;
      // The bounds are damaged along with the points. The clamped filter keeps its default input
      // white and takes output black 0, so 4000 and -4000 must act like those values.
      damaged.channels[k].inputWhite = 4000;
      damaged.channels[k].outputBlack = -4000;
      clamped.channels[k].curve.Points = c.clamped;
      clamped.channels[k].outputBlack = 0;
      bool ok = false;
      const auto out = ApplyTo(damaged, all, &ok);
      EXPECT_TRUE(ok) << c.name;
      EXPECT_TRUE(SamePixels(out, ApplyTo(clamped, all))) << c.name << " channel " << k;
    }
  }
}

}  // namespace
