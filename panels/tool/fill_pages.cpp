/*
 * Limits a typed tolerance: -5 becomes 0 and 300 becomes 255.
 */
#include "panels/tool/fill_pages.h"

#include <algorithm>

std::int32_t FloodFillToleranceOf(std::int32_t typed) { return std::clamp(typed, 0, kFloodFillToleranceMax); }
