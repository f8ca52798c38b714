#include "toolkit/controls/list_box_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using Window::cListGeometry;
using Window::cListItemRects;

cListGeometry GridGeometry(bool textBelow, bool checks) {
  cListGeometry g;
  g.mode = Window::kListThumbnails;
  g.textBelow = textBelow;
  g.checkBoxes = checks;
  g.textLines = 2;
  g.lineHeight = 16;
  g.cell = {40, 50};
  g.imageArea = {30, 36};
  g.image = {20, 24};
  g.viewWidth = 130;  // 3 columns
  return g;
}

struct GeometryCase {
  const char* name;
  cListGeometry g;
  std::int64_t index;
  cListItemRects expected;
};

TEST(ListBoxGeometry, ItemRectanglesOfEveryView) {
  cListGeometry list;
  list.mode = Window::kListList;
  list.lineHeight = 16;
  list.cell = {999, 999};  // the list view reads the configured cell
  list.configuredCell = {60, 0};
  list.smallImage = {16, 16};
  list.viewWidth = 130;
  cListGeometry report;
  report.mode = Window::kListReport;
  report.lineHeight = 16;
  report.reportRowHeight = 20;
  report.reportAreaHeight = 18;
  report.reportImageSize = 16;
  report.clientLeft = 0;
  report.clientRight = 300;
  cListGeometry header = report;
  header.hasHeader = true;
  header.headerTotalWidth = 250;
  header.checkBoxes = true;
  cListGeometry icons = GridGeometry(false, false);
  icons.mode = Window::kListIcons;
  const GeometryCase cases[] = {
      {"grid", GridGeometry(false, false), 4,
       {{40, 50, 80, 100}, {45, 57, 75, 93}, {50, 63, 70, 87}, {50, 87, 70, 87}, {50, 63, 50, 63}}},
      {"icons", icons, 0, {{0, 0, 40, 50}, {5, 7, 35, 43}, {10, 13, 30, 37}, {10, 37, 30, 37}, {10, 13, 10, 13}}},
      {"grid text below", GridGeometry(true, true), 4,
       {{40, 84, 80, 168}, {45, 91, 75, 161}, {50, 97, 70, 121}, {45, 123, 75, 161}, {50, 97, 66, 113}}},
      {"list", list, 3, {{60, 20, 120, 40}, {62, 22, 119, 40}, {62, 23, 78, 39}, {80, 23, 118, 39}, {62, 23, 62, 23}}},
      {"report", report, 2, {{0, 40, 300, 60}, {1, 41, 300, 59}, {1, 42, 17, 58}, {19, 41, 300, 58}, {1, 42, 1, 42}}},
      {"report with header", header, 2,
       {{0, 40, 250, 60}, {1, 41, 250, 59}, {1, 42, 17, 58}, {19, 41, 250, 58}, {1, 42, 17, 58}}},
  };
  for (const GeometryCase& c : cases) {
    SCOPED_TRACE(c.name);
    const cListItemRects r = Window::ListItemRects(c.g, c.index, Window::ListColumnCount(c.g));
    EXPECT_EQ(r.cell, c.expected.cell);
    EXPECT_EQ(r.imageArea, c.expected.imageArea);
    EXPECT_EQ(r.image, c.expected.image);
    EXPECT_EQ(r.text, c.expected.text);
    EXPECT_EQ(r.check, c.expected.check);
  }
}

// The rows a paint of content rows [top, bottom) walks: a report row is one item, even when
// the view is wide enough for several grid cells (a scrolled history list drew nothing).
TEST(ListBoxGeometry, RowRangeOfAScrolledReportHoldsTheItemsInView) {
  cListGeometry report;
  report.mode = Window::kListReport;
  report.reportRowHeight = 17;
  report.cell = {64, 64};
  report.viewWidth = 191;  // three grid cells across
  cListGeometry grid = GridGeometry(false, false);
  struct cCase {
    const char* name;
    cListGeometry g;
    std::int32_t top, bottom;
    std::int64_t first, last;
  } cases[] = {
      {"report at the top", report, 0, 24, 0, 2},
      {"report scrolled to its last rows", report, 197, 221, 11, 13},
      {"grid of three columns, second row", grid, 50, 100, 3, 6},
  };
  for (const cCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::int64_t first = -1, last = -1;
    Window::ListRowRange(c.g, Window::ListColumnCount(c.g), 13, c.top, c.bottom, first, last);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(last, c.last);
  }
}

TEST(ListBoxGeometry, ColumnCountAndContentSize) {
  cListGeometry g = GridGeometry(false, false);
  g.viewWidth = 200;  // 5 columns of 40
  EXPECT_EQ(Window::ListColumnCount(g), 5);
  // The grid's content width is (n mod C) cells: 10 items give 0, 3 give three cells.
  EXPECT_EQ(Window::ListContentSize(g, 10, 5, 17, false, 0), (cPoint{0, 100}));
  EXPECT_EQ(Window::ListContentSize(g, 3, 5, 17, false, 0), (cPoint{120, 50}));
  EXPECT_EQ(Window::ListContentSize(g, 11, 5, 17, false, 0), (cPoint{40, 150}));
  g.viewWidth = 30;  // narrower than a cell
  EXPECT_EQ(Window::ListColumnCount(g), 1);
  cListGeometry list;
  list.mode = Window::kListList;
  list.lineHeight = 16;
  list.viewWidth = 500;
  EXPECT_EQ(Window::ListColumnCount(list), 1);  // no configured cell yet
  list.configuredCell = {100, 0};
  EXPECT_EQ(Window::ListColumnCount(list), 5);
  EXPECT_EQ(Window::ListContentSize(list, 11, 5, 17, false, 0), (cPoint{483, 60}));
  cListGeometry report;
  report.mode = Window::kListReport;
  report.reportRowHeight = 21;
  report.viewWidth = 300;
  EXPECT_EQ(Window::ListContentSize(report, 100000, 1, 17, false, 0), (cPoint{283, 2100000}));
  EXPECT_EQ(Window::ListContentSize(report, 4, 1, 17, true, 640), (cPoint{640, 84}));
  EXPECT_EQ(Window::TabletRowHeight(21, true), 31);
  EXPECT_EQ(Window::TabletRowHeight(21, false), 21);
}

TEST(ListBoxGeometry, ItemFromPointHitsOnlyImageAreas) {
  const cListGeometry g = GridGeometry(false, false);
  EXPECT_EQ(Window::ListItemFromPoint(g, 6, {45, 57}), 4);
  EXPECT_EQ(Window::ListItemFromPoint(g, 6, {74, 92}), 4);
  EXPECT_EQ(Window::ListItemFromPoint(g, 6, {75, 60}), -1);  // right edge excluded
  EXPECT_EQ(Window::ListItemFromPoint(g, 6, {42, 60}), -1);  // beside the area
  EXPECT_EQ(Window::ListItemFromPoint(g, 4, {45, 57}), -1);  // beyond the last item
  EXPECT_EQ(Window::ListItemFromPoint(g, 6, {-1, 10}), -1);
  EXPECT_EQ(Window::ListItemFromPoint(g, 6, {125, 10}), -1);  // beyond the third column
  // Image areas wider than their cells overlap their neighbours: the first item wins.
  cListGeometry wide = g;
  wide.imageArea = {50, 36};  // item 0 {-5, 7, 45, 43}, item 1 {35, 7, 85, 43}
  EXPECT_EQ(Window::ListItemFromPoint(wide, 6, {40, 20}), 0);
  EXPECT_EQ(Window::ListItemFromPoint(wide, 6, {46, 20}), 1);
  // Every item of every view answers its own area's corners, item by item.
  for (std::int32_t mode = 0; mode < 4; ++mode) {
    cListGeometry v = g;
    v.mode = mode;
    v.configuredCell = {60, 0};
    v.reportRowHeight = 20;
    v.reportAreaHeight = 18;
    v.clientRight = 1000;
    v.viewWidth = 1000;  // 25 grid columns, 16 list columns
    const std::int32_t columns = Window::ListColumnCount(v);
    for (std::int64_t i = 0; i < 60; ++i) {
      const cRect a = Window::ListItemRects(v, i, columns).imageArea;
      EXPECT_EQ(Window::ListItemFromPoint(v, 60, {a.left, a.top}), i) << mode;
      EXPECT_EQ(Window::ListItemFromPoint(v, 60, {a.right - 1, a.bottom - 1}), i) << mode;
    }
  }
}

TEST(ListBoxNavigation, KeysMoveTheCurrentIndex) {
  struct Case {
    std::uint32_t key;
    std::int64_t c, n;
    bool report;
    std::int64_t expected;
  };
  const std::uint32_t prior = 0x21, next = 0x22, end = 0x23, home = 0x24, left = 0x25, up = 0x26, right = 0x27,
                      down = 0x28;
  // Four columns, pages of five items.
  const Case cases[] = {
      {home, 7, 10, false, 0},   {end, 2, 10, false, 9},    {left, 5, 10, false, 4},   {left, 0, 10, false, 0},
      {left, -1, 10, false, 9},  {left, 42, 10, false, 9},  {right, 5, 10, false, 6},  {right, 9, 10, false, 9},
      {right, -1, 10, false, 0}, {up, 5, 10, false, 1},     {up, 3, 10, false, 3},     {up, -1, 10, false, -1},
      {down, 5, 10, false, 9},   {down, 6, 10, false, 6},   {down, -1, 10, false, -1}, {up, 5, 10, true, 4},
      {up, -1, 10, true, 9},     {down, 5, 10, true, 6},    {down, -1, 10, true, 0},   {down, 9, 10, true, 9},
      {next, 2, 10, true, 7},    {next, 6, 10, true, 9},    {next, 5, 10, true, 9},    {prior, 7, 10, true, 2},   {prior, 4, 10, true, 0},
      {next, 4, 10, false, 9},   {prior, 5, 10, false, 0},
      // The first item of the second row goes up to the first of the first row.
      {up, 4, 10, false, 0},     {down, 5, 9, false, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << c.key << " from " << c.c << " report " << c.report);
    EXPECT_EQ(Window::ListNavigate(c.key, c.c, c.n, 4, 5, c.report), c.expected);
  }
}

TEST(ListBoxNavigation, EnsureVisibleAndZoomSteps) {
  EXPECT_EQ(Window::EnsureVisibleAxis(10, 30, 20, 120), 10);    // above: to its top
  EXPECT_EQ(Window::EnsureVisibleAxis(40, 60, 20, 120), 20);    // inside: stays
  EXPECT_EQ(Window::EnsureVisibleAxis(110, 130, 20, 120), 30);  // below: bottom aligned
  EXPECT_EQ(Window::EnsureVisibleAxis(50, 200, 20, 120), 50);   // taller than the view: top
  EXPECT_EQ(Window::ListZoomHeight(64, -120), 56);
  EXPECT_EQ(Window::ListZoomHeight(20, -1), 16);
  EXPECT_EQ(Window::ListZoomHeight(16, -120), -1);
  EXPECT_EQ(Window::ListZoomHeight(252, 120), 256);
  EXPECT_EQ(Window::ListZoomHeight(256, 120), -1);
  EXPECT_EQ(Window::ListZoomHeight(64, 0), -1);
}

// The report view in whole rows of 20: the end of the content padded so the last
// position is a row boundary, and positions rounded to rows.
TEST(ListBoxNavigation, ReportScrollsInWholeRows) {
  struct cHeight {
    std::int32_t height, view, row, expected;
  } heights[] = {
      {100, 120, 20, 100},  // fits: no scrolling, nothing added
      {200, 100, 20, 200},  // the last position 100 is five rows already
      {210, 100, 20, 220},  // 110 to the end: six rows, 120
      {21, 20, 20, 40},     // one pixel past the view: a whole row more
      {205, 100, 0, 205},   // no row height: as it was
  };
  for (const cHeight& c : heights)
    EXPECT_EQ(Window::WholeRowHeight(c.height, c.view, c.row), c.expected)
        << c.height << " in " << c.view << " by " << c.row;
  struct cPosition {
    std::int32_t position, row;
    bool up;
    std::int32_t expected;
  } positions[] = {
      {0, 20, true, 0},   {1, 20, true, 20},   {20, 20, true, 20},  {21, 20, true, 40},
      {9, 20, false, 0},  {10, 20, false, 20}, {29, 20, false, 20}, {30, 20, false, 40},
      {-5, 20, true, 0},  {37, 0, true, 37},   {2, 5, false, 0},    {3, 5, false, 5},
  };
  for (const cPosition& c : positions)
    EXPECT_EQ(Window::WholeRowPosition(c.position, c.row, c.up), c.expected)
        << c.position << " by " << c.row << (c.up ? " up" : " nearest");
}

TEST(ListBoxTypeAhead, SameLetterCyclesAndWordsMatchPrefixes) {
  const std::vector<std::u16string> texts = {u"apple", u"Banana", u"berry", u"Bob", u"b", u"cherry"};
  auto text = [&](std::int64_t i) {
    return std::pair<const char16_t*, std::int64_t>{texts[std::size_t(i)].c_str(), std::int64_t(texts[std::size_t(i)].size())};
  };
  const std::int64_t n = std::int64_t(texts.size());
  EXPECT_EQ(Window::FindItemByPrefixIn(u"b", 1, n, -1, text), 1);
  EXPECT_EQ(Window::FindItemByPrefixIn(u"b", 1, n, 1, text), 2);
  EXPECT_EQ(Window::FindItemByPrefixIn(u"bb", 2, n, 1, text), 2);  // same letter: one after current
  EXPECT_EQ(Window::FindItemByPrefixIn(u"b", 1, n, 4, text), 1);   // wraps
  EXPECT_EQ(Window::FindItemByPrefixIn(u"bo", 2, n, 1, text), 3);  // a word starts at the current
  EXPECT_EQ(Window::FindItemByPrefixIn(u"BE", 2, n, 2, text), 2);
  EXPECT_EQ(Window::FindItemByPrefixIn(u"bob", 3, n, 4, text), 3);
  EXPECT_EQ(Window::FindItemByPrefixIn(u"bobs", 4, n, 0, text), n);  // longer than every text
  EXPECT_EQ(Window::FindItemByPrefixIn(u"x", 1, n, 0, text), n);
  EXPECT_EQ(Window::FindItemByPrefixIn(u"b", 1, 0, -1, text), 0);
  EXPECT_FALSE(Window::TypeAheadEqual(u'\u00C4', u'\u00E4'));  // only ASCII letters fold
  EXPECT_TRUE(Window::TypeAheadEqual(u'Q', u'q'));
}

TEST(ListBoxSort, ColumnTextOrder) {
  EXPECT_EQ(Window::CompareOptionalTexts(nullptr, nullptr), 0);
  EXPECT_EQ(Window::CompareOptionalTexts(nullptr, u""), -1);
  EXPECT_EQ(Window::CompareOptionalTexts(u"", nullptr), 1);
  EXPECT_EQ(Window::CompareOptionalTexts(u"abc", u"ABC"), 0);
  EXPECT_LT(Window::CompareOptionalTexts(u"ab", u"abc"), 0);
  EXPECT_GT(Window::CompareOptionalTexts(u"b", u"A"), 0);
  // Folded to lower case, as the run time does: '_' (0x5F) sorts before 'a'.
  EXPECT_LT(Window::CompareOptionalTexts(u"_", u"A"), 0);
}

// The partition step as written, always recursing on the left part.
void ReferenceSort(std::vector<std::pair<int, int>>& v, int first, int last, bool descending) {
  while (last - first > 1) {
    int block = first;
    for (int e = first + 1; e < last; ++e) {
      const int order = v[first].first < v[e].first ? -1 : (v[first].first > v[e].first ? 1 : 0);
      if (descending ? order < 0 : order > 0) std::swap(v[++block], v[e]);
    }
    std::swap(v[first], v[block]);
    if (block > first) ReferenceSort(v, first, block, descending);
    first = block + 1;
  }
}

TEST(ListBoxSort, QuickSortMatchesThePartitionOrderIncludingTies) {
  std::mt19937 random(49);
  for (bool descending : {false, true}) {
    for (int round = 0; round < 20; ++round) {
      std::vector<std::pair<int, int>> items;
      const int n = 1 + int(random() % 300);
      for (int i = 0; i < n; ++i) items.push_back({int(random() % 12), i});  // many ties
      std::vector<std::pair<int, int>> expected = items;
      ReferenceSort(expected, 0, n, descending);
      auto compare = [](const std::pair<int, int>& a, const std::pair<int, int>& b, int) {
        return a.first < b.first ? -1 : (a.first > b.first ? 1 : 0);
      };
      Window::QuickSortItems(items.data(), items.data() + n, compare, 0, descending);
      ASSERT_EQ(items, expected);
      EXPECT_TRUE(std::is_sorted(items.begin(), items.end(), [&](auto& a, auto& b) {
        return descending ? a.first > b.first : a.first < b.first;
      }));
    }
  }
  // Already ordered input in the opposite direction keeps the stack shallow.
  std::vector<int> big(200000);
  for (int i = 0; i < int(big.size()); ++i) big[std::size_t(i)] = i;
  auto compareInt = [](int a, int b, int) { return a < b ? -1 : (a > b ? 1 : 0); };
  Window::QuickSortItems(big.data(), big.data() + 2000, compareInt, 0, true);
  EXPECT_EQ(big[0], 1999);
  EXPECT_EQ(big[1999], 0);
}

TEST(ListBoxItems, MoveTakenKeepsOrderAndFollowsTheCurrent) {
  struct Case {
    std::vector<int> taken;
    std::int64_t target, follow;
    std::vector<int> expected;
    std::int64_t followed;
  };
  const Case cases[] = {
      {{1, 3}, 5, 3, {0, 2, 4, 1, 3, 5}, 4},
      {{1, 3}, -1, 2, {0, 2, 4, 5, 1, 3}, 1},
      {{4, 5}, 0, 0, {4, 5, 0, 1, 2, 3}, 2},
      {{0, 5}, 99, 5, {1, 2, 3, 4, 0, 5}, 5},
      {{2}, 3, 9, {0, 1, 2, 3, 4, 5}, -1},
      {{}, 2, 1, {0, 1, 2, 3, 4, 5}, 1},
  };
  for (const Case& c : cases) {
    std::vector<int> items = {0, 1, 2, 3, 4, 5};
    auto taken = [&](int v) { return std::find(c.taken.begin(), c.taken.end(), v) != c.taken.end(); };
    const std::int64_t followed = Window::MoveTakenTo(items, c.target, c.follow, taken);
    EXPECT_EQ(items, c.expected);
    EXPECT_EQ(followed, c.followed);
  }
}

}  // namespace

// A caption of two lines in a box 60 pixels wide, each letter 6 pixels (ten to a line): a
// name breaks after its own parts, never inside a run of letters and digits; what does
// not fit is left whole on its line to be cut with "...".
TEST(ListBoxCaption, NamesBreakBetweenTheirPartsNotInsideAWord) {
  const auto measure = [](std::u16string_view text) { return std::int32_t(text.size()) * 6; };
  struct cCase {
    const char16_t* text;
    std::int32_t lines;
    std::vector<std::u16string> expected;
    bool whole;
  };
  const cCase cases[] = {
      {u"a.jpg", 2, {u"a.jpg"}, true},
      {u"0123456789", 2, {u"0123456789"}, true},  // exactly a line
      {u"stripes_h_q100.jpg", 2, {u"stripes_h_", u"q100.jpg"}, true},
      {u"holiday 2024.jpg", 2, {u"holiday", u"2024.jpg"}, true},  // the blank goes
      {u"my-cat-2024.png", 2, {u"my-cat-", u"2024.png"}, true},
      // A word wider than a line: no place to break, cut on its line.
      {u"abcdefghijklmnop.jpg", 2, {u"abcdefghijklmnop.jpg"}, false},
      // The rest wider than the last line.
      {u"a_b_c_defghijklmnopqrs.jpg", 2, {u"a_b_c_", u"defghijklmnopqrs.jpg"}, false},
      {u"stripes_h_q100.jpg", 1, {u"stripes_h_q100.jpg"}, false},
      {u"one_two_three_four_five", 3, {u"one_two_", u"three_", u"four_five"}, true},
  };
  for (const cCase& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    const Window::cCaptionLines got = Window::CaptionLines(c.text, 60, c.lines, measure);
    EXPECT_EQ(got.lines, c.expected);
    EXPECT_EQ(got.whole, c.whole);
  }
}
