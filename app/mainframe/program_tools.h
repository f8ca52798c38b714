#pragma once
// The tools the program has: start-up calls InstallProgramTools before the main
// frame makes its tool objects. Each tool family's install function registers its
// makers (RegisterToolMaker, editor/tools/tool_registry.h) and gets one call in
// program_tools.cpp; its panels fill cMainFrame::ToolPanels() when the frame's
// window exists.
void InstallProgramTools();
// The hand, zoom, browse, measure and style tools with the frame's side of
// their hooks (view_tools_wiring_win.cpp).
void WireViewAndMeasureTools();
