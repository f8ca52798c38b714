/*
 * Checks the skin object itself: how it builds, replaces, clones and frees its fonts, brushes and
 * picture, how colour sets are derived and applied, and what its basic drawing calls leave in a
 * picture. Ownership tests collect all GDI handles in a fixed order, then check them one by one
 * and by the process's object count. Tests that load a picture use a fixture with an application
 * bound to this executable, while the drawing tests share a 20 x 20 picture DC and a skin with a
 * grey-based palette. Drawing results are compared pixel by pixel with values worked out in the
 * test.
 */
#include <windows.h>
// The canvas's DrawText, not the Win32 macro.
#undef DrawText

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "foundation/application.h"
#include "raster/canvas.h"
#include "raster/fill.h"
#include "raster/gradation.h"
#include "toolkit/core/skin/skin.h"

using namespace Skin;
using Painter::Color;

namespace {

// The picture number the loading tests ask for. The test program has to carry a 10 x 10 black mark
// with clear corners under it, as LoadPictureFromTheProgram checks.
constexpr int kSkinPicture = 133;

LOGFONTW Described(HGDIOBJ font) {
  LOGFONTW d{};
  // GetObjectW returns the number of bytes it filled. On a null or deleted handle the check
  // records a failure and the caller gets a zeroed description.
  EXPECT_EQ(GetObjectW(font, sizeof(d), &d), int(sizeof(d)));
  return d;
}

Color BrushColor(const GDI::cBrush& brush) {
  LOGBRUSH d{};
  EXPECT_EQ(GetObjectW(brush.handle, sizeof(d), &d), int(sizeof(d)));
  // A brush stores a COLORREF with blue in the high byte. Callers compare the converted value with
  // whole palette entries, so its alpha has to match as well.
  return FromColorRef(d.lbColor);
}

// A null handle counts as not alive, so the result can be used on skins that have not built their
// objects yet.
bool Alive(HGDIOBJ object) { return object && GetObjectType(object) != 0; }

// Wine answers 0 here; Windows counts. Deleted handles are also checked one by one
// with Alive, which Wine answers (its handles carry a generation).
DWORD GdiObjects() { return GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS); }

LOGFONTW BaseFont(LONG height) {
  LOGFONTW d{};
  // A negative height asks for the character height, a positive one for the cell height. lfWidth
  // stays 0, which the text style widths checked below depend on.
  d.lfHeight = height;
  d.lfWeight = 400;
  std::wcscpy(d.lfFaceName, L"Tahoma");
  return d;
}

// Every GDI object the skin holds.
std::vector<HGDIOBJ> Handles(const cSkin& skin) {
  // The order is relied on by index: the first kSkinFontCount entries are the font table, entry
  // kSkinFontCount is the second font, and the three brushes follow from kSkinFontCount + 1.
  std::vector<HGDIOBJ> out;
  for (const GDI::cFont& f : skin.SkinFonts) out.push_back(f.handle);
  out.push_back(skin.SecondFont.handle);
  out.push_back(skin.WindowBrush.handle);
  out.push_back(skin.FaceBrush.handle);
  out.push_back(skin.PressedBrush.handle);
  return out;
}

// Builds a full palette the way a caller would: the defaults first, then the entries derived from
// a base in which just the face colour is changed.
cSkinColorSet DerivedFrom(Color face) {
  cSkinColorSet set = DefaultSkinColors();
  cSkinBaseColors base;
  base.Face = face;
  DeriveSkinColors(set, base);
  return set;
}

class SkinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Pictures are looked up in this module, here the test executable. GetModuleHandleW adds no
    // reference, so there is nothing to release later.
    app.GetExecutableModule().Attach(reinterpret_cast<Application::ModuleHandle>(GetModuleHandleW(nullptr)),
                                     false);
  }
  Application::cWinApp app;
};

}  // namespace

TEST(Skin, NewSkinHoldsDefaultsAndNoGdiObject) {
  // Counted before the skin exists and compared while both the skin and its clone are still alive,
  // so an object created by either constructor would show.
  const DWORD before = GdiObjects();
  {
    cSkin skin;
    EXPECT_EQ(skin.SkinColors, DefaultSkinColors());
    EXPECT_EQ(skin.SkinVersion, 1);
    EXPECT_EQ(skin.PictureId, 0);
    EXPECT_EQ(skin.MarginX, 4);
    EXPECT_EQ(skin.MarginY, 4);
    EXPECT_EQ(skin.SkinFlags, 0);
    EXPECT_TRUE(skin.SkinPicture.IsEmpty());
    EXPECT_EQ(skin.SkinPicture.format, Painter::Argb32);
    for (HGDIOBJ h : Handles(skin)) EXPECT_EQ(h, nullptr);
    // A clone of a skin without fonts or brushes has none either.
    std::unique_ptr<cSkin> clone(skin.Clone());
    for (HGDIOBJ h : Handles(*clone)) EXPECT_EQ(h, nullptr);
    EXPECT_TRUE(clone->SkinPicture.IsEmpty());
    EXPECT_EQ(clone->SkinColors, DefaultSkinColors());
    EXPECT_EQ(GdiObjects(), before);
  }
}

TEST(Skin, FontTableFromOneBaseFont) {
  cSkin skin;
  skin.SetFont(BaseFont(-13));
  // Heights scale from -13 and drop their fraction: large -15.6 gives -15, small -9.75 gives -9,
  // and huge is three times the base, -39. Escapement is in tenths of a degree, so -900 is a
  // quarter turn clockwise.
  struct Case {
    int index;
    LONG height, weight;
    BYTE italic;
    LONG escapement;
  } cases[] = {
      {FontNormal, -13, 400, 0, 0},     {FontLarge, -15, 400, 0, 0},   {FontSmall, -9, 400, 0, 0},
      {FontBold, -13, 700, 0, 0},       {FontItalic, -13, 400, 1, 0},  {FontBoldItalic, -13, 700, 1, 0},
      {FontVertical, -13, 400, 0, -900}, {FontVerticalLarge, -15, 400, 0, -900}, {FontHuge, -39, 400, 0, 0},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Alive(skin.SkinFonts[std::size_t(c.index)].handle)) << c.index;
    const LOGFONTW d = Described(skin.SkinFonts[std::size_t(c.index)].handle);
    EXPECT_EQ(d.lfHeight, c.height) << c.index;
    EXPECT_EQ(d.lfWeight, c.weight) << c.index;
    EXPECT_EQ(d.lfItalic, c.italic) << c.index;
    EXPECT_EQ(d.lfEscapement, c.escapement) << c.index;
    EXPECT_STREQ(d.lfFaceName, L"Tahoma") << c.index;
  }
  EXPECT_EQ(skin.BaseLogFont.lfHeight, -13);

  // Text styles: sizes from the height, widths from it or from lfWidth (0 here).
  const auto& st = skin.SkinTextStyles;
  EXPECT_EQ(st[0].Typeface, u"Tahoma");
  EXPECT_EQ(st[0].Size, 13.0f);
  EXPECT_EQ(st[0].Width, 13.0f);
  EXPECT_EQ(st[0].Style, 0);
  EXPECT_EQ(st[1].Size, 15.0f);
  EXPECT_EQ(st[1].Width, 15.0f);
  EXPECT_EQ(st[2].Size, 13.0f);
  // Style 2 takes its width from lfWidth, which is 0 here, while styles 0 and 1 use their own
  // height as the width.
  EXPECT_EQ(st[2].Width, 0.0f);
  EXPECT_EQ(st[2].Style, cFontStyle::kBold);
  EXPECT_EQ(st[2].angle, 0.0f);
  EXPECT_EQ(st[3].Style, 0);  // the base is not bold
  // The text styles hold the angle in radians, whereas the vertical fonts above hold the same
  // quarter turn as -900.
  EXPECT_EQ(st[3].angle, float(-90.0 * 3.141592653589793 / 180));
  for (const cFontStyle& s : st) EXPECT_EQ(s.Color, 0xFF000000u);

  // A bold base gives style 3 the bold flag; an odd negative height truncates toward zero.
  LOGFONTW bold = BaseFont(-11);
  bold.lfWeight = 700;
  skin.SetFont(bold);
  EXPECT_EQ(skin.SkinTextStyles[3].Style, cFontStyle::kBold);
  EXPECT_EQ(Described(skin.SkinFonts[FontSmall].handle).lfHeight, -8);   // -8.25
  EXPECT_EQ(Described(skin.SkinFonts[FontLarge].handle).lfHeight, -13);  // -13.2
}

TEST(Skin, MetricHeightsComeFromTheScreenFont) {
  cSkin skin;
  const LOGFONTW base = BaseFont(-12);
  skin.SetFont(base);
  // The second font has another size than the base, so a height taken from the wrong font would
  // not match.
  skin.SetSecondFont(BaseFont(-20));

  HDC screen = GetDC(nullptr);
  ASSERT_NE(screen, nullptr);
  // Measures a font independently of the skin. The old font is selected back before DeleteObject,
  // because a font still selected into a device context must not be deleted.
  auto measure = [&](const LOGFONTW& d) {
    HFONT font = CreateFontIndirectW(&d);
    HGDIOBJ old = SelectObject(screen, font);
    TEXTMETRICW tm{};
    GetTextMetricsW(screen, &tm);
    SelectObject(screen, old);
    DeleteObject(font);
    return tm;
  };
  const TEXTMETRICW tm = measure(base);
  const TEXTMETRICW second = measure(BaseFont(-20));
  ReleaseDC(nullptr, screen);

  // The main height includes the external leading. The second font's height, checked last, is
  // tmHeight alone.
  const int height = tm.tmHeight + tm.tmExternalLeading;
  ASSERT_GT(height, 0);
  EXPECT_EQ(skin.FontHeight, height);
  EXPECT_EQ(skin.FontHeightLarge, height * 5 / 4);
  // Together the three checks fix the rounded height as the smallest multiple of 8 that is not
  // below the height: 14 gives 16, and 16 stays 16.
  EXPECT_EQ(skin.FontHeightRounded % 8, 0);
  EXPECT_GE(skin.FontHeightRounded, height);
  EXPECT_LT(skin.FontHeightRounded, height + 8);
  EXPECT_EQ(skin.SecondFontHeight, second.tmHeight);
}

TEST(Skin, SetColorsBuildsFontsOnceAndReplacesItsBrushes) {
  cSkin skin;
  const DWORD empty = GdiObjects();
  const cSkinColorSet grey = DerivedFrom(0xFFF0F0F0);
  // This skin has no fonts yet, so the first SetColors also builds them. Later calls must keep
  // those fonts and replace just the brushes.
  skin.SetColors(&grey);
  EXPECT_EQ(skin.SkinColors, grey);
  EXPECT_EQ(BrushColor(skin.WindowBrush), grey[WindowBackColor]);
  EXPECT_EQ(BrushColor(skin.FaceBrush), grey[FaceColor]);
  EXPECT_EQ(BrushColor(skin.PressedBrush), grey[FacePressedColor]);

  // The fonts come from the system's message font.
  NONCLIENTMETRICSW metrics{};
  // The size field has to be set before the call, as SystemParametersInfoW uses it to tell which
  // version of the structure it gets.
  metrics.cbSize = sizeof(metrics);
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0));
  EXPECT_EQ(skin.BaseLogFont.lfHeight, metrics.lfMessageFont.lfHeight);
  EXPECT_STREQ(skin.BaseLogFont.lfFaceName, metrics.lfMessageFont.lfFaceName);
  EXPECT_EQ(skin.SecondLogFont.lfHeight, metrics.lfMessageFont.lfHeight);

  const std::vector<HGDIOBJ> first = Handles(skin);
  const int heights[3] = {skin.FontHeight, skin.FontHeightLarge, skin.FontHeightRounded};
  const DWORD built = GdiObjects();

  const cSkinColorSet dark = DerivedFrom(0xFF303030);
  skin.SetColors(&dark);
  // Starts behind the second font, so it covers exactly the three brushes, which must have been
  // deleted when the new ones came.
  for (std::size_t i = kSkinFontCount + 1; i < first.size(); ++i) EXPECT_FALSE(Alive(first[i])) << i;
  // Twenty alternating changes would make a leaked brush add up in the object count. The loop ends
  // on grey, so the dark set that follows is a real change again.
  for (int i = 0; i < 20; ++i) skin.SetColors(i % 2 ? &grey : &dark);
  skin.SetColors(&dark);
  const std::vector<HGDIOBJ> second = Handles(skin);
  // The extra one takes in the second font. Equal handles mean the fonts were kept, not built
  // again with the same description.
  for (int i = 0; i < kSkinFontCount + 1; ++i) EXPECT_EQ(second[std::size_t(i)], first[std::size_t(i)]) << i;
  EXPECT_EQ(skin.FontHeight, heights[0]);
  EXPECT_EQ(skin.FontHeightLarge, heights[1]);
  EXPECT_EQ(skin.FontHeightRounded, heights[2]);
  EXPECT_EQ(BrushColor(skin.FaceBrush), dark[FaceColor]);
  EXPECT_EQ(BrushColor(skin.WindowBrush), dark[WindowBackColor]);
  // No brush is left behind: the process holds as many objects as after the first call.
  EXPECT_EQ(GdiObjects(), built);
  EXPECT_GE(built, empty);
}

TEST(Skin, SetColorsWithoutASetTakesTheSystemColours) {
  cSkin skin;
  skin.SetColors(nullptr);
  // Repeats the expected derivation by hand: three base colours from the system and a fixed
  // control line colour, applied on top of the defaults.
  cSkinColorSet expected = DefaultSkinColors();
  cSkinBaseColors base;
  base.Face = FromColorRef(GetSysColor(COLOR_BTNFACE));
  base.Caption = FromColorRef(GetSysColor(COLOR_ACTIVECAPTION));
  base.SelectedBack = FromColorRef(GetSysColor(COLOR_HIGHLIGHT));
  base.ControlLine = 0xFF0066CC;
  DeriveSkinColors(expected, base);
  EXPECT_EQ(skin.SkinColors, expected);
}

TEST(Skin, SetFontAgainReplacesTheFontsWithoutLeaking) {
  cSkin skin;
  skin.SetFont(BaseFont(-12));
  skin.SetSecondFont(BaseFont(-12));
  // Counted with both the font table and the second font in place, so the total after two more
  // rounds can be compared directly.
  const DWORD once = GdiObjects();
  const std::vector<HGDIOBJ> old = Handles(skin);
  skin.SetFont(BaseFont(-16));
  // SetFont must delete the whole old table. The second font has its own setter, so its old handle
  // is checked only after that has run.
  for (int i = 0; i < kSkinFontCount; ++i) EXPECT_FALSE(Alive(old[std::size_t(i)])) << i;
  skin.SetSecondFont(BaseFont(-16));
  EXPECT_FALSE(Alive(old[kSkinFontCount]));
  skin.SetFont(BaseFont(-12));
  skin.SetSecondFont(BaseFont(-12));
  EXPECT_EQ(GdiObjects(), once);
  EXPECT_EQ(Described(skin.SkinFonts[FontNormal].handle).lfHeight, -12);
}

TEST_F(SkinTest, CloneOwnsItsOwnObjects) {
  // Two baselines are taken: this one without any skin, and a later one with just the original.
  // Deleting the clone must return to the second, deleting the original to the first.
  const DWORD start = GdiObjects();
  auto original = std::make_unique<cSkin>();
  const cSkinColorSet grey = DerivedFrom(0xFFF0F0F0);
  ASSERT_TRUE(original->LoadPicture(app, &grey, kSkinPicture));
  original->SkinFlags = 5;
  original->MarginX = 7;
  const DWORD one = GdiObjects();

  std::unique_ptr<cSkin> clone(original->Clone());
  EXPECT_EQ(typeid(*clone), typeid(cSkin));
  EXPECT_EQ(clone->SkinColors, original->SkinColors);
  EXPECT_EQ(clone->PictureId, kSkinPicture);
  EXPECT_EQ(clone->SkinFlags, 5);
  EXPECT_EQ(clone->MarginX, 7);
  EXPECT_EQ(clone->FontHeight, original->FontHeight);
  EXPECT_EQ(clone->SecondFontHeight, original->SecondFontHeight);
  EXPECT_TRUE(clone->SkinTextStyles[2] == original->SkinTextStyles[2]);
  EXPECT_EQ(std::memcmp(&clone->BaseLogFont, &original->BaseLogFont, sizeof(LOGFONTW)), 0);
  EXPECT_EQ(clone->FaceBrushColor, original->FaceBrushColor);

  // Separate handles of equal descriptions.
  const std::vector<HGDIOBJ> mine = Handles(*original), theirs = Handles(*clone);
  for (std::size_t i = 0; i < mine.size(); ++i) {
    // Handles must differ even though the descriptions are equal. If they were shared, whichever
    // skin is destroyed first would delete the other's objects.
    EXPECT_NE(theirs[i], mine[i]) << i;
    ASSERT_TRUE(Alive(theirs[i])) << i;
  }
  EXPECT_EQ(Described(clone->SkinFonts[FontBold].handle).lfWeight, 700);
  EXPECT_EQ(BrushColor(clone->FaceBrush), grey[FaceColor]);
  // The picture is the clone's own: its pixels may be shared until either side writes,
  // and a write gives the clone a buffer of its own.
  ASSERT_FALSE(clone->SkinPicture.IsEmpty());
  // Forces the copy that a first write would cause. From here the two pixel buffers have to be
  // separate, with the same content.
  clone->SkinPicture.MakeWritable();
  EXPECT_NE(clone->SkinPicture.pixels, original->SkinPicture.pixels);
  const Color centre = original->SkinPicture.GetPixel(5, 5);
  EXPECT_EQ(clone->SkinPicture.GetPixel(5, 5), centre);

  // Recolouring and tinting the clone leaves the original alone.
  const cSkinColorSet dark = DerivedFrom(0xFF303030);
  // Changes the clone in both ways that could reach shared state, its brushes and its pixels, and
  // then checks that the original's palette, brush and picture are as before.
  clone->SetColors(&dark);
  TintPicture(clone->SkinPicture, 0xFFFFFFFF);
  EXPECT_EQ(original->SkinColors, grey);
  EXPECT_EQ(BrushColor(original->FaceBrush), grey[FaceColor]);
  EXPECT_EQ(original->SkinPicture.GetPixel(5, 5), centre);

  // The handles are collected again, because SetColors replaced the clone's brushes and the
  // earlier list no longer names them.
  const std::vector<HGDIOBJ> recoloured = Handles(*clone);
  clone.reset();
  // With the clone gone, all of its handles must be dead while each of the original's still works.
  for (std::size_t i = 0; i < mine.size(); ++i) {
    EXPECT_TRUE(Alive(mine[i])) << i;
    EXPECT_FALSE(Alive(recoloured[i])) << i;
  }
  EXPECT_EQ(GdiObjects(), one);
  original.reset();
  EXPECT_EQ(GdiObjects(), start);
}

TEST_F(SkinTest, LoadPictureFromTheProgram) {
  cSkin skin;
  // A null colour set is accepted here. The brushes are built all the same, as the check on the
  // face brush shows.
  ASSERT_TRUE(skin.LoadPicture(app, nullptr, kSkinPicture));
  EXPECT_EQ(skin.PictureId, kSkinPicture);
  ASSERT_EQ(skin.SkinPicture.width, 10);
  ASSERT_EQ(skin.SkinPicture.height, 10);
  // A black mark: every pixel black, opaque in the middle, clear at the corners.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) EXPECT_EQ(skin.SkinPicture.GetPixel(x, y) & 0xFFFFFF, 0u) << x << "," << y;
  EXPECT_EQ(Painter::ColorAlpha(skin.SkinPicture.GetPixel(5, 5)), 255);
  EXPECT_EQ(Painter::ColorAlpha(skin.SkinPicture.GetPixel(0, 0)), 0);
  EXPECT_EQ(Painter::ColorAlpha(skin.SkinPicture.GetPixel(9, 9)), 0);
  EXPECT_TRUE(Alive(skin.FaceBrush.handle));

  // A number neither module has: no picture, the colours set all the same.
  const cSkinColorSet grey = DerivedFrom(0xFFF0F0F0);
  // The load fails after a successful one on the same skin. The old picture must be dropped, not
  // kept, and the requested number is stored even though nothing was found.
  EXPECT_FALSE(skin.LoadPicture(app, &grey, 30001));
  EXPECT_TRUE(skin.SkinPicture.IsEmpty());
  EXPECT_EQ(skin.PictureId, 30001);
  EXPECT_EQ(skin.SkinColors, grey);
  EXPECT_EQ(BrushColor(skin.FaceBrush), grey[FaceColor]);
}

TEST_F(SkinTest, ApplyColorAndApplySkinBaseColors) {
  cSkin skin;
  cSkinBaseColors base;
  base.Face = 0xFF6080A0;
  base.ControlLine = 0x11223344;
  // The skin's own set has a colour 10 of its own; ApplyColor starts from the defaults.
  skin.SkinColors[FaceTextColor] = Grey(200);
  cSkinColorSet expected = DefaultSkinColors();
  DeriveSkinColors(expected, base);
  EXPECT_TRUE(skin.ApplyColor(app, &base, kSkinPicture));
  EXPECT_EQ(skin.SkinColors, expected);
  EXPECT_FALSE(skin.SkinPicture.IsEmpty());

  SetCurrentSkin(nullptr);
  ApplySkinBaseColors(&base);  // no current skin: nothing happens

  // The current skin is a plain pointer to this local object. It is set back to null at the end,
  // so that no later test finds a skin that has been destroyed.
  SetCurrentSkin(&skin);
  EXPECT_EQ(GetCurrentSkin(), &skin);
  cSkinBaseColors other;
  other.Face = Grey(128);
  ApplySkinBaseColors(&other);
  // With a base given, the result is derived from the defaults again, so nothing of the first base
  // remains.
  cSkinColorSet otherSet = DefaultSkinColors();
  DeriveSkinColors(otherSet, other);
  EXPECT_EQ(skin.SkinColors, otherSet);
  EXPECT_EQ(BrushColor(skin.FaceBrush), Grey(128));
  EXPECT_FALSE(skin.SkinPicture.IsEmpty());  // the picture is not touched
  EXPECT_EQ(skin.PictureId, kSkinPicture);

  ApplySkinBaseColors(nullptr);
  // A null base works differently: the system colours are laid over the colours the skin already
  // has, so the expectation starts from the previous set.
  cSkinColorSet system = otherSet;
  SetSystemSkinColors(system);
  EXPECT_EQ(skin.SkinColors, system);
  SetCurrentSkin(nullptr);
}

namespace {

class PrimitiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes the framework skip the test body, so the tests can draw on
    // the DIB without checking it again.
    ASSERT_TRUE(dc.Create(SIZE{20, 20}));
    skin.SkinColors = DerivedFrom(0xFFF0F0F0);
  }
  Color Rgb(int x, int y) const { return dc.picture.GetPixel(x, y) & 0xFFFFFF; }
  GDI::cPictureDC dc;
  cSkin skin;
};

}  // namespace

TEST_F(PrimitiveTest, CutCornerFrameAddsCornersOnlyForInsetTwo) {
  const Color one = 0xFF112233, two = 0xFF445566;
  // An inset of 1 leaves the sides touching diagonally, and 3 leaves the corners open. At 2 one
  // extra pixel closes each gap, such as (3, 3) between (4, 2) and (2, 4).
  for (int insetX : {1, 2, 3}) {
    ASSERT_TRUE(dc.Create(SIZE{14, 14}));
    // 10 x 10 at (2, 2): right 12, bottom 12.
    skin.DrawCutCornerFrame(dc, cRect(2, 2, 12, 12), cPoint{insetX, insetX}, one, two);
    for (int y = 0; y < 14; ++y) {
      for (int x = 0; x < 14; ++x) {
        Color expected = 0;
        // The inset shortens each side at both ends. With inset 2 the top row covers columns 4 to
        // 9. The first colour is for the top and left, the second for the bottom and right.
        const bool alongX = x >= 2 + insetX && x < 12 - insetX;
        const bool alongY = y >= 2 + insetX && y < 12 - insetX;
        if ((y == 2 && alongX) || (x == 2 && alongY)) expected = one & 0xFFFFFF;
        if ((y == 11 && alongX) || (x == 11 && alongY)) expected = two & 0xFFFFFF;
        if (insetX == 2) {
          if ((x == 3 || x == 10) && y == 3) expected = one & 0xFFFFFF;
          if ((x == 3 || x == 10) && y == 10) expected = two & 0xFFFFFF;
        }
        EXPECT_EQ(Rgb(x, y), expected) << "inset " << insetX << " at " << x << "," << y;
      }
    }
  }
}

TEST_F(PrimitiveTest, EtchedLineIsAThreePixelBand) {
  const Color light = skin.SkinColors[FaceLightColor] & 0xFFFFFF, line = skin.SkinColors[LineColor] & 0xFFFFFF;
  // Vertical in (2, 3)-(13, 9): mid 7, band x 6 to 8.
  skin.DrawEtchedLine(dc, cRect(2, 3, 13, 9), true);
  for (int y = 4; y < 8; ++y) {
    EXPECT_EQ(Rgb(6, y), light) << y;
    EXPECT_EQ(Rgb(7, y), 0u) << y;
    EXPECT_EQ(Rgb(8, y), line) << y;
    EXPECT_EQ(Rgb(5, y), 0u) << y;
    EXPECT_EQ(Rgb(9, y), 0u) << y;
  }
  EXPECT_EQ(Rgb(7, 3), light);
  EXPECT_EQ(Rgb(7, 8), line);
  EXPECT_EQ(Rgb(7, 2), 0u);
  EXPECT_EQ(Rgb(7, 9), 0u);

  // Across in (0, 11)-(20, 16): mid 13, band y 12 to 14.
  skin.DrawEtchedLine(dc, cRect(0, 11, 20, 16), false);
  // The two end columns are left out, because there the band closes with its short sides.
  for (int x = 1; x < 19; ++x) {
    EXPECT_EQ(Rgb(x, 11), 0u) << x;
    EXPECT_EQ(Rgb(x, 12), light) << x;
    EXPECT_EQ(Rgb(x, 13), 0u) << x;
    EXPECT_EQ(Rgb(x, 14), line) << x;
    EXPECT_EQ(Rgb(x, 15), 0u) << x;
  }
}

namespace {
// Expected colour of row i out of n, channel by channel with the fraction dropped. Row 0 is the
// start colour, and the end colour is not reached: from 0 to 90 over 3 rows gives 0, 30 and 60.
Color BandRgb(Color from, Color to, int i, int n) {
  Color out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int a = int((from >> shift) & 255), b = int((to >> shift) & 255);
    out |= Color((a * (n - i) + b * i) / n) << shift;
  }
  return out;
}
}  // namespace

TEST_F(PrimitiveTest, GlossyRowsOnADeviceContext) {
  const Color colour = 0xFF3366CC;
  const auto c = GlossyColors(colour);
  // The four glossy colours form two separate ramps, the first over the smaller half. For rows 2
  // to 8 that is 2 to 4 from c[0] towards c[1], and 5 to 8 from c[2] towards c[3].
  skin.FillGlossyRect(dc, cRect(1, 2, 4, 9), colour, true);  // 7 rows: 3 + 4
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 6; ++x) {
      Color expected = 0;
      if (x >= 1 && x < 4 && y >= 2 && y < 9)
        expected = y < 5 ? BandRgb(c[0], c[1], y - 2, 3) : BandRgb(c[2], c[3], y - 5, 4);
      EXPECT_EQ(Rgb(x, y), expected) << x << "," << y;
    }
  }

  const Color from = 0xFF204060, to = 0xFFE0C0A0;
  const auto g = GlossyColors(from, to);
  // The last argument false makes the ramps run across: columns 10 to 13 and then 14 to 18. The
  // rectangle stays clear of the one painted above.
  skin.FillGlossyGradient(dc, cRect(10, 0, 19, 2), from, to, false);  // 9 columns: 4 + 5
  for (int x = 10; x < 19; ++x)
    EXPECT_EQ(Rgb(x, 1), x < 14 ? BandRgb(g[0], g[1], x - 10, 4) : BandRgb(g[2], g[3], x - 14, 5)) << x;
  // The colours went through YUVA and back, which can round them, so they are compared with a
  // value that took the same path and not with the raw input.
  EXPECT_EQ(g[1], YuvaToColor(ColorToYuva(from)));
  EXPECT_EQ(g[3], YuvaToColor(ColorToYuva(to)));
}

TEST_F(PrimitiveTest, FillPictureRectBlendsClippedToThePicture) {
  Painter::cPicture picture;
  ASSERT_TRUE(picture.Create32(4, 4));
  picture.Fill(0xFFFFFFFF);
  // Only the 2 x 2 corner is inside the picture. Black at alpha 128 over white leaves 255 - 128 =
  // 127, which is 0x7F, and the result stays opaque.
  skin.FillPictureRect(picture, cRect(-2, -2, 2, 2), 0x80000000);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(picture.GetPixel(x, y), x < 2 && y < 2 ? 0xFF7F7F7Fu : 0xFFFFFFFFu) << x << "," << y;
  // Straight alpha on a transparent target: it takes the colour.
  picture.Fill(0);
  // Clipping leaves a single pixel. Its colour bytes come back exactly as given, so they are not
  // multiplied by the alpha.
  skin.FillPictureRect(picture, cRect(3, 3, 9, 9), 0x80102030);
  EXPECT_EQ(picture.GetPixel(3, 3), 0x80102030u);
  EXPECT_EQ(picture.GetPixel(2, 3), 0u);
}

TEST_F(PrimitiveTest, EachGlyphStaysInItsBox) {
  const cRect box(5, 4, 15, 14);
  // Glyph numbers 1 to 9 must leave at least four pixels. The values around them, 0, 10 and 11,
  // must draw nothing.
  for (int glyph = 0; glyph <= 11; ++glyph) {
    ASSERT_TRUE(dc.Create(SIZE{20, 20}));
    skin.DrawGlyphDC(dc, box, glyph, 0xFF0000FF);
    int inside = 0;
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 20; ++x) {
        const Color c = Rgb(x, y);
        if (c == 0) continue;
        // The shapes are drawn here without smoothing, so each painted pixel has the exact glyph
        // colour.
        EXPECT_EQ(c, 0x0000FFu) << "glyph " << glyph << " at " << x << "," << y;
        const bool in = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
        EXPECT_TRUE(in) << "glyph " << glyph << " outside its box at " << x << "," << y;
        inside += in;
      }
    }
    if (glyph == 0 || glyph >= 10)
      EXPECT_EQ(inside, 0) << glyph;
    else
      EXPECT_GE(inside, 4) << glyph;
  }

  // Odd, flat, tall and tiny boxes: whatever a glyph draws stays inside.
  for (const cRect& other : {cRect(2, 3, 5, 6), cRect(1, 1, 17, 9), cRect(3, 2, 7, 14), cRect(0, 0, 11, 7),
                             cRect(4, 4, 5, 5)}) {
    // These boxes go down to a single pixel, so there is no minimum count here. The rule is just
    // that nothing lands outside the box.
    for (int glyph = 1; glyph <= 9; ++glyph) {
      ASSERT_TRUE(dc.Create(SIZE{20, 20}));
      skin.DrawGlyphDC(dc, other, glyph, 0xFF0000FF);
      for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
          if (Rgb(x, y) != 0) {
            EXPECT_TRUE(x >= other.left && x < other.right && y >= other.top && y < other.bottom)
                << "glyph " << glyph << " in " << other.Width() << " x " << other.Height() << " at " << x << ","
                << y;
          }
    }
  }

  // Where the shapes lie: the size grip fills the lower-right half, the up arrow's tip
  // is above its base, the down arrow's below.
  auto painted = [&](int glyph, int x, int y) {
    // Each question gets a cleared DIB of its own. EXPECT_TRUE is needed because the lambda
    // returns a value, which ASSERT_TRUE does not allow.
    EXPECT_TRUE(dc.Create(SIZE{20, 20}));
    skin.DrawGlyphDC(dc, box, glyph, 0xFFFFFFFF);
    return Rgb(x, y) != 0;
  };
  EXPECT_TRUE(painted(GlyphSizeGrip, 13, 12));
  EXPECT_FALSE(painted(GlyphSizeGrip, 6, 5));
  EXPECT_TRUE(painted(GlyphArrowUp, 10, 9));
  EXPECT_FALSE(painted(GlyphArrowUp, 10, 6));
  EXPECT_TRUE(painted(GlyphArrowDown, 10, 10));
  EXPECT_FALSE(painted(GlyphArrowDown, 10, 13));
  // The plus and the close mark are opposites at the sampled points: the plus covers the middle
  // and not the corner, the cross covers the corner and not the middle of the top edge.
  EXPECT_TRUE(painted(GlyphPlus, 10, 9));
  EXPECT_FALSE(painted(GlyphPlus, 6, 5));
  EXPECT_TRUE(painted(GlyphClose, 6, 5));
  EXPECT_FALSE(painted(GlyphClose, 10, 5));
}

TEST_F(PrimitiveTest, GradationSetUps) {
  using Stop = Painter::cGradation::cColorStop;
  using Alpha = Painter::cGradation::cAlphaStop;
  Painter::cGradationFill fill;
  // The alpha stops are set beforehand to show that the linear set-up replaces the colour stops
  // and the points but leaves the alpha stops alone.
  fill.gradation.AlphaPoints = {Alpha{0, 10}, Alpha{200, 90}};
  skin.SetLinearGradation(fill, 0xFF102030, 0xFF405060, cPoint{1, 2}, cPoint{3, 4});
  EXPECT_EQ(fill.gradation.ColorPoints, (std::vector<Stop>{{0, 0xFF102030, 0}, {255, 0xFF405060, 0}}));
  EXPECT_EQ(fill.gradation.AlphaPoints, (std::vector<Alpha>{{0, 10}, {200, 90}}));
  EXPECT_EQ(fill.BeginPoint, (cPoint{1, 2}));
  EXPECT_EQ(fill.EndPoint, (cPoint{3, 4}));

  // Grey 240: raised 240 + 30 caps at 255, then 240 and 220; sunken 220, 240, 260 capped.
  struct Case {
    bool sunken;
    Color first, middle, last;
  };
  for (const Case& c : {Case{false, 0xFFFFFF, 0xF0F0F0, 0xDCDCDC}, Case{true, 0xDCDCDC, 0xF0F0F0, 0xFFFFFF}}) {
    // Unlike the linear set-up, the shaded one must clear the name and reduce the alpha stops to a
    // single opaque one. Old values are put in before each case so that this can be seen.
    fill.Name = Container::cWideString(u"old");
    fill.gradation.AlphaPoints = {Alpha{0, 10}, Alpha{200, 90}};
    skin.SetShadedGradation(fill, 0xFFF0F0F0, cPoint{5, 6}, cPoint{7, 8}, c.sunken);
    ASSERT_EQ(fill.gradation.ColorPoints.size(), 3u) << c.sunken;
    const std::uint8_t positions[3] = {0, 127, 255};
    const Color colours[3] = {c.first, c.middle, c.last};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(fill.gradation.ColorPoints[i].Position, positions[i]) << c.sunken << " " << i;
      EXPECT_EQ(fill.gradation.ColorPoints[i].Color & 0xFFFFFF, colours[i]) << c.sunken << " " << i;
    }
    EXPECT_EQ(fill.gradation.AlphaPoints, (std::vector<Alpha>{{0, 255}}));
    EXPECT_EQ(fill.Name.GetLength(), 0u);
    EXPECT_EQ(fill.BeginPoint, (cPoint{5, 6}));
    EXPECT_EQ(fill.EndPoint, (cPoint{7, 8}));
  }
}

TEST_F(PrimitiveTest, ShadedBarRunsDownAndEndsInTheLineColour) {
  Painter::cPicture picture;
  ASSERT_TRUE(picture.Create32(7, 15));
  picture.Fill(0);
  Painter::cCanvas canvas(picture);
  // 11 rows from y 2: row k takes entry k of an 11-entry table; stop 127 lands on entry 5.
  skin.DrawShadedBar(canvas, cRect(1, 2, 5, 13), 0xFFF0F0F0);
  // Canvas pixels are compared with their alpha, and the bar has to be opaque, so the palette
  // entry is made opaque as well.
  const Color line = skin.SkinColors[LineColor] | 0xFF000000u;
  for (int y = 0; y < 15; ++y) {
    for (int x = 0; x < 7; ++x) {
      const Color c = picture.GetPixel(x, y);
      if (x < 1 || x >= 5 || y < 2 || y >= 13) {
        EXPECT_EQ(c, 0u) << x << "," << y;
        continue;
      }
      EXPECT_EQ(c >> 24, 255u) << x << "," << y;
      EXPECT_EQ(c, picture.GetPixel(1, y)) << "rows are level at " << x << "," << y;
    }
  }
  // The first row is 240 + 30 capped at white, row 7 is the plain colour, and the last row is the
  // line, which takes the place of the gradation's end.
  EXPECT_EQ(picture.GetPixel(2, 2), 0xFFFFFFFFu);
  EXPECT_EQ(picture.GetPixel(2, 7), 0xFFF0F0F0u);
  EXPECT_EQ(picture.GetPixel(2, 12), line);
  for (int y = 2; y < 12; ++y) EXPECT_NE(picture.GetPixel(2, y), line) << "the line is the bottom row only, " << y;
  // The bar is grey, so the blue byte alone tells how light a row is. Equal neighbours are
  // allowed, and the check on row 11 makes sure that it does get darker past the middle.
  for (int y = 3; y < 12; ++y)
    EXPECT_LE(picture.GetPixel(2, y) & 255, picture.GetPixel(2, y - 1) & 255) << "darker downwards at " << y;
  EXPECT_LT(picture.GetPixel(2, 11) & 255, 0xF0u);
}

TEST_F(PrimitiveTest, SixGripDotsOnFiveByThree) {
  const Color line = skin.SkinColors[LineColor] | 0xFF000000u;
  for (bool vertical : {false, true}) {
    Painter::cPicture picture;
    ASSERT_TRUE(picture.Create32(12, 10));
    picture.Fill(0);
    Painter::cCanvas canvas(picture);
    // The 5 x 3 box has room for dots at every second pixel: columns 3, 5 and 7 on rows 4 and 6.
    // The same box is used for both directions, so the flag must not change the result.
    skin.DrawGripDots(canvas, cRect(3, 4, 8, 7), vertical);
    int dots = 0;
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 12; ++x) {
        const bool dot = (x == 3 || x == 5 || x == 7) && (y == 4 || y == 6);
        EXPECT_EQ(picture.GetPixel(x, y), dot ? line : 0u) << vertical << " at " << x << "," << y;
        dots += picture.GetPixel(x, y) != 0;
      }
    }
    EXPECT_EQ(dots, 6) << vertical;
  }
}

TEST_F(PrimitiveTest, CanvasGlyphsStayInTheirBox) {
  const cRect box(5, 4, 15, 14);
  for (int glyph = 0; glyph <= 11; ++glyph) {
    Painter::cPicture picture;
    ASSERT_TRUE(picture.Create32(20, 20));
    picture.Fill(0);
    Painter::cCanvas canvas(picture);
    skin.DrawGlyph(canvas, box, glyph, 0xFF0000FF);
    int inside = 0;
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 20; ++x) {
        // Smoothed edges can leave partly clear pixels on a canvas. Anything that is not zero
        // counts as painted, and its colour is not checked.
        if (picture.GetPixel(x, y) == 0) continue;
        const bool in = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
        EXPECT_TRUE(in) << "glyph " << glyph << " outside its box at " << x << "," << y;
        inside += in;
      }
    }
    // On a canvas the plus draws nothing, while DrawGlyphDC does draw it, so the two paths do not
    // cover the same glyphs.
    if (glyph == 0 || glyph == GlyphPlus || glyph >= 10)
      EXPECT_EQ(inside, 0) << glyph;
    else
      EXPECT_GE(inside, 4) << glyph;
  }
  // Where the shapes lie: the size grip fills the lower-right half only.
  Painter::cPicture picture;
  ASSERT_TRUE(picture.Create32(20, 20));
  picture.Fill(0);
  Painter::cCanvas canvas(picture);
  skin.DrawGlyph(canvas, box, GlyphSizeGrip, 0xFF0000FF);
  EXPECT_EQ(picture.GetPixel(13, 12), 0xFF0000FFu);
  EXPECT_EQ(picture.GetPixel(6, 5), 0u);
}

TEST_F(PrimitiveTest, DeviceContextFillsGoThroughAPicture) {
  const cRect box(3, 4, 9, 8);
  auto inBox = [&](int x, int y) { return x >= box.left && x < box.right && y >= box.top && y < box.bottom; };
  // A grey ground tells the three results apart: pixels left alone, pixels filled, and pixels
  // overwritten with zero.
  dc.FillSolidRect(cRect(0, 0, 20, 20), 0xFF808080);
  Painter::cSolidFill solid(0xFF112233);
  skin.FillRectDC(dc, box, &solid, nullptr);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) EXPECT_EQ(Rgb(x, y), inBox(x, y) ? 0x112233u : 0x808080u) << x << "," << y;

  // Without a fill the zeroed picture is copied over the rectangle.
  skin.FillRectDC(dc, box, nullptr, nullptr);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) EXPECT_EQ(Rgb(x, y), inBox(x, y) ? 0u : 0x808080u) << x << "," << y;

  // The fill sees the picture's own coordinates: a gradation from x 0 starts at the box's left.
  Painter::cGradationFill ramp;
  // The ramp runs from 0 to 6, the width of the box, not from its position 3 to 9 in the device
  // context. Column 3 is therefore pure red.
  skin.SetLinearGradation(ramp, 0xFFFF0000, 0xFF0000FF, cPoint{0, 0}, cPoint{6, 0});
  skin.FillRectDC(dc, box, &ramp, nullptr);
  EXPECT_EQ(Rgb(3, 5), 0xFF0000u);
  EXPECT_NE(Rgb(8, 5), 0xFF0000u);

  // Text over the fill: dark pixels inside the box, the rest of the box in the fill.
  skin.SetFont(BaseFont(-13));
  dc.FillSolidRect(cRect(0, 0, 20, 20), 0xFF808080);
  Painter::cSolidFill white(0xFFFFFFFF);
  const cRect textBox(2, 1, 18, 19);
  skin.DrawFilledTextDC(dc, textBox, Container::cWideString(u"8"), &white, 0xFF000000);
  int dark = 0;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      const bool in = x >= textBox.left && x < textBox.right && y >= textBox.top && y < textBox.bottom;
      if (!in) {
        EXPECT_EQ(Rgb(x, y), 0x808080u) << x << "," << y;
        continue;
      }
      // Text is black on white, so a blue byte below 128 marks a pixel that is mostly covered by
      // the digit. The top-left corner must still show the fill.
      dark += (Rgb(x, y) & 255) < 128;
    }
  }
  EXPECT_GE(dark, 5);
  EXPECT_EQ(Rgb(textBox.left, textBox.top), 0xFFFFFFu);
}

// A static edge is one pixel of the line colour, of colour 24 when focused.
TEST_F(PrimitiveTest, StaticEdgeTakesTheHotColourWhenFocused) {
  // Both colours have alpha 0. The edge must still come out in their full RGB, so the alpha is not
  // used for blending here.
  skin.SkinColors[LineColor] = 0x00102030;
  skin.SkinColors[HotColor] = 0x00C08040;
  for (bool focused : {false, true}) {
    dc.picture.Fill(0xFF00FF00u);
    skin.DrawStaticEdge(dc, cRect(2, 3, 12, 10), focused);
    GdiFlush();
    const Color edge = focused ? 0xC08040u : 0x102030u;
    // The four corners and one point on each side, for exclusive right 12 and bottom 10. The
    // second list holds two pixels just inside the edge and two just outside.
    for (const auto& [x, y] : {std::pair{2, 3}, std::pair{11, 3}, std::pair{2, 9}, std::pair{11, 9}, std::pair{6, 3},
                               std::pair{6, 9}, std::pair{2, 6}, std::pair{11, 6}})
      EXPECT_EQ(Rgb(x, y), edge) << focused << " at " << x << "," << y;
    for (const auto& [x, y] : {std::pair{3, 4}, std::pair{10, 8}, std::pair{1, 3}, std::pair{12, 9}})
      EXPECT_EQ(Rgb(x, y), 0x00FF00u) << focused << " at " << x << "," << y;
  }
}

// The close mark on a canvas is the Webdings "r" as tall as its box, raised by an
// eighth of the box's height: the same text drawn in the box moved up that much.
TEST_F(PrimitiveTest, CloseMarkIsRaisedByAnEighthOfItsBox) {
  // The raise is a whole number: 16 gives 2, 24 gives 3, and 9 gives 1 with the fraction dropped.
  for (int height : {16, 24, 9}) {
    SCOPED_TRACE(height);
    Painter::cPicture mark, text;
    ASSERT_TRUE(mark.Create32(40, 60));
    ASSERT_TRUE(text.Create32(40, 60));
    mark.Fill(0);
    text.Fill(0);
    // The box starts at row 20, so the mark has room above it to be moved up without being cut by
    // the picture's edge.
    const cRect box(4, 20, 4 + height, 20 + height);
    Painter::cCanvas markCanvas(mark), textCanvas(text);
    skin.DrawGlyph(markCanvas, box, GlyphClose, 0xFF000000u);
    cFontStyle font;
    font.Typeface = Container::cWideString(u"Webdings");
    font.Size = float(height);
    font.Width = float(height);
    font.Style = 0;
    const int raise = height / 8;
    textCanvas.DrawText(u"r", cRect(box.left, box.top - raise, box.right, box.bottom - raise), font, 0xFF000000u, 0);
    bool any = false;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 40; ++x) {
        any |= mark.GetPixel(x, y) != 0;
        // Both pictures must agree in every pixel, alpha included, so font, size and position all
        // have to be the same. The flag keeps two empty pictures from passing.
        ASSERT_EQ(mark.GetPixel(x, y), text.GetPixel(x, y)) << x << "," << y;
      }
    EXPECT_TRUE(any);
  }
}
