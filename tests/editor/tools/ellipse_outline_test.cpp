// The polygon an overlay ellipse is drawn as far from the origin: its corners on the
// curve, its sides within a quarter pixel of it, and where GDI+ may draw it itself.
#include <gtest/gtest.h>

#include <cmath>

#include "editor/tools/ellipse_outline.h"

namespace {

struct cBox {
  double x, y, width, height;
};

// How far the point lies from the ellipse along its ray from the centre, in pixels.
double OffCurve(const cBox& b, double px, double py) {
  const double rx = b.width / 2, ry = b.height / 2, cx = b.x + rx, cy = b.y + ry;
  const double dx = px - cx, dy = py - cy;
  const double scale = std::sqrt(dx * dx / (rx * rx) + dy * dy / (ry * ry));
  return std::sqrt(dx * dx + dy * dy) * std::fabs(1 - 1 / scale);
}

}  // namespace

TEST(EllipseOutline, CornersLieOnTheCurveAndSidesStayWithinAQuarterPixel) {
  const cBox boxes[] = {{-5311, -3898, 6, 6}, {10, 20, 40, 20}, {-20000, -15000, 40000, 30000},
                        {-400000, -300000, 800000, 600000}};
  for (const cBox& b : boxes) {
    const std::vector<cPointF> corners = EllipseOutline::Corners(b.x, b.y, b.width, b.height);
    ASSERT_GE(corners.size(), 16u);
    // Float corners far out are only as exact as a float there.
    const double ulp = std::ldexp(1.0, std::ilogb(std::fmax(std::fabs(b.x), std::fabs(b.x + b.width)) + 1) - 23);
    double worstCorner = 0, worstSide = 0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
      const cPointF& p = corners[i];
      const cPointF& q = corners[(i + 1) % corners.size()];
      worstCorner = std::fmax(worstCorner, OffCurve(b, p.x, p.y));
      worstSide = std::fmax(worstSide, OffCurve(b, (double(p.x) + q.x) / 2, (double(p.y) + q.y) / 2));
    }
    EXPECT_LE(worstCorner, 2 * ulp) << b.width << " x " << b.height;
    EXPECT_LE(worstSide, 0.25 + 2 * ulp) << b.width << " x " << b.height;
  }
}

TEST(EllipseOutline, EmptyOrBrokenSizesGiveNoCorners) {
  EXPECT_TRUE(EllipseOutline::Corners(0, 0, 0, 10).empty());
  EXPECT_TRUE(EllipseOutline::Corners(0, 0, 10, -1).empty());
  EXPECT_TRUE(EllipseOutline::Corners(0, 0, NAN, 10).empty());
  EXPECT_TRUE(EllipseOutline::Corners(INFINITY, 0, 10, 10).empty());
}

TEST(EllipseOutline, OnlyEllipsesNearTheOriginGoToGdiplus) {
  struct cCase {
    cBox box;
    bool native;
  };
  const cCase cases[] = {{{-2048, -2048, 4096, 4096}, true}, {{100, 100, 6, 6}, true},
                         {{-5311, -3898, 6, 6}, false},     {{2043, 0, 6, 6}, false},
                         {{0, -2049, 6, 6}, false},         {{NAN, 0, 6, 6}, false}};
  for (const cCase& c : cases)
    EXPECT_EQ(EllipseOutline::NativeSafe(c.box.x, c.box.y, c.box.width, c.box.height), c.native)
        << c.box.x << "," << c.box.y;
}
