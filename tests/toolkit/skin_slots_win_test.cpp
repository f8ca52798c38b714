// The base skin's part painters for bars, lists, trees, headers, track controls, tabs,
// tool windows, categories, property trees and colour controls, read back from
// picture DCs. Backgrounds, lines, marks and frames only; no text pixels.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "raster/canvas.h"
#include "raster/picture.h"
#include "toolkit/core/skin/scroll_bar_parts.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/skin/skin_parts.h"

using namespace Skin;
using Painter::Color;

namespace {

// Its red byte 0x12 is 18, and no palette entry from DistinctColors can match it, since 16 + 7 * i
// would need 7 * i = 2. A pixel still holding this value was therefore not painted in a skin
// colour.
constexpr Color kSentinel = 0x5A123456u;

// Gives each colour index its own value, so a painter that picks the wrong entry fails the
// comparison. Index 0 is 0xFF1030E0 and index 1 is 0xFF1735DD: red rises by 7, green by 5 and blue
// falls by 3.
cSkinColorSet DistinctColors() {
  cSkinColorSet set{};
  for (int i = 0; i < kSkinColorCount; ++i)
    set[std::size_t(i)] = 0xFF000000u | std::uint32_t(0x10 + 7 * i) << 16 | std::uint32_t(0x30 + 5 * i) << 8 |
                          std::uint32_t(0xE0 - 3 * i);
  return set;
}

class SkinSlotsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LOGFONTW d{};
    d.lfHeight = -12;
    d.lfWeight = 400;
    std::wcscpy(d.lfFaceName, L"Tahoma");
    skin.SetFont(d);
    // The set is stored directly, not through SetColors, so no brushes are built from it.
    // Expectations are read back with GetColor from this same set.
    skin.SkinColors = DistinctColors();
  }
  // A DIB of the size holding the sentinel everywhere.
  void Make(int width, int height) {
    // ASSERT_TRUE leaves Make only, not the calling test. A canvas must be built after Make, so
    // that it is bound to the picture just created.
    ASSERT_TRUE(dc.Create(SIZE{width, height}));
    dc.picture.Fill(kSentinel);
  }
  Color At(int x, int y) {
    // GDI may hold drawing calls in a batch, so the batch is flushed before the DIB's memory is
    // read directly.
    GdiFlush();
    return dc.picture.GetPixel(x, y);
  }
  // Leaves the alpha byte out, because GDI drawing does not maintain it in a 32-bit DIB. Use At
  // where the alpha matters.
  Color Rgb(int x, int y) { return At(x, y) & 0xFFFFFF; }
  Color C(int index) const { return skin.GetColor(index) & 0xFFFFFF; }
  // Every pixel: inside(x, y) ? expected : the sentinel, compared as RGB.
  ::testing::AssertionResult Only(const std::function<bool(int, int)>& inside, Color expected) {
    // One flush is enough for the whole scan, since nothing is drawn while it runs.
    GdiFlush();
    for (int y = 0; y < dc.picture.height; ++y)
      for (int x = 0; x < dc.picture.width; ++x) {
        // Both sides lose their alpha here, so callers can pass a full GetColor value. The scan
        // goes row by row and reports the first wrong pixel it meets.
        const Color want = inside(x, y) ? (expected & 0xFFFFFF) : (kSentinel & 0xFFFFFF);
        if ((dc.picture.GetPixel(x, y) & 0xFFFFFF) != want)
          return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << std::hex
                                               << (dc.picture.GetPixel(x, y) & 0xFFFFFF) << ", not " << want;
      }
    return ::testing::AssertionSuccess();
  }
  bool Untouched() {
    // The predicate is false everywhere, so the 0 is never compared. Turning the result into bool
    // drops the pixel message, which is why several callers stream their own text.
    return bool(Only([](int, int) { return false; }, 0));
  }
  cSkin skin;
  GDI::cPictureDC dc;
};

}  // namespace

// Each painter gets two rectangles: one hanging over the DIB's edges, which must fill just the
// visible part, and one wholly outside, which must change nothing.
TEST_F(SkinSlotsTest, PixelFillsClipToTheDib) {
  struct Case {
    const char* name;
    std::function<void(cSkin&, GDI::cDC&, const cRect&)> draw;
    int color;
  } cases[] = {
      {"status bar", [](cSkin& s, GDI::cDC& d, const cRect& r) { s.DrawStatusBarBackground(d, r); },
       FaceShadeColor},
      {"tree", [](cSkin& s, GDI::cDC& d, const cRect& r) { s.DrawTreeBackground(d, r, 0); }, WindowBackColor},
      {"tool window", [](cSkin& s, GDI::cDC& d, const cRect& r) { s.DrawToolWindowBackground(d, r); },
       FaceColor},
  };
  for (const Case& c : cases) {
    Make(20, 10);
    // Right and bottom are exclusive. On the 20 x 10 DIB this rectangle shows as columns 0 to 9
    // and rows 5 to 9.
    c.draw(skin, dc, cRect(-5, 5, 10, 40));
    EXPECT_TRUE(Only([](int x, int y) { return x < 10 && y >= 5; }, skin.GetColor(c.color))) << c.name;
    // Written, not blended: the alpha byte is the colour's.
    EXPECT_EQ(At(0, 9), skin.GetColor(c.color)) << c.name;
    Make(20, 10);
    c.draw(skin, dc, cRect(30, 0, 40, 10));
    EXPECT_TRUE(Untouched()) << c.name << " outside";
  }
}

TEST_F(SkinSlotsTest, ListInsertMarkAfterTheLastItemOfAVerticalList) {
  Make(30, 20);
  // The mark takes the last two rows inside the item, 8 and 9 for a bottom of 10, and ends at the
  // item's right edge although the DIB goes on to column 29.
  skin.DrawListInsertMark(dc, cRect(0, 0, 20, 10), true, 1, false);
  EXPECT_TRUE(
      Only([](int x, int y) { return x < 20 && (y == 8 || y == 9); }, skin.GetColor(WindowTextColor)));
}

TEST_F(SkinSlotsTest, ListFocusOnlyWithoutEdges) {
  Make(20, 10);
  // These three calls must all leave the DIB alone: an edge style in the extended style suppresses
  // the focus frame, and so does false as the last argument. One shared check after them is
  // enough.
  skin.DrawListFocus(dc, cRect(0, 0, 20, 10), 0, WS_EX_CLIENTEDGE, true);
  skin.DrawListFocus(dc, cRect(0, 0, 20, 10), 0, WS_EX_STATICEDGE, true);
  skin.DrawListFocus(dc, cRect(0, 0, 20, 10), 0, 0, false);
  EXPECT_TRUE(Untouched());
  // With no edge style and the flag set, the frame is one pixel thick and lies inside the
  // rectangle, so right 20 and bottom 10 give column 19 and row 9.
  skin.DrawListFocus(dc, cRect(0, 0, 20, 10), 0, 0, true);
  EXPECT_TRUE(
      Only([](int x, int y) { return x == 0 || y == 0 || x == 19 || y == 9; }, skin.GetColor(HotColor)));
  Make(20, 10);
  skin.DrawTreeFocus(dc, cRect(0, 0, 20, 10), 0, 0, true);
  EXPECT_TRUE(
      Only([](int x, int y) { return x == 0 || y == 0 || x == 19 || y == 9; }, skin.GetColor(HotColor)));
}

TEST_F(SkinSlotsTest, TreeDropMarksUseFixedRedAndGreen) {
  Make(30, 20);
  // With both flags true the item rectangle is framed and the line rectangle is ignored, so (0, 0)
  // keeps the sentinel. The frame is two pixels thick: (2, 2) and (3, 3) are red, (4, 4) is not,
  // and likewise from the lower-right corner.
  skin.DrawTreeDropMark(dc, true, true, cRect(2, 2, 22, 12), cRect(0, 0, 30, 2));
  EXPECT_EQ(Rgb(2, 2), 0xFF0000u);
  EXPECT_EQ(Rgb(3, 3), 0xFF0000u);
  EXPECT_EQ(Rgb(21, 11), 0xFF0000u);
  EXPECT_EQ(Rgb(20, 10), 0xFF0000u);
  EXPECT_EQ(Rgb(4, 4), kSentinel & 0xFFFFFF);
  EXPECT_EQ(Rgb(0, 0), kSentinel & 0xFFFFFF);
  Make(30, 20);
  // Here the line rectangle is filled instead, rows 12 and 13 across the full width. Colours read
  // back with red in the high byte, unlike a COLORREF, so 0x00FF00 is green and 0xFF0000 above is
  // red.
  skin.DrawTreeDropMark(dc, false, false, cRect(2, 2, 22, 12), cRect(0, 12, 30, 14));
  EXPECT_TRUE(Only([](int, int y) { return y == 12 || y == 13; }, 0x00FF00u));
  Make(30, 20);
  // Over an item without drop-on it is still the line.
  skin.DrawTreeDropMark(dc, true, false, cRect(2, 2, 22, 12), cRect(0, 2, 30, 4));
  EXPECT_TRUE(Only([](int, int y) { return y == 2 || y == 3; }, 0x00FF00u));
}

TEST_F(SkinSlotsTest, CategoryBackgroundLinePerSide) {
  // Sides 0 to 3 put a one-pixel line at the bottom, left, right and top. Values outside that
  // range, here 4 and -1, still get the fill but no line.
  struct Case {
    int side;
    std::function<bool(int, int)> line;
  } cases[] = {
      {0, [](int, int y) { return y == 9; }},  {1, [](int x, int) { return x == 0; }},
      {2, [](int x, int) { return x == 19; }}, {3, [](int, int y) { return y == 0; }},
      {4, [](int, int) { return false; }},     {-1, [](int, int) { return false; }},
  };
  for (const Case& c : cases) {
    Make(20, 10);
    Painter::cCanvas canvas(dc.picture);
    skin.DrawCategoryBackground(canvas, cRect(0, 0, 20, 10), c.side);
    // ASSERT_EQ stops at the first wrong pixel and skips the remaining sides, which keeps one
    // misplaced line from reporting a whole row of failures.
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 20; ++x)
        ASSERT_EQ(Rgb(x, y), c.line(x, y) ? C(LineColor) : C(FacePressedColor))
            << c.side << " " << x << "," << y;
  }
}

TEST_F(SkinSlotsTest, AngleDialNeedleAtNinetyDegrees) {
  Make(41, 30);
  Painter::cCanvas canvas(dc.picture);
  // The dial is the 30 x 30 square at the left of the rectangle, so its centre is (15, 15). Rows
  // grow downwards, which makes 90 degrees point to the bottom.
  skin.DrawAngleView(canvas, cRect(0, 0, 41, 30), 1, 90.0f, 0);
  const Color ink = C(WindowTextColor), back = C(WindowBackColor);
  // Outside the 30 x 30 square only the face colour.
  EXPECT_EQ(Rgb(35, 5), C(FaceColor));
  EXPECT_EQ(Rgb(40, 29), C(FaceColor));
  // The needle runs down from the centre: columns 14 to 16 carry its ink on rows 18
  // to 26, nothing of it above the centre dot.
  for (int y = 18; y <= 26; ++y) {
    // A smoothed line may spread its ink over neighbouring columns, so one pixel of the three that
    // differs from the background is enough. Column 10 must stay clean, which limits the needle's
    // width.
    bool inked = false;
    for (int x = 14; x <= 16; ++x) inked |= Rgb(x, y) != back;
    EXPECT_TRUE(inked) << y;
    EXPECT_EQ(Rgb(10, y), back) << y;
  }
  for (int y = 4; y <= 11; ++y) EXPECT_EQ(Rgb(15, y), back) << y;
  EXPECT_EQ(Rgb(15, 15), ink);  // the centre dot
  // Mode 0 draws the whole diameter: ink above the centre too.
  Make(41, 30);
  Painter::cCanvas again(dc.picture);
  skin.DrawAngleView(again, cRect(0, 0, 41, 30), 0, 90.0f, 0);
  bool above = false;
  // Row 8 belongs to the rows 4 to 11 that mode 1 had to leave empty, so ink here shows the
  // difference between the modes.
  for (int x = 14; x <= 16; ++x) above |= Rgb(x, 8) != back;
  EXPECT_TRUE(above);
}

TEST_F(SkinSlotsTest, TabButtonsDropMarkAndListButton) {
  Make(40, 20);
  cTabButtonsState state;
  // A list rectangle alone does not bring up the button. The first call shows this before the drop
  // fields are filled in.
  state.ListRect = cRect(20, 2, 36, 18);
  skin.DrawTabButtons(dc, state);
  EXPECT_TRUE(Untouched()) << "no scroll buttons and no flag: no list button, no mark";
  // The mark is four columns wide from DropX: dark edges at 10 and 13 around a selected-colour
  // core at 11 and 12. DropBottom is exclusive, so it covers rows 2 to 11 and row 12 is untouched.
  state.DropIndex = 2;
  state.DropX = 10;
  state.DropTop = 2;
  state.DropBottom = 12;
  skin.DrawTabButtons(dc, state);
  for (int y = 2; y < 12; ++y) {
    EXPECT_EQ(Rgb(9, y), kSentinel & 0xFFFFFF) << y;
    EXPECT_EQ(Rgb(10, y), C(LineDarkColor)) << y;
    EXPECT_EQ(Rgb(13, y), C(LineDarkColor)) << y;
    EXPECT_EQ(Rgb(14, y), kSentinel & 0xFFFFFF) << y;
  }
  EXPECT_EQ(Rgb(11, 5), C(SelectedBackColor));
  EXPECT_EQ(Rgb(12, 5), C(SelectedBackColor));
  EXPECT_EQ(Rgb(11, 12), kSentinel & 0xFFFFFF);
}

TEST_F(SkinSlotsTest, ToolWindowFrameAndSeparators) {
  Make(30, 20);
  // The same rectangle is drawn with the flag off and then on. The DIB needs no new Make between
  // them, because the first call must not have changed it.
  skin.DrawToolWindowFrame(dc, cRect(0, 0, 30, 20), false);
  EXPECT_TRUE(Untouched());
  skin.DrawToolWindowFrame(dc, cRect(0, 0, 30, 20), true);
  EXPECT_TRUE(
      Only([](int x, int y) { return x == 0 || y == 0 || x == 29 || y == 19; }, skin.GetColor(HotColor)));

  Make(30, 20);
  cButtonState separator;
  separator.ButtonRect = cRect(0, 40, 30, 50);
  skin.DrawToolButton(dc, false, separator, true, cRect(), cPoint{0, 2});
  EXPECT_TRUE(Untouched()) << "a separator below the DIB is skipped";
  // The line lies one pixel past the top edge plus the offset, 4 + 2 + 1 = 7, and stops three
  // pixels short of both ends, so it runs from column 3 to 26.
  separator.ButtonRect = cRect(0, 4, 30, 14);
  skin.DrawToolButton(dc, false, separator, true, cRect(), cPoint{0, 2});
  EXPECT_TRUE(Only([](int x, int y) { return y == 7 && x >= 3 && x < 27; }, skin.GetColor(LineColor)));
  Make(30, 20);
  // With the flag false the line is upright and the other offset counts: 0 + 5 + 1 = 6 gives the
  // column, and the same three-pixel gaps leave rows 7 to 10.
  skin.DrawToolButton(dc, false, separator, false, cRect(), cPoint{5, 0});
  EXPECT_TRUE(Only([](int x, int y) { return x == 6 && y >= 7 && y < 11; }, skin.GetColor(LineColor)));
}

TEST_F(SkinSlotsTest, PropertyTreeTailBetweenTheMargins) {
  Make(30, 40);
  Painter::cCanvas canvas(dc.picture);
  cPropertyTreeTailParts parts;
  parts.Client = cRect(0, 0, 30, 40);
  // The panel's bottom, 45, is beyond the client's bottom, 40, so no room is left for a tail.
  parts.LastPanel = cRect(2, 0, 28, 45);
  parts.Margins = cPoint{2, 3};
  skin.DrawPropertyTreeTail(canvas, parts);
  EXPECT_TRUE(Untouched()) << "the last panel reaches below the client";
  // The tail starts one vertical margin below the panel, 20 + 3 = 23, and ends one above the
  // client's bottom, 40 - 3 = 37. Sideways it spans columns 2 to 27.
  parts.LastPanel = cRect(2, 0, 28, 20);
  skin.DrawPropertyTreeTail(canvas, parts);
  EXPECT_TRUE(
      Only([](int x, int y) { return x >= 2 && x < 28 && y >= 23 && y < 37; }, skin.GetColor(FaceColor)));
}

TEST_F(SkinSlotsTest, ProgressBarOutlineAndClippedDonePart) {
  Make(40, 10);
  // 22 wide at x 5: the inner rectangle is 20 wide.
  cRect bar(5, 2, 27, 8);
  // The value 300 lies beyond the maximum of 100 and must be clipped to a full bar. The last inner
  // column, 25, is then done, while the outline and the pixels around it stay as they were laid
  // out.
  skin.DrawProgressBar(dc, bar, 300, 0, 100);
  EXPECT_EQ(Rgb(5, 2), C(LineColor));
  EXPECT_EQ(Rgb(26, 7), C(LineColor));
  EXPECT_EQ(Rgb(4, 5), kSentinel & 0xFFFFFF);
  EXPECT_EQ(Rgb(27, 5), kSentinel & 0xFFFFFF);
  EXPECT_EQ(Rgb(15, 1), kSentinel & 0xFFFFFF);
  EXPECT_EQ(Rgb(15, 8), kSentinel & 0xFFFFFF);
  EXPECT_NE(Rgb(25, 4), C(FacePressedColor));
  // Half way: the rest is the pressed face colour; an empty range shows no done part.
  bar = cRect(5, 2, 27, 8);
  // Half of the 20 inner columns is 10, so columns 6 to 15 are done and 16 is the first of the
  // rest. The rectangle is set again before each call, so that all calls start from the same
  // bounds.
  skin.DrawProgressBar(dc, bar, 50, 0, 100);
  EXPECT_NE(Rgb(15, 4), C(FacePressedColor));
  EXPECT_EQ(Rgb(16, 4), C(FacePressedColor));
  EXPECT_EQ(Rgb(25, 4), C(FacePressedColor));
  bar = cRect(5, 2, 27, 8);
  // Minimum and maximum are equal, so there is no span to divide by. Even the first inner column,
  // 6, must show the pressed colour.
  skin.DrawProgressBar(dc, bar, 50, 9, 9);
  EXPECT_EQ(Rgb(6, 4), C(FacePressedColor));
}

TEST_F(SkinSlotsTest, ScrollBarPageAreasAndTheMissingThumbLine) {
  // The arrow height is a system setting, so positions are counted from it. The bar's height
  // leaves exactly 100 pixels between the two arrows.
  const int arrow = GetSystemMetrics(SM_CYVSCROLL);
  const int height = 2 * arrow + 100;
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.nMin = 0;
  info.nMax = 99;
  // A page of 100 covers the whole range 0 to 99, so nothing can scroll and there is no thumb. The
  // track line then shows in column 8, the middle of 17.
  info.nPage = 100;
  Make(17, height);
  skin.DrawScrollBar(dc, cRect(0, 0, 17, height), 1, info, 0);
  EXPECT_EQ(Rgb(8, arrow + 50), C(LineColor)) << "the track line";
  EXPECT_EQ(Rgb(3, arrow + 50), C(FaceShadeColor));
  // A page of 10 brings the thumb back, at the top for position 0. Row arrow + 90 is near the far
  // end of the track and so falls in the page area after it.
  info.nPage = 10;
  info.nPos = 0;
  skin.DrawScrollBar(dc, cRect(0, 0, 17, height), 1, info, 0);
  EXPECT_EQ(Rgb(3, arrow + 90), C(FaceShadeColor)) << "the page area after the thumb";
  EXPECT_EQ(Rgb(8, arrow + 90), C(FaceShadeColor)) << "no track line with a thumb";
  // Size boxes are one plain colour.
  skin.DrawScrollBar(dc, cRect(0, 0, 17, height), 0x08, info, 0);
  EXPECT_TRUE(Only([](int, int) { return true; }, skin.GetColor(FacePressedColor)));
}

TEST_F(SkinSlotsTest, EdgesAndFramesOfBarsAndHeaders) {
  Make(20, 10);
  // The dark line runs along the right and bottom, the shade colour along the top and left, and
  // the inside is filled. The header frame below leaves its inside untouched instead.
  skin.DrawFrameBorder(dc, cRect(0, 0, 20, 10));
  EXPECT_EQ(Rgb(19, 5), C(LineColor));
  EXPECT_EQ(Rgb(5, 9), C(LineColor));
  EXPECT_EQ(Rgb(5, 0), C(FaceShadeColor));
  EXPECT_EQ(Rgb(0, 5), C(FaceShadeColor));
  EXPECT_EQ(Rgb(5, 5), C(FaceColor));

  Make(20, 10);
  skin.DrawHeaderFrame(dc, cRect(0, 0, 20, 10));
  EXPECT_EQ(Rgb(5, 0), C(FaceLightColor));
  EXPECT_EQ(Rgb(0, 5), C(FaceLightColor));
  EXPECT_EQ(Rgb(5, 9), C(LineColor));
  EXPECT_EQ(Rgb(5, 5), kSentinel & 0xFFFFFF);

  Make(20, 10);
  // The frame has only a top and a left side. Only checks the whole DIB, so a pixel on the right
  // or bottom edge would fail too.
  skin.DrawCategoryFrame(dc, cRect(0, 0, 20, 10));
  EXPECT_TRUE(Only([](int x, int y) { return x == 0 || y == 0; }, skin.GetColor(FaceShadeColor)));

  for (bool focused : {false, true}) {
    Make(20, 10);
    Painter::cCanvas canvas(dc.picture);
    skin.DrawEditFrame(canvas, cRect(0, 0, 20, 10), 0, 0, false, focused);
    EXPECT_TRUE(Only([](int x, int y) { return x == 0 || y == 0 || x == 19 || y == 9; },
                     skin.GetColor(focused ? HotColor : LineColor)));
  }
}

TEST_F(SkinSlotsTest, SplitterFaceAndCentredGrip) {
  Make(100, 6);
  // A grip length of 20 in a width of 100 starts at (100 - 20) / 2 = 40, so dots may appear in
  // columns 40 to 59, on rows 2 to 4.
  skin.DrawSplitter(dc, cRect(0, 0, 100, 6), true, 20);
  int dots = 0;
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 100; ++x) {
      const Color c = Rgb(x, y);
      // Each pixel must be either a dot in the line colour or plain face colour. Counting the dots
      // afterwards keeps a splitter without a grip from passing.
      if (c == C(LineColor)) {
        ++dots;
        EXPECT_TRUE(x >= 40 && x < 60 && y >= 2 && y < 5) << x << "," << y;
      } else {
        EXPECT_EQ(c, C(FaceColor)) << x << "," << y;
      }
    }
  EXPECT_GT(dots, 0);
  Make(100, 6);
  skin.DrawSplitter(dc, cRect(0, 0, 100, 6), true, 0);
  EXPECT_TRUE(Only([](int, int) { return true; }, skin.GetColor(FaceColor)));
}

TEST_F(SkinSlotsTest, ListAndTreeItemsAndBackgrounds) {
  Make(20, 10);
  skin.DrawListBackground(dc, cRect(0, 0, 20, 5), 0, 0, false);
  EXPECT_EQ(Rgb(3, 2), C(WindowBackColor));
  EXPECT_EQ(Rgb(3, 7), kSentinel & 0xFFFFFF);

  Make(20, 10);
  Painter::cCanvas canvas(dc.picture);
  // The corner shows the selected colour and the inside the hot colour, so this flag pair gives a
  // frame around a lighter fill.
  skin.DrawListItem(canvas, cRect(0, 0, 20, 10), false, true);
  EXPECT_EQ(Rgb(0, 0), C(SelectedBackColor));
  EXPECT_EQ(Rgb(5, 5), C(HotBackColor));

  struct Case {
    // Striping darkens odd rows and needs its flag: row 1 is dark with it and plain without it,
    // and row 2 is plain even with it. The parent flag alone does not change the background.
    std::uint32_t flags;
    std::int32_t row;
    int color;
  } cases[] = {
      {0, 0, WindowBackColor},
      {Skin::kTreeRowStriped, 1, WindowBackDarkColor},
      {Skin::kTreeRowStriped, 2, WindowBackColor},
      {0, 1, WindowBackColor},
      {Skin::kTreeRowSelected, 0, SelectedBackColor},
      {Skin::kTreeRowHot, 0, HotBackColor},
      {Skin::kTreeRowParent, 0, WindowBackColor},
  };
  for (const Case& c : cases) {
    Make(20, 10);
    // The fill spans the full row, columns 0 to 19, although the second rectangle covers just 4 to
    // 11.
    skin.DrawTreeItem(dc, cRect(0, 2, 20, 8), cRect(4, 2, 12, 8), 0, c.flags, c.row);
    EXPECT_TRUE(Only([](int, int y) { return y >= 2 && y < 8; }, skin.GetColor(c.color))) << c.flags;
  }
  Make(20, 10);
  skin.DrawTreeItemBackground(dc, cRect(0, 0, 20, 10));
  EXPECT_TRUE(Only([](int, int) { return true; }, skin.GetColor(TextContrastColor)));
}

TEST_F(SkinSlotsTest, ComboItemWithoutTextDrawsNothing) {
  Make(40, 16);
  // An empty string and a null pointer must be treated alike: neither text nor background is
  // drawn.
  skin.DrawComboItem(dc, 0, 0, cRect(0, 0, 40, 16), nullptr, u"");
  skin.DrawComboItem(dc, 0, 0, cRect(0, 0, 40, 16), nullptr, nullptr);
  EXPECT_TRUE(Untouched());
}

TEST_F(SkinSlotsTest, ColorTipBlendsItsColour) {
  Make(10, 10);
  // Full alpha replaces the pixels of the upper half. The second call sends the same colour with
  // alpha 0 to the lower half, where blending must change nothing.
  skin.DrawColorTip(dc, cRect(0, 0, 10, 5), 0xFF3366CCu);
  EXPECT_EQ(Rgb(4, 2), 0x3366CCu);
  EXPECT_EQ(Rgb(4, 7), kSentinel & 0xFFFFFF);
  skin.DrawColorTip(dc, cRect(0, 5, 10, 10), 0x003366CCu);
  EXPECT_EQ(Rgb(4, 7), kSentinel & 0xFFFFFF) << "a transparent colour leaves the pixels";
}

TEST_F(SkinSlotsTest, PlainDeviceContextsGetTheSamePixels) {
  // A memory DC over a DIB that is not a picture DC: the painters go through a picture.
  GDI::cPictureDC picture;
  ASSERT_TRUE(picture.Create(SIZE{20, 10}));
  picture.picture.Fill(kSentinel);
  GDI::cDC plain(picture.hdc, false);
  // The rectangle starts at column 5 and reaches past the right edge at 20, so both the untouched
  // column 4 and the clipped last column 19 are checked.
  skin.DrawStatusBarBackground(plain, cRect(5, 0, 30, 10));
  GdiFlush();
  EXPECT_EQ(picture.picture.GetPixel(4, 5) & 0xFFFFFF, kSentinel & 0xFFFFFF);
  EXPECT_EQ(picture.picture.GetPixel(5, 5) & 0xFFFFFF, C(FaceShadeColor));
  EXPECT_EQ(picture.picture.GetPixel(19, 9) & 0xFFFFFF, C(FaceShadeColor));
}

TEST_F(SkinSlotsTest, ScrollBarThroughAPlainContextMatchesThePictureContext) {
  const int arrow = GetSystemMetrics(SM_CYVSCROLL);
  const int height = 2 * arrow + 60;
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  // Positions 30 to 49 of 0 to 99 are in view, so the thumb stands inside the track with a page
  // area on either side and all parts are compared.
  info.nMax = 99;
  info.nPage = 20;
  info.nPos = 30;
  Make(17, height);
  skin.DrawScrollBar(dc, cRect(0, 0, 17, height), 1, info, ScrollPartThumb);
  GdiFlush();
  // The pixels are copied out as one block and later indexed as y * 17 + x. That relies on rows
  // being stored from the top with no gap, which holds when each row is 17 pixels of 4 bytes.
  const std::vector<std::uint32_t> expected(
      reinterpret_cast<const std::uint32_t*>(dc.picture.pixels),
      reinterpret_cast<const std::uint32_t*>(dc.picture.pixels) + 17 * height);
  // The window's non-client painting hands a memory DC that is not a picture DC, and
  // the bar need not start at its origin.
  GDI::cPictureDC target;
  ASSERT_TRUE(target.Create(SIZE{27, height + 5}));
  target.picture.Fill(kSentinel);
  GDI::cDC plain(target.hdc, false);
  // The same 17 x height bar is drawn 10 to the right and 5 down, so a painter that forgets to
  // shift by the rectangle's origin gives different pixels.
  skin.DrawScrollBar(plain, cRect(10, 5, 27, height + 5), 1, info, ScrollPartThumb);
  GdiFlush();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < 17; ++x)
      ASSERT_EQ(target.picture.GetPixel(x + 10, y + 5) & 0xFFFFFF,
                expected[std::size_t(y) * 17 + x] & 0xFFFFFF)
          << x << "," << y;
  EXPECT_EQ(target.picture.GetPixel(9, 20) & 0xFFFFFF, kSentinel & 0xFFFFFF);
  // The arrows and the thumb are buttons, not the page colour.
  EXPECT_NE(expected[std::size_t(arrow / 2) * 17 + 8] & 0xFFFFFF, C(FaceShadeColor));
}

TEST_F(SkinSlotsTest, SliderChannelTicksAndThumbMark) {
  // The fixture loads no skin picture, so the test supplies an opaque black one before the thumb
  // and its mark are drawn.
  ASSERT_TRUE(skin.SkinPicture.Create32(4, 4));
  skin.SkinPicture.Fill(0xFF000000u);
  cSliderParts parts;
  parts.Channel = cRect(2, 8, 98, 12);
  parts.Thumb = cRect(40, 2, 52, 18);
  parts.TickRect = cRect(2, 20, 98, 24);
  parts.TickCount = 3;
  Make(100, 26);
  // Three ticks spread over columns 2 to 97 put the middle one at 2 + 95 / 2 = 49 in whole
  // numbers. Column 30 lies between two ticks and stays empty.
  skin.DrawSlider(dc, parts);
  EXPECT_EQ(Rgb(2, 22), C(LineColor));
  EXPECT_EQ(Rgb(49, 22), C(LineColor));
  EXPECT_EQ(Rgb(97, 22), C(LineColor));
  EXPECT_EQ(Rgb(30, 22), kSentinel & 0xFFFFFF);
  EXPECT_EQ(Rgb(2, 8), C(LineColor)) << "the channel's top-left edge";
  // The enabled pixel is kept for comparison, because the second call paints over the same DIB
  // without a new Make.
  const Color enabled = Rgb(45, 9);
  parts.Enabled = false;
  skin.DrawSlider(dc, parts);
  EXPECT_NE(Rgb(45, 9), enabled) << "a disabled thumb shows its mark faintly";
  EXPECT_EQ(Rgb(0, 0), kSentinel & 0xFFFFFF);
}

TEST_F(SkinSlotsTest, ToolBarFaceLinesAndGrip) {
  cToolBarParts bar;
  bar.Bar = cRect(0, 0, 60, 24);
  Make(60, 24);
  skin.DrawToolBarBackground(dc, bar);
  EXPECT_EQ(Rgb(59, 10), C(LineColor));
  EXPECT_EQ(Rgb(30, 23), C(LineColor));
  EXPECT_EQ(Rgb(30, 10), C(FaceColor));
  int dots = 0;
  // The right column 59 and the bottom row 23 are left out as the bar's own lines. Any other pixel
  // in the line colour must then be a grip dot, in columns 2 to 4 and rows 5 to 18.
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 59; ++x)
      if (Rgb(x, y) == C(LineColor) && y < 23) {
        ++dots;
        EXPECT_TRUE(x >= 2 && x < 5 && y >= 5 && y < 19) << x << "," << y;
      }
  EXPECT_GT(dots, 0) << "a grip along the leading edge";
  bar.Plain = true;
  Make(60, 24);
  skin.DrawToolBarBackground(dc, bar);
  for (int x = 0; x < 5; ++x) EXPECT_EQ(Rgb(x, 10), C(FaceColor)) << "a plain bar has no grip";
}

TEST_F(SkinSlotsTest, PropertyPanelCaptionRowAndOutRectangle) {
  cPanelCaptionParts parts;
  parts.Panel = cRect(0, 0, 80, 60);
  parts.Caption = cRect(0, 0, 80, 18);
  parts.Expander = cRect(2, 2, 16, 16);
  parts.Text = cRect(20, 0, 80, 18);
  cRect out;
  Make(80, 60);
  // With the flag true the out rectangle is the whole panel, and with false it shrinks to the
  // caption row. Either way the caption is painted and the body at row 30 is left for others.
  skin.DrawPropertyPanelCaption(dc, parts, true, out, nullptr, false, false);
  EXPECT_EQ(out, cRect(0, 0, 80, 60));
  EXPECT_EQ(Rgb(40, 9), C(FaceColor));
  EXPECT_EQ(Rgb(40, 30), kSentinel & 0xFFFFFF);
  skin.DrawPropertyPanelCaption(dc, parts, false, out, nullptr, false, false);
  EXPECT_EQ(out, cRect(0, 0, 80, 18));
}

TEST_F(SkinSlotsTest, TabStripLineOpensUnderTheCurrentTab) {
  Make(100, 20);
  Painter::cCanvas canvas(dc.picture);
  cTabStripParts parts;
  parts.Strip = cRect(0, 0, 100, 20);
  parts.HasCurrent = true;
  parts.Current = cRect(20, 2, 50, 20);
  // The bottom row carries the strip's line, except over columns 20 to 49, where the current tab's
  // face colour runs through. Columns 10, 35 and 70 sample before, under and after the tab.
  skin.DrawTabStrip(canvas, parts);
  EXPECT_EQ(Rgb(10, 19), C(LineColor));
  EXPECT_EQ(Rgb(35, 19), C(FaceColor));
  EXPECT_EQ(Rgb(70, 19), C(LineColor));
  EXPECT_EQ(Rgb(35, 10), C(FaceColor));
}

TEST_F(SkinSlotsTest, SpinComboAndColourBoxes) {
  Make(16, 20);
  Painter::cCanvas canvas(dc.picture);
  cSpinParts spin;
  spin.Whole = cRect(0, 0, 16, 20);
  spin.First = cRect(0, 0, 16, 10);
  spin.Second = cRect(0, 10, 16, 20);
  // The samples at rows 5 and 15 lie one in each half, so both buttons must have been painted.
  skin.DrawSpinButton(canvas, spin);
  EXPECT_NE(Rgb(1, 5), kSentinel & 0xFFFFFF);
  EXPECT_NE(Rgb(1, 15), kSentinel & 0xFFFFFF);

  Make(60, 20);
  cComboParts combo;
  combo.Control = cRect(0, 0, 60, 20);
  combo.Edit = cRect(1, 1, 42, 19);
  combo.Button = cRect(42, 1, 59, 19);
  combo.Style = CBS_SIMPLE;
  skin.DrawComboBox(dc, combo);
  EXPECT_EQ(Rgb(0, 0), C(LineColor));
  EXPECT_EQ(Rgb(20, 10), C(WindowBackColor));
  EXPECT_EQ(Rgb(50, 10), kSentinel & 0xFFFFFF) << "the simple style has no drop button";
  // The second style is drawn over the first on the same DIB. The button area still held the
  // sentinel, so a change at (50, 3) must come from the drop button.
  combo.Style = CBS_DROPDOWN;
  combo.Focused = true;
  skin.DrawComboBox(dc, combo);
  EXPECT_EQ(Rgb(0, 0), C(HotColor));
  EXPECT_NE(Rgb(50, 3), kSentinel & 0xFFFFFF);

  Make(40, 20);
  Painter::cCanvas boxCanvas(dc.picture);
  cColorBoxParts box;
  box.Box = cRect(0, 0, 40, 20);
  box.Swatch = cRect(3, 3, 27, 17);
  box.Button = cRect(28, 2, 38, 18);
  box.Color = 0xFF3366CCu;
  skin.DrawColorBox(boxCanvas, box);
  EXPECT_EQ(Rgb(5, 5), 0x3366CCu);
  EXPECT_EQ(Rgb(1, 1), C(FaceColor));
  EXPECT_EQ(Rgb(26, 16), C(FaceTextColor)) << "the corner mark";
  // Without a fill from the box, the box's own checker settings: a clear colour shows them.
  box.Color = 0;
  // Cell indices are pixel / 2 here. An even sum takes CheckerColors[0], as 2 + 2 does at (5, 5),
  // and an odd sum takes CheckerColors[1], as 3 + 2 does at (7, 5).
  box.CheckerSize = 2;
  box.OwnCheckerColors = true;
  box.CheckerColors[0] = 0xFF102030u;
  box.CheckerColors[1] = 0xFF405060u;
  skin.DrawColorBox(boxCanvas, box);
  EXPECT_EQ(Rgb(5, 5), 0x102030u);  // cells (2, 2)
  EXPECT_EQ(Rgb(7, 5), 0x405060u);  // cells (3, 2)
  // Without its own colours the box falls back to the skin's two checker entries at the same
  // pixels.
  box.OwnCheckerColors = false;
  skin.DrawColorBox(boxCanvas, box);
  EXPECT_EQ(Rgb(5, 5), C(CheckerColor1));
  EXPECT_EQ(Rgb(7, 5), C(CheckerColor2));
}
