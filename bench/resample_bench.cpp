// Resampling and format conversion of a 6000 x 4000 photo-sized picture, on one
// thread and on all of them.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

#include "bench_data.h"
#include "foundation/parallel.h"
#include "raster/picture.h"

using namespace Painter;

namespace {

// Times cPicture's StretchFrom and CopyPixels on pictures made before the timed loop, so creating
// them is not measured. Each run sets the shared thread count from its argument, repeats one
// operation, reports megapixels per second for source and destination, then puts the count back to
// 0.
constexpr std::int32_t kW = Bench::kPhotoW, kH = Bench::kPhotoH;
using Bench::Photo;

// Takes the pixels of one iteration, since the counter flag multiplies by the iteration count and
// divides by elapsed time. Shrinking 6000 x 4000 to 1500 x 1000 passes 24 and 1.5 megapixels, so
// dst_MP/s reads a sixteenth of src_MP/s.
void SetRates(benchmark::State& state, double srcPixels, double dstPixels) {
  state.counters["src_MP/s"] = benchmark::Counter(srcPixels / 1e6, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["dst_MP/s"] = benchmark::Counter(dstPixels / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

// The benchmark's argument is the thread count (0: all).
void SetThreads(benchmark::State& state) {
  Parallel::SetThreadCount(static_cast<int>(state.range(0)));
  state.counters["threads"] = Parallel::ThreadCount();
}

void Stretch(benchmark::State& state, std::int32_t dw, std::int32_t dh, int quality, bool alpha) {
  const cPicture& src = Photo(alpha);
  SetThreads(state);
  cPicture dst;
  dst.Create32(dw, dh);
  // Writing the whole buffer first keeps page faults on fresh memory out of the timed loop.
  std::memset(dst.pixels, 0, std::size_t(dst.stride) * std::size_t(dh));
  for (auto _ : state) {
    dst.StretchFrom({0, 0, dw, dh}, src, src.rect, quality);
    benchmark::DoNotOptimize(dst.pixels);
    benchmark::ClobberMemory();
  }
  SetRates(state, double(kW) * kH, double(dw) * dh);
  Parallel::SetThreadCount(0);
}

void BM_AreaAverageShrinkTo25Percent(benchmark::State& state) { Stretch(state, kW / 4, kH / 4, 2, false); }
void BM_AreaAverageShrinkTo25PercentAlpha(benchmark::State& state) { Stretch(state, kW / 4, kH / 4, 2, true); }
// The destination is 12000 x 8000, about 384 MB at four bytes a pixel.
void BM_BilinearEnlarge2x(benchmark::State& state) { Stretch(state, kW * 2, kH * 2, 1, false); }
void BM_NearestEnlarge2x(benchmark::State& state) { Stretch(state, kW * 2, kH * 2, 0, false); }

void BM_ConvertRgb24ToArgb32(benchmark::State& state) {
  cPicture src;
  src.Create(kW, kH, Rgb24);
  // The fixed seed gives every run the same bytes.
  std::mt19937 rng(2);
  for (std::int32_t y = 0; y < kH; ++y)
    for (std::ptrdiff_t i = 0; i < src.stride; ++i) src.Row(y)[i] = std::uint8_t(rng());
  cPicture dst;
  dst.Create32(kW, kH);
  SetThreads(state);
  for (auto _ : state) {
    dst.CopyPixels(src);
    benchmark::DoNotOptimize(dst.pixels);
    benchmark::ClobberMemory();
  }
  SetRates(state, double(kW) * kH, double(kW) * kH);
  Parallel::SetThreadCount(0);
}

}  // namespace

// Wall time is used because the calling thread's CPU time would miss work done on other threads.
BENCHMARK(BM_AreaAverageShrinkTo25Percent)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_AreaAverageShrinkTo25PercentAlpha)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_BilinearEnlarge2x)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_NearestEnlarge2x)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_ConvertRgb24ToArgb32)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
