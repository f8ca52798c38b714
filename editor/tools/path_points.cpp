/*
 * Answers geometric questions about anchor paths and edits their anchors in place, without a view
 * or undo of its own. SegmentCount bounds what SegmentControls accepts, and SegmentControls turns
 * anchor-relative handles into the absolute control points that InsertAnchor splits. Fits is the
 * matching check for selection entries, and DeletePoints relies on it before it indexes anything.
 */
#include "editor/tools/path_points.h"

#include <algorithm>
#include <cmath>

#include "editor/doc.h"

namespace PathPoints {

namespace {

cPointF Lerp(cPointF a, cPointF b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

}  // namespace

std::size_t SegmentCount(const Outline::cAnchorPath& path) {
  const std::size_t n = path.anchors.size();
  if (n == 0) return 0;
  return path.closed ? n : n - 1;
}

// Handles are offsets from their anchor, so an anchor at x 10 with an out-handle of 5 gives a
// control point at x 15. A closed path's last segment wraps to anchor 0.
bool SegmentControls(const Outline::cAnchorPath& path, std::size_t first, cPointF out[4]) {
  if (first >= SegmentCount(path)) return false;
  const std::size_t second = first + 1 == path.anchors.size() ? 0 : first + 1;
  const Outline::cAnchor& a = path.anchors[first];
  const Outline::cAnchor& b = path.anchors[second];
  out[0] = {a.x, a.y};
  out[1] = {a.x + a.outHandle.x, a.y + a.outHandle.y};
  out[2] = {b.x + b.inHandle.x, b.y + b.inHandle.y};
  out[3] = {b.x, b.y};
  return true;
}

cPointF CubicPoint(const cPointF p[4], float t) {
  const cPointF p01 = Lerp(p[0], p[1], t), p12 = Lerp(p[1], p[2], t), p23 = Lerp(p[2], p[3], t);
  const cPointF p012 = Lerp(p01, p12, t), p123 = Lerp(p12, p23, t);
  return Lerp(p012, p123, t);
}

std::int64_t InsertAnchor(Outline::cAnchorPath& path, std::size_t first, float t) {
  cPointF p[4];
  if (!SegmentControls(path, first, p)) return -1;
  const std::size_t second = first + 1 == path.anchors.size() ? 0 : first + 1;
  const cPointF p01 = Lerp(p[0], p[1], t), p12 = Lerp(p[1], p[2], t), p23 = Lerp(p[2], p[3], t);
  const cPointF p012 = Lerp(p01, p12, t), p123 = Lerp(p12, p23, t);
  const cPointF p0123 = Lerp(p012, p123, t);
  Outline::cAnchor& a = path.anchors[first];
  Outline::cAnchor& b = path.anchors[second];
  // Handles shrink by their share of the segment: at t = 0.25 an out-handle of 40 becomes 10 and
  // an in-handle of -40 becomes -30. Both writes must precede the insert, which can invalidate a
  // and b.
  a.outHandle = {a.outHandle.x * t, a.outHandle.y * t};
  b.inHandle = {b.inHandle.x * (1.0f - t), b.inHandle.y * (1.0f - t)};
  Outline::cAnchor added;
  added.x = p0123.x;
  added.y = p0123.y;
  // P012 - P0123, which is t (P012 - P123): the curve stays as it was.
  added.inHandle = {t * (p012.x - p123.x), t * (p012.y - p123.y)};
  added.outHandle = {(1.0f - t) * (p123.x - p012.x), (1.0f - t) * (p123.y - p012.y)};
  added.anchorType = 1;
  // After the segment's first anchor; the closing segment's lands at the end.
  const std::size_t at = first + 1;
  path.anchors.insert(path.anchors.begin() + std::ptrdiff_t(at), added);
  return std::int64_t(at);
}

// For example (10, 3) lies at about 16.7 degrees and becomes about (10.08, 2.70). A zero vector
// has no direction and comes back unchanged.
cPointF SnapDirection15(cPointF v) {
  constexpr float kStep = 0.2617994f;
  const float length = std::sqrt(v.x * v.x + v.y * v.y);
  if (length == 0.0f) return v;
  const float angle = std::round(std::atan2(v.y, v.x) / kStep) * kStep;
  return {length * std::cos(angle), length * std::sin(angle)};
}

bool Fits(const Morlaven::tSubPathList& subPaths, const cMvPathPoint& point) {
  if (point.subPath < 0 || std::uint64_t(point.subPath) >= subPaths.size()) return false;
  const auto& sub = subPaths[std::size_t(point.subPath)];
  return sub && point.point >= 0 && std::uint64_t(point.point) < sub->anchors.size();
}

std::size_t DeletePoints(Morlaven::tSubPathList& subPaths, const std::vector<cMvPathPoint>& selection) {
  // Highest index first in every sub-path, so earlier indices stay valid.
  std::vector<cMvPathPoint> order;
  // Duplicates are dropped because erasing the same index twice would take the neighbouring anchor
  // as well.
  for (const cMvPathPoint& p : selection)
    if (Fits(subPaths, p) && std::find(order.begin(), order.end(), p) == order.end()) order.push_back(p);
  std::sort(order.begin(), order.end(), [](const cMvPathPoint& a, const cMvPathPoint& b) {
    return a.subPath != b.subPath ? a.subPath > b.subPath : a.point > b.point;
  });
  for (const cMvPathPoint& p : order) {
    auto& anchors = subPaths[std::size_t(p.subPath)]->anchors;
    anchors.erase(anchors.begin() + std::ptrdiff_t(p.point));
  }
  // Sub-paths go only after the anchor loop, since the entries in order still index this list.
  // Null entries are removed too.
  subPaths.erase(std::remove_if(subPaths.begin(), subPaths.end(),
                                [](const std::unique_ptr<Outline::cAnchorPath>& s) { return !s || s->anchors.empty(); }),
                 subPaths.end());
  return order.size();
}

}  // namespace PathPoints
