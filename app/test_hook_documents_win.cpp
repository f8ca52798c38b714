// The test build's document steps: File > Open with the real open dialog filled by a
// message hook, a file list dropped on the main window, the wheel over the active
// editing view, Ctrl+key presses, the open documents in the dump; and for the command
// sweep the main menu's items and states, dialogs closed by their Cancel, what a user
// can see in one dump, and a reset to a known state. Only the test build has them.
#ifdef MV_TEST_HOOK
#include <windows.h>

#include <commdlg.h>
#include <dlgs.h>

#include <algorithm>
#include <string>
#include <vector>

#include "panels/layers/hierarchy_panel_win.h"
#include "app/history_panel.h"
#include "app/test_hook_screen_win.h"
#include "app/test_hook_memory.h"
#include "panels/brush/brush_pages_win.h"
#include "editor/action_list_dialog.h"
#include "editor/background_render.h"
#include "toolkit/core/skin/skin.h"
#include "raster/region_mask.h"
#include "app/core/test_script.h"
#include "app/mainframe/main_frame.h"
#include "app/filter_dialogs.h"
#include "app/filter_list.h"
#include "app/view_frame_wiring.h"
#include "app/browser_wiring.h"
#include "app/text_trace.h"
#include "app/option_trace.h"
#include "app/tool_panels.h"
#include "app/mainframe/program_command_hooks.h"
#include "document/path.h"
#include "document/text/text.h"
#include "app/mainframe/main_frame_tools.h"
#include "editor/tools/tool.h"
#include "editor/view/thumbnail_panel.h"
#include "toolkit/core/menu.h"
#include "editor/tools/crop_tool.h"
#include "editor/view/status_dialog_win.h"
#include "app/mv_app.h"
#include "editor/doc.h"
#include "editor/scene_frame.h"
#include "editor/view/any_file_drop_target_win.h"
#include "editor/view/scene_view.h"
#include "foundation/utf.h"
#include "foundation/wide_string.h"
#include "resources/resource_ids.h"
#include "toolkit/controls/list_box.h"
#include "batch/batch_frame_win.h"
#include "toolkit/controls/tab_window.h"
#include "toolkit/controls/tool_bar.h"
#include "toolkit/core/basic_controls.h"
#include "toolkit/core/control_modifier.h"
#include "toolkit/core/drag_drop_win.h"

// The navigation strip's and palette panel's steps and dump lines (test_hook_frame_win.cpp).
void RunFrameStripStep(const cTestStep& step);
void DumpFrameStrips(Container::cWideString& log);
// The "snapnext" step (test_hook_texts_win.cpp).
void SetSnapNext(const std::u16string& path);
void SnapBeforeClose(HWND window);

namespace {

HHOOK g_dialogHook = nullptr;
std::u16string g_dialogPath;

HWND g_dialog = nullptr;
UINT_PTR g_fillTimer = 0;

// Types the path into the dialog and presses OK, a moment after it came up, so the
// dialog has set its own initial name by then.
void CALLBACK FillDialogLater(HWND, UINT, UINT_PTR, DWORD) {
  KillTimer(nullptr, g_fillTimer);
  g_fillTimer = 0;
  if (!g_dialog || !IsWindow(g_dialog)) return;
  for (int id : {cmb13, edt1}) SetDlgItemTextW(g_dialog, id, AsWchar(g_dialogPath.c_str()));
  g_dialogPath.clear();
  PostMessageW(g_dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

LRESULT CALLBACK FillOpenDialog(int code, WPARAM wParam, LPARAM lParam) {
  const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && message->message == WM_INITDIALOG && !g_dialogPath.empty() && !g_fillTimer) {
    g_dialog = GetAncestor(message->hwnd, GA_ROOT);
    g_fillTimer = SetTimer(nullptr, 0, 300, FillDialogLater);
  }
  return CallNextHookEx(g_dialogHook, code, wParam, lParam);
}

void Pump() {
  MSG msg;
  for (int round = 0; round < 10; ++round) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        PostQuitMessage(int(msg.wParam));
        return;
      }
      if (Application::g_app && Application::g_app->PreTranslateMessage(&msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Sleep(10);
  }
}

cMvSceneView* ActiveView() {
  if (!g_mainFrame) return nullptr;
  auto* frame = dynamic_cast<cMvSceneFrame*>(g_mainFrame->GetActiveChild());
  return frame ? frame->GetView() : nullptr;
}

void Wheel(std::int32_t delta, bool control) {
  cMvSceneView* view = ActiveView();
  if (!view || !view->GetHandle()) return;
  RECT client = {};
  GetClientRect(view->GetHandle(), &client);
  POINT middle = {client.right / 2, client.bottom / 2};
  ClientToScreen(view->GetHandle(), &middle);
  BYTE keys[256];
  GetKeyboardState(keys);
  keys[VK_CONTROL] = control ? 0x80 : 0;
  SetKeyboardState(keys);
  SendMessageW(view->GetHandle(), WM_MOUSEWHEEL, MAKEWPARAM(control ? MK_CONTROL : 0, WORD(SHORT(delta))),
               MAKELPARAM(middle.x, middle.y));
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
}


// ---- dialogs closed by their Cancel

// What the program handed to the shell (links, Explorer) instead of starting it.
std::vector<std::u16string> g_launched;

HHOOK g_cancelHook = nullptr;
// The button a modal window is closed by when it has one (the "answer" step).
int g_answer = IDCANCEL;
UINT_PTR g_cancelTimer = 0;
std::vector<HWND> g_pendingWindows;   // made, not yet seen shown
std::vector<std::u16string> g_seenWindows;  // noted since the last state dump

std::u16string WindowText(HWND window) {
  wchar_t text[256] = {};
  GetWindowTextW(window, text, 256);
  std::u16string out(reinterpret_cast<const char16_t*>(text));
  for (char16_t& c : out)
    if (c == u'\r' || c == u'\n') c = u' ';
  return out;
}

std::u16string ClassOf(HWND window) {
  wchar_t name[128] = {};
  GetClassNameW(window, name, 128);
  return reinterpret_cast<const char16_t*>(name);
}

// Pop-ups that come and go by themselves: menus, tool tips, the input method's.
bool IsPassingWindow(HWND window) {
  const std::u16string name = ClassOf(window);
  return name == u"#32768" || name == u"tooltips_class32" || name == u"IME" || name.find(u"ToolTip") != std::u16string::npos;
}

// What a message box says, after " text ": its static texts (lines joined by spaces);
// nothing for other windows.
std::u16string MessageTextOf(HWND window) {
  if (ClassOf(window) != u"#32770") return {};
  std::u16string text;
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (ClassOf(child) != u"Static" || GetWindowTextLengthW(child) == 0) continue;
    wchar_t buffer[1024] = {};
    GetWindowTextW(child, buffer, 1024);
    std::u16string part(reinterpret_cast<const char16_t*>(buffer));
    for (char16_t& c : part)
      if (c == u'\r' || c == u'\n') c = u' ';
    text += text.empty() ? part : u" " + part;
  }
  return text.empty() ? std::u16string() : u" text \"" + text + u"\"";
}

void CALLBACK CloseShownWindows(HWND, UINT, UINT_PTR, DWORD) {
  HWND main = g_mainFrame ? g_mainFrame->GetHandle() : nullptr;
  std::vector<HWND> waiting;
  for (HWND window : g_pendingWindows) {
    if (!IsWindow(window)) continue;
    if (!IsWindowVisible(window)) {
      waiting.push_back(window);
      continue;
    }
    g_seenWindows.push_back(ClassOf(window) + u" \"" + WindowText(window) + u"\"" + MessageTextOf(window));
    // The snap waits for the window the script opens: a tip that a slow run lets show
    // first is not it.
    if (!IsPassingWindow(window)) SnapBeforeClose(window);
    // A dialog, or any window that holds the main window disabled, is modal: Cancel it.
    const bool modal = main && !IsWindowEnabled(main);
    if (g_answer != IDCANCEL && GetDlgItem(window, g_answer))
      PostMessageW(window, WM_COMMAND, MAKEWPARAM(g_answer, BN_CLICKED), 0);
    else if (ClassOf(window) == u"#32770" || GetDlgItem(window, IDCANCEL))
      PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    else if (modal)
      PostMessageW(window, WM_CLOSE, 0, 0);
  }
  g_pendingWindows = waiting;
  if (g_pendingWindows.empty() && g_cancelTimer) {
    KillTimer(nullptr, g_cancelTimer);
    g_cancelTimer = 0;
  }
}

LRESULT CALLBACK NoteNewWindows(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND) {
    const auto* create = reinterpret_cast<const CBT_CREATEWNDW*>(lParam);
    HWND window = reinterpret_cast<HWND>(wParam);
    // The file dialog a saveas or open step fills is that step's own, not one to answer.
    if (!(create->lpcs->style & WS_CHILD) && g_dialogPath.empty()) {
      g_pendingWindows.push_back(window);
      if (!g_cancelTimer) g_cancelTimer = SetTimer(nullptr, 0, 150, CloseShownWindows);
    }
  }
  return CallNextHookEx(g_cancelHook, code, wParam, lParam);
}

// ---- the state a user can see

// Records what a command surface would be told about an id.
class cStateRecorder : public Window::cControlModifier {
 public:
  void Enable(bool on) override { enabled = on; }
  void Check(bool on) override { checked = on; }
  bool enabled = false;
  bool checked = false;
};

std::u16string MenuText(HMENU menu, int position) {
  wchar_t text[256] = {};
  GetMenuStringW(menu, UINT(position), text, 256, MF_BYPOSITION);
  std::u16string out;
  for (const wchar_t* c = text; *c && *c != L'\t'; ++c)
    if (*c != L'&') out += char16_t(*c);
  return out;
}

// The item's access key in lower case, a space when it has none.
std::u16string AccessKey(HMENU menu, int position) {
  wchar_t text[256] = {};
  GetMenuStringW(menu, UINT(position), text, 256, MF_BYPOSITION);
  for (const wchar_t* c = text; *c && *c != L'\t'; ++c) {
    if (*c != L'&') continue;
    if (c[1] == L'&') {
      ++c;
      continue;
    }
    if (!c[1]) break;
    return std::u16string(1, char16_t(towlower(c[1])));
  }
  return u" ";
}

void ListMenu(HMENU menu, const std::u16string& path, Container::cWideString& log) {
  HWND main = g_mainFrame->GetHandle();
  // As when the user opens it: the pop-up's items take their states first.
  SendMessageW(main, WM_INITMENUPOPUP, WPARAM(menu), 0);
  // The pop-up's items each with its access key (a space without one).
  std::u16string access = u"access\t" + path;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU;
    if (!GetMenuItemInfoW(menu, UINT(i), TRUE, &item) || (item.fType & MFT_SEPARATOR)) continue;
    const std::u16string text = path + u"/" + MenuText(menu, i);
    access += u"\t" + AccessKey(menu, i) + MenuText(menu, i);
    if (item.hSubMenu) {
      ListMenu(item.hSubMenu, text, log);
      continue;
    }
    Container::cWideString line;
    line.Format(u"item %u %s%s%s %s\r\n", unsigned(item.wID), (item.fState & MFS_GRAYED) ? u"g" : u"e",
                (item.fState & MFS_CHECKED) ? u"c" : u"", (item.fType & MFT_RADIOCHECK) ? u"r" : u"", text.c_str());
    log.Append(line);
  }
  access += u"\r\n";
  log.Append(access.c_str());
}

void ListButtons(const Window::cToolWindow::cButtonList& list, Container::cWideString& log) {
  for (std::size_t i = 0; i < list.Count(); ++i) {
    const Window::cToolButton* button = list.At(i);
    if (!button || !button->IsCommandItem() || button->hostedControl) continue;
    cStateRecorder state;
    state.id = button->command;
    g_mainFrame->OnUpdateControl(&state);
    Container::cWideString line;
    line.Format(u"button %d %s%s\r\n", int(button->command), state.enabled ? u"e" : u"g", state.checked ? u"c" : u"");
    log.Append(line);
    if (button->subGroup) ListButtons(*button->subGroup, log);
  }
}

void DumpDocumentsHere(Container::cWideString& log);

// What the documents and frames look like right after the last reset.
std::u16string g_resetPath;
std::u16string g_resetState;

std::u16string ResetState() {
  Container::cWideString state;
  DumpDocumentsHere(state);
  HWND client = g_mainFrame->GetClient().GetHandle();
  int children = 0;
  for (HWND child = client ? GetWindow(client, GW_CHILD) : nullptr; child; child = GetWindow(child, GW_HWNDNEXT))
    children += GetWindow(child, GW_OWNER) ? 0 : 1;
  return std::u16string(state.c_str()) + u"children " + char16_t(u'0' + std::min(children, 9));
}

// The program's own windows up now, outside the main window (menus and tool tips not).
std::vector<HWND> WindowsUp() {
  std::vector<HWND> up;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM data) {
        if (window != g_mainFrame->GetHandle() && IsWindowVisible(window) && !IsPassingWindow(window))
          reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
        return TRUE;
      },
      LPARAM(&up));
  return up;
}

// Lets what the last step started run out: the messages it posted (a dialog that a
// command opens by a posted message opens and is cancelled here, not in the next
// command's turn), for at most about a second (some windows post to themselves
// while they live).
void Settle() {
  MSG msg;
  int quiet = 0;
  for (int round = 0; round < 100 && quiet < 3; ++round) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        PostQuitMessage(int(msg.wParam));
        return;
      }
      if (Application::g_app && Application::g_app->PreTranslateMessage(&msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    quiet = HIWORD(GetQueueStatus(QS_POSTMESSAGE | QS_SENDMESSAGE)) ? 0 : quiet + 1;
    Sleep(10);
  }
}

// The frame's layout as the first reset found it: the bars, the windows up, the tool.
std::u16string g_firstLayout;
std::vector<HWND> g_firstWindows;
std::int32_t g_firstTool = -1;

std::u16string LayoutState() {
  Container::cWideString state;
  for (const cMainFrame::cBarEntry& entry : cMainFrame::BarEntries()) {
    Window::cControlBar* bar = g_mainFrame->GetBar(entry.id);
    if (!bar || !bar->GetHandle() || !IsWindowVisible(bar->GetHandle())) continue;
    RECT r = {};
    GetWindowRect(bar->GetHandle(), &r);
    Container::cWideString item;
    item.Format(u" %u@%d,%d,%d,%d", unsigned(entry.id), int(r.left), int(r.top), int(r.right - r.left),
                int(r.bottom - r.top));
    state.Append(item);
  }
  state.Append(g_mainFrame->IsFullScreen() ? u" full-screen" : u" framed");
  return state.c_str();
}

// Back to the frame the first reset found: the layout, and no window left up that a
// command opened (a modal one by its Cancel, any other closed).
void ResetFrame() {
  if (g_firstLayout.empty()) {
    g_firstLayout = LayoutState();
    g_firstWindows = WindowsUp();
    g_firstTool = g_mainFrame->GetCurrentToolId();
    return;
  }
  if (g_firstTool >= 0 && g_mainFrame->GetCurrentToolId() != g_firstTool) g_mainFrame->SelectTool(g_firstTool);
  if (LayoutState() != g_firstLayout) {
    if (g_mainFrame->IsFullScreen()) g_mainFrame->ToggleFullScreen();
    g_mainFrame->ResetLayout();
    Settle();
  }
  for (int round = 0; round < 5; ++round) {
    bool closing = false;
    for (HWND window : WindowsUp()) {
      if (std::find(g_firstWindows.begin(), g_firstWindows.end(), window) != g_firstWindows.end()) continue;
      closing = true;
      if (ClassOf(window) == u"#32770" || GetDlgItem(window, IDCANCEL))
        PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
      else
        PostMessageW(window, WM_CLOSE, 0, 0);
    }
    if (!closing) break;
    Settle();
  }
}

void Reset(const std::u16string& path) {
  cMvApp* app = GetMvApp();
  if (!app || !g_mainFrame) return;
  Settle();
  ResetFrame();
  g_launched.clear();
  // Opening the picture again is the slow part: skip it when nothing moved since.
  if (path == g_resetPath && !g_resetState.empty()) {
    if (ResetState() == g_resetState) {
      g_seenWindows.clear();
      return;
    }
    // The same document read again in its frame is quicker than a new frame.
    cMvDoc* document = app->GetDocuments().GetCount() == 1 ? app->GetDocuments().GetDocument(0) : nullptr;
    if (document && !path.empty() && document->GetPath().View() == std::u16string_view(path)) {
      document->SetModified(false);
      document->OpenInPlace(path.c_str());
      Pump();
      if (ResetState() == g_resetState) {
        g_seenWindows.clear();
        return;
      }
    }
  }
  app->DiscardAllDocuments();
  // Every other child frame goes too.
  HWND client = g_mainFrame->GetClient().GetHandle();
  std::vector<HWND> children;
  for (HWND child = client ? GetWindow(client, GW_CHILD) : nullptr; child; child = GetWindow(child, GW_HWNDNEXT))
    if (!GetWindow(child, GW_OWNER)) children.push_back(child);
  for (HWND child : children)
    if (IsWindow(child)) SendMessageW(client, WM_MDIDESTROY, WPARAM(child), 0);
  if (!path.empty()) app->OpenDocument(Container::cWideString(path.c_str()));
  Pump();
  g_seenWindows.clear();
  g_resetPath = path;
  g_resetState = ResetState();
}

// Records the items of each popup menu and closes it unchosen, so a right click
// does not wait in a modal loop.
class cRecordingMenuTracker : public Window::cMenuTracker {
 public:
  std::int32_t Track(Window::MenuHandle menu, std::uint32_t, std::int32_t, std::int32_t, Window::WindowHandle) override {
    items.clear();
    const int count = GetMenuItemCount(HMENU(menu));
    for (int i = 0; i < count; ++i) items.push_back(GetSubMenu(HMENU(menu), i) ? -1 : int(GetMenuItemID(HMENU(menu), i)));
    ++shown;
    return 0;
  }
  std::vector<int> items;
  int shown = 0;
};
cRecordingMenuTracker g_menuTracker;
// The preview refreshes every colour setting ends with.
unsigned g_colorSets = 0;

// The document whose view the pointer steps and send go to (-1: the active view).
int g_pointerDocument = -1;

cMvSceneView* ViewOfDocument(std::size_t index) {
  cMvApp* app = GetMvApp();
  if (!app || !g_mainFrame || index >= app->GetDocuments().GetCount()) return nullptr;
  cMvSceneFrame* frame = g_mainFrame->FindSceneFrameOfDocument(*app->GetDocuments().GetDocument(index));
  return frame ? frame->GetView() : nullptr;
}

cMvSceneView* PointerView() {
  return g_pointerDocument < 0 ? ActiveView() : ViewOfDocument(std::size_t(g_pointerDocument));
}

// A tool that notes what reaches it; it may claim to edit text.
class cRecordingTool : public cTool {
 public:
  bool IsEditingText() const override { return editing; }
  bool OnLButtonDown(std::uint32_t, cPoint&) override { return ++downs, true; }
  bool OnMouseMove(std::uint32_t keys, cPoint& point) override {
    ++moves;
    cTool::OnMouseMove(keys, point);
    return true;
  }
  bool OnLButtonUp(std::uint32_t, cPoint&) override { return ++ups, true; }
  bool OnChar(std::uint32_t character, std::uint32_t, std::uint32_t) override {
    typed += char16_t(character);
    return true;
  }
  bool OnImeComposition(std::uintptr_t, std::intptr_t lParam) override {
    ime.push_back(std::int32_t(lParam));
    return true;
  }
  bool editing = false;
  int downs = 0, moves = 0, ups = 0;
  std::u16string typed;
  std::vector<std::int32_t> ime;
};
cRecordingTool* g_testTool = nullptr;

// The commands that reached the main window since the last dump, sent or posted.
HHOOK g_sentHook = nullptr, g_postedHook = nullptr;
std::vector<int> g_commands;

void NoteCommand(HWND window, UINT message, WPARAM wParam) {
  if (message == WM_COMMAND && g_mainFrame && window == g_mainFrame->GetHandle())
    g_commands.push_back(int(LOWORD(wParam)));
}

LRESULT CALLBACK NoteSent(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    NoteCommand(sent->hwnd, sent->message, sent->wParam);
  }
  return CallNextHookEx(g_sentHook, code, wParam, lParam);
}

LRESULT CALLBACK NotePosted(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && wParam == PM_REMOVE) {
    const auto* posted = reinterpret_cast<const MSG*>(lParam);
    NoteCommand(posted->hwnd, posted->message, posted->wParam);
  }
  return CallNextHookEx(g_postedHook, code, wParam, lParam);
}

// A mouse message at a client point of the pointer view, to the window holding the
// capture or else the one under the point, in that window's client coordinates.
void Pointer(const cTestStep& step) {
  cMvSceneView* view = PointerView();
  if (!view || !view->GetHandle()) return;
  POINT screen = {step.x, step.y};
  ClientToScreen(view->GetHandle(), &screen);
  if (step.kind == TestStep::RClick) Window::SetMenuTracker(&g_menuTracker);
  HWND target = GetCapture();
  if (!target) target = WindowFromPoint(screen);
  if (!target || GetWindowThreadProcessId(target, nullptr) != GetCurrentThreadId()) target = view->GetHandle();
  POINT client = screen;
  ScreenToClient(target, &client);
  SetCursorPos(screen.x, screen.y);
  const LPARAM at = MAKELPARAM(WORD(SHORT(client.x)), WORD(SHORT(client.y)));
  switch (step.kind) {
    case TestStep::Press:
      SendMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, at);
      break;
    case TestStep::Move:
      SendMessageW(target, WM_MOUSEMOVE, MK_LBUTTON, at);
      break;
    case TestStep::Release:
      SendMessageW(target, WM_LBUTTONUP, 0, at);
      break;
    default:
      SendMessageW(target, WM_RBUTTONDOWN, MK_RBUTTON, at);
      SendMessageW(target, WM_RBUTTONUP, 0, at);
      break;
  }
}

}  // namespace

namespace {

// What a snapping drag of the selection does, until a tool that snaps drives it.
void SnapMove(std::int32_t dx, std::int32_t dy) {
  cMvSceneView* view = ActiveView();
  cMvDoc* doc = view ? view->GetMvDocument() : nullptr;
  if (!doc) return;
  tSnapObjectList objects(doc->GetSelection().begin(), doc->GetSelection().end());
  if (objects.empty())
    for (auto& child : doc->GetScene().root.children)
      if (!dynamic_cast<Morlaven::cMvBackground*>(child.get())) objects.push_back(child.get());
  const cPoint offset = view->SnapDragBounds(objects, nullptr, cPoint{dx, dy}, 1);
  for (Morlaven::cMvObject* object : objects) {
    doc->AddDirtyRect(object->GetBounds(true));
    object->SetPosition(object->transform.position.x + offset.x, object->transform.position.y + offset.y);
    doc->AddDirtyRect(object->GetBounds(true));
  }
  view->CollectSnapLinesForObjects(objects, doc->GetSnapLines());
  doc->UpdateAllViews(nullptr, 0x2, nullptr);
}

}  // namespace

HWND TestPointerWindow() {
  cMvSceneView* view = PointerView();
  return view ? view->GetHandle() : nullptr;
}

namespace {

// What the screen shows, after every window of the program painted what is pending.
void SaveScreen(const std::u16string& path) {
  if (g_mainFrame && g_mainFrame->GetHandle())
    RedrawWindow(g_mainFrame->GetHandle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM) {
        if (IsWindowVisible(window)) RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        return TRUE;
      },
      0);
  GdiFlush();
  Painter::cPicture copy;
  if (TestHookScreen::CopyScreen(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), false, copy))
    TestHookScreen::WriteBmp(path, copy);
}

}  // namespace

void RunDocumentTestStep(const cTestStep& step) {
  HWND main = g_mainFrame ? g_mainFrame->GetHandle() : nullptr;
  if (!main) return;
  switch (step.kind) {
    case TestStep::Open:
      g_dialogPath = step.path;
      if (!g_dialogHook) g_dialogHook = SetWindowsHookExW(WH_CALLWNDPROC, FillOpenDialog, nullptr, GetCurrentThreadId());
      // Sent, so the dialog runs (and the hook fills it) within this step.
      SendMessageW(main, WM_COMMAND, ID_FILE_OPEN, 0);
      Pump();
      break;
    case TestStep::SaveAs:
      g_dialogPath = step.path;
      if (!g_dialogHook) g_dialogHook = SetWindowsHookExW(WH_CALLWNDPROC, FillOpenDialog, nullptr, GetCurrentThreadId());
      SendMessageW(main, WM_COMMAND, ID_FILE_SAVE_AS, 0);
      Pump();
      break;
    case TestStep::Drop: {
      auto* target = static_cast<IDropTarget*>(g_mainFrame->GetDropTargetObject());
      if (!target) break;
      auto* data = new Window::cFilesDataObject();
      data->AddFile(step.path.c_str());
      RECT window = {};
      GetWindowRect(main, &window);
      const POINTL point = {(window.left + window.right) / 2, (window.top + window.bottom) / 2};
      DWORD effect = DROPEFFECT_COPY;
      if (SUCCEEDED(target->DragEnter(data, MK_LBUTTON, point, &effect)) && effect != DROPEFFECT_NONE) {
        effect = DROPEFFECT_COPY;
        target->Drop(data, MK_LBUTTON, point, &effect);
      } else {
        target->DragLeave();
      }
      data->Release();
      Pump();
      break;
    }
    case TestStep::Wheel:
    case TestStep::Scroll:
      Wheel(step.delta, step.kind == TestStep::Wheel);
      Pump();
      break;
    case TestStep::CtrlKey:
    case TestStep::ShiftKey: {
      const int modifier = step.kind == TestStep::CtrlKey ? VK_CONTROL : VK_SHIFT;
      BYTE keys[256];
      GetKeyboardState(keys);
      keys[modifier] = 0x80;
      SetKeyboardState(keys);
      // The key goes where a user's would: the active editing view has the focus.
      cMvSceneView* view = ActiveView();
      if (view && view->GetHandle()) SetFocus(view->GetHandle());
      HWND target = GetFocus() ? GetFocus() : main;
      MSG down = {target, WM_KEYDOWN, WPARAM(step.value), 1, 0, {}};
      // Through the program's own pre-translation, as the message loop would.
      if (!Application::g_app || !Application::g_app->PreTranslateMessage(&down)) {
        TranslateMessage(&down);
        DispatchMessageW(&down);
      }
      keys[modifier] = 0;
      SetKeyboardState(keys);
      PostMessageW(target, WM_KEYUP, WPARAM(step.value), 0xC0000001);
      Pump();
      break;
    }
    case TestStep::Press:
    case TestStep::Move:
    case TestStep::Release:
    case TestStep::RClick:
      Pointer(step);
      Pump();
      break;
    case TestStep::Pump:
      Pump();
      break;
    case TestStep::Settle:
      Settle();
      break;
    case TestStep::View:
      g_pointerDocument = step.x;
      break;
    case TestStep::TestTool:
      // In the text tool's place, so the frame switches to it by the text tool's command.
      if (!g_testTool || g_mainFrame->GetTool(ToolKind::Text) != g_testTool) {
        auto tool = std::make_unique<cRecordingTool>();
        g_testTool = tool.get();
        g_mainFrame->InstallTool(ToolKind::Text, std::move(tool));
      }
      g_testTool->editing = step.value != 0;
      g_mainFrame->SelectTool(ID_TOOL_TEXT);
      break;
    case TestStep::KeyDown:
    case TestStep::KeyUp: {
      HWND target = GetFocus() ? GetFocus() : main;
      const LPARAM scan = LPARAM(step.x) << 16;
      if (step.kind == TestStep::KeyDown)
        PostMessageW(target, WM_KEYDOWN, step.value, 1 | scan);
      else
        PostMessageW(target, WM_KEYUP, step.value, LPARAM(0xC0000001u) | scan);
      Pump();
      break;
    }
    case TestStep::Send:
      if (cMvSceneView* view = PointerView())
        if (view->GetHandle()) SendMessageW(view->GetHandle(), step.value, WPARAM(step.x), LPARAM(step.y));
      Pump();
      break;
    case TestStep::Region:
      if (cMvDoc* doc = g_mainFrame->GetActiveDocument()) {
        Painter::cRegionMask& region = doc->GetRegion();
        if (region.CreateFilled(step.width, step.height, 255)) {
          region.x = step.x;
          region.y = step.y;
          region.empty = false;
          doc->UpdateAllViews(nullptr, 0x40, nullptr);
        }
      }
      Pump();
      break;
    case TestStep::FilterDrag:
      RunFilterDrag(step.x, step.y, step.width, step.height);
      break;
    case TestStep::ControlDrag:
      RunControlDrag(int(step.value), step.height);
      break;
    case TestStep::TextTrace:
      RunTextTrace(step.x);
      Pump();
      break;
    case TestStep::OptionTrace:
      RunOptionTrace(step.x);
      Pump();
      break;
    case TestStep::Screen:
      SaveScreen(step.path);
      break;
    case TestStep::Repaint:
      TestHookScreen::RepaintThreadWindows();
      break;
    case TestStep::Watch:
      if (!g_sentHook) g_sentHook = SetWindowsHookExW(WH_CALLWNDPROC, NoteSent, nullptr, GetCurrentThreadId());
      if (!g_postedHook) g_postedHook = SetWindowsHookExW(WH_GETMESSAGE, NotePosted, nullptr, GetCurrentThreadId());
      g_commands.clear();
      break;
    case TestStep::ViewOpen:
      NoteViewOpen(g_mainFrame->ShowFileInViewFrame(Container::cWideString(step.path.c_str())));
      break;
    case TestStep::ViewDrop: {
      cMvSceneView* view = ActiveView();
      IDropTarget* target = view ? static_cast<IDropTarget*>(view->GetDropTarget()) : nullptr;
      if (!target) break;
      auto* data = new Window::cFilesDataObject();
      data->AddFile(step.path.c_str());
      RECT client = {};
      GetClientRect(view->GetHandle(), &client);
      POINT middle = {client.right / 2, client.bottom / 2};
      ClientToScreen(view->GetHandle(), &middle);
      DWORD effect = DROPEFFECT_COPY;
      if (SUCCEEDED(target->DragEnter(data, MK_LBUTTON, {middle.x, middle.y}, &effect)) && effect != DROPEFFECT_NONE) {
        effect = DROPEFFECT_COPY;
        target->Drop(data, MK_LBUTTON, {middle.x, middle.y}, &effect);
      } else {
        target->DragLeave();
      }
      data->Release();
      Pump();
      break;
    }
    case TestStep::SnapMove:
      SnapMove(step.x, step.y);
      Pump();
      break;
    case TestStep::Answer:
      if (step.x == 0) {
        if (g_cancelHook) UnhookWindowsHookEx(g_cancelHook);
        g_cancelHook = nullptr;
        g_answer = IDCANCEL;
        break;
      }
      g_answer = step.x;
      if (!g_cancelHook) g_cancelHook = SetWindowsHookExW(WH_CBT, NoteNewWindows, nullptr, GetCurrentThreadId());
      break;
    case TestStep::Cancel:
      g_answer = IDCANCEL;
      if (!g_cancelHook) g_cancelHook = SetWindowsHookExW(WH_CBT, NoteNewWindows, nullptr, GetCurrentThreadId());
      break;
    case TestStep::Reset:
      Reset(step.path);
      break;
    case TestStep::SnapNext:
      SetSnapNext(step.path);
      break;
    case TestStep::ListFocus:
      FocusBrowsedItem(step.path);
      Pump();
      break;
    case TestStep::Click:
    case TestStep::Dock:
      RunFrameStripStep(step);
      break;
    case TestStep::TreeDrop: {
      const std::size_t bar = step.path.find(u'|');
      DropOnBrowseTree(step.path.substr(0, bar), step.path.substr(bar + 1));
      Pump();
      break;
    }
    case TestStep::BatchDrop:
      DropOnBatchList(step.path);
      Pump();
      break;
    case TestStep::Memory:
      SetTestAllocationLimit(step.value);
      break;
    default:
      break;
  }
}

void DumpDocuments(Container::cWideString& log);
namespace {
// The variants the tool switch keeps and the current colours (with how many colour
// settings ran, which a reset to the colours already there shows).
void DumpToolModes(Container::cWideString& log) {
  const cToolVariants& v = ToolVariants();
  const cToolColors& c = ToolColors();
  Container::cWideString line;
  line.Format(u"tool-modes region %d last-shape %d last-lasso %d path %d last-path %d last-line %d shape %d corners %d "
              u"enhance %d restore %d measure %d brush %d style %d return %d\r\n",
              int(v.regionShape), int(v.lastShapeRegion), int(v.lastLasso), int(v.pathMode), int(v.lastPathMode),
              int(v.lastLineMode), int(v.shapeKind), int(v.cornerCount), int(v.enhanceMode), int(v.restoreMode),
              int(v.measureMode), int(v.brushStrokeMode), int(v.styleMode),
              int(GetFrameCurrentTool() ? GetFrameCurrentTool()->GetReturnToolId() : 0));
  log.Append(line);
  line.Format(u"colours slot %d fg %08X bg %08X shape-colour %08X quick-mask %08X %08X sets %u\r\n", int(c.slot),
              unsigned(c.color[0]), unsigned(c.color[1]), unsigned(c.color[2]), unsigned(c.quickMask[0]),
              unsigned(c.quickMask[1]), unsigned(g_colorSets));
  log.Append(line);
  // The brush shapes the brush keys change (the option pages show them).
  line.Assign(u"brushes");
  for (ToolKind kind : {ToolKind::Brush, ToolKind::Eraser, ToolKind::CloneBrush, ToolKind::Enhance, ToolKind::Restore,
                        ToolKind::Spray}) {
    auto* hooks = dynamic_cast<cToolFrameHooks*>(g_mainFrame ? g_mainFrame->GetTool(kind) : nullptr);
    std::int32_t size = 0, softness = 0;
    if (!hooks || !hooks->GetBrushShape(size, softness)) continue;
    Container::cWideString item;
    item.Format(u" %d/%d", int(size), int(softness));
    line.Append(item);
  }
  line.Append(u"\r\n");
  log.Append(line);
}

void DumpDocumentsHere(Container::cWideString& log) { DumpDocuments(log); }

// The tool panel's sample as drawn just now: how many colours its middle band holds
// (a blank sample one or two, a text or stroke many).
void DumpBrushPreview(Container::cWideString& log) {
  cPreviewPanel* preview = BrushPageSet().preview;
  if (!preview || !preview->image.view.GetHandle()) return;
  preview->image.view.RenderStrokePreview();
  const Painter::cPicture& picture = preview->image.view.GetPicture();
  std::vector<std::uint32_t> colours;
  for (std::int32_t y = picture.height / 3; y < 5 * picture.height / 6; ++y)
    for (std::int32_t x = picture.width / 10; x < 8 * picture.width / 10; ++x) {
      const std::uint32_t colour = picture.GetPixel(x, y);
      if (std::find(colours.begin(), colours.end(), colour) == colours.end() && colours.size() < 1000)
        colours.push_back(colour);
    }
  Container::cWideString line;
  line.Format(u"brush-preview size %d %d colours %d\r\n", int(picture.width), int(picture.height), int(colours.size()));
  log.Append(line);
}
}  // namespace

void DumpDocuments(Container::cWideString& log) {
  cMvApp* app = GetMvApp();
  if (!app || !g_mainFrame) return;
  cAppDocuments& documents = app->GetDocuments();
  cMvDoc* active = g_mainFrame->GetActiveDocument();
  Container::cWideString line;
  line.Format(u"documents %d\r\n", int(documents.GetCount()));
  log.Append(line);
  for (std::size_t i = 0; i < documents.GetCount(); ++i) {
    cMvDoc* document = documents.GetDocument(i);
    // The composite once a render handed to a worker (a drag's release) is in.
    FinishBackgroundRender(*document, true);
    const Painter::cPicture& picture = document->GetScene().composite;
    // FNV-1a over the composite's pixels, row by row.
    std::uint32_t hash = 2166136261u;
    for (std::int32_t y = 0; y < picture.height; ++y) {
      const std::uint8_t* row = picture.Row(y);
      for (std::int32_t x = 0; x < picture.width * 4; ++x) hash = (hash ^ row[x]) * 16777619u;
    }
    cMvSceneFrame* frame = g_mainFrame->FindSceneFrameOfDocument(*document);
    HWND window = frame ? frame->GetHandle() : nullptr;
    line.Format(u"document %d %s size %d %d hash %08x active %d frame %d maximised %d modified %d\r\n", int(i),
                document->GetTitle().c_str(), int(document->GetScene().width), int(document->GetScene().height),
                unsigned(hash), document == active ? 1 : 0, window ? 1 : 0, window && IsZoomed(window) ? 1 : 0,
                document->IsModified() ? 1 : 0);
    log.Append(line);
    // The history panel's labels: the undo entries oldest first, then the redo entries.
    const cMvActionManager& history = document->GetHistory();
    line.Format(u"history %d undo %d redo %d", int(i), int(history.GetUndoCount()), int(history.GetRedoCount()));
    for (std::size_t a = 0; a < history.GetUndoCount(); ++a) {
      line.Append(u" | ");
      line.Append(history.GetUndoAction(a).GetName());
    }
    for (std::size_t a = 0; a < history.GetRedoCount(); ++a) {
      line.Append(u" > ");
      line.Append(history.GetRedoAction(a).GetName());
    }
    line.Append(u"\r\n");
    log.Append(line);
    // The selected objects (by their place among the top-level objects) and the region.
    const auto& top = document->GetScene().root.children;
    line.Format(u"selection %d", int(i));
    for (const Morlaven::cMvObject* object : document->SelectionVector()) {
      int place = -1;
      for (std::size_t t = 0; t < top.size(); ++t)
        if (top[t].get() == object) place = int(t);
      Container::cWideString item;
      item.Format(u" %d", place);
      line.Append(item);
    }
    const Painter::cRegionMask& region = document->GetRegion();
    Container::cWideString rest;
    rest.Format(u" region %d %d,%d %dx%d quick-mask %d\r\n", region.empty ? 0 : 1, int(region.x), int(region.y),
                int(region.width), int(region.height), document->IsQuickMaskMode() ? 1 : 0);
    line.Append(rest);
    log.Append(line);
    // The top-level objects, bottom first: type number, position and, for a text, its
    // characters (a paragraph break as "\n").
    line.Format(u"objects %d", int(i));
    for (const auto& object : top) {
      if (!object) continue;
      Container::cWideString item;
      item.Format(u" | %d %d,%d", int(object->TypeNumber()), int(object->transform.position.x),
                  int(object->transform.position.y));
      line.Append(item);
      if (const auto* text = dynamic_cast<const Morlaven::cMvText*>(object.get())) {
        Container::cWideString characters;
        text->GetText(0, text->GetLength(), characters);
        line.Append(u" \"");
        for (const char16_t* c = characters.c_str(); c && *c; ++c) {
          if (*c == u'\r') continue;
          if (*c == u'\n') {
            line.Append(u"\\n");
          } else {
            const char16_t one[2] = {*c, 0};
            line.Append(one);
          }
        }
        line.Append(u"\"");
      }
    }
    line.Append(u"\r\n");
    log.Append(line);
    // Where the selected objects stand, and the current path's sub-paths and anchors.
    line.Format(u"placement %d", int(i));
    for (const Morlaven::cMvObject* object : document->SelectionVector()) {
      Container::cWideString item;
      item.Format(u" %d,%d", int(object->transform.position.x), int(object->transform.position.y));
      line.Append(item);
    }
    if (const auto* path = dynamic_cast<const Morlaven::cMvPath*>(document->GetCurrentObject())) {
      Container::cWideString item;
      item.Format(u" path %d", int(path->subPaths.size()));
      line.Append(item);
      for (const auto& sub : path->subPaths) {
        item.Format(u" %d", sub ? int(sub->anchors.size()) : 0);
        line.Append(item);
        if (sub && sub->closed) line.Append(u"c");
      }
    }
    line.Append(u"\r\n");
    log.Append(line);
  }
  if (cMvSceneView* view = ActiveView()) {
    cPoint origin;
    view->GetMapping().MapPoint(origin, cPoint{0, 0}, false);
    line.Format(u"view zoom-permille %d origin %d %d mode %d shrink-only %d\r\n", int(view->GetZoom() * 1000.0f + 0.5f),
                int(origin.x), int(origin.y), int(view->GetZoomState().mode), view->GetZoomState().shrinkOnly ? 1 : 0);
    log.Append(line);
  }
  // Releases that found their composite rendered ahead while the pointer rested.
  line.Format(u"renders-ahead-taken %d\r\n", int(RenderAheadsTaken()));
  log.Append(line);
  // The tools: the current tool, the view they work on, the last popup menu.
  cTool* tool = GetFrameCurrentTool();
  line.Format(u"current-tool %d bound %d tools-view-active %d\r\n", int(g_mainFrame->GetCurrentToolId()),
              tool && tool->GetView() ? 1 : 0,
              tool && ActiveView() && tool->GetView() == static_cast<cToolView*>(ActiveView()) ? 1 : 0);
  log.Append(line);
  DumpToolModes(log);
  // The status readouts: each text cell as it reads now, and the crop rectangle.
  if (cStatusDialog* status = GetStatusDialog()) {
    RECT client{};
    if (status->GetHandle()) GetClientRect(status->GetHandle(), &client);
    RECT bar{};
    HWND parent = status->GetHandle() ? GetParent(status->GetHandle()) : nullptr;
    if (parent) GetClientRect(parent, &bar);
    int children = 0;
    for (HWND c = parent ? GetWindow(parent, GW_CHILD) : nullptr; c; c = GetWindow(c, GW_HWNDNEXT)) ++children;
    line.Format(u"statusbar %d %d children %d first-is-dialog %d\r\n", int(bar.right), int(bar.bottom), children,
                parent && GetWindow(parent, GW_CHILD) == status->GetHandle() ? 1 : 0);
    log.Append(line);
    line.Format(u"status mode %d visible %d size %d %d", int(status->Fields().mode),
                status->GetHandle() && IsWindowVisible(status->GetHandle()) ? 1 : 0, int(client.right), int(client.bottom));
    for (const cStatusCell& cell : status->Cells()) {
      if (cell.id <= 0 || (cell.id >= kStatusIconCell0 && cell.id < kStatusIconCell0 + 4)) continue;
      Container::cWideString item;
      item.Format(u" %d=[%s]", int(cell.id), status->CellText(cell.id).c_str());
      line.Append(item);
    }
    line.Append(u"\r\n");
    log.Append(line);
  }
  if (auto* crop = dynamic_cast<cCropTool*>(g_mainFrame->GetTool(ToolKind::Crop))) {
    const cRect r = crop->GetCropRect();
    line.Format(u"crop %d %d %d %d\r\n", int(r.left), int(r.top), int(r.right), int(r.bottom));
    log.Append(line);
  }
  Container::cWideString menu(u"menu");
  for (int id : g_menuTracker.items) {
    line.Format(u" %d", id);
    menu.Append(line);
  }
  line.Format(u" shown %d\r\n", g_menuTracker.shown);
  menu.Append(line);
  log.Append(menu);
  if (cThumbnailPanel* panel = GetFrameThumbnailPanel()) {
    line.Format(u"thumbnail linked %d frame %d\r\n", panel->GetBox().GetSceneView() ? 1 : 0,
                panel->GetBox().ShowsFrame() ? 1 : 0);
    log.Append(line);
  }
  // Which document's view the tools work on, each view's outline timer (probed by
  // killing it and, when it ran, starting it again) and the active view's guides.
  int toolsDocument = -1;
  for (std::size_t i = 0; i < documents.GetCount(); ++i) {
    cMvSceneView* view = ViewOfDocument(i);
    if (!view || !view->GetHandle()) continue;
    if (tool && tool->GetView() == static_cast<cToolView*>(view)) toolsDocument = int(i);
    const bool running = KillTimer(view->GetHandle(), 54) != FALSE;
    if (running) SetTimer(view->GetHandle(), 54, 200, nullptr);
    line.Format(u"outline-timer %d %d\r\n", int(i), running ? 1 : 0);
    log.Append(line);
  }
  line.Format(u"tools-view-document %d guides-visible %d\r\n", toolsDocument,
              ActiveView() && ActiveView()->AreGuidesVisible() ? 1 : 0);
  log.Append(line);
  if (g_testTool && tool == g_testTool) {
    line.Format(u"test-tool downs %d moves %d ups %d ime", g_testTool->downs, g_testTool->moves, g_testTool->ups);
    for (std::int32_t value : g_testTool->ime) {
      Container::cWideString item;
      item.Format(u" %d", int(value));
      line.Append(item);
    }
    line.Append(u" typed ");
    line.Append(g_testTool->typed.empty() ? u"-" : g_testTool->typed.c_str());
    line.Append(u"\r\n");
    log.Append(line);
  }
  if (g_sentHook) {
    Container::cWideString commands(u"commands");
    for (int id : g_commands) {
      line.Format(u" %d", id);
      commands.Append(line);
    }
    commands.Append(u"\r\n");
    log.Append(commands);
    g_commands.clear();
  }
  if (active) {
    const Morlaven::cMvGuides& guides = active->GetScene().guides;
    cMvActionManager& history = active->GetHistory();
    line.Format(u"guides %d %d undo %d %s\r\n", int(guides.verticalGuides.size()), int(guides.horizontalGuides.size()),
                int(history.GetUndoCount()),
                history.GetUndoCount() ? history.GetUndoAction(history.GetUndoCount() - 1).GetName().c_str() : u"-");
    log.Append(line);
    const Painter::cRegionMask& region = active->GetRegion();
    const cRect bounds = region.PlacedBounds();
    line.Format(u"region %d %d %d %d empty %d\r\n", int(bounds.left), int(bounds.top), int(bounds.right - bounds.left),
                int(bounds.bottom - bounds.top), region.empty || !region.HasData() ? 1 : 0);
    log.Append(line);
  }
}

void InstallTestSeams() {
  cMainFrame::ToolPanels().previewRefresh = [previous = cMainFrame::ToolPanels().previewRefresh] {
    ++g_colorSets;
    if (previous) previous();
  };
  SetShellLauncher([](const char16_t* program, const char16_t* parameters) {
    g_launched.push_back(std::u16string(program) + u" " + (parameters ? parameters : u""));
    return true;
  });
  Window::SetLinkOpener([](const char16_t* target) { g_launched.push_back(std::u16string(u"link ") + target); });
  cMainFrame::Seams().setDesktopWallpaper = [](const char16_t* path, std::int32_t style) {
    Container::cWideString line;
    line.Format(u"wallpaper %d %s", int(style), path);
    g_launched.push_back(std::u16string(line.View()));
    return true;
  };
}

void DumpMenu(Container::cWideString& log) {
  if (!g_mainFrame || !g_mainFrame->GetHandle()) return;
  log.Append(u"menu\r\n");
  // The bar's own keys (its picture items, a maximised child's, left out).
  if (HMENU bar = GetMenu(g_mainFrame->GetHandle())) {
    std::u16string access = u"access\t#bar";
    for (int i = 0; i < GetMenuItemCount(bar); ++i) {
      MENUITEMINFOW item{};
      item.cbSize = sizeof item;
      item.fMask = MIIM_FTYPE;
      if (!GetMenuItemInfoW(bar, UINT(i), TRUE, &item) || (item.fType & (MFT_BITMAP | MFT_SEPARATOR))) continue;
      access += u"\t" + AccessKey(bar, i) + MenuText(bar, i);
    }
    access += u"\r\n";
    log.Append(access.c_str());
  }
  for (int position = 0;; ++position) {
    HMENU popup = g_mainFrame->GetTopLevelSubMenu(position);
    if (!popup) break;
    Container::cWideString caption;
    caption.Format(u"#%d", position);
    ListMenu(popup, std::u16string(caption.c_str()), log);
  }
  if (Window::cToolBar* bar = g_mainFrame->GetMainToolBar())
    if (bar->GetHandle() && IsWindowVisible(bar->GetHandle())) ListButtons(bar->GetToolWindow().Buttons(), log);
  log.Append(u"end\r\n");
}

// Every visible tool window under the window, its shown command buttons in screen pixels.
void ListButtonsWhere(HWND parent, Container::cWideString& log) {
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    if (auto* tools = dynamic_cast<Window::cToolWindow*>(Window::cWindow::FromHandle(child))) {
      const Window::cToolWindow::cButtonList& list = tools->Buttons();
      for (std::size_t i = 0; i < list.Count(); ++i) {
        const Window::cToolButton* button = list.At(i);
        if (!button || !button->IsCommandItem() || button->hostedControl || button->IsHidden()) continue;
        const cRect r = tools->GetButtonRect(i);
        POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
        MapWindowPoints(child, nullptr, corners, 2);
        Container::cWideString line;
        line.Format(u"button %d %d %d %d %d %d\r\n", int(button->command), int(corners[0].x), int(corners[0].y),
                    int(corners[1].x), int(corners[1].y), int(button->state));
        log.Append(line);
      }
    }
    ListButtonsWhere(child, log);
  }
}

void DumpWhere(Container::cWideString& log) {
  if (!g_mainFrame || !g_mainFrame->GetHandle()) return;
  Container::cWideString line;
  for (const cMainFrame::cBarEntry& entry : cMainFrame::BarEntries()) {
    Window::cControlBar* bar = g_mainFrame->GetBar(entry.id);
    if (!bar || !bar->GetHandle() || !IsWindowVisible(bar->GetHandle())) continue;
    RECT r = {};
    GetWindowRect(bar->GetHandle(), &r);
    line.Format(u"bar %u %d %d %d %d\r\n", unsigned(entry.id), int(r.left), int(r.top), int(r.right), int(r.bottom));
    log.Append(line);
  }
  if (cMvSceneView* view = ActiveView(); view && view->GetHandle()) {
    RECT r = {};
    GetClientRect(view->GetHandle(), &r);
    MapWindowPoints(view->GetHandle(), nullptr, reinterpret_cast<POINT*>(&r), 2);
    line.Format(u"view %d %d %d %d\r\n", int(r.left), int(r.top), int(r.right), int(r.bottom));
    log.Append(line);
  }
  ListButtonsWhere(g_mainFrame->GetHandle(), log);
  // The window tabs as shown, each with its close box (empty when it has none).
  if (Window::cTabWindow* tabs = g_mainFrame->GetTabBar(); tabs && tabs->GetHandle() && IsWindowVisible(tabs->GetHandle())) {
    // The strip: whether it shows scroll buttons, the tabs' area on the screen, the
    // current tab and the count.
    const Window::cTabStripLayout strip = tabs->GetStripParts();
    POINT area[2] = {{strip.area.left, strip.area.top}, {strip.area.right, strip.area.bottom}};
    MapWindowPoints(tabs->GetHandle(), nullptr, area, 2);
    line.Format(u"tabstrip %d %d %d %d %d %d %d\r\n", int(strip.left.Width() > 0), int(area[0].x), int(area[0].y),
                int(area[1].x), int(area[1].y), int(tabs->GetCurSel()), int(tabs->GetTabCount()));
    log.Append(line);
    for (std::int32_t i = 0; i < tabs->GetTabCount(); ++i) {
      if (!tabs->IsTabVisible(i)) continue;
      Window::cTabParts parts;
      const cRect tab = tabs->GetTabRect(i, &parts);
      POINT corners[4] = {{tab.left, tab.top}, {tab.right, tab.bottom}, {parts.close.left, parts.close.top},
                          {parts.close.right, parts.close.bottom}};
      MapWindowPoints(tabs->GetHandle(), nullptr, corners, 4);
      if (parts.close.Width() <= 0 || parts.close.Height() <= 0) corners[2] = corners[3] = POINT{};
      line.Format(u"tab %d %d %d %d %d %d %d %d %d [%s]\r\n", int(i), int(corners[0].x), int(corners[0].y),
                  int(corners[1].x), int(corners[1].y), int(corners[2].x), int(corners[2].y), int(corners[3].x),
                  int(corners[3].y), tabs->GetShownCaption(i).c_str());
      log.Append(line);
    }
  }
  // The cells of the first rows of each visible report list with columns, as drawn on
  // the screen: "listcell <control id> <row> <column> l t r b".
  EnumChildWindows(
      g_mainFrame->GetHandle(),
      [](HWND window, LPARAM data) {
        auto* list = dynamic_cast<Window::cListBox*>(Window::cWindow::FromHandle(window));
        Window::cListHeader* header = list ? list->GetHeader() : nullptr;
        if (!header || !IsWindowVisible(window) || !list->HeaderVisible() || header->GetColumnCount() < 2) return TRUE;
        RECT client{}, top{};
        GetClientRect(window, &client);
        MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
        GetWindowRect(header->GetWindow()->GetHandle(), &top);
        const cPoint position = list->GetScrollPosition();
        const int dy = client.top + (top.bottom - top.top) - position.y, dx = client.left - position.x;
        auto& out = *reinterpret_cast<Container::cWideString*>(data);
        Container::cWideString line;
        for (std::int64_t row = 0; row < std::min<std::int64_t>(list->GetItemCount(), 4); ++row) {
          Window::cListBox::cItemRects rects;
          if (!list->GetItemRect(row, rects)) continue;
          for (std::int32_t c = 0; c < header->GetColumnCount(); ++c) {
            const cRect column = header->GetColumnRect(c);
            line.Format(u"listcell %d %d %d %d %d %d %d\r\n", int(GetDlgCtrlID(window)), int(row), int(c),
                        int(dx + column.left), int(dy + rects.text.top), int(dx + column.right), int(dy + rects.text.bottom));
            out.Append(line);
          }
        }
        return TRUE;
      },
      LPARAM(&log));
  log.Append(u"where-end\r\n");
}

// The batch list's rows as the list holds them: "batchrow <row> [path] [result] [new name]".
void DumpBatchRows(Container::cWideString& log) {
  Morlaven::cBatchFrame* frame = Morlaven::GetBatchFrame();
  if (!frame) return;
  Morlaven::cBatchListView& list = frame->GetDialog().GetList();
  for (std::int64_t i = 0; i < list.GetItemCount(); ++i) {
    const Window::cListBox::cItem* item = list.GetItem(i);
    if (!item) continue;
    auto column = [item](std::size_t c) -> std::u16string {
      return c < item->columnTexts.size() && item->columnTexts[c] ? std::u16string(item->columnTexts[c]->c_str())
                                                                 : std::u16string();
    };
    Container::cWideString line;
    line.Format(u"batchrow %d [%s] [%s] [%s]\r\n", int(i), item->text.c_str(), column(2).c_str(), column(3).c_str());
    log.Append(line);
  }
}

void DumpState(Container::cWideString& log) {
  if (!g_mainFrame || !g_mainFrame->GetHandle()) return;
  log.Append(u"state\r\n");
  DumpDocuments(log);
  Container::cWideString line;
  HWND client = g_mainFrame->GetClient().GetHandle();
  HWND active = client ? HWND(SendMessageW(client, WM_MDIGETACTIVE, 0, 0)) : nullptr;
  for (HWND child = client ? GetWindow(client, GW_CHILD) : nullptr; child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (GetWindow(child, GW_OWNER)) continue;
    line.Format(u"child %s \"%s\" active %d maximised %d\r\n", ClassOf(child).c_str(), WindowText(child).c_str(),
                child == active ? 1 : 0, IsZoomed(child) ? 1 : 0);
    log.Append(line);
  }
  log.Append(u"bars");
  for (const cMainFrame::cBarEntry& entry : cMainFrame::BarEntries()) {
    Window::cControlBar* bar = g_mainFrame->GetBar(entry.id);
    if (!bar || !bar->GetHandle() || !IsWindowVisible(bar->GetHandle())) continue;
    RECT r = {};
    GetWindowRect(bar->GetHandle(), &r);
    line.Format(u" %u@%d,%d,%d,%d", unsigned(entry.id), int(r.left), int(r.top), int(r.right - r.left),
                int(r.bottom - r.top));
    log.Append(line);
  }
  line.Format(u"\r\ntool %d\r\nclipboard %u\r\n", int(g_mainFrame->GetCurrentToolId()),
              unsigned(GetClipboardSequenceNumber()));
  log.Append(line);
  // What the layer panel shows its rows with.
  if (cHierarchyPanel* layers = GetLayerPanel(); layers && layers->GetHandle()) {
    const cPoint size = layers->GetTree().GetThumbnailSize();
    line.Format(u"layers thumbnail %d %d mode %d\r\n", int(size.x), int(size.y),
                int(layers->GetTree().GetThumbnailMode()));
    log.Append(line);
  }
  // The hierarchy bar's mode and tab, the history panel's rows, the skin's checkerboard.
  if (cHierarchyBar* bar = GetHierarchyBar(); bar && bar->GetHandle()) {
    line.Format(u"hierarchy-bar mode %d page %d\r\n", int(bar->GetMode()), int(bar->GetPage()));
    log.Append(line);
  }
  if (cActionListDialog* history = GetHistoryPanel()) {
    Window::cListBox& list = history->GetList();
    HWND parent = GetParent(history->GetHandle());
    Window::cControlBar* bar = g_mainFrame->GetBar(ID_VIEW_ACTION);
    line.Format(u"history-panel in-bar %d shown %d current %d items %d", bar && parent == bar->GetHandle() ? 1 : 0,
                IsWindowVisible(list.GetHandle()) ? 1 : 0, int(list.GetCurrentIndex()), int(list.GetItemCount()));
    for (std::int64_t i = 0; i < list.GetItemCount(); ++i) {
      line.Append(u" |");
      line.Append(list.GetItemText(i).c_str());
    }
    line.Append(u"\r\n");
    log.Append(line);
  }
  if (const Skin::cSkin* skin = Skin::GetCurrentSkin()) {
    line.Format(u"skin-checker %08X %08X\r\n", unsigned(skin->GetColor(Skin::CheckerColor1)),
                unsigned(skin->GetColor(Skin::CheckerColor2)));
    log.Append(line);
  }
  DumpToolModes(log);
  DumpToolPanels(log, false);
  DumpBrushPreview(log);
  DumpFilterList(log);
  DumpFilterDrag(log);
  DumpControlDrag(log);
  DumpViewFrame(log);
  DumpTextTrace(log);
  DumpOptionTrace(log);
  DumpBrowser(log);
  DumpFrameStrips(log);
  DumpBatchRows(log);
  // Windows shown since the last dump (the closed ones noted on the way) and those up now.
  std::vector<std::u16string> shown = g_seenWindows;
  g_seenWindows.clear();
  HWND main = g_mainFrame->GetHandle();
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM data) {
        if (window != g_mainFrame->GetHandle() && IsWindowVisible(window) && !IsPassingWindow(window))
          reinterpret_cast<std::vector<std::u16string>*>(data)->push_back(u"up " + ClassOf(window) + u" \"" +
                                                                          WindowText(window) + u"\"");
        return TRUE;
      },
      LPARAM(&shown));
  (void)main;
  for (const std::u16string& launched : g_launched) {
    line.Format(u"launched %s\r\n", launched.c_str());
    log.Append(line);
  }
  g_launched.clear();
  for (const std::u16string& window : shown) {
    line.Format(u"window %s\r\n", window.c_str());
    log.Append(line);
  }
  line.Format(u"title \"%s\"\r\nstatus \"%s\"\r\n", WindowText(main).c_str(), g_mainFrame->GetStatusText().c_str());
  log.Append(line);
}
#endif
