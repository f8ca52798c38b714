/*
 * Paints freehand strokes, straight lines and two-drag curves, and supplies the overlay that
 * previews them. In freehand mode a press clears the document's stroke picture, moves add dabs
 * through PaintSegment, and the release hands the result to CommitStroke; meanwhile DrawObject
 * shows the unfinished stroke over the edit target. In line and curve modes moves change just the
 * preview, and painting waits for the release. The last painted point and the dab distance live in
 * the document, so they outlast a single call. Pen state, the eraser tool and window services come
 * through g_hooks, whose entries may be null.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <typeinfo>

#include "document/picture_object.h"
#include "editor/doc.h"
#include "editor/tools/paint_tools.h"
#include "foundation/matrix.h"
#include "foundation/text_table.h"
#include "raster/canvas.h"
#include "raster/dab_stepping.h"
#include "resources/resource_ids.h"

using Morlaven::cImageBrush;
using Morlaven::cPenRecord;

namespace {

constexpr std::uint32_t kKeyShift = 16;
constexpr std::int32_t kNormal = 0, kErase = 24;

cPaintToolHooks g_hooks;

// Rounds down for negative values too: -0.5 gives -1, where a plain cast would give 0 and shift
// points left of or above the canvas.
cPoint Floor(cPointF p) { return {std::int32_t(std::floor(p.x)), std::int32_t(std::floor(p.y))}; }

// The box around two points, grown by gx and gy. For (10, 20) and (4, 30) with a margin of 3 it is
// 1, 17, 13, 33. The sums are made in 64 bits and clamped, so points near the integer limits
// cannot wrap round.
cRect Around(cPoint a, cPoint b, std::int64_t gx, std::int64_t gy) {
  auto clamp = [](std::int64_t v) { return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); };
  return {clamp(std::min(a.x, b.x) - gx), clamp(std::min(a.y, b.y) - gy), clamp(std::max(a.x, b.x) + gx),
          clamp(std::max(a.y, b.y) + gy)};
}

}  // namespace

cPaintToolHooks& PaintToolHooks() { return g_hooks; }

// The spare bytes of the pen record hold two values: the eraser flag in byte 0 and the count of
// missed moves in bytes 4 to 7.
bool PenEraser(const cPenRecord& pen) { return pen.rest[0] != 0; }
void SetPenEraser(cPenRecord& pen, bool on) { pen.rest[0] = on ? 1 : 0; }
std::int32_t PenMissedMoves(const cPenRecord& pen) {
  std::int32_t n;
  // Copied bytewise, because the byte array promises no alignment for an integer.
  std::memcpy(&n, pen.rest + 4, sizeof n);
  return n;
}
void SetPenMissedMoves(cPenRecord& pen, std::int32_t count) { std::memcpy(pen.rest + 4, &count, sizeof count); }

// The distance between dabs in pixels: diameter 40, size factor 1 and Distance 25 give 10. It is
// at least 1, which keeps it usable as a divisor; the negated test also catches NaN, and the upper
// cap keeps the cast in range.
std::int32_t BrushSpacing(const cImageBrush& brush) {
  const double s = double(brush.Diameter) * double(brush.sizeFactor) * double(brush.Distance) / 100.0;
  if (!(s >= 1.0)) return 1;
  return s > 2.0e9 ? 2000000000 : std::int32_t(s);
}

cBrushTool::cBrushTool() : m_brush(g_hooks.pen) {}
cBrushTool::~cBrushTool() = default;

// Gives an empty string, not null, when there is no language table or no such text.
const char16_t* cBrushTool::Text(std::int32_t id) {
  const char16_t* text = g_language ? GetUIText(id) : nullptr;
  return text ? text : u"";
}

bool cBrushTool::PenErasing() const { return g_hooks.pen && PenEraser(*g_hooks.pen); }

// With the pen's eraser end in use, the eraser tool's brush stands in for this tool's own, unless
// this tool is the eraser itself. The answer can change between calls as the pen is turned.
cImageBrush& cBrushTool::ActiveBrush() {
  if (PenErasing() && g_hooks.eraseTool && g_hooks.eraseTool != this) return g_hooks.eraseTool->Brush();
  return m_brush;
}

cPoint cBrushTool::ToCanvas(const cPoint& client, std::uint32_t keys, bool snap) {
  cPoint canvas = client;
  if (m_view) m_view->GetToolMapping().MapPoint(canvas, client, false);
  // Holding Ctrl switches snapping off.
  if (snap && !(keys & kMouseControl) && g_hooks.snapPoint) g_hooks.snapPoint(canvas);
  return canvas;
}

void cBrushTool::BeginDrag(cPoint point) {
  m_drag.active = 1;
  m_drag.mode = 0;
  m_drag.start = m_drag.current = point;
  m_drag.moved = 0;
  if (g_hooks.capture) g_hooks.capture(*this, true);
}

// Leaves m_drag.start and m_drag.current as they were; OnLButtonUp still compares with the start
// after this call.
void cBrushTool::EndDrag() {
  m_drag.active = 0;
  m_axisLock = 0;
  if (g_hooks.capture) g_hooks.capture(*this, false);
  if (m_view) m_view->KillToolTimer(kAutoScrollTimer);
}

// A background, quick mask or layer mask takes the eraser stroke as normal paint; other targets,
// or no document, get the erase mode.
std::int32_t cBrushTool::EraseBlendMode() {
  if (!m_doc) return kErase;
  Morlaven::cMvObject* target = m_doc->GetEditTarget();
  if (dynamic_cast<Morlaven::cMvBackground*>(target) || dynamic_cast<Morlaven::cMvQuickMask*>(target) ||
      dynamic_cast<Morlaven::cMvLayerMask*>(target))
    return kNormal;
  return kErase;
}

void cBrushTool::Update(std::uint32_t hints, bool fromThisView) {
  if (!m_doc) return;
  // If the view is not a Pattern::cView the sender stays null, and no view is skipped.
  Pattern::cView* sender = fromThisView ? dynamic_cast<Pattern::cView*>(m_view) : nullptr;
  m_doc->UpdateAllViews(sender, hints, nullptr);
  // The update skips the sending view, so it renders the committed pixels itself.
  if (sender && (hints & 0x4)) m_view->InvalidateScene(m_view->GetToolClientRect());
}

void cBrushTool::Activate() {
  cTool::Activate();
  m_strokeRect = {};
  // The frame's switch writes the stroke mode; only the brush has one (the program's
  // brush is a subclass of it), not the tools that reuse its painting.
  const bool reused = dynamic_cast<const cEraseTool*>(this) || dynamic_cast<const cCloneBrushTool*>(this) ||
                      dynamic_cast<const cEnhanceTool*>(this) || dynamic_cast<const cRestoreTool*>(this);
  if (!reused) {
    const std::int32_t mode = ToolVariants().brushStrokeMode;
    // Values outside 0 to 2 are ignored. A real change of mode also drops a half-finished curve,
    // whose stored points would mean nothing in the new mode.
    if (mode >= 0 && mode <= 2 && mode != drawingMode) {
      drawingMode = mode;
      m_curveState = 0;
    }
  }
}

// Builds the tips with full alpha and then restores the colour. The alpha byte is applied once for
// the whole freehand stroke at commit, so tips carrying it too would apply it twice and grow
// darker where dabs overlap. For 0x80FF0000 the tips are made from 0xFFFF0000 and the commit gets
// opacity 128.
bool cBrushTool::RebuildTips() {
  const std::uint32_t color = m_brush.Color;
  m_brush.Color = color | 0xFF000000u;
  const bool ok = m_brush.RebuildTips();
  m_brush.Color = color;
  return ok;
}

bool cBrushTool::GetToolColor(bool, std::uint32_t& argb) const {
  argb = m_brush.Color;
  return true;
}

void cBrushTool::SetToolColor(std::uint32_t argb, bool) {
  if (m_brush.Color == argb) return;
  m_brush.Color = argb;
  RebuildTips();
}

bool cBrushTool::GetBrushShape(std::int32_t& size, std::int32_t& softness) const {
  size = m_brush.Diameter;
  softness = m_brush.SoftnessPercent;
  return true;
}

void cBrushTool::SetBrushShape(std::int32_t size, std::int32_t softness) {
  m_brush.Diameter = size;
  m_brush.SoftnessPercent = softness;
  RebuildTips();
}

Morlaven::cMvPicture* cBrushTool::GetPaintTarget() { return m_doc ? m_doc->GetPaintTarget(true) : nullptr; }

void cBrushTool::GetDabRect(cRect& out, cPoint p) {
  // Half the tip plus 2 pixels to spare: a tip 20 wide reaches 12 to each side.
  const std::int64_t gx = m_brush.TipWidth() / 2 + 2, gy = m_brush.TipHeight() / 2 + 2;
  out = Around(p, p, gx, gy);
}

// Drops the end point PaintSegment reports, so the document's last painted point stays as it was.
void cBrushTool::PaintLine(cPoint from, cPoint to, bool includeStart) {
  cPointF last;
  PaintSegment(last, {float(from.x), float(from.y)}, to, includeStart);
}

// Draws into the stroke picture, records the touched area in m_strokeRect for the commit, and
// reports in last where the next segment should start. That is from itself when there is no
// document or stroke picture, else the end point. Freehand mode adds to m_strokeRect; the other
// modes replace it, since they draw their whole run in one call.
void cBrushTool::PaintSegment(cPointF& last, cPointF from, cPoint to, bool includeStart) {
  last = from;
  if (!m_doc) return;
  Painter::cPicture& stroke = m_doc->GetStrokePicture();
  if (stroke.IsEmpty()) return;
  Painter::cCanvas canvas(stroke);
  const cPoint start = Floor(from);
  const cPointF end{float(to.x), float(to.y)};
  // A reference into the document: the stepping functions update it, so dab spacing carries over
  // from one mouse move to the next.
  std::int32_t& counter = m_doc->DabDistance();

  if (drawingMode == 0) {
    cImageBrush& brush = ActiveBrush();
    cRect rect = Around(start, to, brush.TipWidth() / 2 + 2, brush.TipHeight() / 2 + 2);
    const std::int32_t spacing = BrushSpacing(brush);
    // The first dab of a stroke. Just the end point is handed over, and the freehand handlers pass
    // the same point as start and end here.
    if (includeStart) {
      brush.StampSegment(&canvas, end);
    } else if (brush.SoftEdge) {
      Painter::StepAlongLineF(&canvas, from, end, nullptr, brush, spacing, &counter, 0);
    } else {
      Painter::StepAlongLine(&canvas, start, to, brush, spacing, &counter, 0);
    }
    RectUnionInPlace(rect, brush.dirtyRect);
    const std::int32_t d = brush.Diameter;
    // Adding d after taking off d / 2 keeps the full width for odd sizes: 5 gives 2 pixels before
    // the point and 3 from it on.
    RectUnionInPlace(rect, cRect(start.x - d / 2, start.y - d / 2, start.x - d / 2 + d, start.y - d / 2 + d));
    m_brush.SetDabRect(start);
    RectUnionInPlace(m_strokeRect, rect);
    InvalidateRects(rect, cRect(-1, -1, 1, 1), m_markDirty);
    last = end;
    return;
  }

  // Line and curve: the tool's own brush, no pen pressure, a fade over the whole run.
  cImageBrush& brush = m_brush;
  const std::int32_t spacing = BrushSpacing(brush);
  // A run that paints its start begins with a full spacing on the counter; a continued one keeps
  // the distance left over from the stroke before.
  if (includeStart) counter = spacing;
  cPenRecord* pen = g_hooks.pen;
  // Pressure is switched off while the run is stepped and put back below, so the pen record leaves
  // this method as it came.
  const std::uint8_t hadPen = pen ? pen->hasPressure : 0;
  if (pen) pen->hasPressure = 0;
  // Spreads a fade of 255 over the dabs that fit the run: length 200 at spacing 10 gives 20 dabs
  // and a step of 12.75. A run shorter than one spacing gets no fade, which also avoids dividing
  // by zero.
  auto setFade = [&](std::int64_t length) {
    const std::int64_t n = length / spacing;
    if (n > 0) {
      brush.lineDabCount = std::int32_t(std::min<std::int64_t>(n, INT32_MAX));
      brush.lineFade = 0.0f;
      brush.lineFadeStep = 255.0f / float(n);
      brush.sizeFactor = 1.0f;
    } else {
      brush.lineDabCount = 0;
      brush.lineFade = 0.0f;
      brush.lineFadeStep = 0.0f;
    }
  };
  auto step = [&](cPointF a, cPointF b, bool first) {
    if (brush.SoftEdge)
      Painter::StepAlongLineF(&canvas, a, b, nullptr, brush, spacing, &counter, first ? 1 : 0);
    else
      Painter::StepAlongLine(&canvas, Floor(a), Floor(b), brush, spacing, &counter, first ? 1 : 0);
  };
  const std::int64_t gx = brush.TipWidth() / 2 + 2, gy = brush.TipHeight() / 2 + 2;
  cRect old = m_strokeRect;
  if (m_curveState == 0) {
    const double dx = double(to.x) - start.x, dy = double(to.y) - start.y;
    setFade(std::int64_t(std::sqrt(dx * dx + dy * dy)));
    step(from, end, includeStart);
    m_strokeRect = Around(start, to, gx, gy);
  } else {
    cPointF p[4];
    // Half a pixel is added so that the curve runs through pixel centres.
    for (int i = 0; i < 4; ++i) p[i] = {float(m_curve[i].x) + 0.5f, float(m_curve[i].y) + 0.5f};
    auto dist = [](cPointF a, cPointF b) {
      return std::int64_t(std::sqrt(double(b.x - a.x) * (b.x - a.x) + double(b.y - a.y) * (b.y - a.y)));
    };
    // One sample for each 8 pixels of the control polygon, which is at least as long as the curve:
    // sides of 40, 80 and 40 give 20 samples.
    const std::int64_t m = (dist(p[0], p[1]) + dist(p[1], p[2]) + dist(p[2], p[3])) / 8;
    // Wipes what an earlier call left in the stroke picture, as the curve is drawn anew from its
    // start.
    if (!RectIsEmpty(m_strokeRect)) {
      cRect clear = m_strokeRect;
      stroke.FillRect(clear, 0);
    }
    // A first pass just measures the curve, because the fade step must be known before the first
    // dab. Adding horizontal and vertical parts gives a length no shorter than the sampled path.
    double length = 0.0;
    cPointF prev = p[0];
    for (std::int64_t i = 1; i <= m; ++i) {
      cPointF b;
      BezierPoint(b, p[0], p[1], p[2], p[3], float(double(i) / double(m)));
      length += std::fabs(double(b.x) - prev.x) + std::fabs(double(b.y) - prev.y);
      prev = b;
    }
    setFade(std::int64_t(length));
    cPointF stepped = p[0];
    bool first = includeStart;
    for (std::int64_t i = 1; i <= m; ++i) {
      cPointF b;
      BezierPoint(b, p[0], p[1], p[2], p[3], float(double(i) / double(m)));
      const double ddx = double(b.x) - stepped.x, ddy = double(b.y) - stepped.y;
      // Samples closer than 3 pixels are merged into the next step. The last one is taken
      // regardless, so that the curve reaches its end point.
      if (i == m || std::sqrt(ddx * ddx + ddy * ddy) >= 3.0) {
        step(stepped, b, first);
        first = false;
        stepped = b;
      }
    }
    // A Bezier curve stays inside the hull of its four points, so boxes around these, grown by the
    // tip margin, cover it.
    m_strokeRect = Around(m_curve[0], m_curve[0], gx, gy);
    for (int i = 1; i < 4; ++i) RectUnionInPlace(m_strokeRect, Around(m_curve[i], m_curve[i], gx, gy));
  }
  // Cleared so that the fade does not carry over into a later freehand stroke with the same brush.
  brush.lineDabCount = 0;
  brush.lineFade = 0.0f;
  brush.lineFadeStep = 0.0f;
  if (pen) pen->hasPressure = hadPen;
  RectUnionInPlace(m_strokeRect, brush.dirtyRect);
  cRect now = m_strokeRect;
  // The old area is repainted as well as the new one, otherwise remains of the previous picture
  // would stay on screen.
  InvalidateRects(old, cRect(-1, -1, 1, 1), m_markDirty);
  InvalidateRects(now, cRect(-1, -1, 1, 1), m_markDirty);
  if (m_curveState != 0 && m_view) m_view->UpdateToolWindow();
  last = end;
}

// Starts a drag, and writes the canvas position back into client for the caller. In line and curve
// modes nothing is painted yet; in freehand mode the first dab, or with Shift a straight join from
// the last painted point, goes into the stroke picture at once.
bool cBrushTool::OnLButtonDown(std::uint32_t keys, cPoint& client) {
  if (!m_view || !m_doc) return false;
  const cPoint point = ToCanvas(client, keys, true);
  client = point;
  if (!CanPaintCurrentImage()) return true;
  Painter::cPicture& stroke = m_doc->GetStrokePicture();
  stroke.Fill(0);
  const bool shift = (keys & kMouseShift) != 0;
  cPointF& lastPainted = m_doc->LastPaintedPoint();

  if (drawingMode != 0) {
    if (!GetPaintTarget()) return true;
    cPoint start = point;
    // Shift continues from the last painted point. m_continue remembers this until the release,
    // where it keeps the start from being painted a second time.
    if (shift) {
      start = Floor(lastPainted);
      m_continue = true;
    } else if (m_curveState == 0) {
      m_continue = false;
    }
    BeginDrag(start);
    m_view->SetToolTimer(kAutoScrollTimer, 100);
    // The first press of a curve sets its start and the second its handles. Presses and releases
    // at (0, 0), (100, 0), (30, 40) and (70, 40) in turn give a curve between the first two points
    // with the last two as handles.
    if (m_curveState == 0) {
      m_curve[0] = point;
    } else if (m_curveState == 1) {
      m_curve[1] = m_curve[2] = point;
      m_curveState = 2;
    }
    m_lineExtent = {point.x, point.y, point.x, point.y};
    return true;
  }

  m_brush.SetDabRect(point);
  if (g_hooks.setFloatingPanelsOpaque) g_hooks.setFloatingPanelsOpaque(false);
  if (!m_doc->GetFloatingPicture().IsEmpty()) m_doc->DropFloatingPicture(true, Text(IDS_ACTION_COPY));
  if (!GetPaintTarget()) return true;
  BeginDrag(point);
  const cPointF at{float(point.x), float(point.y)};
  if (shift) {
    cPenRecord* pen = g_hooks.pen;
    const std::uint8_t had = pen ? pen->hasPressure : 0;
    if (pen) pen->hasPressure = 0;
    cPointF last;
    PaintSegment(last, lastPainted, point, false);
    if (pen) pen->hasPressure = had;
    lastPainted = last;
    return true;
  }
  // A fresh stroke does not inherit the spacing of the one before; the Shift branch above returns
  // earlier and so keeps it.
  m_doc->DabDistance() = 0;
  cRect oldOutline = m_outlineRect;
  InvalidateRects(oldOutline, cRect(-1, -1, 1, 1), false);
  m_strokeRect = m_outlineRect = {point.x, point.y, point.x, point.y};
  cImageBrush& brush = ActiveBrush();
  if (g_hooks.pen) brush.lastPenState = *g_hooks.pen;
  // This kind of brush gets no dab at the press. The point is just noted, and OnLButtonUp stamps
  // once if the mouse comes up where it went down, so a plain click still leaves a mark.
  if (brush.BrushType == 1 && brush.RotationEnable && brush.RotationMethod == 2) {
    brush.lastDabPoint = at;
  } else {
    cPointF last;
    PaintSegment(last, at, point, true);
  }
  lastPainted = at;
  return true;
}

// Moves the preview points and repaints the old and new extents, each grown by a pixel; the stroke
// picture is not touched. Before the second press of a curve both handles follow the cursor
// together, after it just the second one does.
void cBrushTool::UpdateLinePreview(cPoint point) {
  cRect old = m_lineExtent;
  if (m_curveState == 0) {
    m_curve[3] = point;
    const cRect a = Around(m_drag.start, m_drag.current, 0, 0), b = Around(m_drag.start, point, 0, 0);
    m_lineExtent = {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                    std::max(a.bottom, b.bottom)};
  } else {
    if (m_curveState == 1) m_curve[1] = point;
    m_curve[2] = point;
    m_lineExtent = Around(m_curve[0], m_curve[0], 0, 0);
    for (int i = 1; i < 4; ++i) {
      const cRect r = Around(m_curve[i], m_curve[i], 0, 0);
      m_lineExtent = {std::min(m_lineExtent.left, r.left), std::min(m_lineExtent.top, r.top),
                      std::max(m_lineExtent.right, r.right), std::max(m_lineExtent.bottom, r.bottom)};
    }
  }
  m_drag.current = point;
  cRect a = Around({old.left, old.top}, {old.right, old.bottom}, 1, 1);
  cRect b = Around({m_lineExtent.left, m_lineExtent.top}, {m_lineExtent.right, m_lineExtent.bottom}, 1, 1);
  InvalidateRects(a, cRect(), false);
  InvalidateRects(b, cRect(), false);
}

bool cBrushTool::OnMouseMove(std::uint32_t keys, cPoint& client) {
  if (!m_view || !m_doc) return false;
  cPoint point = ToCanvas(client, keys, true);
  const bool shift = (keys & kMouseShift) != 0;
  if (drawingMode != 0) {
    if (m_drag.active) {
      cPoint constrained;
      ConstrainDragPoint(constrained, m_drag.start, point);
      UpdateLinePreview(point);
    }
  } else if (m_drag.active) {
    if (shift) {
      // The first clear movement under Shift picks the axis, and the lock holds until Shift is let
      // go. A move of 7 across and 3 down sets lock 1, which keeps y; equal distances leave the
      // choice to the next move.
      if (m_axisLock == 0) {
        const std::int64_t dx = std::abs(std::int64_t(point.x) - m_drag.current.x);
        const std::int64_t dy = std::abs(std::int64_t(point.y) - m_drag.current.y);
        if (dx > dy) m_axisLock = 1;
        else if (dy > dx) m_axisLock = 2;
      }
      if (m_axisLock == 1) point.y = m_drag.current.y;
      if (m_axisLock == 2) point.x = m_drag.current.x;
    } else {
      m_axisLock = 0;
    }
    // A mouse message without movement paints nothing. The segment starts at the last painted
    // point and not at m_drag.current, so that it joins on to what has been drawn.
    if (point != m_drag.current) {
      cPointF last;
      PaintSegment(last, m_doc->LastPaintedPoint(), point, false);
      m_doc->LastPaintedPoint() = last;
    }
  } else {
    // With no button down just the brush outline moves: the place it was last drawn and the place
    // it goes to are repainted together.
    const std::int32_t h = m_brush.Diameter / 2 + 2;
    cRect r = m_outlineRect;
    RectUnionInPlace(r, Around(point, point, h, h));
    InvalidateRects(r, cRect(-1, -1, 1, 1), false);
  }
  if (point != m_drag.current) m_drag.moved = 1;
  m_drag.current = point;
  client = point;
  if (drawingMode == 0 && g_hooks.pen && g_hooks.pen->hasPressure) {
    cPenRecord& pen = *g_hooks.pen;
    // ApplyTabletPacket sets this count to zero, so five moves in a row without a packet mean that
    // the pen has gone and the mouse is in use. Pressure is then dropped, and if the eraser end
    // was active the normal brush is selected again.
    const std::int32_t missed = PenMissedMoves(pen) + 1;
    SetPenMissedMoves(pen, missed);
    if (missed >= 5) {
      pen.hasPressure = 0;
      SetPenMissedMoves(pen, 0);
      if (PenEraser(pen)) {
        SetPenEraser(pen, false);
        ToolVariants().eraserEnd = false;
        if (GetToolHost().GetCurrentToolId() == ID_TOOL_BRUSH && g_hooks.selectTool) g_hooks.selectTool(ID_TOOL_BRUSH);
      }
    }
  }
  return true;
}

// In a curve state PaintSegment reads its four points from m_curve; the two passed here serve the
// straight case and the reported end.
void cBrushTool::PaintCurveOrLine(bool includeStart) {
  cPointF last;
  PaintSegment(last, {float(m_curve[0].x), float(m_curve[0].y)}, m_curve[3], includeStart);
}

// Finishes a drag. Freehand strokes and lines are committed here; a curve's first release stores
// its two ends and starts another drag, and its second release paints and commits it.
bool cBrushTool::OnLButtonUp(std::uint32_t keys, cPoint& client) {
  if (g_hooks.setFloatingPanelsOpaque) g_hooks.setFloatingPanelsOpaque(true);
  if (!m_view || !m_doc) return false;
  cPoint point = ToCanvas(client, keys, true);
  client = point;
  if (!m_drag.active) return true;
  if (drawingMode != 0) {
    cPoint constrained;
    ConstrainDragPoint(constrained, m_drag.start, point);
    RebuildTips();
    cPointF& lastPainted = m_doc->LastPaintedPoint();
    if (drawingMode == 1) {
      const cPoint start = m_drag.start;
      EndDrag();
      // Must be 0 before painting, as PaintSegment takes the straight branch by this value.
      m_curveState = 0;
      m_curve[0] = start;
      m_curve[3] = point;
      cPointF last;
      PaintSegment(last, {float(start.x), float(start.y)}, point, !m_continue);
      lastPainted = {float(point.x), float(point.y)};
      m_doc->CommitStroke(m_strokeRect, Text(IDS_ACTION_LINE), blendMode, 255, true);
      m_strokeRect = {};
      Update(0x400, false);
    } else if (m_curveState == 0) {
      m_curve[0] = m_drag.start;
      m_curve[3] = point;
      lastPainted = {float(point.x), float(point.y)};
      m_curveState = 1;
      // The drag stays active with the button up, so that moves go on bending the preview until
      // the second press.
      BeginDrag(point);
      m_view->SetToolTimer(kAutoScrollTimer, 100);
    } else {
      m_curve[1] = m_drag.start;
      m_curve[2] = point;
      EndDrag();
      PaintCurveOrLine(!m_continue);
      m_doc->CommitStroke(m_strokeRect, Text(IDS_ACTION_CURVE), blendMode, 255, true);
      m_strokeRect = {};
      Update(0x400, false);
      // Reset after the painting, which needs the nonzero state to choose the curve branch.
      m_curveState = 0;
    }
    RebuildTips();
    return true;
  }
  EndDrag();
  cImageBrush& brush = ActiveBrush();
  if (brush.BrushType == 1 && brush.RotationEnable && brush.RotationMethod == 2 && point == m_drag.start) {
    cPointF last;
    PaintSegment(last, {float(point.x), float(point.y)}, point, true);
  }
  if (PenErasing()) {
    // The stroke's opacity is the alpha byte of the brush that painted it, 128 for 0x80; the tips
    // themselves are opaque.
    m_doc->CommitStroke(m_strokeRect, Text(IDS_ACTION_ERASER), EraseBlendMode(),
                        std::uint8_t(ActiveBrush().Color >> 24), true);
  } else {
    m_doc->CommitStroke(m_strokeRect, Text(IDS_ACTION_BRUSH), blendMode, std::uint8_t(m_brush.Color >> 24), true);
  }
  if (!RectIsEmpty(m_strokeRect)) m_doc->ReleaseStrokePicture();
  // For a graphic the dirty area is widened to its full bounds, as its appearance can reach beyond
  // the stroke.
  if (auto* graphic = dynamic_cast<Morlaven::cMvGraphic*>(m_doc->GetEditTarget())) {
    cRect r = m_strokeRect;
    RectUnionInPlace(r, graphic->GetBounds(true));
    m_doc->AddDirtyRect(r);
  }
  // The other views are told through the document; this one is skipped there and repaints itself
  // inside Update.
  Update(0x4, true);
  RebuildTips();
  return true;
}

void cBrushTool::DrawTargetWithStroke(Painter::cCanvas& target, Morlaven::cMvObject& object, std::int32_t blend,
                                      std::uint8_t opacity) {
  auto* picture = dynamic_cast<Morlaven::cMvPicture*>(&object);
  const Painter::cRegionMask* mask = nullptr;
  // The selection limits the stroke just when it is not empty and has mask data; without it the
  // stroke shows everywhere.
  if (!m_doc->GetRegion().empty && m_doc->GetRegion().HasData()) mask = &m_doc->GetRegion();
  // Layer masks and objects that are not pictures are drawn plain, without the pending stroke.
  if (picture && !dynamic_cast<Morlaven::cMvLayerMask*>(&object)) {
    DrawGraphicWithOverlay(target, *picture, m_doc->GetStrokePicture(), cMatrix3::Identity(), blend, opacity, mask);
    return;
  }
  object.Draw(target, cMatrix3::Identity());
}

// Overlays the stroke on the edit target alone, and just during a freehand drag. Blend mode and
// opacity are those OnLButtonUp passes to CommitStroke, so keep both in step or the picture will
// jump at the release.
void cBrushTool::DrawObject(Painter::cCanvas& target, Morlaven::cMvObject& object) {
  if (!m_doc || !m_drag.active || drawingMode != 0 || &object != m_doc->GetEditTarget()) {
    cTool::DrawObject(target, object);
    return;
  }
  if (PenErasing())
    DrawTargetWithStroke(target, object, EraseBlendMode(), std::uint8_t(ActiveBrush().Color >> 24));
  else
    DrawTargetWithStroke(target, object, blendMode, std::uint8_t(m_brush.Color >> 24));
}

bool cBrushTool::OnSetCursor(void*, std::uint32_t, std::uint32_t) {
  std::int32_t id = kCursorBrush;
  if (drawingMode == 1) {
    id = kCursorLine;
  } else if (drawingMode == 2) {
    id = kCursorCurve;
  } else {
    auto* image = m_doc ? dynamic_cast<Morlaven::cMvImage*>(m_doc->GetCurrentObject()) : nullptr;
    // A locked image shows the locked cursor, except for a background.
    if (image && image->locked && !dynamic_cast<Morlaven::cMvBackground*>(image)) id = kCursorLocked;
  }
  GetToolHost().SetCursor(id);
  return true;
}

bool cBrushTool::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  if (key == kKeyShift && drawingMode != 0) {
    if (m_drag.active && m_view) {
      cPoint point = ToCanvas(m_view->GetToolCursorPos(), 0, true);
      cPoint constrained;
      ConstrainDragPoint(constrained, m_drag.start, point);
      UpdateLinePreview(point);
    }
    return true;
  }
  return cTool::OnKeyUp(key, repeat, flags);
}

bool cBrushTool::OnKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  // Frees the axis, so that the next Shift press chooses it afresh.
  if (key == kKeyShift && drawingMode == 0) m_axisLock = 0;
  return OnKeyDown(key, repeat, flags);
}

// Stores pressure and pen end from one tablet packet, and answers true when the pen was turned
// over. Pressure is divided by the maximum plus one: 512 of 1023 gives 0.5. Without a known
// maximum the range is taken as 1024.
bool ApplyTabletPacket(cPenRecord& pen, std::uint32_t status, std::uint32_t normalPressure, std::int64_t maxPressure) {
  pen.hasPressure = 1;
  SetPenMissedMoves(pen, 0);
  const double range = maxPressure > 0 ? double(maxPressure) + 1.0 : 1024.0;
  pen.pressure = float(std::min(1.0, double(normalPressure) / range));
  const bool eraser = (status & kTabletInvert) != 0;
  if (eraser == PenEraser(pen)) return false;
  SetPenEraser(pen, eraser);
  // Stored before the brush tool is selected again, so that the selection already finds the new
  // pen end.
  ToolVariants().eraserEnd = eraser;
  if (GetToolHost().GetCurrentToolId() == ID_TOOL_BRUSH && g_hooks.selectTool) g_hooks.selectTool(ID_TOOL_BRUSH);
  return true;
}

// A current tool that is not of the brush kind gives way to the hooked brush tool; null means
// there is none either. The brush returned belongs to its tool and must not be deleted.
Morlaven::cImageBrush* CurrentToolBrush(cTool* current) {
  const cPaintToolHooks& hooks = PaintToolHooks();
  auto* tool = dynamic_cast<cBrushTool*>(current);
  if (!tool) tool = hooks.brushTool;
  if (!tool) return nullptr;
  if (tool == hooks.brushTool && hooks.eraseTool && hooks.pen && PenEraser(*hooks.pen)) return &hooks.eraseTool->Brush();
  return &tool->Brush();
}

// Maps a canvas point to the window and keeps the fraction, which whole-pixel mapping would lose.
// With zero offsets, denominator 2 and numerator 1, canvas 10 lands on 20. A zero numerator counts
// as 1 to avoid dividing by zero.
cPointF CanvasToClientF(const cCoordMapping& m, cPointF c) {
  const double nx = m.numeratorX ? m.numeratorX : 1, ny = m.numeratorY ? m.numeratorY : 1;
  return {float((double(c.x) - m.destinationX) * m.denominatorX / nx + m.sourceX),
          float((double(c.y) - m.destinationY) * m.denominatorY / ny + m.sourceY)};
}

namespace {

constexpr std::uint32_t kOverlayAccent = 0xFF0066CCu;

// The ellipse of a brush's size centred on a canvas point.
std::int32_t Sat32(std::int64_t v) { return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); }

// The far edges are built from the near ones, so odd sizes keep their width: size 5 at 10 runs
// from 8 to 13.
cRect OutlineAround(cPoint at, std::int32_t size) {
  const std::int64_t left = std::int64_t(at.x) - size / 2, top = std::int64_t(at.y) - size / 2;
  return {Sat32(left), Sat32(top), Sat32(left + size), Sat32(top + size)};
}

cPointF Centre(cPoint p) { return {float(p.x) + 0.5f, float(p.y) + 0.5f}; }

}  // namespace

// A brush-type tool's outline for the view's mapping, outside any tool's namespace.
cRect BrushOutlineAround(cPoint at, std::int32_t size) { return OutlineAround(at, size); }

// Describes what the view draws on top: the brush outline in freehand mode, else the line or curve
// being dragged, or nothing between drags. It also stores the outline's place in m_outlineRect,
// which OnMouseMove needs to repaint the old spot.
cPaintOverlay cBrushTool::Overlay(const cCoordMapping& mapping) {
  cPaintOverlay out;
  if (drawingMode == 0) {
    const Morlaven::cImageBrush& brush = ActiveBrush();
    m_outlineRect = OutlineAround(m_drag.current, brush.Diameter);
    out.outline = true;
    out.outlineRect = mapping.CanvasToClient(m_outlineRect);
    out.outlineColor = brush.Color;
    return out;
  }
  if (!m_drag.active) return out;
  out.lineColor = kOverlayAccent;
  if (drawingMode == 1 || m_curveState == 0) {
    out.line = {CanvasToClientF(mapping, Centre(m_drag.start)), CanvasToClientF(mapping, Centre(m_drag.current))};
    return out;
  }
  const cPointF p[4] = {Centre(m_curve[0]), Centre(m_curve[1]), Centre(m_curve[2]), Centre(m_curve[3])};
  // About one piece for each pixel between the curve's ends, held between 1 and 4096: a distance
  // of 300 gives 300 pieces and 301 points. The lower limit covers ends that coincide, where the
  // division below would fail.
  const double k = std::trunc(std::hypot(double(p[3].x) - p[0].x, double(p[3].y) - p[0].y));
  const std::int64_t segments = std::max<std::int64_t>(1, std::int64_t(std::min(k, 4096.0)));
  out.line.reserve(std::size_t(segments) + 1);
  for (std::int64_t i = 0; i <= segments; ++i) {
    cPointF b;
    BezierPoint(b, p[0], p[1], p[2], p[3], float(double(i) / double(segments)));
    out.line.push_back(CanvasToClientF(mapping, b));
  }
  return out;
}
