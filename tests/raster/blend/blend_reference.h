/*
 * Lays one source pixel on one target pixel in plain integers. Lay scales the source alpha by
 * opacity and mask; modes 0 to 22 then get a blended colour, per byte from Channel or through
 * ToHsl and FromHsl, and mix it in by coverage. Modes 24, 28, 29 and 30 have formulas of their
 * own, and other modes return the target unchanged.
 */
#pragma once
// A slow reference of the blend-mode pixel rules, written step by step from
// their description: no opaque or transparent shortcut, its own HSL
// conversion, and floor / truncation spelled out.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

namespace BlendReference {

using Px = std::array<int, 4>;  // B, G, R, A

inline int Floor(int a, int b) { return a / b; }  // operands are non-negative here
inline int Trunc(int a, int b) {
  const int q = std::abs(a) / std::abs(b);
  // The sign goes back on after the division, so -7 by 2 gives -3, not -4.
  return (a < 0) != (b < 0) ? -q : q;
}

struct Hsl {
  int h, s, l;
};

inline Hsl ToHsl(int r, int g, int b) {
  const int mx = std::max({r, g, b}), mn = std::min({r, g, b});
  const int l = Floor(mx + mn, 2);
  // Greys must leave here: delta would be 0 below, and for black sigma too.
  if (mx == mn) return {0, 0, l};
  const int delta = mx - mn;
  const int sigma = l > 128 ? 510 - mx - mn : mx + mn;
  const int s = Floor(delta * 255, sigma);
  int h;
  // Red wins ties. Adding 360 wraps a negative hue: r 255, g 0, b 128 gives -30, kept as 330.
  if (r == mx)
    h = (Trunc((g - b) * 60, delta) + 360) % 360;
  else if (g == mx)
    h = Trunc((b - r) * 60, delta) + 120;
  else
    h = Trunc((r - g) * 60, delta) + 240;
  return {h, s, l};
}

inline int HueChannel(int m1, int m2, int h) {
  // A hue shifted by 120 lies between -120 and 479, so one turn is enough; 360 itself stays and
  // yields m1, as 0 does.
  if (h > 360) h -= 360;
  if (h < 0) h += 360;
  if (h < 60) return m1 + Floor((m2 - m1) * h, 60);
  if (h < 180) return m2;
  if (h < 240) return m1 + Floor((m2 - m1) * (240 - h), 60);
  return m1;
}

// Returns B, G, R.
inline std::array<int, 3> FromHsl(Hsl c) {
  if (c.s == 0) return {c.l, c.l, c.l};
  const int m2 = c.l <= 127 ? Floor(c.l * (c.s + 255), 255) : c.l + c.s - Floor(c.s * c.l, 255);
  // Mirrors m2 around the lightness: l 100 with s 255 gives m2 200 and m1 0.
  const int m1 = 2 * c.l - m2;
  return {HueChannel(m1, m2, c.h - 120), HueChannel(m1, m2, c.h), HueChannel(m1, m2, c.h + 120)};
}

inline int Channel(int mode, int s, int d) {
  switch (mode) {
    case 1: case 9: return std::min(s + d, 255);
    case 2: return Floor(s + d, 2);
    case 3: case 21: return s + d >= 255 ? s + d - 255 : 0;
    case 4: {
      if (s == 0) return 0;
      const int c = Trunc((d - 255) * 256, s);
      return c < -255 ? 0 : c + 255;
    }
    case 6: return s == 255 ? 255 : std::min(Floor(d * 256, 255 - s), 255);
    case 7: return std::min(s, d);
    case 8: return std::abs(d - s);
    case 10: return s + d - Floor(2 * s * d, 255);
    case 11: return s >= 128 ? 255 + Trunc(2 * (s - 255) * (255 - d), 255) : Floor(2 * s * d, 255);
    case 13: return std::max(s, d);
    case 14: return Floor(s * d, 255);
    case 15: return 255 - std::abs(255 - s - d);
    case 16: return d >= 128 ? 255 + Trunc(2 * (d - 255) * (255 - s), 255) : Floor(2 * s * d, 255);
    case 17: return s >= 128 ? std::max(d, 2 * s - 256) : std::min(d, 2 * s);
    // Divides by 256, unlike q in case 20, so two zero bytes give 1, not 0.
    case 19: return 255 - Floor((255 - s) * (255 - d), 256);
    case 20: {
      const int p = Floor(s * d, 255);
      const int q = 255 - Floor((255 - s) * (255 - d), 255);
      return p + Trunc(d * (q - p), 255);
    }
  }
  return s;
}

inline bool IsColourModel(int mode) { return mode == 5 || mode == 12 || mode == 18 || mode == 22; }

// mask < 0: no mask in use.
inline Px Lay(int mode, Px d, const Px& s, int op, int mask) {
  if (mask == 0) return d;
  const int v = Floor(s[3] * op, 255);
  if (mode >= 0 && mode <= 22) {
    const int w = mask < 0 ? v : Floor(v * mask, 255);
    // At weight 0 a colour-model mode goes on, because over a transparent target it still takes
    // the source's colour bytes, with alpha 0.
    if (!IsColourModel(mode) && w == 0) return d;
    if (d[3] == 0) return {s[0], s[1], s[2], w};
    if (w == 0) return d;
    std::array<int, 3> b;
    if (IsColourModel(mode)) {
      const Hsl hs = ToHsl(s[2], s[1], s[0]), hd = ToHsl(d[2], d[1], d[0]);
      Hsl r = hd;
      if (mode == 5) r = {hs.h, hs.s, hd.l};
      if (mode == 12) r = {hs.h, hd.s, hd.l};
      if (mode == 18) r = {hd.h, hs.s, hd.l};
      if (mode == 22) r = {hd.h, hd.s, hs.l};
      b = FromHsl(r);
    } else {
      for (int c = 0; c < 3; ++c) b[c] = Channel(mode, s[c], d[c]);
    }
    const int da = d[3];
    const int a = w + Floor((255 - w) * da + 127, 255);
    // The divisor is at least 1, as w is not 0 here. With w and da both 128, a is 192 and w2 170.
    const int w2 = Floor(w * 255, a);
    Px out;
    for (int c = 0; c < 3; ++c) {
      // Two separate floors can lose 1 (100 and 100 at da 128 give 99), so mode 0 takes the source
      // byte directly.
      const int m = mode == 0 ? s[c] : Floor(s[c] * (255 - da), 255) + Floor(b[c] * da, 255);
      out[c] = d[c] + Trunc((m - d[c]) * w2, 255);
    }
    out[3] = a;
    return out;
  }
  switch (mode) {
    case 24: {
      const int e = mask < 0 ? v : Floor(v * mask, 255);
      if (e == 0) return d;
      // Equal alphas pass this test and keep the colour bytes under alpha 0.
      if (d[3] < e) return {0, 0, 0, 0};
      d[3] -= e;
      return d;
    }
    case 28: return {s[0], s[1], s[2], mask < 0 ? v : Floor(v * mask, 255)};
    case 29:
      if (d[3] == 0) return {s[0], s[1], s[2], mask < 0 ? v : Floor(v * mask, 255)};
      if (mask < 0) {
        for (int c = 0; c < 4; ++c) d[c] += Trunc(op * (s[c] - d[c]), 255);
      } else {
        // With a mask, opacity reaches only the alpha, through v.
        for (int c = 0; c < 3; ++c) d[c] += Trunc(mask * (s[c] - d[c]), 255);
        d[3] += Trunc(mask * (v - d[3]), 255);
      }
      return d;
    case 30:
      // Source red scales the target's alpha; a mask replaces the opacity instead of multiplying
      // it.
      d[3] = Floor(Floor(s[2] * (mask < 0 ? op : mask), 255) * d[3], 255);
      return d;
  }
  return d;  // no kernel
}

}  // namespace BlendReference
