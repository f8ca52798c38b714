#pragma once
// What screen capture reaches outside itself: the program (main window, status bar,
// settings, documents, tab icon) and the system (monitors, the window at a point, the
// screen copy, the pause before it). The program fills the first at start-up; tests
// replace either.
#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/rect.h"
#include "foundation/wide_string.h"

struct HWND__;
struct cCaptureSettings;
namespace Painter {
class cPicture;
}
namespace Window {
class cToolTip;
}

struct cCaptureProgramHooks {
  // The main window, hidden while a capture reads the screen (null: none).
  std::function<HWND__*()> mainWindow;
  std::function<void(const char16_t* text)> setStatusText;
  // The status bar's text now (null: not known).
  std::function<Container::cWideString()> statusText;
  std::function<cCaptureSettings*()> settings;
  std::function<bool(const Container::cWideString& path)> loadDocument;
  // The capture tab's icon (null: none).
  std::function<const Painter::cPicture*()> tabIcon;
  // The main window's shared tool tip (null: none).
  std::function<Window::cToolTip*()> toolTip;
};
cCaptureProgramHooks& CaptureProgramHooks();

struct cCaptureSystemHooks {
  // Full monitor rectangles in the system's order.
  std::function<std::vector<cRect>()> monitors;
  // The deepest window at a screen point.
  std::function<HWND__*(cPoint)> windowAtPoint;
  std::function<bool(cPoint&)> cursorPos;
  // The screen rectangle into an opaque 32-bit picture.
  std::function<bool(const cRect&, Painter::cPicture&)> captureRect;
  // The pause after hiding the program's windows (550 ms).
  std::function<void(std::uint32_t ms)> sleep;
};
// Waits while letting the system put hidden windows off the screen: a look at the
// message queue (nothing taken, nothing dispatched but messages sent from other
// threads) every 10 ms, since Wine flushes window surfaces there.
void CaptureSettleWait(std::uint32_t ms);
// The deepest window at a screen point, passing over hidden, click-through and nearly
// invisible layered windows; never the desktop (null where no window is).
HWND__* WindowBeneathPoint(cPoint p);
// Filled with the system's own on first use.
cCaptureSystemHooks& CaptureSystemHooks();
void ResetCaptureSystemHooks();
