/*
 * Works out and draws the sample stroke of a stroke combo item. StrokeItemDrawing turns the
 * control id, item rectangle, index and data into a style, points, a clip and a text rectangle
 * without drawing, and DrawStrokeItem then puts the stroke on a canvas.
 */
#include "panels/colour/stroke_combo_model.h"

#include "panels/colour/colour_model.h"

namespace ColourModel {

cStrokeItemDrawing StrokeItemDrawing(std::int32_t controlId, const cRect& item, std::int64_t index,
                                     std::intptr_t data, Painter::Color colour) {
  cStrokeItemDrawing d;
  const int h = item.Height();
  const int l = item.left, t = item.top, b = item.bottom, w = item.Width();
  Painter::cStrokeStyle& s = d.style;
  s.color = colour;
  s.offset = 0.0f;
  s.dashStyle = 0;
  s.join = 0;
  s.startCap = s.endCap = 0;
  s.anchorLength = 3.0f;
  s.anchorWidth = 3.0f;
  int endType = 0;
  // Start and end caps come from the item's data value; dash style, join and dash cap come from
  // its index, so the order of those lists matters.
  switch (controlId) {
    case kStrokeStartCap:
      endType = int(data);
      s.startCap = endType;
      break;
    case kStrokeEndCap:
      endType = int(data);
      s.endCap = endType;
      break;
    case kStrokeLineStyle:
      s.dashStyle = std::int32_t(index);
      break;
    case kStrokeLineJoin:
      s.join = std::int32_t(index);
      break;
    case kStrokeDashCap:
      s.startCap = s.endCap = std::int32_t(index);
      break;
    default:
      break;
  }
  s.width = float(StrokePreviewWidth(controlId, h, endType));
  if (controlId == kStrokeLineJoin) {
    // For an item 200 x 20 at (0, 0) the points are (20, 40), (20, 14) and (90, 14), clipped to x
    // 0 to 100 and y 0 to 20.
    d.points = {{l + h, b + h}, {l + h, b - h / 3}, {l + w / 2 - h / 2, b - h / 3}};
    d.clipped = true;
    d.clip = {l, t, l + w / 2, b};
  } else {
    d.points = {{l + h / 2, t + h / 2}, {l + w / 2 - h / 2, t + h / 2}};
  }
  d.text = {(item.left + item.right) / 2 + 2, t, item.right, b};
  return d;
}

void DrawStrokeItem(Painter::cCanvas& canvas, const cStrokeItemDrawing& drawing, cPoint origin) {
  std::vector<cPoint> points = drawing.points;
  for (cPoint& p : points) p = {p.x - origin.x, p.y - origin.y};
  const cRect saved = canvas.clip;
  if (drawing.clipped) {
    cRect clip{drawing.clip.left - origin.x, drawing.clip.top - origin.y, drawing.clip.right - origin.x,
               drawing.clip.bottom - origin.y};
    // Intersecting with the canvas's own clip means the preview can only narrow it.
    RectIntersectInPlace(clip, saved);
    canvas.clip = clip;
  }
  Painter::cStrokeStyle style = drawing.style;
  canvas.FillPolygon(points.data(), std::int32_t(points.size()), 0, nullptr, &style);
  canvas.clip = saved;
}

}  // namespace ColourModel
