/*
 * Puts the painting tools' overlays on the view's window. A tool's Overlay gives the shapes, and
 * Draw renders the ring and the line through GDI+ and the marker through plain GDI. DrawOverlay
 * and DrawsOverView drop the ring by the same pointer test, so a change to one must be made to the
 * other. DrawCloneMarkerOnView skips all this and draws the marker straight on the window.
 */
#include <windows.h>

// GDI+ needs the COM property types that a lean <windows.h> leaves out.
#include <objidl.h>
// (objidl.h first)
#include <gdiplus.h>

#include "editor/tools/gdiplus_ellipse_win.h"
#include "editor/tools/gdiplus_surface_win.h"
#include "editor/tools/paint_tools.h"
#include "toolkit/core/window.h"

namespace {

namespace Gp = Gdiplus::DllExports;

// The plus: x - 4 to x + 5 across, y + 5 to y - 4 down, drawn twice it is gone.
void XorPlus(HDC dc, cPoint at) {
  // XOR with white inverts the pixels beneath, which is why a second pass restores them. The
  // centre lies on both strokes, so it is inverted twice and keeps its colour.
  const int oldMode = SetROP2(dc, R2_XORPEN);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
  HGDIOBJ old = SelectObject(dc, pen);
  // LineTo leaves out its end point, so each stroke covers 9 pixels: x - 4 to x + 4 across, and y
  // + 5 to y - 3 down.
  MoveToEx(dc, at.x - 4, at.y, nullptr);
  LineTo(dc, at.x + 5, at.y);
  MoveToEx(dc, at.x, at.y + 5, nullptr);
  LineTo(dc, at.x, at.y - 4);
  // The pen must leave the context before it is deleted, since GDI objects should not be deleted
  // while selected.
  SelectObject(dc, old);
  DeleteObject(pen);
  SetROP2(dc, oldMode);
}

void Draw(HDC dc, const cPaintOverlay& overlay) {
  // A marker alone needs no GDI+. The surface ends with this block, so GDI+ is done with the
  // context before XorPlus draws on it.
  if (overlay.outline || !overlay.line.empty()) {
    cGdiplusSurfaceOnDC on(dc);
    if (auto* graphics = static_cast<Gdiplus::GpGraphics*>(on.surface.graphics)) {
      Gdiplus::GpPen* pen = nullptr;
      if (overlay.outline && Gp::GdipCreatePen1(overlay.outlineColor, 1.0f, Gdiplus::UnitPixel, &pen) == Gdiplus::Ok) {
        const cRect& r = overlay.outlineRect;
        // The sides are subtracted in 64 bits: left -2000000000 and right 2000000000 give
        // 4000000000, which a 32-bit integer cannot hold.
        DrawOverlayEllipse(graphics, pen, float(r.left), float(r.top), float(std::int64_t(r.right) - r.left),
                           float(std::int64_t(r.bottom) - r.top));
        Gp::GdipDeletePen(pen);
      }
      pen = nullptr;
      if (overlay.line.size() >= 2 &&
          Gp::GdipCreatePen1(overlay.lineColor, 1.0f, Gdiplus::UnitPixel, &pen) == Gdiplus::Ok) {
        std::vector<Gdiplus::PointF> points;
        points.reserve(overlay.line.size());
        for (const cPointF& p : overlay.line) points.emplace_back(p.x, p.y);
        Gp::GdipDrawLines(graphics, pen, points.data(), INT(points.size()));
        Gp::GdipDeletePen(pen);
      }
    }
  }
  if (overlay.marker) XorPlus(dc, overlay.markerAt);
}

// The outline follows the pointer: with the pointer off the view (on a bar's Undo button,
// say) a repaint leaves no ring where the last stroke ended.
bool PointerOverView(cToolView& view) {
  Window::cWindow* window = view.GetToolWindow();
  HWND handle = window ? HWND(window->GetHandle()) : nullptr;
  POINT p{};
  // WindowFromPoint finds the window actually showing at the cursor, so a view covered by another
  // window there counts as not under the pointer.
  return handle && GetCursorPos(&p) && WindowFromPoint(p) == handle;
}

}  // namespace

void cBrushTool::DrawOverlay(void* deviceContext, const cCoordMapping& mapping) {
  if (!deviceContext || !m_view) return;
  cPaintOverlay overlay = Overlay(mapping);
  // During a drag the ring stays even with the pointer off the view, because the stroke is still
  // going on.
  if (overlay.outline && !m_drag.active && !PointerOverView(*m_view)) overlay.outline = false;
  Draw(static_cast<HDC>(deviceContext), overlay);
}

bool cBrushTool::DrawsOverView() {
  if (!m_view) return false;
  cPaintOverlay overlay = Overlay(m_view->GetToolMapping());
  if (overlay.outline && !m_drag.active && !PointerOverView(*m_view)) overlay.outline = false;
  return overlay.outline || !overlay.line.empty() || overlay.marker;
}

void cSprayTool::DrawOverlay(void* deviceContext, const cCoordMapping& mapping) {
  if (!deviceContext || !m_view) return;
  cPaintOverlay overlay = Overlay(mapping);
  if (overlay.outline && !m_drag.active && !PointerOverView(*m_view)) overlay.outline = false;
  Draw(static_cast<HDC>(deviceContext), overlay);
}

// This works outside a paint, on a context borrowed for the call. The marker toggles, so the same
// centre must be passed again to take it away.
void DrawCloneMarkerOnView(cToolView& view, cPoint clientCentre) {
  Window::cWindow* window = view.GetToolWindow();
  HWND handle = window ? HWND(window->GetHandle()) : nullptr;
  if (!handle) return;
  if (HDC dc = GetDC(handle)) {
    XorPlus(dc, clientCentre);
    ReleaseDC(handle, dc);
  }
}
