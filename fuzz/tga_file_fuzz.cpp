// The TGA reader on arbitrary bytes; a decoded picture is packed again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fileformats/pictures/tga_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  PictureFile::cPictureFile::decodeByteLimit = 1 << 22;  // a million pixels keeps runs fast
  PictureFile::cTGAFile tga;
  Painter::cPicture picture;
  if (tga.ParseImage(picture, data, size)) {
    std::vector<std::uint8_t> out;
    tga.options.quality = 1;
    tga.Encode(picture, out);
  }
  return 0;
}
