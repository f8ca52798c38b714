#pragma once
// The test build's allocation limit (app/test_hook_memory_win.cpp).
#include <cstddef>

// From now on every single allocation above the bytes fails; 0 lifts the limit.
void SetTestAllocationLimit(std::size_t bytes);
