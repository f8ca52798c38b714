#pragma once
// Fixed-width types shared by every layer.
#include <cstddef>
#include <cstdint>
