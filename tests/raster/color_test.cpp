/*
 * Checks pixel blending and the conversions between RGB and HSL, HSV and YUV against exact
 * expected values. Pixels are four bytes in memory, written with StorePixel and read back with
 * LoadPixel, so the tests can state them as 0xAARRGGBB numbers whatever the byte order. The values
 * pin down rounding as well as the formulas, so a change of a single step in one channel fails a
 * case.
 */
#include "raster/color.h"

#include <gtest/gtest.h>

using namespace Painter;

namespace {

// Runs a blend on a pixel of its own and returns the result, which lets the table below hold plain
// function pointers and colours.
Color Apply(void (*op)(std::uint8_t*, Color), Color pixel, Color color) {
  std::uint8_t px[4];
  StorePixel(px, pixel);
  op(px, color);
  return LoadPixel(px);
}

TEST(Blend, ExactValues) {
  struct Case {
    const char* name;
    void (*op)(std::uint8_t*, Color);
    Color pixel, color, expected;
  } cases[] = {
      {"onto opaque black", BlendColorOntoPixel, 0xFF000000, 0x80FF0000, 0xFF800000},
      {"onto transparent", BlendColorOntoPixel, 0x00123456, 0x80FF0000, 0x80FF0000},
      // a' = 192, w = 170: R = 170, B = 255 - 170 = 85.
      {"onto half alpha", BlendColorOntoPixel, 0x800000FF, 0x80FF0000, 0xC0AA0055},
      {"opaque colour replaces", BlendColorOntoPixel, 0x40112233, 0xFF445566, 0xFF445566},
      {"transparent colour nothing", BlendColorOntoPixel, 0x40112233, 0x00445566, 0x40112233},
      // Channels (c x 128 + s x 127) / 255, alpha 128 + 127.
      {"behind half alpha", BlendColorBehindPixel, 0x80204060, 0xFFFF0000, 0xFF8F2030},
      {"behind opaque nothing", BlendColorBehindPixel, 0xFF204060, 0xFFFF0000, 0xFF204060},
      {"behind transparent", BlendColorBehindPixel, 0x00204060, 0x7FFF0000, 0x7FFF0000},
  };
  for (const auto& c : cases) EXPECT_EQ(Apply(c.op, c.pixel, c.color), c.expected) << c.name;
}

// Coverage scales the colour's alpha before blending. An opaque red at coverage 128 acts like
// alpha 128, so over 0x800000FF it gives 0xC0AA0055, the same as blending 0x80FF0000 there.
TEST(Blend, Coverage) {
  struct Case {
    const char* name;
    Color pixel, color;
    std::uint8_t coverage;
    Color expected;
  } cases[] = {
      {"zero coverage on transparent writes RGB with alpha 0", 0x00000000, 0xFF123456, 0, 0x00123456},
      {"zero coverage elsewhere changes nothing", 0x80102030, 0xFF123456, 0, 0x80102030},
      {"full coverage on opaque equals plain blend", 0xFF000000, 0x80FF0000, 255, 0xFF800000},
      {"half coverage on opaque", 0xFF000000, 0xFFFF0000, 128, 0xFF800000},
      {"half coverage on half alpha", 0x800000FF, 0xFFFF0000, 128, 0xC0AA0055},
  };
  for (const auto& c : cases) {
    std::uint8_t px[4];
    StorePixel(px, c.pixel);
    BlendColorWithCoverage(px, c.color, c.coverage);
    EXPECT_EQ(LoadPixel(px), c.expected) << c.name;
  }
}

TEST(Blend, Callbacks) {
  std::uint8_t px[4];
  // The pixel is still uninitialised, so the result must come from the colour argument alone: its
  // red byte AB fills all three channels and its alpha 12 is replaced by FF.
  MakeGreyFromRed(px, 0x12AB3456, nullptr);
  EXPECT_EQ(LoadPixel(px), 0xFFABABABu);

  Color colour = 0xFF0000FF;
  StorePixel(px, 0xFF000000);
  BlendColorByInverseRed(px, 0xFF000000, &colour);  // red 0: full strength
  EXPECT_EQ(LoadPixel(px), 0xFF0000FFu);
  StorePixel(px, 0xFF000000);
  BlendColorByInverseRed(px, 0xFFFF0000, &colour);  // red 255: nothing
  EXPECT_EQ(LoadPixel(px), 0xFF000000u);
}

TEST(ColourSpace, HSL) {
  struct Case {
    int r, g, b;
    // Hue is in degrees, the other two run from 0 to 255. Lightness is half of maximum plus
    // minimum, rounded down: (255 + 128) / 2 = 191. Greys have no hue and report 0.
    cHueSatColor hsl;
  } cases[] = {{255, 0, 0, {0, 255, 127}},   {0, 255, 0, {120, 255, 127}},
               {0, 0, 255, {240, 255, 127}}, {90, 90, 90, {0, 0, 90}},
               {255, 128, 128, {0, 255, 191}}, {255, 255, 0, {60, 255, 127}}};
  for (const auto& c : cases) {
    cHueSatColor out;
    EXPECT_EQ(RGBToHSL(out, c.r, c.g, c.b), c.hsl) << c.r << "," << c.g << "," << c.b;
  }
  std::uint8_t px[4];
  HSLToRGB({0, 255, 128}, px, 200);  // m2 = 255, m1 = 1
  EXPECT_EQ(LoadPixel(px), 0xC8FF0101u);
  // With saturation 0 the hue of 77 has no effect and all channels take the lightness, 99 or 0x63.
  HSLToRGB({77, 0, 99}, px, 255);
  EXPECT_EQ(LoadPixel(px), 0xFF636363u);
  HSLToRGB({120, 255, 64}, px, 255);  // m2 = 128, m1 = 0
  EXPECT_EQ(LoadPixel(px), 0xFF008000u);
}

TEST(ColourSpace, HSV) {
  struct Case {
    cHueSatColor hsv;
    Color rgb;
  } cases[] = {{{0, 255, 255}, 0xFFFF0000},   {{360, 255, 255}, 0xFFFF0000},
               {{120, 255, 255}, 0xFF00FF00}, {{240, 255, 128}, 0xFF000080},
               {{30, 255, 255}, 0xFFFF7F00},  {{200, 0, 77}, 0xFF4D4D4D},
               {{0, 63, 255}, 0xFFFFC0C0}};
  for (const auto& c : cases) {
    std::uint8_t px[4];
    HSVToRGB(c.hsv, px, 255);
    EXPECT_EQ(LoadPixel(px), c.rgb) << c.hsv.hue << "/" << int(c.hsv.saturation);
  }
  cHueSatColor out;
  EXPECT_EQ(RGBToHSV(out, 0, 0, 0), (cHueSatColor{0, 0, 0}));
  EXPECT_EQ(RGBToHSV(out, 255, 0, 0), (cHueSatColor{0, 255, 255}));
  // Maximum 200 and minimum 50 differ by 150, so saturation is 255 x 150 / 200 = 191, rounded
  // down, and hue is 120 + 60 x (50 - 100) / 150 = 100.
  EXPECT_EQ(RGBToHSV(out, 100, 200, 50), (cHueSatColor{100, 191, 200}));
}

TEST(ColourSpace, YUV) {
  struct Case {
    std::uint8_t yuva[4];
    Color rgb;
  } cases[] = {{{16, 128, 128, 255}, 0xFF000000},
               {{235, 128, 128, 9}, 0x09FFFFFF},
               {{255, 128, 128, 255}, 0xFFFFFFFF},
               {{0, 128, 128, 255}, 0xFF000000},
               {{81, 90, 240, 255}, 0xFFFF0000}};
  for (const auto& c : cases) {
    std::uint8_t px[4];
    YUVToRGB(c.yuva, px);
    EXPECT_EQ(LoadPixel(px), c.rgb) << int(c.yuva[0]);
  }
}

}  // namespace
