#pragma once
// Shapes of the skin's small glyphs and grip, platform-free so that the device-context
// and canvas painters share one geometry. Polygons are filled without an outline: the
// covered pixels lie inside the glyph's rectangle.
#include <cstdint>
#include <vector>

#include "foundation/rect.h"

namespace Skin {

// The glyph numbers callers pass to DrawGlyph, DrawGlyphDC and in button states.
enum GlyphNumber : int {
  GlyphNone = 0,
  GlyphArrowUp = 1,
  GlyphArrowDown = 2,
  GlyphArrowLeft = 3,
  GlyphArrowRight = 4,
  GlyphSizeGrip = 5,
  GlyphCheck = 6,
  GlyphClose = 7,
  GlyphPlus = 8,
  GlyphDropDown = 9,
};

using cGlyphPolygon = std::vector<cPoint>;

// The filled polygons of a glyph in the rectangle; empty for 0, 10 and above. Glyph 7
// is the device context's diagonal cross (two bars), glyph 8 the twelve-point plus
// sign, glyph 9 a bar and a triangle.
std::vector<cGlyphPolygon> GlyphPolygons(const cRect& rect, int glyph);

// The grip's dots: (left + 2i, top + 2j) inside the rectangle, in painting order
// (rows first when vertical, columns first otherwise).
std::vector<cPoint> GripDotPoints(const cRect& rect, bool vertical);

// The one-pixel lines and corner pixels of a frame with cut corners, as rectangles:
// `first` in the top-left colour, `second` in the bottom-right colour.
void CutCornerFrameParts(const cRect& rect, cPoint inset, std::vector<cRect>& first,
                         std::vector<cRect>& second);

// The three-pixel band of an etched separator centred in the rectangle.
cRect EtchedLineBand(const cRect& rect, bool vertical);

}  // namespace Skin
