// The scene view's side of the hand and zoom tools: panning started by a tool,
// the magnifier over the rendered canvas and scrolling to a content position.
#include <windows.h>

#include "editor/doc.h"
#include "editor/view/scene_view.h"
#include "editor/view/scene_view_host.h"
#include "raster/gdi_win.h"
#include "toolkit/frames/picture_zoom.h"

namespace {

// The result has an area in every case: a missing document or a composite without a size gives a 1
// x 1 canvas, so the placement arithmetic is handed no zero width or height.
cRect CanvasRectOf(cMvDoc* document) {
  if (!document) return {0, 0, 1, 1};
  const Painter::cPicture& composite = document->GetScene().composite;
  if (composite.width <= 0 || composite.height <= 0) return {0, 0, 1, 1};
  return {0, 0, composite.width, composite.height};
}

}  // namespace

// Panning goes through the base window's middle button handler, with MK_LBUTTON as the held
// button. EndToolPan therefore has to end it with the matching left button release.
void cMvSceneView::BeginToolPan(cPoint clientPoint) {
  POINT p{clientPoint.x, clientPoint.y};
  cScrollWnd::OnMButtonDown(MK_LBUTTON, &p);
}

void cMvSceneView::EndToolPan(cPoint clientPoint) {
  if (IsPanning()) EndPanning(clientPoint, WM_LBUTTONUP);
}

void cMvSceneView::BeginMagnifier(cPoint clientPoint) {
  m_magnifierActive = true;
  if (m_handle) ::SetCapture(m_handle);
  m_magnifierPlacement = Window::MagnifierPlacement(CanvasRectOf(m_doc), GetViewRect(), clientPoint);
  const cRect view = GetViewRect();
  InvalidateToolWindow(&view, false);
}

void cMvSceneView::MoveMagnifier(cPoint clientPoint) {
  if (!m_magnifierActive) return;
  m_magnifierPlacement = Window::MagnifierPlacement(CanvasRectOf(m_doc), GetViewRect(), clientPoint);
  const cRect view = GetViewRect();
  InvalidateToolWindow(&view, false);
}

// The flag is cleared before the repaint is asked for, so the next paint draws the scene again.
// The capture is released only if this window still holds it; another window's capture stays.
void cMvSceneView::EndMagnifier() {
  m_magnifierActive = false;
  if (m_handle && ::GetCapture() == m_handle) ::ReleaseCapture();
  const cRect view = GetViewRect();
  InvalidateToolWindow(&view, false);
}

// True tells OnPaint that the whole picture is done and the usual buffer, outline and guides are
// to be left out. An empty composite leaves just the outside colour.
bool cMvSceneView::PaintMagnifier(GDI::cDC& target, const cRect& view) {
  if (!m_magnifierActive || !m_doc) return false;
  const Painter::cPicture& composite = m_doc->GetScene().composite;
  target.FillSolidRect(view, GetSceneViewHost().Settings().look.outsideColor);
  if (composite.IsEmpty()) return true;
  const Window::cPlacement& p = m_magnifierPlacement;
  target.StretchPicture({p.x, p.y, p.x + p.width, p.y + p.height}, composite,
                        {p.logicalX, p.logicalY, p.logicalX + p.logicalWidth, p.logicalY + p.logicalHeight});
  return true;
}

cPoint cMvSceneView::GetToolContentSize() {
  const cRect& extent = GetScrollExtent();
  return {extent.right - extent.left, extent.bottom - extent.top};
}

void cMvSceneView::ScrollToolContent(cPoint position, cPoint) {
  const cRect& extent = GetScrollExtent();
  // A tool counts the position from the content's corner, the scroll window from the extent's.
  // With extent.left at -50, position 20 scrolls to -30.
  ScrollTo({extent.left + position.x, extent.top + position.y}, true);
  ComputePlacement(m_placement, false);
  RepaintScrolled();
  if (m_handle) {
    ::InvalidateRect(m_handle, nullptr, FALSE);
    UpdateWindow(m_handle);
  }
  UpdateRulers();
}

void cMvSceneView::FocusToolView() {
  if (m_handle && ::GetFocus() != m_handle) ::SetFocus(m_handle);
}
