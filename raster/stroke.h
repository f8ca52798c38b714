#pragma once
// How the outline of a shape is stroked, and the operation that turns polylines
// into closed outline polygons: filled with the non-zero rule in `color`, they
// draw the stroke. The offset sides are snapped down to 1/16 pixel; a stroke of
// odd whole width is shifted half a pixel so that it covers whole pixel rows.
// Platform-free; nothing here fails loudly: degenerate input draws nothing.
#include <cstdint>

#include "foundation/rect.h"
#include "raster/outline.h"

namespace Painter {

class cStrokeStyle {
 public:
  enum DashStyle : std::int32_t { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4 };
  enum Join : std::int32_t { Miter = 0, Bevel = 1, Round = 2 };
  // Caps close the outline (0 to 3); from 16 on the outline closes flat and 17 to
  // 21 add a separate anchor shape; 20 to 22 shorten the path like an arrow.
  enum Cap : std::int32_t {
    CapFlat = 0,
    CapSquare = 1,
    CapRound = 2,
    CapTriangle = 3,
    NoAnchor = 16,
    SquareAnchor = 17,
    RoundAnchor = 18,
    DiamondAnchor = 19,
    ArrowAnchor = 20,
    WedgeArrowAnchor = 21,
    LineArrowAnchor = 22,
  };

  // Appends the outlines of every polyline; true when `out` holds any polygon.
  bool StrokePolygons(Outline::cPolygonList& out, const Outline::cPolygonList& polygons) const;
  // Appends the outline of one polyline (and its anchors when open); false for
  // fewer than 2 points. dashStart / dashEnd: that end is a dash's, not the path's.
  bool StrokePolyline(Outline::cPolygonList& out, const Outline::cPolygon2f& polyline,
                      bool dashStart, bool dashEnd) const;

  // Keeps the part between arc length a from the start and b before the end.
  // a = b = 0 copies and answers false; otherwise true, with out empty when the
  // trims exceed the length by more than 1, and only the start cut when they
  // meet. dir (when given) receives the direction of the segment of the start cut.
  static bool TrimPolyline(Outline::cPolygon2f& out, const Outline::cPolygon2f& in, float a,
                           float b, cPointF* dir);
  // Shortening for dash-end caps and arrow anchors; closed polylines are copied,
  // fewer than 2 points give an empty out.
  void TrimForCaps(Outline::cPolygon2f& out, const Outline::cPolygon2f& in, bool dashStart,
                   bool dashEnd, cPointF* dir) const;
  void TrimForAnchors(Outline::cPolygon2f& out, const Outline::cPolygon2f& in) const;

  // One side of the stroke at vertex b between a->b and b->c, at signed distance
  // d to the left of the direction of travel, with this style's join.
  void AddOffsetJoin(Outline::cPolygon2f& out, const cPointF& a, const cPointF& b,
                     const cPointF& c, float d) const;
  // Closes the outline at end p (neighbour q): b to the left of p->q, c to the right.
  static void AddCap(Outline::cPolygon2f& out, const cPointF& p, const cPointF& q, float b,
                     float c, std::int32_t cap);
  // The anchors (17 to 21) at the ends of an open polyline.
  void MakeEndShapes(Outline::cPolygonList& out, const Outline::cPolygon2f& polyline) const;
  void MakeAnchorShape(Outline::cPolygonList& out, const cPointF& base, const cPointF& tip,
                       std::int32_t anchor) const;

  std::uint32_t color = 0xFF000000u;
  float width = 1.0f;  // 0: no stroke
  float offset = 0.0f;  // positive: to the left of the direction of travel
  std::int32_t dashStyle = Solid;
  std::int32_t join = Miter;
  std::int32_t startCap = CapFlat;
  std::int32_t endCap = CapFlat;
  float anchorLength = 3.0f;  // in widths
  float anchorWidth = 3.0f;   // in widths
  std::int32_t dashCap = CapFlat;
  float extra = 0.0f;  // carried along; no stroking reads it
};

}  // namespace Painter
