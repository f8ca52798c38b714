#include "fileformats/pictures/jpeg_file.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "fileformats/exif/exif_block.h"
#include "fileformats/pictures/jpeg_dc_decode.h"
#include "foundation/file.h"
#include "foundation/large_pages.h"

extern "C" {
#include <jpeglib.h>
#include <jerror.h>
}

namespace PictureFile {

namespace {

struct cErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  bool* hitMarker = nullptr;  // set when a scan's data stops before its blocks do
};

[[noreturn]] void ErrorExit(j_common_ptr cinfo) {
  (*cinfo->err->output_message)(cinfo);
  std::longjmp(reinterpret_cast<cErrorManager*>(cinfo->err)->jump, 1);
}

// Warnings (such as a file that ends early) stay quiet; errors still jump.
void SilentMessage(j_common_ptr) {}

// The library fills the blocks a scan lacks with zeros and only warns; the
// warning is noted so the read can fail.
void NoteWarning(j_common_ptr cinfo, int level) {
  auto* err = reinterpret_cast<cErrorManager*>(cinfo->err);
  if (level < 0 && err->pub.msg_code == JWRN_HIT_MARKER && err->hitMarker) *err->hitMarker = true;
}

void RaiseOwnError(j_common_ptr cinfo) {
  cinfo->err->msg_code = 1;
  (*cinfo->err->error_exit)(cinfo);
}

struct cMemorySource {
  jpeg_source_mgr pub;
  bool ended;      // the data ran out: what follows is a fake end-of-image marker
  bool* endedOut;  // told the same, outside the read's own stack frame
  // Read in chunks from the file instead: no buffer of the whole file is touched.
  Storage::cFile* file;
  std::uint8_t* chunk;
  std::size_t chunkSize;
};

// The bytes of the file after those the source holds; 0 for data in memory.
std::size_t FileBytesLeft(const cMemorySource& src) {
  if (!src.file) return 0;
  const std::int64_t left = src.file->GetRemaining();
  return left > 0 ? std::size_t(left) : 0;
}

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

boolean FillInputBuffer(j_decompress_ptr cinfo) {
  static const JOCTET kEnd[2] = {0xFF, JPEG_EOI};
  auto* src = reinterpret_cast<cMemorySource*>(cinfo->src);
  const std::size_t n = std::min(FileBytesLeft(*src), src->chunkSize);
  if (n > 0 && src->file->ReadBytes(src->chunk, n)) {
    src->pub.next_input_byte = src->chunk;
    src->pub.bytes_in_buffer = n;
    return TRUE;
  }
  src->pub.next_input_byte = kEnd;
  src->pub.bytes_in_buffer = 2;
  src->ended = true;
  if (src->endedOut) *src->endedOut = true;
  return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count) {
  auto* src = reinterpret_cast<cMemorySource*>(cinfo->src);
  if (count <= 0) return;
  while (std::size_t(count) > src->pub.bytes_in_buffer) {
    count -= long(src->pub.bytes_in_buffer);
    FillInputBuffer(cinfo);
  }
  src->pub.next_input_byte += count;
  src->pub.bytes_in_buffer -= std::size_t(count);
}

void UseMemorySource(j_decompress_ptr cinfo, cMemorySource* src, const std::uint8_t* data,
                     std::size_t size) {
  src->pub.init_source = InitSource;
  src->pub.fill_input_buffer = FillInputBuffer;
  src->pub.skip_input_data = SkipInputData;
  src->pub.resync_to_restart = jpeg_resync_to_restart;
  src->pub.term_source = TermSource;
  src->pub.next_input_byte = data;
  src->pub.bytes_in_buffer = size;
  src->ended = false;
  src->endedOut = nullptr;
  src->file = nullptr;
  src->chunk = nullptr;
  src->chunkSize = 0;
  cinfo->src = &src->pub;
}

// Reads bytes of the current segment; false when the data has ended.
bool ReadSourceBytes(j_decompress_ptr cinfo, std::uint8_t* out, std::size_t n) {
  auto* src = reinterpret_cast<cMemorySource*>(cinfo->src);
  while (n > 0) {
    if (src->pub.bytes_in_buffer == 0) {
      if (!(*src->pub.fill_input_buffer)(cinfo) || src->ended) return false;
    }
    if (src->ended) return false;
    const std::size_t take = n < src->pub.bytes_in_buffer ? n : src->pub.bytes_in_buffer;
    std::memcpy(out, src->pub.next_input_byte, take);
    src->pub.next_input_byte += take;
    src->pub.bytes_in_buffer -= take;
    out += take;
    n -= take;
  }
  return true;
}

boolean OnExifMarker(j_decompress_ptr cinfo) {
  auto* self = static_cast<cJpegFile*>(cinfo->client_data);
  if (!self->ReadExifMarker(cinfo)) RaiseOwnError(reinterpret_cast<j_common_ptr>(cinfo));
  return TRUE;
}

boolean OnCommentMarker(j_decompress_ptr cinfo) {
  auto* self = static_cast<cJpegFile*>(cinfo->client_data);
  if (!self->ReadCommentMarker(cinfo)) RaiseOwnError(reinterpret_cast<j_common_ptr>(cinfo));
  return TRUE;
}

// Bytes read from the file per refill of an upright load's source.
constexpr std::size_t kFileChunk = std::size_t(256) << 10;

// Source rows decoded per step of an upright load before they are turned into place.
constexpr std::int32_t kUprightBand = 32;

struct cDecodeJob {
  cJpegFile* self;
  const std::uint8_t* data;
  std::size_t size;
  Painter::cPicture* picture;  // null: header only
  bool markers;
  cPictureInfo* info;
  // Upright load: the picture is the turned 32-bit one, and rows that cannot go
  // straight into it pass through the band.
  Painter::cPicture* band = nullptr;
  std::uint32_t orientation = 1;
  std::uint32_t scaleDenom = 1;  // reduced decode: 1, 2, 4 or 8
  bool cut = false;        // the data ended before the image did
  bool ended = false;      // the source ran out of data at some point
  bool hitMarker = false;  // a scan's data stopped before its blocks did
  bool noMemory = false;
  cJpegFile::cRowSink* sink = nullptr;  // rows handed on instead of kept
  bool sinkStopped = false;
  // Or the file, read from its start in chunks of `chunkSize` into `chunk`.
  Storage::cFile* file = nullptr;
  std::uint8_t* chunk = nullptr;
  std::size_t chunkSize = 0;
};

// One decoded row of 1, 3 or 4 samples as B, G, R.
void ConvertRow(std::uint8_t* row, const JSAMPLE* s, std::int32_t w, int comps, bool adobe) {
  for (std::int32_t x = 0; x < w; ++x, row += 3) {
    if (comps == 1) {
      row[0] = row[1] = row[2] = s[x];
    } else if (comps == 3) {
      row[0] = s[3 * x + 2];
      row[1] = s[3 * x + 1];
      row[2] = s[3 * x];
    } else {
      const unsigned c = s[4 * x], m = s[4 * x + 1], y = s[4 * x + 2], k = s[4 * x + 3];
      if (adobe) {
        row[2] = std::uint8_t(c * k / 255);
        row[1] = std::uint8_t(m * k / 255);
        row[0] = std::uint8_t(y * k / 255);
      } else {
        row[2] = std::uint8_t((255 - c) * (255 - k) / 255);
        row[1] = std::uint8_t((255 - m) * (255 - k) / 255);
        row[0] = std::uint8_t((255 - y) * (255 - k) / 255);
      }
    }
  }
}

// The band's first n rows, source rows top.., turned into the upright picture.
bool TurnBand(cDecodeJob* job, std::int32_t top, std::int32_t n, std::int32_t w, std::int32_t h) {
  Painter::cPicture rows;
  rows.Attach(job->band->pixels, job->band->width, n, job->band->format, job->band->stride);
  return job->picture->OrientRowsFrom(rows, top, w, h, job->orientation);
}

// The rest of an upright load once the header is read: rows of colour come out
// as B, G, R, A (alpha 255) straight into the picture when it needs no turn,
// else into the band and are turned from there; other spaces are converted row
// by row into a 24-bit band. Only trivially destructible locals.
void RunUprightRows(jpeg_decompress_struct& cinfo, cDecodeJob* job, std::int32_t w, std::int32_t h) {
  bool colour = false;
#ifdef JCS_EXTENSIONS
  if (cinfo.out_color_space == JCS_RGB) {
    cinfo.out_color_space = JCS_EXT_BGRA;
    colour = true;
  }
#endif
  jpeg_start_decompress(&cinfo);
  const int comps = cinfo.output_components;
  if (std::int64_t(cinfo.output_width) != w || std::int64_t(cinfo.output_height) != h ||
      (colour ? comps != 4 : comps != 1 && comps != 3 && comps != 4))
    RaiseOwnError((j_common_ptr)&cinfo);
  const bool direct = colour && job->orientation == 1;
  if (!direct && !job->band->Create(w, kUprightBand, colour ? Painter::Argb32 : Painter::Rgb24)) {
    job->noMemory = true;
    RaiseOwnError((j_common_ptr)&cinfo);
  }
  JSAMPARRAY buffer = colour ? nullptr
                             : (*cinfo.mem->alloc_sarray)((j_common_ptr)&cinfo, JPOOL_IMAGE,
                                                          cinfo.output_width * JDIMENSION(comps), 1);
  const bool adobe = cinfo.saw_Adobe_marker;
  JSAMPROW rows[kUprightBand];
  while (cinfo.output_scanline < cinfo.output_height) {
    const std::int32_t top = std::int32_t(cinfo.output_scanline);
    const std::int32_t n = h - top < kUprightBand ? h - top : kUprightBand;
    if (colour) {
      for (std::int32_t i = 0; i < n; ++i) rows[i] = direct ? job->picture->Row(top + i) : job->band->Row(i);
      for (std::int32_t done = 0; done < n;)
        done += std::int32_t(jpeg_read_scanlines(&cinfo, rows + done, JDIMENSION(n - done)));
    } else {
      for (std::int32_t i = 0; i < n; ++i) {
        jpeg_read_scanlines(&cinfo, buffer, 1);
        ConvertRow(job->band->Row(i), buffer[0], w, comps, adobe);
      }
    }
    if (!direct && !TurnBand(job, top, n, w, h)) RaiseOwnError((j_common_ptr)&cinfo);
  }
  jpeg_finish_decompress(&cinfo);
}

// Source rows handed to a row sink at a time.
constexpr std::int32_t kSinkBand = 16;

// The rest of a decode into a row sink once the header is read: colour rows come
// out as B, G, R from the library, other spaces are converted row by row; each
// band goes to the sink. Only trivially destructible locals.
void RunSinkRows(jpeg_decompress_struct& cinfo, cDecodeJob* job) {
  bool colour = false;
#ifdef JCS_EXTENSIONS
  if (cinfo.out_color_space == JCS_RGB) {
    cinfo.out_color_space = JCS_EXT_BGR;
    colour = true;
  }
#endif
  jpeg_start_decompress(&cinfo);
  const int comps = cinfo.output_components;
  const JDIMENSION d = job->scaleDenom;
  if (cinfo.output_width != (cinfo.image_width + d - 1) / d || cinfo.output_height != (cinfo.image_height + d - 1) / d ||
      (colour ? comps != 3 : comps != 1 && comps != 3 && comps != 4))
    RaiseOwnError((j_common_ptr)&cinfo);
  const std::int32_t w = std::int32_t(cinfo.output_width), h = std::int32_t(cinfo.output_height);
  if (!job->sink->Begin(w, h)) {
    job->sinkStopped = true;
    RaiseOwnError((j_common_ptr)&cinfo);
  }
  JSAMPARRAY band = (*cinfo.mem->alloc_sarray)((j_common_ptr)&cinfo, JPOOL_IMAGE, JDIMENSION(w) * 3,
                                               JDIMENSION(kSinkBand));
  JSAMPARRAY buffer = colour ? nullptr
                             : (*cinfo.mem->alloc_sarray)((j_common_ptr)&cinfo, JPOOL_IMAGE,
                                                          JDIMENSION(w) * JDIMENSION(comps), 1);
  const bool adobe = cinfo.saw_Adobe_marker;
  while (cinfo.output_scanline < cinfo.output_height) {
    const std::int32_t top = std::int32_t(cinfo.output_scanline);
    const std::int32_t n = h - top < kSinkBand ? h - top : kSinkBand;
    if (colour) {
      for (std::int32_t done = 0; done < n;)
        done += std::int32_t(jpeg_read_scanlines(&cinfo, band + done, JDIMENSION(n - done)));
    } else {
      for (std::int32_t i = 0; i < n; ++i) {
        jpeg_read_scanlines(&cinfo, buffer, 1);
        ConvertRow(band[i], buffer[0], w, comps, adobe);
      }
    }
    if (!job->sink->Rows(band, top, n)) {
      job->sinkStopped = true;
      RaiseOwnError((j_common_ptr)&cinfo);
    }
  }
  jpeg_finish_decompress(&cinfo);
}

// Whether the data after the first scan's header is too short for the blocks
// that scan must code. With Huffman codes every block of a first DC scan takes
// at least one bit, and of a sequential scan two (its DC code and the end of
// its AC codes); arithmetic coding has no such floor. This refuses a small
// file whose header claims a huge picture before any pixel memory is taken.
bool FirstScanCannotFit(const jpeg_decompress_struct& cinfo, std::size_t remaining) {
  if (cinfo.arith_code || cinfo.Ss != 0 || cinfo.Ah != 0) return false;
  std::uint64_t blocks = 0;
  for (int i = 0; i < cinfo.comps_in_scan; ++i) {
    const jpeg_component_info* c = cinfo.cur_comp_info[i];
    blocks += std::uint64_t(c->width_in_blocks) * c->height_in_blocks;
  }
  const std::uint64_t bitsPerBlock = cinfo.Se > 0 ? 2 : 1;
  return std::uint64_t(remaining) * 8 < blocks * bitsPerBlock;
}

// What libjpeg allocates for the whole frame's coefficients of a file of several scans:
// each component's blocks, rounded up to whole sampling units, 64 coefficients each.
std::uint64_t WholeFrameCoefficientBytes(const jpeg_decompress_struct& cinfo) {
  if (!cinfo.progressive_mode && cinfo.comps_in_scan >= cinfo.num_components) return 0;
  std::uint64_t bytes = 0;
  for (int i = 0; i < cinfo.num_components; ++i) {
    const jpeg_component_info& c = cinfo.comp_info[i];
    const std::uint64_t h = std::uint64_t(c.h_samp_factor), v = std::uint64_t(c.v_samp_factor);
    const std::uint64_t columns = (std::uint64_t(c.width_in_blocks) + h - 1) / h * h;
    const std::uint64_t rows = (std::uint64_t(c.height_in_blocks) + v - 1) / v * v;
    bytes += columns * rows * sizeof(JBLOCK);
  }
  return bytes;
}

// The libjpeg read sequence; only trivially destructible locals.
bool RunDecode(cDecodeJob* job) {
  jpeg_decompress_struct cinfo;
  cErrorManager err;
  cMemorySource src;
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = ErrorExit;
  err.pub.output_message = SilentMessage;
  err.pub.emit_message = NoteWarning;
  err.hitMarker = &job->hitMarker;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    // An error met after the data ran out comes from the made-up end marker.
    if (job->ended) job->cut = true;
    return false;
  }
  jpeg_create_decompress(&cinfo);
  cinfo.client_data = job->self;
  if (job->self->workMemoryLimit != 0)
    cinfo.mem->max_memory_to_use = long(std::min<std::uint64_t>(job->self->workMemoryLimit, 0x7FFFFFFF));
  UseMemorySource(&cinfo, &src, job->data, job->size);
  src.endedOut = &job->ended;
  if (job->file) {
    if (!job->file->Seek(0, SEEK_SET)) RaiseOwnError((j_common_ptr)&cinfo);
    src.file = job->file;
    src.chunk = job->chunk;
    src.chunkSize = job->chunkSize;
  }
  if (job->markers) {
    jpeg_set_marker_processor(&cinfo, JPEG_APP0 + 1, OnExifMarker);
    jpeg_set_marker_processor(&cinfo, JPEG_COM, OnCommentMarker);
  }
  jpeg_read_header(&cinfo, TRUE);
  if (src.ended || FirstScanCannotFit(cinfo, src.pub.bytes_in_buffer + FileBytesLeft(src))) {
    job->cut = true;
    RaiseOwnError((j_common_ptr)&cinfo);
  }
  if (job->info) {
    job->self->wholeFrameBytes = WholeFrameCoefficientBytes(cinfo);
    job->self->dcFrameBytes = 0;
    if (!cinfo.arith_code && job->self->wholeFrameBytes > 0 && cinfo.num_components <= 4) {
      int h[4], v[4];
      for (int i = 0; i < cinfo.num_components; ++i) {
        h[i] = cinfo.comp_info[i].h_samp_factor;
        v[i] = cinfo.comp_info[i].v_samp_factor;
      }
      job->self->dcFrameBytes = cJpegDcDecoder::FrameBytes(std::int32_t(cinfo.image_width), std::int32_t(cinfo.image_height),
                                                           cinfo.progressive_mode, cinfo.num_components, h, v);
    }
    job->info->width = std::int32_t(cinfo.image_width);
    job->info->height = std::int32_t(cinfo.image_height);
    job->info->format = Painter::Rgb24;
  }
  if (job->picture || job->sink) {
    const J_COLOR_SPACE space = cinfo.out_color_space;
    if (space != JCS_GRAYSCALE && space != JCS_RGB && space != JCS_CMYK) RaiseOwnError((j_common_ptr)&cinfo);
    if (job->scaleDenom > 1) {
      cinfo.scale_num = 1;
      cinfo.scale_denom = job->scaleDenom;
    }
    if (job->sink) {
      RunSinkRows(cinfo, job);
      jpeg_destroy_decompress(&cinfo);
      job->cut = job->ended || job->hitMarker;
      return !job->cut;
    }
    if (job->band) {
      const bool swapped = job->orientation >= 5 && job->orientation <= 8;
      const std::int32_t w = swapped ? job->picture->height : job->picture->width;
      const std::int32_t h = swapped ? job->picture->width : job->picture->height;
      RunUprightRows(cinfo, job, w, h);
      jpeg_destroy_decompress(&cinfo);
      job->cut = job->ended || job->hitMarker;
      return !job->cut;
    }
#ifdef JCS_EXTENSIONS
    // Colour rows come out as B, G, R straight into the picture: the same bytes
    // as converting R, G, B rows, without the copy.
    if (space == JCS_RGB) {
      cinfo.out_color_space = JCS_EXT_BGR;
      jpeg_start_decompress(&cinfo);
      if (cinfo.output_components != 3 || std::int64_t(cinfo.output_width) != job->picture->width ||
          std::int64_t(cinfo.output_height) != job->picture->height)
        RaiseOwnError((j_common_ptr)&cinfo);
      while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW rows[4];
        JDIMENSION n = 0;
        for (; n < 4 && cinfo.output_scanline + n < cinfo.output_height; ++n)
          rows[n] = job->picture->Row(std::int32_t(cinfo.output_scanline + n));
        jpeg_read_scanlines(&cinfo, rows, n);
      }
      jpeg_finish_decompress(&cinfo);
      jpeg_destroy_decompress(&cinfo);
      // The source made up an end marker, or a scan stopped early: the rest is filler.
      job->cut = job->ended || job->hitMarker;
      return !job->cut;
    }
#endif
    jpeg_start_decompress(&cinfo);
    const int comps = cinfo.output_components;
    if ((comps != 1 && comps != 3 && comps != 4) || std::int64_t(cinfo.output_width) != job->picture->width ||
        std::int64_t(cinfo.output_height) != job->picture->height)
      RaiseOwnError((j_common_ptr)&cinfo);
    JSAMPARRAY buffer = (*cinfo.mem->alloc_sarray)((j_common_ptr)&cinfo, JPOOL_IMAGE,
                                                   cinfo.output_width * JDIMENSION(comps), 1);
    const bool adobe = cinfo.saw_Adobe_marker;
    const std::int32_t w = job->picture->width;
    while (cinfo.output_scanline < cinfo.output_height) {
      std::uint8_t* row = job->picture->Row(std::int32_t(cinfo.output_scanline));
      jpeg_read_scanlines(&cinfo, buffer, 1);
      ConvertRow(row, buffer[0], w, comps, adobe);
    }
    jpeg_finish_decompress(&cinfo);
    job->cut = job->ended || job->hitMarker;
  }
  jpeg_destroy_decompress(&cinfo);
  return !job->cut;
}

// A growing malloc'd buffer; libjpeg's callbacks must not throw.
struct cMemoryDest {
  jpeg_destination_mgr pub;
  std::uint8_t* buffer;
  std::size_t capacity;
};

constexpr std::size_t kDestChunk = 1 << 16;

void InitDestination(j_compress_ptr) {}
boolean EmptyOutputBuffer(j_compress_ptr cinfo) {
  auto* d = reinterpret_cast<cMemoryDest*>(cinfo->dest);
  const std::size_t used = d->capacity;  // the whole buffer is full
  const std::size_t grown = d->capacity * 2;
  auto* more = static_cast<std::uint8_t*>(std::realloc(d->buffer, grown));
  if (!more) return FALSE;
  d->buffer = more;
  d->capacity = grown;
  d->pub.next_output_byte = more + used;
  d->pub.free_in_buffer = grown - used;
  return TRUE;
}
void TermDestination(j_compress_ptr) {}

// One byte through the destination manager; false when it cannot grow.
bool PutByte(j_compress_ptr cinfo, std::uint8_t b) {
  if (cinfo->dest->free_in_buffer == 0 && !(*cinfo->dest->empty_output_buffer)(cinfo)) return false;
  *cinfo->dest->next_output_byte++ = b;
  --cinfo->dest->free_in_buffer;
  return true;
}

bool PutBytes(j_compress_ptr cinfo, const std::uint8_t* p, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (!PutByte(cinfo, p[i])) return false;
  return true;
}

// Rows turned per step of an encode with a turn: the tallest block row.
constexpr std::int32_t kTurnBand = 16;

struct cEncodeJob {
  const Painter::cPicture* picture;  // 0x1805 or a 4-byte format
  const cPictureSaveOptions* options;
  const std::uint8_t* app1;  // whole segment with its marker, or null
  std::size_t app1Size;
  const std::uint8_t* com;
  std::size_t comSize;
  std::uint8_t* out;  // malloc'd; the caller frees
  std::size_t outSize;
  // With a turn: the orientation and a 32-bit picture as wide as the turned one
  // that takes its rows a band at a time.
  std::uint32_t turn;
  Painter::cPicture* band;
};

bool RunEncode(cEncodeJob* job) {
  jpeg_compress_struct cinfo;
  cErrorManager err;
  cMemoryDest dest;
  dest.buffer = nullptr;
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = ErrorExit;
  err.pub.output_message = SilentMessage;
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&cinfo);
    std::free(dest.buffer);
    return false;
  }
  jpeg_create_compress(&cinfo);
  // About a byte per pixel holds most pictures without growing.
  dest.capacity = std::size_t(job->picture->width) * std::size_t(job->picture->height);
  if (dest.capacity < kDestChunk) dest.capacity = kDestChunk;
  dest.buffer = static_cast<std::uint8_t*>(std::malloc(dest.capacity));
  if (!dest.buffer) RaiseOwnError((j_common_ptr)&cinfo);
  dest.pub.init_destination = InitDestination;
  dest.pub.empty_output_buffer = EmptyOutputBuffer;
  dest.pub.term_destination = TermDestination;
  dest.pub.next_output_byte = dest.buffer;
  dest.pub.free_in_buffer = dest.capacity;
  cinfo.dest = &dest.pub;

  const Painter::cPicture& p = *job->picture;
  const cPictureSaveOptions& o = *job->options;
  const bool swapped = job->band && job->turn >= 5;
  const std::int32_t outWidth = swapped ? p.height : p.width, outHeight = swapped ? p.width : p.height;
  cinfo.image_width = JDIMENSION(outWidth);
  cinfo.image_height = JDIMENSION(outHeight);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
#ifdef JCS_EXTENSIONS
  // The picture's own B, G, R (and unused fourth byte) rows go in as they are:
  // the library reads them as the same R, G, B samples.
  const bool direct = true;
  cinfo.in_color_space = p.format == Painter::Rgb24 ? JCS_EXT_BGR : JCS_EXT_BGRX;
  cinfo.input_components = p.format == Painter::Rgb24 ? 3 : 4;
#else
  const bool direct = false;
#endif
  jpeg_set_defaults(&cinfo);
  int quality = o.quality < 1 ? 1 : o.quality > 100 ? 100 : o.quality;
  const int scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
  jpeg_set_linear_quality(&cinfo, scale, o.jpegMode == 0);
  if (o.jpegMode != 0) {
    cinfo.optimize_coding = TRUE;
    if (o.jpegMode == 2) jpeg_simple_progression(&cinfo);
  }
  cinfo.comp_info[0].h_samp_factor = o.chromaSubsampling == 2 ? 1 : 2;
  cinfo.comp_info[0].v_samp_factor = o.chromaSubsampling == 1 || o.chromaSubsampling == 2 ? 1 : 2;
  for (int c = 1; c < 3; ++c) cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
  jpeg_start_compress(&cinfo, TRUE);
  if (job->app1 && !PutBytes(&cinfo, job->app1, job->app1Size)) RaiseOwnError((j_common_ptr)&cinfo);
  if (job->com && !PutBytes(&cinfo, job->com, job->comSize)) RaiseOwnError((j_common_ptr)&cinfo);

  JSAMPARRAY buffer = (*cinfo.mem->alloc_sarray)((j_common_ptr)&cinfo, JPOOL_IMAGE,
                                                 JDIMENSION(p.width > p.height ? p.width : p.height) * 3, 1);
  // Without the library's B, G, R layouts each row is reordered into the buffer.
  auto toRgb = [&](const std::uint8_t* s, std::int32_t width, int step) {
    JSAMPLE* d = buffer[0];
    for (std::int32_t x = 0; x < width; ++x, s += step, d += 3) {
      d[0] = s[2];
      d[1] = s[1];
      d[2] = s[0];
    }
    jpeg_write_scanlines(&cinfo, buffer, 1);
  };
  if (job->band) {
    // The band has the source's 4-byte format.
    Painter::cPicture& band = *job->band;
    JSAMPROW rows[kTurnBand];
    for (std::int32_t top = 0; top < outHeight; top += kTurnBand) {
      if (!band.OrientFrom(p, job->turn, top)) RaiseOwnError((j_common_ptr)&cinfo);
      const std::int32_t n = outHeight - top < kTurnBand ? outHeight - top : kTurnBand;
      if (!direct) {
        for (std::int32_t i = 0; i < n; ++i) toRgb(band.Row(i), outWidth, 4);
        continue;
      }
      for (std::int32_t i = 0; i < n; ++i) rows[i] = band.Row(i);
      for (std::int32_t done = 0; done < n;)
        done += std::int32_t(jpeg_write_scanlines(&cinfo, rows + done, JDIMENSION(n - done)));
    }
  } else if (direct) {
    for (std::int32_t y = 0; y < p.height; ++y) {
      JSAMPROW row = const_cast<JSAMPROW>(p.Row(y));
      jpeg_write_scanlines(&cinfo, &row, 1);
    }
  } else {
    const int step = p.format == Painter::Rgb24 ? 3 : 4;
    for (std::int32_t y = 0; y < p.height; ++y) toRgb(p.Row(y), p.width, step);
  }
  jpeg_finish_compress(&cinfo);
  job->out = dest.buffer;
  job->outSize = dest.capacity - dest.pub.free_in_buffer;
  jpeg_destroy_compress(&cinfo);
  return true;
}

// The data size a tag's removal frees; pointers carry directories, not values.
bool LargestValue(cExifInfo& r, cExifTagList*& list, std::size_t& index) {
  std::size_t best = 0;
  list = nullptr;
  for (cExifTagList* l : {&r.ifd0, &r.exifIfd, &r.gpsIfd}) {
    for (std::size_t i = 0; i < l->tags.size(); ++i) {
      const cExifTag& t = l->tags[i];
      if (l == &r.ifd0 && (t.tag == cExifInfo::kTagExifPointer || t.tag == cExifInfo::kTagGpsPointer))
        continue;
      if (t.data.size() > best) {
        best = t.data.size();
        list = l;
        index = i;
      }
    }
  }
  return list != nullptr;
}

}  // namespace

int FitExifBlock(const cExifInfo& record, std::vector<std::uint8_t>& block) {
  block.clear();
  if (record.GetBlockSize() <= cJpegFile::kMaxExifBlock) {
    if (WriteExifBlock(record, block)) return 0;
    block.clear();
    return -1;  // not laid out
  }
  std::unique_ptr<cExifInfo> copy = record.Clone();
  copy->exifIfd.Remove(cExifInfo::kTagMakerNote);
  copy->makerNoteHeader.clear();
  copy->makerNoteIfd.Clear();
  cExifTagList* list = nullptr;
  std::size_t index = 0;
  while (copy->GetBlockSize() > cJpegFile::kMaxExifBlock && LargestValue(*copy, list, index))
    list->tags.erase(list->tags.begin() + std::ptrdiff_t(index));
  if (copy->GetBlockSize() > cJpegFile::kMaxExifBlock || !copy->LayoutOffsets(false) ||
      !WriteExifBlock(*copy, block)) {
    block.clear();
    return 2;
  }
  return 1;
}

bool cJpegFile::TakeSegment(std::uint8_t marker, const std::uint8_t* bytes, std::size_t size) {
  if (marker == JPEG_COM) {
    if (size == 0) return false;
    if (!exifInfo) exifInfo = std::make_unique<cExifInfo>();
    exifInfo->comment.assign(reinterpret_cast<const char*>(bytes), size);
    return true;
  }
  if (size + 2 <= 15) return false;
  if (std::memcmp(bytes, "Exif\0\0", 6) != 0) return true;  // XMP and others: skipped
  if (!exifInfo) exifInfo = std::make_unique<cExifInfo>();
  if (!exifParsed) {
    ParseExifBlock(*exifInfo, bytes + 6, size - 6);
    exifParsed = true;
    exifBigEndian = exifInfo->bigEndian;
  }
  return true;
}

bool cJpegFile::ReadExifMarker(void* decompress) {
  auto cinfo = static_cast<j_decompress_ptr>(decompress);
  std::uint8_t lengthBytes[2];
  if (!ReadSourceBytes(cinfo, lengthBytes, 2)) return false;
  const std::size_t length = std::size_t(lengthBytes[0]) << 8 | lengthBytes[1];
  if (length <= 15) return false;
  std::vector<std::uint8_t> bytes(length - 2);
  if (!ReadSourceBytes(cinfo, bytes.data(), bytes.size())) return true;  // the read fails later
  return TakeSegment(JPEG_APP0 + 1, bytes.data(), bytes.size());
}

bool cJpegFile::ReadCommentMarker(void* decompress) {
  auto cinfo = static_cast<j_decompress_ptr>(decompress);
  std::uint8_t lengthBytes[2];
  if (!ReadSourceBytes(cinfo, lengthBytes, 2)) return false;
  const std::size_t length = std::size_t(lengthBytes[0]) << 8 | lengthBytes[1];
  if (length <= 2) return false;
  if (!exifInfo) exifInfo = std::make_unique<cExifInfo>();
  std::vector<std::uint8_t> text(length - 2);
  if (ReadSourceBytes(cinfo, text.data(), text.size())) return TakeSegment(JPEG_COM, text.data(), text.size());
  return true;
}

bool cJpegFile::DecodeDc(const std::uint8_t* data, std::size_t size, Storage::cFile* file,
                         Painter::cPicture& picture, bool upright, bool markers) {
  exifInfo.reset();
  exifParsed = false;
  std::vector<std::uint8_t> chunk(file ? kFileChunk : 0);
  cJpegDcDecoder dc;
  const cJpegDcDecoder::SegmentSink segments = [this](std::uint8_t marker, const std::uint8_t* bytes,
                                                      std::size_t n) { return TakeSegment(marker, bytes, n); };
  if (!dc.Read(data, size, file, chunk.data(), chunk.size(), markers ? segments : nullptr, workMemoryLimit)) {
    exifInfo.reset();
    return false;
  }
  const std::int32_t w = dc.Width(), h = dc.Height();
  const int comps = dc.OutputComponents();
  std::vector<std::uint8_t> samples(std::size_t(w) * std::size_t(comps));
  Painter::cPicture fresh, band;
  std::uint32_t orientation = 1;
  if (upright) {
    orientation = exifInfo ? exifInfo->Orientation() : 1;
    if (orientation < 1 || orientation > 8) orientation = 1;
    const bool swapped = orientation >= 5;
    const std::int32_t uw = swapped ? h : w, uh = swapped ? w : h;
    // A caller's buffer of the upright size is decoded into as it is, as the libjpeg road does.
    if (picture.Buffer() && picture.format == Painter::Argb32 && picture.width == uw && picture.height == uh &&
        !picture.IsShared()) {
      fresh.TransferFrom(picture);
      fresh.SetInfo(nullptr);
    }
    if (!fresh.Create32(uw, uh) || !band.Create(w, kUprightBand, Painter::Rgb24)) {
      exifInfo.reset();
      return Fail(PictureError::OutOfMemory);
    }
    fresh.rect = cRect(0, 0, uw, uh);
  } else if (!fresh.Create(w, h, Painter::Rgb24) || !fresh.pixels) {
    exifInfo.reset();
    return Fail(PictureError::OutOfMemory);
  }
  for (std::int32_t top = 0; top < h; top += kUprightBand) {
    const std::int32_t n = h - top < kUprightBand ? h - top : kUprightBand;
    for (std::int32_t i = 0; i < n; ++i) {
      dc.Row(top + i, samples.data());
      ConvertRow(upright ? band.Row(i) : fresh.Row(top + i), samples.data(), w, comps, dc.SawAdobe());
    }
    if (upright) {
      Painter::cPicture rows;
      rows.Attach(band.pixels, band.width, n, band.format, band.stride);
      if (!fresh.OrientRowsFrom(rows, top, w, h, orientation)) {
        exifInfo.reset();
        return Fail(PictureError::OutOfMemory);
      }
    }
  }
  if (exifInfo) {
    exifInfo->LayoutOffsets(false);
    fresh.SetInfo(std::move(exifInfo));
  }
  picture = std::move(fresh);
  return true;
}

std::uint32_t cJpegFile::ReducedScale(std::int32_t width, std::int32_t height) const {
  if (!reduceTo) return 1;
  const cPictureInfo least = reduceTo(width, height);
  for (std::uint32_t d = 8; d > 1; d /= 2) {
    const std::int64_t w = (std::int64_t(width) + d - 1) / d;
    const std::int64_t h = (std::int64_t(height) + d - 1) / d;
    if (w >= least.width && h >= least.height) return d;
  }
  return 1;
}

bool cJpegFile::Decode(const std::uint8_t* data, std::size_t size, Painter::cPicture* picture,
                       bool markers, cPictureInfo* info) {
  error = PictureError::None;
  wholeFrameBytes = 0;
  exifInfo.reset();
  exifParsed = false;
  cPictureInfo header;
  // First the header, to refuse a picture over the limit before any pixel memory.
  cDecodeJob job{this, data, size, nullptr, markers && !picture, &header};
  if (picture) {
    if (!RunDecode(&job)) return Fail(job.cut ? PictureError::CutShort : PictureError::BadFormat);
    if (!CheckSize(header.width, header.height)) return false;
    std::uint32_t denom = ReducedScale(header.width, header.height);
    if (denom == 8 && dcFrameBytes > 0) {
      if (DecodeDc(data, size, nullptr, *picture, false, markers)) return true;
      if (error != PictureError::None) return false;
      // libjpeg keeps the whole frame after all: the caller weighs that again.
      dcFrameBytes = 0;
      denom = ReducedScale(header.width, header.height);
    }
    Painter::cPicture fresh;
    if (!fresh.Create(std::int32_t((std::int64_t(header.width) + denom - 1) / denom),
                      std::int32_t((std::int64_t(header.height) + denom - 1) / denom), Painter::Rgb24) ||
        !fresh.pixels)
      return Fail(PictureError::OutOfMemory);
    exifInfo.reset();
    exifParsed = false;
    cDecodeJob full{this, data, size, &fresh, markers, info};
    full.scaleDenom = denom;
    if (!RunDecode(&full)) {
      exifInfo.reset();
      return Fail(full.cut ? PictureError::CutShort : PictureError::BadFormat);
    }
    if (exifInfo) {
      exifInfo->LayoutOffsets(false);
      fresh.SetInfo(std::move(exifInfo));
    }
    *picture = std::move(fresh);
    return true;
  }
  job.info = info;
  if (!RunDecode(&job)) {
    exifInfo.reset();
    return Fail(PictureError::BadFormat);
  }
  return true;
}

bool cJpegFile::DecodeUpright(const std::uint8_t* data, std::size_t size, Painter::cPicture& picture,
                              Storage::cFile* file) {
  error = PictureError::None;
  exifInfo.reset();
  exifParsed = false;
  std::vector<std::uint8_t> chunk(file ? kFileChunk : 0);
  auto fromFile = [&](cDecodeJob& j) {
    j.file = file;
    j.chunk = chunk.data();
    j.chunkSize = chunk.size();
  };
  // The header and its markers first: the size is checked and the orientation
  // known before any pixel memory.
  cPictureInfo header;
  cDecodeJob job{this, data, size, nullptr, true, &header};
  fromFile(job);
  if (!RunDecode(&job)) {
    exifInfo.reset();
    return Fail(job.cut ? PictureError::CutShort : PictureError::BadFormat);
  }
  if (!CheckSize(header.width, header.height)) {
    exifInfo.reset();
    return false;
  }
  std::uint32_t orientation = exifInfo ? exifInfo->Orientation() : 1;
  if (orientation < 1 || orientation > 8) orientation = 1;
  const bool swapped = orientation >= 5;
  std::uint32_t denom = ReducedScale(header.width, header.height);
  if (denom == 8 && dcFrameBytes > 0) {
    if (DecodeDc(data, size, file, picture, true, true)) return true;
    if (error != PictureError::None) return false;
    // libjpeg keeps the whole frame after all: the caller weighs that again.
    dcFrameBytes = 0;
    denom = ReducedScale(header.width, header.height);
  }
  const std::int32_t w = std::int32_t((std::int64_t(header.width) + denom - 1) / denom);
  const std::int32_t h = std::int32_t((std::int64_t(header.height) + denom - 1) / denom);
  Painter::cPicture fresh, band;
  // A caller's buffer of the upright size is decoded into as it is: no fresh pages.
  const std::int32_t uw = swapped ? h : w, uh = swapped ? w : h;
  if (picture.Buffer() && picture.format == Painter::Argb32 && picture.width == uw && picture.height == uh &&
      !picture.IsShared()) {
    fresh.TransferFrom(picture);
    fresh.SetInfo(nullptr);
  }
  if (!fresh.Create32(uw, uh)) {
    exifInfo.reset();
    return Fail(PictureError::OutOfMemory);
  }
  fresh.rect = cRect(0, 0, uw, uh);
  Memory::AdviseLargePages(fresh.pixels, std::size_t(fresh.stride) * std::size_t(fresh.height));
  // The record is collected again over the whole decode, as Load does.
  exifInfo.reset();
  exifParsed = false;
  cDecodeJob full{this, data, size, &fresh, true, nullptr};
  fromFile(full);
  full.band = &band;
  full.orientation = orientation;
  full.scaleDenom = denom;
  if (!RunDecode(&full)) {
    exifInfo.reset();
    return Fail(full.noMemory ? PictureError::OutOfMemory
                : full.cut    ? PictureError::CutShort
                              : PictureError::BadFormat);
  }
  std::uint32_t found = exifInfo ? exifInfo->Orientation() : 1;
  if (found < 1 || found > 8) found = 1;
  if (found != orientation) {
    // A record met only after the first scan: turned from a plain load instead.
    Painter::cPicture plain;
    std::vector<std::uint8_t> bytes;
    if (file) {
      const std::int64_t length = file->GetSize();
      if (length <= 0 || !file->Seek(0, SEEK_SET)) return Fail(PictureError::CannotOpen);
      bytes.resize(std::size_t(length));
      if (!file->ReadBytes(bytes.data(), bytes.size())) return Fail(PictureError::CannotOpen);
      data = bytes.data();
      size = bytes.size();
    }
    if (!Decode(data, size, &plain, true, nullptr)) return false;
    fresh.Free();
    if (!fresh.Create32(found >= 5 ? plain.height : plain.width, found >= 5 ? plain.width : plain.height))
      return Fail(PictureError::OutOfMemory);
    fresh.OrientFrom(plain, found);
    fresh.SetInfo(plain.TakeInfo());
    picture = std::move(fresh);
    return true;
  }
  if (exifInfo) {
    exifInfo->LayoutOffsets(false);
    fresh.SetInfo(std::move(exifInfo));
  }
  picture = std::move(fresh);
  return true;
}

bool cJpegFile::DecodeRows(const std::uint8_t* data, std::size_t size, cRowSink& sink) {
  error = PictureError::None;
  exifInfo.reset();
  exifParsed = false;
  // The header first, to refuse a picture over the limit before the sink starts.
  cPictureInfo header;
  cDecodeJob job{this, data, size, nullptr, false, &header};
  if (!RunDecode(&job)) return Fail(job.cut ? PictureError::CutShort : PictureError::BadFormat);
  if (!CheckSize(header.width, header.height)) return false;
  cDecodeJob full{this, data, size, nullptr, true, nullptr};
  full.sink = &sink;
  full.scaleDenom = ReducedScale(header.width, header.height);
  if (!RunDecode(&full)) {
    exifInfo.reset();
    return Fail(full.sinkStopped ? PictureError::Unsupported
                : full.cut       ? PictureError::CutShort
                                 : PictureError::BadFormat);
  }
  if (exifInfo) exifInfo->LayoutOffsets(false);
  return true;
}

bool cJpegFile::LoadRows(const char16_t* path, std::vector<std::uint8_t>& bytes, cRowSink& sink) {
  if (!ReadWholeFile(path, bytes)) return false;
  return DecodeRows(bytes.data(), bytes.size(), sink);
}

bool cJpegFile::LoadUpright(Painter::cPicture& picture, const char16_t* path) {
  // Read in chunks as the decode goes: a buffer of the whole file would be fresh
  // memory written twice (cleared, then copied into) before the decode reads it.
  Storage::cFile file;
  if (!file.Open(path, u"rb")) return Fail(PictureError::CannotOpen);
  return DecodeUpright(nullptr, 0, picture, &file);
}

bool cJpegFile::LoadUprightFromMemory(Painter::cPicture& picture, const std::uint8_t* data, std::size_t size) {
  return DecodeUpright(data, size, picture);
}

bool cJpegFile::GetInfo(cPictureInfo& info, const char16_t* path) {
  // The header streams from the file: only its first chunks are read.
  error = PictureError::None;
  wholeFrameBytes = 0;
  exifInfo.reset();
  exifParsed = false;
  Storage::cFile file;
  if (!file.Open(path, u"rb")) return Fail(PictureError::CannotOpen);
  std::vector<std::uint8_t> chunk(kFileChunk);
  cDecodeJob job{this, nullptr, 0, nullptr, false, &info};
  job.file = &file;
  job.chunk = chunk.data();
  job.chunkSize = chunk.size();
  if (!RunDecode(&job)) {
    exifInfo.reset();
    return Fail(PictureError::BadFormat);
  }
  return true;
}

bool cJpegFile::Load(Painter::cPicture& picture, const char16_t* path) {
  std::vector<std::uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) return false;
  return Decode(bytes.data(), bytes.size(), &picture, true, nullptr);
}

bool cJpegFile::LoadFromMemory(Painter::cPicture& picture, const std::uint8_t* data,
                               std::size_t size) {
  return Decode(data, size, &picture, true, nullptr);
}

std::unique_ptr<cExifInfo> cJpegFile::GetInfoAndExif(cPictureInfo& info, const char16_t* path) {
  std::vector<std::uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) return nullptr;
  if (!Decode(bytes.data(), bytes.size(), nullptr, true, &info) || !exifInfo) return nullptr;
  exifInfo->LayoutOffsets(false);
  return std::move(exifInfo);
}

bool cJpegFile::Encode(const Painter::cPicture& source, std::vector<std::uint8_t>& out) {
  error = PictureError::None;
  exifReduced = 0;
  if (source.IsEmpty()) return Fail(PictureError::Unsupported);
  Painter::cPicture converted;
  const Painter::cPicture* p = &source;
  if (source.format != Painter::Rgb24 && Painter::FormatBytesPerPixel(source.format) != 4) {
    converted.Assign(source);
    if (converted.IsEmpty()) return Fail(PictureError::Unsupported);
    p = &converted;
  }
  std::vector<std::uint8_t> app1, com;
  if (const cExifInfo* record = source.info) {
    exifBigEndian = record->bigEndian;
    if (!record->VerifyLayout()) return Fail(PictureError::BadFormat);
    std::vector<std::uint8_t> block;
    const int fit = FitExifBlock(*record, block);
    if (fit < 0) return Fail(PictureError::BadFormat);
    exifReduced = fit;
    if (!block.empty()) {
      const std::size_t length = block.size() + 8;
      app1 = {0xFF, 0xE1, std::uint8_t(length >> 8), std::uint8_t(length), 'E', 'x', 'i', 'f', 0, 0};
      app1.insert(app1.end(), block.begin(), block.end());
    }
    if (!record->comment.empty()) {
      std::size_t n = record->comment.size();
      if (n > 65533) {  // the length field holds no more
        n = 65533;
        if (!exifReduced) exifReduced = 1;
      }
      com = {0xFF, 0xFE, std::uint8_t((n + 2) >> 8), std::uint8_t(n + 2)};
      com.insert(com.end(), record->comment.begin(), record->comment.begin() + std::ptrdiff_t(n));
    }
  }
  Painter::cPicture band;
  const bool turn = turnOrientation >= 2 && turnOrientation <= 8;
  if (turn) {
    if (Painter::FormatBitsPerPixel(source.format) != 32) return Fail(PictureError::Unsupported);
    if (!band.Create(turnOrientation >= 5 ? source.height : source.width, kTurnBand, source.format))
      return Fail(PictureError::OutOfMemory);
  }
  cEncodeJob job{p, &options, app1.empty() ? nullptr : app1.data(), app1.size(),
                 com.empty() ? nullptr : com.data(), com.size(), nullptr, 0, turnOrientation,
                 turn ? &band : nullptr};
  if (!RunEncode(&job)) return Fail(PictureError::OutOfMemory);
  out.assign(job.out, job.out + job.outSize);
  std::free(job.out);
  return true;
}

bool cJpegFile::Save(const Painter::cPicture& picture, const char16_t* path) {
  std::vector<std::uint8_t> bytes;
  if (!Encode(picture, bytes)) return false;
  return WriteWholeFile(path, bytes);
}

}  // namespace PictureFile
