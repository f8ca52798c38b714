#include "toolkit/controls/tab_layout.h"

#include <gtest/gtest.h>

using namespace Window;

namespace {

cTabMetrics Metrics() {
  cTabMetrics m;
  m.fontHeight = 12;  // row height 18
  return m;
}

}  // namespace

TEST(TabLayout, CaptionsLongerThan23AreCut) {
  struct Case {
    const char16_t* in;
    const char16_t* out;
  };
  const Case cases[] = {
      {u"", u""},
      {u"abcdefghijklmnopqrstuvw", u"abcdefghijklmnopqrstuvw"},      // 23
      {u"abcdefghijklmnopqrstuvwx", u"abcdefghijklmnopqrst..."},     // 24
      {u"abcdefghijklmnopqrstuvwxyz0123", u"abcdefghijklmnopqrst..."},
  };
  for (const Case& c : cases) EXPECT_EQ(ShownTabCaption(Container::cWideString(c.in)), Container::cWideString(c.out));
}

TEST(TabLayout, WidthsAndStripParts) {
  const cTabMetrics m = Metrics();
  EXPECT_EQ(TabWidth(m, {50, false, false}), 58);
  EXPECT_EQ(TabWidth(m, {50, true, false}), 58 + 16 + 2);
  EXPECT_EQ(TabWidth(m, {50, true, true}), 58 + 18 + 12);

  // Everything fits: add button right after the tabs, no scroll buttons.
  cTabStripLayout p = ComputeTabStripParts({0, 0, 400, 30}, 0, 0, 0x3B, true, 18, 200);
  EXPECT_EQ(p.menu, (cRect{0, 0, 18, 18}));
  EXPECT_EQ(p.area, (cRect{18, 0, 218, 30}));
  EXPECT_EQ(p.add, (cRect{218, 0, 236, 18}));
  EXPECT_EQ(p.left, (cRect{}));
  EXPECT_EQ(p.right, (cRect{}));
  // Too many tabs: both scroll buttons; the tab area lies between them.
  p = ComputeTabStripParts({0, 0, 400, 30}, 0, 0, 0x3B, false, 18, 1000);
  EXPECT_EQ(p.add, (cRect{382, 0, 400, 18}));
  EXPECT_EQ(p.left, (cRect{18, 0, 36, 18}));
  EXPECT_EQ(p.right, (cRect{364, 0, 382, 18}));
  EXPECT_EQ(p.area, (cRect{36, 0, 364, 18}));
  // Without add button the area spans to the right inset.
  p = ComputeTabStripParts({0, 0, 400, 30}, 5, 7, 0, false, 18, 100);
  EXPECT_EQ(p.area, (cRect{5, 0, 393, 18}));
  EXPECT_EQ(p.add, (cRect{}));
}

TEST(TabLayout, TabRectanglesAndParts) {
  const cTabMetrics m = Metrics();
  const std::vector<cTabWidthInput> inputs = {{40, false, true}, {30, true, false}};
  const std::vector<std::int32_t> widths = {TabWidth(m, inputs[0]), TabWidth(m, inputs[1])};  // 60, 56
  cTabStripLayout strip = ComputeTabStripParts({0, 0, 400, 18}, 0, 0, 0, true, 18, 116);
  cTabParts parts;
  EXPECT_EQ(TabRect(m, strip, {10, 0}, widths, inputs, 0, &parts), (cRect{-10, 0, 50, 18}));
  EXPECT_EQ(parts.text, (cRect{-6, 3, 36, 15}));
  EXPECT_EQ(parts.close, (cRect{38, 5, 48, 13}));
  EXPECT_EQ(parts.image.left, parts.image.right);
  EXPECT_EQ(TabRect(m, strip, {10, 0}, widths, inputs, 1, &parts), (cRect{50, 0, 106, 18}));
  EXPECT_EQ(parts.image, (cRect{54, 1, 70, 17}));
  EXPECT_EQ(parts.text, (cRect{72, 3, 102, 15}));
  // Past the last tab: an empty-caption tab after it.
  EXPECT_EQ(TabRect(m, strip, {0, 0}, widths, inputs, 2, nullptr), (cRect{116, 0, 124, 18}));
}

TEST(TabLayout, Scrolling) {
  const cRect area{36, 0, 364, 18};
  EXPECT_EQ(ScrollOffsetForTab(0, area, 300, 400), 36);
  EXPECT_EQ(ScrollOffsetForTab(50, area, 20, 60), 34);
  EXPECT_EQ(ScrollOffsetForTab(10, area, -100, 0), 0);
  EXPECT_EQ(ScrollOffsetForTab(10, area, 40, 60), 10);
  const std::vector<cRect> tabs = {{36, 0, 100, 18}, {100, 0, 200, 18}, {200, 0, 400, 18}};
  // The first tab starts at the area's left: nothing to bring in.
  EXPECT_EQ(ScrollLeftOffset(0, area, tabs), 0);
  EXPECT_EQ(ScrollRightOffset(0, area, tabs), 36);
  const std::vector<cRect> shifted = {{-20, 0, 44, 18}, {44, 0, 144, 18}};
  EXPECT_EQ(ScrollLeftOffset(56, area, shifted), 0);
  // Growing until everything fits brings the offset back to 0.
  EXPECT_EQ(ClampTabOffset(80, {0, 0, 300, 18}, 400), 80);
  EXPECT_EQ(ClampTabOffset(80, {0, 0, 350, 18}, 400), 50);
  EXPECT_EQ(ClampTabOffset(80, {0, 0, 500, 18}, 400), 0);
}

// An overflowing strip never shows a tab without its start, nor a tab cut at its end:
// the offset moves on to the start of the tab the left edge cuts, and the drawn area ends
// at the last tab wholly inside it.
TEST(TabLayout, NoTabIsShownCut) {
  const std::vector<std::int32_t> widths = {100, 80, 120, 90};  // starts 0, 100, 180, 300
  const struct {
    std::int32_t offset, area, want;
  } offsets[] = {
      {0, 200, 0},      // the first tab starts at the edge
      {100, 200, 100},  // a tab start already
      {130, 200, 180},  // the second tab cut: on to the third's start
      {1, 200, 100},    // the first tab cut by one pixel
      {310, 200, 390},  // the fourth cut: past its end, nothing cut
      {130, 60, 130},   // the cut tab is wider than the area: left as it was
      {400, 200, 400},  // past every tab
  };
  for (const auto& c : offsets) EXPECT_EQ(WholeTabOffset(c.offset, widths, c.area), c.want) << c.offset;

  const cRect area{20, 0, 320, 18};
  // Tabs at 20..120, 120..200, 200..320: all whole.
  EXPECT_EQ(ShownTabArea(area, {{20, 0, 120, 18}, {120, 0, 200, 18}, {200, 0, 320, 18}}), area);
  // The third reaches past the right edge: the drawn area ends where the second ends.
  EXPECT_EQ(ShownTabArea(area, {{20, 0, 120, 18}, {120, 0, 200, 18}, {200, 0, 330, 18}}), (cRect{20, 0, 200, 18}));
  // Tabs scrolled away on the left count for nothing.
  EXPECT_EQ(ShownTabArea(area, {{-80, 0, 20, 18}, {20, 0, 300, 18}, {300, 0, 400, 18}}), (cRect{20, 0, 300, 18}));
  // One tab wider than the area stays drawn, cut (nothing whole to end at).
  EXPECT_EQ(ShownTabArea(area, {{20, 0, 400, 18}}), area);
}

TEST(TabLayout, AdjustRect) {
  const cTabMetrics m = Metrics();  // r = 12 + 6 + 3 = 21, s = 3
  EXPECT_EQ(AdjustTabPageRect(m, false, false, {0, 0, 100, 100}), (cRect{3, 21, 97, 97}));
  EXPECT_EQ(AdjustTabPageRect(m, false, true, {3, 21, 97, 97}), (cRect{0, 0, 100, 100}));
  EXPECT_EQ(AdjustTabPageRect(m, true, false, {0, 0, 100, 100}), (cRect{0, 21, 100, 100}));
}

TEST(TabLayout, IndexesStayOnTheirTabsWhenATabMoves) {
  // Tabs A B C D E; each case moves one tab and follows the tab the index was on.
  struct Case {
    int to, from, index, expected;
  };
  const Case cases[] = {
      {3, 1, 1, 3},  // the moved tab itself
      {3, 1, 2, 1},  // across the moved tab's path forwards: C shifts left
      {3, 1, 3, 2},  // D, where the tab lands, shifts left
      {3, 1, 4, 4},  // beyond: unchanged
      {0, 3, 0, 1},  // moved before: A shifts right
      {0, 3, 2, 3},
      {1, 3, 0, 0},
      {2, 2, 2, 2},
      {2, 0, -1, -1},
  };
  for (const Case& c : cases) {
    // Reference: simulate the list.
    std::vector<int> tabs = {0, 1, 2, 3, 4};
    const int moved = tabs[c.from];
    tabs.erase(tabs.begin() + c.from);
    tabs.insert(tabs.begin() + c.to, moved);
    int reference = -1;
    for (int i = 0; i < 5; ++i)
      if (c.index >= 0 && tabs[i] == c.index) reference = i;
    EXPECT_EQ(reference, c.expected) << c.to << " " << c.from << " " << c.index;
    EXPECT_EQ(TabIndexAfterMove(c.index, c.to, c.from), c.expected) << c.to << " " << c.from << " " << c.index;
  }
}

TEST(TabLayout, PointerDistance) {
  EXPECT_EQ(TabPointerDistance({0, 0}, {3, 0}), 3);
  EXPECT_EQ(TabPointerDistance({0, 0}, {2, 3}), 3);  // 3.6 truncated: still no reorder
  EXPECT_EQ(TabPointerDistance({0, 0}, {0, 4}), 4);
  EXPECT_EQ(TabPointerDistance({10, 10}, {22, 26}), 20);
  EXPECT_EQ(TabPointerDistance({INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}), INT32_MAX);
}
