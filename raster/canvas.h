#pragma once
// The drawing context over a target picture: an optional 8-bit mask placed in
// target pixels, a view mapping from logical coordinates to target pixels, a
// clip rectangle and two flags. It owns nothing: the picture and the mask must
// outlive every call, and none of its operations changes its fields.
//
// Operations take rectangles and points by reference where they may leave them
// mapped or clipped, even when nothing is drawn; pass copies to keep values.
// No operation reports a failure: empty or outside rectangles and a mask in use
// without data draw nothing.
#include <cstdint>
#include <vector>

#include "foundation/rect.h"
#include "raster/color.h"
#include "raster/gdi_mapping.h"

class cFontStyle;
namespace Outline {
class cContour;
struct cPolygonList;
}  // namespace Outline
struct cMatrix3;

namespace Painter {

// Called once per sampled target pixel by cCanvas::TransformWithCallback with
// the target pixel's B, G, R, A bytes, the sample (0xAARRGGBB) and the
// caller's data pointer, handed on unchanged.
using PixelCallback = void (*)(std::uint8_t* target, Color sample, void* data);

class cChannel;
class cFill;
class cPicture;
class cRegionMask;
class cStrokeStyle;

class cCanvas {
 public:
  // Default state: no picture, no mask, identity 1:1 mapping, empty clip,
  // useMask set.
  cCanvas() = default;
  // Canvas over a picture: identity mapping of the picture's size, clip = the
  // picture's valid rectangle.
  explicit cCanvas(cPicture& target);

  // Places a selection region as the mask; useMask follows whether it has data.
  void SetRegionMask(const cRegionMask* region);

  // The mask applies when useMask is set and a mask channel is given.
  bool MaskInUse() const { return useMask && mask != nullptr; }
  // The mask channel's rectangle in target pixels (limited to 32-bit range).
  cRect MaskRect() const;

  // Window (logical) to viewport (target pixels), 64-bit products and
  // truncating division; results beyond the 32-bit range saturate. A zero
  // window extent maps everything to the viewport origin.
  void MapRect(cRect& r) const;
  void MapPoint(cPoint& p) const;

  // --- primitives ---
  // Writes the colour into the viewport rectangle within the picture; ignores
  // clip and mask.
  void Clear(Color color);
  // Mapped line, anti-aliased when antiAlias; ignores clip and mask. Nothing
  // is drawn under a zero window extent.
  void DrawLine(cPoint from, cPoint to, Color color);
  // Maps rect (written back). Filled: source-over inside clip. Outline: the
  // top and bottom rows, and the side columns only from 4 rows up, written
  // unblended inside clip.
  void DrawRect(cRect& rect, Color color, bool filled);
  // Maps rect (written back) and draws a filled ellipse straight into the
  // picture; ignores clip and mask.
  void DrawEllipse(cRect& rect, Color color);
  // One-pixel frame: top and left edges in topLeft, bottom and right in
  // bottomRight, through FillRect (no mapping).
  void FrameRect(const cRect& rect, Color topLeft, Color bottomRight);
  // rect is clipped in place. Without the mask in use the colour (alpha
  // included) replaces the pixels; with it the colour is blended with its alpha
  // scaled by the mask byte.
  void FillRect(cRect& rect, Color color);
  // Writes value into the picture outside rect; ignores clip and mask.
  void FillOutsideRect(const cRect& rect, std::uint32_t value);
  // A checkerboard over rect ∩ clip, anchored at the picture's origin.
  void FillChecker(const cRect& rect, std::int32_t cellWidth, std::int32_t cellHeight, Color a,
                   Color b);
  // Source-over of a source rectangle with its top-left corner at point. With
  // the mask in use the area is clip ∩ mask; without it only the picture's
  // valid rectangle limits the drawing, not clip. Point and rect may be left
  // clipped. Always true.
  bool DrawPicture(cPoint& point, const cPicture& source, cRect& sourceRect);
  bool DrawPictureWithOpacity(cPoint& point, const cPicture& source, cRect& sourceRect,
                              std::uint8_t opacity);

  // --- rasterized shapes (canvas_shapes.cpp) ---
  // They honour clip, not the mask, and always anti-alias. A null fill or
  // stroke, or a stroke of width 0, is left out. Rectangles are mapped and
  // written back; points are not mapped.
  // Fills every polygon as closed with the fill's rule, then fills the
  // stroke's outline of the same polygons (open ones keep their ends) in the
  // stroke's colour with the non-zero rule, over the fill.
  void FillPolygons(const Outline::cPolygonList& polygons, cFill* fill, const cStrokeStyle* stroke);
  void FillPolygon(const cPoint* points, std::int32_t count, std::uint8_t closed, cFill* fill,
                   const cStrokeStyle* stroke);
  // Nothing for fewer than 2 points or without fill and stroke.
  void FillPointPolygon(const cPointF* points, std::int32_t count, std::uint8_t closed, cFill* fill,
                        const cStrokeStyle* stroke);
  void FillContours(const std::vector<Outline::cContour>& contours, cFill* fill,
                    const cStrokeStyle* stroke);
  // The corners are pixel edges: {10, 10, 20, 20} covers pixels 10 to 19.
  void FillRectWith(cRect& rect, cFill* fill, const cStrokeStyle* stroke);
  void FillRoundRect(cRect& rect, std::int32_t radius, cFill* fill, const cStrokeStyle* stroke);
  // A 360-point polygon, one point per degree from the rightmost one.
  void FillEllipse(cRect& rect, cFill* fill, const cStrokeStyle* stroke);
  // Strokes the cubic curve through 32 points; nothing without a stroke.
  void DrawBezier(const cPointF& p0, const cPointF& p1, const cPointF& p2, const cPointF& p3,
                  const cStrokeStyle* stroke);
  // One line of UTF-16 text, glyph by glyph from the font's outlines (a
  // surrogate pair is one character); flags 1 centre across, 4 centre down.
  // Nothing without the platform's fonts (natively), for empty text, or when
  // the font cannot be made.
  void DrawText(const char16_t* text, const cRect& rect, const cFontStyle& font, Color color,
                std::uint32_t flags);

  // --- same-size compositing ---
  // Lays the source rectangle onto the target at point in the blend mode, with
  // the opacity and, when in use, the mask. Writes only inside clip (∩ the
  // mask's rectangle); the caller's point and rectangle keep their values.
  // Modes without a kernel (23, 25, 26, 27, below 0, above 30), an empty area,
  // a mask in use without data and pictures that are not 32-bit draw nothing.
  // Rows run in parallel; results do not depend on the number of threads.
  void Blend(cPoint point, const cPicture& source, cRect sourceRect, std::int32_t mode,
             std::uint8_t opacity);
  // Blend over a target that holds zeros where it lays: writes the same bytes
  // as Blend would after those pixels were cleared, without reading them. False,
  // with nothing written, for a mode Blend draws nothing in and while a mask is
  // in use.
  bool BlendOverZeros(cPoint point, const cPicture& source, cRect sourceRect, std::int32_t mode,
                      std::uint8_t opacity);
  static bool LaysOverZeros(std::int32_t mode);
  // One kernel per mode, the same contract as Blend.
  void BlendNormal(cPoint point, const cPicture& source, cRect sourceRect, std::uint8_t opacity);
  void BlendAdd(cPoint point, const cPicture& source, cRect sourceRect, std::uint8_t opacity);
  void BlendAverage(cPoint point, const cPicture& source, cRect sourceRect, std::uint8_t opacity);
  void BlendLinearBurn(cPoint point, const cPicture& source, cRect sourceRect,
                       std::uint8_t opacity);
  void BlendColorBurn(cPoint point, const cPicture& source, cRect sourceRect,
                      std::uint8_t opacity);
  void BlendColor(cPoint point, const cPicture& source, cRect sourceRect, std::uint8_t opacity);
  void BlendColorDodge(cPoint point, const cPicture& source, cRect sourceRect,
                       std::uint8_t opacity);
  void BlendDarken(cPoint point, const cPicture& source, cRect sourceRect, std::uint8_t opacity);
  void BlendDifference(cPoint point, const cPicture& source, cRect sourceRect,
                       std::uint8_t opacity);
  void BlendExclusion(cPoint point, const cPicture& source, cRect sourceRect,
                      std::uint8_t opacity);
  void BlendHardLight(cPoint point, const cPicture& source, cRect sourceRect,
                      std::uint8_t opacity);
  void BlendHue(cPoint point, const cPicture& source, cRect sourceRect, std::uint8_t opacity);
  void BlendLighten(cPoint point, const cPicture& source, cRect sourceRect, std::uint8_t opacity);
  void BlendMultiply(cPoint point, const cPicture& source, cRect sourceRect,
                     std::uint8_t opacity);
  void BlendNegation(cPoint point, const cPicture& source, cRect sourceRect,
                     std::uint8_t opacity);
  void BlendOverlay(cPoint point, const cPicture& source, cRect sourceRect, std::uint8_t opacity);
  void BlendPinLight(cPoint point, const cPicture& source, cRect sourceRect,
                     std::uint8_t opacity);
  void BlendSaturation(cPoint point, const cPicture& source, cRect sourceRect,
                       std::uint8_t opacity);
  void BlendScreen(cPoint point, const cPicture& source, cRect sourceRect, std::uint8_t opacity);
  void BlendSoftLight(cPoint point, const cPicture& source, cRect sourceRect,
                      std::uint8_t opacity);
  void BlendValue(cPoint point, const cPicture& source, cRect sourceRect, std::uint8_t opacity);
  void BlendErase(cPoint point, const cPicture& source, cRect sourceRect, std::uint8_t opacity);
  void BlendReplace(cPoint point, const cPicture& source, cRect sourceRect,
                    std::uint8_t opacity);
  void BlendMix(cPoint point, const cPicture& source, cRect sourceRect, std::uint8_t opacity);
  void BlendMaskAlpha(cPoint point, const cPicture& source, cRect sourceRect,
                      std::uint8_t opacity);

  // --- scaled compositing ---
  // Stretches the source rectangle onto the destination rectangle (target
  // pixels) in the blend mode with the opacity; nearest sampling for smooth 0,
  // bilinear with 8-bit weights otherwise. Equal sizes go to Blend. Never
  // applies the mask. Writes only inside destination ∩ clip; a source
  // rectangle that is empty or leaves the source picture draws nothing.
  // Rows run in parallel; results do not depend on the number of threads.
  void BlendScaled(cRect destination, const cPicture& source, cRect sourceRect,
                   std::int32_t smooth, std::int32_t mode, std::uint8_t opacity);
  // One kernel per mode (none for 23, 25 to 28 and 30); each works at any
  // extents, equal ones included.
  void BlendScaledNormal(cRect destination, const cPicture& source, cRect sourceRect,
      std::int32_t smooth, std::uint8_t opacity);
  void BlendScaledAdd(cRect destination, const cPicture& source, cRect sourceRect,
      std::int32_t smooth, std::uint8_t opacity);
  void BlendScaledAverage(cRect destination, const cPicture& source, cRect sourceRect,
      std::int32_t smooth, std::uint8_t opacity);
  void BlendScaledLinearBurn(cRect destination, const cPicture& source, cRect sourceRect,
      std::int32_t smooth, std::uint8_t opacity);
  void BlendScaledColorBurn(cRect destination, const cPicture& source, cRect sourceRect,
      std::int32_t smooth, std::uint8_t opacity);
  void BlendScaledColor(cRect destination, const cPicture& source, cRect sourceRect,
      std::int32_t smooth, std::uint8_t opacity);
  void BlendScaledColorDodge(cRect destination, const cPicture& source, cRect sourceRect,
      std::int32_t smooth, std::uint8_t opacity);
  void BlendScaledDarken(cRect destination, const cPicture& source, cRect sourceRect,
      std::int32_t smooth, std::uint8_t opacity);
  void BlendScaledDifference(cRect destination, const cPicture& source, cRect sourceRect,
      std::int32_t smooth, std::uint8_t opacity);
  void BlendScaledExclusion(cRect destination, const cPicture& source, cRect sourceRect,
      std::int32_t smooth, std::uint8_t opacity);
  void BlendScaledHardLight(cRect destination, const cPicture& source, cRect sourceRect,
      std::int32_t smooth, std::uint8_t opacity);
  void BlendScaledHue(cRect destination, const cPicture& source, cRect sourceRect,
      std::int32_t smooth, std::uint8_t opacity);
  void BlendScaledLighten(cRect destination, const cPicture& source, cRect sourceRect,
      std::int32_t smooth, std::uint8_t opacity);
  void BlendScaledMultiply(cRect destination, const cPicture& source, cRect sourceRect,
      std::int32_t smooth, std::uint8_t opacity);
  void BlendScaledNegation(cRect destination, const cPicture& source, cRect sourceRect,
      std::int32_t smooth, std::uint8_t opacity);
  void BlendScaledOverlay(cRect destination, const cPicture& source, cRect sourceRect,
      std::int32_t smooth, std::uint8_t opacity);
  void BlendScaledPinLight(cRect destination, const cPicture& source, cRect sourceRect,
      std::int32_t smooth, std::uint8_t opacity);
  void BlendScaledSaturation(cRect destination, const cPicture& source, cRect sourceRect,
      std::int32_t smooth, std::uint8_t opacity);
  void BlendScaledScreen(cRect destination, const cPicture& source, cRect sourceRect,
      std::int32_t smooth, std::uint8_t opacity);
  void BlendScaledSoftLight(cRect destination, const cPicture& source, cRect sourceRect,
      std::int32_t smooth, std::uint8_t opacity);
  void BlendScaledValue(cRect destination, const cPicture& source, cRect sourceRect,
      std::int32_t smooth, std::uint8_t opacity);
  void BlendScaledErase(cRect destination, const cPicture& source, cRect sourceRect,
      std::int32_t smooth, std::uint8_t opacity);
  void BlendScaledMix(cRect destination, const cPicture& source, cRect sourceRect,
      std::int32_t smooth, std::uint8_t opacity);

  // --- transformed compositing ---
  // Draws the source rectangle through an affine matrix (mapping coordinates
  // relative to the rectangle) in the blend mode with the opacity: inverse
  // mapping and bilinear sampling with 4-bit weights, outside pixels counting
  // as transparent. A pure translation goes to Blend at the truncated offset.
  // Never applies the mask otherwise; a singular matrix draws nothing.
  void BlendTransformed(const cMatrix3& matrix, const cPicture& source, cRect sourceRect,
                        std::int32_t mode, std::uint8_t opacity);
  void BlendTransformedNormal(const cMatrix3& matrix, const cPicture& source, cRect sourceRect,
      std::uint8_t opacity);
  void BlendTransformedAdd(const cMatrix3& matrix, const cPicture& source, cRect sourceRect,
      std::uint8_t opacity);
  void BlendTransformedAverage(const cMatrix3& matrix, const cPicture& source, cRect sourceRect,
      std::uint8_t opacity);
  void BlendTransformedLinearBurn(const cMatrix3& matrix, const cPicture& source, cRect sourceRect,
      std::uint8_t opacity);
  void BlendTransformedColorBurn(const cMatrix3& matrix, const cPicture& source, cRect sourceRect,
      std::uint8_t opacity);
  void BlendTransformedColor(const cMatrix3& matrix, const cPicture& source, cRect sourceRect,
      std::uint8_t opacity);
  void BlendTransformedColorDodge(const cMatrix3& matrix, const cPicture& source, cRect sourceRect,
      std::uint8_t opacity);
  void BlendTransformedDarken(const cMatrix3& matrix, const cPicture& source, cRect sourceRect,
      std::uint8_t opacity);
  void BlendTransformedDifference(const cMatrix3& matrix, const cPicture& source, cRect sourceRect,
      std::uint8_t opacity);
  void BlendTransformedExclusion(const cMatrix3& matrix, const cPicture& source, cRect sourceRect,
      std::uint8_t opacity);
  void BlendTransformedHardLight(const cMatrix3& matrix, const cPicture& source, cRect sourceRect,
      std::uint8_t opacity);
  void BlendTransformedHue(const cMatrix3& matrix, const cPicture& source, cRect sourceRect,
      std::uint8_t opacity);
  void BlendTransformedLighten(const cMatrix3& matrix, const cPicture& source, cRect sourceRect,
      std::uint8_t opacity);
  void BlendTransformedMultiply(const cMatrix3& matrix, const cPicture& source, cRect sourceRect,
      std::uint8_t opacity);
  void BlendTransformedNegation(const cMatrix3& matrix, const cPicture& source, cRect sourceRect,
      std::uint8_t opacity);
  void BlendTransformedOverlay(const cMatrix3& matrix, const cPicture& source, cRect sourceRect,
      std::uint8_t opacity);
  void BlendTransformedPinLight(const cMatrix3& matrix, const cPicture& source, cRect sourceRect,
      std::uint8_t opacity);
  void BlendTransformedSaturation(const cMatrix3& matrix, const cPicture& source, cRect sourceRect,
      std::uint8_t opacity);
  void BlendTransformedScreen(const cMatrix3& matrix, const cPicture& source, cRect sourceRect,
      std::uint8_t opacity);
  void BlendTransformedSoftLight(const cMatrix3& matrix, const cPicture& source, cRect sourceRect,
      std::uint8_t opacity);
  void BlendTransformedValue(const cMatrix3& matrix, const cPicture& source, cRect sourceRect,
      std::uint8_t opacity);
  void BlendTransformedErase(const cMatrix3& matrix, const cPicture& source, cRect sourceRect,
      std::uint8_t opacity);
  void BlendTransformedReplace(const cMatrix3& matrix, const cPicture& source, cRect sourceRect,
      std::uint8_t opacity);
  void BlendTransformedMix(const cMatrix3& matrix, const cPicture& source, cRect sourceRect,
      std::uint8_t opacity);
  void BlendTransformedMaskAlpha(const cMatrix3& matrix, const cPicture& source, cRect sourceRect,
      std::uint8_t opacity);

  // --- transformed copy and per-pixel callback ---
  // The matrix maps source picture coordinates as they stand; the source
  // rectangle only fixes the target box. The copy writes samples unblended
  // (the identity rows copy the rectangle unchanged to the truncated
  // translation); the callback form hands each sample to the callback in walk
  // order and writes nothing itself. A singular matrix does nothing.
  void CopyTransformed(const cMatrix3& matrix, const cPicture& source, cRect sourceRect,
                       std::int32_t smooth);
  void TransformWithCallback(const cMatrix3& matrix, const cPicture& source, cRect sourceRect,
                             PixelCallback callback, void* data);
  // --- scaled drawing ---
  // Source-over of the source rectangle stretched to dest, nearest or
  // bilinear. At equal size it is BlendRect at dest's corner and clip does not
  // limit it. Neither this nor TintScaled applies the mask or the mapping.
  void DrawPictureScaled(const cRect& dest, const cPicture& source, const cRect& sourceRect,
                         bool smooth);
  // Paints *color through the inverted red of a grey source stretched to dest
  // (bilinear when the sizes differ). At equal size a clip that cuts dest's
  // left or top edge moves sourceRect in place.
  void TintScaled(const cRect& dest, const cPicture& source, cRect& sourceRect,
                  const Color* color);

  // --- brush dabs ---
  // The dab's source rectangle laid at a sub-pixel position with 4-bit
  // bilinear weights. Without the mask in use the picture's valid rectangle
  // limits it, not clip. Always true.
  bool DrawDabAt(cPointF position, const cPicture& dab, cRect& dabRect, std::uint8_t opacity);
  // Lowers the alpha by the top byte of strength; a pixel whose alpha would
  // reach 0 becomes 0 in all four bytes.
  void EraseRect(cRect& rect, std::uint32_t strength);
  // The source picture's colours (at target + offset) through the dab's shape;
  // no mask. position moves to the clipped corner.
  void StampFromPicture(cPoint& position, const cPicture& dab, const cPicture& source,
                        cPoint offset, std::uint8_t opacity);

  // --- enhance dabs (the dab form of StepDabsAlongLineEx); no mask, inside
  // clip; position moves to the clipped corner ---
  void ConvolveDab(cPoint& position, const cPicture& dab, std::uint8_t strength,
                   const cPicture& source, cPoint offset, const std::int32_t kernel[9],
                   std::int32_t divisor);
  void BlurDab(cPoint& position, const cPicture& dab, std::uint8_t strength,
               const cPicture& source, cPoint offset, const cPoint* delta);
  void SharpenDab(cPoint& position, const cPicture& dab, std::uint8_t strength,
                  const cPicture& source, cPoint offset, const cPoint* delta);
  void DodgeDab(cPoint& position, const cPicture& dab, std::uint8_t strength,
                const cPicture& source, cPoint offset, const cPoint* delta);
  void BurnDab(cPoint& position, const cPicture& dab, std::uint8_t strength,
               const cPicture& source, cPoint offset, const cPoint* delta);
  void SaturateDab(cPoint& position, const cPicture& dab, std::uint8_t strength,
                   const cPicture& source, cPoint offset, const cPoint* delta);
  void DesaturateDab(cPoint& position, const cPicture& dab, std::uint8_t strength,
                     const cPicture& source, cPoint offset, const cPoint* delta);
  void RedEyeDab(cPoint& position, const cPicture& dab, std::uint8_t strength,
                 const cPicture& source, cPoint offset, const cPoint* delta);
  // Reads and writes the target; source and offset are not read.
  void SmudgeDab(cPoint& position, const cPicture& dab, std::uint8_t strength,
                 const cPicture& source, cPoint offset, const cPoint* delta);

  cPicture* picture = nullptr;
  const cChannel* mask = nullptr;
  std::int32_t maskX = 0;
  std::int32_t maskY = 0;
  GDI::cMapping mapping;
  cRect clip;
  std::uint8_t antiAlias = 0;
  std::uint8_t useMask = 1;
};

// What BlendTransformed (a matrix with turn, scale or skew) lays on each pixel
// of `area`, in target coordinates, before the blend mode and the opacity:
// `out` becomes the area's size, each pixel the walk draws holding its sample
// and every other pixel 0. Blending `out` at the area's corner in a mode whose
// rule leaves the target alone under a sample of alpha 0 (every per-channel
// mode and Normal) gives the transformed blend's bytes. False when the area is
// empty or a picture cannot be made.
bool SampleTransformed(cPicture& out, const cRect& area, const cMatrix3& matrix, const cPicture& source,
                       cRect sourceRect);

}  // namespace Painter
