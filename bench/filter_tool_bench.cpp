// One update of an on-canvas filter sub-tool as a drag moves (no preview run): the
// pointer mapped, the shared filter's parameters written (the gaussian's kernel
// rebuilt, up to 1,501 taps at radius 250), the dialog refresh (a no-op here) and the
// overlay area added to the document's dirty rectangle and the view's repaint, on a
// 4000 x 3000 document at zoom 1. The aim is under 1 ms per move.
#include <benchmark/benchmark.h>

#include "editor/doc.h"
#include "editor/tools/filter_tool.h"
#include "filters/blur_filters.h"
#include "filters/path_blur_filters.h"
#include "filters/sketch_filters.h"

namespace {

class cBenchView : public cToolView {
 public:
  cMvDoc* GetToolDocument() override { return document; }
  cCoordMapping GetToolMapping() const override { return {}; }
  cRect GetToolClientRect() override { return {0, 0, 1920, 1080}; }
  cPoint GetToolWindowSize() override { return {1920, 1080}; }
  cPoint GetToolCursorPos() override { return {}; }
  cPoint ClientToScreenPoint(cPoint p) override { return p; }
  void InvalidateToolWindow(const cRect*, bool) override {}
  void UpdateToolWindow() override {}
  void InvalidateScene(const cRect& r) override { benchmark::DoNotOptimize(r); }
  bool GetToolBar(bool, std::int32_t& mn, std::int32_t& mx, std::int32_t& pos) override { return mn = mx = pos = 0, false; }
  void ToolScroll(bool, std::uint32_t, std::int32_t) override {}
  void SetToolTimer(std::uint32_t, std::uint32_t) override {}
  void KillToolTimer(std::uint32_t) override {}
  cMvDoc* document = nullptr;
};

class cBenchSite : public cFilterToolSite {
 public:
  std::int32_t GetFilterIndex() override { return index; }
  Morlaven::cFilter* GetSharedFilter(std::int32_t i) override {
    if (i == 3) return &gaussian;
    if (i == 38) return &motion;
    return i == 51 ? &miniature : nullptr;
  }
  void RefreshFilterDialog(std::int32_t) override {}
  void RestartPreview() override {}
  bool IsPreviewShown() override { return false; }
  void HidePreview() override {}
  void SetPreviewSource(Morlaven::cMvGraphic*) override {}
  void ApplyFilter() override {}
  void DeselectFilter() override {}
  std::int32_t index = 3;
  Morlaven::cGaussianBlurFilter gaussian;
  Morlaven::cMotionBlurFilter motion;
  Morlaven::cMiniatureFilter miniature;
};

void FilterSubToolUpdate(benchmark::State& state) {
  cMvDoc doc;
  if (!doc.NewBlank({4000, 3000})) {
    state.SkipWithError("no document");
    return;
  }
  cBenchView view;
  view.document = &doc;
  cBenchSite site;
  site.index = std::int32_t(state.range(0));
  SetFilterToolSite(&site);
  cFilterTool tool;
  tool.SetView(&view);
  cPoint p{1000, 1000};
  tool.OnLButtonDown(1, p);
  std::int32_t step = 0;
  for (auto _ : state) {
    // Out to 300 pixels and back: the gaussian stops at 250, the motion reaches far.
    const std::int32_t d = 1 + (step++ % 600);
    p = {1000 + (d < 300 ? d : 600 - d), 1000 + d / 3};
    tool.OnMouseMove(1, p);
  }
  p = {1000, 1000};
  tool.OnLButtonUp(0, p);
  SetFilterToolSite(nullptr);
}

}  // namespace

BENCHMARK(FilterSubToolUpdate)->Arg(3)->Arg(38)->Arg(51)->Unit(benchmark::kMicrosecond);
