#include <windows.h>

#include "filterui/filter_progress_dialog_win.h"

#include "filterui/filter_preview.h"
#include "filterui/filter_progress_display.h"

bool cMvFilterProgressDialog::OnInitDialog() {
  cProgressDialog::OnInitDialog();
  StoredFilterProgress().SetWaitingRange(maximum);
  StoredFilterProgress().SetWaitingOpen(true);
  SetTimer(m_handle, kBarTimer, 40, nullptr);
  return true;
}

bool cMvFilterProgressDialog::OnTimer(std::uint32_t id, Window::LParam) {
  if (id != kBarTimer) return false;
  const cStoredFilterProgress& stored = StoredFilterProgress();
  const std::int32_t range = stored.WaitingRange(), position = stored.WaitingPos();
  if (progress.GetHandle() && (progress.maximum != range || progress.position != position)) {
    progress.minimum = 0;
    progress.maximum = range;
    progress.SetPos(position);
    InvalidateRect(progress.GetHandle(), nullptr, FALSE);
  }
  return true;
}

void cMvFilterProgressDialog::OnCancel() {
  cancelled = true;
  m_preview.CancelWaiting();
}

void cMvFilterProgressDialog::OnDestroy() {
  StoredFilterProgress().SetWaitingOpen(false);
  if (m_handle) KillTimer(m_handle, kBarTimer);
  cProgressDialog::OnDestroy();
}
