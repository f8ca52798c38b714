/*
 * Builds a GDI font from a style and uses it to measure text and read glyph outlines. Each query
 * makes its own cDisplayFont, which fills a font description through ToLogFont, holds the font and
 * a display context for that one call and releases both on return. When either cannot be made, the
 * query returns false or an empty box.
 */
#include <windows.h>

#include <algorithm>
#include <cmath>

#include "foundation/utf.h"
#include "raster/font_style.h"
#include "raster/gdi_win.h"

namespace {

// A font of the style selected into a "DISPLAY" information context, both released
// at the end of the scope.
class cDisplayFont {
 public:
  explicit cDisplayFont(const cFontStyle& style) {
    LOGFONTW description;
    style.ToLogFont(description);
    m_font = CreateFontIndirectW(&description);
    // Without a font no context is created, so callers need only test Get().
    if (!m_font) return;
    m_dc = CreateICW(L"DISPLAY", nullptr, nullptr, nullptr);
    if (m_dc) m_old = SelectObject(m_dc, m_font);
  }
  ~cDisplayFont() {
    if (m_dc) {
      // The font has to be deselected before it is deleted, so the old object goes back first.
      SelectObject(m_dc, m_old);
      DeleteDC(m_dc);
    }
    if (m_font) DeleteObject(m_font);
  }
  // A copy would release the same handles twice.
  cDisplayFont(const cDisplayFont&) = delete;
  cDisplayFont& operator=(const cDisplayFont&) = delete;

  bool HasFont() const { return m_font != nullptr; }
  HDC Get() const { return m_dc; }

 private:
  HFONT m_font = nullptr;
  HDC m_dc = nullptr;
  HGDIOBJ m_old = nullptr;
};

std::int32_t TruncFloat(float v) {
  if (std::isnan(v)) return 0;
  // INT32_MAX has no exact float; 2147483648 is the first float beyond the range.
  if (v >= 2147483648.0f) return INT32_MAX;
  if (v <= -2147483648.0f) return INT32_MIN;
  return std::int32_t(v);
}

// Leading comes from preset files: sums are taken in 64 bits and kept in range.
std::int32_t Clamp32(std::int64_t v) { return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

void cFontStyle::ToLogFont(LOGFONTW& out) const {
  out = LOGFONTW{};
  out.lfHeight = LogFontHeight(Size);
  out.lfWidth = 0;
  out.lfEscapement = EscapementDegrees(angle);
  out.lfOrientation = 0;
  out.lfWeight = (Style & kBold) ? FW_BOLD : FW_NORMAL;
  out.lfItalic = (Style & kItalic) ? 1 : 0;
  out.lfUnderline = (Style & kUnderline) ? 1 : 0;
  out.lfStrikeOut = (Style & kStrikeOut) ? 1 : 0;
  out.lfCharSet = DEFAULT_CHARSET;
  // A longer face name is cut to what the description holds.
  const std::size_t n = std::min<std::size_t>(Typeface.GetLength(), LF_FACESIZE - 1);
  std::copy_n(Typeface.c_str(), n, AsChar16(out.lfFaceName));
  // The copy above stops one short of the array, which leaves room for this terminator.
  out.lfFaceName[n] = 0;
}

bool cFontStyle::GetTextMetrics(TEXTMETRICW& out) const {
  cDisplayFont font(*this);
  if (!font.Get()) return false;
  return ::GetTextMetricsW(font.Get(), &out) != 0;
}

cRect cFontStyle::MeasureText(const char16_t* text) const {
  cDisplayFont font(*this);
  if (!font.Get()) return cRect();
  MAT2 identity{};
  identity.eM11.value = 1;
  identity.eM22.value = 1;
  // The font is made with its natural width, so advances are stretched here: Width 10 at Size 20
  // halves them.
  const float xs = Width / std::fabs(Size);
  TEXTMETRICW tm{};
  ::GetTextMetricsW(font.Get(), &tm);
  cRect box;
  // Null or empty text still gets the height of a line, with zero width.
  if (!text || !*text) {
    box.top = Clamp32(-(std::int64_t(Leading) + tm.tmAscent));
    box.bottom = tm.tmDescent;
    return box;
  }
  float x = 0, y = 0;
  for (const char16_t* c = text; *c; ++c) {
    // Kerning is a percentage of Size cut to whole pixels, so 5 at Size 25 adds 1. Tracking below
    // keeps its fraction and adds 1.25.
    x += float(TruncFloat(float(Kerning) * Size / 100.0f));
    GLYPHMETRICS gm{};
    // A character GDI cannot measure adds its kerning but no advance or height.
    if (GetGlyphOutlineW(font.Get(), *c, GGO_METRICS, &gm, 0, nullptr, &identity) == GDI_ERROR) continue;
    box.top = std::min(box.top, Clamp32(std::int64_t(TruncFloat(y)) - Leading - tm.tmAscent));
    box.bottom = std::max(box.bottom, Clamp32(std::int64_t(TruncFloat(y)) + tm.tmDescent));
    y += float(gm.gmCellIncY);
    x += float(Tracking) * Size / 100.0f + float(gm.gmCellIncX) * xs;
  }
  box.right = TruncFloat(x);
  return box;
}

bool cFontStyle::GetGlyphOutlines(char16_t character, GDI::cGlyphMetrics& metrics,
                                  GDI::cGlyphOutline* outline) const {
  cDisplayFont font(*this);
  if (!font.Get()) return false;
  GDI::cDC dc(font.Get(), false);
  // The context stays valid throughout, since font is declared before dc and so is destroyed after
  // it. The last argument says that character is a character code, not a glyph index.
  return dc.GetGlyphOutlines(character, metrics, Width / std::fabs(Size), 1.0f, outline, false);
}
