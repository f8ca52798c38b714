#pragma once
// Pixel helpers the style items share: bounds grown in 64 bits and saturated,
// the item's destination made at its bounds, opaque copies and alpha restoring.
// Item parameters come from documents unchecked, so every size here is
// computed wide and checked before anything is allocated.
#include <algorithm>
#include <cstdint>

#include "foundation/rect.h"
#include "raster/channel.h"
#include "raster/picture.h"

namespace Style {

// Negative widths, softness and radii count as 0.
inline std::int64_t NonNegative(std::int32_t v) { return v < 0 ? 0 : v; }

inline std::int32_t SaturateInt32(std::int64_t v) {
  return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// r grown by the four amounts, each side saturated to the int32 range.
cRect GrowRect(const cRect& r, std::int64_t left, std::int64_t top, std::int64_t right,
               std::int64_t bottom);

// True when a picture or channel of this size can be made (1..32767 a side).
inline bool FitsPicture(std::int64_t w, std::int64_t h) {
  return w >= 1 && h >= 1 && w <= Painter::kMaxPictureSide && h <= Painter::kMaxPictureSide;
}

// Makes destination a 32-bit picture of g's size (kept when it already is),
// cleared to 0. False when the size is out of range or memory is short.
bool MakeDestination(Painter::cPicture& destination, const cRect& g);

// Copies the whole source into the target at the point, clipped, without blending.
void CopyPictureAt(Painter::cPicture& target, cPoint point, const Painter::cPicture& source);

// target (the source's size) = every source pixel with alpha 255.
void MakeOpaqueCopy(Painter::cPicture& target, const Painter::cPicture& source);
// Every target pixel takes the alpha of the source pixel at the same place.
void RestoreAlpha(Painter::cPicture& target, const Painter::cPicture& source);
// A channel of the source's size holding its alpha; false when it cannot be made.
bool AlphaChannel(const Painter::cPicture& source, Painter::cChannel& alpha);
// A channel of the size cleared to 0; false when the size is out of range.
bool ClearedChannel(Painter::cChannel& channel, std::int64_t w, std::int64_t h);

}  // namespace Style
