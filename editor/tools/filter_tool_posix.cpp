/*
 * An empty overlay body: no shape is requested and nothing painted.
 */
#include "editor/tools/filter_tool.h"

void cFilterSubTool::DrawOverlay(void*, const cCoordMapping&) {}
