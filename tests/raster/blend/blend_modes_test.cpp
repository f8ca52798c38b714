// The per-pixel rules of every blend mode, through the same-size kernels.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "raster/blend/blend_reference.h"
#include "raster/blend/blend_modes.h"
#include "raster/canvas.h"
#include "raster/channel.h"
#include "raster/picture.h"
#include "resources/resource_ids.h"

using namespace Painter;
using Px = BlendReference::Px;

namespace {

// A Px starts with blue while MakeColor takes red first, hence the reversed indexes.
Color ToColor(const Px& p) { return MakeColor(p[2], p[1], p[0], p[3]); }
Px ToPx(Color c) { return {ColorBlue(c), ColorGreen(c), ColorRed(c), ColorAlpha(c)}; }

// Lays one source pixel on one target pixel; mask < 0: no mask.
Px LayOne(int mode, const Px& target, const Px& source, int opacity, int mask) {
  cPicture t, s;
  EXPECT_TRUE(t.Create32(1, 1));
  EXPECT_TRUE(s.Create32(1, 1));
  t.Fill(ToColor(target));
  s.Fill(ToColor(source));
  cChannel m;
  cCanvas canvas(t);
  // A mask of 0 is a real mask byte that lets nothing through, so only negative values leave the
  // canvas without one.
  if (mask >= 0) {
    EXPECT_TRUE(m.CreateFilled(1, 1, std::uint8_t(mask)));
    canvas.mask = &m;
    canvas.maskX = canvas.maskY = 0;
  }
  canvas.Blend({0, 0}, s, cRect(0, 0, 1, 1), mode, std::uint8_t(opacity));
  return ToPx(t.GetPixel(0, 0));
}

// One pixel laid on another, with the bytes wanted afterwards. Pixels are in blue, green, red,
// alpha order, and a mask of -1 means no mask.
struct RuleCase {
  int mode;
  Px target, source;
  int opacity, mask;
  Px expected;
};

// Worked by hand from the rules (a partly transparent target without a mask,
// an opaque one through a mask byte of 200), every mode number and two beyond.
const RuleCase kRuleCases[] = {
    {-1, {40, 130, 220, 160}, {200, 90, 30, 230}, 180, -1, {40, 130, 220, 160}},
    {-1, {60, 150, 240, 255}, {250, 20, 128, 255}, 255, 200, {60, 150, 240, 255}},
    {0, {40, 130, 220, 160}, {200, 90, 30, 230}, 180, -1, {157, 101, 81, 220}},
    {0, {60, 150, 240, 255}, {250, 20, 128, 255}, 255, 200, {209, 49, 153, 255}},
    {1, {40, 130, 220, 160}, {200, 90, 30, 230}, 180, -1, {174, 160, 182, 220}},
    {1, {60, 150, 240, 255}, {250, 20, 128, 255}, 255, 200, {212, 165, 251, 255}},
    {2, {40, 130, 220, 160}, {200, 90, 30, 230}, 180, -1, {119, 110, 124, 220}},
    {2, {60, 150, 240, 255}, {250, 20, 128, 255}, 255, 200, {134, 100, 197, 255}},
    {3, {40, 130, 220, 160}, {200, 90, 30, 230}, 180, -1, {64, 59, 67, 220}},
    {3, {60, 150, 240, 255}, {250, 20, 128, 255}, 255, 200, {57, 33, 141, 255}},
    {4, {40, 130, 220, 160}, {200, 90, 30, 230}, 180, -1, {64, 59, 67, 220}},
    {4, {60, 150, 240, 255}, {250, 20, 128, 255}, 255, 200, {57, 33, 229, 255}},
    {5, {40, 130, 220, 160}, {200, 90, 30, 230}, 180, -1, {166, 106, 84, 220}},
    {5, {60, 150, 240, 255}, {250, 20, 128, 255}, 255, 200, {209, 71, 164, 255}},
    {6, {40, 130, 220, 160}, {200, 90, 30, 230}, 180, -1, {150, 151, 182, 220}},
    {6, {60, 150, 240, 255}, {250, 20, 128, 255}, 255, 200, {212, 160, 251, 255}},
    {7, {40, 130, 220, 160}, {200, 90, 30, 230}, 180, -1, {83, 100, 80, 220}},
    {7, {60, 150, 240, 255}, {250, 20, 128, 255}, 255, 200, {60, 49, 153, 255}},
    {8, {40, 130, 220, 160}, {200, 90, 30, 230}, 180, -1, {138, 78, 154, 220}},
    {8, {60, 150, 240, 255}, {250, 20, 128, 255}, 255, 200, {161, 135, 140, 255}},
    {9, {40, 130, 220, 160}, {200, 90, 30, 230}, 180, -1, {174, 160, 182, 220}},
    {9, {60, 150, 240, 255}, {250, 20, 128, 255}, 255, 200, {212, 165, 251, 255}},
    {10, {40, 130, 220, 160}, {200, 90, 30, 230}, 180, -1, {146, 118, 158, 220}},
    {10, {60, 150, 240, 255}, {250, 20, 128, 255}, 255, 200, {164, 148, 153, 255}},
    {11, {40, 130, 220, 160}, {200, 90, 30, 230}, 180, -1, {139, 101, 91, 220}},
    {11, {60, 150, 240, 255}, {250, 20, 128, 255}, 255, 200, {207, 51, 240, 255}},
    {12, {40, 130, 220, 160}, {200, 90, 30, 230}, 180, -1, {166, 106, 86, 220}},
    {12, {60, 150, 240, 255}, {250, 20, 128, 255}, 255, 200, {201, 80, 165, 255}},
    {13, {40, 130, 220, 160}, {200, 90, 30, 230}, 180, -1, {156, 119, 168, 220}},
    {13, {60, 150, 240, 255}, {250, 20, 128, 255}, 255, 200, {209, 150, 240, 255}},
    {14, {40, 130, 220, 160}, {200, 90, 30, 230}, 180, -1, {78, 80, 78, 220}},
    {14, {60, 150, 240, 255}, {250, 20, 128, 255}, 255, 200, {59, 41, 146, 255}},
    {15, {40, 130, 220, 160}, {200, 90, 30, 230}, 180, -1, {174, 160, 182, 220}},
    {15, {60, 150, 240, 255}, {250, 20, 128, 255}, 255, 200, {169, 165, 164, 255}},
    {16, {40, 130, 220, 160}, {200, 90, 30, 230}, 180, -1, {92, 102, 156, 220}},
    {16, {60, 150, 240, 255}, {250, 20, 128, 255}, 255, 200, {104, 81, 240, 255}},
    {17, {40, 130, 220, 160}, {200, 90, 30, 230}, 180, -1, {130, 119, 94, 220}},
    {17, {60, 150, 240, 255}, {250, 20, 128, 255}, 255, 200, {204, 64, 240, 255}},
    {18, {40, 130, 220, 160}, {200, 90, 30, 230}, 180, -1, {81, 119, 169, 220}},
    {18, {60, 150, 240, 255}, {250, 20, 128, 255}, 255, 200, {52, 150, 248, 255}},
    {19, {40, 130, 220, 160}, {200, 90, 30, 230}, 180, -1, {161, 138, 171, 220}},
    {19, {60, 150, 240, 255}, {250, 20, 128, 255}, 255, 200, {210, 157, 246, 255}},
    {20, {40, 130, 220, 160}, {200, 90, 30, 230}, 180, -1, {91, 110, 157, 220}},
    {20, {60, 150, 240, 255}, {250, 20, 128, 255}, 255, 200, {93, 110, 240, 255}},
    {21, {40, 130, 220, 160}, {200, 90, 30, 230}, 180, -1, {64, 59, 67, 220}},
    {21, {60, 150, 240, 255}, {250, 20, 128, 255}, 255, 200, {57, 33, 141, 255}},
    {22, {40, 130, 220, 160}, {200, 90, 30, 230}, 180, -1, {79, 112, 157, 220}},
    {22, {60, 150, 240, 255}, {250, 20, 128, 255}, 255, 200, {39, 139, 239, 255}},
    {23, {40, 130, 220, 160}, {200, 90, 30, 230}, 180, -1, {40, 130, 220, 160}},
    {23, {60, 150, 240, 255}, {250, 20, 128, 255}, 255, 200, {60, 150, 240, 255}},
    {24, {40, 130, 220, 160}, {200, 90, 30, 230}, 180, -1, {0, 0, 0, 0}},
    {24, {60, 150, 240, 255}, {250, 20, 128, 255}, 255, 200, {60, 150, 240, 55}},
    {25, {40, 130, 220, 160}, {200, 90, 30, 230}, 180, -1, {40, 130, 220, 160}},
    {25, {60, 150, 240, 255}, {250, 20, 128, 255}, 255, 200, {60, 150, 240, 255}},
    {26, {40, 130, 220, 160}, {200, 90, 30, 230}, 180, -1, {40, 130, 220, 160}},
    {26, {60, 150, 240, 255}, {250, 20, 128, 255}, 255, 200, {60, 150, 240, 255}},
    {27, {40, 130, 220, 160}, {200, 90, 30, 230}, 180, -1, {40, 130, 220, 160}},
    {27, {60, 150, 240, 255}, {250, 20, 128, 255}, 255, 200, {60, 150, 240, 255}},
    {28, {40, 130, 220, 160}, {200, 90, 30, 230}, 180, -1, {200, 90, 30, 162}},
    {28, {60, 150, 240, 255}, {250, 20, 128, 255}, 255, 200, {250, 20, 128, 200}},
    {29, {40, 130, 220, 160}, {200, 90, 30, 230}, 180, -1, {152, 102, 86, 209}},
    {29, {60, 150, 240, 255}, {250, 20, 128, 255}, 255, 200, {209, 49, 153, 255}},
    {30, {40, 130, 220, 160}, {200, 90, 30, 230}, 180, -1, {40, 130, 220, 13}},
    {30, {60, 150, 240, 255}, {250, 20, 128, 255}, 255, 200, {60, 150, 240, 100}},
    {31, {40, 130, 220, 160}, {200, 90, 30, 230}, 180, -1, {40, 130, 220, 160}},
    {31, {60, 150, 240, 255}, {250, 20, 128, 255}, 255, 200, {60, 150, 240, 255}},
};

// The messages give mode and mask because each mode has two cases and these two values tell them
// apart. Modes -1 and 31 have to leave the target unchanged.
TEST(BlendModes, EveryModeMatchesItsRule) {
  for (const RuleCase& c : kRuleCases)
    EXPECT_EQ(LayOne(c.mode, c.target, c.source, c.opacity, c.mask), c.expected)
        << "mode " << c.mode << " mask " << c.mask;
}

TEST(BlendModes, WorkedExample) {
  EXPECT_EQ(LayOne(0, {10, 100, 200, 128}, {200, 50, 0, 255}, 200, -1), (Px{176, 57, 26, 228}));
  // On an opaque target the weight is the opacity itself, 200. Blue is 10 + 190 * 200 / 255 = 159,
  // green 100 - 50 * 200 / 255 = 61 and red 200 - 200 * 200 / 255 = 44, with each step cut to a
  // whole number before it is added or taken off.
  EXPECT_EQ(LayOne(0, {10, 100, 200, 255}, {200, 50, 0, 255}, 200, -1), (Px{159, 61, 44, 255}));
}

// Full weight on an opaque target yields B(s, d) itself.
TEST(BlendModes, ColourFormulaEdges) {
  // A grey source s, a grey target d and the wanted value b for one channel.
  struct Edge {
    int mode, s, d, b;
  };
  // The pairs sit where a formula clips, divides or changes branch. Mode 3 is s + d - 255: 128 +
  // 127 gives 0 and 128 + 128 gives 1. Mode 1 caps 200 + 100 at 255, and mode 8 takes the distance
  // between 30 and 100, which is 70.
  const Edge edges[] = {
      {19, 0, 0, 1},      {4, 0, 255, 0},     {6, 255, 0, 255},   {11, 128, 0, 1},
      {11, 127, 255, 254}, {10, 255, 255, 0},  {15, 255, 255, 0},  {15, 0, 0, 0},
      {3, 128, 127, 0},   {3, 128, 128, 1},   {21, 128, 128, 1},  {17, 128, 77, 77},
      {17, 255, 10, 254}, {17, 255, 255, 255}, {1, 200, 100, 255}, {9, 200, 100, 255},
      {2, 3, 4, 3},       {7, 30, 40, 30},    {13, 30, 40, 40},   {8, 30, 100, 70},
      {14, 255, 77, 77},  {16, 77, 255, 255}, {20, 0, 200, 156},
  };
  for (const Edge& e : edges) {
    // Greys put the same value through all three channels, so one number describes the whole
    // result. An opaque target at full weight adds no mixing of its own that could hide a wrong
    // formula.
    const Px out = LayOne(e.mode, {e.d, e.d, e.d, 255}, {e.s, e.s, e.s, 255}, 255, -1);
    EXPECT_EQ(out, (Px{e.b, e.b, e.b, 255})) << "mode " << e.mode << " s " << e.s << " d " << e.d;
  }
}

TEST(BlendModes, ColourModelExamples) {
  // Hue of red over grey stays grey; Color of red over grey 128; Hue of green.
  EXPECT_EQ(LayOne(12, {90, 90, 90, 255}, {0, 0, 255, 255}, 255, -1), (Px{90, 90, 90, 255}));
  // The lightness is the mean of the largest and smallest channel. Full red at the grey's 128
  // needs (255 + 1) / 2 = 128, which is why blue and green come out as 1 and not 0.
  EXPECT_EQ(LayOne(5, {128, 128, 128, 255}, {0, 0, 255, 255}, 255, -1), (Px{1, 1, 255, 255}));
  // The target's largest channel 200 and smallest 50 are kept, and only the hue moves: red held
  // the 200 before, green holds it now.
  EXPECT_EQ(LayOne(12, {50, 100, 200, 255}, {0, 255, 0, 255}, 255, -1), (Px{50, 200, 50, 255}));
  // A grey source in Color and Saturation makes a grey at the target's lightness.
  EXPECT_EQ(LayOne(5, {50, 100, 200, 255}, {77, 77, 77, 255}, 255, -1), (Px{125, 125, 125, 255}));
  // The target's channels run from 50 to 200, so its lightness is (200 + 50) / 2 = 125, and that
  // becomes the grey in both modes.
  EXPECT_EQ(LayOne(18, {50, 100, 200, 255}, {77, 77, 77, 255}, 255, -1), (Px{125, 125, 125, 255}));
}

// A weight of zero mostly leaves the target alone. The exceptions are written into the wanted
// value one after the other, for an opaque, a half transparent and a clear target.
TEST(BlendModes, OpacityZeroAndTransparentSource) {
  const Px opaque{40, 80, 120, 255}, half{40, 80, 120, 100}, clear{40, 80, 120, 0};
  const Px src{200, 150, 100, 255}, srcClear{200, 150, 100, 0};
  // The loop starts one below the first mode and ends one above the last, so numbers outside the
  // range are held to the same result.
  for (int mode = -1; mode <= 31; ++mode) {
    // These four modes work on hue, saturation and lightness over all three channels, and treat a
    // clear target differently from the others.
    const bool model = mode == 5 || mode == 12 || mode == 18 || mode == 22;
    for (const Px& t : {opaque, half, clear}) {
      Px want = t;
      // On a clear target the four colour-model modes take over the source's colour at alpha 0.
      // Mode 28 does so on any target, since it copies instead of mixing.
      if ((model && t[3] == 0) || mode == 28) want = {200, 150, 100, 0};
      // Mode 29 takes the source's colour only if the target is clear. On the other two targets
      // nothing moves at opacity 0.
      if (mode == 29 && t[3] == 0) want = {200, 150, 100, 0};
      // Mode 30 scales the target's alpha, so an opacity of 0 without a mask empties it while the
      // colour bytes stay.
      if (mode == 30) want[3] = 0;
      EXPECT_EQ(LayOne(mode, t, src, 0, -1), want) << "opacity 0, mode " << mode << " alpha " << t[3];
      // The check with a clear source stops at mode 22, because the modes above do not share the
      // mixing rule it tests. Mode -1 is included and changes nothing.
      if (mode <= 22) {
        Px wantClear = t;
        if (model && t[3] == 0) wantClear = {200, 150, 100, 0};
        EXPECT_EQ(LayOne(mode, t, srcClear, 255, -1), wantClear) << "source alpha 0, mode " << mode;
      }
    }
  }
}

// With an opaque source at opacity 255 nothing of the target's own colour is left in mode 0,
// whatever its alpha. In modes 1 to 22 the target still counts through the blend formula.
TEST(BlendModes, FullWeight) {
  const Px src{200, 150, 100, 255};
  EXPECT_EQ(LayOne(0, {1, 2, 3, 255}, src, 255, -1), (Px{200, 150, 100, 255}));
  EXPECT_EQ(LayOne(0, {1, 2, 3, 77}, src, 255, -1), (Px{200, 150, 100, 255}));
  // Modes 1 to 22 on a target of alpha 128 give exactly M.
  for (int mode = 1; mode <= 22; ++mode) {
    // Alpha 128 gives the blend result 128 parts of 255 and leaves the plain source the other 127,
    // so both halves of the sum below matter.
    const Px t{30, 140, 250, 128};
    const Px out = LayOne(mode, t, src, 255, -1);
    EXPECT_EQ(out[3], 255) << mode;
    // The colour-model modes work out the three channels together, so a formula for a single
    // channel does not apply. Only their alpha is checked here.
    if (mode == 5 || mode == 12 || mode == 18 || mode == 22) continue;
    for (int c = 0; c < 3; ++c) {
      const int b = BlendReference::Channel(mode, src[c], t[c]);
      // The two products are cut to whole numbers separately. Mode 7 keeps the smaller value, so
      // source 200 over target 30 gives 200 * 127 / 255 = 99 plus 30 * 128 / 255 = 15, which is
      // 114. Dividing the sum once could come out one higher.
      EXPECT_EQ(out[c], src[c] * 127 / 255 + b * 128 / 255) << "mode " << mode << " channel " << c;
    }
  }
}

TEST(BlendModes, EraseMixAndMaskAlpha) {
  // e = 255 * 100 / 255 = 100 equals the target alpha: colour kept, alpha 0.
  EXPECT_EQ(LayOne(24, {10, 20, 30, 100}, {0, 0, 0, 255}, 100, -1), (Px{10, 20, 30, 0}));
  // The erased amount of 100 exceeds the alpha of 99, so the pixel is cleared completely, colour
  // included. At exactly 100, above, the colour is kept.
  EXPECT_EQ(LayOne(24, {10, 20, 30, 99}, {0, 0, 0, 255}, 100, -1), (Px{0, 0, 0, 0}));
  // With alpha to spare only the amount is taken off: 200 - 100 = 100.
  EXPECT_EQ(LayOne(24, {10, 20, 30, 200}, {0, 0, 0, 255}, 100, -1), (Px{10, 20, 30, 100}));
  // Mix through a full mask byte at opacity 128 copies the colour; alpha v.
  EXPECT_EQ(LayOne(29, {10, 20, 30, 255}, {200, 150, 100, 240}, 128, 255),
            (Px{200, 150, 100, 240 * 128 / 255}));
  // Without a mask all four bytes move by 128/255 of the way, truncated.
  EXPECT_EQ(LayOne(29, {10, 20, 30, 255}, {200, 150, 100, 240}, 128, -1),
            (Px{10 + 190 * 128 / 255, 20 + 130 * 128 / 255, 30 + 70 * 128 / 255, 255 - 15 * 128 / 255}));
  // Mask alpha: the target alpha times the grey (red) value; colour bytes stay.
  EXPECT_EQ(LayOne(30, {10, 20, 30, 200}, {0, 0, 128, 0}, 255, -1), (Px{10, 20, 30, 128 * 200 / 255}));
  // The opacity is 7 here and 255 above, yet both expect 128 * 200 / 255 = 100: with a mask, the
  // mask byte takes the place of the opacity in this mode.
  EXPECT_EQ(LayOne(30, {10, 20, 30, 200}, {0, 0, 128, 0}, 7, 255), (Px{10, 20, 30, 128 * 200 / 255}));
}

// Holds two pairs of mode numbers to equal results over random pixels, alphas and opacities: 9
// with 1, and 21 with 3. The fixed seed makes a failure repeatable.
TEST(BlendModes, DodgeAndSubtractAreAddAndLinearBurn) {
  std::mt19937 rng(7);
  for (int k = 0; k < 500; ++k) {
    Px t, s;
    for (int c = 0; c < 4; ++c) t[c] = int(rng() & 255), s[c] = int(rng() & 255);
    const int op = int(rng() & 255);
    EXPECT_EQ(LayOne(9, t, s, op, -1), LayOne(1, t, s, op, -1));
    EXPECT_EQ(LayOne(21, t, s, op, -1), LayOne(3, t, s, op, -1));
  }
}

// Lays a whole picture of pixels in one call and checks each against the reference.
void CheckAgainstReference(int mode, const std::vector<Px>& targets, const std::vector<Px>& sources,
                           const std::vector<int>& masks, int opacity, int w = 64) {
  // The pixels are laid out row by row at width w. The height is rounded up, so the cells left
  // over in the last row keep their zeros and are not compared: 2371 pixels at width 61 take 39
  // rows with 8 cells spare.
  const int n = int(targets.size());
  const int h = (n + w - 1) / w;
  cPicture t, s;
  ASSERT_TRUE(t.Create32(w, h));
  ASSERT_TRUE(s.Create32(w, h));
  t.Fill(0);
  s.Fill(0);
  cChannel m;
  cCanvas canvas(t);
  // An empty list means no mask at all, which is a different path from a mask full of 255.
  if (!masks.empty()) {
    ASSERT_TRUE(m.CreateFilled(w, h, 0));
    canvas.mask = &m;
  }
  for (int i = 0; i < n; ++i) {
    StorePixel(t.PixelAt(i % w, i / w), ToColor(targets[i]));
    StorePixel(s.PixelAt(i % w, i / w), ToColor(sources[i]));
    if (!masks.empty()) m.At(i % w, i / w) = std::uint8_t(masks[i]);
  }
  // A single call covers the whole picture, so the loops that take several pixels at once are used
  // as well as those for single ones.
  canvas.Blend({0, 0}, s, cRect(0, 0, w, h), mode, std::uint8_t(opacity));
  int failures = 0;
  // Stops after five mismatches, so that a broken mode does not flood the log with thousands of
  // lines.
  for (int i = 0; i < n && failures < 5; ++i) {
    // The wanted value is worked out from the list and not from the picture, whose pixels have
    // been overwritten by now.
    const Px want = BlendReference::Lay(mode, targets[i], sources[i], opacity, masks.empty() ? -1 : masks[i]);
    const Px got = ToPx(t.GetPixel(i % w, i / w));
    if (got != want) {
      ++failures;
      ADD_FAILURE() << "mode " << mode << " opacity " << opacity << " target (" << targets[i][0] << ","
                    << targets[i][1] << "," << targets[i][2] << "," << targets[i][3] << ") source ("
                    << sources[i][0] << "," << sources[i][1] << "," << sources[i][2] << "," << sources[i][3]
                    << ") mask " << (masks.empty() ? -1 : masks[i]);
    }
  }
}

// Source alpha 0 and 255 against every target alpha, sampled colours: the
// opaque and transparent paths against the full rule.
TEST(BlendModes, FastPathsEqualTheGeneralRule) {
  std::mt19937 rng(11);
  for (int mode = 0; mode <= 30; ++mode) {
    std::vector<Px> targets, sources;
    std::vector<int> masks;
    // 2 source alphas, 256 target alphas and 6 samples make 3072 pixels, which fill 48 rows of 64
    // exactly.
    for (int sa : {0, 255})
      for (int da = 0; da <= 255; ++da)
        for (int k = 0; k < 6; ++k) {
          Px t, s;
          for (int c = 0; c < 3; ++c) t[c] = int(rng() & 255), s[c] = int(rng() & 255);
          t[3] = da;
          s[3] = sa;
          targets.push_back(t);
          sources.push_back(s);
          // About a third of the mask bytes are forced to 255, a value that plain random bytes
          // would reach only once in 256.
          masks.push_back(int(rng() % 3 == 0 ? 255 : rng() & 255));
        }
    // The ends of the range and their direct neighbours, so that a shortcut for 0 or 255 cannot
    // spread to 1 or 254 unnoticed.
    for (int opacity : {0, 1, 128, 254, 255}) {
      CheckAgainstReference(mode, targets, sources, {}, opacity);
      CheckAgainstReference(mode, targets, sources, masks, opacity);
    }
  }
}

TEST(BlendModes, RandomPixelsEqualTheGeneralRule) {
  std::mt19937 rng(12);
  // Includes one number on either side of the valid modes, where the picture has to come back
  // unchanged.
  for (int mode = -1; mode <= 31; ++mode) {
    std::vector<Px> targets, sources;
    std::vector<int> masks;
    for (int k = 0; k < 4096; ++k) {
      Px t, s;
      for (int c = 0; c < 4; ++c) t[c] = int(rng() & 255), s[c] = int(rng() & 255);
      // Plenty of the alpha values with paths of their own.
      if (k % 5 == 0) t[3] = 255;
      // Comes after the line for 255 and wins where both apply, as at k = 35, so each seventh
      // target is clear.
      if (k % 7 == 0) t[3] = 0;
      if (k % 3 == 0) s[3] = 255;
      targets.push_back(t);
      sources.push_back(s);
      // Every fourth mask byte is 0, so pixels that must be left alone are scattered among those
      // that change.
      masks.push_back(k % 4 == 0 ? 0 : int(rng() & 255));
    }
    const int opacity = int(rng() & 255);
    CheckAgainstReference(mode, targets, sources, {}, opacity);
    CheckAgainstReference(mode, targets, sources, masks, opacity);
    // The random opacity will rarely be 255, so the full-opacity case is run for each mode as
    // well.
    CheckAgainstReference(mode, targets, sources, {}, 255);
  }
}

// Long runs of opaque targets (the common repaint) with now and then a block
// that holds one transparent or partly transparent pixel, every source alpha,
// runs of empty mask bytes, and a row length that leaves a tail.
TEST(BlendModes, OpaqueRunsEqualTheGeneralRule) {
  std::mt19937 rng(13);
  for (int mode = 0; mode <= 30; ++mode) {
    std::vector<Px> targets, sources;
    std::vector<int> masks;
    for (int k = 0; k < 64 * 37 + 3; ++k) {
      Px t, s;
      for (int c = 0; c < 4; ++c) t[c] = int(rng() & 255), s[c] = int(rng() & 255);
      // Only each 53rd pixel gets a random alpha, so most groups of eight are wholly opaque and
      // now and then one is not. Code that takes a group at once has to notice the single
      // exception.
      t[3] = k % 53 == 0 ? int(rng() & 255) : 255;
      if (k % 11 == 0) s[3] = 255;
      if (k % 13 == 0) s[3] = 0;
      targets.push_back(t);
      sources.push_back(s);
      // Eight empty bytes in a row out of every 40, then a mixture in which multiples of 7 are
      // full. A run of eight lets a whole group be skipped, while single zeros would not.
      masks.push_back((k / 8) % 5 == 0 ? 0 : k % 7 == 0 ? 255 : int(rng() & 255));
    }
    for (int opacity : {255, 200, 1}) {
      // A width of 61 is 7 * 8 + 5, so each row ends with pixels that do not fill a group of
      // eight, or of four.
      CheckAgainstReference(mode, targets, sources, {}, opacity, 61);
      CheckAgainstReference(mode, targets, sources, masks, opacity, 61);
    }
  }
}

TEST(BlendModeTables, TextsAndListOrder) {
  EXPECT_EQ(BlendModeTextId(0), IDS_BLENDING_NORMAL);
  // Ties the symbolic name to its number, so the plain numbers below are known to count on the
  // same basis.
  EXPECT_EQ(IDS_BLENDING_NORMAL, 45213);
  EXPECT_EQ(BlendModeTextId(3), 45197);
  EXPECT_EQ(BlendModeTextId(21), 45220);
  EXPECT_EQ(BlendModeTextId(23), 45202);
  EXPECT_EQ(BlendModeTextId(25), 45195);
  EXPECT_EQ(BlendModeTextId(27), 45201);
  // Copy, mix, mask alpha and the numbers outside the range have no text, and 0 stands for that.
  for (int mode : {28, 29, 30, -1, 31}) EXPECT_EQ(BlendModeTextId(mode), 0) << mode;
  // Entry i has to be mode i, so that the table can be indexed by mode directly. A new row in the
  // middle would break this.
  for (int i = 0; i < 28; ++i) EXPECT_EQ(kBlendModeTexts[i].mode, i);

  // position: mode, command, separator after
  const int order[23][3] = {
      {0, 1038, 1},  {7, 1029, 0},  {14, 1036, 0}, {3, 1025, 0},  {4, 1027, 1},  {1, 511, 0},
      {2, 1020, 1},  {13, 1035, 0}, {19, 1042, 0}, {6, 1028, 0},  {9, 1031, 1},  {16, 1039, 0},
      {20, 1043, 0}, {11, 1033, 0}, {17, 1040, 1}, {21, 1044, 0}, {15, 1037, 0}, {8, 1030, 0},
      {10, 1032, 1}, {12, 1034, 0}, {18, 1041, 0}, {5, 1026, 0},  {22, 1045, 0},
  };
  // Walks the list shown to the user, whose order differs from the mode numbers, and checks that
  // the two lookups are each other's inverse. Position 3, for example, holds mode 3 while position
  // 1 holds mode 7.
  for (int i = 0; i < 23; ++i) {
    EXPECT_EQ(kBlendModeListOrder[i].mode, order[i][0]) << i;
    EXPECT_EQ(kBlendModeListOrder[i].commandId, order[i][1]) << i;
    EXPECT_EQ(kBlendModeListOrder[i].separatorAfter, order[i][2] != 0) << i;
    EXPECT_EQ(BlendModeFromListIndex(i), order[i][0]);
    EXPECT_EQ(BlendModeListIndex(order[i][0]), i);
  }
  // Positions before the first and just past the last of the 23 entries both fall back to mode 28.
  EXPECT_EQ(BlendModeFromListIndex(-1), 28);
  EXPECT_EQ(BlendModeFromListIndex(23), 28);
  // For the command the fallback is Normal, not the mode 28 that the lookup by position gives.
  EXPECT_EQ(BlendCommandFromListIndex(-1), ID_BLENDING_NORMAL);
  EXPECT_EQ(BlendCommandFromListIndex(3), 1025);
  // Modes that are not in the list have no position, so -1 is returned. Passed back to
  // BlendModeFromListIndex, that gives 28 and not the mode it came from.
  for (int mode : {23, 24, 25, 28, 30}) EXPECT_EQ(BlendModeListIndex(mode), -1);
}

}  // namespace
