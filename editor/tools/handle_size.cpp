/*
 * Keeps the handle pair and the tablet flag as two separate globals. The tripling is worked out at
 * each read, so 7 x 7 gives 21 x 21 while the stored pair stays as set.
 */
#include "editor/tools/handle_size.h"

namespace {
bool g_tabletMode = false;
cPoint g_handleSize{7, 7};
}  // namespace

namespace MainFrame {
bool IsTabletMode() { return g_tabletMode; }
void SetTabletMode(bool on) { g_tabletMode = on; }
cPoint GetHandleSize() { return g_handleSize; }
void SetHandleSize(cPoint size) { g_handleSize = size; }
cPoint GetHandleSizeInUse() {
  return g_tabletMode ? cPoint{g_handleSize.x * 3, g_handleSize.y * 3} : g_handleSize;
}
}  // namespace MainFrame
