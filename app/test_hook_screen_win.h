#pragma once
// The test build's one way to copy what the screen shows: the `shot`, `screen` and
// `snap` steps all read the screen through it.
#include <string>

#include "raster/picture.h"

namespace TestHookScreen {

// An opaque picture of a screen rectangle; false when the rectangle is empty or the
// system refuses the copy. Layered windows (the tips) are in it when asked.
bool CopyScreen(int left, int top, int width, int height, bool layeredWindows, Painter::cPicture& out);
// The copy as a 32-bit top-down BMP file, its unused fourth bytes zero.
bool WriteBmp(const std::u16string& path, const Painter::cPicture& copy);
// Every visible window of this thread, its frame and children, painted again now.
void RepaintThreadWindows();

}  // namespace TestHookScreen
