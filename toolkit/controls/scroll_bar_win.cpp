/*
 * Keeps the range, page and position in m_info, which the scroll-bar messages, a thumb drag and
 * the wheel change, and which painting and hit testing read. A press stores its part in m_hotPart,
 * and that part stays fixed while the window holds the mouse capture. An arrow or page press
 * notifies at once and then repeats through two timers. A thumb press stores the grab offset, from
 * which each move works out a position. The release ends either kind of press and tells the owner.
 */
#include <windows.h>

#include "toolkit/controls/scroll_bar.h"
#include "toolkit/controls/scroll_bar_model.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/window_dc_win.h"

namespace Window {

namespace {

constexpr UINT_PTR kFirstRepeatTimer = 100;
constexpr UINT_PTR kRepeatTimer = 101;

Skin::cScrollBarMetrics SystemMetrics() {
  return Skin::cScrollBarMetrics{GetSystemMetrics(SM_CYVSCROLL), GetSystemMetrics(SM_CYVTHUMB),
                                 GetSystemMetrics(SM_CXHSCROLL), GetSystemMetrics(SM_CXHTHUMB)};
}

}  // namespace

cScrollBar::cScrollBar() { m_drag.owner = this; }
cScrollBar::~cScrollBar() = default;

// The style is read on each call; without a window the bar counts as horizontal.
bool cScrollBar::IsVertical() const { return m_handle && (GetWindowLongW(m_handle, GWL_STYLE) & SBS_VERT); }
bool cScrollBar::IsSizeBox() const {
  return m_handle && (GetWindowLongW(m_handle, GWL_STYLE) & (SBS_SIZEBOX | SBS_SIZEGRIP));
}

// The layout is computed afresh from the client area and m_info, so hit testing, dragging and
// painting cannot work from stale rectangles. Without a window the client rectangle is empty.
void cScrollBar::ComputeParts(Skin::cScrollBarParts& parts) const {
  RECT client = {};
  if (m_handle) GetClientRect(m_handle, &client);
  Skin::ComputeScrollBarParts(parts, GDI::FromRECT(client), m_info, m_drag.active != 0, IsVertical(),
                              SystemMetrics());
}

int cScrollBar::HitTest(cPoint point) const {
  Skin::cScrollBarParts parts;
  ComputeParts(parts);
  return HitTestScrollBarParts(parts, point, IsSizeBox());
}

cWindow* cScrollBar::GetOwnerObject() const { return m_owner ? m_owner : GetParentObject(); }

void cScrollBar::Notify(std::uint32_t code, std::int32_t position) {
  cWindow* owner = GetOwnerObject();
  if (!owner || !owner->GetHandle()) return;
  // The high word carries only 16 bits: position 70000 arrives as 4464. An owner with a larger
  // range reads the full number with SBM_GETSCROLLINFO, which works during the notification
  // because the drag and the wheel store the position before they call this.
  const WPARAM wParam = (code & 0xFFFF) | (WPARAM(std::uint16_t(position)) << 16);
  SendMessageW(owner->GetHandle(), IsVertical() ? WM_VSCROLL : WM_HSCROLL, wParam,
               reinterpret_cast<LPARAM>(m_handle));
}

void cScrollBar::NotifyPart(int part) {
  switch (part) {
    case Skin::ScrollPartFirstArrow: Notify(SB_LINEUP, 0); break;
    case Skin::ScrollPartSecondArrow: Notify(SB_LINEDOWN, 0); break;
    case Skin::ScrollPartPageBefore: Notify(SB_PAGEUP, 0); break;
    case Skin::ScrollPartPageAfter: Notify(SB_PAGEDOWN, 0); break;
    default: break;
  }
}

void cScrollBar::Repaint(bool now) {
  if (!m_handle) return;
  InvalidateRect(m_handle, nullptr, FALSE);
  // UpdateWindow paints before it returns, so a dragged thumb keeps up with the mouse instead of
  // waiting for the queue to empty.
  if (now) UpdateWindow(m_handle);
}

void cScrollBar::PlaceWhenShown(const cRect& rect) {
  if (!m_handle) return;
  // This tests the bar's own style bit, so a bar that is switched on inside a hidden parent still
  // moves at once.
  if (GetWindowLongW(m_handle, GWL_STYLE) & WS_VISIBLE) {
    m_placeWaiting = false;
    MoveTo(rect);
    return;
  }
  // Only the latest rectangle is kept; a later call while hidden replaces it.
  m_waitingPlace = rect;
  m_placeWaiting = true;
}

LResult cScrollBar::WindowProc(std::uint32_t message, WParam wParam, LParam lParam) {
  switch (message) {
    case WM_WINDOWPOSCHANGING:
      if (m_placeWaiting)
        if (auto* position = reinterpret_cast<WINDOWPOS*>(lParam)) {
          // Shown, it takes the place it waited for; placed by another, it has its place.
          if (position->flags & SWP_SHOWWINDOW) {
            // Editing the WINDOWPOS lets the bar move and appear in one step. A plain show carries
            // the no-move and no-size flags, and with them left on the system would ignore these
            // coordinates.
            position->x = m_waitingPlace.left;
            position->y = m_waitingPlace.top;
            position->cx = m_waitingPlace.Width();
            position->cy = m_waitingPlace.Height();
            position->flags &= ~UINT(SWP_NOMOVE | SWP_NOSIZE);
            m_placeWaiting = false;
          } else if ((position->flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE)) {
            m_placeWaiting = false;
          }
        }
      return cWindow::WindowProc(message, wParam, lParam);
    case WM_NCDESTROY:
      m_placeWaiting = false;  // a window made again starts where it is made
      return cWindow::WindowProc(message, wParam, lParam);
    case SBM_SETPOS: {
      const std::int32_t old = m_info.pos;
      // The cast through a signed 32-bit number keeps negative positions intact. With min 0, max
      // 99 and page 10, a request for 95 stores 89.
      m_info.pos = ClampBarPosition(m_info, std::int32_t(wParam));
      m_info.trackPos = m_info.pos;
      Repaint(false);
      return old;
    }
    case SBM_GETPOS:
      return m_info.pos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
      m_info.min = std::int32_t(wParam);
      m_info.max = std::int32_t(lParam);
      // A narrower range can leave the old position outside it, so the position is clamped again
      // against the new limits.
      m_info.pos = ClampBarPosition(m_info, m_info.pos);
      if (message == SBM_SETRANGEREDRAW) Repaint(false);
      return cWindow::WindowProc(message, wParam, lParam);
    }
    case SBM_GETRANGE:
      if (wParam) *reinterpret_cast<INT*>(wParam) = m_info.min;
      if (lParam) *reinterpret_cast<INT*>(lParam) = m_info.max;
      return m_info.pos;
    case SBM_ENABLE_ARROWS:
      return 0;
    case SBM_SETSCROLLINFO: {
      const std::int32_t old = m_info.pos;
      const auto* info = reinterpret_cast<const SCROLLINFO*>(lParam);
      if (!info) return old;
      const Skin::cScrollValues before = m_info;
      // Only the fields named in fMask are taken over; the others keep their values.
      if (info->fMask & SIF_PAGE) m_info.page = info->nPage;
      if (info->fMask & SIF_POS) m_info.pos = info->nPos;
      if (info->fMask & SIF_RANGE) {
        m_info.min = info->nMin;
        m_info.max = info->nMax;
      }
      m_mask = info->fMask;
      const bool changed = before.page != m_info.page || before.pos != m_info.pos || before.min != m_info.min ||
                           before.max != m_info.max;
      // A repaint needs both the caller's redraw flag and a real change, so an owner may send the
      // same values repeatedly without causing paints.
      if (wParam && changed) Repaint(false);
      return old;
    }
    case SBM_GETSCROLLINFO: {
      auto* info = reinterpret_cast<SCROLLINFO*>(lParam);
      if (!info) return 0;
      const UINT mask = info->fMask;
      if (mask & SIF_RANGE) {
        info->nMin = m_info.min;
        info->nMax = m_info.max;
      }
      if (mask & SIF_PAGE) info->nPage = m_info.page;
      if (mask & SIF_POS) info->nPos = m_info.pos;
      if (mask & SIF_TRACKPOS) info->nTrackPos = m_info.trackPos;
      // The answer is 1 when at least one known field was asked for, otherwise 0.
      return (mask & (SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS)) ? 1 : 0;
    }
    default:
      return cWindow::WindowProc(message, wParam, lParam);
  }
}

bool cScrollBar::OnPaint() {
  GDI::cPaintDC dc(this);
  RECT client = {};
  GetClientRect(m_handle, &client);
  if (client.right <= 0 || client.bottom <= 0 || !m_skin) return true;
  // A bar repaints on every step of a scroll or pan: a DIB section of its own each
  // time would cost system round trips.
  GDI::cScratchPictureDC scratch(SIZE{client.right, client.bottom});
  if (!scratch.Get()) return true;
  GDI::cPictureDC& picture = *scratch.Get();
  // The skin takes the system's SCROLLINFO, so the stored values are copied into one, and the hot
  // part and the drag flag share one state number.
  SCROLLINFO info = {};
  info.cbSize = sizeof(info);
  info.fMask = SIF_ALL;
  info.nMin = m_info.min;
  info.nMax = m_info.max;
  info.nPage = m_info.page;
  info.nPos = m_info.pos;
  info.nTrackPos = m_info.trackPos;
  const std::int32_t state = m_hotPart | (m_drag.active ? Skin::kScrollBarDragging : 0);
  m_skin->DrawScrollBar(picture, GDI::FromRECT(client), std::uint32_t(GetWindowLongW(m_handle, GWL_STYLE)), info,
                        state);
  // The finished picture reaches the screen in a single copy, so no half-drawn bar shows.
  BitBlt(dc.hdc, 0, 0, client.right, client.bottom, picture.hdc, 0, 0, SRCCOPY);
  return true;
}

bool cScrollBar::OnSetCursor(cWindow*, std::uint32_t, std::uint32_t) {
  SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)));
  return true;
}

void cScrollBar::OnMouseLeave() {
  if (m_hotPart != 0) {
    m_hotPart = 0;
    Repaint(false);
  }
  // Leave tracking ends once the leave message has come; clearing the flag makes the next move ask
  // for it again.
  m_trackingLeave = false;
}

void cScrollBar::OnMouseMove(std::uint32_t, tagPOINT* point) {
  const cPoint p{point->x, point->y};
  // Without the capture the mouse only hovers, and the hot part follows it. With the capture the
  // pressed part stays hot wherever the mouse goes.
  if (GetCapture() != m_handle) {
    const int part = HitTest(p);
    if (part != m_hotPart) {
      m_hotPart = part;
      Repaint(false);
    }
    if (!m_trackingLeave) {
      TrackMouseLeave();
      m_trackingLeave = true;
    }
    return;
  }
  if (m_hotPart == Skin::ScrollPartThumb) {
    Skin::cScrollBarParts parts;
    ComputeParts(parts);
    const cRect& track = parts[Skin::ScrollPartTrack];
    const cRect& thumb = parts[Skin::ScrollPartThumb];
    const bool vertical = IsVertical();
    // The grab offset is thumb start minus press point, so adding the mouse gives the new thumb
    // start. Thumb top 40 pressed at 45 stores -5; with the mouse at 65 and the track top at 16
    // the offset is 44. For a span of 88 and a range of 90 that is 45 steps above min.
    const std::int32_t offset =
        vertical ? m_grabOffset.y + p.y - track.top : m_grabOffset.x + p.x - track.left;
    const std::int32_t span = vertical ? track.Height() - thumb.Height() : track.Width() - thumb.Width();
    const std::int32_t position = ThumbDragPosition(m_info, offset, span);
    // Mouse moves that stay within one step neither repaint nor notify.
    if (position != m_info.trackPos) {
      m_info.trackPos = m_info.pos = position;
      Repaint(true);
      Notify(SB_THUMBTRACK, position);
    }
  }
  if (!(m_drag.current == p)) m_drag.moved |= 1;
  m_drag.current = p;
}

void cScrollBar::OnLButtonDown(std::uint32_t, tagPOINT* point) {
  const cPoint p{point->x, point->y};
  const int part = HitTest(p);
  m_hotPart = part;
  // Points outside and on the bare bar start no drag. A size box answers 1 for each point, so its
  // clicks end here too.
  if (part <= 1) return;
  if (part == Skin::ScrollPartThumb) {
    Skin::cScrollBarParts parts;
    ComputeParts(parts);
    m_grabOffset = cPoint{parts[Skin::ScrollPartThumb].left - p.x, parts[Skin::ScrollPartThumb].top - p.y};
    m_info.trackPos = m_info.pos;
  } else {
    // The first step is sent at once; the timer then waits before repeating, so a short click
    // scrolls once.
    NotifyPart(part);
    SetTimer(m_handle, kFirstRepeatTimer, 500, nullptr);
  }
  BeginMouseDrag(m_drag, p, 0);
  Repaint(false);
}

void cScrollBar::OnLButtonUp(std::uint32_t, tagPOINT* point) {
  if (!m_handle || GetCapture() != m_handle) return;
  // The drag is closed before the owner is told, so IsDragging and the layout already show the
  // resting bar inside its handler.
  m_drag.active = 0;
  ReleaseCapture();
  if (m_hotPart == Skin::ScrollPartThumb) Notify(SB_THUMBPOSITION, m_info.trackPos);
  Notify(SB_ENDSCROLL, 0);
  m_hotPart = 0;
  // Either timer may be running, depending on how long the press lasted; killing one that is not
  // running does no harm.
  KillTimer(m_handle, kFirstRepeatTimer);
  KillTimer(m_handle, kRepeatTimer);
  Repaint(false);
}

bool cScrollBar::OnMouseWheel(std::uint32_t, std::uint32_t delta, tagPOINT*) {
  // The low 16 bits are read as a signed number: 120 takes position 300 to 180, while 0xFF88 is
  // -120 and takes it to 420, within the limits.
  const std::int32_t position = WheelPosition(m_info, std::int16_t(delta));
  if (position == m_info.pos) return true;
  m_info.pos = position;
  Repaint(true);
  Notify(SB_THUMBPOSITION, position);
  return true;
}

bool cScrollBar::OnTimer(std::uint32_t id, LParam lParam) {
  if (id != kFirstRepeatTimer && id != kRepeatTimer) return cWindow::OnTimer(id, lParam);
  if (id == kFirstRepeatTimer) {
    // The first timer fires once and hands over to the faster one.
    KillTimer(m_handle, kFirstRepeatTimer);
    SetTimer(m_handle, kRepeatTimer, 100, nullptr);
  }
  POINT cursor = {};
  GetCursorPos(&cursor);
  ScreenToClient(m_handle, &cursor);
  // Steps are sent only while the cursor is over the pressed part, but the timer runs on, so
  // coming back resumes them. When paging brings the thumb under the cursor, the hit part changes
  // and the paging stops there.
  if (HitTest(cPoint{cursor.x, cursor.y}) == m_hotPart) NotifyPart(m_hotPart);
  return true;
}

cDefaultScrollBar::cDefaultScrollBar() { m_focusParentOnClick = true; }

void cDefaultScrollBar::OnLButtonDown(std::uint32_t keys, tagPOINT* point) {
  if (m_focusParentOnClick) {
    // The focus moves before the press is handled, so the first notification finds it already at
    // the parent.
    if (cWindow* parent = GetParentObject()) parent->SetFocus();
  }
  cScrollBar::OnLButtonDown(keys, point);
}

}  // namespace Window
