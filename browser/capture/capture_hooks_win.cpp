#include <windows.h>

#include "browser/capture/capture_hooks.h"

#include "fileformats/pictures/picture_manager.h"
#include "raster/picture.h"

cCaptureProgramHooks& CaptureProgramHooks() {
  static cCaptureProgramHooks hooks;
  return hooks;
}

namespace {

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoW(monitor, &info))
    reinterpret_cast<std::vector<cRect>*>(data)->push_back(
        cRect(info.rcMonitor.left, info.rcMonitor.top, info.rcMonitor.right, info.rcMonitor.bottom));
  return TRUE;
}

// A window the pointer sees through: hidden, click-through, or layered so faintly that
// it is there only to catch a click (the pick's click window follows the pointer).
bool SeeThrough(HWND window) {
  if (!IsWindowVisible(window)) return true;
  const LONG_PTR ex = GetWindowLongPtrW(window, GWL_EXSTYLE);
  if (ex & WS_EX_TRANSPARENT) return true;
  if (ex & WS_EX_LAYERED) {
    BYTE alpha = 255;
    DWORD flags = 0;
    if (GetLayeredWindowAttributes(window, nullptr, &alpha, &flags) && (flags & LWA_ALPHA) && alpha < 16) return true;
  }
  return false;
}

}  // namespace

HWND__* WindowBeneathPoint(cPoint p) {
  const POINT at{p.x, p.y};
  HWND desktop = GetDesktopWindow(), shell = GetShellWindow();
  // The top-level windows front to back; the first that holds the point and is not see-
  // through, then down its children to the deepest one there.
  for (HWND top = GetTopWindow(nullptr); top; top = GetWindow(top, GW_HWNDNEXT)) {
    if (top == desktop || top == shell || SeeThrough(top)) continue;
    RECT r{};
    if (!GetWindowRect(top, &r) || !PtInRect(&r, at)) continue;
    HWND window = top;
    for (int depth = 0; depth < 64; ++depth) {
      POINT client = at;
      ScreenToClient(window, &client);
      HWND child = ChildWindowFromPointEx(window, client, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
      if (!child || child == window) break;
      window = child;
    }
    return window;
  }
  return nullptr;
}

namespace {

void FillSystemHooks(cCaptureSystemHooks& h) {
  h.monitors = [] {
    std::vector<cRect> list;
    EnumDisplayMonitors(nullptr, nullptr, &AddMonitor, reinterpret_cast<LPARAM>(&list));
    return list;
  };
  // Not WindowFromPoint: that finds the pick's own click window under the pointer, and
  // the desktop window where no other window answers (Wine does).
  h.windowAtPoint = &WindowBeneathPoint;
  h.cursorPos = [](cPoint& p) {
    POINT at{};
    if (!GetCursorPos(&at)) return false;
    p = cPoint{at.x, at.y};
    return true;
  };
  h.captureRect = [](const cRect& r, Painter::cPicture& picture) {
    return PictureFile::CaptureScreenRect(PictureFile::cScreenRect{r.left, r.top, r.right, r.bottom}, picture);
  };
  h.sleep = &CaptureSettleWait;
}

}  // namespace

void CaptureSettleWait(std::uint32_t ms) {
  const DWORD start = GetTickCount();
  do {
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    GdiFlush();
    Sleep(10);
  } while (GetTickCount() - start < ms);
}

cCaptureSystemHooks& CaptureSystemHooks() {
  static cCaptureSystemHooks hooks;
  static bool filled = false;
  if (!filled) {
    filled = true;
    FillSystemHooks(hooks);
  }
  return hooks;
}

void ResetCaptureSystemHooks() { FillSystemHooks(CaptureSystemHooks()); }
