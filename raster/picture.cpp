#include "raster/picture.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "foundation/parallel.h"

namespace Painter {

namespace {

std::uint32_t* AllocEntries(std::uint64_t n) {
  if (n > (std::uint64_t(1) << 32)) return nullptr;
  return static_cast<std::uint32_t*>(::operator new(std::size_t(n) * 4, std::nothrow));
}

}  // namespace

// ---- palette ----

bool cPalette::Reserve(std::uint64_t n) {
  if (capacity >= n) return true;
  std::uint32_t* fresh = AllocEntries(n);
  if (!fresh) return false;
  if (count) std::memcpy(fresh, colors, std::size_t(count) * 4);
  ::operator delete(colors);
  colors = fresh;
  capacity = n;
  return true;
}

bool cPalette::SetSize(std::uint64_t n) {
  if (capacity < n) {
    std::uint64_t step = growBy ? growBy : (capacity ? capacity : 1);
    const std::uint64_t k = (n - capacity + step - 1) / step;
    if (!Reserve(capacity + k * step)) return false;
  }
  count = n;
  return true;
}

bool cPalette::Assign(const cPalette& other) {
  if (this == &other) return true;
  if (!SetSize(other.count)) return false;
  growBy = other.growBy;
  count = other.count;
  if (count) std::memcpy(colors, other.colors, std::size_t(count) * 4);
  return true;
}

void cPalette::Release() {
  ::operator delete(colors);
  colors = nullptr;
  count = capacity = 0;
}

// ---- picture ----

cPicture::~cPicture() { Free(); }

void cPicture::ReleaseBuffer() {
  if (ownsPixels && pixels) ::operator delete(pixels);
  pixels = nullptr;
}

void cPicture::Free() {
  ReleaseBuffer();
  delete info;
  info = nullptr;
  // The point operations clip to rect alone, so it must never outlive the pixels.
  width = height = 0;
  stride = 0;
  format = Argb32;
  rect = cRect();
  palette.Release();
}

bool cPicture::Create(std::int32_t w, std::int32_t h, std::int32_t fmt) {
  if (pixels && ownsPixels && w == width && h == height && fmt == format) return true;
  if (w < 1 || h < 1 || w > kMaxPictureSide || h > kMaxPictureSide) return false;
  Free();
  const int bits = FormatBitsPerPixel(fmt);
  if (!(bits == 4 || (bits != 0 && bits % 8 == 0))) return false;
  width = w;
  height = h;
  format = fmt;
  stride = StrideFor(fmt, w);
  rect = cRect(0, 0, w, h);
  pixels = static_cast<std::uint8_t*>(
      ::operator new(std::size_t(h) * std::size_t(stride), std::nothrow));
  ownsPixels = pixels != nullptr;
  if (!pixels) {
    width = height = 0;
    stride = 0;
    rect = cRect();
  }
  return ownsPixels;
}

bool cPicture::CreateCopy(const cPicture& source) {
  if (!Create(source.width, source.height, Argb32)) return false;
  CopyPixels(source);
  return true;
}

void cPicture::Assign(const cPicture& source) {
  if (this == &source) {
    if (format != Argb32 && pixels) {
      cPicture copy(source);
      TransferFrom(copy);
    }
    return;
  }
  Free();
  if (source.pixels && Create(source.width, source.height, Argb32)) CopyPixels(source);
}

void cPicture::Attach(std::uint8_t* data, std::int32_t w, std::int32_t h, std::int32_t fmt,
                      std::ptrdiff_t rowStride) {
  Free();
  pixels = data;
  width = w;
  height = h;
  format = fmt;
  stride = rowStride;
  ownsPixels = false;
  rect = cRect(0, 0, w, h);
}

void cPicture::AttachRect(const cPicture& source, const cRect* r) {
  if (r) {
    Attach(source.pixels + std::ptrdiff_t(r->top) * source.stride + std::ptrdiff_t(r->left) * 4,
           r->right - r->left, r->bottom - r->top, source.format, source.stride);
  } else {
    Attach(source.pixels, source.width, source.height, source.format, source.stride);
  }
}

void cPicture::Share(const cPicture& source, bool owns) {
  if (this == &source) return;
  Free();
  pixels = source.pixels;
  width = source.width;
  height = source.height;
  format = source.format;
  stride = source.stride;
  rect = source.rect;
  palette.colors = source.palette.colors;
  palette.count = source.palette.count;
  palette.capacity = source.palette.capacity;
  info = source.info;
  ownsPixels = owns;
}

void cPicture::TransferFrom(cPicture& source) {
  if (this == &source) return;
  Share(source, source.ownsPixels);
  palette.growBy = source.palette.growBy;
  source.ownsPixels = false;
  source.pixels = nullptr;
  source.palette.Forget();
  source.width = source.height = 0;
  source.stride = 0;
  source.format = Argb32;
  source.rect = cRect();
  source.info = nullptr;
}

void cPicture::SetPalette(const std::uint32_t* entries, std::uint64_t n) {
  if (!palette.SetSize(n)) return;
  if (n) std::memcpy(palette.colors, entries, std::size_t(n) * 4);
}

void cPicture::SetInfo(std::unique_ptr<PictureFile::cExifInfo> object) {
  PictureFile::cExifInfo* fresh = object.release();
  if (fresh != info) delete info;
  info = fresh;
}

std::unique_ptr<PictureFile::cExifInfo> cPicture::TakeInfo() {
  std::unique_ptr<PictureFile::cExifInfo> out(info);
  info = nullptr;
  return out;
}

bool cPicture::CopyPixels(const cPicture& source) {
  bool ok = true;
  if (this != &source) {
    ok = ConvertPixels(source.pixels, source.palette.count ? source.palette.colors : nullptr,
                       source.palette.count, source.format, source.stride);
    palette.Assign(source.palette);
    SetInfo(source.info ? source.info->Clone() : nullptr);
  }
  return ok;
}

namespace {

inline std::uint32_t PaletteOpaque(const std::uint32_t* pal, std::uint64_t count, unsigned index) {
  // An index beyond the table reads as opaque black rather than past the table.
  return index < count ? (pal[index] | 0xFF000000u) : 0xFF000000u;
}

inline std::uint32_t Grey(unsigned v) { return 0xFF000000u | (v * 0x010101u); }

inline std::uint32_t From555(unsigned w) {
  const unsigned b = (w & 31) << 3, g = ((w >> 5) & 31) << 3, r = ((w >> 10) & 31) << 3;
  return 0xFF000000u | (r << 16) | (g << 8) | b;
}

}  // namespace

namespace {

// Whole rows of 24-bit B, G, R to opaque 32-bit pixels, four at a time from
// three 32-bit words (x86 is little-endian).
void Rgb24RowToArgb32(std::uint8_t* d, const std::uint8_t* s, std::int32_t w) {
  std::int32_t x = 0;
  for (; x + 4 <= w; x += 4, s += 12, d += 16) {
    std::uint32_t w0, w1, w2;
    std::memcpy(&w0, s, 4);
    std::memcpy(&w1, s + 4, 4);
    std::memcpy(&w2, s + 8, 4);
    const std::uint32_t out[4] = {w0 | 0xFF000000u, (w0 >> 24) | (w1 << 8) | 0xFF000000u,
                                  (w1 >> 16) | (w2 << 16) | 0xFF000000u, (w2 >> 8) | 0xFF000000u};
    std::memcpy(d, out, 16);
  }
  for (; x < w; ++x, s += 3, d += 4) {
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
    d[3] = 255;
  }
}

// Rows per band of a conversion: fewer pixels than this stay on the calling thread.
constexpr std::int64_t kConvertPixelsPerBand = std::int64_t(1) << 18;

}  // namespace

bool cPicture::ConvertPixels(const std::uint8_t* source, const std::uint32_t* pal,
                             std::uint64_t palCount, std::int32_t sourceFormat,
                             std::ptrdiff_t sourceStride) {
  if (!pixels) return true;
  const bool known = sourceFormat == format ||
                     (FormatBytesPerPixel(format) == 4 &&
                      (sourceFormat == Indexed4 || sourceFormat == Indexed8 ||
                       sourceFormat == Rgb555 || sourceFormat == Rgb16 ||
                       sourceFormat == Rgb24 || sourceFormat == Rgb32 || sourceFormat == Argb32));
  if (!known) {
    for (std::int32_t y = 0; y < height; ++y) std::memset(Row(y), 0, std::size_t(stride));
    return false;
  }
  if (!pal) palCount = 0;
  const std::int32_t w = width;
  // Rows are independent, so bands of them run on separate threads.
  auto rows = [&](std::int64_t y0, std::int64_t y1) {
    for (std::int32_t y = std::int32_t(y0); y < y1; ++y) {
      const std::uint8_t* s = source + std::ptrdiff_t(y) * sourceStride;
      std::uint8_t* d = Row(y);
      if (sourceFormat == format) {
        std::memcpy(d, s, std::size_t(RowBytes()));
        continue;
      }
      switch (sourceFormat) {
        case Indexed4:
          for (std::int32_t x = 0; x < w; ++x) {
            const unsigned byte = s[x >> 1];
            const unsigned nib = (x & 1) ? (byte & 15) : (byte >> 4);
            StorePixel(d + std::ptrdiff_t(x) * 4,
                       pal ? PaletteOpaque(pal, palCount, nib) : Grey(nib * 17));
          }
          break;
        case Indexed8:
          if (pal) {
            for (std::int32_t x = 0; x < w; ++x)
              StorePixel(d + std::ptrdiff_t(x) * 4, PaletteOpaque(pal, palCount, s[x]));
          } else {
            for (std::int32_t x = 0; x < w; ++x) StorePixel(d + std::ptrdiff_t(x) * 4, Grey(s[x]));
          }
          break;
        case Rgb555:
        case Rgb16:
          for (std::int32_t x = 0; x < w; ++x)
            StorePixel(d + std::ptrdiff_t(x) * 4,
                       From555(unsigned(s[2 * x]) | unsigned(s[2 * x + 1]) << 8));
          break;
        case Rgb24:
          Rgb24RowToArgb32(d, s, w);
          break;
        case Rgb32:
          for (std::int32_t x = 0; x < w; ++x)
            StorePixel(d + std::ptrdiff_t(x) * 4,
                       LoadPixel(s + std::ptrdiff_t(x) * 4) | 0xFF000000u);
          break;
        case Argb32:
          std::memcpy(d, s, std::size_t(w) * 4);
          break;
      }
    }
  };
  Parallel::ForRanges(0, height, (kConvertPixelsPerBand + w - 1) / w, rows);
  return true;
}

void cPicture::SetPixel(const cPoint& p, Color value) {
  if (rect.Contains(p.x, p.y)) StorePixel(PixelAt(p.x, p.y), value);
}

void cPicture::BlendPixel(const cPoint& p, Color color, std::uint8_t coverage) {
  if (rect.Contains(p.x, p.y)) BlendColorWithCoverage(PixelAt(p.x, p.y), color, coverage);
}

void cPicture::BlendColorAt(const cPoint& p, Color color) {
  if (rect.Contains(p.x, p.y)) BlendColorOntoPixel(PixelAt(p.x, p.y), color);
}

}  // namespace Painter
