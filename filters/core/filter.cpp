/*
 * Supplies the base rule for the area a filter depends on, and the check of both pictures that
 * precedes writing.
 */
#include "filters/core/filter.h"

#include <algorithm>

namespace Morlaven {

cRect& cFilter::RequiredArea(cRect& out, const cRect& request, const cPictureSize& whole) const {
  out = request;
  if (!WholePicture() || whole.width == 0 || whole.height == 0) return out;
  // Handled apart because a union would stretch to the empty request's position: one at (500, 500)
  // on a 100 x 100 picture gives (0, 0, 100, 100).
  if (request.left == request.right || request.top == request.bottom) {
    out = cRect(0, 0, whole.width, whole.height);
    return out;
  }
  out = cRect(std::min(request.left, 0), std::min(request.top, 0),
              std::max(request.right, whole.width), std::max(request.bottom, whole.height));
  return out;
}

bool PicturesFit(Painter::cPicture& target, const Painter::cPicture& source) {
  const bool fit = source.pixels && target.pixels && source.format == Painter::Argb32 &&
                   target.format == Painter::Argb32 && source.width == target.width &&
                   source.height == target.height && source.width > 0 && source.height > 0;
  // A refused target is left untouched.
  if (fit) target.MakeWritable();
  return fit;
}

}  // namespace Morlaven
