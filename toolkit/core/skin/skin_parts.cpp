/*
 * Computes the rectangles and points of insertion marks, progress bars and angle dials. The
 * functions are independent, draw nothing and keep no state, so a result depends only on the
 * arguments.
 */
#include "toolkit/core/skin/skin_parts.h"

#include <algorithm>
#include <cmath>

namespace Skin {

cRect ListInsertMarkBand(const cRect& item, bool afterLast, bool rows, bool topOnly) {
  // topOnly wins over both other flags.
  if (topOnly || (!afterLast && rows)) return cRect(item.left, item.top, item.right, item.top + 2);
  if (afterLast && rows) return cRect(item.left, item.bottom - 2, item.right, item.bottom);
  if (afterLast) return cRect(item.right - 2, item.top, item.right, item.bottom);
  return cRect(item.left, item.top, item.left + 2, item.bottom);
}

cRect ProgressDonePart(const cRect& inner, std::int32_t position, std::int32_t low, std::int32_t high) {
  // An empty range would divide by zero below.
  if (high == low) return cRect(inner.left, inner.top, inner.left, inner.bottom);
  // The position is not reduced by the minimum; a position outside the range is
  // clipped to the inner rectangle.
  const std::int64_t width = (std::int64_t(inner.right) - inner.left) * position / (std::int64_t(high) - low);
  // For an inner width of 200 and a range of 0 to 50, position 25 gives 100. The arithmetic is in
  // 64 bits, so the product cannot overflow before the clamp.
  const std::int64_t right = std::clamp<std::int64_t>(inner.left + width, inner.left, inner.right);
  return cRect(inner.left, inner.top, std::int32_t(right), inner.bottom);
}

cAngleDial AngleDialGeometry(const cRect& rect, float angle, std::int32_t percent) {
  cAngleDial dial;
  const std::int32_t side = std::min(rect.right - rect.left, rect.bottom - rect.top);
  dial.square = cRect(rect.left, rect.top, rect.left + side, rect.top + side);
  dial.centre =
      cPoint{(dial.square.left + dial.square.right) / 2, (dial.square.top + dial.square.bottom) / 2};
  // One pixel less than half the side: 41 gives 19.
  dial.radius = (dial.square.right - dial.square.left) / 2 - 1;
  const float g = angle * 3.1415927f / 180.0f;
  const float h = (angle + 180.0f) * 3.1415927f / 180.0f;
  const float r = float(dial.radius);
  // The casts cut towards zero, so points lean towards the centre.
  dial.point =
      cPoint{dial.centre.x + std::int32_t(std::cos(g) * r), dial.centre.y + std::int32_t(std::sin(g) * r)};
  dial.opposite =
      cPoint{dial.centre.x + std::int32_t(std::cos(h) * r), dial.centre.y + std::int32_t(std::sin(h) * r)};
  // Whole-number division: radius 19 at 50 percent gives 9.
  const float d = float((dial.radius * percent) / 100);
  dial.dot =
      cPoint{dial.centre.x + std::int32_t(std::cos(g) * d), dial.centre.y + std::int32_t(std::sin(g) * d)};
  return dial;
}

}  // namespace Skin
