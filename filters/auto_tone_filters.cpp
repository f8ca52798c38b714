/*
 * Four filters that measure the whole source first and then map its pixels, stored as blue, green,
 * red and alpha bytes. Equalisation counts luma in parallel and rebuilds each pixel from a
 * remapped luma and its old chroma. The other three count serially, turn the counts into one
 * 256-entry table per channel and leave the mapping to MapChannels. MeasureLevels and StretchTable
 * serve both contrast and levels. The two rectangles are ignored, and a cancelled run returns
 * false.
 */
#include "filters/auto_tone_filters.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>

#include "filters/core/pixel_rows.h"

namespace Morlaven {

namespace {

using Histogram = std::array<std::uint32_t, 256>;

// --- histogram equalisation ---

inline int StudioLuma(const std::uint8_t* s) {
  // The weights add up to 220, so black gives 16 and white ((220 * 255 + 128) >> 8) + 16 = 235,
  // which always fits a Histogram index.
  return ((66 * s[2] + 129 * s[1] + 25 * s[0] + 128) >> 8) + 16;
}

}  // namespace

bool cHistogramEqualFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                                  const cRect&, const cRect&, Pattern::cProgress& progress) {
  if (!PicturesFit(target, source)) return false;
  // Twice the height, because the rows are walked once to count and once to map.
  progress.Begin(2 * source.height, 0);
  std::array<std::atomic<std::uint32_t>, 256> counts{};
  const std::int32_t w = source.width;
  if (!ParallelRows(progress, source.height, [&](std::int32_t y) {
        // Each row counts into its own array and adds only the totals to the shared counters.
        // Relaxed order is enough, as they are read only after the loop has returned.
        Histogram row{};
        const std::uint8_t* s = source.Row(y);
        for (std::int32_t x = 0; x < w; ++x, s += 4) ++row[StudioLuma(s)];
        for (int v = 0; v < 256; ++v)
          if (row[v]) counts[v].fetch_add(row[v], std::memory_order_relaxed);
      }))
    return false;
  std::int64_t n = std::int64_t{source.width} * source.height;
  if (n == 0) n = 1;
  std::uint8_t map[256];
  std::int64_t c = 0;
  for (int v = 0; v < 256; ++v) {
    c += counts[v].load();
    // The share of pixels at or below v, scaled to 255: with 25 of 100 pixels there, 25 * 255 /
    // 100 = 63.
    map[v] = ClampByte(static_cast<int>(c * 255 / n));
  }
  return ParallelRows(progress, source.height, [&](std::int32_t y) {
    const std::uint8_t* s = source.Row(y);
    std::uint8_t* t = target.Row(y);
    for (std::int32_t x = 0; x < w; ++x, s += 4, t += 4) {
      const int r = s[2], g = s[1], b = s[0];
      // u and v are chroma without the usual offset of 128, so greys give 0. y0 lacks the 16 of
      // StudioLuma, which is added back to index map; the two formulas must stay in step.
      const int u = (112 * b - 38 * r - 74 * g + 128) >> 8;
      const int v = (112 * r - 94 * g - 18 * b + 128) >> 8;
      const int y0 = (25 * b + 66 * r + 129 * g + 128) >> 8;
      const int e = map[y0 + 16];
      // This is 298 * (e - 16). map can return values outside 16 to 235, so the results need
      // clamping: a grey with e = 255 comes to 278.
      const int cc = 298 * e - 4768;
      t[2] = ClampByte((cc + 409 * v + 128) >> 8);
      t[1] = ClampByte((cc - 100 * u - 208 * v + 128) >> 8);
      t[0] = ClampByte((cc + 516 * u + 128) >> 8);
      t[3] = s[3];
    }
  });
}

// --- automatic colour balance ---

namespace {

inline int WeightedLuma(const std::uint8_t* s) {
  return static_cast<int>(0.587 * s[1] + 0.299 * s[2] + 0.114 * s[0]);
}

}  // namespace

bool cAutoColorBalanceFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                                    const cRect&, const cRect&, Pattern::cProgress& progress) {
  if (!PicturesFit(target, source)) return false;
  progress.Begin(source.height, 0);
  const std::int32_t w = source.width, hgt = source.height;
  Histogram counts{};
  for (std::int32_t y = 0; y < hgt; ++y) {
    if (progress.IsCancelled()) return false;
    const std::uint8_t* s = source.Row(y);
    for (std::int32_t x = 0; x < w; ++x, s += 4) ++counts[WeightedLuma(s)];
  }
  std::int64_t half = static_cast<std::int64_t>(static_cast<double>(w) * hgt * 0.5);
  // With half at 0, empty buckets would pass the tests below. At 5, a picture of one pixel matches
  // nowhere and keeps the defaults of high and low.
  if (half == 0) half = 5;
  int high = 255, low = 0;
  // One luma value must hold half of all pixels by itself; the counts are not accumulated. If none
  // does, high stays 255 and low 0, which gives th = 204 and ts = 1.
  for (int v = 255; v >= 0; --v)
    if (counts[v] >= half) {
      high = v;
      break;
    }
  for (int v = 0; v < 255; ++v)
    if (counts[v] >= half) {
      low = v;
      break;
    }
  const int th = high * 80 / 100;
  const int l1 = low == 0 ? 1 : low;
  const int ts = l1 + l1 * 80 / 100;

  // Sums in 64 bits: a large picture overflows 32.
  std::int64_t hi[4] = {}, hiCount = 0, lo[3] = {}, loCount = 0;  // B, G, R, Y
  for (std::int32_t y = 0; y < hgt; ++y) {
    if (progress.IsCancelled()) return false;
    const std::uint8_t* s = source.Row(y);
    for (std::int32_t x = 0; x < w; ++x, s += 4) {
      const int yw = WeightedLuma(s);
      if (yw > th) {
        for (int k = 0; k < 3; ++k) hi[k] += s[k];
        hi[3] += yw;
        ++hiCount;
      }
      if (yw <= ts) {
        for (int k = 0; k < 3; ++k) lo[k] += s[k];
        ++loCount;
      }
    }
  }
  // Without bright pixels there is no grey to balance towards; the picture
  // would be multiplied by 0.
  if (hiCount == 0) return SerialRows(progress, hgt, [&](std::int32_t y) {
      std::copy(source.Row(y), source.Row(y) + 4 * std::ptrdiff_t{w}, target.Row(y));
    });
  std::int64_t avg[4], shadow[3];
  for (int k = 0; k < 4; ++k) {
    avg[k] = hi[k] / hiCount;
    if (avg[k] == 0) avg[k] = 1;
  }
  for (int k = 0; k < 3; ++k) shadow[k] = lo[k] / (loCount == 0 ? 1 : loCount);
  cChannelTables tables;
  std::uint8_t* channelTable[3] = {tables.blue, tables.green, tables.red};
  for (int k = 0; k < 3; ++k) {
    // A channel is scaled when its bright average lies below the bright luma, or when its shadows
    // are lighter than ts. Luma 225 against blue 180 gives f = 1.25: blue 100 becomes 125, and 240
    // is clamped from 300 to 255.
    const bool correct = avg[k] < avg[3] || shadow[k] > ts;
    const float f = static_cast<float>(avg[3]) / static_cast<float>(avg[k]);
    for (int x = 0; x < 256; ++x)
      channelTable[k][x] =
          correct ? ClampByte(static_cast<int>(static_cast<float>(x) * f)) : std::uint8_t(x);
  }
  return SerialRows(progress, hgt, [&](std::int32_t y) {
    MapChannels(target.Row(y), source.Row(y), w, tables);
  });
}

// --- automatic contrast and levels ---

namespace {

struct cLevels {
  int low = 0, high = 255;
  std::int64_t factor = 0;  // 255 / (high - low) in 16.16
  bool flat = false;        // one value only: no factor
};

// Counts each channel (B, G, R) and finds its levels at the threshold t;
// false when the run was cancelled while counting.
bool MeasureLevels(const Painter::cPicture& source, cLevels levels[3], std::int64_t& t,
                   Pattern::cProgress& progress) {
  Histogram counts[3] = {};
  for (std::int32_t y = 0; y < source.height; ++y) {
    if (progress.IsCancelled()) return false;
    const std::uint8_t* s = source.Row(y);
    for (std::int32_t x = 0; x < source.width; ++x, s += 4)
      for (int k = 0; k < 3; ++k) ++counts[k][s[k]];
  }
  // 800,000 pixels give t = 160. Below 5,000 pixels t is 0, so empty buckets pass too and every
  // channel gets levels 0 to 255, which leaves it unchanged.
  t = std::int64_t{source.width} * source.height / 5000;
  for (int k = 0; k < 3; ++k) {
    cLevels& lv = levels[k];
    for (int v = 0; v < 256; ++v)
      if (counts[k][v] >= t) {
        lv.low = v;
        break;
      }
    for (int v = 255; v >= 0; --v)
      if (counts[k][v] >= t) {
        lv.high = v;
        break;
      }
    lv.flat = lv.high <= lv.low;
    if (!lv.flat)
      lv.factor = static_cast<std::int64_t>(255.0f / static_cast<float>(lv.high - lv.low) * 65536.0f);
  }
  return true;
}

// Maps low to 0 and clamps at both ends. Levels 50 and 101 give a factor of 5 * 65536: 60 becomes
// 50, 40 becomes 0 and 120 becomes 255.
void StretchTable(std::uint8_t* table, int low, std::int64_t factor) {
  for (int x = 0; x < 256; ++x) {
    const std::int64_t v = (x - low) * factor / 65536;
    table[x] = static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
  }
}

void IdentityTable(std::uint8_t* table) {
  for (int x = 0; x < 256; ++x) table[x] = static_cast<std::uint8_t>(x);
}

bool MapSerially(Painter::cPicture& target, const Painter::cPicture& source,
                 Pattern::cProgress& progress, const cChannelTables& tables) {
  return SerialRows(progress, source.height, [&](std::int32_t y) {
    MapChannels(target.Row(y), source.Row(y), source.width, tables);
  });
}

}  // namespace

bool cAutoContrastFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                                const cRect&, const cRect&, Pattern::cProgress& progress) {
  if (!PicturesFit(target, source)) return false;
  progress.Begin(source.height, 0);
  cLevels levels[3];
  std::int64_t t = 0;
  if (!MeasureLevels(source, levels, t, progress)) return false;
  // Red first, then green, then blue, each taken only when its factor is
  // smaller; a flat channel has no factor and is never chosen.
  const int order[3] = {2, 1, 0};
  int chosen = -1;
  // The smallest factor belongs to the widest range: ranges of 51, 85 and 102 give 5, 3 and 2.5,
  // so the last is chosen.
  for (int k : order)
    if (!levels[k].flat && (chosen < 0 || levels[k].factor < levels[chosen].factor)) chosen = k;
  cChannelTables tables;
  std::uint8_t* channelTable[3] = {tables.blue, tables.green, tables.red};
  // chosen is still -1 when all three channels are flat; testing it first keeps levels[chosen]
  // from being read out of bounds, and every table becomes the identity.
  const bool apply =
      chosen >= 0 && (levels[chosen].high < 255 || levels[chosen].low > t);
  for (int k = 0; k < 3; ++k) {
    if (apply && !levels[k].flat)
      StretchTable(channelTable[k], levels[chosen].low, levels[chosen].factor);
    else
      IdentityTable(channelTable[k]);
  }
  return MapSerially(target, source, progress, tables);
}

bool cAutoLevelFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                             const cRect&, const cRect&, Pattern::cProgress& progress) {
  if (!PicturesFit(target, source)) return false;
  progress.Begin(source.height, 0);
  cLevels levels[3];
  std::int64_t t = 0;
  if (!MeasureLevels(source, levels, t, progress)) return false;
  cChannelTables tables;
  std::uint8_t* channelTable[3] = {tables.blue, tables.green, tables.red};
  // Each table depends on its own channel alone, so the balance between the colours can shift.
  for (int k = 0; k < 3; ++k) {
    const cLevels& lv = levels[k];
    if (!lv.flat && (lv.high < 255 || lv.low > t))
      StretchTable(channelTable[k], lv.low, lv.factor);
    else
      IdentityTable(channelTable[k]);
  }
  return MapSerially(target, source, progress, tables);
}

}  // namespace Morlaven
