#include <windows.h>

#include "fileformats/native/document_picture.h"
#include "foundation/application.h"
#include "foundation/data_folders.h"
#include "resources/resource_ids.h"
#include "toolkit/core/window.h"

namespace Morlaven {

void ReportFileOpenError(int error, HWND__* owner) {
  std::int32_t text = 0;
  switch (error) {
    case 1: text = IDS_CANNOT_OPEN_THE_FILE; break;
    case 2: text = IDS_UNKNOWN_FILE_FORMAT; break;
    case 3: text = IDS_UNKNOWN_FILE_VERSION; break;
    default: return;
  }
  HWND__* mainWindow = nullptr;
  const char16_t* caption = u"";
  if (Application::g_app) {
    if (Window::cWindow* main = Application::g_app->GetMainWindow()) mainWindow = main->GetHandle();
    caption = Application::g_app->GetProductKeyName().c_str();
  }
  Application::MessageBoxText(owner, mainWindow, caption, text, MB_OK);
}

}  // namespace Morlaven
