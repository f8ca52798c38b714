// The scene view's snapping and its dropped files: the arithmetic is snapper.cpp's
// and the document's (doc_drop.cpp); here are the settings, the mapping, the keys
// and the window.
#include <windows.h>

#include "editor/doc.h"
#include "editor/doc_host.h"
#include "editor/tools/transform_box.h"
#include "editor/view/scene_view.h"
#include "editor/view/scene_view_host.h"
#include "raster/font_style.h"

// The switches are read from the settings at each call, so a toggled snap command counts from the
// next pointer move. The guides' visibility goes along, letting the snapping take it into account.
cSnapSwitches cMvSceneView::GetSnapSwitches() const {
  const cSceneViewSettings& settings = GetSceneViewHost().Settings();
  cSnapSwitches switches;
  switches.gridSnap = settings.gridSnap;
  switches.guideSnap = settings.guideSnap;
  switches.guideShow = settings.guideShow;
  return switches;
}

// The null list means that no object is left out of the targets. Without a document the point
// comes back unchanged.
cPoint cMvSceneView::SnapPoint(cPoint point) {
  if (!m_doc) return point;
  return SnapScenePoint(m_doc->GetScene(), GetSnapSwitches(), point, nullptr);
}

// For points that belong to objects being edited: the listed objects are passed on as the ones to
// skip, so that they need not snap to themselves.
cPoint cMvSceneView::SnapPointExcluding(cPoint point, const tSnapObjectList& objects) {
  if (!m_doc) return point;
  return SnapScenePoint(m_doc->GetScene(), GetSnapSwitches(), point, &objects);
}

cPoint cMvSceneView::SnapDragBounds(const tSnapObjectList& objects, const std::function<cRect()>& boxBounds,
                                    cPoint argument, std::int32_t kind) {
  if (!m_doc) return argument;
  return SnapSceneDragBounds(m_doc->GetScene(), GetSnapSwitches(), objects, boxBounds, argument, kind);
}

// The output is emptied when there is no document; otherwise lines of an earlier call would stay
// on screen.
void cMvSceneView::CollectSnapLinesForObjects(const tSnapObjectList& objects, std::vector<cSnapLine>& out) {
  if (!m_doc) {
    out.clear();
    return;
  }
  CollectSceneSnapLinesForObjects(m_doc->GetScene(), GetSnapSwitches(), objects, out);
}

void cMvSceneView::CollectSnapLinesAtPoint(cPoint point, const tSnapObjectList* skip, std::vector<cSnapLine>& out) {
  if (!m_doc) {
    out.clear();
    return;
  }
  CollectSceneSnapLinesAtPoint(m_doc->GetScene(), GetSnapSwitches(), point, skip, out);
}

void cMvSceneView::OnDropFiles(const Container::cStringList& files, cPoint screenPoint) {
  if (!m_doc || !m_handle) return;
  HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  // The drop point arrives in screen pixels and goes to client pixels first, then through the
  // mapping to canvas pixels, which the document expects.
  POINT client = {screenPoint.x, screenPoint.y};
  ScreenToClient(m_handle, &client);
  cPoint canvas;
  GetMapping().MapPoint(canvas, cPoint{client.x, client.y}, false);
  cFontStyle text;
  // The foreground colour is set first, so the host can still replace it when it fills in the rest
  // of the text style.
  if (cMvDocHost* host = GetDocHost()) text.Color = host->GetForegroundColor();
  GetSceneViewHost().GetDropTextStyle(text);
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  const cMvDoc::DropResult result = m_doc->DropFiles(files, canvas, ctrl, text, this);
  if (result != cMvDoc::DropResult::Nothing) {
    ::SetFocus(m_handle);
    // The document tells every view but this one; this one shows the change too.
    UpdateScrollRanges(true);
    // The view's own InvalidateRect is needed here: it marks the area for a new render, where the
    // Win32 call would repaint the old buffer.
    InvalidateRect(GetViewRect());
  }
  SetCursor(previous);
}

// Finds the canvas centre, so an 801 x 600 canvas gives (400, 300), and turns it into a screen
// point because OnDropFiles starts from one. The result is true whatever became of the files.
bool cMvSceneView::DropFilesAtCentre(const Container::cStringList& files) {
  const cPoint canvas = CanvasSize();
  const cCoordMapping mapping = GetMapping();
  POINT screen = {mapping.CanvasToClientX(canvas.x / 2), mapping.CanvasToClientY(canvas.y / 2)};
  if (m_handle) ClientToScreen(m_handle, &screen);
  OnDropFiles(files, cPoint{screen.x, screen.y});
  return true;
}

void cMvSceneView::OnFilesDropped(Container::cStringList* names, tagPOINT* point) {
  if (!names || !point) return;
  OnDropFiles(*names, cPoint{point->x, point->y});
}

// The tools' transform box is the box the template is made for.
template cPoint cMvSceneView::SnapDragBounds<cTransformBox>(const tSnapObjectList&, const cTransformBox&, cPoint,
                                                            std::int32_t, std::int32_t);
