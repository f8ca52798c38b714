#pragma once
// The histogram panel's counting and drawing: value bins and a 256 x 256
// waveform grid of a 32-bit picture, drawn into a 256 x 256 display picture
// as bars or as a waveform. Counts are 32-bit; every formula that multiplies
// them works in 64 bits, so pictures of any size stay right.
#include <array>
#include <cstdint>
#include <vector>

#include "raster/color.h"
#include "raster/picture.h"

namespace Histogram {

constexpr std::int32_t kModeMono = 0;
constexpr std::int32_t kModeRgb = 1;
constexpr std::int32_t kModeRed = 2;
constexpr std::int32_t kModeGreen = 3;
constexpr std::int32_t kModeBlue = 4;
constexpr std::int32_t kSide = 256;

struct cBin {
  std::uint32_t red = 0, green = 0, blue = 0, luminance = 0;
  friend bool operator==(const cBin&, const cBin&) = default;
};

// Pixels per waveform unit: W x H / 16384; 0 keeps raw counts.
std::int64_t WaveformDivisor(std::int64_t width, std::int64_t height);
// A normalised cell: min(255, 256 x count / divisor).
std::uint32_t NormalisedCell(std::uint64_t count, std::int64_t divisor);
// The bars' full height: max(255, W x H x 4 / 255).
std::int64_t VerticalScale(std::int64_t width, std::int64_t height);
// The top row of a bar: 256 x (S - count) / S, unlimited (negative above S).
std::int64_t BarTopRow(std::int64_t scale, std::uint64_t count);
// The mode after a click: 0, 1, 2, 3, 4, then 0 again.
std::int32_t NextMode(std::int32_t mode);

class cHistogramCounts {
 public:
  cHistogramCounts();
  // Counts the picture (null: every count 0), then normalises the grid and sets
  // the scale. `threads` 0 uses every thread; the result is the same at any count.
  void Count(const Painter::cPicture* picture, int threads = 0);
  // Counting over raw rows of 0xAARRGGBB pixels.
  void CountPixels(const std::uint8_t* pixels, std::ptrdiff_t stride, std::int32_t width, std::int32_t height,
                   int threads = 0);
  void Clear();

  const std::array<cBin, kSide>& Bins() const { return m_bins; }
  // Cell of column c and row r (row 0 the top, value 255).
  const cBin& Cell(std::int32_t column, std::int32_t row) const { return m_grid[std::size_t(row) * kSide + column]; }
  std::int64_t Scale() const { return m_scale; }

 private:
  std::array<cBin, kSide> m_bins;
  std::vector<cBin> m_grid;
  std::int64_t m_scale = 1;
};

// Draws the counts for a mode into a 256 x 256 picture (created when needed):
// the waveform on black, or bars on the base colour.
void Render(const cHistogramCounts& counts, std::int32_t mode, bool waveform, Painter::Color base,
            Painter::cPicture& out);

}  // namespace Histogram
