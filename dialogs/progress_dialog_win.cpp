/*
 * Runs a progress window whose range and message can be set before its controls exist: the values
 * wait in fields until OnInitDialog hands them to the controls. The plain dialog only records a
 * cancel in a flag, while the timer dialog drives the work itself, calling a step function on
 * timer ticks until that returns false.
 */
#include "dialogs/progress_dialog.h"

#include <windows.h>

#include "foundation/text_table.h"
#include "resources/resource_ids.h"

cProgressDialog::cProgressDialog() = default;
cProgressDialog::~cProgressDialog() = default;

bool cProgressDialog::OnInitDialog() {
  messageStatic.Subclass(GetDlgItem(m_handle, IDC_MESSAGE), 0);
  progress.Subclass(GetDlgItem(m_handle, IDC_PROGRESS), 0);
  cancelButton.Subclass(GetDlgItem(m_handle, IDCANCEL), 0);
  Window::cDialog::OnInitDialog();
  progress.minimum = minimum;
  progress.maximum = maximum;
  if (progress.GetHandle()) InvalidateRect(progress.GetHandle(), nullptr, TRUE);
  SetMessage(message);
  // Over the window that waits for it, not at the template's corner of that window.
  if (GetWindowLongW(m_handle, GWL_STYLE) & WS_POPUP)
    if (Window::cWindow* owner = FromHandle(GetWindow(m_handle, GW_OWNER))) CenterOn(owner);
  return true;
}

void cProgressDialog::SetMessage(const std::u16string& text) {
  // Stored first, so a message given before the window exists is still shown once OnInitDialog
  // runs.
  message = text;
  if (messageStatic.GetHandle())
    SetWindowTextW(messageStatic.GetHandle(), reinterpret_cast<const wchar_t*>(message.c_str()));
}

void cProgressDialog::UpdateTexts() {
  if (g_language) SetControlTexts();
  SetMessage(message);
}

void cProgressDialog::OnCancel() { cancelled = true; }

cProgressTimerDialog::cProgressTimerDialog() = default;
cProgressTimerDialog::~cProgressTimerDialog() = default;

bool cProgressTimerDialog::OnInitDialog() {
  cProgressDialog::OnInitDialog();
  SetTimer(m_handle, kTimer, 1, nullptr);
  return true;
}

bool cProgressTimerDialog::OnTimer(std::uint32_t id, Window::LParam lParam) {
  if (id != kTimer) return false;
  // A true result keeps the timer running for another step; false, or no step function, ends the
  // dialog with IDOK.
  if (step && step(*this, context)) return true;
  KillTimer(m_handle, kTimer);
  EndDialog(m_handle, IDOK);
  return true;
}

void cProgressTimerDialog::OnCancel() {
  KillTimer(m_handle, kTimer);
  if (GetWindowLongW(m_handle, GWL_STYLE) & WS_POPUP) EndDialog(m_handle, IDCANCEL);
}
