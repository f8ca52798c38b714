#include "filters/rank_filters.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cstring>
#include <vector>

#include "filters/core/row_loop.h"
#include "foundation/parallel.h"
#include "foundation/scratch_lease.h"
#include "raster/channel.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Morlaven {

namespace {

struct cLumaTables {
  std::uint8_t red[256], green[256], blue[256];
  cLumaTables() {
    for (int v = 0; v < 256; ++v) {
      red[v] = static_cast<std::uint8_t>((66 * v) >> 8);
      green[v] = static_cast<std::uint8_t>((129 * v) >> 8);
      blue[v] = static_cast<std::uint8_t>((25 * v + 128) >> 8);
    }
  }
};
const cLumaTables kLuma;


// The 3 x 3 choice, in two separable steps on composite keys: 16 x (L x A)
// plus the scan position in the low 4 bits, so that one minimum or maximum
// settles ties as the ordered scan does. The minimum adds the position
// (the first of equal smallest keys wins); the maximum adds 15 - position (the
// first of equal largest keys wins, and a largest key of 0 leaves the pixel
// itself). With position 3 k + l for row k and column l of the window, the row
// step takes the best of each row over l and the column step adds 3 k (or
// subtracts it) and takes the best over k. Composites stay below 2^20, exact
// in floats, whose minimum and maximum are single SSE instructions.
template <bool kMaximum>
inline float Better(float a, float b) {
  return kMaximum ? (a > b ? a : b) : (a < b ? a : b);
}

#if defined(__SSE2__)
template <bool kMaximum>
inline __m128 Better(__m128 a, __m128 b) {
  return kMaximum ? _mm_max_ps(a, b) : _mm_min_ps(a, b);
}
#endif

// Row step: `best[x]` is the best composite of pixels x - 1 .. x + 1 of the
// row that exist, with its column l = dx + 1.
template <bool kMaximum>
void RowChoice(const std::uint8_t* row, std::int32_t w, float* keys, float* best) {
  const float sign = kMaximum ? -1.0f : 1.0f, base = kMaximum ? 15.0f : 0.0f;
  for (std::int32_t x = 0; x < w; ++x)
    keys[x] = static_cast<float>(LumaKey(row + 4 * x) * row[4 * x + 3] * 16) + base;
  if (w == 1) {
    best[0] = keys[0] + sign;
    return;
  }
  best[0] = Better<kMaximum>(keys[0] + sign, keys[1] + 2 * sign);
  std::int32_t x = 1;
#if defined(__SSE2__)
  const __m128 one = _mm_set1_ps(sign), two = _mm_set1_ps(2 * sign);
  for (; x + 5 <= w; x += 4) {
    const __m128 left = _mm_loadu_ps(keys + x - 1);
    const __m128 centre = _mm_add_ps(_mm_loadu_ps(keys + x), one);
    const __m128 right = _mm_add_ps(_mm_loadu_ps(keys + x + 1), two);
    _mm_storeu_ps(best + x, Better<kMaximum>(Better<kMaximum>(left, centre), right));
  }
#endif
  for (; x < w - 1; ++x)
    best[x] = Better<kMaximum>(Better<kMaximum>(keys[x - 1], keys[x] + sign), keys[x + 1] + 2 * sign);
  best[w - 1] = Better<kMaximum>(keys[w - 2], keys[w - 1] + sign);
}

// The row composites of the last three rows one thread made in one pass, each
// in the slot of its row modulo 3: a thread takes rows in runs, so each row's
// composites are made about once, without a buffer of the whole picture (whose
// allocation and zeroing is a long stretch no cancel reaches).
struct cRowComposites {
  std::uint64_t pass = 0;
  std::int32_t row[3] = {-1, -1, -1};
  std::vector<float> best[3];
  std::vector<float> keys;
};

// A row body's composites (any holder's: they name their pass and rows) and choices.
struct cRankScratch {
  cRowComposites cache;
  std::vector<std::int32_t> chosen;
};

std::atomic<std::uint64_t> g_rankPasses{0};

template <bool kMaximum>
const float* RowComposites(cRowComposites& cache, std::uint64_t pass, const Painter::cPicture& in,
                           std::int32_t y) {
  const std::int32_t w = in.width;
  if (cache.pass != pass) {
    cache.pass = pass;
    cache.row[0] = cache.row[1] = cache.row[2] = -1;
  }
  const int slot = y % 3;
  std::vector<float>& best = cache.best[slot];
  if (cache.row[slot] != y) {
    best.resize(std::size_t(w));
    cache.keys.resize(std::size_t(w));
    RowChoice<kMaximum>(in.Row(y), w, cache.keys.data(), best.data());
    cache.row[slot] = y;
  }
  return best.data();
}

// One pass from `in` into `out` (never the same picture).
template <bool kMaximum>
bool RankPass(Painter::cPicture& out, const Painter::cPicture& in, Pattern::cProgress& progress) {
  const std::int32_t w = in.width, h = in.height;
  const std::uint64_t pass = ++g_rankPasses;
  // Byte offsets of the nine window positions from the centre pixel.
  std::ptrdiff_t offset[16] = {};
  for (int order = 0; order < 9; ++order)
    offset[order] = (order / 3 - 1) * std::ptrdiff_t{in.stride} + (order % 3 - 1) * 4;
  return ParallelRows(progress, h, [&](std::int32_t y) {
    Scratch::cLease<cRankScratch> scratch;
    cRowComposites& cache = scratch->cache;
    std::vector<std::int32_t>& chosen = scratch->chosen;
    chosen.resize(w);
    const float step = kMaximum ? -3.0f : 3.0f;
    const float* above = y > 0 ? RowComposites<kMaximum>(cache, pass, in, y - 1) : nullptr;
    const float* centre = RowComposites<kMaximum>(cache, pass, in, y);
    const float* below = y + 1 < h ? RowComposites<kMaximum>(cache, pass, in, y + 1) : nullptr;
    std::int32_t x = 0;
#if defined(__SSE2__)
    if (above && below) {
      const __m128 one = _mm_set1_ps(step), two = _mm_set1_ps(2 * step);
      for (; x + 4 <= w; x += 4) {
        const __m128 best = Better<kMaximum>(
            Better<kMaximum>(_mm_loadu_ps(above + x), _mm_add_ps(_mm_loadu_ps(centre + x), one)),
            _mm_add_ps(_mm_loadu_ps(below + x), two));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(chosen.data() + x), _mm_cvttps_epi32(best));
      }
    }
#endif
    for (; x < w; ++x) {
      float best = centre[x] + step;
      if (above) best = Better<kMaximum>(above[x], best);
      if (below) best = Better<kMaximum>(best, below[x] + 2 * step);
      chosen[x] = static_cast<std::int32_t>(best);
    }
    const std::uint8_t* from = in.Row(y);
    std::uint8_t* to = out.Row(y);
    for (x = 0; x < w; ++x) {
      const std::int32_t c = chosen[x];
      std::int32_t order = kMaximum ? 15 - (c & 15) : c & 15;
      if (kMaximum && (c >> 4) == 0) order = 4;
      std::memcpy(to + 4 * x, from + 4 * x + offset[order], 4);
    }
  });
}

// Passes alternate between the target and one temporary picture, so that
// the last one writes the target; the first reads the source.
template <bool kMaximum>
bool RunRank(Painter::cPicture& target, const Painter::cPicture& source, std::int32_t repeat,
             Pattern::cProgress& progress) {
  if (!PicturesFit(target, source)) return false;
  progress.Begin(source.height * repeat, 0);
  Painter::cPicture temp;
  if (repeat > 1 && !temp.Create32(source.width, source.height)) return false;
  const Painter::cPicture* in = &source;
  for (std::int32_t pass = 0; pass < repeat; ++pass) {
    if (progress.IsCancelled()) return false;
    Painter::cPicture& out = (repeat - 1 - pass) % 2 == 0 ? target : temp;
    if (!RankPass<kMaximum>(out, *in, progress)) return false;
    in = &out;
  }
  return !progress.IsCancelled();
}

}  // namespace

std::int32_t LumaKey(const std::uint8_t* p) {
  return kLuma.red[p[2]] + kLuma.green[p[1]] + kLuma.blue[p[0]];
}

// --- minimum and maximum ---

std::span<const cParam<cMinimumFilter>> cMinimumFilter::Parameters() {
  using F = cMinimumFilter;
  static const cParam<F> table[] = {
      {"repeat", ParamKind::Int, [](F& f, int) -> void* { return &f.repeat; }, 0, 1, 1, 100, 1, 1,
       1},
      {"radius", ParamKind::Int, [](F& f, int) -> void* { return &f.radius; }, 0, 1, kIntMin,
       kIntMax, 3, 9, 3},
  };
  return table;
}

bool cMinimumFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                           const cRect&, const cRect&, Pattern::cProgress& progress) {
  return RunRank<false>(target, source, Clamped().repeat, progress);
}

std::span<const cParam<cMaximumFilter>> cMaximumFilter::Parameters() {
  using F = cMaximumFilter;
  static const cParam<F> table[] = {
      {"repeat", ParamKind::Int, [](F& f, int) -> void* { return &f.repeat; }, 0, 1, 1, 100, 1, 1,
       1},
      {"radius", ParamKind::Int, [](F& f, int) -> void* { return &f.radius; }, 0, 1, kIntMin,
       kIntMax, 3, 9, 3},
  };
  return table;
}

bool cMaximumFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                           const cRect&, const cRect&, Pattern::cProgress& progress) {
  return RunRank<true>(target, source, Clamped().repeat, progress);
}

// --- median ---

std::span<const cParam<cMedianFilter>> cMedianFilter::Parameters() {
  using F = cMedianFilter;
  static const cParam<F> table[] = {
      {"size", ParamKind::Int, [](F& f, int) -> void* { return &f.size; }, 0, 1, 1, 100, 3, 9, 3},
  };
  return table;
}

bool cMedianFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                          const cRect&, const cRect&, Pattern::cProgress& progress) {
  if (!PicturesFit(target, source)) return false;
  const std::int32_t size = Clamped().size;
  const std::int32_t w = source.width, h = source.height;
  progress.Begin(2 * h, 0);
  Painter::cChannel keys;
  if (!keys.Create(w, h)) return false;
  if (!ParallelRows(progress, h, [&](std::int32_t y) {
        const std::uint8_t* row = source.Row(y);
        std::uint8_t* k = keys.Row(y);
        for (std::int32_t x = 0; x < w; ++x) k[x] = static_cast<std::uint8_t>(LumaKey(row + 4 * x));
      }))
    return false;

  const std::int32_t half = size / 2;
  // A sliding histogram of the window's keys per row (fine bins and bins of
  // 16), the key of element n / 2 from the counts, and its place among the
  // equal keys found by scanning the window in order: the element a stable
  // sort by key puts at n / 2.
  return ParallelRows(progress, h, [&](std::int32_t y) {
    const std::int32_t y0 = std::max(0, y - half);
    const std::int32_t y1 = std::min(h - 1, y - half + size - 1);
    std::array<std::int32_t, 224> fine{};
    std::array<std::int32_t, 14> coarse{};
    auto addColumn = [&](std::int32_t x, std::int32_t d) {
      for (std::int32_t r = y0; r <= y1; ++r) {
        const std::uint8_t k = keys.Row(r)[x];
        fine[k] += d;
        coarse[k >> 4] += d;
      }
    };
    std::int32_t in0 = 0, in1 = -1;  // columns now in the histogram
    std::uint8_t* out = target.Row(y);
    for (std::int32_t x = 0; x < w; ++x) {
      const std::int32_t x0 = std::max(0, x - half);
      const std::int32_t x1 = std::min(w - 1, x - half + size - 1);
      while (in1 < x1) addColumn(++in1, 1);
      while (in0 < x0) addColumn(in0++, -1);
      const std::int32_t n = (y1 - y0 + 1) * (x1 - x0 + 1);
      std::int32_t rank = n / 2;
      int bin = 0;
      while (rank >= coarse[bin]) rank -= coarse[bin++];
      int key = bin << 4;
      while (rank >= fine[key]) rank -= fine[key++];
      // The rank-th element of this key in scan order.
      std::int32_t fx = x0, fy = y0;
      for (std::int32_t r = y0; r <= y1 && rank >= 0; ++r) {
        const std::uint8_t* k = keys.Row(r);
        for (std::int32_t c = x0; c <= x1; ++c)
          if (k[c] == key && rank-- == 0) {
            fx = c;
            fy = r;
            break;
          }
      }
      std::memcpy(out + 4 * x, source.PixelAt(fx, fy), 4);
    }
  });
}

}  // namespace Morlaven
