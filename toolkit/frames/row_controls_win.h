#pragma once
// Small steps shared by the property rows and the panels built on them: controls that
// may not exist yet are skipped, a row's rectangle comes from its place in the panel,
// and a window without a skin of its own takes the current one.
#include <windows.h>

#include "foundation/rect.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/window.h"
#include "toolkit/frames/property_rows.h"

namespace Window::RowControls {

inline Skin::cSkin* SkinOf(const cWindow* w) {
  Skin::cSkin* s = w ? w->GetSkin() : nullptr;
  return s ? s : Skin::GetCurrentSkin();
}
inline void Place(cWindow& w, const cRect& r) {
  if (w.GetHandle()) w.MoveTo(r);
}
inline void ShowControl(cWindow& w, bool show) {
  if (w.GetHandle()) w.Show(show);
}
inline void DestroyControl(cWindow& w) {
  if (w.GetHandle() && IsWindow(w.GetHandle())) w.Destroy();
}
inline cRect ClientOf(const cWindow* panel) {
  RECT c{};
  if (panel && panel->GetHandle()) GetClientRect(panel->GetHandle(), &c);
  return {c.left, c.top, c.right, c.bottom};
}
// The row's rectangle across the panel's client area, at its top in the panel's tree.
inline cRect RowRectOf(cProperty& row, const cWindow* panel) {
  const cRect c = ClientOf(panel);
  const std::int32_t top = row.parent ? row.parent->GetChildTop(&row) : 0;
  return {c.left, top, c.right, top + row.GetRowHeight()};
}

}  // namespace Window::RowControls
