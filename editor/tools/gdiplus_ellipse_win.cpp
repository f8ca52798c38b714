/*
 * Draws or fills an ellipse for the overlays, choosing the route by its bounds. Both entry points
 * pass a native call and a polygon call to one template, which skips ellipses out of view, uses
 * the native call where EllipseOutline accepts the bounds, and otherwise hands over the outline's
 * corners as a polygon.
 */
#include "editor/tools/gdiplus_ellipse_win.h"

#include <cmath>

#include "editor/tools/ellipse_outline.h"

namespace {

namespace Gp = Gdiplus::DllExports;

// False when the bounds, grown by a few pixels for the pen, miss the visible area.
bool Seen(Gdiplus::GpGraphics* graphics, float x, float y, float width, float height) {
  Gdiplus::RectF visible;
  // If the clip cannot be read, the ellipse counts as seen, so it is drawn rather than lost.
  if (Gp::GdipGetVisibleClipBounds(graphics, &visible) != Gdiplus::Ok) return true;
  const double grow = 4;
  // The min and max allow negative sizes: x 10 with width -6 spans 4 to 10, grown to 0 to 14.
  const double left = std::fmin(x, x + width) - grow, right = std::fmax(x, x + width) + grow;
  const double top = std::fmin(y, y + height) - grow, bottom = std::fmax(y, y + height) + grow;
  return right >= visible.X && left <= double(visible.X) + visible.Width && bottom >= visible.Y &&
         top <= double(visible.Y) + visible.Height;
}

// Skipping an unseen ellipse returns Ok, so callers cannot tell it from a drawn one.
template <class Native, class Polygon>
Gdiplus::Status Ellipse(Gdiplus::GpGraphics* graphics, float x, float y, float width, float height, Native native,
                        Polygon polygon) {
  if (!graphics) return Gdiplus::InvalidParameter;
  if (!Seen(graphics, x, y, width, height)) return Gdiplus::Ok;
  if (EllipseOutline::NativeSafe(x, y, width, height)) return native();
  const std::vector<cPointF> corners = EllipseOutline::Corners(x, y, width, height);
  // No corners means nothing to draw, which is not reported as an error.
  if (corners.empty()) return Gdiplus::Ok;
  std::vector<Gdiplus::PointF> points;
  points.reserve(corners.size());
  for (const cPointF& c : corners) points.emplace_back(c.x, c.y);
  return polygon(points.data(), INT(points.size()));
}

}  // namespace

Gdiplus::Status DrawOverlayEllipse(Gdiplus::GpGraphics* graphics, Gdiplus::GpPen* pen, float x, float y, float width,
                                   float height) {
  return Ellipse(
      graphics, x, y, width, height, [&] { return Gp::GdipDrawEllipse(graphics, pen, x, y, width, height); },
      [&](const Gdiplus::PointF* points, INT count) { return Gp::GdipDrawPolygon(graphics, pen, points, count); });
}

Gdiplus::Status FillOverlayEllipse(Gdiplus::GpGraphics* graphics, Gdiplus::GpBrush* brush, float x, float y,
                                   float width, float height) {
  return Ellipse(
      graphics, x, y, width, height, [&] { return Gp::GdipFillEllipse(graphics, brush, x, y, width, height); },
      [&](const Gdiplus::PointF* points, INT count) {
        return Gp::GdipFillPolygon(graphics, brush, points, count, Gdiplus::FillModeAlternate);
      });
}
