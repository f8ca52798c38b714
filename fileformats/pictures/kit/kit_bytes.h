#pragma once
// Bounds-checked reading of a file held in memory, for the kit's own codecs, and the
// byte writers of their encoders.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace PictureFile::Kit {

struct cByteReader {
  const std::uint8_t* data;
  std::size_t size, at = 0;

  std::size_t Left() const { return at <= size ? size - at : 0; }
  bool Has(std::size_t n) const { return n <= Left(); }
  bool Skip(std::size_t n) {
    if (!Has(n)) return false;
    at += n;
    return true;
  }
  // Each answers false, leaving value alone, when the data ends first.
  bool U8(std::uint32_t& v) {
    if (!Has(1)) return false;
    v = data[at++];
    return true;
  }
  bool Le16(std::uint32_t& v) {
    if (!Has(2)) return false;
    v = std::uint32_t(data[at]) | std::uint32_t(data[at + 1]) << 8;
    at += 2;
    return true;
  }
  bool Le32(std::uint32_t& v) {
    if (!Has(4)) return false;
    v = std::uint32_t(data[at]) | std::uint32_t(data[at + 1]) << 8 | std::uint32_t(data[at + 2]) << 16 |
        std::uint32_t(data[at + 3]) << 24;
    at += 4;
    return true;
  }
  bool Be16(std::uint32_t& v) {
    if (!Has(2)) return false;
    v = std::uint32_t(data[at]) << 8 | std::uint32_t(data[at + 1]);
    at += 2;
    return true;
  }
  bool Be32(std::uint32_t& v) {
    if (!Has(4)) return false;
    v = std::uint32_t(data[at]) << 24 | std::uint32_t(data[at + 1]) << 16 | std::uint32_t(data[at + 2]) << 8 |
        std::uint32_t(data[at + 3]);
    at += 4;
    return true;
  }
};

inline void PutLe16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(std::uint8_t(v));
  out.push_back(std::uint8_t(v >> 8));
}
inline void PutLe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  PutLe16(out, v);
  PutLe16(out, v >> 16);
}
inline void PutBe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(v >> shift));
}

// Luma of 8-bit red, green and blue in whole numbers.
inline std::uint32_t Luma(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return (r * 299 + g * 587 + b * 114) / 1000;
}

}  // namespace PictureFile::Kit
