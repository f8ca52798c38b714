#pragma once
// A window's child scroll bars as text, for comparing a list laid out late with one
// laid out all along.
#include <windows.h>

#include <string>
#include <vector>

namespace {

// Each child window (bars and corner box): shown or hidden, style bits, place in the
// parent, range, page and position.
inline std::vector<std::string> ChildBarsOf(HWND parent) {
  std::vector<std::string> bars;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    SendMessageW(child, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&info));
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    bars.push_back((IsWindowVisible(child) ? "shown " : "hidden ") + std::to_string(GetWindowLongW(child, GWL_STYLE) & 0xFFFF) +
                   " at " + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
                   std::to_string(r.bottom) + " range " + std::to_string(info.nMin) + ".." + std::to_string(info.nMax) +
                   " page " + std::to_string(info.nPage) + " pos " + std::to_string(info.nPos));
  }
  return bars;
}

}  // namespace
