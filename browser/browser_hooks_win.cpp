#include <windows.h>

#include "browser/browser_hooks.h"

#include "foundation/application.h"
#include "toolkit/core/window.h"

cBrowserHooks& BrowserHooks() {
  static cBrowserHooks hooks;
  return hooks;
}

bool ForwardCommandToMainFrame(std::uint32_t command) {
  Window::cWindow* main = Application::g_app ? Application::g_app->GetMainWindow() : nullptr;
  if (!main || !main->GetHandle()) return true;
  SendMessageW(main->GetHandle(), WM_COMMAND, WPARAM(command), 0);
  // The main window's current view takes the keys again.
  if (HWND client = GetWindow(main->GetHandle(), GW_CHILD)) {
    (void)client;
  }
  SetFocus(main->GetHandle());
  return true;
}

void RefreshMainCommandStates() {
  Window::cWindow* main = Application::g_app ? Application::g_app->GetMainWindow() : nullptr;
  if (main) main->UpdateControlStates(main);
}
