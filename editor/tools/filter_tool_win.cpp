/*
 * Paints a sub-tool's drag overlay with GDI+ on the caller's device context. The shape comes from
 * GetOverlay in canvas coordinates and is mapped to client coordinates here, then lines, circles
 * and the label are drawn in one colour. GDI+ failures do not stop the drawing; they are left in
 * the surface's status.
 */
#include <windows.h>

// GDI+ needs the COM property types that a lean <windows.h> leaves out.
#include <objidl.h>
// (objidl.h first)
#include <gdiplus.h>

#include "editor/tools/filter_tool.h"
#include "editor/tools/gdiplus_ellipse_win.h"
#include "editor/tools/gdiplus_surface_win.h"
#include "toolkit/core/skin/skin.h"

namespace Gp = Gdiplus::DllExports;

void cFilterSubTool::DrawOverlay(void* deviceContext, const cCoordMapping& mapping) {
  cFilterOverlayShape shape;
  if (!deviceContext || !GetOverlay(shape)) return;
  HDC dc = static_cast<HDC>(deviceContext);
  cGdiplusSurfaceOnDC on(dc);
  auto* graphics = static_cast<Gdiplus::GpGraphics*>(on.surface.graphics);
  if (!graphics) return;
  // Success never overwrites the status, so an earlier failure survives later good calls; of
  // several failures the last one stays.
  auto check = [&](Gdiplus::Status status) {
    if (status != Gdiplus::Ok) on.surface.status = status;
  };
  const Skin::cSkin* skin = Skin::GetCurrentSkin();
  const std::uint32_t colour = skin ? skin->GetColor(Skin::ControlLineColor) : 0xFF0066CCu;
  // Canvas to client in floats, so short spokes keep their direction.
  const auto toX = [&](double x) {
    // A zero numerator counts as 1 to avoid dividing by zero. With numerator 1, denominator 2,
    // destination 4 and source 0, canvas x 10 maps to (10 - 4) * 2 + 0 = 12.
    const double scale = double(mapping.denominatorX) / double(mapping.numeratorX ? mapping.numeratorX : 1);
    return Gdiplus::REAL((x - mapping.destinationX) * scale + mapping.sourceX);
  };
  const auto toY = [&](double y) {
    const double scale = double(mapping.denominatorY) / double(mapping.numeratorY ? mapping.numeratorY : 1);
    return Gdiplus::REAL((y - mapping.destinationY) * scale + mapping.sourceY);
  };
  // Radii use the horizontal scale on both axes, so circles stay round even if the vertical scale
  // differs.
  const double scale = double(mapping.denominatorX) / double(mapping.numeratorX ? mapping.numeratorX : 1);
  check(Gp::GdipSetSmoothingMode(graphics, Gdiplus::SmoothingModeAntiAlias));
  Gdiplus::GpPen* pen = nullptr;
  check(Gp::GdipCreatePen1(colour, 1.0f, Gdiplus::UnitPixel, &pen));
  if (pen) {
    for (std::int32_t i = 0; i < shape.lineCount; ++i) {
      const auto& l = shape.lines[std::size_t(i)];
      check(Gp::GdipDrawLine(graphics, pen, toX(l.x0), toY(l.y0), toX(l.x1), toY(l.y1)));
    }
    for (std::int32_t i = 0; i < shape.circleCount; ++i) {
      const auto& c = shape.circles[std::size_t(i)];
      const Gdiplus::REAL r = Gdiplus::REAL(std::abs(c.radius) * scale);
      check(DrawOverlayEllipse(graphics, pen, toX(c.x) - r, toY(c.y) - r, 2 * r, 2 * r));
    }
    Gp::GdipDeletePen(pen);
  }
  if (shape.label.empty()) return;
  const HFONT font = skin ? skin->GetFont(Skin::FontNormal) : HFONT(GetStockObject(DEFAULT_GUI_FONT));
  // The font is selected only while GDI+ reads it from the context; the previous one must go back
  // because the context belongs to the caller.
  const HGDIOBJ old = SelectObject(dc, font);
  Gdiplus::GpFont* gpFont = nullptr;
  check(Gp::GdipCreateFontFromDC(dc, &gpFont));
  SelectObject(dc, old);
  Gdiplus::GpSolidFill* brush = nullptr;
  check(Gp::GdipCreateSolidFill(colour, &brush));
  if (gpFont && brush) {
    // The offset is added after mapping, so it stays 10 and 15 client pixels at any zoom. The
    // zero-sized layout rectangle leaves the text unwrapped.
    const Gdiplus::RectF at(Gdiplus::REAL(mapping.CanvasToClientX(shape.labelAt.x) + 10),
                            Gdiplus::REAL(mapping.CanvasToClientY(shape.labelAt.y) - 15), 0, 0);
    check(Gp::GdipDrawString(graphics, reinterpret_cast<const WCHAR*>(shape.label.c_str()), INT(shape.label.size()),
                             gpFont, &at, nullptr, brush));
  }
  if (brush) Gp::GdipDeleteBrush(brush);
  if (gpFont) Gp::GdipDeleteFont(gpFont);
}
