// Arrangement of the selected objects: z-order, moves into groups or next to
// other objects, alignment, even spacing and matching sizes.
#include <algorithm>
#include <cmath>

#include "document/path.h"
#include "editor/actions/object_apply_actions.h"
#include "editor/doc.h"
#include "editor/object_commands.h"
#include "editor/update_hints.h"
#include "foundation/text_table.h"
#include "resources/resource_ids.h"

using Morlaven::cMvBackground;
using Morlaven::cMvGraphic;
using Morlaven::cMvGroup;
using Morlaven::cMvObject;

namespace {

constexpr std::uint32_t kOrderHints = MvHint::kContent | MvHint::kSelection | MvHint::kPixels;
// Used by the two commands that can give objects a different parent group; unlike kOrderHints it
// carries kAttributes and not kPixels.
constexpr std::uint32_t kMoveHints = MvHint::kContent | MvHint::kSelection | MvHint::kAttributes;
constexpr std::uint32_t kPlaceHints = MvHint::kContent | MvHint::kSelection;

// A null pointer gives false, because dynamic_cast of null yields null.
bool IsBackground(const cMvObject* o) { return dynamic_cast<const cMvBackground*>(o) != nullptr; }

// Compares by address and looks at direct children only. When the object is absent the result is
// list.size(), which as an insertion index means the end of the list.
std::size_t IndexIn(const cMvObject::tChildren& list, const cMvObject* object) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == object) return i;
  return list.size();
}

}  // namespace

// --- z-order ---

bool cMvDoc::ZOrderCommand(std::int32_t commandId) {
  cMvGroup* target = nullptr;
  std::size_t targetIndex = 0;
  bool decided = false;
  struct cLevel {
    cMvGroup* group;
    std::size_t position;
  };
  std::vector<cLevel> stack{{&m_scene->root, 0}};
  while (!stack.empty()) {
    cLevel& level = stack.back();
    cMvGroup* group = level.group;
    auto& list = group->children;
    if (level.position >= list.size()) {
      stack.pop_back();
      continue;
    }
    // The position must advance before a child group is pushed: push_back may reallocate the stack
    // and leave level dangling. After the push only the copied group pointer and its list are
    // used.
    const std::size_t i = level.position++;
    cMvObject* object = list[i].get();
    // Only unselected groups are entered, so selected objects inside a selected group have no say
    // in the target.
    if (!IsSelected(object)) {
      if (auto* inner = dynamic_cast<cMvGroup*>(object)) stack.push_back({inner, 0});
      continue;
    }
    const std::size_t k = list.size();
    switch (commandId) {
      case ID_ZORDER_BACK:
        if (decided) break;
        // One step down means inserting before the lower neighbour. A background there pushes the
        // index up again: with the background at 0 and the object at 1, index 0 becomes 1 and the
        // object stays above it.
        targetIndex = i == 0 ? 0 : i - 1;
        if (IsBackground(list[targetIndex].get())) ++targetIndex;
        target = group;
        decided = true;
        break;
      case ID_ZORDER_BOTTOM:
        if (decided) break;
        targetIndex = IsBackground(list[0].get()) ? 1 : 0;
        target = group;
        decided = true;
        break;
      case ID_ZORDER_FRONT:
        // One step up means inserting after the upper neighbour, hence i + 2: in A, B, C with A
        // selected the index is 2, between B and C. The topmost object has no such neighbour and
        // gets the end of the list.
        targetIndex = i + 1 == k ? k : i + 2;
        target = group;
        decided = true;
        break;
      case ID_ZORDER_TOP:
        targetIndex = k;
        target = group;
        decided = true;
        break;
      default:
        return true;
    }
  }
  if (!decided) return true;
  AddAction(std::make_unique<cMvObjectOrderAction>(*this, *target, targetIndex), GetUIText(IDS_ACTION_Z_ORDER));
  UpdateAllViews(nullptr, kOrderHints, nullptr);
  return true;
}

// Appends the selection to the end of the group's children. An empty selection counts as success
// with nothing done; a false return comes before any action is added.
bool cMvDoc::InsertIntoGroup(cMvObject* object) {
  if (m_selection.empty()) return true;
  auto* group = dynamic_cast<cMvGroup*>(object);
  if (!group || IsAncestorOf(group) || !m_scene->FindParentGroup(group)) return false;
  AddAction(std::make_unique<cMvObjectOrderAction>(*this, *group, group->children.size()),
            GetUIText(IDS_ACTION_INSERT_INTO));
  UpdateAllViews(nullptr, kMoveHints, nullptr);
  return true;
}

// Picks one of three destinations: the end of the root list without a target, the end of the
// target when it is a group and into is set, otherwise the target's own index in its parent. So
// into has no effect on a target that is not a group.
bool cMvDoc::MoveObjectTo(cMvObject* target, bool into) {
  if (m_selection.empty()) return true;
  // No target (a drop at the top of the layer list): the top of the root list.
  if (target && IsAncestorOf(target)) return false;
  // The parent is looked up even when the target is a group to move into, so a target without a
  // parent is refused in both cases.
  cMvGroup* container = target ? m_scene->FindParentGroup(target) : &m_scene->root;
  if (!container) return false;
  std::size_t index = 0;
  if (!target) {
    index = container->children.size();
  } else if (auto* group = dynamic_cast<cMvGroup*>(target); into && group) {
    container = group;
    index = group->children.size();
  } else {
    index = IndexIn(container->children, target);
  }
  AddAction(std::make_unique<cMvObjectOrderAction>(*this, *container, index), GetUIText(IDS_ACTION_Z_ORDER));
  UpdateAllViews(nullptr, kMoveHints, nullptr);
  return true;
}

// --- alignment, spacing, size ---

bool cMvDoc::AlignSelected(std::int32_t commandId) {
  // Unknown commands leave here, before the backup is taken.
  switch (commandId) {
    case ID_ALIGN_LEFT: case ID_ALIGN_RIGHT: case ID_ALIGN_HCENTER: case ID_ALIGN_UP:
    case ID_ALIGN_DOWN: case ID_ALIGN_VCENTER: case ID_ALIGN_CENTER:
      break;
    default:
      return true;
  }
  if (m_selection.empty()) return true;
  BackupSceneKeepingOrder(*this, GetUIText(IDS_ACTION_ALIGN));
  const std::int64_t width = m_scene->width, height = m_scene->height;
  // Several objects align to their united bounds, a single one to the scene rectangle. It is
  // computed once, before the loop, so objects moved early do not shift the reference for later
  // ones.
  const cRect reference = m_selection.size() >= 2 ? Morlaven::cMvObjects::GetBounds(m_selection, true)
                                                   : cRect{0, 0, m_scene->width, m_scene->height};
  // The halves truncate toward zero, each sum on its own; sums are taken wide
  // so that far-off objects do not wrap.
  const std::int64_t L = reference.left, T = reference.top, R = reference.right, B = reference.bottom;
  for (cMvObject* object : m_selection) {
    const cRect b = object->GetBounds(true);
    AddDirtyRect(b);
    const std::int64_t l = b.left, t = b.top, r = b.right, bottom = b.bottom;
    std::int64_t dx = 0, dy = 0;
    switch (commandId) {
      case ID_ALIGN_LEFT: dx = L - l; break;
      case ID_ALIGN_RIGHT: dx = R - r; break;
      // With a reference from 0 to 101 and an object from 10 to 21, the centres are 50 and 15, so
      // dx is 35.
      case ID_ALIGN_HCENTER: dx = (L + R) / 2 - (l + r) / 2; break;
      case ID_ALIGN_UP: dy = T - t; break;
      case ID_ALIGN_DOWN: dy = B - bottom; break;
      case ID_ALIGN_VCENTER: dy = (T + B) / 2 - (t + bottom) / 2; break;
      // Uses the scene centre whatever the selection size, so each object is centred on its own
      // and several end up stacked.
      case ID_ALIGN_CENTER:
        dx = width / 2 - (l + r) / 2;
        dy = height / 2 - (t + bottom) / 2;
        break;
    }
    const cPoint p = object->transform.position;
    // The bounds supply only an offset, which is added to the position; the position itself need
    // not be a corner of the bounds.
    object->SetPosition(static_cast<std::int32_t>(p.x + dx), static_cast<std::int32_t>(p.y + dy));
    AddDirtyRect(object->GetBounds(true));
  }
  UpdateAllViews(nullptr, kPlaceHints, nullptr);
  return true;
}

// Keeps the first and last object in place and moves those between so that the gaps along one axis
// become equal. With exactly two objects nothing moves, though the backup is still taken.
bool cMvDoc::SpaceSelected(std::int32_t commandId) {
  const bool horizontal = commandId == ID_SPACE_HORIZONTALLY;
  if (!horizontal && commandId != ID_SPACE_VERTICALLY) return true;
  if (m_selection.size() < 2) return true;
  BackupSceneKeepingOrder(*this,
                     GetUIText(horizontal ? IDS_ACTION_SPACE_HORIZONTALLY : IDS_ACTION_SPACE_VERTICALLY));
  const cRect united = Morlaven::cMvObjects::GetBounds(m_selection, true);
  std::int64_t sumW = 0, sumH = 0;
  for (cMvObject* object : m_selection) {
    const cRect b = object->GetBounds(true);
    sumW += std::int64_t(b.right) - b.left;
    sumH += std::int64_t(b.bottom) - b.top;
  }
  const std::int64_t n = static_cast<std::int64_t>(m_selection.size());
  // Three objects 20 wide in a span of 101 give (101 - 60) / 2 = 20. The gap is negative when the
  // widths add up to more than the span, and the objects then overlap evenly. The size check above
  // keeps n - 1 from being zero.
  const std::int64_t gapX = ((std::int64_t(united.right) - united.left) - sumW) / (n - 1);
  const std::int64_t gapY = ((std::int64_t(united.bottom) - united.top) - sumH) / (n - 1);
  tObjectList sorted = m_selection;
  std::vector<std::pair<std::int32_t, cMvObject*>> keyed;
  for (cMvObject* object : sorted) {
    const cRect b = object->GetBounds(true);
    keyed.push_back({horizontal ? b.left : b.top, object});
  }
  // Objects with equal left or top edges keep their selection order.
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  const cRect first = keyed.front().second->GetBounds(true);
  std::int64_t nextX = first.right + gapX, nextY = first.bottom + gapY;
  cRect change{};
  // Skipping the last object lets the final gap absorb the remainder of the division: 21 in the
  // example above.
  for (std::size_t i = 1; i + 1 < keyed.size(); ++i) {
    cMvObject* object = keyed[i].second;
    BakeObjectTransform(*this, object);
    // Bounds and position are read after the bake, so the offset is taken from the state that
    // SetPosition changes.
    const cRect b = object->GetBounds(true);
    RectUnionInPlace(change, b);
    const cPoint p = object->transform.position;
    if (horizontal)
      object->SetPosition(static_cast<std::int32_t>(p.x + (nextX - b.left)), p.y);
    else
      object->SetPosition(p.x, static_cast<std::int32_t>(p.y + (nextY - b.top)));
    const cRect moved = object->GetBounds(true);
    RectUnionInPlace(change, moved);
    // The next slot follows from the bounds measured after the move, not from the planned place.
    nextX = moved.right + gapX;
    nextY = moved.bottom + gapY;
  }
  AddDirtyRect(change);
  UpdateAllViews(nullptr, kPlaceHints, nullptr);
  return true;
}

// Resizes the other selected objects to the local size of the current object, which is itself
// baked but never scaled.
bool cMvDoc::MakeSameSize(std::int32_t commandId) {
  std::int32_t label = 0;
  switch (commandId) {
    case ID_MAKE_SAME_WIDTH: label = IDS_ACTION_MAKE_SAME_WIDTH; break;
    case ID_MAKE_SAME_HEIGHT: label = IDS_ACTION_MAKE_SAME_HEIGHT; break;
    case ID_MAKE_SAME_SIZE: label = IDS_ACTION_MAKE_SAME_SIZE; break;
    default: return true;
  }
  if (m_selection.size() < 2) return true;
  // Taken before the first bake, since baking already alters objects.
  BackupSceneKeepingOrder(*this, GetUIText(label));
  cMvObject* reference = GetCurrentObject();
  BakeObjectTransform(*this, reference);
  const cRect own = reference->GetLocalRect();
  const std::int64_t refW = std::int64_t(own.right) - own.left, refH = std::int64_t(own.bottom) - own.top;
  const bool setWidth = commandId != ID_MAKE_SAME_HEIGHT;
  const bool setHeight = commandId != ID_MAKE_SAME_WIDTH;
  cRect change{};
  // A reference without area gives no size to match.
  if ((!setWidth || refW > 0) && (!setHeight || refH > 0)) {
    for (cMvObject* object : m_selection) {
      if (object == reference) continue;
      BakeObjectTransform(*this, object);
      const cRect local = object->GetLocalRect();
      const std::int64_t ownW = std::int64_t(local.right) - local.left;
      const std::int64_t ownH = std::int64_t(local.bottom) - local.top;
      // An object without area has no factor to scale by.
      if (ownW <= 0 || ownH <= 0) continue;
      RectUnionInPlace(change, object->GetBounds(true));
      // A reference 200 wide and an object 50 wide give a factor of 4; an axis that is not matched
      // keeps 1.
      float sx = setWidth ? float(refW) / float(ownW) : 1.0f;
      float sy = setHeight ? float(refH) / float(ownH) : 1.0f;
      // The resampled picture stays within the largest picture.
      sx = std::min(sx, float(Painter::kMaxPictureSide) / float(ownW));
      // The limit covers the unmatched axis too, so a side already above the maximum gets a factor
      // below 1.
      sy = std::min(sy, float(Painter::kMaxPictureSide) / float(ownH));
      const std::int32_t targetW = static_cast<std::int32_t>(setWidth ? refW : ownW);
      const std::int32_t targetH = static_cast<std::int32_t>(setHeight ? refH : ownH);
      auto* graphic = dynamic_cast<cMvGraphic*>(object);
      // Images, paths and objects that are not graphics are scaled by factor; other graphics
      // receive the target size directly, under the same limit.
      const bool scales = !graphic || dynamic_cast<Morlaven::cMvImage*>(object) ||
                          dynamic_cast<Morlaven::cMvPath*>(object);
      if (scales)
        object->SetScale(sx, sy);
      else
        graphic->SetSize(std::min(targetW, Painter::kMaxPictureSide), std::min(targetH, Painter::kMaxPictureSide));
      object->Invalidate();
      object->UpdateMatrix();
      // Bakes the new scale as well, so the bounds added next are those of the finished object.
      BakeObjectTransform(*this, object);
      RectUnionInPlace(change, object->GetBounds(true));
    }
  }
  AddDirtyRect(change);
  UpdateAllViews(nullptr, kPlaceHints, nullptr);
  return true;
}
