#pragma once
// The arithmetic of the toolkit's scroll bar, apart from its window: the clamps of
// SBM_SETPOS, the thumb drag and the wheel, and the hit test over the bar's parts.
// Positions of a thumb drag and of the wheel may reach one past max - page, as the
// system's own bars allow; SBM_SETPOS stops at max - page.
#include <cstdint>

#include "foundation/rect.h"
#include "toolkit/core/skin/scroll_bar_parts.h"

namespace Window {

// [min, max - page]; at least min when the page covers the range.
std::int32_t ClampBarPosition(const Skin::cScrollValues& info, std::int64_t position);
// [min, max - page + 1]; at least min.
std::int32_t ClampDragPosition(const Skin::cScrollValues& info, std::int64_t position);
// The position a thumb drag gives: offset = grab offset + mouse - track start, span =
// track length - thumb length; min + MulDiv(offset, max - page - min + 1, span), with
// the drag clamp (a span of 0 gives min, as MulDiv answers -1).
std::int32_t ThumbDragPosition(const Skin::cScrollValues& info, std::int32_t offset, std::int32_t span);
// The position the wheel gives: position - delta (120 a notch), with the drag clamp.
std::int32_t WheelPosition(const Skin::cScrollValues& info, std::int32_t delta);
// 2 first arrow, 3 page before, 4 thumb, 5 page after, 6 second arrow, then 1 the bar,
// 0 outside. A size box answers 1 anywhere (also outside, as it ignores every click).
int HitTestScrollBarParts(const Skin::cScrollBarParts& parts, cPoint point, bool sizeBox);

}  // namespace Window
