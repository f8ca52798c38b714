/*
 * Draws a rectangle of one 32-bit picture into a rectangle of another of a different size, either
 * blending the colours or tinting with a given colour. Both public methods hand WalkScaled a small
 * function; the walk finds the source pixel for each visible target pixel, and the function reads
 * and blends it. SampleScaled turns the walk's remainders into a smooth sample. Equal sizes skip
 * the scaling: DrawPictureScaled passes them to the picture's BlendRect, and TintScaled copies row
 * by row with its own clipping.
 */
#include <algorithm>

#include "raster/canvas.h"
#include "raster/picture.h"

namespace Painter {
namespace {

bool HasPixels32(const cPicture* p) {
  return p && p->pixels && FormatBitsPerPixel(p->format) == 32;
}

// The bilinear sample of the scaled walk: fractions in 1/256; at the source
// picture's last column or row the missing neighbours repeat p.
Color SampleScaled(const cPicture& s, std::int64_t sx, std::int64_t sy, std::uint32_t fx,
                   std::uint32_t fy) {
  const std::int32_t x = std::int32_t(sx), y = std::int32_t(sy);
  const Color p = s.GetPixel(x, y);
  // The edges tested are those of the picture, not of the source rectangle, so a sample at the
  // rectangle's border may mix in a pixel just outside it.
  const bool lastCol = sx >= s.width - 1, lastRow = sy >= s.height - 1;
  Color q = p, r = p, t = p;
  if (!lastRow) {
    r = s.GetPixel(x, y + 1);
    if (!lastCol) {
      q = s.GetPixel(x + 1, y);
      t = s.GetPixel(x + 1, y + 1);
    }
  } else if (!lastCol) {
    q = s.GetPixel(x + 1, y);
  }
  // The weights add up to 65536, hence the shift by 16 below; four equal pixels give back exactly
  // their own value, and the sums fit 32 bits.
  const std::uint32_t wp = (256 - fx) * (256 - fy), wq = fx * (256 - fy), wr = (256 - fx) * fy,
                      wt = fx * fy;
  Color out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t v = ((p >> shift) & 255) * wp + ((q >> shift) & 255) * wq +
                            ((r >> shift) & 255) * wr + ((t >> shift) & 255) * wt;
    out |= (v >> 16) << shift;
  }
  return out;
}

// Walks the visible part of dest (inside clip) with the source position as an
// integer digital differential and calls put(target pixel, source x, source y,
// column remainder, row remainder). The products of the extents are 64-bit, so
// high zoom cannot overflow; source positions outside the source picture are
// skipped rather than read.
template <class Put>
void WalkScaled(cCanvas& canvas, const cRect& dest, const cPicture& source, const cRect& src,
                Put put) {
  // Column x reads source column x * sw / dw, rounded down, without dividing per pixel. With 3
  // source columns over 8 target columns the walk reads 0 0 0 1 1 1 2 2.
  const std::int64_t dw = dest.Width64(), dh = dest.Height64();
  const std::int64_t sw = src.Width64(), sh = src.Height64();
  if (dw <= 0 || dh <= 0) return;
  cRect area = canvas.clip;
  RectIntersectInPlace(area, canvas.picture->rect);
  const std::int64_t x0 = std::max<std::int64_t>(dest.left, area.left);
  const std::int64_t x1 = std::min<std::int64_t>(area.right, dest.right);
  const std::int64_t y0 = std::max<std::int64_t>(dest.top, area.top);
  const std::int64_t y1 = std::min<std::int64_t>(area.bottom, dest.bottom);
  if (x0 >= x1 || y0 >= y1) return;
  // The start is worked out for the first visible column, not stepped to from dest.left, so
  // clipping does not shift the image. In the 3 over 8 case, starting at column 5 gives source
  // column 1 with remainder 7.
  const std::int64_t sx0 = src.left + (x0 - dest.left) * sw / dw;
  const std::int64_t ex0 = (x0 - dest.left) * sw % dw;
  std::int64_t sy = src.top + (y0 - dest.top) * sh / dh;
  std::int64_t ey = (y0 - dest.top) * sh % dh;
  for (std::int64_t y = y0; y < y1; ++y) {
    std::int64_t sx = sx0, ex = ex0;
    std::uint8_t* t = canvas.picture->PixelAt(std::int32_t(x0), std::int32_t(y));
    const bool rowInside = sy >= 0 && sy < source.height;
    for (std::int64_t x = x0; x < x1; ++x, t += 4) {
      // t advances in the loop header even when put is skipped, so target and source stay in step.
      if (rowInside && sx >= 0 && sx < source.width) put(t, sx, sy, ex, ey, dw, dh);
      ex += sw;
      // A loop, not an if: when shrinking, sw exceeds dw and one target step passes several source
      // columns. From 10 to 4 it moves 2 and carries a remainder of 2.
      while (ex >= dw) {
        ex -= dw;
        ++sx;
      }
    }
    ey += sh;
    while (ey >= dh) {
      ey -= dh;
      ++sy;
    }
  }
}

}  // namespace

// smooth picks the four-pixel sample; otherwise the pixel the walk lands on is used unchanged.
void cCanvas::DrawPictureScaled(const cRect& dest, const cPicture& source,
                                const cRect& sourceRect, bool smooth) {
  if (!HasPixels32(picture) || !HasPixels32(&source)) return;
  if (dest.Width64() == sourceRect.Width64() && dest.Height64() == sourceRect.Height64()) {
    picture->BlendRect(cPoint{dest.left, dest.top}, source, sourceRect);
    return;
  }
  // The walk carries remainders upward only, so a source rectangle with negative extents cannot be
  // followed.
  if (sourceRect.Width64() < 0 || sourceRect.Height64() < 0) return;
  if (smooth) {
    WalkScaled(*this, dest, source, sourceRect,
               [&](std::uint8_t* t, std::int64_t sx, std::int64_t sy, std::int64_t ex,
                   std::int64_t ey, std::int64_t dw, std::int64_t dh) {
                 // ex is below dw, so the fraction stays within 0 to 255: remainder 7 of 8 becomes
                 // 224.
                 BlendColorOntoPixel(t, SampleScaled(source, sx, sy, std::uint32_t(256 * ex / dw),
                                                     std::uint32_t(256 * ey / dh)));
               });
    return;
  }
  WalkScaled(*this, dest, source, sourceRect,
             [&](std::uint8_t* t, std::int64_t sx, std::int64_t sy, std::int64_t, std::int64_t,
                 std::int64_t, std::int64_t) {
               BlendColorOntoPixel(t, source.GetPixel(std::int32_t(sx), std::int32_t(sy)));
             });
}

// The colour is handed through to BlendColorByInverseRed for each pixel. sourceRect is trimmed in
// place only when the sizes match and the areas overlap; the scaled path leaves it alone.
void cCanvas::TintScaled(const cRect& dest, const cPicture& source, cRect& sourceRect,
                         const Color* color) {
  if (!HasPixels32(picture) || !HasPixels32(&source) || !color) return;
  void* user = const_cast<Color*>(color);
  const std::int64_t sw = sourceRect.Width64(), sh = sourceRect.Height64();
  if (dest.Width64() != sw || dest.Height64() != sh) {
    if (sw < 0 || sh < 0) return;
    WalkScaled(*this, dest, source, sourceRect,
               [&](std::uint8_t* t, std::int64_t sx, std::int64_t sy, std::int64_t ex,
                   std::int64_t ey, std::int64_t dw, std::int64_t dh) {
                 BlendColorByInverseRed(t,
                                        SampleScaled(source, sx, sy, std::uint32_t(256 * ex / dw),
                                                     std::uint32_t(256 * ey / dh)),
                                        user);
               });
    return;
  }
  cRect area = clip;
  RectIntersectInPlace(area, picture->rect);
  std::int64_t tx = dest.left, ty = dest.top;
  if (tx >= area.right || ty >= area.bottom || area.left >= tx + sw || area.top >= ty + sh) return;
  // The right and bottom cuts below count from the untrimmed corner; sl and st may have moved by
  // then.
  const std::int64_t left0 = sourceRect.left, top0 = sourceRect.top;
  std::int64_t sl = sourceRect.left, st = sourceRect.top, sr = sourceRect.right,
               sb = sourceRect.bottom;
  if (tx < area.left) {
    sl += area.left - tx;
    tx = area.left;
  }
  if (ty < area.top) {
    st += area.top - ty;
    ty = area.top;
  }
  // Example: source columns 5 to 15 drawn at -2 into an area from 0 to 6. The left cut makes sl 7
  // and tx 0, and sr becomes 5 + 6 + 2 = 13, leaving six columns for six pixels.
  if (area.right < dest.left + sw) sr = left0 + area.right - dest.left;
  if (area.bottom < dest.top + sh) sb = top0 + area.bottom - dest.top;
  // Stored before the emptiness test, so the caller also sees a rectangle that was trimmed to
  // nothing.
  sourceRect = cRect(std::int32_t(sl), std::int32_t(st), std::int32_t(sr), std::int32_t(sb));
  if (sr <= sl || sb <= st) return;
  for (std::int64_t y = st; y < sb; ++y) {
    if (y < 0 || y >= source.height) continue;
    // The target row is derived from y rather than counted, so source rows skipped above leave
    // their target rows untouched.
    std::uint8_t* t = picture->PixelAt(std::int32_t(tx), std::int32_t(ty + (y - st)));
    for (std::int64_t x = sl; x < sr; ++x, t += 4)
      if (x >= 0 && x < source.width)
        BlendColorByInverseRed(t, source.GetPixel(std::int32_t(x), std::int32_t(y)), user);
  }
}

}  // namespace Painter
