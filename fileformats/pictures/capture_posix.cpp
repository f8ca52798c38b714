#include "fileformats/pictures/picture_manager.h"

namespace PictureFile {

// There is no screen to read outside Windows.
bool CaptureScreenRect(const cScreenRect&, Painter::cPicture&, bool) { return false; }

}  // namespace PictureFile
