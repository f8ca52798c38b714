// Selections of a channel made from a picture: flood by colour or by
// transparency, and colour range.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "raster/channel.h"
#include "raster/flood_fill.h"
#include "raster/picture.h"

namespace Painter {
namespace {

// Scanline flood over the channel's bytes that are 0 and match; each is set to
// value(x, y), which is never 0, so a written byte also marks it as visited. The
// rectangle around the written bytes (empty when none).
template <typename Match, typename Value>
cRect FloodChannel(cChannel& c, cPoint seed, Match match, Value value) {
  // The extents start inverted, so the first written pixel sets all four sides through min and
  // max. If nothing is written, left stays above right and the final test returns the empty
  // rectangle.
  cRect written(INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN);
  ScanlineFlood(
      cRect(0, 0, c.width, c.height), seed,
      [&](std::int32_t x, std::int32_t y) { return c.At(x, y) == 0 && match(x, y); },
      [&](std::int32_t x, std::int32_t y) {
        c.At(x, y) = value(x, y);
        written.left = std::min(written.left, x);
        written.top = std::min(written.top, y);
        written.right = std::max(written.right, x + 1);
        written.bottom = std::max(written.bottom, y + 1);
      });
  return written.left < written.right ? written : cRect(0, 0, 0, 0);
}

}  // namespace

// The seed is in channel coordinates. Each pixel is compared with the seed's colour rather than
// with its neighbour, so the match cannot drift along a gradient. Bytes already selected fail
// FloodChannel's test and act as a barrier.
cRect cChannel::FloodSelect(const cPoint& origin, const cPicture& picture, const cPoint& seed,
                            std::int32_t tolerance) {
  if (!data || !Contains(seed.x, seed.y)) return cRect(0, 0, 0, 0);
  const cPlacedPicture placed{picture, origin};
  const Color reference = placed.At(seed.x, seed.y);
  return FloodChannel(
      *this, seed,
      [&](std::int32_t x, std::int32_t y) { return ColorDistance(placed.At(x, y), reference) <= tolerance; },
      [](std::int32_t, std::int32_t) { return std::uint8_t(255); });
}

// The seed's own alpha decides the kind of region: from a fully transparent seed the flood covers
// alpha 0 and writes 255, otherwise it covers non-zero alpha.
cRect cChannel::FloodSelectByAlpha(const cPoint& origin, const cPicture& picture, const cPoint& seed) {
  if (!data || !Contains(seed.x, seed.y)) return cRect(0, 0, 0, 0);
  const cPlacedPicture placed{picture, origin};
  if (ColorAlpha(placed.At(seed.x, seed.y)) == 0) {
    return FloodChannel(
        *this, seed, [&](std::int32_t x, std::int32_t y) { return ColorAlpha(placed.At(x, y)) == 0; },
        [](std::int32_t, std::int32_t) { return std::uint8_t(255); });
  } else {
    // The selection takes over the picture's alpha, so soft edges stay soft. The match rejects
    // alpha 0, which keeps the written value non-zero as FloodChannel requires.
    return FloodChannel(
        *this, seed, [&](std::int32_t x, std::int32_t y) { return ColorAlpha(placed.At(x, y)) != 0; },
        [&](std::int32_t x, std::int32_t y) { return static_cast<std::uint8_t>(ColorAlpha(placed.At(x, y))); });
  }
}

// No connection to a seed is needed here: each overlapping pixel is tested alone. Misses leave
// their byte as it was, so the range adds to an existing selection.
void cChannel::SelectColorRange(const cPoint& origin, const cPicture& picture, std::uint32_t color,
                                std::int32_t tolerance) {
  if (!data || !picture.pixels || tolerance <= 0) return;
  // Comparing squares avoids taking absolute values. The test is strict, unlike FloodSelect's:
  // tolerance 10 accepts channel differences up to 9, and 0 could match nothing.
  const std::int64_t t2 = static_cast<std::int64_t>(tolerance) * tolerance;
  const int r = ColorRed(color), g = ColorGreen(color), b = ColorBlue(color);
  // Picture rows and columns that land inside the channel.
  const std::int64_t j0 = std::max<std::int64_t>(0, -static_cast<std::int64_t>(origin.x));
  // With origin.x = -3, a picture 10 wide and a channel 5 wide, j runs from 3 to 7 and lands on
  // channel columns 0 to 4.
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
