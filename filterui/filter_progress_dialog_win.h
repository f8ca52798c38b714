#pragma once
// The filter list's waiting dialog: a modal progress dialog (IDD_PROGRESS) shown
// while applying waits for a preview run. Its bar follows the run's progress,
// which worker threads only store; a timer on the dialog's own thread shows it.
#include <atomic>
#include <cstdint>

#include "dialogs/progress_dialog.h"

class cFilterPreview;

class cMvFilterProgressDialog : public cProgressDialog {
 public:
  static constexpr std::uint32_t kBarTimer = 7;

  explicit cMvFilterProgressDialog(cFilterPreview& preview) : m_preview(preview) {}
  bool OnInitDialog() override;
  bool OnTimer(std::uint32_t id, Window::LParam lParam) override;
  // Stops the run; the dialog ends (result 2) when the worker says it stopped.
  void OnCancel() override;
  void OnDestroy() override;

 private:
  cFilterPreview& m_preview;
};
