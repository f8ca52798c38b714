#pragma once
// Outlines of shapes, paths and text: contours of straight and curved segments,
// contour sets with cached bounds, and the float polygons they flatten into for
// the rasterizer and the stroke style.
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/rect.h"

namespace Outline {

struct cRectF {
  float left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(const cRectF&, const cRectF&) = default;
};

// (float)sqrt((double)(dy * dy) + (double)dx * dx), the y square taken in float.
float Distance(const cPointF& a, const cPointF& b);

struct cPolygon2f {
  std::vector<cPointF> points;
  std::uint8_t closed = 0;

  // Sum of the sides between consecutive points, without the closing side.
  float Length() const;
  // Minimum and maximum of the points; all zeros without points.
  cRectF ComputeBounds() const;
};

// Owns its polygons.
struct cPolygonList {
  std::vector<std::unique_ptr<cPolygon2f>> polygons;

  cPolygon2f& Add() { return *polygons.emplace_back(std::make_unique<cPolygon2f>()); }
  // All zeros for an empty list; otherwise the first polygon's bounds grown by
  // every further polygon whose bounds have width and height.
  cRectF ComputeBounds() const;
  void Clear() { std::vector<std::unique_ptr<cPolygon2f>>().swap(polygons); }
};

class cContour {
 public:
  enum SegmentType : std::int32_t { Polyline = 0, Cubic = 1, Quadratic = 2 };
  // Polyline: corners. Cubic: triples (control 1, control 2, end). Quadratic: a
  // spline of control points with implied on-curve midpoints, then the end.
  struct cSegment {
    std::int32_t type = Polyline;
    std::vector<cPointF> points;
  };

  // Receives a flattened contour.
  class cMethod {
   public:
    virtual void Begin(const cPointF& start, std::int32_t steps, std::uint8_t flags) = 0;
    virtual void AddPoint(const cPointF& point, std::uint8_t onCurve) = 0;

   protected:
    ~cMethod() = default;
  };

  // Each appends to the last segment when it has the same kind, else starts one.
  void LineTo(const cPointF& p);
  void QuadTo(const cPointF& control, const cPointF& end);
  void CubicTo(const cPointF& c1, const cPointF& c2, const cPointF& end);

  // Flattens into the method: steps per curve (0: one per 4 units of control
  // polygon length, plus 4); with flags set a closed contour ends at its start.
  void Walk(cMethod& method, std::int32_t steps, std::uint8_t flags) const;
  // Replaces out with the automatic flattening, dropping points within 1/16 of
  // the previous one and a last point within 1/16 of the first.
  void GeneratePolygon(cPolygon2f& out) const;

  std::int32_t closed = 0;
  cPointF start;
  std::vector<cSegment> segments;
};

// Appends an empty contour to the sequence and returns it.
cContour& NewContour(std::vector<cContour>& contours, float x, float y, std::uint8_t closed);

class cContourSet {
 public:
  cContour& NewContour(const cPointF& start, std::int32_t closed);
  // Every contour's start and segment points, control points included; all
  // zeros for an empty set.
  cRectF ComputeBounds() const;
  void UpdateBounds() { bounds = ComputeBounds(); }
  // A closed contour (left, top), (right, top), (right, bottom), (left, bottom).
  bool AddRect(const cRectF& rect);
  // A closed contour with quadratic corners of radius r (not limited to half a side).
  bool AddRoundRect(const cRectF& rect, float r);
  // Destroys every contour; the cached bounds stay.
  void Clear() { std::vector<cContour>().swap(contours); }

  std::vector<cContour> contours;
  cRectF bounds{-0.5f, -0.5f, 0.5f, 0.5f};
};

// One anchor of a path: the point, and its handles relative to it.
struct cAnchor {
  float x = 0, y = 0;
  cPointF inHandle;             // towards the previous anchor
  cPointF outHandle;            // towards the next anchor
  std::uint8_t anchorType = 0;  // the path tool's kind; carried along, never read here
  friend bool operator==(const cAnchor&, const cAnchor&) = default;
};

// The editable form of path objects: one sub-path of anchors; when closed the
// last anchor connects back to the first.
struct cAnchorPath {
  using cAnchor = Outline::cAnchor;

  // Makes the handles of an anchor collinear, parallel to the chord from its
  // previous to its next anchor, each a third of the way to that neighbour in
  // length; at the ends of an open path the one handle points a third of the
  // way to its neighbour. An index past the end does nothing.
  void SmoothHandles(std::size_t index);

  std::vector<cAnchor> anchors;
  std::uint8_t closed = 0;
  friend bool operator==(const cAnchorPath&, const cAnchorPath&) = default;
};

}  // namespace Outline

namespace Painter {

// Point of the cubic Bezier curve at t, computed in float, each coordinate
// truncated towards zero.
cPoint CubicBezierPoint(const cPoint& p0, const cPoint& p1, const cPoint& p2, const cPoint& p3,
                        float t);

}  // namespace Painter
