/*
 * Checks the anti-aliasing rasterizer by recording the spans it hands to a fill and comparing them
 * with hand-worked results, a slow reference, or geometric facts such as polygon area. Polygons
 * are given in pixels, converted to 1/64 pixel and fed as MoveTo and LineTo calls; Render then
 * sweeps the collected cells into spans of x, y, length and coverage. Feed drives the rasterizer
 * and the reference alike, so their outputs can be compared span by span, and Grid turns spans
 * into a coverage picture where only the pixels matter. Fill rule 1 is non-zero winding and 0 is
 * even-odd. The fill's rule must be set before Render is called.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <random>
#include <utility>
#include <vector>

#include "raster/channel.h"
#include "raster/fill.h"
#include "raster/rasterizer.h"

using namespace Painter;

namespace {

using cSpan = cFill::cSpan;

// Widens the narrow integer fields of cSpan to int, so that tests can write plain numbers and
// failures print as numbers, not as characters.
struct SpanRec {
  int x, y, length, coverage;
  friend bool operator==(const SpanRec&, const SpanRec&) = default;
};
std::ostream& operator<<(std::ostream& os, const SpanRec& s) {
  return os << "{" << s.x << "," << s.y << " len " << s.length << " cov " << s.coverage << "}";
}

// Keeps every batch as it arrives.
class cRecordingFill : public cFill {
 public:
  // The base class is still called, so that its own state is set up as for any other fill.
  void Begin(void* t, const cRect& a) override {
    cFill::Begin(t, a);
    area = a;
    ++begins;
  }
  // Copies the spans out, because the array is only lent for the call: the reference, for one,
  // refills the same buffer for the next batch. Batch sizes are kept apart so that tests can check
  // where the batches split.
  void FillSpans(int count, const cSpan* s) override {
    batches.push_back(count);
    for (int i = 0; i < count; ++i) spans.push_back({s[i].x, s[i].y, s[i].length, s[i].coverage});
  }
  void End() override {
    cFill::End();
    ++ends;
  }
  std::vector<SpanRec> spans;
  std::vector<int> batches;
  // Set only by Begin. The reference calls FillSpans alone, so its recordings leave this and the
  // two counters at their defaults.
  cRect area;
  int begins = 0, ends = 0;
};

using Poly = std::vector<std::pair<double, double>>;  // pixels

// Rounds to the nearest 1/64 pixel: 1.5 becomes 96.
cPoint Fixed(double x, double y) { return {std::int32_t(std::lround(x * 64)), std::int32_t(std::lround(y * 64))}; }

// Feeds closed polygons as the canvas does.
template <class R>
void Feed(R& r, const std::vector<Poly>& polys) {
  // Each polygon needs at least one point. The last LineTo returns to the first vertex, because
  // the rasterizer does not close a path by itself; OpenPathIsNotClosed shows the result without
  // it.
  for (const Poly& p : polys) {
    r.MoveTo(Fixed(p[0].first, p[0].second));
    for (std::size_t i = 1; i < p.size(); ++i) r.LineTo(Fixed(p[i].first, p[i].second));
    r.LineTo(Fixed(p[0].first, p[0].second));
  }
}

cRecordingFill Render(const std::vector<Poly>& polys, int w, int h, std::uint8_t rule,
                      cPoint origin = {0, 0}) {
  // A new rasterizer for each call, so no cells carry over between renderings. Origin shifts the
  // spans and the area given to Begin, not the clipping, which stays at w x h.
  cRasterizer r;
  r.Reset({w, h});
  Feed(r, polys);
  cRecordingFill fill;
  fill.fillRule = rule;
  r.Render(origin, nullptr, fill);
  EXPECT_EQ(fill.begins, 1);
  EXPECT_EQ(fill.ends, 1);
  return fill;
}

// Coverage grid of the area from the spans; spans outside the area fail.
std::vector<int> Grid(const cRecordingFill& f, int w, int h) {
  std::vector<int> g(std::size_t(w) * h, 0);
  for (const SpanRec& s : f.spans) {
    EXPECT_TRUE(s.y >= 0 && s.y < h && s.x >= 0 && s.x + s.length <= w) << s;
    // The expectation above only records the failure, so the span must also be skipped to keep the
    // write below inside the vector.
    if (!(s.y >= 0 && s.y < h && s.x >= 0 && s.x + s.length <= w)) continue;
    for (int i = 0; i < s.length; ++i) g[std::size_t(s.y) * w + s.x + i] = s.coverage;
  }
  return g;
}

Poly Reverse(Poly p) { return Poly(p.rbegin(), p.rend()); }

// --- A slow reference written straight from the algorithm's description: one
// current cell, a map as the unlimited cell store, the whole edge walked row by
// row with the lift / remainder / modulus accumulators.
class cReference {
 public:
  // Clearing valid is enough to retire the old current cell; its stale coordinates are harmless,
  // as SetCell stores a cell only when valid is set.
  void Reset(cPoint size) {
    maxX = size.x;
    maxY = size.y;
    cells.clear();
    area = cover = 0;
    valid = false;
  }
  // Goes from 1/64 to 1/256 pixel, in 64 bits so that the product cannot overflow. A coordinate of
  // 1.5 pixels arrives as 96 and becomes 384: cell 1, fraction 128. SetCell also stores the last
  // cell of the previous contour.
  void MoveTo(cPoint p) {
    penX = std::int64_t(p.x) * 4;
    penY = std::int64_t(p.y) * 4;
    SetCell(FloorDiv(penX, 256), FloorDiv(penY, 256));
  }
  void LineTo(cPoint p) {
    const std::int64_t tx = std::int64_t(p.x) * 4, ty = std::int64_t(p.y) * 4;
    std::int64_t ey1 = FloorDiv(penY, 256);
    const std::int64_t ey2 = FloorDiv(ty, 256);
    const std::int64_t fy1 = penY - ey1 * 256, fy2 = ty - ey2 * 256;
    // An edge wholly above or below the area adds nothing to any row. Only the pen moves; the
    // current cell already lies in a row outside the area, so nothing needs storing.
    if ((ey1 < 0 && ey2 < 0) || (ey1 > maxY && ey2 > maxY)) {
      penX = tx;
      penY = ty;
      return;
    }
    if (ey1 == ey2) {
      Scanline(ey1, penX, fy1, tx, fy2);
    } else {
      const std::int64_t dx = tx - penX;
      std::int64_t dy, first, step, p0;
      // first is the fraction at which the edge leaves a row, 256 going down and 0 going up, so
      // 256 - first is where it enters the next one. p0 / dy is how far x moves before that first
      // boundary.
      if (penY < ty) {
        dy = ty - penY, first = 256, step = 1, p0 = (256 - fy1) * dx;
      } else {
        dy = penY - ty, first = 0, step = -1, p0 = fy1 * dx;
      }
      // From (0, 128) to (256, 640) in 1/256 pixel, dx = 256 and dy = 512. The first row ends at x
      // = 128 * 256 / 512 = 64, the full row adds a lift of 128 to reach 192, and the last half
      // row ends at 256.
      std::int64_t delta = FloorDiv(p0, dy), rem = p0 - delta * dy;
      std::int64_t x = penX + delta;
      Scanline(ey1, penX, fy1, x, first);
      ey1 += step;
      SetCell(FloorDiv(x, 256), ey1);
      const std::int64_t lift = FloorDiv(256 * dx, dy), r = 256 * dx - lift * dy;
      // Starting the remainder at rem - dy turns the carry test into a sign test: once mod reaches
      // 0, a whole unit has built up and x moves one further.
      std::int64_t mod = rem - dy;
      while (ey1 != ey2) {
        mod += r;
        delta = lift;
        if (mod >= 0) {
          mod -= dy;
          ++delta;
        }
        const std::int64_t x2 = x + delta;
        Scanline(ey1, x, 256 - first, x2, first);
        ey1 += step;
        SetCell(FloorDiv(x2, 256), ey1);
        x = x2;
      }
      // The last part ends at the true end point, not at a stepped one, so rounding never carries
      // into the next edge.
      Scanline(ey1, x, 256 - first, tx, fy2);
    }
    penX = tx;
    penY = ty;
  }
  // The cell under the pen is still open and must be stored before the sweep reads the map.
  void Render(cRecordingFill& fill, std::uint8_t rule, cPoint origin) {
    if (valid) Record();
    fillRule = rule;
    out = &fill;
    std::map<std::int64_t, std::vector<std::pair<std::int64_t, std::pair<std::int64_t, std::int64_t>>>>
        rows;
    // The map is ordered by row, then column, so each row's cells arrive from left to right. The
    // running cover in the sweep depends on that order.
    for (auto& [key, v] : cells) rows[key.first].push_back({key.second, v});
    for (std::int64_t i = 0; i < maxY; ++i) {
      // c is the cover summed over the cells passed so far, and it holds for the gap up to the
      // next cell. A full pixel has cover 256, and 256 * 512 >> 9 = 256.
      std::int64_t c = 0, x = 0;
      for (auto& [cx, v] : rows[i]) {
        if (cx > x && c != 0) AddSpan(x + origin.x, i + origin.y, c * 512, cx - x);
        c += v.first;
        const std::int64_t a = c * 512 - v.second;
        // Column -1 gathers what lies left of the area. Its cover counts for the pixels that
        // follow, but it gets no span, and x then becomes 0.
        if (a != 0 && cx >= 0) AddSpan(cx + origin.x, i + origin.y, a, 1);
        x = cx + 1;
      }
      // Edges beyond the right side are never stored, so cover left over here fills the rest of
      // the row.
      if (x < maxX && c != 0) AddSpan(x + origin.x, i + origin.y, c * 512, maxX - x);
    }
    if (count > 0) out->FillSpans(count, buffer);
  }

 private:
  // Division in C++ rounds toward zero, which would put -1 / 256 in cell 0; rounding down gives
  // cell -1, and remainders are then never negative for a positive divisor.
  static std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
  }
  // Columns left of the area collapse into -1, which is kept because its cover matters inside.
  // Columns at or past maxX collapse into maxX, which is never valid, as cover there affects no
  // visible pixel.
  void SetCell(std::int64_t ex, std::int64_t ey) {
    std::int64_t col = std::min(ex, maxX);
    if (col < 0) col = -1;
    if (col != cellX || ey != cellY) {
      if (valid) Record();
      area = cover = 0;
    }
    cellX = col;
    cellY = ey;
    valid = ey >= 0 && ey < maxY && col < maxX;
  }
  // Adds to what the cell already holds, since several edges or contours may pass through one
  // pixel.
  void Record() {
    if (area == 0 && cover == 0) return;
    auto& v = cells[{cellY, cellX}];
    v.first += cover;
    v.second += area;
  }
  // Handles the part of an edge inside one row, with y1 and y2 as fractions from 0 to 256.
  void Scanline(std::int64_t ey, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
    std::int64_t ex1 = FloorDiv(x1, 256);
    const std::int64_t ex2 = FloorDiv(x2, 256);
    const std::int64_t fx1 = x1 - ex1 * 256, fx2 = x2 - ex2 * 256;
    // A horizontal piece has no cover, but the current cell must still move to its end for the
    // edge that follows.
    if (y1 == y2) {
      SetCell(ex2, ey);
      return;
    }
    if (ex1 == ex2) {
      // Twice the area between the cell's left side and the edge. A vertical edge at fraction 128
      // over a full row gives 256 * 256 = 65536 and cover 256; 256 * 512 - 65536 = 65536, and >> 9
      // makes 128, half a pixel.
      area += (fx1 + fx2) * (y2 - y1);
      cover += y2 - y1;
      return;
    }
    std::int64_t dx, first, step, p;
    if (x1 <= x2) {
      dx = x2 - x1, first = 256, step = 1, p = (256 - fx1) * (y2 - y1);
    } else {
      dx = x1 - x2, first = 0, step = -1, p = fx1 * (y2 - y1);
    }
    std::int64_t delta = FloorDiv(p, dx), mod = p - delta * dx;
    area += (fx1 + first) * delta;
    cover += delta;
    ex1 += step;
    SetCell(ex1, ey);
    y1 += delta;
    if (ex1 != ex2) {
      // y1 has already moved by delta, so adding delta back restores the whole height of the
      // piece, from which the step per column is taken.
      p = 256 * (y2 - y1 + delta);
      const std::int64_t lift = FloorDiv(p, dx), r = p - lift * dx;
      mod -= dx;
      while (ex1 != ex2) {
        delta = lift;
        mod += r;
        if (mod >= 0) {
          mod -= dx;
          ++delta;
        }
        // The edge crosses the whole cell, so its two x fractions add up to 0 + 256 in either
        // direction.
        area += 256 * delta;
        cover += delta;
        y1 += delta;
        ex1 += step;
        SetCell(ex1, ey);
      }
    }
    // The last cell takes the height that is left, which makes the covers of the piece add up to
    // exactly y2 - y1.
    delta = y2 - y1;
    area += (fx2 + 256 - first) * delta;
    cover += delta;
  }
  void AddSpan(std::int64_t x, std::int64_t y, std::int64_t a, std::int64_t length) {
    // The shift rounds down for negative values as well: 1000 gives 1, but -1000 gives -2 and so
    // 2. Reversing a contour can therefore change coverage by 1.
    std::int64_t c = a >> 9;
    if (c < 0) c = -c;
    if (fillRule == 1) {
      if (c >= 256) c = 255;
    } else {
      // Even-odd folds the sum with a period of 512: two layers give 512 & 511 = 0, one and a half
      // give 384 and then 128, three give 768 & 511 = 256, stored as 255.
      c &= 511;
      if (c > 256) c = 512 - c;
      if (c == 256) c = 255;
    }
    if (c == 0) return;
    if (count > 0) {
      cSpan& last = buffer[count - 1];
      // Tried before the test for a full buffer, so a span that only lengthens the 256th one
      // causes no flush. After a flush there is nothing to merge with.
      if (last.y == y && last.x + last.length == x && last.coverage == c) {
        last.length = std::uint16_t(last.length + length);
        return;
      }
    }
    if (count == 256) {
      out->FillSpans(256, buffer);
      count = 0;
    }
    buffer[count++] = {std::int16_t(x), std::int16_t(y), std::uint16_t(length), std::uint8_t(c)};
  }

  std::int64_t maxX = 0, maxY = 0, penX = 0, penY = 0;
  std::int64_t cellX = 0, cellY = 0, area = 0, cover = 0;
  bool valid = false;
  std::map<std::pair<std::int64_t, std::int64_t>, std::pair<std::int64_t, std::int64_t>> cells;
  std::uint8_t fillRule = 0;
  cRecordingFill* out = nullptr;
  cSpan buffer[256];
  int count = 0;
};

// Counterpart of Render for the reference, with the arguments in the same order, so that a test
// can call both on the same input.
cRecordingFill RenderReference(const std::vector<Poly>& polys, int w, int h, std::uint8_t rule,
                               cPoint origin = {0, 0}) {
  cReference r;
  r.Reset({w, h});
  Feed(r, polys);
  cRecordingFill fill;
  r.Render(fill, rule, origin);
  return fill;
}

const Poly kSquare = {{1, 1}, {3, 1}, {3, 3}, {1, 3}};
const Poly kHalfSquare = {{1.5, 1.5}, {3.5, 1.5}, {3.5, 3.5}, {1.5, 3.5}};

TEST(Rasterizer, IntegerSquareFillsItsPixelsExactly) {
  for (std::uint8_t rule : {0, 1}) {
    for (const Poly& p : {kSquare, Reverse(kSquare)}) {
      const auto f = Render({p}, 5, 5, rule);
      EXPECT_EQ(f.spans, (std::vector<SpanRec>{{1, 1, 2, 255}, {1, 2, 2, 255}}));
      EXPECT_EQ(f.area, (cRect{0, 0, 5, 5}));
    }
  }
}

TEST(Rasterizer, HalfPixelSquareGivesQuarterAndHalfEdges) {
  // A corner pixel is covered half in each direction: cover 128 and area 256 * 128 = 32768 give
  // 128 * 512 - 32768 = 32768, and >> 9 makes 64. An edge pixel gets 128.
  const std::vector<int> expected = {
      0, 0,   0,   0,   0,  //
      0, 64,  128, 64,  0,  //
      0, 128, 255, 128, 0,  //
      0, 64,  128, 64,  0,  //
      0, 0,   0,   0,   0,
  };
  for (std::uint8_t rule : {0, 1}) {
    const auto f = Render({kHalfSquare}, 5, 5, rule);
    const auto g = Render({Reverse(kHalfSquare)}, 5, 5, rule);
    EXPECT_EQ(Grid(f, 5, 5), expected);
    // Whole multiples of 512 in every cell: the direction changes nothing.
    EXPECT_EQ(f.spans, g.spans);
  }
}

std::vector<Poly> RandomPolygons(std::mt19937& rng, int count, int points, double lo, double hi) {
  std::uniform_real_distribution<double> pos(lo, hi);
  std::vector<Poly> polys(count);
  for (Poly& p : polys)
    for (int i = 0; i < points; ++i) p.push_back({pos(rng), pos(rng)});
  return polys;
}

TEST(Rasterizer, ReversingDirectionChangesCoverageByAtMostOne) {
  std::mt19937 rng(7);
  for (int trial = 0; trial < 40; ++trial) {
    // Points from -3 to 40 around a 36 x 36 area make contours cross its borders as well.
    auto polys = RandomPolygons(rng, 2, 3 + trial % 6, -3, 40);
    std::vector<Poly> reversed;
    for (const Poly& p : polys) reversed.push_back(Reverse(p));
    for (std::uint8_t rule : {0, 1}) {
      const auto a = Grid(Render(polys, 36, 36, rule), 36, 36);
      const auto b = Grid(Render(reversed, 36, 36, rule), 36, 36);
      for (std::size_t i = 0; i < a.size(); ++i) ASSERT_LE(std::abs(a[i] - b[i]), 1) << trial << " at " << i;
    }
  }
}

TEST(Rasterizer, WindingRulesOnOverlappingContours) {
  const Poly a = {{0, 0}, {4, 0}, {4, 2}, {0, 2}};
  const Poly b = {{2, 0}, {6, 0}, {6, 2}, {2, 2}};
  // Same direction: non-zero keeps the overlap, even-odd leaves it out.
  EXPECT_EQ(Render({a, b}, 8, 2, 1).spans,
            (std::vector<SpanRec>{{0, 0, 6, 255}, {0, 1, 6, 255}}));
  EXPECT_EQ(Render({a, b}, 8, 2, 0).spans,
            (std::vector<SpanRec>{{0, 0, 2, 255}, {4, 0, 2, 255}, {0, 1, 2, 255}, {4, 1, 2, 255}}));
  // Opposite directions cancel in the overlap under both rules.
  for (std::uint8_t rule : {0, 1})
    EXPECT_EQ(Render({a, Reverse(b)}, 8, 2, rule).spans,
              (std::vector<SpanRec>{{0, 0, 2, 255}, {4, 0, 2, 255}, {0, 1, 2, 255}, {4, 1, 2, 255}}));
  // Three layers: non-zero saturates, even-odd is covered again.
  const Poly c = {{1, 0}, {5, 0}, {5, 1}, {1, 1}};
  // Layers for columns 0 to 5 are 1, 2, 3, 3, 2, 1, so even-odd keeps the odd ones: 0, 2, 3 and 5.
  EXPECT_EQ(Render({a, b, c}, 8, 1, 0).spans,
            (std::vector<SpanRec>{{0, 0, 1, 255}, {2, 0, 2, 255}, {5, 0, 1, 255}}));
}

TEST(Rasterizer, ClipsToTheAreaAndCountsCoverLeftOfIt) {
  // Starts left of the area: the pixels right of its left edge are filled.
  const Poly left = {{-5, 1}, {3, 1}, {3, 2}, {-5, 2}};
  EXPECT_EQ(Render({left}, 10, 4, 1).spans, (std::vector<SpanRec>{{0, 1, 3, 255}}));
  // A half-pixel left edge outside still leaves full pixels inside.
  const Poly slanted = {{-7.5, 0}, {2, 0}, {2, 3}, {-1.5, 3}};
  EXPECT_EQ(Grid(Render({slanted}, 6, 3, 1), 6, 3),
            (std::vector<int>{255, 255, 0, 0, 0, 0, 255, 255, 0, 0, 0, 0, 255, 255, 0, 0, 0, 0}));
  // Parts above, below and right of the area: nothing reaches the fill outside it.
  std::mt19937 rng(3);
  for (int trial = 0; trial < 20; ++trial) {
    const auto polys = RandomPolygons(rng, 3, 5, -30, 50);
    for (std::uint8_t rule : {0, 1}) {
      const auto f = Render(polys, 20, 12, rule, {100, 200});
      for (const SpanRec& s : f.spans) {
        ASSERT_TRUE(s.y >= 200 && s.y < 212 && s.x >= 100 && s.x + s.length <= 120) << s;
      }
      EXPECT_EQ(f.area, (cRect{100, 200, 120, 212}));
    }
  }
}

TEST(Rasterizer, OpenPathIsNotClosed) {
  // A lone downward edge: its cover counts for every pixel to its right.
  cRasterizer r;
  r.Reset({4, 3});
  r.MoveTo(Fixed(1, 0));
  r.LineTo(Fixed(1, 2));
  cRecordingFill fill;
  fill.fillRule = 1;
  r.Render({0, 0}, nullptr, fill);
  EXPECT_EQ(fill.spans, (std::vector<SpanRec>{{1, 0, 3, 255}, {1, 1, 3, 255}}));
}

TEST(Rasterizer, SpansReachTheFillIn256Batches) {
  // 300 separate one-pixel squares on alternate columns of 3 rows: 300 spans.
  std::vector<Poly> polys;
  for (int y = 0; y < 3; ++y)
    for (int i = 0; i < 100; ++i) {
      // The empty column between squares keeps neighbouring spans from merging, so each square
      // yields a span of its own.
      const double x = 2 * i;
      polys.push_back({{x, double(y)}, {x + 1, double(y)}, {x + 1, y + 1.0}, {x, y + 1.0}});
    }
  const auto f = Render(polys, 200, 3, 1);
  EXPECT_EQ(f.batches, (std::vector<int>{256, 44}));
  ASSERT_EQ(f.spans.size(), 300u);
  for (int i = 0; i < 300; ++i) EXPECT_EQ(f.spans[i], (SpanRec{2 * (i % 100), i / 100, 1, 255}));
}

TEST(Rasterizer, MatchesTheReferenceOnRandomPolygons) {
  std::mt19937 rng(11);
  for (int trial = 0; trial < 60; ++trial) {
    // Widths run from 5 to 44 and heights from 3 to 52, so the points from -20 to 70 often fall
    // outside.
    const int w = 5 + trial % 40, h = 3 + (trial * 7) % 50;
    const auto polys = RandomPolygons(rng, 1 + trial % 3, 3 + trial % 9, -20, 70);
    for (std::uint8_t rule : {0, 1}) {
      const auto got = Render(polys, w, h, rule, {trial, 2 * trial});
      const auto want = RenderReference(polys, w, h, rule, {trial, 2 * trial});
      ASSERT_EQ(got.spans, want.spans) << "trial " << trial;
      // Equal batches also mean that both sides merge and flush at the same places.
      ASSERT_EQ(got.batches, want.batches) << "trial " << trial;
    }
  }
}

// A zigzag strip down a tall area: far more cells than 16-bit indices address.
std::vector<Poly> TallZigzag(int rows) {
  Poly p;
  // The left outline runs down, swinging between x = 3.3 and 24; the loop below returns upward
  // between 23.35 and 40.6. At matching rows the strip is never less than 16 pixels wide.
  for (int y = 0; y <= rows; y += 7) p.push_back({3.3 + (y % 14 ? 20.7 : 0), double(y)});
  for (int y = (rows / 7) * 7; y >= 0; y -= 7) p.push_back({40.6 - (y % 14 ? 0 : 17.25), y + 0.4});
  // The added long triangle overlaps the strip, which gives the two fill rules different results.
  return {p, {{0.5, 0.25}, {63.5, rows - 0.75}, {1.5, double(rows - 10)}}};
}

TEST(Rasterizer, TallPolygonEqualsItsRenderingInBands) {
  const int w = 64, rows = 22000;
  const auto polys = TallZigzag(rows);
  for (std::uint8_t rule : {0, 1}) {
    cChannel whole, banded;
    ASSERT_TRUE(whole.CreateFilled(w, rows, 0));
    ASSERT_TRUE(banded.CreateFilled(w, rows, 0));
    cChannelFill fill;
    fill.fillRule = rule;
    {
      cRasterizer r;
      r.Reset({w, rows});
      Feed(r, polys);
      r.Render({0, 0}, &whole, fill);
    }
    for (int top = 0; top < rows; top += 1000) {
      const int h = std::min(1000, rows - top);
      // Moving by whole pixels leaves the fractions within each pixel unchanged, which is why the
      // bands must match exactly and not just closely.
      std::vector<Poly> shifted = polys;
      for (Poly& p : shifted)
        for (auto& pt : p) pt.second -= top;
      cRasterizer r;
      r.Reset({w, h});
      Feed(r, shifted);
      // The origin puts the band back at its own rows of the shared channel.
      r.Render({0, top}, &banded, fill);
    }
    std::int64_t touched = 0;
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < w; ++x) {
        ASSERT_EQ(whole.At(x, y), banded.At(x, y)) << x << "," << y;
        touched += whole.At(x, y) != 0 && whole.At(x, y) != 255;
      }
    EXPECT_GT(touched, 40000);  // partial pixels alone exceed 32768 cells
  }
}

TEST(Rasterizer, CoverageSumIsAreaTimes255) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> radius(3, 30), jitter(0, 1);
  for (int trial = 0; trial < 30; ++trial) {
    // Star-shaped, so simple: the shoelace area is the covered area.
    const int n = 3 + trial * 3;
    Poly p;
    for (int i = 0; i < n; ++i) {
      // The jitter stays below one step, so the angles increase with i and the outline goes round
      // the centre in order. A radius of at most 30 around (32, 32) keeps it inside the 64 x 64
      // area, so nothing is clipped from the sum.
      const double a = 2 * std::numbers::pi * (i + 0.8 * jitter(rng)) / n, r = radius(rng);
      p.push_back({32 + r * std::cos(a), 32 + r * std::sin(a)});
    }
    // The area of the polygon as fed, in 1/64 pixel.
    double area = 0;
    for (int i = 0; i < n; ++i) {
      const cPoint a = Fixed(p[i].first, p[i].second), b = Fixed(p[(i + 1) % n].first, p[(i + 1) % n].second);
      area += (double(a.x) * b.y - double(b.x) * a.y) / 2;
    }
    // Coordinates are in 1/64 pixel, so a pixel has an area of 64 * 64 = 4096.
    area = std::fabs(area) / 4096;
    for (std::uint8_t rule : {0, 1}) {
      const auto g = Grid(Render({p}, 64, 64, rule), 64, 64);
      double sum = 0, partial = 0;
      for (int c : g) {
        sum += c;
        partial += c != 0 && c != 255;
      }
      // Each partial pixel floors 256ths to 255ths: at most about 2 off.
      EXPECT_NEAR(sum, area * 255, 2 * partial + 2) << trial;
    }
  }
}

TEST(Rasterizer, FarCoordinatesNeitherOverflowNorLeak) {
  const double big = 30000000;  // 26.6 values near the int32 limit
  struct Case {
    Poly poly;
    // A value of -1 skips the count; the case then only checks, through Grid, that no span leaves
    // the area.
    int expectedFull;  // pixels of coverage 255 in a 16 x 16 area
  };
  const Case cases[] = {
      {{{-big, -big}, {big, -big}, {big, big}, {-big, big}}, 256},
      {{{-big, 4}, {big, 4}, {big, 8}, {-big, 8}}, 64},
      {{{4, -big}, {8, -big}, {8, big}, {4, big}}, 64},
      {{{big, big}, {big + 10, big}, {big, big + 10}}, 0},
      {{{-big, -big}, {-big + 5, -big}, {-big, big}}, 0},  // left of the area all the way
      {{{-big, 0}, {big, 0}, {-big, 16}}, -1},             // a sliver through the area
  };
  for (const Case& c : cases) {
    for (std::uint8_t rule : {0, 1}) {
      const auto g = Grid(Render({c.poly}, 16, 16, rule), 16, 16);
      int full = 0;
      for (int v : g) full += v == 255;
      if (c.expectedFull >= 0) {
        EXPECT_EQ(full, c.expectedFull);
      }
    }
  }
  // Extreme int32 input points, both orders.
  cRasterizer r;
  r.Reset({8, 8});
  r.MoveTo({INT32_MIN, INT32_MIN});
  r.LineTo({INT32_MAX, INT32_MIN});
  r.LineTo({INT32_MAX, INT32_MAX});
  r.LineTo({INT32_MIN, INT32_MAX});
  r.LineTo({INT32_MIN, INT32_MIN});
  cRecordingFill fill;
  fill.fillRule = 1;
  r.Render({0, 0}, nullptr, fill);
  // Each of the 8 rows is one unbroken span, as no edge passes through the area.
  EXPECT_EQ(fill.spans.size(), 8u);
  for (const SpanRec& s : fill.spans) {
    EXPECT_EQ(s.length, 8);
    EXPECT_EQ(s.coverage, 255);
  }
}

TEST(Rasterizer, RandomPointsOfAnyMagnitudeStayInsideTheArea) {
  // Under the sanitizers any overflow fails here; Grid fails any span outside.
  std::mt19937 rng(21);
  // Mixing three magnitudes yields edges that start near the area and end at the far limits,
  // besides wholly near and wholly far ones.
  std::uniform_int_distribution<std::int32_t> any(INT32_MIN, INT32_MAX), mid(-(1 << 26), 1 << 26),
      near(-2000, 3000), pick(0, 2);
  for (int trial = 0; trial < 300; ++trial) {
    cRasterizer r;
    r.Reset({24, 17});
    auto point = [&] {
      auto v = [&] { const int k = pick(rng); return k == 0 ? any(rng) : k == 1 ? mid(rng) : near(rng); };
      return cPoint{v(), v()};
    };
    const cPoint first = point();
    r.MoveTo(first);
    for (int i = 0; i < 2 + trial % 7; ++i) r.LineTo(point());
    // Closes the contour with the exact start point, which is why it was kept.
    r.LineTo(first);
    cRecordingFill fill;
    fill.fillRule = std::uint8_t(trial & 1);
    r.Render({0, 0}, nullptr, fill);
    Grid(fill, 24, 17);
    // Stops at the first failing trial, so the log shows one case and not hundreds.
    if (HasFailure()) return;
  }
}

TEST(Rasterizer, ExtremeVerticesKeepTheShapeInsideTheArea) {
  // Triangles with one vertex at the end of the int32 range: inside the area
  // their long side runs within a hair of a pixel boundary, so every pixel of
  // the 8 x 8 block is whole.
  struct Case {
    // Given in 1/64 pixel, unlike a and b, because the limits of int32 would not survive a
    // multiplication by 64.
    cPoint far;
    cPoint a, b;  // pixels
    cRect block;
  };
  // INT32_MIN is about 33.5 million pixels away. A side that changes by 8 pixels over that
  // distance shifts by roughly 0.000002 pixel across the block, far below the 1/256 pixel grid.
  const Case cases[] = {
      {{INT32_MIN, 0}, {8, 0}, {8, 8}, {0, 0, 8, 8}},
      {{INT32_MAX, 0}, {8, 0}, {8, 8}, {8, 0, 16, 8}},
      {{0, INT32_MIN}, {0, 8}, {8, 8}, {0, 0, 8, 8}},
      {{0, INT32_MAX}, {0, 8}, {8, 8}, {0, 8, 8, 16}},
  };
  for (const Case& c : cases)
    for (std::uint8_t rule : {0, 1}) {
      cRasterizer r;
      r.Reset({16, 16});
      r.MoveTo(c.far);
      r.LineTo({c.a.x * 64, c.a.y * 64});
      r.LineTo({c.b.x * 64, c.b.y * 64});
      r.LineTo(c.far);
      cRecordingFill fill;
      fill.fillRule = rule;
      r.Render({0, 0}, nullptr, fill);
      const auto g = Grid(fill, 16, 16);
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
          ASSERT_EQ(g[y * 16 + x], c.block.Contains(x, y) ? 255 : 0)
              << c.far.x << "," << c.far.y << " at " << x << "," << y;
    }
}

TEST(Rasterizer, ClippedFarEdgesMatchTheUnclippedReference) {
  // Vertices 300,000 pixels out lie beyond the exact zone; the 64-bit reference
  // walks them whole. The cut rounds to 1/256 pixel, so coverage may move by 1.
  const double far = 300000;
  const std::vector<Poly> cases = {
      {{-far, 5}, {20, 2.3}, {17.5, 21}},
      {{far, 3.7}, {1.2, 9}, {6, 23.5}},
      {{4.5, -far}, {11, 12.25}, {22, 10}},
      {{2, far}, {18.5, 4}, {21, 7}},
      {{-far, -far * 0.7}, {23, 3}, {12, 19.5}},
      {{far, far * 0.9}, {0.5, 1.5}, {3, 20}},
      {{-far, 3}, {far, 9}, {far, 20}, {-far, 15.5}},
      {{3, -far}, {9, far}, {20, far}, {15.5, -far}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i)
    for (std::uint8_t rule : {0, 1})
      for (const Poly& p : {cases[i], Reverse(cases[i])}) {
        const auto got = Grid(Render({p}, 24, 24, rule), 24, 24);
        const auto want = Grid(RenderReference({p}, 24, 24, rule), 24, 24);
        int covered = 0;
        for (std::size_t k = 0; k < got.size(); ++k) {
          ASSERT_LE(std::abs(got[k] - want[k]), 1) << "case " << i << " pixel " << k;
          // Counts pixels the reference covers, so that two empty grids cannot pass as a match.
          covered += want[k] != 0;
        }
        EXPECT_GT(covered, 20) << "case " << i;
      }
}

}  // namespace

namespace {

TEST(Rasterizer, ManualSweepIntoAChannelMatchesRender) {
  // The lasso's way: the caller sets the rule, the fill and its Begin, then sweeps.
  const std::vector<Poly> lasso = {{{1, 1}, {14, 2.5}, {3.25, 9}, {12, 11}, {2, 0.5}, {7, 6}}};
  for (std::uint8_t rule : {0, 1}) {
    cChannel manual, rendered;
    ASSERT_TRUE(manual.CreateFilled(16, 12, 0));
    ASSERT_TRUE(rendered.CreateFilled(16, 12, 0));
    cChannelFill fill;
    fill.fillRule = rule;
    cRasterizer a;
    a.Reset({16, 12});
    Feed(a, lasso);
    a.Render({0, 0}, &rendered, fill);

    cRasterizer b;
    b.Reset({16, 12});
    Feed(b, lasso);
    // These steps stand in for Render and their order matters: the open cell is stored before the
    // sweep reads the cells, the span count starts at 0, and the fill has had its Begin before any
    // span reaches it. The rule is set on the rasterizer here, besides the one on the fill.
    b.fillRule = rule;
    b.RecordCell();
    b.spanCount = 0;
    b.fill = &fill;
    fill.Begin(&manual, cRect{0, 0, 16, 12});
    b.Sweep();
    fill.End();
    int set = 0;
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 16; ++x) {
        ASSERT_EQ(manual.At(x, y), rendered.At(x, y)) << x << "," << y;
        set += manual.At(x, y) != 0;
      }
    // Guards against two empty channels comparing equal.
    EXPECT_GT(set, 30);
  }
}

}  // namespace
