/*
 * Draws and measures text with surrogate pairs by cutting each line into runs of one font each.
 * Draw and Width first call Prepare, which reads the DC's font, metrics and candidate faces into a
 * cLayout; Plain then resolves prefixes and tabs, and for Draw, Lines breaks the result. RunsOf
 * picks the font of each run, and RunWidth and DrawRun shape a run the same way so that measured
 * and drawn widths agree. Fonts and face lookups live in one shared cache behind a mutex, which
 * RunsOf and Candidates lock; FontOf and Holds expect it to be held already.
 */
#include "raster/text_runs_win.h"

#include <usp10.h>

#include <algorithm>
#include <cwchar>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

namespace TextRuns {
namespace {

// The first and second half of a surrogate pair. RunsOf takes a half without its partner as an
// ordinary one-unit letter.
bool High(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool Low(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Faces that hold emoji and symbols beyond the basic plane, after the linked ones.
constexpr const wchar_t* kFallbackFaces[] = {L"Segoe UI Emoji", L"Segoe UI Symbol", L"Segoe UI Historic", L"Symbola"};

// The faces linked under a face, in the order the system's font linking tries them.
std::vector<std::wstring> LinkedFaces(const wchar_t* face) {
  // Stays empty when the registry key or the face's value is missing, so the caller goes on with
  // its other faces.
  std::vector<std::wstring> faces;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink", 0,
                    KEY_READ, &key) != ERROR_SUCCESS)
    return faces;
  DWORD type = 0, size = 0;
  // The first query only asks for the size, which is in bytes, not letters.
  if (RegQueryValueExW(key, face, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_MULTI_SZ &&
      size >= sizeof(wchar_t)) {
    // Two extra zero units end the list even when the stored value lacks its closing nulls: 10
    // bytes give 5 units of data and 7 of room.
    std::vector<wchar_t> list(size / sizeof(wchar_t) + 2, 0);
    if (RegQueryValueExW(key, face, nullptr, nullptr, reinterpret_cast<BYTE*>(list.data()), &size) == ERROR_SUCCESS)
      for (const wchar_t* entry = list.data(); *entry; entry += std::wcslen(entry) + 1) {
        // "file,Face" or "file,Face,scale": the face follows the first comma.
        const wchar_t* comma = std::wcschr(entry, L',');
        if (!comma) continue;
        std::wstring name(comma + 1);
        // Cuts off the scale: "Face,128,96" becomes "Face".
        if (const std::size_t more = name.find(L','); more != std::wstring::npos) name.resize(more);
        if (!name.empty()) faces.push_back(name);
      }
  }
  RegCloseKey(key);
  return faces;
}

// True when the face selected into the DC maps the letter (one or two UTF-16 units) to
// a glyph of its own. Uniscribe reads the face's character map for letters beyond the
// basic plane, where GetGlyphIndicesW cannot reach.
bool FaceHolds(HDC dc, const wchar_t* letter, int units) {
  // One element more than the 3 items allowed below, because ScriptItemize also writes a closing
  // item.
  SCRIPT_ITEM items[4] = {};
  int count = 0;
  if (ScriptItemize(letter, units, 3, nullptr, nullptr, items, &count) != S_OK || count < 1) return false;
  SCRIPT_CACHE cache = nullptr;
  WORD glyphs[4] = {}, clusters[2] = {};
  SCRIPT_VISATTR attributes[4] = {};
  int glyphCount = 0;
  // Asks ScriptShape for real glyph indices, which the test for a missing glyph depends on.
  items[0].a.fNoGlyphIndex = FALSE;
  const HRESULT shaped =
      ScriptShape(dc, &cache, letter, units, 4, &items[0].a, glyphs, clusters, attributes, &glyphCount);
  SCRIPT_FONTPROPERTIES properties{};
  properties.cBytes = sizeof properties;
  const bool known = ScriptGetFontProperties(dc, &cache, &properties) == S_OK;
  // Freed before the results are judged, so that each return below leaves no cache behind.
  ScriptFreeCache(&cache);
  if (shaped != S_OK || glyphCount < 1 || glyphs[0] == 0) return false;
  // A face may use a default glyph other than 0 for letters it lacks; when the font properties
  // cannot be read, the test against 0 has to do.
  return !known || glyphs[0] != properties.wgDefault;
}

// The fonts made for runs, and which face holds which letter, kept for the program's life:
// a handful of faces and sizes.
struct cFaces {
  // Guards all the members below. It is not recursive, so code that holds it must not call
  // Candidates or RunsOf.
  std::mutex lock;
  // Keyed by face, height, weight and italic. The cache owns the fonts; runs only borrow them, so
  // no caller may delete one.
  std::map<std::tuple<std::wstring, LONG, LONG, BYTE>, HFONT> fonts;
  // Keyed by face and code point, without the size, since the letters a face maps do not depend on
  // its height.
  std::map<std::pair<std::wstring, UINT>, bool> holds;
  std::map<std::wstring, std::vector<std::wstring>> candidates;
  // A memory DC made on first need, so that testing faces leaves the caller's DC alone.
  HDC probe = nullptr;
};

cFaces& Faces() {
  static cFaces faces;
  return faces;
}

// The DC's font again with another face; null when it cannot be made.
HFONT FontOf(cFaces& faces, const LOGFONTW& base, const std::wstring& face) {
  const auto key = std::make_tuple(face, base.lfHeight, base.lfWeight, base.lfItalic);
  const auto found = faces.fonts.find(key);
  if (found != faces.fonts.end()) return found->second;
  LOGFONTW font = base;
  // The width in the base font was chosen for another face; 0 lets GDI take this face's natural
  // proportions.
  font.lfWidth = 0;
  // The base font's character set could make GDI prefer a different face over the one named.
  font.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(font.lfFaceName, face.c_str(), LF_FACESIZE);
  HFONT made = CreateFontIndirectW(&font);
  // A failed null is stored too, so the same font is not tried again.
  faces.fonts[key] = made;
  return made;
}

bool Holds(cFaces& faces, const LOGFONTW& base, const std::wstring& face, const wchar_t* letter, int units) {
  // Joins the pair into its code point: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
  const UINT point =
      units == 2 ? 0x10000u + ((UINT(letter[0]) - 0xD800u) << 10) + (UINT(letter[1]) - 0xDC00u) : UINT(letter[0]);
  const auto key = std::make_pair(face, point);
  const auto found = faces.holds.find(key);
  if (found != faces.holds.end()) return found->second;
  bool holds = false;
  if (!faces.probe) faces.probe = CreateCompatibleDC(nullptr);
  if (HFONT font = FontOf(faces, base, face); font && faces.probe) {
    HGDIOBJ old = SelectObject(faces.probe, font);
    // A face the system does not have comes back as another: that one does not count.
    wchar_t selected[LF_FACESIZE] = {};
    GetTextFaceW(faces.probe, LF_FACESIZE, selected);
    holds = lstrcmpiW(selected, face.c_str()) == 0 && FaceHolds(faces.probe, letter, units);
    // The font is taken out again so that the probe DC does not keep a cached font selected.
    SelectObject(faces.probe, old);
  }
  // A "no" is remembered as well, including one that comes from a font that could not be made.
  faces.holds[key] = holds;
  return holds;
}

// A piece of a line drawn with one font (null: the DC's own).
struct cRun {
  // Both count UTF-16 units of the line, not letters.
  std::size_t start = 0, length = 0;
  HFONT font = nullptr;
};

// The DC's face and what it links to, then the fallback faces, for one DC font.
std::vector<std::wstring> Candidates(const LOGFONTW& base) {
  // The DC's own face is always at index 0, and RunsOf relies on that to recognise it. The list is
  // returned as a copy, so the layout can read it later without the lock.
  cFaces& known = Faces();
  std::lock_guard<std::mutex> guard(known.lock);
  const auto found = known.candidates.find(base.lfFaceName);
  if (found != known.candidates.end()) return found->second;
  std::vector<std::wstring> faces{base.lfFaceName};
  for (const std::wstring& linked : LinkedFaces(base.lfFaceName)) faces.push_back(linked);
  for (const wchar_t* face : kFallbackFaces) faces.push_back(face);
  known.candidates[base.lfFaceName] = faces;
  return faces;
}

// What Prepare reads from the DC once per call. Line height and ascent are those of the DC's own
// font, so a fallback face never changes the line spacing.
struct cLayout {
  HDC dc = nullptr;
  LOGFONTW base{};
  std::vector<std::wstring> candidates;
  int lineHeight = 0, ascent = 0;
};

std::vector<cRun> RunsOf(cLayout& layout, const std::wstring& line) {
  cFaces& faces = Faces();
  // Held for the whole line, because Holds and FontOf read and write the maps without locking.
  std::lock_guard<std::mutex> guard(faces.lock);
  std::vector<cRun> runs;
  for (std::size_t i = 0; i < line.size();) {
    const std::size_t units = i + 1 < line.size() && High(line[i]) && Low(line[i + 1]) ? 2 : 1;
    // Stays null for one-unit letters and for pairs that no candidate holds; both are left to the
    // DC's face.
    HFONT font = nullptr;
    if (units == 2)
      for (std::size_t c = 0; c < layout.candidates.size(); ++c)
        if (Holds(faces, layout.base, layout.candidates[c], line.data() + i, int(units))) {
          // The DC's own face holds it: no switch.
          font = c == 0 ? nullptr : FontOf(faces, layout.base, layout.candidates[c]);
          break;
        }
    // Neighbours with the same font share a run: "ab", two emoji from one fallback face and "c"
    // give three runs of 2, 4 and 1 units.
    if (!runs.empty() && runs.back().font == font)
      runs.back().length += units;
    else
      runs.push_back(cRun{i, units, font});
    i += units;
  }
  return runs;
}

// The glyphs of a run in the face selected into the DC and their advances. Wine's
// ExtTextOutW looks a surrogate pair up as two letters even in a face that holds it,
// so a fallback run is drawn by glyph index.
struct cShaped {
  std::vector<WORD> glyphs;
  std::vector<int> advances;
  int width = 0;
};

// Splits the text into Uniscribe items, then shapes and places each, adding glyphs and advances up
// in item order. After a failure `shaped` may be partly filled, so callers use it only when the
// answer is true.
bool Shape(HDC dc, const wchar_t* text, int length, cShaped& shaped) {
  // Room for one item per unit and the closing item, whose position gives the last real item its
  // end.
  std::vector<SCRIPT_ITEM> items(std::size_t(length) + 2);
  int count = 0;
  if (ScriptItemize(text, length, int(items.size()) - 1, nullptr, nullptr, items.data(), &count) != S_OK) return false;
  SCRIPT_CACHE cache = nullptr;
  bool done = true;
  for (int i = 0; i < count && done; ++i) {
    const int start = items[std::size_t(i)].iCharPos, end = items[std::size_t(i) + 1].iCharPos;
    // One and a half times the units plus 16 is the buffer size Uniscribe recommends: 2 units get
    // 19 glyphs.
    const std::size_t room = std::size_t(end - start) * 3 / 2 + 16;
    std::vector<WORD> glyphs(room), clusters(static_cast<std::size_t>(end - start));
    std::vector<SCRIPT_VISATTR> attributes(room);
    int glyphCount = 0;
    // A copy, because ScriptShape may change the analysis, and ScriptPlace has to see the same
    // one.
    SCRIPT_ANALYSIS analysis = items[std::size_t(i)].a;
    done = ScriptShape(dc, &cache, text + start, end - start, int(room), &analysis, glyphs.data(), clusters.data(),
                       attributes.data(), &glyphCount) == S_OK;
    // At least one element, so that the pointers stay usable when shaping gave no glyphs.
    std::vector<int> advances(std::size_t(std::max(glyphCount, 1)));
    std::vector<GOFFSET> offsets(std::size_t(std::max(glyphCount, 1)));
    ABC abc{};
    done = done && ScriptPlace(dc, &cache, glyphs.data(), glyphCount, attributes.data(), &analysis, advances.data(),
                               offsets.data(), &abc) == S_OK;
    for (int g = 0; done && g < glyphCount; ++g) {
      shaped.glyphs.push_back(glyphs[std::size_t(g)]);
      shaped.advances.push_back(advances[std::size_t(g)]);
      shaped.width += advances[std::size_t(g)];
    }
  }
  ScriptFreeCache(&cache);
  return done;
}

// Takes the same choice as DrawRun, glyph advances for a fallback font and GDI's extent otherwise.
// If the two differed, the next run would start in the wrong place.
int RunWidth(HDC dc, const std::wstring& line, const cRun& run) {
  HGDIOBJ old = run.font ? SelectObject(dc, run.font) : nullptr;
  cShaped shaped;
  SIZE size{};
  if (run.font && Shape(dc, line.data() + run.start, int(run.length), shaped))
    size.cx = shaped.width;
  else
    GetTextExtentPoint32W(dc, line.data() + run.start, int(run.length), &size);
  if (old) SelectObject(dc, old);
  return size.cx;
}

// Expects the text alignment Draw sets, so that y is the baseline. When shaping fails or gives no
// glyphs, the letters are drawn as plain text in the run's font.
void DrawRun(HDC dc, int x, int baseline, const std::wstring& line, const cRun& run) {
  HGDIOBJ old = run.font ? SelectObject(dc, run.font) : nullptr;
  cShaped shaped;
  if (run.font && Shape(dc, line.data() + run.start, int(run.length), shaped) && !shaped.glyphs.empty())
    ExtTextOutW(dc, x, baseline, ETO_GLYPH_INDEX, nullptr, reinterpret_cast<const wchar_t*>(shaped.glyphs.data()),
                UINT(shaped.glyphs.size()), shaped.advances.data());
  else
    ExtTextOutW(dc, x, baseline, 0, nullptr, line.data() + run.start, UINT(run.length), nullptr);
  if (old) SelectObject(dc, old);
}

int LineWidth(cLayout& layout, const std::wstring& line) {
  int width = 0;
  for (const cRun& run : RunsOf(layout, line)) width += RunWidth(layout.dc, line, run);
  return width;
}

// Removes the last letter, a surrogate pair whole.
void DropLast(std::wstring& line) {
  if (line.empty()) return;
  line.pop_back();
  if (!line.empty() && High(line.back())) line.pop_back();
}

// The text as drawn: prefixes resolved, tabs as spaces.
std::wstring Plain(const wchar_t* text, int length, UINT format) {
  // "&File" becomes "File" and "a&&b" becomes "a&b"; a lone "&" at the very end is dropped.
  std::wstring plain;
  plain.reserve(std::size_t(length));
  for (int i = 0; i < length; ++i) {
    wchar_t c = text[i];
    if (!(format & DT_NOPREFIX) && c == L'&') {
      if (i + 1 >= length) break;
      c = text[++i];
    }
    plain += c == L'\t' ? L' ' : c;
  }
  return plain;
}

// The lines of the text: its own line breaks, then wrapped to the width when asked.
std::vector<std::wstring> Lines(cLayout& layout, const std::wstring& plain, UINT format, int width) {
  std::vector<std::wstring> given;
  if (format & DT_SINGLELINE) {
    // Each break character becomes a space, so "\r\n" leaves two.
    std::wstring one = plain;
    for (wchar_t& c : one)
      if (c == L'\r' || c == L'\n') c = L' ';
    given.push_back(one);
  } else {
    std::size_t start = 0;
    // Runs one step past the last letter so that the final piece is added too. Text ending in a
    // break therefore gives an empty last line, and empty text gives one empty line.
    for (std::size_t i = 0; i <= plain.size(); ++i)
      if (i == plain.size() || plain[i] == L'\n' || plain[i] == L'\r') {
        given.push_back(plain.substr(start, i - start));
        if (i + 1 < plain.size() && plain[i] == L'\r' && plain[i + 1] == L'\n') ++i;
        start = i + 1;
      }
  }
  if ((format & DT_SINGLELINE) || !(format & DT_WORDBREAK)) return given;
  std::vector<std::wstring> lines;
  for (const std::wstring& text : given) {
    std::size_t start = 0;
    // Tested at the end, so that an empty line still yields one empty piece and keeps its height.
    do {
      // The longest piece that fits, ended at a space when one is inside it.
      std::size_t end = start, space = std::wstring::npos;
      while (end < text.size()) {
        std::size_t next = end + (High(text[end]) && end + 1 < text.size() ? 2 : 1);
        // A piece takes at least one letter even when that is wider than the box; otherwise the
        // loop would never move on.
        if (end > start && LineWidth(layout, text.substr(start, next - start)) > width) break;
        if (text[end] == L' ') space = end;
        end = next;
      }
      // Breaks after the last space seen: if "one t" of "one two" fits, the piece goes back to
      // "one ", loses its trailing space, and the next starts at "two". A space at the very start
      // of a piece is no place to break.
      if (end < text.size() && space != std::wstring::npos && space > start) end = space + 1;
      std::wstring piece = text.substr(start, end - start);
      while (!piece.empty() && piece.back() == L' ' && end < text.size()) piece.pop_back();
      lines.push_back(piece);
      start = end;
    } while (start < text.size());
  }
  return lines;
}

// False when the DC has no font or its metrics cannot be read; both public callers then return 0.
// The layout is usable only after true.
bool Prepare(HDC dc, cLayout& layout) {
  HGDIOBJ current = GetCurrentObject(dc, OBJ_FONT);
  if (!current || GetObjectW(current, sizeof layout.base, &layout.base) == 0) return false;
  TEXTMETRICW metrics{};
  if (!GetTextMetricsW(dc, &metrics)) return false;
  layout.dc = dc;
  layout.lineHeight = metrics.tmHeight;
  layout.ascent = metrics.tmAscent;
  layout.candidates = Candidates(layout.base);
  return true;
}

}  // namespace

bool NeedsRuns(const wchar_t* text, int length) {
  if (!text) return false;
  if (length < 0) length = int(std::wcslen(text));
  // Stops one unit early, since a pair needs a following unit.
  for (int i = 0; i + 1 < length; ++i)
    if (High(text[i]) && Low(text[i + 1])) return true;
  return false;
}

int Width(HDC dc, const wchar_t* text, int length, UINT format) {
  if (!dc || !text) return 0;
  if (length < 0) length = int(std::wcslen(text));
  cLayout layout;
  if (!Prepare(dc, layout)) return 0;
  return LineWidth(layout, Plain(text, length, format | DT_SINGLELINE));
}

int Draw(HDC dc, const wchar_t* text, int length, RECT* rect, UINT format) {
  if (!dc || !text || !rect) return 0;
  if (length < 0) length = int(std::wcslen(text));
  if (!NeedsRuns(text, length)) return DrawTextW(dc, text, length, rect, format);
  cLayout layout;
  if (!Prepare(dc, layout)) return 0;
  const int boxWidth = rect->right - rect->left;
  std::vector<std::wstring> lines = Lines(layout, Plain(text, length, format), format, boxWidth);
  std::vector<int> widths;
  const bool cut = (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) != 0;
  for (std::wstring& line : lines) {
    // Measured with the same runs as the drawing below, since alignment uses this number.
    int width = LineWidth(layout, line);
    // With DT_CALCRECT the line keeps its full length, so the caller learns the room the whole
    // text needs.
    if (cut && width > boxWidth && !(format & DT_CALCRECT)) {
      while (!line.empty() && LineWidth(layout, line + L"...") > boxWidth) DropLast(line);
      // Added even when the line has been emptied, so a box narrower than the dots still gets
      // them.
      line += L"...";
      width = LineWidth(layout, line);
    }
    widths.push_back(width);
  }
  const int widest = widths.empty() ? 0 : *std::max_element(widths.begin(), widths.end());
  const int height = int(lines.size()) * layout.lineHeight;
  // Only the right and bottom edges change, and the DC is left before any drawing state is set.
  if (format & DT_CALCRECT) {
    rect->right = rect->left + widest;
    rect->bottom = rect->top + height;
    return height;
  }
  int top = rect->top;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER)
      top = rect->top + (rect->bottom - rect->top - layout.lineHeight) / 2;
    else if (format & DT_BOTTOM)
      top = rect->bottom - layout.lineHeight;
  }
  // Clip region and text alignment are changed below; RestoreDC gives the caller both back.
  const int saved = SaveDC(dc);
  if (!(format & DT_NOCLIP)) IntersectClipRect(dc, rect->left, rect->top, rect->right, rect->bottom);
  SetTextAlign(dc, TA_LEFT | TA_BASELINE | TA_NOUPDATECP);
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const std::wstring& line = lines[l];
    int x = rect->left;
    if (format & DT_CENTER)
      x = rect->left + (boxWidth - widths[l]) / 2;
    else if (format & DT_RIGHT)
      x = rect->right - widths[l];
    // All runs of a line share the ascent of the DC's font. With line height 16 and ascent 13, the
    // second baseline is at top + 29.
    const int baseline = top + int(l) * layout.lineHeight + layout.ascent;
    for (const cRun& run : RunsOf(layout, line)) {
      const int width = RunWidth(dc, line, run);
      DrawRun(dc, x, baseline, line, run);
      x += width;
    }
  }
  RestoreDC(dc, saved);
  // Counts from the box's top edge to the bottom of the text: the centred line above returns 3 +
  // 14 = 17.
  return top - rect->top + height;
}

}  // namespace TextRuns
