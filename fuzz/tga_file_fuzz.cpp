// The TGA reader on arbitrary bytes; a decoded picture is packed again and the
// packed file must read back to the same pixels.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fileformats/pictures/tga_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  PictureFile::cPictureFile::decodeByteLimit = 1 << 22;  // a million pixels keeps runs fast
  PictureFile::cTGAFile tga;
  Painter::cPicture picture;
  if (tga.ParseImage(picture, data, size)) {
    std::vector<std::uint8_t> out;
    tga.options.quality = 1;
    if (tga.Encode(picture, out)) {
      Painter::cPicture back;
      FUZZ_CHECK(tga.ParseImage(back, out.data(), out.size()));
      FUZZ_CHECK(back.width == picture.width && back.height == picture.height);
      const std::size_t bytes =
          std::size_t(picture.width) * std::size_t(Painter::FormatBitsPerPixel(picture.format) / 8);
      for (std::int32_t y = 0; y < picture.height; ++y)
        FUZZ_CHECK(std::memcmp(back.Row(y), picture.Row(y), bytes) == 0);
    }
  }
  return 0;
}
