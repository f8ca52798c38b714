// PSD, read only: the composite image after the colour mode data, the resources and
// the layer section, raw or PackBits with a table of row counts, 8 or 16 bits a
// sample (16 keeps the high byte), in grey, indexed, RGB or CMYK (stored as inverted
// inks, converted naively). The first channel past the colours is alpha only when the
// layer section's count is negative, the file's mark for merged transparency.
#include <cstring>

#include "fileformats/pictures/kit/kit_bytes.h"
#include "fileformats/pictures/kit/kit_image.h"

namespace PictureFile::Kit {

namespace {

enum Mode : std::uint32_t { kGrey = 1, kIndexed = 2, kRgb = 3, kCmyk = 4 };

// One PackBits row into exactly n bytes: n + 1 literals for 0..127, 1 - n copies of the
// next byte for -127..-1, -128 nothing. Short or overlong rows fail.
bool UnpackRow(const std::uint8_t* src, std::size_t size, std::uint8_t* out, std::size_t n) {
  std::size_t at = 0, i = 0;
  while (at < size) {
    const int c = std::int8_t(src[at++]);
    if (c >= 0) {
      const std::size_t count = std::size_t(c) + 1;
      if (count > size - at || count > n - i) return false;
      std::memcpy(out + i, src + at, count);
      at += count;
      i += count;
    } else if (c != -128) {
      const std::size_t count = std::size_t(1 - c);
      if (at >= size || count > n - i) return false;
      std::memset(out + i, src[at++], count);
      i += count;
    }
  }
  return i == n;
}

}  // namespace

bool DecodePsd(const std::uint8_t* data, std::size_t size, cImage& image, cImageInfo* info) {
  cByteReader r{data, size};
  std::uint32_t signature = 0, version = 0, channels = 0, h = 0, w = 0, depth = 0, mode = 0;
  if (!r.Be32(signature) || signature != 0x38425053u || !r.Be16(version) || !r.Skip(6) || !r.Be16(channels) ||
      !r.Be32(h) || !r.Be32(w) || !r.Be16(depth) || !r.Be16(mode))
    return image.Fail(PictureError::BadFormat);
  if (version == 2) return image.Fail(PictureError::Unsupported);  // the large-document variant
  if (version != 1 || channels < 1 || channels > 56) return image.Fail(PictureError::BadFormat);
  if (depth == 1 || depth == 32 || (mode != kGrey && mode != kIndexed && mode != kRgb && mode != kCmyk))
    return image.Fail(PictureError::Unsupported);
  if (depth != 8 && depth != 16) return image.Fail(PictureError::BadFormat);
  const std::uint32_t colours = mode == kRgb ? 3 : mode == kCmyk ? 4 : 1;
  if (channels < colours) return image.Fail(PictureError::BadFormat);
  if (!image.CheckSize(w, h)) return false;

  std::uint32_t modeLength = 0, resourceLength = 0, layerLength = 0;
  if (!r.Be32(modeLength) || !r.Has(modeLength)) return image.Fail(PictureError::CutShort);
  const std::uint8_t* modeData = data + r.at;
  r.at += modeLength;
  if (!r.Be32(resourceLength) || !r.Skip(resourceLength) || !r.Be32(layerLength) || !r.Has(layerLength))
    return image.Fail(PictureError::CutShort);
  bool mergedAlpha = false;
  if (layerLength >= 6) {
    cByteReader layers{data + r.at, layerLength};
    std::uint32_t infoLength = 0, count = 0;
    if (layers.Be32(infoLength) && infoLength >= 2 && layers.Be16(count)) mergedAlpha = std::int16_t(count) < 0;
  }
  r.at += layerLength;
  const bool alpha = mergedAlpha && mode != kIndexed && channels > colours;
  if (info) {
    info->width = std::int32_t(w);
    info->height = std::int32_t(h);
    info->hasAlpha = alpha;
    return true;
  }

  std::uint32_t compression = 0;
  if (!r.Be16(compression)) return image.Fail(PictureError::CutShort);
  if (compression > 1) return image.Fail(compression <= 3 ? PictureError::Unsupported : PictureError::BadFormat);
  const std::size_t sampleBytes = depth / 8, rowBytes = std::size_t(w) * sampleBytes;
  const std::uint32_t used = colours + (alpha ? 1 : 0);
  // Where each row of each channel used starts, and its stored length.
  const std::uint8_t* counts = nullptr;
  std::size_t packedStart = 0;
  if (compression == 0) {
    if (rowBytes * h * used > r.Left()) return image.Fail(PictureError::CutShort);
  } else {
    const std::size_t rows = std::size_t(channels) * h;
    if (rows * 2 > r.Left()) return image.Fail(PictureError::CutShort);
    counts = data + r.at;
    std::size_t sum = 0;
    for (std::size_t i = 0; i < rows; ++i) sum += std::size_t(counts[2 * i] << 8 | counts[2 * i + 1]);
    packedStart = r.at + rows * 2;
    if (sum > size - packedStart) return image.Fail(PictureError::BadFormat);
    // A row needs two bytes for every 128 it holds; shorter ones cannot be right.
    const std::size_t least = (rowBytes + 127) / 128 * 2;
    for (std::size_t i = 0; i < std::size_t(used) * h; ++i)
      if (std::size_t(counts[2 * i] << 8 | counts[2 * i + 1]) < least) return image.Fail(PictureError::BadFormat);
  }

  if (!image.Create(std::int32_t(w), std::int32_t(h), mode == kGrey || mode == kIndexed ? 8 : 24)) return false;
  if (alpha && !image.AddAlpha()) return false;
  if (mode == kGrey) {
    image.palette.resize(256);
    for (std::uint32_t i = 0; i < 256; ++i) image.palette[i] = i * 0x010101u;
  } else if (mode == kIndexed) {
    // Three planes of up to 256 entries; indices past them read black.
    const std::size_t n = modeLength / 3 < 256 ? modeLength / 3 : 256;
    image.palette.assign(256, 0);
    for (std::size_t i = 0; i < n; ++i)
      image.palette[i] = std::uint32_t(modeData[2 * n + i]) | std::uint32_t(modeData[n + i]) << 8 |
                         std::uint32_t(modeData[i]) << 16;
  }
  std::vector<std::uint8_t> planes;
  const bool cmyk = mode == kCmyk;
  if (cmyk) planes.resize(std::size_t(w) * h * 4);
  std::vector<std::uint8_t> row(rowBytes);
  std::size_t packedAt = packedStart;
  for (std::uint32_t c = 0; c < used; ++c)
    for (std::uint32_t y = 0; y < h; ++y) {
      const std::uint8_t* src;
      if (compression == 0) {
        src = data + r.at + (std::size_t(c) * h + y) * rowBytes;
      } else {
        const std::size_t i = std::size_t(c) * h + y;
        const std::size_t length = std::size_t(counts[2 * i] << 8 | counts[2 * i + 1]);
        if (!UnpackRow(data + packedAt, length, row.data(), rowBytes)) {
          image.Clear();
          return image.Fail(PictureError::BadFormat);
        }
        packedAt += length;
        src = row.data();
      }
      const std::int32_t k = std::int32_t(h - 1 - y);
      std::uint8_t* dst = c == colours ? image.AlphaRow(k) : image.Row(k);
      std::size_t step = 1, offset = 0;
      if (c < colours && cmyk) {
        dst = planes.data() + (std::size_t(k) * w) * 4;
        step = 4;
        offset = c;
      } else if (c < colours && mode == kRgb) {
        step = 3;
        offset = 2 - c;
      }
      for (std::uint32_t x = 0; x < w; ++x) dst[x * step + offset] = src[x * sampleBytes];
    }
  if (cmyk) {
    // The stored values are 255 minus the ink: colour = stored colour x stored black.
    for (std::int32_t y = 0; y < image.height; ++y) {
      const std::uint8_t* s = planes.data() + std::size_t(y) * w * 4;
      std::uint8_t* dst = image.Row(y);
      for (std::uint32_t x = 0; x < w; ++x, s += 4, dst += 3) {
        dst[2] = std::uint8_t((s[0] * s[3] + 127) / 255);
        dst[1] = std::uint8_t((s[1] * s[3] + 127) / 255);
        dst[0] = std::uint8_t((s[2] * s[3] + 127) / 255);
      }
    }
  }
  return true;
}

}  // namespace PictureFile::Kit
