#pragma once
// The ruler page's values apart from its window: the line's differences and area in
// the boxes' int32 range, and when Straighten is offered.
#include <cstdint>

#include "foundation/rect.h"

namespace RulerPage {

struct cReadout {
  std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::int32_t width = 0, height = 0;  // x2 - x1, y2 - y1
  std::int32_t area = 0;               // |width x height|
  float length = 0.0f, angle = 0.0f;
};
// Differences and area are worked out in 64 bits and then held to the int32 range
// the boxes show, so far-apart ends never wrap round.
cReadout Readout(cPoint start, cPoint end, float length, float angle);

// t = floor(|angle x 100|) / 10 (the angle in tenths of a degree, truncated): offered
// unless t is 0 or a multiple of 900 (already level or upright to a tenth).
bool StraightenEnabled(float angle);

}  // namespace RulerPage
