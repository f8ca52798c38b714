// Exif values written for people, from parsed blocks and from tags whose
// counts disagree with the bytes they hold.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "dialogs/exif_format.h"
#include "fileformats/exif/exif_block.h"

namespace {

void FormatAll(const PictureFile::cExifTagList& list) {
  for (const PictureFile::cExifTag& tag : list.tags) FormatExifValue(list, tag);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  PictureFile::cExifInfo info;
  if (PictureFile::ParseExifBlock(info, data, size)) {
    FormatAll(info.ifd0);
    FormatAll(info.exifIfd);
    FormatAll(info.gpsIfd);
    FormatAll(info.ifd1);
  }
  // A tag made straight from the bytes: list id, number, type and count from
  // the first ten, the rest its inline value or buffer.
  if (size < 10) return 0;
  PictureFile::cExifTagList list;
  list.id = data[0] % 2 ? 10 : (data[1] % 3 == 0 ? 0 : (data[1] % 3 == 1 ? 1 : 11));
  PictureFile::cExifTag tag;
  std::memcpy(&tag.tag, data + 2, 2);
  if (list.id == 10) tag.tag %= 40;
  std::memcpy(&tag.type, data + 4, 2);
  tag.type = std::uint16_t(tag.type % 14);
  std::memcpy(&tag.count, data + 6, 4);
  const std::size_t rest = size - 10;
  if (rest <= 8)
    std::memcpy(tag.value, data + 10, rest);
  else
    tag.data.assign(data + 10, data + size);
  list.tags.push_back(tag);
  // The reference tag of a coordinate, holding what the value holds.
  PictureFile::cExifTag ref = tag;
  ref.tag = std::uint16_t(tag.tag - 1);
  list.tags.push_back(ref);
  FormatExifValue(list, list.tags[0]);
  return 0;
}
