#include "filterui/dialogs/bit_mask.h"

namespace BitMask {

int RowShift(int row) {
  static const int shifts[kRows] = {16, 8, 0, 24};
  return row >= 0 && row < kRows ? shifts[row] : 0;
}

std::uint32_t BitOf(int row, int position) {
  if (row < 0 || row >= kRows || position < 0 || position >= kButtons) return 0;
  return std::uint32_t(1) << (RowShift(row) + position);
}

std::int32_t ButtonId(std::int32_t firstId, int row, int position) {
  // The id block of row r holds bits 8r..8r+7 of the id numbering; the leftmost
  // button carries the block's highest id.
  return firstId + kButtons * row + (kButtons - 1 - position);
}

std::uint32_t MaskOf(const std::array<std::array<bool, kButtons>, kRows>& checks) {
  std::uint32_t mask = 0;
  for (int r = 0; r < kRows; ++r)
    for (int p = 0; p < kButtons; ++p)
      if (checks[std::size_t(r)][std::size_t(p)]) mask |= BitOf(r, p);
  return mask;
}

std::array<std::array<bool, kButtons>, kRows> ChecksOf(std::uint32_t mask) {
  std::array<std::array<bool, kButtons>, kRows> checks{};
  for (int r = 0; r < kRows; ++r)
    for (int p = 0; p < kButtons; ++p) checks[std::size_t(r)][std::size_t(p)] = (mask & BitOf(r, p)) != 0;
  return checks;
}

}  // namespace BitMask
