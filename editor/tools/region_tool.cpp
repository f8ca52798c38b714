/*
 * Turns presses, drags and keys into a region mask on the document. A press settles the shape, the
 * combine mode and the drag's start, moves update the rubber band or the point list, and the
 * release, or Enter for a polygon, calls ApplyRegion, which builds a mask, combines it with the
 * region there and records the result. A press can instead drag the region's content or its
 * outline, and both share the drag state and the auto-scroll timer with the shapes. m_chosenMode
 * is the lasting combine mode, m_combineMode the one in force for the current gesture.
 */
#include "editor/tools/region_tool.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "document/picture_object.h"
#include "document/shape.h"
#include "document/text/text.h"
#include "editor/actions/scene_actions.h"
#include "editor/doc.h"
#include "editor/doc_host.h"
#include "editor/update_hints.h"
#include "foundation/parallel.h"
#include "foundation/text_table.h"
#include "raster/canvas.h"
#include "raster/fill.h"
#include "raster/rasterizer.h"
#include "raster/region_mask.h"
#include "resources/resource_ids.h"

namespace {

constexpr std::uint32_t kKeyEnter = 13, kKeyShift = 16, kKeyControl = 17, kKeyMenu = 18, kKeyEscape = 27,
                        kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40;
constexpr std::uint32_t kMkShift = 0x4, kMkControl = 0x8;

// The rubber band keeps the direction of its drag, so right may be smaller than left. Code that
// repaints or builds a mask orders it through here: {30, 5, 10, 20} becomes {10, 5, 30, 20}.
cRect Normalised(const cRect& r) {
  return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
          std::max(r.top, r.bottom)};
}

// Without a language table this gives an empty string rather than null, so FormatLabel can still
// walk it.
const char16_t* Text(std::int32_t id) { return g_language ? GetUIText(id) : u""; }

std::int32_t ShapeName(std::int32_t shape) {
  switch (shape) {
    case cRegionTool::Auto: return IDS_REGION_SHAPE_AUTO;
    case cRegionTool::Circular: return IDS_REGION_SHAPE_CIRCULAR;
    case cRegionTool::Lasso: return IDS_REGION_SHAPE_LASSO;
    case cRegionTool::Polygon: return IDS_REGION_SHAPE_POLYGONAL;
    case cRegionTool::ColorRange: return IDS_REGION_SHAPE_COLOR_RANGE;
    case cRegionTool::AlphaRange: return IDS_REGION_SHAPE_ALPHA_RANGE;
    default: return IDS_REGION_SHAPE_RECTANGULAR;
  }
}

std::int32_t ModeName(std::int32_t mode) {
  switch (mode) {
    case cRegionTool::Add: return IDS_REGION_MODE_ADD;
    case cRegionTool::Subtract: return IDS_REGION_MODE_SUBTRACT;
    case cRegionTool::Intersect: return IDS_REGION_MODE_INTERSECT;
    default: return IDS_REGION_MODE_SELECT;
  }
}

// "%s Region %s" with the two names in order.
std::u16string FormatLabel(const char16_t* format, const char16_t* first, const char16_t* second) {
  std::u16string out;
  const char16_t* args[2] = {first, second};
  int next = 0;
  for (const char16_t* p = format; *p; ++p) {
    // At most two markers are replaced. A third is copied as plain text, so a format string cannot
    // make the loop read past args.
    if (p[0] == u'%' && p[1] == u's' && next < 2) {
      out += args[next++];
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

// A shape or text object floods by transparency; any other picture by colour.
bool FloodsByAlpha(Morlaven::cMvObject& object) {
  return dynamic_cast<Morlaven::cMvShape*>(&object) || dynamic_cast<Morlaven::cMvText*>(&object);
}

// The picture the colour tools read and where its top-left lies on the canvas:
// the object's own pixels, or its rendering at canvas size when transformed.
const Painter::cPicture* SourcePicture(Morlaven::cMvPicture& object, cPoint canvas, Painter::cPicture& rendering,
                                       cPoint& origin) {
  // The caller owns rendering and has to keep it as long as the returned pointer, which may point
  // to it. Null means that the canvas-sized picture could not be created.
  if (object.IsTransformed()) {
    if (!rendering.Create32(canvas.x, canvas.y)) return nullptr;
    rendering.Fill(0);
    Painter::cCanvas target(rendering);
    object.Draw(target, cMatrix3::Identity());
    origin = {0, 0};
    return &rendering;
  }
  if (FloodsByAlpha(object)) {
    const cRect bounds = object.GetBounds(true);
    origin = {bounds.left, bounds.top};
  } else {
    origin = object.transform.position;
  }
  return &object.picture;
}

}  // namespace

// Clips the line to the picture, walks it pixel by pixel and returns the largest difference from
// the first pixel, summed over three colour bytes, so 0 to 765; alpha is not compared. From a
// pixel of 10, 10, 10 across one of 40, 20, 15 the result is 30 + 10 + 5 = 45. ApplyRegion uses it
// as the tolerance of a dragged flood.
std::int32_t MaxColorDistanceAlongLine(const Painter::cPicture& picture, cPoint from, cPoint to) {
  if (picture.IsEmpty()) return 0;
  std::int32_t x1 = from.x, y1 = from.y, x2 = to.x, y2 = to.y;
  if (!ClipLineToRect({0, 0, picture.width, picture.height}, x1, y1, x2, y2)) return 0;
  // The clip is inclusive of the far edges; keep the walk on the pixels.
  auto inside = [&](std::int32_t x, std::int32_t y) { return x >= 0 && y >= 0 && x < picture.width && y < picture.height; };
  if (!inside(x1, y1)) return 0;
  const std::uint8_t* ref = picture.PixelAt(x1, y1);
  std::int32_t best = 0;
  const std::int32_t dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const std::int32_t sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  std::int32_t err = dx + dy, x = x1, y = y1;
  for (;;) {
    if (inside(x, y)) {
      const std::uint8_t* p = picture.PixelAt(x, y);
      const std::int32_t d = std::abs(p[0] - ref[0]) + std::abs(p[1] - ref[1]) + std::abs(p[2] - ref[2]);
      best = std::max(best, d);
    }
    if (x == x2 && y == y2) break;
    // Both tests read the same e2, so both may pass and the step is then diagonal. With dx 3 and
    // dy -3, err is 0 at each pixel and x and y advance together, reaching the end after three
    // steps.
    const std::int32_t e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
  return best;
}

// Each output byte is the mean of the three colour bytes scaled by alpha, so a fully transparent
// pixel gives 0 whatever its colour. Bytes 200, 100 and 60 give 120, and alpha 128 brings that to
// 120 * 128 / 255 = 60. A channel that already has data keeps its size, and just the area common
// to both is written.
void MakeBrightnessChannel(const Painter::cPicture& picture, Painter::cChannel& channel) {
  if (picture.IsEmpty()) return;
  if (!channel.HasData() && !channel.Create(picture.width, picture.height)) return;
  const std::int32_t w = std::min(picture.width, channel.width), h = std::min(picture.height, channel.height);
  for (std::int32_t y = 0; y < h; ++y) {
    std::uint8_t* out = channel.Row(y);
    for (std::int32_t x = 0; x < w; ++x) {
      const std::uint8_t* p = picture.PixelAt(x, y);
      const std::uint32_t grey = (std::uint32_t(p[0]) + p[1] + p[2]) / 3;
      out[x] = std::uint8_t(grey * p[3] / 255);
    }
  }
}

// The drag flag and the mouse capture are set together here and dropped together in EndDrag, which
// lets HandleKey read m_drag.active as "captured". The auto-scroll timer is not part of the pair:
// callers start and kill it themselves.
void cRegionTool::StartDrag(cPoint p) {
  m_drag.active = 1;
  m_drag.mode = 0;
  m_drag.start = m_drag.current = p;
  m_drag.moved = 0;
  CaptureRegionMouse(m_view, true);
}

void cRegionTool::EndDrag() {
  m_drag.active = 0;
  CaptureRegionMouse(m_view, false);
}

// An override of 0 or more wins over the shape in the tool variants. GetCommandId and the settings
// read the variant itself, so an override changes neither the command nor what is saved.
std::int32_t cRegionTool::GetShape() const {
  return m_shapeOverride >= 0 ? m_shapeOverride : ToolVariants().regionShape;
}

std::int32_t cRegionTool::GetCommandId() const {
  switch (ToolVariants().regionShape) {
    case Auto: return ID_TOOL_REGION_AUTO;
    case Lasso: return ID_TOOL_REGION_LASSO;
    case Polygon: return ID_TOOL_REGION_POLYGON;
    default: return ID_TOOL_REGION_SHAPE;
  }
}

bool cRegionTool::GetToolColor(bool stroke, std::uint32_t& argb) const {
  argb = stroke ? m_strokeColor : m_fillColor;
  return true;
}

void cRegionTool::SetToolColor(std::uint32_t argb, bool stroke) { (stroke ? m_strokeColor : m_fillColor) = argb; }

// Control in the message's key flags turns snapping off. Without a view the client point comes
// back as it is.
cPoint cRegionTool::ToCanvas(std::uint32_t keys, const cPoint& client) const {
  cPoint canvas = client;
  if (!m_view) return canvas;
  m_view->GetToolMapping().MapPoint(canvas, client, true);
  return (keys & kMkControl) ? canvas : m_view->SnapToolPoint(canvas);
}

// The range includes width and height themselves, because a band's right and bottom lie one past
// its last pixel. On a 100 by 80 canvas a band can end at (100, 80) and so take in the last column
// and row.
cPoint cRegionTool::Clamped(cPoint p) const {
  if (!m_doc) return p;
  const auto& scene = m_doc->GetScene();
  return {std::clamp(p.x, 0, std::max(scene.width, 0)), std::clamp(p.y, 0, std::max(scene.height, 0))};
}

void cRegionTool::InvalidateCanvas(cRect r, std::int32_t margin) {
  if (!m_view) return;
  const cRect grow{margin, margin, margin, margin};
  InvalidateRects(r, grow, false);
}

void cRegionTool::UpdateViews() {
  if (m_doc) m_doc->UpdateAllViews(nullptr, MvHint::kRegion, nullptr);
}

// In Select mode a running drag or a pending point list is about to replace the region, so the old
// outline is hidden meanwhile. The other modes build on the region and keep it in sight.
bool cRegionTool::ShowsRegionOutline() const {
  if (!m_selectionVisible) return false;
  return !(m_combineMode == Select && (m_drag.active || !m_points.empty()));
}

// Compared in client pixels, so the target keeps its 6 by 6 size at any zoom: with the first point
// at x 100, the columns 97 to 102 hit.
bool cRegionTool::HitFirstPolygonPoint(cPoint viewPoint) const {
  if (m_points.empty() || m_activeShape != Polygon) return false;
  cPoint first{m_points.front().x, m_points.front().y};
  if (m_view) {
    const cCoordMapping mapping = m_view->GetToolMapping();
    first = {mapping.CanvasToClientX(first.x), mapping.CanvasToClientY(first.y)};
  }
  return viewPoint.x >= first.x - 3 && viewPoint.x < first.x + 3 && viewPoint.y >= first.y - 3 &&
         viewPoint.y < first.y + 3;
}

// Rebuilds m_band from the drag's two points and the m_constrain and m_centred flags, without
// changing the points. The key handlers call it as well as the moves, so a modifier reshapes the
// band while the mouse stands still.
void cRegionTool::UpdateRubberBand() {
  const cPoint start = m_drag.start;
  cPoint current = m_drag.current;
  if (m_view && !KeyDown(kKeyControl)) {
    current = m_view->SnapToolPoint(current);
    if (m_activeShape == Rectangle) current = Clamped(current);
  }
  std::int32_t dx = current.x - start.x, dy = current.y - start.y;
  if (m_constrain) {
    const std::int32_t ax = std::abs(dx), ay = std::abs(dy);
    // The shorter side grows to the longer and keeps its sign: dx -10 and dy 40 become -40 and 40.
    // This comes after the clamping above, so the square may reach past the canvas edge.
    if (ax <= ay) dx = dx < 0 ? -ay : ay;
    else dy = dy < 0 ? -ax : ax;
  }
  // The start becomes the middle and the band is twice the drag's size: from (50, 50) with dx 20
  // and dy 10 it is {30, 40, 70, 60}.
  if (m_centred)
    m_band = {start.x - std::abs(dx), start.y - std::abs(dy), start.x + std::abs(dx), start.y + std::abs(dy)};
  else
    m_band = {start.x, start.y, start.x + dx, start.y + dy};
}

namespace {

// What the status bar was last told, so that ShowPolygonHint sends changes and no repeats. With no
// host the flag stays as it was and a later call can still send the text.
bool g_polygonHintShown = false;

void ShowPolygonHint(bool show) {
  cMvDocHost* host = GetDocHost();
  if (!host || show == g_polygonHintShown) return;
  g_polygonHintShown = show;
  host->SetStatusText(show ? Text(IDS_POLYGON_SELECT_HINT) : u"");
}

}  // namespace

void cRegionTool::Activate() {
  cTool::Activate();
  if (GetShape() == Polygon) ShowPolygonHint(true);
}

void cRegionTool::Deactivate() {
  // The hint goes with the tool it was about.
  ShowPolygonHint(false);
  // The kept flood channel is as large as the canvas, so it is given back while the tool is idle.
  // The next flood without softness makes a zeroed one again.
  m_floodChannel.Release();
  m_points.clear();
  m_pending.reset();
  m_contentDragging = false;
  cTool::Deactivate();
}

// One set of callbacks shared by all region tools, made on first use. Unset ones are skipped by
// cRegionPageRefresh.
cRegionToolHooks& RegionToolHooks() {
  static cRegionToolHooks hooks;
  return hooks;
}

// At the end of a handler: the region page shows a changed combine mode; a
// press refreshes the page's buttons, the tool panel and the batch sections,
// a move or release the information page.
class cRegionPageRefresh {
 public:
  enum Kind { Press, Move, Key };
  cRegionPageRefresh(cRegionTool& tool, Kind kind) : m_tool(tool), m_kind(kind) {}
  // As a destructor this runs on each return path of the handler that holds it, so the hooks see
  // the state the handler left behind. Key handlers pass Key, for which just the combine mode
  // check applies.
  ~cRegionPageRefresh() {
    if (!m_tool.m_doc) return;
    const cRegionToolHooks& hooks = RegionToolHooks();
    if (m_tool.m_combineMode != m_tool.m_shownMode) {
      // Stored before the hook is called, so a handler entered from within the hook does not
      // report the same mode again.
      m_tool.m_shownMode = m_tool.m_combineMode;
      if (hooks.setSelectionMode) hooks.setSelectionMode(m_tool.m_combineMode);
    }
    if (m_kind == Press) {
      for (const auto* hook : {&hooks.updateSelectionButtons, &hooks.updateToolPanel, &hooks.updateBatchSections})
        if (*hook) (*hook)();
    } else if (m_kind == Move && hooks.updateInfo) {
      hooks.updateInfo();
    }
  }

 private:
  cRegionTool& m_tool;
  Kind m_kind;
};

// The press is offered first to the region's content, then to its outline and last to a new shape.
// Whichever takes it decides what the moves and the release do, through m_contentDragging and
// m_combineMode.
bool cRegionTool::OnLButtonDown(std::uint32_t keys, cPoint& point) {
  const cRegionPageRefresh refresh(*this, cRegionPageRefresh::Press);
  if (!m_doc) return false;
  const cPoint viewPoint = point;
  const cPoint p = ToCanvas(keys, viewPoint);
  const bool control = keys & kMkControl, shift = keys & kMkShift, alt = KeyDown(kKeyMenu);
  Painter::cRegionMask& region = m_doc->GetRegion();
  const bool overRegion = m_doc->GetRegionMaskAt(p) != 0;
  // 1. The region's content.
  std::int32_t kind = 0;
  // kind is the drag kind for BeginRegionDrag, and 0 means no content drag. With nothing floating,
  // Control and Alt give 2 anywhere, while Control alone gives 3 and needs the region under it.
  // With a floating picture, Control gives 1, or 2 with Alt, and a press over the region without
  // Control gives 1. UpdateCursor repeats these tests.
  if (m_doc->GetFloatingPicture().IsEmpty()) {
    if (control && alt) kind = 2;
    else if (control && overRegion) kind = 3;
  } else if (control) {
    kind = alt ? 2 : 1;
  } else if (overRegion) {
    kind = 1;
  } else {
    // A press beside the region without Control drops the floating picture and then carries on
    // below as an ordinary press.
    m_doc->DropFloatingPicture(true, Text(IDS_ACTION_COPY));
  }
  if (kind) {
    // The press counts as handled even with no object to drag, so it does not fall through and
    // start a new shape.
    if (!m_doc->GetCurrentObject()) return true;
    BeginRegionDrag(kind);
    m_contentDragging = true;
    m_contentDrag = 1;
    StartDrag(p);
    if (m_view) m_view->SetToolTimer(kAutoScrollTimer, 100);
    return true;
  }
  // 2. The mode of this press.
  if (m_points.empty()) m_activeShape = GetShape();
  // Shift adds even when there is no region yet. Alt subtracts only where there is a region to
  // take from; otherwise the chosen mode holds. The shape above is fixed with the first point, so
  // changing the shape setting leaves an open polygon as it is.
  if (shift) m_combineMode = Add;
  else if (alt && !region.empty && region.width > 0 && region.height > 0) m_combineMode = Subtract;
  else m_combineMode = m_chosenMode;
  // 3. A press on the region moves its outline.
  const auto& scene = m_doc->GetScene();
  if (m_combineMode == Select && m_points.empty()) {
    if (overRegion && p.x >= 0 && p.y >= 0 && p.x < scene.width && p.y < scene.height) {
      m_combineMode = MoveOutline;
      // The moves write the live region's offset directly, so the release needs this copy of the
      // old one for the history.
      m_outlineStart = {region.x, region.y};
    } else if (!region.empty && m_view) {
      // Once the drag starts in Select mode, ShowsRegionOutline turns false, and the old outline
      // has to be painted away.
      m_view->InvalidateToolWindow(nullptr, false);
    }
  }
  // 4. The drag.
  m_invalid = {region.x, region.y, region.x + region.width, region.y + region.height};
  // Shift at the press chooses Add and constrains the band as well; letting it go during the drag
  // lifts just the constraint. Centring starts off and is set by an Alt key message during the
  // drag.
  m_constrain = shift ? 1 : 0;
  m_centred = false;
  StartDrag(p);
  if (m_view) m_view->SetToolTimer(kAutoScrollTimer, 100);
  // 5. The shape's first point.
  if (m_combineMode != MoveOutline) {
    switch (m_activeShape) {
      case Lasso:
        m_points.clear();
        m_points.push_back(Clamped(p));
        break;
      case Polygon:
        // Not clamped as a lasso's point is, so a corner may lie off the canvas. The drag that
        // follows moves this same point until the release. A closing press adds its point too,
        // before the release tests it against the first.
        m_points.push_back(p);
        if (m_points.size() >= 2) {
          const cPoint a = m_points[m_points.size() - 2], b = m_points.back();
          InvalidateCanvas({a.x, a.y, b.x, b.y}, 1);
        }
        break;
      case Rectangle:
      case Circular:
        // Replaces the raw point that StartDrag stored, so the band begins on the canvas even when
        // the press was beside it.
        m_drag.start = m_drag.current = Clamped(p);
        break;
      case ColorRange: {
        // Opaque white stands when there is no pixel of the composite under the press. The colour
        // is read from the composite of all that is shown, while ApplyRegion later looks for it in
        // the edited picture alone.
        m_rangeColor = 0xFFFFFFFFu;
        const Painter::cPicture& rendered = scene.composite;
        if (p.x >= 0 && p.y >= 0 && p.x < scene.width && p.y < scene.height && !rendered.IsEmpty() &&
            p.x < rendered.width && p.y < rendered.height) {
          const std::uint8_t* px = rendered.PixelAt(p.x, p.y);
          // Byte 0 of the pixel lands lowest and byte 3, the alpha, highest: bytes 10, 20, 30, 255
          // give 0xFF1E140A.
          m_rangeColor = std::uint32_t(px[3]) << 24 | std::uint32_t(px[2]) << 16 | std::uint32_t(px[1]) << 8 | px[0];
        }
        break;
      }
      default:
        break;
    }
    if (m_activeShape != Lasso && m_activeShape != Polygon) UpdateRubberBand();
  }
  return true;
}

bool cRegionTool::OnMouseMove(std::uint32_t keys, cPoint& point) {
  const cRegionPageRefresh refresh(*this, cRegionPageRefresh::Move);
  if (!m_doc) return false;
  const cPoint p = ToCanvas(keys, point);
  if (m_contentDragging) {
    // The offset is the total since the drag began, not the step since the last move.
    MoveRegionDrag({p.x - m_drag.start.x, p.y - m_drag.start.y});
    if (p != m_drag.current) m_drag.moved = 1;
    m_drag.current = p;
    return true;
  }
  if (m_drag.active && m_combineMode != MoveOutline) {
    switch (m_activeShape) {
      case Rectangle:
      case Circular: {
        // Taken before UpdateRubberBand overwrites m_band, since the band's old place has to be
        // repainted as well as its new one.
        cRect old = Normalised(m_band);
        // Clamping the corner of an ellipse would change its curve, so its drag point may leave
        // the canvas; a rectangle merely gets cut off there.
        m_drag.current = m_activeShape == Rectangle ? Clamped(p) : p;
        UpdateRubberBand();
        InvalidateCanvas(old, 1);
        InvalidateCanvas(Normalised(m_band), 1);
        break;
      }
      case Lasso: {
        // Each move adds a point, even one equal to the last, and just the newest segment is
        // repainted.
        const cPoint q = Clamped(p), last = m_points.empty() ? q : m_points.back();
        m_points.push_back(q);
        InvalidateCanvas({last.x, last.y, q.x, q.y}, 1);
        break;
      }
      case Polygon:
        if (!m_points.empty()) {
          const cPoint before = m_points.back();
          m_points.back() = p;
          const cPoint from = m_points.size() >= 2 ? m_points[m_points.size() - 2] : p;
          InvalidateCanvas({from.x, from.y, before.x, before.y}, GetPointHandleSize().x);
          InvalidateCanvas({from.x, from.y, p.x, p.y}, GetPointHandleSize().x);
        }
        break;
      default:
        InvalidateCanvas({m_drag.start.x, m_drag.start.y, m_drag.current.x, m_drag.current.y}, 1);
        InvalidateCanvas({m_drag.start.x, m_drag.start.y, p.x, p.y}, 1);
        break;
    }
  } else if (m_drag.active) {
    std::int32_t dx = p.x - m_drag.start.x, dy = p.y - m_drag.start.y;
    // Shift pressed during an outline move holds it to a horizontal, vertical or diagonal line.
    // With dx 40, a dy of 15 is under half and becomes 0, while a dy of 25 becomes 40.
    if (m_constrain == 1) {
      const std::int32_t ax = std::abs(dx), ay = std::abs(dy);
      if (ax >= ay) {
        if (ax != ay) dy = ay < ax / 2 ? 0 : (dy < 0 ? -ax : ax);
      } else {
        dx = ax >= ay / 2 ? (dx < 0 ? -ay : ay) : 0;
      }
    }
    Painter::cRegionMask& region = m_doc->GetRegion();
    cRect old{region.x, region.y, region.x + region.width, region.y + region.height};
    // The live region moves at once so that its outline follows the pointer. Nothing enters the
    // history before the release.
    region.x = m_outlineStart.x + dx;
    region.y = m_outlineStart.y + dy;
    InvalidateCanvas(old, 2);
    InvalidateCanvas({region.x, region.y, region.x + region.width, region.y + region.height}, 2);
  } else if (!m_points.empty() && m_activeShape == Polygon) {
    // Between a polygon's clicks no drag runs, and m_drag.current is the loose end of the line
    // from the last point to the pointer. The line's old and new places are both repainted.
    const cPoint last = m_points.back();
    InvalidateCanvas({last.x, last.y, m_drag.current.x, m_drag.current.y}, 1);
    InvalidateCanvas({last.x, last.y, p.x, p.y}, 1);
  }
  // A rectangle's drag keeps its point clamped to the canvas.
  if (!(m_drag.active && m_combineMode != MoveOutline && m_activeShape == Rectangle)) m_drag.current = p;
  return true;
}

// Finishes whichever drag the press began. Content and outline drags return early and shapes go
// through ApplyRegion. A polygon does so only when the release lies on its first point; otherwise
// it stays open and keeps its points.
bool cRegionTool::OnLButtonUp(std::uint32_t keys, cPoint& point) {
  const cRegionPageRefresh refresh(*this, cRegionPageRefresh::Move);
  if (!m_doc) return false;
  const cPoint viewPoint = point;
  const cPoint p = ToCanvas(keys, viewPoint);
  if (m_contentDragging) {
    CommitObjectDrag();
    m_contentDragging = false;
    m_contentDrag = 0;
    EndDrag();
    if (m_view) m_view->KillToolTimer(kAutoScrollTimer);
    const cRect& f = m_doc->GetFloatingPlacement();
    // The placement holds a width and height in right and bottom, so they are added to the corner
    // to get a real rectangle.
    cRect floating{f.left, f.top, f.left + f.right, f.top + f.bottom};
    m_doc->AddDirtyRect(floating);
    InvalidateCanvas(floating, 1);
    if (m_view) m_view->UpdateToolWindow();
    return true;
  }
  // A release whose press went elsewhere, or whose drag Escape has already ended, is left to
  // others.
  if (!m_drag.active) return false;
  EndDrag();
  if (m_view) m_view->KillToolTimer(kAutoScrollTimer);
  m_drag.current = p;
  if (m_combineMode == MoveOutline) {
    Painter::cRegionMask& region = m_doc->GetRegion();
    const cPoint final{region.x, region.y};
    // The old offset goes back first, so that whichever action follows starts from the state
    // before the drag. Where the moves left the region is kept in final.
    region.x = m_outlineStart.x;
    region.y = m_outlineStart.y;
    // An outline that ends where it began counts as a plain click on the region, and that
    // deselects it.
    if (final == m_outlineStart) {
      Painter::cRegionMask none;
      m_doc->AddAction(std::make_unique<cMvMaskReplaceAction>(*m_doc, none), Text(IDS_ACTION_DESELECT));
    } else if (auto* newest = dynamic_cast<cMvMaskMoveAction*>(m_doc->GetHistory().PeekUndo())) {
      // A move straight after another one extends its history entry instead of adding a second, so
      // a string of outline drags is undone in one step.
      newest->SetNewOffset(final);
      newest->Do();
      m_doc->SetModified(true);
    } else {
      m_doc->AddAction(std::make_unique<cMvMaskMoveAction>(*m_doc, m_outlineStart, final),
                       Text(IDS_ACTION_REGION_MOVE));
    }
    m_combineMode = m_chosenMode;
    if (m_view) m_view->InvalidateToolWindow(nullptr, false);
    UpdateViews();
    return true;
  }
  switch (m_activeShape) {
    case Auto:
    case ColorRange:
      // A second region notice would refresh the same panels and commands again.
      if (m_doc->GetEditTarget() && ApplyRegion()) return true;
      break;
    case Lasso:
      ApplyRegion();
      m_points.clear();
      m_combineMode = m_chosenMode;
      break;
    case Polygon:
      // The point of the closing click is already in the list, hence two as the least. The hit
      // test takes the raw client point, so snapping cannot pull the click off its target.
      if (m_points.size() >= 2 && HitFirstPolygonPoint(viewPoint)) {
        ApplyRegion();
        m_points.clear();
        m_combineMode = m_chosenMode;
      } else if (m_points.size() == 1 && std::max(std::abs(p.x - m_drag.start.x), std::abs(p.y - m_drag.start.y)) > 4) {
        // Dragged as a free-form lasso is: the one point it gave is no region yet.
        g_polygonHintShown = false;
        // Clearing the flag first makes the hint go out again although it was sent before, as the
        // status bar may hold other text by now.
        ShowPolygonHint(true);
      }
      break;
    default: {
      // Copied before ApplyRegion, which overwrites m_invalid with the new shape's extent. The old
      // region's area, stored at the press, would otherwise be lost and its outline left on
      // screen.
      cRect old = m_invalid;
      ApplyRegion();
      m_combineMode = m_chosenMode;
      InvalidateCanvas(old, 2);
      break;
    }
  }
  UpdateViews();
  return true;
}

// Runs ApplyRegion without a press, from the band, colour and drag points already stored. It
// refuses during a drag or with points pending, because changing m_activeShape would turn that
// gesture into another shape.
void cRegionTool::ApplyShape(std::int32_t shape) {
  if (m_drag.active || !m_points.empty()) return;
  m_activeShape = shape;
  ApplyRegion();
}

// Builds the shape in fresh and treats one that could not be built as empty. It returns false when
// there is no document, or when neither the old region nor the result has data; otherwise an entry
// is recorded and the views are told, which is why OnLButtonUp can skip its own notice on true.
bool cRegionTool::ApplyRegion() {
  if (!m_doc) return false;
  const std::int32_t shape = m_activeShape;
  const cRect band = Normalised(m_band);
  const auto& scene = m_doc->GetScene();
  const cPoint canvas{scene.width, scene.height};
  const std::int32_t s = std::max(m_softness, 0);
  Painter::cRegionMask fresh;
  auto makeCanvasChannel = [&] {
    if (!fresh.CreateFilled(canvas.x, canvas.y, 0)) return false;
    fresh.x = fresh.y = 0;
    // The flag is separate from the channel's data, so each shape clears it after creating its
    // channel. Left set, the mask would count as nothing in Select mode.
    fresh.empty = false;
    return true;
  };
  auto* picture = dynamic_cast<Morlaven::cMvPicture*>(m_doc->GetEditTarget());
  auto onCanvas = [&](cPoint q) { return q.x >= 0 && q.y >= 0 && q.x < canvas.x && q.y < canvas.y; };
  switch (shape) {
    case Auto: {
      const cPoint start = m_drag.start, end = m_drag.current;
      if (!picture || !onCanvas(start) || !onCanvas(end)) break;
      // Without softness the flood goes to the kept channel and only its rectangle is
      // taken; softness feathers past that rectangle, so it floods a canvas-sized one.
      Painter::cRegionMask& flood = s == 0 ? m_floodChannel : fresh;
      // The flood needs a channel that is all 0. It is made anew when the canvas size has changed,
      // and otherwise relies on the clearing that followed the last flood.
      if (s == 0 && !(flood.HasData() && flood.width == canvas.x && flood.height == canvas.y) &&
          !flood.CreateFilled(canvas.x, canvas.y, 0)) {
        flood.Release();
        break;
      }
      if (s != 0 && !makeCanvasChannel()) break;
      Painter::cPicture rendering;
      cPoint origin;
      const Painter::cPicture* source = SourcePicture(*picture, canvas, rendering, origin);
      if (!source) break;
      cRect ink;
      if (FloodsByAlpha(*picture)) {
        ink = flood.FloodSelectByAlpha(origin, *source, end);
      } else {
        // A click uses the set tolerance, while a drag measures its own from the colours it
        // crosses, with both ends moved into the picture's coordinates. Either way the flood is
        // given the drag's end, not its start.
        const std::int32_t tolerance =
            end == start ? m_tolerance
                         : MaxColorDistanceAlongLine(*source, {start.x - origin.x, start.y - origin.y},
                                                     {end.x - origin.x, end.y - origin.y});
        ink = flood.FloodSelect(origin, *source, end, tolerance);
      }
      if (s != 0) break;
      // What the flood wrote lies in its rectangle (reading the whole channel for it cost
      // up to 5 ms): taken out, then set back to 0.
      if (RectIsEmpty(ink)) break;
      if (fresh.CreateFromRect(flood, ink)) {
        fresh.x = ink.left;
        fresh.y = ink.top;
        fresh.empty = false;
      }
      // This runs even when the copy above failed, or the next flood would find this one's bytes
      // in the kept channel.
      for (std::int32_t y = ink.top; y < ink.bottom; ++y)
        std::memset(flood.Row(y) + ink.left, 0, std::size_t(ink.right - ink.left));
      break;
    }
    case Rectangle:
    case Circular: {
      // A click without a drag gives a band with no area, so fresh stays without data. In Select
      // mode that clears the region.
      if (band.right == band.left || band.bottom == band.top) break;
      // Softness widens the mask by s on each side so that the blur has room to fade outwards: a
      // band 100 wide with s 5 gives 110. The sums are made in 64 bits, and a size beyond 32 bits
      // is not built.
      const std::int64_t w = std::int64_t(band.right) - band.left + 2 * std::int64_t(s);
      const std::int64_t h = std::int64_t(band.bottom) - band.top + 2 * std::int64_t(s);
      if (w > 0x7FFFFFFF || h > 0x7FFFFFFF) break;
      // The rectangle's rows are written in full below, so its channel need not be filled first.
      // The ellipse is drawn onto zeros.
      if (!(shape == Rectangle ? fresh.Create(std::int32_t(w), std::int32_t(h))
                               : fresh.CreateFilled(std::int32_t(w), std::int32_t(h), 0)))
        break;
      fresh.x = band.left - s;
      fresh.y = band.top - s;
      fresh.empty = false;
      if (shape == Rectangle) {
        // Each row written once: the margins 0, the band's pixels 255.
        const std::size_t bw = std::size_t(band.right - band.left), margin = std::size_t(s),
                          width = std::size_t(fresh.width);
        // For a band 100 by 40 and s 5, the rows 5 to 44 each get 5 zeros, 100 bytes of 255 and 5
        // zeros again, and the 5 rows above and below are all 0.
        const std::int64_t top = s, bottom = std::int64_t(s) + band.bottom - band.top;
        std::uint8_t* const base = fresh.Row(0);
        const std::ptrdiff_t stride = fresh.stride;
        // The rows do not depend on one another, so they may be written in any order. base and
        // stride are read beforehand because the [=] capture would copy the whole mask if the
        // lambda used fresh.
        Parallel::ForRanges(0, fresh.height, 64, [=](std::int64_t a, std::int64_t b) {
          for (std::int64_t y = a; y < b; ++y) {
            std::uint8_t* row = base + std::ptrdiff_t(y) * stride;
            if (y < top || y >= bottom) {
              std::memset(row, 0, width);
            } else {
              std::memset(row, 0, margin);
              std::memset(row + margin, 255, bw);
              std::memset(row + margin + bw, 0, width - margin - bw);
            }
          }
        });
      } else {
        cRect inside{s, s, s + band.right - band.left, s + band.bottom - band.top};
        fresh.FillEllipse(inside);
      }
      break;
    }
    case Lasso:
    case Polygon: {
      if (m_points.empty()) break;
      // Right and bottom lie one past the furthest point: points from x 10 to 30 give a width of
      // 21, and a single point still has a 1 by 1 box.
      std::int32_t l = m_points[0].x, t = m_points[0].y, r = l + 1, b = t + 1;
      for (const cPoint& q : m_points) {
        l = std::min(l, q.x), t = std::min(t, q.y);
        r = std::max(r, q.x + 1), b = std::max(b, q.y + 1);
      }
      const std::int64_t w = std::int64_t(r) - l + 2 * std::int64_t(s), h = std::int64_t(b) - t + 2 * std::int64_t(s);
      if (w > 0x7FFFFFFF || h > 0x7FFFFFFF || !fresh.CreateFilled(std::int32_t(w), std::int32_t(h), 0)) break;
      fresh.x = l - s;
      fresh.y = t - s;
      fresh.empty = false;
      Painter::cRasterizer rasterizer;
      Painter::cChannelFill fill;
      fill.fillRule = 0;
      rasterizer.Reset({fresh.width, fresh.height});
      rasterizer.fillRule = 0;
      // Points go to the rasterizer in 64ths of a pixel, counted from the mask's corner: with
      // fresh.x at 10, a canvas x of 12 becomes 128.
      auto local = [&](cPoint q) { return cPoint{(q.x - fresh.x) * 64, (q.y - fresh.y) * 64}; };
      rasterizer.MoveTo(local(m_points[0]));
      for (std::size_t i = 1; i < m_points.size(); ++i) rasterizer.LineTo(local(m_points[i]));
      // The point list does not hold the edge back to the first point, so the outline is closed
      // here.
      rasterizer.LineTo(local(m_points[0]));
      rasterizer.Render({0, 0}, static_cast<Painter::cChannel*>(&fresh), fill);
      break;
    }
    case ColorRange: {
      if (!picture || !makeCanvasChannel()) break;
      Painter::cPicture rendering;
      cPoint origin;
      if (const Painter::cPicture* source = SourcePicture(*picture, canvas, rendering, origin))
        fresh.SelectColorRange(origin, *source, m_rangeColor, m_colorTolerance);
      break;
    }
    case AlphaRange: {
      if (!picture || !makeCanvasChannel()) break;
      Painter::cPicture rendering;
      if (!rendering.Create32(canvas.x, canvas.y)) break;
      rendering.Fill(0);
      {
        // The edited picture alone is drawn over transparency, so the mask gets its brightness
        // times its alpha and nothing of the other objects. The braces end the canvas object
        // before the pixels are read.
        Painter::cCanvas target(rendering);
        picture->Draw(target, cMatrix3::Identity());
      }
      Painter::cChannel brightness;
      MakeBrightnessChannel(rendering, brightness);
      fresh.CopyAt({0, 0}, brightness);
      break;
    }
    default:
      break;
  }
  // 3. Off the canvas nothing is kept; softness feathers the rest.
  if (fresh.HasData()) {
    // The sums are made in 64 bits, as an offset plus a size may pass 32. Touching is not
    // overlapping: a mask at x -20 and 20 wide ends at 0 and is dropped.
    const bool overlaps = std::int64_t(fresh.x) < canvas.x && std::int64_t(fresh.x) + fresh.width > 0 &&
                          std::int64_t(fresh.y) < canvas.y && std::int64_t(fresh.y) + fresh.height > 0;
    if (!overlaps) {
      fresh.Release();
      fresh.empty = true;
    } else if (s != 0) {
      // The blur writes to a second mask of the same size, which then takes over the offset. If
      // that mask cannot be created, the shape keeps its hard edge.
      Painter::cRegionMask blurred;
      if (blurred.Create(fresh.width, fresh.height)) {
        blurred.GaussianBlurFrom({0, 0}, fresh, s);
        blurred.x = fresh.x;
        blurred.y = fresh.y;
        blurred.empty = false;
        fresh.MoveFrom(blurred);
      }
    }
  } else {
    fresh.empty = true;
  }
  // What is repainted: the shape's whole channel (the canvas for the wand), the old
  // outline within it.
  const cRect extent = shape == Auto && s == 0 && fresh.HasData()
                           ? cRect{0, 0, canvas.x, canvas.y}
                           : cRect{fresh.x, fresh.y, fresh.x + fresh.width, fresh.y + fresh.height};
  // A shape found over the whole canvas keeps only the rectangle around what it
  // selects: the region, its history entry and its outline then hold the few pixels
  // a click selects rather than a canvas-sized channel each (fresh memory at every
  // click, slow where first touching pages is). Outside its rectangle a mask is 0,
  // as those bytes were.
  if ((shape == Auto || shape == ColorRange || shape == AlphaRange) && fresh.HasData() && !fresh.empty) {
    // ink is counted from the mask's own corner, so the offset is added back below. A canvas-sized
    // mask at 0 with ink from x 40 to 55 becomes one at x 40 that is 15 wide.
    const cRect ink = fresh.GetBounds();
    if (!RectIsEmpty(ink) && (ink.right - ink.left != fresh.width || ink.bottom - ink.top != fresh.height)) {
      Painter::cRegionMask cropped;
      if (cropped.CreateFromRect(fresh, ink)) {
        cropped.x = fresh.x + ink.left;
        cropped.y = fresh.y + ink.top;
        cropped.empty = false;
        fresh.MoveFrom(cropped);
      }
    }
  }
  // 4. Combined with the region there.
  Painter::cRegionMask& current = m_doc->GetRegion();
  // The result gets a mask of its own because the document's region has to change through the
  // action below for the step to be undoable.
  Painter::cRegionMask result;
  const std::int32_t mode = m_combineMode >= 2 && m_combineMode <= 5 ? m_combineMode : Select;
  switch (mode) {
    case Add: Painter::cRegionMask::Union(result, current, fresh); break;
    case Subtract: Painter::cRegionMask::Subtract(result, current, fresh); break;
    case Intersect: Painter::cRegionMask::Intersect(result, current, fresh); break;
    default: {
      // The new shape is not needed after this: hand its channel over.
      const bool none = fresh.empty || !fresh.HasData();
      if (fresh.HasData()) result.MoveFrom(fresh);
      result.empty = none;
      break;
    }
  }
  // 5. One history entry.
  if (!current.HasData() && !result.HasData()) return false;
  // A result may have data and still select nothing, as when Subtract takes away the whole region.
  // That is labelled as a deselect too.
  std::u16string label;
  if (result.empty || !result.HasData() || result.IsEmpty())
    label = Text(IDS_ACTION_REGION_DESELECT);
  else
    label = FormatLabel(Text(IDS_ACTION_SHAPE_REGION_MODE), Text(ShapeName(shape)), Text(ModeName(mode)));
  m_doc->AddAction(std::make_unique<cMvMaskReplaceAction>(*m_doc, result), label.c_str());
  // 6. The new shape's area is repainted.
  m_invalid = extent;
  // extent was taken before the cropping and before fresh was handed over, so it still covers the
  // area the shape was built in.
  InvalidateCanvas(extent, 2);
  // Only the region changed: an attributes notice would refresh the layers' values, the
  // composite picture, the status bar and six hidden tool pages for nothing at every click.
  m_doc->UpdateAllViews(nullptr, MvHint::kRegion, nullptr);
  return true;
}

// Ends a gesture from the keyboard. The mode falls back to the chosen one even while Shift or Alt
// is still down; the next press or key message sets it again.
void cRegionTool::CommonKeyEnd() {
  m_combineMode = m_chosenMode;
  UpdateViews();
  UpdateCursor();
}

// A floating picture, or with Control the current object's content, is moved as one complete drag
// per key press: begun, moved by the step and committed. The kinds match those in OnLButtonDown.
// In the remaining case just the mask's offset changes.
void cRegionTool::ArrowStep(cPoint step) {
  if (!m_doc) return;
  const bool control = KeyDown(kKeyControl), alt = KeyDown(kKeyMenu);
  std::int32_t kind = 0;
  if (!m_doc->GetFloatingPicture().IsEmpty()) kind = alt ? 2 : 1;
  else if (control && m_doc->GetCurrentObject()) kind = alt ? 2 : 3;
  if (kind) {
    BeginRegionDrag(kind);
    MoveRegionDrag(step);
    CommitObjectDrag();
    return;
  }
  Painter::cRegionMask& region = m_doc->GetRegion();
  cRect old{region.x, region.y, region.x + region.width, region.y + region.height};
  region.x += step.x;
  region.y += step.y;
  InvalidateCanvas(old, 2);
  InvalidateCanvas({region.x, region.y, region.x + region.width, region.y + region.height}, 2);
  UpdateViews();
}

// True means the key is used up. On false, OnKeyDown and OnKeyUp pass it on to cTool, while the
// two system key handlers return the answer as it is; they exist because Alt arrives as a system
// key.
bool cRegionTool::HandleKey(std::uint32_t key, bool down) {
  const bool captured = m_drag.active != 0;
  auto invalidateAll = [&] {
    if (m_view) m_view->InvalidateToolWindow(nullptr, false);
  };
  if (down) {
    switch (key) {
      case kKeyEnter:
        // Fewer than three points enclose no area. Unlike a closing click, Enter adds no point of
        // its own.
        if (m_activeShape == Polygon && m_points.size() >= 3) {
          ApplyRegion();
          m_points.clear();
          CommonKeyEnd();
        } else {
          UpdateCursor();
        }
        return true;
      case kKeyShift:
        // Shift has two meanings: during a drag it constrains the band, and otherwise it previews
        // Add, so the cursor shows the mode a press would take. Alt below is split the same way
        // between centring and Subtract.
        if (captured) {
          m_constrain = 1;
          UpdateRubberBand();
          invalidateAll();
        } else {
          m_combineMode = Add;
        }
        UpdateCursor();
        return true;
      case kKeyControl:
        // UpdateRubberBand reads the Control key itself to decide on snapping, so the band has to
        // be rebuilt when the key goes down and again when it comes up.
        if (captured) {
          UpdateRubberBand();
          invalidateAll();
        }
        UpdateCursor();
        return true;
      case kKeyMenu:
        if (captured) {
          m_centred = true;
          UpdateRubberBand();
          invalidateAll();
        } else {
          m_combineMode = Subtract;
        }
        UpdateCursor();
        return true;
      case kKeyEscape:
        if (m_contentDragging) {
          // A content drag ends as a release would: the move is recorded.
          cPoint client = m_drag.current;
          // OnLButtonUp expects a client point, and m_drag.current is a canvas point, so it is
          // mapped back first.
          if (m_view) {
            const cCoordMapping mapping = m_view->GetToolMapping();
            client = {mapping.CanvasToClientX(client.x), mapping.CanvasToClientY(client.y)};
          }
          OnLButtonUp(0, client);
          CommonKeyEnd();
          return true;
        }
        if (captured) {
          // For a shape, the drag ends without ApplyRegion. A lasso's points belong to the drag
          // and go with it, while a polygon's stay: the first Escape ends just the drag, and a
          // second one clears the points.
          EndDrag();
          if (m_view) m_view->KillToolTimer(kAutoScrollTimer);
          if (m_activeShape == Lasso) m_points.clear();
          invalidateAll();
          CommonKeyEnd();
          return true;
        }
        if (!m_points.empty()) {
          m_points.clear();
          invalidateAll();
          CommonKeyEnd();
          return true;
        }
        return cTool::OnKeyDown(key, 1, 0);
      case kKeyLeft:
      case kKeyUp:
      case kKeyRight:
      case kKeyDown: {
        const std::int32_t n = KeyDown(kKeyShift) ? 10 : 1;
        const cPoint step = key == kKeyLeft ? cPoint{-n, 0} : key == kKeyUp ? cPoint{0, -n}
                            : key == kKeyRight ? cPoint{n, 0} : cPoint{0, n};
        ArrowStep(step);
        UpdateCursor();
        return true;
      }
      default:
        return false;
    }
  }
  switch (key) {
    case kKeyShift:
      // A drag begun with Shift still adds when the key is let go before the mouse button, since
      // just the constraint is lifted. The mode falls back here only with no drag and no pending
      // points.
      if (captured || !m_points.empty()) {
        m_constrain = 0;
        UpdateRubberBand();
        invalidateAll();
      } else {
        m_combineMode = m_chosenMode;
      }
      UpdateCursor();
      return true;
    case kKeyControl:
      UpdateRubberBand();
      invalidateAll();
      UpdateCursor();
      return true;
    case kKeyMenu:
      m_centred = false;
      // During a drag the mode stays, so a shape begun with Alt still subtracts after the key is
      // released.
      if (!captured) m_combineMode = m_chosenMode;
      if (captured) UpdateRubberBand();
      invalidateAll();
      UpdateCursor();
      return true;
    default:
      return false;
  }
}

bool cRegionTool::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  const cRegionPageRefresh refresh(*this, cRegionPageRefresh::Key);
  return HandleKey(key, true) || cTool::OnKeyDown(key, repeat, flags);
}
bool cRegionTool::OnKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  const cRegionPageRefresh refresh(*this, cRegionPageRefresh::Key);
  return HandleKey(key, false) || cTool::OnKeyUp(key, repeat, flags);
}
bool cRegionTool::OnSysKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  const cRegionPageRefresh refresh(*this, cRegionPageRefresh::Key);
  return HandleKey(key, true);
}
bool cRegionTool::OnSysKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  const cRegionPageRefresh refresh(*this, cRegionPageRefresh::Key);
  return HandleKey(key, false);
}

bool cRegionTool::OnSetCursor(void* window, std::uint32_t hitTest, std::uint32_t message) {
  UpdateCursor();
  return true;
}

// Repeats the tests of OnLButtonDown, in the same order, on the live keys and pointer, so the
// cursor tells what a press here would do. The two have to be changed together; the numbers given
// to SetCursorForHandle are the drag kinds used there.
void cRegionTool::UpdateCursor() {
  cPoint client{0, 0};
  if (m_view) client = m_view->GetToolCursorPos();
  cPoint p = ToCanvas(0, client);
  const bool control = KeyDown(kKeyControl), alt = KeyDown(kKeyMenu);
  const bool overRegion = m_doc && m_doc->GetRegionMaskAt(p) != 0;
  if (m_doc && !m_doc->GetFloatingPicture().IsEmpty()) {
    if (control) return SetCursorForHandle(alt ? 2 : 1);
    if (overRegion) return SetCursorForHandle(1);
  } else if (control && alt) {
    return SetCursorForHandle(2);
  } else if (control && overRegion) {
    return SetCursorForHandle(3);
  }
  if (HitFirstPolygonPoint(client)) return GetToolHost().SetCursor(kCursorClose);
  if (m_combineMode == Add) return GetToolHost().SetCursor(kCursorAdd);
  if (m_combineMode == Subtract) return GetToolHost().SetCursor(kCursorSubtract);
  if (m_combineMode == Select && m_points.empty() && overRegion && m_doc && p.x >= 0 && p.y >= 0 &&
      p.x < m_doc->GetScene().width && p.y < m_doc->GetScene().height)
    return GetToolHost().SetCursor(kSystemSizeAll);
  GetToolHost().SetCursor(kCursorRegion);
}

// Without a Region block all values stay as they are. The shape goes to the shared tool variants,
// where GetShape and GetCommandId look for it, and the rest to members. Key names have to match
// those in WriteSettings, or a saved value is not found again.
void cRegionTool::ReadSettings(const ToolSettings::Node& toolBlock) {
  using namespace ToolSettings;
  const Node* block = toolBlock.FindChild(u"Region");
  if (!block) return;
  ReadInt(block, u"Shape", Auto, AlphaRange, ToolVariants().regionShape);
  ReadInt(block, u"Tolerance", 1, 1000, m_tolerance);
  ReadColor(block, u"Color", m_rangeColor);
  ReadInt(block, u"ColorTolerance", 0, 1000, m_colorTolerance);
  ReadInt(block, u"ModifyValue", 1, 1000, m_modifyValue);
  ReadColor(block, u"StrokeColor", m_strokeColor);
  ReadColor(block, u"FillColor", m_fillColor);
  ReadBool(block, u"SelectionAnimation", m_selectionAnimation);
  ReadBool(block, u"SelectionVisibility", m_selectionVisible);
}

void cRegionTool::WriteSettings(ToolSettings::Node& toolBlock) const {
  using namespace ToolSettings;
  Node& block = SubBlock(toolBlock, u"Region");
  WriteInt(block, u"Shape", ToolVariants().regionShape);
  WriteInt(block, u"Tolerance", m_tolerance);
  // Colours are written as signed integers, so opaque white, 0xFFFFFFFF, goes out as -1.
  WriteInt(block, u"Color", std::int32_t(m_rangeColor));
  WriteInt(block, u"ColorTolerance", m_colorTolerance);
  WriteInt(block, u"ModifyValue", m_modifyValue);
  WriteInt(block, u"StrokeColor", std::int32_t(m_strokeColor));
  WriteInt(block, u"FillColor", std::int32_t(m_fillColor));
  WriteBool(block, u"SelectionAnimation", m_selectionAnimation);
  WriteBool(block, u"SelectionVisibility", m_selectionVisible);
}

void InstallRegionTool() {
  // Registers a maker rather than a tool, so no region tool exists until the maker is called.
  RegisterToolMaker(ToolKind::Region, [] { return std::make_unique<cRegionTool>(); });
}
