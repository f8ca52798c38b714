#pragma once
// Division by a divisor that repeats over many numerators, by multiplying with a
// precomputed reciprocal. Exact (equal to n / d truncated) for n and d below 2^32:
// with m = ceil(2^64 / d) and e = m d - 2^64 < d, n m / 2^64 = n / d + n e / (d 2^64),
// and n e < 2^64 keeps the excess below 1 / d.
#include <cstdint>

namespace Painter {

class cExactDivisor {
 public:
  cExactDivisor() = default;
  explicit cExactDivisor(std::uint32_t d) : d_(d), m_(d > 1 ? UINT64_MAX / d + 1 : 0) {}

  std::uint32_t Divisor() const { return d_; }
  std::uint64_t Multiplier() const { return m_; }  // 0 for 1

  std::uint32_t Divide(std::uint32_t n) const {
    if (d_ <= 1) return n;  // 1 (0 is the caller's to avoid)
    return std::uint32_t((static_cast<unsigned __int128>(n) * m_) >> 64);
  }

 private:
  std::uint32_t d_ = 1;
  std::uint64_t m_ = 0;
};

}  // namespace Painter
