/*
 * Shows a preset set dialog as the drop-down of a combo box, by lending the one existing dialog to
 * a pop-up frame instead of building a second one. Opening moves the dialog from its home parent
 * into the frame; closing moves it back and returns the focus. The box keeps the index of the
 * chosen preset and draws that preset's preview from the dialog's core, while the dialog's list is
 * brought to the same index before it opens or steps. A choice in the list comes back through the
 * close-up hook, which updates the index and closes the frame. The dialog has to be bound while it
 * still sits in its home parent, because that parent is recorded at binding.
 */
#include <windows.h>
#include <commctrl.h>

#include "presets/preset_combo_win.h"

#include "presets/preset_combo_rules.h"
#include "resources/resource_ids.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/tool_tip.h"
#include "toolkit/core/ui_text.h"
#include "toolkit/frames/property_tree.h"
#include "raster/text_runs_win.h"

namespace {

bool Shown(const Window::cWindow& w) { return w.GetHandle() && IsWindowVisible(w.GetHandle()); }

cRect ScreenRectOf(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return {r.left, r.top, r.right, r.bottom};
}

}  // namespace

// ---- the pop-up frame

Window::LResult cComboBoxPopupFrame::WindowProc(std::uint32_t message, Window::WParam wParam, Window::LParam lParam) {
  // The horizontal wheel goes on as the plain wheel.
  if (message == WM_MOUSEHWHEEL) return DefWindowProcW(m_handle, WM_MOUSEWHEEL, wParam, lParam);
  return cWindow::WindowProc(message, wParam, lParam);
}

// Sorts the thread's messages while the frame is visible; true means the message is used up. The
// order of the tests matters: first the frame and its children, then the owning box, then other
// topmost windows, and what remains belongs to windows behind the drop-down, where a button press
// closes it.
bool cComboBoxPopupFrame::PreTranslateMessage(tagMSG* message) {
  if (!message || !Shown(*this)) return false;
  if (message->message == WM_MOUSEHWHEEL) {
    // Sent to the frame whichever window it was addressed to; WindowProc there hands it on as the
    // vertical wheel.
    SendMessageW(m_handle, WM_MOUSEHWHEEL, message->wParam, message->lParam);
    return true;
  }
  if (message->hwnd == m_handle || IsChild(m_handle, message->hwnd)) {
    // The category box with its list open keeps its keys: Esc closes that list, not the
    // whole drop-down.
    if (message->message == WM_KEYDOWN)
      if (auto* box = dynamic_cast<Window::cComboBox*>(Window::cWindow::FromHandle(message->hwnd));
          box && box->DropDownShown()) {
        TranslateMessage(message);
        DispatchMessageW(message);
        return true;
      }
    // Gives Tab, the arrows, Enter and Esc their dialog meaning; Enter and Esc reach OnCommand as
    // IDOK and IDCANCEL.
    return IsDialogMessageW(m_handle, message) != FALSE;
  }
  if (owner && message->hwnd == owner->GetHandle()) {
    // The box keeps the keys while its drop-down is open (Delete, Insert, + and the
    // arrows are the drop-down's, not the main window's shortcuts).
    if (message->message == WM_KEYDOWN || message->message == WM_KEYUP || message->message == WM_CHAR ||
        (message->message == WM_SYSKEYDOWN && message->wParam == VK_F10)) {
      TranslateMessage(message);
      DispatchMessageW(message);
      return true;
    }
    return false;
  }
  // Other topmost windows, such as a list opened from inside the drop-down, get their messages
  // untouched; without this test a click in one would close the drop-down.
  if (message->hwnd && (GetWindowLongW(message->hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST)) return false;
  switch (message->message) {
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      if (owner && owner->openDropDown == this)
        owner->HideDropDown();
      else
        ShowWindow(m_handle, SW_HIDE);
      // The press that closes the drop-down is swallowed, so it doesn't also work the control
      // under the pointer.
      return true;
    case WM_NCMOUSEMOVE:
    case WM_NCLBUTTONUP:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONUP:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONUP:
    case WM_NCMBUTTONDBLCLK:
    case 0x02A0:  // WM_NCMOUSEHOVER
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
      return true;
    default:
      // 517 to 525 run from WM_RBUTTONUP to WM_XBUTTONDBLCLK, the vertical wheel included. With
      // the cases above, the windows behind get no mouse input, while painting, timers and keys
      // still pass.
      return message->message >= 517 && message->message <= 525;
  }
}

// Enter confirms the list's current item just as OnKeyDown of the box does, and Esc closes without
// touching the chosen index. Both count as handled even when there is nothing to confirm or no
// owner.
bool cComboBoxPopupFrame::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  if (id == IDOK) {
    cPresetBasicDialogEx* dialog = owner ? owner->GetSetDialog() : nullptr;
    if (dialog) {
      Window::cListBox& list = dialog->GetPresetList();
      const std::int64_t current = list.GetCurrentIndex();
      if (current >= 0 && current < list.GetItemCount()) list.NotifyItem(current, true, 0);
    }
    return true;
  }
  if (id == IDCANCEL) {
    if (owner) owner->HideDropDown();
    return true;
  }
  return cWindow::OnCommand(id, code, sender);
}

void cComboBoxPopupFrame::OnSetFocus(Window::cWindow* previous) {
  // The first child is the lent dialog while the drop-down is open. With no child the focus stays
  // on the frame.
  if (HWND child = GetWindow(m_handle, GW_CHILD)) ::SetFocus(child);
  (void)previous;
}

// ---- the box

cMvPresetComboBox::cMvPresetComboBox() { frame.owner = this; }

cMvPresetComboBox::~cMvPresetComboBox() {
  if (frame.GetHandle()) frame.Destroy();
}

// One slot shared by all boxes: it is called with the frame after an opening and with null on
// closing. The local static is built at the first call, so it doesn't depend on the order of
// static initialisation.
std::function<void(Window::cWindow*)>& cMvPresetComboBox::OpenDropDownSlot() {
  static std::function<void(Window::cWindow*)> slot;
  return slot;
}

// Installs one hook for all set dialogs. The box is found through the dialog's present parent, so
// a choice made while the dialog sits in its home parent fails the cast and changes no box.
void cMvPresetComboBox::InstallCloseUpHook() {
  cPresetBasicDialogEx::CloseUpHook() = [](cPresetBasicDialogEx& dialog) {
    auto* popup = dynamic_cast<cComboBoxPopupFrame*>(dialog.GetParentObject());
    if (!popup || !popup->owner) return;
    cMvPresetComboBox& box = *popup->owner;
    // The index is taken over before closing, so the face already shows the new preset when the
    // drop-down goes.
    box.chosen = dialog.GetPresetList().GetCurrentIndex();
    box.Repaint(true);
    box.HideDropDown();
  };
}

void cMvPresetComboBox::MakeFrame() {
  // Both OnAttach and OnCreate come here, so a second call must do nothing. The box needs its
  // window first, since the frame's owner is derived from it.
  if (frame.GetHandle() || !m_handle) return;
  // Owned by the box's top-level window, so it stays above it when that is activated.
  HWND owner = GetAncestor(m_handle, GA_ROOT);
  frame.Create(WS_EX_TOOLWINDOW, u"", WS_POPUP | WS_BORDER, {0, 0, 0, 0}, owner ? owner : m_handle, 0, nullptr);
  dropDown = &frame;
}

void cMvPresetComboBox::OnAttach(std::uint32_t extraStyle) {
  cComboBoxBase::OnAttach(extraStyle);
  MakeFrame();
  AddNameTip();
}

// Registers the box with the shared tool tip. m_tip also marks that this is done, and when the
// shared tip has no window yet it stays empty, so a later call can try again.
void cMvPresetComboBox::AddNameTip() {
  if (m_tip || !m_handle) return;
  Window::cToolTip* shared = Window::GetSharedToolTip();
  if (!shared || !shared->GetHandle()) return;
  m_tip = shared->GetHandle();
  TTTOOLINFOW tool = {};
  // The V2 size leaves out the structure's last field, which older common controls reject.
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.uFlags = TTF_SUBCLASS;
  tool.hwnd = m_handle;
  tool.uId = 0;
  // As large as the screen, so the tool's rectangle needn't be updated when the box is resized.
  tool.rect = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  // The text is asked for each time through TTN_GETDISPINFOW, so the tip follows the chosen preset
  // without being registered anew.
  tool.lpszText = LPSTR_TEXTCALLBACKW;
  SendMessageW(m_tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

bool cMvPresetComboBox::OnNotify(tagNMHDR* header, Window::LResult* result) {
  if (!header || header->code != TTN_GETDISPINFOW || header->hwndFrom != m_tip) return cComboBoxBase::OnNotify(header, result);
  auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
  // Starts as an empty text, which shows no tip; it stays so when no dialog is bound or the chosen
  // index lies outside the list.
  info->szText[0] = 0;
  info->lpszText = info->szText;
  if (m_setDialog) {
    Window::cListBox& list = m_setDialog->GetPresetList();
    if (chosen >= 0 && chosen < list.GetItemCount()) {
      const Container::cWideString& name = list.GetItemText(chosen);
      // Keeps one place for the terminating zero: with the 80 characters of szText, a longer name
      // is cut to 79.
      const std::size_t length = std::min<std::size_t>(std::size_t(name.GetLength()), std::size(info->szText) - 1);
      std::copy(name.c_str(), name.c_str() + length, reinterpret_cast<char16_t*>(info->szText));
      info->szText[length] = 0;
    }
  }
  if (result) *result = 0;
  return true;
}

Window::LResult cMvPresetComboBox::OnCreate(tagCREATESTRUCTW* create) {
  const Window::LResult result = cComboBoxBase::OnCreate(create);
  RECT client{};
  GetClientRect(m_handle, &client);
  layout = Window::ComputeComboLayout(cRect(0, 0, client.right, client.bottom), GetSystemMetrics(SM_CXVSCROLL));
  MakeFrame();
  AddNameTip();
  return result;
}

void cMvPresetComboBox::OnDestroy() {
  if (openDropDown && OpenDropDownSlot()) OpenDropDownSlot()(nullptr);
  openDropDown = nullptr;
  // The lent dialog must leave before the frame is destroyed, because destroying a window destroys
  // its children too. A dialog that isn't in the frame is left where it is.
  if (m_setDialog && m_setDialog->GetHandle() && homeParent && GetParent(m_setDialog->GetHandle()) == frame.GetHandle())
    m_setDialog->SetParent(homeParent);
  if (frame.GetHandle()) frame.Destroy();
  dropDown = nullptr;
  cComboBoxBase::OnDestroy();
}

// Binds the dialog, or unbinds with null. The dialog's parent at this moment becomes the place
// HideDropDown returns it to, so binding it while it is lent would record a frame as its home.
// Null leaves the recorded parents as they were.
void cMvPresetComboBox::SetSetDialog(cPresetBasicDialogEx* dialog) {
  if (dialog) {
    homeParent = dialog->GetParentObject();
    openDropDown = &frame;
    ownParent = GetParentObject();
  }
  m_setDialog = dialog;
}

// Goes by the frame's visibility and not by openDropDown, which is already set when a dialog is
// bound.
bool cMvPresetComboBox::IsDropDownOpen() const { return Shown(frame); }

// Spans the drop-down across the parent's client area, or across the property tree when the box's
// parent is a direct child of one. For a box at y 100 to 124 and an area from x 800 to 1100, 300
// high, the wanted box is 800..1100 by 100..124, dropWidth is 300 and the height asked for is 400.
cRect cMvPresetComboBox::GetDropDownRect(const cRect& box) {
  Window::cWindow* parent = GetParentObject();
  HWND area = parent ? parent->GetHandle() : GetParent(m_handle);
  if (parent)
    if (Window::cWindow* grand = parent->GetParentObject(); grand && dynamic_cast<Window::cPropertyTree*>(grand))
      area = grand->GetHandle();
  RECT client{};
  GetClientRect(area, &client);
  // PlaceDropDown is given screen coordinates, as the box's own rectangle is in them.
  MapWindowPoints(area, nullptr, reinterpret_cast<POINT*>(&client), 2);
  const cRect areaRect{client.left, client.top, client.right, client.bottom};
  const cRect wanted = PresetCombo::DropDownBox(box, areaRect);
  dropWidth = wanted.right - wanted.left;
  return PlaceDropDown(wanted, PresetCombo::DropDownHeight(areaRect));
}

cRect cMvPresetComboBox::PlaceDropDownSlot(const cRect& box, std::int32_t minimumHeight) {
  (void)minimumHeight;
  return GetDropDownRect(box);
}

// Lends the dialog to the frame and shows it. The steps depend on their order: the old focus is
// noted before it moves, the dialog changes parent before it is placed in the frame's coordinates,
// and the frame gets its size before its client area is measured. Without a frame or a dialog
// window nothing happens.
void cMvPresetComboBox::ShowDropDown() {
  if (!frame.GetHandle() || !m_setDialog || !m_setDialog->GetHandle()) return;
  const cRect box = ScreenRectOf(m_handle);
  // The frame keeps its last size until placed; a first opening asks for the full height.
  const cRect rect = GetDropDownRect(box);
  focusBefore = Window::cWindow::FromHandle(GetFocus());
  Window::cListBox& list = m_setDialog->GetPresetList();
  // Arrow keys in the list may have moved its current item without a choice being made, so the
  // list is put back on the box's preset. An index outside the list leaves it alone.
  if (list.GetCurrentIndex() != chosen && chosen >= 0 && chosen < list.GetItemCount()) list.SetCurrentItem(chosen);
  m_setDialog->SetParent(&frame);
  // Above the main window, as the toolkit's own drop-down lists.
  SetWindowPos(frame.GetHandle(), HWND_TOPMOST, rect.left, rect.top, rect.right - rect.left,
               std::max(rect.bottom - rect.top, PresetCombo::DropDownHeight(rect)), SWP_SHOWWINDOW | SWP_NOACTIVATE);
  RECT inner{};
  GetClientRect(frame.GetHandle(), &inner);
  MoveWindow(m_setDialog->GetHandle(), 0, 0, inner.right, inner.bottom, TRUE);
  // Asked only after the frame is shown, since IsWindowVisible is false for a child of a hidden
  // window.
  if (!IsWindowVisible(m_setDialog->GetHandle())) ShowWindow(m_setDialog->GetHandle(), SW_SHOWNA);
  // The lent dialog paints itself anew in its new place.
  RedrawWindow(frame.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  if (!m_focusStays && list.GetHandle()) ::SetFocus(list.GetHandle());
  openDropDown = &frame;
  if (OpenDropDownSlot()) OpenDropDownSlot()(&frame);
}

void cMvPresetComboBox::HideDropDown() {
  // keepOpen is set by OnKeyDown while it reports a preset reached by an arrow key; the close-up
  // that may follow from that report ends here.
  if (keepOpen || !Shown(frame)) return;
  if (OpenDropDownSlot()) OpenDropDownSlot()(nullptr);
  if (m_setDialog) {
    Window::cListBox& list = m_setDialog->GetPresetList();
    // While the list holds the mouse for a drag, the call ends only the drag and the drop-down
    // stays on screen; the next call can close it.
    if (list.GetHandle() && GetCapture() == list.GetHandle()) {
      list.CancelDrag();
      if (GetCapture() == list.GetHandle()) ReleaseCapture();
      return;
    }
  }
  RECT covered{};
  GetWindowRect(frame.GetHandle(), &covered);
  ShowWindow(frame.GetHandle(), SW_HIDE);
  // What the drop-down covered is drawn again at once, the desktop beyond the main
  // window too (a virtual desktop does not always repaint under a pop-up that goes).
  RedrawWindow(GetDesktopWindow(), &covered, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  if (HWND root = GetAncestor(m_handle, GA_ROOT)) {
    // RedrawWindow takes client coordinates, so the screen rectangle is mapped into the root
    // window first.
    RECT inRoot = covered;
    MapWindowPoints(nullptr, root, reinterpret_cast<POINT*>(&inRoot), 2);
    RedrawWindow(root, &inRoot, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  }
  if (m_setDialog && m_setDialog->GetHandle() && homeParent) {
    // Done after the frame is hidden, so the dialog isn't seen leaving it. It then fills its home
    // parent again, as its size was still the frame's.
    m_setDialog->SetParent(homeParent);
    RECT home{};
    GetClientRect(homeParent->GetHandle(), &home);
    MoveWindow(m_setDialog->GetHandle(), 0, 0, home.right, home.bottom, TRUE);
  }
  if (focusBefore && focusBefore->GetHandle()) focusBefore->SetFocus();
  focusBefore = nullptr;
}

void cMvPresetComboBox::UpdateTexts() {
  // A captionId below 1 means the box has no caption from the UI text and keeps its window text.
  // DrawFace reads that window text when it has no preset to draw.
  if (!m_handle || captionId < 1) return;
  SetWindowTextW(m_handle, reinterpret_cast<const wchar_t*>(GetUITextOrEmpty(captionId)));
  Repaint(false);
}

void cMvPresetComboBox::DrawCurrentItem(GDI::cDC& dc, std::int64_t index, const cRect& rect, std::uint32_t flags) {
  (void)index, (void)flags;
  // The index asked for is ignored: the face follows the chosen preset, not an item of the combo
  // box itself.
  DrawFace(dc, rect);
}

// Draws one of three things: the caption when no dialog is bound or the chosen index has no entry,
// nothing when the entry's picture is missing or empty, and otherwise the preview fitted into the
// face.
void cMvPresetComboBox::DrawFace(GDI::cDC& dc, const cRect& rect) {
  if (!m_setDialog) {
    // Unbound: the caption only.
    Container::cWideString text;
    GetText(text);
    if (text.IsEmpty()) return;
    RECT r{rect.left + 2, rect.top, rect.right, rect.bottom};
    SetBkMode(dc.hdc, TRANSPARENT);
    if (Skin::cSkin* skin = m_skin ? m_skin : Skin::GetCurrentSkin()) SelectObject(dc.hdc, skin->GetFont(Skin::FontNormal));
    TextRuns::Draw(dc.hdc, reinterpret_cast<const wchar_t*>(text.c_str()), -1, &r, DT_SINGLELINE | DT_VCENTER);
    return;
  }
  const auto& previews = m_setDialog->Core().Previews();
  // The index must lie within both the previews and the list, as the two are counted separately.
  if (chosen < 0 || chosen >= std::int64_t(previews.size()) || chosen >= m_setDialog->GetPresetList().GetItemCount()) {
    Container::cWideString text;
    GetText(text);
    if (text.IsEmpty()) return;
    RECT r{rect.left + 2, rect.top, rect.right, rect.bottom};
    SetBkMode(dc.hdc, TRANSPARENT);
    if (Skin::cSkin* skin = m_skin ? m_skin : Skin::GetCurrentSkin()) SelectObject(dc.hdc, skin->GetFont(Skin::FontNormal));
    TextRuns::Draw(dc.hdc, reinterpret_cast<const wchar_t*>(text.c_str()), -1, &r, DT_SINGLELINE | DT_VCENTER);
    return;
  }
  const Painter::cPicture* picture = previews[std::size_t(chosen)].get();
  if (!picture || picture->width <= 0 || picture->height <= 0) return;
  // A 64 x 64 preview in a face 200 wide and 40 high becomes 40 x 40, from x 80 to 120.
  cRect place = PresetCombo::FitPicture(picture->width, picture->height, rect);
  POINT corners[2] = {{place.left, place.top}, {place.right, place.bottom}};
  // In device pixels, so the scaled copy gets the size it has on the device. A side may shrink to
  // nothing here, which the next test catches.
  LPtoDP(dc.hdc, corners, 2);
  place = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  const std::int32_t w = place.right - place.left, h = place.bottom - place.top;
  if (w <= 0 || h <= 0) return;
  Painter::cPicture scaled;
  if (!scaled.Create(w, h, picture->format)) return;
  scaled.StretchFrom({0, 0, w, h}, *picture, {0, 0, picture->width, picture->height}, 1);
  dc.StretchPicture(place, scaled, {0, 0, w, h});
}

void cMvPresetComboBox::OnKillFocus(Window::cWindow* next) {
  cComboBoxBase::OnKillFocus(next);
  Repaint(false);
}

// Offers the key in turn to the open category list, to the open set dialog, to Enter and to the
// navigation keys; what is left, and every key while Alt is down or no dialog is bound, goes to
// the base class.
void cMvPresetComboBox::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  const bool alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
  if (!m_setDialog || alt) return cComboBoxBase::OnKeyDown(key, repeat, flags);
  // The category list opened by F4 takes the keys while it is open (the focus stays here).
  if (IsDropDownOpen() && m_setDialog->GetCategoryCombo().GetHandle() && m_setDialog->GetCategoryCombo().DropDownShown()) {
    // Puts the message's lParam together again, with the repeat count in the low word and the
    // flags in the high word.
    SendMessageW(m_setDialog->GetCategoryCombo().GetHandle(), WM_KEYDOWN, key, MAKELPARAM(repeat, flags));
    return;
  }
  // The set dialog's own keys work while it is the open drop-down.
  if (IsDropDownOpen() && m_setDialog->HandleKey(key)) return;
  Window::cListBox& list = m_setDialog->GetPresetList();
  if (key == VK_RETURN) {
    const std::int64_t current = list.GetCurrentIndex();
    if (current >= 0 && current < list.GetItemCount()) list.NotifyItem(current, true, 0);
    return;
  }
  // The codes from VK_PRIOR to VK_DOWN are consecutive: Page Up, Page Down, End, Home and the four
  // arrows. They step through the presets whether the drop-down is open or closed.
  if (key >= VK_PRIOR && key <= VK_DOWN) {
    // The step has to start from the box's preset, not from wherever the list's current item was
    // left.
    if (chosen >= 0 && chosen < list.GetItemCount()) list.SetCurrentItem(chosen);
    list.OnKeyDown(key, repeat, flags);
    chosen = list.GetCurrentIndex();
    Repaint(true);
    if (chosen >= 0 && chosen < list.GetItemCount()) {
      // Holds the drop-down open while the preset is reported, so several presets can be tried in
      // a row.
      keepOpen = 1;
      list.NotifyItem(chosen, true, 0);
      keepOpen = 0;
    }
    return;
  }
  cComboBoxBase::OnKeyDown(key, repeat, flags);
}

void cMvPresetComboBox::OnSysKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  // Windows sends F10 as a system key, so it never comes through OnKeyDown; passed on to the base
  // class it could open the menu.
  if (key == VK_F10 && m_setDialog && IsDropDownOpen() && m_setDialog->HandleKey(key)) return;
  cComboBoxBase::OnSysKeyDown(key, repeat, flags);
}

void cMvPresetComboBox::OnLButtonDown(std::uint32_t keys, tagPOINT* point) {
  if (!m_setDialog || !dropDown || IsDropDownOpen()) return cComboBoxBase::OnLButtonDown(keys, point);
  // The box takes the focus before the drop-down shows, never after: under Wine each
  // focus change raises the focused top-level window's X window above all others, the
  // topmost drop-down too, so the focus given back to the box after opening buried
  // the drop-down under the main window.
  PressHover(*this);
  // Noted before the box takes the focus, because ShowDropDown would otherwise record the box
  // itself as the place to return to.
  HWND before = GetFocus();
  if (before != m_handle) SetFocus();
  // Keeps ShowDropDown from moving the focus to the list. The keys then arrive at the box, and its
  // OnKeyDown passes them on.
  m_focusStays = true;
  ShowDropDown();
  m_focusStays = false;
  // Closing gives the focus back to where it was before the click.
  if (IsDropDownOpen()) focusBefore = before ? Window::cWindow::FromHandle(before) : nullptr;
}

bool cMvPresetComboBox::OnMouseWheel(std::uint32_t keys, std::uint32_t delta, tagPOINT* point) {
  (void)keys, (void)point;
  if (!m_setDialog) return true;
  Window::cListBox& list = m_setDialog->GetPresetList();
  const std::int64_t count = list.GetItemCount();
  if (count <= 0) return true;
  // The low word is a signed delta: 0xFF88 is -120 and leads from preset 2 of 5 to preset 3. At
  // either end the index stays the same, so nothing is activated again.
  const std::int64_t next = PresetCombo::WheelStep(chosen, count, std::int16_t(delta & 0xFFFF));
  if (next != chosen) {
    chosen = next;
    Repaint(true);
    list.ActivateItem(chosen);
  }
  return true;
}

// ---- the row

cMvPresetComboBoxProperty::~cMvPresetComboBoxProperty() {
  if (combo.GetHandle()) combo.Destroy();
}

bool cMvPresetComboBoxProperty::Create(Window::cWindow* panel) {
  if (!panel || !panel->GetHandle()) return false;
  RECT client{};
  GetClientRect(panel->GetHandle(), &client);
  const std::int32_t f = Window::PropertyLineHeight(panel);
  rowHeight = 2 * f + 8;
  // The row joins the panel before its top is asked for, since that comes from the parent; without
  // a parent it starts at 0.
  AddToPanel(panel);
  const std::int32_t top = parent ? parent->GetChildTop(this) : 0;
  // The label gets a third and the box the rest after a gap of 4: a client width of 308 gives a
  // label from 0 to 100 and a box from 104 to 308.
  const std::int32_t third = (client.right - 8) / 3;
  CreateRow(IDS_PRESET_, {0, top, third, top + rowHeight}, panel);
  // Set before Create, which takes the window text from it; UpdateTexts later reads the same id.
  combo.captionId = IDC_CHOOSE;
  return combo.Create(0, GetUITextOrEmpty(combo.captionId), WS_CHILD | WS_VISIBLE | WS_TABSTOP | 3,
                      {third + 4, top, client.right, top + rowHeight}, panel->GetHandle(), IDC_PRESET, nullptr);
}

void cMvPresetComboBoxProperty::Show(bool show) {
  cLabeledProperty::Show(show);
  // The box is a child window of the panel and not of the row, so it has to be shown and hidden
  // along with the label.
  if (combo.GetHandle()) ShowWindow(combo.GetHandle(), show ? SW_SHOWNA : SW_HIDE);
}

void cMvPresetComboBoxProperty::Layout(const cRect& rect) { LayoutLabeledControl(rect, combo); }
