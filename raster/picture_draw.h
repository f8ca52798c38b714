#pragma once
// Direct drawing into 4-byte pictures: fills, lines, rectangles, ellipses,
// checkerboards, gradient bands, blending of rectangles and brush dabs,
// coverage from a channel, the paint-bucket flood fill and alpha helpers.
// Everything but Fill clips to the picture's rect and never writes outside it.
#include <cstdint>

#include "foundation/rect.h"
#include "raster/channel.h"
#include "raster/color.h"
#include "raster/picture.h"

namespace Painter {

// Every pixel of the whole buffer, whatever rect says: 16-bit pictures take
// the low 16 bits, 32-bit ones the value, other depths its low byte.
void Fill(cPicture& picture, std::uint32_t value);
// Writes the value into rect ∩ picture.rect.
bool FillRect(cPicture& picture, cRect rect, Color value);
// Filled: as FillRect; otherwise the one-pixel frame of the clipped rectangle.
// The caller's rectangle is clipped in place.
bool DrawRect(cPicture& picture, cRect& rect, Color value, bool filled);
// [x0, x1) of row y, and rows [y0, y1) of column x.
void DrawHorizontalLine(cPicture& picture, std::int32_t x0, std::int32_t y, std::int32_t x1,
                        Color value);
void DrawVerticalLine(cPicture& picture, std::int32_t x, std::int32_t y0, std::int32_t y1,
                      Color value);
void FillSpanBlended(cPicture& picture, std::int32_t x0, std::int32_t y, std::int32_t x1,
                     Color color);
// Source-over of the colour on every pixel of the rectangle (clipped in place).
void BlendRectColor(cPicture& picture, cRect& rect, Color color);
// A checkerboard anchored at the picture's origin: (x / cellWidth) xor
// (y / cellHeight) odd takes colour b, even colour a.
void FillChecker(cPicture& picture, const cRect& rect, std::int32_t cellWidth,
                 std::int32_t cellHeight, Color a, Color b);
// The same pattern put behind the pixels.
void BlendChecker(cPicture& picture, const cRect& rect, std::int32_t cellWidth,
                  std::int32_t cellHeight, Color a, Color b);
// One-pixel bands from `from` to `to`, rows when vertical, else columns.
void FillGradientRect(cPicture& picture, const cRect& rect, bool vertical, Color from, Color to);
// Blends the colour with coverage from the channel's rectangle, placed at point.
void FillThroughChannel(cPicture& picture, cPoint point, Color color, const cChannel& channel,
                        cRect channelRect);
// Source-over of a rectangle of another 4-byte picture, placed at point.
bool BlendRect(cPicture& picture, cPoint point, const cPicture& source, cRect sourceRect);
// The same with the source alpha scaled by opacity (0..255).
bool BlendRectWithOpacity(cPicture& picture, cPoint point, const cPicture& source,
                          cRect sourceRect, std::int32_t opacity);
// Blends a brush dab at a sub-pixel position (4-bit fractions, bilinear).
bool DrawDabAt(cPicture& picture, cPointF point, const cPicture& dab, cRect dabRect,
               std::int32_t opacity);
// Splats the colour onto the four pixels around a sub-pixel position.
void PlotSubpixel(cPicture& picture, cPointF point, Color color);
// A line from `from` to `to` inclusive, Bresenham or anti-aliased.
void DrawLine(cPicture& picture, cPoint from, cPoint to, Color color, bool antiAliased);
// An ellipse inscribed in rect (normalised in place).
void DrawEllipse(cPicture& picture, cRect& rect, Color color, bool filled, bool antiAliased);
// Paint bucket: fills with value the 4-connected pixels around seed that are 0
// in this picture and whose colour in the reference picture (placed at
// referenceOrigin; 0 outside it) is within tolerance of the seed's, as the sum
// of the four byte differences. Fills the whole region, however it winds.
void FloodFill(cPicture& picture, cPoint referenceOrigin, const cPicture& reference, cPoint seed,
               Color value, std::int32_t tolerance);
// Alpha 255 in every pixel.
void SetOpaque(cPicture& picture);
// Copies every pixel's alpha into the channel (created when it is too small).
void ExtractAlpha(const cPicture& picture, cChannel& channel);

}  // namespace Painter
