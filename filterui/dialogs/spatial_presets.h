#pragma once
// The spatial filter dialog's 26 built-in 3 x 3 kernels.
#include <array>
#include <cstdint>

namespace SpatialPresets {

struct cPreset {
  std::int32_t textId;
  std::int32_t size;
  std::int32_t divisor;
  std::array<std::int32_t, 9> kernel;
};
inline constexpr int kCount = 26;
const std::array<cPreset, kCount>& Table();

}  // namespace SpatialPresets
