/*
 * Runs one acquisition from device choice to received pages. The system's two dialogs yield a root
 * item and the chosen items; each item is prepared and read through one shared callback, which
 * fills the caller's count and page list. The callback also reports to a modeless progress dialog,
 * and that dialog's cancelled flag travels back as S_FALSE to end the loop.
 */
#include "dialogs/acquisition_dialog.h"

#include <windows.h>

#include <memory>
#include <string>

#include "dialogs/progress_dialog.h"
#include "foundation/text_table.h"
#include "foundation/wide_string.h"
#include "resources/resource_ids.h"

using namespace WiaWrap;

namespace {

HResult ProgressOfDialog(std::int32_t status, std::int32_t percent, void* context) {
  return WiaTransferProgress(status, percent, static_cast<cProgressDialog*>(context));
}

// UpdateWindow paints at once, so the new state shows without waiting for the message loop during
// a transfer.
void Repaint(Window::cWindow& control) {
  if (!control.GetHandle()) return;
  InvalidateRect(control.GetHandle(), nullptr, TRUE);
  UpdateWindow(control.GetHandle());
}

// Uses the primary screen's size: a 400 wide window on a 1920 wide screen lands at x = 760.
void CentreOnScreen(HWND window) {
  RECT r{};
  if (!GetWindowRect(window, &r)) return;
  const int width = r.right - r.left, height = r.bottom - r.top;
  SetWindowPos(window, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void DestroyDialogWindow(cProgressDialog& dialog) {
  if (dialog.GetHandle()) DestroyWindow(dialog.GetHandle());
}

}  // namespace

HResult WiaTransferProgress(std::int32_t status, std::int32_t percent, cProgressDialog* dialog) {
  if (!dialog) return kEPointer;
  if (dialog->cancelled) return kSFalse;
  std::int32_t id = 0;
  switch (status) {
    case 1: id = IDS_STATUS_TRANSFER_FROM_DEVICE; break;
    case 2: id = IDS_STATUS_PROCESSING_DATA; break;
    case 4: id = IDS_STATUS_TRANSFER_TO_CLIENT; break;
    default: return kEInvalidArg;
  }
  const char16_t* format = GetUIText(id);
  if (!format || !*format) format = u"%d";
  Container::cWideString text;
  text.Format(format, int(percent));
  std::u16string message = text.c_str();
  if (message.size() > 255) message.resize(255);
  dialog->SetMessage(message);
  Repaint(dialog->messageStatic);
  dialog->progress.SetPos(percent);
  Repaint(dialog->progress);
  return kSOk;
}

HResult AcquireFromScanner(cWiaSystem* system, Window::cWindow* owner, std::int32_t* pageCount,
                           std::vector<cImageStream>* pages) {
  if (!pageCount || !pages) return kEPointer;
  *pageCount = 0;
  pages->clear();
  if (!system) return kEPointer;

  std::unique_ptr<cWiaItem> root;
  HResult hr = system->SelectDevice(owner, root);
  if (hr != kSOk) return hr;
  if (!root) return kEFail;
  std::vector<std::unique_ptr<cWiaItem>> items;
  hr = system->DeviceDialog(owner, *root, items);
  if (hr != kSOk) return hr;
  AskFeederForAllPages(*root);

  auto dialog = std::make_unique<cProgressDialog>();
  // A failed creation does not stop the transfer; it then runs without a window.
  if (dialog->CreateModeless(IDD_PROGRESS, owner ? owner->GetHandle() : nullptr)) {
    CentreOnScreen(dialog->GetHandle());
    ShowWindow(dialog->GetHandle(), SW_SHOW);
  }
  // Holds bare pointers to the dialog and the out parameters, so it is released before the dialog
  // object goes.
  CDataCallback* callback = new CDataCallback(&ProgressOfDialog, dialog.get(), pageCount, pages);
  hr = kSOk;
  for (std::unique_ptr<cWiaItem>& item : items) {
    if (!item) continue;
    cWiaTransferInfo info;
    hr = PrepareItemTransfer(*item, info);
    if (Failed(hr)) break;
    hr = item->GetBandedData(info, *callback);
    // S_FALSE leaves the loop unchanged and reaches the caller as a cancel; other success codes
    // become S_OK.
    if (Failed(hr) || hr == kSFalse) break;
    hr = kSOk;
  }
  DestroyDialogWindow(*dialog);
  callback->Release();
  dialog.reset();
  items.clear();
  root.reset();
  return hr;
}
