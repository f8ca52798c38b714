#include <gtest/gtest.h>

#include <string>

#include "toolkit/core/accelerator_table.h"
#include "toolkit/core/ui_text.h"

namespace {

std::u16string Plain(const char16_t* text, std::size_t capacity = 256) {
  char16_t buffer[300];
  std::fill(std::begin(buffer), std::end(buffer), u'#');
  CopyTextWithoutMnemonics(buffer, capacity, text);
  return std::u16string(buffer);
}

std::u16string Tip(const char16_t* text, const cAccelEntry* entry, std::size_t capacity = kToolTipTextCapacity) {
  char16_t buffer[300];
  std::fill(std::begin(buffer), std::end(buffer), u'#');
  EXPECT_TRUE(FormatCommandTextWithShortcut(buffer, capacity, text, entry));
  return std::u16string(buffer);
}

constexpr std::uint8_t V = kAccelVirtKey;

}  // namespace

TEST(Mnemonics, MarksAreDroppedAndADoubledMarkIsOneAmpersandAtEveryLength) {
  const std::u16string longText = u"A very long menu caption that runs on R&&D and &Save";  // over 39 units
  ASSERT_GT(longText.size(), 39u);
  struct Case {
    const char16_t* text;
    const char16_t* plain;
  } cases[] = {
      {u"Save &As...", u"Save As..."},
      {u"R&&D", u"R&D"},  // short texts keep one ampersand too
      {longText.c_str(), u"A very long menu caption that runs on R&D and Save"},
      {u"Trailing&", u"Trailing"},
      {u"&&&x", u"&x"},
      {u"&", u""},
      {u"", u""},
      {u"No marks", u"No marks"},
      // A key written after a word goes with its brackets: "(O)" would name a key
      // that does nothing where the text is shown without marks.
      {u"\uc5f4\uae30(&O)...", u"\uc5f4\uae30..."},
      {u"\ud30c\uc77c(&F)", u"\ud30c\uc77c"},
      {u"\uc774\ub984(&N):", u"\uc774\ub984:"},
      {u"Ends in (&", u"Ends in ("},        // no closing bracket: the mark alone goes
      {u"(&&)", u"(&)"},                    // a literal ampersand in brackets stays
      {u"Note (&A) and (B)", u"Note  and (B)"},  // only a marked key goes
  };
  for (const Case& c : cases) EXPECT_EQ(Plain(c.text), std::u16string(c.plain));
  EXPECT_EQ(Plain(nullptr), u"");
}

TEST(Mnemonics, CapacityCutsTheSourceAndZeroWritesNothing) {
  // n = capacity - 1 source units are read: "Save &As" cut to 6 units reads "Save &".
  EXPECT_EQ(Plain(u"Save &As", 7), u"Save ");
  EXPECT_EQ(Plain(u"abc", 1), u"");
  char16_t untouched[2] = {u'#', 0};
  CopyTextWithoutMnemonics(untouched, 0, u"abc");
  EXPECT_EQ(untouched[0], u'#');
}

TEST(Mnemonics, AccessKeyFollowsTheFirstSingleMark) {
  EXPECT_EQ(FindMnemonicChar(u"R&&D &Export"), u'E');
  EXPECT_EQ(FindMnemonicChar(u"R&&D"), 0);
  EXPECT_EQ(FindMnemonicChar(u"&Open"), u'O');
  EXPECT_EQ(FindMnemonicChar(u"End&"), 0);
  EXPECT_EQ(FindMnemonicChar(nullptr), 0);
}

TEST(CommandTip, PicksTheToolTipPartAndAddsTheShortcut) {
  const cAccelEntry ctrlL{V | kAccelControl, 0x4C, 1};
  const cAccelEntry noKey{V, 0x3A, 1};  // an unnamed key without modifiers: empty key text
  const cAccelEntry longest{V | kAccelControl | kAccelShift | kAccelAlt, 0xAB, 1};
  struct Case {
    const char16_t* text;
    const cAccelEntry* entry;
    const char16_t* tip;
  } cases[] = {
      {u"Align &Left Edges|Align left.|Align Left", &ctrlL, u"Align Left (Ctrl+L)"},
      {u"Align &Left Edges|Align left.|Align Left", nullptr, u"Align Left"},
      {u"Horizontally Space|Horizontally space", nullptr, u"Horizontally space"},
      {u"&Whole R&&D", nullptr, u"Whole R&D"},
      {u"Menu|Desc|Tip", &noKey, u"Tip"},
      // The key text holds at most 29 units.
      {u"Go", &longest, u"Go (Ctrl+Shift+Alt+Browser Favori)"},
      {u"", &ctrlL, u" (Ctrl+L)"},
  };
  for (const Case& c : cases) EXPECT_EQ(Tip(c.text, c.entry), std::u16string(c.tip));
}

TEST(CommandTip, CutToTheCapacity) {
  const cAccelEntry ctrlL{V | kAccelControl, 0x4C, 1};
  EXPECT_EQ(Tip(u"Align Left", &ctrlL, 12), u"Align Left ");
  EXPECT_EQ(Tip(u"Align Left", nullptr, 6), u"Align");
  std::u16string longTip(200, u'x');
  EXPECT_EQ(Tip(longTip.c_str(), nullptr).size(), kToolTipTextCapacity - 1);
}
