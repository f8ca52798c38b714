#include "filters/tone_filters.h"

#include <gtest/gtest.h>

#include <cmath>

#include "filter_test_util.h"
#include "filters/core/catalogue.h"

using namespace Morlaven;
using namespace FilterTest;
using Painter::Color;

namespace {

Color Bgra(int b, int g, int r, int a) {
  return static_cast<Color>(a) << 24 | static_cast<Color>(r) << 16 | static_cast<Color>(g) << 8 |
         static_cast<Color>(b);
}
Color Grey(int v) { return Bgra(v, v, v, 255); }

TEST(ToneFilters, NeutralSettingsReproduceThePicture) {
  const Painter::cPicture source = Random(23, 9, 21);
  cGammaFilter gamma;
  cExposureFilter exposure;
  cChannelMixerFilter mixer;
  EXPECT_TRUE(SamePixels(ApplyTo(gamma, source), source));
  EXPECT_TRUE(SamePixels(ApplyTo(exposure, source), source));
  EXPECT_TRUE(SamePixels(ApplyTo(mixer, source), source));
}

TEST(ToneFilters, GammaAndExposureTables) {
  // Values worked by hand from the formulas (float rounding is far from the
  // integer steps at these points).
  struct {
    const char* name;
    float gamma, exposure;
    int in, out;
  } cases[] = {
      {"gamma 2.2 at 64", 2.2f, 0, 64, 136},    // 0.25098^0.4545 * 255 + 0.5 = 136.55
      {"gamma 2.2 at 128", 2.2f, 0, 128, 186},  // 186.91
      {"gamma 0.5 at 128", 0.5f, 0, 128, 64},   // 64.75
      {"gamma 0.5 at 200", 0.5f, 0, 200, 157},  // 157.36
      {"exposure 1 at 100", 0, 1.0f, 100, 182},  // 100 - trunc(-82.73)
      {"exposure 1 at 200", 0, 1.0f, 200, 255},  // 338, clamped
      {"exposure -1 at 100", 0, -1.0f, 100, 18},
      {"exposure -1 at 200", 0, -1.0f, 200, 62},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Color in = Bgra(c.in, c.in, c.in, 77);
    Color got;
    if (c.gamma != 0) {
      cGammaFilter f;
      f.gamma = c.gamma;
      got = RunOne(f, in);
    } else {
      cExposureFilter f;
      f.exposure = c.exposure;
      got = RunOne(f, in);
    }
    EXPECT_EQ(got, Bgra(c.out, c.out, c.out, 77));
  }
  // Out-of-range parameters run clamped (a gamma of 0 or not a number as 0.1).
  cGammaFilter zero, low, nan;
  zero.gamma = 0;
  low.gamma = 0.1f;
  nan.gamma = NAN;
  const Painter::cPicture source = Random(16, 4, 22);
  EXPECT_TRUE(SamePixels(ApplyTo(zero, source), ApplyTo(low, source)));
  EXPECT_TRUE(SamePixels(ApplyTo(nan, source), ApplyTo(low, source)));
  EXPECT_EQ(zero.gamma, 0.0f);
}

TEST(Temperature, RowsClampAtTheTableEnds) {
  struct {
    int kelvin, row;
  } cases[] = {{-5000, 0}, {950, 0}, {999, 0}, {1000, 0}, {1099, 0}, {1100, 1},
               {6500, 55}, {11999, 109}, {12000, 110}, {50000, 110}};
  for (const auto& c : cases) EXPECT_EQ(cTemperatureFilter::TableRow(c.kelvin), c.row) << c.kelvin;
}

TEST(Temperature, SixFiveHundredIsNotNeutral) {
  // Row (1.0000, 0.9445, 0.9853): red gain 0.9445, green 1, blue 0.9445 / 0.9853.
  std::uint8_t table[256][4];
  cTemperatureFilter::BuildTable(6500, table);
  EXPECT_EQ(table[255][2], 240);  // 255 * 0.9445 = 240.85
  EXPECT_GE(table[255][1], 254);
  EXPECT_EQ(table[255][0], 244);  // 255 * 0.9586 = 244.44
  EXPECT_EQ(table[100][2], 94);
  EXPECT_EQ(table[100][0], 95);
  cTemperatureFilter f;
  EXPECT_EQ(RunOne(f, Bgra(100, 100, 255, 9)), Bgra(95, table[100][1], 240, 9));
}

TEST(Temperature, LightsWithoutBlueGiveDefinedBytes) {
  // 1000 to 1999 K: the red and green entries are 0 and blue keeps its tone.
  for (int kelvin = 1000; kelvin < 2000; kelvin += 7) {
    std::uint8_t table[256][4];
    cTemperatureFilter::BuildTable(kelvin, table);
    for (int i = 0; i < 256; i += 51) {
      ASSERT_EQ(table[i][2], 0) << kelvin;
      ASSERT_EQ(table[i][1], 0) << kelvin;
      ASSERT_EQ(table[i][0], i) << kelvin;
    }
  }
  // 2000 K has a little blue: blue stays, the others shrink by it.
  std::uint8_t t2000[256][4];
  cTemperatureFilter::BuildTable(2000, t2000);
  EXPECT_EQ(t2000[255][0], 255);
  EXPECT_EQ(t2000[255][2], 1);  // 255 * 0.0061 = 1.56
  // Apply runs a temperature below the dialog's 1500 K as 1500 K.
  cTemperatureFilter cold, lowest;
  cold.temperature = 950;
  lowest.temperature = 1500;
  const Painter::cPicture source = Random(12, 3, 23);
  const Painter::cPicture out = ApplyTo(cold, source);
  EXPECT_TRUE(SamePixels(out, ApplyTo(lowest, source)));
  EXPECT_EQ(out.GetPixel(4, 1), source.GetPixel(4, 1) & 0xFF0000FFu);
}

TEST(ColorOver, BlendFormula) {
  struct {
    Color pixel, color;
    int opacity;
    Color want;
  } cases[] = {
      // A' = 100 + (155 * 128 + 127) / 255 = 178; o' = 25500 / 178 = 143;
      // R 100 - 56, G 200 + 30, B 50 + 84.
      {Bgra(50, 200, 100, 128), Bgra(200, 255, 0, 255), 100, Bgra(134, 230, 44, 178)},
      // Opaque pixel: o' = o; 10 + 64 * 245 / 255 = 71 (61.49 truncated).
      {Grey(10), Bgra(255, 255, 255, 0), 64, Grey(71)},
      {Bgra(1, 2, 3, 255), Bgra(9, 8, 7, 255), 255, Bgra(9, 8, 7, 255)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(BlendColorOver(c.pixel, c.color, c.opacity), c.want) << std::hex << c.pixel;
}

TEST(ColorTables, DefaultGradientMapDuotoneAndTritone) {
  cGradientMapFilter map;
  // 255 * m / 256 of the channel mean m.
  EXPECT_EQ(RunOne(map, Grey(255)), Grey(254));
  EXPECT_EQ(RunOne(map, Bgra(10, 20, 40, 255)), Grey(22));  // m = 23
  EXPECT_EQ(RunOne(map, Grey(0)), Grey(0));

  cDuotoneFilter duo;
  // Entry 255 = shadow + 255 (highlight - shadow) / 256 per byte:
  // R 50 + 203, G 102 + 139, B 177 - 116 (0xFF3266B1 toward 0xFFFEF23C).
  EXPECT_EQ(RunOne(duo, Grey(255)), Bgra(61, 241, 253, 255));
  EXPECT_EQ(RunOne(duo, Grey(0)), 0xFF3266B1u);
  // Half-transparent pixel under the opaque entry 255: o = 128, A' = 192,
  // o' = 170; R 255 - 1, G 255 - 9, B 255 - 129.
  EXPECT_EQ(RunOne(duo, Bgra(255, 255, 255, 128)), Bgra(126, 246, 254, 192));

  cTritoneFilter tri;
  EXPECT_EQ(RunOne(tri, Grey(0)), 0xFF150718u);
  EXPECT_EQ(RunOne(tri, Grey(127)), 0xFF405986u);
  EXPECT_EQ(RunOne(tri, Grey(255)), 0xFF00A5FFu);
  // Entry 128 = midtone + (highlight - midtone) / 128: R 0x40 - 0, G 0x59 + 0,
  // B 0x86 + 0 (each difference below 128 truncates to 0) except none here.
  tri.BuildTable();
  EXPECT_EQ(tri.table[128], 0xFF405986u);
  tri.highlight = 0xFFFFFFFF;
  tri.midtone = 0xFF000000;
  tri.BuildTable();
  EXPECT_EQ(tri.table[128], 0xFF010101u);  // 255 / 128 = 1
  EXPECT_EQ(tri.table[191], 0xFF7F7F7Fu);  // 64 * 255 / 128 = 127
}

TEST(ColorTables, TransparentPixelsUntouched) {
  const Color clear = 0x00123456;
  cGradientMapFilter map;
  cDuotoneFilter duo;
  cTritoneFilter tri;
  for (cFilter* f : std::initializer_list<cFilter*>{&map, &duo, &tri})
    EXPECT_EQ(RunOne(*f, clear), clear);
  // A transparent table entry leaves even an opaque pixel alone.
  duo.shadow = duo.highlight = 0x00FF00FF;
  EXPECT_EQ(RunOne(duo, Grey(90)), Grey(90));
}

TEST(ColorTables, GradientMapRunsTheGradation) {
  cGradientMapFilter map;
  // No colour stops: opaque black under the default alpha stop.
  map.gradation.ColorPoints.clear();
  EXPECT_EQ(RunOne(map, Grey(100)), Grey(0));
  // Red at 64 and blue at 192; alpha 0 at 0 to 255 at 255. Scaled positions
  // 64 * 256 / 255 = 64 and 192; entry 128 (mean of 128): red
  // 255 - 255 * 64 / 128 = 128, blue 127, alpha 255 * 128 / 256 = 127.
  map.gradation.ColorPoints = {{64, 0xFF0000, 0}, {192, 0x0000FF, 0}};
  map.gradation.AlphaPoints = {{0, 0}, {255, 255}};
  std::vector<std::uint32_t> table(256);
  map.gradation.BuildTable(table);
  EXPECT_EQ(table[0], 0x00FF0000u);             // before the first stop: the first colour
  EXPECT_EQ(table[255] & 0xFFFFFF, 0x0000FFu);  // after the last: the last
  EXPECT_EQ(table[128], 0x7F80007Fu);
  // Entry 128 over an opaque grey 128 at o = 127: A' = 255, o' = 127;
  // red 128 + 127 * 0 / 255, green 128 - 127 * 128 / 255 = 65, blue
  // 128 + 127 * -1 / 255 = 128.
  EXPECT_EQ(RunOne(map, Grey(128)), Bgra(128, 65, 128, 255));
}

TEST(ChannelMixer, WeightsTruncateEachTerm) {
  cChannelMixerFilter f;
  f.monochrome = true;
  // 200 * 34 / 100 + 100 * 33 / 100 + 50 * 33 / 100 = 68 + 33 + 16.
  EXPECT_EQ(RunOne(f, Bgra(50, 100, 200, 3)), Bgra(117, 117, 117, 3));
  f.monochrome = false;
  f.redMix[0] = -50;
  f.redMix[1] = 100;
  // Red: 101 * -50 / 100 = -50 (toward zero) + 100 = 50.
  EXPECT_EQ(RunOne(f, Bgra(7, 100, 101, 255)), Bgra(7, 100, 50, 255));
  f.greenMix[0] = 1000;  // runs as 200: 2 * 101 + 100 > 255
  EXPECT_EQ(RunOne(f, Bgra(7, 100, 101, 255)), Bgra(7, 255, 50, 255));
  EXPECT_EQ(f.greenMix[0], 1000);
}

TEST(ChannelMixer, FourthValuesDefined) {
  cChannelMixerFilter f;
  for (auto* mix : {f.monoMix, f.redMix, f.greenMix, f.blueMix}) EXPECT_EQ(mix[3], 0);
  f.redMix[3] = 7;
  f.blueMix[3] = -3;
  auto c = f.Clone();
  EXPECT_EQ(dynamic_cast<cChannelMixerFilter&>(*c).redMix[3], 7);
  f.SetSampleParameters();
  for (auto* mix : {f.monoMix, f.redMix, f.greenMix, f.blueMix}) EXPECT_EQ(mix[3], 0);
  EXPECT_EQ(f.monoMix[0], 34);
  EXPECT_EQ(f.greenMix[1], 100);
  EXPECT_EQ(f.blueMix[2], 100);
  EXPECT_EQ(f.blueMix[0], 0);
}

TEST(ToneFilters, CancelKeepsDoneRowsOnly) {
  class cCancelAfter : public Pattern::cProgress {
   public:
    void SetPos(std::int32_t position) override {
      cProgress::SetPos(position);
      if (++count >= 3) SetCancelled(true);
    }
    void Begin(std::int32_t range, std::int32_t position) override {
      cProgress::Begin(range, position);
      count = 0;  // Begin's own position is not a row
    }
    std::atomic<int> count{0};
  };
  cThreadCount one(1);
  const Painter::cPicture source = Random(8, 20, 24);
  for (int index : {40, 52, 54, 56}) {
    auto f = CreateFilter(index);
    ASSERT_NE(f, nullptr) << index;
    Painter::cPicture target = Filled(8, 20, 0x5A5A5A5A);
    cCancelAfter progress;
    const cRect r(0, 0, 8, 20);
    EXPECT_FALSE(f->Apply(target, source, r, r, progress)) << index;
    int written = 0;
    for (int y = 0; y < 20; ++y) written += target.GetPixel(0, y) != 0x5A5A5A5Au;
    EXPECT_EQ(written, 3) << index;
  }
}

TEST(ToneCatalogue, FactoryMakesTheClasses) {
  EXPECT_NE(dynamic_cast<cGammaFilter*>(CreateFilter(40).get()), nullptr);
  EXPECT_NE(dynamic_cast<cExposureFilter*>(CreateFilter(46).get()), nullptr);
  EXPECT_NE(dynamic_cast<cTemperatureFilter*>(CreateFilterFromStoredNumber(71).get()), nullptr);
  EXPECT_NE(dynamic_cast<cTritoneFilter*>(CreateFilter(53).get()), nullptr);
  EXPECT_NE(dynamic_cast<cDuotoneFilter*>(CreateFilter(54).get()), nullptr);
  EXPECT_NE(dynamic_cast<cGradientMapFilter*>(CreateFilter(55).get()), nullptr);
  EXPECT_NE(dynamic_cast<cChannelMixerFilter*>(CreateFilter(56).get()), nullptr);
}

}  // namespace
