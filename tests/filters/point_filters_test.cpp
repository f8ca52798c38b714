/*
 * Runs the point filters on single pixels, on a ramp of 256 pixels and on random pictures, and
 * compares the results with values worked out by hand or by a formula in the test. Small factory
 * functions set a filter's public fields and return it as a cFilter, so one table of cases can
 * drive different filter types through RunOne. The later tests use ApplyTo and compare whole
 * pictures or pixels; the preset test runs no filter and reads the parameter fields.
 */
#include "filters/point_filters.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "filter_test_util.h"

using namespace Morlaven;
using namespace FilterTest;
using Painter::Color;

namespace {

std::unique_ptr<cFilter> Posterize(int levels) {
  auto f = std::make_unique<cPosterizeFilter>();
  f->levels = levels;
  return f;
}
// The channel limits are written even when left at 0, so they replace what the constructor set.
// The comparison is strict: limits 100, 100, 200 turn 101, 100, 201 into 255, 0, 255.
std::unique_ptr<cFilter> Threshold(int t, bool perChannel = false, int r = 0, int g = 0, int b = 0) {
  auto f = std::make_unique<cBinaryContrastEnhanceFilter>();
  f->threshold = t;
  f->perChannel = perChannel;
  f->redThreshold = r;
  f->greenThreshold = g;
  f->blueThreshold = b;
  return f;
}
// Each mask byte is ANDed with its own channel, and the rest is stretched back by 255 / mask byte.
// Mask 0x80 turns 0x7F into 0 and 0x81 into 128 * 255 / 128 = 255; a zero mask byte gives 0.
std::unique_ptr<cFilter> Quantize(Color mask) {
  auto f = std::make_unique<cQuantizeFilter>();
  f->mask = mask;
  return f;
}
std::unique_ptr<cFilter> BrightnessContrast(int brightness, int contrast) {
  auto f = std::make_unique<cBrightnessContrastFilter>();
  f->brightness = brightness;
  f->contrast = contrast;
  return f;
}
// A pixel matches when all four channels equal `from`, alpha included. The alpha of `to` does not
// reach the result: 0x00AABBCC turns an opaque match into 0xFFAABBCC.
std::unique_ptr<cFilter> Replace(Color from, Color to) {
  auto f = std::make_unique<cRGBFilter>();
  f->sourceColor = from;
  f->targetColor = to;
  return f;
}
template <class T>
std::unique_ptr<cFilter> Plain() {
  return std::make_unique<T>();
}

// The expected values depend on truncation. Posterize with 4 levels takes 0x3F to 63 * 4 / 256 = 0
// and 0x40 to 1 * 255 / 3 = 85; sepia's 81.53 becomes 81, not 82.
TEST(PointFilters, CheckValues) {
  struct cCase {
    const char* name;
    std::function<std::unique_ptr<cFilter>()> make;
    Color in, out;
  } cases[] = {
      {"invert", Plain<cInvertFilter>, 0x80102030, 0x80EFDFCF},
      {"grey of red", Plain<cGrayScaleFilter>, 0x7FFF0000, 0x7F4C4C4C},     // 76
      {"grey of green", Plain<cGrayScaleFilter>, 0xFF00FF00, 0xFF959595},   // 149
      {"grey of blue", Plain<cGrayScaleFilter>, 0xFF0000FF, 0xFF1D1D1D},    // 29
      {"grey of white", Plain<cGrayScaleFilter>, 0xFFFFFFFF, 0xFFFFFFFF},
      {"sepia white", Plain<cSepiaFilter>, 0xC0FFFFFF, 0xC0FFFFEE},          // B = 238
      // R' = 0.393*100 + 0.769*50 + 0.189*20 = 81.53; G' 72.56; B' 56.52.
      {"sepia", Plain<cSepiaFilter>, 0xFF643214, 0xFF514838},
      {"desaturate", Plain<cDesaturateFilter>, 0x40306090, 0x40909090},
      {"posterize 2 at 127", [] { return Posterize(2); }, 0xFF7F7F7F, 0xFF000000},
      {"posterize 2 at 128", [] { return Posterize(2); }, 0xFF808080, 0xFFFFFFFF},
      {"posterize 4 edges", [] { return Posterize(4); }, 0xFF3F4080, 0xFF0055AA},
      {"posterize 4 edges 2", [] { return Posterize(4); }, 0xFF7FBFC0, 0xFF55AAFF},
      {"posterize 255", [] { return Posterize(255); }, 0xFF0102FF, 0xFF0001FF},
      {"solarize 128 129 255", Plain<cSolarizeFilter>, 0x808081FF, 0x80807E00},
      {"threshold 255 is black", [] { return Threshold(255); }, 0x33FFFFFF, 0x33000000},
      {"grey equal to threshold", [] { return Threshold(128); }, 0xFF808080, 0xFF000000},
      {"grey above threshold", [] { return Threshold(128); }, 0xFF818181, 0xFFFFFFFF},
      {"per channel", [] { return Threshold(0, true, 100, 100, 200); }, 0xFF6564C9, 0xFFFF00FF},
      {"per channel equal", [] { return Threshold(0, true, 100, 101, 200); }, 0xFF6465C8, 0xFF000000},
      {"quantize default mask", Plain<cQuantizeFilter>, 0x417F8081, 0x4100FFFF},
      {"quantize identity", [] { return Quantize(0xFFFFFFFF); }, 0x12345678, 0x12345678},
      {"quantize no alpha", [] { return Quantize(0x00FFFFFF); }, 0xFF345678, 0x00345678},
      // (0x34 & 0x0F) * 255 / 15 = 68; alpha (0x9F & 0xF0) * 255 / 240 = 153.
      {"quantize low bits", [] { return Quantize(0xF00F0F0F); }, 0x9F343434, 0x99444444},
      {"brightness contrast zero", [] { return BrightnessContrast(0, 0); }, 0x80007FFF, 0x80007FFF},
      {"contrast -100", [] { return BrightnessContrast(20, -100); }, 0xFF00FF10, 0xFF949494},
      {"contrast -100 clamps", [] { return BrightnessContrast(150, -100); }, 0xFF00FF10, 0xFFFFFFFF},
      {"replace exact", [] { return Replace(0xFF102030, 0x00AABBCC); }, 0xFF102030, 0xFFAABBCC},
      {"replace alpha differs", [] { return Replace(0xFF102030, 0xFFAABBCC); }, 0xFE102030,
       0xFE102030},
      {"replace default white", Plain<cRGBFilter>, 0xFFFFFFFF, 0xFF000000},
  };
  for (const auto& c : cases) {
    auto f = c.make();
    // The second RunOne sits in the failure message, so it is evaluated just when the comparison
    // fails.
    EXPECT_EQ(RunOne(*f, c.in), c.out) << c.name << std::hex << " got " << RunOne(*f, c.in);
  }
}

TEST(PointFilters, InvertTwiceRestores) {
  const Painter::cPicture source = Random(33, 17, 7);
  cInvertFilter f;
  const Painter::cPicture once = ApplyTo(f, source);
  // Without this check a filter that copied its input would also pass the round trip below.
  EXPECT_FALSE(SamePixels(once, source));
  EXPECT_TRUE(SamePixels(ApplyTo(f, once), source));
}

// Every byte value through each table-driven filter against the formula
// computed per pixel.
TEST(PointFilters, TablesMatchPerPixelFormula) {
  Painter::cPicture all;
  all.Create32(256, 1);
  // 255 - v and v ^ 0x55 are one-to-one, so each channel still meets all 256 byte values, while
  // differing within a pixel enough to expose swapped channels.
  for (int v = 0; v < 256; ++v) Painter::StorePixel(all.PixelAt(v, 0), Painter::MakeColor(v, 255 - v, v ^ 0x55, v));
  for (int levels : {2, 3, 4, 7, 100, 255}) {
    auto f = Posterize(levels);
    const auto out = ApplyTo(*f, all);
    for (int x = 0; x < 256; ++x) {
      const Color s = all.GetPixel(x, 0);
      // Multiplying by 255 before dividing matters. With 7 levels, step 5 gives 1275 / 6 = 212,
      // whereas 5 * (255 / 6) would give 210. The top step is levels - 1, so v = 255 gives 255.
      const auto T = [&](int v) { return ((v * levels) / 256) * 255 / (levels - 1); };
      EXPECT_EQ(out.GetPixel(x, 0), Painter::MakeColor(T(Painter::ColorRed(s)), T(Painter::ColorGreen(s)),
                                                       T(Painter::ColorBlue(s)), Painter::ColorAlpha(s)))
          << levels << " " << x;
    }
  }
  for (auto [b, c] : {std::pair{0, 0}, {60, 30}, {-150, 100}, {150, -37}, {-20, -100}}) {
    auto f = BrightnessContrast(b, c);
    const auto out = ApplyTo(*f, all);
    const float factor = static_cast<float>((c * 2.56 + 256) / 256);
    const float offset = static_cast<float>(b + 128);
    const auto T = [&](int v) {
      // The cast truncates before the clamp, and the arithmetic stays in float. For brightness 60
      // and contrast 30 the factor is 1.3 and the offset 188, so v = 0 gives 21.6 and then 21.
      const int y = static_cast<int>(static_cast<float>(v - 128) * factor + offset);
      return std::clamp(y, 0, 255);
    };
    for (int x = 0; x < 256; ++x) {
      const Color s = all.GetPixel(x, 0);
      EXPECT_EQ(out.GetPixel(x, 0), Painter::MakeColor(T(Painter::ColorRed(s)), T(Painter::ColorGreen(s)),
                                                       T(Painter::ColorBlue(s)), Painter::ColorAlpha(s)))
          << b << " " << c << " " << x;
    }
  }
}

TEST(PointFilters, PresetsFromTheParameterTable) {
  cBinaryContrastEnhanceFilter t;
  EXPECT_EQ(t.threshold, 128);
  EXPECT_FALSE(t.perChannel);
  t.SetSampleParameters();
  EXPECT_EQ(t.blueThreshold, 125);
  EXPECT_TRUE(t.perChannel);
  // A reset is not the same as a new object: below, the quantize mask and the posterize levels
  // differ between the two.
  t.ResetParameters();
  EXPECT_FALSE(t.perChannel);
  EXPECT_EQ(t.redThreshold, 125);
  cQuantizeFilter q;
  EXPECT_EQ(q.mask, 0xFF808080u);
  q.ResetParameters();
  EXPECT_EQ(q.mask, 0xFFFFFFFFu);
  cBrightnessContrastFilter bc;
  bc.SetSampleParameters();
  EXPECT_EQ(bc.brightness, 60);
  EXPECT_EQ(bc.contrast, 30);
  cPosterizeFilter p;
  EXPECT_EQ(p.levels, 2);
  p.ResetParameters();
  EXPECT_EQ(p.levels, 4);
  cRGBFilter r;
  EXPECT_EQ(r.sourceColor, 0xFFFFFFFFu);
  EXPECT_EQ(r.targetColor, 0xFF000000u);
}

TEST(PointFilters, DamagedParametersAreClampedForTheRun) {
  const Painter::cPicture source = Random(16, 4, 9);
  // Posterize below 2 levels runs as 2 levels (no division by zero).
  for (int levels : {1, 0, -7, INT32_MIN}) {
    auto damaged = Posterize(levels);
    auto two = Posterize(2);
    EXPECT_TRUE(SamePixels(ApplyTo(*damaged, source), ApplyTo(*two, source))) << levels;
    // The cast is valid because Posterize makes a cPosterizeFilter. Clamping must work on a copy,
    // or the stored parameter would change.
    EXPECT_EQ(static_cast<cPosterizeFilter&>(*damaged).levels, levels);  // the object keeps it
  }
  auto big = Posterize(100000);
  auto top = Posterize(255);
  EXPECT_TRUE(SamePixels(ApplyTo(*big, source), ApplyTo(*top, source)));
  auto wild = BrightnessContrast(INT32_MAX, INT32_MIN);
  auto edge = BrightnessContrast(150, -100);
  EXPECT_TRUE(SamePixels(ApplyTo(*wild, source), ApplyTo(*edge, source)));
  auto t1 = Threshold(-5, true, 900, -1, 300);
  // The limits are clamped to 0..255. Because the comparison is strict, 255 lets no red or blue
  // value through, while 0 passes any green above 0.
  auto t2 = Threshold(0, true, 255, 0, 255);
  EXPECT_TRUE(SamePixels(ApplyTo(*t1, source), ApplyTo(*t2, source)));
}

}  // namespace
