#include <windows.h>

#include <algorithm>

#include "raster/canvas.h"
#include "raster/gdi_win.h"
#include "toolkit/controls/color_box.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/skin/skin_parts.h"

namespace Window {

namespace {
cPoint PointOf(const tagPOINT* p) { return p ? cPoint{p->x, p->y} : cPoint{}; }
}  // namespace

cColorBox::cColorBox() = default;
cColorBox::~cColorBox() = default;

std::uint32_t cColorBox::Style() const {
  return m_handle ? std::uint32_t(GetWindowLongW(m_handle, GWL_STYLE)) & 0xFFFF : 0;
}

cRect cColorBox::ButtonStrip() const {
  RECT c{};
  if (m_handle) GetClientRect(m_handle, &c);
  return {c.right - GetSystemMetrics(SM_CXVSCROLL), c.top, c.right, c.bottom};
}

bool cColorBox::InEnlargedButton(cPoint p) const {
  if (!(Style() & kStyleButton)) return false;
  cRect b = ButtonStrip();
  b = {b.left - 2, b.top - 2, b.right + 2, b.bottom + 2};
  return b.Contains(p.x, p.y);
}

void cColorBox::SendCode(std::uint32_t code) {
  if (cWindow* parent = GetParentObject())
    SendMessageW(parent->GetHandle(), WM_COMMAND, (WPARAM(GetDlgCtrlID(m_handle)) & 0xFFFF) | (WPARAM(code) << 16),
                 LPARAM(m_handle));
}

void cColorBox::Repaint(bool now) {
  if (!m_handle) return;
  InvalidateRect(m_handle, nullptr, FALSE);
  if (now) UpdateWindow(m_handle);
}

void cColorBox::SetColor(std::uint32_t argb) {
  color = argb;
  if (sliderLink && sliderLink->GetHandle()) sliderLink->SetValue(std::int32_t(color >> 24));
  Repaint(false);
}

void cColorBox::SetAlpha(std::uint8_t alpha) {
  color = (color & 0x00FFFFFFu) | (std::uint32_t(alpha) << 24);
  if (sliderLink && sliderLink->GetHandle()) sliderLink->SetValue(alpha);
  Repaint(false);
}

void cColorBox::NotifyQuickPick() { SendCode(kCodeQuickPick); }
void cColorBox::NotifyEdit() { SendCode(kCodeEdit); }

void cColorBox::SetLinkedSlider(cSlider* slider) {
  sliderLink = slider;
  if (!slider) return;
  slider->linkedWindow = this;
  slider->valueMin = 0;
  slider->valueMax = 255;
  slider->SetByteRange();
  slider->positionMin = 0;
  slider->SetValue(std::int32_t(color >> 24));
}

void cColorBox::OnAttach(std::uint32_t extraStyle) {
  cWindow::OnAttach(extraStyle);
  // Another control's bits in the high part of the low word mean nothing here.
  if (Style() & kStyleAlphaSlider && !alphaSlider.GetHandle()) {
    creating = true;
    RECT r{};
    GetWindowRect(m_handle, &r);
    HWND parent = GetParent(m_handle);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    const cRect place{r.right + 4, r.top, r.right + 4 + 2 * (r.right - r.left), r.bottom};
    if (alphaSlider.CreateControl(0, u"", WS_CHILD | WS_VISIBLE, place, GetParentObject(), 0, false))
      SetLinkedSlider(&alphaSlider);
    creating = false;
  }
  Repaint(false);
}

std::uint32_t cColorBox::OnGetDlgCode(std::uint32_t, tagMSG*) { return DLGC_BUTTON; }

void cColorBox::OnWindowPosChanged(tagWINDOWPOS* position) {
  cWindow::OnWindowPosChanged(position);
  if (creating || !alphaSlider.GetHandle() || (Style() & kStyleOwnerPlacesSlider)) return;
  RECT r{}, s{};
  GetWindowRect(m_handle, &r);
  GetWindowRect(alphaSlider.GetHandle(), &s);
  HWND parent = GetParent(m_handle);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  alphaSlider.MoveTo({r.right + 4, r.top, r.right + 4 + (s.right - s.left), r.bottom});
}

bool cColorBox::OnPaint() {
  PAINTSTRUCT paint;
  HDC hdc = BeginPaint(m_handle, &paint);
  RECT client{};
  GetClientRect(m_handle, &client);
  Skin::cSkin* skin = m_skin ? m_skin : Skin::GetCurrentSkin();
  GDI::cPictureDC picture;
  if (skin && client.right > 0 && client.bottom > 0 && picture.Create(SIZE{client.right, client.bottom})) {
    const bool hasButton = (Style() & kStyleButton) != 0;
    Skin::cColorBoxParts parts;
    parts.Box = GDI::FromRECT(client);
    parts.Button = hasButton ? ButtonStrip() : cRect{};
    parts.Swatch = parts.Box;
    if (hasButton) parts.Swatch.right = parts.Button.left;
    parts.Color = color;
    parts.Focused = GetFocus() == m_handle;
    if (!IsWindowEnabled(m_handle)) parts.State = 3;
    else parts.State = buttonHot ? (GetCapture() == m_handle ? 2 : 1) : 0;
    GdiFlush();
    Painter::cCanvas canvas(picture.picture);
    skin->DrawColorBox(canvas, parts);
    GdiFlush();
    BitBlt(hdc, 0, 0, client.right, client.bottom, picture.hdc, 0, 0, SRCCOPY);
  }
  EndPaint(m_handle, &paint);
  return true;
}

void cColorBox::OnHScroll(std::uint32_t code, std::uint32_t position, cWindow* bar) {
  if (!sliderLink || bar != sliderLink) return;
  SetAlpha(std::uint8_t(std::clamp(sliderLink->value, 0, 255)));
  reportingPress = sliderLink->reportingPress;
  SendCode(kCodeAlpha);
  reportingPress = false;
}

void cColorBox::OnVScroll(std::uint32_t code, std::uint32_t position, cWindow* bar) {
  if (!sliderLink || bar != sliderLink) return;
  SetAlpha(std::uint8_t(std::min<std::uint32_t>(position, 255)));
  SendCode(kCodeAlpha);
}

void cColorBox::OnSetFocus(cWindow* previous) {
  cWindow::OnSetFocus(previous);
  Repaint(false);
}
void cColorBox::OnKillFocus(cWindow* next) {
  cWindow::OnKillFocus(next);
  Repaint(false);
}

void cColorBox::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  if (key != VK_SPACE) {
    cWindow::OnKeyDown(key, repeat, flags);
    return;
  }
  const bool ctrl = IsKeyDown(VK_CONTROL);
  if ((Style() & kStyleButton) && !ctrl) NotifyQuickPick();
  else NotifyEdit();
}

void cColorBox::OnMouseMove(std::uint32_t keys, tagPOINT* point) {
  const cPoint p = PointOf(point);
  if (GetCapture() == m_handle) {
    RECT c{};
    GetClientRect(m_handle, &c);
    const bool hot = GDI::FromRECT(c).Contains(p.x, p.y);
    if (hot != buttonHot) {
      buttonHot = hot;
      Repaint(false);
    }
  } else if (!hoverTracking && ButtonStrip().Contains(p.x, p.y)) {
    TrackMouseLeave();
    hoverTracking = true;
    if (!buttonHot) {
      buttonHot = true;
      Repaint(false);
    }
  }
  cWindow::OnMouseMove(keys, point);
}

void cColorBox::OnMouseLeave() {
  if (buttonHot) {
    buttonHot = false;
    Repaint(false);
  }
  hoverTracking = false;
}

void cColorBox::OnLButtonDown(std::uint32_t keys, tagPOINT* point) {
  rightRequest = false;
  const cPoint p = PointOf(point);
  if (InEnlargedButton(p)) {
    buttonHot = true;
    SetCapture();
    Repaint(true);
    NotifyQuickPick();
  } else {
    NotifyEdit();
  }
  cWindow::OnLButtonDown(keys, point);
}

void cColorBox::OnLButtonUp(std::uint32_t keys, tagPOINT* point) {
  rightRequest = false;
  if (GetCapture() == m_handle) {
    ReleaseCapture();
    hoverTracking = false;
    Repaint(false);
    const cPoint p = PointOf(point);
    if (!ButtonStrip().Contains(p.x, p.y)) NotifyEdit();
  }
  cWindow::OnLButtonUp(keys, point);
}

void cColorBox::OnRButtonDown(std::uint32_t keys, tagPOINT* point) {
  rightRequest = true;
  if (InEnlargedButton(PointOf(point))) NotifyQuickPick();
  else NotifyEdit();
}

void cColorBox::OnRButtonUp(std::uint32_t keys, tagPOINT* point) {
  rightRequest = true;
  const cPoint p = PointOf(point);
  if (!ButtonStrip().Contains(p.x, p.y)) NotifyEdit();
}

}  // namespace Window
