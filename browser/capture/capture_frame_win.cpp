/*
 * Builds the capture tab's window and ties the capture dialog and the capture box together while
 * the tab lives. OnCreate makes both windows, gives each a pointer to the other and then registers
 * the keyboard for raw input; OnDestroy ends that registration before it destroys the windows.
 * Commands and focus are passed on to the dialog, and messages before translation also to the box
 * while it is visible. A failed creation leaves the tab open without them, so the other methods
 * test the handles first.
 */
#include <windows.h>

#include "browser/capture/capture_frame_win.h"

#include "browser/capture/capture_hooks.h"

cCaptureFrame::cCaptureFrame() { SetAutoDelete(true); }

cCaptureFrame::~cCaptureFrame() = default;

std::uint32_t cCaptureFrame::RegisterClass() {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = reinterpret_cast<WNDPROC>(&Window::cMDIChildFrame::ChildWindowProc);
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(141));
  windowClass.hIconSm =
      HICON(LoadImageW(instance, MAKEINTRESOURCEW(141), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR | LR_SHARED));
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hbrBackground = HBRUSH(GetStockObject(NULL_BRUSH));
  windowClass.lpszClassName = reinterpret_cast<LPCWSTR>(kClassName);
  if (const ATOM atom = RegisterClassExW(&windowClass)) return atom;
  // The class may still be there from an earlier call; the lookup then gives a nonzero result, so
  // registering twice counts as success.
  if (GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return 0;
  return GetClassInfoExW(instance, windowClass.lpszClassName, &windowClass);
}

Window::LResult cCaptureFrame::OnCreate(tagCREATESTRUCTW* create) {
  if (Window::cMDIChildFrame::OnCreate(create) == -1) return -1;
  // Only -1 would stop the frame from being created. Returning 0 keeps an empty tab, without box
  // or raw input.
  if (!m_dialog.CreateModeless(cCaptureDialog::kTemplateId, m_handle)) return 0;
  if (!m_box.CreateBox()) return 0;
  ShowWindow(m_box.GetHandle(), SW_HIDE);
  // No owner: the dialog is a child window and cannot own a pop-up, and an owned box
  // is kept with the main window's stacking, under it.
  SetWindowPos(m_box.GetHandle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  m_box.SetOwnerDialog(&m_dialog);
  m_dialog.SetBox(&m_box);
  RecalcLayout();
  ShowWindow(m_dialog.GetHandle(), SW_SHOWNA);
  RAWINPUTDEVICE device{};
  device.usUsagePage = 1;
  device.usUsage = 6;
  // An input sink gets the keys without having the focus, but Windows demands a target window for
  // it, so the dialog must exist by now.
  device.dwFlags = RIDEV_INPUTSINK;
  device.hwndTarget = m_dialog.GetHandle();
  m_rawInput = RegisterRawInputDevices(&device, 1, sizeof device) != FALSE;
  return 0;
}

void cCaptureFrame::OnDestroy() {
  // The keyboard goes back to no target: raw input does not outlive the dialog.
  if (m_rawInput) {
    RAWINPUTDEVICE device{};
    device.usUsagePage = 1;
    device.usUsage = 6;
    device.dwFlags = RIDEV_REMOVE;
    // Windows refuses the removal unless the target is null.
    device.hwndTarget = nullptr;
    RegisterRawInputDevices(&device, 1, sizeof device);
    m_rawInput = false;
  }
  if (m_dialog.GetHandle()) DestroyWindow(m_dialog.GetHandle());
  // The box is neither owned by the frame nor its child, so it would not be destroyed along with
  // it.
  if (m_box.GetHandle()) DestroyWindow(m_box.GetHandle());
  Window::cMDIChildFrame::OnDestroy();
}

void cCaptureFrame::RecalcLayout() {
  Window::cMDIChildFrame::RecalcLayout();
  if (!m_handle || !m_dialog.GetHandle()) return;
  RECT client{}, dialog{};
  GetClientRect(m_handle, &client);
  GetWindowRect(m_dialog.GetHandle(), &dialog);
  const int w = dialog.right - dialog.left, h = dialog.bottom - dialog.top;
  // A client 1000 wide and a dialog 400 wide give x 300; in a client 300 wide x is -50, and both
  // sides are cut equally.
  SetWindowPos(m_dialog.GetHandle(), nullptr, (client.right - w) / 2, (client.bottom - h) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool cCaptureFrame::PreTranslateMessage(tagMSG* message) {
  if (Window::cMDIChildFrame::PreTranslateMessage(message)) return true;
  if (m_dialog.GetHandle() && IsWindowVisible(m_dialog.GetHandle()) && m_dialog.PreTranslateMessage(message))
    return true;
  if (m_box.GetHandle() && IsWindowVisible(m_box.GetHandle()) && m_box.PreTranslateMessage(message)) return true;
  return false;
}

bool cCaptureFrame::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  return m_dialog.GetHandle() && m_dialog.OnCommand(id, code, sender);
}

bool cCaptureFrame::OnUpdateControl(Window::cControlModifier* modifier) {
  if (m_dialog.GetHandle() && m_dialog.OnUpdateControl(modifier)) return true;
  return Window::cMDIChildFrame::OnUpdateControl(modifier);
}

bool cCaptureFrame::OnPaint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(m_handle, &paint);
  RECT client{};
  GetClientRect(m_handle, &client);
  // The class has a null brush, so without this fill the area around the dialog would keep old
  // pixels.
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  EndPaint(m_handle, &paint);
  return true;
}

void cCaptureFrame::OnSetFocus(Window::cWindow*) {
  if (m_dialog.GetHandle()) ::SetFocus(m_dialog.GetHandle());
}

void cCaptureFrame::OnMDIActivate(Window::cWindow* deactivated, Window::cWindow* activated) {
  Window::cMDIChildForm::OnMDIActivate(deactivated, activated);
  if (activated == this && m_dialog.GetHandle())
    PostMessageW(m_dialog.GetHandle(), cCaptureDialog::kStatusAgainMessage, 0, 0);
}

const Painter::cPicture* cCaptureFrame::GetTabIcon() {
  const cCaptureProgramHooks& h = CaptureProgramHooks();
  return h.tabIcon ? h.tabIcon() : nullptr;
}
