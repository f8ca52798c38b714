// The brush tool as the canvas sees it, one thread:
// - Strokes of 2,000 dabs of soft round tips (softness 50 percent) of 20, 100 and
//   300 pixels through cBrushTool::PaintSegment into a 4000 x 3000 document's
//   stroke picture, the dab stepping and the invalidation included; Cairo paints
//   the same soft dab at the same centres onto a picture of the same size, as
//   bench/brush_bench.cpp does (Compare/brush_tool_<size>).
// - Per mouse move: a 100 pixel move of a 40 pixel brush through the tool's
//   handlers, then what the real view does on the next paint: the document
//   renders its dirty rectangle through the tool's preview hook and the 1920 x
//   1080 view renders the invalidated area into its back buffer. Aim: every
//   move under 16 ms.
// - Undo: 64 strokes of 100 pixels on a 6000 x 4000 layer through CommitStroke,
//   beside the whole-layer copy each stroke kept before (the layer replaced by an
//   edited copy); counters: bytes per entry, the floor (the stroke rectangle's
//   bytes), the entries kept under a 256 MiB history, and how many Undos gave the
//   exact layer back.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_data.h"
#include "tool_view.h"
#include "document/picture_object.h"
#include "editor/doc.h"
#include "editor/tools/paint_tools.h"
#include "editor/view/scene_render.h"
#include "foundation/parallel.h"

#if MV_BENCH_CAIRO
#include <cairo.h>
#endif

namespace {

using cBenchView = Bench::cToolBenchView;

constexpr int kWidth = 4000, kHeight = 3000, kDabs = 2000, kSoftness = 50;
constexpr std::uint32_t kColor = 0xFFC83C1Eu;

// A document of the size with one opaque, untransformed image layer, selected.
struct cPaintDoc {
  cMvDoc doc;
  Morlaven::cMvImage* layer = nullptr;
  cPaintDoc(std::int32_t width, std::int32_t height, const Painter::cPicture* pixels) {
    doc.NewBlank({width, height});
    auto image = std::make_unique<Morlaven::cMvImage>();
    image->CreatePicture({width, height}, u"Layer");
    if (pixels)
      image->picture.CopyPixels(*pixels);
    else
      for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
          image->picture.SetPixel({x, y}, Painter::MakeColor(x & 255, y & 255, (x ^ y) & 255, 255));
    layer = image.get();
    doc.GetScene().root.AddChild(std::move(image));
    doc.SelectionVector() = {layer};
    doc.GetScene().Render();
  }
};

void SoftBrush(cBrushTool& tool, std::int32_t diameter) {
  Morlaven::cImageBrush& brush = tool.Brush();
  brush.Color = kColor;
  brush.Diameter = diameter;
  brush.SoftnessPercent = kSoftness;
  tool.RebuildTips();
}

// Horizontal runs of 16 dabs each, row after row, so that a stroke is kDabs dabs.
std::vector<cPoint> StrokePath(std::int32_t spacing, std::int32_t diameter) {
  std::vector<cPoint> path;
  const std::int32_t run = 16 * spacing, margin = diameter;
  std::int32_t x = margin, y = margin;
  path.push_back({x, y});
  for (int i = 0; i < kDabs / 16; ++i) {
    if (x + run >= kWidth - margin) {
      x = margin;
      y += diameter / 2 + 1;
      if (y >= kHeight - margin) y = margin;
      path.push_back({x, y});  // a jump: its dabs are not counted below
    }
    x += run;
    path.push_back({x, y});
  }
  return path;
}

void StrokeOurs(benchmark::State& state, std::int32_t diameter) {
  Parallel::SetThreadCount(1);
  static cPaintDoc s(kWidth, kHeight, nullptr);
  cBenchView view;
  view.document = &s.doc;
  view.Unzoomed({kWidth, kHeight});
  cBrushTool tool;
  SoftBrush(tool, diameter);
  tool.SetView(&view);
  tool.Activate();
  const std::vector<cPoint> path = StrokePath(BrushSpacing(tool.Brush()), diameter);
  // Each row starts with a dab of its own, as a new press would: counted too.
  std::int64_t rowStarts = 1;
  for (std::size_t i = 1; i < path.size(); ++i) rowStarts += path[i].y != path[i - 1].y;
  std::int64_t dabs = 0;
  for (auto _ : state) {
    s.doc.DabDistance() = 0;
    cPointF last{float(path[0].x), float(path[0].y)};
    tool.PaintSegment(last, last, path[0], true);
    for (std::size_t i = 1; i < path.size(); ++i) {
      if (path[i].y != path[i - 1].y) {
        // A new row starts with its own dab, as a new press would.
        last = {float(path[i].x), float(path[i].y)};
        tool.PaintSegment(last, last, path[i], true);
        continue;
      }
      tool.PaintSegment(last, last, path[i], false);
    }
    dabs += kDabs + rowStarts;
    view.pending = {};
  }
  s.doc.GetStrokePicture().Fill(0);
  state.SetItemsProcessed(dabs);
  Parallel::SetThreadCount(0);
}

#if MV_BENCH_CAIRO
// The same soft dab as the round tip: full alpha out to a/2 - b, none from a/2 + b.
void StrokeCairo(benchmark::State& state, std::int32_t diameter) {
  static Painter::cPicture target = [] {
    Painter::cPicture p;
    p.Create32(kWidth, kHeight);
    p.Fill(0);
    return p;
  }();
  cBrushTool tool;
  SoftBrush(tool, diameter);
  const std::int32_t spacing = BrushSpacing(tool.Brush());
  const std::vector<cPoint> path = StrokePath(spacing, diameter);
  std::vector<cPointF> centres;
  for (std::size_t i = 1; i < path.size() && int(centres.size()) < kDabs; ++i) {
    if (path[i].y != path[i - 1].y) continue;
    for (std::int32_t x = path[i - 1].x; x < path[i].x && int(centres.size()) < kDabs; x += spacing)
      centres.push_back({float(x), float(path[i].y)});
  }
  const int b = diameter * kSoftness / 200;
  const double inner = diameter / 2.0 - b, outer = diameter / 2.0 + b;
  const int side = diameter + 2 * b;
  cairo_surface_t* surface = cairo_image_surface_create_for_data(target.pixels, CAIRO_FORMAT_ARGB32, kWidth, kHeight,
                                                                 int(target.stride));
  cairo_t* cr = cairo_create(surface);
  cairo_pattern_t* dab = cairo_pattern_create_radial(0, 0, inner, 0, 0, outer);
  cairo_pattern_add_color_stop_rgba(dab, 0.0, 200 / 255.0, 60 / 255.0, 30 / 255.0, 1.0);
  cairo_pattern_add_color_stop_rgba(dab, 0.5, 200 / 255.0, 60 / 255.0, 30 / 255.0, 0.5);
  cairo_pattern_add_color_stop_rgba(dab, 1.0, 200 / 255.0, 60 / 255.0, 30 / 255.0, 0.0);
  for (auto _ : state) {
    for (const cPointF& c : centres) {
      cairo_save(cr);
      cairo_rectangle(cr, std::floor(c.x) - side / 2, std::floor(c.y) - side / 2, side + 1, side + 1);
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
  state.SetItemsProcessed(state.iterations() * std::int64_t(centres.size()));
}
#endif

// 60 moves of 100 pixels across a 1:1 view of the 6000 x 4000 photo, each
// followed by the view's paint.
void PerMove(benchmark::State& state) {
  Parallel::SetThreadCount(1);
  static cPaintDoc s(Bench::kPhotoW, Bench::kPhotoH, &Bench::Photo(false));
  cBenchView view;
  view.document = &s.doc;
  view.Unzoomed({Bench::kPhotoW, Bench::kPhotoH});
  cBrushTool tool;
  SoftBrush(tool, 40);
  view.tool = &tool;
  tool.SetView(&view);
  tool.Activate();
  RenderSceneToBuffer(view.buffer, s.doc.GetScene(), view.request.viewRect, view.request);
  double worst = 0, total = 0;
  int moves = 0;
  for (auto _ : state) {
    cPoint p{60, 500};
    tool.OnLButtonDown(1, p);
    view.Paint();
    for (int i = 1; i <= 18; ++i) {
      cPoint q{60 + i * 100, 500 + (i % 2) * 20};
      const auto t0 = std::chrono::steady_clock::now();
      tool.OnMouseMove(1, q);
      view.Paint();
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      worst = std::max(worst, ms);
      total += ms;
      ++moves;
    }
    // The stroke is dropped rather than committed: the next round paints the same pixels.
    state.PauseTiming();
    cPoint away{-1000, -1000};
    tool.OnLButtonUp(0, away);
    s.doc.GetHistory().ClearUndo();
    s.layer->picture.CopyPixels(Bench::Photo(false));
    state.ResumeTiming();
  }
  state.counters["worst_move_ms"] = worst;
  state.counters["mean_move_ms"] = moves ? total / moves : 0;
  Parallel::SetThreadCount(0);
}

std::uint64_t Hash(const Painter::cPicture& p) {
  std::uint64_t h = 1469598103934665603ull;
  for (std::int32_t y = 0; y < p.height; ++y) {
    const std::uint64_t* row = reinterpret_cast<const std::uint64_t*>(p.Row(y));
    for (std::int32_t x = 0; x + 1 < p.width; x += 2) h = (h ^ row[x / 2]) * 1099511628211ull;
  }
  return h;
}

// 64 strokes of 100 pixels: a 100 x 14 rectangle each (a 10 pixel brush plus
// its margin), spread over the layer.
void Undo(benchmark::State& state, bool wholeCopy) {
  Parallel::SetThreadCount(1);
  constexpr int kStrokes = 64;
  constexpr std::uint64_t kLimit = 256ull << 20;
  double commitMs = 0, bytesPerEntry = 0, floorBytes = 0, kept = 0, exact = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto s = std::make_unique<cPaintDoc>(Bench::kPhotoW, Bench::kPhotoH, &Bench::Photo(false));
    cMvDoc& doc = s->doc;
    doc.GetHistory().SetLimits(1000, kLimit);
    std::vector<std::uint64_t> before;
    std::uint64_t floor = 0;
    double ms = 0;
    for (int i = 0; i < kStrokes; ++i) {
      const cRect r{200 + (i % 8) * 700, 300 + (i / 8) * 450, 300 + (i % 8) * 700, 314 + (i / 8) * 450};
      auto* target = static_cast<Morlaven::cMvPicture*>(doc.GetEditTarget());
      before.push_back(Hash(target->picture));
      doc.GetStrokePicture().FillRect(r, 0x80FF0000u);
      floor += std::uint64_t(r.right - r.left) * (r.bottom - r.top) * 4;
      state.ResumeTiming();
      const auto t0 = std::chrono::steady_clock::now();
      if (wholeCopy) {
        // What each stroke kept before: the layer replaced by an edited copy.
        auto* copy = static_cast<Morlaven::cMvPicture*>(doc.ReplaceWithCopy(target, u"Brush"));
        doc.BlendStrokeIntoPicture(copy, r, 0, 255);
        doc.GetStrokePicture().FillRect(r, 0);
        doc.GetScene().Render(&r, nullptr);
      } else {
        doc.CommitStroke(r, u"Brush", 0, 255, true);
      }
      ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      state.PauseTiming();
    }
    const std::uint64_t count = doc.GetHistory().GetUndoCount();
    kept = double(count);
    bytesPerEntry = count ? double(doc.GetHistory().GetUndoSize()) / double(count) : 0;
    floorBytes = double(floor) / kStrokes;
    commitMs = ms / kStrokes;
    int same = 0;
    for (std::size_t i = count; i-- > 0;) {
      doc.Undo();
      same += Hash(static_cast<Morlaven::cMvPicture*>(doc.GetEditTarget())->picture) == before[kStrokes - count + i];
    }
    exact = same;
    s.reset();
    state.ResumeTiming();
  }
  state.counters["commit_ms"] = commitMs;
  state.counters["bytes_per_entry"] = bytesPerEntry;
  state.counters["floor_bytes"] = floorBytes;
  state.counters["entries_kept"] = kept;
  state.counters["exact_undos"] = exact;
  Parallel::SetThreadCount(0);
}

void Register() {
  for (std::int32_t d : {20, 100, 300}) {
    const std::string op = "Compare/brush_tool_" + std::to_string(d);
    benchmark::RegisterBenchmark((op + "/ours/threads:1").c_str(), [d](benchmark::State& s) { StrokeOurs(s, d); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
#if MV_BENCH_CAIRO
    benchmark::RegisterBenchmark((op + "/cairo/threads:1").c_str(), [d](benchmark::State& s) { StrokeCairo(s, d); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
#endif
  }
  benchmark::RegisterBenchmark("BrushToolPerMove", PerMove)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("BrushToolUndo/rectangle", [](benchmark::State& s) { Undo(s, false); })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(1);
  benchmark::RegisterBenchmark("BrushToolUndo/whole_layer_copy", [](benchmark::State& s) { Undo(s, true); })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(1);
}

const int kRegistered = (Register(), 0);

}  // namespace
