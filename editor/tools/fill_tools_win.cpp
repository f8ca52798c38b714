/*
 * Draws the gradation drag as a straight line from its start to its current end, both mapped from
 * canvas to client pixels at each paint.
 */
#include <windows.h>

#include "editor/tools/fill_tools.h"
#include "raster/gdi_win.h"

void cGradationFillTool::DrawOverlay(void* deviceContext, const cCoordMapping& mapping) {
  if (!deviceContext || !m_drag.active) return;
  GDI::cDC dc(static_cast<HDC>(deviceContext), false);
  const cPoint a{mapping.CanvasToClientX(m_drag.start.x), mapping.CanvasToClientY(m_drag.start.y)};
  const cPoint b{mapping.CanvasToClientX(m_drag.current.x), mapping.CanvasToClientY(m_drag.current.y)};
  dc.DrawLine(a, b, 0xFF3C78D8u);
}
