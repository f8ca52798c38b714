#pragma once
// What a skin's static draws the same in every skin: a picture (tinted with the face
// text colour over the face) or a bitmap, and the etched lines and frame.
#include <windows.h>

#include <cstdint>

#include "toolkit/core/skin/skin.h"

namespace Skin {

// Draws the static of the type (style & 0x1F) when it is SS_BITMAP or an etched line or
// frame; false (nothing drawn) for any other type.
bool DrawStaticArt(const cSkin& skin, GDI::cDC& dc, const cRect& rect, std::uint32_t type, HBITMAP bitmap,
                   const Painter::cPicture* picture);

}  // namespace Skin
