/*
 * Groups own their child objects, pass edits on to them and take their own position and bounds
 * from the children's. Child positions are not relative to the group, so moving a group means
 * moving its children too. Beside the groups stand functions over object lists, a walker that goes
 * through the tree without recursion, and two measures of nesting.
 */
#include "document/group.h"
#include "document/group_nesting.h"

#include <algorithm>
#include <unordered_set>

namespace Morlaven {

cMvGroup::cMvGroup(const cMvGroup& other) : cMvObject(other), bounds(other.bounds) {
  AdoptChildren(this);
}

cMvGroup::~cMvGroup() {
  children.clear();  // children first, then the object part
}

std::unique_ptr<cMvObject> cMvGroup::Clone() const { return std::make_unique<cMvGroup>(*this); }

std::int64_t cMvGroup::GetMemorySize() const {
  std::int64_t total = 152;
  for (const auto& child : children) total += child->GetMemorySize();
  return total;
}

void cMvGroup::TallyShared(Pattern::cSharedTally& tally) const {
  for (const auto& child : children) child->TallyShared(tally);
}

void cMvGroup::SetPosition(std::int32_t x, std::int32_t y) {
  const cPoint old = transform.position;
  transform.position = {x, y};
  UpdateMatrix();
  // Children move by the difference: a group going from (10, 20) to (15, 20) shifts each child by
  // (5, 0).
  const std::int32_t dx = x - old.x, dy = y - old.y;
  for (auto& child : children)
    child->SetPosition(child->transform.position.x + dx, child->transform.position.y + dy);
  UpdateBounds();
}

void cMvGroup::BakeTransform(std::uint32_t color) {
  for (auto& child : children) child->BakeTransform(color);
  UpdateBounds();
  transform.angle = 0.0f;
  transform.scale = {1.0f, 1.0f};
  UpdateMatrix();
}

bool cMvGroup::Crop(const cRect& canvasRect) {
  for (auto& child : children) CropLayer(*child, canvasRect);
  UpdateBounds();
  return true;
}

void cMvGroup::Resize(cPoint newSize, cPoint oldSize, int quality) {
  for (auto& child : children) child->Resize(newSize, oldSize, quality);
  if (oldSize.x != 0 && oldSize.y != 0) {  // a zero old size would divide by zero
    // Multiplied in 64 bits before dividing, so large values do not overflow: x = 300 with the
    // width going from 800 to 400 gives 400 * 300 / 800 = 150.
    transform.position.x =
        static_cast<std::int32_t>(std::int64_t(newSize.x) * transform.position.x / oldSize.x);
    transform.position.y =
        static_cast<std::int32_t>(std::int64_t(newSize.y) * transform.position.y / oldSize.y);
  }
  UpdateMatrix();
}

void cMvGroup::Flip(bool horizontal, bool vertical, const cRect& canvasRect) {
  for (auto& child : children) child->Flip(horizontal, vertical, canvasRect);
}

bool cMvGroup::Rotate90(bool clockwise, const cRect& canvasRect) {
  for (auto& child : children) child->Rotate90(clockwise, canvasRect);
  UpdateBounds();
  return true;
}

void cMvGroup::AddChild(std::unique_ptr<cMvObject> object) {
  // The bounds are not refreshed here; that takes a call of UpdateBounds.
  object->parent = this;
  object->UpdateMatrix();
  children.push_back(std::move(object));
}

void cMvGroup::UpdateBounds() {
  if (children.empty()) {
    bounds = {};
    transform.position = {};
    UpdateMatrix();
    return;
  }
  cRect u;
  for (auto& child : children) {
    // Inner groups are brought up to date first, because their bounds go into this union.
    if (auto* group = dynamic_cast<cMvGroup*>(child.get())) group->UpdateBounds();
    const cRect b = child->GetBounds(true);
    RectUnionInPlace(u, b);
  }
  // The corner becomes the position and the bounds keep only the size: children covering (10, 20)
  // to (50, 80) give position (10, 20) and bounds (0, 0, 40, 60).
  transform.position = {u.left, u.top};
  bounds = {0, 0, u.right - u.left, u.bottom - u.top};
  UpdateMatrix();
}

// Moves only objects that are not groups. The groups' own positions stay behind until UpdateBounds
// runs.
void cMvGroup::OffsetLeaves(cPoint offset) {
  for (auto& child : children) {
    if (auto* group = dynamic_cast<cMvGroup*>(child.get()))
      group->OffsetLeaves(offset);
    else
      child->SetPosition(child->transform.position.x + offset.x,
                         child->transform.position.y + offset.y);
  }
}

cRect cMvObjects::GetBounds(const tList& list, bool withStyles) {
  cRect u;
  for (cMvObject* object : list) RectUnionInPlace(u, object->GetBounds(withStyles));
  return u;
}

cRect cMvObjects::GetTransformedFrameBounds(const tList& list) {
  cRect u;
  for (cMvObject* object : list)
    RectUnionInPlace(u, object->GetTransformedBounds(object->GetLocalRect()));
  return u;
}

namespace {

bool VisitInside(cMvObject* group, const std::unordered_set<cMvObject*>& members,
                 cMvObjects::cMethod& method) {
  for (auto& child : group->children) {
    if (members.count(child.get())) continue;  // visited at its place in the list
    if (!method.Visit(child.get())) return false;
    if (!VisitInside(child.get(), members, method)) return false;
  }
  return true;
}

}  // namespace

bool cMvObjects::ForEach(const tList& list, cMethod& method) {
  // With a group and its child both listed, the child and all below it are visited once, at the
  // child's own place. A false from Visit ends the whole walk.
  const std::unordered_set<cMvObject*> members(list.begin(), list.end());
  for (cMvObject* object : list) {
    if (!method.Visit(object)) return false;
    if (!VisitInside(object, members, method)) return false;
  }
  return true;
}

cMvObjectWalker::cMvObjectWalker(cMvGroup& group) {
  if (group.children.empty()) return;
  list = &group.children;
  index = 0;
  if (visibleOnly && !(*list)[0]->visible) Next();
}

void cMvObjectWalker::Step() {
  cMvObject* o = (*list)[index].get();
  // Advanced before going down, so the stack remembers the place after the group.
  ++index;
  // A hidden group is not entered, even when visibleOnly is off.
  if (o->visible && dynamic_cast<cMvGroup*>(o) && !o->children.empty()) {
    stack.push_back({list, index});
    list = &o->children;
    index = 0;
    return;
  }
  // Several levels may end at once; a null list marks the end of the walk.
  while (index >= list->size()) {
    if (stack.empty()) {
      list = nullptr;
      return;
    }
    list = stack.back().list;
    index = stack.back().index;
    stack.pop_back();
  }
}

void cMvObjectWalker::Next() {
  if (!list) return;
  do {
    Step();
  } while (list && visibleOnly && !(*list)[index]->visible);
}

// A plain object counts 0, an empty group 1, and a group holding an empty group 2.
int GroupHeight(const cMvObject& object) {
  if (!dynamic_cast<const cMvGroup*>(&object)) return 0;
  int deepest = 0;
  for (const auto& child : object.children)
    if (child) deepest = std::max(deepest, GroupHeight(*child));
  return deepest + 1;
}

// Counts the parents above the object, so one without a parent gives 0.
int GroupNesting(const cMvObject& object) {
  int levels = 0;
  for (const cMvObject* o = &object; o->parent; o = o->parent) ++levels;
  return levels;
}

}  // namespace Morlaven
