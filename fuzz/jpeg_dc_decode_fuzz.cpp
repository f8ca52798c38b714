// The DC-only 1/8 decode on arbitrary bytes, beside libjpeg's own 1/8 decode of them:
// whenever it takes a file, libjpeg must decode that file too without an error, and
// give the same samples unless the AC data stops early (which the DC decode does not
// read). libjpeg is asked twice, from one memory buffer and fed 100 bytes at a time:
// on some damaged scans (`FF FF` inside the data) its fast Huffman path, taken only
// with much input at hand, reads a marker where its byte-wise path reads on, and the
// two give different samples; the samples are compared only where both agree. The
// JPEG reader's plain and upright 1/8 loads must agree on success and size.
#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fileformats/pictures/jpeg_dc_decode.h"
#include "fileformats/pictures/jpeg_file.h"
#include "fuzz_support.h"

extern "C" {
#include <jpeglib.h>
#include <jerror.h>
}

namespace {

struct cErr {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  bool hitMarker = false;
};

[[noreturn]] void Exit(j_common_ptr info) { std::longjmp(reinterpret_cast<cErr*>(info->err)->jump, 1); }
void Quiet(j_common_ptr) {}
void Note(j_common_ptr info, int level) {
  auto* e = reinterpret_cast<cErr*>(info->err);
  if (level < 0 && e->pub.msg_code == JWRN_HIT_MARKER) e->hitMarker = true;
}

struct cLibjpeg {
  bool ok = false, hitMarker = false;
  int width = 0, height = 0, components = 0;
  std::vector<std::uint8_t> samples;
};

// A source that hands libjpeg the bytes 100 at a time, then an end marker, as its
// memory source does at the end.
struct cPieces {
  jpeg_source_mgr pub;
  const std::uint8_t* data;
  std::size_t size, at;
};
constexpr std::size_t kPiece = 100;
const JOCTET kEnd[2] = {0xFF, JPEG_EOI};

void PiecesInit(j_decompress_ptr) {}
void PiecesTerm(j_decompress_ptr) {}
boolean PiecesFill(j_decompress_ptr d) {
  auto* s = reinterpret_cast<cPieces*>(d->src);
  if (s->at >= s->size) {
    WARNMS(d, JWRN_JPEG_EOF);
    s->pub.next_input_byte = kEnd;
    s->pub.bytes_in_buffer = 2;
    return TRUE;
  }
  const std::size_t n = std::min(kPiece, s->size - s->at);
  s->pub.next_input_byte = s->data + s->at;
  s->pub.bytes_in_buffer = n;
  s->at += n;
  return TRUE;
}
void PiecesSkip(j_decompress_ptr d, long count) {
  if (count <= 0) return;
  auto* s = reinterpret_cast<cPieces*>(d->src);
  while (std::size_t(count) > s->pub.bytes_in_buffer) {
    count -= long(s->pub.bytes_in_buffer);
    PiecesFill(d);
  }
  s->pub.next_input_byte += count;
  s->pub.bytes_in_buffer -= std::size_t(count);
}

// libjpeg's 1/8 decode with its default settings, from one buffer or in pieces; only
// trivially destructible locals live across the jump.
void DecodeEighth(const std::uint8_t* data, std::size_t size, bool inPieces, cLibjpeg* out) {
  jpeg_decompress_struct d;
  cErr err;
  cPieces pieces{};
  d.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = Exit;
  err.pub.output_message = Quiet;
  err.pub.emit_message = Note;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&d);
    out->ok = false;
    return;
  }
  jpeg_create_decompress(&d);
  d.mem->max_memory_to_use = 64L << 20;
  if (inPieces) {
    pieces.data = data;
    pieces.size = size;
    pieces.pub.init_source = PiecesInit;
    pieces.pub.fill_input_buffer = PiecesFill;
    pieces.pub.skip_input_data = PiecesSkip;
    pieces.pub.resync_to_restart = jpeg_resync_to_restart;
    pieces.pub.term_source = PiecesTerm;
    d.src = &pieces.pub;
  } else {
    jpeg_mem_src(&d, data, (unsigned long)size);
  }
  jpeg_read_header(&d, TRUE);
  d.scale_num = 1;
  d.scale_denom = 8;
  jpeg_start_decompress(&d);
  out->width = int(d.output_width);
  out->height = int(d.output_height);
  out->components = d.output_components;
  const std::size_t row = std::size_t(out->width) * std::size_t(out->components);
  out->samples.resize(row * std::size_t(out->height));
  while (d.output_scanline < d.output_height) {
    JSAMPROW r = out->samples.data() + row * d.output_scanline;
    jpeg_read_scanlines(&d, &r, 1);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  out->hitMarker = err.hitMarker;
  out->ok = true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  PictureFile::cPictureFile::decodeByteLimit = 1 << 22;
  PictureFile::cJpegDcDecoder dc;
  if (dc.Read(data, size, nullptr, nullptr, 0, nullptr, std::uint64_t(8) << 20) &&
      std::int64_t(dc.FrameWidth()) * dc.FrameHeight() <= (std::int64_t(1) << 22)) {
    cLibjpeg reference, fed;
    DecodeEighth(data, size, false, &reference);
    FUZZ_CHECK(reference.ok);
    FUZZ_CHECK(reference.width == dc.Width() && reference.height == dc.Height());
    FUZZ_CHECK(reference.components == dc.OutputComponents());
    if (!reference.hitMarker) DecodeEighth(data, size, true, &fed);
    if (!reference.hitMarker && fed.ok && !fed.hitMarker && fed.samples == reference.samples) {
      std::vector<std::uint8_t> row(std::size_t(dc.Width()) * std::size_t(dc.OutputComponents()));
      for (std::int32_t y = 0; y < dc.Height(); ++y) {
        dc.Row(y, row.data());
        FUZZ_CHECK(std::memcmp(row.data(), reference.samples.data() + row.size() * std::size_t(y), row.size()) == 0);
      }
    }
  }
  auto eighth = [](std::int32_t w, std::int32_t h) { return PictureFile::cPictureInfo{(w + 7) / 8, (h + 7) / 8, 0}; };
  PictureFile::cJpegFile plainReader, uprightReader;
  plainReader.reduceTo = uprightReader.reduceTo = eighth;
  Painter::cPicture plain, upright;
  const bool loaded = plainReader.LoadFromMemory(plain, data, size);
  FUZZ_CHECK(uprightReader.LoadUprightFromMemory(upright, data, size) == loaded);
  if (loaded) {
    const std::uint32_t o = plain.info ? plain.info->Orientation() : 1;
    const bool swapped = o >= 5 && o <= 8;
    FUZZ_CHECK(upright.width == (swapped ? plain.height : plain.width));
    FUZZ_CHECK(upright.height == (swapped ? plain.width : plain.height));
  }
  return 0;
}
