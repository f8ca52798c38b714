/*
 * Checks the texts of the about dialog, from version and libraries line to link target and
 * credits. The first tests compare single calls with fixed expected strings; the last compares the
 * compiled-in credits with the text file in the source folder, so editing one without the other
 * fails.
 */
#include "dialogs/about_texts.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "foundation/utf.h"

TEST(AboutTexts, VersionFromTheFixedWords) {
  EXPECT_EQ(FormatVersionText(0x00010002u, 0x00030004u), u"v1.2.3.4");
  // Each 16-bit half prints as a signed number, high half first, so 0xFFFF reads as -1 and not
  // 65535.
  EXPECT_EQ(FormatVersionText(0xFFFF0000u, 0x00000000u), u"v-1.0.0.0");
}

TEST(AboutTexts, LibrariesLineNamesTheProduct) {
  struct Case {
    std::u16string in, out;
  } cases[] = {
      {u"Zelvik Morlaven uses following libraries:", u"Zelvik MorlavenPro uses following libraries:"},
      {u"Zelvik Morlaven은 다음 라이브러리를 사용합니다:", u"Zelvik MorlavenPro은 다음 라이브러리를 사용합니다:"},
      {u"젤빅 모를라벤은 다음 라이브러리를 사용합니다:", u"Zelvik MorlavenPro은 다음 라이브러리를 사용합니다:"},
      {u"Zelvik MorlavenPro nutzt:", u"Zelvik MorlavenPro nutzt:"},
      {u"Dieses Programm nutzt folgende Bibliotheken:", u"Dieses Programm nutzt folgende Bibliotheken:"},
  };
  for (const Case& c : cases) EXPECT_EQ(LibraryLine(c.in), c.out);
}

TEST(AboutTexts, LinkTargetAppendsPro) {
  EXPECT_EQ(AboutLinkTarget(u"https://example.org/products/morlaven"), u"https://example.org/products/morlavenpro");
  EXPECT_EQ(AboutLinkTarget(u""), u"pro");
  EXPECT_EQ(AboutLinkTarget(nullptr), u"pro");
}

TEST(AboutTexts, BuiltInCreditsAreTheShippedFile) {
  std::ifstream file(MV_SOURCE_DIR "/dialogs/Copyright.txt", std::ios::binary);
  ASSERT_TRUE(file);
  std::stringstream bytes;
  bytes << file.rdbuf();
  std::u16string expected;
  for (char16_t c : Utf8ToUtf16(bytes.str())) {
    // The built-in text ends its lines with CR LF, so a CR goes before each LF of the file before
    // comparing.
    if (c == u'\n') expected += u'\r';
    expected += c;
  }
  EXPECT_EQ(std::u16string(BuiltInCredits()), expected);
  for (const char16_t* name : {u"libjpeg-turbo", u"libpng", u"zlib", u"LibTIFF", u"OpenJPEG", u"GIFLIB",
                               u"Independent JPEG Group"})
    EXPECT_NE(expected.find(name), std::u16string::npos);
}
