/*
 * Checks the tables built from colour and alpha stops, and how a stop moves within its list. A
 * stop at position p takes effect at index n * p / 255, rounded down, in a table of n entries, and
 * ramps between stops use integer arithmetic, so the expected values are exact. Colour and alpha
 * are worked out from separate lists and meet in one entry, with alpha in the top byte.
 */
#include <gtest/gtest.h>

#include <vector>

#include "raster/gradation.h"

using namespace Painter;

namespace {

int Grey(std::uint32_t e) { return int(e & 0xFF); }
int Alpha(std::uint32_t e) { return int(e >> 24); }

std::vector<std::uint32_t> Table(const cGradation& g, std::size_t n) {
  // The fill value makes an entry that BuildTable leaves unwritten show up as a mismatch.
  std::vector<std::uint32_t> t(n, 0x12345678u);
  EXPECT_TRUE(g.BuildTable(t));
  return t;
}

TEST(Gradation, DefaultIsWhiteToBlackOpaque) {
  cGradation g;
  ASSERT_EQ(g.ColorPoints.size(), 2u);
  EXPECT_EQ(g.ColorPoints[0], (cGradation::cColorStop{0, 0xFFFFFF, 0}));
  EXPECT_EQ(g.ColorPoints[1], (cGradation::cColorStop{255, 0x000000, 0}));
  ASSERT_EQ(g.AlphaPoints.size(), 1u);
  EXPECT_EQ(g.AlphaPoints[0].Packed(), 0xFF00);
}

TEST(Gradation, DefaultTable256NeverReachesBlack) {
  const auto t = Table(cGradation{}, 256);
  for (int k = 0; k < 256; ++k) {
    // The black stop falls on index 256 * 255 / 255 = 256, one past the table, so the ramp is cut
    // off before it: at k = 255 the grey is 255 - 65025 / 256 = 255 - 254 = 1.
    const int grey = 255 - 255 * k / 256;
    ASSERT_EQ(t[k], 0xFF000000u | grey * 0x010101u) << k;
  }
  EXPECT_EQ(Grey(t[0]), 255);
  EXPECT_EQ(Grey(t[1]), 255);
  EXPECT_EQ(Grey(t[128]), 128);
  EXPECT_EQ(Grey(t[255]), 1);
}

TEST(Gradation, DefaultTable100RampsOverEveryEntry) {
  const auto t = Table(cGradation{}, 100);
  for (int k = 0; k < 100; ++k) ASSERT_EQ(Grey(t[k]), 255 - 255 * k / 100) << k;
  EXPECT_EQ(Grey(t[99]), 3);
}

TEST(Gradation, IndexRulesPlaceStopsAtNTimesPOver255) {
  // Stops at 51 (index 2 in a table of 10) and 153 (index 6): entries 0..1 take
  // the first colour, 2..5 ramp, 6..9 take the last.
  cGradation g;
  g.ColorPoints = {{51, 0x000000, 0}, {153, 0x0000C8, 0}};
  const auto t = Table(g, 10);
  const int expected[10] = {0, 0, 0, 50, 100, 150, 200, 200, 200, 200};
  for (int k = 0; k < 10; ++k) EXPECT_EQ(Grey(t[k]), expected[k]) << k;
  // Each lane ramps on its own, with truncation towards zero for falling values.
  g.ColorPoints = {{0, 0x0A00FF, 0}, {255, 0x000A00, 0}};
  const auto u = Table(g, 4);
  // red 10 -> 0, green 0 -> 10, blue 255 -> 0 over 4 entries.
  const std::uint32_t lanes[4] = {0xFF0A00FFu, 0xFF0802C0u, 0xFF050580u, 0xFF030740u};
  // Red at k = 1 is 10 + (-10 / 4) = 10 - 2 = 8; rounding down would give 7.
  for (int k = 0; k < 4; ++k) EXPECT_EQ(u[k], lanes[k]) << k;
}

TEST(Gradation, AlphaStopsAndTheirAbsence) {
  cGradation g;
  g.AlphaPoints = {{0, 255}, {255, 0}};
  auto t = Table(g, 256);
  for (int k = 0; k < 256; ++k) ASSERT_EQ(Alpha(t[k]), 255 - 255 * k / 256) << k;
  EXPECT_EQ(Alpha(t[255]), 1);

  g.AlphaPoints.clear();
  t = Table(g, 64);
  for (auto e : t) ASSERT_EQ(Alpha(e), 0);
  EXPECT_EQ(Grey(t[0]), 255);  // colours are still there

  // With no colour stops the colour lanes are black, while the single alpha stop still fills each
  // entry: 77 is 0x4D.
  g.ColorPoints.clear();
  g.AlphaPoints = {{0, 77}};
  t = Table(g, 16);
  for (auto e : t) ASSERT_EQ(e, 0x4D000000u);
}

TEST(Gradation, SingleStopsGiveUniformTables) {
  cGradation g;
  g.ColorPoints = {{128, 0xFF123456, 1}};  // top byte ignored
  // A lone stop fills the whole table wherever it sits, so positions 128 and 200 have no effect.
  g.AlphaPoints = {{200, 9}};
  for (auto e : Table(g, 37)) ASSERT_EQ(e, 0x09123456u);
}

TEST(Gradation, EqualPositionsJump) {
  cGradation g;
  // Of two stops on one index the later one sets the entry. The ramp before it gets as far as 127
  // * 255 / 128 = 253.
  g.ColorPoints = {{0, 0x000000, 0}, {128, 0x0000FF, 0}, {128, 0x00FF00, 0}, {255, 0x00FF00, 0}};
  const auto t = Table(g, 256);  // index(128) = 256 * 128 / 255 = 128
  EXPECT_EQ(t[127] & 0xFFFFFF, std::uint32_t(127 * 255 / 128));  // ramp short of blue
  EXPECT_EQ(t[128] & 0xFFFFFF, 0x00FF00u);                        // jumps straight to green
}

TEST(Gradation, EmptyTableIsLeftAlone) {
  std::vector<std::uint32_t> t;
  EXPECT_TRUE(cGradation{}.BuildTable(t));
  EXPECT_TRUE(t.empty());
}

TEST(Gradation, RepositionKeepsOrderAndNeverPassesAnEqualNeighbour) {
  struct Case {
    std::size_t index;
    std::uint8_t q;
    std::size_t place;
    std::vector<int> positions;  // afterwards
    std::vector<std::uint32_t> colours;
  };
  // The returned place is the stop's new index. Moving stop 0 to 200 passes 128 and gives 1;
  // moving stop 2 to 0 halts behind the stop already at 0, also giving 1. Both lists must follow
  // the same rule.
  const Case cases[] = {
      {1, 200, 1, {0, 200, 255}, {0xA, 0xB, 0xC}},
      {1, 255, 1, {0, 255, 255}, {0xA, 0xB, 0xC}},
      {0, 200, 1, {128, 200, 255}, {0xB, 0xA, 0xC}},
      {2, 0, 1, {0, 0, 128}, {0xA, 0xC, 0xB}},
      {2, 100, 1, {0, 100, 128}, {0xA, 0xC, 0xB}},
      {0, 0, 0, {0, 128, 255}, {0xA, 0xB, 0xC}},
      {1, 128, 1, {0, 128, 255}, {0xA, 0xB, 0xC}},
  };
  for (const Case& c : cases) {
    cGradation g;
    g.ColorPoints = {{0, 0xA, 0}, {128, 0xB, 0}, {255, 0xC, 0}};
    g.AlphaPoints = {{0, 0xA}, {128, 0xB}, {255, 0xC}};
    EXPECT_EQ(g.RepositionColorStop(c.index, c.q), c.place) << c.index << "->" << int(c.q);
    EXPECT_EQ(g.RepositionAlphaStop(c.index, c.q), c.place) << c.index << "->" << int(c.q);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(g.ColorPoints[i].Position, c.positions[i]);
      EXPECT_EQ(g.ColorPoints[i].Color, c.colours[i]);
      EXPECT_EQ(g.AlphaPoints[i].Position, c.positions[i]);
      EXPECT_EQ(g.AlphaPoints[i].Alpha, c.colours[i]);
    }
  }
}

TEST(Gradation, ClearEmptiesBothLists) {
  cGradation g;
  g.Clear();
  EXPECT_TRUE(g.ColorPoints.empty());
  EXPECT_TRUE(g.AlphaPoints.empty());
  // Capacity 0 shows that the storage is released too, not just the elements.
  EXPECT_EQ(g.ColorPoints.capacity(), 0u);
  const auto t = Table(g, 3);
  for (auto e : t) EXPECT_EQ(e, 0u);  // black, then transparent
}

}  // namespace
