/*
 * Draws the transform box on a window's device context through a temporary GDI+ surface, and draws
 * nothing during a drag or without a document.
 */
#include <windows.h>

#include "editor/tools/gdiplus_surface_win.h"
#include "editor/tools/transform_tool.h"

void cTransformTool::DrawOverlay(void* deviceContext, const cCoordMapping& mapping) {
  // While dragging the content itself shows the transformation.
  if (!deviceContext || !m_doc || m_drag.active) return;
  cGdiplusSurfaceOnDC on(static_cast<HDC>(deviceContext));
  if (!on.surface.graphics) return;
  m_box.Draw(on.surface, mapping, kBoxColor, HandleMetric());
}
