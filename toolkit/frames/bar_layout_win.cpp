/*
 * Captures a live frame's rows and bars as records and rebuilds the rows from such records.
 * Applying first takes the bars out of their rows, then places each one by matching its window's
 * control id with a record; row order, floating state, visibility and sizes follow the records.
 * Bars that no record claims end up floating. The monitors' work areas are gathered beforehand to
 * keep newly floated bars on screen.
 */
#include <windows.h>

#include <algorithm>

#include "toolkit/frames/frame_wnd.h"

namespace Window {

namespace {

BOOL CALLBACK CollectWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  MONITORINFO info{};
  // GetMonitorInfoW requires cbSize to be set beforehand. A monitor whose information cannot be
  // read is skipped, and returning TRUE keeps the enumeration going.
  info.cbSize = sizeof(info);
  if (GetMonitorInfoW(monitor, &info)) {
    const RECT& r = info.rcWork;
    reinterpret_cast<std::vector<cRect>*>(data)->push_back({r.left, r.top, r.right, r.bottom});
  }
  return TRUE;
}

std::vector<cRect> WorkAreas() {
  std::vector<cRect> areas;
  EnumDisplayMonitors(nullptr, nullptr, CollectWorkArea, reinterpret_cast<LPARAM>(&areas));
  return areas;
}

}  // namespace

void cFrameWnd::GetBarStates(cBarLayout& layout) {
  layout.clear();
  for (cDockBar* row : m_rows.rows) {
    auto dock = std::make_unique<cDockRecord>();
    dock->side = row->side;
    dock->size = row->size;
    dock->sizeState = row->sizeState;
    for (cControlBar* bar : row->bars) {
      auto record = std::make_unique<cBarRecord>();
      // This id is what SetBarStates matches on, and it considers only bars that have a window; a
      // bar without one is stored as 0.
      record->id = bar->GetHandle() ? GetDlgCtrlID(bar->GetHandle()) : 0;
      record->visibleModes = bar->visibleModes;
      record->floating = IsInFloatingFrame(bar) ? 1 : 0;
      record->expanded = bar->expanded;
      record->size = bar->dockedSize;
      record->rect = bar->floatingRect;
      // The actual window position replaces the remembered rectangle while a floating window
      // exists.
      if (record->floating && bar->GetFloatingFrame().GetHandle()) {
        RECT r{};
        GetWindowRect(bar->GetFloatingFrame().GetHandle(), &r);
        record->rect = {r.left, r.top, r.right, r.bottom};
      }
      dock->bars.push_back(std::move(record));
    }
    layout.push_back(std::move(dock));
  }
}

bool cFrameWnd::SetBarStates(const cBarLayout& layout) {
  if (layout.empty()) return false;
  // Values may come from a hand-edited settings file: the sizes are kept within the
  // frame and floating places on a monitor before anything moves.
  RECT client{};
  if (m_handle) GetClientRect(m_handle, &client);
  const cPoint frameSize{client.right - client.left, client.bottom - client.top};
  const std::vector<cRect> areas = WorkAreas();

  std::vector<cControlBar*> pending;
  // The bars are collected before the rows are cleared; pending then holds those still waiting for
  // a place.
  for (cDockBar* row : m_rows.rows) {
    pending.insert(pending.end(), row->bars.begin(), row->bars.end());
    row->bars.clear();
  }
  m_rows.Clear();

  for (const auto& dock : layout) {
    if (!dock || !dock->valid) return false;
    auto* row = new cDockBar;
    row->side = dock->side;
    m_rows.rows.push_back(row);
    for (const auto& record : dock->bars) {
      auto found = std::find_if(pending.begin(), pending.end(), [&](cControlBar* bar) {
        return bar->GetHandle() && GetDlgCtrlID(bar->GetHandle()) == record->id;
      });
      if (found == pending.end()) return false;
      cControlBar* bar = *found;
      // A floating bar is listed in its row as well. Inserting at the current count appends, which
      // keeps the record order.
      row->InsertBar(row->bars.size(), bar);
      bar->expanded = record->expanded;
      if (record->floating) {
        if (!IsInFloatingFrame(bar)) {
          const cRect place = PlaceRectOnWorkAreas(record->rect, areas);
          bar->Float(&place);
        }
      } else if (IsInFloatingFrame(bar)) {
        RedockBar(bar);
      }
      bar->visibleModes = record->visibleModes;
      if (bar->GetBarStyle() & kBarSizingStyles) {
        const cPoint parts = bar->PartsSize();
        // The frame limits the stored size first, then the minimum raises it, so the minimum wins:
        // 500 in a frame 200 wide becomes 200, and a minimum of 240 plus parts of 10 makes it 250.
        const cPoint size{std::clamp(record->size.x, 0, std::max(frameSize.x, 0)),
                          std::clamp(record->size.y, 0, std::max(frameSize.y, 0))};
        bar->dockedSize = {std::max(size.x, bar->minimumSize.x + parts.x),
                           std::max(size.y, bar->minimumSize.y + parts.y)};
      }
      // Chosen only after floating or redocking, since that decides which window has to be shown
      // or hidden.
      HWND shown = IsInFloatingFrame(bar) ? bar->GetFloatingFrame().GetHandle() : bar->GetHandle();
      if (shown) ShowWindow(shown, (m_layoutMode & record->visibleModes) ? SW_SHOW : SW_HIDE);
      pending.erase(std::find(pending.begin(), pending.end(), bar));
    }
    // A row without a splitter computes its size from its bars, so this must follow the loop that
    // inserts them.
    if (row->HasSplitter())
      row->size = {std::clamp(dock->size.x, 0, std::max(frameSize.x, 0)),
                   std::clamp(dock->size.y, 0, std::max(frameSize.y, 0))};
    else
      row->size = row->CalcSize();
    row->sizeState = dock->sizeState;
  }
  // Floating the leftovers does not remove them from pending, so the result is true only when the
  // records claimed every bar.
  for (cControlBar* bar : pending)
    if (!IsInFloatingFrame(bar)) bar->Float(nullptr);
  RecalcLayout();
  return pending.empty();
}

}  // namespace Window
