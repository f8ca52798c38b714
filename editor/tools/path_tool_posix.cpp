#include "editor/tools/path_tool.h"

// Without GDI+ there is nothing to draw the points on, and no messages to filter.
void cPathTool::DrawOverlay(void*, const cCoordMapping&) {}

bool cPathTool::PreTranslateMessage(void*) { return false; }
