/*
 * Carries upload progress to a dialog on its window's own thread. The function from MakeReporter
 * copies a report to the heap and posts its pointer; WindowProc takes the copy back, and Apply
 * turns its kind into range, position, text or closing steps. Cancelling runs the other way,
 * through a flag and the cancelUpload callback; it is a Finished report that hides the dialog
 * here.
 */
#include <windows.h>
#include <shellapi.h>

#include "dialogs/online/upload_progress_dialog.h"

#include "dialogs/web_link.h"
#include "toolkit/core/ui_text.h"
#include "resources/resource_ids.h"

namespace Online {

namespace {
void OpenInBrowser(const std::u16string& address) {
  ShellExecuteW(nullptr, L"open", reinterpret_cast<LPCWSTR>(address.c_str()), nullptr, nullptr, SW_SHOWNORMAL);
}
}  // namespace

cUploadProgressDialog::cUploadProgressDialog() : openPage(OpenInBrowser) {}
cUploadProgressDialog::~cUploadProgressDialog() = default;

// The window handle is captured now, so this must be called once the window exists; with a null
// handle the reports are dropped.
std::function<void(const cUploadProgress&)> cUploadProgressDialog::MakeReporter() {
  HWND window = m_handle;
  return [window](const cUploadProgress& progress) {
    auto* copy = new cUploadProgress(progress);
    // A successful post hands the copy to the message, and WindowProc frees it; a failed one
    // leaves it ours to delete.
    if (!window || !PostMessageW(window, kReportMessage, 0, reinterpret_cast<LPARAM>(copy))) delete copy;
  };
}

void cUploadProgressDialog::Apply(const cUploadProgress& p) {
  switch (p.kind) {
    case cUploadProgress::Started: {
      minimum = 0;
      maximum = p.rangeKb;
      progress.minimum = 0;
      progress.maximum = p.rangeKb;
      progress.SetPos(0);
      cancelled = false;
      RECT r = {};
      GetWindowRect(m_handle, &r);
      SetWindowPos(m_handle, nullptr, (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2,
                   (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      ShowWindow(m_handle, SW_SHOW);
      ::SetFocus(m_handle);
      break;
    }
    case cUploadProgress::Sent:
      progress.SetPos(p.positionKb);
      SetMessage(p.text);
      if (messageStatic.GetHandle()) UpdateWindow(messageStatic.GetHandle());
      break;
    case cUploadProgress::Waiting:
      SetMessage(GetUITextOrEmpty(IDS_PLEASE_WAIT_A_MOMENT));
      break;
    case cUploadProgress::Finished:
      // The maximum comes from the last Started report, so the bar ends full even if the last Sent
      // position fell short: with a range of 500 it goes from 480 to 500.
      progress.SetPos(maximum);
      if (IsWindowVisible(m_handle)) ShowWindow(m_handle, SW_HIDE);
      // Only a plain run of digits ever reaches an address (the reader checked it).
      if (!p.cancelled && !p.photoId.empty() && openPage) {
        const std::u16string address = PhotoPageAddress(webHost, p.photoId);
        if (IsWebLink(address)) openPage(address);
      }
      if (finished) finished(p);
      break;
  }
}

void cUploadProgressDialog::OnCancel() {
  cancelled = true;
  if (cancelUpload) cancelUpload();
}

Window::LResult cUploadProgressDialog::WindowProc(std::uint32_t message, Window::WParam wParam,
                                                  Window::LParam lParam) {
  if (message == kReportMessage) {
    std::unique_ptr<cUploadProgress> progress(reinterpret_cast<cUploadProgress*>(lParam));
    if (progress) Apply(*progress);
    return 0;
  }
  return cProgressDialog::WindowProc(message, wParam, lParam);
}

}  // namespace Online
