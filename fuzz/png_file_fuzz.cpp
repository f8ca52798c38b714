// The PNG reader of the image kit on arbitrary bytes, and its road straight into a
// picture's rows: where it takes that road it gives the picture the kit's image would
// become, and it fails where the kit's decode fails.
#include "kit_fuzz_support.h"

namespace {

class cRows final : public PictureFile::Kit::cRowTarget {
 public:
  Painter::cPicture picture;
  bool Prepare(std::int32_t width, std::int32_t height, bool alpha, PictureFile::PictureError& error) override {
    if (picture.Create(width, height, alpha ? Painter::Argb32 : Painter::Rgb24)) return true;
    error = PictureFile::PictureError::OutOfMemory;
    return false;
  }
  std::uint8_t* Row(std::int32_t y) override { return picture.Row(y); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzKitReader(data, size, PictureFile::Kit::kFormatPng, PictureFile::Kit::kFormatPng);
  using PictureFile::Kit::cImage;
  cImage image, other;
  cRows rows;
  bool direct = false;
  const bool decoded = image.Decode(data, size, PictureFile::Kit::kFormatPng);
  const bool ok = PictureFile::Kit::DecodePngInto(data, size, other, rows, direct);
  FUZZ_CHECK(ok == decoded);
  if (!ok || !direct) return 0;
  FUZZ_CHECK(!other.IsValid());
  PictureFile::cCxImageFile adapter;
  Painter::cPicture expected;
  FUZZ_CHECK(adapter.PictureFromImage(image, expected));
  FUZZ_CHECK(expected.width == rows.picture.width && expected.height == rows.picture.height &&
             expected.format == rows.picture.format);
  const std::size_t rowBytes = std::size_t(expected.width) * (expected.format == Painter::Argb32 ? 4 : 3);
  for (std::int32_t y = 0; y < expected.height; ++y)
    FUZZ_CHECK(std::memcmp(static_cast<const Painter::cPicture&>(expected).Row(y),
                           static_cast<const Painter::cPicture&>(rows.picture).Row(y), rowBytes) == 0);
  return 0;
}
