#pragma once
// The per-pixel rules of the blend modes, shared by every compositing family
// (same size, scaled, transformed). Pixels are B, G, R, A bytes with straight
// alpha. Everything is integer and defined to the bit: ⌊x / 255⌋ on
// non-negative values, truncation towards zero where a difference can be
// negative (so moving up and moving down round alike towards the old value).
//
// A rule is a struct with
//   static void Lay(std::uint8_t* d, const std::uint8_t* s, int op)          (no mask)
//   static void LayMasked(std::uint8_t* d, const std::uint8_t* s, int op, int m)  (m != 0)
// A mask byte of 0 leaves the pixel untouched in every rule; callers skip it.
#include <algorithm>
#include <cstdint>

#include "raster/color.h"

namespace Painter::BlendPixel {

// --- colour formulas B(s, d), one channel, s and d 0..255 ---

struct Add {
  static int B(int s, int d) { return std::min(s + d, 255); }
};
struct Average {
  static int B(int s, int d) { return (s + d) / 2; }
};
struct LinearBurn {
  static int B(int s, int d) { return s + d >= 255 ? s + d - 255 : 0; }
};
struct ColorBurn {
  static int B(int s, int d) {
    if (s == 0) return 0;
    const int c = ((d - 255) * 256) / s;
    return c < -255 ? 0 : c + 255;
  }
};
struct ColorDodge {
  static int B(int s, int d) { return s == 255 ? 255 : std::min(d * 256 / (255 - s), 255); }
};
struct Darken {
  static int B(int s, int d) { return std::min(s, d); }
};
struct Difference {
  static int B(int s, int d) { return s > d ? s - d : d - s; }
};
struct Exclusion {
  static int B(int s, int d) { return s + d - 2 * s * d / 255; }
};
struct HardLight {
  static int B(int s, int d) {
    return s >= 128 ? 255 + (2 * (s - 255) * (255 - d)) / 255 : 2 * s * d / 255;
  }
};
struct Lighten {
  static int B(int s, int d) { return std::max(s, d); }
};
struct Multiply {
  static int B(int s, int d) { return s * d / 255; }
};
struct Negation {
  static int B(int s, int d) {
    const int t = 255 - s - d;
    return 255 - (t < 0 ? -t : t);
  }
};
struct Overlay {
  static int B(int s, int d) {
    return d >= 128 ? 255 + (2 * (d - 255) * (255 - s)) / 255 : 2 * s * d / 255;
  }
};
struct PinLight {
  static int B(int s, int d) { return s >= 128 ? std::max(d, 2 * s - 256) : std::min(d, 2 * s); }
};
struct Screen {
  static int B(int s, int d) { return 255 - (255 - s) * (255 - d) / 256; }
};
struct SoftLight {
  static int B(int s, int d) {
    const int p = s * d / 255;
    const int q = 255 - (255 - s) * (255 - d) / 255;
    return p + (d * (q - p)) / 255;
  }
};

// Per-channel formulas as a whole-pixel result b[0..2] (B, G, R).
template <class F>
struct PerChannel {
  static constexpr bool kMixes = true;
  static constexpr bool kTransparentFirst = false;
  static void Result(const std::uint8_t* s, const std::uint8_t* d, int* b) {
    for (int c = 0; c < 3; ++c) b[c] = F::B(s[c], d[c]);
  }
};

struct Normal {
  static constexpr bool kMixes = false;  // M = s: the target's transparency does not mix
  static constexpr bool kTransparentFirst = false;
  static void Result(const std::uint8_t* s, const std::uint8_t*, int* b) {
    b[0] = s[0];
    b[1] = s[1];
    b[2] = s[2];
  }
};

// The colour-model modes take components of the integer HSL of both pixels.
// Which component comes from the source: hue, saturation, lightness.
template <bool kHue, bool kSaturation, bool kLightness>
struct Hsl {
  static constexpr bool kMixes = true;
  static constexpr bool kTransparentFirst = true;  // a transparent target takes the source first
  static void Result(const std::uint8_t* s, const std::uint8_t* d, int* b) {
    cHueSatColor hs, hd;
    RGBToHSL(hs, s[2], s[1], s[0]);
    RGBToHSL(hd, d[2], d[1], d[0]);
    cHueSatColor r;
    r.hue = kHue ? hs.hue : hd.hue;
    r.saturation = kSaturation ? hs.saturation : hd.saturation;
    r.lightness = kLightness ? hs.lightness : hd.lightness;
    std::uint8_t px[4];
    HSLToRGB(r, px, 0);
    b[0] = px[0];
    b[1] = px[1];
    b[2] = px[2];
  }
};
using HslColor = Hsl<true, true, false>;
using HslHue = Hsl<true, false, false>;
using HslSaturation = Hsl<false, true, false>;
using HslValue = Hsl<false, false, true>;

// The general rule of modes 0 to 22 with weight w = ⌊v × m / 255⌋ (or v).
template <class F>
inline void LayWeighted(std::uint8_t* d, const std::uint8_t* s, int w) {
  const int da = d[3];
  if constexpr (F::kTransparentFirst) {
    if (da == 0) {
      d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = std::uint8_t(w);
      return;
    }
    if (w == 0) return;
  } else {
    if (w == 0) return;
    if (da == 0) {
      d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = std::uint8_t(w);
      return;
    }
  }
  int b[3];
  F::Result(s, d, b);
  if (da == 255) {  // M = b, A = 255, w' = w
    for (int c = 0; c < 3; ++c) d[c] = std::uint8_t(d[c] + (b[c] - d[c]) * w / 255);
    return;
  }
  const int a = w + ((255 - w) * da + 127) / 255;
  const int w2 = w * 255 / a;
  for (int c = 0; c < 3; ++c) {
    const int m = F::kMixes ? s[c] * (255 - da) / 255 + b[c] * da / 255 : b[c];
    d[c] = std::uint8_t(d[c] + (m - d[c]) * w2 / 255);
  }
  d[3] = std::uint8_t(a);
}

template <class F>
struct General {
  static void Lay(std::uint8_t* d, const std::uint8_t* s, int op) {
    LayWeighted<F>(d, s, s[3] * op / 255);
  }
  static void LayMasked(std::uint8_t* d, const std::uint8_t* s, int op, int m) {
    LayWeighted<F>(d, s, s[3] * op / 255 * m / 255);
  }
};

// The blend-over rule of the composite filters: the colour bytes of `top`
// (its alpha byte is not read) laid onto the straight-alpha `base` at opacity
// o with the per-channel formula F. It is the general rule above with the
// weight o, so the filters and the layer kernels cannot drift apart.
template <class F>
inline void BlendModeOver(std::uint8_t* base, const std::uint8_t* top, int o) {
  LayWeighted<PerChannel<F>>(base, top, o);
}

struct Erase {
  static void Apply(std::uint8_t* d, int e) {
    if (e == 0) return;
    if (d[3] < e) {
      StorePixel(d, 0);
      return;
    }
    d[3] = std::uint8_t(d[3] - e);
  }
  static void Lay(std::uint8_t* d, const std::uint8_t* s, int op) { Apply(d, s[3] * op / 255); }
  static void LayMasked(std::uint8_t* d, const std::uint8_t* s, int op, int m) {
    Apply(d, s[3] * op / 255 * m / 255);
  }
};

struct Replace {
  static void Lay(std::uint8_t* d, const std::uint8_t* s, int op) {
    d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = std::uint8_t(s[3] * op / 255);
  }
  static void LayMasked(std::uint8_t* d, const std::uint8_t* s, int op, int m) {
    d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = std::uint8_t(s[3] * op / 255 * m / 255);
  }
};

struct Mix {
  static void Lay(std::uint8_t* d, const std::uint8_t* s, int op) {
    if (d[3] == 0) {
      d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = std::uint8_t(s[3] * op / 255);
      return;
    }
    for (int c = 0; c < 4; ++c) d[c] = std::uint8_t(d[c] + op * (s[c] - d[c]) / 255);
  }
  static void LayMasked(std::uint8_t* d, const std::uint8_t* s, int op, int m) {
    const int v = s[3] * op / 255;
    if (d[3] == 0) {
      d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = std::uint8_t(v * m / 255);
      return;
    }
    for (int c = 0; c < 3; ++c) d[c] = std::uint8_t(d[c] + m * (s[c] - d[c]) / 255);
    d[3] = std::uint8_t(d[3] + m * (v - d[3]) / 255);
  }
};

struct MaskAlpha {
  static void Lay(std::uint8_t* d, const std::uint8_t* s, int op) {
    d[3] = std::uint8_t(s[2] * op / 255 * d[3] / 255);
  }
  static void LayMasked(std::uint8_t* d, const std::uint8_t* s, int, int m) {
    d[3] = std::uint8_t(s[2] * m / 255 * d[3] / 255);
  }
};

}  // namespace Painter::BlendPixel
