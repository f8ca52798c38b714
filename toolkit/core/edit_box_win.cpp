#include <windows.h>

#include "toolkit/core/edit_box.h"

#include <cstdio>
#include <string>
#include <vector>

#include "raster/canvas.h"
#include "raster/gdi_win.h"
#include "toolkit/core/edit_header_model.h"
#include "toolkit/core/skin/skin.h"

namespace Window {

namespace {

SpinBuddyTest g_spinBuddyTest = nullptr;

bool KeyHeld(int key) { return GetKeyState(key) < 0; }

}  // namespace

void SetSpinBuddyTest(SpinBuddyTest test) { g_spinBuddyTest = test; }

void cEditBox::OnAttach(std::uint32_t extraStyle) {
  cCommonControl::OnAttach(extraStyle);
  Skin::cSkin* skin = m_skin ? m_skin : Skin::GetCurrentSkin();
  if (m_handle && skin)
    SendMessageW(m_handle, WM_SETFONT, reinterpret_cast<WPARAM>(skin->GetFont(Skin::FontNormal)), TRUE);
}

bool cEditBox::PreTranslateMessage(tagMSG* message) {
  if (message == nullptr || message->message != WM_KEYDOWN || message->hwnd != m_handle) return false;
  const std::uint32_t key = static_cast<std::uint32_t>(message->wParam);
  const bool control = KeyHeld(VK_CONTROL), shift = KeyHeld(VK_SHIFT), alt = KeyHeld(VK_MENU);
  bool own = false;
  if (control) {
    own =
        key == VK_INSERT || key == 'A' || key == 'C' || key == 'V' || key == 'X' || key == 'Y' || key == 'Z';
    if (!own) return false;
  } else if (shift && (key == VK_INSERT || key == VK_DELETE)) {
    own = true;
  } else if (alt) {
    return false;
  } else {
    own = (GetWindowLongPtrW(m_handle, GWL_STYLE) & WS_POPUP) != 0;
  }
  if (!own) return false;
  TranslateMessage(message);
  DispatchMessageW(message);
  return true;
}

bool cEditBox::OnCommand(std::uint32_t, std::uint32_t code, cWindow*) {
  return m_settingText && (code == EN_CHANGE || code == EN_UPDATE);
}

void cEditBox::OnNcPaint(void* region) {
  const LONG_PTR style = GetWindowLongPtrW(m_handle, GWL_STYLE);
  if (!(style & WS_CHILD) || (style & (WS_BORDER | WS_DLGFRAME | WS_VSCROLL | WS_HSCROLL)) ||
      m_skin == nullptr) {
    cCommonControl::OnNcPaint(region);
    return;
  }
  const bool whole = region == reinterpret_cast<void*>(1) || region == nullptr;
  DWORD flags = DCX_WINDOW | DCX_PARENTCLIP;
  HRGN clip = nullptr;
  if (!whole) {
    // GetDCEx takes the copy over; the message's region stays the system's.
    flags |= DCX_INTERSECTRGN;
    clip = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(clip, static_cast<HRGN>(region), nullptr, RGN_COPY);
  }
  HDC hdc = GetDCEx(m_handle, clip, flags);
  if (hdc == nullptr) {
    if (clip) DeleteObject(clip);
    return;
  }
  RECT window{}, client{};
  GetWindowRect(m_handle, &window);
  GetClientRect(m_handle, &client);
  MapWindowPoints(m_handle, nullptr, reinterpret_cast<POINT*>(&client), 2);
  const int width = window.right - window.left, height = window.bottom - window.top;
  ExcludeClipRect(hdc, client.left - window.left, client.top - window.top, client.right - window.left,
                  client.bottom - window.top);
  const GDI::cScratchPictureDC scratch(SIZE{width, height});
  if (width > 0 && height > 0 && scratch.Get()) {
    GDI::cPictureDC& picture = *scratch.Get();
    Painter::cCanvas canvas(picture.picture);
    canvas.Clear(m_skin->GetColor(Skin::FaceColor));
    HWND next = GetWindow(m_handle, GW_HWNDNEXT);
    const bool spinBuddy = next && g_spinBuddyTest && g_spinBuddyTest(FromHandle(next), this);
    const bool focused = GetFocusObject() == this;
    m_skin->DrawEditFrame(canvas, cRect(0, 0, width, height), std::uint32_t(style),
                          std::int32_t(GetWindowLongPtrW(m_handle, GWL_EXSTYLE)), spinBuddy, focused);
    BitBlt(hdc, 0, 0, width, height, picture.hdc, 0, 0, SRCCOPY);
  }
  ReleaseDC(m_handle, hdc);
}

bool cEditBox::OnEraseBackground(GDI::cDC* dc) {
  cCommonControl::OnEraseBackground(dc);
  return true;
}

void cEditBox::OnSetFocus(cWindow* previous) {
  cCommonControl::OnSetFocus(previous);
  if (m_handle) RedrawWindow(m_handle, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
}

void cEditBox::OnKillFocus(cWindow* next) {
  cCommonControl::OnKillFocus(next);
  if (m_handle) RedrawWindow(m_handle, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
}

void cEditBox::OnEnable(bool enabled) {
  cCommonControl::OnEnable(enabled);
  if (m_handle) RedrawWindow(m_handle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

bool cEditBox::WantsReturn() {
  return (SendMessageW(m_handle, WM_GETDLGCODE, VK_RETURN, 0) & DLGC_WANTALLKEYS) != 0;
}

void cEditBox::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  if (key == VK_RETURN && !WantsReturn()) {
    SendMessageW(GetParent(m_handle), WM_COMMAND, IDOK, reinterpret_cast<LPARAM>(m_handle));
    return;
  }
  cCommonControl::OnKeyDown(key, repeat, flags);
}

void cEditBox::OnChar(std::uint32_t character, std::uint32_t repeat, std::uint32_t flags) {
  if (character == u'\r' && !WantsReturn()) return;
  cCommonControl::OnChar(character, repeat, flags);
}

bool cEditBox::SetInt(std::int32_t value) {
  wchar_t text[16];
  std::swprintf(text, 16, L"%d", int(value));
  m_settingText = 1;
  const bool done = SetWindowTextW(m_handle, text) != FALSE;
  m_settingText = 0;
  return done;
}

std::int32_t cEditBox::GetInt() const {
  const int length = GetWindowTextLengthW(m_handle);
  if (length <= 0) return 0;
  std::vector<wchar_t> text(std::size_t(length) + 1);
  GetWindowTextW(m_handle, text.data(), length + 1);
  std::u16string copy(text.begin(), text.begin() + length);
  return ParseEditInt(copy.c_str());
}

std::uint32_t cPopupNameEditBox::OnGetDlgCode(std::uint32_t, tagMSG*) { return DLGC_WANTALLKEYS; }

void cPopupNameEditBox::OnSetFocus(cWindow* previous) {
  cancelled = false;
  cEditBox::OnSetFocus(previous);
}

void cPopupNameEditBox::OnKillFocus(cWindow* next) {
  ShowWindow(m_handle, SW_HIDE);
  cEditBox::OnKillFocus(next);
}

void cPopupNameEditBox::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  if (key == VK_RETURN) {
    ShowWindow(m_handle, SW_HIDE);
    return;
  }
  if (key == VK_ESCAPE) {
    cancelled = true;
    ShowWindow(m_handle, SW_HIDE);
    return;
  }
  cEditBox::OnKeyDown(key, repeat, flags);
}

}  // namespace Window
