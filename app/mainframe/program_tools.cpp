#include "app/mainframe/program_tools.h"

#include "app/paint_tools_win.h"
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
  InstallTransformTool();
  InstallPathTool();
}
