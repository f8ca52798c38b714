#pragma once
// Where the text layer gets font measures and glyph outlines from. The
// platform's source reads them from the system's fonts on Windows
// (cFontStyle::GetTextMetrics and GetGlyphOutlines) and has none natively;
// tests install a source of their own, and null brings the platform's back.
#include <cstdint>

#include "raster/glyph_metrics.h"

class cFontStyle;

namespace Morlaven {

struct cTextFontMetrics {
  std::int32_t ascent = 0;
  std::int32_t descent = 0;
  std::int32_t averageWidth = 0;
};

class cTextGlyphSource {
 public:
  virtual ~cTextGlyphSource() = default;
  // False, with out untouched, when the style's font cannot be made.
  virtual bool GetFontMetrics(const cFontStyle& style, cTextFontMetrics& out) = 0;
  // A character's metrics (pen-relative, y downwards, x scaled by width / |height|)
  // and, with a record, its outline, which the caller frees. False when there is none.
  virtual bool GetGlyphOutlines(const cFontStyle& style, char16_t character, GDI::cGlyphMetrics& metrics,
                                GDI::cGlyphOutline* outline) = 0;
};

cTextGlyphSource& GetTextGlyphSource();
// Not owned; null restores the platform's source.
void SetTextGlyphSource(cTextGlyphSource* source);

// The platform's source (text_glyphs_win.cpp, text_glyphs_posix.cpp).
cTextGlyphSource& PlatformTextGlyphSource();

// Windows: records the script properties and the user's digit substitution
// that complex-script layout needs; the program's start-up calls it once,
// before any text exists. False (and plain character layout for every text)
// when the properties cannot be read. Natively it records nothing.
bool RecordScriptProperties();
// Forgets what RecordScriptProperties recorded (tests).
void ForgetScriptProperties();

}  // namespace Morlaven
