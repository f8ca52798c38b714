#pragma once
// The arithmetic of the capture box: which sizing zone a point hits, how a drag or
// an arrow key moves or sizes the box, how it is kept on the virtual screen, and
// where its handles and corner magnifiers go. Rectangles are left/top inclusive,
// right/bottom exclusive.
#include <array>
#include <cstdint>

#include "foundation/rect.h"

namespace CaptureGeometry {

inline constexpr std::int32_t kMargin = 8;    // the opaque frame outside the capture rectangle
inline constexpr std::int32_t kBand = 8;      // the handles' thickness just inside the margin
inline constexpr std::int32_t kMinExtent = kMargin + kBand + 16;  // smallest client side, 32
inline constexpr std::int32_t kMagnifierSize = 80;
inline constexpr std::int32_t kSampleSize = 25;

// Zones 0-7: left, top-left, top, top-right, right, bottom-right, bottom, bottom-left.
// -1 when the point lies outside the rectangle (the client rectangle, inset by the
// margin when asked) or inside its part inset by the band.
std::int32_t HitTest(const cRect& client, cPoint point, bool insetByMargin);

// The client rectangle (origin 0,0) after a resize drag of a zone to the client
// point: moved edges keep the margin between themselves and the pointer's pixel and
// the client never gets smaller than kMinExtent.
cRect ResizeByZone(const cRect& client, std::int32_t zone, cPoint point);

// Keeps a window rectangle on the virtual screen widened by the margin: an oversize
// rectangle is cut (keeping its left or top), then shifted back inside.
cRect ClampToScreen(cRect window, const cRect& virtualScreen);

// Where the box starts so that it does not cover the capture dialog (whose Capture and
// Cancel buttons must stay clickable): unchanged when clear of it, else the same size
// moved beside it, the first of right, left, below and above that fits the virtual
// screen; kept inside the screen (ClampToScreen) when none fits.
cRect PlaceClearOf(const cRect& window, const cRect& avoid, const cRect& virtualScreen);

// An arrow key (0 left, 1 up, 2 right, 3 down) on the box's window rectangle: a step
// of 10 with Shift, else 1; with Ctrl the right or bottom edge moves (keeping
// kMinExtent), else the whole box; then clamped.
cRect NudgeRect(const cRect& window, std::int32_t arrow, bool shift, bool ctrl, const cRect& virtualScreen);

// The eight handles around a window rectangle (screen coordinates), by zone.
std::array<cRect, 8> PlaceHandles(const cRect& window);
// The move area: the client inset by margin and band, offset to the window's origin.
cRect InsideRect(const cRect& window);
// What a capture takes: the window inset by the margin.
cRect CaptureRect(const cRect& window);

struct cMagnifierPlace {
  bool shown = false;
  cPoint at{0, 0};
};
// Corner 0 top-left, 1 bottom-left, 2 top-right, 3 bottom-right, for the box's
// window rectangle on the virtual screen.
std::array<cMagnifierPlace, 4> PlaceMagnifiers(const cRect& window, const cRect& virtualScreen);
// The 25 x 25 screen pixels a corner samples: the window inset by the band.
cRect SampleRect(const cRect& window, std::int32_t corner);

}  // namespace CaptureGeometry
