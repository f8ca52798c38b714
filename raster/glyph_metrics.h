#pragma once
// One glyph's measures and outline, as GDI::cDC::GetGlyphOutlines and
// cFontStyle::GetGlyphOutlines hand them to the text rasterizer. Platform-free.
#include <cstdint>

namespace GDI {

// The black box relative to the pen position (y grows downwards), then the advance.
struct cGlyphMetrics {
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;
  float advanceX = 0;
  float advanceY = 0;
};

// An outline buffer in the native glyph outline layout (raster/glyph_outline.h).
// The record does not own it: whoever filled it releases it with Free.
struct cGlyphOutline {
  std::uint8_t* data = nullptr;
  std::uint64_t size = 0;

  void Free() {
    delete[] data;
    data = nullptr;
    size = 0;
  }
};

}  // namespace GDI
