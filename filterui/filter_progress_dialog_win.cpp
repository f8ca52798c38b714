#include <windows.h>

#include "filterui/filter_progress_dialog_win.h"

#include "filterui/filter_preview.h"
#include "filterui/filter_preview_thread.h"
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
  // The run's own values: a run started just before this dialog was made set its range
  // while no dialog was there to take it, and the stored waiting range stayed 0.
  const cMvFilterProgress& run = m_preview.Worker().GetProgress();
  const std::int32_t range = run.GetRange(), position = run.GetPos();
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
