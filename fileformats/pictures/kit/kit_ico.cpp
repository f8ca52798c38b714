// ICO and CUR: the directory's first entry, a PNG stream or a bitmap without its file
// header (height doubled for the AND mask) at 1, 4, 8, 24 or 32 bits, the last also
// with bit fields. The mask is the transparency; a 32-bit entry uses its own alpha
// unless every alpha byte is 0. Icons
// are written as one 32-bit entry with its mask.
#include <cstring>

#include "fileformats/pictures/kit/kit_bytes.h"
#include "fileformats/pictures/kit/kit_image.h"

namespace PictureFile::Kit {

namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 13, 10, 26, 10};

// Reads four bytes low byte first, whatever the machine's own byte order or the pointer's
// alignment. It checks no bounds, so the caller must have proved that p[3] lies inside the entry.
std::uint32_t Le32At(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// Rows are padded to whole 32-bit units: 17 pixels at 1 bit need 4 bytes, 33 need 8, and 10 pixels
// at 24 bits (240 bits) need 32.
std::size_t BitmapRowBytes(std::int64_t width, int bits) { return std::size_t(((width * bits + 31) / 32) * 4); }

// One channel of a 32-bit pixel under its mask, widened or cut to 8 bits; 0 without a mask.
struct cField {
  std::uint32_t mask = 0;
  int shift = 0, bits = 0;
  // Finds the lowest set bit (shift) and the distance from there to the highest (bits): 0x00FF0000
  // gives 16 and 8. A zero mask must return first, as the search for a set bit would not end.
  explicit cField(std::uint32_t m) : mask(m) {
    if (!m) return;
    while (!((m >> shift) & 1)) ++shift;
    for (std::uint32_t rest = m >> shift; rest; rest >>= 1) ++bits;
  }
  // Fields of 8 bits or more keep their top 8; narrower ones are scaled so that the largest value
  // becomes 255. In a 5-bit field 16 becomes 16 * 255 / 31 = 131 and 31 becomes 255.
  std::uint8_t Of(std::uint32_t v) const {
    if (!mask) return 0;
    const std::uint32_t x = (v & mask) >> shift;
    if (bits >= 8) return std::uint8_t(x >> (bits - 8));
    return std::uint8_t(x * 255 / ((1u << bits) - 1));
  }
};

}  // namespace

bool DecodeIco(const std::uint8_t* data, std::size_t size, cImage& image, cImageInfo* info) {
  cByteReader r{data, size};
  std::uint32_t reserved = 0, type = 0, count = 0;
  if (!r.Le16(reserved) || !r.Le16(type) || !r.Le16(count) || reserved != 0 || (type != 1 && type != 2) ||
      count == 0)
    return image.Fail(PictureError::BadFormat);
  std::uint32_t entrySize = 0, offset = 0;
  // The skipped 8 bytes are the entry's own sides, colour count, planes and depth. The picture's
  // real sides and depth are taken from the PNG or bitmap header instead.
  if (!r.Skip(8) || !r.Le32(entrySize) || !r.Le32(offset)) return image.Fail(PictureError::BadFormat);
  // The offset is tested before it is subtracted, so the unsigned difference cannot wrap. At least
  // 8 bytes are required because the signature compare below reads that many.
  if (offset > size || entrySize > size - offset || entrySize < 8) return image.Fail(PictureError::BadFormat);
  const std::uint8_t* entry = data + offset;
  if (std::memcmp(entry, kPngSignature, 8) == 0) return DecodePng(entry, entrySize, image, info);

  cByteReader b{entry, entrySize};
  std::uint32_t headerSize = 0, w = 0, h2 = 0, planes = 0, bits = 0, compression = 0, used = 0;
  if (!b.Le32(headerSize) || headerSize < 40 || !b.Le32(w) || !b.Le32(h2) || !b.Le16(planes) || !b.Le16(bits) ||
      !b.Le32(compression) || !b.Skip(12) || !b.Le32(used))
    return image.Fail(PictureError::BadFormat);
  // The sides are signed in the file. Read as signed, a negative height is refused by the next
  // test and a negative width by CheckSize, instead of turning into huge values.
  const std::int64_t width = std::int32_t(w), doubled = std::int32_t(h2);
  if (doubled <= 0 || (doubled & 1)) return image.Fail(PictureError::BadFormat);
  const std::int64_t height = doubled / 2;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return image.Fail(PictureError::Unsupported);
  if (compression != 0 && !(compression == 3 && bits == 32)) return image.Fail(PictureError::Unsupported);
  if (!image.CheckSize(width, height)) return false;
  // A header query ends here, before the tables and rows are measured. hasAlpha is true at every
  // depth because the full decode below adds an alpha plane to each bitmap it creates.
  if (info) {
    info->width = std::int32_t(width);
    info->height = std::int32_t(height);
    info->hasAlpha = true;
    return true;
  }
  // The colour table, then the colour rows and the mask rows, bottom row first.
  std::size_t at = headerSize;
  std::size_t colours = 0;
  if (bits <= 8) {
    // A count of 0 stands for the full table, 16 entries at 4 bits. The limit of 256 is the size
    // of the local palette that the loop further down fills.
    colours = used ? used : (std::size_t(1) << bits);
    if (colours > 256) return image.Fail(PictureError::BadFormat);
  }
  if (compression == 3 && headerSize == 40) at += 12;  // the three channel masks follow
  const std::size_t xorRow = BitmapRowBytes(width, int(bits)), andRow = BitmapRowBytes(width, 1);
  const std::size_t xorAt = at + colours * 4, andAt = xorAt + xorRow * std::size_t(height);
  // xorAt is tested before it is subtracted from entrySize, so the room left for the colour rows
  // cannot wrap below zero. The reads of the table and the colour rows below rely on this test.
  if (at > entrySize || xorAt > entrySize || xorRow * std::size_t(height) > entrySize - xorAt)
    return image.Fail(PictureError::CutShort);
  // A missing or short mask is accepted at 32 bits, where the pixels can carry alpha themselves;
  // at lower depths the mask is the sole source of transparency.
  const bool haveMask = andAt <= entrySize && andRow * std::size_t(height) <= entrySize - andAt;
  if (!haveMask && bits != 32) return image.Fail(PictureError::CutShort);

  // Bit fields: the red, green and blue masks at 40 (after a 40-byte header, or inside
  // a longer one, which from 56 bytes holds the alpha mask at 52 too). Plain 32 bits
  // are blue, green, red and alpha bytes.
  std::uint32_t masks[4] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u};
  if (compression == 3) {
    // The three colour masks end at byte 52 and the alpha mask at 56, so these lengths must be
    // there before Le32At reads them.
    if (entrySize < 52 || (headerSize >= 56 && entrySize < 56)) return image.Fail(PictureError::CutShort);
    for (int i = 0; i < 3; ++i) masks[i] = Le32At(entry + 40 + 4 * i);
    // Without an alpha mask in the header, the top byte serves as alpha, less any bits the colour
    // masks claim. If nothing is left, alphaField gives 0 for each pixel and the AND mask decides.
    masks[3] = headerSize >= 56 ? Le32At(entry + 52) : 0xFF000000u & ~(masks[0] | masks[1] | masks[2]);
  }
  const cField red(masks[0]), green(masks[1]), blue(masks[2]), alphaField(masks[3]);
  std::uint32_t palette[256] = {};  // indices past a short table read black
  for (std::size_t i = 0; i < colours; ++i) {
    const std::uint8_t* c = entry + at + i * 4;
    palette[i] = std::uint32_t(c[0]) | std::uint32_t(c[1]) << 8 | std::uint32_t(c[2]) << 16;
  }
  if (!image.Create(std::int32_t(width), std::int32_t(height), 24) || !image.AddAlpha()) return false;
  bool anyAlpha = false;
  // Both the file and cImage store the bottom row first, so row y goes to row y without a flip.
  for (std::int32_t y = 0; y < image.height; ++y) {
    const std::uint8_t* src = entry + xorAt + xorRow * std::size_t(y);
    std::uint8_t* dst = image.Row(y);
    std::uint8_t* a = image.AlphaRow(y);
    for (std::int32_t x = 0; x < image.width; ++x, dst += 3) {
      std::uint32_t c = 0;
      switch (bits) {
        // The leftmost pixel sits in the highest bit: x = 10 is read from byte 1, shifted right by
        // 5. At 4 bits the even pixel is the high half of the byte.
        case 1: c = palette[(src[x >> 3] >> (7 - (x & 7))) & 1]; break;
        case 4: c = palette[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 15]; break;
        case 8: c = palette[src[x]]; break;
        case 24:
          c = std::uint32_t(src[3 * x]) | std::uint32_t(src[3 * x + 1]) << 8 | std::uint32_t(src[3 * x + 2]) << 16;
          break;
        default: {
          const std::uint8_t* p = src + 4 * x;
          const std::uint32_t v = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                                  std::uint32_t(p[3]) << 24;
          // Packed with blue lowest, as the palette entries and 24-bit pixels are, so the three
          // stores after the switch serve every depth.
          c = std::uint32_t(blue.Of(v)) | std::uint32_t(green.Of(v)) << 8 | std::uint32_t(red.Of(v)) << 16;
          a[x] = alphaField.Of(v);
          anyAlpha = anyAlpha || a[x] != 0;
        }
      }
      dst[0] = std::uint8_t(c);
      dst[1] = std::uint8_t(c >> 8);
      dst[2] = std::uint8_t(c >> 16);
    }
  }
  // One pixel with alpha above 0 is enough to keep the alpha already stored. Otherwise the pass
  // below overwrites the whole plane, from the mask or, if there is none, with 255.
  if (bits == 32 && anyAlpha) return true;
  for (std::int32_t y = 0; y < image.height; ++y) {
    std::uint8_t* a = image.AlphaRow(y);
    if (!haveMask) {
      std::memset(a, 255, std::size_t(image.width));
      continue;
    }
    const std::uint8_t* mask = entry + andAt + andRow * std::size_t(y);
    // A set mask bit means transparent, the reverse of alpha, hence 0 for 1 and 255 for 0.
    for (std::int32_t x = 0; x < image.width; ++x) a[x] = ((mask[x >> 3] >> (7 - (x & 7))) & 1) ? 0 : 255;
  }
  return true;
}

// Writes the sizes before the data they describe, so they are computed up front and must match
// what the two row loops append. The caller's image is changed if it is indexed, since it is
// raised to 24 bits in place. A failed allocation is left to throw; cImage::Encode catches it.
bool EncodeIco(cImage& image, std::vector<std::uint8_t>& out) {
  // The directory stores each side in one byte, with 0 for 256, so a larger side cannot be
  // expressed.
  if (image.width > 256 || image.height > 256) return image.Fail(PictureError::Unsupported);
  if (image.bpp != 24 && !image.IncreaseBpp(24)) return false;
  const std::size_t w = std::size_t(image.width), h = std::size_t(image.height);
  const std::size_t andRow = BitmapRowBytes(image.width, 1);
  // Header, 32-bit colour rows (which need no padding) and padded mask rows. A 16 x 16 icon takes
  // 40 + 1024 + 64 = 1128 bytes, and 1150 with the directory.
  const std::size_t bytes = 40 + w * h * 4 + andRow * h;
  out.reserve(22 + bytes);
  PutLe16(out, 0);
  PutLe16(out, 1);
  PutLe16(out, 1);
  out.push_back(std::uint8_t(w & 255));  // 256 is stored as 0
  out.push_back(std::uint8_t(h & 255));
  out.push_back(0);
  out.push_back(0);
  PutLe16(out, 1);
  PutLe16(out, 32);
  PutLe32(out, std::uint32_t(bytes));
  // The bitmap starts right after the 6-byte header and the single 16-byte entry.
  PutLe32(out, 22);
  PutLe32(out, 40);
  PutLe32(out, std::uint32_t(w));
  // Twice the height, for the colour rows and the mask rows together; DecodeIco halves it again.
  PutLe32(out, std::uint32_t(h * 2));
  PutLe16(out, 1);
  PutLe16(out, 32);
  PutLe32(out, 0);
  PutLe32(out, std::uint32_t(w * h * 4 + andRow * h));
  for (int i = 0; i < 4; ++i) PutLe32(out, 0);
  const bool alpha = image.HasAlpha();
  for (std::int32_t y = 0; y < image.height; ++y) {
    const std::uint8_t* src = image.Row(y);
    for (std::int32_t x = 0; x < image.width; ++x, src += 3)
      out.insert(out.end(), {src[0], src[1], src[2], alpha ? image.AlphaRow(y)[x] : std::uint8_t(255)});
  }
  for (std::int32_t y = 0; y < image.height; ++y) {
    const std::size_t start = out.size();
    // New mask bytes start at 0, which is opaque and also serves as padding. A bit is set just for
    // alpha 0, so partly transparent pixels stay unmasked: x = 10 sets 0x20 in byte 1. A picture
    // with alpha 0 throughout survives a round trip because DecodeIco then falls back to this
    // mask.
    out.resize(start + andRow, 0);
    if (!alpha) continue;
    const std::uint8_t* a = image.AlphaRow(y);
    for (std::int32_t x = 0; x < image.width; ++x)
      if (a[x] == 0) out[start + std::size_t(x >> 3)] |= std::uint8_t(0x80 >> (x & 7));
  }
  return true;
}

}  // namespace PictureFile::Kit
