// Bitmap resources: any bytes, decoded into a picture or refused.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "raster/bitmap_resource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> buffer(data, data + size);
  Painter::cPicture picture;
  Painter::DecodeBitmapResource(buffer.data(), buffer.size(), picture);
  return 0;
}
