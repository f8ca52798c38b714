#pragma once
// Helpers shared by the resampling compositing walks (scaled and transformed).
#include <algorithm>
#include <cstdint>

#include "raster/picture.h"

namespace Painter::BlendWalk {

// Pixels per parallel range: large enough that scheduling costs nothing.
constexpr std::int64_t kChunkPixels = 1 << 16;

inline bool Is32(const cPicture& p) { return p.pixels && FormatBitsPerPixel(p.format) == 32; }

// Whether the bytes the rows of two pictures span meet: a target read by
// another thread's rows would make the result depend on timing.
inline bool Overlaps(const cPicture& a, const cPicture& b) {
  auto span = [](const cPicture& p, std::uintptr_t& lo, std::uintptr_t& hi) {
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(p.Row(0));
    const std::uintptr_t last = reinterpret_cast<std::uintptr_t>(p.Row(p.height - 1));
    lo = std::min(first, last);
    hi = std::max(first, last) + std::uintptr_t(p.width) * 4;
  };
  std::uintptr_t a0, a1, b0, b1;
  span(a, a0, a1);
  span(b, b0, b1);
  return a0 < b1 && b0 < a1;
}

}  // namespace Painter::BlendWalk
