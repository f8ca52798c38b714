/*
 * Keeps a bar and two panes laid out inside the area the owner sets. The split point is the shared
 * state: the owner or a drag changes it, RecalcLayout turns it into the bar's rectangle, and
 * PlacePanes fits the panes around the bar. During a drag each accepted mouse move runs that whole
 * path and then tells the parent through WM_COMMAND. The proportions are only stored here; nothing
 * in the layout reads them back.
 */
#include <windows.h>

#include "raster/gdi_win.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/window_dc_win.h"
#include "toolkit/frames/pane_layout.h"
#include "toolkit/frames/split_window.h"

namespace Window {

cSplitWindow::cSplitWindow() = default;
cSplitWindow::~cSplitWindow() = default;

// Read from the live window style, so it is false while there is no window.
bool cSplitWindow::IsVertical() const { return m_handle && (GetWindowLongW(m_handle, GWL_STYLE) & kVertical) != 0; }

bool cSplitWindow::Create(cWindow* parent, std::uint32_t style, cWindow* firstPane, cWindow* secondPane,
                          cPoint initial) {
  // The rectangle is provisional; the bar reaches its real place in RecalcLayout.
  if (!cWindow::Create(0, u"SplitWindow", style | WS_CHILD | WS_VISIBLE, cRect(100, 100, 200, 200),
                       parent ? parent->GetHandle() : nullptr, kControlId, nullptr)) {
    return false;
  }
  first = firstPane;
  second = secondPane;
  // A split of {0, 0} means "keep the current one", which is {100, 150} by default; {0, 80}
  // replaces both coordinates.
  if (initial.x != 0 || initial.y != 0) split = initial;
  return true;
}

LResult cSplitWindow::OnCreate(tagCREATESTRUCTW* create) {
  const LResult result = cWindow::OnCreate(create);
  if (result == -1) return -1;
  // Set anew whenever the window is created, so a thickness chosen earlier is replaced.
  thickness = SplitBarThickness(m_skin ? m_skin->FontHeight : 0);
  return result;
}

void cSplitWindow::RecalcLayout() {
  if (!m_handle) return;
  const bool vertical = IsVertical();
  const cRect bar = SplitBarRect(area, split, thickness, vertical);
  MoveWindow(m_handle, bar.left, bar.top, bar.right - bar.left, bar.bottom - bar.top, TRUE);
  // Must follow the move of the bar, because PlacePanes reads the bar's actual window rectangle.
  PlacePanes();
  if (HWND parent = GetParent(m_handle)) {
    RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
  }
}

void cSplitWindow::PlacePanes() {
  HWND parent = GetParent(m_handle);
  RECT own{};
  GetWindowRect(m_handle, &own);
  // Converts the two corners from screen to parent client coordinates, the system that the area
  // and MoveWindow use for child windows.
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&own), 2);
  cRect panes[2];
  SplitPaneRects(area, GDI::FromRECT(own), IsVertical(), panes[0], panes[1]);
  cWindow* windows[2] = {first, second};
  for (int i = 0; i < 2; ++i) {
    // A pane that is null or has no window is skipped, and the other one is still placed.
    if (!windows[i] || !windows[i]->GetHandle()) continue;
    MoveWindow(windows[i]->GetHandle(), panes[i].left, panes[i].top, panes[i].right - panes[i].left,
               panes[i].bottom - panes[i].top, TRUE);
  }
}

bool cSplitWindow::OnPaint() {
  GDI::cPaintDC dc(this);
  RECT client{};
  GetClientRect(m_handle, &client);
  if (client.right <= 0 || client.bottom <= 0 || !m_skin) return true;
  GDI::cPictureDC picture;
  if (!picture.Create(SIZE{client.right, client.bottom})) return true;
  m_skin->DrawSplitter(picture, GDI::FromRECT(client), !IsVertical(), 0);
  BitBlt(dc.hdc, 0, 0, client.right, client.bottom, picture.hdc, 0, 0, SRCCOPY);
  return true;
}

bool cSplitWindow::OnSetCursor(cWindow*, std::uint32_t, std::uint32_t) {
  SetCursor(LoadCursorW(nullptr, IsVertical() ? IDC_SIZEWE : IDC_SIZENS));
  return true;
}

void cSplitWindow::OnLButtonDown(std::uint32_t keys, tagPOINT* point) {
  m_dragging = true;
  m_start = m_current = cPoint{point->x, point->y};
  m_moved = false;
  SetCapture();
}

void cSplitWindow::OnMouseMove(std::uint32_t keys, tagPOINT* point) {
  if (GetCapture() != m_handle || !m_dragging) return;
  HWND parent = GetParent(m_handle);
  // The cursor is taken from the screen because the message's point is relative to the bar, which
  // itself moves during the drag.
  POINT cursor{};
  GetCursorPos(&cursor);
  ScreenToClient(parent, &cursor);
  RECT parentClient{};
  GetClientRect(parent, &parentClient);
  // Outside the parent's client area the split keeps its last value. The right and bottom edges
  // count as outside: a parent 400 wide accepts x from 0 to 399.
  if (PtInRect(&parentClient, cursor)) {
    const std::uint32_t style = std::uint32_t(GetWindowLongW(m_handle, GWL_STYLE));
    if (style & kVertical) {
      split.x = cursor.x;
      if (style & kProportional) proportionX = SplitProportion(cursor.x, area.Width64());
    } else {
      split.y = cursor.y;
      if (style & kProportional) proportionY = SplitProportion(cursor.y, area.Height64());
    }
    RecalcLayout();
    // Sent after the layout, so the parent's handler already finds the new split and pane
    // positions. The call is synchronous, with notification code 0.
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(kControlId, 0), reinterpret_cast<LPARAM>(m_handle));
  }
  const cPoint p{point->x, point->y};
  if (!(p == m_current)) m_moved = true;
  m_current = p;
}

void cSplitWindow::OnLButtonUp(std::uint32_t keys, tagPOINT* point) {
  // Cleared before the capture is released, so messages caused by the release find the drag
  // finished.
  m_dragging = false;
  m_current = cPoint{point->x, point->y};
  if (GetCapture() == m_handle) ReleaseCapture();
}

}  // namespace Window
