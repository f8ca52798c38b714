#include <windows.h>

#include "browser/browser_hooks.h"

#include "foundation/application.h"
#include "resources/resource_ids.h"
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
  SetFocus(main->GetHandle());
  return true;
}

bool ForwardPanelCommand(std::uint32_t id, std::uint32_t code, bool& handled) {
  if (code != 0 || (id != ID_FILE_DELETE && id != ID_FILE_NEXT && id != ID_FILE_PREV)) return false;
  // One flag for every panel: the way back down may pass through another panel.
  static bool forwarding = false;
  handled = !forwarding;
  if (forwarding) return true;
  forwarding = true;
  ForwardCommandToMainFrame(id);
  forwarding = false;
  return true;
}

void RefreshMainCommandStates() {
  Window::cWindow* main = Application::g_app ? Application::g_app->GetMainWindow() : nullptr;
  if (main) main->UpdateControlStates(main);
}
