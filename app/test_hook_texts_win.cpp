// The test build's "texts" and "snap" steps: what the windows say and what the screen
// shows, for the checks of the interface's language.
#ifdef MV_TEST_HOOK
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/mainframe/main_frame.h"
#include "app/test_hook_screen_win.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/controls/tree_window.h"
#include "toolkit/core/header_window.h"
#include "foundation/wide_string.h"

namespace {

std::u16string TextOf(HWND window) {
  std::vector<wchar_t> text(size_t(GetWindowTextLengthW(window)) + 1);
  GetWindowTextW(window, text.data(), int(text.size()));
  return std::u16string(reinterpret_cast<const char16_t*>(text.data()));
}

std::u16string ClassName(HWND window) {
  wchar_t name[128] = {};
  GetClassNameW(window, name, 128);
  return reinterpret_cast<const char16_t*>(name);
}

void WriteWindow(HWND window, Container::cWideString& log) {
  if (!IsWindowVisible(window)) return;
  RECT r = {};
  GetWindowRect(window, &r);
  Container::cWideString line;
  line.Format(u"w %s %d %d %d %d \"%s\"\r\n", ClassName(window).c_str(), int(r.left), int(r.top),
              int(r.right - r.left), int(r.bottom - r.top), TextOf(window).c_str());
  log.Append(line);
  // A list's items are texts the user reads too.
  if (auto* list = dynamic_cast<Window::cListBox*>(Window::cWindow::FromHandle(window)))
    for (std::int64_t i = 0; i < list->GetItemCount(); ++i) {
      line.Format(u"i \"%s\"\r\n", list->GetItemText(i).c_str());
      log.Append(line);
    }
  // So are a header's captions and a tree's shown rows with their column texts.
  if (auto* header = dynamic_cast<Window::cHeaderWindow*>(Window::cWindow::FromHandle(window)))
    for (const auto& column : header->columns) {
      line.Format(u"i \"%s\"\r\n", column->caption.c_str());
      log.Append(line);
    }
  if (auto* tree = dynamic_cast<Window::cTreeWindow*>(Window::cWindow::FromHandle(window))) {
    Window::cTreeWindow::cItemWalk walk;
    for (tree->BeginItemWalk(walk, nullptr, true); !walk.Ended(); Window::NextItemWalk(walk)) {
      line.Format(u"i \"%s\"\r\n", walk.Current()->text.c_str());
      log.Append(line);
      for (const auto& text : walk.Current()->columnTexts) {
        line.Format(u"i \"%s\"\r\n", text.c_str());
        log.Append(line);
      }
    }
  }
}

void WriteMenu(HMENU menu, const std::u16string& path, Container::cWideString& log) {
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_FTYPE | MIIM_SUBMENU;
    if (!GetMenuItemInfoW(menu, UINT(i), TRUE, &item) || (item.fType & MFT_SEPARATOR)) continue;
    wchar_t text[256] = {};
    GetMenuStringW(menu, UINT(i), text, 256, MF_BYPOSITION);
    const std::u16string entry = path + u"/" + reinterpret_cast<const char16_t*>(text);
    Container::cWideString line;
    line.Format(u"m %s\r\n", entry.c_str());
    log.Append(line);
    if (item.hSubMenu) WriteMenu(item.hSubMenu, entry, log);
  }
}

}  // namespace

// The window the cancel step closed after a "snapnext": its texts, for the next dump.
std::u16string g_snapNextPath;
Container::cWideString g_closedTexts;

void DumpWindowTree(HWND top, Container::cWideString& log) {
  WriteWindow(top, log);
  std::vector<HWND> children;
  EnumChildWindows(
      top,
      [](HWND window, LPARAM out) {
        reinterpret_cast<std::vector<HWND>*>(out)->push_back(window);
        return TRUE;
      },
      LPARAM(&children));
  for (HWND child : children)
    if (IsWindowVisible(child)) WriteWindow(child, log);
}

void DumpWindowTexts(Container::cWideString& log) {
  log.Append(u"texts\r\n");
  log.Append(g_closedTexts);
  g_closedTexts.Empty();
  std::vector<HWND> tops;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM out) {
        reinterpret_cast<std::vector<HWND>*>(out)->push_back(window);
        return TRUE;
      },
      LPARAM(&tops));
  for (HWND top : tops) {
    if (IsWindowVisible(top)) DumpWindowTree(top, log);
  }
  if (g_mainFrame && g_mainFrame->GetHandle()) {
    MENUBARINFO bar{};
    bar.cbSize = sizeof bar;
    if (GetMenuBarInfo(g_mainFrame->GetHandle(), OBJID_MENU, 0, &bar)) {
      Container::cWideString line;
      line.Format(u"bar %d %d %d %d\r\n", int(bar.rcBar.left), int(bar.rcBar.top), int(bar.rcBar.right - bar.rcBar.left),
                  int(bar.rcBar.bottom - bar.rcBar.top));
      log.Append(line);
    }
  }
  if (g_mainFrame && g_mainFrame->GetMenuBar()) WriteMenu(HMENU(g_mainFrame->GetMenuBar()), u"", log);
  log.Append(u"end\r\n");
}

// A 32-bit top-down BMP of the whole screen, once every window of the program has
// painted itself whole.
bool SnapScreen(const std::u16string& path, bool pump) {
  TestHookScreen::RepaintThreadWindows();
  // What the windows drew reaches the display when the thread waits as a message loop
  // does (a plain sleep leaves it unsent), and a loaded display shows it later still: the
  // screen is taken once two takes in a row agree.
  auto take = [](Painter::cPicture& copy) {
    copy.Free();
    return TestHookScreen::CopyScreen(GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                                      GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN), false,
                                      copy);
  };
  auto same = [](const Painter::cPicture& a, const Painter::cPicture& b) {
    if (a.IsEmpty() || a.width != b.width || a.height != b.height) return false;
    for (int y = 0; y < a.height; ++y)
      if (std::memcmp(a.Row(y), b.Row(y), std::size_t(a.width) * 4) != 0) return false;
    return true;
  };
  Painter::cPicture takes[2];
  int latest = -1;
  bool settled = false;
  for (int i = 0; i < 100 && !settled; ++i) {
    MSG message;
    while (pump && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        PostQuitMessage(int(message.wParam));
        pump = false;
        break;
      }
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    // Waits without taking a message: the script's window stays as it is.
    MsgWaitForMultipleObjectsEx(0, nullptr, 30, 0, 0);
    if (!take(takes[i % 2])) return false;
    settled = i >= 2 && same(takes[i % 2], takes[(i + 1) % 2]);
    latest = i % 2;
  }
  return latest >= 0 && TestHookScreen::WriteBmp(path, takes[latest]);
}

void SetSnapNext(const std::u16string& path) { g_snapNextPath = path; }

void SnapBeforeClose(HWND window) {
  if (g_snapNextPath.empty()) return;
  const bool saved = SnapScreen(g_snapNextPath, false);
  g_snapNextPath.clear();
  g_closedTexts.Append(saved ? u"closed snap saved\r\n" : u"closed snap failed\r\n");
  DumpWindowTree(window, g_closedTexts);
}
#endif
