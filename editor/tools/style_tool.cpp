#include "editor/tools/style_tool.h"

namespace {
cStyleTool* g_styleTool = nullptr;
}  // namespace

cStyleToolHooks& StyleToolHooks() {
  static cStyleToolHooks hooks;
  return hooks;
}

cStyleTool* FindStyleTool() { return g_styleTool; }
