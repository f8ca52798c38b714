// What the Levels dialog does with the document as it opens: the histogram of the
// 6000 x 4000 composite counted (value bins and the waveform grid) and drawn into
// its 256 x 256 display for the RGB mode, as cHistogramWnd::SetPicture does,
// beside libvips' vips_hist_find over all bands of the same pixels, in one
// process, 1 and 8 threads; libvips writes its result into a buffer made before
// the timing. Named Compare/<operation>/<side>/threads:<n> for the summary's ratios.
#include <benchmark/benchmark.h>
#include <vips/vips.h>

#include <string>
#include <vector>

#include "bench_data.h"
#include "dialogs/histogram.h"
#include "vips_support.h"

namespace {

void Ours(benchmark::State& state, int threads) {
  const Painter::cPicture& composite = Bench::Photo(false);
  Histogram::cHistogramCounts counts;
  Painter::cPicture display;
  display.Create32(Histogram::kSide, Histogram::kSide);
  for (auto _ : state) {
    counts.Count(&composite, threads);
    Histogram::Render(counts, Histogram::kModeRgb, false, 0xFFF0F0F0u, display);
    benchmark::DoNotOptimize(display.pixels);
  }
}

void Vips(benchmark::State& state, int threads) {
  if (!VipsSupport::Ready()) {
    state.SkipWithError("libvips failed to start");
    return;
  }
  VipsSupport::SetThreads(threads);
  VipsImage* in = VipsSupport::Wrap(Bench::Photo(false));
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

[[maybe_unused]] const bool registered = [] {
  for (int threads : {1, 8}) {
    const std::string suffix = "/threads:" + std::to_string(threads);
    benchmark::RegisterBenchmark(("Compare/LevelsOpenHistogram/ours" + suffix).c_str(),
                                 [threads](benchmark::State& s) { Ours(s, threads); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(1.0);
    benchmark::RegisterBenchmark(("Compare/LevelsOpenHistogram/vips" + suffix).c_str(),
                                 [threads](benchmark::State& s) { Vips(s, threads); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(1.0);
  }
  return true;
}();

}  // namespace
