/*
 * Holds a picture in memory, moves it between files and pixels, and converts its depth and
 * colours. Loading reads the whole file, then Decode passes the bytes through Dispatch to the
 * codec for the format number, which calls back into Create, AddAlpha and Fail to build the image.
 * Saving runs the other way: Encode has a codec fill a byte vector, and Save writes it once it is
 * complete. Failures are returned as false with the reason left in error, which Clear deliberately
 * leaves alone so that a failed decode can empty the image and still report why. The conversions
 * build new pixels in a second image and swap them in, so the old ones survive a failed
 * allocation.
 */
#include "fileformats/pictures/kit/kit_image.h"

#include <cstring>
#include <new>

#include "foundation/atomic_file.h"
#include "foundation/file.h"
#include "foundation/large_pages.h"
#include "foundation/path.h"

namespace PictureFile::Kit {

namespace {

// Load's results are reduced to two errors: running out of memory is reported as such, and
// anything else but success becomes CannotOpen.
bool ReadFile(const char16_t* path, Storage::cWholeFile& bytes, cImage& image) {
  switch (bytes.Load(path, std::uint64_t(1) << 34)) {
    case Storage::cWholeFile::Read: return true;
    case Storage::cWholeFile::OutOfMemory: return image.Fail(PictureError::OutOfMemory);
    default: return image.Fail(PictureError::CannotOpen);
  }
}

// Formats without a reader answer Unsupported.
bool Dispatch(cImage& image, const std::uint8_t* data, std::size_t size, int format, cImageInfo* info) {
  // A null info asks the codec for pixels, a non-null one for the header's facts alone; Decode and
  // ReadInfo differ mainly in that argument.
  switch (format) {
    case kFormatPng: return DecodePng(data, size, image, info);
    case kFormatGif: return DecodeGif(data, size, image, info);
    case kFormatTif: return DecodeTiff(data, size, image, info);
    case kFormatJp2:
    case kFormatJpc: return DecodeJp2(data, size, image, info);
    case kFormatMetafile: return DecodeMetafile(data, size, image, info);
    case kFormatIco: return DecodeIco(data, size, image, info);
    case kFormatPcx: return DecodePcx(data, size, image, info);
    case kFormatWbmp: return DecodeWbmp(data, size, image, info);
    case kFormatPnm: return DecodePnm(data, size, image, info);
    case kFormatRas: return DecodeRas(data, size, image, info);
    case kFormatPgx: return DecodePgx(data, size, image, info);
    case kFormatPsd: return DecodePsd(data, size, image, info);
    case kFormatSka: return DecodeSka(data, size, image, info);
    default: return image.Fail(PictureError::Unsupported);
  }
}

// Must list the same formats as Dispatch. Load and LoadInfo ask here first, to refuse a format
// before its file is read; one added to Dispatch alone would work through Decode but be refused by
// Load.
bool CanRead(int format) {
  switch (format) {
    case kFormatPng:
    case kFormatGif:
    case kFormatTif:
    case kFormatJp2:
    case kFormatJpc:
    case kFormatMetafile:
    case kFormatIco:
    case kFormatPcx:
    case kFormatWbmp:
    case kFormatPnm:
    case kFormatRas:
    case kFormatPgx:
    case kFormatPsd:
    case kFormatSka: return true;
    default: return false;
  }
}

}  // namespace

// Takes 64-bit sides so that codecs can test raw header values before narrowing them to 32 bits.
bool cImage::CheckSize(std::int64_t w, std::int64_t h) {
  if (w < 1 || h < 1 || w > Painter::kMaxPictureSide || h > Painter::kMaxPictureSide)
    return Fail(PictureError::TooLarge);
  // Counts 4 bytes a pixel whatever the depth, so a 1-bit picture meets the same limit as a 24-bit
  // one. The sides are already bounded, so the product cannot overflow 64 bits.
  if (std::uint64_t(w) * std::uint64_t(h) * 4 > cPictureFile::decodeByteLimit) return Fail(PictureError::TooLarge);
  return true;
}

// Resets the picture but not error, pngOptions or pnmGrey: the error must outlive the cleanup
// after a failure, and the options belong to the caller.
void cImage::Clear() {
  width = height = 0;
  bpp = 0;
  rowBytes = 0;
  bits.clear();
  bits.shrink_to_fit();
  palette.clear();
  alpha.clear();
  alpha.shrink_to_fit();
  transparentIndex = -1;
  transparentColor = 0;
  paletteHasAlpha = false;
}

bool cImage::Create(std::int32_t w, std::int32_t h, int bitsPerPixel) {
  Clear();
  if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 24)
    return Fail(PictureError::Unsupported);
  if (!CheckSize(w, h)) return false;
  // Pads each row to 4 bytes: 10 pixels at 24 bits are 240 bits, which gives 32 bytes.
  const std::ptrdiff_t row = ((std::ptrdiff_t(w) * bitsPerPixel + 31) / 32) * 4;
  try {
    // Reserved, hinted, then filled: a large image takes few page faults.
    const std::size_t bytes = std::size_t(row) * std::size_t(h);
    // The hint has to come between reserving and filling, while the pages are still untouched. The
    // resize stays within the reserved capacity, so the hinted block is kept, and it zeroes the
    // pixels.
    std::vector<std::uint8_t> fresh;
    fresh.reserve(bytes);
    Memory::AdviseLargePages(fresh.data(), bytes);
    fresh.resize(bytes);
    bits.swap(fresh);
    if (bitsPerPixel <= 8) palette.assign(std::size_t(1) << bitsPerPixel, 0);
  } catch (const std::bad_alloc&) {
    Clear();
    return Fail(PictureError::OutOfMemory);
  }
  // The sides are set after the last allocation, so a failed Create leaves an empty image with
  // zero sides.
  width = w;
  height = h;
  bpp = bitsPerPixel;
  rowBytes = row;
  return true;
}

// Sizes the plane from width and height, so it must follow a successful Create. On failure the
// pixels stay; Decode is what empties the image then.
bool cImage::AddAlpha() {
  try {
    alpha.assign(std::size_t(width) * std::size_t(height), 255);
  } catch (const std::bad_alloc&) {
    return Fail(PictureError::OutOfMemory);
  }
  return true;
}

// For indexed rows; x is not checked. Pixels fill a byte from its high end: at 4 bits, x = 5 is
// the low half of byte 2.
int cImage::IndexAt(const std::uint8_t* row, std::int32_t x) const {
  switch (bpp) {
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4: return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15;
    default: return row[x];
  }
}

// Clears the pixel's own bits before setting them, so its neighbours in the byte are kept. The
// index is cut to the depth: 5 stored at 1 bit becomes 1.
void cImage::SetIndexAt(std::uint8_t* row, std::int32_t x, int index) {
  switch (bpp) {
    case 1: {
      const int shift = 7 - (x & 7);
      row[x >> 3] = std::uint8_t((row[x >> 3] & ~(1 << shift)) | ((index & 1) << shift));
      break;
    }
    case 4: {
      const int shift = (x & 1) ? 0 : 4;
      row[x >> 1] = std::uint8_t((row[x >> 1] & ~(15 << shift)) | ((index & 15) << shift));
      break;
    }
    default: row[x] = std::uint8_t(index);
  }
}

// An index outside the palette gives 0, black, so pixel values that a short palette does not cover
// cannot read past its end.
std::uint32_t cImage::GetPaletteColor(int index) const {
  if (index < 0 || std::size_t(index) >= palette.size()) return 0;
  return palette[std::size_t(index)];
}

bool cImage::Decode(const std::uint8_t* data, std::size_t size, int format) {
  Clear();
  error = PictureError::None;
  // A codec's success counts only if it left pixels behind. A failure without a reason is reported
  // as BadFormat, so false always comes with an error set.
  if (Dispatch(*this, data, size, format, nullptr) && IsValid()) return true;
  Clear();
  if (error == PictureError::None) error = PictureError::BadFormat;
  return false;
}

bool cImage::ReadInfo(const std::uint8_t* data, std::size_t size, int format, cImageInfo& info) {
  Clear();
  error = PictureError::None;
  info = cImageInfo{};
  // IsValid is not asked here, unlike in Decode, because a header query need not create pixels.
  if (Dispatch(*this, data, size, format, &info)) return true;
  Clear();
  if (error == PictureError::None) error = PictureError::BadFormat;
  return false;
}

bool cImage::Load(const char16_t* path, int format) {
  Storage::cWholeFile bytes;
  Clear();
  if (!CanRead(format)) return Fail(PictureError::Unsupported);
  if (!ReadFile(path, bytes, *this)) return false;
  // The codec reads straight from the loaded bytes, which live until this call returns.
  return Decode(bytes.Data(), bytes.Size(), format);
}

// After success the caller must look at direct: true means the pixels are in target, false that
// they are in this image, as for every format but PNG.
bool cImage::LoadInto(const char16_t* path, int format, cRowTarget& target, bool& direct) {
  direct = false;
  if (format != kFormatPng) return Load(path, format);
  Storage::cWholeFile bytes;
  Clear();
  error = PictureError::None;
  if (!ReadFile(path, bytes, *this)) return false;
  // A direct decode leaves this image empty, so IsValid is required only when direct is false.
  if (DecodePngInto(bytes.Data(), bytes.Size(), *this, target, direct) && (direct || IsValid())) return true;
  direct = false;
  Clear();
  if (error == PictureError::None) error = PictureError::BadFormat;
  return false;
}

bool cImage::LoadInfo(const char16_t* path, int format, cImageInfo& info) {
  Storage::cWholeFile bytes;
  Clear();
  if (!CanRead(format)) return Fail(PictureError::Unsupported);
  if (!ReadFile(path, bytes, *this)) return false;
  return ReadInfo(bytes.Data(), bytes.Size(), format, info);
}

// The one place where encoders' failed allocations are caught, so they may grow out freely.
// Encoders take the image by reference and may convert it, as EncodeIco does. Metafiles and PSD
// can be read but have no case here.
bool cImage::Encode(int format, std::vector<std::uint8_t>& out) {
  out.clear();
  if (!IsValid()) return Fail(PictureError::BadFormat);
  try {
    switch (format) {
      case kFormatPng: return EncodePng(*this, out);
      case kFormatGif: return EncodeGif(*this, out);
      case kFormatTif: return EncodeTiff(*this, out);
      case kFormatJp2: return EncodeJp2(*this, false, out);
      case kFormatJpc: return EncodeJp2(*this, true, out);
      case kFormatIco: return EncodeIco(*this, out);
      case kFormatPcx: return EncodePcx(*this, out);
      case kFormatWbmp: return EncodeWbmp(*this, out);
      case kFormatPnm: return EncodePnm(*this, pnmGrey, out);
      case kFormatRas: return EncodeRas(*this, out);
      case kFormatPgx: return EncodePgx(*this, out);
      case kFormatSka: return EncodeSka(*this, out);
      default: return Fail(PictureError::Unsupported);
    }
  } catch (const std::bad_alloc&) {
    return Fail(PictureError::OutOfMemory);
  }
}

bool cImage::Save(const char16_t* path, int format) {
  std::vector<std::uint8_t> out;
  // Must be set before Encode, which passes it to the PNM encoder. It is assigned anew on each PNM
  // save, so an earlier path's kind does not linger.
  if (format == kFormatPnm) pnmGrey = PathGetExtension(path).CompareNoCase(u"pgm") == 0;
  if (!Encode(format, out)) return false;
  if (!Storage::WriteFileAtomic(path, out.data(), out.size())) return Fail(PictureError::WriteFailed);
  return true;
}

// Replaces the earlier PNG options rather than adding to them; for other formats the call does
// nothing.
void cImage::SetCodecOption(std::uint32_t option, int format) {
  if (format == kFormatPng) pngOptions = option;
}

// Create empties this image first, so neither pixels nor sourcePalette may point into its own
// vectors.
bool cImage::CreateFromArray(const std::uint8_t* pixels, std::int32_t w, std::int32_t h, int bitsPerPixel,
                             std::ptrdiff_t sourceRowBytes, const std::uint32_t* sourcePalette,
                             std::size_t paletteSize) {
  if (!pixels) return Fail(PictureError::BadFormat);
  const int storage = bitsPerPixel == 32 ? 24 : bitsPerPixel;
  if (!Create(w, h, storage)) return false;
  if (bitsPerPixel == 32 && !AddAlpha()) return false;
  // Copies only the bytes that hold pixels, since the source rows may be padded differently: 10
  // pixels at 1 bit copy 2 bytes into a 4-byte row.
  const std::size_t copy = std::size_t((std::ptrdiff_t(w) * storage + 7) / 8);
  for (std::int32_t y = 0; y < h; ++y) {
    const std::uint8_t* src = pixels + std::ptrdiff_t(y) * sourceRowBytes;
    // The source has its top row first and the image its bottom row, so with h = 3 source row 0
    // goes to row 2.
    std::uint8_t* dst = Row(h - 1 - y);
    if (bitsPerPixel == 32) {
      std::uint8_t* a = AlphaRow(h - 1 - y);
      for (std::int32_t x = 0; x < w; ++x, src += 4, dst += 3) {
        dst[0] = src[0];
        dst[1] = src[1];
        dst[2] = src[2];
        a[x] = src[3];
      }
    } else {
      std::memcpy(dst, src, copy);
    }
  }
  if (bpp <= 8) {
    const std::size_t n = palette.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (sourcePalette && i < paletteSize) {
        palette[i] = sourcePalette[i];
      } else {
        // Entries the given palette does not reach get an even grey ramp: with 16 entries, index 5
        // becomes 5 * 255 / 15 = 85, or 0x555555. n is at least 2 here, so the divisor is not 0.
        const std::uint32_t v = std::uint32_t(i * 255 / (n - 1));
        palette[i] = v | v << 8 | v << 16;
      }
    }
  }
  return true;
}

bool cImage::IncreaseBpp(int bitsPerPixel) {
  if (bitsPerPixel != 24 || !IsValid()) return Fail(PictureError::Unsupported);
  if (bpp == 24) return true;
  cImage raised;
  if (!raised.Create(width, height, 24)) return Fail(raised.error);
  for (std::int32_t y = 0; y < height; ++y) {
    const std::uint8_t* src = Row(y);
    std::uint8_t* dst = raised.Row(y);
    for (std::int32_t x = 0; x < width; ++x, dst += 3) {
      const std::uint32_t c = GetPaletteColor(IndexAt(src, x));
      dst[0] = std::uint8_t(c);
      dst[1] = std::uint8_t(c >> 8);
      dst[2] = std::uint8_t(c >> 16);
    }
  }
  // Must be read before the palette is cleared below, after which GetPaletteColor would give 0.
  // The alpha plane is untouched, as it does not depend on the depth.
  if (transparentIndex >= 0) transparentColor = GetPaletteColor(transparentIndex);
  bits.swap(raised.bits);
  rowBytes = raised.rowBytes;
  bpp = 24;
  palette.clear();
  paletteHasAlpha = false;
  return true;
}

bool cImage::GrayScale() {
  if (!IsValid()) return Fail(PictureError::BadFormat);
  // Raising an indexed image also sets transparentColor from its index, which the transparent step
  // below depends on.
  if (bpp < 24 && !IncreaseBpp(24)) return false;
  cImage grey;
  if (!grey.Create(width, height, 8)) return Fail(grey.error);
  // The multiplication repeats the value in blue, green and red: 0x80 becomes 0x808080.
  for (int i = 0; i < 256; ++i) grey.palette[std::size_t(i)] = std::uint32_t(i) * 0x010101u;
  for (std::int32_t y = 0; y < height; ++y) {
    const std::uint8_t* src = Row(y);
    std::uint8_t* dst = grey.Row(y);
    // src[2] is red, src[0] blue. The weights add up to 1000, so white stays 255; pure red gives
    // 255 * 299 / 1000 = 76.
    for (std::int32_t x = 0; x < width; ++x, src += 3)
      dst[x] = std::uint8_t((src[2] * 299 + src[1] * 587 + src[0] * 114) / 1000);
  }
  if (transparentIndex >= 0) {
    const std::uint32_t c = transparentColor;
    // The same formula as for the pixels, so the transparent index lands on the grey that its
    // pixels received. A red key colour becomes index 76.
    transparentIndex = int(((c >> 16 & 255) * 299 + (c >> 8 & 255) * 587 + (c & 255) * 114) / 1000);
    transparentColor = grey.palette[std::size_t(transparentIndex)];
  }
  bits.swap(grey.bits);
  palette.swap(grey.palette);
  rowBytes = grey.rowBytes;
  bpp = 8;
  return true;
}

void cImage::AlphaStrip() {
  if (!IsValid() || alpha.empty()) return;
  if (bpp < 24 && !IncreaseBpp(24)) return;
  // Taken after the raise, which may have just set transparentColor from the palette. The order is
  // blue, green, red, matching the bytes of a pixel.
  const std::uint32_t t[3] = {transparentColor & 255, transparentColor >> 8 & 255, transparentColor >> 16 & 255};
  for (std::int32_t y = 0; y < height; ++y) {
    std::uint8_t* p = Row(y);
    const std::uint8_t* a = AlphaRow(y);
    for (std::int32_t x = 0; x < width; ++x, p += 3) {
      const std::uint32_t w = a[x];
      // Alpha 255 keeps the pixel and 0 gives the background. Adding 127 rounds to nearest: 200
      // over 0 at alpha 127 is 99.6 and is stored as 100, where plain division would give 99.
      for (int c = 0; c < 3; ++c) p[c] = std::uint8_t((p[c] * w + t[c] * (255 - w) + 127) / 255);
    }
  }
  alpha.clear();
  alpha.shrink_to_fit();
}

}  // namespace PictureFile::Kit
