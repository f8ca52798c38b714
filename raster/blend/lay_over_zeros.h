#pragma once
// Normal at full opacity laid over a target of zeros, one pass: each pixel is
// copied, or zeroed where its alpha is 0. Each form lays whole groups of pixels
// (16, 8 or 4) from the start of the row and returns how many it laid; the
// caller lays the rest. The forms give the same bytes; the widest the
// processor has is taken at run time.
#include <cstdint>

namespace Painter::OverZeros {

enum class eForm { kSse2, kAvx2, kAvx512 };

bool Available(eForm form);
std::int32_t LayNormal(eForm form, std::uint8_t* target, const std::uint8_t* source, std::int32_t pixels);
// The widest available form.
std::int32_t LayNormal(std::uint8_t* target, const std::uint8_t* source, std::int32_t pixels);

}  // namespace Painter::OverZeros
