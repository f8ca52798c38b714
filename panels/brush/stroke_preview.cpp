/*
 * Draws the tool panel's sample picture and does the arithmetic for drags made in it.
 * RenderStrokePreview paints the background, takes one branch by tool command, then draws the menu
 * square and the frame over the result. The brush-like tools go through PaintSampleStroke, which
 * works on its own copy of the brush. A drag starts in BeginViewDrag and continues in
 * MoveViewDrag; DragSize and DragSoftness turn a drag value into a size or a softness. The caller
 * owns the drag record and the sources, and nothing is kept here between calls.
 */
#include "panels/brush/stroke_preview.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "document/image_brush.h"
#include "document/object.h"
#include "document/shape.h"
#include "editor/update_hints.h"
#include "filters/core/random.h"
#include "foundation/matrix.h"
#include "raster/canvas.h"
#include "raster/dab_stepping.h"
#include "raster/fill.h"
#include "raster/picture.h"
#include "raster/stroke.h"
#include "resources/resource_ids.h"

namespace BrushPreview {

namespace {

// Keeps the thread's generator as it was for whatever the caller draws next.
class cRandomKeeper {
 public:
  cRandomKeeper() : m_state(Morlaven::GetRandomState()) {}
  // Being a destructor, this restores the state on every way out of the scope, exceptions
  // included.
  ~cRandomKeeper() { Morlaven::SetRandomState(m_state); }

 private:
  std::uint32_t m_state;
};

// The grid is not a case here because RenderStrokePreview draws the checker itself. The default
// serves kBackgroundColor and would also take an unknown mode.
Painter::Color BackgroundColour(std::int32_t mode, const cPreviewSources& s) {
  switch (mode) {
    case kWhite: return 0xFFFFFFFFu;
    case kGray: return 0xFF808080u;
    case kBlack: return 0xFF000000u;
    default: return s.backgroundColor;
  }
}

// Opaque black stands in when there is no brush tool, so the circle, rectangle and flood fill
// samples still draw.
std::uint32_t BrushToolColour(const cPreviewSources& s) { return s.brush ? s.brush->Color : 0xFF000000u; }

// The stock shape copy drawn at (x, y) with size s x s.
void DrawShapeSample(Painter::cPicture& picture, const Morlaven::cMvStockShape& source, std::int32_t x,
                     std::int32_t y, std::int32_t side, std::int32_t kind, float widthCap) {
  // All changes below go to this copy; the tool's own shape is const and stays as it is. A
  // negative kind keeps the shape's own kind, and a widthCap of 0 means no cap.
  Morlaven::cMvStockShape shape(source);
  if (kind >= 0) shape.shapeKind = kind;
  if (widthCap > 0 && shape.stroke.width > widthCap) shape.stroke.width = widthCap;
  shape.SetSize(side, side);
  // The tool's template stands where the last shape was drawn: the copy is placed anew,
  // or the sample leaves the view by that much.
  shape.SetPosition(x, y);
  shape.RenderShape();
  Painter::cCanvas canvas(picture);
  shape.Draw(canvas, cMatrix3::Identity());
}

// The line is a polygon of just two points, drawn with the stroke style.
void DrawStraightLine(Painter::cPicture& picture, const Painter::cStrokeStyle& style, cPointF from, cPointF to) {
  Painter::cCanvas canvas(picture);
  const cPointF points[2] = {from, to};
  canvas.FillPointPolygon(points, 2, 0, nullptr, &style);
}

void DrawEditTarget(Painter::cPicture& picture, Morlaven::cMvObject& object) {
  const cRect bounds = object.GetBounds(true);
  const std::int32_t bw = bounds.right - bounds.left, bh = bounds.bottom - bounds.top;
  // Empty bounds would make the scales below divide by zero.
  if (bw == 0 || bh == 0) return;
  cRect fitted;
  RectFitAspect({0, 0, picture.width, picture.height}, fitted, {0, 0, bw, bh}, true);
  const float sx = float(fitted.right - fitted.left) / float(bw);
  const float sy = float(fitted.bottom - fitted.top) / float(bh);
  // Scale first, then move, so that the bounds' corner lands on the fitted rectangle's corner.
  // With bounds from x = 100 to 300 fitted into 0 to 50, sx is 0.25 and m[6] is -25: 100 maps to 0
  // and 300 to 50.
  cMatrix3 m;
  m.m[0] = sx;
  m.m[4] = sy;
  m.m[6] = -float(bounds.left) * sx + float(fitted.left);
  m.m[7] = -float(bounds.top) * sy + float(fitted.top);
  Painter::cCanvas canvas(picture);
  object.Draw(canvas, m);
}

}  // namespace

// The index found is the mode itself, so kBackgroundCommands must stay in the order of the
// Background values.
std::int32_t BackgroundOfCommand(std::int32_t command) {
  for (std::int32_t i = 0; i < kBackgroundCount; ++i)
    if (kBackgroundCommands[i] == command) return i;
  return -1;
}

std::int32_t PreviewSpacing(const Morlaven::cImageBrush& brush) {
  // Diameter 50, factor 0.5 and distance 25 give 6.25, so a spacing of 6.
  const float s = float(brush.Diameter) * brush.sizeFactor * float(brush.Distance) / 100.0f;
  // Written as a negated comparison so that a NaN also ends up as 1. A spacing of at least 1 keeps
  // the stepping moving forward.
  if (!(s >= 1.0f)) return 1;
  // The limit comes before the cast, since converting a float beyond the integer's range is
  // undefined.
  return s >= 2.0e9f ? 2000000000 : std::int32_t(s);
}

void PaintSampleStroke(Painter::cPicture& picture, const Morlaven::cImageBrush& brush, cPoint from, cPoint to,
                       bool rebuild, bool seed) {
  auto copy = std::make_unique<Morlaven::cImageBrush>(brush);
  // The copy took over the brush's pointer; the sample is drawn without any pen state.
  copy->penState = nullptr;
  if (rebuild) copy->RebuildTips();
  // Seeding comes after the rebuild, so random numbers drawn while rebuilding cannot shift those
  // the dabs get. The same brush then gives the same sample on each repaint.
  if (seed) Morlaven::SeedRandom(0);
  Painter::cCanvas canvas(picture);
  copy->StampSegment(&canvas, {float(from.x), float(from.y)});
  // The counter lives for this one stroke, so each sample starts its stepping from 0.
  std::int32_t counter = 0;
  Painter::StepAlongLine(&canvas, from, to, *copy, PreviewSpacing(*copy), &counter, 1);
}

void RenderStrokePreview(Painter::cPicture& picture, std::int32_t mode, const cPreviewSources& s) {
  if (picture.IsEmpty()) return;
  // Must stand before the first branch that seeds or draws random numbers.
  cRandomKeeper keep;
  const std::int32_t w = picture.width, h = picture.height;
  const cRect all{0, 0, w, h};
  picture.Fill(s.windowColor);
  if (mode == kGrid)
    picture.FillChecker(all, 4, 4, s.checker1, s.checker2);
  else
    picture.FillRect(all, BackgroundColour(mode, s));

  const std::int32_t t = s.tool;
  // Strokes run at mid height from 1/8 to 7/8 of the width. At a width of 160 that is 20 to 140,
  // while the brush tool's slightly longer stroke runs from 21 to 142.
  const cPoint left{w / 8, h / 2}, right{7 * w / 8, h / 2};
  if (t == ID_TOOL_BRUSH && !s.brushErasing) {
    if (s.brush)
      PaintSampleStroke(picture, *s.brush, {2 * w / 15, h / 2}, {std::int32_t(float(w) * 13.4f / 15.0f), h / 2},
                        false, true);
  } else if (t == ID_TOOL_ERASER || t == ID_TOOL_BRUSH) {
    // The brush tool also arrives here while it is erasing, because the branch above turns it
    // away.
    if (s.eraser) PaintSampleStroke(picture, *s.eraser, left, right, true, true);
  } else if (t == ID_TOOL_CLONE_BRUSH) {
    if (s.clone) {
      // The sample has no source to clone from, so a white copy without source or offset is
      // painted instead. The colour is set before the call, in which the tips are rebuilt.
      Morlaven::cImageBrush white(*s.clone);
      white.cloneSource = nullptr;
      white.cloneOffset = {0, 0};
      white.Color = 0xFFFFFFFFu;
      PaintSampleStroke(picture, white, left, right, true, false);
    }
  } else if (t == ID_TOOL_ENHANCE) {
    if (s.enhance) PaintSampleStroke(picture, *s.enhance, left, right, true, true);
  } else if (t == ID_TOOL_RESTORE) {
    if (s.restore && !s.restore->Tip().IsEmpty()) {
      const Painter::cPicture& tip = s.restore->Tip();
      // One tip is stamped in the centre, with the top byte of the colour as its opacity, 0 to
      // 255.
      picture.BlendRectWithOpacity({w / 2 - tip.width / 2, h / 2 - tip.height / 2}, tip,
                                   {0, 0, tip.width, tip.height}, std::int32_t(s.restore->Color >> 24));
    }
  } else if (t == ID_TOOL_SPRAY) {
    // One dab per unit of size, all at the centre; a size of 0 draws nothing.
    if (s.spray)
      for (std::int32_t i = 0; i < s.spray->size; ++i) Morlaven::DrawSprayDab(picture, {w / 2, h / 2}, *s.spray);
  } else if (t == ID_TOOL_LINE) {
    if (s.shape) {
      Painter::cStrokeStyle style = s.shape->stroke;
      // The cap keeps a wide line from filling the small view; only the local style changes.
      style.width = std::min(style.width, 20.0f);
      if (s.lineMode == 2) {
        DrawStraightLine(picture, style, {float(w / 7), float(h / 2)}, {float(6 * w / 7), float(h / 2)});
      } else {
        Painter::cCanvas canvas(picture);
        // Both control points share x = 4w/7, one at the top edge and one at the bottom, which
        // bends the line into an S.
        canvas.DrawBezier({float(w / 7), float(3 * h / 6)}, {float(4 * w / 7), 0.0f},
                          {float(4 * w / 7), float(6 * h / 6)}, {float(7 * w / 8), float(3 * h / 6)}, &style);
      }
    }
  } else if (t == ID_TOOL_SHAPE) {
    if (s.shape) {
      // A square of 4/5 of the shorter side, centred. A 200 x 100 picture gives side 80 at (60,
      // 10).
      const std::int32_t side = 4 * std::min(w, h) / 5;
      DrawShapeSample(picture, *s.shape, w / 2 - side / 2, h / 2 - side / 2, side, -1, 0.0f);
    }
  } else if (t == ID_TOOL_PATH) {
    if (s.shape) {
      const std::int32_t side = 4 * std::min(w, h) / 5;
      // The path sample is a shape of kind 1 at the left and a straight line to its right, both
      // capped at width 25.
      DrawShapeSample(picture, *s.shape, w / 15, 2 * h / 15, side, 1, 25.0f);
      Painter::cStrokeStyle style = s.shape->stroke;
      style.width = std::min(style.width, 25.0f);
      DrawStraightLine(picture, style, {float(3 * w / 7), float(h / 2)}, {float(14 * w / 15), float(h / 2)});
    }
  } else if (t == ID_TOOL_TEXT) {
    if (s.drawText) {
      Painter::cCanvas canvas(picture);
      s.drawText(canvas, w / 10, 5 * h / 7);
    }
  } else if (t == ID_TOOL_CIRCLE) {
    cRect r = all;
    picture.DrawEllipse(r, BrushToolColour(s), s.filled, s.brush ? s.brush->SoftEdge != 0 : true);
  } else if (t == ID_TOOL_RECT) {
    cRect r = all;
    picture.DrawRect(r, BrushToolColour(s), s.filled);
  } else if (t == ID_TOOL_FLOOD_FILL) {
    picture.Fill(BrushToolColour(s));
  } else if (t == ID_TOOL_GRADATION_FILL) {
    if (s.gradation) {
      Painter::cGradationFill fill(*s.gradation);
      // The gradation runs along the middle to the right edge. Type 0 starts at the left edge, the
      // other types at the centre.
      fill.BeginPoint = {fill.Type == 0 ? 0 : w / 2, h / 2};
      fill.EndPoint = {w, h / 2};
      fill.FillPicture(picture, s.gradationOpacity);
    }
  } else if (t == ID_TOOL_TRANSFORM) {
    const Painter::cPicture* floating = s.floatingPicture ? s.floatingPicture() : nullptr;
    if (floating && !floating->IsEmpty()) {
      Painter::cCanvas canvas(picture);
      // Stretched over the whole picture, so unlike DrawEditTarget this does not keep the
      // proportions.
      canvas.DrawPictureScaled(all, *floating, {0, 0, floating->width, floating->height}, true);
    }
  } else if (t == ID_FILTER_LIST || t == ID_TOOL_SELECT || t == ID_TOOL_STYLE) {
    if (Morlaven::cMvObject* target = s.editTarget ? s.editTarget() : nullptr) DrawEditTarget(picture, *target);
  }

  // The corner menu button and the frame.
  const std::int32_t f = s.fontHeight;
  // This square must match HitsMenuButton, which takes clicks for the same pixels. The glyph sits
  // two pixels inside it on each side.
  picture.FillRect({2, 2, f + 2, f + 2}, s.windowColor);
  if (s.drawGlyph) s.drawGlyph(picture, {4, 4, f, f}, s.glyphColor);
  cRect frame = all;
  picture.DrawRect(frame, s.frameColor, false);
}

bool DocumentChangeStalesSample(std::int32_t tool, std::uint32_t hints) {
  if (hints & MvHint::kSelection) return true;
  constexpr std::uint32_t kDrawn = MvHint::kPixels | MvHint::kAttributes | MvHint::kContent;
  if (tool == ID_FILTER_LIST || tool == ID_TOOL_SELECT || tool == ID_TOOL_STYLE) return (hints & kDrawn) != 0;
  if (tool == ID_TOOL_TRANSFORM) return (hints & (kDrawn | MvHint::kFloating)) != 0;
  // The remaining samples are drawn from tool settings, which a change of pixels does not touch.
  return false;
}

// With a font height of 13 the hits are pixels 2 to 14 in both directions.
bool HitsMenuButton(cPoint p, std::int32_t f) { return p.x > 1 && p.x < f + 2 && p.y > 1 && p.y < f + 2; }

// Sets every field of the record, so one record can serve drag after drag. In a client from 0 to
// 100, a press at y = 30 starts with the value 40.
void BeginViewDrag(cViewDrag& drag, cPoint point, std::int32_t mode, std::int32_t top, std::int32_t bottom) {
  const std::int32_t cy = (top + bottom) / 2;
  drag.dragging = true;
  drag.mode = mode;
  drag.start = drag.last = point;
  drag.moved = false;
  drag.value = 2 * std::abs(cy - point.y);
}

bool MoveViewDrag(cViewDrag& drag, cPoint point, std::int32_t top, std::int32_t bottom) {
  if (!drag.dragging) return false;
  // A repeated message at the same point does not count as movement. Once set, moved stays set
  // even if the pointer returns to its start.
  if (point.x != drag.last.x || point.y != drag.last.y) {
    drag.moved = true;
    drag.last = point;
  }
  const std::int32_t cy = (top + bottom) / 2;
  // The side is fixed by the starting point, so crossing the centre line does not make the value
  // grow again. With centre 50 and a start at 30, y = 10 gives 40, while y = 70 gives -20, which
  // is raised to 1.
  drag.value = drag.start.y < cy ? cy - point.y : point.y - cy;
  if (drag.value < 1) drag.value = 1;
  return true;
}

std::int32_t DragSize(std::int32_t d) { return std::clamp(d, 1, 1000); }

std::int32_t DragSoftness(std::int32_t d, std::int32_t size) {
  // A drag of 25 against size 100 gives softness 75; a drag as long as the size or longer gives 0.
  const std::int64_t p = std::int64_t(DragSize(d)) * 100 / std::max(size, 1);
  return 100 - std::int32_t(std::clamp<std::int64_t>(p, 0, 100));
}

bool DragAppliesToTool(std::int32_t t) {
  return t == ID_TOOL_BRUSH || t == ID_TOOL_ENHANCE || t == ID_TOOL_LINE || t == ID_TOOL_RESTORE ||
         t == ID_TOOL_CLONE_BRUSH || t == ID_TOOL_CURVE || t == ID_TOOL_ERASER || t == ID_TOOL_SPRAY;
}

}  // namespace BrushPreview
