#include <windows.h>

#include <algorithm>

#include "editor/action_list_dialog.h"
#include "editor/doc_host.h"
#include "resources/resource_ids.h"

namespace {
// Report view without a column header: one plain column of texts.
constexpr std::uint32_t kListStyle = 0x000B;
}  // namespace

cActionListDialog::cActionListDialog() = default;

cActionListDialog::~cActionListDialog() {
  if (Pattern::GetActionListView() == this) Pattern::SetActionListView(nullptr);
}

bool cActionListDialog::OnInitDialog() {
  m_list.Create(0, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | kListStyle, cRect(0, 0, 0, 0), GetHandle(), IDC_LIST,
                nullptr);
  Window::cDialog::OnInitDialog();
  // Ctrl+Z, Ctrl+Y and the like stay with the application's accelerators, and
  // clicking a scroll bar leaves the focus where it is.
  m_list.editKeys = false;
  m_list.SetBarsFocusOwner(false);
  // Behind its tab or in a closed bar the list follows every history step: its bars
  // wait for the show instead of being laid out, scrolled and painted for nobody.
  m_list.SetBarsWaitForShow(true);
  Pattern::SetActionListView(this);
  return true;
}

namespace {

// The keys of the list itself: moving through its rows, activating one, Tab, and Enter
// and Escape that give the keyboard back.
bool IsListKey(const tagMSG& message) {
  if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return false;
  switch (message.wParam) {
    case VK_UP: case VK_DOWN: case VK_PRIOR: case VK_NEXT: case VK_HOME: case VK_END: case VK_LEFT: case VK_RIGHT:
    case VK_RETURN: case VK_ESCAPE: case VK_SPACE: case VK_TAB:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool cActionListDialog::PreTranslateMessage(tagMSG* message) {
  if (message && (message->message == WM_KEYDOWN || message->message == WM_KEYUP || message->message == WM_CHAR) &&
      !(message->message == WM_CHAR ? message->wParam == VK_RETURN || message->wParam == VK_ESCAPE ||
                                          message->wParam == VK_SPACE || message->wParam == VK_TAB
                                    : IsListKey(*message)))
    return false;
  return Window::cDialog::PreTranslateMessage(message);
}

void cActionListDialog::OnSize(std::uint32_t, int width, int height) {
  if (!m_list.GetHandle()) return;
  MoveWindow(m_list.GetHandle(), 0, 0, width, height, TRUE);
  m_list.RecalcLayout();
}

std::int32_t cActionListDialog::MinimumHeight(std::int32_t) const {
  constexpr std::int32_t kLeastRows = 3;
  if (!m_list.GetHandle() || m_list.GetReportRowHeight() <= 0) return -1;
  // The list's frame, as it stands, besides its rows.
  RECT window{}, client{};
  GetWindowRect(m_list.GetHandle(), &window);
  GetClientRect(m_list.GetHandle(), &client);
  const std::int32_t frame = std::max<std::int32_t>(0, (window.bottom - window.top) - client.bottom);
  return kLeastRows * m_list.GetReportRowHeight() + frame;
}

bool cActionListDialog::OnNotify(tagNMHDR* header, Window::LResult* result) {
  const auto* notify = reinterpret_cast<const Window::cListBox::cNotify*>(header);
  if (!notify || notify->id != IDC_LIST || notify->code != Window::cListBox::kNotifyActivate) return false;
  OnItemActivated(*notify);
  if (result) *result = 1;
  return true;
}

void cActionListDialog::OnOkOrCancel() {
  if (cMvDocHost* host = GetDocHost()) host->FocusMainWindow();
}

void cActionListDialog::OnItemActivated(const Window::cListBox::cNotify& notify) {
  if (notify.index < 0) return;
  OnItemActivated(static_cast<std::size_t>(notify.index));
}

bool cActionListDialog::HasList() const { return m_list.GetHandle() != nullptr; }

void cActionListDialog::OnRefilled() {
  const cPoint scroll = m_list.GetScrollPosition();
  // One layout for the new items: an empty list's layout between took the vertical bar
  // away and the refilled list made it again, some milliseconds a history step under Wine.
  m_list.DiscardAllItems();
  for (const cItem& item : GetItems()) {
    Window::cListBox::cItem* added = m_list.AddItem(item.text.c_str());
    if (added) added->userData = const_cast<Pattern::cAction*>(item.action);
  }
  m_list.RecalcLayout();
  m_list.ScrollTo(scroll, true);
  if (GetCurrentItem() != kNone) m_list.SetCurrentItem(GetCurrentItem());
  if (GetVisibleItem() != kNone) m_list.EnsureVisible(GetVisibleItem());
}
