/*
 * Checks cLanguageAccessor, which exchanges settings with an AS::cLanguage document, together with
 * ParseFloat and LoadSettingsDocument. Save and Load run the same ExchangeTestSettings over a
 * document in opposite directions, so a round trip compares one TestSettings with another. Other
 * tests pin the exact text written, or parse hand-made text and check which fields change and how
 * many count as exchanged. The last one follows a damaged settings file from loading to the next
 * save.
 */
#include "foundation/data_accessor.h"

#include <gtest/gtest.h>

#include <limits>

#include "foundation/asl.h"
#include "scratch_folder.h"
#include "settings_exchange.h"

namespace {

using Node = AS::cLanguage::cNode;

// The settings are taken by value because the exchange wants a reference it can modify, even when
// writing. The mode is set before Bind, and the caller's document holds the result.
void Save(AS::cLanguage& doc, TestSettings s) {
  doc.GetRoot().SetName(u"MorlavenPro");
  cLanguageAccessor accessor;
  accessor.SetMode(cDataAccessor::Write);
  accessor.Bind(doc);
  ExchangeTestSettings(accessor.GetRoot(), s);
}

// Sets no mode, as a new accessor reads. Returns the number of values exchanged; fields that find
// nothing fitting keep what the caller put in them.
int Load(AS::cLanguage& doc, TestSettings& s) {
  cLanguageAccessor accessor;
  accessor.Bind(doc);
  return ExchangeTestSettings(accessor.GetRoot(), s);
}


}  // namespace

TEST(LanguageAccessor, ExchangeRoundTripsThroughAFile) {
  cScratchFolder folder;
  const std::u16string path = folder.File("MorlavenProConfig.asl");
  TestSettings written = ChangedSettings();
  written.layouts = {100, 250, 0};
  {
    // This document ends with the block, so what is read below can only come from the file.
    AS::cLanguage doc;
    Save(doc, written);
    ASSERT_TRUE(doc.Save(path.c_str()));
  }
  AS::cLanguage doc;
  ASSERT_EQ(LoadSettingsDocument(doc, path.c_str()), SettingsFileState::Loaded);
  TestSettings read;  // defaults everywhere
  // A list already holding an item shows that reading replaces the contents instead of adding to
  // them.
  read.layouts = {1};
  // The 13 single settings plus one for each of the three layouts.
  EXPECT_EQ(Load(doc, read), 16);
  EXPECT_EQ(read, written);
}

TEST(ParseFloat, TakesOnlyAWholeNumber) {
  // Blanks may come before the number but not after it, and one sign at most is taken. Words such
  // as inf, and values beyond a float's range such as 1e99, are refused as well.
  const struct {
    std::u16string_view text;
    bool ok;
    float value;
  } cases[] = {
      {u"2.5", true, 2.5f},
      {u"  -0.25", true, -0.25f},
      {u"+1e1", true, 10.0f},
      {u"3", true, 3.0f},
      {u"2.5x", false, 0},
      {u"+-1", false, 0},
      {u"++1", false, 0},
      {u"-+1", false, 0},
      {u"2.5 ", false, 0},
      {u"1,2", false, 0},
      {u"", false, 0},
      {u"  ", false, 0},
      {u"inf", false, 0},
      {u"nan", false, 0},
      {u"1e99", false, 0},
      {u"\uFF12", false, 0},  // a full-width digit
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    // A value that no case yields: it must still be there after a refusal, which shows that
    // ParseFloat writes its result only on success.
    float value = 7.0f;
    EXPECT_EQ(ParseFloat(c.text, value), c.ok);
    EXPECT_EQ(value, c.ok ? c.value : 7.0f);
  }
}

// A count keeps its low 32 bits through the text, whatever their top bit.
TEST(LanguageAccessor, CountReadsBackItsLow32Bits) {
  // The last case is 2^32 + 5: the upper half is dropped and 5 comes back.
  const struct {
    std::uint64_t written, read;
  } cases[] = {
      {0, 0},
      {5, 5},
      {0x7FFFFFFF, 0x7FFFFFFF},
      {0x80000000, 0x80000000},
      {0xFFFFFFFF, 0xFFFFFFFF},
      {0x1'0000'0005, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    AS::cLanguage written;
    TestSettings s;
    s.maxUndo = c.written;
    Save(written, s);
    Container::cWideString text;
    // Written out and parsed into a second document, so that the count really passes through its
    // text form and not just through a node in memory.
    ASSERT_TRUE(written.Write(text));
    AS::cLanguage doc;
    ASSERT_TRUE(doc.Parse(text));
    TestSettings read;
    Load(doc, read);
    EXPECT_EQ(read.maxUndo, c.read);
  }
}

TEST(LanguageAccessor, WritesTheDocumentedForm) {
  AS::cLanguage doc;
  doc.GetRoot().SetName(u"MorlavenPro");
  cLanguageAccessor accessor;
  accessor.SetMode(cDataAccessor::Write);
  accessor.Bind(doc);
  // In write mode asking for a child makes its block, which is why MainFrame appears in the text
  // without being created here.
  cDataAccessor::cNode* frame = accessor.GetRoot()->GetChild(u"MainFrame");
  std::uint32_t showCmd = 1;
  cRect rect{0, 0, 1024, 768};
  std::int32_t w = 96, h = 96;
  bool maximize = true;
  EXPECT_TRUE(frame->ExchangeUInt(u"ShowCmd", showCmd));
  EXPECT_TRUE(frame->ExchangeRect(u"Rect", rect));
  EXPECT_TRUE(frame->ExchangeIntPair(u"ThumbnailSize", w, h));
  EXPECT_TRUE(frame->ExchangeBool(u"MDIMaximize", maximize));
  cDataAccessor::cNode* more = accessor.GetRoot()->GetChild(u"More");
  // The same eight bits, all set, in a signed and an unsigned byte: the first is written as -1,
  // the second as 255.
  std::int8_t minus = -1;
  std::uint8_t full = 255;
  std::uint64_t big = 0x1'0000'0005ull;
  float pair[2] = {1.5f, -0.25f};
  // An empty text is written as "" rather than left out, so that clearing a setting replaces its
  // old value.
  Container::cWideString empty = u"";
  EXPECT_TRUE(more->ExchangeChar(u"Minus", minus));
  EXPECT_TRUE(more->ExchangeByte(u"Full", full));
  EXPECT_TRUE(more->ExchangeLong(u"Count", big));  // its low 32 bits
  EXPECT_TRUE(more->ExchangeFloatPair(u"Pair", pair[0], pair[1]));
  EXPECT_TRUE(more->ExchangeString(u"Empty", empty));
  Container::cWideString text;
  ASSERT_TRUE(doc.Write(text));
  EXPECT_EQ(text.View(),
            u"MorlavenPro = {\r\n"
            u"\tMainFrame = {\r\n"
            u"\t\tShowCmd = 1,\r\n"
            u"\t\tRect = \"0,0,1024,768\",\r\n"
            u"\t\tThumbnailSize = \"96,96\",\r\n"
            u"\t\tMDIMaximize = true\r\n"
            u"\t},\r\n"
            u"\tMore = {\r\n"
            u"\t\tMinus = -1,\r\n"
            u"\t\tFull = 255,\r\n"
            u"\t\tCount = 5,\r\n"
            u"\t\tPair = \"1.500000,-0.250000\",\r\n"
            u"\t\tEmpty = \"\"\r\n"
            u"\t}\r\n"
            u"};\r\n");
}

TEST(LanguageAccessor, ReadingKeepsDefaultsWhereNothingFits) {
  const TestSettings defaults;
  struct Case {
    const char* what;
    std::u16string text;
    int exchanged;
    void (*expect)(const TestSettings& s);
  };
  // Each text changes only the fields that fit, and the count covers just those. The large
  // negative real is exactly 2^128 - 2^103, halfway between the largest float and 2^128; rounding
  // would carry it out of range, so it is refused. In the list case the bare 7 is no block with a
  // Width, so two items come back.
  const Case cases[] = {
      {"empty document", u"", 0, [](const TestSettings& s) { EXPECT_EQ(s, TestSettings{}); }},
      {"missing blocks", u"R = { Language = \"Deutsch\" }", 1,
       [](const TestSettings& s) {
         TestSettings expected;
         expected.language = u"Deutsch";
         EXPECT_EQ(s, expected);
       }},
      {"mismatched types", u"R = { View = { GridColor = 1.0, Zoom = 2, MaxUndo = \"7\" }, MainFrame = { MDIMaximize = 0 } }",
       1,
       [](const TestSettings& s) {
         // A real is no colour, an integer no float and a quoted "7" no count, so these three keep
         // their defaults; only the boolean is exchanged.
         EXPECT_EQ(s.gridColor, 0x808080u);
         EXPECT_EQ(s.zoom, 1.0f);
         EXPECT_EQ(s.maxUndo, 64u);
         EXPECT_FALSE(s.maximize);  // an integer 0 reads as a boolean
       }},
      // Sixty digits before the point: too large for a float, refused as it reads.
      {"real too large for a float",
       u"R = { View = { Zoom = 123456789012345678901234567890123456789012345678901234567890.5 } }", 0,
       [](const TestSettings& s) { EXPECT_EQ(s.zoom, 1.0f); }},
      {"negative real too large for a float",
       u"R = { View = { Zoom = -340282356779733661637539395458142568448.0 } }", 0,
       [](const TestSettings& s) { EXPECT_EQ(s.zoom, 1.0f); }},
      // Between the largest float and the midpoint to the next power of two: rounds down.
      {"just above the largest float", u"R = { View = { Zoom = 340282350000000000000000000000000000000.0 } }", 1,
       [](const TestSettings& s) { EXPECT_EQ(s.zoom, std::numeric_limits<float>::max()); }},
      {"largest float still read", u"R = { View = { Zoom = 340282346638528859811704183484516925440.0 } }", 1,
       [](const TestSettings& s) { EXPECT_EQ(s.zoom, std::numeric_limits<float>::max()); }},
      {"booleans from any value",
       u"R = { MainFrame = { MDIMaximize = \"x\" } }", 1,
       [](const TestSettings& s) { EXPECT_TRUE(s.maximize); }},
      {"partial rectangle and pair", u"R = { MainFrame = { Rect = \"10,20\", ThumbnailSize = \"5\" } }", 0,
       [](const TestSettings& s) {
         // Two numbers of four are not enough: the rectangle is taken whole or not at all, so 10
         // and 20 do not get into it.
         EXPECT_EQ(s.rect, (cRect{0, 0, 1024, 768}));
         EXPECT_EQ(s.thumbW, 96);
       }},
      {"garbage and overflow in numbers", u"R = { MainFrame = { Rect = \"1,2,x,4\", ThumbnailSize = \"1,99999999999\" } }",
       0, [](const TestSettings& s) { EXPECT_EQ(s.rect, (cRect{0, 0, 1024, 768})); }},
      {"blanks and signs", u"R = { MainFrame = { Rect = \" -1, +2, 3,4 \" }, View = { Origin = \" 1e1,-2.5\" } }", 2,
       [](const TestSettings& s) {
         // Blanks around a number and a leading plus are accepted within a list of numbers.
         EXPECT_EQ(s.rect, (cRect{-1, 2, 3, 4}));
         EXPECT_EQ(s.origin, (cPointF{10.0f, -2.5f}));
       }},
      {"stored negative count", u"R = { View = { MaxUndo = -1, Opacity = 511, Offset = 255 } }", 3,
       [](const TestSettings& s) {
         EXPECT_EQ(s.maxUndo, 0xFFFFFFFFu);  // the low 32 bits, as the registry gives them
         // Only the low 8 bits are kept: 511 is 0x1FF, which leaves 0xFF.
         EXPECT_EQ(s.opacity, 255);
         // The same cut for a signed byte: 255 is 0xFF, which reads as -1.
         EXPECT_EQ(s.offset, -1);
       }},
      {"list items by position whatever their names", u"R = { Layouts = { A = { Width = 5 }, { Width = 6 }, 7 } }", 2,
       [](const TestSettings& s) { EXPECT_EQ(s.layouts, (std::vector<std::int32_t>{5, 6})); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AS::cLanguage doc;
    // Must succeed for every case, the empty text included: values of the wrong type are still
    // valid syntax, and it is the exchange that passes over them.
    EXPECT_TRUE(doc.Parse(c.text.data(), c.text.size()));
    TestSettings s;
    EXPECT_EQ(Load(doc, s), c.exchanged);
    c.expect(s);
  }
}

TEST(LanguageAccessor, UnboundAccessorDoesNothing) {
  cLanguageAccessor accessor;
  TestSettings s;
  // With no document bound, an exchange counts nothing in either mode and leaves the settings
  // alone.
  EXPECT_EQ(ExchangeTestSettings(accessor.GetRoot(), s), 0);
  accessor.SetMode(cDataAccessor::Write);
  EXPECT_EQ(ExchangeTestSettings(accessor.GetRoot(), s), 0);
  EXPECT_EQ(s, TestSettings{});
}

TEST(LanguageAccessor, DamagedSettingsFileIsKeptAside) {
  cScratchFolder folder;
  const std::u16string path = folder.File("MorlavenProConfig.asl");
  // Language is complete, but the text breaks off inside the View block with two braces still
  // open.
  const std::string damaged = Utf16LeBytes(u"MorlavenPro = {\r\n\tLanguage = \"Deutsch\",\r\n\tView = {\r\n");
  cScratchFolder::WriteBytes(path, damaged);

  AS::cLanguage doc;
  // Loading moves the damaged file to the same name with .bak added, as the checks below show, so
  // a later save cannot overwrite it.
  EXPECT_EQ(LoadSettingsDocument(doc, path.c_str()), SettingsFileState::Damaged);
  EXPECT_EQ(doc.GetError().View(), u"unexpected end of file");
  TestSettings s;
  Load(doc, s);
  EXPECT_EQ(s.language, u"Deutsch");  // what was read before the damage is used
  EXPECT_FALSE(cScratchFolder::Exists(path));
  EXPECT_EQ(cScratchFolder::ReadBytes(path + u".bak"), damaged);

  // Saving on exit writes a fresh file and leaves the damaged copy alone.
  AS::cLanguage out;
  Save(out, s);
  ASSERT_TRUE(out.Save(path.c_str()));
  EXPECT_EQ(cScratchFolder::ReadBytes(path + u".bak"), damaged);

  // A file that is not there is a state of its own, apart from a damaged one.
  AS::cLanguage missing;
  EXPECT_EQ(LoadSettingsDocument(missing, folder.File("none.asl").c_str()), SettingsFileState::Missing);
}
