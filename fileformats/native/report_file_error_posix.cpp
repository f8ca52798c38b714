#include "fileformats/native/document_picture.h"

namespace Morlaven {

// No message boxes outside Windows; callers there have the error code.
void ReportFileOpenError(int, HWND__*) {}

}  // namespace Morlaven
