#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "toolkit/core/skin/skin.h"
#include "toolkit/core/skin/skin_face_win.h"

using namespace Skin;

namespace {

// Hangul of the interface's own Korean texts ("파일 편집 보기 도움말").
const std::u16string kHangul = u"파일편집보기도움말";
const std::u16string kLatin = u"FileEditViewHelp";

// How many of the text's characters the face holds itself (no links).
std::size_t Held(const std::u16string& face, const std::u16string& text) {
  LOGFONTW d{};
  d.lfHeight = -12;
  std::memcpy(d.lfFaceName, face.data(), std::min<std::size_t>(face.size(), 31) * 2);
  HDC dc = CreateICW(L"DISPLAY", nullptr, nullptr, nullptr);
  HFONT font = CreateFontIndirectW(&d);
  HGDIOBJ old = SelectObject(dc, font);
  std::vector<WORD> glyphs(text.size());
  GetGlyphIndicesW(dc, reinterpret_cast<const wchar_t*>(text.data()), int(text.size()), glyphs.data(),
                   GGI_MARK_NONEXISTING_GLYPHS);
  SelectObject(dc, old);
  DeleteObject(font);
  DeleteDC(dc);
  std::size_t n = 0;
  for (WORD g : glyphs) n += g != 0xFFFF;
  return n;
}

std::u16string FaceOf(const LOGFONTW& d) { return reinterpret_cast<const char16_t*>(d.lfFaceName); }

}  // namespace

TEST(SkinFace, SampleKeepsEachDrawnCharacterOnce) {
  EXPECT_EQ(LanguageSample(u"b a\tb&\r\n\xD83C\xDF39가"), u"&ab가");
  EXPECT_EQ(LanguageSample(u" \t"), u"");
}

// The prefix the set-up makes links NanumGothic under the faces Wine's interface uses.
TEST(SkinFace, InterfaceFacesLinkAHangulFace) {
  for (const std::u16string face : {u"Tahoma", u"MS Shell Dlg", u"DejaVu Sans"}) {
    const std::vector<std::u16string> links = LinkedFaces(face);
    ASSERT_FALSE(links.empty()) << "no font link under a face";
    EXPECT_EQ(links.front(), u"NanumGothic");
  }
  EXPECT_TRUE(LinkedFaces(u"No Such Face Anywhere").empty());
}

TEST(SkinFace, PickKeepsAFaceThatDrawsTheTextAndReplacesOneThatCannot) {
  // Latin: every face keeps its own.
  EXPECT_EQ(PickTextFace(u"Liberation Serif", kLatin), u"Liberation Serif");
  // Hangul through the face's links: the face stays, as on a Korean system.
  EXPECT_EQ(PickTextFace(u"Tahoma", kHangul), u"Tahoma");
  // A face without Hangul and without links gives way to one that holds it all.
  ASSERT_EQ(Held(u"Liberation Serif", kHangul), 0u);
  const std::u16string picked = PickTextFace(u"Liberation Serif", kHangul);
  EXPECT_NE(picked, u"Liberation Serif");
  EXPECT_EQ(Held(picked, kHangul), kHangul.size()) << "picked a face without the Hangul";
  // An empty sample asks nothing.
  EXPECT_EQ(PickTextFace(u"Liberation Serif", u""), u"Liberation Serif");
}

// The skin's fonts move to a face with Hangul and back, and a window holding the old
// normal font is handed the new one.
TEST(SkinFace, FitFontsMovesWindowsToTheNewFonts) {
  cSkin skin;
  LOGFONTW base{};
  base.lfHeight = -12;
  base.lfWeight = 400;
  std::wcscpy(base.lfFaceName, L"Liberation Serif");
  skin.SystemLogFont = base;
  skin.SetFont(base);
  skin.SetSecondFont(base);
  HWND window = CreateWindowExW(0, L"STATIC", L"x", WS_POPUP, 0, 0, 50, 20, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(window);
  SendMessageW(window, WM_SETFONT, WPARAM(skin.GetFont(FontNormal)), FALSE);
  const HFONT before = skin.GetFont(FontNormal);

  EXPECT_FALSE(skin.FitFontsToText(kLatin));
  EXPECT_EQ(skin.GetFont(FontNormal), before);

  ASSERT_TRUE(skin.FitFontsToText(kHangul));
  EXPECT_NE(FaceOf(skin.BaseLogFont), u"Liberation Serif");
  EXPECT_EQ(FaceOf(skin.SecondLogFont), FaceOf(skin.BaseLogFont));
  EXPECT_EQ(skin.BaseLogFont.lfHeight, -12);
  EXPECT_EQ(HFONT(SendMessageW(window, WM_GETFONT, 0, 0)), skin.GetFont(FontNormal));
  EXPECT_EQ(GetObjectType(before), 0u) << "the old font was kept";
  EXPECT_EQ(Held(FaceOf(skin.BaseLogFont), kHangul), kHangul.size());

  // English again: the system's face comes back.
  ASSERT_TRUE(skin.FitFontsToText(kLatin));
  EXPECT_EQ(FaceOf(skin.BaseLogFont), u"Liberation Serif");
  EXPECT_EQ(HFONT(SendMessageW(window, WM_GETFONT, 0, 0)), skin.GetFont(FontNormal));
  DestroyWindow(window);
}
