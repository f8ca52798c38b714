// The tool panel's sample stroke: RenderStrokePreview into a 360 x 90 picture for
// the brush tool with round tips of 8, 100, 200 and 1000 pixels (softness 0 and 100)
// and with four 128-pixel picture tips, each run after one tip rebuild as a size drag
// does. Cairo paints the same soft dabs (a radial gradient from full alpha inside the
// soft edge to none outside it, clipped to the dab's square) at the same centres over
// the same grid background. Items per second are renders per second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "document/image_brush.h"
#include "foundation/parallel.h"
#include "panels/brush/stroke_preview.h"
#include "raster/picture.h"
#include "resources/resource_ids.h"

#if MV_BENCH_CAIRO
#include <cairo.h>
#endif

namespace {

constexpr int kW = 360, kH = 90;
constexpr std::uint32_t kColor = 0xFFC83C1Eu;

void SetUp(Morlaven::cImageBrush& brush, int size, int softness, bool tips) {
  brush.Color = kColor;
  brush.Diameter = size;
  brush.SoftnessPercent = softness;
  brush.dynamics = 1;
  if (tips) {
    for (int t = 0; t < 4; ++t) {
      Morlaven::cTipRecord image;
      image.picture.Create32(128, 128);
      for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
          const double r = std::hypot(x - 64.0, y - 64.0) / 64.0;
          const int g = r >= 1.0 ? 255 : int(255 * r * r) ^ ((x * (7 + t) + y * 13) & 31);
          image.picture.SetPixel({x, y}, Painter::MakeColor(g, g, g, 255));
        }
      brush.brushImages.push_back(std::move(image));
    }
    brush.BrushType = 1;
  }
  brush.RebuildTips();
}

// Args: size, softness, picture tips (0/1).
void BM_StrokePreview(benchmark::State& state) {
  Parallel::SetThreadCount(1);
  Morlaven::cImageBrush brush;
  SetUp(brush, int(state.range(0)), int(state.range(1)), state.range(2) != 0);
  Painter::cPicture picture;
  picture.Create32(kW, kH);
  BrushPreview::cPreviewSources s;
  s.tool = ID_TOOL_BRUSH;
  s.brush = &brush;
  for (auto _ : state) {
    brush.RebuildTips();  // the size drag's store
    BrushPreview::RenderStrokePreview(picture, BrushPreview::kGrid, s);
    benchmark::DoNotOptimize(picture.pixels);
  }
  state.SetItemsProcessed(state.iterations());
  Parallel::SetThreadCount(0);
}

// The whole round tip (what a stroke over a large canvas needs): GenerateRoundTip.
void BM_RoundTipWhole(benchmark::State& state) {
  Morlaven::cImageBrush brush;
  brush.Color = kColor;
  brush.Diameter = int(state.range(0));
  brush.SoftnessPercent = int(state.range(1));
  for (auto _ : state) {
    brush.GenerateRoundTip(brush.Diameter, brush.Color);
    benchmark::DoNotOptimize(brush.tip.pixels);
  }
}

// The same tip straight from the formula, a sqrt and a cos per pixel (what
// GenerateRoundTip did before its table): the yardstick for the one above.
void BM_RoundTipFormula(benchmark::State& state) {
  const std::int64_t a = state.range(0), b = a * state.range(1) / 200, side = a + 2 * b;
  const std::int64_t d = std::min(a, 2 * b), e = a + d;
  Painter::cPicture tip;
  tip.Create32(int(side), int(side));
  for (auto _ : state) {
    for (int i = 0; i < tip.height; ++i) {
      std::uint8_t* px = tip.Row(i);
      const double fy = double(e - 1 - 2 * i);
      for (int j = 0; j < tip.width; ++j, px += 4) {
        const double fx = double(e - 1 - 2 * j);
        const double u = (double(e) - std::sqrt(fx * fx + fy * fy)) / double(2 * d);
        const int alpha = u >= 1.0 ? 255 : u <= 0.0 ? 0 : int(std::floor((1.0 - std::cos(3.141592653589793 * u * u)) * 127.5));
        Painter::StorePixel(px, (kColor & 0xFFFFFFu) | (std::uint32_t(alpha) << 24));
      }
    }
    benchmark::DoNotOptimize(tip.pixels);
  }
}

#if MV_BENCH_CAIRO
// The same dabs: one at the start, then every spacing pixels to the end.
void BM_StrokePreviewCairo(benchmark::State& state) {
  const int size = int(state.range(0)), softness = int(state.range(1));
  Morlaven::cImageBrush probe;
  probe.Diameter = size;
  const int spacing = BrushPreview::PreviewSpacing(probe);
  const int x0 = 2 * kW / 15, x1 = int(float(kW) * 13.4f / 15.0f), y = kH / 2;
  std::vector<int> xs{x0};
  for (int x = x0; x <= x1; x += spacing) xs.push_back(x);
  const int b = size * softness / 200;
  const double inner = std::max(0.0, size / 2.0 - b), outer = size / 2.0 + b + 0.5;
  const int side = size + 2 * b;
  Painter::cPicture picture;
  picture.Create32(kW, kH);
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(picture.pixels, CAIRO_FORMAT_ARGB32, kW, kH, int(picture.stride));
  cairo_t* cr = cairo_create(surface);
  cairo_pattern_t* dab = cairo_pattern_create_radial(0, 0, inner, 0, 0, outer);
  cairo_pattern_add_color_stop_rgba(dab, 0.0, 200 / 255.0, 60 / 255.0, 30 / 255.0, 1.0);
  cairo_pattern_add_color_stop_rgba(dab, 1.0, 200 / 255.0, 60 / 255.0, 30 / 255.0, 0.0);
  for (auto _ : state) {
    picture.FillChecker({0, 0, kW, kH}, 4, 4, 0xFFFFFFFFu, 0xFFCCCCCCu);
    cairo_surface_mark_dirty(surface);
    for (int x : xs) {
      cairo_save(cr);
      cairo_rectangle(cr, x - side / 2, y - side / 2, side + 1, side + 1);
      cairo_clip(cr);
      cairo_matrix_t m;
      cairo_matrix_init_translate(&m, -x, -y);
      cairo_pattern_set_matrix(dab, &m);
      cairo_set_source(cr, dab);
      cairo_paint(cr);
      cairo_restore(cr);
    }
    cairo_surface_flush(surface);
    benchmark::DoNotOptimize(picture.pixels);
  }
  cairo_pattern_destroy(dab);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  state.SetItemsProcessed(state.iterations());
}
#endif

void Cases(benchmark::internal::Benchmark* b) {
  for (int size : {8, 100, 200, 1000})
    for (int softness : {0, 100}) b->Args({size, softness, 0});
  b->Args({100, 0, 1});
  b->Unit(benchmark::kMillisecond);
}
void CairoCases(benchmark::internal::Benchmark* b) {
  for (int size : {8, 100, 200, 1000})
    for (int softness : {0, 100}) b->Args({size, softness, 0});
  b->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_StrokePreview)->Apply(Cases);
BENCHMARK(BM_RoundTipWhole)->Args({200, 100})->Args({1000, 100})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoundTipFormula)->Args({200, 100})->Args({1000, 100})->Unit(benchmark::kMillisecond);
#if MV_BENCH_CAIRO
BENCHMARK(BM_StrokePreviewCairo)->Apply(CairoCases);
#endif
