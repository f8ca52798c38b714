#pragma once
// The run-time library's generator written out for the tests' expected values.
#include <cstdint>

namespace FilterTest {

struct cReferenceRandom {
  std::uint32_t state = 0;
  int Next() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
  }
};

}  // namespace FilterTest
