// A run of style edits as the shadow page's distance box makes them: 50 steps on
// four selected 2000 x 2000 layers that carry a drop shadow, a bevel and a
// 2000 x 2000 texture, each step through the style list's road (undo step asked
// of the history, the list's copy, the four styles, the re-render of the dirty
// area). Beside it the chain's re-render alone on the same four layers, the
// floor a step cannot go under. Reported per step: time, and the history's bytes
// added (only the first step copies the styles; later steps merge).
#include <benchmark/benchmark.h>

#include <memory>

#include "document/picture_object.h"
#include "document/styles/bevel_item.h"
#include "document/styles/fill_items.h"
#include "document/styles/shadow_items.h"
#include "editor/doc.h"
#include "frame/style_change.h"
#include "panels/styles/style_list_model.h"

namespace {

constexpr std::int32_t kSide = 2000;

struct cSetup {
  cMvDoc doc;
  std::vector<Morlaven::cMvGraphic*> layers;
  StyleListModel::cModel model;

  cSetup() {
    doc.NewBlank({kSide, kSide});
    Painter::cPicture texture;
    texture.Create32(kSide, kSide);
    for (std::int32_t y = 0; y < kSide; ++y)
      for (std::int32_t x = 0; x < kSide; ++x)
        *reinterpret_cast<std::uint32_t*>(texture.PixelAt(x, y)) = 0xFF000000u | std::uint32_t((x * 7 + y * 13) & 0xFFFFFF);
    for (int i = 0; i < 4; ++i) {
      auto image = std::make_unique<Morlaven::cMvImage>();
      image->picture.Create32(kSide, kSide);
      for (std::int32_t y = 0; y < kSide; ++y)
        for (std::int32_t x = 0; x < kSide; ++x) {
          const bool inside = (x - 1000) * (x - 1000) + (y - 1000) * (y - 1000) < 800 * 800;
          *reinterpret_cast<std::uint32_t*>(image->picture.PixelAt(x, y)) = inside ? 0xFF3060A0u : 0;
        }
      image->layerStyle.items.push_back(Style::MakeItem(Style::kDropShadow));
      image->layerStyle.items.push_back(Style::MakeItem(Style::kBevelAndEmboss));
      auto item = Style::MakeItem(Style::kTexture);
      static_cast<Style::cStyle::cTexture*>(item.get())->SetTexturePicture(texture);
      image->layerStyle.items.push_back(std::move(item));
      Morlaven::cMvGraphic* raw = image.get();
      doc.GetScene().root.children.push_back(std::move(image));
      raw->parent = &doc.GetScene().root;
      layers.push_back(raw);
      doc.Select(raw, i > 0, false);
    }
    model.seams.activeDocument = [this] { return &doc; };
    model.Reload();
    model.SetSelection({true, false, false});
    doc.SetDirtyToCanvas();
    doc.RenderDirtyRect(nullptr);
  }
};

// 50 distance steps; the counters are per step.
void BM_ShadowDistanceSteps(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto setup = std::make_unique<cSetup>();
    const std::uint64_t before = setup->doc.GetHistory().GetUndoSize();
    state.ResumeTiming();
    for (int step = 0; step < 50; ++step) {
      cStyleChange change;
      change.kind = StyleChangeKind::kShadowDistance;
      change.value = 6 + step;
      setup->model.ApplyStyleChange(change, true, 0);
    }
    state.PauseTiming();
    state.counters["bytes_per_step"] = double(setup->doc.GetHistory().GetUndoSize() - before) / 50.0;
    state.counters["history_entries"] = double(setup->doc.GetHistory().GetUndoCount());
    setup.reset();
    state.ResumeTiming();
  }
  state.counters["seconds_per_step"] =
      benchmark::Counter(50.0 * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ShadowDistanceSteps)->Unit(benchmark::kMillisecond)->Iterations(2);

// The same four layers' chains rendered again, 50 times: the floor of a step.
void BM_ChainRerenderOnly(benchmark::State& state) {
  auto setup = std::make_unique<cSetup>();
  for (auto _ : state) {
    for (int step = 0; step < 50; ++step) {
      for (Morlaven::cMvGraphic* g : setup->layers) {
        static_cast<Style::cStyle::cShadow*>(g->layerStyle.items[0].get())->distance = 6 + step;
        g->needsRender = 1;
        g->MarkStyleDirty();
      }
      setup->doc.SetDirtyToCanvas();
      setup->doc.RenderDirtyRect(nullptr);
    }
  }
  state.counters["seconds_per_step"] =
      benchmark::Counter(50.0 * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ChainRerenderOnly)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
