// Layout with the system's fonts and Uniscribe under Wine. Shaping and fonts
// differ from Windows, so these check glyph counts, directions, the order of
// carets and positions relative to each other, never advances or pixels.
#include <windows.h>
#include <usp10.h>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "document/text/text.h"
#include "document/text/uniscribe_win.h"

using namespace Morlaven;

namespace {

// Counts the Uniscribe calls, notes the face of every shaping attempt and the
// script caches made and freed, and fails what a test asks it to.
struct cCounts {
  // Each wrapper raises its counter before it forwards the call, so calls that fail or are made to
  // fail count too.
  int isComplex = 0, itemize = 0, layout = 0, fontProperties = 0, shape = 0, place = 0, freeCache = 0;
  int cachesMade = 0, doubleFrees = 0;
  std::map<SCRIPT_CACHE, int> live;  // Wine shares one cache between equal fonts
  // Adds up the uses still held over all caches, so one cache shared by two runs counts as two.
  // The result is 0 once each cache noted as made has been freed as often.
  int Live() const {
    int n = 0;
    for (const auto& [cache, uses] : live) n += uses;
    return n;
  }
  // One entry per ScriptShape attempt in call order, failed attempts included, so a test can read
  // the order of the faces tried.
  std::vector<std::u16string> faces;
  std::set<HGDIOBJ> handles;  // contexts and fonts seen by ScriptShape
  bool failItemize = false, failShape = false;
};
// Uniscribe's functions take no user argument, so the wrappers reach the running test's counters
// through this pointer. It is null outside SetUp and TearDown, and the wrappers do not check it.
cCounts* g_counts = nullptr;

HRESULT WINAPI CountIsComplex(const WCHAR* s, int n, DWORD f) {
  ++g_counts->isComplex;
  return SystemUniscribeCalls().isComplex(s, n, f);
}
HRESULT WINAPI CountItemize(const WCHAR* s, int n, int m, const SCRIPT_CONTROL* c, const SCRIPT_STATE* st,
                            SCRIPT_ITEM* items, int* count) {
  ++g_counts->itemize;
  // Refuses before Uniscribe can write items or their count, so the caller gets nothing but the
  // error code.
  if (g_counts->failItemize) return E_OUTOFMEMORY;
  return SystemUniscribeCalls().itemize(s, n, m, c, st, items, count);
}
HRESULT WINAPI CountLayout(int n, const BYTE* levels, int* v2l, int* l2v) {
  ++g_counts->layout;
  return SystemUniscribeCalls().layout(n, levels, v2l, l2v);
}
// A call made a cache only if the handle it leaves is not null and differs from the one it was
// given. Uniscribe fills the handle on first use and reuses it later: null to X adds one use, X to
// X adds none.
void NoteCache(SCRIPT_CACHE before, SCRIPT_CACHE after) {
  if (after && after != before) {
    ++g_counts->live[after];
    ++g_counts->cachesMade;
  }
}
HRESULT WINAPI CountFontProperties(HDC dc, SCRIPT_CACHE* sc, SCRIPT_FONTPROPERTIES* p) {
  ++g_counts->fontProperties;
  // Read before the call, because Uniscribe writes the new handle into the same variable.
  const SCRIPT_CACHE before = *sc;
  const HRESULT hr = SystemUniscribeCalls().getFontProperties(dc, sc, p);
  NoteCache(before, *sc);
  return hr;
}
HRESULT WINAPI CountShape(HDC dc, SCRIPT_CACHE* sc, const WCHAR* s, int n, int m, SCRIPT_ANALYSIS* a, WORD* g,
                          WORD* c, SCRIPT_VISATTR* v, int* count) {
  ++g_counts->shape;
  wchar_t face[LF_FACESIZE] = {};
  GetTextFaceW(dc, LF_FACESIZE, face);
  g_counts->faces.emplace_back(reinterpret_cast<const char16_t*>(face));
  // The context and its selected font are kept after shaping, so that a test can ask later whether
  // they still exist. The set merges repeats.
  g_counts->handles.insert(dc);
  g_counts->handles.insert(GetCurrentObject(dc, OBJ_FONT));
  // Fails only after the face and handles are noted, so the attempt stays visible, and before the
  // cache can be touched, so this call adds nothing to free.
  if (g_counts->failShape) return E_FAIL;
  const SCRIPT_CACHE before = *sc;
  const HRESULT hr = SystemUniscribeCalls().shape(dc, sc, s, n, m, a, g, c, v, count);
  NoteCache(before, *sc);
  return hr;
}
HRESULT WINAPI CountPlace(HDC dc, SCRIPT_CACHE* sc, const WORD* g, int n, const SCRIPT_VISATTR* v, SCRIPT_ANALYSIS* a,
                          int* adv, GOFFSET* off, ABC* abc) {
  ++g_counts->place;
  const SCRIPT_CACHE before = *sc;
  const HRESULT hr = SystemUniscribeCalls().place(dc, sc, g, n, v, a, adv, off, abc);
  NoteCache(before, *sc);
  return hr;
}
HRESULT WINAPI CountFreeCache(SCRIPT_CACHE* sc) {
  ++g_counts->freeCache;
  if (*sc) {
    // The books are updated before the real call, which clears the handle. A handle never noted
    // gets a new entry of 0 here and therefore counts as a double free too.
    int& uses = g_counts->live[*sc];
    if (uses == 0)
      ++g_counts->doubleFrees;
    else
      --uses;
  }
  return SystemUniscribeCalls().freeCache(sc);
}

// Runs each test with the counting wrappers in place of the system's functions. The counters and
// the table are members, so each test starts from zero and both outlive the texts, which are
// locals of the test bodies.
class TextUniscribe : public testing::Test {
 protected:
  void SetUp() override {
    g_counts = &counts;
    // Starting from the system's table keeps a working function in any entry that is not replaced
    // below.
    calls = SystemUniscribeCalls();
    calls.isComplex = CountIsComplex;
    calls.itemize = CountItemize;
    calls.layout = CountLayout;
    calls.getFontProperties = CountFontProperties;
    calls.shape = CountShape;
    calls.place = CountPlace;
    calls.freeCache = CountFreeCache;
    SetUniscribeCalls(&calls);
    // Without recorded script properties the text is not even checked for complex scripts, as the
    // failure test below shows, so the shaping tests would have nothing to look at.
    ASSERT_TRUE(RecordScriptProperties());
  }
  void TearDown() override {
    // The wrappers are taken out before the counters' pointer is cleared, because each of them
    // dereferences it.
    SetUniscribeCalls(nullptr);
    g_counts = nullptr;
  }

  // The style goes onto the first paragraph before the text is inserted, since inserted text takes
  // the attribute it finds there. Setting it later would lay the text out in the default face
  // first and spoil the list of faces.
  static std::unique_ptr<cMvText> MakeText(const char16_t* text, const char16_t* face = u"Arial",
                                           cPoint position = {200, 100}) {
    auto t = std::make_unique<cMvText>();
    t->AppendDefaultParagraph();
    cFontStyle s;
    s.Typeface = face;
    s.Size = 24;
    s.Width = 24;
    t->SetFirstParagraphAttr(s);
    t->InsertText(0, text);
    t->SetPosition(position.x, position.y);
    return t;
  }
  static cTextCaret Caret(cMvText& t, std::int64_t i) {
    cTextCaret c;
    EXPECT_TRUE(t.GetCaretRect(i, c));
    return c;
  }

  cCounts counts;
  cUniscribeCalls calls{};
};

constexpr const char16_t* kHebrew = u"\u05E9\u05DC\u05D5\u05DD";  // four letters
constexpr const char16_t* kArabic = u"\u0628\u064A\u062A";        // three joining letters
constexpr const char16_t* kThai = u"\u0E01\u0E02";                // in none of the fallback faces

}  // namespace

TEST_F(TextUniscribe, LatinTextIsLaidOutByCharacterWithoutShaping) {
  auto t = MakeText(u"Hello");
  const cTextParagraph& p = *t->paragraphs[0];
  EXPECT_TRUE(p.runs.empty());
  ASSERT_EQ(p.glyphs.size(), 5u);
  EXPECT_EQ(p.glyphs[0].code, u'H');
  // isComplex and layout are left out of the sum, so the test makes no demand on how often those
  // two are called.
  EXPECT_EQ(counts.itemize + counts.shape + counts.place + counts.fontProperties, 0);
  for (std::size_t i = 1; i < p.glyphs.size(); ++i) EXPECT_GT(p.glyphs[i].x, p.glyphs[i - 1].x);
  // Index 5 is the paragraph's end after the five letters, which has a caret of its own.
  for (std::int64_t i = 0; i <= 5; ++i) EXPECT_FALSE(Caret(*t, i).rightToLeft);
  for (std::int64_t i = 1; i <= 5; ++i) EXPECT_GT(Caret(*t, i).rect.left, Caret(*t, i - 1).rect.left);
}

TEST_F(TextUniscribe, HebrewIsItemisedShapedAndRunsRightToLeft) {
  auto t = MakeText(kHebrew);
  const cTextParagraph& p = *t->paragraphs[0];
  EXPECT_EQ(counts.itemize, 1);
  ASSERT_EQ(p.runs.size(), 1u);
  EXPECT_TRUE(p.runs[0]->IsShaped());
  EXPECT_TRUE(p.runs[0]->rightToLeft);
  EXPECT_EQ(p.glyphs.size(), 4u);
  EXPECT_EQ(p.glyphs[0].run, p.runs[0].get());
  // Arial (Liberation Sans) has no Hebrew here: "Tahoma" shapes it.
  ASSERT_GE(counts.faces.size(), 2u);
  EXPECT_EQ(counts.faces.back(), u"Tahoma");
  // Reading order runs right to left on the screen.
  for (std::int64_t i = 0; i < 4; ++i) EXPECT_TRUE(Caret(*t, i).rightToLeft) << i;
  for (std::int64_t i = 1; i < 4; ++i) EXPECT_LT(Caret(*t, i).rect.left, Caret(*t, i - 1).rect.left) << i;
  // The end lies at the left end of the line, left-to-right byte.
  const cTextCaret end = Caret(*t, 4);
  EXPECT_FALSE(end.rightToLeft);
  // The one pixel is for carets on characters, which start a pixel left of the pen position, while
  // the end caret starts right at it.
  EXPECT_LE(end.rect.left, Caret(*t, 3).rect.left + 1);
  t->MarkChanged();
  t->Invalidate();
  EXPECT_FALSE(t->picture.IsEmpty());
}

TEST_F(TextUniscribe, ArabicJoinsIntoOneGlyphPerLetter) {
  auto t = MakeText(kArabic);
  const cTextParagraph& p = *t->paragraphs[0];
  ASSERT_EQ(p.runs.size(), 1u);
  EXPECT_TRUE(p.runs[0]->IsShaped());
  EXPECT_TRUE(p.runs[0]->rightToLeft);
  EXPECT_EQ(p.glyphs.size(), 3u);
  for (std::int64_t i = 0; i < 3; ++i) EXPECT_TRUE(Caret(*t, i).rightToLeft);
  // The joined forms differ from the isolated letters' glyphs.
  auto isolated = MakeText(u"\u0628 \u064A");
  // The space keeps the two letters from joining, so the second text holds their unjoined shapes.
  EXPECT_NE(p.glyphs[2].code, isolated->paragraphs[0]->glyphs[2].code);
}

TEST_F(TextUniscribe, MixedTextGetsARunPerDirection) {
  auto t = MakeText((std::u16string(u"abc ") + kHebrew).c_str());
  const cTextParagraph& p = *t->paragraphs[0];
  // A run has one direction, so Latin and Hebrew need at least two. More are accepted, as the test
  // does not fix how the space is grouped.
  ASSERT_GE(p.runs.size(), 2u);
  EXPECT_EQ(p.glyphs.size(), 8u);
  EXPECT_FALSE(Caret(*t, 0).rightToLeft);
  // "abc " fills indexes 0 to 3, so 4 is the first Hebrew letter and 7 the last.
  EXPECT_TRUE(Caret(*t, 4).rightToLeft);
  // The Hebrew word follows the Latin one on the right and reads leftwards.
  EXPECT_GT(Caret(*t, 4).rect.left, Caret(*t, 2).rect.left);
  EXPECT_GT(Caret(*t, 4).rect.left, Caret(*t, 7).rect.left);
}

TEST_F(TextUniscribe, FallbackTriesTheFacesInOrderThenLaysOutByCharacter) {
  auto hebrew = MakeText(kHebrew, u"NanumGothic");
  // The style's own face is tried first and the search stops at the first face that can shape the
  // text, so the later faces are missing from the list.
  EXPECT_EQ(counts.faces, (std::vector<std::u16string>{u"NanumGothic", u"Tahoma"}));

  // Only the faces are cleared. The cache counters run on, so the balance at the end covers both
  // texts.
  counts.faces.clear();
  auto thai = MakeText(kThai, u"NanumGothic");
  EXPECT_EQ(counts.faces, (std::vector<std::u16string>{u"NanumGothic", u"Tahoma", u"Arial", u"\uB3CB\uC6C0"}));
  const cTextParagraph& p = *thai->paragraphs[0];
  ASSERT_EQ(p.runs.size(), 1u);
  // The run stays after every face has failed, but it is unshaped and the glyphs point to no run.
  EXPECT_FALSE(p.runs[0]->IsShaped());
  ASSERT_EQ(p.glyphs.size(), 2u);
  EXPECT_EQ(p.glyphs[0].code, 0x0E01);
  EXPECT_EQ(p.glyphs[0].run, nullptr);
  EXPECT_GT(Caret(*thai, 2).rect.left, Caret(*thai, 0).rect.left);
  // Every failed face gave its cache back.
  EXPECT_EQ(counts.cachesMade - counts.Live(), counts.freeCache);
}

TEST_F(TextUniscribe, FailuresFallBackToCharacterLayout) {
  counts.failItemize = true;
  auto a = MakeText(kHebrew);
  // A failed itemisation leaves no runs at all, whereas the failed shaping below leaves one
  // unshaped run. Both give one glyph per character, laid out left to right.
  EXPECT_TRUE(a->paragraphs[0]->runs.empty());
  EXPECT_EQ(a->paragraphs[0]->glyphs.size(), 4u);
  EXPECT_FALSE(Caret(*a, 1).rightToLeft);

  counts.failItemize = false;
  counts.failShape = true;
  auto b = MakeText(kHebrew);
  const cTextParagraph& p = *b->paragraphs[0];
  ASSERT_EQ(p.runs.size(), 1u);
  EXPECT_FALSE(p.runs[0]->IsShaped());
  EXPECT_EQ(p.glyphs.size(), 4u);
  // Placing needs the glyphs that shaping returns, so it is not reached after a failure.
  EXPECT_EQ(counts.place, 0);

  ForgetScriptProperties();
  // Replacing the whole struct also resets failShape, so the result below comes from the forgotten
  // properties alone.
  counts = cCounts{};
  auto c = MakeText(kHebrew);
  EXPECT_EQ(counts.isComplex, 0);
  EXPECT_TRUE(c->paragraphs[0]->runs.empty());
  EXPECT_EQ(c->paragraphs[0]->glyphs.size(), 4u);
  RecordScriptProperties();
}

TEST_F(TextUniscribe, RunsReleaseTheirResourcesExactlyOnce) {
  const DWORD gdiBefore = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  // Repeating the round lets even a single leaked object add up.
  for (int round = 0; round < 20; ++round) {
    auto t = MakeText((std::u16string(kHebrew) + u"\n" + kArabic + u"\n" + kThai).c_str());
    t->InsertText(2, u"\u05D0");                    // re-layout
    t->SetAttributeAll(cFontStyle(), cFontStyle::kFieldSize);
    // Clone returns the base type, so ownership is released and taken up again under the derived
    // type.
    auto copy = std::unique_ptr<cMvText>(static_cast<cMvText*>(t->Clone().release()));
    // The first word has five letters after the insertion, so index 3 cuts inside it: three
    // letters stay, and two move out with the Arabic and Thai paragraphs.
    auto tail = t->SplitOff(3);                    // moves shaped paragraphs
    t->DeleteText(0, 2);
    copy->ClearText();
    EXPECT_FALSE(tail->paragraphs.empty());
  }
  // Makes sure that caches were made at all, as the balance below would also hold if nothing had
  // been shaped. The texts are gone by now, since they live inside the loop.
  EXPECT_GT(counts.cachesMade, 0);
  EXPECT_EQ(counts.Live(), 0);
  EXPECT_EQ(counts.doubleFrees, 0);
  EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), gdiBefore);
  // Wine counts no GDI objects: every context and font shaping saw is gone.
  EXPECT_GT(counts.handles.size(), 2u);
  for (HGDIOBJ h : counts.handles) EXPECT_EQ(GetObjectType(h), 0u) << h;
}

TEST_F(TextUniscribe, AlignmentLeadingAndEmptyLines) {
  const cPoint o{300, 100};
  auto left = MakeText(u"Wide line", u"Arial", o);
  auto centre = MakeText(u"Wide line", u"Arial", o);
  auto right = MakeText(u"Wide line", u"Arial", o);
  centre->SetAlignmentAll(cTextParagraph::Centre);
  right->SetAlignmentAll(cTextParagraph::Right);
  const std::int32_t start = Caret(*left, 0).rect.left + 1, end = Caret(*left, 9).rect.left;
  EXPECT_EQ(start, o.x);
  const std::int32_t width = end - start;
  // Halving an odd width drops half a pixel, so one pixel either way is accepted. Right alignment
  // needs no halving and is checked exactly.
  EXPECT_NEAR(Caret(*centre, 0).rect.left + 1, o.x - width / 2, 1);
  EXPECT_NEAR(Caret(*centre, 9).rect.left, o.x + width / 2, 1);
  EXPECT_EQ(Caret(*right, 9).rect.left, o.x);

  auto plain = MakeText(u"ab\ncd");
  auto led = MakeText(u"ab\ncd");
  cFontStyle lead;
  lead.Leading = 10;
  // Index 3 is c, the first character of the second line. Leading pushes down the line that
  // carries it and leaves the line above in place.
  led->SetAttributeRange(3, 5, lead, cFontStyle::kFieldLeading);
  EXPECT_EQ(Caret(*led, 3).rect.top, Caret(*plain, 3).rect.top + 10);
  EXPECT_EQ(Caret(*led, 0).rect.top, Caret(*plain, 0).rect.top);

  auto gap = MakeText(u"ab\n\ncd");
  const cTextParagraph& empty = *gap->paragraphs[1];
  // Extents are measured from the baseline with y growing downwards, so an ascent is negative and
  // a descent positive. The empty line has both although it holds no glyphs.
  EXPECT_LT(empty.extents.top, 0);
  EXPECT_GT(empty.extents.bottom, 0);
  const std::int32_t line = Caret(*plain, 3).rect.top - Caret(*plain, 0).rect.top;
  EXPECT_EQ(Caret(*gap, 4).rect.top - Caret(*gap, 0).rect.top, 2 * line);
}

TEST_F(TextUniscribe, HitsAndCaretMovesAtLineEnds) {
  auto t = MakeText(u"abc\n\nde");  // a0 b1 c2 end3 | end4 | d5 e6 end7
  const cRect first = Caret(*t, 0).rect, empty = Caret(*t, 4).rect, last = Caret(*t, 5).rect;
  // The heights to click at come from the carets, because the fonts' metrics are not known in
  // advance.
  const std::int32_t y0 = (first.top + first.bottom) / 2, y1 = (empty.top + empty.bottom) / 2,
                     y2 = (last.top + last.bottom) / 2;
  EXPECT_EQ(t->CharIndexAtPoint({5000, y0}), 3);
  EXPECT_EQ(t->CharIndexAtPoint({5000, y1}), 4);
  EXPECT_EQ(t->CharIndexAtPoint({0, y1}), 4);
  EXPECT_EQ(t->CharIndexAtPoint({5000, y2}), 7);
  EXPECT_EQ(t->CharIndexAtPoint({0, y2}), 5);
  EXPECT_EQ(t->CharIndexAtPoint({0, first.top - 50}), 0);
  EXPECT_EQ(t->CharIndexAtPoint({0, last.bottom + 500}), 7);
  EXPECT_EQ(t->MoveCaret(1, cMvText::kCaretUp), 1);
  EXPECT_EQ(t->MoveCaret(6, cMvText::kCaretDown), 6);
  EXPECT_EQ(t->MoveCaret(2, cMvText::kCaretDown), 4);
  EXPECT_EQ(t->MoveCaret(0, cMvText::kCaretDown), 4);
  EXPECT_EQ(t->MoveCaret(4, cMvText::kCaretDown), 5);
  EXPECT_EQ(t->MoveCaret(3, cMvText::kCaretLineEnd), 3);

  // A click on a right-to-left word: its right end is the word's start.
  auto h = MakeText(kHebrew);
  const cTextCaret c0 = Caret(*h, 0);
  // Two pixels in from the right edge is the leading half of a letter that reads leftwards.
  EXPECT_EQ(h->CharIndexAtPoint({c0.rect.right - 2, (c0.rect.top + c0.rect.bottom) / 2}), 0);
}

TEST_F(TextUniscribe, PicturesHoldTheGlyphsInTheirColour) {
  auto empty = MakeText(u"");
  empty->MarkChanged();
  empty->Invalidate();
  EXPECT_TRUE(empty->picture.IsEmpty());

  for (const char16_t* text : {u"Hi", kHebrew, kArabic}) {
    auto t = MakeText(text);
    t->SetAttributeAll(cFontStyle(), 0);  // the name only
    cFontStyle red;
    red.Color = 0xFFFF0000u;
    // The range reaches past the end of all three texts, the longest having four characters, so
    // each is coloured whole.
    t->SetAttributeRange(0, 9, red, cFontStyle::kFieldColor);
    t->Invalidate();
    ASSERT_FALSE(t->picture.IsEmpty());
    EXPECT_EQ(t->pictureOffset, (cPoint{t->bounds.left, t->bounds.top}));
    // The ink lies above the baseline, within the line's caret span.
    int inked = 0;
    for (std::int32_t y = 0; y < t->picture.height; ++y)
      for (std::int32_t x = 0; x < t->picture.width; ++x) {
        const std::uint32_t px = t->picture.GetPixel(x, y);
        // Pixels without alpha are skipped. All others must be pure red even at soft edges, so
        // coverage shows in the alpha alone and the colour is not multiplied by it.
        if (px >> 24) {
          ++inked;
          EXPECT_EQ(px & 0xFFFFFFu, 0xFF0000u);
        }
      }
    EXPECT_GT(inked, 20);
    EXPECT_LT(t->bounds.top, 0);
  }
}
