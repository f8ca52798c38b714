// The test build's document steps: File > Open with the real open dialog filled by a
// message hook, a file list dropped on the main window, the wheel over the active
// editing view, Ctrl+key presses, and the open documents in the dump. Only the test
// build has them.
#ifdef MV_TEST_HOOK
#include <windows.h>

#include <commdlg.h>
#include <dlgs.h>

#include <string>

#include "app/core/test_script.h"
#include "app/mainframe/main_frame.h"
#include "app/mainframe/main_frame_tools.h"
#include "editor/tools/tool.h"
#include "editor/view/thumbnail_panel.h"
#include "toolkit/core/menu.h"
#include <vector>
#include "app/mv_app.h"
#include "editor/doc.h"
#include "editor/scene_frame.h"
#include "editor/view/scene_view.h"
#include "foundation/utf.h"
#include "foundation/wide_string.h"
#include "resources/resource_ids.h"
#include "toolkit/core/drag_drop_win.h"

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

// A mouse message at a client point of the active view, to the window holding the
// capture or else the one under the point, in that window's client coordinates.
void Pointer(const cTestStep& step) {
  cMvSceneView* view = ActiveView();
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
    case TestStep::CtrlKey: {
      BYTE keys[256];
      GetKeyboardState(keys);
      keys[VK_CONTROL] = 0x80;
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
      keys[VK_CONTROL] = 0;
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
    default:
      break;
  }
}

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
  }
  if (cMvSceneView* view = ActiveView()) {
    cPoint origin;
    view->GetMapping().MapPoint(origin, cPoint{0, 0}, false);
    line.Format(u"view zoom-permille %d origin %d %d\r\n", int(view->GetZoom() * 1000.0f + 0.5f), int(origin.x),
                int(origin.y));
    log.Append(line);
  }
  // The tools: the current tool, the view they work on, the last popup menu.
  cTool* tool = GetFrameCurrentTool();
  line.Format(u"current-tool %d bound %d tools-view-active %d\r\n", int(g_mainFrame->GetCurrentToolId()),
              tool && tool->GetView() ? 1 : 0,
              tool && ActiveView() && tool->GetView() == static_cast<cToolView*>(ActiveView()) ? 1 : 0);
  log.Append(line);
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
  if (active) {
    const Morlaven::cMvGuides& guides = active->GetScene().guides;
    cMvActionManager& history = active->GetHistory();
    line.Format(u"guides %d %d undo %d %s\r\n", int(guides.verticalGuides.size()), int(guides.horizontalGuides.size()),
                int(history.GetUndoCount()),
                history.GetUndoCount() ? history.GetUndoAction(history.GetUndoCount() - 1).GetName().c_str() : u"-");
    log.Append(line);
  }
}
#endif
