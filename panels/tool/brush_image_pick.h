#pragma once
// A picture picked for the current image brush becomes one of its brush images.
#include "foundation/wide_string.h"

namespace Morlaven {
class cImageBrush;
}
namespace PictureFile {
class cPictureFileFactory;
}

// Reads the file through the factory into a 32-bit picture, appends it as an enabled
// brush image of the brush, keeps the file's name as the page's current image name and
// rebuilds the tips. False, with the brush and the name unchanged, when there is no
// reader, the read fails or the tips cannot be rebuilt.
bool AddBrushImageFromFile(const char16_t* path, PictureFile::cPictureFileFactory& factory,
                           Morlaven::cImageBrush& brush, Container::cWideString& currentName);
