// The shape attribute change over a selection of 500 stock shapes (16 x 16 stars
// on a 256 x 256 canvas): a final stroke-width change (backup, apply, one "Shape"
// entry) and a dragged one (no entry). Each shape re-renders itself as part of the
// change (its picture is made from its outline), so that is inside the figure; the
// scene's composite of the dirty rectangle is inside it too (no host view).
#include <benchmark/benchmark.h>

#include <memory>

#include "document/scene.h"
#include "document/shape.h"
#include "editor/doc.h"
#include "foundation/text_table.h"
#include "frame/shape_change.h"
#include "resources/identifier_table.h"

namespace {

struct cShapesDoc {
  cShapesDoc() {
    language.LoadFallbackTable(kEnglishTexts, kEnglishTextCount);
    g_language = &language;
    doc.NewBlank({256, 256});
    for (int i = 0; i < 500; ++i) {
      auto s = std::make_unique<Morlaven::cMvStockShape>();
      s->shapeKind = Morlaven::cMvStockShape::Star;
      s->cornerCount = 5;
      s->size = {16, 16};
      s->SetPosition((i % 16) * 16, (i / 16) * 8);
      s->Invalidate();
      Morlaven::cMvObject* raw = s.get();
      doc.GetScene().root.AddChild(std::move(s));
      doc.Select(raw, true, false);
    }
    target.document = &doc;
    target.shapeTemplate = &shapeTemplate;
  }
  ~cShapesDoc() { g_language = nullptr; }
  cLanguage language;
  cMvDoc doc;
  Morlaven::cMvStockShape shapeTemplate;
  cShapeChangeTarget target;
  cShapeChangeRun run;
};

void BM_ShapeChange500(benchmark::State& state) {
  cShapesDoc d;
  const bool final = state.range(0) != 0;
  float width = 1.0f;
  for (auto _ : state) {
    cShapeChange change;
    change.code = ShapeChangeCode::kStrokeWidth;
    change.real = width;
    width = width >= 8.0f ? 1.0f : width + 1.0f;
    ApplyShapeAttributeChange(change, d.target, nullptr, final, d.run);
  }
  state.SetLabel(final ? "final, one entry each" : "dragged, no entry");
}
BENCHMARK(BM_ShapeChange500)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The same record into the shape tool's template alone, for the fixed cost.
void BM_ShapeChangeTemplate(benchmark::State& state) {
  cShapesDoc d;
  d.target.shapeToolCurrent = true;
  cShapeChange change;
  change.code = ShapeChangeCode::kFillColor;
  for (auto _ : state) {
    change.color ^= 0x00FFFFFFu;
    ApplyShapeAttributeChange(change, d.target, nullptr, true, d.run);
  }
}
BENCHMARK(BM_ShapeChangeTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
