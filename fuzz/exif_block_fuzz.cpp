// Exif block parsing on arbitrary bytes; whatever it keeps must lay out, write and
// parse again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fileformats/exif/exif_block.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  PictureFile::cExifInfo info;
  PictureFile::ParseExifBlock(info, data, size);
  std::uint64_t held = info.ifd0.DataSize() + info.exifIfd.DataSize() + info.gpsIfd.DataSize() +
                       info.ifd1.DataSize();
  if (held > size) std::abort();
  if (!info.LayoutOffsets(false)) return 0;
  std::vector<std::uint8_t> out;
  if (!PictureFile::WriteExifBlock(info, out)) std::abort();
  PictureFile::cExifInfo again;
  if (!PictureFile::ParseExifBlock(again, out.data(), out.size())) std::abort();
  return 0;
}
