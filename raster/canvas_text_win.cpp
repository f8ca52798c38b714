// Text on the canvas, glyph by glyph from the outlines of a GDI font.
#include <windows.h>
// The canvas member, not the user32 macro.
#undef DrawText

#include <cmath>
#include <cwchar>

#include "raster/canvas.h"
#include "raster/fill.h"
#include "raster/font_style.h"
#include "raster/gdi_win.h"
#include "raster/rasterizer.h"

namespace Painter {

namespace {

// One character: a surrogate pair counts as one, a lone surrogate as itself.
UINT NextCharacter(const char16_t*& p) {
  // Looking at *p after the step is fine at the end of the text: the terminator is not a low
  // surrogate. The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
  const UINT c = *p++;
  if (c >= 0xD800 && c < 0xDC00 && *p >= 0xDC00 && *p < 0xE000) {
    const UINT low = *p++;
    return 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
  }
  return c;
}

// The position is rounded down by itself because the drawing pass sets the glyph's origin at that
// whole pixel; box and outline must agree on it.
cRect GlyphBox(float x, float y, const GDI::cGlyphMetrics& m) {
  const std::int32_t fx = std::int32_t(std::floor(x)), fy = std::int32_t(std::floor(y));
  return {fx + std::int32_t(std::floor(m.left)), fy + std::int32_t(std::floor(m.top)),
          fx + std::int32_t(std::ceil(m.right)) + 1, fy + std::int32_t(std::ceil(m.bottom)) + 1};
}

}  // namespace

// Goes over the text twice, first to measure and then to draw, on a single line with no wrapping.
// rect places the text but does not cut it; clip does.
void cCanvas::DrawText(const char16_t* text, const cRect& rect, const cFontStyle& font, Color color,
                       std::uint32_t flags) {
  if (!text || !picture) return;
  LOGFONTW description{};
  // A negative height asks GDI for the character height rather than the cell height.
  description.lfHeight = -std::int32_t(font.Size);
  description.lfCharSet = DEFAULT_CHARSET;
  if (const char16_t* face = font.Typeface.View().data()) {
    // The name field holds 32 units; stopping at 31 keeps the zero from the initialiser as
    // terminator.
    for (int i = 0; i < 31 && face[i]; ++i) description.lfFaceName[i] = wchar_t(face[i]);
  }
  GDI::cFont gdiFont(CreateFontIndirectW(&description));
  if (!gdiFont.handle) return;
  GDI::cDC dc(CreateICW(L"DISPLAY", nullptr, nullptr, nullptr), true);
  if (!dc.hdc) return;
  HGDIOBJ old = SelectObject(dc.hdc, gdiFont.handle);
  TEXTMETRICW tm{};
  if (GetTextMetricsW(dc.hdc, &tm)) {
    // Both are percentages of the font size: 10 at size 20 is 2 pixels. Kerning goes before a
    // glyph, tracking after it.
    const float kerning = float(font.Kerning) * font.Size / 100.0f;
    const float tracking = float(font.Tracking) * font.Size / 100.0f;
    // Measuring pass.
    cRect bounds;
    bool any = false;
    float x = float(rect.left), y = float(rect.top + tm.tmAscent);
    for (const char16_t* p = text; *p;) {
      const UINT c = NextCharacter(p);
      GDI::cGlyphMetrics m;
      // A character without an outline takes no space. The drawing pass skips it the same way, so
      // both passes agree on the width.
      if (!dc.GetGlyphOutlines(c, m, 1.0f, 1.0f, nullptr, false)) continue;
      x += kerning;
      const cRect box = GlyphBox(x, y, m);
      if (box.right > box.left && box.bottom > box.top) {
        // The first box starts the union, so the initial value of bounds has no influence on the
        // result.
        if (!any) bounds = box;
        else RectUnionInPlace(bounds, box);
        any = true;
      }
      x += m.advanceX + tracking;
      y += m.advanceY;
    }
    // Bit 1 centres across, using the measured width. Whole-number halves start the pen on a full
    // pixel: a rect from 0 to 101 and a width of 31 give 50 - 15 = 35.
    x = (flags & 1) ? float((rect.left + rect.right) / 2) - float((bounds.right - bounds.left) / 2)
                    : float(rect.left);
    // Bit 4 centres the font's line height, not the ink: a rect from 0 to 40, height 16 and ascent
    // 13 put the baseline at 25.
    y = (flags & 4) ? float((rect.top + rect.bottom) / 2) - float(tm.tmHeight / 2) + float(tm.tmAscent)
                    : float(rect.top + tm.tmAscent);
    // Drawing pass.
    cSolidFill fill(color);
    fill.fillRule = 1;
    for (const char16_t* p = text; *p;) {
      const UINT c = NextCharacter(p);
      GDI::cGlyphMetrics m;
      GDI::cGlyphOutline outline;
      if (!dc.GetGlyphOutlines(c, m, 1.0f, 1.0f, &outline, false)) continue;
      x += kerning;
      cRect box = GlyphBox(x, y, m);
      RectIntersectInPlace(box, clip);
      if (box.right > box.left && box.bottom > box.top) {
        cRasterizer r;
        r.Reset({box.right - box.left, box.bottom - box.top});
        // The origin is relative to the clipped box and turns negative when clip cuts into the
        // glyph from the left or top.
        cPoint origin{std::int32_t(std::floor(x)) - box.left, std::int32_t(std::floor(y)) - box.top};
        r.AddGlyphOutline(outline.data, std::size_t(outline.size), origin);
        r.Render({box.left, box.top}, picture, fill);
      }
      outline.Free();
      // The pen also moves past glyphs that were clipped away, so later ones keep their places.
      x += m.advanceX + tracking;
      y += m.advanceY;
    }
  }
  // The font has to leave the device context before it is destroyed.
  SelectObject(dc.hdc, old);
}

}  // namespace Painter
