#pragma once
// Small steps the tool pages' property rows share: controls that may not exist yet
// are skipped, and a row's rectangle comes from its place in the panel.
#include <windows.h>

#include "foundation/rect.h"
#include "toolkit/core/window.h"
#include "toolkit/frames/property_rows.h"

namespace ToolRows {

inline void Place(Window::cWindow& w, const cRect& r) {
  if (w.GetHandle()) w.MoveTo(r);
}
inline void ShowControl(Window::cWindow& w, bool show) {
  if (w.GetHandle()) w.Show(show);
}
inline void DestroyControl(Window::cWindow& w) {
  if (w.GetHandle() && IsWindow(w.GetHandle())) w.Destroy();
}
// The row's rectangle across the panel's client area, at its top in the panel's tree.
inline cRect RowRectOf(Window::cProperty& row, Window::cWindow* panel) {
  RECT c{};
  if (panel && panel->GetHandle()) GetClientRect(panel->GetHandle(), &c);
  const std::int32_t top = row.parent ? row.parent->GetChildTop(&row) : 0;
  return {c.left, top, c.right, top + row.GetRowHeight()};
}

}  // namespace ToolRows
