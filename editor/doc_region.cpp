// The region (the pixel selection) and the three selection commands that act
// on path points, the region or the objects.
#include <algorithm>
#include <cstdint>

#include "editor/actions/object_apply_actions.h"
#include "editor/actions/scene_actions.h"
#include "editor/doc.h"
#include "editor/doc_host.h"
#include "editor/update_hints.h"
#include "foundation/text_table.h"
#include "raster/canvas.h"
#include "resources/resource_ids.h"

namespace {

// Shows the wait cursor for the length of a scope, early returns included. The host is remembered
// so that begin and end reach the same one, and copying is barred because it would end the wait
// twice.
class cWaitCursor {
 public:
  cWaitCursor() : m_host(GetDocHost()) {
    if (m_host) m_host->BeginWaitCursor();
  }
  ~cWaitCursor() {
    if (m_host) m_host->EndWaitCursor();
  }
  cWaitCursor(const cWaitCursor&) = delete;
  cWaitCursor& operator=(const cWaitCursor&) = delete;

 private:
  cMvDocHost* m_host;
};

// Null when there is no host or no current tool. A non-null result therefore means that GetDocHost
// can be used as well.
cMvDocTool* CurrentTool() { return GetDocHost() ? GetDocHost()->GetCurrentTool() : nullptr; }

bool IsRegionToolId(std::int32_t id) {
  // The range test relies on the command ids from AUTO to RECT being consecutive; an id inserted
  // between them would count as a region tool.
  return (id >= ID_TOOL_REGION_AUTO && id <= ID_TOOL_REGION_RECT) || id == ID_TOOL_REGION_LASSO ||
         id == ID_TOOL_REGION_SHAPE;
}

bool RegionToolCurrent() {
  cMvDocTool* tool = CurrentTool();
  return tool && IsRegionToolId(tool->GetCommandId());
}

// Tools that paint pixels, and the browse tool: for them Select All means the canvas,
// as a user painting expects, not every layer.
bool PixelToolCurrent() {
  if (!GetDocHost()) return false;
  switch (GetDocHost()->GetCurrentToolId()) {
    case ID_TOOL_BRUSH: case ID_TOOL_ERASER: case ID_TOOL_SPRAY: case ID_TOOL_CLONE_BRUSH: case ID_TOOL_ENHANCE:
    case ID_TOOL_RESTORE: case ID_TOOL_FLOOD_FILL: case ID_TOOL_GRADATION_FILL: case ID_TOOL_BROWSE:
      return true;
    default:
      return false;
  }
}

bool PathToolCurrent() {
  cMvDocTool* tool = CurrentTool();
  return tool && tool->IsPathTool();
}

std::int32_t Saturate(std::int64_t v) { return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

void cMvDoc::CombineRegion(const Painter::cRegionMask& region, bool add, bool subtract) {
  Painter::cRegionMask result;
  // Both flags together mean intersection, so this case has to be tested before either flag alone.
  if (add && subtract)
    Painter::cRegionMask::Intersect(result, m_region, region);
  else if (add)
    Painter::cRegionMask::Union(result, m_region, region);
  else if (subtract)
    Painter::cRegionMask::Subtract(result, m_region, region);
  else
    CopyRegion(result, region);
  // The region is not written here: the combined mask goes to the action, which makes the change
  // part of the history.
  AddAction(std::make_unique<cMvMaskReplaceAction>(*this, result), GetUIText(IDS_ACTION_SELECT_PIXELS));
  UpdateAllViews(nullptr, MvHint::kRegion, nullptr);
}

void cMvDoc::SelectAllRegion() {
  const std::int32_t w = m_scene->width, h = m_scene->height;
  // The buffer is reused when it already has the canvas size. Otherwise the old one is released
  // first, so a failed Create leaves no region.
  if (!m_region.HasData() || m_region.width != w || m_region.height != h) {
    m_region.Release();
    if (!m_region.Create(w, h)) return;
  }
  // A reused mask may have been placed elsewhere and has to be brought back to the canvas corner.
  m_region.x = m_region.y = 0;
  for (std::int32_t y = 0; y < h; ++y) std::fill_n(m_region.Row(y), w, std::uint8_t(255));
  m_region.empty = false;
  UpdateAllViews(nullptr, MvHint::kRegion, nullptr);
}

void cMvDoc::ClearRegion() {
  // A pending drag has to be finished before the region goes. The transform tool is ended by
  // switching tools, others by committing.
  if (cMvDocTool* tool = CurrentTool()) {
    if (tool->GetCommandId() == ID_TOOL_TRANSFORM)
      GetDocHost()->SelectTool(ID_TOOL_REGION);
    else
      tool->CommitObjectDrag();
  }
  // Dropped before the region is cleared, because DropFloatingPicture still uses the region to
  // limit the picture's growth.
  if (!m_floating.IsEmpty()) DropFloatingPicture(true, GetUIText(IDS_ACTION_DESELECT));
  if (!m_region.HasData()) return;
  Painter::cRegionMask none;
  none.empty = true;
  AddAction(std::make_unique<cMvMaskReplaceAction>(*this, none), GetUIText(IDS_ACTION_DESELECT));
  UpdateAllViews(nullptr, MvHint::kContent | MvHint::kRegion | MvHint::kSelection | MvHint::kRect, nullptr);
}

void cMvDoc::InvertRegion() {
  const std::int32_t w = m_scene->width, h = m_scene->height;
  Painter::cRegionMask inverted;
  // Starts from a fully selected canvas and takes the region away, so without a region the result
  // is everything.
  if (!inverted.CreateFilled(w, h, 255)) return;
  if (m_region.HasData())
    inverted.SubtractFrom({m_region.x, m_region.y}, m_region, {0, 0, m_region.width, m_region.height});
  inverted.x = inverted.y = 0;
  // Inverting a region that covered the whole canvas leaves nothing, and the flag must say so.
  inverted.empty = inverted.IsEmpty();
  m_region.MoveFrom(inverted);
  UpdateAllViews(nullptr, MvHint::kRegion, nullptr);
}

void cMvDoc::SoftenRegion() {
  if (!m_region.HasData()) return;
  cWaitCursor wait;
  // A negative setting softens nothing.
  const std::int64_t r = std::max<std::int32_t>(0, GetDocHost() ? GetDocHost()->GetRegionSoftenRadius() : 0);
  // Room for the blur to spread on each side: width 100 with radius 5 becomes 110. The sum is
  // 64-bit, so the test below sees the true size.
  const std::int64_t w = m_region.width + 2 * r, h = m_region.height + 2 * r;
  if (w > INT32_MAX || h > INT32_MAX) return;
  Painter::cChannel padded;
  if (!padded.CreateFilled(std::int32_t(w), std::int32_t(h), 0)) return;
  padded.CopyAt({std::int32_t(r), std::int32_t(r)}, m_region);
  Painter::cRegionMask softened;
  if (!softened.Create(std::int32_t(w), std::int32_t(h))) return;
  softened.GaussianBlurFrom({0, 0}, padded, std::int32_t(r));
  // The mask grew by r at the left and top, so it moves back by r to keep its centre: x 20 with
  // radius 5 becomes 15.
  softened.x = Saturate(m_region.x - r);
  softened.y = Saturate(m_region.y - r);
  softened.empty = false;
  m_region.MoveFrom(softened);
  UpdateAllViews(nullptr, MvHint::kRegion, nullptr);
}

bool cMvDoc::SelectAlpha() {
  auto* graphic = dynamic_cast<Morlaven::cMvGraphic*>(GetCurrentObject());
  if (!graphic) return false;
  Painter::cRegionMask alpha;
  // An object without an alpha mask leaves the region alone, yet the method still returns true,
  // since false stands for no current graphic.
  if (graphic->GetAlphaMask(alpha) && alpha.HasData()) {
    CombineRegion(alpha, false, false);
    if (cMvDocHost* host = GetDocHost()) host->RefreshPreviewPanel();
  }
  return true;
}

void cMvDoc::ClearRegionPixels(Morlaven::cMvImage* image) {
  if (!image || image->picture.IsEmpty()) return;
  // Canvas position of the picture's first pixel: position 30 with offset -4 gives 26, so a region
  // at x 50 gets maskX 24.
  const std::int64_t ox = std::int64_t(image->transform.position.x) + image->pictureOffset.x;
  const std::int64_t oy = std::int64_t(image->transform.position.y) + image->pictureOffset.y;
  Painter::cCanvas canvas(image->picture);
  canvas.mask = &m_region;
  canvas.maskX = Saturate(m_region.x - ox);
  canvas.maskY = Saturate(m_region.y - oy);
  // Without a region a background is filled completely, whereas another image is left unerased by
  // the test further down.
  canvas.useMask = m_region.HasData() ? 1 : 0;
  if (dynamic_cast<Morlaven::cMvBackground*>(image)) {
    // The alpha is forced to opaque, so a background does not become transparent. White stands in
    // when there is no host.
    const std::uint32_t color = (GetDocHost() ? GetDocHost()->GetEraseColor() : 0xFFFFFFFFu) | 0xFF000000u;
    cRect whole{0, 0, image->picture.width, image->picture.height};
    canvas.FillRect(whole, color);
    image->Invalidate();
  } else {
    cRect area{canvas.maskX, canvas.maskY, Saturate(std::int64_t(canvas.maskX) + m_region.width),
               Saturate(std::int64_t(canvas.maskY) + m_region.height)};
    if (m_region.HasData()) canvas.EraseRect(area, 0xFF000000u);
    image->Invalidate();
    // Trimming follows the erase, as the content may have become smaller. The background branch
    // keeps its size.
    image->TrimToContent();
  }
  const cRect placed = m_region.PlacedBounds();
  if (!RectIsEmpty(placed)) m_scene->Render(&placed, nullptr);
}

void cMvDoc::SelectAllCommand() {
  // The order decides what is selected: text in the tool first, then path points, then pixels, and
  // objects last.
  if (cMvDocTool* tool = CurrentTool(); tool && tool->SelectAllText()) return;
  if (PathToolCurrent()) {
    CurrentTool()->SelectAllPoints();
  } else if (RegionToolCurrent() || PixelToolCurrent() || !m_region.empty) {
    SelectAllRegion();
  } else {
    SelectAllObjects(false, false);
    UpdateAllViews(nullptr, MvHint::kSelection, nullptr);
  }
}

void cMvDoc::DeselectCommand() {
  if (PathToolCurrent()) {
    CurrentTool()->DeselectPoints();
  } else if (RegionToolCurrent() || !m_region.empty) {
    ClearRegion();
  } else {
    m_selection.clear();
    m_pathPoints.clear();
    UpdateAllViews(nullptr, MvHint::kSelection, nullptr);
  }
}

void cMvDoc::InvertSelectionCommand() {
  if (PathToolCurrent()) {
    CurrentTool()->InvertPointSelection();
  } else if (RegionToolCurrent() || !m_region.empty) {
    // The same order as in DeselectCommand, so both commands act on the same kind of selection.
    InvertRegion();
  } else {
    InvertObjectSelection();
  }
}
