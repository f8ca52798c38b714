#pragma once
// The layer tree of a scene: its root group and quick-mask slot, with the
// queries the document commands, tools and the layer panel ask of it.
// Ownership moves explicitly: detaching or replacing hands the old object
// back to the caller.
#include <cstddef>
#include <memory>
#include <vector>

#include "document/group.h"
#include "document/picture_object.h"

namespace Morlaven {

class cMvSceneTree {
 public:
  // The group (root or nested) whose children hold the object; the root for
  // null; null when the object is not in the tree.
  cMvGroup* FindParentGroup(const cMvObject* object);
  // The same search, answering the child list.
  cMvObject::tChildren* FindChildList(const cMvObject* object);
  // The graphic in the tree whose layer mask is the object; null when none.
  cMvGraphic* FindLayerMaskOwner(const cMvObject* mask);
  // Puts the replacement where old is: its place in a child list, else the
  // quick-mask slot (which takes only a quick mask, else becomes empty), else a
  // graphic's layer-mask slot (only a layer mask, else empty). Parents are not
  // set. On success replacement holds old afterwards (an unfit replacement is
  // destroyed); false, with nothing changed, when old is in none of these places.
  bool ReplaceObject(const cMvObject* old, std::unique_ptr<cMvObject>& replacement);
  // Inserts a copy into the group's list at index (clamped to the list) and
  // returns the index. A background is copied as a plain unlocked image.
  std::size_t InsertObjectCopy(cMvGroup& group, std::size_t index, const cMvObject& object);
  // Takes the object out of its list; null when it is not in the tree.
  std::unique_ptr<cMvObject> DetachObject(const cMvObject* object);
  // Objects in the tree (groups and hidden ones included); with a sample only
  // those whose class is exactly the sample's.
  std::size_t CountObjects(const cMvObject* sample = nullptr) const;
  // Appends the selected objects in depth-first pre-order.
  void CollectInTreeOrder(std::vector<cMvObject*>& out, const std::vector<cMvObject*>& selection) const;
  // Topmost unlocked, visible object under the point. With the outer flag a hit
  // inside a group answers the top-level group, with the inner flag the object
  // itself; with either, a hit under a locked or hidden top-level group is ignored.
  cMvObject* ObjectAtPoint(cPoint point, bool precise, bool outerGroup, bool innerGroup);

  cMvGroup root;
  std::unique_ptr<cMvQuickMask> quickMask;
};

}  // namespace Morlaven
