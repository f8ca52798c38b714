#include "filters/rank_filters.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <vector>

#include "filters/core/row_loop.h"
#include "foundation/parallel.h"
#include "raster/channel.h"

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

constexpr int kKeys = 219;  // L runs from 0 to 218

// Keys L x A of every pixel of a picture, into a buffer that every pass of
// a run reuses.
void WeightedKeys(const Painter::cPicture& p, std::vector<std::int32_t>& keys) {
  keys.resize(std::size_t(p.width) * p.height);
  Parallel::For(0, p.height, [&](std::int64_t y) {
    const std::uint8_t* row = p.Row(static_cast<std::int32_t>(y));
    std::int32_t* k = keys.data() + y * p.width;
    for (std::int32_t x = 0; x < p.width; ++x) k[x] = LumaKey(row + 4 * x) * row[4 * x + 3];
  });
}

// One pass of the 3 x 3 choice from snapshot into work. `Better(candidate,
// winner)` says when a neighbour replaces the winner; `start` is the winner's
// key before the scan (the first neighbour's for the minimum, 0 for the maximum
// with the pixel itself as winner).
template <bool kMaximum>
bool RankPass(Painter::cPicture& work, const Painter::cPicture& snapshot,
              std::vector<std::int32_t>& keys, Pattern::cProgress& progress) {
  WeightedKeys(snapshot, keys);
  const std::int32_t w = snapshot.width, h = snapshot.height;
  // Pixels at the picture's border scan the neighbours that exist.
  auto border = [&](std::uint8_t* out, std::int32_t x, std::int32_t y) {
    std::int32_t bestX = x, bestY = y;
    std::int32_t best = 0;
    bool first = true;
    for (std::int32_t ny = y - 1; ny <= y + 1; ++ny) {
      if (ny < 0 || ny >= h) continue;
      for (std::int32_t nx = x - 1; nx <= x + 1; ++nx) {
        if (nx < 0 || nx >= w) continue;
        const std::int32_t k = keys[std::size_t(ny) * w + nx];
        if (kMaximum ? k > best : (first || k < best)) {
          best = k;
          bestX = nx;
          bestY = ny;
        }
        first = false;
      }
    }
    std::memcpy(out + 4 * x, snapshot.PixelAt(bestX, bestY), 4);
  };
  return ParallelRows(progress, h, [&](std::int32_t y) {
    std::uint8_t* out = work.Row(y);
    if (y == 0 || y == h - 1 || w < 3) {
      for (std::int32_t x = 0; x < w; ++x) border(out, x, y);
      return;
    }
    border(out, 0, y);
    border(out, w - 1, y);
    // Inside, all nine neighbours exist. Each key carries its scan position
    // (0..8) in 4 low bits so that one minimum or maximum also settles ties:
    // the minimum takes the first of equal smallest keys; the maximum stores
    // 15 - position, so the first of equal largest keys wins, and a largest
    // key of 0 leaves the pixel itself.
    const std::int32_t* rows[3] = {&keys[std::size_t(y - 1) * w], &keys[std::size_t(y) * w],
                                   &keys[std::size_t(y + 1) * w]};
    for (std::int32_t x = 1; x < w - 1; ++x) {
      std::int32_t best = kMaximum ? -1 : INT32_MAX;
      for (int k = 0; k < 3; ++k)
        for (int l = 0; l < 3; ++l) {
          const std::int32_t order = 3 * k + l;
          const std::int32_t v = rows[k][x + l - 1] * 16 + (kMaximum ? 15 - order : order);
          best = kMaximum ? std::max(best, v) : std::min(best, v);
        }
      std::int32_t order = kMaximum ? 15 - (best & 15) : best & 15;
      if (kMaximum && (best >> 4) == 0) order = 4;
      std::memcpy(out + 4 * x, snapshot.PixelAt(x + order % 3 - 1, y + order / 3 - 1), 4);
    }
  });
}

template <bool kMaximum>
bool RunRank(Painter::cPicture& target, const Painter::cPicture& source, std::int32_t repeat,
             Pattern::cProgress& progress) {
  if (!PicturesFit(target, source)) return false;
  progress.Begin(source.height * repeat, 0);
  Painter::cPicture work, snapshot;
  std::vector<std::int32_t> keys;
  if (!work.CreateCopy(source)) return false;
  for (std::int32_t pass = 0; pass < repeat; ++pass) {
    if (progress.IsCancelled()) return false;
    if (!snapshot.CreateCopy(work)) return false;
    if (!RankPass<kMaximum>(work, snapshot, keys, progress)) return false;
  }
  if (progress.IsCancelled()) return false;
  return target.CopyPixels(work) && !progress.IsCancelled();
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
