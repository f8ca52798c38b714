#pragma once
// The text layer: rich text as a list of one-line paragraphs with a font
// attribute per character. Attributes are shared through a reference-counted
// cache on the object, so a character holds one pointer.
//
// Text indexes count the characters of every paragraph in order plus one
// position per paragraph break: paragraphs "abc" and "de" have length 6, index
// 3 is the end of the first, 4 the start of the second.
//
// An attribute pointer may be null ("none", as a damaged document can leave
// it): it then stands for the paragraph's own attribute, or the default
// cFontStyle when that is none too. Nothing here dereferences it unresolved.
//
// Every edit lays the touched paragraphs out again at once (text_layout.cpp);
// the picture is redrawn lazily by Invalidate. The model is platform-free: the
// glyphs come from the text glyph source (text_glyphs.h) and, on Windows,
// complex scripts are shaped by Uniscribe (text_shaping_win.cpp).
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "document/picture_object.h"
#include "document/text/text_glyphs.h"
#include "foundation/rect.h"
#include "foundation/wide_string.h"
#include "raster/font_style.h"

struct tag_SCRIPT_ITEM;

namespace Morlaven {

class cMvText;

struct cTextAttributeEntry {
  cFontStyle style;
  std::int64_t useCount = 0;
};
using tTextAttributeCache = std::list<cTextAttributeEntry>;

// The first entry equal to style gains a use; without one a copy of style is
// appended with count 1. The entry stays where it is until its last release.
cTextAttributeEntry* TextAttrCacheAcquire(tTextAttributeCache& cache, const cFontStyle& style);
// One use less; the entry is removed at 0. A null entry is ignored.
void TextAttrCacheRelease(tTextAttributeCache& cache, cTextAttributeEntry* entry);
void TextAttrCacheClear(tTextAttributeCache& cache);

// The style an attribute stands for: the entry's, else the fallback's, else
// the default style. Never null.
const cFontStyle& TextResolveAttribute(const cTextAttributeEntry* entry, const cTextAttributeEntry* fallback);
// The default cFontStyle, shared.
const cFontStyle& TextDefaultStyle();

class cTextRun;

// One laid-out glyph: pen position relative to the paragraph origin (the start
// of its baseline), ink box relative to the pen.
struct cTextGlyph {
  std::uint16_t code = 0;                // glyph index when shaped, else the character
  const cFontStyle* attribute = nullptr; // resolved; never null once laid out
  float x = 0, y = 0;
  cRect ink;
  float advanceX = 0, advanceY = 0;
  cTextRun* run = nullptr;               // null for a glyph laid out by character
  std::int32_t du = 0, dv = 0;           // shaping offset
};

// One Uniscribe item of a shaped paragraph, in visual order. The platform
// part owns an information context, a font and a script cache; Release frees
// them once, and destruction releases. Natively there are never runs.
class cTextRun {
 public:
  cTextRun();
  ~cTextRun();
  cTextRun(const cTextRun&) = delete;
  cTextRun& operator=(const cTextRun&) = delete;

  // Frees the context, the font and the script cache and empties the glyphs;
  // harmless on a released run.
  void Release();
  // Windows only (text_shaping_win.cpp): shapes the item of the paragraph's
  // text with the attribute's face, then "Tahoma", "Arial" and "돋움". False
  // (released) when the item's script needs no shaping or no face has its
  // glyphs; true with context, font and glyphs kept.
  bool ShapeWithFallback(const char16_t* text, const tag_SCRIPT_ITEM& item, std::int32_t length,
                         const cFontStyle& attribute);
  bool IsShaped() const { return glyphCount > 0; }

  std::int32_t firstChar = 0;
  std::int64_t charCount = 0;
  std::int64_t firstGlyph = 0;
  std::vector<std::uint16_t> clusters;  // per character: glyph within the run
  std::vector<std::uint16_t> glyphs;
  std::int32_t glyphCount = 0;
  std::uint8_t rightToLeft = 0;
  cTextFontMetrics metrics;  // of the run's font, once shaped

  struct cPlatform;
  std::unique_ptr<cPlatform> platform;
};

class cTextParagraph {
 public:
  enum Alignment : std::int32_t { Left = 0, Centre = 1, Right = 2, Both = 3 };

  explicit cTextParagraph(cMvText* textOwner) : owner(textOwner) {}
  // Releases its attributes in the owner's cache and its runs.
  ~cTextParagraph();
  cTextParagraph(const cTextParagraph&) = delete;
  cTextParagraph& operator=(const cTextParagraph&) = delete;

  std::int64_t Length() const { return static_cast<std::int64_t>(text.GetLength()); }
  // The resolved attribute of character i (the own one for none).
  const cFontStyle& CharStyle(std::int64_t i) const;
  const cFontStyle& OwnStyle() const { return TextResolveAttribute(ownAttribute, nullptr); }

  std::int32_t alignment = Left;
  cTextAttributeEntry* ownAttribute = nullptr;
  Container::cWideString text;
  std::vector<cTextAttributeEntry*> attributes;
  std::vector<std::unique_ptr<cTextRun>> runs;
  std::vector<cTextGlyph> glyphs;
  cMvText* owner = nullptr;
  cRect extents;
  cRect inkBounds;
  // Grows at each layout, so that a redraw can tell which paragraphs changed.
  std::uint64_t revision = 0;
};

// Visits ranges of paragraphs (selection drawing and collection).
class cMvParagraphMethod {
 public:
  virtual ~cMvParagraphMethod() = default;
  virtual bool Visit(cTextParagraph& paragraph, std::int64_t first, std::int64_t end, cPoint origin) = 0;
};

// Visits characters; may replace *entry (release the old one and acquire the
// new one in the owner's cache). False skips the rest of the paragraph.
class cMvCharMethod {
 public:
  virtual ~cMvCharMethod() = default;
  virtual bool Visit(char16_t* character, cTextAttributeEntry** entry) = 0;
};

// A caret rectangle and whether the text there runs right to left.
struct cTextCaret {
  cRect rect;
  std::uint8_t rightToLeft = 0;
};

class cMvText : public cMvGraphic {
 public:
  enum CaretMove : std::int32_t {
    kCaretLeft = 0, kCaretRight, kCaretUp, kCaretDown, kCaretLineStart, kCaretLineEnd, kCaretTextStart,
    kCaretTextEnd,
  };

  cMvText() = default;
  // A deep copy with its own cache; it keeps the layout and shares the picture,
  // so its first redraw draws only what changed after the copy.
  cMvText(const cMvText& other);
  ~cMvText() override;

  std::unique_ptr<cMvObject> Clone() const override;
  // Computes the bounds and, when dirty, redraws the picture; then the style cache.
  void Invalidate() override;
  cPoint GetPictureSize() const override { return {bounds.Width(), bounds.Height()}; }
  // Scales the font sizes so that the picture gets this size; a negative side
  // mirrors through the sign of the scale.
  void SetSize(std::int32_t width, std::int32_t height) override;
  // Font sizes by new / old canvas size, then position and style.
  void Resize(cPoint newSize, cPoint oldSize, int quality) override;
  // Folds the magnitude of the scale into the font sizes.
  void BakeTransform(std::uint32_t color) override;
  bool Crop(const cRect&) override { return true; }
  std::int32_t TypeNumber() const override { return kMvTypeText; }

  // --- editing (indexes are text indexes; negative ones count as 0) ---
  // Each edit lays the touched paragraphs out again and marks the object
  // changed; indexes beyond the text are tolerated as each call says.

  // An empty paragraph with the default attribute; vertical and dirty become 0.
  void AppendDefaultParagraph();
  // A line feed starts a new paragraph (a carriage return right before it is
  // dropped; any other stays a character). attribute null: that of the
  // character at the index, or the paragraph's own at its end. Beyond the text
  // (or without paragraphs) the text goes into a new last paragraph.
  void InsertText(std::int64_t index, const char16_t* text, const cFontStyle* attribute = nullptr);
  // Nothing when from >= to or from lies beyond the text; a range over a
  // break joins the paragraphs; to may lie beyond the text.
  void DeleteText(std::int64_t from, std::int64_t to);
  // Nothing at a paragraph end or beyond the text; attribute null keeps it.
  void ReplaceChar(std::int64_t index, char16_t character, const cFontStyle* attribute = nullptr);
  // The masked fields of style on every character of the range, and on a
  // paragraph's own attribute when the range reaches its end.
  void SetAttributeRange(std::int64_t from, std::int64_t to, const cFontStyle& style, std::uint32_t mask);
  // Edits every cache entry in place: equal entries may exist afterwards.
  void SetAttributeAll(const cFontStyle& style, std::uint32_t mask);
  // Every paragraph overlapping the range (one whose end equals from counts);
  // none beyond the text.
  void SetAlignment(std::int64_t from, std::int64_t to, std::int32_t alignment);
  void SetAlignmentAll(std::int32_t alignment);
  // Nothing without paragraphs.
  void SetFirstParagraphAttr(const cFontStyle& style);
  std::int64_t GetLength() const;
  // The range's characters with "\r\n" for each break inside it; its length.
  std::int64_t GetText(std::int64_t from, std::int64_t to, Container::cWideString& out) const;
  // At a paragraph end the last character's, or the own one when it is empty;
  // beyond the text the last paragraph's own. Null only without paragraphs;
  // none resolves as everywhere.
  const cFontStyle* GetCharAttrAt(std::int64_t index) const;
  // Deletes every paragraph and empties the cache.
  void ClearText();
  // A new object at the split paragraph's origin (lowered by its first line's
  // leading and ascent) that takes the characters from the index to the
  // paragraph's end and every following paragraph with their attributes;
  // beyond the text, one empty paragraph with the last one's own attribute.
  std::unique_ptr<cMvText> SplitOff(std::int64_t index);
  // Calls the method for each paragraph with start < to and end >= from, with
  // max(from - start, 0), to - start and its origin. Always true.
  bool ApplyParagraphMethod(std::int64_t from, std::int64_t to, cMvParagraphMethod& method);
  // Calls the method for the range's characters that have a glyph outline; a
  // false answer skips the rest of that paragraph. Always true.
  bool ApplyCharMethod(std::int64_t from, std::int64_t to, cMvCharMethod& method);
  // When the cache is not consistent: every attribute moves to the first
  // entry equal to it, the uses are counted again and unused entries dropped.
  void CompactAttributeCache();
  // Each attribute equals an entry and each entry's count is the number of
  // attributes whose first equal entry it is (none counts for nothing).
  bool IsAttributeCacheConsistent() const;

  // --- layout (text_layout.cpp) ---
  // The origin of the paragraph after paragraph i placed at origin.
  cPoint NextParagraphOrigin(std::size_t i, cPoint origin) const;
  cRect ComputeBounds() const;
  // False without paragraphs.
  bool GetCaretRect(std::int64_t index, cTextCaret& caret);
  bool GetCaretRectClamped(std::int64_t index, cTextCaret& caret) { return GetCaretRect(index, caret); }
  std::int64_t CharIndexAtPoint(cPoint point);
  std::int64_t MoveCaret(std::int64_t index, std::int32_t kind);

  // The paragraph holding a text index and its start; -1 beyond the text.
  std::int64_t FindParagraph(std::int64_t index, std::int64_t& start) const;
  // Marks the object changed: dirty, new bounds, picture offset, render pending.
  void MarkChanged();

  std::vector<std::unique_ptr<cTextParagraph>> paragraphs;
  std::uint8_t vertical = 0;
  cRect bounds;
  std::uint8_t dirty = 0;
  tTextAttributeCache attributeCache;

  // What the picture shows: each paragraph as last drawn, in picture coordinates.
  // A redraw with the same top left and places draws only the changed paragraphs'
  // area again, and what grown bounds add.
  struct cDrawnParagraph {
    const cTextParagraph* paragraph = nullptr;
    std::uint64_t revision = 0;
    std::int32_t alignment = 0;
    cPoint origin;
    cRect ink;
  };
  std::vector<cDrawnParagraph> drawn;

 private:
  void RelayoutAll();
  // Draws again only what changed since the picture was drawn; false when the
  // picture must be drawn whole (a moved top left, moved paragraphs, another count).
  bool RedrawChanged(const std::vector<cDrawnParagraph>& now);
  // Draws the picture's area again from every paragraph that reaches it; false when
  // the part cannot be made.
  bool RedrawArea(const std::vector<cDrawnParagraph>& now, const cRect& area);
};

// --- paragraph layout (text_layout.cpp) ---
void TextParagraphMeasure(cTextParagraph& paragraph);
void TextParagraphShape(cTextParagraph& paragraph);
void TextParagraphPlaceGlyphs(cTextParagraph& paragraph);
cRect TextParagraphAlignRect(const cTextParagraph& paragraph, const cRect& rect, cPoint origin);
void TextParagraphDraw(const cTextParagraph& paragraph, Painter::cPicture& picture, cPoint origin);
// Caret of character position p (0 to length) at the paragraph origin.
cTextCaret TextParagraphGetCaretRect(cTextParagraph& paragraph, std::int64_t p, cPoint origin);
std::int64_t TextParagraphCharIndexAtX(cTextParagraph& paragraph, std::int32_t x, cPoint origin);
// The glyph record of position p; the record count or more at the end.
std::int64_t TextParagraphGlyphIndexOfChar(const cTextParagraph& paragraph, std::int64_t p);

// A glyph laid out by character from the glyph source (zero boxes and
// advances when the source has no outline for it), and the ink box of glyph
// metrics: floor of left and top, ceiling of right and bottom plus 1.
cTextGlyph TextCharacterGlyph(const cFontStyle& style, char16_t character);
cRect TextGlyphInkBox(const GDI::cGlyphMetrics& metrics);

// The Uniscribe path of shaping (Windows; natively false): when the text is
// complex and the script properties are recorded, fills the runs and the glyph
// records' codes, attributes, runs, ink boxes, advances and offsets; false
// leaves both empty for the character path.
bool TextParagraphShapeComplex(cTextParagraph& paragraph);
// A shaped glyph's metrics and outline, read again from its run's font.
bool TextRunGlyphOutline(const cTextRun& run, const cTextGlyph& glyph, GDI::cGlyphMetrics& metrics,
                         GDI::cGlyphOutline* outline);

}  // namespace Morlaven
