// Block moves of pixels: copy, content bounds, stretching, bilinear sampling,
// mirroring, quarter turns and the Exif orientation.
#include <algorithm>
#include <cstring>
#include <vector>

#include <emmintrin.h>
#include <xmmintrin.h>

#include "foundation/parallel.h"
#include "raster/exact_divide.h"
#include "raster/picture.h"
#include "raster/shrink_span.h"

namespace Painter {

namespace {

// Pixels read and written by one band of a stretch: less work than this stays
// on the calling thread (thumbnails, zoomed views of small pictures).
constexpr std::int64_t kStretchWorkPerBand = std::int64_t(1) << 17;

// a * b / c rounded half away from zero, 64-bit product (all operands >= 0 here).
inline std::int64_t MulDivRound(std::int64_t a, std::int64_t b, std::int64_t c) {
  return (a * b + c / 2) / c;
}

}  // namespace

void cPicture::CopyRect(cPoint p, const cPicture& source, cRect s) {
  if (!pixels || !source.pixels) return;
  if (!RectClipBlit(rect, p, cRect(0, 0, source.width, source.height), s)) return;
  const std::size_t bytes = std::size_t(s.Width()) * 4;
  const std::int32_t rows = s.Height();
  // Same buffer with the destination below the source: copy bottom-up.
  const bool upward = source.pixels == pixels && p.y > s.top;
  for (std::int32_t k = 0; k < rows; ++k) {
    const std::int32_t j = upward ? rows - 1 - k : k;
    std::memmove(PixelAt(p.x, p.y + j), source.PixelAt(s.left, s.top + j), bytes);
  }
}

cRect& cPicture::GetContentBounds(cRect& out, const cRect& area, Color key) const {
  out = cRect();
  if (!pixels) return out;
  cRect r = area;  // only pixels of the picture can be read
  RectIntersectInPlace(r, cRect(0, 0, width, height));
  auto rowHas = [&](std::int32_t y, std::int32_t l, std::int32_t rr) {
    const std::uint8_t* row = PixelAt(0, y);
    for (std::int32_t x = l; x < rr; ++x)
      if (LoadPixel(row + std::ptrdiff_t(x) * 4) != key) return true;
    return false;
  };
  auto colHas = [&](std::int32_t x, std::int32_t t, std::int32_t b) {
    for (std::int32_t y = t; y <= b; ++y)
      if (GetPixel(x, y) != key) return true;
    return false;
  };
  std::int32_t t = r.top;
  while (t < r.bottom && !rowHas(t, r.left, r.right)) ++t;
  if (t >= r.bottom) return out;
  std::int32_t b = r.bottom - 1;
  while (b > t && !rowHas(b, r.left, r.right)) --b;
  std::int32_t l = r.left;
  while (l < r.right && !colHas(l, t, b)) ++l;
  std::int32_t c = r.right - 1;
  while (c > l && !colHas(c, t, b)) --c;
  out = cRect(l, t, c + 1, b + 1);
  return out;
}

void cPicture::StretchFrom(const cRect& D, const cPicture& source, const cRect& sourceRect,
                           int quality) {
  if (!pixels || !source.pixels) return;
  cRect S = sourceRect;  // only pixels of the source can be sampled
  RectIntersectInPlace(S, cRect(0, 0, source.width, source.height));
  if (D.Width64() <= 0 || D.Height64() <= 0 || S.Width() <= 0 || S.Height() <= 0) return;
  if (RectIsEmpty(rect)) return;
  if (D.left >= rect.right || D.top >= rect.bottom || rect.left >= D.right ||
      rect.top >= D.bottom)
    return;
  // 64-bit sizes: a destination may span more than 2^31 pixels of which only the
  // part inside rect is drawn.
  const std::int64_t dw = D.Width64(), dh = D.Height64(), sw = S.Width(), sh = S.Height();
  const cRect C(std::max(D.left, rect.left), std::max(D.top, rect.top),
                std::min(D.right, rect.right), std::min(D.bottom, rect.bottom));
  // Every worker places clipped pixels exactly where the unclipped stretch would:
  // positions are taken relative to the full destination and source rectangles.
  const std::int64_t ox = std::int64_t(C.left) - D.left, oy = std::int64_t(C.top) - D.top;
  // That same rule lets bands of rows run on separate threads: a band is a
  // clipped destination of its own and gives exactly the pixels of the whole.
  const std::int64_t W = C.Width();
  const std::int64_t rowCost = W + (sw * W / dw + 1) * (sh / dh + 1);
  const std::int64_t grain = (kStretchWorkPerBand + rowCost - 1) / rowCost;
  MakeWritable();  // once, before the bands write from other threads
  Parallel::ForRanges(C.top, C.bottom, grain, [&](std::int64_t top, std::int64_t bottom) {
    const cRect band(C.left, std::int32_t(top), C.right, std::int32_t(bottom));
    const std::int64_t bandOy = oy + (top - C.top);
    if (quality == 0)
      StretchNearest(band, source, S, sw, dw, sh, dh, ox, bandOy);
    else if (quality == 1)
      StretchBilinear(band, source, S, sw, dw, sh, dh, ox, bandOy);
    else
      StretchAreaAverage(band, source, S, sw, dw, sh, dh, ox, bandOy);
  });
}

void cPicture::StretchNearest(const cRect& C, const cPicture& src, const cRect& S,
                              std::int64_t sw, std::int64_t dw, std::int64_t sh,
                              std::int64_t dh, std::int64_t ox, std::int64_t oy) {
  const std::int32_t W = C.Width(), H = C.Height();
  // Column offsets in bytes, walked with an error accumulator.
  std::vector<std::ptrdiff_t> cols(static_cast<std::size_t>(W));
  {
    std::int64_t pos = ox * sw;
    std::int64_t col = pos / dw, acc = pos % dw;
    for (std::int32_t i = 0; i < W; ++i) {
      cols[std::size_t(i)] = std::ptrdiff_t(S.left + col) * 4;
      acc += sw;
      col += acc / dw;
      acc %= dw;
    }
  }
  std::int64_t pos = oy * sh;
  std::int64_t row = pos / dh, acc = pos % dh;
  std::int64_t lastRow = -1;
  std::uint8_t* lastOut = nullptr;
  for (std::int32_t j = 0; j < H; ++j) {
    std::uint8_t* out = PixelAt(C.left, C.top + j);
    if (row == lastRow) {
      std::memcpy(out, lastOut, std::size_t(W) * 4);  // same source row as above
    } else {
      const std::uint8_t* in = src.Row(std::int32_t(S.top + row));
      for (std::int32_t i = 0; i < W; ++i)
        StorePixel(out + std::ptrdiff_t(i) * 4, LoadPixel(in + cols[std::size_t(i)]));
      lastRow = row;
      lastOut = out;
    }
    acc += sh;
    row += acc / dh;
    acc %= dh;
  }
}

namespace {

struct BilinearTap {
  std::ptrdiff_t offset;  // column of the left sample
  std::ptrdiff_t step;    // 1, or 0 when the right neighbour lies beyond the source
  std::uint32_t f;        // fraction 0..255
};

// Lanes: B and R in one 64-bit word, G and A in the other, 32 bits apart, so that
// one multiplication weighs two channels; sums stay below 2^24 per lane.
inline std::uint64_t LaneBR(std::uint32_t p) { return (p & 0xFFu) | (std::uint64_t(p & 0xFF0000u) << 16); }
inline std::uint64_t LaneGA(std::uint32_t p) {
  return ((p >> 8) & 0xFFu) | (std::uint64_t((p >> 24) & 0xFFu) << 32);
}

// Two output pixels a and b of a row between source rows r0 and r1, each reading
// its pair P00 P10 at column ka or kb (both inside the row). All in 16-bit lanes:
// the row blend P0 (256 - fy) + P1 fy is at most 65280; the column blend of two
// such values would need 32 bits, so each is split into v = 256 h + l and
// (256 H + L) >> 16 taken as (H + (L >> 8)) >> 8, the same floor, where
// H = h0 gx + h1 fx and L = l0 gx + l1 fx stay at most 65280 and their sum at
// most 65535. gx, fx hold each pixel's weights in its four channel lanes.
inline __m128i BilinearPair(const std::uint8_t* r0, const std::uint8_t* r1, std::size_t ka,
                            std::size_t kb, __m128i gy, __m128i fy, __m128i gx, __m128i fx) {
  const __m128i zero = _mm_setzero_si128(), low = _mm_set1_epi16(0xFF);
  auto pairs = [&](const std::uint8_t* r) {
    const __m128i v = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r + ka * 4)),
                                         _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r + kb * 4)));
    return _mm_shuffle_epi32(v, _MM_SHUFFLE(3, 1, 2, 0));  // P00a P00b P10a P10b
  };
  const __m128i t = pairs(r0), b = pairs(r1);
  const __m128i left = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(t, zero), gy),
                                     _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), fy));
  const __m128i right = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(t, zero), gy),
                                      _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), fy));
  const __m128i h = _mm_add_epi16(_mm_mullo_epi16(_mm_srli_epi16(left, 8), gx),
                                  _mm_mullo_epi16(_mm_srli_epi16(right, 8), fx));
  const __m128i l = _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(left, low), gx),
                                  _mm_mullo_epi16(_mm_and_si128(right, low), fx));
  return _mm_srli_epi16(_mm_add_epi16(h, _mm_srli_epi16(l, 8)), 8);
}

}  // namespace

void cPicture::StretchBilinear(const cRect& C, const cPicture& src, const cRect& S,
                               std::int64_t sw, std::int64_t dw, std::int64_t sh,
                               std::int64_t dh, std::int64_t ox, std::int64_t oy) {
  const std::int32_t W = C.Width(), H = C.Height();
  // Column taps relative to the first source column used.
  std::vector<BilinearTap> cols(static_cast<std::size_t>(W));
  std::int64_t firstCol, lastCol;
  {
    std::int64_t pos = ox * sw;
    std::int64_t col = pos / dw, acc = pos % dw;
    firstCol = S.left + col;
    for (std::int32_t i = 0; i < W; ++i) {
      auto& t = cols[std::size_t(i)];
      t.offset = std::ptrdiff_t(S.left + col - firstCol);
      t.step = (S.left + col + 1 < S.right) ? 1 : 0;
      t.f = std::uint32_t(256 * acc / dw);
      acc += sw;
      col += acc / dw;
      acc %= dw;
    }
    const BilinearTap& last = cols.back();
    lastCol = firstCol + last.offset + last.step;
  }
  // The weights factor, (P00 (256 - fx) + P10 fx)(256 - fy) + ..., so each row first
  // blends its two source rows exactly (at most 65280 per channel) and then the
  // columns; no rounding happens before the final shift, so the result is the
  // four-tap formula to the bit.
  const std::size_t span = std::size_t(lastCol - firstCol + 1);
  std::vector<std::uint64_t> vbr(span), vga(span);
  // Only the columns some tap reads get their row blend: a reduction skips the
  // others. Taps rise, so each column is listed once, in order.
  std::vector<std::uint32_t> used;
  used.reserve(std::min<std::size_t>(span, std::size_t(W) * 2));
  for (const BilinearTap& t : cols)
    for (std::size_t k : {std::size_t(t.offset), std::size_t(t.offset + t.step)})
      if (used.empty() || used.back() < k) used.push_back(std::uint32_t(k));
  const bool allUsed = used.size() == span;
  // Every column on a source column exactly (an integer reduction or a copy): on a
  // row with fy 0 too, each output pixel is its top-left sample.
  bool onColumns = true;
  for (const BilinearTap& t : cols) onColumns = onColumns && t.f == 0;
  // A reduction reads each used column for one output pixel or two: the four taps
  // straight from the two rows cost less than blending the rows first. The products
  // are the same, so are the bytes.
  const bool direct = used.size() >= std::size_t(W);
  // For the direct rows, four pixels at a time: the columns whose right neighbour
  // lies inside S (a prefix, taps rise), with their weights spread over the lanes.
  std::int32_t vectorW = 0;
  std::vector<std::uint16_t> wgx, wfx;
  if (direct) {
    while (vectorW < W && cols[std::size_t(vectorW)].step == 1) ++vectorW;
    vectorW &= ~3;
    wgx.resize(std::size_t(vectorW) * 4);
    wfx.resize(std::size_t(vectorW) * 4);
    for (std::int32_t i = 0; i < vectorW; ++i)
      for (std::size_t c = 0; c < 4; ++c) {
        wgx[std::size_t(i) * 4 + c] = std::uint16_t(256 - cols[std::size_t(i)].f);
        wfx[std::size_t(i) * 4 + c] = std::uint16_t(cols[std::size_t(i)].f);
      }
  }
  std::int64_t pos = oy * sh;
  std::int64_t row = pos / dh, acc = pos % dh;
  std::int64_t doneRow = -1;
  std::uint32_t doneFy = 0;
  for (std::int32_t j = 0; j < H; ++j) {
    const std::int64_t y0 = S.top + row;
    const std::uint32_t fy = std::uint32_t(256 * acc / dh);
    const std::uint8_t* r0 = src.PixelAt(std::int32_t(firstCol), std::int32_t(y0));
    const bool lastRow = y0 + 1 >= S.bottom;
    if (onColumns && fy == 0) {
      std::uint8_t* out = PixelAt(C.left, C.top + j);
      for (std::int32_t i = 0; i < W; ++i)
        std::memcpy(out + std::ptrdiff_t(i) * 4, r0 + cols[std::size_t(i)].offset * 4, 4);
      acc += sh;
      row += acc / dh;
      acc %= dh;
      continue;
    }
    if (direct && !lastRow) {
      const std::uint8_t* r1 = src.PixelAt(std::int32_t(firstCol), std::int32_t(y0 + 1));
      const std::uint64_t a = 256 - fy, b = fy;
      std::uint8_t* out = PixelAt(C.left, C.top + j);
      {
        const __m128i gy = _mm_set1_epi16(std::int16_t(a)), fyv = _mm_set1_epi16(std::int16_t(b));
        const BilinearTap* t = cols.data();
        // The next output row reads two rows of its own, far apart from these: one
        // cache line of each is asked for per step, so they arrive while this row
        // computes (a row of the reduction has more steps than its span has lines).
        const std::int64_t nextY0 = S.top + row + (acc + sh) / dh;
        const std::uint8_t *pf0 = nullptr, *pf1 = nullptr;
        if (j + 1 < H && nextY0 + 1 < S.bottom) {
          pf0 = src.PixelAt(std::int32_t(firstCol), std::int32_t(nextY0));
          pf1 = src.PixelAt(std::int32_t(firstCol), std::int32_t(nextY0 + 1));
        }
        const std::ptrdiff_t pfSpan = std::ptrdiff_t(span) * 4;
        std::ptrdiff_t pfAt = 0;
        for (std::int32_t i = 0; i < vectorW; i += 4) {
          if (pf0 && pfAt < pfSpan) {
            _mm_prefetch(reinterpret_cast<const char*>(pf0 + pfAt), _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char*>(pf1 + pfAt), _MM_HINT_T0);
            pfAt += 64;
          }
          const auto* g = reinterpret_cast<const __m128i*>(wgx.data() + std::size_t(i) * 4);
          const auto* f = reinterpret_cast<const __m128i*>(wfx.data() + std::size_t(i) * 4);
          const __m128i p01 = BilinearPair(r0, r1, std::size_t(t[i].offset), std::size_t(t[i + 1].offset), gy,
                                           fyv, _mm_loadu_si128(g), _mm_loadu_si128(f));
          const __m128i p23 = BilinearPair(r0, r1, std::size_t(t[i + 2].offset), std::size_t(t[i + 3].offset),
                                           gy, fyv, _mm_loadu_si128(g + 1), _mm_loadu_si128(f + 1));
          _mm_storeu_si128(reinterpret_cast<__m128i*>(out + std::ptrdiff_t(i) * 4), _mm_packus_epi16(p01, p23));
        }
      }
      for (std::int32_t i = vectorW; i < W; ++i) {
        const BilinearTap& t = cols[std::size_t(i)];
        const std::size_t k = std::size_t(t.offset);
        const std::uint64_t fx = t.f, gx = 256 - fx;
        const std::uint32_t p00 = LoadPixel(r0 + k * 4), p01 = LoadPixel(r1 + k * 4);
        const std::uint64_t lbr = LaneBR(p00) * a + LaneBR(p01) * b;
        const std::uint64_t lga = LaneGA(p00) * a + LaneGA(p01) * b;
        std::uint64_t rbr, rga;
        if (t.step == 0) {
          rbr = LaneBR(p00) << 8;
          rga = LaneGA(p00) << 8;
        } else {
          const std::uint32_t p10 = LoadPixel(r0 + (k + 1) * 4), p11 = LoadPixel(r1 + (k + 1) * 4);
          rbr = LaneBR(p10) * a + LaneBR(p11) * b;
          rga = LaneGA(p10) * a + LaneGA(p11) * b;
        }
        const std::uint64_t sbr = (lbr * gx + rbr * fx) >> 16;
        const std::uint64_t sga = (lga * gx + rga * fx) >> 16;
        StorePixel(out + std::ptrdiff_t(i) * 4,
                   std::uint32_t(sbr & 0xFF) | (std::uint32_t(sga & 0xFF) << 8) |
                       (std::uint32_t((sbr >> 32) & 0xFF) << 16) | (std::uint32_t((sga >> 32) & 0xFF) << 24));
      }
      acc += sh;
      row += acc / dh;
      acc %= dh;
      continue;
    }
    if (y0 != doneRow || fy != doneFy) {
      const std::uint8_t* r1 =
          lastRow ? r0 : src.PixelAt(std::int32_t(firstCol), std::int32_t(y0 + 1));
      const std::uint64_t a = 256 - fy, b = fy;
      auto blend = [&](std::size_t k) {
        const std::uint32_t p0 = LoadPixel(r0 + k * 4), p1 = LoadPixel(r1 + k * 4);
        vbr[k] = LaneBR(p0) * a + LaneBR(p1) * b;
        vga[k] = LaneGA(p0) * a + LaneGA(p1) * b;
      };
      // On a source row exactly (fy 0) the lower row has no weight: 256 P.
      auto copy = [&](std::size_t k) {
        const std::uint32_t p0 = LoadPixel(r0 + k * 4);
        vbr[k] = LaneBR(p0) << 8;
        vga[k] = LaneGA(p0) << 8;
      };
      if (b == 0) {
        if (allUsed)
          for (std::size_t k = 0; k < span; ++k) copy(k);
        else
          for (std::uint32_t k : used) copy(k);
      } else if (allUsed) {
        for (std::size_t k = 0; k < span; ++k) blend(k);
      } else {
        for (std::uint32_t k : used) blend(k);
      }
      doneRow = y0;
      doneFy = fy;
    }
    std::uint8_t* out = PixelAt(C.left, C.top + j);
    const BilinearTap* t = cols.data();
    const std::uint64_t* br = vbr.data();
    const std::uint64_t* ga = vga.data();
    for (std::int32_t i = 0; i < W; ++i) {
      const std::size_t k = std::size_t(t[i].offset), k1 = k + std::size_t(t[i].step);
      const std::uint64_t fx = t[i].f, gx = 256 - fx;
      // The right-hand pair P10 (256 - fy) + P11 fy. A missing neighbour reads as
      // P00: in the last column both are P00; in the last row (where the row blend
      // is 256 P) P11 is P00, and every lane stays a multiple of 256.
      std::uint64_t rbr = br[k1], rga = ga[k1];
      if (t[i].step == 0) {
        const std::uint32_t p00 = LoadPixel(r0 + k * 4);
        rbr = LaneBR(p00) << 8;
        rga = LaneGA(p00) << 8;
      } else if (lastRow) {
        rbr = (br[k1] * (256 - fy) + br[k] * fy) >> 8;
        rga = (ga[k1] * (256 - fy) + ga[k] * fy) >> 8;
      }
      const std::uint64_t sbr = (br[k] * gx + rbr * fx) >> 16;
      const std::uint64_t sga = (ga[k] * gx + rga * fx) >> 16;
      const std::uint32_t v = std::uint32_t(sbr & 0xFF) | (std::uint32_t(sga & 0xFF) << 8) |
                              (std::uint32_t((sbr >> 32) & 0xFF) << 16) |
                              (std::uint32_t((sga >> 32) & 0xFF) << 24);
      StorePixel(out + std::ptrdiff_t(i) * 4, v);
    }
    acc += sh;
    row += acc / dh;
    acc %= dh;
  }
}

Color cPicture::SampleBilinear(const cPointF& p) const {
  const std::int32_t X = std::int32_t(16.0f * p.x), Y = std::int32_t(16.0f * p.y);
  const std::int32_t x = X / 16, y = Y / 16;
  const std::uint32_t fx = std::uint32_t(X % 16), fy = std::uint32_t(Y % 16);
  const std::uint32_t p00 = GetPixel(x, y);
  if (fx == 0 && fy == 0) return p00;
  const bool lastCol = x + 1 >= width, lastRow = y + 1 >= height;
  if (lastCol && lastRow) return p00;
  const std::uint32_t p10 = lastCol ? p00 : GetPixel(x + 1, y);
  const std::uint32_t p01 = lastRow ? p00 : GetPixel(x, y + 1);
  const std::uint32_t p11 = lastCol ? p01 : (lastRow ? p10 : GetPixel(x + 1, y + 1));
  const std::uint32_t w00 = (16 - fx) * (16 - fy), w10 = fx * (16 - fy), w01 = (16 - fx) * fy,
                      w11 = fx * fy;
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t s = ((p00 >> shift) & 255) * w00 + ((p10 >> shift) & 255) * w10 +
                            ((p01 >> shift) & 255) * w01 + ((p11 >> shift) & 255) * w11;
    out |= (s >> 8) << shift;
  }
  return out;
}

// ---------------------------------------------------------------------------
// Area average. Each axis is equal, shrinking (weighted spans in 1/256 pixel) or
// enlarging (linear walk between two source pixels), decided by the full
// rectangles so that a clipped destination gives the same pixels as an unclipped one.

namespace {

using ShrinkSpan = cShrinkSpan;

inline ShrinkSpan MakeSpan(std::int64_t o, std::int64_t s, std::int64_t d) { return MakeShrinkSpan(o, s, d); }

struct EnlargeTap {
  std::int32_t lo, hi;  // source indices, relative to the source rectangle
  std::uint64_t g;      // weight of hi out of the full destination size
};

// Where the walk (accumulator from d / 2, step s, wrap at d) stands at step o.
EnlargeTap MakeTap(std::int64_t o, std::int64_t s, std::int64_t d) {
  const std::int64_t total = d / 2 + o * s;
  const std::int64_t wraps = total / d, last = s - 1;
  EnlargeTap t;
  t.hi = std::int32_t(std::min(wraps, last));
  t.lo = wraps == 0 ? 0 : std::int32_t(std::min(wraps - 1, last));
  t.g = std::uint64_t(total % d);
  return t;
}

inline std::uint32_t Ch(std::uint32_t p, int k) { return (p >> (8 * k)) & 255; }

// One horizontal sample of a source row: colour, alpha and its colour weight.
struct HSample {
  std::uint32_t c[3];
  std::uint32_t alpha;
  std::uint64_t weight;  // M (shrink) or Wx (enlarge); 255-scaled alpha for equal
  bool touched;          // false for a shrink span of length 0
};

// Exact divisors for every colour weight up to a bound: the weights vary pixel by
// pixel where alpha does, and a plain division per channel and pixel costs more than
// the rest of a small stretch (brush tips, thumbnails). Beyond the bound (long spans)
// the plain division; both give the truncated quotient.
class cWeightDivisors {
 public:
  static constexpr std::int64_t kMost = 4096;
  explicit cWeightDivisors(std::int64_t most) {
    if (most > kMost) return;
    m_by.resize(std::size_t(most) + 1);
    for (std::size_t d = 1; d < m_by.size(); ++d) m_by[d] = cExactDivisor(std::uint32_t(d));
  }
  std::uint32_t Divide(std::uint32_t n, std::uint32_t d) const { return d < m_by.size() ? m_by[d].Divide(n) : n / d; }

 private:
  std::vector<cExactDivisor> m_by;
};

inline void SampleShrink(const std::uint8_t* row, const ShrinkSpan& sp, const cWeightDivisors& by, HSample& out) {
  std::uint32_t m = 0, c0 = 0, c1 = 0, c2 = 0, a = 0;
  for (std::int32_t k = sp.first; k <= sp.last; ++k) {
    const std::uint32_t w = k == sp.first ? sp.wFirst : (k == sp.last ? sp.wLast : 256);
    const std::uint32_t p = LoadPixel(row + std::ptrdiff_t(k) * 4);
    const std::uint32_t pa = p >> 24;
    const std::uint32_t mk = w * pa / 255;
    m += mk;
    c0 += mk * (p & 255);
    c1 += mk * ((p >> 8) & 255);
    c2 += mk * ((p >> 16) & 255);
    a += w * pa;
  }
  out.touched = sp.length > 0;
  out.weight = m;
  if (m == sp.length && m > 0) {  // every pixel opaque: the colour weight is the length
    out.c[0] = sp.byLength.Divide(c0);
    out.c[1] = sp.byLength.Divide(c1);
    out.c[2] = sp.byLength.Divide(c2);
  } else if (m > 0) {
    out.c[0] = by.Divide(c0, m);
    out.c[1] = by.Divide(c1, m);
    out.c[2] = by.Divide(c2, m);
  } else {
    out.c[0] = out.c[1] = out.c[2] = 0;
  }
  out.alpha = sp.length ? sp.byLength.Divide(a) : 0;
}

inline void SampleEnlarge(const std::uint8_t* row, const EnlargeTap& t, std::uint64_t d,
                          HSample& out) {
  const std::uint32_t pl = LoadPixel(row + std::ptrdiff_t(t.lo) * 4);
  const std::uint32_t pr = LoadPixel(row + std::ptrdiff_t(t.hi) * 4);
  const std::uint64_t al = pl >> 24, ar = pr >> 24;
  const std::uint64_t wl = (d - t.g) * al / 255, wr = t.g * ar / 255;
  const std::uint64_t wx = wl + wr;
  for (int k = 0; k < 3; ++k)
    out.c[k] = wx ? std::uint32_t((Ch(pl, k) * wl + Ch(pr, k) * wr) / wx) : 0;
  out.alpha = std::uint32_t(((d - t.g) * al + t.g * ar) / d);
  out.weight = wx;
  out.touched = true;
}

inline void SampleEqual(const std::uint8_t* row, std::int32_t col, HSample& out) {
  const std::uint32_t p = LoadPixel(row + std::ptrdiff_t(col) * 4);
  for (int k = 0; k < 3; ++k) out.c[k] = Ch(p, k);
  out.alpha = p >> 24;
  out.weight = out.alpha;
  out.touched = true;
}

inline void WriteColour(std::uint8_t* px, const std::uint32_t* c) {
  px[0] = std::uint8_t(c[0]);
  px[1] = std::uint8_t(c[1]);
  px[2] = std::uint8_t(c[2]);
}

enum class Axis { Equal, Shrink, Enlarge };

}  // namespace

void cPicture::StretchAreaAverage(const cRect& C, const cPicture& src, const cRect& S,
                                  std::int64_t sw, std::int64_t dw, std::int64_t sh,
                                  std::int64_t dh, std::int64_t ox, std::int64_t oy) {
  const std::int32_t W = C.Width(), H = C.Height();
  const Axis ax = sw == dw ? Axis::Equal : (dw < sw ? Axis::Shrink : Axis::Enlarge);
  const Axis ay = sh == dh ? Axis::Equal : (dh < sh ? Axis::Shrink : Axis::Enlarge);

  std::vector<ShrinkSpan> spans;
  std::vector<EnlargeTap> taps;
  if (ax == Axis::Shrink) {
    spans.resize(std::size_t(W));
    for (std::int32_t i = 0; i < W; ++i) spans[std::size_t(i)] = MakeSpan(ox + i, sw, dw);
  } else if (ax == Axis::Enlarge) {
    taps.resize(std::size_t(W));
    for (std::int32_t i = 0; i < W; ++i) taps[std::size_t(i)] = MakeTap(ox + i, sw, dw);
  }
  const std::uint64_t udw = std::uint64_t(dw), udh = std::uint64_t(dh);
  // A colour weight never exceeds the longest span across or down.
  const std::int64_t mostX = ax == Axis::Shrink ? sw * 256 / dw + 2 : 0;
  const std::int64_t mostY = ay == Axis::Shrink ? sh * 256 / dh + 2 : 0;
  const cWeightDivisors byWeight(std::max(mostX, mostY));
  // Row of the source rectangle, addressed from its left column.
  auto srcRow = [&](std::int64_t r) { return src.PixelAt(S.left, std::int32_t(S.top + r)); };
  auto sample = [&](const std::uint8_t* row, std::int32_t i, HSample& out) {
    switch (ax) {
      case Axis::Equal: SampleEqual(row, std::int32_t(ox + i), out); break;
      case Axis::Shrink: SampleShrink(row, spans[std::size_t(i)], byWeight, out); break;
      case Axis::Enlarge: SampleEnlarge(row, taps[std::size_t(i)], udw, out); break;
    }
  };

  if (ay == Axis::Equal) {
    for (std::int32_t j = 0; j < H; ++j) {
      const std::uint8_t* row = srcRow(oy + j);
      std::uint8_t* out = PixelAt(C.left, C.top + j);
      if (ax == Axis::Equal) {
        std::memcpy(out, row + ox * 4, std::size_t(W) * 4);
        continue;
      }
      HSample hs;
      for (std::int32_t i = 0; i < W; ++i, out += 4) {
        sample(row, i, hs);
        if (!hs.touched) continue;
        // A shrink span without any opaque weight keeps the old colour bytes.
        if (ax == Axis::Enlarge || hs.weight > 0) WriteColour(out, hs.c);
        out[3] = std::uint8_t(hs.alpha);
      }
    }
    return;
  }

  if (ay == Axis::Shrink) {
    // Sized by the destination width: pictures reach 32767 columns.
    struct Sums {
      std::uint32_t ws, c0, c1, c2;
    };
    std::vector<Sums> sums(static_cast<std::size_t>(W));
    std::vector<std::uint32_t> alphas(static_cast<std::size_t>(W));
    std::vector<HSample> samples(ax == Axis::Equal ? 0 : static_cast<std::size_t>(W));
    std::int64_t sampledRow = -1;
    for (std::int32_t j = 0; j < H; ++j) {
      const ShrinkSpan sp = MakeSpan(oy + j, sh, dh);
      if (sp.length == 0) continue;
      std::fill(sums.begin(), sums.end(), Sums{0, 0, 0, 0});
      std::fill(alphas.begin(), alphas.end(), 0u);
      for (std::int32_t r = sp.first; r <= sp.last; ++r) {
        const std::uint32_t o = r == sp.first ? sp.wFirst : (r == sp.last ? sp.wLast : 256);
        const std::uint8_t* row = srcRow(r);
        if (ax == Axis::Equal) {
          const std::uint8_t* p = row + ox * 4;
          for (std::int32_t i = 0; i < W; ++i, p += 4) {
            const std::uint32_t v = LoadPixel(p), a = v >> 24;
            const std::uint32_t t = o * a / 255;
            Sums& s = sums[std::size_t(i)];
            s.ws += t;
            s.c0 += t * (v & 255);
            s.c1 += t * ((v >> 8) & 255);
            s.c2 += t * ((v >> 16) & 255);
            alphas[std::size_t(i)] += o * a;
          }
        } else {
          // The last row of one span is mostly the first of the next: its samples
          // across are kept rather than taken again.
          const bool kept = r == sampledRow;
          sampledRow = r;
          for (std::int32_t i = 0; i < W; ++i) {
            HSample& hs = samples[std::size_t(i)];
            if (!kept) sample(row, i, hs);
            const std::uint32_t t = hs.alpha * o / 255;
            Sums& s = sums[std::size_t(i)];
            // A shrink sample always counts its weight; an enlarge sample only
            // when it has colour weight.
            if (ax == Axis::Shrink || hs.weight > 0) s.ws += t;
            if (hs.weight > 0) {
              s.c0 += t * hs.c[0];
              s.c1 += t * hs.c[1];
              s.c2 += t * hs.c[2];
            }
            alphas[std::size_t(i)] += o * hs.alpha;
          }
        }
      }
      std::uint8_t* out = PixelAt(C.left, C.top + j);
      for (std::int32_t i = 0; i < W; ++i, out += 4) {
        const Sums& s = sums[std::size_t(i)];
        if (s.ws > 0) {
          out[0] = std::uint8_t(byWeight.Divide(s.c0, s.ws));
          out[1] = std::uint8_t(byWeight.Divide(s.c1, s.ws));
          out[2] = std::uint8_t(byWeight.Divide(s.c2, s.ws));
        }
        out[3] = std::uint8_t(sp.byLength.Divide(alphas[std::size_t(i)]));
      }
    }
    return;
  }

  // Vertical enlarge: every destination row mixes an upper and a lower source row.
  // With both axes enlarging, the colour weights reach dw x dh x 255.
  const bool narrow = udw < (std::uint64_t(1) << 25) && udh < (std::uint64_t(1) << 25);
  for (std::int32_t j = 0; j < H; ++j) {
    const EnlargeTap ty = MakeTap(oy + j, sh, dh);
    const std::uint64_t wu = udh - ty.g, wd = ty.g;  // weights of the upper and lower row
    const std::uint8_t* rowQ = srcRow(ty.lo);
    const std::uint8_t* rowR = srcRow(ty.hi);
    std::uint8_t* out = PixelAt(C.left, C.top + j);
    for (std::int32_t i = 0; i < W; ++i, out += 4) {
      std::uint32_t cq[3], cr[3];
      std::uint64_t aq, ar, wq, wr;
      if (ax == Axis::Shrink) {
        // Both rows are averaged with the lower row's weights.
        const ShrinkSpan& sp = spans[std::size_t(i)];
        if (sp.length == 0) continue;
        std::uint64_t m = 0, sq[3] = {0, 0, 0}, sr[3] = {0, 0, 0}, saq = 0, sar = 0;
        for (std::int32_t k = sp.first; k <= sp.last; ++k) {
          const std::uint32_t w = k == sp.first ? sp.wFirst : (k == sp.last ? sp.wLast : 256);
          const std::uint32_t pq = LoadPixel(rowQ + std::ptrdiff_t(k) * 4);
          const std::uint32_t pr = LoadPixel(rowR + std::ptrdiff_t(k) * 4);
          const std::uint32_t mk = w * (pr >> 24) / 255;
          m += mk;
          for (int c = 0; c < 3; ++c) {
            sq[c] += std::uint64_t(mk) * Ch(pq, c);
            sr[c] += std::uint64_t(mk) * Ch(pr, c);
          }
          saq += std::uint64_t(w) * (pq >> 24);
          sar += std::uint64_t(w) * (pr >> 24);
        }
        aq = saq / sp.length;
        ar = sar / sp.length;
        wq = wu * aq / 255;
        wr = wd * ar / 255;
        if (m > 0 && wq + wr > 0) {
          for (int c = 0; c < 3; ++c) {
            const std::uint64_t uc = sq[c] / m, lc = sr[c] / m;
            out[c] = std::uint8_t((uc * wq + lc * wr) / (wq + wr));
          }
        } else {
          out[0] = out[1] = out[2] = 0;
        }
        out[3] = std::uint8_t((wu * aq + wd * ar) / udh);
        continue;
      }
      if (ax == Axis::Equal) {
        const std::uint32_t pq = LoadPixel(rowQ + (ox + i) * 4), pr = LoadPixel(rowR + (ox + i) * 4);
        for (int c = 0; c < 3; ++c) {
          cq[c] = Ch(pq, c);
          cr[c] = Ch(pr, c);
        }
        aq = pq >> 24;
        ar = pr >> 24;
        wq = wu * aq / 255;
        wr = wd * ar / 255;
      } else {
        HSample hq, hr;
        SampleEnlarge(rowQ, taps[std::size_t(i)], udw, hq);
        SampleEnlarge(rowR, taps[std::size_t(i)], udw, hr);
        for (int c = 0; c < 3; ++c) {
          cq[c] = hq.c[c];
          cr[c] = hr.c[c];
        }
        aq = hq.alpha;
        ar = hr.alpha;
        if (!narrow) {
          // Both sides beyond 2^25: the products need more than 64 bits.
          using Wide = unsigned __int128;
          const Wide wq2 = Wide(wu) * aq * hq.weight / 255, wr2 = Wide(wd) * ar * hr.weight / 255;
          const Wide sum2 = wq2 + wr2;
          for (int c = 0; c < 3; ++c)
            out[c] = sum2 ? std::uint8_t((cq[c] * wq2 + cr[c] * wr2) / sum2) : 0;
          out[3] = std::uint8_t((wu * aq + wd * ar) / udh);
          continue;
        }
        wq = wu * aq * hq.weight / 255;
        wr = wd * ar * hr.weight / 255;
      }
      const std::uint64_t sum = wq + wr;
      for (int c = 0; c < 3; ++c)
        out[c] = sum ? std::uint8_t((cq[c] * wq + cr[c] * wr) / sum) : 0;
      out[3] = std::uint8_t((wu * aq + wd * ar) / udh);
    }
  }
}

// ---------------------------------------------------------------------------
// Mirroring and turning.

namespace {

inline void SwapBytes(std::uint8_t* a, std::uint8_t* b, int n) {
  for (int i = 0; i < n; ++i) std::swap(a[i], b[i]);
}

void ReverseRow(std::uint8_t* row, std::int32_t w, int bpp) {
  std::uint8_t* l = row;
  std::uint8_t* r = row + std::ptrdiff_t(w - 1) * bpp;
  for (; l < r; l += bpp, r -= bpp) SwapBytes(l, r, bpp);
}

bool WholeBytes(std::int32_t format) {
  const int bits = FormatBitsPerPixel(format);
  return bits != 0 && bits % 8 == 0;
}

}  // namespace

bool cPicture::Flip(bool horizontal, bool vertical) {
  if (!pixels || !WholeBytes(format)) return true;
  const int bpp = FormatBitsPerPixel(format) / 8;
  if (horizontal && vertical) {
    for (std::int32_t i = 0; i < height / 2; ++i) {
      std::uint8_t* a = Row(i);
      std::uint8_t* b = Row(height - 1 - i) + std::ptrdiff_t(width - 1) * bpp;
      for (std::int32_t x = 0; x < width; ++x, a += bpp, b -= bpp) SwapBytes(a, b, bpp);
    }
    if (height % 2) ReverseRow(Row(height / 2), width, bpp);
  } else if (horizontal) {
    for (std::int32_t y = 0; y < height; ++y) ReverseRow(Row(y), width, bpp);
  } else if (vertical) {
    for (std::int32_t i = 0; i < height / 2; ++i)
      std::swap_ranges(Row(i), Row(i) + RowBytes(), Row(height - 1 - i));
  }
  return true;
}

bool cPicture::FlipFrom(const cPicture& source, bool horizontal, bool vertical) {
  // Every row and column read from the source must exist: the two pictures match in
  // size and format (any whole-byte one), whatever the caller made; false, with
  // nothing written, when they do not.
  if (!pixels || !source.pixels || source.width != width || source.height != height || source.format != format ||
      !WholeBytes(format))
    return false;
  const int bpp = FormatBitsPerPixel(format) / 8;
  const std::size_t rowBytes = std::size_t(width) * std::size_t(bpp);
  for (std::int32_t y = 0; y < height; ++y) {
    const std::int32_t sy = vertical ? height - 1 - y : y;
    const std::uint8_t* in = source.Row(sy);
    std::uint8_t* out = Row(y);
    if (horizontal) {
      for (std::int32_t x = 0; x < width; ++x)
        std::memcpy(out + std::ptrdiff_t(x) * bpp, in + std::ptrdiff_t(width - 1 - x) * bpp, std::size_t(bpp));
    } else {
      std::memcpy(out, in, rowBytes);
    }
  }
  return true;
}

namespace {

// this(x, y) = source(sx, sy) with sx = ax + bx * x + cx * y and sy likewise,
// for the first rows of this picture.
// A turn reads the source down its columns: square tiles keep the rows a tile
// touches in the cache. Bands of whole rows go to the threads; each output
// pixel is one copy, so the bytes are the same at any thread count.
constexpr std::int32_t kMapTile = 32;

template <class Op>
void MapTiled(cPicture& dst, std::int32_t rows, const cPicture& src, int inBytes, int outBytes, std::int64_t ax, std::int64_t bx,
              std::int64_t cx, std::int64_t ay, std::int64_t by, std::int64_t cy, Op op) {
  // One step along an output row moves the source pointer by this much.
  const std::ptrdiff_t step = std::ptrdiff_t(bx) * inBytes + std::ptrdiff_t(by) * src.stride;
  const std::ptrdiff_t down = std::ptrdiff_t(cx) * inBytes + std::ptrdiff_t(cy) * src.stride;
  const std::int64_t pixels = std::int64_t(dst.width) * rows;
  dst.MakeWritable();  // once, before the tasks write from other threads
  const std::int64_t bands = (rows + kMapTile - 1) / kMapTile;
  // A task is a band of tile rows across a run of tiles, so that a band a few
  // rows tall still spreads over the threads; small pictures stay on the calling
  // thread.
  constexpr std::int32_t kRun = kMapTile * 8;
  const std::int64_t runs = (dst.width + kRun - 1) / kRun;
  const std::int64_t grain = pixels < (1 << 16) ? bands * runs : 1;
  Parallel::ForRanges(0, bands * runs, grain, [&](std::int64_t first, std::int64_t last) {
    for (std::int64_t task = first; task < last; ++task) {
      const std::int32_t top = std::int32_t(task / runs * kMapTile);
      const std::int32_t bottom = std::min(rows, top + kMapTile);
      const std::int32_t runLeft = std::int32_t(task % runs * kRun);
      for (std::int32_t left = runLeft; left < std::min(dst.width, runLeft + kRun); left += kMapTile) {
        const std::int32_t right = std::min(dst.width, left + kMapTile);
        if (by != 0 && bottom - top == kMapTile) {
          // A turn: down a column of a full tile, so the source is read along
          // its rows and the scattered writes stay in the tile's lines (measured
          // slower for the short bands of an encode).
          for (std::int32_t x = left; x < right; ++x) {
            std::uint8_t* out = dst.Row(top) + std::ptrdiff_t(x) * outBytes;
            const std::int64_t sx = ax + bx * x + cx * top, sy = ay + by * x + cy * top;
            const std::uint8_t* in = src.Row(std::int32_t(sy)) + sx * inBytes;
            for (std::int32_t y = top; y < bottom; ++y, out += dst.stride, in += down) op(out, in);
          }
          continue;
        }
        for (std::int32_t y = top; y < bottom; ++y) {
          std::uint8_t* out = dst.Row(y) + std::ptrdiff_t(left) * outBytes;
          const std::int64_t sx = ax + bx * left + cx * y, sy = ay + by * left + cy * y;
          const std::uint8_t* in = src.Row(std::int32_t(sy)) + sx * inBytes;
          for (std::int32_t x = left; x < right; ++x, out += outBytes, in += step) op(out, in);
        }
      }
    }
  });
}

// For any whole-byte format.
void MapSwapped(cPicture& dst, const cPicture& src, std::int64_t ax, std::int64_t bx,
                std::int64_t cx, std::int64_t ay, std::int64_t by, std::int64_t cy) {
  const int bpp = FormatBitsPerPixel(src.format) / 8;
  if (bpp == 4)
    MapTiled(dst, dst.height, src, 4, 4, ax, bx, cx, ay, by, cy,
             [](std::uint8_t* out, const std::uint8_t* in) { StorePixel(out, LoadPixel(in)); });
  else
    MapTiled(dst, dst.height, src, bpp, bpp, ax, bx, cx, ay, by, cy,
             [bpp](std::uint8_t* out, const std::uint8_t* in) { std::memcpy(out, in, std::size_t(bpp)); });
}

}  // namespace

bool cPicture::RotateFrom(const cPicture& source, bool clockwise) {
  if (!pixels || !source.pixels || !WholeBytes(source.format)) return true;
  if (clockwise)  // this(x, y) = source(y, H - 1 - x)
    MapSwapped(*this, source, 0, 0, 1, source.height - 1, -1, 0);
  else  // this(x, y) = source(W - 1 - y, x)
    MapSwapped(*this, source, source.width - 1, 0, -1, 0, 1, 0);
  return true;
}

bool cPicture::TransposeFrom(const cPicture& source, bool transverse) {
  if (!pixels || !source.pixels || !WholeBytes(source.format)) return true;
  if (transverse)  // this(x, y) = source(W - 1 - y, H - 1 - x)
    MapSwapped(*this, source, source.width - 1, 0, -1, source.height - 1, -1, 0);
  else  // this(x, y) = source(y, x)
    MapSwapped(*this, source, 0, 0, 1, 0, 1, 0);
  return true;
}

void cPicture::TurnInPlace(int kind) {
  if (!pixels || !WholeBytes(format)) return;
  cPicture temp;
  temp.TransferFrom(*this);
  if (!Create(temp.height, temp.width, temp.format)) {
    TransferFrom(temp);  // out of memory: keep the picture as it was
    return;
  }
  palette.Assign(temp.palette);
  SetInfo(temp.TakeInfo());
  switch (kind) {
    case 0: RotateFrom(temp, true); break;
    case 1: RotateFrom(temp, false); break;
    case 2: TransposeFrom(temp, false); break;
    default: TransposeFrom(temp, true); break;
  }
}

bool cPicture::ApplyExifOrientation(cPicture& picture, const PictureFile::cExifInfo* record) {
  switch (record ? record->Orientation() : 0) {
    case 2: picture.Flip(true, false); break;
    case 3: picture.Flip(true, true); break;
    case 4: picture.Flip(false, true); break;
    case 5: picture.TurnInPlace(2); break;
    case 6: picture.TurnInPlace(0); break;
    case 7: picture.TurnInPlace(3); break;
    case 8: picture.TurnInPlace(1); break;
    default: break;
  }
  return true;
}

namespace {

// sx = c0 + c1 * x + c2 * y, sy = c3 + c4 * x + c5 * y: where pixel (x, y) of
// the turned picture comes from in a source of w x h, as ApplyExifOrientation turns.
void OrientationMap(std::uint32_t orientation, std::int32_t w, std::int32_t h, std::int64_t c[6]) {
  const std::int64_t W = w - 1, H = h - 1;
  const std::int64_t identity[6] = {0, 1, 0, 0, 0, 1};
  std::copy(identity, identity + 6, c);
  switch (orientation) {
    case 2: c[0] = W, c[1] = -1; break;
    case 3: c[0] = W, c[1] = -1, c[3] = H, c[5] = -1; break;
    case 4: c[3] = H, c[5] = -1; break;
    case 5: c[1] = 0, c[2] = 1, c[4] = 1, c[5] = 0; break;
    case 6: c[1] = 0, c[2] = 1, c[3] = H, c[4] = -1, c[5] = 0; break;
    case 7: c[0] = W, c[1] = 0, c[2] = -1, c[3] = H, c[4] = -1, c[5] = 0; break;
    case 8: c[0] = W, c[1] = 0, c[2] = -1, c[4] = 1, c[5] = 0; break;
    default: break;
  }
}

}  // namespace

bool cPicture::OrientFrom(const cPicture& source, std::uint32_t orientation, std::int32_t top) {
  if (orientation < 1 || orientation > 8) orientation = 1;
  const bool swapped = orientation >= 5;
  const int inBytes = source.format == Rgb24 ? 3 : FormatBitsPerPixel(source.format) / 8;
  const std::int32_t turnedHeight = swapped ? source.width : source.height;
  if (!pixels || !source.pixels || FormatBitsPerPixel(format) != 32 ||
      !(source.format == Rgb24 || source.format == format) || width != (swapped ? source.height : source.width) ||
      top < 0 || top >= turnedHeight)
    return false;
  std::int64_t c[6];
  OrientationMap(orientation, source.width, source.height, c);
  // Upright B, G, R rows take the conversion's own row loop.
  if (orientation == 1 && top == 0 && height == source.height && source.format == Rgb24)
    return ConvertPixels(source.pixels, nullptr, 0, source.format, source.stride);
  // Row y of this picture is row top + y of the turned one; rows past its end stay.
  c[0] += c[2] * top;
  c[3] += c[5] * top;
  const std::int32_t rows = std::min(height, turnedHeight - top);
  if (inBytes == 3)
    MapTiled(*this, rows, source, 3, 4, c[0], c[1], c[2], c[3], c[4], c[5], [](std::uint8_t* out, const std::uint8_t* in) {
      out[0] = in[0];
      out[1] = in[1];
      out[2] = in[2];
      out[3] = 0xFF;
    });
  else
    MapTiled(*this, rows, source, 4, 4, c[0], c[1], c[2], c[3], c[4], c[5],
             [](std::uint8_t* out, const std::uint8_t* in) { StorePixel(out, LoadPixel(in)); });
  return true;
}

bool cPicture::OrientRowsFrom(const cPicture& rows, std::int32_t sourceTop, std::int32_t sourceWidth,
                              std::int32_t sourceHeight, std::uint32_t orientation) {
  if (orientation < 1 || orientation > 8) orientation = 1;
  const bool swapped = orientation >= 5;
  if (!pixels || !rows.pixels || FormatBitsPerPixel(format) != 32 ||
      !(rows.format == Rgb24 || rows.format == format) || rows.width != sourceWidth || sourceTop < 0 ||
      std::int64_t(sourceTop) + rows.height > sourceHeight || width != (swapped ? sourceHeight : sourceWidth) ||
      height != (swapped ? sourceWidth : sourceHeight))
    return false;
  std::int64_t c[6];
  OrientationMap(orientation, sourceWidth, sourceHeight, c);
  // The source rows land in a band of columns when the sides swap, else of rows:
  // sy = c3 + c4 x (swapped) or c3 + c5 y, with c4 or c5 = +-1.
  const std::int64_t along = swapped ? c[4] : c[5];
  const std::int64_t first = along > 0 ? sourceTop - c[3] : c[3] - (sourceTop + rows.height - 1);
  cRect r = swapped ? cRect(std::int32_t(first), 0, std::int32_t(first + rows.height), height)
                    : cRect(0, std::int32_t(first), width, std::int32_t(first + rows.height));
  cPicture view;
  view.AttachRect(*this, &r);
  // The view's pixel (x, y) is this picture's (x + left, y + top), read from
  // row sy - sourceTop of the given rows.
  std::int64_t v[6] = {c[0] + c[1] * r.left + c[2] * r.top, c[1], c[2],
                       c[3] + c[4] * r.left + c[5] * r.top - sourceTop, c[4], c[5]};
  if (rows.format == Rgb24)
    MapTiled(view, view.height, rows, 3, 4, v[0], v[1], v[2], v[3], v[4], v[5],
             [](std::uint8_t* out, const std::uint8_t* in) {
               out[0] = in[0];
               out[1] = in[1];
               out[2] = in[2];
               out[3] = 0xFF;
             });
  else
    MapTiled(view, view.height, rows, 4, 4, v[0], v[1], v[2], v[3], v[4], v[5],
             [](std::uint8_t* out, const std::uint8_t* in) { StorePixel(out, LoadPixel(in)); });
  return true;
}

void cPicture::ApplyInfoOrientation() {
  if (!info) return;
  switch (info->Orientation()) {
    case 2: Flip(true, false); break;
    case 3: Flip(true, true); break;
    case 4: Flip(false, true); break;
    case 5: TurnInPlace(2); break;
    case 6: TurnInPlace(1); break;
    case 7: TurnInPlace(3); break;
    case 8: TurnInPlace(0); break;
    default: break;
  }
}

}  // namespace Painter
