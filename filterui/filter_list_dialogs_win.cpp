// The list panel's side of the dialogs: showing one in the attribute pane's
// property tree, dropping it, telling it a preview was shown. Kept apart from the
// tree's code, whose header cannot meet the property tree's.
#include <windows.h>

#include "filterui/filter_dialog.h"
#include "filterui/filter_list_panel_win.h"

void cFilterListPanel::ShowDialog(cFilterEntry& entry, void* view) {
  Window::cPropertyTree* host = m_attr ? m_attr->GetDialogHost() : nullptr;
  if (!host || !entry.dialog) return;
  cFilterDialog* dialog = entry.dialog.get();
  dialog->SetView(view);
  if (dialog->GetHandle()) dialog->Destroy();
  const HWND focus = GetFocus();
  if (!dialog->Create(dialog->GetDialogTemplateId(), host, WS_CHILD | WS_VISIBLE | DS_CONTROL, 0)) return;
  dialog->Show(true);
  host->UpdateScrollArea();
  m_dialog = dialog;
  dialog->settingUp = true;
  dialog->SetFilter(entry.filter.get());
  dialog->settingUp = false;
  if (!IsWindowVisible(dialog->GetHandle())) dialog->Show(true);
  // A shown page takes the focus for its first control as it is made; the list (or the
  // view, after the Filter menu) keeps it, so arrow keys still step through the filters.
  const HWND page = dialog->GetHandle();
  const HWND now = GetFocus();
  if (page && focus && now != focus && IsWindow(focus) && !IsChild(page, focus) && (now == page || IsChild(page, now)))
    ::SetFocus(focus);
}

void cFilterListPanel::DropDialog() {
  // Only the window goes: the dialog object belongs to the filter table.
  if (m_dialog && m_dialog->GetHandle()) m_dialog->Destroy();
  m_dialog = nullptr;
}

void cFilterListPanel::NotifyDialogPreviewShown() {
  if (m_dialog) m_dialog->OnPreviewShown();
}

void cFilterListPanel::NotifyDialogPictureChanged() {
  if (m_dialog) m_dialog->OnPictureChanged();
}

void cFilterListPanel::RefreshFilterDialog(std::int32_t index) {
  if (!m_dialog || index != GetCurrentIndex()) return;
  m_dialog->SetFilter(GetSharedFilter(index));
  if (HWND window = m_dialog->GetHandle()) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    UpdateWindow(window);
  }
}
