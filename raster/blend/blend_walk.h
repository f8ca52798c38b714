#pragma once
// Helpers shared by the compositing walks (same-size, scaled and transformed).
#include <algorithm>
#include <cstdint>
#include <cstring>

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

// The picture a walk reads: the source itself, or, when the target's memory
// meets the source's, a copy of the rectangle r of it made into `copy`, so a
// picture laid onto itself reads its pixels as they were before the call
// whatever the width, path or thread count. The copy's pixel (x, y) is the
// source's (x + r.left, y + r.top). Null when the copy cannot be made.
inline const cPicture* Readable(const cPicture& target, const cPicture& source, const cRect& r,
                                cPicture& copy) {
  if (!Overlaps(target, source)) return &source;
  const std::int32_t w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0 || !copy.Create(w, h, source.format) || !copy.pixels) return nullptr;
  for (std::int32_t y = 0; y < h; ++y)
    std::memcpy(copy.Row(y), source.PixelAt(r.left, r.top + y), std::size_t(w) * 4);
  return &copy;
}

}  // namespace Painter::BlendWalk
