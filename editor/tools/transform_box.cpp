/*
 * Lays out, hit-tests and drags a box made of a local rectangle and a placement (angle, scale,
 * skew, pivot, position). RebuildMatrix has to follow a change to either, because the corners, the
 * hit test and the next drag read the matrix. Handles are placed from the corners in view pixels,
 * while a drag arrives as a scene delta and goes through the inverse matrix to reach the local
 * edges. Edge arithmetic runs in 64 bits and saturates when it is stored.
 */
#include "editor/tools/transform_box.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "editor/tools/tool.h"
#include "editor/tools/transform_box_geometry.h"

namespace {

constexpr float kPi = 3.14159265f;
// Windows virtual key codes; left, up, right and down are consecutive, which the arrow key table
// relies on.
constexpr std::uint32_t kKeyShift = 16, kKeyControl = 17, kKeyLeft = 37, kKeyDown = 40;

std::int32_t Sat(std::int64_t v) {
  return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : std::int32_t(v));
}

// Float to integer without undefined behaviour: NaN gives 0, far values saturate.
std::int32_t TruncSat(float v) {
  if (v != v) return 0;
  // As a float this constant is 2147483648, and the largest float below it, 2147483520, fits the
  // integer, so the cast at the end stays in range.
  if (v >= 2147483647.0f) return INT32_MAX;
  if (v <= -2147483648.0f) return INT32_MIN;
  return static_cast<std::int32_t>(v);
}
// Rounds down before the cast, so -0.5 gives -1 where TruncSat alone gives 0; steps to the left
// and to the right then round the same way.
std::int32_t FloorSat(float v) { return TruncSat(std::floor(v)); }
std::int32_t CeilSat(float v) { return TruncSat(std::ceil(v)); }

// Moves and the rotation centre: constraints 1 and 2 put the delta on an axis or
// a diagonal (a zero side counts as positive, as the tools' Shift constraint has
// it), 3 keeps it vertical, 4 horizontal.
void ConstrainMove(std::int64_t& dx, std::int64_t& dy, std::int32_t constraint) {
  if (constraint == cTransformBox::kConstraintRatio || constraint == cTransformBox::kConstraintRatioEdge) {
    const std::int64_t ax = std::llabs(dx), ay = std::llabs(dy);
    if (ax < ay)
      dx = ax < ay / 2 ? 0 : (dx < 0 ? -ay : ay);
    else if (ay < ax)
      dy = ay < ax / 2 ? 0 : (dy < 0 ? -ax : ax);
  } else if (constraint == cTransformBox::kConstraintVertical) {
    dx = 0;
  } else if (constraint == cTransformBox::kConstraintHorizontal) {
    dy = 0;
  }
}

// Clockwise on screen from the positive x axis, in [0, 2 pi), of a unit vector.
float UnitAngle(const cPointF& v) {
  const float x = std::clamp(v.x, -1.0f, 1.0f);  // rounding may leave 1.0000001
  const float a = std::acos(x);
  // The arc cosine covers only half a turn. A negative y points up on screen, so (0, -1) gives a
  // quarter turn from acos and three quarters here.
  return v.y >= 0 ? a : Morlaven::kTwoPi - a;
}

// One axis of a dragged corner: the corner's edge on it, the edge that stays,
// the pointer's local step, +1 when the corner's edge is the right or bottom
// one, this axis's share of the ratio, and the limit in local pixels.
struct cCornerAxis {
  std::int64_t edge, opposite, step, side, ratio, low, high;
  std::int64_t pointer() const { return edge + step; }
};

// One axis drives a corner: its edge takes the step (held by the limit) and the
// other axis follows at the ratio. Toward the pointer, the follower's extent
// |driven extent x ratio| is laid off from its opposite edge on the pointer's
// side, and a follower the limit cuts drives back; otherwise the follower lies
// on the corner's own side at the driven axis' signed extent (bottom minus top,
// right minus left).
void DriveCorner(cCornerAxis& drive, cCornerAxis& follow, bool limited, bool towardPointer) {
  // Taken before anything moves, because the follower's edge is overwritten below.
  const std::int64_t pointer = follow.pointer();
  drive.edge += drive.step;
  if (limited) drive.edge = std::min(std::max(drive.edge, drive.low), drive.high);
  if (!towardPointer) {
    // The extent is signed: a bottom edge dragged 10 above its opposite gives -10, and the
    // follower crosses over with it.
    const std::int64_t extent = drive.side > 0 ? drive.edge - drive.opposite : drive.opposite - drive.edge;
    const std::int64_t length = extent * follow.ratio / drive.ratio;
    follow.edge = follow.side > 0 ? follow.opposite + length : follow.opposite - length;
    return;
  }
  const std::int64_t length = std::llabs((drive.opposite - drive.edge) * follow.ratio / drive.ratio);
  follow.edge = pointer >= follow.opposite ? follow.opposite + length : follow.opposite - length;
  if (limited && (follow.edge < follow.low || follow.edge > follow.high)) {
    follow.edge = follow.edge < follow.low ? follow.low : follow.high;
    const std::int64_t back = std::llabs((follow.opposite - follow.edge) * drive.ratio / follow.ratio);
    drive.edge = drive.edge > drive.opposite ? drive.opposite + back : drive.opposite - back;
  }
}

}  // namespace

namespace TransformBoxDetail {

// Takes the corners in the order top left, top right, bottom right, bottom left, and derives two
// steps from them: u is one handle width along the top edge, v one handle height along the left
// edge. Both turn with the box, so the outer handles stay beside it at any angle.
cGeometry::cGeometry(const cTransformBox& box, const cCoordMapping& mapping, cPoint metric)
    : w(metric.x), h(metric.y) {
  box.CornersToView(p, box.rect, mapping);
  auto length = [](cPoint a, cPoint b) {
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const std::int64_t l = static_cast<std::int64_t>(std::sqrt(dx * dx + dy * dy));
    // A collapsed edge counts as one pixel long, which keeps the divisions below defined.
    return l ? l : std::int64_t{1};
  };
  const std::int64_t l01 = length(p[0], p[1]), l03 = length(p[0], p[3]);
  // With corner 0 at (0, 0), corner 1 at (30, 40) and a width of 10, the edge is 50 long and u is
  // (6, 8).
  ux = w * (std::int64_t(p[1].x) - p[0].x) / l01;
  uy = w * (std::int64_t(p[1].y) - p[0].y) / l01;
  vx = h * (std::int64_t(p[3].x) - p[0].x) / l03;
  vy = h * (std::int64_t(p[3].y) - p[0].y) / l03;
  centreX = mapping.CanvasToClientX(box.placement.position.x);
  centreY = mapping.CanvasToClientY(box.placement.position.y);
}

// Returns false, with the outputs untouched, for kinds that have no single point, such as the edge
// bands. Rotate and skew handles of the same side share one point, so the order of the tests in
// HitTest decides between them.
bool cGeometry::Centre(std::int32_t kind, std::int64_t& cx, std::int64_t& cy) const {
  auto mid = [&](int a, int b) {
    cx = (std::int64_t(p[a].x) + p[b].x) / 2;
    cy = (std::int64_t(p[a].y) + p[b].y) / 2;
  };
  auto at = [&](int a, std::int64_t ox, std::int64_t oy) {
    cx = p[a].x + ox;
    cy = p[a].y + oy;
  };
  switch (kind) {
    case cTransformBox::kHandleLeft: mid(0, 3); return true;
    case cTransformBox::kHandleTop: mid(0, 1); return true;
    case cTransformBox::kHandleRight: mid(1, 2); return true;
    case cTransformBox::kHandleBottom: mid(3, 2); return true;
    case cTransformBox::kHandleTopLeft: at(0, 0, 0); return true;
    case cTransformBox::kHandleTopRight: at(1, 0, 0); return true;
    case cTransformBox::kHandleBottomLeft: at(3, 0, 0); return true;
    case cTransformBox::kHandleBottomRight: at(2, 0, 0); return true;
    case cTransformBox::kHandleRotateLeft:
    case cTransformBox::kHandleSkewLeft:
      mid(0, 3);
      cx -= ux, cy -= uy;
      return true;
    case cTransformBox::kHandleRotateTop:
    case cTransformBox::kHandleSkewTop:
      mid(0, 1);
      cx -= vx, cy -= vy;
      return true;
    case cTransformBox::kHandleRotateRight:
    case cTransformBox::kHandleSkewRight:
      mid(1, 2);
      cx += ux, cy += uy;
      return true;
    case cTransformBox::kHandleRotateBottom:
    case cTransformBox::kHandleSkewBottom:
      mid(3, 2);
      cx += vx, cy += vy;
      return true;
    case cTransformBox::kHandleRotateTopLeft: at(0, -ux - vx, -uy - vy); return true;
    case cTransformBox::kHandleRotateTopRight: at(1, ux - vx, uy - vy); return true;
    case cTransformBox::kHandleRotateBottomLeft: at(3, -ux + vx, -uy + vy); return true;
    case cTransformBox::kHandleRotateBottomRight: at(2, ux + vx, uy + vy); return true;
    case cTransformBox::kHandleCentre:
      cx = centreX, cy = centreY;
      return true;
    default: return false;
  }
}

// Edge bands run between two corners, less half a handle at each end to leave room for the corner
// handles. Other kinds get a rectangle of handle size around their centre, and it stays upright
// when the box is rotated.
bool cGeometry::HandleRect(std::int32_t kind, cRect& out) const {
  const std::int64_t hw = w / 2, hh = h / 2;
  auto set = [&](std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b) {
    out = cRect(Sat(l), Sat(t), Sat(r), Sat(b));
  };
  switch (kind) {
    case cTransformBox::kHandleEdgeLeft:
    case cTransformBox::kHandleEdgeRight: {
      const int a = kind == cTransformBox::kHandleEdgeLeft ? 0 : 1, b = a == 0 ? 3 : 2;
      const std::int64_t mx = (std::int64_t(p[a].x) + p[b].x) / 2;
      set(mx - hw, p[0].y + hh, mx + hw, p[3].y - hh);
      return true;
    }
    case cTransformBox::kHandleEdgeTop:
    case cTransformBox::kHandleEdgeBottom: {
      const int a = kind == cTransformBox::kHandleEdgeTop ? 0 : 3, b = a == 0 ? 1 : 2;
      const std::int64_t my = (std::int64_t(p[a].y) + p[b].y) / 2;
      set(p[0].x + hw, my - hh, p[1].x - hw, my + hh);
      return true;
    }
    default: {
      std::int64_t cx = 0, cy = 0;
      if (!Centre(kind, cx, cy)) return false;
      set(cx - hw, cy - hh, cx - hw + w, cy - hh + h);
      return true;
    }
  }
}

}  // namespace TransformBoxDetail

using TransformBoxDetail::cGeometry;

// The offset is added after scale and rotation are combined, so it is in scene units. The pivot is
// the local point that this matrix sends to centre, which makes pivot and position name the same
// spot of the box. A matrix without an inverse, as with a zero scale, leaves the pivot at the
// origin.
void cTransformBox::SetUp(cPoint offset, float angle, cPointF scale, cPoint centre, const cRect& local) {
  cMatrix3 rotation;
  rotation.SetRotation(angle);
  cMatrix3 m0;
  cMatrix3::Multiply(m0, cMatrix3::Scaling(scale.x, scale.y), rotation);
  m0.m[6] += static_cast<float>(offset.x);
  m0.m[7] += static_cast<float>(offset.y);
  placement.angle = angle;
  placement.scale = scale;
  placement.skew = cPointF{};
  placement.position = centre;
  cMatrix3 inverse;
  placement.pivot = cMatrix3::Invert(inverse, m0)
                        ? inverse.Transform(static_cast<float>(centre.x), static_cast<float>(centre.y))
                        : cPointF{};
  rect = local;
  RebuildMatrix();
}

// Angle, scale and skew are copied, but the pivot is worked out anew: centre may differ from the
// other placement's own position, so its pivot cannot be taken over.
void cTransformBox::SetFromPlacement(const Morlaven::cMvTransform& other, cPoint centre, const cRect& local) {
  cMatrix3 own;
  Morlaven::cMvObject::UpdateMatrix(other, own);
  placement.angle = other.angle;
  placement.scale = other.scale;
  placement.skew = other.skew;
  placement.position = centre;
  cMatrix3 inverse;
  placement.pivot = cMatrix3::Invert(inverse, own)
                        ? inverse.Transform(static_cast<float>(centre.x), static_cast<float>(centre.y))
                        : cPointF{};
  rect = local;
  RebuildMatrix();
}

// The corners go round the box in order, so neighbours in the array share an edge; IsPointInQuad
// needs the same order.
void cTransformBox::TransformCorners(cPointF out[4]) const {
  const float l = static_cast<float>(rect.left), t = static_cast<float>(rect.top);
  const float r = static_cast<float>(rect.right), b = static_cast<float>(rect.bottom);
  out[0] = matrix.Transform(l, t);
  out[1] = matrix.Transform(r, t);
  out[2] = matrix.Transform(r, b);
  out[3] = matrix.Transform(l, b);
}

// Stays in floating point until the last step, so fractions of a scene unit are not lost before
// the zoom. With destination 100, source 0, denominator 2 and numerator 1, scene 140 becomes 80 in
// the view. A zero numerator counts as 1.
void cTransformBox::CornersToView(cPoint out[4], const cRect& r, const cCoordMapping& mapping) const {
  const float xs[4] = {float(r.left), float(r.right), float(r.right), float(r.left)};
  const float ys[4] = {float(r.top), float(r.top), float(r.bottom), float(r.bottom)};
  const float numX = float(mapping.numeratorX ? mapping.numeratorX : 1);
  const float numY = float(mapping.numeratorY ? mapping.numeratorY : 1);
  for (int i = 0; i < 4; ++i) {
    const cPointF s = matrix.Transform(xs[i], ys[i]);
    out[i].x = TruncSat((s.x - float(mapping.destinationX)) * float(mapping.denominatorX) / numX +
                        float(mapping.sourceX));
    out[i].y = TruncSat((s.y - float(mapping.destinationY)) * float(mapping.denominatorY) / numY +
                        float(mapping.sourceY));
  }
}

// A kind that has no rectangle gets the box's local rect as it stands, not converted to the view.
void cTransformBox::HandleRectInView(cRect& out, const cCoordMapping& mapping, std::int32_t kind,
                                     cPoint metric) const {
  if (kind < kHandleLeft || kind > kHandleSkewBottom) {
    out = rect;
    return;
  }
  const cGeometry g(*this, mapping, metric);
  if (!g.HandleRect(kind, out)) out = rect;
}

// The first match wins: the centre mark, then the handle groups in table order, then the band, and
// the inside last, so a handle lying over the box is found before its interior.
std::int32_t cTransformBox::HitTest(const cCoordMapping& mapping, cPoint point, cPoint metric) const {
  const cGeometry g(*this, mapping, metric);
  auto hit = [&](std::int32_t kind) {
    cRect r;
    return g.HandleRect(kind, r) && r.Contains(point.x, point.y);
  };
  if (flags & kFlagCentre) {
    const std::int64_t numX = mapping.numeratorX ? mapping.numeratorX : 1;
    const std::int64_t numY = mapping.numeratorY ? mapping.numeratorY : 1;
    const std::int64_t viewW = rect.Width64() * mapping.denominatorX / numX;
    const std::int64_t viewH = rect.Height64() * mapping.denominatorY / numY;
    // On a small box the centre mark would cover the other handles. A rect 40 wide shown at half
    // size is 20 pixels, which is not enough.
    if (viewW > 20 && viewH > 20 && hit(kHandleCentre)) return kHandleCentre;
  }
  struct cGroup {
    std::uint32_t flag;
    std::int32_t first, last;
  };
  // Each group is a run of consecutive kinds, so reordering the handle constants changes what a
  // flag enables.
  static constexpr cGroup kGroups[] = {{kFlagResize, kHandleLeft, kHandleBottomRight},
                                       {kFlagEdgeBands, kHandleEdgeLeft, kHandleEdgeBottom},
                                       {kFlagCornerRotate, kHandleRotateTopLeft, kHandleRotateBottomRight},
                                       {kFlagEdgeRotate, kHandleRotateLeft, kHandleRotateBottom},
                                       {kFlagSkew, kHandleSkewLeft, kHandleSkewBottom}};
  for (const cGroup& group : kGroups)
    if (flags & group.flag)
      for (std::int32_t kind = group.first; kind <= group.last; ++kind)
        if (hit(kind)) return kind;
  if (flags & kFlagBand) {
    const cRect v = mapping.CanvasToClient(rect);
    const std::int64_t x = point.x, y = point.y, w = metric.x, h = metric.y;
    // The band is one handle size wide around the rectangle; points within the rectangle itself
    // are left to the inside test.
    const bool grown = x >= v.left - w && x < v.right + w && y >= v.top - h && y < v.bottom + h;
    if (grown && !v.Contains(point.x, point.y)) return kHandleBand;
  }
  if ((flags & kFlagInside) && IsPointInQuad(g.p, point)) return kHandleInside;
  return kHandleNone;
}

// Applies one drag to the box. The edges are worked on in local copies and stored at the end; the
// early returns leave the box unchanged. A zero ratio share becomes 1 in the caller's variable
// too, because the shares are used as divisors.
void cTransformBox::DragHandle(std::int32_t kind, cPoint delta, cPoint& ratio, std::int32_t constraint,
                               const cRect* limit) {
  if (ratio.x == 0) ratio.x = 1;
  if (ratio.y == 0) ratio.y = 1;
  if (kind < kHandleInside || kind > kHandleSkewBottom) return;
  // A zero scale has no preimage of the pointer: the drag cannot say what it means.
  cMatrix3 inverse;
  if (!cMatrix3::Invert(inverse, matrix)) return;

  const float fdx = static_cast<float>(delta.x), fdy = static_cast<float>(delta.y);
  // A delta has no origin, so the inverse's translation is left out. K and N are the steps along
  // the local axes: at scale 2 without rotation, a delta of 5 gives 2 and one of -5 gives -3.
  const std::int64_t K = FloorSat(inverse.m[0] * fdx + inverse.m[3] * fdy);
  const std::int64_t N = FloorSat(inverse.m[1] * fdx + inverse.m[4] * fdy);
  // The limit is compared with a local edge plus this translation alone. A caller that passes a
  // limit therefore needs a matrix that does nothing but translate.
  const std::int64_t tx = TruncSat(matrix.m[6]), ty = TruncSat(matrix.m[7]);
  const std::int64_t rw = ratio.x, rh = ratio.y;
  std::int64_t L = rect.left, T = rect.top, R = rect.right, B = rect.bottom;

  if (kind == kHandleInside || kind == kHandleBand || kind == kHandleCentre) {
    std::int64_t dx = delta.x, dy = delta.y;
    ConstrainMove(dx, dy, constraint);
    if (kind == kHandleCentre) {
      placement.position.x = Sat(placement.position.x + dx);
      placement.position.y = Sat(placement.position.y + dy);
      // Pivot and position change together, so the mark moves while the box stays where it is.
      placement.pivot = inverse.Transform(static_cast<float>(placement.position.x),
                                          static_cast<float>(placement.position.y));
    } else {
      if (limit) {
        // The limit comes after the constraint and may bend a diagonal move. Bottom and right are
        // tested last, so they win when the box is larger than the limit.
        if (ty + T + dy < limit->top) dy = limit->top - ty - T;
        if (ty + B + dy > limit->bottom) dy = limit->bottom - ty - B;
        if (tx + L + dx < limit->left) dx = limit->left - tx - L;
        if (tx + R + dx > limit->right) dx = limit->right - tx - R;
      }
      placement.position.x = Sat(placement.position.x + dx);
      placement.position.y = Sat(placement.position.y + dy);
    }
  } else if ((kind >= kHandleLeft && kind <= kHandleBottom) || (kind >= kHandleEdgeLeft && kind <= kHandleEdgeBottom)) {
    // Maps an edge band onto the handle of the same side; both runs of constants must keep the
    // same order.
    const std::int32_t edge = kind >= kHandleEdgeLeft ? kind - (kHandleEdgeLeft - kHandleLeft) : kind;
    switch (edge) {
      case kHandleLeft:
        L += K;
        if (limit && tx + L < limit->left) L = limit->left - tx;
        break;
      case kHandleTop:
        T += N;
        if (limit && ty + T < limit->top) T = limit->top - ty;
        break;
      case kHandleRight:
        R += K;
        if (limit && tx + R > limit->right) R = limit->right - tx;
        break;
      default:
        B += N;
        if (limit && ty + B > limit->bottom) B = limit->bottom - ty;
        break;
    }
    if (constraint == kConstraintRatio) {
      if (edge == kHandleLeft || edge == kHandleRight) {
        // The other axis grows evenly about its middle, so its room is set by the nearer limit.
        // With a 2:1 ratio, the middle at 50 and limits of 0 and 80, 30 is free on the nearer
        // side: the width may reach 120 and the height 60, from 20 to 80.
        const std::int64_t c = (T + B) / 2;
        if (limit) {
          const std::int64_t widest =
              2 * std::min((c + ty - limit->top) * rw / rh, (limit->bottom - ty - c) * rw / rh);
          const std::int64_t width = R - L;
          // The second test handles an edge dragged past its opposite, where the width is
          // negative.
          if (width > widest)
            (edge == kHandleLeft ? L : R) = edge == kHandleLeft ? R - widest : L + widest;
          else if (-width > widest)
            (edge == kHandleLeft ? L : R) = edge == kHandleLeft ? R + widest : L - widest;
        }
        const std::int64_t height = (R - L) * rh / rw;
        // The odd unit goes to the bottom: a height of 5 puts 2 above the middle and 3 below.
        T = c - height / 2;
        B = c + (height + 1) / 2;
      } else {
        const std::int64_t c = (L + R) / 2;
        if (limit) {
          const std::int64_t tallest =
              2 * std::min((c + tx - limit->left) * rh / rw, (limit->right - tx - c) * rh / rw);
          const std::int64_t height = B - T;
          if (height > tallest)
            (edge == kHandleTop ? T : B) = edge == kHandleTop ? B - tallest : T + tallest;
          else if (-height > tallest)
            (edge == kHandleTop ? T : B) = edge == kHandleTop ? B + tallest : T - tallest;
        }
        const std::int64_t width = (B - T) * rw / rh;
        L = c - width / 2;
        R = c + (width + 1) / 2;
      }
    }
  } else if (kind >= kHandleTopLeft && kind <= kHandleBottomRight) {
    const bool leftSide = kind == kHandleTopLeft || kind == kHandleBottomLeft;
    const bool topSide = kind == kHandleTopLeft || kind == kHandleTopRight;
    const std::int64_t big = std::int64_t(INT32_MAX) * 4;
    cCornerAxis h{leftSide ? L : R, leftSide ? R : L, K, leftSide ? -1 : 1, rw, -big, big};
    cCornerAxis v{topSide ? T : B, topSide ? B : T, N, topSide ? -1 : 1, rh, -big, big};
    if (limit) {
      h.low = std::int64_t(limit->left) - tx, h.high = std::int64_t(limit->right) - tx;
      v.low = std::int64_t(limit->top) - ty, v.high = std::int64_t(limit->bottom) - ty;
    }
    switch (constraint) {
      case kConstraintRatio:
      case kConstraintRatioEdge:
        // The axis with the larger share drives, so for positive shares the follower's extent is
        // no longer than the driver's, and one pixel of pointer travel cannot make it jump by
        // several.
        if (rw < rh)
          DriveCorner(v, h, limit != nullptr, true);
        else
          DriveCorner(h, v, limit != nullptr, true);
        break;
      case kConstraintVertical:
        // The named axis drives and the limit is not applied. Only the top left corner lets the
        // follower change sides with the pointer.
        DriveCorner(v, h, false, kind == kHandleTopLeft);
        break;
      case kConstraintHorizontal:
        DriveCorner(h, v, false, kind == kHandleTopLeft);
        break;
      default:
        h.edge += K;
        v.edge += N;
        if (limit && kind == kHandleTopLeft) {
          h.edge = std::max(h.edge, h.low);
          v.edge = std::max(v.edge, v.low);
        }
        break;
    }
    (leftSide ? L : R) = h.edge;
    (topSide ? T : B) = v.edge;
  } else if (kind >= kHandleRotateLeft && kind <= kHandleRotateBottomRight) {
    // The turn is measured at the point of the box that the handle belongs to, not at the handle,
    // which lies further out.
    std::int64_t ax = 0, ay = 0;
    switch (kind) {
      case kHandleRotateLeft: ax = L, ay = T + (B - T) / 2; break;
      case kHandleRotateTop: ax = L + (R - L) / 2, ay = T; break;
      case kHandleRotateRight: ax = R, ay = T + (B - T) / 2; break;
      case kHandleRotateBottom: ax = L + (R - L) / 2, ay = B; break;
      case kHandleRotateTopLeft: ax = L, ay = T; break;
      case kHandleRotateTopRight: ax = R, ay = T; break;
      case kHandleRotateBottomLeft: ax = L, ay = B; break;
      default: ax = R, ay = B; break;
    }
    const cPointF scene = matrix.Transform(static_cast<float>(ax), static_cast<float>(ay));
    const std::int64_t sx = TruncSat(scene.x + 0.5f), sy = TruncSat(scene.y + 0.5f);
    const std::int64_t cx = placement.position.x, cy = placement.position.y;
    cPointF from{static_cast<float>(sx - cx), static_cast<float>(sy - cy)};
    cPointF to{static_cast<float>(sx + delta.x - cx), static_cast<float>(sy + delta.y - cy)};
    // A direction of zero length has no angle: the box keeps its own.
    if (VectorSetLength(from, 1.0f) && VectorSetLength(to, 1.0f)) {
      const float start = UnitAngle(from);
      float end = UnitAngle(to);
      // Makes the difference a clockwise turn of less than a full circle: from 350 to 10 degrees
      // is 370 - 350 = 20, and from 10 to 350 is 340.
      if (end < start) end += Morlaven::kTwoPi;
      float angle = placement.angle + (end - start);
      if (angle >= Morlaven::kTwoPi) angle -= Morlaven::kTwoPi;
      if (constraint != kConstraintNone) {
        // The resulting angle is snapped, not the turn, and it is cut down to the step below: 44
        // degrees becomes 30.
        const std::int32_t degrees = TruncSat(angle * 180.0f / kPi) / 15 * 15;
        angle = static_cast<float>(degrees) * kPi / 180.0f;
      }
      placement.angle = angle;
    }
  } else {
    const bool vertical = kind == kHandleSkewLeft || kind == kHandleSkewRight;  // shears y by x
    const std::int64_t span = vertical ? R - L : B - T;
    // Over a zero width or height the shear is not defined: the box keeps its skew.
    if (span != 0) {
      // With one axis mirrored the shear runs the other way, so the sign keeps the edge moving
      // with the pointer.
      const float s = placement.scale.x * placement.scale.y < 0 ? -1.0f : 1.0f;
      // The shear is the step along the edge over the distance across the box: 10 units over a
      // width of 100 changes the skew by 0.1.
      const float step = s * static_cast<float>(vertical ? N : K) / static_cast<float>(span);
      float& skew = vertical ? placement.skew.y : placement.skew.x;
      skew = kind == kHandleSkewLeft || kind == kHandleSkewTop ? skew - step : skew + step;
      skew = std::clamp(skew, -1.0f, 1.0f);
      // A corner on the opposite edge has to stay in place: bottom right for the left and top
      // handles, top left for the other two.
      const bool farCorner = kind == kHandleSkewLeft || kind == kHandleSkewTop;
      const float fx = static_cast<float>(farCorner ? R : L), fy = static_cast<float>(farCorner ? B : T);
      // Must be read before the rebuild, while the matrix still has the old skew. The difference
      // between the two positions is then taken out of the placement, and the rebuild at the end
      // of the method picks that up.
      const cPointF before = matrix.Transform(fx, fy);
      RebuildMatrix();
      const cPointF after = matrix.Transform(fx, fy);
      placement.position.x =
          Sat(std::int64_t(placement.position.x) + FloorSat(before.x) - FloorSat(after.x));
      placement.position.y =
          Sat(std::int64_t(placement.position.y) + FloorSat(before.y) - FloorSat(after.y));
    }
  }
  // Edges dragged past each other are not swapped here, so a later drag still knows which side is
  // which.
  rect = cRect(Sat(L), Sat(T), Sat(R), Sat(B));
  RebuildMatrix();
}

void cTransformBox::DragWithOffset(std::int32_t kind, cPoint delta, std::int32_t constraint) {
  // The box's present size serves as the ratio, so a constrained drag keeps its proportions.
  cPoint ratio{Sat(rect.Width64()), Sat(rect.Height64())};
  DragHandle(kind, delta, ratio, constraint, nullptr);
}

void cTransformBox::GetBounds(cRect& out) const {
  cPointF c[4];
  TransformCorners(c);
  float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
  for (int i = 1; i < 4; ++i) {
    minX = std::fmin(minX, c[i].x);
    maxX = std::fmax(maxX, c[i].x);
    minY = std::fmin(minY, c[i].y);
    maxY = std::fmax(maxY, c[i].y);
  }
  // Rounds outward so that the whole box is enclosed: 10.2 to 19.1 becomes 10 to 20.
  out = cRect(FloorSat(minX), FloorSat(minY), CeilSat(maxX), CeilSat(maxY));
  // The centre mark may lie outside the box, and the bounds are widened to reach it.
  if (flags & kFlagCentre) {
    out.left = std::min(out.left, placement.position.x);
    out.top = std::min(out.top, placement.position.y);
    out.right = std::max(out.right, placement.position.x);
    out.bottom = std::max(out.bottom, placement.position.y);
  }
}

// Returns true for each arrow key, even when the limit leaves no movement, and false for other
// keys. A default-constructed limit means no limit.
bool cTransformBox::NudgeWithArrowKeys(std::uint32_t key, const cRect& limit) {
  if (key < kKeyLeft || key > kKeyDown) return false;
  static constexpr std::int64_t kSteps[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
  cToolHost& host = GetToolHost();
  const std::int64_t factor = host.IsKeyDown(kKeyShift) ? 10 : 1;
  std::int64_t dx = kSteps[key - kKeyLeft][0] * factor, dy = kSteps[key - kKeyLeft][1] * factor;
  if (!(limit == cRect())) {
    cRect b;
    GetBounds(b);
    // A step that would pass the limit is cut to end on it: with the left side at 3, the limit at
    // 0 and a step of -10, the step becomes -3. A step leading back inward is dropped.
    if (b.left + dx < limit.left) dx = dx >= 1 ? 0 : std::int64_t(limit.left) - b.left;
    // A single step that passes the limit from inside starts on it, so nothing is left to move; a
    // step of 10 from 95 toward 100 is cut to 5.
    if (b.right + dx > limit.right) dx = dx <= 1 ? 0 : std::int64_t(limit.right) - b.right;
    if (b.top + dy < limit.top) dy = dy >= 1 ? 0 : std::int64_t(limit.top) - b.top;
    if (b.bottom + dy > limit.bottom) dy = dy <= 1 ? 0 : std::int64_t(limit.bottom) - b.bottom;
  }
  if (host.IsKeyDown(kKeyControl)) {
    // With Control the box is resized from its right and bottom edges in local units; otherwise it
    // moves in scene units.
    rect.right = Sat(rect.right + dx);
    rect.bottom = Sat(rect.bottom + dy);
  } else {
    placement.position.x = Sat(placement.position.x + dx);
    placement.position.y = Sat(placement.position.y + dy);
  }
  RebuildMatrix();
  return true;
}

void GetHandleHalfSize(const cTransformBox& box, cRect& out, cPoint metric) {
  const std::int32_t w = metric.x, h = metric.y;
  if (box.flags & (cTransformBox::kFlagCornerRotate | cTransformBox::kFlagEdgeRotate))
    out = cRect(-2 * w, -2 * h, 2 * w, 2 * h);
  else if (box.flags & cTransformBox::kFlagResize)
    out = cRect(-(w + 1) / 2, -(h + 1) / 2, (w + 1) / 2, (h + 1) / 2);
  else
    out = cRect();
}

// The point is inside when it lies on the same side of all four edges, so either winding works,
// provided the quad is convex. A point on an edge's line counts as outside, and so does any point
// when two neighbouring corners coincide.
bool IsPointInQuad(const cPoint quad[4], cPoint point) {
  int sign = 0;
  for (int i = 0; i < 4; ++i) {
    const cPoint& a = quad[i];
    const cPoint& b = quad[(i + 1) % 4];
    // Coordinate differences need 33 bits and their products can overflow 64.
    const __int128 cross = __int128(std::int64_t(b.x) - a.x) * (std::int64_t(point.y) - a.y) -
                           __int128(std::int64_t(b.y) - a.y) * (std::int64_t(point.x) - a.x);
    if (cross == 0) return false;
    const int s = cross > 0 ? 1 : -1;
    if (sign == 0)
      sign = s;
    else if (s != sign)
      return false;
  }
  return true;
}

// The numbers are the Windows system cursor ids, such as IDC_SIZEALL. The choice depends on the
// kind alone, not on the box's angle; other kinds get the caller's value.
std::int32_t BoxHandleCursor(std::int32_t kind, std::int32_t otherwise) {
  constexpr std::int32_t kSizeAll = 32646, kSizeWE = 32644, kSizeNS = 32645, kSizeNWSE = 32642, kSizeNESW = 32643;
  switch (kind) {
    case 1: case 2: return kSizeAll;
    case 3: case 5: case 19: case 21: return kSizeWE;
    case 4: case 6: case 20: case 22: return kSizeNS;
    case 7: case 10: return kSizeNWSE;
    case 8: case 9: return kSizeNESW;
    default: return otherwise;
  }
}

// A mark left at the old place would turn the next rotation about a point the user
// never chose.
void CarryCentreOnResize(const cTransformBox& before, cTransformBox& box, std::int32_t kind) {
  const bool resize = (kind >= cTransformBox::kHandleLeft && kind <= cTransformBox::kHandleBottomRight) ||
                      (kind >= cTransformBox::kHandleEdgeLeft && kind <= cTransformBox::kHandleEdgeBottom);
  if (!resize) return;
  const cRect& was = before.rect;
  const cRect& now = box.rect;
  const auto along = [](float pivot, std::int32_t from, std::int32_t to, std::int32_t newFrom, std::int32_t newTo) {
    const double span = double(to) - double(from);
    // A side that had no length offers no proportion, so the mark goes to the middle.
    const double part = span != 0.0 ? (double(pivot) - double(from)) / span : 0.5;
    return float(double(newFrom) + part * (double(newTo) - double(newFrom)));
  };
  const cPointF local{along(before.placement.pivot.x, was.left, was.right, now.left, now.right),
                      along(before.placement.pivot.y, was.top, was.bottom, now.top, now.bottom)};
  const cPointF at = box.matrix.Transform(local.x, local.y);
  if (!std::isfinite(at.x) || !std::isfinite(at.y)) return;
  const auto step = [](float to, std::int32_t from) {
    // Rounds to the nearest unit and holds the step within the integer range before the cast.
    const double d = std::floor(double(to) + 0.5) - double(from);
    return std::int32_t(std::clamp(d, -1073741824.0, 1073741824.0));
  };
  cPoint ratio{1, 1};
  // Dragging the centre handle sets pivot and position together, so the resized box does not
  // shift.
  box.DragHandle(cTransformBox::kHandleCentre, {step(at.x, box.placement.position.x), step(at.y, box.placement.position.y)},
                 ratio, cTransformBox::kConstraintNone, nullptr);
}
