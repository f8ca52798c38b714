// PGX: the line "PG ML|LM +|- depth width height", then one sample a pixel in 1 byte
// (depth up to 8) or 2 (up to 16), ML big-endian, LM little-endian; "-" samples are
// signed and shifted up by half the range. Read as 8-bit greys, v x 255 / (2^depth - 1);
// written as "PG ML + 8".
#include <cstring>
#include <string>

#include "fileformats/pictures/kit/kit_bytes.h"
#include "fileformats/pictures/kit/kit_image.h"

namespace PictureFile::Kit {

namespace {

bool Blank(std::uint8_t c) { return c == ' ' || c == '\t'; }

}  // namespace

bool DecodePgx(const std::uint8_t* data, std::size_t size, cImage& image, cImageInfo* info) {
  if (size < 6 || std::memcmp(data, "PG", 2) != 0) return image.Fail(PictureError::BadFormat);
  std::size_t at = 2;
  auto skip = [&] {
    while (at < size && Blank(data[at])) ++at;
  };
  // Reads one decimal field after optional blanks and fails if there is no digit. The cap is
  // tested after each digit, so v never exceeds 167772159 before the test and cannot wrap.
  auto number = [&](std::uint32_t& v) {
    skip();
    if (at >= size || data[at] < '0' || data[at] > '9') return false;
    v = 0;
    while (at < size && data[at] >= '0' && data[at] <= '9') {
      v = v * 10 + std::uint32_t(data[at++] - '0');
      if (v > 0xFFFFFFu) return false;
    }
    return true;
  };
  skip();
  if (size - at < 2) return image.Fail(PictureError::BadFormat);
  bool bigEndian = false;
  if (data[at] == 'M' && data[at + 1] == 'L')
    bigEndian = true;
  else if (!(data[at] == 'L' && data[at + 1] == 'M'))
    return image.Fail(PictureError::BadFormat);
  at += 2;
  skip();
  bool sign = false;
  // The sign may be left out, which means unsigned; no blank is needed between it and the depth.
  if (at < size && (data[at] == '+' || data[at] == '-')) sign = data[at++] == '-';
  std::uint32_t depth = 0, w = 0, h = 0;
  // The fields are read in file order, stopping at the first bad one. A depth of 0 would make max
  // zero, the divisor below, and shift by -1 for half.
  if (!number(depth) || !number(w) || !number(h) || depth == 0) return image.Fail(PictureError::BadFormat);
  if (depth > 16) return image.Fail(PictureError::Unsupported);
  skip();
  if (at < size && data[at] == '\r') ++at;
  // Exactly one line end is consumed, since the next byte is already a sample and may itself look
  // like a blank or newline.
  if (at >= size || data[at] != '\n') return image.Fail(PictureError::BadFormat);
  ++at;
  if (!image.CheckSize(w, h)) return false;
  if (info) {
    info->width = std::int32_t(w);
    info->height = std::int32_t(h);
    info->hasAlpha = false;
    return true;
  }
  const std::size_t sampleBytes = depth > 8 ? 2 : 1;
  // Checked before the picture is allocated, and it lets the loop below read without bounds tests;
  // bytes after the last sample are ignored.
  if (std::size_t(w) * h * sampleBytes > size - at) return image.Fail(PictureError::CutShort);
  if (!image.Create(std::int32_t(w), std::int32_t(h), 8)) return false;
  image.palette.resize(256);
  for (std::uint32_t i = 0; i < 256; ++i) image.palette[i] = i * 0x010101u;
  const std::int64_t max = (std::int64_t(1) << depth) - 1, half = std::int64_t(1) << (depth - 1);
  const std::uint8_t* p = data + at;
  for (std::uint32_t y = 0; y < h; ++y) {
    std::uint8_t* dst = image.Row(std::int32_t(h - 1 - y));
    for (std::uint32_t x = 0; x < w; ++x, p += sampleBytes) {
      std::int64_t v = p[0];
      if (sampleBytes == 2) v = bigEndian ? (p[0] << 8 | p[1]) : (p[1] << 8 | p[0]);
      // The sign is extended from the stored 8 or 16 bits, not from the depth. At depth 12, half
      // is 2048, so -2048 becomes 0 and 2047 becomes 4095.
      if (sign) v = (sampleBytes == 2 ? std::int64_t(std::int16_t(v)) : std::int64_t(std::int8_t(v))) + half;
      // A stored byte can exceed a smaller depth: at depth 4 a byte of 200 is held to 15, keeping
      // the result within 255.
      v = v < 0 ? 0 : v > max ? max : v;
      // The division truncates: at depth 12 a sample of 2048 gives 522240 / 4095 = 127.
      dst[x] = std::uint8_t(v * 255 / max);
    }
  }
  return true;
}

// Works from 24-bit or palette pixels without converting the image first; an alpha plane is not
// written.
bool EncodePgx(cImage& image, std::vector<std::uint8_t>& out) {
  const std::string header =
      "PG ML + 8 " + std::to_string(image.width) + " " + std::to_string(image.height) + "\n";
  out.assign(header.begin(), header.end());
  out.reserve(out.size() + std::size_t(image.width) * std::size_t(image.height));
  // Rows are stored bottom-up, so counting down writes the top line first, as DecodePgx reads it.
  for (std::int32_t y = image.height - 1; y >= 0; --y) {
    const std::uint8_t* row = image.Row(y);
    for (std::int32_t x = 0; x < image.width; ++x) {
      std::uint32_t c;
      if (image.bpp == 24)
        c = std::uint32_t(row[3 * x]) | std::uint32_t(row[3 * x + 1]) << 8 | std::uint32_t(row[3 * x + 2]) << 16;
      else
        c = image.GetPaletteColor(image.IndexAt(row, x));
      // Both branches leave red in bits 16 to 23 and blue in the lowest byte. Samples follow one
      // another without row padding.
      out.push_back(std::uint8_t(Luma(c >> 16 & 255, c >> 8 & 255, c & 255)));
    }
  }
  return true;
}

}  // namespace PictureFile::Kit
