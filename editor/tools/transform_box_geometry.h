#pragma once
// The box's handle layout in view pixels, shared by the hit test and the drawing
// so that a handle is painted exactly where it is hit.
#include <cstdint>

#include "editor/tools/transform_box.h"

namespace TransformBoxDetail {

struct cGeometry {
  cGeometry(const cTransformBox& box, const cCoordMapping& mapping, cPoint metric);
  // The point a handle is centred on; false for the bands and kinds without one.
  bool Centre(std::int32_t kind, std::int64_t& cx, std::int64_t& cy) const;
  // The handle's view rectangle; false for kinds below 3 or above 27.
  bool HandleRect(std::int32_t kind, cRect& out) const;

  cPoint p[4];  // view corners: top-left, top-right, bottom-right, bottom-left
  std::int64_t w, h;  // the metric
  std::int64_t ux = 0, uy = 0;  // P0 to P1 cut to length w
  std::int64_t vx = 0, vy = 0;  // P0 to P3 cut to length h
  std::int64_t centreX = 0, centreY = 0;  // the position in the view
};

}  // namespace TransformBoxDetail
