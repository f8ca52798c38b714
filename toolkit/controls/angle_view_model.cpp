#include "toolkit/controls/angle_view_model.h"

#include <algorithm>
#include <cmath>

namespace Window {

std::int32_t SnapAngle15(std::int32_t angle) { return (angle + 7) / 15 * 15; }

cAngleReading AngleFromPoint(std::int32_t width, std::int32_t height, cPoint point, bool shift) {
  const std::int32_t side = std::max<std::int32_t>(0, std::min(width, height));
  const std::int32_t centre = side / 2;
  const std::int32_t radius = side / 2 - 3;
  const cPoint v{point.x - centre, point.y - centre};
  cAngleReading out;
  out.angle = VectorAngleDegrees(v);
  if (shift) out.angle = SnapAngle15(out.angle);
  const double length = std::sqrt(double(v.x) * v.x + double(v.y) * v.y);
  // A dial too small to have a radius reads every point off the centre as the full distance.
  if (radius <= 0) {
    out.distance = length > 0.0 ? 100 : 0;
  } else {
    const std::int64_t d = std::int64_t(length) * 100 / radius;
    out.distance = std::int32_t(std::min<std::int64_t>(d, 100));
  }
  return out;
}

}  // namespace Window
