// The region, fill and transform tools' heavy steps beside outside yardsticks,
// 1 and 8 threads (the thread count is the last argument):
// - ApplyRegion of a rectangle over the whole 6000 x 4000 canvas with softness
//   8, 64, 256 (the channel grows by the softness and is blurred at radius s)
//   beside libvips' integer gaussblur of the same channel at sigma s (its mask
//   cut at the same span as ours, as in vips_compare_bench.cpp);
// - ApplyRegion of a 1,000-point lasso beside Cairo filling the same path into
//   an A8 surface of the channel's size with the even-odd rule;
// - the flood fill tool's fill at tolerance 0 and 32 on a 6000 x 4000 picture
//   (white with black discs; for 32 the white is noisy within 9) beside
//   MagickCore's FloodfillPaintImage filling the same component; our kernel
//   alone and the whole click with its recorded commit; the magic wand (the
//   region tool's Auto click and cChannel::FloodSelect alone) over the same
//   component;
// - CommitTransform of a 4000 x 3000 floating picture turned 45 degrees beside
//   vips_affine with the bilinear interpolator over the same picture.
// Each ApplyRegion iteration starts from an empty region and history (untimed).
// Output policy, the same on both sides of every pair: the result goes into
// fresh memory allocated inside the timed part (never touched before), as
// ApplyRegion and CommitTransform make their own work pictures; the previous
// result is freed outside the timing on both sides. The lasso and the flood
// fill kernels write into memory allocated and touched before timing on both
// sides (the Cairo surface, our stroke picture; MagickCore fills a clone made
// outside the timing).
#include <benchmark/benchmark.h>
#include <vips/vips.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "bench_data.h"
#include "document/picture_object.h"
#include "editor/doc.h"
#include "editor/tools/fill_tools.h"
#include "editor/tools/region_tool.h"
#include "editor/tools/transform_tool.h"
#include "foundation/parallel.h"
#include "raster/region_mask.h"
#include "vips_support.h"

#if MV_BENCH_CAIRO
#include <cairo.h>
#endif
#ifdef MV_HAVE_MAGICK
#include "magick_support.h"
#endif

namespace {

constexpr std::int32_t kW = 6000, kH = 4000;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "region_tools_vips_bench: %s failed\n", what);
  std::abort();
}

class cPlainView : public cToolView {
 public:
  cMvDoc* GetToolDocument() override { return document; }
  cCoordMapping GetToolMapping() const override { return {}; }
  cRect GetToolClientRect() override { return {0, 0, kW, kH}; }
  cPoint GetToolWindowSize() override { return {kW, kH}; }
  cPoint GetToolCursorPos() override { return {0, 0}; }
  cPoint ClientToScreenPoint(cPoint p) override { return p; }
  void InvalidateToolWindow(const cRect*, bool) override {}
  void UpdateToolWindow() override {}
  void InvalidateScene(const cRect&) override {}
  bool GetToolBar(bool, std::int32_t&, std::int32_t&, std::int32_t&) override { return false; }
  void ToolScroll(bool, std::uint32_t, std::int32_t) override {}
  void SetToolTimer(std::uint32_t, std::uint32_t) override {}
  void KillToolTimer(std::uint32_t) override {}
  cMvDoc* document = nullptr;
};

// A document of one image layer holding the picture, selected.
struct cBenchDoc {
  cMvDoc doc;
  cPlainView view;
  Morlaven::cMvImage* layer = nullptr;
  explicit cBenchDoc(const Painter::cPicture& picture) {
    doc.NewBlank({picture.width, picture.height});
    auto image = std::make_unique<Morlaven::cMvImage>();
    image->picture.Assign(picture);
    image->name = u"Layer";
    layer = image.get();
    doc.GetScene().root.AddChild(std::move(image));
    doc.SelectionVector() = {layer};
    view.document = &doc;
  }
  // The tool works on this document through its view.
  void Hold(cTool& tool) {
    tool.SetView(&view);
    tool.SetDocument(&doc);
  }
  void Reset() {
    doc.GetHistory().ClearUndo();
    doc.GetRegion().Release();
    doc.GetRegion().empty = true;
  }
};

const Painter::cPicture& Blank() {
  static const Painter::cPicture p = [] {
    Painter::cPicture q;
    q.Create32(kW, kH);
    q.Fill(0xFFFFFFFFu);
    return q;
  }();
  return p;
}

// --- ApplyRegion: rectangle with softness ---

void RegionRectangle(benchmark::State& state) {
  const int s = int(state.range(0));
  Parallel::SetThreadCount(int(state.range(1)));
  cBenchDoc b(Blank());
  cRegionTool tool;
  b.Hold(tool);
  tool.SetShape(cRegionTool::Rectangle);
  tool.m_softness = s;
  for (auto _ : state) {
    state.PauseTiming();
    b.Reset();
    tool.m_band = {0, 0, kW, kH};
    state.ResumeTiming();
    tool.ApplyRegion();
    benchmark::DoNotOptimize(b.doc.GetRegion().data);
  }
  if (b.doc.GetRegion().width != kW + 2 * s) Fail("the feathered rectangle");
  Parallel::SetThreadCount(0);
}

// The same channel as ApplyRegion blurs: the canvas rectangle of 255 in a
// margin of s zeros. ApplyRegion also makes that channel (one pass of writes
// into fresh memory) inside its time; libvips gets it ready-made. Its blurred
// result goes into fresh memory, as ours does.
void VipsRegionRectangle(benchmark::State& state) {
  const int s = int(state.range(0)), threads = int(state.range(1));
  if (!VipsSupport::Ready()) Fail("libvips");
  const int w = kW + 2 * s, h = kH + 2 * s;
  std::vector<std::uint8_t> channel(std::size_t(w) * h, 0);
  for (int y = s; y < s + kH; ++y) std::fill_n(channel.data() + std::size_t(y) * w + s, kW, std::uint8_t(255));
  const double atR = std::exp(-0.5), beyond = std::exp(-double(s + 1) * (s + 1) / (2.0 * s * s));
  const double minAmpl = (atR + beyond) / 2;
  vips_concurrency_set(threads);
  VipsImage* in = vips_image_new_from_memory(channel.data(), channel.size(), w, h, 1, VIPS_FORMAT_UCHAR);
  if (!in) Fail("vips input");
  for (auto _ : state) {
    // Fresh, untouched pages (default-initialised: no zeroing pass).
    std::unique_ptr<std::uint8_t[]> target(new std::uint8_t[std::size_t(w) * h]);
    VipsImage* out = nullptr;
    if (vips_gaussblur(in, &out, double(s), "min_ampl", minAmpl, "precision", VIPS_PRECISION_INTEGER, nullptr))
      Fail("gaussblur");
    VipsImage* sink = vips_image_new_from_memory(target.get(), std::size_t(w) * h, w, h, 1, VIPS_FORMAT_UCHAR);
    if (!sink || out->Xsize != w || out->Ysize != h || vips_image_write(out, sink)) Fail("gaussblur result");
    g_object_unref(sink);
    g_object_unref(out);
    benchmark::DoNotOptimize(target.get());
    benchmark::ClobberMemory();
    state.PauseTiming();
    target.reset();
    state.ResumeTiming();
  }
  g_object_unref(in);
}

// --- ApplyRegion: a 1,000-point lasso ---

const std::vector<cPoint>& LassoPoints() {
  static const std::vector<cPoint> points = [] {
    std::vector<cPoint> p;
    std::mt19937 rng(68);
    std::uniform_real_distribution<double> radius(600, 1900);
    for (int i = 0; i < 1000; ++i) {
      const double a = 2 * std::numbers::pi * i / 1000, r = radius(rng);
      p.push_back({std::int32_t(std::lround(3000 + 1.4 * r * std::cos(a))),
                   std::int32_t(std::lround(2000 + r * std::sin(a)))});
    }
    return p;
  }();
  return points;
}

void RegionLasso(benchmark::State& state) {
  Parallel::SetThreadCount(int(state.range(0)));
  cBenchDoc b(Blank());
  cRegionTool tool;
  b.Hold(tool);
  tool.SetShape(cRegionTool::Lasso);
  for (auto _ : state) {
    state.PauseTiming();
    b.Reset();
    cPoint first = LassoPoints()[0];
    tool.OnLButtonDown(1, first);  // the press makes the lasso the shape in force
    tool.m_points = LassoPoints();
    state.ResumeTiming();
    tool.ApplyRegion();
    benchmark::DoNotOptimize(b.doc.GetRegion().data);
  }
  state.counters["width"] = b.doc.GetRegion().width;
  state.counters["height"] = b.doc.GetRegion().height;
  Parallel::SetThreadCount(0);
}

#if MV_BENCH_CAIRO
void CairoLasso(benchmark::State& state) {
  const auto& points = LassoPoints();
  std::int32_t l = points[0].x, t = points[0].y, r = l + 1, bottom = t + 1;
  for (const cPoint& q : points) {
    l = std::min(l, q.x), t = std::min(t, q.y);
    r = std::max(r, q.x + 1), bottom = std::max(bottom, q.y + 1);
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, r - l, bottom - t);
  for (auto _ : state) {
    cairo_t* cr = cairo_create(surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_move_to(cr, points[0].x - l, points[0].y - t);
    for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x - l, points[i].y - t);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_surface_flush(surface);
    cairo_destroy(cr);
    benchmark::ClobberMemory();
  }
  state.counters["width"] = r - l;
  state.counters["height"] = bottom - t;
  cairo_surface_destroy(surface);
}
#endif

// --- flood fill ---

// White with black discs; with noise the white varies within 3 per channel.
const Painter::cPicture& FillPicture(bool noisy) {
  static const Painter::cPicture plain = [] {
    Painter::cPicture p;
    p.Create32(kW, kH);
    p.Fill(0xFFFFFFFFu);
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> x(0, kW - 1), y(0, kH - 1), radius(20, 120);
    for (int i = 0; i < 600; ++i) {
      const int cx = x(rng), cy = y(rng), r = radius(rng);
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
          if (dx * dx + dy * dy <= r * r && cx + dx >= 0 && cx + dx < kW && cy + dy >= 0 && cy + dy < kH)
            p.SetPixel({cx + dx, cy + dy}, 0xFF000000u);
    }
    // The seed's corner stays white.
    for (int yy = 0; yy < 8; ++yy)
      for (int xx = 0; xx < 8; ++xx) p.SetPixel({xx, yy}, 0xFFFFFFFFu);
    return p;
  }();
  static const Painter::cPicture noise = [] {
    Painter::cPicture p;
    p.Assign(plain);
    std::mt19937 rng(9);
    for (int yy = 0; yy < kH; ++yy) {
      std::uint8_t* row = p.PixelAt(0, yy);
      for (int xx = 0; xx < kW; ++xx, row += 4)
        if (row[0] == 255 && (xx > 0 || yy > 0))
          for (int c = 0; c < 3; ++c) row[c] = std::uint8_t(255 - (rng() & 3));
    }
    return p;
  }();
  return noisy ? noise : plain;
}

void FloodKernel(benchmark::State& state) {
  const int tolerance = int(state.range(0));
  Parallel::SetThreadCount(int(state.range(1)));
  const Painter::cPicture& reference = FillPicture(tolerance > 0);
  Painter::cPicture stroke;
  stroke.Create32(kW, kH);
  for (auto _ : state) {
    stroke.Fill(0);
    stroke.FloodFill({0, 0}, reference, {0, 0}, 0xFF00FF00u, tolerance);
    benchmark::ClobberMemory();
  }
  Parallel::SetThreadCount(0);
}

void FloodClick(benchmark::State& state) {
  const int tolerance = int(state.range(0));
  Parallel::SetThreadCount(int(state.range(1)));
  cBenchDoc b(FillPicture(tolerance > 0));
  cFloodFillTool tool;
  b.Hold(tool);
  tool.m_tolerance = tolerance;
  for (auto _ : state) {
    state.PauseTiming();
    b.doc.GetHistory().ClearUndo();
    state.ResumeTiming();
    cPoint seed{0, 0};
    tool.OnLButtonDown(1, seed);
    state.PauseTiming();
    b.doc.Undo();  // the next click fills the same pixels again
    state.ResumeTiming();
  }
  Parallel::SetThreadCount(0);
}

// The magic wand beside the flood fill kernel: the same picture, seed and
// component (tolerance 32 takes the noisy white, the black discs stay out).
// WandKernel is cChannel::FloodSelect into a canvas channel cleared before
// each run, as FloodKernel's stroke picture; WandClick the region tool's Auto
// click with its region and history entry.
void WandKernel(benchmark::State& state) {
  const int tolerance = int(state.range(0));
  Parallel::SetThreadCount(int(state.range(1)));
  const Painter::cPicture& reference = FillPicture(tolerance > 0);
  Painter::cChannel channel;
  if (!channel.Create(kW, kH)) Fail("the wand's channel");
  for (auto _ : state) {
    channel.Fill(0);
    channel.FloodSelect({0, 0}, reference, {0, 0}, tolerance);
    benchmark::ClobberMemory();
  }
  if (channel.At(0, 0) != 255) Fail("the wand's selection");
  Parallel::SetThreadCount(0);
}

// The region tool's Auto click at the seed over the picture at the benchmark's tolerance
// (its first argument), from an empty region and history each time (untimed); answers the
// region the last click made.
Painter::cRegionMask WandClicks(benchmark::State& state, const Painter::cPicture& picture, cPoint seed) {
  cBenchDoc b(picture);
  cRegionTool tool;
  b.Hold(tool);
  tool.SetShape(cRegionTool::Auto);
  tool.m_tolerance = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    b.Reset();
    state.ResumeTiming();
    cPoint p = seed;
    tool.OnLButtonDown(1, p);
    p = seed;
    tool.OnLButtonUp(0, p);
    benchmark::DoNotOptimize(b.doc.GetRegion().data);
  }
  return std::move(b.doc.GetRegion());
}

void WandClick(benchmark::State& state) {
  Parallel::SetThreadCount(int(state.range(1)));
  const Painter::cRegionMask region = WandClicks(state, FillPicture(state.range(0) > 0), {0, 0});
  if (region.empty || region.width != kW || region.At(0, 0) != 255) Fail("the wand's click");
  Parallel::SetThreadCount(0);
}

// The same three over the noisy photo of bench_data.h (6000 x 4000) from its
// centre, where the selected pixels lie in short runs: the per-run work of the
// scanline flood, which the smooth picture above hardly has. One thread (the
// flood is serial); the kernels' clears are left out of their times.
constexpr cPoint kPhotoSeed{kW / 2, kH / 2};

void FloodKernelPhoto(benchmark::State& state) {
  const int tolerance = int(state.range(0));
  const Painter::cPicture& reference = Bench::Photo(false);
  Painter::cPicture stroke;
  stroke.Create32(kW, kH);
  for (auto _ : state) {
    state.PauseTiming();
    stroke.Fill(0);
    state.ResumeTiming();
    stroke.FloodFill({0, 0}, reference, kPhotoSeed, 0xFF00FF00u, tolerance);
    benchmark::ClobberMemory();
  }
}

void WandKernelPhoto(benchmark::State& state) {
  const int tolerance = int(state.range(0));
  const Painter::cPicture& reference = Bench::Photo(false);
  Painter::cChannel channel;
  if (!channel.Create(kW, kH)) Fail("the wand's channel");
  std::int64_t selected = 0;
  for (auto _ : state) {
    state.PauseTiming();
    channel.Fill(0);
    state.ResumeTiming();
    channel.FloodSelect({0, 0}, reference, kPhotoSeed, tolerance);
    benchmark::ClobberMemory();
  }
  for (std::int32_t y = 0; y < kH; ++y)
    for (std::int32_t x = 0; x < kW; ++x) selected += channel.At(x, y) != 0;
  state.counters["selected"] = double(selected);
}

void WandClickPhoto(benchmark::State& state) {
  if (WandClicks(state, Bench::Photo(false), kPhotoSeed).empty) Fail("the wand's click on the photo");
}

#ifdef MV_HAVE_MAGICK
void MagickFlood(benchmark::State& state) {
  const int tolerance = int(state.range(0));
  if (!MagickSupport::Ready()) Fail("MagickCore");
  MagickSupport::SetThreads(int(state.range(1)));
  ExceptionInfo* exception = AcquireExceptionInfo();
  Image* source = MagickSupport::FromPicture(FillPicture(tolerance > 0), exception);
  if (!source) Fail("Magick input");
  // Near-white within the fuzz, black far outside it.
  source->fuzz = tolerance > 0 ? 0.1 * QuantumRange : 0.0;
  DrawInfo* draw = AcquireDrawInfo();
  QueryColorDatabase("#00FF00", &draw->fill, exception);
  MagickPixelPacket target;
  GetMagickPixelPacket(source, &target);
  target.red = target.green = target.blue = QuantumRange;
  target.opacity = OpaqueOpacity;
  for (auto _ : state) {
    state.PauseTiming();
    Image* image = CloneImage(source, 0, 0, MagickTrue, exception);
    if (!image) Fail("Magick clone");
    state.ResumeTiming();
    if (!FloodfillPaintImage(image, DefaultChannels, draw, &target, 0, 0, MagickFalse)) Fail("Magick flood fill");
    state.PauseTiming();
    DestroyImage(image);
    state.ResumeTiming();
  }
  DestroyDrawInfo(draw);
  DestroyImage(source);
  DestroyExceptionInfo(exception);
}
#endif

// --- CommitTransform ---

const Painter::cPicture& Floating() {
  static const Painter::cPicture p = [] {
    Painter::cPicture q;
    q.Create32(4000, 3000);
    const Painter::cPicture& photo = Bench::Photo(false);
    q.CopyRect({0, 0}, photo, {0, 0, 4000, 3000});
    return q;
  }();
  return p;
}

// The box turned 45 degrees by its bottom-right rotation handle with Shift; the
// drag stays open (the commit reads the live box).
void TurnBox(cTransformTool& tool) {
  const cTransformBox& box = tool.LiveBox();
  cPointF corners[4];
  box.TransformCorners(corners);
  const cPoint metric = cTransformTool::HandleMetric();
  cPoint press{std::int32_t(corners[2].x) + metric.x, std::int32_t(corners[2].y) + metric.y};
  // From the corner's direction 48 degrees on: 45 after the 15-degree snap.
  const cPoint centre = box.placement.position;
  const double a = std::atan2(corners[2].y - centre.y, corners[2].x - centre.x) + 48.0 * std::numbers::pi / 180;
  const double r = std::hypot(corners[2].x - centre.x, corners[2].y - centre.y);
  cPoint to{press.x + std::int32_t(std::lround(centre.x + r * std::cos(a) - corners[2].x)),
            press.y + std::int32_t(std::lround(centre.y + r * std::sin(a) - corners[2].y))};
  tool.OnLButtonDown(1, press);
  tool.OnMouseMove(1 | 0x4, to);
}

void CommitTransform(benchmark::State& state) {
  Parallel::SetThreadCount(int(state.range(0)));
  cBenchDoc b(Blank());
  cTransformTool tool;
  b.Hold(tool);
  for (auto _ : state) {
    state.PauseTiming();
    b.doc.GetFloatingPicture().Assign(Floating());
    b.doc.GetFloatingPlacement() = {1000, 500, 4000, 3000};
    tool.Activate();
    TurnBox(tool);
    if (std::fabs(tool.LiveBox().placement.angle - float(std::numbers::pi / 4)) > 1e-5f) Fail("the 45-degree turn");
    state.ResumeTiming();
    tool.CommitTransform();
    benchmark::DoNotOptimize(b.doc.GetFloatingPicture().pixels);
  }
  state.counters["width"] = b.doc.GetFloatingPicture().width;
  state.counters["height"] = b.doc.GetFloatingPicture().height;
  Parallel::SetThreadCount(0);
}

void VipsTransform(benchmark::State& state) {
  if (!VipsSupport::Ready()) Fail("libvips");
  VipsSupport::SetThreads(int(state.range(0)));
  VipsImage* in = VipsSupport::Wrap(Floating());
  if (!in) Fail("vips input");
  const double c = std::cos(std::numbers::pi / 4), s = std::sin(std::numbers::pi / 4);
  auto build = [&] {
    VipsImage* out = nullptr;
    if (vips_affine(in, &out, c, -s, s, c, "interpolate", vips_interpolate_bilinear_static(), nullptr))
      Fail("vips_affine");
    return out;
  };
  VipsImage* first = build();
  const std::int32_t outW = first->Xsize, outH = first->Ysize;
  g_object_unref(first);
  for (auto _ : state) {
    // Fresh, untouched pages, as CommitTransform's work picture.
    Painter::cPicture target;
    if (!target.Create32(outW, outH)) Fail("vips_affine target");
    VipsImage* out = build();
    if (!VipsSupport::WriteInto(out, target)) Fail("vips_affine result");
    g_object_unref(out);
    benchmark::DoNotOptimize(target.pixels);
    benchmark::ClobberMemory();
    state.PauseTiming();
    target.Free();
    state.ResumeTiming();
  }
  state.counters["width"] = outW;
  state.counters["height"] = outH;
  g_object_unref(in);
}

}  // namespace

BENCHMARK(RegionRectangle)->ArgsProduct({{8, 64, 256}, {1, 8}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(VipsRegionRectangle)->ArgsProduct({{8, 64, 256}, {1, 8}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RegionLasso)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
#if MV_BENCH_CAIRO
BENCHMARK(CairoLasso)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif
BENCHMARK(FloodKernel)->ArgsProduct({{0, 32}, {1, 8}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FloodClick)->ArgsProduct({{0, 32}, {1, 8}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(WandKernel)->ArgsProduct({{0, 32}, {1, 8}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(WandClick)->ArgsProduct({{0, 32}, {1, 8}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FloodKernelPhoto)->Arg(8)->Arg(32)->Arg(64)->Arg(96)->Iterations(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(WandKernelPhoto)->Arg(8)->Arg(32)->Arg(64)->Arg(96)->Iterations(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(WandClickPhoto)->Arg(8)->Arg(32)->Arg(64)->Arg(96)->Iterations(4)->Unit(benchmark::kMillisecond)->UseRealTime();
#ifdef MV_HAVE_MAGICK
BENCHMARK(MagickFlood)->ArgsProduct({{0, 32}, {1, 8}})->Unit(benchmark::kMillisecond)->UseRealTime();
#endif
BENCHMARK(CommitTransform)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(VipsTransform)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
