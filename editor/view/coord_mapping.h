#pragma once
// The scene view's mapping between client pixels and canvas pixels: eight 32-bit
// integers, read one way as client (source) to canvas (destination) and the other
// way as a window-to-viewport mapping (canvas origin and extent to client origin and
// extent). Every tool maps its pointer through it, so its rounding is fixed here.
#include <cstdint>

#include "foundation/rect.h"
#include "raster/gdi_mapping.h"

namespace Window {
struct cPlacement;
}

struct cCoordMapping {
  std::int32_t destinationX = 0;  // left and top of the content (canvas units)
  std::int32_t destinationY = 0;
  std::int32_t numeratorX = 1;  // content width and height, at least 1
  std::int32_t numeratorY = 1;
  std::int32_t sourceX = 0;  // where the content's corner lies in the client area
  std::int32_t sourceY = 0;
  std::int32_t denominatorX = 1;  // zoomed content width and height, at least 1
  std::int32_t denominatorY = 1;

  // Client point to canvas point: (p - source) x numerator / denominator in 64 bits,
  // truncating toward zero; with round, half the denominator (truncated) is added to
  // the product first, so -1.2 gives 0 and -1.6 gives -1. The low 32 bits of the
  // quotient plus the destination origin. A zero denominator counts as 1.
  cPoint& MapPoint(cPoint& out, const cPoint& in, bool round) const;

  // Canvas coordinate to client coordinate: (c - destination) x denominator /
  // numerator + source, 64-bit product, truncating; saturated to 32 bits.
  std::int32_t CanvasToClientX(std::int32_t x) const;
  std::int32_t CanvasToClientY(std::int32_t y) const;
  cRect CanvasToClient(const cRect& r) const;

  // The record read as a window-to-viewport mapping.
  GDI::cMapping AsWindowToViewport() const;
  // The scroll window's placement record (logical rectangle and its client place).
  static cCoordMapping FromPlacement(const Window::cPlacement& placement);

  friend constexpr bool operator==(const cCoordMapping&, const cCoordMapping&) = default;
};
