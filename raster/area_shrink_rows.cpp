// Row-fed area average: each source row is first averaged across (the colour of
// every span, truncated), then weighed into the target rows whose spans hold it,
// as the whole-picture stretch does for an opaque source.
#include "raster/area_shrink_rows.h"

#include <algorithm>
#include <cstring>

namespace Painter {

bool cAreaShrinkRows::Begin(cPicture& target, std::int32_t sourceWidth, std::int32_t sourceHeight) {
  m_target = nullptr;
  if (!target.pixels || target.format != Argb32 || !Handles(sourceWidth, sourceHeight, target.width, target.height))
    return false;
  const std::int32_t dw = target.width, dh = target.height;
  m_sw = sourceWidth;
  m_sh = sourceHeight;
  m_nextRow = 0;
  m_nextOut = 0;
  m_across.clear();
  m_down.clear();
  if (dw < sourceWidth)
    for (std::int32_t i = 0; i < dw; ++i) m_across.push_back(MakeShrinkSpan(i, sourceWidth, dw));
  if (dh < sourceHeight)
    for (std::int32_t j = 0; j < dh; ++j) m_down.push_back(MakeShrinkSpan(j, sourceHeight, dh));
  m_row.assign(std::size_t(dw) * 3, 0);
  for (auto& sums : m_sums) sums.assign(m_down.empty() ? 0 : std::size_t(dw) * 3, 0);
  target.MakeWritable();
  m_target = &target;
  return true;
}

void cAreaShrinkRows::Across(const std::uint8_t* row, int bpp) {
  const std::int32_t dw = m_target->width;
  std::uint32_t* out = m_row.data();
  if (m_across.empty()) {
    for (std::int32_t i = 0; i < dw; ++i, row += bpp, out += 3) {
      out[0] = row[0];
      out[1] = row[1];
      out[2] = row[2];
    }
    return;
  }
  for (const cShrinkSpan& sp : m_across) {
    const std::uint8_t* p = row + std::ptrdiff_t(sp.first) * bpp;
    std::uint32_t c0, c1, c2;
    if (sp.first == sp.last) {
      c0 = sp.wFirst * p[0];
      c1 = sp.wFirst * p[1];
      c2 = sp.wFirst * p[2];
    } else {
      // Whole pixels in the middle weigh 256 each: summed first, then scaled.
      std::uint32_t m0 = 0, m1 = 0, m2 = 0;
      const std::uint8_t* q = p + bpp;
      for (std::int32_t k = sp.first + 1; k < sp.last; ++k, q += bpp) {
        m0 += q[0];
        m1 += q[1];
        m2 += q[2];
      }
      c0 = sp.wFirst * p[0] + (m0 << 8) + sp.wLast * q[0];
      c1 = sp.wFirst * p[1] + (m1 << 8) + sp.wLast * q[1];
      c2 = sp.wFirst * p[2] + (m2 << 8) + sp.wLast * q[2];
    }
    out[0] = sp.byLength.Divide(c0);
    out[1] = sp.byLength.Divide(c1);
    out[2] = sp.byLength.Divide(c2);
    out += 3;
  }
}

void cAreaShrinkRows::Emit(std::int32_t j, const std::uint32_t* colours) {
  std::uint8_t* px = m_target->Row(j);
  const std::int32_t dw = m_target->width;
  if (m_down.empty()) {
    for (std::int32_t i = 0; i < dw; ++i, px += 4, colours += 3)
      StorePixel(px, 0xFF000000u | colours[2] << 16 | colours[1] << 8 | colours[0]);
    return;
  }
  const cExactDivisor& by = m_down[std::size_t(j)].byLength;
  for (std::int32_t i = 0; i < dw; ++i, px += 4, colours += 3)
    StorePixel(px, 0xFF000000u | by.Divide(colours[2]) << 16 | by.Divide(colours[1]) << 8 | by.Divide(colours[0]));
}

void cAreaShrinkRows::AddRows(const std::uint8_t* const* rows, std::int32_t count, int bpp) {
  if (!m_target) return;
  const std::size_t n = m_row.size();
  for (std::int32_t k = 0; k < count && m_nextRow < m_sh; ++k, ++m_nextRow) {
    const std::int32_t r = m_nextRow;
    if (m_down.empty()) {
      // One target row a source row: nothing to sum down.
      Across(rows[k], bpp);
      Emit(r, m_row.data());
      m_nextOut = r + 1;
      continue;
    }
    // A row no open span holds yet (never while shrinking): skipped unread.
    if (m_nextOut >= std::int32_t(m_down.size()) || m_down[std::size_t(m_nextOut)].first > r) continue;
    Across(rows[k], bpp);
    // The spans holding this row are consecutive: the last of one target row and
    // the first of the next may share it.
    for (std::int32_t j = m_nextOut; j < std::int32_t(m_down.size()) && m_down[std::size_t(j)].first <= r; ++j) {
      const cShrinkSpan& sp = m_down[std::size_t(j)];
      const std::uint32_t o = r == sp.first ? sp.wFirst : (r == sp.last ? sp.wLast : 256);
      std::uint32_t* sums = m_sums[j & 1].data();
      if (r == sp.first) std::fill(sums, sums + n, 0u);
      const std::uint32_t* h = m_row.data();
      for (std::size_t i = 0; i < n; ++i) sums[i] += o * h[i];
      if (r == sp.last) {
        Emit(j, sums);
        m_nextOut = j + 1;
      }
    }
  }
}

}  // namespace Painter
