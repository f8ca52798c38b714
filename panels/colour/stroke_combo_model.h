#pragma once
// What one item of a stroke combo box shows, free of windows: a short stroke in the
// left half of the item, drawn with the cap, dash style or join the item stands for
// (chosen by the combo's control id), and the item's text in the right half.
#include <cstdint>
#include <vector>

#include "foundation/rect.h"
#include "raster/canvas.h"
#include "raster/stroke.h"

namespace ColourModel {

// The control ids of the stroke page's five combos.
constexpr std::int32_t kStrokeStartCap = 3052;
constexpr std::int32_t kStrokeEndCap = 3055;
constexpr std::int32_t kStrokeLineStyle = 41326;
constexpr std::int32_t kStrokeLineJoin = 41325;
constexpr std::int32_t kStrokeDashCap = 41294;

struct cStrokeItemDrawing {
  Painter::cStrokeStyle style;
  std::vector<cPoint> points;  // an open polyline
  // The join preview is clipped to the item's left half (its corner leg reaches
  // below the item).
  bool clipped = false;
  cRect clip;
  cRect text;  // from the middle + 2 to the right edge
};

// The drawing of item index (data: the item's data value) in the item rectangle.
cStrokeItemDrawing StrokeItemDrawing(std::int32_t controlId, const cRect& item, std::int64_t index,
                                     std::intptr_t data, Painter::Color colour);

// Strokes the item's polyline on the canvas, offset by origin (the item rectangle's
// place in the canvas's picture is item - origin); the canvas's clip is narrowed for
// the call and restored.
void DrawStrokeItem(Painter::cCanvas& canvas, const cStrokeItemDrawing& drawing, cPoint origin);

}  // namespace ColourModel
