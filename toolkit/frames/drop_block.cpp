/*
 * Counts the names in a dropped file list by walking it one character unit at a time, checking
 * that each unit fits before reading it.
 */
#include "toolkit/frames/drop_block.h"

namespace Window {

int CountDropBlockNames(const std::uint8_t* block, std::size_t size) {
  if (!block || size < kDropHeaderSize) return -1;
  auto u32 = [block](std::size_t at) {
    return std::uint32_t(block[at]) | std::uint32_t(block[at + 1]) << 8 | std::uint32_t(block[at + 2]) << 16 |
           std::uint32_t(block[at + 3]) << 24;
  };
  const std::size_t offset = u32(0);
  const std::size_t unit = u32(16) != 0 ? 2 : 1;
  if (offset < kDropHeaderSize || offset >= size) return -1;
  auto at = [&](std::size_t p) { return unit == 2 ? std::uint32_t(block[p] | block[p + 1] << 8) : block[p]; };
  int count = 0;
  std::size_t p = offset;
  for (;;) {
    // Each advance follows a check that a whole unit remains, so p never passes size and this
    // subtraction cannot wrap.
    if (size - p < unit) return -1;
    if (at(p) == 0) return count;  // the empty name ends the list
    while (at(p) != 0) {
      p += unit;
      if (size - p < unit) return -1;
    }
    p += unit;
    if (count == 0x7FFFFFFF) return -1;
    ++count;
  }
}

}  // namespace Window
