#pragma once
// The one process-wide handle pair (view pixels, 7 x 7 at start) that the tools'
// point handles and the transform box share, and the tablet-mode flag that
// triples it at each use. The main frame sets both; the tools and the box read
// them here, so neither needs the frame.
#include "foundation/rect.h"

namespace MainFrame {
// True while the system is in tablet mode.
bool IsTabletMode();
void SetTabletMode(bool on);
// The pair as the main frame set it.
cPoint GetHandleSize();
void SetHandleSize(cPoint size);
// The pair as drawn and hit-tested: tripled while the tablet-mode flag is on.
cPoint GetHandleSizeInUse();
}  // namespace MainFrame
