// Group (Ctrl+G) on a 3000 x 2000 photo document as the command runs it
// (cMvDoc::NewGroup: the nesting check, the whole-scene backup, the new group and the
// bounds of the groups around it), with the layer already 0, 49 or 249 groups deep: the
// Group timed makes it 1, 50 or 250 deep. Undo between runs, untimed, keeps the depth.
// Beside it the same Group followed by the scene's render of the whole canvas, as the
// view's next paint asks for it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench_data.h"
#include "document/group.h"
#include "document/picture_object.h"
#include "editor/doc.h"

using namespace Morlaven;

namespace {

constexpr std::int32_t kWidth = 3000, kHeight = 2000;

// A photo as its background and one layer over it, the layer selected and put into
// `depth` groups by the command itself.
void MakeNested(cMvDoc& doc, int depth) {
  doc.NewBlank({kWidth, kHeight});
  cMvScene& scene = doc.GetScene();
  auto background = std::make_unique<cMvBackground>();
  background->picture.Create32(kWidth, kHeight);
  Bench::FillStripedPhoto(background->picture, 1);
  scene.root.AddChild(std::move(background));
  auto layer = std::make_unique<cMvImage>();
  layer->picture.Create32(kWidth, kHeight);
  Bench::FillStripedPhoto(layer->picture, 2);
  layer->opacity = 128;
  cMvObject* raw = layer.get();
  scene.root.AddChild(std::move(layer));
  scene.root.UpdateBounds();
  doc.ApplyHistoryLimits(64);
  doc.Select(raw, false, false);
  for (int i = 0; i < depth; ++i) doc.NewGroup();
}

int Depth(cMvDoc& doc) {
  int levels = 0;
  for (const cMvObject* o = &doc.GetScene().root; !o->children.empty(); o = o->children.back().get())
    if (dynamic_cast<const cMvGroup*>(o->children.back().get())) ++levels;
  return levels;
}

void RunGroup(benchmark::State& state, bool render) {
  const int depth = int(state.range(0));
  cMvDoc doc;
  MakeNested(doc, depth - 1);
  if (Depth(doc) != depth - 1) {
    state.SkipWithError("the layer did not reach its depth");
    return;
  }
  for (auto _ : state) {
    doc.NewGroup();
    if (render) doc.GetScene().Render();
    state.PauseTiming();
    const bool grouped = Depth(doc) == depth;
    doc.Undo();
    state.ResumeTiming();
    if (!grouped) {
      state.SkipWithError("Group did not nest the layer once more");
      break;
    }
  }
  state.counters["depth"] = depth;
}

void BM_GroupAtDepth(benchmark::State& state) { RunGroup(state, false); }
void BM_GroupAtDepthThenRender(benchmark::State& state) { RunGroup(state, true); }

}  // namespace

BENCHMARK(BM_GroupAtDepth)->Arg(1)->Arg(50)->Arg(250)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GroupAtDepthThenRender)->Arg(1)->Arg(50)->Arg(250)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
