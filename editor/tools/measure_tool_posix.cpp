#include "editor/tools/measure_tool.h"

// No GDI+ natively: the ruler line is drawn only on Windows.
void cMeasureTool::DrawOverlay(void*, const cCoordMapping&) {}
