/*
 * Draws filled and stroked shapes on a small transparent picture and compares chosen pixels with
 * exact 32-bit colours. Each test starts from a fresh zeroed target, draws through its canvas and
 * reads the words back, so 0 means untouched. Many probes sit on or just beside an edge, where a
 * shift of one pixel shows.
 */
#include <gtest/gtest.h>

#include "raster/canvas.h"
#include "raster/fill.h"
#include "raster/outline.h"
#include "raster/picture.h"
#include "raster/stroke.h"

using namespace Painter;

namespace {

struct cTarget {
  cTarget() {
    picture.Create32(40, 40);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) Px(x, y) = 0;
    // Must follow Create32, because the canvas takes its clip and mapping extents from the
    // picture. It also keeps the picture's address, so a copied cTarget would still draw into the
    // original.
    canvas = cCanvas(picture);
  }
  std::uint32_t& Px(int x, int y) {
    return *reinterpret_cast<std::uint32_t*>(picture.PixelAt(x, y));
  }
  cPicture picture;
  cCanvas canvas;
};

}  // namespace

TEST(CanvasShapes, FillRectWithCoversWholePixels) {
  cTarget t;
  cSolidFill fill(0xFFFF0000u);
  cRect r{10, 10, 20, 20};
  t.canvas.FillRectWith(r, &fill, nullptr);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      ASSERT_EQ(t.Px(x, y), x >= 10 && x < 20 && y >= 10 && y < 20 ? 0xFFFF0000u : 0u) << x << "," << y;
}

TEST(CanvasShapes, StrokeIsDrawnOverTheFill) {
  cTarget t;
  cSolidFill fill(0xFFFF0000u);
  cStrokeStyle stroke;
  stroke.width = 2;
  stroke.color = 0xFF0000FFu;
  cRect r{10, 10, 30, 30};
  t.canvas.FillRectWith(r, &fill, &stroke);
  // The stroke is centred on the edge: width 2 at x = 10 covers 9 to 11, that is columns 9 and 10.
  EXPECT_EQ(t.Px(9, 20), 0xFF0000FFu);   // outside half of the stroke
  EXPECT_EQ(t.Px(10, 20), 0xFF0000FFu);  // inside half, over the fill
  EXPECT_EQ(t.Px(11, 20), 0xFFFF0000u);
  EXPECT_EQ(t.Px(8, 20), 0u);
  // A stroke of width 0 draws nothing; a null fill draws only the outline.
  cTarget u;
  stroke.width = 0;
  cRect r2{10, 10, 30, 30};
  u.canvas.FillRectWith(r2, nullptr, &stroke);
  EXPECT_EQ(u.Px(10, 20), 0u);
}

TEST(CanvasShapes, OpenPolygonFillsAsClosed) {
  cTarget t;
  cSolidFill fill(0xFF00FF00u);
  const cPoint pts[] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}};
  t.canvas.FillPolygon(pts, 4, 0, &fill, nullptr);
  EXPECT_EQ(t.Px(5, 15), 0xFF00FF00u);
  EXPECT_EQ(t.Px(19, 19), 0xFF00FF00u);
  EXPECT_EQ(t.Px(20, 5), 0u);
}

TEST(CanvasShapes, FillRuleDecidesOverlaps) {
  for (std::uint8_t rule : {0, 1}) {
    cTarget t;
    cSolidFill fill(0xFFFFFFFFu);
    fill.fillRule = rule;
    Outline::cPolygonList list;
    list.Add().points = {{0, 0}, {20, 0}, {20, 20}, {0, 20}};
    list.Add().points = {{10, 10}, {30, 10}, {30, 30}, {10, 30}};
    t.canvas.FillPolygons(list, &fill, nullptr);
    // Both squares wind the same way, so their overlap has winding number 2: rule 0 (even-odd)
    // leaves a hole, rule 1 (non-zero) fills it.
    EXPECT_EQ(t.Px(15, 15), rule ? 0xFFFFFFFFu : 0u);
    EXPECT_EQ(t.Px(5, 5), 0xFFFFFFFFu);
    EXPECT_EQ(t.Px(25, 25), 0xFFFFFFFFu);
  }
}

TEST(CanvasShapes, ClipLimitsEverything) {
  cTarget t;
  t.canvas.clip = {0, 0, 15, 40};
  cSolidFill fill(0xFFFFFFFFu);
  cStrokeStyle stroke;
  stroke.width = 4;
  cRect r{10, 10, 30, 30};
  t.canvas.FillRectWith(r, &fill, &stroke);
  // Fill and stroke together reach from 8 to 32, but the clip's right edge is exclusive: column 14
  // is painted, 15 is not.
  for (int y = 0; y < 40; ++y)
    for (int x = 15; x < 40; ++x) ASSERT_EQ(t.Px(x, y), 0u);
  EXPECT_NE(t.Px(14, 20), 0u);
}

TEST(CanvasShapes, EllipseRoundRectAndBezier) {
  cTarget t;
  cSolidFill fill(0xFFFFFFFFu);
  cRect e{0, 0, 40, 20};
  t.canvas.FillEllipse(e, &fill, nullptr);
  EXPECT_EQ(t.Px(20, 10), 0xFFFFFFFFu);
  // Outside the curve: (18.5 / 20)² + (8.5 / 10)² is about 1.58, above 1.
  EXPECT_EQ(t.Px(1, 1), 0u);
  EXPECT_EQ(t.Px(20, 25), 0u);
  cTarget rr;
  cRect rrect{0, 0, 30, 30};
  rr.canvas.FillRoundRect(rrect, 10, &fill, nullptr);
  EXPECT_EQ(rr.Px(15, 15), 0xFFFFFFFFu);
  EXPECT_EQ(rr.Px(0, 0), 0u);
  cTarget bz;
  cStrokeStyle stroke;
  stroke.width = 2;
  // All four control points lie on y = 20, so the curve is a straight line and width 2 covers rows
  // 19 and 20.
  bz.canvas.DrawBezier({0, 20}, {10, 20}, {30, 20}, {40, 20}, &stroke);
  EXPECT_EQ(bz.Px(20, 19), 0xFF000000u);
  EXPECT_EQ(bz.Px(20, 20), 0xFF000000u);
  EXPECT_EQ(bz.Px(20, 22), 0u);
  cTarget none;
  none.canvas.DrawBezier({0, 20}, {10, 20}, {30, 20}, {40, 20}, nullptr);
  const cPointF one[] = {{5, 5}};
  // One point encloses no area and has no segment, so neither fill nor stroke may leave a mark.
  none.canvas.FillPointPolygon(one, 1, 0, &fill, &stroke);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(none.Px(x, y), 0u);
}
