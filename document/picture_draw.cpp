// Drawing of layer objects through the canvas, and what is built by drawing:
// the render cache, the layer mask rule and the alpha mask.
#include <cmath>

#include "document/group.h"
#include "document/picture_object.h"
#include "raster/canvas.h"
#include "raster/color.h"

namespace Morlaven {

namespace {

constexpr std::int32_t kMaskAlphaMode = 30;

// Compares exactly, so a nearly upright matrix counts as transformed. Elements 2 and 5 are not
// looked at, which is why the callers test them as well.
bool LinearIsIdentity(const cMatrix3& m) {
  return m.m[0] == 1.0f && m.m[1] == 0.0f && m.m[3] == 0.0f && m.m[4] == 1.0f;
}

// The casts drop the fraction towards zero: 2.7 gives 2 and -2.7 gives -2.
cPoint TruncatedTranslation(const cMatrix3& m) {
  return {static_cast<std::int32_t>(m.m[6]), static_cast<std::int32_t>(m.m[7])};
}

// The canvas itself sends a pure translation to the same-size blend.
void BlendThrough(Painter::cCanvas& canvas, const cMatrix3& m, const Painter::cPicture& source,
                  std::int32_t mode, std::uint8_t opacity) {
  canvas.BlendTransformed(m, source, {0, 0, source.width, source.height}, mode, opacity);
}

}  // namespace

// Children are drawn from first to last, so later ones land on top. The view is passed on
// unchanged; the group's own matrix plays no part.
void cMvGroup::Draw(Painter::cCanvas& canvas, const cMatrix3& view) {
  for (auto& child : children)
    if (child->visible) child->Draw(canvas, view);
}

void cMvGroup::DrawChildrenRelativeTo(Painter::cCanvas& canvas, const cMvObject& reference) {
  // Copied by value, because the reference may itself be one of the children moved below, and its
  // position must not shift the origin during the loop.
  const cPoint origin = reference.transform.position;
  for (auto& child : children) {
    if (!child->visible) continue;
    if (auto* group = dynamic_cast<cMvGroup*>(child.get())) {
      // Nested groups get the same reference, so their leaves are measured from it and not from
      // the group.
      group->DrawChildrenRelativeTo(canvas, reference);
      continue;
    }
    const cPoint old = child->transform.position;
    // The child is moved for one draw and then put back: at (50, 40) with the origin at (30, 30)
    // it is drawn at (20, 10).
    child->SetPosition(old.x - origin.x, old.y - origin.y);
    child->Draw(canvas, cMatrix3::Identity());
    child->SetPosition(old.x, old.y);
  }
}

void cMvPicture::Draw(Painter::cCanvas& canvas, const cMatrix3& view) {
  DrawTransformed(canvas, view, 0, opacity);
}

void cMvPicture::DrawTransformed(Painter::cCanvas& canvas, const cMatrix3& view, std::int32_t mode,
                                 std::uint8_t alpha) {
  cMatrix3 m;
  cMatrix3::Multiply(m, matrix, view);
  if (picture.IsEmpty()) return;
  BlendThrough(canvas, m, picture, mode, alpha);
}

// Draws the object on a cleared picture the size of its styled bounds and keeps the alpha bytes.
// DrawTransformed is virtual, so a graphic contributes its mask and style too. Mode 0 and opacity
// 255 keep the object's own blend settings out of the channel.
bool cMvPicture::GetAlphaMask(Painter::cRegionMask& channel) {
  if (picture.IsEmpty()) {
    channel.Release();
    channel.x = channel.y = 0;
    channel.empty = true;
    return true;
  }
  const cRect b = GetBounds(true);
  Painter::cPicture drawn;
  if (!drawn.Create32(b.Width(), b.Height())) return false;
  drawn.Fill(0);
  Painter::cCanvas canvas(drawn);
  DrawTransformed(canvas, cMatrix3::Translation(-static_cast<float>(b.left), -static_cast<float>(b.top)),
                  0, 255);
  if (!channel.Create(b.Width(), b.Height())) return false;
  bool any = false;
  for (std::int32_t y = 0; y < b.Height(); ++y) {
    std::uint8_t* row = channel.Row(y);
    for (std::int32_t x = 0; x < b.Width(); ++x) {
      row[x] = drawn.PixelAt(x, y)[3];
      any = any || row[x] != 0;
    }
  }
  // The drawing was shifted so that the bounds' corner fell on pixel (0, 0); storing that corner
  // here places the channel back on the canvas.
  channel.x = b.left;
  channel.y = b.top;
  channel.empty = !any;
  return true;
}

void cMvGraphic::Draw(Painter::cCanvas& canvas, const cMatrix3& view) {
  DrawTransformed(canvas, view, blendMode, opacity);
}

void cMvGraphic::DrawTransformed(Painter::cCanvas& canvas, const cMatrix3& view, std::int32_t mode,
                                 std::uint8_t alpha) {
  const Painter::cPicture* source = nullptr;
  cMatrix3 placed;
  if (PrepareDrawSource(view, source, placed)) BlendThrough(canvas, placed, *source, mode, alpha);
}

// The order matters: pixels are regenerated first, then the cache made from them, and only then
// does an empty or filled renderCache tell which source to use. The returned pointer refers to a
// member of this object, so it lasts only as long as that picture is left alone.
bool cMvGraphic::PrepareDrawSource(const cMatrix3& view, const Painter::cPicture*& source, cMatrix3& placed) {
  cMatrix3 m;
  cMatrix3::Multiply(m, matrix, view);
  if (needsRender) {
    Invalidate();
    styleCacheDirty = 1;
  }
  if (styleCacheDirty) BuildStyleCache();
  source = nullptr;
  cPoint corner;
  if (!renderCache.IsEmpty()) {
    cRect r = GetPictureRect();
    if (r.Width() == 0) return false;
    // Only a cache the style made is larger than the picture; a masked copy
    // made with the style off has the picture's size and place.
    if (r.Height() != 0 && StyleMakesCache()) r = layerStyle.GetBounds(r);
    if (RectIsEmpty(r)) return false;
    source = &renderCache;
    // A style that reaches 5 pixels beyond a picture at offset (0, 0) gives a cache whose corner
    // is (-5, -5).
    corner = {r.left, r.top};
  } else if (!picture.IsEmpty()) {
    source = &picture;
    corner = pictureOffset;
  } else {
    return false;
  }
  // The corner is applied first, in local space, and then mapped by m, so under a scale of 2 a
  // corner of -5 lands 10 pixels before the object's origin.
  cMatrix3::Multiply(placed, cMatrix3::Translation(static_cast<float>(corner.x), static_cast<float>(corner.y)), m);
  return true;
}

// layerMask is dereferenced unchecked, so callers test it first. A mask without pixels leaves
// target as it is and counts as success. The mask's matrix is used without the graphic's, because
// target is still in local space.
bool cMvGraphic::MaskPicture(Painter::cPicture& target) const {
  const cMvLayerMask& k = *layerMask;
  if (k.picture.IsEmpty()) return true;
  const cMatrix3& m = k.matrix;
  Painter::cCanvas canvas(target);
  const cRect whole{0, 0, k.picture.width, k.picture.height};
  if (LinearIsIdentity(m) && m.m[2] == 0.0f && m.m[5] == 0.0f)
    canvas.Blend(TruncatedTranslation(m), k.picture, whole, kMaskAlphaMode, k.opacity);
  else
    canvas.BlendTransformedMaskAlpha(m, k.picture, whole, k.opacity);
  return true;
}

bool cMvGraphic::ApplyLayerMask() {
  if (!layerMask) return true;
  if (layerMaskEnabled && !picture.IsEmpty()) {
    Painter::cPicture masked;
    // Masking works on a copy, so on failure the picture and the mask are both still there.
    if (!masked.CreateCopy(picture) || !MaskPicture(masked)) return false;
    picture = std::move(masked);
    MarkStyleDirty();
  }
  // A disabled mask is dropped without marking the style dirty, since BuildStyleCache never used
  // it.
  layerMask.reset();
  return true;
}

// Leaves renderCache empty when neither style nor mask changes the look, and drawing then falls
// back to the plain picture. With only a mask the cache is a masked copy of the same size; with a
// style it has the size of the styled bounds. A step that fails midway frees the cache.
void cMvGraphic::BuildStyleCache() {
  const std::int32_t w = picture.width, h = picture.height;
  cRect b{0, 0, w, h};
  if (w != 0 && h != 0 && layerStyle.HasItems()) b = layerStyle.GetBounds(b);
  const bool maskOn = layerMask && layerMaskEnabled && !(w == 0 && h == 0);
  if (!StyleMakesCache()) {
    renderCache.Free();
    if (maskOn && renderCache.CreateCopy(picture) && !MaskPicture(renderCache)) renderCache.Free();
  } else if (!(b == cRect{})) {
    // Declared outside the test below because source may point to it until Render is done.
    Painter::cPicture masked;
    const Painter::cPicture* source = &picture;
    if (maskOn && masked.CreateCopy(picture) && MaskPicture(masked)) source = &masked;
    if (!renderCache.Create32(b.Width(), b.Height()) || !layerStyle.Render(renderCache, *source))
      renderCache.Free();
  } else {
    renderCache.Free();
  }
  // Cleared even after a failed build, so the next attempt waits until the look is marked dirty
  // again.
  styleCacheDirty = 0;
}

void cMvBackground::DrawTransformed(Painter::cCanvas& canvas, const cMatrix3& view, std::int32_t,
                                    std::uint8_t) {
  cMatrix3 m;
  cMatrix3::Multiply(m, matrix, view);
  if (picture.IsEmpty()) return;
  canvas.CopyTransformed(m, picture, {0, 0, picture.width, picture.height}, 1);
}

void cMvPicture::BakeTransform(std::uint32_t color) {
  if (!picture.IsEmpty()) {
    const cRect b = GetBounds(true);
    // From here picture is empty, so each way out has to put pixels back into it.
    Painter::cPicture old = std::move(picture);
    Painter::cPicture baked;
    if (!baked.Create32(b.Width(), b.Height())) {
      picture = std::move(old);  // nothing is lost when the new picture cannot be made
      return;
    }
    baked.Fill(color);
    cMatrix3 m = matrix;
    // Shifts the matrix so that the bounds' corner falls on pixel (0, 0) of the new picture.
    m.m[6] -= static_cast<float>(b.left);
    m.m[7] -= static_cast<float>(b.top);
    Painter::cCanvas canvas(baked);
    const cRect whole{0, 0, old.width, old.height};
    if (LinearIsIdentity(m) && m.m[2] == 0.0f && m.m[5] == 0.0f)
      canvas.Blend(TruncatedTranslation(m), old, whole, 0, 255);
    else
      canvas.BlendTransformedNormal(m, old, whole, 255);
    cRect content;
    baked.GetContentBounds(content, {0, 0, baked.width, baked.height}, 0);
    if (RectIsEmpty(content) || content == cRect{0, 0, baked.width, baked.height}) {
      picture = std::move(baked);
      content = {0, 0, 0, 0};
    } else if (picture.Create32(content.Width(), content.Height())) {
      picture.CopyRect({0, 0}, baked, content);
    } else {
      // Without memory for the trimmed copy the untrimmed picture is kept, and content is zeroed
      // so that the position below is not moved by a cut that did not happen.
      picture = std::move(baked);
      content = {0, 0, 0, 0};
    }
    // With bounds at (100, 50) and content starting at (3, 2), the object ends up at (103, 52) and
    // its pixels stay where they were.
    transform.position = {b.left + content.left, b.top + content.top};
  }
  transform.angle = 0.0f;
  transform.scale = {1.0f, 1.0f};
  transform.skew = {0.0f, 0.0f};
  UpdateMatrix();
}

void cMvGraphic::BakeTransform(std::uint32_t color) {
  // Saved first because the base call resets the transform that the mask still has to be baked
  // with.
  const cMvTransform oldTransform = transform;
  const cMatrix3 oldMatrix = matrix;
  cMvPicture::BakeTransform(color);
  if (layerMask) {
    cMvLayerMask& k = *layerMask;
    const cPoint kp = k.transform.position;
    cRect r;
    cMatrix3::TransformRectBounds(r, oldMatrix, {kp.x, kp.y, kp.x + k.picture.width, kp.y + k.picture.height});
    k.transform = oldTransform;
    k.UpdateMatrix();
    // White has red 255, which reveals, so the corners left uncovered by a turned mask hide
    // nothing.
    k.BakeTransform(0xFFFFFFFFu);
    // Turns the canvas corner back into the graphic's local space: a left side of 120 with the
    // graphic now at 100 gives 20.
    k.SetPosition(r.left - transform.position.x, r.top - transform.position.y);
  }
  MarkStyleDirty();
}

void cMvLayerMask::Draw(Painter::cCanvas& canvas, const cMatrix3& view) {
  cMatrix3 m;
  cMatrix3::Multiply(m, matrix, view);
  if (picture.IsEmpty()) return;
  canvas.TransformWithCallback(m, picture, {0, 0, picture.width, picture.height},
                               Painter::MakeGreyFromRed, nullptr);
}

void cMvQuickMask::DrawOverlay(Painter::cCanvas& canvas) {
  if (picture.IsEmpty()) return;
  // The callback receives the colour by address, so this local has to live until the call returns.
  Painter::Color colour = overlayColor;
  canvas.TransformWithCallback(matrix, picture, {0, 0, picture.width, picture.height},
                               Painter::BlendColorByInverseRed, &colour);
}

}  // namespace Morlaven
