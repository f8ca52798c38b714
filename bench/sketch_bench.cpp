// The composite filters on the 6000 x 4000 photo, on one thread and on all:
// the unsharp mask (radius 5) beside ImageMagick's unsharp mask and libvips'
// sharpen in the same run, and the pencil sketch, the miniature and the group
// filter (radius 20) on their own. The unsharp pairs are named
// Compare/UnsharpMask_r5/<side>/threads:<n> (ours and libvips, both into a
// target touched before the timing) and Compare/UnsharpMask_r5_fresh/... (ours
// and ImageMagick, both into memory made afresh for each result), so the
// summary prints their ratios.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench_data.h"
#include "filters/sharpen_glow_filters.h"
#include "filters/sketch_filters.h"
#include "foundation/parallel.h"

#ifdef MV_HAVE_MAGICK
#include "magick_support.h"
#endif
#ifdef MV_HAVE_VIPS
#include "vips_support.h"
#endif

namespace {

const Painter::cPicture& Photo() { return Bench::Photo(false); }

Painter::cPicture& Target() { return Bench::PhotoTarget(); }

// One untimed call first (working pictures and the target's pages touched).
void RunOurs(benchmark::State& state, Morlaven::cFilter& filter, int threads) {
  Parallel::SetThreadCount(threads);
  state.counters["threads"] = Parallel::ThreadCount();
  const auto& s = Photo();
  auto& t = Target();
  const cRect r(0, 0, s.width, s.height);
  auto once = [&] {
    Pattern::cProgress progress;
    if (!filter.Apply(t, s, r, r, progress)) state.SkipWithError("Apply failed");
    benchmark::ClobberMemory();
  };
  once();
  for (auto _ : state) once();
  state.counters["MP/s"] = benchmark::Counter(double(state.iterations()) * s.width * s.height / 1e6,
                                              benchmark::Counter::kIsRate);
  Parallel::SetThreadCount(0);
}

// Sigma 5, half the difference added, differences below 1 level left alone.
Morlaven::cUnSharpMaskFilter Unsharp() {
  Morlaven::cUnSharpMaskFilter f;
  f.amount = 50;
  f.radius = 5.0f;
  f.threshold = 1;
  return f;
}

void OursUnsharp(benchmark::State& state, int threads) {
  Morlaven::cUnSharpMaskFilter f = Unsharp();
  RunOurs(state, f, threads);
}

// Into a picture made inside the timing for every result, as ImageMagick does.
void OursUnsharpFresh(benchmark::State& state, int threads) {
  Morlaven::cUnSharpMaskFilter f = Unsharp();
  Parallel::SetThreadCount(threads);
  state.counters["threads"] = Parallel::ThreadCount();
  const auto& s = Photo();
  const cRect r(0, 0, s.width, s.height);
  auto once = [&] {
    Painter::cPicture fresh;
    Pattern::cProgress progress;
    if (!fresh.Create32(s.width, s.height) || !f.Apply(fresh, s, r, r, progress)) state.SkipWithError("Apply failed");
    benchmark::DoNotOptimize(fresh.pixels);
  };
  once();
  for (auto _ : state) once();
  Parallel::SetThreadCount(0);
}

void OursPencil(benchmark::State& state, int threads) {
  Morlaven::cPencilSketchFilter f;
  f.radius = 5.0f;
  RunOurs(state, f, threads);
}

void OursMiniature(benchmark::State& state, int threads) {
  Morlaven::cMiniatureFilter f;  // band 35 %, blur 8
  RunOurs(state, f, threads);
}

void OursGroup(benchmark::State& state, int threads) {
  Morlaven::cGroupFilter f;
  f.radius = 20;
  RunOurs(state, f, threads);
}

#ifdef MV_HAVE_MAGICK
// UnsharpMaskImage on our pixels read once into an ImageMagick image (Q16):
// the same sigma, its kernel cut at 3 sigma as ours (radius 15), gain 0.5 and
// a threshold of one level. Each iteration makes and frees the result.
void MagickUnsharp(benchmark::State& state, int threads) {
  if (!MagickSupport::Ready()) {
    state.SkipWithError("ImageMagick did not start with the in-memory policy");
    return;
  }
  state.counters["threads"] = MagickSupport::SetThreads(threads);
  ExceptionInfo* exception = AcquireExceptionInfo();
  Image* in = MagickSupport::FromPicture(Photo(), exception);
  if (!in) {
    state.SkipWithError("ConstituteImage failed");
    DestroyExceptionInfo(exception);
    return;
  }
  auto once = [&] {
    Image* out = UnsharpMaskImage(in, 15.0, 5.0, 0.5, 1.0 / 255.0, exception);
    if (!out) return false;
    DestroyImage(out);
    return true;
  };
  if (!once()) state.SkipWithError("UnsharpMaskImage failed");
  for (auto _ : state)
    if (!once()) {
      state.SkipWithError("UnsharpMaskImage failed");
      break;
    }
  DestroyImage(in);
  DestroyExceptionInfo(exception);
}
#endif

#ifdef MV_HAVE_VIPS
// vips_sharpen at sigma 5 with its defaults (it sharpens the lightness of
// LabS and converts back), over our pixels in memory, the result computed into
// the target ours writes into; see vips_support.h.
void VipsSharpen(benchmark::State& state, int threads) {
  if (!VipsSupport::Ready()) {
    state.SkipWithError("vips_init failed");
    return;
  }
  state.counters["threads"] = VipsSupport::SetThreads(threads);
  VipsImage* in = VipsSupport::Wrap(Photo());
  auto once = [&] {
    VipsImage* out = nullptr;
    if (vips_sharpen(in, &out, "sigma", 5.0, nullptr)) return false;
    VipsImage* cast = nullptr;
    const bool cut = vips_cast(out, &cast, VIPS_FORMAT_UCHAR, nullptr) == 0;
    g_object_unref(out);
    if (!cut) return false;
    const bool ok = VipsSupport::WriteInto(cast, Target());
    g_object_unref(cast);
    benchmark::ClobberMemory();
    return ok;
  };
  if (!once()) state.SkipWithError(vips_error_buffer());
  for (auto _ : state)
    if (!once()) {
      state.SkipWithError(vips_error_buffer());
      break;
    }
  g_object_unref(in);
}
#endif

using Fn = void (*)(benchmark::State&, int threads);

void Register(const std::string& name, Fn fn, int threads) {
  benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) { fn(state, threads); })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->MinTime(0.5);
}

[[maybe_unused]] const bool registered = [] {
  for (int threads : {1, 8}) {
    const std::string suffix = "/threads:" + std::to_string(threads);
    Register("Compare/UnsharpMask_r5/ours" + suffix, OursUnsharp, threads);
    Register("Compare/UnsharpMask_r5_fresh/ours" + suffix, OursUnsharpFresh, threads);
#ifdef MV_HAVE_MAGICK
    Register("Compare/UnsharpMask_r5_fresh/magick" + suffix, MagickUnsharp, threads);
#endif
#ifdef MV_HAVE_VIPS
    Register("Compare/UnsharpMask_r5/vips" + suffix, VipsSharpen, threads);
#endif
  }
  for (int threads : {1, 8}) {
    const std::string suffix = "/threads:" + std::to_string(threads);
    Register("BM_PencilSketch_r5" + suffix, OursPencil, threads);
    Register("BM_Miniature" + suffix, OursMiniature, threads);
    Register("BM_Group_r20" + suffix, OursGroup, threads);
  }
  return true;
}();

}  // namespace
