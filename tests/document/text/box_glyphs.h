#pragma once
// A glyph source of boxes for tests of the text layer without system fonts:
// every character is a filled rectangle of half the style's width, one pixel
// in from both sides of its advance, from the ascent down to the baseline.
// Ascent and descent are 4/5 and 1/5 of the height, the average character
// width half the width. U+0001 has no outline; a space is blank.
#include <cstdint>
#include <cstring>
#include <vector>

#include "document/text/text.h"
#include "raster/glyph_outline.h"

namespace MorlavenTest {

class cBoxGlyphs : public Morlaven::cTextGlyphSource {
 public:
  static std::int32_t Ascent(const cFontStyle& s) { return std::int32_t(s.Size * 4 / 5); }
  static std::int32_t Descent(const cFontStyle& s) { return std::int32_t(s.Size / 5); }
  static float Advance(const cFontStyle& s) { return s.Width / 2; }

  bool GetFontMetrics(const cFontStyle& s, Morlaven::cTextFontMetrics& out) override {
    out = {Ascent(s), Descent(s), std::int32_t(s.Width / 2)};
    return true;
  }
  bool GetGlyphOutlines(const cFontStyle& s, char16_t c, GDI::cGlyphMetrics& m, GDI::cGlyphOutline* outline) override {
    ++outlineCalls;
    if (c == 1) return false;
    const float adv = Advance(s);
    m = {};
    m.advanceX = adv;
    if (c == u' ') return true;
    m.left = 1;
    m.top = float(-Ascent(s));
    m.right = adv - 1;
    m.bottom = 0;
    if (outline) {
      // One closed polygon: start, then three line points (y grows downwards).
      const float xs[] = {m.left, m.right, m.right, m.left};
      const float ys[] = {m.top, m.top, 0, 0};
      std::vector<std::uint8_t> b(16 + 4 + 3 * 8);
      auto put32 = [&](std::size_t at, std::int32_t v) { std::memcpy(&b[at], &v, 4); };
      put32(0, std::int32_t(b.size()));
      put32(4, std::int32_t(Painter::kGlyphPolygonType));
      put32(8, std::int32_t(xs[0] * 65536));
      put32(12, std::int32_t(ys[0] * 65536));
      const std::uint16_t type = Painter::kGlyphLine, count = 3;
      std::memcpy(&b[16], &type, 2);
      std::memcpy(&b[18], &count, 2);
      for (int i = 1; i < 4; ++i) {
        put32(20 + (i - 1) * 8, std::int32_t(xs[i] * 65536));
        put32(24 + (i - 1) * 8, std::int32_t(ys[i] * 65536));
      }
      outline->Free();
      outline->data = new std::uint8_t[b.size()];
      std::memcpy(outline->data, b.data(), b.size());
      outline->size = b.size();
    }
    return true;
  }

  int outlineCalls = 0;
};

// Installs the box glyphs for a test's lifetime.
class cBoxGlyphsInstalled {
 public:
  cBoxGlyphsInstalled() { Morlaven::SetTextGlyphSource(&glyphs); }
  ~cBoxGlyphsInstalled() { Morlaven::SetTextGlyphSource(nullptr); }
  cBoxGlyphs glyphs;
};

}  // namespace MorlavenTest
