/*
 * Computes the rectangles of the capture box with integer arithmetic alone and keeps no state. The
 * box's window is larger than what it captures: kMargin comes off each side for the captured
 * rectangle and kBand more for the move area, and the handles fill the ring between the two. Zone
 * numbers mean the same in HitTest, ResizeByZone and PlaceHandles, so they must change together.
 */
#include "browser/capture/capture_geometry.h"

#include <algorithm>

namespace CaptureGeometry {

namespace {
bool Holds(const cRect& r, cPoint p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }
cRect Inset(const cRect& r, std::int32_t d) { return cRect(r.left + d, r.top + d, r.right - d, r.bottom - d); }
}  // namespace

std::int32_t HitTest(const cRect& client, cPoint p, bool insetByMargin) {
  const cRect r = insetByMargin ? Inset(client, kMargin) : client;
  // For a 100 by 100 client with the margin taken off, the ring lies between 8..92 and 16..84:
  // (10,10) is on it and gives 1, while (50,50) gives -1.
  if (!Holds(r, p) || Holds(Inset(r, kBand), p)) return -1;
  const bool left = p.x < r.left + kBand, right = p.x >= r.right - kBand;
  const bool top = p.y < r.top + kBand, bottom = p.y >= r.bottom - kBand;
  // Corners are tested before edges, since a corner point passes both edge tests as well.
  if (left && top) return 1;
  if (right && top) return 3;
  if (right && bottom) return 5;
  if (left && bottom) return 7;
  if (left) return 0;
  if (top) return 2;
  if (right) return 4;
  return 6;
}

// The client starts at 0, so the right and bottom limits are plain kMinExtent. With the pointer at
// x 99 the right edge becomes 108, and taking off the margin makes pixel 99 the last one captured.
// A left edge may turn negative, which widens the box to the left.
cRect ResizeByZone(const cRect& c, std::int32_t zone, cPoint p) {
  cRect r = c;
  const std::int32_t newLeft = std::min(p.x - kMargin, c.right - kMinExtent);
  const std::int32_t newTop = std::min(p.y - kMargin, c.bottom - kMinExtent);
  const std::int32_t newRight = std::max(p.x + kMargin + 1, kMinExtent);
  const std::int32_t newBottom = std::max(p.y + kMargin + 1, kMinExtent);
  const bool moveLeft = zone == 0 || zone == 1 || zone == 7;
  const bool moveTop = zone == 1 || zone == 2 || zone == 3;
  const bool moveRight = zone == 3 || zone == 4 || zone == 5;
  const bool moveBottom = zone == 5 || zone == 6 || zone == 7;
  if (moveLeft) r.left = newLeft;
  if (moveTop) r.top = newTop;
  if (moveRight) r.right = newRight;
  if (moveBottom) r.bottom = newBottom;
  return r;
}

cRect ClampToScreen(cRect r, const cRect& v) {
  // The captured rectangle lies a margin inside the window, so only this wider area lets it reach
  // the screen's edge.
  const cRect a(v.left - kMargin, v.top - kMargin, v.right + kMargin, v.bottom + kMargin);
  // Taken in 64 bits because the difference of two far-apart 32-bit edges can overflow.
  const std::int64_t aw = std::int64_t(a.right) - a.left, ah = std::int64_t(a.bottom) - a.top;
  if (std::int64_t(r.right) - r.left > aw) r.right = std::int32_t(r.left + aw);
  if (std::int64_t(r.bottom) - r.top > ah) r.bottom = std::int32_t(r.top + ah);
  // After the cut the rectangle is no wider than the area, so a shift from one side cannot push it
  // out at the other. On a screen 0..1920, 1900..2000 becomes 1828..1928.
  if (r.left < a.left) {
    const std::int32_t d = a.left - r.left;
    r.left += d, r.right += d;
  } else if (r.right > a.right) {
    const std::int32_t d = r.right - a.right;
    r.left -= d, r.right -= d;
  }
  if (r.top < a.top) {
    const std::int32_t d = a.top - r.top;
    r.top += d, r.bottom += d;
  } else if (r.bottom > a.bottom) {
    const std::int32_t d = r.bottom - a.bottom;
    r.top -= d, r.bottom -= d;
  }
  return r;
}

cRect NudgeRect(const cRect& window, std::int32_t arrow, bool shift, bool ctrl, const cRect& v) {
  const std::int32_t step = shift ? 10 : 1;
  cRect r = window;
  std::int32_t dx = 0, dy = 0;
  switch (arrow) {
    case 0: dx = -step; break;
    case 1: dy = -step; break;
    case 2: dx = step; break;
    case 3: dy = step; break;
    default: return window;
  }
  if (ctrl) {
    r.right = std::max(r.right + dx, r.left + kMinExtent);
    r.bottom = std::max(r.bottom + dy, r.top + kMinExtent);
  } else {
    r.left += dx, r.right += dx, r.top += dy, r.bottom += dy;
  }
  // A box grown with Ctrl past the right limit is shifted back whole, so its left edge moves
  // instead.
  return ClampToScreen(r, v);
}

std::array<cRect, 8> PlaceHandles(const cRect& window) {
  const cRect r = Inset(window, kMargin);
  const std::int32_t w = kBand, width = r.right - r.left, height = r.bottom - r.top;
  auto at = [](std::int32_t x, std::int32_t y, std::int32_t cx, std::int32_t cy) { return cRect(x, y, x + cx, y + cy); };
  // The array index is the zone. For the smallest window, 32 by 32, the edge strips have length 0
  // and only the corners remain.
  return {at(r.left, r.top + w, w, height - 2 * w),          at(r.left, r.top, w, w),
          at(r.left + w, r.top, width - 2 * w, w),           at(r.right - w, r.top, w, w),
          at(r.right - w, r.top + w, w, height - 2 * w),     at(r.right - w, r.bottom - w, w, w),
          at(r.left + w, r.bottom - w, width - 2 * w, w),    at(r.left, r.bottom - w, w, w)};
}

cRect InsideRect(const cRect& window) { return Inset(window, kMargin + kBand); }
cRect CaptureRect(const cRect& window) { return Inset(window, kMargin); }

std::array<cMagnifierPlace, 4> PlaceMagnifiers(const cRect& R, const cRect& V) {
  const std::int32_t s = kMagnifierSize;
  std::array<cMagnifierPlace, 4> m;
  const std::int32_t leftX = std::max(R.left - s, V.left);
  const std::int32_t rightX = R.right + s > V.right ? V.right - s : R.right;
  const std::int32_t topY = std::max(R.top - s, V.top);
  // Room on one axis is enough: the magnifier then lies clear of the box there, while its other
  // coordinate may be clamped to the screen. Without room on either axis it would cover the box's
  // corner.
  m[0] = {V.left < R.left - s || V.top < R.top - s, {leftX, topY}};
  m[1] = {V.left < R.left - s || R.bottom + s <= V.bottom, {leftX, std::min(R.bottom, V.bottom - s)}};
  m[2] = {R.right + s < V.right || V.top < R.top - s, {rightX, topY}};
  m[3] = {R.right + s < V.right || R.bottom + s < V.bottom, {rightX, R.bottom + s > V.bottom ? V.bottom - s : R.bottom}};
  return m;
}

cRect SampleRect(const cRect& window, std::int32_t corner) {
  const cRect r = Inset(window, kBand);
  const std::int32_t s = kSampleSize;
  const std::int32_t x = corner >= 2 ? r.right - s : r.left;
  const std::int32_t y = (corner == 1 || corner == 3) ? r.bottom - s : r.top;
  return cRect(x, y, x + s, y + s);
}

cRect PlaceClearOf(const cRect& window, const cRect& avoid, const cRect& virtualScreen) {
  const bool overlaps = window.left < avoid.right && avoid.left < window.right && window.top < avoid.bottom &&
                        avoid.top < window.bottom;
  if (!overlaps) return window;
  const std::int32_t w = window.right - window.left, h = window.bottom - window.top;
  constexpr std::int32_t kGap = 8;
  const cRect candidates[] = {
      cRect(avoid.right + kGap, window.top, avoid.right + kGap + w, window.top + h),
      cRect(avoid.left - kGap - w, window.top, avoid.left - kGap, window.top + h),
      cRect(window.left, avoid.bottom + kGap, window.left + w, avoid.bottom + kGap + h),
      cRect(window.left, avoid.top - kGap - h, window.left + w, avoid.top - kGap),
  };
  for (const cRect& c : candidates) {
    // Across: inside the screen as it is; along the other axis it may be shifted back in.
    const cRect placed = ClampToScreen(c, virtualScreen);
    // Clamping can push a candidate back over the avoided rectangle. With avoid at 100..500 on a
    // screen 0..800, a window 400 wide tried at 508..908 is clamped to 408..808 and rejected.
    const bool clear = placed.left >= avoid.right || placed.right <= avoid.left || placed.top >= avoid.bottom ||
                       placed.bottom <= avoid.top;
    if (clear) return placed;
  }
  return ClampToScreen(window, virtualScreen);
}

}  // namespace CaptureGeometry
