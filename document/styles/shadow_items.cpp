/*
 * Renders shadows, glows and the glass reflection from the source's alpha or from a mirrored copy
 * of its pixels. The outer effects size the destination with GetBounds, draw the source and then
 * put blurred colour behind it. The inner ones keep the source's size: they tint an opaque copy
 * through a temporary picture, blend that in and restore the source's alpha. Where a shadow or
 * glow cannot get its working buffers, the destination is left as a plain copy of the source.
 */
#include "document/styles/shadow_items.h"

#include <algorithm>
#include <cmath>

#include "document/styles/item_pixels.h"
#include "foundation/matrix.h"
#include "raster/canvas.h"

namespace Style {

namespace {

constexpr double kPi = 3.14159265358979323846;

// floor(v) as a 64-bit integer; values beyond any picture are pinned far out.
std::int64_t FloorWide(float v) {
  // Only NaN differs from itself; it must be caught here because clamp would pass it on to an
  // undefined integer conversion.
  if (!(v == v)) return 0;
  // Clamping comes before the cast, since converting an out-of-range floating value to an integer
  // is undefined.
  return std::int64_t(std::clamp(std::floor(double(v)), -4.0e15, 4.0e15));
}

// Height ratio in 64 bits; a zero old size leaves the value as it is.
std::int32_t ByRatio(std::int32_t value, std::int32_t numerator, std::int32_t denominator) {
  if (denominator == 0) return value;
  // Multiplying before dividing keeps the precision: a value of 5 going from height 200 to 100
  // gives 100 * 5 / 200 = 2, cut towards zero.
  return SaturateInt32(std::int64_t(numerator) * value / denominator);
}

// T from the strength N as the inner shadow and inner glow make it: the opaque
// copy tinted by the colour with strength N x alpha / 255, alpha N.
void TintByStrength(Painter::cPicture& t, const Painter::cPicture& opaque, std::int32_t x,
                    std::int32_t y, int n, std::uint32_t color) {
  const int ca = int(color >> 24);
  const int c[3] = {int(color & 255), int((color >> 8) & 255), int((color >> 16) & 255)};
  const std::uint8_t* d = opaque.PixelAt(x, y);
  std::uint8_t* o = t.PixelAt(x, y);
  // With n 128, an opaque black tint and a base of 200, k is 128 and the channel becomes 127 * 200
  // / 255 = 99. At n 0 the base colour stays and the pixel's alpha is 0.
  const int k = n * ca / 255;
  for (int i = 0; i < 3; ++i) o[i] = std::uint8_t(((255 - k) * d[i] + c[i] * n * ca / 255) / 255);
  o[3] = std::uint8_t(n);
}

// Blends T over the destination in the mode, then gives back the source's alpha.
void FinishInner(Painter::cPicture& destination, const Painter::cPicture& t,
                 const Painter::cPicture& source, std::int32_t mode) {
  // The destination must still be the opaque copy here, so the blend works on full alpha;
  // restoring the alpha any earlier would let the blend change it.
  Painter::cCanvas canvas(destination);
  canvas.Blend({0, 0}, t, {0, 0, t.width, t.height}, mode, 255);
  RestoreAlpha(destination, source);
}

// The item could not make what it needs: the source stands unchanged at its place.
void PlainCopy(Painter::cPicture& destination, const Painter::cPicture& source, const cRect& g) {
  // Growth to the left or top makes g.left or g.top negative, so a left of -6 puts the source at x
  // = 6. The negation is done in 64 bits because INT32_MIN has no 32-bit opposite.
  destination.Fill(0);
  CopyPictureAt(destination, {SaturateInt32(-std::int64_t(g.left)), SaturateInt32(-std::int64_t(g.top))},
                source);
}

}  // namespace

// --- shadows ---

void cStyle::cShadow::Offset(std::int64_t& dx, std::int64_t& dy) const {
  // With the default angle 45 and distance 5, both parts are 3.54 + 0.5, floored to 4. GetBounds
  // and Render both rely on this result, so the shadow lands inside the bounds made for it.
  const float radians = float(double(angle) * kPi / 180.0);
  const float d = float(distance);
  dx = FloorWide(std::cos(radians) * d + 0.5f);
  dy = FloorWide(std::sin(radians) * d + 0.5f);
}

void cStyle::cShadow::Scale(cPoint newSize, cPoint oldSize) {
  // Both old sides are divisors below, so a zero in either leaves the whole shadow unscaled.
  if (oldSize.x == 0 || oldSize.y == 0) return;
  softness = ByRatio(softness, newSize.y, oldSize.y);
  std::int64_t dx, dy;
  Offset(dx, dy);
  // The limits keep both parts within the 32-bit point passed on below. An offset of (4, 4)
  // doubled to (8, 8) gives a distance of sqrt(128), cut to 11.
  const std::int64_t nx = std::clamp<std::int64_t>(dx * newSize.x / oldSize.x, INT32_MIN / 2, INT32_MAX / 2);
  const std::int64_t ny = std::clamp<std::int64_t>(newSize.y * dy / oldSize.y, INT32_MIN / 2, INT32_MAX / 2);
  distance = SaturateInt32(std::int64_t(std::sqrt(double(nx) * double(nx) + double(ny) * double(ny))));
  angle = VectorAngleDegrees({std::int32_t(nx), std::int32_t(ny)});
}

std::unique_ptr<cStyle::cItem> cStyle::cDropShadow::Clone() const {
  return std::make_unique<cDropShadow>(*this);
}

cRect cStyle::cDropShadow::GetBounds(const cRect& in) const {
  std::int64_t dx, dy;
  Offset(dx, dy);
  const std::int64_t s = NonNegative(softness);
  // Softness 2 and offset (4, 4) on a 100 x 100 object put the shadow at 2 to 106 on both axes;
  // joined with the object, the bounds become 0 to 106.
  const cRect shadow = GrowRect(in, s - dx, s - dy, s + dx, s + dy);
  cRect out = in;
  out.left = std::min(out.left, shadow.left);
  out.top = std::min(out.top, shadow.top);
  out.right = std::max(out.right, shadow.right);
  out.bottom = std::max(out.bottom, shadow.bottom);
  return out;
}

void cStyle::cDropShadow::Render(Painter::cPicture& destination, const Painter::cPicture& source) {
  if (source.IsEmpty()) return;
  const std::int32_t w = source.width, h = source.height;
  const cRect g = GetBounds({0, 0, w, h});
  if (!MakeDestination(destination, g)) return;
  // The source goes in before the channels are requested, so the early return below still leaves a
  // usable picture. It also has to be there before the colour is blended behind it.
  PlainCopy(destination, source, g);
  const std::int64_t s = NonNegative(softness);
  std::int64_t dx, dy;
  Offset(dx, dy);
  Painter::cChannel a, b;
  if (!AlphaChannel(source, a) || !ClearedChannel(b, w + 2 * s, h + 2 * s)) return;
  b.GaussianBlurFrom({std::int32_t(s), std::int32_t(s)}, a, std::int32_t(s));
  // The blurred channel starts at dx - s relative to the object. If that is negative, the bounds
  // were extended to the same point, so it starts at 0 and the source is the one shifted.
  const std::int64_t ox = std::max<std::int64_t>(0, dx - s), oy = std::max<std::int64_t>(0, dy - s);
  const std::uint32_t color = colorFill.color;
  for (std::int32_t y = 0; y < b.height; ++y) {
    const std::int64_t ty = y + oy;
    if (ty < 0 || ty >= destination.height) continue;
    const std::uint8_t* coverage = b.Row(y);
    for (std::int32_t x = 0; x < b.width; ++x) {
      const std::int64_t tx = x + ox;
      if (tx < 0 || tx >= destination.width) continue;
      BlendColorBehind(destination.PixelAt(std::int32_t(tx), std::int32_t(ty)), color, coverage[x]);
    }
  }
}

std::unique_ptr<cStyle::cItem> cStyle::cInnerShadow::Clone() const {
  return std::make_unique<cInnerShadow>(*this);
}

void cStyle::cInnerShadow::Render(Painter::cPicture& destination, const Painter::cPicture& source) {
  if (source.IsEmpty()) return;
  const std::int32_t w = source.width, h = source.height;
  const cRect g{0, 0, w, h};
  if (!MakeDestination(destination, g)) return;
  const std::int64_t s = NonNegative(softness);
  std::int64_t dx, dy;
  Offset(dx, dy);
  Painter::cChannel a, b;
  Painter::cPicture t;
  // The size check on b also bounds s, which makes the casts of s for the blur lossless.
  if (!AlphaChannel(source, a) || !ClearedChannel(b, w + 3 * s, h + 3 * s) || !t.Create32(w, h)) {
    PlainCopy(destination, source, g);
    return;
  }
  MakeOpaqueCopy(destination, source);
  b.GaussianBlurFrom({std::int32_t(s), std::int32_t(s)}, a, std::int32_t(s));
  t.Fill(0);
  for (std::int32_t y = 0; y < h; ++y)
    for (std::int32_t x = 0; x < w; ++x) {
      // The object's origin sits at (s, s) in b, and the shadow's shift is undone to find the
      // matching place. With dx 4 and s 2, x = 0 looks up -2, outside b, and so gets full
      // strength.
      const std::int64_t bx = x - dx + s, by = y - dy + s;
      const bool inside = bx >= 0 && by >= 0 && bx < b.width && by < b.height;
      // Coverage is inverted: the shade falls where the shifted, blurred object is absent.
      const int n = inside ? 255 - b.At(std::int32_t(bx), std::int32_t(by)) : 255;
      TintByStrength(t, destination, x, y, n, colorFill.color);
    }
  FinishInner(destination, t, source, blendMode);
}

// --- glows ---

void cStyle::cGlow::Scale(cPoint newSize, cPoint oldSize) {
  // Only the heights count; an old height of 0 leaves both values as they are.
  width = ByRatio(width, newSize.y, oldSize.y);
  softness = ByRatio(softness, newSize.y, oldSize.y);
}

std::unique_ptr<cStyle::cItem> cStyle::cOuterGlow::Clone() const {
  return std::make_unique<cOuterGlow>(*this);
}

cRect cStyle::cOuterGlow::GetBounds(const cRect& in) const {
  // The default width 1 and softness 8 add 9 pixels on each side, so 100 x 100 becomes 118 x 118.
  const std::int64_t grow = NonNegative(width) + NonNegative(softness);
  return GrowRect(in, grow, grow, grow, grow);
}

void cStyle::cOuterGlow::Render(Painter::cPicture& destination, const Painter::cPicture& source) {
  if (source.IsEmpty()) return;
  const std::int32_t w = source.width, h = source.height;
  const cRect g = GetBounds({0, 0, w, h});
  if (!MakeDestination(destination, g)) return;
  PlainCopy(destination, source, g);
  const std::int64_t wd = NonNegative(width), s = NonNegative(softness);
  Painter::cChannel a, b, c;
  // The order of these tests matters: c is sized from b, which must exist by then.
  if (!AlphaChannel(source, a) || !ClearedChannel(b, w + 2 * wd, h + 2 * wd) ||
      !ClearedChannel(c, b.width + 2 * s, b.height + 2 * s))
    return;
  b.DilateFrom({std::int32_t(wd), std::int32_t(wd)}, a, std::int32_t(wd));
  c.GaussianBlurFrom({std::int32_t(s), std::int32_t(s)}, b, std::int32_t(s));
  const std::uint32_t color = colorFill.color;
  // The channel c and the destination have both grown by width plus softness on each side, so
  // their pixels match without an offset.
  const std::int32_t cw = std::min(c.width, destination.width), ch = std::min(c.height, destination.height);
  for (std::int32_t y = 0; y < ch; ++y) {
    const std::uint8_t* coverage = c.Row(y);
    for (std::int32_t x = 0; x < cw; ++x) BlendColorBehind(destination.PixelAt(x, y), color, coverage[x]);
  }
}

std::unique_ptr<cStyle::cItem> cStyle::cInnerGlow::Clone() const {
  return std::make_unique<cInnerGlow>(*this);
}

void cStyle::cInnerGlow::Render(Painter::cPicture& destination, const Painter::cPicture& source) {
  if (source.IsEmpty()) return;
  const std::int32_t w = source.width, h = source.height;
  const cRect g{0, 0, w, h};
  if (!MakeDestination(destination, g)) return;
  // Softness needs a limit of its own below, because e and f stay at the source's size and so do
  // not bound it.
  const std::int64_t wd = NonNegative(width), s = NonNegative(softness);
  Painter::cChannel a, e, f;
  Painter::cPicture t;
  // A blur wider than any picture is not made: such an item has no effect.
  if (s > Painter::kMaxPictureSide || !AlphaChannel(source, a) || !ClearedChannel(e, w, h) ||
      !ClearedChannel(f, w, h) || !t.Create32(w, h)) {
    PlainCopy(destination, source, g);
    return;
  }
  MakeOpaqueCopy(destination, source);
  // A square wider or taller than the picture leaves it at every pixel: E stays 0.
  if (2 * wd + 1 <= std::min(w, h)) e.ErodeFrom({0, 0}, a, std::int32_t(wd));
  // The strength is 255 minus this blur: deep inside a solid object it is 0, and it rises towards
  // the edges. If the erosion was skipped, f is 0 and the whole picture is tinted at full
  // strength.
  f.GaussianBlurFrom({0, 0}, e, std::int32_t(s));
  t.Fill(0);
  for (std::int32_t y = 0; y < h; ++y)
    for (std::int32_t x = 0; x < w; ++x) TintByStrength(t, destination, x, y, 255 - f.At(x, y), colorFill.color);
  FinishInner(destination, t, source, blendMode);
}

// --- glass reflection ---

std::unique_ptr<cStyle::cItem> cStyle::cGlassShadow::Clone() const {
  return std::make_unique<cGlassShadow>(*this);
}

cRect cStyle::cGlassShadow::GetBounds(const cRect& in) const {
  const std::int64_t h = std::int64_t(in.bottom) - in.top;
  // Each term is cut to whole pixels separately, just as Render does it, so the two agree. For
  // height 200, distance 10 and reflection 50, that is 20 + 100 = 120 rows.
  const std::int64_t grow = std::int64_t(distance) * h / 100 + h * height / 100;
  if (grow <= 0) return in;
  return GrowRect(in, 0, 0, 0, grow);
}

void cStyle::cGlassShadow::Render(Painter::cPicture& destination, const Painter::cPicture& source) {
  if (source.IsEmpty()) return;
  const std::int32_t w = source.width, h = source.height;
  const cRect g = GetBounds({0, 0, w, h});
  if (!MakeDestination(destination, g)) return;
  const std::int64_t r = std::int64_t(h) * height / 100;
  const std::int64_t gap = std::int64_t(distance) * h / 100;
  if (r > 0) {
    cMatrix3 m;
    // Flips and squeezes vertically. With h 200, gap 20 and r 100, source row 0 maps to 320 and
    // row 200 to 220, so the object's foot lies nearest to it.
    m.m[4] = -float(r) / float(h);
    m.m[7] = float(h + gap + r);
    Painter::cCanvas canvas(destination);
    canvas.CopyTransformed(m, source, {0, 0, w, h}, 1);
    const int tint[3] = {int(color & 255), int((color >> 8) & 255), int((color >> 16) & 255)};
    const std::int64_t tintAlpha = color >> 24;
    const std::int64_t top = std::int64_t(startOpacity) * 255 / 100;
    for (std::int64_t i = 0; i < r; ++i) {
      const std::int64_t row = h + gap + i;
      // A negative distance can pull the reflection up over the object or beyond the top edge, so
      // rows outside the picture are skipped.
      if (row < 0 || row >= destination.height) continue;
      // Start opacities above 100 % would carry the alpha past a byte.
      const std::int64_t o = std::clamp<std::int64_t>(top - i * 256 / r, 0, 255);
      // At 100 percent and r = 100, row 50 gets 255 - 128 = 127. At 50 percent the start is 127,
      // and the fade reaches 0 by row 50.
      std::uint8_t* p = destination.Row(std::int32_t(row));
      for (std::int32_t x = 0; x < destination.width; ++x, p += 4) {
        // The tint multiplies, so white leaves the colours unchanged and black removes them.
        for (int c = 0; c < 3; ++c) p[c] = std::uint8_t(p[c] * tint[c] / 255);
        p[3] = std::uint8_t(p[3] * tintAlpha / 255 * o / 255);
      }
    }
  }
  Painter::cCanvas canvas(destination);
  // The object is drawn last so that it covers any overlapping reflection and escapes the row
  // tinting above. With no reflection height, this is the only drawing done.
  canvas.BlendNormal({0, 0}, source, {0, 0, w, h}, 255);
}

}  // namespace Style
