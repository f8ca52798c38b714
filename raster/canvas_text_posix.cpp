#include "raster/canvas.h"

namespace Painter {

// Text is drawn from the platform's font outlines; natively there are none.
void cCanvas::DrawText(const char16_t*, const cRect&, const cFontStyle&, Color, std::uint32_t) {}

}  // namespace Painter
