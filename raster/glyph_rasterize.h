#pragma once
// Glyph outlines (raster/glyph_outline.h) flattened into pen moves in 1/64 pixel:
// lines as they are, quadratic and cubic pieces in 16 straight steps each, every
// contour closed back to its start. The rasterizer's AddGlyphOutline feeds itself
// through this; a damaged buffer stops at its first bad record.
#include <cstddef>
#include <cstdint>

#include "foundation/rect.h"

namespace Painter {

class cGlyphPen {
 public:
  virtual void MoveTo(const cPoint& p) = 0;
  virtual void LineTo(const cPoint& p) = 0;

 protected:
  ~cGlyphPen() = default;
};

// origin (whole pixels) becomes 1/64 pixel in place. A FIXED value v lands at
// (v >> 10) + origin. False when a bad record ended the walk.
bool FlattenGlyphOutline(const std::uint8_t* buffer, std::size_t size, cPoint& origin, cGlyphPen& pen);

}  // namespace Painter
