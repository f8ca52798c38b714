// The JPEG reader with its Exif and comment processors on arbitrary bytes; a
// decoded picture is written again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fileformats/pictures/jpeg_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  PictureFile::cPictureFile::decodeByteLimit = 1 << 22;  // a million pixels keeps runs fast
  PictureFile::cJpegFile jpeg;
  Painter::cPicture picture;
  if (jpeg.LoadFromMemory(picture, data, size) && std::int64_t(picture.width) * picture.height <= 65536) {
    std::vector<std::uint8_t> out;
    jpeg.options.quality = 50;
    jpeg.Encode(picture, out);
  }
  return 0;
}
