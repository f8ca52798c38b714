#pragma once
// The coordinate model of the scrolling window, apart from its window: a logical
// rectangle L (the content in the derived window's units) shown as a scroll extent E
// (its size on screen in pixels), both bars ranging over E. A position p of an axis
// puts E's point p at the view's left (top) edge. Everything here is arithmetic on
// values the window reads from its bars; nothing fails, and every size handed back
// for painting is at least 1, so callers may divide by it.
#include <cstdint>

#include "foundation/rect.h"
#include "toolkit/core/skin/scroll_bar_parts.h"

namespace Window {

// Logical rectangle as {x, y, width, height}, then the content rectangle in client
// coordinates as {x, y, width, height}.
struct cPlacement {
  std::int32_t logicalX = 0;
  std::int32_t logicalY = 0;
  std::int32_t logicalWidth = 1;
  std::int32_t logicalHeight = 1;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 1;
  std::int32_t height = 1;
  friend constexpr bool operator==(const cPlacement&, const cPlacement&) = default;
};

// The content placed in the area at a scroll position: x = area.left + E.left - pos.x
// (likewise y), E's size; with centre, an axis whose E is not empty and narrower than
// the view moves by the view's centre less E's centre. Sizes below 1 become 1.
cPlacement ComputeScrollPlacement(const cRect& area, const cRect& view, const cRect& logical,
                                  const cRect& extent, cPoint position, bool centre);

// The part of L the view (width w, height h) shows at the shown position s.
cRect VisibleLogicalRect(const cRect& logical, const cRect& extent, std::int32_t viewWidth,
                         std::int32_t viewHeight, cPoint shown, bool centre);

// A client point mapped through a placement onto the logical rectangle and back.
cRect PlacementToClient(const cPlacement& placement, const cRect& logicalRect);

// The bars of UpdateScrollArea. The area is shrunk by the horizontal bar's thickness
// when E is wider, and then by the vertical bar's when E is higher than what is left.
// Each axis: page = area size, range E's edges while the page is smaller than E, else
// [0, 0]; the position is the current one clamped to [min, max - page] (min wins), and
// with keep proportion scaled by the new span over the old one (the minimum after an
// empty old range) and clamped again, so it never points past the content's end.
struct cScrollAreaAxis {
  std::int32_t min = 0;
  std::int32_t max = 0;
  std::int32_t page = 0;
  std::int32_t pos = 0;
};
struct cScrollAreaInput {
  cRect area;
  cRect extent;
  std::int32_t horizontalBarHeight = 0;  // SM_CYHSCROLL
  std::int32_t verticalBarWidth = 0;     // SM_CXVSCROLL
  bool keepProportion = false;
  // The axes' current positions and ranges as the bars report them.
  cScrollAreaAxis oldHorizontal;
  cScrollAreaAxis oldVertical;
};
void ComputeScrollArea(const cScrollAreaInput& input, cScrollAreaAxis& horizontal, cScrollAreaAxis& vertical);

// [min, max - page] with the minimum winning.
std::int32_t ClampScrollPosition(const cScrollAreaAxis& axis, std::int64_t position);

// The new position of a scroll code (SB_LINEUP .. SB_BOTTOM): false for other codes.
// The given position is the sender's position (SB_THUMBPOSITION) or track position
// (SB_THUMBTRACK) when a bar sent it. Animated: page, thumb position, top and bottom.
bool ScrollCodePosition(std::uint32_t code, const cScrollAreaAxis& axis, std::int32_t lineStep,
                        std::int32_t given, std::int32_t& position, bool& animated);

// One 10 ms step of the animated scroll: half the gap (toward zero) while it is above
// 2 pixels, else the bar position itself.
std::int32_t AnimatedScrollStep(std::int32_t bar, std::int32_t shown);

// Wheel lines: delta (x 8 with Shift) / 120, toward zero.
std::int32_t WheelLines(std::int32_t delta, bool shift);

// The auto-scroll move of one axis for a cursor against the view's [low, high):
// min((cursor - low) / 4, -4) before it, max((cursor - high) / 4, 4) at or after
// high, else 0.
std::int32_t AutoScrollStep(std::int32_t cursor, std::int32_t low, std::int32_t high);

}  // namespace Window
