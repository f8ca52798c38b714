/*
 * Turns mouse, timer, notification and command input of a tool window into hot and pressed items,
 * commands and drop-downs. A left press captures the mouse and sets m_pressedItem; OnLButtonUp
 * sends the command only if that capture is still held and the release is on the same item. On a
 * button with a sub-group the press also starts a hold timer, and OnTimer opens the drop-down and
 * ends the press by giving up the capture. UpdateCommandUI works the other way and lets the target
 * set the states of the buttons.
 */
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cwctype>
#include <string>
#include <vector>

#include "foundation/text_table.h"
#include "raster/gdi_win.h"
#include "raster/picture.h"
#include "toolkit/controls/tool_window.h"
#include "toolkit/core/accelerator_table.h"
#include "toolkit/core/menu.h"
#include "toolkit/core/ui_text.h"

namespace Window {

namespace {

cPoint PointOf(const tagPOINT* point) { return point ? cPoint{point->x, point->y} : cPoint{}; }

cRect ClientRectOf(HWND window) {
  RECT client{};
  if (window) GetClientRect(window, &client);
  return GDI::FromRECT(client);
}

}  // namespace

void cToolWindow::UpdateCommandUI(cWindow* target) {
  if (!target) return;
  cStateRefreshScope refresh;
  // The buttons whose state changed, invalidated together at the end: under Wine each
  // invalidation is a round trip to the server.
  std::vector<cRect> changed;
  for (std::size_t i = 0; i < m_buttons.Count(); ++i) {
    cToolButton& button = *m_buttons.At(i);
    if (!button.IsCommandItem()) continue;
    // Taken before the disabled bit is cleared below: a drop-down that the target disables again
    // goes 0x4, 0, 0x4 and counts as unchanged.
    const std::int32_t before = button.state;
    // A drop-down stays usable whatever its current command's state: the group is
    // offered enabled and the target may disable it again.
    if (button.IsDropDown()) button.state &= ~kToolButtonDisabled;
    cModifier modifier(this);
    modifier.id = button.command;
    // A button told the state it had is not repainted.
    m_askedItem = i;
    target->OnUpdateControl(&modifier);
    m_askedItem = kNoToolItem;
    // Looked up again because the target's handler may have changed the list; At returns null past
    // the end.
    if (const cToolButton* after = m_buttons.At(i); after && after->state != before) changed.push_back(GetButtonRect(i));
  }
  if (!m_handle || changed.empty()) return;
  HRGN area = CreateRectRgn(0, 0, 0, 0);
  for (const cRect& place : changed) {
    HRGN one = CreateRectRgn(place.left, place.top, place.right, place.bottom);
    CombineRgn(area, area, one, RGN_OR);
    DeleteObject(one);
  }
  InvalidateRgn(m_handle, area, FALSE);
  DeleteObject(area);
}

bool cToolWindow::OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) {
  // Passes what hosted controls report up to the parent. With no sender, or under a ControlBar,
  // false leaves the command to the caller.
  if (!sender) return false;
  cWindow* parent = GetParentObject();
  if (!parent || std::u16string(parent->GetClassName()) == u"ControlBar") return false;
  return parent->OnCommand(id, code, sender);
}

bool cToolWindow::OnNotify(tagNMHDR* header, LResult* result) {
  if (!header || header->code != TTN_GETDISPINFOW) return false;
  auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
  // The tool's lParam is the button's command id, which serves as the text id as well.
  const char16_t* text = GetUITextOrEmpty(std::int32_t(info->lParam));
  // A button whose text its command state set (Start, then Pause or Resume during a
  // run) is tipped with that text: the tip says what a click does now.
  const cToolButton* button = m_buttons.FindCommand(std::int32_t(info->lParam));
  if (button && button->hasOwnText && !button->ownText.empty()) text = button->ownText.c_str();
  if (text != nullptr) {
    const cAccelEntry* entry = m_keys ? m_keys->FindByCommand(std::int32_t(info->lParam)) : nullptr;
    FormatCommandTextWithShortcut(reinterpret_cast<char16_t*>(info->szText), std::size(info->szText), text, entry);
    // The text is written to the structure's own buffer, so the pointer stays valid as long as the
    // structure does, not just during this call.
    info->lpszText = info->szText;
  }
  if (result) *result = 0;
  return true;
}

// The first command item with a matching mnemonic wins, whatever the case of the key. A button's
// own text goes before its table text, and a drop-down button opens instead of sending.
bool cToolWindow::HandleMnemonic(char16_t key) {
  const wint_t wanted = std::towlower(wint_t(key));
  for (std::size_t i = 0; i < m_buttons.Count(); ++i) {
    const cToolButton& button = *m_buttons.At(i);
    if (!button.IsCommandItem()) continue;
    std::u16string text;
    if (button.hasOwnText && !button.ownText.empty()) {
      text = button.ownText;
    } else {
      Container::cWideString label;
      GetUITextWithShortcut(button.textId, label, m_keys);
      text = std::u16string(label.View());
    }
    const char16_t mnemonic = FindMnemonicChar(text.c_str());
    if (mnemonic == 0 || std::towlower(wint_t(mnemonic)) != wanted) continue;
    if (button.IsDropDown())
      ShowDropDown(i);
    else
      SendCommandToTarget(button.command);
    return true;
  }
  return false;
}

void cToolWindow::ShowDropDown(std::size_t index) {
  cToolButton* button = m_buttons.At(index);
  if (!button || !m_handle) return;
  const cRect rect = GetButtonRect(index);
  const bool vertical = (GetWindowLongW(m_handle, GWL_STYLE) & kToolVertical) != 0;
  POINT at = vertical ? POINT{rect.right, rect.top} : POINT{rect.left, rect.bottom};
  ClientToScreen(m_handle, &at);
  // The command target's window owns the menu; this window stands in when the target or its handle
  // is missing.
  HWND owner = m_commandTarget && m_commandTarget->GetHandle() ? m_commandTarget->GetHandle() : m_handle;
  if (button->subGroup) {
    cMenu menu;
    if (BuildDropDownMenu(menu, index)) TrackMenu(menu.handle, 0, at.x, at.y, owner);
  } else if (button->dropDownMenu) {
    TrackMenu(button->dropDownMenu, 0, at.x, at.y, owner);
  }
}

bool cToolWindow::BuildDropDownMenu(cMenu& menu, std::size_t index) {
  const cToolButton* button = m_buttons.At(index);
  if (!menu.handle) {
    menu.handle = CreatePopupMenu();
    menu.owns = 1;
  }
  if (!menu.handle) return false;
  if (!button || !button->subGroup) return true;
  const cPoint iconSize = IconSizeFor(m_buttons);
  // Counts rows from 0, so the menu must come in empty for the bitmaps to meet their rows.
  // Separators count too: in Cut, separator, Paste, the last is row 2.
  int position = 0;
  for (const auto& sub : button->subGroup->buttons) {
    if (sub->command == kToolSeparator) {
      AppendMenuW(menu.handle, MF_SEPARATOR, 0, nullptr);
    } else {
      Container::cWideString text;
      std::u16string caption;
      if (sub->textId >= 1) {
        if (GetUIText(sub->textId, text)) caption = std::u16string(text.View());
      } else if (sub->hasOwnText) {
        caption = sub->ownText;
      }
      AppendMenuW(menu.handle, MF_STRING, UINT_PTR(UINT(sub->command)),
                  reinterpret_cast<const wchar_t*>(caption.c_str()));
      if (sub->icon && sub->icon->pixels && iconSize.x > 0 && iconSize.y > 0) {
        Painter::cPicture picture;
        if (picture.Create32(iconSize.x, iconSize.y)) {
          // Transparent round the icon, so that a highlighted row shows through.
          picture.Fill(0);
          // Copies the top left part that both sizes share: with an icon size of 16, a 24 pixel
          // icon is cut and a 12 pixel one leaves the rest transparent.
          for (int y = 0; y < std::min(iconSize.y, sub->icon->height); ++y)
            for (int x = 0; x < std::min(iconSize.x, sub->icon->width); ++x)
              picture.SetPixel(cPoint{x, y}, sub->icon->GetPixel(x, y));
          menu.SetItemBitmap(position, picture);
        }
      }
    }
    ++position;
  }
  menu.SetItemTexts(g_language, m_keys);
  return true;
}

// Sends the command of the item at a client point to the parent, with the id cut to 16 bits and no
// control handle. The result tells whether an item was hit, even if there was no parent.
bool cToolWindow::DropAtPoint(std::uint32_t keys, cPoint point) {
  bool sent = false;
  if (ClientRectOf(m_handle).Contains(point.x, point.y)) {
    m_hotItem = HitTest(point);
    if (const cToolButton* button = m_buttons.At(m_hotItem)) {
      if (cWindow* parent = GetParentObject()) {
        SendMessageW(parent->GetHandle(), WM_COMMAND, WPARAM(UINT(button->command) & 0xFFFF), 0);
      }
      sent = true;
    }
  }
  RepaintItem(m_hotItem);
  m_hotItem = kNoToolItem;
  DefaultProc(WM_LBUTTONUP, keys, MAKELPARAM(point.x, point.y));
  return sent;
}

// Works as DropAtPoint does, but takes the current cursor position and sends to the given target
// instead of the parent.
bool cToolWindow::DropAtCursor(std::uint32_t keys, cWindow* target) {
  POINT cursor{};
  GetCursorPos(&cursor);
  ScreenToClient(m_handle, &cursor);
  const cPoint point{cursor.x, cursor.y};
  bool sent = false;
  if (ClientRectOf(m_handle).Contains(point.x, point.y)) {
    m_hotItem = HitTest(point);
    if (const cToolButton* button = m_buttons.At(m_hotItem)) {
      if (target && target->GetHandle()) {
        SendMessageW(target->GetHandle(), WM_COMMAND, WPARAM(UINT(button->command) & 0xFFFF), 0);
      }
      sent = true;
    }
  }
  RepaintItem(m_hotItem);
  m_hotItem = kNoToolItem;
  DefaultProc(WM_LBUTTONUP, keys, MAKELPARAM(point.x, point.y));
  return sent;
}

// --- mouse and timer ---

void cToolWindow::OnMouseMove(std::uint32_t keys, tagPOINT* point) {
  const cPoint p = PointOf(point);
  if (GetCapture() == m_handle) {
    // ChildWindowFromPointEx returns m_handle itself where no child lies, so another window here
    // is a visible child, and over it the button loses its highlight.
    HWND child = ChildWindowFromPointEx(m_handle, POINT{p.x, p.y}, CWP_SKIPINVISIBLE);
    if (!ClientRectOf(m_handle).Contains(p.x, p.y) || (child && child != m_handle)) {
      RepaintItem(m_hotItem);
      m_hotItem = kNoToolItem;
    } else {
      RepaintItem(m_hotItem);
      m_hotItem = HitTest(p);
      RepaintItem(m_hotItem);
    }
  } else {
    const std::size_t hit = HitTest(p);
    // Between items the last hot item stays as it is; moving onto a disabled item or leaving the
    // window clears it.
    if (hit != kNoToolItem) {
      RepaintItem(m_hotItem);
      if (m_buttons.At(hit)->IsDisabled()) {
        m_hotItem = kNoToolItem;
      } else {
        m_hotItem = hit;
        RepaintItem(hit);
        // A leave request works once, so it is made on the first hover and again only after
        // OnMouseLeave has cleared the flag.
        if (!m_leaveRequested) {
          TrackMouseLeave();
          m_leaveRequested = true;
        }
      }
    }
  }
  cWindow::OnMouseMove(keys, point);
}

void cToolWindow::OnLButtonDown(std::uint32_t keys, tagPOINT* point) {
  if ((GetWindowLongW(m_handle, GWL_STYLE) & WS_TABSTOP) && GetFocus() != m_handle) ::SetFocus(m_handle);
  const cPoint p = PointOf(point);
  const std::size_t hit = HitTest(p);
  cToolButton* button = m_buttons.At(hit);
  if (button && button->command > 0 && !button->IsDisabled()) {
    RepaintItem(m_hotItem);
    m_hotItem = m_pressedItem = hit;
    RepaintItem(hit);
    // Paints the pressed look now, before an open menu can hold up normal painting.
    UpdateWindow(m_handle);
    SetCapture();
    if (button->dropDownMenu) {
      ShowDropDown(hit);
    } else if (button->subGroup && m_dropDownTimer == 0) {
      // A short click on a group sends its current command; holding it for 300 ms opens the list
      // instead.
      m_pendingItem = hit;
      m_pendingCommand = button->command;
      m_dropDownTimer = SetTimer(m_handle, kHoldTimer, kHoldTime, nullptr);
    }
  }
  cWindow::OnLButtonDown(keys, point);
}

bool cToolWindow::OnTimer(std::uint32_t id, LParam lParam) {
  if (id != kHoldTimer) return cWindow::OnTimer(id, lParam);
  // KillTimer does not remove a WM_TIMER already queued, so one can arrive after the release.
  // m_dropDownTimer is 0 by then, and the tick just clears the pending fields.
  const bool running = m_dropDownTimer != 0;
  KillTimer(m_handle, kHoldTimer);
  m_dropDownTimer = 0;
  if (running && m_pendingCommand != 0) {
    // Copied and cleared first, as other messages may be handled while the menu is open.
    const std::size_t item = m_pendingItem;
    m_pendingCommand = 0;
    m_pendingItem = kNoToolItem;
    ShowDropDown(item);
    // The drop-down ends the press: the release that follows sends nothing.
    if (GetCapture() == m_handle) ReleaseCapture();
    RepaintItem(m_pressedItem);
    m_pressedItem = kNoToolItem;
  } else {
    m_pendingCommand = 0;
    m_pendingItem = kNoToolItem;
  }
  return true;
}

void cToolWindow::OnLButtonUp(std::uint32_t keys, tagPOINT* point) {
  // Without the capture there is no press to finish: it began elsewhere, or OnTimer has ended it.
  if (GetCapture() != m_handle) {
    cWindow::OnLButtonUp(keys, point);
    return;
  }
  const std::size_t pressed = m_pressedItem;
  ReleaseCapture();
  m_pendingCommand = 0;
  m_pendingItem = kNoToolItem;
  if (m_dropDownTimer) KillTimer(m_handle, kHoldTimer);
  m_dropDownTimer = 0;
  RepaintItem(m_hotItem);
  RepaintItem(pressed);
  m_hotItem = m_pressedItem = kNoToolItem;
  const cPoint p = PointOf(point);
  if (!ClientRectOf(m_handle).Contains(p.x, p.y)) return;
  const std::size_t hit = HitTest(p);
  RepaintItem(hit);
  const cToolButton* button = m_buttons.At(hit);
  if (!button) return;
  if (button->dropDownOnClick & 1) {
    ShowDropDown(hit);
  } else if (hit == pressed && button->command >= 1) {
    // Pressing one item and releasing on another sends nothing. Sending comes last because the
    // target may replace the buttons, after which this pointer could no longer be used.
    SendCommandToTarget(button->command);
  }
}

void cToolWindow::OnRButtonDown(std::uint32_t keys, tagPOINT* point) {
  const std::size_t hit = HitTest(PointOf(point));
  const cToolButton* button = m_buttons.At(hit);
  // The right button opens a group at once, with no hold; a button that has just a dropDownMenu
  // does not respond.
  if (button && button->command > 0 && !button->IsDisabled() && button->subGroup) {
    m_pendingItem = hit;
    m_pendingCommand = button->command;
    ShowDropDown(hit);
  }
  cWindow::OnRButtonDown(keys, point);
}

void cToolWindow::OnMouseLeave() {
  m_leaveRequested = false;
  RepaintItem(m_hotItem);
  m_hotItem = kNoToolItem;
}

}  // namespace Window
