#include "editor/tools/transform_tool.h"

// Without GDI+ there is nothing to draw the box on.
void cTransformTool::DrawOverlay(void*, const cCoordMapping&) {}
