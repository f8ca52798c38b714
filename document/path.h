#pragma once
// Free paths: shapes whose outline comes from sub-paths of Bezier anchors that
// the path tool edits. The path keeps the integer bounds of its filled and
// stroked outline in local space; its size is the fill's part of them.
#include <cstdint>
#include <memory>
#include <vector>

#include "document/shape.h"
#include "raster/outline.h"

namespace Morlaven {

using tSubPathList = std::vector<std::unique_ptr<Outline::cAnchorPath>>;

// Deletes every sub-path and empties the list.
void ClearSubPathList(tSubPathList& list);
// Replaces destination by a deep copy of every source sub-path (anchors and
// closed flag), in order. Throws std::bad_alloc, with destination unchanged,
// when memory is short. Destination and source may be the same list.
void CopySubPathList(tSubPathList& destination, const tSubPathList& source);

class cMvPath : public cMvShape {
 public:
  cMvPath() = default;
  // Deep copy of the sub-paths; throws std::bad_alloc as the shape's copy.
  cMvPath(const cMvPath& other);
  cMvPath& operator=(const cMvPath& other);

  std::unique_ptr<cMvObject> Clone() const override;
  // pathBounds.
  cRect GetLocalRect() const override { return pathBounds; }
  // pathBounds grown by every enabled style item (whatever the flag), mapped
  // through the matrix.
  cRect GetBounds(bool withStyles) override;
  // Scales every anchor about the pivot by the magnitude of the scale, then
  // as any shape.
  void BakeTransform(std::uint32_t color) override;
  // As any shape, with the anchors and handles scaled by new / old size.
  void Resize(cPoint newSize, cPoint oldSize, int quality) override;
  // One contour per sub-path with anchors: straight where both facing handles
  // are zero, cubic otherwise; a closed sub-path returns to its first anchor.
  // Then the outline bounds and UpdatePathBounds.
  void BuildOutline() override;
  std::int32_t TypeNumber() const override { return kMvTypePath; }

  // pathBounds from the flattened outline rounded outwards, united with the
  // stroke's when stroked; size becomes the fill part's width and height.
  void UpdatePathBounds();
  // Canvas rectangle of every anchor and handle end: the floors of the
  // coordinates, the largest plus 1, mapped through the matrix; (0, 0, 0, 0)
  // mapped when there are no anchors.
  cRect GetPathBounds() const;

  tSubPathList subPaths;
  cRect pathBounds;

 private:
  // Scales every anchor and both handles; about (cx, cy) for the anchors.
  void ScaleAnchors(float sx, float sy, float cx, float cy);
};

}  // namespace Morlaven
