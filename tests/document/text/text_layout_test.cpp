// Layout, carets and hits over the box glyphs: every character advances 10
// pixels at the default 20 x 20 style, ascent 16, descent 4.
#include <gtest/gtest.h>

#include "document/text/box_glyphs.h"
#include "document/text/text.h"

using namespace Morlaven;
using MorlavenTest::cBoxGlyphsInstalled;

namespace {

constexpr std::int32_t kAscent = 16, kDescent = 4, kAdvance = 10;

std::unique_ptr<cMvText> MakeText(const char16_t* text, cPoint position = {100, 50}) {
  auto t = std::make_unique<cMvText>();
  t->AppendDefaultParagraph();
  t->InsertText(0, text);
  t->SetPosition(position.x, position.y);
  return t;
}

cRect Caret(cMvText& t, std::int64_t i) {
  cTextCaret c;
  EXPECT_TRUE(t.GetCaretRect(i, c));
  return c.rect;
}

}  // namespace

TEST(TextLayout, CharacterGlyphsAndExtents) {
  cBoxGlyphsInstalled glyphs;
  auto t = MakeText(u"ab");
  const cTextParagraph& p = *t->paragraphs[0];
  ASSERT_EQ(p.glyphs.size(), 2u);
  EXPECT_EQ(p.glyphs[0].code, u'a');
  EXPECT_EQ(p.glyphs[1].x, float(kAdvance));
  EXPECT_EQ(p.extents, (cRect{0, -kAscent, 2 * kAdvance, kDescent}));
  // Ink: 1..9 and 11..19 across, -16..1 down, grown by one.
  EXPECT_EQ(p.inkBounds, (cRect{0, -kAscent - 1, 2 * kAdvance + 1, 2}));
}

TEST(TextLayout, KerningAndTrackingKeepTheirFractionsByCharacter) {
  cBoxGlyphsInstalled glyphs;
  auto t = MakeText(u"abc");
  cFontStyle s;
  s.Kerning = 3;    // 0.6 pixel before each character
  s.Tracking = 14;  // 2.8 pixels after each
  t->SetAttributeAll(s, cFontStyle::kFieldKerning | cFontStyle::kFieldTracking);
  cTextParagraph& p = *t->paragraphs[0];
  EXPECT_FLOAT_EQ(p.glyphs[0].x, 0.6f);
  EXPECT_FLOAT_EQ(p.glyphs[1].x, 0.6f + 10 + 2.8f + 0.6f);
  TextParagraphPlaceGlyphs(p);  // whole numbers for every glyph
  EXPECT_EQ(p.glyphs[0].x, 0.0f);
  EXPECT_EQ(p.glyphs[1].x, 12.0f);
  EXPECT_EQ(p.glyphs[2].x, 24.0f);
}

TEST(TextLayout, StackingLeadingAndEmptyLines) {
  cBoxGlyphsInstalled glyphs;
  auto t = MakeText(u"ab\n\ncd");
  const std::int32_t line = kAscent + kDescent;
  EXPECT_EQ(Caret(*t, 0).top, 50 - kAscent - 1);
  // The empty paragraph keeps its line height from its own attribute.
  EXPECT_EQ(t->paragraphs[1]->extents, (cRect{0, -kAscent, 0, kDescent}));
  EXPECT_EQ(Caret(*t, 3).top, 50 + line - kAscent);
  EXPECT_EQ(Caret(*t, 4).top, 50 + 2 * line - kAscent - 1);

  cFontStyle lead;
  lead.Leading = 10;
  t->SetAttributeRange(4, 6, lead, cFontStyle::kFieldLeading);
  EXPECT_EQ(Caret(*t, 4).top, 50 + 2 * line + 10 - kAscent - 1);
  EXPECT_EQ(Caret(*t, 0).top, 50 - kAscent - 1);

  t->vertical = 1;
  EXPECT_EQ(t->NextParagraphOrigin(0, {100, 50}), (cPoint{100 - 2 * kAdvance, 50}));
}

TEST(TextLayout, AlignmentPutsTheLineStartMiddleOrEndAtTheOrigin) {
  cBoxGlyphsInstalled glyphs;
  struct cCase {
    std::int32_t alignment;
    std::int32_t lineStart;  // pen x of the first character on the canvas
  } cases[] = {{cTextParagraph::Left, 100}, {cTextParagraph::Both, 100}, {cTextParagraph::Centre, 80},
               {cTextParagraph::Right, 60}};
  for (const cCase& c : cases) {
    SCOPED_TRACE(c.alignment);
    auto t = MakeText(u"abcd");
    t->SetAlignment(0, 0, c.alignment);
    EXPECT_EQ(Caret(*t, 0).left, c.lineStart - 1);
    EXPECT_EQ(Caret(*t, 4).left, c.lineStart + 4 * kAdvance);
    t->MarkChanged();
    EXPECT_EQ(t->bounds.left, c.lineStart - 100);
  }
}

TEST(TextLayout, HitsAndCaretMoves) {
  cBoxGlyphsInstalled glyphs;
  auto t = MakeText(u"ab\n\ncd");  // indexes: a0 b1 end2 | end3 | c4 d5 end6
  const std::int32_t line = kAscent + kDescent, y0 = 50 - 5;
  struct cHit {
    cPoint point;
    std::int64_t index;
  } hits[] = {
      {{100, 0}, 0},                   // above the first line
      {{102, y0}, 0},                  // left half of a
      {{106, y0}, 1},                  // right half of a
      {{1000, y0}, 2},                 // right of the first line's end
      {{50, y0}, 0},                   // left of the line
      {{1000, y0 + line}, 3},          // on the empty line
      {{100, y0 + line}, 3},
      {{104, y0 + 2 * line}, 4},
      {{113, y0 + 2 * line}, 5},       // left half of d
      {{1000, y0 + 2 * line}, 6},
      {{100, 1000}, 6},                // below every line
  };
  for (const cHit& h : hits) {
    SCOPED_TRACE(testing::Message() << h.point.x << "," << h.point.y);
    EXPECT_EQ(t->CharIndexAtPoint(h.point), h.index);
  }
  struct cMove {
    std::int64_t from;
    std::int32_t kind;
    std::int64_t to;
  } moves[] = {
      {0, cMvText::kCaretLeft, 0},      {1, cMvText::kCaretLeft, 0},      {6, cMvText::kCaretRight, 6},
      {2, cMvText::kCaretRight, 3},     {1, cMvText::kCaretUp, 1},        {5, cMvText::kCaretDown, 5},
      {1, cMvText::kCaretDown, 3},      {5, cMvText::kCaretUp, 3},        {3, cMvText::kCaretUp, 0},
      {2, cMvText::kCaretDown, 3},      {5, cMvText::kCaretLineStart, 4}, {4, cMvText::kCaretLineEnd, 6},
      {2, cMvText::kCaretLineEnd, 2},   {5, cMvText::kCaretTextStart, 0}, {1, cMvText::kCaretTextEnd, 6},
      {4, 99, 4},
  };
  for (const cMove& m : moves) {
    SCOPED_TRACE(testing::Message() << m.from << " kind " << m.kind);
    EXPECT_EQ(t->MoveCaret(m.from, m.kind), m.to);
  }
  // Down from b lands under b in the third line.
  auto u = MakeText(u"ab\ncd");
  EXPECT_EQ(u->MoveCaret(1, cMvText::kCaretDown), 4);
  EXPECT_EQ(u->MoveCaret(5, cMvText::kCaretUp), 2);
}

TEST(TextLayout, CaretsAtEndsAndBeyond) {
  cBoxGlyphsInstalled glyphs;
  auto t = MakeText(u"ab");
  const cRect end = Caret(*t, 2);
  EXPECT_EQ(end, (cRect{100 + 2 * kAdvance, 50 - kAscent, 100 + 3 * kAdvance, 50 + kDescent}));
  // Beyond the text: the last end from the origin that would follow it (the
  // last line steps down by its descent alone).
  const cRect beyond = Caret(*t, 9);
  EXPECT_EQ(beyond.left, end.left);
  EXPECT_EQ(beyond.top, end.top + kDescent);
  cMvText none;
  cTextCaret c;
  EXPECT_FALSE(none.GetCaretRect(0, c));
  EXPECT_EQ(none.CharIndexAtPoint({0, 0}), 0);
  EXPECT_EQ(none.MoveCaret(0, cMvText::kCaretUp), 0);
}
