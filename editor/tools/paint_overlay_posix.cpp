#include "editor/tools/paint_tools.h"

// No device to draw on natively: the overlays' geometry (Overlay) is what counts.
void cBrushTool::DrawOverlay(void*, const cCoordMapping&) {}
bool cBrushTool::DrawsOverView() { return false; }
void cSprayTool::DrawOverlay(void*, const cCoordMapping&) {}
void DrawCloneMarkerOnView(cToolView&, cPoint) {}
