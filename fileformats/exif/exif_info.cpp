#include "fileformats/exif/exif_info.h"

namespace PictureFile {

cExifInfo::~cExifInfo() = default;

std::unique_ptr<cExifInfo> cExifInfo::Clone() const {
  return std::unique_ptr<cExifInfo>(new cExifInfo(*this));
}

const cExifTag* cExifInfo::FindTag(const cExifTagList& list, std::uint16_t id) {
  for (const cExifTag& t : list)
    if (t.id == id) return &t;
  return nullptr;
}

cExifTag* cExifInfo::FindTag(cExifTagList& list, std::uint16_t id) {
  for (cExifTag& t : list)
    if (t.id == id) return &t;
  return nullptr;
}

void cExifInfo::SetTag(cExifTagList& list, const cExifTag& tag) {
  if (cExifTag* t = FindTag(list, tag.id))
    *t = tag;
  else
    list.push_back(tag);
}

std::uint32_t cExifInfo::Orientation() const {
  const cExifTag* t = FindTag(ifd0, kTagOrientation);
  return t ? t->value : 0;
}

void cExifInfo::SetOrientation(std::uint16_t value) {
  cExifTag t;
  t.id = kTagOrientation;
  t.type = 3;
  t.count = 1;
  t.value = value;
  SetTag(ifd0, t);
}

}  // namespace PictureFile
