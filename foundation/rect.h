#pragma once
// Integer rectangles (right and bottom exclusive), points, vectors and the small
// plane-geometry helpers shared by drawing code and tools. The y axis points down.
#include <cstdint>

struct cRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;

  constexpr cRect() = default;
  constexpr cRect(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b)
      : left(l), top(t), right(r), bottom(b) {}

  // Saturated to the int32 range: a rectangle spanning more than 2^31 units answers
  // the largest width of its sign rather than overflowing. Width64 and Height64
  // give the exact difference.
  constexpr std::int32_t Width() const { return Saturate(Width64()); }
  constexpr std::int32_t Height() const { return Saturate(Height64()); }
  constexpr std::int64_t Width64() const { return std::int64_t(right) - left; }
  constexpr std::int64_t Height64() const { return std::int64_t(bottom) - top; }
  constexpr bool Contains(std::int32_t x, std::int32_t y) const {
    return x >= left && x < right && y >= top && y < bottom;
  }
  friend constexpr bool operator==(const cRect&, const cRect&) = default;

 private:
  static constexpr std::int32_t Saturate(std::int64_t v) {
    return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : std::int32_t(v));
  }
};

struct cPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend constexpr bool operator==(const cPoint&, const cPoint&) = default;
};

struct cPointF {
  float x = 0.0f;
  float y = 0.0f;
  friend constexpr bool operator==(const cPointF&, const cPointF&) = default;
};

// Width or height exactly 0. A rectangle with right < left is not empty by this test.
bool RectIsEmpty(const cRect& r);
void RectNormalize(cRect& r);
// Intersection of normalised copies of a and b; all zeros when they do not overlap.
cRect& RectIntersect(const cRect& a, cRect& out, const cRect& b);
// a becomes the intersection as it stands (not normalised); all zeros when empty.
void RectIntersectInPlace(cRect& a, const cRect& b);
// Bounding union; an empty rectangle on either side yields the other one.
cRect& RectUnion(const cRect& a, cRect& out, const cRect& b);
void RectUnionInPlace(cRect& a, const cRect& b);
// Places a rectangle of size's proportions inside frame: centred at its natural
// size when keepSize is set and it fits, otherwise scaled to fill one dimension.
cRect& RectFitAspect(const cRect& frame, cRect& out, const cRect& size, bool keepSize);
// Shrinks r to at most frame's size and moves it inside frame.
void RectConstrainInside(const cRect& frame, cRect& r);
// Clips a blit of src placed at dst against clip, keeping both aligned.
bool RectIntersectPair(const cRect& clip, cPoint& dst, cRect& src);
// r becomes its intersection with clip when both are non-empty and overlap.
bool RectClipToRect(const cRect& clip, cRect& r);
// Clips the segment to r. On success both end points lie inside r; on failure
// the points are left as they were.
bool ClipLineToRect(const cRect& r, std::int32_t& x1, std::int32_t& y1, std::int32_t& x2,
                    std::int32_t& y2);

// Direction in whole degrees, 0..360, clockwise on screen from the positive x axis.
int VectorAngleDegrees(const cPoint& v);
bool VectorSetLength(cPointF& v, float length);
bool VectorSnapAngle(cPointF& v, float stepRadians);
// Crossing of the infinite lines p1-p2 and p3-p4; false (out untouched) when parallel.
bool LineIntersection(cPointF& out, const cPointF& p1, const cPointF& p2, const cPointF& p3,
                      const cPointF& p4);
// True when pt projects onto the segment and lies within width / 2 of its line.
bool PointNearSegment(float x1, float y1, float x2, float y2, const cPointF& pt, float width);
cPointF& BezierPoint(cPointF& out, const cPointF& p0, const cPointF& p1, const cPointF& p2,
                     const cPointF& p3, float t);

// Clips a blit of src (inside a source whose pixels lie in srcBounds) placed at
// dst against dstClip: src ends inside srcBounds, its image inside dstClip, and
// dst moves with src's top-left corner. False, with nothing changed, when no
// pixel is left. Works in 64 bits, so no position or size can overflow.
bool RectClipBlit(const cRect& dstClip, cPoint& dst, const cRect& srcBounds, cRect& src);
