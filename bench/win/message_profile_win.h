#pragma once
// Where a window operation's time goes under Wine, for the window benches: every message
// sent to a window of the thread is timed from its hook before the procedure to its hook
// after (time inside nested messages is charged to them), by message and window class;
// windows made are counted. What no message accounts for is Wine's own work (server
// calls, X requests) between them. Dispatched messages (a posted WM_PAINT) pass no hook,
// so time them by sending (RDW_UPDATENOW) or leave them in the remainder.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace MessageProfile {

inline double Now() {
  LARGE_INTEGER counter, frequency;
  QueryPerformanceCounter(&counter);
  QueryPerformanceFrequency(&frequency);
  return double(counter.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

struct cEntry {
  double ms = 0;
  int count = 0;
};

struct cState {
  HHOOK before = nullptr, after = nullptr, cbt = nullptr;
  double start = 0;
  double charged = 0;                        // exclusive time of every message
  std::vector<std::pair<double, double>> stack;  // start, time of nested messages
  std::vector<std::pair<UINT, std::string>> keys;
  std::map<std::pair<UINT, std::string>, cEntry> table;
  int windowsMade = 0;
  int log = 0;  // messages still to print in order, with their nesting
};

inline cState& State() {
  static cState state;
  return state;
}

// Paints are told apart by control id (the class alone hides which control is slow).
inline std::string ClassOf(HWND window, UINT message) {
  char name[64] = {};
  GetClassNameA(window, name, 63);
  std::string key = name;
  if (message == WM_PAINT || message == WM_NCPAINT || message == WM_ERASEBKGND)
    if (GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) key += " " + std::to_string(GetDlgCtrlID(window));
  return key;
}

inline const char* MessageName(UINT message) {
  switch (message) {
    case WM_CREATE: return "WM_CREATE";
    case WM_NCCREATE: return "WM_NCCREATE";
    case WM_DESTROY: return "WM_DESTROY";
    case WM_PAINT: return "WM_PAINT";
    case WM_NCPAINT: return "WM_NCPAINT";
    case WM_ERASEBKGND: return "WM_ERASEBKGND";
    case WM_INITDIALOG: return "WM_INITDIALOG";
    case WM_SETFONT: return "WM_SETFONT";
    case WM_SETTEXT: return "WM_SETTEXT";
    case WM_SHOWWINDOW: return "WM_SHOWWINDOW";
    case WM_WINDOWPOSCHANGING: return "WM_WINDOWPOSCHANGING";
    case WM_WINDOWPOSCHANGED: return "WM_WINDOWPOSCHANGED";
    case WM_SIZE: return "WM_SIZE";
    case WM_MOVE: return "WM_MOVE";
    case WM_NCCALCSIZE: return "WM_NCCALCSIZE";
    case WM_CTLCOLORSTATIC: return "WM_CTLCOLORSTATIC";
    case WM_CTLCOLOREDIT: return "WM_CTLCOLOREDIT";
    case WM_CTLCOLORBTN: return "WM_CTLCOLORBTN";
    case WM_CTLCOLORDLG: return "WM_CTLCOLORDLG";
    case WM_DRAWITEM: return "WM_DRAWITEM";
    case WM_NOTIFY: return "WM_NOTIFY";
    case WM_COMMAND: return "WM_COMMAND";
    case WM_PARENTNOTIFY: return "WM_PARENTNOTIFY";
    case WM_GETTEXT: return "WM_GETTEXT";
    case WM_GETFONT: return "WM_GETFONT";
    case WM_ACTIVATE: return "WM_ACTIVATE";
    case WM_NCACTIVATE: return "WM_NCACTIVATE";
    case WM_SETFOCUS: return "WM_SETFOCUS";
    case WM_KILLFOCUS: return "WM_KILLFOCUS";
    case WM_GETDLGCODE: return "WM_GETDLGCODE";
    case WM_STYLECHANGED: return "WM_STYLECHANGED";
    case WM_STYLECHANGING: return "WM_STYLECHANGING";
    case WM_PRINTCLIENT: return "WM_PRINTCLIENT";
    default: return nullptr;
  }
}

inline LRESULT CALLBACK Before(int code, WPARAM wParam, LPARAM lParam) {
  cState& s = State();
  if (code >= 0) {
    const CWPSTRUCT* m = reinterpret_cast<const CWPSTRUCT*>(lParam);
    s.keys.push_back({m->message, ClassOf(m->hwnd, m->message)});
    if (s.log > 0) {
      --s.log;
      const char* name = MessageName(m->message);
      std::printf("      %*s%s %s\n", int(s.stack.size()) * 2, "", name ? name : std::to_string(m->message).c_str(),
                  s.keys.back().second.c_str());
    }
    s.stack.push_back({Now(), 0.0});
  }
  return CallNextHookEx(s.before, code, wParam, lParam);
}

inline LRESULT CALLBACK After(int code, WPARAM wParam, LPARAM lParam) {
  cState& s = State();
  if (code >= 0 && !s.stack.empty()) {
    const double end = Now();
    const auto [began, nested] = s.stack.back();
    s.stack.pop_back();
    const double inclusive = end - began;
    const double own = inclusive - nested;
    cEntry& e = s.table[s.keys.back()];
    s.keys.pop_back();
    e.ms += own;
    e.count += 1;
    s.charged += own;
    if (!s.stack.empty()) s.stack.back().second += inclusive;
  }
  return CallNextHookEx(s.after, code, wParam, lParam);
}

inline LRESULT CALLBACK Cbt(int code, WPARAM wParam, LPARAM lParam) {
  cState& s = State();
  if (code == HCBT_CREATEWND) s.windowsMade += 1;
  return CallNextHookEx(s.cbt, code, wParam, lParam);
}

inline void Start() {
  cState& s = State();
  s = cState{};
  const DWORD thread = GetCurrentThreadId();
  s.before = SetWindowsHookExW(WH_CALLWNDPROC, Before, nullptr, thread);
  s.after = SetWindowsHookExW(WH_CALLWNDPROCRET, After, nullptr, thread);
  s.cbt = SetWindowsHookExW(WH_CBT, Cbt, nullptr, thread);
  s.start = Now();
  if (const char* log = std::getenv("MV_BENCH_MESSAGE_LOG")) s.log = std::atoi(log);
}

// Prints the messages over `floor` ms and the total; stops timing.
inline void Stop(const char* title, double floor = 0.5) {
  cState& s = State();
  const double total = Now() - s.start;
  UnhookWindowsHookEx(s.before);
  UnhookWindowsHookEx(s.after);
  UnhookWindowsHookEx(s.cbt);
  std::vector<std::pair<double, std::pair<std::pair<UINT, std::string>, cEntry>>> rows;
  for (const auto& [key, e] : s.table) rows.push_back({e.ms, {key, e}});
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  int paints = 0, frames = 0, erases = 0;
  for (const auto& [key, e] : s.table) {
    if (key.first == WM_PAINT) paints += e.count;
    if (key.first == WM_NCPAINT) frames += e.count;
    if (key.first == WM_ERASEBKGND) erases += e.count;
  }
  std::printf("%s: %.2f ms, %d windows made; in messages %.2f ms, outside them %.2f ms; "
              "%d WM_PAINT, %d WM_NCPAINT, %d WM_ERASEBKGND\n",
              title, total, s.windowsMade, s.charged, total - s.charged, paints, frames, erases);
  for (const auto& [ms, row] : rows) {
    if (ms < floor) break;
    const char* name = MessageName(row.first.first);
    char number[16];
    std::snprintf(number, sizeof number, "0x%04x", row.first.first);
    std::printf("    %-22s %-24s %4d x  %7.2f ms\n", name ? name : number, row.first.second.c_str(), row.second.count,
                ms);
  }
}

}  // namespace MessageProfile
