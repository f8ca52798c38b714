// The scene view's status refresh under a region-tool drag: cMvSceneView::UpdateStatus
// (pointer mapping, both rulers' marks skipped without a panel, the selection
// rectangle from the region and the drag) followed by the status dialog's paint of
// the editing layout, on a 1920 x 1080 document with a region. Timed 1,000 times,
// the best of three rounds; the time per refresh in milliseconds.
#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "editor/doc.h"
#include "editor/doc_host.h"
#include "editor/tools/region_tool.h"
#include "editor/view/scene_view.h"
#include "editor/view/scene_view_host.h"
#include "editor/view/status_dialog_win.h"
#include "foundation/application.h"
#include "raster/region_mask.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/window_toolkit_win.h"

namespace {

constexpr int kSteps = 1000;

double Now() {
  LARGE_INTEGER count, frequency;
  QueryPerformanceCounter(&count);
  QueryPerformanceFrequency(&frequency);
  return double(count.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

class cBenchDocHost : public cMvDocHost {
 public:
  cMvDoc* GetActiveDocument() override { return document; }
  cMvDocTool* GetCurrentTool() override { return nullptr; }
  void OnDocumentUpdate(cMvDoc&, Pattern::cView*, std::uint32_t, void*) override {}
  void SetDocumentFrameTitles(const cMvDoc&, const char16_t*) override {}
  cMvDoc* document = nullptr;
};

class cBenchViewHost : public cMvSceneViewHost {
 public:
  cSceneViewSettings& Settings() override { return settings; }
  cMvViewTool* GetCurrentTool() override { return tool; }
  cMvSceneView* GetToolsView() override { return view; }
  cSceneViewSettings settings;
  cMvViewTool* tool = nullptr;
  cMvSceneView* view = nullptr;
};

}  // namespace

int main() {
  static Application::cWinApp app;
  Skin::cSkin skin;
  Window::InitWindowToolkit(app, &skin, nullptr, 133);
  cMvSceneView::RegisterClass();
  cBenchDocHost docHost;
  SetDocHost(&docHost);
  cMvDoc doc;
  docHost.document = &doc;
  if (!doc.NewBlank({1920, 1080})) return 1;
  Painter::cRegionMask& region = doc.GetRegion();
  region.CreateFilled(400, 300, 255);
  region.x = 100, region.y = 50, region.empty = false;

  cRegionTool tool;
  cBenchViewHost viewHost;
  viewHost.tool = &tool;
  SetSceneViewHost(&viewHost);
  Window::cWindow top;
  top.Create(0, u"Bench", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, cRect(0, 0, 1280, 760), nullptr, 0, nullptr);
  cMvSceneView view;
  view.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(0, 0, 1280, 720), top.GetHandle(), 1, nullptr);
  view.SetDocument(&doc);
  viewHost.view = &view;
  tool.SetView(&view);
  tool.SetDocument(&doc);
  cStatusDialog status;
  if (!status.Create(top)) return 2;
  MoveWindow(status.GetHandle(), 0, 730, 1280, 25, TRUE);
  SetStatusDialog(&status);
  Pump();
  // A rectangle drag in progress with the region tool.
  Window::cDragRecord& drag = tool.DragState();
  drag.active = 1;
  drag.start = {300, 200};

  // Each round: the refresh alone, then the refresh with the paint it asks for.
  double bestAlone = 1e30, best = 1e30;
  for (int round = 0; round < 3; ++round) {
    double start = Now();
    for (int i = 0; i < kSteps; ++i) {
      drag.current = {300 + i % 500, 200 + i % 300};
      view.UpdateStatus();
    }
    bestAlone = std::min(bestAlone, Now() - start);
    Pump();
    start = Now();
    for (int i = 0; i < kSteps; ++i) {
      drag.current = {300 + i % 500, 200 + i % 300};
      view.UpdateStatus();
      UpdateWindow(status.GetHandle());
    }
    best = std::min(best, Now() - start);
  }
  drag.active = 0;
  std::printf("UpdateStatus alone: %.4f ms; with the status dialog's paint: %.4f ms per refresh (best of 3 x %d)\n",
              bestAlone / kSteps, best / kSteps, kSteps);
  SetStatusDialog(nullptr);
  status.Destroy();
  view.Destroy();
  top.Destroy();
  SetSceneViewHost(nullptr);
  SetDocHost(nullptr);
  return 0;
}
