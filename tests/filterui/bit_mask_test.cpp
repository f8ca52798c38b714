// The quantize dialog's mapping of its 32 toggles onto the pixel-shaped mask: each
// row's position p is bit p of its channel byte (red 16-23, green 8-15, blue 0-7,
// alpha 24-31), while the ids run from bit 7 down to bit 0 of the row's id block.
#include <gtest/gtest.h>

#include "filterui/dialogs/bit_mask.h"

namespace {

constexpr std::int32_t kFirst = 41035;  // the id of IDC_BIT_00

TEST(BitMask, PositionsMapToTheirChannelBits) {
  const struct {
    int row, position;
    std::uint32_t bit;
    std::int32_t id;
  } cases[] = {
      {0, 0, 0x00010000u, kFirst + 7},  {0, 7, 0x00800000u, kFirst + 0},  {1, 0, 0x00000100u, kFirst + 15},
      {1, 7, 0x00008000u, kFirst + 8},  {2, 0, 0x00000001u, kFirst + 23}, {2, 7, 0x00000080u, kFirst + 16},
      {3, 0, 0x01000000u, kFirst + 31}, {3, 7, 0x80000000u, kFirst + 24},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BitMask::BitOf(c.row, c.position), c.bit) << c.row << "," << c.position;
    EXPECT_EQ(BitMask::ButtonId(kFirst, c.row, c.position), c.id) << c.row << "," << c.position;
  }
  EXPECT_EQ(BitMask::BitOf(4, 0), 0u);
  EXPECT_EQ(BitMask::BitOf(0, 8), 0u);
}

TEST(BitMask, ChecksAndMasksRoundTrip) {
  // The default mask: the rightmost (top-bit) button of red, green and blue, all alpha.
  auto checks = BitMask::ChecksOf(0xFF808080u);
  for (int r = 0; r < 3; ++r)
    for (int p = 0; p < 8; ++p) EXPECT_EQ(checks[r][p], p == 7) << r << "," << p;
  for (int p = 0; p < 8; ++p) EXPECT_TRUE(checks[3][p]);
  for (std::uint32_t mask : {0u, 0xFFFFFFFFu, 0x000000FFu, 0x12345678u, 0xFF808080u})
    EXPECT_EQ(BitMask::MaskOf(BitMask::ChecksOf(mask)), mask) << std::hex << mask;
}

}  // namespace
