// Blurs, rank and 3 x 3 filters on a 6000 x 4000 Argb32 picture, on one thread
// (/1) and on all of them (/0), beside libvips's nearest operations on the same
// pixels when it is present: vips_gaussblur, vips_median, vips_rank, vips_conv
// with a 3 x 3 integer mask. Each writes into a buffer made before the timing.
// Pictures: an opaque photo (the common case, where the Gaussian takes its
// all-opaque path) and the same with alpha varying from 64 to 255.
#include <benchmark/benchmark.h>

#include "bench_data.h"

#include <cstring>
#include <random>

#include "filters/blur_filters.h"
#include "filters/convolution_filters.h"
#include "filters/path_blur_filters.h"
#include "filters/rank_filters.h"
#include "foundation/parallel.h"
#include "raster/picture.h"

#ifdef MV_HAVE_VIPS
#include <vips/vips.h>
#endif

namespace {

constexpr int kWidth = Bench::kPhotoW, kHeight = Bench::kPhotoH;
constexpr std::size_t kBytes = std::size_t{kWidth} * kHeight * 4;

const Painter::cPicture& Photo() {
  static Painter::cPicture p = Bench::NoisyPhoto(11);
  return p;
}
const Painter::cPicture& TranslucentPhoto() {
  static Painter::cPicture p = Bench::NoisyPhoto(11, true);
  return p;
}

Painter::cPicture& Target() { return Bench::PhotoTarget(); }

void Run(benchmark::State& state, Morlaven::cFilter& filter, const Painter::cPicture& source) {
  auto& t = Target();
  Parallel::SetThreadCount(static_cast<int>(state.range(0)));
  state.counters["threads"] = Parallel::ThreadCount();
  const cRect r(0, 0, kWidth, kHeight);
  for (auto _ : state) {
    Pattern::cProgress progress;
    filter.Apply(t, source, r, r, progress);
  }
  benchmark::ClobberMemory();
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kBytes));
  Parallel::SetThreadCount(0);
}

void BM_GaussianBlur(benchmark::State& state) {
  Morlaven::cGaussianBlurFilter f(static_cast<float>(state.range(1)));
  Run(state, f, Photo());
}

void BM_GaussianBlurTranslucent(benchmark::State& state) {
  Morlaven::cGaussianBlurFilter f(static_cast<float>(state.range(1)));
  Run(state, f, TranslucentPhoto());
}

void BM_BoxBlur(benchmark::State& state) {
  Morlaven::cBoxBlurFilter f;
  f.radius = static_cast<int>(state.range(1));
  Run(state, f, Photo());
}

void BM_Median(benchmark::State& state) {
  Morlaven::cMedianFilter f;
  f.size = static_cast<int>(state.range(1));
  Run(state, f, Photo());
}

void BM_Minimum(benchmark::State& state) {
  Morlaven::cMinimumFilter f;
  f.repeat = static_cast<int>(state.range(1));
  Run(state, f, Photo());
}

void BM_Maximum(benchmark::State& state) {
  Morlaven::cMaximumFilter f;
  f.repeat = static_cast<int>(state.range(1));
  Run(state, f, Photo());
}

void BM_Blur3x3(benchmark::State& state) {
  Morlaven::cBlurFilter f;
  Run(state, f, Photo());
}

void BM_ZoomBlur(benchmark::State& state) {
  Morlaven::cZoomBlurFilter f;
  f.radius = static_cast<int>(state.range(1));  // 100: 3,000 samples per pixel
  Run(state, f, Photo());
}

#ifdef MV_HAVE_VIPS

bool VipsReady() {
  static const bool ready = [] {
    if (VIPS_INIT("mv_blur_bench") != 0) return false;
    vips_cache_set_max(0);
    return true;
  }();
  return ready;
}

template <class Make>
void RunVips(benchmark::State& state, Make make) {
  if (!VipsReady()) {
    state.SkipWithError("vips_init failed");
    return;
  }
  const int threads = static_cast<int>(state.range(0));
  vips_concurrency_set(threads == 0 ? Parallel::ThreadCount() : threads);
  state.counters["threads"] = vips_concurrency_get();
  const auto& s = Photo();
  VipsImage* raw = vips_image_new_from_memory(s.pixels, kBytes, kWidth, kHeight, 4, VIPS_FORMAT_UCHAR);
  VipsImage* in = nullptr;
  vips_copy(raw, &in, "interpretation", VIPS_INTERPRETATION_sRGB, nullptr);
  g_object_unref(raw);
  auto& t = Target();
  for (auto _ : state) {
    VipsImage* out = make(in, state);
    if (!out) {
      state.SkipWithError(vips_error_buffer());
      break;
    }
    VipsImage* cast = nullptr;
    vips_cast(out, &cast, VIPS_FORMAT_UCHAR, nullptr);
    g_object_unref(out);
    VipsImage* sink = vips_image_new_from_memory(t.pixels, kBytes, kWidth, kHeight, 4, VIPS_FORMAT_UCHAR);
    if (vips_image_write(cast, sink) != 0) state.SkipWithError(vips_error_buffer());
    g_object_unref(sink);
    g_object_unref(cast);
  }
  g_object_unref(in);
  benchmark::ClobberMemory();
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kBytes));
}

// Integer precision, and a kernel reaching 3 sigma as ours: vips cuts its
// mask where the Gaussian falls below min_ampl, exp(-4.5) = 0.011 at 3 sigma.
void BM_VipsGaussblur(benchmark::State& state) {
  const double sigma = static_cast<double>(state.range(1));
  RunVips(state, [sigma](VipsImage* in, benchmark::State&) -> VipsImage* {
    VipsImage* out = nullptr;
    return vips_gaussblur(in, &out, sigma, "min_ampl", 0.011, "precision",
                          VIPS_PRECISION_INTEGER, nullptr) == 0
               ? out
               : nullptr;
  });
}

void BM_VipsMedian(benchmark::State& state) {
  const int size = static_cast<int>(state.range(1));
  RunVips(state, [size](VipsImage* in, benchmark::State&) -> VipsImage* {
    VipsImage* out = nullptr;
    return vips_median(in, &out, size, nullptr) == 0 ? out : nullptr;
  });
}

// Five 3 x 3 ranks in sequence (index 0 minimum, 8 maximum).
void RankChain(benchmark::State& state, int index) {
  const int repeat = static_cast<int>(state.range(1));
  RunVips(state, [repeat, index](VipsImage* in, benchmark::State&) -> VipsImage* {
    VipsImage* cur = in;
    g_object_ref(cur);
    for (int i = 0; i < repeat; ++i) {
      VipsImage* next = nullptr;
      const int r = vips_rank(cur, &next, 3, 3, index, nullptr);
      g_object_unref(cur);
      if (r != 0) return nullptr;
      cur = next;
    }
    return cur;
  });
}
void BM_VipsRankMin(benchmark::State& state) { RankChain(state, 0); }
void BM_VipsRankMax(benchmark::State& state) { RankChain(state, 8); }

// The blur filter's 3 x 3 mask, 1 2 1 / 2 2 2 / 1 2 1 over 14.
void BM_VipsConv3x3(benchmark::State& state) {
  RunVips(state, [](VipsImage* in, benchmark::State&) -> VipsImage* {
    VipsImage* mask = vips_image_new_matrixv(3, 3, 1.0, 2.0, 1.0, 2.0, 2.0, 2.0, 1.0, 2.0, 1.0);
    vips_image_set_double(mask, "scale", 14.0);
    VipsImage* out = nullptr;
    const int r = vips_conv(in, &out, mask, "precision", VIPS_PRECISION_INTEGER, nullptr);
    g_object_unref(mask);
    return r == 0 ? out : nullptr;
  });
}

#endif

}  // namespace

#define MV_BLUR_BENCH(name) \
  BENCHMARK(name)->Unit(benchmark::kMillisecond)->UseRealTime()->ArgNames({"threads", "size"})

MV_BLUR_BENCH(BM_GaussianBlur)->ArgsProduct({{1, 0}, {2, 10, 50}});
MV_BLUR_BENCH(BM_GaussianBlur)->Args({0, 250})->Iterations(1);
MV_BLUR_BENCH(BM_GaussianBlurTranslucent)->ArgsProduct({{1, 0}, {2, 10}});
MV_BLUR_BENCH(BM_BoxBlur)->ArgsProduct({{1, 0}, {10}});
MV_BLUR_BENCH(BM_Median)->ArgsProduct({{1, 0}, {3, 15}});
MV_BLUR_BENCH(BM_Minimum)->ArgsProduct({{1, 0}, {5}});
MV_BLUR_BENCH(BM_Maximum)->ArgsProduct({{1, 0}, {5}});
MV_BLUR_BENCH(BM_Blur3x3)->ArgsProduct({{1, 0}, {3}});
MV_BLUR_BENCH(BM_ZoomBlur)->Args({0, 100})->Iterations(1);
#ifdef MV_HAVE_VIPS
MV_BLUR_BENCH(BM_VipsGaussblur)->ArgsProduct({{1, 0}, {2, 10, 50}});
MV_BLUR_BENCH(BM_VipsGaussblur)->Args({0, 250})->Iterations(1);
MV_BLUR_BENCH(BM_VipsMedian)->ArgsProduct({{1, 0}, {3, 15}});
MV_BLUR_BENCH(BM_VipsRankMin)->ArgsProduct({{1, 0}, {5}});
MV_BLUR_BENCH(BM_VipsRankMax)->ArgsProduct({{1, 0}, {5}});
MV_BLUR_BENCH(BM_VipsConv3x3)->ArgsProduct({{1, 0}, {3}});
#endif
