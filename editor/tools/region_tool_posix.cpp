/*
 * Without a window system, mouse capture and overlay drawing do nothing.
 */
#include "editor/tools/region_tool.h"

void CaptureRegionMouse(cToolView*, bool) {}

void cRegionTool::DrawOverlay(void*, const cCoordMapping&) {}
