// One paint of a 256 x 256 colour pick area: the per-pixel HSV conversion, the cached
// picture of an unchanged hue copied out as the control's paint does, and a plain
// memcpy of the same bytes as the yardstick.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "panels/colour/colour_model.h"

namespace {

constexpr int kSide = 256;
constexpr std::size_t kBytes = std::size_t(kSide) * kSide * 4;

void BM_PickAreaUncached(benchmark::State& state) {
  std::vector<std::uint8_t> out(kBytes);
  int hue = 0;
  for (auto _ : state) {
    ColourModel::FillSatValueArea(out.data(), kSide, kSide, kSide * 4, hue);
    hue = (hue + 1) % 360;
    benchmark::DoNotOptimize(out.data());
  }
}

void BM_PickAreaCached(benchmark::State& state) {
  ColourModel::cSatValueCache cache;
  std::vector<std::uint8_t> out(kBytes);
  for (auto _ : state) {
    const std::uint8_t* src = cache.Get(kSide, kSide, 200);
    for (int y = 0; y < kSide; ++y) std::memcpy(out.data() + std::size_t(y) * kSide * 4, src + std::size_t(y) * kSide * 4, kSide * 4);
    benchmark::DoNotOptimize(out.data());
  }
}

void BM_PickAreaMemcpy(benchmark::State& state) {
  std::vector<std::uint8_t> src(kBytes, 7), out(kBytes);
  for (auto _ : state) {
    std::memcpy(out.data(), src.data(), kBytes);
    benchmark::DoNotOptimize(out.data());
  }
}

}  // namespace

BENCHMARK(BM_PickAreaUncached)->Name("Compare/pick_area_paint/ours")->Threads(1);
BENCHMARK(BM_PickAreaMemcpy)->Name("Compare/pick_area_paint/memcpy")->Threads(1);
BENCHMARK(BM_PickAreaCached)->Name("Compare/pick_area_cached/ours")->Threads(1);
BENCHMARK(BM_PickAreaMemcpy)->Name("Compare/pick_area_cached/memcpy")->Threads(1);
