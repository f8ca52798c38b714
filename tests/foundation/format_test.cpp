/*
 * Tests the printf-style formatter for wide and narrow strings, and the UTF-8 and UTF-16
 * conversions. Most checks go through two helpers that format into a string object and return a
 * standard string. Floating-point output is compared with the C library's snprintf, while other
 * conversions have literal expectations. Further tests cover the cut at 1023 units and buffers
 * given directly with their size.
 */
#include "foundation/format.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/utf.h"
#include "foundation/wide_string.h"

using Container::cAnsiString;
using Container::cWideString;

namespace {

// Also checks that the returned count equals the stored length; a negative count would turn into a
// huge unsigned number and fail.
template <class... Args>
std::u16string W(const char16_t* fmt, Args... args) {
  cWideString s;
  const int n = s.Format(fmt, args...);
  EXPECT_EQ(static_cast<std::uint64_t>(n), s.GetLength());
  return std::u16string(s.View());
}

template <class... Args>
std::string A(const char* fmt, Args... args) {
  cAnsiString s;
  s.Format(fmt, args...);
  return std::string(s.View());
}

// Widens char by char, which is right only for ASCII, and the patterns and numbers passed here are
// ASCII.
std::u16string Widen(const std::string& s) { return std::u16string(s.begin(), s.end()); }

}  // namespace

TEST(Format, Integers) {
  EXPECT_EQ(W(u"%d|%i", 42, -7), u"42|-7");
  EXPECT_EQ(W(u"%d", INT_MIN), u"-2147483648");
  // The width includes the sign, and zeros go after it: -42 in width 5 is -0042.
  EXPECT_EQ(W(u"[%5d][%-5d][%05d]", 42, 42, -42), u"[   42][42   ][-0042]");
  EXPECT_EQ(W(u"[%+d][% d][%+d]", 5, 5, -5), u"[+5][ 5][-5]");
  // A precision switches the 0 flag off, so %06.3d pads 007 with spaces.
  EXPECT_EQ(W(u"[%.3d][%6.3d][%-6.3d][%06.3d]", 7, 7, -7, 7), u"[007][   007][-007  ][   007]");
  // A zero value with precision 0 prints no digits at all.
  EXPECT_EQ(W(u"[%.0d][%.0x]", 0, 0), u"[][]");
  EXPECT_EQ(W(u"%u", -1), u"4294967295");
  // The # prefix is left out for zero.
  EXPECT_EQ(W(u"%x %X %#x %#X %#x", 255u, 255u, 255u, 255u, 0u), u"ff FF 0xff 0XFF 0");
  EXPECT_EQ(W(u"%o %#o %#o", 8u, 8u, 0u), u"10 010 0");
  // The width covers the prefix: two characters of 0x and six digits make 8.
  EXPECT_EQ(W(u"%#08x", 255u), u"0x0000ff");
  EXPECT_EQ(W(u"%I64d %I64d", INT64_MIN, INT64_C(1) << 40), u"-9223372036854775808 1099511627776");
  EXPECT_EQ(W(u"%I64u %llx %I64X", UINT64_MAX, 0x123456789abcULL, 0xABCDEF0123ULL),
            u"18446744073709551615 123456789abc ABCDEF0123");
  EXPECT_EQ(W(u"%lld|%ld|%zu", -5LL, -6L, std::size_t(7)), u"-5|-6|7");
  // The length prefix narrows the argument first: 65537 is 0x10001 and keeps 1 in 16 bits, and 255
  // as a signed char is -1.
  EXPECT_EQ(W(u"%hd %hu %hhd", 65537, 65535 + 2, 255), u"1 1 -1");
  EXPECT_EQ(W(u"%I32d %Id", 3, std::ptrdiff_t(-4)), u"3 -4");
  // Widths and precisions from the arguments; a negative width left-aligns.
  EXPECT_EQ(W(u"[%*d][%*d][%.*d]", 4, 1, -4, 1, 3, 1), u"[   1][1   ][001]");
  EXPECT_EQ(W(u"%d%%", 50), u"50%");
  // Pointers print as 16 upper-case hex digits without a prefix.
  EXPECT_EQ(W(u"%p", reinterpret_cast<void*>(std::uintptr_t(0xBEEF))), u"000000000000BEEF");
}

TEST(Format, TextsAndCharacters) {
  EXPECT_EQ(W(u"%s\\%sConfig.asl", u"C:\\Data", u"Morlaven"), u"C:\\Data\\MorlavenConfig.asl");
  EXPECT_EQ(W(u"<%s>", u"\u00E4\u4E2D\U0001F600"), u"<\u00E4\u4E2D\U0001F600>");
  // The cast gives the null a pointer type, which %s expects; a null text prints as (null).
  EXPECT_EQ(W(u"%s", static_cast<const char16_t*>(nullptr)), u"(null)");
  EXPECT_EQ(W(u"[%6s][%-6s][%.2s][%6.2s]", u"abc", u"abc", u"abc", u"abc"),
            u"[   abc][abc   ][ab][    ab]");
  EXPECT_EQ(W(u"[%.*s]", 3, u"abcdef"), u"[abc]");
  // Precision stops the read: the text need not be terminated.
  const char16_t unterminated[3] = {u'x', u'y', u'z'};
  EXPECT_EQ(W(u"%.3s", unterminated), u"xyz");
  EXPECT_EQ(W(u"%c%c%3c", u'a', u'\u00E4', u'z'), u"a\u00E4  z");
  // In a wide format %hs and %S take narrow text, read as UTF-8, so C3 A9 becomes one character.
  EXPECT_EQ(W(u"%hs|%S", "caf\xC3\xA9", "x"), u"caf\u00E9|x");
  EXPECT_EQ(W(u"%ls|%ws", u"l", u"w"), u"l|w");

  EXPECT_EQ(A("%s=%d", "key", 3), "key=3");
  // In a narrow format the roles swap: %ls and %S take wide text and write it as UTF-8.
  EXPECT_EQ(A("%ls|%S", u"\u00E4", u"b"), "\xC3\xA4|b");
  EXPECT_EQ(A("%s", static_cast<const char*>(nullptr)), "(null)");
  EXPECT_EQ(A("%c%4s|%I64d", 'q', "ab", INT64_C(-1)), "q  ab|-1");
  // A "%c" of 0 stores its NUL, and the string holds every unit Format counted.
  EXPECT_EQ(W(u"a%cb", 0), std::u16string(u"a\0b", 3));
  EXPECT_EQ(A("a%cb", 0), std::string("a\0b", 3));
}

TEST(Format, UnknownConversionsAreCopied) {
  // An unknown conversion uses up no argument, so %d still receives the 3.
  EXPECT_EQ(W(u"%y %d", 3), u"%y 3");
  EXPECT_EQ(W(u"100%"), u"100%");
  int count = 0;
  // %n is copied like an unknown conversion and must never write through its pointer; count stays
  // 0.
  EXPECT_EQ(W(u"a%nb", &count), u"a%nb");
  EXPECT_EQ(count, 0);
}

TEST(Format, FloatsPrintAsTheCLibraryDoes) {
  const char* patterns[] = {"%f",   "%.0f", "%.2f",  "%10.3f", "%-10.3f|", "%+f",   "% f",   "%010.2f",
                            "%#.0f", "%e",  "%.3e",  "%E",     "%12.4e",   "%g",    "%.3g",  "%#g",
                            "%G",    "%.10g", "%-8g|", "%08.3g", "%.17g",  "%.0e",  "%.30f", "%5.1f"};
  // Includes negative zero, ties such as 0.5 and 2.5 for %.0f, 9.9999999 whose rounding carries
  // into a new digit, and the smallest subnormal, 5e-324.
  const double values[] = {0.0,   -0.0,    1.0,    -1.5,        0.5,     2.5,     0.125,  3.14159265358979,
                           1e-5,  1e-300,  1e300,  123456789.0, 0.1,     -2.675,  1e15,   9.9999999,
                           1e100, 5e-324,  255.0 / 3.0};
  for (const char* pattern : patterns) {
    for (double v : values) {
      // The longest result, 1e300 with %.30f, has 301 digits, a point and 30 decimals, so it also
      // stays below the formatter's own cut.
      char expected[2048];
      std::snprintf(expected, sizeof expected, pattern, v);
      const std::u16string widePattern = Widen(pattern);
      EXPECT_EQ(W(widePattern.c_str(), v), Widen(expected)) << pattern << " of " << v;
      EXPECT_EQ(A(pattern, v), expected) << pattern << " of " << v;
    }
  }
  char expected[64];
  std::snprintf(expected, sizeof expected, "%*.*f", 9, 2, 3.14159);
  EXPECT_EQ(W(u"%*.*f", 9, 2, 3.14159), Widen(expected));
  std::snprintf(expected, sizeof expected, "%f", 2.5);
  EXPECT_EQ(W(u"%Lf", 2.5L), Widen(expected));
  // Rounding 99.95 to one decimal carries through every digit and makes the number longer.
  EXPECT_EQ(W(u"%.1f%%", 99.95), u"100.0%");
}

TEST(Format, ResultsAreCutAt1023Units) {
  const std::u16string longText(2000, u'a');
  cWideString s;
  EXPECT_EQ(s.Format(u"%s!", longText.c_str()), 1023);
  EXPECT_EQ(s.GetLength(), 1023u);
  EXPECT_EQ(std::u16string(s.View()), longText.substr(0, 1023));

  // Literal text alone.
  EXPECT_EQ(s.Format(std::u16string(1500, u'b').c_str()), 1023);

  // A surrogate pair is not split at the cut.
  const std::u16string pairAtCut = std::u16string(1022, u'x') + u"\U0001F600";
  // The pair would need units 1023 and 1024. Only one fits, so both are dropped and the count is
  // 1022.
  EXPECT_EQ(s.Format(u"%s", pairAtCut.c_str()), 1022);
  EXPECT_EQ(std::u16string(s.View()), std::u16string(1022, u'x'));

  // Huge widths cost no more than the buffer.
  EXPECT_EQ(W(u"%100000d", 7), std::u16string(1023, u' '));
  EXPECT_EQ(W(u"%-100000d", 7), u"7" + std::u16string(1022, u' '));
  EXPECT_EQ(W(u"%0100000d", 7), std::u16string(1023, u'0'));
  EXPECT_EQ(W(u"%100000.2f", 1.5), std::u16string(1023, u' '));
  EXPECT_EQ(W(u"%-100000.2f", 1.5), u"1.50" + std::u16string(1019, u' '));
  // The three characters of 0.5 and 1020 zeros fill the 1023 units.
  EXPECT_EQ(W(u"%.100000f", 0.5), std::u16string(u"0.5") + std::u16string(1020, u'0'));

  // A buffer larger than the precision bound still shows every zero the precision asks for.
  std::vector<char16_t> large(4000);
  // One digit, the point and 3000 zeros make 3002 units, which fit in the 4000 given.
  EXPECT_EQ(Container::FormatWideBuffer(large.data(), large.size(), u"%.3000f", 1.0), 3002);
  EXPECT_EQ(std::u16string(large.data()), u"1." + std::u16string(3000, u'0'));
  std::vector<char> largeAnsi(4000);
  // The full text would need 5006 characters, so it is cut at 3999 plus the terminator, and the
  // exponent is lost.
  EXPECT_EQ(Container::FormatAnsiBuffer(largeAnsi.data(), largeAnsi.size(), "%.5000e", 0.5), 3999);
  EXPECT_EQ(std::string(largeAnsi.data()), "5." + std::string(3997, '0'));

  cAnsiString a;
  EXPECT_EQ(a.Format("%s", std::string(1100, 'z').c_str()), 1023);
  EXPECT_EQ(a.GetLength(), 1023u);
}

TEST(Format, SmallBuffersAreNeverOverrun) {
  char16_t buf[8];
  // A guard beyond the 5 units the call is told about; it must survive.
  buf[7] = u'#';
  EXPECT_EQ(Container::FormatWideBuffer(buf, 5, u"%s", u"abcdefgh"), 4);
  EXPECT_EQ(std::u16string(buf), u"abcd");
  EXPECT_EQ(buf[7], u'#');
  // A size of 1 has room for the terminator only, so nothing is written before it and the count is
  // 0.
  EXPECT_EQ(Container::FormatWideBuffer(buf, 1, u"xyz"), 0);
  EXPECT_EQ(buf[0], u'\0');
  char small[4];
  EXPECT_EQ(Container::FormatAnsiBuffer(small, 4, "%d", 123456), 3);
  EXPECT_STREQ(small, "123");
}

TEST(Utf, RoundTripsAndReplacesInvalidSequences) {
  const std::u16string text = u"A\u00E9\u4E2D\U0001F600";
  EXPECT_EQ(Utf16ToUtf8(text), "A\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80");
  EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(text)), text);
  EXPECT_EQ(Utf8ToUtf16("a\xFF" "b"), u"a\uFFFDb");
  // C0 cannot start a sequence and AF cannot stand alone, so each gives its own replacement
  // character. The overlong, surrogate and truncated sequences below give one for the whole
  // sequence.
  EXPECT_EQ(Utf8ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD");  // never a lead byte
  EXPECT_EQ(Utf8ToUtf16("\xE0\x80\xAF"), u"\uFFFD");  // overlong
  EXPECT_EQ(Utf8ToUtf16("\xED\xA0\x80"), u"\uFFFD");  // encoded surrogate
  EXPECT_EQ(Utf8ToUtf16("x\xE4\xB8"), u"x\uFFFD");  // cut short
  // A high surrogate without its partner becomes U+FFFD, the bytes EF BF BD, and the z after it is
  // kept.
  EXPECT_EQ(Utf16ToUtf8(u"\xD800z"), "\xEF\xBF\xBDz");
}
