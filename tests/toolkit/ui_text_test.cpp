#include "toolkit/core/ui_text.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/text_table.h"
#include "toolkit/core/accelerator_table.h"

namespace {

struct cRow {
  std::uint32_t id;
  const char16_t* text;
};

// English underneath, a translation on top; ids 1..19 are translated, 20+ only English.
const cRow kFallback[] = {
    {1, u"&Save As..."},        {2, u"&Name:"},           {3, u"E&xit"},
    {4, u"&Open|Opens a file|Open a picture"}, {5, u"&Redo"}, {6, u"Print"},
    {7, u"Black && &White"},    {8, u"Zoom &In.|desc"},   {20, u"&Tip only|More|Say &it"},
    {21, u"Fish && Chips"},     {22, u"&Cut|Cuts it"},
};
const cRow kLoaded[] = {
    {1, u"\ub2e4\ub978 \uc774\ub984\uc73c\ub85c \uc800\uc7a5..."},
    {2, u"\uc774\ub984:"},
    {3, u"\uc885\ub8cc"},
    {4, u"\uc5f4\uae30|\ud30c\uc77c|\uadf8\ub9bc \uc5f4\uae30"},
    {5, u"redo"},
    {6, u"Drucken"},
    {7, u"Schwarz && Wei\u00df"},
    {8, u"\ud655\ub300."},
    {9, u""},
    {10, u"A&&B"},
    {11, u"This label is long enough to keep && one"},  // 40 units
    {12, u"This label is short but it keeps && one"},   // 39 units
    {13, u"\uc790\ub974\uae30(&T)|\uc790\ub985\ub2c8\ub2e4.|\uc790\ub974\uae30"},
};

class UIText : public ::testing::Test {
 protected:
  void SetUp() override {
    table.LoadFallbackTable(kFallback, std::size(kFallback));
    table.LoadTable(kLoaded, std::size(kLoaded));
    g_language = &table;
  }
  void TearDown() override { g_language = nullptr; }
  cLanguage table;
};

std::u16string Label(std::int32_t id) {
  Container::cWideString out;
  return GetUIText(id, out) ? std::u16string(out.View()) : u"<false>";
}
std::u16string Plain(std::int32_t id) {
  Container::cWideString out;
  return GetUITextPlain(id, out) ? std::u16string(out.View()) : u"<false>";
}
std::u16string Tip(std::int32_t id) {
  Container::cWideString out;
  return GetUIToolTipText(id, out) ? std::u16string(out.View()) : u"<false>";
}

}  // namespace

TEST(AccessKey, FoundAfterTheFirstSingleMark) {
  struct Case {
    const char16_t* text;
    char16_t key;
  } cases[] = {
      {u"&File", u'F'},       {u"e&xit", u'X'},     {u"Black && &White", u'W'},
      {u"A && B", 0},         {u"trailing&", 0},    {u"", 0},
      {u"&a&b", u'A'},        {u"&&&c", u'C'},
  };
  for (const Case& c : cases) {
    std::u16string_view text(c.text);
    EXPECT_EQ(FindAccessKey(text.data(), text.size()), c.key) << std::string(text.begin(), text.end());
  }
  // Only the given length is read.
  EXPECT_EQ(FindAccessKey(u"ab&c", 3), 0);
}

TEST(AccessKey, PlacedOnceWhereTheRulesSay) {
  struct Row {
    const char16_t* text;
    char16_t key;
    const char16_t* expected;
  } rows[] = {
      {u"Save...", u'Z', u"Save(&Z)..."},          // before the three closing dots
      {u"Name:", u'Q', u"Name(&Q):"},              // before a final colon
      {u"Zoom.", u'Q', u"Zoom(&Q)."},              // before a final full stop
      {u"Exit", u'Q', u"Exit(&Q)"},                // appended
      {u"redo", u'R', u"&redo"},                   // a letter in either case
      {u"Drucken", u'K', u"Druc&ken"},             // the first matching letter
      {u"kick", u'K', u"&kick"},                   // only one mark
      {u"Open", 0, u"Open"},                       // no key: plain copy
      {u"A&B", u'Q', u"A&B"},                      // a text with its own mark keeps it
      {u"A&&B", u'Q', u"A&&B(&Q)"},                // a literal ampersand is no mark
      {u"a:b", u'Q', u"a:b(&Q)"},                  // a colon inside is no place
      {u"", u'Q', u"(&Q)"},
      {u"Open...", u'O', u"&Open..."},             // a letter before the dots wins
      {u"...", u'Q', u"(&Q)..."},
      {u"Go..", u'Q', u"Go.(&Q)."},                // two dots: only the final one counts
      {u"R&&D", u'D', u"R&&&D"},                   // the key letter right after a literal ampersand
  };
  for (const Row& r : rows) {
    Container::cWideString out;
    std::u16string_view text(r.text);
    ApplyAccessKey(out, text.data(), text.size(), r.key);
    EXPECT_EQ(std::u16string(out.View()), std::u16string(r.expected)) << std::string(text.begin(), text.end());
  }
}

TEST_F(UIText, LabelsTakeTheKeyOfTheFallback) {
  EXPECT_EQ(Label(1), u"\ub2e4\ub978 \uc774\ub984\uc73c\ub85c \uc800\uc7a5(&S)...");
  EXPECT_EQ(Label(2), u"\uc774\ub984(&N):");
  EXPECT_EQ(Label(3), u"\uc885\ub8cc(&X)");
  EXPECT_EQ(Label(4), u"\uc5f4\uae30(&O)");
  EXPECT_EQ(Label(5), u"&redo");
  EXPECT_EQ(Label(6), u"Drucken");  // the fallback has no key
  EXPECT_EQ(Label(7), u"Sch&warz && Wei\u00df");
  EXPECT_EQ(Label(8), u"\ud655\ub300(&I).");
  EXPECT_EQ(Label(22), u"&Cut");  // untranslated: the fallback's own text
  EXPECT_EQ(Label(9), u"<false>");   // empty
  EXPECT_EQ(Label(99), u"<false>");  // missing
}

TEST_F(UIText, PlainLabelsDropMarksAndKeepOneOfADoubledMark) {
  EXPECT_EQ(Plain(22), u"Cut");
  EXPECT_EQ(Plain(10), u"A&B");
  EXPECT_EQ(Plain(21), u"Fish & Chips");
  EXPECT_EQ(Plain(11), u"This label is long enough to keep & one");
  EXPECT_EQ(Plain(12), u"This label is short but it keeps & one");
  EXPECT_EQ(Plain(13), u"\uc790\ub974\uae30");  // a bracketed key goes whole
  EXPECT_EQ(Plain(9), u"<false>");
  EXPECT_EQ(Plain(99), u"<false>");
}

TEST_F(UIText, ToolTipsTakeTheLastPart) {
  EXPECT_EQ(Tip(4), u"\uadf8\ub9bc \uc5f4\uae30(&O)");
  EXPECT_EQ(Tip(20), u"Say i&t");  // the tip loses its own marks, then takes the label key
  EXPECT_EQ(Tip(6), u"Drucken");
  EXPECT_EQ(Tip(9), u"<false>");   // empty and unknown to the fallback
  EXPECT_EQ(Tip(99), u"<false>");
  // The English text is known: even an empty translation answers with the mark.
  const cRow empty[] = {{22, u""}};
  table.LoadTable(empty, 1);
  EXPECT_EQ(Tip(22), u"(&C)");
}

TEST_F(UIText, MenuTextsEndInATabAndTheShortcut) {
  const cAccelEntry keys[] = {
      {kAccelVirtKey | kAccelControl, 0x53, 1},
      {kAccelVirtKey | kAccelControl, 0x58, 22},
      {kAccelVirtKey | kAccelControl | kAccelShift, 0x53, 1},  // a later entry of the same command
      {kAccelVirtKey, 0x70, 99},
  };
  cAcceleratorTable table;
  table.Assign(keys, std::size(keys));
  struct Row {
    std::int32_t id;
    const cAcceleratorTable* table;
    const char16_t* expected;
  } rows[] = {
      {1, &table, u"\ub2e4\ub978 \uc774\ub984\uc73c\ub85c \uc800\uc7a5(&S)...\tCtrl+S"},
      {22, &table, u"&Cut\tCtrl+X"},
      {4, &table, u"\uc5f4\uae30(&O)"},  // no shortcut: the label alone
      {99, &table, u"\tF1"},             // no text: empty label, still the shortcut
      {98, &table, u""},
      {1, nullptr, u"\ub2e4\ub978 \uc774\ub984\uc73c\ub85c \uc800\uc7a5(&S)..."},
  };
  for (const Row& r : rows) {
    Container::cWideString out;
    EXPECT_TRUE(GetUITextWithShortcut(r.id, out, r.table)) << r.id;
    EXPECT_EQ(std::u16string(out.View()), std::u16string(r.expected)) << r.id;
  }
  g_language = nullptr;
  Container::cWideString out;
  EXPECT_FALSE(GetUITextWithShortcut(22, out, &table));
}

TEST(UITextWithoutTable, EverythingAnswersFalse) {
  ASSERT_EQ(g_language, nullptr);
  Container::cWideString out;
  EXPECT_EQ(GetUITextOrEmpty(1), nullptr);
  EXPECT_FALSE(GetUIText(1, out));
  EXPECT_FALSE(GetUITextPlain(1, out));
  EXPECT_FALSE(GetUIToolTipText(1, out));
}
