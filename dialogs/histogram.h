#pragma once
// The histogram panel's counting and drawing: value bins and a 256 x 256
// waveform grid of a 32-bit picture, drawn into a 256 x 256 display picture
// as bars or as a waveform. Counts are 32-bit; every formula that multiplies
// them works in 64 bits, so pictures of any size stay right.
#include <array>
#include <cstdint>
#include <memory>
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
  friend class cHistogramTally;
  // From raw sums (bins four to a value: red, green, blue, luminance; the grid as four
  // planes column after column) of a width x height picture: normalised and scaled.
  void TakeSums(const std::uint32_t* bins, const std::uint32_t* grid, std::int32_t width, std::int32_t height);

  std::array<cBin, kSide> m_bins;
  std::vector<cBin> m_grid;
  std::int64_t m_scale = 1;
};

struct cTallyTables;

// Counts a width x height picture handed over a run of pixels at a time, as a decode
// gives its rows (turned or not, in any order), to the counts Count gives it whole: a
// picture too large to keep is counted while its rows pass.
class cHistogramTally {
 public:
  cHistogramTally(std::int32_t width, std::int32_t height);
  ~cHistogramTally();
  // `count` pixels `bytes` apart (3 or 4; B, G, R first); pixel i lies in the picture's
  // column first + i x step (step 1, -1, or 0 for a run down one column).
  void AddRun(const std::uint8_t* pixels, int bytes, std::int32_t count, std::int32_t first, std::int32_t step);
  // The counts of what was added, normalised and scaled for the whole picture's size.
  void Finish(cHistogramCounts& out) const;

 private:
  std::int32_t m_width, m_height;
  std::vector<std::int32_t> m_gridColumn;  // of each picture column
  std::unique_ptr<cTallyTables> m_tables;
};

// Draws the counts for a mode into a 256 x 256 picture (created when needed):
// the waveform on black, or bars on the base colour.
void Render(const cHistogramCounts& counts, std::int32_t mode, bool waveform, Painter::Color base,
            Painter::cPicture& out);

}  // namespace Histogram
