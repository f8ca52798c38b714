#pragma once
// The running test program as a user meets it, from the test's side: its windows found by
// process, real mouse and key input through the system's input queue, and the screen's
// pixels read back. The program's script ends with "where", which writes the bars and tool
// buttons in screen pixels; the test then drives the program's own message loop.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"
#include "support/screen_pixels_win.h"

namespace ScreenProgram {

struct cButton {
  int command = 0;
  RECT rect{};
  int state = 0;
};

// A window tab as shown: its rectangle and its close box (empty when it has none).
struct cTab {
  RECT rect{}, close{};
  std::string caption;
};

struct cWhere {
  std::vector<std::pair<int, RECT>> bars;
  std::vector<cButton> buttons;
  std::vector<cTab> tabs;
  RECT view{};
  bool complete = false;

  const RECT* Bar(int id) const {
    for (const auto& bar : bars)
      if (bar.first == id) return &bar.second;
    return nullptr;
  }
  // The first shown button of the command; null when none.
  const cButton* Button(int command) const {
    for (const cButton& button : buttons)
      if (button.command == command) return &button;
    return nullptr;
  }
  // The first shown tab with the caption; null when none.
  const cTab* Tab(const std::string& caption) const {
    for (const cTab& tab : tabs)
      if (tab.caption == caption) return &tab;
    return nullptr;
  }
};

inline std::string Narrow(const std::string& bytes) {
  std::string text;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) text += bytes[i];
  return text;
}

// The last "where" record of the log.
inline cWhere ReadWhere(const std::string& bytes) {
  cWhere where, current;
  std::istringstream in(Narrow(bytes));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string word;
    words >> word;
    if (word == "bar") {
      int id = 0;
      RECT r{};
      words >> id >> r.left >> r.top >> r.right >> r.bottom;
      current.bars.push_back({id, r});
    } else if (word == "button") {
      cButton b;
      words >> b.command >> b.rect.left >> b.rect.top >> b.rect.right >> b.rect.bottom >> b.state;
      current.buttons.push_back(b);
    } else if (word == "tab") {
      cTab t;
      int index = 0;
      words >> index >> t.rect.left >> t.rect.top >> t.rect.right >> t.rect.bottom >> t.close.left >> t.close.top >>
          t.close.right >> t.close.bottom;
      std::getline(words, t.caption);
      const std::size_t open = t.caption.find('['), close = t.caption.rfind(']');
      t.caption = open == std::string::npos || close == std::string::npos ? "" : t.caption.substr(open + 1, close - open - 1);
      current.tabs.push_back(t);
    } else if (word == "view") {
      words >> current.view.left >> current.view.top >> current.view.right >> current.view.bottom;
    } else if (word == "where-end") {
      current.complete = true;
      where = current;
      current = cWhere();
    }
  }
  return where;
}

// Waits until the program's script has written its "where" and left the program to its
// message loop.
inline cWhere WaitForWhere(PROCESS_INFORMATION& process, const cScratchFolder& folder, int seconds = 120) {
  for (int i = 0; i < seconds * 4; ++i) {
    const cWhere where = ReadWhere(cScratchFolder::ReadBytes(TestProgram::LogOf(folder)));
    if (where.complete) {
      Sleep(500);
      return where;
    }
    if (WaitForSingleObject(process.hProcess, 250) == WAIT_OBJECT_0) break;
  }
  return cWhere();
}

struct cFind {
  DWORD process;
  const wchar_t* className;
  bool visibleOnly;
  HWND found = nullptr;
};

// Ends the test program when the test leaves, however it leaves (a failed assertion too).
struct cProgramEnd {
  PROCESS_INFORMATION& process;
  ~cProgramEnd() { TestProgram::WaitForEnd(process, 0); }
};

// The process's top-level window of the class (the first visible one when asked).
inline HWND TopWindow(DWORD processId, const wchar_t* className, bool visibleOnly = true) {
  cFind find{processId, className, visibleOnly};
  EnumWindows(
      [](HWND window, LPARAM data) {
        auto* f = reinterpret_cast<cFind*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        wchar_t name[128] = {};
        GetClassNameW(window, name, 128);
        if (owner != f->process || _wcsicmp(name, f->className) != 0) return TRUE;
        if (f->visibleOnly && !IsWindowVisible(window)) return TRUE;
        f->found = window;
        return FALSE;
      },
      LPARAM(&find));
  return find.found;
}

// The program's main window brought to the front, so that real input reaches it; null
// when it has none shown.
inline HWND MainWindowInFront(DWORD processId) {
  HWND main = TopWindow(processId, L"MorlavenPro");
  if (!main) return nullptr;
  SetForegroundWindow(main);
  Sleep(300);
  return main;
}

// The descendant of the window with the control id (depth first); null when none.
inline HWND Descendant(HWND parent, int id) {
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (GetDlgCtrlID(child) == id) return child;
    if (HWND inner = Descendant(child, id)) return inner;
  }
  return nullptr;
}

inline std::wstring TextOf(HWND window) {
  wchar_t text[512] = {};
  DWORD_PTR copied = 0;
  SendMessageTimeoutW(window, WM_GETTEXT, 512, LPARAM(text), SMTO_ABORTIFHUNG, 2000, &copied);
  return text;
}

// ---- real input, through the system's queue to the window under the pointer

inline void Send(INPUT input) { SendInput(1, &input, sizeof input); }

inline INPUT MouseAt(int x, int y, DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = (x * 65536 + GetSystemMetrics(SM_CXSCREEN) / 2) / GetSystemMetrics(SM_CXSCREEN);
  input.mi.dy = (y * 65536 + GetSystemMetrics(SM_CYSCREEN) / 2) / GetSystemMetrics(SM_CYSCREEN);
  input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  return input;
}

inline POINT Cursor() {
  POINT p{};
  GetCursorPos(&p);
  return p;
}

inline void MoveTo(int x, int y) { Send(MouseAt(x, y, 0)); }

inline void Button(bool down, bool right = false) {
  const POINT p = Cursor();
  Send(MouseAt(p.x, p.y, right ? (down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP)
                                : (down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP)));
}

inline void Click(int x, int y, int settleMs = 250) {
  MoveTo(x, y);
  Sleep(100);
  Send(MouseAt(x, y, MOUSEEVENTF_LEFTDOWN));
  Sleep(100);
  Send(MouseAt(x, y, MOUSEEVENTF_LEFTUP));
  Sleep(settleMs);
}

inline void Drag(POINT from, POINT to, int steps = 8) {
  MoveTo(from.x, from.y);
  Sleep(50);
  Button(true);
  for (int i = 1; i <= steps; ++i) {
    Sleep(20);
    MoveTo(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
  }
  Sleep(50);
  Button(false);
  Sleep(150);
}

inline void Wheel(int x, int y, int delta) {
  MoveTo(x, y);
  Sleep(50);
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = MOUSEEVENTF_WHEEL;
  input.mi.mouseData = DWORD(delta);
  Send(input);
  Sleep(150);
}

inline void KeyEvent(WORD key, bool down) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.wScan = WORD(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  Send(input);
}

// Types the text with real keys, Shift held where the layout needs it.
inline void TypeWithKeys(const std::wstring& text) {
  for (wchar_t c : text) {
    const SHORT vk = VkKeyScanW(c);
    const bool shift = (vk & 0x100) != 0;
    if (shift) KeyEvent(VK_SHIFT, true);
    KeyEvent(WORD(vk & 0xFF), true);
    KeyEvent(WORD(vk & 0xFF), false);
    if (shift) KeyEvent(VK_SHIFT, false);
    Sleep(15);
  }
}

// A shown message box of the process, waiting up to `ms`; null when none.
inline HWND WaitForMessageBox(DWORD processId, int ms) {
  for (int waited = 0; waited <= ms; waited += 100) {
    if (HWND box = TopWindow(processId, L"#32770")) return box;
    Sleep(100);
  }
  return nullptr;
}

// A key press, with Ctrl held when asked.
inline void Key(WORD key, bool control = false, int settleMs = 150) {
  if (control) KeyEvent(VK_CONTROL, true);
  KeyEvent(key, true);
  KeyEvent(key, false);
  if (control) KeyEvent(VK_CONTROL, false);
  Sleep(settleMs);
}

// Opens the Window menu by Alt+W and presses the keys in it (Down to an item, Return),
// then gives the window it opens time to show.
inline void WindowMenuKeys(std::initializer_list<WORD> keys) {
  KeyEvent(VK_MENU, true);
  Key('W', false, 50);
  KeyEvent(VK_MENU, false);
  Sleep(600);
  for (WORD key : keys) Key(key, false, 100);
  Sleep(2500);
}

inline void Type(const std::string& text) {
  for (char c : text) {
    const SHORT vk = VkKeyScanW(wchar_t(c));
    Key(WORD(vk & 0xFF), false, 40);
  }
}

// ---- the screen

struct cShot {
  RECT rect{};
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, rows top down

  int Width() const { return rect.right - rect.left; }
  int Height() const { return rect.bottom - rect.top; }
  // At a screen point inside the rectangle.
  std::uint32_t At(int x, int y) const {
    return pixels[std::size_t(y - rect.top) * std::size_t(Width()) + std::size_t(x - rect.left)];
  }
  // How many pixels of the screen rectangle (clipped to the shot) differ from the colour.
  int CountNot(RECT r, std::uint32_t colour) const {
    int count = 0;
    for (int y = std::max(r.top, rect.top); y < std::min(r.bottom, rect.bottom); ++y)
      for (int x = std::max(r.left, rect.left); x < std::min(r.right, rect.right); ++x) count += At(x, y) != colour;
    return count;
  }
  int CountDark(RECT r, int below = 100) const {
    int count = 0;
    for (int y = std::max(r.top, rect.top); y < std::min(r.bottom, rect.bottom); ++y)
      for (int x = std::max(r.left, rect.left); x < std::min(r.right, rect.right); ++x) {
        const std::uint32_t c = At(x, y);
        count += int((c >> 16) & 0xFF) + int((c >> 8) & 0xFF) + int(c & 0xFF) < 3 * below;
      }
    return count;
  }
};

// What the screen shows in the rectangle.
inline cShot Grab(RECT rect) {
  cShot shot;
  shot.rect = rect;
  shot.pixels = ScreenPixels(rect);
  return shot;
}

// Writes the shot as a 32-bit BMP file (for looking at a failure); false when it cannot.
inline bool SaveShot(const cShot& shot, const wchar_t* path) {
  const int w = shot.Width(), h = shot.Height();
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = w;
  info.biHeight = -h;
  info.biPlanes = 1;
  info.biBitCount = 32;
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = DWORD(file.bfOffBits + shot.pixels.size() * 4);
  HANDLE out = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (out == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool ok = WriteFile(out, &file, sizeof file, &written, nullptr) && WriteFile(out, &info, sizeof info, &written, nullptr) &&
            WriteFile(out, shot.pixels.data(), DWORD(shot.pixels.size() * 4), &written, nullptr);
  CloseHandle(out);
  return ok;
}

// The whole screen as the program's "shot" step saved it; empty when it cannot be read.
inline cShot LoadShot(const std::u16string& path) {
  cShot shot;
  const std::string bytes = cScratchFolder::ReadBytes(path);
  if (bytes.size() < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)) return shot;
  BITMAPINFOHEADER info{};
  std::memcpy(&info, bytes.data() + sizeof(BITMAPFILEHEADER), sizeof info);
  const int w = info.biWidth, h = info.biHeight < 0 ? -info.biHeight : info.biHeight;
  const std::size_t offset = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
  if (info.biBitCount != 32 || info.biHeight > 0 || bytes.size() < offset + std::size_t(w) * std::size_t(h) * 4) return shot;
  shot.rect = RECT{0, 0, w, h};
  shot.pixels.resize(std::size_t(w) * std::size_t(h));
  std::memcpy(shot.pixels.data(), bytes.data() + offset, shot.pixels.size() * 4);
  for (std::uint32_t& p : shot.pixels) p &= 0xFFFFFFu;
  return shot;
}

// The part of the shot inside the screen rectangle.
inline cShot Part(const cShot& whole, RECT r) {
  cShot part;
  part.rect = r;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      part.pixels.push_back(x >= whole.rect.left && x < whole.rect.right && y >= whole.rect.top && y < whole.rect.bottom
                                ? whole.At(x, y)
                                : 0xFF000000u);
  return part;
}

inline RECT ScreenRectOf(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r;
}

inline RECT ClientScreenRectOf(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// The program's visible tool tip and its text, waiting up to `ms` for one to show.
inline std::wstring WaitForToolTip(DWORD processId, int ms = 3000) {
  for (int waited = 0; waited <= ms; waited += 100) {
    if (HWND tip = TopWindow(processId, L"tooltips_class32")) {
      const std::wstring text = TextOf(tip);
      if (!text.empty()) return text;
    }
    Sleep(100);
  }
  return std::wstring();
}

// ---- windows of the program found by what a user sees of them

// The first visible descendant with the control id (and text, when given), depth first.
inline HWND VisibleChildWithId(HWND parent, int id, const wchar_t* text = nullptr) {
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    if (GetDlgCtrlID(child) == id && (!text || TextOf(child) == text)) return child;
    if (HWND inner = VisibleChildWithId(child, id, text)) return inner;
  }
  return nullptr;
}

// The first visible descendant of the window class, depth first.
inline HWND VisibleChildOfClass(HWND parent, const wchar_t* className) {
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    wchar_t name[64] = {};
    GetClassNameW(child, name, 64);
    if (_wcsicmp(name, className) == 0) return child;
    if (HWND inner = VisibleChildOfClass(child, className)) return inner;
  }
  return nullptr;
}

// The access key of a control's text (upper case), 0 when it has none.
inline wchar_t AccessKey(const std::wstring& text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != L'&') continue;
    if (text[i + 1] != L'&') return towupper(text[i + 1]);
    ++i;
  }
  return 0;
}

// The keys that two or more of the window's shown controls share, each with the texts
// that share it; empty when every key names one control. Boxes that take typing have no
// key of their own.
inline std::string SharedAccessKeys(HWND window) {
  std::map<wchar_t, std::vector<std::wstring>> byKey;
  struct cWalk {
    static void Into(HWND parent, std::map<wchar_t, std::vector<std::wstring>>& keys) {
      for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child)) continue;
        wchar_t name[64] = {};
        GetClassNameW(child, name, 64);
        if (_wcsicmp(name, L"Edit") != 0 && _wcsicmp(name, L"ComboBox") != 0) {
          const std::wstring text = TextOf(child);
          if (const wchar_t key = AccessKey(text)) keys[key].push_back(text);
        }
        Into(child, keys);
      }
    }
  };
  cWalk::Into(window, byKey);
  std::string shared;
  for (const auto& [key, texts] : byKey) {
    if (texts.size() < 2) continue;
    shared += "key " + Utf16ToUtf8(std::u16string(1, char16_t(key))) + ":";
    for (const std::wstring& text : texts) shared += " [" + Utf16ToUtf8(std::u16string(text.begin(), text.end())) + "]";
    shared += "\n";
  }
  return shared;
}

// A shown top-level window of the process holding a control of the id (a dialog); null
// when none shows within the wait.
inline HWND ShownDialogHolding(DWORD processId, int id, int waitMs = 5000) {
  struct cFindDialog {
    DWORD process;
    int id;
    HWND found = nullptr;
  };
  for (int waited = 0; waited <= waitMs; waited += 100) {
    cFindDialog find{processId, id};
    EnumWindows(
        [](HWND window, LPARAM data) {
          auto* f = reinterpret_cast<cFindDialog*>(data);
          DWORD owner = 0;
          GetWindowThreadProcessId(window, &owner);
          if (owner != f->process || !IsWindowVisible(window) || !GetDlgItem(window, f->id)) return TRUE;
          f->found = window;
          return FALSE;
        },
        LPARAM(&find));
    if (find.found) return find.found;
    Sleep(100);
  }
  return nullptr;
}

// How many pixels two shots of the same size differ in; -1 for shots of different sizes.
inline int PixelsDiffering(const cShot& a, const cShot& b) {
  if (a.pixels.size() != b.pixels.size()) return -1;
  int n = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
  return n;
}

// How many pixels of the window's place on the screen change when it paints itself again:
// what the screen showed that the window does not paint. Both shots are kept as
// <name>_shown.bmp and <name>_painted.bmp when any differ.
inline int PixelsChangedByRepaint(HWND window, const wchar_t* name) {
  const RECT place = ScreenRectOf(window);
  const cShot shown = Grab(place);
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Sleep(600);
  const cShot painted = Grab(place);
  const int stale = PixelsDiffering(shown, painted);
  if (stale != 0) {
    SaveShot(shown, (std::wstring(name) + L"_shown.bmp").c_str());
    SaveShot(painted, (std::wstring(name) + L"_painted.bmp").c_str());
  }
  return stale;
}

// The program started on a picture shown in the viewer, in front, with the browse window
// opened by the Window menu's keys (Home, then Browse); the program ends when this goes.
struct cBrowseWindow {
  PROCESS_INFORMATION process{};
  std::optional<cProgramEnd> end;
  HWND main = nullptr, browse = nullptr;
};

// Fails the test (fatally, for ASSERT_NO_FATAL_FAILURE) when a step does not come.
inline void OpenBrowseWindow(const cScratchFolder& folder, const std::u16string& picture, cBrowseWindow& into,
                             const std::wstring& arguments = L"") {
  ASSERT_TRUE(TestProgram::Start(folder, "idle\npump\nwhere\n", picture, into.process, true, arguments));
  into.end.emplace(into.process);
  ASSERT_TRUE(WaitForWhere(into.process, folder).complete);
  into.main = MainWindowInFront(into.process.dwProcessId);
  ASSERT_TRUE(into.main);
  WindowMenuKeys({VK_DOWN, VK_RETURN});
  into.browse = VisibleChildOfClass(into.main, L"MvBrowseFrame");
  ASSERT_TRUE(into.browse) << "the Window menu did not open the browse window";
}

}  // namespace ScreenProgram
