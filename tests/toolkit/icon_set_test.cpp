#include "toolkit/core/icon_set.h"

#include <gtest/gtest.h>

using Window::cIconInfo;
using Window::cIconInfoSet;
using Window::cIconStrip;

namespace {

// Strip bitmaps whose every pixel tells its column and the bitmap: 1 is 12 x 4, 2 is 18 x 6.
bool LoadStrip(Painter::cPicture& picture, std::int32_t number) {
  if (number != 1 && number != 2) return false;
  const int cell = number == 1 ? 4 : 6;
  if (!picture.Create32(cell * 3, cell)) return false;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) picture.SetPixel(cPoint{x, y}, 0xFF000000u | (number << 16) | x);
  }
  return true;
}

}  // namespace

TEST(IconSet, SeparatorsTakeNoCellAndEveryStripAddsASize) {
  const std::int32_t ids[] = {10, 0, 11, -1, 12};
  // A tool-bar table: the id is the first int32 of each 16-byte entry.
  const std::int32_t buttons[] = {12, 7, 7, 7, 0, 7, 7, 7, 10, 7, 7, 7, 13, 7, 7, 7};
  const cIconStrip strips[] = {
      {1, 4, ids, 5, 4},
      {99, 4, ids, 5, 4},  // a bitmap that loads from nowhere is skipped
      {2, 6, buttons, 4, 16},
  };
  cIconInfoSet set;
  ASSERT_TRUE(set.Load(strips, 3, LoadStrip));
  ASSERT_EQ(set.entries.size(), 4u);
  struct Expect {
    std::int32_t id;
    std::vector<Painter::Color> firstPixels;  // one per size, in strip order
  } expected[] = {
      {10, {0xFF010000u, 0xFF020006u}},  // cell 0 of strip 1, cell 1 of strip 2 (after a separator)
      {11, {0xFF010004u}},
      {12, {0xFF010008u, 0xFF020000u}},
  };
  for (std::size_t i = 0; i < 3; ++i) {
    const cIconInfo* entry = set.entries[i];
    EXPECT_EQ(entry->id, expected[i].id);
    ASSERT_EQ(entry->pictures.size(), expected[i].firstPixels.size()) << entry->id;
    for (std::size_t k = 0; k < entry->pictures.size(); ++k) {
      const Painter::cPicture& p = *entry->pictures[k];
      EXPECT_EQ(p.GetPixel(0, 0), expected[i].firstPixels[k]) << entry->id;
      EXPECT_EQ(p.width, k == 0 ? 4 : 6);
      EXPECT_EQ(p.GetPixel(p.width - 1, p.height - 1), expected[i].firstPixels[k] + std::uint32_t(p.width - 1));
    }
  }
  EXPECT_EQ(set.entries[3]->id, 13);
  ASSERT_EQ(set.entries[3]->pictures.size(), 1u);
  EXPECT_EQ(set.entries[3]->pictures[0]->GetPixel(0, 0), 0xFF02000Cu);

  // Loading again replaces the content.
  ASSERT_TRUE(set.Load(strips, 1, LoadStrip));
  EXPECT_EQ(set.entries.size(), 3u);
}

TEST(IconSet, NearestSizeAndScaledPicturesAreKept) {
  const std::int32_t ids[] = {5};
  const cIconStrip strips[] = {{1, 4, ids, 1, 4}, {2, 6, ids, 1, 4}};
  cIconInfoSet set;
  ASSERT_TRUE(set.Load(strips, 2, LoadStrip));
  cIconInfo* entry = set.Find(5);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->FindNearestSize(5, 5), entry->pictures[0]);  // a tie: the first wins
  EXPECT_EQ(entry->FindNearestSize(6, 5), entry->pictures[1]);
  EXPECT_EQ(entry->GetPictureForSize(4, 4), entry->pictures[0]);
  Painter::cPicture* big = entry->GetPictureForSize(12, 12);
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big->width, 12);
  EXPECT_EQ(entry->pictures.size(), 3u);
  EXPECT_EQ(entry->GetPictureForSize(12, 12), big);
  EXPECT_EQ(entry->pictures.size(), 3u);
  cIconInfo empty;
  EXPECT_EQ(empty.FindNearestSize(4, 4), nullptr);
  EXPECT_EQ(empty.GetPictureForSize(4, 4), nullptr);
}
