// The document's object selection: which layers the user picked, in the order
// picked, the last being the current object.
#include <algorithm>
#include <vector>

#include "document/path.h"
#include "editor/doc.h"
#include "editor/doc_host.h"
#include "editor/update_hints.h"

using Morlaven::cMvBackground;
using Morlaven::cMvGroup;
using Morlaven::cMvObject;

namespace {

// Keeps m_selection, a list of plain pointers into the scene's tree, in step with clicks, ranges,
// rectangles and commands. Order in the list matters, so functions append to the end or erase in
// place. AddToSelection keeps a group and its direct members apart while picking, and
// NormalizeSelection removes covered members at any depth afterwards. Searches below the top level
// go through WalkTree, whose visitor answers with one of these values to go on, to pass over the
// object's children or to end the walk. InvertObjectSelection notifies the views itself; the other
// selection changes here do not.
enum class eWalk { kContinue, kSkipChildren, kStop };

bool IsGroup(const cMvObject* o) { return dynamic_cast<const cMvGroup*>(o) != nullptr; }
bool IsBackground(const cMvObject* o) { return dynamic_cast<const cMvBackground*>(o) != nullptr; }

// Looks one level down only: a member of a nested group does not count.
bool HoldsDirectly(const cMvObject* group, const cMvObject* object) {
  for (const auto& child : group->children)
    if (child.get() == object) return true;
  return false;
}

// Depth first over the tree with an explicit stack: a group before its
// children; each child list from its first (bottom) entry, or from its last
// (top) one when topFirst is set. visit(object, holder) where holder is the
// object whose child list holds it (the root group for top-level objects).
template <class Visit>
void WalkTree(cMvGroup& root, bool topFirst, Visit&& visit) {
  struct cFrame {
    cMvObject* holder;
    std::size_t done;
  };
  std::vector<cFrame> stack{{&root, 0}};
  while (!stack.empty()) {
    cFrame& frame = stack.back();
    cMvObject* holder = frame.holder;
    const std::size_t count = holder->children.size();
    if (frame.done >= count) {
      stack.pop_back();
      continue;
    }
    // With three children and topFirst set, done runs 0, 1, 2 and i runs 2, 1, 0.
    const std::size_t i = topFirst ? count - 1 - frame.done : frame.done;
    // Advanced before the visit and the push below: push_back may move the frames, after which
    // this reference must not be used.
    ++frame.done;
    cMvObject* object = holder->children[i].get();
    const eWalk next = visit(object, holder);
    if (next == eWalk::kStop) return;
    if (next == eWalk::kContinue && IsGroup(object) && !object->children.empty())
      stack.push_back({object, 0});
  }
}

// Empties the path-point selection at the end of a selection change when the
// path that was current before is no longer the current object.
class cPathPointReset {
 public:
  explicit cPathPointReset(cMvDoc& document) : m_document(document) {
    cMvObject* current = document.GetCurrentObject();
    m_path = dynamic_cast<Morlaven::cMvPath*>(current) ? current : nullptr;
  }
  ~cPathPointReset() {
    // Runs on each way out of the function that holds the guard, early returns included. The old
    // path is only compared by address, never read, so the guard has to be created before the
    // selection changes.
    if (m_path && m_document.GetCurrentObject() != m_path) m_document.GetPathPoints().clear();
  }
  cPathPointReset(const cPathPointReset&) = delete;
  cPathPointReset& operator=(const cPathPointReset&) = delete;

 private:
  cMvDoc& m_document;
  cMvObject* m_path;
};

void EraseAll(cMvDoc::tObjectList& list, const cMvObject* object) {
  list.erase(std::remove(list.begin(), list.end(), object), list.end());
}

}  // namespace

// With neither flag the object replaces the selection, and a null object then just clears it.
// Toggling a selected object removes it; adding one that is already selected keeps its place in
// the order.
void cMvDoc::Select(cMvObject* object, bool add, bool toggle) {
  cPathPointReset reset(*this);
  if (!add && !toggle) {
    m_selection.clear();
    // Cleared here as well because the guard keeps the points when the same path is picked again.
    m_pathPoints.clear();
  }
  if (!object) return;
  if (IsSelected(object)) {
    if (toggle) Deselect(object);
    return;
  }
  m_maskEditing = false;
  m_selection.push_back(object);
}

void cMvDoc::AddToSelection(cMvObject* object) {
  cPathPointReset reset(*this);
  if (!object || IsSelected(object)) return;
  // The selected group already stands for its members, so picking one of them changes nothing.
  for (const cMvObject* selected : m_selection)
    if (IsGroup(selected) && HoldsDirectly(selected, object)) return;
  if (IsGroup(object)) {
    for (const cMvObject* selected : m_selection)
      if (HoldsDirectly(object, selected)) {
        // The whole selection goes, not just the group's members. The break is required, since
        // clearing the list ends the validity of the loop's iterators.
        m_selection.clear();
        break;
      }
  }
  m_selection.push_back(object);
  if (auto* graphic = dynamic_cast<Morlaven::cMvGraphic*>(object))
    if (cMvDocHost* host = GetDocHost()) host->CheckBlendModeMenu(graphic->blendMode);
}

void cMvDoc::Deselect(const cMvObject* object) {
  cPathPointReset reset(*this);
  EraseAll(m_selection, object);
}

// Selects the rows between anchor and clicked, whichever comes first. For rows A, B, C, D with
// anchor B and D clicked, B to D are handled and the walk stops at D. With anchor D and B clicked,
// B and C are handled and the walk stops on reaching D, leaving the anchor as it was. If both are
// the same row, only that row is handled.
void cMvDoc::SelectRange(const cMvObject* anchor, const cMvObject* clicked, bool toggle) {
  cPathPointReset reset(*this);
  bool started = false;
  bool inside = false;
  // Rows as the layer panel shows them: the top of each list first.
  WalkTree(m_scene->root, true, [&](cMvObject* object, cMvObject*) {
    if (object == anchor) {
      if (started) return eWalk::kStop;
      started = !started;
      inside = !inside;
    }
    if (object == clicked && !started) inside = !inside;
    if (inside) {
      if (!IsSelected(object))
        m_selection.push_back(object);
      else if (toggle)
        EraseAll(m_selection, object);
    }
    if (object == clicked) {
      if (started) return eWalk::kStop;
      started = true;
    }
    return eWalk::kContinue;
  });
}

void cMvDoc::SelectInRect(const cRect& rect, bool add, bool toggle) {
  cPathPointReset reset(*this);
  if (!add && !toggle) {
    m_selection.clear();
    m_pathPoints.clear();
  }
  // A rectangle without area is a click, and only its left top corner is tested.
  const bool click = rect.Width64() == 0 || rect.Height64() == 0;
  for (const auto& child : m_scene->root.children) {
    cMvObject* object = child.get();
    if (!object->visible || object->locked) continue;
    const cRect bounds = object->GetBounds(true);
    bool hit;
    if (click) {
      hit = bounds.Contains(rect.left, rect.top);
    } else {
      cRect overlap;
      RectIntersect(rect, overlap, bounds);
      // Strict comparisons: an object that merely touches the rectangle's edge is not hit.
      hit = overlap.right > overlap.left && overlap.bottom > overlap.top;
    }
    if (!hit) continue;
    if (IsSelected(object)) {
      if (toggle) EraseAll(m_selection, object);
    } else {
      m_selection.push_back(object);
    }
  }
  // Dragging over an image and the background leaves the image alone, while a background hit by
  // itself stays selected.
  if (m_selection.size() >= 2 && !(add && toggle))
    m_selection.erase(std::remove_if(m_selection.begin(), m_selection.end(), IsBackground),
                      m_selection.end());
}

void cMvDoc::SelectAllObjects(bool withBackground, bool withLocked) {
  cPathPointReset reset(*this);
  m_selection.clear();
  for (const auto& child : m_scene->root.children) {
    if (!withBackground && IsBackground(child.get())) continue;
    if (!withLocked && child->locked) continue;
    m_selection.push_back(child.get());
  }
}

// The new list is built apart because IsSelected still has to see the old one. Only top-level
// objects are considered, so a selected group member is dropped and its unselected group comes in.
void cMvDoc::InvertObjectSelection() {
  tObjectList inverted;
  for (const auto& child : m_scene->root.children)
    if (!IsSelected(child.get())) inverted.push_back(child.get());
  m_selection = std::move(inverted);
  UpdateAllViews(nullptr, MvHint::kSelection, nullptr);
}

void cMvDoc::NormalizeSelection() {
  std::vector<const cMvObject*> covering;
  auto isCovering = [&](const cMvObject* o) {
    return std::find(covering.begin(), covering.end(), o) != covering.end();
  };
  // The walk visits a group before its children, so a holder is already in covering when its
  // members come up. Only the selection list changes during the walk, not the tree.
  WalkTree(m_scene->root, false, [&](cMvObject* object, cMvObject* holder) {
    const bool heldByCovering = isCovering(holder);
    if (heldByCovering) EraseAll(m_selection, object);
    // A group inside a covering group covers its own members too, at any depth,
    // so nothing below a selected group is handled twice.
    if (IsGroup(object) && (IsSelected(object) || heldByCovering)) {
      covering.push_back(object);
      for (const auto& child : object->children) {
        if (IsGroup(child.get())) covering.push_back(child.get());
        EraseAll(m_selection, child.get());
      }
    }
    return eWalk::kContinue;
  });
}

// Appends to out without clearing it. Children of a selected object are skipped, so a member
// selected along with its group is not listed twice.
void cMvDoc::GetSelectionInTreeOrder(tObjectList& out) const {
  WalkTree(m_scene->root, false, [&](cMvObject* object, cMvObject*) {
    if (IsSelected(object)) {
      out.push_back(object);
      return eWalk::kSkipChildren;
    }
    return eWalk::kContinue;
  });
}

cMvDoc::tObjectList cMvDoc::CollectClipObjects() const {
  tObjectList list;
  GetSelectionInTreeOrder(list);
  return list;
}

// Also true when the object itself is selected, not only when a selected group holds it at some
// depth.
bool cMvDoc::IsAncestorOf(const cMvObject* object) const {
  if (!object) return false;
  for (cMvObject* selected : m_selection) {
    if (selected == object) return true;
    if (!IsGroup(selected)) continue;
    bool found = false;
    WalkTree(*static_cast<cMvGroup*>(selected), false, [&](cMvObject* o, cMvObject*) {
      if (o != object) return eWalk::kContinue;
      found = true;
      return eWalk::kStop;
    });
    if (found) return true;
  }
  return false;
}

cMvObject* cMvDoc::ObjectAtPoint(cPoint point, bool precise, bool withGroups) {
  // Selected objects are tried first, latest pick first, so one that lies under others can still
  // be grabbed. The scene's own search runs only when none of them is hit.
  for (auto it = m_selection.rbegin(); it != m_selection.rend(); ++it) {
    cMvObject* object = *it;
    if (IsGroup(object) && !withGroups) continue;
    if (IsBackground(object) || object->locked || !object->visible) continue;
    if (object->HitTest(point, precise)) return object;
  }
  return m_scene->ObjectAtPoint(point, precise, withGroups, false);
}

void cMvDoc::UpdateGroupBounds() {
  // UpdateBounds refreshes nested groups before the group that holds them.
  m_scene->root.UpdateBounds();
  SetModified(true);
}
