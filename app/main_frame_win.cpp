/*
 * Creates the top-level window and ties its life to the message loop. Create registers the class,
 * makes the window and shows it; messages then pass through WindowProc, which handles the minimum
 * size itself and leaves the rest to the base class. When the window is destroyed, its placement
 * is recorded and the quit message posted.
 */
#include <windows.h>

#include "app/main_frame.h"
#include "app/mv_app.h"
#include "toolkit/core/window_toolkit_win.h"

cMainFrame* g_mainFrame = nullptr;

// Destroying the window here, while this class is still whole, lets its own WindowProc and
// OnDestroy receive the closing messages.
cMainFrame::~cMainFrame() { Destroy(); }

bool cMainFrame::Create(const char16_t* title, int showCommand) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass = {};
  windowClass.style = CS_DBLCLKS;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  windowClass.hIconSm = windowClass.hIcon;
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  // Windows expects a system colour index plus one here, so that index zero is not taken for no
  // brush.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
  windowClass.lpszClassName = reinterpret_cast<const wchar_t*>(GetClassName());
  // A second start in one process finds the class registered; creation tells.
  Window::RegisterToolkitClass(windowClass);
  if (!Window::cWindow::Create(0, title, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                               cRect(0, 0, 1100, 720),
                               nullptr, 0, nullptr)) {
    return false;
  }
  ShowWindow(m_handle, showCommand);
  UpdateWindow(m_handle);
  return true;
}

void cMainFrame::Destroy() {
  // The window may already be gone through the user closing it, hence the IsWindow test.
  if (m_handle && IsWindow(m_handle)) DestroyWindow(m_handle);
  m_handle = nullptr;
}

bool cMainFrame::PreTranslateMessage(tagMSG* message) { return RouteMouseWheel(message); }

Window::LResult cMainFrame::WindowProc(std::uint32_t message, Window::WParam wParam, Window::LParam lParam) {
  if (message == WM_PAINT) cMvApp::NoteFirstPaint();
  if (message == WM_GETMINMAXINFO) {
    auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
    info->ptMinTrackSize.x = kMinTrackWidth;
    info->ptMinTrackSize.y = kMinTrackHeight;
    return 0;
  }
  return Window::cFrameWnd::WindowProc(message, wParam, lParam);
}

void cMainFrame::OnDestroy() {
  // The placement the next start restores.
  if (cMvApp* app = GetMvApp()) app->RecordWindowPlacement(m_handle);
  PostQuitMessage(0);
}
