// The skin's drawing primitives on device contexts and pictures.
#include <windows.h>

#include <vector>

#include "toolkit/core/skin/skin.h"

namespace Skin {

using Painter::Color;

void cSkin::FillGlossyPicture(Painter::cPicture& picture, const cRect& rect, Color color, bool vertical) {
  Skin::FillGlossyPicture(picture, rect, color, vertical);
}

namespace {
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
  cRect clipped = rect;
  picture.BlendRectColor(clipped, color);
}

void cSkin::DrawEtchedLine(GDI::cDC& dc, const cRect& rect, bool vertical) {
  dc.Draw3dRect(EtchedLineBand(rect, vertical), SkinColors[FaceLightColor], SkinColors[LineColor]);
}

void cSkin::DrawCutCornerFrame(GDI::cDC& dc, const cRect& rect, cPoint inset, Color topLeft,
                               Color bottomRight) {
  std::vector<cRect> first, second;
  CutCornerFrameParts(rect, inset, first, second);
  for (const cRect& r : first) dc.FillSolidRect(r, topLeft);
  for (const cRect& r : second) dc.FillSolidRect(r, bottomRight);
}

void cSkin::DrawGlyphDC(GDI::cDC& dc, const cRect& rect, int glyph, Color color) {
  const std::vector<cGlyphPolygon> polygons = GlyphPolygons(rect, glyph);
  if (polygons.empty() || !dc.hdc) return;
  // Filled without an outline, so no pixel reaches past the polygon's right and bottom.
  HBRUSH brush = CreateSolidBrush(GDI::ToColorRef(color));
  HGDIOBJ oldBrush = SelectObject(dc.hdc, brush);
  HGDIOBJ oldPen = SelectObject(dc.hdc, GetStockObject(NULL_PEN));
  const int oldMode = SetPolyFillMode(dc.hdc, WINDING);
  for (const cGlyphPolygon& polygon : polygons) {
    std::vector<POINT> points;
    points.reserve(polygon.size());
    for (const cPoint& p : polygon) points.push_back(POINT{p.x, p.y});
    Polygon(dc.hdc, points.data(), int(points.size()));
  }
  SetPolyFillMode(dc.hdc, oldMode);
  SelectObject(dc.hdc, oldPen);
  SelectObject(dc.hdc, oldBrush);
  DeleteObject(brush);
}

// The canvas primitives (gradation set-ups, shaded bar, grip dots, canvas glyphs and
// the fills through a picture) paint with Painter::cCanvas and its fills; until they
// exist these draw nothing.
void cSkin::SetLinearGradation(Painter::cGradationFill&, Color, Color, cPoint, cPoint) {}
void cSkin::SetShadedGradation(Painter::cGradationFill&, Color, cPoint, cPoint, bool) {}
void cSkin::DrawShadedBar(Painter::cCanvas&, const cRect&, Color) {}
void cSkin::DrawGripDots(Painter::cCanvas&, const cRect&, bool) {}
void cSkin::DrawGlyph(Painter::cCanvas&, const cRect&, int, Color) {}
void cSkin::FillRectDC(GDI::cDC&, const cRect&, const Painter::cFill*, const Painter::cStrokeStyle*) {}
void cSkin::DrawFilledTextDC(GDI::cDC&, const cRect&, Container::cWideString, const Painter::cFill*, Color) {}

// The part painters come with the controls that use them; until then they draw nothing.
void cSkin::DrawClientEdge(GDI::cDC&, const cRect&, bool) {}
void cSkin::DrawStaticEdge(GDI::cDC&, const cRect&, bool) {}
void cSkin::DrawBorder(GDI::cDC& dc, const cRect& rect, bool focused) { DrawStaticEdge(dc, rect, focused); }
void cSkin::DrawButtonFace(Painter::cCanvas&, const cButtonState&, bool, bool) {}
void cSkin::DrawButtonGlyph(Painter::cCanvas&, const cRect&, const cButtonState&) {}
void cSkin::FillButtonShape(Painter::cCanvas&, const Outline::cContourSet&, const cButtonState&) {}
void cSkin::DrawCheckBox(Painter::cCanvas&, const cRect&, std::int32_t, bool) {}
void cSkin::DrawCheckBoxDC(GDI::cDC&, const cRect&, std::int32_t, bool) {}
void cSkin::DrawCheckBoxItemDC(GDI::cDC&, const cRect&, std::int32_t, bool, bool, bool) {}
void cSkin::DrawRadioButton(Painter::cCanvas&, const cRect&, std::int32_t, bool) {}
void cSkin::DrawRadioButtonDC(GDI::cDC&, const cRect&, std::int32_t, bool) {}
void cSkin::DrawStatic(GDI::cDC&, const cRect&, std::uint32_t, bool, bool, const char16_t*, std::uint32_t, HFONT,
                       HBITMAP, const Painter::cPicture*, bool) {}
void cSkin::DrawLabelStatic(GDI::cDC&, const cRect&, std::uint32_t, bool, bool, const char16_t*, std::uint32_t,
                            HFONT, HBITMAP, const Painter::cPicture*) {}
void cSkin::DrawLinkStatic(GDI::cDC&, const cRect&, std::uint32_t, bool, bool, const char16_t*, std::uint32_t) {}
void cSkin::DrawPictureStatic(GDI::cDC&, const cRect&, const Painter::cPicture*, bool, Color) {}
void cSkin::DrawResizedPictureStatic(GDI::cDC&, const cRect&, const Painter::cPicture*, bool) {}
void cSkin::DrawGroupBox(GDI::cDC&, const cRect&, std::int32_t, const char16_t*) {}
void cSkin::DrawButton(GDI::cDC&, std::uint32_t, const cButtonState&, bool, bool) {}
void cSkin::DrawScrollBar(GDI::cDC&, const cRect&, std::uint32_t, const SCROLLINFO&, std::int32_t) {}
void cSkin::DrawSlider(GDI::cDC&, const cSliderParts&) {}
void cSkin::DrawStatusBarBackground(GDI::cDC&, const cRect&) {}
void cSkin::DrawComboBox(GDI::cDC&, const cComboParts&) {}
void cSkin::DrawComboListFace(GDI::cDC&, std::uint32_t, const cRect&, const cRect&, const cButtonState&, bool) {}
void cSkin::DrawComboItem(GDI::cDC&, std::uint32_t, std::int32_t, const cRect&, _IMAGELIST*, const char16_t*) {}
void cSkin::DrawToolBarBackground(GDI::cDC&, const cRect&) {}
void cSkin::DrawEditFrame(Painter::cCanvas&, const cRect&, std::uint32_t, std::int32_t, bool, bool) {}
void cSkin::DrawProgressBar(GDI::cDC&, const cRect&, std::int32_t, std::int32_t, std::int32_t) {}
void cSkin::DrawColorTip(GDI::cDC&, const cRect&, Color) {}
void cSkin::DrawSplitter(GDI::cDC&, const cRect&, bool, std::int32_t) {}
void cSkin::DrawColorBox(Painter::cCanvas&, const cColorBoxParts&) {}
void cSkin::DrawSpinButton(Painter::cCanvas&, const cSpinParts&) {}
void cSkin::DrawAngleView(Painter::cCanvas&, const cRect&, std::int32_t, float, std::int32_t) {}
void cSkin::DrawHeaderBackground(GDI::cDC&, const cRect&) {}
void cSkin::DrawHeaderItem(GDI::cDC&, const cHeaderItemParts&) {}
void cSkin::DrawHeaderFrame(GDI::cDC&, const cRect&) {}
void cSkin::DrawTabStrip(Painter::cCanvas&, const cTabStripParts&) {}
void cSkin::DrawTabItem(GDI::cDC&, std::uint32_t, const cTabItem&) {}
void cSkin::DrawTabButtons(GDI::cDC&, const cTabButtonsState&) {}
void cSkin::DrawToolWindowBackground(GDI::cDC&, const cRect&) {}
void cSkin::DrawToolButton(GDI::cDC&, bool, const cButtonState&, bool, const cRect&, cPoint) {}
void cSkin::DrawToolWindowFrame(GDI::cDC&, const cRect&, bool) {}
void cSkin::DrawTreeBackground(GDI::cDC&, const cRect&, std::uint32_t) {}
void cSkin::DrawTreeItemBackground(GDI::cDC&, const cRect&) {}
void cSkin::DrawTreeDropMark(GDI::cDC&, bool, bool, const cRect&, const cRect&) {}
void cSkin::DrawTreeItem(GDI::cDC&, const cRect&, std::uint32_t) {}
void cSkin::DrawTreeFocus(GDI::cDC&, const cRect&, std::uint32_t, bool) {}
void cSkin::DrawListBackground(GDI::cDC&, const cRect&, std::uint32_t) {}
void cSkin::DrawListRubberBand(GDI::cDC&, const cRect&) {}
void cSkin::DrawListInsertMark(GDI::cDC&, const cRect&, bool, std::int32_t, bool) {}
void cSkin::DrawListItem(Painter::cCanvas&, const cRect&, bool, bool) {}
void cSkin::DrawListFocus(GDI::cDC&, const cRect&, std::uint32_t, bool) {}
void cSkin::DrawCategoryBackground(Painter::cCanvas&, const cRect&, std::int32_t) {}
void cSkin::DrawCategoryItem(GDI::cDC&, std::int32_t, std::int32_t, const cButtonState&) {}
void cSkin::DrawCategoryFrame(GDI::cDC&, const cRect&) {}
void cSkin::DrawPropertyTreeBackground(Painter::cCanvas&, const cRect&, std::uint32_t) {}
void cSkin::DrawPropertyPanelCaption(GDI::cDC&, const cRect&, std::int32_t, const char16_t*, bool, bool, bool) {}
void cSkin::DrawPropertyTreeTail(Painter::cCanvas&, const cPropertyTreeTailParts&) {}
void cSkin::DrawFrameBorder(GDI::cDC&, const cRect&) {}

}  // namespace Skin
