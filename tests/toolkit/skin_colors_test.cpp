#include "toolkit/core/skin/skin_colors.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "foundation/asl.h"
#include "foundation/data_accessor.h"
#include "toolkit/core/skin/skin_settings.h"
#include "toolkit/core/skin/skin_shapes.h"

using namespace Skin;
using Painter::Color;

namespace {

cSkinColorSet Derived(const cSkinBaseColors& base) {
  cSkinColorSet set = DefaultSkinColors();
  DeriveSkinColors(set, base);
  return set;
}

cSkinBaseColors Base(Color face) {
  cSkinBaseColors base;
  base.Face = face;
  return base;
}

}  // namespace

TEST(SkinColors, DefaultsOfANewSet) {
  const cSkinColorSet& d = DefaultSkinColors();
  EXPECT_EQ(d[WindowBackColor], 0xFFFFFFFFu);
  EXPECT_EQ(d[TextContrastColor], 0xFF777777u);
  EXPECT_EQ(d[FaceColor], 0xFF999999u);
  EXPECT_EQ(d[FaceTextColor], 0xFF000000u);
  EXPECT_EQ(d[FaceLightTextColor], 0u);  // no default: a prepared set holds 0
  EXPECT_EQ(d[LinkTextColor], 0xFF0000FFu);
  EXPECT_EQ(d[HotColor], 0xFF00FF00u);
  EXPECT_EQ(d[HotBackColor], 0xFFFFFF00u);
  EXPECT_EQ(d[ControlLineColor], 0xFF0066CCu);
  EXPECT_EQ(d[CheckerColor2], 0xFF808080u);
}

// The grey face of the documented example, with base colours whose own colours are
// worked out by hand: a grey caption (its HSV value halved), a pure blue selection
// (lightness 127, hue 240) and a control line with its own alpha.
TEST(SkinColors, GreyFaceGivesTheDocumentedTable) {
  cSkinBaseColors base;
  base.Face = 0xFFF0F0F0;
  base.Caption = 0xFF808080;
  base.SelectedBack = 0xFF0000FF;
  base.ControlLine = 0x800066CC;
  const cSkinColorSet set = Derived(base);
  const Color expected[kSkinColorCount] = {
      0xFFFFFFFF, 0xFFEFEFEF, 0xFF000000, 0xFF505050, 0xFFF0F0F0, 0xFFFFFFFF,
      0xFFF8F8F8,  // capped at 248
      0xFFF0F0F0, 0xFFA8A8A8, 0xFF484848, 0xFF000000, 0xFF000000,
      0xFF3030E8,  // HSL(240, 204, 140): m2 = 232, m1 = 48
      0xFF000000, 0xFF000000, 0xFF505050, 0xFFF0F0F0,
      0xFF404040,  // value 128 / 2
      0xFFF0F0F0, 0xFF000000, 0xFF404040, 0xFF909090,
      0xFFFFFFFF,  // selection lightness 127: grey(255)
      0xFF0000FF,  // as given
      0xFF0000FE,  // HSL(240, 255, 127)
      0xFFC0C0C0,
      0x800066CC,  // as given, alpha kept
      0xFFFFFFFF, 0xFFA8A8A8,
  };
  for (int i = 0; i < kSkinColorCount; ++i)
    EXPECT_EQ(set[std::size_t(i)], expected[i]) << "colour " << i;
}

TEST(SkinColors, SelectionColoursFromAPaleSelection) {
  // 0xFF6080A0: HSL(210, 63, 128). Hot is HSL(210, 255, 128): m2 = 255, m1 = 1, so red
  // 1, green 1 + 254 x 30 / 60 = 128, blue 255. Lightness 128 takes the dark text branch.
  cSkinBaseColors base;
  base.SelectedBack = 0xFF6080A0;
  const cSkinColorSet set = Derived(base);
  EXPECT_EQ(set[HotColor], 0xFF0180FFu);
  EXPECT_EQ(set[SelectedTextColor], 0xFFFFFFFFu);
  EXPECT_EQ(set[SelectedBackColor], 0xFF6080A0u);
  base.SelectedBack = 0xFF8181A1;  // lightness 145
  EXPECT_EQ(Derived(base)[SelectedTextColor], 0xFF000000u);
}

TEST(SkinColors, ThresholdsAtTheirBoundaries) {
  struct Case {
    const char* name;
    Color face;
    int index;
    Color expected;
  } cases[] = {
      // Lightness 128 is not above 128: the dark-face branch.
      {"text at 128", Grey(128), FaceTextColor, Grey(228)},
      {"button text at 128", Grey(128), ButtonTextColor, Grey(228)},
      {"link at 128", Grey(128), LinkTextColor, 0xFFFFFFFF},  // HSL(240, 204, 255)
      {"disabled at 128", Grey(128), DisabledTextColor, Grey(208)},
      {"text at 129", Grey(129), FaceTextColor, Grey(0)},
      {"disabled at 129", Grey(129), DisabledTextColor, Grey(80)},
      // Colour 2 switches on L1 = min(L x 1.5, 255) x 0.94: 127 for 91, 129 for 92.
      {"window text L1 127", Grey(91), WindowTextColor, Grey(219)},
      {"window text L1 129", Grey(92), WindowTextColor, Grey(0)},
      // Colour 25 switches at 128 and above.
      {"hot back at 127", Grey(127), HotBackColor, Grey(152)},
      {"hot back at 128", Grey(128), HotBackColor, Grey(102)},
      {"hot back floor 30", Grey(20), HotBackColor, Grey(30)},
      // Colour 14 on L x 60 / 100: 128 for 214 (dark branch), 129 for 215.
      {"line text L21 128", Grey(214), LineTextColor, Grey(228)},
      {"line text L21 129", Grey(215), LineTextColor, Grey(0)},
      // Colour 11 on L x 140 / 100: 128 for 92 (dark), 130 for 93.
      {"light text L5 128", Grey(92), FaceLightTextColor, Grey(228)},
      {"light text L5 130", Grey(93), FaceLightTextColor, Grey(0)},
      {"light text L5 cap", Grey(20), FaceLightTextColor, Grey(128)},
  };
  for (const Case& c : cases) EXPECT_EQ(Derived(Base(c.face))[std::size_t(c.index)], c.expected) << c.name;
}

TEST(SkinColors, ColourThreeComesFromTheSetsPreviousColourTen) {
  struct Case {
    Color previousTen;
    Color expected;
  } cases[] = {
      {Grey(0), Grey(80)},
      {Grey(127), Grey(207)},  // 127 is not above 127
      {Grey(128), Grey(48)},
      {Grey(255), Grey(175)},
  };
  for (const Case& c : cases) {
    cSkinColorSet set = DefaultSkinColors();
    set[FaceTextColor] = c.previousTen;
    DeriveSkinColors(set, Base(0xFFF0F0F0));
    EXPECT_EQ(set[TextContrastColor], c.expected) << std::hex << c.previousTen;
  }

  // Twice into one set from a dark face: the second run starts from grey(140).
  cSkinColorSet set = DefaultSkinColors();
  DeriveSkinColors(set, Base(Grey(40)));
  EXPECT_EQ(set[FaceTextColor], Grey(140));
  EXPECT_EQ(set[TextContrastColor], Grey(80));
  DeriveSkinColors(set, Base(Grey(40)));
  EXPECT_EQ(set[TextContrastColor], Grey(60));
}

TEST(SkinColors, ColouredFaceKeepsItsHueInTheShades) {
  // Face pure red: HSL(0, 255, 127). Colour 4 and 7 are the face through the integer
  // HSL round trip, colour 8 halves the saturation and takes 70 % of the lightness.
  const cSkinColorSet set = Derived(Base(0xFFFF0000));
  EXPECT_EQ(set[FaceColor], set[FacePressedColor]);
  EXPECT_EQ(set[FaceCopyColor], set[FacePressedColor]);
  EXPECT_EQ(set[FaceCopy2Color], set[FaceColor]);
  EXPECT_EQ(set[CheckerColor1], set[WindowBackColor]);
  EXPECT_EQ(set[CheckerColor2], set[LineColor]);
  // HSL(0, 127, 88): m2 = (127 + 255) x 88 / 255 = 131, m1 = 45; red m2, green and blue m1.
  EXPECT_EQ(set[LineColor], 0xFF832D2Du);
  for (int i : {FaceColor, LineColor, FaceLightColor, FaceShadeColor, LineDarkColor, LineMidColor}) {
    const Color c = set[std::size_t(i)];
    EXPECT_GE(Painter::ColorRed(c), Painter::ColorGreen(c)) << i;
    EXPECT_EQ(Painter::ColorGreen(c), Painter::ColorBlue(c)) << i;
  }
}

TEST(SkinColors, SystemColourRefsBecomeOpaqueArgb) {
  EXPECT_EQ(FromColorRef(0x00332211u), 0xFF112233u);
  EXPECT_EQ(FromColorRef(0x00F0F0F0u), 0xFFF0F0F0u);
}

namespace {

Painter::cPicture PictureOf(const std::vector<Color>& pixels) {
  Painter::cPicture picture;
  EXPECT_TRUE(picture.Create32(std::int32_t(pixels.size()), 1));
  for (std::size_t i = 0; i < pixels.size(); ++i) Painter::StorePixel(picture.PixelAt(std::int32_t(i), 0), pixels[i]);
  return picture;
}

}  // namespace

TEST(TintPicture, BlackLeavesEveryByteAlone) {
  std::vector<Color> pixels;
  std::srand(7);
  for (int i = 0; i < 64; ++i) pixels.push_back(Color(std::rand()) * 2654435761u);
  Painter::cPicture picture = PictureOf(pixels);
  TintPicture(picture, 0xFF000000);
  for (std::size_t i = 0; i < pixels.size(); ++i) EXPECT_EQ(picture.GetPixel(std::int32_t(i), 0), pixels[i]);
}

TEST(TintPicture, ScalesByTheColoursLightness) {
  struct Case {
    const char* name;
    Color tint, pixel, expected;
  } cases[] = {
      // Lightness 50 (< 100): byte x 205 / 255, alpha kept.
      {"dark tint darkens", Grey(50), 0x80C86432, 0x80A05028},
      // Lightness 99 is still the darkening branch: 200 x 156 / 255 = 122.
      {"tint 99", Grey(99), 0xFFC8C8C8, 0xFF7A7A7A},
      // Lightness 100: grey 200 inverted to 55, then x 100 / 220 = 25.
      {"tint 100", Grey(100), 0x40C8C8C8, 0x40191919},
      // White: inverted grey, x 255 / 220, capped at 255.
      {"white on black", 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF},
      {"white on 200", 0xFFFFFFFF, 0xFFC8C8C8, 0xFF3F3F3F},
      {"white on 100", 0xFFFFFFFF, 0x10646464, 0x10B3B3B3},
      // Grey 220: the plain inversion.
      {"220 on 30", Grey(220), 0xFF1E1E1E, 0xFFE1E1E1},
      // Saturation 8 counts as grey: lightness 99 becomes 156 at hue 34.
      {"near grey", Grey(220), 0xFF676460, 0xFFA09C98},
      // Saturation 10 keeps its lightness 100, through the integer round trip.
      {"saturation 10", Grey(220), 0xFF686460, 0xFF676461},
  };
  for (const Case& c : cases) {
    Painter::cPicture picture = PictureOf({c.pixel});
    TintPicture(picture, c.tint);
    EXPECT_EQ(picture.GetPixel(0, 0), c.expected) << c.name;
  }
}

TEST(TintPicture, Grey220IsAnInvolutionOnGreysAndKeepsColours) {
  std::vector<Color> pixels;
  for (int g = 0; g < 256; g += 5) pixels.push_back(0xFF000000u | Color(g) * 0x010101u);
  Painter::cPicture picture = PictureOf(pixels);
  TintPicture(picture, Grey(220));
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const int g = int(pixels[i] & 255);
    EXPECT_EQ(picture.GetPixel(std::int32_t(i), 0), Grey(255 - g)) << g;
  }
  TintPicture(picture, Grey(220));
  for (std::size_t i = 0; i < pixels.size(); ++i) EXPECT_EQ(picture.GetPixel(std::int32_t(i), 0), pixels[i]);

  // A coloured pixel is not inverted: it keeps its colour up to the integer HSL round trip.
  Painter::cPicture coloured = PictureOf({0xFF2050C0});
  TintPicture(coloured, Grey(220));
  const Color c = coloured.GetPixel(0, 0);
  EXPECT_NEAR(Painter::ColorRed(c), 0x20, 2);
  EXPECT_NEAR(Painter::ColorGreen(c), 0x50, 2);
  EXPECT_NEAR(Painter::ColorBlue(c), 0xC0, 2);
}

// Greys below lightness 100 are mirrored (255 - g), alpha kept; greys from 100 up, clear
// pixels and coloured ones stay as they were.
TEST(LightenDarkInk, MirrorsOnlyDarkGreyInk) {
  struct Case {
    const char* name;
    Color pixel, expected;
  } cases[] = {
      {"black", 0xFF000000, 0xFFFFFFFF},
      {"grey 40, the palette's ink", 0xFF282828, 0xFFD7D7D7},
      {"grey 99", 0xFF636363, 0xFF9C9C9C},
      {"grey 100 stays", 0xFF646464, 0xFF646464},
      {"white stays", 0xFFFFFFFF, 0xFFFFFFFF},
      {"half clear keeps its alpha", 0x80282828, 0x80D7D7D7},
      {"clear stays", 0x00282828, 0x00282828},
      {"dark saturated blue stays", 0xFF00005A, 0xFF00005A},
  };
  for (const Case& c : cases) {
    Painter::cPicture picture = PictureOf({c.pixel});
    LightenDarkInk(picture);
    EXPECT_EQ(picture.GetPixel(0, 0), c.expected) << c.name;
  }
  // The icons' outline colour #3B4048 (saturation 25, lightness 65) turns to lightness 190,
  // its hue kept: still bluish, now light.
  Painter::cPicture outline = PictureOf({0xFF3B4048});
  LightenDarkInk(outline);
  const Color c = outline.GetPixel(0, 0);
  EXPECT_NEAR((int(Painter::ColorRed(c)) + int(Painter::ColorBlue(c))) / 2, 190, 2);
  EXPECT_GT(Painter::ColorBlue(c), Painter::ColorRed(c));
}

TEST(IsDarkFace, LightnessBelow128) {
  EXPECT_TRUE(IsDarkFace(Grey(127)));
  EXPECT_FALSE(IsDarkFace(Grey(128)));
  // The skin page's presets: Black and Dodger Blue are dark, Silver, Gray and Dark Gray light.
  EXPECT_TRUE(IsDarkFace(0xFF3C3C3C));
  EXPECT_TRUE(IsDarkFace(0xFF385576));
  EXPECT_FALSE(IsDarkFace(0xFFEAEAEA));
  EXPECT_FALSE(IsDarkFace(0xFFC8C8C8));
  EXPECT_FALSE(IsDarkFace(0xFF949494));
}

TEST(TintPicture, WalksRowsByTheStride) {
  // Two rows of one pixel in a buffer with 8 padding bytes per row that must stay.
  std::uint8_t buffer[24];
  for (int i = 0; i < 24; ++i) buffer[i] = 0xEE;
  Painter::StorePixel(buffer, 0xFF000000);
  Painter::StorePixel(buffer + 12, 0xFF141414);
  Painter::cPicture view;
  view.Attach(buffer, 1, 2, Painter::Argb32, 12);
  TintPicture(view, Grey(220));
  EXPECT_EQ(Painter::LoadPixel(buffer), 0xFFFFFFFFu);
  EXPECT_EQ(Painter::LoadPixel(buffer + 12), 0xFFEBEBEBu);
  for (int i : {4, 5, 6, 7, 8, 9, 10, 11, 16, 23}) EXPECT_EQ(buffer[i], 0xEE) << i;
}

TEST(SkinPrimitives, ShadedGradationStops) {
  struct Case {
    const char* name;
    Color base;
    bool sunken;
    Color expected[3];
  } cases[] = {
      {"raised 240", Grey(240), false, {Grey(255), Grey(240), Grey(220)}},
      {"sunken 240", Grey(240), true, {Grey(220), Grey(240), Grey(255)}},
      {"sunken 10", Grey(10), true, {Grey(0), Grey(10), Grey(30)}},
      {"raised 10", Grey(10), false, {Grey(40), Grey(10), Grey(0)}},
  };
  for (const Case& c : cases) {
    const auto stops = ShadedGradationColors(c.base, c.sunken);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(stops[std::size_t(i)], c.expected[i]) << c.name << " stop " << i;
  }
}

TEST(SkinPrimitives, GlossyStopsInYuv) {
  EXPECT_EQ(ColorToYuva(0xFFFFFFFF), (cYuva{235, 128, 128, 255}));
  EXPECT_EQ(ColorToYuva(0x80000000), (cYuva{16, 128, 128, 128}));
  EXPECT_EQ(ColorToYuva(0xFFFF0000), (cYuva{82, 90, 240, 255}));

  struct Case {
    const char* name;
    std::uint8_t y;
    std::uint8_t expected[4];
  } single[] = {
      {"luma 10", 10, {40, 10, 0, 0}},
      {"luma 20", 20, {50, 20, 0, 0}},
      {"luma 50", 50, {80, 50, 30, 0}},
      {"luma 240", 240, {255, 240, 220, 190}},
  };
  for (const Case& c : single) {
    const auto stops = GlossyStops(cYuva{c.y, 90, 200, 77});
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(stops[std::size_t(i)].y, c.expected[i]) << c.name << " stop " << i;
      EXPECT_EQ(stops[std::size_t(i)].u, 90);
      EXPECT_EQ(stops[std::size_t(i)].v, 200);
      EXPECT_EQ(stops[std::size_t(i)].a, 77);
    }
  }

  const cYuva from{100, 1, 2, 3}, to{40, 4, 5, 6};
  const auto two = GlossyStops(from, to);
  EXPECT_EQ(two[0], (cYuva{130, 1, 2, 3}));
  EXPECT_EQ(two[1], from);
  EXPECT_EQ(two[2], (cYuva{80, 4, 5, 6}));  // (2 x 100 + 40) / 3
  EXPECT_EQ(two[3], to);
  EXPECT_EQ(GlossyStops(cYuva{226, 0, 0, 0}, to)[0].y, 255);
  EXPECT_EQ(GlossyStops(cYuva{225, 0, 0, 0}, to)[0].y, 255);
}

namespace {

// Straight from the gradient rule: band i of n is (from x (n - i) + to x i) / n per channel.
Color Band(Color from, Color to, int i, int n) {
  Color out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int a = int((from >> shift) & 255), b = int((to >> shift) & 255);
    out |= Color((a * (n - i) + b * i) / n) << shift;
  }
  return out;
}

}  // namespace

TEST(SkinPrimitives, GlossyPictureFillsThreeRowsThenFour) {
  const Color colour = 0xFF3366CC;
  const auto c = GlossyColors(colour);
  const auto stops = GlossyStops(ColorToYuva(colour));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(c[std::size_t(i)], YuvaToColor(stops[std::size_t(i)]));

  Painter::cPicture picture;
  ASSERT_TRUE(picture.Create32(4, 9));
  picture.Fill(0x12345678);
  FillGlossyPicture(picture, cRect(1, 1, 3, 8), colour, true);
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 4; ++x) {
      Color expected = 0x12345678;
      if (x >= 1 && x < 3 && y >= 1 && y < 8)
        expected = y < 4 ? Band(c[0], c[1], y - 1, 3) : Band(c[2], c[3], y - 4, 4);
      EXPECT_EQ(picture.GetPixel(x, y), expected) << x << "," << y;
    }
  }

  // Across: columns 0 to 2 from c0 to c1, 3 to 6 from c2 to c3.
  ASSERT_TRUE(picture.Create32(7, 1));
  FillGlossyPicture(picture, cRect(0, 0, 7, 1), colour, false);
  for (int x = 0; x < 7; ++x)
    EXPECT_EQ(picture.GetPixel(x, 0), x < 3 ? Band(c[0], c[1], x, 3) : Band(c[2], c[3], x - 3, 4)) << x;
}

TEST(SkinPrimitives, GlyphPolygonsFollowTheirFormulas) {
  // 10 x 10 at (5, 5): centre (10, 10), g = min(5, 10) = 5, e = min(10, 5) = 5.
  const cRect box(5, 5, 15, 15);
  using P = std::vector<cPoint>;
  EXPECT_EQ(GlyphPolygons(box, GlyphArrowUp)[0], (P{{6, 12}, {10, 8}, {14, 12}}));
  EXPECT_EQ(GlyphPolygons(box, GlyphArrowDown)[0], (P{{6, 8}, {10, 12}, {14, 8}}));
  EXPECT_EQ(GlyphPolygons(box, GlyphArrowLeft)[0], (P{{12, 6}, {8, 10}, {12, 14}}));
  EXPECT_EQ(GlyphPolygons(box, GlyphArrowRight)[0], (P{{8, 6}, {12, 10}, {8, 14}}));
  EXPECT_EQ(GlyphPolygons(box, GlyphSizeGrip)[0], (P{{15, 5}, {15, 15}, {5, 15}}));
  // 12 x 12 at the origin: thirds at 4 and 8.
  EXPECT_EQ(GlyphPolygons(cRect(0, 0, 12, 12), GlyphCheck)[0],
            (P{{0, 4}, {4, 8}, {11, 0}, {11, 4}, {4, 11}, {0, 8}}));
  // m = min(6, 6) - 2 = 4: bar (6, 2)-(10, 3), triangle down to y = 6 + 1 + 2.
  const auto drop = GlyphPolygons(cRect(0, 0, 12, 12), GlyphDropDown);
  ASSERT_EQ(drop.size(), 2u);
  EXPECT_EQ(drop[0], (P{{2, 2}, {10, 2}, {10, 3}, {2, 3}}));
  EXPECT_EQ(drop[1], (P{{2, 5}, {6, 9}, {10, 5}}));
  EXPECT_EQ(GlyphPolygons(box, GlyphPlus)[0].size(), 12u);

  for (int glyph : {-1, 0, 10, 11, 255}) EXPECT_TRUE(GlyphPolygons(box, glyph).empty()) << glyph;
}

TEST(SkinPrimitives, GripDotsAtEverySecondPixel) {
  const std::vector<cPoint> across = GripDotPoints(cRect(3, 7, 8, 10), false);
  EXPECT_EQ(across, (std::vector<cPoint>{{3, 7}, {5, 7}, {7, 7}, {3, 9}, {5, 9}, {7, 9}}));
  // The flag changes the order only.
  EXPECT_EQ(GripDotPoints(cRect(3, 7, 8, 10), true),
            (std::vector<cPoint>{{3, 7}, {3, 9}, {5, 7}, {5, 9}, {7, 7}, {7, 9}}));
  EXPECT_TRUE(GripDotPoints(cRect(3, 7, 3, 10), false).empty());
}

TEST(SkinSettings, BlocksRoundTripAndMissingValuesKeepDefaults) {
  cSkinSettings written;
  written.Base = {0xFF102030, 0xFF405060, 0xFF708090, 0x80A0B0C0};
  written.UseSysColor = false;
  written.CheckerColor1 = 0xFF111111;
  written.CheckerColor2 = 0xFF222222;
  AS::cLanguage doc;
  doc.GetRoot().SetName(u"MorlavenPro");
  {
    cLanguageAccessor accessor;
    accessor.SetMode(cDataAccessor::Write);
    accessor.Bind(doc);
    ExchangeSkinSettings(*accessor.GetRoot(), written);
  }
  cSkinSettings read;
  {
    cLanguageAccessor accessor;
    accessor.Bind(doc);
    ExchangeSkinSettings(*accessor.GetRoot(), read);
  }
  EXPECT_EQ(read.Base, written.Base);
  EXPECT_FALSE(read.UseSysColor);
  EXPECT_EQ(read.CheckerColor1, 0xFF111111u);
  EXPECT_EQ(read.CheckerColor2, 0xFF222222u);

  // A document with only a part of the "Skin" block and no "Background" block.
  AS::cLanguage partial;
  ASSERT_TRUE(partial.Parse(Container::cWideString(u"MorlavenPro = { Skin = { Face = -16776961 } }")));
  cSkinSettings defaults, got;
  {
    cLanguageAccessor accessor;
    accessor.Bind(partial);
    ExchangeSkinSettings(*accessor.GetRoot(), got);
  }
  EXPECT_EQ(got.Base.Face, 0xFF0000FFu);
  EXPECT_EQ(got.Base.Caption, defaults.Base.Caption);
  EXPECT_EQ(got.UseSysColor, defaults.UseSysColor);
  EXPECT_EQ(got.CheckerColor1, defaults.CheckerColor1);

  cSkinColorSet set = Derived(Base(0xFFF0F0F0));
  ApplyCheckerColors(set, written);
  EXPECT_EQ(set[CheckerColor1], 0xFF111111u);
  EXPECT_EQ(set[CheckerColor2], 0xFF222222u);
  StoreCheckerColors(got, Derived(Base(0xFFF0F0F0)));
  EXPECT_EQ(got.CheckerColor1, 0xFFFFFFFFu);
  EXPECT_EQ(got.CheckerColor2, 0xFFA8A8A8u);
}
