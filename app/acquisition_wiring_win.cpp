/*
 * Fills the acquirePages seam with a function that runs one scanner or camera transfer and hands
 * each received image back as its own byte vector. A failed result is shown in a message box over
 * the main window, worded by whether pages arrived before it. The device system is looked up at
 * each call, so SetAcquisitionSystem also works after the seam is filled.
 */
#include <windows.h>

#include "app/acquisition_wiring.h"
#include "app/app_commands.h"
#include "app/mainframe/main_frame.h"
#include "app/mv_app.h"
#include "dialogs/acquisition_dialog.h"
#include "foundation/text_table.h"
#include "foundation/utf.h"
#include "foundation/wide_string.h"
#include "resources/resource_ids.h"

namespace {

WiaWrap::cWiaSystem* g_installedSystem = nullptr;

void TellFailure(cMainFrame& frame, WiaWrap::HResult hr, bool somePages) {
  Container::cWideString text;
  text.Format(GetUIText(somePages ? IDS_ACQUIRE_STOPPED : IDS_ACQUIRE_FAILED), unsigned(hr));
  cMvApp* app = GetMvApp();
  MessageBoxW(frame.GetHandle(), AsWchar(text.c_str()), AsWchar(app ? app->GetProductKeyName().c_str() : u""),
              MB_OK | MB_ICONWARNING);
}

}  // namespace

void SetAcquisitionSystem(WiaWrap::cWiaSystem* system) { g_installedSystem = system; }

void InstallAcquisition(cMainFrame& frame) {
  AppCommandSeams().acquirePages = [&frame](std::vector<std::vector<std::uint8_t>>& pages) {
    WiaWrap::cWiaSystem& system = g_installedSystem ? *g_installedSystem : SystemWiaDevices();
    std::int32_t count = 0;
    std::vector<WiaWrap::cImageStream> streams;
    const WiaWrap::HResult hr = AcquireFromScanner(&system, &frame, &count, &streams);
    pages.clear();
    // The bytes are copied because the streams end with this call.
    for (const WiaWrap::cImageStream& stream : streams)
      pages.emplace_back(stream.Data(), stream.Data() + stream.Size());
    // A cancel is the user's own choice: nothing to tell.
    if (WiaWrap::Failed(hr)) TellFailure(frame, hr, !pages.empty());
    return !pages.empty();
  };
}
