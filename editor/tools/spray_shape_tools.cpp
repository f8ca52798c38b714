// The spray and the stock-shape tools.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "document/picture_object.h"
#include "editor/doc.h"
#include "editor/tools/paint_tools.h"
#include "foundation/matrix.h"
#include "foundation/text_table.h"
#include "raster/canvas.h"
#include "resources/resource_ids.h"

namespace {

// Windows virtual key codes; 219 and 221 are the square bracket keys on a US keyboard.
constexpr std::uint32_t kKeyShift = 16, kKeyControl = 17, kKeyEscape = 27, kKeyOpen = 219, kKeyClose = 221;
constexpr std::int32_t kSystemCross = 32515;
// The shape goes over a cleared area, where Normal gives what a copy would.
constexpr std::int32_t kOverCleared = 0;

// Coordinates are added up in 64 bits and brought back here, so a sum beyond the 32-bit range
// stops at its limit instead of wrapping round.
std::int32_t Clamp32(std::int64_t v) { return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); }

// Spans two points given in either order and grows the result by g on each side. No extra pixel is
// added at the right and bottom, so g has to allow for it: (10, 10) twice with g = 3 gives 7 to
// 13.
cRect Around(cPoint a, cPoint b, std::int64_t g) {
  return {Clamp32(std::int64_t(std::min(a.x, b.x)) - g), Clamp32(std::int64_t(std::min(a.y, b.y)) - g),
          Clamp32(std::int64_t(std::max(a.x, b.x)) + g), Clamp32(std::int64_t(std::max(a.y, b.y)) + g)};
}

// Gives an empty string in place of null, so callers can build a std::u16string from the result,
// which must not be done from a null pointer.
const char16_t* Text(std::int32_t id) {
  const char16_t* text = g_language ? GetUIText(id) : nullptr;
  return text ? text : u"";
}

// Null stands for no region to apply, either because it is empty or because it has no data.
// Otherwise the pointer refers to the document's own mask and is not to be kept.
const Painter::cRegionMask* RegionOf(cMvDoc& doc) {
  const Painter::cRegionMask& region = doc.GetRegion();
  return !region.empty && region.HasData() ? &region : nullptr;
}

// Blend mode and opacity of the brush tool, which spray and shape commit with.
std::int32_t BrushBlend() { return PaintToolHooks().brushTool ? PaintToolHooks().brushTool->blendMode : 0; }
// The opacity is the top byte of the brush colour: 0x80FF0000 gives 128. Without a brush tool it
// is fully opaque. The shape tool takes just the blend mode from the brush and commits with 255.
std::uint8_t BrushOpacity() {
  return PaintToolHooks().brushTool ? std::uint8_t(PaintToolHooks().brushTool->Brush().Color >> 24) : 255;
}

void SetCapture(cTool& tool, bool on) {
  if (PaintToolHooks().capture) PaintToolHooks().capture(tool, on);
}

cPoint MapClient(cToolView* view, const cPoint& client) {
  cPoint canvas = client;
  if (view) view->GetToolMapping().MapPoint(canvas, client, false);
  return canvas;
}

}  // namespace

// --- spray ---

void cSprayTool::Activate() {
  cTool::Activate();
  m_strokeRect = {};
}

// Half the size plus one pixel of margin: a size of 20 reaches 11 pixels from the point.
void cSprayTool::GetDabRect(cRect& out, cPoint point) { out = Around(point, point, spray.size / 2 + 1); }

// Sets about one dab per pixel of length and leaves out the end point, which is the start of the
// next piece and would otherwise be sprayed twice. From (0, 0) to (3, 4) n is 5, and the dabs fall
// on (0, 0), (0, 0), (1, 1), (1, 2) and (2, 3). The minimum of 1 gives a line of no length one
// dab, which the timer relies on.
void cSprayTool::SprayLine(Painter::cPicture& stroke, cPoint from, cPoint to) {
  const std::int64_t dx = std::int64_t(to.x) - from.x, dy = std::int64_t(to.y) - from.y;
  const std::int64_t n = std::max<std::int64_t>(1, std::int64_t(std::sqrt(double(dx) * dx + double(dy) * dy)));
  for (std::int64_t i = 0; i < n; ++i)
    Morlaven::DrawSprayDab(stroke, {Clamp32(from.x + dx * i / n), Clamp32(from.y + dy * i / n)}, spray);
}

void cSprayTool::PaintLine(cPoint from, cPoint to, bool) {
  if (!m_doc) return;
  Painter::cPicture& stroke = m_doc->GetStrokePicture();
  if (stroke.IsEmpty()) return;
  SprayLine(stroke, from, to);
  // Softness widens the area to repaint: size 40 and softness 100 give (40 + 20) / 2 + 2 = 32
  // pixels on each side.
  const std::int64_t g = (std::int64_t(spray.size) + std::int64_t(spray.size) * spray.softness / 200) / 2 + 2;
  cRect rect = Around(from, to, g);
  // Collects the area of the whole stroke, which CommitSpray later hands to the document.
  RectUnionInPlace(m_strokeRect, rect);
  InvalidateRects(rect, cRect(), true);
}

// A floating picture is dropped before the paint target is asked for. If there is no target, the
// method returns without starting a drag, and OnLButtonDown sees that from m_drag.active.
void cSprayTool::BeginSpray(cPoint point) {
  if (!m_doc) return;
  if (!m_doc->GetFloatingPicture().IsEmpty()) m_doc->DropFloatingPicture(true, Text(IDS_ACTION_COPY));
  if (!m_doc->GetPaintTarget(true)) return;
  m_strokeRect = {point.x, point.y, point.x, point.y};
  cRect old = m_outlineRect;
  InvalidateRects(old, cRect(), false);
  m_outlineRect = {point.x, point.y, point.x, point.y};
  m_drag.active = 1;
  m_drag.start = m_drag.current = point;
  m_drag.moved = 0;
  SetCapture(*this, true);
  // Sprays at once, so that a short click leaves a dab without waiting for the timer.
  PaintLine(point, point, true);
}

// Writes the canvas point back into client for the caller, as the other mouse methods here do. A
// press on an image that cannot be painted still counts as handled.
bool cSprayTool::OnLButtonDown(std::uint32_t, cPoint& client) {
  if (!m_view || !m_doc) return false;
  const cPoint point = MapClient(m_view, client);
  client = point;
  if (!CanPaintCurrentImage()) return true;
  BeginSpray(point);
  if (m_drag.active) m_view->SetToolTimer(kSprayTimer, 30);
  return true;
}

bool cSprayTool::OnTimer(std::uint32_t id) {
  if (id == kSprayTimer) {
    // Start and end are the same point, so a tick adds one dab and the paint builds up while the
    // mouse stands still.
    if (m_drag.active) PaintLine(m_drag.current, m_drag.current, true);
    return true;
  }
  if (id == kAutoScrollTimer) {
    if (m_drag.active) AutoScroll();
    return true;
  }
  return false;
}

bool cSprayTool::OnMouseMove(std::uint32_t keys, cPoint& client) {
  if (!m_view || !m_doc) return false;
  cPoint point = MapClient(m_view, client);
  if (keys & kMouseShift) {
    // Shift locks the stroke to the axis that moved farther, and the lock holds until a move
    // arrives without Shift. From (10, 10) to (14, 11) dx is 4 and dy is 1, so y stays at 10.
    // Equal distances leave the choice open for the next move.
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
  if (m_drag.active) {
    PaintLine(m_drag.current, point, false);
  } else {
    cRect a, b;
    GetDabRect(a, m_drag.current);
    GetDabRect(b, point);
    // Without a drag only the brush outline moves, so the area around both its old and its new
    // position is repainted.
    RectUnionInPlace(a, b);
    InvalidateRects(a, cRect(), false);
    m_outlineRect = {};
  }
  if (point != m_drag.current) m_drag.moved = 1;
  // Updated after the painting, since PaintLine needs the previous point as its start. It holds
  // the locked point, which keeps the fixed coordinate constant from move to move.
  m_drag.current = point;
  client = point;
  return true;
}

// Ends the drag first, so that DrawObject stops laying the stroke over a picture it is about to
// become part of. The area is emptied after the commit, or the next stroke could take this one's
// along.
void cSprayTool::CommitSpray(cPoint) {
  m_drag.active = 0;
  SetCapture(*this, false);
  if (m_view) m_view->KillToolTimer(kAutoScrollTimer);
  if (!m_doc) return;
  m_doc->CommitStroke(m_strokeRect, Text(IDS_ACTION_DRAW), BrushBlend(), BrushOpacity(), true);
  m_strokeRect = {};
  m_doc->UpdateAllViews(dynamic_cast<Pattern::cView*>(m_view), 0x404, nullptr);
}

bool cSprayTool::OnLButtonUp(std::uint32_t, cPoint& client) {
  if (!m_view || !m_doc) return false;
  const cPoint point = MapClient(m_view, client);
  client = point;
  if (!m_drag.active) return true;
  m_view->KillToolTimer(kSprayTimer);
  CommitSpray(point);
  return true;
}

// During a drag the paint is still in the stroke picture, so the edit target is drawn with that
// laid over it, using the blend mode and opacity that CommitSpray passes on. Other objects, and
// drawing outside a drag, go to the base class.
void cSprayTool::DrawObject(Painter::cCanvas& target, Morlaven::cMvObject& object) {
  auto* picture = dynamic_cast<Morlaven::cMvPicture*>(&object);
  if (!m_doc || !m_drag.active || &object != m_doc->GetEditTarget() || !picture) {
    cTool::DrawObject(target, object);
    return;
  }
  DrawGraphicWithOverlay(target, *picture, m_doc->GetStrokePicture(), cMatrix3::Identity(), BrushBlend(), BrushOpacity(),
                         RegionOf(*m_doc));
}

cPaintOverlay cSprayTool::Overlay(const cCoordMapping& mapping) const {
  cPaintOverlay out;
  out.outline = true;
  out.outlineRect = mapping.CanvasToClient(BrushOutlineAround(m_drag.current, spray.size));
  const cBrushTool* brush = PaintToolHooks().brushTool;
  out.outlineColor = brush ? const_cast<cBrushTool*>(brush)->Brush().Color : spray.color;
  return out;
}

bool cSprayTool::OnSetCursor(void*, std::uint32_t, std::uint32_t) {
  GetToolHost().SetCursor(kCursorSpray);
  return true;
}

bool cSprayTool::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  cToolHost& host = GetToolHost();
  if (key == kKeyEscape) {
    host.ChangeTool(ID_TOOL_SELECT);
    host.UpdateCommandUI();
    return true;
  }
  // The opening key lowers the brush value and the closing key raises it, by 1 or with Shift by
  // 10. The key counts as handled even when no hook is set.
  if (key == kKeyOpen || key == kKeyClose) {
    const std::int32_t step = host.IsKeyDown(kKeyShift) ? 10 : 1;
    if (PaintToolHooks().adjustBrushValue) PaintToolHooks().adjustBrushValue(key == kKeyOpen ? -step : step);
    return true;
  }
  return cTool::OnKeyDown(key, repeat, flags);
}

// --- shapes ---

cShapeTool::cShapeTool() {
  shapeTemplate.shapeKind = 0;
  shapeTemplate.cornerCount = 3;
  shapeTemplate.innerRatio = 0.5f;
  shapeTemplate.cornerRadius = {0.2f, 0.2f};
  shapeTemplate.relativeCorners = 1;
}

void cShapeTool::Activate() {
  cTool::Activate();
  m_strokeRect = {};
  const cToolVariants& v = ToolVariants();
  // A kind outside 0 to 5 is ignored and the previous one stays. The corner count is taken over
  // for polygon and star, kinds 3 and 4, alone.
  if (v.shapeKind >= 0 && v.shapeKind <= 5) shapeTemplate.shapeKind = v.shapeKind;
  polygonSides = v.polygonCorners;
  starPoints = v.starPoints;
  if (v.shapeKind == 3 || v.shapeKind == 4) shapeTemplate.cornerCount = v.cornerCount;
}

// Shift makes the box square by stretching the shorter side to the longer one, in the direction of
// the drag; a side of 0 goes to the positive. Control makes start the centre. From (0, 0) to (-30,
// 10), Shift gives the corner (-30, 30), and Control with it gives (-30, -30) to (30, 30).
void cShapeTool::DragBox(cPoint start, cPoint point, bool shift, bool control, cPoint& from, cPoint& to) {
  std::int64_t dx = std::int64_t(point.x) - start.x, dy = std::int64_t(point.y) - start.y;
  if (shift) {
    const std::int64_t ax = std::abs(dx), ay = std::abs(dy);
    if (ax < ay)
      dx = dx < 0 ? -ay : ay;
    else
      dy = dy < 0 ? -ax : ax;
  }
  if (control) {
    from = {Clamp32(start.x - std::abs(dx)), Clamp32(start.y - std::abs(dy))};
    to = {Clamp32(start.x + std::abs(dx)), Clamp32(start.y + std::abs(dy))};
  } else {
    from = start;
    to = {Clamp32(start.x + dx), Clamp32(start.y + dy)};
  }
}

void cShapeTool::PaintLine(cPoint a, cPoint b, bool) {
  const cPoint lo{std::min(a.x, b.x), std::min(a.y, b.y)}, hi{std::max(a.x, b.x), std::max(a.y, b.y)};
  // A box without width or height is not rendered: the stroke picture, m_shapeRect and the
  // template's size keep their earlier values.
  if (lo.x == hi.x || lo.y == hi.y) {
    shapeTemplate.BuildOutline();
    return;
  }
  shapeTemplate.SetPosition(lo.x, lo.y);
  shapeTemplate.size = {float(std::int64_t(hi.x) - lo.x), float(std::int64_t(hi.y) - lo.y)};
  shapeTemplate.BuildOutline();
  const cPaintToolHooks& hooks = PaintToolHooks();
  // Margin for the grid step and the stroke, which reaches beyond the box. A grid of 20 divided by
  // 4 adds 5, and a stroke 6 wide adds 1 + 3 = 4, or 9 for a star, whose points stick out farther.
  // The test for 0 guards the division.
  std::int64_t grow = hooks.gridDivision != 0 ? hooks.gridSize / hooks.gridDivision : 0;
  if (shapeTemplate.strokeEnabled) {
    const double w = shapeTemplate.stroke.width;
    grow += shapeTemplate.shapeKind == Morlaven::cMvStockShape::Star ? std::int64_t(w * 1.5)
                                                                      : 1 + std::int64_t(w / 2.0);
  }
  const cRect area = Around(lo, hi, grow);
  shapeTemplate.RenderShape();
  if (m_doc) {
    Painter::cPicture& stroke = m_doc->GetStrokePicture();
    if (!stroke.IsEmpty()) {
      cRect clear = area;
      // The previous rendering is wiped along with the new area, because the box may have shrunk
      // or flipped since. The extra pixel takes in the edges, and the result is clipped to the
      // picture before it is filled.
      RectUnionInPlace(clear, m_shapeRect);
      clear = {clear.left - 1, clear.top - 1, clear.right + 1, clear.bottom + 1};
      RectIntersectInPlace(clear, {0, 0, stroke.width, stroke.height});
      if (!RectIsEmpty(clear)) stroke.FillRect(clear, 0);
      Painter::cCanvas canvas(stroke);
      shapeTemplate.DrawTransformed(canvas, cMatrix3::Identity(), kOverCleared, 255);
    }
  }
  // The old rectangle has to be repainted before m_shapeRect is overwritten, or the larger shape
  // from the last move could stay on screen.
  cRect old = m_shapeRect, now = area;
  InvalidateRects(old, cRect(), true);
  InvalidateRects(now, cRect(), true);
  m_shapeRect = area;
  // Grows over the whole drag and does not shrink with the box; CommitStroke gets it at the
  // release.
  RectUnionInPlace(m_strokeRect, area);
}

// Works from the stored start and current point, so a change of Shift or Control can be shown
// without a mouse move.
void cShapeTool::RenderBox(bool shift, bool control) {
  cPoint from, to;
  DragBox(m_drag.start, m_drag.current, shift, control, from, to);
  PaintLine(from, to, false);
}

bool cShapeTool::OnLButtonDown(std::uint32_t keys, cPoint& client) {
  if (!m_view || !m_doc) return false;
  cPoint point = MapClient(m_view, client);
  if (!(keys & kMouseControl) && PaintToolHooks().snapPoint) PaintToolHooks().snapPoint(point);
  client = point;
  // Quick mask mode paints even when objects are to be made. A paint target is needed only for
  // painting, so object mode goes on without one.
  const bool paint = !objectMode || m_doc->IsQuickMaskMode();
  if (paint && (!CanPaintCurrentImage() || !m_doc->GetPaintTarget(true))) return true;
  m_strokeRect = {point.x, point.y, point.x, point.y};
  shapeTemplate.SetPosition(point.x, point.y);
  shapeTemplate.size = {0.0f, 0.0f};
  cRect old = m_shapeRect;
  InvalidateRects(old, cRect(), false);
  m_drag.active = 1;
  m_drag.start = m_drag.current = point;
  m_drag.moved = 0;
  SetCapture(*this, true);
  m_view->SetToolTimer(kAutoScrollTimer, 100);
  m_shapeRect = {};
  // Start and end coincide, so this builds the outline and renders nothing; the first rendering
  // waits for a box with both width and height.
  PaintLine(point, point, false);
  return true;
}

bool cShapeTool::OnMouseMove(std::uint32_t keys, cPoint& client) {
  if (!m_view || !m_doc) return false;
  cPoint point = MapClient(m_view, client);
  if (!(keys & kMouseControl) && PaintToolHooks().snapPoint) PaintToolHooks().snapPoint(point);
  client = point;
  if (point != m_drag.current) m_drag.moved = 1;
  m_drag.current = point;
  if (m_drag.active) RenderBox(keys & kMouseShift, keys & kMouseControl);
  return true;
}

bool cShapeTool::OnLButtonUp(std::uint32_t keys, cPoint& client) {
  if (!m_view || !m_doc) return false;
  cPoint point = MapClient(m_view, client);
  if (!(keys & kMouseControl) && PaintToolHooks().snapPoint) PaintToolHooks().snapPoint(point);
  client = point;
  if (!m_drag.active) return true;
  m_drag.active = 0;
  SetCapture(*this, false);
  m_view->KillToolTimer(kAutoScrollTimer);
  // Compares the release with the press, so a drag that comes back to its starting point makes
  // nothing.
  const bool moved = point != m_drag.start;
  // Set before the last RenderBox, which reads the end point from here.
  m_drag.current = point;
  if (!objectMode || m_doc->IsQuickMaskMode()) {
    if (moved) {
      // Rendered once more, because the release point and keys may differ from those of the last
      // move.
      RenderBox(keys & kMouseShift, keys & kMouseControl);
      m_doc->CommitStroke(m_strokeRect, Text(IDS_ACTION_SHAPE), BrushBlend(), 255, true);
    }
  } else if (moved) {
    // The new object is a copy, so the template stays ready for the next drag. Its position and
    // size are those that the last rendering put into the template.
    auto shape = std::make_unique<Morlaven::cMvStockShape>();
    *shape = shapeTemplate;
    shape->blendMode = BrushBlend();
    static constexpr std::int32_t kNames[] = {IDS_RECTANGLE_DEFAULT_NAME, IDS_CIRCLE_DEFAULT_NAME,
                                              IDS_ROUND_RECTANGLE_DEFAULT_NAME, IDS_POLYGON_DEFAULT_NAME,
                                              IDS_STAR_DEFAULT_NAME, IDS_ARROW_DEFAULT_NAME};
    // Keeps the index inside kNames, which has six entries in the order of the shape kinds.
    const std::int32_t kind = std::clamp(shapeTemplate.shapeKind, 0, 5);
    shape->name.Assign(Text(kNames[kind]));
    shape->RenderShape();
    // Measured now because the shape is moved into the list below and the pointer is null after
    // that.
    const cRect bounds = shape->GetBounds(true);
    std::u16string label = Text(IDS_ACTION_NEW_FRONT);
    label += Text(kNames[kind]);
    std::vector<std::unique_ptr<Morlaven::cMvObject>> objects;
    objects.push_back(std::move(shape));
    m_doc->InsertObject(m_doc->GetCurrentObject(), std::move(objects), label.c_str(), false);
    m_doc->AddDirtyRect(bounds);
  }
  // The last rendering must not ride along into a later spray or shape stroke.
  Painter::cPicture& stroke = m_doc->GetStrokePicture();
  cRect clear = m_shapeRect;
  clear = {clear.left - 1, clear.top - 1, clear.right + 1, clear.bottom + 1};
  RectIntersectInPlace(clear, {0, 0, stroke.width, stroke.height});
  if (!stroke.IsEmpty() && !RectIsEmpty(clear)) stroke.FillRect(clear, 0);
  m_strokeRect = {};
  m_doc->UpdateAllViews(nullptr, 0x34, nullptr);
  return true;
}

bool cShapeTool::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  if (key == kKeyShift || key == kKeyControl) {
    // During a drag, pressing Shift or Control redraws the box at once, with the keys read from
    // the host. Outside a drag they are still reported as handled.
    if (m_drag.active) {
      cToolHost& host = GetToolHost();
      RenderBox(host.IsKeyDown(kKeyShift), host.IsKeyDown(kKeyControl));
    }
    return true;
  }
  cToolHost& host = GetToolHost();
  if (key == kKeyEscape) {
    host.ChangeTool(ID_TOOL_SELECT);
    host.UpdateCommandUI();
    return true;
  }
  if (key == kKeyOpen || key == kKeyClose) {
    const std::int32_t step = host.IsKeyDown(kKeyShift) ? 10 : 1;
    if (PaintToolHooks().adjustBrushValue) PaintToolHooks().adjustBrushValue(key == kKeyOpen ? -step : step);
    return true;
  }
  return cTool::OnKeyDown(key, repeat, flags);
}

bool cShapeTool::OnKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  // A release can share the code for a press because RenderBox is given the present state of the
  // keys and not the one that changed.
  if (key == kKeyShift || key == kKeyControl) return OnKeyDown(key, repeat, flags);
  return cTool::OnKeyUp(key, repeat, flags);
}

// Shows the unfinished shape by laying the stroke picture over the edit target during a drag. A
// layer mask is left to the base class even when it is the edit target.
void cShapeTool::DrawObject(Painter::cCanvas& target, Morlaven::cMvObject& object) {
  auto* picture = dynamic_cast<Morlaven::cMvPicture*>(&object);
  if (!m_doc || !m_drag.active || &object != m_doc->GetEditTarget() || !picture ||
      dynamic_cast<Morlaven::cMvLayerMask*>(&object)) {
    cTool::DrawObject(target, object);
    return;
  }
  DrawGraphicWithOverlay(target, *picture, m_doc->GetStrokePicture(), cMatrix3::Identity(), 0, 255, RegionOf(*m_doc));
}

bool cShapeTool::OnSetCursor(void*, std::uint32_t, std::uint32_t) {
  const std::int32_t kind = shapeTemplate.shapeKind;
  GetToolHost().SetCursor(kind == 0 ? kCursorRect : kind == 1 ? kCursorCircle : kSystemCross);
  return true;
}
