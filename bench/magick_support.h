#pragma once
// One ImageMagick (MagickCore 6, Q16) set-up for the benchmarks that put an
// ImageMagick operation beside ours, in the same process on the same pixels.
// The distribution's resource policy caps ImageMagick at 256 MiB of memory, so
// a 6000 x 4000 Q16 image (192 MB) would spill into a disk-backed pixel cache;
// a policy of our own, read before MagickCore starts, lets its images live in
// memory and forbids the disk cache, so its time is its arithmetic.
// ImageMagick makes a new image for every result; the pairs run ours into a
// freshly made picture as well (the "fresh" cases), so both sides pay for
// fresh pages alike.
#include <magick/MagickCore.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/parallel.h"
#include "raster/picture.h"

namespace MagickSupport {

inline bool Ready() {
  static const bool ready = [] {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("mv_bench_magick_" + std::to_string(::getpid()));
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::ofstream(folder / "policy.xml") << R"(<?xml version="1.0" encoding="UTF-8"?>
<policymap>
  <policy domain="resource" name="memory" value="16GiB"/>
  <policy domain="resource" name="map" value="0"/>
  <policy domain="resource" name="disk" value="0"/>
  <policy domain="resource" name="area" value="16GP"/>
  <policy domain="resource" name="width" value="64KP"/>
  <policy domain="resource" name="height" value="64KP"/>
</policymap>
)";
    ::setenv("MAGICK_CONFIGURE_PATH", folder.c_str(), 1);
    MagickCoreGenesis(nullptr, MagickFalse);
    // The policy has been read; the folder is no longer needed.
    std::filesystem::remove_all(folder, error);
    return GetMagickResourceLimit(MemoryResource) >= (MagickSizeType(1) << 32) &&
           GetMagickResourceLimit(DiskResource) == 0;
  }();
  return ready;
}

// threads 0: as many as our pool runs. Returns the count set.
inline int SetThreads(int threads) {
  const int n = threads == 0 ? Parallel::ThreadCount() : threads;
  SetMagickResourceLimit(ThreadResource, MagickSizeType(n));
  return n;
}

// Our BGRA bytes read once into an ImageMagick image (outside the timing).
inline Image* FromPicture(const Painter::cPicture& p, ExceptionInfo* exception) {
  return ConstituteImage(std::size_t(p.width), std::size_t(p.height), "BGRA", CharPixel, p.pixels, exception);
}

}  // namespace MagickSupport
