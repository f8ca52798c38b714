/*
 * Draws the colour pickers and the swatch list and turns mouse input on them into colour values.
 * Each picker paints its field into a picture the size of its client area, copies that to the
 * window and draws the marker on top. A press or drag goes through PickAt, which converts the
 * point with ColourModel, stores the value, repaints at once and notifies the parent. The Set
 * methods only store and invalidate, so a parent can push values in without being notified in
 * return. The swatch list keeps each colour directly in its item's userData.
 */
#include <windows.h>

#include <cstring>

#include "panels/colour/pick_controls.h"
#include "raster/gdi_win.h"
#include "raster/picture.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/skin/skin_colors.h"

namespace {

// Null until SetColourTabletQuery supplies a function, so users test the pointer before they call
// it; null means normal swatch sizes.
ColourTabletQuery g_tablet = nullptr;

// The RECT starts zeroed, so a failed GetClientRect yields an empty rectangle, which
// PaintThroughPicture treats as nothing to draw.
cRect ClientOf(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  return {r.left, r.top, r.right, r.bottom};
}

cPoint PointOf(const tagPOINT* p) { return p ? cPoint{p->x, p->y} : cPoint{}; }

// WM_COMMAND (id, code 0, the control) to the parent window's object.
void NotifyParent(Window::cWindow& control) {
  // A control without a parent object drops the notification, but its own value has still changed.
  if (Window::cWindow* parent = control.GetParentObject()) parent->SendCommand(0, &control);
}

// Paints a picture of the client size made by fill, then lets draw add its marks.
template <typename FillFn, typename MarkFn>
void PaintThroughPicture(HWND window, FillFn fill, MarkFn mark) {
  PAINTSTRUCT paint;
  HDC hdc = BeginPaint(window, &paint);
  const cRect c = ClientOf(window);
  // An empty client area or a failed picture skips the drawing only. BeginPaint and EndPaint still
  // run, because without them the window would stay invalid and keep receiving WM_PAINT.
  if (c.right > c.left && c.bottom > c.top) {
    Painter::cPicture picture;
    if (picture.Create32(c.Width(), c.Height())) {
      fill(picture);
      // The saved state undoes the clip region and whatever mark leaves selected before EndPaint
      // gets the DC back.
      const int saved = SaveDC(hdc);
      IntersectClipRect(hdc, c.left, c.top, c.right, c.bottom);
      GDI::cDC dc(hdc, false);
      dc.DrawPicture({c.left, c.top}, picture, {0, 0, c.Width(), c.Height()});
      mark(hdc, c);
      RestoreDC(hdc, saved);
    }
  }
  EndPaint(window, &paint);
}

// UpdateWindow paints straight away instead of waiting for the message queue to empty, so the
// marker keeps up with the pointer during a drag. FALSE skips the background erase, since the
// picture covers the whole client area.
void RepaintNow(HWND window) {
  if (!window) return;
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
}

}  // namespace

void SetColourTabletQuery(ColourTabletQuery query) { g_tablet = query; }

// --- pick area ---

cColorPickRectWnd::~cColorPickRectWnd() = default;

bool cColorPickRectWnd::OnPaint() {
  PaintThroughPicture(
      m_handle,
      [&](Painter::cPicture& picture) {
        // The field is requested by size and hue alone, so moving the marker at a fixed hue asks
        // for the same pixels again. They are packed at width * 4 bytes a row: at width 100, row 3
        // starts at byte 1200. Rows are copied singly because the picture supplies its own address
        // for each one.
        const std::uint8_t* src = m_cache.Get(picture.width, picture.height, hsv.hue);
        if (!src) return;
        for (int y = 0; y < picture.height; ++y)
          std::memcpy(picture.Row(y), src + std::size_t(y) * std::size_t(picture.width) * 4, std::size_t(picture.width) * 4);
      },
      [&](HDC hdc, const cRect& c) {
        const cPoint m = ColourModel::SatValueMarker(hsv.saturation, hsv.lightness, c);
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
        HGDIOBJ oldPen = SelectObject(hdc, pen);
        HGDIOBJ oldBrush = SelectObject(hdc, GetStockObject(HOLLOW_BRUSH));
        // With a black pen this mode inverts the pixels underneath, for example 0x20 becomes 0xDF,
        // so the ring shows on both dark and light parts of the field.
        const int oldRop = SetROP2(hdc, R2_NOTXORPEN);
        // Ellipse leaves out its right and bottom edges, so -5 and +6 give a ring 11 pixels
        // across, centred on the marker.
        Ellipse(hdc, m.x - 5, m.y - 5, m.x + 6, m.y + 6);
        SetROP2(hdc, oldRop);
        // The old objects go back in before DeleteObject, because a pen must not be deleted while
        // it is selected into a DC.
        SelectObject(hdc, oldBrush);
        SelectObject(hdc, oldPen);
        DeleteObject(pen);
      });
  return true;
}

void cColorPickRectWnd::SetHSV(const Painter::cHueSatColor& value) {
  if (value == hsv) return;
  hsv = value;
  if (m_handle) InvalidateRect(m_handle, nullptr, FALSE);
}

// Changes saturation and lightness and leaves the hue alone. When the point gives no value,
// nothing is stored, sent or repainted.
void cColorPickRectWnd::PickAt(cPoint point) {
  ColourModel::cSatValue sv;
  if (!m_handle || !ColourModel::PickSatValue(point, ClientOf(m_handle), sv)) return;
  hsv.saturation = std::uint8_t(sv.saturation);
  hsv.lightness = std::uint8_t(sv.value);
  NotifyParent(*this);
  RepaintNow(m_handle);
}

void cColorPickRectWnd::ButtonDown(tagPOINT* point, bool right) {
  rightButton = right;
  SetCapture();
  // pressed is true only during this first PickAt, so a parent that reads it while handling the
  // command can tell the press from the drag that follows.
  pressed = true;
  PickAt(PointOf(point));
  pressed = false;
  tracking = true;
  pressPoint = PointOf(point);
}

void cColorPickRectWnd::ButtonUp(bool right) {
  rightButton = right;
  // Capture is released only if this window still holds it, so another window's capture is left
  // alone.
  if (GetCapture() == m_handle) ReleaseCapture();
  tracking = false;
}

void cColorPickRectWnd::OnMouseMove(std::uint32_t, tagPOINT* point) {
  // Windows can send a mouse move without any movement. Skipping the press point keeps such a move
  // from reporting the same pick a second time, now with pressed false.
  if (tracking && GetCapture() == m_handle && !(PointOf(point) == pressPoint)) PickAt(PointOf(point));
}
void cColorPickRectWnd::OnLButtonDown(std::uint32_t, tagPOINT* point) { ButtonDown(point, false); }
void cColorPickRectWnd::OnRButtonDown(std::uint32_t, tagPOINT* point) { ButtonDown(point, true); }
void cColorPickRectWnd::OnLButtonUp(std::uint32_t, tagPOINT*) { ButtonUp(false); }
void cColorPickRectWnd::OnRButtonUp(std::uint32_t, tagPOINT*) { ButtonUp(true); }

// --- hue bar ---

cColorPickBarWnd::~cColorPickBarWnd() = default;

bool cColorPickBarWnd::OnPaint() {
  // Other orientations draw nothing, but the update region must still be validated or WM_PAINT
  // would repeat.
  if (orientation != 0 && orientation != 1) {
    PAINTSTRUCT paint;
    BeginPaint(m_handle, &paint);
    EndPaint(m_handle, &paint);
    return true;
  }
  PaintThroughPicture(
      m_handle,
      [&](Painter::cPicture& picture) {
        std::vector<std::uint8_t> pixels(std::size_t(picture.width) * std::size_t(picture.height) * 4);
        ColourModel::FillHueBar(pixels.data(), picture.width, picture.height, std::ptrdiff_t(picture.width) * 4,
                                orientation);
        for (int y = 0; y < picture.height; ++y)
          std::memcpy(picture.Row(y), pixels.data() + std::size_t(y) * std::size_t(picture.width) * 4,
                      std::size_t(picture.width) * 4);
      },
      [&](HDC hdc, const cRect& c) {
        GDI::cDC dc(hdc, false);
        const int at = ColourModel::HueMarker(hue, c, orientation);
        // Orientation 1 has the hue running down the bar, so its marker is a horizontal line at a
        // y position; for 0 the position is an x.
        if (orientation == 1)
          dc.DrawLine({c.left, at}, {c.right, at}, 0xFF000000u);
        else
          dc.DrawLine({at, c.top}, {at, c.bottom}, 0xFF000000u);
      });
  return true;
}

void cColorPickBarWnd::SetHue(int value) {
  if (value == hue) return;
  hue = value;
  if (m_handle) InvalidateRect(m_handle, nullptr, FALSE);
}

void cColorPickBarWnd::Notify() { NotifyParent(*this); }

void cColorPickBarWnd::PickAt(cPoint point) {
  int value = 0;
  if (!m_handle || !ColourModel::PickHue(point, ClientOf(m_handle), orientation, value)) return;
  hue = value;
  RepaintNow(m_handle);
  Notify();
}

void cColorPickBarWnd::ButtonDown(tagPOINT* point, bool right) {
  tracking = true;
  pressPoint = PointOf(point);
  rightButton = right;
  SetCapture();
  pressed = true;
  PickAt(PointOf(point));
  pressed = false;
}

void cColorPickBarWnd::ButtonUp() {
  // When both buttons are down, the first release ends the drag and the second returns here.
  if (!tracking) return;
  tracking = false;
  if (GetCapture() == m_handle) ReleaseCapture();
}

void cColorPickBarWnd::OnMouseMove(std::uint32_t, tagPOINT* point) {
  if (GetCapture() == m_handle) PickAt(PointOf(point));
}
void cColorPickBarWnd::OnLButtonDown(std::uint32_t, tagPOINT* point) { ButtonDown(point, false); }
void cColorPickBarWnd::OnRButtonDown(std::uint32_t, tagPOINT* point) { ButtonDown(point, true); }
void cColorPickBarWnd::OnLButtonUp(std::uint32_t, tagPOINT*) { ButtonUp(); }
void cColorPickBarWnd::OnRButtonUp(std::uint32_t, tagPOINT*) { ButtonUp(); }

// --- alpha bar ---

cAlphaPickBarWnd::~cAlphaPickBarWnd() = default;

bool cAlphaPickBarWnd::OnPaint() {
  PaintThroughPicture(
      m_handle,
      [&](Painter::cPicture& picture) {
        std::vector<std::uint8_t> pixels(std::size_t(picture.width) * std::size_t(picture.height) * 4);
        ColourModel::FillAlphaBar(pixels.data(), picture.width, picture.height, std::ptrdiff_t(picture.width) * 4);
        for (int y = 0; y < picture.height; ++y)
          std::memcpy(picture.Row(y), pixels.data() + std::size_t(y) * std::size_t(picture.width) * 4,
                      std::size_t(picture.width) * 4);
      },
      [&](HDC hdc, const cRect& c) {
        GDI::cDC dc(hdc, false);
        const int x = ColourModel::AlphaMarkerX(alpha, c);
        dc.DrawLine({x, c.bottom}, {x, c.top - 1}, ColourModel::AlphaMarkerColor(alpha));
      });
  return true;
}

void cAlphaPickBarWnd::SetAlpha(int value) {
  if (value == alpha) return;
  alpha = value;
  if (m_handle) InvalidateRect(m_handle, nullptr, FALSE);
}

void cAlphaPickBarWnd::PickAt(cPoint point) {
  int value = 0;
  if (!m_handle || !ColourModel::PickAlpha(point, ClientOf(m_handle), value)) return;
  alpha = value;
  RepaintNow(m_handle);
  Notify();
}

// --- swatch list ---

cSwatchWnd::~cSwatchWnd() = default;

// Doubles the size while the tablet query answers true, for example 13 x 13 becomes 26 x 26.
// GetCellSize applies the same factor, and the two must stay in step or the image would no longer
// fit its cell.
cPoint cSwatchWnd::GetImageAreaSize() {
  const cPoint p = cListBox::GetImageAreaSize();
  return g_tablet && g_tablet() ? cPoint{p.x * 2, p.y * 2} : p;
}

cPoint cSwatchWnd::GetCellSize() {
  const cPoint p = cListBox::GetCellSize();
  return g_tablet && g_tablet() ? cPoint{p.x * 2, p.y * 2} : p;
}

// userData holds the colour value itself, not a pointer, so there is nothing to dereference or
// free. A missing item gives 0, the same as a stored colour of 0.
Painter::Color cSwatchWnd::ColorAt(std::int64_t index) const {
  const cItem* item = GetItem(index);
  return item ? Painter::Color(reinterpret_cast<std::uintptr_t>(item->userData)) : 0;
}

void cSwatchWnd::Fill(const std::vector<Painter::Color>& colors) {
  // WM_SETREDRAW on would show a list hidden on the other tab.
  const bool redraw = m_handle != nullptr && IsWindowVisible(m_handle);
  // Painting is held back so that the list is not redrawn for each item added. Turning it on again
  // does not repaint by itself, hence the InvalidateRect at the end.
  if (redraw) SendMessageW(m_handle, WM_SETREDRAW, FALSE, 0);
  RemoveAllItems();
  for (Painter::Color c : colors) {
    cItem* item = AddItem(u"");
    if (item) item->userData = reinterpret_cast<void*>(std::uintptr_t(c));
  }
  if (redraw) SendMessageW(m_handle, WM_SETREDRAW, TRUE, 0);
  RecalcLayout();
  ++m_relayouts;
  if (m_handle) InvalidateRect(m_handle, nullptr, FALSE);
}

void cSwatchWnd::DrawItem(GDI::cPictureDC& dc, std::int64_t index, cItem* item, const cItemRects& rects) {
  if (!item) return;
  // Item rectangles are in list content coordinates while the picture starts at m_paintOrigin.
  // With an origin of (0, 40), a cell top of 52 is drawn at 12.
  const cPoint o{-m_paintOrigin.x, -m_paintOrigin.y};
  auto shift = [&](const cRect& r) { return cRect{r.left + o.x, r.top + o.y, r.right + o.x, r.bottom + o.y}; };
  const cRect cell = shift(rects.cell);
  const cRect image = shift(rects.image);
  // Swatches are painted opaque whatever alpha is stored: 0x80FF0000 is drawn as 0xFFFF0000.
  const Painter::Color colour = 0xFF000000u | Painter::Color(reinterpret_cast<std::uintptr_t>(item->userData));
  if (index == GetCurrentIndex()) {
    Skin::cSkin* skin = m_skin ? m_skin : Skin::GetCurrentSkin();
    const Painter::Color highlight = skin ? skin->GetColor(Skin::SelectedBackColor) : 0xFF3399FFu;
    dc.FrameRect(cell, highlight);
  }
  if (!(item->state & kSelected)) {
    dc.FillSolidRect(image, colour);
    return;
  }
  // Three nested fills build the selection frame. For an image spanning 10 to 23, white covers 9
  // to 24, black 10 to 23 and the colour 11 to 22, leaving a one-pixel ring of each.
  dc.FillSolidRect({image.left - 1, image.top - 1, image.right + 1, image.bottom + 1}, 0xFFFFFFFFu);
  dc.FillSolidRect(image, 0xFF000000u);
  dc.FillSolidRect({image.left + 1, image.top + 1, image.right - 1, image.bottom - 1}, colour);
}
