#pragma once
// Rulers beside a scene view: a value scale (picture pixels as a rule) with small,
// medium and labelled ticks spaced for the zoom, and cursor marks XORed over it that
// follow the pointer. The editable ruler adds guide markers the user creates, drags
// (rounded to tens with Ctrl) and removes by dropping them off the ruler; it tells its
// parent with WM_NOTIFY code 0 (selected, added, moved) and 1 (edit ended). Win32
// only; the arithmetic is platform-free in ruler_model.h.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "raster/gdi_win.h"
#include "toolkit/controls/ruler_model.h"
#include "toolkit/core/window.h"

namespace Window {

class cRulerWnd : public cWindow {
 public:
  // The style bit of a vertical ruler.
  static constexpr std::uint32_t kVertical = 0x0001;

  cRulerWnd();
  ~cRulerWnd() override;

  LResult OnCreate(tagCREATESTRUCTW* create) override;
  void OnDestroy() override;
  bool OnEraseBackground(GDI::cDC* dc) override { return true; }
  bool OnPaint() override;

  // Stores a changed scale and repaints; an equal one changes nothing.
  void SetScale(const cRulerScale& scale);
  void SetVertical(bool vertical);
  // Erases the shown marks, then draws them at the new values.
  void MoveCursorMark(std::int32_t first, std::int32_t second);
  void ComputeTickSpacing();
  void DrawRuler(GDI::cDC& dc, const cRect& client);
  // NOT-XOR lines: drawing the same marks twice removes them.
  void DrawCursorMark(GDI::cDC& dc);

  bool IsVertical() const;
  const cRulerScale& GetScale() const { return m_scale; }
  const cTickSpacing& GetTickSpacing() const { return m_steps; }
  bool IsMarkShown() const { return m_markShown; }
  // 0 along x (horizontal ruler), 1 along y.
  int Axis() const { return IsVertical() ? 1 : 0; }
  std::int32_t ValueAt(std::int32_t screen) const { return RulerScreenToValue(m_scale, Axis(), screen); }
  std::int32_t ScreenOf(std::int32_t value) const { return RulerValueToScreen(m_scale, Axis(), value); }

 protected:
  cRect ClientRect() const;
  // Fills the memory DC and copies it to the window; the editable ruler adds markers.
  virtual void DrawExtra(GDI::cDC& dc, const cRect& client) {}

  cRulerScale m_scale;
  cTickSpacing m_steps;
  std::int32_t m_smallFactor = 1;
  std::int32_t m_mediumFactor = 5;
  std::int32_t m_base = 10;
  std::int32_t m_markFirst = 0;
  std::int32_t m_markSecond = 0;
  GDI::cFont m_rulerFont;
  bool m_markShown = false;
};

class cRulerEditWnd : public cRulerWnd {
 public:
  static constexpr std::uint32_t kNotifyChanged = 0;
  static constexpr std::uint32_t kNotifyEnded = 1;

  cRulerEditWnd();
  ~cRulerEditWnd() override;

  void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  void OnKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  void OnMouseMove(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonDown(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonUp(std::uint32_t keys, tagPOINT* point) override;

  // The marker under a client point, or kNoMarker.
  std::ptrdiff_t HitMarker(cPoint point) const;
  // WM_NOTIFY with only the header to the parent object's window.
  void SendNotify(std::uint32_t code);
  using cWindow::SendNotify;

  std::vector<cRulerMarker>& Markers() { return m_markers; }
  std::ptrdiff_t GetSelectedMarker() const { return m_selected; }
  // Forgets the dragged marker when the list is given anew.
  void ClearSelectedMarker() { m_selected = kNoMarker; }
  bool IsDragging() const { return m_drag.active != 0; }

 protected:
  void DrawExtra(GDI::cDC& dc, const cRect& client) override;
  // Over the ruler or beyond it on the far side (below a horizontal ruler, right of a
  // vertical one), within its length.
  bool InsideExtent(cPoint point) const;
  std::int32_t Along(cPoint point) const { return IsVertical() ? point.y : point.x; }
  // The selected marker follows the pointer: start value + (value under the pointer -
  // value under the press), to tens when rounding; hidden off the ruler.
  void MoveSelectedMarker(cPoint point, bool round);
  // Removes the dragged marker when asked, ends the drag, gives the focus back.
  void EndDrag(bool removeSelected);
  bool HasSelection() const { return m_selected >= 0 && std::size_t(m_selected) < m_markers.size(); }

  std::vector<cRulerMarker> m_markers;
  std::ptrdiff_t m_selected = kNoMarker;
  cDragRecord m_drag;
  std::int32_t m_startValue = 0;
};

}  // namespace Window
