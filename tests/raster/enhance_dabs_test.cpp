// The retouching dabs: convolution, dodge and burn, saturation, red eye and smudge.
#include <gtest/gtest.h>

#include <vector>

#include "raster/canvas.h"
#include "raster/dab_fixture.h"
#include "raster/picture.h"

using namespace Painter;
using dab_test::GuardedTarget;
using dab_test::Solid;

namespace {

using EnhanceOp = void (cCanvas::*)(cPoint&, const cPicture&, std::uint8_t, const cPicture&,
                                    cPoint, const cPoint*);

// One dab of the given size and alpha at (x, y), source offset 0.
void Apply(EnhanceOp op, cPicture& target, const cPicture& source, cPoint at, int dabSide = 1,
           std::uint8_t dabAlpha = 255, std::uint8_t strength = 255, cPoint delta = {}) {
  cCanvas canvas(target);
  cPicture dab = Solid(dabSide, dabSide, Color(dabAlpha) << 24);
  (canvas.*op)(at, dab, strength, source, cPoint{}, &delta);
}

// Columns of a 4 x 3 picture, every row alike.
cPicture Columns(const std::vector<Color>& columns) {
  cPicture p = Solid(int(columns.size()), 3, 0);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < int(columns.size()); ++x) p.SetPixel({x, y}, columns[x]);
  return p;
}

TEST(ConvolveDab, BlurKeepsAUniformArea) {
  const Color c = MakeColor(37, 150, 220);
  cPicture source = Solid(5, 5, c);
  cPicture target = source;
  Apply(&cCanvas::BlurDab, target, source, {1, 1}, 3);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(target.GetPixel(x, y), c) << x << "," << y;
}

TEST(ConvolveDab, SharpenOvershootsAndClamps) {
  // Blue steps 0 | 255, green 50 | 100.
  cPicture source = Columns({MakeColor(10, 50, 0), MakeColor(10, 100, 0), MakeColor(10, 100, 255),
                             MakeColor(10, 100, 255)});
  cPicture target = Solid(4, 3, 0);
  Apply(&cCanvas::SharpenDab, target, source, {1, 1});
  Apply(&cCanvas::SharpenDab, target, source, {2, 1});
  // Weights -13107 (edges) and 117964 (centre): the dark side of the step goes
  // below 0 and the bright side above 255; green 100 next to 50 gives
  // (100 x 117964 - 13107 x 350) / 65536 = 109.
  EXPECT_EQ(target.GetPixel(1, 1), MakeColor(10, 109, 0));
  EXPECT_EQ(target.GetPixel(2, 1), MakeColor(10, 100, 255));
}

TEST(ConvolveDab, EdgesUseOnlyNeighboursInsideAndRenormalise) {
  // A bright last column: reading column -1 of a row would find it.
  cPicture source = Columns({MakeColor(0, 0, 0), MakeColor(0, 0, 90), MakeColor(0, 0, 90),
                             MakeColor(0, 0, 250)});
  cPicture target = Solid(4, 3, 0);
  Apply(&cCanvas::BlurDab, target, source, {0, 1});
  // Column 0 weighs 3 x 9362, column 1 4681 + 9362 + 4681: 90 x 18724 / 46810 = 36.
  EXPECT_EQ(target.GetPixel(0, 1), MakeColor(0, 0, 36));
  // The top edge likewise: rows 0 and 1 only, 90 x 32767 / 46810 = 63.
  Apply(&cCanvas::BlurDab, target, source, {1, 0});
  EXPECT_EQ(target.GetPixel(1, 0), MakeColor(0, 0, 63));
}

TEST(ConvolveDab, TransparentNeighboursGiveNoColour) {
  cPicture source = Solid(3, 3, MakeColor(0, 0, 90));
  source.SetPixel({0, 1}, MakeColor(255, 0, 0, 0));
  cPicture target = Solid(3, 3, 0);
  Apply(&cCanvas::BlurDab, target, source, {1, 1});
  // Weights scale with the neighbour's alpha: the red one counts for nothing.
  EXPECT_EQ(target.GetPixel(1, 1), MakeColor(0, 0, 90));
}

struct PixelCase {
  const char* name;
  EnhanceOp op;
  Color source;
  Color expected;  // laid onto a transparent target
  std::uint8_t dabAlpha = 255;
};

class EnhancePixel : public ::testing::TestWithParam<PixelCase> {};

TEST_P(EnhancePixel, OntoTransparentTarget) {
  const PixelCase& c = GetParam();
  cPicture source = Solid(1, 1, c.source);
  cPicture target = Solid(1, 1, 0);
  Apply(c.op, target, source, {0, 0}, 1, c.dabAlpha);
  EXPECT_EQ(target.GetPixel(0, 0), c.expected) << std::hex << target.GetPixel(0, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, EnhancePixel,
    ::testing::Values(
        // Opaque: half way (127 / 255) towards SL(100, 255) = 160 and SL(100, 0) = 39.
        PixelCase{"DodgeOpaque", &cCanvas::DodgeDab, MakeColor(100, 100, 100),
                  MakeColor(129, 129, 129)},
        PixelCase{"BurnOpaque", &cCanvas::BurnDab, MakeColor(100, 100, 100),
                  MakeColor(70, 70, 70)},
        // Alpha 128: A = 32, ra = 144, k = 56, m = 127 + 80 = 207.
        PixelCase{"DodgeHalfAlpha", &cCanvas::DodgeDab, MakeColor(100, 100, 100, 128),
                  MakeColor(123, 123, 123, 144)},
        // Alpha 22: no effect alpha, the pixel is laid as it is.
        PixelCase{"DodgeFaint", &cCanvas::DodgeDab, MakeColor(100, 100, 100, 22),
                  MakeColor(100, 100, 100, 22)},
        // Hue 140, L 125: full saturation (0, 250, 83), half strength.
        PixelCase{"SaturateGreen", &cCanvas::SaturateDab, MakeColor(50, 200, 100),
                  MakeColor(25, 225, 92)},
        PixelCase{"SaturateAlphaOne", &cCanvas::SaturateDab, MakeColor(50, 200, 100, 1),
                  MakeColor(50, 200, 100, 1)},
        PixelCase{"DesaturateAlphaOne", &cCanvas::DesaturateDab, MakeColor(50, 200, 100, 1),
                  MakeColor(50, 200, 100, 1)},
        // R1 = min(200, 40 + 15) = 55 becomes 55 + (11 - 55) x 90 / 255 = 40.
        PixelCase{"RedEyeOpaque", &cCanvas::RedEyeDab, MakeColor(200, 40, 30),
                  MakeColor(40, 40, 40)},
        PixelCase{"RedEyeHalfDab", &cCanvas::RedEyeDab, MakeColor(200, 40, 30),
                  MakeColor(40, 40, 40, 128), 128},
        // Alpha 128: ra = 90 + 83 = 173, k = 132, 55 + (5 - 55) x 132 / 255 = 30.
        PixelCase{"RedEyeHalfAlpha", &cCanvas::RedEyeDab, MakeColor(200, 40, 30, 128),
                  MakeColor(30, 30, 30, 173)},
        PixelCase{"RedEyeNotDominant", &cCanvas::RedEyeDab, MakeColor(100, 120, 90), 0u},
        PixelCase{"RedEyeTie", &cCanvas::RedEyeDab, MakeColor(100, 100, 90), 0u}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EnhanceDab, RulesOntoTheSourceItself) {
  struct Case {
    const char* name;
    EnhanceOp op;
    Color source, expected;
  } cases[] = {
      // A grey has hue 0, so it turns towards red.
      {"saturate grey", &cCanvas::SaturateDab, MakeColor(100, 100, 100), MakeColor(150, 50, 50)},
      {"desaturate red", &cCanvas::DesaturateDab, MakeColor(255, 0, 0), MakeColor(191, 63, 63)},
      {"red eye", &cCanvas::RedEyeDab, MakeColor(200, 40, 30), MakeColor(40, 40, 40)},
      {"red eye not dominant", &cCanvas::RedEyeDab, MakeColor(100, 120, 90),
       MakeColor(100, 120, 90)},
      // Faint pixels are laid with their own alpha over themselves.
      {"dodge faint", &cCanvas::DodgeDab, MakeColor(100, 100, 100, 22),
       MakeColor(100, 100, 100, 42)},
      // Nothing to work on: transparent black, or alpha 0 (drawn at alpha 0).
      {"dodge empty", &cCanvas::DodgeDab, 0u, 0u},
      {"saturate alpha 0", &cCanvas::SaturateDab, MakeColor(9, 8, 7, 0), MakeColor(9, 8, 7, 0)},
  };
  for (const Case& c : cases) {
    cPicture source = Solid(1, 1, c.source);
    cPicture target = source;
    Apply(c.op, target, source, {0, 0});
    EXPECT_EQ(target.GetPixel(0, 0), c.expected) << c.name << " " << std::hex
                                                 << target.GetPixel(0, 0);
  }
}

TEST(EnhanceDab, ZeroStrengthAndSourceOutsideLeaveTheTarget) {
  cPicture source = Solid(2, 2, MakeColor(200, 40, 30));
  const Color paper = MakeColor(1, 2, 3);
  cPicture target = Solid(4, 4, paper);
  cCanvas canvas(target);
  cPicture dab = Solid(2, 2, 0xFF000000u);
  const cPoint delta{};
  cPoint at{0, 0};
  canvas.RedEyeDab(at, dab, 0, source, {0, 0}, &delta);
  at = {2, 2};
  canvas.RedEyeDab(at, dab, 255, source, {0, 0}, &delta);  // source (2..3) lies outside
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(target.GetPixel(x, y), paper);
  at = {2, 2};
  canvas.RedEyeDab(at, dab, 255, source, {-2, -2}, &delta);
  EXPECT_EQ(target.GetPixel(3, 3), MakeColor(40, 40, 40));
}

std::vector<int> BlueRow(const cPicture& p) {
  std::vector<int> v;
  for (int x = 0; x < p.width; ++x) v.push_back(ColorBlue(p.GetPixel(x, 0)));
  return v;
}

TEST(SmudgeDab, PullsFromOnePixelBackAlongTheStroke) {
  struct Case {
    const char* name;
    cPoint delta;
    std::uint8_t strength;
    std::vector<int> expected;
  } cases[] = {
      {"no delta", {0, 0}, 255, {10, 20, 30, 40, 50, 60}},
      // Left to right, each pixel takes its right-hand neighbour before that one changes.
      {"rightwards", {1, 0}, 255, {20, 30, 40, 50, 60, 60}},
      {"leftwards", {-1, 0}, 255, {10, 10, 20, 30, 40, 50}},
      {"half strength", {1, 0}, 128, {15, 25, 35, 45, 55, 60}},
      // Delta (2, 0) still samples one pixel away.
      {"unit length", {2, 0}, 255, {20, 30, 40, 50, 60, 60}},
  };
  for (const Case& c : cases) {
    cPicture target = Solid(6, 1, 0);
    for (int x = 0; x < 6; ++x) target.SetPixel({x, 0}, MakeColor(0, 0, 10 * (x + 1)));
    Apply(&cCanvas::SmudgeDab, target, target, {0, 0}, 6, 255, c.strength, c.delta);
    EXPECT_EQ(BlueRow(target), c.expected) << c.name;
  }
}

TEST(SmudgeDab, HalfWaySampleAndTransparentPixels) {
  // Delta (1, 1): u = (0.7071, 0.7071), sampled with 4-bit fractions (11 / 16):
  // weights 25, 55, 55, 121 of 256 on (0, 0), (1, 0), (0, 1), (1, 1).
  struct Case {
    const char* name;
    Color first;
    std::uint8_t strength;
    Color expected;
  } cases[] = {
      // Blue 160 x 121 >> 8 = 75, alpha 255 x 201 >> 8 = 200; all four bytes move.
      {"opaque", MakeColor(0, 0, 0), 255, MakeColor(0, 0, 75, 200)},
      // Alpha 255 x 176 >> 8 = 175, scaled by k = 128: 87; the colour taken whole.
      {"transparent", 0u, 128, MakeColor(0, 0, 75, 87)},
  };
  for (const Case& c : cases) {
    cPicture target = Solid(2, 2, MakeColor(0, 0, 0));
    target.SetPixel({0, 0}, c.first);
    target.SetPixel({1, 1}, MakeColor(0, 0, 160));
    target.SetPixel({0, 1}, 0u);
    Apply(&cCanvas::SmudgeDab, target, target, {0, 0}, 1, 255, c.strength, {1, 1});
    EXPECT_EQ(target.GetPixel(0, 0), c.expected) << c.name << " " << std::hex
                                                 << target.GetPixel(0, 0);
  }
}

TEST(EnhanceDabs, WriteOnlyInsideTheClip) {
  const EnhanceOp ops[] = {&cCanvas::BlurDab,     &cCanvas::SharpenDab,    &cCanvas::DodgeDab,
                           &cCanvas::BurnDab,     &cCanvas::SaturateDab,   &cCanvas::DesaturateDab,
                           &cCanvas::RedEyeDab,   &cCanvas::SmudgeDab};
  const cPoint spots[] = {{-3, -3}, {-1, 5}, {9, 9}, {11, -2}, {-50, 4}, {4, 70}, {5, 5}};
  const cPoint offsets[] = {{0, 0}, {-3, 2}, {4, -4}};
  cPicture source = Solid(6, 6, MakeColor(220, 40, 30, 200));
  cPicture dab = Solid(5, 5, 0xFF000000u);
  for (EnhanceOp op : ops)
    for (cPoint spot : spots)
      for (cPoint offset : offsets) {
        GuardedTarget t(14, 14, 2, MakeColor(90, 60, 30, 180));
        cCanvas canvas(t.pic);
        const cPoint delta{1, -1};
        cPoint at = spot;
        (canvas.*op)(at, dab, 255, source, offset, &delta);
        EXPECT_TRUE(t.GuardIntact()) << spot.x << "," << spot.y;
      }
}

}  // namespace
