/*
 * Follows the mouse during a drag and turns each point into an angle and a distance. Press, moves
 * and release all go through UpdateFromPoint, which measures the point, stores the reading, tells
 * the parent and asks for a repaint. The drag record links the handlers: moves, Shift changes and
 * the release count only while its active flag is set.
 */
#include <windows.h>

#include "raster/canvas.h"
#include "raster/gdi_win.h"
#include "toolkit/controls/angle_view.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/core/skin/skin.h"

namespace Window {

namespace {
cPoint PointOf(const tagPOINT* p) { return p ? cPoint{p->x, p->y} : cPoint{}; }
}  // namespace

void cAngleView::OnAttach(std::uint32_t extraStyle) {
  cWindow::OnAttach(extraStyle);
  drag.owner = this;
  if (m_handle) InvalidateRect(m_handle, nullptr, FALSE);
}

void cAngleView::UpdateFromPoint(cPoint point, bool tracking) {
  if (!(drag.current == point)) drag.moved = 1;
  drag.current = point;
  RECT client{};
  if (m_handle) GetClientRect(m_handle, &client);
  const bool shift = IsKeyDown(VK_SHIFT);
  // The client rectangle starts at 0,0, so right and bottom are its width and height. With Shift
  // down, 52 degrees becomes 45 and 53 becomes 60.
  const cAngleReading reading = AngleFromPoint(client.right, client.bottom, point, shift);
  angle = reading.angle;
  distance = reading.distance;
  if (cWindow* parent = GetParentObject()) {
    const WPARAM id = WPARAM(GetDlgCtrlID(m_handle)) & 0xFFFF;
    // The call returns only after the parent has handled it, so the new reading is stored first.
    // With id 7 the release sends 0x00020007.
    SendMessageW(parent->GetHandle(), WM_COMMAND, id | (WPARAM(tracking ? 1 : 2) << 16), LPARAM(m_handle));
  }
  if (m_handle) InvalidateRect(m_handle, nullptr, FALSE);
}

void cAngleView::OnLButtonDown(std::uint32_t keys, tagPOINT* point) {
  const cPoint p = PointOf(point);
  BeginMouseDrag(drag, p, 0);
  previousFocus = GetFocusObject();
  SetFocus();
  UpdateFromPoint(p, true);
}

void cAngleView::OnMouseMove(std::uint32_t keys, tagPOINT* point) {
  if (drag.active) UpdateFromPoint(PointOf(point), true);
}

void cAngleView::OnLButtonUp(std::uint32_t keys, tagPOINT* point) {
  if (!drag.active) return;
  // Cleared before capture and focus change hands, so that messages set off by those calls find no
  // drag going on.
  drag.active = 0;
  if (GetCapture() == m_handle) ReleaseCapture();
  cWindow* back = previousFocus;
  previousFocus = nullptr;
  if (back && back != this && back->GetHandle() && IsWindow(back->GetHandle())) back->SetFocus();
  UpdateFromPoint(PointOf(point), false);
}

void cAngleView::OnKey(std::uint32_t key) {
  // Measures the last point again, so that Shift turns snapping on or off without a mouse move.
  if (drag.active && key == VK_SHIFT) UpdateFromPoint(drag.current, true);
}
void cAngleView::OnKeyDown(std::uint32_t key, std::uint32_t, std::uint32_t) { OnKey(key); }
void cAngleView::OnKeyUp(std::uint32_t key, std::uint32_t, std::uint32_t) { OnKey(key); }

bool cAngleView::OnPaint() {
  PAINTSTRUCT paint;
  HDC hdc = BeginPaint(m_handle, &paint);
  RECT client{};
  GetClientRect(m_handle, &client);
  Skin::cSkin* skin = m_skin ? m_skin : Skin::GetCurrentSkin();
  GDI::cPictureDC picture;
  if (skin && client.right > 0 && client.bottom > 0 && picture.Create(SIZE{client.right, client.bottom})) {
    GdiFlush();
    Painter::cCanvas canvas(picture.picture);
    skin->DrawAngleView(canvas, GDI::FromRECT(client), kind, float(angle), distance);
    BitBlt(hdc, 0, 0, client.right, client.bottom, picture.hdc, 0, 0, SRCCOPY);
  }
  EndPaint(m_handle, &paint);
  return true;
}

}  // namespace Window
