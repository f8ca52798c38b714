/*
 * Converts points between client and canvas pixels by integer ratios, and translates the same
 * eight numbers to and from the scroll window's and the raster code's records. The two directions
 * are not exact inverses, because both truncate. At 400% (numerator 100, denominator 400, origins
 * 0) canvas 25 goes to client 100, while client 100 to 103 all return to 25.
 */
#include "editor/view/coord_mapping.h"

#include "toolkit/frames/scroll_model.h"

namespace {

std::int32_t MapAxis(std::int32_t p, std::int32_t source, std::int32_t numerator,
                     std::int32_t denominator, std::int32_t destination, bool round) {
  const std::int64_t den = denominator ? denominator : 1;
  const std::int64_t product = (std::int64_t(p) - source) * numerator;
  const std::int64_t q = round ? (product + den / 2) / den : product / den;
  // Added as unsigned so that an overflow wraps instead of being undefined.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(q) + static_cast<std::uint32_t>(destination));
}

std::int32_t Saturate(std::int64_t v) {
  return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : std::int32_t(v));
}

std::int32_t ToClient(std::int32_t c, std::int32_t destination, std::int32_t numerator,
                      std::int32_t denominator, std::int32_t source) {
  const std::int64_t num = numerator ? numerator : 1;
  // Unlike MapAxis, a result out of range stops at the 32-bit limit, so a far-off edge stays on
  // its own side.
  return Saturate((std::int64_t(c) - destination) * denominator / num + source);
}

}  // namespace

cPoint& cCoordMapping::MapPoint(cPoint& out, const cPoint& in, bool round) const {
  // Copied first, so the same point may serve as input and output.
  const cPoint p = in;
  out.x = MapAxis(p.x, sourceX, numeratorX, denominatorX, destinationX, round);
  out.y = MapAxis(p.y, sourceY, numeratorY, denominatorY, destinationY, round);
  return out;
}

std::int32_t cCoordMapping::CanvasToClientX(std::int32_t x) const {
  return ToClient(x, destinationX, numeratorX, denominatorX, sourceX);
}

std::int32_t cCoordMapping::CanvasToClientY(std::int32_t y) const {
  return ToClient(y, destinationY, numeratorY, denominatorY, sourceY);
}

cRect cCoordMapping::CanvasToClient(const cRect& r) const {
  // Edges are mapped one by one, so rectangles that touch on the canvas still touch on screen.
  return cRect(CanvasToClientX(r.left), CanvasToClientY(r.top), CanvasToClientX(r.right),
               CanvasToClientY(r.bottom));
}

GDI::cMapping cCoordMapping::AsWindowToViewport() const {
  GDI::cMapping m;
  m.windowOrgX = destinationX;
  m.windowOrgY = destinationY;
  m.windowExtCx = numeratorX;
  m.windowExtCy = numeratorY;
  m.viewportOrgX = sourceX;
  m.viewportOrgY = sourceY;
  m.viewportExtCx = denominatorX;
  m.viewportExtCy = denominatorY;
  return m;
}

cCoordMapping cCoordMapping::FromPlacement(const Window::cPlacement& p) {
  cCoordMapping m;
  m.destinationX = p.logicalX;
  m.destinationY = p.logicalY;
  // Raised to 1 so neither direction divides by an empty extent.
  m.numeratorX = p.logicalWidth < 1 ? 1 : p.logicalWidth;
  m.numeratorY = p.logicalHeight < 1 ? 1 : p.logicalHeight;
  m.sourceX = p.x;
  m.sourceY = p.y;
  m.denominatorX = p.width < 1 ? 1 : p.width;
  m.denominatorY = p.height < 1 ? 1 : p.height;
  return m;
}
