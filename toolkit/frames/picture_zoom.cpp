/*
 * Computes how large a picture appears, at which percentage, and where it lies after a zoom or
 * under the magnifier. ZoomedPictureRect and FitZoomPercent choose the limiting side by the same
 * rule, one returning a rectangle and the other a percentage, so a change to one belongs in the
 * other too. The functions keep no state; intermediate products are 64-bit and are clamped on the
 * way back to 32 bits.
 */
#include "toolkit/frames/picture_zoom.h"

#include <algorithm>

#include "toolkit/core/mul_div.h"

namespace Window {

namespace {

std::int32_t Saturate(std::int64_t v) { return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); }
// Multiplying before dividing keeps precision, and the quotient is cut towards zero. A zero
// denominator gives 0, which ZoomedPictureRect then raises to 1.
std::int32_t Scale(std::int32_t v, std::int64_t numerator, std::int64_t denominator) {
  return denominator == 0 ? 0 : Saturate(std::int64_t(v) * numerator / denominator);
}

}  // namespace

cRect ZoomedPictureRect(std::int32_t w, std::int32_t h, std::int32_t cw, std::int32_t ch, const cPictureZoom& zoom) {
  cRect r(0, 0, w, h);
  std::int64_t numerator = 1, denominator = 1;
  switch (zoom.mode) {
    case ZoomFitWidth:
      if (zoom.shrinkOnly && cw >= w) break;
      numerator = cw;
      denominator = w;
      break;
    case ZoomFitHeight:
      if (zoom.shrinkOnly && ch >= h) break;
      numerator = ch;
      denominator = h;
      break;
    case ZoomFitPage:
      if (zoom.shrinkOnly && cw >= w && ch >= h) break;
      // This compares the aspect ratios by cross-multiplication, without rounding. For 400 x 200
      // in 300 x 300, 300 * 400 is not less than 300 * 200, so the width limits and the result is
      // 300 x 150.
      if (std::int64_t(ch) * w < std::int64_t(cw) * h) {
        numerator = ch;
        denominator = h;
      } else {
        numerator = cw;
        denominator = w;
      }
      break;
    default:
      numerator = zoom.percent;
      denominator = 100;
      break;
  }
  r.right = Scale(w, numerator, denominator);
  r.bottom = Scale(h, numerator, denominator);
  // Strong shrinking can cut a thin side to nothing: 1000 x 2 at 10 % gives 100 x 0, which becomes
  // 100 x 1.
  if (r.right == 0) r.right = 1;
  if (r.bottom == 0) r.bottom = 1;
  return r;
}

std::int32_t FitZoomPercent(std::int32_t w, std::int32_t h, std::int32_t cw, std::int32_t ch,
                            const cPictureZoom& zoom) {
  if (w <= 0 || h <= 0 || cw <= 0 || ch <= 0) return 100;
  switch (zoom.mode) {
    case ZoomFitWidth:
      return zoom.shrinkOnly && cw >= w ? 100 : Scale(cw, 100, w);
    case ZoomFitHeight:
      return zoom.shrinkOnly && ch >= h ? 100 : Scale(ch, 100, h);
    case ZoomFitPage:
      if (zoom.shrinkOnly && cw >= w && ch >= h) return 100;
      // The percentage is cut to a whole number: 1000 pixels fitted to 333 give 33. Switching from
      // a fit to that fixed percentage can therefore shrink the picture slightly.
      return float(cw) / float(ch) > float(w) / float(h) ? Scale(ch, 100, h) : Scale(cw, 100, w);
    default:
      return zoom.percent;
  }
}

std::int32_t WheelZoomPercent(std::int32_t percent, std::int32_t delta, bool shift) {
  std::int64_t p = percent;
  if (delta > 0) {
    // Below 10 a ten percent step would be lost in the division, 9 * 110 / 100 being 9 again, so
    // the step is a whole percent. Steps do not always undo each other: 105 goes up to 115 and
    // back to 104.
    p = p < 10 ? p + 1 : p * (shift ? 130 : 110) / 100;
    return std::int32_t(std::min<std::int64_t>(p, 3200));
  }
  if (delta < 0) {
    p = p <= 10 ? p - 1 : p * 100 / (shift ? 130 : 110);
    return std::int32_t(std::max<std::int64_t>(p, 1));
  }
  return percent;
}

std::int32_t AnchoredScrollPosition(std::int32_t anchor, std::int32_t oldPosition, std::int32_t oldMin,
                                    std::int32_t oldMax, const cScrollAreaAxis& axis) {
  // The anchor's distance from the old start is scaled to the new span. With anchor 100, position
  // 50 and a range growing from 0..400 to 0..800, 150 becomes 300, and subtracting the anchor
  // gives position 200. The old span must not be zero.
  const std::int32_t scaled = MulDiv(Saturate(std::int64_t(anchor) + oldPosition - oldMin),
                                     Saturate(std::int64_t(axis.max) - axis.min), Saturate(std::int64_t(oldMax) - oldMin));
  return ClampScrollPosition(axis, std::int64_t(scaled) + axis.min - anchor);
}

cPlacement MagnifierPlacement(const cRect& source, const cRect& view, cPoint mouse) {
  cPlacement p;
  p.logicalX = source.left;
  p.logicalY = source.top;
  p.logicalWidth = std::max<std::int32_t>(source.Width(), 1);
  p.logicalHeight = std::max<std::int32_t>(source.Height(), 1);
  // Places one axis of the doubled source. With low at 0, an extent of 400 and a doubled size of
  // 600, mouse 200 gives -100, and the far edge gives -200, which shows the end. A doubled size of
  // 200 is centred at 100, and an equal size stays at low.
  auto axis = [](std::int64_t size2, std::int32_t low, std::int32_t high, std::int32_t m, std::int32_t& at) {
    const std::int64_t extent = std::int64_t(high) - low;
    at = low;
    if (size2 > extent && extent > 0) {
      const std::int64_t clamped = std::clamp<std::int64_t>(m, low, high);
      at = Saturate(low - (size2 - extent) * clamped / extent);
    } else if (size2 < extent) {
      at = Saturate(low + (extent - size2) / 2);
    }
  };
  const std::int64_t w2 = 2 * std::int64_t(source.Width()), h2 = 2 * std::int64_t(source.Height());
  axis(w2, view.left, view.right, mouse.x, p.x);
  axis(h2, view.top, view.bottom, mouse.y, p.y);
  p.width = Saturate(std::max<std::int64_t>(w2, 1));
  p.height = Saturate(std::max<std::int64_t>(h2, 1));
  return p;
}

cRect ThumbnailFitRect(std::int32_t w, std::int32_t h, std::int32_t bw, std::int32_t bh) {
  if (w <= 0 || h <= 0 || bw <= 0 || bh <= 0) return cRect();
  // The box is narrower in proportion than the picture, so the width is filled: 400 x 100 in a 100
  // x 100 box becomes 25 high with its top at 50 - 12 = 38.
  if (std::int64_t(bw) * h < std::int64_t(bh) * w) {
    const std::int32_t fh = std::max(Scale(bw, h, w), 1);
    const std::int32_t top = bh / 2 - fh / 2;
    return cRect(0, top, bw, top + fh);
  }
  const std::int32_t fw = std::max(Scale(bh, w, h), 1);
  const std::int32_t left = bw / 2 - fw / 2;
  return cRect(left, 0, left + fw, bh);
}

}  // namespace Window
