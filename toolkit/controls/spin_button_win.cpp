/*
 * Turns presses, timer ticks, key presses and wheel turns into changes of one integer, and reports
 * them with a synchronous WM_VSCROLL. A press captures the mouse, steps at once and starts a
 * one-shot delay timer; its tick steps again and hands over to the repeat timer, which runs until
 * the button is released or the pointer leaves the pressed half. The hot and pressed halves drive
 * both the repeating and the painting, and the two timer fields are nonzero only while their
 * timers are meant to run.
 */
#include <windows.h>

#include "raster/canvas.h"
#include "raster/gdi_win.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/controls/number_change.h"
#include "toolkit/controls/spin_button.h"
#include "toolkit/controls/value_controls_model.h"
#include "toolkit/core/parent_paint.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/skin/skin_parts.h"

namespace Window {

namespace {

// Set only around the Step calls in OnTimer. Since the message is sent rather than posted, its
// receiver can tell a repeated step from a first press while it handles it.
const cSpinButton* g_repeating = nullptr;

// On failure *value keeps what the caller put there, so callers preset it and pass the result on
// with it.
bool SystemKeyboardRepeat(int which, std::int32_t* value) {
  int v = 0;
  if (!SystemParametersInfoW(which == 0 ? SPI_GETKEYBOARDDELAY : SPI_GETKEYBOARDSPEED, 0, &v, 0)) return false;
  *value = v;
  return true;
}
KeyboardRepeatReader g_repeatReader = SystemKeyboardRepeat;

cPoint PointOf(const tagPOINT* p) { return p ? cPoint{p->x, p->y} : cPoint{}; }

}  // namespace

// The spin button paints its whole window: a page may draw it with its other plain controls.
const bool g_plainSpinButton = (AddPlainPaintingClass(typeid(cSpinButton)), true);

const cSpinButton* RepeatingSpinButton() { return g_repeating; }

// Null restores the system reader, so g_repeatReader can be called unchecked.
void SetKeyboardRepeatReader(KeyboardRepeatReader reader) { g_repeatReader = reader ? reader : SystemKeyboardRepeat; }

cSpinButton::cSpinButton() = default;
cSpinButton::~cSpinButton() = default;

// A null buddy matches nothing; otherwise each spin button without a buddy would count as
// belonging to it.
bool IsSpinButtonOf(cWindow* window, const cWindow* buddy) {
  const cSpinButton* spin = dynamic_cast<const cSpinButton*>(window);
  return spin != nullptr && buddy != nullptr && spin->buddy == buddy;
}

std::int32_t cSpinButton::HalfAt(cPoint point) const {
  RECT client{};
  if (m_handle) GetClientRect(m_handle, &client);
  return SpinHalfAt(GDI::FromRECT(client), point);
}

// A buddy takes precedence even when it has no window yet: nothing is sent then, and the parent is
// not tried.
void cSpinButton::SendValue() {
  // The high word carries the low 16 bits of the value: 5 gives 0x00050004, and -1 arrives as
  // 65535 unless the receiver reads the word as signed.
  const WPARAM wParam = SB_THUMBPOSITION | (WPARAM(std::uint16_t(value)) << 16);
  HWND target = nullptr;
  if (buddy != nullptr) {
    target = buddy->GetHandle();
  } else if (cWindow* parent = GetParentObject()) {
    target = parent->GetHandle();
  }
  if (target) SendMessageW(target, WM_VSCROLL, wParam, reinterpret_cast<LPARAM>(m_handle));
}

void cSpinButton::Step(std::int32_t half) {
  if (half != 0 && half != 1) return;
  value = SpinStepValue(value, minimum, maximum, half);
  SendValue();
}

void cSpinButton::KillTimers() {
  if (m_firstTimer) KillTimer(m_handle, kFirstDelayTimer);
  if (m_repeatTimer) KillTimer(m_handle, kRepeatTimer);
  m_firstTimer = m_repeatTimer = 0;
}

// The fields are cleared even without a window, where there is no timer to kill. Capture is not
// released and no repaint is requested.
void cSpinButton::Reset() {
  if (m_handle) KillTimers();
  m_firstTimer = m_repeatTimer = 0;
  m_pressed = m_hot = -1;
}

void cSpinButton::StartRepeat() {
  std::int32_t speed = 31;
  const bool ok = g_repeatReader(1, &speed);
  m_repeatDelay = SpinRepeatDelay(ok, speed);
  m_repeatTimer = SetTimer(m_handle, kRepeatTimer, m_repeatDelay, nullptr);
}

void cSpinButton::OnLButtonDown(std::uint32_t keys, tagPOINT* point) {
  cWindow::OnLButtonDown(keys, point);
  SetCapture();
  if (buddy == nullptr) SetFocus();
  m_hot = HalfAt(PointOf(point));
  InvalidateRect(m_handle, nullptr, FALSE);
  // Stops what an earlier press left running, also when this one hits neither half and returns
  // below.
  KillTimers();
  if (m_hot < 0) return;
  m_pressed = m_hot;
  Step(m_pressed);
  std::int32_t delay = 0;
  const bool ok = g_repeatReader(0, &delay);
  m_firstDelay = SpinFirstDelay(ok, delay);
  m_firstTimer = SetTimer(m_handle, kFirstDelayTimer, m_firstDelay, nullptr);
}

bool cSpinButton::OnTimer(std::uint32_t id, LParam lParam) {
  if (id == kFirstDelayTimer) {
    // Windows timers are periodic, so the delay timer has to be killed on its first tick to fire
    // once.
    KillTimer(m_handle, kFirstDelayTimer);
    m_firstTimer = 0;
    // If capture went elsewhere during the delay, the sequence ends here without a step.
    if (GetCapture() == m_handle) {
      g_repeating = this;
      Step(m_pressed);
      g_repeating = nullptr;
      StartRepeat();
    }
    return true;
  }
  if (id == kRepeatTimer) {
    if (m_pressed >= 0) {
      g_repeating = this;
      Step(m_pressed);
      g_repeating = nullptr;
    }
    return true;
  }
  DefaultProc(WM_TIMER, id, lParam);
  return true;
}

void cSpinButton::OnMouseMove(std::uint32_t keys, tagPOINT* point) {
  const std::int32_t half = HalfAt(PointOf(point));
  const bool changed = half != m_hot;
  m_hot = half;
  if (GetCapture() == m_handle) {
    // Sliding off the pressed half pauses the repeat but keeps m_pressed. Sliding back restarts it
    // at the repeat rate, without the first delay and without an immediate step.
    if (half < 0 || half != m_pressed) {
      KillTimers();
    } else if (m_firstTimer == 0 && m_repeatTimer == 0 && m_pressed >= 0) {
      StartRepeat();
    }
  } else if (!m_leaveTracking) {
    // A leave request is good for one WM_MOUSELEAVE, so the flag avoids asking on each move and
    // OnMouseLeave clears it for the next entry.
    TrackMouseLeave();
    m_leaveTracking = true;
  }
  if (changed) InvalidateRect(m_handle, nullptr, FALSE);
}

void cSpinButton::OnLButtonUp(std::uint32_t keys, tagPOINT* point) {
  if (GetCapture() == m_handle) {
    ReleaseCapture();
    KillTimers();
    m_pressed = -1;
    InvalidateRect(m_handle, nullptr, FALSE);
  }
  cWindow::OnLButtonUp(keys, point);
}

void cSpinButton::OnMouseLeave() {
  m_leaveTracking = false;
  if (m_hot >= 0) {
    m_hot = -1;
    InvalidateRect(m_handle, nullptr, FALSE);
  }
}

void cSpinButton::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  if (key != VK_UP && key != VK_DOWN) {
    cWindow::OnKeyDown(key, repeat, flags);
    return;
  }
  const std::int32_t next =
      SpinKeyValue(value, minimum, maximum, key == VK_UP, IsKeyDown(VK_CONTROL), IsKeyDown(VK_SHIFT));
  // Unlike Step, a key that leaves the value unchanged, as at a limit, sends nothing.
  if (next != value) {
    value = next;
    SendValue();
  }
}

bool cSpinButton::OnMouseWheel(std::uint32_t keys, std::uint32_t delta, tagPOINT* point) {
  // The cast recovers the sign: 0xFF88 is -120 and steps down, 120 steps up. Each message makes
  // one step, however large its delta.
  Step(std::int16_t(delta) >= 1 ? 0 : 1);
  return true;
}

void cSpinButton::OnEnable(bool enabled) {
  cWindow::OnEnable(enabled);
  InvalidateRect(m_handle, nullptr, FALSE);
}

bool cSpinButton::OnPaint() {
  PAINTSTRUCT paint;
  POINT at{};
  // When a parent supplies the target, drawing is shifted by at, and BeginPaint and EndPaint are
  // both skipped; they must stay paired.
  HDC parentDC = ParentPaintTarget(m_handle, &at);
  HDC hdc = parentDC ? parentDC : BeginPaint(m_handle, &paint);
  RECT client{};
  GetClientRect(m_handle, &client);
  Skin::cSkin* skin = m_skin ? m_skin : Skin::GetCurrentSkin();
  const GDI::cScratchPictureDC scratch(SIZE{client.right, client.bottom});
  if (skin && client.right > 0 && client.bottom > 0 && scratch.Get()) {
    GDI::cPictureDC& picture = *scratch.Get();
    Painter::cCanvas canvas(picture.picture);
    canvas.Clear(skin->GetColor(Skin::FaceColor));
    const cRect whole = GDI::FromRECT(client);
    const bool disabled = (GetWindowLongW(m_handle, GWL_STYLE) & WS_DISABLED) != 0;
    auto state = [&](std::int32_t half) {
      if (disabled) return 3;
      // A half looks pressed only while the pointer is over it, so dragging off shows it released
      // although m_pressed is still set.
      if (m_hot == half) return m_pressed == half ? 2 : 1;
      return 0;
    };
    Skin::cSpinParts parts;
    parts.Whole = whole;
    parts.First = SpinHalfRect(whole, 0);
    parts.Second = SpinHalfRect(whole, 1);
    parts.FirstState = state(0);
    parts.SecondState = state(1);
    skin->DrawSpinButton(canvas, parts);
    BitBlt(hdc, at.x, at.y, client.right, client.bottom, picture.hdc, 0, 0, SRCCOPY);
  }
  if (parentDC == nullptr) EndPaint(m_handle, &paint);
  return true;
}

}  // namespace Window
