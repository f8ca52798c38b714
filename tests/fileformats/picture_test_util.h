/*
 * Builds picture files byte by byte in memory and moves whole files between vectors and disk.
 * Builder calls append to one vector and return the builder, so the order of a chain is the byte
 * order of the file.
 */
#pragma once
// Little-endian byte assembly and file helpers for the picture-file tests.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct cLeBytes {
  cLeBytes& U8(std::uint32_t v) {
    b.push_back(std::uint8_t(v));
    return *this;
  }
  // U8 keeps only the low eight bits, so 0x1234 appends 34 12 and higher bits are dropped.
  cLeBytes& U16(std::uint32_t v) { return U8(v).U8(v >> 8); }
  cLeBytes& U32(std::uint32_t v) { return U16(v).U16(v >> 16); }
  cLeBytes& Fill(std::size_t n, std::uint8_t v) {
    b.insert(b.end(), n, v);
    return *this;
  }
  cLeBytes& Raw(std::initializer_list<std::uint8_t> bytes) {
    for (std::uint8_t v : bytes) b.push_back(v);  // insert() draws a false overflow warning
    return *this;
  }
  std::vector<std::uint8_t> b;
};

// "BM" file header and a 40-byte info header.
inline cLeBytes BmpHeaders(std::int32_t width, std::int32_t height, int bits,
                           std::uint32_t pixelOffset, std::uint32_t compression = 0,
                           std::uint32_t colorsUsed = 0) {
  cLeBytes h;
  h.U8('B').U8('M').U32(0).U32(0).U32(pixelOffset);
  // The cast keeps a negative height's two's complement bits: -2 is stored as FE FF FF FF.
  h.U32(40).U32(std::uint32_t(width)).U32(std::uint32_t(height)).U16(1).U16(bits);
  h.U32(compression).U32(0).U32(0).U32(0).U32(colorsUsed).U32(0);
  // 14 + 40 = 54 bytes so far; palette and pixels are the caller's to append, matching
  // pixelOffset.
  return h;
}

// A file that cannot be opened gives an empty vector, just as an empty file does.
inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes) {
  // The temporary stream replaces old content and closes at the end of this statement, so the file
  // can be reopened on return.
  std::ofstream(p, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline std::u16string U16Path(const std::filesystem::path& p) { return p.u16string(); }
