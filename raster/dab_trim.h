#pragma once
// Trimming a dab placed at a position against the canvas's clip, shared by
// the stamp and the enhance dabs.
#include <cstdint>

#include "foundation/rect.h"

namespace Painter {

class cCanvas;

// The dab columns [c0, c1) and rows [r0, r1) that land inside the clip (kept
// inside the picture); position moves to the clipped top-left corner. False
// when nothing is left.
bool TrimDab(const cCanvas& canvas, cPoint& position, std::int32_t dabWidth,
             std::int32_t dabHeight, std::int32_t& c0, std::int32_t& r0, std::int32_t& c1,
             std::int32_t& r1);

}  // namespace Painter
