#pragma once
// Vector layers: graphics whose picture is generated from an outline. A shape
// holds the outline, the box it is built in, a solid fill and a stroke, and
// renders them into its picture whenever it is invalidated; a stock shape
// builds the outline from a kind and a few parameters. Only the scale is ever
// folded back into the shape's size: angle and skew turn the generated picture.
#include <cstdint>
#include <memory>

#include "document/picture_object.h"
#include "raster/fill.h"
#include "raster/outline.h"
#include "raster/stroke.h"

namespace Morlaven {

class cMvShape : public cMvGraphic {
 public:
  // Graphic defaults, an empty outline, size (1, 1), an enabled opaque white
  // even-odd fill and a disabled 1-pixel black solid stroke whose every field
  // has a defined value.
  cMvShape();
  // Throws std::bad_alloc when a picture, the style or the layer mask cannot
  // be copied.
  cMvShape(const cMvShape& other);
  // The graphic part field by field (the object's place in its tree, its
  // parent and children, stays), then the shape part. Throws std::bad_alloc,
  // with this shape unchanged, when a copy cannot be made.
  cMvShape& operator=(const cMvShape& other);

  // (floor(size.w), floor(size.h)).
  cPoint GetPictureSize() const override;
  // Folds the magnitude of the scale into size (the scale keeps only its
  // signs); angle and skew stay. Re-renders unless nothing changed. The colour
  // is not used: nothing is resampled.
  void BakeTransform(std::uint32_t color) override;
  // RenderShape.
  void Invalidate() override { RenderShape(); }
  // Position and style as for any graphic, then size by new / old canvas
  // size; re-renders. A zero old size changes nothing.
  void Resize(cPoint newSize, cPoint oldSize, int quality) override;
  // Nothing when the size truncated to integers already equals (width,
  // height); a negative side becomes positive and mirrors the shape through
  // the sign of its scale. Marks the picture for rendering.
  void SetSize(std::int32_t width, std::int32_t height) override;
  // Rebuilds outline (and its bounds) from the shape's own parameters.
  virtual void BuildOutline() = 0;

  // Builds the outline and draws the fill and the stroke into a new picture
  // placed at the outline's box grown by the stroke. An empty box frees the
  // picture and keeps the offset; a picture too large to be made leaves the
  // object without pixels but with the new offset. The style cache is dropped
  // and needsRender cleared in every case.
  void RenderShape();
  // The box RenderShape would place its picture at, without making it, so a
  // reader can refuse a shape too large for its limits.
  cRect ComputeRenderBox();

  Outline::cContourSet outline;
  std::uint8_t outlineFlag = 0;  // a byte of the contour set, copied with it
  cPointF size{1.0f, 1.0f};      // the box the outline is built in, local pixels
  std::uint8_t fillEnabled = 1;
  Painter::cSolidFill fill;
  std::uint8_t strokeEnabled = 0;
  Painter::cStrokeStyle stroke;

 protected:
  // The shape part but the outline: its byte, size, fill and stroke.
  void CopyShapeValues(const cMvShape& other);
  // Scales size by the canvas ratio and rebuilds the matrix; false (nothing
  // changed but the graphic step) when the old size has a zero side.
  bool ResizeGraphicAndSize(cPoint newSize, cPoint oldSize, int quality);

 private:
  // Builds the outline, its polygons in local pixels and the picture box.
  cRect BuildRenderPolygons(Outline::cPolygonList& polygons);
};

// Rectangle, ellipse, rounded rectangle, regular polygon, star or arrow, built
// in the box (0, 0, size.w, size.h).
class cMvStockShape : public cMvShape {
 public:
  enum ShapeKind : std::int32_t {
    Rectangle = 0,
    Ellipse = 1,
    RoundedRectangle = 2,
    RegularPolygon = 3,
    Star = 4,
    Arrow = 5,
  };

  cMvStockShape() = default;
  cMvStockShape(const cMvStockShape& other) = default;
  cMvStockShape& operator=(const cMvStockShape& other);

  std::unique_ptr<cMvObject> Clone() const override;
  // (0, 0, floor(size.w), floor(size.h)).
  cRect GetLocalRect() const override;
  // Every contour is closed; a kind outside 0 to 5, or a polygon or star with
  // fewer than one corner, gives fewer points or none (no outline: no picture).
  void BuildOutline() override;
  std::int32_t TypeNumber() const override { return kMvTypeStockShape; }

  std::int32_t shapeKind = Rectangle;
  std::int32_t cornerCount = 3;   // polygon corners, star points
  float innerRatio = 0.5f;        // star inner radius / outer radius
  // Rounded-rectangle radii: percent of half the shorter side when
  // relativeCorners is set (0.2 is 0.2 percent), else x alone in pixels.
  cPointF cornerRadius{0.2f, 0.2f};
  std::uint8_t relativeCorners = 1;
};

}  // namespace Morlaven
