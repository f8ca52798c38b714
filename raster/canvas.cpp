/*
 * Draws basic shapes and pictures into the canvas's target picture, honouring the mapping, the
 * clip and the optional mask to the extent each operation uses them. DrawLine, DrawRect and
 * DrawEllipse first turn logical coordinates into target pixels, while the fills and picture
 * copies take target pixels as given. Each drawing operation draws nothing unless the picture has
 * 32-bit pixels. Where a mask is in use, a rectangle is cut to the mask's area before any mask
 * byte is read, and each byte scales the alpha that is blended. Rectangles and points passed by
 * reference carry the mapped or clipped result back to the caller.
 */
#include "raster/canvas.h"

#include <algorithm>

#include "raster/channel.h"
#include "raster/picture.h"
#include "raster/region_mask.h"

namespace Painter {
namespace {

// Callers add in 64 bits and narrow here, so an edge past the 32-bit range stops at the limit
// instead of wrapping to the opposite sign and turning the rectangle inside out.
std::int32_t Saturate(std::int64_t v) {
  return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// origin + extent * (v - windowOrigin) / windowExtent, truncating. The product
// of a 32-bit extent and a 33-bit difference needs more than 63 bits at the
// extremes.
std::int32_t MapCoordinate(std::int32_t v, std::int32_t windowOrg, std::int32_t windowExt,
                           std::int32_t viewportOrg, std::int32_t viewportExt) {
  if (windowExt == 0) return viewportOrg;
  const __int128 product = __int128(viewportExt) * (std::int64_t(v) - windowOrg);
  // With v 25, window origin 5 and extent 100, viewport origin 10 and extent 50, this is 50 * 20 /
  // 100 = 10 and the result is 20. Truncation goes towards zero, so at half scale the offsets -1
  // and 1 both land on the viewport origin.
  const __int128 q = product / windowExt;
  const __int128 r = q + viewportOrg;
  if (r < INT32_MIN) return INT32_MIN;
  if (r > INT32_MAX) return INT32_MAX;
  return std::int32_t(r);
}

bool HasPixels32(const cPicture* p) {
  return p && p->pixels && FormatBitsPerPixel(p->format) == 32;
}

}  // namespace

// Window and viewport extents start equal, which makes the mapping 1:1. The clip is a copy, so a
// later change to the target's rectangle does not reach it.
cCanvas::cCanvas(cPicture& target) : picture(&target), clip(target.rect) {
  mapping.windowExtCx = mapping.viewportExtCx = target.width;
  mapping.windowExtCy = mapping.viewportExtCy = target.height;
}

// The position is copied, so moving the region afterwards needs another call. Null switches the
// mask off.
void cCanvas::SetRegionMask(const cRegionMask* region) {
  mask = region;
  if (region) {
    maskX = region->x;
    maskY = region->y;
  }
  useMask = region && region->HasData();
}

cRect cCanvas::MaskRect() const {
  if (!mask) return {};
  return cRect(maskX, maskY, Saturate(std::int64_t(maskX) + mask->width),
               Saturate(std::int64_t(maskY) + mask->height));
}

// Edges are mapped one by one and not reordered: extents of opposite sign leave left greater than
// right.
void cCanvas::MapRect(cRect& r) const {
  const GDI::cMapping& m = mapping;
  r.left = MapCoordinate(r.left, m.windowOrgX, m.windowExtCx, m.viewportOrgX, m.viewportExtCx);
  r.right = MapCoordinate(r.right, m.windowOrgX, m.windowExtCx, m.viewportOrgX, m.viewportExtCx);
  r.top = MapCoordinate(r.top, m.windowOrgY, m.windowExtCy, m.viewportOrgY, m.viewportExtCy);
  r.bottom = MapCoordinate(r.bottom, m.windowOrgY, m.windowExtCy, m.viewportOrgY, m.viewportExtCy);
}

void cCanvas::MapPoint(cPoint& p) const {
  const GDI::cMapping& m = mapping;
  p.x = MapCoordinate(p.x, m.windowOrgX, m.windowExtCx, m.viewportOrgX, m.viewportExtCx);
  p.y = MapCoordinate(p.y, m.windowOrgY, m.windowExtCy, m.viewportOrgY, m.viewportExtCy);
}

void cCanvas::Clear(Color color) {
  if (!HasPixels32(picture)) return;
  const GDI::cMapping& m = mapping;
  picture->FillRect(cRect(m.viewportOrgX, m.viewportOrgY,
                          Saturate(std::int64_t(m.viewportOrgX) + m.viewportExtCx),
                          Saturate(std::int64_t(m.viewportOrgY) + m.viewportExtCy)),
                    color);
}

void cCanvas::DrawLine(cPoint from, cPoint to, Color color) {
  // A zero window extent would collapse both ends onto the viewport origin along that axis and
  // draw a false line.
  if (!HasPixels32(picture) || mapping.windowExtCx == 0 || mapping.windowExtCy == 0) return;
  MapPoint(from);
  MapPoint(to);
  picture->DrawLine(from, to, color, antiAlias != 0);
}

void cCanvas::DrawRect(cRect& rect, Color color, bool filled) {
  // Mapping comes before the checks, so the caller gets the mapped rectangle back even when
  // nothing is drawn.
  MapRect(rect);
  if (rect.left == rect.right || rect.top == rect.bottom || !HasPixels32(picture)) return;
  const std::int32_t x0 = std::max(rect.left, clip.left), x1 = std::min(rect.right, clip.right);
  if (filled) {
    if (x0 >= x1) return;
    const std::int32_t y0 = std::max(rect.top, clip.top), y1 = std::min(rect.bottom, clip.bottom);
    for (std::int32_t y = y0; y < y1; ++y) picture->FillSpanBlended(x0, y, x1, color);
    return;
  }
  // The row number is 64-bit because bottom - 1 can fall below the 32-bit range. In a rectangle
  // one row high both calls hit the same row, which is harmless as the line is not blended.
  auto row = [&](std::int64_t y) {
    if (y >= clip.top && y < clip.bottom && x0 < x1)
      picture->DrawHorizontalLine(x0, std::int32_t(y), x1, color);
  };
  row(rect.top);
  row(std::int64_t(rect.bottom) - 1);
  if (std::int64_t(rect.bottom) - rect.top > 3) {
    // The rows already cover the corners, so for top 0 and bottom 4 the columns fill only rows 1
    // and 2. The height test above also keeps these 32-bit sums from overflowing.
    const std::int32_t y0 = std::max(rect.top + 1, clip.top);
    const std::int32_t y1 = std::min(rect.bottom - 1, clip.bottom);
    auto column = [&](std::int64_t x) {
      if (x >= clip.left && x < clip.right && y0 < y1)
        picture->DrawVerticalLine(std::int32_t(x), y0, y1, color);
    };
    column(rect.left);
    // At width 1 the right column is the left one, already drawn.
    if (std::int64_t(rect.right) - rect.left >= 2) column(std::int64_t(rect.right) - 1);
  }
}

void cCanvas::DrawEllipse(cRect& rect, Color color) {
  MapRect(rect);
  if (!HasPixels32(picture)) return;
  cRect r = rect;
  picture->DrawEllipse(r, color, true, antiAlias != 0);
}

// For {0, 0, 10, 10} the bottom band starts at x 1 and the right band at y 1, so pixels (9, 0) and
// (0, 9) keep topLeft. The band is rebuilt each time because FillRect clips it in place.
void cCanvas::FrameRect(const cRect& rect, Color topLeft, Color bottomRight) {
  const std::int32_t l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
  cRect band(l, t, r, Saturate(std::int64_t(t) + 1));
  FillRect(band, topLeft);
  band = cRect(l, t, Saturate(std::int64_t(l) + 1), b);
  FillRect(band, topLeft);
  band = cRect(Saturate(std::int64_t(l) + 1), Saturate(std::int64_t(b) - 1), r, b);
  FillRect(band, bottomRight);
  band = cRect(Saturate(std::int64_t(r) - 1), Saturate(std::int64_t(t) + 1), r, b);
  FillRect(band, bottomRight);
}

void cCanvas::FillRect(cRect& rect, Color color) {
  if (!RectClipToRect(clip, rect) || !HasPixels32(picture)) return;
  // A clip reaching outside the picture must not let the fill follow it.
  if (!RectClipToRect(picture->rect, rect)) return;
  if (MaskInUse()) {
    if (!mask->HasData() || !RectClipToRect(MaskRect(), rect)) return;
    const int alpha = ColorAlpha(color);
    for (std::int32_t y = rect.top; y < rect.bottom; ++y) {
      // Valid only because rect now lies inside the mask: with maskX 100 and left 130, reading
      // starts at byte 30 of the row.
      const std::uint8_t* m = mask->Row(y - maskY) + (std::ptrdiff_t(rect.left) - maskX);
      std::uint8_t* px = picture->PixelAt(rect.left, y);
      // Colour alpha 128 under mask byte 128 gives 128 * 128 / 255 = 64; byte 255 leaves the alpha
      // unchanged.
      for (std::int32_t x = rect.left; x < rect.right; ++x, ++m, px += 4)
        if (*m) BlendColorOntoPixel(px, (color & 0x00FFFFFFu) | (Color(alpha * *m / 255) << 24));
    }
    return;
  }
  for (std::int32_t y = rect.top; y < rect.bottom; ++y) {
    std::uint8_t* px = picture->PixelAt(rect.left, y);
    for (std::int32_t x = rect.left; x < rect.right; ++x, px += 4) StorePixel(px, color);
  }
}

void cCanvas::FillOutsideRect(const cRect& rect, std::uint32_t value) {
  if (!HasPixels32(picture)) return;
  const std::int32_t w = picture->width, h = picture->height;
  // The top and bottom bands take the full width and the side bands only the rows between, so for
  // a rectangle inside the picture no pixel is written twice.
  picture->FillRect(cRect(0, 0, w, rect.top), value);
  picture->FillRect(cRect(0, rect.bottom, w, h), value);
  picture->FillRect(cRect(0, rect.top, rect.left, rect.bottom), value);
  picture->FillRect(cRect(rect.right, rect.top, w, rect.bottom), value);
}

void cCanvas::FillChecker(const cRect& rect, std::int32_t cellWidth, std::int32_t cellHeight,
                          Color a, Color b) {
  cRect r = rect;
  if (!HasPixels32(picture) || !RectClipToRect(clip, r)) return;
  picture->FillChecker(r, cellWidth, cellHeight, a, b);
}

namespace {

// Source-over through the mask; alphaOf turns (source alpha, mask byte) into
// the alpha laid on.
template <class AlphaOf>
void DrawMasked(cCanvas& canvas, cPoint& point, const cPicture& source, cRect& sourceRect,
                AlphaOf alphaOf) {
  cRect area;
  // Mask bytes and target pixels are addressed directly below, so the area must lie inside both as
  // well as the clip.
  RectIntersect(canvas.clip, area, canvas.MaskRect());
  RectIntersectInPlace(area, canvas.picture->rect);
  // The source rectangle is kept inside the source picture as well.
  if (!RectClipBlit(area, point, cRect(0, 0, source.width, source.height), sourceRect)) return;
  const cChannel& mask = *canvas.mask;
  for (std::int32_t i = 0; i < sourceRect.Height(); ++i) {
    const std::int32_t y = point.y + i;
    const std::uint8_t* m = mask.Row(y - canvas.maskY) + (std::ptrdiff_t(point.x) - canvas.maskX);
    const std::uint8_t* s = source.PixelAt(sourceRect.left, sourceRect.top + i);
    std::uint8_t* d = canvas.picture->PixelAt(point.x, y);
    // All three pointers advance in the loop header, so skipping a zero mask byte keeps them in
    // step.
    for (std::int32_t j = 0; j < sourceRect.Width(); ++j, ++m, s += 4, d += 4) {
      if (!*m) continue;
      const Color c = LoadPixel(s);
      BlendColorOntoPixel(d, (c & 0x00FFFFFFu) | (Color(alphaOf(ColorAlpha(c), *m)) << 24));
    }
  }
}

}  // namespace

bool cCanvas::DrawPicture(cPoint& point, const cPicture& source, cRect& sourceRect) {
  if (!HasPixels32(picture) || !HasPixels32(&source)) return true;
  if (MaskInUse()) {
    if (!mask->HasData()) return true;
    DrawMasked(*this, point, source, sourceRect, [](int a, int m) { return a * m / 255; });
    return true;
  }
  return picture->BlendRect(point, source, sourceRect);
}

bool cCanvas::DrawPictureWithOpacity(cPoint& point, const cPicture& source, cRect& sourceRect,
                                     std::uint8_t opacity) {
  if (!HasPixels32(picture) || !HasPixels32(&source)) return true;
  if (MaskInUse()) {
    if (!mask->HasData()) return true;
    const int op = opacity;
    // Evaluated left to right, truncating twice: alpha 200, opacity 128 and mask 128 give 100,
    // then 50.
    DrawMasked(*this, point, source, sourceRect,
               [op](int a, int m) { return a * op / 255 * m / 255; });
    return true;
  }
  return picture->BlendRectWithOpacity(point, source, sourceRect, opacity);
}

}  // namespace Painter
