#pragma once
// One image kit reader on arbitrary bytes: the header answer must agree with a full
// decode, a decoded image must become a picture, and what the kit writes of it must
// decode again to the same pixels.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fileformats/pictures/kit/kit_image.h"
#include "fileformats/pictures/picture_file.h"
#include "fuzz_support.h"

// raise: compare the rewrite at 24 bits, for readers that keep palettes the rewrite
// format does not.
inline void FuzzKitReader(const std::uint8_t* data, std::size_t size, int format, int rewriteFormat,
                          bool raise = false) {
  PictureFile::cPictureFile::decodeByteLimit = 1 << 22;  // a million pixels keeps runs fast
  using PictureFile::Kit::cImage;
  cImage header;
  PictureFile::Kit::cImageInfo info;
  const bool haveInfo = header.ReadInfo(data, size, format, info);
  FUZZ_CHECK(!header.IsValid());
  cImage image;
  if (!image.Decode(data, size, format)) {
    FUZZ_CHECK(!image.IsValid());
    FUZZ_CHECK(image.error != PictureFile::PictureError::None);
    return;
  }
  FUZZ_CHECK(haveInfo);
  FUZZ_CHECK(info.width == image.width && info.height == image.height);
  FUZZ_CHECK(info.hasAlpha == image.HasAlpha());
  FUZZ_CHECK(std::uint64_t(image.width) * std::uint64_t(image.height) * 4 <= PictureFile::cPictureFile::decodeByteLimit);
  PictureFile::cCxImageFile adapter;
  Painter::cPicture picture;
  cImage raised = image;  // the adapter raises indexed images to 24 bits
  FUZZ_CHECK(adapter.PictureFromImage(raised, picture));
  FUZZ_CHECK(picture.width == image.width && picture.height == image.height);
  if (std::uint64_t(image.width) * std::uint64_t(image.height) > 4096) return;  // keep the rewrite cheap
  if (raise) FUZZ_CHECK(image.IncreaseBpp(24));
  std::vector<std::uint8_t> out;
  FUZZ_CHECK(image.Encode(rewriteFormat, out));
  cImage again;
  FUZZ_CHECK(again.Decode(out.data(), out.size(), rewriteFormat));
  if (raise) FUZZ_CHECK(again.IncreaseBpp(24));
  FUZZ_CHECK(again.width == image.width && again.height == image.height && again.bpp == image.bpp);
  FUZZ_CHECK(again.bits == image.bits);
  FUZZ_CHECK(again.HasAlpha() == image.HasAlpha() && again.alpha == image.alpha);
}
