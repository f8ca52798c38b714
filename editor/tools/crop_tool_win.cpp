/*
 * Draws the crop box's handles, opens its menu, snaps points and captures the mouse with Win32 and
 * GDI+. The handles are painted on the window's device context, over the scene that already holds
 * the shade and frame. Menu and capture need a live window handle and do nothing without one.
 */
#include <windows.h>

#include "editor/doc.h"
#include "editor/tools/crop_tool.h"
#include "editor/tools/gdiplus_surface_win.h"
#include "editor/view/scene_view.h"
#include "foundation/text_table.h"
#include "toolkit/core/menu.h"

void cCropTool::DrawOverlay(void* deviceContext, const cCoordMapping& mapping) {
  // The handles stay hidden during a drag; OnLButtonUp invalidates the box so that they return.
  if (!deviceContext || !m_doc || m_drag.active) return;
  const cRect crop = GetCropRect();
  if (crop.right <= crop.left || crop.bottom <= crop.top) return;
  const cPoint size = CanvasSize();
  const cRect canvas = mapping.CanvasToClient({0, 0, size.x, size.y});
  const cRect box = mapping.CanvasToClient(GetBoxBounds());
  if (!(box.left < canvas.right && canvas.left < box.right && box.top < canvas.bottom && canvas.top < box.bottom))
    return;
  cGdiplusSurfaceOnDC on(static_cast<HDC>(deviceContext));
  m_box.Draw(on.surface, mapping, kBoxColor, GetPointHandleSize());
}

void cCropTool::PopUpMenu(const std::int32_t* items, std::int32_t count, cPoint screenPoint) {
  Window::cWindow* window = m_view ? m_view->GetToolWindow() : nullptr;
  // The root window owns the menu, so the chosen command reaches it and not the view.
  HWND owner = window && window->GetHandle() ? GetAncestor(window->GetHandle(), GA_ROOT) : nullptr;
  if (!owner) return;
  HMENU menu = CreatePopupMenu();
  if (!menu) return;
  for (std::int32_t i = 0; i < count; ++i)
    AppendMenuW(menu, MF_STRING, UINT_PTR(items[i]), reinterpret_cast<const wchar_t*>(GetUIText(items[i])));
  // The states come from the main window's command targets (the document).
  if (Window::cWindow* target = Window::cWindow::FromHandle(owner)) Window::cMenu(menu).UpdateCommandUI(target);
  Window::TrackMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN, screenPoint.x, screenPoint.y, owner);
  DestroyMenu(menu);
}

cPoint SnapCropPoint(cToolView* view, cPoint point) {
  auto* scene = dynamic_cast<cMvSceneView*>(view);
  return scene ? scene->SnapPoint(point) : point;
}

void CaptureCropMouse(cToolView* view, bool capture) {
  Window::cWindow* window = view ? view->GetToolWindow() : nullptr;
  if (!window || !window->GetHandle()) return;
  // The capture is released only while this window holds it, so another window's capture is left
  // alone.
  if (capture) SetCapture(window->GetHandle());
  else if (GetCapture() == window->GetHandle()) ReleaseCapture();
}
