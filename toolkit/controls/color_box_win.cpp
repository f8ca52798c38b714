/*
 * Keeps one colour and mirrors its alpha on a linked slider, either the box's own or one handed
 * in. Setting the colour or the alpha moves the slider; the slider's scroll messages come back
 * through SetAlpha and go on to the parent. Presses and the space bar leave the colour alone and
 * only send a code, during which the parent can read the box's fields. Style, layout and painting
 * all depend on the window, so OnAttach has to run first.
 */
#include <windows.h>

#include <algorithm>

#include "raster/canvas.h"
#include "raster/fill.h"
#include "raster/gdi_win.h"
#include "toolkit/controls/color_box.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/core/parent_paint.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/skin/skin_parts.h"

namespace Window {

namespace {
cPoint PointOf(const tagPOINT* p) { return p ? cPoint{p->x, p->y} : cPoint{}; }
}  // namespace

// The box paints its whole window: a page may draw it with its other plain controls.
const bool g_plainColorBox = (AddPlainPaintingClass(typeid(cColorBox)), true);

cColorBox::cColorBox() = default;
// The slider's window belongs to the parent, its object to the box: it goes with the box.
cColorBox::~cColorBox() {
  if (alphaSlider.GetHandle() && IsWindow(alphaSlider.GetHandle())) alphaSlider.Destroy();
}

std::uint32_t cColorBox::Style() const {
  // The low 16 bits hold the control's own flags. Without a window none is set, so the box then
  // counts as having no button.
  return m_handle ? std::uint32_t(GetWindowLongW(m_handle, GWL_STYLE)) & 0xFFFF : 0;
}

cRect cColorBox::ButtonStrip() const {
  RECT c{};
  if (m_handle) GetClientRect(m_handle, &c);
  // As wide as a vertical scroll bar: with a client width of 100 and a metric of 17 it spans 83 to
  // 100. The button style is not checked here.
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
  // Only the top byte changes: 0xFF336699 with alpha 0x80 becomes 0x80336699.
  color = (color & 0x00FFFFFFu) | (std::uint32_t(alpha) << 24);
  if (sliderLink && sliderLink->GetHandle()) sliderLink->SetValue(alpha);
  Repaint(false);
}

void cColorBox::NotifyQuickPick() { SendCode(kCodeQuickPick); }
void cColorBox::NotifyEdit() { SendCode(kCodeEdit); }

void cColorBox::SetLinkedSlider(cSlider* slider) {
  // Null just drops the link. Otherwise the range is set before the value, so that an alpha of
  // 0..255 meets a range that holds it.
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
  if (!m_handle) return;
  // A dialog control taken over keeps none of its own class's low style bits.
  wchar_t className[64] = {};
  ::GetClassNameW(m_handle, className, 64);
  const DWORD oldStyle = DWORD(GetWindowLongW(m_handle, GWL_STYLE));
  DWORD style = oldStyle;
  // Low style bits mean something else in another class: a check box's BS_CHECKBOX is 2, which
  // would read here as the alpha slider flag. The caller's extraStyle is added afterwards and so
  // survives the mask.
  if (lstrcmpiW(className, reinterpret_cast<const wchar_t*>(GetClassName())) != 0) style &= 0xFFFF0000u;
  style |= extraStyle | WS_TABSTOP;
  if (style != oldStyle) SetWindowLongW(m_handle, GWL_STYLE, LONG(style));
  const DWORD oldEx = DWORD(GetWindowLongW(m_handle, GWL_EXSTYLE));
  const DWORD ex = oldEx & ~DWORD(WS_EX_STATICEDGE | WS_EX_CLIENTEDGE | WS_EX_WINDOWEDGE);
  if (ex != oldEx) {
    SetWindowLongW(m_handle, GWL_EXSTYLE, LONG(ex));
    // Windows keeps the old frame measurements until SWP_FRAMECHANGED makes it work them out
    // again.
    SetWindowPos(m_handle, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
  // Keeps OnWindowPosChanged from moving the slider while both windows are being laid out here.
  creating = true;
  if ((style & kStyleAlphaSlider) && !alphaSlider.GetHandle()) {
    RECT r{};
    GetWindowRect(m_handle, &r);
    HWND parent = GetParent(m_handle);
    // The slider is a sibling of the box, so its place must be in the parent's coordinates, not
    // the screen's.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    // The box gives up most of its width to the slider beside it.
    const LONG width = r.right - r.left, height = r.bottom - r.top;
    // Widths up to 127 keep 50 pixels, wider boxes two fifths: a width of 200 keeps 80, and the
    // slider takes the 118 left after a gap of 2.
    const LONG kept = 2 * width < 255 ? 50 : 2 * width / 5;
    SetWindowPos(m_handle, nullptr, 0, 0, kept, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const LONG left = r.left + kept + 2;
    // A box 40 wide still keeps 50, which puts left beyond its old right edge; the maximum makes
    // the slider's width zero instead of negative.
    const cRect place{left, r.top, std::max(left, LONG(r.right)), r.bottom};
    alphaSlider.hasResetButton = true;
    if (alphaSlider.Create(0, u"", WS_CHILD | WS_VISIBLE | 0x18, place, parent, 0, nullptr)) {
      // Puts the slider directly behind the box in z-order, the order in which a dialog walks its
      // controls.
      SetWindowPos(alphaSlider.GetHandle(), m_handle, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      alphaSlider.SetByteRange();
      SetLinkedSlider(&alphaSlider);
    }
  }
  creating = false;
  Repaint(false);
}

std::uint32_t cColorBox::OnGetDlgCode(std::uint32_t, tagMSG*) { return DLGC_BUTTON; }

void cColorBox::OnWindowPosChanged(tagWINDOWPOS* position) {
  // Windows does not move a sibling along with the box, so the box's own slider is moved here, its
  // size unchanged. A slider linked from outside is left alone, as is one the owner places.
  if (!creating && (Style() & kStyleAlphaSlider) && alphaSlider.GetHandle() && !(Style() & kStyleOwnerPlacesSlider)) {
    RECT r{};
    GetWindowRect(m_handle, &r);
    MapWindowPoints(nullptr, GetParent(m_handle), reinterpret_cast<POINT*>(&r), 2);
    SetWindowPos(alphaSlider.GetHandle(), nullptr, r.right, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  cWindow::OnWindowPosChanged(position);
}

bool cColorBox::OnPaint() {
  PAINTSTRUCT paint;
  POINT at{};
  HDC parentDC = ParentPaintTarget(m_handle, &at);
  // With a DC from the parent there is no BeginPaint, so EndPaint is skipped too, and the result
  // is copied to the offset in at.
  HDC hdc = parentDC ? parentDC : BeginPaint(m_handle, &paint);
  RECT client{};
  GetClientRect(m_handle, &client);
  Skin::cSkin* skin = m_skin ? m_skin : Skin::GetCurrentSkin();
  // From the thread's set of pictures, as the basic controls paint: no DIB made per paint.
  const GDI::cScratchPictureDC scratch(SIZE{client.right, client.bottom});
  if (skin && scratch.Get() != nullptr) {
    GDI::cPictureDC& picture = *scratch.Get();
    const bool hasButton = (Style() & kStyleButton) != 0;
    Skin::cColorBoxParts parts;
    parts.Box = GDI::FromRECT(client);
    parts.Button = hasButton ? ButtonStrip() : cRect{};
    parts.Swatch = parts.Box;
    if (hasButton) parts.Swatch.right = parts.Button.left;
    parts.Style = Style();
    parts.HasButton = hasButton;
    parts.Color = color;
    parts.Focused = GetFocus() == m_handle;
    // 3 is disabled, 2 hot while the box holds the capture, 1 hot without it, 0 neither.
    if (!IsWindowEnabled(m_handle)) parts.State = 3;
    else parts.State = buttonHot ? (GetCapture() == m_handle ? 2 : 1) : 0;
    parts.CheckerSize = checkerSize;
    parts.OwnCheckerColors = ownCheckerColors;
    parts.CheckerColors[0] = checkerColors[0];
    parts.CheckerColors[1] = checkerColors[1];
    Painter::cColorOnGridFill fill;
    fill.color = color;
    fill.cellWidth = fill.cellHeight = checkerSize;
    fill.gridColorA = ownCheckerColors ? checkerColors[0] : skin->GetColor(Skin::CheckerColor1);
    fill.gridColorB = ownCheckerColors ? checkerColors[1] : skin->GetColor(Skin::CheckerColor2);
    // The parts keep a pointer to this local fill, so it must live until DrawColorBox returns.
    parts.Fill = &fill;
    // GDI may still be batching calls for this picture; they must finish before the canvas writes
    // to its pixels.
    GdiFlush();
    Painter::cCanvas canvas(picture.picture);
    skin->DrawColorBox(canvas, parts);
    GdiFlush();
    BitBlt(hdc, at.x, at.y, client.right, client.bottom, picture.hdc, 0, 0, SRCCOPY);
  }
  if (parentDC == nullptr) EndPaint(m_handle, &paint);
  return true;
}

void cColorBox::OnHScroll(std::uint32_t code, std::uint32_t position, cWindow* bar) {
  if (!sliderLink || bar != sliderLink) return;
  // Clamped before the cast, since a byte would turn 256 into 0.
  SetAlpha(std::uint8_t(std::clamp(sliderLink->value, 0, 255)));
  // Holds the slider's flag only while the parent handles the code, and is cleared right after.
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
  // OnPaint asks for the focus itself, so a repaint is enough to show the change.
  Repaint(false);
  if (sliderLink && sliderLink->GetHandle()) InvalidateRect(sliderLink->GetHandle(), nullptr, FALSE);
}
void cColorBox::OnKillFocus(cWindow* next) {
  cWindow::OnKillFocus(next);
  Repaint(false);
  if (sliderLink && sliderLink->GetHandle()) InvalidateRect(sliderLink->GetHandle(), nullptr, FALSE);
}

void cColorBox::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  if (key != VK_SPACE) {
    cWindow::OnKeyDown(key, repeat, flags);
    return;
  }
  const bool ctrl = IsKeyDown(VK_CONTROL);
  // Space gives the keyboard both requests: plain for the quick pick, with Ctrl for the full edit.
  // A box without the button sends the edit either way.
  if ((Style() & kStyleButton) && !ctrl) NotifyQuickPick();
  else NotifyEdit();
}

void cColorBox::OnMouseMove(std::uint32_t keys, tagPOINT* point) {
  const cPoint p = PointOf(point);
  // While captured, the highlight follows the whole client area. Otherwise it starts over the
  // button strip and lasts until the mouse leaves the window, even if it moves on to the swatch.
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
    // Stops further moves from asking for the leave message again until it has come.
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
    // Painted at once, because NotifyQuickPick does not return until the parent has finished with
    // it. The capture is taken first, as OnPaint needs it to show the pressed state.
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
    // The next move over the strip can then ask for a leave message again.
    hoverTracking = false;
    Repaint(false);
    const cPoint p = PointOf(point);
    if (!ButtonStrip().Contains(p.x, p.y)) NotifyEdit();
  }
  cWindow::OnLButtonUp(keys, point);
}

void cColorBox::OnRButtonDown(std::uint32_t keys, tagPOINT* point) {
  // Right presses send the same codes as left ones; this flag, set before the send, lets the
  // parent tell them apart.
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
