// Complex scripts: itemising, bidirectional ordering, shaping with font
// fallback and placing through Uniscribe (the calls of uniscribe_win.h).
#include <windows.h>
#include <usp10.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "document/text/text.h"
#include "document/text/uniscribe_win.h"
#include "foundation/utf.h"
#include "raster/gdi_win.h"

namespace Morlaven {

// What a shaped run needs after shaping: the device context with the accepted font still selected,
// the script cache filled for that font, and the analysis and visual attributes from ScriptShape
// that ScriptPlace takes as input.
struct cTextRun::cPlatform {
  SCRIPT_ANALYSIS analysis{};
  SCRIPT_CACHE cache = nullptr;
  GDI::cDC dc;
  GDI::cFont font;
  HGDIOBJ oldFont = nullptr;
  std::vector<SCRIPT_VISATTR> visualAttributes;
};

cTextRun::cTextRun() = default;

cTextRun::~cTextRun() { Release(); }

// The order matters: GDI does not delete a font that is still selected into a device context, so
// the old font goes back first, then the font, the cache and the context are let go. On a run that
// was not shaped this only empties the lists.
void cTextRun::Release() {
  if (platform) {
    cPlatform& p = *platform;
    if (p.dc.hdc && p.oldFont) SelectObject(p.dc.hdc, p.oldFont);
    p.oldFont = nullptr;
    if (p.font.handle) DeleteObject(p.font.handle);
    p.font.handle = nullptr;
    if (p.cache) Uniscribe().freeCache(&p.cache);
    p.cache = nullptr;
    if (p.dc.hdc) DeleteDC(p.dc.hdc);
    p.dc.hdc = nullptr;
    platform.reset();
  }
  glyphs.clear();
  clusters.clear();
  glyphCount = 0;
}

namespace {

// Character sets whose scripts are drawn without shaping.
bool CharsetNeedsNoShaping(BYTE cs) {
  return cs == ANSI_CHARSET || cs == SHIFTJIS_CHARSET || cs == HANGUL_CHARSET || cs == JOHAB_CHARSET ||
         cs == CHINESEBIG5_CHARSET || cs == BALTIC_CHARSET;
}

// A name of more than 31 units is cut, which leaves room in the 32 units of lfFaceName for the
// closing zero.
void SetFace(LOGFONTW& lf, std::u16string_view face) {
  const std::size_t n = std::min<std::size_t>(face.size(), LF_FACESIZE - 1);
  std::copy_n(face.data(), n, AsChar16(lf.lfFaceName));
  lf.lfFaceName[n] = 0;
}

// Width 15 at Size 10 gives 1.5. The shaping font is created with lfWidth 0, in its natural
// proportions, so the stretch is applied here, when glyph metrics and outlines are fetched. A zero
// size gives 1 instead of a division by zero.
float HorizontalScale(const cFontStyle& a) { return a.Size != 0 ? a.Width / a.Size : 1.0f; }

}  // namespace

// False means that the run holds no glyphs and its characters are to be taken one by one. This is
// the normal result for a script that needs no shaping, and also the result when no face could
// draw the whole item.
bool cTextRun::ShapeWithFallback(const char16_t* text, const SCRIPT_ITEM& item, std::int32_t length,
                                 const cFontStyle& attribute) {
  Release();
  firstChar = item.iCharPos;
  charCount = length;
  rightToLeft = item.a.fRTL ? 1 : 0;
  int scriptCount = 0;
  const SCRIPT_PROPERTIES* const* table = ScriptPropertiesTable(scriptCount);
  const int script = item.a.eScript;
  if (!table || length <= 0 || script >= scriptCount || !table[script]) return false;
  const SCRIPT_PROPERTIES& properties = *table[script];
  if (!properties.fComplex || CharsetNeedsNoShaping(BYTE(properties.bCharSet))) return false;

  platform = std::make_unique<cPlatform>();
  cPlatform& p = *platform;
  p.dc.hdc = CreateICW(L"DISPLAY", nullptr, nullptr, nullptr);
  p.dc.ownsDC = 1;
  if (!p.dc.hdc) {
    Release();
    return false;
  }
  if (item.a.fRTL) SetLayout(p.dc.hdc, LAYOUT_RTL);
  // Shaping can yield more glyphs than characters, so the buffers get spare room: 10 characters
  // allow 36 glyphs. The length limit in TextParagraphShapeComplex keeps this sum within an int.
  const int capacity = 2 * length + 16;
  glyphs.assign(std::size_t(capacity), 0);
  clusters.assign(std::size_t(length), 0);
  p.visualAttributes.assign(std::size_t(capacity), SCRIPT_VISATTR{});

  LOGFONTW lf;
  attribute.ToLogFont(lf);
  lf.lfWidth = 0;
  lf.lfCharSet = DEFAULT_CHARSET;
  const std::u16string_view faces[] = {attribute.Typeface.View(), u"Tahoma", u"Arial", u"돋움"};
  const cUniscribeCalls& calls = Uniscribe();
  // The style's own face comes first, then the fixed fallbacks. The first face that has a glyph
  // for the whole item wins; faces are not mixed within a run.
  for (std::u16string_view face : faces) {
    SetFace(lf, face);
    HFONT font = CreateFontIndirectW(&lf);
    if (!font) continue;
    HGDIOBJ old = SelectObject(p.dc.hdc, font);
    SCRIPT_FONTPROPERTIES fontProperties{};
    fontProperties.cBytes = sizeof(fontProperties);
    // Zero stays in use when the font properties cannot be read; it is the missing glyph of
    // TrueType and OpenType fonts.
    WORD defaultGlyph = 0;
    if (SUCCEEDED(calls.getFontProperties(p.dc.hdc, &p.cache, &fontProperties))) defaultGlyph = fontProperties.wgDefault;
    // ScriptShape may change the analysis it is given, so each face starts again from the item's
    // own.
    p.analysis = item.a;
    int count = 0;
    const HRESULT hr = calls.shape(p.dc.hdc, &p.cache, AsWchar(text + firstChar), length, capacity, &p.analysis,
                                   glyphs.data(), clusters.data(), p.visualAttributes.data(), &count);
    // One default glyph is enough to reject the face. The count is checked first, so that the
    // search cannot run past the buffer.
    const bool complete =
        SUCCEEDED(hr) && count >= 0 && count <= capacity &&
        std::none_of(glyphs.begin(), glyphs.begin() + count, [&](WORD g) { return g == defaultGlyph; });
    if (complete) {
      // The font stays selected, because placing and outlines need it later; Release puts the old
      // one back.
      p.font.handle = font;
      p.oldFont = old;
      glyphCount = count;
      glyphs.resize(std::size_t(count));
      TEXTMETRICW tm{};
      if (GetTextMetricsW(p.dc.hdc, &tm)) metrics = {tm.tmAscent, tm.tmDescent, tm.tmAveCharWidth};
      return true;
    }
    SelectObject(p.dc.hdc, old);
    DeleteObject(font);
    // A script cache belongs to one font, so it must be empty before the next face is tried.
    if (p.cache) calls.freeCache(&p.cache);
    p.cache = nullptr;
  }
  Release();
  return false;
}

// A shaped glyph's code is an index into the font of its own run, so it can be resolved only
// through that run's device context, which remains the run's. An unshaped run gives false. The
// glyph's attribute must be set.
bool TextRunGlyphOutline(const cTextRun& run, const cTextGlyph& glyph, GDI::cGlyphMetrics& metrics,
                         GDI::cGlyphOutline* outline) {
  if (!run.platform || !run.platform->dc.hdc || !run.platform->font.handle) return false;
  GDI::cDC dc(run.platform->dc.hdc, false);
  return dc.GetGlyphOutlines(glyph.code, metrics, HorizontalScale(*glyph.attribute), 1.0f, outline, true);
}

// Every return of false comes before the paragraph is changed, so the caller can still treat it as
// plain text. The runs must be empty on entry: new ones are appended and their glyph positions
// count from 0.
bool TextParagraphShapeComplex(cTextParagraph& paragraph) {
  int scriptCount = 0;
  if (!ScriptPropertiesTable(scriptCount)) return false;
  const std::int64_t length = paragraph.Length();
  // The largest length let through is 1073741807, for which the glyph capacity 2 * length + 16 is
  // 2147483630 and still fits an int.
  if (length <= 0 || length > INT32_MAX / 2 - 16) return false;
  const int n = int(length);
  const WCHAR* text = AsWchar(paragraph.text.c_str());
  const cUniscribeCalls& calls = Uniscribe();
  // Plain text gives S_FALSE, which is a success code, so the test has to be for S_OK itself.
  if (calls.isComplex(text, n, SIC_COMPLEX) != S_OK) return false;

  SCRIPT_CONTROL control{};
  SCRIPT_STATE state{};
  calls.applyDigitSubstitution(&UserDigitSubstitution(), &control, &state);
  const int maxItems = n / 2 + 16;
  // One element more than the limit passed to ScriptItemize, which adds a closing item at the end
  // of the text. The run loop reads it as the end of the last item.
  std::vector<SCRIPT_ITEM> items(std::size_t(maxItems) + 1);
  int itemCount = 0;
  if (FAILED(calls.itemize(text, n, maxItems, &control, &state, items.data(), &itemCount)) || itemCount <= 0 ||
      itemCount > maxItems)
    return false;

  // Levels 0, 1, 1, 0 give the order 0, 2, 1, 3: the two right-to-left items change places. If the
  // layout fails, the items stay in logical order.
  std::vector<BYTE> levels(static_cast<std::size_t>(itemCount));
  for (int i = 0; i < itemCount; ++i) levels[std::size_t(i)] = BYTE(items[std::size_t(i)].a.s.uBidiLevel);
  std::vector<int> visualToLogical(static_cast<std::size_t>(itemCount));
  if (FAILED(calls.layout(itemCount, levels.data(), visualToLogical.data(), nullptr)))
    std::iota(visualToLogical.begin(), visualToLogical.end(), 0);

  // One run per item in visual order; each starts where the glyphs of the
  // runs before it end.
  std::int64_t total = 0;
  for (int v = 0; v < itemCount; ++v) {
    const int i = std::clamp(visualToLogical[std::size_t(v)], 0, itemCount - 1);
    const SCRIPT_ITEM& item = items[std::size_t(i)];
    const std::int32_t first = std::clamp(item.iCharPos, 0, n);
    // An item ends where the next in logical order starts: items at 0 and 5 in 9 characters cover
    // 0 to 5 and 5 to 9.
    const std::int32_t end = std::clamp(items[std::size_t(i) + 1].iCharPos, first, n);
    auto run = std::make_unique<cTextRun>();
    // The style of the first character picks the font for the whole item. The result can be
    // ignored, since IsShaped tells the two cases apart below.
    run->ShapeWithFallback(paragraph.text.c_str(), item, end - first, paragraph.CharStyle(first));
    run->firstChar = first;
    run->charCount = end - first;
    run->rightToLeft = item.a.fRTL ? 1 : 0;
    run->firstGlyph = total;
    // An unshaped run takes one glyph per character. With 5 such characters followed by a run
    // shaped into 4 glyphs, the runs start at 0 and 5 and the total is 9.
    total += run->IsShaped() ? run->glyphCount : run->charCount;
    paragraph.runs.push_back(std::move(run));
  }
  paragraph.glyphs.assign(std::size_t(total), cTextGlyph{});

  for (auto& holder : paragraph.runs) {
    cTextRun& run = *holder;
    if (!run.IsShaped()) {
      for (std::int64_t c = 0; c < run.charCount; ++c) {
        const std::int64_t at = run.firstChar + c;
        paragraph.glyphs[std::size_t(run.firstGlyph + c)] =
            TextCharacterGlyph(paragraph.CharStyle(at), paragraph.text[std::size_t(at)]);
      }
      continue;
    }
    cTextRun::cPlatform& p = *run.platform;
    const int count = run.glyphCount;
    std::vector<int> advances(std::size_t(count), 0);
    std::vector<GOFFSET> offsets(std::size_t(count), GOFFSET{});
    ABC abc{};
    if (FAILED(calls.place(p.dc.hdc, &p.cache, run.glyphs.data(), count, p.visualAttributes.data(), &p.analysis,
                           advances.data(), offsets.data(), &abc))) {
      // The run is kept without advances or offsets; the glyph metrics read below can still supply
      // the advances.
      std::fill(advances.begin(), advances.end(), 0);
      std::fill(offsets.begin(), offsets.end(), GOFFSET{});
    }
    // Only equal counts let a glyph be matched to a character by position. Right-to-left glyphs
    // come in visual order, so with firstChar 10 and 4 characters glyph 0 takes the style of
    // character 13. Otherwise all glyphs take the style of the run's first character.
    const bool perCharacter = count == run.charCount;
    GDI::cDC dc(p.dc.hdc, false);
    for (int j = 0; j < count; ++j) {
      cTextGlyph& g = paragraph.glyphs[std::size_t(run.firstGlyph + j)];
      std::int64_t at = run.firstChar;
      if (perCharacter) at += run.rightToLeft ? run.charCount - 1 - j : j;
      g.code = run.glyphs[std::size_t(j)];
      g.run = &run;
      g.attribute = &paragraph.CharStyle(at);
      g.advanceX = float(advances[std::size_t(j)]);
      g.advanceY = 0;
      g.du = offsets[std::size_t(j)].du;
      g.dv = offsets[std::size_t(j)].dv;
      GDI::cGlyphMetrics m;
      // These advances include the horizontal scale and replace those of ScriptPlace, which remain
      // only when the metrics cannot be read.
      if (dc.GetGlyphOutlines(g.code, m, HorizontalScale(*g.attribute), 1.0f, nullptr, true)) {
        g.ink = TextGlyphInkBox(m);
        g.advanceX = m.advanceX;
        g.advanceY = m.advanceY;
      }
    }
  }
  return true;
}

}  // namespace Morlaven
