#include "raster/channel.h"
#include "raster/dab_sample.h"
#include "raster/ellipse_walk.h"
#include "raster/flood_fill.h"
#include "raster/picture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace Painter {
namespace {

inline bool Inside(const cPicture& p, std::int64_t x, std::int64_t y) {
  return x >= p.rect.left && x < p.rect.right && y >= p.rect.top && y < p.rect.bottom;
}

inline Color WithAlpha(Color c, int alpha) {
  return (c & 0x00FFFFFFu) | (static_cast<Color>(std::clamp(alpha, 0, 255)) << 24);
}

// Blends only pixels inside the picture's rect: every plotted point goes
// through here, so no end point or neighbour can land outside.
inline void BlendAt(cPicture& p, std::int64_t x, std::int64_t y, Color c) {
  if (Inside(p, x, y)) BlendColorOntoPixel(p.PixelAt(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)), c);
}

inline void CoverAt(cPicture& p, std::int64_t x, std::int64_t y, Color c, int coverage) {
  if (Inside(p, x, y))
    BlendColorWithCoverage(p.PixelAt(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)), c,
                           static_cast<std::uint8_t>(std::clamp(coverage, 0, 255)));
}

// Clips rect to the picture's rect; false when nothing is left.
bool ClipToPicture(const cPicture& p, cRect& r) {
  RectIntersectInPlace(r, p.rect);
  return !RectIsEmpty(r);
}

// Clips a blit from a source of the given size to the picture's rect.
bool ClipBlit(const cPicture& p, cPoint& at, std::int32_t w, std::int32_t h, cRect& s) {
  return RectClipBlit(p.rect, at, cRect(0, 0, w, h), s);
}

template <typename PixelOp>
void ForEachPixel(cPicture& p, const cRect& r, PixelOp op) {
  for (std::int32_t y = r.top; y < r.bottom; ++y) {
    std::uint8_t* px = p.PixelAt(r.left, y);
    for (std::int32_t x = r.left; x < r.right; ++x, px += 4) op(px, x, y);
  }
}

// Inclusive index intervals, sorted and disjoint.
using cIntervals = std::vector<std::pair<std::int64_t, std::int64_t>>;

cIntervals Intersect(const cIntervals& a, const cIntervals& b) {
  cIntervals out;
  for (const auto& [al, ah] : a)
    for (const auto& [bl, bh] : b) {
      const std::int64_t l = std::max(al, bl), h = std::min(ah, bh);
      if (l <= h) out.push_back({l, h});
    }
  std::sort(out.begin(), out.end());
  return out;
}

// Segments 1..n whose angles (j - 1..j of n turns) may meet the angle ranges
// [lo, hi] (radians, lo <= hi, within one turn either way), widened by margin
// segments, as intervals of 1..n.
cIntervals SegmentsOfAngles(const std::vector<std::pair<double, double>>& ranges, std::int64_t n,
                            std::int64_t margin) {
  constexpr double kTurn = 6.283185307179586;
  cIntervals out;
  auto add = [&](std::int64_t l, std::int64_t h) {
    l = std::max<std::int64_t>(l, 1);
    h = std::min(h, n);
    if (l <= h) out.push_back({l, h});
  };
  for (auto [lo, hi] : ranges) {
    std::int64_t l = static_cast<std::int64_t>(std::floor(lo / kTurn * double(n))) - margin;
    std::int64_t h = static_cast<std::int64_t>(std::ceil(hi / kTurn * double(n))) + 1 + margin;
    if (h - l >= n) return {{1, n}};
    // Bring into 1..n, splitting a range that wraps past either end.
    while (l < 1) {
      l += n;
      h += n;
    }
    while (l > n) {
      l -= n;
      h -= n;
    }
    if (h > n) {
      add(l, n);
      add(1, h - n);
    } else {
      add(l, h);
    }
  }
  std::sort(out.begin(), out.end());
  cIntervals merged;
  for (const auto& iv : out) {
    if (!merged.empty() && iv.first <= merged.back().second + 1)
      merged.back().second = std::max(merged.back().second, iv.second);
    else
      merged.push_back(iv);
  }
  return merged;
}

// The anti-aliased outline: a polygon of n segments around the centre, each
// drawn with DrawLine in order. A large polygon's segments are a few pixels
// long, so only those whose angles come near rect are computed; the others
// could not draw there.
void DrawEllipsePolygon(cPicture& p, const cRect& R, Color color) {
  const std::int64_t W = R.Width64(), H = R.Height64();
  const std::int64_t n = static_cast<std::int64_t>(static_cast<float>(W + H) * 3.1415927f * 0.5f) / 4;
  if (n < 1) return;
  const std::int64_t cx = (std::int64_t(R.left) + R.right) / 2, cy = (std::int64_t(R.top) + R.bottom) / 2;
  auto vertex = [&](std::int64_t j, std::int64_t& x, std::int64_t& y) {
    if (j == 0) {
      x = R.right;
      y = cy;
      return;
    }
    const float theta = static_cast<float>(j) * 6.2831855f / static_cast<float>(n);
    x = cx + static_cast<std::int64_t>(std::cos(theta) * static_cast<float>(W) * 0.5f);
    y = cy + static_cast<std::int64_t>(std::sin(theta) * static_cast<float>(H) * 0.5f);
  };
  const cRect& c = p.rect;
  auto segment = [&](std::int64_t j) {
    std::int64_t x0, y0, x1, y1;
    vertex(j - 1, x0, y0);
    vertex(j, x1, y1);
    // What the line's own clipping rejects at once.
    if ((x0 < c.left && x1 < c.left) || (x0 >= c.right && x1 >= c.right) ||
        (y0 < c.top && y1 < c.top) || (y0 >= c.bottom && y1 >= c.bottom))
      return;
    auto fits = [](std::int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; };
    if (!fits(x0) || !fits(y0) || !fits(x1) || !fits(y1)) return;
    p.DrawLine({std::int32_t(x0), std::int32_t(y0)}, {std::int32_t(x1), std::int32_t(y1)}, color, true);
  };
  if (n < 4096) {
    for (std::int64_t j = 1; j <= n; ++j) segment(j);
    return;
  }
  // With n >= 4096 consecutive vertices lie at most about 8 pixels apart (and a
  // few more for float rounding), so a segment that reaches rect has both ends
  // within the slack of it: cos of its angles within the slackened columns and
  // sin within the slackened rows.
  constexpr double kSlack = 64.0, kPi = 3.141592653589793;
  const double hw = double(W) * 0.5, hh = double(H) * 0.5;
  const double cl = (double(c.left) - kSlack - double(cx)) / hw, ch = (double(c.right) + kSlack - double(cx)) / hw;
  const double sl = (double(c.top) - kSlack - double(cy)) / hh, sh = (double(c.bottom) + kSlack - double(cy)) / hh;
  if (cl > 1.0 || ch < -1.0 || sl > 1.0 || sh < -1.0) return;
  const double aHi = std::acos(std::max(cl, -1.0)), aLo = std::acos(std::min(ch, 1.0));
  const double bLo = std::asin(std::max(sl, -1.0)), bHi = std::asin(std::min(sh, 1.0));
  const std::int64_t margin = 16;
  const cIntervals byX = SegmentsOfAngles({{aLo, aHi}, {2 * kPi - aHi, 2 * kPi - aLo}}, n, margin);
  const cIntervals byY = SegmentsOfAngles({{bLo, bHi}, {kPi - bHi, kPi - bLo}}, n, margin);
  for (const auto& [l, h] : Intersect(byX, byY))
    for (std::int64_t j = l; j <= h; ++j) segment(j);
}

}  // namespace

void cPicture::Fill(std::uint32_t value) {
  if (!pixels) return;
  const int bpp = FormatBitsPerPixel(format);
  for (std::int32_t y = 0; y < height; ++y) {
    std::uint8_t* row = Row(y);
    if (bpp == 16) {
      const std::uint16_t v = static_cast<std::uint16_t>(value);
      for (std::int32_t x = 0; x < width; ++x) std::memcpy(row + std::ptrdiff_t(x) * 2, &v, 2);
    } else if (bpp == 32) {
      for (std::int32_t x = 0; x < width; ++x) std::memcpy(row + std::ptrdiff_t(x) * 4, &value, 4);
    } else {
      std::memset(row, static_cast<int>(value & 255), static_cast<size_t>(std::ptrdiff_t(bpp) * width / 8));
    }
  }
}

bool cPicture::FillRect(cRect rect, Color value) {
  if (ClipToPicture(*this, rect))
    ForEachPixel(*this, rect, [&](std::uint8_t* px, std::int32_t, std::int32_t) { StorePixel(px, value); });
  return true;
}

bool cPicture::DrawRect(cRect& rect, Color value, bool filled) {
  if (!pixels || !RectClipToRect(this->rect, rect)) return true;
  if (filled) {
    ForEachPixel(*this, rect, [&](std::uint8_t* px, std::int32_t, std::int32_t) { StorePixel(px, value); });
    return true;
  }
  DrawHorizontalLine(rect.left, rect.top, rect.right, value);
  DrawHorizontalLine(rect.left, rect.bottom - 1, rect.right, value);
  if (rect.Height() > 2) {
    DrawVerticalLine(rect.left, rect.top + 1, rect.bottom - 1, value);
    if (rect.Width() > 1) DrawVerticalLine(rect.right - 1, rect.top + 1, rect.bottom - 1, value);
  }
  return true;
}

void cPicture::DrawHorizontalLine(std::int32_t x0, std::int32_t y, std::int32_t x1, Color value) {
  cRect r{x0, y, x1, y + 1};
  if (y == INT32_MAX || !ClipToPicture(*this, r)) return;
  ForEachPixel(*this, r, [&](std::uint8_t* px, std::int32_t, std::int32_t) { StorePixel(px, value); });
}

void cPicture::DrawVerticalLine(std::int32_t x, std::int32_t y0, std::int32_t y1, Color value) {
  cRect r{x, y0, x + 1, y1};
  if (x == INT32_MAX || !ClipToPicture(*this, r)) return;
  ForEachPixel(*this, r, [&](std::uint8_t* px, std::int32_t, std::int32_t) { StorePixel(px, value); });
}

void cPicture::FillSpanBlended(std::int32_t x0, std::int32_t y, std::int32_t x1, Color color) {
  cRect r{x0, y, x1, y + 1};
  if (y == INT32_MAX || !ClipToPicture(*this, r)) return;
  ForEachPixel(*this, r, [&](std::uint8_t* px, std::int32_t, std::int32_t) { BlendColorOntoPixel(px, color); });
}

void cPicture::BlendRectColor(cRect& rect, Color color) {
  if (ColorAlpha(color) == 0 || !pixels || !RectClipToRect(this->rect, rect)) return;
  ForEachPixel(*this, rect, [&](std::uint8_t* px, std::int32_t, std::int32_t) { BlendColorOntoPixel(px, color); });
}

void cPicture::FillChecker(const cRect& rect, std::int32_t cw, std::int32_t ch, Color a, Color b) {
  cRect r = rect;
  if (cw <= 0 || ch <= 0 || !ClipToPicture(*this, r)) return;
  ForEachPixel(*this, r, [&](std::uint8_t* px, std::int32_t x, std::int32_t y) {
    StorePixel(px, ((x / cw) ^ (y / ch)) & 1 ? b : a);
  });
}

void cPicture::BlendChecker(const cRect& rect, std::int32_t cw, std::int32_t ch, Color a, Color b) {
  cRect r = rect;
  if (cw <= 0 || ch <= 0 || !ClipToPicture(*this, r)) return;
  if (r.left < 0 || r.top < 0) {
    ForEachPixel(*this, r, [&](std::uint8_t* px, std::int32_t x, std::int32_t y) {
      BlendColorBehindPixel(px, ((x / cw) ^ (y / ch)) & 1 ? b : a);
    });
    return;
  }
  // A view's checker lies behind mostly opaque pixels: runs of one cell each, and
  // two opaque pixels passed over at a time.
  constexpr std::uint64_t kAlphas = 0xFF000000FF000000ull;
  for (std::int32_t y = r.top; y < r.bottom; ++y) {
    const std::int32_t rowCell = (y / ch) & 1;
    std::uint8_t* px = PixelAt(r.left, y);
    for (std::int32_t x = r.left; x < r.right;) {
      const std::int32_t cell = x / cw;
      const std::int32_t end = std::int32_t(std::min<std::int64_t>(r.right, (std::int64_t(cell) + 1) * cw));
      const Color color = (cell ^ rowCell) & 1 ? b : a;
      for (; x < end; ++x, px += 4) {
        if (x + 1 < end) {
          std::uint64_t two;
          std::memcpy(&two, px, 8);
          if ((two & kAlphas) == kAlphas) {
            ++x, px += 4;
            continue;
          }
        }
        BlendColorBehindPixel(px, color);
      }
    }
  }
}

void cPicture::FillGradientRect(const cRect& rect, bool vertical, Color from, Color to) {
  const std::int64_t n = vertical ? std::int64_t(rect.bottom) - rect.top : std::int64_t(rect.right) - rect.left;
  if (n <= 0 || !pixels) return;
  // Only the bands that meet this picture's rect: their colours depend on i and
  // n alone.
  const std::int64_t start = vertical ? rect.top : rect.left;
  const std::int64_t first = std::max<std::int64_t>(0, (vertical ? this->rect.top : this->rect.left) - start);
  const std::int64_t last = std::min<std::int64_t>(n, (vertical ? this->rect.bottom : this->rect.right) - start);
  for (std::int64_t i = first; i < last; ++i) {
    Color c = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const std::int64_t f = (from >> shift) & 255, t = (to >> shift) & 255;
      c |= static_cast<Color>((f * (n - i) + t * i) / n) << shift;
    }
    const std::int32_t at = static_cast<std::int32_t>((vertical ? rect.top : rect.left) + i);
    cRect band = vertical ? cRect{rect.left, at, rect.right, at + 1} : cRect{at, rect.top, at + 1, rect.bottom};
    FillRect(band, c);
  }
}

void cPicture::FillThroughChannel(cPoint p, Color color, const cChannel& channel, cRect s) {
  if (ColorAlpha(color) == 0 || !pixels || !channel.data) return;
  if (!ClipBlit(*this, p, channel.width, channel.height, s)) return;
  for (std::int32_t row = s.top; row < s.bottom; ++row) {
    const std::uint8_t* k = channel.Row(row);
    std::uint8_t* px = PixelAt(p.x, p.y + (row - s.top));
    for (std::int32_t col = s.left; col < s.right; ++col, px += 4)
      if (k[col]) BlendColorWithCoverage(px, color, k[col]);
  }
}

bool cPicture::BlendRect(cPoint p, const cPicture& source, cRect s) {
  if (!pixels || !source.pixels) return true;
  if (!ClipBlit(*this, p, source.width, source.height, s)) return true;
  for (std::int32_t row = s.top; row < s.bottom; ++row) {
    const std::uint8_t* sp = source.PixelAt(s.left, row);
    std::uint8_t* px = PixelAt(p.x, p.y + (row - s.top));
    for (std::int32_t col = s.left; col < s.right; ++col, px += 4, sp += 4) BlendColorOntoPixel(px, LoadPixel(sp));
  }
  return true;
}

bool cPicture::BlendRectWithOpacity(cPoint p, const cPicture& source, cRect s, std::int32_t opacity) {
  if (!pixels || !source.pixels) return true;
  if (!ClipBlit(*this, p, source.width, source.height, s)) return true;
  const int o = std::clamp(opacity, 0, 255);
  for (std::int32_t row = s.top; row < s.bottom; ++row) {
    const std::uint8_t* sp = source.PixelAt(s.left, row);
    std::uint8_t* px = PixelAt(p.x, p.y + (row - s.top));
    for (std::int32_t col = s.left; col < s.right; ++col, px += 4, sp += 4)
      // A source pixel the opacity makes fully transparent leaves even an empty pixel alone.
      if (sp[3] * o / 255 != 0) BlendColorWithCoverage(px, LoadPixel(sp), static_cast<std::uint8_t>(o));
  }
  return true;
}

bool cPicture::DrawDabAt(cPointF point, const cPicture& dab, cRect s, std::int32_t opacity) {
  if (!pixels || !dab.pixels) return true;
  const float fxf = std::floor(point.x), fyf = std::floor(point.y);
  if (!(std::fabs(fxf) < 2.0e9f && std::fabs(fyf) < 2.0e9f)) return true;
  cPoint p{static_cast<std::int32_t>(fxf), static_cast<std::int32_t>(fyf)};
  if (!RectIntersectPair(rect, p, s)) return true;
  const int fx = static_cast<int>((point.x - fxf) * 16.0f), fy = static_cast<int>((point.y - fyf) * 16.0f);
  std::int32_t w = s.Width(), h = s.Height();
  if (fx != 0 && std::int64_t(p.x) + w < rect.right) ++w;
  if (fy != 0 && std::int64_t(p.y) + h < rect.bottom) ++h;
  const int o = std::clamp(opacity, 0, 255);
  // Tap q of target pixel (i, j) is dab pixel (i - (q & 1), j - (q >> 1)) of s.
  // Relative columns and rows whose dab pixel exists: [cLo, cHi) and [rLo, rHi).
  // A missing tap weighs nothing; it is read at a present neighbour instead.
  const std::int64_t cLo = std::max<std::int64_t>(0, -std::int64_t(s.left)), cHi = std::int64_t(dab.width) - s.left;
  const std::int64_t rLo = std::max<std::int64_t>(0, -std::int64_t(s.top)), rHi = std::int64_t(dab.height) - s.top;
  const int hx[2] = {16 - fx, fx}, hy[2] = {16 - fy, fy};
  auto lay = [o](std::uint8_t* d, const std::uint8_t* p0, const std::uint8_t* p1, const std::uint8_t* p2,
                 const std::uint8_t* p3, __m128i w01, __m128i w23) {
    const __m128i sums = DabSample::Sums(p0, p1, p2, p3, w01, w23);
    const int e = DabSample::Total(sums);
    if (e == 0) return;
    const int g = (e >> 8) * o / 255;
    if (g == 0) return;
    const __m128i colour = DabSample::Quotients(sums);
    const int da = d[3];
    if (da == 0) {
      const std::uint32_t rgb = std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(colour, colour))) & 0x00FFFFFFu;
      StorePixel(d, rgb | (std::uint32_t(g) << 24));
      return;
    }
    // Source-over with alpha g; over an opaque pixel the new alpha is 255 and the weight g.
    if (da == 255) {
      DabSample::MixTowards(d, colour, g, 255);
      return;
    }
    const int a = g + ((255 - g) * da + 127) / 255;
    DabSample::MixTowards(d, colour, g * 255 / a, a);
  };
  for (std::int32_t j = 0; j < h; ++j) {
    const bool rowIn[2] = {j >= rLo && j < rHi, j - 1 >= rLo && j - 1 < rHi};
    if (!rowIn[0] && !rowIn[1]) continue;
    const std::int64_t vCur = std::int64_t(s.top) + j - (rowIn[0] ? 0 : 1);
    const std::int64_t vPrev = rowIn[1] ? std::int64_t(s.top) + j - 1 : vCur;
    const std::uint8_t* rowC = dab.Row(static_cast<std::int32_t>(vCur));
    const std::uint8_t* rowP = dab.Row(static_cast<std::int32_t>(vPrev));
    const int wyC = rowIn[0] ? hy[0] : 0, wyP = rowIn[1] ? hy[1] : 0;
    std::uint8_t* row = PixelAt(p.x, p.y + j);
    auto edge = [&](std::int32_t i) {
      const bool colIn[2] = {i >= cLo && i < cHi, i - 1 >= cLo && i - 1 < cHi};
      if (!colIn[0] && !colIn[1]) return;
      const std::ptrdiff_t uC = (std::int64_t(s.left) + i - (colIn[0] ? 0 : 1)) * 4;
      const std::ptrdiff_t uP = colIn[1] ? (std::int64_t(s.left) + i - 1) * 4 : uC;
      const int wxC = colIn[0] ? hx[0] : 0, wxP = colIn[1] ? hx[1] : 0;
      lay(row + std::ptrdiff_t(i) * 4, rowC + uC, rowC + uP, rowP + uC, rowP + uP,
          DabSample::PairWeights(wxC * wyC, wxP * wyC), DabSample::PairWeights(wxC * wyP, wxP * wyP));
    };
    // Columns whose two taps both exist run without checks.
    const std::int32_t mLo = static_cast<std::int32_t>(std::min<std::int64_t>(cLo + 1, w));
    const std::int32_t mHi = static_cast<std::int32_t>(std::max<std::int64_t>(std::min<std::int64_t>(cHi, w), mLo));
    for (std::int32_t i = 0; i < mLo; ++i) edge(i);
    if (mHi > mLo) {
      const __m128i w01 = DabSample::PairWeights(hx[0] * wyC, hx[1] * wyC);
      const __m128i w23 = DabSample::PairWeights(hx[0] * wyP, hx[1] * wyP);
      const std::ptrdiff_t u = (std::int64_t(s.left) + mLo) * 4;
      const std::uint8_t* c = rowC + u;
      const std::uint8_t* q = rowP + u;
      std::uint8_t* d = row + std::ptrdiff_t(mLo) * 4;
      for (std::int32_t i = mLo; i < mHi; ++i, c += 4, q += 4, d += 4) lay(d, c, c - 4, q, q - 4, w01, w23);
    }
    for (std::int32_t i = mHi; i < w; ++i) edge(i);
  }
  return true;
}

void cPicture::PlotSubpixel(cPointF point, Color color) {
  if (!pixels || !(std::fabs(point.x) < 2.0e9f && std::fabs(point.y) < 2.0e9f)) return;
  // floor equals trunc for the positions inside the picture, and keeps the
  // fractions in 0..15 for positions left of or above it.
  const float bx = std::floor(point.x), by = std::floor(point.y);
  const std::int64_t ix = static_cast<std::int64_t>(bx), iy = static_cast<std::int64_t>(by);
  const int fx = static_cast<int>((point.x - bx) * 16.0f), fy = static_cast<int>((point.y - by) * 16.0f);
  const int a = ColorAlpha(color);
  BlendAt(*this, ix, iy, WithAlpha(color, a * (16 - fx) * (16 - fy) / 256));
  if (ix < width - 1) {
    BlendAt(*this, ix + 1, iy, WithAlpha(color, a * (16 - fy) * fx / 256));
    if (iy < height - 1) BlendAt(*this, ix + 1, iy + 1, WithAlpha(color, a * fy * fx / 256));
  }
  if (iy < height - 1) BlendAt(*this, ix, iy + 1, WithAlpha(color, a * (16 - fx) * fy / 256));
}

void cPicture::DrawLine(cPoint from, cPoint to, Color color, bool antiAliased) {
  if (!pixels) return;
  std::int32_t x1 = from.x, y1 = from.y, x2 = to.x, y2 = to.y;
  if (!ClipLineToRect(rect, x1, y1, x2, y2)) return;
  if (!antiAliased) {
    WalkBresenhamLine(x1, y1, x2, y2, [&](std::int64_t x, std::int64_t y) { BlendAt(*this, x, y, color); });
    return;
  }
  if (y1 > y2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const int a = ColorAlpha(color);
  std::int64_t x = x1, y = y1;
  BlendAt(*this, x, y, color);
  const std::int64_t n = std::abs(std::int64_t(x2) - x1), m = std::int64_t(y2) - y1;
  const int sx = x2 >= x1 ? 1 : -1;
  if (m == 0 || n == 0 || n == m) {
    const std::int64_t steps = std::max(n, m);
    const int stepX = n == 0 ? 0 : sx, stepY = m == 0 ? 0 : 1;
    for (std::int64_t k = 0; k < steps; ++k) {
      x += stepX;
      y += stepY;
      BlendAt(*this, x, y, color);
    }
    return;
  }
  const bool yMajor = m > n;
  const std::int64_t major = yMajor ? m : n, minor = yMajor ? n : m;
  const std::uint32_t f = static_cast<std::uint32_t>(minor * 65536 / major) & 0xFFFF;
  std::uint32_t u = 0;
  for (std::int64_t k = 0; k < major; ++k) {
    u += f;
    const bool wrap = u > 0xFFFF;
    u &= 0xFFFF;
    if (yMajor) {
      y += 1;
      if (wrap) x += sx;
    } else {
      x += sx;
      if (wrap) y += 1;
    }
    const int hi = static_cast<int>(u >> 8);
    BlendAt(*this, x, y, WithAlpha(color, a * (255 - hi) / 255));
    if (yMajor)
      BlendAt(*this, x + sx, y, WithAlpha(color, a * hi / 255));
    else
      BlendAt(*this, x, y + 1, WithAlpha(color, a * hi / 255));
  }
}

void cPicture::DrawEllipse(cRect& R, Color color, bool filled, bool antiAliased) {
  RectNormalize(R);
  if (!pixels) return;
  // 64-bit sizes: a rectangle may span the whole int32 range.
  const std::int64_t W = R.Width64(), H = R.Height64();
  cRect overlap;
  if (W == 0 || H == 0 || RectIsEmpty(RectIntersect(R, overlap, rect))) return;
  const std::int64_t rx = W / 2, ry = H / 2;
  const std::int64_t cx = (std::int64_t(R.left) + R.right) / 2, cy = (std::int64_t(R.top) + R.bottom) / 2;

  if (!filled && antiAliased) {
    DrawEllipsePolygon(*this, R, color);
    return;
  }

  const bool soft = filled && antiAliased;
  if (W == 1 && H == 1) {
    if (soft) CoverAt(*this, R.left, R.top, color, 200);
    else BlendAt(*this, R.left, R.top, color);
    return;
  }
  if (H == 1 || W == 1) {
    WalkThinEllipse(R, rect, [&](std::int64_t x, std::int64_t y, std::uint8_t coverage) {
      if (soft) CoverAt(*this, x, y, color, coverage);
      else BlendAt(*this, x, y, color);
    });
    return;
  }

  // Every walk below visits only the rows and columns whose pixels lie in rect
  // and produces there exactly the pixels of the whole walk.
  if (!filled) {
    // Written, not blended. The walk steps along the quarter from (0, ry) to
    // (rx + 1, 0); at column X >= 1 it writes rows Y from max(T(X), 1) to
    // max(T(X), T(X - 1) - 1), where T(X) = min(ry, the highest row inside at X
    // plus 1), T(0) = ry; each with its four mirror points.
    auto set = [&](std::int64_t x, std::int64_t y) {
      if (Inside(*this, x, y)) StorePixel(PixelAt(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)), color);
    };
    auto mirrors = [&](std::int64_t X, std::int64_t Y) {
      set(cx + X, cy + Y);
      set(cx - X, cy + Y);
      set(cx + X, cy - Y);
      set(cx - X, cy - Y);
    };
    set(cx, cy - ry);
    set(cx, cy + ry);
    set(cx - rx, cy);
    set(cx + rx, cy);
    const cEllipseTest test(rx, ry);
    auto T = [&](std::int64_t X) { return X == 0 ? ry : std::min(ry, test.MaxY(X) + 1); };
    const cMirrorRange xs(cx, cx, rect.left, rect.right), ys(cy, cy, rect.top, rect.bottom);
    for (std::int64_t X = xs.NextFrom(0); X <= rx + 1; X = xs.NextFrom(X + 1)) {
      std::int64_t lo = ry, hi = ry;
      if (X > 0) {
        const std::int64_t t = T(X), before = T(X - 1);
        lo = std::max<std::int64_t>(t, 1);
        hi = std::max(t, before - 1);
      }
      for (std::int64_t Y = ys.NextFrom(lo); Y <= hi; Y = ys.NextFrom(Y + 1)) mirrors(X, Y);
    }
    return;
  }

  auto blendSpan = [&](std::int64_t x0, std::int64_t y, std::int64_t x1) {
    if (y < rect.top || y >= rect.bottom) return;
    x0 = std::max<std::int64_t>(x0, rect.left);
    x1 = std::min<std::int64_t>(x1, rect.right);
    for (std::int64_t x = x0; x < x1; ++x) BlendColorOntoPixel(PixelAt(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)), color);
  };
  if (!antiAliased) {
    if (H & 1) blendSpan(R.left, std::int64_t(R.top) + ry, R.right);
    // Row F above and below the middle (F = ry - 1 down to 0) spans
    // [left - 1 + rx - k, right - rx + k) with k the least k >= 0 for which
    // (k + 1, F) lies outside; each row is met once, so only the rows in rect are
    // computed.
    const cEllipseTest test(rx, ry);
    const std::int64_t top = std::int64_t(R.top) + ry - 1, bottom = std::int64_t(R.bottom) - ry;
    const std::int64_t y0 = std::max<std::int64_t>(rect.top, R.top), y1 = std::min<std::int64_t>(rect.bottom, R.bottom);
    for (std::int64_t y = y0; y < y1; ++y) {
      std::int64_t F;
      if (y <= top) F = top - y;
      else if (y >= bottom) F = y - bottom;
      else continue;  // the middle row of an odd height
      if (F < 0 || F >= ry) continue;
      const std::int64_t k = test.FirstXOutside(F) - 1;
      blendSpan(std::int64_t(R.left) - 1 + rx - k, y, std::int64_t(R.right) - rx + k);
    }
    return;
  }

  WalkFilledEllipse(
      R, rect, [&](std::int64_t x, std::int64_t y) { BlendAt(*this, x, y, color); },
      [&](std::int64_t x, std::int64_t y, std::int64_t count) {
        CoverAt(*this, x, y, color, static_cast<int>(std::min<std::int64_t>(count, 255)));
      },
      blendSpan);
}

void cPicture::FloodFill(cPoint referenceOrigin, const cPicture& reference, cPoint seed, Color value,
                         std::int32_t tolerance) {
  // A fill with 0 would leave its pixels fillable and change nothing anyway.
  if (value == 0 || !Inside(*this, seed.x, seed.y)) return;
  const cPlacedPicture ref{reference, referenceOrigin};
  const Color seedColor = ref.At(seed.x, seed.y);
  ScanlineFlood(
      rect, seed,
      [&](std::int32_t x, std::int32_t y) {
        return LoadPixel(PixelAt(x, y)) == 0 && ColorDistance(ref.At(x, y), seedColor) <= tolerance;
      },
      [&](std::int32_t x, std::int32_t y) { StorePixel(PixelAt(x, y), value); });
}

void cPicture::SetOpaque() {
  if (!pixels) return;
  for (std::int32_t y = 0; y < height; ++y) {
    std::uint8_t* px = Row(y) + 3;
    for (std::int32_t x = 0; x < width; ++x, px += 4) *px = 255;
  }
}

void cPicture::ExtractAlpha(cChannel& channel) const {
  if (!pixels) return;
  if (!channel.data || channel.width < width || channel.height < height)
    if (!channel.Create(width, height)) return;
  for (std::int32_t y = 0; y < height; ++y) {
    const std::uint8_t* px = Row(y) + 3;
    std::uint8_t* out = channel.Row(y);
    for (std::int32_t x = 0; x < width; ++x, px += 4) out[x] = *px;
  }
}

}  // namespace Painter
