// Blur, dilation and erosion of an 8000 x 8000 channel, on one thread and on
// all of them. Arguments: radius, threads (0: all).
#include <benchmark/benchmark.h>

#include "bench_data.h"
#include "foundation/parallel.h"
#include "raster/channel.h"

namespace {

// Times three channel operations on one source, with radius and thread count taken from the
// argument pair. Each run fetches the source, sets the shared thread count and creates its
// destination before the loop, so only the filter call is timed. Each ends by setting the count
// back to 0, or a one-thread run would carry over into the next benchmark.
constexpr int kSide = Bench::kChannelSide;

const Painter::cChannel& Source() { return Bench::Selection(); }

void SetThreads(benchmark::State& state) {
  Parallel::SetThreadCount(static_cast<int>(state.range(1)));
  // Read back because an argument of 0 asks for all threads and the report needs the number in
  // use.
  state.counters["threads"] = Parallel::ThreadCount();
}

void BM_GaussianBlur(benchmark::State& state) {
  const auto& src = Source();
  const int r = static_cast<int>(state.range(0));
  SetThreads(state);
  Painter::cChannel dst;
  dst.Create(kSide, kSide);
  for (auto _ : state) dst.GaussianBlurFrom({0, 0}, src, r);
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
  Parallel::SetThreadCount(0);
}

void BM_Dilate(benchmark::State& state) {
  const auto& src = Source();
  const int r = static_cast<int>(state.range(0));
  SetThreads(state);
  Painter::cChannel dst;
  // Room for the shape to grow by r on each side: r = 30 adds 60 to width and height.
  dst.Create(kSide + 2 * r, kSide + 2 * r);
  for (auto _ : state) dst.DilateFrom({r, r}, src, r);
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
  Parallel::SetThreadCount(0);
}

void BM_Erode(benchmark::State& state) {
  const auto& src = Source();
  const int r = static_cast<int>(state.range(0));
  SetThreads(state);
  Painter::cChannel dst;
  dst.Create(kSide, kSide);
  for (auto _ : state) dst.ErodeFrom({0, 0}, src, r);
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
  Parallel::SetThreadCount(0);
}

}  // namespace

BENCHMARK(BM_GaussianBlur)->ArgsProduct({{5, 20, 50}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Dilate)->ArgsProduct({{3, 10, 30}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Erode)->ArgsProduct({{3, 10, 30}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime();
