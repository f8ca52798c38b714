#pragma once
// Exact-area anti-aliased scan conversion. Users feed closed polygons as a pen
// path in 1/64 pixel (26.6) relative to the area's top-left corner; inside, the
// rasterizer works in 1/256 pixel and accumulates, per pixel cell, the signed
// vertical extent (cover) and the horizontal-position-weighted extent (area) of
// every edge piece, then sweeps each row left to right into spans of equal
// coverage handed to a cFill 256 at a time.
//
// Edges are kept as they arrive and turned into cells band by band at sweep
// time, so memory stays proportional to the edges and one band, never to the
// shape's height; the spans are those of an unlimited cell store. Points far
// outside the area are clipped in 64-bit arithmetic before conversion: nothing
// overflows and nothing outside the area reaches the fill.
#include <cstdint>
#include <vector>

#include "foundation/rect.h"
#include "raster/fill.h"

namespace Painter {

class cRasterizer {
 public:
  // Accumulators of one pixel cell of a band row.
  struct cCell {
    std::int32_t cover = 0;
    std::int32_t area = 0;
  };
  // A stored edge in 1/256 pixel, in path direction, never horizontal.
  struct cEdge {
    std::int32_t x0, y0, x1, y1;
  };

  // Sets the area to width x height pixels, forgets any path and sets the
  // even-odd rule. Always true.
  bool Reset(const cPoint& size);
  // Starts a sub-path; the previous one is not closed (close each polygon with
  // a final LineTo to its first point).
  void MoveTo(const cPoint& p);
  // The straight edge from the pen to p.
  void LineTo(const cPoint& p);
  // Kept for callers that drive the sweep themselves: cells are made during
  // the sweep, so nothing is pending here.
  void RecordCell() {}
  // Emits the spans of every row to `fill` at area coordinates (plus minX,
  // minY), then hands over what is buffered. spanCount is not cleared first.
  void Sweep() { SweepAt(cPoint{0, 0}); }
  // The same with every span shifted by origin (target coordinates).
  void SweepAt(const cPoint& origin);
  // fillRule from the fill; Begin(target, area + origin); SweepAt; End.
  void Render(const cPoint& origin, void* target, cFill& fill);
  // Room for this many edges.
  void ReserveCells(std::size_t count) { edges.reserve(count); }

  std::int32_t minX = 0, minY = 0;  // area origin
  std::int32_t maxX = 0, maxY = 0;  // area width and height
  std::uint8_t fillRule = 0;        // 1 non-zero winding, 0 even-odd
  cFill* fill = nullptr;
  cFill::cSpan spans[256];
  std::int32_t spanCount = 0;

 private:
  // One edge piece inside row ey between fractions y1 and y2 (0..256).
  void RenderScanline(std::int32_t ey, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                      std::int32_t y2);
  // Coverage of a run from the accumulated area, and buffering.
  void AddSpan(std::int32_t x, std::int32_t y, std::int64_t area, std::int32_t length);
  void PushEdge(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1);
  void AddClipped(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1);
  // The pieces of one edge in rows [rowLo, rowHi] (absolute).
  void WalkEdge(const cEdge& e, std::int32_t rowLo, std::int32_t rowHi);
  void AddToCell(std::int32_t ex, std::int32_t ey, std::int32_t area, std::int32_t cover);
  void SweepBandRow(std::int32_t bandRow, std::int32_t y, const cPoint& origin);

  std::int64_t penX = 0, penY = 0;  // pen in 1/256 pixel, unclipped
  std::vector<cEdge> edges;
  // Band store: per band row a slot for column -1 and each column, and a bit
  // per slot that says it was touched.
  std::vector<cCell> cells;
  std::vector<std::uint64_t> touched;
  std::int32_t bandTop = 0, bandRows = 0, rowSlots = 0, rowWords = 0;
};

}  // namespace Painter
