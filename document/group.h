#pragma once
// Groups of layers, operations over lists of objects, and the depth-first
// walker that rendering uses. A group owns its children (bottom first) and
// caches the union of their canvas bounds.
#include <deque>
#include <memory>
#include <vector>

#include "document/object.h"

namespace Morlaven {

class cMvGroup : public cMvObject {
 public:
  cMvGroup() = default;
  cMvGroup(const cMvGroup& other);
  ~cMvGroup() override;

  std::unique_ptr<cMvObject> Clone() const override;
  // 152 plus the children's figures.
  std::int64_t GetMemorySize() const override;
  void TallyShared(Pattern::cSharedTally& tally) const override;
  // Moves every child by the change through its own SetPosition, then UpdateBounds.
  void SetPosition(std::int32_t x, std::int32_t y) override;
  cRect GetLocalRect() const override { return bounds; }
  void BakeTransform(std::uint32_t color) override;
  cRect GetBounds(bool withStyles) override { return GetTransformedBounds(bounds); }
  // Draws every visible child in order.
  void Draw(Painter::cCanvas& canvas, const cMatrix3& view) override;
  // Crops every child as the scene crops its layers (CropLayer), then refreshes the bounds.
  bool Crop(const cRect& canvasRect) override;
  void Resize(cPoint newSize, cPoint oldSize, int quality) override;
  // Flips every child; the group's own position and bounds are left stale.
  void Flip(bool horizontal, bool vertical, const cRect& canvasRect) override;
  bool Rotate90(bool clockwise, const cRect& canvasRect) override;
  std::int32_t TypeNumber() const override { return kMvTypeGroup; }

  // Takes the object: parent set, matrix rebuilt, appended; bounds not refreshed.
  void AddChild(std::unique_ptr<cMvObject> object);
  // Position = corner of the union of the children's styled bounds (nested
  // groups refreshed first); bounds = (0, 0, union size). Empty: all zero.
  void UpdateBounds();
  // Draws the visible children (groups recursively) with the identity view, each
  // moved by minus the reference's position for the time of its drawing.
  void DrawChildrenRelativeTo(Painter::cCanvas& canvas, const cMvObject& reference);
  // Moves every non-group object inside, at any depth; groups stay as they are.
  void OffsetLeaves(cPoint offset);

  cRect bounds;
};

// One layer of a crop to the canvas rectangle: outside it the layer only moves by
// minus the rectangle's corner (a group as a whole, once); images and
// backgrounds are baked and cut; other layers move.
void CropLayer(cMvObject& layer, const cRect& canvasRect);

// Operations over a list of objects that the list does not own.
struct cMvObjects {
  using tList = std::vector<cMvObject*>;

  class cMethod {
   public:
    virtual ~cMethod() = default;
    // False stops the walk.
    virtual bool Visit(cMvObject* object) = 0;
  };

  // Union of GetBounds of every object; all zero for an empty list.
  static cRect GetBounds(const tList& list, bool withStyles);
  // Union of each local rectangle mapped through its matrix (no styles).
  static cRect GetTransformedFrameBounds(const tList& list);
  // Pre-order over the list and everything inside its groups; an object that is
  // itself in the list is visited once, at its place in the list. False when a
  // visit stopped the walk.
  static bool ForEach(const tList& list, cMethod& method);
};

// Depth-first pre-order over a group's tree, skipping hidden objects and the
// whole subtree of a hidden group. Groups are yielded too.
class cMvObjectWalker {
 public:
  explicit cMvObjectWalker(cMvGroup& group);
  bool IsDone() const { return list == nullptr; }
  // Null when the walk is over.
  cMvObject* Current() const { return list ? (*list)[index].get() : nullptr; }
  void Next();

 private:
  struct cEntry {
    cMvObject::tChildren* list;
    std::size_t index;
  };
  void Step();

  std::deque<cEntry> stack;
  cMvObject::tChildren* list = nullptr;
  std::size_t index = 0;
  bool visibleOnly = true;
};

}  // namespace Morlaven
