// Resampling and format conversion of a 6000 x 4000 photo-sized picture.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

#include "raster/picture.h"

using namespace Painter;

namespace {

constexpr std::int32_t kW = 6000, kH = 4000;

// Smooth gradients with noise, like a photo; opaque unless asked otherwise.
const cPicture& Photo(bool withAlpha) {
  static cPicture opaque, translucent;
  cPicture& p = withAlpha ? translucent : opaque;
  if (p.IsEmpty()) {
    p.Create32(kW, kH);
    std::mt19937 rng(1);
    for (std::int32_t y = 0; y < kH; ++y)
      for (std::int32_t x = 0; x < kW; ++x) {
        const std::uint32_t n = rng();
        const std::uint32_t r = (x * 255 / kW + (n & 15)) & 255, g = (y * 255 / kH + ((n >> 4) & 15)) & 255,
                            b = ((x + y) & 255) ^ ((n >> 8) & 7);
        const std::uint32_t a = withAlpha ? ((n >> 16) & 255) : 255;
        StorePixel(p.PixelAt(x, y), (a << 24) | (r << 16) | (g << 8) | b);
      }
  }
  return p;
}

void SetRates(benchmark::State& state, double srcPixels, double dstPixels) {
  state.counters["src_MP/s"] = benchmark::Counter(srcPixels / 1e6, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["dst_MP/s"] = benchmark::Counter(dstPixels / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void Stretch(benchmark::State& state, std::int32_t dw, std::int32_t dh, int quality, bool alpha) {
  const cPicture& src = Photo(alpha);
  cPicture dst;
  dst.Create32(dw, dh);
  std::memset(dst.pixels, 0, std::size_t(dst.stride) * std::size_t(dh));
  for (auto _ : state) {
    dst.StretchFrom({0, 0, dw, dh}, src, src.rect, quality);
    benchmark::DoNotOptimize(dst.pixels);
    benchmark::ClobberMemory();
  }
  SetRates(state, double(kW) * kH, double(dw) * dh);
}

void BM_AreaAverageShrinkTo25Percent(benchmark::State& state) { Stretch(state, kW / 4, kH / 4, 2, false); }
void BM_AreaAverageShrinkTo25PercentAlpha(benchmark::State& state) { Stretch(state, kW / 4, kH / 4, 2, true); }
void BM_BilinearEnlarge2x(benchmark::State& state) { Stretch(state, kW * 2, kH * 2, 1, false); }
void BM_NearestEnlarge2x(benchmark::State& state) { Stretch(state, kW * 2, kH * 2, 0, false); }

void BM_ConvertRgb24ToArgb32(benchmark::State& state) {
  cPicture src;
  src.Create(kW, kH, Rgb24);
  std::mt19937 rng(2);
  for (std::int32_t y = 0; y < kH; ++y)
    for (std::ptrdiff_t i = 0; i < src.stride; ++i) src.Row(y)[i] = std::uint8_t(rng());
  cPicture dst;
  dst.Create32(kW, kH);
  for (auto _ : state) {
    dst.CopyPixels(src);
    benchmark::DoNotOptimize(dst.pixels);
    benchmark::ClobberMemory();
  }
  SetRates(state, double(kW) * kH, double(kW) * kH);
}

}  // namespace

BENCHMARK(BM_AreaAverageShrinkTo25Percent)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_AreaAverageShrinkTo25PercentAlpha)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BilinearEnlarge2x)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_NearestEnlarge2x)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ConvertRgb24ToArgb32)->Unit(benchmark::kMillisecond)->MinTime(2.0);
