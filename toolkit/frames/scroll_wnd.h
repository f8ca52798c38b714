#pragma once
// The base of every toolkit window whose content is larger than its client area. The
// content is a logical rectangle L shown as a scroll extent E (scroll_model.h); two bars
// range over E: the window's own default bars, created and destroyed as the content
// needs them, or external bars linked in their place. Line, page, thumb and wheel
// scrolling, hand panning (Space or the middle button), automatic scrolling while a
// drag leaves the view (timer 51, 20 ms) and an animated approach of the drawn
// position to the bar position (timer 52, 10 ms) come with it.
//
// Derived windows call UpdateScrollArea whenever their content, zoom or size changes,
// paint from the placement record (or through PrepareDC / RestoreDC in logical
// units), and call the base's OnHScroll / OnVScroll first from their own handlers.
// Without any bar, positions and ranges read as 0 and nothing is sent.
#include <cstdint>

#include "toolkit/controls/scroll_bar.h"
#include "toolkit/core/window.h"
#include "toolkit/frames/scroll_model.h"

namespace Window {

class cScrollWnd : public cWindow {
 public:
  cScrollWnd();
  ~cScrollWnd() override;

  // --- slots added by the scroll window ---
  // The area content is shown in; the client rectangle unless a band is kept out.
  virtual void GetClientArea(cRect& area);
  // Both bars to a point clamped to [min, max - page] without the scroll handlers;
  // the point reached.
  virtual cPoint ScrollTo(cPoint point, bool redraw);
  // The point clamped to [min, max] applied as a thumb-track through OnHScroll and
  // OnVScroll, so derived handlers run; the clamped point.
  virtual cPoint TrackTo(cPoint point, bool redraw);
  // One step of the animated scroll (timer 52).
  virtual void OnScrollChanged();

  // --- overridden slots ---
  // Makes bars that wait for the show (SetBarsWaitForShow) before a paint, a show or input.
  LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;
  void RecalcLayout() override;
  bool OnNcCreate(tagCREATESTRUCTW* create) override;
  LResult OnCreate(tagCREATESTRUCTW* create) override;
  void OnSize(std::uint32_t type, int width, int height) override;
  void OnHScroll(std::uint32_t code, std::uint32_t position, cWindow* bar) override;
  void OnVScroll(std::uint32_t code, std::uint32_t position, cWindow* bar) override;
  bool OnSetCursor(cWindow* window, std::uint32_t hit, std::uint32_t mouseMessage) override;
  void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  void OnKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  void OnMouseMove(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonDown(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonUp(std::uint32_t keys, tagPOINT* point) override;
  void OnMButtonDown(std::uint32_t keys, tagPOINT* point) override;
  void OnMButtonUp(std::uint32_t keys, tagPOINT* point) override;
  bool OnMouseWheel(std::uint32_t keys, std::uint32_t delta, tagPOINT* point) override;
  bool OnTimer(std::uint32_t id, LParam lParam) override;

  // --- operations ---
  // Stores L, E and the line step and sets both bars; ignored while one runs.
  void UpdateScrollArea(const cRect& logical, const cRect& extent, cPoint lineStep);
  // Either may be null. Links replace the own bar of their axis, which is destroyed;
  // the linked bar reports to this window from then on.
  void SetLinkedScrollBars(cScrollBar* horizontal, cScrollBar* vertical);
  cPoint GetScrollPosition() const;
  // Axis 0 horizontal, 1 vertical.
  std::int32_t GetBarPosition(int axis) const;
  // {min, max}.
  cPoint GetBarRange(int axis) const;
  // Range, page and position of an axis; zero when no bar answers.
  cScrollAreaAxis GetBarInfo(int axis) const;
  void SetBarPosition(int axis, std::int32_t position, bool redraw);
  // Moves the bar at once and lets the drawn position follow (timer 52).
  void SetBarPositionLater(int axis, std::int32_t position);
  // Applies the masked fields (range, page, position: SIF_* bits) to one axis,
  // creating or destroying the own bar as the page and range need.
  void SetBarInfo(int axis, std::uint32_t mask, const cScrollAreaAxis& info);
  void ComputePlacement(cPlacement& record, bool useBarPositions) const;
  // The client area less the own bars that exist (or wait to).
  cRect GetViewRect() const;
  // Whether the own bar of the axis exists, or waits for the show to be made.
  bool HasOwnBar(int axis) const;

  // While hidden, a window that allows it keeps its own bars as values: every change and
  // query of the bars reads and sets those, and the bars' windows are made, destroyed,
  // set, moved and painted only when the window is next painted, shown or given input.
  // Layouts of a window nobody sees then cost no window calls, and the shown window is
  // what the same changes made on the windows give.
  void SetBarsWaitForShow(bool on) { m_barsWaitForShow = on; }
  // Starts the wait when the window allows it and is hidden (itself or an ancestor);
  // true while the bars wait.
  bool DeferBarsWhileHidden();
  bool BarsDeferred() const { return m_barsDeferred; }
  // The waiting bars become windows as their values say; nothing when none wait.
  void ShowDeferredBars();
  cRect GetVisibleLogicalRect() const;
  // Maps the DC so that logical coordinates land in the view (at the DC's origin when
  // originAtZero: drawing into a buffer of the view's size). Nothing for an empty view.
  void PrepareDC(GDI::cDC* dc, bool originAtZero);
  void RestoreDC(GDI::cDC* dc);
  void StartAutoScroll();
  void AutoScroll();

  const cPlacement& GetPlacement() const { return m_placement; }
  cPoint GetShownPosition() const { return m_shown; }
  const cRect& GetLogicalRect() const { return m_logical; }
  const cRect& GetScrollExtent() const { return m_extent; }
  cPoint GetLineStep() const { return m_lineStep; }
  bool IsPanning() const { return m_panning; }
  cDefaultScrollBar& GetOwnBar(int axis) { return axis ? m_ownVertical : m_ownHorizontal; }
  cDefaultScrollBar& GetCornerBox() { return m_corner; }
  void SetCentreContent(bool on) { m_centreContent = on; }
  void SetKeepProportion(bool on) { m_keepProportion = on; }
  void SetBarsFocusOwner(bool on) { m_barsFocusOwner = on; }
  void SetAutoScrollSuspended(bool on) { m_autoScrollSuspended = on; }

 protected:
  // The linked bar of the axis, else the own bar while its window exists and does not
  // wait for the show, else null.
  cScrollBar* AxisBar(int axis) const;
  // The values of an own bar that waits for the show; null when none waits on the axis.
  const cScrollAreaAxis* DeferredAxis(int axis) const;
  void EndPanning(cPoint point, std::uint32_t cursorMessage);
  void PanTo(cPoint point, std::uint32_t code);
  void RefreshCursor(std::uint32_t mouseMessage);

  bool m_barsFocusOwner = true;
  bool m_centreContent = false;
  bool m_keepProportion = false;
  bool m_autoScrollSuspended = false;
  cScrollBar* m_linkedHorizontal = nullptr;
  cScrollBar* m_linkedVertical = nullptr;
  cRect m_logical;
  cRect m_extent;
  cPoint m_lineStep{10, 10};
  cPoint m_panStartPoint;
  cPoint m_panStartPosition;
  cDefaultScrollBar m_ownHorizontal;
  cDefaultScrollBar m_ownVertical;
  cDefaultScrollBar m_corner;
  cPlacement m_placement;
  cPoint m_shown;
  bool m_panning = false;
  bool m_updating = false;
  bool m_barsWaitForShow = false;
  bool m_barsDeferred = false;
  bool m_deferredExists[2] = {false, false};
  cScrollAreaAxis m_deferred[2];
  // The DC state PrepareDC replaced.
  std::int32_t m_savedMapMode = 0;
  cPoint m_savedWindowExtent;
  cPoint m_savedViewportExtent;
  cPoint m_savedWindowOrigin;
  cPoint m_savedViewportOrigin;
};

}  // namespace Window
