#include "filters/auto_tone_filters.h"

#include <gtest/gtest.h>

#include "filter_test_util.h"

using namespace Morlaven;
using namespace FilterTest;
using Painter::Color;

namespace {

// A 100 x 100 picture (threshold 2) whose red holds 10 and 200 on halves and
// whose green and blue hold 0 and 255 on halves.
Painter::cPicture TwoLevels() {
  Painter::cPicture p;
  p.Create32(100, 100);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x)
      p.SetPixel({x, y}, x < 50 ? Painter::MakeColor(10, 0, 255, 77) : Painter::MakeColor(200, 255, 0));
  return p;
}

TEST(AutoLevel, StretchesEachChannelByItsOwnLevels) {
  cAutoLevelFilter f;
  const auto out = ApplyTo(f, TwoLevels());
  // 10 becomes 0, 200 becomes 190 x truncate(255 / 190 x 65536) / 65536 = 254.
  EXPECT_EQ(out.GetPixel(0, 0), Painter::MakeColor(0, 0, 255, 77));
  EXPECT_EQ(out.GetPixel(99, 99), Painter::MakeColor(254, 255, 0));
}

TEST(AutoContrast, UsesTheWidestChannelForAll) {
  // Green spans 0..255 and is chosen (smallest factor): nothing is stretched.
  Painter::cPicture p = TwoLevels();
  cAutoContrastFilter contrast;
  EXPECT_TRUE(SamePixels(ApplyTo(contrast, p), p));
  // Green and blue span 50..200 and 100..150; red 20..220 has the smallest factor
  // truncate(255 / 200 x 65536) = 83558, applied to all three with low 20.
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x)
      p.SetPixel({x, y}, x < 50 ? Painter::MakeColor(20, 50, 100) : Painter::MakeColor(220, 200, 150));
  const auto out = ApplyTo(contrast, p);
  const auto s = [](int v) { return std::clamp((v - 20) * 83558 / 65536, 0, 255); };
  EXPECT_EQ(out.GetPixel(0, 0), Painter::MakeColor(s(20), s(50), s(100)));
  EXPECT_EQ(out.GetPixel(60, 0), Painter::MakeColor(s(220), s(200), s(150)));
  EXPECT_EQ(out.GetPixel(60, 0), Painter::MakeColor(254, 229, 165));
}

TEST(AutoTone, FlatPictureStaysDefined) {
  // 6000 pixels: t = 1, so the one value is both levels.
  const Painter::cPicture flat = Filled(100, 60, 0xFF808080);
  cAutoContrastFilter contrast;
  cAutoLevelFilter level;
  bool ok = false;
  EXPECT_TRUE(SamePixels(ApplyTo(contrast, flat, &ok), flat));
  EXPECT_TRUE(ok);
  EXPECT_TRUE(SamePixels(ApplyTo(level, flat, &ok), flat));
  EXPECT_TRUE(ok);
  // One flat channel among stretched ones is copied.
  Painter::cPicture mixed = Filled(100, 100, 0);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x)
      mixed.SetPixel({x, y}, Painter::MakeColor(x < 50 ? 10 : 200, 128, x < 50 ? 0 : 255));
  const auto out = ApplyTo(level, mixed);
  EXPECT_EQ(out.GetPixel(0, 0), Painter::MakeColor(0, 128, 0));
  EXPECT_EQ(out.GetPixel(99, 0), Painter::MakeColor(254, 128, 255));
  // Equalising one luma maps it to 255: grey 128 has U = V = 0 and
  // (298 x 255 - 4768 + 128) >> 8 = 278, clipped.
  cHistogramEqualFilter equalise;
  EXPECT_EQ(ApplyTo(equalise, Filled(5, 5, 0x40808080)).GetPixel(4, 4), 0x40FFFFFFu);
}

TEST(AutoContrast, ThresholdUsesTheFullPixelCount) {
  // 1920 x 1080 = 2,073,600 pixels: t = 414 (keeping 8 bits would give 158).
  // Every channel: 300 pixels of 50 and of 250 (below 414), the rest 100 and 200.
  Painter::cPicture p;
  p.Create32(1920, 1080);
  std::int64_t i = 0;
  for (int y = 0; y < 1080; ++y)
    for (int x = 0; x < 1920; ++x, ++i) {
      const int v = i < 300 ? 50 : i < 600 ? 250 : (i & 1) ? 100 : 200;
      p.SetPixel({x, y}, Painter::MakeColor(v, v, v));
    }
  cAutoContrastFilter f;
  const auto out = ApplyTo(f, p);
  // l = 100, h = 200, k = truncate(255 / 100 x 65536) = 167116.
  EXPECT_EQ(out.GetPixel(0, 0), 0xFF000000u);                  // 50 -> 0
  EXPECT_EQ(out.GetPixel(300, 0), 0xFFFFFFFFu);                // 250 -> 255
  EXPECT_EQ(out.GetPixel(601, 0), 0xFF000000u);                // 100 -> 0
  EXPECT_EQ(out.GetPixel(600, 0), Painter::MakeColor(254, 254, 254));  // 200
}

TEST(HistogramEqualize, MatchesPerPixelDefinition) {
  const Painter::cPicture source = Random(37, 23, 21);
  cHistogramEqualFilter f;
  const auto out = ApplyTo(f, source);
  // Histogram of studio luma, cumulative map, BT.601 back-conversion.
  std::int64_t counts[256] = {};
  const auto luma = [](Color c) {
    return ((66 * Painter::ColorRed(c) + 129 * Painter::ColorGreen(c) + 25 * Painter::ColorBlue(c) +
             128) >> 8) + 16;
  };
  for (int y = 0; y < source.height; ++y)
    for (int x = 0; x < source.width; ++x) ++counts[luma(source.GetPixel(x, y))];
  const std::int64_t n = 37 * 23;
  for (int y = 0; y < source.height; ++y)
    for (int x = 0; x < source.width; ++x) {
      const Color c = source.GetPixel(x, y);
      const int r = Painter::ColorRed(c), g = Painter::ColorGreen(c), b = Painter::ColorBlue(c);
      std::int64_t below = 0;
      for (int v = 0; v <= luma(c); ++v) below += counts[v];
      const int e = static_cast<int>(std::min<std::int64_t>(below * 255 / n, 255));
      const int u = (112 * b - 38 * r - 74 * g + 128) >> 8;
      const int vv = (112 * r - 94 * g - 18 * b + 128) >> 8;
      const int cc = 298 * (e - 16);
      const auto clip = [](int v) { return std::clamp(v, 0, 255); };
      const Color expected =
          Painter::MakeColor(clip((cc + 409 * vv + 128) >> 8), clip((cc - 100 * u - 208 * vv + 128) >> 8),
                             clip((cc + 516 * u + 128) >> 8), Painter::ColorAlpha(c));
      ASSERT_EQ(out.GetPixel(x, y), expected) << x << "," << y;
    }
}

TEST(AutoColorBalance, ScalesChannelsBelowTheHighlightGrey) {
  // Two bright pixels (Yw 238) and two black: h = 238, l = 0, Th = 190, Ts = 1.
  // Highlight averages R 250, G 240, B 200, Y 238: blue is scaled by 238 / 200.
  cAutoColorBalanceFilter f;
  const auto out = ApplyTo(f, Row({0xFFFAF0C8, 0x80000000, 0xFFFAF0C8, 0xFF000000}));
  EXPECT_EQ(out.GetPixel(0, 0), 0xFFFAF0EEu);
  EXPECT_EQ(out.GetPixel(1, 0), 0x80000000u);
  EXPECT_EQ(out.GetPixel(2, 0), 0xFFFAF0EEu);
}

TEST(AutoColorBalance, NoBrightPixelLeavesThePicture) {
  // 600 dark pixels, no luma holding half: h = 255, Th = 204, and nothing is
  // brighter; l = 0, Ts = 1. The first column (0, 0, 10) has luma 1 and so a
  // blue shadow average of 10 > Ts: without the guard blue would be
  // multiplied by aY / aB = 0.
  Painter::cPicture p;
  p.Create32(30, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x)
      p.SetPixel({x, y}, x == 0 ? Painter::MakeColor(0, 0, 10)
                                : Painter::MakeColor(20 + x, 40 + y, 60 + x + y));
  cAutoColorBalanceFilter f;
  bool ok = false;
  EXPECT_TRUE(SamePixels(ApplyTo(f, p, &ok), p));
  EXPECT_TRUE(ok);
}

}  // namespace
