#include "filters/hue_balance_filters.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "filters/core/pixel_rows.h"
#include "raster/exact_divide.h"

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

// n / d truncated toward zero for d in 1..510, through reciprocals: the
// conversions below divide twice per pixel by such values.
class cDivisors {
 public:
  cDivisors() {
    for (std::uint32_t d = 1; d < 511; ++d) divisors_[d] = Painter::cExactDivisor(d);
  }
  int Divide(int n, int d) const {
    const std::uint32_t q = divisors_[d].Divide(static_cast<std::uint32_t>(n < 0 ? -n : n));
    return n < 0 ? -static_cast<int>(q) : static_cast<int>(q);
  }

 private:
  Painter::cExactDivisor divisors_[511];
};

const cDivisors& Divisors() {
  static const cDivisors divisors;
  return divisors;
}

// Painter::RGBToHSL and Painter::HSLToRGB, inlined with reciprocal division;
// the results are the same to the bit (the tests compare them).
struct cHsl {
  int h, s, l;
};

inline cHsl ToHsl(int r, int g, int b, const cDivisors& div) {
  const int max = std::max({r, g, b}), min = std::min({r, g, b});
  const int l = (max + min) / 2;
  if (max == min) return {0, 0, l};
  const int d = max - min;
  int t = max + min;
  if (l > 128) t = 510 - t;
  const int s = static_cast<std::uint8_t>(div.Divide(255 * d, t));
  int h;
  if (r == max)
    h = (div.Divide((g - b) * 60, d) + 360) % 360;
  else if (g == max)
    h = div.Divide((b - r) * 60, d) + 120;
  else
    h = div.Divide((r - g) * 60, d) + 240;
  return {h, s, l};
}

inline int HueToChannel(int m1, int m2, int h) {
  if (h > 360)
    h -= 360;
  else if (h < 0)
    h += 360;
  if (h < 60) return m1 + (m2 - m1) * h / 60;
  if (h < 180) return m2;
  if (h >= 240) return m1;
  return m1 + (m2 - m1) * (240 - h) / 60;
}

inline void FromHsl(const cHsl& c, std::uint8_t* out, std::uint8_t alpha) {
  const int s = c.s, l = c.l;
  if (s == 0) {
    out[0] = out[1] = out[2] = static_cast<std::uint8_t>(l);
  } else {
    const int m2 = l > 127 ? s + l - s * l / 255 : (s + 255) * l / 255;
    const int m1 = 2 * l - m2;
    const int h = static_cast<std::int16_t>(c.h) % 360;  // sign kept
    out[2] = static_cast<std::uint8_t>(HueToChannel(m1, m2, h + 120));
    out[1] = static_cast<std::uint8_t>(HueToChannel(m1, m2, h));
    out[0] = static_cast<std::uint8_t>(HueToChannel(m1, m2, h - 120));
  }
  out[3] = alpha;
}

// The run's parameters, with the records that change nothing left out.
struct cAdjustment {
  explicit cAdjustment(const cHSBAdjustFilter& p) : p(p) {
    for (int k = 1; k <= 6; ++k) {
      const auto& r = p.ranges[k];
      if (r.hue != 0 || r.saturation != 0 || r.brightness != 0) active[count++] = k;
    }
  }
  const cHSBAdjustFilter& p;
  int active[6] = {};
  int count = 0;
};

void AdjustPixel(const cAdjustment& a, const cDivisors& div, std::uint8_t* t,
                 const std::uint8_t* s) {
  if (s[3] == 0) {
    t[0] = t[1] = t[2] = t[3] = 0;
    return;
  }
  const cHSBAdjustFilter& p = a.p;
  cHsl c = ToHsl(s[2], s[1], s[0], div);
  if (p.colorize) {
    c.h = static_cast<std::int16_t>(p.colorizeHue);
    c.s = static_cast<std::uint8_t>(p.colorizeSaturation * 255 / 100);
    c.l = Clamp255(c.l + p.colorizeBrightness);
  } else {
    for (int i = 0; i < a.count; ++i) {
      const int k = a.active[i];
      const auto& r = p.ranges[k];
      // The range acts on hues near its own centre (not on every pixel when
      // its hue shift is 0).
      const int d = HueDistance(c.h, 60 * k);
      if (d < 60) {
        c.h = ((60 - d) * r.hue / 60 + c.h + 360) % 360;
        c.s = Clamp255(c.s + r.saturation);
        c.l = Clamp255(c.l + r.brightness);
      }
    }
    const auto& m = p.ranges[0];
    c.h = (c.h + m.hue + 360) % 360;
    c.s = Clamp255(c.s + m.saturation);
    c.l = Clamp255(c.l + m.brightness);
  }
  FromHsl(c, t, s[3]);
}

}  // namespace

bool cHSBAdjustFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                             const cRect&, const cRect&, Pattern::cProgress& progress) {
  const cHSBAdjustFilter p = Clamped();
  const cAdjustment adjustment(p);
  const cDivisors& div = Divisors();
  const bool done =
      RunPixelRows(target, source, progress, true,
                   [&adjustment, &div](std::uint8_t* t, const std::uint8_t* s, std::int32_t w) {
                     for (std::int32_t x = 0; x < w; ++x, t += 4, s += 4)
                       AdjustPixel(adjustment, div, t, s);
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
  const bool done = RunChannelTables(target, source, progress, tables);
  progress.SetRange(0);
  return done && !progress.IsCancelled();
}

}  // namespace Morlaven
