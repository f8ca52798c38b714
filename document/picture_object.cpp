/*
 * Edits the pixels and placement of layer objects: copying, trimming, cropping, stretching and
 * quarter turns. Replacement pixels are made in a separate picture and moved in once they exist,
 * after which the position is adjusted. The matrix is derived from the transform, so UpdateMatrix
 * has to follow a position change before drawing or hit tests see it. Graphics also hold a render
 * cache made from the picture, which MarkStyleDirty discards when pixels or style change.
 */
#include "document/picture_object.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace Morlaven {

// --- cMvPicture ---

cMvPicture::cMvPicture(const cMvPicture& other) : cMvObject(other), opacity(other.opacity) {
  picture.Assign(other.picture);  // shared until either is written
  // An empty copy of a picture with pixels means the assignment failed; a constructor has no
  // return value to report that, so it throws.
  if (!other.picture.IsEmpty() && picture.IsEmpty()) throw std::bad_alloc();
}

std::unique_ptr<cMvObject> cMvPicture::Clone() const { return std::make_unique<cMvPicture>(*this); }

bool cMvPicture::CreatePicture(cPoint size, const char16_t* newName) {
  if (size.x == 0 || size.y == 0) {
    picture.Free();
  } else {
    Painter::cPicture made;
    if (!made.Create32(size.x, size.y)) return false;
    picture = std::move(made);
  }
  if (newName) name = newName;
  return true;
}

bool cMvPicture::TrimToContent() {
  if (!picture.IsEmpty()) {
    const cRect whole{0, 0, picture.width, picture.height};
    cRect content;
    picture.GetContentBounds(content, whole, 0);
    if (RectIsEmpty(content)) {
      picture.Free();
      transform.position = {};
    } else if (!(content == whole)) {
      Painter::cPicture part;
      if (!part.Create32(content.Width(), content.Height())) return false;
      part.CopyRect({0, 0}, picture, content);
      picture = std::move(part);
      // The position follows the cut so that the remaining pixels stay put: content starting at
      // (4, 2) moves an object from (10, 10) to (14, 12).
      transform.position.x += content.left;
      transform.position.y += content.top;
    }
  }
  UpdateMatrix();
  return true;
}

bool cMvPicture::CropPicture(const cRect& r) {
  if (picture.IsEmpty()) {
    transform.position = {r.left, r.top};
    UpdateMatrix();
    return true;
  }
  const std::int32_t x = transform.position.x, y = transform.position.y;
  // Built from position and picture size alone, so the crop treats the picture as upright.
  cRect area{x, y, x + picture.width, y + picture.height};
  cRect i;
  RectIntersect(r, i, area);
  if (RectIsEmpty(i)) {
    picture.Free();
  } else {
    Painter::cPicture part;
    if (!part.Create32(i.Width(), i.Height())) return false;
    // Takes the canvas rectangle back to picture pixels: with the object at x 10, an intersection
    // starting at 15 copies from column 5.
    part.CopyRect({0, 0}, picture, {i.left - x, i.top - y, i.right - x, i.bottom - y});
    picture = std::move(part);
  }
  transform.position = {i.left, i.top};
  UpdateMatrix();
  return true;
}

bool cMvPicture::Crop(const cRect& r) { return CropPicture(r); }

void cMvPicture::StretchPicture(cPoint n, cPoint o, int quality) {
  if (!picture.IsEmpty() && o.x != 0 && o.y != 0) {
    // Multiplying first in 64 bits avoids overflow and keeps precision. A picture 3 wide on a
    // canvas going from 100 to 20 gives 60 / 100 = 0, which is raised to 1. When the new picture
    // cannot be made, the old one stays unstretched.
    const auto w = static_cast<std::int32_t>(std::max<std::int64_t>(1, std::int64_t(n.x) * picture.width / o.x));
    const auto h = static_cast<std::int32_t>(std::max<std::int64_t>(1, std::int64_t(n.y) * picture.height / o.y));
    Painter::cPicture stretched;
    if (stretched.Create32(w, h)) {
      stretched.Fill(0);  // the area average may leave a pixel's colour as it was
      stretched.StretchFrom({0, 0, w, h}, picture, {0, 0, picture.width, picture.height}, quality);
      picture = std::move(stretched);
    }
  }
  UpdateMatrix();
}

void cMvPicture::Resize(cPoint n, cPoint o, int quality) {
  // Baked first because stretching acts along the picture's own axes, which match the canvas axes
  // only when it is upright.
  if (IsTransformed()) BakeTransform(0);
  StretchPicture(n, o, quality);
}

// --- masks ---

std::unique_ptr<cMvObject> cMvLayerMask::Clone() const { return std::make_unique<cMvLayerMask>(*this); }

std::unique_ptr<cMvObject> cMvQuickMask::Clone() const { return std::make_unique<cMvQuickMask>(*this); }

// --- cMvGraphic ---

cMvGraphic::cMvGraphic(const cMvGraphic& other)
    : cMvPicture(other),
      needsRender(other.needsRender),
      blendMode(other.blendMode),
      layerStyle(other.layerStyle),
      styleCacheDirty(other.styleCacheDirty),
      layerMask(other.layerMask ? std::make_unique<cMvLayerMask>(*other.layerMask) : nullptr),
      layerMaskEnabled(other.layerMaskEnabled),
      pictureOffset(other.pictureOffset) {
  renderCache.Assign(other.renderCache);  // shared until either is redrawn
  if (!other.renderCache.IsEmpty() && renderCache.IsEmpty()) throw std::bad_alloc();
}

std::int64_t cMvGraphic::GetMemorySize() const {
  return 136 + picture.UnsharedBytes() + renderCache.UnsharedBytes();
}

void cMvGraphic::TallyShared(Pattern::cSharedTally& tally) const {
  picture.TallyShared(tally);
  renderCache.TallyShared(tally);
}

cRect cMvGraphic::GetLocalRect() const { return GetPictureRect(); }

cRect cMvGraphic::GetBounds(bool withStyles) {
  cRect r = GetPictureRect();
  if (withStyles && picture.width != 0 && picture.height != 0) r = layerStyle.GetBounds(r);
  return GetTransformedBounds(r);
}

bool cMvGraphic::HitTest(cPoint point, bool precise) {
  if (picture.IsEmpty()) return false;
  cMatrix3 inverse;
  // A matrix without an inverse, such as one with a scale of 0, flattens the picture to no area,
  // so nothing can be hit.
  if (!cMatrix3::Invert(inverse, matrix)) return false;
  const cPointF p = inverse.Transform(static_cast<float>(point.x), static_cast<float>(point.y));
  // Beyond the int32 range the point lies outside every picture anyway.
  if (!(std::fabs(p.x) < 2e9f) || !(std::fabs(p.y) < 2e9f)) return false;
  // The test above is written as a negated "less than" so that NaN fails it too; the casts are
  // defined only for values that passed.
  const auto lx = static_cast<std::int32_t>(p.x), ly = static_cast<std::int32_t>(p.y);
  if (!GetPictureRect().Contains(lx, ly)) return false;
  if (!precise) return true;
  // Local coordinates start at the picture offset, so it is subtracted to reach the pixel.
  return Painter::ColorAlpha(picture.GetPixel(lx - pictureOffset.x, ly - pictureOffset.y)) != 0;
}

void cMvGraphic::Resize(cPoint n, cPoint o, int quality) {
  if (o.x != 0 && o.y != 0) {
    // Multiplies before dividing: position 50 on a canvas going from 100 to 150 becomes 75. The
    // matrix is not updated here.
    transform.position.x = static_cast<std::int32_t>(std::int64_t(n.x) * transform.position.x / o.x);
    transform.position.y = static_cast<std::int32_t>(std::int64_t(n.y) * transform.position.y / o.y);
    layerStyle.Scale(n, o);
  }
  MarkStyleDirty();
}

bool cMvGraphic::Rotate90(bool clockwise, const cRect& canvasRect) {
  cMvObject::Rotate90(clockwise, canvasRect);
  MarkStyleDirty();
  return true;
}

Painter::cPicture& cMvGraphic::GetPicture() {
  // Regenerates stale pixels before handing them out; reading the picture member directly skips
  // this.
  if (needsRender) Invalidate();
  return picture;
}

bool cMvGraphic::CreateLayerMask() {
  if (layerMask) return false;
  // The new mask has no pixels yet, and MaskPicture treats such a mask as hiding nothing.
  layerMask = std::make_unique<cMvLayerMask>();
  return true;
}

// --- cMvImage ---

cMvImage::cMvImage(const cMvGraphic& graphic) : cMvGraphic(graphic) {
  const float ox = static_cast<float>(pictureOffset.x), oy = static_cast<float>(pictureOffset.y);
  const float* m = graphic.matrix.m;
  // Maps the offset point through the graphic's matrix. With offset (5, 0), m[0] 2 and m[6] 10 the
  // new x is 20. Floor sends -2.5 to -3, where a plain cast would give -2.
  transform.position.x = static_cast<std::int32_t>(std::floor(ox * m[0] + oy * m[3] + m[6]));
  transform.position.y = static_cast<std::int32_t>(std::floor(ox * m[1] + oy * m[4] + m[7]));
  pictureOffset = {};
  UpdateMatrix();
}

std::unique_ptr<cMvObject> cMvImage::Clone() const { return std::make_unique<cMvImage>(*this); }

// An image has nothing to regenerate its pixels from, so clearing the flag is enough; only the
// cache has to be rebuilt.
void cMvImage::Invalidate() {
  MarkStyleDirty();
  needsRender = 0;
}

bool cMvImage::Crop(const cRect& r) {
  const bool done = CropPicture(r);
  MarkStyleDirty();
  return done;
}

void cMvImage::Resize(cPoint n, cPoint o, int quality) {
  // Baking changes both pixels and position, so it comes before either is scaled. StretchPicture
  // comes last and its UpdateMatrix picks up the position that cMvGraphic::Resize changed.
  if (IsTransformed()) BakeTransform(0);
  cMvGraphic::Resize(n, o, quality);
  StretchPicture(n, o, quality);
}

bool cMvImage::RotatePixels90(bool clockwise, const cRect& r) {
  if (IsTransformed()) BakeTransform(0);
  // Read before the turn, which swaps the sides; the position formulas below need the old ones.
  const std::int32_t w = picture.width, h = picture.height;
  const std::int32_t x = transform.position.x, y = transform.position.y;
  if (!picture.IsEmpty()) {
    Painter::cPicture turned;
    if (!turned.Create32(h, w) || !turned.RotateFrom(picture, clockwise)) return false;
    picture = std::move(turned);
  }
  // In a rectangle (0, 0, 100, 60), a 20 x 10 picture at (5, 8) turned clockwise goes to (42, 5):
  // 10 wide, it ends 8 short of the new right side at 60, as it was 8 from the top.
  // Counter-clockwise it goes to (8, 75).
  if (clockwise)
    transform.position = {r.bottom + r.left - y - h, r.top + x - r.left};
  else
    transform.position = {r.left + y - r.top, r.top + r.right - x - w};
  UpdateMatrix();
  MarkStyleDirty();
  return true;
}

// --- cMvBackground ---

cMvBackground::cMvBackground() { name = u"Background"; }

std::unique_ptr<cMvObject> cMvBackground::Clone() const { return std::make_unique<cMvBackground>(*this); }

bool cMvBackground::Rotate90(bool clockwise, const cRect&) {
  if (!picture.IsEmpty()) {
    Painter::cPicture turned;
    if (!turned.Create32(picture.height, picture.width) || !turned.RotateFrom(picture, clockwise))
      return false;
    picture = std::move(turned);
  }
  // The transform is untouched, so only the cache is discarded and no matrix update is needed.
  MarkStyleDirty();
  return true;
}

}  // namespace Morlaven
