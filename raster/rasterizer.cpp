#include "raster/rasterizer.h"

#include <algorithm>

namespace Painter {

namespace {

// Pixels of margin around the area inside which edges are taken exactly as
// given; beyond it they are clipped (1/256-pixel rounding at the cut, far from
// any pixel that is drawn).
constexpr std::int64_t kMargin = 1 << 16;
constexpr std::int64_t kLimit = std::int64_t(1) << 29;  // |sub-pixel| kept below this
// Cells per band: about 1 MiB of accumulators, so a band stays in cache.
constexpr std::int32_t kBandSlots = 1 << 17;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {  // b > 0
  std::int64_t q = a / b;
  if (a % b < 0) --q;
  return q;
}

// a + floor(d * n / m) for m != 0, without overflow.
std::int64_t Lerp(std::int64_t a, std::int64_t d, std::int64_t n, std::int64_t m) {
  __int128 p = __int128(d) * n;
  if (m < 0) {
    p = -p;
    m = -m;
  }
  __int128 q = p / m;
  if (p % m < 0) --q;
  return a + std::int64_t(q);
}

}  // namespace

bool cRasterizer::Reset(const cPoint& size) {
  minX = minY = 0;
  maxX = size.x;
  maxY = size.y;
  fillRule = 0;
  penX = penY = 0;
  edges.clear();
  ReserveCells(std::size_t(std::max(0, size.y)) * 2 + 256);
  return true;
}

void cRasterizer::MoveTo(const cPoint& p) {
  penX = std::int64_t(p.x) * 4;
  penY = std::int64_t(p.y) * 4;
}

void cRasterizer::LineTo(const cPoint& p) {
  const std::int64_t tx = std::int64_t(p.x) * 4, ty = std::int64_t(p.y) * 4;
  AddClipped(penX, penY, tx, ty);
  penX = tx;
  penY = ty;
}

void cRasterizer::AddClipped(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
  const std::int64_t l = std::max(-kLimit, (minX - kMargin) * 256);
  const std::int64_t r = std::min(kLimit, (maxX + kMargin) * 256);
  const std::int64_t t = std::max(-kLimit, (minY - kMargin) * 256);
  const std::int64_t b = std::min(kLimit, (maxY + kMargin) * 256);
  if (x0 >= l && x0 <= r && x1 >= l && x1 <= r && y0 >= t && y0 <= b && y1 >= t && y1 <= b) {
    PushEdge(x0, y0, x1, y1);
    return;
  }
  // Rows beyond the box lie outside the area and add nothing.
  if (y0 == y1 || (y0 < t && y1 < t) || (y0 > b && y1 > b)) return;
  const std::int64_t ox0 = x0, oy0 = y0, ox1 = x1, oy1 = y1;
  if (oy0 < t) x0 = Lerp(ox0, ox1 - ox0, t - oy0, oy1 - oy0), y0 = t;
  if (oy0 > b) x0 = Lerp(ox0, ox1 - ox0, b - oy0, oy1 - oy0), y0 = b;
  if (oy1 < t) x1 = Lerp(ox0, ox1 - ox0, t - oy0, oy1 - oy0), y1 = t;
  if (oy1 > b) x1 = Lerp(ox0, ox1 - ox0, b - oy0, oy1 - oy0), y1 = b;
  // Cut at the box's sides: the pieces outside lie wholly left of the area
  // (PushEdge keeps only their cover) or wholly right of it (dropped).
  std::int64_t px[4] = {x0}, py[4] = {y0};
  int n = 1;
  auto cross = [&](std::int64_t edge) {
    px[n] = edge;
    py[n] = Lerp(y0, y1 - y0, edge - x0, x1 - x0);
    ++n;
  };
  const bool crossL = (x0 < l) != (x1 < l), crossR = (x0 > r) != (x1 > r);
  if (x0 < x1) {
    if (crossL) cross(l);
    if (crossR) cross(r);
  } else {
    if (crossR) cross(r);
    if (crossL) cross(l);
  }
  px[n] = x1;
  py[n] = y1;
  for (int i = 0; i < n; ++i) PushEdge(px[i], py[i], px[i + 1], py[i + 1]);
}

void cRasterizer::PushEdge(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
  if (y0 == y1) return;  // horizontal: no cover anywhere
  const std::int64_t top = std::min(y0, y1) >> 8, bottom = std::max(y0, y1) >> 8;
  if (bottom < minY || top >= maxY) return;
  if ((x0 >> 8) >= maxX && (x1 >> 8) >= maxX) return;  // right of the area: invalid cells
  if ((x0 >> 8) < minX && (x1 >> 8) < minX) {
    // Left of the area only the cover counts, and it all lands in column -1.
    x0 = x1 = std::int64_t(minX) * 256 - 1;
  }
  edges.push_back({std::int32_t(x0), std::int32_t(y0), std::int32_t(x1), std::int32_t(y1)});
}

void cRasterizer::AddToCell(std::int32_t ex, std::int32_t ey, std::int32_t area,
                            std::int32_t cover) {
  if (ex >= maxX) return;
  const std::int32_t slot = ex < minX ? 0 : ex - minX + 1;
  const std::int32_t row = ey - minY - bandTop;
  cCell& cell = cells[std::size_t(row) * rowSlots + slot];
  // Wrapping sums: only the low bits matter to the even-odd rule, and winding
  // counts large enough to wrap saturate under the non-zero rule.
  cell.area = std::int32_t(std::uint32_t(cell.area) + std::uint32_t(area));
  cell.cover = std::int32_t(std::uint32_t(cell.cover) + std::uint32_t(cover));
  touched[std::size_t(row) * rowWords + (slot >> 6)] |= std::uint64_t(1) << (slot & 63);
}

void cRasterizer::RenderScanline(std::int32_t ey, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                 std::int32_t y2) {
  if (y1 == y2) return;
  std::int32_t ex1 = x1 >> 8;
  const std::int32_t ex2 = x2 >> 8;
  if (ex1 < minX && ex2 < minX) {
    AddToCell(minX - 1, ey, 0, y2 - y1);
    return;
  }
  if (ex1 >= maxX && ex2 >= maxX) return;
  const std::int32_t fx1 = x1 & 255, fx2 = x2 & 255;
  if (ex1 == ex2) {
    AddToCell(ex1, ey, (fx1 + fx2) * (y2 - y1), y2 - y1);
    return;
  }
  std::int32_t dx, first, step, p;
  if (x1 <= x2) {
    dx = x2 - x1;
    first = 256;
    step = 1;
    p = (256 - fx1) * (y2 - y1);
  } else {
    dx = x1 - x2;
    first = 0;
    step = -1;
    p = fx1 * (y2 - y1);
  }
  std::int32_t delta = p / dx, mod = p % dx;
  if (mod < 0) {
    --delta;
    mod += dx;
  }
  AddToCell(ex1, ey, (fx1 + first) * delta, delta);
  ex1 += step;
  y1 += delta;
  if (ex1 != ex2) {
    p = 256 * (y2 - y1 + delta);
    std::int32_t lift = p / dx, rem = p % dx;
    if (rem < 0) {
      --lift;
      rem += dx;
    }
    mod -= dx;
    while (ex1 != ex2) {
      // Past the right edge nothing more counts; past the left edge only the
      // remaining cover does, in column -1.
      if (step > 0 && ex1 >= maxX) return;
      if (step < 0 && ex1 < minX) {
        AddToCell(ex1, ey, 0, y2 - y1);
        return;
      }
      delta = lift;
      mod += rem;
      if (mod >= 0) {
        mod -= dx;
        ++delta;
      }
      AddToCell(ex1, ey, 256 * delta, delta);
      y1 += delta;
      ex1 += step;
    }
  }
  delta = y2 - y1;
  AddToCell(ex2, ey, (fx2 + 256 - first) * delta, delta);
}

// The pieces of the edge in rows rowLo..rowHi, each as the whole-edge walk makes
// it: the x where the edge crosses the boundary k rows from its start is
// x0 + floor(num_k / dy), stepped with a quotient and remainder.
void cRasterizer::WalkEdge(const cEdge& e, std::int32_t rowLo, std::int32_t rowHi) {
  const std::int32_t ey1 = e.y0 >> 8, ey2 = e.y1 >> 8;
  const std::int32_t fy1 = e.y0 & 255, fy2 = e.y1 & 255;
  if (ey1 == ey2) {
    if (ey1 >= rowLo && ey1 <= rowHi) RenderScanline(ey1, e.x0, fy1, e.x1, fy2);
    return;
  }
  const bool down = e.y0 < e.y1;
  const std::int64_t dx = std::int64_t(e.x1) - e.x0;
  const std::int64_t dy = down ? std::int64_t(e.y1) - e.y0 : std::int64_t(e.y0) - e.y1;
  const std::int32_t first = down ? 256 : 0, step = down ? 1 : -1;
  const std::int32_t n = down ? ey2 - ey1 : ey1 - ey2;
  const std::int32_t kLo = std::max(0, down ? rowLo - ey1 : ey1 - rowHi);
  const std::int32_t kHi = std::min(n, down ? rowHi - ey1 : ey1 - rowLo);
  if (kLo > kHi) return;
  const std::int64_t c0 = down ? 256 - fy1 : fy1;
  // num_k = (c0 + 256 (k - 1)) dx for the boundary after row k - 1 (k >= 1).
  const std::int64_t kStart = std::max(kLo, 1);
  const std::int64_t num = (c0 + 256 * (kStart - 1)) * dx;
  std::int64_t q = FloorDiv(num, dy), rem = num - q * dy;
  const std::int64_t lift = FloorDiv(256 * dx, dy), r = 256 * dx - lift * dy;
  std::int32_t xPrev = kLo == 0 ? e.x0 : std::int32_t(e.x0 + q);
  if (kLo != 0) {  // q held the entry x; step to the exit boundary
    q += lift;
    rem += r;
    if (rem >= dy) {
      rem -= dy;
      ++q;
    }
  }
  for (std::int32_t k = kLo; k <= kHi; ++k) {
    const std::int32_t ey = ey1 + step * k;
    if (k == n) {
      RenderScanline(ey, xPrev, k == 0 ? fy1 : 256 - first, e.x1, fy2);
      break;
    }
    const std::int32_t x = std::int32_t(e.x0 + q);
    RenderScanline(ey, xPrev, k == 0 ? fy1 : 256 - first, x, first);
    xPrev = x;
    q += lift;
    rem += r;
    if (rem >= dy) {
      rem -= dy;
      ++q;
    }
  }
}

void cRasterizer::AddSpan(std::int32_t x, std::int32_t y, std::int64_t area, std::int32_t length) {
  std::int64_t c = area >> 9;
  if (c < 0) c = -c;
  if (fillRule == 1) {
    if (c >= 256) c = 255;
  } else {
    c &= 511;
    if (c > 256) c = 512 - c;
    if (c == 256) c = 255;
  }
  if (c == 0) return;
  x += minX;
  y += minY;
  if (spanCount > 0) {
    cFill::cSpan& last = spans[spanCount - 1];
    if (last.y == y && last.x + last.length == x && last.coverage == c) {
      last.length = std::uint16_t(last.length + length);
      return;
    }
  }
  if (spanCount == 256) {
    fill->FillSpans(256, spans);
    spanCount = 0;
  }
  spans[spanCount++] = {std::int16_t(x), std::int16_t(y), std::uint16_t(length), std::uint8_t(c)};
}

void cRasterizer::SweepBandRow(std::int32_t bandRow, std::int32_t y, const cPoint& origin) {
  const std::int32_t width = maxX - minX;
  cCell* row = &cells[std::size_t(bandRow) * rowSlots];
  std::uint64_t* bits = &touched[std::size_t(bandRow) * rowWords];
  std::int64_t c = 0;
  std::int32_t x = 0;
  for (std::int32_t w = 0; w < rowWords; ++w) {
    std::uint64_t word = bits[w];
    if (word == 0) continue;
    bits[w] = 0;
    while (word != 0) {
      const std::int32_t slot = w * 64 + __builtin_ctzll(word);
      word &= word - 1;
      cCell& cell = row[slot];
      const std::int32_t col = slot - 1;
      if (col > x && c != 0) AddSpan(x + origin.x, y + origin.y, c * 512, col - x);
      c += cell.cover;
      const std::int64_t a = c * 512 - cell.area;
      if (a != 0 && col >= 0) AddSpan(col + origin.x, y + origin.y, a, 1);
      x = col + 1;
      cell = cCell{};
    }
  }
  if (x < width && c != 0) AddSpan(x + origin.x, y + origin.y, c * 512, width - x);
}

void cRasterizer::SweepAt(const cPoint& origin) {
  const std::int32_t rows = maxY - minY, width = maxX - minX;
  if (rows > 0 && width > 0 && !edges.empty()) {
    rowSlots = width + 1;
    rowWords = (rowSlots + 63) / 64;
    bandRows = std::clamp(kBandSlots / rowSlots, 1, rows);
    cells.assign(std::size_t(bandRows) * rowSlots, cCell{});
    touched.assign(std::size_t(bandRows) * rowWords, 0);
    auto topRow = [](const cEdge& e) { return std::min(e.y0, e.y1) >> 8; };
    auto bottomRow = [](const cEdge& e) { return std::max(e.y0, e.y1) >> 8; };
    std::sort(edges.begin(), edges.end(),
              [&](const cEdge& a, const cEdge& b) { return topRow(a) < topRow(b); });
    std::vector<std::uint32_t> active;
    std::size_t next = 0;
    bandTop = std::max(0, topRow(edges.front()) - minY);
    while (bandTop < rows) {
      const std::int32_t rowLo = minY + bandTop;
      const std::int32_t rowHi = minY + std::min(rows, bandTop + bandRows) - 1;
      while (next < edges.size() && topRow(edges[next]) <= rowHi)
        active.push_back(std::uint32_t(next++));
      if (active.empty()) {
        if (next == edges.size()) break;
        bandTop = topRow(edges[next]) - minY;
        continue;
      }
      std::size_t kept = 0;
      for (std::uint32_t i : active) {
        WalkEdge(edges[i], rowLo, rowHi);
        if (bottomRow(edges[i]) > rowHi) active[kept++] = i;
      }
      active.resize(kept);
      for (std::int32_t y = rowLo; y <= rowHi; ++y) SweepBandRow(y - rowLo, y - minY, origin);
      bandTop += bandRows;
    }
  }
  if (spanCount > 0) fill->FillSpans(spanCount, spans);
}

void cRasterizer::Render(const cPoint& origin, void* target, cFill& f) {
  fillRule = f.fillRule;
  spanCount = 0;
  fill = &f;
  f.Begin(target, cRect{minX + origin.x, minY + origin.y, maxX + origin.x, maxY + origin.y});
  SweepAt(origin);
  f.End();
}

}  // namespace Painter
