/*
 * Draws new paths, lines and curves with the mouse and edits the anchors of the document's current
 * path. Mouse handlers convert the client point to canvas and pass the client point on to the
 * press, drag and release steps. PressForNewPoint either extends the current path or builds one in
 * m_newPath, which ReleaseNewPath hands to the document. The selected anchors live in the
 * document's point list, whose last entry also decides where the next anchor is appended. Commands
 * on selected anchors run between BeginPointCommand and EndPointCommand, so the backup is taken
 * before the first change.
 */
#include "editor/tools/path_tool.h"

#include <algorithm>

#include "editor/doc.h"
#include "editor/tools/path_points.h"
#include "editor/tools/tool_registry.h"
#include "foundation/text_table.h"
#include "resources/resource_ids.h"

namespace {

constexpr std::uint32_t kKeyBack = 8, kKeyEnter = 13, kKeyControl = 17, kKeyEscape = 27, kKeyDelete = 46;

bool IsZero(cPointF v) { return v.x == 0.0f && v.y == 0.0f; }

}  // namespace

// The mode itself lives in ToolVariants. m_pathMode is a copy refreshed by SetMode, Activate and
// each button press, and it is what the mouse handlers test.
cPathTool::cPathTool() { m_pathMode = ToolVariants().pathMode; }

cPathTool::~cPathTool() = default;

std::int32_t cPathTool::GetMode() const { return ToolVariants().pathMode; }

void cPathTool::SetMode(std::int32_t mode) {
  ToolVariants().pathMode = mode;
  // Line and curve modes leave lastPathMode alone, so it keeps the last of the point-editing
  // modes.
  if (mode <= kAddPoint) ToolVariants().lastPathMode = mode;
  m_pathMode = mode;
}

std::int32_t cPathTool::GetCommandId() const { return GetMode() >= kLine ? ID_TOOL_LINE : ID_TOOL_PATH; }

// Null without a document, without a current object or when that object is of another type; the
// type check is what makes the cast valid. A non-null answer therefore also tells callers that
// m_doc is set.
Morlaven::cMvPath* cPathTool::CurrentPath() const {
  if (!m_doc) return nullptr;
  Morlaven::cMvObject* current = m_doc->GetCurrentObject();
  return current && current->TypeNumber() == Morlaven::kMvTypePath ? static_cast<Morlaven::cMvPath*>(current) : nullptr;
}

void cPathTool::Activate() {
  m_oldPathArea = {};
  m_deselectPoint = 0;
  m_pathMode = GetMode();
  if (m_view) m_view->InvalidateToolWindow(nullptr, false);
  GetToolHost().UpdateCommandUI();
}

void cPathTool::Deactivate() {
  // A drag cut short by the switch leaves no new path and no half action behind.
  if (m_drag.active && m_pathDrag != 0) CancelDrag();
  if (m_doc) {
    // FinishAdding clears the point list only while a path is current, so the list is cleared
    // again here for the other cases.
    FinishAdding();
    m_doc->GetPathPoints().clear();
  }
  m_watched = nullptr;
  cSelectTool::Deactivate();
}

void cPathTool::OnDocumentChanged(const void* sender, std::uint32_t hints, void* detail) {
  if (!m_doc) return;
  // Comparing with m_watched limits this to a real change of current path. Other notifications
  // carrying the same hint leave the point selection and the adding run alone.
  if ((hints & 0x20) && CurrentPath() != m_watched) {
    FinishAdding();
    m_watched = CurrentPath();
  }
  if ((hints & 0x30) && m_view) m_view->InvalidateToolWindow(nullptr, false);
}

// Dropping m_watched here keeps it from pointing at an object that has left the document.
void cPathTool::OnObjectRemoved(Morlaven::cMvObject* object) {
  if (object && object == m_watched) {
    FinishAdding();
    m_watched = nullptr;
  }
}

// Ends a run of added anchors. With the point list empty the next add-point press starts a new
// sub-path, and with m_restart set the next curve press starts a new path.
bool cPathTool::FinishAdding() {
  if (CurrentPath()) m_doc->GetPathPoints().clear();
  m_restart = 1;
  return true;
}

bool cPathTool::OnLButtonDown(std::uint32_t keys, cPoint& point) {
  if (!m_doc || !m_view) return true;
  m_pathMode = GetMode();
  // The client position is copied first because MapPoint overwrites point with the canvas
  // position, which is also what the caller gets back.
  const cPoint client = point;
  m_view->GetToolMapping().MapPoint(point, client, false);
  PressAtPoint(keys, client, m_pathMode <= kAddPoint);
  return true;
}

bool cPathTool::OnMouseMove(std::uint32_t keys, cPoint& point) {
  if (!m_doc || !m_view) return true;
  const cPoint client = point;
  m_view->GetToolMapping().MapPoint(point, client, false);
  // Line and curve modes react to moves only during a drag; the point-editing modes also get moves
  // with no drag active.
  if (m_drag.active || m_pathMode <= kAddPoint) DragToPoint(keys, client);
  return true;
}

bool cPathTool::OnLButtonUp(std::uint32_t keys, cPoint& point) {
  if (!m_doc || !m_view) return true;
  const cPoint client = point;
  m_view->GetToolMapping().MapPoint(point, client, false);
  ReleaseAtPoint(keys, client);
  return true;
}

// Answers true when the press was used up here, and false when the caller still has to handle it.
// A hit on an anchor in add-point mode is sorted first: anchor 0 of an open sub-path closes it,
// the last anchor loses its out-handle, and another anchor is just selected. Otherwise only a
// press that hit nothing adds an anchor or makes a path.
bool cPathTool::PressForNewPoint(std::uint32_t keys, cPoint canvas, const cPathHit& hit) {
  const std::int32_t mode = m_pathMode;
  auto& points = m_doc->GetPathPoints();
  Morlaven::cMvPath* path = CurrentPath();
  if (hit.kind == 2 && mode == kAddPoint && path && PathPoints::Fits(path->subPaths, {hit.subPath, hit.point})) {
    Outline::cAnchorPath& sub = *path->subPaths[std::size_t(hit.subPath)];
    if (hit.point == 0 && !sub.closed) {
      // Closing leaves add-point mode; it is recorded with the drag that follows.
      BeginPendingPath(*path);
      SetMode(kSelectPoint);
      GetToolHost().UpdateCommandUI();
      sub.closed = 1;
      path->BuildOutline();
      points.assign(1, {hit.subPath, 0});
      sub.anchors[0].inHandle = sub.anchors[0].outHandle = {};
      sub.anchors[0].anchorType = 1;
      TakeSavedSubPaths(*path);
      BeginDrag(canvas, 6);
      return true;
    }
    if (std::size_t(hit.point) + 1 == sub.anchors.size()) {
      // No drag follows this press, so the backup action is added at once, before the handle
      // changes.
      m_doc->AddAction(std::make_unique<cMvPathBackupAction>(*m_doc, *path), GetUIText(IDS_ACTION_PATH));
      sub.anchors.back().outHandle = {};
      path->RenderShape();
      RepaintPath(*path, true);
      UpdateViews(0x10, false);
      return true;
    }
    // Selecting an inner anchor also picks the sub-path to extend: the next press on empty canvas
    // appends to that sub-path's end, not after this anchor.
    points.assign(1, {hit.subPath, hit.point});
    return false;
  }
  if (hit.kind != 0 || mode == kSelectPoint) return false;

  if (mode == kAddPoint) m_restart = 0;
  // Add-point mode always extends the current path, while curve mode does so only until m_restart
  // is set. Without a current path both fall through to making a new one.
  if (path && (mode == kAddPoint || (mode == kCurve && !m_restart))) {
    if (mode == kCurve) m_recordPath = 0;
    // Taken before the anchor goes in, so that the area from before the change is still known when
    // the path is repainted.
    m_oldPathArea = path->GetBounds(false);
    if (m_recordPath) BeginPendingPath(*path);
    Outline::cAnchor anchor;
    // Anchors are stored relative to the path's position: a press at (120, 80) on a path placed at
    // (100, 50) gives (20, 30).
    anchor.x = float(canvas.x - path->transform.position.x);
    anchor.y = float(canvas.y - path->transform.position.y);
    anchor.anchorType = 1;
    // Only the last selected entry counts. If it is absent or no longer fits the path, the anchor
    // opens a sub-path of its own.
    const bool extend = !points.empty() && PathPoints::Fits(path->subPaths, points.back());
    std::size_t s = 0;
    if (!extend) {
      path->subPaths.push_back(std::make_unique<Outline::cAnchorPath>());
      s = path->subPaths.size() - 1;
      path->subPaths[s]->anchors.push_back(anchor);
      points.assign(1, {std::int64_t(s), 0});
    } else {
      s = std::size_t(points.back().subPath);
      path->subPaths[s]->anchors.push_back(anchor);
      points.back() = {std::int64_t(s), std::int64_t(path->subPaths[s]->anchors.size() - 1)};
    }
    // A curve is complete with its second anchor, so the next curve press begins another path.
    if (mode == kCurve && path->subPaths[s]->anchors.size() == 2) m_restart = 1;
    path->BuildOutline();
    TakeSavedSubPaths(*path);
    // The new anchor is entered as if it had been hit, which makes it the target of the drag that
    // starts here.
    m_pathHit = {2, points.back().subPath, points.back().point, 0.0f, {}};
    BeginDrag(canvas, 6);
    RepaintPath(*path, false);
    return true;
  }

  // A new path, owned here until the release puts it into the scene.
  m_restart = 0;
  auto made = std::make_unique<Morlaven::cMvPath>();
  made->name = Container::cWideString(GetUIText(IDS_PATH_DEFAULT_NAME));
  const cToolColors& colors = ToolColors();
  made->fill.color = colors.color[2];
  made->stroke.color = colors.color[2];
  if (mode >= kLine) {
    made->fillEnabled = 0;
    made->strokeEnabled = 1;
    m_recordPath = 0;
  }
  // The pressed point becomes the path's position, and the first anchor keeps its default
  // coordinates.
  made->transform.position = canvas;
  made->UpdateMatrix();
  auto sub = std::make_unique<Outline::cAnchorPath>();
  Outline::cAnchor first;
  first.anchorType = 1;
  sub->anchors.push_back(first);
  points.clear();
  // A line gets both anchors at once, in the same place. The second is selected, so the drag pulls
  // the end away from the start.
  if (mode == kLine) {
    sub->anchors.push_back(first);
    points.push_back({0, 1});
    m_restart = 1;
  } else {
    points.push_back({0, 0});
  }
  made->subPaths.push_back(std::move(sub));
  made->BuildOutline();
  // From here on made is empty, and the path has to be reached through m_newPath.
  m_newPath = std::move(made);
  if (m_recordPath) BeginPendingPath(*m_newPath);
  TakeSavedSubPaths(*m_newPath);
  m_pathHit = {2, points.back().subPath, points.back().point, 0.0f, {}};
  BeginDrag(canvas, mode == kLine ? 2 : 6);
  return true;
}

// Does nothing unless a press left a path in m_newPath. Otherwise the path is rendered, inserted
// and made the sole selected object.
void cPathTool::ReleaseNewPath(cPoint canvas) {
  if (!m_newPath) return;
  if (m_pathDrag == 2 && canvas == m_drag.start) {
    // A still click of the line: nothing is made.
    m_pendingPath.reset();
    m_newPath.reset();
    m_doc->GetPathPoints().clear();
    m_pathDrag = 0;
    return;
  }
  // Inserting can change the current object, and OnDocumentChanged may then clear the point list,
  // so a copy is kept and put back afterwards.
  const std::vector<cMvPathPoint> kept = m_doc->GetPathPoints();
  std::unique_ptr<Morlaven::cMvObject> path = std::move(m_newPath);
  // The raw pointer is taken before ownership moves into the list, because path is empty after
  // that.
  Morlaven::cMvPath* placed = static_cast<Morlaven::cMvPath*>(path.get());
  placed->RenderShape();
  std::u16string label = GetUIText(IDS_ACTION_NEW_FRONT);
  label += placed->name.c_str();
  std::vector<std::unique_ptr<Morlaven::cMvObject>> objects;
  objects.push_back(std::move(path));
  m_doc->InsertObject(m_doc->GetCurrentObject(), std::move(objects), label.c_str(), false);
  m_doc->SelectionVector().assign(1, placed);
  // Set before the update with hint 0x30 below; otherwise OnDocumentChanged would see an unknown
  // path and clear the points just restored.
  m_watched = placed;
  m_doc->GetPathPoints() = kept;
  m_oldPathArea = {};
  RepaintPath(*placed, true);
  m_doc->UpdateAllViews(nullptr, 0x30, nullptr);
}

// Must run before the first change: both the area to repaint and the backup action are taken from
// the path as it stands. EndPointCommand follows the last change.
void cPathTool::BeginPointCommand(Morlaven::cMvPath& path) {
  m_oldPathArea = path.GetBounds(false);
  RectUnionInPlace(m_oldPathArea, path.GetPathBounds());
  m_doc->AddAction(std::make_unique<cMvPathBackupAction>(*m_doc, path), GetUIText(IDS_ACTION_PATH));
}

void cPathTool::EndPointCommand(Morlaven::cMvPath& path) {
  path.RenderShape();
  RepaintPath(path, true);
  m_doc->UpdateAllViews(nullptr, 0x10, nullptr);
}

// Answers 0 when all selected anchors are linear, 1 when all are smooth, and 2 when they are
// mixed, none is selected or no path is current. One non-zero handle is enough to count as smooth.
std::int32_t cPathTool::GetSelectedPointKind() {
  Morlaven::cMvPath* path = CurrentPath();
  if (!path) return 2;
  bool linear = false, smooth = false;
  for (const cMvPathPoint& p : m_doc->GetPathPoints()) {
    if (!PathPoints::Fits(path->subPaths, p)) continue;
    const Outline::cAnchor& a = path->subPaths[std::size_t(p.subPath)]->anchors[std::size_t(p.point)];
    (IsZero(a.inHandle) && IsZero(a.outHandle) ? linear : smooth) = true;
  }
  // The flags are equal in two cases: both false when no entry fits, both true when the kinds are
  // mixed.
  if (linear == smooth) return 2;
  return linear ? 0 : 1;
}

void cPathTool::SetSelectedPointKind(std::int32_t kind) {
  Morlaven::cMvPath* path = CurrentPath();
  if (!path) return;
  BeginPointCommand(*path);
  for (const cMvPathPoint& p : m_doc->GetPathPoints()) {
    if (!PathPoints::Fits(path->subPaths, p)) continue;
    Outline::cAnchorPath& sub = *path->subPaths[std::size_t(p.subPath)];
    // Kind 0 drops both handles; any other value asks the sub-path to work out smooth ones.
    if (kind == 0) {
      sub.anchors[std::size_t(p.point)].inHandle = {};
      sub.anchors[std::size_t(p.point)].outHandle = {};
    } else {
      sub.SmoothHandles(std::size_t(p.point));
    }
  }
  EndPointCommand(*path);
}

// One open sub-path among the selected is enough for false. With no path or no fitting selection
// the answer is true.
bool cPathTool::AreSelectedSubPathsClosed() {
  Morlaven::cMvPath* path = CurrentPath();
  if (!path) return true;
  for (const cMvPathPoint& p : m_doc->GetPathPoints())
    if (PathPoints::Fits(path->subPaths, p) && !path->subPaths[std::size_t(p.subPath)]->closed) return false;
  return true;
}

void cPathTool::SetSelectedSubPathsClosed(bool closed) {
  Morlaven::cMvPath* path = CurrentPath();
  if (!path) return;
  BeginPointCommand(*path);
  for (const cMvPathPoint& p : m_doc->GetPathPoints())
    if (PathPoints::Fits(path->subPaths, p)) path->subPaths[std::size_t(p.subPath)]->closed = closed ? 1 : 0;
  EndPointCommand(*path);
}

// Entries run in ascending order, so the last one is the final anchor of the last sub-path that
// has any, and an add-point press afterwards extends there.
void cPathTool::SelectAllPoints() {
  Morlaven::cMvPath* path = CurrentPath();
  if (!path) return;
  auto& points = m_doc->GetPathPoints();
  points.clear();
  for (std::size_t s = 0; s < path->subPaths.size(); ++s)
    if (path->subPaths[s])
      for (std::size_t i = 0; i < path->subPaths[s]->anchors.size(); ++i)
        points.push_back({std::int64_t(s), std::int64_t(i)});
  if (m_view) m_view->InvalidateToolWindow(nullptr, false);
}

void cPathTool::InvertPointSelection() {
  Morlaven::cMvPath* path = CurrentPath();
  if (!path) return;
  auto& points = m_doc->GetPathPoints();
  // Built apart from points, since the lookup needs the old selection intact. With anchors 0 to 2
  // and only 1 selected, the result is 0 and 2; entries that no longer fit simply vanish.
  std::vector<cMvPathPoint> inverted;
  for (std::size_t s = 0; s < path->subPaths.size(); ++s)
    if (path->subPaths[s])
      for (std::size_t i = 0; i < path->subPaths[s]->anchors.size(); ++i) {
        const cMvPathPoint p{std::int64_t(s), std::int64_t(i)};
        if (std::find(points.begin(), points.end(), p) == points.end()) inverted.push_back(p);
      }
  points = std::move(inverted);
  if (m_view) m_view->InvalidateToolWindow(nullptr, false);
}

void cPathTool::DeselectPoints() {
  if (!m_doc) return;
  m_doc->GetPathPoints().clear();
  if (m_view) m_view->InvalidateToolWindow(nullptr, false);
}

bool cPathTool::DeleteSelectedPoints() {
  if (!m_doc) return false;
  // Line and curve modes have no point editing, so the command deletes the selected objects
  // instead.
  if (GetMode() >= kLine) {
    m_doc->DeleteSelectionCommand();
    m_doc->UpdateAllViews(nullptr, 0x424, nullptr);
    return true;
  }
  Morlaven::cMvPath* path = CurrentPath();
  if (!path || !DeletePathPoints()) return false;
  // With the last anchor gone there is nothing left to select, so the tool switches to adding
  // points.
  if (path->subPaths.empty()) {
    SetMode(kAddPoint);
    GetToolHost().UpdateCommandUI();
  }
  m_doc->UpdateAllViews(nullptr, 0x10, nullptr);
  return true;
}

void cPathTool::OnColorChanged(std::uint32_t argb, bool record, const void* sender, bool stroke) {
  // In line and curve modes the change is not passed to the select tool.
  if (GetMode() <= kAddPoint) cSelectTool::OnColorChanged(argb, record, sender, stroke);
}

void cPathTool::RefreshCursor() {
  if (!m_view) return;
  const std::int32_t mode = GetMode();
  cPathHit hit;
  // Handles are tested only in the point-editing modes; in the others hit keeps its initial kind.
  if (mode <= kAddPoint) HitTestHandles(hit, m_view->GetToolCursorPos());
  std::int32_t cursor = GetHandleCursor(hit.kind);
  if (mode == kAddPoint) {
    if (hit.kind == 0 || hit.kind == 1)
      cursor = kCursorArrowPlus;
    else if (hit.kind == 2 && hit.point == 0)
      cursor = 1734;
  }
  GetToolHost().SetCursor(cursor);
}

bool cPathTool::OnSetCursor(void* window, std::uint32_t hitTest, std::uint32_t message) {
  RefreshCursor();
  return true;
}

bool cPathTool::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  switch (key) {
    case kKeyBack:
    case kKeyDelete:
      DeleteSelectedPoints();
      return true;
    case kKeyControl:
      RefreshCursor();
      return true;
    case kKeyEscape:
      // Escape works in stages: it first cancels a running drag, then leaves add-point mode for
      // point selection, and from the other modes goes to the select tool.
      if (m_drag.active)
        CancelDrag();
      else
        GetToolHost().ChangeTool(GetMode() == kAddPoint ? ID_TOOL_PATH_SELECT : ID_TOOL_SELECT);
      return true;
    case kKeyEnter:
      return true;
    default:
      return cTool::OnKeyDown(key, repeat, flags);
  }
}

bool cPathTool::OnKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  if (key == kKeyControl) {
    RefreshCursor();
    return true;
  }
  return cTool::OnKeyUp(key, repeat, flags);
}

bool cPathTool::OnContextMenu(void* window, cPoint point) {
  // Windows reports (-1, -1) when the menu was opened from the keyboard. The menu then goes to the
  // centre of the current object, or of the client area when there is none; other points are used
  // as they come.
  if (point.x == -1 && point.y == -1 && m_doc && m_view) {
    if (Morlaven::cMvObject* current = m_doc->GetCurrentObject()) {
      const cRect b = current->GetBounds(false);
      const cCoordMapping mapping = m_view->GetToolMapping();
      // The sum is formed in 64 bits because two large 32-bit edges could overflow before the
      // halving.
      point = {mapping.CanvasToClientX(std::int32_t((std::int64_t(b.left) + b.right) / 2)),
               mapping.CanvasToClientY(std::int32_t((std::int64_t(b.top) + b.bottom) / 2))};
    } else {
      const cRect c = m_view->GetToolClientRect();
      point = {(c.left + c.right) / 2, (c.top + c.bottom) / 2};
    }
    point = m_view->ClientToScreenPoint(point);
  }
  GetToolHost().ShowContextMenu({cToolMenuChoice::Resource, 137, 0}, point);
  return true;
}

// Registers a maker rather than an instance, so each call of it builds a new tool owned by the
// caller.
void InstallPathTool() {
  RegisterToolMaker(ToolKind::Path, [] { return std::make_unique<cPathTool>(); });
}
