// The flat skin's painters read back from picture DCs. Expected colours come from the
// look's own rules: named skin colours, and HSL steps worked through the raster core's
// integer HSL conversion. Text pixels are never asserted, only where text starts.
#include <windows.h>
// GDI+ needs the COM property types that a lean <windows.h> leaves out.
#include <objidl.h>
#include <gdiplus.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "raster/canvas.h"
#include "raster/color.h"
#include "raster/fill.h"
#include "raster/outline.h"
#include "raster/picture.h"
#include "toolkit/core/skin/flat_skin.h"
#include "toolkit/core/skin/scroll_bar_parts.h"
#include "toolkit/core/skin/skin_buttons.h"
#include "toolkit/core/skin/skin_parts.h"

using namespace Skin;
using Painter::Color;

namespace {

// Make fills the whole picture with this value before a painter runs, so a pixel that still reads
// kBack counts as untouched. kBack is the same value without its alpha byte, 0x123456, because At
// and Any drop alpha before they compare.
constexpr Color kSentinel = 0x5A123456u;
constexpr Color kBack = kSentinel & 0xFFFFFF;

// Gives each palette index its own colour, so a painter that picks the wrong index shows up as a
// wrong pixel. Index 0 is 0xFF1030E0 and index 1 is 0xFF1735DD. Red is the first byte to run out:
// index 34 gives 0x10 + 238 = 254, and a palette longer than 35 entries would need smaller steps.
cSkinColorSet DistinctColors() {
  cSkinColorSet set{};
  for (int i = 0; i < kSkinColorCount; ++i)
    set[std::size_t(i)] = 0xFF000000u | std::uint32_t(0x10 + 7 * i) << 16 | std::uint32_t(0x30 + 5 * i) << 8 |
                          std::uint32_t(0xE0 - 3 * i);
  return set;
}

// A negative lfHeight asks GDI for a character height of 12 pixels rather than a cell height. The
// other fields stay zero, which leaves them to GDI's defaults.
LOGFONTW BaseFont() {
  LOGFONTW d{};
  d.lfHeight = -12;
  d.lfWeight = 400;
  std::wcscpy(d.lfFaceName, L"Tahoma");
  return d;
}

// Takes a colour apart with the raster core's own integer conversion, so that expected values
// carry the same rounding as a painter that uses it. Alpha is ignored.
Painter::cHueSatColor Hsl(Color c) {
  Painter::cHueSatColor hsl;
  return Painter::RGBToHSL(hsl, Painter::ColorRed(c), Painter::ColorGreen(c), Painter::ColorBlue(c));
}

// The conversion writes its bytes in the order blue, green, red, hence p[2] as the red byte. The
// result has a zero alpha byte and can be compared directly with At.
Color Rgb(const Painter::cHueSatColor& hsl) {
  std::uint8_t p[4];
  Painter::HSLToRGB(hsl, p, 255);
  return Color(p[2]) << 16 | Color(p[1]) << 8 | p[0];
}

// Holds one skin and one picture DC for a test. googletest builds a new fixture object for each
// test, so a SkinColors entry changed in one test does not reach the next. Within a test the usual
// order is Make, then a canvas on dc.picture, then the painter, then At, Any or AllAre.
class FlatSkinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    skin.SetFont(BaseFont());
    skin.SkinColors = DistinctColors();
  }
  // Creates the picture anew, so a canvas has to be constructed after this call and not carried
  // over from an earlier one. A failed assertion here returns from Make alone; the calling test
  // goes on running.
  void Make(int width, int height) {
    ASSERT_TRUE(dc.Create(SIZE{width, height}));
    dc.picture.Fill(kSentinel);
  }
  // GDI may batch its drawing calls, so the batch is flushed before the pixel memory is read;
  // without that a pixel could still hold its old value. Alpha is masked off because GDI drawing
  // does not maintain it.
  Color At(int x, int y) {
    GdiFlush();
    return dc.picture.GetPixel(x, y) & 0xFFFFFF;
  }
  // Asks the skin at the moment of the call, so expectations follow an entry that a test has just
  // overwritten in SkinColors.
  Color C(int index) const { return skin.GetColor(index) & 0xFFFFFF; }
  // Scans a half-open rectangle, right and bottom excluded, and stops at the first pixel that
  // passes the test. The predicate receives the colour without alpha. An empty rectangle yields
  // false.
  template <typename Test>
  bool Any(const cRect& r, Test test) {
    GdiFlush();
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (test(dc.picture.GetPixel(x, y) & 0xFFFFFF)) return true;
    return false;
  }
  // Asks Any for a pixel that differs. The colour passed in must have a zero alpha byte, as C, Rgb
  // and kBack give it, or no pixel can match. An empty rectangle counts as a match, so the
  // rectangle has to cover pixels for the check to mean something.
  bool AllAre(const cRect& r, Color color) {
    return !Any(r, [&](Color c) { return c != color; });
  }
  cFlatSkin skin;
  GDI::cPictureDC dc;
};

// Sets just the three values that nearly every button test varies; the rest keep the defaults of
// cButtonState, and tests assign the checked, focus, hue and glyph fields afterwards.
cButtonState Button(const cRect& rect, std::uint32_t kind, std::int32_t state) {
  cButtonState b;
  b.ButtonRect = rect;
  b.ButtonKind = kind;
  b.ButtonState = state;
  return b;
}

}  // namespace

TEST_F(FlatSkinTest, CloneIsAFlatSkinWithTheSameColours) {
  // The clone comes back as an owned pointer to the base class. The dynamic_cast shows that the
  // copy is still a cFlatSkin and not a plain base skin with the same palette.
  std::unique_ptr<cSkin> copy(skin.Clone());
  ASSERT_NE(dynamic_cast<cFlatSkin*>(copy.get()), nullptr);
  EXPECT_EQ(copy->GetColor(HotColor), skin.GetColor(HotColor));
  EXPECT_EQ(copy->FontHeight, skin.FontHeight);
}

// Groups of coloured buttons: eighths of the circle below seven buttons, count + 1
// steps from seven, saturation 204, three quarters of the lightness, hot and pressed
// 32 lighter or darker.
TEST_F(FlatSkinTest, ButtonGroupsTakeTheirHueFromTheirIndex) {
  // Replaces the palette entry by one of middle lightness: the mean of 0x8C and 0xA8 is 154, three
  // quarters of it 115, so hot gives 147 and pressed 83. None of these comes near the ends of the
  // range, where clamping would hide a wrong step.
  skin.SkinColors[FacePressedColor] = 0xFF8C9AA8u;
  const std::uint8_t l = Hsl(skin.GetColor(FacePressedColor)).lightness;
  struct Case {
    std::int32_t count, index, state;
    std::int16_t hue;
    int lightness;
  };
  const std::uint8_t q = std::uint8_t(l * 3 / 4);
  // The hue multiplies before it divides. With 10 buttons the circle has 11 steps, and index 4
  // gives 4 * 360 / 11 = 130, whereas four whole steps of 32 would give 128. With 3 buttons the
  // divisor is 8, so index 2 gives 90.
  const Case cases[] = {
      {3, 0, ButtonNormal, 0, q},         {3, 1, ButtonNormal, 45, q},       {3, 2, ButtonNormal, 90, q},
      {6, 5, ButtonNormal, 225, q},       {7, 3, ButtonNormal, 135, q},      {10, 1, ButtonNormal, 32, q},
      {10, 4, ButtonNormal, 130, q},      {10, 9, ButtonNormal, 294, q},     {3, 1, ButtonHot, 45, q + 32},
      {3, 2, ButtonPressed, 90, q - 32},  {10, 7, ButtonHot, 229, q + 32},
  };
  for (const Case& c : cases) {
    Make(32, 20);
    Painter::cCanvas canvas(dc.picture);
    cButtonState b = Button(cRect(2, 2, 30, 18), 0, c.state);
    b.ButtonHueCount = c.count;
    b.ButtonHueIndex = c.index;
    skin.DrawButtonFace(canvas, b, false, false);
    const Color want = Rgb(Painter::cHueSatColor{c.hue, 204, std::uint8_t(c.lightness)});
    EXPECT_EQ(At(16, 10), want) << "count " << c.count << " index " << c.index << " state " << c.state;
    // The outline occupies the rectangle's own border pixels. As right and bottom are exclusive,
    // (2, 2, 30, 18) ends at pixel (29, 17), and (1, 1) shows that nothing spills outside.
    EXPECT_EQ(At(2, 2), C(LineColor));
    EXPECT_EQ(At(29, 17), C(LineColor));
    EXPECT_EQ(At(1, 1), kBack);
  }
}

TEST_F(FlatSkinTest, HotAndPressedLightnessIsHeldToItsRange) {
  Make(20, 20);
  Painter::cCanvas canvas(dc.picture);
  // Grey has no hue: lightness 240 + 32 is white, 16 - 32 black.
  skin.SkinColors[FacePressedColor] = 0xFFF0F0F0u;
  // In a byte, 240 + 32 = 272 would wrap round to 16, almost black, and 16 - 32 would wrap to 240,
  // almost white. The expected pure white and pure black prove that the step is limited before it
  // is narrowed.
  skin.DrawButtonFace(canvas, Button(cRect(0, 0, 20, 20), 0, ButtonHot), false, false);
  EXPECT_EQ(At(10, 10), 0xFFFFFFu);
  skin.SkinColors[FacePressedColor] = 0xFF101010u;
  skin.DrawButtonFace(canvas, Button(cRect(0, 0, 20, 20), 0, ButtonPressed), false, false);
  EXPECT_EQ(At(10, 10), 0x000000u);
  // The same dark face with a step that stays in range: 16 + 32 = 48, which is 0x30 in each
  // channel. Greys make this easy to read, since without saturation all three channels equal the
  // lightness.
  skin.DrawButtonFace(canvas, Button(cRect(0, 0, 20, 20), 0, ButtonHot), false, false);
  EXPECT_EQ(At(10, 10), 0x303030u);
}

TEST_F(FlatSkinTest, ButtonFaceByStateKindAndFlags) {
  // The darker face for disabled buttons: the face colour with four fifths of its lightness,
  // divided as integers and then converted back.
  const Color disabledGrey = [&] {
    Painter::cHueSatColor face = Hsl(skin.GetColor(FaceColor));
    face.lightness = std::uint8_t(face.lightness * 4 / 5);
    return Rgb(face);
  }();
  // Converted to HSL and back on purpose. The integer conversion can lose a step, so a face that
  // passes through it need not equal the palette entry itself.
  const Color body = Rgb(Hsl(skin.GetColor(FacePressedColor)));
  // The fields keep and focusFrame go to the last two arguments of DrawButtonFace, while focused
  // goes into the button state. The colour called corner is read at (2, 8) and (21, 13), that is,
  // on the left edge and in the last pixel of the rectangle.
  struct Case {
    std::uint32_t kind;
    std::int32_t state, checked, hueCount;
    bool keep, focusFrame, focused;
    Color centre, corner;
  };
  const Case cases[] = {
      // Checked normal: the selection colour.
      {0, ButtonNormal, 1, 1, false, false, false, C(SelectedBackColor), C(LineColor)},
      {0, ButtonNormal, 0, 1, false, false, false, body, C(LineColor)},
      {0, ButtonNormal, 0, 1, true, false, false, kBack, C(LineColor)},
      // Flat: nothing at all with the background kept, only the face colour without.
      {kButtonKindFlat, ButtonNormal, 0, 1, true, false, false, kBack, kBack},
      {kButtonKindFlat, ButtonNormal, 0, 1, false, false, false, C(FaceColor), C(FaceColor)},
      {kButtonKindFlat, ButtonNormal, 0, 1, false, true, false, C(FaceColor), C(LineColor)},
      {kButtonKindFlat, ButtonNormal, 0, 1, false, false, true, C(FaceColor), C(HotColor)},
      {0, ButtonHot, 0, 1, false, false, true, kBack, C(HotColor)},
      // Disabled: flat outside a group keeps the face colour, others a darker face.
      {kButtonKindFlat, ButtonDisabled, 0, 1, false, false, false, C(FaceColor), C(FaceColor)},
      {kButtonKindFlat, ButtonDisabled, 0, 3, false, false, false, disabledGrey, disabledGrey},
      {0, ButtonDisabled, 0, 1, false, false, false, disabledGrey, C(LineColor)},
  };
  for (const Case& c : cases) {
    Make(24, 16);
    Painter::cCanvas canvas(dc.picture);
    cButtonState b = Button(cRect(2, 2, 22, 14), c.kind, c.state);
    b.ButtonChecked = c.checked;
    b.ButtonHueCount = c.hueCount;
    b.ButtonFocused = c.focused ? 1 : 0;
    skin.DrawButtonFace(canvas, b, c.keep, c.focusFrame);
    const std::string what = "kind " + std::to_string(c.kind) + " state " + std::to_string(c.state);
    // The hot row of the table carries kBack as a placeholder, and this condition skips its
    // centre; that row checks the outline alone. For the other rows kBack is a real expectation:
    // the background must show through.
    if (c.centre != kBack || c.state != ButtonHot) {
      EXPECT_EQ(At(12, 8), c.centre) << what;
    }
    EXPECT_EQ(At(2, 8), c.corner) << what;
    EXPECT_EQ(At(21, 13), c.corner) << what;
    EXPECT_EQ(At(1, 8), kBack) << what;
  }
}

// The kind-by-state table; where nothing is drawn the glyph still is.
TEST_F(FlatSkinTest, FillButtonShapeByKindAndState) {
  // A marker that cannot be confused with a palette index, as those start at 0. It stands for
  // states in which neither fill nor outline is drawn.
  constexpr int kNothing = -1;
  struct Case {
    std::uint32_t kind;
    std::int32_t checked;
    int fill[4];
  };
  // The four fills are indexed by state 0 to 3. Being checked changes the fill just for the
  // push-like kind here: the rows for kind 2 and for flat with 3 are checked too, yet they keep
  // the colours of unchecked buttons.
  const Case cases[] = {
      {kButtonKindPushLike, 1, {SelectedBackColor, SelectedBackColor, SelectedBackColor, FacePressedColor}},
      {kButtonKindPushLike | kButtonKindFlat, 1,
       {SelectedBackColor, SelectedBackColor, SelectedBackColor, FacePressedColor}},
      {kButtonKindPushLike, 0, {FacePressedColor, FaceLightColor, LineColor, FacePressedColor}},
      {0, 0, {FacePressedColor, FaceLightColor, LineColor, FacePressedColor}},
      {2, 1, {FacePressedColor, FaceLightColor, LineColor, FacePressedColor}},
      {kButtonKindFlat, 0, {kNothing, FacePressedColor, LineColor, kNothing}},
      {kButtonKindFlat | 3, 1, {kNothing, FacePressedColor, LineColor, kNothing}},
  };
  // Must describe the same area as the contour added below. The skin places the glyph by the
  // contours' bounds, while this test finds the glyph box from this rectangle.
  const cRect rect(2, 2, 22, 16);
  for (const Case& c : cases) {
    for (std::int32_t state = 0; state < 4; ++state) {
      for (bool focused : {false, true}) {
        Make(24, 18);
        Painter::cCanvas canvas(dc.picture);
        Outline::cContourSet contours;
        contours.AddRect(Outline::cRectF{2, 2, 22, 16});
        cButtonState b = Button(rect, c.kind, state);
        b.ButtonChecked = c.checked;
        b.ButtonFocused = focused ? 1 : 0;
        skin.FillButtonShape(canvas, contours, b);
        const std::string what = "kind " + std::to_string(c.kind) + " checked " + std::to_string(c.checked) +
                                 " state " + std::to_string(state);
        const int fill = c.fill[state];
        // Focus recolours an outline that is there but does not create one: a flat button in its
        // normal state stays blank even when focused. That is why the fill is looked at before the
        // focus.
        const Color ring = fill == kNothing ? kBack : C(focused ? HotColor : LineColor);
        EXPECT_EQ(At(12, 9), fill == kNothing ? kBack : C(fill)) << what;
        EXPECT_EQ(At(2, 9), ring) << what;
        EXPECT_EQ(At(21, 9), ring) << what;
        EXPECT_EQ(At(12, 15), ring) << what;
        EXPECT_EQ(At(12, 16), kBack) << what;
        // With a glyph: the up arrow's apex in the glyph box of the contours' bounds.
        Make(24, 18);
        // The picture has just been created again, so the first canvas is not used any more. The
        // second pass repeats the same button with a glyph and looks at the glyph's pixels.
        Painter::cCanvas again(dc.picture);
        b.ButtonGlyph = GlyphArrowUp;
        skin.FillButtonShape(again, contours, b);
        const cRect box = ButtonGlyphBox(rect);
        const std::int32_t cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
        // Half the width of the arrow, limited by the box height. The apex lies (f + 1) / 2 above
        // the centre and the base f / 2 below it, which together make f rows and so a 45 degree
        // slope for odd f too. For f = 5 that is 3 up and 2 down.
        const std::int32_t f = std::min((box.right - box.left) / 2, box.bottom - box.top);
        Color glyph = C(FaceTextColor);
        // A checked push-like button switches to the selected text colour in states 1 and 2. In
        // state 0 it keeps the normal text colour although its fill is already the selection
        // colour.
        if ((c.kind & kButtonKindMask) == kButtonKindPushLike && c.checked && (state == 1 || state == 2))
          glyph = C(SelectedTextColor);
        if (state == ButtonDisabled) glyph = C(DisabledTextColor);
        EXPECT_EQ(At(cx, cy - (f + 1) / 2), glyph) << what;
        EXPECT_EQ(At(cx - f, cy + f / 2), glyph) << what;
      }
    }
  }
}

TEST_F(FlatSkinTest, CheckBoxSquareMarkAndTheCallersRectangle) {
  // The square is built in three layers: an outline in LineColor, a one-pixel ring called inner,
  // and a centre called mark. Where inner and mark are equal, as in states 0 and 3 unchecked, the
  // box looks empty.
  struct Case {
    std::int32_t state;
    bool checked;
    int inner, mark;
  };
  const Case cases[] = {
      {0, false, WindowBackColor, WindowBackColor},       {0, true, WindowBackColor, SelectedBackColor},
      {1, false, WindowBackDarkColor, FacePressedColor},  {1, true, WindowBackDarkColor, SelectedBackColor},
      {2, false, LineColor, FacePressedColor},            {2, true, LineColor, SelectedBackColor},
      {3, false, FacePressedColor, FacePressedColor},     {3, true, FacePressedColor, LineColor},
  };
  for (const Case& c : cases) {
    Make(17, 17);
    Painter::cCanvas canvas(dc.picture);
    // A named variable because DrawCheckBox changes its argument: it hands back the rectangle
    // inside the outline, one pixel smaller on each side, so (2, 2, 15, 15) becomes (3, 3, 14,
    // 14).
    cRect rect(2, 2, 15, 15);
    skin.DrawCheckBox(canvas, rect, c.state, c.checked);
    const std::string what = "state " + std::to_string(c.state) + (c.checked ? " checked" : "");
    EXPECT_EQ(rect, cRect(3, 3, 14, 14)) << what;
    for (int i = 2; i < 15; ++i) {
      EXPECT_EQ(At(i, 2), C(LineColor)) << what << " at " << i;
      EXPECT_EQ(At(2, i), C(LineColor)) << what << " at " << i;
      EXPECT_EQ(At(i, 14), C(LineColor)) << what << " at " << i;
      EXPECT_EQ(At(14, i), C(LineColor)) << what << " at " << i;
    }
    // The ring is sampled in its left column and in its top right pixel. The mark then has to fill
    // columns and rows 4 to 12 completely, which also shows that the ring is just one pixel wide.
    EXPECT_EQ(At(3, 8), C(c.inner)) << what;
    EXPECT_EQ(At(13, 3), C(c.inner)) << what;
    EXPECT_TRUE(AllAre(cRect(4, 4, 13, 13), C(c.mark))) << what;
    EXPECT_EQ(At(1, 8), kBack) << what;
  }
  // The outer outline stays whole at every size a dialog's check box takes.
  for (int side = 7; side <= 16; ++side) {
    Make(20, 20);
    Painter::cCanvas canvas(dc.picture);
    cRect rect(1, 1, 1 + side, 1 + side);
    skin.DrawCheckBox(canvas, rect, ButtonHot, false);
    // The box starts at 1 and its exclusive end is 1 + side, so side is at once the size and the
    // coordinate of the last row and column. Each of the four edges is walked from corner to
    // corner.
    for (int i = 1; i <= side; ++i) {
      EXPECT_EQ(At(i, 1), C(LineColor)) << side << " at " << i;
      EXPECT_EQ(At(1, i), C(LineColor)) << side << " at " << i;
      EXPECT_EQ(At(i, side), C(LineColor)) << side << " at " << i;
      EXPECT_EQ(At(side, i), C(LineColor)) << side << " at " << i;
    }
  }
  // An unknown state: the outer outline only.
  Make(17, 17);
  Painter::cCanvas canvas(dc.picture);
  cRect rect(2, 2, 15, 15);
  // The rectangle is still shrunk for a state outside 0 to 3, so a caller gets the same geometry
  // back whatever the state, but neither ring nor mark is painted even though the box is checked.
  skin.DrawCheckBox(canvas, rect, 4, true);
  EXPECT_EQ(rect, cRect(3, 3, 14, 14));
  EXPECT_EQ(At(2, 2), C(LineColor));
  EXPECT_EQ(At(14, 8), C(LineColor));
  EXPECT_TRUE(AllAre(cRect(3, 3, 14, 14), kBack));
}

// A tree row's check box: the square as DrawCheckBox draws it on every row, but on a
// selected row a checked mark cannot be the selection's own colour (it would read as an empty
// box with the ground showing through); there it is the selection's hue 80 lightness
// steps darker, or lighter when the selection is dark.
TEST_F(FlatSkinTest, CheckBoxItemMarkStandsApartFromTheSelection) {
  // Adds the step without clamping, so the caller has to choose a direction that stays within a
  // byte. Lightening happens up to 127 and darkening from 128, which keeps the result between 48
  // and 207.
  auto shaded = [&](int delta) {
    Painter::cHueSatColor hsl = Hsl(C(SelectedBackColor));
    hsl.lightness = std::uint8_t(int(hsl.lightness) + delta);
    return Rgb(hsl);
  };
  // One light and one dark selection, to take both directions. 0xB1A399 has lightness (177 + 153)
  // / 2 = 165 and goes down to 85; 0x203048 has (32 + 72) / 2 = 52 and goes up to 132.
  for (const Color selection : {0xFFB1A399u, 0xFF203048u}) {
    skin.SkinColors[SelectedBackColor] = selection;
    const Color onSelection = shaded(Hsl(selection).lightness > 127 ? -80 : 80);
    // If the shaded colour came out equal to the selection, the rows below could not tell a
    // correct mark from the one that disappears into the selected row.
    ASSERT_NE(onSelection, C(SelectedBackColor));
    const int kInner[4] = {WindowBackColor, WindowBackDarkColor, LineColor, FacePressedColor};
    struct Case {
      std::int32_t state;
      bool checked, selected, hot;
      Color mark;
    };
    // The shaded mark needs a checked box on a selected row in one of the states 0 to 2. State 3
    // keeps its LineColor mark on a selection, and a hot row changes nothing about the mark.
    const Case cases[] = {
        {0, true, true, false, onSelection},          {0, true, true, true, onSelection},
        {0, false, true, false, C(WindowBackColor)},  {0, true, false, false, C(SelectedBackColor)},
        {0, true, false, true, C(SelectedBackColor)}, {0, false, false, false, C(WindowBackColor)},
        {1, true, true, false, onSelection},          {2, true, true, false, onSelection},
        {3, true, true, false, C(LineColor)},         {3, false, true, false, C(FacePressedColor)},
    };
    for (const Case& c : cases) {
      Make(17, 17);
      skin.DrawCheckBoxItemDC(dc, cRect(2, 2, 15, 15), c.state, c.checked, c.selected, c.hot);
      const std::string what = std::to_string(selection) + " state " + std::to_string(c.state) +
                               (c.checked ? " checked" : "") + (c.selected ? " selected" : "") + (c.hot ? " hot" : "");
      EXPECT_EQ(At(2, 2), C(LineColor)) << what;
      EXPECT_EQ(At(14, 14), C(LineColor)) << what;
      EXPECT_EQ(At(3, 8), C(kInner[c.state])) << what;
      EXPECT_TRUE(AllAre(cRect(4, 4, 13, 13), c.mark)) << what;
      EXPECT_EQ(At(1, 8), kBack) << what;
      EXPECT_EQ(At(15, 15), kBack) << what;
    }
  }
}

TEST_F(FlatSkinTest, RadioRingDotAndTheCallersRectangle) {
  struct Case {
    std::int32_t state;
    int ring, dot;
  };
  const Case cases[] = {{0, WindowBackColor, SelectedBackColor},
                        {1, LineColor, SelectedBackColor},
                        {2, WindowBackColor, LineDarkColor},
                        {3, LineColor, LineColor}};
  // Unlike the check box, a radio button changes the caller's rectangle just when it is checked:
  // by two pixels on each side, from (2, 2, 17, 17) to (4, 4, 15, 15). Unchecked, the rectangle
  // comes back as it was, and the centre shows the ring's fill.
  for (const Case& c : cases) {
    for (bool checked : {false, true}) {
      Make(19, 19);
      Painter::cCanvas canvas(dc.picture);
      cRect rect(2, 2, 17, 17);
      skin.DrawRadioButton(canvas, rect, c.state, checked);
      const std::string what = "state " + std::to_string(c.state) + (checked ? " checked" : "");
      EXPECT_EQ(rect, checked ? cRect(4, 4, 15, 15) : cRect(2, 2, 17, 17)) << what;
      EXPECT_EQ(At(9, 9), C(checked ? c.dot : c.ring)) << what;
      EXPECT_EQ(At(2, 2), kBack) << what;
      EXPECT_EQ(At(0, 9), kBack) << what;
    }
  }
  // Through a zeroed picture copied over the rectangle, nothing beside it.
  Make(30, 30);
  skin.DrawRadioButtonDC(dc, cRect(10, 10, 25, 25), ButtonNormal, true);
  EXPECT_EQ(At(17, 17), C(SelectedBackColor));
  // The corner lies outside the circle. The canvas version leaves the background there, but here
  // the copied rectangle brings its zeroed pixels along, so the corner reads as 0. The two
  // neighbours at (9, 9) and (25, 25) mark the limits of the copy.
  EXPECT_EQ(At(10, 10), 0u);
  EXPECT_EQ(At(9, 9), kBack);
  EXPECT_EQ(At(25, 25), kBack);
}

// Each glyph at its defining points, and pixels outside the shape left alone.
TEST_F(FlatSkinTest, GlyphPolylinesAndShapes) {
  struct Case {
    const char* name;
    int glyph;
    cRect rect;
    std::vector<std::pair<int, int>> on, off;
  };
  // The down arrow is not the up arrow turned over. In the same 9-pixel box the up arrow spans
  // columns 0 to 8 with its apex in row 2, while the down arrow spans 1 to 7 with its tip in row
  // 5. The close cross of an 8-pixel box reaches pixel (8, 8), one past the exclusive edge, so
  // callers must leave room for it.
  const Case cases[] = {
      {"up", 1, cRect(0, 0, 9, 9), {{0, 6}, {4, 2}, {8, 6}, {2, 4}, {6, 4}}, {{4, 6}, {4, 4}, {0, 0}, {4, 1}}},
      {"odd up", 1, cRect(0, 0, 11, 11), {{0, 7}, {5, 2}, {10, 7}, {3, 4}}, {{5, 3}, {5, 1}, {5, 7}}},
      {"down", 2, cRect(0, 0, 9, 9), {{1, 2}, {4, 5}, {7, 2}, {2, 3}}, {{4, 2}, {0, 2}, {8, 2}, {4, 6}}},
      {"left", 3, cRect(0, 0, 9, 9), {{5, 1}, {2, 4}, {5, 7}}, {{5, 4}, {1, 4}, {6, 1}}},
      {"right", 4, cRect(0, 0, 9, 9), {{2, 1}, {5, 4}, {2, 7}}, {{2, 4}, {6, 4}, {1, 1}}},
      {"grip", 5, cRect(0, 0, 10, 10), {{9, 8}, {5, 9}}, {{1, 1}, {3, 3}}},
      {"check", 6, cRect(0, 0, 12, 12), {{4, 9}, {1, 6}, {8, 4}}, {{0, 0}, {11, 11}, {6, 2}}},
      {"close", 7, cRect(0, 0, 8, 8), {{0, 0}, {4, 4}, {8, 8}, {8, 0}, {0, 8}, {6, 2}}, {{4, 0}, {0, 4}, {4, 7}}},
      {"plus", 8, cRect(0, 0, 16, 16), {{4, 8}, {12, 8}, {8, 5}, {8, 12}}, {{3, 8}, {13, 8}, {8, 4}, {8, 13}}},
      // Below 8 pixels g is negative and the lines run the other way.
      {"small plus", 8, cRect(0, 0, 6, 6), {{2, 3}, {3, 3}, {4, 3}, {3, 2}, {3, 5}}, {{1, 3}, {5, 3}, {3, 1}, {0, 0}}},
      {"drop-down", 9, cRect(0, 0, 16, 16), {{2, 1}, {14, 1}, {2, 3}, {14, 3}, {3, 6}, {8, 12}, {13, 6}},
       {{1, 1}, {15, 1}, {8, 6}, {8, 2}}},
  };
  const Color ink = 0xFF2060A0u;
  for (const Case& c : cases) {
    Make(20, 20);
    Painter::cCanvas canvas(dc.picture);
    skin.DrawGlyph(canvas, c.rect, c.glyph, ink);
    // The listed points pin down where the lines run; the points in off lie inside the open arrows
    // or just beyond a line's end, so a filled shape or a line one pixel too long fails.
    for (auto [x, y] : c.on) EXPECT_EQ(At(x, y), ink & 0xFFFFFF) << c.name << " at " << x << ", " << y;
    for (auto [x, y] : c.off) EXPECT_EQ(At(x, y), kBack) << c.name << " at " << x << ", " << y;
  }
  // Glyph numbers 1 to 9 are covered by the table above; the values on either side must leave the
  // whole picture alone.
  for (int glyph : {0, 10}) {
    Make(20, 20);
    Painter::cCanvas canvas(dc.picture);
    skin.DrawGlyph(canvas, cRect(0, 0, 16, 16), glyph, ink);
    EXPECT_TRUE(AllAre(cRect(0, 0, 20, 20), kBack)) << glyph;
  }
}

TEST_F(FlatSkinTest, GlyphsOnADeviceContext) {
  const Color ink = 0xFF2060A0u;
  struct Case {
    const char* name;
    int glyph;
    cRect rect;
    std::vector<std::pair<int, int>> on, off;
  };
  // On a device context the arrows are filled, whereas the canvas draws them as open lines: (8, 9)
  // inside this up arrow has the ink colour, but (4, 4) inside the canvas arrow is background. The
  // plus is larger as well, covering (2, 8) and (13, 8) where the canvas version runs from 4 to 12
  // in the same box.
  const Case cases[] = {
      // Up: (1, 11), (8, 4), (15, 11).
      {"up", 1, cRect(0, 0, 16, 16), {{8, 9}, {8, 5}, {3, 10}}, {{8, 2}, {8, 13}, {1, 1}}},
      // Down: (1, 4), (15, 4), (8, 11).
      {"down", 2, cRect(0, 0, 16, 16), {{8, 6}, {8, 10}, {3, 5}}, {{8, 2}, {8, 13}, {1, 10}}},
      // Right: (4, 1), (11, 8), (4, 15).
      {"right", 4, cRect(0, 0, 16, 16), {{6, 8}, {10, 8}, {5, 3}}, {{2, 8}, {13, 8}, {10, 2}}},
      // The cross of m = 2 around (17, 17).
      {"cross", 7, cRect(0, 0, 32, 32), {{16, 16}, {17, 17}, {11, 10}, {23, 24}}, {{17, 10}, {10, 17}, {1, 1}}},
      {"plus", 8, cRect(0, 0, 16, 16), {{2, 8}, {13, 8}, {8, 2}, {8, 13}}, {{1, 8}, {8, 1}, {8, 15}, {0, 0}}},
  };
  for (const Case& c : cases) {
    Make(34, 34);
    skin.DrawGlyphDC(dc, c.rect, c.glyph, ink);
    for (auto [x, y] : c.on) EXPECT_EQ(At(x, y), ink & 0xFFFFFF) << c.name << " at " << x << ", " << y;
    for (auto [x, y] : c.off) EXPECT_EQ(At(x, y), kBack) << c.name << " at " << x << ", " << y;
  }
  // The size grip stays canvas-only.
  Make(20, 20);
  skin.DrawGlyphDC(dc, cRect(0, 0, 16, 16), GlyphSizeGrip, ink);
  EXPECT_TRUE(AllAre(cRect(0, 0, 20, 20), kBack));
}

TEST_F(FlatSkinTest, EditFrameBackgroundOutlineAndSpinJoin) {
  // The colour called left is also expected in the middle of the top and bottom edges; right is
  // kept apart because a joined spin button can open that side.
  struct Case {
    std::uint32_t style, exStyle;
    bool joined, focused;
    int back, left, right;
  };
  // The right side opens just for the client edge frame: the row with WS_BORDER is joined too and
  // keeps its line. Without either border style there is no outline at all, and focus does not add
  // one, so the edge pixels show the window colour.
  const Case cases[] = {
      {0x800, WS_EX_CLIENTEDGE, false, false, FacePressedColor, LineColor, LineColor},
      {WS_DISABLED, WS_EX_CLIENTEDGE, false, false, FacePressedColor, LineColor, LineColor},
      {0, WS_EX_CLIENTEDGE, false, true, WindowBackColor, HotColor, HotColor},
      // Joined to a spin button: the right side stays open.
      {0, WS_EX_CLIENTEDGE, true, false, WindowBackColor, LineColor, WindowBackColor},
      {0, WS_EX_CLIENTEDGE, true, true, WindowBackColor, HotColor, WindowBackColor},
      {WS_BORDER, 0, true, false, WindowBackColor, LineColor, LineColor},
      {0, 0, false, true, WindowBackColor, WindowBackColor, WindowBackColor},
  };
  for (const Case& c : cases) {
    Make(30, 12);
    Painter::cCanvas canvas(dc.picture);
    skin.DrawEditFrame(canvas, cRect(0, 0, 30, 12), c.style, std::int32_t(c.exStyle), c.joined, c.focused);
    const std::string what = "style " + std::to_string(c.style) + " ex " + std::to_string(c.exStyle);
    EXPECT_EQ(At(15, 6), C(c.back)) << what;
    EXPECT_EQ(At(0, 6), C(c.left)) << what;
    EXPECT_EQ(At(15, 0), C(c.left)) << what;
    EXPECT_EQ(At(15, 11), C(c.left)) << what;
    EXPECT_EQ(At(29, 6), C(c.right)) << what;
  }
}

TEST_F(FlatSkinTest, ComboColourBoxAndSpinButtonBodies) {
  Make(60, 20);
  // The three rectangles are handed over ready made. The button starts at column 44, where its own
  // outline appears, and its face is visible from the next column on.
  cComboParts combo;
  combo.Control = cRect(0, 0, 60, 20);
  combo.Edit = cRect(1, 1, 44, 19);
  combo.Button = cRect(44, 1, 59, 19);
  skin.DrawComboBox(dc, combo);
  EXPECT_EQ(At(20, 10), C(WindowBackColor));
  EXPECT_EQ(At(0, 10), C(LineColor));
  EXPECT_EQ(At(59, 10), C(LineColor));
  EXPECT_EQ(At(44, 10), C(LineColor));
  EXPECT_EQ(At(46, 3), C(FacePressedColor));
  // Searches the button's interior for the arrow's colour instead of testing one pixel, so the
  // check does not depend on where exactly the arrow sits.
  EXPECT_TRUE(Any(cRect(45, 2, 58, 18), [&](Color c) { return c == C(FaceTextColor); }));
  // Drawn again over the same picture without Make: the outline follows the focus and the button
  // face follows the state.
  combo.Focused = true;
  combo.State = ButtonHot;
  skin.DrawComboBox(dc, combo);
  EXPECT_EQ(At(0, 10), C(HotColor));
  EXPECT_EQ(At(46, 3), C(FaceLightColor));

  Make(60, 20);
  Painter::cCanvas canvas(dc.picture);
  cColorBoxParts box;
  box.Box = cRect(0, 0, 60, 20);
  box.Swatch = cRect(2, 2, 40, 18);
  box.Button = cRect(40, 2, 58, 18);
  box.Color = 0xFF336699u;
  skin.DrawColorBox(canvas, box);
  EXPECT_EQ(At(0, 0), C(FaceColor));
  EXPECT_EQ(At(20, 10), 0x336699u);
  EXPECT_EQ(At(2, 10), C(LineColor));
  EXPECT_EQ(At(20, 2), C(LineColor));
  // Next to a button the swatch has no right line, so its last column, 39, shows the chosen
  // colour. Once the button's rectangle is empty, the same pixel turns into the closing line.
  EXPECT_EQ(At(39, 10), 0x336699u);
  EXPECT_EQ(At(45, 10), C(FacePressedColor));
  box.Button = cRect();
  box.Focused = true;
  skin.DrawColorBox(canvas, box);
  EXPECT_EQ(At(39, 10), C(LineColor));
  EXPECT_EQ(At(0, 10), C(HotColor));
  EXPECT_EQ(At(50, 10), C(FaceColor));
  // With the box's colour-on-grid fill the swatch shows it: a clear colour leaves the grid.
  Painter::cColorOnGridFill grid;
  grid.color = 0;
  // Cells of 4 by 4 pixels alternate between the two colours. The sum of the cell numbers decides:
  // (1, 1) and (2, 2) are even and give colour A, (2, 1) is odd and gives colour B. The fill is
  // passed by address and must stay alive while the box is drawn.
  grid.cellWidth = grid.cellHeight = 4;
  grid.gridColorA = 0xFF102030u;
  grid.gridColorB = 0xFF405060u;
  box.Fill = &grid;
  skin.DrawColorBox(canvas, box);
  EXPECT_EQ(At(5, 5), 0x102030u);  // cells (1, 1)
  EXPECT_EQ(At(9, 5), 0x405060u);  // cells (2, 1)
  EXPECT_EQ(At(9, 9), 0x102030u);  // cells (2, 2)

  Make(16, 30);
  Painter::cCanvas spinCanvas(dc.picture);
  cSpinParts spin;
  // The two halves meet at row 15. Only the second is pressed, and its face then has the same
  // colour as its outline, so (1, 28) inside and (0, 22) on the edge both read LineColor.
  spin.Whole = cRect(0, 0, 16, 30);
  spin.First = cRect(0, 0, 16, 15);
  spin.Second = cRect(0, 15, 16, 30);
  spin.SecondState = ButtonPressed;
  skin.DrawSpinButton(spinCanvas, spin);
  EXPECT_EQ(At(1, 1), C(FacePressedColor));
  EXPECT_EQ(At(0, 7), C(LineColor));
  EXPECT_EQ(At(1, 28), C(LineColor));
  EXPECT_EQ(At(0, 22), C(LineColor));
  EXPECT_TRUE(Any(cRect(1, 1, 15, 14), [&](Color c) { return c == C(FaceTextColor); }));
}

TEST_F(FlatSkinTest, ProgressBarFillsFromItsLeftWithoutTheMinimum) {
  Make(110, 10);
  // DrawProgressBar changes this rectangle to the area inside the outline, (4, 3, 104, 7). For
  // that reason the tests below assign it afresh before each call; a second call with the returned
  // value would draw a smaller bar.
  cRect bar(3, 2, 105, 8);
  skin.DrawProgressBar(dc, bar, 50, 0, 100);
  EXPECT_EQ(bar, cRect(4, 3, 104, 7));
  EXPECT_EQ(At(3, 5), C(LineColor));
  EXPECT_EQ(At(104, 5), C(LineColor));
  EXPECT_EQ(At(50, 2), C(LineColor));
  // 50 of the 100 inner pixels.
  EXPECT_TRUE(AllAre(cRect(4, 3, 54, 7), C(SelectedBackColor)));
  EXPECT_TRUE(AllAre(cRect(54, 3, 104, 7), C(FacePressedColor)));
  EXPECT_EQ(At(2, 5), kBack);
  EXPECT_EQ(At(105, 5), kBack);
  // The minimum is not subtracted: 100 of 50..150 fills the whole bar.
  bar = cRect(3, 2, 105, 8);
  // The filled width is inner width * position / (maximum - minimum), here 100 * 100 / 100 = 100
  // pixels. Taking the minimum off the position first would fill just 50.
  skin.DrawProgressBar(dc, bar, 100, 50, 150);
  EXPECT_TRUE(AllAre(cRect(4, 3, 104, 7), C(SelectedBackColor)));
  // Two of three steps: (102 - 2) x 2 / 3 = 66 pixels.
  bar = cRect(3, 2, 105, 8);
  skin.DrawProgressBar(dc, bar, 2, 0, 3);
  EXPECT_TRUE(AllAre(cRect(4, 3, 70, 7), C(SelectedBackColor)));
  EXPECT_TRUE(AllAre(cRect(70, 3, 104, 7), C(FacePressedColor)));
  // An empty range is all the pressed face.
  bar = cRect(3, 2, 105, 8);
  // Minimum and maximum are equal, so the divisor would be zero. The expected result is an empty
  // bar with its outline, not a full one.
  skin.DrawProgressBar(dc, bar, 50, 9, 9);
  EXPECT_TRUE(AllAre(cRect(4, 3, 104, 7), C(FacePressedColor)));
  // A position past the range stays inside the bar.
  bar = cRect(3, 2, 60, 8);
  // Of 55 inner pixels, position 300 of 100 would fill 165 and run far beyond the outline. The
  // fill has to stop at column 58.
  skin.DrawProgressBar(dc, bar, 300, 0, 100);
  EXPECT_TRUE(AllAre(cRect(4, 3, 59, 7), C(SelectedBackColor)));
  EXPECT_EQ(At(59, 5), C(LineColor));
  // This pixel still belongs to the wider bar drawn in the step before, as the picture was not
  // created again. Finding its old colour shows that the narrower bar wrote nothing past its right
  // edge.
  EXPECT_EQ(At(60, 5), C(FacePressedColor));
}

TEST_F(FlatSkinTest, SliderTrackDonePartAndThumb) {
  Make(120, 20);
  cSliderParts parts;
  // A channel 100 pixels wide and 12 high. The thumb's centre can travel 100 - 2 * 3 = 94 pixels,
  // from 13 to 107, and the thumb covers three pixels on either side of it. At the maximum its
  // outline therefore ends in column 110, one past the channel.
  parts.Channel = cRect(10, 4, 110, 16);
  parts.RangeMax = 100;
  parts.Focused = true;
  skin.DrawSlider(dc, parts);
  // h 12: t 4, q 3; at the minimum x = left + 3, the thumb from left + 0 to left + 7.
  EXPECT_EQ(At(10, 10), C(HotColor));
  EXPECT_EQ(At(16, 10), C(HotColor));
  EXPECT_EQ(At(13, 5), C(HotColor));
  EXPECT_EQ(At(13, 14), C(HotColor));
  EXPECT_EQ(At(13, 10), C(FacePressedColor));
  EXPECT_EQ(At(17, 10), C(LineColor));
  EXPECT_EQ(At(17, 7), C(FaceColor));
  EXPECT_EQ(At(13, 4), C(FaceColor));
  // The track is 4 pixels high around the channel's middle row 10, so it covers rows 8 to 11. Row
  // 12 is background again.
  EXPECT_EQ(At(60, 8), C(LineColor));
  EXPECT_EQ(At(60, 12), C(FaceColor));
  // At the maximum x = left + 3 + 94; the done part runs to x - q.
  parts.Position = 100;
  parts.Focused = false;
  parts.ThumbState = ButtonHot;
  skin.DrawSlider(dc, parts);
  EXPECT_EQ(At(10, 10), C(SelectedBackColor));
  EXPECT_EQ(At(103, 10), C(SelectedBackColor));
  EXPECT_EQ(At(104, 10), C(LineColor));
  EXPECT_EQ(At(107, 10), C(FaceLightColor));
  EXPECT_EQ(At(110, 10), C(LineColor));
  // A disabled slider shows no progress colour: the position is still at the maximum, but the part
  // left of the thumb has the plain track colour.
  parts.Enabled = false;
  parts.ThumbState = ButtonPressed;
  skin.DrawSlider(dc, parts);
  EXPECT_EQ(At(50, 10), C(LineColor));
  EXPECT_EQ(At(107, 10), C(LineColor));
  // Too narrow a channel: only cleared.
  parts.Channel = cRect(10, 4, 18, 16);
  // The picture still holds the slider drawn before. The background is expected over the whole
  // picture and not just in the channel, so the painter must clear first and give up afterwards.
  skin.DrawSlider(dc, parts);
  EXPECT_TRUE(AllAre(cRect(0, 0, 120, 20), C(FaceColor)));
}

TEST_F(FlatSkinTest, SplitterLinesAndGrip) {
  Make(100, 6);
  // The last argument is the length of the grip, which is centred along the splitter: (100 - 20) /
  // 2 = 40, so it covers columns 40 to 59 between the two lines.
  skin.DrawSplitter(dc, cRect(0, 0, 100, 6), true, 20);
  EXPECT_TRUE(AllAre(cRect(0, 0, 100, 1), C(LineColor)));
  EXPECT_TRUE(AllAre(cRect(0, 5, 100, 6), C(LineColor)));
  // The grip strip (40, 1, 60, 5): dots every second pixel from its corner.
  EXPECT_EQ(At(40, 1), C(LineColor));
  EXPECT_EQ(At(58, 3), C(LineColor));
  EXPECT_EQ(At(41, 1), C(FacePressedColor));
  EXPECT_EQ(At(40, 2), C(FacePressedColor));
  // Columns 38 and 60 would carry dots if the pattern went on, since they lie an even distance
  // from column 40. They are the points that show where the grip begins and ends.
  EXPECT_EQ(At(38, 1), C(FacePressedColor));
  EXPECT_EQ(At(60, 1), C(FacePressedColor));
  Make(6, 100);
  // The upright form has its lines in the first and last column. A grip length of 0 leaves the
  // area between them without dots.
  skin.DrawSplitter(dc, cRect(0, 0, 6, 100), false, 0);
  EXPECT_TRUE(AllAre(cRect(0, 0, 1, 100), C(LineColor)));
  EXPECT_TRUE(AllAre(cRect(5, 0, 6, 100), C(LineColor)));
  EXPECT_TRUE(AllAre(cRect(1, 0, 5, 100), C(FacePressedColor)));
}

TEST_F(FlatSkinTest, ScrollBarArrowsAndThumbByHotPartAndTracking) {
  // Taken from the running system, as the sizes of arrows and thumb depend on its settings. The
  // positions sampled below come from ComputeScrollBarParts with these metrics, so the test does
  // not rely on fixed pixel positions.
  const cScrollBarMetrics metrics{GetSystemMetrics(SM_CYVSCROLL), GetSystemMetrics(SM_CYVTHUMB),
                                  GetSystemMetrics(SM_CXHSCROLL), GetSystemMetrics(SM_CXHTHUMB)};
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.nMin = 0;
  info.nMax = 100;
  info.nPage = 10;
  info.nPos = 40;
  // Dragging places the thumb by the track position: the same place here.
  info.nTrackPos = 40;
  const cRect bar(0, 0, 200, 17);
  cScrollBarParts parts;
  ComputeScrollBarParts(parts, bar, cScrollValues{0, 100, 10, 40, 40}, false, false, metrics);
  const cRect& first = parts[ScrollPartFirstArrow];
  const cRect& second = parts[ScrollPartSecondArrow];
  const cRect& thumb = parts[ScrollPartThumb];
  // The thumb's colour is read at its middle, so the thumb has to be wide enough for that point to
  // lie clear of its edges.
  ASSERT_GT(thumb.right - thumb.left, 5);
  const cPoint mid{(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2};
  const Painter::cHueSatColor hot = Hsl(skin.GetColor(HotBackColor));
  // Stops at 255 before narrowing to a byte, so a bright palette colour turns white instead of
  // wrapping round to a dark one.
  auto lighter = [&](int d) {
    Painter::cHueSatColor h = hot;
    h.lightness = std::uint8_t(std::min(255, h.lightness + d));
    return Rgb(h);
  };
  struct Case {
    std::int32_t tracking;
    Color first, second, thumb;
  };
  // The tracking value is a part number, with a flag added while the mouse button drags. The thumb
  // is lightest at rest, 17 steps up, 10 steps when hot, and has the plain palette colour while
  // dragged. When another part is tracked it has no step but still passes through the HSL
  // conversion, hence Rgb(hot) rather than C(HotBackColor).
  const Case cases[] = {
      {0, C(FaceColor), C(FaceColor), lighter(17)},
      {ScrollPartThumb, C(FaceColor), C(FaceColor), lighter(10)},
      {ScrollPartThumb | kScrollBarDragging, C(FaceColor), C(FaceColor), C(HotBackColor)},
      {ScrollPartFirstArrow, C(FacePressedColor), C(FaceColor), Rgb(hot)},
      {ScrollPartFirstArrow | kScrollBarDragging, C(LineColor), C(FaceColor), Rgb(hot)},
      {ScrollPartSecondArrow, C(FaceColor), C(FacePressedColor), Rgb(hot)},
      {ScrollPartPageAfter, C(FaceColor), C(FaceColor), Rgb(hot)},
  };
  for (const Case& c : cases) {
    Make(200, 17);
    skin.DrawScrollBar(dc, bar, 0, info, c.tracking);
    EXPECT_EQ(At(first.left, first.top), c.first) << c.tracking;
    EXPECT_EQ(At(second.right - 1, second.bottom - 1), c.second) << c.tracking;
    EXPECT_EQ(At(mid.x, mid.y), c.thumb) << c.tracking;
    EXPECT_EQ(At(thumb.left - 1, mid.y), C(FaceColor)) << c.tracking;
    EXPECT_TRUE(Any(first, [&](Color p) { return p == C(FaceTextColor); })) << c.tracking;
  }
  // A page covering the range: no thumb, arrows in the disabled text colour.
  info.nPage = 101;
  Make(200, 17);
  // The first arrow is reported as hot, yet its face stays FaceColor: a bar that cannot scroll
  // does not react to the mouse.
  skin.DrawScrollBar(dc, bar, 0, info, ScrollPartFirstArrow);
  EXPECT_TRUE(Any(first, [&](Color p) { return p == C(DisabledTextColor); }));
  EXPECT_FALSE(Any(first, [&](Color p) { return p == C(FaceTextColor); }));
  EXPECT_EQ(At(first.left, first.top), C(FaceColor));
  EXPECT_TRUE(AllAre(cRect(first.right, 0, second.left, 17), C(FaceColor)));
}

TEST_F(FlatSkinTest, TabStripContourRunsUpTheLeftEdgeNearIt) {
  struct Case {
    bool hasCurrent;
    cRect current;
    std::vector<std::pair<int, int>> filled, empty;
  };
  // The filled shape is the area below the tabs plus the current tab. With the tab's left edge at
  // 5 or 9 the shape also fills the gap to the strip's left edge, so (2, 10) is filled; from 10 on
  // it is not. Without a current tab the whole strip is filled.
  const Case cases[] = {
      {true, cRect(5, 4, 25, 20), {{2, 10}, {20, 6}, {2, 25}, {50, 25}}, {{30, 10}, {50, 2}}},
      {true, cRect(15, 4, 35, 20), {{20, 10}, {2, 25}}, {{2, 10}, {12, 10}, {40, 10}}},
      {true, cRect(9, 4, 29, 20), {{2, 10}, {20, 10}}, {{40, 10}}},
      {true, cRect(10, 4, 30, 20), {{15, 10}, {2, 25}}, {{2, 10}, {8, 10}}},
      {false, cRect(), {{2, 2}, {30, 10}, {58, 28}}, {}},
  };
  for (const Case& c : cases) {
    Make(60, 30);
    Painter::cCanvas canvas(dc.picture);
    cTabStripParts parts;
    // This style bit selects the filled contour. With the default style the strip is a plain
    // rectangle with an outline, as the second half of the test shows.
    parts.Style = 0x100;
    parts.Strip = cRect(0, 0, 60, 30);
    parts.HasCurrent = c.hasCurrent;
    parts.Current = c.current;
    skin.DrawTabStrip(canvas, parts);
    for (auto [x, y] : c.filled) EXPECT_EQ(At(x, y), C(FaceLightColor)) << x << ", " << y;
    for (auto [x, y] : c.empty) EXPECT_EQ(At(x, y), kBack) << x << ", " << y;
  }
  // Without the style bit: the face colour inside a line.
  Make(60, 30);
  Painter::cCanvas canvas(dc.picture);
  cTabStripParts parts;
  parts.Strip = cRect(0, 0, 60, 30);
  skin.DrawTabStrip(canvas, parts);
  EXPECT_EQ(At(30, 15), C(FaceColor));
  EXPECT_EQ(At(0, 15), C(LineColor));
  EXPECT_EQ(At(30, 0), C(LineColor));
}

TEST_F(FlatSkinTest, GroupBoxWithoutCaptionIsOnlyCleared) {
  Make(80, 40);
  skin.DrawGroupBox(dc, cRect(0, 0, 80, 40), 0, u"");
  EXPECT_TRUE(AllAre(cRect(0, 0, 80, 40), C(FaceColor)));
  // With a caption the frame starts half the caption's height below its top.
  HGDIOBJ old = SelectObject(dc.hdc, skin.GetFont(FontNormal));
  RECT measured = {0, 0, 0, 0};
  // DT_CALCRECT measures without drawing. The skin's normal font has to be selected first, and the
  // previous one is put back before the skin uses the DC, so that the measured height matches the
  // caption's.
  DrawTextW(dc.hdc, L"Group", -1, &measured, DT_CALCRECT);
  SelectObject(dc.hdc, old);
  const int half = (measured.bottom - measured.top) / 2;
  skin.DrawGroupBox(dc, cRect(0, 0, 80, 40), 0, u"Group");
  // The top line lies in row 1 + half, and the row above it is still background. The line is
  // present at column 5 but missing at column 10, where the caption's box covers it.
  EXPECT_EQ(At(0, 1 + half), C(LineColor));
  EXPECT_EQ(At(0, half), C(FaceColor));
  EXPECT_EQ(At(79, 20), C(LineColor));
  EXPECT_EQ(At(40, 39), C(LineColor));
  EXPECT_EQ(At(5, 1 + half), C(LineColor));
  // The caption box hides the frame behind the text.
  EXPECT_NE(At(10, 1 + half), C(LineColor));
}

TEST_F(FlatSkinTest, CentredLabelStaticIsShiftedByTheFontHeight) {
  // Goes through the picture column by column and returns the first column with a pixel other than
  // the face colour, or -1 if there is none. A softened edge pixel of a letter counts as ink as
  // well.
  auto firstInkColumn = [&]() {
    GdiFlush();
    for (int x = 0; x < dc.picture.width; ++x)
      for (int y = 0; y < dc.picture.height; ++y)
        if ((dc.picture.GetPixel(x, y) & 0xFFFFFF) != C(FaceColor)) return x;
    return -1;
  };
  const std::uint32_t format = DT_SINGLELINE | DT_NOPREFIX;
  Make(200, 20);
  dc.picture.Fill(skin.GetColor(FaceColor));
  HGDIOBJ old = SelectObject(dc.hdc, skin.GetFont(FontNormal));
  SetBkMode(dc.hdc, TRANSPARENT);
  // A COLORREF keeps red in its lowest byte, while the skin's colours keep blue there, so the
  // colour has to be converted.
  SetTextColor(dc.hdc, GDI::ToColorRef(skin.GetColor(FaceTextColor)));
  RECT plain = {10, 0, 200, 20};
  DrawTextW(dc.hdc, L"Label", -1, &plain, format);
  SelectObject(dc.hdc, old);
  // The same text drawn by GDI at the same left edge. Comparing with this column instead of with
  // 10 cancels out the small gap a letter has on its left.
  const int reference = firstInkColumn();
  ASSERT_GE(reference, 10);
  Make(200, 20);
  dc.picture.Fill(skin.GetColor(FaceColor));
  skin.DrawLabelStatic(dc, cRect(10, 0, 200, 20), SS_CENTER, true, false, u"Label", format, nullptr, nullptr,
                       nullptr);
  // SS_CENTER moves the text right by the font height from the rectangle's left edge; it is not
  // centred in the 190 pixels of width.
  EXPECT_EQ(firstInkColumn(), reference + skin.FontHeight);
  // Other types than text, bitmap and etched draw nothing.
  Make(40, 10);
  skin.DrawLabelStatic(dc, cRect(0, 0, 40, 10), SS_BLACKRECT, true, false, u"x", 0, nullptr, nullptr, nullptr);
  EXPECT_TRUE(AllAre(cRect(0, 0, 40, 10), kBack));
}

TEST_F(FlatSkinTest, SimpleReplacementsFillTheirColour) {
  Make(40, 20);
  skin.DrawHeaderBackground(dc, cRect(2, 2, 30, 18));
  EXPECT_TRUE(AllAre(cRect(2, 2, 30, 18), C(FacePressedColor)));
  EXPECT_EQ(At(1, 5), kBack);
  Make(40, 20);
  // The header frame paints nothing in this look, so the sentinel must survive over the whole
  // picture.
  skin.DrawHeaderFrame(dc, cRect(0, 0, 40, 20));
  EXPECT_TRUE(AllAre(cRect(0, 0, 40, 20), kBack));
  skin.DrawTreeItemBackground(dc, cRect(0, 0, 10, 10));
  EXPECT_TRUE(AllAre(cRect(0, 0, 10, 10), C(LineColor)));
  skin.DrawFrameBorder(dc, cRect(10, 0, 20, 10));
  EXPECT_TRUE(AllAre(cRect(10, 0, 20, 10), C(FaceColor)));
  Painter::cCanvas canvas(dc.picture);
  // Both flags are set, selected and hot, and the selection colour wins. The next call has the hot
  // flag alone.
  skin.DrawListItem(canvas, cRect(0, 10, 10, 20), true, true);
  EXPECT_TRUE(AllAre(cRect(0, 10, 10, 20), C(SelectedBackColor)));
  skin.DrawListItem(canvas, cRect(10, 10, 20, 20), false, true);
  EXPECT_TRUE(AllAre(cRect(10, 10, 20, 20), C(HotBackColor)));
  skin.DrawPropertyTreeBackground(canvas, cRect(20, 0, 30, 20), 0);
  EXPECT_TRUE(AllAre(cRect(20, 0, 30, 20), C(FaceColor)));
  // In this look the bar is one flat colour, the one passed in, with its last row drawn as a line.
  skin.DrawShadedBar(canvas, cRect(30, 0, 40, 20), 0xFF405060u);
  EXPECT_TRUE(AllAre(cRect(30, 0, 40, 19), 0x405060u));
  EXPECT_TRUE(AllAre(cRect(30, 19, 40, 20), C(LineColor)));
}

TEST_F(FlatSkinTest, HeaderItemSeparatorPressAndSortArrow) {
  Make(60, 20);
  cHeaderItemParts parts;
  parts.Item = cRect(10, 0, 50, 20);
  parts.Text = cRect(14, 0, 40, 20);
  parts.Pressed = true;
  parts.Highlight = true;
  skin.DrawHeaderItem(dc, parts);
  // The separator lies one column to the left of the item, at 9 for an item that starts at 10.
  // Painting an item therefore touches its left neighbour's last column, but not column 8.
  EXPECT_TRUE(AllAre(cRect(9, 0, 10, 20), C(LineColor)));
  EXPECT_TRUE(AllAre(cRect(10, 0, 50, 20), C(FaceShadeColor)));
  EXPECT_EQ(At(8, 10), kBack);
  // The item is still marked as pressed, but without the highlight it goes back to the ordinary
  // header colour; the shaded face needs both flags.
  parts.Highlight = false;
  parts.Sorted = true;
  skin.DrawHeaderItem(dc, parts);
  EXPECT_EQ(At(12, 10), C(FacePressedColor));
  // The arrow sits at the right end of the item, in a box derived from the font height m with a
  // margin of a quarter. For m = 12 the margin is 3 and the box runs from column 41 to 46.
  const std::int32_t m = skin.FontHeight, o = m / 4;
  EXPECT_TRUE(Any(cRect(50 + o - m, o, 50 - o, 20 - o), [&](Color c) { return c == C(FaceTextColor); }));
}

TEST_F(FlatSkinTest, TreeRowsAndTabBodies) {
  Make(40, 30);
  // Selection and grid are drawn together: the selection colour fills the row, and the grid line
  // then takes the last row of pixels.
  skin.DrawTreeItem(dc, cRect(0, 0, 40, 10), cRect(8, 0, 30, 10), 0, kTreeRowParent | kTreeRowGrid | kTreeRowSelected, 0);
  EXPECT_TRUE(AllAre(cRect(0, 0, 40, 9), C(SelectedBackColor)));
  EXPECT_TRUE(AllAre(cRect(0, 9, 40, 10), C(LineColor)));
  skin.DrawTreeItem(dc, cRect(0, 10, 40, 20), cRect(8, 10, 30, 20), 0, kTreeRowStriped, 1);
  EXPECT_TRUE(AllAre(cRect(0, 10, 40, 20), C(WindowBackDarkColor)));
  skin.DrawTreeItem(dc, cRect(0, 20, 40, 30), cRect(8, 20, 30, 30), 0, kTreeRowHot, 2);
  EXPECT_TRUE(AllAre(cRect(0, 20, 40, 30), C(HotBackColor)));

  // The lightness step is clamped before it is narrowed, so it also works for palette colours near
  // black or white.
  auto shifted = [&](int index, int delta) {
    Painter::cHueSatColor h = Hsl(skin.GetColor(index));
    h.lightness = std::uint8_t(std::clamp(h.lightness + delta, 0, 255));
    return Rgb(h);
  };
  Make(60, 20);
  cTabItem tab;
  tab.Kind = 1;
  tab.Current = true;
  tab.Rect = cRect(20, 2, 50, 18);
  skin.DrawTabItem(dc, 0, tab);
  EXPECT_EQ(At(21, 3), shifted(SelectedBackColor, 20));
  // A tab of kind 1 that starts at column 20 leaves its first and last columns free. The next tab
  // starts at 4, close to the left edge, and there the body reaches back to column 0.
  EXPECT_EQ(At(20, 10), kBack);
  EXPECT_EQ(At(49, 10), kBack);
  tab.Current = false;
  tab.Rect = cRect(4, 2, 50, 18);
  skin.DrawTabItem(dc, 0, tab);
  EXPECT_EQ(At(0, 3), shifted(SelectedBackColor, -20));
  EXPECT_EQ(At(10, 17), kBack);
  Make(60, 20);
  tab.Kind = 0;
  skin.DrawTabItem(dc, 0, tab);
  Painter::cHueSatColor inactive = Hsl(skin.GetColor(FaceColor));
  // Nine tenths of the face's lightness, calculated in float and cut off rather than rounded. The
  // expectation has to repeat the same arithmetic to agree to the last step.
  inactive.lightness = std::uint8_t(int(float(inactive.lightness) * 0.9f));
  EXPECT_TRUE(AllAre(cRect(4, 2, 49, 18), Rgb(inactive)));
  EXPECT_EQ(At(49, 10), kBack);
  Make(60, 20);
  tab.Current = true;
  skin.DrawTabItem(dc, 0, tab);
  // A current tab of kind 0 paints no body, so whatever lies beneath it shows through. The caption
  // tests further down use this to get a caption directly on the sentinel.
  EXPECT_TRUE(AllAre(cRect(0, 0, 60, 20), kBack));
}

TEST_F(FlatSkinTest, TabCaptionFitsTheWidthMeasuredWithItsFont) {
  // The tab strip sizes a caption with the font's text extent; drawn in exactly that width
  // the caption must not be cut or trimmed to an ellipsis.
  const char16_t* caption = u"photo.jpg";
  SIZE extent{};
  HDC screen = GetDC(nullptr);
  HGDIOBJ old = SelectObject(screen, skin.GetFont(FontNormal));
  // The count 9 is the length of the caption. char16_t and wchar_t are both 16 bits wide on
  // Windows, which makes the cast possible.
  GetTextExtentPoint32W(screen, reinterpret_cast<const wchar_t*>(caption), 9, &extent);
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  ASSERT_GT(extent.cx, 0);
  // Draws the caption into a text box of the given width and returns the pixels. Picture and tab
  // keep the same size in both calls, so the text box is the only difference.
  auto draw = [&](std::int32_t width) {
    Make(extent.cx + 60, 24);
    cTabItem tab;
    tab.Current = true;
    tab.Rect = cRect(0, 0, extent.cx + 60, 24);
    tab.TextRect = cRect(10, 2, 10 + width, 22);
    tab.Text = caption;
    skin.DrawTabItem(dc, 0, tab);
    GdiFlush();
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < extent.cx + 60; ++x) pixels.push_back(dc.picture.GetPixel(x, y));
    return pixels;
  };
  // With 40 pixels to spare the caption surely fits. If the measured width were too tight, the
  // first picture would lack a letter or show an ellipsis, and the two would differ.
  EXPECT_EQ(draw(extent.cx), draw(extent.cx + 40));
}

namespace {

namespace Gp = Gdiplus::DllExports;

// The static variable makes GDI+ start once per process, at the first call, and later calls return
// the same result. The token is not kept, so GDI+ stays loaded until the process ends.
bool StartGdiplus() {
  static const bool started = [] {
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
  }();
  return started;
}

// A tab caption as the tab's own rules draw it, every GDI+ object made for this one call:
// one line, prefixes shown, no padding, cut with an ellipsis, centred in its height.
bool FreshCaption(GDI::cPictureDC& target, const LOGFONTW& logFont, const char16_t* text, const cRect& box,
                  Color color) {
  // The pointers start as null because the chain of calls below stops at the first failure. The
  // clean-up then deletes just the objects that were really created.
  Gdiplus::GpGraphics* graphics = nullptr;
  Gdiplus::GpFont* font = nullptr;
  Gdiplus::GpStringFormat* typographic = nullptr;
  Gdiplus::GpStringFormat* format = nullptr;
  Gdiplus::GpSolidFill* brush = nullptr;
  bool drawn = Gp::GdipCreateFromHDC(target.hdc, &graphics) == Gdiplus::Ok &&
               Gp::GdipCreateFontFromLogfontW(target.hdc, &logFont, &font) == Gdiplus::Ok &&
               Gp::GdipStringFormatGetGenericTypographic(&typographic) == Gdiplus::Ok &&
               Gp::GdipCloneStringFormat(typographic, &format) == Gdiplus::Ok &&
               Gp::GdipCreateSolidFill(0xFF000000u | color, &brush) == Gdiplus::Ok;
  if (drawn) {
    // These settings go to the clone. The generic typographic format belongs to GDI+ and is
    // shared, so changing it would affect other users in the process; it is not deleted below for
    // the same reason.
    Gp::GdipSetStringFormatFlags(format, Gdiplus::StringFormatFlagsNoWrap);
    Gp::GdipSetStringFormatHotkeyPrefix(format, Gdiplus::HotkeyPrefixShow);
    Gp::GdipSetStringFormatTrimming(format, Gdiplus::StringTrimmingEllipsisCharacter);
    Gp::GdipSetStringFormatLineAlign(format, Gdiplus::StringAlignmentCenter);
    const Gdiplus::RectF layout(float(box.left), float(box.top), float(box.right - box.left),
                                float(box.bottom - box.top));
    drawn = Gp::GdipDrawString(graphics, reinterpret_cast<const WCHAR*>(text), -1, font, &layout, format, brush) ==
            Gdiplus::Ok;
  }
  if (brush) Gp::GdipDeleteBrush(brush);
  if (format) Gp::GdipDeleteStringFormat(format);
  if (font) Gp::GdipDeleteFont(font);
  if (graphics) Gp::GdipDeleteGraphics(graphics);
  GdiFlush();
  return drawn;
}

// The laid-out width of a caption, measured with objects made for this call.
float FreshCaptionWidth(HDC dc, const LOGFONTW& logFont, const char16_t* text) {
  Gdiplus::GpGraphics* graphics = nullptr;
  Gdiplus::GpFont* font = nullptr;
  Gdiplus::GpStringFormat* typographic = nullptr;
  Gdiplus::GpStringFormat* format = nullptr;
  // A value no real measurement gives, so a failure at any step fails the caller's check for a
  // positive width.
  float width = -1;
  if (Gp::GdipCreateFromHDC(dc, &graphics) == Gdiplus::Ok &&
      Gp::GdipCreateFontFromLogfontW(dc, &logFont, &font) == Gdiplus::Ok &&
      Gp::GdipStringFormatGetGenericTypographic(&typographic) == Gdiplus::Ok &&
      Gp::GdipCloneStringFormat(typographic, &format) == Gdiplus::Ok) {
    Gp::GdipSetStringFormatFlags(format, Gdiplus::StringFormatFlagsNoWrap);
    Gp::GdipSetStringFormatHotkeyPrefix(format, Gdiplus::HotkeyPrefixShow);
    // An empty layout rectangle means no limit to GDI+, so the text is measured on one line
    // without being cut.
    const Gdiplus::RectF layout(0, 0, 0, 0);
    Gdiplus::RectF box;
    if (Gp::GdipMeasureString(graphics, reinterpret_cast<const WCHAR*>(text), -1, font, &layout, format, &box,
                              nullptr, nullptr) == Gdiplus::Ok)
      width = box.Width;
  }
  if (format) Gp::GdipDeleteStringFormat(format);
  if (font) Gp::GdipDeleteFont(font);
  if (graphics) Gp::GdipDeleteGraphics(graphics);
  return width;
}

// Collects the pixels row by row with their alpha byte, unlike At. Two pictures compare equal just
// when they have identical bytes throughout.
std::vector<std::uint32_t> PixelsOf(const Painter::cPicture& picture) {
  GdiFlush();
  std::vector<std::uint32_t> out;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) out.push_back(picture.GetPixel(x, y));
  return out;
}

}  // namespace

// The skin keeps its GDI+ fonts and formats between captions, and copies a caption drawn
// before over the same pixels: each caption, drawn by turns with two fonts, two texts and
// two colours, must be what GDI+ draws with objects made for it alone.
TEST_F(FlatSkinTest, TabCaptionsByTurnsInTwoFontsAreWhatAFreshDrawMakes) {
  ASSERT_TRUE(StartGdiplus());
  LOGFONTW small = BaseFont();
  LOGFONTW large = BaseFont();
  large.lfHeight = -19;
  large.lfWeight = 700;
  struct cCase {
    const LOGFONTW* font;
    const char16_t* text;
    int color;
  };
  // Neighbouring entries share the text and change the font, or share both and change the colour.
  // A font, format or stored caption looked up by too few of these properties would bring back the
  // picture of an earlier entry. The last text is too long for the 60-pixel box and tests the
  // ellipsis.
  const cCase cases[] = {
      {&small, u"Select", FaceTextColor}, {&large, u"Select", FaceTextColor}, {&small, u"&Brush", FaceTextColor},
      {&large, u"&Brush", FaceTextColor}, {&small, u"Select", FaceTextColor}, {&large, u"Select", FaceTextColor},
      {&large, u"Select", SelectedTextColor}, {&small, u"A long caption cut short", FaceTextColor},
  };
  const cRect box(6, 3, 66, 27);
  // In the second round each caption has been drawn before, so this is where stored captions would
  // be used again.
  for (int round = 0; round < 2; ++round) {
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      const cCase& c = cases[i];
      skin.SetFont(*c.font);
      Make(72, 30);
      cTabItem tab;
      // A tab of kind 1 is what shows the selected text colour. Kind 0 with Current set draws no
      // body, so its caption lies directly on the sentinel.
      tab.Kind = c.color == SelectedTextColor ? 1 : 0;
      tab.Current = true;
      tab.Rect = cRect(0, 0, 72, 30);
      tab.TextRect = box;
      tab.Text = c.text;
      skin.DrawTabItem(dc, 0, tab);
      const std::vector<std::uint32_t> drawn = PixelsOf(dc.picture);

      GDI::cPictureDC fresh;
      ASSERT_TRUE(fresh.Create(SIZE{72, 30}));
      fresh.picture.Fill(kSentinel);
      // A caption's softened edges mix with what lies under them, so the reference needs the same
      // body beneath its text before the fresh caption is drawn.
      if (tab.Kind == 1) {
        // The body without its caption, then the caption drawn fresh over it.
        cTabItem body = tab;
        body.Text = nullptr;
        skin.DrawTabItem(fresh, 0, body);
        GdiFlush();
      }
      ASSERT_TRUE(FreshCaption(fresh, *c.font, c.text, box, skin.GetColor(c.color)));
      // Compared with == inside EXPECT_TRUE, because EXPECT_EQ would try to print the vectors, 72
      // * 30 = 2160 pixels each, on a failure.
      EXPECT_TRUE(drawn == PixelsOf(fresh.picture)) << "round " << round << ", case " << i;
      // Two untouched pictures would also be equal, so the comparison above needs this check that
      // something was drawn.
      EXPECT_TRUE(drawn != std::vector<std::uint32_t>(drawn.size(), std::uint32_t(kSentinel)))
          << "round " << round << ", case " << i << ": no caption drawn";
    }
  }

  // The widths the strip lays captions out by: the same text in two fonts, by turns.
  HDC screen = GetDC(nullptr);
  for (int round = 0; round < 2; ++round) {
    // Going back to the small font shows that a width measured with the large one is not handed
    // out again for the same text.
    for (const LOGFONTW* font : {&small, &large, &small}) {
      skin.SetFont(*font);
      const float fresh = FreshCaptionWidth(screen, *font, u"Brush Tool");
      ASSERT_GT(fresh, 0.0f);
      // The wider of GDI's extent and GDI+'s layout.
      const std::int32_t gdi = skin.cSkin::TabCaptionWidth(screen, u"Brush Tool", 10);
      // The GDI+ width is rounded up, since cutting off its fraction could leave the box a little
      // too narrow and trim the caption.
      EXPECT_EQ(skin.TabCaptionWidth(screen, u"Brush Tool", 10), std::max(gdi, std::int32_t(std::ceil(fresh))))
          << "height " << font->lfHeight;
    }
  }
  skin.SetFont(small);
  const std::int32_t smallWidth = skin.TabCaptionWidth(screen, u"Brush Tool", 10);
  skin.SetFont(large);
  const std::int32_t largeWidth = skin.TabCaptionWidth(screen, u"Brush Tool", 10);
  ReleaseDC(nullptr, screen);
  // Makes sure that the two fonts really give different widths; otherwise the alternation above
  // would prove nothing.
  EXPECT_GT(largeWidth, smallWidth);
}

TEST_F(FlatSkinTest, PropertyPanelCaptionLineExpanderAndOutRectangle) {
  Make(80, 40);
  cPanelCaptionParts parts;
  parts.Panel = cRect(0, 0, 80, 40);
  parts.Caption = cRect(0, 0, 80, 16);
  parts.Expander = cRect(2, 2, 14, 14);
  parts.CheckBox = cRect(16, 2, 28, 14);
  parts.Text = cRect(30, 0, 80, 16);
  cRect out;
  // The painter returns the area to use through out: the whole panel here, and just the caption
  // strip in the second call, where all three flags are false.
  skin.DrawPropertyPanelCaption(dc, parts, true, out, u"", true, true);
  EXPECT_EQ(out, cRect(0, 0, 80, 40));
  EXPECT_TRUE(AllAre(cRect(0, 15, 80, 16), C(LineColor)));
  EXPECT_TRUE(Any(parts.Expander, [&](Color c) { return c == C(ButtonTextColor); }));
  EXPECT_EQ(At(22, 8), C(SelectedBackColor));
  // The panel's body below the caption is part of the returned rectangle but is not painted.
  EXPECT_EQ(At(40, 20), kBack);
  skin.DrawPropertyPanelCaption(dc, parts, false, out, u"", false, false);
  EXPECT_EQ(out, cRect(0, 0, 80, 16));
}

TEST_F(FlatSkinTest, ToolBarGripperChevronAndPlainBackground) {
  // A bar in a row: the grip runs down from (4, top + 5), three pixels wide.
  Make(100, 24);
  cToolBarParts bar;
  bar.Bar = cRect(0, 0, 100, 24);
  skin.DrawToolBarBackground(dc, bar);
  // The grip is a pattern of dots two pixels apart, so (4, 5) and (6, 17) are dots and (5, 5)
  // between them is background.
  EXPECT_EQ(At(4, 5), C(LineColor));
  EXPECT_EQ(At(6, 17), C(LineColor));
  EXPECT_EQ(At(5, 5), C(FaceColor));
  EXPECT_EQ(At(4, 19), C(FaceColor));
  EXPECT_EQ(At(8, 5), C(FaceColor));
  // With room for the chevron the grip ends 11 pixels earlier; the chevron of
  // direction 1 in a row points down.
  bar.HasChevron = true;
  bar.ChevronRoom = true;
  bar.ChevronRect = cRect(80, 4, 96, 20);
  bar.ChevronDirection = 1;
  skin.DrawToolBarBackground(dc, bar);
  // The grip's limit moves up from row 19 to row 8, which leaves the dots in rows 5 and 7; row 9
  // carried one before. The earlier dots are gone although the picture was not created again, so
  // the background is repainted.
  EXPECT_EQ(At(4, 7), C(LineColor));
  EXPECT_EQ(At(4, 9), C(FaceColor));
  EXPECT_EQ(At(88, 15), C(FaceTextColor));
  EXPECT_EQ(At(81, 8), C(FaceTextColor));
  EXPECT_EQ(At(88, 8), C(FaceColor));
  bar.ChevronDirection = 0;
  skin.DrawToolBarBackground(dc, bar);
  // Up: (80, 16), (88, 8), (96, 16).
  EXPECT_EQ(At(88, 8), C(FaceTextColor));
  EXPECT_EQ(At(88, 15), C(FaceColor));
  // A bar in a column: the grip runs across from (left + 5, 4).
  Make(24, 100);
  cToolBarParts column;
  column.Bar = cRect(0, 0, 24, 100);
  // In a column the two axes change places: the tested points are those of the row with x and y
  // swapped.
  column.Horizontal = false;
  skin.DrawToolBarBackground(dc, column);
  EXPECT_EQ(At(5, 4), C(LineColor));
  EXPECT_EQ(At(17, 6), C(LineColor));
  EXPECT_EQ(At(6, 4), C(FaceColor));
  EXPECT_EQ(At(19, 4), C(FaceColor));
  // A plain bar has no grip; the one drawn just before must be covered.
  column.Plain = true;
  skin.DrawToolBarBackground(dc, column);
  EXPECT_TRUE(AllAre(cRect(0, 0, 24, 100), C(FaceColor)));
}

TEST_F(FlatSkinTest, TabCloseButtonOnCurrentAndKindOneTabsOnly) {
  // The hot face expected for the close button: the pressed-face colour 32 lightness steps up.
  // Alpha is masked off to match At.
  const Color hot = FlatLightness(Hsl(skin.GetColor(FacePressedColor)), 32) & 0xFFFFFF;
  cTabItem tab;
  tab.Rect = cRect(10, 2, 70, 22);
  tab.ShowClose = true;
  tab.CloseRect = cRect(52, 5, 66, 19);
  tab.CloseState = ButtonHot;
  struct Case {
    std::uint32_t style;
    std::int32_t kind;
    bool current, drawn;
  };
  // The style bit has to be set, and then the button appears on the current tab and also on tabs
  // of kind 1 and 2 that are not current. Kind 0 without Current, and a strip without the style
  // bit, show none.
  const Case cases[] = {{1, 0, true, true}, {1, 1, false, true}, {1, 2, false, true},
                        {1, 0, false, false}, {0, 0, true, false}};
  for (const Case& c : cases) {
    Make(80, 24);
    tab.Kind = c.kind;
    tab.Current = c.current;
    skin.DrawTabItem(dc, c.style, tab);
    // The top left pixel of the close rectangle is compared once for both outcomes: it must have
    // the hot colour exactly when the button is expected. A tab that wrongly draws the button
    // fails just like one that leaves it out.
    EXPECT_EQ(At(52, 5) == hot, c.drawn) << "kind " << c.kind << (c.current ? " current" : "");
  }
}
