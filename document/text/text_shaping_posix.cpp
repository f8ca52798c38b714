// Natively nothing is shaped: every paragraph is laid out by character.
#include "document/text/text.h"

namespace Morlaven {

bool RecordScriptProperties() { return false; }
void ForgetScriptProperties() {}

struct cTextRun::cPlatform {};

cTextRun::cTextRun() = default;
cTextRun::~cTextRun() = default;

void cTextRun::Release() {
  glyphs.clear();
  clusters.clear();
  glyphCount = 0;
}

bool TextParagraphShapeComplex(cTextParagraph&) { return false; }

bool TextRunGlyphOutline(const cTextRun&, const cTextGlyph&, GDI::cGlyphMetrics&, GDI::cGlyphOutline*) {
  return false;
}

}  // namespace Morlaven
