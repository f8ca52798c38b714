#pragma once
// Bitmap resources of the program (tool and panel icons, button strips) as Argb32
// pictures. The bytes are a device-independent bitmap without its file header:
// a 40-byte information header, an optional colour table, then the rows.
// Platform-free: the resource bytes are checked here, whatever module gave them.
#include <cstddef>
#include <cstdint>

#include "raster/picture.h"

namespace Painter {

// Fills the picture from a 16-, 24- or 32-bit uncompressed bitmap (16 bits are 5-6-5,
// 24 bits get alpha 255, 32 bits keep their stored alpha), rows turned top-down. A
// colour table the header announces is skipped. False, with the picture untouched,
// for a header that is not the 40-byte one, fewer than 16 or an unknown bit count,
// compression or colour masks, a side outside 1..32767, or fewer bytes than the rows
// need; false also when the picture cannot be created.
bool DecodeBitmapResource(const std::uint8_t* data, std::size_t size, cPicture& picture);

}  // namespace Painter
