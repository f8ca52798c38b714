#pragma once
// The quantize dialog's 32 toggles over one mask laid out like a pixel (bits 0-7
// blue, 8-15 green, 16-23 red, 24-31 alpha). Rows top to bottom: red, green, blue,
// alpha; the button at position p of a row (0 = leftmost) stands for bit p of its
// channel's byte, whatever its control id (ids run from bit 7 down to bit 0 of the
// row's id block, left to right).
#include <array>
#include <cstdint>

namespace BitMask {

inline constexpr int kRows = 4;
inline constexpr int kButtons = 8;

// The lowest mask bit of a row's byte: red 16, green 8, blue 0, alpha 24.
int RowShift(int row);
// The mask bit of a row's position.
std::uint32_t BitOf(int row, int position);
// The control id of a row's position, from the id of bit 0 (IDC_BIT_00).
std::int32_t ButtonId(std::int32_t firstId, int row, int position);
// The mask the check states make (checks[row][position]).
std::uint32_t MaskOf(const std::array<std::array<bool, kButtons>, kRows>& checks);
// The check states of a mask.
std::array<std::array<bool, kButtons>, kRows> ChecksOf(std::uint32_t mask);

}  // namespace BitMask
