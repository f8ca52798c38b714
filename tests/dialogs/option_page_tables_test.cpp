// The tables and small rules of the slide-show, save-format and background pages.
#include <gtest/gtest.h>

#include "dialogs/option_page_tables.h"

using namespace OptionModel;

// The rows go down the list, so a stored colour equal to several candidates gets the earliest one.
// The White and Black rows use 0xFF000001 and 0xFF000002 as background and foreground to keep the
// earlier choices from matching. The last row shows that alpha counts: 0x80808080 has Gray's
// channels but not its alpha.
TEST(OptionPageTables, SlideShowBackgroundTestsTheChoicesInListOrder) {
  struct cCase {
    std::uint32_t stored, background, foreground;
    std::int32_t choice;
  } cases[] = {
      {0xFF2E2E2E, 0xFF2E2E2E, 0xFF2E2E2E, SlideDefault},
      {0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000, SlideBackground},  // before "White"
      {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, SlideForeground},
      {0xFFFFFFFF, 0xFF000001, 0xFF000002, SlideWhite},
      {0xFF000000, 0xFF000001, 0xFF000002, SlideBlack},
      {0xFF808080, 0xFFFFFFFF, 0xFF000000, SlideGray},
      {0x80808080, 0xFFFFFFFF, 0xFF000000, SlideUserSelect},
  };
  for (const cCase& c : cases) EXPECT_EQ(SlideshowChoiceOf(c.stored, c.background, c.foreground), c.choice) << std::hex << c.stored;
  EXPECT_EQ(kSlideshowChoiceNames[SlideUserSelect], std::u16string_view(u"User Select"));
}

// The product is cut, not rounded: 2.555 seconds gives 255 and 0.999 gives 99. 99.99f lies just
// below 99.99, so the multiplication has to stay in float, where it rounds to 9999; in double it
// would be cut to 9998.
TEST(OptionPageTables, DurationsAreHundredthsTruncated) {
  struct cCase {
    float seconds;
    std::int32_t hundredths;
  } cases[] = {{2.5f, 250}, {1.0f, 100}, {3.0f, 300}, {0.1f, 10}, {99.99f, 9999}, {10.0f, 1000}, {2.555f, 255}, {0.999f, 99}};
  for (const cCase& c : cases) EXPECT_EQ(SecondsToHundredths(c.seconds), c.hundredths) << c.seconds;
}

// Unlisted values take the last item: 20 colours give index 7, and format value 4 shares index 4
// with the listed 5.
TEST(OptionPageTables, ListItemsOfStoredValuesFallBackToTheLastItem) {
  struct cCase {
    std::int32_t colors;
    std::size_t index;
  } colors[] = {{2, 0}, {64, 5}, {256, 7}, {20, 7}, {0, 7}, {-1, 7}};
  for (const cCase& c : colors) EXPECT_EQ(GifColorIndex(c.colors), c.index) << c.colors;
  struct cFormatCase {
    std::int32_t value;
    std::size_t index;
  } formats[] = {{0, 0}, {1, 1}, {3, 3}, {5, 4}, {4, 4}, {7, 4}};
  for (const cFormatCase& c : formats) EXPECT_EQ(PreferredFormatIndex(c.value), c.index) << c.value;
  EXPECT_EQ(OpaqueMatchColor(0x80102030u), 0xFF102030u);
  EXPECT_EQ(OpaqueMatchColor(0x00FFFFFFu), 0xFFFFFFFFu);
}

TEST(OptionPageTables, GridPresetsMatchBothColoursAndDrawFourPixelCells) {
  EXPECT_EQ(FindGridPreset(0xFFFFFFFF, 0xFFCCCCCC), -1) << "the factory grid";
  EXPECT_EQ(FindGridPreset(0xFFAAAAAA, 0xFF444444), 1);
  EXPECT_EQ(FindGridPreset(0xFF444444, 0xFFAAAAAA), -1) << "the order counts";
  EXPECT_EQ(FindGridPreset(0xFFFFD2FD, 0xFFFFFFFF), 10);
  EXPECT_EQ(GridPresetTable()[4].a, 0xFFDDE9D2u);
  Painter::cPicture picture;
  const cGridPreset& gray = GridPresetTable()[1];
  MakeGridPresetPicture(picture, gray);
  ASSERT_EQ(picture.width, 16);
  ASSERT_EQ(picture.height, 16);
  struct cPixel {
    int x, y;
    std::uint32_t color;
  } pixels[] = {{0, 0, gray.a}, {3, 3, gray.a}, {4, 0, gray.b}, {0, 4, gray.b}, {4, 4, gray.a}, {15, 15, gray.a}, {12, 8, gray.b}};
  // A pixel has colour a when x/4 + y/4 is even: (12,8) gives 3 + 2 = 5, hence b.
  for (const cPixel& p : pixels) {
    EXPECT_EQ(picture.GetPixel(p.x, p.y), p.color) << p.x << "," << p.y;
  }
}

// With boxes 0 and 2 both checked the result is 2; the second argument counts only when no box is
// checked.
TEST(OptionPageTables, LastCheckedProgramWinsAndNoneKeepsTheStoredOne) {
  EXPECT_EQ(CheckedProgramIndex({false, false, false, false}, 2), 2);
  EXPECT_EQ(CheckedProgramIndex({true, false, false, false}, 2), 0);
  EXPECT_EQ(CheckedProgramIndex({true, false, true, false}, 0), 2);
  EXPECT_EQ(CheckedProgramIndex({false, false, false, true}, 1), 3);
}
