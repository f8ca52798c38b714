#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "foundation/application.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/window.h"
#include "toolkit/core/window_toolkit_win.h"

namespace Window {

std::int32_t g_splitterWidth = 6;
std::int32_t g_splitterHeight = 6;

namespace {

cWindow* g_pending = nullptr;
HINSTANCE g_instance = nullptr;

// Marks windows this process bound: the user-data slot alone is anybody's to set.
const wchar_t kBoundProperty[] = L"MorlavenPro.WindowObject";

std::vector<ClassRegistration>& Registrations() {
  static std::vector<ClassRegistration> list;
  return list;
}

HINSTANCE Instance() { return g_instance ? g_instance : GetModuleHandleW(nullptr); }

POINT PointOf(LPARAM lParam) {
  return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

COLORREF ToColorRef(Painter::Color color) {
  return RGB((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
}

LRESULT CALLBACK SharedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace

struct cWindowBinding {
  static void Bind(cWindow* object, HWND window) {
    object->m_handle = window;
    object->m_skin = Skin::GetCurrentSkin();
    SetPropW(window, kBoundProperty, object);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
  }
  static void Unbind(HWND window) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    RemovePropW(window, kBoundProperty);
  }
};

namespace {

LRESULT CALLBACK SharedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  cWindow* object = cWindow::FromHandle(window);
  if (object == nullptr) {
    if (g_pending == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    object = g_pending;
    g_pending = nullptr;
    cWindowBinding::Bind(object, window);
  }
  return object->WindowProc(message, wParam, lParam);
}

}  // namespace

cWindow* GetPendingObject() { return g_pending; }

void AddClassRegistration(ClassRegistration registration) { Registrations().push_back(registration); }

void InitWindowToolkit(Application::cWinApp& app, Skin::cSkin* skin, const Skin::cSkinColorSet* colors,
                       std::int32_t pictureId) {
  INITCOMMONCONTROLSEX controls = {sizeof(controls), 0xFF};
  InitCommonControlsEx(&controls);
  g_instance = reinterpret_cast<HINSTANCE>(app.GetInstanceHandle());
  Skin::SetCurrentSkin(skin);
  cWindow::RegisterClass();
  for (ClassRegistration registration : Registrations()) registration();
  if (skin != nullptr) skin->LoadPicture(app, colors, pictureId);
}

std::uint32_t RegisterToolkitClass(WNDCLASSEXW& windowClass) {
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = SharedWindowProc;
  if (windowClass.hInstance == nullptr) windowClass.hInstance = Instance();
  const ATOM atom = RegisterClassExW(&windowClass);
  return atom ? atom : GetLastError();
}

cWindow::cWindow() : m_skin(Skin::GetCurrentSkin()) {}

cWindow::~cWindow() {
  m_handle = nullptr;
  m_previousProc = nullptr;
  m_font = nullptr;
}

std::uint32_t cWindow::RegisterClass() {
  cWindow probe;
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = SharedWindowProc;
  windowClass.hInstance = Instance();
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = reinterpret_cast<const wchar_t*>(probe.GetClassName());
  const ATOM atom = RegisterClassExW(&windowClass);
  return atom ? atom : GetLastError();
}

cWindow* cWindow::FromHandle(WindowHandle window) {
  if (window == nullptr || !IsWindow(window)) return nullptr;
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process != GetCurrentProcessId()) return nullptr;
  void* marked = GetPropW(window, kBoundProperty);
  if (marked == nullptr || reinterpret_cast<LONG_PTR>(marked) != GetWindowLongPtrW(window, GWLP_USERDATA)) {
    return nullptr;
  }
  return static_cast<cWindow*>(marked);
}

bool cWindow::Create(std::uint32_t exStyle, const char16_t* text, std::uint32_t style, const cRect& rect,
                     WindowHandle parent, std::uintptr_t menuOrId, void* param) {
  const int width = rect.right == kUseDefault ? CW_USEDEFAULT : rect.right - rect.left;
  const int height = rect.bottom == kUseDefault ? CW_USEDEFAULT : rect.bottom - rect.top;
  g_pending = this;
  HWND window = CreateWindowExW(exStyle, reinterpret_cast<const wchar_t*>(GetClassName()),
                                reinterpret_cast<const wchar_t*>(text), style, rect.left, rect.top, width,
                                height, parent, reinterpret_cast<HMENU>(menuOrId), Instance(), param);
  // A creation that no message reached would leave this object for the next window.
  if (g_pending == this) g_pending = nullptr;
  return window != nullptr;
}

bool cWindow::CreateControl(std::uint32_t exStyle, const char16_t* text, std::uint32_t style,
                            const cRect& rect, cWindow* parent, std::uint32_t id, bool subclass) {
  HWND window = CreateWindowExW(exStyle, reinterpret_cast<const wchar_t*>(GetClassName()),
                                reinterpret_cast<const wchar_t*>(text), style, rect.left, rect.top,
                                rect.right - rect.left, rect.bottom - rect.top,
                                parent ? parent->m_handle : nullptr, reinterpret_cast<HMENU>(std::uintptr_t(id)),
                                Instance(), nullptr);
  if (window == nullptr) return false;
  cWindowBinding::Bind(this, window);
  if (subclass) {
    m_previousProc = reinterpret_cast<void*>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SharedWindowProc)));
    OnAttach(0);
  }
  return true;
}

bool cWindow::Subclass(WindowHandle window, std::uint32_t extraStyle) {
  DWORD process = 0;
  if (window == nullptr || !IsWindow(window)) return false;
  GetWindowThreadProcessId(window, &process);
  if (process != GetCurrentProcessId()) return false;
  cWindowBinding::Bind(this, window);
  m_previousProc = reinterpret_cast<void*>(
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SharedWindowProc)));
  OnAttach(extraStyle);
  return true;
}

void cWindow::Destroy() {
  if (m_handle) DestroyWindow(m_handle);
}

void cWindow::Redraw(bool children) {
  if (!m_handle) return;
  RedrawWindow(m_handle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
  if (!children) return;
  for (HWND child = GetWindow(m_handle, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (cWindow* object = FromHandle(child)) {
      object->Redraw(true);
    } else {
      RedrawWindow(child, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
    }
  }
}

LResult cWindow::DefaultProc(std::uint32_t message, WParam wParam, LParam lParam) {
  return DefWindowProcW(m_handle, message, wParam, lParam);
}

void cWindow::OnAttach(std::uint32_t extraStyle) {
  if (extraStyle == 0 || !m_handle) return;
  const LONG_PTR style = GetWindowLongPtrW(m_handle, GWL_STYLE);
  if ((style | extraStyle) != style) SetWindowLongPtrW(m_handle, GWL_STYLE, style | extraStyle);
}

bool cWindow::OnNcCreate(tagCREATESTRUCTW* create) {
  return DefaultProc(WM_NCCREATE, 0, reinterpret_cast<LPARAM>(create)) != 0;
}

void cWindow::OnNcDestroy() {
  HWND window = m_handle;
  cWindowBinding::Unbind(window);
  DefaultProc(WM_NCDESTROY, 0, 0);
  m_handle = nullptr;
  if (m_autoDelete) delete this;
}

LResult cWindow::OnNcCalcSize(bool calcValidRects, LParam lParam) {
  return DefaultProc(WM_NCCALCSIZE, calcValidRects ? 1 : 0, lParam);
}

void cWindow::OnNcPaint(void* region) {
  const LONG_PTR style = GetWindowLongPtrW(m_handle, GWL_STYLE);
  const LONG_PTR exStyle = GetWindowLongPtrW(m_handle, GWL_EXSTYLE);
  if ((exStyle & WS_EX_APPWINDOW) || (style & (WS_POPUP | WS_BORDER | WS_DLGFRAME)) ||
      (style == 0 && GetMenu(m_handle)) || m_skin == nullptr) {
    DefaultProc(WM_NCPAINT, reinterpret_cast<WPARAM>(region), 0);
    return;
  }
  const bool focused = GetFocusObject() == this;
  const bool whole = region == reinterpret_cast<void*>(1) || region == nullptr;
  DWORD flags = DCX_WINDOW | DCX_PARENTCLIP;
  if (style & WS_CLIPSIBLINGS) flags |= DCX_CLIPSIBLINGS;
  if (!whole) flags |= DCX_INTERSECTRGN;
  // GetDCEx takes the region over on success; hand it a copy.
  HRGN clip = nullptr;
  if (!whole) {
    clip = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(clip, static_cast<HRGN>(region), nullptr, RGN_COPY);
  }
  HDC hdc = GetDCEx(m_handle, clip, flags);
  if (hdc == nullptr) {
    if (clip) DeleteObject(clip);
    return;
  }
  GDI::cDC dc(hdc, false);
  RECT windowRect;
  GetWindowRect(m_handle, &windowRect);
  cRect r(0, 0, windowRect.right - windowRect.left, windowRect.bottom - windowRect.top);
  auto shrink = [&r](int by) { r = cRect(r.left + by, r.top + by, r.right - by, r.bottom - by); };
  Skin::cSkin& skin = *m_skin;
  if (exStyle & WS_EX_CLIENTEDGE) {
    skin.DrawClientEdge(dc, r, focused);
    shrink(2);
  } else if (exStyle & WS_EX_WINDOWEDGE) {
    dc.Draw3dRect(r, skin.GetColor(Skin::FaceShadeColor), skin.GetColor(Skin::LineColor));
    shrink(1);
    dc.Draw3dRect(r, skin.GetColor(Skin::FaceLightColor), skin.GetColor(Skin::LineDarkColor));
    shrink(1);
  }
  if (exStyle & WS_EX_DLGMODALFRAME) {
    dc.Draw3dRect(r, skin.GetColor(Skin::FaceShadeColor), skin.GetColor(Skin::LineColor));
    shrink(1);
  }
  if (exStyle & WS_EX_STATICEDGE) {
    skin.DrawStaticEdge(dc, r, focused);
    shrink(1);
  }
  const int cxV = GetSystemMetrics(SM_CXVSCROLL);
  const int cyH = GetSystemMetrics(SM_CYHSCROLL);
  const bool vertical = style & WS_VSCROLL;
  const bool horizontal = style & WS_HSCROLL;
  auto paintBar = [&](const cRect& strip, int bar, bool isVertical, bool pressed) {
    if (strip.right <= strip.left || strip.bottom <= strip.top) return;
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    GetScrollInfo(m_handle, bar, &info);
    BITMAPINFO bits = {};
    bits.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bits.bmiHeader.biWidth = strip.Width();
    bits.bmiHeader.biHeight = -strip.Height();
    bits.bmiHeader.biPlanes = 1;
    bits.bmiHeader.biBitCount = 32;
    void* pixels = nullptr;
    HBITMAP bitmap = CreateDIBSection(hdc, &bits, DIB_RGB_COLORS, &pixels, nullptr, 0);
    HDC memory = CreateCompatibleDC(hdc);
    if (bitmap && memory) {
      HGDIOBJ old = SelectObject(memory, bitmap);
      GDI::cDC pictureDC(memory, false);
      skin.DrawScrollBar(pictureDC, cRect(0, 0, strip.Width(), strip.Height()), isVertical ? 1 : 0, info,
                         pressed ? m_pressedScrollPart : 0);
      BitBlt(hdc, strip.left, strip.top, strip.Width(), strip.Height(), memory, 0, 0, SRCCOPY);
      SelectObject(memory, old);
    }
    if (memory) DeleteDC(memory);
    if (bitmap) DeleteObject(bitmap);
  };
  if (vertical) {
    paintBar(cRect(r.right - cxV, r.top, r.right, r.bottom - (horizontal ? cyH : 0)), SB_VERT, true,
             m_pressedScrollBar == 1);
  }
  if (horizontal) {
    paintBar(cRect(r.left, r.bottom - cyH, r.right - (vertical ? cxV : 0), r.bottom), SB_HORZ, false,
             m_pressedScrollBar == 2);
  }
  if (vertical && horizontal) {
    const RECT corner = {r.right - cxV, r.bottom - cyH, r.right, r.bottom};
    const COLORREF previous = SetBkColor(hdc, ToColorRef(skin.GetColor(Skin::FacePressedColor)));
    ExtTextOutW(hdc, 0, 0, ETO_OPAQUE, &corner, nullptr, 0, nullptr);
    SetBkColor(hdc, previous);
  }
  ReleaseDC(m_handle, hdc);
}

LResult cWindow::OnNcLButtonDown(std::uint32_t hit, tagPOINT* point) {
  // The own scroll bars are the skin's: the system's tracking must not start.
  if (hit == HTHSCROLL) return 0;
  if (hit == HTVSCROLL) return 1;
  return DefaultProc(WM_NCLBUTTONDOWN, hit, MAKELPARAM(point->x, point->y));
}

LResult cWindow::OnCreate(tagCREATESTRUCTW* create) {
  const LResult result = DefaultProc(WM_CREATE, 0, reinterpret_cast<LPARAM>(create));
  if (result >= 0) OnAttach(static_cast<std::uint32_t>(create->style));
  return result;
}

void cWindow::OnDestroy() { DefaultProc(WM_DESTROY, 0, 0); }
void cWindow::OnClose() { DefaultProc(WM_CLOSE, 0, 0); }
void cWindow::OnSize(std::uint32_t type, int width, int height) {
  DefaultProc(WM_SIZE, type, MAKELPARAM(width, height));
}
bool cWindow::OnEraseBackground(GDI::cDC* dc) {
  return DefaultProc(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc->hdc), 0) != 0;
}
bool cWindow::OnPaint() {
  DefaultProc(WM_PAINT, 0, 0);
  return true;
}
void cWindow::SetFont(FontHandle font, bool redraw) {
  m_font = font;
  if (redraw && m_handle) InvalidateRect(m_handle, nullptr, TRUE);
}

void cWindow::OnSetFocus(cWindow* previous) {
  if (cWindow* parent = GetParentObject()) parent->OnChildSetFocus(this, previous);
  DefaultProc(WM_SETFOCUS, reinterpret_cast<WPARAM>(previous ? previous->m_handle : nullptr), 0);
}
void cWindow::OnKillFocus(cWindow* next) {
  if (cWindow* parent = GetParentObject()) parent->OnChildKillFocus(this, next);
  DefaultProc(WM_KILLFOCUS, reinterpret_cast<WPARAM>(next ? next->m_handle : nullptr), 0);
}
LResult cWindow::OnChildSetFocus(cWindow* child, cWindow* other) {
  cWindow* parent = GetParentObject();
  return parent ? parent->OnChildSetFocus(child, other) : 0;
}
LResult cWindow::OnChildKillFocus(cWindow* child, cWindow* other) {
  cWindow* parent = GetParentObject();
  return parent ? parent->OnChildKillFocus(child, other) : 0;
}

void cWindow::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  DefaultProc(WM_KEYDOWN, key, MAKELPARAM(repeat, flags));
}
void cWindow::OnMouseMove(std::uint32_t keys, tagPOINT* point) {
  DefaultProc(WM_MOUSEMOVE, keys, MAKELPARAM(point->x, point->y));
}
void cWindow::OnLButtonDown(std::uint32_t keys, tagPOINT* point) {
  DefaultProc(WM_LBUTTONDOWN, keys, MAKELPARAM(point->x, point->y));
}
void cWindow::OnLButtonUp(std::uint32_t keys, tagPOINT* point) {
  DefaultProc(WM_LBUTTONUP, keys, MAKELPARAM(point->x, point->y));
}
bool cWindow::OnTimer(std::uint32_t id, LParam lParam) { return DefaultProc(WM_TIMER, id, lParam) != 0; }

LResult cWindow::WindowProc(std::uint32_t message, WParam wParam, LParam lParam) {
  switch (message) {
    case WM_COMMAND: {
      cWindow* sender = FromHandle(reinterpret_cast<HWND>(lParam));
      const std::uint32_t id = LOWORD(wParam), code = HIWORD(wParam);
      if (sender != nullptr && sender != this && sender->OnCommand(id, code, sender)) return 0;
      if (OnCommand(id, code, sender)) return 0;
      return DefaultProc(message, wParam, lParam);
    }
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      LResult result = 0;
      if (OnNotify(header, &result)) return result;
      cWindow* sender = header ? FromHandle(header->hwndFrom) : nullptr;
      if (sender != nullptr && sender != this && sender->OnNotify(header, &result)) return result;
      return DefaultProc(message, wParam, lParam);
    }
    case WM_TIMER:
      return OnTimer(static_cast<std::uint32_t>(wParam), lParam) ? 0 : DefaultProc(message, wParam, lParam);
    case WM_NCCREATE:
      return OnNcCreate(reinterpret_cast<CREATESTRUCTW*>(lParam)) ? 1 : 0;
    case WM_NCDESTROY:
      OnNcDestroy();
      return 0;
    case WM_NCCALCSIZE:
      return OnNcCalcSize(wParam != 0, lParam);
    case WM_NCPAINT:
      OnNcPaint(reinterpret_cast<void*>(wParam));
      return 0;
    case WM_NCLBUTTONDOWN: {
      POINT point = PointOf(lParam);
      return OnNcLButtonDown(static_cast<std::uint32_t>(wParam), &point);
    }
    case WM_CREATE:
      return OnCreate(reinterpret_cast<CREATESTRUCTW*>(lParam));
    case WM_DESTROY:
      OnDestroy();
      return 0;
    case WM_CLOSE:
      OnClose();
      return 0;
    case WM_SIZE:
      OnSize(static_cast<std::uint32_t>(wParam), LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_ERASEBKGND: {
      GDI::cDC dc(reinterpret_cast<HDC>(wParam), false);
      return OnEraseBackground(&dc) ? 1 : 0;
    }
    case WM_PAINT:
      return OnPaint() ? 1 : 0;
    case WM_GETFONT:
      return reinterpret_cast<LResult>(GetFont());
    case WM_SETFONT:
      SetFont(reinterpret_cast<HFONT>(wParam), lParam != 0);
      return 0;
    case WM_SETFOCUS:
      OnSetFocus(FromHandle(reinterpret_cast<HWND>(wParam)));
      return 0;
    case WM_KILLFOCUS:
      OnKillFocus(FromHandle(reinterpret_cast<HWND>(wParam)));
      return 0;
    case WM_KEYDOWN:
      OnKeyDown(static_cast<std::uint32_t>(wParam), LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: {
      POINT point = PointOf(lParam);
      const auto keys = static_cast<std::uint32_t>(wParam);
      if (message == WM_MOUSEMOVE) OnMouseMove(keys, &point);
      else if (message == WM_LBUTTONDOWN) OnLButtonDown(keys, &point);
      else OnLButtonUp(keys, &point);
      return 0;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
      Skin::cSkin* skin = m_skin ? m_skin : Skin::GetCurrentSkin();
      if (skin == nullptr) return DefaultProc(message, wParam, lParam);
      HDC dc = reinterpret_cast<HDC>(wParam);
      auto paint = [&](int text, int back) {
        SetTextColor(dc, ToColorRef(skin->GetColor(text)));
        SetBkColor(dc, ToColorRef(skin->GetColor(back)));
      };
      switch (message) {
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLORDLG:
          paint(Skin::FaceTextColor, Skin::FaceColor);
          return reinterpret_cast<LResult>(skin->FaceBrush.handle);
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
          paint(Skin::WindowTextColor, Skin::WindowBackColor);
          return reinterpret_cast<LResult>(skin->WindowBrush.handle);
        case WM_CTLCOLORBTN:
          return reinterpret_cast<LResult>(skin->PressedBrush.handle);
        case WM_CTLCOLORSCROLLBAR:
          return reinterpret_cast<LResult>(skin->WindowBrush.handle);
        default:
          paint(Skin::WindowTextColor, Skin::FaceColor);
          return reinterpret_cast<LResult>(skin->FaceBrush.handle);
      }
    }
    default:
      return DefaultProc(message, wParam, lParam);
  }
}

cWindow* cWindow::GetParentObject() const { return m_handle ? FromHandle(GetParent(m_handle)) : nullptr; }
cWindow* cWindow::GetFocusObject() const { return FromHandle(GetFocus()); }

void cWindow::SendCommand(std::uint32_t code, cWindow* sender) {
  if (sender && sender->m_handle) {
    SendMessageW(m_handle, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(sender->m_handle), code),
                 reinterpret_cast<LPARAM>(sender->m_handle));
  } else {
    SendMessageW(m_handle, WM_COMMAND, MAKEWPARAM(0, code), 0);
  }
}

bool cWindow::Show(bool show) {
  const bool visible = (GetWindowLongPtrW(m_handle, GWL_STYLE) & WS_VISIBLE) != 0;
  if (visible == show) return false;
  return ShowWindow(m_handle, show ? SW_SHOWNA : SW_HIDE) != 0;
}

void cWindow::ModifyStyle(std::uint32_t remove, std::uint32_t add) {
  const LONG_PTR style = GetWindowLongPtrW(m_handle, GWL_STYLE);
  const LONG_PTR changed = (style & ~LONG_PTR(remove)) | LONG_PTR(add);
  if (changed != style) SetWindowLongPtrW(m_handle, GWL_STYLE, changed);
}

void cWindow::SetSkin(Skin::cSkin* skin) {
  m_skin = skin;
  if (m_handle) InvalidateRect(m_handle, nullptr, TRUE);
  if (skin != nullptr && Skin::GetCurrentSkin() != nullptr) {
    g_splitterWidth = g_splitterHeight = (Skin::GetCurrentSkin()->FontHeight / 3 + 1) / 2 * 2;
  }
}

LResult cCommonControl::DefaultProc(std::uint32_t message, WParam wParam, LParam lParam) {
  if (m_previousProc == nullptr) return DefWindowProcW(m_handle, message, wParam, lParam);
  return CallWindowProcW(reinterpret_cast<WNDPROC>(m_previousProc), m_handle, message, wParam, lParam);
}
FontHandle cCommonControl::GetFont() { return reinterpret_cast<HFONT>(DefaultProc(WM_GETFONT, 0, 0)); }
void cCommonControl::SetFont(FontHandle font, bool redraw) {
  m_font = font;
  DefaultProc(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw ? 1 : 0);
}

}  // namespace Window
