/*
 * Checks a bitmap held in memory and unpacks it into a 32-bit picture. The header fields are
 * range-checked and the bytes needed by the rows are worked out before any pixel is read, because
 * the copy loop tests nothing itself.
 */
#include "raster/bitmap_resource.h"

namespace Painter {

namespace {

std::uint32_t U32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t U16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

constexpr std::uint32_t kHeaderBytes = 40;
constexpr std::uint32_t kUncompressed = 0;  // BI_RGB

}  // namespace

bool DecodeBitmapResource(const std::uint8_t* data, std::size_t size, cPicture& picture) {
  if (!data || size < kHeaderBytes || U32(data) != kHeaderBytes) return false;
  const std::int64_t width = std::int32_t(U32(data + 4));
  const std::int64_t storedHeight = std::int32_t(U32(data + 8));
  const int bits = U16(data + 14);
  const std::uint32_t compression = U32(data + 16);
  const std::uint64_t tableEntries = U32(data + 32);
  if (bits != 16 && bits != 24 && bits != 32) return false;
  if (compression != kUncompressed) return false;
  // In 64 bits, negating a stored height of -2147483648 cannot overflow; the side limit then
  // rejects it.
  const std::int64_t height = storedHeight < 0 ? -storedHeight : storedHeight;
  if (width < 1 || width > kMaxPictureSide || height < 1 || height > kMaxPictureSide) return false;

  // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits take 15 bytes, stored as 16.
  const std::uint64_t rowBytes = (std::uint64_t(bits) * std::uint64_t(width) / 8 + 3) / 4 * 4;
  const std::uint64_t first = kHeaderBytes + 4 * tableEntries;
  // The offset is tested first, or size - first could wrap round to a huge number.
  if (first > size || rowBytes * std::uint64_t(height) > size - first) return false;

  cPicture decoded;
  if (!decoded.Create(std::int32_t(width), std::int32_t(height), Argb32)) return false;
  for (std::int64_t i = 0; i < height; ++i) {
    const std::uint8_t* s = data + first + std::uint64_t(i) * rowBytes;
    // A positive height means the bottom row is stored first: with height 3, stored row 0 lands in
    // row 2.
    std::uint8_t* d = decoded.Row(std::int32_t(storedHeight > 0 ? height - 1 - i : i));
    for (std::int64_t x = 0; x < width; ++x, d += 4) {
      if (bits == 16) {
        const std::uint32_t v = U16(s + 2 * x);
        // Scales 0..31 to 0..255, rounding down: 16 gives 131.
        d[2] = std::uint8_t(((v >> 11) & 31) * 255 / 31);
        d[1] = std::uint8_t(((v >> 5) & 63) * 255 / 63);
        d[0] = std::uint8_t((v & 31) * 255 / 31);
        d[3] = 255;
      } else if (bits == 24) {
        d[0] = s[3 * x];
        d[1] = s[3 * x + 1];
        d[2] = s[3 * x + 2];
        d[3] = 255;
      } else {
        d[0] = s[4 * x];
        d[1] = s[4 * x + 1];
        d[2] = s[4 * x + 2];
        d[3] = s[4 * x + 3];
      }
    }
  }
  picture = std::move(decoded);
  return true;
}

}  // namespace Painter
