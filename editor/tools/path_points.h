#pragma once
// The arithmetic of editing a path point by point, apart from any view: the
// point of a segment, an anchor put into a segment without changing its curve,
// directions turned to 15-degree steps, and the deletion of selected anchors.
#include <cstdint>
#include <vector>

#include "document/path.h"
#include "foundation/rect.h"

struct cMvPathPoint;

namespace PathPoints {

// Segment k of a sub-path: anchor k to anchor k + 1 (to anchor 0 for the
// closing segment of a closed sub-path). False when there is no such segment.
bool SegmentControls(const Outline::cAnchorPath& path, std::size_t first, cPointF out[4]);
// The cubic Bezier point at t of control points p.
cPointF CubicPoint(const cPointF p[4], float t);
// Number of segments: n - 1 open, n closed (0 without anchors).
std::size_t SegmentCount(const Outline::cAnchorPath& path);

// Inserts an anchor at t into segment first (de Casteljau): the first anchor's
// out-handle times t, the second's in-handle times 1 - t, the new anchor on the
// curve with in-handle t (P012 - P123) and out-handle (1 - t) (P123 - P012),
// smooth. Answers the new anchor's index, or -1 when the segment does not exist.
std::int64_t InsertAnchor(Outline::cAnchorPath& path, std::size_t first, float t);

// The vector turned to the nearest multiple of 15 degrees, keeping its length.
cPointF SnapDirection15(cPointF v);

// Removes the anchors named by selection (any order; entries that do not fit
// the path are skipped); a sub-path left without anchors is removed. Answers
// how many anchors went.
std::size_t DeletePoints(Morlaven::tSubPathList& subPaths, const std::vector<cMvPathPoint>& selection);

// True when the entry names an anchor of the list.
bool Fits(const Morlaven::tSubPathList& subPaths, const cMvPathPoint& point);

}  // namespace PathPoints
