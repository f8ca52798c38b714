#pragma once
// An owning, ordered list of Argb32 pictures (icons, tool-bar slices, previews).
#include <cstddef>
#include <memory>
#include <vector>

#include "raster/picture.h"

namespace Painter {

class cPictureList {
 public:
  cPictureList() = default;
  cPictureList(const cPictureList&) = delete;
  cPictureList& operator=(const cPictureList&) = delete;
  virtual ~cPictureList() = default;

  // Appends count equal vertical slices of a 4-byte picture; a rest on the right
  // is dropped. A slice that cannot be created is still added, empty.
  bool AddSlices(const cPicture& picture, std::size_t count);
  // Inserts an Argb32 copy before index (clamped to the size); returns its position.
  std::size_t InsertCopy(std::size_t index, const cPicture& picture);

  std::size_t Size() const { return items_.size(); }
  cPicture& operator[](std::size_t i) { return *items_[i]; }
  const cPicture& operator[](std::size_t i) const { return *items_[i]; }
  void Clear() { items_.clear(); }

 private:
  std::vector<std::unique_ptr<cPicture>> items_;
};

}  // namespace Painter
