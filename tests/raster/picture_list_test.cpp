/*
 * Checks how a picture list is filled, by cutting a strip into slices or by inserting copies, and
 * which colours the swatch generator yields for each type number. The list tests give pictures
 * distinct pixels or widths, so a wrong offset or order shows up in the values read back.
 */
#include "raster/picture_list.h"

#include <gtest/gtest.h>

#include <cstring>

#include "raster/swatch.h"

using namespace Painter;

namespace {

TEST(PictureList, SlicesStripIntoEqualPictures) {
  cPicture strip;
  ASSERT_TRUE(strip.Create32(100, 20));
  // x * 256 + y differs for every pixel here because y stays below 256, so a slice cut from the
  // wrong column cannot match.
  for (std::int32_t y = 0; y < 20; ++y)
    for (std::int32_t x = 0; x < 100; ++x) strip.SetPixel({x, y}, 0xFF000000u | std::uint32_t(x * 256 + y));
  cPictureList list;
  EXPECT_TRUE(list.AddSlices(strip, 3));
  // Slice width is 100 / 3 = 33, so the slices start at columns 0, 33 and 66, and column 99 lands
  // in none.
  ASSERT_EQ(list.Size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    ASSERT_EQ(list[i].width, 33);
    ASSERT_EQ(list[i].height, 20);
    EXPECT_EQ(list[i].GetPixel(0, 0), strip.GetPixel(std::int32_t(i) * 33, 0));
    EXPECT_EQ(list[i].GetPixel(32, 19), strip.GetPixel(std::int32_t(i) * 33 + 32, 19));
  }
  // A count of zero succeeds and leaves the earlier slices in place.
  EXPECT_TRUE(list.AddSlices(strip, 0));
  EXPECT_EQ(list.Size(), 3u);
  cPictureList narrow;
  EXPECT_TRUE(narrow.AddSlices(strip, 150));  // wider than the picture: empty slices
  ASSERT_EQ(narrow.Size(), 150u);
  EXPECT_TRUE(narrow[149].IsEmpty());
}

TEST(PictureList, InsertCopyConverts) {
  cPicture a, b, indexed;
  ASSERT_TRUE(a.Create32(1, 1));
  ASSERT_TRUE(b.Create32(2, 1));
  ASSERT_TRUE(indexed.Create(3, 1, Indexed8));
  std::memset(indexed.pixels, 7, 4);
  cPictureList list;
  EXPECT_EQ(list.InsertCopy(0, a), 0u);
  EXPECT_EQ(list.InsertCopy(1, b), 1u);
  // Inserting at the front moves the others up, giving widths 3, 1, 2; the index 7 pixels become
  // opaque grey 0xFF070707.
  EXPECT_EQ(list.InsertCopy(0, indexed), 0u);
  ASSERT_EQ(list.Size(), 3u);
  EXPECT_EQ(list[0].format, Argb32);
  EXPECT_EQ(list[0].width, 3);
  EXPECT_EQ(list[0].GetPixel(2, 0), 0xFF070707u);
  EXPECT_EQ(list[1].width, 1);
  EXPECT_EQ(list[2].width, 2);
}

TEST(Swatch, CountsAndEntries) {
  struct Case {
    std::int32_t type;
    std::size_t count;
    // Index and expected colour, sampled where a pattern starts, repeats or ends.
    std::vector<std::pair<std::size_t, Color>> entries;
  } cases[] = {
      {SwatchMorlaven, 224,
       {{0, 0xFF000000}, {1, 0xFF000080}, {2, 0xFF008000}, {8, 0xFF000000}, {15, 0xFFFFFFFF},
        {16, 0xFF000000}, {17, 0xFF0F0F0F}, {31, 0xFFEFEFEF}, {32, 0xFFFF0000}, {47, 0xFFFF0000}}},
      {SwatchRgb, 64, {{0, 0xFF000000}, {1, 0xFF000055}, {4, 0xFF005500}, {63, 0xFFFFFFFF}}},
      {SwatchHsb, 128, {{15, 0xFFEFEFEF}, {16, 0xFFFFC0C0}}},
      {SwatchWebSafe, 288,
       {{5, 0xFF0000FF}, {6, 0xFF0000FF}, {7, 0xFF0000FF}, {8, 0xFF003300}, {287, 0xFFFFFFFF}}},
      {4, 0, {}},
  };
  // Starts non-empty, so the counts also prove that old entries are dropped, even for type 4,
  // which yields none.
  SwatchColorList list = {1, 2, 3};
  for (const auto& c : cases) {
    GenerateSwatchColors(list, c.type);
    ASSERT_EQ(list.size(), c.count) << c.type;
    for (const auto& [i, colour] : c.entries) EXPECT_EQ(list[i], colour) << c.type << " entry " << i;
    for (Color colour : list) EXPECT_EQ(colour >> 24, 255u);
  }
}

}  // namespace
