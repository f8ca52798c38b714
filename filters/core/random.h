#pragma once
// The run-time library's random generator, one state per thread: state =
// state * 214013 + 2531011 (mod 2^32), result = (state >> 16) & 32767. Filters
// whose output must repeat seed it with 0 at the start of their run, so their
// result never depends on what the thread drew before.
#include <cstdint>

namespace Morlaven {

void SeedRandom(std::uint32_t seed);
// 0 .. 32767.
std::int32_t NextRandom();
// The thread's state as it stands, and setting it back: a caller that must not
// disturb later draws (a preview seeding its own sample) keeps and restores it.
std::uint32_t GetRandomState();
void SetRandomState(std::uint32_t state);

}  // namespace Morlaven
