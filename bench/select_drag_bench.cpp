// The select tool's drag as the canvas sees it: 10 selected objects of a 4000 x 3000
// scene of 20 layers (a background and 19 images, ten turned or scaled, several in
// other blend modes or below full opacity) moved through the select tool with
// snapping to guides and object edges on, in a 1920 x 1080 view at zoom 0.5; each
// move is the tool's mouse move with what the real view does on the paint it asks
// for (the document renders its dirty rectangle, the view renders the invalidated
// client area into its back buffer). And a 2,000-anchor path: the hover hit test
// (nothing hit) and an anchor drag through the point editing with the view's paint, per move. The select drag on 1
// and 8 threads, the path on one; the aims are every move under 16 ms, and under 2 ms for the path.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

#include "document/path.h"
#include "document/picture_object.h"
#include "editor/background_render.h"
#include "editor/doc.h"
#include "editor/tools/select_tool.h"
#include "editor/view/scene_render.h"
#include "foundation/parallel.h"
#include "tool_view.h"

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

// 60 moves of the 10 selected layers; the snapped drag moves them the way a user's
// pointer does, a few pixels per event.
void SelectDrag(benchmark::State& state) {
  Parallel::SetThreadCount(static_cast<int>(state.range(0)));
  state.counters["threads"] = Parallel::ThreadCount();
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
  double worst = 0, total = 0, release = 0, press = 0, first = 0, later = 0, composite = 0;
  int moves = 0;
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
    const auto p0 = std::chrono::steady_clock::now();
    tool.OnLButtonDown(0, p);
    view.Paint();
    press = std::max(press, since(p0));
    for (int i = 1; i <= 60; ++i) {
      p = {at.x + i * 3, at.y + i};
      const auto t0 = std::chrono::steady_clock::now();
      tool.OnMouseMove(0, p);
      view.Paint();
      const double ms = since(t0);
      worst = std::max(worst, ms);
      if (i == 1) first = std::max(first, ms);
      else later = std::max(later, ms);
      total += ms;
      ++moves;
    }
    // Back where it started, so every round moves the same pixels.
    p = at;
    tool.OnMouseMove(0, p);
    view.Paint();
    // The release and the view's paint; then, apart, until the composite at full
    // resolution is in the document (on a worker where the release hands it over).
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
  state.counters["worst_press_ms"] = press;
  state.counters["worst_first_move_ms"] = first;
  state.counters["worst_later_move_ms"] = later;
  state.counters["worst_move_ms"] = worst;
  state.counters["mean_move_ms"] = moves ? total / moves : 0;
  state.counters["worst_release_ms"] = release;
  state.counters["worst_release_composite_ms"] = composite;
  Parallel::SetThreadCount(0);
}
// Arguments: threads, and whether the view takes the drag's content at its own
// scale (1) or shows the composite rendered at full resolution (0, as before).
BENCHMARK(SelectDrag)
    ->ArgNames({"threads", "view_scale"})
    ->Args({1, 0})->Args({4, 0})->Args({8, 0})->Args({1, 1})->Args({4, 1})->Args({8, 1})
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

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
