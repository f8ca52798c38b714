// A view redraw's cost: a 4096 x 4096 layer turned by 30 degrees and scaled by
// 0.7 onto a 4096 x 4096 target (Normal and Multiply), and a pure 2x zoom
// through the scaled path, smooth; beside libvips' bilinear affine on the same
// sizes when it is found, writing into the same target picture (both sides into
// memory touched before the timing). Rates are megapixels of target box per second.
//
// Arguments: /threads (1 or 0 = all).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "foundation/matrix.h"
#include "foundation/parallel.h"
#include "raster/blend/blend_modes.h"
#include "raster/canvas.h"
#include "raster/picture.h"

#ifdef MV_HAVE_VIPS
#include "vips_support.h"
#endif

using namespace Painter;

namespace {

constexpr std::int32_t kSide = 4096;

struct cLayers {
  cPicture layer, target, work;
  cLayers() {
    std::mt19937 rng(4);
    for (cPicture* p : {&layer, &target}) {
      p->Create32(kSide, kSide);
      for (std::int32_t y = 0; y < kSide; ++y)
        for (std::int32_t x = 0; x < kSide; ++x) {
          const std::uint32_t n = rng();
          const std::uint32_t a = p == &layer ? ((x / 9 + y / 7 + (n >> 24)) & 255) | 64 : 255;
          StorePixel(p->PixelAt(x, y), (a << 24) | ((x * 255 / kSide) << 16) |
                                           ((y * 255 / kSide) << 8) | (n & 255));
        }
    }
    work.Create32(kSide, kSide);
  }
};

cLayers& Data() {
  static cLayers d;
  return d;
}

// Turned by 30 degrees, scaled by 0.7, centred on the target.
cMatrix3 Turned() {
  const float a = 30.0f * 3.14159265f / 180.0f, k = 0.7f;
  cMatrix3 m;
  m.m[0] = k * std::cos(a), m.m[1] = k * std::sin(a);
  m.m[3] = -k * std::sin(a), m.m[4] = k * std::cos(a);
  const float c = kSide / 2.0f;
  m.m[6] = c - (c * m.m[0] + c * m.m[3]);
  m.m[7] = c - (c * m.m[1] + c * m.m[4]);
  return m;
}

void SetRate(benchmark::State& state) {
  state.counters["MP/s"] = benchmark::Counter(double(kSide) * kSide / 1e6,
                                              benchmark::Counter::kIsIterationInvariantRate);
}

void Transformed(benchmark::State& state, std::int32_t mode) {
  cLayers& d = Data();
  Parallel::SetThreadCount(int(state.range(0)));
  cCanvas canvas(d.work);
  const cMatrix3 m = Turned();
  for (auto _ : state) {
    state.PauseTiming();
    std::memcpy(d.work.pixels, d.target.pixels, std::size_t(d.target.stride) * kSide);
    state.ResumeTiming();
    canvas.BlendTransformed(m, d.layer, cRect(0, 0, kSide, kSide), mode, 255);
    benchmark::ClobberMemory();
  }
  Parallel::SetThreadCount(0);
  SetRate(state);
}

void BM_TransformedNormal(benchmark::State& s) { Transformed(s, BlendModeNormal); }
void BM_TransformedMultiply(benchmark::State& s) { Transformed(s, BlendModeMultiply); }

void BM_ScaledZoom2(benchmark::State& state) {
  cLayers& d = Data();
  Parallel::SetThreadCount(int(state.range(0)));
  cCanvas canvas(d.work);
  for (auto _ : state) {
    state.PauseTiming();
    std::memcpy(d.work.pixels, d.target.pixels, std::size_t(d.target.stride) * kSide);
    state.ResumeTiming();
    canvas.BlendScaled(cRect(0, 0, kSide, kSide), d.layer, cRect(0, 0, kSide / 2, kSide / 2), 1,
                       BlendModeNormal, 255);
    benchmark::ClobberMemory();
  }
  Parallel::SetThreadCount(0);
  SetRate(state);
}

// CPU time is the whole process's, so that libvips' workers count too: on a
// shared machine it is the fair figure per thread where wall-clock time is not.
void Args(benchmark::internal::Benchmark* b) {
  b->ArgNames({"threads"})->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
  for (int threads : {1, 0}) b->Args({threads});
}

BENCHMARK(BM_TransformedNormal)->Apply(Args);
BENCHMARK(BM_TransformedMultiply)->Apply(Args);
BENCHMARK(BM_ScaledZoom2)->Apply(Args);

#ifdef MV_HAVE_VIPS
// vips_affine, bilinear, into a 4096 x 4096 output area computed into the same
// target picture ours writes into, made and touched before the timing.
void Affine(benchmark::State& state, double a, double b, double c, double dd, double odx,
            double ody) {
  if (!VipsSupport::Ready()) {
    state.SkipWithError("vips_init failed");
    return;
  }
  cLayers& d = Data();
  VipsSupport::SetThreads(int(state.range(0)));
  VipsImage* in = vips_image_new_from_memory(d.layer.pixels, std::size_t(d.layer.stride) * kSide,
                                             kSide, kSide, 4, VIPS_FORMAT_UCHAR);
  VipsArrayInt* area = vips_array_int_newv(4, 0, 0, kSide, kSide);
  auto once = [&] {
    VipsImage* out = nullptr;
    if (vips_affine(in, &out, a, b, c, dd, "interpolate", vips_interpolate_bilinear_static(),
                    "oarea", area, "odx", odx, "ody", ody, nullptr))
      return false;
    const bool ok = VipsSupport::WriteInto(out, d.work);
    g_object_unref(out);
    benchmark::ClobberMemory();
    return ok;
  };
  if (!once()) state.SkipWithError(vips_error_buffer());
  for (auto _ : state)
    if (!once()) {
      state.SkipWithError(vips_error_buffer());
      break;
    }
  vips_area_unref(VIPS_AREA(area));
  g_object_unref(in);
  SetRate(state);
}

void BM_VipsAffineTurned(benchmark::State& s) {
  const cMatrix3 m = Turned();
  // vips maps column vectors: X = a x + b y + odx.
  Affine(s, m.m[0], m.m[3], m.m[1], m.m[4], m.m[6], m.m[7]);
}
void BM_VipsAffineZoom2(benchmark::State& s) { Affine(s, 2, 0, 0, 2, 0, 0); }

BENCHMARK(BM_VipsAffineTurned)->Apply(Args);
BENCHMARK(BM_VipsAffineZoom2)->Apply(Args);
#endif

}  // namespace
