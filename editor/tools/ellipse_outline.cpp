/*
 * Works out how an ellipse is drawn as a polygon: NativeSafe tells whether its bounds are near
 * enough to the origin to do without one, CornerCount derives the density from the larger radius,
 * and Corners spaces that many points evenly in angle.
 */
#include "editor/tools/ellipse_outline.h"

#include <algorithm>
#include <cmath>

namespace EllipseOutline {

bool NativeSafe(double x, double y, double width, double height) {
  const double edges[4] = {x, y, x + width, y + height};
  // The negated comparison also rejects a NaN edge, as any comparison with NaN is false.
  for (double e : edges)
    if (!(std::fabs(e) <= kNativeReach)) return false;
  return true;
}

std::int32_t CornerCount(double width, double height) {
  const double r = std::max(std::fabs(width), std::fabs(height)) / 2;
  // NaN ends here too; below a radius of 0.125 the acos argument would leave its domain.
  if (!(r > 0.25)) return 16;
  // A side of angle a lies at most r (1 - cos(a / 2)) inside the curve.
  const double step = 2 * std::acos(1 - 0.25 / r);
  // A radius of 100 gives a step of about 0.1414 and so 45 corners.
  const double n = std::ceil(2 * 3.14159265358979323846 / step);
  return std::int32_t(std::clamp(n, 16.0, 4096.0));
}

std::vector<cPointF> Corners(double x, double y, double width, double height) {
  std::vector<cPointF> corners;
  if (!(width > 0 && height > 0) || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(width) ||
      !std::isfinite(height))
    return corners;
  const std::int32_t n = CornerCount(width, height);
  const double rx = width / 2, ry = height / 2, cx = x + rx, cy = y + ry;
  corners.reserve(std::size_t(n));
  for (std::int32_t i = 0; i < n; ++i) {
    const double a = 2 * 3.14159265358979323846 * i / n;
    corners.push_back({float(cx + rx * std::cos(a)), float(cy - ry * std::sin(a))});
  }
  return corners;
}

}  // namespace EllipseOutline
