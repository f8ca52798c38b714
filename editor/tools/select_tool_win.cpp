#include <windows.h>

// GDI+ needs the COM property types that a lean <windows.h> leaves out.
#include <objidl.h>
// (objidl.h first)
#include <gdiplus.h>

#include "document/group.h"
#include "editor/doc.h"
#include "editor/tools/gdiplus_surface_win.h"
#include "editor/tools/select_tool.h"

namespace {

namespace Gp = Gdiplus::DllExports;

void DrawQuad(Gdiplus::GpGraphics* graphics, std::uint32_t color, float width, const cPoint corners[4]) {
  Gdiplus::GpPen* pen = nullptr;
  if (Gp::GdipCreatePen1(color, width, Gdiplus::UnitPixel, &pen) != Gdiplus::Ok) return;
  Gdiplus::Point p[4];
  for (int i = 0; i < 4; ++i) p[i] = Gdiplus::Point(corners[i].x, corners[i].y);
  Gp::GdipDrawPolygonI(graphics, pen, p, 4);
  Gp::GdipDeletePen(pen);
}

}  // namespace

void cSelectTool::DrawOverlay(void* deviceContext, const cCoordMapping& mapping) {
  if (!m_view || !m_doc || !deviceContext || !m_doc->GetFloatingPicture().IsEmpty()) return;
  cGdiplusSurfaceOnDC on(static_cast<HDC>(deviceContext));
  auto* graphics = static_cast<Gdiplus::GpGraphics*>(on.surface.graphics);
  if (!graphics) return;
  const auto& selection = m_doc->GetSelection();
  const std::uint32_t accent = SelectionAccentColor();
  for (Morlaven::cMvObject* object : selection) {
    if (object->TypeNumber() == Morlaven::kMvTypeBackground) continue;
    const bool group = object->TypeNumber() == Morlaven::kMvTypeGroup;
    if (group && selection.size() > 1) continue;
    cTransformBox outline = m_box;
    outline.flags = cTransformBox::kFlagOutline;
    if (!group) {
      outline.placement = object->transform;
      outline.rect = object->GetLocalRect();
    }
    outline.RebuildMatrix();
    cPoint corners[4];
    outline.CornersToView(corners, outline.rect, mapping);
    const bool current = selection.size() > 1 && object == selection.back();
    DrawQuad(graphics, current ? 0xFF000000u : accent, 1.0f, corners);
  }
  Morlaven::cMvObject* current = m_doc->GetCurrentObject();
  if (selection.size() > 1 ||
      (current && current->TypeNumber() != Morlaven::kMvTypeBackground && !current->locked)) {
    cTransformBox handles = m_box;
    handles.flags &= ~cTransformBox::kFlagOutline;
    handles.Draw(on.surface, mapping, accent, HandleMetric());
  }
  if (m_drag.active && m_dragKind == kDragBand) {
    cRect band{mapping.CanvasToClientX(m_drag.start.x), mapping.CanvasToClientY(m_drag.start.y),
               mapping.CanvasToClientX(m_drag.current.x), mapping.CanvasToClientY(m_drag.current.y)};
    RectNormalize(band);
    Gdiplus::GpPen* pen = nullptr;
    if (Gp::GdipCreatePen1(accent, 1.5f, Gdiplus::UnitPixel, &pen) == Gdiplus::Ok) {
      Gp::GdipDrawRectangleI(graphics, pen, band.left, band.top, band.right - band.left, band.bottom - band.top);
      Gp::GdipDeletePen(pen);
    }
  }
}

void CaptureToolMouse(Window::cWindow* window, bool capture) {
  if (!window) return;
  if (capture) {
    if (window->GetHandle()) SetCapture(window->GetHandle());
  } else if (window->GetHandle() && GetCapture() == window->GetHandle()) {
    ReleaseCapture();
  }
}
