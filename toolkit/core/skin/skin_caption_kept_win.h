#pragma once
// GDI+ captions kept by what their drawing reads. Win32 only.
#include <windows.h>

#include <cstdint>
#include <functional>

#include "raster/picture.h"

namespace Skin {

// Runs draw() to put a caption onto the picture the DC holds, or copies the pixels an
// identical earlier drawing (the same text, font, DC state and values, over the same
// picture pixels, on this thread) left. `values` holds whatever else draw() reads
// (places, colour, flags), its first a kind of caption of its own.
void DrawCaptionKeptWith(HDC dc, Painter::cPicture& picture, const char16_t* text, const LOGFONTW& font,
                         const std::int32_t (&values)[16], const std::function<void()>& draw);

}  // namespace Skin
