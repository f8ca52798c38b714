#pragma once
// The angle dial's measuring, apart from its window: the dial is the square of the
// shorter side at the client's top-left.
#include <cstdint>

#include "foundation/rect.h"

namespace Window {

struct cAngleReading {
  std::int32_t angle = 0;     // whole degrees, clockwise from the right; 360 only by snapping
  std::int32_t distance = 0;  // percent of the measuring radius, 0..100
};

// Shift snaps to multiples of 15 (353..359 give 360).
std::int32_t SnapAngle15(std::int32_t angle);
cAngleReading AngleFromPoint(std::int32_t width, std::int32_t height, cPoint point, bool shift);

}  // namespace Window
