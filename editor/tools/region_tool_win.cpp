/*
 * Gives the region tool its Win32 side: holding the mouse for a drag and painting the outline of a
 * shape still being made. The painting reads the tool's drag, band and points, maps them from
 * canvas to client coordinates and changes none of them.
 */
#include <windows.h>

#include <algorithm>

#include "editor/doc.h"
#include "editor/tools/region_tool.h"
#include "raster/gdi_win.h"

void CaptureRegionMouse(cToolView* view, bool capture) {
  if (!view) return;
  if (!capture) {
    // Another window may have taken the capture since, so it is released only while this view's
    // window still holds it.
    if (Window::cWindow* window = view->GetToolWindow(); window && GetCapture() == HWND(window->GetHandle()))
      ReleaseCapture();
    return;
  }
  if (Window::cWindow* window = view->GetToolWindow()) window->SetCapture();
}

void cRegionTool::DrawOverlay(void* deviceContext, const cCoordMapping& mapping) {
  if (!deviceContext || m_contentDragging || m_combineMode == MoveOutline) return;
  if (!m_drag.active && m_points.empty()) return;
  GDI::cDC dc(static_cast<HDC>(deviceContext), false);
  const Painter::Color white = 0xFFFFFFFFu, black = 0xFF000000u;
  auto toView = [&](cPoint p) { return cPoint{mapping.CanvasToClientX(p.x), mapping.CanvasToClientY(p.y)}; };
  switch (m_activeShape) {
    case Rectangle:
    case Circular: {
      // A drag to the left or upward leaves the edges reversed; left 50 and right 10 become 10 to
      // 50.
      cRect band{std::min(m_band.left, m_band.right), std::min(m_band.top, m_band.bottom),
                 std::max(m_band.left, m_band.right), std::max(m_band.top, m_band.bottom)};
      if (m_doc && m_activeShape == Rectangle) {
        const auto& scene = m_doc->GetScene();
        // A band wholly off the scene stays unclipped, as clipping would turn it inside out: 120
        // to 150 on a width of 100 would become 120 to 100.
        if (band.left < scene.width && band.right > 0 && band.top < scene.height && band.bottom > 0) {
          band.left = std::max(band.left, 0), band.top = std::max(band.top, 0);
          band.right = std::min(band.right, scene.width), band.bottom = std::min(band.bottom, scene.height);
        }
      }
      const cRect view = mapping.CanvasToClient(band);
      if (m_activeShape == Rectangle) dc.DrawDottedRect(view, white, black);
      else dc.DrawDottedEllipse(view, white, black);
      break;
    }
    case Lasso:
    case Polygon: {
      for (std::size_t i = 1; i < m_points.size(); ++i)
        dc.DrawDottedLine(toView(m_points[i - 1]), toView(m_points[i]), white, black);
      // Between clicks an open edge follows the pointer from the last point.
      if (m_activeShape == Polygon && !m_points.empty() && !m_drag.active)
        dc.DrawDottedLine(toView(m_points.back()), toView(m_drag.current), white, black);
      if (!m_points.empty()) {
        const cPoint c = toView(m_points.front());
        dc.FrameRect({c.x - 2, c.y - 2, c.x + 3, c.y + 3}, black);
      }
      break;
    }
    default: {
      const cPoint a = toView(m_drag.start), b = toView(m_drag.current);
      dc.DrawLine(a, b, 0xFF3C78D8u);
      break;
    }
  }
}
