#pragma once
// Truevision TGA files: colour-mapped, true-colour and greyscale pictures, raw or
// run-length packed. Packets that run past a row go on into the next one; data
// that ends early leaves the remaining rows black; nothing is read or written
// outside the data or the picture.
#include "fileformats/pictures/picture_file.h"

namespace PictureFile {

class cTGAFile : public cPictureFile {
 public:
  bool GetInfo(cPictureInfo& info, const char16_t* path) override;
  bool Load(Painter::cPicture& picture, const char16_t* path) override;
  // 8-, 16-, 24- and 32-bit pictures; options.quality non-zero packs the rows.
  bool Save(const Painter::cPicture& picture, const char16_t* path) override;

  bool ParseImage(Painter::cPicture& picture, const std::uint8_t* data, std::size_t size);
  bool Encode(const Painter::cPicture& picture, std::vector<std::uint8_t>& out);
  // Appends one row as packets of at most 128 pixels that never leave the row.
  static void EncodeRleRow(const std::uint8_t* row, std::int32_t width, int bytesPerPixel,
                           std::vector<std::uint8_t>& out);
  static constexpr char kImageId[13] = "Morlaven-TGA";
};

}  // namespace PictureFile
