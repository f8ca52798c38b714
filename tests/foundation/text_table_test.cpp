/*
 * Tests a table that leads from identifier names to numbers and from numbers to texts. The fixture
 * registers the names first, because parsing a language text resolves each name to its number
 * through them. Lookups then try the loaded texts, the fallback texts and last the NotFound hook.
 * One test also publishes its table through the global g_language and has to set that back to
 * null.
 */
#include "foundation/text_table.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// The repeated IDOK must count once, two names share the number 45408, and the last two differ
// only in the case of a non-ASCII letter.
const cIdentifierName kNames[] = {
    {u"IDOK", 1},          {u"IDCANCEL", 2},       {u"IDOK", 1},
    {u"ID_FILE_NEW", 1091}, {u"IDS_UNTITLE", 45714}, {u"IDS_FILTER_PINCH", 45408},
    {u"IDS_PINCH_ALIAS", 45408}, {u"IDS_MORLAVEN_DOCUMENT_EXTENT", 45329},
    {u"IDS_\u00c4", 45000}, {u"IDS_\u00e4", 45001},
};

// The application answers a few numbers that no language gives.
class cTestLanguage : public cLanguage {
protected:
  // Null means that the hook has no answer either, and GetText then returns null.
  const char16_t* NotFound(std::int32_t number) const override {
    return number == 45329 ? u"tmv" : nullptr;
  }
};

class TextTable : public ::testing::Test {
protected:
  // GoogleTest builds a new fixture for each test, so every test starts with these names and no
  // texts.
  void SetUp() override { table.BuildNameTable(kNames); }
  // Turns null into a visible marker, which keeps a missing text apart from an empty one and
  // avoids building a string from a null pointer.
  std::u16string Text(std::int32_t number) const {
    const char16_t* text = table.GetText(number);
    return text ? text : u"<null>";
  }
  cTestLanguage table;
};

}  // namespace

TEST_F(TextTable, LookupGoesLoadedThenFallbackThenHook) {
  table.LoadFallbackText(u"IDOK \"OK\"\nIDCANCEL \"Cancel\"\nIDS_UNTITLE \"Untitled\"");
  table.LoadText(u"IDCANCEL\t\"Abbrechen\"");
  EXPECT_EQ(Text(2), u"Abbrechen");
  EXPECT_EQ(Text(1), u"OK");
  // Neither load gave this number a text, so the hook answers. 1091 has a name too, but the hook
  // returns null for it.
  EXPECT_EQ(Text(45329), u"tmv");
  EXPECT_EQ(Text(1091), u"<null>");

  // A new language replaces the loaded texts only.
  table.LoadText(u"IDOK \"Bien\"");
  EXPECT_EQ(Text(1), u"Bien");
  // "Abbrechen" went away with the previous load, so the number 2 drops through to the fallback
  // again.
  EXPECT_EQ(Text(2), u"Cancel");
  EXPECT_EQ(table.GetLoadedMap().size(), 1u);
  EXPECT_EQ(table.GetFallbackMap().size(), 3u);
}

TEST_F(TextTable, ProcessWideTableAndEmptyAnswers) {
  ASSERT_EQ(g_language, nullptr);
  // Without a table GetUIText still gives an empty string, while GetFallbackText gives null, which
  // its callers have to check.
  EXPECT_EQ(std::u16string(GetUIText(1)), u"");
  EXPECT_EQ(cLanguage::GetFallbackText(1), nullptr);
  table.LoadFallbackText(u"IDOK \"OK\"");
  table.LoadText(u"IDOK \"Okay\"");
  g_language = &table;
  EXPECT_EQ(std::u16string(GetUIText(1)), u"Okay");
  // The fallback text is returned even though a loaded text hides it from GetUIText.
  EXPECT_EQ(std::u16string(cLanguage::GetFallbackText(1)), u"OK");
  EXPECT_EQ(std::u16string(GetUIText(45329)), u"tmv");
  EXPECT_EQ(std::u16string(GetUIText(7)), u"");
  // The table dies with the fixture, so the global must not keep pointing to it. Failed EXPECT
  // checks do not leave the test, so this line is still reached.
  g_language = nullptr;
}

// The first text wins per number, not per name: both names mean 45408, so "Pinch" beats the later
// "Alias", and the swapped order of the second load lets "Alias" win.
TEST_F(TextTable, FirstTextOfANumberWins) {
  table.LoadText(
      u"IDS_FILTER_PINCH \"Pinch\"\n"
      u"IDS_FILTER_PINCH \"Second\"\n"
      u"IDS_PINCH_ALIAS \"Alias\"\n"
      u"IDS_PINCH_ALIAS \"Alias 2\"\n");
  EXPECT_EQ(Text(45408), u"Pinch");
  table.LoadText(u"IDS_PINCH_ALIAS \"Alias\"\nIDS_FILTER_PINCH \"Pinch\"");
  EXPECT_EQ(Text(45408), u"Alias");
}

TEST_F(TextTable, ParseCasesAndErrorPieces) {
  // The error is the exact run of messages, joined without a separator. The texts are the whole
  // expected result, so a surplus entry fails the case as well.
  struct Case {
    const char* what;
    std::u16string text;
    std::u16string error;
    std::map<std::int32_t, std::u16string> texts;
  };
  const std::vector<Case> cases = {
      {"the three forms with comments",
       u"// ID_MENU\t\"Menu Text|Description|Tool-tip\"\r\n// IDC_CONTROL\t\"Control text\"\r\n"
       u"ID_FILE_NEW\t\"&New Image...|Create a new image.|New Image\"\r\nIDOK \"O\\\"K\\\\\\n\\|\"",
       u"", {{1091, u"&New Image...|Create a new image.|New Image"}, {1, u"O\"K\\\n|"}}},
      {"unknown name skipped", u"IDS_NOT_THERE \"x\"\nIDOK \"OK\"", u"", {{1, u"OK"}}},
      {"name followed by a number", u"IDOK 5\nIDCANCEL \"C\"", u"", {{2, u"C"}}},
      // An entry without its text is an error of its own; the next entry stays whole.
      {"name without text before the next entry", u"IDOK\nIDCANCEL \"Cancel\"", u"(1) : syntax error 'IDOK'",
       {{2, u"Cancel"}}},
      {"two names without text", u"IDOK IDCANCEL\nID_FILE_NEW \"N\"",
       u"(1) : syntax error 'IDOK'(1) : syntax error 'IDCANCEL'", {{1091, u"N"}}},
      {"name without text at the end", u"IDOK \"OK\"\nIDCANCEL", u"(2) : syntax error 'IDCANCEL'", {{1, u"OK"}}},
      {"lone text", u"IDOK \"OK\"\n\n\"orphan\\ttext\"", u"(3) : syntax error 'orphan\ttext'", {{1, u"OK"}}},
      {"pieces follow each other", u"= \"a\" IDOK \"OK\"\n#",
       u"(1) : syntax error '='(1) : syntax error 'a'(2) : syntax error '#'", {{1, u"OK"}}},
      {"multi-line text counts its lines", u"IDOK \"a\nb\"\n5", u"(3) : syntax error '5'", {{1, u"a\nb"}}},
      {"names are case-sensitive", u"idok \"x\"\nIDS_\u00e4 \"small\"", u"", {{45001, u"small"}}},
      {"unterminated text", u"IDOK \"open", u"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cLanguage::TextMap target;
    Container::cWideString error;
    // The result is true even for input with syntax errors; those show only in the error text.
    EXPECT_TRUE(cLanguage::ParseText(table.GetNameMap(), target, c.text.c_str(), &error));
    EXPECT_EQ(error.View(), c.error);
    std::map<std::int32_t, std::u16string> got;
    for (const auto& [number, text] : target) got[number] = std::u16string(text.View());
    EXPECT_EQ(got, c.texts);
  }
}

TEST_F(TextTable, ErrorTextStopsGrowingPastItsLimit) {
  std::u16string text;
  for (int i = 0; i < 200; ++i) text += u"\"0123456789\"\n";
  Container::cWideString error;
  table.LoadText(text.c_str(), &error);
  // The last message may run past the limit, but by less than its own length: "(200) : syntax
  // error '0123456789'" has 33 characters, so 40 is enough room.
  EXPECT_GE(error.GetLength(), cLanguage::kErrorTextLimit);
  EXPECT_LT(error.GetLength(), cLanguage::kErrorTextLimit + 40);
  // Without an error text the same input is simply skipped.
  EXPECT_TRUE(table.LoadText(text.c_str()));
}

TEST_F(TextTable, OverlongEntries) {
  // Both lengths must stay above the limits of cLanguage, or nothing would be cut or reported.
  const std::u16string longName(300, u'N');
  const std::u16string longText(3000, u't');
  // A text cut at the limit does not keep half of a surrogate pair.
  std::u16string pairAtCut(cLanguage::kMaxTextLength - 1, u'p');
  pairAtCut += u"\U0001F600tail";
  Container::cWideString error;
  table.LoadText((longName + u" \"x\"\nIDOK \"" + longText + u"\"\nIDCANCEL \"" + pairAtCut +
                  u"\"\nIDS_UNTITLE \"Untitled\"")
                     .c_str(),
                 &error);
  // An overlong name is reported by its cut form and its text "x" is dropped without a second
  // message. An overlong text is reported under its name, yet its beginning is kept.
  const std::u16string expectedError = u"(1) : identifier too long '" +
                                       longName.substr(0, cLanguage::kMaxIdentifierLength) +
                                       u"'(2) : text too long 'IDOK'(3) : text too long 'IDCANCEL'";
  EXPECT_EQ(error.View(), expectedError);
  EXPECT_EQ(Text(1), longText.substr(0, cLanguage::kMaxTextLength));
  // The emoji takes two UTF-16 units and only its first half would fit, so the text ends one unit
  // short of the limit.
  EXPECT_EQ(Text(2), pairAtCut.substr(0, cLanguage::kMaxTextLength - 1));
  EXPECT_EQ(Text(45714), u"Untitled");
}

TEST_F(TextTable, NumbersOfNamesAndAddedTexts) {
  EXPECT_EQ(table.GetNumber(u"IDOK"), 1);
  EXPECT_EQ(table.GetNumber(u"idok"), -1);
  EXPECT_EQ(table.GetNumber(u"IDS_\u00c4"), 45000);
  EXPECT_EQ(table.GetNumber(nullptr), -1);
  EXPECT_EQ(table.GetNameMap().size(), 9u);  // the repeated IDOK counts once

  table.LoadFallbackText(u"IDOK \"OK\"");
  // AddText only fills gaps: it refuses a number that already has an answer from any source,
  // including an earlier AddText.
  EXPECT_FALSE(table.AddText(1, u"other"));      // the fallback answers
  EXPECT_FALSE(table.AddText(45329, u"other"));  // the hook answers
  EXPECT_TRUE(table.AddText(1091, u"New"));
  EXPECT_EQ(Text(1091), u"New");
  EXPECT_FALSE(table.AddText(1091, u"Again"));
  EXPECT_EQ(Text(1), u"OK");
}

// The row types are local structs with unsigned ids, so the table functions cannot depend on
// cIdentifierName.
TEST(TextTableRows, GeneratedTablesOfAnyRowType) {
  struct NameRow {
    const char16_t* name;
    std::uint32_t id;
  };
  struct TextRow {
    std::uint32_t id;
    const char16_t* text;
  };
  const NameRow names[] = {{u"IDCANCEL", 2}, {u"IDOK", 1}, {u"IDS_UNTITLE", 45714}};
  // The second row for 2 must lose to the first, and the null text must leave 45714 without an
  // answer although its name is known.
  const TextRow english[] = {{1, u"OK"}, {2, u"Cancel"}, {2, u"Later"}, {45714, nullptr}};
  cLanguage table;
  table.BuildNameTable(names, std::size(names));
  table.LoadFallbackTable(english, std::size(english));
  table.LoadText(u"IDOK \"Bien\"");
  EXPECT_EQ(std::u16string(table.GetText(1)), u"Bien");
  EXPECT_EQ(std::u16string(table.GetText(2)), u"Cancel");
  EXPECT_EQ(table.GetText(45714), nullptr);
  EXPECT_EQ(table.GetNumber(u"IDS_UNTITLE"), 45714);
}
