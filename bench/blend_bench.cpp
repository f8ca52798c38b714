// Same-size compositing of a 6000 x 4000 picture with alpha onto another, in
// the modes a repaint uses most, beside libvips' composite2 when it is found.
//
// Arguments: /mask (0 none, 1 a soft-edged mask in use) /threads (1 or 0 = all)
// /target (0 opaque, 1 with alpha). Rates are megapixels laid per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "foundation/parallel.h"
#include "raster/blend/blend_modes.h"
#include "raster/canvas.h"
#include "raster/channel.h"
#include "raster/picture.h"

#ifdef MV_HAVE_VIPS
#include "vips_support.h"
#endif

using namespace Painter;

namespace {

constexpr std::int32_t kW = 6000, kH = 4000;
constexpr std::uint8_t kOpacity = 200;

// Gradients with noise; the alpha spans 0..255 in bands with noise.
void MakePicture(cPicture& p, std::uint32_t seed, bool withAlpha) {
  p.Create32(kW, kH);
  std::mt19937 rng(seed);
  for (std::int32_t y = 0; y < kH; ++y)
    for (std::int32_t x = 0; x < kW; ++x) {
      const std::uint32_t n = rng();
      const std::uint32_t r = (x * 255 / kW + (n & 31)) & 255, g = (y * 255 / kH + ((n >> 5) & 31)) & 255,
                          b = ((x ^ y) + seed) & 255;
      const std::uint32_t a = withAlpha ? ((x / 7 + y / 5 + ((n >> 16) & 63)) & 255) : 255;
      StorePixel(p.PixelAt(x, y), (a << 24) | (r << 16) | (g << 8) | b);
    }
}

struct Pictures {
  cPicture source, target[2], work;
  cChannel mask;
  Pictures() {
    MakePicture(source, 1, true);
    MakePicture(target[0], 2, false);
    MakePicture(target[1], 3, true);
    work.Create32(kW, kH);
    // Soft-edged discs on zero, like a feathered selection.
    mask.Create(kW, kH);
    for (std::int32_t y = 0; y < kH; ++y)
      for (std::int32_t x = 0; x < kW; ++x) {
        const int dx = (x % 400) - 200, dy = (y % 400) - 200;
        const int d = 180 - int(std::sqrt(double(dx * dx + dy * dy)));
        mask.At(x, y) = std::uint8_t(std::clamp(d * 8, 0, 255));
      }
  }
};

Pictures& Data() {
  static Pictures p;
  return p;
}

void SetRate(benchmark::State& state) {
  state.counters["MP/s"] =
      benchmark::Counter(double(kW) * kH / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void Ours(benchmark::State& state, std::int32_t mode) {
  Pictures& d = Data();
  const bool masked = state.range(0) != 0;
  Parallel::SetThreadCount(int(state.range(1)));
  const cPicture& target = d.target[state.range(2)];
  cCanvas canvas(d.work);
  if (masked) canvas.mask = &d.mask;
  for (auto _ : state) {
    state.PauseTiming();
    std::memcpy(d.work.pixels, target.pixels, std::size_t(target.stride) * kH);
    state.ResumeTiming();
    canvas.Blend({0, 0}, d.source, cRect(0, 0, kW, kH), mode, kOpacity);
    benchmark::ClobberMemory();
  }
  Parallel::SetThreadCount(0);
  SetRate(state);
}

void BM_BlendNormal(benchmark::State& s) { Ours(s, BlendModeNormal); }
void BM_BlendMultiply(benchmark::State& s) { Ours(s, BlendModeMultiply); }
void BM_BlendScreen(benchmark::State& s) { Ours(s, BlendModeScreen); }
void BM_BlendOverlay(benchmark::State& s) { Ours(s, BlendModeOverlay); }

void OurArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"mask", "threads", "target"})->Unit(benchmark::kMillisecond)->UseRealTime();
  for (int target : {0, 1})
    for (int mask : {0, 1})
      for (int threads : {1, 0}) b->Args({mask, threads, target});
}

BENCHMARK(BM_BlendNormal)->Apply(OurArgs);
BENCHMARK(BM_BlendMultiply)->Apply(OurArgs);
BENCHMARK(BM_BlendScreen)->Apply(OurArgs);
BENCHMARK(BM_BlendOverlay)->Apply(OurArgs);

#ifdef MV_HAVE_VIPS
// vips has no opacity argument and no mask: its overlay gets the alpha that
// ours lays with, ⌊a × 200 / 255⌋, prepared once outside the timing. The
// result is computed into memory, the buffer reused between runs.
struct VipsPictures {
  std::vector<std::uint8_t> overlay, base[2];
  VipsPictures() {
    const Pictures& d = Data();
    const std::size_t n = std::size_t(kW) * kH * 4;
    overlay.resize(n);
    for (std::int32_t y = 0; y < kH; ++y) {
      std::memcpy(&overlay[std::size_t(y) * kW * 4], d.source.Row(y), std::size_t(kW) * 4);
      for (std::int32_t x = 0; x < kW; ++x) {
        std::uint8_t& a = overlay[(std::size_t(y) * kW + x) * 4 + 3];
        a = std::uint8_t(a * kOpacity / 255);
      }
    }
    for (int t : {0, 1}) {
      base[t].resize(n);
      for (std::int32_t y = 0; y < kH; ++y)
        std::memcpy(&base[t][std::size_t(y) * kW * 4], d.target[t].Row(y), std::size_t(kW) * 4);
    }
  }
};

VipsImage* Wrap(std::vector<std::uint8_t>& pixels) {
  VipsImage* raw = vips_image_new_from_memory(pixels.data(), pixels.size(), kW, kH, 4, VIPS_FORMAT_UCHAR);
  VipsImage* tagged = nullptr;
  vips_copy(raw, &tagged, "interpretation", VIPS_INTERPRETATION_sRGB, nullptr);
  g_object_unref(raw);
  return tagged;
}

// vips_composite2 computed into a picture made and touched before the timing,
// as ours lays into its target (see vips_support.h).
void Vips(benchmark::State& state, VipsBlendMode mode) {
  if (!VipsSupport::Ready()) {
    state.SkipWithError("vips_init failed");
    return;
  }
  static VipsPictures pictures;
  static cPicture result = [] {
    cPicture p;
    p.Create32(kW, kH);
    p.Fill(0);
    return p;
  }();
  VipsSupport::SetThreads(int(state.range(0)));
  VipsImage* base = Wrap(pictures.base[state.range(1)]);
  VipsImage* overlay = Wrap(pictures.overlay);
  for (auto _ : state) {
    VipsImage* out = nullptr;
    if (vips_composite2(base, overlay, &out, mode, nullptr)) {
      state.SkipWithError(vips_error_buffer());
      break;
    }
    // The same 8-bit, 4-band layout as ours, or WriteInto refuses it.
    const bool ok = VipsSupport::WriteInto(out, result);
    g_object_unref(out);
    if (!ok) {
      state.SkipWithError("unexpected result format");
      break;
    }
    benchmark::ClobberMemory();
  }
  g_object_unref(base);
  g_object_unref(overlay);
  SetRate(state);
}

void BM_VipsOver(benchmark::State& s) { Vips(s, VIPS_BLEND_MODE_OVER); }
void BM_VipsMultiply(benchmark::State& s) { Vips(s, VIPS_BLEND_MODE_MULTIPLY); }
void BM_VipsScreen(benchmark::State& s) { Vips(s, VIPS_BLEND_MODE_SCREEN); }
void BM_VipsOverlay(benchmark::State& s) { Vips(s, VIPS_BLEND_MODE_OVERLAY); }

void VipsArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"threads", "target"})->Unit(benchmark::kMillisecond)->UseRealTime();
  for (int target : {0, 1})
    for (int threads : {1, 0}) b->Args({threads, target});
}

BENCHMARK(BM_VipsOver)->Apply(VipsArgs);
BENCHMARK(BM_VipsMultiply)->Apply(VipsArgs);
BENCHMARK(BM_VipsScreen)->Apply(VipsArgs);
BENCHMARK(BM_VipsOverlay)->Apply(VipsArgs);
#endif

}  // namespace
