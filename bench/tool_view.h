#pragma once
// The real scene view's work without a window, for the benches that drive a tool as the
// canvas does: the invalidated client rectangles are kept, and on the "paint" the tool
// asks for, the document renders its dirty rectangle through the tool's preview hook and
// the 1920 x 1080 view renders what was invalidated into its back buffer.
#include <algorithm>

#include "editor/doc.h"
#include "editor/tools/tool.h"
#include "editor/view/scene_render.h"

namespace Bench {

class cToolBenchView : public cToolView {
 public:
  static constexpr std::int32_t kWidth = 1920, kHeight = 1080;

  cMvDoc* GetToolDocument() override { return document; }
  cCoordMapping GetToolMapping() const override { return request.mapping; }
  cRect GetToolClientRect() override { return {0, 0, kWidth, kHeight}; }
  cPoint GetToolWindowSize() override { return {kWidth, kHeight}; }
  cPoint GetToolCursorPos() override { return {10, 10}; }
  cPoint ClientToScreenPoint(cPoint p) override { return p; }
  void InvalidateToolWindow(const cRect* r, bool) override {
    if (windowInvalidates) InvalidateScene(r ? *r : request.viewRect);
  }
  void UpdateToolWindow() override { Paint(); }
  void InvalidateScene(const cRect& r) override {
    pending = pending.left == pending.right ? r
                                            : cRect{std::min(pending.left, r.left), std::min(pending.top, r.top),
                                                    std::max(pending.right, r.right), std::max(pending.bottom, r.bottom)};
  }
  bool GetToolBar(bool, std::int32_t& mn, std::int32_t& mx, std::int32_t& pos) override { return mn = mx = pos = 0, true; }
  void ToolScroll(bool, std::uint32_t, std::int32_t) override {}
  void SetToolTimer(std::uint32_t, std::uint32_t) override {}
  void KillToolTimer(std::uint32_t) override {}
  cSnapSwitches GetToolSnapSwitches() override { return snaps; }

  virtual void Paint() {
    document->RenderDirtyRect(tool);
    if (pending.left != pending.right) {
      cRect area = pending;
      RectIntersectInPlace(area, request.viewRect);
      if (area.left < area.right && area.top < area.bottom) RenderSceneToBuffer(buffer, document->GetScene(), area, request);
    }
    pending = {};
  }
  // The canvas at the zoom (per mille), centred in the view.
  void Zoom(std::int32_t permille, const cPoint& canvas) {
    cCoordMapping& m = request.mapping;
    m.numeratorX = canvas.x;
    m.numeratorY = canvas.y;
    m.denominatorX = canvas.x * permille / 1000;
    m.denominatorY = canvas.y * permille / 1000;
    m.sourceX = (kWidth - m.denominatorX) / 2;
    m.sourceY = (kHeight - m.denominatorY) / 2;
    request.viewRect = {0, 0, kWidth, kHeight};
  }
  // The canvas at 100 percent from the view's top-left corner.
  void Unzoomed(const cPoint& canvas) {
    cCoordMapping& m = request.mapping;
    m.numeratorX = m.denominatorX = canvas.x;
    m.numeratorY = m.denominatorY = canvas.y;
    m.sourceX = m.sourceY = 0;
    request.viewRect = {0, 0, kWidth, kHeight};
  }

  cMvDoc* document = nullptr;
  cTool* tool = nullptr;
  cSceneRenderRequest request;
  cRect pending;
  Painter::cPicture buffer;
  // Whether the tool's window invalidations reach the scene (the select tool's handles).
  bool windowInvalidates = false;
  cSnapSwitches snaps{};
};

}  // namespace Bench
