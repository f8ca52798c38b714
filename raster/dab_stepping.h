#pragma once
// Walking a stroke segment and laying a dab every so many steps. The caller
// keeps the counter (distance walked since the last dab) between the segments
// of one stroke, so spacing stays even across segments; its value before the
// first segment decides whether the first point gets a dab.
#include <cstdint>
#include <functional>

#include "raster/picture.h"

#include "foundation/rect.h"

namespace Painter {

// A brush of the document model that places its own dabs.
class cDynamicBrush {
 public:
  virtual ~cDynamicBrush() = default;
  // count: dabs this segment will place, counting an excluded start as index
  // 0; firstIndex: the index of the first one. Both are estimates.
  virtual void BeginStroke(std::int32_t count, std::int32_t firstIndex) = 0;
  virtual void StampSegment(void* context, cPointF point) = 0;
  virtual void EndStroke() = 0;
};

namespace detail {

inline std::int32_t ClampToInt32(std::int64_t v) {
  return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : std::int32_t(v));
}

// Moves a point by minus half the dab's size, so that dabs are centred on the line.
inline void CentreOnDab(cPoint& p, std::int32_t dabWidth, std::int32_t dabHeight) {
  p.x = ClampToInt32(std::int64_t(p.x) - dabWidth / 2);
  p.y = ClampToInt32(std::int64_t(p.y) - dabHeight / 2);
}

// Bresenham walk of the dab routines: visit(x, y) at each point up to the end
// on the major axis; the minor axis steps while the error is >= 0. A major step
// adds 1 to the counter, a minor step minorCount().
template <class Visit, class MinorCount>
void WalkDabLine(std::int64_t x, std::int64_t y, std::int64_t tx, std::int64_t ty, Visit visit,
                 MinorCount minorCount, std::int32_t& k) {
  const std::int64_t ax = tx >= x ? tx - x : x - tx, ay = ty >= y ? ty - y : y - ty;
  const int sx = tx >= x ? 1 : -1, sy = ty >= y ? 1 : -1;
  const bool xMajor = ax > ay;
  const std::int64_t major = xMajor ? ax : ay, minor = xMajor ? ay : ax;
  std::int64_t err = 2 * minor - major;
  for (;;) {
    visit(x, y);
    if ((xMajor ? x : y) == (xMajor ? tx : ty)) break;
    if (err >= 0) {
      if (xMajor)
        y += sy;
      else
        x += sx;
      err -= 2 * major;
      k += minorCount();
    }
    if (xMajor)
      x += sx;
    else
      y += sy;
    err += 2 * minor;
    k += 1;
  }
}

}  // namespace detail

// Centres from and to (in place) by half the dab's size and calls
// f(context, point, dab, rect) every `spacing` steps of a Bresenham walk, with
// copies of the point and of the dab's whole rectangle; a diagonal step counts
// 2. f may be a canvas member such as &cCanvas::DrawPicture.
template <class Context, class F>
void StepDabsAlongLine(Context& context, cPoint& from, cPoint& to, const cPicture& dab, F f,
                       std::int32_t spacing, std::int32_t* counter) {
  if (from == to) return;
  std::int32_t local = 0;
  std::int32_t& k = counter ? *counter : local;
  detail::CentreOnDab(from, dab.width, dab.height);
  detail::CentreOnDab(to, dab.width, dab.height);
  detail::WalkDabLine(
      from.x, from.y, to.x, to.y,
      [&](std::int64_t x, std::int64_t y) {
        if (k < spacing) return;
        cPoint p{std::int32_t(x), std::int32_t(y)};
        cRect r(0, 0, dab.width, dab.height);
        std::invoke(f, context, p, dab, r);
        k -= spacing;
      },
      [] { return 1; }, k);
}

// The same for the enhance dabs: f(context, point, dab, strength, source,
// offset copy, &delta) with delta = from - to taken before the centring; only
// every second minor step counts, so a diagonal step counts 1.5 on average.
// force: a dab even when from = to, and at every point.
template <class Context, class F>
void StepDabsAlongLineEx(Context& context, cPoint& from, cPoint& to, const cPicture& dab,
                         std::uint8_t strength, const cPicture& source, const cPoint* offset, F f,
                         std::int32_t spacing, std::int32_t* counter, std::uint8_t force) {
  if (from == to && !force) return;
  std::int32_t local = 0;
  std::int32_t& k = counter ? *counter : local;
  const cPoint delta{detail::ClampToInt32(std::int64_t(from.x) - to.x),
                     detail::ClampToInt32(std::int64_t(from.y) - to.y)};
  detail::CentreOnDab(from, dab.width, dab.height);
  detail::CentreOnDab(to, dab.width, dab.height);
  const std::int32_t n = force ? 0 : spacing;
  const cPoint o = offset ? *offset : cPoint{};
  bool odd = false;
  detail::WalkDabLine(
      from.x, from.y, to.x, to.y,
      [&](std::int64_t x, std::int64_t y) {
        if (k < n) return;
        cPoint p{std::int32_t(x), std::int32_t(y)};
        std::invoke(f, context, p, dab, strength, source, o, &delta);
        k -= n;
      },
      [&] {
        const bool was = odd;
        odd = !odd;
        return was ? 1 : 0;
      },
      k);
}

// Bresenham walk that hands the positions to a brush; the start point counts
// only when includeStart is set. A spacing below 1 is taken as 1.
void StepAlongLine(void* context, cPoint from, cPoint to, cDynamicBrush& brush,
                   std::int32_t spacing, std::int32_t* counter, std::uint8_t includeStart);
// The same along a straight line in float; last (may be null) receives the last
// position computed, or `to` when the segment is shorter than one pixel.
void StepAlongLineF(void* context, cPointF from, cPointF to, cPointF* last, cDynamicBrush& brush,
                    std::int32_t spacing, std::int32_t* counter, std::uint8_t includeStart);

}  // namespace Painter
