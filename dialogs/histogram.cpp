/*
 * Counts how often red, green, blue and mean brightness values occur in a picture, over the whole
 * picture and in 256 column groups, and draws the result as bars or a waveform. Whole pictures
 * come through Count and CountPixels, which split the rows among threads; a picture decoded piece
 * by piece comes through cHistogramTally. Both fill the same raw table layout with CountPixel and
 * end in TakeSums, which rearranges the sums and sets the scale. Render then reads the finished
 * counts and needs nothing of the source picture.
 */
#include "dialogs/histogram.h"

#include <algorithm>
#include <memory>
#include <mutex>

#include "foundation/parallel.h"
#include "foundation/scratch_lease.h"

namespace Histogram {

// The division rounds down, so fewer than 16384 pixels give 0. A 1920 x 1080 picture gives 2073600
// / 16384 = 126.
std::int64_t WaveformDivisor(std::int64_t width, std::int64_t height) { return width * height / 16384; }

std::uint32_t NormalisedCell(std::uint64_t count, std::int64_t divisor) {
  if (divisor <= 0) return std::uint32_t(std::min<std::uint64_t>(count, 0xFFFFFFFFu));
  // With divisor 126 a count of 63 gives 16128 / 126 = 128; a count of 126 would give 256 and is
  // held at 255, the brightest a display byte can be.
  return std::uint32_t(std::min<std::uint64_t>(255, 256 * count / std::uint64_t(divisor)));
}

// A bin holding about 4/255 of the pixels, some 1.6%, reaches the top: 1920 x 1080 gives 8294400 /
// 255 = 32527. The floor of 255 keeps the scale positive for tiny and empty pictures.
std::int64_t VerticalScale(std::int64_t width, std::int64_t height) {
  return std::max<std::int64_t>(255, width * height * 4 / 255);
}

// With scale 1000 a count of 250 gives 256 x 750 / 1000 = 192. A count of 0 gives 256, one row
// below the picture, and a count of 2000 gives -256, so Render has to limit the result before
// using it as a row.
std::int64_t BarTopRow(std::int64_t scale, std::uint64_t count) {
  if (scale <= 0) return 0;
  return 256 * (scale - std::int64_t(count)) / scale;
}

// A mode outside 0 to 4 also goes back to mono, so a stray value mends itself at the next step.
std::int32_t NextMode(std::int32_t mode) { return mode >= kModeBlue || mode < 0 ? kModeMono : mode + 1; }

// The grid gets its full 65536 cells here and keeps that size, because Cell indexes it without a
// check.
cHistogramCounts::cHistogramCounts() : m_grid(std::size_t(kSide) * kSide) {}

void cHistogramCounts::Clear() {
  m_bins.fill({});
  std::fill(m_grid.begin(), m_grid.end(), cBin{});
  m_scale = VerticalScale(0, 0);
}

void cHistogramCounts::Count(const Painter::cPicture* picture, int threads) {
  if (!picture || picture->IsEmpty()) {
    Clear();
    return;
  }
  if (picture->format != Painter::Argb32) {
    // CountRows steps four bytes a pixel, so an Argb32 picture is read in place and other formats
    // go through this copy, which lives until CountPixels has returned.
    const Painter::cPicture copy(*picture);
    CountPixels(copy.pixels, copy.stride, copy.width, copy.height, threads);
    return;
  }
  CountPixels(picture->pixels, picture->stride, picture->width, picture->height, threads);
}

namespace {

// One range's counts. The grid is kept as four planes, each column after
// column: a run of pixels in one grid column then touches four 1 KB blocks
// rather than rows 1 KB apart.
struct cPartial {
  // Interleaved as red, green, blue, luminance for each value: the green count of value 10 is at
  // 10 x 4 + 1 = 41. TakeSums relies on this order.
  std::array<std::uint32_t, kSide * 4> bins{};
  std::vector<std::uint32_t> grid = std::vector<std::uint32_t>(std::size_t(kSide) * kSide * 4);
  void Clear() {
    bins.fill(0);
    std::fill(grid.begin(), grid.end(), 0u);
  }
};

// The tables a range is counted into and those a count adds them up in are kept between
// counts: fresh ones (1 MB each) cost a page fault per page at their first write, which
// for a picture of a common size took longer than the counting itself. They are lent out
// of one shared store rather than kept per thread (see foundation/scratch_lease.h).
using cTablesLease = Scratch::cLease<cPartial>;

// One pixel (B, G, R first) of grid column `column` into the tables.
inline void CountPixel(const std::uint8_t* p, std::int32_t column, std::uint32_t* bins, std::uint32_t* gridR) {
  std::uint32_t* gridG = gridR + kSide * kSide;
  std::uint32_t* gridB = gridG + kSide * kSide;
  std::uint32_t* gridL = gridB + kSide * kSide;
  const std::uint32_t b = p[0], g = p[1], r = p[2];
  // Luminance here is the plain mean, rounded down, not a weighted one: 10, 20 and 31 give 20.
  const std::uint32_t l = (r + g + b) / 3;
  ++bins[r * 4];
  ++bins[g * 4 + 1];
  ++bins[b * 4 + 2];
  ++bins[l * 4 + 3];
  // The last place of the column's block, from which the value is taken off so that bright pixels
  // land near row 0. Column 2 with red 200 gives 767 - 200 = 567, which is 2 x 256 + row 55.
  const std::int32_t c = column * kSide + 255;
  ++gridR[c - r];
  ++gridG[c - g];
  ++gridB[c - b];
  ++gridL[c - l];
}

// Rows y0 up to but not including y1. The signed stride lets rows run backwards in memory, and the
// fourth byte of a pixel is not read.
void CountRows(const std::uint8_t* pixels, std::ptrdiff_t stride, std::int32_t width, const std::int32_t* columns,
               std::int64_t y0, std::int64_t y1, cPartial& out) {
  std::uint32_t* bins = out.bins.data();
  std::uint32_t* grid = out.grid.data();
  for (std::int64_t y = y0; y < y1; ++y) {
    const std::uint8_t* p = pixels + std::ptrdiff_t(y) * stride;
    for (std::int32_t x = 0; x < width; ++x, p += 4) CountPixel(p, columns[x], bins, grid);
  }
}

}  // namespace

void cHistogramCounts::CountPixels(const std::uint8_t* pixels, std::ptrdiff_t stride, std::int32_t width,
                                   std::int32_t height, int threads) {
  if (!pixels || width <= 0 || height <= 0) {
    Clear();
    return;
  }
  std::vector<std::int32_t> columns(static_cast<std::size_t>(width));
  // Worked out once for the whole picture instead of per pixel. At width 1920, x 960 goes to
  // column 128 and x 1919 to 255. A picture narrower than 256 leaves some grid columns empty.
  for (std::int32_t x = 0; x < width; ++x) columns[std::size_t(x)] = std::int32_t(std::int64_t{x} * kSide / width);

  // Each range counts into its own tables; integer sums do not depend on how
  // the rows were split, so any thread count gives the same counts.
  cTablesLease totalLease;
  cPartial& total = *totalLease;
  // Lent tables can still hold an earlier count's sums, so they are cleared before use, here and
  // in each range.
  total.Clear();
  std::mutex merge;
  Parallel::cLoopOptions options;
  options.threads = threads;
  const int parts = std::max(1, threads > 0 ? threads : Parallel::ThreadCount());
  // One range per thread, rounded up, but at least 64 rows so that small pictures do not pay for
  // clearing and merging 1 MB tables too often. 1080 rows on 8 threads give 135; 100 rows give 64.
  const std::int64_t grain = std::max<std::int64_t>(64, (height + parts - 1) / parts);
  Parallel::ForRanges(
      0, height, grain,
      [&](std::int64_t y0, std::int64_t y1) {
        cTablesLease localLease;
        cPartial& local = *localLease;
        local.Clear();
        CountRows(pixels, stride, width, columns.data(), y0, y1, local);
        // Taken after the counting, so threads wait for one another only while adding into the
        // shared total.
        std::lock_guard<std::mutex> lock(merge);
        for (std::size_t i = 0; i < total.bins.size(); ++i) total.bins[i] += local.bins[i];
        for (std::size_t i = 0; i < total.grid.size(); ++i) total.grid[i] += local.grid[i];
      },
      options);

  TakeSums(total.bins.data(), total.grid.data(), width, height);
}

// Both ways of counting end here, which is what makes their results agree. Earlier contents of the
// bins and the grid are fully overwritten, so no Clear is needed first.
void cHistogramCounts::TakeSums(const std::uint32_t* bins, const std::uint32_t* grid, std::int32_t width,
                                std::int32_t height) {
  for (std::int32_t v = 0; v < kSide; ++v)
    m_bins[std::size_t(v)] = {bins[std::size_t(v) * 4], bins[std::size_t(v) * 4 + 1], bins[std::size_t(v) * 4 + 2],
                              bins[std::size_t(v) * 4 + 3]};
  const std::int64_t divisor = WaveformDivisor(width, height);
  const std::size_t plane = std::size_t(kSide) * kSide;
  const auto cell = [&](std::size_t planeIndex, std::size_t at) {
    const std::uint32_t count = grid[planeIndex * plane + at];
    return divisor ? NormalisedCell(count, divisor) : count;
  };
  for (std::size_t row = 0; row < std::size_t(kSide); ++row)
    for (std::size_t column = 0; column < std::size_t(kSide); ++column) {
      // The raw planes run column after column while m_grid runs row after row, so the two indexes
      // swap places here.
      const std::size_t at = column * kSide + row;
      m_grid[row * kSide + column] = {cell(0, at), cell(1, at), cell(2, at), cell(3, at)};
    }
  m_scale = VerticalScale(width, height);
}

// A named type of its own lets the header declare it without showing cPartial, which is local to
// this file.
struct cTallyTables : cPartial {};

// Negative sizes become 0, after which AddRun takes nothing and Finish clears its output. The
// column formula must stay the same as in CountPixels, or the two would place pixels differently.
cHistogramTally::cHistogramTally(std::int32_t width, std::int32_t height)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)), m_tables(std::make_unique<cTallyTables>()) {
  m_gridColumn.resize(std::size_t(m_width));
  for (std::int32_t x = 0; x < m_width; ++x)
    m_gridColumn[std::size_t(x)] = std::int32_t(std::int64_t{x} * kSide / m_width);
}

// Defined here because the unique_ptr needs the complete cTallyTables to delete it.
cHistogramTally::~cHistogramTally() = default;

void cHistogramTally::AddRun(const std::uint8_t* pixels, int bytes, std::int32_t count, std::int32_t first,
                             std::int32_t step) {
  // A run that would leave the picture's columns is not counted.
  const std::int64_t last = std::int64_t(first) + std::int64_t(step) * (std::max(count, 1) - 1);
  // Columns change evenly along a run, so checking both ends covers those between. First 1919,
  // step -1 and count 1920 end at column 0 and fit a width of 1920.
  if (!pixels || count <= 0 || first < 0 || first >= m_width || last < 0 || last >= m_width) return;
  std::uint32_t* bins = m_tables->bins.data();
  std::uint32_t* grid = m_tables->grid.data();
  if (step == 0) {
    const std::int32_t column = m_gridColumn[std::size_t(first)];
    for (std::int32_t i = 0; i < count; ++i, pixels += bytes) CountPixel(pixels, column, bins, grid);
    return;
  }
  const std::int32_t* columns = m_gridColumn.data() + first;
  for (std::int32_t i = 0; i < count; ++i, pixels += bytes, columns += step) CountPixel(pixels, *columns, bins, grid);
}

// The tally is left as it was, so more runs can follow and Finish can be called again. Scaling
// uses the full size given at construction, however many pixels were added.
void cHistogramTally::Finish(cHistogramCounts& out) const {
  if (m_width == 0 || m_height == 0) return out.Clear();
  out.TakeSums(m_tables->bins.data(), m_tables->grid.data(), m_width, m_height);
}

void Render(const cHistogramCounts& counts, std::int32_t mode, bool waveform, Painter::Color base,
            Painter::cPicture& out) {
  // A fitting picture is reused, so repeated drawing does not allocate again.
  if (out.width != kSide || out.height != kSide || out.format != Painter::Argb32 || out.IsEmpty())
    if (!out.Create32(kSide, kSide)) return;
  if (waveform) {
    for (std::int32_t r = 0; r < kSide; ++r) {
      std::uint8_t* p = out.Row(r);
      for (std::int32_t c = 0; c < kSide; ++c, p += 4) {
        const cBin& cell = counts.Cell(c, r);
        std::uint8_t red = 0, green = 0, blue = 0;
        switch (mode) {
          case kModeMono: red = green = blue = std::uint8_t(cell.luminance); break;
          case kModeRgb:
            red = std::uint8_t(cell.red);
            green = std::uint8_t(cell.green);
            blue = std::uint8_t(cell.blue);
            break;
          case kModeRed: red = std::uint8_t(cell.red); break;
          case kModeGreen: green = std::uint8_t(cell.green); break;
          case kModeBlue: blue = std::uint8_t(cell.blue); break;
          default: break;
        }
        p[0] = blue;
        p[1] = green;
        p[2] = red;
        p[3] = 255;
      }
    }
    return;
  }
  out.Fill(base);
  const std::int64_t scale = counts.Scale();
  for (std::int32_t x = 0; x < kSide; ++x) {
    const cBin& bin = counts.Bins()[std::size_t(x * 255 / 256)];
    if (mode == kModeMono) {
      // A bar taller than the scale has a negative top, and the loop then starts at row 1. An
      // empty bin gives 255, so the loop starts at 256 and draws nothing.
      const std::int64_t t = std::min<std::int64_t>(BarTopRow(scale, bin.luminance), 255);
      for (std::int64_t y = std::max<std::int64_t>(t + 1, 1); y < kSide; ++y)
        Painter::StorePixel(out.PixelAt(x, std::int32_t(y)), 0xFF404040u);
      continue;
    }
    const auto bar = [&](std::uint32_t count, Painter::Color color) {
      const std::int64_t t = std::clamp<std::int64_t>(BarTopRow(scale, count), 0, 255);
      // Blending instead of storing lets the three channels show through one another where their
      // bars overlap in RGB mode.
      for (std::int64_t y = t + 1; y < kSide; ++y) Painter::BlendColorOntoPixel(out.PixelAt(x, std::int32_t(y)), color);
    };
    if (mode == kModeRgb || mode == kModeRed) bar(bin.red, 0x32800000u);
    if (mode == kModeRgb || mode == kModeGreen) bar(bin.green, 0x32008000u);
    if (mode == kModeRgb || mode == kModeBlue) bar(bin.blue, 0x32000080u);
  }
}

}  // namespace Histogram
