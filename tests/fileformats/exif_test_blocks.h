#pragma once
// Exif blocks assembled field by field, with every offset worked out by hand in
// the comments, in either byte order.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

struct cTiffBytes {
  explicit cTiffBytes(bool bigEndian) : be(bigEndian) {}
  cTiffBytes& U8(std::uint8_t v) {
    bytes.push_back(v);
    return *this;
  }
  cTiffBytes& U16(std::uint16_t v) {
    if (be) {
      bytes.push_back(std::uint8_t(v >> 8));
      bytes.push_back(std::uint8_t(v));
    } else {
      bytes.push_back(std::uint8_t(v));
      bytes.push_back(std::uint8_t(v >> 8));
    }
    return *this;
  }
  cTiffBytes& U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(std::uint8_t(v >> (be ? 24 - 8 * i : 8 * i)));
    return *this;
  }
  cTiffBytes& U64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) bytes.push_back(std::uint8_t(v >> (be ? 56 - 8 * i : 8 * i)));
    return *this;
  }
  cTiffBytes& Text(const char* s, std::size_t n) {
    bytes.insert(bytes.end(), s, s + n);
    return *this;
  }
  cTiffBytes& Header(std::uint32_t ifd0 = 8) {
    Text(be ? "MM" : "II", 2);
    U16(42);
    return U32(ifd0);
  }
  // An entry whose value field is a 32-bit number (an offset or a LONG).
  cTiffBytes& Entry(std::uint16_t tag, std::uint16_t type, std::uint32_t count, std::uint32_t v) {
    return U16(tag).U16(type).U32(count).U32(v);
  }
  // An entry holding two SHORTs (or one and a zero) in its field.
  cTiffBytes& EntryShorts(std::uint16_t tag, std::uint32_t count, std::uint16_t a,
                          std::uint16_t b = 0) {
    return U16(tag).U16(3).U32(count).U16(a).U16(b);
  }
  // An entry whose field holds raw bytes as they stand (ASCII, BYTE, UNDEFINED).
  cTiffBytes& EntryBytes(std::uint16_t tag, std::uint16_t type, std::uint32_t count,
                         const char field[4]) {
    U16(tag).U16(type).U32(count);
    return Text(field, 4);
  }
  cTiffBytes& Rational(std::uint32_t n, std::uint32_t d) { return U32(n).U32(d); }
  cTiffBytes& Double(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    return U64(bits);
  }
  std::size_t Size() const { return bytes.size(); }

  bool be;
  std::vector<std::uint8_t> bytes;
};

// IFD0: Make "Canon", Orientation 6, XResolution 72/1, Exif pointer; Exif:
// ExposureTime 1/250, ISO {100, 200}, UserComment (10 bytes), a DOUBLE 1.5.
//   0 header | 8 IFD0 (4 entries, ends 62) | 62 "Canon\0" | 68 72/1
//   76 Exif (4 entries, ends 130) | 130 1/250 | 138 comment | 148 1.5 | 156 end
inline std::vector<std::uint8_t> CanonicalBlock(bool be) {
  cTiffBytes b(be);
  b.Header();
  b.U16(4);
  b.Entry(0x010F, 2, 6, 62);
  b.EntryShorts(0x0112, 1, 6);
  b.Entry(0x011A, 5, 1, 68);
  b.Entry(0x8769, 4, 1, 76);
  b.U32(0);
  b.Text("Canon\0", 6);
  b.Rational(72, 1);
  b.U16(4);
  b.Entry(0x829A, 5, 1, 130);
  b.EntryShorts(0x8827, 2, 100, 200);
  b.Entry(0x9286, 7, 10, 138);
  b.Entry(0x9999, 12, 1, 148);
  b.U32(0);
  b.Rational(1, 250);
  b.Text("ASCII\0\0\0Hi", 10);
  b.Double(1.5);
  return b.bytes;
}
