// PNM: P1 to P6 with comments, maxval 1 to 65535 scaled to 8 bits (v x 255 / maxval); two-byte
// samples are big-endian. Bitmaps read as 1 bit (1 black), grey maps as 8-bit greys,
// pixmaps as 24 bits. Written as P5 (luma) for "pgm", else P6.
#include <cstring>
#include <string>

#include "fileformats/pictures/kit/kit_bytes.h"
#include "fileformats/pictures/kit/kit_image.h"

namespace PictureFile::Kit {

namespace {

// A cursor over the file's bytes, shared by header and samples; at only moves forward and never
// passes size, so size - at cannot wrap.
struct cPnmText {
  const std::uint8_t* data;
  std::size_t size, at;

  static bool Space(std::uint8_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
  }
  void SkipSpace() {
    while (at < size) {
      // The comment stops at its line end, which the next pass skips as white space, so several
      // comment lines in a row are passed too.
      if (data[at] == '#') {
        while (at < size && data[at] != '\n' && data[at] != '\r') ++at;
      } else if (Space(data[at])) {
        ++at;
      } else {
        break;
      }
    }
  }
  // A decimal number after white space and comments; false past 65535 * 65536.
  bool Number(std::uint32_t& value) {
    SkipSpace();
    if (at >= size || data[at] < '0' || data[at] > '9') return false;
    // 64 bits wide, so one more digit on a value that passed the check below cannot wrap before it
    // is tested.
    std::uint64_t v = 0;
    while (at < size && data[at] >= '0' && data[at] <= '9') {
      v = v * 10 + std::uint32_t(data[at++] - '0');
      if (v > 0xFFFFFFFFull) return false;
    }
    value = std::uint32_t(v);
    return true;
  }
};

}  // namespace

bool DecodePnm(const std::uint8_t* data, std::size_t size, cImage& image, cImageInfo* info) {
  // 7 is let through here only so that it is reported as unsupported rather than as a bad format.
  if (size < 2 || data[0] != 'P' || data[1] < '1' || data[1] > '7') return image.Fail(PictureError::BadFormat);
  const int kind = data[1] - '0';
  if (kind == 7) return image.Fail(PictureError::Unsupported);
  cPnmText t{data, size, 2};
  std::uint32_t w = 0, h = 0, maxval = 1;
  if (!t.Number(w) || !t.Number(h)) return image.Fail(PictureError::BadFormat);
  const bool bitmap = kind == 1 || kind == 4;
  // Bitmaps carry no maxval, so it stays 1 and their samples count as one byte. Zero must be
  // refused because scale divides by it.
  if (!bitmap && (!t.Number(maxval) || maxval == 0 || maxval > 65535)) return image.Fail(PictureError::BadFormat);
  if (!image.CheckSize(w, h)) return false;
  // A caller wanting only the facts is answered from the header, before any sample is checked or
  // the image created.
  if (info) {
    info->width = std::int32_t(w);
    info->height = std::int32_t(h);
    info->hasAlpha = false;
    return true;
  }
  const bool binary = kind >= 4;
  if (binary) {
    // Exactly one byte is taken: SkipSpace here would also eat samples that happen to equal a
    // space or '#'.
    if (t.at >= size || !cPnmText::Space(data[t.at])) return image.Fail(PictureError::BadFormat);
    ++t.at;  // the single white-space byte before the samples
  }
  const int channels = kind == 3 || kind == 6 ? 3 : 1;
  const std::size_t sampleBytes = maxval > 255 ? 2 : 1;
  // Text samples take a character each, numbers with a separator between them.
  const std::size_t samples = std::size_t(w) * h * std::size_t(channels);
  // For binary kinds this is the exact size, for text only the least possible. A P4 of 10 x 3
  // needs 2 x 3 = 6 bytes; four P2 samples need at least 7 characters.
  const std::size_t need = kind == 4   ? (std::size_t(w) + 7) / 8 * h
                           : binary    ? samples * sampleBytes
                           : kind == 1 ? samples
                                       : samples * 2 - 1;
  // The binary reads below have no bounds checks of their own and rely on this one; text reads
  // still check as they go.
  if (need > size - t.at) return image.Fail(PictureError::CutShort);
  if (!image.Create(std::int32_t(w), std::int32_t(h), bitmap ? 1 : channels == 3 ? 24 : 8)) return false;
  if (bitmap) {
    image.palette = {0xFFFFFF, 0x000000};
  } else if (channels == 1) {
    image.palette.resize(256);
    for (std::uint32_t i = 0; i < 256; ++i) image.palette[i] = i * 0x010101u;
  }
  auto scale = [maxval](std::uint32_t v) -> std::uint8_t {
    // Text samples can exceed maxval; the cut keeps the product within 32 bits and the result
    // within 255. With maxval 15, 7 gives 7 x 255 / 15 = 119.
    if (v > maxval) v = maxval;
    return std::uint8_t(v * 255 / maxval);
  };
  for (std::uint32_t y = 0; y < h; ++y) {
    // The file starts with the top row, which is the image's last.
    std::uint8_t* dst = image.Row(std::int32_t(h - 1 - y));
    if (kind == 4) {
      const std::size_t rowBytes = (std::size_t(w) + 7) / 8;
      std::memcpy(dst, data + t.at, rowBytes);
      t.at += rowBytes;
      continue;
    }
    for (std::uint32_t x = 0; x < w; ++x) {
      for (int c = 0; c < channels; ++c) {
        std::uint32_t v = 0;
        if (kind == 1) {
          t.SkipSpace();
          if (t.at >= size || (data[t.at] != '0' && data[t.at] != '1')) {
            image.Clear();
            return image.Fail(PictureError::CutShort);
          }
          // One digit is one pixel, so "0110" is four pixels without separators.
          image.SetIndexAt(dst, std::int32_t(x), data[t.at++] - '0');
          continue;
        }
        if (binary) {
          v = data[t.at++];
          if (sampleBytes == 2) v = v << 8 | data[t.at++];
        } else if (!t.Number(v)) {
          image.Clear();
          return image.Fail(PictureError::CutShort);
        }
        // Pixmap samples arrive red first and are stored blue first: c = 0 goes to byte 2 of the
        // pixel.
        if (channels == 1)
          dst[x] = scale(v);
        else
          dst[3 * x + std::size_t(2 - c)] = scale(v);
      }
    }
  }
  return true;
}

bool EncodePnm(cImage& image, bool grey, std::vector<std::uint8_t>& out) {
  // The conversion is made on the caller's own image, which stays at 24 bits afterwards.
  if (image.bpp != 24 && !image.IncreaseBpp(24)) return false;
  const std::string header = std::string(grey ? "P5\n" : "P6\n") + std::to_string(image.width) + " " +
                             std::to_string(image.height) + "\n255\n";
  out.assign(header.begin(), header.end());
  out.reserve(out.size() + std::size_t(image.width) * std::size_t(image.height) * (grey ? 1 : 3));
  // Counts down so that the top row is written first, mirroring the decoder.
  for (std::int32_t y = image.height - 1; y >= 0; --y) {
    const std::uint8_t* p = image.Row(y);
    for (std::int32_t x = 0; x < image.width; ++x, p += 3) {
      if (grey)
        out.push_back(std::uint8_t(Luma(p[2], p[1], p[0])));
      else
        out.insert(out.end(), {p[2], p[1], p[0]});
    }
  }
  return true;
}

}  // namespace PictureFile::Kit
