/*
 * Keeps a window's panels laid out by reading their present state from Windows, passing it to
 * PackagePanelRects and moving each visible panel to the rectangle that comes back. Moving or
 * sizing the window repeats this, after the base class has handled the message. AddPanel only
 * records a panel, so its place changes at the next RecalcLayout.
 */
#include <windows.h>

#include "toolkit/frames/package_window.h"
#include "toolkit/frames/pane_layout.h"

namespace Window {

bool cPackageWindow::Create(cWindow* parent, cWindow* firstPanel) {
  stacked = true;
  if (!cWindow::Create(0, u"cPackageWindow", WS_CHILD, cRect(), parent ? parent->GetHandle() : nullptr, 0, nullptr)) {
    return false;
  }
  // Added only once the window exists, so a failed Create leaves the list as it was.
  if (firstPanel) panels.push_back({firstPanel, false});
  return true;
}

void cPackageWindow::AddPanel(cWindow* panel, bool fill) { panels.push_back({panel, fill}); }

void cPackageWindow::RecalcLayout() {
  if (!m_handle) return;
  RECT client{};
  GetClientRect(m_handle, &client);
  std::vector<cPackagePanel> layout(panels.size());
  for (std::size_t i = 0; i < panels.size(); ++i) {
    HWND window = panels[i].panel ? panels[i].panel->GetHandle() : nullptr;
    // Reads the panel's own style bit, since IsWindowVisible would also report false while a
    // parent is hidden. A null panel or one without a window counts as hidden.
    layout[i].visible = window && (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE);
    layout[i].fill = panels[i].fill;
    if (layout[i].visible) {
      RECT rect{};
      GetWindowRect(window, &rect);
      layout[i].size = cPoint{rect.right - rect.left, rect.bottom - rect.top};
    }
  }
  const std::vector<cRect> rects = PackagePanelRects(cPoint{client.right, client.bottom}, stacked != 0, layout);
  for (std::size_t i = 0; i < panels.size(); ++i) {
    if (!layout[i].visible) continue;
    const cRect& r = rects[i];
    MoveWindow(panels[i].panel->GetHandle(), r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
  }
}

void cPackageWindow::OnDestroy() {
  // Drops the pointers only; the panels are not deleted here.
  panels.clear();
  cWindow::OnDestroy();
}

void cPackageWindow::OnMove(tagPOINT* position) {
  cWindow::OnMove(position);
  RecalcLayout();
}

bool cPackageWindow::OnPaint() {
  // Only its own part: a plain validation also takes its children's (it does not clip
  // them), and a list inside it was then never painted when the window opened.
  RedrawWindow(m_handle, nullptr, nullptr, RDW_VALIDATE | RDW_NOERASE | RDW_NOCHILDREN);
  return true;
}

void cPackageWindow::OnSize(std::uint32_t type, int width, int height) {
  cWindow::OnSize(type, width, height);
  RecalcLayout();
}

}  // namespace Window
