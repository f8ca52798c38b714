#include "raster/channel.h"
#include "raster/ellipse_walk.h"
#include "raster/flood_fill.h"
#include "raster/picture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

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
  ForEachPixel(*this, r, [&](std::uint8_t* px, std::int32_t x, std::int32_t y) {
    BlendColorBehindPixel(px, ((x / cw) ^ (y / ch)) & 1 ? b : a);
  });
}

void cPicture::FillGradientRect(const cRect& rect, bool vertical, Color from, Color to) {
  const std::int64_t n = vertical ? std::int64_t(rect.bottom) - rect.top : std::int64_t(rect.right) - rect.left;
  if (n <= 0 || !pixels) return;
  for (std::int64_t i = 0; i < n; ++i) {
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
  const int weight[4] = {(16 - fx) * (16 - fy), fx * (16 - fy), (16 - fx) * fy, fx * fy};
  const std::int64_t colLimit = std::int64_t(dab.width) - s.left, rowLimit = std::int64_t(dab.height) - s.top;
  for (std::int32_t j = 0; j < h; ++j) {
    for (std::int32_t i = 0; i < w; ++i) {
      std::int64_t e = 0, sum[3] = {0, 0, 0};
      for (int q = 0; q < 4; ++q) {
        const std::int64_t col = i - (q & 1), row = j - (q >> 1);
        if (col < 0 || col >= colLimit || row < 0 || row >= rowLimit) continue;
        if (s.left + col < 0 || s.top + row < 0) continue;
        const std::uint8_t* d = dab.PixelAt(static_cast<std::int32_t>(s.left + col), static_cast<std::int32_t>(s.top + row));
        const std::int64_t wa = std::int64_t(weight[q]) * d[3];
        e += wa;
        for (int c = 0; c < 3; ++c) sum[c] += wa * d[c];
      }
      if (e <= 0) continue;
      const int g = static_cast<int>(e / 256) * o / 255;
      if (g <= 0) continue;
      const Color rgb = MakeColor(static_cast<int>(sum[2] / e), static_cast<int>(sum[1] / e), static_cast<int>(sum[0] / e), 0);
      BlendColorWithCoverage(PixelAt(p.x + i, p.y + j), rgb | 0xFF000000u, static_cast<std::uint8_t>(std::min(g, 255)));
    }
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
  const std::int32_t W = R.Width(), H = R.Height();
  cRect overlap;
  if (W == 0 || H == 0 || RectIsEmpty(RectIntersect(R, overlap, rect))) return;
  const std::int32_t rx = W / 2, ry = H / 2;
  const std::int64_t cx = (std::int64_t(R.left) + R.right) / 2, cy = (std::int64_t(R.top) + R.bottom) / 2;

  if (!filled && antiAliased) {
    const std::int32_t n = static_cast<std::int32_t>(static_cast<float>(W + H) * 3.1415927f * 0.5f) / 4;
    if (n < 1) return;
    cPoint prev{R.right, static_cast<std::int32_t>(cy)};
    for (std::int32_t j = 1; j <= n; ++j) {
      const float theta = static_cast<float>(j) * 6.2831855f / static_cast<float>(n);
      cPoint next{static_cast<std::int32_t>(cx + static_cast<std::int32_t>(std::cos(theta) * static_cast<float>(W) * 0.5f)),
                  static_cast<std::int32_t>(cy + static_cast<std::int32_t>(std::sin(theta) * static_cast<float>(H) * 0.5f))};
      DrawLine(prev, next, color, true);
      prev = next;
    }
    return;
  }

  const bool soft = filled && antiAliased;
  if (W == 1 && H == 1) {
    if (soft) CoverAt(*this, R.left, R.top, color, 200);
    else BlendAt(*this, R.left, R.top, color);
    return;
  }
  if (H == 1 || W == 1) {
    WalkThinEllipse(R, [&](std::int64_t x, std::int64_t y, std::uint8_t coverage) {
      if (soft) CoverAt(*this, x, y, color, coverage);
      else BlendAt(*this, x, y, color);
    });
    return;
  }

  using Wide = __int128;
  if (!filled) {
    // Written, not blended.
    WalkEllipseOutline(cx, cy, rx, ry, [&](std::int64_t x, std::int64_t y) {
      if (Inside(*this, x, y)) StorePixel(PixelAt(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)), color);
    });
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
    const Wide A = Wide(rx) * rx, B = Wide(ry) * ry;
    auto inside = [&](std::int64_t x, std::int64_t y) { return Wide(x) * x * B + Wide(y) * y * A <= A * B; };
    std::int64_t k = 0, F = ry;
    for (;;) {
      while (F > 0 && !inside(k + 1, F - 1)) {
        --F;
        blendSpan(std::int64_t(R.left) - 1 + rx - k, std::int64_t(R.top) + ry - 1 - F, std::int64_t(R.right) - rx + k);
        blendSpan(std::int64_t(R.left) - 1 + rx - k, std::int64_t(R.bottom) - ry + F, std::int64_t(R.right) - rx + k);
      }
      if (F <= 0) return;
      ++k;
    }
  }

  WalkFilledEllipse(
      R, [&](std::int64_t x, std::int64_t y) { BlendAt(*this, x, y, color); },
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
