#pragma once
// Exact integer colour arithmetic shared by every drawing path. Pixels are four
// bytes B, G, R, A with straight alpha; a colour is 0xAARRGGBB. Divisions
// truncate toward zero, as stored pictures were produced that way.
#include <cstdint>
#include <cstring>

namespace Painter {

using Color = std::uint32_t;

constexpr Color MakeColor(int r, int g, int b, int a = 255) {
  return (Color(a & 255) << 24) | (Color(r & 255) << 16) | (Color(g & 255) << 8) | Color(b & 255);
}
constexpr int ColorAlpha(Color c) { return int(c >> 24); }
constexpr int ColorRed(Color c) { return int((c >> 16) & 255); }
constexpr int ColorGreen(Color c) { return int((c >> 8) & 255); }
constexpr int ColorBlue(Color c) { return int(c & 255); }

inline Color LoadPixel(const std::uint8_t* p) {
  Color c;
  std::memcpy(&c, p, 4);
  return c;
}
inline void StorePixel(std::uint8_t* p, Color c) { std::memcpy(p, &c, 4); }

struct cHueSatColor {
  std::int16_t hue = 0;          // degrees 0..359
  std::uint8_t saturation = 0;   // 0..255
  std::uint8_t lightness = 0;    // lightness for HSL, value for HSV
  friend bool operator==(const cHueSatColor&, const cHueSatColor&) = default;
};

namespace detail {
// c + w * (s - c) / 255 on the three colour bytes.
inline void MixChannels(std::uint8_t* pixel, Color color, int w) {
  const int s[3] = {ColorBlue(color), ColorGreen(color), ColorRed(color)};
  for (int i = 0; i < 3; ++i) pixel[i] = std::uint8_t(pixel[i] + w * (s[i] - pixel[i]) / 255);
}
}  // namespace detail

// Source-over of the colour onto the pixel.
inline void BlendColorOntoPixel(std::uint8_t* pixel, Color color) {
  const int sa = ColorAlpha(color);
  if (sa == 255) {
    StorePixel(pixel, color);
    return;
  }
  if (sa == 0) return;
  const int da = pixel[3];
  if (da == 0) {
    StorePixel(pixel, color);
    return;
  }
  if (da == 255) {
    detail::MixChannels(pixel, color, sa);
    return;
  }
  const int a = (255 * sa + (255 - sa) * da + 127) / 255;
  detail::MixChannels(pixel, color, 255 * sa / a);
  pixel[3] = std::uint8_t(a);
}

// Source-over with the colour's alpha first scaled by the coverage byte.
inline void BlendColorWithCoverage(std::uint8_t* pixel, Color color, std::uint8_t coverage) {
  const int e = ColorAlpha(color) * coverage / 255;
  const int da = pixel[3];
  if (da == 0) {
    StorePixel(pixel, (color & 0x00FFFFFFu) | (Color(e) << 24));
    return;
  }
  if (e == 0) return;
  const int a = e + ((255 - e) * da + 127) / 255;
  detail::MixChannels(pixel, color, e * 255 / a);
  pixel[3] = std::uint8_t(a);
}

// Destination-over: the colour goes behind the pixel.
inline void BlendColorBehindPixel(std::uint8_t* pixel, Color color) {
  const int sa = ColorAlpha(color);
  const int da = pixel[3];
  if (sa == 0 || da == 255) return;
  if (da == 0) {
    StorePixel(pixel, color);
    return;
  }
  const int k = (255 - da) * sa / 255;
  const int a = da + k;
  const int s[3] = {ColorBlue(color), ColorGreen(color), ColorRed(color)};
  for (int i = 0; i < 3; ++i) pixel[i] = std::uint8_t((pixel[i] * da + s[i] * k) / a);
  pixel[3] = std::uint8_t(a);
}

// Per-pixel callbacks of the transformed per-pixel copy.
void MakeGreyFromRed(std::uint8_t* target, Color source, void* user);
// user points at a Color; the source's inverse red scales its alpha.
void BlendColorByInverseRed(std::uint8_t* target, Color source, void* user);

cHueSatColor& RGBToHSL(cHueSatColor& out, int r, int g, int b);
void HSLToRGB(const cHueSatColor& hsl, std::uint8_t* outPixel, std::uint8_t alpha);
cHueSatColor& RGBToHSV(cHueSatColor& out, int r, int g, int b);
void HSVToRGB(const cHueSatColor& hsv, std::uint8_t* outPixel, std::uint8_t alpha);
Color HSVToColor(int hue, int saturation, int value, int alpha = 255);
// BT.601 studio range; yuva holds Y, U, V, A.
void YUVToRGB(const std::uint8_t* yuva, std::uint8_t* outPixel);

}  // namespace Painter
