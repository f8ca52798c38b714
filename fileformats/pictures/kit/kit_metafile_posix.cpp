// Metafiles are played back by GDI; without it they cannot be read.
#include "fileformats/pictures/kit/kit_image.h"

namespace PictureFile::Kit {

bool DecodeMetafile(const std::uint8_t*, std::size_t, cImage& image, cImageInfo*) {
  return image.Fail(PictureError::Unsupported);
}

}  // namespace PictureFile::Kit
