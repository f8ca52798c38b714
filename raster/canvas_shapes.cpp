// The canvas's rasterized shapes: every shape becomes float polygons, filled in
// one sweep over the smallest box inside clip, then stroked over the fill.
#include <cmath>
#include <numbers>

#include "raster/canvas.h"
#include "raster/outline.h"
#include "raster/rasterizer.h"
#include "raster/stroke.h"

namespace Painter {

namespace {

// Truncation to int32 that stays defined for any float.
std::int32_t ToInt(float v) {
  // Only NaN differs from itself; it becomes 0.
  if (!(v == v)) return 0;
  // This is the largest float below 2^31. Anything above it does not fit int32, and casting it
  // would be undefined.
  if (v >= 2147483520.0f) return INT32_MAX;
  if (v <= -2147483520.0f) return INT32_MIN;
  return std::int32_t(v);
}

}  // namespace

// The shape methods below that draw end up here. A null fill or a null stroke leaves out that
// half.
void cCanvas::FillPolygons(const Outline::cPolygonList& polygons, cFill* fill,
                           const cStrokeStyle* stroke) {
  if (fill && picture) {
    const Outline::cRectF b = polygons.ComputeBounds();
    // The extra pixel on the right and bottom leaves room for the edge. A shape outside clip gives
    // an empty box and skips the fill, but the stroke is still tried, since it may reach further
    // than the shape.
    cRect box{std::max(clip.left, ToInt(std::floor(b.left))), std::max(clip.top, ToInt(std::floor(b.top))),
              std::min(clip.right, ToInt(std::ceil(b.right) + 1.0f)),
              std::min(clip.bottom, ToInt(std::ceil(b.bottom) + 1.0f))};
    if (box.right > box.left && box.bottom > box.top) {
      cRasterizer r;
      r.Reset({box.right - box.left, box.bottom - box.top});
      const float left = float(box.left), top = float(box.top);
      // The rasterizer gets points in 1/64 pixel, measured from the box corner: x = 12.5 in a box
      // starting at 10 becomes 160.
      auto fixed = [&](const cPointF& p) {
        return cPoint{ToInt((p.x - left) * 64.0f), ToInt((p.y - top) * 64.0f)};
      };
      for (const auto& polygon : polygons.polygons) {
        if (polygon->points.empty()) continue;
        r.MoveTo(fixed(polygon->points[0]));
        for (std::size_t i = 1; i < polygon->points.size(); ++i) r.LineTo(fixed(polygon->points[i]));
        r.LineTo(fixed(polygon->points[0]));  // filled as closed
      }
      r.Render({box.left, box.top}, picture, *fill);
    }
  }
  // The stroke is turned into polygons of its own and filled by the same method. That inner call
  // passes no stroke, so the recursion ends after one level.
  if (stroke && stroke->width != 0.0f) {
    Outline::cPolygonList outline;
    if (stroke->StrokePolygons(outline, polygons)) {
      cSolidFill solid(stroke->color);
      solid.fillRule = 1;
      FillPolygons(outline, &solid, nullptr);
    }
  }
}

// The fill joins the last point to the first whatever closed says, so the flag matters to the
// stroke alone. A count of zero leaves an empty polygon, which the fill passes over.
void cCanvas::FillPolygon(const cPoint* points, std::int32_t count, std::uint8_t closed, cFill* fill,
                          const cStrokeStyle* stroke) {
  Outline::cPolygonList list;
  Outline::cPolygon2f& polygon = list.Add();
  polygon.closed = closed;
  for (std::int32_t i = 0; i < count; ++i) polygon.points.push_back({float(points[i].x), float(points[i].y)});
  FillPolygons(list, fill, stroke);
}

void cCanvas::FillPointPolygon(const cPointF* points, std::int32_t count, std::uint8_t closed,
                               cFill* fill, const cStrokeStyle* stroke) {
  if (count < 2 || (!fill && !stroke)) return;
  Outline::cPolygonList list;
  Outline::cPolygon2f& polygon = list.Add();
  polygon.closed = closed;
  polygon.points.assign(points, points + count);
  FillPolygons(list, fill, stroke);
}

void cCanvas::FillContours(const std::vector<Outline::cContour>& contours, cFill* fill,
                           const cStrokeStyle* stroke) {
  Outline::cPolygonList list;
  // The contours share one list and so one sweep, where the fill rule can settle overlaps and
  // holes; filled one at a time, overlaps would be painted twice.
  for (const Outline::cContour& contour : contours) contour.GeneratePolygon(list.Add());
  FillPolygons(list, fill, stroke);
}

void cCanvas::FillRectWith(cRect& rect, cFill* fill, const cStrokeStyle* stroke) {
  MapRect(rect);
  // Tested after MapRect, on the mapped edges. Only equal edges count as empty; a rectangle with
  // swapped edges still has four usable corners.
  if (rect.left == rect.right || rect.top == rect.bottom || (!fill && !stroke)) return;
  const float l = float(rect.left), t = float(rect.top), r = float(rect.right), b = float(rect.bottom);
  const cPointF corners[] = {{l, t}, {r, t}, {r, b}, {l, b}};
  Outline::cPolygonList list;
  Outline::cPolygon2f& polygon = list.Add();
  polygon.closed = 1;
  polygon.points.assign(corners, corners + 4);
  FillPolygons(list, fill, stroke);
}

void cCanvas::FillRoundRect(cRect& rect, std::int32_t radius, cFill* fill, const cStrokeStyle* stroke) {
  MapRect(rect);
  if (rect.left == rect.right || rect.top == rect.bottom) return;
  Outline::cContourSet set;
  // Nothing is drawn when AddRoundRect reports failure.
  if (set.AddRoundRect({float(rect.left), float(rect.top), float(rect.right), float(rect.bottom)},
                       float(radius)))
    FillContours(set.contours, fill, stroke);
}

void cCanvas::FillEllipse(cRect& rect, cFill* fill, const cStrokeStyle* stroke) {
  MapRect(rect);
  if (rect.left == rect.right || rect.top == rect.bottom) return;
  // A rectangle with swapped edges gives negative radii, which trace the same curve.
  const float rx = float(rect.right - rect.left) * 0.5f, ry = float(rect.bottom - rect.top) * 0.5f;
  const float cx = float(rect.left) + rx, cy = float(rect.top) + ry;
  Outline::cPolygonList list;
  Outline::cPolygon2f& polygon = list.Add();
  polygon.closed = 1;
  polygon.points.reserve(360);
  // One point per degree. The straight pieces stray from a circle by about 0.00004 of the radius,
  // some 0.04 pixel at radius 1000. Degree 360 is left out, as it would repeat the first point.
  for (int i = 0; i < 360; ++i) {
    const float angle = float(double(float(i)) * std::numbers::pi / 180.0);
    polygon.points.push_back({cx + std::cos(angle) * rx, cy + std::sin(angle) * ry});
  }
  FillPolygons(list, fill, stroke);
}

void cCanvas::DrawBezier(const cPointF& p0, const cPointF& p1, const cPointF& p2, const cPointF& p3,
                         const cStrokeStyle* stroke) {
  if (!stroke) return;
  cPointF points[32];
  // Dividing by 31 puts the first point at 0 and the last at exactly 1, so both ends of the curve
  // are reached. The 31 pieces stay open and unfilled.
  for (int i = 0; i < 32; ++i) BezierPoint(points[i], p0, p1, p2, p3, float(i) / 31.0f);
  FillPointPolygon(points, 32, 0, nullptr, stroke);
}

}  // namespace Painter
