// The system's fonts, through the font style's own calls.
#include <windows.h>

#include "document/text/text_glyphs.h"
#include "raster/font_style.h"

namespace Morlaven {

namespace {

class cSystemGlyphs : public cTextGlyphSource {
 public:
  bool GetFontMetrics(const cFontStyle& style, cTextFontMetrics& out) override {
    TEXTMETRICW tm{};
    if (!style.GetTextMetrics(tm)) return false;
    out.ascent = tm.tmAscent;
    out.descent = tm.tmDescent;
    out.averageWidth = tm.tmAveCharWidth;
    return true;
  }
  bool GetGlyphOutlines(const cFontStyle& style, char16_t c, GDI::cGlyphMetrics& metrics,
                        GDI::cGlyphOutline* outline) override {
    return style.GetGlyphOutlines(c, metrics, outline);
  }
};

}  // namespace

cTextGlyphSource& PlatformTextGlyphSource() {
  static cSystemGlyphs source;
  return source;
}

}  // namespace Morlaven
