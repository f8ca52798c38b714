/*
 * Works out, in plain arithmetic without window calls, where scrolled content lies and how far its
 * bars reach. ComputeScrollArea turns the client area and the extent into a range, page and
 * position per axis; ScrollCodePosition and the step functions pick new positions from those
 * values; ComputeScrollPlacement and VisibleLogicalRect turn a position into what is drawn. Sums
 * run in 64 bits so that edges far apart do not wrap before a result is narrowed.
 */
#include "toolkit/frames/scroll_model.h"

#include <algorithm>

#include "toolkit/core/mul_div.h"

namespace Window {

namespace {

std::int32_t Saturate(std::int64_t v) { return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); }
std::int32_t AtLeastOne(std::int64_t v) { return v < 1 ? 1 : Saturate(v); }

// One axis of VisibleLogicalRect: [first, last) of L along it.
void VisibleAxis(std::int32_t lLow, std::int32_t lHigh, std::int32_t eLow, std::int32_t eHigh, std::int32_t view,
                 std::int32_t shown, bool centre, std::int32_t& first, std::int32_t& last) {
  std::int64_t low = eLow, high = eHigh;
  // Moves E to the middle of the view. With view 200, shown 0 and E [0, 100) the shift is 100 - 50
  // = 50, so E becomes [50, 150) and an L of [0, 100) yields [-50, 150): the result may reach past
  // L.
  if (centre && high > low && high - low < view) {
    const std::int64_t shift = (std::int64_t(view) + 2 * std::int64_t(shown)) / 2 - (low + high) / 2;
    low += shift;
    high += shift;
  }
  // An empty extent has no scale and would divide by zero below, so one logical unit counts as one
  // pixel.
  if (high == low) {
    first = Saturate(std::int64_t(lLow) + shown - low);
    last = Saturate(std::int64_t(first) + view);
    return;
  }
  const std::int32_t lSize = Saturate(std::int64_t(lHigh) - lLow);
  const std::int32_t eSize = Saturate(high - low);
  first = Saturate(std::int64_t(lLow) + MulDiv(Saturate(shown - low), lSize, eSize));
  last = Saturate(std::int64_t(lLow) + MulDiv(Saturate(view + shown - low), lSize, eSize));
}

void AreaAxis(std::int32_t page, std::int32_t eLow, std::int32_t eHigh, const cScrollAreaAxis& old,
              bool keepProportion, cScrollAreaAxis& axis) {
  axis.page = page;
  if (std::int64_t(page) < std::int64_t(eHigh) - eLow) {
    axis.min = eLow;
    axis.max = eHigh;
  } else {
    axis.min = axis.max = 0;
  }
  // The old position is clamped to the new range first, so the scaling below starts from a value
  // the new axis allows.
  std::int32_t position = ClampScrollPosition(axis, old.pos);
  if (keepProportion) {
    if (old.max == old.min) {
      position = axis.min;
    } else {
      // Old range 0 to 500, new range 0 to 1000, page 300, position 200: 200 * 1000 / 500 = 400,
      // which is within the limit of 700.
      position = MulDiv(position, Saturate(std::int64_t(axis.max) - axis.min), Saturate(std::int64_t(old.max) - old.min));
      position = ClampScrollPosition(axis, position);
    }
  }
  axis.pos = position;
}

}  // namespace

cPlacement ComputeScrollPlacement(const cRect& area, const cRect& view, const cRect& logical,
                                  const cRect& extent, cPoint position, bool centre) {
  std::int64_t x = std::int64_t(area.left) + extent.left - position.x;
  std::int64_t y = std::int64_t(area.top) + extent.top - position.y;
  const std::int64_t ew = extent.Width64(), eh = extent.Height64();
  if (centre) {
    // With the view [0, 200), E [0, 100) and position 0, x moves by 100 - 50 = 50.
    if (ew > 0 && ew < view.Width64()) x += (std::int64_t(view.left) + view.right) / 2 - (std::int64_t(extent.left) + extent.right) / 2;
    if (eh > 0 && eh < view.Height64()) y += (std::int64_t(view.top) + view.bottom) / 2 - (std::int64_t(extent.top) + extent.bottom) / 2;
  }
  cPlacement p;
  p.logicalX = logical.left;
  p.logicalY = logical.top;
  // PlacementToClient divides by the logical sizes, so an empty rectangle must still give 1.
  p.logicalWidth = AtLeastOne(logical.Width64());
  p.logicalHeight = AtLeastOne(logical.Height64());
  p.x = Saturate(x);
  p.y = Saturate(y);
  p.width = AtLeastOne(ew);
  p.height = AtLeastOne(eh);
  return p;
}

cRect VisibleLogicalRect(const cRect& logical, const cRect& extent, std::int32_t viewWidth,
                         std::int32_t viewHeight, cPoint shown, bool centre) {
  cRect out;
  VisibleAxis(logical.left, logical.right, extent.left, extent.right, viewWidth, shown.x, centre, out.left, out.right);
  VisibleAxis(logical.top, logical.bottom, extent.top, extent.bottom, viewHeight, shown.y, centre, out.top, out.bottom);
  return out;
}

cRect PlacementToClient(const cPlacement& p, const cRect& r) {
  auto mapX = [&](std::int32_t v) {
    // Multiplies before dividing to keep the fraction: with x 50, logical width 100 and width 200,
    // logical 25 lands at 50 + 25 * 200 / 100 = 100.
    return Saturate(std::int64_t(p.x) + (std::int64_t(v) - p.logicalX) * p.width / p.logicalWidth);
  };
  auto mapY = [&](std::int32_t v) {
    return Saturate(std::int64_t(p.y) + (std::int64_t(v) - p.logicalY) * p.height / p.logicalHeight);
  };
  return cRect(mapX(r.left), mapY(r.top), mapX(r.right), mapY(r.bottom));
}

std::int32_t ClampScrollPosition(const cScrollAreaAxis& axis, std::int64_t position) {
  // The outer max lets the minimum win: range [0, 0] with page 300 has an upper limit of -300, yet
  // the result is 0.
  return std::int32_t(std::max<std::int64_t>(axis.min, std::min<std::int64_t>(position, std::int64_t(axis.max) - axis.page)));
}

void ComputeScrollArea(const cScrollAreaInput& in, cScrollAreaAxis& horizontal, cScrollAreaAxis& vertical) {
  std::int64_t width = in.area.Width64();
  std::int64_t height = in.area.Height64();
  // The order matters, as the second test sees the reduced height. With bars 16 thick, a 100 x 100
  // area and a 120 x 90 extent, the height falls to 84, below 90, so the width falls to 84 too.
  if (width < in.extent.Width64()) height -= in.horizontalBarHeight;
  if (height < in.extent.Height64()) width -= in.verticalBarWidth;
  AreaAxis(Saturate(width), in.extent.left, in.extent.right, in.oldHorizontal, in.keepProportion, horizontal);
  AreaAxis(Saturate(height), in.extent.top, in.extent.bottom, in.oldVertical, in.keepProportion, vertical);
}

bool ScrollCodePosition(std::uint32_t code, const cScrollAreaAxis& axis, std::int32_t lineStep,
                        std::int32_t given, std::int32_t& position, bool& animated) {
  const std::int64_t last = std::int64_t(axis.max) - axis.page;
  switch (code) {
    case 0:  // SB_LINEUP
      position = std::int32_t(std::max<std::int64_t>(std::int64_t(axis.pos) - lineStep, axis.min));
      animated = false;
      return true;
    case 1:  // SB_LINEDOWN
      position = std::int32_t(std::min<std::int64_t>(std::int64_t(axis.pos) + lineStep, last));
      animated = false;
      return true;
    case 2:  // SB_PAGEUP
      position = std::int32_t(std::max<std::int64_t>(std::int64_t(axis.pos) - axis.page, axis.min));
      animated = true;
      return true;
    case 3:  // SB_PAGEDOWN
      position = std::int32_t(std::min<std::int64_t>(std::int64_t(axis.pos) + axis.page, last));
      animated = true;
      return true;
    case 4:  // SB_THUMBPOSITION
    case 5:  // SB_THUMBTRACK
      position = ClampScrollPosition(axis, given);
      // A drag must follow the thumb directly; the final thumb position may glide.
      animated = code == 4;
      return true;
    case 6:  // SB_TOP
      position = axis.min;
      animated = true;
      return true;
    case 7:  // SB_BOTTOM
      position = axis.max;
      animated = true;
      return true;
    default:
      return false;
  }
}

std::int32_t AnimatedScrollStep(std::int32_t bar, std::int32_t shown) {
  const std::int64_t gap = std::int64_t(bar) - shown;
  // From 0 to 100 the steps are 50, 75, 87, 93, 96, 98, 100. Halving alone would stall at a gap of
  // 1, since 1 / 2 is 0.
  if (gap > 2 || gap < -2) return std::int32_t(shown + gap / 2);
  return bar;
}

// A delta of 120 gives 1 line, or 8 with Shift; a delta of 30 gives 0, or 2 with Shift.
std::int32_t WheelLines(std::int32_t delta, bool shift) { return std::int32_t(std::int64_t(delta) * (shift ? 8 : 1) / 120); }

std::int32_t AutoScrollStep(std::int32_t cursor, std::int32_t low, std::int32_t high) {
  // Ten pixels before the edge give -10 / 4 = -2, raised to the least speed of -4; forty pixels
  // give -10.
  if (cursor < low) return std::int32_t(std::min<std::int64_t>((std::int64_t(cursor) - low) / 4, -4));
  if (cursor >= high) return std::int32_t(std::max<std::int64_t>((std::int64_t(cursor) - high) / 4, 4));
  return 0;
}

}  // namespace Window
