/*
 * Draws and drives a horizontal slider and a progress bar. The slider holds a position and a value
 * side by side: mouse input sets the position and derives the value, while SetValue goes the other
 * way. A press stores its part in dragMode, which decides what later moves and the release do
 * while the window holds the capture. Changes go to the first taker among owner, combo box and
 * linked window, else to the parent, which also hears the end of a drag. The progress bar only
 * stores a position, redraws and may show or hide itself.
 */
#include <windows.h>
#include <commctrl.h>

#include "raster/gdi_win.h"
#include "resources/resource_ids.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/controls/slider.h"
#include "toolkit/core/parent_paint.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/skin/skin_parts.h"
#include "toolkit/core/tool_tip.h"
#include "toolkit/core/ui_text.h"

namespace Window {

namespace {
cPoint PointOf(const tagPOINT* p) { return p ? cPoint{p->x, p->y} : cPoint{}; }

// The tool record as the common controls of every version take it.
constexpr UINT kToolInfoSize = 72;

// A reset button that would put back the value already shown does nothing and looks so:
// a click there changed nothing a user could see, yet told the page of a change.
bool NothingToReset(const cSlider& slider) { return slider.value == slider.resetValue; }

// The reset button's tip on the shared tip window, over the button's rectangle, in the
// language of now; added the first time.
void TipResetButton(const cSlider& slider, const cRect& button) {
  cToolTip* shared = GetSharedToolTip();
  HWND tip = shared ? shared->GetHandle() : nullptr;
  HWND window = slider.GetHandle();
  if (!tip || !window || !slider.hasResetButton) return;
  TTTOOLINFOW info = {};
  // The window and the number 1 identify the tool, so each slider has one entry in the shared tip
  // window. lpszText is still null during the query, so no text is copied back.
  info.cbSize = kToolInfoSize;
  info.hwnd = window;
  info.uId = 1;
  const bool known = SendMessageW(tip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info)) != 0;
  // These fields are set after the query, which fills the record when the tool is known.
  // TTF_SUBCLASS lets the tip window watch the slider's mouse messages by itself.
  info.uFlags = TTF_SUBCLASS;
  info.rect = RECT{button.left, button.top, button.right, button.bottom};
  info.hinst = GetToolkitInstance();
  // The language's own "Reset", without its access key.
  Container::cWideString text;
  if (!GetUITextPlain(IDC_RESET, text)) text = u"Reset";
  // The record only points at the local string, which lives until the messages below have
  // returned.
  info.lpszText = const_cast<wchar_t*>(reinterpret_cast<const wchar_t*>(text.c_str()));
  if (!known) {
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    return;
  }
  // A known tool gets its rectangle and text renewed, since the slider's size or the language may
  // have changed since the last call.
  SendMessageW(tip, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&info));
  SendMessageW(tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
}
}  // namespace

// The slider paints its whole window: a page may draw it with its other plain controls.
const bool g_plainSlider = (AddPlainPaintingClass(typeid(cSlider)), true);

cSlider::cSlider() = default;
cSlider::~cSlider() = default;

std::int32_t cSlider::GetClientWidth() const {
  // A client area starts at 0, so its right edge is the width; without a window it is 0.
  RECT client{};
  if (m_handle) GetClientRect(m_handle, &client);
  return client.right;
}

cSliderRange cSlider::Range() const { return cSliderRange{squareLaw, valueMin, valueMax, positionMin, positionMax}; }

std::int32_t cSlider::ValueToPosition(std::int32_t v) const {
  return SliderValueToPosition(Range(), GetClientWidth(), v);
}
std::int32_t cSlider::PositionToValue(std::int32_t p) const {
  return SliderPositionToValue(Range(), GetClientWidth(), p);
}
float cSlider::PositionToValueFloat(std::int32_t p) const {
  return SliderPositionToValueFloat(Range(), GetClientWidth(), p);
}

cSliderGeometry cSlider::GetGeometry() const {
  RECT client{};
  if (m_handle) GetClientRect(m_handle, &client);
  // The window's own skin comes first, then the current one; with neither, the layout is computed
  // with a font height of 0.
  Skin::cSkin* skin = m_skin ? m_skin : Skin::GetCurrentSkin();
  return ComputeSliderGeometry(GDI::FromRECT(client), skin ? skin->FontHeight : 0, hasResetButton, position,
                               positionMin, positionMax);
}

std::int32_t cSlider::HitTest(cPoint point) const { return SliderHitTest(GetGeometry(), hasResetButton, point); }

void cSlider::Repaint(bool now) {
  if (!m_handle) return;
  InvalidateRect(m_handle, nullptr, FALSE);
  if (now) UpdateWindow(m_handle);
}

// The value is stored as given, without a clamp here.
void cSlider::SetValue(std::int32_t v) {
  value = v;
  floatValue = float(v);
  position = ValueToPosition(v);
  Repaint(false);
}

void cSlider::SetByteRange() {
  if (squareLaw) {
    valueMin = 0;
    valueMax = 255;
    positionMin = 0;
    positionMax = GetClientWidth();
  } else {
    // The linear case changes only the position limits; valueMin and valueMax stay as they were
    // set.
    positionMin = 0;
    positionMax = 255;
  }
  resetValue = 255;
  resetValueFloat = 255.0f;
}

void cSlider::Reset() {
  // The capture goes first, so later mouse moves count as hovering and no longer drag the slider.
  if (m_handle && GetCapture() == m_handle) ReleaseCapture();
  dragMode = 0;
  drag = cDragRecord{};
  hotPart = buttonState = thumbState = 0;
  leaveTracking = reportingPress = false;
}

bool cSlider::Notify(std::uint32_t code, std::int32_t pos) {
  if (code == SB_THUMBPOSITION) return false;
  if (owner != nullptr) {
    // The owner is called directly and gets the whole 32-bit position. The message routes have
    // room for only its low 16 bits.
    owner->OnHScroll(code, std::uint32_t(pos), this);
    return true;
  }
  if (linkedCombo != nullptr) {
    Container::cWideString text;
    // The combo box gets the value as text, and its parent then gets a WM_COMMAND with the combo's
    // ID and handle, as if the combo itself had reported the change.
    text.Format(u"%d", value);
    linkedCombo->SetText(text.c_str());
    HWND combo = linkedCombo->GetHandle();
    if (cWindow* parent = linkedCombo->GetParentObject()) {
      SendMessageW(parent->GetHandle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), 1),
                   reinterpret_cast<LPARAM>(combo));
    }
    return true;
  }
  if (linkedWindow != nullptr) {
    SendMessageW(linkedWindow->GetHandle(), WM_HSCROLL, code | (WPARAM(std::uint16_t(pos)) << 16),
                 reinterpret_cast<LPARAM>(m_handle));
    return true;
  }
  return false;
}

void cSlider::SendToParent(std::uint32_t code) {
  if (cWindow* parent = GetParentObject())
    SendMessageW(parent->GetHandle(), WM_HSCROLL, code | (WPARAM(std::uint16_t(position)) << 16),
                 reinterpret_cast<LPARAM>(m_handle));
}

void cSlider::NotifyTrack() {
  // A false answer from Notify means that no taker is set, and only then does the parent receive
  // the tracking message.
  if (!Notify(SB_THUMBTRACK, position)) SendToParent(SB_THUMBTRACK);
}

void cSlider::OwnerSelectsAll() {
  // The range 0 to -1 selects the whole text when the owner is an edit field.
  if (owner != nullptr) owner->DefaultProc(EM_SETSEL, 0, -1);
}

void cSlider::OnLButtonDown(std::uint32_t keys, tagPOINT* point) {
  const cSliderGeometry g = GetGeometry();
  const cPoint p = PointOf(point);
  // A track less than one unit wide leaves no room for a thumb, so such a slider starts no drag.
  if (g.track.Width64() >= 1) {
    const std::int32_t part = SliderHitTest(g, hasResetButton, p);
    drag.owner = this;
    if (part == 1) {
      if (GetParentObject() != nullptr) {
        // A press on the thumb reports the unchanged position. The flag is set only during that
        // call, so a handler can tell the press from a real movement.
        reportingPress = true;
        NotifyTrack();
        reportingPress = false;
      }
      dragStartPosition = position;
      dragMode = 1;
      BeginMouseDrag(drag, p, 1);
      thumbState = 2;
      SetFocus();
      Repaint(false);
    } else if (part == 2) {
      // A click on the track jumps to that point first. dragStartPosition is taken after the jump,
      // so a drag that follows goes on from the new position.
      position = SliderTrackPosition(g.track, positionMin, positionMax, p.x);
      value = PositionToValue(position);
      floatValue = PositionToValueFloat(position);
      Repaint(false);
      NotifyTrack();
      dragMode = 2;
      BeginMouseDrag(drag, p, 2);
      dragStartPosition = position;
      SetFocus();
    } else if (part == 3) {
      // A press on the button changes nothing yet; the release decides whether to reset.
      dragMode = 3;
      buttonState = 2;
      BeginMouseDrag(drag, p, 3);
      SetFocus();
      Repaint(false);
    }
    if (part != 0) OwnerSelectsAll();
  }
  cWindow::OnLButtonDown(keys, point);
}

void cSlider::OnMouseMove(std::uint32_t keys, tagPOINT* point) {
  const cPoint p = PointOf(point);
  const cSliderGeometry g = GetGeometry();
  if (GetCapture() != m_handle) {
    if (!leaveTracking) {
      TrackMouseLeave();
      leaveTracking = true;
    }
    const std::int32_t part = SliderHitTest(g, hasResetButton, p);
    // For the thumb and the button alike, state 1 means the mouse is over it and 2 means it is
    // pressed.
    const std::int32_t thumb = part == 1 ? 1 : 0;
    bool changed = thumb != thumbState;
    thumbState = thumb;
    if (part != hotPart) {
      hotPart = part;
      buttonState = part == 3 ? 1 : 0;
      changed = true;
      // The tip is renewed as the mouse enters the button, before it can appear, so its text is in
      // the current language.
      if (part == 3) TipResetButton(*this, g.button);
    }
    if (changed) Repaint(false);
  } else if (!(p == drag.current)) {
    if (dragMode == 3) {
      // The button looks pressed only while the mouse is over it, which shows that a release
      // elsewhere cancels the reset.
      const std::int32_t state = hasResetButton && g.button.Contains(p.x, p.y) ? 2 : 1;
      if (state != buttonState) {
        buttonState = state;
        Repaint(false);
      }
    } else if (dragMode == 1 || dragMode == 2) {
      // The position is worked out from the drag's start and the whole distance moved: a drag from
      // x 50 to x 80 passes 30. Adding up single moves instead would collect rounding errors.
      position = SliderDragPosition(dragStartPosition, p.x - drag.start.x, g.track.Width(), positionMin, positionMax);
      value = PositionToValue(position);
      floatValue = PositionToValueFloat(position);
      // The slider is painted before the change is reported, so a slow handler does not hold back
      // the thumb.
      Repaint(true);
      NotifyTrack();
    }
    drag.current = p;
    drag.moved = 1;
  }
  cWindow::OnMouseMove(keys, point);
}

void cSlider::OnLButtonUp(std::uint32_t keys, tagPOINT* point) {
  if (GetCapture() == m_handle) {
    const cPoint p = PointOf(point);
    const cSliderGeometry g = GetGeometry();
    if (dragMode == 1 || dragMode == 2) {
      // After a thumb drag the thumb returns to the hover look if the mouse is still on it,
      // otherwise to the resting look.
      if (dragMode == 1) thumbState = g.thumb.Contains(p.x, p.y) ? 1 : 0;
      // The end of a drag goes straight to the parent, even when an owner or a linked control took
      // the tracking.
      SendToParent(SB_THUMBPOSITION);
      OwnerSelectsAll();
    } else if (dragMode == 3) {
      if (hasResetButton && g.button.Contains(p.x, p.y) && !NothingToReset(*this)) {
        SetValue(resetValue);
        // SetValue has just derived the float from the integer, so the exact one must be stored
        // after it. With a reset value of 1 and a float of 1.5, the other order would leave 1.0.
        floatValue = resetValueFloat;
        // A reset sends the same pair as a drag, first the change and then its end, so handlers
        // need no special case.
        NotifyTrack();
        SendToParent(SB_THUMBPOSITION);
        buttonState = 1;
      } else {
        buttonState = hasResetButton && g.button.Contains(p.x, p.y) ? 1 : 0;
      }
    }
    Repaint(false);
    drag.active = 0;
    ReleaseCapture();
    dragMode = 0;
  }
  cWindow::OnLButtonUp(keys, point);
}

void cSlider::OnMouseLeave() {
  // Only hover looks are cleared; a pressed thumb or button keeps state 2 when the mouse leaves
  // during a drag.
  if (thumbState == 1) {
    thumbState = 0;
    Repaint(false);
  }
  if (buttonState == 1) {
    buttonState = 0;
    Repaint(false);
  }
  hotPart = 0;
  leaveTracking = false;
}

void cSlider::OnSetFocus(cWindow* previous) {
  cWindow::OnSetFocus(previous);
  cWindow* next = owner ? owner : (linkedCombo ? static_cast<cWindow*>(linkedCombo) : linkedWindow);
  // The slider passes the focus on to the control it serves, so typing stays there after a click.
  // OnPaint therefore also counts the focus of these controls as the slider's own.
  if (next != nullptr && next->GetHandle() != nullptr) ::SetFocus(next->GetHandle());
}

void cSlider::OnKillFocus(cWindow* next) {
  cWindow::OnKillFocus(next);
  Repaint(false);
}

void cSlider::OnEnable(bool enabled) {
  cWindow::OnEnable(enabled);
  Repaint(true);
}

void cSlider::OnSize(std::uint32_t type, int width, int height) {
  cWindow::OnSize(type, width, height);
  if (squareLaw) {
    // Under the square law positions are pixels, so the range follows the width. The lower limit
    // of 1 keeps the range from becoming empty when the width is 0.
    positionMin = 0;
    positionMax = width > 1 ? width : 1;
  }
  // The button sits at the right end and moves with the size, so the tip's rectangle must follow.
  if (hasResetButton) TipResetButton(*this, GetGeometry().button);
}

bool cSlider::OnSetCursor(cWindow* window, std::uint32_t hit, std::uint32_t mouseMessage) {
  const bool overThumb = HitTest(GetCursorClientPos()) == 1;
  SetCursor(LoadCursorW(nullptr, overThumb ? IDC_SIZEWE : IDC_ARROW));
  return true;
}

bool cSlider::OnPaint() {
  PAINTSTRUCT paint;
  POINT at{};
  // When a parent's device context is given, the slider draws into it at the offset in at, and
  // BeginPaint and EndPaint are both left out. Otherwise it paints its own window.
  HDC parentDC = ParentPaintTarget(m_handle, &at);
  HDC hdc = parentDC ? parentDC : BeginPaint(m_handle, &paint);
  RECT client{};
  GetClientRect(m_handle, &client);
  Skin::cSkin* skin = m_skin ? m_skin : Skin::GetCurrentSkin();
  const GDI::cScratchPictureDC scratch(SIZE{client.right, client.bottom});
  if (skin && client.right > 0 && client.bottom > 0 && scratch.Get()) {
    GDI::cPictureDC& picture = *scratch.Get();
    const cSliderGeometry g = GetGeometry();
    HWND focus = GetFocus();
    // The handle is checked for null because GetFocus may return null too, and a control without a
    // window would then seem to have the focus.
    auto is = [&](cWindow* w) { return w != nullptr && w->GetHandle() != nullptr && w->GetHandle() == focus; };
    Skin::cSliderParts parts;
    parts.Channel = g.track;
    parts.Thumb = g.thumb;
    parts.Style = std::uint32_t(GetWindowLongW(m_handle, GWL_STYLE));
    parts.Position = position;
    parts.RangeMin = positionMin;
    parts.RangeMax = positionMax;
    parts.Enabled = IsWindowEnabled(m_handle) != FALSE;
    parts.Focused = focus == m_handle || is(owner) || is(linkedWindow) || is(linkedCombo);
    parts.ThumbState = thumbState;
    parts.HasButton = hasResetButton;
    parts.Button = g.button;
    // With nothing to reset, the disabled look overrides hover and press, matching OnLButtonUp,
    // which ignores such a click.
    parts.ButtonState = hasResetButton && NothingToReset(*this) ? std::int32_t(Skin::ButtonDisabled) : buttonState;
    picture.FillSolidRect(GDI::FromRECT(client), skin->GetColor(Skin::FaceColor));
    skin->DrawSlider(picture, parts);
    BitBlt(hdc, at.x, at.y, client.right, client.bottom, picture.hdc, 0, 0, SRCCOPY);
  }
  // EndPaint belongs only to the BeginPaint above, so it is skipped when the parent's context was
  // used.
  if (parentDC == nullptr) EndPaint(m_handle, &paint);
  return true;
}

// --- progress bar ---

std::int32_t cProgressCtrl::SetPos(std::int32_t pos) {
  const std::int32_t old = position;
  position = pos;
  if (autoHide && m_handle) {
    const bool visible = IsWindowVisible(m_handle) != FALSE;
    // With a range of 0 to 100, position 100 or 0 hides the bar, 40 shows it without activating
    // it, and -5 leaves its visibility alone.
    if (pos == minimum || pos == maximum) {
      if (visible) ShowWindow(m_handle, SW_HIDE);
    } else if (pos > minimum && !visible) {
      ShowWindow(m_handle, SW_SHOWNA);
    }
  }
  if (m_handle) InvalidateRect(m_handle, nullptr, FALSE);
  return old;
}

bool cProgressCtrl::OnPaint() {
  PAINTSTRUCT paint;
  HDC hdc = BeginPaint(m_handle, &paint);
  RECT client{};
  GetClientRect(m_handle, &client);
  Skin::cSkin* skin = m_skin ? m_skin : Skin::GetCurrentSkin();
  const GDI::cScratchPictureDC scratch(SIZE{client.right, client.bottom});
  if (skin && client.right > 0 && client.bottom > 0 && scratch.Get()) {
    GDI::cPictureDC& picture = *scratch.Get();
    cRect rect = GDI::FromRECT(client);
    skin->DrawProgressBar(picture, rect, position, minimum, maximum);
    BitBlt(hdc, 0, 0, client.right, client.bottom, picture.hdc, 0, 0, SRCCOPY);
  }
  // EndPaint runs even when nothing was drawn, as each BeginPaint needs its partner.
  EndPaint(m_handle, &paint);
  return true;
}

}  // namespace Window
