/*
 * Cuts or copies a caller's picture into new 32-bit pictures that the list owns.
 */
#include "raster/picture_list.h"

#include <algorithm>

namespace Painter {

bool cPictureList::AddSlices(const cPicture& picture, std::size_t count) {
  if (count == 0) return true;
  // Width 100 in 3 slices gives 33 each; column 99 is left out.
  const std::int32_t w = std::int32_t(std::size_t(picture.width) / count);
  for (std::size_t i = 0; i < count; ++i) {
    auto slice = std::make_unique<cPicture>();
    if (slice->Create32(w, picture.height)) {
      const std::int32_t left = std::int32_t(i) * w;
      slice->CopyRect({0, 0}, picture, cRect(left, 0, left + w, picture.height));
    }
    // Added even when creation failed, so slice i stays i places after the old end.
    items_.push_back(std::move(slice));
  }
  return true;
}

std::size_t cPictureList::InsertCopy(std::size_t index, const cPicture& picture) {
  auto copy = std::make_unique<cPicture>();
  if (copy->Create32(picture.width, picture.height)) copy->CopyPixels(picture);
  // begin() + index past end() would be undefined.
  index = std::min(index, items_.size());
  items_.insert(items_.begin() + std::ptrdiff_t(index), std::move(copy));
  return index;
}

}  // namespace Painter
