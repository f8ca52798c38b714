/*
 * Resolves the glyph source anew on each request from one global pointer, without locking.
 */
#include "document/text/text_glyphs.h"

namespace Morlaven {

namespace {
cTextGlyphSource* g_source = nullptr;
}

cTextGlyphSource& GetTextGlyphSource() { return g_source ? *g_source : PlatformTextGlyphSource(); }

void SetTextGlyphSource(cTextGlyphSource* source) { g_source = source; }

}  // namespace Morlaven
