/*
 * Turns requested positions, mouse offsets and wheel deltas into clamped bar positions, and finds
 * the part under a point. The sums run in 64 bits, so max - page and min + steps do not wrap
 * before the clamp.
 */
#include "toolkit/controls/scroll_bar_model.h"

#include <algorithm>

#include "toolkit/core/mul_div.h"

namespace Window {

namespace {

std::int32_t ClampTo(std::int64_t position, std::int64_t low, std::int64_t high) {
  // The lower limit wins when the page covers the range.
  return std::int32_t(std::max(low, std::min(position, high)));
}

}  // namespace

std::int32_t ClampBarPosition(const Skin::cScrollValues& info, std::int64_t position) {
  return ClampTo(position, info.min, std::int64_t(info.max) - info.page);
}

std::int32_t ClampDragPosition(const Skin::cScrollValues& info, std::int64_t position) {
  return ClampTo(position, info.min, std::int64_t(info.max) - info.page + 1);
}

// With min 0, max 99 and page 10 the range is 90 steps; an offset of 60 in a span of 180 gives
// position 30. The range is cut to 32 bits only for MulDiv.
std::int32_t ThumbDragPosition(const Skin::cScrollValues& info, std::int32_t offset, std::int32_t span) {
  const std::int64_t range = std::int64_t(info.max) - info.page - info.min + 1;
  const std::int32_t steps =
      MulDiv(offset, std::int32_t(std::clamp<std::int64_t>(range, INT32_MIN, INT32_MAX)), span);
  return ClampDragPosition(info, std::int64_t(info.min) + steps);
}

std::int32_t WheelPosition(const Skin::cScrollValues& info, std::int32_t delta) {
  return ClampDragPosition(info, std::int64_t(info.pos) - delta);
}

int HitTestScrollBarParts(const Skin::cScrollBarParts& parts, cPoint point, bool sizeBox) {
  if (sizeBox) return Skin::ScrollPartWhole + 1;
  // The inner parts are tried before the whole bar, which would otherwise answer for a point on an
  // arrow or the thumb.
  static constexpr int kOrder[] = {Skin::ScrollPartFirstArrow, Skin::ScrollPartPageBefore, Skin::ScrollPartThumb,
                                   Skin::ScrollPartPageAfter, Skin::ScrollPartSecondArrow};
  for (int part : kOrder) {
    if (parts[std::size_t(part)].Contains(point.x, point.y)) return part;
  }
  return parts[Skin::ScrollPartWhole].Contains(point.x, point.y) ? 1 : 0;
}

}  // namespace Window
