/*
 * Looks for a running copy of the same program, hands it a file to open over DDE, and fills the
 * application's seams with the workspace functions. The search goes through the top-level windows
 * for one with the main frame's class and the same program file. The hand-off then creates a
 * hidden window, sends the command through the DDE client and pumps messages until the window
 * procedure has recorded an answer or time runs out. The procedure reaches the waiting call's
 * state through one global pointer, so only one hand-off can run at a time.
 */
#include <windows.h>
#include <dde.h>

#include "app/workspace_wiring.h"

#include <string>

#include "app/home_page.h"
#include "app/mainframe/main_frame.h"
#include "app/mv_app.h"
#include "app/process_image_win.h"
#include "foundation/wide_string.h"
#include "toolkit/core/dde_client.h"

namespace {

struct cSearch {
  std::u16string ownImage;
  DWORD ownProcess = 0;
  HWND found = nullptr;
};

BOOL CALLBACK FindInstanceWindow(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<cSearch*>(data);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  // TRUE moves on to the next window; the FALSE at the end stops the enumeration at the first
  // match.
  if (!process || process == search->ownProcess) return TRUE;
  // The main window of the same program file, compared in full.
  wchar_t className[64] = {};
  GetClassNameW(window, className, 63);
  if (std::u16string(reinterpret_cast<char16_t*>(className)) != cMainFrame::kClassName) return TRUE;
  if (!SamePathFolded(ProcessImage(process), search->ownImage)) return TRUE;
  search->found = window;
  return FALSE;
}

// A hidden window that holds one DDE conversation and records the execute's answer.
class cHandOffClient : public cDDEClient {
 public:
  cHandOffClient() : cDDEClient(cMainFrame::kClassName) {}
  void OnTerminate() override {}
};

struct cHandOff {
  cHandOffClient client;
  HWND window = nullptr;
  int answer = -1;  // -1 none yet, 0 refused, 1 done
};
cHandOff* g_handOff = nullptr;

LRESULT CALLBACK HandOffProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (g_handOff && window == g_handOff->window) {
    // WM_DDE_INITIATE is acknowledged too, with atoms in lParam instead of a packed status, so
    // only a later ack from the known server counts as the answer.
    if (message == WM_DDE_ACK && g_handOff->client.GetServerWindow() &&
        reinterpret_cast<HWND>(wParam) == g_handOff->client.GetServerWindow() &&
        g_handOff->client.GetLastMessage() != WM_DDE_INITIATE) {
      UINT_PTR status = 0, command = 0;
      // 0x8000 is the fAck bit of the DDE status word: a status of 0x8000 records 1, while 0x4000
      // (busy) or 0 records 0.
      if (UnpackDDElParam(WM_DDE_ACK, lParam, &status, &command)) g_handOff->answer = (status & 0x8000) ? 1 : 0;
    }
    LRESULT out = 0;
    if (g_handOff->client.FilterMessage(message, wParam, lParam, &out)) return out;
    if (message == WM_DDE_TERMINATE) return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

bool FindOtherInstanceAndOpen(const Container::cWideString& path) {
  cMvApp* app = GetMvApp();
  if (!app) return false;
  cSearch search;
  search.ownProcess = GetCurrentProcessId();
  search.ownImage = ProcessImage(search.ownProcess);
  if (search.ownImage.empty()) return false;
  EnumWindows(FindInstanceWindow, reinterpret_cast<LPARAM>(&search));
  if (!search.found) return false;
  // Without a file to open, finding the other instance is already the answer.
  if (path.GetLength() == 0) return true;
  // The open command; the running instance answers whether it showed the file.
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = HandOffProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"MvHandOff";
  RegisterClassExW(&windowClass);
  cHandOff handOff;
  g_handOff = &handOff;
  handOff.window = CreateWindowExW(0, L"MvHandOff", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
  bool handedOver = false;
  if (handOff.window) {
    // "/e" asks for the editor there as it does here; otherwise the viewer shows the file.
    const bool edit = app->GetCommandLine().HasSwitch(u"e");
    const std::u16string command =
        (edit ? u"[edit(\"" : u"[open(\"") + std::u16string(path.c_str()) + u"\")]";
    // The initiate message goes out to top-level windows, this process's own among them, so the
    // flag is raised just for the send.
    cMainFrame::IgnoreDdeInitiate() = true;
    const bool sent = handOff.client.SendCommand(handOff.window, app->GetProductKeyName().c_str(), command.c_str());
    cMainFrame::IgnoreDdeInitiate() = false;
    if (sent) {
      // Pumping, a bounded time: a refused or unanswered hand-off starts this instance.
      const DWORD start = GetTickCount();
      // The unsigned difference survives the wrap of the tick counter: from 0xFFFFFF00 to
      // 0x00000100 it is 0x200, or 512 ms.
      while (handOff.answer < 0 && GetTickCount() - start < 10000) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
          TranslateMessage(&message);
          DispatchMessageW(&message);
        }
      }
      handedOver = handOff.answer == 1;
    }
    if (handedOver && handOff.client.GetServerWindow()) SetForegroundWindow(handOff.client.GetServerWindow());
    else if (handedOver) SetForegroundWindow(search.found);
    // Destroyed while the pointer is still set, so closing messages reach the client; the pointer
    // is then cleared because handOff is a local.
    DestroyWindow(handOff.window);
  }
  g_handOff = nullptr;
  return handedOver;
}

void InstallWorkspace(cMvApp& app, cMainFrame& frame) {
  InstallHomePage(app, frame);
  frame.RegisterWorkspaceCommands();
  cMvApp::Seams().findOtherInstanceAndOpen = [](const Container::cWideString& path) {
    return FindOtherInstanceAndOpen(path);
  };
  // The lambdas keep this pointer after the call returns, so the frame must live as long as the
  // seams can be called.
  cMainFrame* main = &frame;
  cMvApp::Seams().showBrowseFrame = [main] { main->ShowBrowseFrame(); };
  cMvApp::Seams().showBatchFrame = [main] { main->ShowBatchFrame(); };
}
