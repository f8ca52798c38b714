#include <windows.h>

#include "app/option_trace.h"

#ifdef MV_TEST_HOOK

#include <string>

#include "app/mainframe/main_frame.h"
#include "app/test_hook_screen_win.h"
#include "dialogs/option_dialog.h"
#include "dialogs/option_pages.h"
#include "resources/resource_ids.h"
#include "toolkit/core/ui_text.h"

namespace {

struct cOptionTimes {
  bool ran = false;
  int pages = 0;
  double openUs = 0, switchUs = 0, presetUs = 0;
};
cOptionTimes g_times;
// The language box of the Program page as opened (trace 2): its text, the system box's
// check and how many items it lists; pictures of it beside the log.
struct cLanguageBox {
  bool ran = false;
  Container::cWideString shown;
  int system = -1, items = 0;
};
cLanguageBox g_languageBox;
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

// The window as the screen shows it, as "<log folder>\option-language-<name>.bmp".
void ShootBeside(HWND window, const char16_t* name) {
  wchar_t log[MAX_PATH] = {};
  if (!GetEnvironmentVariableW(L"MORLAVEN_TEST_LOG", log, MAX_PATH)) return;
  std::u16string path(reinterpret_cast<const char16_t*>(log));
  path = path.substr(0, path.find_last_of(u"\\/") + 1) + u"option-language-" + name + u".bmp";
  RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  GdiFlush();
  RECT r{};
  GetWindowRect(window, &r);
  Painter::cPicture copy;
  if (TestHookScreen::CopyScreen(r.left, r.top, r.right - r.left, r.bottom - r.top, false, copy))
    TestHookScreen::WriteBmp(path, copy);
}

// Trace 2: the Program page as opened, its language box shot as shown and with each of
// its items (set without a notification, so nothing changes); then, as a user does, the
// start screen "Browse" is chosen and the dialog closed with OK.
void LookAtTheLanguageBox(cMvOptionDialog& dialog) {
  auto* page = dynamic_cast<cProgramOptionPage*>(dialog.FindPage(IDD_OPTION_PROGRAM));
  if (!page) return;
  dialog.SelectPage(page);
  UpdateWindow(dialog.GetHandle());
  Window::cComboBox& box = page->languageList;
  HWND boxWindow = box.GetHandle();
  if (!boxWindow) return;
  g_languageBox.ran = true;
  const std::int64_t opened = box.GetCurSel();
  if (!box.GetItemText(opened, g_languageBox.shown)) g_languageBox.shown.Assign(u"<none>");
  g_languageBox.system = page->systemLanguageCheck.GetCheck();
  g_languageBox.items = int(box.GetList().GetItemCount());
  ShootBeside(boxWindow, u"shown");
  for (std::int64_t i = 0; i < box.GetList().GetItemCount(); ++i) {
    box.SetCurSel(i);
    Container::cWideString name;
    name.Format(u"%d", int(i));
    ShootBeside(boxWindow, name.c_str());
  }
  box.SetCurSel(opened);
  UpdateWindow(boxWindow);
  HWND screen = page->initialScreenList.GetHandle();
  if (screen) {
    page->initialScreenList.SetCurSel(1);
    SendMessageW(page->GetHandle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(screen), 0), LPARAM(screen));
  }
  PostMessageW(dialog.GetHandle(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(GetDlgItem(dialog.GetHandle(), IDOK)));
}

// A timer runs once the dialog's loop has nothing but timers left: it is up and painted.
void CALLBACK InsideTheDialog(HWND, UINT, UINT_PTR timer, DWORD) {
  cMvOptionDialog* dialog = g_dialog;
  if (!dialog || !dialog->GetHandle() || !IsWindowVisible(dialog->GetHandle())) return;
  KillTimer(nullptr, timer);
  if (g_apply == 2) {
    LookAtTheLanguageBox(*dialog);
    return;
  }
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
  g_languageBox = cLanguageBox{};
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
  Container::cWideString line;
  if (g_languageBox.ran) {
    // What the box showed, and the option dialog's caption in the language running now.
    line.Format(u"optiontrace-language items %d system %d shown %s\r\n", g_languageBox.items, g_languageBox.system,
                g_languageBox.shown.c_str());
    log.Append(line);
    line.Format(u"optiontrace-language caption-now %s\r\n", GetUITextOrEmpty(IDD_OPTION));
    log.Append(line);
  }
  if (!g_times.ran) return;
  line.Format(u"optiontrace pages %d open-us %d switch-us %d preset-us %d\r\n", g_times.pages,
              int(g_times.openUs + 0.5), int(g_times.switchUs + 0.5), int(g_times.presetUs + 0.5));
  log.Append(line);
}

#else

void RunOptionTrace(int) {}
void DumpOptionTrace(Container::cWideString&) {}

#endif  // MV_TEST_HOOK
