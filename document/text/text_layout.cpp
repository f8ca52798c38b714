// Paragraph layout, stacking, bounds, drawing, carets and hits. Platform-free:
// measures and outlines come from the text glyph source, shaped glyphs from
// their Uniscribe run (text_shaping_win.cpp).
#include <algorithm>
#include <cstring>
#include <new>
#include <cmath>

#include "document/text/text.h"
#include "raster/channel.h"
#include "raster/fill.h"
#include "raster/rasterizer.h"

namespace Morlaven {

namespace {

// Coordinate sums are made in 64 bits and saturated here instead of wrapping: 2147483647 + 1 stays
// 2147483647.
std::int32_t Clamp32(std::int64_t v) { return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); }

// Float to int, truncating or rounding down, saturated.
std::int32_t TruncInt(float v) {
  // NaN fails both comparisons below and would reach the cast, which is undefined for it.
  if (std::isnan(v)) return 0;
  // As a float this literal rounds up to 2147483648, so whatever passes both tests fits the
  // integer.
  if (v >= 2147483647.0f) return INT32_MAX;
  if (v <= -2147483648.0f) return INT32_MIN;
  return std::int32_t(v);
}
// Flooring comes before the cast, as truncation alone would pull negatives towards zero: -0.5 must
// give -1, not 0.
std::int32_t FloorInt(float v) { return TruncInt(std::floor(v)); }
std::int32_t CeilInt(float v) { return TruncInt(std::ceil(v)); }

}  // namespace

// The right and bottom edges round up and gain a spare pixel: left 0.3 and right 7.2 give 0 and 9.
cRect TextGlyphInkBox(const GDI::cGlyphMetrics& m) {
  return {FloorInt(m.left), FloorInt(m.top), Clamp32(std::int64_t(CeilInt(m.right)) + 1),
          Clamp32(std::int64_t(CeilInt(m.bottom)) + 1)};
}

namespace {

// Room for a text's picture to grow into as its lines get longer: its size again,
// at most 8 MiB.
std::size_t GrowthRoom(const cRect& bounds) {
  // Four bytes a pixel: 1000 by 500 asks for 2,000,000 bytes, while 2000 by 2000 would need
  // 16,000,000 and is capped. Both callers rule out empty bounds before the unsigned casts.
  return std::min<std::size_t>(std::size_t(bounds.Width()) * std::size_t(bounds.Height()) * 4, std::size_t(8) << 20);
}

cRect Offset(const cRect& r, std::int64_t dx, std::int64_t dy) {
  return {Clamp32(r.left + dx), Clamp32(r.top + dy), Clamp32(r.right + dx), Clamp32(r.bottom + dy)};
}

// Text metrics of one style at a time: glyphs in a row mostly share it.
class cMetricsMemo {
 public:
  // The reference points at the memo's single slot, so a call with another style overwrites what
  // it shows. When the font cannot be made, zero measures are kept and returned for that style.
  const cTextFontMetrics& Get(const cFontStyle& style) {
    if (!m_valid || !(m_style == style)) {
      m_style = style;
      m_metrics = cTextFontMetrics{};
      GetTextGlyphSource().GetFontMetrics(style, m_metrics);
      m_valid = true;
    }
    return m_metrics;
  }

 private:
  bool m_valid = false;
  cFontStyle m_style;
  cTextFontMetrics m_metrics;
};

}  // namespace

cTextGlyph TextCharacterGlyph(const cFontStyle& style, char16_t c) {
  cTextGlyph g;
  g.code = c;
  // The glyph keeps a pointer to the style, so the style must outlive it.
  g.attribute = &style;
  GDI::cGlyphMetrics m;
  // A null outline asks for metrics alone. On failure the glyph is still returned, with its
  // default ink and advance, so character and glyph counts stay equal.
  if (GetTextGlyphSource().GetGlyphOutlines(style, c, m, nullptr)) {
    g.ink = TextGlyphInkBox(m);
    g.advanceX = m.advanceX;
    g.advanceY = m.advanceY;
  }
  return g;
}

namespace {

// Makes one glyph per character and no runs, which lets TextParagraphGlyphIndexOfChar return a
// position unchanged as its glyph index.
void LayOutByCharacter(cTextParagraph& p) {
  p.runs.clear();
  p.glyphs.clear();
  const std::int64_t n = p.Length();
  p.glyphs.reserve(std::size_t(n));
  for (std::int64_t i = 0; i < n; ++i) p.glyphs.push_back(TextCharacterGlyph(p.CharStyle(i), p.text[std::size_t(i)]));
}

// Pen positions; kerning and tracking are whole numbers for shaped glyphs, or
// for every glyph when truncateAll.
void PlacePens(cTextParagraph& p, bool truncateAll) {
  float penX = 0, penY = 0;
  for (cTextGlyph& g : p.glyphs) {
    const cFontStyle& a = *g.attribute;
    const float w = a.Width, h = a.Size;
    const bool shaped = g.run != nullptr;
    const bool whole = truncateAll || shaped;
    // Kerning moves the pen before the glyph and tracking after its advance, both in hundredths of
    // the style's width. At width 10, kerning 25 gives 2.5, or 2 when whole numbers are wanted.
    float kerning = float(a.Kerning) * w / 100.0f;
    float tracking = float(a.Tracking) * w / 100.0f;
    if (whole) {
      kerning = std::trunc(kerning);
      tracking = std::trunc(tracking);
    }
    penX += kerning;
    g.x = penX;
    g.y = penY;
    if (shaped) {
      // A shaped glyph's own offsets move only that glyph, never the pen for those after it. A
      // zero height skips the division and leaves g.x at the pen.
      if (h != 0) g.x = penX + float(g.du) * w / h;
      g.y = penY + float(g.dv);
    }
    penX += g.advanceX + tracking;
    penY += g.advanceY;
  }
}

const cTextFontMetrics& GlyphMetrics(const cTextGlyph& g, cMetricsMemo& memo) {
  if (g.run && g.run->IsShaped()) return g.run->metrics;
  return memo.Get(*g.attribute);
}

cTextCaret CaretRect(cTextParagraph& p, std::int64_t pos, cPoint o, cMetricsMemo& memo) {
  const std::int64_t len = p.Length();
  // A paragraph without glyphs is laid out here by character, which is why p is not const. Its
  // extents are not measured again, so alignment below uses those it already has.
  if (p.glyphs.empty() && len > 0) {
    LayOutByCharacter(p);
    PlacePens(p, false);
  }
  pos = std::clamp<std::int64_t>(pos, 0, len);
  const std::int64_t count = std::int64_t(p.glyphs.size());
  const std::int64_t g = TextParagraphGlyphIndexOfChar(p, pos);
  cTextCaret caret;
  // The index falls outside the glyphs at the paragraph's end, or is -1 when a run has no cluster
  // for the character. Both cases go on to the end caret below.
  if (g >= 0 && g < count) {
    const cTextGlyph& G = p.glyphs[std::size_t(g)];
    const cTextFontMetrics& m = memo.Get(*G.attribute);
    // The box spans the glyph's advance and the font's height, a pixel wider on each side: x 10.4
    // with advance 7.3 gives left 9 and right 18.
    const cRect r{Clamp32(std::int64_t(FloorInt(G.x)) - 1), Clamp32(std::int64_t(FloorInt(G.y - float(m.ascent))) - 1),
                  Clamp32(std::int64_t(FloorInt(G.x + G.advanceX)) + 1),
                  Clamp32(std::int64_t(CeilInt(G.y + float(m.descent))) + 1)};
    caret.rect = TextParagraphAlignRect(p, r, o);
    caret.rightToLeft = G.run ? G.run->rightToLeft : 0;
    return caret;
  }
  // The paragraph end.
  float ex = 0, ey = 0;
  // An empty paragraph has no character to take a style from, so its own style sizes the caret.
  const cFontStyle* style = &p.OwnStyle();
  if (len > 0) {
    style = &p.CharStyle(len - 1);
    const std::int64_t last = TextParagraphGlyphIndexOfChar(p, len - 1);
    if (last >= 0 && last < count) {
      const cTextGlyph& G = p.glyphs[std::size_t(last)];
      // Right-to-left text ends at the left edge of its last character's glyph, other text after
      // the advance.
      if (G.run && G.run->rightToLeft) {
        ex = G.x;
        ey = G.y;
      } else {
        ex = G.x + G.advanceX;
        ey = G.y + G.advanceY;
      }
    }
  }
  const cTextFontMetrics& m = memo.Get(*style);
  const std::int32_t x = TruncInt(ex), y = TruncInt(ey);
  // The end caret has no glyph to cover, so it takes the average character width, without padding:
  // an end at 42.8 with average width 6 gives 42 to 48.
  const cRect r{x, Clamp32(std::int64_t(y) - m.ascent), Clamp32(std::int64_t(x) + m.averageWidth),
                Clamp32(std::int64_t(y) + m.descent)};
  caret.rect = TextParagraphAlignRect(p, r, o);
  return caret;
}

// Tries the characters in text order, so where padded boxes overlap the earlier character wins.
std::int64_t CharIndexAtX(cTextParagraph& p, std::int32_t x, cPoint o, cMetricsMemo& memo) {
  const std::int64_t len = p.Length();
  for (std::int64_t i = 0; i < len; ++i) {
    const cTextCaret c = CaretRect(p, i, o, memo);
    const cRect& r = c.rect;
    if (r.left <= x && x < r.right) {
      // The half that was hit decides the side: in a box from 9 to 18 the middle is 13, so x 13
      // gives i and x 14 gives i + 1. Right-to-left characters swap the halves.
      const std::int32_t middle = std::int32_t((std::int64_t(r.left) + r.right) / 2);
      const bool past = c.rightToLeft ? x < middle : middle < x;
      return past ? i + 1 : i;
    }
  }
  // No box holds x, so the answer is one end of the paragraph. The last character's direction
  // decides which end lies to the left.
  const bool rtl = len > 0 && CaretRect(p, len - 1, o, memo).rightToLeft;
  const bool before = std::int64_t(x) < std::int64_t(p.extents.left) + o.x;
  if (rtl) return before ? len : 0;
  return before ? 0 : len;
}

}  // namespace

// --- shaping, placing, measuring ---

void TextParagraphShape(cTextParagraph& p) {
  p.glyphs.clear();
  p.runs.clear();
  // When complex shaping declines, the fallback clears glyphs and runs again, so nothing from the
  // attempt is mixed into the plain layout.
  if (!TextParagraphShapeComplex(p)) LayOutByCharacter(p);
  PlacePens(p, false);
}

// Moves the existing glyphs without shaping them again or touching the extents. Unlike
// TextParagraphShape, it also truncates kerning and tracking for unshaped glyphs.
void TextParagraphPlaceGlyphs(cTextParagraph& p) { PlacePens(p, true); }

void TextParagraphMeasure(cTextParagraph& p) {
  // RedrawChanged compares revisions, so measuring marks the paragraph as changed even if its
  // layout comes out the same.
  ++p.revision;
  TextParagraphShape(p);
  p.extents = cRect();
  p.inkBounds = cRect();
  cMetricsMemo memo;
  // An empty paragraph still needs height to stack: leading 20, ascent 12 and descent 3 give top
  // -32 and bottom 3, with no width and no ink.
  if (p.glyphs.empty()) {
    const cFontStyle& own = p.OwnStyle();
    const cTextFontMetrics& m = memo.Get(own);
    p.extents.top = Clamp32(-std::int64_t(own.Leading) - m.ascent);
    p.extents.bottom = m.descent;
    return;
  }
  bool anyInk = false;
  for (const cTextGlyph& g : p.glyphs) {
    const cRect box = Offset(g.ink, FloorInt(g.x), FloorInt(g.y));
    if (!RectIsEmpty(box)) {
      // The first box is copied rather than united, so the default rectangle at the origin cannot
      // stretch the ink.
      if (!anyInk)
        p.inkBounds = box;
      else
        RectUnionInPlace(p.inkBounds, box);
      anyInk = true;
    }
    const cTextFontMetrics& m = GlyphMetrics(g, memo);
    const std::int64_t y = TruncInt(g.y);
    // The extents start at zero and only grow, so left stays 0. Tracking after the last glyph is
    // not counted in the right edge.
    p.extents.top = std::min(p.extents.top, Clamp32(y - g.attribute->Leading - m.ascent));
    p.extents.bottom = std::max(p.extents.bottom, Clamp32(y + m.descent));
    p.extents.right = std::max(p.extents.right, TruncInt(g.advanceX + g.x));
  }
  // Without this test the margin would turn an inkless paragraph's empty box into one from -1 to
  // 1.
  if (anyInk)
    p.inkBounds = {Clamp32(std::int64_t(p.inkBounds.left) - 1), Clamp32(std::int64_t(p.inkBounds.top) - 1),
                   Clamp32(std::int64_t(p.inkBounds.right) + 1), Clamp32(std::int64_t(p.inkBounds.bottom) + 1)};
}

// The origin is the anchor: left-aligned text starts there, centred text straddles it and
// right-aligned text ends there. An extent 101 wide moves left by 50 when centred and by 101 when
// right-aligned.
cRect TextParagraphAlignRect(const cTextParagraph& p, const cRect& r, cPoint o) {
  const std::int64_t w = std::int64_t(p.extents.right) - p.extents.left;
  std::int64_t dx = o.x;
  if (p.alignment == cTextParagraph::Centre)
    dx -= w / 2;
  else if (p.alignment == cTextParagraph::Right)
    dx -= w;
  return Offset(r, dx, o.y);
}

// --- stacking and bounds ---

cPoint cMvText::NextParagraphOrigin(std::size_t i, cPoint o) const {
  if (i >= paragraphs.size()) return o;
  const cTextParagraph& p = *paragraphs[i];
  const cRect a = TextParagraphAlignRect(p, p.extents, {0, 0});
  // Vertical paragraphs advance leftwards by their width, keeping y.
  if (vertical) return {Clamp32(std::int64_t(o.x) - (std::int64_t(a.right) - a.left)), o.y};
  // The next paragraph's top touches this one's bottom: bottom 3 and next top -32 give a step of
  // 35. After the last paragraph only its own bottom counts.
  std::int64_t step = a.bottom;
  if (i + 1 < paragraphs.size()) {
    const cTextParagraph& next = *paragraphs[i + 1];
    step -= TextParagraphAlignRect(next, next.extents, {0, 0}).top;
  }
  return {o.x, Clamp32(std::int64_t(o.y) + step)};
}

cRect cMvText::ComputeBounds() const {
  cRect result;
  bool any = false;
  cPoint origin{0, 0};
  for (std::size_t i = 0; i < paragraphs.size(); ++i) {
    const cTextParagraph& p = *paragraphs[i];
    const cRect r = TextParagraphAlignRect(p, p.inkBounds, origin);
    // The moved box is tested as well, since saturation in Offset can flatten it.
    if (!RectIsEmpty(p.inkBounds) && !RectIsEmpty(r)) {
      if (!any)
        result = r;
      else
        RectUnionInPlace(result, r);
      any = true;
    }
    origin = NextParagraphOrigin(i, origin);
  }
  return result;
}

// --- drawing ---

void cMvText::Invalidate() {
  // The bounds come first because the paragraph origins below are derived from them.
  bounds = ComputeBounds();
  if (dirty) {
    // Each paragraph's place and ink in picture coordinates.
    std::vector<cDrawnParagraph> now(paragraphs.size());
    // Puts the bounds' top left at pixel 0, 0: a left bound of -5 starts the paragraphs at x 5.
    cPoint origin{-bounds.left, -bounds.top};
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
      const cTextParagraph& p = *paragraphs[i];
      now[i] = {&p, p.revision, p.alignment, origin,
                RectIsEmpty(p.inkBounds) ? cRect() : TextParagraphAlignRect(p, p.inkBounds, origin)};
      origin = NextParagraphOrigin(i, origin);
    }
    if (!RedrawChanged(now)) {
      // A text drawn again is likely being edited: its picture gets room to grow.
      Painter::cPicture made;
      if (!RectIsEmpty(bounds) &&
          made.ResizeKeepingTopLeft(bounds.Width(), bounds.Height(), picture.IsEmpty() ? 0 : GrowthRoom(bounds))) {
        for (std::size_t i = 0; i < paragraphs.size(); ++i) TextParagraphDraw(*paragraphs[i], made, now[i].origin);
        picture = std::move(made);
      } else {
        // Nothing to show, or a picture too large to be made.
        picture.Free();
        // An empty record matches no later list of paragraphs, so nothing is taken as already
        // drawn.
        now.clear();
      }
    }
    // The record must describe the pixels now in the picture, as the next RedrawChanged compares
    // against it.
    drawn = std::move(now);
    dirty = 0;
  }
  pictureOffset = {bounds.left, bounds.top};
  MarkStyleDirty();
  BuildStyleCache();
  needsRender = 0;
}

// Returns true once the picture is up to date. On false, Invalidate draws the whole text into a
// new picture.
bool cMvText::RedrawChanged(const std::vector<cDrawnParagraph>& now) {
  if (drawn.size() != now.size() || picture.IsEmpty() || vertical || RectIsEmpty(bounds)) return false;
  cRect area;
  bool any = false;
  for (std::size_t i = 0; i < now.size(); ++i) {
    const cDrawnParagraph& a = drawn[i];
    const cDrawnParagraph& b = now[i];
    // Kept pixels are only valid while the same paragraphs sit at the same places, so a moved or
    // replaced one needs a whole redraw.
    if (a.paragraph != b.paragraph || a.origin != b.origin) return false;
    if (a.revision == b.revision && a.alignment == b.alignment && a.ink == b.ink) continue;
    // The old ink has to be erased and the new ink painted, so the area covers both.
    for (const cRect& r : {a.ink, b.ink}) {
      if (RectIsEmpty(r)) continue;
      if (!any) area = r;
      else RectUnionInPlace(area, r);
      any = true;
    }
  }
  // Bounds that grew or shrank at the right or bottom (every paragraph kept its
  // origin, so the top left stayed): the kept pixels move over. The bounds are the
  // union of the inks, so what they gained lies in the changed paragraphs' ink.
  // A copy's picture is shared with its original until this first write, which
  // makes it its own with room to grow.
  if (picture.width != bounds.Width() || picture.height != bounds.Height() || picture.IsShared()) {
    if (!picture.ResizeKeepingTopLeft(bounds.Width(), bounds.Height(), GrowthRoom(bounds))) return false;
  }
  if (!any) return true;
  // A little room for ink that rounds beyond the measured box.
  area = {area.left - 2, area.top - 2, area.right + 2, area.bottom + 2};
  // The added room can reach outside the picture, and the row copy in RedrawArea needs an area
  // that lies within it.
  RectIntersectInPlace(area, cRect(0, 0, picture.width, picture.height));
  return RectIsEmpty(area) || RedrawArea(now, area);
}

bool cMvText::RedrawArea(const std::vector<cDrawnParagraph>& now, const cRect& area) {
  // The area again from every paragraph whose ink reaches it, in order, as a whole redraw would.
  Painter::cPicture part;
  if (!part.Create32(area.Width(), area.Height())) return false;
  // The part starts blank, so copying it over the picture also removes old ink.
  part.Fill(0);
  for (std::size_t i = 0; i < now.size(); ++i) {
    cRect ink = now[i].ink;
    if (RectIsEmpty(ink)) continue;
    // Unchanged paragraphs are drawn too where their ink reaches the area, because the copy
    // replaces all its pixels.
    ink = {ink.left - 2, ink.top - 2, ink.right + 2, ink.bottom + 2};
    RectIntersectInPlace(ink, area);
    if (RectIsEmpty(ink)) continue;
    // Origins move from picture to part coordinates: origin x 100 with the area's left at 40
    // becomes 60.
    TextParagraphDraw(*paragraphs[i], part, {now[i].origin.x - area.left, now[i].origin.y - area.top});
  }
  // Running out of memory partway returns false, and the whole redraw that follows replaces any
  // rows already copied.
  try {
    for (std::int32_t y = 0; y < part.height; ++y)
      std::memcpy(picture.Row(area.top + y) + std::ptrdiff_t(area.left) * 4, part.Row(y),
                  std::size_t(part.width) * 4);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void TextParagraphDraw(const cTextParagraph& p, Painter::cPicture& picture, cPoint o) {
  if (RectIsEmpty(p.inkBounds)) return;
  // This is the shift TextParagraphAlignRect applies, so the drawn ink lands where the bounds were
  // measured.
  const std::int64_t w = std::int64_t(p.extents.right) - p.extents.left;
  std::int64_t ox = o.x;
  if (p.alignment == cTextParagraph::Centre)
    ox -= w / 2;
  else if (p.alignment == cTextParagraph::Right)
    ox -= w;
  const float fx = float(ox), fy = float(o.y);
  cTextGlyphSource& source = GetTextGlyphSource();
  // A glyph lands within a few pixels of its ink box at its pen; one that lands
  // wholly outside the picture (a redraw of a part) leaves it as it is.
  constexpr std::int64_t kReach = 4;
  const cRect& into = picture.rect;
  for (const cTextGlyph& g : p.glyphs) {
    const std::int64_t px = FloorInt(fx + g.x), py = FloorInt(fy + g.y);
    // With the picture's left at 0, a pen at -12 and an ink right of 8, the reach of 4 gives
    // exactly 0, and the glyph is skipped.
    if (px + g.ink.right + kReach <= into.left || px + g.ink.left - kReach >= into.right ||
        py + g.ink.bottom + kReach <= into.top || py + g.ink.top - kReach >= into.bottom)
      continue;
    GDI::cGlyphMetrics m;
    GDI::cGlyphOutline outline;
    // A glyph in a run gets its outline through that run, any other by style and character code.
    const bool got = g.run ? TextRunGlyphOutline(*g.run, g, m, &outline)
                           : source.GetGlyphOutlines(*g.attribute, g.code, m, &outline);
    const std::int32_t cw = g.ink.Width(), ch = g.ink.Height();
    Painter::cChannel channel;
    if (got && outline.data && cw > 0 && ch > 0 && channel.CreateFilled(cw, ch, 0)) {
      Painter::cRasterizer rasterizer;
      rasterizer.Reset({cw, ch});
      // Moves the ink box's top left to the channel's 0, 0: an ink left of -2 shifts the outline
      // right by 2.
      cPoint shift{-g.ink.left, -g.ink.top};
      rasterizer.AddGlyphOutline(outline.data, std::size_t(outline.size), shift);
      Painter::cChannelFill fill;
      fill.fillRule = 0;  // even-odd
      rasterizer.Render({0, 0}, &channel, fill);
      // The sum is floored once, while the measured box floors its parts: 0.6 + 10.6 draws at 11
      // but measures at 0 + 10. The margins around ink cover this pixel.
      picture.FillThroughChannel({FloorInt(m.left + fx + g.x), FloorInt(m.top + fy + g.y)}, g.attribute->Color,
                                 channel, {0, 0, cw, ch});
    }
    // Freed outside the test, since an outline may have been returned even when nothing was drawn.
    outline.Free();
  }
}

// --- carets and hits ---

std::int64_t TextParagraphGlyphIndexOfChar(const cTextParagraph& p, std::int64_t pos) {
  if (p.runs.empty()) return pos;
  for (const auto& run : p.runs) {
    if (pos >= run->firstChar && pos < run->firstChar + run->charCount) {
      const std::int64_t i = pos - run->firstChar;
      // Clusters map a character's offset in the run to a glyph in the run. With firstChar 5 and
      // firstGlyph 4, position 7 reads clusters[2]; a value of 1 there gives glyph 5.
      if (run->IsShaped()) return std::size_t(i) < run->clusters.size() ? run->firstGlyph + run->clusters[std::size_t(i)] : -1;
      return run->firstGlyph + i;
    }
  }
  const cTextRun& last = *p.runs.back();
  // A position in none of the runs gives the index just after the last run's glyphs, which
  // CaretRect treats as the paragraph's end.
  return last.firstGlyph + (last.IsShaped() ? last.glyphCount : last.charCount);
}

cTextCaret TextParagraphGetCaretRect(cTextParagraph& p, std::int64_t pos, cPoint o) {
  cMetricsMemo memo;
  return CaretRect(p, pos, o, memo);
}

std::int64_t TextParagraphCharIndexAtX(cTextParagraph& p, std::int32_t x, cPoint o) {
  cMetricsMemo memo;
  return CharIndexAtX(p, x, o, memo);
}

bool cMvText::GetCaretRect(std::int64_t index, cTextCaret& caret) {
  if (paragraphs.empty()) return false;
  index = std::max<std::int64_t>(index, 0);
  std::int64_t start = 0;
  const std::int64_t k = FindParagraph(index, start);
  // Carets start from the text's position, not from the picture's top left, so the result shares
  // coordinates with CharIndexAtPoint.
  cPoint origin = transform.position;
  if (k < 0) {
    // Beyond the text: the last paragraph's end, from the origin after it.
    for (std::size_t i = 0; i < paragraphs.size(); ++i) origin = NextParagraphOrigin(i, origin);
    cTextParagraph& last = *paragraphs.back();
    caret = TextParagraphGetCaretRect(last, last.Length(), origin);
    return true;
  }
  for (std::int64_t i = 0; i < k; ++i) origin = NextParagraphOrigin(std::size_t(i), origin);
  caret = TextParagraphGetCaretRect(*paragraphs[std::size_t(k)], index - start, origin);
  return true;
}

std::int64_t cMvText::CharIndexAtPoint(cPoint point) {
  cPoint origin = transform.position;
  std::int64_t start = 0;
  for (std::size_t k = 0; k < paragraphs.size(); ++k) {
    cTextParagraph& p = *paragraphs[k];
    const std::int64_t len = p.Length();
    const cRect a = TextParagraphAlignRect(p, p.extents, origin);
    // Covers points above the text and in a gap between paragraphs, since earlier paragraphs have
    // already been ruled out.
    if (point.y < a.top) return start;
    if (point.y < a.bottom) return start + std::min(TextParagraphCharIndexAtX(p, point.x, origin), len);
    origin = NextParagraphOrigin(k, origin);
    // The extra one is the paragraph break: after a paragraph of 5 characters starting at 0, the
    // next starts at 6.
    start += len + 1;
  }
  return GetLength();
}

std::int64_t cMvText::MoveCaret(std::int64_t a, std::int32_t kind) {
  const std::int64_t length = GetLength();
  switch (kind) {
    // A paragraph break counts as one position, so these steps cross between paragraphs without
    // looking at the layout.
    case kCaretLeft: return std::max<std::int64_t>(a - 1, 0);
    case kCaretRight: return std::min(a + 1, length);
    case kCaretTextStart: return 0;
    case kCaretTextEnd: return length;
    case kCaretUp:
    case kCaretDown:
    case kCaretLineStart:
    case kCaretLineEnd: break;
    default: return a;
  }
  if (paragraphs.empty()) return a;
  std::int64_t start = 0;
  const std::int64_t k = FindParagraph(std::max<std::int64_t>(a, 0), start);
  if (k < 0) return a;
  cTextParagraph& p = *paragraphs[std::size_t(k)];
  if (kind == kCaretLineStart) return start;
  if (kind == kCaretLineEnd) return start + p.Length();
  const bool up = kind == kCaretUp;
  // There is no paragraph to go to above the first or below the last, so the caret stays.
  if (up ? k == 0 : std::size_t(k) + 1 == paragraphs.size()) return a;
  cPoint origin = transform.position;
  for (std::int64_t i = 0; i < k; ++i) origin = NextParagraphOrigin(std::size_t(i), origin);
  cMetricsMemo memo;
  // Up and down keep the caret's left edge and look for it in the neighbouring paragraph. In
  // horizontal text paragraphs share the origin's x, so this origin serves the target too.
  const std::int32_t x = CaretRect(p, a - start, origin, memo).rect.left;
  cTextParagraph& target = *paragraphs[std::size_t(up ? k - 1 : k + 1)];
  // With start 12, a target of length 5 above begins at 6. Going down from a paragraph of length
  // 4, the target begins at 17.
  const std::int64_t targetStart = up ? start - target.Length() - 1 : start + p.Length() + 1;
  return targetStart + std::min(CharIndexAtX(target, x, origin, memo), target.Length());
}

}  // namespace Morlaven
