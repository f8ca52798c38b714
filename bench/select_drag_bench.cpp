// The select tool's drag as the canvas sees it: 10 selected objects of a 4000 x 3000
// scene of 20 layers (a background and 19 images, ten turned or scaled, several in
// other blend modes or below full opacity) moved through the select tool with
// snapping to guides and object edges on, in a 1920 x 1080 view at zoom 0.5; each
// move is the tool's mouse move with what the real view does on the paint it asks
// for (the document renders its dirty rectangle, the view renders the invalidated
// client area into its back buffer). And a 2,000-anchor path: the hover hit test
// (nothing hit) and an anchor drag through the point editing with the view's paint, per move. The select drag on 1,
// 4 and 8 threads, the path on one; the aims are every move under 16 ms, and under 2 ms for the path. Beside
// the press, libvips resampling the same layers to the view's scale (SelectDragVipsFloor). With a pause, the
// pointer rests 300 ms after the first paint and before each release.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <memory>
#include <thread>

#include "document/path.h"
#include "document/picture_object.h"
#include "editor/background_render.h"
#include "editor/doc.h"
#include "editor/tools/select_tool.h"
#include "editor/view/scene_render.h"
#include "foundation/parallel.h"
#include "tool_view.h"
#ifdef MV_HAVE_VIPS
#include "vips_support.h"
#endif

namespace {

// The select tool's handles invalidate the window; snapping to guides and object edges.
struct cBenchView : Bench::cToolBenchView {
  cBenchView() {
    windowInvalidates = true;
    snaps = {false, true, true};
  }
  // The real view's paint: its render hooks render the document's dirty rectangle
  // unless the tool lays the content itself (the drag at the view's scale).
  struct cHooks : cSceneRenderHooks {
    cBenchView* view = nullptr;
    void RenderDirty() override { view->document->RenderDirtyRect(view->tool); }
    bool DrawContent(Painter::cPicture& b, const cRect& clip, const cCoordMapping& mapping,
                     const cRect& viewRect) override {
      return view->selectTool && view->selectTool->DrawContentInScene(b, clip, mapping, viewRect);
    }
  };
  void Paint() override {
    cHooks hooks;
    hooks.view = this;
    request.hooks = &hooks;
    cRect r = pending;
    RectIntersectInPlace(r, request.viewRect);
    if (pending.left != pending.right && !RectIsEmpty(r)) RenderSceneToBuffer(buffer, document->GetScene(), r, request);
    request.hooks = nullptr;
    pending = {};
  }

  // The tool whose drag may lay the view's content itself; null for the old road.
  cSelectTool* selectTool = nullptr;
};

constexpr std::int32_t kWidth = 4000, kHeight = 3000;

void Fill(Painter::cPicture& p, std::int32_t w, std::int32_t h, std::uint32_t seed, bool alpha) {
  p.Create32(w, h);
  std::uint32_t s = seed;
  for (std::int32_t y = 0; y < h; ++y) {
    std::uint8_t* d = p.Row(y);
    for (std::int32_t x = 0; x < w; ++x, d += 4) {
      s = s * 214013u + 2531011u;
      d[0] = std::uint8_t(x * 255 / w + (s >> 28));
      d[1] = std::uint8_t(y * 255 / h + ((s >> 24) & 15));
      d[2] = std::uint8_t((x + y) ^ (s >> 16));
      d[3] = alpha ? std::uint8_t(((x / 7 + y / 5) & 255) | 96) : 255;
    }
  }
}

// The layers of the scene render bench, in a document.
struct cLayeredDoc {
  cMvDoc doc;
  std::vector<Morlaven::cMvObject*> layers;
  cLayeredDoc() {
    doc.NewBlank({kWidth, kHeight});
    auto background = std::make_unique<Morlaven::cMvBackground>();
    background->CreatePicture({kWidth, kHeight}, u"Background");
    Fill(background->picture, kWidth, kHeight, 1, false);
    doc.GetScene().root.AddChild(std::move(background));
    static const std::int32_t modes[] = {0, 14, 19, 0, 16, 0, 7, 0, 20, 11};
    std::uint32_t r = 99;
    auto next = [&r](std::uint32_t n) {
      r = r * 1103515245u + 12345u;
      return std::int32_t((r >> 8) % n);
    };
    for (int i = 0; i < 19; ++i) {
      auto image = std::make_unique<Morlaven::cMvImage>();
      const std::int32_t w = 900 + next(1200), h = 700 + next(900);
      Fill(image->picture, w, h, 7u + std::uint32_t(i), i % 3 != 0);
      const std::int32_t cx = next(kWidth + 600) - 300, cy = next(kHeight + 400) - 200;
      image->transform.position = {cx - w / 2, cy - h / 2};
      if (i % 2 == 1) {
        image->transform.position = {cx, cy};
        image->transform.angle = 0.15f + 0.3f * float(i % 5);
        image->transform.scale = {0.7f + 0.05f * float(i % 7), 0.8f + 0.04f * float(i % 4)};
        image->transform.pivot = {float(w / 2), float(h / 2)};
      }
      image->UpdateMatrix();
      image->blendMode = modes[i % 10];
      image->opacity = std::uint8_t(i % 4 == 2 ? 160 : 255);
      layers.push_back(image.get());
      doc.GetScene().root.AddChild(std::move(image));
    }
    doc.GetScene().Render();
  }
};

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The calling thread's context switches so far: those where it waited (for the
// pool's helpers, a lock) and those where the scheduler took its core away.
struct cSwitches {
  long waited = 0, preempted = 0;
};
cSwitches ThreadSwitches() {
  rusage u{};
  getrusage(RUSAGE_THREAD, &u);
  return {u.ru_nvcsw, u.ru_nivcsw};
}

double LoadAverage() {
  double load = 0;
  if (FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(f, "%lf", &load) != 1) load = 0;
    std::fclose(f);
  }
  return load;
}

// 60 moves of the 10 selected layers; the snapped drag moves them the way a user's
// pointer does, a few pixels per event, and the release is where the last move
// left them (each round's Undo, untimed, puts them back). The first round's press
// is the first after the scene was opened and painted (nothing sampled yet); the
// later rounds' presses follow a drag of the same layers.
void SelectDrag(benchmark::State& state) {
  Parallel::SetThreadCount(static_cast<int>(state.range(0)));
  state.counters["threads"] = Parallel::ThreadCount();
  state.counters["load_start"] = LoadAverage();
  static cLayeredDoc s;
  cBenchView view;
  cSelectTool tool;
  view.document = &s.doc;
  view.tool = &tool;
  view.selectTool = state.range(1) ? &tool : nullptr;
  view.Zoom(500, {kWidth, kHeight});
  tool.SetView(&view);
  // The view's first paint, through its hooks as the program's.
  view.InvalidateScene(view.request.viewRect);
  view.Paint();
  // A user's pause: after the first paint before the first press, and mid-drag
  // before each release, the view's rest timer firing as the program's does.
  const int pause = static_cast<int>(state.range(3));
  const std::uint64_t takenBefore = RenderAheadsTaken();
  if (pause) std::this_thread::sleep_for(std::chrono::milliseconds(pause));
  double worst = 0, total = 0, release = 0, firstPress = -1, press = 0, first = 0, later = 0, composite = 0;
  int moves = 0, laterAt = 0;
  double laterCpu = 0, hover_ms = 0, rest_ms = 0;
  cSwitches laterSwitches;
  // Later moves over 16 ms, and among them those in which the thread waited
  // without being preempted, and those in which it was preempted.
  int slow = 0, slowWaited = 0, slowPreempted = 0;
  int firstSampled = 0;
  auto since = [](std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  };
  for (auto _ : state) {
    s.doc.SelectionVector().clear();
    for (int i = 0; i < 19; i += 2) s.doc.SelectionVector().push_back(s.layers[std::size_t(i)]);
    tool.OnDocumentChanged(nullptr, 0x20, nullptr);
    // Press inside the first selected layer, through the view's mapping.
    const cRect b = s.layers[0]->GetBounds(false);
    const cCoordMapping& m = view.request.mapping;
    cPoint at{m.CanvasToClientX((b.left + b.right) / 2), m.CanvasToClientY((b.top + b.bottom) / 2)};
    cPoint p = at;
    if (state.range(2)) {
      // The pointer comes to rest over the layer before the press, as a user's
      // does: the hover, and the wait until what it set going is done.
      const auto h0 = std::chrono::steady_clock::now();
      cPoint hover{at.x - 40, at.y};
      tool.OnMouseMove(0, hover);
      hover = at;
      tool.OnMouseMove(0, hover);
      hover_ms = std::max(hover_ms, since(h0));
      while (tool.GetDragViewPreview().SamplingAhead()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      rest_ms = std::max(rest_ms, since(h0));
    }
    const auto p0 = std::chrono::steady_clock::now();
    tool.OnLButtonDown(0, p);
    view.Paint();
    const double pressed = since(p0);
    if (firstPress < 0) firstPress = pressed, firstSampled = tool.GetDragViewPreview().SampledLayers();
    else press = std::max(press, pressed);
    for (int i = 1; i <= 60; ++i) {
      p = {at.x + i * 3, at.y + i};
      const double c0 = ThreadCpuMs();
      const cSwitches s0 = ThreadSwitches();
      const auto t0 = std::chrono::steady_clock::now();
      tool.OnMouseMove(0, p);
      view.Paint();
      const double ms = since(t0);
      worst = std::max(worst, ms);
      if (i == 1) first = std::max(first, ms);
      const cSwitches s1 = ThreadSwitches();
      const cSwitches moved{s1.waited - s0.waited, s1.preempted - s0.preempted};
      if (i > 1 && ms > 16) {
        ++slow;
        slowWaited += moved.waited > 0 && moved.preempted == 0;
        slowPreempted += moved.preempted > 0;
      }
      if (i > 1 && ms > later) later = ms, laterAt = i, laterCpu = ThreadCpuMs() - c0, laterSwitches = moved;
      total += ms;
      ++moves;
    }
    // The release and the view's paint; then, apart, until the composite at full
    // resolution is in the document (on a worker where the release hands it over).
    if (pause) {
      std::this_thread::sleep_for(std::chrono::milliseconds(cSelectTool::kRestMilliseconds));
      tool.OnTimer(cSelectTool::kRestTimer);
      std::this_thread::sleep_for(std::chrono::milliseconds(std::max(0, pause - int(cSelectTool::kRestMilliseconds))));
    }
    const auto r0 = std::chrono::steady_clock::now();
    tool.OnLButtonUp(0, p);
    view.Paint();
    release = std::max(release, since(r0));
    FinishBackgroundRender(s.doc, true);
    composite = std::max(composite, since(r0));
    tool.OnTimer(cSelectTool::kReleaseTimer);
    s.doc.Undo();
    s.doc.GetHistory().ClearUndo();
    view.Paint();
  }
  state.counters["first_press_ms"] = firstPress;
  // Layers the first press sampled itself (the background drawn through the view counts one).
  state.counters["first_press_sampled"] = firstSampled;
  state.counters["worst_later_press_ms"] = press;
  state.counters["worst_first_move_ms"] = first;
  state.counters["worst_later_move_ms"] = later;
  state.counters["worst_later_move_at"] = laterAt;
  // The calling thread's own CPU time in that move: far below its wall time, the
  // move waited (for the pool's helpers or for a core) rather than worked.
  state.counters["worst_later_move_cpu_ms"] = laterCpu;
  state.counters["worst_later_move_waits"] = double(laterSwitches.waited);
  state.counters["worst_later_move_preempted"] = double(laterSwitches.preempted);
  state.counters["slow_later_moves"] = slow;
  state.counters["slow_later_moves_waited_only"] = slowWaited;
  state.counters["slow_later_moves_preempted"] = slowPreempted;
  state.counters["worst_move_ms"] = worst;
  state.counters["mean_move_ms"] = moves ? total / moves : 0;
  state.counters["worst_release_ms"] = release;
  state.counters["worst_release_composite_ms"] = composite;
  // Releases that found the composite rendered ahead while the pointer rested.
  state.counters["releases_rendered_ahead"] = double(RenderAheadsTaken() - takenBefore);
  if (state.range(2)) {
    state.counters["worst_hover_ms"] = hover_ms;
    state.counters["worst_rest_ms"] = rest_ms;
  }
  state.counters["load_end"] = LoadAverage();
  Parallel::SetThreadCount(0);
}
// Arguments: threads; whether the view takes the drag's content at its own
// scale (1) or shows the composite rendered at full resolution (0, as before);
// whether the pointer rests over the layer before each press (1) or the press
// comes at once (0); and the pause in milliseconds after the first paint and
// before each release (0: none).
BENCHMARK(SelectDrag)
    ->ArgNames({"threads", "view_scale", "rest", "pause"})
    ->Args({1, 0, 0, 0})->Args({4, 0, 0, 0})->Args({8, 0, 0, 0})->Args({1, 1, 0, 0})->Args({4, 1, 0, 0})
    ->Args({8, 1, 0, 0})->Args({1, 1, 1, 0})->Args({4, 1, 1, 0})->Args({8, 1, 1, 0})->Args({1, 1, 0, 300})
    ->Args({4, 1, 0, 300})->Args({8, 1, 0, 300})
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

#ifdef MV_HAVE_VIPS
// The floor beside the press: libvips resampling the same layers the press
// samples (every layer from the lowest moving one up, here all 19) to the view's
// scale, bilinear, each over its own memory into a picture of the same box made
// and touched before the timing. The moving layers whole, the others where the
// view shows them, as the press takes them.
void SelectDragVipsFloor(benchmark::State& state) {
  if (!VipsSupport::Ready()) {
    state.SkipWithError("libvips");
    return;
  }
  const int threads = static_cast<int>(state.range(0));
  Parallel::SetThreadCount(threads);
  state.counters["threads"] = VipsSupport::SetThreads(threads);
  state.counters["load_start"] = LoadAverage();
  static cLayeredDoc s;
  cBenchView view;
  view.Zoom(500, {kWidth, kHeight});
  const cCoordMapping& mapping = view.request.mapping;
  const cRect onScreen = mapping.CanvasToClient({0, 0, kWidth, kHeight});
  cRect shown;
  RectIntersect(onScreen, shown, view.request.viewRect);
  cMatrix3 toView;
  cMatrix3::Multiply(toView,
                     cMatrix3::Scaling(float(onScreen.Width()) / float(kWidth), float(onScreen.Height()) / float(kHeight)),
                     cMatrix3::Translation(float(onScreen.left - shown.left), float(onScreen.top - shown.top)));
  struct cJob {
    VipsImage* in = nullptr;
    cMatrix3 placed;
    cRect box;
    Painter::cPicture out;
  };
  std::vector<cJob> jobs;
  std::int64_t pixels = 0;
  for (std::size_t i = 0; i < s.layers.size(); ++i) {
    auto* image = static_cast<Morlaven::cMvImage*>(s.layers[i]);
    cJob job;
    const Painter::cPicture* source = nullptr;
    if (!image->PrepareDrawSource(toView, source, job.placed)) continue;
    job.in = VipsSupport::Wrap(*source);
    double minX = 1e30, minY = 1e30, maxX = -1e30, maxY = -1e30;
    for (int k = 0; k < 4; ++k) {
      const double u = (k == 1 || k == 2) ? source->width : 0, v = k >= 2 ? source->height : 0;
      const double x = u * job.placed.m[0] + v * job.placed.m[3] + job.placed.m[6];
      const double y = u * job.placed.m[1] + v * job.placed.m[4] + job.placed.m[7];
      minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    job.box = {std::int32_t(std::floor(minX)) - 2, std::int32_t(std::floor(minY)) - 2,
               std::int32_t(std::ceil(maxX)) + 2, std::int32_t(std::ceil(maxY)) + 2};
    if (i % 2 == 1) RectIntersectInPlace(job.box, {0, 0, shown.Width(), shown.Height()});
    if (!job.in || job.box.right <= job.box.left || job.box.bottom <= job.box.top) continue;
    job.out.Create32(job.box.Width(), job.box.Height());
    job.out.Fill(0);
    pixels += job.box.Width64() * job.box.Height64();
    jobs.push_back(std::move(job));
  }
  for (auto _ : state) {
    for (cJob& job : jobs) {
      VipsImage* out = nullptr;
      const cMatrix3& m = job.placed;
      VipsArrayInt* area = vips_array_int_newv(4, job.box.left, job.box.top, job.box.Width(), job.box.Height());
      const int failed = vips_affine(job.in, &out, m.m[0], m.m[3], m.m[1], m.m[4], "interpolate",
                                     vips_interpolate_bilinear_static(), "odx", double(m.m[6]), "ody",
                                     double(m.m[7]), "oarea", area, nullptr);
      vips_area_unref(VIPS_AREA(area));
      if (failed || !VipsSupport::WriteInto(out, job.out)) {
        if (out) g_object_unref(out);
        state.SkipWithError("vips_affine");
        break;
      }
      g_object_unref(out);
    }
    benchmark::ClobberMemory();
  }
  for (cJob& job : jobs) g_object_unref(job.in);
  state.counters["megapixels"] = double(pixels) / 1e6;
  state.counters["load_end"] = LoadAverage();
  Parallel::SetThreadCount(0);
}
BENCHMARK(SelectDragVipsFloor)->ArgName("threads")->Arg(1)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
#endif

// A 2,000-anchor closed curve around the middle of a 2000 x 2000 canvas; each move
// is the hover hit test and the drag of one anchor.
struct cPathDoc {
  cMvDoc doc;
  Morlaven::cMvPath* path = nullptr;
  cPathDoc() {
    doc.NewBlank({2000, 2000});
    auto background = std::make_unique<Morlaven::cMvBackground>();
    background->CreatePicture({2000, 2000}, u"Background");
    background->picture.Fill(0xFFFFFFFFu);
    doc.GetScene().root.AddChild(std::move(background));
    auto made = std::make_unique<Morlaven::cMvPath>();
    made->transform.position = {1000, 1000};
    made->UpdateMatrix();
    auto sub = std::make_unique<Outline::cAnchorPath>();
    sub->closed = 1;
    for (int i = 0; i < 2000; ++i) {
      const float a = float(i) * 6.2831853f / 2000.0f;
      const float radius = 700.0f + 60.0f * std::sin(a * 17.0f);
      Outline::cAnchor anchor;
      anchor.x = radius * std::cos(a);
      anchor.y = radius * std::sin(a);
      anchor.inHandle = {0.5f * std::sin(a), -0.5f * std::cos(a)};
      anchor.outHandle = {-0.5f * std::sin(a), 0.5f * std::cos(a)};
      anchor.anchorType = 1;
      sub->anchors.push_back(anchor);
    }
    made->subPaths.push_back(std::move(sub));
    made->strokeEnabled = 1;
    made->RenderShape();
    path = made.get();
    doc.GetScene().root.AddChild(std::move(made));
    doc.SelectionVector() = {path};
    doc.GetScene().Render();
  }
};

void PathPointDrag(benchmark::State& state) {
  Parallel::SetThreadCount(1);
  static cPathDoc s;
  cBenchView view;
  cSelectTool tool;
  view.document = &s.doc;
  view.tool = &tool;
  view.Zoom(540, {2000, 2000});
  tool.SetView(&view);
  const cCoordMapping& m = view.request.mapping;
  // The anchor at the far end of the list: the hit test goes through all of them.
  const Outline::cAnchor& last = s.path->subPaths[0]->anchors[1999];
  const cPoint at{m.CanvasToClientX(1000 + std::int32_t(std::floor(last.x))),
                  m.CanvasToClientY(1000 + std::int32_t(std::floor(last.y)))};
  double worstHit = 0, worstDrag = 0, totalHit = 0, totalDrag = 0;
  int moves = 0;
  for (auto _ : state) {
    s.doc.GetPathPoints().clear();
    // The hover over empty canvas inside the ring: every anchor and every segment's
    // 32 samples are tried and nothing is hit, the hit test's longest case.
    const cPoint inside{m.CanvasToClientX(1000), m.CanvasToClientY(1000)};
    for (int i = 1; i <= 60; ++i) {
      cPathHit hit;
      const cPoint hover{inside.x + (i % 5) - 2, inside.y + (i % 3) - 1};
      const auto t0 = std::chrono::steady_clock::now();
      tool.HitTestHandles(hit, hover);
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      worstHit = std::max(worstHit, ms);
      totalHit += ms;
    }
    tool.PressAtPoint(0, at, true);
    for (int i = 1; i <= 60; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      tool.DragToPoint(0, {at.x + i, at.y + i / 2});
      view.Paint();
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      worstDrag = std::max(worstDrag, ms);
      totalDrag += ms;
      ++moves;
    }
    tool.CancelDrag();
    view.Paint();
  }
  state.counters["worst_hit_ms"] = worstHit;
  state.counters["mean_hit_ms"] = moves ? totalHit / moves : 0;
  state.counters["worst_drag_ms"] = worstDrag;
  state.counters["mean_drag_ms"] = moves ? totalDrag / moves : 0;
  Parallel::SetThreadCount(0);
}
BENCHMARK(PathPointDrag)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
