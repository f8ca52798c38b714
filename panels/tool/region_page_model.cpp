/*
 * Carries out the region pages' work on a document. Stroking and filling turn a mask into coloured
 * pixels in the document's stroke picture and commit that to the canvas; modifying works on a copy
 * of the region and records the copy as an action. The document's own mask is thus never edited in
 * place here. A wait cursor is held for the length of each such operation.
 */
#include "panels/tool/region_page_model.h"

#include <memory>

#include "editor/actions/scene_actions.h"
#include "editor/doc.h"
#include "editor/doc_host.h"
#include "editor/update_hints.h"
#include "raster/picture.h"
#include "raster/region_mask.h"
#include "resources/resource_ids.h"
#include "foundation/text_table.h"

namespace RegionPages {

namespace {

// Copies the region's bytes and placement (the document's region stays as it is).
bool CopyRegion(const Painter::cRegionMask& from, Painter::cRegionMask& to) {
  if (!from.HasData()) return false;
  to.Assign(from);
  // Assign reports nothing here, so a copy that did not come about is recognised by its missing
  // data.
  if (!to.HasData()) return false;
  to.x = from.x;
  to.y = from.y;
  to.empty = from.empty;
  return true;
}

// Ties the wait cursor to a scope, so every early return ends it too. Without a host it does
// nothing.
class cWaitScope {
 public:
  cWaitScope() {
    if (cMvDocHost* host = GetDocHost()) host->BeginWaitCursor();
  }
  ~cWaitScope() {
    if (cMvDocHost* host = GetDocHost()) host->EndWaitCursor();
  }
};

// Paints the stroke picture through the channel placed at its offset, then commits it
// over the canvas.
bool PaintThrough(cMvDoc& document, const Painter::cRegionMask& channel, std::uint32_t argb, std::int32_t blendMode) {
  if (!document.GetPaintTarget(true)) return false;
  Painter::cPicture& stroke = document.GetStrokePicture();
  if (stroke.IsEmpty()) return false;
  // The stroke picture is shared by the document, so it is cleared before use and again after the
  // commit, whether or not that succeeded.
  stroke.Fill(0);
  if (channel.HasData() && !channel.empty)
    stroke.FillThroughChannel({channel.x, channel.y}, argb, channel, {0, 0, channel.width, channel.height});
  const auto& scene = document.GetScene();
  const bool done = document.CommitStroke({0, 0, scene.width, scene.height}, GetUIText(IDS_ACTION_FLOOD_FILL),
                                          blendMode, 255, false);
  stroke.Fill(0);
  if (done) document.UpdateAllViews(nullptr, MvHint::kPixels, nullptr);
  return done;
}

bool HasUsableRegion(cMvDoc* document) {
  return document && !document->GetRegion().empty && document->GetRegion().HasData();
}

}  // namespace

bool StrokeRegion(cMvDoc* document, std::int32_t width, std::uint32_t argb, std::int32_t blendMode) {
  if (!HasUsableRegion(document)) return false;
  const cWaitScope wait;
  Painter::cRegionMask a, b, band;
  // Two copies are needed: b is shrunk while a keeps the full shape to subtract it from.
  if (!CopyRegion(document->GetRegion(), a) || !CopyRegion(a, b)) return false;
  // With a 20 by 20 square and width 3, b keeps the inner 14 by 14 and the subtraction leaves a
  // ring 3 pixels wide.
  b.Shrink(width);
  // A region the shrink removes whole is painted whole.
  if (b.HasData() && !b.empty)
    Painter::cRegionMask::Subtract(band, a, b);
  else
    band.MoveFrom(a);
  return PaintThrough(*document, band, argb, blendMode);
}

bool FillRegion(cMvDoc* document, std::uint32_t argb, std::int32_t blendMode) {
  if (!HasUsableRegion(document)) return false;
  const cWaitScope wait;
  return PaintThrough(*document, document->GetRegion(), argb, blendMode);
}

bool ModifyRegion(cMvDoc* document, Modify kind, std::int32_t value, const char16_t* label) {
  if (!document) return false;
  const cWaitScope wait;
  Painter::cRegionMask changed;
  CopyRegion(document->GetRegion(), changed);
  if (changed.HasData() && !changed.empty) {
    switch (kind) {
      case Modify::Expand: changed.Grow(value); break;
      case Modify::Contract: changed.Shrink(value); break;
      case Modify::Border: changed.Border(value); break;
    }
  }
  // Shrinking can leave a mask that has data but selects nothing. The flag must then be set by
  // hand, because the checks in this code read the flag and not the pixels.
  if (changed.HasData() && changed.IsEmpty()) changed.empty = true;
  // The action receives the finished mask, so the change and its undo are one step. A null label
  // becomes an empty one.
  document->AddAction(std::make_unique<cMvMaskReplaceAction>(*document, changed), label ? label : u"");
  document->UpdateAllViews(nullptr, MvHint::kRegion, nullptr);
  return true;
}

bool HasSelectedRegion(cMvDoc* document) {
  if (!document) return false;
  const Painter::cRegionMask& region = document->GetRegion();
  if (region.empty || !region.HasData()) return false;
  return region.width > 0 && region.height > 0;
}

std::int32_t ModeTextId(std::int32_t mode) {
  switch (mode) {
    case 1: return IDS_NEW_SELECTION;
    case 3: return IDS_ADD_SELECTION;
    case 4: return IDS_SUBTRACT_SELECTION;
    case 5: return IDS_INTERSECT_SELECTION;
    default: return 0;
  }
}

}  // namespace RegionPages
