/*
 * Checks what an application object gets out of the resources linked into the running test
 * executable: bitmaps, language texts, a toolbar image list, picture strips and version data. The
 * fixture attaches that executable as the resource module, so lookups by number or name go to the
 * test binary itself. Decoded pictures are compared pixel by pixel, as 0xAARRGGBB values, with
 * formulas describing the source bitmaps. Refusals are tried with numbers and names that must not
 * load, and with a module that has nothing attached. The toolbar list is also drawn into an
 * off-screen bitmap, which shows its mask at work.
 */
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>

#include "foundation/application.h"
#include "foundation/application_resources.h"
#include "foundation/text_table.h"
#include "raster/picture.h"
#include "raster/picture_list.h"
#include "resources/identifier_table.h"
#include "resources/version.h"

namespace {

// Bitmaps and texts of tests/app/make_test_resources.py.
constexpr int kBottomUp24 = 9001;
constexpr int kSixteenBit = 9002;
constexpr int kEightBit = 9003;
constexpr int kCoreHeader = 9004;
constexpr int kStrip200x20 = 9005;
constexpr int kShortRows = 9006;
constexpr int kToolbar = 1291;
const std::u16string kKoreanLine = u"ID_X\t\"\uC5F4\uAE30\"\r\n";

Application::ModuleHandle Executable() {
  // With a null name Windows returns the handle of the executable that started the process and
  // takes no extra reference, so there is nothing to free.
  return reinterpret_cast<Application::ModuleHandle>(GetModuleHandleW(nullptr));
}

class AppResources : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each test, so each one starts with its own app, attached here
  // before the test body runs.
  void SetUp() override { app.GetExecutableModule().Attach(Executable(), false); }
  Application::cWinApp app;
};

TEST_F(AppResources, BottomUp24BitBitmapBecomesTopDownAndOpaque) {
  Painter::cPicture picture;
  ASSERT_TRUE(app.GetExecutableModule().LoadBitmapPicture(picture, kBottomUp24));
  ASSERT_EQ(picture.width, 64);
  ASSERT_EQ(picture.height, 16);
  EXPECT_EQ(picture.format, Painter::Argb32);
  // Green tells whether the rows were turned: it is 150 in row 0 and falls by 10 a row to 0 in row
  // 15. Pixel (2, 0), for example, must be 0xFF4D9606, from red 77, green 150 and blue 6.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 64; ++x)
      ASSERT_EQ(picture.GetPixel(x, y), 0xFF000000u | 77u << 16 | std::uint32_t(10 * (15 - y)) << 8 | std::uint32_t(3 * x))
          << x << "," << y;
}

TEST_F(AppResources, SixteenBitWhiteAndRed) {
  Painter::cPicture picture;
  ASSERT_TRUE(app.GetExecutableModule().LoadBitmapPicture(picture, kSixteenBit));
  // A 16-bit pixel has five or six bits a channel. Full intensity must widen to 0xFF, whereas
  // merely shifting a five-bit 31 left by three would stop at 0xF8.
  EXPECT_EQ(picture.GetPixel(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(picture.GetPixel(1, 0), 0xFFFF0000u);
}

TEST_F(AppResources, RefusedBitmapsLeaveThePicture) {
  for (int number : {kEightBit, kCoreHeader, kShortRows, 9999}) {
    Painter::cPicture picture;
    // A new marked picture in each round keeps a change made by one refused number from being
    // blamed on the next. Pixel (1, 2), read below, is the last of the 2 x 3.
    ASSERT_TRUE(picture.Create32(2, 3));
    picture.Fill(0x11223344u);
    EXPECT_FALSE(app.GetExecutableModule().LoadBitmapPicture(picture, number)) << number;
    EXPECT_EQ(picture.width, 2) << number;
    EXPECT_EQ(picture.GetPixel(1, 2), 0x11223344u) << number;
  }
  // The same number loads in the first test, so the refusal here comes from the module having
  // nothing attached.
  Application::cModule empty;
  Painter::cPicture picture;
  EXPECT_FALSE(empty.LoadBitmapPicture(picture, kBottomUp24));
}

TEST_F(AppResources, LanguageTextIsTheSameInEveryEncoding) {
  // The last two names differ from the first two only in case, so the lookup must ignore case as
  // well as convert the encoding.
  for (const char16_t* name : {u"TestUtf8", u"TestUtf16", u"TestUtf16Big", u"testutf8", u"TESTUTF16"}) {
    Container::cWideString text;
    ASSERT_TRUE(LoadLanguageResource(text, name)) << std::string(name, name + 4);
    EXPECT_EQ(std::u16string(text.View()), kKoreanLine);
  }
  Container::cWideString text(u"kept");
  EXPECT_FALSE(LoadLanguageResource(text, u"TestEmpty"));
  EXPECT_FALSE(LoadLanguageResource(text, u"Klingon"));
  EXPECT_FALSE(LoadLanguageResource(text, nullptr));
}

// The built-in languages carry every text of the identifier table, English and Korean.
TEST_F(AppResources, BuiltInLanguagesHoldEveryTextOfTheTable) {
  cLanguage english, korean;
  // The language lines start with an identifier's name, as in kKoreanLine, while GetText takes a
  // number; the name table therefore goes in before the text.
  english.BuildNameTable(kIdentifierNames, kIdentifierNameCount);
  korean.BuildNameTable(kIdentifierNames, kIdentifierNameCount);
  Container::cWideString text;
  ASSERT_TRUE(LoadLanguageResource(text, u"english"));
  english.LoadText(text.c_str());
  // This overwrites the buffer that english was loaded from, so the texts read from english below
  // must not depend on it.
  ASSERT_TRUE(LoadLanguageResource(text, u"\uD55C\uAD6D\uC5B4"));
  korean.LoadText(text.c_str());
  // Guards the loop: with an empty table it would check nothing and still pass.
  ASSERT_GT(kEnglishTextCount, 1000u);
  for (std::size_t i = 0; i < kEnglishTextCount; ++i) {
    const std::int32_t number = std::int32_t(kEnglishTexts[i].id);
    const char16_t* e = english.GetText(number);
    ASSERT_NE(e, nullptr) << number;
    EXPECT_EQ(std::u16string(e), std::u16string(kEnglishTexts[i].text)) << number;
    const char16_t* k = korean.GetText(number);
    // The Korean text is looked up by number, so the two built-in tables need not be in the same
    // order.
    const char16_t* expected = FindBuiltinText(kKoreanTexts, kKoreanTextCount, std::uint32_t(number));
    ASSERT_NE(k, nullptr) << number;
    ASSERT_NE(expected, nullptr) << number;
    EXPECT_EQ(std::u16string(k), std::u16string(expected)) << number;
  }
  // The loop shows that the table's texts are present; equal counts also show that nothing beyond
  // them was loaded.
  EXPECT_EQ(english.GetLoadedMap().size(), kEnglishTextCount);
  EXPECT_EQ(korean.GetLoadedMap().size(), kKoreanTextCount);
}

// The strip is 13 icons of 16 x 16 with 0xC0C0C0 standing for transparent.
TEST_F(AppResources, ToolbarImageListHasAnImageAPieceAndAMask) {
  Painter::cPicture strip;
  ASSERT_TRUE(app.GetExecutableModule().LoadBitmapPicture(strip, kToolbar));
  EXPECT_EQ(strip.width, 13 * 16);
  EXPECT_EQ(strip.height, 16);

  Application::cImageListHolder holder;
  ASSERT_TRUE(app.LoadToolbarImageList(holder, 16));
  // 208 pixels / 16 = 13 images.
  EXPECT_EQ(holder.GetCount(), 13);
  ASSERT_TRUE(app.LoadToolbarImageList(holder, 8));  // replaces the list
  // 208 / 8 = 26; images appended to the earlier 13 would make 39.
  EXPECT_EQ(holder.GetCount(), 26);

  ASSERT_TRUE(app.LoadToolbarImageList(holder, 16));
  HDC screen = GetDC(nullptr);
  ASSERT_NE(screen, nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // Made from the screen DC, because a new memory DC holds a monochrome bitmap and a bitmap
  // compatible with it would have no colours.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 16, 16);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all{0, 0, 16, 16};
  // A red ground tells masked pixels from drawn ones: where the mask leaves the icon out, red must
  // remain.
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(dc, &all, red);
  DeleteObject(red);
  ASSERT_TRUE(ImageList_Draw(reinterpret_cast<HIMAGELIST>(holder.handle), 0, dc, 0, 0, ILD_TRANSPARENT));
  // Icon 0's corner is mask grey, its page edge black.
  EXPECT_EQ(strip.GetPixel(0, 0), 0xFFC0C0C0u);
  // GDI returns a COLORREF with red in the low byte, so RGB() is used here and a 0xAARRGGBB value
  // for the picture.
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(strip.GetPixel(3, 1), 0xFF000000u);
  EXPECT_EQ(GetPixel(dc, 3, 1), RGB(0, 0, 0));
  // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

// Block k of the 200 x 20 strip is R = 20k, G = 255 - 20k, B = 7.
Painter::Color Block(int k) {
  // Block 3, for example, is R 60, G 195, B 7, or 0xFF3CC307. With k from 0 to 9 both changing
  // channels stay within a byte.
  return 0xFF000000u | std::uint32_t(20 * k) << 16 | std::uint32_t(255 - 20 * k) << 8 | 7u;
}

// A failing ASSERT leaves this helper but not the test that called it.
void ExpectUniformSlices(const Painter::cPictureList& list, int side) {
  ASSERT_EQ(list.Size(), 10u);
  for (int k = 0; k < 10; ++k) {
    const Painter::cPicture& slice = list[std::size_t(k)];
    ASSERT_EQ(slice.width, side) << k;
    ASSERT_EQ(slice.height, side) << k;
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) ASSERT_EQ(slice.GetPixel(x, y), Block(k)) << k << ": " << x << "," << y;
  }
}

TEST_F(AppResources, StripsAreCut) {
  Painter::cPictureList plain;
  ASSERT_TRUE(app.LoadBitmapStrip(plain, kStrip200x20, 10));
  ExpectUniformSlices(plain, 20);

  Painter::cPictureList same;  // already at the height: cut as it is
  ASSERT_TRUE(app.LoadBitmapStripScaled(same, kStrip200x20, 10, 20));
  ExpectUniformSlices(same, 20);

  // One list goes through all three refusals, so a slice added by one of them would show in the
  // final size.
  Painter::cPictureList none;
  EXPECT_FALSE(app.LoadBitmapStrip(none, 9999, 4));
  EXPECT_FALSE(app.LoadBitmapStripScaled(none, 9999, 4, 30));
  EXPECT_FALSE(app.LoadBitmapStripScaled(none, kEightBit, 4, 30));
  EXPECT_EQ(none.Size(), 0u);
}

// 200 x 20 to height 30 is a 300 x 30 picture, enlarged by area averaging before it
// is cut: slices of 30 x 30 that together are that picture, the middle of each
// block keeping the block's colour.
TEST_F(AppResources, ScaledStripIsResampledBeforeCutting) {
  Painter::cPictureList scaled;
  ASSERT_TRUE(app.LoadBitmapStripScaled(scaled, kStrip200x20, 10, 30));
  ASSERT_EQ(scaled.Size(), 10u);

  Painter::cPicture strip, whole;
  ASSERT_TRUE(app.GetExecutableModule().LoadBitmapPicture(strip, kStrip200x20));
  ASSERT_TRUE(whole.Create32(300, 30));
  // The expected picture is built without the strip functions, from the whole bitmap in one
  // stretch.
  whole.StretchFrom(cRect(0, 0, 300, 30), strip, cRect(0, 0, 200, 20), 2);
  for (int k = 0; k < 10; ++k) {
    const Painter::cPicture& slice = scaled[std::size_t(k)];
    ASSERT_EQ(slice.width, 30) << k;
    ASSERT_EQ(slice.height, 30) << k;
    // At a scale of 1.5 the middle of slice k, column 30k + 15, falls on source column 20k + 10,
    // well inside block k.
    EXPECT_EQ(slice.GetPixel(15, 15), Block(k)) << k;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 30; ++x) ASSERT_EQ(slice.GetPixel(x, y), whole.GetPixel(30 * k + x, y)) << k;
  }
}

TEST_F(AppResources, VersionIsTheOneTheBuildPutIn) {
  VS_FIXEDFILEINFO info{};
  ASSERT_TRUE(app.GetExecutableModule().GetVersionInfo(info));
  EXPECT_EQ(info.dwSignature, 0xFEEF04BDu);
  // Each DWORD packs two 16-bit parts, the more significant one in the high word.
  EXPECT_EQ(info.dwFileVersionMS, DWORD(MV_VERSION_MAJOR) << 16 | MV_VERSION_MINOR);
  EXPECT_EQ(info.dwFileVersionLS, DWORD(MV_VERSION_PATCH) << 16 | MV_VERSION_BUILD);
  std::string expected = MV_VERSION_TEXT;
  // Copying char by char into UTF-16 is correct as long as the version text is ASCII.
  EXPECT_EQ(std::u16string(app.GetVersionText().View()), std::u16string(expected.begin(), expected.end()));

  Application::cModule empty;
  EXPECT_FALSE(empty.GetVersionInfo(info));
}

}  // namespace
