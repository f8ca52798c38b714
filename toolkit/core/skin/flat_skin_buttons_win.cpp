// The flat skin's buttons, check boxes, radio buttons, glyphs and the framed boxes
// built from button bodies (edit frame, combo box, colour box, spin button).
#include <windows.h>
#undef DrawText

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "raster/canvas.h"
#include "raster/fill.h"
#include "raster/outline.h"
#include "raster/stroke.h"
#include "toolkit/core/skin/flat_skin.h"
#include "toolkit/core/skin/flat_skin_draw.h"
#include "toolkit/core/skin/skin_dib_win.h"
#include "toolkit/core/skin/skin_parts.h"

namespace Skin {

using Painter::Color;

Painter::cHueSatColor FlatButtonBody(Color facePressed, std::int32_t hueIndex, std::int32_t hueCount) {
  Painter::cHueSatColor hsl = HslOf(facePressed);
  if (hueCount >= 2) {
    // There are more steps than buttons, so the last hue stays short of 360, which would be the
    // first one again. Index 3 of 5 gives 3 * 360 / 8 = 135; index 9 of 10 gives 9 * 360 / 11 =
    // 294. The 64-bit product keeps a large index from overflowing.
    const std::int64_t steps = hueCount < 7 ? 8 : std::int64_t(hueCount) + 1;
    hsl.saturation = 204;
    hsl.hue = std::int16_t(std::int64_t(hueIndex) * 360 / steps);
    hsl.lightness = std::uint8_t(hsl.lightness * 3 / 4);
  }
  return hsl;
}

Color FlatLightness(Painter::cHueSatColor hsl, int delta) {
  // Added as int and held before narrowing: 240 + 32 gives 255, where a byte would wrap round to
  // 16.
  hsl.lightness = std::uint8_t(std::clamp(int(hsl.lightness) + delta, 0, 255));
  return ColorOfHsl(hsl);
}

// The caller owns the new skin.
cSkin* cFlatSkin::Clone() const { return new cFlatSkin(CopyTag{}, *this); }

void cFlatSkin::DrawShadedBar(Painter::cCanvas& canvas, const cRect& rect, Color color) {
  cRect area = rect;
  canvas.FillRect(area, color);
  // The bottom edge is exclusive, so the line takes the bar's last pixel row: a bar from 0 to 20
  // gets it at row 19.
  cRect bottom(rect.left, rect.bottom - 1, rect.right, rect.bottom);
  canvas.DrawRect(bottom, GetColor(LineColor), true);
}

// Fills the body by state, then draws the outline over it. keepBackground spares only an unchecked
// button in the normal state; the hot, pressed and disabled states fill in any case. An unknown
// state gets no fill but can still get its outline.
void cFlatSkin::DrawButtonFace(Painter::cCanvas& canvas, const cButtonState& state, bool keepBackground,
                               bool focusFrame) {
  const cRect& r = state.ButtonRect;
  const bool flat = (state.ButtonKind & kButtonKindFlat) != 0;
  const Painter::cHueSatColor body =
      FlatButtonBody(GetColor(FacePressedColor), state.ButtonHueIndex, state.ButtonHueCount);
  switch (state.ButtonState) {
    case ButtonNormal:
      if (state.ButtonChecked == 1) {
        FillArea(canvas, r, GetColor(SelectedBackColor));
      } else if (!keepBackground) {
        // A flat button at rest looks like the surface around it, even in a colour group; its hue
        // appears once it is hot or pressed.
        FillArea(canvas, r, flat ? GetColor(FaceColor) : ColorOfHsl(body));
      }
      break;
    case ButtonHot:
      // Hot and pressed lie equally far from the body: a lightness of 150 becomes 182 here and 118
      // when pressed.
      FillArea(canvas, r, FlatLightness(body, 32));
      break;
    case ButtonPressed:
      FillArea(canvas, r, FlatLightness(body, -32));
      break;
    case ButtonDisabled: {
      Painter::cHueSatColor face = HslOf(GetColor(FaceColor));
      // Disabled buttons lose their hue and take the face colour at four fifths of its lightness,
      // 200 becoming 160. A flat button outside a colour group keeps the plain face colour.
      face.lightness = std::uint8_t(face.lightness * 4 / 5);
      FillArea(canvas, r, (flat && state.ButtonHueCount < 2) ? GetColor(FaceColor) : ColorOfHsl(face));
      break;
    }
    default:
      break;
  }
  // Focus wins over the other outline rules, so a focused flat button is framed even without
  // focusFrame.
  if (state.ButtonFocused) {
    OutlineRect(canvas, r, GetColor(HotColor));
  } else if (!flat || focusFrame) {
    OutlineRect(canvas, r, GetColor(LineColor));
  }
}

void cFlatSkin::FillButtonShape(Painter::cCanvas& canvas, const Outline::cContourSet& contours,
                                const cButtonState& state) {
  const bool pushLike = (state.ButtonKind & kButtonKindMask) == kButtonKindPushLike;
  const bool flat = (state.ButtonKind & kButtonKindFlat) != 0;
  // Stays -1 for a shape without a body, such as a flat button at rest that is not push-like.
  // Neither fill nor outline is drawn then, and the glyph stands alone.
  int fill = -1;
  // Tested first, so a checked push-like button keeps its checked colour while hot or pressed.
  if (pushLike && state.ButtonChecked) {
    fill = state.ButtonState == ButtonDisabled ? FacePressedColor : SelectedBackColor;
  } else if (pushLike || !flat) {
    static constexpr int kByState[4] = {FacePressedColor, FaceLightColor, LineColor, FacePressedColor};
    // The range test keeps an unknown state from reading outside the table; the shape then has no
    // body.
    if (state.ButtonState >= 0 && state.ButtonState < 4) fill = kByState[state.ButtonState];
  } else if (state.ButtonState == ButtonHot) {
    fill = FacePressedColor;
  } else if (state.ButtonState == ButtonPressed) {
    fill = LineColor;
  }
  if (fill >= 0) {
    Painter::cSolidFill solid(GetColor(fill));
    Painter::cStrokeStyle line = OnePixelStroke(GetColor(state.ButtonFocused ? HotColor : LineColor));
    canvas.FillContours(contours.contours, &solid, &line);
  }
  const Outline::cRectF b = contours.ComputeBounds();
  // Rounded outwards so that the glyph's box holds the whole shape: bounds from 2.5 to 10.2 become
  // 2 to 11.
  const cRect box(std::int32_t(std::floor(b.left)), std::int32_t(std::floor(b.top)),
                  std::int32_t(std::ceil(b.right)), std::int32_t(std::ceil(b.bottom)));
  DrawButtonGlyph(canvas, box, state);
}

// Draws nested layers from the outside in. The caller's rect comes back one pixel smaller on every
// side, so the original is kept for the mark. A box from 0 to 13 has its outline there, the inner
// area from 1 to 12 and the mark from 2 to 11.
void cFlatSkin::DrawCheckBox(Painter::cCanvas& canvas, cRect& rect, std::int32_t state, bool checked) {
  const cRect passed = rect;
  OutlineRect(canvas, rect, GetColor(LineColor));
  rect = Inset(rect, 1);
  // An unknown state ends here, with the outer outline only.
  if (state < 0 || state > 3) return;
  cRect round = rect;
  Painter::cSolidFill roundFill(GetColor(LineColor));
  Painter::cStrokeStyle roundLine = OnePixelStroke(GetColor(FacePressedColor));
  // Kept to the inner rectangle: the rounded outline's corners would otherwise break
  // the outer one.
  const cRect clip = canvas.clip;
  RectIntersectInPlace(canvas.clip, rect);
  canvas.FillRoundRect(round, 5, &roundFill, &roundLine);
  // The clip belongs to the caller's canvas and must be put back before anything else is drawn.
  canvas.clip = clip;
  static constexpr int kInner[4] = {WindowBackColor, WindowBackDarkColor, LineColor, FacePressedColor};
  FillArea(canvas, rect, GetColor(kInner[state]));
  // This first value stays for an unchecked box that is hot or pressed.
  int mark = FacePressedColor;
  if (state == ButtonNormal) {
    mark = checked ? SelectedBackColor : WindowBackColor;
  } else if (state == ButtonDisabled) {
    mark = checked ? LineColor : FacePressedColor;
  } else if (checked) {
    mark = SelectedBackColor;
  }
  // One pixel further in than the inner area, which leaves a ring of the state's inner colour
  // around the mark.
  FillArea(canvas, Inset(passed, 2), GetColor(mark));
}

// The mark of a checked box is the selection's colour: on a selected row it would read as a
// hole through an empty box. There it takes the selection's hue 80 steps darker, or
// lighter on a dark selection, so that on and off stay as plain as on other rows.
namespace {
Color CheckMarkOnSelection(Color selection) {
  const Painter::cHueSatColor hsl = HslOf(selection);
  // A lightness of 200 gives 120, and 60 gives 140. Splitting at 127 leaves room for the 80 steps
  // on either side, so the limits of 0 and 255 are not reached.
  return FlatLightness(hsl, hsl.lightness > 127 ? -80 : 80);
}
}  // namespace

void cFlatSkin::DrawCheckBoxItemDC(GDI::cDC& dc, const cRect& rect, std::int32_t state, bool checked, bool selected,
                                   bool hot) {
  cSkin::DrawCheckBoxItemDC(dc, rect, state, checked, selected, hot);
  // States 0 to 2 mark a checked box in the selection's colour (DrawCheckBox).
  if (!selected || !checked || state < 0 || state > 2 || dc.hdc == nullptr) return;
  // Must match the inset of the mark in DrawCheckBox, or the old colour would show around the new
  // one.
  const cRect mark = Inset(rect, 2);
  // A box four pixels wide or less has no mark left after the inset.
  if (mark.right <= mark.left || mark.bottom <= mark.top) return;
  dc.FillSolidRect(mark, CheckMarkOnSelection(GetColor(SelectedBackColor)));
}

void cFlatSkin::DrawRadioButton(Painter::cCanvas& canvas, cRect& rect, std::int32_t state, bool checked) {
  // Defaults for the normal and pressed states. An unknown state uses them too, so unlike a check
  // box it is drawn in full.
  int fill = WindowBackColor, outline = LineDarkColor;
  if (state == ButtonDisabled) fill = LineColor, outline = LineColor;
  if (state == ButtonHot) fill = LineColor, outline = SelectedBackColor;
  Painter::cSolidFill ringFill(GetColor(fill));
  Painter::cStrokeStyle ringLine = OnePixelStroke(GetColor(outline));
  cRect ring = rect;
  canvas.FillEllipse(ring, &ringFill, &ringLine);
  if (!checked) return;
  // The caller's rect shrinks by two pixels a side here, but only for a checked button; an
  // unchecked one returns with it unchanged.
  rect = Inset(rect, 2);
  int dot = SelectedBackColor;
  if (state == ButtonPressed) dot = LineDarkColor;
  if (state == ButtonDisabled) dot = LineColor;
  Painter::cSolidFill dotFill(GetColor(dot));
  Painter::cStrokeStyle dotLine = OnePixelStroke(GetColor(LineDarkColor));
  cRect inner = rect;
  canvas.FillEllipse(inner, &dotFill, &dotLine);
}

void cFlatSkin::DrawRadioButtonDC(GDI::cDC& dc, const cRect& rect, std::int32_t state, bool checked) {
  const std::int32_t width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0 || dc.hdc == nullptr) return;
  // A lent picture, zeroed as a new one would be.
  const GDI::cScratchPictureDC scratch(SIZE{width, height});
  GDI::cPictureDC* picture = scratch.Get();
  if (!picture) return;
  Painter::cCanvas canvas(picture->picture);
  cRect area(0, 0, width, height);
  // Drawn at the picture's own origin, and the copy below moves it into place. The call may shrink
  // area, so the copy goes by width and height instead.
  DrawRadioButton(canvas, area, state, checked);
  BitBlt(dc.hdc, rect.left, rect.top, width, height, picture->hdc, 0, 0, SRCCOPY);
}

// Draws the glyph around the middle of rect. Arrows are open chevrons of joined one-colour lines,
// sized by the smaller of the room along and across them so that their arms run at 45 degrees.
// DrawGlyphDC has its own shapes for a plain DC, so a change of look may be needed in both.
void cFlatSkin::DrawGlyph(Painter::cCanvas& canvas, const cRect& rect, int glyph, Color color) {
  const std::int32_t L = rect.left, T = rect.top, R = rect.right, B = rect.bottom;
  const std::int32_t cx = (L + R) / 2, cy = (T + B) / 2;
  auto polyline = [&](std::initializer_list<cPoint> points) {
    const cPoint* p = points.begin();
    for (std::size_t i = 1; i < points.size(); ++i) canvas.DrawLine(p[i - 1], p[i], color);
  };
  Painter::cSolidFill solid(color);
  switch (glyph) {
    case GlyphArrowUp: {
      const std::int32_t f = std::min((R - L) / 2, B - T);
      // In a box of 16 by 16, f is 8 and the points are (0, 12), (8, 4) and (16, 12).
      polyline({{cx - f, cy + f / 2}, {cx, cy - (f + 1) / 2}, {cx + f, cy + f / 2}});
      break;
    }
    case GlyphArrowDown: {
      const std::int32_t f = std::min((R - L) / 2, B - T);
      // One pixel shorter on each arm than the up arrow: the same box gives (1, 4), (8, 11) and
      // (15, 4).
      polyline({{cx - f + 1, cy - f / 2}, {cx, cy + (f - 1) / 2}, {cx + f - 1, cy - f / 2}});
      break;
    }
    case GlyphArrowLeft: {
      const std::int32_t d = std::min(R - L, (B - T) / 2);
      // Here the height is halved instead of the width: 16 by 16 gives d = 8 and the points (11,
      // 1), (4, 8) and (11, 15).
      polyline({{cx + (d - 1) / 2, cy - d + 1}, {cx - d / 2, cy}, {cx + (d - 1) / 2, cy + d - 1}});
      break;
    }
    case GlyphArrowRight: {
      const std::int32_t d = std::min(R - L, (B - T) / 2);
      polyline({{cx - d / 2, cy - d + 1}, {cx + (d - 1) / 2, cy}, {cx - d / 2, cy + d - 1}});
      break;
    }
    case GlyphSizeGrip: {
      // The triangle fills the half of the box below the diagonal, with its right angle in the
      // bottom right corner.
      const cPoint points[3] = {{R, T}, {R, B}, {L, B}};
      canvas.FillPolygon(points, 3, 1, &solid, nullptr);
      break;
    }
    case GlyphCheck: {
      const std::vector<cPoint> points = FlatCheckMark(rect);
      canvas.FillPolygon(points.data(), std::int32_t(points.size()), 1, &solid, nullptr);
      break;
    }
    case GlyphClose:
      canvas.DrawLine(cPoint{L, T}, cPoint{R, B}, color);
      canvas.DrawLine(cPoint{R, T}, cPoint{L, B}, color);
      break;
    case GlyphPlus: {
      // Below 8 pixels g turns negative and the lines run the other way.
      const std::int32_t g = std::min((R - L) / 2, (B - T) / 2) - 4;
      canvas.DrawLine(cPoint{cx - g, cy}, cPoint{cx + g, cy}, color);
      canvas.DrawLine(cPoint{cx, cy - g + 1}, cPoint{cx, cy + g}, color);
      break;
    }
    case GlyphDropDown: {
      const std::int32_t d = std::min((R - L) / 2, (B - T) / 2), e = d - 2;
      // Two bars above a chevron. In a box of 16 by 16, d is 8 and e is 6, so the bars lie at rows
      // 1 and 3 and the chevron runs from (3, 6) through (12 down at the middle, 8) to (13, 6).
      const std::int32_t y1 = cy - e / 6 - d + 2, y2 = cy + e / 4 - d + 2;
      canvas.DrawLine(cPoint{cx - d + 2, y1}, cPoint{cx + e, y1}, color);
      canvas.DrawLine(cPoint{cx - d + 2, y2}, cPoint{cx + e, y2}, color);
      polyline({{cx - e + 1, cy - e / 3}, {cx, cy + (d - 3) / 2 + e / 3}, {cx + d - 3, cy - e / 3}});
      break;
    }
    default:
      break;
  }
}

// The outline of a tick as one closed polygon: three points along the upper edge from left to
// right, then three back along the lower edge. A box of 12 by 12 gives (0, 4), (4, 8), (11, 0),
// (11, 4), (4, 11) and (0, 8). Both glyph painters use it, so their ticks have the same corners.
std::vector<cPoint> FlatCheckMark(const cRect& rect) {
  const std::int32_t L = rect.left, T = rect.top, R = rect.right, B = rect.bottom;
  const std::int32_t w = R - L, h = B - T;
  return {{L, T + h * 2 / 6},     {L + w * 2 / 6, T + h * 4 / 6}, {R - 1, T},
          {R - 1, T + h * 2 / 6}, {L + w * 2 / 6, B - 1},         {L, T + h * 4 / 6}};
}

void cFlatSkin::DrawGlyphDC(GDI::cDC& dc, const cRect& rect, int glyph, Color color) {
  if (dc.hdc == nullptr) return;
  const std::int32_t L = rect.left, T = rect.top, R = rect.right, B = rect.bottom;
  const std::int32_t cx = (L + R) / 2, cy = (T + B) / 2;
  const std::int32_t half = std::min((R - L) / 2, (B - T) / 2);
  if (glyph == GlyphClose) {
    // The cross is filled on a canvas, so its slanted sides are smooth.
    const std::int32_t m = std::max(1, half / 8), x = cx + 1, y = cy + 1;
    const cPoint points[12] = {{x - 4 * m, y - 4 * m}, {x - 3 * m, y - 4 * m}, {x, y - m},
                               {x + 3 * m, y - 4 * m}, {x + 4 * m, y - 4 * m}, {x + m, y},
                               {x + 4 * m, y + 4 * m}, {x + 3 * m, y + 4 * m}, {x, y + m},
                               {x - 3 * m, y + 4 * m}, {x - 4 * m, y + 4 * m}, {x - m, y}};
    WithPictureDC(dc, rect, [&](GDI::cPictureDC& picture, cPoint shift) {
      std::array<cPoint, 12> moved;
      // The points are in the DC's coordinates, and the picture has its own, shift away.
      for (std::size_t i = 0; i < 12; ++i) moved[i] = cPoint{points[i].x - shift.x, points[i].y - shift.y};
      Painter::cCanvas canvas(picture.picture);
      Painter::cSolidFill solid(color);
      canvas.FillPolygon(moved.data(), 12, 1, &solid, nullptr);
    });
    return;
  }
  std::vector<POINT> polygon;
  switch (glyph) {
    case GlyphArrowUp:
      // A filled triangle here, not a chevron: 16 by 16 gives (1, 11), (8, 4) and (15, 11).
      polygon = {{cx - half + 1, cy + (half - 1) / 2}, {cx, cy - half / 2}, {cx + half - 1, cy + (half - 1) / 2}};
      break;
    case GlyphArrowDown:
      polygon = {{cx - half + 1, cy - half / 2}, {cx + half - 1, cy - half / 2}, {cx, cy + (half - 1) / 2}};
      break;
    case GlyphArrowLeft:
      polygon = {{cx + (half - 1) / 2, cy - half + 1}, {cx + (half - 1) / 2, cy + half - 1}, {cx - half / 2, cy}};
      break;
    case GlyphArrowRight:
      polygon = {{cx - half / 2, cy - half + 1}, {cx + (half - 1) / 2, cy}, {cx - half / 2, cy + half - 1}};
      break;
    case GlyphCheck:
      for (const cPoint& p : FlatCheckMark(rect)) polygon.push_back(POINT{p.x, p.y});
      break;
    case GlyphPlus:
    case GlyphDropDown:
      // The polygon stays empty, which sends these two to the line drawing below.
      break;
    default:
      // Leaves before any pen or brush exists, so there is nothing to delete.
      return;
  }
  // A width of 0 means a pen one pixel wide. Polygon draws its border with the pen and its inside
  // with the brush, so both have the same colour.
  HPEN pen = CreatePen(PS_SOLID, 0, GDI::ToColorRef(color));
  HBRUSH brush = CreateSolidBrush(GDI::ToColorRef(color));
  HGDIOBJ oldPen = SelectObject(dc.hdc, pen);
  HGDIOBJ oldBrush = SelectObject(dc.hdc, brush);
  const int oldMode = SetBkMode(dc.hdc, TRANSPARENT);
  auto line = [&](std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    MoveToEx(dc.hdc, x0, y0, nullptr);
    LineTo(dc.hdc, x1, y1);
  };
  if (!polygon.empty()) {
    Polygon(dc.hdc, polygon.data(), int(polygon.size()));
  } else if (glyph == GlyphPlus) {
    const std::int32_t g = half - 2;
    // LineTo leaves out its end point: with cx = 8 and g = 6 the line covers pixels 2 to 13.
    line(cx - g, cy, cx + g, cy);
    line(cx, cy - g, cx, cy + g);
  } else {
    const std::int32_t d = half, e = d - 2;
    const std::int32_t y1 = cy - e / 6 - d + 2, y2 = cy + e / 4 - d + 2;
    line(cx - e, y1, cx + e, y1);
    line(cx - d + 2, y2, cx + e, y2);
    line(cx - e - 1, cy - e / 3, cx, cy + e / 3 + e / 2);
    line(cx + d - 1, cy - e / 3, cx, cy + e / 3 + e / 2);
  }
  SetBkMode(dc.hdc, oldMode);
  // The old objects go back first, as a pen or brush must not be deleted while it is selected into
  // a DC.
  SelectObject(dc.hdc, oldBrush);
  SelectObject(dc.hdc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}

void cFlatSkin::DrawEditFrame(Painter::cCanvas& canvas, const cRect& rect, std::uint32_t style,
                              std::int32_t exStyle, bool joined, bool focused) {
  constexpr std::uint32_t kReadOnly = 0x800;
  // Disabled and read-only fields share the duller background; the focus changes only the line's
  // colour.
  const Color back = GetColor((style & (WS_DISABLED | kReadOnly)) ? FacePressedColor : WindowBackColor);
  const Color line = GetColor(focused ? HotColor : LineColor);
  FillArea(canvas, rect, back);
  // The client edge decides first, and only there does a joined spin button leave the right side
  // open. A field with neither edge nor border has no frame, so its focus does not show here.
  if (std::uint32_t(exStyle) & WS_EX_CLIENTEDGE) {
    if (joined) {
      OpenRightFrame(canvas, rect, line);
    } else {
      OutlineRect(canvas, rect, line);
    }
  } else if (style & WS_BORDER) {
    OutlineRect(canvas, rect, line);
  }
}

void cFlatSkin::DrawComboBox(GDI::cDC& dc, const cComboParts& parts) {
  WithPictureDC(dc, parts.Control, [&](GDI::cPictureDC& picture, cPoint shift) {
    Painter::cCanvas canvas(picture.picture);
    const cRect control = Shifted(parts.Control, shift);
    FillArea(canvas, control, GetColor(WindowBackColor));
    const cRect button = Shifted(parts.Button, shift);
    // A combo box without a drop button passes an empty rectangle and gets just the field and its
    // outline.
    if (button.right > button.left && button.bottom > button.top) {
      cButtonState state;
      // The disabled style overrides the state passed in, so a disabled box does not look hot or
      // pressed.
      state.ButtonState = (parts.Style & WS_DISABLED) ? ButtonDisabled : parts.State;
      state.ButtonFocused = parts.Focused ? 1 : 0;
      state.ButtonRect = button;
      state.ButtonGlyph = GlyphArrowDown;
      FillButtonShape(canvas, PixelContour(button), state);
    }
    // Drawn last, so that the control's outline lies over the button's where their edges meet.
    OutlineRect(canvas, control, GetColor(parts.Focused ? HotColor : LineColor));
  });
}

void cFlatSkin::DrawColorBox(Painter::cCanvas& canvas, const cColorBoxParts& parts) {
  canvas.Clear(GetColor(FaceColor));
  const bool hasButton = parts.Button.right > parts.Button.left && parts.Button.bottom > parts.Button.top;
  // A given fill takes precedence over the plain colour, which is then not used.
  if (parts.Fill) {
    cRect area = parts.Swatch;
    canvas.FillRectWith(area, parts.Fill, nullptr);
  } else {
    FillArea(canvas, parts.Swatch, parts.Color);
  }
  if (hasButton) {
    // The swatch is left open towards the button, whose own outline closes it; without a button it
    // gets a full frame.
    OpenRightFrame(canvas, parts.Swatch, GetColor(LineColor));
    cButtonState state;
    state.ButtonState = parts.State;
    state.ButtonRect = parts.Button;
    FillButtonShape(canvas, PixelContour(parts.Button), state);
  } else {
    OutlineRect(canvas, parts.Swatch, GetColor(LineColor));
  }
  // The focus frame goes round the whole box and comes last, over the swatch and the button.
  if (parts.Focused) OutlineRect(canvas, parts.Box, GetColor(HotColor));
}

void cFlatSkin::DrawSpinButton(Painter::cCanvas& canvas, const cSpinParts& parts) {
  auto half = [&](const cRect& r, std::int32_t buttonState, std::uint32_t glyph) {
    // An empty half is skipped, so one button can be drawn without the other.
    if (r.right <= r.left || r.bottom <= r.top) return;
    cButtonState state;
    state.ButtonState = buttonState;
    state.ButtonRect = r;
    state.ButtonGlyph = glyph;
    FillButtonShape(canvas, PixelContour(r), state);
  };
  // The first half points up or left and the second down or right, depending on the direction of
  // the pair.
  half(parts.First, parts.FirstState, parts.Vertical ? GlyphArrowUp : GlyphArrowLeft);
  half(parts.Second, parts.SecondState, parts.Vertical ? GlyphArrowDown : GlyphArrowRight);
}

}  // namespace Skin
