/*
 * Turns the document's object tree into rows and mouse or key input into edits of that document.
 * One iterator defines the row order and heights; layout, hit testing, scrolling and drop zones
 * walk it anew each time, so no row list has to be kept in step with the tree. A press records the
 * hit, the anchor and perhaps a pending selection change, a move past the threshold turns it into
 * a drag, and the release finishes either the click or the drop. Painting, capture, timers and
 * dialogs are reached through calls such as Repaint and CaptureMouse.
 */
#include "panels/layers/layer_tree_model.h"

#include <algorithm>
#include <cmath>

#include "document/group.h"
#include "document/picture_object.h"
#include "editor/actions/object_apply_actions.h"
#include "foundation/text_table.h"
#include "raster/region_mask.h"
#include "resources/resource_ids.h"

using Morlaven::cMvObject;

namespace {

std::int32_t g_thumbnailPresets[5] = {21, 42, 64, 85, 106};

bool IsGroup(const cMvObject* object) { return object && object->TypeNumber() == Morlaven::kMvTypeGroup; }
bool IsBackground(const cMvObject* object) {
  return object && object->TypeNumber() == Morlaven::kMvTypeBackground;
}
Morlaven::cMvGraphic* AsGraphic(cMvObject* object) { return dynamic_cast<Morlaven::cMvGraphic*>(object); }

// Right and bottom edges are outside, so a point on the border of two rows belongs to the lower
// one alone.
bool InBand(cPoint p, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
  return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
}
bool InRect(cPoint p, const cRect& r) { return InBand(p, r.left, r.top, r.right, r.bottom); }

}  // namespace

void SetLayerTreeMetrics(std::int32_t lineHeight) {
  // Multiplying before dividing keeps the thirds: a line height of 16 gives 21, 42, 64, 85 and
  // 106, the starting values above. The table is shared by the whole program, not held per tree.
  const std::int32_t a = std::clamp(lineHeight, 8, 80);
  g_thumbnailPresets[0] = 4 * a / 3;
  g_thumbnailPresets[1] = 8 * a / 3;
  g_thumbnailPresets[2] = 4 * a;
  g_thumbnailPresets[3] = 16 * a / 3;
  g_thumbnailPresets[4] = 20 * a / 3;
}

std::int32_t GetLayerThumbnailPreset(int index) { return g_thumbnailPresets[std::clamp(index, 0, 4)]; }

// --- row walk ---

cLayerTreeModel::cRowIterator::cRowIterator(const cLayerTreeModel& tree) : m_tree(tree) {
  // The walk keeps pointers into the children vectors, so objects must not be added, removed or
  // moved while an iterator is in use.
  m_ended = tree.m_document == nullptr;
}

cMvObject* cLayerTreeModel::cRowIterator::Object() const {
  // Null for the document row, which has no object; callers must check before they use the result.
  if (m_row == 0 || !m_vector || m_position >= m_vector->size()) return nullptr;
  return (*m_vector)[m_position].get();
}

std::int32_t cLayerTreeModel::cRowIterator::Height() const {
  const cMvObject* object = Object();
  return m_tree.RowHeight(m_row == 0 || IsGroup(object));
}

// Walks depth first, from the last child to the first. With root children A, G, B and G expanded
// over x, y, the rows are the document, B, G, y, x, A.
void cLayerTreeModel::cRowIterator::Next() {
  if (m_ended) return;
  // The height has to be added before the position moves, since it depends on the kind of the
  // current row.
  m_top += Height();
  ++m_row;
  if (m_row == 1) {
    m_vector = &m_tree.m_document->GetScene().root.children;
    if (m_vector->empty()) {
      m_ended = true;
      return;
    }
    m_position = m_vector->size() - 1;
    return;
  }
  cMvObject* object = (*m_vector)[m_position].get();
  if (IsGroup(object)) {
    // Noted for collapsed groups too and not reset on leaving the group, so a user must check that
    // the row really belongs to it.
    m_lastGroup = object;
    if (object->expanded && !object->children.empty()) {
      m_vectorStack.push_back(m_vector);
      m_positionStack.push_back(m_position);
      m_vector = &object->children;
      m_position = m_vector->size() - 1;
      ++m_depth;
      return;
    }
  }
  // A loop, because several levels can end at once: after the last row of a group that is itself
  // the last row of its parent, both are popped. The stacked position is that of the group, so the
  // decrement below goes on to its next sibling.
  while (m_position == 0) {
    if (m_vectorStack.empty()) {
      m_ended = true;
      return;
    }
    m_vector = m_vectorStack.back();
    m_position = m_positionStack.back();
    m_vectorStack.pop_back();
    m_positionStack.pop_back();
    --m_depth;
  }
  --m_position;
}

// --- data ---

cLayerTreeModel::~cLayerTreeModel() {
  // Another tree may have linked itself to the document since; its link must stay.
  if (m_document && m_document->GetTreeLink() == this) m_document->SetTreeLink(nullptr);
}

bool cLayerTreeModel::BindDocument(cMvDoc* document) {
  if (document == m_document) return false;
  if (m_document && m_document->GetTreeLink() == this) m_document->SetTreeLink(nullptr);
  m_document = document;
  if (document) document->SetTreeLink(this);
  // The anchor and the pending object point into the old document and must not outlive the switch.
  m_anchor = nullptr;
  m_pending = nullptr;
  m_zone = {};
  return true;
}

std::int32_t cLayerTreeModel::RowHeight(bool groupRow) const {
  const std::int32_t h = groupRow ? m_groupRowHeight : m_objectRowHeight;
  // Touch rows are half as high again, rounded down: 46 becomes 69.
  return m_touch ? h * 3 / 2 : h;
}

void cLayerTreeModel::StoreThumbnailSize(std::int32_t width, std::int32_t height) {
  m_thumbnail = {width, height};
  // The 4 extra pixels leave 2 above and 2 below the thumbnail, which LayoutRow centres (outside
  // touch mode).
  m_objectRowHeight = height + 4;
}

// --- rows ---

std::int32_t cLayerTreeModel::ContentHeight() const {
  std::int32_t height = 0;
  // The bottom of the last row visited; 0 without a document, and the document row alone when the
  // scene is empty.
  for (cRowIterator row(*this); !row.Ended(); row.Next()) height = row.Top() + row.Height();
  return height;
}

cRect cLayerTreeModel::ThumbnailSource(cMvObject& object) const {
  // Mode 1 takes the whole scene as the source, so the thumbnail shows where the object lies;
  // otherwise the object's own bounds fill it.
  if (m_thumbnailMode == 1 && m_document) {
    const Morlaven::cMvScene& scene = m_document->GetScene();
    return {0, 0, scene.width, scene.height};
  }
  return object.GetBounds(false);
}

cRect cLayerTreeModel::ThumbnailPictureRect(cMvObject& object, const cRect& box) const {
  Morlaven::cMvGraphic* graphic = AsGraphic(&object);
  // Getting the box back unchanged means there is no picture to fit; HitTest relies on this.
  if (!graphic || graphic->picture.IsEmpty()) return box;
  const cRect frame(box.left + 1, box.top + 1, box.right - 1, box.bottom - 1);
  cRect source = ThumbnailSource(object);
  // Empty bounds would give no aspect ratio to fit, so a unit square stands in. Very long or tall
  // sources are then kept at least one pixel thick.
  if (source.Width() <= 0 || source.Height() <= 0) source = cRect(0, 0, 1, 1);
  cRect fitted;
  RectFitAspect(frame, fitted, source, false);
  if (fitted.Width() < 1) fitted.right = fitted.left + 1;
  if (fitted.Height() < 1) fitted.bottom = fitted.top + 1;
  return fitted;
}

// Example: line height and icon 16, thumbnail 42, row 46 high at top 0, depth 1, width 300. The
// indent is 4 * 16 / 3 = 21, the type icon spans x 24 to 40, the thumbnail 42 to 84 and the name
// 88 to 252. The visibility box takes 252 to 268 and the lock 278 to 294, both from y 15 to 31.
void cLayerTreeModel::LayoutRow(const cRowIterator& row, cRowGeometry& out) const {
  const std::int32_t c = m_lineHeight, a = m_iconSize.x, b = m_iconSize.y;
  const std::int32_t W = m_thumbnail.x, H = m_thumbnail.y;
  const std::int32_t t = row.Top(), h = row.Height(), B = t + h, R = m_contentWidth;
  const std::int32_t m = 4 * c / 3 * row.Depth();
  const std::int32_t M = (t + B) / 2;
  cMvObject* object = row.Object();
  out = cRowGeometry{};
  out.isGroupRow = row.IsDocumentRow() || IsGroup(object);
  out.row = {0, t, R, B};
  out.body = {m, t, R, B};
  out.strip = {m, t, m + 3, B};
  // Adding b to the top edge, rather than b / 2 to the middle, keeps the full height when b is
  // odd.
  out.typeIcon = {m + 3, M - b / 2, m + 3 + a, M - b / 2 + b};
  out.secondBox = {m + a + 5, M - b / 2, m + 2 * a + 5, M - b / 2 + b};
  out.thumbnail = {m + a + 5, M - H / 2, m + a + 5 + W, M - H / 2 + H};
  Morlaven::cMvGraphic* graphic = AsGraphic(object);
  out.hasMask = graphic && graphic->layerMask;
  std::int32_t L = (out.isGroupRow ? out.secondBox.right : out.thumbnail.right) + 4;
  if (out.hasMask) {
    const std::int32_t T = out.thumbnail.right;
    out.maskThumbnail = {T + 2, M - H / 2, T + 2 + W, M - H / 2 + H};
    // The mask box pushes the name to the right: with the thumbnail ending at 84, the mask spans
    // 86 to 128 and the name starts at 132.
    L = out.maskThumbnail.right + 4;
  }
  // The name ends where the visibility box starts; the two formulas must change together.
  out.name = {L, t, R - 2 * c - 16, B - 1};
  const std::int32_t A = t + (h - c) / 2;
  out.visibility = {R - 2 * c - 16, A, R - c - 16, A + c};
  out.lock = {R - c - 6, A, R - 6, A + c};
}

// Finds the row first, then the part within it. Whatever no other test claims counts as the name,
// including the margins beside a fitted picture. False means the point is on no row.
bool cLayerTreeModel::HitTest(cPoint point, cHit& hit) const {
  hit = cHit{};
  for (cRowIterator row(*this); !row.Ended(); row.Next()) {
    const std::int32_t top = row.Top(), bottom = top + row.Height();
    if (!InBand(point, m_bandLeft, top, m_bandRight, bottom)) continue;
    hit.band = {m_bandLeft, top, m_bandRight, bottom};
    if (row.IsDocumentRow()) {
      hit.documentRow = true;
      hit.area = kHitDocument;
      return true;
    }
    cMvObject* object = row.Object();
    hit.object = object;
    cRowGeometry g;
    LayoutRow(row, g);
    if (InRect(point, g.typeIcon)) {
      hit.area = kHitTypeIcon;
    } else if (InRect(point, g.strip)) {
      hit.area = kHitColorStrip;
    } else if (InRect(point, g.visibility)) {
      hit.area = kHitVisibility;
    } else if (InRect(point, g.lock)) {
      hit.area = kHitLock;
    } else {
      hit.area = kHitName;
      if (AsGraphic(object)) {
        cRect area = ThumbnailPictureRect(*object, g.thumbnail);
        // A fitted picture is widened by one pixel on each side, so its frame counts as part of
        // the thumbnail.
        if (area != g.thumbnail) area = cRect(area.left - 1, area.top - 1, area.right + 1, area.bottom + 1);
        if (InRect(point, area)) hit.area = kHitThumbnail;
        if (g.hasMask && InRect(point, g.maskThumbnail)) hit.area = kHitMaskThumbnail;
      }
    }
    return true;
  }
  return false;
}

bool cLayerTreeModel::FindRow(const cMvObject* object, std::int32_t& top, std::int32_t& height,
                              std::int32_t* depth) const {
  for (cRowIterator row(*this); !row.Ended(); row.Next()) {
    if (!row.IsDocumentRow() && row.Object() == object) {
      top = row.Top();
      height = row.Height();
      if (depth) *depth = row.Depth();
      return true;
    }
  }
  // Reached for an object inside a collapsed group too, since it has no row.
  top = 0;
  height = 0;
  return false;
}

std::int32_t cLayerTreeModel::EnsureVisiblePosition(const cMvObject* object, std::int32_t position,
                                                    std::int32_t viewHeight) const {
  std::int32_t top = 0, height = 0;
  FindRow(object, top, height);
  // With a view of 200 at position 100, a row at 320 of height 46 gives 366 - 200 = 166. An object
  // without a row counts as top 0 and height 0, which brings a scrolled view back to 0.
  if (top + height > position + viewHeight) return top + height - viewHeight;
  if (top < position) return top;
  return position;
}

// --- drag and drop ---

cLayerTreeModel::cDropZone cLayerTreeModel::ComputeDropZone(cPoint point, cMvObject* previousTarget) const {
  cDropZone zone;
  cMvObject* above = nullptr;
  for (cRowIterator row(*this); !row.Ended(); row.Next()) {
    cMvObject* object = row.Object();
    const std::int32_t t = row.Top(), h = row.Height();
    if (InBand(point, m_bandLeft, t, m_bandRight, t + h)) {
      const bool plain = !row.IsDocumentRow() && !IsBackground(object);
      if (point.y >= t + 2 * h / 3) {
        if (!plain) {
          zone.target = above;
        } else {
          zone.target = object;
          cMvObject* group = row.LastGroup();
          // Position 0 is the last row of its vector. The parent test is needed because LastGroup
          // may be a group the walk has already left.
          if (row.Position() == 0 && group && object->parent == group) {
            zone.target = group;
            zone.below = true;
            zone.belowRow = object;
          }
        }
      } else if (point.y >= t + h / 3) {
        if (!plain) {
          zone.target = above;
        } else {
          zone.target = object;
          zone.into = IsGroup(object);
        }
      } else {
        zone.target = above;
      }
      return zone;
    }
    above = (row.IsDocumentRow() || IsBackground(object)) ? nullptr : object;
  }
  // Outside the rows the last target stays, but into falls back to false.
  zone.target = previousTarget;
  return zone;
}

void cLayerTreeModel::SetDropTarget(cMvObject* object) {
  // The target is stored as a mark on the objects themselves; FindDropTarget reads it back by
  // walking the rows.
  for (cRowIterator row(*this); !row.Ended(); row.Next())
    if (cMvObject* o = row.Object()) o->dropMark = o == object ? 1 : 0;
  if (object) object->dropMark = 1;
}

cMvObject* cLayerTreeModel::FindDropTarget() const {
  for (cRowIterator row(*this); !row.Ended(); row.Next())
    if (cMvObject* o = row.Object(); o && o->dropMark) return o;
  return nullptr;
}

bool cLayerTreeModel::PastDragThreshold(cPoint press, cPoint point) {
  const double dx = double(point.x) - press.x, dy = double(point.y) - press.y;
  // The distance is cut to a whole number first, so a drag needs 4 pixels: an offset of (3, 2) is
  // 3.6, cut to 3, and still a click.
  return std::int64_t(std::sqrt(dx * dx + dy * dy)) > 3;
}

// --- input ---

void cLayerTreeModel::StartTracking(cPoint point) {
  m_tracking = true;
  m_press = m_last = point;
  CaptureMouse(true);
  // Still a click at this point; MouseMove turns it into a drag. Marks and zone of an earlier drag
  // are cleared so they can't serve as the previous target.
  m_dragState = kDragPressed;
  SetDropTarget(nullptr);
  m_zone = {};
}

void cLayerTreeModel::EndTracking(cPoint point) {
  // The drag state is left to the callers, which set it to idle themselves.
  KillAutoScrollTimer();
  m_tracking = false;
  m_last = point;
  CaptureMouse(false);
}

void cLayerTreeModel::EmptySelection() {
  // Needs a bound document and tells no view; the callers send the update.
  m_document->SelectionVector().clear();
  m_document->GetPathPoints().clear();
}

void cLayerTreeModel::SelectByClick(cMvObject* object, cTreeKeys keys, Pattern::cView* sender) {
  // Shift without an anchor has no start for a range and falls through to a plain Select with the
  // same keys.
  if (keys.shift && m_anchor)
    m_document->SelectRange(m_anchor, object, keys.ctrl);
  else
    m_document->Select(object, keys.shift, keys.ctrl);
  Repaint();
  m_document->UpdateAllViews(sender, 0x20, nullptr);
}

void cLayerTreeModel::CombineAlpha(cMvObject* object, cTreeKeys keys) {
  Morlaven::cMvGraphic* graphic = AsGraphic(object);
  if (!graphic) return;
  Painter::cRegionMask channel;
  if (graphic->GetAlphaMask(channel)) m_document->CombineRegion(channel, keys.shift, keys.alt);
}

// Icons act on the press. Name and thumbnail presses also start tracking, so that LeftUp or Drop
// can finish them.
void cLayerTreeModel::LeftDown(cPoint point, cTreeKeys keys) {
  cHit hit;
  if (!m_document || !HitTest(point, hit)) return;
  m_lastHit = hit;
  if (hit.documentRow) {
    EmptySelection();
    m_document->UpdateAllViews(nullptr, 0x20, nullptr);
    Repaint();
    return;
  }
  cMvObject* object = hit.object;
  bool track = false;
  switch (hit.area) {
    case kHitTypeIcon:
      if (IsGroup(object)) {
        object->expanded = !object->expanded;
        m_document->UpdateAllViews(Sender(), 0x20, object);
      }
      Repaint();
      break;
    case kHitVisibility:
      m_document->ShowObject(object, !object->visible);
      {
        // Only the area the object covers is rendered again before the views are told.
        const cRect bounds = object->GetBounds(true);
        m_document->GetScene().Render(&bounds);
      }
      m_document->UpdateAllViews(Sender(), 0x14, nullptr);
      break;
    case kHitLock:
      if (!IsBackground(object)) {
        m_document->LockObject(object, !object->locked);
        const cRect bounds = object->GetBounds(true);
        m_document->GetScene().Render(&bounds);
        m_document->UpdateAllViews(Sender(), 0x14, nullptr);
      }
      break;
    case kHitThumbnail:
      // A press on the picture leaves mask editing, as one on the mask thumbnail enters it.
      m_document->SetMaskEditing(false);
      if (keys.ctrl) {
        CombineAlpha(object, keys);
        track = true;
        break;
      }
      [[fallthrough]];
    case kHitName:
      // Reducing the selection to this object on the press would make it impossible to drag
      // several selected objects together. The change waits in m_pending until the release shows
      // that it was a click.
      if (!keys.shift && m_document->IsSelected(object))
        m_pending = object;
      else
        SelectByClick(object, keys, Sender());
      m_anchor = object;
      if (IsDecorationDialogVisible()) UpdateDecorationDialog(object);
      track = true;
      break;
    // No tracking starts here, so an object can't be dragged by its mask thumbnail.
    case kHitMaskThumbnail:
      m_document->Select(object, false, false);
      m_document->SetMaskEditing(true);
      Repaint();
      m_document->UpdateAllViews(Sender(), 0x20, nullptr);
      m_anchor = object;
      break;
    default:
      break;
  }
  if (track) StartTracking(point);
  RefreshObjectPanel();
}

void cLayerTreeModel::LeftUp(cPoint point, cTreeKeys keys) {
  if (m_tracking && m_dragState == kDragDragging) {
    Drop(point, keys);
    return;
  }
  if (m_tracking) EndTracking(point);
  m_dragState = kDragIdle;
  cHit hit;
  // The release point is tested afresh, so the row and part under it decide what happens, not
  // those of the press.
  if (!m_document || !HitTest(point, hit)) {
    Repaint();
    return;
  }
  if (hit.documentRow) {
    EmptySelection();
    m_document->UpdateAllViews(nullptr, 0x20, nullptr);
  } else if (hit.area == kHitColorStrip) {
    ShowDecorationDialog();
  } else if (hit.area == kHitName) {
    if (m_pending) {
      m_pending = nullptr;
      // The postponed click: with Ctrl the object leaves the selection, otherwise it becomes the
      // sole one selected.
      if (keys.ctrl)
        m_document->Deselect(hit.object);
      else
        m_document->Select(hit.object, false, false);
      Repaint();
    }
    m_document->UpdateAllViews(Sender(), 0x20, nullptr);
  }
  Repaint();
}

void cLayerTreeModel::CancelDrag() {
  HideDragImage(true);
  m_anchor = nullptr;
  m_dragState = kDragIdle;
  // No release point is known here, so the last one seen is used. The objects need no restoring,
  // as moving them is left to Drop.
  if (m_tracking) EndTracking(m_last);
}

void cLayerTreeModel::RightDown(cPoint point, cTreeKeys keys) {
  // A right press during a drag cancels it and is then handled as an ordinary press.
  if (m_dragState == kDragDragging) CancelDrag();
  cHit hit;
  if (!m_document || !HitTest(point, hit)) return;
  m_lastHit = hit;
  if (hit.documentRow) {
    EmptySelection();
    Repaint();
    // The pages and the canvas follow the emptied selection, as after a left press.
    m_document->UpdateAllViews(nullptr, 0x20, nullptr);
    return;
  }
  cMvObject* object = hit.object;
  if (hit.area == kHitThumbnail && keys.ctrl) {
    CombineAlpha(object, keys);
    StartTracking(point);
    return;
  }
  // On the visibility and lock boxes a right press selects the object without toggling them. A
  // selected object keeps the selection as it is.
  if (hit.area == kHitVisibility || hit.area == kHitLock || hit.area == kHitName || hit.area == kHitThumbnail) {
    if (!keys.shift && m_document->IsSelected(object)) {
      m_pending = object;
    } else {
      SelectByClick(object, keys, nullptr);
    }
    m_anchor = object;
    if (hit.area == kHitName || hit.area == kHitThumbnail) StartTracking(point);
  }
}

bool cLayerTreeModel::RightUp(cPoint point, cTreeKeys keys) {
  if (m_tracking && m_dragState == kDragDragging) {
    Drop(point, keys);
    // False tells the caller that this release ended a drag; a plain right click answers true.
    return false;
  }
  if (m_tracking) {
    EndTracking(point);
    m_dragState = kDragIdle;
    cHit hit;
    if (m_document && HitTest(point, hit) && hit.documentRow) {
      EmptySelection();
      m_document->UpdateAllViews(nullptr, 0x20, nullptr);
    }
    Repaint();
  }
  return true;
}

void cLayerTreeModel::MouseMove(cPoint point, cTreeKeys keys) {
  if (!m_tracking || !m_document) return;
  if (m_document->GetSelection().empty()) {
    m_last = point;
    return;
  }
  // Measured from the press, not from the last point, so slow movement adds up to a drag as well.
  if (m_dragState == kDragPressed && PastDragThreshold(m_press, point)) {
    m_dragState = kDragDragging;
    StartAutoScrollTimer();
  }
  m_last = point;
  if (m_dragState != kDragDragging) return;
  if (ParentIsPanel()) PassMoveToButtonBar(point);
  const cDropZone previous = m_zone;
  // The current target must be read before SetDropTarget rewrites the marks.
  m_zone = ComputeDropZone(point, FindDropTarget());
  SetDropTarget(m_zone.target);
  if (m_anchor) ShowDragImage(point);
  if (previous.target != m_zone.target || previous.into != m_zone.into) Repaint();
}

void cLayerTreeModel::Drop(cPoint point, cTreeKeys keys) {
  // The button bar gets the first chance; if it takes the drop, the tree order is left alone.
  if (ParentIsPanel() && DropOnButtonBar(point)) {
    HideDragImage(true);
    m_anchor = nullptr;
    m_dragState = kDragIdle;
    EndTracking(point);
    Repaint();
    return;
  }
  HideDragImage(false);
  cMvObject* target = FindDropTarget();
  const bool into = m_zone.into;
  // One background object, as target or anywhere in the selection, stops the whole drop.
  bool backgroundInvolved = IsBackground(target);
  for (cMvObject* selected : m_document->GetSelection()) backgroundInvolved |= IsBackground(selected);
  const bool duplicate = keys.ctrl && keys.alt;
  if (!backgroundInvolved) {
    if (into && IsGroup(target)) {
      // Copies are made before the move, and not until the drop is known to be allowed.
      if (duplicate) m_document->DuplicateSelection();
      m_document->InsertIntoGroup(target);
    } else if (!into) {
      if (duplicate) m_document->DuplicateSelection();
      // The target may be null here: a drop over the first object has no object above it.
      m_document->MoveObjectTo(FindDropTarget(), false);
    }
  }
  Repaint();
  m_dragState = kDragIdle;
  EndTracking(point);
}

void cLayerTreeModel::DoubleClick(cPoint point) {
  cHit hit;
  if (!m_document || !HitTest(point, hit) || hit.area != kHitName) return;
  cRenamePlacement placement;
  if (PrepareRename(hit.object, placement)) BeginRenameAt(placement);
}

bool cLayerTreeModel::KeyDown(std::uint32_t key) {
  constexpr std::uint32_t kBackspace = 0x08, kDelete = 0x2E, kF2 = 0x71;
  // Without a document the three keys still count as handled, though nothing happens.
  if (!m_document) return key == kBackspace || key == kDelete || key == kF2;
  if (key == kBackspace || key == kDelete) {
    m_document->DeleteCommand();
    return true;
  }
  if (key == kF2) {
    cRenamePlacement placement;
    // F2 renames the object last clicked, which need not be the one selected last; without an
    // anchor PrepareRename refuses.
    if (PrepareRename(m_anchor, placement)) BeginRenameAt(placement);
    return true;
  }
  return false;
}

bool cLayerTreeModel::PrepareRename(cMvObject* object, cRenamePlacement& out) {
  if (!m_document || !object || IsBackground(object) || !ParentIsPanel()) return false;
  std::int32_t top = 0, height = 0, depth = 0;
  if (!FindRow(object, top, height, &depth)) return false;
  // CommitRename takes the last entry of the selection, so the object is removed and added again
  // to be that entry.
  m_document->Deselect(object);
  m_document->AddToSelection(object);
  out.object = object;
  out.depth = depth;
  out.top = top;
  out.groupRow = IsGroup(object);
  out.groupWithChildren = out.groupRow && !object->children.empty();
  return true;
}

void cLayerTreeModel::CommitRename(const char16_t* text, bool cancelled) {
  if (cancelled || !m_document) return;
  if (!m_document->GetSelection().empty()) {
    // One step for the renamed object alone; it marks the document modified.
    cMvObject* object = m_document->GetSelection().back();
    // A null text is stored as an empty name.
    const std::uint32_t hints = m_document->AddAction(
        std::make_unique<cMvObjectRenameAction>(*m_document, std::vector<cMvObject*>{object}, text ? text : u""),
        GetUIText(IDS_ACTION_RENAME));
    m_document->UpdateAllViews(nullptr, hints | 0x10, nullptr);
  }
  FocusMainWindow();
}
