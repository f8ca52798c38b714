// SKA: a 9-byte little-endian header (width, height, the byte 3, the word 0x01000000),
// 256 palette entries of red, green, blue, then one index a pixel, rows top to bottom.
// No transparency; trailing bytes are ignored.
#include <cstring>

#include "fileformats/pictures/kit/kit_bytes.h"
#include "fileformats/pictures/kit/kit_image.h"

namespace PictureFile::Kit {

namespace {

// Converts between SKA bytes and an indexed cImage. Decoding checks the header and data length
// before the picture is created, then either reports the dimensions alone or fills palette and
// pixels. Encoding first reduces a 24-bit image to 256 colours in place, so the caller's image
// changes. Both directions flip the rows, as row 0 of the image is the bottom one.
constexpr std::size_t kHeader = 9, kPalette = 768;

}  // namespace

bool DecodeSka(const std::uint8_t* data, std::size_t size, cImage& image, cImageInfo* info) {
  cByteReader r{data, size};
  std::uint32_t w = 0, h = 0, three = 0, constant = 0;
  if (!r.Le16(w) || !r.Le16(h) || !r.U8(three) || !r.Le32(constant) || three != 3 || constant != 0x01000000u ||
      w < 1 || h < 1 || w > 32767 || h > 32767)
    return image.Fail(PictureError::BadFormat);
  // Relies on the reads above failing below 9 bytes; the palette test then keeps the second
  // unsigned subtraction from wrapping. A 2 x 2 picture needs 9 + 768 + 4 = 781 bytes.
  if (size - kHeader < kPalette || size - kHeader - kPalette < std::size_t(w) * h)
    return image.Fail(PictureError::BadFormat);
  if (!image.CheckSize(w, h)) return false;
  if (info) {
    info->width = std::int32_t(w);
    info->height = std::int32_t(h);
    info->hasAlpha = false;
    return true;
  }
  if (!image.Create(std::int32_t(w), std::int32_t(h), 8)) return false;
  image.palette.resize(256);
  for (std::size_t i = 0; i < 256; ++i) {
    const std::uint8_t* c = data + kHeader + 3 * i;
    // Blue lands in the low byte: file bytes 0x10, 0x20, 0x30 become 0x102030.
    image.palette[i] = std::uint32_t(c[2]) | std::uint32_t(c[1]) << 8 | std::uint32_t(c[0]) << 16;
  }
  const std::uint8_t* p = data + kHeader + kPalette;
  for (std::uint32_t y = 0; y < h; ++y) std::memcpy(image.Row(std::int32_t(h - 1 - y)), p + std::size_t(w) * y, w);
  return true;
}

bool EncodeSka(cImage& image, std::vector<std::uint8_t>& out) {
  if (image.bpp == 24) {
    // Not through the adapter: the same reduction it would make.
    std::uint32_t table[256];
    cQuantizer quantizer(256, QuantizerColorBits(256));
    if (!quantizer.ProcessImage(image)) return image.Fail(PictureError::OutOfMemory);
    quantizer.SetColorTable(table);
    if (!image.DecreaseBpp(8, true, table, 256)) return false;
  }
  out.clear();
  PutLe16(out, std::uint32_t(image.width));
  PutLe16(out, std::uint32_t(image.height));
  out.push_back(3);
  PutLe32(out, 0x01000000u);
  for (int i = 0; i < 256; ++i) {
    const std::uint32_t c = image.GetPaletteColor(i);
    out.insert(out.end(), {std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c)});
  }
  // The 777 bytes of header and palette already written count towards the capacity, so they are
  // added to the pixel count.
  out.reserve(out.size() + std::size_t(image.width) * std::size_t(image.height));
  for (std::int32_t y = image.height - 1; y >= 0; --y) {
    const std::uint8_t* row = image.Row(y);
    for (std::int32_t x = 0; x < image.width; ++x) out.push_back(std::uint8_t(image.IndexAt(row, x)));
  }
  return true;
}

}  // namespace PictureFile::Kit
