#pragma once
// A hint that a large buffer, not yet touched, may be backed by large pages:
// a fresh full-size picture then costs a few dozen page faults rather than
// tens of thousands, which on some machines take longer than filling it.
// Harmless for small buffers and where the system offers nothing.
#include <cstddef>

namespace Memory {

void AdviseLargePages(void* buffer, std::size_t bytes);

}  // namespace Memory
