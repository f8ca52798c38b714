// The select tool's editing of a path's anchors and handles: the hit test, the
// press, drag and release, and the cancel. Positions during a drag always come
// from the sub-paths saved at the press, so a drag never accumulates rounding.
#include <algorithm>
#include <cmath>

#include "editor/doc.h"
#include "editor/tools/path_points.h"
#include "editor/tools/select_tool.h"
#include "foundation/text_table.h"
#include "resources/resource_ids.h"

namespace {

// These are the MK_SHIFT and MK_CONTROL bits of a Windows mouse message, tested against the keys
// argument of the press, drag and release.
constexpr std::uint32_t kFlagShift = 4, kFlagControl = 8;

// The mouse flags have no bit for Alt, so it is polled from the host; 18 is the Windows key code
// VK_MENU. The answer is the state at the moment of the call, so Alt also takes effect when it
// goes down in the middle of a handle drag.
bool AltDown() { return GetToolHost().IsKeyDown(18); }

// Compares exactly, so a very short handle still counts as a handle. Callers use this to keep a
// zero vector, which has no direction, out of the mirroring.
bool IsZero(cPointF v) { return v.x == 0.0f && v.y == 0.0f; }
float Length(cPointF v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// v scaled to the length (v non-zero).
cPointF WithLength(cPointF v, float length) {
  // A zero vector has no direction to scale, so it comes back as it is instead of being divided by
  // zero. Otherwise {3, 4} at length 10 has l = 5 and gives {6, 8}.
  const float l = Length(v);
  return l == 0.0f ? v : cPointF{v.x * length / l, v.y * length / l};
}

// Takes one canvas coordinate to the client and stays in float, so the caller decides when to
// round. With c = 110, destination 10, numerator 1, denominator 2 and source 5 the result is 100 *
// 2 / 1 + 5 = 205. A zero numerator or denominator counts as 1, which makes an all-zero mapping
// the identity.
float ClientAxis(float c, std::int32_t destination, std::int32_t numerator, std::int32_t denominator,
                 std::int32_t source) {
  const float n = numerator ? float(numerator) : 1.0f;
  return (c - float(destination)) * float(denominator ? denominator : 1) / n + float(source);
}

}  // namespace

cSelectTool::~cSelectTool() = default;

// A path held in m_newPath goes before the document's current object, so the same editing code
// serves both. The pointer is borrowed: resetting m_newPath or choosing another current object
// makes it stale, and callers have to fetch it again after such a step.
Morlaven::cMvPath* cSelectTool::GetEditedPath() const {
  if (m_newPath) return m_newPath.get();
  if (!m_doc) return nullptr;
  Morlaven::cMvObject* current = m_doc->GetCurrentObject();
  if (current && current->TypeNumber() == Morlaven::kMvTypePath) return static_cast<Morlaven::cMvPath*>(current);
  return nullptr;
}

// Maps the client point to the canvas and then snaps it, unless Control is held. Without a view
// the client point comes back unmapped; without a document it is mapped but not snapped.
cPoint cSelectTool::PathCanvasPoint(std::uint32_t keys, cPoint client) {
  cPoint canvas = client;
  if (!m_view) return canvas;
  m_view->GetToolMapping().MapPoint(canvas, client, false);
  if (!(keys & kFlagControl) && m_doc)
    canvas = SnapScenePoint(m_doc->GetScene(), m_view->GetToolSnapSwitches(), canvas, nullptr);
  return canvas;
}

// Takes a point from the path's local space through its matrix to the canvas and on to the client.
// It uses floor and not a plain cast so that rounding goes the same way on both sides of zero:
// -0.5 becomes -1, where a cast would give 0.
cPoint cSelectTool::PathPointToClient(const Morlaven::cMvPath& path, float x, float y) const {
  const cPointF c = path.matrix.Transform(x, y);
  const cCoordMapping m = m_view ? m_view->GetToolMapping() : cCoordMapping{};
  return {std::int32_t(std::floor(ClientAxis(c.x, m.destinationX, m.numeratorX, m.denominatorX, m.sourceX))),
          std::int32_t(std::floor(ClientAxis(c.y, m.destinationY, m.numeratorY, m.denominatorY, m.sourceY)))};
}

cRect cSelectTool::PathArea(Morlaven::cMvPath& path) {
  cRect area = path.GetBounds(false);
  RectUnionInPlace(area, path.GetPathBounds());
  return area;
}

// Repaints both where the path was and where it is now, by joining the new area with m_oldPathArea
// and adding a full handle size on each side for marks that stick out. The new area is stored
// without that margin for the next call, so an edit has to set m_oldPathArea before its first
// change or the old picture may stay on screen.
void cSelectTool::RepaintPath(Morlaven::cMvPath& path, bool add) {
  const cRect now = PathArea(path);
  cRect area = now;
  if (!RectIsEmpty(m_oldPathArea)) RectUnionInPlace(area, m_oldPathArea);
  const cPoint hs = GetPointHandleSize();
  InvalidateRects(area, {-hs.x, -hs.y, hs.x, hs.y}, add && path.parent != nullptr);
  m_oldPathArea = now;
}

// Takes the snapshot that DragToPoint adds its offset to. If memory runs out the list is emptied
// and not left half copied; savedFits then rejects the points, and the drag leaves the anchors
// alone.
void cSelectTool::TakeSavedSubPaths(Morlaven::cMvPath& path) {
  try {
    Morlaven::CopySubPathList(m_savedSubPaths, path.subPaths);
  } catch (const std::bad_alloc&) {
    Morlaven::ClearSubPathList(m_savedSubPaths);
  }
}

// Runs before the caller changes the path, so that the backup holds the state to go back to. The
// action then waits in m_pendingPath until ReleaseAtPoint records it or CancelDrag undoes it.
void cSelectTool::BeginPendingPath(Morlaven::cMvPath& path) {
  if (!m_doc) return;
  m_pendingPath = std::make_unique<cMvPathBackupAction>(*m_doc, path);
  m_pendingPath->Do();
}

bool cSelectTool::IsPointSelected(std::int64_t subPath, std::int64_t point) const {
  if (!m_doc) return false;
  const auto& points = const_cast<cMvDoc*>(m_doc)->GetPathPoints();
  return std::find(points.begin(), points.end(), cMvPathPoint{subPath, point}) != points.end();
}

// Searches in order of priority: anchors and the handles of selected anchors, then the curve
// itself, then a small box at the start of the sub-path selected last. The first match ends the
// search, so where marks overlap the lower index wins. A hit left at its default means that
// nothing was found.
void cSelectTool::HitTestHandles(cPathHit& hit, cPoint client) {
  hit = {};
  Morlaven::cMvPath* path = GetEditedPath();
  if (!path || !m_view || !m_doc) return;
  const cPoint hs = GetPointHandleSize();
  // Half-open test around the mark. A handle size of 7 accepts c.x - 3 up to c.x + 4, as 7 / 2 is
  // 3 and the upper limit is 8 / 2 + 1 = 5, exclusive.
  auto inBox = [&](cPoint c) {
    return client.x >= c.x - hs.x / 2 && client.x < c.x + (hs.x + 1) / 2 + 1 && client.y >= c.y - hs.y / 2 &&
           client.y < c.y + (hs.y + 1) / 2 + 1;
  };
  const auto& subs = path->subPaths;
  for (std::size_t s = 0; s < subs.size(); ++s) {
    if (!subs[s]) continue;
    const auto& anchors = subs[s]->anchors;
    for (std::size_t i = 0; i < anchors.size(); ++i) {
      const Outline::cAnchor& a = anchors[i];
      auto found = [&](std::int32_t kind) {
        hit.kind = kind;
        hit.subPath = std::int64_t(s);
        hit.point = std::int64_t(i);
      };
      if (inBox(PathPointToClient(*path, a.x, a.y))) return found(2);
      // The anchor is tested before its handles because a zero handle lies exactly on it and would
      // otherwise be picked up in its place. Handles of unselected anchors are not drawn, so they
      // cannot be hit either.
      if (!IsPointSelected(std::int64_t(s), std::int64_t(i))) continue;
      if (inBox(PathPointToClient(*path, a.x + a.inHandle.x, a.y + a.inHandle.y))) return found(3);
      if (inBox(PathPointToClient(*path, a.x + a.outHandle.x, a.y + a.outHandle.y))) return found(4);
    }
  }
  const cCoordMapping m = m_view->GetToolMapping();
  // Does the work of PathPointToClient without the floor, so that distances to the curve are not
  // disturbed by rounding to whole pixels.
  auto toClient = [&](cPointF local) {
    const cPointF c = path->matrix.Transform(local.x, local.y);
    return cPointF{ClientAxis(c.x, m.destinationX, m.numeratorX, m.denominatorX, m.sourceX),
                   ClientAxis(c.y, m.destinationY, m.numeratorY, m.denominatorY, m.sourceY)};
  };
  const float px = float(client.x), py = float(client.y);
  for (std::size_t s = 0; s < subs.size(); ++s) {
    if (!subs[s]) continue;
    const std::size_t segments = PathPoints::SegmentCount(*subs[s]);
    for (std::size_t k = 0; k < segments; ++k) {
      cPointF p[4];
      if (!PathPoints::SegmentControls(*subs[s], k, p)) continue;
      cPointF previous = toClient(p[0]);
      for (int j = 1; j <= 32; ++j) {
        const float t = float(j) / 32.0f;
        const cPointF local = PathPoints::CubicPoint(p, t);
        const cPointF sample = toClient(local);
        const float vx = sample.x - previous.x, vy = sample.y - previous.y;
        const float length2 = vx * vx + vy * vy;
        if (length2 > 0.0f) {
          // The curve is tested as 32 straight chords. u is the pointer's projection along the
          // chord and d its distance from the line: for a chord from (0, 0) to (10, 0) and the
          // pointer at (4, 2), u is 0.4 and d is 2. With hs.y = 9 that is a hit, since 1.414 * 2 =
          // 2.83 is below 4. Chords of zero length are skipped above, as both formulas divide by
          // the length.
          const float u = ((px - previous.x) * vx + (py - previous.y) * vy) / length2;
          const float d = std::fabs((px - previous.x) * vy - (py - previous.y) * vx) / std::sqrt(length2);
          if (u >= 0.0f && u <= 1.0f && 1.4142135f * d < float(hs.y / 2)) {
            hit.kind = 5;
            hit.subPath = std::int64_t(s);
            hit.point = std::int64_t(k);
            // This is the parameter at the far end of the chord and not at the projected point, so
            // it is a multiple of 1/32: a hit on the third chord gives 0.09375. PressAtPoint hands
            // it to InsertAnchor as the place to split.
            hit.t = t;
            hit.curve = local;
            return;
          }
        }
        previous = sample;
      }
    }
  }
  const auto& points = m_doc->GetPathPoints();
  if (!points.empty()) {
    const cMvPathPoint last = points.back();
    // The selection holds plain indexes, so they are checked against the list before use. The box
    // below is 6 client pixels wide whatever the handle size is.
    if (last.subPath >= 0 && std::uint64_t(last.subPath) < subs.size() && subs[std::size_t(last.subPath)] &&
        !subs[std::size_t(last.subPath)]->anchors.empty()) {
      const Outline::cAnchor& first = subs[std::size_t(last.subPath)]->anchors.front();
      const float cx = float(path->transform.position.x) + first.x + 0.5f;
      const float cy = float(path->transform.position.y) + first.y + 0.5f;
      const cPoint c{std::int32_t(std::floor(ClientAxis(cx, m.destinationX, m.numeratorX, m.denominatorX, m.sourceX))),
                     std::int32_t(std::floor(ClientAxis(cy, m.destinationY, m.numeratorY, m.denominatorY, m.sourceY)))};
      if (client.x >= c.x - 3 && client.x < c.x + 3 && client.y >= c.y - 3 && client.y < c.y + 3) {
        hit.kind = 2;
        hit.subPath = last.subPath;
        hit.point = 0;
      }
    }
  }
}

// The kind tells DragToPoint and ReleaseAtPoint what is being dragged: 1 is the rubber band, 2 the
// selected anchors, 3 a segment, 4 the incoming handle, 5 the outgoing handle, and 6 a new pair of
// handles pulled out of an anchor.
void cSelectTool::BeginDrag(cPoint canvas, std::int32_t kind) {
  StartCapture(canvas);
  m_pathDrag = kind;
}

// Decides from the hit and the keys whether to select, delete, insert or start a drag. Drags of
// kind 2 and up need TakeSavedSubPaths before BeginDrag, because their positions are worked out
// from that snapshot.
void cSelectTool::PressAtPoint(std::uint32_t keys, cPoint client, bool hitTest) {
  if (!m_doc || !m_view) return;
  m_recordPath = 1;
  m_deselectPoint = 0;
  if (hitTest)
    HitTestHandles(m_pathHit, client);
  else
    m_pathHit = {};
  const cPoint canvas = PathCanvasPoint(keys, client);
  Morlaven::cMvPath* path = GetEditedPath();
  m_oldPathArea = path ? path->GetBounds(false) : cRect{};
  if (PressForNewPoint(keys, canvas, m_pathHit)) return;
  // Fetched again because PressForNewPoint has run in between and the earlier pointer may no
  // longer be the edited path.
  path = GetEditedPath();
  if (!path) return;
  auto& points = m_doc->GetPathPoints();
  const cPathHit hit = m_pathHit;
  const bool fits = PathPoints::Fits(path->subPaths, {hit.subPath, hit.point});
  switch (hit.kind) {
    case 0:
      if (m_pathMode == 0) BeginDrag(canvas, 1);
      break;
    case 2: {
      if (!fits) break;
      TakeSavedSubPaths(*path);
      // An unselected anchor is selected at once, so that the drag has something to move. Pressing
      // a selected one leaves the selection as it is, which lets a whole group be dragged by one
      // of its points.
      if (!IsPointSelected(hit.subPath, hit.point)) {
        if (!(keys & kFlagShift)) points.clear();
        points.push_back({hit.subPath, hit.point});
        BeginDrag(canvas, 2);
      } else if (AltDown()) {
        // Removes the whole selection, not just the pressed anchor, and starts no drag.
        DeletePathPoints();
      } else if (keys & kFlagControl) {
        BeginPendingPath(*path);
        Outline::cAnchor& a = path->subPaths[std::size_t(hit.subPath)]->anchors[std::size_t(hit.point)];
        a.inHandle = a.outHandle = {};
        // A type other than 0 makes DragToPoint keep the two handles opposite each other, so the
        // drag pulls out a mirrored pair.
        a.anchorType = 1;
        // Taken a second time because the first snapshot still holds the old handles, and drag
        // kind 6 would add the pointer's movement to them instead of starting from zero.
        TakeSavedSubPaths(*path);
        BeginDrag(canvas, 6);
      } else {
        // Only noted here and carried out at a release without movement, so that Shift can also
        // begin a drag of the selection.
        if (keys & kFlagShift) m_deselectPoint = 1;
        BeginDrag(canvas, 2);
      }
      break;
    }
    case 3:
    case 4: {
      if (!fits) break;
      if (AltDown()) {
        // Recorded, so that Undo brings the handle back.
        if (!m_newPath) BeginPendingPath(*path);
        Outline::cAnchor& a = path->subPaths[std::size_t(hit.subPath)]->anchors[std::size_t(hit.point)];
        (hit.kind == 3 ? a.inHandle : a.outHandle) = {};
        // With both handles gone there is nothing left to keep in line, so the anchor becomes type
        // 0. If one handle remains, the type stays as it was.
        if (IsZero(a.inHandle) && IsZero(a.outHandle)) a.anchorType = 0;
        path->RenderShape();
        RepaintPath(*path, true);
        // No drag starts on this branch, and ReleaseAtPoint returns at once without one, so the
        // action has to be recorded here.
        if (m_pendingPath) m_doc->RecordDoneAction(std::move(m_pendingPath), GetUIText(IDS_ACTION_PATH));
        UpdateViews(0x10, false);
        break;
      }
      TakeSavedSubPaths(*path);
      BeginDrag(canvas, hit.kind == 3 ? 4 : 5);
      break;
    }
    case 5: {
      // For a segment hit the point field is a segment number, so only the sub-path index is
      // checked here.
      if (hit.subPath < 0 || std::uint64_t(hit.subPath) >= path->subPaths.size()) break;
      if (keys & kFlagControl) {
        if (!m_newPath) BeginPendingPath(*path);
        const std::int64_t at = PathPoints::InsertAnchor(*path->subPaths[std::size_t(hit.subPath)],
                                                         std::size_t(hit.point), hit.t);
        if (at < 0) break;
        // The new anchor becomes the whole selection, and m_pathHit is turned from a segment into
        // that anchor, since the drag reads its target from there.
        points.assign(1, {hit.subPath, at});
        m_pathHit.kind = 2;
        m_pathHit.point = at;
        path->BuildOutline();
        // Has to follow the insertion: savedFits demands equal anchor counts, and a snapshot with
        // one anchor fewer would make the drag do nothing.
        TakeSavedSubPaths(*path);
        BeginDrag(canvas, 6);
      } else {
        TakeSavedSubPaths(*path);
        BeginDrag(canvas, 3);
      }
      break;
    }
    default:
      break;
  }
  if (m_view) m_view->InvalidateToolWindow(nullptr, false);
}

// Without a drag this just refreshes the hover hit. During one the order matters: the offset is
// computed first, then the undo backup is taken, then snapping corrects the offset, and the
// anchors are written after that.
void cSelectTool::DragToPoint(std::uint32_t keys, cPoint client) {
  if (!m_doc || !m_view) return;
  if (!m_drag.active) {
    const std::int32_t before = m_pathHit.kind;
    HitTestHandles(m_pathHit, client);
    // DrawHandles thickens the segment under the pointer, so moving onto or off a segment needs a
    // repaint even though the path has not changed.
    if ((before == 5) != (m_pathHit.kind == 5))
      if (Morlaven::cMvPath* path = GetEditedPath()) {
        cRect area = PathArea(*path);
        const cPoint hs = GetPointHandleSize();
        InvalidateRects(area, {-hs.x, -hs.y, hs.x, hs.y}, false);
      }
    return;
  }
  Morlaven::cMvPath* path = GetEditedPath();
  const cPoint canvas = PathCanvasPoint(keys, client);
  if (m_pathDrag == 1) {
    cRect old{m_drag.start.x, m_drag.start.y, m_drag.current.x, m_drag.current.y};
    // The previous band is repainted as well as the new one, or its outline would stay behind when
    // the band shrinks.
    InvalidateRects(old, {-2, -2, 2, 2}, false);
    if (canvas != m_drag.current) m_drag.moved = 1;
    m_drag.current = canvas;
    cRect now{m_drag.start.x, m_drag.start.y, canvas.x, canvas.y};
    InvalidateRects(now, {-2, -2, 2, 2}, false);
    return;
  }
  if (!path) return;
  auto& points = m_doc->GetPathPoints();
  if (points.empty()) return;
  cMatrix3 inverse;
  cPointF offset{float(canvas.x - m_drag.start.x), float(canvas.y - m_drag.start.y)};
  // Turns the drag into the path's local space. Both end points go through the inverse so that its
  // translation cancels out in the subtraction: at a scale of 2, a drag of 10 on the canvas is an
  // offset of 5. A matrix without an inverse keeps the plain canvas offset.
  if (cMatrix3::Invert(inverse, path->matrix)) {
    const cPointF now = inverse.Transform(float(canvas.x), float(canvas.y));
    const cPointF press = inverse.Transform(float(m_drag.start.x), float(m_drag.start.y));
    offset = {now.x - press.x, now.y - press.y};
  }
  // Waits until the pointer leaves the press point, so a plain click records no undo step. A
  // backup already taken at the press is kept, because a new one would hold the path with that
  // press's change already made.
  if (canvas != m_drag.start && m_recordPath && !m_pendingPath) BeginPendingPath(*path);
  auto& subs = path->subPaths;
  const auto& saved = m_savedSubPaths;
  // An index is used only if it exists in both lists and the sub-path has as many anchors now as
  // at the press; otherwise it could name two different anchors.
  auto savedFits = [&](std::int64_t s, std::int64_t p) {
    return PathPoints::Fits(saved, {s, p}) && PathPoints::Fits(subs, {s, p}) &&
           saved[std::size_t(s)]->anchors.size() == subs[std::size_t(s)]->anchors.size();
  };
  auto& snapLines = m_doc->GetSnapLines();
  const bool hadLines = !snapLines.empty();
  // Pulls the anchor's moved canvas position onto guides and other objects' edges.
  auto snapAnchor = [&](const Outline::cAnchor& a, bool off) {
    if (off) {
      snapLines.clear();
      return;
    }
    const cPoint at{std::int32_t(std::floor(a.x + offset.x)) + path->transform.position.x,
                    std::int32_t(std::floor(a.y + offset.y)) + path->transform.position.y};
    // The path itself is skipped, or the anchor would snap to its own shape. The correction goes
    // into the shared offset, so the points of a drag keep their distances: a position of 97
    // snapped to 100 adds 3 to them all.
    const tSnapObjectList skip{path};
    const cSnapSwitches switches = m_view->GetToolSnapSwitches();
    const cPoint snapped = SnapScenePoint(m_doc->GetScene(), switches, at, &skip);
    offset.x += float(snapped.x - at.x);
    offset.y += float(snapped.y - at.y);
    CollectSceneSnapLinesAtPoint(m_doc->GetScene(), switches, snapped, &skip, snapLines);
  };
  const cPathHit hit = m_pathHit;
  switch (m_pathDrag) {
    case 2: {
      // The pressed anchor decides the snap for the whole selection, so this has to come before
      // the loop that reads offset. Shift turns it off too, since it would work against the
      // direction snap below.
      if (savedFits(hit.subPath, hit.point))
        snapAnchor(saved[std::size_t(hit.subPath)]->anchors[std::size_t(hit.point)],
                   (keys & (kFlagControl | kFlagShift)) != 0);
      for (const cMvPathPoint& p : points) {
        if (!savedFits(p.subPath, p.point)) continue;
        const Outline::cAnchor& from = saved[std::size_t(p.subPath)]->anchors[std::size_t(p.point)];
        Outline::cAnchor& to = subs[std::size_t(p.subPath)]->anchors[std::size_t(p.point)];
        to.x = from.x + offset.x;
        to.y = from.y + offset.y;
      }
      // With one point selected, Shift snaps the direction from the anchor before it. Point 0 has
      // no anchor before it in the list and is left out.
      if (points.size() == 1 && points[0].point > 0 && (keys & kFlagShift) && savedFits(points[0].subPath, points[0].point)) {
        auto& anchors = subs[std::size_t(points[0].subPath)]->anchors;
        Outline::cAnchor& a = anchors[std::size_t(points[0].point)];
        const Outline::cAnchor& previous = anchors[std::size_t(points[0].point) - 1];
        const cPointF v = PathPoints::SnapDirection15({a.x - previous.x, a.y - previous.y});
        a.x = previous.x + v.x;
        a.y = previous.y + v.y;
      }
      break;
    }
    case 3: {
      if (!savedFits(hit.subPath, hit.point)) break;
      const auto& from = saved[std::size_t(hit.subPath)]->anchors;
      auto& to = subs[std::size_t(hit.subPath)]->anchors;
      snapAnchor(from[std::size_t(hit.point)], (keys & kFlagControl) != 0);
      // A segment joins the anchor of its own number to the next, and the closing one wraps round:
      // with 4 anchors, segment 3 moves anchors 3 and 0. Handles are stored relative to their
      // anchors, so the curve between the two keeps its shape.
      const std::size_t first = std::size_t(hit.point), second = first + 1 == to.size() ? 0 : first + 1;
      for (std::size_t i : {first, second}) {
        to[i].x = from[i].x + offset.x;
        to[i].y = from[i].y + offset.y;
      }
      break;
    }
    case 4:
    case 5:
    case 6: {
      if (!savedFits(hit.subPath, hit.point)) break;
      Outline::cAnchor& from = m_savedSubPaths[std::size_t(hit.subPath)]->anchors[std::size_t(hit.point)];
      Outline::cAnchor& to = subs[std::size_t(hit.subPath)]->anchors[std::size_t(hit.point)];
      if (AltDown()) from.anchorType = to.anchorType = 0;  // broken for good
      const bool shift = (keys & kFlagShift) != 0;
      if (m_pathDrag == 6) {
        to.outHandle = {from.outHandle.x + offset.x, from.outHandle.y + offset.y};
        if (shift) to.outHandle = PathPoints::SnapDirection15(to.outHandle);
        // The incoming handle is the exact mirror, so {8, -3} gives {-8, 3}. An anchor of type 0
        // keeps its incoming handle as it is.
        if (to.anchorType && !IsZero(to.outHandle)) to.inHandle = {-to.outHandle.x, -to.outHandle.y};
      } else {
        const bool in = m_pathDrag == 4;
        cPointF& moved = in ? to.inHandle : to.outHandle;
        cPointF& other = in ? to.outHandle : to.inHandle;
        const cPointF& movedFrom = in ? from.inHandle : from.outHandle;
        const cPointF& otherFrom = in ? from.outHandle : from.inHandle;
        moved = {movedFrom.x + offset.x, movedFrom.y + offset.y};
        if (shift) moved = PathPoints::SnapDirection15(moved);
        // The other handle turns to the opposite side but keeps its length from the press: moved
        // {0, 5} with a saved length of 10 gives {0, -10}. While moved is zero there is no
        // direction to oppose, so the other stays as it was last set.
        if (to.anchorType && !IsZero(moved)) other = WithLength({-moved.x, -moved.y}, Length(otherFrom));
      }
      break;
    }
    default:
      break;
  }
  // hadLines brings one more repaint after the last snap line has gone, which takes it off the
  // screen.
  if (hadLines || !snapLines.empty()) m_view->InvalidateToolWindow(nullptr, false);
  // A move rebuilds just the outline; the full rendering waits for the release.
  path->BuildOutline();
  RepaintPath(*path, false);
  if (canvas != m_drag.current) m_drag.moved = 1;
  m_drag.current = canvas;
}

// Finishes the drag and settles the selection. The anchors stay where the last DragToPoint left
// them; the release point serves the band, the test for movement and ReleaseNewPath.
void cSelectTool::ReleaseAtPoint(std::uint32_t keys, cPoint client) {
  if (!m_doc || !m_drag.active) return;
  const cPoint canvas = PathCanvasPoint(keys, client);
  EndCapture();
  const bool moved = m_drag.moved || canvas != m_drag.start;
  ReleaseNewPath(canvas);
  Morlaven::cMvPath* path = GetEditedPath();
  auto& points = m_doc->GetPathPoints();
  switch (m_pathDrag) {
    case 1: {
      if (!path) break;
      cRect band{m_drag.start.x, m_drag.start.y, canvas.x, canvas.y};
      // The band may have been dragged up or to the left, and the half-open test below needs its
      // edges in order. A band from 10 to 20 takes an anchor at 10 but not one at 20.
      RectNormalize(band);
      std::vector<cMvPathPoint> inside;
      for (std::size_t s = 0; s < path->subPaths.size(); ++s) {
        if (!path->subPaths[s]) continue;
        const auto& anchors = path->subPaths[s]->anchors;
        for (std::size_t i = 0; i < anchors.size(); ++i) {
          const std::int32_t x = path->transform.position.x + std::int32_t(std::floor(anchors[i].x));
          const std::int32_t y = path->transform.position.y + std::int32_t(std::floor(anchors[i].y));
          if (x >= band.left && x < band.right && y >= band.top && y < band.bottom)
            inside.push_back({std::int64_t(s), std::int64_t(i)});
        }
      }
      if (!(keys & kFlagShift)) {
        points = inside;
      } else {
        // With Shift the band toggles: points 1 and 2 selected and a band over 2 and 3 leave 1 and
        // 3. An anchor occurs once in inside, so it cannot be toggled twice.
        for (const cMvPathPoint& p : inside) {
          auto at = std::find(points.begin(), points.end(), p);
          if (at != points.end())
            points.erase(at);
          else
            points.push_back(p);
        }
      }
      m_view->InvalidateToolWindow(nullptr, false);
      break;
    }
    case 2:
    case 3:
      if (!path) break;
      if (moved) {
        path->RenderShape();
        RepaintPath(*path, true);
      } else {
        const cMvPathPoint hitPoint{m_pathHit.subPath, m_pathHit.point};
        // Carries out the deselection noted at the press. Otherwise the selection shrinks to the
        // point that was hit; for a segment that is its starting anchor, which has the same
        // number.
        if (m_deselectPoint) {
          auto at = std::find(points.begin(), points.end(), hitPoint);
          if (at != points.end()) points.erase(at);
          m_deselectPoint = 0;
        } else if (PathPoints::Fits(path->subPaths, hitPoint)) {
          points.assign(1, hitPoint);
        }
        UpdateViews(0x10, false);
      }
      break;
    case 4:
    case 5:
    case 6:
      if (!path) break;
      path->RenderShape();
      RepaintPath(*path, true);
      break;
    default:
      break;
  }
  auto& snapLines = m_doc->GetSnapLines();
  if (!snapLines.empty()) {
    snapLines.clear();
    if (m_view) m_view->InvalidateToolWindow(nullptr, false);
  }
  if (m_pendingPath) {
    // The backup from the press or the first move is handed over here, so a drag makes a single
    // undo step.
    m_doc->RecordDoneAction(std::move(m_pendingPath), GetUIText(IDS_ACTION_PATH));
    UpdateViews(0x10, false);
  }
  m_recordPath = 1;
  m_pathHit = {};
  m_pathDrag = 0;
}

// Takes back what the drag did. A pending backup is undone; without one the snapshot is copied
// back, but only for drag kinds 2 and up, because the band takes none. A path in m_newPath is
// dropped whole instead.
void cSelectTool::CancelDrag() {
  EndCapture();
  if (m_view) m_view->InvalidateToolWindow(nullptr, false);
  // The action first: it may point at the new path.
  if (m_pendingPath) {
    m_pendingPath->Undo();
    m_pendingPath.reset();
  } else if (Morlaven::cMvPath* path = GetEditedPath(); path && m_pathDrag >= 2 && !m_newPath) {
    try {
      Morlaven::CopySubPathList(path->subPaths, m_savedSubPaths);
    } catch (const std::bad_alloc&) {
    }
  }
  m_newPath.reset();
  // Fetched again because with m_newPath gone this falls back to the document's current object.
  if (Morlaven::cMvPath* path = GetEditedPath()) {
    path->RenderShape();
    RepaintPath(*path, true);
  }
  if (m_doc) m_doc->GetSnapLines().clear();
  m_pathHit = {};
  m_pathDrag = 0;
  m_recordPath = 1;
}

// Returns false and leaves the path unchanged when there is no path or no selected point. The undo
// action is added before the points go, and a path in m_newPath gets none.
bool cSelectTool::DeletePathPoints() {
  Morlaven::cMvPath* path = GetEditedPath();
  if (!path || !m_doc) return false;
  // Measured before the deletion, so that the repaint also covers the part of the path that
  // disappears.
  m_oldPathArea = PathArea(*path);
  auto& points = m_doc->GetPathPoints();
  if (points.empty()) {
    RepaintPath(*path, false);
    return false;
  }
  if (!m_newPath) m_doc->AddAction(std::make_unique<cMvPathBackupAction>(*m_doc, *path), GetUIText(IDS_ACTION_PATH));
  PathPoints::DeletePoints(path->subPaths, points);
  // The list holds indexes, which would name other anchors or none after the deletion.
  points.clear();
  path->RenderShape();
  RepaintPath(*path, true);
  return true;
}
