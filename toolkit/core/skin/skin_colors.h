#pragma once
// The skin's colour set: 29 colours derived from four base colours so that one face
// colour gives matching shades, lines and readable text on light and dark faces.
// Platform-free; only the system-colour source (skin.h) needs Windows.
#include <array>
#include <cstdint>

#include "raster/color.h"
#include "raster/picture.h"

namespace Skin {

enum SkinColorIndex : int {
  WindowBackColor = 0,
  WindowBackDarkColor = 1,
  WindowTextColor = 2,
  TextContrastColor = 3,
  FaceColor = 4,
  FaceLightColor = 5,
  FaceShadeColor = 6,
  FacePressedColor = 7,
  LineColor = 8,
  LineDarkColor = 9,
  FaceTextColor = 10,
  FaceLightTextColor = 11,
  LinkTextColor = 12,
  ButtonTextColor = 13,
  LineTextColor = 14,
  DisabledTextColor = 15,
  FaceCopyColor = 16,
  CaptionDarkColor = 17,
  FaceCopy2Color = 18,
  FaceTextAltColor = 19,
  FaceGreyColor = 20,
  LineMidColor = 21,
  SelectedTextColor = 22,
  SelectedBackColor = 23,
  HotColor = 24,
  HotBackColor = 25,
  ControlLineColor = 26,
  CheckerColor1 = 27,
  CheckerColor2 = 28,
  kSkinColorCount = 29,
};

using cSkinColorSet = std::array<Painter::Color, kSkinColorCount>;

// Face, caption, selection background, control line; 0xAARRGGBB each.
struct cSkinBaseColors {
  Painter::Color Face = 0xFFF0F0F0u;
  Painter::Color Caption = 0xFF99B4D1u;
  Painter::Color SelectedBack = 0xFF3399FFu;
  Painter::Color ControlLine = 0xFF0066CCu;
  friend bool operator==(const cSkinBaseColors&, const cSkinBaseColors&) = default;
};

constexpr Painter::Color kControlLineSystemColor = 0xFF0066CCu;

// The set a new skin and every freshly prepared set hold; colour 11 is 0 there.
const cSkinColorSet& DefaultSkinColors();

// grey(x): hue 0, saturation 0, lightness x, opaque.
constexpr Painter::Color Grey(int x) { return 0xFF000000u + std::uint32_t(x) * 0x010101u; }

// A COLORREF (0x00BBGGRR) as an opaque 0xFFRRGGBB.
constexpr Painter::Color FromColorRef(std::uint32_t colorRef) {
  return 0xFF000000u | ((colorRef & 0xFFu) << 16) | (colorRef & 0xFF00u) | ((colorRef >> 16) & 0xFFu);
}

// Fills all 29 colours from the base colours. The set is read too: colour 3 comes from
// the set's colour 10 as it stands before colour 10 is replaced.
void DeriveSkinColors(cSkinColorSet& set, const cSkinBaseColors& base);

// Adapts a 32-bit picture in place to the lightness of a text colour: a colour darker
// than lightness 100 darkens it, a lighter one inverts its grey pixels and scales by
// lightness / 220. Pictures that are not 4 bytes per pixel are left alone.
void TintPicture(Painter::cPicture& picture, Painter::Color color);

// A face of HSL lightness below 128: the skin is a dark one, and pictures drawn for
// a light ground need their dark ink lightened on it.
bool IsDarkFace(Painter::Color face);

// Pictures drawn for a light ground (dark grey outlines and arrows) made to show on a
// dark one: in a 32-bit picture every pixel of saturation below 64 and lightness below
// 100 takes the mirrored lightness (255 - lightness), hue, saturation and alpha kept.
// Coloured and light pixels stay. Pictures that are not 4 bytes per pixel are left alone.
void LightenDarkInk(Painter::cPicture& picture);

// --- colours of the drawing primitives ---

// The three stops (positions 0, 127, 255) of a shading around the base colour:
// lightness +30 / 0 / -20 raised, -20 / 0 / +20 sunken, each clamped to 0..255.
std::array<Painter::Color, 3> ShadedGradationColors(Painter::Color base, bool sunken);

// Y, U, V, A bytes.
struct cYuva {
  std::uint8_t y = 0, u = 0, v = 0, a = 0;
  friend bool operator==(const cYuva&, const cYuva&) = default;
};
// BT.601 integers, each kept in a byte.
cYuva ColorToYuva(Painter::Color color);
Painter::Color YuvaToColor(const cYuva& yuva);
// The four stops of the two-half glossy gradient of one colour (Y + 30, Y, Y - 20,
// Y - 50, clamped) and of two colours (Y1 + 30, colour 1, (2 Y1 + Y2) / 3, colour 2).
std::array<cYuva, 4> GlossyStops(const cYuva& color);
std::array<cYuva, 4> GlossyStops(const cYuva& from, const cYuva& to);
std::array<Painter::Color, 4> GlossyColors(Painter::Color color);
std::array<Painter::Color, 4> GlossyColors(Painter::Color from, Painter::Color to);

// The two halves of a glossy rectangle: the first half is (extent / 2) rows (or
// columns when not vertical), the second the rest.
void GlossyHalves(const cRect& rect, bool vertical, cRect& first, cRect& second);

// The glossy gradient of one colour on a picture (the skin's FillGlossyPicture).
void FillGlossyPicture(Painter::cPicture& picture, const cRect& rect, Painter::Color color,
                       bool vertical);

}  // namespace Skin
