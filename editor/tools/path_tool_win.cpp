/*
 * Draws the path tool's overlay through the flat GDI+ calls and takes the Alt key messages before
 * they reach the menu bar. The overlay follows the tool's state at the time of painting: the
 * path's handles when the mode or a drag calls for them, then a dotted band over them while one is
 * being pulled.
 */
#include <windows.h>

// GDI+ needs the COM property types that a lean <windows.h> leaves out.
#include <objidl.h>
// (objidl.h first)
#include <gdiplus.h>

#include "editor/doc.h"
#include "editor/tools/gdiplus_surface_win.h"
#include "editor/tools/path_tool.h"

namespace Gp = Gdiplus::DllExports;

void cPathTool::DrawOverlay(void* deviceContext, const cCoordMapping& mapping) {
  if (!m_view || !m_doc || !deviceContext) return;
  Morlaven::cMvPath* path = GetEditedPath();
  const std::int32_t mode = GetMode();
  const bool captured = m_drag.active != 0;
  cGdiplusSurfaceOnDC on(static_cast<HDC>(deviceContext));
  auto* graphics = static_cast<Gdiplus::GpGraphics*>(on.surface.graphics);
  if (!graphics) return;
  if (path) {
    bool show = mode <= kAddPoint || captured;
    // A curve with a single anchor has no segment to see yet, so its handle is shown between drags
    // too.
    if (mode == kCurve && !path->subPaths.empty() && path->subPaths[0] && path->subPaths[0]->anchors.size() == 1)
      show = true;
    if (show) DrawHandles(graphics, mapping, *path);
  }
  if (mode == kSelectPoint && captured && m_pathDrag == 1) {
    cRect band{mapping.CanvasToClientX(m_drag.start.x), mapping.CanvasToClientY(m_drag.start.y),
               mapping.CanvasToClientX(m_drag.current.x), mapping.CanvasToClientY(m_drag.current.y)};
    // The drag may run up or left, but the rectangle call takes a width and height.
    RectNormalize(band);
    Gdiplus::GpPen* pen = nullptr;
    if (Gp::GdipCreatePen1(0xFF000000u, 1.0f, Gdiplus::UnitPixel, &pen) == Gdiplus::Ok) {
      Gp::GdipSetPenDashStyle(pen, Gdiplus::DashStyleDot);
      Gp::GdipDrawRectangleI(graphics, pen, band.left, band.top, band.right - band.left, band.bottom - band.top);
      Gp::GdipDeletePen(pen);
    }
  }
}

bool cPathTool::PreTranslateMessage(void* message) {
  const MSG* msg = static_cast<const MSG*>(message);
  if (!msg || (msg->message != WM_SYSKEYDOWN && msg->message != WM_SYSKEYUP) || msg->wParam != VK_MENU) return false;
  // Alt belongs to the point editing here, not to the menu bar.
  RefreshCursor();
  return true;
}
