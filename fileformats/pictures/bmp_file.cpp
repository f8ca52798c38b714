/*
 * Turns BMP bytes into pictures and pictures into BMP bytes. Load and LoadFromMemory both end in
 * Parse, which checks the header, sizes, masks and pixel range first and creates the picture only
 * once they fit the data. Plain rows are then copied as they are, while masked pixels are unpacked
 * channel by channel through cField. Save runs the other way: Encode builds the whole file in
 * memory, and nothing is written if that fails. GetInfo stands apart and reads just the first 54
 * bytes.
 */
#include "fileformats/pictures/bmp_file.h"

#include <cstring>

#include "foundation/file.h"

namespace PictureFile {

namespace {

// Built byte by byte, low byte first, so neither the host's byte order nor the alignment of p
// matters.
std::uint16_t U16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }
std::uint32_t U32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}
void Put16(std::vector<std::uint8_t>& v, std::uint32_t x) {
  v.push_back(std::uint8_t(x));
  v.push_back(std::uint8_t(x >> 8));
}
void Put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
  Put16(v, x);
  Put16(v, x >> 16);
}

// Gives 0 for a depth without a picture format, which callers test for; a 1-bit file therefore
// fails in Parse.
std::int32_t FormatForBits(int bits) {
  switch (bits) {
    case 4: return Painter::Indexed4;
    case 8: return Painter::Indexed8;
    case 16: return Painter::Rgb16;
    case 24: return Painter::Rgb24;
    case 32: return Painter::Argb32;
    default: return 0;
  }
}

// One channel of a bit-field pixel scaled to 0..255.
struct cField {
  explicit cField(std::uint32_t m) : mask(m) {
    // A zero mask has no set bit, so the shift loop below would never end; bits stays 0 and Get
    // answers 0.
    if (!mask) return;
    while (!((mask >> shift) & 1)) ++shift;
    std::uint32_t rest = mask >> shift;
    while (rest & 1) {
      ++bits;
      rest >>= 1;
    }
  }
  std::uint32_t Get(std::uint32_t v) const {
    if (!mask) return 0;
    // The field's bits repeated down from the top, as other readers widen them.
    const std::uint32_t x = (v & mask) >> shift;
    // Wide fields keep their top 8 bits: 1023 in a 10-bit field gives 1023 >> 2 = 255.
    if (bits >= 8) return x >> (bits - 8);
    std::uint32_t out = 0;
    // For 5 bits pos runs 3, -2: x = 16 gives 16 << 3 | 16 >> 2 = 132, and x = 31 gives 248 | 7 =
    // 255. A plain shift would stop at 248, short of full brightness.
    for (int pos = 8 - bits; pos > -bits; pos -= bits) out |= pos >= 0 ? x << pos : x >> -pos;
    return out & 255;
  }
  std::uint32_t mask, shift = 0;
  int bits = 0;
};

}  // namespace

bool cBitmapFile::GetInfo(cPictureInfo& info, const char16_t* path) {
  Storage::cFile file;
  if (!file.Open(path, u"rb")) return Fail(PictureError::CannotOpen);
  std::uint8_t h[54];
  if (!file.ReadBytes(h, sizeof h) || h[0] != 'B' || h[1] != 'M') return Fail(PictureError::BadFormat);
  info.width = std::int32_t(U32(h + 18));
  info.height = std::int32_t(U32(h + 22));
  const int bits = U16(h + 28);
  if (std::int32_t f = FormatForBits(bits); f && f != Painter::Indexed4) info.format = f;
  // Colour masks unpack into 32-bit pixels with alpha, as Load makes them.
  if (U32(h + 30) == 3 && (bits == 16 || bits == 32)) info.format = Painter::Argb32;
  return true;
}

bool cBitmapFile::Load(Painter::cPicture& picture, const char16_t* path) {
  std::vector<std::uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) return false;
  return Parse(picture, bytes.data(), bytes.size(), true);
}

bool cBitmapFile::LoadFromMemory(Painter::cPicture& picture, const std::uint8_t* data,
                                 std::size_t size) {
  return Parse(picture, data, size, false);
}

bool cBitmapFile::Parse(Painter::cPicture& picture, const std::uint8_t* d, std::size_t n,
                        bool fromFile) {
  error = PictureError::None;
  // The 54 bytes cover the fixed fields of both header kinds, so the header reads below need no
  // checks of their own and n - 14 cannot wrap.
  if (!d || n < 54 || d[0] != 'B' || d[1] != 'M') return Fail(PictureError::BadFormat);
  const std::uint32_t infoSize = U32(d + 14);
  const bool core = infoSize == 12;  // the old 12-byte header: 16-bit sides
  if (!core && (infoSize < 40 || infoSize > n - 14)) return Fail(PictureError::BadFormat);
  const std::int64_t width = core ? U16(d + 18) : std::int32_t(U32(d + 18));
  const std::int64_t rawHeight = core ? U16(d + 20) : std::int32_t(U32(d + 22));
  const int bits = core ? U16(d + 24) : U16(d + 28);
  const std::uint32_t compression = core ? 0 : U32(d + 30);
  const std::uint32_t colorsUsed = core ? 0 : U32(d + 46);
  const std::uint64_t pixelOffset = U32(d + 10);
  // A negative height marks rows stored top first. The 64-bit type lets even -2147483648 be
  // negated without overflow.
  const std::int64_t height = rawHeight < 0 ? -rawHeight : rawHeight;

  std::int32_t format = FormatForBits(bits);
  if (!format || (!fromFile && bits == 4)) return Fail(PictureError::Unsupported);
  if (compression == 1 || compression == 2) return Fail(PictureError::Unsupported);  // run-length
  const bool bitFields = compression == 3;
  if (compression != 0 && !bitFields) return Fail(PictureError::Unsupported);
  if (bitFields && bits != 16 && bits != 32) return Fail(PictureError::Unsupported);
  if (!CheckSize(width, height)) return false;

  std::uint32_t masks[4] = {0, 0, 0, 0};
  if (bitFields) {
    // Inside a larger header the masks follow the 40 bytes; after a 40-byte one too.
    const std::uint64_t at = 14 + 40;
    const int count = infoSize >= 56 ? 4 : 3;
    if (at + 4 * std::uint64_t(count) > n) return Fail(PictureError::BadFormat);
    for (int i = 0; i < count; ++i) masks[i] = U32(d + at + 4 * i);
    format = Painter::Argb32;
  }

  // Colour table: at most 2^bits entries, read where the header ends; missing
  // entries are black.
  std::vector<std::uint32_t> table;
  if (bits <= 8) {
    const std::uint64_t full = std::uint64_t(1) << bits;
    std::uint64_t count = colorsUsed ? colorsUsed : full;
    // The file may claim more colours than the depth can index: 300 in an 8-bit file is cut to
    // 256, which keeps the writes inside table.
    if (count > full) count = full;
    table.assign(full, 0);
    const std::uint64_t at = 14 + std::uint64_t(infoSize);
    const std::uint64_t entry = core ? 3 : 4;
    for (std::uint64_t i = 0; i < count && at + (i + 1) * entry <= n; ++i) {
      const std::uint8_t* e = d + at + i * entry;
      // Entries after the 12-byte header have three bytes, blue first, and get alpha 255 here;
      // four-byte entries are taken whole, fourth byte included.
      table[i] = core ? (0xFF000000u | std::uint32_t(e[2]) << 16 | std::uint32_t(e[1]) << 8 | e[0])
                      : U32(e);
    }
  }

  const std::uint64_t rowBytes = (std::uint64_t(width) * bits + 7) / 8;
  // Rows are padded to 4 bytes: 5 pixels of 24 bits take 15 bytes and a stride of 16, 5 pixels of
  // 4 bits take 3 bytes and a stride of 4.
  const std::uint64_t fileStride = (rowBytes + 3) & ~std::uint64_t(3);
  // Every row's pixel bytes must lie in the data (the last row's padding may be cut).
  if (pixelOffset > n || fileStride * std::uint64_t(height - 1) + rowBytes > n - pixelOffset)
    return Fail(PictureError::CutShort);

  // Up to here picture is untouched, so a file refused by the checks above leaves the caller's
  // picture as it was.
  if (!picture.Create(std::int32_t(width), std::int32_t(height), format) || !picture.pixels)
    return Fail(PictureError::OutOfMemory);
  picture.SetInfo(nullptr);
  if (bits <= 8)
    picture.SetPalette(table.data(), table.size());
  else
    picture.SetPalette(nullptr, 0);

  const cField red(masks[0]), green(masks[1]), blue(masks[2]), alpha(masks[3]);
  for (std::int64_t i = 0; i < height; ++i) {
    const std::uint8_t* src = d + pixelOffset + std::uint64_t(i) * fileStride;
    // Bottom-up files store the last row first: with height 3, file row 0 lands in picture row 2.
    std::uint8_t* dst = picture.Row(std::int32_t(rawHeight < 0 ? i : height - 1 - i));
    if (!bitFields) {
      // Just rowBytes are copied, since the last row's padding may lie past the end of the data.
      std::memcpy(dst, src, std::size_t(rowBytes));
      continue;
    }
    for (std::int64_t x = 0; x < width; ++x) {
      const std::uint32_t v = bits == 16 ? U16(src + 2 * x) : U32(src + 4 * x);
      std::uint8_t* p = dst + 4 * x;
      p[0] = std::uint8_t(blue.Get(v));
      p[1] = std::uint8_t(green.Get(v));
      p[2] = std::uint8_t(red.Get(v));
      p[3] = std::uint8_t(masks[3] ? alpha.Get(v) : 255);
    }
  }

  // An alpha channel that is entirely 0 counts as absent.
  if (fromFile && format == Painter::Argb32) {
    bool anyAlpha = false;
    for (std::int32_t y = 0; y < picture.height && !anyAlpha; ++y)
      for (std::int32_t x = 0; x < picture.width; ++x)
        if (picture.Row(y)[4 * x + 3]) {
          anyAlpha = true;
          break;
        }
    if (!anyAlpha) picture.SetOpaque();
  }
  return true;
}

// Fails for an empty picture, a failed conversion or a file too large for its 32-bit size field,
// all before out is cleared, so out then keeps its old content.
bool cBitmapFile::Encode(const Painter::cPicture& source, std::vector<std::uint8_t>& out) {
  if (source.IsEmpty()) return false;
  Painter::cPicture converted;
  const Painter::cPicture* p = &source;
  if (source.format != Painter::Rgb24 && source.format != Painter::Argb32 &&
      source.format != Painter::Rgb32) {
    converted.Assign(source);  // indexed and 16-bit pictures go out as 32 bits
    if (converted.IsEmpty()) return false;
    p = &converted;
  }
  const std::uint32_t b = std::uint32_t(Painter::FormatBytesPerPixel(p->format));
  const std::uint64_t stride = (std::uint64_t(p->width) * b + 3) & ~std::uint64_t(3);
  const std::uint64_t image = stride * std::uint64_t(p->height);
  if (image + 54 > 0xFFFFFFFFu) return false;
  out.clear();
  out.reserve(std::size_t(image + 54));
  out.push_back('B');
  out.push_back('M');
  Put32(out, std::uint32_t(54 + image));
  Put32(out, 0);
  Put32(out, 54);
  Put32(out, 40);
  Put32(out, std::uint32_t(p->width));
  Put32(out, std::uint32_t(p->height));
  Put16(out, 1);
  Put16(out, std::uint32_t(Painter::FormatBitsPerPixel(p->format)));
  Put32(out, 0);
  Put32(out, std::uint32_t(image));
  // These 16 zero bytes complete the 40-byte header and bring the total to 54, the pixel offset
  // written above.
  for (int i = 0; i < 4; ++i) Put32(out, 0);
  // The height went out positive, which means bottom-up, so the last row must come first.
  for (std::int32_t y = p->height - 1; y >= 0; --y) {
    const std::uint8_t* row = p->Row(y);
    out.insert(out.end(), row, row + std::size_t(p->width) * b);
    out.resize(out.size() + std::size_t(stride - std::uint64_t(p->width) * b), 0);
  }
  return true;
}

bool cBitmapFile::Save(const Painter::cPicture& picture, const char16_t* path) {
  error = PictureError::None;
  std::vector<std::uint8_t> bytes;
  // Encode is static and cannot set error, so each of its failures is reported as Unsupported.
  if (!Encode(picture, bytes)) return Fail(PictureError::Unsupported);
  return WriteWholeFile(path, bytes);
}

}  // namespace PictureFile
