/*
 * Gives the main frame a maker for the capture frame and fills the hooks through which the capture
 * reaches the program. The hooks look up the main frame or the application at each call and keep
 * no pointer, so they can be installed before either exists; until then they answer null, false or
 * an empty text, or do nothing.
 */
#include <windows.h>

#include "app/capture_wiring.h"

#include "app/mainframe/main_frame.h"
#include "app/mv_app.h"
#include "browser/capture/capture_frame_win.h"
#include "browser/capture/capture_hooks.h"
#include "resources/resource_ids.h"

void InstallCaptureFrame() {
  cMainFrame::FrameFactories().capture = []() -> Window::cMDIChildFrame* {
    if (cCaptureFrame::RegisterClass() == 0) return nullptr;
    return new cCaptureFrame;
  };
  cCaptureProgramHooks& h = CaptureProgramHooks();
  h.mainWindow = []() -> HWND__* { return g_mainFrame ? g_mainFrame->GetHandle() : nullptr; };
  h.setStatusText = [](const char16_t* text) {
    if (g_mainFrame) g_mainFrame->SetStatusText(text);
  };
  h.statusText = [] { return g_mainFrame ? g_mainFrame->GetStatusText() : Container::cWideString(); };
  h.settings = []() -> cCaptureSettings* {
    cMvApp* app = GetMvApp();
    return app ? &app->GetSettings().capture : nullptr;
  };
  h.loadDocument = [](const Container::cWideString& path) {
    cMvApp* app = GetMvApp();
    return app && app->LoadDocument(path) != nullptr;
  };
  // The main window's tool tip, which it shares with every dialog.
  h.toolTip = []() -> Window::cToolTip* { return Window::GetSharedToolTip(); };
  h.tabIcon = []() -> const Painter::cPicture* {
    if (!g_mainFrame) return nullptr;
    Window::cIconInfo* info = g_mainFrame->GetIcons().Find(ID_WINDOW_SCREEN_CAPTURE);
    // Chosen at each call by the system's current small icon size; an unknown command icon gives
    // null.
    return info ? info->FindNearestSize(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON)) : nullptr;
  };
}
