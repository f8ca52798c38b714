#pragma once
// Command icons cut from bitmap strips: one entry per command id holding the same icon
// in several sizes, scaled on demand.
#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/rect.h"
#include "raster/picture.h"

namespace Window {

class cIconInfo {
 public:
  cIconInfo() = default;
  cIconInfo(const cIconInfo&) = delete;
  cIconInfo& operator=(const cIconInfo&) = delete;
  virtual ~cIconInfo();

  // The picture nearest in |dw| + |dh|; the first wins ties; null without pictures.
  Painter::cPicture* FindNearestSize(std::int32_t width, std::int32_t height) const;
  // The exact size, else a new picture scaled (area average) from the nearest one and
  // kept; the nearest one when the new picture cannot be made.
  Painter::cPicture* GetPictureForSize(std::int32_t width, std::int32_t height);

  std::int32_t id = 0;
  std::vector<Painter::cPicture*> pictures;
};

// One strip: a row of cells of the cell width; ids of 0 or less are separators without a cell.
// Ids are plain int32 values, or the first int32 of 16-byte entries when entryStride is 16.
struct cIconStrip {
  std::int32_t bitmapId = 0;
  std::int32_t cellWidth = 0;
  const std::int32_t* ids = nullptr;
  std::int32_t count = 0;
  std::int32_t entryStride = 4;
};

class cIconInfoSet {
 public:
  // Loads a strip's bitmap as a 32-bit picture; false when it cannot.
  using BitmapLoader = std::function<bool(Painter::cPicture&, std::int32_t)>;

  cIconInfoSet() = default;
  cIconInfoSet(const cIconInfoSet&) = delete;
  cIconInfoSet& operator=(const cIconInfoSet&) = delete;
  virtual ~cIconInfoSet();

  // Replaces the content; bitmaps from the language module, else the program (Win32).
  bool Load(const cIconStrip* strips, std::int32_t count);
  bool Load(const cIconStrip* strips, std::int32_t count, const BitmapLoader& loader);
  cIconInfo* Find(std::int32_t id) const;

  std::vector<cIconInfo*> entries;

 private:
  void Clear();
};

}  // namespace Window
