// Dropped file lists from other processes: any bytes, counted or refused, never read
// past the block.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "toolkit/frames/drop_block.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An exact-size copy, so the sanitizer sees any read past the end.
  std::vector<std::uint8_t> block(data, data + size);
  const int count = Window::CountDropBlockNames(block.data(), block.size());
  FUZZ_CHECK(count >= -1);
  if (count >= 0) {
    FUZZ_CHECK(size >= Window::kDropHeaderSize);
    // Every name takes at least two units (a character and its NUL), plus the end.
    FUZZ_CHECK(std::size_t(count) * 2 <= size);
  }
  return 0;
}
