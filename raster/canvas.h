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

#include "foundation/rect.h"
#include "raster/color.h"
#include "raster/gdi_mapping.h"

namespace Painter {

class cChannel;
class cPicture;
class cRegionMask;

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

  // --- same-size compositing ---
  // Lays the source rectangle onto the target at point in the blend mode, with
  // the opacity and, when in use, the mask. Writes only inside clip (∩ the
  // mask's rectangle); the caller's point and rectangle keep their values.
  // Modes without a kernel (23, 25, 26, 27, below 0, above 30), an empty area,
  // a mask in use without data and pictures that are not 32-bit draw nothing.
  // Rows run in parallel; results do not depend on the number of threads.
  void Blend(cPoint point, const cPicture& source, cRect sourceRect, std::int32_t mode,
             std::uint8_t opacity);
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

}  // namespace Painter
