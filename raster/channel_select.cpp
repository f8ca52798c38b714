// Selections of a channel made from a picture: flood by colour or by
// transparency, and colour range.
#include <algorithm>
#include <cstdlib>
#include <deque>

#include "raster/channel.h"
#include "raster/picture.h"

namespace Painter {
namespace {

// Colour of the picture placed at origin, at a channel position; 0 outside.
struct cPlacedPicture {
  const cPicture& picture;
  cPoint origin;

  Color At(std::int32_t x, std::int32_t y) const {
    std::int64_t px = static_cast<std::int64_t>(x) - origin.x;
    std::int64_t py = static_cast<std::int64_t>(y) - origin.y;
    if (!picture.pixels || px < 0 || py < 0 || px >= picture.width || py >= picture.height) return 0;
    return picture.GetPixel(static_cast<std::int32_t>(px), static_cast<std::int32_t>(py));
  }
};

int ColorDistance(Color a, Color b) {
  int d = 0;
  for (int shift = 0; shift < 32; shift += 8)
    d += std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255));
  return d;
}

// Scanline flood over the 4-connected pixels whose byte is 0 and that match;
// each is set to value(x, y), which is never 0, so a written byte also marks
// the pixel as visited. The queue holds one seed per stretch of matching
// pixels next to a run and grows as far as memory allows: the whole region is
// always filled.
template <typename Match, typename Value>
void ScanlineFlood(cChannel& c, cPoint seed, Match match, Value value) {
  if (!c.Contains(seed.x, seed.y) || c.At(seed.x, seed.y) != 0 || !match(seed.x, seed.y)) return;
  std::deque<cPoint> queue;
  queue.push_back(seed);
  while (!queue.empty()) {
    const cPoint p = queue.front();
    queue.pop_front();
    std::uint8_t* row = c.Row(p.y);
    if (row[p.x] != 0) continue;  // its run was filled from another seed
    std::int32_t xl = p.x - 1;
    while (xl >= 0 && row[xl] == 0 && match(xl, p.y)) {
      row[xl] = value(xl, p.y);
      --xl;
    }
    std::int32_t xr = p.x;
    while (xr < c.width && row[xr] == 0 && match(xr, p.y)) {
      row[xr] = value(xr, p.y);
      ++xr;
    }
    for (std::int32_t ny : {p.y - 1, p.y + 1}) {
      if (ny < 0 || ny >= c.height) continue;
      const std::uint8_t* next = c.Row(ny);
      bool inStretch = false;
      for (std::int32_t x = xl + 1; x < xr; ++x) {
        if (next[x] != 0 || !match(x, ny)) {
          inStretch = false;  // a selected byte ends a stretch just as a mismatch does
        } else if (!inStretch) {
          queue.push_back({x, ny});
          inStretch = true;
        }
      }
    }
  }
}

}  // namespace

void cChannel::FloodSelect(const cPoint& origin, const cPicture& picture, const cPoint& seed,
                           std::int32_t tolerance) {
  if (!data || !Contains(seed.x, seed.y)) return;
  const cPlacedPicture placed{picture, origin};
  const Color reference = placed.At(seed.x, seed.y);
  ScanlineFlood(
      *this, seed,
      [&](std::int32_t x, std::int32_t y) { return ColorDistance(placed.At(x, y), reference) <= tolerance; },
      [](std::int32_t, std::int32_t) { return std::uint8_t(255); });
}

void cChannel::FloodSelectByAlpha(const cPoint& origin, const cPicture& picture, const cPoint& seed) {
  if (!data || !Contains(seed.x, seed.y)) return;
  const cPlacedPicture placed{picture, origin};
  if (ColorAlpha(placed.At(seed.x, seed.y)) == 0) {
    ScanlineFlood(
        *this, seed, [&](std::int32_t x, std::int32_t y) { return ColorAlpha(placed.At(x, y)) == 0; },
        [](std::int32_t, std::int32_t) { return std::uint8_t(255); });
  } else {
    ScanlineFlood(
        *this, seed, [&](std::int32_t x, std::int32_t y) { return ColorAlpha(placed.At(x, y)) != 0; },
        [&](std::int32_t x, std::int32_t y) { return static_cast<std::uint8_t>(ColorAlpha(placed.At(x, y))); });
  }
}

void cChannel::SelectColorRange(const cPoint& origin, const cPicture& picture, std::uint32_t color,
                                std::int32_t tolerance) {
  if (!data || !picture.pixels || tolerance <= 0) return;
  const std::int64_t t2 = static_cast<std::int64_t>(tolerance) * tolerance;
  const int r = ColorRed(color), g = ColorGreen(color), b = ColorBlue(color);
  // Picture rows and columns that land inside the channel.
  const std::int64_t j0 = std::max<std::int64_t>(0, -static_cast<std::int64_t>(origin.x));
  const std::int64_t j1 = std::min<std::int64_t>(picture.width, static_cast<std::int64_t>(width) - origin.x);
  const std::int64_t i0 = std::max<std::int64_t>(0, -static_cast<std::int64_t>(origin.y));
  const std::int64_t i1 = std::min<std::int64_t>(picture.height, static_cast<std::int64_t>(height) - origin.y);
  for (std::int64_t i = i0; i < i1; ++i) {
    const std::uint8_t* src = picture.Row(static_cast<std::int32_t>(i));
    std::uint8_t* dst = Row(static_cast<std::int32_t>(origin.y + i)) + origin.x;
    for (std::int64_t j = j0; j < j1; ++j) {
      const std::uint8_t* p = src + j * 4;
      const std::int64_t db = p[0] - b, dg = p[1] - g, dr = p[2] - r;
      if (dr * dr < t2 && dg * dg < t2 && db * db < t2) dst[j] = 255;
    }
  }
}

}  // namespace Painter
