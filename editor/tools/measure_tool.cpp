#include "editor/tools/measure_tool.h"

namespace {
cMeasureTool* g_measureTool = nullptr;
}  // namespace

cMeasureToolHooks& MeasureToolHooks() {
  static cMeasureToolHooks hooks;
  return hooks;
}

cMeasureTool* FindMeasureTool() { return g_measureTool; }
