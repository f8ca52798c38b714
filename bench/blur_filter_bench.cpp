// Blurs, rank and 3 x 3 filters on a 6000 x 4000 Argb32 picture, on one thread
// (/1) and on all of them (/0), beside libvips's nearest operations on the same
// pixels when it is present: vips_gaussblur, vips_median, vips_rank, vips_conv
// with a 3 x 3 integer mask. Each writes into a buffer made before the timing.
// ImageMagick (in process, images in memory) makes a new image per result, so
// it stands beside the "Fresh" cases of ours, which write into a new picture.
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
#include "vips_support.h"
#endif
#ifdef MV_HAVE_MAGICK
#include "magick_support.h"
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

template <class Make>
void RunVips(benchmark::State& state, Make make) {
  if (!VipsSupport::Ready()) {
    state.SkipWithError("vips_init failed");
    return;
  }
  state.counters["threads"] = VipsSupport::SetThreads(static_cast<int>(state.range(0)));
  VipsImage* in = VipsSupport::Wrap(Photo());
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
    if (!VipsSupport::WriteInto(cast, t)) state.SkipWithError(vips_error_buffer());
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

// Ours into a picture made afresh inside the timing, as ImageMagick makes a new
// image for each result: both sides pay for fresh pages.
void RunFresh(benchmark::State& state, Morlaven::cFilter& filter) {
  Parallel::SetThreadCount(static_cast<int>(state.range(0)));
  state.counters["threads"] = Parallel::ThreadCount();
  const cRect r(0, 0, kWidth, kHeight);
  for (auto _ : state) {
    Painter::cPicture fresh;
    if (!fresh.Create32(kWidth, kHeight)) {
      state.SkipWithError("no memory");
      break;
    }
    Pattern::cProgress progress;
    filter.Apply(fresh, Photo(), r, r, progress);
    benchmark::DoNotOptimize(fresh.pixels);
  }
  benchmark::ClobberMemory();
  Parallel::SetThreadCount(0);
}

void BM_GaussianBlurFresh(benchmark::State& state) {
  Morlaven::cGaussianBlurFilter f(static_cast<float>(state.range(1)));
  RunFresh(state, f);
}
void BM_MinimumFresh(benchmark::State& state) {
  Morlaven::cMinimumFilter f;
  f.repeat = static_cast<int>(state.range(1));
  RunFresh(state, f);
}
void BM_MaximumFresh(benchmark::State& state) {
  Morlaven::cMaximumFilter f;
  f.repeat = static_cast<int>(state.range(1));
  RunFresh(state, f);
}
void BM_Blur3x3Fresh(benchmark::State& state) {
  Morlaven::cBlurFilter f;
  RunFresh(state, f);
}

#ifdef MV_HAVE_MAGICK
// ImageMagick in this process on the same pixels, read once into a Q16 image;
// each iteration makes and frees the result (see magick_support.h).
template <class Make>
void RunMagick(benchmark::State& state, Make make) {
  if (!MagickSupport::Ready()) {
    state.SkipWithError("ImageMagick did not start with the in-memory policy");
    return;
  }
  state.counters["threads"] = MagickSupport::SetThreads(static_cast<int>(state.range(0)));
  ExceptionInfo* exception = AcquireExceptionInfo();
  Image* in = MagickSupport::FromPicture(Photo(), exception);
  auto once = [&] {
    Image* out = in ? make(in, exception) : nullptr;
    if (!out) return false;
    DestroyImage(out);
    return true;
  };
  if (!once()) state.SkipWithError("ImageMagick failed");
  for (auto _ : state)
    if (!once()) {
      state.SkipWithError("ImageMagick failed");
      break;
    }
  if (in) DestroyImage(in);
  DestroyExceptionInfo(exception);
}

// Radius 3 sigma, where ours cuts its kernel.
void BM_MagickGaussianBlur(benchmark::State& state) {
  const double sigma = static_cast<double>(state.range(1));
  RunMagick(state, [sigma](Image* in, ExceptionInfo* e) { return GaussianBlurImage(in, 3 * sigma, sigma, e); });
}

// Five 3 x 3 erosions or dilations, each channel on its own (ours ranks whole
// pixels by luma x alpha).
void Morphology(benchmark::State& state, MorphologyMethod method) {
  const ssize_t repeat = static_cast<ssize_t>(state.range(1));
  RunMagick(state, [method, repeat](Image* in, ExceptionInfo* e) -> Image* {
    KernelInfo* kernel = AcquireKernelInfo("Square:1");
    if (!kernel) return nullptr;
    Image* out = MorphologyImage(in, method, repeat, kernel, e);
    DestroyKernelInfo(kernel);
    return out;
  });
}
void BM_MagickMinimum(benchmark::State& state) { Morphology(state, ErodeMorphology); }
void BM_MagickMaximum(benchmark::State& state) { Morphology(state, DilateMorphology); }

// The blur filter's mask, 1 2 1 / 2 2 2 / 1 2 1 over 14.
void BM_MagickConvolve3x3(benchmark::State& state) {
  RunMagick(state, [](Image* in, ExceptionInfo* e) {
    const double k[9] = {1 / 14.0, 2 / 14.0, 1 / 14.0, 2 / 14.0, 2 / 14.0, 2 / 14.0, 1 / 14.0, 2 / 14.0, 1 / 14.0};
    return ConvolveImage(in, 3, k, e);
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
MV_BLUR_BENCH(BM_GaussianBlurFresh)->ArgsProduct({{1, 0}, {2}});
MV_BLUR_BENCH(BM_MinimumFresh)->ArgsProduct({{1, 0}, {5}});
MV_BLUR_BENCH(BM_MaximumFresh)->ArgsProduct({{1, 0}, {5}});
MV_BLUR_BENCH(BM_Blur3x3Fresh)->ArgsProduct({{1, 0}, {3}});
#ifdef MV_HAVE_MAGICK
MV_BLUR_BENCH(BM_MagickGaussianBlur)->ArgsProduct({{1, 0}, {2}});
MV_BLUR_BENCH(BM_MagickMinimum)->ArgsProduct({{1, 0}, {5}});
MV_BLUR_BENCH(BM_MagickMaximum)->ArgsProduct({{1, 0}, {5}});
MV_BLUR_BENCH(BM_MagickConvolve3x3)->ArgsProduct({{1, 0}, {3}});
#endif
#ifdef MV_HAVE_VIPS
MV_BLUR_BENCH(BM_VipsGaussblur)->ArgsProduct({{1, 0}, {2, 10, 50}});
MV_BLUR_BENCH(BM_VipsGaussblur)->Args({0, 250})->Iterations(1);
MV_BLUR_BENCH(BM_VipsMedian)->ArgsProduct({{1, 0}, {3, 15}});
MV_BLUR_BENCH(BM_VipsRankMin)->ArgsProduct({{1, 0}, {5}});
MV_BLUR_BENCH(BM_VipsRankMax)->ArgsProduct({{1, 0}, {5}});
MV_BLUR_BENCH(BM_VipsConv3x3)->ArgsProduct({{1, 0}, {3}});
#endif
