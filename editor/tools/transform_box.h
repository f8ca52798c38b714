#pragma once
// The on-canvas handle frame of the select, transform, crop and style tools: a
// plain value (no heap, copied whole at a button press) that knows its placement
// in the scene, which handle lies under a view point, and how a pointer movement
// on a handle changes it. Every operation leaves a complete placement and a
// matrix rebuilt from it; none reports a failure.
//
// The handle metric (width, height in view pixels) is read by the caller at each
// use and passed in: the main frame's handle size, already tripled in tablet mode.
#include <cstdint>

#include "document/object.h"
#include "editor/tools/gdiplus_surface.h"
#include "editor/view/coord_mapping.h"
#include "foundation/matrix.h"
#include "foundation/rect.h"

class cTransformBox {
 public:
  // Which parts are shown and hit-tested.
  enum : std::uint32_t {
    kFlagInside = 0x1,
    kFlagOutline = 0x2,
    kFlagBand = 0x4,  // outline, and a band one metric wide around the untransformed rectangle
    kFlagResize = 0x8,
    kFlagEdgeBands = 0x10,
    kFlagCornerRotate = 0x20,
    kFlagEdgeRotate = 0x40,
    kFlagCentre = 0x80,
    kFlagSkew = 0x100,
  };
  // Handle kinds; tools store and compare these numbers.
  enum : std::int32_t {
    kHandleNone = 0,
    kHandleInside = 1,
    kHandleBand = 2,
    kHandleLeft = 3,  // edge middles 3..6: left, top, right, bottom
    kHandleTop = 4,
    kHandleRight = 5,
    kHandleBottom = 6,
    kHandleTopLeft = 7,  // corners 7..10
    kHandleTopRight = 8,
    kHandleBottomLeft = 9,
    kHandleBottomRight = 10,
    kHandleRotateLeft = 11,  // rotation outside the edge middles 11..14
    kHandleRotateTop = 12,
    kHandleRotateRight = 13,
    kHandleRotateBottom = 14,
    kHandleRotateTopLeft = 15,  // rotation outside the corners 15..18
    kHandleRotateTopRight = 16,
    kHandleRotateBottomLeft = 17,
    kHandleRotateBottomRight = 18,
    kHandleEdgeLeft = 19,  // whole-edge bands 19..22, dragged like 3..6
    kHandleEdgeTop = 20,
    kHandleEdgeRight = 21,
    kHandleEdgeBottom = 22,
    kHandleCentre = 23,
    kHandleSkewLeft = 24,  // skew 24..27: outside the left, right, top, bottom edge
    kHandleSkewRight = 25,
    kHandleSkewTop = 26,
    kHandleSkewBottom = 27,
  };
  // Drag constraints; any other value drags freely but still snaps a rotation.
  enum : std::int32_t {
    kConstraintNone = 0,
    kConstraintRatio = 1,      // ratio kept, moves on axes and diagonals, angle snapped
    kConstraintRatioEdge = 2,  // as 1, but edges drag freely
    kConstraintVertical = 3,
    kConstraintHorizontal = 4,
  };

  std::uint32_t flags = 0;
  cMatrix3 matrix;                    // box-local to scene pixels, rebuilt from placement
  Morlaven::cMvTransform placement;  // position = the rotation centre in the scene
  cRect rect;                         // box-local; inverted while dragged across

  // matrix = scale x rotation(angle) + offset; position = centre, pivot the local
  // point the matrix maps onto it, skew 0. With a zero scale the pivot stays
  // (0, 0). Flags are untouched.
  void SetUp(cPoint offset, float angle, cPointF scale, cPoint centre, const cRect& local);
  // Angle, scale and skew of another placement, rotating about centre: the
  // matrix equals that placement's. A placement without inverse keeps the pivot (0, 0).
  void SetFromPlacement(const Morlaven::cMvTransform& other, cPoint centre, const cRect& local);
  // Top-left, top-right, bottom-right, bottom-left of rect through the matrix.
  void TransformCorners(cPointF out[4]) const;
  // The same corners of r (the box's own) in view pixels, truncated toward zero
  // (saturated to 32 bits).
  void CornersToView(cPoint out[4], const cRect& r, const cCoordMapping& mapping) const;
  // The first handle under the view point, 0 for none. Rectangles hold their left
  // and top edge but not their right and bottom.
  std::int32_t HitTest(const cCoordMapping& mapping, cPoint point, cPoint metric) const;
  // The view rectangle of one handle; for a kind below 3 or above 27 the local
  // rectangle unchanged.
  void HandleRectInView(cRect& out, const cCoordMapping& mapping, std::int32_t kind, cPoint metric) const;
  // Applies the pointer's whole movement since the press (scene pixels) to the
  // handle; callers restore the box from the press copy first. A zero element of
  // ratio becomes 1 in the caller's pair. The limit (scene pixels) applies to
  // boxes whose matrix is a pure translation. Nothing changes for a kind outside
  // 1..27 or a matrix without inverse; a rotation with a zero direction keeps the
  // angle, a skew over a zero width or height keeps the skew.
  void DragHandle(std::int32_t kind, cPoint delta, cPoint& ratio, std::int32_t constraint, const cRect* limit);
  // DragHandle with the current local width and height as the ratio, no limit.
  void DragWithOffset(std::int32_t kind, cPoint delta, std::int32_t constraint);
  // Integer bounds of the transformed corners (floor, ceiling), with the
  // position when the centre is shown.
  void GetBounds(cRect& out) const;
  // Arrow keys (37..40) move the box 1 pixel, 10 with Shift; with Ctrl they move
  // the right and bottom edges. A limit not all zero holds the bounds inside.
  // False for any other key, with nothing changed.
  bool NudgeWithArrowKeys(std::uint32_t virtualKey, const cRect& limit);
  // Draws outline and handles over the view with a 1-pixel pen of colour
  // (0xAARRGGBB) and white fills, anti-aliased. A box whose rectangle and
  // position are all zero draws nothing. Failing GDI+ calls leave their status in
  // the surface. Natively there is no GDI+: nothing is drawn.
  void Draw(cGdiplusSurface& surface, const cCoordMapping& mapping, std::uint32_t color, cPoint metric) const;

  void RebuildMatrix() { Morlaven::cMvObject::UpdateMatrix(placement, matrix); }
};

// How far the handles reach beyond the outline, around the origin: two metrics
// with rotation handles, half a metric (rounded up) with only resize handles,
// else empty. Tools widen what they invalidate by it.
void GetHandleHalfSize(const cTransformBox& box, cRect& out, cPoint metric);

// After a resize (handle kinds 3 to 10 and 19 to 22) of `before` into `box`: the
// rotation centre moves to the same place within the new rectangle as it had within
// the old one (the middle stays the middle); the box itself stays where it is.
// Other kinds change nothing.
void CarryCentreOnResize(const cTransformBox& before, cTransformBox& box, std::int32_t kind);

// Strictly inside the quadrilateral: the four edge cross products all positive or
// all negative. A point on an edge line is outside.
bool IsPointInQuad(const cPoint quad[4], cPoint point);

// The system cursor over a hit kind of a box without rotation or skew handles (the
// crop and frame boxes): move, the edges and the corners; `otherwise` elsewhere.
std::int32_t BoxHandleCursor(std::int32_t kind, std::int32_t otherwise);
