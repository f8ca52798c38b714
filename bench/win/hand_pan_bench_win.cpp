// A hand-tool pan frame: the hand tool's press on a 1920 x 1080 scene view of a
// 6000 x 4000 photo at 100 %, then each pointer move (the scroll window pans)
// with the paint it asks for, up to the repainted window. 300 moves of 7 pixels,
// the best of three rounds; the time per frame in milliseconds, over a transparent
// canvas and over a background layer. The X screen must hold the 1937 x 1097 window
// (Xvfb -screen 0 2560x1440x24): Wine leaves out what lies beyond it.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "document/picture_object.h"
#include "editor/doc.h"
#include "editor/doc_host.h"
#include "editor/tools/view_tools.h"
#include "editor/view/scene_view.h"
#include "editor/view/scene_view_host.h"
#include "foundation/application.h"
#include "raster/picture.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/window_toolkit_win.h"

namespace {

constexpr int kSteps = 300;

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

// The best of three rounds of kSteps pointer moves with the hand held down, in
// milliseconds a frame; -1 when the press does not start a pan.
double PanFrame(cMvSceneView& view) {
  double best = 1e30;
  for (int round = 0; round < 3; ++round) {
    POINT press{900, 500};
    SendMessageW(view.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
    if (!view.IsToolPanning()) return -1;
    const double start = Now();
    for (int i = 1; i <= kSteps; ++i) {
      const int dx = (round % 2 ? 1 : -1) * 7 * i;
      SendMessageW(view.GetHandle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(press.x + dx, press.y + (i % 40) - 20));
      UpdateWindow(view.GetHandle());
    }
    GdiFlush();
    best = std::min(best, Now() - start);
    SendMessageW(view.GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(press.x, press.y));
    Pump();
  }
  return best / kSteps;
}

}  // namespace

int main(int argc, char** argv) {
  // "--magnify": a 600 x 400 picture that fits, the hand held down over it for
  // ten seconds (to look at the magnifier), no timing.
  const bool magnify = argc > 1 && std::string(argv[1]) == "--magnify";
  static Application::cWinApp app;
  Skin::cSkin skin;
  Window::InitWindowToolkit(app, &skin, nullptr, 133);
  cMvSceneView::RegisterClass();
  cBenchDocHost docHost;
  SetDocHost(&docHost);
  cMvDoc doc;
  docHost.document = &doc;
  if (!doc.NewBlank(magnify ? cPoint{600, 400} : cPoint{6000, 4000})) return 1;
  // Smooth gradients with a little noise, straight into the composite.
  Painter::cPicture& canvas = doc.GetScene().composite;
  std::uint32_t seed = 1;
  for (int y = 0; y < canvas.height; ++y) {
    std::uint8_t* p = canvas.PixelAt(0, y);
    for (int x = 0; x < canvas.width; ++x, p += 4) {
      seed = seed * 1664525u + 1013904223u;
      p[0] = std::uint8_t(x * 255 / canvas.width + (seed >> 29)), p[1] = std::uint8_t(y * 255 / canvas.height),
      p[2] = std::uint8_t((x / 25 + y / 25) % 2 ? 200 : 40), p[3] = 255;
    }
  }

  cViewTool tool;
  cBenchViewHost viewHost;
  viewHost.tool = &tool;
  SetSceneViewHost(&viewHost);
  const int barX = GetSystemMetrics(SM_CXVSCROLL), barY = GetSystemMetrics(SM_CYHSCROLL);
  Window::cWindow top;
  top.Create(0, u"Bench", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, cRect(0, 0, 1920 + barX, 1080 + barY), nullptr,
             0, nullptr);
  cMvSceneView view;
  view.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(0, 0, 1920 + barX, 1080 + barY), top.GetHandle(), 1, nullptr);
  view.SetDocument(&doc);
  view.SetZoom(1.0f, false);
  viewHost.view = &view;
  tool.SetView(&view);
  tool.SetDocument(&doc);
  Pump();
  UpdateWindow(view.GetHandle());
  const cRect area = view.GetViewRect();
  std::printf("view %d x %d, scrolls: %s\n", area.right - area.left, area.bottom - area.top,
              ToolViewCanScroll(&view) ? "yes" : "no");

  if (magnify) {
    SendMessageW(view.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(700, 400));
    SendMessageW(view.GetHandle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(760, 420));
    UpdateWindow(view.GetHandle());
    std::printf("magnifier %s\n", view.IsMagnifierActive() ? "shown" : "not shown");
    const double until = Now() + 10000;
    while (Now() < until) {
      Pump();
      Sleep(50);
    }
    SendMessageW(view.GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(760, 420));
    return 0;
  }
  // A transparent canvas (the checker shows behind it, so each frame renders the
  // whole view), then the same pixels as an opened photo's background layer (the
  // rendered view moves with the scroll; only the uncovered strip is rendered).
  const double transparent = PanFrame(view);
  auto layer = std::make_unique<Morlaven::cMvBackground>();
  if (!layer->picture.Create32(canvas.width, canvas.height) || !layer->picture.CopyPixels(canvas)) return 1;
  doc.GetScene().root.AddChild(std::move(layer));
  doc.SetDirtyToCanvas();
  view.SetZoom(1.0f, false);
  InvalidateRect(view.GetHandle(), nullptr, TRUE);
  UpdateWindow(view.GetHandle());
  const double background = PanFrame(view);
  if (transparent < 0 || background < 0) {
    std::printf("the press did not start panning\n");
    return 3;
  }
  std::printf("hand-tool pan frame of 1920 x 1080 (best of 3 x %d): transparent canvas %.3f ms, "
              "background layer %.3f ms per frame\n", kSteps, transparent, background);
  view.Destroy();
  top.Destroy();
  SetSceneViewHost(nullptr);
  SetDocHost(nullptr);
  return 0;
}
