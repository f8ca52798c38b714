/*
 * Checks two things about accelerators: the text built from an entry's flags and key, and the
 * lookup of an entry by its command. The text tests go through KeyText, which formats one entry
 * into a marked buffer, while the table test works on a table filled by Assign and lengthened by
 * Append.
 */
#include "toolkit/core/accelerator_table.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The buffer is filled with '#' first, so the returned string ends at a NUL the formatter wrote
// and not at a zero already there. `capacity` counts the NUL and must stay within the 64 units of
// the buffer.
std::u16string KeyText(std::uint8_t flags, std::uint16_t key, std::size_t capacity = 29) {
  char16_t buffer[64];
  std::fill(std::begin(buffer), std::end(buffer), u'#');
  cAccelEntry entry;
  entry.flags = flags;
  entry.key = key;
  EXPECT_TRUE(FormatAcceleratorText(buffer, capacity, entry));
  return std::u16string(buffer);
}

constexpr std::uint8_t V = kAccelVirtKey;

}  // namespace

TEST(AcceleratorText, ModifierPrefixesAndKeyNames) {
  // Prefixes come in the order Ctrl, Shift, Alt. With no virtual key and code 0 the last prefix
  // loses its plus sign ("Ctrl+Alt"), while an unnamed virtual key leaves it standing ("Ctrl+").
  struct Case {
    std::uint8_t flags;
    std::uint16_t key;
    const char16_t* text;
  } cases[] = {
      {V | kAccelControl, 0x5A, u"Ctrl+Z"},
      {V, 0x2E, u"Delete"},
      {kAccelShift, u'A', u"Shift+A"},  // a character code, not a virtual key
      {kAccelControl | kAccelAlt, 0, u"Ctrl+Alt"},
      {V | kAccelControl | kAccelShift, 0x53, u"Ctrl+Shift+S"},
      {V | kAccelAlt, 0x73, u"Alt+F4"},
      {V | kAccelControl, 0xBB, u"Ctrl++"},
      {V | kAccelShift | kAccelAlt, 0x70, u"Shift+Alt+F1"},
      {V | kAccelControl | kAccelShift | kAccelAlt, 0x79, u"Ctrl+Shift+Alt+F10"},
      {V | kAccelNoInvert, 0x87, u"F24"},
      {V | kAccelShift, 0x31, u"Shift+1"},
      {V, 0x60, u"Numpad0"},
      {V, 0x69, u"Numpad9"},
      {V, 0xDC, u"\\"},
      {V, 0xE7, u" "},
      {V, 0x20, u"SpaceBar"},
      {V, 0xFE, u"Clear"},
      {V | kAccelControl, 0x07, u"Ctrl+"},  // a code without a name adds nothing
      {V, 0x3A, u""},
      {0, 0, u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyText(c.flags, c.key), std::u16string(c.text)) << int(c.flags) << " " << c.key;
  }
}

TEST(AcceleratorText, LongTextsAreCutToTheCapacity) {
  // "Ctrl+Shift+Alt+Browser Favorites" has 32 units: 28 of them and the NUL fit in 29.
  EXPECT_EQ(KeyText(V | kAccelControl | kAccelShift | kAccelAlt, 0xAB), u"Ctrl+Shift+Alt+Browser Favor");
  // Three units hold "Ct" and the NUL; one unit holds the NUL alone.
  EXPECT_EQ(KeyText(V | kAccelControl, 0x5A, 3), u"Ct");
  EXPECT_EQ(KeyText(V | kAccelControl, 0x5A, 1), u"");
  // With capacity 0 not even a NUL may be written, so the marker has to survive.
  char16_t untouched[2] = {u'#', 0};
  FormatAcceleratorText(untouched, 0, cAccelEntry{V, 0x41, 1});
  EXPECT_EQ(untouched[0], u'#');
}

TEST(AcceleratorTable, FindsTheFirstEntryOfACommandAcrossAppendedTables) {
  cAcceleratorTable table;
  EXPECT_EQ(table.FindByCommand(1098), nullptr);
  const cAccelEntry main[] = {{V | kAccelControl, 'S', 1098}, {V | kAccelControl, 'Z', 1085}};
  const cAccelEntry more[] = {{V | kAccelControl | kAccelShift, 'S', 1098}, {V, 0x2E, 1200}};
  ASSERT_TRUE(table.Assign(main, 2));
  ASSERT_TRUE(table.Append(more, 2));
  ASSERT_EQ(table.entries.size(), 4u);
  ASSERT_NE(table.FindByCommand(1098), nullptr);
  // Both tables name 1098; the entry without Shift wins because it was assigned before the other
  // was appended.
  EXPECT_EQ(table.FindByCommand(1098)->flags, V | kAccelControl);
  EXPECT_EQ(table.FindByCommand(1200)->key, 0x2E);
  EXPECT_EQ(table.FindByCommand(7), nullptr);
  // Commands are 16-bit: a larger id matches its low half.
  EXPECT_EQ(table.FindByCommand(0x10000 + 1085), table.FindByCommand(1085));
  // Assign replaces.
  ASSERT_TRUE(table.Assign(more + 1, 1));
  EXPECT_EQ(table.FindByCommand(1098), nullptr);
  EXPECT_NE(table.FindByCommand(1200), nullptr);
}
