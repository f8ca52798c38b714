#include "editor/tools/transform_box.h"

// Without GDI+ there is nothing to draw on.
void cTransformBox::Draw(cGdiplusSurface&, const cCoordMapping&, std::uint32_t, cPoint) const {}
