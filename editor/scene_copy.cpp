/*
 * Copies a scene part by part and crops one in place. CloneScene makes an empty scene and hands it
 * to CopyScene, which runs CopySceneParts and turns its std::bad_alloc into false with a cleared
 * target. CropScene carries on past a part that fails, so its false can come with a scene that has
 * already changed.
 */
#include "editor/scene_copy.h"

#include <new>

using Morlaven::cMvObject;
using Morlaven::cMvScene;

namespace {

// Throws std::bad_alloc when a part cannot be copied; the target is then partly
// filled and the caller clears it.
void CopySceneParts(cMvScene& target, const cMvScene& source) {
  target.Clear();
  target.grid = source.grid;
  target.guides = source.guides;
  if (!target.sceneStyle.Assign(source.sceneStyle)) throw std::bad_alloc();
  target.name.AssignCopy(source.name);
  target.width = source.width;
  target.height = source.height;
  target.resolution = source.resolution;
  for (const auto& child : source.root.children) {
    std::unique_ptr<cMvObject> copy = child->Clone();
    if (!copy) throw std::bad_alloc();
    target.root.AddChild(std::move(copy));
  }
  // Set after the children are added, so the root ends with the source's own values whatever
  // AddChild did to them.
  target.root.bounds = source.root.bounds;
  target.root.transform = source.root.transform;
  target.root.UpdateMatrix();
  target.composite.Assign(source.composite);
  // An empty copy of a non-empty composite is taken as lack of memory.
  if (!source.composite.IsEmpty() && target.composite.IsEmpty()) throw std::bad_alloc();
  target.composite.rect = source.composite.rect;
  target.styledComposite.Assign(source.styledComposite);
  if (source.quickMask) {
    std::unique_ptr<cMvObject> mask = source.quickMask->Clone();
    if (!mask) throw std::bad_alloc();
    target.quickMask.reset(static_cast<Morlaven::cMvQuickMask*>(mask.release()));
  }
  if (source.exifInfo) {
    target.exifInfo = source.exifInfo->Clone();
    if (!target.exifInfo) throw std::bad_alloc();
  }
}

}  // namespace

bool CopyScene(cMvScene& target, const cMvScene& source) {
  // CopySceneParts clears the target first, so a self-copy would wipe its own source.
  if (&target == &source) return true;
  try {
    CopySceneParts(target, source);
  } catch (const std::bad_alloc&) {
    target.Clear();
    return false;
  }
  return true;
}

std::unique_ptr<cMvScene> CloneScene(const cMvScene& source) {
  std::unique_ptr<cMvScene> copy;
  try {
    copy = std::make_unique<cMvScene>();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  if (!CopyScene(*copy, source)) return nullptr;
  return copy;
}

bool CropScene(cMvScene& scene, const cRect& rect) {
  bool done = true;
  const cPoint shift{-rect.left, -rect.top};
  for (auto& child : scene.root.children) {
    if (!child->Crop(rect)) done = false;
    // A group is shifted through its leaves, other objects by their position: with the corner at
    // (10, 20), an object at (50, 60) goes to (40, 40).
    if (auto* group = dynamic_cast<Morlaven::cMvGroup*>(child.get())) {
      group->OffsetLeaves(shift);
      group->UpdateBounds();
    } else {
      child->SetPosition(child->transform.position.x + shift.x, child->transform.position.y + shift.y);
    }
  }
  scene.root.UpdateBounds();
  if (!scene.SetSize({rect.right - rect.left, rect.bottom - rect.top})) done = false;
  return done;
}
