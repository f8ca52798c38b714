#include <windows.h>

#include "app/option_trace.h"

#ifdef MV_TEST_HOOK

#include "app/mainframe/main_frame.h"
#include "dialogs/option_dialog.h"
#include "dialogs/option_pages.h"
#include "resources/resource_ids.h"

namespace {

struct cOptionTimes {
  bool ran = false;
  int pages = 0;
  double openUs = 0, switchUs = 0, presetUs = 0;
};
cOptionTimes g_times;
cMvOptionDialog* g_dialog = nullptr;
int g_apply = 0;
LARGE_INTEGER g_start{}, g_frequency{};
// Timers come after every pending paint: the first one the loop hands out marks the
// painted dialog, before the pages made while it waits.
HHOOK g_hook = nullptr;
double g_paintedUs = 0;
LRESULT CALLBACK WatchMessages(int code, WPARAM wParam, LPARAM lParam);

double Since(const LARGE_INTEGER& from) {
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  return double(now.QuadPart - from.QuadPart) * 1e6 / double(g_frequency.QuadPart);
}

LRESULT CALLBACK WatchMessages(int code, WPARAM wParam, LPARAM lParam) {
  if (code >= 0 && g_paintedUs == 0 && reinterpret_cast<const MSG*>(lParam)->message == WM_TIMER)
    g_paintedUs = Since(g_start);
  return CallNextHookEx(g_hook, code, wParam, lParam);
}

// A timer runs once the dialog's loop has nothing but timers left: it is up and painted.
void CALLBACK InsideTheDialog(HWND, UINT, UINT_PTR timer, DWORD) {
  cMvOptionDialog* dialog = g_dialog;
  if (!dialog || !dialog->GetHandle() || !IsWindowVisible(dialog->GetHandle())) return;
  KillTimer(nullptr, timer);
  UpdateWindow(dialog->GetHandle());
  g_times.openUs = g_paintedUs > 0 ? g_paintedUs : Since(g_start);
  g_times.pages = int(dialog->ListedPages().size());
  g_times.ran = true;

  LARGE_INTEGER start{};
  if (Window::cOptionPanel* view = dialog->FindPage(IDD_OPTION_VIEW); view && view->GetHandle()) {
    QueryPerformanceCounter(&start);
    dialog->SelectPage(view);
    UpdateWindow(dialog->GetHandle());
    g_times.switchUs = Since(start);
  }
  if (auto* skin = dynamic_cast<cSkinOptionPage*>(dialog->FindPage(IDD_OPTION_SKIN)); skin && skin->GetHandle()) {
    dialog->SelectPage(skin);
    UpdateWindow(dialog->GetHandle());
    QueryPerformanceCounter(&start);
    skin->presetList.SetCurSel(2);  // "Gray"
    skin->ApplyPreset();
    if (skin->preview.GetHandle()) UpdateWindow(skin->preview.GetHandle());
    g_times.presetUs = Since(start);
  }
  const int button = g_apply ? IDOK : IDCANCEL;
  PostMessageW(dialog->GetHandle(), WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
               LPARAM(GetDlgItem(dialog->GetHandle(), button)));
}

}  // namespace

void RunOptionTrace(int apply) {
  g_times = cOptionTimes{};
  if (!g_mainFrame || !OptionHost().settings) return;
  QueryPerformanceFrequency(&g_frequency);
  cMvOptionDialog dialog;
  g_dialog = &dialog;
  g_apply = apply;
  SetTimer(nullptr, 0, USER_TIMER_MINIMUM, InsideTheDialog);
  g_paintedUs = 0;
  g_hook = SetWindowsHookExW(WH_GETMESSAGE, WatchMessages, nullptr, GetCurrentThreadId());
  QueryPerformanceCounter(&g_start);
  dialog.DoModal(IDD_OPTION, g_mainFrame);
  if (g_hook) UnhookWindowsHookEx(g_hook);
  g_hook = nullptr;
  g_dialog = nullptr;
}

void DumpOptionTrace(Container::cWideString& log) {
  if (!g_times.ran) return;
  Container::cWideString line;
  line.Format(u"optiontrace pages %d open-us %d switch-us %d preset-us %d\r\n", g_times.pages,
              int(g_times.openUs + 0.5), int(g_times.switchUs + 0.5), int(g_times.presetUs + 0.5));
  log.Append(line);
}

#else

void RunOptionTrace(int) {}
void DumpOptionTrace(Container::cWideString&) {}

#endif  // MV_TEST_HOOK
