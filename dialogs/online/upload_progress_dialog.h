#pragma once
// The photo upload's modeless progress: the worker's reports arrive as posted
// messages (it never touches a window); Cancel closes the running request; a photo id
// opens the photo's page.
#include <functional>
#include <memory>
#include <string>

#include "dialogs/online/online_services.h"
#include "dialogs/progress_dialog.h"

namespace Online {

class cUploadProgressDialog : public cProgressDialog {
 public:
  static constexpr std::uint32_t kReportMessage = 0x8000 + 0x261;  // WM_APP + 0x261

  cUploadProgressDialog();
  ~cUploadProgressDialog() override;

  // The uploader's report: copies the progress and posts it here. Safe from any
  // thread and after the window is gone (the report is then dropped).
  std::function<void(const cUploadProgress&)> MakeReporter();
  // Applies one report: range, position and percentage, the wait text, the end.
  void Apply(const cUploadProgress& progress);

  // What Cancel stops; what a photo id opens ("https://" + web host page).
  std::function<void()> cancelUpload;
  std::function<void(const std::u16string& address)> openPage;
  std::u16string webHost;
  // The last finished report, for the flow that started the upload.
  std::function<void(const cUploadProgress&)> finished;

  void OnCancel() override;
  Window::LResult WindowProc(std::uint32_t message, Window::WParam wParam, Window::LParam lParam) override;
};

}  // namespace Online
