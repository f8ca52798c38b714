#pragma once
// Copying one image brush's settings into another: the last-used brush set moves the
// brush tool's and the eraser's brushes through copies.
#include "document/image_brush.h"

// Every setting of the source (colour, sizes, angles, spacing, dynamics, the tip and
// texture pictures and the tip lists, flags and the pen-state pointer); returns target.
Morlaven::cImageBrush& CopyBrushSettings(Morlaven::cImageBrush& target, const Morlaven::cImageBrush& source);
