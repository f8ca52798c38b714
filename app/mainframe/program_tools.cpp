#include "app/mainframe/program_tools.h"

#include "app/paint_tools_win.h"
#include "app/mv_app.h"
#include "app/tool_panels.h"
#include "panels/tool/tool_attr_bar.h"
#include "editor/tools/crop_tool.h"
#include "editor/tools/fill_tools.h"
#include "editor/tools/path_tool.h"
#include "editor/tools/region_tool.h"
#include "editor/tools/select_tool.h"
#include "editor/tools/tool_registry.h"
#include "editor/tools/transform_tool.h"

void InstallProgramTools() {
  // One line per tool family, e.g. InstallPaintTools();
  InstallPaintTools();
  InstallRegionTool();
  InstallFillTools();
  InstallSelectTools();
  InstallCropTools();
  RegionToolHooks().updateToolPanel = [] {
    if (cToolAttrBar* bar = GetToolAttrBar()) bar->GetToolPanel().UpdateForTool(false);
  };
  // The crop shade's colour and opacity are read from the settings at each use.
  CropToolHooks().shadeColor = [] { return GetMvApp() ? GetMvApp()->GetSettings().cropColor : 0xFF808080u; };
  CropToolHooks().shadeOpacity = [] { return GetMvApp() ? GetMvApp()->GetSettings().cropOpacity : std::uint8_t(200); };
  InstallTransformTool();
  InstallPathTool();
  WireViewAndMeasureTools();
}
