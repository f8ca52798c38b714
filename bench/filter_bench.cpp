// Point filters on a 6000 x 4000 Argb32 picture, on one thread (/1) and on
// all of them (/0), beside a plain copy of the same bytes and, when libvips is
// present, its nearest operations on the same pixels: vips_invert,
// vips_colourspace to b-w and vips_maplut. Each writes into a buffer made
// before the timing starts.
#include <benchmark/benchmark.h>

#include "bench_data.h"

#include <cstring>
#include <memory>
#include <random>

#include "filters/core/filter.h"
#include "filters/core/pixel_rows.h"
#include "filters/hue_balance_filters.h"
#include "filters/levels_curves_filters.h"
#include "filters/point_filters.h"
#include "foundation/parallel.h"
#include "raster/picture.h"

#ifdef MV_HAVE_VIPS
#include "vips_support.h"
#endif

namespace {

constexpr int kWidth = Bench::kPhotoW, kHeight = Bench::kPhotoH;
constexpr std::size_t kBytes = std::size_t{kWidth} * kHeight * 4;

// A photo-like picture: smooth gradients with noise, opaque.
const Painter::cPicture& Source() {
  static const Painter::cPicture p = Bench::NoisyPhoto(7);
  return p;
}

Painter::cPicture& Target() { return Bench::PhotoTarget(); }

void SetThreads(benchmark::State& state) {
  Parallel::SetThreadCount(static_cast<int>(state.range(0)));
  state.counters["threads"] = Parallel::ThreadCount();
}

void Finish(benchmark::State& state) {
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kBytes));
  Parallel::SetThreadCount(0);
}

// The floor: the same bytes copied, by rows over the same threads.
void BM_Memcpy(benchmark::State& state) {
  const auto& s = Source();
  auto& t = Target();
  SetThreads(state);
  for (auto _ : state)
    Parallel::For(0, kHeight, [&](std::int64_t y) {
      std::memcpy(t.Row(static_cast<int>(y)), s.Row(static_cast<int>(y)), std::size_t{kWidth} * 4);
    });
  benchmark::ClobberMemory();
  Finish(state);
}

void RunFilter(benchmark::State& state, Morlaven::cFilter& filter) {
  const auto& s = Source();
  auto& t = Target();
  SetThreads(state);
  const cRect r(0, 0, kWidth, kHeight);
  for (auto _ : state) {
    Pattern::cProgress progress;
    filter.Apply(t, s, r, r, progress);
  }
  benchmark::ClobberMemory();
  Finish(state);
}

void BM_Invert(benchmark::State& state) {
  Morlaven::cInvertFilter f;
  RunFilter(state, f);
}

void BM_GrayScale(benchmark::State& state) {
  Morlaven::cGrayScaleFilter f;
  RunFilter(state, f);
}

void BM_HueSaturation(benchmark::State& state) {
  Morlaven::cHSBAdjustFilter f;
  f.ranges[0] = {0, 30, 20, -10};
  f.ranges[6] = {6, 0, -40, 0};
  RunFilter(state, f);
}

// The same held at the baseline SSE2 form, whatever the processor offers.
void BM_HueSaturationBaseline(benchmark::State& state) {
  Morlaven::SetVectorPath(Morlaven::VectorPath::Baseline);
  BM_HueSaturation(state);
  Morlaven::SetVectorPath(Morlaven::VectorPath::Auto);
}

void BM_Levels(benchmark::State& state) {
  Morlaven::cLevelFilter f;
  f.channels[Morlaven::kRedChannel] = {10, 1.2f, 240, 0, 255};
  f.channels[Morlaven::kCompositeChannel] = {5, 1.4f, 250, 10, 245};
  RunFilter(state, f);
}

void BM_Curves(benchmark::State& state) {
  Morlaven::cCurvesFilter f;
  f.SetSampleParameters();
  RunFilter(state, f);
}

#ifdef MV_HAVE_VIPS

// Our source's pixels as a 4-band uchar image (no copy).
VipsImage* VipsSource() { return VipsSupport::Wrap(Source()); }

// Runs `make` (which builds the pipeline) and writes its result into our
// target's memory.
template <class Make>
void RunVips(benchmark::State& state, Make make) {
  if (!VipsSupport::Ready()) {
    state.SkipWithError("vips_init failed");
    return;
  }
  state.counters["threads"] = VipsSupport::SetThreads(static_cast<int>(state.range(0)));
  VipsImage* in = VipsSource();
  auto& t = Target();
  for (auto _ : state) {
    VipsImage* out = make(in);
    if (!out) {
      state.SkipWithError(vips_error_buffer());
      break;
    }
    const std::size_t bytes = VIPS_IMAGE_SIZEOF_IMAGE(out);
    VipsImage* sink = vips_image_new_from_memory(t.pixels, bytes, out->Xsize, out->Ysize,
                                                 out->Bands, out->BandFmt);
    if (vips_image_write(out, sink) != 0) state.SkipWithError(vips_error_buffer());
    g_object_unref(sink);
    g_object_unref(out);
  }
  g_object_unref(in);
  benchmark::ClobberMemory();
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kBytes));
}

void BM_VipsInvert(benchmark::State& state) {
  RunVips(state, [](VipsImage* in) {
    VipsImage* out = nullptr;
    return vips_invert(in, &out, nullptr) == 0 ? out : nullptr;
  });
  // The result really lands in our buffer (vips inverts alpha too).
  const std::uint32_t last = Source().GetPixel(kWidth - 1, kHeight - 1);
  if (Target().GetPixel(kWidth - 1, kHeight - 1) != ~last) state.SkipWithError("vips wrote elsewhere");
}

void BM_VipsColourspaceBW(benchmark::State& state) {
  RunVips(state, [](VipsImage* in) {
    VipsImage* out = nullptr;
    return vips_colourspace(in, &out, VIPS_INTERPRETATION_B_W, nullptr) == 0 ? out : nullptr;
  });
}

// One 256-entry table per band, as levels and curves use.
void BM_VipsMaplut(benchmark::State& state) {
  static std::uint8_t table[256 * 4];
  for (int i = 0; i < 256; ++i)
    for (int b = 0; b < 4; ++b) table[4 * i + b] = static_cast<std::uint8_t>(b == 3 ? i : 255 - i / 2);
  RunVips(state, [](VipsImage* in) {
    VipsImage* lut = vips_image_new_from_memory(table, sizeof table, 256, 1, 4, VIPS_FORMAT_UCHAR);
    VipsImage* out = nullptr;
    const int r = vips_maplut(in, &out, lut, nullptr);
    g_object_unref(lut);
    return r == 0 ? out : nullptr;
  });
}

#endif

}  // namespace

#define MV_FILTER_BENCH(name) \
  BENCHMARK(name)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()

MV_FILTER_BENCH(BM_Memcpy);
MV_FILTER_BENCH(BM_Invert);
MV_FILTER_BENCH(BM_GrayScale);
MV_FILTER_BENCH(BM_HueSaturation);
MV_FILTER_BENCH(BM_HueSaturationBaseline);
MV_FILTER_BENCH(BM_Levels);
MV_FILTER_BENCH(BM_Curves);
#ifdef MV_HAVE_VIPS
MV_FILTER_BENCH(BM_VipsInvert);
MV_FILTER_BENCH(BM_VipsColourspaceBW);
MV_FILTER_BENCH(BM_VipsMaplut);
#endif
