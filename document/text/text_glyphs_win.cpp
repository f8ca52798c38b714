// The system's fonts, through the font style's own calls. Each call realises a
// font on its own context, which is slow (under Wine a few milliseconds), so the
// measures and outlines are kept per font and character: typing into a long text
// draws every glyph again, and each then comes from here.
#include <windows.h>

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "document/text/text_glyphs.h"
#include "raster/font_style.h"

namespace Morlaven {

namespace {

// What makes a font's glyphs differ.
using tFontKey = std::tuple<std::u16string, float, float, std::int32_t, float>;

tFontKey KeyOf(const cFontStyle& s) {
  return {std::u16string(s.Typeface.c_str() ? s.Typeface.c_str() : u""), s.Size, s.Width, s.Style, s.angle};
}

class cSystemGlyphs : public cTextGlyphSource {
 public:
  bool GetFontMetrics(const cFontStyle& style, cTextFontMetrics& out) override {
    const tFontKey key = KeyOf(style);
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (auto it = m_metrics.find(key); it != m_metrics.end()) {
        if (it->second.ok) out = it->second.metrics;
        return it->second.ok;
      }
    }
    TEXTMETRICW tm{};
    cMetricsEntry entry;
    entry.ok = style.GetTextMetrics(tm);
    if (entry.ok) entry.metrics = {tm.tmAscent, tm.tmDescent, tm.tmAveCharWidth};
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_metrics.size() >= kMostFonts) m_metrics.clear();
    m_metrics[key] = entry;
    if (entry.ok) out = entry.metrics;
    return entry.ok;
  }
  bool GetGlyphOutlines(const cFontStyle& style, char16_t c, GDI::cGlyphMetrics& metrics,
                        GDI::cGlyphOutline* outline) override {
    const auto key = std::make_pair(KeyOf(style), c);
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (auto it = m_glyphs.find(key); it != m_glyphs.end() && (it->second.withOutline || !outline))
        return Answer(it->second, metrics, outline);
    }
    cGlyphEntry entry;
    GDI::cGlyphOutline read;
    GDI::cGlyphMetrics got{};
    entry.ok = style.GetGlyphOutlines(c, got, &read);
    entry.metrics = got;
    entry.withOutline = true;
    if (read.data && read.size) entry.outline.assign(read.data, read.data + read.size);
    read.Free();
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_glyphs.size() >= kMostGlyphs) m_glyphs.clear();
    return Answer(m_glyphs[key] = std::move(entry), metrics, outline);
  }

 private:
  static constexpr std::size_t kMostFonts = 256;
  static constexpr std::size_t kMostGlyphs = 20000;
  struct cMetricsEntry {
    bool ok = false;
    cTextFontMetrics metrics;
  };
  struct cGlyphEntry {
    bool ok = false;
    bool withOutline = false;
    GDI::cGlyphMetrics metrics{};
    std::vector<std::uint8_t> outline;  // empty for a blank glyph
  };

  // A blank glyph leaves the caller's outline record as it was, as the font's own call does.
  static bool Answer(const cGlyphEntry& entry, GDI::cGlyphMetrics& metrics, GDI::cGlyphOutline* outline) {
    if (!entry.ok) return false;
    metrics = entry.metrics;
    if (outline && !entry.outline.empty()) {
      outline->Free();
      outline->data = new std::uint8_t[entry.outline.size()];
      std::memcpy(outline->data, entry.outline.data(), entry.outline.size());
      outline->size = entry.outline.size();
    }
    return true;
  }

  std::mutex m_mutex;
  std::map<tFontKey, cMetricsEntry> m_metrics;
  std::map<std::pair<tFontKey, char16_t>, cGlyphEntry> m_glyphs;
};

}  // namespace

cTextGlyphSource& PlatformTextGlyphSource() {
  static cSystemGlyphs source;
  return source;
}

}  // namespace Morlaven
