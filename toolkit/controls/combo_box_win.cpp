/*
 * Runs drop-down boxes on Win32 windows: cComboBox with its own list and an optional edit part,
 * and cComboBoxBase, whose drop-down window is supplied to it. OnAttach has to run before the list
 * is used, because it creates the list window and adopts or makes the edit. Keys go to the list
 * even while it is hidden; its notices return through OnNotify, which calls SetCurSel and then
 * reports the choice. Typing goes the other way, from the edit through OnCommand to the list's
 * current row. Both boxes share the hover state in cComboHover and paint into a scratch picture
 * that is copied to the window in one step.
 */
#include <windows.h>
#include <windowsx.h>

#include <cwctype>

#include "raster/gdi_win.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/controls/number_box.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/skin/skin_buttons.h"
#include "toolkit/core/skin/skin_parts.h"
#include "toolkit/core/ui_text.h"

namespace Window {

namespace {

// A null point gives a default cPoint, so MoveHover needs no null test of its own.
cPoint PointOf(const tagPOINT* p) { return p ? cPoint{p->x, p->y} : cPoint{}; }

// Finds the work area of the monitor nearest to the box, so a box that lies off every screen still
// gets one. On failure the output rectangle is left untouched and GetWorkAreaOf supplies a
// substitute.
bool MonitorWorkArea(const cRect& box, cRect* workArea) {
  const RECT rect{box.left, box.top, box.right, box.bottom};
  HMONITOR monitor = MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST);
  if (monitor == nullptr) return false;
  MONITORINFO info{};
  // GetMonitorInfoW fails unless the structure's size is filled in first.
  info.cbSize = sizeof(info);
  if (!GetMonitorInfoW(monitor, &info)) return false;
  *workArea = GDI::FromRECT(info.rcWork);
  return true;
}
// Holds a callable function at all times, because SetWorkAreaSource turns null back into
// MonitorWorkArea; GetWorkAreaOf therefore calls it without a test.
WorkAreaSource g_workArea = MonitorWorkArea;

// The loop stops at the end of the shorter text, and the last comparison then demands that both
// ended: "Edit" against "EditX" compares a terminator with X and fails.
bool SameTextNoCase(const wchar_t* a, const wchar_t* b) {
  for (; *a && *b; ++a, ++b)
    if (std::towlower(*a) != std::towlower(*b)) return false;
  return *a == *b;
}

// IsChild does not count a window as its own child, hence the separate equality test.
bool IsChildOrSelf(HWND parent, HWND window) { return window == parent || (parent && IsChild(parent, window)); }

void RepaintBox(HWND box, bool now) {
  if (!box) return;
  // The background is not erased because the paint handlers cover the whole client area; erasing
  // first would flicker.
  InvalidateRect(box, nullptr, FALSE);
  if (now) UpdateWindow(box);
}

}  // namespace

// --- the drop-down button's hover ---

void cComboHover::PressHover(cWindow& box) {
  // Capture keeps moves and the release coming here when the pointer leaves the box. It is also
  // the mark of a press: MoveHover and the paint code test GetCapture rather than a flag of their
  // own.
  box.SetCapture();
  highlighted = true;
  // Painted at once, so the pressed face is on screen before the caller goes on to open or close
  // the drop-down.
  RepaintBox(box.GetHandle(), true);
}

// Works in two modes. During a press the highlight follows whether the pointer is over the button
// rectangle; otherwise a move anywhere in the box highlights it.
void cComboHover::MoveHover(cWindow& box, const cRect& button, tagPOINT* point) {
  if (GetCapture() == box.GetHandle()) {
    const cPoint p = PointOf(point);
    const bool over = button.Contains(p.x, p.y);
    if (over != highlighted) {
      highlighted = over;
      RepaintBox(box.GetHandle(), false);
    }
    return;
  }
  // A leave request is used up by one WM_MOUSELEAVE, so the flag stops a new request on each move
  // and LeaveHover clears it for the next entry.
  if (!mouseLeaveRequested) {
    box.TrackMouseLeave();
    mouseLeaveRequested = true;
  }
  if (!highlighted) {
    highlighted = true;
    RepaintBox(box.GetHandle(), false);
  }
}

// Leaves the highlight as it is: with capture gone, a repaint turns the pressed face into the
// hover face. Clearing the request flag makes the next move ask for a leave message again.
void cComboHover::ReleaseHover(cWindow& box) {
  if (GetCapture() == box.GetHandle()) {
    ReleaseCapture();
    mouseLeaveRequested = false;
    RepaintBox(box.GetHandle(), false);
  }
}

void cComboHover::LeaveHover(cWindow& box) {
  if (highlighted) {
    highlighted = false;
    RepaintBox(box.GetHandle(), false);
  }
  // Reset even when nothing was highlighted, since the leave message has used up the request
  // either way.
  mouseLeaveRequested = false;
}

void SetWorkAreaSource(WorkAreaSource source) { g_workArea = source ? source : MonitorWorkArea; }

// The result tells whether the source answered. On false the rectangle is still filled, with the
// primary screen at full size, so PlaceDropDown can ignore the result.
bool GetWorkAreaOf(const cRect& box, cRect* workArea) {
  if (g_workArea(box, workArea)) return true;
  *workArea = cRect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  return false;
}

// --- edit part ---

bool cComboEditBox::PreTranslateMessage(tagMSG* message) {
  // The edit's own handling goes first; what it leaves goes to the box, which hands it to the list
  // while that is shown.
  if (cEditBox::PreTranslateMessage(message)) return true;
  return box != nullptr && box->PreTranslateMessage(message);
}

void cComboEditBox::OnSetFocus(cWindow* previous) {
  // The range 0 to -1 selects the whole text, so typing replaces it.
  DefaultProc(EM_SETSEL, 0, -1);
  cEditBox::OnSetFocus(previous);
  // RDW_FRAME repaints the non-client border as well, which a plain invalidate would leave as it
  // was.
  RedrawWindow(m_handle, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
}

void cComboEditBox::OnKillFocus(cWindow* next) {
  // An empty range at 0 drops the selection and puts the caret at the start.
  DefaultProc(EM_SETSEL, 0, 0);
  cEditBox::OnKillFocus(next);
  RedrawWindow(m_handle, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
}

std::uint32_t cComboEditBox::OnGetDlgCode(std::uint32_t wParam, tagMSG* message) {
  std::uint32_t code = cEditBox::OnGetDlgCode(wParam, message);
  // With the list open, Enter and Esc are claimed here so that a dialog does not turn them into
  // its default button or cancel. OnKeyDown then passes them to the box.
  if (box != nullptr && message && message->message == WM_KEYDOWN &&
      (message->wParam == VK_RETURN || message->wParam == VK_ESCAPE) && box->DropDownShown())
    code |= DLGC_WANTMESSAGE;
  return code;
}

// Affects just the click that brings the focus in. Once the edit has the focus, clicks go to the
// base class and place the caret as usual.
void cComboEditBox::OnLButtonDown(std::uint32_t keys, tagPOINT* point) {
  if (selectAllOnClick && ::GetFocus() != m_handle) {
    // The edit's own press would put the caret at the point and drop the selection.
    ::SetFocus(m_handle);
    DefaultProc(EM_SETSEL, 0, -1);
    return;
  }
  cEditBox::OnLButtonDown(keys, point);
}

void cComboEditBox::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  // Tested before the escapeToBox case, so the first Esc closes an open list and a later one can
  // cancel.
  if (box != nullptr && (key == VK_RETURN || key == VK_ESCAPE) && box->DropDownShown()) {
    box->OnKeyDown(key, repeat, flags);
    return;
  }
  if (escapeToBox && key == VK_ESCAPE && box != nullptr && box->GetHandle()) {
    SendMessageW(box->GetHandle(), WM_COMMAND, IDCANCEL, reinterpret_cast<LPARAM>(m_handle));
    return;
  }
  // These four keys move through the items instead of moving the caret. Home, End, Left and Right
  // stay with the edit.
  if (box != nullptr && (key == VK_PRIOR || key == VK_NEXT || key == VK_UP || key == VK_DOWN)) {
    const std::int64_t current = box->GetCurSel();
    Container::cWideString item;
    if (box->GetItemText(current, item)) {
      Container::cWideString text;
      GetText(text);
      // The test is on sort order: "App" sorts before a current "Apple", so the key fills in
      // "Apple" and does not step to the next item. Equal text gives 0 and falls through to the
      // box.
      if (text.CompareNoCase(item) < 0) {
        // A typed prefix of the current item: the key only completes it.
        box->SetText(item.c_str());
        DefaultProc(EM_SETSEL, 0, -1);
        // SetText suppresses the box's own change notice, so the parent is told directly, with
        // notification code 0.
        if (cWindow* parent = box->GetParentObject())
          SendMessageW(parent->GetHandle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box->GetHandle()), 0),
                       reinterpret_cast<LPARAM>(box->GetHandle()));
        return;
      }
    }
    box->OnKeyDown(key, repeat, flags);
    return;
  }
  cEditBox::OnKeyDown(key, repeat, flags);
}

void cComboEditBox::SetTextQuietly(const char16_t* text) {
  // SetWindowTextW sends its message synchronously, so the flag covers exactly the time in which
  // this change is processed.
  m_settingText = 1;
  SetWindowTextW(m_handle, reinterpret_cast<const wchar_t*>(text));
  m_settingText = 0;
}

// --- drop-down list ---

void cComboListBox::ClearHot() {
  const std::int64_t hot = m_hot;
  // Cleared before the redraw, so the row is drawn in its normal look; -1 means no hot row.
  m_hot = -1;
  if (hot >= 0) RedrawItem(hot);
}

// While the list is shown it filters mouse messages for other windows, much as a menu does.
// Returning true consumes a message, and what is not singled out here goes to the base class.
bool cComboListBox::PreTranslateMessage(tagMSG* message) {
  if (message == nullptr || box == nullptr || !box->DropDownShown()) return cListBox::PreTranslateMessage(message);
  const UINT m = message->message;
  // Horizontal wheel turns go to the list's ordinary wheel handler, whichever window they were
  // aimed at.
  if (m == WM_MOUSEHWHEEL) {
    POINT point{GET_X_LPARAM(message->lParam), GET_Y_LPARAM(message->lParam)};
    OnMouseWheel(std::uint32_t(LOWORD(message->wParam)), std::uint32_t(HIWORD(message->wParam)), &point);
    return true;
  }
  const HWND target = message->hwnd;
  // Messages for the box itself pass through, so that a press on it reaches
  // cComboBox::OnLButtonDown, which closes the list.
  if (IsChildOrSelf(m_handle, target) || target == box->GetHandle()) return cListBox::PreTranslateMessage(message);
  // A press elsewhere closes the list and is swallowed, so the control under the pointer does not
  // react to the same click.
  if (m == WM_NCLBUTTONDOWN || m == WM_NCRBUTTONDOWN || m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN) {
    box->HideDropDown();
    return true;
  }
  const bool otherNonClient = m == WM_NCMOUSEMOVE || m == WM_NCLBUTTONUP || m == WM_NCLBUTTONDBLCLK ||
                              (m >= WM_NCRBUTTONUP && m <= WM_NCMBUTTONDBLCLK) || m == WM_NCMOUSEHOVER;
  // The range from WM_RBUTTONUP to WM_XBUTTONDBLCLK also contains WM_MOUSEWHEEL, so a wheel turn
  // aimed at another window is dropped while the list is open.
  const bool otherClient =
      m == WM_MOUSEMOVE || m == WM_LBUTTONUP || m == WM_LBUTTONDBLCLK || (m >= WM_RBUTTONUP && m <= WM_XBUTTONDBLCLK);
  if (otherNonClient || otherClient) return true;
  return cListBox::PreTranslateMessage(message);
}

void cComboListBox::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  if (key == VK_ESCAPE && box != nullptr) box->HideDropDown();
  cListBox::OnKeyDown(key, repeat, flags);
}

void cComboListBox::OnLButtonUp(std::uint32_t keys, tagPOINT* point) {
  // The base class goes first and may report the choice, which can already hide the list through
  // OnNotify. Hiding it again below does nothing, because HideDropDown returns early.
  cListBox::OnLButtonUp(keys, point);
  // A hot row within range means the release fell on an item; otherwise the list stays open.
  if (m_hot >= 0 && m_hot < GetItemCount()) {
    const std::int64_t hot = m_hot;
    m_hot = -1;
    RedrawItem(hot);
    if (box != nullptr) box->HideDropDown();
  }
}

// --- combo box ---

cComboBox::cComboBox() : cComboBox(new cComboListBox) {}

// Takes ownership of the list object, which the destructor deletes. The back pointers let both
// parts reach the box; no window exists until OnAttach.
cComboBox::cComboBox(cComboListBox* list) {
  m_skin = Skin::GetCurrentSkin();
  m_list = list;
  m_list->box = this;
  m_edit.box = this;
}

cComboBox::~cComboBox() {
  // The window goes before the object, since its messages are handled by that object.
  if (m_list->GetHandle()) m_list->Destroy();
  delete m_list;
  m_list = nullptr;
}

// The low four bits of the style choose the look. OnAttach provides an edit part for 2; OnPaint
// draws 1 and 2 through DrawComboBox and other values as a list face. Without a window the result
// is 0.
std::uint32_t cComboBox::Kind() const {
  return m_handle ? std::uint32_t(GetWindowLongW(m_handle, GWL_STYLE)) & 0x0F : 0;
}

// Asks the window itself instead of keeping a flag, so the answer stays right however the list
// came to be hidden.
bool cComboBox::DropDownShown() const { return m_list->GetHandle() != nullptr && IsWindowVisible(m_list->GetHandle()); }

void cComboBox::Repaint(bool now) { RepaintBox(m_handle, now); }

void cComboBox::CalcLayout() {
  RECT client{};
  if (m_handle) GetClientRect(m_handle, &client);
  m_layout = ComputeComboLayout(GDI::FromRECT(client), GetSystemMetrics(SM_CXVSCROLL));
}

void cComboBox::OnAttach(std::uint32_t extraStyle) {
  InstallValueControlHooks();
  COMBOBOXINFO info{};
  info.cbSize = sizeof(info);
  wchar_t className[16] = {};
  ::GetClassNameW(m_handle, className, 16);
  // The original window procedure is asked directly, before the base class attaches. A nonzero
  // answer marks a real system combo box and fills info with the handle of its edit part.
  if (SameTextNoCase(className, L"ComboBox") && m_previousProc != nullptr) {
    m_systemCombo = CallWindowProcW(reinterpret_cast<WNDPROC>(m_previousProc), m_handle, CB_GETCOMBOBOXINFO, 0,
                                    reinterpret_cast<LPARAM>(&info)) != 0;
  }
  cWindow::OnAttach(extraStyle);
  // Has to come before the edit is made, because CreateControl below takes its place from
  // m_layout.edit.
  CalcLayout();
  Skin::cSkin* skin = m_skin ? m_skin : Skin::GetCurrentSkin();
  const std::uint32_t style = std::uint32_t(GetWindowLongW(m_handle, GWL_STYLE));
  // The handle test keeps a second attach from making another edit.
  if ((style & 0x0F) == 2 && m_edit.GetHandle() == nullptr) {
    // A dialog's drop-down class makes the edit part where the system's combo box would.
    HWND madeEdit = m_systemCombo ? nullptr : ::GetDlgItem(m_handle, 1001);
    // A child with the expected id is taken over only if its class is Edit. The short buffer is
    // enough: a longer class name is cut to seven characters and still does not match.
    if (madeEdit != nullptr) {
      wchar_t editClass[8] = {};
      ::GetClassNameW(madeEdit, editClass, 8);
      if (!SameTextNoCase(editClass, L"Edit")) madeEdit = nullptr;
    }
    // The edit comes from one of three places: the system combo box's own, one already present as
    // child 1001, or a new one. A system combo box that reports no edit handle gets none.
    if (m_systemCombo && info.hwndItem != nullptr) {
      m_edit.Subclass(info.hwndItem, 0);
    } else if (madeEdit != nullptr) {
      m_edit.Subclass(madeEdit, 0);
    } else if (!m_systemCombo) {
      m_edit.CreateControl(0, u"", WS_CHILD | WS_VISIBLE, m_layout.edit, this, 1001, true);
      if (m_edit.GetHandle() && skin)
        SendMessageW(m_edit.GetHandle(), WM_SETFONT, reinterpret_cast<WPARAM>(skin->GetFont(Skin::FontNormal)), TRUE);
    }
  }
  // Bit 0x10 of the box's style makes the list owner-drawn as well; OnNotify then answers its draw
  // notices.
  const std::uint32_t listStyle = WS_CHILD | WS_BORDER | 0x1843 | ((style & 0x10) ? cListBox::kOwnerDraw : 0);
  if (m_list->GetHandle() == nullptr) {
    cListBox::RegisterClass();
    // Created without WS_VISIBLE and with an empty rectangle, so DropDownShown stays false until
    // ShowDropDown sizes and shows it.
    m_list->Create(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, u"", listStyle, cRect(), m_handle, 0, nullptr);
  }
  // Without this link the list's choices would not reach OnNotify, and the shown text would not
  // follow them.
  m_list->SetNotifyTarget(this);
  m_list->SetKeepProportion(true);
  m_list->SetAutoScrollSuspended(true);
}

void cComboBox::OnSize(std::uint32_t type, int width, int height) {
  cWindow::OnSize(type, width, height);
  CalcLayout();
  const cRect& e = m_layout.edit;
  // The edit sits one pixel inside its layout rectangle on each side: a 100 by 20 area gives a 98
  // by 18 edit, leaving room for the drawn border.
  if (m_edit.GetHandle()) MoveWindow(m_edit.GetHandle(), e.left + 1, e.top + 1, e.Width() - 2, e.Height() - 2, TRUE);
  m_sized = true;
}

void cComboBox::SetSkin(Skin::cSkin* skin) {
  cWindow::SetSkin(skin);
  m_edit.SetSkin(skin);
  m_list->SetSkin(skin);
  Repaint(false);
}

void cComboBox::OnDestroy() {
  // An open list has been detached from the box by ShowDropDown, so Windows would not destroy it
  // along with its former parent.
  if (m_list->GetHandle()) m_list->Destroy();
  if (m_edit.GetHandle()) m_edit.Destroy();
  cWindow::OnDestroy();
}

LResult cComboBox::WindowProc(std::uint32_t message, WParam wParam, LParam lParam) {
  if (message == WM_SETTEXT || message == WM_GETTEXT || message == WM_GETTEXTLENGTH) {
    // Text messages sent to the box act on the edit's text, so both report the same. Unlike
    // SetText, this path does not set editChangesSuppressed.
    if (m_edit.GetHandle()) return SendMessageW(m_edit.GetHandle(), message, wParam, lParam);
    // The box keeps its own text, also over a system combo box, whose list is unused.
    return DefWindowProcW(m_handle, message, wParam, lParam);
  }
  return cWindow::WindowProc(message, wParam, lParam);
}

std::uint32_t cComboBox::OnGetDlgCode(std::uint32_t, tagMSG* message) {
  // Claims arrows and characters so that a dialog leaves them to OnKeyDown and OnChar.
  std::uint32_t code = DLGC_WANTARROWS | DLGC_WANTCHARS;
  // With its list shown the box takes Enter and Esc itself, as a system combo box does:
  // a dialog or panel would otherwise take them and leave the list open.
  if (message && message->message == WM_KEYDOWN && (message->wParam == VK_RETURN || message->wParam == VK_ESCAPE) &&
      DropDownShown())
    code |= DLGC_WANTMESSAGE;
  return code;
}

// --- items and text ---

std::int64_t cComboBox::AddItem(const char16_t* text) {
  // Bit 0x100 of the style asks for sorted insertion, where the list decides the index. Otherwise
  // the item is appended and its index is the new count less one, so a third item returns 2; -1
  // reports failure.
  if (GetWindowLongW(m_handle, GWL_STYLE) & 0x100) return m_list->AddItemSorted(text);
  if (m_list->AddItem(text) == nullptr) return -1;
  return m_list->GetItemCount() - 1;
}

std::int64_t cComboBox::InsertItem(std::int64_t index, const char16_t* text, std::int64_t imageIndex) {
  cListBox::cItem* item = m_list->InsertItem(index, text);
  if (item == nullptr) return -1;
  item->imageIndex = imageIndex;
  // Insertion shifts the rows after it, so a remembered hot index could now name a different item.
  m_list->ClearHot();
  return index;
}

// Selects without notifying; callers send the notice themselves. m_chosen records the index so
// that OnNotify can recognise a later report of the same choice.
void cComboBox::SetCurSel(std::int64_t index) {
  m_list->SetCurrentItem(index);
  m_chosen = index;
  Container::cWideString text;
  const bool valid = GetItemText(index, text);
  // An invalid index, such as -1, leaves the edit's text alone, but a box without an edit has its
  // own text cleared.
  if (m_edit.GetHandle()) {
    if (valid) {
      SetText(text.c_str());
      if (GetFocus() == m_edit.GetHandle()) m_edit.DefaultProc(EM_SETSEL, 0, -1);
    }
  } else if (m_handle) {
    DefWindowProcW(m_handle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(valid ? text.c_str() : u""));
  }
  Repaint(false);
}

void cComboBox::UpdateTexts() {
  const std::int64_t current = GetCurSel();
  const cListBox::cItem* item = m_list->GetItem(current);
  // Just an item with a positive textId is selected again, which copies its text into the box
  // anew. For other items, text typed into the edit is kept.
  if (m_handle && item && item->textId > 0) SetCurSel(current);
}

// If no item carries the data, the present selection stays as it was.
bool cComboBox::SelectByData(const void* data) {
  const std::int64_t index = m_list->FindItemByData(data);
  if (index < 0) return false;
  SetCurSel(index);
  return true;
}

// On false the output string is left unchanged, so callers have to test the result before using
// it.
bool cComboBox::GetItemText(std::int64_t index, Container::cWideString& out) {
  if (index < 0 || index >= m_list->GetItemCount()) return false;
  out = m_list->GetItemText(index);
  return true;
}

bool cComboBox::SetText(const char16_t* text) {
  if (m_edit.GetHandle()) {
    // The old value is restored instead of false, so a call made while changes are already
    // suppressed does not end that suppression early.
    const bool was = editChangesSuppressed;
    editChangesSuppressed = true;
    m_edit.SetTextQuietly(text);
    editChangesSuppressed = was;
    return true;
  }
  if (!m_handle) return false;
  const bool ok = DefWindowProcW(m_handle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0;
  // A box without an edit draws its own text, so it needs a repaint to show the new one.
  Repaint(false);
  return ok;
}

// --- drop-down ---

cRect cComboBox::PlaceDropDown(const cRect& box) {
  const std::int64_t count = m_list->GetItemCount();
  // With no items there is nothing to measure, and the box's own rectangle is returned.
  if (count == 0) return box;
  cRect work;
  GetWorkAreaOf(box, &work);
  cListBox::cItemRects rects;
  std::int32_t wanted = 0;
  // The bottom of the last item's cell serves as the height of the whole content.
  if (m_list->GetItemRect(count - 1, rects)) wanted = rects.cell.bottom;
  // Adjusting an empty rectangle yields the frame alone. With a one-pixel border it runs from -1
  // to 1, so content 200 high asks for 202.
  RECT frame{0, 0, 0, 0};
  if (m_list->GetHandle())
    AdjustWindowRectEx(&frame, DWORD(GetWindowLongW(m_list->GetHandle(), GWL_STYLE)), FALSE,
                       DWORD(GetWindowLongW(m_list->GetHandle(), GWL_EXSTYLE)));
  wanted += frame.bottom - frame.top;
  return PlaceDropDownRect(box, work, dropHeight, dropWidth, wanted);
}

void cComboBox::ShowDropDown() {
  if (!m_handle || !m_list->GetHandle()) return;
  RECT window{};
  GetWindowRect(m_handle, &window);
  // Both rectangles are in screen coordinates, which suits the list once it is detached from the
  // box.
  const cRect place = PlaceDropDown(GDI::FromRECT(window));
  ::SetParent(m_list->GetHandle(), nullptr);
  // Detached from its parent, the list can reach beyond the box and its dialog. SWP_NOACTIVATE
  // leaves the focus where it is, so keys still go to the box or its edit.
  SetWindowPos(m_list->GetHandle(), HWND_TOPMOST, place.left, place.top, place.Width(), place.Height(),
               SWP_SHOWWINDOW | SWP_NOACTIVATE);
}

cWindow* cComboBox::HideDropDown() {
  if (!DropDownShown()) return nullptr;
  // Hidden before it is made a child again, so it does not appear for a moment inside the box. The
  // result stands for the previous parent, or is null if the list was not shown.
  ShowWindow(m_list->GetHandle(), SW_HIDE);
  return FromHandle(::SetParent(m_list->GetHandle(), m_handle));
}

void cComboBox::SendNotification(std::uint32_t code) {
  // An explicit notifyTarget takes the place of the parent; SendToParentObject ignores it.
  cWindow* target = notifyTarget ? notifyTarget : GetParentObject();
  if (target && target->GetHandle())
    SendMessageW(target->GetHandle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(m_handle), code),
                 reinterpret_cast<LPARAM>(m_handle));
}

void cComboBox::SendToParentObject(std::uint32_t code) {
  if (cWindow* parent = GetParentObject())
    SendMessageW(parent->GetHandle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(m_handle), code),
                 reinterpret_cast<LPARAM>(m_handle));
}

bool cComboBox::OnNotify(tagNMHDR* header, LResult* result) {
  // The last test matters when there is no list window: a header with a null sender would
  // otherwise match the null handle.
  if (header == nullptr || header->hwndFrom != m_list->GetHandle() || m_list->GetHandle() == nullptr) return false;
  if (header->code == cListBox::kNotifyOwnerDraw) {
    // An owner-drawn box whose owner draws nothing of its own still shows its items.
    const auto* draw = reinterpret_cast<const cListBox::cDrawNotify*>(header);
    if (draw->dc == nullptr || draw->item == nullptr) return true;
    m_list->DrawItem(*draw->dc, draw->index, draw->item, draw->rects);
    if (result) *result = 1;
    return true;
  }
  const auto* record = reinterpret_cast<const cListBox::cNotify*>(header);
  if (record->code == cListBox::kNotifyActivate) {
    // The list reports a key or type-ahead move as current first; that choice is told once.
    if (!record->activate && record->index == m_chosen) return false;
    SetCurSel(record->index);
    if (record->activate && DropDownShown()) {
      // The order counts: OnSetFocus hands the focus on to the edit only when the list is no
      // longer shown.
      HideDropDown();
      SetFocus();
    }
    Repaint(false);
    SendNotification(kNotifyChosen);
  } else if (record->code == cListBox::kNotifyCurrent && record->index != m_chosen) {
    // Reached when the current row moves without activation; the box follows at once and the list
    // stays open.
    SetCurSel(record->index);
    Repaint(false);
    SendNotification(kNotifyChosen);
  }
  return false;
}

bool cComboBox::OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) {
  // Takes commands from the box's own edit alone.
  if (sender != &m_edit || m_edit.GetHandle() == nullptr) return false;
  if (code == EN_KILLFOCUS) {
    SendNotification(kNotifyEditLostFocus);
  } else if (code == EN_CHANGE && !editChangesSuppressed) {
    Container::cWideString text;
    m_edit.GetText(text);
    // Typing moves the list's current row to a match but does not call SetCurSel here, which would
    // replace the half-typed text. Without a match the row stays where it was.
    const std::int64_t found = m_list->FindItemByPrefix(text);
    if (found >= 0 && found < m_list->GetItemCount()) {
      m_list->SetCurrentItem(found);
      m_list->EnsureVisible(found);
    }
    // Sent whether or not an item matched, since the text itself has changed.
    SendNotification(kNotifyEditChanged);
  }
  return false;
}

bool cComboBox::PreTranslateMessage(tagMSG* message) {
  if (DropDownShown()) return m_list->PreTranslateMessage(message);
  return false;
}

// --- mouse ---

void cComboBox::OnLButtonDown(std::uint32_t keys, tagPOINT* point) {
  // Runs before the early returns, so an empty box also shows the pressed face.
  PressHover(*this);
  if (DropDownShown()) {
    HideDropDown();
    return;
  }
  // An empty list is not opened.
  if (m_list->GetItemCount() == 0) return;
  // The focus moves before the list shows: taken from another control afterwards, it
  // left the new list unpainted on the screen under Wine.
  SetFocus();
  ShowDropDown();
  // A row still hot from the last time the list was open is cleared before hover tracking starts
  // afresh.
  m_list->ClearHot();
  m_list->BeginHoverTracking();
}

void cComboBox::OnMouseMove(std::uint32_t keys, tagPOINT* point) { MoveHover(*this, m_layout.button, point); }

void cComboBox::OnLButtonUp(std::uint32_t keys, tagPOINT* point) {
  ReleaseHover(*this);
  cWindow::OnLButtonUp(keys, point);
}

void cComboBox::OnMouseLeave() { LeaveHover(*this); }

bool cComboBox::OnMouseWheel(std::uint32_t keys, std::uint32_t delta, tagPOINT* point) {
  if (DropDownShown()) {
    m_list->OnMouseWheel(keys, delta, point);
    return true;
  }
  const std::int64_t count = m_list->GetItemCount();
  // Returns true here as on every other path, so the wheel turn counts as handled even when
  // nothing moves.
  if (count == 0) return true;
  const std::int64_t current = GetCurSel();
  std::int64_t next;
  // With no valid selection the first item is taken, whichever way the wheel turns. Otherwise the
  // delta is read as signed 16 bits: 65416 is -120 and moves to the next item.
  if (current < 0 || current >= count)
    next = 0;
  else
    next = std::int16_t(delta) < 0 ? current + 1 : current - 1;
  // The selection does not wrap: turning up at item 0 gives -1 and changes nothing.
  if (next < 0 || next >= count || next == current) return true;
  SetCurSel(next);
  SendToParentObject(kNotifyChosen);
  return true;
}

// --- keys ---

void cComboBox::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  switch (key) {
    case VK_ESCAPE:
      // Esc undoes one thing at a time: a drag in the list, then the open list, and after that it
      // is an ordinary key.
      if (GetCapture() == m_list->GetHandle() && m_list->GetHandle() != nullptr)
        m_list->CancelDrag();
      else if (DropDownShown())
        HideDropDown();
      else
        cWindow::OnKeyDown(key, repeat, flags);
      return;
    case VK_SPACE:
      if (DropDownShown())
        HideDropDown();
      else if (m_list->GetItemCount() > 0)
        ShowDropDown();
      return;
    case VK_RETURN:
      // The item the keys or type-ahead made current is already chosen: Enter closes.
      if (DropDownShown())
        HideDropDown();
      else
        cWindow::OnKeyDown(key, repeat, flags);
      return;
    case VK_DOWN:
      // Alt+Down opens the list; Down alone moves the current item.
      if (IsKeyDown(VK_MENU)) {
        if (m_list->GetItemCount() > 0) ShowDropDown();
        return;
      }
      m_list->OnKeyDown(key, repeat, flags);
      return;
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
      // The list handles navigation even while hidden, and its notice comes back to OnNotify,
      // which updates the box.
      m_list->OnKeyDown(key, repeat, flags);
      return;
    default:
      cWindow::OnKeyDown(key, repeat, flags);
  }
}

void cComboBox::OnChar(std::uint32_t character, std::uint32_t repeat, std::uint32_t flags) {
  m_list->OnChar(character, repeat, flags);
}

// --- focus and visibility ---

void cComboBox::OnSetFocus(cWindow* previous) {
  if (m_edit.GetHandle()) {
    m_edit.DefaultProc(EM_SETSEL, 0, -1);
    // With the list closed, the edit takes over the focus. With it open, the box keeps the focus
    // and handles the keys itself.
    if (!DropDownShown())
      ::SetFocus(m_edit.GetHandle());
    else
      cWindow::OnSetFocus(previous);
  } else {
    cWindow::OnSetFocus(previous);
  }
  Repaint(false);
}

void cComboBox::OnKillFocus(cWindow* next) {
  cWindow::OnKillFocus(next);
  if (m_edit.GetHandle()) {
    // Focus moving into the box's own edit does not count as leaving, so the list stays open then.
    if (GetFocus() != m_edit.GetHandle()) HideDropDown();
    m_edit.DefaultProc(EM_SETSEL, 0, 0);
  } else {
    HideDropDown();
  }
  Repaint(false);
}

LResult cComboBox::OnChildSetFocus(cWindow* child, cWindow* other) {
  LResult result = 0;
  if (cWindow* parent = GetParentObject()) result = parent->OnChildSetFocus(child, other);
  // The focused look depends on the edit's focus too, so the box repaints when a child gains it.
  Repaint(false);
  return result;
}

LResult cComboBox::OnChildKillFocus(cWindow* child, cWindow* other) {
  LResult result = 0;
  if (cWindow* parent = GetParentObject()) result = parent->OnChildKillFocus(child, other);
  const HWND focus = GetFocus();
  // The list stays open if the focus went to the box or to the list itself. The parent has been
  // told before this point.
  if (focus != m_handle && focus != m_list->GetHandle()) HideDropDown();
  Repaint(false);
  return result;
}

void cComboBox::OnShowWindow(bool shown, std::uint32_t status) {
  if (!shown) {
    if (!m_edit.GetHandle() || GetFocus() != m_edit.GetHandle()) HideDropDown();
    if (m_edit.GetHandle()) m_edit.DefaultProc(EM_SETSEL, 0, 0);
  }
  cWindow::OnShowWindow(shown, status);
}

void cComboBox::OnEnable(bool enabled) {
  cWindow::OnEnable(enabled);
  Repaint(false);
}

// --- painting ---

void cComboBox::DrawItem(GDI::cDC& dc, std::int64_t index, const cRect& rect, std::uint32_t flags) {
  Skin::cSkin* skin = m_skin ? m_skin : Skin::GetCurrentSkin();
  if (skin == nullptr) return;
  // -1 stands for the current item. If that is also out of range, the box's own text is drawn,
  // without an image.
  if (index == -1) index = GetCurSel();
  Container::cWideString text;
  std::int64_t image = -1;
  if (index >= 0 && index < m_list->GetItemCount()) {
    text = m_list->GetItemText(index);
    if (cListBox::cItem* item = m_list->GetItem(index)) image = item->imageIndex;
  } else if (m_handle) {
    GetText(text);
  }
  skin->DrawComboItem(dc, std::uint32_t(GetWindowLongW(m_handle, GWL_STYLE)), std::int32_t(image), rect,
                      m_list->smallImageList, text.c_str());
}

bool cComboBox::OnPaint() {
  PAINTSTRUCT paint;
  // BeginPaint and EndPaint run even if nothing can be drawn; without them the area would stay
  // invalid and WM_PAINT would keep coming.
  HDC hdc = BeginPaint(m_handle, &paint);
  RECT client{};
  GetClientRect(m_handle, &client);
  Skin::cSkin* skin = m_skin ? m_skin : Skin::GetCurrentSkin();
  const GDI::cScratchPictureDC scratch(SIZE{client.right, client.bottom});
  if (skin && client.right > 0 && client.bottom > 0 && scratch.Get()) {
    GDI::cPictureDC& picture = *scratch.Get();
    const cRect whole = GDI::FromRECT(client);
    const std::uint32_t style = std::uint32_t(GetWindowLongW(m_handle, GWL_STYLE));
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(m_handle, WM_GETFONT, 0, 0));
    if (font == nullptr) font = skin->GetFont(Skin::FontNormal);
    HGDIOBJ oldFont = SelectObject(picture.hdc, font);
    SetBkMode(picture.hdc, TRANSPARENT);
    const Painter::Color text = skin->GetColor(Skin::WindowTextColor);
    // Skin colours hold red in the high byte and Windows wants it in the low one: 0x336699 becomes
    // 0x996633.
    SetTextColor(picture.hdc, RGB((text >> 16) & 0xFF, (text >> 8) & 0xFF, text & 0xFF));
    std::int32_t state = 0;
    // The first match wins: disabled gives 3, pressed 2, hovered 1 and none of them 0.
    if (style & WS_DISABLED)
      state = 3;
    else if (highlighted && GetCapture() == m_handle)
      state = 2;
    else if (highlighted)
      state = 1;
    const HWND focus = GetFocus();
    const bool focused = focus == m_handle || (m_edit.GetHandle() && focus == m_edit.GetHandle());
    cWindow* parent = GetParentObject();
    // The parent may draw the background behind the box; the plain face colour fills in only if it
    // did not.
    const bool painted = parentPaintsBackground && parent && parent->DrawChildBackground(&picture, this);
    if (!painted) picture.FillSolidRect(whole, skin->GetColor(Skin::FaceColor));
    const std::uint32_t kind = style & 0x0F;
    if (kind == 1 || kind == 2) {
      Skin::cComboParts parts;
      parts.Control = whole;
      parts.Edit = m_layout.edit;
      parts.Button = m_layout.button;
      parts.Style = style;
      parts.State = state;
      parts.Focused = focused;
      skin->DrawComboBox(picture, parts);
    } else {
      Skin::cButtonState button;
      button.ButtonState = state;
      button.ButtonFocused = focused ? 1 : 0;
      button.ButtonRect = m_layout.button;
      skin->DrawComboListFace(picture, style, whole, m_layout.button, button, painted);
      DrawItem(picture, -1, m_layout.edit, focused ? 1u : 0u);
    }
    // Takes the font out of the scratch context before that context is given up.
    SelectObject(picture.hdc, oldFont);
    BitBlt(hdc, 0, 0, client.right, client.bottom, picture.hdc, 0, 0, SRCCOPY);
  }
  EndPaint(m_handle, &paint);
  return true;
}

// --- list-less base ---

bool cComboBoxBase::DropDownShown() const {
  // The drop-down is optional, so its pointer and its handle are tested before its visibility.
  return dropDown != nullptr && dropDown->GetHandle() != nullptr && IsWindowVisible(dropDown->GetHandle());
}

void cComboBoxBase::Repaint(bool now) { RepaintBox(m_handle, now); }

cRect cComboBoxBase::PlaceDropDown(const cRect& box, std::int32_t minimumHeight) {
  if (dropDown == nullptr || dropDown->GetHandle() == nullptr) return box;
  RECT window{};
  GetWindowRect(dropDown->GetHandle(), &window);
  cRect work;
  GetWorkAreaOf(box, &work);
  // The drop-down keeps the height its window already has; width and minimum height come from this
  // box and the caller.
  return PlaceDropDownWindowRect(box, work, dropWidth, window.bottom - window.top, minimumHeight);
}

void cComboBoxBase::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  if (key == VK_ESCAPE && DropDownShown()) {
    CloseDropDown();
  } else if (key == VK_SPACE) {
    // Space hides the window directly, while Esc and a mouse press go through CloseDropDown.
    if (DropDownShown())
      ShowWindow(dropDown->GetHandle(), SW_HIDE);
    else if (dropDown != nullptr)
      OpenDropDown();
  } else if (key == VK_DOWN && IsKeyDown(VK_MENU)) {
    if (dropDown != nullptr) OpenDropDown();
  } else {
    cWindow::OnKeyDown(key, repeat, flags);
  }
}

void cComboBoxBase::OnLButtonDown(std::uint32_t keys, tagPOINT* point) {
  PressHover(*this);
  if (dropDown == nullptr) return;
  if (DropDownShown()) {
    CloseDropDown();
  } else {
    OpenDropDown();
    SetFocus();
  }
}

void cComboBoxBase::OnMouseMove(std::uint32_t keys, tagPOINT* point) { MoveHover(*this, layout.button, point); }

void cComboBoxBase::OnLButtonUp(std::uint32_t keys, tagPOINT* point) {
  ReleaseHover(*this);
  cWindow::OnLButtonUp(keys, point);
}

void cComboBoxBase::OnMouseLeave() { LeaveHover(*this); }

void cComboBoxBase::OnShowWindow(bool shown, std::uint32_t status) {
  if (!shown && DropDownShown()) CloseDropDown();
  cWindow::OnShowWindow(shown, status);
}

LResult cComboBoxBase::OnChildKillFocus(cWindow* child, cWindow* other) {
  LResult result = 0;
  if (cWindow* parent = GetParentObject()) result = parent->OnChildKillFocus(child, other);
  const HWND focus = GetFocus();
  // Focus moving to the box or to the drop-down window itself keeps it open.
  if (DropDownShown() && focus != m_handle && focus != dropDown->GetHandle())
    ShowWindow(dropDown->GetHandle(), SW_HIDE);
  return result;
}

void cComboBoxBase::OnSetFocus(cWindow* previous) {
  cWindow::OnSetFocus(previous);
  // The paint code asks GetFocus for the focused look, so gaining or losing the focus needs a
  // repaint.
  Repaint(false);
}

void cComboBoxBase::OnKillFocus(cWindow* next) {
  cWindow::OnKillFocus(next);
  Repaint(false);
}

void cComboBoxBase::OnSize(std::uint32_t type, int width, int height) {
  cWindow::OnSize(type, width, height);
  // Uses the size that came with the message, so a window that has had no size message yet has no
  // computed layout.
  layout = ComputeComboLayout(cRect(0, 0, width, height), GetSystemMetrics(SM_CXVSCROLL));
}

bool cComboBoxBase::OnPaint() {
  PAINTSTRUCT paint;
  HDC hdc = BeginPaint(m_handle, &paint);
  RECT client{};
  GetClientRect(m_handle, &client);
  Skin::cSkin* skin = m_skin ? m_skin : Skin::GetCurrentSkin();
  const GDI::cScratchPictureDC scratch(SIZE{client.right, client.bottom});
  if (skin && client.right > 0 && client.bottom > 0 && scratch.Get()) {
    GDI::cPictureDC& picture = *scratch.Get();
    const cRect whole = GDI::FromRECT(client);
    const std::uint32_t style = std::uint32_t(GetWindowLongW(m_handle, GWL_STYLE));
    const bool disabled = (style & WS_DISABLED) != 0;
    picture.FillSolidRect(whole, skin->GetColor(Skin::FaceColor));
    std::int32_t state = disabled ? 3 : (highlighted && GetCapture() == m_handle ? 2 : (highlighted ? 1 : 0));
    const std::uint32_t kind = style & 0x0F;
    if (kind != 1 && kind != 2) {
      Skin::cButtonState button;
      button.ButtonState = state;
      button.ButtonRect = whole;
      skin->DrawComboListFace(picture, style, whole, layout.button, button, false);
      // The arrow is drawn three pixels inside the button on each side: a button 17 wide leaves
      // 11.
      const cRect arrow(layout.button.left + 3, layout.button.top + 3, layout.button.right - 3,
                        layout.button.bottom - 3);
      skin->DrawGlyphDC(picture, arrow, 2, skin->GetColor(disabled ? Skin::DisabledTextColor : Skin::WindowTextColor));
      // -1 asks for the current item, as in cComboBox::DrawItem.
      DrawCurrentItem(picture, -1, layout.edit, 0);
    } else {
      picture.FillSolidRect(layout.text, skin->GetColor(disabled ? Skin::FaceColor : Skin::WindowBackColor));
      Skin::cComboParts parts;
      parts.Control = whole;
      parts.Edit = layout.edit;
      parts.Button = layout.button;
      parts.Style = style;
      parts.State = state;
      parts.Focused = GetFocus() == m_handle;
      skin->DrawComboBox(picture, parts);
    }
    // Copying the finished picture in one step keeps the half-drawn stages off the screen.
    BitBlt(hdc, 0, 0, client.right, client.bottom, picture.hdc, 0, 0, SRCCOPY);
  }
  EndPaint(m_handle, &paint);
  return true;
}

}  // namespace Window
