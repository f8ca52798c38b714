// Painting into layers: the commit of a stroke into the edit target, the
// floating picture lifted off the region and dropped back, and the region's
// pixels copied out.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>

#include "editor/actions/scene_actions.h"
#include "editor/doc.h"
#include "editor/background_render.h"
#include "editor/doc_host.h"
#include "editor/paint_notice.h"
#include "editor/update_hints.h"
#include "raster/canvas.h"
#include "raster/color.h"

using Morlaven::cMvGraphic;
using Morlaven::cMvObject;
using Morlaven::cMvPicture;

namespace {

// With this mode PlannedExtent and PlanLayerMask leave the stroke's own box out, so an erasing
// stroke cannot widen a picture and the extent is that of the existing content.
constexpr std::int32_t kEraseMode = 24;

// A rectangle in 64 bits, so that sums of positions and sizes cannot wrap.
struct cBox {
  // The right and bottom edges are exclusive, so a default box has zero size and counts as empty.
  std::int64_t l = 0, t = 0, r = 0, b = 0;
  bool Empty() const { return r <= l || b <= t; }
  std::int64_t W() const { return r - l; }
  std::int64_t H() const { return b - t; }
  bool operator==(const cBox&) const = default;
};

cBox Box(const cRect& r) { return {r.left, r.top, r.right, r.bottom}; }

cBox Shift(cBox b, std::int64_t dx, std::int64_t dy) { return {b.l + dx, b.t + dy, b.r + dx, b.b + dy}; }

cBox Intersect(const cBox& a, const cBox& b) {
  // Boxes that do not meet give crossed edges: 0..10 against 20..30 yields l = 20, r = 10. These
  // are turned into the all-zero box, so callers see one form of empty.
  cBox i{std::max(a.l, b.l), std::max(a.t, b.t), std::min(a.r, b.r), std::min(a.b, b.b)};
  return i.Empty() ? cBox{} : i;
}

// Bounding union; an empty side yields the other.
cBox Union(const cBox& a, const cBox& b) {
  // Without this the all-zero empty box would drag the result to the canvas corner: an empty
  // content and a stroke at 100..120 must give 100..120, not 0..120.
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return {std::min(a.l, b.l), std::min(a.t, b.t), std::max(a.r, b.r), std::max(a.b, b.b)};
}

// A box a picture can be made at and whose corners are int32.
bool Fits(const cBox& b) {
  // An empty box passes because Regrow takes it as a request for no picture. Callers that go on to
  // create a picture have to test Empty themselves.
  if (b.Empty()) return true;
  return b.W() <= Painter::kMaxPictureSide && b.H() <= Painter::kMaxPictureSide && b.l >= INT32_MIN &&
         b.t >= INT32_MIN && b.r <= INT32_MAX && b.b <= INT32_MAX;
}

// Narrows without a check, so the box must already lie in int32 range, through Fits or an
// intersection with something that does.
cRect ToRect(const cBox& b) {
  return {std::int32_t(b.l), std::int32_t(b.t), std::int32_t(b.r), std::int32_t(b.b)};
}

std::int32_t Saturate(std::int64_t v) { return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); }

// Both conditions count: a mask can hold data and still be flagged empty, and then painting is not
// limited by it.
bool HasRegion(const Painter::cRegionMask& region) { return !region.empty && region.HasData(); }

cBox RegionBox(const Painter::cRegionMask& region) {
  return {region.x, region.y, std::int64_t(region.x) + region.width, std::int64_t(region.y) + region.height};
}

// Canvas point of the picture's pixel (0, 0) for an untransformed object.
cPoint PictureOrigin(const cMvPicture& object) {
  // A graphic's picture need not start at its position: position 100 with picture offset -5 puts
  // pixel column 0 at canvas x 95. Other picture objects have no offset to add.
  cPoint origin = object.transform.position;
  if (auto* graphic = dynamic_cast<const cMvGraphic*>(&object)) {
    origin.x = Saturate(std::int64_t(origin.x) + graphic->pictureOffset.x);
    origin.y = Saturate(std::int64_t(origin.y) + graphic->pictureOffset.y);
  }
  return origin;
}

// Ignores rotation and scale, like PictureOrigin, so it is meaningful for an object that is
// untransformed or already baked.
cBox PictureBox(const cMvPicture& object) {
  const cPoint o = PictureOrigin(object);
  return {o.x, o.y, std::int64_t(o.x) + object.picture.width, std::int64_t(o.y) + object.picture.height};
}

// The picture's non-zero pixels, placed at the origin.
cBox ContentBox(const cMvPicture& object, cPoint origin) {
  if (object.picture.IsEmpty()) return {};
  cRect content;
  // The bounds come back in picture pixels, so they are shifted by the origin before they can be
  // compared with canvas boxes.
  object.picture.GetContentBounds(content, {0, 0, object.picture.width, object.picture.height}, 0);
  if (RectIsEmpty(content)) return {};
  return Shift(Box(content), origin.x, origin.y);
}

// Floor and ceiling of the rectangle's corners through the matrix; false when
// they are not finite.
bool MappedBox(const cMatrix3& m, const cBox& r, cBox& out) {
  if (r.Empty()) {
    out = {};
    return true;
  }
  float minX, minY, maxX, maxY;
  cMatrix3::TransformRectExtents(m, ToRect(r), minX, minY, maxX, maxY);
  // Rounding outward keeps partly covered pixels inside: extents 2.3 to 7.1 become 2 to 8.
  const double l = std::floor(double(minX)), t = std::floor(double(minY));
  const double rr = std::ceil(double(maxX)), b = std::ceil(double(maxY));
  // The limit stays below the int64 maximum of about 9.2e18, so the conversions that follow are
  // defined. NaN and infinity are refused here as well.
  for (double v : {l, t, rr, b})
    if (!std::isfinite(v) || std::fabs(v) > 4.0e18) return false;
  out = {std::int64_t(l), std::int64_t(t), std::int64_t(rr), std::int64_t(b)};
  return true;
}

// Re-makes the picture at the extent (filled, the old pixels kept where they
// were on the canvas) and moves the object with it; a graphic's layer mask
// keeps its canvas place. False, with nothing changed, when it cannot be made.
bool Regrow(cMvPicture& object, const cBox& extent, std::uint32_t fill) {
  const cBox current = PictureBox(object);
  // An unchanged extent costs no allocation and keeps the very same pixel buffer.
  if (extent == current) return true;
  const cPoint origin = PictureOrigin(object);
  Painter::cPicture grown;
  if (!extent.Empty()) {
    // The new picture is finished before the object is touched, which is what lets a failure leave
    // everything as it was.
    if (!Fits(extent) || !grown.Create32(std::int32_t(extent.W()), std::int32_t(extent.H()))) return false;
    grown.Fill(fill);
    // Old pixels land at the distance between the two origins: origin 10 and a new left edge of 4
    // put old column 0 at column 6. When the extent starts further right than the picture did, the
    // offset is negative and the columns before the edge are dropped.
    if (!object.picture.IsEmpty())
      grown.CopyRect({std::int32_t(origin.x - extent.l), std::int32_t(origin.y - extent.t)}, object.picture,
                     {0, 0, object.picture.width, object.picture.height});
  }
  object.picture = std::move(grown);
  // With no picture left there is no new corner to move to, so the position stays.
  if (extent.Empty()) return true;
  // The position moves by the same distance as the picture's corner, so a graphic's picture offset
  // keeps its value and PictureOrigin then returns the extent's corner.
  const std::int64_t dx = extent.l - origin.x, dy = extent.t - origin.y;
  object.SetPosition(Saturate(object.transform.position.x + dx), Saturate(object.transform.position.y + dy));
  // The layer mask is placed in the graphic's picture pixels, so it has to move the opposite way.
  // If the picture grows 6 pixels to the left, dx is -6 and the mask's position rises by 6.
  if (auto* graphic = dynamic_cast<cMvGraphic*>(&object); graphic && graphic->layerMask) {
    Morlaven::cMvLayerMask& mask = *graphic->layerMask;
    mask.SetPosition(Saturate(mask.transform.position.x - dx), Saturate(mask.transform.position.y - dy));
  }
  return true;
}

// CommitStroke and DropFloatingPicture cast an accepted target to cMvPicture without a further
// check, so a type added here must derive from it.
bool IsPaintTarget(const cMvObject* object) {
  return dynamic_cast<const Morlaven::cMvImage*>(object) || dynamic_cast<const Morlaven::cMvQuickMask*>(object) ||
         dynamic_cast<const Morlaven::cMvLayerMask*>(object);
}

// The mask's picture space (the graphic's picture pixels) to the canvas.
cMatrix3 LayerMaskSpace(const cMvGraphic& graphic) {
  cMatrix3 out;
  // The first factor is applied first: picture pixels are shifted by the offset, then taken to the
  // canvas by the graphic's matrix. Swapping the two would rotate or scale the offset wrongly.
  cMatrix3::Multiply(out,
                     cMatrix3::Translation(float(graphic.pictureOffset.x), float(graphic.pictureOffset.y)),
                     graphic.matrix);
  return out;
}

// The division rounds down: alpha 200 under coverage 128 gives 25600 / 255 = 100. Coverage 255
// returns the alpha unchanged and coverage 0 gives 0.
std::uint8_t ScaleAlpha(std::uint8_t alpha, std::uint8_t coverage) {
  return std::uint8_t(std::uint32_t(alpha) * coverage / 255);
}

}  // namespace

// --- stroke commit ---

namespace {

// The extent a picture object takes for a stroke rectangle (canvas, already
// clamped to the stroke picture).
cBox PlannedExtent(cMvDoc& document, const cMvPicture& object, const cBox& stroke, std::int32_t mode,
                   const cBox& contentEstimate) {
  // The quick mask spans the whole canvas whatever the stroke covers, so its extent does not
  // depend on the content or the mode.
  if (&object == document.GetScene().quickMask.get())
    return {0, 0, document.GetScene().width, document.GetScene().height};
  cBox widen = stroke;
  // Paint outside the region is masked away later, so the picture need not grow to hold it.
  if (HasRegion(document.GetRegion())) widen = Intersect(widen, RegionBox(document.GetRegion()));
  // The result may be smaller than the present picture, since empty margins around the content are
  // not kept.
  if (mode == kEraseMode) return contentEstimate;
  return Union(contentEstimate, widen);
}

// Stroke pixels and canvas points share coordinates. Clamping keeps later reads inside the stroke
// picture, and a rectangle wholly outside it becomes empty.
cBox ClampToStroke(const cRect& rect, const Painter::cPicture& stroke) {
  return Intersect(Box(rect), {0, 0, stroke.width, stroke.height});
}

// One stroke into a picture object that kept its place and size: only the
// changed rectangle's pixels are held, the ones before while done and the ones
// after while undone; Undo and Redo swap them with the object's.
class cPictureRectAction : public Pattern::cAction {
 public:
  cPictureRectAction(cMvDoc& document, cMvPicture& object, const cRect& local, Painter::cPicture held)
      : m_document(document), m_object(object), m_local(local), m_held(std::move(held)),
        m_size{object.picture.width, object.picture.height} {}
  std::uint32_t Do() override { return 0; }  // the stroke is already in the object
  std::uint32_t Undo() override { return Swap() | MvHint::kAttributes; }
  std::uint32_t Redo() override { return Swap(); }
  // A fixed part plus four bytes per held pixel: a rectangle of 100 by 50 counts as 96 + 20000 =
  // 20096.
  std::uint64_t GetSize() const override {
    return 96 + std::uint64_t(m_held.width) * std::uint64_t(m_held.height) * 4;
  }

 private:
  // The exchange is its own inverse, so the same code serves both directions, provided the calls
  // alternate. After each one m_held contains the state that is not showing.
  std::uint32_t Swap() {
    Painter::cPicture& picture = m_object.picture;
    // A history out of step with the object would write past its pixels.
    if (picture.width != m_size.x || picture.height != m_size.y) return 0;
    const std::size_t rowBytes = std::size_t(m_held.width) * 4;
    // A stroke that missed the picture left m_held empty, and the loop then runs zero times.
    for (std::int32_t y = 0; y < m_held.height; ++y) {
      std::uint8_t* held = m_held.PixelAt(0, y);
      std::swap_ranges(held, held + rowBytes, picture.PixelAt(m_local.left, m_local.top + y));
    }
    // The pixels changed behind the object's back, so what was derived from them has to be marked
    // stale before the next draw.
    m_object.Invalidate();
    if (auto* graphic = dynamic_cast<cMvGraphic*>(&m_object)) graphic->MarkStyleDirty();
    const cPoint origin = PictureOrigin(m_object);
    // m_local is in picture pixels, while dirty rectangles are on the canvas, hence the shift by
    // the object's present origin.
    m_document.AddDirtyRect(ToRect(Shift(Box(m_local), origin.x, origin.y)));
    return MvHint::kContent | MvHint::kSelection;
  }

  // Neither reference is owned: the document and the object must outlive the action.
  cMvDoc& m_document;
  cMvPicture& m_object;
  cRect m_local;  // in the object's picture
  Painter::cPicture m_held;
  // The picture's size when the action was made, which Swap compares before it writes.
  cPoint m_size;
};

// The before-pixels of the stroke's rectangle when the object takes the
// stroke in place: untransformed, no mask to map through, and an extent that
// neither grows nor shrinks its picture. Null otherwise (the caller keeps a
// copy of the whole object) or when the pixels cannot be held.
std::unique_ptr<cPictureRectAction> PlanRectUndo(cMvDoc& document, cMvPicture& object, const cBox& stroke,
                                                 std::int32_t mode) {
  if (object.IsTransformed() || dynamic_cast<Morlaven::cMvLayerMask*>(&object) || object.picture.IsEmpty())
    return nullptr;
  const cPoint origin = PictureOrigin(object);
  const cBox box = PictureBox(object);
  // The content has to reach the picture's edges unless the stroke fills the gap. A picture 0..100
  // with content 10..90 and a stroke at 20..30 plans 10..90, so it would shrink and cannot be done
  // in place.
  if (!(PlannedExtent(document, object, stroke, mode, ContentBox(object, origin)) == box)) return nullptr;
  const cBox local = Intersect(Shift(stroke, -std::int64_t(origin.x), -std::int64_t(origin.y)),
                               {0, 0, object.picture.width, object.picture.height});
  Painter::cPicture held;
  // A stroke beside the picture holds no pixels but still yields an action, so the commit is
  // recorded as usual.
  if (!local.Empty()) {
    if (!held.Create32(std::int32_t(local.W()), std::int32_t(local.H()))) return nullptr;
    // The copy must be taken before the stroke is blended, as these are the pixels that Undo puts
    // back.
    held.CopyRect({0, 0}, object.picture, ToRect(local));
  }
  return std::make_unique<cPictureRectAction>(document, object, ToRect(local), std::move(held));
}

}  // namespace

bool cMvDoc::BlendStrokeIntoPicture(cMvPicture* object, const cRect& rect, std::int32_t blendMode,
                                    std::uint8_t opacity) {
  // The placement below uses the position and picture offset alone, so a transformed object has to
  // be baked first, as CommitStroke does with its copy.
  if (!object) return false;
  Painter::cPicture& stroke = GetStrokePicture();
  const cBox r = ClampToStroke(rect, stroke);
  const bool quickMask = object == m_scene->quickMask.get();
  const cBox extent = PlannedExtent(*this, *object, r, blendMode, ContentBox(*object, PictureOrigin(*object)));
  const bool layerMask = dynamic_cast<Morlaven::cMvLayerMask*>(object) != nullptr;
  // Both tests come before any pixel is blended, and Regrow changes nothing when it fails, so
  // false leaves the object as it was.
  if (!Fits(extent) || !Regrow(*object, extent, layerMask ? 0xFFFFFFFFu : 0u)) return false;
  if (!object->picture.IsEmpty() && !r.Empty()) {
    // Read after Regrow, which may have moved the object. An origin taken earlier would put the
    // stroke in the wrong place.
    const cPoint origin = PictureOrigin(*object);
    Painter::cCanvas canvas(object->picture);
    if (HasRegion(m_region)) {
      canvas.mask = &m_region;
      // The mask's place is given in the picture's pixels: a region at x 40 over a picture
      // starting at 25 gets maskX 15.
      canvas.maskX = Saturate(std::int64_t(m_region.x) - origin.x);
      canvas.maskY = Saturate(std::int64_t(m_region.y) - origin.y);
      canvas.useMask = 1;
    } else {
      canvas.mask = nullptr;
      canvas.useMask = 0;
    }
    // The target point is relative to the picture, while the source rectangle stays in canvas
    // coordinates, which are also the stroke's.
    canvas.Blend({std::int32_t(r.l - origin.x), std::int32_t(r.t - origin.y)}, stroke, ToRect(r), blendMode,
                 opacity);
  }
  object->Invalidate();
  if (auto* graphic = dynamic_cast<cMvGraphic*>(object)) graphic->MarkStyleDirty();
  if (!quickMask) BakeObjectTransform(*this, object);
  return true;
}

namespace {

// The mask-space rectangles of a stroke into a graphic's layer mask: the
// stroke's box and the extent. False when the transform cannot be inverted.
bool PlanLayerMask(cMvDoc& document, const cMvGraphic& graphic, const cBox& stroke, std::int32_t mode,
                   cMatrix3& inverse, cBox& extent) {
  const Morlaven::cMvLayerMask& mask = *graphic.layerMask;
  // The inverse takes canvas points into mask space. It is handed back so the blend uses the same
  // matrix the extent was planned with.
  if (!cMatrix3::Invert(inverse, LayerMaskSpace(graphic))) return false;
  cBox mapped;
  // A rotated stroke box is replaced by the upright box around it, so the extent may be larger
  // than the painted area but does not cut it.
  if (!MappedBox(inverse, stroke, mapped)) return false;
  if (HasRegion(document.GetRegion())) {
    cBox region;
    if (!MappedBox(inverse, RegionBox(document.GetRegion()), region)) return false;
    mapped = Intersect(mapped, region);
  }
  // A transformed mask is baked before the blend; its bounds stand for its content here.
  const cBox content = mask.IsTransformed()
                           ? Box(mask.GetTransformedBounds(mask.GetLocalRect()))
                           : ContentBox(mask, PictureOrigin(mask));
  extent = mode == kEraseMode ? content : Union(content, mapped);
  return true;
}

}  // namespace

bool cMvDoc::BlendStrokeIntoLayerMask(cMvGraphic* graphic, const cRect& rect, std::int32_t blendMode,
                                      std::uint8_t opacity) {
  if (!graphic || !graphic->layerMask) return false;
  Morlaven::cMvLayerMask& mask = *graphic->layerMask;
  // After baking, the position alone places the mask's picture, which the matrix built below
  // relies on. It also has to precede the planning, so that the extent comes from real content and
  // not from bounds.
  if (mask.IsTransformed()) mask.BakeTransform(0xFFFFFFFFu);
  Painter::cPicture& stroke = GetStrokePicture();
  const cBox r = ClampToStroke(rect, stroke);
  cMatrix3 inverse;
  cBox extent;
  if (!PlanLayerMask(*this, *graphic, r, blendMode, inverse, extent)) return false;
  if (!Fits(extent) || !Regrow(mask, extent, 0xFFFFFFFFu)) return false;
  if (!mask.picture.IsEmpty() && !r.Empty()) {
    // Stroke pixels relative to the rectangle, to the canvas, to mask space, to the mask's picture.
    const cPoint at = mask.transform.position;
    // For a graphic that is merely offset by 20, with r.l = 50 and the mask at 5, stroke column 0
    // goes to 50 on the canvas, 30 in mask space and 25 in the mask's picture. The mask's position
    // is the one after Regrow.
    cMatrix3 a, m;
    cMatrix3::Multiply(a, cMatrix3::Translation(float(r.l), float(r.t)), inverse);
    cMatrix3::Multiply(m, a, cMatrix3::Translation(-float(at.x), -float(at.y)));
    Painter::cCanvas canvas(mask.picture);
    // The region lies in canvas space and this picture does not, so it cannot serve as the canvas
    // mask. CommitStroke multiplies its coverage into the stroke's alpha beforehand.
    canvas.mask = nullptr;
    canvas.useMask = 0;
    canvas.BlendTransformed(m, stroke, ToRect(r), blendMode, opacity);
  }
  mask.Invalidate();
  graphic->MarkStyleDirty();
  return true;
}

bool cMvDoc::CommitStroke(const cRect& rect, const char16_t* label, std::int32_t blendMode, std::uint8_t opacity,
                          bool clear) {
  // The order is: test everything that can refuse, record or replace the object, blend, then
  // render. Callers get false without a history entry when the target is unsuitable or the extent
  // does not fit.
  cMvObject* target = GetEditTarget();
  if (!IsPaintTarget(target)) return false;
  Painter::cPicture& stroke = GetStrokePicture();
  const cBox r = ClampToStroke(rect, stroke);
  auto* targetMask = dynamic_cast<Morlaven::cMvLayerMask*>(target);
  cMvGraphic* owner = targetMask ? m_scene->FindLayerMaskOwner(target) : nullptr;
  std::unique_ptr<cPictureRectAction> inPlace;
  // Everything that can refuse is asked before the copy is recorded.
  if (targetMask) {
    if (!owner) return false;
    cMatrix3 inverse;
    cBox extent;
    // A trial run: the matrix and extent are thrown away, and BlendStrokeIntoLayerMask works them
    // out again on the copy.
    if (!PlanLayerMask(*this, *owner, r, blendMode, inverse, extent) || !Fits(extent)) return false;
  } else {
    auto& picture = static_cast<cMvPicture&>(*target);
    const cBox content = target->IsTransformed() ? Box(target->GetBounds(true))
                                                 : ContentBox(picture, PictureOrigin(picture));
    if (!Fits(PlannedExtent(*this, picture, r, blendMode, content))) return false;
    // A stroke that keeps the picture's place and size holds only its rectangle.
    inPlace = PlanRectUndo(*this, picture, r, blendMode);
  }

  // The commit's SetModified clears the status bar: a new layer's notice comes back after it.
  const Container::cWideString notice = TakePaintNotice(*this);
  // In place, the scene keeps its object and the held rectangle provides undo. Otherwise a copy
  // takes the object's place and the stroke goes into that copy.
  cMvObject* copy = inPlace ? target : ReplaceWithCopy(target, label);
  if (!copy) return false;
  if (inPlace) {
    BlendStrokeIntoPicture(static_cast<cMvPicture*>(target), rect, blendMode, opacity);
    // Added after the blend, since the action's Do paints nothing and its held pixels date from
    // before the stroke.
    AddAction(std::move(inPlace), label);
  } else if (dynamic_cast<Morlaven::cMvLayerMask*>(copy)) {
    // Looked up again through the copy, which is now the mask in the scene.
    cMvGraphic* graphic = m_scene->FindLayerMaskOwner(copy);
    if (graphic) graphic->MarkStyleDirty();
    // The region's coverage goes into the stroke's own alpha while the pixels are still in canvas
    // coordinates. The layer mask blend that follows applies no region.
    if (HasRegion(m_region) && !r.Empty()) {
      for (std::int64_t y = r.t; y < r.b; ++y) {
        std::uint8_t* px = stroke.PixelAt(std::int32_t(r.l), std::int32_t(y));
        for (std::int64_t x = r.l; x < r.r; ++x, px += 4)
          px[3] = ScaleAlpha(px[3], GetRegionMaskAt({std::int32_t(x), std::int32_t(y)}));
      }
    }
    BlendStrokeIntoLayerMask(graphic, rect, blendMode, opacity);
  } else {
    // The blend places the stroke by position and offset, so rotation or scale must be turned into
    // pixels first.
    BakeObjectTransform(*this, copy);
    BlendStrokeIntoPicture(static_cast<cMvPicture*>(copy), rect, blendMode, opacity);
  }
  // Cleared by letting it go: it comes back all 0 at the next stroke.
  if (clear) ReleaseStrokePicture();
  UpdateGroupBounds();
  m_scene->Render(&rect, nullptr);
  SetModified(true);
  if (!notice.IsEmpty())
    if (cMvDocHost* host = GetDocHost()) host->SetStatusText(notice.c_str());
  return true;
}

// --- floating picture ---

bool cMvDoc::CopyToFloatingPicture(const cRect& rect) {
  if (RectIsEmpty(rect)) return false;
  auto* graphic = dynamic_cast<cMvGraphic*>(GetCurrentObject());
  if (!graphic) return false;
  const cBox area = Intersect(Box(rect), Box(graphic->GetBounds(true)));
  if (area.Empty() || !Fits(area)) return false;
  Painter::cPicture lifted;
  if (!lifted.Create32(std::int32_t(area.W()), std::int32_t(area.H()))) return false;
  // The object's bounds can reach past its picture, and the part of the area without picture
  // pixels has to stay transparent.
  lifted.Fill(0);
  // The rectangle is in canvas coordinates; the picture's pixel (0, 0) lies at
  // the object's position plus its picture offset.
  const cPoint origin = PictureOrigin(*graphic);
  // With the area starting at 10 and the picture at 15, the shift gives -5, which is clipped to 0.
  // That column is then written at 0 + 15 - 10 = 5 in the lifted picture.
  const cBox source = Intersect(Shift(area, -std::int64_t(origin.x), -std::int64_t(origin.y)),
                                {0, 0, graphic->picture.width, graphic->picture.height});
  if (!source.Empty())
    lifted.CopyRect({std::int32_t(source.l + origin.x - area.l), std::int32_t(source.t + origin.y - area.t)},
                    graphic->picture, ToRect(source));
  // Replaced at the very end, so each refusal above keeps the earlier floating picture and its
  // placement.
  m_floating = std::move(lifted);
  m_floatingPlacement = {std::int32_t(area.l), std::int32_t(area.t), m_floating.width, m_floating.height};
  return true;
}

std::unique_ptr<cMvObjectClipMoveAction> cMvDoc::FloatRegion(cMvObject* object, bool cut, std::uint32_t cutColor) {
  if (!object || !HasRegion(m_region)) return nullptr;
  auto* graphic = dynamic_cast<cMvGraphic*>(object);
  if (!graphic) return nullptr;
  const cBox regionBox = RegionBox(m_region);
  if (Intersect(regionBox, Box(object->GetTransformedBounds(object->GetLocalRect()))).Empty()) return nullptr;

  auto action = std::make_unique<cMvObjectClipMoveAction>(*this);
  // The previous floating picture goes into the action before m_floating is overwritten below.
  if (!m_floating.IsEmpty()) action->SetPicture(m_floating, m_floatingPlacement);
  Morlaven::cMvImage* source = nullptr;
  auto* image = dynamic_cast<Morlaven::cMvImage*>(object);
  // Without a cut an untransformed image is just read, so it can be the source itself. A cut takes
  // the other branch, so the erasing below happens on a copy and the object taken out keeps its
  // pixels.
  if (!cut && image && !image->IsTransformed()) {
    source = image;
  } else {
    std::unique_ptr<cMvObject> copy;
    try {
      if (image) {
        copy = image->Clone();
      } else {
        graphic->GetPicture();  // the look up to date
        // A graphic that is not an image is turned into one here, because the lift and the cut
        // work on plain pixels.
        copy = std::make_unique<Morlaven::cMvImage>(*graphic);
      }
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
    if (!copy) return nullptr;
    // The raw pointer is taken before the swap, as afterwards the unique pointer owns the replaced
    // object instead.
    source = static_cast<Morlaven::cMvImage*>(copy.get());
    BakeObjectTransform(*this, source);
    if (!SwapObject(object, copy)) return nullptr;
    action->SetObjects(source, std::move(copy));  // copy now holds the object taken out
  }

  const cPoint origin = PictureOrigin(*source);
  const cBox area = Intersect(regionBox, PictureBox(*source));
  Painter::cPicture lifted;
  if (!area.Empty() && Fits(area) && lifted.Create32(std::int32_t(area.W()), std::int32_t(area.H()))) {
    for (std::int64_t y = area.t; y < area.b; ++y) {
      // Rows are counted from the region's own corner, so the canvas position is reduced by it.
      // The area lies inside both region and picture, which keeps the pointers in bounds.
      const std::uint8_t* mask = m_region.Row(std::int32_t(y - m_region.y)) + (area.l - m_region.x);
      const std::uint8_t* from = source->picture.PixelAt(std::int32_t(area.l - origin.x), std::int32_t(y - origin.y));
      std::uint8_t* to = lifted.PixelAt(0, std::int32_t(y - area.t));
      for (std::int64_t x = area.l; x < area.r; ++x, ++mask, from += 4, to += 4) {
        if (*mask == 0) {
          to[0] = to[1] = to[2] = to[3] = 0;
          continue;
        }
        // Colour is copied as it is and coverage goes into the alpha alone: a pixel of alpha 200
        // under coverage 128 is lifted with alpha 100.
        to[0] = from[0], to[1] = from[1], to[2] = from[2];
        to[3] = ScaleAlpha(from[3], *mask);
      }
    }
    // Coverage beyond the image's picture is dropped, so the region matches what was lifted. The
    // rectangle is in the region's own coordinates.
    m_region.ClearOutside(ToRect(Shift(area, -std::int64_t(m_region.x), -std::int64_t(m_region.y))));
  }
  m_floating = std::move(lifted);
  m_floatingPlacement = {std::int32_t(area.l), std::int32_t(area.t), m_floating.width, m_floating.height};

  // Runs after the lift, which needs the pixels that are removed here, and is skipped when nothing
  // was lifted so that no content is lost.
  if (cut && !area.Empty() && !m_floating.IsEmpty()) {
    const bool background = dynamic_cast<Morlaven::cMvBackground*>(source) != nullptr;
    const Painter::Color opaque = cutColor | 0xFF000000u;
    for (std::int64_t y = area.t; y < area.b; ++y) {
      const std::uint8_t* mask = m_region.Row(std::int32_t(y - m_region.y)) + (area.l - m_region.x);
      std::uint8_t* px = source->picture.PixelAt(std::int32_t(area.l - origin.x), std::int32_t(y - origin.y));
      for (std::int64_t x = area.l; x < area.r; ++x, ++mask, px += 4) {
        const std::uint8_t b = *mask;
        if (b == 0) continue;
        // A background is painted over with the opaque cut colour in proportion to coverage, while
        // other images lose alpha.
        if (background) {
          Painter::BlendColorWithCoverage(px, opaque, b);
        } else if (px[3] <= b) {
          px[0] = px[1] = px[2] = px[3] = 0;
        } else {
          // Coverage is subtracted, not multiplied: an opaque pixel under coverage 128 keeps 127,
          // and the lifted part has 128. Alpha 200 would keep 72.
          px[3] = std::uint8_t(px[3] - b);
        }
      }
    }
    source->Invalidate();
  }
  return action;
}

bool cMvDoc::MaskFromFloatingPicture(const cMatrix3* given) {
  if (m_floating.IsEmpty()) return false;
  const cMatrix3 m = given ? *given
                           : cMatrix3::Translation(float(m_floatingPlacement.left), float(m_floatingPlacement.top));
  // Inverted before anything else: a failure leaves the region as it was.
  cMatrix3 inverse;
  if (!cMatrix3::Invert(inverse, m)) return false;
  cBox bounds;
  // The bounds must fit int32 in both size and corner, since the mask is created and placed with
  // such values.
  if (!MappedBox(m, {0, 0, m_floating.width, m_floating.height}, bounds) || bounds.Empty() ||
      bounds.W() > INT32_MAX || bounds.H() > INT32_MAX || bounds.l < INT32_MIN || bounds.t < INT32_MIN ||
      bounds.l > INT32_MAX || bounds.t > INT32_MAX)
    return false;
  Painter::cRegionMask made;
  if (!made.Create(std::int32_t(bounds.W()), std::int32_t(bounds.H()))) return false;
  const float w = float(m_floating.width), h = float(m_floating.height);
  // Points outside the picture count as alpha 0, so the samples along the border fade out instead
  // of reading past the pixels.
  auto alphaAt = [&](std::int64_t x, std::int64_t y) -> int {
    if (x < 0 || y < 0 || x >= m_floating.width || y >= m_floating.height) return 0;
    return m_floating.PixelAt(std::int32_t(x), std::int32_t(y))[3];
  };
  for (std::int32_t j = 0; j < made.height; ++j) {
    std::uint8_t* row = made.Row(j);
    for (std::int32_t i = 0; i < made.width; ++i) {
      // Each mask pixel is traced back into the picture, so an enlarging matrix leaves no holes.
      const cPointF p = inverse.Transform(float(bounds.l + i), float(bounds.t + j));
      // The comparisons are negated so that NaN also ends up as 0. The range starts at -1 because
      // a point between -1 and 0 still takes part of its value from column or row 0.
      if (!(p.x >= -1.0f) || !(p.y >= -1.0f) || !(p.x < w) || !(p.y < h)) {
        row[i] = 0;
        continue;
      }
      const float fx = std::floor(p.x), fy = std::floor(p.y);
      // Weights run in sixteenths: p.x = 2.25 gives column 2 a weight of 12 and column 3 a weight
      // of 4. The four products add up to 256, so dividing by 256 keeps 255 at 255.
      const int wx = int((1.0f - (p.x - fx)) * 16.0f), wy = int((1.0f - (p.y - fy)) * 16.0f);
      const std::int64_t x0 = std::int64_t(fx), y0 = std::int64_t(fy);
      const int sum = alphaAt(x0, y0) * wx * wy + alphaAt(x0 + 1, y0) * (16 - wx) * wy +
                      alphaAt(x0, y0 + 1) * wx * (16 - wy) + alphaAt(x0 + 1, y0 + 1) * (16 - wx) * (16 - wy);
      row[i] = std::uint8_t(sum / 256);
    }
  }
  made.x = std::int32_t(bounds.l);
  made.y = std::int32_t(bounds.t);
  made.empty = false;
  // The region is replaced in one step once the new mask is complete. No history entry is made
  // here.
  m_region.MoveFrom(made);
  return true;
}

void cMvDoc::DropFloatingPicture(bool record, const char16_t* label) {
  cMvObject* target = GetEditTarget();
  if (!IsPaintTarget(target) || m_floating.IsEmpty()) return;
  // Without a label the target is painted directly and no undo is recorded. With one, a copy is
  // painted: under record the action also keeps the floating picture, otherwise ReplaceWithCopy
  // does the work.
  if (label) {
    if (record) {
      auto action = std::make_unique<cMvObjectClipMoveAction>(*this);
      action->SetPicture(m_floating, m_floatingPlacement);
      std::unique_ptr<cMvObject> clone;
      try {
        clone = target->Clone();
      } catch (const std::bad_alloc&) {
        return;
      }
      if (!clone) return;
      // SwapObject leaves the replaced object in clone, so the pointer to the new one has to be
      // saved beforehand.
      cMvObject* raw = clone.get();
      if (!SwapObject(target, clone)) return;
      action->SetObjects(raw, std::move(clone));
      RecordDoneAction(std::move(action), label);
      target = raw;
    } else {
      target = ReplaceWithCopy(target, label);
      if (!target) return;
    }
  }
  auto& object = static_cast<cMvPicture&>(*target);
  const cBox placement{m_floatingPlacement.left, m_floatingPlacement.top,
                       std::int64_t(m_floatingPlacement.left) + m_floating.width,
                       std::int64_t(m_floatingPlacement.top) + m_floating.height};
  cBox widen = placement;
  // The region limits how far the picture grows. The drawing below uses no mask.
  if (m_region.HasData()) widen = Intersect(widen, RegionBox(m_region));
  const cBox extent = Union(ContentBox(object, PictureOrigin(object)), widen);
  // Masks are white where nothing was painted: a black margin would hide or
  // select what the picture never covered.
  const bool mask = dynamic_cast<Morlaven::cMvQuickMask*>(target) || dynamic_cast<Morlaven::cMvLayerMask*>(target);
  if (Fits(extent) && Regrow(object, extent, mask ? 0xFFFFFFFFu : 0u) && !object.picture.IsEmpty()) {
    const cPoint origin = PictureOrigin(object);
    Painter::cCanvas canvas(object.picture);
    canvas.mask = nullptr;
    canvas.useMask = 0;
    // Computed from the origin after Regrow. It is negative where the floating picture starts left
    // of or above the object's picture.
    cPoint at{Saturate(placement.l - origin.x), Saturate(placement.t - origin.y)};
    cRect whole{0, 0, m_floating.width, m_floating.height};
    canvas.DrawPictureWithOpacity(at, m_floating, whole, 255);
  }
  // The sums above are 64-bit and may pass the int32 range, so the box is cut to it before ToRect
  // narrows the corners.
  cRect area = ToRect(Intersect(placement, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}));
  if (auto* graphic = dynamic_cast<cMvGraphic*>(target)) {
    graphic->Invalidate();
    graphic->MarkStyleDirty();
    const cRect bounds = graphic->GetBounds(true);
    AddDirtyRect(bounds);
    // The graphic's bounds may reach beyond the dropped rectangle, and both have to be redrawn.
    RectUnionInPlace(area, bounds);
  }
  m_scene->Render(&area, nullptr);
  // Without record the picture goes on floating, so it can be dropped again.
  if (record) {
    m_floating.Free();
  }
  SetModified(true);
}

bool cMvDoc::CopyRegionPicture(Painter::cPicture& out, cRect& placement) {
  if (!HasRegion(m_region)) return false;
  // Has to come before the composite or the object is read, so that waiting changes are not left
  // out of the copy.
  SettlePendingRender(*this);
  const cBox regionBox = RegionBox(m_region);
  Painter::cPicture drawn;
  const Painter::cPicture* source = nullptr;
  cBox sourceBox;
  cBox area;
  if (auto* graphic = dynamic_cast<cMvGraphic*>(GetCurrentObject())) {
    sourceBox = Box(graphic->GetBounds(true));
    area = Intersect(sourceBox, regionBox);
    // The object is drawn over its full bounds and cropped afterwards, so those bounds must fit a
    // picture even when the region is small.
    if (area.Empty() || !Fits(sourceBox) ||
        !drawn.Create32(std::int32_t(sourceBox.W()), std::int32_t(sourceBox.H())))
      return false;
    drawn.Fill(0);
    Painter::cCanvas canvas(drawn);
    // Moves the corner of the bounds to pixel (0, 0): bounds starting at -30 are shifted by +30.
    graphic->DrawTransformed(canvas, cMatrix3::Translation(-float(sourceBox.l), -float(sourceBox.t)), 0, 255);
    source = &drawn;
  } else {
    const Painter::cPicture& composite = m_scene->composite;
    if (composite.IsEmpty()) return false;
    // The composite begins at the canvas corner, so region parts off the canvas fall away in the
    // intersection.
    sourceBox = {0, 0, composite.width, composite.height};
    area = Intersect(sourceBox, regionBox);
    source = &composite;
  }
  if (area.Empty() || !Fits(area)) return false;
  Painter::cPicture made;
  if (!made.Create32(std::int32_t(area.W()), std::int32_t(area.H()))) return false;
  for (std::int64_t y = area.t; y < area.b; ++y) {
    const std::uint8_t* mask = m_region.Row(std::int32_t(y - m_region.y)) + (area.l - m_region.x);
    const std::uint8_t* from = source->PixelAt(std::int32_t(area.l - sourceBox.l), std::int32_t(y - sourceBox.t));
    std::uint8_t* to = made.PixelAt(0, std::int32_t(y - area.t));
    for (std::int64_t x = area.l; x < area.r; ++x, ++mask, from += 4, to += 4) {
      if (*mask == 0) {
        to[0] = to[1] = to[2] = to[3] = 0;
        continue;
      }
      to[0] = from[0], to[1] = from[1], to[2] = from[2];
      // The same rule as in FloatRegion: partial coverage thins the alpha and leaves the colour,
      // so soft region edges survive in the copy.
      to[3] = ScaleAlpha(from[3], *mask);
    }
  }
  // The outputs are written last, so a false return leaves the caller's picture and placement
  // untouched.
  out = std::move(made);
  placement = ToRect(area);
  return true;
}
