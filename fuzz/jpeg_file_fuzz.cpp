// The JPEG reader with its Exif and comment processors on arbitrary bytes; a
// decoded picture is written again. The upright load of the same bytes must
// agree with it: success together, and the plain picture's size, turned.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fileformats/pictures/jpeg_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  PictureFile::cPictureFile::decodeByteLimit = 1 << 22;  // a million pixels keeps runs fast
  PictureFile::cJpegFile jpeg;
  Painter::cPicture picture;
  const bool loaded = jpeg.LoadFromMemory(picture, data, size);
  PictureFile::cJpegFile again;
  Painter::cPicture upright;
  const bool uprightLoaded = again.LoadUprightFromMemory(upright, data, size);
  FUZZ_CHECK(uprightLoaded == loaded);
  if (loaded) {
    const std::uint32_t o = picture.info ? picture.info->Orientation() : 1;
    const bool swapped = o >= 5 && o <= 8;
    FUZZ_CHECK(upright.format == Painter::Argb32);
    FUZZ_CHECK(upright.width == (swapped ? picture.height : picture.width));
    FUZZ_CHECK(upright.height == (swapped ? picture.width : picture.height));
  }
  if (loaded && std::int64_t(picture.width) * picture.height <= 65536) {
    std::vector<std::uint8_t> out;
    jpeg.options.quality = 50;
    jpeg.Encode(picture, out);
  }
  return 0;
}
