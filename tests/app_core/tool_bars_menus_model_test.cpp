// The tool bars' and menus' arithmetic: zoom box rows and texts, the edit tool bar's
// size and layout around a fixed-extent palette, recent-file captions, the status
// description of a highlighted item and stored layouts' captions.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/mainframe/core/menu_model.h"
#include "app/mainframe/core/tool_bars_model.h"
#include "resources/resource_ids.h"

using namespace ToolBarsModel;

TEST(ZoomBox, RowsAndTexts) {
  const cZoomRow* rows = ZoomRows();
  // The rows' texts as the table gives them.
  const char16_t* texts[] = {u" 1.0%", u" 5.0%", u"10.0%", u"20.0%", u"25.0%", u"33.3%", u"50.0%", u"66.7%",
                             u"75.0%", u"100%",  u"150%",  u"200%",  u"400%",  u"800%",  u"1600%", u"3200%"};
  for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(ZoomText(rows[i].factor), texts[i]) << i;
  // The third-row item is the float 1/3 itself, not 0.333.
  EXPECT_EQ(rows[5].factor, 1.0f / 3.0f);
  EXPECT_EQ(rows[7].factor, 2.0f / 3.0f);
  EXPECT_EQ(rows[9].command, std::uint32_t(ID_VIEW_ZOOM_100));
  for (std::size_t i = 0; i < 16; ++i) {
    if (i != 9) {
      EXPECT_EQ(rows[i].command, std::uint32_t(ID_VIEW_ZOOM_RATE)) << i;
    }
  }
  EXPECT_EQ(rows[16].command, std::uint32_t(ID_VIEW_FIT_WIDTH));
  EXPECT_EQ(rows[17].command, std::uint32_t(ID_VIEW_FIT_HEIGHT));
  EXPECT_EQ(rows[18].command, std::uint32_t(ID_VIEW_ZOOM_FIT));
  EXPECT_EQ(std::u16string(rows[16].fallback), u"Fit Width");
  EXPECT_EQ(std::u16string(rows[17].fallback), u"Fit Height");
  EXPECT_EQ(std::u16string(rows[18].fallback), u"Fit in Window");
  for (std::size_t i = 16; i < 19; ++i) EXPECT_EQ(rows[i].factor, 0.0f);
  // Zooms the views report.
  EXPECT_EQ(ZoomText(0.125f), u"12.5%");
  EXPECT_EQ(ZoomText(1.0f), u"100%");
  EXPECT_EQ(ZoomText(2.5f), u"250%");
  EXPECT_EQ(ZoomText(0.01f), u" 1.0%");
  EXPECT_EQ(ZoomText(0.999f), u"99.9%");
}

TEST(ZoomBox, TextRowsTakeTheCommandsText) {
  EXPECT_EQ(ZoomRowText(u"Fit to Window"), u"Fit to Window");
  EXPECT_EQ(ZoomRowText(u"Fit &Width|Fit the picture's width."), u"Fit the picture's width.");
  EXPECT_EQ(ZoomRowText(u"Fit &Width|Fit the width.|Fit Width"), u"Fit Width");
  EXPECT_EQ(ZoomRowText(u"&A|b|&&C|d"), u"C");
  EXPECT_EQ(ZoomRowText(u""), u"");
  EXPECT_EQ(ZoomRowText(std::u16string(100, u'x')).size(), 80u);
}

// What a user types into the box: a percentage, with or without its sign, which the
// box's own texts also are (so a shown text typed back gives its zoom again).
TEST(ZoomBox, TypedPercentagesBecomeFactors) {
  const struct {
    const char16_t* text;
    bool ok;
    float factor;
  } cases[] = {
      {u"310", true, 3.1f},       {u"310%", true, 3.1f},     {u" 50 % ", true, 0.5f},  {u"33.3%", true, 0.333f},
      {u" 1.0%", true, 0.01f},    {u"12,5", true, 0.125f},   {u"100%", true, 1.0f},    {u"0.5", true, 0.005f},
      {u"", false, 0.0f},         {u"%", false, 0.0f},       {u"0", false, 0.0f},      {u"-20", false, 0.0f},
      {u"6 0", false, 0.0f},      {u"1.2.3", false, 0.0f},   {u"abc", false, 0.0f},    {u"50%%", false, 0.0f},
      {u"99999999999", false, 0.0f},
  };
  for (const auto& c : cases) {
    float factor = -1.0f;
    const bool ok = ParseZoomText(c.text, &factor);
    EXPECT_EQ(ok, c.ok) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    if (c.ok) {
      EXPECT_NEAR(factor, c.factor, 1e-6f) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    } else {
      EXPECT_EQ(factor, -1.0f);
    }
  }
}

namespace {

// The palette double: F 30 x 30, B 30 x 30, D 12 x 12, S 14 x 14, Q 20 x 20, so
// Hv = 30 + 30 + 2 + 14 + 20 + 6 = 102 and Wh = 30 + 30 + 12 + 14 + 20 + 12 = 118.
cPaletteExtents Palette() {
  cPaletteExtents p;
  p.F = {30, 30};
  p.B = {30, 30};
  p.D = {12, 12};
  p.S = {14, 14};
  p.Q = {20, 20};
  return p;
}
const cMargins kMargins{0, 2, 2, 2};

}  // namespace

TEST(EditToolBar, SizeAroundThePalette) {
  const cPaletteExtents p = Palette();
  ASSERT_EQ(p.Hv(), 102);
  ASSERT_EQ(p.Wh(), 118);
  const struct {
    cPoint buttons;
    bool vertical, expanded;
    cPoint size;
  } cases[] = {
      {{80, 400}, true, true, {82, 400 + 102 + 5 + 4}},    // vertical palette below
      {{20, 400}, true, true, {30 + 2, 400 + 102 + 5 + 4}},  // at least the palette's width
      {{120, 300}, true, true, {122, 300 + 37 + 4}},       // wide buttons: the horizontal palette below
      {{118, 300}, true, true, {120, 300 + 37 + 4}},       // exactly Wh counts as wide
      {{600, 40}, false, true, {600 + 123 + 2, 40 + 4}},   // horizontal palette beside
      {{600, 20}, false, true, {600 + 123 + 2, 32 + 4}},   // at least the palette's height
      {{600, 110}, false, true, {600 + 35 + 2, 110 + 4}},  // tall buttons: the vertical palette beside
      {{600, 102}, false, true, {600 + 35 + 2, 102 + 4}},  // exactly Hv counts as tall
      {{80, 400}, true, false, {82, 404}},                 // collapsed: no room for the palette
      {{600, 40}, false, false, {602, 44}},
  };
  for (const auto& c : cases) {
    const cPoint size = EditBarSize(c.buttons, c.vertical, c.expanded, p, kMargins);
    EXPECT_EQ(size.x, c.size.x) << c.buttons.x << "x" << c.buttons.y << " " << c.vertical;
    EXPECT_EQ(size.y, c.size.y) << c.buttons.x << "x" << c.buttons.y << " " << c.vertical;
  }
}

// Pictures wider side by side than the colour boxes: the vertical palette takes the
// width of that row (16 + 2 + 16), or the swap picture would be cut at its edge.
TEST(EditToolBar, AVerticalPaletteIsAsWideAsItsWidestRow) {
  cPaletteExtents p;
  p.F = p.B = {20, 20};
  p.D = p.S = {16, 16};
  p.Q = {24, 24};
  ASSERT_EQ(p.Wv(), 34);
  EXPECT_EQ(EditBarSize({20, 400}, true, true, p, kMargins).x, 34 + 2);
  EXPECT_EQ(EditBarSize({600, 110}, false, true, p, kMargins).x, 600 + 34 + 5 + 2);
  const cEditBarLayout l = LayoutEditBar(cRect(0, 0, 84, 600), true, true, true, 11, 15, p, kMargins,
                                         [](cPoint) { return cPoint{80, 360}; });
  ASSERT_TRUE(l.paletteVertical);
  EXPECT_EQ(l.palette.x, 41 - 17);
  EXPECT_EQ(l.extent.x, 80);
}

TEST(EditToolBar, LayoutPlacesButtonsAndPaletteAsTheSizeReserved) {
  const cPaletteExtents p = Palette();
  std::vector<cPoint> limits;
  cPoint laid{80, 360};
  auto buttons = [&](cPoint limit) {
    limits.push_back(limit);
    return laid;
  };
  // Vertical, docked with an 11-pixel gripper at the top: content from (0, 13), 82 wide
  // and 585 high; the buttons get the height less Hv + 2.
  cEditBarLayout l = LayoutEditBar(cRect(0, 0, 84, 600), true, true, true, 11, 15, p, kMargins, buttons);
  ASSERT_FALSE(limits.empty());
  EXPECT_EQ(limits.front().x, 82);
  EXPECT_EQ(limits.front().y, 585 - 104);
  EXPECT_EQ(l.tools, cRect(1, 13, 81, 373));
  EXPECT_TRUE(l.paletteVertical);
  EXPECT_TRUE(l.paletteShown);
  EXPECT_EQ(l.palette, (cPoint{41 - 15, 13 + 360 + 5}));
  EXPECT_EQ(l.extent, (cPoint{80, 102 + 360}));
  // Buttons at least Wh wide: the palette lies horizontally below them, as the size did.
  limits.clear();
  laid = {120, 300};
  l = LayoutEditBar(cRect(0, 0, 124, 600), true, true, true, 11, 15, p, kMargins, buttons);
  EXPECT_FALSE(l.paletteVertical);
  EXPECT_EQ(limits.back().y, 585 - 32);
  EXPECT_EQ(l.palette, (cPoint{61 - 59, 13 + 300 + 5}));
  EXPECT_EQ(l.extent, (cPoint{120, 32 + 300}));
  // Horizontal and low: the palette beside, centred on its own height.
  limits.clear();
  laid = {500, 40};
  l = LayoutEditBar(cRect(0, 0, 800, 60), false, true, true, 11, 15, p, kMargins, buttons);
  EXPECT_EQ(limits.front().x, 800 - 118);
  EXPECT_FALSE(l.paletteVertical);
  EXPECT_EQ(l.tools, cRect(11, 10, 511, 50));
  EXPECT_EQ(l.palette, (cPoint{516, 30 - 16}));
  EXPECT_EQ(l.extent, (cPoint{618, 40}));
  // Horizontal and tall: room for F.w, the palette vertical beside, centred on Hv + 2.
  limits.clear();
  laid = {500, 110};
  l = LayoutEditBar(cRect(0, 0, 800, 120), false, true, true, 11, 15, p, kMargins, buttons);
  EXPECT_EQ(limits.front().x, 800 - 30);
  EXPECT_TRUE(l.paletteVertical);
  EXPECT_EQ(l.palette, (cPoint{516, 2 + 58 - 52}));
  EXPECT_EQ(l.extent, (cPoint{530, 110}));
  // Collapsed: the origin moves a font height + 2 right and down, nothing is reserved.
  limits.clear();
  laid = {80, 360};
  l = LayoutEditBar(cRect(0, 0, 84, 600), true, false, true, 11, 15, p, kMargins, buttons);
  EXPECT_EQ(limits.front(), (cPoint{84 - 2 - 17, 600 - 2 - 13 - 17}));
  EXPECT_FALSE(l.paletteShown);
  EXPECT_EQ(l.tools.top, 13 + 17);
  EXPECT_EQ(l.extent, (cPoint{0, 0}));
  // Without a palette the buttons take the whole content.
  limits.clear();
  l = LayoutEditBar(cRect(0, 0, 84, 600), true, true, false, 11, 15, p, kMargins, buttons);
  EXPECT_EQ(limits.front().y, 585);
  EXPECT_FALSE(l.paletteShown);
  EXPECT_EQ(l.extent, (cPoint{80, 360}));
}

TEST(EditToolBar, AShortBarTakesTheFewestColumnsThatFit) {
  // 31 buttons of 36 pixels in c columns and a 100-pixel palette below them.
  std::vector<std::int32_t> asked;
  const auto barSize = [&](std::int32_t c) {
    asked.push_back(c);
    return cPoint{36 * c, 36 * ((31 + c - 1) / c) + 100};
  };
  struct Case {
    std::int32_t height, user, columns;
  };
  // Heights of the bar 1, 2, 3 and 4 columns make: 1216, 676, 496, 388.
  for (const Case& c : {Case{1216, 1, 1}, Case{1215, 1, 2}, Case{676, 2, 2}, Case{675, 2, 3}, Case{496, 1, 3},
                        Case{495, 2, 4}, Case{388, 2, 4}, Case{100, 2, 4}, Case{2000, 2, 2}, Case{600, 0, 3},
                        Case{2000, 9, 4}}) {
    asked.clear();
    EXPECT_EQ(EditBarColumnsFor(c.height, c.user, barSize), c.columns) << c.height << " " << c.user;
    // Never fewer columns than the user asked for.
    for (std::int32_t a : asked) EXPECT_GE(a, std::max(c.user, 1));
  }
}

TEST(EditToolBar, TheRowToggleAlternates) {
  EXPECT_EQ(ToggledRowCount(1), 2);
  EXPECT_EQ(ToggledRowCount(2), 1);
  EXPECT_EQ(ToggledRowCount(ToggledRowCount(1)), 1);
  EXPECT_EQ(ToggledRowCount(0), 1);
  EXPECT_EQ(ToggledRowCount(7), 1);
}

TEST(MenuTexts, RecentCaptionsStatusDescriptionsAndLayouts) {
  EXPECT_EQ(MenuModel::RecentFileCaption(0, u"C:\\a.jpg"), u"&1 C:\\a.jpg");
  EXPECT_EQ(MenuModel::RecentFileCaption(8, u"C:\\i.jpg"), u"&9 C:\\i.jpg");
  EXPECT_EQ(MenuModel::RecentFileCaption(9, u"C:\\j.jpg"), u"10 C:\\j.jpg");
  EXPECT_EQ(MenuModel::RecentFileCaption(11, u"C:\\l.jpg"), u"12 C:\\l.jpg");
  EXPECT_EQ(MenuModel::StatusDescription(u"Save|Save the document.|Save"), u"Save the document.");
  EXPECT_EQ(MenuModel::StatusDescription(u"Save|Save the document."), u"Save the document.");
  EXPECT_EQ(MenuModel::StatusDescription(u"Save"), u"Save");
  EXPECT_EQ(MenuModel::StatusDescription(u"||"), u"");
  EXPECT_EQ(MenuModel::CaptionPart(u"&Blur|Soften the picture."), u"&Blur");
  EXPECT_EQ(MenuModel::CaptionPart(std::u16string(200, u'a')).size(), 127u);
  EXPECT_EQ(MenuModel::LayoutCaption(u"", u"Layout", 2), u"Layout 3");
  EXPECT_EQ(MenuModel::LayoutCaption(u"Painting", u"Layout", 2), u"Painting");
}
