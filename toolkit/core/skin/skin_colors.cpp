/*
 * Works out the skin's colours with integer HSL, HSV and YUV arithmetic, so that one face colour
 * leads to matching shades, lines and text. DeriveSkinColors fills a set in an order that matters,
 * because later entries read earlier ones. The picture functions rewrite 32-bit pixels in place,
 * with bytes in the order blue, green, red, alpha. The glossy functions turn a colour into YUV
 * stops and back into colours, which then fill two adjoining halves.
 */
#include "toolkit/core/skin/skin_colors.h"

#include <algorithm>

namespace Skin {

using Painter::Color;
using Painter::cHueSatColor;

namespace {

cHueSatColor HslOf(Color c) {
  cHueSatColor hsl;
  return Painter::RGBToHSL(hsl, Painter::ColorRed(c), Painter::ColorGreen(c), Painter::ColorBlue(c));
}

Color FromHsl(int hue, int saturation, int lightness) {
  cHueSatColor hsl;
  hsl.hue = std::int16_t(hue);
  hsl.saturation = std::uint8_t(saturation);
  hsl.lightness = std::uint8_t(lightness);
  std::uint8_t px[4];
  Painter::HSLToRGB(hsl, px, 255);
  return Painter::LoadPixel(px);
}

// Text readable on a surface of the lightness: black above the threshold, else a
// grey lifted by `lift`.
Color TextOn(int lightness, int threshold, int lift) {
  // A lightness equal to the threshold still counts as dark: with threshold 128 and lift 100, 128
  // gives grey 228 and 129 gives black.
  return lightness > threshold ? Grey(0) : Grey(std::min(lightness + lift, 255));
}

}  // namespace

const cSkinColorSet& DefaultSkinColors() {
  static const cSkinColorSet defaults = {
      0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000, 0xFF777777, 0xFF999999, 0xFFEEEEEE, 0xFFDDDDDD,
      0xFFCCCCCC, 0xFF333333, 0xFF222222, 0xFF000000, 0x00000000, 0xFF0000FF, 0xFF000000,
      0xFF000000, 0xFF777777, 0xFF555555, 0xFF444444, 0xFF999999, 0xFFFFFFFF, 0xFFCCCCCC,
      0xFF333333, 0xFFFFFFFF, 0xFF000000, 0xFF00FF00, 0xFFFFFF00, 0xFF0066CC, 0xFFFFFFFF,
      0xFF808080,
  };
  return defaults;
}

void DeriveSkinColors(cSkinColorSet& set, const cSkinBaseColors& base) {
  const cHueSatColor face = HslOf(base.Face);
  const int h = face.hue, s = face.saturation, L = face.lightness;

  // Colour 3 reads the set's colour 10 before it is replaced.
  const cHueSatColor old10 = HslOf(set[FaceTextColor]);
  const int t = old10.lightness;
  // The shift by 80 cannot leave 0..255: 0 gives 80 and 255 gives 175. Since the old colour 10 is
  // an input, deriving twice into one set can change this colour even with equal base colours.
  set[TextContrastColor] = FromHsl(old10.hue, old10.saturation, t > 127 ? t - 80 : t + 80);

  const int l0 = std::min(L * 150 / 100, 255);
  const int l1 = std::min(l0 * 94 / 100, 255);
  set[WindowBackColor] = FromHsl(h, s * 50 / 100, l0);
  set[WindowBackDarkColor] = FromHsl(h, s * 50 / 100, l1);
  // Judged by the darker window shade, not by the face: L = 100 gives l1 = 141 and black text
  // here, while FaceTextColor becomes grey 200.
  set[WindowTextColor] = l1 > 128 ? Grey(0) : Grey(std::min(L + 128, 255));
  set[FaceColor] = FromHsl(h, s, L);
  const int l5 = std::min(L * 140 / 100, 255);
  set[FaceLightColor] = FromHsl(h, s, l5);
  // The cap of 248 keeps the shade of a bright face short of white: L = 240 would otherwise give
  // 276.
  set[FaceShadeColor] = FromHsl(h, s, std::min(L * 115 / 100, 248));
  set[FacePressedColor] = FromHsl(h, s, L);
  set[LineColor] = FromHsl(h, s / 2, std::min(L * 70 / 100, 255));
  set[LineDarkColor] = FromHsl(h, s / 2, std::min(L * 30 / 100, 255));
  set[FaceTextColor] = TextOn(L, 128, 100);
  set[FaceLightTextColor] = TextOn(l5, 128, 100);
  set[LinkTextColor] = L > 128 ? FromHsl(240, 204, std::max(L - 100, 0))
                               : FromHsl(240, 204, std::min(L + 150, 255));
  set[ButtonTextColor] = set[FaceTextColor];
  // Judged by the 60 percent lightness that LineMidColor gets, not by the 70 percent of LineColor:
  // L = 200 gives 120, hence grey 220.
  set[LineTextColor] = TextOn(std::min(L * 60 / 100, 255), 128, 100);
  set[DisabledTextColor] = L > 128 ? Grey(80) : Grey(std::min(L + 80, 255));
  set[FaceCopyColor] = set[FacePressedColor];

  cHueSatColor caption;
  Painter::RGBToHSV(caption, Painter::ColorRed(base.Caption), Painter::ColorGreen(base.Caption),
                    Painter::ColorBlue(base.Caption));
  // After RGBToHSV the lightness field holds the HSV value, so halving it darkens the caption and
  // keeps its hue and saturation.
  caption.lightness = std::uint8_t(caption.lightness / 2);
  std::uint8_t px[4];
  Painter::HSVToRGB(caption, px, 255);
  set[CaptionDarkColor] = Painter::LoadPixel(px);

  set[FaceCopy2Color] = set[FaceColor];
  // Read back from the stored colour, so FacePressedColor must be set before this point.
  const cHueSatColor pressed = HslOf(set[FacePressedColor]);
  const int l7 = pressed.lightness;
  set[FaceTextAltColor] = TextOn(l7, 128, 100);
  set[FaceGreyColor] = l7 > 128 ? Grey(64) : Grey(std::min(l7 + 64, 255));
  set[LineMidColor] = FromHsl(h, s / 2, std::min(L * 60 / 100, 255));

  const cHueSatColor selected = HslOf(base.SelectedBack);
  set[SelectedTextColor] = TextOn(selected.lightness, 128, 128);
  set[SelectedBackColor] = base.SelectedBack;
  set[HotColor] = FromHsl(selected.hue, 255, selected.lightness);
  // A dark face gets a lighter hot background and a light face a darker one: 100 gives 120, 240
  // gives 192. The floor of 30 is for near-black faces, where 120 percent of 0 would still be 0.
  set[HotBackColor] = l7 < 128 ? FromHsl(pressed.hue, pressed.saturation, std::max(l7 * 120 / 100, 30))
                               : FromHsl(pressed.hue, pressed.saturation, std::min(l7 * 80 / 100, 255));
  set[ControlLineColor] = base.ControlLine;
  set[CheckerColor1] = set[WindowBackColor];
  set[CheckerColor2] = set[LineColor];
}

void TintPicture(Painter::cPicture& picture, Color color) {
  if (picture.IsEmpty() || Painter::FormatBytesPerPixel(picture.format) != 4) return;
  const int lc = HslOf(color).lightness;
  for (std::int32_t y = 0; y < picture.height; ++y) {
    std::uint8_t* p = picture.Row(y);
    for (std::int32_t x = 0; x < picture.width; ++x, p += 4) {
      if (lc < 100) {
        // The factor shrinks as lc grows: lc = 0 leaves the pixel as it is, while lc = 99 turns
        // 200 into 122. Alpha is not touched.
        for (int i = 0; i < 3; ++i) p[i] = std::uint8_t(p[i] * (255 - lc) / 255);
        continue;
      }
      cHueSatColor hsl;
      Painter::RGBToHSL(hsl, p[2], p[1], p[0]);
      if (hsl.saturation < 10) hsl.lightness = std::uint8_t(255 - hsl.lightness);
      Painter::HSLToRGB(hsl, p, p[3]);
      // Lightness 220 is the neutral point; at 255 a channel of 200 becomes 231, and brighter ones
      // stop at 255 instead of wrapping.
      for (int i = 0; i < 3; ++i) p[i] = std::uint8_t(std::min(p[i] * lc / 220, 255));
    }
  }
}

bool IsDarkFace(Color face) { return HslOf(face).lightness < 128; }

void LightenDarkInk(Painter::cPicture& picture) {
  if (picture.IsEmpty() || Painter::FormatBytesPerPixel(picture.format) != 4) return;
  for (std::int32_t y = 0; y < picture.height; ++y) {
    std::uint8_t* p = picture.Row(y);
    for (std::int32_t x = 0; x < picture.width; ++x, p += 4) {
      // Fully transparent pixels show no ink, so their bytes stay as they are.
      if (p[3] == 0) continue;
      cHueSatColor hsl;
      Painter::RGBToHSL(hsl, p[2], p[1], p[0]);
      if (hsl.saturation >= 64 || hsl.lightness >= 100) continue;
      // Lightness 60 becomes 195. Mirrored values are at least 156, well above the limit of 100
      // tested above.
      hsl.lightness = std::uint8_t(255 - hsl.lightness);
      Painter::HSLToRGB(hsl, p, p[3]);
    }
  }
}

std::array<Color, 3> ShadedGradationColors(Color base, bool sunken) {
  const cHueSatColor hsl = HslOf(base);
  const int first = sunken ? -20 : 30, last = sunken ? 20 : -20;
  const int l = hsl.lightness;
  // The clamp comes before FromHsl narrows to a byte: a raised base of lightness 240 gives 255,
  // 240 and 220.
  return {FromHsl(hsl.hue, hsl.saturation, std::clamp(l + first, 0, 255)),
          FromHsl(hsl.hue, hsl.saturation, l),
          FromHsl(hsl.hue, hsl.saturation, std::clamp(l + last, 0, 255))};
}

cYuva ColorToYuva(Color c) {
  const int r = Painter::ColorRed(c), g = Painter::ColorGreen(c), b = Painter::ColorBlue(c);
  cYuva out;
  // Adding 128 before the shift rounds to nearest. Y runs from 16 for black to 235 for white, and
  // U and V are 128 for greys, so no sum leaves a byte.
  out.y = std::uint8_t(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16);
  out.u = std::uint8_t(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128);
  out.v = std::uint8_t(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128);
  out.a = std::uint8_t(Painter::ColorAlpha(c));
  return out;
}

Color YuvaToColor(const cYuva& yuva) {
  const std::uint8_t in[4] = {yuva.y, yuva.u, yuva.v, yuva.a};
  std::uint8_t px[4];
  Painter::YUVToRGB(in, px);
  return Painter::LoadPixel(px);
}

std::array<cYuva, 4> GlossyStops(const cYuva& color) {
  std::array<cYuva, 4> c = {color, color, color, color};
  // Only Y moves, so all four stops share U and V. Y = 235 gives 255, 235, 215 and 185; the step
  // between the second and third stop is the visible edge of the gloss.
  c[0].y = std::uint8_t(std::min(color.y + 30, 255));
  c[2].y = std::uint8_t(color.y < 20 ? 0 : color.y - 20);
  c[3].y = std::uint8_t(color.y < 50 ? 0 : color.y - 50);
  return c;
}

std::array<cYuva, 4> GlossyStops(const cYuva& from, const cYuva& to) {
  std::array<cYuva, 4> c = {from, from, to, to};
  c[0].y = std::uint8_t(from.y > 225 ? 255 : from.y + 30);
  // Only Y is mixed; U and V are already those of `to`. Y values 90 and 180 give the stops 120,
  // 90, 120 and 180.
  c[2].y = std::uint8_t((2 * from.y + to.y) / 3);
  return c;
}

namespace {
std::array<Color, 4> ToColors(const std::array<cYuva, 4>& stops) {
  return {YuvaToColor(stops[0]), YuvaToColor(stops[1]), YuvaToColor(stops[2]), YuvaToColor(stops[3])};
}
}  // namespace

std::array<Color, 4> GlossyColors(Color color) { return ToColors(GlossyStops(ColorToYuva(color))); }

std::array<Color, 4> GlossyColors(Color from, Color to) {
  return ToColors(GlossyStops(ColorToYuva(from), ColorToYuva(to)));
}

void GlossyHalves(const cRect& rect, bool vertical, cRect& first, cRect& second) {
  first = second = rect;
  if (vertical) {
    // Both halves share this edge, so no row is missed or filled twice. A height of 7 splits into
    // 3 and 4, and a height of 1 leaves the first half empty.
    first.bottom = second.top = rect.top + (rect.bottom - rect.top) / 2;
  } else {
    first.right = second.left = rect.left + (rect.right - rect.left) / 2;
  }
}

void FillGlossyPicture(Painter::cPicture& picture, const cRect& rect, Color color, bool vertical) {
  const std::array<Color, 4> c = GlossyColors(color);
  cRect first, second;
  GlossyHalves(rect, vertical, first, second);
  picture.FillGradientRect(first, vertical, c[0], c[1]);
  picture.FillGradientRect(second, vertical, c[2], c[3]);
}

}  // namespace Skin
