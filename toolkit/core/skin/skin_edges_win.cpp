// The frames the window core's non-client painting asks for.
#include "toolkit/core/skin/skin.h"

namespace Skin {

void cSkin::DrawClientEdge(GDI::cDC& dc, const cRect& rect, bool focused) {
  const cRect inner(rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1);
  if (focused) {
    dc.Draw3dRect(rect, GetColor(HotColor), GetColor(HotColor));
    dc.Draw3dRect(inner, GetColor(HotColor), GetColor(HotColor));
    return;
  }
  dc.Draw3dRect(rect, GetColor(LineColor), GetColor(LineColor));
  dc.Draw3dRect(inner, GetColor(WindowBackColor), GetColor(FaceShadeColor));
}

void cSkin::DrawStaticEdge(GDI::cDC& dc, const cRect& rect, bool focused) {
  const Painter::Color color = GetColor(focused ? HotColor : LineColor);
  dc.Draw3dRect(rect, color, color);
}

// Nothing in the toolkit calls it (bordered windows keep the system frame); it matches
// the static edge.
void cSkin::DrawBorder(GDI::cDC& dc, const cRect& rect, bool focused) { DrawStaticEdge(dc, rect, focused); }

}  // namespace Skin
