/*
 * Docks control bars in rows along the sides of a frame window and runs what goes with them:
 * splitters, floating bars, the drop hint, message and command routing, painting and a small DDE
 * server. The live rows are first copied into plain models, the layout rules work on those models,
 * and ApplyRow then moves the real windows to the result. Model and live row are matched by index
 * throughout, so hidden and floating bars keep an entry. The frame owns the rows, ordered from
 * outermost to innermost, and a floating bar stays listed in its row. A splitter press records the
 * hit that the later mouse move and release handlers work from.
 */
#include <windows.h>
// windows.h first: dde.h needs its types.
#include <dde.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "foundation/application.h"
#include "raster/gdi_win.h"
#include "toolkit/core/control_modifier.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/window_dc_win.h"
#include "toolkit/frames/dde_command.h"
#include "toolkit/frames/property_tree.h"
#include "toolkit/frames/frame_wnd.h"
#include "raster/text_runs_win.h"

namespace Window {

namespace {

// Read afresh by DockSplitterSize at each call, so a change moves nothing until the next layout
// and paint.
bool g_largeRows = false;

cRect ToRect(const RECT& r) { return cRect(r.left, r.top, r.right, r.bottom); }
RECT ToRECT(const cRect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

// Tests the window's own style bit, unlike IsWindowVisible, which also asks the parents. With
// WS_VISIBLE a bar therefore counts as shown while its frame is still hidden, and rows can be laid
// out before the frame appears. A null window gives false.
bool HasStyle(HWND window, DWORD bit) { return window && (GetWindowLongPtrW(window, GWL_STYLE) & bit) != 0; }

// The bar's window rectangle in its parent's client coordinates.
cRect RectInParent(const cControlBar* bar) {
  // GetWindowRect answers in screen coordinates, and a null source window tells MapWindowPoints
  // that. The rectangle is mapped as two points in one call.
  RECT r{};
  GetWindowRect(bar->GetHandle(), &r);
  MapWindowPoints(nullptr, GetParent(bar->GetHandle()), reinterpret_cast<POINT*>(&r), 2);
  return ToRect(r);
}

bool IsVisibleDocked(const cControlBar* bar) {
  return bar->GetHandle() && HasStyle(bar->GetHandle(), WS_VISIBLE) && !IsInFloatingFrame(bar);
}

// Puts the frame's shown floating frames back in front of it. Under Wine without a
// window manager (its own desktop) the frame's window comes over its owned pop-ups when
// the frame is activated, though Wine's own stacking keeps them above: they vanish behind
// the frame while shown. Each is made topmost and then not, two real changes of its
// place that Wine passes on to the display, and stays the top window it was.
void RaiseFloatingFrames(const cDockBars& rows) {
  // SWP_NOACTIVATE leaves the keyboard where it is, and SWP_NOOWNERZORDER keeps the owner, the
  // frame itself, from being restacked along with its pop-ups.
  constexpr UINT kFlags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
  for (cDockBar* row : rows.rows)
    for (cControlBar* bar : row->bars) {
      if (!IsInFloatingFrame(bar)) continue;
      HWND floating = bar->GetFloatingFrame().GetHandle();
      if (!floating || !HasStyle(floating, WS_VISIBLE)) continue;
      SetWindowPos(floating, HWND_TOPMOST, 0, 0, 0, 0, kFlags);
      SetWindowPos(floating, HWND_NOTOPMOST, 0, 0, 0, 0, kFlags);
    }
}

// Posted to a top-level frame once it has come to the front.
UINT RaiseFloatingMessage() {
  // Registered once and then remembered. Registration can fail and give 0, which is also the
  // number of WM_NULL, so WindowProc tests for 0 before it posts or handles the message.
  static const UINT message = RegisterWindowMessageW(L"MorlavenProRaiseFloatingFrames");
  return message;
}

// Shows or hides the bar, or its floating frame while it floats.
void ShowBarWindow(cControlBar* bar, int command) {
  HWND window = IsInFloatingFrame(bar) ? bar->GetFloatingFrame().GetHandle() : bar->GetHandle();
  if (window) ShowWindow(window, command);
}

// The sizes the dock-target rules ask of the dragged bar and of the rows' bars.
class cBarSizer : public cDockSizer {
 public:
  // Keeps a reference to the rows, so a sizer must not outlive them; FindDockTarget makes one for
  // a single search. The dragged bar may be null and then measures as zero.
  cBarSizer(cControlBar* dragged, const cDockBars& rows) : m_dragged(dragged), m_rows(rows) {}
  cPoint DraggedSize(cPoint proposed, bool ownWidth, bool ownHeight, bool vertical) const override {
    return m_dragged ? m_dragged->CalcSize(proposed, ownWidth, ownHeight, vertical) : cPoint{};
  }
  cPoint BarSize(std::size_t row, std::size_t bar, cPoint proposed, bool ownWidth, bool ownHeight,
                 bool vertical) const override {
    // The indexes come from the models, which RowModels builds one for one from the same rows.
    // Leaving a row or bar out of the models would make this measure the wrong bar.
    return m_rows[row]->bars[bar]->CalcSize(proposed, ownWidth, ownHeight, vertical);
  }

 private:
  cControlBar* m_dragged;
  const cDockBars& m_rows;
};

// The window's own skin comes before the current one. The result can still be null, so callers
// need a fallback colour or size.
Skin::cSkin* SkinOf(const cWindow* window) {
  return window->GetSkin() ? window->GetSkin() : Skin::GetCurrentSkin();
}

// The frame's own colours in the skin's set.
Painter::Color FrameBackColor(Skin::cSkin* s) { return s ? s->GetColor(Skin::FaceShadeColor) : 0xFFA0A0A0u; }
Painter::Color DockRowColor(Skin::cSkin* s) { return s ? s->GetColor(Skin::FaceColor) : 0xFFF0F0F0u; }

}  // namespace

void SetLargeRowsMode(bool on) { g_largeRows = on; }
bool GetLargeRowsMode() { return g_largeRows; }
// Layout, hit testing and painting all take the size from here, which keeps the drawn strips where
// the pointer finds them. The enlargement is integer arithmetic: a width of 5 becomes 5 * 3 / 2 =
// 7.
cPoint DockSplitterSize() {
  cPoint s{g_splitterWidth, g_splitterHeight};
  if (g_largeRows) s = cPoint{s.x * 3 / 2, s.y * 3 / 2};
  return s;
}

// --- cDockBar ---

cDockRowModel cDockBar::Model() const {
  // Takes a snapshot that the layout rules can change without touching a window. Each bar gets an
  // entry even when hidden or floating, because callers pair model.bars[i] with bars[i].
  cDockRowModel m;
  m.side = side;
  m.size = size;
  m.rect = rect;
  m.sizeState = sizeState;
  // The caption thickness of the whole row is taken from its first bar's skin, with a font height
  // of 0 when there is no skin.
  if (!bars.empty()) {
    Skin::cSkin* skin = SkinOf(bars.front());
    m.captionThickness = BarCaptionSize(skin ? skin->FontHeight : 0);
  }
  const bool vertical = !IsHorizontal();
  m.bars.reserve(bars.size());
  for (cControlBar* bar : bars) {
    cDockBarModel b;
    b.style = bar->GetBarStyle();
    b.visibleDocked = IsVisibleDocked(bar);
    b.expanded = bar->expanded != 0;
    b.minimum = bar->minimumSize;
    b.nominal = bar->nominalSize;
    // Sizes and place are asked only of bars that are docked and shown; for the others those
    // fields keep their defaults and must not be read as a real position.
    if (b.visibleDocked) {
      b.parts = bar->PartsSize();
      b.want = bar->GetDockedSize();
      b.ownSize = bar->CalcSize(cPoint{}, true, true, vertical);
      b.rect = RectInParent(bar);
    }
    m.bars.push_back(b);
  }
  return m;
}

bool cDockBar::HasVisibleBars() const {
  return std::any_of(bars.begin(), bars.end(), [](const cControlBar* b) { return IsVisibleDocked(b); });
}

// The splitter of the row itself changes the row's thickness, so the style bit that counts is the
// one across the row: height for a horizontal row, width for a vertical one. One shown, expanded
// bar with that bit is enough. A horizontal row whose bars can only change their width has none.
bool cDockBar::HasSplitter() const {
  const std::uint32_t across = IsHorizontal() ? kBarSizableHeight : kBarSizableWidth;
  return std::any_of(bars.begin(), bars.end(), [across](const cControlBar* b) {
    return IsVisibleDocked(b) && b->expanded && (b->GetBarStyle() & across);
  });
}

std::size_t cDockBar::CountVisibleBars() const {
  return std::size_t(std::count_if(bars.begin(), bars.end(), [](const cControlBar* b) { return IsVisibleDocked(b); }));
}

std::size_t cDockBar::CountExpandedBars() const {
  return std::size_t(std::count_if(bars.begin(), bars.end(),
                                   [](const cControlBar* b) { return IsVisibleDocked(b) && b->expanded; }));
}

// Searches from the end, so hidden or floating bars after the last docked one are passed over.
// Null when no bar is shown docked.
cControlBar* cDockBar::GetLastVisibleBar() const {
  for (auto it = bars.rbegin(); it != bars.rend(); ++it)
    if (IsVisibleDocked(*it)) return *it;
  return nullptr;
}

// Brings the bar's vertical style in line with the row before adding it. A position past the end
// is clamped and the index really used is returned. Nothing here checks whether the bar is already
// listed, so the docking methods call TakeBarOut first.
std::size_t cDockBar::InsertBar(std::size_t position, cControlBar* bar) {
  const bool vertical = !IsHorizontal();
  if (((bar->GetBarStyle() & kBarVertical) != 0) != vertical)
    bar->ModifyStyle(vertical ? 0 : kBarVertical, vertical ? kBarVertical : 0);
  position = std::min(position, bars.size());
  bars.insert(bars.begin() + std::ptrdiff_t(position), bar);
  return position;
}

cPoint cDockBar::CalcSize() const { return RowCalcSize(Model()); }
cPoint cDockBar::GetThickness() const { return RowThickness(Model()); }

// What the frame's own paint of the rows depends on: the dock area, and each shown row's
// side and place with its bars' places and splitter styles.
static std::vector<std::int32_t> PaintedLayout(const std::vector<cDockRowModel>& rows, const cRect& area,
                                               const cRect& inner) {
  // Flattens the layout into one list of numbers, so that two layouts can be compared with a plain
  // ==. A row without shown bars adds just a marker: its stale rectangle cannot cause a repaint,
  // but the row appearing or disappearing does change the list.
  std::vector<std::int32_t> out{area.left, area.top, area.right, area.bottom,
                                inner.left, inner.top, inner.right, inner.bottom};
  for (const cDockRowModel& row : rows) {
    if (!RowHasVisibleBars(row)) {
      out.push_back(-1);
      continue;
    }
    out.insert(out.end(), {std::int32_t(row.side), row.rect.left, row.rect.top, row.rect.right, row.rect.bottom});
    for (const cDockBarModel& bar : row.bars) {
      out.insert(out.end(), {bar.visibleDocked ? 1 : 0, bar.expanded ? 1 : 0, std::int32_t(bar.style)});
      if (bar.visibleDocked) out.insert(out.end(), {bar.rect.left, bar.rect.top, bar.rect.right, bar.rect.bottom});
    }
  }
  return out;
}

// Lays out again the bars whose size stays (no WM_SIZE will come): every one, or only
// `changed` when given.
static void ApplyRow(cDockBar& row, const cDockRowModel& model, const cControlBar* changed = nullptr) {
  for (std::size_t i = 0; i < row.bars.size() && i < model.bars.size(); ++i) {
    if (!model.bars[i].visibleDocked) continue;
    cControlBar* bar = row.bars[i];
    // Read before MoveTo, since afterwards the old and new sizes would compare equal in any case.
    const cRect before = RectInParent(bar);
    const cRect& r = model.bars[i].rect;
    bar->MoveTo(r);
    // A bar that changed size is laid out by its own size message, so calling RecalcLayout for it
    // too would do the work twice.
    if (before.right - before.left == r.right - r.left && before.bottom - before.top == r.bottom - r.top &&
        (!changed || bar == changed))
      bar->RecalcLayout();
  }
}

// Works inside the rectangle the last frame layout gave the row. Only this row's bars are moved; a
// change of the row's thickness needs the frame's RecalcLayout instead.
void cDockBar::Layout() {
  cDockRowModel model = Model();
  LayoutDockRow(model, DockSplitterSize());
  ApplyRow(*this, model);
}

// As Layout, except that among the bars keeping their size just the changed one lays out its
// inside again. A null argument makes it the same as Layout.
void cDockBar::LayoutAfterChange(const cControlBar* changed) {
  cDockRowModel model = Model();
  LayoutDockRow(model, DockSplitterSize());
  ApplyRow(*this, model, changed);
}

// The shown state is read before the window is hidden, as RestoreHiddenBars goes by it.
// visibleModes is not touched, so the choice kept for each layout mode survives. Neither method
// lays out the rows.
void cDockBar::HideBarsRemembered() {
  for (cControlBar* bar : bars) {
    bar->rememberedVisibility = bar->IsShown() ? 1 : 0;
    ShowBarWindow(bar, SW_HIDE);
  }
}

// Clears each flag as it is used, so a second call shows nothing more.
void cDockBar::RestoreHiddenBars() {
  for (cControlBar* bar : bars) {
    if (!bar->rememberedVisibility) continue;
    ShowBarWindow(bar, SW_SHOW);
    bar->rememberedVisibility = 0;
  }
}

// Offers the message to the row's bars in order until one takes it. A docked bar must be shown and
// expanded; for a floating one it is the floating frame that must be shown.
bool cDockBar::PreTranslateMessage(tagMSG* message) {
  for (cControlBar* bar : bars) {
    const bool floating = IsInFloatingFrame(bar);
    const bool body = floating ? HasStyle(bar->GetFloatingFrame().GetHandle(), WS_VISIBLE)
                               : (IsVisibleDocked(bar) && bar->expanded);
    if (body && bar->PreTranslateMessage(message)) return true;
  }
  return false;
}

// --- cDockBars ---

cDockBars::~cDockBars() { Clear(); }

// The rows are held by raw pointers allocated in DockBarOnSide, so they have to be deleted before
// the list is emptied. Pointers to a row kept elsewhere are dead after this.
void cDockBars::Clear() {
  for (cDockBar* row : rows) delete row;
  rows.clear();
}

void cDockBars::RemoveAt(std::size_t index) {
  if (index >= rows.size()) return;
  delete rows[index];
  rows.erase(rows.begin() + std::ptrdiff_t(index));
}

// A bar found in no row gives rows.size(), so the result must be compared with the size before it
// is used as an index.
std::size_t cDockBars::FindRowIndex(const cControlBar* bar) const {
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (std::find(rows[i]->bars.begin(), rows[i]->bars.end(), bar) != rows[i]->bars.end()) return i;
  return rows.size();
}

// --- cDockHintWindow ---

bool cDockHintWindow::OnEraseBackground(GDI::cDC* dc) {
  if (dc == nullptr) return true;
  RECT client{};
  GetClientRect(m_handle, &client);
  // Given directly as a COLORREF: the grey has three equal bytes, so the order of red and blue
  // makes no difference. The skin colour below does need ToColorRef.
  HBRUSH dark = CreateSolidBrush(0x555555);
  FillRect(dc->hdc, &client, dark);
  DeleteObject(dark);
  Skin::cSkin* skin = SkinOf(this);
  RECT inner{client.left + 5, client.top + 5, client.right - 5, client.bottom - 5};
  // The dark edge is 5 pixels wide on each side. A window 10 pixels wide would get an inner left
  // and right of 5, so nothing is left to fill and it stays all dark.
  if (inner.right > inner.left && inner.bottom > inner.top) {
    HBRUSH fill = CreateSolidBrush(GDI::ToColorRef(skin ? skin->GetColor(Skin::SelectedBackColor) : 0xFF3399FFu));
    FillRect(dc->hdc, &inner, fill);
    DeleteObject(fill);
  }
  return true;
}

// --- cFrameWnd ---

cFrameWnd::cFrameWnd() { m_splitDrag.owner = this; }

cFrameWnd::~cFrameWnd() {
  if (m_hint.GetHandle()) m_hint.Destroy();
  if (m_accelerators) DestroyAcceleratorTable(m_accelerators);
  // As with bars: no window stays bound to the object (its bars leave their rows first).
  if (m_handle) DestroyWindow(m_handle);
  // Cleared after the window is destroyed, because DestroyWindow still sends messages through this
  // object's handlers, and those read the rows.
  m_rows.Clear();
}

// The frame takes over the table: it destroys it when another replaces it and in the destructor.
// Setting the same table again keeps it, and null drops the present one.
void cFrameWnd::SetAccelerators(HACCEL table) {
  if (m_accelerators && m_accelerators != table) DestroyAcceleratorTable(m_accelerators);
  m_accelerators = table;
}

// The whole client area is offered to the rows here. RecalcLayout asks for it at each layout and
// keeps what the rows leave over in m_dockArea.
void cFrameWnd::GetDockArea(cRect& area) { GetClientArea(area); }

// Accepts any command unread, so here the answer to the sender depends on the text being
// terminated and the frame being enabled.
bool cFrameWnd::OnDDEExecute(const char16_t*) { return true; }

// Null for a bar in no row. A floating bar is still found, since it keeps its place in its row
// while it floats; RedockBar needs that to put it back.
cDockBar* cFrameWnd::FindDockBar(const cControlBar* bar) const {
  const std::size_t i = m_rows.FindRowIndex(bar);
  return i < m_rows.size() ? m_rows[i] : nullptr;
}

void cFrameWnd::ClearDockBars() { m_rows.Clear(); }

bool cFrameWnd::IsBarVisible(cControlBar* bar) const { return bar->IsShown(); }

void cFrameWnd::SetBarVisible(cControlBar* bar, bool show) {
  // Compares with the bar's shown state and not with its mode bits, so a call that would change
  // nothing on screen leaves visibleModes as it was.
  if (IsBarVisible(bar) == show) return;
  if (FindDockBar(bar) == nullptr) return;
  if (show)
    bar->visibleModes |= m_layoutMode;
  else
    bar->visibleModes &= ~m_layoutMode;
  // A bar that does not belong to the current layout mode gets its wish recorded, but its window
  // is left alone.
  if (!(bar->modes & m_layoutMode)) return;
  if (IsInFloatingFrame(bar)) {
    ShowWindow(bar->GetFloatingFrame().GetHandle(), show ? SW_SHOW : SW_HIDE);
  } else {
    // The row is given room before the layout below runs, as that layout divides the space by the
    // row's size and state.
    if (show) GiveBarRoom(bar);
    ShowWindow(bar->GetHandle(), show ? SW_SHOW : SW_HIDE);
    RecalcLayout();
  }
}

bool cFrameWnd::GiveBarRoom(cControlBar* bar) {
  // A floating bar takes no room in its row, so there is nothing to open for it or for a bar in no
  // row.
  if (bar == nullptr || IsInFloatingFrame(bar)) return false;
  const std::size_t index = m_rows.FindRowIndex(bar);
  if (index >= m_rows.size()) return false;
  cDockBar* row = m_rows[index];
  const cPoint parts = bar->PartsSize();
  // A row's size counts whole bars, while minimumSize and dockedSize leave out the bar's own
  // parts. With a minimum of 100 and parts of 4, the row must offer 104.
  return OpenRowForBar(row->sizeState, row->size, row->IsHorizontal(),
                       cPoint{bar->minimumSize.x + parts.x, bar->minimumSize.y + parts.y},
                       cPoint{bar->dockedSize.x + parts.x, bar->dockedSize.y + parts.y});
}

bool cFrameWnd::ToggleBarById(std::uint32_t id) {
  for (cDockBar* row : m_rows.rows) {
    for (cControlBar* bar : row->bars) {
      // The bar's control id doubles as the command that toggles it. Bars without a window have no
      // id to compare and are passed over.
      if (bar->GetHandle() == nullptr || std::uint32_t(GetDlgCtrlID(bar->GetHandle())) != id) continue;
      const bool show = !(bar->visibleModes & m_layoutMode);
      // Asked to hide a bar whose row had no room for it, this opens the row and focuses the bar
      // instead. The bar was marked shown but out of sight, so the first command brings it into
      // view and the next one hides it.
      if (!show && (bar->modes & m_layoutMode) && GiveBarRoom(bar)) {
        RecalcLayout();
        bar->SetFocus();
        return true;
      }
      if (show)
        bar->visibleModes |= m_layoutMode;
      else
        bar->visibleModes &= ~m_layoutMode;
      // Outside the bar's own modes just the bit is flipped. The command still counts as handled,
      // so the search ends with true below.
      if (bar->modes & m_layoutMode) {
        if (IsInFloatingFrame(bar)) {
          ShowWindow(bar->GetFloatingFrame().GetHandle(), show ? SW_SHOW : SW_HIDE);
        } else {
          if (show) GiveBarRoom(bar);
          // Shown without activation; the focus follows once the layout has given the bar its
          // place.
          ShowWindow(bar->GetHandle(), show ? SW_SHOWNA : SW_HIDE);
          RecalcLayout();
        }
        if (show) bar->SetFocus();
      }
      return true;
    }
  }
  return false;
}

void cFrameWnd::SetLayoutMode(std::uint32_t mode) {
  // Stored first, since RecalcLayout and the show and toggle methods work with the current mode.
  m_layoutMode = mode;
  bool changed = false;
  for (cDockBar* row : m_rows.rows) {
    for (cControlBar* bar : row->bars) {
      const bool floating = IsInFloatingFrame(bar);
      HWND window = floating ? bar->GetFloatingFrame().GetHandle() : bar->GetHandle();
      if (window == nullptr) continue;
      const bool visible = HasStyle(window, WS_VISIBLE);
      // Both masks must hold the mode: modes says where the bar may appear, visibleModes whether
      // it is switched on there. If either bit is missing, the window is hidden.
      if ((bar->modes & mode) && (bar->visibleModes & mode)) {
        if (!visible) {
          ShowWindow(window, SW_SHOW);
          // A floating frame takes no space from the rows, so showing or hiding it asks for no new
          // layout.
          if (!floating) changed = true;
        }
        // A row with a zero in either direction has no usable size yet and takes one from its
        // bars. This follows the ShowWindow call because the row's measure counts just the shown
        // docked bars.
        if (row->size.x == 0 || row->size.y == 0) row->size = row->CalcSize();
      } else if (visible) {
        ShowWindow(window, SW_HIDE);
        if (!floating) changed = true;
      }
    }
  }
  if (changed) RecalcLayout();
}

std::vector<cDockRowModel> cFrameWnd::RowModels() const {
  std::vector<cDockRowModel> models;
  // One model for each row, rows without shown bars included, so that index i means the same row
  // in both lists.
  models.reserve(m_rows.size());
  for (const cDockBar* row : m_rows.rows) models.push_back(row->Model());
  return models;
}

void cFrameWnd::RecalcLayout() {
  if (m_handle == nullptr) return;
  cScrollWnd::RecalcLayout();
  // The hint was placed for the old layout and would point at a spot that no longer matches.
  if (m_hint.GetHandle() && IsWindowVisible(m_hint.GetHandle())) ShowWindow(m_hint.GetHandle(), SW_HIDE);
  cRect area;
  GetDockArea(area);
  std::vector<cDockRowModel> models = RowModels();
  // Must be taken before the next step, which rewrites the models' rectangles in place and
  // replaces m_dockArea. Later there would be nothing left to compare with.
  const std::vector<std::int32_t> before = PaintedLayout(models, area, m_dockArea);
  m_dockArea = LayoutDockRows(models, area, DockSplitterSize());
  for (std::size_t i = 0; i < models.size(); ++i) {
    // A row without shown bars keeps its old rectangle, and the other uses of rect leave such rows
    // out.
    if (!RowHasVisibleBars(models[i])) continue;
    // Just the rectangle is written back. row->size still holds the size that was asked for, even
    // where the layout had to give the row another one.
    m_rows[i]->rect = models[i].rect;
    ApplyRow(*m_rows[i], models[i]);
  }
  // The frame's own border and menu bar stay as they are, and so do bars that kept their
  // place: a moved bar keeps its picture and a resized one repaints itself (the bar's
  // class redraws on size). The rows' ground and splitters are the frame's own paint,
  // repainted when a row or bar changed its place.
  if (PaintedLayout(models, area, m_dockArea) == before) return;
  // With WS_CLIPCHILDREN the frame cannot draw over its children, so they need no repaint. Without
  // it the frame's paint covers them, and they must be invalidated too.
  const bool clips = (GetWindowLongW(m_handle, GWL_STYLE) & WS_CLIPCHILDREN) != 0;
  RedrawWindow(m_handle, nullptr, nullptr, RDW_INVALIDATE | (clips ? RDW_NOCHILDREN : RDW_ALLCHILDREN));
}

cSplitterHit cFrameWnd::HitTestSplitter(cPoint clientPoint) {
  return HitTestDockSplitters(RowModels(), clientPoint, DockSplitterSize());
}

// --- docking ---

void cFrameWnd::TakeBarOut(cControlBar* bar, std::size_t& row) {
  if (IsInFloatingFrame(bar)) {
    cFloatingFrame& floating = bar->GetFloatingFrame();
    // Reparented before the floating frame goes, because destroying a window destroys its children
    // and would take the bar with it.
    bar->SetParent(this);
    if (floating.GetHandle()) floating.Destroy();
  }
  const std::size_t index = m_rows.FindRowIndex(bar);
  if (index < m_rows.size()) {
    auto& bars = m_rows[index]->bars;
    bars.erase(std::find(bars.begin(), bars.end(), bar));
    // An emptied row is removed, and the caller's index moves down so that it still names the same
    // row. Removing row 1 turns 2 into 1. An index equal to the old count stays just past the end:
    // with 3 rows, 3 becomes 2 while 2 rows remain.
    if (bars.empty()) {
      m_rows.RemoveAt(index);
      // Wraps below 0 to "the front", where the removed row stood.
      if (index <= row) --row;
    }
  }
  bar->frame = this;
}

static void FinishDock(cFrameWnd* frame, cDockBar* row, cControlBar* bar, bool relayout) {
  // The bar starts at its own size for the row's direction. The row's thickness is measured anew
  // only when it has a single shown bar; otherwise the size the row already has is kept.
  bar->dockedSize = bar->CalcSize(cPoint{}, true, true, !row->IsHorizontal());
  if (row->CountVisibleBars() == 1) row->size = row->CalcSize();
  // A caller docking several bars can pass false and lay out once at the end.
  if (relayout) frame->RecalcLayout();
}

void cFrameWnd::DockBarAt(cControlBar* bar, std::size_t row, cControlBar* after, bool relayout) {
  // The row index refers to the rows before the bar is taken out, and TakeBarOut corrects it. A
  // bar alone in row 0 and docked into row 0 removes its own row, so the index wraps and the
  // fallback below makes a new one.
  TakeBarOut(bar, row);
  if (row >= m_rows.size()) {
    // The row is gone: a new outermost row on the bar's last side.
    DockBarOnSide(bar, m_rows.size(), bar->lastDockSide ? std::uint32_t(bar->lastDockSide) : kDockTop, relayout);
    return;
  }
  cDockBar* target = m_rows[row];
  // Without `after` the bar goes to the front. Otherwise it follows that bar: found at 1, it is
  // inserted at 2. When `after` is not in this row, or is the moved bar itself, the new place is
  // the end.
  std::size_t position = 0;
  if (after) {
    auto it = std::find(target->bars.begin(), target->bars.end(), after);
    position = it == target->bars.end() ? target->bars.size() : std::size_t(it - target->bars.begin()) + 1;
  }
  target->InsertBar(position, bar);
  FinishDock(this, target, bar, relayout);
}

void cFrameWnd::DockBarOnSide(cControlBar* bar, std::size_t row, std::uint32_t side, bool relayout) {
  TakeBarOut(bar, row);
  auto* fresh = new cDockBar;
  fresh->side = side;
  // The new row goes just behind the given one, one step further in: row 1 gives place 2. An index
  // past the end, including one that wrapped in TakeBarOut, means the front.
  const std::size_t at = row < m_rows.size() ? row + 1 : 0;
  m_rows.rows.insert(m_rows.rows.begin() + std::ptrdiff_t(at), fresh);
  // Remembered for DockBarAt, which falls back to this side when its target row no longer exists.
  bar->lastDockSide = std::int32_t(side);
  fresh->InsertBar(0, bar);
  FinishDock(this, fresh, bar, relayout);
}

// With no rows the index 0 is already past the end, so the new row goes to the front. If the bar
// stood alone in the last of two rows, TakeBarOut lowers 1 to 0 and the new row again becomes the
// last.
void cFrameWnd::DockBarInnermost(cControlBar* bar, std::uint32_t side, bool relayout) {
  DockBarOnSide(bar, m_rows.size() ? m_rows.size() - 1 : 0, side, relayout);
}

void cFrameWnd::RedockBar(cControlBar* bar) {
  cDockBar* row = FindDockBar(bar);
  if (row == nullptr) return;
  bar->SetParent(this);
  // The floating frame is hidden here, whereas TakeBarOut destroys it. The bar has to be moved
  // back to this frame first, or it would be hidden along with it.
  if (bar->GetFloatingFrame().GetHandle()) ShowWindow(bar->GetFloatingFrame().GetHandle(), SW_HIDE);
  bar->RecalcLayout();
  if (row->bars.size() < 2)
    RecalcLayout();
  else
    row->Layout();
}

void cFrameWnd::UndockBar(cControlBar* bar) {
  if (FindDockBar(bar) == nullptr) return;
  // The row loses a shown bar, so the whole frame is laid out again and the free area can grow.
  bar->Float(nullptr);
  RecalcLayout();
}

cDockTargetRecord cFrameWnd::FindDockTarget(cPoint screenPoint, cControlBar* dragged) {
  cDockTargetRecord record;
  if (m_handle == nullptr) return record;
  // The rules work in client coordinates, as do the models and m_dockArea, so the pointer is
  // converted on the way in and the hint on the way out.
  POINT p{screenPoint.x, screenPoint.y};
  ScreenToClient(m_handle, &p);
  RECT client{};
  GetClientRect(m_handle, &client);
  std::vector<cDockRowModel> models = RowModels();
  // The dragged bar is marked in the copied models, which leaves the live rows unchanged while the
  // pointer moves.
  for (std::size_t i = 0; i < models.size(); ++i)
    for (std::size_t j = 0; j < models[i].bars.size(); ++j)
      if (m_rows[i]->bars[j] == dragged) models[i].bars[j].dragged = true;
  const cBarSizer sizer(dragged, m_rows);
  const cDockTarget t = FindDockTargetIn(models, ToRect(client), m_dockArea, cPoint{p.x, p.y}, sizer);
  record.kind = t.kind;
  record.row = t.row;
  record.side = t.side;
  // The neighbouring bar is filled in just for a target inside a row that names one; the index is
  // turned back into the live bar.
  if (t.kind == kDockTargetInRow && t.bar != kNoBar) record.bar = m_rows[t.row]->bars[t.bar];
  if (t.kind != kDockTargetNone) {
    RECT hint = ToRECT(t.hint);
    // The hint window is a pop-up, and ShowDockHint places it by screen coordinates.
    MapWindowPoints(m_handle, nullptr, reinterpret_cast<POINT*>(&hint), 2);
    record.hint = ToRect(hint);
  }
  return record;
}

void cFrameWnd::ShowDockHint(const cDockTargetRecord& target) {
  HWND hint = m_hint.GetHandle();
  // The frame works without its hint window, so if that could not be created nothing is shown.
  if (hint == nullptr) return;
  if (target.kind == kDockTargetNone) {
    if (IsWindowVisible(hint)) ShowWindow(hint, SW_HIDE);
    return;
  }
  // Moved before it is shown, so it does not flash at the place of the previous target.
  const cRect& r = target.hint;
  MoveWindow(hint, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
  // Not activated: the dragged frame keeps the keyboard for Ctrl.
  if (!IsWindowVisible(hint)) ShowWindow(hint, SW_SHOWNA);
}

// --- routing ---

bool cFrameWnd::PreTranslateMessage(tagMSG* message) {
  // True means the message was consumed and must not be dispatched. The order decides who wins:
  // the focused window and the pop-ups around it, the wheel, bars for Alt keys, pop-ups above the
  // target window, the accelerators, and last the bars for whatever remains.
  if (message == nullptr) return false;
  bool skipFocus = false;
  cWindow* focus = message->hwnd ? FromHandle(GetFocus()) : nullptr;
  if (focus && focus != this && IsWindowVisible(focus->GetHandle())) {
    // A focused ancestor of this frame is passed over: offering it the message from here would
    // lead upwards, and could come back to this frame.
    for (cWindow* up = GetParentObject(); up; up = up->GetParentObject())
      if (up == focus) {
        skipFocus = true;
        break;
      }
    if (!skipFocus) {
      // Pop-ups around the focus are asked before the focused window itself, so a dialog sees a
      // key before its control does.
      for (cWindow* up = focus->GetParentObject(); up; up = up->GetParentObject())
        if (IsWindowVisible(up->GetHandle()) && HasStyle(up->GetHandle(), WS_POPUP) && up->PreTranslateMessage(message))
          return true;
      if (focus->PreTranslateMessage(message)) return true;
      if (OfferEnterOrEscapeToPage(message)) return true;
      // A focused pop-up that did not want the message ends the routing, so the frame's
      // accelerators and bars do not act on keys typed there.
      if (HasStyle(focus->GetHandle(), WS_POPUP)) return false;
    }
  }
  if (RouteMouseWheel(message)) return true;
  // Alt combinations reach the bars ahead of the accelerators. F10 also arrives as WM_SYSKEYDOWN
  // but without Alt, as the key for the menu bar, so it is left out and keeps the usual order.
  if (message->message == WM_SYSKEYDOWN && message->wParam != VK_F10)
    for (cDockBar* row : m_rows.rows)
      if (row->HasVisibleBars() && row->PreTranslateMessage(message)) return true;
  if (cWindow* start = FromHandle(message->hwnd)) {
    // Looks for the nearest pop-up above the target window, below this frame. That pop-up gets one
    // offer, and a hidden parent on the way ends the search.
    for (cWindow* up = start->GetParentObject(); up && up != this; up = up->GetParentObject()) {
      HWND h = up->GetHandle();
      if (h == nullptr || !IsWindowVisible(h)) break;
      if (HasStyle(h, WS_POPUP)) {
        if (up->PreTranslateMessage(message)) return true;
        break;
      }
    }
  }
  // Ahead of the general offer to the bars below, so for other messages a shortcut of the frame
  // wins over a bar.
  if (m_accelerators && TranslateAcceleratorW(m_handle, m_accelerators, message)) return true;
  for (cDockBar* row : m_rows.rows)
    if (row->HasVisibleBars() && row->PreTranslateMessage(message)) return true;
  return false;
}

bool cFrameWnd::PreTranslateToChild(tagMSG* message) {
  // GW_CHILD gives the child at the top of the stacking order. It alone is asked before the
  // frame's own routing.
  if (cWindow* child = FromHandle(GetWindow(m_handle, GW_CHILD)))
    if (child->PreTranslateMessage(message)) return true;
  return PreTranslateMessage(message);
}

// Offers the command to the shown bars in row order and stops at the first that takes it; hidden
// bars are never asked.
bool cFrameWnd::RouteCommandToBars(std::uint32_t id, std::uint32_t code, cWindow* sender) {
  for (cDockBar* row : m_rows.rows)
    for (cControlBar* bar : row->bars)
      if (bar->IsShown() && bar->OnCommand(id, code, sender)) return true;
  return false;
}

bool cFrameWnd::OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) {
  // Bars come first, so a bar can claim a number that is also another bar's control id. The toggle
  // is tried only when none did.
  return RouteCommandToBars(id, code, sender) || ToggleBarById(id);
}

bool cFrameWnd::OfferUpdateToBars(cControlModifier* modifier) {
  for (cDockBar* row : m_rows.rows)
    for (cControlBar* bar : row->bars)
      if (bar->IsShown() && bar->OnUpdateControl(modifier)) return true;
  return false;
}

bool cFrameWnd::UpdateBarToggle(cControlModifier* modifier) {
  for (cDockBar* row : m_rows.rows)
    for (cControlBar* bar : row->bars) {
      if (bar->GetHandle() == nullptr || GetDlgCtrlID(bar->GetHandle()) != modifier->id) continue;
      // The check mark follows the stored wish for the current mode, not the window, and the
      // control is enabled just where the bar belongs to the mode. That matches what ToggleBarById
      // will change.
      modifier->Check((bar->visibleModes & m_layoutMode) != 0);
      modifier->Enable((bar->modes & m_layoutMode) != 0);
      return true;
    }
  return false;
}

bool cFrameWnd::OnUpdateControl(cControlModifier* modifier) {
  return OfferUpdateToBars(modifier) || UpdateBarToggle(modifier);
}

void cFrameWnd::UpdateControlStates(cWindow* target) {
  cStateRefreshScope refresh;
  // Walks the direct children; each then refreshes its own contents. IsWindowVisible also looks at
  // the parents, so a hidden frame skips them all.
  for (HWND child = GetWindow(m_handle, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    if (cWindow* object = FromHandle(child)) object->UpdateControlStates(target);
  }
}

// --- DDE server ---

LResult cFrameWnd::WindowProc(std::uint32_t message, WParam wParam, LParam lParam) {
  switch (message) {
    case WM_DDE_INITIATE:
      return HandleDDEInitiate(reinterpret_cast<HWND>(wParam), lParam);
    case WM_DDE_TERMINATE:
      // In DDE each side ends a conversation by posting a terminate message to the other. No list
      // of conversations is kept here, so each one that arrives is answered.
      PostMessageW(reinterpret_cast<HWND>(wParam), WM_DDE_TERMINATE, reinterpret_cast<WPARAM>(m_handle), lParam);
      return 0;
    case WM_DDE_EXECUTE:
      return HandleDDEExecute(reinterpret_cast<HWND>(wParam), lParam);
    case WM_ACTIVATE:
    case WM_WINDOWPOSCHANGED: {
      const LResult result = cScrollWnd::WindowProc(message, wParam, lParam);
      // lParam points to a WINDOWPOS only for WM_WINDOWPOSCHANGED. On WM_ACTIVATE it is a window
      // handle, and the choice below does not read through it then.
      const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
      // A top-level frame activated or moved in the stacking: its floating frames come
      // over it again once the system has done with it.
      const bool front = message == WM_ACTIVATE ? LOWORD(wParam) != WA_INACTIVE
                                                : position && !(position->flags & SWP_NOZORDER);
      // GetParent gives the parent of a child window and the owner of an owned pop-up, so neither
      // kind of frame posts the message.
      if (front && GetParent(m_handle) == nullptr && RaiseFloatingMessage())
        PostMessageW(m_handle, RaiseFloatingMessage(), 0, 0);
      return result;
    }
    default:
      // A registered message gets its number at run time, so it cannot be a case label and is
      // compared here.
      if (message == RaiseFloatingMessage() && message != 0) {
        RaiseFloatingFrames(m_rows);
        return 0;
      }
      return cScrollWnd::WindowProc(message, wParam, lParam);
  }
}

LResult cFrameWnd::HandleDDEInitiate(WindowHandle client, LParam lParam) {
  const ATOM application = LOWORD(lParam);
  const ATOM topic = HIWORD(lParam);
  Application::cWinApp* app = GetToolkitApp();
  // Equal strings share one global atom, whatever their case, so the names are compared by
  // comparing atoms. Without an application the key is 0 and no answer is sent; a request with a
  // wildcard application name (0) gets none either.
  const ATOM key = app ? GlobalAddAtomW(reinterpret_cast<const wchar_t*>(app->GetProductKeyName().c_str())) : 0;
  if (app && application != 0 && application == key) {
    const ATOM system = GlobalAddAtomW(L"system");
    // Only the system topic or the wildcard (no topic) is ours.
    if (system != 0 && (topic == 0 || topic == system))
      SendMessageW(client, WM_DDE_ACK, reinterpret_cast<WPARAM>(m_handle), MAKELPARAM(application, system));
    if (system) GlobalDeleteAtom(system);
  }
  if (key) GlobalDeleteAtom(key);
  return 0;
}

LResult cFrameWnd::HandleDDEExecute(WindowHandle client, LParam lParam) {
  UINT_PTR low = 0, high = 0;
  UnpackDDElParam(WM_DDE_EXECUTE, lParam, &low, &high);
  const HGLOBAL command = reinterpret_cast<HGLOBAL>(high);
  Container::cWideString text;
  // Starts as true because a missing or unlockable block has no text to check; the command is then
  // empty.
  bool terminated = true;
  if (const void* data = command ? GlobalLock(command) : nullptr) {
    // Never past the block: a text without its NUL inside it is refused.
    terminated = CopyDdeCommandText(data, GlobalSize(command), text);
    GlobalUnlock(command);
  }
  // Acknowledged only when the command was taken, so a sender can go on by itself.
  const bool accepted = terminated && IsWindowEnabled(m_handle) && OnDDEExecute(text.c_str());
  // 0x8000 is the bit of the DDE status word that marks a positive answer. The sender's memory
  // handle goes back in the high part, and the packed parameter that came in is reused for the
  // answer.
  const LPARAM ack = ReuseDDElParam(lParam, WM_DDE_EXECUTE, WM_DDE_ACK, accepted ? 0x8000 : 0, high);
  // An answer that cannot be posted frees its packed parameter here.
  if (!PostMessageW(client, WM_DDE_ACK, reinterpret_cast<WPARAM>(m_handle), ack)) FreeDDElParam(WM_DDE_ACK, ack);
  return 0;
}

// --- window handlers ---

LResult cFrameWnd::OnCreate(tagCREATESTRUCTW* create) {
  // A result of -1 makes Windows abandon the creation, so nothing further is set up after the base
  // has failed.
  if (cScrollWnd::OnCreate(create) == -1) return -1;
  OnAttach(std::uint32_t(create->style));
  // A pop-up created with the frame's handle is owned by the frame and stays above it. If creation
  // fails the frame still opens, just without a hint.
  if (m_hint.Create(WS_EX_TRANSPARENT, u"Dock Hint", WS_POPUP, cRect(), m_handle, 0, nullptr))
    m_hint.SetLayeredAlpha(180);
  return 0;
}

void cFrameWnd::OnSize(std::uint32_t type, int width, int height) {
  cWindow::OnSize(type, width, height);
  ComputePlacement(m_placement, false);
  // A minimized window has no client area to share out. Laying out then would squeeze the rows to
  // nothing, so they keep their places until the window is restored.
  if (type != SIZE_MINIMIZED) RecalcLayout();
}

bool cFrameWnd::OnSizing(std::int32_t edge, tagRECT* rect) {
  cRect r = ToRect(*rect);
  // When the clamp has changed the rectangle it is written back, and the true result tells the
  // system to use it. Otherwise the base class decides.
  if (!ClampSizingRect(edge, r, m_minTrack)) return cScrollWnd::OnSizing(edge, rect);
  *rect = ToRECT(r);
  return true;
}

bool cFrameWnd::OnMeasureItem(std::uint32_t id, tagMEASUREITEMSTRUCT* item) {
  // Messages about menu items carry id 0; anything else belongs to a control and goes to the base.
  if (id != 0 || item == nullptr || item->CtlType != ODT_MENU) return cScrollWnd::OnMeasureItem(id, item);
  wchar_t text[257] = {};
  MENUITEMINFOW info = {};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_STRING | MIIM_FTYPE;
  info.dwTypeData = text;
  info.cch = 256;
  HMENU menu = GetMenu(m_handle);
  // For a frame without a menu the text stays empty, and the width is then just the 24 pixels
  // added below.
  if (menu) GetMenuItemInfoW(menu, item->itemID, FALSE, &info);
  RECT r{};
  HDC dc = GetDC(m_handle);
  TextRuns::Draw(dc, text, -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
  ReleaseDC(m_handle, dc);
  // The added 24 pixels are the left indent OnDrawItem leaves before the text, so the two must
  // change together. A text 60 wide gives an item of 84.
  item->itemWidth = UINT(r.right - r.left + 24);
  return true;
}

void cFrameWnd::OnDrawItem(std::uint32_t id, tagDRAWITEMSTRUCT* item) {
  if (id != 0 || item == nullptr || item->CtlType != ODT_MENU) {
    cScrollWnd::OnDrawItem(id, item);
    return;
  }
  Skin::cSkin* skin = SkinOf(this);
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  const Painter::Color back = skin ? skin->GetColor(selected ? Skin::SelectedBackColor : Skin::WindowBackColor)
                                   : (selected ? 0xFF3399FFu : 0xFFFFFFFFu);
  const Painter::Color fore = skin ? skin->GetColor(selected ? Skin::SelectedTextColor : Skin::WindowTextColor)
                                   : (selected ? 0xFFFFFFFFu : 0xFF000000u);
  HBRUSH brush = CreateSolidBrush(GDI::ToColorRef(back));
  FillRect(item->hDC, &item->rcItem, brush);
  DeleteObject(brush);
  wchar_t text[257] = {};
  MENUITEMINFOW info = {};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_STRING | MIIM_FTYPE;
  info.dwTypeData = text;
  info.cch = 256;
  // For menu items hwndItem holds the menu's handle, not a window, hence the cast.
  GetMenuItemInfoW(reinterpret_cast<HMENU>(item->hwndItem), item->itemID, FALSE, &info);
  SetBkMode(item->hDC, TRANSPARENT);
  SetTextColor(item->hDC, GDI::ToColorRef(fore));
  RECT r = item->rcItem;
  r.left += 24;
  const UINT flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  std::wstring whole(text);
  // The last tab parts the label from the shortcut. In "Open\tCtrl+O" the tab is at 4, so the
  // first 4 characters are drawn at the left and the rest after the tab is aligned right in the
  // same rectangle.
  const std::size_t tab = whole.rfind(L'\t');
  if (tab == std::wstring::npos) {
    TextRuns::Draw(item->hDC, text, -1, &r, flags);
  } else {
    TextRuns::Draw(item->hDC, whole.c_str(), int(tab), &r, flags);
    TextRuns::Draw(item->hDC, whole.c_str() + tab + 1, -1, &r, flags | DT_RIGHT);
  }
}

bool cFrameWnd::OnPaint() {
  GDI::cPaintDC paint(this);
  RECT clientRect{};
  GetClientRect(m_handle, &clientRect);
  const cRect client = ToRect(clientRect);
  if (client.Width() <= 0 || client.Height() <= 0) return true;
  // The picture is kept between paints: a new one of the client's size costs the system
  // its pages at the first fill, far more than the few strips a paint draws.
  static GDI::cPictureDC* const kept = new GDI::cPictureDC;
  // Picture and saved state are shared by all frames, since both are function statics. Frames of
  // different sizes make it anew in turn, and they must paint on the same thread.
  static int keptState = 0;
  GDI::cPictureDC& picture = *kept;
  if (picture.picture.width != client.Width() || picture.picture.height != client.Height() || !picture.hdc) {
    if (!picture.Create(SIZE{client.Width(), client.Height()})) return true;
    keptState = ::SaveDC(picture.hdc);
  } else {
    // Back to the state and blank pixels a new one has.
    ::RestoreDC(picture.hdc, keptState);
    // RestoreDC removes the state it returns to, so it has to be saved again for the next paint.
    keptState = ::SaveDC(picture.hdc);
    // GDI may still hold drawing calls in its batch. They must be finished before the pixels are
    // written directly, or they could land on the cleared picture.
    GdiFlush();
    std::memset(picture.picture.pixels, 0, std::size_t(picture.picture.stride) * std::size_t(client.Height()));
  }
  Skin::cSkin* skin = SkinOf(this);
  cRect area;
  GetClientArea(area);
  // The frame's own scroll bars are left out of the ground. The maximum keeps a very small area
  // from turning inside out.
  if (m_ownHorizontal.GetHandle()) area.bottom = std::max(area.top, area.bottom - GetSystemMetrics(SM_CYHSCROLL));
  if (m_ownVertical.GetHandle()) area.right = std::max(area.left, area.right - GetSystemMetrics(SM_CXVSCROLL));
  picture.FillSolidRect(area, FrameBackColor(skin));
  const cPoint splitter = DockSplitterSize();
  const std::int32_t grip = 3 * (skin ? skin->FontHeight : 0);
  for (const cDockBar* row : m_rows.rows) {
    if (!row->HasVisibleBars()) continue;
    const cDockRowModel model = row->Model();
    picture.FillSolidRect(row->rect, DockRowColor(skin));
    const bool horizontal = row->IsHorizontal();
    const bool rowSplitter = RowHasSplitter(model);
    if (rowSplitter && skin) skin->DrawSplitter(picture, RowSplitterRect(model, splitter), horizontal, grip);
    // Splitters between bars change their size along the row, the opposite style bit from the one
    // HasSplitter tests.
    const std::uint32_t along = horizontal ? kBarSizableWidth : kBarSizableHeight;
    // Stops before the last entry, because a splitter belongs to the gap after a bar: three bars
    // have at most two.
    for (std::size_t i = 0; i + 1 < model.bars.size(); ++i) {
      const cDockBarModel& b = model.bars[i];
      if (!b.visibleDocked || !b.expanded || !(b.style & along) || skin == nullptr) continue;
      // The strip starts where the bar ends. A bar with its right edge at 200 and a splitter width
      // of 5 gives 200 to 205.
      cRect s = horizontal ? cRect(b.rect.right, b.rect.top, b.rect.right + splitter.x, b.rect.bottom)
                           : cRect(b.rect.left, b.rect.bottom, b.rect.right, b.rect.bottom + splitter.y);
      // Lengthened by one pixel towards the row's own splitter, on the side facing the middle of
      // the frame, so the two join without a gap.
      if (rowSplitter) {
        switch (row->side) {
          case kDockTop: ++s.bottom; break;
          case kDockBottom: --s.top; break;
          case kDockLeft: ++s.right; break;
          default: --s.left; break;
        }
      }
      skin->DrawSplitter(picture, s, !horizontal, 0);
    }
  }
  // Only the area to paint goes to the window: a bar's new length uncovers a strip.
  const RECT& dirty = paint.GetPaintStruct().rcPaint;
  BitBlt(paint.hdc, dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top, picture.hdc, dirty.left,
         dirty.top, SRCCOPY);
  return true;
}

namespace {

// The splitter drag's mode while a press on a collapse handle is not yet a drag.
constexpr std::int32_t kHandlePress = 1;

// A row splitter's drag starts from the row's present size, the row opened.
void StartRowDrag(cDockBar& row, const cSplitterHit& hit, cPoint& startSize) {
  // A bar index inside the row means the splitter after that bar, which leaves the row's state and
  // the start size alone. An index past the bars stands for the row's own splitter.
  if (hit.bar < row.bars.size()) return;
  row.sizeState = kRowNormal;
  startSize = cPoint{row.rect.right - row.rect.left, row.rect.bottom - row.rect.top};
}

}  // namespace

bool cFrameWnd::OnSetCursor(cWindow* window, std::uint32_t hit, std::uint32_t mouseMessage) {
  // The cursor over child windows and over the borders is left to the base.
  if (window != this || hit != HTCLIENT) return cScrollWnd::OnSetCursor(window, hit, mouseMessage);
  POINT p{};
  // The message carries no position, so it is fetched and converted for the hit test.
  GetCursorPos(&p);
  ScreenToClient(m_handle, &p);
  LPCWSTR cursor = IDC_ARROW;
  switch (HitTestSplitter(cPoint{p.x, p.y}).kind) {
    case kSplitVertical: cursor = IDC_SIZEWE; break;
    case kSplitVerticalHandle:
    case kSplitHorizontalHandle: cursor = IDC_HAND; break;
    case kSplitHorizontal: cursor = IDC_SIZENS; break;
    default: break;
  }
  // Returning true ends the handling here; otherwise the default would set the window class's
  // cursor again.
  SetCursor(LoadCursorW(nullptr, cursor));
  return true;
}

void cFrameWnd::OnLButtonDown(std::uint32_t, tagPOINT* point) {
  const cPoint p{point->x, point->y};
  // Kept for the whole drag, so move and release act on the splitter that was pressed and not on
  // what lies under the pointer by then. They check the row index again before using it.
  m_hit = HitTestSplitter(p);
  if (m_hit.kind == kSplitNone || m_hit.row >= m_rows.size()) return;
  cDockBar* row = m_rows[m_hit.row];
  // The handle sits in the middle of the splitter, where a user also takes hold to size
  // the row: a click toggles the row, a drag sizes it (decided once the pointer moves).
  const bool handle = m_hit.kind == kSplitVerticalHandle || m_hit.kind == kSplitHorizontalHandle;
  BeginMouseDrag(m_splitDrag, p, handle ? kHandlePress : 0);
  if (!handle) StartRowDrag(*row, m_hit, m_startSize);
}

void cFrameWnd::OnMouseMove(std::uint32_t keys, tagPOINT* point) {
  if (!m_splitDrag.active) {
    cScrollWnd::OnMouseMove(keys, point);
    return;
  }
  const cPoint p{point->x, point->y};
  if (m_splitDrag.mode == kHandlePress) {
    // Within the system's drag box the press is still a click on the handle.
    if (std::abs(p.x - m_splitDrag.start.x) <= GetSystemMetrics(SM_CXDRAG) &&
        std::abs(p.y - m_splitDrag.start.y) <= GetSystemMetrics(SM_CYDRAG))
      return;
    // From here on the release no longer toggles the row, even if the pointer comes back to the
    // handle.
    m_splitDrag.mode = 0;
    if (m_hit.row < m_rows.size()) StartRowDrag(*m_rows[m_hit.row], m_hit, m_startSize);
  }
  if (m_hit.row < m_rows.size()) {
    cDockBar* row = m_rows[m_hit.row];
    RECT client{};
    GetClientRect(m_handle, &client);
    if (m_hit.bar >= row->bars.size()) {
      // The row keeps its bars' minimum and leaves the other rows and the client their room.
      std::vector<cDockRowModel> models;
      for (std::size_t i = 0; i < m_rows.size(); ++i) models.push_back(m_rows[i]->Model());
      cPoint low, high;
      RowDragLimits(models, m_hit.row, cPoint{client.right, client.bottom}, DockSplitterSize(), low, high);
      // Worked out from the size and point at the start of the drag, not from the previous step,
      // so clamping at a limit does not add up while the pointer moves on.
      row->size = DragRowSplitter(row->side, m_startSize, m_splitDrag.start, p, cPoint{client.right, client.bottom},
                                  low, high);
      RecalcLayout();
    } else {
      cControlBar* bar = row->bars[m_hit.bar];
      const cPoint parts = bar->PartsSize();
      const cPoint outer =
          DragBarSplitter(row->IsHorizontal(), RectInParent(bar), m_hit.position, m_splitDrag.start, p,
                          cPoint{bar->minimumSize.x + parts.x, bar->minimumSize.y + parts.y});
      // The drag works on the whole bar, while dockedSize leaves out its parts. An outer width of
      // 204 with parts of 4 is stored as 200, the reverse of the sum passed in above.
      bar->dockedSize = cPoint{outer.x - parts.x, outer.y - parts.y};
      row->Layout();
      RECT r = ToRECT(row->rect);
      // Layout moves the bars but does not repaint the ground and splitters between them, as
      // RecalcLayout would, so the row's area is invalidated here.
      InvalidateRect(m_handle, &r, TRUE);
    }
  }
  if (!(p == m_lastPoint)) m_splitDrag.moved = 1;
  m_lastPoint = p;
  m_splitDrag.current = p;
}

void cFrameWnd::OnLButtonUp(std::uint32_t keys, tagPOINT* point) {
  if (!m_splitDrag.active) {
    cScrollWnd::OnLButtonUp(keys, point);
    return;
  }
  // Cleared before ReleaseCapture, which notifies the window at once; a handler running then
  // already finds the drag ended.
  m_splitDrag.active = 0;
  m_lastPoint = cPoint{point->x, point->y};
  ReleaseCapture();
  // Still in the press mode, the pointer never left the drag box, so this was a click and it
  // collapses or reopens the row. row->size is not changed, so the row's size is still there when
  // it opens again.
  if (m_splitDrag.mode == kHandlePress && m_hit.row < m_rows.size()) {
    m_splitDrag.mode = 0;
    cDockBar* row = m_rows[m_hit.row];
    row->sizeState = row->sizeState == kRowCollapsed ? kRowNormal : kRowCollapsed;
    RecalcLayout();
  }
}

}  // namespace Window
