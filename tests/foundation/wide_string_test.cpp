/*
 * Pins down how the UTF-16 string class and its 8-bit twin own memory, grow, search, compare and
 * copy, and how the string list keeps its entries. The thread through the tests is the difference
 * between a string with no block and one with an empty block: both have length 0, yet ordering and
 * HasBlock tell them apart. Capacities are compared as exact numbers and include the terminator,
 * so a change in the growth rule shows up here at once. Text turns results into standard strings
 * for comparison, and table-driven tests print the failing case.
 */
#include "foundation/wide_string.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Container::cAnsiString;
using Container::cStringList;
using Container::cWideString;

namespace {

// Goes through the view and its length, so units after an embedded zero are compared too.
std::u16string Text(const cWideString& s) { return std::u16string(s.View()); }

// A string in one of the three states that the comparisons tell apart.
enum class State { NoBlock, EmptyBlock, Text };

// The text counts for State::Text alone; NoBlock leaves the string as constructed.
cWideString Make(State state, const char16_t* text = u"") {
  cWideString s;
  if (state == State::EmptyBlock) s.Assign(u"");
  if (state == State::Text) s.Assign(text);
  return s;
}

}  // namespace

TEST(WideString, NullAndEmptyTextsDifferInOwnership) {
  cWideString s(u"abc");
  s.Assign(nullptr);
  EXPECT_FALSE(s.HasBlock());
  EXPECT_EQ(s.GetLength(), 0u);
  EXPECT_STREQ(reinterpret_cast<const char*>(s.c_str()), "");  // never null

  s.Assign(u"");
  EXPECT_TRUE(s.HasBlock());
  EXPECT_EQ(s.GetLength(), 0u);

  // Copying carries the ownership state over in both directions: an empty block is copied as a
  // block, and copying from a string without one drops the target's.
  cWideString copy(s);
  EXPECT_TRUE(copy.HasBlock());
  cWideString none;
  copy.AssignCopy(none);
  EXPECT_FALSE(copy.HasBlock());

  cWideString zero;
  zero.SetLength(0);
  EXPECT_TRUE(zero.HasBlock());
  EXPECT_EQ(zero.c_str()[0], u'\0');
}

TEST(WideString, GrowthTakesTheSmallestMultipleOfTheCapacity) {
  cWideString s;
  // Five units and the terminator make 6.
  s.Assign(u"abcde");
  EXPECT_EQ(s.GetCapacity(), 6u);  // a new block gets exactly what it needs

  // The empty text starts with capacity 1. Each append needs length + 1, terminator included:
  // needs of 2, 3, 4, 5 give 2, 4, 4, 8, and the eighth unit needs 9, so 8 becomes 16.
  cWideString one(u"");
  std::vector<std::uint64_t> caps;
  for (int i = 0; i < 8; ++i) {
    one.AppendChar(u'x');
    caps.push_back(one.GetCapacity());
  }
  EXPECT_EQ(caps, (std::vector<std::uint64_t>{2, 4, 4, 8, 8, 8, 8, 16}));

  cWideString big;
  big.Reserve(261);
  // 260 units and the terminator fill the block exactly, so the next append has to grow it: 262
  // needed, 2 x 261 = 522.
  big.SetLength(260);
  EXPECT_EQ(big.GetCapacity(), 261u);
  big.AppendChar(u'!');
  EXPECT_EQ(big.GetCapacity(), 522u);

  // A multiple, not a doubling: 3 units that must hold 7 become 9.
  cWideString three;
  three.Assign(u"ab");
  three.Append(u"cdef");
  EXPECT_EQ(three.GetCapacity(), 9u);
  EXPECT_EQ(Text(three), u"abcdef");
}

TEST(WideString, ShorteningKeepsTheBlockAndSetLengthKeepsUnits) {
  cWideString s(u"abcdef");
  const char16_t* block = s.GetData();
  // The terminator now overwrites the 'c' at index 2, while the 'd' at index 3 stays in memory.
  // That is why lengthening to 4 shows a, b, zero, d.
  s.SetLength(2);
  EXPECT_EQ(s.GetData(), block);
  EXPECT_EQ(s.GetCapacity(), 7u);
  EXPECT_EQ(Text(s), u"ab");
  s.SetLength(4);  // units before the new end keep what they held
  EXPECT_EQ(Text(s), std::u16string(u"ab\0d", 4));
  s.Assign(u"x");
  EXPECT_EQ(s.GetData(), block);
}

TEST(WideString, ReserveIsExactButTheAnsiTwinAppliesTheGrowthRule) {
  cWideString w(u"abc");
  w.Reserve(5);
  EXPECT_EQ(w.GetCapacity(), 5u);
  EXPECT_EQ(Text(w), u"abc");
  cAnsiString a("abc");
  // Both strings start at capacity 4. The wide one goes to the 5 asked for, this one to the next
  // multiple, 8.
  a.Reserve(5);
  EXPECT_EQ(a.GetCapacity(), 8u);
  EXPECT_EQ(a.View(), "abc");
  cWideString none;
  none.Reserve(3);
  EXPECT_TRUE(none.HasBlock());
  EXPECT_EQ(none.GetLength(), 0u);
}

TEST(WideString, AssignCharsHoldsExactlyTheUnits) {
  cWideString s(u"a long text to replace");
  // Two units and the terminator give 3, although the old block had ample room; Assign would have
  // kept that block.
  s.AssignChars(u"xyzw", 2);
  EXPECT_EQ(Text(s), u"xy");
  EXPECT_EQ(s.GetCapacity(), 3u);
  // From inside its own block.
  cWideString t(u"hello world");
  // The source lies in the block being replaced, so its units must be read before that block is
  // given up.
  t.AssignChars(t.c_str() + 6, 5);
  EXPECT_EQ(Text(t), u"world");
}

TEST(WideString, FindReturnsTheLengthOnAMiss) {
  struct Case {
    const char16_t* text;  // null: no block
    const char16_t* pattern;
    std::uint64_t start;
    std::uint64_t expected;
  };
  // A miss yields the length, which for a string without a block is 0. A start beyond the end is a
  // miss as well, while an empty pattern matches at the start itself. In "aab" the search for "ab"
  // must retry from index 1 after failing at 0.
  const Case cases[] = {
      {nullptr, u"a", 0, 0},       {u"abcabc", u"bc", 0, 1}, {u"abcabc", u"bc", 2, 4},
      {u"abcabc", u"x", 0, 6},     {u"abcab", u"abc", 1, 5}, {u"abcabc", u"abc", 6, 6},
      {u"abcabc", u"c", 9, 6},     {u"abc", u"", 1, 1},      {u"abc", u"abcd", 0, 3},
      {u"aab", u"ab", 0, 1},       {u"xyz", u"yz", 0, 1},
  };
  for (const Case& c : cases) {
    cWideString s(c.text);
    EXPECT_EQ(s.FindFrom(c.pattern, c.start), c.expected)
        << "in " << testing::PrintToString(std::u16string(s.View())) << " from " << c.start;
  }
  EXPECT_EQ(cWideString(u"abcabc").Find(u"ca"), 2u);
}

TEST(WideString, ReplaceAllNeverRescansInsertedText) {
  struct Case {
    const char16_t* text;
    const char16_t* pattern;
    const char16_t* replacement;
    const char16_t* expected;
    bool replaced;
  };
  const Case cases[] = {
      {u"aaa", u"a", u"bb", u"bbbbbb", true},
      {u"aa", u"a", u"aa", u"aaaa", true},  // rescanning would never end
      {u"abab", u"ab", u"", u"", true},
      {u"x.y.z", u".", u"\\", u"x\\y\\z", true},
      {u"%s\\%s", u"%s", u"long folder", u"long folder\\long folder", true},
      {u"abc", u"x", u"y", u"abc", false},
      {u"abc", u"abcd", u"y", u"abc", false},
      {u"aaaa", u"aa", u"b", u"bb", true},
      {u"tail-ab", u"ab", u"xyz", u"tail-xyz", true},
  };
  for (const Case& c : cases) {
    cWideString s(c.text);
    EXPECT_EQ(s.ReplaceAll(c.pattern, c.replacement), c.replaced) << testing::PrintToString(std::u16string(c.text));
    EXPECT_EQ(Text(s), c.expected);
  }
  cWideString emptied(u"abab");
  // Removing all the text keeps the block, so the result is empty rather than missing.
  emptied.ReplaceAll(u"ab", u"");
  EXPECT_TRUE(emptied.HasBlock());

  cWideString none;
  EXPECT_FALSE(none.ReplaceAll(u"a", u"b"));
  // An empty pattern is refused and the text left as it was.
  cWideString guarded(u"abc");
  EXPECT_FALSE(guarded.ReplaceAll(u"", u"x"));
  EXPECT_EQ(Text(guarded), u"abc");

  // Pattern and replacement taken from the string itself survive its growth.
  cWideString self(u"ab");
  cWideString pat(self.Left(1));
  // The replacement is the string being rewritten and must be read as it was before the call: 'a'
  // becomes "ab", the old 'b' follows, giving "abb".
  EXPECT_TRUE(self.ReplaceAll(pat, self));
  EXPECT_EQ(Text(self), u"abb");
}

TEST(WideString, SubstringsAreCutAtTheEnd) {
  const cWideString s(u"abcdef");
  EXPECT_EQ(Text(s.Mid(2, 100)), u"cdef");
  // The count is cut to the four units left after index 2; with the terminator that is 5.
  EXPECT_EQ(s.Mid(2, 100).GetCapacity(), 5u);
  EXPECT_EQ(Text(s.Mid(1, 2)), u"bc");
  EXPECT_EQ(Text(s.Mid(6, 3)), u"");
  EXPECT_EQ(Text(s.Mid(9, 3)), u"");
  EXPECT_EQ(Text(s.Left(3)), u"abc");
  EXPECT_EQ(Text(s.Left(50)), u"abcdef");
  EXPECT_EQ(Text(s.Right(2)), u"ef");
  EXPECT_EQ(Text(s.Right(50)), u"abcdef");
  EXPECT_TRUE(s.Left(0).HasBlock());
  EXPECT_EQ(Text(s), u"abcdef");
  EXPECT_EQ(Text(cWideString().Mid(0, 4)), u"");
}

TEST(WideString, CompareNoCaseTellsNoBlockFromEmptyAndFoldsOnlyAscii) {
  struct Case {
    State state;
    const char16_t* mine;
    const char16_t* text;
    int expected;
  };
  // A missing text sorts below an empty one, and two missing texts are equal. 'Z' folds to 'z'
  // (0x7A), which is above '[' (0x5B). U+FF00 must count as a large unsigned value; read as signed
  // 16 bits it would be negative and sort below 'a'.
  const Case cases[] = {
      {State::NoBlock, u"", u"", -1},
      {State::NoBlock, u"", nullptr, 0},
      {State::EmptyBlock, u"", u"", 0},
      {State::EmptyBlock, u"", nullptr, 1},
      {State::Text, u"abc", nullptr, 1},
      {State::Text, u"HELLO World", u"hello wORLD", 0},
      {State::Text, u"\u00C4", u"\u00E4", -1},  // outside ASCII nothing folds
      {State::Text, u"a", u"B", -1},
      {State::Text, u"abc", u"ab", 1},
      {State::Text, u"ab", u"abc", -1},
      {State::Text, u"_", u"A", -1},  // 'A' folds down to 'a', which is above '_'
      {State::Text, u"Z", u"[", 1},
      {State::Text, u"\uFF00", u"a", 1},
  };
  for (const Case& c : cases) {
    const cWideString s = Make(c.state, c.mine);
    EXPECT_EQ(s.CompareNoCase(c.text), c.expected)
        << testing::PrintToString(std::u16string(c.mine)) << " vs "
        << (c.text ? testing::PrintToString(std::u16string(c.text)) : "null");
  }
  // Bytes compare unsigned in the 8-bit twin too.
  cAnsiString a("\xE4");
  EXPECT_EQ(a.CompareNoCase("a"), 1);
}

TEST(WideString, LessOrdersUnitsAndPutsNoBlockFirst) {
  struct Case {
    State state;
    const char16_t* mine;
    const char16_t* text;
    bool expected;
  };
  // The order is strict: equal texts, and two missing ones, are not less than each other.
  const Case cases[] = {
      {State::NoBlock, u"", nullptr, false},
      {State::NoBlock, u"", u"", true},
      {State::EmptyBlock, u"", nullptr, false},
      {State::EmptyBlock, u"", u"", false},
      {State::EmptyBlock, u"", u"a", true},
      {State::Text, u"ab", u"abc", true},
      {State::Text, u"abc", u"ab", false},
      {State::Text, u"abc", u"abc", false},
      {State::Text, u"B", u"a", true},  // no folding
      {State::Text, u"\u00E4", u"z", false},
  };
  for (const Case& c : cases) {
    const cWideString s = Make(c.state, c.mine);
    EXPECT_EQ(s.Less(c.text), c.expected)
        << testing::PrintToString(std::u16string(c.mine)) << " vs "
        << (c.text ? testing::PrintToString(std::u16string(c.text)) : "null");
  }
  EXPECT_TRUE(cWideString().Less(cWideString(u"")));
  EXPECT_FALSE(cWideString(u"").Less(cWideString()));
}

TEST(WideString, AppendAndConcat) {
  cWideString s(u"");
  s.Append(u"abc");  // onto an empty block: an assignment
  EXPECT_EQ(Text(s), u"abc");
  EXPECT_EQ(s.GetCapacity(), 4u);
  // Seven units are needed and 4 are there, so the block grows to 8 while the source still points
  // into the old one.
  s.Append(s.c_str());  // its own text
  EXPECT_EQ(Text(s), u"abcabc");
  EXPECT_EQ(s.AppendChar(u'!'), 8u);
  s.Append(nullptr);
  EXPECT_EQ(Text(s), u"abcabc!");

  const cWideString base(u"C:\\dir");
  // Concat builds a new string and leaves its left side alone, even when that has no block.
  const cWideString joined = base.Concat(u"\\file");
  EXPECT_EQ(Text(joined), u"C:\\dir\\file");
  EXPECT_EQ(Text(base), u"C:\\dir");
  EXPECT_EQ(Text(cWideString().Concat(u"x")), u"x");

  cWideString none;
  EXPECT_EQ(none.AppendChar(u'q'), 2u);
  EXPECT_EQ(none.GetCapacity(), 2u);
}

TEST(WideString, ValueSemantics) {
  cWideString a(u"text");
  cWideString b = a;
  b[0] = u'n';
  EXPECT_EQ(Text(a), u"text");
  EXPECT_EQ(Text(b), u"next");
  // A move hands the block over, so the source ends in the no-block state, which the next line
  // reads on purpose.
  cWideString c = std::move(b);
  EXPECT_FALSE(b.HasBlock());
  EXPECT_EQ(Text(c), u"next");
  c = a;
  EXPECT_TRUE(c == a);
  c = u"other";
  EXPECT_TRUE(c == u"other");
  EXPECT_FALSE(c == a);
  // Less separates these two, equality does not.
  EXPECT_TRUE(cWideString() == cWideString(u""));  // equality is on the text
  a = a;
  EXPECT_EQ(Text(a), u"text");
}

TEST(StringList, OwnsCopiesOfItsTexts) {
  cStringList list;
  char16_t source[] = u"first";
  list.Add(source);
  source[0] = u'F';
  list.Add(cWideString(u"second"));
  // A null text still takes a place in the list, as an entry without a block.
  list.Add(nullptr);
  ASSERT_EQ(list.GetCount(), 3u);
  EXPECT_EQ(Text(list[0]), u"first");
  EXPECT_EQ(Text(list.Get(1)), u"second");
  EXPECT_FALSE(list[2].HasBlock());

  cStringList copy(list);
  copy[0].Assign(u"changed");
  EXPECT_EQ(Text(list[0]), u"first");
  list.Clear();
  EXPECT_EQ(list.GetCount(), 0u);
  EXPECT_EQ(Text(copy[1]), u"second");
  list = copy;
  EXPECT_EQ(Text(list[0]), u"changed");
}
