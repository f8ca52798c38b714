// Sun raster: a 32-byte big-endian header, an optional colour map in three planes
// (red, green, blue), then rows padded to 16 bits at 1, 8, 24 or 32 bits, plain (types
// 0, 1, and 3 with red first) or run-length coded with the 0x80 escape (type 2) over
// the whole data. At 1 bit without a map, 1 is black; at 8 bits, greys. At 32 bits the
// byte before each pixel's colours is its alpha, unless every one is 0. Written as
// type 1, 24 bits, no map.
#include <cstring>

#include "fileformats/pictures/kit/kit_bytes.h"
#include "fileformats/pictures/kit/kit_image.h"

namespace PictureFile::Kit {

namespace {

constexpr std::uint32_t kMagic = 0x59A66A95u;

std::size_t RasRowBytes(std::int64_t width, int depth) { return std::size_t(((width * depth + 15) / 16) * 2); }

// The 0x80 escape: 0x80 0 is one 0x80; 0x80 n v is n + 1 bytes of v. A run past the
// end of the image is cut there.
bool Unpack(const std::uint8_t* data, std::size_t size, std::uint8_t* out, std::size_t n) {
  std::size_t at = 0, i = 0;
  while (i < n) {
    if (at >= size) return false;
    const std::uint8_t c = data[at++];
    if (c != 0x80) {
      out[i++] = c;
      continue;
    }
    if (at >= size) return false;
    const std::size_t count = data[at++];
    if (count == 0) {
      out[i++] = 0x80;
      continue;
    }
    if (at >= size) return false;
    const std::uint8_t v = data[at++];
    const std::size_t take = count + 1 < n - i ? count + 1 : n - i;
    std::memset(out + i, v, take);
    i += take;
  }
  return true;
}

}  // namespace

bool DecodeRas(const std::uint8_t* data, std::size_t size, cImage& image, cImageInfo* info) {
  cByteReader r{data, size};
  std::uint32_t magic = 0, w = 0, h = 0, depth = 0, length = 0, type = 0, mapType = 0, mapLength = 0;
  if (!r.Be32(magic) || magic != kMagic || !r.Be32(w) || !r.Be32(h) || !r.Be32(depth) || !r.Be32(length) ||
      !r.Be32(type) || !r.Be32(mapType) || !r.Be32(mapLength))
    return image.Fail(PictureError::BadFormat);
  if (type > 3 || (depth != 1 && depth != 8 && depth != 24 && depth != 32) || mapType > 2)
    return image.Fail(PictureError::Unsupported);
  if (!image.CheckSize(w, h)) return false;
  if (mapLength > r.Left()) return image.Fail(PictureError::CutShort);
  if (info) {
    info->width = std::int32_t(w);
    info->height = std::int32_t(h);
    info->hasAlpha = depth == 32;
    return true;
  }
  const std::uint8_t* map = data + r.at;
  r.at += mapLength;
  const std::size_t rowBytes = RasRowBytes(w, int(depth));
  const std::size_t total = rowBytes * h;
  std::vector<std::uint8_t> unpacked;
  const std::uint8_t* pixels = data + r.at;
  // Three bytes give at most 256: data far too short is refused before any allocation.
  if (type == 2 && total / 86 > r.Left()) return image.Fail(PictureError::CutShort);
  if (type == 2) {
    unpacked.resize(total);
    if (!Unpack(data + r.at, r.Left(), unpacked.data(), total)) return image.Fail(PictureError::CutShort);
    pixels = unpacked.data();
  } else if (total > r.Left()) {
    return image.Fail(PictureError::CutShort);
  }
  const bool indexed = depth <= 8;
  if (!image.Create(std::int32_t(w), std::int32_t(h), indexed ? int(depth) : 24)) return false;
  if (indexed) {
    // A map's entries, black past its end; without one, white and black or greys.
    const std::size_t n = std::size_t(1) << depth;
    image.palette.assign(n, 0);
    if (mapType == 1 && mapLength >= 3) {
      const std::size_t entries = mapLength / 3;
      for (std::size_t i = 0; i < n && i < entries; ++i)
        image.palette[i] = std::uint32_t(map[2 * entries + i]) | std::uint32_t(map[entries + i]) << 8 |
                           std::uint32_t(map[i]) << 16;
    } else if (depth == 1) {
      image.palette[0] = 0xFFFFFF;
    } else {
      for (std::size_t i = 0; i < n; ++i) image.palette[i] = std::uint32_t(i) * 0x010101u;
    }
  }
  if (depth == 32 && !image.AddAlpha()) return false;
  bool anyAlpha = false;
  for (std::uint32_t y = 0; y < h; ++y) {
    const std::uint8_t* src = pixels + rowBytes * y;
    std::uint8_t* dst = image.Row(std::int32_t(h - 1 - y));
    if (indexed) {
      std::memcpy(dst, src, rowBytes < std::size_t(image.rowBytes) ? rowBytes : std::size_t(image.rowBytes));
      continue;
    }
    std::uint8_t* a = depth == 32 ? image.AlphaRow(std::int32_t(h - 1 - y)) : nullptr;
    for (std::uint32_t x = 0; x < w; ++x, dst += 3) {
      if (a) {
        a[x] = *src++;
        anyAlpha = anyAlpha || a[x] != 0;
      }
      const bool rgb = type == 3;
      dst[0] = src[rgb ? 2 : 0];
      dst[1] = src[1];
      dst[2] = src[rgb ? 0 : 2];
      src += 3;
    }
  }
  if (depth == 32 && !anyAlpha) std::memset(image.alpha.data(), 255, image.alpha.size());
  return true;
}

bool EncodeRas(cImage& image, std::vector<std::uint8_t>& out) {
  if (image.bpp != 24 && !image.IncreaseBpp(24)) return false;
  const std::size_t rowBytes = RasRowBytes(image.width, 24);
  out.clear();
  out.reserve(32 + rowBytes * std::size_t(image.height));
  for (std::uint32_t v : {kMagic, std::uint32_t(image.width), std::uint32_t(image.height), 24u,
                          std::uint32_t(rowBytes * std::size_t(image.height)), 1u, 0u, 0u})
    PutBe32(out, v);
  for (std::int32_t y = image.height - 1; y >= 0; --y) {
    const std::uint8_t* p = image.Row(y);
    out.insert(out.end(), p, p + std::size_t(image.width) * 3);
    out.resize(out.size() + rowBytes - std::size_t(image.width) * 3, 0);
  }
  return true;
}

}  // namespace PictureFile::Kit
