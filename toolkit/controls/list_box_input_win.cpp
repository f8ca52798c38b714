// The list box's input: scrolling and focus, keys and type-ahead, clicks, drags with
// auto-scroll, hot tracking, the wheel, and renaming in place.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "raster/gdi_win.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/tool_tip.h"
#include "toolkit/core/ui_text.h"
#include "toolkit/core/window_toolkit_win.h"

namespace Window {

namespace {

// Ids 51 and 52 belong to the scroll base, which OnTimer passes them on to; the list's own timers
// are 54 and 55. OnTimer tells them apart by id alone, so a new timer needs a number none of these
// uses.
constexpr UINT_PTR kAutoScrollTimer = 51;
constexpr UINT_PTR kAnimateTimer = 52;

cPoint PointOf(const tagPOINT* point) { return point ? cPoint{point->x, point->y} : cPoint{}; }

}  // namespace

// --- scrolling and focus ---

void cListBox::OnHScroll(std::uint32_t code, std::uint32_t position, cWindow* bar) {
  // The base scrolls first, so the position read for the header below is already the new one.
  cScrollWnd::OnHScroll(code, position, bar);
  if (m_header && m_header->GetWindow() && m_header->GetWindow()->GetHandle()) {
    m_header->SetOffset(GetScrollPosition().x);
    InvalidateRect(m_header->GetWindow()->GetHandle(), nullptr, TRUE);
  }
  // The rename box is a popup placed in screen coordinates, so it would stay put while its item
  // scrolled away; it is hidden instead.
  if (m_renameBox.GetHandle() && IsWindowVisible(m_renameBox.GetHandle())) ShowWindow(m_renameBox.GetHandle(), SW_HIDE);
}

void cListBox::OnVScroll(std::uint32_t code, std::uint32_t position, cWindow* bar) {
  cScrollWnd::OnVScroll(code, position, bar);
  // A page or a dragged thumb lands between rows: the report view moves on to the
  // nearest whole row, so no row is cut under its header.
  if (const std::int32_t row = WholeRowStep(); row > 0) {
    const std::int32_t y = GetScrollPosition().y;
    const std::int32_t whole = WholeRowPosition(y, row, false);
    const bool glide = code == SB_PAGEUP || code == SB_PAGEDOWN || code == SB_THUMBPOSITION || code == SB_TOP ||
                       code == SB_BOTTOM;
    // The correction calls the base directly, not this override, so it cannot recurse. With rows
    // of 20, a position of 40 is left alone, while 47 lies inside a row and brings a second scroll
    // to a row boundary.
    if (whole != y) cScrollWnd::OnVScroll(glide ? SB_THUMBPOSITION : SB_THUMBTRACK, std::uint32_t(whole), nullptr);
  }
  if (m_renameBox.GetHandle() && IsWindowVisible(m_renameBox.GetHandle())) ShowWindow(m_renameBox.GetHandle(), SW_HIDE);
}

void cListBox::OnSetFocus(cWindow* previous) {
  cScrollWnd::OnSetFocus(previous);
  if (m_handle) RedrawWindow(m_handle, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
}

void cListBox::OnKillFocus(cWindow* next) {
  cScrollWnd::OnKillFocus(next);
  if (m_handle) RedrawWindow(m_handle, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
}

// --- keyboard ---

bool cListBox::PreTranslateMessage(tagMSG* message) {
  // Only key presses aimed at the list itself are considered; those for a child or the rename box
  // go back to the caller untouched.
  if (!message || message->message != WM_KEYDOWN || message->hwnd != m_handle) return false;
  const bool ctrl = IsKeyDown(VK_CONTROL), shift = IsKeyDown(VK_SHIFT), alt = IsKeyDown(VK_MENU);
  const WPARAM key = message->wParam;
  if (editKeys) {
    const bool ctrlKey = ctrl && !shift && !alt &&
                         (key == VK_INSERT || key == 'A' || key == 'C' || key == 'V' || key == 'X' || key == 'Y' ||
                          key == 'Z');
    const bool shiftKey = shift && !ctrl && !alt && (key == VK_INSERT || key == VK_DELETE);
    if (ctrlKey || shiftKey) {
      // The message is dispatched here, so the result must be true: a caller that got false would
      // go on to process the same key again.
      TranslateMessage(message);
      DispatchMessageW(message);
      return true;
    }
    // With editKeys set, other Ctrl and Alt combinations are left to the caller, even when the
    // list is a popup.
    if (ctrl || alt) return false;
  }
  if (GetStyle() & WS_POPUP) {
    TranslateMessage(message);
    DispatchMessageW(message);
    return true;
  }
  return false;
}

void cListBox::ZoomStep(std::int32_t delta) {
  const std::int32_t mode = std::int32_t(GetStyle() & kViewMask);
  if (mode != kListThumbnails && mode != kListIcons) return;
  const std::int32_t height = ListZoomHeight(m_imageSize.y, delta);
  // A negative height means there is no size to step to, and the configured height is the divisor
  // below, so zero has to stop here.
  if (height < 0 || m_configuredImageSize.y <= 0) return;
  // The width follows the configured proportions: with 48 by 32 configured, a new height of 64
  // gives 64 * 48 / 32 = 96. The product is taken in 64 bits so that it cannot overflow.
  SetItemSize(cPoint{std::int32_t(std::int64_t(height) * m_configuredImageSize.x / m_configuredImageSize.y), height});
}

void cListBox::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  // Selection changes in this handler are gathered and redrawn when the batch is destroyed, which
  // covers the early returns as well.
  cRedrawBatch batch(*this);
  const cPoint cell = GetCellSize();
  const bool ctrl = IsKeyDown(VK_CONTROL);
  switch (key) {
    case VK_RETURN:
    case VK_SPACE:
      // The key code travels as the value, so the owner can tell Return from Space.
      if (IsValid(m_current)) NotifyItem(m_current, true, std::int32_t(key));
      return;
    case VK_ESCAPE:
      if (m_drag.active) CancelDrag();
      return;
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
      m_typeAhead.Empty();
      const std::int64_t n = GetItemCount();
      if (n == 0) return;
      const std::uint32_t style = GetStyle();
      const std::int32_t mode = std::int32_t(style & kViewMask);
      RECT client = {};
      GetClientRect(m_handle, &client);
      // Counts only the rows that fit completely: a client 210 high with cells of 24 gives a page
      // of 8.
      const std::int32_t page = cell.y > 0 ? client.bottom / cell.y : 0;
      const std::int64_t c = IsValid(m_current) ? m_current : -1;
      const std::int64_t next = ListNavigate(key, c, n, GetColumnCount(mode), page, mode == kListReport);
      // A key that leads nowhere, such as one pressed at the end of the list, changes nothing and
      // sends no notification.
      if (next == c || !IsValid(next)) return;
      RedrawItem(m_current);
      m_current = next;
      const bool shift = IsKeyDown(VK_SHIFT);
      // Without Shift, or in a list without ranges, the anchor follows the current item. Ctrl then
      // moves the current item alone and leaves the selection as it was; otherwise the new item
      // becomes the sole selection.
      if ((style & kNoRange) || !shift) {
        m_anchor = next;
        if (ctrl) {
          RedrawItem(next);
        } else {
          for (std::int64_t i = 0; i < n; ++i) SetSelected(i, i == next);
          Notify(kNotifySelection, next);
        }
      } else if (IsValid(m_anchor)) {
        // The anchor stays put, so the range can grow and shrink around it: with the anchor at 3,
        // moving the current item from 5 to 6 selects 3 to 6, and moving it back selects 3 to 5.
        // The index -1 reports a change that is not about one item.
        SelectRange(m_anchor, next, ctrl);
        Notify(kNotifySelection, -1);
      } else {
        // Shift without a usable anchor has no range to span, so only the new item is selected,
        // added to the existing selection when Ctrl is down.
        if (!ctrl) {
          for (std::int64_t i = 0; i < n; ++i) SetSelected(i, false);
        }
        SetSelected(next, true);
        Notify(kNotifySelection, next);
      }
      EnsureVisible(next);
      Notify(kNotifyCurrent, next);
      return;
    }
    case VK_DELETE:
      // The list removes nothing itself; the owner decides what the key deletes. The index is -1
      // when there is no current item.
      Notify(kNotifyDelete, IsValid(m_current) ? m_current : -1);
      return;
    case 'A':
      if (!ctrl) break;
      m_typeAhead.Empty();
      SelectAllAndNotify();
      return;
    case VK_F2:
      BeginRename(nullptr);
      return;
    case VK_OEM_PLUS:
      if (ctrl) ZoomStep(1);
      return;
    case VK_OEM_MINUS:
      if (ctrl) ZoomStep(-1);
      return;
    default:
      // Unhandled keys go to cWindow, bypassing the scroll base's key handling; only an A without
      // Ctrl reaches the call after the switch.
      cWindow::OnKeyDown(key, repeat, flags);
      return;
  }
  cScrollWnd::OnKeyDown(key, repeat, flags);
}

void cListBox::OnChar(std::uint32_t character, std::uint32_t, std::uint32_t) {
  cRedrawBatch batch(*this);
  // Character 8 is Backspace, which shortens the search text instead of joining it.
  if (character == 8) {
    if (!m_typeAhead.IsEmpty()) m_typeAhead.SetLength(m_typeAhead.GetLength() - 1);
  } else {
    // The timer starts with the first character and is not restarted by later ones, so the whole
    // prefix has to be typed within about one second.
    if (m_typeAhead.IsEmpty() && m_handle) SetTimer(m_handle, kTypeAheadTimer, 1000, nullptr);
    m_typeAhead += char16_t(character);
  }
  if (m_typeAhead.IsEmpty()) return;
  const std::int64_t found = FindItemByPrefix(m_typeAhead);
  // A prefix that matches nothing leaves the selection alone but stays in the buffer until the
  // timer, Backspace or a navigation key alters it.
  if (!IsValid(found)) return;
  for (std::int64_t i = 0; i < GetItemCount(); ++i) SetSelected(i, i == found);
  // This goes out before m_current moves, so an owner handling it must take the new item from the
  // notification's index; GetCurrentIndex still gives the old one.
  Notify(kNotifySelection, found);
  m_current = m_anchor = found;
  EnsureVisible(found);
  Repaint();
  Notify(kNotifyCurrent, found);
  if (GetStyle() & kActivateOnClick) NotifyItem(found, false, std::int32_t(character));
}

bool cListBox::OnTimer(std::uint32_t id, LParam lParam) {
  if (id == kAutoScrollTimer || id == kAnimateTimer) return cScrollWnd::OnTimer(id, lParam);
  if (id == kHoverTimer) {
    RECT client = {};
    GetClientRect(m_handle, &client);
    const cPoint cursor = GetCursorClientPos();
    // Checks the real cursor position, so the highlight goes even if no mouse message reported the
    // pointer leaving. The timer then stops itself.
    if (!GDI::FromRECT(client).Contains(cursor.x, cursor.y)) {
      if (IsValid(m_hot)) RedrawItem(m_hot);
      m_hot = -1;
      if (hoverTimerId) KillTimer(m_handle, hoverTimerId);
      hoverTimerId = 0;
    }
    return true;
  }
  if (id == kTypeAheadTimer) {
    m_typeAhead.Empty();
    // A window timer repeats until killed; this one is needed once per typed prefix, and OnChar
    // sets it again when the buffer next starts from empty.
    KillTimer(m_handle, kTypeAheadTimer);
    return true;
  }
  cWindow::OnTimer(id, lParam);
  return true;
}

// --- mouse ---

void cListBox::EndDrag(cPoint point) {
  // Cleared before the capture is released, because ReleaseCapture notifies the window at once and
  // whatever that runs should find the drag over. The drag's kind and start point are kept, as the
  // button-up handlers still use the start.
  m_drag.active = 0;
  m_drag.current = point;
  if (m_handle && GetCapture() == m_handle) ReleaseCapture();
  if (m_handle) KillTimer(m_handle, kAutoScrollTimer);
}

void cListBox::CancelDrag() {
  // The selection needs no undoing: a rubber band is applied only on release, and a release that
  // finds no active drag goes straight to the scroll base.
  m_drag.active = 0;
  m_drag.current = GetCursorClientPos();
  if (m_handle && GetCapture() == m_handle) ReleaseCapture();
  Repaint();
}

// Starts a press that selects nothing by itself. While it lasts, OnMouseMove only moves the hot
// item, and OnLButtonUp makes whichever item is hot at release current and activates it.
void cListBox::BeginHoverTracking() {
  BeginMouseDragWithValue(m_drag, ToContent(GetCursorClientPos()), kDragHover);
}

// Settles what a press does at once and what waits for the release. A check box or hover tracking
// returns early; a press on an item may change the selection and arm a drag; a press on empty
// space starts a rubber band. The button-up handlers finish the job according to the drag kind set
// here.
void cListBox::ButtonDown(std::uint32_t keys, tagPOINT* point, bool right) {
  cRedrawBatch batch(*this);
  const cPoint content = ToContent(PointOf(point));
  RedrawItem(m_current);
  if (m_renameBox.GetHandle() && IsWindowVisible(m_renameBox.GetHandle())) ShowWindow(m_renameBox.GetHandle(), SW_HIDE);
  SetFocus();
  // A press always starts afresh: a pending click of an earlier press that turned into
  // a drag never resolves on this one's release.
  m_pendingClick = false;
  const std::int64_t i = ItemFromPoint(content);
  const std::uint32_t style = GetStyle();
  const bool shift = (keys & MK_SHIFT) != 0, ctrl = (keys & MK_CONTROL) != 0;
  if (IsValid(i)) {
    cItem* item = m_items[std::size_t(i)];
    if (!right && (style & kCheckBoxes)) {
      cItemRects rects;
      GetItemRect(i, rects);
      // A click in the check box only toggles the mark; current item, anchor and selection stay as
      // they are.
      if (rects.check.Contains(content.x, content.y)) {
        item->state ^= kChecked;
        Repaint();
        Notify(kNotifyChecked, i);
        return;
      }
    }
    if (!right && (style & kHoverTracking)) {
      BeginHoverTracking();
      RedrawItem(m_current);
      return;
    }
    // Taken before m_current changes, since it is where a Shift range starts. For the right button
    // it is the clicked item itself, so the range does not reach back to the old current item.
    const std::int64_t previous = right ? i : m_current;
    m_anchor = m_current = i;
    Notify(kNotifyCurrent, i);
    if (!right && (style & kActivateOnClick)) NotifyItem(i, false, 0);
    // Pressing an already selected item changes nothing yet, because the press may begin a drag of
    // the whole selection. With 2, 3 and 4 selected, a left press on 3 released in place leaves
    // only 3, while a drag keeps all three.
    if (!shift && (item->state & kSelected)) {
      m_pendingClick = true;
    } else {
      if (style & kNoRange) SelectItem(i, false, ctrl);
      else if (shift && IsValid(previous)) ExtendSelection(previous, i, ctrl);
      else SelectItem(i, shift, ctrl);
      Repaint();
    }
    // A press that activates starts no drag, so nothing is left for the release. An item that was
    // selected beforehand has a pending click and takes the other branch. The value names the
    // button: 1 left, 2 right.
    if ((style & kActivateOnClick) && (item->state & kSelected) && !m_pendingClick) {
      if (!right) {
        SelectItem(i, shift, ctrl);
        if (IsValid(m_hot)) {
          SetCurrentItem(m_hot);
          NotifyItem(m_current, true, 1);
        }
      } else {
        NotifyItem(m_current, true, 2);
      }
    } else {
      BeginMouseDragWithValue(m_drag, content, kDragPressed);
      if (!right) StartAutoScroll();
    }
  } else {
    // Shift or Ctrl keeps the present selection so that the rubber band can combine with it on
    // release.
    if (!shift && !ctrl) ClearSelectionAndNotify();
    if (!(style & kNoRange)) {
      BeginMouseDragWithValue(m_drag, content, kDragBand);
      if (!right) StartAutoScroll();
    }
  }
  RedrawItem(m_current);
}

void cListBox::OnLButtonDown(std::uint32_t keys, tagPOINT* point) {
  if (m_panning) {
    cScrollWnd::OnLButtonDown(keys, point);
    return;
  }
  ButtonDown(keys, point, false);
}

void cListBox::OnRButtonDown(std::uint32_t keys, tagPOINT* point) { ButtonDown(keys, point, true); }

void cListBox::HotTrack(cPoint content) {
  const std::int64_t found = ItemFromPoint(content);
  const std::int64_t hot = IsValid(found) ? found : -1;
  // Movement within one item ends here, so it costs no redraw.
  if (hot == m_hot) return;
  const std::int64_t old = m_hot;
  m_hot = hot;
  RedrawItem(old);
  if (IsValid(hot)) {
    if (m_toolTip) SendMessageW(m_toolTip, TTM_POP, 0, 0);
    RedrawItem(hot);
    // Paints the highlight now; WM_PAINT otherwise waits until the queue holds nothing more
    // urgent, and a stream of mouse moves could delay it.
    if (m_handle) UpdateWindow(m_handle);
  }
}

void cListBox::OnMouseMove(std::uint32_t keys, tagPOINT* point) {
  if (m_panning) {
    cScrollWnd::OnMouseMove(keys, point);
    return;
  }
  const cPoint client = PointOf(point);
  const cPoint content = ToContent(client);
  if (!m_drag.active) {
    HotTrack(content);
    // Windows reports a leave once per request, so tracking is requested once per visit and the
    // flag is cleared in OnMouseLeave.
    if (!m_leaveTracking) {
      TrackMouseLeave();
      m_leaveTracking = true;
    }
    return;
  }
  cScrollWnd::OnMouseMove(keys, point);
  switch (m_drag.value) {
    case kDragBand:
      Repaint();
      break;
    case kDragPressed: {
      const double dx = double(content.x) - m_drag.start.x, dy = double(content.y) - m_drag.start.y;
      // The distance is truncated before the comparison, so a drag starts at 5 pixels: a move of 3
      // and 4 gives 5 and starts it, while 4 and 2 gives 4.47, cut to 4, and does not.
      if (std::int64_t(std::sqrt(dx * dx + dy * dy)) > 4) {
        // A drag resolves the press: the selection stays as it was.
        m_pendingClick = false;
        Notify(m_drag.mode == 1 ? kNotifyBeginDragMode1 : kNotifyBeginDrag, m_current);
        if (GetStyle() & kItemDrag) {
          m_drag.value = kDragItems;
          m_dropTarget = ItemFromPoint(content);
          Repaint();
        } else {
          // Without kItemDrag the list's part ends with the notification: capture is released, and
          // the later button-up finds no active drag.
          m_drag.value = kDragNone;
          EndDrag(content);
        }
      }
      break;
    }
    case kDragItems: {
      const std::int64_t target = ItemFromPoint(content);
      if (target != m_dropTarget) {
        m_dropTarget = target;
        Repaint();
      }
      break;
    }
    case kDragHover: {
      RECT r = {};
      GetClientRect(m_handle, &r);
      // Outside the client area the move is ignored, which leaves the last hot item in place.
      if (GDI::FromRECT(r).Contains(client.x, client.y)) HotTrack(content);
      break;
    }
    default:
      break;
  }
  // Both points are in content coordinates, so scrolling under a resting pointer also counts as
  // movement at the next mouse message.
  if (!(content == m_drag.current)) m_drag.moved |= 1;
  m_drag.current = content;
}

void cListBox::OnMouseLeave() {
  if (IsValid(m_hot)) RedrawItem(m_hot);
  m_hot = -1;
  m_leaveTracking = false;
}

void cListBox::OnLButtonUp(std::uint32_t keys, tagPOINT* point) {
  cRedrawBatch batch(*this);
  const cPoint content = ToContent(PointOf(point));
  if (!m_drag.active) {
    cScrollWnd::OnLButtonUp(keys, point);
    return;
  }
  const std::int32_t kind = m_drag.value;
  // The drag is closed before its outcome is applied, so the owner gets the notifications below
  // with the capture already released.
  EndDrag(content);
  const bool shift = (keys & MK_SHIFT) != 0, ctrl = (keys & MK_CONTROL) != 0;
  switch (kind) {
    case kDragBand: {
      // The band may be drawn in any direction, so its corners are put in order: from (120, 80) to
      // (40, 200) becomes left 40, top 80, right 120, bottom 200.
      const cRect band(std::min(m_drag.start.x, content.x), std::min(m_drag.start.y, content.y),
                       std::max(m_drag.start.x, content.x), std::max(m_drag.start.y, content.y));
      SelectItemsInRect(band, shift, ctrl);
      Notify(kNotifySelection, -1);
      Repaint();
      break;
    }
    case kDragPressed:
      // With no pending click the press already settled the selection, or a drag has used it up.
      if (!m_pendingClick) break;
      m_pendingClick = false;
      if (ctrl) {
        DeselectItem(m_current);
      } else {
        for (std::int64_t i = 0; i < GetItemCount(); ++i) SetSelected(i, i == m_current);
        Notify(kNotifySelection, m_current);
      }
      break;
    case kDragItems:
      // Only the target is reported here; moving the items is up to the owner.
      Notify(kNotifyDrop, m_dropTarget);
      Repaint();
      break;
    case kDragHover:
      if (IsValid(m_hot)) {
        SetCurrentItem(m_hot);
        NotifyItem(m_current, true, 1);
      }
      break;
    default:
      break;
  }
}

void cListBox::OnRButtonUp(std::uint32_t keys, tagPOINT* point) {
  const cPoint content = ToContent(PointOf(point));
  if (m_drag.active) {
    const std::int32_t kind = m_drag.value;
    EndDrag(content);
    if (kind == kDragBand) {
      const cRect band(std::min(m_drag.start.x, content.x), std::min(m_drag.start.y, content.y),
                       std::max(m_drag.start.x, content.x), std::max(m_drag.start.y, content.y));
      SelectItemsInRect(band, (keys & MK_SHIFT) != 0, (keys & MK_CONTROL) != 0);
      Notify(kNotifySelection, -1);
      Repaint();
    } else if (kind == kDragPressed && m_pendingClick) {
      m_pendingClick = false;
      if (keys & MK_CONTROL) DeselectItem(m_current);
    }
  }
  cScrollWnd::OnRButtonUp(keys, point);
}

void cListBox::OnLButtonDblClk(std::uint32_t keys, tagPOINT* point) {
  const cPoint content = ToContent(PointOf(point));
  RedrawItem(m_current);
  const std::int64_t i = ItemFromPoint(content);
  // A double click on empty space stores the index that was found, which then reads as no current
  // item and no anchor.
  m_current = m_anchor = i;
  if (IsValid(i)) {
    RedrawItem(i);
    // Lists that activate on a click already notify the owner at the press, so the double click
    // has its own code there; in the others it is the activation.
    if (GetStyle() & kActivateOnClick) Notify(kNotifyDoubleClick, i);
    else NotifyItem(i, true, 1);
  } else {
    Notify(kNotifySelection, -1);
  }
}

LResult cListBox::WindowProc(std::uint32_t message, WParam wParam, LParam lParam) {
  // A key or the wheel moves the items under a resting pointer (or opens a dialog over
  // them): the tip of the item it named goes, and the next tip asks anew.
  if ((message == WM_KEYDOWN || message == WM_SYSKEYDOWN || message == WM_MOUSEWHEEL) && m_toolTip)
    SendMessageW(m_toolTip, TTM_POP, 0, 0);
  return cScrollWnd::WindowProc(message, wParam, lParam);
}

bool cListBox::OnMouseWheel(std::uint32_t keys, std::uint32_t delta, tagPOINT* point) {
  if (!(keys & MK_CONTROL)) return cScrollWnd::OnMouseWheel(keys, delta, point);
  // The wheel delta is signed but arrives unsigned, so its low 16 bits are reinterpreted: 0xFF88
  // becomes -120.
  ZoomStep(std::int16_t(delta));
  return true;
}

// --- renaming ---

void cListBox::BeginRename(const char16_t* fallback, const char16_t* typed) {
  cItemRects rects;
  if (!GetItemRect(m_current, rects)) return;
  // Made at the first rename: most lists (every combo box's drop-down) never rename, and
  // under Wine each window made costs a few server calls.
  if (!m_renameBox.GetHandle() && m_handle &&
      m_renameBox.CreateControl(0, u"", WS_POPUP | WS_BORDER | ES_AUTOHSCROLL, cRect(0, 0, 10, 10), this, 0, true)) {
    // The font is set only when the box is created, so a later skin change does not reach an
    // existing box from here.
    if (m_skin) m_renameBox.SetFont(m_skin->GetFont(Skin::FontNormal), false);
  }
  if (!m_renameBox.GetHandle()) return;
  cPlacement placement;
  ComputePlacement(placement, true);
  cRect r = PlacementToClient(placement, rects.text);
  // Shrinks the text box by 2 on each side, and the screen rectangle below grows back by 1. A text
  // area 100 wide and 20 high ends up as a window of 98 by 18.
  r = cRect(r.left + 2, r.top + 2, r.right - 2, r.bottom - 2);
  if ((GetStyle() & kViewMask) == kListReport && GetHeaderColumnCount() > 0) r.right = m_header->GetColumnRect(0).Width();
  POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
  // The box is a popup, so MoveWindow expects screen coordinates for it.
  MapWindowPoints(m_handle, nullptr, corners, 2);
  const cRect screen(corners[0].x - 1, corners[0].y - 1, corners[1].x + 1, corners[1].y + 1);
  const Container::cWideString& text = GetItemText(m_current);
  const char16_t* shown = typed ? typed : text.IsEmpty() && fallback ? fallback : text.c_str();
  // The edit control announces its change while SetWindowTextW is still running; the flag marks
  // that change as the list's own, not the user's.
  m_settingRenameText = true;
  SetWindowTextW(m_renameBox.GetHandle(), reinterpret_cast<LPCWSTR>(shown));
  m_settingRenameText = false;
  MoveWindow(m_renameBox.GetHandle(), screen.left, screen.top, screen.Width(), screen.Height(), FALSE);
  // Selects the whole text, so the first typed character replaces it.
  SendMessageW(m_renameBox.GetHandle(), EM_SETSEL, 0, -1);
  ShowWindow(m_renameBox.GetHandle(), SW_SHOW);
  ::SetFocus(m_renameBox.GetHandle());
}

}  // namespace Window
