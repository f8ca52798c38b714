/*
 * Converts colours between RGB and HSL or HSV, and from YUV to RGB, in integer arithmetic, and
 * supplies two per-pixel callbacks. Both conversions from RGB share HueOf; on the way back HSL
 * builds each channel with HueToChannel, while HSV weighs the channels itself. Results are written
 * as B, G, R, A bytes, and no state is kept between calls.
 */
#include "raster/color.h"

#include <algorithm>

namespace Painter {

void MakeGreyFromRed(std::uint8_t* target, Color source, void*) {
  const std::uint8_t r = std::uint8_t(ColorRed(source));
  target[0] = target[1] = target[2] = r;
  target[3] = 255;
}

// Red 55 with a colour alpha of 128 gives k = 200 * 128 / 255 = 100; red 255 gives 0, which leaves
// the target untouched.
void BlendColorByInverseRed(std::uint8_t* target, Color source, void* user) {
  const Color color = *static_cast<const Color*>(user);
  const int k = (255 - ColorRed(source)) * ColorAlpha(color) / 255;
  BlendColorOntoPixel(target, (color & 0x00FFFFFFu) | (Color(k) << 24));
}

namespace {

// Rises from m1 to m2 over 0 to 60 degrees, holds to 180, falls back by 240. A single correction
// is enough for h from -360 to 720.
int HueToChannel(int m1, int m2, int h) {
  if (h > 360)
    h -= 360;
  else if (h < 0)
    h += 360;
  if (h < 60) return m1 + (m2 - m1) * h / 60;
  if (h < 180) return m2;
  if (h >= 240) return m1;
  return m1 + (m2 - m1) * (240 - h) / 60;
}

// d must not be 0, so callers handle greys first. Only the red sector can go negative: (200, 50,
// 100) gives -20, wrapped to 340.
int HueOf(int r, int g, int b, int max, int d) {
  if (r == max) return ((g - b) * 60 / d + 360) % 360;
  if (g == max) return (b - r) * 60 / d + 120;
  return (r - g) * 60 / d + 240;
}

}  // namespace

cHueSatColor& RGBToHSL(cHueSatColor& out, int r, int g, int b) {
  const int max = std::max({r, g, b}), min = std::min({r, g, b});
  const int l = (max + min) / 2;
  out.lightness = std::uint8_t(l);
  if (max == min) {
    out.saturation = 0;
    out.hue = 0;
    return out;
  }
  const int d = max - min;
  int t = max + min;
  // Lighter colours measure saturation against the distance to white. The result cannot be 0 here,
  // because max and min differ.
  if (l > 128) t = 510 - t;
  out.saturation = std::uint8_t(255 * d / t);
  out.hue = std::int16_t(HueOf(r, g, b, max, d));
  return out;
}

void HSLToRGB(const cHueSatColor& hsl, std::uint8_t* out, std::uint8_t alpha) {
  const int s = hsl.saturation, l = hsl.lightness;
  // m2 is the largest channel and m1 the smallest. Saturation 153 and lightness 125 give 200 and
  // 50; hue 340 then restores (200, 50, 100).
  const int m2 = l > 127 ? s + l - s * l / 255 : (s + 255) * l / 255;
  const int m1 = 2 * l - m2;
  if (s == 0) {
    out[0] = out[1] = out[2] = std::uint8_t(l);
  } else {
    const int h = hsl.hue % 360;  // sign kept
    out[2] = std::uint8_t(HueToChannel(m1, m2, h + 120));
    out[1] = std::uint8_t(HueToChannel(m1, m2, h));
    out[0] = std::uint8_t(HueToChannel(m1, m2, h - 120));
  }
  out[3] = alpha;
}

cHueSatColor& RGBToHSV(cHueSatColor& out, int r, int g, int b) {
  const int max = std::max({r, g, b}), min = std::min({r, g, b});
  out.lightness = std::uint8_t(max);
  out.saturation = std::uint8_t(max == 0 ? 0 : (max - min) * 255 / max);
  out.hue = std::int16_t(max == min ? 0 : HueOf(r, g, b, max, max - min));
  return out;
}

void HSVToRGB(const cHueSatColor& hsv, std::uint8_t* out, std::uint8_t alpha) {
  const int h = ((hsv.hue % 360) + 360) % 360;
  // Each weight, 0 to 60, says how far its channel drops below the value; 15300 is 60 * 255. Hue
  // 30 at full saturation and value 200 gives (200, 100, 0).
  int wr, wg, wb;
  if (h < 120) {
    wr = std::max(h - 60, 0);
    wg = std::max(60 - h, 0);
    wb = 60;
  } else if (h < 240) {
    wr = 60;
    wg = std::max(h - 180, 0);
    wb = std::max(180 - h, 0);
  } else {
    wr = std::max(300 - h, 0);
    wg = 60;
    wb = std::max(h - 300, 0);
  }
  const int s = hsv.saturation, v = hsv.lightness;
  out[2] = std::uint8_t((15300 - wr * s) * v / 15300);
  out[1] = std::uint8_t((15300 - wg * s) * v / 15300);
  out[0] = std::uint8_t((15300 - wb * s) * v / 15300);
  out[3] = alpha;
}

Color HSVToColor(int hue, int saturation, int value, int alpha) {
  cHueSatColor hsv;
  hsv.hue = std::int16_t(hue);
  hsv.saturation = std::uint8_t(saturation);
  hsv.lightness = std::uint8_t(value);
  std::uint8_t px[4];
  HSVToRGB(hsv, px, std::uint8_t(alpha));
  return LoadPixel(px);
}

void YUVToRGB(const std::uint8_t* yuva, std::uint8_t* out) {
  const int y = yuva[0] - 16, u = yuva[1] - 128, v = yuva[2] - 128;
  // The factors are scaled by 256, and the added 128 rounds before the shift. Y = 235 with neutral
  // chroma gives 65390 >> 8 = 255.
  auto clamp = [](int x) { return std::uint8_t(std::clamp(x >> 8, 0, 255)); };
  out[2] = clamp(298 * y + 409 * v + 128);
  out[1] = clamp(298 * y - 100 * u - 208 * v + 128);
  out[0] = clamp(298 * y + 516 * u + 128);
  out[3] = yuva[3];
}

}  // namespace Painter
