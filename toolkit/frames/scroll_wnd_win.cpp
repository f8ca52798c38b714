/*
 * Keeps three things in step for a scrolling window: the bars' values, the drawn position m_shown,
 * and the placement record used for painting. UpdateScrollArea computes both axes and hands them
 * to SetBarInfo, which makes or removes bars; scroll codes, wheel and panning go through OnHScroll
 * and OnVScroll, which move the bar and either set m_shown at once or let a timer bring it closer.
 * While the window is hidden, m_deferred can stand in for the own bars, and the queries read it
 * until ShowDeferredBars turns the values into windows. A change to the extent, to m_shown or to
 * the bars has to be followed by ComputePlacement, or painting uses old coordinates.
 */
#include <windows.h>

#include <algorithm>

#include <cstdlib>

#include "raster/gdi_win.h"
#include "toolkit/controls/scroll_bar_model.h"
#include "toolkit/frames/scroll_wnd.h"

namespace Window {

namespace {

constexpr UINT_PTR kAutoScrollTimer = 51;
constexpr UINT_PTR kAnimateTimer = 52;
constexpr UINT kAxisMask = SIF_RANGE | SIF_PAGE | SIF_POS;

bool Exists(const cWindow& window) { return window.GetHandle() != nullptr; }

}  // namespace

cScrollWnd::cScrollWnd() = default;
cScrollWnd::~cScrollWnd() = default;

// A linked bar wins even while the own bars wait. An own bar that waits gives null although its
// window may still exist, so no message reaches it with values that m_deferred has overtaken. The
// const_cast lets const queries send messages to the bar.
cScrollBar* cScrollWnd::AxisBar(int axis) const {
  cScrollBar* linked = axis ? m_linkedVertical : m_linkedHorizontal;
  if (linked) return linked;
  const cDefaultScrollBar& own = axis ? m_ownVertical : m_ownHorizontal;
  return !m_barsDeferred && Exists(own) ? const_cast<cDefaultScrollBar*>(&own) : nullptr;
}

// A linked axis never waits: its bar is a separate window that keeps taking messages directly.
const cScrollAreaAxis* cScrollWnd::DeferredAxis(int axis) const {
  if (!m_barsDeferred || (axis ? m_linkedVertical : m_linkedHorizontal)) return nullptr;
  return m_deferredExists[axis ? 1 : 0] ? &m_deferred[axis ? 1 : 0] : nullptr;
}

// During the wait the flags answer instead of the windows, so GetViewRect already leaves room for
// bars still to be made.
bool cScrollWnd::HasOwnBar(int axis) const {
  return m_barsDeferred ? m_deferredExists[axis ? 1 : 0] : Exists(axis ? m_ownVertical : m_ownHorizontal);
}

// The result tells whether the bars wait now, not whether this call started it; a second call
// keeps the values already gathered.
bool cScrollWnd::DeferBarsWhileHidden() {
  if (m_barsDeferred || !m_barsWaitForShow || !m_handle || IsWindowVisible(m_handle)) return m_barsDeferred;
  for (int axis = 0; axis < 2; ++axis) {
    const bool linked = (axis ? m_linkedVertical : m_linkedHorizontal) != nullptr;
    m_deferredExists[axis] = !linked && Exists(GetOwnBar(axis));
    m_deferred[axis] = m_deferredExists[axis] ? GetBarInfo(axis) : cScrollAreaAxis{};
  }
  // Set only after the loop. Once it is true, GetBarInfo answers from m_deferred, and the loop
  // would copy that array onto itself instead of reading the real bars.
  m_barsDeferred = true;
  return true;
}

void cScrollWnd::ShowDeferredBars() {
  if (!m_barsDeferred) return;
  // Cleared before any work, because AxisBar, HasOwnBar and RecalcLayout act on the bar windows
  // only when nothing waits.
  m_barsDeferred = false;
  if (!m_handle) return;
  RECT client = {};
  GetClientRect(m_handle, &client);
  const int cxV = GetSystemMetrics(SM_CXVSCROLL), cyH = GetSystemMetrics(SM_CYHSCROLL);
  for (int axis = 0; axis < 2; ++axis) {
    if (axis ? m_linkedVertical : m_linkedHorizontal) continue;
    cDefaultScrollBar& own = GetOwnBar(axis);
    if (m_deferredExists[axis] && !Exists(own)) {
      // A provisional place along the full edge; the RecalcLayout below shortens both bars when
      // they meet in the corner.
      const cRect band = axis ? cRect(client.right - cxV, 0, client.right, client.bottom)
                              : cRect(0, client.bottom - cyH, client.right, client.bottom);
      own.SetFocusParentOnClick(m_barsFocusOwner);
      own.Create(0, u"", WS_CHILD | WS_VISIBLE | (axis ? SBS_VERT : 0), band, m_handle, 0, nullptr);
    } else if (!m_deferredExists[axis] && Exists(own)) {
      own.Destroy();
    }
    // An axis that needs no bar has no window left to take values.
    if (!Exists(own)) continue;
    SCROLLINFO message = {};
    message.cbSize = sizeof(message);
    message.fMask = kAxisMask;
    message.nMin = m_deferred[axis].min;
    message.nMax = m_deferred[axis].max;
    message.nPage = UINT(m_deferred[axis].page);
    message.nPos = m_deferred[axis].pos;
    SendMessageW(own.GetHandle(), SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&message));
    InvalidateRect(own.GetHandle(), nullptr, FALSE);
  }
  // The corner box fills the square where two own bars meet, so it exists exactly when both do.
  const bool both = Exists(m_ownHorizontal) && Exists(m_ownVertical);
  if (both && !Exists(m_corner)) {
    m_corner.SetFocusParentOnClick(m_barsFocusOwner);
    m_corner.Create(0, u"", WS_CHILD | WS_VISIBLE | SBS_SIZEBOX,
                    cRect(client.right - cxV, client.bottom - cyH, client.right, client.bottom), m_handle, 0, nullptr);
  } else if (!both && Exists(m_corner)) {
    m_corner.Destroy();
  }
  m_deferredExists[0] = m_deferredExists[1] = false;
  // The qualified call places the bars without running a derived window's override.
  cScrollWnd::RecalcLayout();
  ComputePlacement(m_placement, false);
  InvalidateRect(m_handle, nullptr, TRUE);
}

// Ends the wait before the base class handles the message, so that handlers for painting and input
// find real bars.
LResult cScrollWnd::WindowProc(std::uint32_t message, WParam wParam, LParam lParam) {
  if (m_barsDeferred) {
    bool shown = false;
    if (message == WM_PAINT) {
      shown = true;
    } else if (message == WM_NCDESTROY) {
      // The window is going away, so the wait is dropped without making any bars.
      m_barsDeferred = false;
    } else if (message == WM_WINDOWPOSCHANGED) {
      const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
      // IsWindowVisible also looks at the ancestors: a window shown inside a hidden parent goes on
      // waiting, and a later paint or input ends the wait.
      shown = position && (position->flags & SWP_SHOWWINDOW) && IsWindowVisible(m_handle);
    } else if ((message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
               (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || message == WM_SETFOCUS) {
      shown = IsWindowVisible(m_handle) != FALSE;
    }
    if (shown) ShowDeferredBars();
  }
  return cWindow::WindowProc(message, wParam, lParam);
}

// Without a window the area is empty. An override that keeps a band out also changes the page
// sizes, the view and the placement, since all of them start from this rectangle.
void cScrollWnd::GetClientArea(cRect& area) {
  RECT client = {};
  if (m_handle) GetClientRect(m_handle, &client);
  area = GDI::FromRECT(client);
}

// The sources are asked in a fixed order: waiting values, then a linked or own bar, then the
// window's standard bar. GetBarRange and GetBarInfo follow the same order, so the answers belong
// to the same bar.
std::int32_t cScrollWnd::GetBarPosition(int axis) const {
  if (const cScrollAreaAxis* deferred = DeferredAxis(axis)) return deferred->pos;
  if (cScrollBar* bar = AxisBar(axis)) return std::int32_t(SendMessageW(bar->GetHandle(), SBM_GETPOS, 0, 0));
  return m_handle ? GetScrollPos(m_handle, axis ? SB_VERT : SB_HORZ) : 0;
}

cPoint cScrollWnd::GetScrollPosition() const { return cPoint{GetBarPosition(0), GetBarPosition(1)}; }

cPoint cScrollWnd::GetBarRange(int axis) const {
  if (const cScrollAreaAxis* deferred = DeferredAxis(axis)) return cPoint{deferred->min, deferred->max};
  INT low = 0, high = 0;
  if (cScrollBar* bar = AxisBar(axis)) {
    SendMessageW(bar->GetHandle(), SBM_GETRANGE, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
  } else if (m_handle && (GetWindowLongW(m_handle, GWL_STYLE) & (axis ? WS_VSCROLL : WS_HSCROLL))) {
    // A failed call may leave the outputs unset, so both ends go back to 0, which callers read as
    // nothing to scroll.
    if (!GetScrollRange(m_handle, axis ? SB_VERT : SB_HORZ, &low, &high)) low = high = 0;
  }
  return cPoint{low, high};
}

cScrollAreaAxis cScrollWnd::GetBarInfo(int axis) const {
  if (const cScrollAreaAxis* deferred = DeferredAxis(axis)) return *deferred;
  SCROLLINFO info = {};
  info.cbSize = sizeof(info);
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
  bool answered = false;
  if (cScrollBar* bar = AxisBar(axis)) {
    answered = SendMessageW(bar->GetHandle(), SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&info)) != 0;
  } else if (m_handle) {
    answered = GetScrollInfo(m_handle, axis ? SB_VERT : SB_HORZ, &info) != FALSE;
  }
  // An all-zero axis has an empty range, so panning and the wheel leave it alone.
  if (!answered) return cScrollAreaAxis{};
  return cScrollAreaAxis{info.nMin, info.nMax, std::int32_t(info.nPage), info.nPos};
}

// Takes off own bars only; a linked bar does not reduce the view. The max keeps the sides in
// order: an area 10 high with a bar 17 thick gives height 0, not -7.
cRect cScrollWnd::GetViewRect() const {
  cRect area;
  const_cast<cScrollWnd*>(this)->GetClientArea(area);
  if (HasOwnBar(0) && !m_linkedHorizontal) {
    area.bottom = std::max(area.top, area.bottom - GetSystemMetrics(SM_CYHSCROLL));
  }
  if (HasOwnBar(1) && !m_linkedVertical) {
    area.right = std::max(area.left, area.right - GetSystemMetrics(SM_CXVSCROLL));
  }
  return area;
}

// With useBarPositions the record tells where the content will come to rest; without it, where it
// is drawn now. The two differ while a glide is under way.
void cScrollWnd::ComputePlacement(cPlacement& record, bool useBarPositions) const {
  const cPoint position = useBarPositions ? GetScrollPosition() : m_shown;
  cRect area;
  const_cast<cScrollWnd*>(this)->GetClientArea(area);
  record = ComputeScrollPlacement(area, GetViewRect(), m_logical, m_extent, position, m_centreContent);
}

// Uses m_shown, as the placement does, so PrepareDC and the placement record agree during a glide.
cRect cScrollWnd::GetVisibleLogicalRect() const {
  const cRect view = GetViewRect();
  return VisibleLogicalRect(m_logical, m_extent, view.Width(), view.Height(), m_shown, m_centreContent);
}

void cScrollWnd::UpdateScrollArea(const cRect& logical, const cRect& extent, cPoint lineStep) {
  // RecalcLayout is virtual and runs from within this call; an override that calls back here would
  // otherwise recurse.
  if (m_updating) return;
  // Comes before the bars are read, so a hidden window reads and writes the waiting values
  // throughout.
  DeferBarsWhileHidden();
  m_updating = true;
  m_logical = logical;
  m_extent = extent;
  m_lineStep = lineStep;
  cScrollAreaInput input;
  // The whole area goes in, with no bars taken off: ComputeScrollArea subtracts them itself, and
  // starting from GetViewRect would count existing bars twice.
  GetClientArea(input.area);
  input.extent = extent;
  input.horizontalBarHeight = GetSystemMetrics(SM_CYHSCROLL);
  input.verticalBarWidth = GetSystemMetrics(SM_CXVSCROLL);
  input.keepProportion = m_keepProportion;
  input.oldHorizontal = GetBarInfo(0);
  input.oldHorizontal.pos = GetBarPosition(0);
  input.oldVertical = GetBarInfo(1);
  input.oldVertical.pos = GetBarPosition(1);
  cScrollAreaAxis horizontal, vertical;
  ComputeScrollArea(input, horizontal, vertical);
  SetBarInfo(0, kAxisMask, horizontal);
  SetBarInfo(1, kAxisMask, vertical);
  // Needed even when SetBarInfo found nothing to change and returned early: L or E may be new
  // while range, page and position stay the same.
  ComputePlacement(m_placement, false);
  RecalcLayout();
  m_updating = false;
}

void cScrollWnd::SetBarInfo(int axis, std::uint32_t mask, const cScrollAreaAxis& info) {
  const cScrollAreaAxis current = GetBarInfo(axis);
  // Only the masked fields count. Leaving early avoids a repaint, and it leaves m_shown alone, so
  // a glide under way goes on.
  const bool same = (!(mask & SIF_RANGE) || (current.min == info.min && current.max == info.max)) &&
                    (!(mask & SIF_PAGE) || current.page == info.page) && (!(mask & SIF_POS) || current.pos == info.pos);
  if (same) return;
  cScrollBar* linked = axis ? m_linkedVertical : m_linkedHorizontal;
  if (!linked && m_handle && m_barsDeferred) {
    // Page and range are read from info whatever the mask says, so a caller that changes only the
    // position must still fill them in; an all-zero axis would remove the bar. Page 300 with range
    // 0 to 1000 needs one, page 300 with 0 to 0 does not.
    const bool needed = std::int64_t(info.page) < std::int64_t(info.max) - info.min;
    // A bar that appears anew starts from zeros, so fields outside the mask do not inherit values
    // from an earlier bar.
    if (needed && !m_deferredExists[axis]) m_deferred[axis] = cScrollAreaAxis{};
    m_deferredExists[axis] = needed;
    RecalcLayout();
  } else if (!linked && m_handle) {
    cDefaultScrollBar& own = GetOwnBar(axis);
    // The same test as for waiting bars, here acting on the windows at once.
    const bool needed = std::int64_t(info.page) < std::int64_t(info.max) - info.min;
    RECT client = {};
    GetClientRect(m_handle, &client);
    const int cxV = GetSystemMetrics(SM_CXVSCROLL), cyH = GetSystemMetrics(SM_CYHSCROLL);
    if (needed && !Exists(own)) {
      const cRect band = axis ? cRect(client.right - cxV, 0, client.right, client.bottom)
                              : cRect(0, client.bottom - cyH, client.right, client.bottom);
      own.SetFocusParentOnClick(m_barsFocusOwner);
      if (own.Create(0, u"", WS_CHILD | WS_VISIBLE | (axis ? SBS_VERT : 0), band, m_handle, 0, nullptr)) {
        InvalidateRect(own.GetHandle(), nullptr, FALSE);
      }
    } else if (!needed && Exists(own)) {
      own.Destroy();
    }
    const bool both = Exists(m_ownHorizontal) && Exists(m_ownVertical);
    if (both && !Exists(m_corner)) {
      m_corner.SetFocusParentOnClick(m_barsFocusOwner);
      m_corner.Create(0, u"", WS_CHILD | WS_VISIBLE | SBS_SIZEBOX,
                      cRect(client.right - cxV, client.bottom - cyH, client.right, client.bottom), m_handle, 0,
                      nullptr);
    } else if (!both && Exists(m_corner)) {
      m_corner.Destroy();
    }
    // Making or removing one bar changes the length of the other, so both are placed again.
    RecalcLayout();
  }
  // Asked after the flags changed: a bar just found unneeded is no longer there, and neither
  // branch stores anything.
  if (DeferredAxis(axis)) {
    // As the bar takes SBM_SETSCROLLINFO: the masked fields as given.
    cScrollAreaAxis& deferred = m_deferred[axis ? 1 : 0];
    if (mask & SIF_PAGE) deferred.page = info.page;
    if (mask & SIF_POS) deferred.pos = info.pos;
    if (mask & SIF_RANGE) deferred.min = info.min, deferred.max = info.max;
  } else if (cScrollBar* bar = AxisBar(axis)) {
    SCROLLINFO message = {};
    message.cbSize = sizeof(message);
    message.fMask = mask;
    message.nMin = info.min;
    message.nMax = info.max;
    message.nPage = UINT(info.page);
    message.nPos = info.pos;
    SendMessageW(bar->GetHandle(), SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&message));
  }
  // The drawn position jumps along with the bar; only SetBarPositionLater lets it lag behind.
  if (mask & SIF_POS) (axis ? m_shown.y : m_shown.x) = info.pos;
  ComputePlacement(m_placement, false);
  if (m_handle && !m_barsDeferred) InvalidateRect(m_handle, nullptr, TRUE);
}

void cScrollWnd::SetBarPosition(int axis, std::int32_t position, bool redraw) {
  if (DeferredAxis(axis)) {
    // As the bar takes SBM_SETPOS: clamped to [min, max - page].
    cScrollAreaAxis& deferred = m_deferred[axis ? 1 : 0];
    Skin::cScrollValues values;
    values.min = deferred.min;
    values.max = deferred.max;
    values.page = std::uint32_t(deferred.page);
    values.pos = deferred.pos;
    deferred.pos = ClampBarPosition(values, position);
  } else if (cScrollBar* bar = AxisBar(axis)) {
    // The result of the message is not used: m_shown below takes the position as given, so callers
    // pass one already within [min, max - page] or read the bar again afterwards.
    SendMessageW(bar->GetHandle(), SBM_SETPOS, WPARAM(position), redraw ? 1 : 0);
  }
  (axis ? m_shown.y : m_shown.x) = position;
  ComputePlacement(m_placement, false);
  if (redraw && m_handle && !m_barsDeferred) RedrawWindow(m_handle, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
}

void cScrollWnd::SetBarPositionLater(int axis, std::int32_t position) {
  // Nobody sees a hidden window glide: it jumps, without the timer's ticks (a hidden
  // panel's list following each new entry cost a dozen milliseconds an edit).
  if (m_handle && (m_barsDeferred || !IsWindowVisible(m_handle))) {
    // SB_BOTTOM hands in the range's maximum. With range 0 to 1000 and page 300 a waiting bar
    // keeps 700, and reading the position back on the next line corrects m_shown from 1000 to 700.
    SetBarPosition(axis, position, false);
    m_shown = GetScrollPosition();  // a glide under way ends where it was going
    KillTimer(m_handle, kAnimateTimer);
    ComputePlacement(m_placement, false);
    return;
  }
  // Only the bar moves here. The gap this opens between the bar and m_shown is what
  // OnScrollChanged closes, tick by tick.
  if (cScrollBar* bar = AxisBar(axis)) SendMessageW(bar->GetHandle(), SBM_SETPOS, WPARAM(position), 1);
  // Setting a timer with the same id replaces the running one, so a new target during a glide does
  // not add a second timer.
  if (position != (axis ? m_shown.y : m_shown.x) && m_handle) SetTimer(m_handle, kAnimateTimer, 10, nullptr);
}

// Both axes step on one timer, which stops only when both have arrived. The target is read from
// the bars at each tick, so a bar moved meanwhile simply redirects the glide.
void cScrollWnd::OnScrollChanged() {
  const cPoint bar = GetScrollPosition();
  m_shown.x = AnimatedScrollStep(bar.x, m_shown.x);
  m_shown.y = AnimatedScrollStep(bar.y, m_shown.y);
  if (m_shown == bar && m_handle) KillTimer(m_handle, kAnimateTimer);
  ComputePlacement(m_placement, false);
  if (m_handle) InvalidateRect(m_handle, nullptr, TRUE);
}

cPoint cScrollWnd::ScrollTo(cPoint point, bool redraw) {
  const cPoint clamped{ClampScrollPosition(GetBarInfo(0), point.x), ClampScrollPosition(GetBarInfo(1), point.y)};
  // Compares with the bars, not with m_shown, so asking for the place a glide is heading to does
  // not cut it short.
  if (clamped == GetScrollPosition()) return clamped;
  SetBarPosition(0, clamped.x, redraw);
  SetBarPosition(1, clamped.y, redraw);
  ComputePlacement(m_placement, false);
  if (redraw && m_handle && !m_barsDeferred) InvalidateRect(m_handle, nullptr, TRUE);
  return clamped;
}

// The result is clamped to the range's maximum only, while the thumb-track code clamps to max -
// page. With range 0 to 1000, page 300 and point 900 it returns 900 though the scroll position
// computed is 700.
cPoint cScrollWnd::TrackTo(cPoint point, bool redraw) {
  const cPoint h = GetBarRange(0), v = GetBarRange(1);
  const cPoint clamped{std::max(h.x, std::min(point.x, h.y)), std::max(v.x, std::min(point.y, v.y))};
  if (clamped == GetScrollPosition()) return clamped;
  // The null sender makes SenderPosition take the number as given. Negative positions survive the
  // trip through the unsigned parameter, as it is cast back to signed there.
  OnHScroll(SB_THUMBTRACK, std::uint32_t(clamped.x), nullptr);
  OnVScroll(SB_THUMBTRACK, std::uint32_t(clamped.y), nullptr);
  ComputePlacement(m_placement, false);
  if (redraw && m_handle) InvalidateRect(m_handle, nullptr, TRUE);
  return clamped;
}

namespace {

// The position a bar that sent the code stands for: its position for
// SB_THUMBPOSITION, its track position for SB_THUMBTRACK.
std::int32_t SenderPosition(std::uint32_t code, std::uint32_t given, cWindow* sender) {
  // Windows packs the position of a scroll message into 16 bits, so a bar that sent the code is
  // asked for its full 32-bit value instead.
  auto* bar = dynamic_cast<cScrollBar*>(sender);
  if (!bar || !bar->GetHandle()) return std::int32_t(given);
  if (code == SB_THUMBPOSITION) return std::int32_t(SendMessageW(bar->GetHandle(), SBM_GETPOS, 0, 0));
  // Other codes come this way too, but ScrollCodePosition ignores the given position for them.
  SCROLLINFO info = {};
  info.cbSize = sizeof(info);
  info.fMask = SIF_TRACKPOS;
  SendMessageW(bar->GetHandle(), SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&info));
  return info.nTrackPos;
}

}  // namespace

void cScrollWnd::OnHScroll(std::uint32_t code, std::uint32_t position, cWindow* bar) {
  std::int32_t next = 0;
  bool animated = false;
  // A code it does not know, such as SB_ENDSCROLL, leaves the bar and the drawn position
  // untouched.
  if (!ScrollCodePosition(code, GetBarInfo(0), m_lineStep.x, SenderPosition(code, position, bar), next, animated)) return;
  if (animated) SetBarPositionLater(0, next);
  else SetBarPosition(0, next, true);
}

// The vertical twin of OnHScroll, with axis 1 and the y line step.
void cScrollWnd::OnVScroll(std::uint32_t code, std::uint32_t position, cWindow* bar) {
  std::int32_t next = 0;
  bool animated = false;
  if (!ScrollCodePosition(code, GetBarInfo(1), m_lineStep.y, SenderPosition(code, position, bar), next, animated)) return;
  if (animated) SetBarPositionLater(1, next);
  else SetBarPosition(1, next, true);
}

bool cScrollWnd::OnMouseWheel(std::uint32_t keys, std::uint32_t delta, tagPOINT*) {
  // While panning, the wheel is swallowed: PanTo counts from the position at the press and would
  // undo the wheel's move.
  if (m_panning) return true;
  // The cast restores the sign of a 16-bit delta: 65416 becomes -120.
  const std::int32_t lines = WheelLines(std::int16_t(delta), (keys & MK_SHIFT) != 0);
  const cPoint hRange = GetBarRange(0), vRange = GetBarRange(1);
  // Alt sends the wheel to the horizontal axis, and so does a vertical axis with nothing to
  // scroll.
  if (GetKeyState(VK_MENU) < 0 || vRange.x == vRange.y) {
    if (hRange.x != hRange.y) {
      const std::int32_t x = ClampScrollPosition(GetBarInfo(0), std::int64_t(GetBarPosition(0)) - std::int64_t(lines) * m_lineStep.x);
      OnHScroll(SB_THUMBPOSITION, std::uint32_t(x), nullptr);
      if (m_handle) InvalidateRect(m_handle, nullptr, TRUE);
    }
  } else {
    // A positive delta moves toward the minimum: position 100, step 10 and delta 120 give 90. Sent
    // as a thumb position, the move is animated.
    const std::int32_t y = ClampScrollPosition(GetBarInfo(1), std::int64_t(GetBarPosition(1)) - std::int64_t(lines) * m_lineStep.y);
    OnVScroll(SB_THUMBPOSITION, std::uint32_t(y), nullptr);
    if (m_handle) InvalidateRect(m_handle, nullptr, TRUE);
  }
  ComputePlacement(m_placement, false);
  return true;
}

// Calls the handler directly, so the cursor changes at once and not only with the next mouse move.
void cScrollWnd::RefreshCursor(std::uint32_t mouseMessage) { OnSetCursor(this, HTCLIENT, mouseMessage); }

bool cScrollWnd::OnSetCursor(cWindow*, std::uint32_t, std::uint32_t) {
  SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(m_panning ? IDC_SIZEALL : IDC_ARROW)));
  return true;
}

void cScrollWnd::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  // Space only arms panning. The start point and the capture come with the left button, and until
  // then mouse moves do not scroll.
  if (key == VK_SPACE && !m_panning) {
    m_panning = true;
    RefreshCursor(WM_MBUTTONDOWN);
    return;
  }
  // Held Space repeats its key-down: already panning, nothing more to do.
  if (key == VK_SPACE) return;
  cWindow::OnKeyDown(key, repeat, flags);
}

void cScrollWnd::OnKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  if (key == VK_SPACE && m_panning) {
    m_panning = false;
    RefreshCursor(WM_MBUTTONUP);
    return;
  }
  cWindow::OnKeyUp(key, repeat, flags);
}

void cScrollWnd::PanTo(cPoint point, std::uint32_t code) {
  for (int axis = 0; axis < 2; ++axis) {
    const cScrollAreaAxis info = GetBarInfo(axis);
    // An axis with an empty range has nothing to pan, and its handler is not called.
    if (info.max == info.min) continue;
    const std::int64_t start = axis ? m_panStartPosition.y : m_panStartPosition.x;
    // The content follows the cursor, so the position moves the opposite way: pressed at x 150
    // with position 200, a cursor at 120 gives 230. Counting from the press rather than the last
    // move keeps clamping at an end from adding up.
    const std::int64_t moved = axis ? std::int64_t(m_panStartPoint.y) - point.y : std::int64_t(m_panStartPoint.x) - point.x;
    const std::int32_t next = ClampScrollPosition(info, start + moved);
    if (axis) OnVScroll(code, std::uint32_t(next), nullptr);
    else OnHScroll(code, std::uint32_t(next), nullptr);
  }
  // Paints linked bars right away, so that they keep up with the drag instead of waiting for the
  // message queue to empty.
  if (m_linkedHorizontal && m_linkedHorizontal->GetHandle()) UpdateWindow(m_linkedHorizontal->GetHandle());
  if (m_linkedVertical && m_linkedVertical->GetHandle()) UpdateWindow(m_linkedVertical->GetHandle());
}

void cScrollWnd::OnMouseMove(std::uint32_t keys, tagPOINT* point) {
  cWindow::OnMouseMove(keys, point);
  // The capture tells a real drag from Space merely being held.
  if (m_panning && m_handle && GetCapture() == m_handle) PanTo(cPoint{point->x, point->y}, SB_THUMBTRACK);
}

// Without panning armed the click belongs to the base class; with it, the click starts the drag
// and goes no further.
void cScrollWnd::OnLButtonDown(std::uint32_t keys, tagPOINT* point) {
  if (!m_panning) {
    cWindow::OnLButtonDown(keys, point);
    return;
  }
  m_panStartPoint = cPoint{point->x, point->y};
  m_panStartPosition = GetScrollPosition();
  SetCapture();
}

// The flag falls first, so that RefreshCursor picks the arrow. The last PanTo sends
// SB_THUMBPOSITION, which sets the final place with an animated approach, where the moves before
// it were direct.
void cScrollWnd::EndPanning(cPoint point, std::uint32_t cursorMessage) {
  m_panning = false;
  if (m_handle && GetCapture() == m_handle) ReleaseCapture();
  PanTo(point, SB_THUMBPOSITION);
  RefreshCursor(cursorMessage);
}

void cScrollWnd::OnLButtonUp(std::uint32_t keys, tagPOINT* point) {
  if (!m_panning) {
    cWindow::OnLButtonUp(keys, point);
    return;
  }
  EndPanning(cPoint{point->x, point->y}, WM_LBUTTONUP);
}

// The middle button needs no Space: it arms panning and starts the drag in one step.
void cScrollWnd::OnMButtonDown(std::uint32_t, tagPOINT* point) {
  m_panStartPoint = cPoint{point->x, point->y};
  m_panStartPosition = GetScrollPosition();
  m_panning = true;
  SetCapture();
  RefreshCursor(WM_MBUTTONDOWN);
}

void cScrollWnd::OnMButtonUp(std::uint32_t keys, tagPOINT* point) {
  // Tests the capture rather than m_panning, so a release that ends no drag of this window goes to
  // the base class.
  if (!m_handle || GetCapture() != m_handle) {
    cWindow::OnMButtonUp(keys, point);
    return;
  }
  EndPanning(cPoint{point->x, point->y}, WM_MBUTTONUP);
}

// Also lifts a suspension left from an earlier drag, since AutoScroll would otherwise return at
// every tick.
void cScrollWnd::StartAutoScroll() {
  if (!m_handle) return;
  KillTimer(m_handle, kAutoScrollTimer);
  SetTimer(m_handle, kAutoScrollTimer, 20, nullptr);
  m_autoScrollSuspended = false;
}

void cScrollWnd::AutoScroll() {
  if (m_autoScrollSuspended || !m_handle) return;
  // The timer ends itself here: once the capture is gone the drag is over. A suspended scroll
  // returns earlier and keeps its timer.
  if (GetCapture() != m_handle) {
    KillTimer(m_handle, kAutoScrollTimer);
    return;
  }
  const cRect view = GetViewRect();
  const cPoint cursor = GetCursorClientPos();
  const cPoint position = GetScrollPosition();
  cPoint next = position;
  const cPoint h = GetBarRange(0), v = GetBarRange(1);
  // A cursor 40 pixels past the right edge moves 10 pixels per tick, one just past it 4. An axis
  // with an empty range stays put.
  if (std::int64_t(h.y) - h.x >= 1) next.x += AutoScrollStep(cursor.x, view.left, view.right);
  if (std::int64_t(v.y) - v.x >= 1) next.y += AutoScrollStep(cursor.y, view.top, view.bottom);
  // ScrollTo clamps the sum, so holding the cursor outside at the end of the content changes
  // nothing.
  if (!(next == position)) ScrollTo(next, true);
}

bool cScrollWnd::OnTimer(std::uint32_t id, LParam lParam) {
  if (id == kAutoScrollTimer) AutoScroll();
  else if (id == kAnimateTimer) OnScrollChanged();
  else cWindow::OnTimer(id, lParam);
  // Every timer counts as handled, including those passed to the base class, whose answer is
  // dropped.
  return true;
}

void cScrollWnd::RecalcLayout() {
  // Bars that wait for the show are placed when they are made.
  if (!m_handle || m_barsDeferred) return;
  RECT client = {};
  GetClientRect(m_handle, &client);
  const int width = client.right, height = client.bottom;
  const int cxV = GetSystemMetrics(SM_CXVSCROLL), cyH = GetSystemMetrics(SM_CYHSCROLL);
  // The bar's own flag, not IsWindowVisible: laid out while its window is still hidden
  // (a panel being made), a bar would otherwise stay where the first small size put it.
  auto shown = [](const cWindow& bar) {
    return bar.GetHandle() && (GetWindowLongPtrW(bar.GetHandle(), GWL_STYLE) & WS_VISIBLE) != 0;
  };
  const bool horizontal = !m_linkedHorizontal && shown(m_ownHorizontal);
  const bool vertical = !m_linkedVertical && shown(m_ownVertical);
  if (horizontal) {
    // With a 400 x 300 client area and bars 17 thick, both shown, the horizontal bar is 383 wide
    // at y 283, the vertical one 283 high at x 383, and the corner box takes the 17 x 17 square
    // left over.
    MoveWindow(m_ownHorizontal.GetHandle(), 0, height - cyH, vertical ? width - cxV : width, cyH, TRUE);
  }
  if (vertical) {
    MoveWindow(m_ownVertical.GetHandle(), width - cxV, 0, cxV, horizontal ? height - cyH : height, TRUE);
  }
  if (horizontal && vertical && Exists(m_corner)) {
    MoveWindow(m_corner.GetHandle(), width - cxV, height - cyH, cxV, cyH, TRUE);
  }
}

bool cScrollWnd::OnNcCreate(tagCREATESTRUCTW* create) {
  // Links set before the window is created are lost here, so SetLinkedScrollBars has to come after
  // creation.
  m_linkedHorizontal = m_linkedVertical = nullptr;
  return cWindow::OnNcCreate(create);
}

LResult cScrollWnd::OnCreate(tagCREATESTRUCTW* create) {
  const LResult result = cWindow::OnCreate(create);
  // A result of -1 makes window creation fail, so it is passed on before anything is set up.
  if (result == -1) return result;
  // L and E start out equal to the view: scale 1 to 1 and nothing to scroll until the first
  // UpdateScrollArea.
  m_logical = m_extent = GetViewRect();
  return result;
}

void cScrollWnd::OnSize(std::uint32_t type, int width, int height) {
  cWindow::OnSize(type, width, height);
  // Only the placement and the bars' places follow the new size. Ranges and pages stay as they are
  // until UpdateScrollArea runs.
  ComputePlacement(m_placement, false);
  RecalcLayout();
}

// The bars are kept as plain pointers and not deleted here, so they must outlive the link. Passing
// null unlinks an axis without making an own bar; a later SetBarInfo does that when the range
// needs one.
void cScrollWnd::SetLinkedScrollBars(cScrollBar* horizontal, cScrollBar* vertical) {
  m_linkedHorizontal = horizontal;
  m_linkedVertical = vertical;
  std::uint32_t remove = 0;
  if (horizontal) {
    if (Exists(m_ownHorizontal)) m_ownHorizontal.Destroy();
    horizontal->SetOwner(this);
    remove |= WS_HSCROLL;
  }
  if (vertical) {
    if (Exists(m_ownVertical)) m_ownVertical.Destroy();
    vertical->SetOwner(this);
    remove |= WS_VSCROLL;
  }
  // The box belongs between two own bars, and at least one has just been replaced.
  if ((horizontal || vertical) && Exists(m_corner)) m_corner.Destroy();
  // Takes away the window's standard bar on each linked axis, which would otherwise stand beside
  // the linked one.
  if (remove && m_handle) ModifyStyle(remove, 0);
}

// The replaced DC state goes into a single set of members, so each call needs its RestoreDC before
// the next one; nested calls would overwrite it.
void cScrollWnd::PrepareDC(GDI::cDC* dc, bool originAtZero) {
  const cRect view = GetViewRect();
  if (!dc || view.Width() <= 0 || view.Height() <= 0) return;
  const cRect visible = GetVisibleLogicalRect();
  const bool sameSize = visible.Width() == view.Width() && visible.Height() == view.Height();
  // Comes before the extents, which GDI ignores in MM_TEXT. At equal sizes no scaling is needed
  // and the origins alone do the mapping. Otherwise, with logical 50 to 150 shown in a view 200
  // wide, logical 75 lands (75 - 50) * 200 / 100 = 50 pixels in.
  m_savedMapMode = SetMapMode(dc->hdc, sameSize ? MM_TEXT : MM_ANISOTROPIC);
  SIZE size = {};
  POINT origin = {};
  SetWindowExtEx(dc->hdc, visible.Width(), visible.Height(), &size);
  m_savedWindowExtent = cPoint{size.cx, size.cy};
  SetWindowOrgEx(dc->hdc, visible.left, visible.top, &origin);
  m_savedWindowOrigin = cPoint{origin.x, origin.y};
  SetViewportExtEx(dc->hdc, view.Width(), view.Height(), &size);
  m_savedViewportExtent = cPoint{size.cx, size.cy};
  SetViewportOrgEx(dc->hdc, originAtZero ? 0 : view.left, originAtZero ? 0 : view.top, &origin);
  m_savedViewportOrigin = cPoint{origin.x, origin.y};
}

void cScrollWnd::RestoreDC(GDI::cDC* dc) {
  const cRect view = GetViewRect();
  // The same test as in PrepareDC, so a DC that was not prepared for an empty view is not given
  // stale values. The view must not become empty or stop being empty between the two calls.
  if (!dc || view.Width() <= 0 || view.Height() <= 0) return;
  // The mode goes back first, because the saved extents only take effect in a mode that accepts
  // them.
  SetMapMode(dc->hdc, m_savedMapMode);
  SetWindowExtEx(dc->hdc, m_savedWindowExtent.x, m_savedWindowExtent.y, nullptr);
  SetWindowOrgEx(dc->hdc, m_savedWindowOrigin.x, m_savedWindowOrigin.y, nullptr);
  SetViewportExtEx(dc->hdc, m_savedViewportExtent.x, m_savedViewportExtent.y, nullptr);
  SetViewportOrgEx(dc->hdc, m_savedViewportOrigin.x, m_savedViewportOrigin.y, nullptr);
}

}  // namespace Window
