#pragma once
// The base of every layer object: decoration fields, the transform and the
// matrix built from it, the operations every layer answers, and the owned child
// list that only groups fill. Objects are owned by exactly one holder through
// std::unique_ptr and copied deeply through Clone.
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/matrix.h"
#include "foundation/rect.h"
#include "foundation/wide_string.h"

namespace Painter {
class cCanvas;
}
namespace Pattern {
class cSharedTally;
}

namespace Morlaven {

class cMvGroup;

// Tags under which documents store objects; 0 for classes that are not stored.
enum MvTypeNumber : std::int32_t {
  kMvTypeNone = 0,
  kMvTypeGroup = 1,
  kMvTypeImage = 256,
  kMvTypeBackground = 257,
  kMvTypeText = 512,
  kMvTypePath = 768,
  kMvTypeStockShape = 769,
};

constexpr float kTwoPi = 6.2831855f;
constexpr float kHalfPi = 1.5707964f;

struct cMvTransform {
  cPoint position;          // canvas point where the pivot lands
  float angle = 0.0f;       // radians, kept in [0, 2 pi) by the rotation operations
  cPointF scale{1.0f, 1.0f};
  cPointF skew;
  cPointF pivot;            // local point placed at position
  friend bool operator==(const cMvTransform&, const cMvTransform&) = default;
};

class cMvObject {
 public:
  using tChildren = std::vector<std::unique_ptr<cMvObject>>;

  // The document's hook into the scene's render: the current tool draws the
  // object it edits in that object's place and says whether an edit is under way.
  class cObjectDrawMethod {
   public:
    virtual ~cObjectDrawMethod() = default;
    // True while the current tool is in the middle of an edit.
    virtual bool IsToolBusy() = 0;
    // Draws the object (or the tool's edited copy of it) in place of its own Draw.
    virtual void DrawObject(Painter::cCanvas& canvas, cMvObject& object) = 0;
    // True when DrawObject draws this object exactly as the render would
    // without a hook (its own Draw with the identity matrix; the overlay for the
    // quick mask), so that the render may skip it when its bounds miss the dirty
    // rectangle. Unknown hooks answer false: nothing is skipped.
    virtual bool DrawsAsItself(const cMvObject& object) { return false; }
    // Draws the object as DrawObject would after the canvas's clip rectangle
    // was cleared to zeros, writing every pixel of the clip (the render then
    // skips the clear); false, with nothing written, when it cannot.
    virtual bool DrawObjectOverZeros(Painter::cCanvas& canvas, cMvObject& object) { return false; }
  };

  cMvObject() = default;
  cMvObject& operator=(const cMvObject&) = delete;
  // Children are destroyed with the vector (a group's own deletes them first).
  virtual ~cMvObject() = default;

  // Copy of the most derived class (pictures share their pixels until one of
  // them is written); null only when memory is short.
  virtual std::unique_ptr<cMvObject> Clone() const = 0;
  // The figure the undo history adds up for its byte limit: pixels shared with
  // other holders are left out and go to TallyShared instead, so the history
  // counts each shared buffer once and only while nothing else holds it.
  virtual std::int64_t GetMemorySize() const { return 136; }
  virtual void TallyShared(Pattern::cSharedTally&) const {}
  virtual void FreeCaches() {}
  // Position, angle and skew setters rebuild the matrix; SetScale does not:
  // callers changing the scale call UpdateMatrix when they are done.
  virtual void SetPosition(std::int32_t x, std::int32_t y);
  virtual void SetAngle(float radians);
  virtual void SetSkew(float x, float y);
  virtual void SetScale(float x, float y);
  // Rectangle in local space that the content occupies.
  virtual cRect GetLocalRect() const = 0;
  // Folds the transform into the content; uncovered pixels take colour (0xAARRGGBB).
  virtual void BakeTransform(std::uint32_t color) {}
  // Base: the point lies inside GetBounds with styles; precise is for graphics.
  virtual bool HitTest(cPoint point, bool precise);
  // Canvas bounds of the content under the matrix.
  virtual cRect GetBounds(bool withStyles) = 0;
  virtual void Invalidate() {}
  // Composites the object onto the canvas under matrix x view, with its own
  // opacity and blend mode.
  virtual void Draw(Painter::cCanvas& canvas, const cMatrix3& view) = 0;
  virtual bool Crop(const cRect& canvasRect) = 0;
  // Scales by newSize / oldSize; quality 0 nearest, 1 bilinear, 2 area average.
  virtual void Resize(cPoint newSize, cPoint oldSize, int quality) = 0;
  virtual void Flip(bool horizontal, bool vertical, const cRect& canvasRect);
  virtual bool Rotate90(bool clockwise, const cRect& canvasRect);
  // Stored type number of the most derived class (0 when it is not stored).
  virtual std::int32_t TypeNumber() const { return kMvTypeNone; }

  void UpdateMatrix();
  // The matrix of a placement: translate by -pivot, scale, skew, rotate (none for
  // exactly 0), translate by the position. What UpdateMatrix builds for the object.
  static void UpdateMatrix(const cMvTransform& transform, cMatrix3& out);
  // Corners of local mapped through matrix: floor of the minima, ceiling of the maxima.
  cRect GetTransformedBounds(const cRect& local) const;
  bool IsTransformed() const;
  void ResetRotationAround(cPoint p);

  Container::cWideString name;
  std::uint8_t visible = 1;
  std::uint8_t locked = 0;
  std::int32_t rowColor = 0;
  cMvGroup* parent = nullptr;  // not owning
  cMvTransform transform;
  cMatrix3 matrix;
  tChildren children;          // owned; used by groups only
  std::uint8_t expanded = 1;
  std::uint8_t dropMark = 0;   // transient, copied but never stored
  std::int16_t tagHue = -1;
  std::uint8_t boldName = 0;
  std::uint8_t italicName = 0;

 protected:
  // Copies the object part and clones every child; each clone's parent is
  // this copy (set by the group's copy) and its matrix rebuilt. Throws
  // std::bad_alloc when a child cannot be copied; what was cloned is freed.
  cMvObject(const cMvObject& other);
  // Sets each child's parent to the group that owns this object part.
  void AdoptChildren(cMvGroup* group);
};

}  // namespace Morlaven
