/*
 * Turns mouse, wheel and key input into panning, magnifying, zooming and stepping between files.
 * The hand tool keeps no state of its own: a press starts a pan or the magnifier, and later moves
 * and releases ask the view which one is running. The zoom tool instead keeps its band in the
 * shared drag record, in scene pixels, from press to release, then turns it into a zoom factor and
 * a scroll position. View operations beyond the basic interface are reached by a dynamic cast that
 * may give null, so handlers test it before use.
 */
#include "editor/tools/view_tools.h"

#include <algorithm>
#include <memory>

#include "editor/doc.h"
#include "editor/tools/select_tool.h"
#include "editor/tools/tool_registry.h"
#include "raster/picture.h"

namespace {

constexpr std::uint32_t kKeyControl = 17, kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40;
constexpr std::uint32_t kMkControl = 0x8;
constexpr std::uint32_t kLineUp = 0, kLineDown = 1;
constexpr std::int32_t kWindowBrowse = 4009, kZoomIn = 1264, kZoomOut = 1265;

// A bar whose minimum equals its maximum has no range, and neither does a null view or one that
// reports no bar. The hand tool's choice between pan and magnifier, and the arrow keys' choice
// between scrolling and changing file, rest on this test.
bool HasRange(cToolView* view, bool vertical) {
  std::int32_t minimum = 0, maximum = 0, position = 0;
  return view && view->GetToolBar(vertical, minimum, maximum, position) && maximum > minimum;
}

void InvalidateViewArea(cToolView* view, cToolViewNavigation* navigation) {
  if (!view) return;
  if (navigation) {
    const cRect area = navigation->GetToolViewRect();
    view->InvalidateToolWindow(&area, false);
  } else {
    view->InvalidateToolWindow(nullptr, false);
  }
}

}  // namespace

// The single instance is built on first use and handed out by reference, so whatever is filled in
// here is what the handlers see on their next call.
cViewToolHooks& ViewToolHooks() {
  static cViewToolHooks hooks;
  return hooks;
}

bool ToolViewCanScroll(cToolView* view) { return HasRange(view, false) || HasRange(view, true); }

// --- hand tool ---

cToolViewNavigation* cViewTool::Navigation() const { return dynamic_cast<cToolViewNavigation*>(m_view); }

bool cViewTool::OnLButtonDown(std::uint32_t, cPoint& point) {
  cToolViewNavigation* navigation = Navigation();
  if (!m_view || !navigation) return false;
  navigation->FocusToolView();
  if (ToolViewCanScroll(m_view)) {
    navigation->BeginToolPan(point);
    return true;
  }
  // The pointer is recorded before the magnifier starts, so a following move to the same point is
  // dropped as no movement.
  navigation->SetLastPointer(point);
  navigation->BeginMagnifier(point);
  InvalidateViewArea(m_view, navigation);
  return true;
}

bool cViewTool::OnMouseMove(std::uint32_t, cPoint& point) {
  cToolViewNavigation* navigation = Navigation();
  if (!m_view || !navigation) return false;
  if (point == navigation->GetLastPointer()) return true;
  navigation->SetLastPointer(point);
  // The new position is already recorded here; false leaves the move unhandled by this tool while
  // a pan runs.
  if (navigation->IsToolPanning()) return false;
  if (navigation->IsMagnifierActive()) {
    navigation->MoveMagnifier(point);
    InvalidateViewArea(m_view, navigation);
  }
  return true;
}

bool cViewTool::OnLButtonUp(std::uint32_t, cPoint& point) {
  cToolViewNavigation* navigation = Navigation();
  if (!m_view || !navigation) return false;
  if (navigation->IsToolPanning()) {
    navigation->EndToolPan(point);
  } else if (navigation->IsMagnifierActive()) {
    navigation->EndMagnifier();
    InvalidateViewArea(m_view, navigation);
  }
  return true;
}

bool cViewTool::OnLButtonDblClk(std::uint32_t, cPoint&) {
  if (ViewToolHooks().postCommand) ViewToolHooks().postCommand(kWindowBrowse);
  return true;
}

bool cViewTool::OnSetCursor(void*, std::uint32_t, std::uint32_t) {
  GetToolHost().SetCursor(CursorId());
  return true;
}

bool cViewTool::OnContextMenu(void*, cPoint screenPoint) {
  if (!ViewToolHooks().showViewerMenu) return false;
  // Windows passes (-1, -1) when the menu is asked for from the keyboard, so the centre of the
  // client area stands in for the pointer.
  if (screenPoint.x == -1 && screenPoint.y == -1 && m_view) {
    const cRect client = m_view->GetToolClientRect();
    screenPoint = m_view->ClientToScreenPoint({(client.left + client.right) / 2, (client.top + client.bottom) / 2});
  }
  ViewToolHooks().showViewerMenu(screenPoint);
  return true;
}

bool cViewTool::OnMouseWheel(std::uint32_t keys, std::int32_t delta, cPoint) {
  cToolViewNavigation* navigation = Navigation();
  if (!m_view) return false;
  if (keys & kMkControl) {
    if (navigation) navigation->ToolZoomCommand(delta > 0 ? kZoomIn : kZoomOut, true);
    return true;
  }
  if (!ToolViewCanScroll(m_view)) {
    // With nothing to scroll the wheel changes file. A delta of zero or more passes true, the same
    // argument the browse tool gives for Left and Up.
    if (m_doc) m_doc->OpenAdjacentFile(delta >= 0);
    return true;
  }
  InvalidateViewArea(m_view, navigation);
  return true;
}

// --- zoom tool ---

float cZoomTool::BandZoom(std::int32_t w, std::int32_t h, std::int32_t cw, std::int32_t ch, float current) {
  // A band counts once either side reaches 8, so the divisor below is at least 8. The longer side
  // decides: in an 800 x 600 client a 200 x 100 band gives 800 / 200 = 4, a 100 x 200 band 600 /
  // 200 = 3.
  if (w <= 7 && h <= 7) return current;
  return w < h ? float(ch) / float(h) : float(cw) / float(w);
}

cPoint cZoomTool::ToScene(const cPoint& client) const {
  cPoint scene = client;
  if (m_view) m_view->GetToolMapping().MapPoint(scene, client, false);
  return scene;
}

// The start may lie on any side of the current point, so the corners are sorted: a drag from (50,
// 10) to (20, 40) gives left 20, top 10, right 50, bottom 40.
cRect cZoomTool::GetBand() const {
  return {std::min(m_drag.start.x, m_drag.current.x), std::min(m_drag.start.y, m_drag.current.y),
          std::max(m_drag.start.x, m_drag.current.x), std::max(m_drag.start.y, m_drag.current.y)};
}

void cZoomTool::InvalidateBand() {
  cRect band = GetBand();
  InvalidateRects(band, cRect{-1, -1, 1, 1}, false);
}

void cZoomTool::Deactivate() {
  if (m_doc) {
    Painter::cPicture& stroke = m_doc->GetStrokePicture();
    // Empties the document's stroke picture before the base class ends the tool's turn; an
    // unallocated picture is left alone.
    if (!stroke.IsEmpty()) stroke.Fill(0);
  }
  cTool::Deactivate();
}

bool cZoomTool::OnLButtonDown(std::uint32_t, cPoint& point) {
  if (!m_view) return false;
  const cPoint p = ToScene(point);
  // The caller's point is rewritten from client to scene pixels, here and in the move and release
  // handlers.
  point = p;
  m_drag.active = 1;
  m_drag.start = m_drag.current = p;
  m_drag.moved = 0;
  m_drag.owner = m_view->GetToolWindow();
  CaptureToolMouse(m_view->GetToolWindow(), true);
  return true;
}

bool cZoomTool::OnMouseMove(std::uint32_t, cPoint& point) {
  if (!m_view) return false;
  const cPoint p = ToScene(point);
  point = p;
  // The band is invalidated with its old corner and again with the new one; without the first call
  // a shrinking band would leave its old outline on screen.
  if (m_drag.active) InvalidateBand();
  if (p != m_drag.current) m_drag.moved = 1;
  m_drag.current = p;
  if (m_drag.active) InvalidateBand();
  return true;
}

void cZoomTool::EndBand(cPoint p) {
  m_drag.active = 0;
  m_drag.current = p;
  CaptureToolMouse(m_view ? m_view->GetToolWindow() : nullptr, false);
}

bool cZoomTool::OnLButtonUp(std::uint32_t keys, cPoint& point) {
  if (!m_view) return false;
  const cPoint p = ToScene(point);
  point = p;
  // A release without a press seen by this tool changes no zoom, though the point has still been
  // converted.
  if (!m_drag.active) return true;
  m_drag.current = p;
  const cRect band = GetBand();
  auto* navigation = dynamic_cast<cToolViewNavigation*>(m_view);
  if (navigation) {
    const cRect client = m_view->GetToolClientRect();
    const float current = navigation->GetToolZoom();
    const float zoom = BandZoom(band.right - band.left, band.bottom - band.top, client.right - client.left,
                                client.bottom - client.top, current);
    const bool ctrl = (keys & kMkControl) != 0;
    // Exact comparison works because BandZoom hands back the current zoom untouched for a click.
    // Control steps out whatever the size of the band. The factors are not inverses: from 1.0 a
    // step in gives 1.2, and a step out from there 0.96.
    if (zoom == current || ctrl) {
      navigation->SetToolZoom(current * (ctrl ? 0.8f : 1.2f), true);
    } else {
      navigation->SetToolZoom(zoom, false);
      // Read after the zoom is set, since the content size depends on it. The band's corner is
      // then scaled by content over canvas: left 250 on a canvas 1000 wide with content 4000 wide
      // scrolls to 1000. The product is taken in 64 bits, and the canvas sides are at least 1 to
      // keep the division valid.
      const cPoint content = navigation->GetToolContentSize();
      cPoint canvas{1, 1};
      if (m_doc) canvas = {std::max(m_doc->GetScene().width, 1), std::max(m_doc->GetScene().height, 1)};
      const cPoint position{std::int32_t(std::int64_t(band.left) * content.x / canvas.x),
                            std::int32_t(std::int64_t(band.top) * content.y / canvas.y)};
      navigation->ScrollToolContent(position, content);
    }
  }
  // Needs the band's corners still in the drag record. EndBand then clears the active flag, which
  // stops the overlay from drawing it, and releases the mouse.
  InvalidateBand();
  EndBand(p);
  return true;
}

bool cZoomTool::OnSetCursor(void*, std::uint32_t, std::uint32_t) {
  // The key is read each time the cursor is set, so the shape follows Control without a press.
  GetToolHost().SetCursor(GetToolHost().IsKeyDown(kKeyControl) ? kCursorZoomOut : kCursorZoomIn);
  return true;
}

// --- browse tool ---

bool cBrowseTool::OnLButtonDown(std::uint32_t, cPoint& point) {
  auto* navigation = dynamic_cast<cToolViewNavigation*>(m_view);
  if (!navigation) return false;
  navigation->FocusToolView();
  navigation->BeginToolPan(point);
  return false;
}

bool cBrowseTool::OnLButtonUp(std::uint32_t, cPoint& point) {
  auto* navigation = dynamic_cast<cToolViewNavigation*>(m_view);
  if (navigation && navigation->IsToolPanning()) navigation->EndToolPan(point);
  return false;
}

bool cBrowseTool::OnSetCursor(void*, std::uint32_t, std::uint32_t) {
  GetToolHost().SetCursor(cViewTool::kCursorHand);
  return true;
}

bool cBrowseTool::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  // Relies on the four arrow codes being consecutive, 37 to 40; other keys go to the base class.
  if (key < kKeyLeft || key > kKeyDown) return cTool::OnKeyDown(key, repeat, flags);
  if (!m_doc || !m_view) return true;
  const bool vertical = key == kKeyUp || key == kKeyDown;
  const bool backward = key == kKeyLeft || key == kKeyUp;
  // Each axis is judged alone: in a picture that is only too wide, Left and Right scroll while Up
  // and Down change file.
  if (!HasRange(m_view, vertical)) m_doc->OpenAdjacentFile(backward);
  else m_view->ToolScroll(vertical, backward ? kLineUp : kLineDown, 0);
  return true;
}

void InstallViewTools() {
  RegisterToolMaker(ToolKind::View, [] { return std::make_unique<cViewTool>(); });
  RegisterToolMaker(ToolKind::BatchView, [] { return std::make_unique<cBatchViewTool>(); });
  RegisterToolMaker(ToolKind::Zoom, [] { return std::make_unique<cZoomTool>(); });
  RegisterToolMaker(ToolKind::Browse, [] { return std::make_unique<cBrowseTool>(); });
}
