#include "toolkit/core/skin/scroll_bar_parts.h"

#include <algorithm>

#include "toolkit/core/mul_div.h"

namespace Skin {

namespace {

// MulDiv over 64-bit operands that fit 32 bits in every sensible bar; the wide
// difference of an extreme range saturates rather than wrapping.
std::int32_t Clamp32(std::int64_t v) {
  return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

void ComputeScrollBarParts(cScrollBarParts& parts, const cRect& bar, const cScrollValues& info, bool tracking,
                           bool vertical, const cScrollBarMetrics& metrics) {
  parts.fill(cRect());
  parts[ScrollPartWhole] = bar;
  // Written along the bar: lo/hi are top/bottom of a vertical bar, left/right of a
  // horizontal one; the cross edges stay the bar's.
  const std::int32_t a = vertical ? metrics.verticalArrow : metrics.horizontalArrow;
  const std::int32_t least = vertical ? metrics.verticalThumb : metrics.horizontalThumb;
  const std::int32_t lo = vertical ? bar.top : bar.left;
  const std::int32_t hi = vertical ? bar.bottom : bar.right;
  if (std::int64_t(hi) - lo < 2 * std::int64_t(a)) return;
  auto make = [&](std::int32_t from, std::int32_t to) {
    return vertical ? cRect(bar.left, from, bar.right, to) : cRect(from, bar.top, to, bar.bottom);
  };
  parts[ScrollPartFirstArrow] = make(lo, lo + a);
  parts[ScrollPartSecondArrow] = make(hi - a, hi);
  parts[ScrollPartTrack] = make(lo + a, hi - a);
  const std::int32_t track = (hi - a) - (lo + a);
  const std::int64_t span = std::int64_t(info.max) - info.min;
  if (std::int64_t(info.page) >= span) return;
  std::int32_t thumb = Window::MulDiv(Clamp32(info.page), track, Clamp32(span + 1));
  thumb = std::max(thumb, least);
  const std::int64_t p = tracking ? info.trackPos : info.pos;
  const std::int32_t offset =
      Window::MulDiv(Clamp32(p - info.min), track - thumb, Clamp32(span - std::int64_t(info.page) + 1));
  const std::int32_t thumbStart = lo + a + offset;
  const std::int32_t thumbEnd = Clamp32(std::min<std::int64_t>(std::int64_t(thumbStart) + thumb, hi - a));
  parts[ScrollPartThumb] = make(thumbStart, thumbEnd);
  parts[ScrollPartPageBefore] = make(lo + a, thumbStart);
  parts[ScrollPartPageAfter] = make(thumbEnd, hi - a);
}

}  // namespace Skin
