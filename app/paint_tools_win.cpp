#include "app/paint_tools_win.h"

#include <windows.h>

#include <memory>

#include "app/mainframe/main_frame.h"
#include "editor/tools/paint_tools.h"
#include "editor/tools/tablet_win.h"
#include "resources/resource_ids.h"

namespace {

struct cPaintToolSet {
  Morlaven::cPenRecord pen;
  cBrushTool brush;
  cEraseTool eraser;
  cCloneBrushTool clone;
  cEnhanceTool enhance;
  cRestoreTool restore;
  cSprayTool spray;
  cShapeTool shape;
  HMODULE winTab = nullptr;
  Tablet::cContext tablet;
};
std::unique_ptr<cPaintToolSet> g_set;

}  // namespace

void InstallPaintTools(cMainFrame& frame) {
  g_set = std::make_unique<cPaintToolSet>();
  cPaintToolSet& set = *g_set;
  cPaintToolHooks& hooks = PaintToolHooks();
  hooks.pen = &set.pen;
  for (cBrushTool* tool : {static_cast<cBrushTool*>(&set.brush), static_cast<cBrushTool*>(&set.eraser),
                           static_cast<cBrushTool*>(&set.clone), static_cast<cBrushTool*>(&set.enhance),
                           static_cast<cBrushTool*>(&set.restore)})
    tool->Brush().penState = &set.pen;
  set.eraser.Brush().Color = 0xFFFFFFFFu;
  set.brush.Brush().RebuildTips();
  set.eraser.Brush().RebuildTips();
  hooks.eraseTool = &set.eraser;
  hooks.brushTool = &set.brush;
  hooks.selectTool = [&frame](std::int32_t id) { frame.SelectTool(id); };
  hooks.capture = [](cTool& tool, bool on) {
    if (!on) {
      ReleaseCapture();
      return;
    }
    if (Window::cWindow* owner = tool.DragState().owner)
      if (HWND window = HWND(owner->GetHandle())) SetCapture(window);
  };
  set.winTab = Tablet::LoadWinTab();
  if (set.winTab) Tablet::OpenTabletContext(set.tablet, HWND(frame.GetHandle()));
  cMainFrame::Seams().tabletPacket = [](std::uintptr_t serial, std::intptr_t context) -> std::intptr_t {
    return g_set ? Tablet::OnTabletPacket(g_set->tablet, g_set->pen, serial, context) : 0;
  };
}

void UninstallPaintTools() {
  if (!g_set) return;
  cMainFrame::Seams().tabletPacket = nullptr;
  Tablet::CloseTabletContext(g_set->tablet);
  Tablet::UnloadWinTab(g_set->winTab);
  PaintToolHooks() = {};
  g_set.reset();
}

cTool* GetPaintTool(std::int32_t id) {
  if (!g_set) return nullptr;
  cPaintToolSet& s = *g_set;
  switch (id) {
    case ID_TOOL_BRUSH:
      return &s.brush;
    case ID_TOOL_BRUSH_DRAW:
    case ID_TOOL_BRUSH_LINE:
    case ID_TOOL_BRUSH_CURVE:
      s.brush.drawingMode = id == ID_TOOL_BRUSH_DRAW ? 0 : id == ID_TOOL_BRUSH_LINE ? 1 : 2;
      return &s.brush;
    case ID_TOOL_ERASER:
      return &s.eraser;
    case ID_TOOL_CLONE_BRUSH:
      return &s.clone;
    case ID_TOOL_ENHANCE:
      return &s.enhance;
    case ID_TOOL_ENHANCE_BLUR: case ID_TOOL_ENHANCE_SHARPEN: case ID_TOOL_ENHANCE_DODGE: case ID_TOOL_ENHANCE_BURN:
    case ID_TOOL_ENHANCE_SATURATE: case ID_TOOL_ENHANCE_DESATURATE: case ID_TOOL_ENHANCE_SMUDGE: {
      static constexpr std::int32_t kModes[] = {ID_TOOL_ENHANCE_BLUR, ID_TOOL_ENHANCE_SHARPEN, ID_TOOL_ENHANCE_DODGE,
                                                ID_TOOL_ENHANCE_BURN, ID_TOOL_ENHANCE_SATURATE,
                                                ID_TOOL_ENHANCE_DESATURATE, ID_TOOL_ENHANCE_SMUDGE};
      for (std::int32_t m = 0; m < 7; ++m)
        if (kModes[m] == id) s.enhance.mode = m;
      return &s.enhance;
    }
    case ID_TOOL_RESTORE:
      return &s.restore;
    case ID_TOOL_RESTORE_RED_EYE_REMOVAL:
    case ID_TOOL_RESTORE_SCRATCH_REMOVAL:
      s.restore.mode = id == ID_TOOL_RESTORE_RED_EYE_REMOVAL ? 0 : 1;
      return &s.restore;
    case ID_TOOL_SPRAY:
      return &s.spray;
    case ID_TOOL_SHAPE:
      return &s.shape;
    case ID_TOOL_RECT: case ID_TOOL_CIRCLE: case ID_TOOL_ROUND_RECT: case ID_TOOL_POLYGON: case ID_TOOL_STAR:
    case ID_TOOL_ARROW: {
      static constexpr std::int32_t kKinds[] = {ID_TOOL_RECT, ID_TOOL_CIRCLE, ID_TOOL_ROUND_RECT,
                                                ID_TOOL_POLYGON, ID_TOOL_STAR, ID_TOOL_ARROW};
      for (std::int32_t k = 0; k < 6; ++k)
        if (kKinds[k] == id) s.shape.shapeTemplate.shapeKind = k;
      if (id == ID_TOOL_POLYGON) s.shape.shapeTemplate.cornerCount = s.shape.polygonSides;
      if (id == ID_TOOL_STAR) s.shape.shapeTemplate.cornerCount = s.shape.starPoints;
      return &s.shape;
    }
    default:
      return nullptr;
  }
}
