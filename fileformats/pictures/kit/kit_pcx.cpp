// PCX, versions 0 to 5: run-length or plain scan lines of 1 to 4 planes at 1, 2, 4 or
// 8 bits. One plane of 1 bit is black (1) and white; other colours come from the
// header's 16 entries, the 256 entries after 0x0C that must close an 8-bit file, or the
// planes themselves (3 planes of 8 bits, a fourth is alpha).
// Written as version 5, 3 planes of 8 bits, run-length coded.
#include <algorithm>
#include <cstring>

#include "fileformats/pictures/kit/kit_bytes.h"
#include "fileformats/pictures/kit/kit_image.h"

namespace PictureFile::Kit {

namespace {

// Runs continue across scan lines the way the data is one stream; nothing is written
// past the line buffer, and a run past the last line is dropped.
struct cPcxRuns {
  const std::uint8_t* data;
  std::size_t size, at;
  bool coded;
  std::uint32_t left = 0;
  std::uint8_t value = 0;

  bool Fill(std::uint8_t* line, std::size_t n) {
    std::size_t i = 0;
    while (i < n) {
      if (left) {
        const std::size_t take = std::min<std::size_t>(left, n - i);
        std::memset(line + i, value, take);
        i += take;
        left -= std::uint32_t(take);
        continue;
      }
      if (at >= size) return false;
      const std::uint8_t c = data[at++];
      if (coded && (c & 0xC0) == 0xC0) {
        if (at >= size) return false;
        left = c & 0x3Fu;
        value = data[at++];
      } else {
        line[i++] = c;
      }
    }
    return true;
  }
};

}  // namespace

bool DecodePcx(const std::uint8_t* data, std::size_t size, cImage& image, cImageInfo* info) {
  if (size < 128 || data[0] != 0x0A || data[1] > 5 || data[2] > 1) return image.Fail(PictureError::BadFormat);
  cByteReader r{data, size, 3};
  std::uint32_t bits = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0, planes = data[65], lineBytes = 0;
  r.U8(bits);
  r.Le16(x0);
  r.Le16(y0);
  r.Le16(x1);
  r.Le16(y1);
  r.at = 66;
  r.Le16(lineBytes);
  if (x1 < x0 || y1 < y0) return image.Fail(PictureError::BadFormat);
  const std::int64_t width = std::int64_t(x1) - x0 + 1, height = std::int64_t(y1) - y0 + 1;
  const bool packed = planes == 1 && (bits == 1 || bits == 2 || bits == 4 || bits == 8);
  const bool planar = bits == 1 && planes >= 2 && planes <= 4;
  const bool direct = bits == 8 && (planes == 3 || planes == 4);
  if (!packed && !planar && !direct) return image.Fail(PictureError::Unsupported);
  if (lineBytes < (width * bits + 7) / 8) return image.Fail(PictureError::BadFormat);
  if (!image.CheckSize(width, height)) return false;
  if (info) {
    info->width = std::int32_t(width);
    info->height = std::int32_t(height);
    info->hasAlpha = direct && planes == 4;
    return true;
  }
  // One plane of 8 bits takes its colours from the 256-entry table after 0x0C that
  // closes the file, and the lines end before it; a file without it was cut.
  const bool table = packed && bits == 8;
  if (table && (size < 128 + 769 || data[size - 769] != 0x0C)) return image.Fail(PictureError::CutShort);
  const std::size_t dataEnd = table ? size - 769 : size;
  // Two bytes give at most 63: data far too short for the lines is refused before the
  // picture is allocated.
  const std::uint64_t lines = std::uint64_t(lineBytes) * planes * std::uint64_t(height);
  if (lines > std::uint64_t(dataEnd - 128) * (data[2] == 1 ? 32 : 1)) return image.Fail(PictureError::CutShort);
  const int storage = direct ? 24 : 8;
  if (!image.Create(std::int32_t(width), std::int32_t(height), storage)) return false;
  if (direct && planes == 4 && !image.AddAlpha()) return false;
  if (!direct) {
    image.palette.assign(256, 0);
    const std::size_t colours = std::size_t(1) << (bits * planes);
    if (bits == 8) {
      for (std::size_t i = 0; i < 256; ++i) {
        const std::uint8_t* c = data + size - 768 + i * 3;
        image.palette[i] = std::uint32_t(c[2]) | std::uint32_t(c[1]) << 8 | std::uint32_t(c[0]) << 16;
      }
    } else if (colours == 2) {
      image.palette[0] = 0xFFFFFF;  // a set bit is black, as the common writers have it
    } else {
      for (std::size_t i = 0; i < colours; ++i) {
        const std::uint8_t* c = data + 16 + i * 3;
        image.palette[i] = std::uint32_t(c[2]) | std::uint32_t(c[1]) << 8 | std::uint32_t(c[0]) << 16;
      }
    }
    image.palette.resize(std::max<std::size_t>(colours, 2));
  }
  std::vector<std::uint8_t> line(std::size_t(lineBytes) * planes);
  cPcxRuns runs{data, dataEnd, 128, data[2] == 1};
  for (std::int32_t y = 0; y < image.height; ++y) {
    if (!runs.Fill(line.data(), line.size())) {
      image.Clear();
      return image.Fail(PictureError::CutShort);
    }
    std::uint8_t* dst = image.Row(image.height - 1 - y);
    if (direct) {
      for (std::int32_t x = 0; x < image.width; ++x) {
        dst[3 * x + 2] = line[std::size_t(x)];
        dst[3 * x + 1] = line[lineBytes + std::size_t(x)];
        dst[3 * x] = line[2 * std::size_t(lineBytes) + std::size_t(x)];
      }
      if (planes == 4)
        std::memcpy(image.AlphaRow(image.height - 1 - y), line.data() + 3 * lineBytes, std::size_t(image.width));
      continue;
    }
    for (std::int32_t x = 0; x < image.width; ++x) {
      int index = 0;
      if (planar) {
        for (std::uint32_t p = 0; p < planes; ++p)
          index |= ((line[p * lineBytes + std::size_t(x >> 3)] >> (7 - (x & 7))) & 1) << p;
      } else {
        const std::size_t bit = std::size_t(x) * bits;
        index = (line[bit >> 3] >> (8 - bits - (bit & 7))) & ((1 << bits) - 1);
      }
      dst[x] = std::uint8_t(index);
    }
  }
  return true;
}

bool EncodePcx(cImage& image, std::vector<std::uint8_t>& out) {
  if (image.bpp != 24 && !image.IncreaseBpp(24)) return false;
  const std::size_t w = std::size_t(image.width);
  const std::size_t lineBytes = w + (w & 1);  // even, as readers expect
  out.assign(128, 0);
  out[0] = 0x0A;
  out[1] = 5;
  out[2] = 1;
  out[3] = 8;
  out[8] = std::uint8_t(w - 1);
  out[9] = std::uint8_t((w - 1) >> 8);
  out[10] = std::uint8_t(image.height - 1);
  out[11] = std::uint8_t((image.height - 1) >> 8);
  out[12] = out[14] = 72;  // dots per inch
  out[65] = 3;
  out[66] = std::uint8_t(lineBytes);
  out[67] = std::uint8_t(lineBytes >> 8);
  out[68] = 1;
  std::vector<std::uint8_t> plane(lineBytes, 0);
  for (std::int32_t y = image.height - 1; y >= 0; --y) {
    const std::uint8_t* src = image.Row(y);
    for (int c = 2; c >= 0; --c) {
      for (std::size_t x = 0; x < w; ++x) plane[x] = src[3 * x + std::size_t(c)];
      // Runs of up to 63 within the plane; a lone byte of 0xC0 or above needs a run of 1.
      for (std::size_t x = 0; x < lineBytes;) {
        std::size_t n = 1;
        while (x + n < lineBytes && n < 63 && plane[x + n] == plane[x]) ++n;
        if (n > 1 || plane[x] >= 0xC0) out.push_back(std::uint8_t(0xC0 | n));
        out.push_back(plane[x]);
        x += n;
      }
    }
  }
  return true;
}

}  // namespace PictureFile::Kit
