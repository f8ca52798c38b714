#pragma once
// An ellipse as the corners of a polygon, for drawing it where the platform's own
// curve drawing cannot be trusted: Wine's GDI+ splits an ellipse's curves
// recursively, and some thousands of pixels from the origin its flatness test never
// passes, so the recursion runs the thread's stack out.
#include <cstdint>
#include <vector>

#include "foundation/rect.h"

namespace EllipseOutline {

// Within this distance of the origin on both axes GDI+ draws an ellipse itself.
constexpr double kNativeReach = 2048.0;

// True when every edge of the ellipse's bounds lies within kNativeReach.
bool NativeSafe(double x, double y, double width, double height);

// The number of corners that keep every side within a quarter pixel of the curve:
// at least 16, at most 4096.
std::int32_t CornerCount(double width, double height);

// The corners, counter-clockwise from the rightmost point, on the ellipse inscribed
// in (x, y, width, height); empty for a non-positive or non-finite size.
std::vector<cPointF> Corners(double x, double y, double width, double height);

}  // namespace EllipseOutline
