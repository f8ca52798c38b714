/*
 * Gives canvas tools their default input handling and the drawing, scrolling and drag code they
 * share. SetView ties a tool to a view and its document; both pointers are borrowed and may be
 * null. DrawObject either lets an object draw itself or composes it with the floating picture laid
 * over it. A drag of region content runs BeginRegionDrag, MoveRegionDrag and CommitObjectDrag in
 * that order, sharing the pending action and the positions saved at the start. Key state, cursors
 * and menus go through one process-wide tool host.
 */
#include "editor/tools/tool.h"

#include <algorithm>
#include <cstdlib>

#include "document/picture_object.h"
#include "editor/actions/scene_actions.h"
#include "editor/doc.h"
#include "foundation/matrix.h"
#include "foundation/text_table.h"
#include "raster/canvas.h"
#include "resources/resource_ids.h"

namespace {

// Win32 virtual-key values, spelled out so that this code needs no Windows header.
constexpr std::uint32_t kKeyBack = 8, kKeyShift = 16, kKeyControl = 17, kKeyMenu = 18, kKeyEscape = 27,
                        kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40, kKeyDelete = 46;
// Scroll-bar codes of the scroll handlers.
constexpr std::uint32_t kLineUp = 0, kLineDown = 1, kPageUp = 2, kPageDown = 3, kThumbPosition = 4;

cToolHost g_defaultToolHost;
cToolHost* g_toolHost = nullptr;

// Half-open test: with left 0 and right 100, x = 99 is inside and x = 100 is not.
bool Inside(const cRect& r, cPoint p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

}  // namespace

// The host is borrowed, not owned: it must stay alive while registered. Passing null brings back
// the default host, so GetToolHost has an object to return either way.
void SetToolHost(cToolHost* host) { g_toolHost = host; }
cToolHost& GetToolHost() { return g_toolHost ? *g_toolHost : g_defaultToolHost; }

void ConstrainDragPoint(cPoint& out, const cPoint& start, cPoint& p) {
  if (!GetToolHost().IsKeyDown(kKeyShift)) {
    out = p;
    return;
  }
  // Differences are taken in 64 bits because two far-apart 32-bit coordinates could overflow a
  // 32-bit subtraction.
  std::int64_t dx = std::int64_t(p.x) - start.x, dy = std::int64_t(p.y) - start.y;
  // From start (0,0), p (100,30) becomes (100,0) since 30 is below half of 100, while (100,-60)
  // becomes (100,-100). Equal sides already lie on a diagonal and pass through unchanged.
  const std::int64_t ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
  // The smaller side snaps to 0 or to the larger one's length, keeping its sign.
  if (ax < ay)
    dx = ax < ay / 2 ? 0 : (dx < 0 ? -ay : ay);
  else if (ay < ax)
    dy = ay < ax / 2 ? 0 : (dy < 0 ? -ax : ax);
  p = {std::int32_t(start.x + dx), std::int32_t(start.y + dy)};
  out = p;
}

std::int32_t GetHandleCursor(std::int32_t kind) {
  switch (kind) {
    case 2:
    case 3:
    case 4:
      return GetToolHost().IsKeyDown(kKeyMenu) ? kCursorArrowMinus : kCursorArrowMove;
    case 5:
      return GetToolHost().IsKeyDown(kKeyControl) ? kCursorArrowPlus : kSystemHand;
    default:
      return kCursorArrow;
  }
}

// Maps a tool id to its right-click menu. An id not listed gets kind None, which OnContextMenu
// takes as nothing to show.
cToolMenuChoice ToolContextMenuFor(std::int32_t id) {
  using K = cToolMenuChoice::Kind;
  switch (id) {
    case ID_FILTER_LIST:
      return {K::Whole, 11, 0};
    case ID_TOOL_ARROW: case ID_TOOL_CIRCLE: case ID_TOOL_CROP: case ID_TOOL_CURVE: case ID_TOOL_DROPPER:
    case ID_TOOL_ERASER: case ID_TOOL_FLOOD_FILL: case ID_TOOL_GRADATION_FILL: case ID_TOOL_LINE_SEGMENT:
    case ID_TOOL_POLYGON: case ID_TOOL_RECT: case ID_TOOL_ROUND_RECT: case ID_TOOL_RULER: case ID_TOOL_SPRAY:
    case ID_TOOL_STAR: case ID_TOOL_TEXT: case ID_TOOL_ZOOM: case ID_TOOL_LINE: case ID_TOOL_MEASURE:
    case ID_TOOL_PATH: case ID_TOOL_SHAPE:
      // The sub-menu is named by a command it holds rather than by its own position, so moving
      // that command to another sub-menu changes what these tools show.
      return {K::SubMenuWith, 5, ID_TOOL_SELECT};
    case ID_TOOL_BROWSE:
      return {K::SubMenuWith, 0, ID_FILE_NEXT};
    case ID_TOOL_CLONE_BRUSH: case ID_TOOL_ENHANCE_BLUR: case ID_TOOL_ENHANCE_BURN:
    case ID_TOOL_ENHANCE_DESATURATE: case ID_TOOL_ENHANCE_DODGE: case ID_TOOL_ENHANCE_SATURATE:
    case ID_TOOL_ENHANCE_SHARPEN: case ID_TOOL_ENHANCE_SMUDGE: case ID_TOOL_RESTORE_RED_EYE_REMOVAL:
    case ID_TOOL_RESTORE_SCRATCH_REMOVAL: case ID_TOOL_BRUSH_LINE: case ID_TOOL_BRUSH_CURVE:
    case ID_TOOL_BRUSH_DRAW: case ID_TOOL_BRUSH: case ID_TOOL_ENHANCE: case ID_TOOL_RESTORE:
      return {K::SubMenuWith, 5, ID_BRUSH_INCREASE};
    case ID_TOOL_REGION_AUTO: case ID_TOOL_REGION_CIRCLE: case ID_TOOL_REGION_FREE: case ID_TOOL_REGION_POLYGON:
    case ID_TOOL_REGION_RECT: case ID_TOOL_REGION_LASSO: case ID_TOOL_REGION_SHAPE: case ID_TOOL_REGION:
      return {K::Whole, 5, 0};
    case ID_TOOL_TRANSFORM:
      return {K::SubMenuWith, 8, ID_OBJECT_FLIP_HORZ};
    case ID_TOOL_SELECT: case ID_TOOL_CLIPS: case ID_TOOL_CHARACTERS: case ID_TOOL_STYLE:
      return {K::ObjectMenu, 0, 0};
    default:
      return {};
  }
}

cTool::cTool() = default;
cTool::~cTool() = default;

// Setting the same view again does nothing, so a document change within one view has to come
// through SetDocument. A null view also clears the document and the drag owner.
void cTool::SetView(cToolView* view) {
  if (view == m_view) return;
  m_view = view;
  SetDocument(view ? view->GetToolDocument() : nullptr);
  m_drag.owner = view ? view->GetToolWindow() : nullptr;
}

void cTool::SetDocument(cMvDoc* document) { m_doc = document; }

void cTool::Activate() {
  if (m_view) m_view->InvalidateToolWindow(nullptr, true);
  m_contentDrag = 0;
}

// An action still pending is destroyed without being recorded; a drag must go through
// CommitObjectDrag first to reach the undo record.
void cTool::Deactivate() { m_pending.reset(); }

void cTool::DrawObject(Painter::cCanvas& target, Morlaven::cMvObject& object) {
  if (!m_doc) return;
  // The edit target takes this path in quick mask mode even when nothing floats; the empty picture
  // then simply adds no overlay.
  if (&object == m_doc->GetEditTarget() && (m_doc->IsQuickMaskMode() || !m_doc->GetFloatingPicture().IsEmpty())) {
    auto* picture = dynamic_cast<Morlaven::cMvPicture*>(&object);
    if (!picture) return;
    const cRect& at = m_doc->GetFloatingPlacement();
    const Painter::cPicture& floating = m_doc->GetFloatingPicture();
    // The rectangle is built from the picture's own size, so the scale works out as 1 and the
    // floating picture is only moved to its placement.
    DrawPictureTransformed(target, *picture, floating,
                           {at.left, at.top, at.left + floating.width, at.top + floating.height}, 0, 0, 255, nullptr);
    return;
  }
  if (m_doc->GetScene().quickMask.get() == &object) {
    static_cast<Morlaven::cMvQuickMask&>(object).DrawOverlay(target);
    return;
  }
  object.Draw(target, cMatrix3::Identity());
}

void cTool::DrawPictureTransformed(Painter::cCanvas& target, Morlaven::cMvPicture& object,
                                   const Painter::cPicture& picture, const cRect& r, float angle,
                                   std::int32_t blendMode, std::uint8_t opacity, const Painter::cRegionMask* mask) {
  // Without a picture there is nothing to stretch; the object still shows.
  if (picture.width <= 0 || picture.height <= 0) {
    DrawGraphicWithOverlay(target, object, picture, cMatrix3::Identity(), blendMode, opacity, mask);
    return;
  }
  // The size check above also protects these divisions from zero. A 200 x 100 picture on a 100 x
  // 50 rectangle gives 0.5 on both axes.
  const cMatrix3 scale = cMatrix3::Scaling(float(r.right - r.left) / float(picture.width),
                                           float(r.bottom - r.top) / float(picture.height));
  cMatrix3 turned = scale;
  if (angle != 0) {
    cMatrix3 rotation;
    rotation.SetRotation(angle);
    // The left factor applies first: scale, then turn about the origin, then move to r's corner.
    // Translating before the rotation would swing the picture around the canvas origin instead.
    cMatrix3::Multiply(turned, scale, rotation);
  }
  cMatrix3 matrix;
  cMatrix3::Multiply(matrix, turned, cMatrix3::Translation(float(r.left), float(r.top)));
  DrawGraphicWithOverlay(target, object, picture, matrix, blendMode, opacity, mask);
}

// On success the scratch picture is valid only inside c. Pixels outside it may be left from an
// earlier use, so callers must limit their work and the final blend to c.
bool cTool::BeginScratch(Painter::cCanvas& target, Morlaven::cMvPicture& object, cRect& c) {
  if (!m_doc || !target.picture) return false;
  Painter::cPicture& scratch = m_doc->GetScratchPicture();
  c = target.clip;
  c.left = std::max(c.left, 0);
  c.top = std::max(c.top, 0);
  // For example a clip of -5 to 300 with a scratch width of 256 and a target width of 400 becomes
  // 0 to 256, which keeps the direct pixel writes below inside the scratch picture.
  c.right = std::min({c.right, scratch.width, target.picture->width});
  c.bottom = std::min({c.bottom, scratch.height, target.picture->height});
  if (scratch.IsEmpty() || c.right <= c.left || c.bottom <= c.top) return false;
  // A copy of transparency, not a blend: nothing of an earlier use may show.
  for (std::int32_t y = c.top; y < c.bottom; ++y)
    std::fill_n(reinterpret_cast<std::uint32_t*>(scratch.PixelAt(c.left, y)), c.right - c.left, 0u);
  Painter::cCanvas work(scratch);
  work.clip = c;
  // Drawn with mode 0 and full opacity because the caller applies the object's own blend mode and
  // opacity when the scratch goes into the target; using them here too would apply them twice.
  object.DrawTransformed(work, cMatrix3::Identity(), 0, 255);
  return true;
}

// The background replaces what it covers, so its work picture would go into the
// target as a copy: drawing it and the overlay straight into the target gives the
// same pixels with two passes fewer, and never blends over an earlier render.
bool cTool::DrawOverBackground(Painter::cCanvas& target, Morlaven::cMvPicture& object,
                               const Painter::cPicture& overlay, const cMatrix3* matrix, cPoint at,
                               std::int32_t blendMode, std::uint8_t opacity, const Painter::cRegionMask* mask) {
  // False tells the caller to take the scratch route. True means the drawing is complete, even
  // when the overlay was empty.
  if (!dynamic_cast<Morlaven::cMvBackground*>(&object) || !target.picture) return false;
  object.DrawTransformed(target, cMatrix3::Identity(), 0, 255);
  if (overlay.IsEmpty()) return true;
  // The region mask must limit the overlay only, so the target's own mask state is saved after the
  // object is drawn and put back before returning.
  const Painter::cChannel* savedMask = target.mask;
  const std::int32_t savedX = target.maskX, savedY = target.maskY;
  const std::uint8_t savedUse = target.useMask;
  target.SetRegionMask(mask);
  const cRect all{0, 0, overlay.width, overlay.height};
  if (matrix)
    target.BlendTransformed(*matrix, overlay, all, blendMode, opacity);
  else
    target.Blend(at, overlay, all, 0, opacity);
  target.mask = savedMask;
  target.maskX = savedX;
  target.maskY = savedY;
  target.useMask = savedUse;
  return true;
}

// Tries the direct background route first, then composes object and overlay in the scratch
// picture. The overlay's mode, opacity and mask act inside the scratch; the object's own settings
// act once on the combined result.
void cTool::DrawGraphicWithOverlay(Painter::cCanvas& target, Morlaven::cMvPicture& object,
                                   const Painter::cPicture& overlay, const cMatrix3& matrix, std::int32_t blendMode,
                                   std::uint8_t opacity, const Painter::cRegionMask* mask) {
  if (DrawOverBackground(target, object, overlay, &matrix, {}, blendMode, opacity, mask)) return;
  cRect c;
  if (!BeginScratch(target, object, c)) return;
  // m_doc needs no test here, since BeginScratch returns false without a document.
  Painter::cPicture& scratch = m_doc->GetScratchPicture();
  if (!overlay.IsEmpty()) {
    Painter::cCanvas work(scratch);
    work.clip = c;
    work.SetRegionMask(mask);
    work.BlendTransformed(matrix, overlay, {0, 0, overlay.width, overlay.height}, blendMode, opacity);
  }
  // The quick mask is recognised by identity with the scene's mask, and this test comes first so
  // that its tint wins over the blends below.
  if (m_doc->GetScene().quickMask.get() == &object) {
    const std::uint32_t tint = static_cast<Morlaven::cMvQuickMask&>(object).overlayColor;
    cRect from = c;
    target.TintScaled(c, scratch, from, &tint);
  } else if (auto* graphic = dynamic_cast<Morlaven::cMvGraphic*>(&object)) {
    // Scratch and target share coordinates, so the same rectangle serves as source and destination
    // and nothing is resized.
    target.BlendScaled(c, scratch, c, 1, graphic->blendMode, graphic->opacity);
  } else {
    target.Blend({c.left, c.top}, scratch, c, 0, object.opacity);
  }
}

void cDrawTool::DrawStrokeOverTarget(Painter::cCanvas& target, Morlaven::cMvGraphic& graphic,
                                     const Painter::cPicture& stroke, const cMatrix3& m, std::uint8_t opacity,
                                     const Painter::cRegionMask* mask) {
  // The comparison is exact: a scale even slightly off 1 goes through the matrix. When it holds,
  // the translation is cut to whole pixels, so 12.7 becomes 12, and the stroke is blended without
  // resampling.
  const bool whole = m.m[0] == 1 && m.m[1] == 0 && m.m[2] == 0 && m.m[3] == 0 && m.m[4] == 1 && m.m[5] == 0;
  const cPoint at{std::int32_t(m.m[6]), std::int32_t(m.m[7])};
  if (DrawOverBackground(target, graphic, stroke, whole ? nullptr : &m, at, 0, opacity, mask)) return;
  cRect c;
  if (!BeginScratch(target, graphic, c)) return;
  Painter::cPicture& scratch = m_doc->GetScratchPicture();
  if (!stroke.IsEmpty()) {
    Painter::cCanvas work(scratch);
    work.clip = c;
    work.SetRegionMask(mask);
    const cRect all{0, 0, stroke.width, stroke.height};
    if (whole)
      work.Blend(at, stroke, all, 0, opacity);
    else
      work.BlendTransformedNormal(m, stroke, all, opacity);
  }
  // The graphic's blend mode is used only here; inside the scratch the stroke goes over the
  // graphic in normal mode, so that both meet the target as one picture.
  target.BlendScaled(c, scratch, c, 1, graphic.blendMode, graphic.opacity);
}

// Rewrites point from client to canvas coordinates, so an override that calls this first goes on
// in canvas space. It must not be run twice on the same point.
bool cTool::OnMouseMove(std::uint32_t keys, cPoint& point) {
  if (!m_view) return false;
  cPoint canvas;
  m_view->GetToolMapping().MapPoint(canvas, point, false);
  point = canvas;
  // Compared after mapping: pointer motion that stays on one canvas point, as can happen when
  // zoomed in, does not count as a move.
  if (canvas != m_drag.current) m_drag.moved = 1;
  m_drag.current = canvas;
  return false;
}

bool cTool::OnSetCursor(void* window, std::uint32_t hitTest, std::uint32_t message) {
  GetToolHost().SetCursor(kSystemArrow);
  return true;
}

bool cTool::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  cToolHost& host = GetToolHost();
  switch (key) {
    case kKeyBack:
    case kKeyDelete:
      if (m_doc) m_doc->DeleteCommand();
      return true;
    case kKeyControl:
    case kKeyMenu:
      // Ctrl and Alt change which cursor GetHandleCursor picks, so the cursor is refreshed at once
      // instead of at the next pointer move. Outside the client area it is left alone.
      if (m_view && Inside(m_view->GetToolClientRect(), m_view->GetToolCursorPos()))
        OnSetCursor(m_view->GetToolWindow(), 0, 0);
      return true;
    case kKeyEscape:
      host.ChangeTool(ID_TOOL_SELECT);
      host.UpdateCommandUI();
      return true;
    case kKeyLeft:
    case kKeyRight:
    case kKeyUp:
    case kKeyDown: {
      if (!m_view) return true;
      std::int32_t hMin = 0, hMax = 0, hPos = 0, vMin = 0, vMax = 0, vPos = 0;
      // Both bars need a range, even the one the key does not move.
      if (!m_view->GetToolBar(false, hMin, hMax, hPos) || !m_view->GetToolBar(true, vMin, vMax, vPos) ||
          hMin == hMax || vMin == vMax)
        return true;
      const bool page = host.IsKeyDown(kKeyControl);
      const bool back = key == kKeyLeft || key == kKeyUp;
      // Both axes share the codes: Left gives kLineUp on the horizontal bar, and Ctrl+Down gives
      // kPageDown on the vertical one.
      const std::uint32_t code = page ? (back ? kPageUp : kPageDown) : (back ? kLineUp : kLineDown);
      m_view->ToolScroll(key == kKeyUp || key == kKeyDown, code, 0);
      return true;
    }
    default:
      return false;
  }
}

bool cTool::OnKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  if ((key == kKeyControl || key == kKeyMenu) && m_view &&
      Inside(m_view->GetToolClientRect(), m_view->GetToolCursorPos()))
    OnSetCursor(m_view->GetToolWindow(), 0, 0);
  return false;
}

bool cTool::OnContextMenu(void* window, cPoint point) {
  // Windows sends (-1, -1) when the menu is opened from the keyboard. The menu then goes to the
  // centre of the current object, or of the client area without one. A real pointer position is
  // already in screen coordinates and skips the conversion.
  if (point.x == -1 && point.y == -1 && m_doc && m_view) {
    if (Morlaven::cMvObject* current = m_doc->GetCurrentObject()) {
      const cRect b = current->GetBounds(false);
      const cCoordMapping mapping = m_view->GetToolMapping();
      point = {mapping.CanvasToClientX(std::int32_t((std::int64_t(b.left) + b.right) / 2)),
               mapping.CanvasToClientY(std::int32_t((std::int64_t(b.top) + b.bottom) / 2))};
    } else {
      const cRect c = m_view->GetToolClientRect();
      point = {(c.left + c.right) / 2, (c.top + c.bottom) / 2};
    }
    point = m_view->ClientToScreenPoint(point);
  }
  cToolHost& host = GetToolHost();
  const cToolMenuChoice menu = ToolContextMenuFor(host.GetCurrentToolId());
  if (menu.kind != cToolMenuChoice::None) host.ShowContextMenu(menu, point);
  return true;
}

// The auto-scroll timer counts as handled even when no drag is active; other ids are left to the
// caller.
bool cTool::OnTimer(std::uint32_t id) {
  if (id != kAutoScrollTimer) return false;
  if (m_drag.active) AutoScroll();
  return true;
}

// Treats each axis on its own, so a pointer beyond a corner scrolls both ways. Nothing happens
// while the pointer is inside the client area, and a bar without a range is skipped.
void cTool::AutoScroll() {
  if (!m_view) return;
  const cPoint cursor = m_view->GetToolCursorPos();
  const cRect client = m_view->GetToolClientRect();
  if (Inside(client, cursor)) return;
  const cPoint size = m_view->GetToolWindowSize();
  for (int vertical = 0; vertical < 2; ++vertical) {
    std::int32_t minimum = 0, maximum = 0, position = 0;
    if (!m_view->GetToolBar(vertical, minimum, maximum, position) || minimum == maximum) continue;
    const std::int64_t c = vertical ? cursor.y : cursor.x;
    const std::int64_t low = vertical ? client.top : client.left;
    const std::int64_t high = vertical ? client.bottom : client.right;
    const std::int64_t extent = vertical ? size.y : size.x;
    std::int64_t to;
    if (c < low)
      to = std::max<std::int64_t>(position - std::max<std::int64_t>(8, c < 0 ? -c : c), minimum);
    else if (c >= high)
      to = std::min<std::int64_t>(position + std::max<std::int64_t>(8, c - extent), maximum);
    else
      continue;
    m_view->ToolScroll(vertical, kThumbPosition, std::int32_t(to));
  }
}

bool cTool::InvalidateRects(cRect& r, const cRect& m, bool add) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  // A flat rectangle still repaints if the margin has an area. Only when both are empty is there
  // nothing to do, and r is then not grown.
  if ((r.left == r.right || r.top == r.bottom) && (m.left == m.right || m.top == m.bottom)) return false;
  // r belongs to the caller and grows on each call, so reusing one variable widens it every time;
  // MoveRegionDrag passes fresh copies.
  r = {r.left - 1, r.top - 1, r.right + 1, r.bottom + 1};
  if (!m_view) return false;
  const cRect mapped = m_view->GetToolMapping().CanvasToClient(r);
  // The margin is added edge by edge, so left and top must be negative to enlarge. At 1:1 without
  // scrolling, r from 10 to 20 with margins -4 and 4 becomes 9 to 21, then 4 to 26 in the client.
  const cRect client{mapped.left - 1 + m.left, mapped.top - 1 + m.top, mapped.right + 1 + m.right,
                     mapped.bottom + 1 + m.bottom};
  if (add) {
    if (m_doc) m_doc->AddDirtyRect(r);
    m_view->InvalidateScene(client);
  }
  m_view->InvalidateToolWindow(&client, true);
  return true;
}

// Prepares the drag by mode: 2 copies, 3 cuts. If nothing floats yet, the region's content is
// lifted from a graphic target. If something floats already and the mode is not 2, no new action
// is made and the drag just moves it.
bool cTool::BeginRegionDrag(std::int32_t mode) {
  m_contentDragMode = mode;
  if (!m_doc) return true;
  Painter::cPicture& floating = m_doc->GetFloatingPicture();
  Morlaven::cMvObject* target = m_doc->GetEditTarget();
  if (floating.IsEmpty()) {
    if (dynamic_cast<Morlaven::cMvGraphic*>(target))
      m_pending = m_doc->FloatRegion(target, mode == 3, GetToolHost().GetEraseColor());
  } else if (mode == 2 && target) {
    // Copy: a clone with the floating picture merged into it stays behind.
    auto action = std::make_unique<cMvObjectClipMoveAction>(*m_doc);
    std::unique_ptr<Morlaven::cMvObject> clone = target->Clone();
    if (clone) {
      // The raw pointer is taken before SwapObject, which receives the owner by reference;
      // afterwards clone can no longer be relied on to hold the added object.
      Morlaven::cMvObject* added = clone.get();
      if (m_doc->SwapObject(target, clone)) {
        m_doc->DropFloatingPicture(false, nullptr);
        action->SetObjects(added, std::move(clone));
        action->SetPicture(floating, m_doc->GetFloatingPlacement());
        m_pending = std::move(action);
      }
    }
  }
  const cRect& placement = m_doc->GetFloatingPlacement();
  // Read after the steps above so that they match what the drag starts from. MoveRegionDrag adds
  // its offset to these, not to the last position: from 40, offsets of 5 and then 8 give 45 and
  // 48.
  m_savedFloatingPosition = {placement.left, placement.top};
  m_savedRegionOffset = {m_doc->GetRegion().x, m_doc->GetRegion().y};
  return true;
}

void cTool::MoveRegionDrag(cPoint offset) {
  if (!m_doc) return;
  cRect& placement = m_doc->GetFloatingPlacement();
  const cRect none;
  // The placement's right and bottom hold width and height, not edges, hence the sums. The old
  // area is marked before the move and the new one after it; otherwise the picture would leave a
  // trail.
  cRect old{placement.left, placement.top, placement.left + placement.right, placement.top + placement.bottom};
  InvalidateRects(old, none, true);
  placement.left = m_savedFloatingPosition.x + offset.x;
  placement.top = m_savedFloatingPosition.y + offset.y;
  m_doc->GetRegion().x = m_savedRegionOffset.x + offset.x;
  m_doc->GetRegion().y = m_savedRegionOffset.y + offset.y;
  cRect now{placement.left, placement.top, placement.left + placement.right, placement.top + placement.bottom};
  InvalidateRects(now, none, true);
  if (m_view) {
    m_view->InvalidateToolWindow(nullptr, false);
    // Paints right away, so the picture follows the pointer without waiting for the next queued
    // paint.
    m_view->UpdateToolWindow();
  }
}

// Records the pending action, labelled as a copy for mode 2 and as a move otherwise. Returns
// whether there was one; the views are updated in either case.
bool cTool::CommitObjectDrag() {
  // Must be read before the action is moved away below, which leaves the pointer null.
  const bool had = m_pending != nullptr;
  if (m_doc && m_pending) {
    const char16_t* label = g_language ? GetUIText(m_contentDragMode == 2 ? IDS_ACTION_COPY : IDS_ACTION_MOVE)
                                       : nullptr;
    m_doc->RecordDoneAction(std::move(m_pending), label);
  }
  m_pending.reset();
  if (m_doc) m_doc->UpdateAllViews(nullptr, 0x80, nullptr);
  return had;
}

void cTool::SetCursorForHandle(std::int32_t kind) {
  static constexpr std::int32_t kCursors[] = {kCursorArrow, kCursorArrowMove, kCursorArrowCopy, kCursorArrowCut};
  // Kinds 0 to 3 are arrow, move, copy and cut, a different numbering from GetHandleCursor's.
  // Other values leave the cursor as it is.
  if (kind >= 0 && kind < 4) GetToolHost().SetCursor(kCursors[kind]);
}

// False only for a locked image other than the background. With no document, no current object or
// an object that is no image it returns true, so true does not prove there is something to paint
// on.
bool cTool::CanPaintCurrentImage() {
  Morlaven::cMvObject* current = m_doc ? m_doc->GetCurrentObject() : nullptr;
  auto* image = dynamic_cast<Morlaven::cMvImage*>(current);
  if (!image || dynamic_cast<Morlaven::cMvBackground*>(image)) return true;
  return !image->locked;
}
