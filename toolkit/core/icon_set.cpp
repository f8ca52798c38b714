/*
 * Cuts strip bitmaps into one picture per command id and hands out the picture that fits a wanted
 * size. An id that occurs in several strips gathers its pictures in a single entry, which is how
 * it comes to have several sizes. The set owns its entries and each entry owns its pictures
 * through plain pointers, so a pointer obtained from either is dead after the set is loaded again
 * or destroyed.
 */
#include "toolkit/core/icon_set.h"

#include <cstdlib>
#include <cstring>
#include <memory>


namespace Window {

cIconInfo::~cIconInfo() {
  for (Painter::cPicture* picture : pictures) delete picture;
}

Painter::cPicture* cIconInfo::FindNearestSize(std::int32_t width, std::int32_t height) const {
  Painter::cPicture* best = nullptr;
  std::int64_t bestDistance = 0;
  for (Painter::cPicture* picture : pictures) {
    // The distance adds both differences in 64 bits, so extreme sizes cannot overflow. For 20x20,
    // a 16x16 picture scores 8 and a 32x32 one 24, so the smaller is taken.
    const std::int64_t distance = std::llabs(std::int64_t(picture->width) - width) +
                                  std::llabs(std::int64_t(picture->height) - height);
    if (best == nullptr || distance < bestDistance) {
      best = picture;
      bestDistance = distance;
    }
  }
  return best;
}

Painter::cPicture* cIconInfo::GetPictureForSize(std::int32_t width, std::int32_t height) {
  Painter::cPicture* nearest = FindNearestSize(width, height);
  if (nearest == nullptr || (nearest->width == width && nearest->height == height)) return nearest;
  auto scaled = std::make_unique<Painter::cPicture>();
  if (!scaled->Create(width, height, Painter::Argb32)) return nearest;
  scaled->Fill(0);  // the area average may leave a pixel's colour as it was
  scaled->StretchFrom(cRect(0, 0, width, height), *nearest, cRect(0, 0, nearest->width, nearest->height), 2);
  // Once kept, the scaled picture has distance 0 for this size, so the next request returns it
  // without scaling again.
  pictures.push_back(scaled.release());
  return pictures.back();
}

cIconInfoSet::~cIconInfoSet() { Clear(); }

void cIconInfoSet::Clear() {
  for (cIconInfo* entry : entries) delete entry;
  entries.clear();
}

cIconInfo* cIconInfoSet::Find(std::int32_t id) const {
  for (cIconInfo* entry : entries) {
    if (entry->id == id) return entry;
  }
  return nullptr;
}

bool cIconInfoSet::Load(const cIconStrip* strips, std::int32_t count, const BitmapLoader& loader) {
  Clear();
  for (std::int32_t s = 0; s < count; ++s) {
    const cIconStrip& strip = strips[s];
    Painter::cPicture bitmap;
    // A strip whose bitmap cannot be loaded is passed over; the other strips still load and the
    // result stays true.
    if (!loader(bitmap, strip.bitmapId)) continue;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(strip.ids);
    std::int32_t cell = 0;
    for (std::int32_t i = 0; i < strip.count; ++i) {
      std::int32_t id = 0;
      // Steps by entryStride bytes and copies just the leading int32 of each entry.
      std::memcpy(&id, bytes + std::size_t(i) * std::size_t(strip.entryStride), sizeof(id));
      if (id <= 0) continue;  // a separator takes no cell
      cIconInfo* entry = Find(id);
      if (entry == nullptr) {
        entry = new cIconInfo;
        entry->id = id;
        entries.push_back(entry);
      }
      auto picture = std::make_unique<Painter::cPicture>();
      if (picture->Create(strip.cellWidth, bitmap.height, Painter::Argb32)) {
        // The cell number runs apart from the index because separators have no cell. With ids 5,
        // 0, 7 and cells 16 wide, 7 is at index 2 but its picture starts at x 16.
        const std::int64_t left = std::int64_t(cell) * strip.cellWidth;
        picture->CopyRect(cPoint{0, 0}, bitmap,
                          cRect(std::int32_t(left), 0, std::int32_t(left + strip.cellWidth), bitmap.height));
        entry->pictures.push_back(picture.release());
      }
      // Advances even when the picture could not be created, so that later ids still match their
      // cells.
      ++cell;
    }
  }
  return true;
}

}  // namespace Window
