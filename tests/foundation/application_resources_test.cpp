/*
 * Checks how the bytes of a language resource become wide text: the leading signature selects
 * UTF-8 or either byte order of UTF-16, and without one the ANSI code page applies. Decode wraps
 * the call and returns the output text, optionally with the success flag.
 */
#include "foundation/application_resources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Application::DecodeLanguageResource;

namespace {

std::u16string Decode(const std::vector<std::uint8_t>& bytes, bool* ok = nullptr) {
  // Starts with a marker text, so a test can tell an output left alone from one set to empty.
  Container::cWideString out(u"untouched");
  bool result = DecodeLanguageResource(bytes.data(), bytes.size(), out);
  if (ok) *ok = result;
  return std::u16string(out.View());
}

std::vector<std::uint8_t> Utf16(const std::u16string& text, bool bigEndian) {
  // Signature first, then two bytes per unit: U+C5F4 becomes C5 F4 in big-endian order and F4 C5
  // otherwise.
  std::vector<std::uint8_t> b = bigEndian ? std::vector<std::uint8_t>{0xFE, 0xFF} : std::vector<std::uint8_t>{0xFF, 0xFE};
  for (char16_t u : text) {
    std::uint8_t lo = std::uint8_t(u), hi = std::uint8_t(u >> 8);
    b.push_back(bigEndian ? hi : lo);
    b.push_back(bigEndian ? lo : hi);
  }
  return b;
}

// ID_X followed by the Korean word for "open" (U+C5F4 U+AE30).
const std::u16string kKoreanLine = u"ID_X\t\"\uC5F4\uAE30\"\r\n";

TEST(LanguageResource, EverySignatureGivesTheSameText) {
  std::vector<std::uint8_t> utf8 = {0xEF, 0xBB, 0xBF, 'I', 'D', '_', 'X', '\t', '"',
                                    0xEC, 0x97, 0xB4, 0xEA, 0xB8, 0xB0, '"', '\r', '\n'};
  EXPECT_EQ(Decode(utf8), kKoreanLine);
  EXPECT_EQ(Decode(Utf16(kKoreanLine, false)), kKoreanLine);
  EXPECT_EQ(Decode(Utf16(kKoreanLine, true)), kKoreanLine);
}

TEST(LanguageResource, WithoutSignatureTheAnsiCodePage) {
  // 0xE9 is e-acute in the Western code page of both builds.
  EXPECT_EQ(Decode({'I', 'D', '_', 'X', ' ', '"', 0xE9, '"'}), u"ID_X \"\u00E9\"");
  // EF BB without BF is no signature.
  EXPECT_EQ(Decode({0xEF, 0xBB, 'A'}), u"\u00EF\u00BBA");
  EXPECT_EQ(Decode({'A'}), u"A");
}

TEST(LanguageResource, EdgeLengths) {
  bool ok = true;
  // No bytes at all is a failure and leaves the output alone, while a bare signature succeeds with
  // empty text.
  EXPECT_EQ(Decode({}, &ok), u"untouched");
  EXPECT_FALSE(ok);
  EXPECT_EQ(Decode({0xFF, 0xFE}, &ok), u"");
  EXPECT_TRUE(ok);
  EXPECT_EQ(Decode({0xFF, 0xFE, 'A', 0, 'B'}), u"A");  // the odd byte is dropped
  EXPECT_EQ(Decode({0xEF, 0xBB, 0xBF}, &ok), u"");
  EXPECT_TRUE(ok);
}

}  // namespace
