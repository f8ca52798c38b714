#include "app/paint_tools_win.h"

#include <windows.h>

#include <memory>

#include "app/mainframe/main_frame.h"
#include "editor/tools/paint_tools.h"
#include "editor/tools/tablet_win.h"
#include "resources/resource_ids.h"

namespace {

struct cTabletState {
  Morlaven::cPenRecord pen;
  HMODULE library = nullptr;
  Tablet::cContext context;
};
cTabletState g_tablet;

void WirePen(cBrushTool& tool) { tool.Brush().penState = &g_tablet.pen; }

// The frame's brush tool lives as long as the main window's tools: the tablet
// context opens with it and closes with it.
class cFrameBrushTool : public cBrushTool {
 public:
  cFrameBrushTool() {
    WirePen(*this);
    RebuildTips();
    PaintToolHooks().brushTool = this;
    if (g_tablet.library && g_mainFrame && g_mainFrame->GetHandle())
      Tablet::OpenTabletContext(g_tablet.context, HWND(g_mainFrame->GetHandle()));
  }
  ~cFrameBrushTool() override {
    Tablet::CloseTabletContext(g_tablet.context);
    if (PaintToolHooks().brushTool == this) PaintToolHooks().brushTool = nullptr;
  }
};

class cFrameEraseTool : public cEraseTool {
 public:
  cFrameEraseTool() {
    WirePen(*this);
    m_brush.Color = 0xFFFFFFFFu;
    RebuildTips();
    PaintToolHooks().eraseTool = this;
  }
  ~cFrameEraseTool() override {
    if (PaintToolHooks().eraseTool == this) PaintToolHooks().eraseTool = nullptr;
  }
};

template <class T>
std::unique_ptr<cTool> MakeWired() {
  auto tool = std::make_unique<T>();
  WirePen(*tool);
  return tool;
}

}  // namespace

void InstallPaintTools() {
  cPaintToolHooks& hooks = PaintToolHooks();
  hooks.pen = &g_tablet.pen;
  hooks.selectTool = [](std::int32_t id) {
    if (g_mainFrame) g_mainFrame->SelectTool(id);
  };
  hooks.setFloatingPanelsOpaque = [](bool opaque) {
    if (g_mainFrame) g_mainFrame->SetFloatingPanelsOpaque(opaque);
  };
  hooks.adjustBrushValue = [](std::int32_t step) {
    if (g_mainFrame) g_mainFrame->AdjustToolBrushValue(step);
  };
  hooks.capture = [](cTool& tool, bool on) {
    if (!on) {
      ReleaseCapture();
      return;
    }
    if (Window::cWindow* owner = tool.DragState().owner)
      if (HWND window = HWND(owner->GetHandle())) SetCapture(window);
  };
  RegisterToolMaker(ToolKind::Brush, [] { return std::unique_ptr<cTool>(new cFrameBrushTool); });
  RegisterToolMaker(ToolKind::Eraser, [] { return std::unique_ptr<cTool>(new cFrameEraseTool); });
  RegisterToolMaker(ToolKind::CloneBrush, [] { return MakeWired<cCloneBrushTool>(); });
  RegisterToolMaker(ToolKind::Enhance, [] { return MakeWired<cEnhanceTool>(); });
  RegisterToolMaker(ToolKind::Restore, [] { return MakeWired<cRestoreTool>(); });
  RegisterToolMaker(ToolKind::Spray, [] { return std::unique_ptr<cTool>(new cSprayTool); });
  RegisterToolMaker(ToolKind::Shape, [] { return std::unique_ptr<cTool>(new cShapeTool); });
  if (!g_tablet.library) g_tablet.library = Tablet::LoadWinTab();
  cMainFrame::Seams().tabletPacket = [](std::uintptr_t serial, std::intptr_t context) -> std::intptr_t {
    return Tablet::OnTabletPacket(g_tablet.context, g_tablet.pen, serial, context);
  };
}
