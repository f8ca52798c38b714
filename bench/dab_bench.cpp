// A stroke of 2,000 dabs of diameter 64 at 25% spacing across a 4000 x 4000
// picture, on one thread; items per second are dabs per second.
#include <benchmark/benchmark.h>

#include <cmath>

#include "raster/canvas.h"
#include "raster/dab_stepping.h"
#include "raster/picture.h"

namespace {

// Times three ways of laying the same soft dab along one fixed path. Stroke walks the path and
// hands each position to the caller's lambda, which makes the canvas call. The benchmarks draw on
// one static picture that is not reset, so later iterations and benchmarks start from pixels
// already painted.
constexpr int kSide = 4000;
constexpr int kDab = 64;
constexpr int kDabs = 2000;

Painter::cPicture& Target() {
  static Painter::cPicture p = [] {
    Painter::cPicture q;
    q.Create32(kSide, kSide);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x)
        q.SetPixel({x, y}, Painter::MakeColor(x & 255, y & 255, (x ^ y) & 255, 255));
    return q;
  }();
  return p;
}

// A round soft brush.
Painter::cPicture RoundDab() {
  Painter::cPicture d;
  d.Create32(kDab, kDab);
  for (int y = 0; y < kDab; ++y)
    for (int x = 0; x < kDab; ++x) {
      // Centred between pixels 31 and 32: the four middle pixels get alpha 254, pixel (0, 31) gets
      // 7 and the corners 0.
      const double r = std::hypot(x - 31.5, y - 31.5) / 32.0;
      const int a = r >= 1.0 ? 0 : int(255 * (1.0 - r * r));
      d.SetPixel({x, y}, Painter::MakeColor(200, 60, 30, a));
    }
  return d;
}

// The stroke zigzags across the picture so that 2,000 dabs 16 pixels apart fit.
template <class Lay>
void Stroke(benchmark::State& state, Lay lay) {
  for (auto _ : state) {
    int placed = 0;
    // x runs from 0 to 3920, so a row holds 246 dabs; 2,000 fill eight rows and 32 places of a
    // ninth.
    for (int row = 100; placed < kDabs; row += 70)
      for (int x = 0; x + kDab < kSide && placed < kDabs; x += kDab / 4, ++placed)
        lay(cPoint{x, row % (kSide - kDab)});
  }
  state.SetItemsProcessed(state.iterations() * kDabs);
}

void BM_DrawDabAt(benchmark::State& state) {
  Painter::cCanvas canvas(Target());
  const Painter::cPicture dab = RoundDab();
  Stroke(state, [&](cPoint p) {
    cRect r(0, 0, kDab, kDab);
    // The fractions keep each dab off whole pixel positions.
    canvas.DrawDabAt({p.x + 0.25f, p.y + 0.5f}, dab, r, 128);
  });
}

void BM_BlurDab(benchmark::State& state) {
  Painter::cCanvas canvas(Target());
  // Set up on the first call only; later calls reuse it.
  static const Painter::cPicture source = Target();
  const Painter::cPicture dab = RoundDab();
  // One dab step back along the row, kDab / 4 = 16 pixels.
  const cPoint delta{-16, 0};
  Stroke(state, [&](cPoint p) { canvas.BlurDab(p, dab, 128, source, {}, &delta); });
}

void BM_SmudgeDab(benchmark::State& state) {
  Painter::cCanvas canvas(Target());
  const Painter::cPicture dab = RoundDab();
  const cPoint delta{-16, 0};
  Stroke(state, [&](cPoint p) { canvas.SmudgeDab(p, dab, 128, dab, {}, &delta); });
}

}  // namespace

BENCHMARK(BM_DrawDabAt)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BlurDab)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SmudgeDab)->Unit(benchmark::kMillisecond)->UseRealTime();
