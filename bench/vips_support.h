#pragma once
// One libvips set-up for every benchmark that puts a libvips operation beside
// ours, so that the pairs keep one policy and cannot drift apart:
// - the input is our own picture's memory (no copy, no file, no decoding);
// - the operation cache is off, so every iteration builds and computes afresh;
// - the result is computed straight into a picture the caller made and touched
//   before the timing, as our kernels write into theirs (no fresh pages on
//   either side);
// - libvips' worker count follows the benchmark's thread argument.
#include <vips/vips.h>

#include <cstddef>

#include "foundation/parallel.h"
#include "raster/picture.h"

namespace VipsSupport {

inline bool Ready() {
  static const bool ready = [] {
    if (VIPS_INIT("mv_bench") != 0) return false;
    vips_cache_set_max(0);
    vips_cache_set_max_mem(0);
    return true;
  }();
  return ready;
}

// threads 0: as many as our pool runs. Returns libvips' count.
inline int SetThreads(int threads) {
  vips_concurrency_set(threads == 0 ? Parallel::ThreadCount() : threads);
  return vips_concurrency_get();
}

// A 4-byte picture's pixels as a 4-band uchar sRGB image over its own memory.
// Null when the rows are not packed (libvips wants no row padding).
inline VipsImage* Wrap(const Painter::cPicture& p) {
  if (!p.pixels || p.stride != std::ptrdiff_t(p.width) * 4) return nullptr;
  VipsImage* raw = vips_image_new_from_memory(p.pixels, std::size_t(p.stride) * std::size_t(p.height), p.width,
                                              p.height, 4, VIPS_FORMAT_UCHAR);
  if (!raw) return nullptr;
  VipsImage* in = nullptr;
  vips_copy(raw, &in, "interpretation", VIPS_INTERPRETATION_sRGB, nullptr);
  g_object_unref(raw);
  return in;
}

// Computes `out` into the target's own memory; false when its size or pixel
// size differs from the target's, or libvips fails.
inline bool WriteInto(VipsImage* out, Painter::cPicture& target) {
  if (!out || out->Xsize != target.width || out->Ysize != target.height ||
      VIPS_IMAGE_SIZEOF_PEL(out) != 4 || target.stride != std::ptrdiff_t(target.width) * 4)
    return false;
  VipsImage* sink = vips_image_new_from_memory(target.pixels, VIPS_IMAGE_SIZEOF_IMAGE(out), out->Xsize,
                                               out->Ysize, out->Bands, out->BandFmt);
  if (!sink) return false;
  const bool ok = vips_image_write(out, sink) == 0;
  g_object_unref(sink);
  return ok;
}

}  // namespace VipsSupport
