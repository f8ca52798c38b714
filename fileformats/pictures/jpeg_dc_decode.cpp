#include "fileformats/pictures/jpeg_dc_decode.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <new>

#include "foundation/file.h"

namespace PictureFile {

namespace {

// Forward-only bytes from memory or from a file in chunks.
struct cByteSource {
  const std::uint8_t* begin = nullptr;
  const std::uint8_t* next = nullptr;
  const std::uint8_t* end = nullptr;
  Storage::cFile* file = nullptr;
  std::uint8_t* chunk = nullptr;
  std::size_t chunkSize = 0;

  bool Fill() {
    if (!file) return false;
    const std::int64_t left = file->GetRemaining();
    const std::size_t n = left <= 0 ? 0 : std::size_t(left) < chunkSize ? std::size_t(left) : chunkSize;
    if (n == 0 || !file->ReadBytes(chunk, n)) return false;
    next = chunk;
    end = chunk + n;
    return true;
  }
  // -1 at the end of the data.
  int Byte() {
    if (next == end && !Fill()) return -1;
    return *next++;
  }
  bool Bytes(std::uint8_t* out, std::size_t n) {
    while (n > 0) {
      if (next == end && !Fill()) return false;
      const std::size_t take = std::size_t(end - next) < n ? std::size_t(end - next) : n;
      std::memcpy(out, next, take);
      next += take;
      out += take;
      n -= take;
    }
    return true;
  }
  int Word() {
    const int a = Byte(), b = Byte();
    return a < 0 || b < 0 ? -1 : a << 8 | b;
  }
  // The offset of the next byte from the start; -1 when unknown.
  std::int64_t Offset() {
    if (!file) return next - begin;
    const std::int64_t at = file->Tell();
    return at < 0 ? -1 : at - (end - next);
  }
  bool SeekTo(std::int64_t offset) {
    if (!file) {
      if (offset < 0 || offset > end - begin) return false;
      next = begin + offset;
      return true;
    }
    next = end = chunk;
    return file->Seek(offset, SEEK_SET);
  }
};

// A Huffman table as libjpeg derives it: the least and greatest code of each length.
struct cHuffman {
  bool defined = false;
  std::uint8_t bits[17] = {};
  std::uint8_t values[256] = {};
  std::int32_t minCode[17] = {}, maxCode[18] = {}, first[17] = {};

  // libjpeg's checks when a scan first uses the table: codes that fit their lengths
  // and, for DC, sizes of at most 15 bits.
  bool Derive(bool dc) {
    if (!defined) return false;
    int count = 0;
    for (int l = 1; l <= 16; ++l) count += bits[l];
    if (count > 256) return false;
    std::int32_t code = 0;
    int p = 0;
    int firstLength = 0;
    for (int l = 1; l <= 16 && !firstLength; ++l)
      if (bits[l]) firstLength = l;
    if (firstLength) {
      for (int si = firstLength; p < count; ++si) {
        for (int i = 0; i < bits[si]; ++i, ++p, ++code) {
        }
        if (code >= (std::int32_t(1) << si)) return false;
        code <<= 1;
      }
    }
    p = 0;
    code = 0;
    for (int l = 1; l <= 16; ++l) {
      if (bits[l]) {
        first[l] = p;
        minCode[l] = code;
        code += bits[l];
        p += bits[l];
        maxCode[l] = code - 1;
      } else {
        maxCode[l] = -1;
      }
      code <<= 1;
    }
    maxCode[17] = INT_MAX;
    if (dc)
      for (int i = 0; i < count; ++i)
        if (values[i] > 15) return false;
    return true;
  }
};

// Zigzag position to natural (row-major) position, with libjpeg's 16 extra entries of
// 63 that a damaged run past the band's end lands on.
constexpr std::uint8_t kNatural[80] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13,
    6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51, 58, 59, 52, 45, 38, 31,
    39, 46, 53, 60, 61, 54, 47, 55, 62, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63};

// The rows and columns libjpeg's 2x2 transform reads: 0, 1, 3, 5 and 7.
constexpr int kTwoByTwoLines[5] = {0, 1, 3, 5, 7};
constexpr int kAcKept = 24;

// A natural position's place among a 2x2 block's kept AC coefficients; -1 when not kept.
struct cKeptSlots {
  std::int8_t slot[64];
  constexpr cKeptSlots() : slot() {
    for (int i = 0; i < 64; ++i) slot[i] = -1;
    int n = 0;
    for (int r : kTwoByTwoLines)
      for (int c : kTwoByTwoLines)
        if (r != 0 || c != 0) slot[r * 8 + c] = std::int8_t(n++);
  }
};
constexpr cKeptSlots kKept;

// The transform size libjpeg picks for a component at scale 1/8.
int ScaledSize(int h, int v, int maxH, int maxV) {
  int s = 1;
  while (s < 8 && maxH % (h * s * 2) == 0 && maxV % (v * s * 2) == 0) s *= 2;
  return s;
}

// libjpeg's range limit after its transforms, which wraps values beyond the sample
// range's margins as its table does.
inline std::uint8_t RangeLimit(std::int32_t v) {
  const std::int32_t i = v & 1023;
  return std::uint8_t(i < 128 ? i + 128 : i < 512 ? 255 : i < 896 ? 0 : i - 896);
}

// libjpeg's 1x1 inverse transform: the dequantised DC divided by 8 and rounded.
inline std::uint8_t DcSample(std::int16_t coef, std::int32_t quant) {
  return RangeLimit((std::int32_t(coef) * quant + 4) >> 3);
}

// libjpeg's 2x2 inverse transform (its reduced transform of the integer method: 13
// fraction bits, 2 more kept between the passes) of the DC and the kept AC
// coefficients; out[0], out[1] the top row, out[2], out[3] the bottom. libjpeg's
// shortcuts for columns and rows of zeros give the same values. False for a block whose
// values leave the ranges where libjpeg's plain transform and its SIMD one (16-bit
// products and steps between the passes, 32-bit sums, a clamped rather than wrapped
// result) agree: such a file goes libjpeg's road.
bool TwoByTwo(std::int16_t dc, const std::int16_t* ac, const std::int32_t* steps, std::uint8_t* out) {
  auto in16 = [](std::int64_t x) { return x >= -32768 && x <= 32767; };
  auto in32 = [](std::int64_t x) { return x >= INT32_MIN && x <= INT32_MAX; };
  auto fix = [](double x) { return std::int64_t(x * 8192.0 + 0.5); };
  static const std::int64_t k1 = fix(3.624509785), k3 = -fix(1.272758580), k5 = fix(0.850430095),
                            k7 = -fix(0.720959822);
  auto coef = [&](int r, int c) -> std::int32_t {
    return r == 0 && c == 0 ? dc : ac[kKept.slot[kTwoByTwoLines[r] * 8 + kTwoByTwoLines[c]]];
  };
  auto odd = [&](std::int64_t z1, std::int64_t z3, std::int64_t z5, std::int64_t z7) {
    return z7 * k7 + z5 * k5 + z3 * k3 + z1 * k1;
  };
  std::int32_t ws[2][5];
  for (int c = 0; c < 5; ++c) {
    const int col = kTwoByTwoLines[c];
    std::int32_t z[5];
    for (int r = 0; r < 5; ++r) {
      z[r] = coef(r, c) * steps[kTwoByTwoLines[r] * 8 + col];
      if (!in16(z[r])) return false;
    }
    const std::int64_t even = std::int64_t(z[0]) * 32768;
    const std::int64_t o = odd(z[1], z[2], z[3], z[4]);
    if (!in32(o) || !in32(even + o + (1 << 12)) || !in32(even - o + (1 << 12))) return false;
    ws[0][c] = std::int32_t((even + o + (1 << 12)) >> 13);
    ws[1][c] = std::int32_t((even - o + (1 << 12)) >> 13);
    if (!in16(ws[0][c]) || !in16(ws[1][c])) return false;
  }
  for (int r = 0; r < 2; ++r) {
    const std::int32_t* w = ws[r];
    const std::int64_t even = std::int64_t(w[0]) * 32768;
    const std::int64_t o = odd(w[1], w[2], w[3], w[4]);
    if (!in32(o) || !in32(even + o + (1 << 19)) || !in32(even - o + (1 << 19))) return false;
    const std::int32_t left = std::int32_t((even + o + (1 << 19)) >> 20), right = std::int32_t((even - o + (1 << 19)) >> 20);
    // Here the wrapped and the clamped results agree.
    if (left < -512 || left > 511 || right < -512 || right > 511) return false;
    out[2 * r] = RangeLimit(left);
    out[2 * r + 1] = RangeLimit(right);
  }
  return true;
}

// A progressive 2x2 component is decoded a band of block rows at a time, of about this
// many blocks, each holding its kept coefficients and a bit per coefficient.
constexpr std::int32_t kBandBlocks = 4096;
constexpr std::uint64_t kBandBytesPerBlock = kAcKept * sizeof(std::int16_t) + sizeof(std::uint64_t);
std::int32_t BandRows(std::int32_t columns, std::int32_t rows) {
  const std::int32_t n = columns >= kBandBlocks ? 1 : kBandBlocks / columns;
  return n < rows ? n : rows;
}

// A file with more AC scans of 2x2 components than this goes libjpeg's road.
constexpr std::size_t kMostAcScans = 1024;

}  // namespace

std::uint64_t cJpegDcDecoder::FrameBytes(std::int32_t width, std::int32_t height, bool progressive, int count,
                                         const int* h, const int* v) {
  int maxH = 1, maxV = 1;
  for (int i = 0; i < count; ++i) {
    if (h[i] < 1 || v[i] < 1) return 0;
    maxH = h[i] > maxH ? h[i] : maxH;
    maxV = v[i] > maxV ? v[i] : maxV;
  }
  const std::uint64_t mcuColumns = (std::uint64_t(width) + 8 * maxH - 1) / (8 * maxH);
  const std::uint64_t mcuRows = (std::uint64_t(height) + 8 * maxV - 1) / (8 * maxV);
  std::uint64_t bytes = 0, bandBytes = 0;
  for (int i = 0; i < count; ++i) {
    const int s = ScaledSize(h[i], v[i], maxH, maxV);
    // libjpeg's upsampling takes whole ratios only.
    if (s > 2 || maxH % (h[i] * s) != 0 || maxV % (v[i] * s) != 0) return 0;
    bytes += mcuColumns * std::uint64_t(h[i]) * mcuRows * std::uint64_t(v[i]) * (s == 2 ? 2 + 4 : 2);
    if (s == 2 && progressive) {
      const std::int32_t columns = std::int32_t((std::int64_t(width) * h[i] + 8 * maxH - 1) / (8 * maxH));
      const std::int32_t rows = std::int32_t((std::int64_t(height) * v[i] + 8 * maxV - 1) / (8 * maxV));
      const std::uint64_t band = std::uint64_t(BandRows(columns, rows)) * std::uint64_t(columns) * kBandBytesPerBlock;
      if (band > bandBytes) bandBytes = band;
    }
  }
  return bytes + bandBytes;
}

// The file's segments and scans, read front to back.
class cDcReader {
 public:
  cDcReader(cJpegDcDecoder& out, cByteSource& src, const cJpegDcDecoder::SegmentSink& segments,
            std::uint64_t memoryLimit)
      : m_out(out), m_src(src), m_segments(segments), m_limit(memoryLimit) {}

  bool Run() {
    if (m_src.Byte() != 0xFF || m_src.Byte() != 0xD8) return false;
    int marker = NextMarker(true);
    for (;;) {
      if (marker < 0) return false;
      switch (marker) {
        case 0xC0:
        case 0xC1:
        case 0xC2:
          if (!Frame(marker == 0xC2)) return false;
          marker = NextMarker(true);
          break;
        case 0xC4:
          if (!HuffmanTables()) return false;
          marker = NextMarker(true);
          break;
        case 0xDB:
          if (!QuantTables()) return false;
          marker = NextMarker(true);
          break;
        case 0xDD: {
          if (m_src.Word() != 4) return false;
          const int ri = m_src.Word();
          if (ri < 0) return false;
          m_restartInterval = ri;
          marker = NextMarker(true);
          break;
        }
        case 0xDA:
          marker = Scan();
          break;
        case 0xD9:
          return Finish();
        default:
          if ((marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE) {
            if (!Segment(marker)) return false;
            marker = NextMarker(true);
            break;
          }
          return false;  // other frame types, arithmetic coding, DNL and the rest
      }
    }
  }

 private:
  using cComponent = cJpegDcDecoder::cComponent;

  // An AC scan of a 2x2 component: where its data starts, the table and restart
  // interval in force, and where its decode stopped.
  struct cAcScan {
    cComponent* comp = nullptr;
    int ss = 0, se = 0, ah = 0, al = 0;
    int restartInterval = 0;
    std::int64_t start = 0;
    cHuffman table;
    std::int64_t at = 0;
    int bitBuffer = 0, bitsLeft = 0;
    std::int32_t eobrun = 0;
    int restartsToGo = 0, nextRestart = 0;
  };

  // The next marker code. Strict: only fill bytes may come before it; otherwise
  // anything is stepped over as libjpeg does after a scan's data. -1 at the end.
  int NextMarker(bool strict) {
    if (m_unreadMarker) {
      const int m = m_unreadMarker;
      m_unreadMarker = 0;
      return m;
    }
    for (;;) {
      int c = m_src.Byte();
      while (c != 0xFF) {
        if (c < 0 || strict) return -1;
        c = m_src.Byte();
      }
      do c = m_src.Byte();
      while (c == 0xFF);
      if (c < 0) return -1;
      if (c != 0) return c;
      if (strict) return -1;
    }
  }

  // Segment length less its own two bytes; -1 when too short.
  int Length() {
    const int n = m_src.Word();
    return n < 2 ? -1 : n - 2;
  }

  bool Frame(bool progressive) {
    if (m_sawFrame) return false;
    m_sawFrame = true;
    m_progressive = progressive;
    const int length = Length();
    std::uint8_t b[6];
    if (length < 6 || !m_src.Bytes(b, 6)) return false;
    const int count = b[5];
    m_out.m_height = b[1] << 8 | b[2];
    m_out.m_width = b[3] << 8 | b[4];
    if (b[0] != 8 || m_out.m_width == 0 || m_out.m_height == 0 || count < 1 || count > 4 || count == 2 ||
        length != 6 + 3 * count)
      return false;
    m_out.m_components.resize(std::size_t(count));
    for (cComponent& c : m_out.m_components) {
      std::uint8_t f[3];
      if (!m_src.Bytes(f, 3)) return false;
      c.id = f[0];
      c.h = f[1] >> 4;
      c.v = f[1] & 15;
      c.tq = f[2];
      if (c.h < 1 || c.h > 4 || c.v < 1 || c.v > 4 || c.tq > 3) return false;
      for (const cComponent& d : m_out.m_components) {
        if (&d == &c) break;
        if (d.id == c.id) return false;
      }
      if (c.h > m_out.m_maxH) m_out.m_maxH = c.h;
      if (c.v > m_out.m_maxV) m_out.m_maxV = c.v;
    }
    const std::int64_t mcuColumns = (m_out.m_width + 8 * m_out.m_maxH - 1) / (8 * m_out.m_maxH);
    const std::int64_t mcuRows = (m_out.m_height + 8 * m_out.m_maxV - 1) / (8 * m_out.m_maxV);
    int h[4], v[4];
    for (std::size_t i = 0; i < m_out.m_components.size(); ++i) {
      cComponent& c = m_out.m_components[i];
      h[i] = c.h;
      v[i] = c.v;
      c.scale = ScaledSize(c.h, c.v, m_out.m_maxH, m_out.m_maxV);
      c.widthInBlocks = std::int32_t((std::int64_t(m_out.m_width) * c.h + 8 * m_out.m_maxH - 1) / (8 * m_out.m_maxH));
      c.heightInBlocks = std::int32_t((std::int64_t(m_out.m_height) * c.v + 8 * m_out.m_maxV - 1) / (8 * m_out.m_maxV));
      c.stride = std::int32_t(mcuColumns * c.h);
      c.rows = std::int32_t(mcuRows * c.v);
    }
    const std::uint64_t bytes =
        cJpegDcDecoder::FrameBytes(m_out.m_width, m_out.m_height, progressive, count, h, v);
    if (bytes == 0 || (m_limit && bytes > m_limit)) return false;
    try {
      for (cComponent& c : m_out.m_components) {
        const std::size_t blocks = std::size_t(c.stride) * std::size_t(c.rows);
        c.dc.assign(blocks, 0);
        if (c.scale == 2) c.twoByTwo.assign(blocks * 4, 0);
      }
    } catch (const std::bad_alloc&) {
      return false;
    }
    return true;
  }

  bool HuffmanTables() {
    int length = Length();
    while (length > 0) {
      std::uint8_t head[17];
      if (length < 17 || !m_src.Bytes(head, 17)) return false;
      const int index = head[0];
      if ((index & ~0x13) != 0) return false;
      cHuffman& t = (index & 0x10 ? m_ac : m_dc)[index & 3];
      int count = 0;
      for (int l = 1; l <= 16; ++l) count += t.bits[l] = head[l];
      length -= 17;
      if (count > 256 || count > length) return false;
      if (!m_src.Bytes(t.values, std::size_t(count))) return false;
      length -= count;
      t.defined = true;
    }
    return length == 0;
  }

  bool QuantTables() {
    int length = Length();
    while (length > 0) {
      const int head = m_src.Byte();
      if (head < 0) return false;
      const int n = head & 15, wide = head >> 4;
      const int bytes = wide ? 128 : 64;
      if (n > 3 || length < 1 + bytes) return false;
      std::uint8_t values[128];
      if (!m_src.Bytes(values, std::size_t(bytes))) return false;
      for (int i = 0; i < 64; ++i)
        m_quant[n][kNatural[i]] = wide ? values[2 * i] << 8 | values[2 * i + 1] : values[i];
      m_quantDefined[n] = true;
      length -= 1 + bytes;
    }
    return length == 0;
  }

  bool Segment(int marker) {
    const int length = Length();
    if (length < 0) return false;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    if (!m_src.Bytes(bytes.data(), bytes.size())) return false;
    // libjpeg looks at the first 14 bytes of APP0 and APP14 (JFIF, Adobe).
    if (marker == 0xE0 && length >= 14 && std::memcmp(bytes.data(), "JFIF\0", 5) == 0 && !m_sawScan)
      m_sawJfif = true;
    if (marker == 0xEE && length >= 12 && std::memcmp(bytes.data(), "Adobe", 5) == 0) {
      m_out.m_sawAdobe = true;
      if (!m_sawScan) {
        m_sawAdobeBeforeScan = true;
        m_adobeTransform = bytes[11];
      }
    }
    if ((marker == 0xE1 || marker == 0xFE) && m_segments) return m_segments(std::uint8_t(marker), bytes.data(), bytes.size());
    return true;
  }

  // libjpeg's choice of colour space from the markers before the first scan.
  bool SettleSpace() {
    const auto& c = m_out.m_components;
    switch (c.size()) {
      case 1:
        m_out.m_space = cJpegDcDecoder::kGrey;
        return true;
      case 3:
        if (m_sawJfif) {
          m_out.m_space = cJpegDcDecoder::kYcc;
        } else if (m_sawAdobeBeforeScan) {
          m_out.m_space = m_adobeTransform == 0 ? cJpegDcDecoder::kRgb : cJpegDcDecoder::kYcc;
        } else {
          m_out.m_space = c[0].id == 82 && c[1].id == 71 && c[2].id == 66 ? cJpegDcDecoder::kRgb : cJpegDcDecoder::kYcc;
        }
        return true;
      case 4:
        m_out.m_space = m_sawAdobeBeforeScan && m_adobeTransform == 0 ? cJpegDcDecoder::kCmyk
                        : m_sawAdobeBeforeScan                      ? cJpegDcDecoder::kYcck
                                                                    : cJpegDcDecoder::kCmyk;
        return true;
      default:
        return false;
    }
  }

  // --- the bits of a scan's data ---

  // One bit; -1 when the data stops (a marker or the end) before it.
  int Bit() {
    if (m_bitsLeft == 0) {
      if (m_unreadMarker) return -1;
      int c = m_src.Byte();
      if (c < 0) return -1;
      if (c == 0xFF) {
        int d;
        do d = m_src.Byte();
        while (d == 0xFF);
        if (d < 0) return -1;
        if (d != 0) {
          m_unreadMarker = d;
          return -1;
        }
      }
      m_bitBuffer = c;
      m_bitsLeft = 8;
    }
    --m_bitsLeft;
    return m_bitBuffer >> m_bitsLeft & 1;
  }

  // n bits as a number; -1 when the data stops.
  std::int32_t Bits(int n) {
    std::int32_t v = 0;
    for (int i = 0; i < n; ++i) {
      const int b = Bit();
      if (b < 0) return -1;
      v = v << 1 | b;
    }
    return v;
  }

  // A symbol; -1 for a bad code or when the data stops.
  int Decode(const cHuffman& t) {
    std::int32_t code = 0;
    for (int l = 1; l <= 16; ++l) {
      const int b = Bit();
      if (b < 0) return -1;
      code = code << 1 | b;
      if (code <= t.maxCode[l]) return t.values[t.first[l] + code - t.minCode[l]];
    }
    return -1;
  }

  // A difference of `size` bits, extended to its sign; false when the data stops.
  bool Extend(int size, std::int32_t& value) {
    value = 0;
    if (size == 0) return true;
    const std::int32_t r = Bits(size);
    if (r < 0) return false;
    value = r < (std::int32_t(1) << (size - 1)) ? r + (std::int32_t(-1) * (std::int32_t(1) << size)) + 1 : r;
    return true;
  }

  // Returns the marker after the scan, or -1 when the read cannot go on.
  int Scan() {
    if (!m_sawFrame) return -1;
    if (!m_sawScan) {
      m_sawScan = true;
      if (!SettleSpace()) return -1;
    }
    const int length = Length();
    const int count = m_src.Byte();
    if (count < 1 || count > 4 || length != 4 + 2 * count) return -1;
    cComponent* comps[4] = {};
    for (int i = 0; i < count; ++i) {
      const int id = m_src.Byte(), tables = m_src.Byte();
      if (id < 0 || tables < 0) return -1;
      // libjpeg looks a component up only from the scan's own place on: components come
      // in frame order.
      for (std::size_t ci = std::size_t(i); ci < m_out.m_components.size(); ++ci)
        if (m_out.m_components[ci].id == id && !comps[i]) comps[i] = &m_out.m_components[ci];
      if (!comps[i]) return -1;
      for (int j = 0; j < i; ++j)
        if (comps[j] == comps[i]) return -1;
      comps[i]->dcTable = tables >> 4;
      comps[i]->acTable = tables & 15;
    }
    // libjpeg takes a second scan only in a file whose first scan left components out.
    if (m_scans++ == 0) m_multiScan = m_progressive || count < int(m_out.m_components.size());
    else if (!m_multiScan) return -1;
    const int ss = m_src.Byte(), se = m_src.Byte(), a = m_src.Byte();
    if (a < 0) return -1;
    const int ah = a >> 4, al = a & 15;
    const bool dcBand = ss == 0;
    if (m_progressive) {
      bool bad = dcBand ? se != 0 : ss > se || se > 63 || count != 1;
      if (ah != 0 && al != ah - 1) bad = true;
      if (al > 13 || bad) return -1;
    } else if (ss != 0 || se != 63 || a != 0) {
      return -1;
    }
    for (int i = 0; i < count; ++i) {
      cComponent& c = *comps[i];
      if (c.dcTable > 3 || c.acTable > 3) return -1;
      if (!c.latched) {
        // The table in force at the component's first scan, as libjpeg latches it; its
        // transform reads the step as a 16-bit signed multiplier.
        if (!m_quantDefined[c.tq]) return -1;
        for (int k = 0; k < 64; ++k) c.steps[k] = std::int16_t(std::uint16_t(m_quant[c.tq][k]));
        c.quant = c.steps[0];
        for (int k = 0; k < 10; ++k) c.lowSteps[k] = m_quant[c.tq][kNatural[k]];
        c.latched = true;
      }
      // A second sequential scan of a 2x2 component leaves libjpeg's block holding what
      // the first one set where it sets nothing: such a file goes libjpeg's road.
      if (!m_progressive && c.scanned && c.scale == 2) return -1;
      c.scanned = true;
      if (m_progressive)
        for (int k = ss; k <= se && k < 10; ++k) c.coefBits[k] = al;
      const bool needDc = m_progressive ? dcBand && ah == 0 : true;
      const bool needAc = m_progressive ? !dcBand : true;
      if (needDc && !m_dc[c.dcTable].Derive(true)) return -1;
      if (needAc && !m_ac[c.acTable].Derive(false)) return -1;
    }
    // The blocks in coding order: MCUs of h x v blocks of each component in turn, or
    // one component's blocks row by row.
    std::int64_t mcuColumns, mcuRows;
    int blocksInMcu = 0;
    if (count == 1) {
      mcuColumns = comps[0]->widthInBlocks;
      mcuRows = comps[0]->heightInBlocks;
      blocksInMcu = 1;
    } else {
      mcuColumns = (m_out.m_width + 8 * m_out.m_maxH - 1) / (8 * m_out.m_maxH);
      mcuRows = (m_out.m_height + 8 * m_out.m_maxV - 1) / (8 * m_out.m_maxV);
      for (int i = 0; i < count; ++i) blocksInMcu += comps[i]->h * comps[i]->v;
      if (blocksInMcu > 10) return -1;
    }
    m_bitsLeft = 0;
    m_unreadMarker = 0;
    const std::int64_t mcus = mcuColumns * mcuRows;
    if (m_progressive && !dcBand) {
      // A 2x2 component's AC scans are read once all are known (see Finish).
      if (comps[0]->scale == 2) {
        const std::int64_t at = m_src.Offset();
        if (at < 0 || m_acScans.size() >= kMostAcScans) return -1;
        cAcScan scan;
        scan.comp = comps[0];
        scan.ss = ss;
        scan.se = se;
        scan.ah = ah;
        scan.al = al;
        scan.restartInterval = m_restartInterval;
        scan.start = at;
        scan.table = m_ac[comps[0]->acTable];
        m_acScans.push_back(scan);
      }
      return SkipScan(mcus);
    }
    std::int32_t last[4] = {};
    int restartsToGo = m_restartInterval;
    int nextRestart = 0;
    for (std::int64_t m = 0; m < mcus; ++m) {
      if (m_restartInterval) {
        if (restartsToGo == 0) {
          m_bitsLeft = 0;
          if (NextMarker(false) != 0xD0 + nextRestart) return -1;
          nextRestart = (nextRestart + 1) & 7;
          for (std::int32_t& l : last) l = 0;
          restartsToGo = m_restartInterval;
        }
        --restartsToGo;
      }
      const std::int64_t mx = m % mcuColumns, my = m / mcuColumns;
      for (int i = 0; i < count; ++i) {
        cComponent& c = *comps[i];
        const int bw = count == 1 ? 1 : c.h, bh = count == 1 ? 1 : c.v;
        for (int by = 0; by < bh; ++by)
          for (int bx = 0; bx < bw; ++bx)
            if (!Block(c, std::size_t((my * bh + by) * c.stride + mx * bw + bx), i, ah, al, last)) return -1;
      }
    }
    return NextMarker(false);
  }

  bool Block(cComponent& c, std::size_t block, int i, int ah, int al, std::int32_t* last) {
    std::int16_t& coef = c.dc[block];
    if (m_progressive && ah != 0) {
      const int b = Bit();
      if (b < 0) return false;
      if (b) coef = std::int16_t(coef | (1 << al));
      return true;
    }
    const int size = Decode(m_dc[c.dcTable]);
    std::int32_t diff;
    if (size < 0 || !Extend(size, diff)) return false;
    if (m_progressive) {
      // libjpeg refuses a prediction that would leave the int range.
      if ((last[i] >= 0 && diff > INT_MAX - last[i]) || (last[i] < 0 && diff < INT_MIN - last[i])) return false;
      last[i] += diff;
      coef = std::int16_t(std::uint32_t(last[i]) << al);
      return true;
    }
    // Sequential: the prediction wraps as libjpeg's does; the AC codes are stepped over
    // but for a 2x2 component's kept coefficients.
    last[i] = std::int32_t(std::uint32_t(last[i]) + std::uint32_t(diff));
    coef = std::int16_t(last[i]);
    const cHuffman& ac = m_ac[c.acTable];
    std::int16_t kept[kAcKept] = {};
    const int end = CoefficientCodes(ac, 1, 63, [&](int k, std::int32_t value) {
      const int slot = kKept.slot[kNatural[k]];
      if (slot >= 0) kept[slot] = std::int16_t(value);
    });
    if (end < 0) return false;
    return c.scale != 2 || TwoByTwo(coef, kept, c.steps, c.twoByTwo.data() + block * 4);
  }

  // A progressive 2x2 component's samples, its AC scans decoded as libjpeg decodes them
  // a band of block rows at a time: every coefficient's being 0 or not is followed
  // (refinement scans step over the zero ones), the values only of those kept. Each scan
  // goes on from where it stopped for the band before.
  bool TransformBands(cComponent& c) {
    std::vector<cAcScan*> scans;
    for (cAcScan& s : m_acScans) {
      if (s.comp != &c) continue;
      s.at = s.start;
      s.bitBuffer = s.bitsLeft = 0;
      s.eobrun = 0;
      s.restartsToGo = s.restartInterval;
      s.nextRestart = 0;
      scans.push_back(&s);
    }
    const std::int32_t columns = c.widthInBlocks, bandRows = BandRows(columns, c.heightInBlocks);
    try {
      m_bandAc.resize(std::size_t(bandRows) * std::size_t(columns) * kAcKept);
      m_bandNonzero.resize(std::size_t(bandRows) * std::size_t(columns));
    } catch (const std::bad_alloc&) {
      return false;
    }
    for (std::int32_t top = 0; top < c.heightInBlocks; top += bandRows) {
      const std::int32_t rows = c.heightInBlocks - top < bandRows ? c.heightInBlocks - top : bandRows;
      const std::size_t blocks = std::size_t(rows) * std::size_t(columns);
      std::fill(m_bandAc.begin(), m_bandAc.begin() + std::ptrdiff_t(blocks * kAcKept), std::int16_t(0));
      std::fill(m_bandNonzero.begin(), m_bandNonzero.begin() + std::ptrdiff_t(blocks), std::uint64_t(0));
      for (cAcScan* s : scans)
        if (!BandOfScan(*s, blocks)) return false;
      for (std::int32_t r = 0; r < rows; ++r)
        for (std::int32_t b = 0; b < columns; ++b) {
          const std::size_t at = std::size_t(top + r) * std::size_t(c.stride) + std::size_t(b);
          if (!TwoByTwo(c.dc[at], m_bandAc.data() + (std::size_t(r) * std::size_t(columns) + std::size_t(b)) * kAcKept,
                        c.steps, c.twoByTwo.data() + at * 4))
            return false;
        }
    }
    return true;
  }

  // The scan's next `blocks` blocks into the band, from where it stopped.
  bool BandOfScan(cAcScan& s, std::size_t blocks) {
    if (!m_src.SeekTo(s.at)) return false;
    m_bitBuffer = s.bitBuffer;
    m_bitsLeft = s.bitsLeft;
    m_unreadMarker = 0;
    for (std::size_t block = 0; block < blocks; ++block) {
      if (s.restartInterval) {
        if (s.restartsToGo == 0) {
          m_bitsLeft = 0;
          if (NextMarker(false) != 0xD0 + s.nextRestart) return false;
          s.nextRestart = (s.nextRestart + 1) & 7;
          s.eobrun = 0;
          s.restartsToGo = s.restartInterval;
        }
        --s.restartsToGo;
      }
      if (!(s.ah == 0 ? AcFirst(s.table, block, s.ss, s.se, s.al, s.eobrun)
                      : AcRefine(s.table, block, s.ss, s.se, s.al, s.eobrun)))
        return false;
    }
    s.at = m_src.Offset();
    s.bitBuffer = m_bitBuffer;
    s.bitsLeft = m_bitsLeft;
    return s.at >= 0 && m_unreadMarker == 0;
  }

  // Sets the coefficient at zigzag position k (past 63: libjpeg's extra entries).
  void Put(std::size_t block, int k, std::int16_t value) {
    const int n = kNatural[k];
    const std::uint64_t bit = std::uint64_t(1) << n;
    m_bandNonzero[block] = value ? m_bandNonzero[block] | bit : m_bandNonzero[block] & ~bit;
    const int slot = kKept.slot[n];
    if (slot >= 0) m_bandAc[block * kAcKept + std::size_t(slot)] = value;
  }

  bool AcFirst(const cHuffman& table, std::size_t block, int ss, int se, int al, std::int32_t& eobrun) {
    if (eobrun > 0) {
      --eobrun;
      return true;
    }
    const int r = CoefficientCodes(table, ss, se, [&](int k, std::int32_t value) {
      Put(block, k, std::int16_t(std::uint32_t(value) << al));
    });
    if (r < 0) return false;
    if (r < 15) {
      eobrun = std::int32_t(1) << r;
      if (r) {
        const std::int32_t more = Bits(r);
        if (more < 0) return false;
        eobrun += more;
      }
      --eobrun;
    }
    return true;
  }

  // One block's codes of coefficients k .. kEnd as sequential scans and the first scans
  // of a progressive band write them: each value not 0 handed to put(k, value) (k past
  // 63 after a damaged run). The run class (0 .. 14) of an end-of-band code that stops
  // the band, 15 when the band ends without one, -1 when the data fails.
  template <class tPut>
  int CoefficientCodes(const cHuffman& table, int k, int kEnd, tPut put) {
    for (; k <= kEnd; ++k) {
      const int s = Decode(table);
      if (s < 0) return -1;
      const int r = s >> 4, bits = s & 15;
      if (bits) {
        k += r;
        std::int32_t value;
        if (!Extend(bits, value)) return -1;
        put(k, value);
      } else if (r == 15) {
        k += 15;
      } else {
        return r;
      }
    }
    return 15;
  }

  bool AcRefine(const cHuffman& table, std::size_t block, int ss, int se, int al, std::int32_t& eobrun) {
    const std::int32_t p1 = std::int32_t(1) << al, m1 = -p1;
    // A coefficient already not 0 takes a correction bit; 1 adds to its size once.
    auto correct = [&](int k) {
      const int n = kNatural[k];
      if (!(m_bandNonzero[block] >> n & 1)) return 0;
      const int b = Bit();
      if (b < 0) return -1;
      const int slot = kKept.slot[n];
      if (b && slot >= 0) {
        std::int16_t& v = m_bandAc[block * kAcKept + std::size_t(slot)];
        if ((v & p1) == 0) v = std::int16_t(v + (v >= 0 ? p1 : m1));
      }
      return 1;
    };
    int k = ss;
    if (eobrun == 0) {
      for (; k <= se; ++k) {
        const int s = Decode(table);
        if (s < 0) return false;
        int r = s >> 4;
        const int bits = s & 15;
        std::int32_t fresh = 0;
        if (bits) {
          if (bits != 1) return false;  // libjpeg warns of damaged data and goes on
          const int b = Bit();
          if (b < 0) return false;
          fresh = b ? p1 : m1;
        } else if (r != 15) {
          eobrun = std::int32_t(1) << r;
          if (r) {
            const std::int32_t more = Bits(r);
            if (more < 0) return false;
            eobrun += more;
          }
          break;
        }
        do {
          const int was = correct(k);
          if (was < 0) return false;
          if (!was && --r < 0) break;
          ++k;
        } while (k <= se);
        if (fresh) Put(block, k, std::int16_t(fresh));
      }
    }
    if (eobrun > 0) {
      for (; k <= se; ++k)
        if (correct(k) < 0) return false;
      --eobrun;
    }
    return true;
  }

  // Steps over an AC scan's data up to the marker that ends it. Its restart markers
  // must come in order and as many as its intervals need, so libjpeg ends the scan
  // at the same marker.
  int SkipScan(std::int64_t mcus) {
    const std::int64_t restarts = m_restartInterval ? (mcus + m_restartInterval - 1) / m_restartInterval - 1 : 0;
    std::int64_t seen = 0;
    for (;;) {
      if (m_src.next == m_src.end && !m_src.Fill()) return -1;
      const void* ff = std::memchr(m_src.next, 0xFF, std::size_t(m_src.end - m_src.next));
      if (!ff) {
        m_src.next = m_src.end;
        continue;
      }
      m_src.next = static_cast<const std::uint8_t*>(ff) + 1;
      int c;
      do c = m_src.Byte();
      while (c == 0xFF);
      if (c < 0) return -1;
      if (c == 0) continue;
      if (c >= 0xD0 && c <= 0xD7) {
        if (c != 0xD0 + int(seen & 7) || seen >= restarts) return -1;
        ++seen;
        continue;
      }
      return seen == restarts ? c : -1;
    }
  }

  bool Finish() {
    if (!m_sawScan) return false;
    for (const cComponent& c : m_out.m_components)
      if (!c.scanned) return false;
    if (m_progressive && SmoothingApplies()) {
      // There libjpeg would estimate some of a 2x2 component's AC coefficients too.
      for (const cComponent& c : m_out.m_components)
        for (int k = 1; k < 10; ++k)
          if (c.scale == 2 && c.coefBits[k] != 0) return false;
      try {
        for (cComponent& c : m_out.m_components) {
          bool noAc = true;
          for (int k = 1; k < 10; ++k) noAc = noAc && c.coefBits[k] == -1;
          if (noAc) SmoothDc(c);
        }
      } catch (const std::bad_alloc&) {
        return false;
      }
    }
    if (m_progressive)
      for (cComponent& c : m_out.m_components)
        if (c.scale == 2 && !TransformBands(c)) return false;
    return true;
  }

  // libjpeg smooths blocks when every component's DC is at least partly known, their
  // first ten steps are not 0, and some of the first nine AC coefficients of some
  // component are not known in full.
  bool SmoothingApplies() const {
    bool useful = false;
    for (const cComponent& c : m_out.m_components) {
      for (int k = 0; k < 10; ++k)
        if (c.lowSteps[k] == 0) return false;
      if (c.coefBits[0] < 0) return false;
      for (int k = 1; k < 10; ++k) useful = useful || c.coefBits[k] != 0;
    }
    return useful;
  }

  // Of a component no AC scan reached, libjpeg estimates each block's DC from the 5 x 5
  // blocks around it. Its neighbours are found as libjpeg's output rows find them,
  // edges and all.
  void SmoothDc(cComponent& c) {
    const std::int64_t lastRow = (m_out.m_height + 8 * m_out.m_maxV - 1) / (8 * m_out.m_maxV) - 1;
    const std::int32_t v = c.v, width = c.widthInBlocks, lastColumn = width - 1;
    const long q00 = c.lowSteps[0];
    std::vector<std::int16_t> smoothed(c.dc.size());
    auto row = [&](std::int32_t r) { return c.dc.data() + std::size_t(r) * std::size_t(c.stride); };
    for (std::int32_t r = 0; r < c.heightInBlocks; ++r) {
      const std::int64_t mcuRow = r / v;
      const int blockRow = r % v;
      int blockRows = v;
      if (mcuRow == lastRow) {
        blockRows = c.heightInBlocks % v;
        if (blockRows == 0) blockRows = v;
      }
      const std::int32_t prev = blockRow > 0 || mcuRow > 0 ? r - 1 : r;
      const std::int32_t prevPrev = blockRow > 1 || mcuRow > 1 ? r - 2 : prev;
      const std::int32_t next = blockRow < blockRows - 1 || mcuRow < lastRow ? r + 1 : r;
      const std::int32_t nextNext = blockRow < blockRows - 2 || mcuRow + 1 < lastRow ? r + 2 : next;
      const std::int16_t* rows[5] = {row(prevPrev), row(prev), row(r), row(next), row(nextNext)};
      int dc[5][5];
      for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) dc[i][j] = rows[i][0];
      for (std::int32_t b = 0; b < width; ++b) {
        if (b == 0 && b < lastColumn)
          for (int i = 0; i < 5; ++i) dc[i][3] = rows[i][1];
        if (b + 1 < lastColumn)
          for (int i = 0; i < 5; ++i) dc[i][4] = rows[i][b + 2];
        static constexpr int kKernel[5][5] = {{-2, -6, -8, -6, -2},
                                              {-6, 6, 42, 6, -6},
                                              {-8, 42, 152, 42, -8},
                                              {-6, 6, 42, 6, -6},
                                              {-2, -6, -8, -6, -2}};
        int sum = 0;
        for (int i = 0; i < 5; ++i)
          for (int j = 0; j < 5; ++j) sum += kKernel[i][j] * dc[i][j];
        // In libjpeg's JLONG (long), wrapping as it does where that is 32 bits.
        const long num = long((unsigned long)q00 * (unsigned long)long(sum));
        int pred;
        if (num >= 0) {
          pred = int(((q00 << 7) + num) / (q00 << 8));
        } else {
          pred = -int(((q00 << 7) - num) / (q00 << 8));
        }
        smoothed[std::size_t(r) * std::size_t(c.stride) + std::size_t(b)] = std::int16_t(pred);
        for (int i = 0; i < 5; ++i)
          for (int j = 0; j < 4; ++j) dc[i][j] = dc[i][j + 1];
      }
    }
    c.dc.swap(smoothed);
  }

  cJpegDcDecoder& m_out;
  cByteSource& m_src;
  const cJpegDcDecoder::SegmentSink& m_segments;
  std::uint64_t m_limit;
  bool m_sawFrame = false, m_sawScan = false, m_progressive = false, m_multiScan = false;
  int m_scans = 0;
  bool m_sawJfif = false, m_sawAdobeBeforeScan = false;
  int m_adobeTransform = 0;
  int m_restartInterval = 0;
  cHuffman m_dc[4], m_ac[4];
  int m_quant[4][64] = {};  // natural order
  bool m_quantDefined[4] = {};
  int m_unreadMarker = 0;
  int m_bitBuffer = 0, m_bitsLeft = 0;
  std::vector<cAcScan> m_acScans;
  std::vector<std::int16_t> m_bandAc;  // kAcKept a block
  std::vector<std::uint64_t> m_bandNonzero;
};

bool cJpegDcDecoder::Read(const std::uint8_t* data, std::size_t size, Storage::cFile* file, std::uint8_t* chunk,
                          std::size_t chunkSize, const SegmentSink& segments, std::uint64_t memoryLimit) {
  *this = cJpegDcDecoder();
  cByteSource src;
  if (file) {
    if (!file->Seek(0, SEEK_SET)) return false;
    src.file = file;
    src.chunk = chunk;
    src.chunkSize = chunkSize;
  } else {
    src.begin = src.next = data;
    src.end = data + size;
  }
  cDcReader reader(*this, src, segments, memoryLimit);
  if (!reader.Run()) {
    m_components.clear();
    return false;
  }
  return true;
}

namespace {

inline std::uint8_t Clamp(std::int32_t v) { return std::uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); }

// libjpeg's YCbCr tables: 16 fraction bits, rounded.
struct cYccTables {
  std::int32_t crR[256], cbB[256], crG[256], cbG[256];
  cYccTables() {
    constexpr std::int64_t kHalf = std::int64_t(1) << 15;
    auto fix = [](double x) { return std::int64_t(x * 65536.0 + 0.5); };
    for (int i = 0; i < 256; ++i) {
      const std::int64_t x = i - 128;
      crR[i] = std::int32_t((fix(1.40200) * x + kHalf) >> 16);
      cbB[i] = std::int32_t((fix(1.77200) * x + kHalf) >> 16);
      crG[i] = std::int32_t(-fix(0.71414) * x);
      cbG[i] = std::int32_t(-fix(0.34414) * x + kHalf);
    }
  }
};

const cYccTables& YccTables() {
  static const cYccTables tables;
  return tables;
}

}  // namespace

void cJpegDcDecoder::Row(std::int32_t y, std::uint8_t* out) {
  const std::int32_t w = Width();
  const int n = int(m_components.size());
  const std::uint8_t* rows[4] = {};
  std::int32_t columnsPerSample[4] = {};
  for (int ci = 0; ci < n; ++ci) {
    cComponent& c = m_components[std::size_t(ci)];
    // Each output pixel takes the sample under it: libjpeg replicates whole ratios.
    const std::int32_t sy = std::int32_t(std::int64_t(y) * c.v * c.scale / m_maxV), by = sy / c.scale;
    if (c.samplesRow != sy) {
      c.samples.resize(std::size_t(c.widthInBlocks) * std::size_t(c.scale));
      const std::size_t first = std::size_t(by) * std::size_t(c.stride);
      std::uint8_t* s = c.samples.data();
      if (c.scale == 1) {
        for (std::int32_t bx = 0; bx < c.widthInBlocks; ++bx) s[bx] = DcSample(c.dc[first + std::size_t(bx)], c.quant);
      } else {
        const std::uint8_t* t = c.twoByTwo.data() + first * 4 + std::size_t(sy % 2) * 2;
        for (std::int32_t bx = 0; bx < c.widthInBlocks; ++bx, t += 4) {
          s[2 * bx] = t[0];
          s[2 * bx + 1] = t[1];
        }
      }
      c.samplesRow = sy;
    }
    rows[ci] = c.samples.data();
    columnsPerSample[ci] = m_maxH / (c.h * c.scale);
  }
  auto sample = [&](int ci, std::int32_t x) { return rows[ci][x / columnsPerSample[ci]]; };
  switch (m_space) {
    case kGrey:
      for (std::int32_t x = 0; x < w; ++x) out[x] = sample(0, x);
      break;
    case kRgb:
    case kCmyk:
      for (std::int32_t x = 0; x < w; ++x)
        for (int ci = 0; ci < n; ++ci) *out++ = sample(ci, x);
      break;
    case kYcc:
    case kYcck: {
      const cYccTables& t = YccTables();
      for (std::int32_t x = 0; x < w; ++x) {
        const std::int32_t yy = sample(0, x), cb = sample(1, x), cr = sample(2, x);
        const std::int32_t r = yy + t.crR[cr], g = yy + ((t.cbG[cb] + t.crG[cr]) >> 16), b = yy + t.cbB[cb];
        if (m_space == kYcc) {
          *out++ = Clamp(r);
          *out++ = Clamp(g);
          *out++ = Clamp(b);
        } else {
          *out++ = Clamp(255 - r);
          *out++ = Clamp(255 - g);
          *out++ = Clamp(255 - b);
          *out++ = sample(3, x);
        }
      }
      break;
    }
  }
}

}  // namespace PictureFile
