/*
 * Turns error codes 1 to 3 into a message shown in an OK box over the given owner window; any
 * other code, 0 included, returns before a box appears.
 */
#include <windows.h>

#include "fileformats/native/document_picture.h"
#include "foundation/application.h"
#include "foundation/data_folders.h"
#include "resources/resource_ids.h"

namespace Morlaven {

void ReportFileOpenError(int error, HWND__* owner) {
  std::int32_t text = 0;
  switch (error) {
    case 1: text = IDS_CANNOT_OPEN_THE_FILE; break;
    case 2: text = IDS_UNKNOWN_FILE_FORMAT; break;
    case 3: text = IDS_UNKNOWN_FILE_VERSION; break;
    default: return;
  }
  const char16_t* caption = Application::g_app ? Application::g_app->GetProductKeyName().c_str() : u"";
  Application::MessageBoxText(owner, nullptr, caption, text, MB_OK);
}

}  // namespace Morlaven
