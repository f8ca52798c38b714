// The test build's "closewatch" step: what the documents' frames show while several close
// (Close All, the exit). Every MDI child painted while it stands on the screen is noted
// with whether it was maximised, and at each child's end the client area's pixels on the
// screen are compared with those before the close. The lines go straight to a file, so an
// exit that ends the program keeps them.
#ifdef MV_TEST_HOOK
#include <windows.h>

#include <string>

#include "app/mainframe/main_frame.h"
#include "app/test_hook_screen_win.h"
#include "foundation/utf.h"
#include "raster/picture.h"

namespace {

struct cCloseWatch {
  std::u16string path;
  std::string lines;
  HWND client = nullptr;
  RECT area{};  // the client area of the MDI client on the screen
  Painter::cPicture before;
  HHOOK sent = nullptr, taken = nullptr;
};
cCloseWatch* g_watch = nullptr;

void Write() {
  HANDLE out = CreateFileW(reinterpret_cast<const wchar_t*>(g_watch->path.c_str()), GENERIC_WRITE, FILE_SHARE_READ,
                           nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (out == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(out, g_watch->lines.data(), DWORD(g_watch->lines.size()), &written, nullptr);
  CloseHandle(out);
}

std::string Title(HWND window) {
  wchar_t text[256] = {};
  GetWindowTextW(window, text, 256);
  return Utf16ToUtf8(std::u16string(reinterpret_cast<const char16_t*>(text)));
}

// The MDI child the window belongs to (itself or an ancestor), null outside them.
HWND ChildOf(HWND window) {
  for (; window; window = GetParent(window))
    if (GetParent(window) == g_watch->client) return GetWindow(window, GW_OWNER) ? nullptr : window;
  return nullptr;
}

void Note(HWND window, UINT message) {
  if (!g_watch || !window) return;
  if (message != WM_PAINT && message != WM_NCPAINT && message != WM_ERASEBKGND && message != WM_WINDOWPOSCHANGED &&
      message != WM_DESTROY)
    return;
  HWND child = ChildOf(window);
  if (!child) return;
  if (message == WM_DESTROY) {
    if (window != child) return;
    Painter::cPicture now;
    int changed = -1;
    const RECT& a = g_watch->area;
    if (!g_watch->before.IsEmpty() &&
        TestHookScreen::CopyScreen(a.left, a.top, a.right - a.left, a.bottom - a.top, false, now) &&
        now.width == g_watch->before.width && now.height == g_watch->before.height) {
      changed = 0;
      for (int y = 0; y < now.height; ++y) {
        const std::uint32_t* p = reinterpret_cast<const std::uint32_t*>(now.Row(y));
        const std::uint32_t* q = reinterpret_cast<const std::uint32_t*>(g_watch->before.Row(y));
        for (int x = 0; x < now.width; ++x) changed += (p[x] & 0xFFFFFF) != (q[x] & 0xFFFFFF);
      }
    }
    g_watch->lines += "end \"" + Title(child) + "\" screen-changed " + std::to_string(changed) + "\n";
    Write();
    return;
  }
  // Only what stands on the screen is drawn there.
  if (!IsWindowVisible(child)) return;
  static const char* const names[] = {"paint", "ncpaint", "erase", "moved"};
  const int kind = message == WM_PAINT ? 0 : message == WM_NCPAINT ? 1 : message == WM_ERASEBKGND ? 2 : 3;
  g_watch->lines += std::string("drawn ") + names[kind] + " \"" + Title(child) + "\" maximised " +
                    (IsZoomed(child) ? "1" : "0") + "\n";
  Write();
}

LRESULT CALLBACK WatchSent(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    Note(sent->hwnd, sent->message);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK WatchTaken(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && wParam == PM_REMOVE) {
    const auto* taken = reinterpret_cast<const MSG*>(lParam);
    Note(taken->hwnd, taken->message);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

// Starts watching, writing to the file at the path; an empty path stops.
void CloseWatch(const std::u16string& path) {
  if (g_watch) {
    UnhookWindowsHookEx(g_watch->sent);
    UnhookWindowsHookEx(g_watch->taken);
    delete g_watch;
    g_watch = nullptr;
  }
  if (path.empty() || !g_mainFrame || !g_mainFrame->GetClient().GetHandle()) return;
  auto* watch = new cCloseWatch;
  watch->path = path;
  watch->client = g_mainFrame->GetClient().GetHandle();
  // What a user sees before the close: everything painted, then copied.
  RedrawWindow(g_mainFrame->GetHandle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  GdiFlush();
  MSG msg;
  const DWORD until = GetTickCount() + 300;
  while (GetTickCount() < until) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        PostQuitMessage(int(msg.wParam));
        break;
      }
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Sleep(10);
  }
  GetClientRect(watch->client, &watch->area);
  MapWindowPoints(watch->client, nullptr, reinterpret_cast<POINT*>(&watch->area), 2);
  const RECT& a = watch->area;
  TestHookScreen::CopyScreen(a.left, a.top, a.right - a.left, a.bottom - a.top, false, watch->before);
  watch->lines = "watch " + std::to_string(a.left) + " " + std::to_string(a.top) + " " + std::to_string(a.right) + " " +
                 std::to_string(a.bottom) + (watch->before.IsEmpty() ? " no-screen" : "") + "\n";
  g_watch = watch;
  Write();
  watch->sent = SetWindowsHookExW(WH_CALLWNDPROC, WatchSent, nullptr, GetCurrentThreadId());
  watch->taken = SetWindowsHookExW(WH_GETMESSAGE, WatchTaken, nullptr, GetCurrentThreadId());
}
#endif
