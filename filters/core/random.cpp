/*
 * Draws pseudo-random numbers by stepping a per-thread state and returning its bits 16 to 30.
 */
#include "filters/core/random.h"

namespace Morlaven {

namespace {
thread_local std::uint32_t tState = 1;  // the run-time library's start value
}  // namespace

void SeedRandom(std::uint32_t seed) { tState = seed; }
std::uint32_t GetRandomState() { return tState; }
void SetRandomState(std::uint32_t state) { tState = state; }

std::int32_t NextRandom() {
  // State 1 becomes 2745024, from which the next line gives 41.
  tState = tState * 214013u + 2531011u;
  return static_cast<std::int32_t>((tState >> 16) & 0x7FFFu);
}

}  // namespace Morlaven
