#include "editor/tools/select_tool.h"

// Without GDI+ there is nothing to draw the marks on.
void cSelectTool::DrawOverlay(void*, const cCoordMapping&) {}

void CaptureToolMouse(Window::cWindow*, bool) {}

void cSelectTool::DrawHandles(void*, const cCoordMapping&, const Morlaven::cMvPath&) {}
