/*
 * Joins a scene view with two rulers and keeps the three in step. The view's mapping and the
 * document's guide lists flow to the rulers through UpdateRulers; marker drags come back as
 * notifications in OnNotify. While a drag lasts, the view draws a copy of the markers held here,
 * and at its end Commit writes the list to the document, whose update leads the views to refresh
 * their rulers again. Layout divides the client area by the rulers' window visibility, so that has
 * to be set before it runs.
 */
#include <windows.h>

#include "editor/doc.h"
#include "editor/scene_frame_host.h"
#include "editor/view/scene_view_host.h"
#include "editor/view/scene_view_panel.h"
#include "editor/view/status_dialog_win.h"
#include "raster/gdi_win.h"
#include "resources/resource_ids.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/ui_text.h"

namespace {

// One value for all panels, kept at 24 until a panel is created under a skin that has a font
// height. A later panel can change it for those already open, which use it at their next layout.
std::int32_t g_rulerThickness = 24;

// The ratio is turned round: the mapping's numerator becomes the divisor and its denominator the
// multiplier, while destination and source become origin and offset. Mixing these up would put
// marks and markers at the wrong zoom.
Window::cRulerScale ScaleOf(const cCoordMapping& m) {
  Window::cRulerScale s;
  s.originX = m.destinationX;
  s.originY = m.destinationY;
  s.divisorX = m.numeratorX;
  s.divisorY = m.numeratorY;
  s.offsetX = m.sourceX;
  s.offsetY = m.sourceY;
  s.multiplierX = m.denominatorX;
  s.multiplierY = m.denominatorY;
  return s;
}

std::vector<Window::cRulerMarker> MarkersOf(const std::vector<Morlaven::cMvGuide>& guides) {
  std::vector<Window::cRulerMarker> out;
  for (const Morlaven::cMvGuide& g : guides) out.push_back(Window::cRulerMarker{g.position, g.hidden != 0});
  return out;
}

// The reverse of MarkersOf, keeping order and position. The hidden byte comes back as 0 or 1, so a
// guide stored with 3 returns as 1.
std::vector<Morlaven::cMvGuide> GuidesOf(const std::vector<Window::cRulerMarker>& markers) {
  std::vector<Morlaven::cMvGuide> out;
  for (const Window::cRulerMarker& m : markers)
    out.push_back(Morlaven::cMvGuide{m.value, std::uint8_t(m.hidden ? 1 : 0)});
  return out;
}

}  // namespace

cMvSceneViewPanel::cMvSceneViewPanel() = default;

cMvSceneViewPanel::~cMvSceneViewPanel() {
  // The window goes while the view and ruler members still exist, because members are destroyed
  // after this body. Their child windows can thus still reach their objects during the teardown.
  if (m_handle) DestroyWindow(m_handle);
}

std::int32_t cMvSceneViewPanel::RulerThickness() { return g_rulerThickness; }

Window::LResult cMvSceneViewPanel::OnCreate(tagCREATESTRUCTW* create) {
  if (cWindow::OnCreate(create) == -1) return -1;
  m_rulersShown = false;
  RECT client = {};
  GetClientRect(m_handle, &client);
  // A first size with room for scroll bars and at least one pixel each way; Layout replaces it at
  // the end of this method.
  const cRect viewRect(0, 0, std::max<LONG>(1, client.right - GetSystemMetrics(SM_CXVSCROLL)),
                       std::max<LONG>(1, client.bottom - GetSystemMetrics(SM_CYHSCROLL)));
  // The lowest style bit of the panel is handed on, and the view's OnCreate picks its accelerator
  // table by it. A view that can't be created makes the panel's creation fail too.
  if (!m_view.Create(0, u"", WS_CHILD | WS_VISIBLE | (create->style & 1), viewRect, m_handle, 1, nullptr)) return -1;
  Skin::cSkin* skin = m_skin ? m_skin : Skin::GetCurrentSkin();
  // Whole number arithmetic: a font height of 15 gives 45 / 2 = 22. Without a skin or a height the
  // earlier thickness stays.
  if (skin && skin->FontHeight > 0) g_rulerThickness = skin->FontHeight * 3 / 2;
  const std::int32_t t = g_rulerThickness;
  m_top.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(t, 0, std::max<LONG>(t + 1, client.right), t), m_handle, 2,
               nullptr);
  m_top.SetVertical(false);
  m_left.Create(0, u"", WS_CHILD | WS_VISIBLE | Window::cRulerWnd::kVertical,
                cRect(0, t, t, std::max<LONG>(t + 1, client.bottom)), m_handle, 3, nullptr);
  m_left.SetVertical(true);
  m_rulersShown = GetSceneViewHost().Settings().rulerShow;
  m_top.Show(m_rulersShown);
  m_left.Show(m_rulersShown);
  Layout();
  return 0;
}

void cMvSceneViewPanel::Layout() {
  if (!m_handle) return;
  RECT c = {};
  GetClientRect(m_handle, &c);
  const std::int32_t t = g_rulerThickness;
  // One visible ruler is enough to reserve both strips. The windows are asked, not m_rulersShown,
  // so callers show or hide the rulers first.
  const bool rulers = (m_top.GetHandle() && IsWindowVisible(m_top.GetHandle())) ||
                      (m_left.GetHandle() && IsWindowVisible(m_left.GetHandle()));
  if (rulers) {
    // The lower limit t keeps the rectangles from turning inside out. In a panel 10 wide with t =
    // 24 the top ruler runs from 24 to 24 and has no width.
    m_top.MoveTo(cRect(t, 0, std::max<LONG>(t, c.right), t));
    m_left.MoveTo(cRect(0, t, t, std::max<LONG>(t, c.bottom)));
    m_view.MoveTo(cRect(t, t, std::max<LONG>(t, c.right), std::max<LONG>(t, c.bottom)));
  } else {
    m_view.MoveTo(cRect(0, 0, c.right, c.bottom));
  }
  if (m_view.GetHandle()) m_view.InvalidateRect(m_view.GetViewRect());
}

void cMvSceneViewPanel::OnSize(std::uint32_t type, int width, int height) {
  cWindow::OnSize(type, width, height);
  Layout();
}

bool cMvSceneViewPanel::OnEraseBackground(GDI::cDC* dc) {
  // Only the corner box needs paint here, as the rulers and the view cover the rest. Returning
  // true in every case stops the default erase and its flicker.
  if (dc && m_top.GetHandle() && IsWindowVisible(m_top.GetHandle())) {
    Skin::cSkin* skin = m_skin ? m_skin : Skin::GetCurrentSkin();
    const Painter::Color face = skin ? skin->GetColor(Skin::FaceColor) : 0xFFF0F0F0u;
    const Painter::Color line = skin ? skin->GetColor(Skin::LineColor) : 0xFF808080u;
    const std::int32_t t = g_rulerThickness;
    dc->FillSolidRect(cRect(0, 0, t, t), face);
    dc->DrawLine(cPoint{0, 0}, cPoint{t, 0}, line);
    dc->DrawLine(cPoint{0, 0}, cPoint{0, t}, line);
  }
  return true;
}

void cMvSceneViewPanel::OnSetFocus(cWindow*) {
  // The panel takes no keys itself; passing the focus on lets the view and its tool receive them.
  if (m_view.GetHandle()) m_view.SetFocus();
}

void cMvSceneViewPanel::OnHScroll(std::uint32_t code, std::uint32_t position, cWindow* bar) {
  m_view.OnHScroll(code, position, bar);
}

void cMvSceneViewPanel::OnVScroll(std::uint32_t code, std::uint32_t position, cWindow* bar) {
  m_view.OnVScroll(code, position, bar);
}

void cMvSceneViewPanel::UpdateRulers() {
  const Window::cRulerScale scale = ScaleOf(m_view.GetMapping());
  if (m_top.GetHandle()) m_top.SetScale(scale);
  if (m_left.GetHandle()) m_left.SetScale(scale);
  cMvDoc* doc = m_view.GetMvDocument();
  // Without a document the scale is still set, but the markers stay as they were.
  if (!doc) return;
  const Morlaven::cMvGuides& guides = doc->GetScene().guides;
  // A vertical guide has an x position, so it is marked on the top ruler; the left ruler carries
  // the horizontal ones.
  m_top.Markers() = MarkersOf(guides.verticalGuides);
  m_left.Markers() = MarkersOf(guides.horizontalGuides);
  // The marker lists were just replaced, so a selection made in the old ones must not carry over.
  m_top.ClearSelectedMarker();
  m_left.ClearSelectedMarker();
  for (Window::cRulerEditWnd* ruler : {&m_top, &m_left})
    if (ruler->GetHandle()) ::InvalidateRect(ruler->GetHandle(), nullptr, FALSE);
}

void cMvSceneViewPanel::ShowRulers(bool show) {
  m_rulersShown = show;
  m_top.Show(show);
  m_left.Show(show);
  // The order matters: the layout reads the new visibility, the scroll ranges need the view's new
  // size, and the rulers then read the mapping that follows from both.
  Layout();
  m_view.UpdateScrollRanges(true);
  UpdateRulers();
}

bool cMvSceneViewPanel::OnNotify(tagNMHDR* header, Window::LResult* result) {
  if (!header) return false;
  // Axis 0 is the top ruler and 1 the left, the same numbering as m_dragged and the view's dragged
  // guides. Other senders give -1 and go unhandled.
  const int axis = header->hwndFrom == m_top.GetHandle() ? 0 : header->hwndFrom == m_left.GetHandle() ? 1 : -1;
  if (axis < 0) return false;
  if (header->code != Window::cRulerEditWnd::kNotifyChanged && header->code != Window::cRulerEditWnd::kNotifyEnded)
    return false;
  RulerDragged(axis, header->code);
  if (result) *result = 0;
  return true;
}

void cMvSceneViewPanel::RulerDragged(int axis, std::uint32_t code) {
  m_view.SetGuidesVisible(true);
  GetSceneViewHost().Settings().guideShow = true;
  GetSceneViewHost().SettingsChanged();  // the program keeps the guides shown
  RECT c = {};
  if (m_view.GetHandle()) GetClientRect(m_view.GetHandle(), &c);
  m_view.InvalidateRect(GDI::FromRECT(c));
  // The readout shows the guide's place while it is dragged.
  if (cStatusDialog* status = GetStatusDialog()) {
    POINT pointer{};
    GetCursorPos(&pointer);
    if (m_view.GetHandle()) ScreenToClient(m_view.GetHandle(), &pointer);
    cPoint p;
    m_view.GetMapping().MapPoint(p, cPoint{pointer.x, pointer.y}, false);
    // The readout counts 1 for the top ruler and 2 for the left, and 0 once the drag has ended.
    status->SetRulerDrag(code == Window::cRulerEditWnd::kNotifyEnded ? 0 : axis + 1);
    status->SetPosition(p);
    status->Repaint();
  }
  if (code == Window::cRulerEditWnd::kNotifyEnded) {
    Commit(axis);
    return;
  }
  Window::cRulerEditWnd& ruler = axis ? m_left : m_top;
  // The view keeps just a pointer to this list, so the copy lives in the panel and not on the
  // stack. The other axis is reset to the document's guides.
  m_dragged[axis] = GuidesOf(ruler.Markers());
  m_view.SetDraggedGuides(axis, &m_dragged[axis]);
  m_view.SetDraggedGuides(1 - axis, nullptr);
  if (m_view.GetHandle()) ::InvalidateRect(m_view.GetHandle(), nullptr, TRUE);
  // Both rulers refresh the command states, so the guide commands follow either drag.
  GetSceneFrameHost().UpdateCommandStates();
}

void cMvSceneViewPanel::CommitTopRulerGuides() { Commit(0); }
void cMvSceneViewPanel::CommitLeftRulerGuides() { Commit(1); }

void cMvSceneViewPanel::Commit(int axis) {
  // The dragged lists are let go before the document changes, so the repaint that follows draws
  // the document's own guides. This happens even without a document.
  m_view.SetDraggedGuides(0, nullptr);
  m_view.SetDraggedGuides(1, nullptr);
  cMvDoc* doc = m_view.GetMvDocument();
  if (!doc) return;
  const Window::cRulerEditWnd& ruler = axis ? m_left : m_top;
  doc->SetGuides(axis == 0, GuidesOf(const_cast<Window::cRulerEditWnd&>(ruler).Markers()),
                 GetUITextOrEmpty(IDS_GUIDE));
  // Hint 0x800 makes a scene view call UpdateRulers, which builds the markers anew from the stored
  // guides.
  doc->UpdateAllViews(nullptr, 0x800, nullptr);
}
