// A filter run over one object's pixels on a canvas-sized field, limited and
// mixed by the region.
#include <algorithm>

#include "document/picture_object.h"
#include "editor/doc.h"
#include "editor/filter_progress.h"
#include "editor/update_hints.h"
#include "filters/core/filter.h"
#include "foundation/progress.h"
#include "raster/canvas.h"

namespace {

// Bounds of the non-zero pixels of the picture inside the rectangle (picture
// coordinates); empty when there are none.
cRect ContentBounds(const Painter::cPicture& picture, const cRect& inside) {
  // Starts inside out so that the first pixel found sets all four edges; with no pixel found,
  // {0,0,10,10} stays {10,10,0,0} and the test at the end returns an empty rectangle.
  cRect out{inside.right, inside.bottom, inside.left, inside.top};
  for (std::int32_t y = inside.top; y < inside.bottom; ++y)
    for (std::int32_t x = inside.left; x < inside.right; ++x) {
      const std::uint8_t* p = picture.PixelAt(x, y);
      // Any non-zero byte counts, so a pixel with colour but zero alpha is content too.
      if (!(p[0] | p[1] | p[2] | p[3])) continue;
      out.left = std::min(out.left, x);
      out.top = std::min(out.top, y);
      // Right and bottom are exclusive: a single pixel at (3,4) gives {3,4,4,5}.
      out.right = std::max(out.right, x + 1);
      out.bottom = std::max(out.bottom, y + 1);
    }
  if (out.left >= out.right || out.top >= out.bottom) return {};
  return out;
}

void CopyPixel(Painter::cPicture& to, std::int32_t tx, std::int32_t ty, const Painter::cPicture& from, std::int32_t fx,
               std::int32_t fy) {
  std::copy_n(from.PixelAt(fx, fy), 4, to.PixelAt(tx, ty));
}

}  // namespace

// Runs the filter on a copy of the object drawn into a temporary field, then writes the result
// back, whole or through the region mask. No history action is added here, so undo is up to the
// caller. False means the target is no picture, memory ran out or the filter did not finish.
bool cMvDoc::ApplyFilter(Morlaven::cMvObject* object, Morlaven::cFilter& filter, Pattern::cProgress* progress) {
  auto* target = dynamic_cast<Morlaven::cMvPicture*>(object);
  if (!target) return false;
  const Morlaven::cMvScene& scene = GetScene();
  const cRect canvasRect{0, 0, scene.width, scene.height};
  cRect bounds = target->GetBounds(false);
  cRect work = canvasRect;
  // The field covers the canvas and whatever part of the object hangs outside it. A 100x100 canvas
  // and an object at {-20,10,50,60} give {-20,0,100,100}, 120 pixels wide.
  if (!RectIsEmpty(bounds)) RectUnion(bounds, work, canvasRect);
  const std::int32_t w = work.right - work.left, h = work.bottom - work.top;
  Painter::cPicture source, destination;
  if (w <= 0 || h <= 0 || !source.Create32(w, h) || !destination.Create32(w, h)) return false;
  source.Fill(0);
  destination.Fill(0);
  // The filter sees the object where the canvas shows it; the object itself
  // stays as it is until the filter has finished.
  if (!target->picture.IsEmpty()) {
    Painter::cCanvas canvas(source);
    const cRect whole{0, 0, target->picture.width, target->picture.height};
    if (target->IsTransformed()) {
      // Only this copy of the matrix is shifted, so that the field's corner becomes pixel (0,0).
      cMatrix3 placed = target->matrix;
      placed.m[6] -= static_cast<float>(work.left);
      placed.m[7] -= static_cast<float>(work.top);
      canvas.BlendTransformedNormal(placed, target->picture, whole, 255);
    } else {
      canvas.Blend({bounds.left - work.left, bounds.top - work.top}, target->picture, whole, 0, 255);
    }
  }
  cMvFilterProgress ownProgress;
  Pattern::cProgress& used = progress ? *progress : ownProgress;
  // A filter may return true although the user cancelled, so both are checked before the object is
  // touched.
  const bool finished = filter.Apply(destination, source, work, canvasRect, used) && !used.IsCancelled();
  if (!progress) ownProgress.SetRange(0);  // the status bar empties
  if (!finished) return false;

  // The field was drawn with the transform applied, so the object's own pixels must be baked to
  // the same placement before the two can be combined.
  BakeObjectTransform(*this, target);
  if (target->IsTransformed()) return false;  // no memory for the baked picture: left as it was
  Painter::cPicture& own = target->picture;
  // Baking can change the picture's size and position, so the bounds read earlier no longer serve.
  bounds = target->GetBounds(false);

  cRect changed;
  filter.RequiredArea(changed, work, Morlaven::cPictureSize{scene.width, scene.height});
  // The destination has no pixels beyond the field, so the area is clipped before it is used to
  // index them.
  RectIntersectInPlace(changed, work);
  if (RectIsEmpty(changed)) return true;
  const cRect local{changed.left - work.left, changed.top - work.top, changed.right - work.left,
                    changed.bottom - work.top};

  if (GetRegion().empty) {
    const cRect content = ContentBounds(destination, local);
    if (RectIsEmpty(content)) {
      // A result with no content clears the picture at its present size, since a picture of zero
      // size could not be created.
      own.Fill(0);
    } else {
      // From field to canvas coordinates: with work.left at -20, content.left 5 becomes -15.
      const cRect placed{content.left + work.left, content.top + work.top, content.right + work.left,
                         content.bottom + work.top};
      Painter::cPicture grown;
      if (!grown.Create32(placed.right - placed.left, placed.bottom - placed.top)) return false;
      grown.Fill(0);
      for (std::int32_t y = placed.top; y < placed.bottom; ++y)
        for (std::int32_t x = placed.left; x < placed.right; ++x) {
          const bool inChanged = x >= changed.left && x < changed.right && y >= changed.top && y < changed.bottom;
          if (inChanged)
            CopyPixel(grown, x - placed.left, y - placed.top, destination, x - work.left, y - work.top);
          else if (x >= bounds.left && x < bounds.right && y >= bounds.top && y < bounds.bottom)
            CopyPixel(grown, x - placed.left, y - placed.top, own, x - bounds.left, y - bounds.top);
        }
      own = std::move(grown);
      // Pixels and position change together, as pixel (0,0) of the new picture belongs at
      // placed.left, placed.top.
      target->SetPosition(placed.left, placed.top);
    }
  } else {
    cRect mixed;
    RectIntersect(changed, mixed, GetRegion().PlacedBounds());
    if (!RectIsEmpty(mixed)) {
      // The filter may paint beyond the object's old edge, so the new picture spans both areas; an
      // object without bounds gets the mixed area only.
      cRect placed = bounds;
      if (RectIsEmpty(bounds)) placed = mixed;
      else RectUnionInPlace(placed, mixed);
      Painter::cPicture grown;
      if (!grown.Create32(placed.right - placed.left, placed.bottom - placed.top)) return false;
      grown.Fill(0);
      // The old pixels go in first: they are what the filter result is mixed into, and they remain
      // where the mask is zero.
      for (std::int32_t y = bounds.top; y < bounds.bottom; ++y)
        for (std::int32_t x = bounds.left; x < bounds.right; ++x)
          CopyPixel(grown, x - placed.left, y - placed.top, own, x - bounds.left, y - bounds.top);
      for (std::int32_t y = mixed.top; y < mixed.bottom; ++y)
        for (std::int32_t x = mixed.left; x < mixed.right; ++x) {
          const std::uint32_t a = GetRegionMaskAt({x, y});
          if (!a) continue;
          const std::uint8_t* f = destination.PixelAt(x - work.left, y - work.top);
          // Packs the four bytes with the first one lowest: 10, 20, 30, 255 become 0xFF1E140A. The
          // mask value sets how far the old pixel moves towards it.
          LerpPixel(grown.PixelAt(x - placed.left, y - placed.top),
                    std::uint32_t(f[3]) << 24 | std::uint32_t(f[2]) << 16 | std::uint32_t(f[1]) << 8 | f[0], a);
        }
      own = std::move(grown);
      target->SetPosition(placed.left, placed.top);
    }
  }
  target->Invalidate();
  AddDirtyRect(changed);
  SetModified(true);
  UpdateAllViews(nullptr, MvHint::kContent | MvHint::kAttributes, nullptr);
  return true;
}
