// The scene view's part of the status readouts: the pointer in canvas pixels,
// the drag's start on the rulers, and the selection rectangle.
#include <windows.h>

#include "editor/doc.h"
#include "editor/tools/region_tool.h"
#include "editor/view/scene_view.h"
#include "editor/view/scene_view_host.h"
#include "editor/view/scene_view_panel.h"
#include "editor/view/status_dialog_win.h"
#include "raster/region_mask.h"

void cMvSceneView::UpdateStatus() {
  // The status cells and cursor marks belong to the tools' view, so the pointer over another view
  // leaves them alone.
  if (!m_handle || !IsToolsView()) return;
  POINT pointer{};
  GetCursorPos(&pointer);
  ScreenToClient(m_handle, &pointer);
  cPoint p;
  GetMapping().MapPoint(p, cPoint{pointer.x, pointer.y}, false);
  cMvViewTool* viewTool = GetSceneViewHost().GetCurrentTool();
  auto* tool = dynamic_cast<cTool*>(viewTool);
  const bool captured = tool && tool->HoldsCapture();
  // During a drag the first mark stays at the drag's start and the second follows the pointer.
  // Without one both get the same value and fall together.
  const cPoint s = captured ? tool->DragState().start : p;
  if (cMvSceneViewPanel* panel = Panel()) {
    panel->GetTopRuler().MoveCursorMark(s.x, p.x);
    panel->GetLeftRuler().MoveCursorMark(s.y, p.y);
  }
  cStatusDialog* status = GetStatusDialog();
  if (!status) return;
  status->SetPosition(p);
  ShowSelectionStatus(*status);
}

// Refreshes the selection cells alone, for a region that changed while the pointer stood still;
// the position cell and the rulers keep their values.
void cMvSceneView::UpdateSelectionStatus() {
  if (!m_handle || !IsToolsView()) return;
  if (cStatusDialog* status = GetStatusDialog()) ShowSelectionStatus(*status);
}

void cMvSceneView::ShowSelectionStatus(cStatusDialog& status) {
  cMvViewTool* viewTool = GetSceneViewHost().GetCurrentTool();
  cStatusRegionDrag drag;
  // The drag is reported only while the region tool holds the capture. Otherwise the default drag
  // goes along and the stored region decides what is shown.
  if (auto* region = dynamic_cast<cRegionTool*>(viewTool); region && region->HoldsCapture()) {
    drag.dragging = true;
    drag.combineMode = region->m_combineMode;
    drag.start = region->DragState().start;
    drag.last = region->DragState().current;
  }
  bool hasRegion = false;
  cRect regionRect;
  if (m_doc) {
    const Painter::cRegionMask& region = m_doc->GetRegion();
    hasRegion = !region.empty;
    // Right and bottom are exclusive: x = 10 with width 20 gives 10 to 30. Without a region the
    // rectangle stays at its default and hasRegion says not to use it.
    if (hasRegion) regionRect = {region.x, region.y, region.x + region.width, region.y + region.height};
  }
  status.SetSelection(StatusSelectionRect(hasRegion, regionRect, drag));
  status.Repaint();
}
