#include "filters/hue_balance_filters.h"

#include <cmath>
#include <cstdlib>

#include "filters/core/pixel_rows.h"
#include "raster/color.h"

namespace Morlaven {

// --- hue/saturation ---

std::span<const cParam<cHSBAdjustFilter>> cHSBAdjustFilter::Parameters() {
  using F = cHSBAdjustFilter;
  static const cParam<F> table[] = {
      // Record 0 is the master; the sample preset resets it alone.
      {"hue", ParamKind::Int, [](F& f, int i) -> void* { return &f.ranges[i].hue; }, 0, 1, -180,
       180, 0, 0, 0},
      {"saturation", ParamKind::Int, [](F& f, int i) -> void* { return &f.ranges[i].saturation; },
       0, 1, -100, 100, 0, 0, 0},
      {"brightness", ParamKind::Int, [](F& f, int i) -> void* { return &f.ranges[i].brightness; },
       0, 1, -100, 100, 0, 0, 0},
      {"hue", ParamKind::Int, [](F& f, int i) -> void* { return &f.ranges[i].hue; }, 1, 6, -180,
       180, 0, kKeep, 0},
      {"saturation", ParamKind::Int, [](F& f, int i) -> void* { return &f.ranges[i].saturation; },
       1, 6, -100, 100, 0, kKeep, 0},
      {"brightness", ParamKind::Int, [](F& f, int i) -> void* { return &f.ranges[i].brightness; },
       1, 6, -100, 100, 0, kKeep, 0},
      {"colorize", ParamKind::Bool, [](F& f, int) -> void* { return &f.colorize; }, 0, 1, 0, 0, 0,
       kKeep, kKeep},
      {"colorizeHue", ParamKind::Int, [](F& f, int) -> void* { return &f.colorizeHue; }, 0, 1, 0,
       360, 0, kKeep, kKeep},
      {"colorizeSaturation", ParamKind::Int,
       [](F& f, int) -> void* { return &f.colorizeSaturation; }, 0, 1, 0, 100, 0, kKeep, kKeep},
      {"colorizeBrightness", ParamKind::Int,
       [](F& f, int) -> void* { return &f.colorizeBrightness; }, 0, 1, -100, 100, 0, kKeep, kKeep},
  };
  return table;
}

cHSBAdjustFilter::cHSBAdjustFilter() {
  for (int i = 0; i < 7; ++i) ranges[i].range = i;
  WriteParameters(Preset::Constructed);
}

namespace {

inline int Clamp255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// Circular distance in degrees between two hues.
inline int HueDistance(int a, int b) {
  const int d = std::abs(a - b) % 360;
  return d > 180 ? 360 - d : d;
}

void AdjustPixel(const cHSBAdjustFilter& p, std::uint8_t* t, const std::uint8_t* s) {
  if (s[3] == 0) {
    t[0] = t[1] = t[2] = t[3] = 0;
    return;
  }
  Painter::cHueSatColor hsl;
  Painter::RGBToHSL(hsl, s[2], s[1], s[0]);
  int h = hsl.hue, sat = hsl.saturation, l = hsl.lightness;
  if (p.colorize) {
    h = static_cast<std::int16_t>(p.colorizeHue);
    sat = static_cast<std::uint8_t>(p.colorizeSaturation * 255 / 100);
    l = Clamp255(l + p.colorizeBrightness);
  } else {
    for (int k = 1; k <= 6; ++k) {
      const auto& r = p.ranges[k];
      const int d = HueDistance(h, 60 * k);
      if (d < 60) {
        h = ((60 - d) * r.hue / 60 + h + 360) % 360;
        sat = Clamp255(sat + r.saturation);
        l = Clamp255(l + r.brightness);
      }
    }
    const auto& m = p.ranges[0];
    h = (h + m.hue + 360) % 360;
    sat = Clamp255(sat + m.saturation);
    l = Clamp255(l + m.brightness);
  }
  hsl.hue = static_cast<std::int16_t>(h);
  hsl.saturation = static_cast<std::uint8_t>(sat);
  hsl.lightness = static_cast<std::uint8_t>(l);
  Painter::HSLToRGB(hsl, t, s[3]);
}

}  // namespace

bool cHSBAdjustFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                             const cRect&, const cRect&, Pattern::cProgress& progress) {
  const cHSBAdjustFilter p = Clamped();
  const bool done = RunPixelRows(target, source, progress, true,
                                 [&p](std::uint8_t* t, const std::uint8_t* s, std::int32_t w) {
                                   for (std::int32_t x = 0; x < w; ++x, t += 4, s += 4)
                                     AdjustPixel(p, t, s);
                                 });
  if (done) progress.SetPos(source.height);
  return done;
}

// --- colour balance ---

std::span<const cParam<cColorBalanceFilter>> cColorBalanceFilter::Parameters() {
  using F = cColorBalanceFilter;
  static const cParam<F> table[] = {
      {"red", ParamKind::Int, [](F& f, int i) -> void* { return &f.tones[i].red; }, 0, 3, -100, 100,
       0, 100, 0},
      {"green", ParamKind::Int, [](F& f, int i) -> void* { return &f.tones[i].green; }, 0, 3, -100,
       100, 0, 20, 0},
      {"blue", ParamKind::Int, [](F& f, int i) -> void* { return &f.tones[i].blue; }, 0, 3, -100,
       100, 0, -50, 0},
      {"flag", ParamKind::Int, [](F& f, int i) -> void* { return &f.tones[i].flag; }, 0, 3, kIntMin,
       kIntMax, 1, 1, 1},
  };
  return table;
}

cColorBalanceFilter::cColorBalanceFilter() {
  for (int v = 0; v < 256; ++v) {
    const float x = std::pow(static_cast<float>(v) / 255.0f, 0.2f) * 255.99f;
    weights[Shadows][v] = static_cast<std::int32_t>(255.0f - x);
    weights[MidTones][v] = v;
    weights[Highlights][v] = static_cast<std::int32_t>(x);
  }
  WriteParameters(Preset::Constructed);
}

bool cColorBalanceFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                                const cRect&, const cRect&, Pattern::cProgress& progress) {
  const cColorBalanceFilter p = Clamped();
  // Each byte's result depends on its own value and channel alone.
  cChannelTables tables;
  const auto shift = [&p](int x, std::int32_t cTone::*channel) {
    int sum = x;
    for (int k = 0; k < 3; ++k) sum += p.weights[k][x] * (p.tones[k].*channel) / 255;
    return ClampByte(sum);
  };
  for (int x = 0; x < 256; ++x) {
    tables.red[x] = shift(x, &cTone::red);
    tables.green[x] = shift(x, &cTone::green);
    tables.blue[x] = shift(x, &cTone::blue);
  }
  const bool done = RunPixelRows(target, source, progress, true,
                                 [&tables](std::uint8_t* t, const std::uint8_t* s, std::int32_t w) {
                                   MapChannels(t, s, w, tables);
                                 });
  progress.SetRange(0);
  return done && !progress.IsCancelled();
}

}  // namespace Morlaven
