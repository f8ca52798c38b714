// Natively there are no system fonts: no measures, no outlines, no shaping.
#include "document/text/text_glyphs.h"

namespace Morlaven {

namespace {

class cNoGlyphs : public cTextGlyphSource {
 public:
  bool GetFontMetrics(const cFontStyle&, cTextFontMetrics&) override { return false; }
  bool GetGlyphOutlines(const cFontStyle&, char16_t, GDI::cGlyphMetrics&, GDI::cGlyphOutline*) override {
    return false;
  }
};

}  // namespace

cTextGlyphSource& PlatformTextGlyphSource() {
  static cNoGlyphs source;
  return source;
}

}  // namespace Morlaven
