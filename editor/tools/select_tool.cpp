/*
 * Lets the user pick, rubber-band and transform objects on the canvas, by mouse or keyboard,
 * through a transform box drawn round the selection. A press chooses a drag kind and a hit kind, a
 * move beyond the start point turns a press into a transform, and the release records the undo
 * entry and refreshes the views. Transform steps do not build on one another: the box is reset,
 * the objects are put back from the saved placements, and they are then mapped from the reference
 * box to the live box, so rounding does not add up. The reference box and the saved placements
 * must therefore describe the same moment, which is why they are taken together. Around this run a
 * view-scale preview, a layer cache and a background render, which timers, paints and document
 * changes bring to an end in a fixed order.
 */
#include "editor/tools/select_tool.h"

#include <cmath>
#include <cstdlib>

#include "document/picture_object.h"
#include "document/shape.h"
#include "document/text/text.h"
#include "editor/background_render.h"
#include "editor/doc.h"
#include "editor/tools/handle_size.h"
#include "editor/update_hints.h"
#include "foundation/text_table.h"
#include "resources/resource_ids.h"

namespace {

using Morlaven::cMvObject;
using Morlaven::cMvTransform;

// These are Windows virtual-key codes, the values that arrive as key in OnKeyDown and OnKeyUp.
constexpr std::uint32_t kKeyTab = 9, kKeyEnter = 13, kKeyShift = 16, kKeyControl = 17, kKeyMenu = 18,
                        kKeyEscape = 27, kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40, kKeyF2 = 113;
// These are the bits of the Windows mouse-message key state. That state has no bit for Alt, so Alt
// is asked for through KeyDown instead.
constexpr std::uint32_t kFlagShift = 4, kFlagControl = 8;
// These are the numeric ids of the standard Windows cursors.
constexpr std::int32_t kIdcSizeAll = 32646, kIdcSizeWE = 32644, kIdcSizeNS = 32645, kIdcSizeNWSE = 32642,
                       kIdcSizeNESW = 32643, kIdcCross = 32515;

// The type tests accept null and answer false for it, so the result of a lookup can be passed in
// unchecked.
bool IsBackground(const cMvObject* o) { return o && o->TypeNumber() == Morlaven::kMvTypeBackground; }
bool IsGroup(const cMvObject* o) { return o && o->TypeNumber() == Morlaven::kMvTypeGroup; }
bool IsText(const cMvObject* o) { return o && o->TypeNumber() == Morlaven::kMvTypeText; }
bool IsPath(const cMvObject* o) { return o && o->TypeNumber() == Morlaven::kMvTypePath; }
// This goes by class rather than by type number, so anything derived from cMvShape passes.
bool IsShapeKind(const cMvObject* o) { return dynamic_cast<const Morlaven::cMvShape*>(o) != nullptr; }

bool KeyDown(std::uint32_t key) { return GetToolHost().IsKeyDown(std::int32_t(key)); }

float Width(const cRect& r) { return float(r.right - r.left); }
float Height(const cRect& r) { return float(r.bottom - r.top); }

cRect Normalised(cPoint a, cPoint b) {
  cRect r{a.x, a.y, b.x, b.y};
  RectNormalize(r);
  return r;
}

// A component below 1 in magnitude becomes 1 with its sign (+1 for 0).
float AtLeastOne(float v) {
  // Keeping the sign keeps a mirrored object mirrored: -0.3 becomes -1, while 0.3 and 0 become 1.
  if (std::fabs(v) >= 1.0f) return v;
  return v < 0.0f ? -1.0f : 1.0f;
}

}  // namespace

std::uint32_t SelectionAccentColor() { return 0xFF0066CCu; }

namespace {
// Both hooks start empty, so each caller tests them before the call.
tBeginTextEdit g_beginTextEdit;
tBeginTextEditSelected g_beginTextEditSelected;
}  // namespace

// The one shared style is built at the first call. OnDocumentChanged fills it from the selected
// text.
cTextToolStyle& TextToolStyle() {
  static cTextToolStyle style;
  return style;
}

void SetBeginTextEditHook(tBeginTextEdit hook) { g_beginTextEdit = std::move(hook); }
void SetBeginTextEditSelectedHook(tBeginTextEditSelected hook) { g_beginTextEditSelected = std::move(hook); }

// Handle kinds come in ranges: 3 to 10 resize, 11 to 18 rotate and 24 to 27 shear. Whatever falls
// outside them, such as 1 and 2 for a plain move, gets the move label.
const char16_t* ActionLabelForHandle(std::int32_t kind) {
  if (kind >= 3 && kind <= 10) return GetUIText(IDS_ACTION_SIZE);
  if (kind >= 11 && kind <= 18) return GetUIText(IDS_ACTION_ROTATE);
  if (kind >= 24 && kind <= 27) return GetUIText(IDS_SHEAR);
  return GetUIText(IDS_ACTION_MOVE);
}

// Carries one object from the placement of box m_from to that of m_to: its position goes back
// through the old matrix into box coordinates, is scaled by the ratio of the two rectangles and
// goes out through the new matrix. Groups are not moved themselves; callers bring their bounds up
// to date with UpdateGroupBounds afterwards. The result is true in every case, also for a skipped
// object.
bool cObjectPlacementAdjustMethod::Visit(cMvObject* object) {
  if (!object || IsBackground(object) || object->locked || IsGroup(object)) return true;
  RectUnionInPlace(m_bounds, object->GetBounds(false));
  const cTransformBox& f = m_from;
  const cTransformBox& t = m_to;
  const float fw = Width(f.rect), fh = Height(f.rect), tw = Width(t.rect), th = Height(t.rect);
  // A box without width or height cannot give a ratio. Dividing by it is avoided, and the position
  // is then carried by the matrices alone.
  const bool fromHasSize = fw != 0.0f && fh != 0.0f;

  cPointF p{float(object->transform.position.x), float(object->transform.position.y)};
  cMatrix3 inverse;
  if (cMatrix3::Invert(inverse, f.matrix)) p = inverse.Transform(p.x, p.y);
  if (fromHasSize) {
    // With an old box 0 to 100 wide and a new one 0 to 150, a local x of 40 becomes 40 * 150 / 100
    // = 60.
    p.x = (p.x - float(f.rect.left)) * tw / fw + float(t.rect.left);
    p.y = (p.y - float(f.rect.top)) * th / fh + float(t.rect.top);
  }
  const cPointF moved = t.matrix.Transform(p.x, p.y);
  // Adding a half and taking the floor rounds halves upwards on both sides of zero (2.5 to 3, -2.5
  // to -2), so objects moved by the same amount round alike wherever they stand.
  const std::int32_t nx = std::int32_t(std::floor(moved.x + 0.5f));
  const std::int32_t ny = std::int32_t(std::floor(moved.y + 0.5f));

  if (fw != tw || fh != th) {
    const float rx = fromHasSize ? tw / fw : 1.0f, ry = fromHasSize ? th / fh : 1.0f;
    auto* picture = dynamic_cast<Morlaven::cMvPicture*>(object);
    auto* graphic = dynamic_cast<Morlaven::cMvGraphic*>(object);
    if (!graphic) {
      if (fromHasSize) object->SetScale(rx, ry);
    } else if (m_scaleOnly || object->TypeNumber() == Morlaven::kMvTypeImage || IsPath(object)) {
      const cPoint size = picture->GetPictureSize();
      const cPointF s = object->transform.scale;
      // A picture 200 wide at scale 0.5 shows 100 wide; a ratio of 1.5 makes that 150, so the new
      // scale is 150 / 200 = 0.75.
      float w = float(size.x) * s.x, h = float(size.y) * s.y;
      if (w != 0.0f && h != 0.0f) {
        // At least one pixel must remain: a scale of exactly 0 would fail the test above from then
        // on, and the object could not be resized back.
        w = AtLeastOne(w * rx);
        h = AtLeastOne(h * ry);
        object->SetScale(w / float(size.x), h / float(size.y));
      }
    } else {
      const cPoint size = picture->GetPictureSize();
      const cPointF s = object->transform.scale;
      float w = std::fabs(float(size.x) * s.x) * rx, h = std::fabs(float(size.y) * s.y) * ry;
      // A size that truncates to zero is raised by one before rounding, so 0.4 becomes 1.4 and
      // ends as 1. The test after rounding catches what still comes to zero, such as -0.8, which
      // becomes 0.2, rounds to 0 and is then set to 1.
      if (std::trunc(w) == 0.0f) w += 1.0f;
      if (std::trunc(h) == 0.0f) h += 1.0f;
      std::int32_t iw = std::int32_t(std::floor(w + 0.5f)), ih = std::int32_t(std::floor(h + 0.5f));
      if (iw == 0) iw = w < 0.0f ? -1 : 1;
      if (ih == 0) ih = h < 0.0f ? -1 : 1;
      graphic->SetSize(iw, ih);
    }
  }
  object->SetPosition(nx, ny);
  // The change of the box is added to the object's own value rather than assigned, so objects of a
  // joint selection keep their differences: with the box turned by 0.1, angles of 0.2 and 0.5
  // become 0.3 and 0.6. Scale and skew below work the same way.
  if (t.placement.angle != f.placement.angle)
    object->SetAngle(object->transform.angle + (t.placement.angle - f.placement.angle));
  if (t.placement.scale != f.placement.scale)
    object->SetScale(object->transform.scale.x + (t.placement.scale.x - f.placement.scale.x),
                     object->transform.scale.y + (t.placement.scale.y - f.placement.scale.y));
  if (t.placement.skew != f.placement.skew)
    object->SetSkew(object->transform.skew.x + (t.placement.skew.x - f.placement.skew.x),
                    object->transform.skew.y + (t.placement.skew.y - f.placement.skew.y));
  object->UpdateMatrix();
  // Together with the union at the top, m_bounds now covers both where the object was and where it
  // is, which is the area a caller has to repaint.
  RectUnionInPlace(m_bounds, object->GetBounds(false));
  return true;
}

cSelectTool::cSelectTool() {
  m_referenceBox.flags = 0xFFFFFFFFu;
  m_pressBox.flags = 0xFFFFFFFFu;
  m_box.flags = kLiveBoxFlags;
}

cPoint cSelectTool::HandleMetric() { return MainFrame::GetHandleSizeInUse(); }

// Fits the box to the given objects. A single object lends the box its own transform and local
// rectangle, so the box turns with it; several get an upright box at scale 1 round their joint
// frame. With centred false the present centre is kept, so a pivot the user has moved survives.
void cSelectTool::SetUpBox(const Morlaven::cMvObjects::tList& objects, bool centred) {
  if (objects.size() == 1) {
    cMvObject* object = objects.front();
    const cRect local = object->GetLocalRect();
    cPoint centre = m_box.placement.position;
    if (centred) {
      const cRect b = object->GetTransformedBounds(local);
      centre = {(b.left + b.right) / 2, (b.top + b.bottom) / 2};
    }
    m_box.SetFromPlacement(object->transform, centre, local);
  } else {
    const cRect b = Morlaven::cMvObjects::GetTransformedFrameBounds(objects);
    const cPoint centre = centred ? cPoint{(b.left + b.right) / 2, (b.top + b.bottom) / 2} : m_box.placement.position;
    // The box rectangle starts at zero and the position carries the offset: a frame from (10, 20)
    // to (110, 70) gives position (10, 20) and rectangle 0, 0, 100, 50.
    m_box.SetUp({b.left, b.top}, 0.0f, {1.0f, 1.0f}, centre, {0, 0, b.right - b.left, b.bottom - b.top});
  }
  // FollowBox measures each later change from this copy.
  m_referenceBox = m_box;
}

// Takes the saved placements and the box from the same state of the selection. Refreshing one
// without the other would make RestoreSavedPlacements followed by FollowBox put objects in the
// wrong place.
void cSelectTool::ResetBox(bool centred) {
  if (!m_doc) return;
  // Entries of an earlier selection must go first, since RestoreSavedPlacements takes a non-empty
  // list as valid for the present one.
  m_savedPlacements.clear();
  cObjectPlacementBackupMethod backup(m_savedPlacements);
  Morlaven::cMvObjects::ForEach(m_doc->GetSelection(), backup);
  SetUpBox(m_doc->GetSelection(), centred);
}

void cSelectTool::RestoreSavedPlacements() {
  if (!m_doc) return;
  if (!m_savedPlacements.empty()) {
    cObjectPlacementRestoreMethod restore(m_savedPlacements, *m_doc);
    Morlaven::cMvObjects::ForEach(m_doc->GetSelection(), restore);
  }
  // Group bounds follow from their members, so they are computed again after the members have gone
  // back.
  m_doc->UpdateGroupBounds();
}

// True while a new path is being drawn or when one path alone is selected; a path among several
// objects is handled as an ordinary object.
bool cSelectTool::IsEditingPath() const {
  if (m_newPath) return true;
  return m_doc && m_doc->GetSelection().size() == 1 && IsPath(m_doc->GetSelection().front());
}

// Called before the selection changes, while the groups that are about to leave it can still be
// found there. The cast rests on the type number tested by IsGroup.
void cSelectTool::RefreshSelectedGroups() {
  if (!m_doc) return;
  for (cMvObject* object : m_doc->GetSelection())
    if (IsGroup(object)) static_cast<Morlaven::cMvGroup*>(object)->UpdateBounds();
}

// Maps the selection from m_referenceBox to m_box and returns the area covered before and after.
// The objects must stand at their saved placements when this runs, because the mapping starts from
// the reference box and not from the last step; hence the calls to RestoreSavedPlacements ahead of
// it.
cRect cSelectTool::FollowBox(bool scaleOnly) {
  cObjectPlacementAdjustMethod adjust(m_referenceBox, m_box, scaleOnly);
  if (m_doc) Morlaven::cMvObjects::ForEach(m_doc->GetSelection(), adjust);
  return adjust.Bounds();
}

cRect cSelectTool::SelectionBounds() {
  return m_doc ? Morlaven::cMvObjects::GetBounds(m_doc->GetSelection(), false) : cRect{};
}

cRect cSelectTool::BoxBounds() const {
  cRect r;
  m_box.GetBounds(r);
  return r;
}

// Handles reach beyond the box itself, so the area is grown by half a handle; without that, parts
// of them would stay on screen. The rectangle is taken by value, and the caller's own stays
// unchanged.
void cSelectTool::InvalidateArea(cRect r, bool add) {
  cRect margin;
  GetHandleHalfSize(m_box, margin, HandleMetric());
  InvalidateRects(r, margin, add);
}

void cSelectTool::InvalidateBoxArea(bool add) { InvalidateArea(BoxBounds(), add); }

// Starts a drag at a point in canvas coordinates, so scrolling the view during the drag does not
// alter the offset measured from it. Without a view the drag state is set, but neither the mouse
// nor the timer is taken.
void cSelectTool::StartCapture(cPoint canvas) {
  m_drag.active = 1;
  m_drag.mode = 0;
  m_drag.start = m_drag.current = canvas;
  m_drag.moved = 0;
  if (!m_view) return;
  m_drag.owner = m_view->GetToolWindow();
  CaptureToolMouse(m_drag.owner, true);
  m_view->SetToolTimer(kAutoScrollTimer, 100);
}

// Clears the active flag and leaves the drag kind and the start and current points alone, because
// OnLButtonUp and CancelTransformDrag still read them after this call.
void cSelectTool::EndCapture() {
  m_drag.active = 0;
  CaptureToolMouse(m_drag.owner, false);
  if (m_view) m_view->KillToolTimer(kAutoScrollTimer);
}

// With fromView set, this tool's view is named as the sender; otherwise the sender is null.
void cSelectTool::UpdateViews(std::uint32_t hints, bool fromView) {
  if (m_doc) m_doc->UpdateAllViews(fromView ? dynamic_cast<Pattern::cView*>(m_view) : nullptr, hints, nullptr);
}

void cSelectTool::Activate() {
  if (m_view) m_view->InvalidateToolWindow(nullptr, true);
  m_contentDrag = 0;
  if (m_doc) {
    // Bit 0x20 stands for a changed selection throughout this tool, so this call rebuilds the box
    // and the saved placements for the document at hand.
    OnDocumentChanged(nullptr, 0x20, nullptr);
    return;
  }
  const cRect local = m_box.rect;
  m_box.placement = Morlaven::cMvTransform{};
  m_box.rect = local;
  m_box.RebuildMatrix();
}

// Samples and a render ahead belong to the old document, so they are given up while m_doc still
// points to it; the base class is told last.
void cSelectTool::SetDocument(cMvDoc* document) {
  if (document != m_doc) {
    m_viewPreview.Forget();
    if (m_doc) DropRenderAhead(*m_doc);
  }
  cTool::SetDocument(document);
}

void cSelectTool::Deactivate() {
  if (m_doc) DropRenderAhead(*m_doc);
  if (m_view) m_view->KillToolTimer(kRestTimer);
  m_layerCache.End();
  // A pending render is put in and the other views are told while the document and the view can
  // still be reached, so this comes ahead of the base class call. Without a document FinishRelease
  // leaves m_releaseUntold set, which is why it is cleared separately.
  FinishRelease(true);
  m_releaseUntold = false;
  m_viewPreview.Forget();
  m_dragComposite.Free();
  m_painted = false;
  cTool::Deactivate();
}

void cSelectTool::DrawObject(Painter::cCanvas& target, cMvObject& object) {
  // The tool's own ways of drawing the edit target and the quick mask stay.
  const bool special = m_doc && ((&object == m_doc->GetEditTarget() &&
                                  (m_doc->IsQuickMaskMode() || !m_doc->GetFloatingPicture().IsEmpty())) ||
                                 m_doc->GetScene().quickMask.get() == &object);
  // The cache serves a running transform drag. When it has nothing for this object, Draw returns
  // false and the base class draws it in the ordinary way.
  if (!special && m_drag.active && m_dragKind == kDragTransform && m_layerCache.Draw(target, object)) return;
  cTool::DrawObject(target, object);
}

// Tells whether the tool has anything to show over the view. A background alone does not count,
// since HitTestBox gives a lone background no handles either.
bool cSelectTool::DrawsOverView() {
  if (!m_view || !m_doc) return false;
  if (m_drag.active || HasPendingAction() || !m_doc->GetFloatingPicture().IsEmpty() || IsEditingPath()) return true;
  for (Morlaven::cMvObject* object : m_doc->GetSelection())
    if (object->TypeNumber() != Morlaven::kMvTypeBackground) return true;
  const Morlaven::cMvObject* current = m_doc->GetCurrentObject();
  return current && current->TypeNumber() != Morlaven::kMvTypeBackground;
}

// Returns true when the preview has drawn the content, and false when the caller is to show the
// composite. It also notes the mapping and view rectangle of the paint, which sampling and the
// release later compare with.
bool cSelectTool::DrawContentInScene(Painter::cPicture& buffer, const cRect& clip, const cCoordMapping& mapping,
                                     const cRect& viewRect) {
  // Only this tool's view, with the mapping the drag runs in; others show the composite.
  if (!m_view || !(mapping == m_view->GetToolMapping())) return false;
  m_painted = true;
  m_paintedMapping = mapping;
  m_paintedViewRect = viewRect;
  // After a release the preview stays on screen until the worker's render is in, so the object
  // does not jump back for a moment.
  if (m_releasePending) {
    // Another view rectangle or mapping waits for the composite instead of sampling anew.
    if (m_viewPreview.BuiltFor(mapping, viewRect) && m_viewPreview.Draw(buffer, clip, mapping, viewRect)) return true;
    // False, because this runs inside a paint: the other views are told later by the release
    // timer.
    FinishRelease(false);
    return false;
  }
  if (!m_drag.active) {
    // Painted first, or again after an edit: what a press would sample, ahead.
    SampleAheadWhileIdle();
    return false;
  }
  if (!m_viewPreview.Active() || m_dragKind != kDragTransform) return false;
  if (m_viewPreview.Draw(buffer, clip, mapping, viewRect)) return true;
  m_dragComposite.Free();  // the view renders the composite now: no copy of it for the share
  return false;
}

// Notes what the composite looked like before the first move: its dirty area, where the selected
// objects were drawn, and a share of its pixels. It has to run before an object moves. If it
// returns early, m_dragComposite stays empty, and DragReleaseArea then reports that it has no
// answer.
void cSelectTool::KeepDragStart() {
  m_dragComposite.Free();
  m_dragDrawn.clear();
  if (!m_doc || !m_painted || !m_viewPreview.BuiltFor(m_paintedMapping, m_paintedViewRect)) return;
  const cMvDoc::cDirtyArea dirty = m_doc->GetDirtyArea();
  m_dragDirtyRect = dirty.rect;
  m_dragDirtyParts = dirty.parts;
  m_dragDirtyWhole = dirty.whole;
  for (cMvObject* object : m_doc->GetSelection()) {
    const cRect r = object->GetBounds(true);
    if (!RectIsEmpty(r)) m_dragDrawn.push_back(r);
  }
  // The picture shares the composite's buffer instead of copying pixels, so comparing buffers
  // later shows whether the composite was replaced or written during the drag.
  m_dragComposite.Assign(m_doc->GetScene().composite);
}

// Works out the smallest area that has to be rendered for the selection as it stands now. On
// false, area is untouched and the document's full dirty area has to be used.
bool cSelectTool::DragReleaseArea(cMvDoc::cDirtyArea& area) {
  const Painter::cPicture& composite = m_doc->GetScene().composite;
  if (!m_dragComposite.Buffer() || m_dragComposite.Buffer() != composite.Buffer()) return false;
  // The composite is as the drag found it: it differs from the scene only in
  // the dirty area of then and where the moved objects were drawn and are now
  // (each grown as a move's own invalidation grows it). The document adds them
  // up; its own dirty area goes back after.
  cMvDoc::cDirtyArea now = m_doc->GetDirtyArea();
  m_doc->SetDirtyArea({m_dragDirtyRect, m_dragDirtyParts, m_dragDirtyWhole});
  // A copy is extended rather than the member, because this can run several times in one drag, at
  // each rest of the pointer and again at the release.
  std::vector<cRect> drawn = m_dragDrawn;
  for (cMvObject* object : m_doc->GetSelection()) {
    const cRect r = object->GetBounds(true);
    if (!RectIsEmpty(r)) drawn.push_back(r);
  }
  for (const cRect& r : drawn) m_doc->AddDirtyRect({r.left - 3, r.top - 3, r.right + 3, r.bottom + 3});
  area = m_doc->GetDirtyArea();
  m_doc->SetDirtyArea(std::move(now));
  return true;
}

void cSelectTool::NarrowReleaseArea() {
  cMvDoc::cDirtyArea area;
  const bool narrowed = DragReleaseArea(area);
  // The share is let go before the render writes to the composite; as long as it is held, a write
  // would first have to copy the whole buffer.
  m_dragComposite.Free();
  m_dragDrawn.clear();
  if (narrowed) m_doc->SetDirtyArea(std::move(area));
}

// Samples the layers before a press needs them. It relies on the mapping and rectangle of the last
// paint, and stays out of the way of a drag, a release still under way, a background render, and
// the floating picture and quick mask, which keep the full render.
void cSelectTool::SampleAheadWhileIdle() {
  if (m_drag.active || !m_painted || !m_doc || !m_doc->GetFloatingPicture().IsEmpty() || m_doc->IsQuickMaskMode() ||
      m_releasePending || BackgroundRenderPending(*m_doc))
    return;
  m_viewPreview.SampleAhead(m_doc->GetScene(), m_paintedMapping, m_paintedViewRect);
}

bool cSelectTool::OnTimer(std::uint32_t id) {
  if (id == kRestTimer) {
    // The timer is stopped at its first tick and started again by each previewed move, so one rest
    // of the pointer asks for at most one render.
    if (m_view) m_view->KillToolTimer(kRestTimer);
    // The pointer rests mid-drag: the composite the release would render now.
    cMvDoc::cDirtyArea area;
    if (m_doc && m_drag.active && m_dragKind == kDragTransform && m_viewPreview.Active() && m_painted &&
        m_viewPreview.BuiltFor(m_paintedMapping, m_paintedViewRect) && !RenderAheadPending(*m_doc) &&
        DragReleaseArea(area))
      RenderAheadInBackground(*m_doc, area);
    return true;
  }
  if (id != kReleaseTimer) return cTool::OnTimer(id);
  // While the worker is still busy the timer keeps running, and the next tick asks again.
  if (m_releasePending && m_doc && !FinishBackgroundRender(*m_doc, false)) return true;
  if (m_releasePending || m_releaseUntold)
    FinishRelease(true);
  else if (m_view)
    m_view->KillToolTimer(kReleaseTimer);
  return true;
}

// Ends a release in two stages: the pending render is put into the composite, then the other views
// are told. The second stage can come later, and m_releaseUntold remembers that it is owed.
// Calling this with nothing pending does nothing.
void cSelectTool::FinishRelease(bool tellViews) {
  if (m_releasePending) {
    m_releasePending = false;
    m_viewPreview.End();
    // A render handed to the worker is never dropped: whatever ends the release
    // puts it in, waiting for the worker if it is still at work.
    if (m_doc) SettlePendingRender(*m_doc);
    m_releaseUntold = true;
    if (m_view) m_view->InvalidateScene(m_view->GetToolClientRect());
  }
  if (!m_releaseUntold) return;
  // The other views and the panels still show the composite of before the put-in.
  // They are told only outside a refresh or a paint; from inside one the release
  // timer goes on and tells them at its next tick.
  if (tellViews && m_doc) {
    // The flag is cleared before the views are told, because OnDocumentChanged calls back into
    // FinishRelease and would otherwise find the same news still owed.
    m_releaseUntold = false;
    if (m_view) m_view->KillToolTimer(kReleaseTimer);
    cRect area = m_releaseArea;
    m_doc->UpdateAllViews(nullptr, MvHint::kRect, &area);
  }
}

void cSelectTool::OnDocumentChanged(const void* sender, std::uint32_t hints, void* detail) {
  // Whatever changed, the samples may no longer be the layers'.
  m_layerCache.End();
  // m_releasing marks the refresh that OnLButtonUp sends itself. Without it, that refresh would
  // wait for the worker at once and end the preview meant to bridge the wait.
  if (!m_releasing) {
    FinishRelease(false);
    m_viewPreview.End();
  }
  if (!m_doc) return;
  if (hints & 0x20) {
    m_placementRun.reset();  // a run of values belongs to the selection it started on
    // The old box is invalidated first, since ResetBox overwrites the position needed to erase it.
    InvalidateBoxArea(false);
    ResetBox(true);
  }
  if ((hints & 0x30) && !m_doc->GetSelection().empty() && IsText(m_doc->GetCurrentObject())) {
    auto* text = static_cast<Morlaven::cMvText*>(m_doc->GetCurrentObject());
    cTextToolStyle& style = TextToolStyle();
    // The style comes from the first character and the first paragraph; a text without either
    // leaves that part of the style as it was.
    if (const cFontStyle* first = text->GetCharAttrAt(0)) style.font = *first;
    if (!text->paragraphs.empty() && text->paragraphs.front()) style.alignment = text->paragraphs.front()->alignment;
  }
  if ((hints & 0x30) && m_view) m_view->InvalidateToolWindow(nullptr, false);
}

// Looks for an object in two passes, first with the loose test and then with the precise one. A
// text is accepted on the loose test alone; for other kinds the precise pass decides, and it may
// find a different object or none. In quick mask mode the precise pass is the only one.
Morlaven::cMvObject* cSelectTool::PickObject(cPoint p, bool withGroups, bool sceneOnly) {
  if (!m_doc) return nullptr;
  auto pick = [&](bool precise) -> cMvObject* {
    if (!sceneOnly) {
      const auto& selection = m_doc->GetSelection();
      // The selection is searched before the scene, last entry first, so a press on a selected
      // object holds on to it even where another lies above. With sceneOnly this is skipped, which
      // lets a plain click reach the object on top.
      for (auto it = selection.rbegin(); it != selection.rend(); ++it) {
        cMvObject* object = *it;
        if ((IsGroup(object) && !withGroups) || IsBackground(object) || object->locked || !object->visible) continue;
        if (object->HitTest(p, precise)) return object;
      }
    }
    // Without groups (Alt) the members inside groups are picked.
    return m_doc->GetScene().ObjectAtPoint(p, precise, withGroups, !withGroups);
  };
  if (m_doc->IsQuickMaskMode()) return pick(true);
  cMvObject* first = pick(false);
  if (!first || IsText(first)) return first;
  return pick(true);
}

// Returns the kind of handle under a client point, or 0 for none, and fills hit when there is one.
// The box is tested in client coordinates, where handles have their size, while the object is
// looked up in canvas coordinates.
std::int32_t cSelectTool::HitTestBox(cBoxHit& hit, cPoint clientPoint) {
  if (!m_doc || !m_view) return 0;
  if (m_doc->GetSelection().size() == 1 && IsBackground(m_doc->GetEditTarget())) {
    hit = {};
    return 0;
  }
  const cCoordMapping mapping = m_view->GetToolMapping();
  const std::int32_t kind = m_box.HitTest(mapping, clientPoint, HandleMetric());
  if (kind == 0) return 0;
  cPoint canvas;
  mapping.MapPoint(canvas, clientPoint, false);
  hit.kind = kind;
  hit.object = m_doc->ObjectAtPoint(canvas, false, true);
  return kind;
}

// Decides what a press will do, in order of priority: the region's content, a path point, a handle
// of the box, an object, and last a rubber band. Point comes in as client coordinates and leaves
// as canvas coordinates.
bool cSelectTool::OnLButtonDown(std::uint32_t keys, cPoint& point) {
  if (!m_doc || !m_view) return true;
  const cCoordMapping mapping = m_view->GetToolMapping();
  const bool ctrlAlt = KeyDown(kKeyControl) && KeyDown(kKeyMenu);
  cPoint canvas;
  mapping.MapPoint(canvas, point, false);

  // The region's content drags first.
  std::int32_t mode = 0;
  if (!m_doc->GetFloatingPicture().IsEmpty())
    mode = ctrlAlt ? 2 : 1;
  else if (ctrlAlt)
    mode = 2;
  else if (m_doc->GetRegionMaskAt(canvas))
    mode = 3;
  // A mode alone is not enough: with Ctrl+Alt held but no region, the press goes on to the objects
  // below.
  if (mode && !m_doc->GetRegion().IsEmpty()) {
    BeginRegionDrag(mode);
    point = canvas;
    m_contentDrag = 1;
    StartCapture(canvas);
    return true;
  }

  // A press on a point of the path being edited goes to the point editing.
  if (IsEditingPath() && !((keys & kFlagControl) && KeyDown(kKeyMenu))) {
    HitTestHandles(m_pathHit, point);
    if (m_pathHit.kind != 0 && m_pathHit.kind != 5) {
      InvalidateBoxArea(false);
      // The point editing takes the client point, so this call has to come before point is
      // overwritten.
      PressAtPoint(keys, point, true);
      point = canvas;
      return true;
    }
    m_pathHit.kind = 0;
  }

  cBoxHit hit;
  m_hitKind = HitTestBox(hit, point);
  point = canvas;
  m_dragKind = kDragBand;
  // The constraint starts at 0 for none or 2 for Shift held at the press, whose direction is still
  // open. OnMouseMove turns 2 into 3 or 4 once one direction leads, and Shift pressed during the
  // drag sets 1.
  m_constraint = (keys & kFlagShift) ? 2 : 0;
  m_toolFlag = 0;
  if (m_hitKind == 0 || m_hitKind == 1) {
    const bool alt = KeyDown(kKeyMenu);
    cMvObject* object = PickObject(canvas, !alt, false);
    if (object && !IsBackground(object)) {
      InvalidateBoxArea(false);
      if (ctrlAlt) {
        // Copies are made at the first mouse move, so a press that is released in place leaves the
        // document as it was.
        m_dragKind = kDragDuplicate;
        m_pressBox = m_box;
      } else if (m_doc->IsSelected(object)) {
        // Ctrl on a selected object marks it for removal at the release. It is not removed here,
        // because the press may still turn into a drag of the whole selection.
        m_toolFlag = (keys & kFlagControl) ? 1 : 0;
        m_dragKind = kDragPressed;
      } else {
        RefreshSelectedGroups();
        // The selection is replaced at the press rather than at the release, so that the same
        // press can drag the new object straight away.
        if (!(keys & (kFlagShift | kFlagControl))) {
          m_doc->SelectionVector().clear();
          m_doc->GetPathPoints().clear();
        }
        m_doc->AddToSelection(object);
        m_doc->UpdateAllViews(nullptr, 0x1020, nullptr);
        m_dragKind = kDragPressed;
      }
      // A hit on an object counts as a hit inside the box, even where the old box was missed, so
      // the drag that follows is a move.
      m_hitKind = 1;
    }
  } else if (m_hitKind == cTransformBox::kHandleCentre) {
    m_pressBox = m_box;
    m_dragKind = kDragCentre;
  } else {
    m_dragKind = kDragPressed;
  }
  // A press that may move the selection samples it for the view now, so that the
  // first move composes only what it changed.
  FinishRelease(true);
  m_viewPreview.End();
  if (m_dragKind == kDragPressed && (m_hitKind == 1 || m_hitKind == 2) && m_painted &&
      m_paintedMapping == mapping && !m_doc->GetSelection().empty() && m_doc->GetFloatingPicture().IsEmpty() &&
      !m_doc->IsQuickMaskMode()) {
    m_viewPreview.Begin(m_doc->GetScene(), m_doc->GetSelection());
    m_viewPreview.Prepare(m_paintedMapping, m_paintedViewRect);
  }
  StartCapture(canvas);
  InvalidateBoxArea(false);
  return true;
}

// Carries the drag on to the given point. The stages fall through on purpose: one event can make
// the copies, start the transform and apply its first step.
bool cSelectTool::OnMouseMove(std::uint32_t keys, cPoint& point) {
  if (!m_doc || !m_view) return true;
  const cCoordMapping mapping = m_view->GetToolMapping();
  cPoint canvas;
  mapping.MapPoint(canvas, point, false);
  if (m_contentDrag) {
    point = canvas;
    MoveRegionDrag({canvas.x - m_drag.start.x, canvas.y - m_drag.start.y});
  } else if (IsEditingPath() && m_pathDrag != 0) {
    DragToPoint(keys, point);
    point = canvas;
    return true;
  } else if (m_drag.active) {
    if (m_constraint == 2) {
      // The longer way decides the direction: 12 across and 5 down gives 4, the reverse gives 3,
      // and a tie leaves it open for the next event. The values are widened before subtracting so
      // that far-apart points cannot overflow.
      const std::int64_t dx = std::llabs(std::int64_t(canvas.x) - m_drag.start.x);
      const std::int64_t dy = std::llabs(std::int64_t(canvas.y) - m_drag.start.y);
      if (dx > dy) m_constraint = 4;
      else if (dx < dy) m_constraint = 3;
    }
    point = canvas;
    if (m_dragKind == kDragDuplicate) {
      if (!m_doc->GetSelection().empty()) {
        cMvDoc::tObjectList order;
        // Tree order keeps the copies stacked like their originals, whatever order they were
        // selected in. The anchor is read before the selection is emptied, as it could not be
        // found afterwards.
        m_doc->GetSelectionInTreeOrder(order);
        cMvObject* anchor = m_doc->GetCurrentObject();
        std::vector<std::unique_ptr<cMvObject>> clones;
        for (cMvObject* object : order)
          if (auto clone = object->Clone()) clones.push_back(std::move(clone));
        m_doc->SelectionVector().clear();
        m_doc->GetPathPoints().clear();
        m_doc->InsertObject(anchor, std::move(clones), GetUIText(IDS_ACTION_COPY_MOVE), false);
        UpdateViews(0x20, false);
      }
      m_dragKind = kDragPressed;
    }
    // Until the pointer leaves the start point the press stays a click, which OnLButtonUp treats
    // as a selection and not as a move.
    if (m_dragKind == kDragPressed && canvas != m_drag.start) {
      m_pressBox = m_box;
      m_dragKind = kDragTransform;
      m_pendingPlacement = std::make_unique<cMvObjectPlacementBackupAction>(*m_doc);
      // The before-state is taken here, ahead of the first change to an object, and is recorded at
      // the release.
      m_pendingPlacement->Do();
      m_layerCache.Begin(m_doc->GetSelection());
      // A move shows at the view's scale; the document's own ways of drawing the
      // edit target (a floating picture, the quick mask) keep the full render.
      if ((m_hitKind == 1 || m_hitKind == 2) && m_doc->GetFloatingPicture().IsEmpty() && !m_doc->IsQuickMaskMode() &&
          !m_viewPreview.Active())
        m_viewPreview.Begin(m_doc->GetScene(), m_doc->GetSelection());
      KeepDragStart();
    }
    if (m_dragKind == kDragBand) {
      cRect old{m_drag.start.x, m_drag.start.y, m_drag.current.x, m_drag.current.y};
      InvalidateRects(old, {-10, -10, 10, 10}, false);
    } else if (m_dragKind == kDragTransform || m_dragKind == kDragCentre) {
      cRect area = BoxBounds();
      // Each moved object's drawn area where it was and where it goes: the
      // composite changes there and nowhere else.
      std::vector<cRect> moved;
      auto addDrawnAreas = [&] {
        for (cMvObject* object : m_doc->GetSelection()) {
          cRect r = object->GetBounds(true);
          if (!RectIsEmpty(r)) moved.push_back({r.left - 2, r.top - 2, r.right + 2, r.bottom + 2});
        }
      };
      if (m_dragKind == kDragTransform) {
        RectUnionInPlace(area, SelectionBounds());
        addDrawnAreas();
      }
      // The step starts from the box as it was at the press and applies the whole offset since
      // then, so the result depends on where the pointer is and not on how many events led there.
      m_box = m_pressBox;
      cPoint d{canvas.x - m_drag.start.x, canvas.y - m_drag.start.y};
      const std::int32_t kind = m_dragKind == kDragCentre ? std::int32_t(cTransformBox::kHandleCentre) : m_hitKind;
      // The snap measures the selection where it stood at the press.
      if (m_dragKind == kDragTransform) RestoreSavedPlacements();
      // Holding Ctrl turns snapping off for the step.
      if (!(keys & kFlagControl)) d = SnapDragOffset(d, kind, m_constraint);
      if (m_dragKind == kDragTransform) {
        m_box.DragWithOffset(kind, d, m_constraint);
        RectUnionInPlace(area, FollowBox(true));
        // The objects followed the resize; only then does the centre move within the box.
        CarryCentreOnResize(m_pressBox, m_box, kind);
        m_doc->UpdateGroupBounds();
      } else {
        m_box.DragWithOffset(kind, d, m_constraint);
      }
      auto& lines = m_doc->GetSnapLines();
      const bool hadLines = !lines.empty();
      const tSnapObjectList objects(m_doc->GetSelection().begin(), m_doc->GetSelection().end());
      CollectSceneSnapLinesForObjects(m_doc->GetScene(), m_view->GetToolSnapSwitches(), objects, lines);
      // A repaint is also needed when the lines have just gone, or the old ones would stay on
      // screen.
      if (hadLines || !lines.empty()) m_view->InvalidateToolWindow(nullptr, false);
      RectUnionInPlace(area, BoxBounds());
      if (m_dragKind == kDragTransform) {
        addDrawnAreas();
        InvalidateArea(area, false);
        for (cRect r : moved) InvalidateRects(r, {}, true);
        // A render ahead is for where the objects were; a rest here starts another.
        DropRenderAhead(*m_doc);
        if (m_viewPreview.Active()) m_view->SetToolTimer(kRestTimer, kRestMilliseconds);
      } else {
        InvalidateArea(area, false);
      }
      m_view->UpdateToolWindow();
    }
    if (canvas != m_drag.current) m_drag.moved = 1;
    // Updated last, because the band branch above still needs the point of the previous event.
    m_drag.current = canvas;
  } else if (m_paintedMapping == mapping) {
    // The pointer over the view before a press: the layers are sampled for it ahead.
    SampleAheadWhileIdle();
  }
  return true;
}

// Ends the drag according to its kind. The capture is given up early, so paints from here on no
// longer count as part of a drag, while m_dragKind stays set until the very end for the code
// between.
bool cSelectTool::OnLButtonUp(std::uint32_t keys, cPoint& point) {
  if (!m_doc || !m_view) return true;
  if (m_contentDrag) {
    CommitObjectDrag();
    m_contentDrag = 0;
    EndCapture();
    return true;
  }
  if (IsEditingPath() && m_pathDrag != 0) {
    ReleaseAtPoint(keys, point);
    // The path may have a new extent now, so the box and the saved placements are rebuilt from it
    // before the area is invalidated.
    OnDocumentChanged(nullptr, 0x20, nullptr);
    InvalidateBoxArea(false);
    return true;
  }
  if (!m_drag.active) return true;
  const cCoordMapping mapping = m_view->GetToolMapping();
  cPoint canvas;
  mapping.MapPoint(canvas, point, false);
  point = canvas;
  EndCapture();
  // The render at the release walks every layer as it always does.
  m_layerCache.End();
  // A move shown at the view's scale keeps its preview while a worker renders.
  const bool previewed = m_dragKind == kDragTransform && m_viewPreview.Active() && m_painted &&
                         m_viewPreview.BuiltFor(m_paintedMapping, m_paintedViewRect);
  if (!previewed) m_viewPreview.End();
  m_drag.current = canvas;
  switch (m_dragKind) {
    case kDragBand: {
      cRect band = Normalised(m_drag.start, m_drag.current);
      // The invalidation gets its own copy, so the band passed to SelectInRect stays as measured.
      cRect shown = band;
      InvalidateRects(shown, {}, false);
      m_doc->SelectInRect(band, (keys & kFlagShift) != 0, (keys & kFlagControl) != 0);
      UpdateViews(0x20, false);
      m_view->UpdateToolWindow();
      break;
    }
    case kDragPressed: {
      InvalidateBoxArea(true);
      // The press never became a drag, so it is a click, and the scene is searched without
      // preferring the selection. Ctrl takes the object out, a plain click on one of several
      // selected objects narrows the selection to it, and a click on the sole selected object
      // changes nothing and sends no refresh.
      cMvObject* object = PickObject(canvas, !KeyDown(kKeyMenu), true);
      if (!object) break;
      bool changed = true;
      if (m_toolFlag) {
        RefreshSelectedGroups();
        m_doc->Deselect(object);
      } else if (!m_doc->IsSelected(object)) {
        if (!(keys & kFlagShift)) {
          m_doc->SelectionVector().clear();
          m_doc->GetPathPoints().clear();
        }
        m_doc->AddToSelection(object);
      } else if (keys & kFlagControl) {
        RefreshSelectedGroups();
      } else if (!(keys & kFlagShift) && m_doc->GetSelection().size() > 1) {
        m_doc->SelectionVector().clear();
        m_doc->GetPathPoints().clear();
        m_doc->AddToSelection(object);
      } else {
        changed = false;
      }
      if (changed) UpdateViews(0x20, false);
      break;
    }
    case kDragTransform: {
      // The objects already stand where the drag left them, so the action is recorded as done and
      // not carried out again.
      if (m_pendingPlacement) m_doc->RecordDoneAction(std::move(m_pendingPlacement), ActionLabelForHandle(m_hitKind));
      if (!m_doc->GetSnapLines().empty()) {
        m_doc->GetSnapLines().clear();
        m_view->InvalidateToolWindow(nullptr, false);
      }
      if (m_doc->GetSelection().empty()) {
        UpdateViews(0x410, true);
      } else {
        // Texts and shapes are baked at the release, after which the preview no longer stands for
        // what they draw. That is why a release with a baked object skips the background render
        // and invalidates the area of the box and the selection.
        bool baked = false;
        for (cMvObject* object : m_doc->GetSelection())
          if (IsText(object) || IsShapeKind(object)) {
            object->BakeTransform(0);
            baked = true;
          }
        if (baked) {
          m_doc->UpdateGroupBounds();
          cRect area = SelectionBounds();
          RectUnionInPlace(area, BoxBounds());
          InvalidateArea(area, true);
        }
        if (previewed && !baked) NarrowReleaseArea();
        // Read after the narrowing and before the render is handed over; FinishRelease later
        // passes this area to the other views.
        m_releaseArea = m_doc->GetDirtyRect();
        if (previewed && !baked && RenderDirtyRectInBackground(*m_doc)) {
          m_releasePending = true;
          m_view->SetToolTimer(kReleaseTimer, 15);
        }
        m_releasing = m_releasePending;
        UpdateViews(0x410, false);
        m_releasing = false;
      }
      // A single object gets a fresh box round the kept centre. With several, the hint above lacks
      // bit 0x20, so the box stays as dragged, along with the reference box and placements it is
      // measured from.
      if (m_doc->GetSelection().size() == 1) ResetBox(false);
      m_view->UpdateToolWindow();
      // A preview still standing in for a pending render is left alone here; FinishRelease ends
      // it.
      if (!m_releasePending) m_viewPreview.End();
      m_dragComposite.Free();
      break;
    }
    case kDragCentre:
      if (!m_doc->GetSnapLines().empty()) {
        m_doc->GetSnapLines().clear();
        m_view->InvalidateToolWindow(nullptr, false);
      }
      UpdateViews(0x410, true);
      m_view->UpdateToolWindow();
      break;
    default:
      InvalidateBoxArea(true);
      break;
  }
  // A render ahead that the release did not take is of no use now.
  DropRenderAhead(*m_doc);
  m_view->KillToolTimer(kRestTimer);
  m_dragKind = kDragNone;
  return true;
}

// Opens the current text or path in its own tool. The canvas point is worked out before
// ChangeTool, and nothing of this tool is read after it.
bool cSelectTool::OnLButtonDblClk(std::uint32_t keys, cPoint& point) {
  if (!m_doc) return true;
  cMvObject* current = m_doc->GetCurrentObject();
  if (IsText(current)) {
    cPoint canvas = point;
    if (m_view) m_view->GetToolMapping().MapPoint(canvas, point, false);
    GetToolHost().ChangeTool(ID_TOOL_TEXT);
    if (g_beginTextEdit) g_beginTextEdit(current, canvas);
  } else if (IsPath(current)) {
    GetToolHost().ChangeTool(ID_TOOL_PATH_SELECT);
  }
  return true;
}

// Checks the floating picture, Ctrl+Alt, the region and the box in much the same order as
// OnLButtonDown, so the cursor shows beforehand what a press would do.
bool cSelectTool::OnSetCursor(void* window, std::uint32_t hitTest, std::uint32_t message) {
  if (!m_doc || !m_view) return true;
  const bool ctrlAlt = KeyDown(kKeyControl) && KeyDown(kKeyMenu);
  const cPoint client = m_view->GetToolCursorPos();
  cPoint canvas;
  m_view->GetToolMapping().MapPoint(canvas, client, false);
  if (!m_doc->GetFloatingPicture().IsEmpty()) {
    SetCursorForHandle(ctrlAlt ? 2 : 1);
    return true;
  }
  if (ctrlAlt) {
    SetCursorForHandle(2);
    return true;
  }
  if (m_doc->GetRegionMaskAt(canvas)) {
    SetCursorForHandle(3);
    return true;
  }
  cBoxHit hit;
  const std::int32_t kind = HitTestBox(hit, client);
  std::int32_t cursor = kSystemArrow;
  switch (kind) {
    case 0:
    case 1: {
      // Inside the box the object found by the hit test decides; outside it the scene is asked, so
      // the move cursor also appears over objects that are not selected yet.
      cMvObject* object = kind == 1 ? hit.object : m_doc->ObjectAtPoint(canvas, false, true);
      cursor = object && !IsBackground(object) ? kIdcSizeAll : kSystemArrow;
      break;
    }
    case 2: cursor = kIdcSizeAll; break;
    case 3: case 5: case 26: case 27: cursor = kIdcSizeWE; break;
    case 4: case 6: case 24: case 25: cursor = kIdcSizeNS; break;
    case 7: case 10: cursor = kIdcSizeNWSE; break;
    case 8: case 9: cursor = kIdcSizeNESW; break;
    case 23: cursor = kIdcCross; break;
    default:
      if (kind >= 11 && kind <= 18) cursor = kCursorArrowRotate;
      break;
  }
  GetToolHost().SetCursor(cursor);
  return true;
}

// Gives up a drag and brings everything back to the press. The pending action is thrown away
// unrecorded, so no undo entry is left behind.
void cSelectTool::CancelTransformDrag() {
  EndCapture();
  if (m_doc) DropRenderAhead(*m_doc);
  if (m_view) m_view->KillToolTimer(kRestTimer);
  m_layerCache.End();
  m_viewPreview.End();
  m_dragComposite.Free();
  if (m_dragKind == kDragBand) {
    cRect band{m_drag.start.x, m_drag.start.y, m_drag.current.x, m_drag.current.y};
    InvalidateRects(band, {-1, -1, 1, 1}, false);
  } else if (m_dragKind == kDragTransform && m_doc) {
    m_pendingPlacement.reset();
    cRect area = SelectionBounds();
    m_box = m_pressBox;
    // The saved placements belong to the reference box, which can be older than the press when
    // several objects were dragged before. FollowBox is therefore needed after the restore, to
    // bring the objects to the press box.
    RestoreSavedPlacements();
    FollowBox(false);
    m_doc->UpdateGroupBounds();
    RectUnionInPlace(area, SelectionBounds());
    RectUnionInPlace(area, BoxBounds());
    UpdateViews(0x20, false);
    InvalidateRects(area, {}, true);
  }
  m_dragKind = kDragNone;
}

// Returns the drag offset adjusted by the scene's snapping, or unchanged without a document or
// view. The trial runs on a copy of the box, so m_box stays as the caller set it; it should be the
// press box, with the objects back in place.
cPoint cSelectTool::SnapDragOffset(cPoint offset, std::int32_t hitKind, std::int32_t constraint) {
  if (!m_doc || !m_view) return offset;
  const tSnapObjectList objects(m_doc->GetSelection().begin(), m_doc->GetSelection().end());
  const cTransformBox& box = m_box;
  return SnapSceneDragBounds(
      m_doc->GetScene(), m_view->GetToolSnapSwitches(), objects,
      [&] {
        cTransformBox copy = box;
        copy.DragWithOffset(hitKind, offset, constraint);
        cRect bounds;
        copy.GetBounds(bounds);
        return bounds;
      },
      offset, hitKind);
}

// Repeats the current drag step from the last pointer position when Shift changes the constraint
// without a mouse move. The raw offset is used here, without snapping.
void cSelectTool::ReapplyTransformDrag() {
  if (!m_doc) return;
  cRect area = SelectionBounds();
  RectUnionInPlace(area, BoxBounds());
  m_box = m_pressBox;
  m_box.DragWithOffset(m_hitKind, {m_drag.current.x - m_drag.start.x, m_drag.current.y - m_drag.start.y},
                       m_constraint);
  RestoreSavedPlacements();
  RectUnionInPlace(area, FollowBox(false));
  CarryCentreOnResize(m_pressBox, m_box, m_hitKind);
  m_doc->UpdateGroupBounds();
  RectUnionInPlace(area, BoxBounds());
  InvalidateRects(area, {}, true);
  if (m_view) m_view->InvalidateToolWindow(nullptr, false);
}

void cSelectTool::NudgeSelection(cPoint offset) {
  if (!m_doc) return;
  // The action is built before the box and the objects move, so it holds the state to go back to.
  m_doc->AddActionMerged(std::make_unique<cMvObjectPlacementBackupAction>(*m_doc), GetUIText(IDS_ACTION_MOVE));
  m_doc->UpdateGroupBounds();
  cRect area = SelectionBounds();
  RectUnionInPlace(area, BoxBounds());
  // Moving the box is enough: FollowBox carries the selection along, so an offset of (10, 0)
  // shifts each moved object 10 to the right.
  m_box.placement.position.x += offset.x;
  m_box.placement.position.y += offset.y;
  m_box.RebuildMatrix();
  RestoreSavedPlacements();
  RectUnionInPlace(area, FollowBox(false));
  RectUnionInPlace(area, BoxBounds());
  InvalidateArea(area, true);
}

// Applies one typed or dragged value to the box and lets the selection follow. Kinds 0 and 1 read
// value, 2 to 6 read x, and 7 reads neither and returns to the reference box. Calls without record
// form a run that shares one undo entry.
void cSelectTool::SetPlacementValue(std::int32_t kind, std::int32_t value, float x, bool record) {
  if (!m_doc) return;
  cRect area = SelectionBounds();
  RectUnionInPlace(area, BoxBounds());
  // The run's first change takes the before-state, so that the final entry undoes
  // the whole run and not only its last step.
  if (!m_placementRun) {
    m_placementRun = std::make_unique<cMvObjectPlacementBackupAction>(*m_doc);
    m_placementRun->Do();
  }
  std::int32_t label = IDS_ACTION_MOVE;
  cMvTransform& p = m_box.placement;
  switch (kind) {
    case 0: p.position.x = value; break;
    case 1: p.position.y = value; break;
    case 2:
      // The constant is a full turn in radians, and one turn is taken off: 6.5 becomes about
      // 0.217. Negative angles pass unchanged.
      p.angle = x >= 6.2831855f ? x - 6.2831855f : x;
      label = IDS_ACTION_ROTATE;
      break;
    case 3: p.scale.x = x; label = IDS_SCALE; break;
    case 4: p.scale.y = x; label = IDS_SCALE; break;
    case 5: p.skew.x = x; label = IDS_SHEAR; break;
    case 6: p.skew.y = x; label = IDS_SHEAR; break;
    case 7:
      m_box = m_referenceBox;
      label = IDS_RESET_TRANSFORM;
      break;
    default: break;
  }
  m_box.RebuildMatrix();
  RestoreSavedPlacements();
  FollowBox(false);
  m_doc->UpdateGroupBounds();
  RectUnionInPlace(area, SelectionBounds());
  RectUnionInPlace(area, BoxBounds());
  cRect again = area;
  InvalidateArea(area, true);
  InvalidateRects(again, {}, true);
  if (m_view) m_view->UpdateToolWindow();
  m_box.RebuildMatrix();
  // Moving the run out leaves m_placementRun empty, so the next value starts a new run with its
  // own before-state.
  if (record || kind == 7) m_doc->RecordDoneAction(std::move(m_placementRun), GetUIText(label));
  if (kind == 7)
    UpdateViews(0x14, false);
  else
    UpdateViews(0x4, true);
}

bool cSelectTool::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  if (!m_doc) return cTool::OnKeyDown(key, repeat, flags);
  switch (key) {
    case kKeyTab: {
      // An empty scene must stop here, because front and back below need at least one child.
      if (m_drag.active || m_doc->GetScene().root.children.empty()) return true;
      const bool backward = KeyDown(kKeyShift);
      if (m_doc->GetSelection().empty()) {
        auto& top = m_doc->GetScene().root.children;
        m_doc->AddToSelection(backward ? top.back().get() : top.front().get());
      } else {
        m_doc->SelectNextObject(backward);
      }
      UpdateViews(0x20, false);
      return true;
    }
    case kKeyEnter: {
      if (m_doc->GetSelection().empty()) return true;
      cRect area = SelectionBounds();
      // The backup is added before the objects are baked, so it holds them as they were.
      m_doc->AddAction(std::make_unique<cMvObjectBackupAction>(*m_doc, m_doc->GetSelection()),
                       GetUIText(IDS_ACTION_TRANSFORM));
      for (cMvObject* object : m_doc->GetSelection()) object->BakeTransform(0);
      RectUnionInPlace(area, SelectionBounds());
      UpdateViews(0x430, false);
      InvalidateArea(area, true);
      if (m_view) m_view->UpdateToolWindow();
      return true;
    }
    case kKeyShift:
      // Key repeat sends this again while Shift is held; the test for 0 makes the repeats harmless
      // and leaves a constraint chosen at the press alone.
      if (m_drag.active && m_hitKind != 0 && m_constraint == 0) {
        m_constraint = 1;
        if (m_dragKind == kDragTransform) ReapplyTransformDrag();
      }
      return true;
    case kKeyEscape:
      // One press undoes one thing: a path drag, else another drag, else the selection.
      if (m_drag.active && m_pathDrag != 0) {
        CancelDrag();
      } else if (m_drag.active) {
        CancelTransformDrag();
      } else if (!m_doc->GetSelection().empty()) {
        m_doc->SelectionVector().clear();
        m_doc->GetPathPoints().clear();
        UpdateViews(0x20, false);
      }
      return true;
    case kKeyLeft:
    case kKeyUp:
    case kKeyRight:
    case kKeyDown: {
      if (IsBackground(m_doc->GetCurrentObject())) return true;
      const std::int32_t step = KeyDown(kKeyShift) ? 10 : 1;
      const bool back = key == kKeyLeft || key == kKeyUp;
      const bool horizontal = key == kKeyLeft || key == kKeyRight;
      const cPoint offset = horizontal ? cPoint{back ? -step : step, 0} : cPoint{0, back ? -step : step};
      // With Ctrl the arrows resize instead of moving, by dragging the right or bottom edge:
      // Ctrl+Right widens the box by 1, or by 10 with Shift, and Ctrl+Left narrows it.
      if (KeyDown(kKeyControl)) {
        cRect area = SelectionBounds();
        RectUnionInPlace(area, BoxBounds());
        m_doc->AddActionMerged(std::make_unique<cMvObjectPlacementBackupAction>(*m_doc),
                               GetUIText(IDS_ACTION_MOVE));
        m_doc->UpdateGroupBounds();
        // This copy plays the part that m_pressBox has in a mouse drag.
        const cTransformBox before = m_box;
        const std::int32_t edge = horizontal ? cTransformBox::kHandleRight : cTransformBox::kHandleBottom;
        m_box.DragWithOffset(edge, offset, 0);
        RestoreSavedPlacements();
        RectUnionInPlace(area, FollowBox(false));
        // As with the mouse: the centre keeps its place within the resized box.
        CarryCentreOnResize(before, m_box, edge);
        m_doc->UpdateGroupBounds();
        RectUnionInPlace(area, BoxBounds());
        InvalidateArea(area, true);
        if (m_view) m_view->UpdateToolWindow();
        return true;
      }
      // Without a region the arrows move the objects; with one they move the region's pixels.
      if (m_doc->GetRegion().IsEmpty()) {
        NudgeSelection(offset);
      } else {
        // Lifting the region's pixels again: what an earlier press left pending is
        // recorded first, so every copy stays undoable.
        if (HasPendingAction()) CommitObjectDrag();
        const bool floating = !m_doc->GetFloatingPicture().IsEmpty();
        BeginRegionDrag(floating ? (KeyDown(kKeyMenu) ? 2 : 1) : 3);
        MoveRegionDrag(offset);
      }
      m_doc->UpdateGroupBounds();
      UpdateViews(0x30, false);
      if (m_view) m_view->UpdateToolWindow();
      return true;
    }
    case kKeyF2: {
      cMvObject* current = m_doc->GetCurrentObject();
      if (m_drag.active || !IsText(current)) return true;
      GetToolHost().ChangeTool(ID_TOOL_TEXT);
      if (g_beginTextEditSelected)
        g_beginTextEditSelected(current);
      else if (g_beginTextEdit)
        g_beginTextEdit(current, current->transform.position);
      return true;
    }
    default:
      return cTool::OnKeyDown(key, repeat, flags);
  }
}

bool cSelectTool::OnKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  if (key == kKeyShift) {
    // Letting go of Shift clears whichever constraint is set, also one fixed to a direction, and
    // the drag is worked out again at once.
    if (m_drag.active && m_hitKind != 0 && m_constraint != 0) {
      m_constraint = 0;
      if (m_dragKind == kDragTransform) ReapplyTransformDrag();
    }
    return true;
  }
  if (key == kKeyControl) {
    // A non-zero id names the tool to go back to when Ctrl is let go.
    if (m_returnToolId != 0) GetToolHost().ChangeTool(m_returnToolId);
    return true;
  }
  return cTool::OnKeyUp(key, repeat, flags);
}

// Registers one maker for each of the two tool kinds; a maker builds a new tool at each call,
// owned by whoever asked for it.
void InstallSelectTools() {
  RegisterToolMaker(ToolKind::Select, [] { return std::make_unique<cSelectTool>(); });
  RegisterToolMaker(ToolKind::BatchSelect, [] { return std::make_unique<cBatchSelectTool>(); });
}
