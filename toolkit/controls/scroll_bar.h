#pragma once
// The toolkit's self-drawn scroll bar. It answers the system's scroll-bar messages
// (SBM_*) and reports to its owner with WM_HSCROLL / WM_VSCROLL as a system bar does,
// so code written for system bars drives it unchanged; it paints through the skin's
// DrawScrollBar. Line and page notifications never move the bar: the owner answers
// them with SBM_SETPOS or SBM_SETSCROLLINFO. A thumb drag and the wheel move it
// themselves, up to one past max - page, before they notify.
//
// The object lives inside its owner (the scroll window embeds three); destroying the
// window leaves the object. Without an owner and without a toolkit parent, nothing is
// sent.
#include <cstdint>

#include "toolkit/core/skin/scroll_bar_parts.h"
#include "toolkit/core/window.h"

namespace Window {

class cScrollBar : public cWindow {
 public:
  cScrollBar();
  ~cScrollBar() override;

  LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;
  bool OnEraseBackground(GDI::cDC* dc) override { return true; }
  bool OnPaint() override;
  bool OnSetCursor(cWindow* window, std::uint32_t hit, std::uint32_t mouseMessage) override;
  void OnMouseLeave() override;
  void OnMouseMove(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonDown(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonUp(std::uint32_t keys, tagPOINT* point) override;
  bool OnMouseWheel(std::uint32_t keys, std::uint32_t delta, tagPOINT* point) override;
  // 100 the first repeat delay (500 ms), 101 the repeat (100 ms); others by default.
  bool OnTimer(std::uint32_t id, LParam lParam) override;

  // 0 outside, 1 the bar, 2 to 6 its parts (first arrow .. second arrow) at a client
  // point; a size box answers 1 everywhere.
  int HitTest(cPoint point) const;
  // Sends the notification of an arrow or page part (nothing for other parts).
  void NotifyPart(int part);
  // The owner, else the object of the parent window, else null.
  cWindow* GetOwnerObject() const;
  void SetOwner(cWindow* owner) { m_owner = owner; }
  void SetFocusParentOnClick(bool on) { m_focusParentOnClick = on; }
  bool GetFocusParentOnClick() const { return m_focusParentOnClick; }

  // Moves the bar at once when shown; a hidden bar keeps its place until it is shown
  // (a move costs the system its round of messages for a bar nobody sees).
  void PlaceWhenShown(const cRect& rect);

  const Skin::cScrollValues& GetValues() const { return m_info; }
  int GetHotPart() const { return m_hotPart; }
  bool IsDragging() const { return m_drag.active != 0; }

 protected:
  bool IsVertical() const;
  bool IsSizeBox() const;
  void ComputeParts(Skin::cScrollBarParts& parts) const;
  void Notify(std::uint32_t code, std::int32_t position);
  void Repaint(bool now);

  std::uint32_t m_mask = 0;
  Skin::cScrollValues m_info;
  cWindow* m_owner = nullptr;
  int m_hotPart = 0;
  cDragRecord m_drag;
  bool m_trackingLeave = false;
  bool m_focusParentOnClick = false;
  cPoint m_grabOffset;
  cRect m_waitingPlace;
  bool m_placeWaiting = false;
};

// A click first gives the keyboard focus to the parent when the flag is set and the
// parent is a toolkit window; the scroll window's own bars are of this kind.
class cDefaultScrollBar : public cScrollBar {
 public:
  cDefaultScrollBar();
  void OnLButtonDown(std::uint32_t keys, tagPOINT* point) override;
};

}  // namespace Window
