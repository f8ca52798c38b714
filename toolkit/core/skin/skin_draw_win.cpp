// The skin's drawing primitives on device contexts and pictures.
#include <windows.h>
// The canvas's DrawText, not the Win32 macro.
#undef DrawText

#include <vector>

#include "raster/canvas.h"
#include "raster/fill.h"
#include "raster/gradation.h"
#include "raster/stroke.h"
#include "toolkit/core/skin/skin.h"

namespace Skin {

using Painter::Color;

void cSkin::FillGlossyPicture(Painter::cPicture& picture, const cRect& rect, Color color, bool vertical) {
  // The namespace must be spelled out: inside the class the plain name finds this member, which
  // would call itself without end.
  Skin::FillGlossyPicture(picture, rect, color, vertical);
}

namespace {
// The device context counterpart of the free FillGlossyPicture: stops 0 and 1 span the first half,
// 2 and 3 the second, so the colour may jump in the middle.
void FillGlossyHalves(GDI::cDC& dc, const cRect& rect, const std::array<Color, 4>& c, bool vertical) {
  cRect first, second;
  GlossyHalves(rect, vertical, first, second);
  dc.FillGradientRect(first, vertical, c[0], c[1]);
  dc.FillGradientRect(second, vertical, c[2], c[3]);
}
}  // namespace

void cSkin::FillGlossyGradient(GDI::cDC& dc, const cRect& rect, Color from, Color to, bool vertical) {
  FillGlossyHalves(dc, rect, GlossyColors(from, to), vertical);
}

void cSkin::FillGlossyRect(GDI::cDC& dc, const cRect& rect, Color color, bool vertical) {
  FillGlossyHalves(dc, rect, GlossyColors(color), vertical);
}

void cSkin::FillPictureRect(Painter::cPicture& picture, const cRect& rect, Color color) {
  if (picture.IsEmpty() || Painter::FormatBytesPerPixel(picture.format) != 4) return;
  // The caller's rectangle is const, so the blend works on a copy.
  cRect clipped = rect;
  picture.BlendRectColor(clipped, color);
}

void cSkin::DrawEtchedLine(GDI::cDC& dc, const cRect& rect, bool vertical) {
  // The colours are read from SkinColors at each call, so the line follows the set the skin holds
  // at that moment.
  dc.Draw3dRect(EtchedLineBand(rect, vertical), SkinColors[FaceLightColor], SkinColors[LineColor]);
}

void cSkin::DrawCutCornerFrame(GDI::cDC& dc, const cRect& rect, cPoint inset, Color topLeft,
                               Color bottomRight) {
  std::vector<cRect> first, second;
  CutCornerFrameParts(rect, inset, first, second);
  // The order decides shared pixels: wherever a strip of the second list overlaps one of the
  // first, bottomRight ends on top.
  for (const cRect& r : first) dc.FillSolidRect(r, topLeft);
  for (const cRect& r : second) dc.FillSolidRect(r, bottomRight);
}

void cSkin::DrawGlyphDC(GDI::cDC& dc, const cRect& rect, int glyph, Color color) {
  const std::vector<cGlyphPolygon> polygons = GlyphPolygons(rect, glyph);
  // Leaving here, before the brush exists, means there is nothing to restore or delete.
  if (polygons.empty() || !dc.hdc) return;
  // Filled without an outline, so no pixel reaches past the polygon's right and bottom.
  HBRUSH brush = CreateSolidBrush(GDI::ToColorRef(color));
  HGDIOBJ oldBrush = SelectObject(dc.hdc, brush);
  HGDIOBJ oldPen = SelectObject(dc.hdc, GetStockObject(NULL_PEN));
  // With WINDING, areas that a polygon's outline goes round twice in the same direction stay
  // filled; the alternate mode would leave holes there.
  const int oldMode = SetPolyFillMode(dc.hdc, WINDING);
  for (const cGlyphPolygon& polygon : polygons) {
    std::vector<POINT> points;
    points.reserve(polygon.size());
    for (const cPoint& p : polygon) points.push_back(POINT{p.x, p.y});
    Polygon(dc.hdc, points.data(), int(points.size()));
  }
  // The context gets its old state back before the brush is deleted, because GDI does not delete a
  // brush that is still selected. The pen is a stock object and needs no deletion.
  SetPolyFillMode(dc.hdc, oldMode);
  SelectObject(dc.hdc, oldPen);
  SelectObject(dc.hdc, oldBrush);
  DeleteObject(brush);
}

// Replaces the colour stops and the end points only. The alpha stops and the name keep what the
// fill held before, unlike in SetShadedGradation, so a reused fill carries them along.
void cSkin::SetLinearGradation(Painter::cGradationFill& fill, Color from, Color to, cPoint pointFrom,
                               cPoint pointTo) {
  auto& stops = fill.gradation.ColorPoints;
  stops.clear();
  stops.push_back({0, from, Painter::cGradation::OwnColor});
  stops.push_back({255, to, Painter::cGradation::OwnColor});
  fill.BeginPoint = pointFrom;
  fill.EndPoint = pointTo;
}

void cSkin::SetShadedGradation(Painter::cGradationFill& fill, Color base, cPoint pointFrom, cPoint pointTo,
                               bool sunken) {
  const std::array<Color, 3> colors = ShadedGradationColors(base, sunken);
  // Colour stops, alpha stops and name are all reset, so a fill used before keeps none of its
  // former gradation. The stops are appended below in rising position, and each colour is forced
  // opaque, leaving transparency to the alpha stop.
  fill.gradation.ColorPoints.clear();
  fill.gradation.AlphaPoints.clear();
  fill.Name = Container::cWideString();
  const std::uint8_t positions[3] = {0, 127, 255};
  for (int i = 0; i < 3; ++i)
    fill.gradation.ColorPoints.push_back({positions[i], colors[std::size_t(i)] | 0xFF000000u,
                                          Painter::cGradation::OwnColor});
  fill.gradation.AlphaPoints.push_back(Painter::cGradation::cAlphaStop::FromPacked(0xFF00));
  fill.BeginPoint = pointFrom;
  fill.EndPoint = pointTo;
}

void cSkin::DrawShadedBar(Painter::cCanvas& canvas, const cRect& rect, Color color) {
  Painter::cGradationFill shading;
  // The end points lie on the left edge, one above the other, so the shading runs from top to
  // bottom in the raised form, lighter at the top.
  SetShadedGradation(shading, color, cPoint{rect.left, rect.top}, cPoint{rect.left, rect.bottom}, false);
  cRect area = rect;
  canvas.FillRectWith(area, &shading, nullptr);
  Painter::cSolidFill line(SkinColors[LineColor]);
  // Drawn after the shading so that it covers the last row: a bar from 0 to 20 has its line in row
  // 19.
  cRect bottom(rect.left, rect.bottom - 1, rect.right, rect.bottom);
  canvas.FillRectWith(bottom, &line, nullptr);
}

void cSkin::DrawGripDots(Painter::cCanvas& canvas, const cRect& rect, bool vertical) {
  Painter::cSolidFill dot(SkinColors[LineColor]);
  for (const cPoint& p : GripDotPoints(rect, vertical)) {
    // Right and bottom are exclusive, so this square is a single pixel.
    cRect square(p.x, p.y, p.x + 1, p.y + 1);
    canvas.FillRectWith(square, &dot, nullptr);
  }
}

void cSkin::DrawGlyph(Painter::cCanvas& canvas, const cRect& rect, int glyph, Color color) {
  // Plus has no drawing on a canvas and returns before any polygon is asked for.
  if (glyph == GlyphPlus) return;
  if (glyph == GlyphClose) {
    // The close mark is the Webdings "r", as tall as the box and raised by an eighth.
    const std::int32_t height = rect.bottom - rect.top;
    if (height <= 0) return;
    cFontStyle font;
    font.Typeface = Container::cWideString(u"Webdings");
    font.Size = float(height);
    font.Width = float(height);
    font.Style = 0;
    // Both edges move by the same amount, so the text box keeps its height. A box 16 high is
    // raised by 2, and one below 8 is not raised, as the division gives 0.
    const cRect textRect(rect.left, rect.top - height / 8, rect.right, rect.bottom - height / 8);
    canvas.DrawText(u"r", textRect, font, color, 0);
    return;
  }
  Painter::cSolidFill solid(color);
  // Each polygon is a fill of its own, so overlapping ones are painted over each other and a
  // translucent colour would add up there.
  for (const cGlyphPolygon& polygon : GlyphPolygons(rect, glyph))
    canvas.FillPolygon(polygon.data(), std::int32_t(polygon.size()), 1, &solid, nullptr);
}

namespace {
// Draws through a zeroed 32-bit picture of the rectangle's size, then copies the
// result to the device context at the rectangle's corner. Nothing without the DIB.
template <typename Draw>
void DrawThroughPicture(GDI::cDC& dc, const cRect& rect, Draw draw) {
  const std::int32_t width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0 || !dc.hdc) return;
  // Lent from the thread's set, zeroed as a new one would be: a new DIB section is a
  // round trip to the system under Wine.
  const GDI::cScratchPictureDC scratch(SIZE{width, height});
  GDI::cPictureDC* picture = scratch.Get();
  if (!picture) return;
  Painter::cCanvas canvas(picture->picture);
  // The area starts at (0, 0), so draw works in coordinates relative to the rectangle's corner,
  // not in those of the device context.
  draw(canvas, cRect(0, 0, width, height));
  // SRCCOPY replaces the target without blending: pixels that draw leaves alone arrive as zeroes,
  // and translucent paint has been mixed with those zeroes, not with what the context showed.
  // `scratch` has to live until this copy is done.
  BitBlt(dc.hdc, rect.left, rect.top, width, height, picture->hdc, 0, 0, SRCCOPY);
}
}  // namespace

// The fills build their tables while painting, so the caller's fill is used in place.
void cSkin::FillRectDC(GDI::cDC& dc, const cRect& rect, const Painter::cFill* fill,
                       const Painter::cStrokeStyle* stroke) {
  DrawThroughPicture(dc, rect, [&](Painter::cCanvas& canvas, cRect area) {
    // A gradation's begin and end points must be given from the rectangle's corner, since the
    // canvas starts there. Painting may write to the fill despite the const parameter, so the
    // caller's object must not itself be declared const or be in use on another thread.
    canvas.FillRectWith(area, const_cast<Painter::cFill*>(fill), stroke);
  });
}

void cSkin::DrawFilledTextDC(GDI::cDC& dc, const cRect& rect, Container::cWideString text,
                             const Painter::cFill* fill, Color color) {
  DrawThroughPicture(dc, rect, [&](Painter::cCanvas& canvas, cRect area) {
    cRect whole = area;
    // The fill goes first because the text is painted over it. It gets its own copy of the area,
    // so the text is laid out in the full rectangle whatever the fill does to its argument.
    canvas.FillRectWith(whole, const_cast<Painter::cFill*>(fill), nullptr);
    canvas.DrawText(text.c_str(), area, SkinTextStyles[0], color, 0);
  });
}

}  // namespace Skin
