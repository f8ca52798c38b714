// The test build's steps and dump lines for the navigation strip and the palette panel:
// a click on a control of the main window by its id, docking a bar on a side, and what
// the strip's buttons and the palette's boxes show on the screen. Only the test build
// has them.
#ifdef MV_TEST_HOOK
#include <windows.h>

#include "app/core/test_script.h"
#include "app/mainframe/main_frame.h"
#include "app/mainframe/main_tool_bars.h"
#include "app/mainframe/navigation_dialog.h"
#include "app/mainframe/palette_dialog.h"
#include "foundation/wide_string.h"
#include "resources/resource_ids.h"
#include "toolkit/frames/control_bar.h"

namespace {

struct cFindControl {
  int id;
  HWND found;
};

// The first visible window below the main window with the control id.
HWND FindControl(int id) {
  if (!g_mainFrame || !g_mainFrame->GetHandle()) return nullptr;
  cFindControl find{id, nullptr};
  EnumChildWindows(
      g_mainFrame->GetHandle(),
      [](HWND window, LPARAM data) {
        auto* f = reinterpret_cast<cFindControl*>(data);
        if (GetDlgCtrlID(window) != f->id || !IsWindowVisible(window)) return TRUE;
        f->found = window;
        return FALSE;
      },
      LPARAM(&find));
  return find.found;
}

void PumpWaiting() {
  MSG message;
  for (int i = 0; i < 200 && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE); ++i) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// A window's rectangle in the main window's client coordinates.
RECT InMain(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  MapWindowPoints(nullptr, g_mainFrame->GetHandle(), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// The colour the screen shows at the middle of the window, as RRGGBB.
unsigned ScreenColourAtMiddle(HWND window) {
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  RECT r{};
  GetWindowRect(window, &r);
  HDC screen = GetDC(nullptr);
  const COLORREF c = GetPixel(screen, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  ReleaseDC(nullptr, screen);
  return (unsigned(GetRValue(c)) << 16) | (unsigned(GetGValue(c)) << 8) | unsigned(GetBValue(c));
}

unsigned ScreenColourAt(POINT at) {
  HDC screen = GetDC(nullptr);
  const COLORREF c = GetPixel(screen, at.x, at.y);
  ReleaseDC(nullptr, screen);
  return (unsigned(GetRValue(c)) << 16) | (unsigned(GetGValue(c)) << 8) | unsigned(GetBValue(c));
}

// The palette's foot on the screen: how many points of its bottom row the palette's own
// windows hold (a bar's edge or the status bar cuts the others off), and the colours
// at the quick-mask button's bottom row and two pixels under the palette.
void AppendPaletteFoot(Container::cWideString& log, HWND panel, HWND quickMask) {
  RedrawWindow(panel, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  RECT p{}, q{};
  GetWindowRect(panel, &p);
  GetWindowRect(quickMask, &q);
  int owned = 0;
  for (LONG x = p.left; x < p.right; ++x) {
    HWND hit = WindowFromPoint(POINT{x, p.bottom - 1});
    if (hit == panel || (hit && IsChild(panel, hit))) ++owned;
  }
  const LONG middle = (q.left + q.right) / 2;
  Container::cWideString line;
  line.Format(u" foot %d/%d qm-foot %06X below %06X", owned, int(p.right - p.left),
              ScreenColourAt(POINT{middle, q.bottom - 1}), ScreenColourAt(POINT{middle, p.bottom + 2}));
  log.Append(line);
}

}  // namespace

void RunFrameStripStep(const cTestStep& step) {
  if (!g_mainFrame || !g_mainFrame->GetHandle()) return;
  if (step.kind == TestStep::Click) {
    // A button of the navigation strip first: the bars carry their commands as ids too.
    if (cNavigationDialog* strip = g_mainFrame->GetNavigationStrip(); strip && strip->GetButtons().GetHandle()) {
      std::size_t index = 0;
      if (strip->GetButtons().Buttons().FindCommand(std::int32_t(step.value), &index)) {
        const cRect r = strip->GetButtons().GetButtonRect(index);
        const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        HWND buttons = strip->GetButtons().GetHandle();
        SendMessageW(buttons, WM_MOUSEMOVE, 0, at);
        SendMessageW(buttons, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(buttons, WM_LBUTTONUP, 0, at);
        PumpWaiting();
        return;
      }
    }
    HWND control = FindControl(int(step.value));
    if (!control) return;
    RECT r{};
    GetClientRect(control, &r);
    const LPARAM at = MAKELPARAM(r.right / 2, r.bottom / 2);
    SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(control, WM_LBUTTONUP, 0, at);
    PumpWaiting();
    return;
  }
  if (step.kind == TestStep::Dock) {
    Window::cControlBar* bar = g_mainFrame->GetBar(step.value);
    if (!bar) return;
    g_mainFrame->DockBarInnermost(bar, std::uint32_t(step.x), true);
    g_mainFrame->RecalcLayout();
    PumpWaiting();
  }
}

void DumpFrameStrips(Container::cWideString& log) {
  if (!g_mainFrame || !g_mainFrame->GetHandle()) return;
  Container::cWideString line;
  if (cNavigationDialog* strip = g_mainFrame->GetNavigationStrip(); strip && strip->GetHandle()) {
    const RECT s = InMain(strip->GetHandle());
    line.Format(u"navigation %d,%d %dx%d margin %d buttons", int(s.left), int(s.top), int(s.right - s.left),
                int(s.bottom - s.top), int(strip->GetTabs().rightInset));
    log.Append(line);
    const Window::cToolWindow::cButtonList& buttons = strip->GetButtons().Buttons();
    for (std::size_t i = 0; i < buttons.Count(); ++i) {
      line.Format(u" %d", int(buttons.At(i)->command));
      log.Append(line);
    }
    log.Append(u"\r\n");
  }
  auto* bar = dynamic_cast<cEditToolBar*>(g_mainFrame->GetBar(ID_VIEW_TOOL_EDIT));
  auto* palette = bar ? dynamic_cast<cPaletteDialog*>(bar->GetPalette()) : nullptr;
  if (!palette || !palette->GetHandle() || !IsWindowVisible(palette->GetHandle())) {
    log.Append(u"palette none\r\n");
    return;
  }
  const RECT b = InMain(bar->GetHandle()), p = InMain(palette->GetHandle());
  line.Format(u"palette bar %d,%d %dx%d panel %d,%d %dx%d fg %06X bg %06X fg-box %08X bg-box %08X quick-mask %d "
              u"default-picture %d",
              int(b.left), int(b.top), int(b.right - b.left), int(b.bottom - b.top), int(p.left), int(p.top),
              int(p.right - p.left), int(p.bottom - p.top), ScreenColourAtMiddle(palette->GetForegroundBox().GetHandle()),
              ScreenColourAtMiddle(palette->GetBackgroundBox().GetHandle()), unsigned(palette->GetForegroundBox().color),
              unsigned(palette->GetBackgroundBox().color), int(palette->GetQuickMaskButton().GetCheck()),
              int(palette->GetDefaultPictureBitmap()));
  log.Append(line);
  AppendPaletteFoot(log, palette->GetHandle(), palette->GetQuickMaskButton().GetHandle());
  log.Append(u"\r\n");
}
#endif
