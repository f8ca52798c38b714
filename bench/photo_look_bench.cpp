// The old and cool retro analog looks on a 6000 x 4000 opaque photo (and the old
// look on the same photo with alpha 64 to 255), on one
// thread (/1) and on all of them (/0), and the old look's blur alone (sigma
// sqrt(w h) / 10 = 489.9, 2,941 taps) through the Gaussian filter with its
// kernel built for that radius. Each writes into a picture made before the
// timing. No peer has these looks; the figures stand alone.
#include <benchmark/benchmark.h>

#include "bench_data.h"

#include <random>

#include "filters/blur_filters.h"
#include "filters/photo_look_filters.h"
#include "foundation/parallel.h"
#include "raster/picture.h"

namespace {

constexpr int kWidth = Bench::kPhotoW, kHeight = Bench::kPhotoH;

const Painter::cPicture& Photo() {
  static const Painter::cPicture p = Bench::NoisyPhoto(19);
  return p;
}
// The same photo with alpha 64 to 255: every line takes the general rule.
const Painter::cPicture& TranslucentPhoto() {
  static const Painter::cPicture p = Bench::NoisyPhoto(19, true);
  return p;
}

Painter::cPicture& Target() { return Bench::PhotoTarget(); }

template <class Look>
void BM_Look(benchmark::State& state) {
  const auto& source = state.range(1) ? TranslucentPhoto() : Photo();
  auto& target = Target();
  Parallel::SetThreadCount(static_cast<int>(state.range(0)));
  state.counters["threads"] = Parallel::ThreadCount();
  const cRect r(0, 0, kWidth, kHeight);
  for (auto _ : state) {
    Look look;
    Pattern::cProgress progress;
    benchmark::DoNotOptimize(look.Apply(target, source, r, r, progress));
  }
  Parallel::SetThreadCount(0);
}

void BM_OldLookBlur(benchmark::State& state) {
  const auto& source = state.range(1) ? TranslucentPhoto() : Photo();
  auto& target = Target();
  Parallel::SetThreadCount(static_cast<int>(state.range(0)));
  state.counters["threads"] = Parallel::ThreadCount();
  Morlaven::cGaussianBlurFilter gaussian;
  gaussian.radius = Morlaven::LookRadius(kWidth, kHeight, 10.0);
  gaussian.BuildKernel();
  state.counters["taps"] = gaussian.kernelSize;
  for (auto _ : state) {
    Pattern::cProgress progress;
    benchmark::DoNotOptimize(gaussian.ApplyBuiltKernel(target, source, progress));
  }
  Parallel::SetThreadCount(0);
}

}  // namespace

// The second argument picks the translucent photo.
BENCHMARK_TEMPLATE(BM_Look, Morlaven::cOldFilter)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->ArgNames({"threads", "translucent"})
    ->ArgsProduct({{1, 0}, {0, 1}});
BENCHMARK_TEMPLATE(BM_Look, Morlaven::cCoolRetroAnalogFilter)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->ArgNames({"threads", "translucent"})
    ->ArgsProduct({{1, 0}, {0}});
BENCHMARK(BM_OldLookBlur)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->ArgNames({"threads", "translucent"})
    ->ArgsProduct({{1, 0}, {0, 1}});
