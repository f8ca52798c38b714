/*
 * Keeps a crop rectangle as a transform box that mouse drags, arrow keys, SetCropRect and Activate
 * change. Mouse down picks a handle and copies the box, each move during the drag rebuilds the box
 * from that copy, and mouse up ends the drag. Changes go out through the virtual
 * OnCropRectChanged, to the page hooks in the plain tool and to the job in the batch tool. Shade,
 * frame and thirds are rendered into the scene picture, so a changed box must invalidate the scene
 * as well as the window.
 */
#include "editor/tools/crop_tool.h"

#include <algorithm>
#include <memory>

#include "document/object.h"
#include "editor/doc.h"
#include "editor/update_hints.h"
#include "raster/picture.h"

namespace {

constexpr std::uint32_t kKeyEnter = 13, kKeyControl = 17, kKeyEscape = 27, kKeyLeft = 37, kKeyDown = 40;
constexpr std::uint32_t kMkShift = 0x4, kMkControl = 0x8;

// Not owned: the bare pointer is stored, so a job must be replaced or set to null here before it
// is destroyed.
cBatchCropJob* g_batchJob = nullptr;

bool HasArea(const cRect& r) { return r.right > r.left && r.bottom > r.top; }

// Strict comparisons: rectangles that only share an edge, such as 0..10 and 10..20, do not
// overlap.
bool Overlap(const cRect& a, const cRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

cRect Normalised(cRect r) {
  RectNormalize(r);
  return r;
}

// Source-over of an opaque colour at the alpha, per colour byte: (old x (255 - a)
// + new x a) / 255, truncated; the pixel's own alpha stays.
void BlendRect(Painter::cPicture& buffer, cRect r, const cRect& clip, std::uint32_t color, std::uint32_t alpha) {
  RectIntersectInPlace(r, clip);
  if (!HasArea(r)) return;
  // The lowest byte of the colour goes to the pixel's first byte. With alpha 200, an old 255 and a
  // new 128 give (255 x 55 + 128 x 200) / 255 = 155. Alpha must not exceed 255, or the unsigned
  // 255 - alpha wraps.
  const std::uint32_t c[3] = {color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF};
  for (std::int32_t y = r.top; y < r.bottom; ++y) {
    std::uint8_t* p = buffer.PixelAt(r.left, y);
    for (std::int32_t x = r.left; x < r.right; ++x, p += 4)
      for (int i = 0; i < 3; ++i) p[i] = std::uint8_t((p[i] * (255 - alpha) + c[i] * alpha) / 255);
  }
}

// Unlike BlendRect this replaces all four bytes, the pixel's alpha included.
void FillRect(Painter::cPicture& buffer, cRect r, const cRect& clip, std::uint32_t color) {
  RectIntersectInPlace(r, clip);
  if (!HasArea(r)) return;
  for (std::int32_t y = r.top; y < r.bottom; ++y) {
    std::uint8_t* p = buffer.PixelAt(r.left, y);
    for (std::int32_t x = r.left; x < r.right; ++x, p += 4) {
      p[0] = std::uint8_t(color), p[1] = std::uint8_t(color >> 8), p[2] = std::uint8_t(color >> 16);
      p[3] = std::uint8_t(color >> 24);
    }
  }
}

}  // namespace

cCropToolHooks& CropToolHooks() {
  static cCropToolHooks hooks;
  return hooks;
}

void SetBatchCropJob(cBatchCropJob* job) { g_batchJob = job; }
cBatchCropJob* GetBatchCropJob() { return g_batchJob; }

cCropTool::cCropTool() {
  m_box.flags = kBoxFlags;
  m_boxCopy = m_box;
}

cPoint cCropTool::CanvasSize() const {
  if (!m_doc) return {};
  const auto& scene = m_doc->GetScene();
  return {std::max(scene.width, 0), std::max(scene.height, 0)};
}

cPoint cCropTool::ToScene(std::uint32_t keys, const cPoint& client) const {
  cPoint scene = client;
  if (m_view) m_view->GetToolMapping().MapPoint(scene, client, false);
  // Holding Control turns snapping off for this point.
  if (!(keys & kMkControl)) scene = SnapCropPoint(m_view, scene);
  return scene;
}

cRect cCropTool::GetBoxBounds() const {
  cRect bounds;
  m_box.GetBounds(bounds);
  return bounds;
}

cRect cCropTool::GetCropRect() const {
  const cPoint size = CanvasSize();
  const cRect canvas{0, 0, size.x, size.y};
  cRect bounds = GetBoxBounds();
  // A miss returns zeros, but a zero-size box at (5, 5) passes this test, so callers check HasArea
  // on the result instead of comparing it with zero.
  if (!Overlap(bounds, canvas)) return {};
  RectIntersectInPlace(bounds, canvas);
  return bounds;
}

void cCropTool::InvalidateCanvas() {
  if (!m_view) return;
  m_view->InvalidateScene(m_view->GetToolClientRect());
  m_view->InvalidateToolWindow(nullptr, false);
}

// The box's area in the view with its handles, rendered again (the shade is
// drawn into the scene).
void cCropTool::InvalidateBox(const cTransformBox& box) {
  if (!m_view) return;
  cRect bounds;
  box.GetBounds(bounds);
  cRect half;
  GetHandleHalfSize(box, half, GetPointHandleSize());
  // Mapped first and padded afterwards, so the margin is in client pixels at any zoom. The half
  // sizes are added on all four sides, so the left and top ones must carry their own sign.
  cRect client = m_view->GetToolMapping().CanvasToClient(Normalised(bounds));
  client = {client.left - 2 + half.left, client.top - 2 + half.top, client.right + 2 + half.right,
            client.bottom + 2 + half.bottom};
  m_view->InvalidateScene(client);
  m_view->InvalidateToolWindow(&client, false);
}

// Does not report the change; callers that want the page or the job to follow call
// OnCropRectChanged afterwards. The rectangle is not clamped to the canvas.
void cCropTool::SetCropRect(const cRect& rect) {
  m_boxCopy = m_box;
  const cRect r = Normalised(rect);
  const cPoint size{r.right - r.left, r.bottom - r.top};
  // The position goes into the translation and the size into the local rectangle: {10, 20, 110,
  // 80} becomes offset (10, 20), centre (60, 50) and {0, 0, 100, 60}.
  if (HasArea(r))
    m_box.SetUp({r.left, r.top}, 0.0f, {1.0f, 1.0f}, {r.left + size.x / 2, r.top + size.y / 2},
                {0, 0, size.x, size.y});
  else
    m_box.SetUp({0, 0}, 0.0f, {1.0f, 1.0f}, {0, 0}, {});
  cRect before;
  m_boxCopy.GetBounds(before);
  // When the rectangle appears or vanishes, so does the shade over the whole canvas. Otherwise
  // only the old and new box areas differ.
  if (!HasArea(before) || !HasArea(r)) {
    InvalidateCanvas();
  } else {
    InvalidateBox(m_boxCopy);
    InvalidateBox(m_box);
  }
}

void cCropTool::ResetCropRect() {
  SetCropRect({});
  OnCropRectChanged();
}

void cCropTool::OnCropRectChanged() {
  if (CropToolHooks().updateValues) CropToolHooks().updateValues(GetCropRect());
}

void cCropTool::ApplyCrop() {
  if (!m_doc) return;
  const cRect crop = GetCropRect();
  if (!HasArea(crop)) return;
  // The hook takes over completely: the reset, the dirty mark and the view update below are then
  // left to it.
  if (CropToolHooks().applyCrop) {
    CropToolHooks().applyCrop(*this);
    return;
  }
  // Until the crop page exists the document crops and the box empties.
  m_doc->CropToRect(crop);
  // The rectangle is in the coordinates of the canvas before the crop, so it is emptied rather
  // than kept.
  ResetCropRect();
  m_doc->SetDirtyToCanvas();
  m_doc->UpdateAllViews(nullptr, MvHint::kAll, nullptr);
}

void cCropTool::Activate() {
  if (!m_doc) return;
  // The colour is read once per activation, while DrawInScene asks for the opacity at each call.
  m_shadeColor = CropToolHooks().shadeColor ? CropToolHooks().shadeColor() : 0xFF808080u;
  const Painter::cRegionMask& region = m_doc->GetRegion();
  // An existing region gives the starting rectangle; only its position and size count, not the
  // shape of its mask.
  if (!region.empty && region.HasData()) {
    m_box.SetUp({region.x, region.y}, 0.0f, {1.0f, 1.0f}, {region.x + region.width / 2, region.y + region.height / 2},
                {0, 0, region.width, region.height});
  } else {
    // The placement becomes the identity with the box where it was: a box set as
    // a translation keeps its place on the canvas.
    const cRect bounds = GetBoxBounds();
    m_box.SetUp({0, 0}, 0.0f, {1.0f, 1.0f}, {bounds.left, bounds.top}, bounds);
  }
  m_boxCopy = m_box;
  if (CropToolHooks().setRanges) CropToolHooks().setRanges(CanvasSize());
  InvalidateCanvas();
}

void cCropTool::DrawInScene(Painter::cPicture& buffer, const cRect& rect) {
  if (!m_view || !m_doc || buffer.IsEmpty() || buffer.format != Painter::Argb32) return;
  const cPoint size = CanvasSize();
  const cCoordMapping mapping = m_view->GetToolMapping();
  const cRect c = Normalised(mapping.CanvasToClient({0, 0, size.x, size.y}));
  const cRect r = Normalised(mapping.CanvasToClient(Normalised(GetBoxBounds())));
  // Without a crop area on the canvas nothing is drawn, so the picture shows unshaded.
  if (!HasArea(c) || !HasArea(r) || !Overlap(c, r)) return;
  cRect clip = Normalised(rect);
  // The drawing helpers limit themselves to this clip alone, so it must lie inside the buffer
  // before they take pixel pointers.
  RectIntersectInPlace(clip, cRect{0, 0, buffer.width, buffer.height});
  if (!HasArea(clip)) return;
  cRect in = r;
  RectIntersectInPlace(in, c);
  const std::uint32_t opacity = CropToolHooks().shadeOpacity ? CropToolHooks().shadeOpacity() : 200;
  // 1. The shade over the canvas around the rectangle.
  BlendRect(buffer, {c.left, c.top, c.right, in.top}, clip, m_shadeColor, opacity);
  BlendRect(buffer, {c.left, in.bottom, c.right, c.bottom}, clip, m_shadeColor, opacity);
  // The side strips run only from in.top to in.bottom, because the strips above and below already
  // span the full width; longer ones would blend the corners twice.
  BlendRect(buffer, {c.left, in.top, in.left, in.bottom}, clip, m_shadeColor, opacity);
  BlendRect(buffer, {in.right, in.top, c.right, in.bottom}, clip, m_shadeColor, opacity);
  // 2. The white frame on the rows and columns at the rectangle's edges.
  const std::int32_t w = in.right - in.left, h = in.bottom - in.top;
  // The right and bottom lines lie on the exclusive edges, just outside the rectangle: {10, 10,
  // 50, 40} gets rows 10 and 40 and columns 10 and 50. The extra 1 in the widths fills the
  // corners.
  FillRect(buffer, {in.left, in.top, in.right + 1, in.top + 1}, clip, kFrameColor);
  FillRect(buffer, {in.left, in.bottom, in.right + 1, in.bottom + 1}, clip, kFrameColor);
  if (h > 2) {
    FillRect(buffer, {in.left, in.top, in.left + 1, in.bottom + 1}, clip, kFrameColor);
    if (w > 1) FillRect(buffer, {in.right, in.top, in.right + 1, in.bottom + 1}, clip, kFrameColor);
  }
  // 3. The thirds.
  for (const std::int32_t y : {in.top + h / 3, in.top + 2 * h / 3})
    FillRect(buffer, {in.left, y, in.right, y + 1}, clip, kThirdsColor);
  // Multiplying before dividing keeps the second line closer to its place: a width of 50 gives 16
  // and 33, not 32.
  for (const std::int32_t x : {in.left + w / 3, in.left + 2 * w / 3})
    FillRect(buffer, {x, in.top, x + 1, in.bottom}, clip, kThirdsColor);
}

void cCropTool::Deactivate() {
  // A drag still running is ended first, so the mouse capture and the timer do not outlive the
  // tool's use. The rectangle itself stays; ResetCropRect empties it.
  if (m_drag.active) EndDrag();
  if (m_doc) {
    Painter::cPicture& stroke = m_doc->GetStrokePicture();
    if (!stroke.IsEmpty()) stroke.Fill(0);
  }
  InvalidateCanvas();
  m_pending.reset();
}

void cCropTool::EndDrag() {
  // Cleared before the capture is released, so code that runs during the release already sees the
  // drag as over.
  m_drag.active = 0;
  CaptureCropMouse(m_view, false);
  if (m_view) m_view->KillToolTimer(kAutoScrollTimer);
}

bool cCropTool::OnLButtonDown(std::uint32_t keys, cPoint& point) {
  if (!m_doc || !m_view) return true;
  // Handles are hit-tested at this raw client point, while the box and the drag use the snapped
  // canvas point, which also replaces the caller's point.
  const cPoint client = point;
  // An empty rectangle shows no handles to hit.
  m_kind = HasArea(GetCropRect()) ? m_box.HitTest(m_view->GetToolMapping(), client, GetPointHandleSize()) : 0;
  const cPoint p = ToScene(keys, client);
  point = p;
  m_constraint = (keys & kMkShift) ? 2 : 0;
  InvalidateBox(m_box);
  if (m_kind == 0) {
    // A press off the box starts a new one of zero size at the point, which is then dragged by its
    // bottom right handle.
    m_box.SetUp({0, 0}, 0.0f, {1.0f, 1.0f}, p, {p.x, p.y, p.x, p.y});
    m_boxCopy = m_box;
    m_kind = cTransformBox::kHandleBottomRight;
    OnCropRectChanged();
  }
  // The starting state for the whole drag: each move applies the total offset to this copy, so
  // rounding and constraints do not build up.
  m_boxCopy = m_box;
  m_drag.active = 1;
  m_drag.mode = 0;
  m_drag.start = m_drag.current = p;
  m_drag.moved = 0;
  m_drag.owner = m_view->GetToolWindow();
  // The capture and the timer are undone in EndDrag, so a drag has to finish through it.
  CaptureCropMouse(m_view, true);
  m_view->SetToolTimer(kAutoScrollTimer, 100);
  return true;
}

bool cCropTool::OnMouseMove(std::uint32_t keys, cPoint& point) {
  if (!m_doc) return true;
  const cPoint p = ToScene(keys, point);
  point = p;
  const cPoint size = CanvasSize();
  // A -1 in either part selects the canvas's own proportions.
  m_ratio = (m_fixedRatio.x == -1 || m_fixedRatio.y == -1) ? size : m_fixedRatio;
  if (m_drag.active) {
    const bool shift = keys & kMkShift;
    // Moving the box uses constraint 2 with Shift. The other handles use 1 when a ratio is set or
    // Shift is held: (3, 2) gives 1, (0, 0) without Shift gives 0.
    if (m_kind == cTransformBox::kHandleInside) m_constraint = shift ? 2 : 0;
    else m_constraint = (m_ratio.x > 0 && m_ratio.y > 0) || shift ? 1 : 0;
    m_box = m_boxCopy;
    cPoint ratio = m_ratio;
    const cRect canvas{0, 0, size.x, size.y};
    m_box.DragHandle(m_kind, {p.x - m_drag.start.x, p.y - m_drag.start.y}, ratio, m_constraint, &canvas);
    // Dragging a corner past its opposite inverts the rectangle: a free drag from (50, 50) to (20,
    // 30) must end as {20, 30, 50, 50}. The matrix is rebuilt after this direct change.
    RectNormalize(m_box.rect);
    m_box.RebuildMatrix();
    OnCropRectChanged();
    // The shade changes everywhere; the box may reach past the canvas.
    InvalidateCanvas();
    InvalidateBox(m_box);
  }
  // Compared before current is overwritten; moves that snap to the same point do not count.
  if (p.x != m_drag.current.x || p.y != m_drag.current.y) m_drag.moved = 1;
  m_drag.current = p;
  return true;
}

bool cCropTool::OnLButtonUp(std::uint32_t keys, cPoint& point) {
  if (!m_doc || !m_drag.active) return true;
  const cPoint p = ToScene(keys, point);
  point = p;
  // The release point does not alter the box; the last move decided it.
  OnCropRectChanged();
  InvalidateBox(m_boxCopy);
  InvalidateBox(m_box);
  m_drag.current = p;
  EndDrag();
  return true;
}

bool cCropTool::OnLButtonDblClk(std::uint32_t keys, cPoint& point) {
  if (!m_doc || !m_view) return true;
  cPoint p = point;
  // Mapped without snapping, so the test uses the place under the pointer.
  m_view->GetToolMapping().MapPoint(p, point, false);
  const cRect crop = GetCropRect();
  if (HasArea(crop) && p.x >= crop.left && p.x < crop.right && p.y >= crop.top && p.y < crop.bottom) ApplyCrop();
  return true;
}

bool cCropTool::OnSetCursor(void*, std::uint32_t, std::uint32_t) {
  std::int32_t kind = 0;
  // The same test as in OnLButtonDown, so the cursor shows what a press would grab.
  if (m_view && HasArea(GetCropRect())) kind = m_box.HitTest(m_view->GetToolMapping(), m_view->GetToolCursorPos(), GetPointHandleSize());
  GetToolHost().SetCursor(BoxHandleCursor(kind, kCursorCrop));
  return true;
}

bool cCropTool::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  if (!m_doc) return cTool::OnKeyDown(key, repeat, flags);
  if (key >= kKeyLeft && key <= kKeyDown) {
    const cPoint size = CanvasSize();
    const cTransformBox before = m_box;
    m_box.NudgeWithArrowKeys(key, {0, 0, size.x, size.y});
    OnCropRectChanged();
    InvalidateBox(before);
    InvalidateBox(m_box);
    return true;
  }
  if (key == kKeyEnter) {
    ApplyCrop();
    return true;
  }
  return cTool::OnKeyDown(key, repeat, flags);
}

cPoint cCropTool::MenuPoint(cPoint screenPoint, bool objectCentre) const {
  // Both parts must be -1 to mean the keyboard; (-1, 300) can be a real place on a monitor to the
  // left.
  if (screenPoint.x != -1 || screenPoint.y != -1 || !m_view) return screenPoint;
  const cRect client = m_view->GetToolClientRect();
  cPoint centre{(client.left + client.right) / 2, (client.top + client.bottom) / 2};
  if (objectCentre && m_doc && !m_doc->GetSelection().empty()) {
    const cRect b = m_doc->GetSelection().back()->GetBounds(false);
    const cCoordMapping mapping = m_view->GetToolMapping();
    centre = {mapping.CanvasToClientX((b.left + b.right) / 2), mapping.CanvasToClientY((b.top + b.bottom) / 2)};
  }
  return m_view->ClientToScreenPoint(centre);
}

bool cCropTool::OnContextMenu(void*, cPoint screenPoint) {
  if (!m_doc || !HasArea(GetCropRect())) return true;
  static constexpr std::int32_t kItems[] = {kCropMenuCrop, kCropMenuDuplicate, kCropMenuReset};
  PopUpMenu(kItems, 3, MenuPoint(screenPoint, true));
  return true;
}

// --- cBatchCropTool ---

void cBatchCropTool::Activate() {
  if (!m_doc) return;
  m_shadeColor = CropToolHooks().shadeColor ? CropToolHooks().shadeColor() : 0xFF808080u;
  const cRect r = Normalised(g_batchJob ? g_batchJob->GetCropRect() : GetBoxBounds());
  // Set before SetCropRect, so the copy taken there already equals the new box.
  m_box.SetUp({r.left, r.top}, 0.0f, {1.0f, 1.0f}, {r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2},
              {0, 0, r.right - r.left, r.bottom - r.top});
  SetCropRect(r);
  // The ranges go first, so the rectangle shown next meets number boxes set for this canvas.
  if (g_batchJob) g_batchJob->SetRanges(CanvasSize());
  OnCropRectChanged();
  InvalidateCanvas();
}

bool cBatchCropTool::OnKeyDown(std::uint32_t key, std::uint32_t, std::uint32_t) {
  // Other keys, Enter and the arrows included, are refused without asking the base class, so this
  // tool neither crops nor nudges from the keyboard.
  if (key != kKeyEscape) return false;
  SetCropRect({});
  OnCropRectChanged();
  return true;
}

bool cBatchCropTool::OnContextMenu(void*, cPoint screenPoint) {
  if (!m_doc || !HasArea(GetCropRect())) return true;
  static constexpr std::int32_t kItems[] = {kCropMenuReset};
  PopUpMenu(kItems, 1, MenuPoint(screenPoint, false));
  return true;
}

void cBatchCropTool::OnCropRectChanged() {
  const cRect bounds = GetBoxBounds();
  if (!g_batchJob) return;
  // The unclamped bounds are stored: a 300 wide rectangle on a 200 wide canvas stays 300 wide in
  // the job.
  g_batchJob->SetCropRect(bounds);
  g_batchJob->ShowCropRect(bounds);
}

void InstallCropTools() {
  RegisterToolMaker(ToolKind::Crop, [] { return std::make_unique<cCropTool>(); });
  RegisterToolMaker(ToolKind::BatchCrop, [] { return std::make_unique<cBatchCropTool>(); });
}
