/*
 * Checks editing, styling, copying, splitting and drawing of a text with box glyphs, whose sizes
 * follow from the style alone, so expected numbers need no system font. Characters and paragraph
 * ends point to counted style entries in a cache owned by their text; after edits the helpers
 * compare the strings and recount those pointers. Indexes run through the whole text, and each
 * paragraph end takes one: in "ab\ncd", c is 3. Tests that lay text out install the glyphs first,
 * so the source outlives the texts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "document/text/box_glyphs.h"
#include "document/text/text.h"

using namespace Morlaven;
using MorlavenTest::cBoxGlyphs;
using MorlavenTest::cBoxGlyphsInstalled;

namespace {

// Copies the strings, so the result stays valid through later edits. Breaks are not part of them:
// a text that ends in a line feed gives an empty last string.
std::vector<std::u16string> Paragraphs(const cMvText& t) {
  std::vector<std::u16string> out;
  for (const auto& p : t.paragraphs) out.emplace_back(p->text.View());
  return out;
}

// A text of the given paragraphs (separated by line feeds), default attributes.
std::unique_ptr<cMvText> MakeText(const char16_t* text) {
  // The default paragraph comes first so that the insertion has a paragraph and a style to go by.
  // An empty string leaves one empty paragraph.
  auto t = std::make_unique<cMvText>();
  t->AppendDefaultParagraph();
  t->InsertText(0, text);
  return t;
}

// All other fields keep their defaults, so callers pass kFieldColor to change the colour alone.
// With more flags the defaults are applied as well.
cFontStyle Colored(std::uint32_t color) {
  cFontStyle s;
  s.Color = color;
  return s;
}

// Uses per entry counted from the paragraphs' pointers.
std::int64_t PointerUses(const cMvText& t, const cTextAttributeEntry* e) {
  std::int64_t n = 0;
  for (const auto& p : t.paragraphs) {
    // The comparison adds 1 for each character that points to the entry, and the paragraph's own
    // attribute adds one more. For "ab" in a single style the sum is 3.
    for (const cTextAttributeEntry* a : p->attributes) n += a == e;
    n += p->ownAttribute == e;
  }
  return n;
}

// Every pointer is into the object's own cache and every count is its uses.
void ExpectCacheHolds(const cMvText& t) {
  for (const auto& p : t.paragraphs) {
    auto inCache = [&](const cTextAttributeEntry* a) {
      // Null is allowed, because a character or paragraph may have no attribute.
      if (!a) return true;
      // Compares addresses, not styles: an equal entry in another text's cache would be wrong, as
      // it goes away with that text.
      for (const cTextAttributeEntry& e : t.attributeCache)
        if (&e == a) return true;
      return false;
    };
    for (const cTextAttributeEntry* a : p->attributes) EXPECT_TRUE(inCache(a));
    EXPECT_TRUE(inCache(p->ownAttribute));
    EXPECT_EQ(p->owner, &t);
  }
  for (const cTextAttributeEntry& e : t.attributeCache) EXPECT_EQ(e.useCount, PointerUses(t, &e));
}

}  // namespace

// Each row edits a fresh text. In the row that deletes 1 to 7 from "ab\ncd\nef", a is 0, the ends
// are 2 and 5, and f is 7, so b, both breaks, cd and e go and "af" is left in one paragraph.
TEST(TextModel, EditTable) {
  struct cCase {
    const char* name;
    const char16_t* initial;
    std::function<void(cMvText&)> edit;
    std::vector<std::u16string> expected;
  };
  const cCase cases[] = {
      {"line feed splits, the CR before it is dropped", u"XY",
       [](cMvText& t) { t.InsertText(1, u"ab\r\ncd"); }, {u"Xab", u"cdY"}},
      {"a lone CR stays a character", u"", [](cMvText& t) { t.InsertText(0, u"a\rb"); }, {u"a\rb"}},
      {"two line feeds", u"XY", [](cMvText& t) { t.InsertText(2, u"\n\n"); }, {u"XY", u"", u""}},
      {"insert at a paragraph end", u"ab\nc", [](cMvText& t) { t.InsertText(2, u"z"); }, {u"abz", u"c"}},
      {"insert at the second paragraph's start", u"ab\nc", [](cMvText& t) { t.InsertText(3, u"z"); },
       {u"ab", u"zc"}},
      {"insert beyond the text appends a paragraph", u"ab", [](cMvText& t) { t.InsertText(9, u"z"); },
       {u"ab", u"z"}},
      {"delete across a break joins", u"abc\nde", [](cMvText& t) { t.DeleteText(2, 4); }, {u"abde"}},
      {"delete inside a paragraph", u"abc\nde", [](cMvText& t) { t.DeleteText(0, 2); }, {u"c", u"de"}},
      {"delete a whole middle paragraph", u"ab\ncd\nef", [](cMvText& t) { t.DeleteText(1, 7); }, {u"af"}},
      {"delete just the break", u"ab\ncd", [](cMvText& t) { t.DeleteText(2, 3); }, {u"abcd"}},
      {"delete beyond the text", u"ab\ncd", [](cMvText& t) { t.DeleteText(1, 99); }, {u"a"}},
      {"delete from >= to does nothing", u"ab", [](cMvText& t) { t.DeleteText(2, 1); }, {u"ab"}},
      {"replace a character", u"ab\ncd", [](cMvText& t) { t.ReplaceChar(3, u'x'); }, {u"ab", u"xd"}},
      {"replace at a paragraph end does nothing", u"ab\ncd", [](cMvText& t) { t.ReplaceChar(2, u'x'); },
       {u"ab", u"cd"}},
      {"replace beyond the text does nothing", u"ab", [](cMvText& t) { t.ReplaceChar(7, u'x'); }, {u"ab"}},
      {"negative index inserts at the start", u"ab", [](cMvText& t) { t.InsertText(-3, u"z"); }, {u"zab"}},
  };
  cBoxGlyphsInstalled glyphs;
  for (const cCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = MakeText(c.initial);
    c.edit(*t);
    EXPECT_EQ(Paragraphs(*t), c.expected);
    ExpectCacheHolds(*t);
    // Besides correct counts, an edit must not leave two equal entries in the cache.
    EXPECT_TRUE(t->IsAttributeCacheConsistent());
  }
}

TEST(TextModel, LengthTextAndAttributeQueries) {
  cBoxGlyphsInstalled glyphs;
  auto t = MakeText(u"abc\r\nde");
  // Five letters and the break between the paragraphs make 6; the last paragraph's end is not
  // counted.
  EXPECT_EQ(t->GetLength(), 6);
  Container::cWideString s;
  // A break is one position but is written as CR and LF, so 6 positions give 7 characters.
  // Positions 2 to 5 below are c, the break and d, which gives 4.
  EXPECT_EQ(t->GetText(0, 6, s), 7);
  EXPECT_EQ(s.View(), u"abc\r\nde");
  EXPECT_EQ(t->GetText(2, 5, s), 4);
  EXPECT_EQ(s.View(), u"c\r\nd");

  const cFontStyle red = Colored(0xFFFF0000u), blue = Colored(0xFF0000FFu);
  t->SetAttributeRange(2, 3, red, cFontStyle::kFieldColor);   // c and the first paragraph's end
  t->SetAttributeRange(5, 6, blue, cFontStyle::kFieldColor);  // e and the last end
  EXPECT_EQ(t->GetCharAttrAt(1)->Color, 0xFF000000u);
  EXPECT_EQ(t->GetCharAttrAt(2)->Color, red.Color);
  EXPECT_EQ(t->GetCharAttrAt(3)->Color, red.Color);  // end: the last character's
  EXPECT_EQ(t->GetCharAttrAt(4)->Color, 0xFF000000u);
  EXPECT_EQ(t->GetCharAttrAt(99)->Color, blue.Color);  // beyond: the last paragraph's own
  EXPECT_TRUE(t->IsAttributeCacheConsistent());
  ExpectCacheHolds(*t);
  // The default black, the red and the blue: characters of equal style share one entry.
  EXPECT_EQ(t->attributeCache.size(), 3u);

  // Inserted text takes the attribute at the insertion point.
  t->InsertText(2, u"x");
  // The x takes the red of c, which stood at index 2, not the black of b before it.
  EXPECT_EQ(t->GetCharAttrAt(2)->Color, red.Color);
  cMvText empty;
  // A text without paragraphs has no attribute to give, so callers must expect null.
  EXPECT_EQ(empty.GetCharAttrAt(0), nullptr);
}

TEST(TextModel, AttributeCacheCounts) {
  tTextAttributeCache cache;
  const cFontStyle a = Colored(1), b = Colored(2);
  cTextAttributeEntry* ea = TextAttrCacheAcquire(cache, a);
  // An equal style returns the existing entry and adds a use to it.
  EXPECT_EQ(TextAttrCacheAcquire(cache, a), ea);
  cTextAttributeEntry* eb = TextAttrCacheAcquire(cache, b);
  EXPECT_NE(ea, eb);
  EXPECT_EQ(cache.size(), 2u);
  EXPECT_EQ(ea->useCount, 2);
  TextAttrCacheRelease(cache, ea);
  EXPECT_EQ(ea->useCount, 1);
  // The last release removes the entry, so ea must not be read after this line.
  TextAttrCacheRelease(cache, ea);
  EXPECT_EQ(cache.size(), 1u);
  // Removing one entry leaves the others at their addresses. The paragraphs rely on this, since
  // they hold plain pointers into the cache.
  EXPECT_EQ(&cache.front(), eb);
  TextAttrCacheRelease(cache, nullptr);
  // Clearing drops entries whatever their count; eb still has a use here.
  TextAttrCacheClear(cache);
  EXPECT_TRUE(cache.empty());
}

TEST(TextModel, SetAttributeAllMakesEqualEntriesThatCompactionMerges) {
  cBoxGlyphsInstalled glyphs;
  auto t = MakeText(u"abcd");
  cFontStyle big;
  big.Size = 30;
  t->SetAttributeRange(0, 2, big, cFontStyle::kFieldSize);
  // a and b now use the big entry, while c, d and the paragraph's own attribute stay with the
  // first one.
  ASSERT_EQ(t->attributeCache.size(), 2u);
  // The entries are changed in place, so afterwards both hold green and the default size. They are
  // equal but still separate, which the consistency check reports until the cache is compacted.
  t->SetAttributeAll(Colored(0xFF00FF00u), cFontStyle::kFieldColor | cFontStyle::kFieldSize);
  EXPECT_EQ(t->attributeCache.size(), 2u);  // equal entries now
  EXPECT_FALSE(t->IsAttributeCacheConsistent());
  EXPECT_EQ(t->GetCharAttrAt(0)->Size, 20.0f);

  // A copy keeps each entry's own uses, so dropping the copy's text is sound.
  auto copy = std::unique_ptr<cMvText>(static_cast<cMvText*>(t->Clone().release()));
  ExpectCacheHolds(*copy);
  copy->DeleteText(0, 4);
  copy->ClearText();
  EXPECT_TRUE(copy->attributeCache.empty());

  // Merging has to redirect the pointers of the dropped entry and add its uses to the one that
  // stays, which the recount below checks.
  t->CompactAttributeCache();
  EXPECT_TRUE(t->IsAttributeCacheConsistent());
  EXPECT_EQ(t->attributeCache.size(), 1u);
  ExpectCacheHolds(*t);
  t->DeleteText(0, 3);
  EXPECT_EQ(Paragraphs(*t), std::vector<std::u16string>{u"d"});
  ExpectCacheHolds(*t);
}

TEST(TextModel, DeepCopiesHaveTheirOwnCache) {
  cBoxGlyphsInstalled glyphs;
  auto t = MakeText(u"ab\ncd");
  t->SetAttributeRange(0, 1, Colored(0xFFFF0000u), cFontStyle::kFieldColor);
  auto copy = std::unique_ptr<cMvText>(static_cast<cMvText*>(t->Clone().release()));
  EXPECT_EQ(Paragraphs(*copy), Paragraphs(*t));
  ExpectCacheHolds(*copy);
  copy->SetAttributeAll(Colored(0xFF0000FFu), cFontStyle::kFieldColor);
  EXPECT_EQ(t->GetCharAttrAt(0)->Color, 0xFFFF0000u);
  EXPECT_EQ(copy->GetCharAttrAt(0)->Color, 0xFF0000FFu);
  // The original goes first, so a pointer left in the copy to its cache would now dangle.
  t.reset();  // the copy holds nothing of the original
  EXPECT_EQ(copy->GetCharAttrAt(4)->Color, 0xFF0000FFu);
  EXPECT_FALSE(copy->paragraphs[1]->glyphs.empty());  // laid out again after the change
}

// A copy keeps the original's layout (no paragraph is laid out again), its glyphs naming
// the copy's own styles, so it outlives the original; an edit of the copy then draws
// only what changed into the picture it shared, and gives what a whole draw gives.
TEST(TextModel, ACopyKeepsTheLayoutInItsOwnStylesAndRedrawsOnlyWhatChanged) {
  cBoxGlyphsInstalled glyphs;
  auto t = MakeText(u"ab\ncdef\ng");
  cFontStyle big = Colored(0xFFFF0000u);
  big.Size = 30;
  // Index 3 is c, the first character of the second paragraph, so c and d become big and red, and
  // the copy has mixed styles to map.
  t->SetAttributeRange(3, 5, big, cFontStyle::kFieldColor | cFontStyle::kFieldSize);
  t->Invalidate();
  auto copy = std::unique_ptr<cMvText>(static_cast<cMvText*>(t->Clone().release()));
  ExpectCacheHolds(*copy);
  ASSERT_EQ(copy->paragraphs.size(), t->paragraphs.size());
  for (std::size_t k = 0; k < t->paragraphs.size(); ++k) {
    const cTextParagraph& a = *t->paragraphs[k];
    const cTextParagraph& b = *copy->paragraphs[k];
    // An equal revision shows that the layout was copied and not worked out again.
    EXPECT_EQ(b.revision, a.revision) << "paragraph " << k << " laid out again";
    EXPECT_EQ(b.extents, a.extents);
    EXPECT_EQ(b.inkBounds, a.inkBounds);
    ASSERT_EQ(b.glyphs.size(), a.glyphs.size());
    for (std::size_t i = 0; i < a.glyphs.size(); ++i) {
      const cTextGlyph& g = a.glyphs[i];
      const cTextGlyph& h = b.glyphs[i];
      EXPECT_EQ(h.code, g.code);
      EXPECT_EQ(h.x, g.x);
      EXPECT_EQ(h.ink, g.ink);
      EXPECT_EQ(h.advanceX, g.advanceX);
      EXPECT_TRUE(*h.attribute == *g.attribute);
      // The style must be equal and also be the copy's own object, because the original is
      // destroyed below while these glyphs are still drawn.
      EXPECT_TRUE(h.attribute == &b.CharStyle(std::int64_t(i))) << "paragraph " << k << " glyph " << i;
    }
  }
  t.reset();  // nothing of the copy points into the original

  copy->InsertText(4, u"XY");
  copy->Invalidate();
  EXPECT_EQ(copy->drawn.size(), copy->paragraphs.size());
  auto whole = std::unique_ptr<cMvText>(static_cast<cMvText*>(copy->Clone().release()));
  // Without the record of what was drawn there is nothing to compare with, so the next draw is a
  // whole one and can serve as the reference.
  whole->drawn.clear();
  whole->MarkChanged();
  whole->Invalidate();
  // The sizes must agree before the pixels are read at the same coordinates in both pictures.
  ASSERT_EQ(whole->picture.width, copy->picture.width);
  ASSERT_EQ(whole->picture.height, copy->picture.height);
  for (std::int32_t y = 0; y < copy->picture.height; ++y)
    for (std::int32_t x = 0; x < copy->picture.width; ++x)
      ASSERT_EQ(copy->picture.GetPixel(x, y), whole->picture.GetPixel(x, y)) << x << "," << y;
}

TEST(TextModel, NoneAttributesResolveToTheParagraphOrTheDefault) {
  cBoxGlyphsInstalled glyphs;
  auto t = MakeText(u"abc\nde");
  t->SetAttributeRange(0, 99, Colored(0xFFFF0000u), cFontStyle::kFieldColor);
  // What a damaged document leaves: a character without attribute in the
  // first paragraph, and a paragraph with none at all.
  cTextParagraph& p0 = *t->paragraphs[0];
  // The use is given back before the pointer is cleared. The other way round the entry would be
  // lost and its count stay one too high.
  TextAttrCacheRelease(t->attributeCache, p0.attributes[1]);
  p0.attributes[1] = nullptr;
  cTextParagraph& p1 = *t->paragraphs[1];
  // The reference to the pointer is needed to clear the paragraph's own slot and not a copy of it.
  for (auto*& a : p1.attributes) {
    TextAttrCacheRelease(t->attributeCache, a);
    a = nullptr;
  }
  TextAttrCacheRelease(t->attributeCache, p1.ownAttribute);
  p1.ownAttribute = nullptr;

  EXPECT_EQ(t->GetCharAttrAt(1)->Color, 0xFFFF0000u);  // the paragraph's own
  // This paragraph has no attribute of its own to fall back on, so the default style applies to
  // its characters and its end alike.
  EXPECT_EQ(t->GetCharAttrAt(4)->Color, cFontStyle().Color);
  EXPECT_EQ(t->GetCharAttrAt(6)->Color, cFontStyle().Color);
  t->CompactAttributeCache();
  EXPECT_TRUE(t->IsAttributeCacheConsistent());
  for (auto& p : t->paragraphs) TextParagraphMeasure(*p);
  EXPECT_EQ(t->paragraphs[1]->glyphs.size(), 2u);
  cTextCaret caret;
  // Index 6 is the last paragraph's end and 7 lies beyond the text; both must still give a caret.
  for (std::int64_t i = 0; i <= 7; ++i) EXPECT_TRUE(t->GetCaretRect(i, caret));
  t->InsertText(5, u"x");
  // Setting a range must also give an entry to characters that had none.
  t->SetAttributeRange(4, 7, Colored(0xFF00FF00u), cFontStyle::kFieldColor);
  EXPECT_EQ(t->GetCharAttrAt(4)->Color, 0xFF00FF00u);
  t->MarkChanged();
  t->Invalidate();
  EXPECT_FALSE(t->picture.IsEmpty());
  t->DeleteText(0, 99);
  ExpectCacheHolds(*t);
}

TEST(TextModel, SplitOffMovesTheTailAndTheFollowingParagraphs) {
  cBoxGlyphsInstalled glyphs;
  auto t = MakeText(u"abc\nde\nfg");
  t->SetAttributeRange(1, 2, Colored(0xFFFF0000u), cFontStyle::kFieldColor);  // b
  t->SetAttributeRange(4, 5, Colored(0xFF0000FFu), cFontStyle::kFieldColor);  // d
  t->SetAlignmentAll(cTextParagraph::Right);
  t->SetPosition(100, 200);
  auto tail = t->SplitOff(1);
  ASSERT_TRUE(tail);
  EXPECT_EQ(Paragraphs(*t), std::vector<std::u16string>{u"a"});
  EXPECT_EQ(Paragraphs(*tail), (std::vector<std::u16string>{u"bc", u"de", u"fg"}));
  EXPECT_EQ(tail->GetCharAttrAt(0)->Color, 0xFFFF0000u);
  // The d was at 4 and moves to 3, as one character stayed behind.
  EXPECT_EQ(tail->GetCharAttrAt(3)->Color, 0xFF0000FFu);
  EXPECT_EQ(tail->paragraphs[0]->alignment, cTextParagraph::Right);
  ExpectCacheHolds(*t);
  ExpectCacheHolds(*tail);
  EXPECT_TRUE(t->IsAttributeCacheConsistent());
  EXPECT_TRUE(tail->IsAttributeCacheConsistent());
  // The first paragraph's origin, lowered by its leading and ascent.
  EXPECT_EQ(tail->transform.position, (cPoint{100, 200 + cBoxGlyphs::Ascent(cFontStyle())}));

  // From the second paragraph: its origin is one line below.
  auto t2 = MakeText(u"abc\nde");
  t2->SetPosition(0, 0);
  auto tail2 = t2->SplitOff(5);
  EXPECT_EQ(Paragraphs(*t2), (std::vector<std::u16string>{u"abc", u"d"}));
  EXPECT_EQ(Paragraphs(*tail2), std::vector<std::u16string>{u"e"});
  const std::int32_t line = cBoxGlyphs::Ascent(cFontStyle()) + cBoxGlyphs::Descent(cFontStyle());
  // A line is 16 + 4 = 20 high, so y is 20 + 16 = 36.
  EXPECT_EQ(tail2->transform.position, (cPoint{0, line + cBoxGlyphs::Ascent(cFontStyle())}));

  // Beyond the text: one empty paragraph with the last one's own attribute.
  auto tail3 = t2->SplitOff(99);
  EXPECT_EQ(Paragraphs(*tail3), std::vector<std::u16string>{u""});
  // Splitting beyond the end takes nothing from the source.
  EXPECT_EQ(Paragraphs(*t2), (std::vector<std::u16string>{u"abc", u"d"}));
  EXPECT_TRUE(tail3->IsAttributeCacheConsistent());
}

TEST(TextModel, VisitorsSeeTheirRanges) {
  cBoxGlyphsInstalled glyphs;
  auto t = MakeText(u"ab\u0001c\nde\nf");
  struct cCollect : cMvParagraphMethod {
    std::vector<std::int64_t> seen;
    bool Visit(cTextParagraph&, std::int64_t first, std::int64_t end, cPoint) override {
      seen.push_back(first);
      seen.push_back(end);
      return true;
    }
  } collect;
  // The end is made relative to each paragraph but not cut to its length: the first has 4
  // characters and gets 2 to 6. The second starts at index 5 and gets 0 to 1. A visitor that reads
  // characters must limit the end itself.
  EXPECT_TRUE(t->ApplyParagraphMethod(2, 6, collect));
  EXPECT_EQ(collect.seen, (std::vector<std::int64_t>{2, 6, 0, 1}));

  // Recolours until it meets 'd'; U+0001 has no outline and is skipped.
  struct cRecolor : cMvCharMethod {
    cMvText* text;
    std::u16string seen;
    // The entry comes as a pointer to the character's slot, so a visitor can put another entry
    // there and must keep both counts right.
    bool Visit(char16_t* c, cTextAttributeEntry** entry) override {
      seen += *c;
      // Stopping ends the current paragraph only: e is passed over, but f in the next one is still
      // visited, and the whole call returns true.
      if (*c == u'd') return false;
      // The new entry is acquired before the old one is released. If both are the same entry with
      // a single use, releasing first would remove it.
      cTextAttributeEntry* made = TextAttrCacheAcquire(text->attributeCache, Colored(0xFF00FF00u));
      TextAttrCacheRelease(text->attributeCache, *entry);
      *entry = made;
      return true;
    }
  } recolor;
  recolor.text = t.get();
  EXPECT_TRUE(t->ApplyCharMethod(1, 9, recolor));
  EXPECT_EQ(recolor.seen, u"bcdf");
  EXPECT_EQ(t->GetCharAttrAt(1)->Color, 0xFF00FF00u);
  EXPECT_EQ(t->GetCharAttrAt(2)->Color, 0xFF000000u);  // U+0001
  EXPECT_EQ(t->GetCharAttrAt(7)->Color, 0xFF000000u);  // e, after the stop
  EXPECT_EQ(t->GetCharAttrAt(9)->Color, 0xFF00FF00u);
  EXPECT_TRUE(t->IsAttributeCacheConsistent());
}

TEST(TextModel, SetSizeAndBakeTransformFoldScaleIntoFonts) {
  cBoxGlyphsInstalled glyphs;
  auto t = MakeText(u"abcd");
  // The picture has to be drawn first, as the sizes below are relative to its measured size.
  t->Invalidate();
  const cPoint size = t->GetPictureSize();
  ASSERT_GT(size.x, 0);
  ASSERT_GT(size.y, 0);
  t->SetSize(-2 * size.x, size.y);
  EXPECT_LT(t->transform.scale.x, 0.0f);
  EXPECT_GT(t->transform.scale.y, 0.0f);
  for (const cTextAttributeEntry& e : t->attributeCache) {
    // Twice the picture's width doubles the font's width from 20 to 40, while the unchanged height
    // leaves Size at 20. The minus sign does not reach the font; it stays in the scale as a
    // mirror.
    EXPECT_EQ(e.style.Width, float(2 * size.x) * 20.0f / float(size.x));
    EXPECT_EQ(e.style.Size, 20.0f);
  }
  EXPECT_FALSE(t->picture.IsEmpty());

  auto u = MakeText(u"abcd");
  u->Invalidate();
  const cPoint before = u->GetPictureSize();
  u->SetScale(-2.0f, 3.0f);
  u->BakeTransform(0);
  // Only the signs remain in the scale. The factors 2 and 3 go into the fonts, giving a Width of
  // 40 and a Size of 60.
  EXPECT_EQ(u->transform.scale, (cPointF{-1.0f, 1.0f}));
  for (const cTextAttributeEntry& e : u->attributeCache) {
    EXPECT_EQ(e.style.Size, float(3 * before.y) * 20.0f / float(before.y));
    EXPECT_EQ(e.style.Width, float(2 * before.x) * 20.0f / float(before.x));
  }
}

TEST(TextModel, ResizeScalesFontsAndPosition) {
  cBoxGlyphsInstalled glyphs;
  auto t = MakeText(u"ab");
  t->SetPosition(10, 20);
  // Going from 100 x 100 to 200 x 300 scales by 2 across and 3 down, so the position (10, 20)
  // becomes (20, 60), Width 40 and Size 60.
  t->Resize({200, 300}, {100, 100}, 1);
  EXPECT_EQ(t->transform.position, (cPoint{20, 60}));
  EXPECT_EQ(t->GetCharAttrAt(0)->Size, 60.0f);
  EXPECT_EQ(t->GetCharAttrAt(0)->Width, 40.0f);
  EXPECT_TRUE(t->Crop({0, 0, 1, 1}));
  EXPECT_EQ(t->TypeNumber(), 512);
}

TEST(TextModel, PictureCoversTheInkAtTheBoundsCorner) {
  cBoxGlyphsInstalled glyphs;
  cMvText empty;
  empty.AppendDefaultParagraph();
  empty.MarkChanged();
  empty.Invalidate();
  // A paragraph without characters has no ink, so there is nothing to make a picture of.
  EXPECT_TRUE(empty.picture.IsEmpty());

  auto t = MakeText(u"ab");
  t->SetAttributeAll(Colored(0xFF0000FFu), cFontStyle::kFieldColor);
  t->Invalidate();
  ASSERT_FALSE(t->picture.IsEmpty());
  EXPECT_EQ(t->pictureOffset, (cPoint{t->bounds.left, t->bounds.top}));
  // Glyph a covers x 1..9 above the baseline; the picture's frame is clear.
  const cPoint inside{5 - t->bounds.left, -5 - t->bounds.top};
  // Subtracting the bounds' corner turns text coordinates into picture pixels. The point (5, -5)
  // lies well inside the box of a, which reaches from the ascent at -16 to the baseline.
  EXPECT_EQ(t->picture.GetPixel(inside.x, inside.y), 0xFF0000FFu);
  EXPECT_EQ(t->picture.GetPixel(0, 0), 0u);
  EXPECT_EQ(t->needsRender, 0);
  EXPECT_EQ(t->dirty, 0);
}

TEST(TextModel, AlignmentRanges) {
  cBoxGlyphsInstalled glyphs;
  auto t = MakeText(u"ab\ncd\nef");  // ends at 2, 5 and 8
  auto alignments = [&] {
    std::vector<std::int32_t> out;
    for (const auto& p : t->paragraphs) out.push_back(p->alignment);
    return out;
  };
  t->SetAlignment(2, 2, cTextParagraph::Right);  // a paragraph whose end equals from counts
  EXPECT_EQ(alignments(), (std::vector<std::int32_t>{2, 0, 0}));
  // The range's end counts here too: 6 is where the third paragraph starts, so it is centred along
  // with the second.
  t->SetAlignment(3, 6, cTextParagraph::Centre);
  EXPECT_EQ(alignments(), (std::vector<std::int32_t>{2, 1, 1}));
  t->Invalidate();
  // The text must be clean at this point, or the check after the next call could not tell whether
  // that call marked it as changed.
  ASSERT_EQ(t->dirty, 0);
  t->SetAlignment(9, 12, cTextParagraph::Both);  // past the end: nothing
  EXPECT_EQ(alignments(), (std::vector<std::int32_t>{2, 1, 1}));
  EXPECT_EQ(t->dirty, 0);
  t->SetAlignmentAll(cTextParagraph::Both);
  EXPECT_EQ(alignments(), (std::vector<std::int32_t>{3, 3, 3}));
  EXPECT_EQ(t->dirty, 1);
}
