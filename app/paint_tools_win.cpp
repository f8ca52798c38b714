#include "app/paint_tools_win.h"

#include <windows.h>

#include <memory>
#include <type_traits>
#include <vector>

#include "app/mainframe/main_frame.h"
#include "app/mainframe/main_frame_tools.h"
#include "app/mv_app.h"
#include "editor/tools/paint_tool_settings.h"
#include "editor/tools/paint_tools.h"
#include "editor/tools/tablet_win.h"
#include "fileformats/native/mv_file.h"
#include "resources/resource_ids.h"
#include "settings/brush_settings.h"

namespace {

// The library itself is the application's (loaded at start-up, freed at exit).
struct cTabletState {
  Morlaven::cPenRecord pen;
  Tablet::cContext context;
};
cTabletState g_tablet;

// The frame's tool objects while they live.
cPaintToolSet g_made;

// The last-used brush set as read at start-up, until the brush and the eraser
// exist; what they held when they went, for the save at exit.
struct cLatestBrushes {
  std::unique_ptr<Morlaven::cImageBrush> brush, eraser;
};
cLatestBrushes g_latest;

void WirePen(cBrushTool& tool) { tool.Brush().penState = &g_tablet.pen; }

// A brush read from the set into a tool's brush, pointed at the frame's pen.
void TakeBrush(std::unique_ptr<Morlaven::cImageBrush>& held, cBrushTool& tool) {
  if (!held) return;
  CopyBrushSettings(tool.Brush(), *held);
  WirePen(tool);
  tool.RebuildTips();
  held.reset();
}

void KeepBrush(std::unique_ptr<Morlaven::cImageBrush>& held, cBrushTool& tool) {
  held = std::make_unique<Morlaven::cImageBrush>();
  CopyBrushSettings(*held, tool.Brush());
  held->penState = nullptr;
}

cSettingsStore* Store() {
  cMvApp* app = GetMvApp();
  return app ? &app->GetSettingsStore() : nullptr;
}

// A tool's sub-block is read when it is made and written back when it goes, so
// that a save after the frame closed still has its values.
template <class T>
class cSettingsTool : public T {
 public:
  cSettingsTool() {
    if constexpr (std::is_base_of_v<cBrushTool, T>) WirePen(*this);
    Slot() = this;
    if (cSettingsStore* store = Store()) ReadPaintToolSettings(store->GetKeptTools(), Only());
  }
  ~cSettingsTool() override {
    if (cSettingsStore* store = Store()) WritePaintToolSettings(store->GetKeptToolsForUpdate(), Only());
    if (Slot() == this) Slot() = nullptr;
  }

 private:
  T*& Slot() {
    if constexpr (std::is_same_v<T, cSprayTool>) return g_made.spray;
    else if constexpr (std::is_same_v<T, cCloneBrushTool>) return g_made.clone;
    else if constexpr (std::is_same_v<T, cRestoreTool>) return g_made.restore;
    else if constexpr (std::is_same_v<T, cEnhanceTool>) return g_made.enhance;
    else return g_made.shape;
  }
  cPaintToolSet Only() {
    cPaintToolSet set;
    if constexpr (std::is_same_v<T, cSprayTool>) set.spray = this;
    else if constexpr (std::is_same_v<T, cCloneBrushTool>) set.clone = this;
    else if constexpr (std::is_same_v<T, cRestoreTool>) set.restore = this;
    else if constexpr (std::is_same_v<T, cEnhanceTool>) set.enhance = this;
    else set.shape = this;
    return set;
  }
};

// The frame's brush tool lives as long as the main window's tools: the tablet
// context opens with it and closes with it.
class cFrameBrushTool : public cBrushTool {
 public:
  cFrameBrushTool() {
    WirePen(*this);
    RebuildTips();
    TakeBrush(g_latest.brush, *this);
    PaintToolHooks().brushTool = this;
    if (g_mainFrame && g_mainFrame->GetHandle())
      Tablet::OpenTabletContext(g_tablet.context, HWND(g_mainFrame->GetHandle()));
  }
  ~cFrameBrushTool() override {
    Tablet::CloseTabletContext(g_tablet.context);
    KeepBrush(g_latest.brush, *this);
    if (PaintToolHooks().brushTool == this) PaintToolHooks().brushTool = nullptr;
  }
};

class cFrameEraseTool : public cEraseTool {
 public:
  cFrameEraseTool() {
    WirePen(*this);
    m_brush.Color = 0xFFFFFFFFu;
    RebuildTips();
    TakeBrush(g_latest.eraser, *this);
    PaintToolHooks().eraseTool = this;
  }
  ~cFrameEraseTool() override {
    KeepBrush(g_latest.eraser, *this);
    if (PaintToolHooks().eraseTool == this) PaintToolHooks().eraseTool = nullptr;
  }
};

template <class T>
std::unique_ptr<cTool> Make() {
  return std::make_unique<cSettingsTool<T>>();
}

// "LatestBrush.mvb": the brush tool's brush, then the eraser's.
void LoadSaveLatestBrushSet(bool load, const Container::cWideString& path) {
  cBrushTool* brush = PaintToolHooks().brushTool;
  cBrushTool* eraser = PaintToolHooks().eraseTool;
  Morlaven::cMvFile file;
  std::vector<std::unique_ptr<Morlaven::cImageBrush>> set;
  if (load) {
    file.LoadBrushSet(set, path.c_str());  // the brushes read whole are kept
    if (set.size() > 0) g_latest.brush = std::move(set[0]);
    if (set.size() > 1) g_latest.eraser = std::move(set[1]);
    if (brush) TakeBrush(g_latest.brush, *brush);
    if (eraser) TakeBrush(g_latest.eraser, *eraser);
    return;
  }
  if (brush) KeepBrush(g_latest.brush, *brush);
  if (eraser) KeepBrush(g_latest.eraser, *eraser);
  if (!g_latest.brush || !g_latest.eraser) return;  // nothing painted with yet: the file stays
  set.push_back(std::make_unique<Morlaven::cImageBrush>());
  set.push_back(std::make_unique<Morlaven::cImageBrush>());
  CopyBrushSettings(*set[0], *g_latest.brush);
  CopyBrushSettings(*set[1], *g_latest.eraser);
  file.SaveBrushSet(set, path.c_str());
}

}  // namespace

Morlaven::cImageBrush* GetCurrentToolBrush() {
  return CurrentToolBrush(g_mainFrame ? g_mainFrame->GetCurrentTool() : nullptr);
}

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
  // The current tool calls it with a point of its own view: the view's guides, grid,
  // objects and canvas edges pull the point.
  hooks.snapPoint = [](cPoint& point) {
    cTool* tool = GetFrameCurrentTool();
    if (tool && tool->GetView()) point = tool->GetView()->SnapToolPoint(point);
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
  RegisterToolMaker(ToolKind::CloneBrush, Make<cCloneBrushTool>);
  RegisterToolMaker(ToolKind::Enhance, Make<cEnhanceTool>);
  RegisterToolMaker(ToolKind::Restore, Make<cRestoreTool>);
  RegisterToolMaker(ToolKind::Spray, Make<cSprayTool>);
  RegisterToolMaker(ToolKind::Shape, Make<cShapeTool>);
  cMvApp::Seams().latestBrush = LoadSaveLatestBrushSet;
  cMvApp::Seams().saveToolSettings = [](cSettingsStore& store) {
    WritePaintToolSettings(store.GetKeptToolsForUpdate(), g_made);
  };
  cMainFrame::Seams().tabletPacket = [](std::uintptr_t serial, std::intptr_t context) -> std::intptr_t {
    return Tablet::OnTabletPacket(g_tablet.context, g_tablet.pen, serial, context);
  };
}
