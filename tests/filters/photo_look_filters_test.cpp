// The photo looks against their recipes composed in the test from the building
// blocks: the sub-filters run on their own, fills, and each blend laid pixel by
// pixel through the scalar blend rules (not the canvas kernels the looks use).
#include "filters/photo_look_filters.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "filter_test_util.h"
#include "filters/blur_filters.h"
#include "filters/core/catalogue.h"
#include "filters/generator_filters.h"
#include "filters/hue_balance_filters.h"
#include "filters/levels_curves_filters.h"
#include "filters/point_filters.h"
#include "filters/tone_filters.h"
#include "raster/blend/blend_pixel.h"
#include "raster/canvas.h"
#include "raster/channel.h"
#include "raster/fill.h"

using namespace Morlaven;
using namespace FilterTest;
using Painter::cPicture;
namespace BP = Painter::BlendPixel;

namespace {

// A picture with every kind of alpha: random colours, a band of alpha 0, a
// band of partial alphas and opaque rest.
cPicture Fixture(int w, int h, unsigned seed) {
  // The random alpha survives only in columns 2, 7, 12 and so on, outside the cleared rows 3, 10,
  // 17. Colour bytes are left alone even where alpha becomes 0, so transparent pixels still carry
  // random colour into the looks.
  cPicture p = Random(w, h, seed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* px = p.PixelAt(x, y);
      if (y % 7 == 3) px[3] = 0;
      else if (x % 5 != 2) px[3] = 255;
    }
  return p;
}

cPicture RunLook(cFilter& f, const cPicture& source) {
  // The target starts with a grey, partly transparent pattern rather than zeros, so a pixel the
  // look leaves unwritten, or reads before writing, shows up as a difference from the reference.
  cPicture out = Filled(source.width, source.height, 0x5A5A5A5A);
  Pattern::cProgress progress;
  const cRect r(0, 0, source.width, source.height);
  EXPECT_TRUE(f.Apply(out, source, r, r, progress));
  return out;
}

// y = F(x) through a sub-filter run on its own.
void Step(cFilter& f, cPicture& into, const cPicture& from) {
  // `into` must already have the size of `from`; the recipes pass a Blank or a copy of the source.
  // The ASSERT leaves only this helper when the run fails, and the calling recipe goes on.
  Pattern::cProgress progress;
  const cRect r(0, 0, from.width, from.height);
  ASSERT_TRUE(f.Apply(into, from, r, r, progress));
}

// Lays `p` onto `t` by the scalar rule, masked by maskBy's alpha when given.
template <class Rule>
void Lay(cPicture& t, const cPicture& p, int op, const cPicture* maskBy = nullptr) {
  for (int y = 0; y < t.height; ++y)
    for (int x = 0; x < t.width; ++x) {
      // Without a mask the layer's own alpha and `op` alone decide its weight.
      if (!maskBy) {
        Rule::Lay(t.PixelAt(x, y), p.PixelAt(x, y), op);
        continue;
      }
      // A mask alpha of 0 skips the pixel, so the target keeps its four bytes exactly, colour
      // under zero alpha included.
      const int m = maskBy->PixelAt(x, y)[3];
      if (m != 0) Rule::LayMasked(t.PixelAt(x, y), p.PixelAt(x, y), op, m);
    }
}
using Overlay = BP::General<BP::PerChannel<BP::Overlay>>;
using Screen = BP::General<BP::PerChannel<BP::Screen>>;
using SoftLight = BP::General<BP::PerChannel<BP::SoftLight>>;
using Darken = BP::General<BP::PerChannel<BP::Darken>>;
using HardLight = BP::General<BP::PerChannel<BP::HardLight>>;

cPicture Blank(const cPicture& like, Painter::Color c = 0) { return Filled(like.width, like.height, c); }

void Fade(cPicture& p, std::uint32_t rgb) {
  // Callers hand in a picture that still holds their previous layer. The gradient turns
  // transparent towards the bottom, so the old content has to be emptied first or it would remain
  // beneath it.
  p.Fill(0);
  Painter::cGradationFill fill;
  // One colour over the whole height with only the alpha falling: 255 at the top row, about half
  // in the middle, close to 0 in the last row. The end point lies at y = height, one past the last
  // row.
  fill.BeginPoint = {0, 0};
  fill.EndPoint = {0, p.height};
  fill.gradation.ColorPoints = {{0, rgb, Painter::cGradation::OwnColor}};
  fill.gradation.AlphaPoints = {{0, 255}, {255, 0}};
  fill.FillPicture(p, 255);
}

void Map(cPicture& into, const cPicture& from, std::vector<Painter::cGradation::cColorStop> stops) {
  cGradientMapFilter map;
  // Only the colour stops are replaced; the alpha stops stay as the filter sets them up.
  map.gradation.ColorPoints = std::move(stops);
  Step(map, into, from);
}

void Curves(cPicture& into, const cPicture& from, std::vector<std::vector<cPointF>> curves) {
  cCurvesFilter f;
  // The position in the outer list selects the channel, and an empty list leaves that channel's
  // default curve. The recipes pass three or four lists; a list longer than the filter's channels
  // would index past them.
  for (std::size_t k = 0; k < curves.size(); ++k)
    if (!curves[k].empty()) f.channels[k].curve.Points = curves[k];
  Step(f, into, from);
}

void Noise(cPicture& into, const cPicture& from, int amount) {
  // The recipes are compared with the looks pixel by pixel, which works only because the same
  // amount over the same input gives the same noise in both runs.
  cAddNoiseFilter f;
  f.amount = amount;
  f.monochrome = true;
  Step(f, into, from);
}

void Blur(cPicture& into, const cPicture& from, float radius) {
  cGaussianBlurFilter f;  // the radii of these small fixtures lie in its range
  f.radius = radius;
  // The kernel is built from the radius, so this call has to come after the assignment and before
  // the run.
  f.BuildKernel();
  Step(f, into, from);
}

void Colorize(cPicture& into, const cPicture& from, int hue, int saturation) {
  cHSBAdjustFilter f;
  f.colorize = true;
  f.colorizeHue = hue;
  f.colorizeSaturation = saturation;
  Step(f, into, from);
}

// Shared by the vintage reference and the test without layers. The last list never reaches the
// ends of the range: input 0 becomes 23 and input 255 becomes 232, while the second list keeps 84
// at 84 and lifts 194 to 216.
const std::vector<std::vector<cPointF>> kVintageCurves = {
    {{0, 0}, {141, 105}, {255, 255}}, {{0, 0}, {84, 84}, {194, 216}, {255, 255}}, {{0, 23}, {255, 232}}};

// --- the recipes, step by step ---

cPicture Sunset(const cPicture& s) {
  // `t` collects the result and `w` holds the layer being laid. The gradient map layer is made
  // from the source and needs no mask; the fade covers every pixel regardless of the source, so it
  // is laid through the source's alpha.
  cPicture t = s, w = s;
  Map(w, s, {{0, 0xEF0D0D}, {255, 0xF4DB0A}});
  Lay<Overlay>(t, w, 128);
  Fade(w, 0xFF7700);
  Lay<Overlay>(t, w, 120, &s);
  return t;
}

cPicture Cool(const cPicture& s) {
  cPicture t = s, w = s;
  Map(w, s, {{0, 0x0AADD6}, {128, 0x4BC7ED}, {255, 0xB7EDFF}});
  // A single layer at 200 of 255, so somewhat more than a fifth of the untreated colour still
  // counts.
  Lay<Overlay>(t, w, 200);
  return t;
}

cPicture Cute(const cPicture& s) {
  cPicture t = s;
  // Both flat layers are opaque everywhere and the fade has its own alpha, so all three are masked
  // by `s`. The mask is the untouched source, not `t`, which changes with each layer.
  cPicture w = Blank(s, 0xFF5000FF);
  Lay<Screen>(t, w, 120, &s);
  w.Fill(0xFFFEFFCE);
  Lay<SoftLight>(t, w, 200, &s);
  Fade(w, 0xFE9400);
  Lay<SoftLight>(t, w, 220, &s);
  return t;
}

cPicture ExtremeContrast(const cPicture& s) {
  cPicture t = Blank(s);
  cDesaturateFilter desaturate;
  Step(desaturate, t, s);
  // The grey picture is blended with itself, and the copy keeps the layer fixed while `t` changes.
  // The original colours come back only with the second overlay, at full weight.
  const cPicture w = t;
  Lay<Overlay>(t, w, 128);
  Lay<Overlay>(t, s, 255);
  return t;
}

cPicture TrendyRetro(const cPicture& s) {
  cPicture t = Blank(s);
  // This look is its curves alone, with no layer on top, so a mismatch here points at the curves
  // rather than at the blending.
  Curves(t, s, {{{0, 0}, {114, 143}, {255, 255}},
                {{0, 0}, {93, 74}, {158, 177}, {255, 255}},
                {{0, 0}, {136, 109}, {255, 255}}});
  return t;
}

cPicture DarkProcessedLomo(const cPicture& s) {
  cPicture t = Blank(s);
  Curves(t, s, {{{0, 0}, {50, 42}, {218, 210}, {255, 255}},
                {{0, 0}, {62, 50}, {213, 202}, {255, 255}},
                {{0, 0}, {65, 77}, {216, 206}, {255, 255}}});
  cPicture a = Blank(s);
  // The curve result is kept because `t` is darkened before the gradient map runs. The map must
  // read `b`; reading `t` would tint the already darkened picture.
  const cPicture b = t;
  cGrayScaleFilter gray;
  Step(gray, a, t);
  Lay<Darken>(t, a, 200);
  Map(a, b, {{0, 0x373153}, {255, 0x9C89A5}});
  Lay<HardLight>(t, a, 128);
  return t;
}

cPicture CoolRetroAnalog(const cPicture& s) {
  cPicture t = Blank(s);
  Curves(t, s, {{{0, 0}, {71, 42}, {203, 218}, {255, 234}},
                {{0, 0}, {105, 127}, {255, 242}},
                {{0, 42}, {82, 110}, {189, 159}, {255, 214}},
                {{0, 0}, {62, 53}, {201, 209}, {255, 255}}});
  // From here each layer is masked by the source's alpha, so a pixel with alpha 0 ends with
  // exactly its curve result. TransparentPixelsStayAwayFromMaskedLayers relies on that.
  cPicture w = Blank(s, 0xFFFF1EE8);
  Lay<SoftLight>(t, w, 50, &s);
  // The blur reads a copy that already includes the flat soft light layer. Its radius grows with
  // the picture: 45 x 32 gives sqrt(1440) / 80 = 0.47.
  cPicture v = t;
  Blur(w, v, static_cast<float>(std::sqrt(double(s.width * s.height)) / 80.0));
  Lay<Darken>(t, w, 128, &s);
  // Noise over opaque black, laid with Screen: black leaves the target as it is, so only the noise
  // grains brighten the picture.
  v.Fill(0xFF000000);
  Noise(w, v, 100);
  Lay<Screen>(t, w, 40, &s);
  return t;
}

cPicture OverProcessed(const cPicture& s) {
  cPicture t = s;
  cPicture w = Blank(s);
  cHighPassFilter high;
  // Half the radius the cool retro analog blur gets for the same size: sqrt(1440) / 160 = 0.24 at
  // 45 x 32.
  high.radius = static_cast<float>(std::sqrt(double(s.width * s.height)) / 160.0);
  Step(high, w, s);
  // The high pass is taken once from the source and the same layer is laid three times, twice at
  // full weight and once at about half. Each pass works on the result of the one before, so they
  // cannot be merged into one.
  Lay<HardLight>(t, w, 255);
  Lay<HardLight>(t, w, 255);
  Lay<HardLight>(t, w, 128);
  // 0x86 is 134, slightly above the middle grey at which hard light has no effect, so this layer
  // lightens a little besides adding its weak grain. It covers every pixel and therefore needs the
  // mask.
  cPicture v = Blank(s, 0xFF868686);
  Noise(w, v, 5);
  Lay<HardLight>(t, w, 255, &s);
  // The saturation step reads and writes separate pictures, hence the copy.
  v = t;
  cHSBAdjustFilter saturation;
  saturation.ranges[0].saturation = -40;
  Step(saturation, t, v);
  return t;
}

cPicture Old(const cPicture& s) {
  cPicture t = Blank(s), w = Blank(s);
  Colorize(t, s, 40, 25);
  // A wide blur of the colorized picture, not of the source: 3.8 for 45 x 32. It is laid back over
  // its own origin at 178, about 70 %.
  Blur(w, t, static_cast<float>(std::sqrt(double(s.width * s.height)) / 10.0));
  Lay<Overlay>(t, w, 178);
  w.Fill(0);
  // The noise starts from `t` after the overlay, so the soft light layer carries the picture
  // itself as well as the grain.
  Noise(w, t, 100);
  Lay<SoftLight>(t, w, 50);
  return t;
}

cPicture Vintage(const cPicture& s, const cVintageFilter& p) {
  // The parameters are used as given, without clamping, so callers must pass values inside the
  // ranges. Each layer reads what the previous one left in `t`, which makes the order part of the
  // result.
  cPicture w = Blank(s), t = Blank(s);
  cBrightnessContrastFilter bc;
  bc.brightness = p.brightness;
  bc.contrast = p.contrast;
  Step(bc, w, s);
  Curves(t, w, kVintageCurves);
  const cRect all(0, 0, s.width, s.height);
  if (p.colorizeOpacity >= 1) {
    Colorize(w, t, p.hue, p.saturation);
    t.BlendRectWithOpacity({0, 0}, w, all, p.colorizeOpacity);
  }
  if (p.fillOpacity > 0)
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x) {
        // Three weights of 0 to 255 are multiplied and divided by 255 x 255. Fill alpha 0x80 on an
        // opaque pixel at opacity 255 gives 128. At opacity 1 with an opaque fill colour, pixel
        // alpha 255 gives 1, but 254 rounds down to 0 and the pixel is skipped. The largest
        // product, 255 cubed, fits an int.
        const int o = int(p.fillColor >> 24) * t.PixelAt(x, y)[3] * p.fillOpacity / 65025;
        if (o) t.SetPixel({x, y}, BlendColorOver(t.GetPixel(x, y), p.fillColor, o));
      }
  if (p.duotoneOpacity > 0) {
    cDuotoneFilter duo;
    duo.highlight = p.duotoneHighlight;
    duo.shadow = p.duotoneShadow;
    // Mapped from the picture with the fill already in it, then mixed back at the duotone opacity.
    Step(duo, w, t);
    t.BlendRectWithOpacity({0, 0}, w, all, p.duotoneOpacity);
  }
  if (p.borderOpacity > 0) {
    Painter::cGradationFill border;
    border.Type = Painter::cGradationFill::Radial;
    // The radius runs from the centre to the bottom right corner, so the black is absent in the
    // middle and reaches borderOpacity only at the corners. The centre is rounded down: 45 x 32
    // gives (22, 16).
    border.BeginPoint = {s.width / 2, s.height / 2};
    border.EndPoint = {s.width, s.height};
    border.gradation.ColorPoints = {{255, 0, Painter::cGradation::OwnColor}};
    border.gradation.AlphaPoints = {{0, 0}, {255, std::uint8_t(p.borderOpacity)}};
    // The gradient is drawn on a copy, so `t` still has its own alpha to serve as the mask in the
    // loop below.
    w = t;
    Painter::cCanvas onW(w);
    cRect r = all;
    onW.FillRectWith(r, &border, nullptr);
    // W over the target where the target is opaque: a plain source-over
    // weighted by the target's own alpha.
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x) {
        const int m = t.PixelAt(x, y)[3];
        if (m) BP::General<BP::Normal>::LayMasked(t.PixelAt(x, y), w.PixelAt(x, y), 255, m);
      }
  }
  return t;
}

// One row of the comparison: `make` gives a fresh filter with default parameters, and `reference`
// composes the picture it should produce.
struct cLook {
  const char* name;
  std::function<std::unique_ptr<cFilter>()> make;
  std::function<cPicture(const cPicture&)> reference;
};

const std::vector<cLook>& Looks() {
  // Built once and shared by the tests that go through all looks. A look added here is also
  // covered by the cancel and thread count tests.
  static const std::vector<cLook> looks = {
      {"sunset", [] { return std::make_unique<cSunsetFilter>(); }, Sunset},
      {"cool", [] { return std::make_unique<cCoolFilter>(); }, Cool},
      {"cute", [] { return std::make_unique<cCuteFilter>(); }, Cute},
      {"extreme contrast", [] { return std::make_unique<cExtremeContrastFilter>(); }, ExtremeContrast},
      {"trendy retro", [] { return std::make_unique<cTrendyRetroFilter>(); }, TrendyRetro},
      {"dark processed lomo", [] { return std::make_unique<cDarkProcessedLomoFilter>(); },
       DarkProcessedLomo},
      {"cool retro analog", [] { return std::make_unique<cCoolRetroAnalogFilter>(); },
       CoolRetroAnalog},
      {"over processed", [] { return std::make_unique<cOverProcessedFilter>(); }, OverProcessed},
      {"old", [] { return std::make_unique<cOldFilter>(); }, Old},
      {"vintage", [] { return std::make_unique<cVintageFilter>(); },
       [](const cPicture& s) { return Vintage(s, cVintageFilter()); }},
  };
  return looks;
}

TEST(PhotoLooks, EachLookIsItsRecipe) {
  // Sizes where the size-dependent radii differ: 45 x 32 gives blur radii 0.47
  // (cool retro analog) and 3.8 (old), high pass 0.24. 40 x 600 is laid and
  // filled in more than two bands of rows.
  for (auto [w, h] : {std::pair{45, 32}, std::pair{64, 100}, std::pair{40, 600}}) {
    // The seed depends on the size, so each size gets different content, yet a failure repeats
    // with the same pixels.
    const cPicture source = Fixture(w, h, w * 7 + h);
    for (const auto& look : Looks()) {
      SCOPED_TRACE(testing::Message() << look.name << " " << w << "x" << h);
      auto f = look.make();
      EXPECT_TRUE(SamePixels(RunLook(*f, source), look.reference(source)));
    }
  }
}

TEST(PhotoLooks, VintageWithoutItsLayersIsToneThenCurves) {
  const cPicture source = Fixture(37, 23, 5);
  for (auto [b, c] : {std::pair{20, 20}, std::pair{-50, 50}, std::pair{50, -50}, std::pair{0, 0}}) {
    SCOPED_TRACE(testing::Message() << "brightness " << b << " contrast " << c);
    cVintageFilter f;
    f.brightness = b;
    f.contrast = c;
    // With all four opacities at 0 no layer may leave a trace. The expected picture is composed
    // here directly instead of through Vintage, so the conditions in that recipe are not relied
    // on.
    f.colorizeOpacity = f.fillOpacity = f.duotoneOpacity = f.borderOpacity = 0;
    cBrightnessContrastFilter tone;
    tone.brightness = b;
    tone.contrast = c;
    cPicture toned = Blank(source), expected = Blank(source);
    Step(tone, toned, source);
    Curves(expected, toned, kVintageCurves);
    EXPECT_TRUE(SamePixels(RunLook(f, source), expected));
  }
}

TEST(PhotoLooks, VintageLayersOneByOne) {
  const cPicture source = Fixture(41, 29, 8);
  // The first four cases switch on one layer each, the fill with a half transparent colour. The
  // last runs all layers at opacity 1, the smallest value that still switches them on, where
  // rounding errors would show.
  struct {
    int colorize, fill, duotone, border;
    std::uint32_t fillColor;
  } cases[] = {
      {200, 0, 0, 0, 0xFFFF0080}, {0, 255, 0, 0, 0x80102030}, {0, 0, 255, 0, 0xFFFF0080},
      {0, 0, 0, 255, 0xFFFF0080}, {1, 1, 1, 1, 0xFFFF0080},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.colorize << " " << c.fill << " " << c.duotone << " "
                                    << c.border);
    cVintageFilter f;
    f.colorizeOpacity = c.colorize;
    f.fillOpacity = c.fill;
    f.duotoneOpacity = c.duotone;
    f.borderOpacity = c.border;
    f.fillColor = c.fillColor;
    EXPECT_TRUE(SamePixels(RunLook(f, source), Vintage(source, f)));
  }
}

TEST(PhotoLooks, VintageClampsItsParametersForTheRun) {
  const cPicture source = Fixture(30, 20, 3);
  cVintageFilter wild;
  wild.brightness = 900;
  wild.contrast = -900;
  wild.hue = 1000;
  wild.saturation = -4;
  // Cutting to a byte instead of clamping would be caught here: 70000 would become 112, and both
  // 256 and 1 << 30 would become 0, which switches the layer off.
  wild.colorizeOpacity = 70000;
  wild.fillOpacity = -3;
  wild.duotoneOpacity = 256;
  wild.borderOpacity = 1 << 30;
  cVintageFilter tame;
  tame.brightness = 50;
  tame.contrast = -50;
  tame.hue = 360;
  tame.saturation = 0;
  tame.colorizeOpacity = 255;
  tame.fillOpacity = 0;
  tame.duotoneOpacity = 255;
  tame.borderOpacity = 255;
  EXPECT_TRUE(SamePixels(RunLook(wild, source), RunLook(tame, source)));
  EXPECT_EQ(wild.brightness, 900);  // the object's fields stay as they were
}

TEST(PhotoLooks, ParametersAndCopies) {
  cVintageFilter v;
  v.brightness = 1;
  v.fillColor = 0x11223344;
  v.SetSampleParameters();
  EXPECT_EQ(v.brightness, 20);
  EXPECT_EQ(v.fillColor, 0xFFFF0080u);
  EXPECT_EQ(v.duotoneHighlight, 0xFFFEF23Cu);
  EXPECT_EQ(v.duotoneShadow, 0xFF3266B1u);
  EXPECT_EQ(v.borderOpacity, 150);
  v.duotoneOpacity = 9;
  auto clone = v.Clone();
  // The cast to a reference throws if the clone is of another type, so this checks the type along
  // with the copied field.
  EXPECT_EQ(dynamic_cast<cVintageFilter&>(*clone).duotoneOpacity, 9);
  cOldFilter old;
  EXPECT_EQ(old.value, 100);
  old.value = 7;
  cOldFilter other;
  other.Assign(old);
  EXPECT_EQ(other.value, 7);
  other.ResetParameters();
  EXPECT_EQ(other.value, 100);
}

TEST(PhotoLooks, TransparentPixelsStayAwayFromMaskedLayers) {
  // Cute and sunset lay every layer that could reach a transparent pixel through
  // the source-alpha mask; cool retro analog after its curves.
  const cPicture source = Fixture(40, 30, 17);
  // The curves also change the colour under alpha 0, so for cool retro analog the untouched state
  // is this picture, not the source. The points must stay equal to those in CoolRetroAnalog.
  cPicture curved = Blank(source);
  Curves(curved, source, {{{0, 0}, {71, 42}, {203, 218}, {255, 234}},
                          {{0, 0}, {105, 127}, {255, 242}},
                          {{0, 42}, {82, 110}, {189, 159}, {255, 214}},
                          {{0, 0}, {62, 53}, {201, 209}, {255, 255}}});
  struct {
    const char* name;
    std::unique_ptr<cFilter> f;
    const cPicture* before;
  } cases[] = {
      {"cute", std::make_unique<cCuteFilter>(), &source},
      {"sunset", std::make_unique<cSunsetFilter>(), &source},
      {"cool retro analog", std::make_unique<cCoolRetroAnalogFilter>(), &curved},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    const cPicture out = RunLook(*c.f, source);
    int transparent = 0;
    for (int y = 0; y < source.height; ++y)
      for (int x = 0; x < source.width; ++x)
        if (source.PixelAt(x, y)[3] == 0) {
          ++transparent;
          EXPECT_EQ(out.GetPixel(x, y), c.before->GetPixel(x, y)) << x << "," << y;
        }
    // Guards against a loop that checks nothing. Rows 3, 10, 17 and 24 are cleared, so at least
    // 160 pixels count.
    EXPECT_GT(transparent, 0);
  }
}

// Cancels once the position has been set `after` times (never for 0); counts
// the positions set.
class cCancelAfter : public Pattern::cProgress {
 public:
  // With 0 the first decrement gives -1 and moves on from there, so the zero test in SetPos does
  // not fire. Such an object only counts.
  explicit cCancelAfter(int after) : left_(after) {}
  void SetPos(std::int32_t position) override {
    cProgress::SetPos(position);
    ++count;
    // Decrement and test are one atomic operation, so when several threads report steps only the
    // one that reaches zero cancels.
    if (--left_ == 0) SetCancelled(true);
  }
  std::atomic<int> count{0};

 private:
  std::atomic<int> left_;
};

TEST(PhotoLooks, CancelledRunsAnswerFalse) {
  const cPicture source = Fixture(33, 40, 2);
  const cRect r(0, 0, source.width, source.height);
  for (const auto& look : Looks()) {
    cPicture out = Blank(source);
    // A full run first, to learn how many steps this look reports; the cancel points below are
    // derived from that count.
    cCancelAfter whole(0);
    ASSERT_TRUE(look.make()->Apply(out, source, r, r, whole)) << look.name;
    {
      SCOPED_TRACE(testing::Message() << look.name << " cancelled before it starts");
      cCancelAfter progress(0);
      progress.SetCancelled(true);
      EXPECT_FALSE(look.make()->Apply(out, source, r, r, progress));
    }
    // Early, in the middle and at the last step the run reports.
    for (int after : {1, whole.count / 2, whole.count.load()}) {
      if (after < 1) continue;  // a look of fills and blends alone reports no step
      SCOPED_TRACE(testing::Message() << look.name << " cancelled at step " << after << " of "
                                      << whole.count);
      cCancelAfter progress(after);
      // A fresh filter each time, and the answer must be false even when the cancel arrives with
      // the final step. The content of `out` is not checked here.
      EXPECT_FALSE(look.make()->Apply(out, source, r, r, progress));
      EXPECT_TRUE(progress.IsCancelled());
    }
  }
}

// A cancel that came before the run starts is heard before any whole-picture
// step: the run answers false and has not written the target (the preview
// throws it away, and a 24 MP copy or fill took seconds to get through).
TEST(PhotoLooks, CancelBeforeTheRunLeavesTheTargetUntouched) {
  const cPicture source = Fixture(300, 520, 6);  // more than two bands of rows
  const cRect r(0, 0, source.width, source.height);
  struct cCase {
    std::string name;
    std::function<std::unique_ptr<cFilter>()> make;
  };
  std::vector<cCase> cases;
  for (const auto& look : Looks()) cases.push_back({look.name, look.make});
  cases.push_back({"high pass", [] { return std::make_unique<cHighPassFilter>(); }});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cPicture out = Blank(source);
    // Four different bytes, stored lowest first, so memory holds 0F 1E 3C 5A. A fill, a copy of
    // the source or a swapped channel would all differ from it.
    out.Fill(0x5A3C1E0Fu);
    cCancelAfter progress(0);
    progress.SetCancelled(true);
    EXPECT_FALSE(c.make()->Apply(out, source, r, r, progress));
    bool untouched = true;
    for (std::int32_t y = 0; y < out.height && untouched; ++y)
      for (std::int32_t x = 0; x < out.width; ++x)
        if (std::memcmp(out.PixelAt(x, y), "\x0F\x1E\x3C\x5A", 4) != 0) {
          untouched = false;
          break;
        }
    EXPECT_TRUE(untouched);
  }
}

TEST(PhotoLooks, ProgressOfVintageBeginsWithTheFillRowsOnly) {
  const cPicture source = Fixture(20, 16, 4);
  const cRect r(0, 0, source.width, source.height);
  // The range is read after a complete run, with only the fill opacity varied, so the steps of the
  // other layers cancel out in the difference.
  auto range = [&](int fillOpacity) {
    cVintageFilter f;
    f.fillOpacity = fillOpacity;
    cPicture out = Blank(source);
    Pattern::cProgress progress;
    EXPECT_TRUE(f.Apply(out, source, r, r, progress));
    return progress.GetRange();
  };
  // The fill adds one step per row, 16 here, and none when its opacity is 0.
  EXPECT_EQ(range(12) - range(0), source.height);
  EXPECT_GT(range(0), 0);  // the sub-steps supply it through the stage
}

TEST(PhotoLooks, SameAtAnyThreadCount) {
  const cPicture source = Fixture(150, 97, 23);
  for (const auto& look : Looks()) {
    SCOPED_TRACE(look.name);
    // One filter object does both runs, so state left over from the first would also show as a
    // difference.
    auto f = look.make();
    cPicture one, all;
    {
      cThreadCount count(1);
      one = RunLook(*f, source);
    }
    {
      cThreadCount count(8);
      all = RunLook(*f, source);
    }
    EXPECT_TRUE(SamePixels(one, all));
  }
}

TEST(PhotoLooks, SizeDependentRadii) {
  // The square root of the area over the divisor: sqrt(1600 x 1200) = 1385.64, divided by 80, 10
  // and 160. The recipes above compute the same with an int product, which is enough for fixtures
  // of at most 40 x 600.
  EXPECT_NEAR(LookRadius(1600, 1200, 80.0), 17.32f, 0.01f);
  EXPECT_NEAR(LookRadius(1600, 1200, 10.0), 138.56f, 0.01f);
  EXPECT_NEAR(LookRadius(1600, 1200, 160.0), 8.66f, 0.01f);
  // The product in 64 bits: 60000 x 60000 overflows 32.
  EXPECT_NEAR(LookRadius(60000, 60000, 10.0), 6000.0f, 0.01f);
}

TEST(PhotoLooks, CatalogueMakesThem) {
  // Ten consecutive catalogue numbers, one for each look. Cloning a clone checks that the copy is
  // itself a complete filter.
  for (int index = 58; index <= 67; ++index) {
    auto f = CreateFilter(index);
    ASSERT_NE(f, nullptr) << index;
    EXPECT_EQ(f->Clone()->Clone() != nullptr, true);
  }
  EXPECT_NE(dynamic_cast<cVintageFilter*>(CreateFilter(58).get()), nullptr);
  EXPECT_NE(dynamic_cast<cOldFilter*>(CreateFilter(67).get()), nullptr);
  // Stored numbers are a separate numbering from the catalogue index: 79 lies outside 58 to 67 and
  // still yields the sunset look.
  EXPECT_NE(dynamic_cast<cSunsetFilter*>(CreateFilterFromStoredNumber(79).get()), nullptr);
}

}  // namespace
