/*
 * Gives layer objects their common placement behaviour: deep copying, moving, turning, mirroring
 * and canvas bounds. The transform holds the source values and the matrix is derived from them, so
 * operations edit the transform first and then rebuild the matrix. SetScale skips the rebuild,
 * which leaves GetTransformedBounds working from the old matrix until UpdateMatrix runs, while
 * IsTransformed reads the transform directly.
 */
#include "document/object.h"

#include <cmath>
#include <cstdint>
#include <new>

namespace Morlaven {

// The parent pointer is copied as it is, so the copy names the source's parent until its new
// holder changes it.
cMvObject::cMvObject(const cMvObject& other)
    : name(other.name),
      visible(other.visible),
      locked(other.locked),
      rowColor(other.rowColor),
      parent(other.parent),
      transform(other.transform),
      matrix(other.matrix),
      expanded(other.expanded),
      dropMark(other.dropMark),
      tagHue(other.tagHue),
      boldName(other.boldName),
      italicName(other.italicName) {
  children.reserve(other.children.size());
  for (const auto& child : other.children) {
    std::unique_ptr<cMvObject> copy = child->Clone();
    if (!copy) throw std::bad_alloc();
    copy->UpdateMatrix();
    children.push_back(std::move(copy));
  }
}

// Needed after a copy, because the copy constructor cannot name the new group as parent of the
// clones.
void cMvObject::AdoptChildren(cMvGroup* group) {
  for (auto& child : children) child->parent = group;
}

void cMvObject::SetPosition(std::int32_t x, std::int32_t y) {
  transform.position = {x, y};
  UpdateMatrix();
}

void cMvObject::SetAngle(float radians) {
  transform.angle = radians;
  UpdateMatrix();
}

void cMvObject::SetSkew(float x, float y) {
  transform.skew = {x, y};
  UpdateMatrix();
}

void cMvObject::SetScale(float x, float y) { transform.scale = {x, y}; }

void cMvObject::UpdateMatrix() { UpdateMatrix(transform, matrix); }

void cMvObject::UpdateMatrix(const cMvTransform& t, cMatrix3& out) {
  const cMatrix3 toPivot = cMatrix3::Translation(-t.pivot.x, -t.pivot.y);
  const cMatrix3 scale = cMatrix3::Scaling(t.scale.x, t.scale.y);
  cMatrix3 skew;
  // Skew values are plain factors, not angles: m[1] adds x times skew.y to y, and m[3] adds y
  // times skew.x to x.
  skew.m[1] = t.skew.y;
  skew.m[3] = t.skew.x;
  cMatrix3 rotation;
  rotation.SetRotation(t.angle);  // exactly the identity for angle 0
  cMatrix3 a, b;
  cMatrix3::Multiply(a, toPivot, scale);
  cMatrix3::Multiply(b, a, skew);
  cMatrix3::Multiply(out, b, rotation);
  // Adding to the translation row equals a last translation. With pivot (5, 5), scale 2 and
  // position (100, 50), local (5, 5) lands on (100, 50) and (6, 5) on (102, 50).
  out.m[6] += static_cast<float>(t.position.x);
  out.m[7] += static_cast<float>(t.position.y);
}

namespace {

// A transform read from a damaged document can be huge, infinite or NaN: edges
// saturate below +-2^30 (NaN becomes 0), so that a width or a union of such
// bounds still fits 32 bits; canvases end at 32767 pixels, far inside.
constexpr float kEdgeLimit = 1073741824.0f;
constexpr std::int32_t kMaxEdge = (INT32_C(1) << 30) - 1;
std::int32_t SaturatedEdge(float v) {
  // Must come first: a NaN fails both range tests below and would reach the cast, which is
  // undefined for it.
  if (v != v) return 0;
  if (v <= -kEdgeLimit) return -kMaxEdge;
  if (v >= kEdgeLimit) return kMaxEdge;
  return static_cast<std::int32_t>(v);
}

}  // namespace

cRect cMvObject::GetTransformedBounds(const cRect& local) const {
  float minX, minY, maxX, maxY;
  cMatrix3::TransformRectExtents(matrix, local, minX, minY, maxX, maxY);
  return {SaturatedEdge(std::floor(minX)), SaturatedEdge(std::floor(minY)), SaturatedEdge(std::ceil(maxX)),
          SaturatedEdge(std::ceil(maxY))};
}

// Position and pivot do not count, so an object that was only moved is not transformed.
bool cMvObject::IsTransformed() const {
  const cMvTransform& t = transform;
  // Written as "not equal" so that a NaN counts as transformed.
  return !(t.angle == 0.0f) || !(t.scale.x == 1.0f) || !(t.scale.y == 1.0f) ||
         !(t.skew.x == 0.0f) || !(t.skew.y == 0.0f);
}

void cMvObject::ResetRotationAround(cPoint p) {
  transform.scale = {1.0f, 1.0f};
  // The angle is read before it is cleared; the position then turns back by it around p. Skew is
  // kept.
  const float a = -transform.angle;
  transform.angle = 0.0f;
  const float dx = static_cast<float>(transform.position.x - p.x);
  const float dy = static_cast<float>(transform.position.y - p.y);
  const float c = std::cos(a), s = std::sin(a);
  transform.position.x = static_cast<std::int32_t>(std::floor(c * dx - s * dy + static_cast<float>(p.x)));
  transform.position.y = static_cast<std::int32_t>(std::floor(s * dx + c * dy + static_cast<float>(p.y)));
  UpdateMatrix();
}

bool cMvObject::HitTest(cPoint point, bool precise) {
  return GetBounds(true).Contains(point.x, point.y);
}

void cMvObject::Flip(bool horizontal, bool vertical, const cRect& r) {
  cMvTransform& t = transform;
  // Mirroring one axis reverses the sense of rotation; mirroring both cancels out, so the angle
  // stays.
  if (t.angle != 0.0f && horizontal != vertical) {
    t.angle = -t.angle;
    if (t.angle < 0.0f) t.angle += kTwoPi;
  }
  if (horizontal) {
    t.scale.x = -t.scale.x;
    t.skew.x = -t.skew.x;
    t.skew.y = -t.skew.y;
    // Mirrors the position within r: with edges 0 and 100, x = 30 becomes 70.
    t.position.x = r.left + r.right - t.position.x;
  }
  if (vertical) {
    t.scale.y = -t.scale.y;
    t.skew.y = -t.skew.y;
    t.skew.x = -t.skew.x;
    t.position.y = r.top + r.bottom - t.position.y;
  }
  UpdateMatrix();
}

bool cMvObject::Rotate90(bool clockwise, const cRect& r) {
  cMvTransform& t = transform;
  const std::int32_t x = t.position.x, y = t.position.y;
  cPoint p;
  if (clockwise) {
    t.angle += kHalfPi;
    if (t.angle >= kTwoPi) t.angle -= kTwoPi;
    // The formula fits r as the rectangle after the turn: with left and top 0, right 50 and bottom
    // 100, (10, 20) goes to (30, 10).
    p = {r.right + r.top - y, x - r.left + r.top};
  } else {
    t.angle -= kHalfPi;
    if (t.angle < 0.0f) t.angle += kTwoPi;
    p = {r.left + y - r.top, r.bottom + r.left - x};
  }
  SetPosition(p.x, p.y);
  UpdateMatrix();
  return true;
}

}  // namespace Morlaven
