// WBMP type 0: multi-byte width and height, then 1-bit rows top to bottom, most
// significant bit first, 1 white. Written from the colours composed over white, luma
// 128 and above white.
#include <cstring>

#include "fileformats/pictures/kit/kit_bytes.h"
#include "fileformats/pictures/kit/kit_image.h"

namespace PictureFile::Kit {

namespace {

// Seven bits a byte, high groups first, bit 7 set on every byte but the last.
bool ReadMultiByte(cByteReader& r, std::uint32_t& value) {
  value = 0;
  for (int i = 0; i < 5; ++i) {
    std::uint32_t b = 0;
    if (!r.U8(b)) return false;
    if (value > (0xFFFFFFFFu >> 7)) return false;
    value = value << 7 | (b & 0x7F);
    if (!(b & 0x80)) return true;
  }
  return false;
}

void PutMultiByte(std::vector<std::uint8_t>& out, std::uint32_t value) {
  std::uint8_t groups[5];
  int n = 0;
  do {
    groups[n++] = std::uint8_t(value & 0x7F);
    value >>= 7;
  } while (value);
  while (n-- > 0) out.push_back(std::uint8_t(groups[n] | (n ? 0x80 : 0)));
}

}  // namespace

bool DecodeWbmp(const std::uint8_t* data, std::size_t size, cImage& image, cImageInfo* info) {
  cByteReader r{data, size};
  std::uint32_t type = 1, fixed = 1, w = 0, h = 0;
  if (!ReadMultiByte(r, type) || type != 0 || !r.U8(fixed) || fixed != 0 || !ReadMultiByte(r, w) ||
      !ReadMultiByte(r, h))
    return image.Fail(PictureError::BadFormat);
  if (!image.CheckSize(w, h)) return false;
  if (info) {
    info->width = std::int32_t(w);
    info->height = std::int32_t(h);
    info->hasAlpha = false;
    return true;
  }
  const std::size_t rowBytes = (std::size_t(w) + 7) / 8;
  if (rowBytes * h > r.Left()) return image.Fail(PictureError::CutShort);
  if (!image.Create(std::int32_t(w), std::int32_t(h), 1)) return false;
  image.palette = {0x000000, 0xFFFFFF};
  // Bits past the width are cleared, so equal pictures have equal rows.
  const std::uint8_t last = std::uint8_t(0xFF00u >> (w % 8 ? w % 8 : 8));
  for (std::uint32_t y = 0; y < h; ++y) {
    std::uint8_t* row = image.Row(std::int32_t(h - 1 - y));
    std::memcpy(row, data + r.at + rowBytes * y, rowBytes);
    row[rowBytes - 1] &= last;
  }
  return true;
}

bool EncodeWbmp(cImage& image, std::vector<std::uint8_t>& out) {
  if (image.bpp != 24 && !image.IncreaseBpp(24)) return false;
  out = {0, 0};
  PutMultiByte(out, std::uint32_t(image.width));
  PutMultiByte(out, std::uint32_t(image.height));
  const std::size_t rowBytes = (std::size_t(image.width) + 7) / 8;
  for (std::int32_t y = image.height - 1; y >= 0; --y) {
    const std::size_t start = out.size();
    out.resize(start + rowBytes, 0);
    const std::uint8_t* p = image.Row(y);
    const std::uint8_t* a = image.HasAlpha() ? image.AlphaRow(y) : nullptr;
    for (std::int32_t x = 0; x < image.width; ++x, p += 3) {
      std::uint32_t c[3] = {p[0], p[1], p[2]};
      if (a)
        for (auto& v : c) v = (v * a[x] + 255 * (255 - a[x]) + 127) / 255;
      if (Luma(c[2], c[1], c[0]) >= 128) out[start + std::size_t(x >> 3)] |= std::uint8_t(0x80 >> (x & 7));
    }
  }
  return true;
}

}  // namespace PictureFile::Kit
