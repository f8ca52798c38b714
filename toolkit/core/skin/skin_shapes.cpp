/*
 * Computes the integer geometry of the skin's glyphs, grip dots, cut-corner frame and etched
 * separator, and paints nothing itself. Each function works only from its arguments and keeps no
 * state, so the calls can come in any order. Glyphs are scaled from the rectangle's width and
 * height, and most are built around its centre. Sizes too small for a plus or drop-down glyph give
 * an empty list.
 */
#include "toolkit/core/skin/skin_shapes.h"

#include <algorithm>

namespace Skin {

std::vector<cGlyphPolygon> GlyphPolygons(const cRect& r, int glyph) {
  const int w = r.Width(), h = r.Height();
  const int cx = r.left + w / 2, cy = r.top + h / 2;
  std::vector<cGlyphPolygon> out;
  switch (glyph) {
    case GlyphArrowUp:
    case GlyphArrowDown: {
      // The triangle reaches g - 1 pixels to each side of the centre, hence half the width. In a 9
      // by 9 rectangle at 0,0 g is 4, and the up arrow becomes (1,5), (4,2), (7,5).
      const int g = std::min(w / 2, h);
      const int base = glyph == GlyphArrowUp ? cy + (g - 1) / 2 : cy - (g - 1) / 2;
      const int tip = glyph == GlyphArrowUp ? cy - g / 2 : cy + g / 2;
      out.push_back({{cx - g + 1, base}, {cx, tip}, {cx + g - 1, base}});
      break;
    }
    case GlyphArrowLeft:
    case GlyphArrowRight: {
      // Same construction turned by a quarter, so here the height is halved.
      const int e = std::min(w, h / 2);
      const int base = glyph == GlyphArrowLeft ? cx + (e - 1) / 2 : cx - e / 2;
      const int tip = glyph == GlyphArrowLeft ? cx - e / 2 : cx + (e - 1) / 2;
      out.push_back({{base, cy - e + 1}, {tip, cy}, {base, cy + e - 1}});
      break;
    }
    case GlyphSizeGrip:
      out.push_back({{r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}});
      break;
    case GlyphCheck:
      // Multiplying before dividing by 6 keeps small sizes distinct: for h = 9 the offsets are 3
      // and 6.
      out.push_back({{r.left, r.top + h * 2 / 6},
                     {r.left + w * 2 / 6, r.top + h * 4 / 6},
                     {r.right - 1, r.top},
                     {r.right - 1, r.top + h * 2 / 6},
                     {r.left + w * 2 / 6, r.bottom - 1},
                     {r.left, r.top + h * 4 / 6}});
      break;
    case GlyphClose: {
      // Thickness of both bars; the minimum of 1 keeps them from collapsing below 5 pixels. In a
      // 10 by 10 rectangle d is 2.
      const int d = std::max(1, std::min(w, h) / 5);
      out.push_back({{r.left, r.top + d}, {r.left + d, r.top}, {r.right, r.bottom - d}, {r.right - d, r.bottom}});
      out.push_back({{r.right - d, r.top}, {r.right, r.top + d}, {r.left + d, r.bottom}, {r.left, r.bottom - d}});
      break;
    }
    case GlyphPlus: {
      const int a = std::min(w, h) / 2 - 1;
      // A smaller side under 4 leaves no arm to draw. A side of 12 gives arms of 5 and a half
      // thickness of 1.
      if (a < 1) break;
      const int t = std::max(1, a / 3);
      out.push_back({{cx - t, cy - a}, {cx + t, cy - a}, {cx + t, cy - t}, {cx + a, cy - t},
                     {cx + a, cy + t}, {cx + t, cy + t}, {cx + t, cy + a}, {cx - t, cy + a},
                     {cx - t, cy + t}, {cx - a, cy + t}, {cx - a, cy - t}, {cx - t, cy - t}});
      break;
    }
    case GlyphDropDown: {
      const int m = std::min(w / 2, h / 2) - 2;
      // A smaller side under 6 yields nothing. A side of 16 gives m = 6: the bar spans cy - 6 to
      // cy - 5, the triangle cy - 2 to cy + 5.
      if (m < 1) break;
      out.push_back({{cx - m, cy - m}, {cx + m, cy - m}, {cx + m, cy - m + m / 4}, {cx - m, cy - m + m / 4}});
      out.push_back({{cx - m, cy - m / 3}, {cx, cy + m / 3 + m / 2}, {cx + m, cy - m / 3}});
      break;
    }
    default:
      break;
  }
  return out;
}

std::vector<cPoint> GripDotPoints(const cRect& r, bool vertical) {
  std::vector<cPoint> dots;
  if (vertical) {
    for (int x = r.left; x < r.right; x += 2)
      for (int y = r.top; y < r.bottom; y += 2) dots.push_back({x, y});
  } else {
    for (int y = r.top; y < r.bottom; y += 2)
      for (int x = r.left; x < r.right; x += 2) dots.push_back({x, y});
  }
  return dots;
}

void CutCornerFrameParts(const cRect& r, cPoint inset, std::vector<cRect>& first,
                         std::vector<cRect>& second) {
  // Assigning replaces whatever the caller's vectors held before.
  first = {cRect(r.left + inset.x, r.top, r.right - inset.x, r.top + 1),
           cRect(r.left, r.top + inset.y, r.left + 1, r.bottom - inset.y)};
  second = {cRect(r.left + inset.x, r.bottom - 1, r.right - inset.x, r.bottom),
            cRect(r.right - 1, r.top + inset.y, r.right, r.bottom - inset.y)};
  // With an inset of 2 by 2 the lines start two pixels from the corner, and the pixel at offset
  // (1,1) joins them diagonally.
  if (inset.x == 2) {
    first.push_back(cRect(r.left + 1, r.top + 1, r.left + 2, r.top + 2));
    first.push_back(cRect(r.right - 2, r.top + 1, r.right - 1, r.top + 2));
    second.push_back(cRect(r.left + 1, r.bottom - 2, r.left + 2, r.bottom - 1));
    second.push_back(cRect(r.right - 2, r.bottom - 2, r.right - 1, r.bottom - 1));
  }
}

cRect EtchedLineBand(const cRect& r, bool vertical) {
  if (vertical) {
    const int mid = (r.left + r.right) / 2;
    return cRect(mid - 1, r.top, mid + 2, r.bottom);
  }
  const int mid = (r.top + r.bottom) / 2;
  return cRect(r.left, mid - 1, r.right, mid + 2);
}

}  // namespace Skin
