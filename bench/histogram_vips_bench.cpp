// The histogram panel's counting on a 24 MP photo and a 100 MP picture beside
// libvips' vips_hist_find over all bands, in memory, one process, 1 and 8
// threads. Ours counts four value bins and the 256 x 256 waveform grid (eight
// counters a pixel); libvips counts the four bands' bins (four counters a
// pixel) and writes its 256 x 1 result into a buffer made before the timing.
// Named Compare/<operation>/<side>/threads:<n> so the summary prints the ratios.
// Render draws the 256 x 256 display picture from the counts.
#include <benchmark/benchmark.h>
#include <vips/vips.h>

#include <random>
#include <string>
#include <vector>

#include "bench_data.h"
#include "dialogs/histogram.h"
#include "vips_support.h"

namespace {

const Painter::cPicture& Picture100() {
  static const Painter::cPicture p = [] {
    Painter::cPicture q;
    q.Create32(10000, 10000);
    std::mt19937 rng(5);
    for (std::int32_t y = 0; y < q.height; ++y) {
      std::uint32_t* row = reinterpret_cast<std::uint32_t*>(q.Row(y));
      for (std::int32_t x = 0; x < q.width; ++x) row[x] = rng() | 0xFF000000u;
    }
    return q;
  }();
  return p;
}

const Painter::cPicture& Source(int megapixels) { return megapixels == 24 ? Bench::Photo(false) : Picture100(); }

void Ours(benchmark::State& state, int megapixels, int threads) {
  const Painter::cPicture& p = Source(megapixels);
  Histogram::cHistogramCounts counts;
  for (auto _ : state) {
    counts.Count(&p, threads);
    benchmark::DoNotOptimize(counts.Bins()[0]);
  }
}

void Vips(benchmark::State& state, int megapixels, int threads) {
  if (!VipsSupport::Ready()) {
    state.SkipWithError("libvips failed to start");
    return;
  }
  VipsSupport::SetThreads(threads);
  const Painter::cPicture& p = Source(megapixels);
  VipsImage* in = VipsSupport::Wrap(p);
  std::vector<std::uint8_t> buffer(256 * 4 * 4);
  for (auto _ : state) {
    VipsImage* out = nullptr;
    if (vips_hist_find(in, &out, "band", -1, nullptr) != 0) {
      state.SkipWithError("vips_hist_find failed");
      break;
    }
    buffer.resize(VIPS_IMAGE_SIZEOF_IMAGE(out));
    VipsImage* sink = vips_image_new_from_memory(buffer.data(), buffer.size(), out->Xsize, out->Ysize, out->Bands,
                                                 out->BandFmt);
    vips_image_write(out, sink);
    g_object_unref(sink);
    g_object_unref(out);
    benchmark::DoNotOptimize(buffer.data());
  }
  g_object_unref(in);
}

void Render(benchmark::State& state) {
  Histogram::cHistogramCounts counts;
  counts.Count(&Bench::Photo(false));
  Painter::cPicture out;
  out.Create32(256, 256);
  int mode = 0;
  for (auto _ : state) {
    Histogram::Render(counts, Histogram::kModeRgb + (mode++ & 1) - 1, false, 0xFFF0F0F0u, out);
    benchmark::DoNotOptimize(out.pixels);
  }
}

using Fn = void (*)(benchmark::State&, int megapixels, int threads);

void Register(int megapixels, const char* side, Fn fn, int threads) {
  const std::string name = "Compare/HistogramCount" + std::to_string(megapixels) + "MP/" + side +
                           "/threads:" + std::to_string(threads);
  benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) { fn(state, megapixels, threads); })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->MinTime(1.0);
}

[[maybe_unused]] const bool registered = [] {
  for (int megapixels : {24, 100})
    for (int threads : {1, 8}) {
      Register(megapixels, "ours", Ours, threads);
      Register(megapixels, "vips", Vips, threads);
    }
  benchmark::RegisterBenchmark("BM_HistogramRender", Render)->Unit(benchmark::kMicrosecond);
  return true;
}();

}  // namespace
