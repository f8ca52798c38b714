// The skin's button, check box, radio button, static, picture and group box painters,
// read back from picture DCs. Text pixels are never asserted: only backgrounds,
// boxes, icons, glyphs and frames.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "raster/picture.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/skin/skin_buttons.h"

using namespace Skin;
using Painter::Color;

namespace {

// Every colour of the set told apart.
cSkinColorSet DistinctColors() {
  cSkinColorSet set{};
  for (int i = 0; i < kSkinColorCount; ++i)
    set[std::size_t(i)] = 0xFF000000u | std::uint32_t(0x10 + 7 * i) << 16 | std::uint32_t(0x30 + 5 * i) << 8 |
                          std::uint32_t(0xE0 - 3 * i);
  return set;
}

LOGFONTW BaseFont() {
  LOGFONTW d{};
  d.lfHeight = -12;
  d.lfWeight = 400;
  std::wcscpy(d.lfFaceName, L"Tahoma");
  return d;
}

class SkinPartsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    skin.SetFont(BaseFont());
    skin.SkinColors = DistinctColors();
  }
  void Make(int width, int height) { ASSERT_TRUE(dc.Create(SIZE{width, height})); }
  Color At(int x, int y) {
    GdiFlush();
    return dc.picture.GetPixel(x, y) & 0xFFFFFF;
  }
  Color C(int index) const { return skin.GetColor(index) & 0xFFFFFF; }
  // Every pixel of the DIB satisfies the test.
  template <typename Test>
  bool All(Test test) {
    GdiFlush();
    for (int y = 0; y < dc.picture.height; ++y)
      for (int x = 0; x < dc.picture.width; ++x)
        if (!test(x, y, dc.picture.GetPixel(x, y) & 0xFFFFFF)) return false;
    return true;
  }
  void Paint(std::uint32_t style, const cButtonState& state, bool painted = false) {
    skin.DrawButton(dc, style, state, painted, false);
    GdiFlush();
  }
  cSkin skin;
  GDI::cPictureDC dc;
};

cButtonState StateOf(const cRect& rect, const char16_t* text = nullptr) {
  cButtonState state;
  state.ButtonRect = rect;
  state.ButtonText = text;
  return state;
}

}  // namespace

TEST_F(SkinPartsTest, CheckBoxBoxAndWhereItsTextMayStart) {
  skin.FontHeight = 15;
  Make(40, 13);
  cButtonState state = StateOf(cRect(0, 0, 40, 13), u"Check");
  Paint(BS_AUTOCHECKBOX | WS_CHILD, state);
  // A 12 x 12 box from (0, 0): border in colour 8, inside colour 0.
  EXPECT_EQ(At(0, 0), C(LineColor));
  EXPECT_EQ(At(11, 11), C(LineColor));
  EXPECT_EQ(At(11, 0), C(LineColor));
  EXPECT_EQ(At(1, 1), C(WindowBackColor));
  EXPECT_EQ(At(10, 10), C(WindowBackColor));
  EXPECT_EQ(At(5, 12), C(FaceColor));  // below the box
  // Nothing between the box and x = 16, where the text starts.
  EXPECT_TRUE(All([&](int x, int y, Color c) { return x < 12 || x >= 16 || c == C(FaceColor); }));

  // Checked: the mark inside; hot: colours 25 and 24.
  state.ButtonChecked = 1;
  state.ButtonState = ButtonHot;
  Paint(BS_AUTOCHECKBOX, state);
  EXPECT_EQ(At(0, 0), C(HotColor));
  EXPECT_FALSE(All([&](int x, int y, Color c) {
    return !(x > 0 && x < 11 && y > 0 && y < 11) || c == C(HotBackColor);
  }));

  // Focused: an outline beside the box only when there is a caption.
  state = StateOf(cRect(0, 0, 40, 13), u"");
  state.ButtonFocused = 1;
  Paint(BS_AUTOCHECKBOX, state);
  EXPECT_TRUE(All([&](int x, int y, Color c) { return x < 12 || c == C(FaceColor); }));
  state.ButtonText = u"Check";
  Paint(BS_AUTOCHECKBOX, state);
  EXPECT_FALSE(All([&](int x, int y, Color c) { return x < 12 || x >= 16 || c == C(FaceColor); }));
}

// GDI+ makes the caption's font anew for each caption unless it is kept: a kept font
// answers only for the same font. Each caption, drawn after captions of other fonts (of
// another size, weight, face), equals the same caption drawn on a thread of its own,
// where nothing is kept yet.
TEST_F(SkinPartsTest, ACaptionIsDrawnInTheFontSelectedForItAfterCaptionsOfOtherFonts) {
  LOGFONTW fonts[4] = {BaseFont(), BaseFont(), BaseFont(), BaseFont()};
  fonts[1].lfHeight = -20;
  fonts[2].lfWeight = 700;
  std::wcscpy(fonts[3].lfFaceName, L"Courier New");
  constexpr int kWidth = 120, kHeight = 24;
  auto draw = [&](cSkin& painter, GDI::cPictureDC& target, const LOGFONTW& font) {
    painter.SetFont(font);
    target.picture.Fill(0);
    painter.DrawButton(target, BS_AUTOCHECKBOX | WS_CHILD, StateOf(cRect(0, 0, kWidth, kHeight), u"W&g caption"),
                       false, false);
    GdiFlush();
    return std::vector<std::uint32_t>(reinterpret_cast<const std::uint32_t*>(target.picture.pixels),
                                      reinterpret_cast<const std::uint32_t*>(target.picture.pixels) + kWidth * kHeight);
  };
  Make(kWidth, kHeight);
  std::vector<std::uint32_t> drawn[4];
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < 4; ++i) drawn[i] = draw(skin, dc, fonts[i]);
  for (int i = 0; i < 4; ++i) {
    std::vector<std::uint32_t> alone;
    std::thread([&] {
      cSkin fresh;
      fresh.SkinColors = DistinctColors();
      GDI::cPictureDC target;
      if (target.Create(SIZE{kWidth, kHeight})) alone = draw(fresh, target, fonts[i]);
    }).join();
    ASSERT_EQ(alone.size(), drawn[i].size()) << "font " << i;
    EXPECT_TRUE(alone == drawn[i]) << "font " << i;
    if (i > 0) {
      EXPECT_FALSE(drawn[i] == drawn[0]) << "font " << i << " drew as font 0";
    }
  }
}

// A caption painted again over the same pixels with the same text, font, colour and
// place is copied from the earlier drawing instead of drawn through GDI+ again; any
// change of those, or of the pixels under it, draws it anew. Every picture equals the
// same caption drawn on a thread of its own, where nothing is kept yet.
TEST_F(SkinPartsTest, ACaptionPaintedAgainIsCopiedAndAnyChangeDrawsItAnew) {
  constexpr int kWidth = 140, kHeight = 26;
  struct cCase {
    const char* name;
    std::uint32_t style;
    const char16_t* text;
    int variant;  // 0 none, 1 bold font, 2 checked, 3 no background over a pattern, 4 narrower
  };
  const cCase cases[] = {
      {"check box", BS_AUTOCHECKBOX, u"W&g caption", 0},
      {"other text", BS_AUTOCHECKBOX, u"W&g captioN", 0},
      {"bold font", BS_AUTOCHECKBOX, u"W&g caption", 1},
      {"disabled colour", BS_AUTOCHECKBOX | WS_DISABLED, u"W&g caption", 0},
      {"checked box", BS_AUTOCHECKBOX, u"W&g caption", 2},
      {"no background over other pixels", BS_AUTOCHECKBOX, u"W&g caption", 3},
      {"narrower, wrapped", BS_AUTOCHECKBOX | BS_MULTILINE, u"W&g caption of two lines", 4},
      {"radio button", BS_AUTORADIOBUTTON, u"W&g caption", 0},
      {"push button", BS_PUSHBUTTON, u"W&g caption", 0},
      {"push button, text near", BS_PUSHBUTTON | BS_LEFTTEXT, u"W&g caption", 0},
      {"push button without background", BS_PUSHBUTTON, u"W&g caption", 3},
  };
  auto draw = [&](cSkin& painter, GDI::cPictureDC& target, const cCase& c) {
    LOGFONTW font = BaseFont();
    if (c.variant == 1) font.lfWeight = 700;
    painter.SetFont(font);
    // Under a caption without a background of its own: a pattern the text blends into.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        target.picture.SetPixel(cPoint{x, y},
                                c.variant == 3 ? 0xFF000000u | std::uint32_t(x * 0x010203 + y * 0x030201) : 0u);
    cButtonState state = StateOf(cRect(0, 0, c.variant == 4 ? 90 : kWidth, kHeight), c.text);
    state.ButtonChecked = c.variant == 2 ? 1 : 0;
    state.ButtonNoBack = c.variant == 3 ? 1 : 0;
    painter.DrawButton(target, c.style | WS_CHILD, state, false, false);
    GdiFlush();
    return std::vector<std::uint32_t>(reinterpret_cast<const std::uint32_t*>(target.picture.pixels),
                                      reinterpret_cast<const std::uint32_t*>(target.picture.pixels) + kWidth * kHeight);
  };
  Make(kWidth, kHeight);
  std::vector<std::vector<std::uint32_t>> first;
  for (const cCase& c : cases) {
    const std::uint64_t before = CaptionsDrawnThroughGdiplus();
    first.push_back(draw(skin, dc, c));
    EXPECT_EQ(CaptionsDrawnThroughGdiplus(), before + 1) << c.name << ": drawn anew";
    std::vector<std::uint32_t> alone;
    std::thread([&] {
      cSkin fresh;
      fresh.SkinColors = DistinctColors();
      GDI::cPictureDC target;
      if (target.Create(SIZE{kWidth, kHeight})) alone = draw(fresh, target, c);
    }).join();
    EXPECT_TRUE(alone == first.back()) << c.name;
    if (first.size() > 1) {
      EXPECT_FALSE(first.back() == first.front()) << c.name << " drew as the first case";
    }
  }
  // Each painted again, in another order: copied, the same pixels.
  for (std::size_t i = std::size(cases); i-- > 0;) {
    const std::uint64_t before = CaptionsDrawnThroughGdiplus();
    EXPECT_TRUE(draw(skin, dc, cases[i]) == first[i]) << cases[i].name << ", again";
    EXPECT_EQ(CaptionsDrawnThroughGdiplus(), before) << cases[i].name << ", again: copied";
  }
}

TEST_F(SkinPartsTest, RadioButtonDotAndNoBackground) {
  skin.FontHeight = 15;
  Make(40, 13);
  cButtonState state = StateOf(cRect(0, 0, 40, 13));
  state.ButtonChecked = 1;
  Paint(BS_AUTORADIOBUTTON, state);
  EXPECT_EQ(At(6, 6), C(WindowTextColor));   // the dot, inset by 3
  EXPECT_EQ(At(30, 6), C(FaceColor));

  // ButtonNoBack leaves what is there outside the circle.
  dc.picture.Fill(0xFF123456);
  state.ButtonNoBack = 1;
  Paint(BS_RADIOBUTTON, state);
  EXPECT_EQ(At(30, 6), 0x123456u);
  EXPECT_EQ(At(6, 6), C(WindowTextColor));
}

TEST_F(SkinPartsTest, FlatButtonShowsItsBodyOnlyWhenNotNormal) {
  Make(60, 20);
  cButtonState state = StateOf(cRect(0, 0, 60, 20));
  Paint(BS_PUSHBUTTON | BS_FLAT, state);
  EXPECT_TRUE(All([&](int, int, Color c) { return c == C(FaceColor); }));
  state.ButtonState = ButtonHot;
  Paint(BS_PUSHBUTTON | BS_FLAT, state);
  EXPECT_NE(At(30, 10), C(FaceColor));
  state.ButtonState = ButtonNormal;
  Paint(BS_PUSHBUTTON, state);
  EXPECT_NE(At(30, 10), C(FaceColor));
  // Disabled: a solid colour 7 body.
  state.ButtonState = ButtonDisabled;
  Paint(BS_PUSHBUTTON, state);
  EXPECT_EQ(At(30, 10), C(FacePressedColor));
  EXPECT_EQ(At(0, 0), C(FacePressedColor));
}

TEST_F(SkinPartsTest, IconIsDrawnAtHalfOpacityWhenDisabled) {
  Make(40, 40);
  const Color icon = 0xFF204080;
  Painter::cPicture picture;
  ASSERT_TRUE(picture.Create32(16, 16));
  picture.Fill(icon);
  cButtonState state = StateOf(cRect(0, 0, 40, 40));
  state.ButtonIcon = &picture;

  state.ButtonState = ButtonNormal;
  Paint(BS_PUSHBUTTON, state);
  EXPECT_EQ(At(20, 20), icon & 0xFFFFFF);
  EXPECT_EQ(At(12, 12), icon & 0xFFFFFF);  // the icon box is centred: (20 - 8, 20 - 8)
  EXPECT_NE(At(11, 11), icon & 0xFFFFFF);

  state.ButtonState = ButtonDisabled;
  Paint(BS_PUSHBUTTON, state);
  const Color under = C(FacePressedColor), got = At(20, 20);
  for (int shift : {0, 8, 16}) {
    const int s = int((icon >> shift) & 0xFF), d = int((under >> shift) & 0xFF);
    const int expected = d + (s - d) * 128 / 255;
    EXPECT_LE(std::abs(int((got >> shift) & 0xFF) - expected), 1) << "channel " << shift;
  }

  // Pressed: one pixel right and down.
  state.ButtonState = ButtonPressed;
  Paint(BS_PUSHBUTTON, state);
  EXPECT_NE(At(12, 12), icon & 0xFFFFFF);
  EXPECT_EQ(At(13, 13), icon & 0xFFFFFF);
  EXPECT_EQ(At(28, 28), icon & 0xFFFFFF);
}

TEST_F(SkinPartsTest, OwnerDrawAndUserButtonsLeaveThePictureAlone) {
  Make(30, 20);
  for (std::uint32_t style : {std::uint32_t(BS_OWNERDRAW), std::uint32_t(BS_USERBUTTON)}) {
    dc.picture.Fill(0xFF5A6B7C);
    cButtonState state = StateOf(cRect(0, 0, 30, 20), u"Owner");
    state.ButtonFocused = 1;
    Paint(style, state);
    EXPECT_TRUE(All([](int, int, Color c) { return c == 0x5A6B7C; })) << style;
  }
}

TEST_F(SkinPartsTest, GlyphOnlyButtonDrawsItsArrowTwoPixelsInside) {
  Make(40, 30);
  cButtonState state = StateOf(cRect(0, 0, 40, 30));
  state.ButtonGlyph = GlyphArrowDown;
  Paint(BS_PUSHBUTTON | BS_FLAT, state);
  const Color text = C(FaceTextColor);
  EXPECT_TRUE(All([&](int x, int y, Color c) {
    const bool inside = x >= 2 && x < 38 && y >= 2 && y < 28;
    return inside ? (c == C(FaceColor) || c == text) : c == C(FaceColor);
  }));
  // Points down: its widest row is above its narrowest.
  int firstRow = -1, lastRow = -1, firstWidth = 0, lastWidth = 0;
  for (int y = 0; y < 30; ++y) {
    int width = 0;
    for (int x = 0; x < 40; ++x) width += At(x, y) == text;
    if (width == 0) continue;
    if (firstRow < 0) firstRow = y, firstWidth = width;
    lastRow = y, lastWidth = width;
  }
  ASSERT_GE(firstRow, 2);
  EXPECT_LT(lastRow, 28);
  EXPECT_GT(firstWidth, lastWidth);
  // Disabled: the arrow in colour 15.
  state.ButtonState = ButtonDisabled;
  Paint(BS_PUSHBUTTON, state);
  EXPECT_FALSE(All([&](int, int, Color c) { return c != C(DisabledTextColor); }));
}

TEST_F(SkinPartsTest, CheckBoxOnADeviceContextAndComboFace) {
  Make(30, 30);
  dc.picture.Fill(0xFF010203);
  skin.DrawCheckBoxDC(dc, cRect(5, 5, 17, 17), ButtonNormal, false);
  EXPECT_EQ(At(5, 5), C(LineColor));
  EXPECT_EQ(At(16, 16), C(LineColor));
  EXPECT_EQ(At(10, 10), C(WindowBackColor));
  EXPECT_EQ(At(4, 4), 0x010203u);
  EXPECT_EQ(At(17, 17), 0x010203u);

  // Radio buttons on a device context: the ring in colour 8, the dot in colour 2.
  skin.DrawRadioButtonDC(dc, cRect(0, 18, 12, 30), ButtonNormal, true);
  EXPECT_EQ(At(6, 24), C(WindowTextColor));
  EXPECT_EQ(At(6, 18), C(LineColor));
  skin.DrawRadioButtonDC(dc, cRect(0, 18, 12, 30), ButtonPressed, false);
  EXPECT_EQ(At(6, 24), C(SelectedBackColor));
  // A check-box item on a selected row: the box covers its rectangle, nothing spills.
  dc.picture.Fill(0xFF010203);
  skin.DrawCheckBoxItemDC(dc, cRect(18, 18, 28, 28), ButtonNormal, false, true, false);
  EXPECT_EQ(At(18, 18), C(LineColor));
  EXPECT_EQ(At(22, 22), C(WindowBackColor));
  EXPECT_EQ(At(28, 28), 0x010203u);

  // The combo face's arrow sits in the button rectangle inset by 3, grey when disabled.
  cButtonState state = StateOf(cRect(0, 0, 30, 30));
  const cRect button(10, 0, 30, 30);
  skin.DrawComboListFace(dc, WS_DISABLED, cRect(0, 0, 30, 30), button, state, false);
  GdiFlush();
  bool any = false;
  EXPECT_TRUE(All([&](int x, int y, Color c) {
    if (c != C(DisabledTextColor)) return true;
    any = true;
    return x >= 13 && x < 27 && y >= 3 && y < 27;
  }));
  EXPECT_TRUE(any);
}

TEST_F(SkinPartsTest, StaticBackgroundsAndEtchedEdges) {
  Make(20, 10);
  dc.picture.Fill(0xFF0A0B0C);
  skin.DrawStatic(dc, cRect(0, 0, 20, 10), SS_LEFT, true, false, u"", DT_WORDBREAK, nullptr, nullptr, nullptr,
                  true);
  EXPECT_TRUE(All([](int, int, Color c) { return c == 0x0A0B0C; }));
  skin.DrawStatic(dc, cRect(0, 0, 20, 10), SS_CENTER, false, false, u"", 0, nullptr, nullptr, nullptr, false);
  EXPECT_TRUE(All([&](int, int, Color c) { return c == C(FaceColor); }));

  dc.picture.Fill(0xFF0A0B0C);
  skin.DrawStatic(dc, cRect(0, 0, 20, 10), SS_ETCHEDFRAME, true, false, u"", 0, nullptr, nullptr, nullptr, false);
  EXPECT_EQ(At(0, 0), C(LineColor));
  EXPECT_EQ(At(10, 0), C(LineColor));
  EXPECT_EQ(At(0, 5), C(LineColor));
  EXPECT_EQ(At(19, 5), C(FaceShadeColor));
  EXPECT_EQ(At(10, 9), C(FaceShadeColor));
  EXPECT_EQ(At(1, 1), C(FaceShadeColor));  // the inner ring the other way round
  EXPECT_EQ(At(18, 8), C(LineColor));
  EXPECT_EQ(At(5, 5), C(FaceColor));  // the inside is the face, not the zeroed picture
  // Over a background the parent painted, only the lines are drawn.
  dc.picture.Fill(0xFF0A0B0C);
  skin.DrawStatic(dc, cRect(0, 0, 20, 10), SS_ETCHEDFRAME, true, false, u"", 0, nullptr, nullptr, nullptr, true);
  EXPECT_EQ(At(0, 0), C(LineColor));
  EXPECT_EQ(At(5, 5), 0x0A0B0Cu);
  // A simple static (one line of text) fills its face like the text statics.
  skin.DrawStatic(dc, cRect(0, 0, 20, 10), SS_SIMPLE, true, false, u"", 0, nullptr, nullptr, nullptr, false);
  EXPECT_TRUE(All([&](int, int, Color c) { return c == C(FaceColor); }));

  dc.picture.Fill(0xFF0A0B0C);
  skin.DrawStatic(dc, cRect(2, 3, 12, 8), SS_ETCHEDHORZ, true, false, u"", 0, nullptr, nullptr, nullptr, true);
  EXPECT_EQ(At(2, 3), C(LineColor));
  EXPECT_EQ(At(6, 3), C(FaceShadeColor));
  EXPECT_EQ(At(6, 4), 0x0A0B0Cu);
  skin.DrawStatic(dc, cRect(15, 1, 19, 9), SS_ETCHEDVERT, true, false, u"", 0, nullptr, nullptr, nullptr, false);
  EXPECT_EQ(At(15, 1), C(LineColor));
  EXPECT_EQ(At(15, 5), C(FaceShadeColor));
  EXPECT_EQ(At(16, 5), C(FaceColor));
  EXPECT_EQ(At(14, 5), 0x0A0B0Cu);
}

TEST_F(SkinPartsTest, BitmapStaticFallsBackToTheBitmapHandle) {
  Make(12, 12);
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 8);
  ReleaseDC(nullptr, screen);
  {
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, bitmap);
    RECT all = {0, 0, 8, 8};
    HBRUSH brush = CreateSolidBrush(RGB(0x11, 0x99, 0x55));
    FillRect(memory, &all, brush);
    DeleteObject(brush);
    SelectObject(memory, old);
    DeleteDC(memory);
  }
  dc.picture.Fill(0xFF000000);
  Painter::cPicture empty;
  skin.DrawStatic(dc, cRect(2, 2, 10, 10), SS_BITMAP, true, false, u"", 0, nullptr, bitmap, &empty, false);
  EXPECT_EQ(At(2, 2), 0x119955u);
  EXPECT_EQ(At(9, 9), 0x119955u);
  EXPECT_EQ(At(1, 1), 0u);

  // A picture wins over the handle: a transparent picture shows the face colour.
  Painter::cPicture clear;
  ASSERT_TRUE(clear.Create32(4, 4));
  clear.Fill(0x00FFFFFF);
  skin.DrawStatic(dc, cRect(2, 2, 10, 10), SS_BITMAP, true, false, u"", 0, nullptr, bitmap, &clear, false);
  EXPECT_EQ(At(2, 2), C(FaceColor));
  EXPECT_EQ(At(5, 5), C(FaceColor));
  EXPECT_EQ(At(6, 6), 0x119955u);  // beyond the picture's 4 x 4
  DeleteObject(bitmap);
}

TEST_F(SkinPartsTest, DisabledFocusedLinkKeepsItsFrame) {
  Make(40, 16);
  skin.DrawLinkStatic(dc, cRect(0, 0, 40, 16), SS_LEFT, false, true, u"", 0);
  EXPECT_EQ(At(20, 0), C(HotColor));
  EXPECT_EQ(At(20, 15), C(HotColor));
  EXPECT_EQ(At(0, 8), C(HotColor));
  EXPECT_EQ(At(20, 8), C(FaceColor));
  // Not focused: no frame. Other static types draw nothing.
  skin.DrawLinkStatic(dc, cRect(0, 0, 40, 16), SS_LEFT, true, false, u"", 0);
  EXPECT_EQ(At(20, 0), C(FaceColor));
  dc.picture.Fill(0xFF0A0B0C);
  skin.DrawLinkStatic(dc, cRect(0, 0, 40, 16), SS_ETCHEDFRAME, true, true, u"", 0);
  EXPECT_TRUE(All([](int, int, Color c) { return c == 0x0A0B0C; }));
}

TEST_F(SkinPartsTest, ResizedPictureScalesOnlyWhenTheSizeDiffers) {
  Make(20, 20);
  const Color red = 0xFFFF0000, blue = 0xFF0000FF;
  Painter::cPicture picture;
  ASSERT_TRUE(picture.Create32(8, 6));
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) picture.SetPixel(cPoint{x, y}, x < 4 ? red : blue);

  dc.picture.Fill(0xFF000000);
  skin.DrawResizedPictureStatic(dc, cRect(2, 3, 10, 9), &picture, false);
  EXPECT_TRUE(All([&](int x, int y, Color c) {
    if (x < 2 || x >= 10 || y < 3 || y >= 9) return c == 0;
    return c == ((x - 2) < 4 ? (red & 0xFFFFFF) : (blue & 0xFFFFFF));
  }));

  // One pixel larger: scaled with smoothing, so the seam mixes the two colours.
  dc.picture.Fill(0xFF000000);
  skin.DrawResizedPictureStatic(dc, cRect(2, 3, 11, 10), &picture, false);
  bool mixed = false;
  EXPECT_TRUE(All([&](int x, int y, Color c) {
    if (x < 2 || x >= 11 || y < 3 || y >= 10) return c == 0;
    mixed = mixed || (c != (red & 0xFFFFFF) && c != (blue & 0xFFFFFF));
    return true;
  }));
  EXPECT_TRUE(mixed);
  // One row taller only: still scaled, so the whole destination is covered.
  dc.picture.Fill(0xFF000000);
  skin.DrawResizedPictureStatic(dc, cRect(2, 3, 10, 10), &picture, false);
  EXPECT_TRUE(All([&](int x, int y, Color c) {
    const bool inside = x >= 2 && x < 10 && y >= 3 && y < 10;
    return inside == (c != 0);
  }));

  // The checkerboard: 4 x 4 cells of colours 27 and 28 behind a transparent picture;
  // an empty destination fills nothing.
  Painter::cPicture clear;
  ASSERT_TRUE(clear.Create32(4, 4));
  clear.Fill(0);
  skin.DrawResizedPictureStatic(dc, cRect(0, 0, 16, 8), &clear, true);
  EXPECT_EQ(At(0, 0), C(CheckerColor1));
  EXPECT_EQ(At(4, 0), C(CheckerColor2));
  EXPECT_EQ(At(4, 4), C(CheckerColor1));
  EXPECT_EQ(At(15, 7), C(CheckerColor1));
  dc.picture.Fill(0xFF000000);
  skin.DrawResizedPictureStatic(dc, cRect(3, 3, 3, 10), &clear, true);
  EXPECT_TRUE(All([](int, int, Color c) { return c == 0; }));
}

TEST_F(SkinPartsTest, GroupBoxFrameStartsHalfAFontDown) {
  skin.FontHeight = 14;
  Make(60, 40);
  dc.picture.Fill(0xFF000000);
  skin.DrawGroupBox(dc, cRect(0, 0, 60, 40), 0, u"");
  // Above the frame only the face; the frame's sides and bottom away from the corners.
  for (int y = 0; y < 6; ++y) EXPECT_EQ(At(0, y), C(FaceColor)) << y;
  EXPECT_NE(At(0, 20), C(FaceColor));
  EXPECT_NE(At(59, 20), C(FaceColor));
  EXPECT_NE(At(30, 39), C(FaceColor));
  EXPECT_NE(At(30, 7), C(FaceColor));
  EXPECT_EQ(At(30, 20), C(FaceColor));
  // A caption clears the band across the top line from x = 8.
  skin.DrawGroupBox(dc, cRect(0, 0, 60, 40), 0, u"Ab");
  EXPECT_EQ(At(8, 7), C(FaceColor));
  EXPECT_NE(At(50, 7), C(FaceColor));
}

TEST_F(SkinPartsTest, PictureStaticClearsUnlessTransparentAndTints) {
  Make(10, 10);
  Painter::cPicture picture;
  ASSERT_TRUE(picture.Create32(4, 4));
  picture.Fill(0xFF303030);
  dc.picture.Fill(0xFF0A0B0C);
  skin.DrawPictureStatic(dc, cRect(0, 0, 10, 10), &picture, true, 0);
  EXPECT_EQ(At(0, 0), 0x303030u);
  EXPECT_EQ(At(5, 5), 0x0A0B0Cu);
  skin.DrawPictureStatic(dc, cRect(0, 0, 10, 10), &picture, false, 0);
  EXPECT_EQ(At(3, 3), 0x303030u);
  EXPECT_EQ(At(5, 5), C(FacePressedColor));
  // Tinted with colour 2: the same as tinting a copy by hand.
  Painter::cPicture tinted(picture);
  TintPicture(tinted, skin.GetColor(WindowTextColor));
  skin.DrawPictureStatic(dc, cRect(0, 0, 10, 10), &picture, false, 1);
  EXPECT_EQ(At(1, 1), tinted.GetPixel(1, 1) & 0xFFFFFF);
  EXPECT_EQ(picture.GetPixel(1, 1), 0xFF303030u);  // the caller's picture is left as it was
}
