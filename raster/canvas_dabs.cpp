/*
 * Puts brush dabs on a 32-bit picture, takes alpha out of a rectangle, and walks lines to decide
 * where dabs fall. Pixel work done here is first cut down to clip and the picture; with a mask in
 * use, DrawDabAt and EraseRect also take the mask byte under the pixel into account. The two line
 * walkers touch no pixels: they call the brush's BeginStroke, then StampSegment per dab, then
 * EndStroke. Their counter carries the distance since the last dab into the next line, so a path
 * of short lines keeps its spacing.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "raster/canvas.h"
#include "raster/channel.h"
#include "raster/dab_stepping.h"
#include "raster/dab_trim.h"
#include "raster/picture.h"

namespace Painter {
namespace {

bool HasPixels32(const cPicture* p) {
  return p && p->pixels && FormatBitsPerPixel(p->format) == 32;
}

std::int32_t Clamp32(std::int64_t v) {
  return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

// Without a mask the picture does the whole job. With one, the dab is resampled here at a
// sixteenth of a pixel and blended through the mask. Bad formats and empty overlaps also return
// true, so the result does not tell whether anything was drawn.
bool cCanvas::DrawDabAt(cPointF position, const cPicture& dab, cRect& dabRect,
                        std::uint8_t opacity) {
  if (!HasPixels32(picture) || !HasPixels32(&dab)) return true;
  if (!MaskInUse()) return picture->DrawDabAt(position, dab, dabRect, opacity);
  if (!mask->HasData()) return true;
  cRect area;
  RectIntersect(clip, area, MaskRect());
  RectIntersectInPlace(area, picture->rect);
  if (RectIsEmpty(area)) return true;
  // floor, not truncation, keeps the fraction positive left of zero: -0.25 gives cell -1 and
  // fraction 0.75, so fx is 12.
  const float bx = std::floor(position.x), by = std::floor(position.y);
  // Written as a negated "less than" so that NaN fails as well; the casts to int32 below need
  // finite values in range.
  if (!(std::fabs(bx) < 2.0e9f && std::fabs(by) < 2.0e9f)) return true;
  cPoint at{std::int32_t(bx), std::int32_t(by)};
  if (!RectIntersectPair(area, at, dabRect)) return true;
  const int fx = int((position.x - bx) * 16.0f), fy = int((position.y - by) * 16.0f);
  std::int32_t w = dabRect.Width(), h = dabRect.Height();
  // A shifted dab spills into one more column or row. It is added where the area has room, so a
  // dab already cut at the right or bottom edge does not grow past it.
  if (fx != 0 && std::int64_t(at.x) + w < area.right) ++w;
  if (fy != 0 && std::int64_t(at.y) + h < area.bottom) ++h;
  // The four weights add up to 256. With fx 8 and fy 4 they are 96, 96, 32 and 32, for the dab
  // pixel itself, its left, its upper and its upper left neighbour.
  const int weight[4] = {(16 - fy) * (16 - fx), (16 - fy) * fx, (16 - fx) * fy, fx * fy};
  for (std::int32_t i = 0; i < h; ++i) {
    const std::int32_t y = at.y + i;
    const std::uint8_t* m = mask->Row(y - maskY) + (std::ptrdiff_t(at.x) - maskX);
    std::uint8_t* px = picture->PixelAt(at.x, y);
    for (std::int32_t j = 0; j < w; ++j, ++m, px += 4) {
      if (!*m) continue;
      std::uint32_t s = 0, sum[3] = {0, 0, 0};
      for (int q = 0; q < 4; ++q) {
        // Taps outside the dab picture are left out (their weight is lost).
        const std::int64_t u = std::int64_t(dabRect.left) + j - (q & 1);
        const std::int64_t v = std::int64_t(dabRect.top) + i - (q >> 1);
        if ((q & 1) > j || (q >> 1) > i || u < 0 || v < 0 || u >= dab.width || v >= dab.height)
          continue;
        const std::uint8_t* d = dab.PixelAt(std::int32_t(u), std::int32_t(v));
        // Colour is weighted by the dab's alpha too, so fully transparent dab pixels add no colour
        // of their own to the mean.
        const std::uint32_t wk = std::uint32_t(weight[q]) * d[3];
        s += wk;
        for (int c = 0; c < 3; ++c) sum[c] += wk * d[c];
      }
      if (s == 0) continue;
      // Dividing by s turns the sums back into plain colour. s is at most 256 * 255, so s / 256 is
      // an alpha of 0 to 255, which opacity then scales.
      const Color color = MakeColor(int(sum[2] / s), int(sum[1] / s), int(sum[0] / s),
                                    int(s / 256 * opacity / 255));
      BlendColorWithCoverage(px, color, *m);
    }
  }
  return true;
}

// The top byte of strength is the alpha to take away. rect is clipped in place, so on a normal
// return the caller finds the area that was worked on.
void cCanvas::EraseRect(cRect& rect, std::uint32_t strength) {
  if (!HasPixels32(picture)) return;
  const std::uint32_t s = strength >> 24;
  // Alpha stops at zero, and a pixel that reaches it is cleared whole, so no colour lingers under
  // zero alpha.
  auto lower = [](std::uint8_t* px, std::uint32_t e) {
    if (e < px[3])
      px[3] = std::uint8_t(px[3] - e);
    else
      StorePixel(px, 0);
  };
  if (MaskInUse()) {
    if (!mask->HasData()) return;
    cRect area;
    RectIntersect(clip, area, MaskRect());
    RectIntersectInPlace(area, picture->rect);
    if (RectIsEmpty(area) || !RectClipToRect(area, rect)) return;
    for (std::int32_t y = rect.top; y < rect.bottom; ++y) {
      const std::uint8_t* m = mask->Row(y - maskY) + (std::ptrdiff_t(rect.left) - maskX);
      std::uint8_t* px = picture->PixelAt(rect.left, y);
      for (std::int32_t x = rect.left; x < rect.right; ++x, ++m, px += 4) {
        if (!*m) continue;
        const std::uint32_t e = s * *m / 255;
        // A zero e must not reach lower: on a pixel whose alpha is already 0 it would take the
        // clearing branch and wipe the colour.
        if (e != 0) lower(px, e);
      }
    }
    return;
  }
  if (!RectClipToRect(clip, rect) || !RectClipToRect(picture->rect, rect) || s == 0) return;
  for (std::int32_t y = rect.top; y < rect.bottom; ++y) {
    std::uint8_t* px = picture->PixelAt(rect.left, y);
    for (std::int32_t x = rect.left; x < rect.right; ++x, px += 4) lower(px, s);
  }
}

// Trims a dab of the given size at position against the canvas's clip (kept
// inside the picture): the dab columns [c0, c1) and rows [r0, r1) that land
// inside; position moves to the clipped corner.
bool TrimDab(const cCanvas& canvas, cPoint& position, std::int32_t dabWidth,
             std::int32_t dabHeight, std::int32_t& c0, std::int32_t& r0, std::int32_t& c1,
             std::int32_t& r1) {
  cRect area = canvas.clip;
  RectIntersectInPlace(area, canvas.picture->rect);
  // In 64 bits, a dab placed near the int32 limits cannot wrap when its size is added.
  const std::int64_t px = position.x, py = position.y;
  if (px >= area.right || py >= area.bottom || px + dabWidth <= area.left ||
      py + dabHeight <= area.top)
    return false;
  // A dab 10 wide at x = -3 against an area starting at 0 gets c0 = 3, and position.x moves to 0,
  // so column 3 lands on pixel 0.
  c0 = std::int32_t(std::max<std::int64_t>(0, area.left - px));
  r0 = std::int32_t(std::max<std::int64_t>(0, area.top - py));
  c1 = std::int32_t(std::min<std::int64_t>(dabWidth, area.right - px));
  r1 = std::int32_t(std::min<std::int64_t>(dabHeight, area.bottom - py));
  position.x = std::max(position.x, area.left);
  position.y = std::max(position.y, area.top);
  // An empty area can pass the first test; there c1 comes out no greater than c0.
  return c1 > c0 && r1 > r0;
}

// The dab gives the shape through its alpha, source gives the colour. A target pixel reads source
// at its own coordinates plus offset, so neighbouring dabs continue the same image. position is
// left at the clipped corner.
void cCanvas::StampFromPicture(cPoint& position, const cPicture& dab, const cPicture& source,
                               cPoint offset, std::uint8_t opacity) {
  if (!HasPixels32(picture) || !HasPixels32(&dab) || !HasPixels32(&source)) return;
  std::int32_t c0, r0, c1, r1;
  if (!TrimDab(*this, position, dab.width, dab.height, c0, r0, c1, r1)) return;
  const std::uint32_t op = opacity;
  for (std::int32_t r = r0; r < r1; ++r) {
    const std::int32_t y = position.y + (r - r0);
    const std::int64_t sy = std::int64_t(y) + offset.y;
    if (sy < 0 || sy >= source.height) continue;
    for (std::int32_t c = c0; c < c1; ++c) {
      const std::int32_t x = position.x + (c - c0);
      const std::int64_t sx = std::int64_t(x) + offset.x;
      if (sx < 0 || sx >= source.width) continue;
      const Color s = source.GetPixel(std::int32_t(sx), std::int32_t(sy));
      // 65025 is 255 * 255: three byte factors come back to one byte, and their product still fits
      // 32 bits.
      const std::uint32_t a = std::uint32_t(ColorAlpha(s)) * op * dab.PixelAt(c, r)[3] / 65025;
      std::uint8_t* t = picture->PixelAt(x, y);
      if (t[3] == 0) {
        StorePixel(t, (s & 0x00FFFFFFu) | (a << 24));
      } else if (a != 0) {
        // The colour is replaced, not mixed; the alphas add up as coverage, capped at the source's
        // alpha. With a and t[3] both 100 the sum is 161, and a source alpha of 128 holds it at
        // 128.
        const std::uint32_t na = a + ((255 - a) * t[3] + 127) / 255;
        StorePixel(t, (s & 0x00FFFFFFu) | (std::min<std::uint32_t>(ColorAlpha(s), na) << 24));
      }
    }
  }
}

// --- stepping ---

void StepAlongLine(void* context, cPoint from, cPoint to, cDynamicBrush& brush,
                   std::int32_t spacing, std::int32_t* counter, std::uint8_t includeStart) {
  const std::int64_t n = std::max<std::int32_t>(spacing, 1);
  std::int32_t local = 0;
  std::int32_t& k = counter ? *counter : local;
  // A counter left from a wider spacing is cut to n - 1, so one step never owes more than one dab.
  k = std::int32_t(std::min<std::int64_t>(k, n - 1));
  const std::int64_t dx = std::int64_t(to.x) - from.x, dy = std::int64_t(to.y) - from.y;
  const bool xMajor = std::abs(dx) > std::abs(dy);
  const std::int64_t major = xMajor ? std::abs(dx) : std::abs(dy);
  const std::int64_t minor = xMajor ? std::abs(dy) : std::abs(dx);
  const int z = includeStart ? 1 : 0, e = 1 - z;
  // The brush hears the count before the first dab. If the start is left out, one extra place is
  // counted for it and the second argument is 1 rather than 0.
  const std::int64_t c = std::min<std::int64_t>(major + 1, (k + z + major) / n) + e;
  brush.BeginStroke(Clamp32(c), Clamp32(std::min<std::int64_t>(e, c)));
  const int sx = dx >= 0 ? 1 : -1, sy = dy >= 0 ? 1 : -1;
  std::int64_t x = from.x, y = from.y, err = 2 * minor - major;
  const std::int64_t startMajor = xMajor ? from.x : from.y, endMajor = xMajor ? to.x : to.y;
  for (;;) {
    if (z || (xMajor ? x : y) != startMajor) {
      k += 1;
      if (k >= n) {
        brush.StampSegment(context, cPointF{float(x), float(y)});
        k -= std::int32_t(n);
      }
    }
    if ((xMajor ? x : y) == endMajor) break;
    if (err > 0) {
      if (xMajor)
        y += sy;
      else
        x += sx;
      err -= 2 * major;
    }
    if (xMajor)
      x += sx;
    else
      y += sy;
    err += 2 * minor;
  }
  brush.EndStroke();
}

void StepAlongLineF(void* context, cPointF from, cPointF to, cPointF* last, cDynamicBrush& brush,
                    std::int32_t spacing, std::int32_t* counter, std::uint8_t includeStart) {
  const std::int64_t n = std::max<std::int32_t>(spacing, 1);
  std::int32_t local = 0;
  std::int32_t& k = counter ? *counter : local;
  const float dx = to.x - from.x, dy = to.y - from.y;
  const float len = float(std::sqrt(double(dy * dy) + double(dx) * double(dx)));
  const int z = includeStart ? 1 : 0;
  // Nothing to walk: the brush gets no BeginStroke or EndStroke and the counter stays as it was.
  if (len == 0.0f && !z) {
    if (last) *last = to;
    return;
  }
  k = std::int32_t(std::min<std::int64_t>(k, n - 1));
  // Lengths beyond the int32 range are outside any picture; the walk is capped there.
  const std::int64_t N = len < 2.0e9f ? std::int64_t(len) : std::int64_t(2000000000);
  const int e = 1 - z;
  const std::int64_t c = e + std::min<std::int64_t>(N + 1, (k + z + N) / n);
  brush.BeginStroke(Clamp32(c), Clamp32(std::min<std::int64_t>(c, e)));
  cPointF position = from;
  for (std::int64_t i = e; i <= N; ++i) {
    k += 1;
    // A line shorter than one pixel has N = 0; position stays at from and the division is avoided.
    if (N != 0)
      position = cPointF{from.x + dx * float(i) / float(N), from.y + dy * float(i) / float(N)};
    if (k >= n) {
      brush.StampSegment(context, position);
      k -= std::int32_t(n);
    }
  }
  brush.EndStroke();
  if (last) *last = N != 0 ? position : to;
}

}  // namespace Painter
