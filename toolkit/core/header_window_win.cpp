/*
 * Runs a strip of column headings: it holds the ordered columns, turns mouse input into presses
 * and divider drags, and paints the result through the skin. Column rectangles are not stored;
 * they are computed on request from the widths plus the drag in progress, so hit testing,
 * invalidation and painting agree while a divider moves. Pointer positions have the scroll offset
 * added before they are tested or kept, and rectangles have it subtracted before they reach the
 * window. A button press starts tracking, moves update it, and the release ends it and tells the
 * parent of a click or a new width.
 */
#include <windows.h>

#include "toolkit/core/header_window.h"

#include <algorithm>

#include "raster/gdi_win.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/window_dc_win.h"
#include "toolkit/core/skin/skin_parts.h"

namespace Window {

namespace {
constexpr std::int32_t kCentredFormat = 4;
constexpr UINT kCentredText = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
constexpr UINT kLeftText = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
}  // namespace

void cHeaderWindow::InsertColumn(std::int32_t index, const char16_t* caption, std::int32_t format,
                                 std::int32_t width, std::uintptr_t userData) {
  auto column = std::make_unique<cHeaderColumn>();
  column->caption = Container::cWideString(caption ? caption : u"");
  column->width = width;
  column->format = format;
  column->userData = userData;
  // An index outside the list appends: with three columns, -1 and 7 both insert at 3.
  const std::size_t at =
      (index < 0 || std::size_t(index) > columns.size()) ? columns.size() : std::size_t(index);
  columns.insert(columns.begin() + std::ptrdiff_t(at), std::move(column));
}

void cHeaderWindow::DeleteAllColumns() { columns.clear(); }

std::vector<std::int32_t> cHeaderWindow::Widths() const {
  std::vector<std::int32_t> widths;
  widths.reserve(columns.size());
  for (const auto& column : columns) widths.push_back(column->width);
  return widths;
}

// Reports a drag only while a divider is held. The stored width stays as it was until the button
// is released, so the geometry adds this delta itself: pressed at x 120 and now at 135 gives 15.
cHeaderDrag cHeaderWindow::Drag() const {
  cHeaderDrag drag;
  if (tracking && hit.kind == HeaderHitDivider && hit.column >= 0) {
    drag.active = true;
    drag.column = std::size_t(hit.column);
    drag.delta = std::int32_t(std::int64_t(currentPoint.x) - pressPoint.x);
  }
  return drag;
}

cRect cHeaderWindow::ClientRect() const {
  RECT client{};
  if (m_handle) GetClientRect(m_handle, &client);
  return GDI::FromRECT(client);
}

cRect& cHeaderWindow::GetColumnRect(cRect& out, std::int32_t index) const {
  const cRect client = ClientRect();
  const std::vector<std::int32_t> widths = Widths();
  out = cHeaderGeometry(widths, Drag())
            .ColumnRect(index < 0 ? 0 : std::size_t(index), client.top, client.bottom);
  // A negative index borrows column 0's rectangle and collapses it to zero width, so callers get
  // an empty area instead of a failure.
  if (index < 0) out.right = out.left;
  return out;
}

std::int32_t cHeaderWindow::GetTotalWidth() const {
  // Without columns the strip counts as being as wide as its window. Otherwise the stored widths
  // are summed in 64 bits and capped, and a drag in progress is not included.
  if (columns.empty()) return ClientRect().Width();
  std::int64_t total = 0;
  for (const auto& column : columns) total += column->width;
  return std::int32_t(std::min<std::int64_t>(total, INT32_MAX));
}

std::int32_t cHeaderWindow::HitTest(cPoint point, cHeaderHit& out) const {
  const cRect client = ClientRect();
  const std::vector<std::int32_t> widths = Widths();
  std::size_t column = 0;
  out.kind = cHeaderGeometry(widths, Drag()).HitTest(point, client.top, client.bottom, column);
  out.column = out.kind == HeaderHitNothing ? -1 : std::int32_t(column);
  return out.kind;
}

void cHeaderWindow::InvalidateColumn(std::int32_t index, bool erase) {
  if (!m_handle) return;
  cRect r;
  GetColumnRect(r, index);
  // The column rectangle is in scrolled content coordinates, the window wants client ones. Only x
  // is shifted, because top and bottom already come from the client area.
  const RECT shifted = {r.left - scrollOffset.x, r.top, r.right - scrollOffset.x, r.bottom};
  InvalidateRect(m_handle, &shifted, erase ? TRUE : FALSE);
}

void cHeaderWindow::Notify(std::uint32_t code) {
  if (cWindow* parent = GetParentObject()) parent->SendCommand(code, this);
}

bool cHeaderWindow::OnSetCursor(cWindow*, std::uint32_t, std::uint32_t) {
  const cPoint p = GetCursorClientPos();
  cHeaderHit over;
  HitTest(cPoint{p.x + scrollOffset.x, p.y + scrollOffset.y}, over);
  const LPCWSTR shape = over.kind == HeaderHitDivider ? IDC_SIZEWE : IDC_ARROW;
  SetCursor(LoadCursorW(nullptr, shape));
  return true;
}

void cHeaderWindow::OnLButtonDown(std::uint32_t, tagPOINT* point) {
  const cPoint p{point->x + scrollOffset.x, point->y + scrollOffset.y};
  cHeaderHit pressed;
  // A press outside the columns and dividers leaves the earlier state alone and takes no capture.
  if (HitTest(p, pressed) == HeaderHitNothing) return;
  tracking = true;
  pressPoint = currentPoint = p;
  moved = false;
  hit = pressed;
  if (captureWindow) {
    captureWindow->SetCapture();
  } else {
    SetCapture();
  }
  if (pressed.kind == HeaderHitColumn) {
    pressedLook = true;
    InvalidateColumn(pressed.column, true);
  }
}

void cHeaderWindow::OnMouseMove(std::uint32_t, tagPOINT* point) {
  if (!tracking) return;
  const cPoint p{point->x + scrollOffset.x, point->y + scrollOffset.y};
  if (hit.kind == HeaderHitColumn) {
    cRect r;
    GetColumnRect(r, hit.column);
    // The right and bottom edges are exclusive, so a point on the border between two columns
    // counts for one of them only.
    const bool inside = p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
    // Repaints only when the pointer crosses the column's edge, not on each move inside it.
    if (inside != pressedLook) {
      pressedLook = inside;
      InvalidateColumn(hit.column, false);
    }
  } else if (hit.kind == HeaderHitDivider && m_handle) {
    // Moving a divider shifts the columns after it as well, so the whole strip is repainted.
    InvalidateRect(m_handle, nullptr, FALSE);
  }
  if (!(p == currentPoint)) moved = true;
  // Storing the point after the invalidation is early enough: InvalidateRect only marks the area,
  // and the later paint reads the new point through Drag.
  currentPoint = p;
}

void cHeaderWindow::OnLButtonUp(std::uint32_t, tagPOINT* point) {
  if (!tracking) return;
  const cPoint p{point->x + scrollOffset.x, point->y + scrollOffset.y};
  // The live width is taken before tracking ends.
  tracking = false;
  currentPoint = p;
  // Releases the capture whichever window took it in OnLButtonDown, since the call acts on the
  // thread's capture and not on a given window.
  ReleaseCapture();
  if (hit.kind == HeaderHitColumn) {
    if (m_handle) InvalidateRect(m_handle, nullptr, FALSE);
    cRect r;
    GetColumnRect(r, hit.column);
    pressedLook = false;
    // A click counts only if the button comes up over the column it went down on. The hit is left
    // in place, so it still names that column while the parent's handler runs.
    if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) Notify(kHeaderClicked);
  } else if (hit.kind == HeaderHitDivider && hit.column >= 0 && std::size_t(hit.column) < columns.size()) {
    cHeaderColumn& column = *columns[std::size_t(hit.column)];
    // The stored width has not moved during the drag, so the whole distance from press to release
    // is applied here in one step.
    column.width = DraggedWidth(column.width, std::int64_t(currentPoint.x) - pressPoint.x);
    if (m_handle) InvalidateRect(m_handle, nullptr, FALSE);
    Notify(kHeaderWidthChanged);
  }
}

bool cHeaderWindow::OnPaint() {
  GDI::cPaintDC paint(this);
  const cRect client = ClientRect();
  if (client.Width() <= 0 || client.Height() <= 0 || m_skin == nullptr) return true;
  // Everything is drawn into an off-screen picture and copied to the window in one BitBlt, so no
  // half-drawn strip is seen.
  GDI::cPictureDC dc;
  if (!dc.Create(SIZE{client.Width(), client.Height()})) return true;
  HWND focus = GetFocus();
  bool focused = focus == m_handle;
  if (!focused && focus != nullptr) {
    HWND next = GetWindow(m_handle, GW_HWNDNEXT);
    cWindow* owner = next ? FromHandle(next) : nullptr;
    focused = owner != nullptr && focus == next;
  }
  const COLORREF oldColor = SetTextColor(dc.hdc, GDI::ToColorRef(m_skin->GetColor(Skin::FaceTextColor)));
  const int oldMode = SetBkMode(dc.hdc, TRANSPARENT);
  HGDIOBJ oldFont = SelectObject(dc.hdc, m_skin->GetFont(Skin::FontNormal));
  m_skin->DrawHeaderBackground(dc, client);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const cHeaderColumn& column = *columns[i];
    cRect r;
    GetColumnRect(r, std::int32_t(i));
    r.left -= scrollOffset.x;
    r.right -= scrollOffset.x;
    Skin::cHeaderItemParts parts;
    parts.Item = r;
    parts.Sorted = sortColumn == std::int32_t(i) && column.sortDirection != 0;
    // The text keeps 2 pixels from each edge, and a sorted column also leaves one font height free
    // on the right. With r from 100 to 200 and a FontHeight of 14, the text runs from 102 to 184.
    parts.Text =
        cRect(r.left + 2, r.top + 2, r.right - 2 - (parts.Sorted ? m_skin->FontHeight : 0), r.bottom - 2);
    // Only the two bits of 0xC choose the alignment: a format of 4 is centred, while 0, 8 and 12
    // are drawn from the left.
    parts.Format = ((column.format & 0xC) == kCentredFormat) ? kCentredText : kLeftText;
    parts.Pressed = tracking && hit.kind == HeaderHitColumn && hit.column == std::int32_t(i);
    parts.Caption = column.caption.c_str();
    parts.Highlight = pressedLook;
    parts.Ascending = column.sortDirection == 1;
    m_skin->DrawHeaderItem(dc, parts);
  }
  m_skin->DrawHeaderFrame(dc, client);
  // The colour, mode and font go back before the off-screen DC is destroyed, so the skin's font is
  // no longer selected in it.
  SetTextColor(dc.hdc, oldColor);
  SetBkMode(dc.hdc, oldMode);
  if (oldFont) SelectObject(dc.hdc, oldFont);
  BitBlt(paint.hdc, 0, 0, client.Width(), client.Height(), dc.hdc, 0, 0, SRCCOPY);
  return true;
}

}  // namespace Window
