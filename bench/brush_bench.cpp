// Strokes of 2,000 dabs of the image brush on a 4000 x 3000 opaque layer, one
// thread: soft round tips of 20, 100 and 300 pixels (softness 50 percent) with
// the dynamics left off and with size, rotation and opacity dynamics on, and a
// picture tip of 128 pixels with colour jitter. Cairo paints the same soft dab
// (a radial gradient from full alpha inside the soft edge to none outside it,
// clipped to the dab's square, cairo_paint_with_alpha) at the same sub-pixel
// centres in the same run. Items per second are dabs per second.
// BM_PictureBrushFirstUse: the first use of the largest soft picture brush
// (diameter 1000, softness 100, a 512 x 512 tip image, straight and turned),
// whose soft edge is a Gaussian of sigma 166.7 over a translucent picture.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

#include "document/image_brush.h"
#include "filters/core/random.h"
#include "foundation/parallel.h"
#include "raster/canvas.h"
#include "raster/picture.h"

#if MV_BENCH_CAIRO
#include <cairo.h>
#endif

namespace {

constexpr int kWidth = 4000, kHeight = 3000, kDabs = 2000;
constexpr int kSoftness = 50;
constexpr std::uint32_t kColor = 0xFFC83C1Eu;  // opaque (200, 60, 30)

Painter::cPicture& Layer() {
  static Painter::cPicture p = [] {
    Painter::cPicture q;
    q.Create32(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        q.SetPixel({x, y}, Painter::MakeColor(x & 255, y & 255, (x ^ y) & 255, 255));
    return q;
  }();
  return p;
}

// Dab centres at a quarter of the diameter apart along rows that zigzag over
// the layer, with sub-pixel fractions that vary from dab to dab.
std::vector<cPointF> Centres(int diameter) {
  std::vector<cPointF> points;
  const int step = std::max(1, diameter / 4);
  const int margin = diameter;
  int row = margin;
  while (int(points.size()) < kDabs) {
    for (int x = margin; x < kWidth - margin && int(points.size()) < kDabs; x += step) {
      const int i = int(points.size());
      points.push_back({float(x) + float(i % 8) / 8.0f, float(row) + float(i % 5) / 5.0f});
    }
    row += diameter / 2 + 1;
    if (row >= kHeight - margin) row = margin;
  }
  return points;
}

enum Kind { Round = 0, RoundDynamics = 1, Picture = 2 };

void SetUp(Morlaven::cImageBrush& brush, int kind, int diameter) {
  brush.Color = kColor;
  brush.Diameter = diameter;
  brush.SoftnessPercent = kSoftness;
  if (kind == RoundDynamics) {
    brush.SizeEnable = 1;
    brush.SizeMethod = 0;
    brush.SizeMethodValueRandom = 100;
    brush.RotationEnable = 1;
    brush.RotationMethod = 0;
    brush.RotationMethodValueRandom = 180;
    brush.OpacityEnable = 1;
    brush.OpacityMethod = 0;
    brush.OpacityMethodValueRandom = 64;
  }
  if (kind == Picture) {
    // A blotchy grey image of the tip's size: dark where it paints.
    Morlaven::cTipRecord image;
    image.picture.Create32(diameter, diameter);
    for (int y = 0; y < diameter; ++y)
      for (int x = 0; x < diameter; ++x) {
        const double r = std::hypot(x - diameter / 2.0, y - diameter / 2.0) / (diameter / 2.0);
        const int g = r >= 1.0 ? 255 : int(255 * r * r) ^ ((x * 7 + y * 13) & 31);
        image.picture.SetPixel({x, y}, Painter::MakeColor(g, g, g, 255));
      }
    brush.BrushType = 1;
    brush.brushImages.push_back(std::move(image));
    brush.ColorEnable = 1;
    brush.Hue = 30;
    brush.Saturation = 20;
    brush.Brightness = 20;
  }
  brush.RebuildTips();
}

void BM_Brush(benchmark::State& state) {
  Parallel::SetThreadCount(1);
  const int kind = int(state.range(0)), diameter = int(state.range(1));
  Morlaven::cImageBrush brush;
  SetUp(brush, kind, diameter);
  const std::vector<cPointF> centres = Centres(diameter);
  Painter::cCanvas canvas(Layer());
  for (auto _ : state) {
    Morlaven::SeedRandom(0);
    brush.BeginStroke(kDabs, 0);
    for (const cPointF& c : centres) brush.StampSegment(&canvas, c);
    brush.EndStroke();
  }
  state.SetItemsProcessed(state.iterations() * kDabs);
  Parallel::SetThreadCount(0);
}

#if MV_BENCH_CAIRO
// The round tip's soft edge: full alpha out to a/2 - b, none from a/2 + b.
void BM_BrushCairo(benchmark::State& state) {
  const int diameter = int(state.range(1));
  const int b = diameter * kSoftness / 200;
  const double inner = diameter / 2.0 - b, outer = diameter / 2.0 + b;
  const int side = diameter + 2 * b;
  const std::vector<cPointF> centres = Centres(diameter);
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      Layer().pixels, CAIRO_FORMAT_ARGB32, kWidth, kHeight, int(Layer().stride));
  cairo_t* cr = cairo_create(surface);
  cairo_pattern_t* dab = cairo_pattern_create_radial(0, 0, inner, 0, 0, outer);
  cairo_pattern_add_color_stop_rgba(dab, 0.0, 200 / 255.0, 60 / 255.0, 30 / 255.0, 1.0);
  cairo_pattern_add_color_stop_rgba(dab, 0.5, 200 / 255.0, 60 / 255.0, 30 / 255.0, 0.5);
  cairo_pattern_add_color_stop_rgba(dab, 1.0, 200 / 255.0, 60 / 255.0, 30 / 255.0, 0.0);
  for (auto _ : state) {
    for (const cPointF& c : centres) {
      cairo_save(cr);
      cairo_rectangle(cr, std::floor(c.x) - side / 2, std::floor(c.y) - side / 2, side + 1,
                      side + 1);
      cairo_clip(cr);
      cairo_matrix_t m;
      cairo_matrix_init_translate(&m, -c.x, -c.y);
      cairo_pattern_set_matrix(dab, &m);
      cairo_set_source(cr, dab);
      cairo_paint_with_alpha(cr, 1.0);
      cairo_restore(cr);
    }
    cairo_surface_flush(surface);
  }
  cairo_pattern_destroy(dab);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  state.SetItemsProcessed(state.iterations() * kDabs);
}
#endif

// A 512 x 512 tip image as a library holds it: dark strokes with soft edges
// on white, so the tint gives alphas from 0 to 255.
Painter::cPicture LargeTipImage() {
  Painter::cPicture p;
  p.Create32(512, 512);
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x) {
      const double r = std::hypot(x - 256.0, y - 256.0) / 240.0;
      const double ring = std::abs(std::sin(r * 9.0 + x * 0.02));
      const int g = r >= 1.0 ? 255 : std::min(255, int(255 * ring) ^ ((x * 7 + y * 13) & 15));
      p.SetPixel({x, y}, Painter::MakeColor(g, g, g, 255));
    }
  return p;
}

// Args: threads (0: all), angle. Each run hands a fresh brush its tip image
// (untimed) and times what its first use makes: the fit, the turn and the
// soft edge's blur. "cpu_s" is the processor time of all threads of the
// process while timed, per run.
void BM_PictureBrushFirstUse(benchmark::State& state) {
  Parallel::SetThreadCount(int(state.range(0)));
  static const Painter::cPicture image = LargeTipImage();
  double cpu = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Morlaven::cImageBrush brush;
    brush.Color = kColor;
    brush.Diameter = 1000;
    brush.SoftnessPercent = 100;
    brush.Angle = int(state.range(1));
    brush.BrushType = 1;
    Morlaven::cTipRecord tip;
    tip.picture.Assign(image);
    brush.brushImages.push_back(std::move(tip));
    brush.DeferTips();
    state.ResumeTiming();
    const std::clock_t start = std::clock();
    const auto& made = brush.PreparedTipsMade();
    if (made.empty() || made.front().picture.IsEmpty()) state.SkipWithError("no tip made");
    benchmark::DoNotOptimize(made.front().picture.pixels);
    cpu += double(std::clock() - start) / CLOCKS_PER_SEC;
    state.PauseTiming();
    brush = Morlaven::cImageBrush();  // freed untimed
    state.ResumeTiming();
  }
  state.counters["cpu_s"] = benchmark::Counter(cpu / double(state.iterations()));
  Parallel::SetThreadCount(0);
}

void Cases(benchmark::internal::Benchmark* b) {
  for (int d : {20, 100, 300}) {
    b->Args({Round, d});
    b->Args({RoundDynamics, d});
  }
  b->Args({Picture, 128});
}

void CairoCases(benchmark::internal::Benchmark* b) {
  for (int d : {20, 100, 128, 300}) b->Args({Round, d});
}

}  // namespace

BENCHMARK(BM_Brush)->Apply(Cases)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PictureBrushFirstUse)
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({0, 45})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
#if MV_BENCH_CAIRO
BENCHMARK(BM_BrushCairo)->Apply(CairoCases)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif
