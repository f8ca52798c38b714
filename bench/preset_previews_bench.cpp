// The preset set dialogs' preview grids: a first build of 300 style previews (outer glow
// and bevel) on one thread (the pool too) and at all the machine's threads, the same 300 with their thumbnails cached (what a
// switch back to the category draws), and 300 scattering brushes (in order, one stream).
#include <benchmark/benchmark.h>

#include <memory>

#include "document/image_brush.h"
#include "foundation/parallel.h"
#include "document/styles/bevel_item.h"
#include "document/styles/shadow_items.h"
#include "presets/set_kinds.h"

namespace {

constexpr int kCount = 300;

void FillStyles(cStyleSetCore& set) {
  for (int i = 0; i < kCount; ++i) {
    auto style = std::make_unique<Style::cStyle>();
    auto glow = std::make_unique<Style::cStyle::cOuterGlow>();
    glow->width = 1 + i % 6;
    style->items.push_back(std::move(glow));
    auto bevel = std::make_unique<Style::cStyle::cBevelAndEmboss>();
    bevel->size = 3 + i % 10;
    style->items.push_back(std::move(bevel));
    set.Items().push_back(std::move(style));
  }
}

void BM_StylePreviewsFirstBuild(benchmark::State& state) {
  cStyleSetCore set;
  set.fontHeight = 14;
  // Arg 1: one preview at a time and the effects' own loops on the calling thread alone.
  Parallel::SetThreadCount(int(state.range(0)));
  set.previewThreads = int(state.range(0));
  state.counters["threads"] = Parallel::ThreadCount();
  FillStyles(set);
  for (auto _ : state) {
    state.PauseTiming();
    for (auto& s : set.Items()) s->previewPicture = Painter::cPicture();
    state.ResumeTiming();
    set.RebuildList();
    benchmark::DoNotOptimize(set.Previews().data());
  }
  Parallel::SetThreadCount(0);
}
BENCHMARK(BM_StylePreviewsFirstBuild)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StylePreviewsCached(benchmark::State& state) {
  cStyleSetCore set;
  set.fontHeight = 14;
  FillStyles(set);
  set.RebuildList();
  for (auto _ : state) {
    set.RebuildList();
    benchmark::DoNotOptimize(set.Previews().data());
  }
}
BENCHMARK(BM_StylePreviewsCached)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScatteringBrushPreviews(benchmark::State& state) {
  cBrushSetCore set;
  set.fontHeight = 14;
  set.drawText = [](Painter::cPicture&, const cPresetSetCore::cTextRequest&) {};
  for (int i = 0; i < kCount; ++i) {
    auto b = std::make_unique<Morlaven::cImageBrush>();
    b->Diameter = 5 + i % 40;
    b->ScatteringEnable = 1;
    b->ScatteringMethod = 0;
    b->ScatteringMethodValueRandom = 100;
    b->Scatter = 150;
    b->Count = 2;
    set.Items().push_back(std::move(b));
  }
  for (auto _ : state) {
    set.RebuildList();
    benchmark::DoNotOptimize(set.Previews().data());
  }
}
BENCHMARK(BM_ScatteringBrushPreviews)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
