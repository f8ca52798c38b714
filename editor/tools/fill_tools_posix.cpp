/*
 * Gives the drag overlay an empty body: no line is drawn.
 */
#include "editor/tools/fill_tools.h"

void cGradationFillTool::DrawOverlay(void*, const cCoordMapping&) {}
