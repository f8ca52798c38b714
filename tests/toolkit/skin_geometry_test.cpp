/*
 * Checks the pure geometry and number parsing behind several controls: the list insertion mark,
 * progress bar, angle dial, integer edit text and header columns. Each test passes literal
 * rectangles or values to a function and compares exact integer results, so no window or device
 * context is created. Tables of named cases hold the edge conditions. The tests share no state and
 * can run in any order.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "toolkit/core/edit_header_model.h"
#include "toolkit/core/skin/skin_parts.h"

using Skin::AngleDialGeometry;
using Skin::ListInsertMarkBand;
using Skin::ProgressDonePart;
using Window::cHeaderDrag;
using Window::cHeaderGeometry;

// The band lies inside the item: rows put it along the top or bottom edge, columns along the left
// or right. After the last item it hugs the far edge, so bottom 40 gives 38 to 40 and right 110
// gives 108 to 110. The top-only flag overrides both other flags.
TEST(ListInsertMark, TwoPixelBandBySideAndOrientation) {
  const cRect item(10, 20, 110, 40);
  struct Case {
    const char* name;
    bool afterLast, rows, topOnly;
    cRect band;
  } cases[] = {
      {"after the last item of a vertical list", true, true, false, cRect(10, 38, 110, 40)},
      {"after the last item in columns", true, false, false, cRect(108, 20, 110, 40)},
      {"before an item of a vertical list", false, true, false, cRect(10, 20, 110, 22)},
      {"before an item in columns", false, false, false, cRect(10, 20, 12, 40)},
      {"top only wins after the last item", true, false, true, cRect(10, 20, 110, 22)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ListInsertMarkBand(item, c.afterLast, c.rows, c.topOnly), c.band) << c.name;
}

// The right edge is 1 + 100 * position / (high - low), clamped to the inner rectangle. Position 60
// in 50..150 therefore gives 61, not 11. The full int range needs arithmetic wider than 32 bits.
TEST(ProgressBar, DonePartKeepsTheMinimumQuirkAndStaysInside) {
  const cRect inner(1, 1, 101, 9);  // a bar 102 wide
  struct Case {
    const char* name;
    int position, low, high, right;
  } cases[] = {
      {"half of 0..100", 50, 0, 100, 51},
      {"the minimum is not subtracted", 60, 50, 150, 61},
      {"full", 100, 0, 100, 101},
      {"past the maximum is clipped", 250, 0, 100, 101},
      {"below zero is empty", -30, 0, 100, 1},
      {"an empty range shows nothing", 40, 7, 7, 1},
      // 100 x 2147483647 / 4294967295 = 49.99...
      {"a wide range does not overflow", INT_MAX, INT_MIN, INT_MAX, 50},
  };
  for (const Case& c : cases) {
    const cRect done = ProgressDonePart(inner, c.position, c.low, c.high);
    EXPECT_EQ(done, cRect(1, 1, c.right, 9)) << c.name;
  }
}

TEST(AngleDial, GeometryFromTheSquareAtTheCorner) {
  // 41 x 30: a 30 x 30 square, centre (15, 15), radius 14.
  auto dial = AngleDialGeometry(cRect(0, 0, 41, 30), 90.0f, 0);
  EXPECT_EQ(dial.square, cRect(0, 0, 30, 30));
  EXPECT_EQ(dial.centre, (cPoint{15, 15}));
  EXPECT_EQ(dial.radius, 14);
  EXPECT_EQ(dial.point, (cPoint{15, 29}));  // angles grow clockwise: 90 points down
  EXPECT_EQ(dial.opposite, (cPoint{15, 1}));
  EXPECT_EQ(dial.dot, (cPoint{15, 15}));  // percent 0 puts the dot on the centre
  dial = AngleDialGeometry(cRect(0, 0, 41, 30), 0.0f, 50);
  EXPECT_EQ(dial.point, (cPoint{29, 15}));
  EXPECT_EQ(dial.opposite, (cPoint{1, 15}));
  EXPECT_EQ(dial.dot, (cPoint{22, 15}));  // D = 14 * 50 / 100 = 7
  // Here the width is the shorter side, so the square is 20 x 20 at the rectangle's own corner,
  // and its centre is (10 + 10, 20 + 10).
  dial = AngleDialGeometry(cRect(10, 20, 30, 60), 45.0f, 100);
  EXPECT_EQ(dial.square, cRect(10, 20, 30, 40));
  EXPECT_EQ(dial.centre, (cPoint{20, 30}));
  EXPECT_EQ(dial.radius, 9);
  EXPECT_EQ(dial.point, (cPoint{26, 36}));  // trunc(9 cos 45) = 6
}

// Parsing skips leading spaces, takes one optional sign and stops at the first non-digit. Text
// without digits gives 0, as does a null pointer, and values outside int stick at the nearest
// limit.
TEST(EditInt, LeadingDigitsWithSignAndSaturation) {
  struct Case {
    const char16_t* text;
    int value;
  } cases[] = {
      {u"42", 42},
      {u"", 0},
      {u"abc", 0},
      {u"12px", 12},
      {u"-45", -45},
      {u"  7", 7},
      {u"-", 0},
      {u"--3", 0},
      {u"2147483647", INT_MAX},
      {u"2147483648", INT_MAX},
      {u"-2147483648", INT_MIN},
      {u"-99999999999999999999", INT_MIN},
      {u"000123", 123},
  };
  for (const Case& c : cases) EXPECT_EQ(Window::ParseEditInt(c.text), c.value);
  EXPECT_EQ(Window::ParseEditInt(nullptr), 0);
}

TEST(HeaderGeometry, RectanglesHitsAndLiveWidths) {
  const std::vector<std::int32_t> widths{50, 80, 30};
  cHeaderGeometry still(widths, cHeaderDrag{});
  EXPECT_EQ(still.ColumnRect(0, 0, 20), cRect(0, 0, 50, 20));
  EXPECT_EQ(still.ColumnRect(1, 0, 20), cRect(50, 0, 130, 20));
  EXPECT_EQ(still.ColumnRect(2, 0, 20), cRect(130, 0, 160, 20));

  // The column edges are 50, 130 and 160. A divider is hit from two pixels left of its edge to one
  // pixel right, so 48 to 51 belong to column 0's divider.
  struct Case {
    const char* name;
    cPoint point;
    int kind, column;
  } cases[] = {
      {"boundary goes to the left column's divider", {50, 5}, 2, 0},
      {"two pixels left of the edge", {48, 5}, 2, 0},
      {"three pixels left is the column", {47, 5}, 1, 0},
      {"one pixel right of the edge", {51, 5}, 2, 0},
      {"two pixels right is the next column", {52, 5}, 1, 1},
      {"last divider", {161, 5}, 2, 2},
      {"past every column", {170, 5}, 0, -1},
      {"below the client", {50, 20}, 0, -1},
  };
  for (const Case& c : cases) {
    // 99 is no valid index here, so a hit that leaves the column unset fails.
    std::size_t column = 99;
    EXPECT_EQ(still.HitTest(c.point, 0, 20, column), c.kind) << c.name;
    // On a miss the column output is not checked; the -1 in the table is only a filler.
    if (c.kind != 0) {
      EXPECT_EQ(int(column), c.column) << c.name;
    }
  }

  // Column 1 dragged 100 pixels left: 0 wide, the next column follows.
  cHeaderGeometry dragged(widths, cHeaderDrag{true, 1, -100});
  EXPECT_EQ(dragged.ColumnRect(1, 0, 20), cRect(50, 0, 50, 20));
  EXPECT_EQ(dragged.ColumnRect(2, 0, 20), cRect(50, 0, 80, 20));
  EXPECT_EQ(Window::DraggedWidth(80, -100), 0);
  EXPECT_EQ(Window::DraggedWidth(80, 15), 95);
  // Widening saturates instead of wrapping to a negative width.
  EXPECT_EQ(Window::DraggedWidth(INT_MAX, 10), INT_MAX);
}
