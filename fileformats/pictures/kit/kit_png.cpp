// PNG through libpng. Every colour type and depth reads as 24 bits, with an alpha plane
// for alpha channels and palette transparency, and a key colour for the transparent
// colour of grey and RGB files of up to 8 bits; 16-bit files compare their transparent
// colour on all 16 bits and get an alpha plane (and say so in the header answer).
// 16-bit samples keep their high byte. Gamma and colour
// profiles are ignored. libpng's errors jump back with longjmp, so the frames they
// cross hold only trivially destructible locals.
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <new>

#include "fileformats/pictures/kit/kit_image.h"
#include "foundation/file.h"

namespace PictureFile::Kit {

namespace {

struct cPngRead {
  std::jmp_buf jump;
  const std::uint8_t* data;
  std::size_t size, at;
  cImage* image;
  cImageInfo* info;
  std::uint8_t* scratch;  // with alpha: one row of 4-byte pixels, or all rows when interlaced
  png_bytep* rows;
  PictureError failure;
  cRowTarget* target;  // rows to decode straight into, where there is no key colour
  bool direct;         // the pixels went to target
  Storage::cFile* file;      // read from as the decode goes, in place of data
  cRowReceiver* receiver;    // rows handed on instead of kept
  bool declined;             // the receiver's road does not take this file
};

[[noreturn]] void OnError(png_structp png, png_const_charp) {
  auto* s = static_cast<cPngRead*>(png_get_error_ptr(png));
  std::longjmp(s->jump, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void ReadData(png_structp png, png_bytep out, png_size_t n) {
  auto* s = static_cast<cPngRead*>(png_get_io_ptr(png));
  if (s->file) {
    if (n > s->size - s->at || !s->file->ReadBytes(out, n)) {
      s->failure = PictureError::CutShort;
      png_error(png, "file ends early");
    }
    s->at += n;
    return;
  }
  if (n > s->size - s->at) {
    s->failure = PictureError::CutShort;
    png_error(png, "file ends early");
  }
  std::memcpy(out, s->data + s->at, n);
  s->at += n;
}

void* Allocate(std::size_t n) noexcept { return ::operator new(n, std::nothrow); }

// Storage of the decode: the image, and row pointers into it; with alpha a row buffer
// (or, interlaced, a whole image of 4-byte pixels) to part afterwards.
bool PrepareRows(cPngRead* s, png_uint_32 w, png_uint_32 h, bool alpha, bool interlaced);

void SplitRow(const std::uint8_t* src, std::uint8_t* dst, std::uint8_t* a, std::int32_t w) {
  for (std::int32_t x = 0; x < w; ++x, src += 4, dst += 3) {
    dst[0] = src[0];
    dst[1] = src[1];
    dst[2] = src[2];
    a[x] = src[3];
  }
}

// The decode proper: after setjmp only plain locals.
bool RunRead(cPngRead* s) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, s, OnError, OnWarning);
  if (!png) {
    s->failure = PictureError::OutOfMemory;
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    s->failure = PictureError::OutOfMemory;
    return false;
  }
  if (setjmp(s->jump)) {
    png_destroy_read_struct(&png, &info, nullptr);
    if (s->failure == PictureError::None) s->failure = PictureError::BadFormat;
    return false;
  }
  png_set_read_fn(png, s, ReadData);
  if (s->file) png_set_sig_bytes(png, 8);  // checked by the caller
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
  // A mutated file nearly always fails its CRCs and its image data's Adler sum: the fuzzer
  // would never get past the chunks.
  png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#ifdef PNG_IGNORE_ADLER32
  png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
#endif
  // Sides are checked against our own limits below, with their own error.
  png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
  png_set_chunk_malloc_max(png, png_alloc_size_t(1) << 26);
  // Text, profiles and private chunks are skipped unread: nothing here uses them, and
  // libpng would allocate what their length field claims before reading them.
  static const png_byte kSkipped[] = "iCCP\0tEXt\0zTXt\0iTXt\0sPLT\0eXIf\0";
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkipped, 6);
  // No colour management anywhere: gamma and profiles are not applied.
  png_set_option(png, PNG_SKIP_sRGB_CHECK_PROFILE, PNG_OPTION_ON);
  png_read_info(png, info);

  png_uint_32 w = 0, h = 0;
  int depth = 0, colorType = 0, interlace = 0;
  png_get_IHDR(png, info, &w, &h, &depth, &colorType, &interlace, nullptr, nullptr);
  if (!s->image->CheckSize(w, h)) {
    s->failure = s->image->error;
    png_error(png, "too large");
  }
  const bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  // A 16-bit transparent colour matches on all 16 bits, before they are cut to 8: such
  // files get an alpha plane as palette transparency does.
  const bool wideKey = hasTrns && colorType != PNG_COLOR_TYPE_PALETTE && depth == 16;
  const bool alpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || (colorType == PNG_COLOR_TYPE_PALETTE && hasTrns) ||
                     wideKey;
  if (s->info) {
    s->info->width = std::int32_t(w);
    s->info->height = std::int32_t(h);
    s->info->hasAlpha = alpha;
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
  }
  // Deflate gives at most 1032 bytes for each stored byte: a header claiming more
  // samples than the whole file can hold is refused before anything is allocated.
  const std::uint64_t samples = std::uint64_t(w) * h * png_get_channels(png, info) * std::uint64_t(depth) / 8;
  if (samples > (std::uint64_t(s->size) + 1) * 1032) {
    s->failure = PictureError::CutShort;
    png_error(png, "too little data");
  }

  // A key colour of grey and RGB files, at 8 bits as the pixels will be.
  int key = -1;
  std::uint32_t keyColor = 0;
  if (hasTrns && colorType != PNG_COLOR_TYPE_PALETTE && !wideKey) {
    png_color_16p c = nullptr;
    if (png_get_tRNS(png, info, nullptr, nullptr, &c) && c) {
      auto eight = [depth](unsigned v) -> std::uint32_t {
        const unsigned max = (1u << depth) - 1;
        return (v & max) * 255 / max;
      };
      if (colorType == PNG_COLOR_TYPE_GRAY) {
        const std::uint32_t g = eight(c->gray);
        keyColor = g | g << 8 | g << 16;
      } else {
        keyColor = eight(c->blue) | eight(c->green) << 8 | eight(c->red) << 16;
      }
      key = 0;
    }
  }

  if (s->receiver && (key >= 0 || interlace != PNG_INTERLACE_NONE)) {
    s->declined = true;
    s->failure = PictureError::Unsupported;
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }

  if (depth == 16) png_set_strip_16(png);
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  if ((colorType == PNG_COLOR_TYPE_PALETTE && hasTrns) || wideKey) png_set_tRNS_to_alpha(png);
  png_set_bgr(png);
  if (s->receiver && !alpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_channels(png, info) != (alpha || s->receiver ? 4 : 3) || png_get_bit_depth(png, info) != 8)
    png_error(png, "unexpected layout");

  if (s->receiver) {
    if (!s->receiver->Begin(std::int32_t(w), std::int32_t(h), alpha)) {
      s->failure = PictureError::OutOfMemory;
      png_error(png, "refused");
    }
    s->scratch = static_cast<std::uint8_t*>(Allocate(std::size_t(w) * 4));
    if (!s->scratch) {
      s->failure = PictureError::OutOfMemory;
      png_error(png, "no memory");
    }
    for (png_uint_32 y = 0; y < h; ++y) {
      png_read_row(png, s->scratch, nullptr);
      if (!s->receiver->Row(s->scratch)) {
        s->failure = PictureError::OutOfMemory;
        png_error(png, "refused");
      }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
  }

  if (s->target && key < 0) {
    // libpng's rows (blue, green, red and alpha) are the target's pixels as they are.
    if (!s->target->Prepare(std::int32_t(w), std::int32_t(h), alpha, s->failure)) png_error(png, "no memory");
    s->rows = static_cast<png_bytep*>(Allocate(sizeof(png_bytep) * h));
    if (!s->rows) {
      s->failure = PictureError::OutOfMemory;
      png_error(png, "no memory");
    }
    for (png_uint_32 y = 0; y < h; ++y) s->rows[y] = s->target->Row(std::int32_t(y));
    png_read_image(png, s->rows);
    png_destroy_read_struct(&png, &info, nullptr);
    s->direct = true;
    return true;
  }
  if (!PrepareRows(s, w, h, alpha, interlace != PNG_INTERLACE_NONE)) {
    png_error(png, "no memory");
  }
  if (s->rows) {
    png_read_image(png, s->rows);
  } else {
    // One row at a time through a row buffer, parted into colour and alpha.
    for (png_uint_32 y = 0; y < h; ++y) {
      png_read_row(png, s->scratch, nullptr);
      SplitRow(s->scratch, s->image->Row(std::int32_t(h - 1 - y)), s->image->AlphaRow(std::int32_t(h - 1 - y)),
               std::int32_t(w));
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  s->image->transparentIndex = key;
  s->image->transparentColor = keyColor;
  return true;
}

bool PrepareRows(cPngRead* s, png_uint_32 w, png_uint_32 h, bool alpha, bool interlaced) {
  cImage& image = *s->image;
  if (!image.Create(std::int32_t(w), std::int32_t(h), 24) || (alpha && !image.AddAlpha())) {
    s->failure = image.error;
    return false;
  }
  if (alpha && !interlaced) {
    s->scratch = static_cast<std::uint8_t*>(Allocate(std::size_t(w) * 4));
    if (!s->scratch) {
      s->failure = PictureError::OutOfMemory;
      return false;
    }
    return true;
  }
  s->rows = static_cast<png_bytep*>(Allocate(sizeof(png_bytep) * h));
  if (!s->rows) {
    s->failure = PictureError::OutOfMemory;
    return false;
  }
  if (alpha) {
    s->scratch = static_cast<std::uint8_t*>(Allocate(std::size_t(w) * h * 4));
    if (!s->scratch) {
      s->failure = PictureError::OutOfMemory;
      return false;
    }
    for (png_uint_32 y = 0; y < h; ++y) s->rows[y] = s->scratch + std::size_t(y) * w * 4;
  } else {
    for (png_uint_32 y = 0; y < h; ++y) s->rows[y] = image.Row(std::int32_t(h - 1 - y));
  }
  return true;
}

struct cPngWrite {
  std::jmp_buf jump;
  std::vector<std::uint8_t>* out;
  bool noMemory;
};

[[noreturn]] void OnWriteError(png_structp png, png_const_charp) {
  std::longjmp(static_cast<cPngWrite*>(png_get_error_ptr(png))->jump, 1);
}

void WriteData(png_structp png, png_bytep data, png_size_t n) {
  auto* s = static_cast<cPngWrite*>(png_get_io_ptr(png));
  bool ok = true;
  try {
    s->out->insert(s->out->end(), data, data + n);
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  if (!ok) {
    s->noMemory = true;
    png_error(png, "no memory");
  }
}

void FlushData(png_structp) {}

static_assert(kPngRowFilter == PNG_FILTER_SUB);

bool RunWrite(cPngWrite* s, const cImage* image, png_bytep* rows, bool alpha, bool interlaced) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, s, OnWriteError, OnWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(s->jump)) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, s, WriteData, FlushData);
  png_set_compression_level(png, kPngCompressionLevel);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, kPngRowFilter);
  png_set_IHDR(png, info, png_uint_32(image->width), png_uint_32(image->height), 8,
               alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
               interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_set_bgr(png);
  png_write_image(png, rows);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

namespace {

bool Decode(const std::uint8_t* data, std::size_t size, cImage& image, cImageInfo* info, cRowTarget* target,
            bool* direct) {
  if (size < 8 || png_sig_cmp(data, 0, 8) != 0) return image.Fail(PictureError::BadFormat);
  cPngRead s{};
  s.data = data;
  s.size = size;
  s.image = &image;
  s.info = info;
  s.failure = PictureError::None;
  s.target = target;
  const bool ok = RunRead(&s);
  if (direct) *direct = ok && s.direct;
  if (ok && s.scratch && s.rows) {  // interlaced with alpha: part the whole image now
    for (std::int32_t y = 0; y < image.height; ++y)
      SplitRow(s.scratch + std::size_t(y) * std::size_t(image.width) * 4, image.Row(image.height - 1 - y),
               image.AlphaRow(image.height - 1 - y), image.width);
  }
  ::operator delete(s.scratch);
  ::operator delete(s.rows);
  if (!ok) {
    image.Clear();
    return image.Fail(s.failure == PictureError::None ? PictureError::BadFormat : s.failure);
  }
  return true;
}

}  // namespace

bool DecodePng(const std::uint8_t* data, std::size_t size, cImage& image, cImageInfo* info) {
  return Decode(data, size, image, info, nullptr, nullptr);
}

bool DecodePngInto(const std::uint8_t* data, std::size_t size, cImage& image, cRowTarget& target, bool& direct) {
  direct = false;
  return Decode(data, size, image, nullptr, &target, &direct);
}

bool DecodePngRows(Storage::cFile& file, std::uint64_t size, cImage& image, cRowReceiver& receiver) {
  std::uint8_t signature[8];
  if (size < 8 || !file.ReadBytes(signature, 8) || png_sig_cmp(signature, 0, 8) != 0)
    return image.Fail(PictureError::BadFormat);
  cPngRead s{};
  s.data = nullptr;
  s.size = std::size_t(size);
  s.at = 8;
  s.image = &image;
  s.failure = PictureError::None;
  s.file = &file;
  s.receiver = &receiver;
  const bool ok = RunRead(&s);
  ::operator delete(s.scratch);
  ::operator delete(s.rows);
  if (!ok) return image.Fail(s.failure == PictureError::None ? PictureError::BadFormat : s.failure);
  return true;
}

bool EncodePng(cImage& image, std::vector<std::uint8_t>& out) {
  if (image.bpp != 24 && !image.IncreaseBpp(24)) return false;
  const bool alpha = image.HasAlpha();
  const std::size_t pixelBytes = alpha ? 4 : 3;
  std::vector<std::uint8_t> rgba;
  if (alpha) rgba.resize(std::size_t(image.width) * std::size_t(image.height) * 4);
  std::vector<png_bytep> rows(std::size_t(image.height));
  for (std::int32_t y = 0; y < image.height; ++y) {
    const std::int32_t k = image.height - 1 - y;
    if (!alpha) {
      rows[std::size_t(y)] = image.Row(k);
      continue;
    }
    std::uint8_t* dst = rgba.data() + std::size_t(y) * std::size_t(image.width) * pixelBytes;
    rows[std::size_t(y)] = dst;
    const std::uint8_t* src = image.Row(k);
    const std::uint8_t* a = image.AlphaRow(k);
    for (std::int32_t x = 0; x < image.width; ++x, src += 3, dst += 4) {
      dst[0] = src[0];
      dst[1] = src[1];
      dst[2] = src[2];
      dst[3] = a[x];
    }
  }
  cPngWrite s{};
  s.out = &out;
  out.reserve(std::size_t(image.width) * std::size_t(image.height) / 2 + 1024);
  if (!RunWrite(&s, &image, rows.data(), alpha, (image.pngOptions & kPngInterlaced) != 0))
    return image.Fail(s.noMemory ? PictureError::OutOfMemory : PictureError::WriteFailed);
  return true;
}

}  // namespace PictureFile::Kit
