/*
 * Works out the numbers shown for a measured line and decides from its angle whether straightening
 * is offered.
 */
#include "panels/tool/ruler_page_model.h"

#include <cmath>
#include <cstdlib>

namespace RulerPage {

namespace {
std::int32_t Held(std::int64_t v) {
  return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : std::int32_t(v);
}
}  // namespace

cReadout Readout(cPoint start, cPoint end, float length, float angle) {
  cReadout r;
  r.x1 = start.x;
  r.y1 = start.y;
  r.x2 = end.x;
  r.y2 = end.y;
  const std::int64_t w = std::int64_t(end.x) - start.x, h = std::int64_t(end.y) - start.y;
  r.width = Held(w);
  r.height = Held(h);
  // |w x h| can reach 2^64: kept as a double before holding it to the range.
  const double area = std::fabs(double(w) * double(h));
  // The limit is tested while the area is still a double, because converting an out-of-range
  // double to an integer is undefined.
  r.area = area > double(INT32_MAX) ? INT32_MAX : std::int32_t(area);
  r.length = length;
  r.angle = angle;
  return r;
}

bool StraightenEnabled(float angle) {
  // 45.25 gives 452 tenths, so true; 90.04 gives 900, so false.
  const double t = std::floor(std::fabs(double(angle) * 100.0)) / 10.0;
  const std::int64_t tenths = std::int64_t(t);
  return tenths != 0 && tenths % 900 != 0;
}

}  // namespace RulerPage
