/*
 * Outlines the zoom tool's band over the view with GDI+ while a drag is active.
 */
#include <windows.h>

// GDI+ needs the COM property types that a lean <windows.h> leaves out.
#include <objidl.h>
// (objidl.h first)
#include <gdiplus.h>

#include "editor/tools/gdiplus_surface_win.h"
#include "editor/tools/select_tool.h"
#include "editor/tools/view_tools.h"

void cZoomTool::DrawOverlay(void* deviceContext, const cCoordMapping& mapping) {
  if (!deviceContext || !m_drag.active) return;
  namespace Gp = Gdiplus::DllExports;
  cGdiplusSurfaceOnDC on(static_cast<HDC>(deviceContext));
  auto* graphics = static_cast<Gdiplus::GpGraphics*>(on.surface.graphics);
  if (!graphics) return;
  Gdiplus::GpPen* pen = nullptr;
  // The flat GDI+ functions have no destructors, so a pen created here must reach the delete call
  // below.
  if (Gp::GdipCreatePen1(SelectionAccentColor(), 1.5f, Gdiplus::UnitPixel, &pen) != Gdiplus::Ok) return;
  const cRect band = mapping.CanvasToClient(GetBand());
  // GDI+ takes width and height, not the right and bottom edges.
  Gp::GdipDrawRectangleI(graphics, pen, band.left, band.top, band.right - band.left, band.bottom - band.top);
  Gp::GdipDeletePen(pen);
}
