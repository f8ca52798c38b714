/*
 * Draws the ruler's line with a cross at each end, in the selection's accent colour. The scene
 * ends are mapped to client pixels before drawing, so the crosses and the one-pixel pen keep their
 * size at any zoom.
 */
#include <windows.h>

// GDI+ needs the COM property types that a lean <windows.h> leaves out.
#include <objidl.h>
// (objidl.h first)
#include <gdiplus.h>

#include "editor/tools/gdiplus_surface_win.h"
#include "editor/tools/measure_tool.h"
#include "editor/tools/select_tool.h"

void cMeasureTool::DrawOverlay(void* deviceContext, const cCoordMapping& mapping) {
  if (!deviceContext || !m_doc || GetMode() != kModeRuler) return;
  namespace Gp = Gdiplus::DllExports;
  cGdiplusSurfaceOnDC on(static_cast<HDC>(deviceContext));
  auto* graphics = static_cast<Gdiplus::GpGraphics*>(on.surface.graphics);
  if (!graphics) return;
  Gdiplus::GpPen* pen = nullptr;
  if (Gp::GdipCreatePen1(SelectionAccentColor(), 1.0f, Gdiplus::UnitPixel, &pen) != Gdiplus::Ok) return;
  const cPoint s{mapping.CanvasToClientX(m_start.x), mapping.CanvasToClientY(m_start.y)};
  const cPoint e{mapping.CanvasToClientX(m_end.x), mapping.CanvasToClientY(m_end.y)};
  for (const cPoint& c : {s, e}) {
    // Each arm reaches 5 pixels from the end: for (50, 20) the cross runs from 45 to 55 across and
    // from 15 to 25 down.
    Gp::GdipDrawLineI(graphics, pen, c.x - 5, c.y, c.x + 5, c.y);
    Gp::GdipDrawLineI(graphics, pen, c.x, c.y - 5, c.x, c.y + 5);
  }
  Gp::GdipDrawLineI(graphics, pen, s.x, s.y, e.x, e.y);
  // The returns above all come before a pen exists, so this is the one place that has to free it.
  Gp::GdipDeletePen(pen);
}
