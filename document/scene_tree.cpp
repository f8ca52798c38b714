/*
 * Searches and edits the ownership tree of a scene, in which an object belongs to the child list
 * of its holder. Depth-first helpers find a holder or a mask's owner by address, and finding,
 * replacing and detaching are built on them, so they walk the tree instead of relying on parent
 * pointers. The quick mask and the layer masks hang outside the child lists, so counting,
 * collecting and picking do not visit them. Later children lie on top, which is why picking runs
 * backwards.
 */
#include "document/scene_tree.h"

#include <algorithm>
#include <type_traits>
#include <typeinfo>
#include <unordered_set>

namespace Morlaven {

namespace {

// Compares addresses without reading the object, and answers its direct holder however deep it
// lies.
cMvObject* FindHolder(cMvObject& group, const cMvObject* object) {
  for (auto& child : group.children) {
    if (child.get() == object) return &group;
    if (cMvObject* found = FindHolder(*child, object)) return found;
  }
  return nullptr;
}

cMvGraphic* FindMaskOwner(cMvObject& group, const cMvObject* mask) {
  for (auto& child : group.children) {
    if (auto* g = dynamic_cast<cMvGraphic*>(child.get()); g && g->layerMask.get() == mask) return g;
    if (cMvGraphic* found = FindMaskOwner(*child, mask)) return found;
  }
  return nullptr;
}

template <class F>
void PreOrder(const cMvObject& group, F&& f) {
  // A parent is visited before its children. The callback must not change the lists, since these
  // loops hold iterators into them.
  for (const auto& child : group.children) {
    f(child.get());
    PreOrder(*child, f);
  }
}

}  // namespace

cMvGroup* cMvSceneTree::FindParentGroup(const cMvObject* object) {
  if (!object) return &root;
  return static_cast<cMvGroup*>(FindHolder(root, object));  // only groups hold children
}

cMvObject::tChildren* cMvSceneTree::FindChildList(const cMvObject* object) {
  if (!object) return &root.children;
  cMvObject* holder = FindHolder(root, object);
  return holder ? &holder->children : nullptr;
}

cMvGraphic* cMvSceneTree::FindLayerMaskOwner(const cMvObject* mask) {
  if (!mask) return nullptr;
  return FindMaskOwner(root, mask);
}

bool cMvSceneTree::ReplaceObject(const cMvObject* old, std::unique_ptr<cMvObject>& replacement) {
  if (!old) return false;
  if (cMvObject::tChildren* list = FindChildList(old)) {
    for (auto& slot : *list)
      if (slot.get() == old) {
        // The swap keeps the position in the list and hands the old object out. The replacement
        // must not be null here, because the tree walks dereference each child.
        slot.swap(replacement);
        return true;
      }
  }
  auto swapSlot = [&](auto& slot) {
    using T = typename std::remove_reference_t<decltype(slot)>::element_type;
    std::unique_ptr<cMvObject> previous(slot.release());
    // Ownership passes on only if the type fits the slot. Otherwise the slot stays empty and the
    // assignment below destroys the replacement.
    if (dynamic_cast<T*>(replacement.get()))
      slot.reset(static_cast<T*>(replacement.release()));
    replacement = std::move(previous);
  };
  if (quickMask && quickMask.get() == old) {
    swapSlot(quickMask);
    return true;
  }
  if (cMvGraphic* owner = FindLayerMaskOwner(old)) {
    swapSlot(owner->layerMask);
    return true;
  }
  return false;
}

std::size_t cMvSceneTree::InsertObjectCopy(cMvGroup& group, std::size_t index, const cMvObject& object) {
  std::unique_ptr<cMvObject> copy;
  if (auto* background = dynamic_cast<const cMvBackground*>(&object)) {
    auto image = std::make_unique<cMvImage>(static_cast<const cMvGraphic&>(*background));
    image->locked = 0;
    copy = std::move(image);
  } else {
    copy = object.Clone();
  }
  copy->parent = &group;
  // With 3 children an index of 10 becomes 3, which appends.
  index = std::min(index, group.children.size());
  group.children.insert(group.children.begin() + static_cast<std::ptrdiff_t>(index), std::move(copy));
  return index;
}

std::unique_ptr<cMvObject> cMvSceneTree::DetachObject(const cMvObject* object) {
  if (!object) return nullptr;
  cMvObject::tChildren* list = FindChildList(object);
  if (!list) return nullptr;
  auto it = std::find_if(list->begin(), list->end(), [&](const auto& p) { return p.get() == object; });
  // The list came from a search that met this object, so the iterator is valid. Moving out first
  // leaves erase an empty pointer to destroy.
  std::unique_ptr<cMvObject> taken = std::move(*it);
  list->erase(it);
  return taken;
}

std::size_t cMvSceneTree::CountObjects(const cMvObject* sample) const {
  std::size_t n = 0;
  PreOrder(root, [&](const cMvObject* o) {
    if (!sample || typeid(*o) == typeid(*sample)) ++n;
  });
  return n;
}

void cMvSceneTree::CollectInTreeOrder(std::vector<cMvObject*>& out,
                                      const std::vector<cMvObject*>& selection) const {
  // With a set, duplicates in the selection come out once and entries outside the tree drop out.
  const std::unordered_set<const cMvObject*> wanted(selection.begin(), selection.end());
  PreOrder(root, [&](const cMvObject* o) {
    if (wanted.count(o)) out.push_back(const_cast<cMvObject*>(o));
  });
}

namespace {

// Searches a list from its top; topLevel is the root's child on the path.
cMvObject* PickIn(cMvObject& list, cMvObject* topLevel, bool inRoot, cPoint point, bool precise,
                  bool outer, bool inner) {
  for (auto it = list.children.rbegin(); it != list.children.rend(); ++it) {
    cMvObject* o = it->get();
    cMvObject* top = inRoot ? o : topLevel;
    // A group is not a hit itself, only what it holds can be.
    if (dynamic_cast<cMvGroup*>(o)) {
      if (cMvObject* hit = PickIn(*o, top, false, point, precise, outer, inner)) return hit;
      continue;
    }
    if (o->locked || !o->visible) continue;
    const bool usePrecise = o->TypeNumber() == kMvTypeText ? false : precise;
    if (!o->HitTest(point, usePrecise)) continue;
    if (inRoot || (!outer && !inner)) return o;
    // Goes on instead of giving up, because a lower top-level object may still be hit.
    if (top->locked || !top->visible) continue;
    return inner ? o : top;
  }
  return nullptr;
}

}  // namespace

cMvObject* cMvSceneTree::ObjectAtPoint(cPoint point, bool precise, bool outerGroup, bool innerGroup) {
  return PickIn(root, nullptr, true, point, precise, outerGroup, innerGroup);
}

}  // namespace Morlaven
