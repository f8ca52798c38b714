/*
 * Reads and writes TGA pictures through byte buffers. Load brings the whole file into memory and
 * hands it to ParseImage, which checks the header, takes an optional colour map and unpacks the
 * rows into a new picture that replaces the caller's only at the very end. Save runs the other
 * way: Encode builds the complete file in a vector, through EncodeRleRow when packing is on, and
 * only then is it written. GetInfo reads the header alone.
 */
#include "fileformats/pictures/tga_file.h"

#include <cstring>
#include <utility>

#include "foundation/file.h"

namespace PictureFile {

namespace {

// Low byte first: the bytes 0x80 0x02 give 0x0280 = 640.
std::uint16_t U16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

std::int32_t FormatFor(int depth, int descriptor) {
  switch (depth) {
    case 8: return Painter::Indexed8;
    case 15: return Painter::Rgb555;
    case 16: return Painter::Rgb16;
    case 24: return Painter::Rgb24;
    // The descriptor's low four bits count the alpha bits; only a count of exactly 8 gives Argb32.
    case 32: return (descriptor & 15) == 8 ? Painter::Argb32 : Painter::Rgb32;
    default: return depth * 256;
  }
}

}  // namespace

// Success means only that 18 bytes could be read: size, depth and type are not checked, so
// ParseImage may still refuse the same file.
bool cTGAFile::GetInfo(cPictureInfo& info, const char16_t* path) {
  Storage::cFile file;
  if (!file.Open(path, u"rb")) return Fail(PictureError::CannotOpen);
  std::uint8_t h[18];
  if (!file.ReadBytes(h, sizeof h)) return Fail(PictureError::BadFormat);
  info.width = U16(h + 12);
  info.height = U16(h + 14);
  info.format = FormatFor(h[16], h[17]);
  return true;
}

bool cTGAFile::Load(Painter::cPicture& picture, const char16_t* path) {
  std::vector<std::uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) return false;
  if (bytes.empty()) return Fail(PictureError::BadFormat);
  return ParseImage(picture, bytes.data(), bytes.size());
}

bool cTGAFile::ParseImage(Painter::cPicture& picture, const std::uint8_t* d, std::size_t n) {
  error = PictureError::None;
  if (!d || n <= 18) return Fail(PictureError::BadFormat);
  const int depth = d[16], descriptor = d[17], type = d[2];
  if (depth != 8 && depth != 15 && depth != 16 && depth != 24 && depth != 32)
    return Fail(PictureError::Unsupported);
  const std::int32_t width = U16(d + 12), height = U16(d + 14);
  if (!CheckSize(width, height)) return false;
  const std::int32_t format = FormatFor(depth, descriptor);

  // Skips the header and an id text of d[0] bytes. at may already lie beyond n; the checks below
  // catch that before anything is read there.
  std::uint64_t at = 18 + std::uint64_t(d[0]);
  std::vector<std::uint32_t> table;
  if (d[1] == 1) {
    const std::uint32_t first = U16(d + 3), count = U16(d + 5), size = d[7];
    // Keeps table[first + i] inside its 256 slots; slots outside the stored range stay 0.
    if (first + count > 256) return Fail(PictureError::BadFormat);
    const std::uint32_t entry = size == 15 ? 2 : size / 8;
    if (size != 15 && size != 16 && size != 24 && size != 32) return Fail(PictureError::Unsupported);
    if (at + std::uint64_t(count) * entry > n) return Fail(PictureError::BadFormat);
    table.assign(256, 0);
    for (std::uint32_t i = 0; i < count; ++i, at += entry) {
      const std::uint8_t* e = d + at;
      std::uint32_t c;
      if (entry == 2) {
        const std::uint32_t w = U16(e);
        // Five bits per channel are multiplied by 8 and alpha is forced to 255: the word 0x7C00
        // has red 31, so c becomes 0xFFF80000.
        c = 0xFF000000u | (((w >> 10) & 31) * 8) << 16 | (((w >> 5) & 31) * 8) << 8 | (w & 31) * 8;
      } else if (entry == 3) {
        c = 0xFF000000u | std::uint32_t(e[2]) << 16 | std::uint32_t(e[1]) << 8 | e[0];
      } else {
        c = std::uint32_t(e[3]) << 24 | std::uint32_t(e[2]) << 16 | std::uint32_t(e[1]) << 8 | e[0];
      }
      table[first + i] = c;
    }
  } else if (depth == 8 && (type == 3 || type == 11)) {
    table.resize(256);  // greyscale: a grey ramp in place of the missing map
    for (std::uint32_t i = 0; i < 256; ++i) table[i] = 0xFF000000u | i << 16 | i << 8 | i;
  }

  const std::uint32_t bpp = depth == 15 ? 2 : std::uint32_t(depth) / 8;
  const std::uint64_t rowBytes = std::uint64_t(width) * bpp;
  const bool topDown = descriptor & 0x20;
  const bool rightToLeft = descriptor & 0x10;
  const bool packed = type == 9 || type == 10 || type == 11;
  // A file too short for the pixels its header claims is refused before any
  // pixel memory is taken: raw rows need all their bytes, and a packet of at
  // least 1 + bpp bytes gives at most 128 pixels.
  const std::uint64_t available = at < n ? n - at : 0;
  // With 300 bytes left and 3-byte pixels, packed data can hold at most 300 / 4 * 128 = 9600
  // pixels. The raw test is exact, which is why the raw copy further down needs no check of its
  // own.
  if (!packed ? available < rowBytes * std::uint64_t(height)
              : std::uint64_t(width) * std::uint64_t(height) > available / (1 + bpp) * 128)
    return Fail(PictureError::CutShort);

  // All work goes into a separate picture, so a packet cut short later leaves the caller's one as
  // it was.
  Painter::cPicture fresh;
  if (!fresh.Create(width, height, format) || !fresh.pixels) return Fail(PictureError::OutOfMemory);
  fresh.SetPalette(table.empty() ? nullptr : table.data(), table.size());
  for (std::int32_t y = 0; y < height; ++y) std::memset(fresh.Row(y), 0, std::size_t(fresh.stride));

  // Packet state survives the end of a row: a packet may go on into the next one.
  std::uint32_t left = 0;
  bool repeat = false;
  const std::uint8_t* value = nullptr;
  for (std::int32_t i = 0; i < height; ++i) {
    std::uint8_t* row = fresh.Row(topDown ? i : height - 1 - i);
    if (!packed) {
      std::memcpy(row, d + at, std::size_t(rowBytes));
      at += rowBytes;
    } else {
      for (std::int32_t x = 0; x < width; ++x) {
        if (left == 0) {  // DecodeRlePacket
          if (at >= n) return Fail(PictureError::CutShort);
          const std::uint8_t header = d[at++];
          repeat = header & 0x80;
          // The low seven bits hold the pixel count less one: header 0x83 repeats one pixel 4
          // times, 0x02 announces 3 separate pixels.
          left = (header & 0x7F) + 1u;
          if (repeat) {
            // at is at most n here, so the unsigned n - at cannot wrap.
            if (bpp > n - at) return Fail(PictureError::CutShort);
            value = d + at;
            at += bpp;
          }
        }
        if (!repeat) {
          if (bpp > n - at) return Fail(PictureError::CutShort);
          value = d + at;
          at += bpp;
        }
        // value points into d. A repeat packet leaves it in place for all its pixels, even across
        // rows; a literal one moves it on for each pixel.
        std::memcpy(row + std::uint64_t(x) * bpp, value, bpp);
        --left;
      }
    }
    if (rightToLeft)  // the row was stored from its right end
      for (std::int32_t a = 0, b = width - 1; a < b; ++a, --b)
        for (std::uint32_t k = 0; k < bpp; ++k)
          std::swap(row[std::uint64_t(a) * bpp + k], row[std::uint64_t(b) * bpp + k]);
  }
  picture = std::move(fresh);
  return true;
}

// Walks the row once with three states: Pending holds one pixel whose successor is not yet
// compared, Run and Literal hold a growing packet that begins at start. The pixels A A A B C give
// a run of 3 (0x82, A), then a literal of 2 (0x01, B, C).
void cTGAFile::EncodeRleRow(const std::uint8_t* row, std::int32_t width, int bpp,
                            std::vector<std::uint8_t>& out) {
  auto px = [&](std::int32_t i) { return row + std::size_t(i) * bpp; };
  auto same = [&](std::int32_t a, std::int32_t b) { return std::memcmp(px(a), px(b), bpp) == 0; };
  auto emitRun = [&](std::int32_t start, std::int32_t count) {
    out.push_back(std::uint8_t((count - 1) | 0x80));
    out.insert(out.end(), px(start), px(start) + bpp);
  };
  auto emitLiteral = [&](std::int32_t start, std::int32_t count) {
    out.push_back(std::uint8_t(count - 1));
    out.insert(out.end(), px(start), px(start) + std::size_t(count) * bpp);
  };
  if (width <= 0) return;
  enum { Pending, Run, Literal } state = Pending;
  std::int32_t start = 0, count = 1;
  for (std::int32_t i = 1; i < width; ++i) {
    switch (state) {
      case Pending:
        state = same(i, i - 1) ? Run : Literal;
        count = 2;
        break;
      case Run:
        // A header stores count - 1 in seven bits, so 128 is the longest packet; a longer run goes
        // on in a new one.
        if (same(i, i - 1) && count < 128) {
          ++count;
        } else {
          emitRun(start, count);
          state = Pending;
          start = i;
          count = 1;
        }
        break;
      case Literal:
        // The first of two equal pixels has already joined the literal: A B B B ends the literal A
        // B at the second B, and a run of 2 follows.
        if (!same(i, i - 1) && count < 128) {
          ++count;
        } else {
          // The pixels before the current one; the current one starts afresh.
          emitLiteral(start, i - start);
          state = Pending;
          start = i;
          count = 1;
        }
        break;
    }
  }
  // Pending here means one last pixel without a successor, which goes out as a literal of 1.
  if (state == Run)
    emitRun(start, count);
  else
    emitLiteral(start, width - start);
}

bool cTGAFile::Encode(const Painter::cPicture& p, std::vector<std::uint8_t>& out) {
  const int bits = Painter::FormatBitsPerPixel(p.format);
  if (p.IsEmpty() || (bits != 8 && bits != 16 && bits != 24 && bits != 32))
    return Fail(PictureError::Unsupported);
  const bool packed = options.quality != 0;
  const bool mapped = bits == 8;
  out.clear();
  // The leading 12 is the length of the id text that follows the header, and 0x20 marks the rows
  // as top-down, the order in which they are written below.
  const std::uint8_t header[18] = {12,
                                   std::uint8_t(mapped ? 1 : 0),
                                   std::uint8_t(mapped ? (packed ? 9 : 1) : (packed ? 10 : 2)),
                                   0, 0, 0, 1, 24, 0, 0, 0, 0,
                                   std::uint8_t(p.width), std::uint8_t(p.width >> 8),
                                   std::uint8_t(p.height), std::uint8_t(p.height >> 8),
                                   std::uint8_t(bits), 0x20};
  out.insert(out.end(), header, header + 18);
  out.insert(out.end(), kImageId, kImageId + 12);
  if (mapped) {
    for (std::uint64_t i = 0; i < 256; ++i) {
      // The file's map has a fixed 256 entries, so a shorter palette is filled up with black;
      // alpha is not stored.
      const std::uint32_t c = i < p.palette.count ? p.palette.At(i) : 0;
      out.push_back(std::uint8_t(c));
      out.push_back(std::uint8_t(c >> 8));
      out.push_back(std::uint8_t(c >> 16));
    }
  }
  const std::size_t rowBytes = std::size_t(p.width) * (bits / 8);
  for (std::int32_t y = 0; y < p.height; ++y) {
    if (packed)
      EncodeRleRow(p.Row(y), p.width, bits / 8, out);
    else
      out.insert(out.end(), p.Row(y), p.Row(y) + rowBytes);
  }
  return true;
}

bool cTGAFile::Save(const Painter::cPicture& picture, const char16_t* path) {
  error = PictureError::None;
  std::vector<std::uint8_t> bytes;
  if (!Encode(picture, bytes)) return false;
  return WriteWholeFile(path, bytes);
}

}  // namespace PictureFile
