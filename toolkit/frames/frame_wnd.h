#pragma once
// The toolkit's frame window: dockable control bars in rows along its four sides, a
// view in the area left over, keys, commands and command states routed through the
// bars, layout modes that show and hide bars, the "Dock Hint" shown while a bar is
// dragged, and the server side of the single-instance DDE hand-off.
//
// The frame owns its rows (cDockBars) but never the bars: bars are members or children
// owned by derived frames. The arithmetic of rows, splitters and dock targets is in
// dock_layout.h; this file applies it to windows.
#include <cstdint>
#include <vector>

#include "toolkit/frames/bar_layout.h"
#include "toolkit/frames/control_bar.h"
#include "toolkit/frames/scroll_wnd.h"

struct HACCEL__;

namespace Window {

// Tablet mode: splitters one and a half times as thick. Off until the program sets it.
void SetLargeRowsMode(bool on);
bool GetLargeRowsMode();
// The splitter thickness rows use: the shared splitter size, scaled in tablet mode.
cPoint DockSplitterSize();

// One dock row; bars are not owned. A bar that floats stays in its row's list.
class cDockBar {
 public:
  bool HasVisibleBars() const;
  bool HasSplitter() const;
  std::size_t CountVisibleBars() const;
  std::size_t CountExpandedBars() const;
  cControlBar* GetLastVisibleBar() const;
  // Sets or clears the bar's vertical bit for this row's side, then inserts it.
  std::size_t InsertBar(std::size_t position, cControlBar* bar);
  cPoint CalcSize() const;
  cPoint GetThickness() const;
  // Moves the visible docked bars into the row's rectangle.
  void Layout();
  // The same after one bar's contents changed: that bar is laid out (by its WM_SIZE
  // when its size changes), the others only move. A moved bar keeps its picture.
  void LayoutAfterChange(const cControlBar* changed);
  void HideBarsRemembered();
  void RestoreHiddenBars();
  bool PreTranslateMessage(tagMSG* message);
  // The row as the layout arithmetic sees it (bar rectangles in frame client coordinates).
  cDockRowModel Model() const;
  bool IsHorizontal() const { return IsHorizontalSide(side); }

  std::vector<cControlBar*> bars;
  std::uint32_t side = kDockTop;
  cPoint size;
  cRect rect;
  std::uint32_t sizeState = kRowNormal;
};

// The ordered rows, the first the outermost; owns them.
class cDockBars {
 public:
  cDockBars() = default;
  cDockBars(const cDockBars&) = delete;
  cDockBars& operator=(const cDockBars&) = delete;
  virtual ~cDockBars();
  void Clear();
  void RemoveAt(std::size_t index);
  // The first row holding the bar, or the row count.
  std::size_t FindRowIndex(const cControlBar* bar) const;
  std::size_t size() const { return rows.size(); }
  cDockBar* operator[](std::size_t i) const { return rows[i]; }

  std::vector<cDockBar*> rows;
};

// The translucent rectangle where a dragged bar would dock.
class cDockHintWindow : public cWindow {
 public:
  bool OnEraseBackground(GDI::cDC* dc) override;
};

class cFrameWnd : public cScrollWnd {
 public:
  cFrameWnd();
  ~cFrameWnd() override;

  // --- slots added by the frame ---
  virtual void GetDockArea(cRect& area);
  // One DDE execute command of the single-instance hand-off; true when accepted. The
  // base accepts everything; the main window overrides it.
  virtual bool OnDDEExecute(const char16_t* command);

  // --- bars ---
  bool IsBarVisible(cControlBar* bar) const;
  void SetBarVisible(cControlBar* bar, bool show);
  // False when no bar of any row has the id. A bar shown in a collapsed or squeezed row
  // is not seen: the toggle opens the row (OpenRowForBar) instead of hiding it.
  bool ToggleBarById(std::uint32_t id);
  // Opens the docked bar's row so the bar can be seen; true when the row changed (the
  // caller lays out).
  bool GiveBarRoom(cControlBar* bar);
  void SetLayoutMode(std::uint32_t mode);
  std::uint32_t GetLayoutMode() const { return m_layoutMode; }
  cDockBar* FindDockBar(const cControlBar* bar) const;
  void ClearDockBars();
  cDockBars& GetRows() { return m_rows; }
  const cRect& GetInnerArea() const { return m_dockArea; }
  void SetMinTrackSize(cPoint size) { m_minTrack = size; }
  // Taken over: destroyed with the frame.
  void SetAccelerators(HACCEL__* table);
  cDockHintWindow& GetDockHint() { return m_hint; }
  const cSplitterHit& GetSplitterHit() const { return m_hit; }

  // --- saved arrangements (bar_layout_win.cpp) ---
  void GetBarStates(cBarLayout& layout);
  // True when every bar of the frame was placed; false leaves the caller to clear the
  // rows and build its default layout.
  bool SetBarStates(const cBarLayout& layout);

  // --- docking (bar of this frame) ---
  void DockBarAt(cControlBar* bar, std::size_t row, cControlBar* after, bool relayout);
  void DockBarOnSide(cControlBar* bar, std::size_t row, std::uint32_t side, bool relayout);
  void DockBarInnermost(cControlBar* bar, std::uint32_t side, bool relayout);
  void RedockBar(cControlBar* bar);
  void UndockBar(cControlBar* bar);
  cDockTargetRecord FindDockTarget(cPoint screenPoint, cControlBar* dragged);
  void ShowDockHint(const cDockTargetRecord& target);

  // --- routing ---
  bool RouteMouseWheel(tagMSG* message) { return Window::RouteMouseWheel(this, message); }
  bool PreTranslateToChild(tagMSG* message);
  bool RouteCommandToBars(std::uint32_t id, std::uint32_t code, cWindow* sender);
  bool OfferUpdateToBars(cControlModifier* modifier);
  bool UpdateBarToggle(cControlModifier* modifier);
  cSplitterHit HitTestSplitter(cPoint clientPoint);

  // --- DDE server ---
  LResult HandleDDEInitiate(WindowHandle client, LParam lParam);
  LResult HandleDDEExecute(WindowHandle client, LParam lParam);

  // --- overridden slots ---
  void RecalcLayout() override;
  bool PreTranslateMessage(tagMSG* message) override;
  bool OnMeasureItem(std::uint32_t id, tagMEASUREITEMSTRUCT* item) override;
  void OnDrawItem(std::uint32_t id, tagDRAWITEMSTRUCT* item) override;
  void UpdateControlStates(cWindow* target) override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) override;
  bool OnUpdateControl(cControlModifier* modifier) override;
  LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;
  LResult OnCreate(tagCREATESTRUCTW* create) override;
  bool OnSizing(std::int32_t edge, tagRECT* rect) override;
  void OnSize(std::uint32_t type, int width, int height) override;
  bool OnEraseBackground(GDI::cDC* dc) override { return true; }
  bool OnPaint() override;
  bool OnSetCursor(cWindow* window, std::uint32_t hit, std::uint32_t mouseMessage) override;
  void OnMouseMove(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonDown(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonUp(std::uint32_t keys, tagPOINT* point) override;

 protected:
  // The rows as the arithmetic sees them.
  std::vector<cDockRowModel> RowModels() const;
  // Takes a bar out of its floating frame and its row; adjusts the target row index.
  void TakeBarOut(cControlBar* bar, std::size_t& row);

  cDockBars m_rows;
  cRect m_dockArea;
  cPoint m_minTrack;
  HACCEL__* m_accelerators = nullptr;
  cDockHintWindow m_hint;
  std::uint32_t m_layoutMode = 0xFFFFFFFFu;
  cSplitterHit m_hit;
  cDragRecord m_splitDrag;
  cPoint m_lastPoint;
  cPoint m_startSize;
};

}  // namespace Window
