/*
 * Edits the crop box and padding box of a picture frame while frame mode is on, and passes input
 * and drawing to the select tool while it is off. A box is held as a translated rectangle, and its
 * margins are worked out from it and the canvas size when asked for. A press decides whether the
 * drag changes the present crop box or spans a new one, moves rebuild the box from what the press
 * saved, and the release ends mouse capture and timer. Margins and commands pass between tool and
 * page through the shared hooks.
 */
#include "editor/tools/style_tool.h"

#include <algorithm>
#include <memory>

#include "document/picture_object.h"
#include "editor/doc.h"
#include "editor/tools/tool_registry.h"
#include "editor/update_hints.h"
#include "foundation/matrix.h"
#include "foundation/text_table.h"
#include "raster/canvas.h"
#include "raster/picture.h"
#include "resources/resource_ids.h"

namespace {

// The arrow keys have the consecutive codes 37 to 40 (left, up, right, down), so the key handler
// tests a range.
constexpr std::uint32_t kKeyEnter = 13, kKeyLeft = 37, kKeyDown = 40;
constexpr std::uint32_t kMkShift = 0x4;
constexpr std::int32_t kCross = 32515;
constexpr std::size_t kCaptionLimit = 20;

cStyleTool* g_styleTool = nullptr;

// Calling an empty std::function throws, so it is tested first. The result is dropped, so hooks
// whose answer matters are tested where they are used.
template <class F, class... A>
void Call(const F& f, A&&... a) {
  if (f) f(std::forward<A>(a)...);
}

cRect Spanned(cPoint a, cPoint b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// A box that is a translation to the rectangle's corner.
void BoxAt(cTransformBox& box, const cRect& r) {
  box.SetUp({r.left, r.top}, 0.0f, {1.0f, 1.0f}, {r.left, r.top}, {0, 0, r.right - r.left, r.bottom - r.top});
}

}  // namespace

cStyleToolHooks& StyleToolHooks() {
  static cStyleToolHooks hooks;
  return hooks;
}

cStyleTool* FindStyleTool() { return g_styleTool; }

// On a 100 x 80 canvas, margins of 10, 5, 20 and 15 give the local rectangle (0, 0, 70, 60) moved
// to (10, 5).
void BoxFromInsets(cTransformBox& box, const cFrameInsets& m, cPoint canvas) {
  // The subtraction runs in 64 bits because extreme margins could overflow 32; the result is
  // clamped when it is narrowed.
  const std::int64_t w = std::int64_t(canvas.x) - m.left - m.right, h = std::int64_t(canvas.y) - m.top - m.bottom;
  box.SetUp({m.left, m.top}, 0.0f, {1.0f, 1.0f}, {m.left, m.top},
            {0, 0, std::int32_t(std::clamp<std::int64_t>(w, INT32_MIN, INT32_MAX)),
             std::int32_t(std::clamp<std::int64_t>(h, INT32_MIN, INT32_MAX))});
}

// Overlapping margins survive the round trip: on a canvas 100 wide, 60 and 70 give a width of -30,
// so the right edge lies at 30 and reads back as 70.
cFrameInsets InsetsOfBox(const cTransformBox& box, cPoint canvas) {
  // The bounds of a translation: the local rectangle moved, kept as it stands
  // (a negative width stays negative).
  const cPoint& t = box.placement.position;
  const cPointF& pivot = box.placement.pivot;
  const std::int32_t dx = t.x - std::int32_t(pivot.x), dy = t.y - std::int32_t(pivot.y);
  const cRect b{box.rect.left + dx, box.rect.top + dy, box.rect.right + dx, box.rect.bottom + dy};
  return {b.left, b.top, canvas.x - b.right, canvas.y - b.bottom};
}

cStyleTool::cStyleTool() {
  m_cropBox.flags = m_paddingBox.flags = kBoxFlags;
  m_cropCopy = m_cropBox;
  g_styleTool = this;
}

cStyleTool::~cStyleTool() {
  // A newer tool may have registered itself before this one goes; its pointer must stay.
  if (g_styleTool == this) g_styleTool = nullptr;
}

// A negative override means that none is set, so the tool follows the shared variant; SetMode(-1)
// returns to that state.
std::int32_t cStyleTool::GetMode() const { return m_modeOverride >= 0 ? m_modeOverride : ToolVariants().styleMode; }

std::int32_t cStyleTool::GetCommandId() const { return FrameMode() ? ID_TOOL_FRAME : ID_TOOL_STYLE_LIST; }

cPoint cStyleTool::CanvasSize() const {
  if (!m_doc) return {};
  return {std::max(m_doc->GetScene().width, 0), std::max(m_doc->GetScene().height, 0)};
}

cPoint cStyleTool::ToScene(const cPoint& client) const {
  cPoint scene = client;
  if (m_view) m_view->GetToolMapping().MapPoint(scene, client, false);
  return scene;
}

void cStyleTool::InvalidateCanvas() {
  if (!m_view) return;
  m_view->InvalidateScene(m_view->GetToolClientRect());
  m_view->InvalidateToolWindow(nullptr, false);
}

// Handles stick out past the box, so the repainted area is the bounds widened by half a handle.
// Call it before a change for the old place and after it for the new one.
void cStyleTool::InvalidateBoxArea(const cTransformBox& box) {
  cRect bounds;
  box.GetBounds(bounds);
  cRect half;
  GetHandleHalfSize(box, half, GetPointHandleSize());
  InvalidateRects(bounds, half, true);
}

cFrameInsets cStyleTool::GetCropInsets() const { return InsetsOfBox(m_cropBox, CanvasSize()); }
cFrameInsets cStyleTool::GetPaddingInsets() const { return InsetsOfBox(m_paddingBox, CanvasSize()); }

void cStyleTool::ShowCropValues() { Call(StyleToolHooks().updateValues, GetCropInsets()); }

namespace {
void NormaliseInsets(cFrameInsets& m) {
  if (m.right < m.left) std::swap(m.left, m.right);
  if (m.bottom < m.top) std::swap(m.top, m.bottom);
}
}  // namespace

// The caller's margins are reordered in place, so afterwards they hold the values the box was
// built from.
void cStyleTool::SetCropBoxInsets(cFrameInsets& insets) {
  NormaliseInsets(insets);
  BoxFromInsets(m_cropBox, insets, CanvasSize());
  InvalidateCanvas();
}

void cStyleTool::SetPaddingInsets(cFrameInsets& insets) {
  NormaliseInsets(insets);
  BoxFromInsets(m_paddingBox, insets, CanvasSize());
  InvalidateCanvas();
}

void cStyleTool::SetShowGuides(bool on) {
  m_showGuides = on;
  if (m_doc) m_doc->UpdateAllViews(nullptr, 4, nullptr);
}

void cStyleTool::Activate() {
  cSelectTool::Activate();
  if (!m_doc) return;
  const cPoint canvas = CanvasSize();
  // The margins must be read before the boxes are emptied below, or the tool's own values would be
  // lost.
  cFrameInsets crop = GetCropInsets(), padding = GetPaddingInsets();
  m_cropBox.SetUp({0, 0}, 0.0f, {1.0f, 1.0f}, {0, 0}, {});
  m_paddingBox.SetUp({0, 0}, 0.0f, {1.0f, 1.0f}, {0, 0}, {});
  Call(StyleToolHooks().setRanges, canvas);
  InvalidateCanvas();
  // The page keeps the margins; without it the tool keeps its own.
  const cStyleToolHooks& hooks = StyleToolHooks();
  // Without this hook the margins read above are put back; a hook that answers false sets both to
  // zero, which makes the boxes cover the canvas.
  if (hooks.pageInsets && !hooks.pageInsets(crop, padding)) crop = padding = {};
  SetCropBoxInsets(crop);
  SetPaddingInsets(padding);
}

void cStyleTool::Deactivate() {
  // A drag can still be running when the tool is switched; ending it here releases the mouse
  // capture and stops the timer.
  if (m_drag.active && FrameMode()) EndFrameDrag();
  if (m_doc) {
    Painter::cPicture& stroke = m_doc->GetStrokePicture();
    if (!stroke.IsEmpty()) stroke.Fill(0);
  }
  InvalidateCanvas();
  m_pending.reset();
}

// In frame mode the last selected object, if it is a picture, is drawn with the floating picture's
// pixels at the floating placement. Other objects, and the case of an empty floating picture, take
// the select tool's path.
void cStyleTool::DrawObject(Painter::cCanvas& target, Morlaven::cMvObject& object) {
  if (!FrameMode() || !m_doc) {
    cSelectTool::DrawObject(target, object);
    return;
  }
  const Painter::cPicture& floating = m_doc->GetFloatingPicture();
  const auto& selection = m_doc->GetSelection();
  if (floating.IsEmpty() || selection.empty() || selection.back() != &object) {
    cSelectTool::DrawObject(target, object);
    return;
  }
  auto* picture = dynamic_cast<Morlaven::cMvPicture*>(&object);
  if (!picture) {
    object.Draw(target, cMatrix3::Identity());
    return;
  }
  const cRect& at = m_doc->GetFloatingPlacement();
  DrawPictureTransformed(target, *picture, floating,
                         {at.left, at.top, at.left + floating.width, at.top + floating.height}, 0, 0, 255, nullptr);
}

void cStyleTool::DrawInScene(Painter::cPicture& buffer, const cRect& rect) {
  if (!FrameMode()) {
    cSelectTool::DrawInScene(buffer, rect);
    return;
  }
  if (!m_showGuides || !m_view || !m_doc || buffer.IsEmpty() || buffer.format != Painter::Argb32) return;
  cRect clip = rect;
  RectNormalize(clip);
  RectIntersectInPlace(clip, cRect{0, 0, buffer.width, buffer.height});
  if (clip.right <= clip.left || clip.bottom <= clip.top) return;
  Painter::cPicture window;
  window.AttachRect(buffer, &clip);
  const cCoordMapping mapping = m_view->GetToolMapping();
  const cPoint canvas = CanvasSize();
  auto guide = [&](const cFrameInsets& m, std::uint32_t color) {
    const cRect r{mapping.CanvasToClientX(m.left), mapping.CanvasToClientY(m.top),
                  mapping.CanvasToClientX(canvas.x - m.right), mapping.CanvasToClientY(canvas.y - m.bottom)};
    if (r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0) return;
    // The window starts at the clip's corner, so client coordinates are shifted by it: with the
    // clip at x = 100, a guide at client x = 130 is drawn at 30.
    const cPoint o{clip.left, clip.top};
    const cPoint a{r.left - o.x, r.top - o.y}, b{r.right - o.x, r.top - o.y}, c{r.right - o.x, r.bottom - o.y},
        d{r.left - o.x, r.bottom - o.y};
    window.DrawLine(a, b, color, false);
    window.DrawLine(b, c, color, false);
    window.DrawLine(c, d, color, false);
    window.DrawLine(d, a, color, false);
  };
  guide(GetCropInsets(), kCropGuideColor);
  guide(GetPaddingInsets(), kPaddingGuideColor);
}

void cStyleTool::DrawOverlay(void* deviceContext, const cCoordMapping& mapping) {
  if (!FrameMode()) cSelectTool::DrawOverlay(deviceContext, mapping);
}

// Starts a frame drag. The hit test takes the client point, while the drag is kept in scene
// coordinates, which are also written back to the caller's point. The kind found here stays fixed
// until the next press and selects the branch in the move and release handlers.
bool cStyleTool::OnLButtonDown(std::uint32_t keys, cPoint& point) {
  if (!FrameMode()) return cSelectTool::OnLButtonDown(keys, point);
  if (!m_doc || !m_view) return true;
  const cPoint client = point;
  m_frameKind = m_cropBox.HitTest(m_view->GetToolMapping(), client, GetPointHandleSize());
  const cPoint p = ToScene(client);
  point = p;
  m_frameConstraint = (keys & kMkShift) ? 2 : 0;
  // Saved before the box changes: moves start again from this copy, and the release repaints its
  // area.
  m_cropCopy = m_cropBox;
  if (m_frameKind) {
    InvalidateBoxArea(m_cropBox);
  } else {
    InvalidateBoxArea(m_cropBox);
    BoxAt(m_cropBox, {p.x, p.y, p.x, p.y});
    Call(StyleToolHooks().updateValues, cFrameInsets{});
  }
  m_drag.active = 1;
  m_drag.mode = 0;
  m_drag.start = m_drag.current = p;
  m_drag.moved = 0;
  m_drag.owner = m_view->GetToolWindow();
  CaptureToolMouse(m_view->GetToolWindow(), true);
  m_view->SetToolTimer(kAutoScrollTimer, 100);
  return true;
}

bool cStyleTool::OnMouseMove(std::uint32_t keys, cPoint& point) {
  if (!FrameMode()) return cSelectTool::OnMouseMove(keys, point);
  if (!m_doc || !m_view) return true;
  const cPoint p = ToScene(point);
  point = p;
  if (m_drag.active) {
    if (m_frameKind) {
      // The offset is measured from the press, so it must be applied to the saved box and not to
      // the last result. Moves of 5 and then 8 from the start shift the box by 8 in all, not 13.
      m_cropBox = m_cropCopy;
      m_cropBox.DragWithOffset(m_frameKind, {p.x - m_drag.start.x, p.y - m_drag.start.y},
                               (keys & kMkShift) ? 1 : 0);
    } else {
      BoxAt(m_cropBox, Spanned(m_drag.start, p));
    }
    // Dragging an edge past the opposite one turns the rectangle over. Its sides are put in order
    // here, and the matrix is rebuilt because the rectangle was changed directly.
    RectNormalize(m_cropBox.rect);
    m_cropBox.RebuildMatrix();
    ShowCropValues();
    InvalidateCanvas();
  }
  if (p != m_drag.current) m_drag.moved = 1;
  m_drag.current = p;
  return true;
}

// Also works without a view: the capture is still released, and only the timer call is left out.
void cStyleTool::EndFrameDrag() {
  m_drag.active = 0;
  CaptureToolMouse(m_view ? m_view->GetToolWindow() : nullptr, false);
  if (m_view) m_view->KillToolTimer(kAutoScrollTimer);
}

bool cStyleTool::OnLButtonUp(std::uint32_t keys, cPoint& point) {
  if (!FrameMode()) return cSelectTool::OnLButtonUp(keys, point);
  if (!m_doc || !m_view || !m_drag.active) return true;
  const cPoint p = ToScene(point);
  point = p;
  if (!m_frameKind) {
    // Only a newly spanned box is cut to the canvas. On a 200 x 100 canvas, a drag from (150, 50)
    // to (260, 130) leaves (150, 50, 200, 100), so the page shows margins 150, 50, 0, 0.
    const cPoint canvas = CanvasSize();
    cRect clipped;
    RectIntersect(Spanned(m_drag.start, p), clipped, cRect{0, 0, canvas.x, canvas.y});
    BoxAt(m_cropBox, clipped);
  }
  ShowCropValues();
  // The box before the drag, the final box and the uncut drag area can lie apart, so each is
  // repainted.
  InvalidateBoxArea(m_cropCopy);
  InvalidateBoxArea(m_cropBox);
  cRect band = Spanned(m_drag.start, p);
  InvalidateRects(band, cRect{-1, -1, 1, 1}, true);
  m_drag.current = p;
  EndFrameDrag();
  return true;
}

bool cStyleTool::OnLButtonDblClk(std::uint32_t keys, cPoint& point) {
  if (!FrameMode()) return cSelectTool::OnLButtonDblClk(keys, point);
  if (!m_doc || !m_view) return true;
  const cPoint p = ToScene(point);
  point = p;
  // The point in the box's own coordinates: the box is a translation.
  const cFrameInsets m = GetCropInsets();
  const cPoint local{p.x - m.left, p.y - m.top};
  const cRect& r = m_cropBox.rect;
  // An empty box makes no frame. The right and bottom edges lie outside: with a left margin of 10
  // and a local width of 70, x = 10 counts and x = 80 does not.
  const bool empty = r.right <= r.left || r.bottom <= r.top;
  if (!empty && local.x >= r.left && local.x < r.right && local.y >= r.top && local.y < r.bottom)
    Call(StyleToolHooks().makeFrame, *this);
  return true;
}

bool cStyleTool::OnSetCursor(void* window, std::uint32_t hitTest, std::uint32_t message) {
  if (!FrameMode()) return cSelectTool::OnSetCursor(window, hitTest, message);
  // Zero is also what a press takes as a miss, so a missing view is treated like a pointer off the
  // box.
  std::int32_t kind = 0;
  if (m_view) kind = m_cropBox.HitTest(m_view->GetToolMapping(), m_view->GetToolCursorPos(), GetPointHandleSize());
  GetToolHost().SetCursor(BoxHandleCursor(kind, kCross));
  return true;
}

bool cStyleTool::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  if (!FrameMode()) return cSelectTool::OnKeyDown(key, repeat, flags);
  if (!m_doc) return cTool::OnKeyDown(key, repeat, flags);
  if (key >= kKeyLeft && key <= kKeyDown) {
    const cPoint canvas = CanvasSize();
    m_cropBox.NudgeWithArrowKeys(key, {0, 0, canvas.x, canvas.y});
    ShowCropValues();
    InvalidateCanvas();
    return true;
  }
  if (key == kKeyEnter) {
    Call(StyleToolHooks().makeFrame, *this);
    return true;
  }
  // Other keys go straight to the base tool, so the select tool's key handling does not run in
  // frame mode.
  return cTool::OnKeyDown(key, repeat, flags);
}

bool cStyleTool::OnTimer(std::uint32_t id) {
  if (!FrameMode()) return cSelectTool::OnTimer(id);
  return cTool::OnTimer(id);
}

bool cStyleTool::OpenTempFrameDocument(const Style::cStyle::cFrame& frame) {
  // The frame is taken over before the steps that can fail, so Frame() returns the new one even
  // when this method returns false.
  m_frame.Assign(frame);
  const cPoint size{m_frame.source.width, m_frame.source.height};
  cMvDoc* document = StyleToolHooks().openFrameDocument ? StyleToolHooks().openFrameDocument(size) : nullptr;
  if (!document) return false;
  if (!document->NewBlank(size)) return false;
  document->GetScene().resolution = 96;
  // The working document has no path: Save asks where to write it.
  document->SetTempFrame(true);
  document->SetTitle(kTempFrameName);
  auto image = std::make_unique<Morlaven::cMvImage>();
  if (!image->picture.Create32(size.x, size.y) || !image->picture.CopyPixels(m_frame.source)) return false;
  Morlaven::cMvScene& scene = document->GetScene();
  image->name.Format(GetUIText(IDS_TMP_IMAGE), static_cast<int>(scene.CountObjects(image.get())));
  image->UpdateMatrix();
  // The scene takes ownership in the push below, which leaves the unique_ptr null; the plain
  // pointer is kept for the selection.
  Morlaven::cMvObject* added = image.get();
  scene.root.children.push_back(std::move(image));
  scene.Render();
  document->AddToSelection(added);
  Container::cWideString caption;
  caption.AssignCopy(document->GetTitle());
  // The cut is made on a copy, so the document keeps its full title.
  if (caption.GetLength() > kCaptionLimit) caption = caption.Left(kCaptionLimit);
  Call(StyleToolHooks().setFrameCaption, *document, caption.c_str());
  InvalidateCanvas();
  document->UpdateAllViews(nullptr, MvHint::kAll, nullptr);
  Call(StyleToolHooks().updateFromSettings);
  return true;
}

void InstallStyleTool() {
  RegisterToolMaker(ToolKind::Style, [] { return std::make_unique<cStyleTool>(); });
}
