/*
 * Draws the items that recolour, texture, outline, round or border an object, each through a
 * Render that takes the source picture and sets up its destination first. The colour, gradation
 * and texture fills start from an opaque copy, blend onto it and then give it the source's alpha
 * again; the gradation can also write alpha alone. The outline builds a white silhouette of the
 * widened object and passes it to its own colour or gradation item as if it were an object. An
 * empty source leaves the destination untouched.
 */
#include "document/styles/fill_items.h"

#include <algorithm>
#include <cmath>

#include "document/styles/item_pixels.h"
#include "filters/point_filters.h"
#include "foundation/progress.h"
#include "raster/canvas.h"
#include "raster/color.h"

namespace Style {

namespace {

constexpr double kPi = 3.14159265358979323846;
// This is 1048576, well inside 32 bits, so a radius limited to it can be narrowed without loss.
constexpr std::int64_t kMaxRadius = std::int64_t(1) << 20;

// Cuts toward zero, so 2.7 gives 2 and -2.7 gives -2. The clamp comes before the cast because
// converting a float beyond the 64-bit range is undefined; SaturateInt32 then narrows the result.
std::int32_t TruncateToInt(float v) {
  // Only NaN differs from itself; it becomes 0.
  if (!(v == v)) return 0;
  return SaturateInt32(std::int64_t(std::clamp(double(v), -4.0e15, 4.0e15)));
}

}  // namespace

// --- colour fill ---

std::unique_ptr<cStyle::cItem> cStyle::cColorFill::Clone() const { return std::make_unique<cColorFill>(*this); }

void cStyle::cColorFill::Render(Painter::cPicture& destination, const Painter::cPicture& source) {
  if (source.IsEmpty()) return;
  const std::int32_t w = source.width, h = source.height;
  if (!MakeDestination(destination, {0, 0, w, h})) return;
  MakeOpaqueCopy(destination, source);
  Painter::cPicture t;
  if (t.Create32(w, h)) {
    t.Fill(color);
    Painter::cCanvas canvas(destination);
    canvas.Blend({0, 0}, t, {0, 0, w, h}, blendMode, std::uint8_t(color >> 24));
  }
  // Needed even when the colour picture could not be made, because the copy above is already
  // opaque.
  RestoreAlpha(destination, source);
}

// --- gradation fill ---

cStyle::cGradationFillStyle::cGradationFillStyle() = default;

std::unique_ptr<cStyle::cItem> cStyle::cGradationFillStyle::Clone() const {
  return std::make_unique<cGradationFillStyle>(*this);
}

// The centre is a percentage of each side, and the reach e is half the longer or shorter side
// times scale. With defaults on 200 x 100 the centre is (100, 50) and e is 100. A linear gradation
// at angle 0 then begins at (200, 50) and ends at (1, 50), since -100 + 0.5 is cut toward zero to
// -99.
void cStyle::cGradationFillStyle::PlaceGradation(std::int32_t w, std::int32_t h, cPoint& begin,
                                                 cPoint& end) const {
  const std::int64_t cx = std::int64_t(w) * centerX / 100, cy = std::int64_t(h) * centerY / 100;
  // The halving is a whole-number division done before the scale, so a side of 101 counts as 50.
  const std::int64_t e = ((shortAxis ? std::min(w, h) : std::max(w, h)) / 2) * std::int64_t(scale) / 100;
  const float a = float(double(angle) * kPi / 180.0);
  const float fe = float(e);
  // These three kinds grow from the centre, so begin is the centre itself and end lies e away
  // along the angle. The others run through the centre from one side to the opposite one.
  if (gradationFill.Type == Painter::cGradationFill::Radial ||
      gradationFill.Type == Painter::cGradationFill::Rectangle ||
      gradationFill.Type == Painter::cGradationFill::Angle) {
    begin = {SaturateInt32(cx), SaturateInt32(cy)};
    end = {SaturateInt32(cx + TruncateToInt(std::cos(a) * fe)), SaturateInt32(cy + TruncateToInt(std::sin(a) * fe))};
    return;
  }
  // Widened to 64 bits so that adding the half turn cannot overflow a large angle.
  const float b = float(double(std::int64_t(angle) + 180) * kPi / 180.0);
  begin = {SaturateInt32(cx + TruncateToInt(std::cos(a) * fe + 0.5f)),
           SaturateInt32(cy + TruncateToInt(std::sin(a) * fe + 0.5f))};
  end = {SaturateInt32(cx + TruncateToInt(std::cos(b) * fe + 0.5f)),
         SaturateInt32(cy + TruncateToInt(std::sin(b) * fe + 0.5f))};
}

void cStyle::cGradationFillStyle::Render(Painter::cPicture& destination, const Painter::cPicture& source) {
  if (source.IsEmpty()) return;
  const std::int32_t w = source.width, h = source.height;
  if (!MakeDestination(destination, {0, 0, w, h})) return;
  MakeOpaqueCopy(destination, source);
  Painter::cPicture t;
  if (!t.Create32(w, h)) {
    RestoreAlpha(destination, source);
    return;
  }
  t.Fill(0);
  // The points are set on a copy, so drawing at one size does not alter the gradation stored in
  // the item.
  Painter::cGradationFill fill(gradationFill);
  PlaceGradation(w, h, fill.BeginPoint, fill.EndPoint);
  fill.FillPicture(t, 255);
  fill.End();
  if (!transparent) {
    Painter::cCanvas canvas(destination);
    canvas.Blend({0, 0}, t, {0, 0, w, h}, blendMode, std::uint8_t(opacity));
    RestoreAlpha(destination, source);
    return;
  }
  // Opacities beyond 255 would carry the alpha past a byte.
  const std::int64_t o = std::clamp(opacity, 0, 255);
  // Transparency mode: the colours stay those of the copy and only byte 3, the alpha, is written,
  // which is why RestoreAlpha is not called here.
  for (std::int32_t y = 0; y < h; ++y) {
    const std::uint8_t* s = source.Row(y);
    const std::uint8_t* g = t.Row(y);
    std::uint8_t* d = destination.Row(y);
    for (std::int32_t x = 0; x < w; ++x, s += 4, g += 4, d += 4) {
      // Brightness is the mean of the three colour bytes, weakened by the gradation's own alpha.
      // An opaque grey of 128 gives 128; object alpha 200 then becomes 200 * 128 / 255 = 100, and
      // opacity 128 lowers it to 50.
      const std::int64_t l = ((g[0] + g[1] + g[2]) / 3 * g[3]) / 255;
      d[3] = s[3] == 0 ? 0 : std::uint8_t(s[3] * l / 255 * o / 255);
    }
  }
}

// --- texture ---

std::unique_ptr<cStyle::cItem> cStyle::cTexture::Clone() const { return std::make_unique<cTexture>(*this); }

// The picture must not be the item's own texture, which is freed before the copy is taken.
void cStyle::cTexture::SetTexturePicture(const Painter::cPicture& picture) {
  texture.Free();
  texture.Assign(picture);
}

// Each side is the texture's side times its scale, rounded down and limited to the object's side.
// A 64 pixel texture on a 200 pixel object gives 32 at scale 0.5 and 200 at scale 10. A result of
// 0 or less falls back to the texture's own side, so the tiling loops in Render always move
// forward.
void cStyle::cTexture::TileSize(std::int32_t w, std::int32_t h, std::int32_t& tw, std::int32_t& th) const {
  // A scale that is not a number or infinite falls back like a size of 0.
  auto side = [](std::int32_t own, float scale, std::int32_t limit) {
    const float v = std::floor(float(own) * scale);
    if (!std::isfinite(v)) return own;
    // Limiting the float to -1 through 1.0e9 first keeps the integer conversion defined.
    const std::int64_t t = std::min<std::int64_t>(std::int64_t(std::max(-1.0f, std::min(v, 1.0e9f))), limit);
    return t <= 0 ? own : std::int32_t(t);
  };
  tw = side(texture.width, scaleX, w);
  th = side(texture.height, scaleY, h);
}

namespace {

// The texture into a cleared picture of its size: same size copied, else stretched.
void DrawTextureInto(Painter::cPicture& t, const Painter::cPicture& texture) {
  t.Fill(0);
  Painter::cCanvas canvas(t);
  const cRect all{0, 0, texture.width, texture.height};
  if (t.width == texture.width && t.height == texture.height)
    canvas.Blend({0, 0}, texture, all, 0, 255);
  else
    canvas.BlendScaledNormal({0, 0, t.width, t.height}, texture, all, 1, 255);
}

// Changes the picture in place. The flags are bits and combine: 6 flips both ways, 7 also inverts.
void InvertAndFlip(Painter::cPicture& t, std::int32_t flags) {
  if (flags & cStyle::cTexture::Invert) {
    Morlaven::cInvertFilter invert;
    Pattern::cProgress quiet;
    const cRect all{0, 0, t.width, t.height};
    invert.Apply(t, t, all, all, quiet);
  }
  if (flags & (cStyle::cTexture::FlipVertical | cStyle::cTexture::FlipHorizontal))
    t.Flip((flags & cStyle::cTexture::FlipHorizontal) != 0, (flags & cStyle::cTexture::FlipVertical) != 0);
}

}  // namespace

void cStyle::cTexture::Render(Painter::cPicture& destination, const Painter::cPicture& source) {
  if (source.IsEmpty()) return;
  const std::int32_t w = source.width, h = source.height;
  if (!MakeDestination(destination, {0, 0, w, h})) return;
  if (texture.IsEmpty()) {
    CopyPictureAt(destination, {0, 0}, source);
    return;
  }
  MakeOpaqueCopy(destination, source);
  Painter::cCanvas canvas(destination);
  const std::uint8_t strength = std::uint8_t(opacity);
  // The texture is first prepared on a cleared picture at full strength; blend mode and opacity
  // act once, in the last blend onto the copy.
  if (fitMode == 0) {
    Painter::cPicture t;
    if (t.Create32(w, h)) {
      DrawTextureInto(t, texture);
      InvertAndFlip(t, flags);
      canvas.Blend({0, 0}, t, {0, 0, w, h}, blendMode, strength);
    }
  } else if (fitMode == 1) {
    std::int32_t tw, th;
    TileSize(w, h, tw, th);
    Painter::cPicture t, u;
    if (t.Create32(tw, th) && u.Create32(w, h)) {
      DrawTextureInto(t, texture);
      InvertAndFlip(t, flags);
      u.Fill(0);
      Painter::cCanvas tiles(u);
      // Tiles start at the top left, and the last ones may reach past the edge: 64 pixel tiles on
      // a width of 100 start at 0 and 64.
      for (std::int32_t y = 0; y < h; y += th)
        for (std::int32_t x = 0; x < w; x += tw) tiles.BlendNormal({x, y}, t, {0, 0, tw, th}, 255);
      canvas.Blend({0, 0}, u, {0, 0, w, h}, blendMode, strength);
    }
  }
  // Reached for every fit mode and after a failed allocation, in which case no texture has been
  // blended.
  RestoreAlpha(destination, source);
}

// --- outline ---

std::unique_ptr<cStyle::cItem> cStyle::cOutline::Clone() const { return std::make_unique<cOutline>(*this); }

// A negative width counts as 0. Render applies the same rule to the offset of the object, so the
// two must change together.
cRect cStyle::cOutline::GetBounds(const cRect& in) const {
  const std::int64_t g = NonNegative(width);
  return GrowRect(in, g, g, g, g);
}

// Follows the height only: width 2 going from height 100 to 250 becomes 5. An old height of 0
// leaves the width alone.
void cStyle::cOutline::Scale(cPoint newSize, cPoint oldSize) {
  if (oldSize.y != 0) width = SaturateInt32(std::int64_t(width) * newSize.y / oldSize.y);
}

void cStyle::cOutline::Render(Painter::cPicture& destination, const Painter::cPicture& source) {
  if (source.IsEmpty()) return;
  const cRect g = GetBounds({0, 0, source.width, source.height});
  if (!MakeDestination(destination, g)) return;
  const std::int32_t wd = std::int32_t(NonNegative(width));
  Painter::cChannel a, b;
  Painter::cPicture p;
  // If a buffer cannot be made, the band is skipped but the object is still drawn below.
  if (AlphaChannel(source, a) && ClearedChannel(b, destination.width, destination.height) &&
      p.Create32(destination.width, destination.height)) {
    // The channel is wd larger on each side, so the alpha is placed at (wd, wd) and has room to
    // spread by wd in every direction.
    b.DilateFrom({wd, wd}, a, wd);
    p.Fill(0);
    for (std::int32_t y = 0; y < p.height; ++y) {
      const std::uint8_t* coverage = b.Row(y);
      for (std::int32_t x = 0; x < p.width; ++x)
        if (coverage[x] != 0) Painter::BlendColorWithCoverage(p.PixelAt(x, y), 0xFFFFFFFFu, coverage[x]);
    }
    // The silhouette has the destination's size and stands in as the source, so the fill takes its
    // alpha from the widened shape. Any other kind draws no band.
    if (fillKind == 0)
      colorFill.Render(destination, p);
    else if (fillKind == 1)
      gradationFill.Render(destination, p);
  }
  // Drawn last, so the object lies over the inner part of the filled silhouette.
  destination.BlendRect({wd, wd}, source, {0, 0, source.width, source.height});
}

// --- round ---

std::unique_ptr<cStyle::cItem> cStyle::cRound::Clone() const { return std::make_unique<cRound>(*this); }

// The destination serves first as scratch space: a white rounded rectangle is drawn there, its
// alpha becomes the mask, and the picture is cleared before the object is drawn through that mask.
void cStyle::cRound::Render(Painter::cPicture& destination, const Painter::cPicture& source) {
  if (source.IsEmpty()) return;
  const std::int32_t w = source.width, h = source.height;
  if (!MakeDestination(destination, {0, 0, w, h})) return;
  Painter::cChannel mask;
  {
    Painter::cCanvas canvas(destination);
    Painter::cSolidFill white(0xFFFFFFFFu);
    cRect r{0, 0, w, h};
    // The outline's cost follows the radius; a radius past a million is no
    // corner of any picture, only a damaged value, and is drawn as a million.
    const std::int32_t corner = std::int32_t(std::min<std::int64_t>(NonNegative(radius), kMaxRadius));
    canvas.FillRoundRect(r, corner, &white, nullptr);
  }
  // The alpha has to be taken before the clearing below wipes the shape.
  if (!AlphaChannel(destination, mask)) return;
  destination.Fill(0);
  Painter::cCanvas canvas(destination);
  // The canvas keeps only a pointer, so the mask is declared before it and outlives it.
  canvas.mask = &mask;
  canvas.maskX = 0;
  canvas.maskY = 0;
  canvas.useMask = 1;
  canvas.BlendNormal({0, 0}, source, {0, 0, w, h}, 255);
}

// --- border ---

std::unique_ptr<cStyle::cItem> cStyle::cBorder::Clone() const { return std::make_unique<cBorder>(*this); }

// Negative widths count as 0 per side, as in the offset used by Render. With the defaults a 100 x
// 100 object gets 120 x 140, with its top left corner at (10, 10).
cRect cStyle::cBorder::GetBounds(const cRect& in) const {
  return GrowRect(in, NonNegative(left), NonNegative(top), NonNegative(right), NonNegative(bottom));
}

void cStyle::cBorder::Render(Painter::cPicture& destination, const Painter::cPicture& source) {
  if (source.IsEmpty()) return;
  const cRect g = GetBounds({0, 0, source.width, source.height});
  if (!MakeDestination(destination, g)) return;
  // Fills the whole area, also beneath the object, which is then blended on top.
  destination.Fill(colorFill.color);
  destination.BlendRect({std::int32_t(NonNegative(left)), std::int32_t(NonNegative(top))}, source,
                        {0, 0, source.width, source.height});
}

}  // namespace Style
