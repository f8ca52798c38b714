// Twirl, diffuse, cloud and temperature on a 6000 x 4000 Argb32 picture, on
// one thread (/1) and on all of them (/0), and, when MagickCore is installed,
// ImageMagick's swirl of the same pixels in the same process. The twirl runs
// with radius 50 % of the larger side and 90 degrees, which is the circle and
// the twist of `-swirl 90` (radius half the larger side, twist largest at the
// centre, falling to 0 at the radius). ImageMagick makes a new image for each
// result, so BM_TwirlFresh runs ours into a picture made inside the timing too.
#include <benchmark/benchmark.h>

#include "bench_data.h"

#include <cstring>
#include <random>

#include "filters/core/random.h"
#include "filters/generator_filters.h"
#include "filters/tone_filters.h"
#include "filters/transform_filters.h"
#include "foundation/parallel.h"
#include "raster/picture.h"

#ifdef MV_HAVE_MAGICK
#include "magick_support.h"
#endif

namespace {

constexpr int kW = Bench::kPhotoW, kH = Bench::kPhotoH;

// Gradients with noise, opaque.
const Painter::cPicture& Photo() {
  static const Painter::cPicture p = Bench::NoisyPhoto(11);
  return p;
}

Painter::cPicture& Out() { return Bench::PhotoTarget(); }

void Run(benchmark::State& state, Morlaven::cFilter& filter) {
  const auto& s = Photo();
  auto& t = Out();
  Parallel::SetThreadCount(static_cast<int>(state.range(0)));
  state.counters["threads"] = Parallel::ThreadCount();
  const cRect r(0, 0, kW, kH);
  for (auto _ : state) {
    Pattern::cProgress progress;
    Morlaven::SeedRandom(0);
    if (!filter.Apply(t, s, r, r, progress)) state.SkipWithError("Apply failed");
  }
  benchmark::ClobberMemory();
  state.counters["MP/s"] = benchmark::Counter(double(state.iterations()) * kW * kH / 1e6,
                                              benchmark::Counter::kIsRate);
  Parallel::SetThreadCount(0);
}

void BM_Twirl(benchmark::State& state) {
  Morlaven::cTwirlFilter f;
  f.radius = 50;
  f.angle = 90;
  Run(state, f);
}

void BM_TwirlFresh(benchmark::State& state) {
  Morlaven::cTwirlFilter f;
  f.radius = 50;
  f.angle = 90;
  Parallel::SetThreadCount(static_cast<int>(state.range(0)));
  state.counters["threads"] = Parallel::ThreadCount();
  const cRect r(0, 0, kW, kH);
  for (auto _ : state) {
    Painter::cPicture fresh;
    Pattern::cProgress progress;
    if (!fresh.Create32(kW, kH) || !f.Apply(fresh, Photo(), r, r, progress)) state.SkipWithError("Apply failed");
    benchmark::DoNotOptimize(fresh.pixels);
  }
  Parallel::SetThreadCount(0);
}

void BM_Diffuse(benchmark::State& state) {
  Morlaven::cDiffuseFilter f;  // radius 3; serial whatever the thread count
  Run(state, f);
}

void BM_Cloud(benchmark::State& state) {
  Morlaven::cCloudFilter f;  // serial
  Run(state, f);
}

void BM_Temperature(benchmark::State& state) {
  Morlaven::cTemperatureFilter f;
  f.temperature = 4200;
  Run(state, f);
}

BENCHMARK(BM_Twirl)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TwirlFresh)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Diffuse)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Cloud)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Temperature)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef MV_HAVE_MAGICK

// SwirlImage of our pixels read into an ImageMagick image (Q16) once; each
// iteration makes and frees the swirled image. Threads through ImageMagick's
// own thread resource limit.
void BM_MagickSwirl(benchmark::State& state) {
  if (!MagickSupport::Ready()) {
    state.SkipWithError("ImageMagick did not start with the in-memory policy");
    return;
  }
  state.counters["threads"] = MagickSupport::SetThreads(static_cast<int>(state.range(0)));
  ExceptionInfo* exception = AcquireExceptionInfo();
  Image* in = MagickSupport::FromPicture(Photo(), exception);
  if (!in) {
    state.SkipWithError("ConstituteImage failed");
    DestroyExceptionInfo(exception);
    return;
  }
  for (auto _ : state) {
    Image* out = SwirlImage(in, 90.0, exception);
    if (!out) {
      state.SkipWithError("SwirlImage failed");
      break;
    }
    DestroyImage(out);
  }
  DestroyImage(in);
  DestroyExceptionInfo(exception);
  state.counters["MP/s"] = benchmark::Counter(double(state.iterations()) * kW * kH / 1e6,
                                              benchmark::Counter::kIsRate);
}

BENCHMARK(BM_MagickSwirl)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

#endif

}  // namespace
