/*
 * Converts a blur centre between percent of a reference rectangle and percent of the canvas by way
 * of a canvas pixel, with IsUsable keeping zero sizes out of the divisors.
 */
#include "filterui/dialogs/blur_centre.h"

#include <algorithm>
#include <limits>

namespace Morlaven {

namespace {

std::int32_t Narrow(std::int64_t v) {
  return std::int32_t(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                               std::numeric_limits<std::int32_t>::max()));
}

std::int32_t Percent(std::int32_t v) { return std::clamp(v, 1, 100); }

}  // namespace

bool cBlurCentreFrame::IsUsable() const {
  return reference.right > reference.left && reference.bottom > reference.top && canvasWidth > 0 &&
         canvasHeight > 0;
}

cPoint ShownBlurCentre(const cBlurCentreFrame* frame, cPoint stored) {
  if (frame == nullptr || !frame->IsUsable()) return {Percent(stored.x), Percent(stored.y)};
  const cRect& r = frame->reference;
  const std::int64_t w = std::int64_t(r.right) - r.left, h = std::int64_t(r.bottom) - r.top;
  // With left 100, width 200, canvas width 400 and stored 25, the pixel is 100 + 50 = 150 and the
  // row shows 37, the fraction dropped.
  const std::int64_t fx = (r.left + (w * stored.x + 50) / 100) * 100 / frame->canvasWidth;
  const std::int64_t fy = (r.top + (h * stored.y + 50) / 100) * 100 / frame->canvasHeight;
  return {Percent(Narrow(fx)), Percent(Narrow(fy))};
}

bool StoredBlurCentre(const cBlurCentreFrame* frame, cPoint shown, cPoint& stored) {
  if (frame == nullptr || !frame->IsUsable()) return false;
  const cRect& r = frame->reference;
  const std::int64_t w = std::int64_t(r.right) - r.left, h = std::int64_t(r.bottom) - r.top;
  const std::int64_t cx = (std::int64_t(shown.x) * frame->canvasWidth + 50) / 100;
  const std::int64_t cy = (std::int64_t(shown.y) * frame->canvasHeight + 50) / 100;
  // The same frame turns 37 into pixel 148 and stores 24, not 25. The result is not clamped: shown
  // 10 gives -29, a centre left of the rectangle.
  stored.x = Narrow(((cx - r.left) * 100 + w / 2) / w);
  stored.y = Narrow(((cy - r.top) * 100 + h / 2) / h);
  return true;
}

}  // namespace Morlaven
