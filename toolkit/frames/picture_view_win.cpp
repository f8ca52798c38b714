/*
 * Draws a picture through an off-screen buffer of the view's size. Changes add an area to m_dirty
 * and invalidate the window; OnPaint then renders that area into the buffer and copies the clipped
 * part to the screen. FitZoom sits between a new picture, size or zoom and the next rendering: it
 * sets the scroll area and m_placement, which RenderRect reads. While the magnifier is active, its
 * own placement takes over, computed from the last mouse position.
 */
#include <windows.h>

#include <algorithm>

#include "raster/canvas.h"
#include "raster/gdi_win.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/window_dc_win.h"
#include "toolkit/frames/picture_view.h"

namespace Window {

namespace {

// The default table stands in while the view has no skin, so rendering works without one.
Painter::Color SkinColor(Skin::cSkin* skin, int index) {
  return skin ? skin->GetColor(index) : Skin::DefaultSkinColors()[std::size_t(index)];
}

}  // namespace

// --- magnifier ---

void cMagnifier::Begin(cPictureView* view) {
  // The placement is computed from mouse, so the caller stores the press position there first, as
  // OnLButtonDown does.
  active = true;
  view->SetCapture();
  placement = MagnifierPlacement(source, view->GetViewRect(), mouse);
  view->InvalidateView();
}

void cMagnifier::End(cPictureView* view) {
  active = false;
  // The capture is released only when this view's window holds it, so another window's capture
  // survives. The handle test keeps a view without a window from matching a null GetCapture
  // result.
  if (view->GetHandle() && GetCapture() == view->GetHandle()) ReleaseCapture();
  view->InvalidateView();
}

void cMagnifier::Move(cPictureView* view, std::uint32_t, cPoint point) {
  mouse = point;
  placement = MagnifierPlacement(source, view->GetViewRect(), mouse);
  view->InvalidateView();
}

// --- picture view ---

cPictureView::cPictureView() { m_centreContent = true; }
cPictureView::~cPictureView() = default;

void cPictureView::InvalidateView() {
  // The area grows by union until OnPaint renders and empties it, so several changes between two
  // paints cost one rendering.
  RectUnionInPlace(m_dirty, GetViewRect());
  if (m_handle) InvalidateRect(m_handle, nullptr, FALSE);
}

void cPictureView::AfterPictureSet() {
  // The magnifier's source must follow every picture change; without a picture it is one pixel.
  m_magnifier.source = HasPicture() ? cRect(0, 0, m_picture.width, m_picture.height) : cRect(0, 0, 1, 1);
  // The fit comes before the invalidation so that the next paint already uses the scroll area and
  // placement of the new picture.
  FitZoom(true);
  cRect area;
  GetClientArea(area);
  RectUnionInPlace(m_dirty, area);
  if (m_handle) InvalidateRect(m_handle, nullptr, FALSE);
}

void cPictureView::SetPicture(const Painter::cPicture* picture) {
  // The chain stops at the first failure. Either allocation or copying may fail, and both end in
  // Free, so the view shows no picture rather than a half-filled one.
  if (!picture || !picture->pixels || !m_picture.Create32(picture->width, picture->height) ||
      !m_picture.CopyPixels(*picture)) {
    m_picture.Free();
  }
  AfterPictureSet();
}

void cPictureView::SetPictureWithExif(const Painter::cPicture* picture) {
  if (!picture || !picture->pixels || !m_picture.Create32(picture->width, picture->height) ||
      !m_picture.CopyPixels(*picture)) {
    m_picture.Free();
  } else if (m_picture.info) {
    // The turn works on the view's own copy. It precedes AfterPictureSet because a quarter turn
    // swaps width and height, which the fit and the magnifier's source depend on.
    Painter::cPicture::ApplyExifOrientation(m_picture, m_picture.info);
  }
  AfterPictureSet();
}

void cPictureView::SharePicture(const Painter::cPicture* picture, bool exifUpright) {
  m_picture.Free();
  if (picture && picture->pixels) m_picture.Assign(*picture);
  // An Assign that leaves no pixels counts as no picture, and Free puts m_picture back into the
  // empty state.
  if (!m_picture.pixels) m_picture.Free();
  else if (exifUpright && m_picture.info) Painter::cPicture::ApplyExifOrientation(m_picture, m_picture.info);
  AfterPictureSet();
}

void cPictureView::PictureTaken(bool upright) {
  // With upright set, the turn is skipped; applying the orientation again would turn the picture
  // twice.
  if (!m_picture.pixels) m_picture.Free();
  else if (!upright && m_picture.info) Painter::cPicture::ApplyExifOrientation(m_picture, m_picture.info);
  AfterPictureSet();
}

std::int32_t cPictureView::GetFitZoomPercent() {
  if (!HasPicture()) return 100;
  cRect area;
  GetClientArea(area);
  return FitZoomPercent(m_picture.width, m_picture.height, area.Width(), area.Height(), m_zoom);
}

void cPictureView::FitZoom(bool keepAnchor) {
  if (!HasPicture()) return;
  cRect area;
  GetClientArea(area);
  // Nothing to fit into: the zoom and the buffer stay as they are.
  if (area.Width() <= 0 || area.Height() <= 0) return;
  const cRect picture(0, 0, m_picture.width, m_picture.height);
  const cRect extent = ZoomedPictureRect(m_picture.width, m_picture.height, area.Width(), area.Height(), m_zoom);
  // Position and ranges are read before UpdateScrollArea replaces them, since the anchor
  // calculation needs both the old and the new values.
  const cPoint oldPosition = GetScrollPosition();
  const cPoint oldRanges[2] = {GetBarRange(0), GetBarRange(1)};
  UpdateScrollArea(picture, extent, cPoint{80, 80});
  const cPoint centre{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
  cPoint anchor = centre;
  // A mouse coordinate at or below zero falls back to the centre, separately for x and y.
  if (m_zoomAtMouse) {
    anchor = m_magnifier.mouse;
    if (anchor.x <= 0) anchor.x = centre.x;
    if (anchor.y <= 0) anchor.y = centre.y;
  }
  if (keepAnchor) {
    for (int axis = 0; axis < 2; ++axis) {
      const cPoint old = oldRanges[axis];
      const cScrollAreaAxis now = GetBarInfo(axis);
      // An axis that had no range before, or whose content now fits the page, has no position to
      // keep. Skipping it also keeps a zero old span out of AnchoredScrollPosition.
      if (old.x == old.y || std::int64_t(now.max) - now.min <= now.page) continue;
      const std::int32_t position =
          AnchoredScrollPosition(axis ? anchor.y : anchor.x, axis ? oldPosition.y : oldPosition.x, old.x, old.y, now);
      SetBarPosition(axis, position, true);
    }
  }
  // The placement is computed last, after the scroll positions have been corrected.
  ComputePlacement(m_placement, false);
}

void cPictureView::RenderRect(const cRect& rect) {
  const cRect area = GetViewRect();
  if (area.Width() <= 0 || area.Height() <= 0) return;
  // The buffer is allocated again only when the view's size changes. If that fails, OnPaint finds
  // no matching buffer and draws nothing.
  if (!m_buffer.pixels || m_buffer.width != area.Width() || m_buffer.height != area.Height()) {
    if (!m_buffer.Create32(area.Width(), area.Height())) return;
  }
  const Painter::Color checker1 = SkinColor(m_skin, Skin::CheckerColor1);
  const Painter::Color checker2 = SkinColor(m_skin, Skin::CheckerColor2);
  const cRect whole(0, 0, m_buffer.width, m_buffer.height);
  if (!HasPicture()) {
    m_buffer.FillChecker(whole, m_checkerCell.x, m_checkerCell.y, checker1, checker2);
    return;
  }
  const cPlacement& placement = m_magnifier.active ? m_magnifier.placement : m_placement;
  cRect destination = PlacementToClient(placement, cRect(0, 0, m_picture.width, m_picture.height));
  // The buffer starts at the view's corner.
  destination = cRect(destination.left - area.left, destination.top - area.top, destination.right - area.left,
                      destination.bottom - area.top);
  Painter::cCanvas canvas(m_buffer);
  // Only the surroundings are filled here, because the stretch covers the destination itself.
  canvas.FillOutsideRect(destination, SkinColor(m_skin, Skin::WindowBackColor));
  m_buffer.StretchFrom(destination, m_picture, cRect(0, 0, m_picture.width, m_picture.height), 1);
  cRect target(rect.left - area.left, rect.top - area.top, rect.right - area.left, rect.bottom - area.top);
  cRect inside;
  RectIntersect(destination, inside, target);
  RectIntersectInPlace(inside, whole);
  // The checker is blended after the stretch, as it depends on the transparency of the pixels now
  // in the buffer. It alone is limited to rect.
  if (!RectIsEmpty(inside)) m_buffer.BlendChecker(inside, m_checkerCell.x, m_checkerCell.y, checker1, checker2);
}

bool cPictureView::OnPaint() {
  GDI::cPaintDC dc(this);
  const cRect area = GetViewRect();
  RECT clipBox = {};
  GetClipBox(dc.hdc, &clipBox);
  cRect clip = GDI::FromRECT(clipBox);
  RectIntersectInPlace(clip, area);
  if (!RectIsEmpty(m_dirty)) {
    RenderRect(m_dirty);
    m_dirty = cRect();
  }
  if (!RectIsEmpty(clip) && m_buffer.pixels && m_buffer.width == area.Width() && m_buffer.height == area.Height()) {
    // Clip coordinates are relative to the client, buffer coordinates to the view's corner: with
    // the view at x = 2, a clip starting at 12 reads from buffer column 10.
    dc.cDC::DrawPicture(cPoint{clip.left, clip.top}, m_buffer,
                        cRect(clip.left - area.left, clip.top - area.top, clip.right - area.left, clip.bottom - area.top));
  }
  m_lastPainted = clip;
  return true;
}

void cPictureView::OnSize(std::uint32_t type, int width, int height) {
  cScrollWnd::OnSize(type, width, height);
  // The base class handles the new size first, then the fit, then the rendering. Rendering here
  // gives the next paint a buffer of the new size even when m_dirty is empty.
  FitZoom(true);
  RenderRect(GetViewRect());
}

void cPictureView::OnHScroll(std::uint32_t code, std::uint32_t position, cWindow* bar) {
  cScrollWnd::OnHScroll(code, position, bar);
  // Scrolling shifts the whole picture within the buffer, so the whole view is rendered again.
  InvalidateView();
}

void cPictureView::OnVScroll(std::uint32_t code, std::uint32_t position, cWindow* bar) {
  cScrollWnd::OnVScroll(code, position, bar);
  InvalidateView();
}

bool cPictureView::OnMouseWheel(std::uint32_t keys, std::uint32_t delta, tagPOINT* point) {
  if (!(keys & MK_CONTROL)) return cScrollWnd::OnMouseWheel(keys, delta, point);
  // The percentage shown now must be read before the mode changes, because the fit modes derive it
  // from the client. A 2000 x 1000 picture fitted to a 1000 x 800 client stands at 50 %, and one
  // notch forward makes it a fixed 55 %.
  m_zoom.percent = GetFitZoomPercent();
  m_zoom.mode = ZoomFixed;
  // The wheel delta is a signed 16-bit value, so the cast restores the sign: 0xFF88 becomes -120.
  m_zoom.percent = WheelZoomPercent(m_zoom.percent, std::int16_t(delta), (keys & MK_SHIFT) != 0);
  FitZoom(true);
  InvalidateView();
  // Painting at once shows each wheel step instead of letting several merge.
  if (m_handle) UpdateWindow(m_handle);
  return true;
}

void cPictureView::OnLButtonDown(std::uint32_t keys, tagPOINT* point) {
  // Windows sends wheel messages to the focus window, so a click makes the wheel work here.
  SetFocus();
  const cPoint h = GetBarRange(0), v = GetBarRange(1);
  // Empty ranges on both axes mean the picture fits, which selects the magnifier; otherwise the
  // base class's middle-button handler does the panning for the left button.
  if (h.x == h.y && v.x == v.y) {
    m_magnifier.mouse = cPoint{point->x, point->y};
    m_magnifier.Begin(this);
    InvalidateView();
    return;
  }
  cScrollWnd::OnMButtonDown(keys, point);
}

void cPictureView::OnMouseMove(std::uint32_t keys, tagPOINT* point) {
  const cPoint p{point->x, point->y};
  // Windows can send mouse moves without any movement; dropping them avoids needless repaints.
  if (p == m_magnifier.mouse) return;
  // The position is stored even with no button down, since FitZoom takes it as the zoom anchor.
  m_magnifier.mouse = p;
  if (m_panning) {
    cScrollWnd::OnMouseMove(keys, point);
    if (m_handle) UpdateWindow(m_handle);
  }
  if (m_magnifier.active) {
    m_magnifier.Move(this, keys, p);
    InvalidateView();
  }
}

void cPictureView::OnLButtonUp(std::uint32_t keys, tagPOINT* point) {
  if (m_panning) {
    cScrollWnd::OnLButtonUp(keys, point);
  } else if (m_magnifier.active) {
    m_magnifier.End(this);
    InvalidateView();
  }
}

}  // namespace Window
