#include <windows.h>

#include "browser/operation_progress_win.h"

#include "dialogs/progress_dialog.h"
#include "resources/resource_ids.h"

namespace {

bool RunOneFile(cProgressTimerDialog& dialog, void* context) {
  auto& run = *static_cast<BrowseOperations::cFileRun*>(context);
  const bool more = run.Step();
  dialog.progress.SetPos(run.Position());
  // The next path is shown while the timer waits, so the user sees the file that runs.
  if (more) dialog.SetMessage(std::u16string(run.NextPath().View()));
  return more;
}

}  // namespace

bool RunFilesWithProgress(Window::cWindow* owner, BrowseOperations::cFileRun& run) {
  if (run.Finished()) return true;
  cProgressTimerDialog dialog;
  dialog.minimum = 0;
  dialog.maximum = run.Range();
  dialog.message = std::u16string(run.NextPath().View());
  dialog.step = RunOneFile;
  dialog.context = &run;
  const Window::LResult result = dialog.DoModal(IDD_PROGRESS, owner);
  // Without a dialog (its template missing) the files still run, only unseen.
  if (result != IDOK && result != IDCANCEL)
    while (run.Step()) {
    }
  return run.Finished();
}
