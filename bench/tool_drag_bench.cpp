// A content drag as the canvas sees it: 60 moves of a 1000 x 800 floating picture
// over a 6000 x 4000 photo, each followed by what the real view does on the next
// paint: the document renders its dirty rectangle through the tool's scene hook, then
// the 1920 x 1080 view renders the invalidated client area into its back buffer.
// Zoom 0.3 (most of the photo on screen) and 1 (the middle). One thread; the aim is
// every move under 16 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "bench_data.h"
#include "tool_view.h"
#include "document/picture_object.h"
#include "editor/doc.h"
#include "editor/tools/tool.h"
#include "editor/view/scene_render.h"
#include "foundation/parallel.h"

namespace {

using cBenchView = Bench::cToolBenchView;


struct cDragScene {
  cMvDoc doc;
  Morlaven::cMvBackground* background = nullptr;
  cDragScene() {
    const Painter::cPicture& photo = Bench::Photo(false);
    doc.NewBlank({photo.width, photo.height});
    auto object = std::make_unique<Morlaven::cMvBackground>();
    object->CreatePicture({photo.width, photo.height}, u"Background");
    object->picture.CopyPixels(photo);
    background = object.get();
    doc.GetScene().root.AddChild(std::move(object));
    doc.SelectionVector() = {background};
    doc.GetScene().Render();
    Painter::cPicture& floating = doc.GetFloatingPicture();
    floating.Create32(1000, 800);
    floating.Fill(0xC0FF8020u);
    doc.GetFloatingPlacement() = {2500, 1600, 1000, 800};
    Painter::cRegionMask& region = doc.GetRegion();
    region.CreateFilled(1000, 800, 255);
    region.x = 2500;
    region.y = 1600;
    region.empty = false;
  }
};

void ToolDrag(benchmark::State& state) {
  Parallel::SetThreadCount(1);
  static cDragScene s;
  const std::int32_t permille = std::int32_t(state.range(0));
  cBenchView view;
  cTool tool;
  view.document = &s.doc;
  view.tool = &tool;
  view.Zoom(permille, {s.doc.GetScene().width, s.doc.GetScene().height});
  tool.SetView(&view);
  RenderSceneToBuffer(view.buffer, s.doc.GetScene(), view.request.viewRect, view.request);
  double worst = 0, total = 0;
  int moves = 0;
  for (auto _ : state) {
    tool.BeginRegionDrag(1);
    for (int i = 1; i <= 60; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      tool.MoveRegionDrag({i * 7, i * 3});
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      worst = std::max(worst, ms);
      total += ms;
      ++moves;
    }
    tool.MoveRegionDrag({0, 0});
    view.Paint();
  }
  state.counters["worst_move_ms"] = worst;
  state.counters["mean_move_ms"] = moves ? total / moves : 0;
  Parallel::SetThreadCount(0);
}
BENCHMARK(ToolDrag)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
