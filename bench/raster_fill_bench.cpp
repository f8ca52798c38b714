// Filling large polygons into a 4096 x 4096 Argb32 picture: a 100,000-vertex
// random star and a 4000 x 4000 circle of 3,600 segments, with a solid colour
// and a linear gradation, under the non-zero and even-odd rules. Each case is
// also run through Cairo (when it was found at configure time) on the same
// path, an image surface of the same size, the same colour or gradient ends.
// Arguments: shape (0 star, 1 circle), paint (0 solid, 1 linear), rule (1
// non-zero, 0 even-odd). Both sides build their path inside the timed loop.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <vector>

#include "raster/fill.h"
#include "raster/picture.h"
#include "raster/rasterizer.h"

#if MV_BENCH_CAIRO
#include <cairo.h>
#endif

namespace {

constexpr int kSide = 4096;
constexpr double kCentre = 2048;

struct cPathF {
  std::vector<double> x, y;
};

const cPathF& Shape(int which) {
  static const cPathF star = [] {
    cPathF p;
    std::mt19937 rng(12);
    std::uniform_real_distribution<double> radius(200, 2000);
    const int n = 100000;
    for (int i = 0; i < n; ++i) {
      const double a = 2 * std::numbers::pi * i / n, r = radius(rng);
      p.x.push_back(kCentre + r * std::cos(a));
      p.y.push_back(kCentre + r * std::sin(a));
    }
    return p;
  }();
  static const cPathF circle = [] {
    cPathF p;
    const int n = 3600;
    for (int i = 0; i < n; ++i) {
      const double a = 2 * std::numbers::pi * i / n;
      p.x.push_back(kCentre + 2000 * std::cos(a));
      p.y.push_back(kCentre + 2000 * std::sin(a));
    }
    return p;
  }();
  return which == 0 ? star : circle;
}

constexpr cPoint kGradFrom{48, 48}, kGradTo{4048, 4048};

void SetLabel(benchmark::State& state) {
  static const char* shapes[] = {"star", "circle"};
  static const char* paints[] = {"solid", "linear"};
  char label[64];
  std::snprintf(label, sizeof label, "%s %s %s", shapes[state.range(0)], paints[state.range(1)],
                state.range(2) ? "non-zero" : "even-odd");
  state.SetLabel(label);
}

void BM_FillOurs(benchmark::State& state) {
  const cPathF& path = Shape(int(state.range(0)));
  Painter::cPicture picture;
  picture.Create32(kSide, kSide);
  picture.Fill(0xFFFFFFFFu);
  Painter::cSolidFill solid(0xFFFF0000u);
  Painter::cGradationFill linear;
  linear.BeginPoint = kGradFrom;
  linear.EndPoint = kGradTo;
  Painter::cFill& fill = state.range(1) ? static_cast<Painter::cFill&>(linear) : solid;
  fill.fillRule = std::uint8_t(state.range(2));
  for (auto _ : state) {
    Painter::cRasterizer r;
    r.Reset({kSide, kSide});
    const cPoint first{std::int32_t(std::lround(path.x[0] * 64)),
                       std::int32_t(std::lround(path.y[0] * 64))};
    r.MoveTo(first);
    for (std::size_t i = 1; i < path.x.size(); ++i)
      r.LineTo(
          {std::int32_t(std::lround(path.x[i] * 64)), std::int32_t(std::lround(path.y[i] * 64))});
    r.LineTo(first);
    r.Render({0, 0}, &picture, fill);
    benchmark::DoNotOptimize(picture.pixels);
  }
  SetLabel(state);
}

#if MV_BENCH_CAIRO
void BM_FillCairo(benchmark::State& state) {
  const cPathF& path = Shape(int(state.range(0)));
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSide, kSide);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_pattern_t* gradient =
      cairo_pattern_create_linear(kGradFrom.x, kGradFrom.y, kGradTo.x, kGradTo.y);
  cairo_pattern_add_color_stop_rgb(gradient, 0, 1, 1, 1);
  cairo_pattern_add_color_stop_rgb(gradient, 1, 0, 0, 0);
  if (state.range(1))
    cairo_set_source(cr, gradient);
  else
    cairo_set_source_rgb(cr, 1, 0, 0);
  cairo_set_fill_rule(cr, state.range(2) ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
  for (auto _ : state) {
    // The same 1/64-pixel points as ours.
    cairo_move_to(cr, std::lround(path.x[0] * 64) / 64.0, std::lround(path.y[0] * 64) / 64.0);
    for (std::size_t i = 1; i < path.x.size(); ++i)
      cairo_line_to(cr, std::lround(path.x[i] * 64) / 64.0, std::lround(path.y[i] * 64) / 64.0);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_surface_flush(surface);
  }
  cairo_pattern_destroy(gradient);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  SetLabel(state);
}
#endif

void Cases(benchmark::internal::Benchmark* b) {
  for (int shape : {0, 1})
    for (int paint : {0, 1})
      for (int rule : {1, 0}) b->Args({shape, paint, rule});
  b->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_FillOurs)->Apply(Cases);
#if MV_BENCH_CAIRO
BENCHMARK(BM_FillCairo)->Apply(Cases);
#endif
