#include "editor/tools/view_tools.h"

// No GDI+ natively: the zoom band is drawn only on Windows.
void cZoomTool::DrawOverlay(void*, const cCoordMapping&) {}
