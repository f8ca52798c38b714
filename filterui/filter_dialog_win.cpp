/*
 * Connects a filter's property page to whatever hosts it. The page works on its filter through two
 * plain pointers and never deletes it. Changes and the OK and Cancel buttons go to the filter list
 * panel found among the page's parent windows; without one, changes go to the batch hook and the
 * buttons to the property focus hook. The hooks are shared by all pages and may be empty.
 */
#include "filterui/filter_dialog.h"

#include <windows.h>

#include "filterui/filter_list_panel_win.h"
#include "filterui/filter_table.h"

void cFilterDialogDelete::operator()(cFilterDialog* dialog) const { delete dialog; }

cFilterDialogHooks& FilterDialogHooks() {
  static cFilterDialogHooks hooks;
  return hooks;
}

cFilterDialog::cFilterDialog(std::int32_t id) : templateId(id) {}

cFilterDialog::~cFilterDialog() {
  if (m_handle) Destroy();
}

void cFilterDialog::SetFilter(Morlaven::cFilter* f) {
  filter = f;
  editedFilter = f;
}

bool cFilterDialog::OnInitDialog() {
  // SetFilter is called once the window exists, so nothing is under edit while the controls are
  // being made.
  editedFilter = nullptr;
  // The page is the host tree's only one: shown whenever its window is.
  state |= Window::kPanelShown;
  return cPropertyPanel::OnInitDialog();
}

void cFilterDialog::OnDestroy() {
  // A batch job's filter may be deleted with the job once its page is gone.
  filter = nullptr;
  editedFilter = nullptr;
  cPropertyPanel::OnDestroy();
}

bool cFilterDialog::CreateWindowIn(Window::cWindow* host) {
  if (host == nullptr || host->GetHandle() == nullptr) return false;
  if (m_handle) Destroy();
  return Create(templateId, host, WS_CHILD | WS_VISIBLE | DS_CONTROL, 0);
}

// Compares addresses and never reads through the pointer, so the filter may already be deleted
// when this is called.
void cFilterDialog::ForgetFilter(const Morlaven::cFilter* gone) {
  if (gone == nullptr) return;
  if (filter == gone) filter = nullptr;
  if (editedFilter == gone) editedFilter = nullptr;
}

void cFilterDialog::ParameterChanged() {
  if (cFilterListPanel* panel = FindFilterListPanel()) {
    panel->RefreshPreview();
    return;
  }
  if (FilterDialogHooks().batchRefresh) FilterDialogHooks().batchRefresh(*this);
}

void cFilterDialog::OnOK() {
  if (cFilterListPanel* panel = FindFilterListPanel()) {
    panel->OnOK();
    return;
  }
  Window::RunPropertyFocusHook();
}

void cFilterDialog::OnCancel() {
  if (cFilterListPanel* panel = FindFilterListPanel()) {
    panel->OnCancel();
    return;
  }
  Window::RunPropertyFocusHook();
}

cFilterListPanel* cFilterDialog::FindFilterListPanel() const {
  if (!m_handle) return nullptr;
  for (HWND window = ::GetParent(m_handle); window; window = ::GetParent(window)) {
    Window::cWindow* object = Window::cWindow::FromHandle(window);
    // The walk ends at the first parent that is not a toolkit window, even if a panel lies further
    // up.
    if (!object) return nullptr;
    if (auto* panel = dynamic_cast<cFilterListPanel*>(object)) return panel;
  }
  return nullptr;
}

Morlaven::cBatchPanel* cFilterDialog::FindBatchPanel() const {
  if (!m_handle || !FilterDialogHooks().findBatchPanel) return nullptr;
  return FilterDialogHooks().findBatchPanel(*this);
}
