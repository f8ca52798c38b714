// The DC-only 1/8 decode on arbitrary bytes, beside libjpeg's own 1/8 decode of them:
// whenever it takes a file, libjpeg must decode that file too without an error, and
// give the same samples unless the AC data stops early (which the DC decode does not
// read). The JPEG reader's plain and upright 1/8 loads must agree on success and size.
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

// libjpeg's 1/8 decode with its default settings; only trivially destructible locals
// live across the jump.
void DecodeEighth(const std::uint8_t* data, std::size_t size, cLibjpeg* out) {
  jpeg_decompress_struct d;
  cErr err;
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
  jpeg_mem_src(&d, data, (unsigned long)size);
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
    cLibjpeg reference;
    DecodeEighth(data, size, &reference);
    FUZZ_CHECK(reference.ok);
    FUZZ_CHECK(reference.width == dc.Width() && reference.height == dc.Height());
    FUZZ_CHECK(reference.components == dc.OutputComponents());
    if (!reference.hitMarker) {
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
