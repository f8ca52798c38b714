// The brush tool's relatives: eraser, clone brush, enhance and restore.
#include <algorithm>
#include <cmath>

#include "document/picture_object.h"
#include "editor/doc.h"
#include "editor/filter_progress.h"
#include "editor/tools/paint_tools.h"
#include "filters/rank_filters.h"
#include "foundation/matrix.h"
#include "raster/canvas.h"
#include "raster/dab_stepping.h"
#include "resources/resource_ids.h"

using Morlaven::cImageBrush;

namespace {

constexpr std::uint32_t kKeyMenu = 18;
constexpr std::int32_t kSystemCross = 32515;
constexpr std::int32_t kReplace = 28, kMix = 29;

// Rounds down on the negative side too: -0.5 gives -1, where a plain cast would give 0 and shift
// strokes left of or above the canvas origin.
cPoint Floor(cPointF p) { return {std::int32_t(std::floor(p.x)), std::int32_t(std::floor(p.y))}; }

// The box of both points in either order, grown by gx and gy. The 64-bit margins widen the sums,
// which are then clamped, so points near the integer limits cannot wrap. Points (10, 20) and (4,
// 30) with margins of 3 give 1, 17, 13, 33.
cRect Around(cPoint a, cPoint b, std::int64_t gx, std::int64_t gy) {
  auto clamp = [](std::int64_t v) { return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); };
  return {clamp(std::min(a.x, b.x) - gx), clamp(std::min(a.y, b.y) - gy), clamp(std::max(a.x, b.x) + gx),
          clamp(std::max(a.y, b.y) + gy)};
}

// Canvas position of a picture object's pixel (0, 0).
cPoint PictureOrigin(const Morlaven::cMvPicture& object) {
  cPoint origin = object.transform.position;
  if (auto* graphic = dynamic_cast<const Morlaven::cMvGraphic*>(&object)) {
    // Added in 64 bits and clamped, because position and offset together may exceed 32 bits.
    origin.x = std::int32_t(std::clamp<std::int64_t>(std::int64_t(origin.x) + graphic->pictureOffset.x, INT32_MIN,
                                                      INT32_MAX));
    origin.y = std::int32_t(std::clamp<std::int64_t>(std::int64_t(origin.y) + graphic->pictureOffset.y, INT32_MIN,
                                                      INT32_MAX));
  }
  return origin;
}

using tEnhanceDab = void (Painter::cCanvas::*)(cPoint&, const Painter::cPicture&, std::uint8_t,
                                               const Painter::cPicture&, cPoint, const cPoint*);

// What one enhance mode needs: the dab that paints it, how the stroke picture starts out and how
// the stroke is committed.
struct cEnhanceMode {
  tEnhanceDab dab;
  bool renderStart;  // the stroke picture starts as a rendering of the layer
  std::int32_t blend;
  // Passed on as the last argument of CommitStroke; false just for the modes whose stroke picture
  // starts as a rendering of the layer.
  bool clear;
};
// Indexed by the tool's mode, so the order of rows matters: PaintSegment treats mode 6, the smudge
// row, specially. A new row also needs the range checks on 6 and 7 changed.
constexpr cEnhanceMode kEnhanceModes[7] = {
    {&Painter::cCanvas::BlurDab, true, kMix, false},        {&Painter::cCanvas::SharpenDab, false, 0, true},
    {&Painter::cCanvas::DodgeDab, false, 0, true},          {&Painter::cCanvas::BurnDab, false, 0, true},
    {&Painter::cCanvas::SaturateDab, false, 0, true},       {&Painter::cCanvas::DesaturateDab, false, 0, true},
    {&Painter::cCanvas::SmudgeDab, true, kMix, false},
};

}  // namespace

// Common start for the enhance and restore brushes. The tips are rebuilt last, after the fields
// have been set. The colour's top byte, 255 here, is what the tools later pass on when they draw
// and commit the stroke.
void SetupRetouchBrush(cImageBrush& brush) {
  brush.BrushType = 0;
  brush.dynamics = 0;
  brush.Color = 0xFFFFFFFFu;
  brush.Distance = 25;
  brush.RebuildTips();
}

// --- eraser ---

cEraseTool::cEraseTool() { m_brush.Color = 0xFFFFFFFFu; }

// While dragging, the edit target is drawn together with the unfinished stroke, using the same
// blend mode and colour byte as the commit in OnLButtonUp, so the picture does not jump on
// release.
void cEraseTool::DrawObject(Painter::cCanvas& target, Morlaven::cMvObject& object) {
  if (!m_doc || !m_drag.active || &object != m_doc->GetEditTarget()) {
    cTool::DrawObject(target, object);
    return;
  }
  DrawTargetWithStroke(target, object, EraseBlendMode(), std::uint8_t(m_brush.Color >> 24));
}

bool cEraseTool::OnLButtonUp(std::uint32_t keys, cPoint& client) {
  cPoint point = ToCanvas(client, kMouseControl, false);
  client = point;
  // Done before the early return, so the panels become opaque again even when no drag was running.
  if (PaintToolHooks().setFloatingPanelsOpaque) PaintToolHooks().setFloatingPanelsOpaque(true);
  if (!m_doc || !m_drag.active) return m_view != nullptr;
  EndDrag();
  m_doc->CommitStroke(m_strokeRect, Text(IDS_ACTION_ERASER), EraseBlendMode(), std::uint8_t(m_brush.Color >> 24),
                      true);
  // Emptied only after the commit has used it; the next stroke collects its own area from nothing.
  m_strokeRect = {};
  Update(0x4, true);
  return true;
}

bool cEraseTool::OnSetCursor(void*, std::uint32_t, std::uint32_t) {
  GetToolHost().SetCursor(kCursorEraser);
  return true;
}

// --- clone brush ---

cCloneBrushTool::cCloneBrushTool() {
  m_brush.Color = 0xFFFFFFFFu;
  m_brush.BrushType = 0;
  m_brush.dynamics = 0;
  RebuildTips();
}

// A zero offset means that none is fixed yet, and the marker stays on the chosen source. Otherwise
// it keeps its distance from the pointer: with source (100, 50) and a first press at (130, 70) the
// offset is (-30, -20), so a pointer at (140, 70) puts it at (110, 50).
cPoint cCloneBrushTool::MarkerPosition() const {
  if (m_offset.x != 0 || m_offset.y != 0) return {m_drag.current.x + m_offset.x, m_drag.current.y + m_offset.y};
  return m_source;
}

// Draws straight onto the view, outside the normal paint. The marker is an XOR, so a second call
// at an unchanged position takes it off again; calls have to be paired around whatever moves
// m_drag.current.
void cCloneBrushTool::DrawSourceMarker() {
  if (!m_view || !m_doc || !m_hasSource || m_sourceState == 0) return;
  const cPoint at = MarkerPosition();
  const cCoordMapping mapping = m_view->GetToolMapping();
  const cPoint client{mapping.CanvasToClientX(at.x), mapping.CanvasToClientY(at.y)};
  if (drawMarker)
    drawMarker(client);
  else
    DrawCloneMarkerOnView(*m_view, client);
}

cPaintOverlay cCloneBrushTool::Overlay(const cCoordMapping& mapping) {
  cPaintOverlay out;
  if (!m_drag.active) {
    m_outlineRect = BrushOutlineAround(m_drag.current, m_brush.Diameter);
    out.outline = true;
    out.outlineRect = mapping.CanvasToClient(m_outlineRect);
    out.outlineColor = 0xFFFFFFFFu;
  }
  // During a painting stroke the mouse handlers draw the marker themselves with DrawSourceMarker;
  // adding it here as well would cancel their XOR.
  if (m_view && m_doc && m_hasSource && m_sourceState != 0 && !(m_drag.active && m_painting)) {
    const cPoint at = MarkerPosition();
    out.marker = true;
    out.markerAt = {mapping.CanvasToClientX(at.x), mapping.CanvasToClientY(at.y)};
  }
  return out;
}

bool cCloneBrushTool::OnLButtonDown(std::uint32_t keys, cPoint& client) {
  if (!m_view || !m_doc) return false;
  auto* image = dynamic_cast<Morlaven::cMvImage*>(m_doc->GetCurrentObject());
  // A locked image swallows the press without painting, while a locked background still lets it
  // through.
  if (image && image->locked && !dynamic_cast<Morlaven::cMvBackground*>(image)) return true;
  const bool alt = GetToolHost().IsKeyDown(kKeyMenu);
  // The source state is 0 while no source is in force or Alt is held, 1 when a source is chosen
  // but its offset is open, and 2 once a stroke has fixed the offset. Later strokes in state 2
  // keep that offset, so the source travels along with the brush.
  if (m_sourceState != 0 && !alt) {
    const cPoint canvas = ToCanvas(client, kMouseControl, false);
    if (m_sourceState == 1) {
      m_offset = {m_source.x - canvas.x, m_source.y - canvas.y};
      // A stroke started on the source itself fixes nothing: the next one does.
      m_sourceState = (m_offset.x != 0 || m_offset.y != 0) ? 2 : 1;
    } else {
      DrawSourceMarker();
    }
    // Set before the repaint below, since Overlay tests it to leave out the marker.
    m_painting = true;
    cBrushTool::OnLButtonDown(keys, client);
    m_view->UpdateToolWindow();
    return true;
  }
  // With Alt down or no source, the press starts picking a source. It begins a bare drag instead
  // of calling the brush's handler, so no stroke is started; the release takes the point.
  m_sourceState = 0;
  m_painting = false;
  const cPoint canvas = ToCanvas(client, kMouseControl, false);
  client = canvas;
  BeginDrag(canvas);
  return true;
}

bool cCloneBrushTool::OnMouseMove(std::uint32_t keys, cPoint& client) {
  if (!m_view || !m_doc) return false;
  // While a source is being picked nothing is painted; only the surroundings of the old and new
  // pointer positions are redrawn.
  if (m_drag.active && !m_painting) {
    const cPoint old = m_drag.current;
    const cPoint canvas = ToCanvas(client, kMouseControl, false);
    client = canvas;
    m_drag.current = canvas;
    cRect a = Around(old, old, m_margin.x, m_margin.y), b = Around(canvas, canvas, m_margin.x, m_margin.y);
    InvalidateRects(a, cRect(), false);
    InvalidateRects(b, cRect(), false);
    return true;
  }
  if (m_drag.active) {
    // Lifts the marker that the previous move left. The brush then moves and the view repaints
    // before the marker is drawn anew, so the XOR lands on current pixels.
    DrawSourceMarker();
    cBrushTool::OnMouseMove(keys, client);
    m_view->UpdateToolWindow();
    DrawSourceMarker();
    return true;
  }
  // Read on both sides of the base call, because the marker may follow the pointer; the old and
  // the new place both need redrawing.
  const cPoint before = MarkerPosition();
  cBrushTool::OnMouseMove(keys, client);
  if (m_hasSource && m_sourceState != 0) {
    const cPoint after = MarkerPosition();
    cRect a = Around(before, before, m_margin.x, m_margin.y), b = Around(after, after, m_margin.x, m_margin.y);
    InvalidateRects(a, cRect(), false);
    InvalidateRects(b, cRect(), false);
  }
  return true;
}

bool cCloneBrushTool::OnLButtonUp(std::uint32_t keys, cPoint& client) {
  if (!m_view || !m_doc) return false;
  if (!m_drag.active) return true;
  // End of a pick: the release point becomes the source and the old offset is dropped, so the next
  // press fixes a new one.
  if (!m_painting) {
    m_source = ToCanvas(client, kMouseControl, false);
    client = m_source;
    m_hasSource = true;
    m_offset = {};
    m_sourceState = 1;
    m_painting = true;
    EndDrag();
    return true;
  }
  DrawSourceMarker();
  // An XOR plus partly painted over during the stroke leaves a trace: the next paint clears it.
  const cPoint at = MarkerPosition();
  // One pixel wider than the margin used while hovering.
  cRect markerArea = Around(at, at, m_margin.x + 1, m_margin.y + 1);
  InvalidateRects(markerArea, cRect(), false);
  EndDrag();
  m_doc->CommitStroke(m_strokeRect, Text(IDS_ACTION_CLONE_BRUSH), blendMode, std::uint8_t(m_brush.Color >> 24),
                      true);
  m_strokeRect = {};
  Update(0x4, true);
  return true;
}

bool cCloneBrushTool::OnSetCursor(void*, std::uint32_t, std::uint32_t) {
  auto* image = m_doc ? dynamic_cast<Morlaven::cMvImage*>(m_doc->GetCurrentObject()) : nullptr;
  if (image && image->locked && !dynamic_cast<Morlaven::cMvBackground*>(image))
    GetToolHost().SetCursor(kCursorLocked);
  else
    GetToolHost().SetCursor(m_sourceState != 0 ? kCursorBrush : kSystemCross);
  return true;
}

// Alt only suspends the source: the state goes to 0, which hides the marker and shows the cross,
// while source and offset are kept for OnSysKeyUp.
bool cCloneBrushTool::OnSysKeyDown(std::uint32_t key, std::uint32_t, std::uint32_t) {
  if (key != kKeyMenu) return false;
  m_sourceState = 0;
  OnSetCursor(nullptr, 0, 0);
  if (m_view) m_view->InvalidateToolWindow(nullptr, false);
  return true;
}

bool cCloneBrushTool::OnSysKeyUp(std::uint32_t key, std::uint32_t, std::uint32_t) {
  if (key != kKeyMenu) return false;
  // Works the state out again from what was kept. After a pick made under Alt the offset is zero,
  // giving 1; with an untouched offset it returns to 2; without a source it stays 0.
  if (m_hasSource) m_sourceState = (m_offset.x != 0 || m_offset.y != 0) ? 2 : 1;
  OnSetCursor(nullptr, 0, 0);
  if (m_view) m_view->InvalidateToolWindow(nullptr, false);
  return true;
}

// Paints one piece of the stroke into the document's stroke picture, with the brush reading from
// the target's own pixels. The target itself is not written here; OnLButtonUp commits the stroke.
void cCloneBrushTool::PaintSegment(cPointF& last, cPointF from, cPoint to, bool includeStart) {
  // Set ahead of the early returns, so the caller gets the new end point even if nothing is
  // painted.
  last = {float(to.x), float(to.y)};
  if (!m_doc) return;
  auto* target = dynamic_cast<Morlaven::cMvPicture*>(m_doc->GetEditTarget());
  Painter::cPicture& stroke = m_doc->GetStrokePicture();
  if (!target || stroke.IsEmpty()) return;
  // The dabs read a copy, so a source overlapping the stroke reads the pixels of before it.
  const cPoint origin = PictureOrigin(*target);
  m_brush.cloneSource = &target->picture;
  // Turns the canvas offset into one that leads to the target's pixels. With offset (-30, -20) and
  // origin (10, 5) it is (-40, -25): canvas point (130, 70) leads to picture pixel (90, 45), which
  // lies at canvas (100, 50).
  m_brush.cloneOffset = {m_offset.x - origin.x, m_offset.y - origin.y};
  Painter::cCanvas canvas(stroke);
  const cPoint start = Floor(from);
  cRect rect = Around(start, to, m_brush.TipWidth() / 2 + 2, m_brush.TipHeight() / 2 + 2);
  const std::int32_t spacing = BrushSpacing(m_brush);
  // The press stamps a single dab. Later segments step along the line, and their running distance
  // lives in the document, so the spacing carries on from one mouse move to the next.
  if (includeStart)
    m_brush.StampSegment(&canvas, last);
  else if (m_brush.SoftEdge)
    Painter::StepAlongLineF(&canvas, from, last, nullptr, m_brush, spacing, &m_doc->DabDistance(), 0);
  else
    Painter::StepAlongLine(&canvas, start, to, m_brush, spacing, &m_doc->DabDistance(), 0);
  // The pointer was lent for this segment only; kept longer, it could outlive the target's
  // picture.
  m_brush.cloneSource = nullptr;
  RectUnionInPlace(rect, m_brush.dirtyRect);
  const std::int32_t d = m_brush.Diameter;
  // Written as -d/2 + d so that odd diameters keep their full width: 25 reaches from -12 to +13.
  RectUnionInPlace(rect, cRect(start.x - d / 2, start.y - d / 2, start.x - d / 2 + d, start.y - d / 2 + d));
  m_brush.SetDabRect(start);
  // Grows over the whole stroke, as the commit on release covers just this area.
  RectUnionInPlace(m_strokeRect, rect);
  InvalidateRects(rect, cRect(), m_markDirty);
}

// --- enhance ---

cEnhanceTool::cEnhanceTool() { SetupRetouchBrush(m_brush); }

Morlaven::cMvPicture* cEnhanceTool::GetPaintTarget() { return m_doc ? m_doc->GetImageTarget(false) : nullptr; }

// Renders the current object in canvas coordinates into the work picture, which the dabs read. For
// blur and smudge it does the same to the stroke picture, overwriting any stroke in it, so it must
// not run in the middle of a stroke.
void cEnhanceTool::PrepareSourcePicture() {
  if (!m_doc) return;
  auto* object = dynamic_cast<Morlaven::cMvPicture*>(m_doc->GetCurrentObject());
  if (!object) return;
  Painter::cPicture& source = m_doc->GetEnhanceWorkPicture();
  if (!source.IsEmpty()) {
    // The object may not cover the whole picture, so remains of an earlier rendering are wiped
    // first.
    source.Fill(0);
    Painter::cCanvas canvas(source);
    object->DrawTransformed(canvas, cMatrix3::Identity(), kReplace, 255);
  }
  if (mode >= 0 && mode < 7 && kEnhanceModes[mode].renderStart) {
    Painter::cPicture& stroke = m_doc->GetStrokePicture();
    if (stroke.IsEmpty()) return;
    stroke.Fill(0);
    Painter::cCanvas canvas(stroke);
    object->DrawTransformed(canvas, cMatrix3::Identity(), kReplace, 255);
  }
}

void cEnhanceTool::Activate() {
  cBrushTool::Activate();
  // A value outside 0 to 6 leaves the current mode alone. The mode has to be settled before the
  // pictures are prepared, which depends on it.
  if (ToolVariants().enhanceMode >= 0 && ToolVariants().enhanceMode <= 6) mode = ToolVariants().enhanceMode;
  PrepareSourcePicture();
}

void cEnhanceTool::Deactivate() {
  cTool::Deactivate();
  if (m_doc) m_doc->ReleaseStrokePicture();
}

void cEnhanceTool::OnDocumentChanged(const void*, std::uint32_t hints, void*) {
  // The dabs read a rendering and not the layer itself, so it is made again when the document
  // reports either of these changes.
  if (hints & (0x400 | 0x20)) PrepareSourcePicture();
}

// Runs the mode's dab along the segment, reading the work picture and writing the stroke picture.
// The layer stays as it is until the commit in OnLButtonUp.
void cEnhanceTool::PaintSegment(cPointF& last, cPointF from, cPoint to, bool includeStart) {
  last = {float(to.x), float(to.y)};
  if (!m_doc || mode < 0 || mode > 6) return;
  if (!dynamic_cast<Morlaven::cMvImage*>(m_doc->GetCurrentObject())) return;
  Painter::cPicture& stroke = m_doc->GetStrokePicture();
  Painter::cPicture& source = m_doc->GetEnhanceWorkPicture();
  if (stroke.IsEmpty() || source.IsEmpty() || m_brush.Tip().IsEmpty()) return;
  // A press clears the stroke picture; blur and smudge work over the layer's rendering.
  if (includeStart && kEnhanceModes[mode].renderStart) PrepareSourcePicture();
  Painter::cCanvas canvas(stroke);
  std::int32_t spacing = BrushSpacing(m_brush);
  std::uint8_t strength = 255;
  // Smudge places its dabs at a spacing of 1 whatever the brush says, and it alone takes its
  // strength from the flow; the other modes run at 255.
  if (mode == 6) {
    spacing = 1;
    // Clamped before the cast, which would otherwise wrap a flow of 300 to 44.
    strength = std::uint8_t(std::clamp(m_brush.Flow, 0, 255));
  }
  cPoint start = Floor(from), end = to;
  // Half the tip on each side plus two pixels of slack, so the repaint covers the dabs at both
  // ends.
  const cRect rect0 = Around(start, to, m_brush.TipWidth() / 2 + 2, m_brush.TipHeight() / 2 + 2);
  Painter::StepDabsAlongLineEx(canvas, start, end, m_brush.Tip(), strength, source, nullptr, kEnhanceModes[mode].dab,
                               spacing, &m_doc->DabDistance(), includeStart ? 1 : 0);
  cRect rect = rect0;
  RectUnionInPlace(m_strokeRect, rect0);
  InvalidateRects(rect, cRect(), m_markDirty);
}

bool cEnhanceTool::OnLButtonUp(std::uint32_t keys, cPoint& client) {
  if (PaintToolHooks().setFloatingPanelsOpaque) PaintToolHooks().setFloatingPanelsOpaque(true);
  if (!m_view || !m_doc) return false;
  client = ToCanvas(client, keys, true);
  if (!m_drag.active) return true;
  EndDrag();
  // The clamp keeps the table index valid even for a mode outside 0 to 6, for which PaintSegment
  // has painted nothing.
  const cEnhanceMode& m = kEnhanceModes[std::clamp(mode, 0, 6)];
  m_doc->CommitStroke(m_strokeRect, Text(IDS_ACTION_BRUSH), m.blend, std::uint8_t(m_brush.Color >> 24), m.clear);
  m_strokeRect = {};
  // The commit may have changed the layer, so the renderings are refreshed for the next stroke;
  // otherwise its dabs would read the old pixels.
  PrepareSourcePicture();
  Update(0x4, true);
  return true;
}

void cEnhanceTool::DrawObject(Painter::cCanvas& target, Morlaven::cMvObject& object) {
  if (!m_doc || !m_drag.active || &object != m_doc->GetCurrentObject()) {
    cTool::DrawObject(target, object);
    return;
  }
  const cEnhanceMode& m = kEnhanceModes[std::clamp(mode, 0, 6)];
  // For blur and smudge the stroke picture already holds the layer's rendering, so it is mixed
  // with the layer; the other modes use the tool's own blend mode.
  DrawTargetWithStroke(target, object, m.renderStart ? kMix : blendMode, std::uint8_t(m_brush.Color >> 24));
}

bool cEnhanceTool::OnSetCursor(void* window, std::uint32_t hitTest, std::uint32_t message) {
  if (!GetPaintTarget()) {
    GetToolHost().SetCursor(kCursorLocked);
    return true;
  }
  return cBrushTool::OnSetCursor(window, hitTest, message);
}

// --- restore ---

cRestoreTool::cRestoreTool() { SetupRetouchBrush(m_brush); }

void cRestoreTool::Activate() {
  cBrushTool::Activate();
  if (ToolVariants().restoreMode == 0 || ToolVariants().restoreMode == 1) mode = ToolVariants().restoreMode;
}

Morlaven::cMvPicture* cRestoreTool::GetPaintTarget() { return m_doc ? m_doc->GetImageTarget(false) : nullptr; }

bool cRestoreTool::OnSetCursor(void* window, std::uint32_t hitTest, std::uint32_t message) {
  if (!GetPaintTarget()) {
    GetToolHost().SetCursor(kCursorLocked);
    return true;
  }
  return cBrushTool::OnSetCursor(window, hitTest, message);
}

// Mode 0 runs the red-eye dab over the target's pixels at once. The other mode only lays the brush
// tip into the stroke picture as a mask of the scratch, which OnLButtonUp later fills with
// repaired pixels.
void cRestoreTool::PaintSegment(cPointF& last, cPointF from, cPoint to, bool includeStart) {
  last = {float(to.x), float(to.y)};
  if (!m_doc) return;
  auto* target = dynamic_cast<Morlaven::cMvPicture*>(m_doc->GetEditTarget());
  Painter::cPicture& stroke = m_doc->GetStrokePicture();
  const Painter::cPicture& tip = m_brush.Tip();
  if (!target || stroke.IsEmpty() || tip.IsEmpty()) return;
  Painter::cCanvas canvas(stroke);
  const std::int32_t spacing = BrushSpacing(m_brush);
  cPoint start = Floor(from), end = to;
  const cRect rect0 = Around(start, to, tip.width / 2 + 2, tip.height / 2 + 2);
  if (mode == 0) {
    const cPoint origin = PictureOrigin(*target);
    // Leads from canvas to picture coordinates: with an origin of (10, 5), canvas point (30, 25)
    // is picture pixel (20, 20).
    const cPoint offset{-origin.x, -origin.y};
    Painter::StepDabsAlongLineEx(canvas, start, end, tip, std::uint8_t(std::clamp(m_brush.Flow, 0, 255)),
                                 target->picture, &offset, &Painter::cCanvas::RedEyeDab, spacing, &m_doc->DabDistance(),
                                 includeStart ? 1 : 0);
  } else if (includeStart) {
    // The press puts one tip centred on the point; for a tip 9 wide its left edge lies 4 pixels to
    // the left.
    canvas.Blend({to.x - tip.width / 2, to.y - tip.height / 2}, tip, {0, 0, tip.width, tip.height}, 0, 255);
  } else {
    Painter::StepDabsAlongLine(canvas, start, end, tip, &Painter::cCanvas::DrawPicture, spacing,
                               &m_doc->DabDistance());
  }
  cRect rect = rect0;
  RectUnionInPlace(m_strokeRect, rect0);
  InvalidateRects(rect, cRect(), m_markDirty);
}

// Ends the stroke. For scratch removal the painted mask is first turned into the repair: the layer
// under it is rendered, median filtered and copied back into the stroke picture, which is then
// committed like any other stroke.
bool cRestoreTool::OnLButtonUp(std::uint32_t keys, cPoint& client) {
  if (PaintToolHooks().setFloatingPanelsOpaque) PaintToolHooks().setFloatingPanelsOpaque(true);
  if (!m_view || !m_doc) return false;
  client = ToCanvas(client, keys, true);
  if (!m_drag.active) return true;
  EndDrag();
  Painter::cPicture& stroke = m_doc->GetStrokePicture();
  auto* graphic = dynamic_cast<Morlaven::cMvGraphic*>(m_doc->GetEditTarget());
  bool commit = mode == 0 || mode == 1;
  if (mode == 1 && !graphic) {
    // A mask or the quick mask has no pixels to repair: the white scratch
    // mask itself must not land in it.
    commit = false;
    // This path skips CommitStroke, so the mask is wiped here; left behind, it would still be in
    // the stroke picture.
    if (!RectIsEmpty(m_strokeRect)) stroke.FillRect(m_strokeRect, 0);
  }
  if (mode == 1 && graphic && !stroke.IsEmpty()) {
    if (cMvDocHost* host = GetDocHost()) host->BeginWaitCursor();
    cRect bounds;
    // Limits the costly rendering and filtering to the part of the canvas that was painted on.
    stroke.GetContentBounds(bounds, {0, 0, stroke.width, stroke.height}, 0);
    Painter::cPicture rendered, median;
    if (!RectIsEmpty(bounds) && rendered.Create32(bounds.Width(), bounds.Height()) &&
        median.Create32(bounds.Width(), bounds.Height())) {
      rendered.Fill(0);
      median.Fill(0);
      cRect own = graphic->GetLocalRect();
      const cPoint at = graphic->transform.position;
      // Moves the object's local rectangle to its place on the canvas, where it can be compared
      // with the painted bounds.
      own = {own.left + at.x, own.top + at.y, own.right + at.x, own.bottom + at.y};
      cRect overlap;
      RectIntersect(own, overlap, bounds);
      if (!RectIsEmpty(overlap)) {
        Painter::cCanvas canvas(rendered);
        // Shifts the corner of the bounds to (0, 0), so pixel (x, y) of the small pictures matches
        // stroke pixel (bounds.left + x, bounds.top + y) in the loop below.
        graphic->DrawTransformed(canvas, cMatrix3::Translation(-float(bounds.left), -float(bounds.top)), kReplace,
                                 255);
      }
      Morlaven::cMedianFilter filter;
      // Twice the radius plus one gives an odd window with a middle pixel: radius 3 makes 7.
      filter.size = 2 * MedianRadius(m_brush.Diameter) + 1;
      cMvFilterProgress progress;
      const cRect whole{0, 0, rendered.width, rendered.height};
      filter.Apply(median, rendered, whole, whole, progress);
      for (std::int32_t y = 0; y < median.height; ++y) {
        std::uint8_t* s = stroke.PixelAt(bounds.left, bounds.top + y);
        const std::uint8_t* m = median.Row(y);
        for (std::int32_t x = 0; x < median.width; ++x, s += 4, m += 4) {
          s[0] = m[0];
          s[1] = m[1];
          s[2] = m[2];
          // The mask's alpha is scaled by the filtered alpha, so soft brush edges survive and
          // transparent parts of the layer stay transparent. A mask of 128 over alpha 200 gives
          // 100.
          s[3] = std::uint8_t(std::uint32_t(m[3]) * s[3] / 255);
        }
      }
    }
    if (cMvDocHost* host = GetDocHost()) host->EndWaitCursor();
  }
  if (commit)
    m_doc->CommitStroke(m_strokeRect, Text(mode == 0 ? IDS_ACTION_REDEYE_REMOVAL : IDS_ACTION_SCRATCH_REMOVAL),
                        blendMode, std::uint8_t(m_brush.Color >> 24), true);
  m_strokeRect = {};
  Update(0x400, false);
  return true;
}

void cRestoreTool::DrawObject(Painter::cCanvas& target, Morlaven::cMvObject& object) {
  if (!m_doc || !m_drag.active || &object != m_doc->GetEditTarget()) {
    cTool::DrawObject(target, object);
    return;
  }
  // Shown at half strength while dragging, 127 for a colour byte of 255, so the layer shows
  // through the stroke; the commit uses the full byte.
  DrawTargetWithStroke(target, object, blendMode, std::uint8_t((m_brush.Color >> 24) / 2));
}
