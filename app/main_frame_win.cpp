#include <windows.h>

#include "app/main_frame.h"

cMainFrame* g_mainFrame = nullptr;

namespace {

const wchar_t kClassName[] = L"MorlavenProMainFrame";

LRESULT CALLBACK MainFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      info->ptMinTrackSize.x = cMainFrame::kMinTrackWidth;
      info->ptMinTrackSize.y = cMainFrame::kMinTrackHeight;
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

cMainFrame::~cMainFrame() { Destroy(); }

bool cMainFrame::Create(const char16_t* title, int showCommand) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = MainFrameProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  windowClass.hIconSm = windowClass.hIcon;
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
  windowClass.lpszClassName = kClassName;
  if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;

  HWND window = CreateWindowExW(0, kClassName, reinterpret_cast<const wchar_t*>(title),
                                WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                                1100, 720, nullptr, nullptr, instance, nullptr);
  if (!window) return false;
  m_handle = window;
  ShowWindow(window, showCommand);
  UpdateWindow(window);
  return true;
}

void cMainFrame::Destroy() {
  if (m_handle && IsWindow(m_handle)) DestroyWindow(m_handle);
  m_handle = nullptr;
}

bool cMainFrame::PreTranslateMessage(tagMSG*) { return false; }
