/*
 * Turns pictures into clipboard byte blocks and back, in the private format and as DIBs. Both
 * decoders pass a header check first, ReadClipBlockHeader or ReadLayout, which compares the sizes
 * it reads with the block's real size before a pixel is touched. They then fill a local picture
 * and transfer it once complete, so no half-filled picture is handed over. The writers are given
 * no size: the caller allocates by ClipBlockSize or DibSize, and the writers repeat that
 * arithmetic, so the two must change together.
 */
#include "editor/clipboard_blocks.h"

#include <cstring>
#include <new>

namespace {

// The largest picture a block may describe: as the picture readers allow.
constexpr std::uint64_t kMaxPictureBytes = std::uint64_t(2) << 30;

// Built byte by byte, so the value is little-endian on every host and p needs no alignment: 28 00
// 00 00 reads as 40.
std::uint32_t U32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::int32_t I32(const std::uint8_t* p) { return static_cast<std::int32_t>(U32(p)); }
std::uint16_t U16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

void Put32(std::uint8_t* out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[i] = std::uint8_t(v >> (8 * i));
}
void Put16(std::uint8_t* out, std::uint32_t v) {
  out[0] = std::uint8_t(v);
  out[1] = std::uint8_t(v >> 8);
}

// Zero sides pass because an empty private block is legal; ReadLayout refuses them itself before
// it gets here.
bool SidesAllowed(std::int64_t w, std::int64_t h) {
  return w >= 0 && h >= 0 && w <= Painter::kMaxPictureSide && h <= Painter::kMaxPictureSide &&
         std::uint64_t(w) * std::uint64_t(h) * 4 <= kMaxPictureBytes;
}

// One channel of a bit-field mask: its shift and largest value.
struct cChannel {
  std::uint32_t mask = 0;
  int shift = 0;
  std::uint32_t max = 0;
  explicit cChannel(std::uint32_t m) : mask(m) {
    // A zero mask has no set bit to end the loop below; max stays 0 and Get then answers 0.
    if (!m) return;
    while (!((m >> shift) & 1)) ++shift;
    max = m >> shift;
  }
  std::uint8_t Get(std::uint32_t v) const {
    if (!max) return 0;
    // Scales to 0..255: with a 5-bit mask max is 31, so 31 gives 255 and 16 gives 4080 / 31 = 131.
    // The product is 64-bit because a wide mask would overflow 32 bits.
    return std::uint8_t(std::uint64_t((v & mask) >> shift) * 255 / max);
  }
};

// A mask of contiguous bits (or none).
bool Contiguous(std::uint32_t m) {
  if (!m) return true;
  while (!(m & 1)) m >>= 1;
  // With the low zeros gone, a solid run plus one shares no bit with it: 0x1F & 0x20 is 0, but 5 &
  // 6 is 4.
  return (m & (m + 1)) == 0;
}

}  // namespace

std::uint64_t ClipBlockSize(const cMvCopyPicture& copy) {
  const Painter::cPicture& p = copy.picture;
  if (p.IsEmpty()) return kClipBlockHeaderSize;
  return kClipBlockHeaderSize + std::uint64_t(p.width) * 4 * std::uint64_t(p.height);
}

void WriteClipBlock(const cMvCopyPicture& copy, bool objects, std::uint8_t* out) {
  const Painter::cPicture& p = copy.picture;
  const bool empty = p.IsEmpty();
  const std::uint64_t stride = empty ? 0 : std::uint64_t(p.width) * 4;
  const std::uint64_t rows = empty ? 0 : std::uint64_t(p.height);
  // Nine words in the order ReadClipBlockHeader reads them at offsets 0 to 32; 9 * 4 makes the 36
  // bytes of kClipBlockHeaderSize.
  const std::uint32_t header[9] = {std::uint32_t(copy.placement.left), std::uint32_t(copy.placement.top),
                                   std::uint32_t(copy.placement.right), std::uint32_t(copy.placement.bottom),
                                   objects ? 1u : 0u, kClipBlockFormat,
                                   empty ? 0u : std::uint32_t(p.width), empty ? 0u : std::uint32_t(p.height),
                                   std::uint32_t(stride)};
  for (std::uint32_t v : header) {
    Put32(out, v);
    out += 4;
  }
  // Row by row, since the block's rows are packed at width * 4 while the picture's own may lie
  // further apart.
  for (std::uint64_t y = 0; y < rows; ++y, out += stride) std::memcpy(out, p.Row(std::int32_t(y)), std::size_t(stride));
}

bool EncodeClipBlock(const cMvCopyPicture& copy, bool objects, std::vector<std::uint8_t>& out) {
  try {
    out.assign(std::size_t(ClipBlockSize(copy)), 0);
  } catch (const std::bad_alloc&) {
    out.clear();
    return false;
  }
  WriteClipBlock(copy, objects, out.data());
  return true;
}

bool ReadClipBlockHeader(const std::uint8_t* data, std::size_t size, cClipBlockHeader& header) {
  if (!data || size < kClipBlockHeaderSize) return false;
  cClipBlockHeader h;
  h.placement = {I32(data), I32(data + 4), I32(data + 8), I32(data + 12)};
  h.objects = U32(data + 16) != 0;
  h.format = U32(data + 20);
  h.width = I32(data + 24);
  h.height = I32(data + 28);
  h.stride = I32(data + 32);
  if (h.format != kClipBlockFormat || !SidesAllowed(h.width, h.height)) return false;
  // As the width is not negative here, equality also rules out a negative stride, which the
  // unsigned casts below and in DecodeClipBlock rely on.
  if (std::int64_t(h.stride) != std::int64_t(h.width) * 4) return false;
  // The subtraction cannot wrap, as the size was checked first. Spare bytes after the rows are
  // accepted, since a system block may be larger than was asked for.
  if (std::uint64_t(h.stride) * std::uint64_t(h.height) > size - kClipBlockHeaderSize) return false;
  header = h;
  return true;
}

bool DecodeClipBlock(const std::uint8_t* data, std::size_t size, cMvCopyPicture& out, bool* objects) {
  cClipBlockHeader h;
  if (!ReadClipBlockHeader(data, size, h)) return false;
  Painter::cPicture picture;
  // A sound block with a zero side still succeeds: the picture handed over is empty, and the
  // placement and flag are set.
  if (h.width > 0 && h.height > 0) {
    if (!picture.Create(h.width, h.height, Painter::Argb32)) return false;
    for (std::int32_t y = 0; y < h.height; ++y)
      std::memcpy(picture.Row(y), data + kClipBlockHeaderSize + std::size_t(h.stride) * std::size_t(y),
                  std::size_t(h.stride));
  }
  out.picture.TransferFrom(picture);
  out.placement = h.placement;
  if (objects) *objects = h.objects;
  return true;
}

namespace {

// What ReadLayout works out for DecodeDib. Offsets count from the start of the block and rowSize
// includes the padding; the masks stay 0 for 8 and 24 bits.
struct cDibLayout {
  cDibHeaderInfo info;
  std::uint32_t compression = 0;
  std::uint32_t masks[3] = {};
  std::size_t paletteOffset = 0;
  std::size_t paletteCount = 0;
  std::size_t pixelOffset = 0;
  std::size_t rowSize = 0;
};

// Moves offset past the header, masks and colour table, then checks that the rows fit in what
// remains. It fills l on the way, so after false l is only partly set and must not be used.
bool ReadLayout(const std::uint8_t* data, std::size_t size, cDibLayout& l) {
  if (!data || size < 40) return false;
  const std::uint32_t headerSize = U32(data);
  if (headerSize != 40 && headerSize != 108 && headerSize != 124) return false;
  if (size < headerSize) return false;
  const std::int32_t width = I32(data + 4);
  const std::int32_t height = I32(data + 8);
  if (U16(data + 12) != 1) return false;
  const std::uint16_t bits = U16(data + 14);
  l.compression = U32(data + 16);
  const std::uint32_t colorsUsed = U32(data + 32);
  // INT32_MIN is refused because its absolute value does not fit the int32 height kept in info.
  if (width <= 0 || height == 0 || height == INT32_MIN) return false;
  const std::int64_t absHeight = height < 0 ? -std::int64_t(height) : height;
  if (!SidesAllowed(width, absHeight)) return false;
  l.info = {width, std::int32_t(absHeight), bits, height < 0};
  std::size_t offset = headerSize;
  switch (bits) {
    case 8:
      if (l.compression != 0) return false;
      // With a 40-byte header and no count given, the palette starts at 40 and the pixels at 40 +
      // 256 * 4 = 1064.
      l.paletteCount = colorsUsed == 0 ? 256 : colorsUsed;
      if (l.paletteCount > 256) return false;
      l.paletteOffset = offset;
      offset += l.paletteCount * 4;
      break;
    case 16:
    case 32:
      if (l.compression == 0) {
        if (bits == 16) {
          l.masks[0] = 0x7C00;
          l.masks[1] = 0x03E0;
          l.masks[2] = 0x001F;
        } else {
          l.masks[0] = 0xFF0000;
          l.masks[1] = 0xFF00;
          l.masks[2] = 0xFF;
        }
      } else if (l.compression == 3) {
        // The masks sit inside a V4/V5 header, else right after the plain one.
        const std::size_t maskOffset = 40;
        // Only the plain header has its masks outside itself, so only there do they push the
        // pixels 12 bytes on.
        if (headerSize == 40) offset += 12;
        // So far a plain header has proved just 40 bytes, not the 12 read next.
        if (size < maskOffset + 12) return false;
        for (int i = 0; i < 3; ++i) {
          l.masks[i] = U32(data + maskOffset + 4 * i);
          if (!Contiguous(l.masks[i])) return false;
          if (bits == 16 && l.masks[i] > 0xFFFF) return false;
        }
      } else {
        return false;
      }
      // A colour table may still be listed after the masks.
      if (colorsUsed > 256) return false;
      // The limit of 256 entries keeps offset at 1148 or less, so these sums cannot overflow.
      offset += std::size_t(colorsUsed) * 4;
      break;
    case 24:
      if (l.compression != 0) return false;
      if (colorsUsed > 256) return false;
      offset += std::size_t(colorsUsed) * 4;
      break;
    default:
      return false;
  }
  l.pixelOffset = offset;
  // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 * 4 = 16 bytes,
  // one of them padding.
  l.rowSize = std::size_t((std::uint64_t(bits) * std::uint64_t(width) + 31) / 32 * 4);
  // Must come before the next check, whose unsigned subtraction would wrap if offset were past the
  // end.
  if (offset > size) return false;
  if (std::uint64_t(l.rowSize) * std::uint64_t(absHeight) > size - offset) return false;
  return true;
}

}  // namespace

// Shares ReadLayout with DecodeDib, so a DIB accepted here fails to decode only when its picture
// cannot be created.
bool ReadDibHeader(const std::uint8_t* data, std::size_t size, cDibHeaderInfo& info) {
  cDibLayout l;
  if (!ReadLayout(data, size, l)) return false;
  info = l.info;
  return true;
}

bool DecodeDib(const std::uint8_t* data, std::size_t size, Painter::cPicture& out) {
  out.Free();
  cDibLayout l;
  if (!ReadLayout(data, size, l)) return false;
  Painter::cPicture picture;
  if (!picture.Create(l.info.width, l.info.height, Painter::Argb32)) return false;
  const cChannel red(l.masks[0]), green(l.masks[1]), blue(l.masks[2]);
  for (std::int32_t y = 0; y < l.info.height; ++y) {
    // The output runs top first. In a bottom-up DIB 3 rows high, y = 0 takes stored row 2 and y =
    // 2 takes row 0.
    const std::int32_t sourceRow = l.info.topDown ? y : l.info.height - 1 - y;
    const std::uint8_t* src = data + l.pixelOffset + l.rowSize * std::size_t(sourceRow);
    std::uint8_t* dst = picture.Row(y);
    for (std::int32_t x = 0; x < l.info.width; ++x) {
      std::uint8_t* q = dst + 4 * x;
      switch (l.info.bitCount) {
        case 8: {
          const std::size_t index = src[x];
          // A palette may hold fewer than 256 entries while a pixel byte can reach 255; an index
          // past its end becomes black instead of reading pixel data as a colour.
          if (index < l.paletteCount) {
            const std::uint8_t* e = data + l.paletteOffset + 4 * index;
            q[0] = e[0];
            q[1] = e[1];
            q[2] = e[2];
          } else {
            q[0] = q[1] = q[2] = 0;
          }
          break;
        }
        case 16:
        case 32: {
          const std::uint32_t v = l.info.bitCount == 16 ? U16(src + 2 * x) : U32(src + 4 * x);
          q[0] = blue.Get(v);
          q[1] = green.Get(v);
          q[2] = red.Get(v);
          break;
        }
        default:
          q[0] = src[3 * x];
          q[1] = src[3 * x + 1];
          q[2] = src[3 * x + 2];
          break;
      }
      q[3] = 255;
    }
  }
  out.TransferFrom(picture);
  return true;
}

std::uint64_t DibSize(const Painter::cPicture& picture, bool v5) {
  if (picture.IsEmpty() || picture.format != Painter::Argb32) return 0;
  const std::uint64_t bits = v5 ? 32 : 24;
  const std::uint64_t rowSize = (bits * std::uint64_t(picture.width) + 31) / 32 * 4;
  // A 3 x 2 picture has 12-byte rows either way (9 + 3 padding, or 3 * 4), giving 40 + 24 = 64
  // bytes or 124 + 24 = 148.
  return (v5 ? 124 : 40) + rowSize * std::uint64_t(picture.height);
}

void WriteDib(const Painter::cPicture& picture, bool v5, std::uint8_t* out, const std::uint32_t* under) {
  const std::uint64_t size = DibSize(picture, v5);
  if (size == 0) return;
  const std::uint32_t bits = v5 ? 32 : 24;
  const std::uint64_t rowSize = (std::uint64_t(bits) * std::uint64_t(picture.width) + 31) / 32 * 4;
  const std::uint32_t headerSize = v5 ? 124 : 40;
  // Only the header is cleared, as the loop below writes every row byte. Fields not set here stay
  // 0, among them the colour count at 32, so the pixels follow the header directly.
  std::memset(out, 0, headerSize);
  std::uint8_t* h = out;
  Put32(h, headerSize);
  Put32(h + 4, std::uint32_t(picture.width));
  // A positive height marks the DIB as bottom-up, which is why the loop below starts from the
  // picture's last row.
  Put32(h + 8, std::uint32_t(picture.height));
  Put16(h + 12, 1);
  Put16(h + 14, bits);
  Put32(h + 16, v5 ? 3 : 0);
  Put32(h + 20, std::uint32_t(rowSize * std::uint64_t(picture.height)));
  if (v5) {
    Put32(h + 40, 0x00FF0000);
    Put32(h + 44, 0x0000FF00);
    Put32(h + 48, 0x000000FF);
    Put32(h + 52, 0xFF000000);
    Put32(h + 56, 0x73524742);  // LCS_sRGB; endpoints and gammas stay 0
    Put32(h + 108, 4);          // LCS_GM_IMAGES
  }
  // One row of the picture over the colour, by the picture's own blend.
  Painter::cPicture composed;
  // Without memory for the one-row picture, the DIB is still written, with the picture's own
  // colours and no background.
  if (!v5 && under && !composed.Create32(picture.width, 1)) under = nullptr;
  std::uint8_t* row = out + headerSize;
  for (std::int32_t y = picture.height - 1; y >= 0; --y, row += rowSize) {
    const std::uint8_t* source = picture.Row(y);
    if (v5) {
      std::memcpy(row, source, std::size_t(picture.width) * 4);
    } else {
      if (under) {
        // Refilled for each row, since the blend leaves the row before in it. The top byte is
        // forced to 255, so the background is opaque whatever alpha the caller passed.
        composed.Fill(*under | 0xFF000000u);
        composed.BlendRect({0, 0}, picture, {0, y, picture.width, y + 1});
        source = composed.Row(0);
      }
      // Copies three of each pixel's four bytes, leaving out the alpha.
      for (std::int32_t x = 0; x < picture.width; ++x) std::memcpy(row + 3 * x, source + 4 * x, 3);
    }
    // Zeroes the padding, which would otherwise keep whatever the caller's memory held; 32-bit
    // rows have none, so the length is then 0.
    std::memset(row + (v5 ? 4 : 3) * std::size_t(picture.width), 0,
                std::size_t(rowSize) - (v5 ? 4 : 3) * std::size_t(picture.width));
  }
}

// False, with out empty, both when the picture has no DIB form (empty or not Argb32) and when
// memory runs out.
bool EncodeDib(const Painter::cPicture& picture, bool v5, std::vector<std::uint8_t>& out) {
  out.clear();
  const std::uint64_t size = DibSize(picture, v5);
  if (size == 0) return false;
  try {
    out.assign(std::size_t(size), 0);
  } catch (const std::bad_alloc&) {
    out.clear();
    return false;
  }
  WriteDib(picture, v5, out.data());
  return true;
}
