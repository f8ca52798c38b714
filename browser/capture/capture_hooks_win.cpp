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

void FillSystemHooks(cCaptureSystemHooks& h) {
  h.monitors = [] {
    std::vector<cRect> list;
    EnumDisplayMonitors(nullptr, nullptr, &AddMonitor, reinterpret_cast<LPARAM>(&list));
    return list;
  };
  h.windowAtPoint = [](cPoint p) -> HWND__* { return WindowFromPoint(POINT{p.x, p.y}); };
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
