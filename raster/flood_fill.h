#pragma once
// The scanline flood shared by the paint bucket and the flood selections, and
// the colour look-ups both make. Internal to the raster library.
#include <cstdint>
#include <cstdlib>
#include <deque>

#include "foundation/rect.h"
#include "raster/picture.h"

namespace Painter {

// Colour of a picture placed at origin, at a position of another surface; 0
// outside the picture.
struct cPlacedPicture {
  const cPicture& picture;
  cPoint origin;

  Color At(std::int64_t x, std::int64_t y) const {
    const std::int64_t px = x - origin.x, py = y - origin.y;
    if (!picture.pixels || px < 0 || py < 0 || px >= picture.width || py >= picture.height) return 0;
    return picture.GetPixel(static_cast<std::int32_t>(px), static_cast<std::int32_t>(py));
  }
};

// Sum of the four byte differences.
inline int ColorDistance(Color a, Color b) {
  int d = 0;
  for (int shift = 0; shift < 32; shift += 8)
    d += std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255));
  return d;
}

// Fills the 4-connected pixels inside bounds around seed for which isFree(x, y)
// holds, calling set(x, y) on each; set must make isFree false there, which
// also marks the pixel as visited. The queue holds one seed per stretch of free
// pixels next to a filled run and grows as far as memory allows, so the whole
// region is always filled, however it winds.
template <typename IsFree, typename Set>
void ScanlineFlood(const cRect& bounds, cPoint seed, IsFree isFree, Set set) {
  if (!bounds.Contains(seed.x, seed.y) || !isFree(seed.x, seed.y)) return;
  std::deque<cPoint> queue;
  queue.push_back(seed);
  while (!queue.empty()) {
    const cPoint p = queue.front();
    queue.pop_front();
    if (!isFree(p.x, p.y)) continue;  // its run was filled from another seed
    std::int32_t xl = p.x - 1;
    while (xl >= bounds.left && isFree(xl, p.y)) set(xl--, p.y);
    std::int32_t xr = p.x;
    while (xr < bounds.right && isFree(xr, p.y)) set(xr++, p.y);
    for (std::int32_t ny : {p.y - 1, p.y + 1}) {
      if (ny < bounds.top || ny >= bounds.bottom) continue;
      bool inStretch = false;
      for (std::int32_t x = xl + 1; x < xr; ++x) {
        if (!isFree(x, ny)) {
          inStretch = false;  // a filled pixel ends a stretch just as a mismatch does
        } else if (!inStretch) {
          queue.push_back({x, ny});
          inStretch = true;
        }
      }
    }
  }
}

}  // namespace Painter
