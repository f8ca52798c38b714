// The arithmetic of colour choosing, with the expected values worked by hand from
// the formulas the controls follow.
#include <gtest/gtest.h>

#include "panels/colour/colour_model.h"
#include "raster/color.h"
#include "resources/resource_ids.h"

namespace {

using namespace ColourModel;

// The int arguments are narrowed to the record's field types. Hue has 16 signed bits because 360
// does not fit in a byte, while saturation and value have 8, so an argument above 255 would wrap.
// The field called lightness carries the HSV value.
Painter::cHueSatColor HSV(int h, int s, int v) {
  Painter::cHueSatColor c;
  c.hue = std::int16_t(h);
  c.saturation = std::uint8_t(s);
  c.lightness = std::uint8_t(v);
  return c;
}

// The table runs from HSV to colour and only a few rows are checked backwards, because the way
// back is not unique: hues 0 and 360 both give 0xFFFF0000.
TEST(ColourConversions, HSVToColourAndBack) {
  struct Case {
    int h, s, v;
    Painter::Color colour;
  } cases[] = {
      {0, 255, 255, 0xFFFF0000u},   {60, 255, 255, 0xFFFFFF00u}, {120, 255, 255, 0xFF00FF00u},
      {240, 255, 255, 0xFF0000FFu}, {360, 255, 255, 0xFFFF0000u},  // 360 draws as 0
      {0, 0, 128, 0xFF808080u},
      // (15300 - 60 x 63) x 255 / 15300 = 192
      {0, 63, 255, 0xFFFFC0C0u},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ColorOf(HSV(c.h, c.s, c.v), 255), c.colour) << c.h << "," << c.s << "," << c.v;
  }
  EXPECT_EQ(HSVOf(0xFF00FF00u), HSV(120, 255, 255));
  // HSVOf leaves alpha out, so half-transparent blue gives the same record as opaque blue.
  EXPECT_EQ(HSVOf(0x800000FFu), HSV(240, 255, 255));
  // A grey has no hue of its own. HSVOf reports 0 for both hue and saturation, which is why
  // AreaFromHSV has to treat greys apart.
  EXPECT_EQ(HSVOf(0xFF808080u).saturation, 0);
  EXPECT_EQ(HSVOf(0xFF808080u).hue, 0);
  // The second argument of ColorOf becomes the top byte unchanged.
  EXPECT_EQ(ColorOf(HSV(0, 255, 255), 0x40) >> 24, 0x40u);
}

// HSVOf gives hue 0 for 0xFF404040. Copied as it is, that would turn an area showing hue 200 to
// red as soon as a grey is chosen.
TEST(ColourConversions, AGreyKeepsTheAreasHue) {
  const Painter::cHueSatColor area = HSV(200, 90, 40);
  // A grey takes saturation 0 and its value, keeping the area's hue.
  EXPECT_EQ(AreaFromHSV(area, HSVOf(0xFF404040u)), HSV(200, 0, 0x40));
  // A colour replaces the whole record.
  EXPECT_EQ(AreaFromHSV(area, HSV(30, 10, 20)), HSV(30, 10, 20));
}

// Palette 0 runs in rows of 16: fixed colours, greys from index 16, then hues from index 32 in
// steps of 24, so that index 47 reaches 15 x 24 = 360. In palette 3, indices 5 to 7 repeat one
// blue and index 8 starts the next green step.
TEST(ColourPalettes, CountsAndSpotColours) {
  struct Case {
    int type;
    std::size_t count;
    std::size_t index;
    Painter::Color colour;
  } cases[] = {
      {0, 224, 0, 0xFF000000u},  {0, 224, 1, 0xFF000080u},  {0, 224, 2, 0xFF008000u},  {0, 224, 4, 0xFF800000u},
      {0, 224, 8, 0xFF000000u},  {0, 224, 15, 0xFFFFFFFFu}, {0, 224, 16, 0xFF000000u},
      {0, 224, 17, 0xFF0F0F0Fu},  // 255 / 16 = 15
      {0, 224, 32, 0xFFFF0000u},  {0, 224, 47, 0xFFFF0000u},  // hue 360 closes the row
      {1, 64, 1, 0xFF000055u},    {1, 64, 4, 0xFF005500u},    {1, 64, 63, 0xFFFFFFFFu},
      {2, 128, 16, 0xFFFFC0C0u},  {2, 128, 15, 0xFFEFEFEFu},  // 15 x 255 / 16 = 239
      {3, 288, 0, 0xFF000000u},   {3, 288, 5, 0xFF0000FFu},   {3, 288, 6, 0xFF0000FFu},
      {3, 288, 7, 0xFF0000FFu},   {3, 288, 8, 0xFF003300u},   {3, 288, 287, 0xFFFFFFFFu},
  };
  for (const Case& c : cases) {
    const auto colours = PaletteColors(c.type);
    // The size must be asserted before the lookup, since an index such as 287 would read past the
    // end of a shorter palette.
    ASSERT_EQ(colours.size(), c.count) << c.type;
    EXPECT_EQ(colours[c.index], c.colour) << c.type << " #" << c.index;
  }
  // A type past the last palette gives an empty list, so a caller can test for emptiness before
  // indexing.
  EXPECT_TRUE(PaletteColors(4).empty());
  EXPECT_EQ(kPaletteTextIds[0], IDS_PALETTE_MORLAVEN);
  EXPECT_EQ(kPaletteTextIds[3], IDS_PALETTE_WEB_SAFE);
}

// Saturation is x x 255 / width and value is (height - y) x 255 / height, both rounded down. At
// (50, 25) the value is 25 x 255 / 50 = 127; taking 255 minus the share from the top would give
// 128. The last inner pixel (99, 49) gives 252 and 5, so the full range needs a point on or past
// the edge.
TEST(ColourPicks, AreaClampsAtItsEdges) {
  const cRect client{0, 0, 100, 50};
  struct Case {
    cPoint p;
    int s, v;
  } cases[] = {
      {{50, 25}, 127, 127}, {{150, 10}, 255, 204}, {{-5, 0}, 0, 255},
      {{0, 60}, 0, 0},      {{100, -10}, 255, 255}, {{99, 49}, 252, 5},
  };
  for (const Case& c : cases) {
    cSatValue sv;
    ASSERT_TRUE(PickSatValue(c.p, client, sv));
    EXPECT_EQ(sv.saturation, c.s) << c.p.x << "," << c.p.y;
    EXPECT_EQ(sv.value, c.v) << c.p.x << "," << c.p.y;
  }
}

TEST(ColourPicks, BarsClamp) {
  // Both start at -1, which no pick gives, so a call that returned true without writing its result
  // would fail the next check.
  int hue = -1, alpha = -1;
  const cRect vertical{0, 0, 10, 360};
  // Orientation 1 measures from the bottom and 0 from the right, so hue 360 lies at the top or at
  // the left end. For y = 180 the result is (360 - 180) x 360 / 360 = 180.
  ASSERT_TRUE(PickHue({5, 0}, vertical, 1, hue));
  EXPECT_EQ(hue, 360);
  ASSERT_TRUE(PickHue({5, 180}, vertical, 1, hue));
  EXPECT_EQ(hue, 180);
  ASSERT_TRUE(PickHue({5, 500}, vertical, 1, hue));
  EXPECT_EQ(hue, 0);
  ASSERT_TRUE(PickHue({-20, 500}, cRect{0, 0, 180, 10}, 0, hue));
  EXPECT_EQ(hue, 360);
  ASSERT_TRUE(PickHue({45, 5}, cRect{0, 0, 180, 10}, 0, hue));
  EXPECT_EQ(hue, 270);  // (180 - 45) x 360 / 180
  EXPECT_FALSE(PickHue({1, 1}, vertical, 2, hue)) << "no orientation, no pick";
  // Alpha grows from left to right: 51 x 255 / 102 = 127.5, rounded down to 127.
  ASSERT_TRUE(PickAlpha({51, 3}, cRect{0, 0, 102, 10}, alpha));
  EXPECT_EQ(alpha, 127);
  ASSERT_TRUE(PickAlpha({900, 3}, cRect{0, 0, 102, 10}, alpha));
  EXPECT_EQ(alpha, 255);
  ASSERT_TRUE(PickAlpha({-1, 3}, cRect{0, 0, 102, 10}, alpha));
  EXPECT_EQ(alpha, 0);
}

TEST(ColourPicks, EmptyControlsNeverDivide) {
  cSatValue sv{7, 8};
  int hue = 9, alpha = 10;
  // The rectangles have no width, no height, neither, and a right edge left of the left one. The
  // last has width -6, so a test for zero alone would let it through.
  for (const cRect& empty : {cRect{0, 0, 0, 50}, cRect{0, 0, 50, 0}, cRect{5, 5, 5, 5}, cRect{10, 0, 4, 9}}) {
    EXPECT_FALSE(PickSatValue({3, 3}, empty, sv));
    EXPECT_FALSE(PickHue({3, 3}, empty, 1, hue));
    EXPECT_FALSE(PickHue({3, 3}, empty, 0, hue));
    EXPECT_FALSE(PickAlpha({3, 3}, empty, alpha));
  }
  // A refused pick leaves its output as it was, so a control can keep showing its previous value.
  EXPECT_EQ(sv.saturation, 7);
  EXPECT_EQ(hue, 9);
  EXPECT_EQ(alpha, 10);
  cSatValueCache cache;
  // A picture without pixels comes back as nullptr, which whoever draws it must check.
  EXPECT_EQ(cache.Get(0, 10, 0), nullptr);
}

TEST(ColourPicks, Markers) {
  // The area's marker may lie on the right and bottom edges, one past the last pixel, whereas the
  // bar markers below are held inside.
  EXPECT_EQ(SatValueMarker(255, 0, {0, 0, 100, 50}), (cPoint{100, 50}));
  EXPECT_EQ(SatValueMarker(0, 255, {0, 0, 100, 50}), (cPoint{0, 0}));
  // Hue 0 works out at 360 x 100 / 360 = 100, which is outside the bar, so it is limited to 99.
  EXPECT_EQ(HueMarker(0, {0, 0, 10, 100}, 1), 99) << "at most b - 1";
  EXPECT_EQ(HueMarker(180, {0, 0, 10, 100}, 1), 50);
  // The inverse of a pick: (360 - 270) x 180 / 360 = 45, the position that PickHue reads as 270.
  EXPECT_EQ(HueMarker(270, {0, 0, 180, 10}, 0), 45);
  EXPECT_EQ(AlphaMarkerX(255, {0, 0, 100, 10}), 99);
  // The bar grows brighter towards alpha 255, so the marker changes from white to black at 100 to
  // stay visible.
  EXPECT_EQ(AlphaMarkerColor(99), 0xFFFFFFFFu);
  EXPECT_EQ(AlphaMarkerColor(100), 0xFF000000u);
}

// Rows are taken to be packed, w x 4 bytes each. A picture with a wider stride would be read at
// the wrong place.
Painter::Color At(const std::vector<std::uint8_t>& px, int w, int x, int y) {
  return Painter::LoadPixel(px.data() + 4 * (y * w + x));
}

TEST(ColourPictures, AreaBarAndAlphaPixels) {
  std::vector<std::uint8_t> area(2 * 2 * 4);
  // The arguments after the buffer are width, height, stride in bytes and hue. Pixel (1, 1)
  // samples saturation 1 x 255 / 2 = 127 and value (2 - 1) x 255 / 2 = 127, as a pick there would.
  FillSatValueArea(area.data(), 2, 2, 8, 0);
  EXPECT_EQ(At(area, 2, 0, 0), 0xFFFFFFFFu);  // saturation 0, value 255
  // saturation 127, value 127: red 127, others 7680 x 127 / 15300 = 63
  EXPECT_EQ(At(area, 2, 1, 1), 0xFF7F3F3Fu);

  std::vector<std::uint8_t> bar(1 * 4 * 4);
  FillHueBar(bar.data(), 1, 4, 4, 1);
  EXPECT_EQ(At(bar, 1, 0, 0), 0xFFFF0000u);  // hue 360 at the top
  // 3 x 360 / 4 = 270: red (15300 - 30 x 255) x 255 / 15300 = 127, green 0, blue 255
  EXPECT_EQ(At(bar, 1, 0, 1), 0xFF7F00FFu);
  std::vector<std::uint8_t> hbar(4 * 1 * 4);
  // A horizontal bar starts at hue 360 on the left, so column 2 of 4 has (4 - 2) x 360 / 4 = 180,
  // cyan.
  FillHueBar(hbar.data(), 4, 1, 16, 0);
  EXPECT_EQ(At(hbar, 4, 2, 0), 0xFF00FFFFu);  // 2 x 360 / 4 = 180

  // With a width of 255 the column number equals the alpha. The squares are 4 pixels wide and
  // high, in greys 102 and 51, and each is blended towards white by the column's alpha. The stored
  // pixels stay opaque.
  std::vector<std::uint8_t> alpha(255 * 8 * 4);
  FillAlphaBar(alpha.data(), 255, 8, 255 * 4);
  EXPECT_EQ(At(alpha, 255, 0, 0), 0xFF666666u);  // even square, alpha 0
  EXPECT_EQ(At(alpha, 255, 4, 0), 0xFF363636u);  // odd square: 51 + 4 x 204 / 255
  EXPECT_EQ(At(alpha, 255, 4, 4), 0xFF686868u);  // even again: 102 + 4 x 153 / 255
  // Column 254 is in square 63, an odd one: 51 + 254 x 204 / 255 = 254, or 0xFE.
  EXPECT_EQ(At(alpha, 255, 254, 0), 0xFFFEFEFEu);
}

TEST(ColourPictures, AreaCacheRebuildsOnlyForANewHueOrSize) {
  cSatValueCache cache;
  const std::uint8_t* first = cache.Get(16, 8, 0);
  ASSERT_NE(first, nullptr);
  std::vector<std::uint8_t> direct(16 * 8 * 4);
  FillSatValueArea(direct.data(), 16, 8, 64, 0);
  // The cached picture is compared before the next Get, which may rebuild the pixels behind this
  // pointer.
  EXPECT_EQ(std::vector<std::uint8_t>(first, first + direct.size()), direct);
  cache.Get(16, 8, 360);
  EXPECT_EQ(cache.Rebuilds(), 1u) << "360 is 0";
  // A new hue and then a new width each cost one rebuild, which makes three with the first
  // picture.
  cache.Get(16, 8, 10);
  cache.Get(17, 8, 10);
  EXPECT_EQ(cache.Rebuilds(), 3u);
}

TEST(ColourTexts, HexadecimalCodes) {
  // Both writers drop the alpha byte and pad to six digits, so 0x00AB0C keeps its leading zeros.
  EXPECT_EQ(HexLower(0xFF00AB0Cu), u"00ab0c");
  EXPECT_EQ(HexUpper(0x12FF0000u), u"FF0000");
  // Reading skips leading blanks, accepts 0x and stops at the first character that is no hex
  // digit. "0xg" therefore succeeds with the 0 before the x, and "-1" wraps to 0xFFFFFFFF. Text
  // without a leading digit fails.
  struct Case {
    const char16_t* text;
    bool read;
    std::uint32_t value;
  } cases[] = {
      {u"ff8000", true, 0xFF8000u}, {u"  0x1A", true, 0x1Au}, {u"12zz", true, 0x12u},
      {u"FFFFFFFF", true, 0xFFFFFFFFu}, {u"zz", false, 0},    {u"", false, 0},
      {u" ", false, 0},             {u"0xg", true, 0},       {u"-1", true, 0xFFFFFFFFu},
  };
  for (const Case& c : cases) {
    std::uint32_t v = 0xDEAD;
    EXPECT_EQ(ParseHex(c.text, v), c.read) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    if (c.read) {
      EXPECT_EQ(v, c.value);
    }
  }
  // Alpha comes from the first argument and the other three bytes from the second.
  EXPECT_EQ(WithRGB(0x80123456u, 0xFF8000u), 0x80FF8000u);
  // Both directions round down, so they are not inverses: 128 x 100 / 255 gives 50, and 50 x 255 /
  // 100 gives 127. Reading a percentage back would shift the colour.
  EXPECT_EQ(PercentOfByte(128), 50);
  EXPECT_EQ(PercentOfByte(255), 100);
  EXPECT_EQ(PercentOfByte(1), 0);
  EXPECT_EQ(ByteOfPercent(50), 127);
  EXPECT_EQ(ClampBox(300, 255), 255);
  EXPECT_EQ(ClampBox(-3, 255), 0);
  // Sixteen cells share the width, 320 / 16 = 20, with a lower limit of 8 where 100 / 16 would
  // give 6.
  EXPECT_EQ(SwatchCellSide(320), 20);
  EXPECT_EQ(SwatchCellSide(100), 8);
}

// A mode number and a row in the list are different things: mode 21 sits in row 15. Mode 23 has no
// row and gives -1, and row -1 turns back into mode 0.
TEST(BlendOrder, LookupsAndSeparators) {
  EXPECT_EQ(BlendIndexOfMode(23), -1);
  EXPECT_EQ(BlendIndexOfMode(21), 15);
  EXPECT_EQ(BlendIndexOfMode(0), 0);
  EXPECT_EQ(SelectedBlendMode(-1), 0) << "no current row";
  EXPECT_EQ(SelectedBlendMode(15), 21);
  std::vector<int> separators;
  for (int i = 0; i < kBlendEntries; ++i)
    if (BlendSeparatorAfter(i)) separators.push_back(i);
  // The rows after 18 form the last group, which has no line under it.
  EXPECT_EQ(separators, (std::vector<int>{0, 4, 6, 10, 14, 18}));  // Normal .. Exclusion
  EXPECT_EQ(BlendModeTextId(BlendModeAt(4)), IDS_BLENDING_COLOR_BURN);
  EXPECT_EQ(BlendModeTextId(27), IDS_BLENDING_CONTOUR);
  EXPECT_EQ(BlendModeTextId(28), 0);
}

// The pop-up starts 50 left of the box and hangs from its bottom edge. Below the box it needs its
// height and 50 more: 120 + 150 + 50 = 320. With one pixel less it goes above, where its top may
// be negative.
TEST(ColourPopup, PlacementAndOutsideMessages) {
  const cRect box{100, 100, 140, 120};
  EXPECT_EQ(PlacePopupBelow(box, {200, 150}, 800), (cRect{50, 120, 250, 270}));
  EXPECT_EQ(PlacePopupBelow(box, {200, 150}, 320), (cRect{50, 120, 250, 270})) << "exactly room enough";
  EXPECT_EQ(PlacePopupBelow(box, {200, 150}, 319), (cRect{50, -50, 250, 100}));
  // Left and right presses, in the client area or on the frame, close the pop-up and are eaten.
  // Other mouse messages in the table are mostly eaten without closing it; those marked PassOn
  // reach their window.
  struct Case {
    std::uint32_t message;
    PopupMouse what;
  } cases[] = {{0x201, PopupMouse::HideAndSwallow}, {0x204, PopupMouse::HideAndSwallow},
               {0xA1, PopupMouse::HideAndSwallow},  {0xA4, PopupMouse::HideAndSwallow},
               {0x207, PopupMouse::Swallow},        {0x202, PopupMouse::Swallow},
               {0x200, PopupMouse::Swallow},        {0x20A, PopupMouse::Swallow},
               {0xA7, PopupMouse::Swallow},         {0x2A0, PopupMouse::Swallow},
               {0x20B, PopupMouse::Swallow},        {0x20D, PopupMouse::Swallow},  // X buttons
               {0xAB, PopupMouse::Swallow},         {0xAD, PopupMouse::Swallow},   // non-client X buttons
               {0x20E, PopupMouse::PassOn},         {0xAE, PopupMouse::PassOn},
               {0x100, PopupMouse::PassOn},         {0x0F, PopupMouse::PassOn}};
  for (const Case& c : cases) EXPECT_EQ(ClassifyOutsideMessage(c.message), c.what) << std::hex << c.message;
}

TEST(ColourLayouts, DialogPage) {
  // The numbers after the page are the hue bar's width, the alpha bar's height, the combo's height
  // and the scroll bar's width. With gaps of 4 the area ends at 210 - 16 - 4 = 190 and 170 - 12 -
  // 4 = 154, and the swatches end at that same bottom.
  const cDialogLayout d = ColorDialogLayout({10, 20, 210, 170}, 16, 12, 20, 17);
  EXPECT_EQ(d.pickArea, (cRect{10, 20, 190, 154}));
  EXPECT_EQ(d.hueBar, (cRect{194, 20, 210, 154}));
  EXPECT_EQ(d.alphaBar, (cRect{10, 158, 190, 170}));
  EXPECT_EQ(d.paletteCombo, (cRect{10, 20, 210, 40}));
  EXPECT_EQ(d.swatches, (cRect{10, 44, 189, 154}));
  EXPECT_EQ(d.scrollBar, (cRect{189, 44, 206, 154}));
}

TEST(ColourLayouts, ToolColourPage) {
  // F 12: A = 20, so never below 140 high or 200 wide.
  EXPECT_EQ(ToolColorTabRect({0, 0, 100, 50}, 12, true), (cRect{0, 0, 200, 140}));
  // The tab has an upper limit too: 400 is cut to 240, which is 12 x A. With the flag false the
  // whole page is used.
  EXPECT_EQ(ToolColorTabRect({0, 0, 300, 400}, 12, true), (cRect{0, 0, 300, 240}));
  EXPECT_EQ(ToolColorTabRect({0, 0, 300, 400}, 12, false), (cRect{0, 0, 300, 400}));
  // Bars and rows are F + 4 = 16 thick with gaps of 4, so the square's side is 200 - 16 - 4 = 180.
  // The component boxes stop at 302 - 17 = 285.
  const cPageLayout l = ToolColorPageLayout({2, 24, 302, 224}, 12, 17);
  EXPECT_EQ(l.pickArea, (cRect{2, 24, 182, 204}));
  EXPECT_EQ(l.hueBar, (cRect{186, 24, 202, 204}));
  EXPECT_EQ(l.alphaBar, (cRect{2, 208, 182, 224}));
  EXPECT_EQ(l.preview, (cRect{206, 24, 302, 124}));
  EXPECT_EQ(l.labels[0], (cRect{206, 128, 222, 144}));
  EXPECT_EQ(l.boxes[0], (cRect{226, 128, 285, 144}));
  EXPECT_EQ(l.boxes[3], (cRect{226, 188, 302, 204})) << "the hexadecimal box runs to the edge";
  EXPECT_EQ(l.alphaBox, (cRect{226, 208, 285, 224}));
  EXPECT_EQ(l.swatches, (cRect{2, 44, 285, 204}));
  EXPECT_EQ(l.scrollBar, (cRect{285, 44, 302, 204}));
  // A page as narrow as the docked bar's (F = 13, 202 wide, 141 high): a square would
  // leave the code box 202 - (141 + 4 + 17 + 4) = 36 pixels; the area narrows by 16 so
  // that it gets 4F = 52, and everything stays inside the page.
  const cPageLayout n = ToolColorPageLayout({2, 25, 204, 166}, 13, 17);
  // The height left for the area is 120. A square would put the boxes at 120 + 4 + 17 + 4 + 17 + 4
  // = 166, leaving 202 - 166 = 36. Giving up 16 makes the area narrower but not lower.
  const int side = 141 - 17 - 4;
  EXPECT_EQ(n.pickArea, (cRect{2, 25, 2 + side - 16, 25 + side}));
  EXPECT_EQ(n.hueBar.left, n.pickArea.right + 4);
  EXPECT_EQ(n.alphaBar.right, n.pickArea.right);
  EXPECT_EQ(n.labels[3].left, n.hueBar.right + 4);
  EXPECT_EQ(n.boxes[3].Width(), 52);
  EXPECT_EQ(n.boxes[3].right, 204);
  EXPECT_LE(n.alphaBox.right, 204);
}

TEST(ColourLayouts, Rows) {
  // Three columns share the width less two gaps of 4: (128 - 8) / 3 = 40. The control of a
  // labelled row takes two columns and the gap between them, and the label is centred at its text
  // height of 12.
  const cRowLayout r = LabeledRowLayout({0, 0, 128, 16}, 12);
  EXPECT_EQ(r.label, (cRect{0, 2, 40, 14}));
  EXPECT_EQ(r.control, (cRect{44, 0, 128, 16}));
  const cRowLayout c = ColorRowLayout({0, 0, 128, 16}, 12);
  EXPECT_EQ(c.control, (cRect{44, 0, 84, 16}));
  EXPECT_EQ(c.third, (cRect{88, 0, 128, 16}));
  // For one row height the width depends on the control id and the index. An id such as 1 still
  // gets a width of 3 rather than nothing.
  EXPECT_EQ(StrokePreviewWidth(3052, 12, 4), 4);
  EXPECT_EQ(StrokePreviewWidth(3055, 12, 3), 8);
  EXPECT_EQ(StrokePreviewWidth(41325, 12, 0), 12);
  EXPECT_EQ(StrokePreviewWidth(1, 12, 0), 3);
}

}  // namespace
