#include <windows.h>

#include "filterui/filter_dialog.h"

#include "filterui/filter_list_panel_win.h"

void cFilterDialogDelete::operator()(cFilterDialog* dialog) const { delete dialog; }

cFilterDialogHooks& FilterDialogHooks() {
  static cFilterDialogHooks hooks;
  return hooks;
}

cFilterDialog::cFilterDialog(std::int32_t id) : templateId(id) {}

cFilterDialog::~cFilterDialog() = default;

void cFilterDialog::SetFilter(Morlaven::cFilter* f) {
  filter = f;
  editedFilter = f;
}

void cFilterDialog::ParameterChanged() {
  if (cFilterListPanel* panel = FindFilterListPanel()) {
    panel->RefreshPreview();
    return;
  }
  if (FilterDialogHooks().batchRefresh) FilterDialogHooks().batchRefresh(*this);
}

void cFilterDialog::OnCancel() {
  if (cFilterListPanel* panel = FindFilterListPanel()) panel->OnCancel();
}

cFilterListPanel* cFilterDialog::FindFilterListPanel() const {
  if (!m_handle) return nullptr;
  for (HWND window = ::GetParent(m_handle); window; window = ::GetParent(window)) {
    Window::cWindow* object = Window::cWindow::FromHandle(window);
    if (!object) return nullptr;
    if (auto* panel = dynamic_cast<cFilterListPanel*>(object)) return panel;
  }
  return nullptr;
}
