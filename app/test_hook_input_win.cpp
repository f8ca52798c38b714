// The test build's user input and screen steps: the pointer and the keys go through
// SendInput, so the system hit-tests, captures, activates and translates them as it
// does a user's; what the screen shows is copied to PNG files a test reads back; the
// tool tips on show are written to the log. Only the test build has them.
#ifdef MV_TEST_HOOK
#include <windows.h>

#include <commctrl.h>
// GDI+ needs the COM property types that a lean <windows.h> leaves out.
#include <objidl.h>
#include <gdiplus.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/core/test_script.h"
#include "app/mainframe/main_frame.h"
#include "app/test_hook_screen_win.h"
#include "app/view_frame_wiring.h"
#include "fileformats/pictures/picture_file.h"
#include "foundation/application.h"
#include "foundation/utf.h"
#include "foundation/wide_string.h"
#include "raster/picture.h"
#include "resources/resource_ids.h"
#include "toolkit/frames/control_bar.h"
#include "toolkit/controls/tool_window.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/controls/number_box.h"
#include "toolkit/controls/tab_window.h"
#include "toolkit/controls/tree_window.h"
#include "toolkit/core/basic_controls.h"
#include "toolkit/core/dialog.h"
#include "toolkit/core/header_window.h"
#include "toolkit/core/menu.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/skin/skin_buttons.h"
#include "toolkit/core/tool_tip.h"
#include "toolkit/core/static_text.h"

// The window of the pointer view of the document steps (test_hook_documents_win.cpp).
HWND TestPointerWindow();
void BeginPaintCount();
void EndPaintCount(Container::cWideString& log, const char16_t* label);

namespace {

// Where the pointer steps aim: a window and a rectangle in its client coordinates.
struct cAim {
  HWND window = nullptr;
  RECT area = {};
  bool view = true;  // follows the pointer view of the document steps
};
cAim g_aim;

// From the first right press on, each pop-up menu is closed unchosen (a modal menu loop
// would hold the script) and its item count noted for the log.
class cClosingMenuTracker : public Window::cMenuTracker {
 public:
  std::int32_t Track(Window::MenuHandle menu, std::uint32_t, std::int32_t, std::int32_t, Window::WindowHandle) override {
    items = GetMenuItemCount(HMENU(menu));
    texts.clear();
    for (int i = 0; i < items; ++i) {
      wchar_t text[256] = {};
      GetMenuStringW(HMENU(menu), UINT(i), text, 256, MF_BYPOSITION);
      texts += u"|";
      texts += reinterpret_cast<const char16_t*>(text);
    }
    ++shown;
    return 0;
  }
  int items = 0;
  std::u16string texts;  // the items' captions, each after a bar
  int shown = 0;
};
cClosingMenuTracker g_closingMenus;

// Handles the waiting messages for about `ms` milliseconds.
void PumpFor(DWORD ms) {
  const DWORD start = GetTickCount();
  MSG msg;
  do {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        PostQuitMessage(int(msg.wParam));
        return;
      }
      if (Application::g_app && Application::g_app->PreTranslateMessage(&msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Sleep(5);
  } while (GetTickCount() - start < ms);
}

std::u16string ClassName(HWND window) {
  wchar_t name[128] = {};
  GetClassNameW(window, name, 128);
  return reinterpret_cast<const char16_t*>(name);
}

// Every visible window of this thread, top-level windows first in z-order, each
// followed by its visible descendants.
std::vector<HWND> VisibleWindows() {
  std::vector<HWND> tops, all;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM data) {
        if (IsWindowVisible(window)) reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
        return TRUE;
      },
      LPARAM(&tops));
  for (HWND top : tops) {
    all.push_back(top);
    EnumChildWindows(
        top,
        [](HWND window, LPARAM data) {
          if (IsWindowVisible(window)) reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
          return TRUE;
        },
        LPARAM(&all));
  }
  return all;
}

RECT ClientOf(HWND window) {
  RECT r = {};
  GetClientRect(window, &r);
  return r;
}

// The aimed window and area now; false when there is none.
bool CurrentAim(HWND& window, RECT& area) {
  if (g_aim.view) {
    window = TestPointerWindow();
    if (!window) return false;
    area = ClientOf(window);
    return true;
  }
  if (!g_aim.window || !IsWindow(g_aim.window)) return false;
  window = g_aim.window;
  area = g_aim.area;
  return true;
}

bool Aim(const cTestStep& step) {
  g_aim = cAim{};
  g_aim.view = false;
  const std::int32_t kind = std::int32_t(step.value);
  if (kind == 0) {
    g_aim.view = true;
    return TestPointerWindow() != nullptr;
  }
  HWND main = g_mainFrame ? g_mainFrame->GetHandle() : nullptr;
  if (kind == 1) {
    g_aim.window = main;
  } else if (kind == 5) {
    Window::cControlBar* bar = g_mainFrame ? g_mainFrame->GetBar(std::uint32_t(step.x)) : nullptr;
    g_aim.window = bar ? bar->GetHandle() : nullptr;
  } else {
    int index = step.width;
    for (HWND window : VisibleWindows()) {
      if (kind == 2 && ClassName(window) != step.path) continue;
      if (kind == 3 && GetDlgCtrlID(window) != step.x) continue;
      if (kind == 4) {
        auto* tools = dynamic_cast<Window::cToolWindow*>(Window::cWindow::FromHandle(window));
        std::size_t item = 0;
        if (!tools || !tools->Buttons().FindCommand(step.x, &item)) continue;
        const cRect r = tools->GetButtonRect(item);
        if (r.right <= r.left || r.bottom <= r.top) continue;
        g_aim.window = window;
        g_aim.area = RECT{r.left, r.top, r.right, r.bottom};
        return true;
      }
      if (index-- == 0) {
        g_aim.window = window;
        break;
      }
    }
  }
  if (!g_aim.window) return false;
  g_aim.area = ClientOf(g_aim.window);
  return true;
}

// A point of the aimed area on the screen: a negative coordinate counts from the
// right or bottom edge.
bool AimedPoint(std::int32_t x, std::int32_t y, POINT& screen) {
  HWND window = nullptr;
  RECT area = {};
  if (!CurrentAim(window, area)) return false;
  screen.x = x >= 0 ? area.left + x : area.right + x;
  screen.y = y >= 0 ? area.top + y : area.bottom + y;
  ClientToScreen(window, &screen);
  return true;
}

void SendMouse(DWORD flags, const POINT& screen) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  input.mi.dx = LONG((screen.x * 65535 + (width - 1) / 2) / (width > 1 ? width - 1 : 1));
  input.mi.dy = LONG((screen.y * 65535 + (height - 1) / 2) / (height > 1 ? height - 1 : 1));
  input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
  SendInput(1, &input, sizeof input);
}

// Keys go to the foreground window's focus, as a user's do: the program's window is
// made the foreground one first (no window manager may have given it the focus).
void EnsureForeground() {
  HWND foreground = GetForegroundWindow();
  DWORD process = 0;
  if (foreground) GetWindowThreadProcessId(foreground, &process);
  if (foreground && process == GetCurrentProcessId()) return;
  HWND main = g_mainFrame ? g_mainFrame->GetHandle() : nullptr;
  if (!main) return;
  SetForegroundWindow(main);
  SetActiveWindow(main);
  PumpFor(20);
}

void SendKey(WORD key, bool up, WORD unicode = 0) {
  INPUT input = {};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = unicode ? 0 : key;
  input.ki.wScan = unicode ? unicode : WORD(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (unicode ? KEYEVENTF_UNICODE : 0);
  SendInput(1, &input, sizeof input);
}

// Presses the key with the modifiers (1 Shift, 2 Ctrl, 4 Alt) held, then lets all go.
void Tap(WORD key, std::uint32_t modifiers) {
  EnsureForeground();
  const WORD held[3] = {VK_SHIFT, VK_CONTROL, VK_MENU};
  for (int i = 0; i < 3; ++i)
    if (modifiers & (1u << i)) SendKey(held[i], false);
  SendKey(key, false);
  PumpFor(20);
  SendKey(key, true);
  for (int i = 2; i >= 0; --i)
    if (modifiers & (1u << i)) SendKey(held[i], true);
  PumpFor(30);
}

void Type(const std::u16string& text) {
  for (char16_t c : text) {
    const SHORT scan = c < 0x80 ? VkKeyScanW(wchar_t(c)) : SHORT(-1);
    if (scan != -1 && (scan & 0xFF) != 0xFF) {
      Tap(WORD(scan & 0xFF), std::uint32_t((scan >> 8) & 7));
    } else {
      SendKey(0, false, c);
      SendKey(0, true, c);
      PumpFor(30);
    }
  }
}

// The shots go to MORLAVEN_TEST_SHOTS, or beside the log.
std::u16string ShotPath(const std::u16string& name) {
  wchar_t folder[MAX_PATH] = {};
  std::u16string path;
  if (GetEnvironmentVariableW(L"MORLAVEN_TEST_SHOTS", folder, MAX_PATH)) {
    path = reinterpret_cast<const char16_t*>(folder);
  } else if (GetEnvironmentVariableW(L"MORLAVEN_TEST_LOG", folder, MAX_PATH)) {
    path = reinterpret_cast<const char16_t*>(folder);
    const std::size_t slash = path.find_last_of(u"\\/");
    path.resize(slash == std::u16string::npos ? 0 : slash);
  }
  if (!path.empty()) {
    // The test's own folder of shots, inside a folder of them all.
    const std::size_t slash = path.find_last_of(u"\\/");
    if (slash != std::u16string::npos) CreateDirectoryW(AsWchar(path.substr(0, slash).c_str()), nullptr);
    CreateDirectoryW(AsWchar(path.c_str()), nullptr);
    path += u'\\';
  }
  return path + name + u".png";
}

// Copies the aimed area as the screen shows it (pop-ups over it included).
void Shot(const std::u16string& name, Container::cWideString& log) {
  HWND window = nullptr;
  RECT area = {};
  Container::cWideString line;
  if (!CurrentAim(window, area) || area.right <= area.left || area.bottom <= area.top) {
    line.Format(u"shot %s none\r\n", name.c_str());
    log.Append(line);
    return;
  }
  // Everything waiting is drawn first.
  RedrawWindow(GetAncestor(window, GA_ROOT), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  PumpFor(50);
  POINT origin = {area.left, area.top};
  ClientToScreen(window, &origin);
  const int width = area.right - area.left, height = area.bottom - area.top;
  const std::u16string path = ShotPath(name);
  bool saved = false;
  Painter::cPicture picture;
  if (TestHookScreen::CopyScreen(origin.x, origin.y, width, height, true, picture)) {
    PictureFile::cPictureFileFactory factory;
    saved = factory.SavePicture(picture, path.c_str(), PictureFile::cPictureSaveOptions());
  }
  line.Format(u"shot %s %s %d %d %d %d %s\r\n", name.c_str(), saved ? u"saved" : u"failed", int(origin.x),
              int(origin.y), width, height, path.c_str());
  log.Append(line);
}

// The tool tips on show, with their text and place on the screen.
void Tips(Container::cWideString& log) {
  for (HWND window : VisibleWindows()) {
    if (ClassName(window) != u"tooltips_class32") continue;
    // The tip's window text is the text it shows; else the current tool's own text.
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    if (!text[0]) {
      TTTOOLINFOW tool = {};
      tool.cbSize = sizeof tool;
      tool.lpszText = text;
      SendMessageW(window, TTM_GETCURRENTTOOLW, 0, LPARAM(&tool));
      if (tool.lpszText != text) text[0] = 0;
    }
    std::u16string shown(reinterpret_cast<const char16_t*>(text));
    for (char16_t& c : shown)
      if (c == u'\r' || c == u'\n') c = u' ';
    RECT r = {};
    GetWindowRect(window, &r);
    Container::cWideString line;
    line.Format(u"tip %d %d %d %d \"%s\"\r\n", int(r.left), int(r.top), int(r.right - r.left), int(r.bottom - r.top),
                shown.c_str());
    log.Append(line);
  }
  log.Append(u"tips end\r\n");
}

// ---- texts that do not fit

// The width and height the text takes in the font: on one line, or broken at words
// within `wrapWidth` when that is positive.
SIZE TextExtent(HWND window, HFONT font, const std::u16string& text, bool noPrefix, int wrapWidth) {
  HDC dc = GetDC(window);
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  RECT r = {0, 0, wrapWidth > 0 ? wrapWidth : 0, 0};
  const UINT flags = DT_CALCRECT | (noPrefix ? DT_NOPREFIX : 0) | (wrapWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE);
  DrawTextW(dc, AsWchar(text.c_str()), -1, &r, flags);
  if (old) SelectObject(dc, old);
  ReleaseDC(window, dc);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

std::u16string TextOf(HWND window) {
  wchar_t text[1024] = {};
  GetWindowTextW(window, text, 1024);
  return reinterpret_cast<const char16_t*>(text);
}

// The dialog a control sits in, named by its template number and caption.
std::u16string DialogName(HWND control) {
  for (HWND parent = GetParent(control); parent; parent = GetParent(parent)) {
    auto* dialog = dynamic_cast<Window::cDialog*>(Window::cWindow::FromHandle(parent));
    if (dialog && dialog->GetTemplateId() >= 0) {
      Container::cWideString name;
      name.Format(u"dialog %d \"%s\"", int(dialog->GetTemplateId()), TextOf(GetAncestor(parent, GA_ROOT)).c_str());
      return std::u16string(name.c_str());
    }
  }
  return u"window \"" + TextOf(GetAncestor(control, GA_ROOT)) + u"\" " + ClassName(GetParent(control));
}

// Each cut is noted once, where it was first seen.
std::set<std::u16string> g_cutsSeen;

void NoteCut(Container::cWideString& log, const std::u16string& where, HWND control, const std::u16string& text,
             int need, int have, const char16_t* what) {
  Container::cWideString key;
  key.Format(u"%s|%d|%s|%d", DialogName(control).c_str(), int(GetDlgCtrlID(control)), text.c_str(), have);
  if (!g_cutsSeen.insert(std::u16string(key.c_str())).second) return;
  std::u16string shown = text;
  for (char16_t& c : shown)
    if (c == u'\r' || c == u'\n' || c == u'"') c = u' ';
  Container::cWideString line;
  line.Format(u"cut %s | %s | control %d %s \"%s\" needs %d has %d\r\n", where.c_str(), DialogName(control).c_str(),
              int(GetDlgCtrlID(control)), what, shown.c_str(), need, have);
  log.Append(line);
}

// The width GDI+ lays the text out in on one line with the generic typographic format
// (no padding), prefixes shown; 0 when GDI+ cannot be had.
float GdiplusCaptionWidth(HWND window, const LOGFONTW& logFont, const std::u16string& text) {
  static const bool started = [] {
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
  }();
  if (!started || text.empty()) return 0;
  namespace Gp = Gdiplus::DllExports;
  HDC dc = GetDC(window);
  Gdiplus::GpGraphics* graphics = nullptr;
  Gdiplus::GpFont* font = nullptr;
  Gdiplus::GpStringFormat* typographic = nullptr;
  Gdiplus::GpStringFormat* format = nullptr;
  float width = 0;
  if (Gp::GdipCreateFromHDC(dc, &graphics) == Gdiplus::Ok && Gp::GdipCreateFontFromLogfontW(dc, &logFont, &font) == Gdiplus::Ok &&
      Gp::GdipStringFormatGetGenericTypographic(&typographic) == Gdiplus::Ok &&
      Gp::GdipCloneStringFormat(typographic, &format) == Gdiplus::Ok &&
      Gp::GdipSetStringFormatFlags(format, Gdiplus::StringFormatFlagsNoWrap) == Gdiplus::Ok) {
    Gp::GdipSetStringFormatHotkeyPrefix(format, Gdiplus::HotkeyPrefixShow);
    const Gdiplus::RectF layout(0, 0, 0, 0);
    Gdiplus::RectF box;
    if (Gp::GdipMeasureString(graphics, AsWchar(text.c_str()), INT(text.size()), font, &layout, format, &box, nullptr,
                              nullptr) == Gdiplus::Ok)
      width = box.Width;
  }
  if (format) Gp::GdipDeleteStringFormat(format);
  if (font) Gp::GdipDeleteFont(font);
  if (graphics) Gp::GdipDeleteGraphics(graphics);
  ReleaseDC(window, dc);
  return width;
}

// A label starting "seen" measures report trees at what shows without scrolling sideways.
bool g_fitAsSeen = false;

// Measures the statics, buttons, check boxes and header columns of the window with
// the font each is drawn in, and notes every text wider (or taller) than its place.
void MeasureControl(HWND window, const std::u16string& where, Container::cWideString& log, int& measured) {
  const std::u16string name = ClassName(window);
  const DWORD style = DWORD(GetWindowLongPtrW(window, GWL_STYLE));
  const RECT client = ClientOf(window);
  const int width = client.right - client.left, height = client.bottom - client.top;
  const Skin::cSkin* skin = Skin::GetCurrentSkin();
  HFONT skinFont = skin ? skin->GetFont(Skin::FontNormal) : nullptr;
  HFONT ownFont = HFONT(SendMessageW(window, WM_GETFONT, 0, 0));
  Window::cWindow* object = Window::cWindow::FromHandle(window);
  if (name == u"Static" || dynamic_cast<Window::cStatic*>(object)) {
    const DWORD type = style & SS_TYPEMASK;
    if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_SIMPLE && type != SS_LEFTNOWORDWRAP) return;
    const std::u16string text = TextOf(window);
    if (text.empty() || width <= 0) return;
    ++measured;
    HFONT font = ownFont ? ownFont : skinFont;
    const bool noPrefix = (style & SS_NOPREFIX) != 0;
    const std::uint32_t flags = Window::StaticStyleToDrawTextFlags(style, 0);
    const bool wraps = (flags & DT_WORDBREAK) != 0 && text.find(u'\t') == std::u16string::npos;
    const SIZE line = TextExtent(window, font, text, noPrefix, 0);
    if (!wraps || line.cy >= height) {
      // One line: an ellipsis counts as a cut, since the words are lost.
      if (line.cx > width) NoteCut(log, where, window, text, line.cx, width, u"static");
      return;
    }
    const SIZE wrapped = TextExtent(window, font, text, noPrefix, width);
    if (wrapped.cx > width) NoteCut(log, where, window, text, wrapped.cx, width, u"static (a word)");
    else if (wrapped.cy > height) NoteCut(log, where, window, text, wrapped.cy, height, u"static (lines, heights)");
    return;
  }
  if (name == u"Button" || dynamic_cast<Window::cButton*>(object)) {
    const DWORD type = style & BS_TYPEMASK;
    if (type == BS_OWNERDRAW || type == BS_USERBUTTON || (style & (BS_BITMAP | BS_ICON))) return;
    // A picture in place of the caption: no text to cut.
    if (auto* button = dynamic_cast<Window::cButton*>(object); button && !button->ShowsText()) return;
    const std::u16string text = TextOf(window);
    if (text.empty() || width <= 0) return;
    ++measured;
    // The skin draws every button's text in its normal font.
    HFONT font = skinFont ? skinFont : ownFont;
    const SIZE line = TextExtent(window, font, text, false, 0);
    const bool check = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON ||
                       type == BS_AUTORADIOBUTTON || type == BS_3STATE || type == BS_AUTO3STATE;
    int room = width;
    const char16_t* what = u"button";
    if (type == BS_GROUPBOX) {
      room = width - 16;
      what = u"group box";
    } else if (check && !(style & BS_PUSHLIKE)) {
      const cRect box = Skin::CheckBoxBox(cRect(0, 0, width, height), skin ? skin->FontHeight : 12);
      room = width - box.Width() - 4;
      what = u"check box";
    } else {
      // The face's edges, and a pixel clear inside each: a caption from edge to edge
      // reads as cut ("아래로 이동" on the style page).
      room = width - 4 - 2;
    }
    if ((style & BS_MULTILINE) && type != BS_GROUPBOX) {
      const SIZE wrapped = TextExtent(window, font, text, false, room > 0 ? room : 1);
      if (wrapped.cx > room) NoteCut(log, where, window, text, wrapped.cx, room, what);
      else if (wrapped.cy > height) NoteCut(log, where, window, text, wrapped.cy, height, u"button (lines, heights)");
      return;
    }
    int need = line.cx;
    // The skin lays a push button's caption out with GDI+, which may take a wider font
    // for letters the face lacks (Hangul): the wider of that and GDI's width.
    LOGFONTW logFont{};
    if (!check && type != BS_GROUPBOX && font && GetObjectW(font, sizeof logFont, &logFont) > 0)
      need = std::max(need, int(std::ceil(GdiplusCaptionWidth(window, logFont, text))));
    if (need > room) NoteCut(log, where, window, text, need, room, what);
    return;
  }
  if (dynamic_cast<Window::cNumberEditBox*>(object)) {
    // A number the program writes must show whole inside the edit's formatting
    // rectangle: a wider one scrolls out of sight ("1.0" of "1.00").
    const std::u16string text = TextOf(window);
    RECT format = {};
    SendMessageW(window, EM_GETRECT, 0, LPARAM(&format));
    const int room = format.right - format.left;
    if (text.empty() || room <= 0) return;
    ++measured;
    const SIZE line = TextExtent(window, ownFont ? ownFont : skinFont, text, true, 0);
    if (line.cx > room) NoteCut(log, where, window, text, line.cx, room, u"number box");
    return;
  }
  if (auto* header = dynamic_cast<Window::cHeaderWindow*>(object)) {
    for (std::size_t c = 0; c < header->columns.size(); ++c) {
      const std::u16string caption(header->columns[c]->caption.c_str());
      cRect r;
      header->GetColumnRect(r, std::int32_t(c));
      if (caption.empty() || r.Width() <= 0) continue;
      ++measured;
      const SIZE line = TextExtent(window, skinFont, caption, true, 0);
      const int room = r.Width() - 4;  // the caption's margins
      if (line.cx > room) NoteCut(log, where, window, caption, line.cx, room, u"column header");
    }
    return;
  }
  if (auto* tree = dynamic_cast<Window::cTreeWindow*>(object)) {
    // A report tree draws each column's text clipped to its column, and what lies past
    // the window's right edge is lost unless the tree scrolls sideways ("X Resoluti...",
    // "90˚CCW(Right/").
    Window::cTreeHeader* header = tree->GetHeader();
    if (!header || !header->IsShown()) return;
    const std::vector<std::int32_t> widths = header->GetColumnWidths();
    if (widths.size() < 2) return;
    const Window::cScrollAreaAxis across = tree->GetBarInfo(0);
    // Measured as seen, a text past the tree's right edge is cut even when the rows scroll.
    const bool sideways = !g_fitAsSeen && across.max - across.min + 1 > across.page && across.page > 0;
    const cRect visible = tree->GetVisibleLogicalRect();
    LOGFONTW base = {};
    if (skin) base = skin->BaseLogFont;
    else Skin::FallbackLogFont(base);
    HFONT plain = CreateFontIndirectW(&base);
    Window::cTreeWindow::cItemWalk walk;
    std::vector<Window::cTreeWindow::cItem*> shown;
    for (tree->BeginItemWalk(walk, nullptr, true); !walk.Ended(); Window::NextItemWalk(walk)) shown.push_back(walk.Current());
    for (Window::cTreeWindow::cItem* item : shown) {
      const Window::cTreeWindow::cItemLayout layout = tree->GetItemLayout(item);
      for (std::size_t c = 0; c < widths.size(); ++c) {
        const Container::cWideString* text = c == 0 ? &item->text : c - 1 < item->columnTexts.size() ? &item->columnTexts[c - 1] : nullptr;
        if (!text || text->IsEmpty()) continue;
        const cRect r = Window::ColumnTextRect(layout.text, widths, c);
        const int room = sideways ? r.Width() : std::min(r.right, visible.right) - r.left;
        ++measured;
        const std::u16string shownText(text->c_str());
        const int need = TextExtent(window, plain, shownText, true, 0).cx;
        if (need > room) NoteCut(log, where, window, shownText, need, std::max(room, 0), u"tree column");
      }
    }
    if (plain) DeleteObject(plain);
    return;
  }
  if (auto* list = dynamic_cast<Window::cListBox*>(object)) {
    const std::uint32_t mode = list->GetStyle() & Window::cListBox::kViewMask;
    // Thumbnail cells show file names, which may be cut; icon cells show the program's words.
    if (mode != Window::kListIcons) return;
    HFONT font = ownFont ? ownFont : skinFont;
    for (std::int64_t i = 0; i < list->GetItemCount(); ++i) {
      Window::cListBox::cItemRects rects;
      const std::u16string text(list->GetItemText(i).c_str());
      if (text.empty() || !list->GetItemRect(i, rects) || rects.text.Width() <= 0) continue;
      ++measured;
      const SIZE line = TextExtent(window, font, text, true, 0);
      if (line.cx <= rects.text.Width()) continue;
      if (list->GetTextLines() <= 1) {
        NoteCut(log, where, window, text, line.cx, rects.text.Width(), u"list cell");
        continue;
      }
      const SIZE wrapped = TextExtent(window, font, text, true, rects.text.Width());
      if (wrapped.cx > rects.text.Width()) NoteCut(log, where, window, text, wrapped.cx, rects.text.Width(), u"list cell (a word)");
      else if (wrapped.cy > rects.text.Height())
        NoteCut(log, where, window, text, wrapped.cy, rects.text.Height(), u"list cell (lines, heights)");
    }
    return;
  }
  if (auto* tabs = dynamic_cast<Window::cTabWindow*>(object)) {
    // The flat skin lays a caption out with GDI+, which may take another font for letters
    // the face lacks; a caption needs the wider of that and GDI's width.
    LOGFONTW logFont{};
    const bool haveFont = skinFont && GetObjectW(skinFont, sizeof logFont, &logFont) > 0;
    const cRect shown = tabs->GetShownTabArea();
    for (std::int32_t i = 0; i < tabs->GetTabCount(); ++i) {
      const std::u16string caption(tabs->GetShownCaption(i).c_str());
      Window::cTabParts parts;
      const cRect tab = tabs->GetTabRect(i, &parts);
      const int room = parts.text.right - parts.text.left;
      if (caption.empty() || room <= 0) continue;
      // Scrolled out of sight altogether, a tab shows nothing to cut.
      if (tab.right <= shown.left || tab.left >= shown.right) continue;
      ++measured;
      // A tab scrolled partly under an edge of an overflowing strip loses letters ("◂ rowse").
      if (parts.text.left < shown.left || parts.text.right > shown.right) {
        const int seen = std::max(0, int(std::min(parts.text.right, shown.right) - std::max(parts.text.left, shown.left)));
        NoteCut(log, where, window, caption, room, seen, u"tab (partly scrolled out)");
        continue;
      }
      int need = TextExtent(window, skinFont, caption, false, 0).cx;
      if (haveFont) need = std::max(need, int(std::ceil(GdiplusCaptionWidth(window, logFont, caption))));
      if (need > room) NoteCut(log, where, window, caption, need, room, u"tab");
    }
    return;
  }
  if (name == u"SysHeader32") {
    const int count = int(SendMessageW(window, HDM_GETITEMCOUNT, 0, 0));
    HFONT font = ownFont ? ownFont : skinFont;
    for (int i = 0; i < count; ++i) {
      wchar_t text[256] = {};
      HDITEMW item = {};
      item.mask = HDI_TEXT;
      item.pszText = text;
      item.cchTextMax = 256;
      RECT r = {};
      if (!SendMessageW(window, HDM_GETITEMW, WPARAM(i), LPARAM(&item)) || !text[0] ||
          !SendMessageW(window, HDM_GETITEMRECT, WPARAM(i), LPARAM(&r)) || r.right <= r.left)
        continue;
      ++measured;
      const std::u16string shown(reinterpret_cast<const char16_t*>(text));
      const SIZE line = TextExtent(window, font, shown, true, 0);
      const int room = r.right - r.left - 12;  // the header's margins
      if (line.cx > room) NoteCut(log, where, window, shown, line.cx, room, u"column header");
    }
  }
}

// What a control shows, in screen pixels: a tool window's shown buttons, else the
// whole window. An empty rectangle when there is nothing to show.
RECT ShownArea(HWND window) {
  RECT area = {};
  if (auto* tools = dynamic_cast<Window::cToolWindow*>(Window::cWindow::FromHandle(window))) {
    for (std::size_t i = 0; i < tools->Buttons().Count(); ++i) {
      const Window::cToolButton* button = tools->Buttons().At(i);
      if (!button || button->IsHidden() || !button->IsCommandItem()) continue;
      const cRect r = tools->GetButtonRect(i);
      if (r.right <= r.left || r.bottom <= r.top) continue;
      RECT b = {r.left, r.top, r.right, r.bottom};
      UnionRect(&area, &area, &b);
    }
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&area), 2);
    return area;
  }
  GetWindowRect(window, &area);
  return area;
}

// Notes a child control that its parents cut across: part of it shown, its left or
// right part hidden by an ancestor's edge. Panels scroll their pages up and down, so
// only the sides count; windows that scroll sideways are left out.
void NoteSideCut(HWND window, const std::u16string& where, Container::cWideString& log) {
  // A maximised child frame's borders lie outside its client area by design.
  const LONG_PTR own = GetWindowLongPtrW(window, GWL_STYLE);
  if (!(own & WS_CHILD) || (own & WS_MAXIMIZE)) return;
  const std::u16string name = ClassName(window);
  if (name == u"SysHeader32" || dynamic_cast<Window::cHeaderWindow*>(Window::cWindow::FromHandle(window))) return;
  const RECT area = ShownArea(window);
  if (area.right - area.left <= 0 || area.bottom - area.top <= 0) return;
  // Only the active child frame is seen: the others lie behind it.
  for (HWND up = window; up; up = GetParent(up)) {
    if (!(GetWindowLongPtrW(up, GWL_EXSTYLE) & WS_EX_MDICHILD)) continue;
    if (HWND client = GetParent(up); client && HWND(SendMessageW(client, WM_MDIGETACTIVE, 0, 0)) != up) return;
    break;
  }
  RECT seen = area;
  for (HWND parent = GetParent(window); parent; parent = GetParent(parent)) {
    const LONG_PTR style = GetWindowLongPtrW(parent, GWL_STYLE);
    if (style & WS_HSCROLL) return;
    RECT client = ClientOf(parent);
    MapWindowPoints(parent, nullptr, reinterpret_cast<POINT*>(&client), 2);
    seen.left = std::max(seen.left, client.left);
    seen.right = std::min(seen.right, client.right);
    seen.top = std::max(seen.top, client.top);
    seen.bottom = std::min(seen.bottom, client.bottom);
    if (!(style & WS_CHILD)) break;
  }
  // Out of sight altogether (a page scrolled away) is not a cut.
  if (seen.right <= seen.left || seen.bottom <= seen.top) return;
  const int hidden = (seen.left - area.left) + (area.right - seen.right);
  if (hidden <= 2) return;
  Container::cWideString what;
  what.Format(u"control cut at a side (%s in %s at %d..%d of %d..%d)", name.c_str(), ClassName(GetParent(window)).c_str(),
              int(area.left), int(area.right), int(seen.left), int(seen.right));
  NoteCut(log, where, window, TextOf(window), int(area.right - area.left), int(seen.right - seen.left), what.c_str());
}

// Notes a text control that a shown sibling lies over: siblings paint over each other
// where they meet, so part of the text is lost whichever draws last ("Normal" with its
// foot under the list below it). Group boxes, frames and a sibling that holds the whole
// control (a tab strip's page) lie behind it by design.
void NoteSiblingCover(HWND window, const std::u16string& where, Container::cWideString& log) {
  if (!(GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD)) return;
  auto decorative = [](HWND w) {
    const std::u16string name = ClassName(w);
    const DWORD style = DWORD(GetWindowLongPtrW(w, GWL_STYLE));
    if (name == u"Button") return (style & BS_TYPEMASK) == BS_GROUPBOX;
    if (name == u"Static") {
      const DWORD type = style & SS_TYPEMASK;
      return type == SS_ETCHEDFRAME || type == SS_ETCHEDHORZ || type == SS_ETCHEDVERT || type == SS_BLACKFRAME ||
             type == SS_GRAYFRAME || type == SS_WHITEFRAME;
    }
    return false;
  };
  const std::u16string name = ClassName(window);
  const bool textControl = name == u"Edit" || name == u"ComboBox" || name == u"Static" || name == u"Button";
  if (!textControl || decorative(window)) return;
  const std::u16string text = TextOf(window);
  if (text.empty()) return;
  RECT own = {};
  GetWindowRect(window, &own);
  for (HWND sibling = GetWindow(GetParent(window), GW_CHILD); sibling; sibling = GetWindow(sibling, GW_HWNDNEXT)) {
    if (sibling == window || !IsWindowVisible(sibling) || decorative(sibling)) continue;
    RECT other = {}, both = {};
    GetWindowRect(sibling, &other);
    if (!IntersectRect(&both, &own, &other) || both.right - both.left < 3 || both.bottom - both.top < 3) continue;
    // A sibling the control lies wholly inside is its holder, drawn behind it (a tab strip's page).
    if (EqualRect(&both, &own)) continue;
    std::u16string kind = ClassName(sibling);
    if (Window::cWindow* object = Window::cWindow::FromHandle(sibling))
      for (const char* c = typeid(*object).name(); *c; ++c) kind += char16_t(*c);
    Container::cWideString what;
    what.Format(u"control covered by a sibling (%s under %s at %d,%d %dx%d)", name.c_str(), kind.c_str(),
                int(both.left), int(both.top), int(both.right - both.left), int(both.bottom - both.top));
    NoteCut(log, where, window, text, int(own.bottom - own.top), int(own.bottom - own.top) - int(both.bottom - both.top),
            what.c_str());
  }
}

void MeasureShown(const std::u16string& where, Container::cWideString& log) {
  int measured = 0;
  g_fitAsSeen = where.rfind(u"seen", 0) == 0;
  for (HWND window : VisibleWindows()) {
    MeasureControl(window, where, log, measured);
    NoteSideCut(window, where, log);
    NoteSiblingCover(window, where, log);
  }
  g_fitAsSeen = false;
  Container::cWideString line;
  line.Format(u"fit %s measured %d\r\n", where.c_str(), measured);
  log.Append(line);
}

// A plain dialog of any template: the toolkit's own set-up, texts and skinned children.
class cTemplateDialog : public Window::cDialog {};

BOOL CALLBACK NoteTemplate(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR data) {
  if (IS_INTRESOURCE(name)) reinterpret_cast<std::vector<int>*>(data)->push_back(int(reinterpret_cast<ULONG_PTR>(name)));
  return TRUE;
}

// Makes every dialog template of the program and of its language module, hidden, with
// the texts of the language in use, and measures its controls.
void MeasureTemplates(Container::cWideString& log) {
  std::vector<int> ids;
  HMODULE modules[2] = {GetModuleHandleW(nullptr), nullptr};
  if (Application::g_app) modules[1] = HMODULE(Application::g_app->GetResourceModule().GetHandle());
  for (HMODULE module : modules)
    if (module) EnumResourceNamesW(module, reinterpret_cast<LPCWSTR>(RT_DIALOG), NoteTemplate, LONG_PTR(&ids));
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  HWND main = g_mainFrame ? g_mainFrame->GetHandle() : nullptr;
  int measured = 0, made = 0;
  for (int id : ids) {
    cTemplateDialog dialog;
    if (!dialog.CreateModeless(id, main) || !dialog.GetHandle()) {
      Container::cWideString line;
      line.Format(u"template %d not made\r\n", id);
      log.Append(line);
      continue;
    }
    ++made;
    HWND handle = dialog.GetHandle();
    ShowWindow(handle, SW_HIDE);
    dialog.UpdateTexts();
    std::vector<HWND> controls;
    EnumChildWindows(
        handle,
        [](HWND window, LPARAM data) {
          reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
          return TRUE;
        },
        LPARAM(&controls));
    for (HWND control : controls) {
      const LONG_PTR style = GetWindowLongPtrW(control, GWL_STYLE);
      // A flat push button shows the picture its owner gives it (the slide show's and
      // the capture panel's strips), which a bare template lacks: the script measures
      // those windows as the program shows them.
      const bool button = ClassName(control) == u"Button" || dynamic_cast<Window::cButton*>(Window::cWindow::FromHandle(control));
      if (button && (style & BS_FLAT) && ((style & BS_TYPEMASK) == BS_PUSHBUTTON || (style & BS_PUSHLIKE))) continue;
      if (style & WS_VISIBLE) MeasureControl(control, u"templates", log, measured);
    }
    DestroyWindow(handle);
  }
  Container::cWideString line;
  line.Format(u"fit templates %d made %d measured %d\r\n", int(ids.size()), made, measured);
  log.Append(line);
}

// ---- windows measured as they open, then closed by their Cancel

HHOOK g_fitHook = nullptr;
UINT_PTR g_fitTimer = 0;
std::u16string g_fitLabel;
std::vector<HWND> g_fitPending;
Container::cWideString g_fitLines;  // cut lines waiting for the log

void CALLBACK MeasureOpened(HWND, UINT, UINT_PTR, DWORD) {
  std::vector<HWND> waiting;
  for (HWND window : g_fitPending) {
    if (!IsWindow(window)) continue;
    if (!IsWindowVisible(window)) {
      waiting.push_back(window);
      continue;
    }
    // Only the program's own windows: the system's dialogs are not ours to lay out.
    if (Window::cWindow::FromHandle(window)) {
      int measured = 0;
      std::vector<HWND> controls;
      EnumChildWindows(
          window,
          [](HWND child, LPARAM data) {
            if (IsWindowVisible(child)) reinterpret_cast<std::vector<HWND>*>(data)->push_back(child);
            return TRUE;
          },
          LPARAM(&controls));
      for (HWND control : controls) MeasureControl(control, g_fitLabel, g_fitLines, measured);
      Container::cWideString line;
      line.Format(u"fit %s \"%s\" measured %d\r\n", g_fitLabel.c_str(), TextOf(window).c_str(), measured);
      g_fitLines.Append(line);
    }
    if (GetDlgItem(window, IDCANCEL) || ClassName(window) == u"#32770")
      PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    else
      PostMessageW(window, WM_CLOSE, 0, 0);
  }
  g_fitPending = waiting;
  if (g_fitPending.empty() && g_fitTimer) {
    KillTimer(nullptr, g_fitTimer);
    g_fitTimer = 0;
  }
}

LRESULT CALLBACK NoteOpening(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND) {
    const auto* create = reinterpret_cast<const CBT_CREATEWNDW*>(lParam);
    if (!(create->lpcs->style & WS_CHILD)) {
      g_fitPending.push_back(reinterpret_cast<HWND>(wParam));
      if (!g_fitTimer) g_fitTimer = SetTimer(nullptr, 0, 200, MeasureOpened);
    }
  }
  return CallNextHookEx(g_fitHook, code, wParam, lParam);
}

void FitOpened(const std::u16string& label) {
  if (label == u"off") {
    if (g_fitHook) UnhookWindowsHookEx(g_fitHook);
    g_fitHook = nullptr;
    return;
  }
  g_fitLabel = label;
  if (!g_fitHook) g_fitHook = SetWindowsHookExW(WH_CBT, NoteOpening, nullptr, GetCurrentThreadId());
}

// Every command of the main menu whose text ends in "..." (it opens a window), each
// sent with the opened windows measured and cancelled.
void FitMenuWindows(HMENU menu, Container::cWideString& log, std::set<UINT>& sent) {
  HWND main = g_mainFrame->GetHandle();
  SendMessageW(main, WM_INITMENUPOPUP, WPARAM(menu), 0);
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    if (HMENU sub = GetSubMenu(menu, i)) {
      FitMenuWindows(sub, log, sent);
      continue;
    }
    wchar_t text[256] = {};
    GetMenuStringW(menu, UINT(i), text, 256, MF_BYPOSITION);
    std::u16string item(reinterpret_cast<const char16_t*>(text));
    const std::size_t tab = item.find(u'\t');
    if (tab != std::u16string::npos) item.resize(tab);
    const UINT state = GetMenuState(menu, UINT(i), MF_BYPOSITION);
    if (item.size() < 3 || item.compare(item.size() - 3, 3, u"...") != 0 || (state & (MF_GRAYED | MF_DISABLED))) continue;
    const UINT id = GetMenuItemID(menu, i);
    if (!sent.insert(id).second) continue;
    Container::cWideString line;
    line.Format(u"fit-command %u %s\r\n", unsigned(id), item.c_str());
    log.Append(line);
    Container::cWideString label;
    label.Format(u"command %u", unsigned(id));
    FitOpened(label.c_str());
    SendMessageW(main, WM_COMMAND, id, 0);
    PumpFor(400);
    // Some open as pages of a panel (the filters in the tool options).
    MeasureShown(std::u16string(label.c_str()), g_fitLines);
    log.Append(g_fitLines);
    g_fitLines.Assign(u"");
  }
}

// ---------------- switch trace ----------------

// The paints each window gets while counted: WM_PAINT taken from the queue or sent
// (UpdateWindow, RDW_UPDATENOW), WM_ERASEBKGND and WM_NCPAINT.
struct cPaintCounts {
  int paint = 0, erase = 0, ncpaint = 0;
  RECT area{};  // the union of the areas painted, client coordinates
};
std::map<HWND, cPaintCounts> g_paints;
HHOOK g_sentHook = nullptr, g_takenHook = nullptr;
bool g_countingPaints = false;
// Without the hooks (`switchtrace <count> bare`): the paints are those taken from the
// queue, nothing counted by class; the timeline of the messages taken is written all the same.
bool g_bare = false;
// Paints of everything but a tool tip (a resting pointer's, not the counted work's).
int g_ownPaints = 0;

void NotePaint(HWND window, UINT message) {
  if (!g_countingPaints || !window) return;
  if (message != WM_PAINT && message != WM_ERASEBKGND && message != WM_NCPAINT) return;
  cPaintCounts& c = g_paints[window];
  if (message == WM_PAINT) {
    ++c.paint;
    RECT r{};
    if (GetUpdateRect(window, &r, FALSE)) UnionRect(&c.area, &c.area, &r);
  }
  if (message == WM_ERASEBKGND) ++c.erase;
  if (message == WM_NCPAINT) ++c.ncpaint;
  if (message != WM_NCPAINT && ClassName(window) != u"tooltips_class32") ++g_ownPaints;
}

// Messages sent while counted: all, the MDI client's active-child queries, those to the
// shared tool tip.
struct cSentCounts {
  int all = 0, activeChild = 0, tip = 0, focus = 0;
  int paintPreTranslate = 0;  // sent while a taken paint or timer was pre-translated
};
cSentCounts g_sent;
HWND g_sharedTip = nullptr;

// The time of each message handled while counted, by window class and message: its whole
// time and its own (less the messages it sent), over the messages the switches sent or
// dispatched.
struct cMessageTime {
  int count = 0;
  long long whole = 0, own = 0;
};
std::map<std::pair<std::u16string, UINT>, cMessageTime> g_messageTimes;
struct cOpenMessage {
  HWND window;
  UINT message;
  long long start, nested;
};
std::vector<cOpenMessage> g_openMessages;
HHOOK g_returnHook = nullptr;

long long Ticks() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

void OpenMessage(HWND window, UINT message) {
  if (g_countingPaints && g_returnHook) g_openMessages.push_back({window, message, Ticks(), 0});
}

void CloseMessage() {
  if (g_openMessages.empty()) return;
  const cOpenMessage m = g_openMessages.back();
  g_openMessages.pop_back();
  const long long whole = Ticks() - m.start;
  cMessageTime& t = g_messageTimes[{ClassName(m.window), m.message}];
  ++t.count;
  t.whole += whole;
  t.own += whole - m.nested;
  if (!g_openMessages.empty()) g_openMessages.back().nested += whole;
}

LRESULT CALLBACK CountSentPaint(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    NotePaint(sent->hwnd, sent->message);
    if (g_countingPaints) {
      ++g_sent.all;
      if (sent->message == WM_MDIGETACTIVE) ++g_sent.activeChild;
      if (sent->hwnd && sent->hwnd == g_sharedTip) ++g_sent.tip;
      if (sent->message == WM_SETFOCUS) ++g_sent.focus;
    }
    OpenMessage(sent->hwnd, sent->message);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK TimeSentReturn(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) CloseMessage();
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The messages that took the most time, by their own time, per switch.
void LogMessageTimes(Container::cWideString& log, int switches, long long frequency,
                     const char16_t* label = u"switchtrace-time") {
  std::vector<std::pair<long long, std::pair<std::u16string, UINT>>> order;
  for (const auto& [key, t] : g_messageTimes) order.push_back({t.own, key});
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  const double perSwitch = 1e6 / double(frequency) / double(std::max(1, switches));
  Container::cWideString line;
  for (std::size_t i = 0; i < order.size() && i < 40; ++i) {
    const cMessageTime& t = g_messageTimes[order[i].second];
    line.Format(u"%s %s 0x%04x count %.1f whole-us %.0f own-us %.0f\r\n", label, order[i].second.first.c_str(),
                unsigned(order[i].second.second), double(t.count) / std::max(1, switches), double(t.whole) * perSwitch,
                double(t.own) * perSwitch);
    log.Append(line);
  }
  g_messageTimes.clear();
}

LRESULT CALLBACK CountTakenPaint(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && wParam == PM_REMOVE) {
    const auto* taken = reinterpret_cast<const MSG*>(lParam);
    NotePaint(taken->hwnd, taken->message);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The visible tool window holding the command's button, with the button's middle on the screen.
bool ToolButtonPoint(std::int32_t command, POINT& screen) {
  for (HWND window : VisibleWindows()) {
    auto* tools = dynamic_cast<Window::cToolWindow*>(Window::cWindow::FromHandle(window));
    std::size_t item = 0;
    if (!tools || !tools->Buttons().FindCommand(command, &item)) continue;
    const cRect r = tools->GetButtonRect(item);
    if (r.right <= r.left || r.bottom <= r.top) continue;
    screen = POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(window, &screen);
    return true;
  }
  return false;
}

// The messages taken from the queue while counted, each with its start and end, and the
// paints it made: where a switch's time went between the press and its last paint.
struct cTakenMessage {
  HWND window;
  UINT message;
  long long start, end;
  int paints;
};
std::vector<cTakenMessage> g_taken;
// The end of the last message taken that painted (its own paint or one it sent).
long long g_lastPainted = 0;

// Handles what waits; true when something was handled.
bool HandleWaiting() {
  MSG msg;
  bool any = false;
  for (;;) {
    const long long peek = Ticks();
    // Taking a paint from the queue counts it (the hook on taken messages).
    const int paintsBefore = g_ownPaints;
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) break;
    any = true;
    // Unhooked, a paint taken from the queue is seen here (the tip's are not the switch's).
    if (g_bare && g_countingPaints && msg.message == WM_PAINT && msg.hwnd != g_sharedTip) ++g_ownPaints;
    if (msg.message == WM_QUIT) {
      PostQuitMessage(int(msg.wParam));
      return any;
    }
    OpenMessage(msg.hwnd, msg.message);
    // The messages sent while the program pre-translates a paint or a timer: the frame's
    // walk over its bars' windows, which neither needs.
    const int sentBefore = g_sent.all;
    const bool translated = Application::g_app && Application::g_app->PreTranslateMessage(&msg);
    if (g_countingPaints && (msg.message == WM_PAINT || msg.message == WM_TIMER))
      g_sent.paintPreTranslate += g_sent.all - sentBefore;
    if (!translated) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (g_countingPaints) {
      CloseMessage();
      const long long end = Ticks();
      g_taken.push_back({msg.hwnd, msg.message, peek, end, g_ownPaints - paintsBefore});
      if (g_ownPaints != paintsBefore) g_lastPainted = end;
    }
  }
  return any;
}

// A real left click at the screen point, then the messages handled until `done` (given
// the milliseconds since the last message was handled and since the press) or `maxMs`: the
// press, the end of the last message handled and of the last that painted (as counted).
struct cClickTimes {
  LARGE_INTEGER start, last, painted;
  LARGE_INTEGER sent;  // the input given to the system
};
template <class Start, class Done>
cClickTimes StartAndHandleUntilQuiet(Start start, const LARGE_INTEGER& frequency, double maxMs, Done done) {
  cClickTimes t;
  QueryPerformanceCounter(&t.start);
  t.last = t.painted = t.start;
  start();
  QueryPerformanceCounter(&t.sent);
  auto ms = [&](const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
    return double(to.QuadPart - from.QuadPart) * 1000.0 / double(frequency.QuadPart);
  };
  for (;;) {
    const int paintsBefore = g_ownPaints;
    LARGE_INTEGER now;
    if (HandleWaiting()) QueryPerformanceCounter(&t.last);
    QueryPerformanceCounter(&now);
    if (g_ownPaints != paintsBefore) t.painted = now;
    if (done(ms(t.last, now), ms(t.start, now)) || ms(t.start, now) > maxMs) break;
    Sleep(1);
  }
  return t;
}

template <class Done>
cClickTimes ClickAndHandleUntilQuiet(const POINT& screen, const LARGE_INTEGER& frequency, double maxMs, Done done) {
  return StartAndHandleUntilQuiet(
      [&] {
        SendMouse(MOUSEEVENTF_LEFTDOWN, screen);
        SendMouse(MOUSEEVENTF_LEFTUP, screen);
      },
      frequency, maxMs, done);
}

void SwitchTrace(std::uint32_t count, bool timed, bool bare, Container::cWideString& log) {
  if (!g_mainFrame) return;
  g_bare = bare;
  timed = timed && !bare;
  const std::int32_t first = g_mainFrame->GetCurrentToolId();
  const std::int32_t other = first == ID_TOOL_BRUSH ? ID_TOOL_SELECT : ID_TOOL_BRUSH;
  EnsureForeground();
  PumpFor(100);
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  BeginPaintCount();
  g_countingPaints = false;
  g_sharedTip = Window::GetSharedToolTip() ? Window::GetSharedToolTip()->GetHandle() : nullptr;
  g_sent = cSentCounts{};
  g_messageTimes.clear();
  g_openMessages.clear();
  if (timed && !g_returnHook) g_returnHook = SetWindowsHookExW(WH_CALLWNDPROCRET, TimeSentReturn, nullptr, GetCurrentThreadId());
  // Each switch's parts (microseconds) and its messages, for their medians.
  constexpr PanelHookClock kParts[] = {kClockSwitch, kClockSwitchToolBar, kClockSwitchCommands, kClockSwitchPage};
  std::vector<long long> parts[std::size(kParts)];
  std::vector<long long> sentAll, sentActive, sentTip, sentFocus;
  // Each switch up to its last paint: giving the input, handling messages taken from the
  // queue, waiting between them (before the first included).
  std::vector<long long> splitInput, splitHandled, splitWaiting, splitFirst;
  // The press to the end of the last message that painted itself: a pass that handles the
  // last paints and then a tool tip's timer ends after the tip, the switch before it.
  Container::cWideString paintedLine;
  paintedLine.Assign(u"switchtrace-painted-ms");
  Container::cWideString timeline;
  const double usPerTick = 1e6 / double(frequency.QuadPart);
  for (PanelHookClock part : kParts) PanelHookMicros(part) = 0;
  log.Append(u"switchtrace-ms");
  int missed = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::int32_t target = i % 2 ? first : other;
    POINT screen{};
    if (!ToolButtonPoint(target, screen)) {
      ++missed;
      continue;
    }
    // The pointer's arrival (the buttons' hover) is not the switch's.
    SendMouse(0, screen);
    PumpFor(40);
    g_countingPaints = true;
    g_taken.clear();
    g_lastPainted = 0;
    // Done once the tool is switched and nothing has waited for 50 ms.
    const cClickTimes times = ClickAndHandleUntilQuiet(screen, frequency, 5000.0, [&](double quietMs, double) {
      return g_mainFrame->GetCurrentToolId() == target && quietMs > 50.0;
    });
    const LARGE_INTEGER start = times.start, painted = times.painted;
    g_countingPaints = false;
    while (!g_openMessages.empty()) CloseMessage();
    {
      long long handled = 0;
      for (const cTakenMessage& m : g_taken) {
        if (m.start >= painted.QuadPart) break;
        handled += std::min(m.end, painted.QuadPart) - m.start;
        if (timed || bare) {
          Container::cWideString entry;
          entry.Format(u"switchtrace-timeline %u at-us %.0f took-us %.0f %s 0x%04x paints %d id %d\r\n", unsigned(i),
                       double(m.start - start.QuadPart) * usPerTick, double(m.end - m.start) * usPerTick,
                       ClassName(m.window).c_str(), unsigned(m.message), m.paints,
                       m.window && IsWindow(m.window) ? GetDlgCtrlID(m.window) : 0);
          timeline.Append(entry);
        }
      }
      const long long input = times.sent.QuadPart - start.QuadPart;
      const long long whole = std::max(painted.QuadPart - start.QuadPart, input);
      splitInput.push_back(input);
      splitHandled.push_back(handled);
      splitWaiting.push_back(whole - input - handled);
      splitFirst.push_back(g_taken.empty() ? 0 : g_taken.front().start - times.sent.QuadPart);
      Container::cWideString one;
      one.Format(u" %d", int(double(std::max(g_lastPainted, start.QuadPart) - start.QuadPart) * usPerTick / 1000.0 + 0.5));
      paintedLine.Append(one);
    }
    for (std::size_t p = 0; p < std::size(kParts); ++p) parts[p].push_back(std::exchange(PanelHookMicros(kParts[p]), 0));
    sentAll.push_back(std::exchange(g_sent.all, 0));
    sentActive.push_back(std::exchange(g_sent.activeChild, 0));
    sentTip.push_back(std::exchange(g_sent.tip, 0));
    sentFocus.push_back(std::exchange(g_sent.focus, 0));
    Container::cWideString line;
    // The press to the end of the last messages that painted.
    line.Format(u" %d", int(double(painted.QuadPart - start.QuadPart) * 1000.0 / double(frequency.QuadPart) + 0.5));
    log.Append(line);
    if (g_mainFrame->GetCurrentToolId() != target) ++missed;
  }
  Container::cWideString line;
  line.Format(u"\r\nswitchtrace-missed %d\r\n", missed);
  log.Append(line);
  auto median = [](std::vector<long long> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return int(v[v.size() / 2]);
  };
  line.Format(u"switchtrace-parts-us switched %d toolbar %d commands %d page %d\r\n", median(parts[0]),
              median(parts[1]), median(parts[2]), median(parts[3]));
  log.Append(line);
  line.Format(u"switchtrace-sent all %d activechild %d tip %d\r\n", median(sentAll), median(sentActive),
              median(sentTip));
  log.Append(line);
  line.Format(u"switchtrace-paint-pretranslate-sent %d\r\n", std::exchange(g_sent.paintPreTranslate, 0));
  log.Append(line);
  // The focus taken (WM_SETFOCUS sent) in each switch.
  log.Append(u"switchtrace-focus");
  for (const long long n : sentFocus) {
    line.Format(u" %d", int(n));
    log.Append(line);
  }
  log.Append(u"\r\n");
  paintedLine.Append(u"\r\n");
  log.Append(paintedLine);
  line.Format(u"switchtrace-split-us input %.0f handled %.0f waiting %.0f before-first %.0f\r\n",
              median(splitInput) * usPerTick, median(splitHandled) * usPerTick, median(splitWaiting) * usPerTick,
              median(splitFirst) * usPerTick);
  log.Append(line);
  log.Append(timeline);
  if (g_returnHook) UnhookWindowsHookEx(g_returnHook);
  g_returnHook = nullptr;
  if (timed) LogMessageTimes(log, int(count) - missed, frequency.QuadPart);
  EndPaintCount(log, u"switchtrace-paints");
  g_bare = false;
}

// The left-button releases taken from the queue, by any loop of the thread (a tool's own
// drag loop too), while a click trace runs.
int g_releasesTaken = 0;
LRESULT CALLBACK CountTakenRelease(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && wParam == PM_REMOVE && reinterpret_cast<const MSG*>(lParam)->message == WM_LBUTTONUP)
    ++g_releasesTaken;
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// `start` (a click, a posted command), every message until the program is quiet timed; the
// log's lines start with `label`. With `untilRelease` the program is not quiet before the
// click's release has come through: on a loaded machine the input can take longer to come
// back from the X server than the quiet time.
template <class Start>
void TraceUntilQuiet(Start start, bool timed, Container::cWideString& log, const std::u16string& label,
                     bool untilRelease = false) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  g_messageTimes.clear();
  g_openMessages.clear();
  g_ownPaints = 0;
  if (timed) {
    BeginPaintCount();
    if (!g_returnHook) g_returnHook = SetWindowsHookExW(WH_CALLWNDPROCRET, TimeSentReturn, nullptr, GetCurrentThreadId());
  }
  g_releasesTaken = 0;
  HHOOK releases = untilRelease ? SetWindowsHookExW(WH_GETMESSAGE, CountTakenRelease, nullptr, GetCurrentThreadId()) : nullptr;
  const cClickTimes times = StartAndHandleUntilQuiet(start, frequency, 10000.0, [&](double quietMs, double allMs) {
    return quietMs > 100.0 && allMs > 200.0 && (!releases || g_releasesTaken > 0 || allMs > 5000.0);
  });
  if (releases) UnhookWindowsHookEx(releases);
  const LARGE_INTEGER begun = times.start, painted = times.painted, last = times.last;
  g_countingPaints = false;
  while (!g_openMessages.empty()) CloseMessage();
  if (g_returnHook) UnhookWindowsHookEx(g_returnHook);
  g_returnHook = nullptr;
  Container::cWideString line;
  // Without the hooks nothing counts paints: the press to the end of the last message.
  const LARGE_INTEGER end = timed ? painted : last;
  line.Format(u"%s-ms %d\r\n", label.c_str(),
              int(double(end.QuadPart - begun.QuadPart) * 1000.0 / double(frequency.QuadPart) + 0.5));
  log.Append(line);
  if (!timed) return;
  LogMessageTimes(log, 1, frequency.QuadPart, (label + u"-time").c_str());
  EndPaintCount(log, (label + u"-paints").c_str());
}

// A real click at the screen point, every message until the program is quiet timed.
void ClickTrace(const POINT& screen, bool timed, Container::cWideString& log) {
  EnsureForeground();
  SendMouse(0, screen);
  PumpFor(100);
  TraceUntilQuiet(
      [&] {
        SendMouse(MOUSEEVENTF_LEFTDOWN, screen);
        SendMouse(MOUSEEVENTF_LEFTUP, screen);
      },
      timed, log, u"clicktrace", true);
}

// A command posted to the main window, every message until the program is quiet timed.
void PostTrace(std::uint32_t command, bool timed, Container::cWideString& log) {
  if (!g_mainFrame) return;
  EnsureForeground();
  PumpFor(100);
  const HWND main = g_mainFrame->GetHandle();
  TraceUntilQuiet([&] { PostMessageW(main, WM_COMMAND, WPARAM(command), 0); }, timed, log, u"posttrace");
}

}  // namespace

void BeginPaintCount() {
  g_paints.clear();
  g_ownPaints = 0;
  if (g_bare) {
    g_countingPaints = true;
    return;
  }
  if (!g_sentHook) g_sentHook = SetWindowsHookExW(WH_CALLWNDPROC, CountSentPaint, nullptr, GetCurrentThreadId());
  if (!g_takenHook) g_takenHook = SetWindowsHookExW(WH_GETMESSAGE, CountTakenPaint, nullptr, GetCurrentThreadId());
  g_countingPaints = true;
}

void EndPaintCount(Container::cWideString& log, const char16_t* label) {
  g_countingPaints = false;
  if (g_sentHook) UnhookWindowsHookEx(g_sentHook);
  if (g_takenHook) UnhookWindowsHookEx(g_takenHook);
  g_sentHook = g_takenHook = nullptr;
  // By class: the windows painted, and their messages.
  struct cClassCounts {
    int windows = 0;
    cPaintCounts counts;
  };
  std::map<std::u16string, cClassCounts> classes;
  for (const auto& [window, c] : g_paints) {
    cClassCounts& k = classes[ClassName(window)];
    ++k.windows;
    k.counts.paint += c.paint;
    k.counts.erase += c.erase;
    k.counts.ncpaint += c.ncpaint;
  }
  Container::cWideString line;
  for (const auto& [name, k] : classes) {
    line.Format(u"%s %s windows %d paint %d erase %d ncpaint %d\r\n", label, name.c_str(), k.windows, k.counts.paint,
                k.counts.erase, k.counts.ncpaint);
    log.Append(line);
  }
  // Window by window: which of a class painted, and how much of it.
  for (const auto& [window, c] : g_paints) {
    if (!c.paint || !IsWindow(window)) continue;
    const Window::cWindow* object = Window::cWindow::FromHandle(window);
    const HWND parent = GetParent(window);
    const Window::cWindow* parentObject = parent ? Window::cWindow::FromHandle(parent) : nullptr;
    RECT client{};
    GetClientRect(window, &client);
    const std::string typeName = object ? typeid(*object).name() : "-";
    const std::string parentName = parentObject ? typeid(*parentObject).name() : "-";
    const std::u16string type(typeName.begin(), typeName.end()), parentType(parentName.begin(), parentName.end());
    line.Format(u"%s-window %s %s id %d parent %s %s paint %d erase %d area %d,%d,%d,%d of %dx%d\r\n", label,
                ClassName(window).c_str(), type.c_str(), int(GetDlgCtrlID(window)),
                parent ? ClassName(parent).c_str() : u"-", parentType.c_str(), c.paint, c.erase, int(c.area.left),
                int(c.area.top), int(c.area.right), int(c.area.bottom), int(client.right), int(client.bottom));
    log.Append(line);
  }
  g_paints.clear();
}

void RunInputTestStep(const cTestStep& step, Container::cWideString& log) {
  if (g_fitLines.GetLength()) {
    log.Append(g_fitLines);
    g_fitLines.Assign(u"");
  }
  switch (step.kind) {
    case TestStep::Aim: {
      // A window a posted command opens may still be on its way on a loaded machine:
      // a control, button or bar not yet shown is looked for again for a few seconds.
      bool found = Aim(step);
      for (int tries = 0; !found && step.value >= 2 && tries < 100; ++tries) {
        PumpFor(50);
        found = Aim(step);
      }
      if (!found) {
        Container::cWideString line;
        line.Format(u"aim %d %s %d missing\r\n", int(step.value), step.path.c_str(), int(step.x));
        log.Append(line);
      }
      break;
    }
    case TestStep::Mouse: {
      POINT screen = {};
      if (!AimedPoint(step.x, step.y, screen)) {
        log.Append(u"mouse: nothing aimed\r\n");
        break;
      }
      // move, down, up, click, rdown, rup, rclick, dclick; a press brings the window
      // to the front as a user's click does.
      if (step.value != 0 && step.value != 2 && step.value != 5) EnsureForeground();
      const int menusBefore = g_closingMenus.shown;
      if (step.value == 4 || step.value == 5 || step.value == 6) Window::SetMenuTracker(&g_closingMenus);
      switch (step.value) {
        case 0: SendMouse(0, screen); break;
        case 1: SendMouse(MOUSEEVENTF_LEFTDOWN, screen); break;
        case 2: SendMouse(MOUSEEVENTF_LEFTUP, screen); break;
        case 3:
          SendMouse(0, screen);
          PumpFor(20);
          SendMouse(MOUSEEVENTF_LEFTDOWN, screen);
          PumpFor(20);
          SendMouse(MOUSEEVENTF_LEFTUP, screen);
          break;
        case 4: SendMouse(MOUSEEVENTF_RIGHTDOWN, screen); break;
        case 5: SendMouse(MOUSEEVENTF_RIGHTUP, screen); break;
        case 6:
          SendMouse(0, screen);
          PumpFor(20);
          SendMouse(MOUSEEVENTF_RIGHTDOWN, screen);
          PumpFor(20);
          SendMouse(MOUSEEVENTF_RIGHTUP, screen);
          break;
        default:
          for (int i = 0; i < 2; ++i) {
            SendMouse(MOUSEEVENTF_LEFTDOWN, screen);
            PumpFor(10);
            SendMouse(MOUSEEVENTF_LEFTUP, screen);
            PumpFor(10);
          }
          break;
      }
      PumpFor(60);
      if (g_closingMenus.shown != menusBefore) {
        Container::cWideString line;
        line.Format(u"mouse: menu of %d items closed\r\n", g_closingMenus.items);
        log.Append(line);
        log.Append(u"mouse: menu texts ");
        log.Append(g_closingMenus.texts.c_str());
        log.Append(u"\r\n");
      }
      break;
    }
    case TestStep::Wait:
      PumpFor(step.value);
      break;
    case TestStep::Tap:
      Tap(WORD(step.value), std::uint32_t(step.x));
      break;
    case TestStep::Hold:
      EnsureForeground();
      SendKey(WORD(step.value), step.x != 0);
      PumpFor(30);
      break;
    case TestStep::Type:
      Type(step.path);
      PumpFor(50);
      break;
    case TestStep::Shot:
      Shot(step.path, log);
      break;
    case TestStep::Tips:
      Tips(log);
      break;
    case TestStep::TextFit:
      if (step.path == u"templates") {
        MeasureTemplates(log);
      } else if (step.path == u"menu") {
        std::set<UINT> sent;
        for (int position = 0; g_mainFrame; ++position) {
          HMENU popup = HMENU(g_mainFrame->GetTopLevelSubMenu(position));
          if (!popup) break;
          FitMenuWindows(popup, log, sent);
        }
        FitOpened(u"off");
        log.Append(u"fit menu end\r\n");
      } else {
        MeasureShown(step.path, log);
      }
      break;
    case TestStep::SwitchTrace:
      SwitchTrace(step.value, step.x == 1, step.x == 2, log);
      break;
    case TestStep::ClickTrace: {
      POINT screen = {};
      if (AimedPoint(step.x, step.y, screen)) ClickTrace(screen, step.value == 1, log);
      else log.Append(u"clicktrace: nothing aimed\r\n");
      break;
    }
    case TestStep::PostTrace:
      PostTrace(step.value, step.x == 1, log);
      break;
    default:
      break;
  }
}
#endif
