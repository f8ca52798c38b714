/*
 * Renders a picture into a buffer the size of the box and maps between box pixels, picture pixels
 * and the scroll extent of a linked view. SetPicture draws the buffer and records in m_placement
 * where the picture landed; painting and mouse handling both depend on that placement. OnPaint
 * copies the buffer and draws the frame over it, never into it. A press outside the frame first
 * centres the view there, and moves then scroll the view relative to the position it had after the
 * press.
 */
#include <windows.h>

#include <algorithm>

#include "raster/canvas.h"
#include "raster/gdi_win.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/window_dc_win.h"
#include "toolkit/frames/picture_zoom.h"
#include "toolkit/frames/thumbnail_box.h"

namespace Window {

namespace {

// Falls back to the default table without a skin; that lookup does no range check, so the index
// must be a valid colour index.
Painter::Color SkinColor(Skin::cSkin* skin, int index) {
  return skin ? skin->GetColor(index) : Skin::DefaultSkinColors()[std::size_t(index)];
}

// A one-to-one placement: logical and box rectangles are the same. Sizes are at least 1, so later
// scaling has no zero denominator.
cPlacement BothRects(const cRect& r) {
  cPlacement p;
  p.logicalX = p.x = r.left;
  p.logicalY = p.y = r.top;
  p.logicalWidth = p.width = std::max<std::int32_t>(r.Width(), 1);
  p.logicalHeight = p.height = std::max<std::int32_t>(r.Height(), 1);
  return p;
}

// Multiplies in 64 bits before dividing, and the division drops the fraction: 50 box pixels of a
// picture 800 wide shown 200 wide give 50 * 800 / 200 = 200. A zero denominator yields 0, and
// results beyond 32 bits are clamped.
std::int32_t Scale(std::int64_t v, std::int64_t numerator, std::int64_t denominator) {
  if (denominator == 0) return 0;
  return std::int32_t(std::clamp<std::int64_t>(v * numerator / denominator, INT32_MIN, INT32_MAX));
}

}  // namespace

cThumbnailBox::cThumbnailBox() = default;
cThumbnailBox::~cThumbnailBox() { m_buffer.Free(); }

cRect cThumbnailBox::ClientRect() const {
  RECT client = {};
  if (m_handle) GetClientRect(m_handle, &client);
  return GDI::FromRECT(client);
}

void cThumbnailBox::OnAttach(std::uint32_t extraStyle) {
  cWindow::OnAttach(extraStyle);
  const cRect client = ClientRect();
  // The buffer has to exist before SetPicture runs below, because SetPicture only draws into an
  // existing buffer and does not create one.
  if (RectIsEmpty(client) || !m_buffer.Create32(client.Width(), client.Height())) {
    m_buffer.Free();
  } else {
    m_buffer.Fill(0xFFFFFFFFu);
  }
  m_placement = BothRects(client);
  m_shown = client;
  m_background = SkinColor(m_skin, Skin::WindowBackColor);
  SetPicture(nullptr);
}

void cThumbnailBox::OnSize(std::uint32_t type, int width, int height) {
  cWindow::OnSize(type, width, height);
  const cRect client = ClientRect();
  if (RectIsEmpty(client)) {
    m_placement = cPlacement{};
    m_buffer.Free();
    return;
  }
  // Reallocated only when the size differs or there are no pixels. A new buffer stays white until
  // the owner calls SetPicture again.
  if (m_buffer.width != client.Width() || m_buffer.height != client.Height() || !m_buffer.pixels) {
    if (m_buffer.Create32(client.Width(), client.Height())) m_buffer.Fill(0xFFFFFFFFu);
  }
  // The placement returns to one-to-one here, so picture coordinates map correctly again only
  // after the next SetPicture.
  m_placement = BothRects(client);
  InvalidateRect(m_handle, nullptr, FALSE);
}

void cThumbnailBox::SetPicture(const Painter::cPicture* picture) {
  const cRect client = ClientRect();
  if (!picture || !picture->pixels) {
    // Shown rectangle and placement both become the client area, so the mapped frame is as large
    // as the box and OnPaint leaves it out.
    m_shown = client;
    if (RectIsEmpty(client)) {
      m_placement = cPlacement{};
    } else {
      m_placement = BothRects(client);
      if (m_buffer.pixels) {
        Painter::cCanvas canvas(m_buffer);
        canvas.Clear(SkinColor(m_skin, Skin::WindowBackColor));
      }
    }
  } else if (m_buffer.pixels) {
    // A picture that arrives while there is no buffer changes neither the placement nor the shown
    // rectangle.
    const cRect fitted = ThumbnailFitRect(picture->width, picture->height, m_buffer.width, m_buffer.height);
    Painter::cCanvas canvas(m_buffer);
    canvas.Clear(m_background);
    // The picture goes in first with its transparency, and the checkerboard is then blended in
    // under it, within the fitted part only.
    m_buffer.StretchFrom(fitted, *picture, cRect(0, 0, picture->width, picture->height), 1);
    m_buffer.BlendChecker(fitted, 8, 8, SkinColor(m_skin, Skin::CheckerColor1), SkinColor(m_skin, Skin::CheckerColor2));
    // The logical side is the whole picture. The box side starts as 1 by 1, so an empty fit still
    // leaves a divisor that is not zero.
    m_placement = cPlacement{0, 0, picture->width, picture->height, 0, 0, 1, 1};
    if (!RectIsEmpty(fitted)) {
      m_placement.x = fitted.left;
      m_placement.y = fitted.top;
      m_placement.width = fitted.Width();
      m_placement.height = fitted.Height();
    }
  }
  if (m_handle) InvalidateRect(m_handle, nullptr, FALSE);
}

cRect cThumbnailBox::MappedFrame() const { return PlacementToClient(m_placement, m_shown); }

bool cThumbnailBox::OnPaint() {
  GDI::cPaintDC dc(this);
  const cRect client = ClientRect();
  if (RectIsEmpty(client)) return true;
  if (m_buffer.pixels) dc.DrawPicture(cPoint{0, 0}, m_buffer, cRect(0, 0, m_buffer.width, m_buffer.height));
  if (!m_view) return true;
  const cRect frame = MappedFrame();
  // A frame the size of the buffer means the view shows everything, so no frame is drawn.
  if (frame.Width() == m_buffer.width && frame.Height() == m_buffer.height) return true;
  if (m_frameXor) {
    // XOR with white inverts the pixels below, which keeps the line visible on light and dark
    // parts alike. The thumbnail is copied afresh before it, so an earlier frame is not inverted
    // back.
    const int previous = SetROP2(dc.hdc, R2_XORPEN);
    HPEN pen = CreatePen(PS_SOLID, 1, GDI::ToColorRef(0xFFFFFFFFu));
    HGDIOBJ oldPen = SelectObject(dc.hdc, pen);
    HGDIOBJ oldBrush = SelectObject(dc.hdc, GetStockObject(NULL_BRUSH));
    Rectangle(dc.hdc, frame.left, frame.top, frame.right, frame.bottom);
    SelectObject(dc.hdc, oldBrush);
    // The pen must be out of the device context before DeleteObject can free it.
    SelectObject(dc.hdc, oldPen);
    DeleteObject(pen);
    SetROP2(dc.hdc, previous);
  } else {
    dc.FrameRect(frame, m_frameColor);
  }
  return true;
}

// Converts a distance, so no origins are added. With 800 picture pixels shown in 200 and an extent
// of 1600 for a logical width of 800, 10 box pixels become 40 picture pixels and then 80 units.
// Needs a linked view; the caller checks for one.
cPoint cThumbnailBox::BoxToExtent(cPoint d) const {
  const cRect& logical = m_view->GetLogicalRect();
  const cRect& extent = m_view->GetScrollExtent();
  const std::int32_t px = Scale(d.x, m_placement.logicalWidth, m_placement.width);
  const std::int32_t py = Scale(d.y, m_placement.logicalHeight, m_placement.height);
  return cPoint{Scale(px, extent.Width64(), logical.Width64()), Scale(py, extent.Height64(), logical.Height64())};
}

void cThumbnailBox::OnLButtonDown(std::uint32_t, tagPOINT* point) {
  if (!m_view) return;
  const cPoint p{point->x, point->y};
  m_dragging = true;
  m_dragStart = m_lastPoint = p;
  m_moved = false;
  SetCapture();
  const cRect frame = MappedFrame();
  if (!frame.Contains(p.x, p.y)) {
    // Centre the frame on the click: the frame's corner in picture pixels, then in
    // the view's extent.
    const cPoint corner{p.x - frame.Width() / 2, p.y - frame.Height() / 2};
    // Positions, unlike distances, need their origins removed and added. With the placement at x
    // 20, 800 picture pixels in 200 and an extent of 1600 from 0, a click at 120 on a frame 50
    // wide gives corner 95, picture x 300 and target x 600.
    const cPoint picture{m_placement.logicalX + Scale(std::int64_t(corner.x) - m_placement.x, m_placement.logicalWidth,
                                                      m_placement.width),
                         m_placement.logicalY + Scale(std::int64_t(corner.y) - m_placement.y,
                                                      m_placement.logicalHeight, m_placement.height)};
    const cRect& logical = m_view->GetLogicalRect();
    const cRect& extent = m_view->GetScrollExtent();
    const cPoint target{extent.left + Scale(std::int64_t(picture.x) - logical.left, extent.Width64(), logical.Width64()),
                        extent.top + Scale(std::int64_t(picture.y) - logical.top, extent.Height64(), logical.Height64())};
    m_view->TrackTo(target, true);
    InvalidateRect(m_handle, nullptr, FALSE);
    UpdateWindow(m_handle);
  }
  // Read after the jump, so the drag starts from where the view really ended up; an earlier
  // reading would make the first move undo the jump.
  m_viewStart = m_view->GetScrollPosition();
}

void cThumbnailBox::OnMouseMove(std::uint32_t, tagPOINT* point) {
  if (!m_dragging || !m_view) return;
  const cPoint p{point->x, point->y};
  // Measured from the start of the drag rather than the last point, so rounding does not add up
  // and returning to the start restores the view.
  const cPoint moved = BoxToExtent(cPoint{p.x - m_dragStart.x, p.y - m_dragStart.y});
  m_view->TrackTo(cPoint{m_viewStart.x + moved.x, m_viewStart.y + moved.y}, true);
  InvalidateRect(m_handle, nullptr, FALSE);
  UpdateWindow(m_handle);
  if (!(p == m_lastPoint)) m_moved = true;
  m_lastPoint = p;
}

void cThumbnailBox::OnLButtonUp(std::uint32_t, tagPOINT* point) {
  // A release without a drag, such as after a press with no linked view, is ignored.
  if (!m_dragging) return;
  m_dragging = false;
  m_lastPoint = cPoint{point->x, point->y};
  if (GetCapture() == m_handle) ReleaseCapture();
}

}  // namespace Window
