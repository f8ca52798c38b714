/*
 * Lets the user move, scale, turn and skew a floating piece of picture. Activate lays m_box over
 * what floats already, over a lifted region or over a copy of the whole scene. Drags and arrow
 * keys then change the box alone, and FloatingMapping turns it into the matrix used for the
 * preview and the selection. CommitTransform resamples the pixels when the tool is left or a
 * commit is asked for. m_copy is the box a drag starts from, and m_pending holds the undo action
 * of a lift until RecordPending passes it to the document.
 */
#include "editor/tools/transform_tool.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "document/picture_object.h"
#include "editor/actions/scene_actions.h"
#include "editor/doc.h"
#include "editor/tools/select_tool.h"
#include "editor/tools/tool_registry.h"
#include "editor/update_hints.h"
#include "foundation/parallel.h"
#include "foundation/text_table.h"
#include "raster/canvas.h"
#include "raster/region_mask.h"
#include "resources/resource_ids.h"

namespace {

constexpr std::uint32_t kKeyEnter = 13, kKeyShift = 16, kKeyControl = 17, kKeyEscape = 27, kKeyLeft = 37, kKeyDown = 40;
constexpr std::uint32_t kMkShift = 0x4, kMkControl = 0x8;
constexpr std::uint32_t kPictureFormat32 = 0x12000;
// System cursors of the handle kinds.
constexpr std::int32_t kSizeAll = 32646, kSizeWE = 32644, kSizeNS = 32645, kSizeNWSE = 32642, kSizeNESW = 32643;

const char16_t* Text(std::int32_t id) { return g_language ? GetUIText(id) : u""; }

}  // namespace

cTransformTool::cTransformTool() {
  m_returnToolId = -1;
  m_box.flags = m_copy.flags = kBoxFlags;
  m_box.RebuildMatrix();
  m_copy = m_box;
}

cPoint cTransformTool::HandleMetric() { return MainFrame::GetHandleSizeInUse(); }

std::int32_t cTransformTool::GetCommandId() const { return ID_TOOL_TRANSFORM; }

// An id that is not positive, or that names this tool, falls back to the select tool. Otherwise
// Enter could lead straight back here.
std::int32_t cTransformTool::GetReturnToolId() const {
  const std::int32_t id = ToolVariants().transformReturnId;
  return id > 0 && id != ID_TOOL_TRANSFORM ? id : ID_TOOL_SELECT;
}

// Maps pixels of the floating picture to the scene: stretch to the size of the box rectangle,
// shift to its corner, then the box matrix. With a picture 100 wide and a rectangle from 0 to 200,
// pixel 50 lands at local 100. An inverted rectangle gives a negative scale and so a mirrored
// picture. An absent size counts as 1, which keeps the division defined.
cMatrix3 cTransformTool::FloatingMapping() const {
  std::int32_t w = 0, h = 0;
  if (m_doc) w = m_doc->GetFloatingPicture().width, h = m_doc->GetFloatingPicture().height;
  const float fw = float(w > 0 ? w : 1), fh = float(h > 0 ? h : 1);
  const cRect& r = m_box.rect;
  const cMatrix3 scale = cMatrix3::Scaling(float(std::int64_t(r.right) - r.left) / fw,
                                           float(std::int64_t(r.bottom) - r.top) / fh);
  cMatrix3 placed, m;
  cMatrix3::Multiply(placed, scale, cMatrix3::Translation(float(r.left), float(r.top)));
  cMatrix3::Multiply(m, placed, m_box.matrix);
  return m;
}

void cTransformTool::SetBoxOver(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  // The sum is doubled in 64 bits and halved once: x 10 and width 5 give 25 / 2 = 12.
  const cPoint centre{std::int32_t((2 * std::int64_t(x) + w) / 2), std::int32_t((2 * std::int64_t(y) + h) / 2)};
  m_box.SetUp({x, y}, 0.0f, {1.0f, 1.0f}, centre, {0, 0, w, h});
}

cRect cTransformTool::BoxBounds() const {
  cRect r;
  m_box.GetBounds(r);
  return r;
}

void cTransformTool::InvalidateBox(const cRect& bounds, bool scene) {
  cRect margin, r = bounds;
  // Handles reach beyond the outline, so without this margin their old images would stay on screen
  // after a move.
  GetHandleHalfSize(m_box, margin, HandleMetric());
  InvalidateRects(r, margin, scene);
}

void cTransformTool::PlaceBox() {
  Painter::cPicture& floating = m_doc->GetFloatingPicture();
  const Painter::cRegionMask& region = m_doc->GetRegion();
  const auto& scene = m_doc->GetScene();
  if (floating.IsEmpty()) {
    // No selection means the whole scene. It is only copied here, so no undo action comes with it.
    if (region.empty || !region.HasData()) {
      SetBoxOver(0, 0, scene.width, scene.height);
      m_doc->CopyToFloatingPicture({0, 0, scene.width, scene.height});
      return;
    }
    auto* graphic = dynamic_cast<Morlaven::cMvGraphic*>(m_doc->GetCurrentObject());
    if (!graphic) return;
    // The action is kept even if nothing ends up floating, because the lift may have cut pixels
    // that undo must bring back.
    m_pending = m_doc->FloatRegion(graphic, true, GetToolHost().GetEraseColor());
    if (floating.IsEmpty()) {
      // Nothing lifted: the box still shows where the region is.
      const cRect b = region.GetBounds();
      // Region bounds count from the region's own origin, so x and y are added to reach the scene.
      // The centre adds them twice before halving.
      const std::int64_t ox = region.x, oy = region.y;
      m_box.SetUp({std::int32_t(b.left + ox), std::int32_t(b.top + oy)}, 0.0f, {1.0f, 1.0f},
                  {std::int32_t((b.left + b.right + 2 * ox) / 2), std::int32_t((b.top + b.bottom + 2 * oy) / 2)},
                  {0, 0, b.right - b.left, b.bottom - b.top});
      return;
    }
  }
  // Over the floating picture as it lies, so the mapping starts as the identity
  // (the lifted rectangle can be larger than the region's set bytes).
  const cRect& at = m_doc->GetFloatingPlacement();
  SetBoxOver(at.left, at.top, floating.width, floating.height);
}

void cTransformTool::Activate() {
  cTool::Activate();
  if (!m_doc) return;
  PlaceBox();
  m_copy = m_box;
  InvalidateBox(BoxBounds(), true);
  if (m_view) m_view->InvalidateToolWindow(nullptr, false);
}

void cTransformTool::Deactivate() {
  // A drag still running is ended but not taken back: the box is committed as it stands.
  if (m_drag.active) EndDrag();
  if (m_doc && !m_doc->GetFloatingPicture().IsEmpty()) {
    // Invalidated before and after the commit, because the commit lays the box over the trimmed
    // result and its bounds can change.
    InvalidateBox(BoxBounds(), true);
    CommitTransform();
    InvalidateBox(BoxBounds(), true);
  }
  // A lift that left nothing floating still changed the picture: keep it undoable.
  RecordPending();
  m_pending.reset();
}

bool cTransformTool::CommitObjectDrag() {
  // Read first, since both branches below leave m_pending empty.
  const bool had = m_pending != nullptr;
  if (m_doc && !m_doc->GetFloatingPicture().IsEmpty())
    CommitTransform();
  else
    RecordPending();
  return had;
}

void cTransformTool::RecordPending() {
  // The document takes ownership and m_pending is left empty, so a second call records nothing.
  // This lets Deactivate call it again after CommitTransform.
  if (m_doc && m_pending) m_doc->RecordDoneAction(std::move(m_pending), Text(IDS_TRANSFORM));
  m_pending.reset();
}

// Draws the floating picture through the mapping into a new picture as large as the box bounds,
// trims that to its content and makes it the floating picture. If a picture cannot be created or
// the result is empty, the old picture and the box stay as they were.
void cTransformTool::CommitTransform() {
  if (!m_doc) return;
  Painter::cPicture& floating = m_doc->GetFloatingPicture();
  if (!floating.IsEmpty()) {
    const cRect g = BoxBounds();
    const std::int64_t gw = std::int64_t(g.right) - g.left, gh = std::int64_t(g.bottom) - g.top;
    Painter::cPicture work;
    // An empty box, or bounds wider than 32 bits can hold, skips the drawing; the pending lift is
    // still recorded.
    if (gw > 0 && gh > 0 && gw <= 0x7FFFFFFF && gh <= 0x7FFFFFFF &&
        work.Create(std::int32_t(gw), std::int32_t(gh), kPictureFormat32)) {
      // Cleared in row bands on the pool: the first touch of a fresh picture is
      // most of its cost.
      work.MakeWritable();
      std::uint8_t* const base = work.pixels;
      const std::ptrdiff_t stride = work.stride;
      const std::size_t rowBytes = std::size_t(work.width) * 4;
      Parallel::ForRanges(0, work.height, 64, [=](std::int64_t a, std::int64_t b) {
        for (std::int64_t y = a; y < b; ++y) std::memset(base + std::ptrdiff_t(y) * stride, 0, rowBytes);
      });
      cMatrix3 m;
      // The added shift puts the top-left of the bounds at pixel (0, 0) of the work picture:
      // bounds starting at -20 move everything right by 20.
      cMatrix3::Multiply(m, FloatingMapping(), cMatrix3::Translation(-float(g.left), -float(g.top)));
      {
        // The canvas lives only in this block, so it is gone before the picture is measured and
        // moved from.
        Painter::cCanvas canvas(work);
        canvas.CopyTransformed(m, floating, {0, 0, floating.width, floating.height}, 1);
      }
      cRect c;
      work.GetContentBounds(c, {0, 0, work.width, work.height}, 0);
      if (c.right > c.left && c.bottom > c.top) {
        Painter::cPicture trimmed;
        // Content reaching every edge (the usual turn) needs no trimmed copy.
        const bool whole = c.left == 0 && c.top == 0 && c.right == work.width && c.bottom == work.height;
        if (whole) {
          trimmed = std::move(work);
        } else if (trimmed.Create32(c.right - c.left, c.bottom - c.top)) {
          trimmed.CopyRect({0, 0}, work, c);
        }
        if (!trimmed.IsEmpty()) {
          // Back to scene pixels: bounds starting at 40 with content from column 3 on give 43.
          const std::int32_t x = std::int32_t(std::int64_t(g.left) + c.left);
          const std::int32_t y = std::int32_t(std::int64_t(g.top) + c.top);
          floating = std::move(trimmed);
          // In this rectangle, right and bottom carry the width and height, not the far edges.
          // LiftArea reads it the same way.
          m_doc->GetFloatingPlacement() = {x, y, floating.width, floating.height};
          // The turn and scale are now in the pixels, so the box goes back to upright and
          // unscaled. If it kept them, the next commit would apply them a second time.
          SetBoxOver(x, y, floating.width, floating.height);
          m_copy = m_box;
        }
      }
    }
  }
  // Recorded in every case: a lift whose result came out empty still cut pixels.
  RecordPending();
}

// Makes the selection follow the box once a drag or nudge is done. The floating pixels themselves
// stay unchanged.
void cTransformTool::RederiveRegion() {
  if (!m_doc || m_doc->GetFloatingPicture().IsEmpty()) return;
  const cMatrix3 m = FloatingMapping();
  m_doc->MaskFromFloatingPicture(&m);
}

// Copies the area into the floating picture and, when cutting, clears it in the target. The
// clearing is done on a clone swapped into the document, so the untouched original can go to the
// undo action.
void cTransformTool::LiftArea(const cRect& area, bool cut) {
  Morlaven::cMvPicture* target = m_doc->GetPaintTarget(false);
  if (!target) return;
  auto action = std::make_unique<cMvObjectClipMoveAction>(*m_doc);
  if (!m_doc->CopyToFloatingPicture(area)) return;
  if (cut) {
    std::unique_ptr<Morlaven::cMvObject> copy = target->Clone();
    auto* edited = dynamic_cast<Morlaven::cMvPicture*>(copy.get());
    if (edited && m_doc->SwapObject(target, copy)) {
      action->SetObjects(edited, std::move(copy));  // copy now holds the object taken out
      // The pixels to clear belong to whatever the baking returns, so edited is taken from it anew
      // and tested before use.
      edited = dynamic_cast<Morlaven::cMvPicture*>(BakeObjectTransform(*m_doc, edited));
    } else {
      edited = nullptr;
    }
    if (edited) {
      // The background keeps a hole in the erase colour, anything else becomes transparent.
      const bool background = dynamic_cast<Morlaven::cMvBackground*>(edited) != nullptr;
      // The alpha is forced to full: 0x00FF8040 becomes 0xFFFF8040.
      const std::uint32_t fill = background ? (GetToolHost().GetEraseColor() | 0xFF000000u) : 0u;
      cPoint origin = edited->transform.position;
      if (auto* graphic = dynamic_cast<Morlaven::cMvGraphic*>(edited)) {
        origin.x += graphic->pictureOffset.x;
        origin.y += graphic->pictureOffset.y;
      }
      const cRect& lifted = m_doc->GetFloatingPlacement();
      Painter::cPicture& pixels = edited->picture;
      // The lifted area in the target's own pixels, cut to its picture. Lifted left 30 and width
      // 50, with origin 10 and a picture 60 wide, give 20 to min(70, 60) = 60. Without overlap the
      // row loop does not run or the fill count is not positive, and nothing is written.
      const std::int64_t l = std::max<std::int64_t>(std::int64_t(lifted.left) - origin.x, 0);
      const std::int64_t t = std::max<std::int64_t>(std::int64_t(lifted.top) - origin.y, 0);
      const std::int64_t r = std::min<std::int64_t>(std::int64_t(lifted.left) + lifted.right - origin.x, pixels.width);
      const std::int64_t b = std::min<std::int64_t>(std::int64_t(lifted.top) + lifted.bottom - origin.y, pixels.height);
      for (std::int64_t y = t; y < b; ++y)
        std::fill_n(reinterpret_cast<std::uint32_t*>(pixels.PixelAt(std::int32_t(l), std::int32_t(y))), r - l,
                    fill);
      edited->Invalidate();
      // Turns the placement's width and height into far edges.
      cRect dirty{lifted.left, lifted.top, lifted.left + lifted.right, lifted.top + lifted.bottom};
      m_doc->AddDirtyRect(dirty);
    }
  }
  m_pending = std::move(action);
}

void cTransformTool::DrawObject(Painter::cCanvas& target, Morlaven::cMvObject& object) {
  if (!m_doc) return;
  const Painter::cPicture& floating = m_doc->GetFloatingPicture();
  // The current object is drawn with the floating picture through the live mapping, so a drag is
  // previewed without resampling what is stored. A current object that is not a picture goes on to
  // the cases below.
  if (&object == m_doc->GetCurrentObject() && !floating.IsEmpty()) {
    if (auto* picture = dynamic_cast<Morlaven::cMvPicture*>(&object)) {
      DrawGraphicWithOverlay(target, *picture, floating, FloatingMapping(), 0, 255, nullptr);
      return;
    }
  }
  if (m_doc->GetScene().quickMask.get() == &object) {
    static_cast<Morlaven::cMvQuickMask&>(object).DrawOverlay(target);
    return;
  }
  object.Draw(target, cMatrix3::Identity());
}

bool cTransformTool::OnLButtonDown(std::uint32_t keys, cPoint& point) {
  if (!m_doc || !m_view) return true;
  const cCoordMapping mapping = m_view->GetToolMapping();
  // Must come before the mapping below: the hit test wants view pixels, while the caller's point
  // leaves here in scene pixels.
  m_hitKind = m_box.HitTest(mapping, point, HandleMetric());
  cPoint scene;
  mapping.MapPoint(scene, point, false);
  point = scene;
  m_constraint = (keys & kMkShift) ? cTransformBox::kConstraintRatioEdge : cTransformBox::kConstraintNone;
  m_copy = m_box;
  // A press beside the box starts no drag, so the later move and release find m_drag inactive.
  if (m_hitKind == cTransformBox::kHandleNone) return true;
  if (m_hitKind == cTransformBox::kHandleInside) {
    // Only the first press inside lifts; once something floats, the drag moves that. Ctrl leaves
    // the source pixels in place.
    if (m_doc->GetPaintTarget(false) && m_doc->GetFloatingPicture().IsEmpty()) {
      const cRect bounds = BoxBounds();
      LiftArea(bounds, !(keys & kMkControl));
      cRect dirty = bounds;
      InvalidateRects(dirty, {}, true);
    }
    m_view->SetToolTimer(kAutoScrollTimer, 100);
  }
  m_drag.active = 1;
  m_drag.mode = 0;
  m_drag.start = m_drag.current = scene;
  m_drag.moved = 0;
  m_drag.owner = m_view->GetToolWindow();
  CaptureToolMouse(m_drag.owner, true);
  return true;
}

bool cTransformTool::OnMouseMove(std::uint32_t keys, cPoint& point) {
  if (!m_view) return true;
  cPoint scene;
  m_view->GetToolMapping().MapPoint(scene, point, false);
  point = scene;
  if (m_drag.active && m_doc) {
    m_constraint = (keys & kMkShift) ? cTransformBox::kConstraintRatio : cTransformBox::kConstraintNone;
    const cRect before = BoxBounds();
    // The movement passed below is the whole way since the press, so each step starts again from
    // the press copy. On the box as already dragged, moves of 5 and then 8 would add up to 13.
    m_box = m_copy;
    // The proportions at the press, not those of the last step. DragHandle may write to the pair,
    // hence a local.
    cPoint ratio{std::int32_t(m_copy.rect.Width64()), std::int32_t(m_copy.rect.Height64())};
    m_box.DragHandle(m_hitKind, {scene.x - m_drag.start.x, scene.y - m_drag.start.y}, ratio, m_constraint, nullptr);
    // Needs the untouched press copy as the earlier state, and the box after the drag.
    CarryCentreOnResize(m_copy, m_box, m_hitKind);
    // Both the old and the new place are repainted, or the previous frame would remain visible.
    InvalidateBox(before, true);
    InvalidateBox(BoxBounds(), true);
    m_view->InvalidateToolWindow(nullptr, false);
    m_view->UpdateToolWindow();
  }
  // Compared in scene pixels, so at high zoom a small pointer movement within one pixel does not
  // count.
  if (scene != m_drag.current) m_drag.moved = 1;
  m_drag.current = scene;
  return true;
}

// Releases the mouse and the timer but leaves both boxes alone. The caller decides whether m_box
// is kept, as on release, or m_copy restored, as on Escape.
void cTransformTool::EndDrag() {
  m_drag.active = 0;
  CaptureToolMouse(m_drag.owner, false);
  if (m_view) m_view->KillToolTimer(kAutoScrollTimer);
}

bool cTransformTool::OnLButtonUp(std::uint32_t keys, cPoint& point) {
  if (!m_drag.active) return true;
  cPoint scene = point;
  if (m_view) m_view->GetToolMapping().MapPoint(scene, point, false);
  point = scene;
  if (m_hitKind != cTransformBox::kHandleNone && m_doc && !m_doc->GetFloatingPicture().IsEmpty()) {
    // The released state becomes the start of the next drag.
    m_copy = m_box;
    RederiveRegion();
  }
  EndDrag();
  m_drag.current = scene;
  if (m_doc) m_doc->UpdateAllViews(nullptr, MvHint::kContent, nullptr);
  return true;
}

bool cTransformTool::OnSetCursor(void* window, std::uint32_t hitTest, std::uint32_t message) {
  std::int32_t kind = 0;
  if (m_view && m_doc) kind = m_box.HitTest(m_view->GetToolMapping(), m_view->GetToolCursorPos(), HandleMetric());
  std::int32_t cursor = kSystemArrow;
  switch (kind) {
    case cTransformBox::kHandleInside: case cTransformBox::kHandleBand:
      cursor = kSizeAll;
      break;
    // The top and bottom skew handles slide along their edge, so they share the sideways cursor;
    // the left and right ones share the upright cursor below.
    case cTransformBox::kHandleLeft: case cTransformBox::kHandleRight: case cTransformBox::kHandleSkewTop:
    case cTransformBox::kHandleSkewBottom:
      cursor = kSizeWE;
      break;
    case cTransformBox::kHandleTop: case cTransformBox::kHandleBottom: case cTransformBox::kHandleSkewLeft:
    case cTransformBox::kHandleSkewRight:
      cursor = kSizeNS;
      break;
    case cTransformBox::kHandleTopLeft: case cTransformBox::kHandleBottomRight:
      cursor = kSizeNWSE;
      break;
    case cTransformBox::kHandleTopRight: case cTransformBox::kHandleBottomLeft:
      cursor = kSizeNESW;
      break;
    default:
      // Kinds 11 to 18 are the rotation handles. What is left, such as the centre or no hit, keeps
      // the arrow.
      if (kind >= cTransformBox::kHandleRotateLeft && kind <= cTransformBox::kHandleRotateBottomRight)
        cursor = kCursorArrowRotate;
      break;
  }
  GetToolHost().SetCursor(cursor);
  return true;
}

bool cTransformTool::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  // Without a document these keys still count as handled, though nothing happens.
  if (!m_doc) return key == kKeyEnter || key == kKeyShift || key == kKeyEscape || (key >= kKeyLeft && key <= kKeyDown);
  cToolHost& host = GetToolHost();
  switch (key) {
    case kKeyEnter:
      // Nothing is committed here; Deactivate does that when the tool is left.
      host.ChangeTool(GetReturnToolId());
      host.UpdateCommandUI();
      return true;
    case kKeyShift:
      return true;
    case kKeyEscape:
      // Escape takes back only the running drag. A lift made at the press stays, and the later
      // button release finds no active drag and does nothing.
      if (m_drag.active) {
        EndDrag();
        const cRect before = BoxBounds();
        m_box = m_copy;
        InvalidateBox(before, true);
        InvalidateBox(BoxBounds(), true);
        if (m_view) m_view->InvalidateToolWindow(nullptr, false);
      }
      return true;
    default:
      break;
  }
  if (key >= kKeyLeft && key <= kKeyDown) {
    if (m_doc->GetFloatingPicture().IsEmpty()) return true;
    const cRect before = BoxBounds();
    const cTransformBox was = m_box;
    // The all-zero rectangle means no limit, so the box may leave the scene.
    m_box.NudgeWithArrowKeys(key, cRect());
    // A Ctrl resize carries the centre along within the box, as a handle drag does.
    if (GetToolHost().IsKeyDown(kKeyControl)) CarryCentreOnResize(was, m_box, cTransformBox::kHandleBottomRight);
    InvalidateBox(before, true);
    InvalidateBox(BoxBounds(), true);
    // Kept equal to the box, so that the nudged state is the one to return to.
    m_copy = m_box;
    RederiveRegion();
    m_doc->UpdateAllViews(nullptr, MvHint::kContent, nullptr);
    return true;
  }
  return cTool::OnKeyDown(key, repeat, flags);
}

void InstallTransformTool() {
  RegisterToolMaker(ToolKind::Transform, [] { return std::make_unique<cTransformTool>(); });
}
