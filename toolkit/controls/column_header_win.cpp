/*
 * Answers the list's and the tree's questions from one header window and its column records, so
 * both views see the same widths, arrows and order. The column records can be read without a
 * window, while showing, placing and measuring do nothing or give zero until CreateWindowIn has
 * made one. Column numbers outside the records give 0 or are ignored by the alignment and arrow
 * methods.
 */
#include <windows.h>

#include <climits>

#include "toolkit/controls/column_header.h"

namespace Window {

cColumnHeader::~cColumnHeader() {
  if (m_window.GetHandle()) m_window.Destroy();
}

bool cColumnHeader::CreateWindowIn(cWindow* owner, const cRect& rect) {
  // A second call succeeds and leaves the existing window where it is; the new rectangle is not
  // used.
  if (m_window.GetHandle()) return true;
  if (owner == nullptr || owner->GetHandle() == nullptr) return false;
  return m_window.Create(0, u"", WS_CHILD | WS_VISIBLE, rect, owner->GetHandle(), 0, nullptr);
}

std::int32_t cColumnHeader::GetColumnAlignment(std::int32_t column) const {
  if (column < 0 || std::size_t(column) >= m_window.columns.size()) return 0;
  const std::int32_t format = m_window.columns[std::size_t(column)]->format;
  // Centring is tested first, so format 5, which also has the right-aligned bits, gives 1.
  if ((format & 0xC) == 4) return 1;
  return (format & 3) == 1 ? 2 : 0;
}

std::int32_t cColumnHeader::GetSortArrow(std::int32_t column) const {
  if (column < 0 || std::size_t(column) >= m_window.columns.size()) return 0;
  const std::int32_t direction = m_window.columns[std::size_t(column)]->sortDirection;
  // Any stored value other than 0 and 1 reads as descending.
  return direction == 0 ? 0 : direction == 1 ? 1 : 2;
}

cRect cColumnHeader::GetColumnRect(std::int32_t column) const {
  cRect out;
  return m_window.GetColumnRect(out, column);
}

void cColumnHeader::SetSortArrow(std::int32_t column, std::int32_t arrow) {
  if (column < 0 || std::size_t(column) >= m_window.columns.size()) return;
  m_window.columns[std::size_t(column)]->sortDirection = arrow;
  m_window.Redraw(false);
}

void cColumnHeader::SetSortColumn(std::int64_t column) {
  // Checked while still 64 bits wide: cut down to 32 bits, 4294967296 would name column 0. Here it
  // gives -1, as negative numbers do.
  m_window.sortColumn = column >= 0 && column < INT32_MAX ? std::int32_t(column) : -1;
  m_window.Redraw(false);
}

bool cColumnHeader::IsShown() const {
  // Tests the header's own style bit; IsWindowVisible would also say no whenever a parent is
  // hidden.
  return m_window.GetHandle() != nullptr && (GetWindowLongPtrW(m_window.GetHandle(), GWL_STYLE) & WS_VISIBLE) != 0;
}

void cColumnHeader::ShowHeader(bool show) {
  // SW_SHOWNA shows the header without activating it.
  if (m_window.GetHandle()) ShowWindow(m_window.GetHandle(), show ? SW_SHOWNA : SW_HIDE);
}

void cColumnHeader::PlaceHeader(const cRect& rect) {
  if (m_window.GetHandle())
    MoveWindow(m_window.GetHandle(), rect.left, rect.top, rect.Width(), rect.Height(), TRUE);
}

std::int32_t cColumnHeader::GetHeaderHeight() const {
  RECT client{};
  if (m_window.GetHandle()) GetClientRect(m_window.GetHandle(), &client);
  // The client's top is 0, so bottom is the height. A hidden header still reports its height.
  return client.bottom;
}

std::vector<std::int32_t> cColumnHeader::GetColumnWidths() const {
  std::vector<std::int32_t> widths;
  widths.reserve(m_window.columns.size());
  for (const auto& column : m_window.columns) widths.push_back(column->width);
  return widths;
}

}  // namespace Window
