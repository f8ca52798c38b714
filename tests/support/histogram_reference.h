#pragma once
// The histogram panel's counts of a picture, straight from the counting rule one pixel
// at a time (no shared tables, no column table): the oracle of the faster counters.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "dialogs/histogram.h"
#include "raster/picture.h"

namespace HistogramReference {

struct cCounts {
  std::array<std::array<std::uint64_t, 4>, 256> bins{};  // red, green, blue, luminance
  std::vector<std::array<std::uint64_t, 4>> grid = std::vector<std::array<std::uint64_t, 4>>(256 * 256);  // row x 256 + column
  std::int64_t scale = 0;
};

inline cCounts Count(const Painter::cPicture& p) {
  cCounts out;
  const std::int64_t w = p.width, h = p.height;
  for (std::int32_t y = 0; y < p.height; ++y)
    for (std::int32_t x = 0; x < p.width; ++x) {
      const Painter::Color c = p.GetPixel(x, y);
      const int r = Painter::ColorRed(c), g = Painter::ColorGreen(c), b = Painter::ColorBlue(c);
      const int v[4] = {r, g, b, (r + g + b) / 3};
      const std::int64_t column = x * 256 / w;
      for (int k = 0; k < 4; ++k) {
        ++out.bins[v[k]][k];
        ++out.grid[std::size_t((255 - v[k]) * 256 + column)][k];
      }
    }
  const std::int64_t n = w * h / 16384;
  if (n != 0)
    for (auto& cell : out.grid)
      for (auto& count : cell) count = std::min<std::uint64_t>(255, 256 * count / std::uint64_t(n));
  out.scale = std::max<std::int64_t>(255, w * h * 4 / 255);
  return out;
}

// Every bin, cell and the scale equal (stops at the first difference).
inline void ExpectSame(const Histogram::cHistogramCounts& counts, const cCounts& want) {
  EXPECT_EQ(counts.Scale(), want.scale);
  for (int v = 0; v < 256; ++v) {
    const Histogram::cBin& b = counts.Bins()[std::size_t(v)];
    ASSERT_EQ((std::array<std::uint64_t, 4>{b.red, b.green, b.blue, b.luminance}), want.bins[std::size_t(v)])
        << "bin " << v;
  }
  for (int r = 0; r < 256; ++r)
    for (int c = 0; c < 256; ++c) {
      const Histogram::cBin& b = counts.Cell(c, r);
      ASSERT_EQ((std::array<std::uint64_t, 4>{b.red, b.green, b.blue, b.luminance}), want.grid[std::size_t(r * 256 + c)])
          << "cell " << c << "," << r;
    }
}

}  // namespace HistogramReference
