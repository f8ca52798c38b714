/*
 * Leaves overlay, menu and mouse capture empty and returns points unsnapped.
 */
#include "editor/tools/crop_tool.h"

void cCropTool::DrawOverlay(void*, const cCoordMapping&) {}

void cCropTool::PopUpMenu(const std::int32_t*, std::int32_t, cPoint) {}

cPoint SnapCropPoint(cToolView*, cPoint point) { return point; }

void CaptureCropMouse(cToolView*, bool) {}
