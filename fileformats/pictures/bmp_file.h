#pragma once
// Windows bitmap files: uncompressed 4-, 8-, 16-, 24- and 32-bit rows and
// BI_BITFIELDS; run-length files are refused with Unsupported. Every offset and
// row is checked against the data, and the colour table never holds more than
// 2^bits entries (missing ones are black).
#include "fileformats/pictures/picture_file.h"

namespace PictureFile {

class cBitmapFile : public cPictureFile {
 public:
  bool GetInfo(cPictureInfo& info, const char16_t* path) override;
  bool Load(Painter::cPicture& picture, const char16_t* path) override;
  // Writes 24-bit pictures as 24 bits and every other format as 32 bits,
  // bottom-up, without a colour table.
  bool Save(const Painter::cPicture& picture, const char16_t* path) override;
  // A packed bitmap ("BM" file header first) in memory: 8, 16, 24 or 32 bits.
  bool LoadFromMemory(Painter::cPicture& picture, const std::uint8_t* data, std::size_t size);

  // The reader behind both: fromFile adds 4-bit rows and turns an all-zero alpha
  // channel opaque.
  bool Parse(Painter::cPicture& picture, const std::uint8_t* data, std::size_t size, bool fromFile);
  // The file's bytes for a picture.
  static bool Encode(const Painter::cPicture& picture, std::vector<std::uint8_t>& out);
};

}  // namespace PictureFile
