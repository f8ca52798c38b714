/*
 * Shows a scene document in a scrolling window and turns window messages into zooming, scrolling,
 * tool calls, printing and settings. Areas to render gather in m_pending; OnPaint renders them
 * into m_buffer, copies that to the target and draws outline, guides, snap lines and the tool's
 * overlay above it. Zoom changes go through ApplyZoomMode and UpdateScrollRanges, which renew
 * m_placement, the source of the mapping that drawing and hit positions share. Most input is
 * offered to the host's current tool first and goes to the scroll window when the tool declines
 * it.
 */
#include <windows.h>
#include <objbase.h>
#include <commdlg.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "editor/doc.h"
#include "editor/background_render.h"
#include "editor/doc_host.h"
#include "editor/view/any_file_drop_target_win.h"
#include "editor/view/scene_view.h"
#include "editor/view/scene_view_host.h"
#include "editor/view/scene_view_panel.h"
#include "raster/gdi_win.h"
#include "raster/region_mask.h"
#include "resources/resource_ids.h"
#include "toolkit/core/control_modifier.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/window_dc_win.h"
#include "toolkit/core/window_toolkit_win.h"
#include "toolkit/frames/mdi_frame.h"

namespace {

constexpr std::uint32_t kSmoothScrollTimer = 52;

cRect ClientRectOf(HWND window) {
  RECT r = {};
  if (window) GetClientRect(window, &r);
  return GDI::FromRECT(r);
}

// An inside-out rectangle, as an intersection of separate areas can leave, counts as having no
// area.
bool HasArea(const cRect& r) { return r.right > r.left && r.bottom > r.top; }

bool KeyDown(int key) { return GetKeyState(key) < 0; }

// The render's calls into the document and the current tool.
class cViewRenderHooks : public cSceneRenderHooks {
 public:
  // The hooks hold references and a bare tool pointer, so they must not outlive the render call.
  // The tool is null in a view that is not the tools' view, which keeps tool drawing out of it.
  cViewRenderHooks(cMvSceneView& view, cMvDoc& document, cMvViewTool* tool)
      : m_view(view), m_document(document), m_tool(tool) {}
  // Brings the document's dirty part up to date before the view reads it. The tool comes from the
  // document's host and not from m_tool, so this also works in a view without the tools.
  void RenderDirty() override {
    if (RectIsEmpty(m_document.GetDirtyRect())) return;
    cMvDocHost* host = GetDocHost();
    m_document.RenderDirtyRect(host ? host->GetCurrentTool() : nullptr);
  }
  void DrawInScene(Painter::cPicture& buffer, const cRect& rect) override {
    if (m_tool) m_tool->DrawInScene(buffer, rect);
  }
  bool DrawContent(Painter::cPicture& buffer, const cRect& clip, const cCoordMapping& mapping,
                   const cRect& viewRect) override {
    // False, also when there is no tool, leaves the content to the normal render.
    return m_tool && m_tool->DrawContentInScene(buffer, clip, mapping, viewRect);
  }

 private:
  cMvSceneView& m_view;
  cMvDoc& m_document;
  cMvViewTool* m_tool;
};

// A nonzero answer tells the page setup dialog that its sample page is dealt with, so it draws
// none.
UINT_PTR CALLBACK NoSamplePage(HWND, UINT, WPARAM, LPARAM) { return TRUE; }

}  // namespace

// --- printer ---

cPoint cPrintDevice::GetDpi(void* dc) {
  return cPoint{GetDeviceCaps(HDC(dc), LOGPIXELSX), GetDeviceCaps(HDC(dc), LOGPIXELSY)};
}

// HORZRES and VERTRES are the printable area in device pixels, which is smaller than the sheet on
// printers with unprintable margins.
cPoint cPrintDevice::GetPageSize(void* dc) {
  return cPoint{GetDeviceCaps(HDC(dc), HORZRES), GetDeviceCaps(HDC(dc), VERTRES)};
}

// Opens the document and its single page. If the page can't start, the document is aborted here,
// so EndJob is due only after a true result.
bool cPrintDevice::StartJob(void* dc, const char16_t* name) {
  DOCINFOW info = {};
  info.cbSize = sizeof(info);
  info.lpszDocName = reinterpret_cast<LPCWSTR>(name);
  if (StartDocW(HDC(dc), &info) <= 0) return false;
  if (StartPage(HDC(dc)) <= 0) {
    AbortDoc(HDC(dc));
    return false;
  }
  return true;
}

void cPrintDevice::EndJob(void* dc) {
  EndPage(HDC(dc));
  EndDoc(HDC(dc));
}

// --- the view ---

cMvSceneView::cMvSceneView() { m_centreContent = true; }

// The window is destroyed in this body, while the object is still a cMvSceneView: its own
// OnDestroy can run and give back the drop target and the timer.
cMvSceneView::~cMvSceneView() {
  m_memory.reset();
  m_buffer.Free();
  if (m_handle) DestroyWindow(m_handle);
}

// Can be called again: when the class already exists, the lookup of the registered one gives the
// nonzero result. Zero means a real failure.
std::uint32_t cMvSceneView::RegisterClass() {
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  windowClass.lpfnWndProc = Window::SharedWindowProc;
  windowClass.hInstance = Window::GetToolkitInstance();
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = L"SceneView";
  if (const ATOM atom = RegisterClassExW(&windowClass)) return atom;
  if (GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return 0;
  return GetClassInfoExW(windowClass.hInstance, windowClass.lpszClassName, &windowClass);
}

// Null when the view stands in some other parent, so each caller tests it before touching the
// rulers.
cMvSceneViewPanel* cMvSceneView::Panel() const { return dynamic_cast<cMvSceneViewPanel*>(GetParentObject()); }

cPoint cMvSceneView::ClientSize() const {
  const cRect client = ClientRectOf(m_handle);
  return cPoint{client.Width(), client.Height()};
}

cPoint cMvSceneView::CanvasSize() const {
  if (!m_doc) return cPoint{0, 0};
  return cPoint{m_doc->GetScene().width, m_doc->GetScene().height};
}

bool cMvSceneView::IsToolsView() { return GetSceneViewHost().GetToolsView() == this; }

cCoordMapping cMvSceneView::GetMapping() const { return cCoordMapping::FromPlacement(GetPlacement()); }

void cMvSceneView::UpdateRulers() {
  if (cMvSceneViewPanel* panel = Panel()) panel->UpdateRulers();
}

// The zoom shown is that of the tools' view, which need not be this one.
void cMvSceneView::ShowZoom() {
  if (cMvSceneView* tools = GetSceneViewHost().GetToolsView()) GetSceneViewHost().ShowZoom(tools->GetZoom());
}

// --- document ---

void cMvSceneView::SetDocument(Pattern::cDocument* document) {
  Pattern::cView::SetDocument(document);
  // A document of another kind leaves m_doc null, the state that the painting and layout methods
  // test for.
  m_doc = dynamic_cast<cMvDoc*>(document);
  // The buffer still holds the old document's picture; clearing the flag makes the next paint
  // render all of it anew.
  m_bufferMapped = false;
  if (!m_doc) return;
  // A new document starts fitted to the window and, with shrinkOnly, a small canvas is not
  // enlarged.
  m_zoom.mode = SceneZoomMode::FitPage;
  m_zoom.shrinkOnly = true;
  if (m_takeFromSettings) {
    const cSceneViewSettings& settings = GetSceneViewHost().Settings();
    m_gridVisible = settings.gridShow;
    m_guidesVisible = settings.guideShow;
  }
  ApplyZoomMode();
}

// The hint is a set of bits and several can come at once, so the tests stand side by side and not
// in an else chain.
void cMvSceneView::OnUpdate(Pattern::cView*, std::uint32_t hint, void* detail) {
  if (!m_handle) return;
  if (!m_doc) {
    ::InvalidateRect(m_handle, nullptr, TRUE);
    return;
  }
  const cRect client = ClientRectOf(m_handle);
  // These hints start the view over: new ranges without an anchor and both bars at 0.
  if (hint & (0x1 | 0x200)) {
    UpdateScrollRanges(false);
    SetBarPosition(0, 0, false);
    SetBarPosition(1, 0, false);
  }
  if (hint & 0x2) {
    if (detail) {
      const cRect canvas = *static_cast<const cRect*>(detail);
      cRect r = GetMapping().CanvasToClient(canvas);
      // One client pixel more on each side covers edges that round down. At half size a canvas
      // edge at 5 falls on 2.5 and may touch either neighbour.
      r = cRect(r.left - 1, r.top - 1, r.right + 1, r.bottom + 1);
      InvalidateRect(r);
    } else {
      InvalidateRect(client);
    }
  }
  // The content's bounds may have changed too, so the ranges are computed again, keeping the
  // anchor in place.
  if (hint & (0x4 | 0x10 | 0x80 | 0x400)) {
    InvalidateRect(client);
    UpdateScrollRanges(true);
  }
  if (hint & 0x800) {
    UpdateRulers();
    ::InvalidateRect(m_handle, nullptr, TRUE);
  }
  if (hint & 0x40) {
    // The timer that moves the outline's dashes runs only while there is a region; setting it
    // again under the same id replaces the running one.
    if (m_doc->GetRegion().empty)
      KillTimer(m_handle, kOutlineTimer);
    else
      SetTimer(m_handle, kOutlineTimer, 200, nullptr);
    ::InvalidateRect(m_handle, nullptr, TRUE);
    // The readout shows the new region now, not at the pointer's next move.
    UpdateSelectionStatus();
  }
}

// --- zoom and layout ---

float cMvSceneView::GetZoom() const { return m_zoom.GetZoom(ClientSize(), CanvasSize()); }

cRect cMvSceneView::GetZoomedRect(const cRect& r) const { return m_zoom.GetZoomedRect(r, ClientSize(), CanvasSize()); }

// The pointer flag is stored before the layout, because UpdateScrollRanges reads it to choose the
// point that stays in place. The factor is clamped first, so a caller may pass any computed value.
bool cMvSceneView::SetZoom(float factor, bool atPointer) {
  m_zoomAtPointer = atPointer;
  m_zoom.mode = SceneZoomMode::Factor;
  m_zoom.factor = ClampZoomFactor(factor);
  ApplyZoomMode();
  return true;
}

void cMvSceneView::ZoomIn(bool atPointer) {
  // The step starts from the zoom now in effect. From a fitted page at 37%, zooming in continues
  // from 0.37 and leaves the fit mode.
  const float z = ZoomStepIn(GetZoom(), KeyDown(VK_ADD) || KeyDown(VK_OEM_PLUS), KeyDown(VK_SHIFT));
  m_zoomAtPointer = atPointer;
  m_zoom.mode = SceneZoomMode::Factor;
  m_zoom.factor = ClampZoomFactor(z);
  ApplyZoomMode();
}

void cMvSceneView::ZoomOut(bool atPointer) {
  const float z = ZoomStepOut(GetZoom(), KeyDown(VK_SUBTRACT) || KeyDown(VK_OEM_MINUS), KeyDown(VK_SHIFT));
  m_zoomAtPointer = atPointer;
  m_zoom.mode = SceneZoomMode::Factor;
  m_zoom.factor = ClampZoomFactor(z);
  ApplyZoomMode();
}

// True means that the id was a zoom command, and the shown zoom is then refreshed even if it did
// not change. Other ids return false, so a caller can pass them on.
bool cMvSceneView::ZoomCommand(std::int32_t id, bool atPointer) {
  switch (id) {
    case ID_VIEW_FIT_HEIGHT:
      m_zoom.mode = SceneZoomMode::FitHeight;
      ApplyZoomMode();
      break;
    case ID_VIEW_FIT_WIDTH:
      m_zoom.mode = SceneZoomMode::FitWidth;
      ApplyZoomMode();
      break;
    case ID_VIEW_ZOOM_FIT:
      m_zoom.mode = SceneZoomMode::FitPage;
      ApplyZoomMode();
      break;
    case ID_VIEW_ZOOM_100:
      SetZoom(1.0f, false);
      break;
    case ID_VIEW_ZOOM_IN:
      ZoomIn(atPointer);
      break;
    case ID_VIEW_ZOOM_OUT:
      ZoomOut(atPointer);
      break;
    case ID_VIEW_FIT_ONLY_LARGER:
      // The command toggles shrink-only; a fit mode lays out again at once.
      m_zoom.shrinkOnly = !m_zoom.shrinkOnly;
      // With a fixed factor the toggle is just remembered until the next fit.
      if (m_zoom.mode != SceneZoomMode::Factor) ApplyZoomMode();
      break;
    default:
      return false;
  }
  ShowZoom();
  return true;
}

// The ranges are computed twice: the first pass can show or hide bars and so change the client
// size, on which a fitted zoom depends. The second pass lays out with that size, and the window is
// painted at once.
void cMvSceneView::ApplyZoomMode() {
  UpdateScrollRanges(true);
  UpdateRulers();
  InvalidateRect(ClientRectOf(m_handle));
  UpdateScrollRanges(true);
  if (m_handle) UpdateWindow(m_handle);
}

void cMvSceneView::UpdateScrollRanges(bool keepAnchor) {
  // Laying out the panel or changing the bars can resize this window, and OnSize calls back here.
  // The flag ends such a nested call at once; without it the two could call each other on and on.
  if (!m_doc || !m_handle || m_inLayout) return;
  m_inLayout = true;
  cRect content;
  // The styled bounds are used and not the canvas size, so the scroll area follows what the
  // objects' styles add.
  m_doc->GetScene().GetStyledBounds(content);
  const cRect zoomed = GetZoomedRect(content);
  // The position and both ranges are taken before UpdateScrollArea replaces them; the anchor
  // arithmetic compares old with new.
  const cPoint position = GetScrollPosition();
  const cPoint oldRange[2] = {GetBarRange(0), GetBarRange(1)};
  UpdateScrollArea(content, zoomed, cPoint{80, 80});
  if (cMvSceneViewPanel* panel = Panel()) panel->Layout();
  const cRect client = ClientRectOf(m_handle);
  cPoint anchor{(client.left + client.right) / 2, (client.top + client.bottom) / 2};
  // Each axis falls back on its own. With m_anchor at (120, 0) the zoom holds x = 120 and the
  // middle of the height.
  if (m_zoomAtPointer) {
    if (m_anchor.x > 0) anchor.x = m_anchor.x;
    if (m_anchor.y > 0) anchor.y = m_anchor.y;
  }
  if (keepAnchor) {
    for (int axis = 0; axis < 2; ++axis) {
      const Window::cScrollAreaAxis info = GetBarInfo(axis);
      std::int32_t moved = 0;
      // A bar is moved only when the arithmetic reports a new position; otherwise it stays where
      // UpdateScrollArea left it.
      if (AnchoredScrollPosition(axis ? anchor.y : anchor.x, axis ? position.y : position.x, oldRange[axis].x,
                                 oldRange[axis].y, info.min, info.max, info.page, moved))
        SetBarPosition(axis, moved, true);
    }
  }
  // The bars are final now, so the placement can follow them. Rulers and pointer positions read
  // the mapping made from it before the next paint comes.
  ComputePlacement(m_placement, false);
  GetSceneViewHost().ShowZoom(GetZoom());
  m_inLayout = false;
}

// Marks an area for rendering as well as repainting, where the Win32 call alone would show the
// buffer's old pixels. The areas merge into one box: (0, 0, 10, 10) and (90, 90, 100, 100) render
// as (0, 0, 100, 100).
void cMvSceneView::InvalidateRect(const cRect& r) {
  if (!m_handle) return;
  if (RectIsEmpty(m_pending))
    m_pending = r;
  else
    RectUnionInPlace(m_pending, r);
  RectIntersectInPlace(m_pending, ClientRectOf(m_handle));
  if (!HasArea(m_pending)) m_pending = cRect();
  const RECT area = GDI::ToRECT(r);
  ::InvalidateRect(m_handle, &area, TRUE);
}

// Leaves m_pending alone on purpose. OnPaint then finds a changed mapping with nothing waiting and
// may move the buffer instead of rendering all of it.
void cMvSceneView::RepaintScrolled() {
  if (!m_handle) return;
  const RECT area = GDI::ToRECT(GetViewRect());
  ::InvalidateRect(m_handle, &area, TRUE);
}

// Moves the rendered pixels to a new scroll position and renders just the strips laid bare. False
// means nothing was changed and the caller has to render the whole view.
bool cMvSceneView::ShiftBufferTo(const cCoordMapping& mapping) {
  // The rows are copied at 4 bytes a pixel, so a buffer of another format is refused.
  if (!m_doc || !m_bufferMapped || m_buffer.IsEmpty() || m_buffer.format != Painter::Argb32) return false;
  const cRect view = GetViewRect();
  const std::int32_t w = m_buffer.width, h = m_buffer.height;
  if (view.left != 0 || view.top != 0 || view.Width() != w || view.Height() != h) return false;
  // The old mapping with the new source offsets must equal the new one. Any other difference, such
  // as the zoom, rules the move out.
  cCoordMapping moved = m_bufferMapping;
  moved.sourceX = mapping.sourceX;
  moved.sourceY = mapping.sourceY;
  if (!(moved == mapping) || !SceneRenderFollowsScroll(m_doc->GetScene())) return false;
  const std::int64_t dx = std::int64_t(mapping.sourceX) - m_bufferMapping.sourceX;
  const std::int64_t dy = std::int64_t(mapping.sourceY) - m_bufferMapping.sourceY;
  // A move by the full width or height keeps no pixel, so a fresh render is due. This check also
  // keeps the byte count below positive.
  if (dx <= -w || dx >= w || dy <= -h || dy >= h) return false;
  // Rows in the order that reads each before it is overwritten.
  const std::int32_t x0 = std::int32_t(std::max<std::int64_t>(0, dx));
  const std::size_t bytes = std::size_t(w - (dx < 0 ? -dx : dx)) * 4;
  auto moveRow = [&](std::int32_t y) {
    // memmove is needed because source and target overlap within a row when dy is 0. With dx = 20,
    // pixel 20 takes the value of pixel 0.
    std::memmove(m_buffer.PixelAt(x0, y), m_buffer.PixelAt(std::int32_t(x0 - dx), std::int32_t(y - dy)), bytes);
  };
  if (dy > 0) {
    // When the picture moves down, the rows go from the bottom up. With h = 100 and dy = 3, row 99
    // reads row 96 and at last row 3 reads row 0; the other order would copy rows already
    // overwritten.
    for (std::int32_t y = h - 1; y >= dy; --y) moveRow(y);
  } else {
    for (std::int32_t y = 0; y < h + dy; ++y) moveRow(y);
  }
  m_bufferMapping = mapping;
  // A positive shift bares the left or top edge, a negative one the right or bottom. A diagonal
  // move renders the shared corner twice, which costs a little but does no harm.
  if (dx > 0) RenderToBuffer(cRect(0, 0, std::int32_t(dx), h));
  if (dx < 0) RenderToBuffer(cRect(std::int32_t(w + dx), 0, w, h));
  if (dy > 0) RenderToBuffer(cRect(0, 0, w, std::int32_t(dy)));
  if (dy < 0) RenderToBuffer(cRect(0, std::int32_t(h + dy), w, h));
  return true;
}

// Only the pointer is kept, so the caller has to keep the list alive until it passes null, which
// brings the document's guides back.
void cMvSceneView::SetDraggedGuides(int axis, const std::vector<Morlaven::cMvGuide>* guides) {
  m_draggedGuides[axis ? 1 : 0] = guides;
}

// --- painting ---

void cMvSceneView::RenderToBuffer(const cRect& rect) {
  if (!m_doc) return;
  cMvSceneViewHost& host = GetSceneViewHost();
  cSceneRenderRequest request;
  request.mapping = GetMapping();
  request.viewRect = GetViewRect();
  request.gridVisible = m_gridVisible;
  request.look = host.Settings().look;
  // A skin's checker colours win over those in the settings. PaintWithoutBuffer chooses the same
  // way, so both paths look alike.
  if (Skin::cSkin* skin = m_skin ? m_skin : Skin::GetCurrentSkin()) {
    request.look.checkerColor1 = skin->GetColor(Skin::CheckerColor1);
    request.look.checkerColor2 = skin->GetColor(Skin::CheckerColor2);
  }
  cViewRenderHooks hooks(*this, *m_doc, IsToolsView() ? host.GetCurrentTool() : nullptr);
  request.hooks = &hooks;
  if (RenderSceneToBuffer(m_buffer, m_doc->GetScene(), rect, request)) {
    cRect done = rect;
    RectIntersectInPlace(done, request.viewRect);
    // Counts the pixels of the part inside the view. The 64-bit sizes keep the product from
    // overflowing.
    if (HasArea(done)) m_renderedPixels += done.Width64() * done.Height64();
  }
}

// Stands in when the buffer is empty or too small for the area: the outside colour and a checkered
// canvas, without the scene's content.
void cMvSceneView::PaintWithoutBuffer(GDI::cDC& target, const cRect& paint, const cCoordMapping& mapping) {
  const cSceneViewLook& look = GetSceneViewHost().Settings().look;
  Painter::Color light = look.checkerColor1, dark = look.checkerColor2;
  if (Skin::cSkin* skin = m_skin ? m_skin : Skin::GetCurrentSkin()) {
    light = skin->GetColor(Skin::CheckerColor1);
    dark = skin->GetColor(Skin::CheckerColor2);
  }
  target.FillSolidRect(paint, look.outsideColor);
  const Morlaven::cMvScene& scene = m_doc->GetScene();
  cRect canvas = mapping.CanvasToClient(cRect(0, 0, scene.width, scene.height));
  RectIntersectInPlace(canvas, paint);
  if (!HasArea(canvas)) return;
  // The grid as the render lays it: cells counted from the view's corner.
  const std::int32_t cell = std::max(1, look.checkerSize);
  target.FillSolidRect(canvas, light);
  // A square is dark where row + column is odd. Row 0 starts at column 0 + 1 = 1 and row 1 at
  // column 0, each going on in steps of two; the light fill beneath shows in between.
  for (std::int32_t row = canvas.top / cell; row * cell < canvas.bottom; ++row)
    for (std::int32_t column = canvas.left / cell + ((canvas.left / cell + row + 1) & 1); column * cell < canvas.right;
         column += 2) {
      cRect square(column * cell, row * cell, column * cell + cell, row * cell + cell);
      RectIntersectInPlace(square, canvas);
      target.FillSolidRect(square, dark);
    }
}

bool cMvSceneView::OnPaint() {
  // Made even without a document, because beginning the paint marks the window as valid; otherwise
  // WM_PAINT would keep coming.
  GDI::cPaintDC dc(this);
  if (!m_doc) return true;
  cMvSceneViewHost& host = GetSceneViewHost();
  ComputePlacement(m_placement, false);
  const cCoordMapping mapping = GetMapping();
  const cRect view = GetViewRect();
  cPoint a, b;
  mapping.MapPoint(a, cPoint{view.left, view.top}, false);
  mapping.MapPoint(b, cPoint{view.right, view.bottom}, false);
  // The part of the composite in sight, in canvas pixels, for the navigator. It is reported before
  // the early return, so a view without an area is reported too.
  cRect visible(a.x, a.y, b.x, b.y);
  const Painter::cPicture& composite = m_doc->GetScene().composite;
  RectIntersectInPlace(visible, cRect(0, 0, composite.width, composite.height));
  host.SetNavigatorViewRect(*this, visible);
  if (!HasArea(view)) return true;

  // The view rectangle can be smaller than the client area; clipping keeps the drawing inside it.
  IntersectClipRect(dc.hdc, view.left, view.top, view.right, view.bottom);
  RECT box = {};
  GetClipBox(dc.hdc, &box);
  cRect paint = GDI::FromRECT(box);
  RectIntersectInPlace(paint, view);
  if (!HasArea(paint)) paint = cRect();

  cMvViewTool* tool = host.GetCurrentTool();
  bool buffered = false;
  // With a draw tool the painting goes straight to the window; otherwise it goes through a memory
  // picture that is copied out at the end.
  if (!(tool && tool->IsDrawTool())) {
    if (!m_memory) m_memory = std::make_unique<GDI::cPictureDC>();
    // The picture is view.right wide and not view.Width(), so client coordinates serve in it
    // without an offset. It is kept from paint to paint while that size holds.
    buffered = m_memory->hdc && m_memory->picture.width == view.right && m_memory->picture.height == view.bottom;
    if (!buffered) buffered = m_memory->Create(SIZE{view.right, view.bottom});
  }
  GDI::cDC& target = buffered ? static_cast<GDI::cDC&>(*m_memory) : static_cast<GDI::cDC&>(dc);
  if (buffered) {
    // The clip of the last paint has to go first, as IntersectClipRect can only make a region
    // smaller.
    SelectClipRgn(m_memory->hdc, nullptr);
    IntersectClipRect(m_memory->hdc, paint.left, paint.top, paint.right, paint.bottom);
  }

  // A buffer rendered with another mapping is moved when only the scroll position
  // changed and nothing else waits; otherwise all of it is rendered anew.
  if (!m_bufferMapped || !(mapping == m_bufferMapping) || m_buffer.width != view.Width() ||
      m_buffer.height != view.Height()) {
    // The buffer is moved only if no area waits. A waiting area was noted for the old position,
    // and after a move it would point at other pixels.
    if (!RectIsEmpty(m_pending) || !ShiftBufferTo(mapping)) m_pending = view;
  }
  if (!RectIsEmpty(m_pending)) {
    RenderToBuffer(m_pending);
    m_pending = cRect();
    m_bufferMapping = mapping;
    // If the render left no buffer, the flag stays false and the next paint tries the whole view
    // again.
    m_bufferMapped = !m_buffer.IsEmpty();
  }
  const bool toolsView = IsToolsView();
  if (toolsView) host.SetNavigatorViewRect(*this, visible);
  // The magnifier takes the place of everything below, but the buffer has been brought up to date
  // first, so ending it needs no full render.
  if (PaintMagnifier(target, view)) {
    if (buffered) BitBlt(dc.hdc, 0, 0, view.right, view.bottom, m_memory->hdc, 0, 0, SRCCOPY);
    return true;
  }
  if (HasArea(paint) && !m_buffer.IsEmpty() && m_buffer.width >= paint.right && m_buffer.height >= paint.bottom)
    target.cDC::DrawPicture(cPoint{paint.left, paint.top}, m_buffer, paint);
  else if (HasArea(paint))
    PaintWithoutBuffer(target, paint, mapping);
  m_lastPainted = paint;

  // Outline, guides, snap lines and overlay go on the target and not into m_buffer. They can
  // therefore change with a repaint alone, without rendering the scene.
  if (toolsView && host.ShowsRegionOutline()) OutlineOnDC(target, buffered ? &m_memory->picture : nullptr, paint);
  if (m_guidesVisible) DrawGuideLines(target);
  if (const std::vector<cSnapLine>* lines = host.GetSnapLines(*m_doc); lines && !lines->empty()) DrawSnapLines(target);
  if (toolsView && tool) tool->DrawOverlay(target.hdc, mapping);

  // A single copy at the end keeps half-drawn states off the screen. The paint DC's clip limits it
  // to the invalid part.
  if (buffered) BitBlt(dc.hdc, 0, 0, view.right, view.bottom, m_memory->hdc, 0, 0, SRCCOPY);
  return true;
}

// Used by the outline timer between paints. Only the visible part of the window is drawn, as the
// clip box tells.
void cMvSceneView::DrawRegionOutline(GDI::cDC& dc) {
  RECT box = {};
  GetClipBox(dc.hdc, &box);
  cRect area = GDI::FromRECT(box);
  RectIntersectInPlace(area, GetViewRect());
  OutlineOnDC(dc, nullptr, area);
}

void cMvSceneView::OutlineOnDC(GDI::cDC& dc, Painter::cPicture* target, const cRect& area) {
  if (!m_doc || !HasArea(area)) return;
  const Painter::cRegionMask& region = m_doc->GetRegion();
  if (region.empty || !region.HasData()) return;
  const cCoordMapping mapping = GetMapping();
  // GDI may still hold drawing calls back in its batch. They have to be flushed before code writes
  // to the picture's pixels directly, or they would land on top of the outline.
  if (target) {
    // The memory picture's pixel (x, y) is client pixel (x, y).
    GdiFlush();
    ::DrawRegionOutlineInto(*target, cPoint{0, 0}, area, region, CanvasSize(), mapping, m_outlinePhase);
    return;
  }
  // Straight to a window: through a DIB copy of the area.
  // One client pixel beyond the region on screen: its right and bottom edges round down.
  cRect part = area;
  const cRect onScreen = mapping.CanvasToClient(cRect(region.x, region.y, region.x + region.width,
                                                      region.y + region.height));
  RectIntersectInPlace(part, cRect(onScreen.left - 1, onScreen.top - 1, onScreen.right + 1, onScreen.bottom + 1));
  // An outline that lies out of sight or under another window costs no copy.
  if (!HasArea(part)) return;
  // The screen pixels are read into a picture, the outline is drawn there, and the result goes
  // back in one step. If the picture can't be made, this step of the animation is skipped.
  GDI::cPictureDC copy;
  if (!copy.Create(SIZE{part.Width(), part.Height()})) return;
  BitBlt(copy.hdc, 0, 0, part.Width(), part.Height(), dc.hdc, part.left, part.top, SRCCOPY);
  GdiFlush();
  ::DrawRegionOutlineInto(copy.picture, cPoint{part.left, part.top}, part, region, CanvasSize(), mapping,
                          m_outlinePhase);
  BitBlt(dc.hdc, part.left, part.top, part.Width(), part.Height(), copy.hdc, 0, 0, SRCCOPY);
}

void cMvSceneView::DrawGuideLines(GDI::cDC& dc) {
  if (!m_doc) return;
  const cSceneViewLook& look = GetSceneViewHost().Settings().look;
  const Morlaven::cMvGuides& guides = m_doc->GetScene().guides;
  const cCoordMapping mapping = GetMapping();
  const cRect client = ClientRectOf(m_handle);
  // In the reversing mode the pen is black: NOT (screen XOR 0) turns each pixel into its opposite,
  // so a white pixel becomes black and the line shows on light and dark alike.
  const int oldMode = SetROP2(dc.hdc, look.guideReverseColor ? R2_NOTXORPEN : R2_COPYPEN);
  const Painter::Color color = look.guideReverseColor ? 0u : look.guideColor;
  // During a ruler drag the dragged list stands in for the document's on that axis, while the
  // other axis still comes from the document.
  const std::vector<Morlaven::cMvGuide>& vertical = m_draggedGuides[0] ? *m_draggedGuides[0] : guides.verticalGuides;
  const std::vector<Morlaven::cMvGuide>& horizontal =
      m_draggedGuides[1] ? *m_draggedGuides[1] : guides.horizontalGuides;
  for (std::int32_t x : GuideClientPositions(vertical, mapping, true))
    dc.DrawLine(cPoint{x, client.top}, cPoint{x, client.bottom}, color);
  for (std::int32_t y : GuideClientPositions(horizontal, mapping, false))
    dc.DrawLine(cPoint{client.left, y}, cPoint{client.right, y}, color);
  SetROP2(dc.hdc, oldMode);
}

void cMvSceneView::DrawSnapLines(GDI::cDC& dc) {
  if (!m_doc) return;
  cMvSceneViewHost& host = GetSceneViewHost();
  const std::vector<cSnapLine>* lines = host.GetSnapLines(*m_doc);
  if (!lines) return;
  const cCoordMapping mapping = GetMapping();
  for (const cSnapLine& line : *lines) {
    const cSnapLine c = SnapLineToClient(line, mapping);
    dc.DrawLine(cPoint{c.x1, c.y1}, cPoint{c.x2, c.y2}, host.Settings().look.guideColor);
  }
}

void cMvSceneView::OnNcPaint(void* region) {
  // Without a border the window is all client: a frame there would cover the picture.
  RECT outer = {}, inner = {};
  GetWindowRect(m_handle, &outer);
  GetClientRect(m_handle, &inner);
  if (outer.right - outer.left == inner.right && outer.bottom - outer.top == inner.bottom) return;
  HRGN rgn = HRGN(region);
  // Windows passes 1 instead of a region handle when the whole frame is to be painted. Only a real
  // region may go to the DC as a clip.
  const bool whole = rgn == nullptr || rgn == HRGN(1);
  GDI::cClientDC dc(this, whole ? nullptr : rgn, DCX_WINDOW | (whole ? 0 : DCX_INTERSECTRGN));
  if (!dc.hdc) return;
  RECT window = {};
  GetWindowRect(m_handle, &window);
  Skin::cSkin* skin = m_skin ? m_skin : Skin::GetCurrentSkin();
  const Painter::Color border = skin ? skin->GetColor(Skin::LineColor) : 0xFF808080u;
  // A window DC counts from the window's corner, so the frame starts at (0, 0) and not at the
  // screen position.
  dc.Draw3dRect(cRect(0, 0, window.right - window.left, window.bottom - window.top), border, border);
}

// --- printing ---

bool cMvSceneView::Print(void* printerDC, cPrintDevice* device) {
  if (!m_doc || !printerDC) return false;
  // Waiting rendering is settled before the composite is looked at, so the print shows the latest
  // edits.
  SettlePendingRender(*m_doc);
  cPrintDevice fallback;
  cPrintDevice& printer = device ? *device : fallback;
  const Painter::cPicture& picture = m_doc->GetScene().composite;
  if (picture.IsEmpty()) return false;
  // From here on the job is open, and each path below has to reach EndJob. The checks that can
  // fail therefore stand above.
  if (!printer.StartJob(printerDC, m_doc->GetPath().c_str())) return false;
  // The screen's resolution is needed beside the printer's for PrintPlacement to size the picture
  // on paper. The DC is given back at once.
  HDC screen = GetDC(m_handle);
  const cPoint screenDpi{GetDeviceCaps(screen, LOGPIXELSX), GetDeviceCaps(screen, LOGPIXELSY)};
  ReleaseDC(m_handle, screen);
  const cRect placed = PrintPlacement(cPoint{picture.width, picture.height}, printer.GetDpi(printerDC), screenDpi,
                                      printer.GetPageSize(printerDC));
  HDC hdc = HDC(printerDC);
  const int oldMode = SetStretchBltMode(hdc, HALFTONE);
  // Windows asks for the brush origin to be set after choosing HALFTONE; otherwise the brushes can
  // be misaligned.
  SetBrushOrgEx(hdc, 0, 0, nullptr);
  GDI::cDC out(hdc, false);
  out.StretchPicture(placed, picture, cRect(0, 0, picture.width, picture.height));
  SetStretchBltMode(hdc, oldMode);
  printer.EndJob(printerDC);
  return true;
}

void cMvSceneView::ShowPrintDialog() {
  PRINTPAGERANGE ranges[10] = {};
  PRINTDLGEXW extended = {};
  extended.lStructSize = sizeof(extended);
  extended.hwndOwner = m_handle;
  extended.Flags = PD_RETURNDC | PD_COLLATE;
  extended.nMaxPageRanges = 10;
  extended.lpPageRanges = ranges;
  extended.nMinPage = 1;
  extended.nMaxPage = 1000;
  extended.nCopies = 1;
  extended.nStartPage = START_PAGE_GENERAL;
  const HRESULT result = PrintDlgExW(&extended);
  // Only this result leads to the plain dialog. Other failures fall through to the cleanup without
  // printing.
  if (result == E_NOTIMPL) {
    // The plain dialog where the extended one is missing.
    PRINTDLGW plain = {};
    plain.lStructSize = sizeof(plain);
    plain.hwndOwner = m_handle;
    plain.Flags = PD_RETURNDC | PD_COLLATE;
    plain.nCopies = 1;
    plain.nFromPage = plain.nToPage = 1;
    plain.nMinPage = 1;
    plain.nMaxPage = 1000;
    if (PrintDlgW(&plain) && plain.hDC) Print(plain.hDC);
    if (plain.hDC) DeleteDC(plain.hDC);
    if (plain.hDevMode) GlobalFree(plain.hDevMode);
    if (plain.hDevNames) GlobalFree(plain.hDevNames);
    return;
  }
  // Printing happens only when the user chose Print. The DC and both global handles belong to the
  // caller after the dialog and are freed on the other outcomes as well.
  if (SUCCEEDED(result) && extended.dwResultAction == PD_RESULT_PRINT && extended.hDC) Print(extended.hDC);
  if (extended.hDC) DeleteDC(extended.hDC);
  if (extended.hDevMode) GlobalFree(extended.hDevMode);
  if (extended.hDevNames) GlobalFree(extended.hDevNames);
}

void cMvSceneView::ShowPageSetupDialog() {
  PAGESETUPDLGW setup = {};
  setup.lStructSize = sizeof(setup);
  setup.hwndOwner = m_handle;
  setup.Flags = PSD_MARGINS | PSD_INTHOUSANDTHSOFINCHES | PSD_ENABLEPAGEPAINTHOOK;
  // The margins are in thousandths of an inch: 1250 is 1.25 inches at left and right, 1000 is one
  // inch at top and bottom.
  setup.rtMargin = RECT{1250, 1000, 1250, 1000};
  setup.lpfnPagePaintHook = NoSamplePage;
  PageSetupDlgW(&setup);
  // The choices are not kept.
  if (setup.hDevMode) GlobalFree(setup.hDevMode);
  if (setup.hDevNames) GlobalFree(setup.hDevNames);
}

// --- window handlers ---

Window::LResult cMvSceneView::OnCreate(tagCREATESTRUCTW* create) {
  if (cScrollWnd::OnCreate(create) == -1) return -1;
  // The view's repaints leave its bars and corner box alone: each bar repaints when
  // its own position changes, not on every frame of a pan.
  ModifyStyle(0, WS_CLIPCHILDREN);
  // The lowest style bit, handed down by the panel, selects the accelerator table that
  // PreTranslateMessage uses.
  m_accelerator = GetSceneViewHost().GetAccelerator((create->style & 1) != 0);
  SetKeepProportion(true);
  UpdateScrollRanges(false);
  m_pending = cRect();
  m_outlinePhase = 0;
  // Files dragged over the view become its objects.
  auto* target = new cAnyFileDropTarget(this);
  // A successful registration takes its own reference, and the one from new is kept in
  // m_dropTarget until OnDestroy. After a failure that one is released at once, which frees the
  // object.
  if (SUCCEEDED(RegisterDragDrop(m_handle, target))) {
    m_dropTarget = target;
  } else {
    target->Release();
  }
  return 0;
}

void cMvSceneView::OnDestroy() {
  if (m_handle) KillTimer(m_handle, kOutlineTimer);
  cScrollWnd::OnDestroy();
  if (m_dropTarget) {
    // Revoking gives up the registration's reference and Release the view's own. Clearing the
    // pointer makes a second call harmless.
    if (m_handle) RevokeDragDrop(m_handle);
    m_dropTarget->Release();
    m_dropTarget = nullptr;
  }
}

void cMvSceneView::OnSize(std::uint32_t type, int width, int height) {
  cScrollWnd::OnSize(type, width, height);
  UpdateScrollRanges(true);
  // A changed size needs a render and not just a repaint, so the client area goes into m_pending.
  InvalidateRect(ClientRectOf(m_handle));
  if (m_doc) {
    UpdateRulers();
    ShowZoom();
  }
}

void cMvSceneView::OnHScroll(std::uint32_t code, std::uint32_t position, cWindow* bar) {
  // The base window moves the bar first; the rulers, the repaint and the tool then work from the
  // new position.
  cScrollWnd::OnHScroll(code, position, bar);
  UpdateRulers();
  RepaintScrolled();
  if (cMvViewTool* tool = OwnTool()) tool->OnHScroll(code, position, bar);
}

void cMvSceneView::OnVScroll(std::uint32_t code, std::uint32_t position, cWindow* bar) {
  cScrollWnd::OnVScroll(code, position, bar);
  UpdateRulers();
  RepaintScrolled();
  if (cMvViewTool* tool = OwnTool()) tool->OnVScroll(code, position, bar);
}

void cMvSceneView::OnScrollChanged() {
  cScrollWnd::OnScrollChanged();
  UpdateRulers();
}

bool cMvSceneView::OnMouseWheel(std::uint32_t keys, std::uint32_t delta, tagPOINT* point) {
  cMvSceneViewHost& host = GetSceneViewHost();
  const bool ctrl = (keys & MK_CONTROL) != 0;
  // With wheel zoom on, the plain wheel zooms and Ctrl or Alt makes it scroll. With it off, only
  // Ctrl zooms.
  const bool zooms = host.Settings().zoomWheel ? (!ctrl && !KeyDown(VK_MENU)) : ctrl;
  // The delta comes unsigned, and its low 16 bits hold a signed number: 65416 becomes -120, a turn
  // towards the user, which zooms out.
  const std::int32_t d = std::int16_t(delta);
  if (zooms) {
    ZoomCommand(d >= 1 ? ID_VIEW_ZOOM_IN : ID_VIEW_ZOOM_OUT, true);
    return true;
  }
  cScrollWnd::OnMouseWheel(keys, delta, point);
  if (cMvViewTool* tool = OwnTool()) tool->OnMouseWheel(keys, d, cPoint{point ? point->x : 0, point ? point->y : 0});
  ShowZoom();
  return true;
}

// For calls that concern just the tools' view. Handlers that ask the host directly reach the tool
// from any scene view.
cMvViewTool* cMvSceneView::OwnTool() {
  cMvViewTool* tool = GetSceneViewHost().GetCurrentTool();
  return tool && IsToolsView() ? tool : nullptr;
}

namespace {
cPoint PointOf(const tagPOINT* point) { return point ? cPoint{point->x, point->y} : cPoint{}; }

// A press, move or release refreshes the tool's pages and the status cells, and a click's
// region notice the panels, each asking the MDI client which child is active: while one
// of these lives the client is asked once (an activation still makes it ask again).
class cActiveChildHeld {
 public:
  explicit cActiveChildHeld(const Window::cWindow& view) {
    // Goes up to the nearest MDI frame and holds its answer for as long as this object lives.
    // Without such a frame m_hold stays empty and nothing is held.
    for (Window::cWindow* up = view.GetParentObject(); up; up = up->GetParentObject())
      if (auto* frame = dynamic_cast<Window::cMDIFrameWnd*>(up)) {
        m_hold.emplace(*frame);
        return;
      }
  }

 private:
  std::optional<Window::cMDIFrameWnd::cActiveChildHold> m_hold;
};
}  // namespace

void cMvSceneView::OnMouseMove(std::uint32_t keys, tagPOINT* point) {
  const cActiveChildHeld held(*this);
  const cPoint client = PointOf(point);
  if (IsPanning()) {
    cScrollWnd::OnMouseMove(keys, point);
    // The panned picture is painted at once, so it keeps up with the pointer instead of waiting
    // until the message queue is empty.
    if (m_handle) UpdateWindow(m_handle);
  } else {
    cPoint p = client;
    cMvViewTool* tool = OwnTool();
    if (!(tool && tool->OnMouseMove(keys, p))) cScrollWnd::OnMouseMove(keys, point);
  }
  // The last pointer position is kept as the point that a zoom at the pointer holds in place.
  if (point) m_anchor = client;
  UpdateStatus();
  // Windows reports a leave once per request. The flag avoids a request on each move, and
  // OnMouseLeave clears it so the next move asks again.
  if (!m_leaveTracked && m_handle) {
    TrackMouseLeave();
    m_leaveTracked = true;
  }
}

void cMvSceneView::OnMouseLeave() {
  m_leaveTracked = false;
  // Something the tool drew at the pointer would stay behind after it left, so the overlay is
  // painted anew.
  if (m_handle && OwnTool()) ::InvalidateRect(m_handle, nullptr, FALSE);
  cScrollWnd::OnMouseLeave();
}

void cMvSceneView::OnLButtonDown(std::uint32_t keys, tagPOINT* point) {
  const cActiveChildHeld held(*this);
  // While panning, the press belongs to the scroll window; neither the focus nor the tool is
  // touched.
  if (IsPanning()) {
    cScrollWnd::OnLButtonDown(keys, point);
    return;
  }
  // Taking the focus makes this the tools' view before the tool sees the press.
  if (m_handle && ::GetFocus() != m_handle) ::SetFocus(m_handle);
  cPoint p = PointOf(point);
  // The tool is asked for after the focus change, since gaining the focus runs host and tool code
  // that may affect it.
  cMvViewTool* tool = GetSceneViewHost().GetCurrentTool();
  if (!(tool && tool->OnLButtonDown(keys, p))) cScrollWnd::OnLButtonDown(keys, point);
  UpdateStatus();
}

void cMvSceneView::OnLButtonUp(std::uint32_t keys, tagPOINT* point) {
  const cActiveChildHeld held(*this);
  if (IsPanning()) {
    cScrollWnd::OnLButtonUp(keys, point);
    return;
  }
  cPoint p = PointOf(point);
  cMvViewTool* tool = GetSceneViewHost().GetCurrentTool();
  if (!(tool && tool->OnLButtonUp(keys, p))) cScrollWnd::OnLButtonUp(keys, point);
  // The status bar showed the drag; after the release it shows what the click made, not
  // waiting for the pointer's next move.
  UpdateStatus();
}

void cMvSceneView::OnLButtonDblClk(std::uint32_t keys, tagPOINT* point) {
  cPoint p = PointOf(point);
  cMvViewTool* tool = GetSceneViewHost().GetCurrentTool();
  if (!(tool && tool->OnLButtonDblClk(keys, p))) cScrollWnd::OnLButtonDblClk(keys, point);
}

void cMvSceneView::OnRButtonDown(std::uint32_t keys, tagPOINT* point) {
  cPoint p = PointOf(point);
  cMvViewTool* tool = GetSceneViewHost().GetCurrentTool();
  if (!(tool && tool->OnRButtonDown(keys, p))) cScrollWnd::OnRButtonDown(keys, point);
}

void cMvSceneView::OnRButtonUp(std::uint32_t keys, tagPOINT* point) {
  cPoint p = PointOf(point);
  cMvViewTool* tool = GetSceneViewHost().GetCurrentTool();
  if (!(tool && tool->OnRButtonUp(keys, p))) cScrollWnd::OnRButtonUp(keys, point);
}

void cMvSceneView::OnContextMenu(cWindow* window, tagPOINT* point) {
  // A menu asked for without a point, as from the keyboard, is passed on as (-1, -1), the value
  // Windows itself uses for this.
  if (cMvViewTool* tool = GetSceneViewHost().GetCurrentTool())
    tool->OnContextMenu(m_handle, point ? cPoint{point->x, point->y} : cPoint{-1, -1});
}

bool cMvSceneView::OnSetCursor(cWindow* window, std::uint32_t hit, std::uint32_t mouseMessage) {
  if (IsPanning()) {
    ::SetCursor(LoadCursorW(nullptr, IDC_SIZEALL));
    return true;
  }
  if (cMvViewTool* tool = OwnTool()) return tool->OnSetCursor(m_handle, hit, mouseMessage);
  return false;
}

void cMvSceneView::OnSysKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  cMvViewTool* tool = GetSceneViewHost().GetCurrentTool();
  if (!(tool && tool->OnSysKeyDown(key, repeat, flags))) cScrollWnd::OnSysKeyDown(key, repeat, flags);
}

void cMvSceneView::OnSysKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  cMvViewTool* tool = GetSceneViewHost().GetCurrentTool();
  if (!(tool && tool->OnSysKeyUp(key, repeat, flags))) cScrollWnd::OnSysKeyUp(key, repeat, flags);
}

void cMvSceneView::OnKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  cMvViewTool* tool = GetSceneViewHost().GetCurrentTool();
  if (tool && tool->OnKeyUp(key, repeat, flags)) {
    UpdateStatus();
    return;
  }
  // Read before the base handles the key, as releasing the space bar may end the panning there.
  // The cursor is then set at once and not at the next mouse move.
  const bool panning = IsPanning();
  cScrollWnd::OnKeyUp(key, repeat, flags);
  if (key == VK_SPACE && panning) OnSetCursor(this, HTCLIENT, WM_MOUSEMOVE);
}

void cMvSceneView::OnChar(std::uint32_t character, std::uint32_t repeat, std::uint32_t flags) {
  cMvViewTool* tool = GetSceneViewHost().GetCurrentTool();
  if (!(tool && tool->OnChar(character, repeat, flags))) cScrollWnd::OnChar(character, repeat, flags);
}

bool cMvSceneView::OnRotateBegin(double radians) {
  if (cMvViewTool* tool = GetSceneViewHost().GetCurrentTool()) tool->OnRotateGestureBegin(radians);
  return true;
}

bool cMvSceneView::OnRotate(double radians) {
  if (cMvViewTool* tool = GetSceneViewHost().GetCurrentTool()) tool->OnRotateGesture(radians);
  // True even without a tool, so the gesture counts as handled.
  return true;
}

Window::LResult cMvSceneView::WindowProc(std::uint32_t message, Window::WParam wParam, Window::LParam lParam) {
  // The input method's messages are caught here to let the tool place and take the text. A tool
  // that returns true has used the message, and the default handling, which would insert the text
  // again as characters, is left out.
  cMvViewTool* tool = GetSceneViewHost().GetCurrentTool();
  switch (message) {
    case WM_IME_STARTCOMPOSITION:
      if (tool) tool->OnImeStartComposition();
      return DefWindowProcW(m_handle, message, 0, 0);
    case WM_IME_ENDCOMPOSITION:
      return DefWindowProcW(m_handle, message, 0, 0);
    case WM_IME_COMPOSITION:
      if (tool && tool->OnImeComposition(wParam, lParam)) return 0;
      return DefWindowProcW(m_handle, message, wParam, lParam);
    case WM_IME_CHAR:
      if (tool && tool->OnImeChar(wParam, lParam)) return 0;
      return DefWindowProcW(m_handle, message, wParam, lParam);
    case WM_IME_KEYDOWN:
      // The Hanja key belongs to the text tool; nobody else converts.
      if (wParam == VK_HANJA) {
        if (tool) tool->OnImeHanjaKey();
        return 0;
      }
      return DefWindowProcW(m_handle, message, wParam, lParam);
    default:
      return cScrollWnd::WindowProc(message, wParam, lParam);
  }
}

// --- the tools' side ---

cRect cMvSceneView::GetToolClientRect() { return ClientRectOf(m_handle); }

// The outer size including frame and bars, unlike GetToolClientRect. Without a window it is (0,
// 0).
cPoint cMvSceneView::GetToolWindowSize() {
  RECT r{};
  if (m_handle) GetWindowRect(m_handle, &r);
  return {r.right - r.left, r.bottom - r.top};
}

cPoint cMvSceneView::GetToolCursorPos() {
  POINT p{};
  GetCursorPos(&p);
  if (m_handle) ScreenToClient(m_handle, &p);
  return {p.x, p.y};
}

cPoint cMvSceneView::ClientToScreenPoint(cPoint point) {
  POINT p{point.x, point.y};
  if (m_handle) ClientToScreen(m_handle, &p);
  return {p.x, p.y};
}

// True means that the repaint was swallowed and only noted. A single request with erase makes the
// later repaint erase as well.
bool cMvSceneView::HeldRepaint(bool erase) {
  if (m_toolRepaintHolds == 0) return false;
  m_heldRepaint = true;
  m_heldErase = m_heldErase || erase;
  return true;
}

// Holds can nest, and only the outermost one records the state to compare with: whether the tool
// drew over the view and whether the outline was shown. Each call needs its ReleaseToolRepaints.
void cMvSceneView::HoldToolRepaints() {
  if (m_toolRepaintHolds++ > 0) return;
  cMvSceneViewHost& host = GetSceneViewHost();
  cMvViewTool* tool = IsToolsView() ? host.GetCurrentTool() : nullptr;
  m_heldToolDraws = tool && tool->DrawsOverView();
  m_heldOutline = host.ShowsRegionOutline();
  m_heldRepaint = m_heldErase = false;
}

void cMvSceneView::ReleaseToolRepaints() {
  // Nothing happens without a hold, inside an outer hold, or when no repaint was asked for
  // meanwhile.
  if (m_toolRepaintHolds == 0 || --m_toolRepaintHolds > 0 || !m_heldRepaint) return;
  m_heldRepaint = false;
  cMvSceneViewHost& host = GetSceneViewHost();
  cMvViewTool* tool = IsToolsView() ? host.GetCurrentTool() : nullptr;
  // The old drawing has to be wiped as much as the new one shown, so a tool that drew before or
  // draws now is enough. If neither did and the outline's state is the same, the noted repaint is
  // dropped.
  const bool draws = m_heldToolDraws || (tool && tool->DrawsOverView());
  if ((draws || host.ShowsRegionOutline() != m_heldOutline) && m_handle) ::InvalidateRect(m_handle, nullptr, m_heldErase);
}

// Asks for a repaint only and does not add to m_pending, so a moving overlay does not make the
// scene render again.
void cMvSceneView::InvalidateToolWindow(const cRect* rect, bool erase) {
  if (!m_handle || HeldRepaint(erase)) return;
  if (rect) {
    RECT r{rect->left, rect->top, rect->right, rect->bottom};
    ::InvalidateRect(m_handle, &r, erase);
  } else {
    ::InvalidateRect(m_handle, nullptr, erase);
  }
}

void cMvSceneView::UpdateToolWindow() {
  if (m_handle) UpdateWindow(m_handle);
}

bool cMvSceneView::GetToolBar(bool vertical, std::int32_t& minimum, std::int32_t& maximum,
                              std::int32_t& position) {
  // Without a bar on this axis the three outputs are left untouched, so a caller has to look at
  // the result first.
  if (!AxisBar(vertical)) return false;
  const cPoint range = GetBarRange(vertical);
  minimum = range.x;
  maximum = range.y;
  position = GetBarPosition(vertical);
  return true;
}

void cMvSceneView::ToolScroll(bool vertical, std::uint32_t code, std::int32_t position) {
  // Takes the same way as a real bar message, so rulers, repaint and the tool's own scroll handler
  // follow.
  if (vertical)
    OnVScroll(code, std::uint32_t(position), nullptr);
  else
    OnHScroll(code, std::uint32_t(position), nullptr);
}

void cMvSceneView::SetToolTimer(std::uint32_t id, std::uint32_t milliseconds) {
  // Tool timers share the window's ids with the view's own timers. OnTimer offers an id to the
  // tool first, so an id used by both would be taken by the tool.
  if (m_handle) SetTimer(m_handle, id, milliseconds, nullptr);
}

void cMvSceneView::KillToolTimer(std::uint32_t id) {
  if (m_handle) KillTimer(m_handle, id);
}

void cMvSceneView::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  cMvSceneViewHost& host = GetSceneViewHost();
  cMvViewTool* tool = host.GetCurrentTool();
  if (tool && tool->OnKeyDown(key, repeat, flags)) {
    UpdateStatus();
    return;
  }
  // With the text tool the keys 0, + and - are characters to type, so they must not reach the zoom
  // shortcuts below.
  if (tool && tool->GetCommandId() == ID_TOOL_TEXT) {
    cScrollWnd::OnKeyDown(key, repeat, flags);
    return;
  }
  switch (key) {
    case '0':
      // The 0 key alone goes to 100%, and with Shift it fits the page.
      ZoomCommand(KeyDown(VK_SHIFT) ? ID_VIEW_ZOOM_FIT : ID_VIEW_ZOOM_100, false);
      return;
    case VK_ADD:
    case VK_OEM_PLUS:
      ZoomIn(false);
      ShowZoom();
      return;
    case VK_SUBTRACT:
    case VK_OEM_MINUS:
      ZoomOut(false);
      ShowZoom();
      return;
    default:
      cScrollWnd::OnKeyDown(key, repeat, flags);
  }
}

void cMvSceneView::OnSetFocus(cWindow* previous) {
  cScrollWnd::OnSetFocus(previous);
  FocusGained(previous);
}

// Lets the tool go through a loss and a gain of focus while the window keeps it. The loss comes
// first, so the tool ends its old state before FocusGained starts the new one.
void cMvSceneView::TakeFocusAgain(cWindow* other) {
  if (cMvViewTool* tool = GetSceneViewHost().GetCurrentTool()) tool->OnKillFocus(other);
  FocusGained(other);
}

void cMvSceneView::FocusGained(cWindow* previous) {
  if (m_doc) {
    cMvSceneViewHost& host = GetSceneViewHost();
    // The view is made the active one before the tool hears of the focus, so a tool that asks the
    // host finds this view.
    host.SetActiveSceneView(this);
    if (cMvViewTool* tool = host.GetCurrentTool()) tool->OnSetFocus(previous);
    ShowZoom();
  }
  if (m_handle && !HeldRepaint(true)) ::InvalidateRect(m_handle, nullptr, TRUE);
}

void cMvSceneView::OnKillFocus(cWindow* next) {
  cScrollWnd::OnKillFocus(next);
  if (cMvViewTool* tool = GetSceneViewHost().GetCurrentTool()) tool->OnKillFocus(next);
  if (m_handle && !HeldRepaint(true)) ::InvalidateRect(m_handle, nullptr, TRUE);
}

bool cMvSceneView::OnTimer(std::uint32_t id, Window::LParam lParam) {
  cMvSceneViewHost& host = GetSceneViewHost();
  cMvViewTool* tool = host.GetCurrentTool();
  // The tool comes before the view's own timers, and only in the tools' view.
  if (tool) {
    if (!IsToolsView()) {
      // The outline animation stops here; the next region update starts it again.
      if (id == kOutlineTimer && m_handle) KillTimer(m_handle, kOutlineTimer);
      return true;
    }
    if (tool->OnTimer(id)) return true;
  }
  if (id == kSmoothScrollTimer) {
    // A step of a smooth scroll moves the rulers and repaints, but marks nothing for rendering, so
    // the buffer can be shifted.
    OnScrollChanged();
    RepaintScrolled();
    return true;
  }
  if (id == kOutlineTimer) {
    // With the animation switched off the timer keeps running idle, so the dashes move again as
    // soon as the setting returns.
    if (!host.Settings().selectionAnimation) return true;
    if (!IsToolsView()) {
      KillTimer(m_handle, kOutlineTimer);
      return true;
    }
    // The dashes rest while the tool holds the capture, as drawing straight to the window would
    // then mix with what the tool shows of its drag.
    if (m_doc && !m_doc->GetRegion().empty && IsWindowVisible(m_handle) && host.ShowsRegionOutline() &&
        !(tool && tool->HoldsCapture())) {
      // The phase runs from 0 to 7 and back to 0. Drawing through a client DC moves the outline
      // without a paint message.
      m_outlinePhase = (m_outlinePhase + 1) % 8;
      GDI::cClientDC dc(this);
      DrawRegionOutline(dc);
    }
    return true;
  }
  return cScrollWnd::OnTimer(id, lParam);
}

// Asks a dialog-like parent for all keys, so arrows, Tab and Enter reach the tool instead of
// moving the focus.
std::uint32_t cMvSceneView::OnGetDlgCode(std::uint32_t, tagMSG*) { return DLGC_WANTALLKEYS; }

bool cMvSceneView::OnCommand(std::uint32_t id, std::uint32_t, cWindow*) {
  cSceneViewSettings& settings = GetSceneViewHost().Settings();
  switch (id) {
    case ID_FILE_PRINT:
      ShowPrintDialog();
      return true;
    case ID_FILE_PAGE_SETUP:
      ShowPageSetupDialog();
      return true;
    case ID_FILE_PRINT_PREVIEW:
      return true;
    case ID_GRID_SHOW:
      // The view's own flag is switched and then copied to the settings. Other open views keep
      // theirs, and views that take from the settings start with the new value.
      m_gridVisible = !m_gridVisible;
      settings.gridShow = m_gridVisible;
      GetSceneViewHost().SettingsChanged();
      InvalidateRect(ClientRectOf(m_handle));
      return true;
    case ID_GUIDE_SHOW:
      m_guidesVisible = !m_guidesVisible;
      settings.guideShow = m_guidesVisible;
      GetSceneViewHost().SettingsChanged();
      InvalidateRect(ClientRectOf(m_handle));
      return true;
    case ID_RULER_SHOW:
      // Here the setting itself is switched, and the rulers of this view's panel follow it; the
      // snap settings below need no repaint.
      settings.rulerShow = !settings.rulerShow;
      GetSceneViewHost().SettingsChanged();
      if (cMvSceneViewPanel* panel = Panel()) panel->ShowRulers(settings.rulerShow);
      return true;
    case ID_GRID_SNAP:
      settings.gridSnap = !settings.gridSnap;
      GetSceneViewHost().SettingsChanged();
      return true;
    case ID_GUIDE_SNAP:
      settings.guideSnap = !settings.guideSnap;
      GetSceneViewHost().SettingsChanged();
      return true;
    case ID_WINDOW_TOOL_ATTR:
      GetSceneViewHost().ShowToolAttributeBar();
      return true;
    case ID_VIEW_FIT_HEIGHT:
    case ID_VIEW_FIT_ONLY_LARGER:
    case ID_VIEW_FIT_WIDTH:
    case ID_VIEW_ZOOM_100:
    case ID_VIEW_ZOOM_FIT:
    case ID_VIEW_ZOOM_IN:
    case ID_VIEW_ZOOM_OUT:
      // Menu and shortcut zooms pass false and so hold the middle of the view in place, unlike the
      // wheel.
      return ZoomCommand(std::int32_t(id), false);
    default:
      return false;
  }
}

bool cMvSceneView::OnUpdateControl(Window::cControlModifier* modifier) {
  if (!modifier) return false;
  const cSceneViewSettings& settings = GetSceneViewHost().Settings();
  auto state = [&](bool checked) {
    modifier->Enable(true);
    modifier->Check(checked);
    return true;
  };
  auto radio = [&](bool checked) {
    modifier->Enable(true);
    modifier->CheckRadio(checked);
    return true;
  };
  switch (modifier->id) {
    case ID_GRID_SHOW: return state(m_gridVisible);
    case ID_GUIDE_SHOW: return state(m_guidesVisible);
    case ID_GRID_SNAP: return state(settings.gridSnap);
    case ID_GUIDE_SNAP: return state(settings.guideSnap);
    case ID_RULER_SHOW:
      // The check mark shows the panel's real state and not the setting. Without a panel there are
      // no rulers to show, so the command is greyed out.
      if (cMvSceneViewPanel* panel = Panel()) return state(panel->AreRulersShown());
      modifier->Enable(false);
      modifier->Check(false);
      return true;
    case ID_VIEW_FIT_HEIGHT: return radio(m_zoom.mode == SceneZoomMode::FitHeight);
    case ID_VIEW_FIT_WIDTH: return radio(m_zoom.mode == SceneZoomMode::FitWidth);
    case ID_VIEW_ZOOM_FIT: return radio(m_zoom.mode == SceneZoomMode::FitPage);
    // Checked only for a fixed factor of exactly 1; a fit that happens to come out at 100% keeps
    // its own mark.
    case ID_VIEW_ZOOM_100: return radio(m_zoom.mode == SceneZoomMode::Factor && m_zoom.factor == 1.0f);
    case ID_VIEW_FIT_ONLY_LARGER: return state(m_zoom.shrinkOnly);
    case ID_VIEW_ZOOM_IN:
    case ID_VIEW_ZOOM_OUT:
    case ID_VIEW_ZOOM:
    // The view runs the page setup dialog itself; no one else answers for it.
    case ID_FILE_PAGE_SETUP:
      modifier->Enable(true);
      return true;
    default:
      return false;
  }
}

bool cMvSceneView::PreTranslateMessage(tagMSG* message) {
  // Only keyboard messages can be shortcuts; the rest leaves before the tool and the focus are
  // looked up.
  if (!message || !m_accelerator || message->message < WM_KEYFIRST || message->message > WM_KEYLAST) return false;
  HWND root = GetAncestor(m_handle, GA_ROOT);
  const bool focused = m_handle && GetFocus() == m_handle;
  cMvViewTool* tool = GetSceneViewHost().GetCurrentTool();
  const bool editing = tool && tool->IsEditingText();
  if (focused && editing) {
    // Typing reaches the text; Ctrl and Alt shortcuts and the function keys stay commands.
    const UINT m = message->message;
    if (m == WM_CHAR || m == WM_SYSCHAR || m == WM_DEADCHAR || m == WM_SYSDEADCHAR) return false;
    // Ctrl+C, Alt combinations and F1 to F24 go on to the table, while a plain letter returns
    // false and becomes text.
    const bool functionKey = message->wParam >= VK_F1 && message->wParam <= VK_F24;
    if (!functionKey && !KeyDown(VK_CONTROL) && !KeyDown(VK_MENU)) return false;
  }
  if (focused && !editing && message->message == WM_KEYDOWN && message->wParam == VK_PROCESSKEY) {
    // The IME holds the key back; the scan code still tells which key it was.
    MSG mapped = *message;
    // Bits 16 to 23 of lParam hold the scan code: 0x001E0001 gives 0x1E, the A key on a US
    // keyboard. The lookup works on a copy, so the message itself reaches the input method
    // unchanged.
    mapped.wParam = MapVirtualKeyW((UINT(message->lParam) >> 16) & 0xFF, MAPVK_VSC_TO_VK);
    return TranslateAcceleratorW(root, HACCEL(m_accelerator), &mapped) != 0;
  }
  // Commands are sent to the top-level window, whose handlers pass them to the active view.
  return TranslateAcceleratorW(root, HACCEL(m_accelerator), message) != 0;
}

bool cMvSceneView::OnZoomBegin(tagPOINT* location, std::uint32_t distance) {
  // At least 1, because OnZoom divides by this distance.
  m_pinchDistance = std::int32_t(distance) > 0 ? std::int32_t(distance) : 1;
  m_pinchZoom = GetZoom();
  if (location) {
    POINT p = *location;
    ScreenToClient(m_handle, &p);
    m_anchor = cPoint{p.x, p.y};
  }
  return true;
}

bool cMvSceneView::OnZoom(std::uint32_t distance) {
  // Each step is reckoned from the zoom at the start and not from the last step, so rounding does
  // not add up. Fingers 200 apart at zoom 0.5 that reach 300 give 300 / 200 * 0.5 = 0.75.
  SetZoom(float(distance) / float(m_pinchDistance) * m_pinchZoom, m_zoomAtPointer);
  return true;
}

bool cMvSceneView::OnPanBegin(tagPOINT* location) {
  m_panStart = location ? cPoint{location->x, location->y} : cPoint{};
  m_lastPan = m_panStart;
  // The scroll position at the start is kept with the finger's, so OnPan can work out each
  // position from the beginning.
  m_panStartScroll = GetScrollPosition();
  return true;
}

bool cMvSceneView::OnPan(tagPOINT* location) {
  if (!location) return true;
  const cPoint point{location->x, location->y};
  // Repeated messages for the same point would only repaint the same picture.
  if (point == m_lastPan) return true;
  // The content follows the finger, so the scroll position goes the other way: from 100, a finger
  // moving from x = 400 to 430 gives 100 + 400 - 430 = 70.
  ScrollTo(cPoint{m_panStartScroll.x + m_panStart.x - point.x, m_panStartScroll.y + m_panStart.y - point.y}, true);
  RepaintScrolled();
  UpdateRulers();
  m_lastPan = point;
  return true;
}
