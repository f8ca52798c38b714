// The bitmap reader, under the file rules and the memory rules, on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fileformats/pictures/bmp_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  PictureFile::cPictureFile::decodeByteLimit = 1 << 22;  // a million pixels keeps runs fast
  PictureFile::cBitmapFile bmp;
  for (bool fromFile : {true, false}) {
    Painter::cPicture picture;
    if (bmp.Parse(picture, data, size, fromFile)) {
      std::vector<std::uint8_t> out;
      PictureFile::cBitmapFile::Encode(picture, out);
    }
  }
  return 0;
}
