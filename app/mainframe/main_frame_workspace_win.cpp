// The main frame's workspace: the single home, browse and batch frames, the tab
// strip's menus, close and new buttons and hover thumbnail, named layouts and full
// screen, the DDE execute commands and the companion record.
#include <windows.h>

#include <algorithm>

#include "app/app_language.h"
#include "app/mainframe/core/frame_model.h"
#include "app/mainframe/core/workspace_model.h"
#include "app/mainframe/main_frame.h"
#include "app/mainframe/navigation_dialog.h"
#include "app/mainframe/window_switch_dialog.h"
#include "app/mv_app.h"
#include "app/process_image_win.h"
#include "dialogs/rename_confirm_dialog.h"
#include "document/group.h"
#include "document/scene.h"
#include "editor/doc.h"
#include "editor/background_render.h"
#include "editor/doc_host.h"
#include "editor/scene_frame.h"
#include "fileformats/pictures/picture_file.h"
#include "fileformats/pictures/picture_manager.h"
#include "foundation/asl.h"
#include "foundation/data_accessor.h"
#include "foundation/path.h"
#include "raster/gdi_win.h"
#include "resources/resource_ids.h"
#include "settings/program_settings.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/controls/status_bar.h"
#include "toolkit/core/menu.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/ui_text.h"
#include "toolkit/core/window_dc_win.h"
#include "toolkit/frames/bar_layout.h"

namespace {

// Both character types are 16 bits wide on Windows, so the cast only changes the pointer's type.
// The result points into the caller's string and lives no longer than it does.
const wchar_t* W(const char16_t* s) { return reinterpret_cast<const wchar_t*>(s); }

// A missing skin, or one with a height of zero or less, counts as 15, so the sizes derived from
// this stay positive.
std::int32_t FontHeight() {
  Skin::cSkin* skin = Skin::GetCurrentSkin();
  return skin && skin->FontHeight > 0 ? skin->FontHeight : 15;
}

// Null while there is no application object, which is why the callers test the result before they
// read or store anything.
cProgramSettings* Settings() {
  cMvApp* app = GetMvApp();
  return app ? &app->GetSettings() : nullptr;
}

// Tablet and desktop mode keep separate lists, so an index means something only within the mode it
// was taken in. The pointer leads into the live settings: additions and removals through it change
// them directly.
std::vector<std::unique_ptr<cLayoutSettings>>* ModeLayouts() {
  cProgramSettings* s = Settings();
  if (!s) return nullptr;
  return MainFrame::IsTabletMode() ? &s->tabletLayouts : &s->layouts;
}

// Keeps the part before the first bar: "Close|Close the tab" gives "Close". A text without a bar
// comes back whole, because find then returns npos and substr runs to the end.
std::u16string MenuText(std::int32_t id) {
  const char16_t* text = GetUITextOrEmpty(id);
  const std::u16string whole = text ? text : u"";
  std::u16string first = whole.substr(0, whole.find(u'|'));
  return first;
}

}  // namespace

// ---------------------------------------------------------------- the hover pop-up

class cPopupThumbnailWnd : public Window::cWindow {
 public:
  static constexpr std::uint32_t kFadeTimer = 0;
  // Creates the window on the first call and keeps it for later ones. It starts hidden, because
  // WS_VISIBLE is not among its styles, and WS_EX_NOACTIVATE keeps a click on it from taking the
  // activation.
  bool Ensure(HWND owner) {
    if (m_handle) return true;
    return Create(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, u"", WS_POPUP | WS_BORDER,
                  cRect(0, 0, 160, 160), owner, 0, nullptr);
  }
  // The picture fitted to the pop-up's client size.
  void SetPicture(const Painter::cPicture& source, cPoint size) {
    // The old picture goes before the checks, so an empty source or size leaves no picture and
    // OnPaint then shows plain white.
    m_picture.Free();
    if (source.IsEmpty() || size.x <= 0 || size.y <= 0) return;
    if (!m_picture.Create32(size.x, size.y)) return;
    // The fitted picture may be narrower or lower than the pop-up; the white fill is what shows in
    // the strips it leaves.
    m_picture.Fill(0xFFFFFFFFu);
    cRect fitted;
    RectFitAspect(cRect(0, 0, size.x, size.y), fitted, cRect(0, 0, source.width, source.height), false);
    Painter::cPicture scaled;
    if (fitted.Width() > 0 && fitted.Height() > 0 && scaled.Create32(fitted.Width(), fitted.Height())) {
      scaled.StretchFrom(cRect(0, 0, scaled.width, scaled.height), source, cRect(0, 0, source.width, source.height),
                         1);
      m_picture.BlendRectWithOpacity(cPoint{fitted.left, fitted.top}, scaled,
                                     cRect(0, 0, scaled.width, scaled.height), 255);
    }
  }
  // A hidden window starts from alpha 0 and is shown without activation. One still fading out
  // keeps its present alpha and climbs from there, so turning back makes no jump.
  void FadeIn() {
    if (!m_handle) return;
    m_fadingIn = true;
    if (!IsWindowVisible(m_handle)) {
      m_alpha = 0;
      SetLayeredAlpha(0);
      ShowWindow(m_handle, SW_SHOWNA);
    }
    SetTimer(m_handle, kFadeTimer, 10, nullptr);
  }
  // Only turns the direction round and starts the timer; OnTimer lowers the alpha and hides the
  // window at zero. A window that is not visible needs no timer, just the cleared flag.
  void FadeOut() {
    if (!m_handle) return;
    m_fadingIn = false;
    if (IsWindowVisible(m_handle)) SetTimer(m_handle, kFadeTimer, 10, nullptr);
  }
  // Stays true after the fade has reached full opacity, until FadeOut clears it. HideTabPopup
  // relies on this to tell a pop-up that is shown or appearing from one already on its way out.
  bool IsFadingIn() const { return m_fadingIn; }
  std::int32_t GetAlpha() const { return m_alpha; }
  const Painter::cPicture& GetPicture() const { return m_picture; }

  // One timer serves both directions. Rising by 10 from 0, the alpha reaches 250 after 25 ticks
  // and is capped at 255 on the 26th; falling by 20 from 255, it stands at 15 after 12 ticks and
  // at 0 on the 13th, when the window is hidden. The timer is killed at either end.
  bool OnTimer(std::uint32_t id, Window::LParam) override {
    if (id != kFadeTimer) return false;
    if (m_fadingIn) {
      m_alpha = std::min(255, m_alpha + 10);
      if (m_alpha >= 255) KillTimer(m_handle, kFadeTimer);
    } else {
      m_alpha = std::max(0, m_alpha - 20);
      if (m_alpha <= 0) {
        KillTimer(m_handle, kFadeTimer);
        ShowWindow(m_handle, SW_HIDE);
      }
    }
    SetLayeredAlpha(m_alpha);
    return true;
  }
  // Reports the background as erased without drawing, since OnPaint covers the whole client area;
  // a separate erase would flicker.
  bool OnEraseBackground(GDI::cDC*) override { return true; }
  bool OnPaint() override {
    GDI::cPaintDC dc(this);
    RECT client{};
    GetClientRect(m_handle, &client);
    // The white ground and the picture are put together off screen and copied in one BitBlt, so no
    // half-drawn state shows. If the client is empty or the canvas cannot be made, the paint DC
    // has still been opened, which validates the window.
    GDI::cPictureDC canvas;
    if (client.right <= 0 || client.bottom <= 0 || !canvas.Create(SIZE{client.right, client.bottom})) return true;
    canvas.picture.Fill(0xFFFFFFFFu);
    if (!m_picture.IsEmpty())
      canvas.picture.BlendRectWithOpacity(cPoint{0, 0}, m_picture, cRect(0, 0, m_picture.width, m_picture.height),
                                          255);
    BitBlt(dc.hdc, 0, 0, client.right, client.bottom, canvas.hdc, 0, 0, SRCCOPY);
    return true;
  }

 private:
  Painter::cPicture m_picture;
  bool m_fadingIn = false;
  std::int32_t m_alpha = 0;
};

// ---------------------------------------------------------------- single frames

void cMainFrame::ShowHomeFrame() {
  Window::cMDIChildFrame* home = GetSingleFrame(ChildKind::Home);
  if (!home) {
    CreateHomeFrame();
    return;
  }
  // Activation is skipped when home is already in front, so asking for it again does nothing.
  if (GetActiveChild() != home) ActivateChild(home);
}

void cMainFrame::ShowBrowseFrame() {
  Window::cMDIChildFrame* browse = GetSingleFrame(ChildKind::Browse);
  if (!browse) {
    CreateBrowseFrame();
    return;
  }
  if (browse->GetHandle()) ActivateChild(browse);
}

void cMainFrame::ShowBatchFrame() {
  Window::cMDIChildFrame* batch = GetSingleFrame(ChildKind::Batch);
  // A minimized batch frame is restored before it is activated. The handle is tested again below
  // because creation may yield no frame.
  if (batch && batch->GetHandle() && IsIconic(batch->GetHandle())) ShowWindow(batch->GetHandle(), SW_RESTORE);
  if (!batch) batch = CreateBatchFrame();
  if (batch && batch->GetHandle()) ActivateChild(batch);
}

// ---------------------------------------------------------------- tabs

namespace {

// A scene frame hands over its document itself. Another child counts only if its kind is View, and
// then the frameDocument hook is asked; without the hook, or for the home, browse and batch kinds,
// the result is null and the tab gets no thumbnail.
cMvDoc* TabDocument(cMainFrame& frame, Window::cWindow* child) {
  if (auto* scene = dynamic_cast<cMvSceneFrame*>(child)) return scene->GetDocument();
  if (frame.GetChildKind(child) != ChildKind::View) return nullptr;
  auto* mdi = dynamic_cast<Window::cMDIChildFrame*>(child);
  const auto& factories = cMainFrame::FrameFactories();
  return mdi && factories.frameDocument ? factories.frameDocument(*mdi) : nullptr;
}

}  // namespace

Window::cWindow* cMainFrame::GetTabPopup() const { return m_popup.get(); }

// Prepares the pop-up for the tab under the mouse but does not show it: picture, size and place
// are set here, and OnHoverTimer starts the fade. An index outside the strip, a partly hidden tab
// or a document without a composite hides the pop-up instead.
void cMainFrame::OnTabHover(std::int32_t index) {
  Window::cTabWindow* tabs = GetTabBar();
  if (!tabs || !tabs->GetHandle() || index < 0 || index >= tabs->GetTabCount()) {
    HideTabPopup();
    return;
  }
  // Wholly inside the strip's visible part.
  RECT strip{};
  GetClientRect(tabs->GetHandle(), &strip);
  const cRect tab = tabs->GetTabRect(index);
  const Window::cTabStripLayout parts = tabs->GetStripParts();
  (void)parts;
  const bool inside = tab.left >= 0 && tab.right <= strip.right && tab.top >= 0 && tab.bottom <= strip.bottom &&
                      tabs->IsTabVisible(index);
  const Window::cTabWindow::cItem* item = tabs->GetItem(index);
  Window::cWindow* child = item ? static_cast<Window::cWindow*>(item->data) : nullptr;
  cMvDoc* document = inside ? TabDocument(*this, child) : nullptr;
  // Must come before the composite is tested, since the emptiness check, the size and the
  // thumbnail below all read what the scene holds after this call.
  if (document) SettlePendingRender(*document);
  if (!document || document->GetScene().composite.IsEmpty()) {
    HideTabPopup();
    return;
  }
  if (!m_popup) m_popup = std::make_shared<cPopupThumbnailWnd>();
  if (!m_popup->Ensure(m_handle)) return;
  const Painter::cPicture& composite = document->GetScene().composite;
  const cPoint size = WorkspaceModel::TabPopupSize(cPoint{composite.width, composite.height});
  // The anchor is the middle of the tab's lower edge, turned into screen coordinates because a
  // pop-up window is placed on the screen. A tab from 100 to 220 gives x = 160 within the strip.
  POINT corner{(tab.left + tab.right) / 2, tab.bottom};
  ClientToScreen(tabs->GetHandle(), &corner);
  const std::int32_t left = WorkspaceModel::TabPopupLeft(corner.x, size.x);
  // The client takes the size; the border lies around it.
  RECT outer{0, 0, size.x, size.y};
  // Grows the client size by the border that the window's own styles call for: with a border of
  // one pixel, a 160 by 120 picture needs a 162 by 122 window. Passing the bare size would cut the
  // picture.
  AdjustWindowRectEx(&outer, DWORD(GetWindowLongPtrW(m_popup->GetHandle(), GWL_STYLE)), FALSE,
                     DWORD(GetWindowLongPtrW(m_popup->GetHandle(), GWL_EXSTYLE)));
  m_popup->SetPicture(composite, size);
  SetWindowPos(m_popup->GetHandle(), HWND_TOPMOST, left, corner.y, outer.right - outer.left, outer.bottom - outer.top,
               SWP_NOACTIVATE);
  InvalidateRect(m_popup->GetHandle(), nullptr, FALSE);
  // Setting the same timer id again restarts the 700 ms wait, so moving from tab to tab keeps
  // delaying a hidden pop-up. One already visible has taken the new picture and place at once.
  SetTimer(m_handle, kHoverTimer, 700, nullptr);
}

void cMainFrame::OnHoverTimer() {
  if (m_popup) m_popup->FadeIn();
}

void cMainFrame::HideTabPopup() {
  // The pending wait is killed first, or the timer could bring the pop-up back after the mouse has
  // left. The fade-out starts only from the fading-in state, so repeated calls do no more.
  if (m_handle) KillTimer(m_handle, kHoverTimer);
  if (m_popup && m_popup->IsFadingIn()) m_popup->FadeOut();
}

void cMainFrame::OnTabContextMenu() {
  Window::cTabWindow* tabs = GetTabBar();
  if (!tabs || !tabs->GetHandle()) return;
  POINT cursor{};
  GetCursorPos(&cursor);
  POINT local = cursor;
  ScreenToClient(tabs->GetHandle(), &local);
  // The tab under the cursor becomes the current one before the menu is built, so the kind read
  // below and the commands chosen from the menu apply to that tab. A click beside the tabs leaves
  // the selection alone and gives the active child's menu.
  const std::int32_t under = tabs->TabFromPoint(cPoint{local.x, local.y});
  if (under >= 0 && under < tabs->GetTabCount()) {
    tabs->SetCurrentQuietly(under);
    tabs->ClearHotTab();
    OnTabSelected();
  }
  HideTabPopup();
  const ChildKind kind = GetChildKind(GetActiveChild());
  HMENU menu = CreatePopupMenu();
  if (!menu) return;
  // The model supplies the command ids in order, with 0 standing for a separator.
  for (std::int32_t id : WorkspaceModel::TabMenuItems(kind, tabs->GetTabCount())) {
    if (id == 0) {
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    const std::u16string text = MenuText(id);
    AppendMenuW(menu, MF_STRING, UINT_PTR(id), W(text.c_str()));
  }
  // The items' states are brought up to date before the menu opens. It is destroyed after
  // tracking, since it is attached to no window that would free it.
  Window::cMenu(menu).UpdateCommandUI(this);
  Window::TrackMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN, cursor.x, cursor.y + 10, m_handle);
  DestroyMenu(menu);
}

void cMainFrame::OnTabClose(const Window::cTabNotify* record) {
  if (record) CloseTab(std::int32_t(record->tab));
}

void cMainFrame::CloseTab(std::int32_t index) {
  Window::cTabWindow* tabs = GetTabBar();
  if (!tabs) return;
  // The batch tools are left first, whichever tab is closed.
  if (const Window::cTabWindow::cItem* current = tabs->GetItem(tabs->GetCurSel()))
    if (GetChildKind(static_cast<Window::cWindow*>(current->data)) == ChildKind::Batch) SelectTool(ID_TOOL_SELECT);
  // The index is checked only after the tool change above, against the count as it then stands.
  // The child gets the same SC_CLOSE as from its system menu, and SendMessageW waits until it has
  // dealt with it.
  if (index >= 0 && index < tabs->GetTabCount())
    if (const Window::cTabWindow::cItem* item = tabs->GetItem(index))
      if (auto* child = static_cast<Window::cWindow*>(item->data); child && child->GetHandle())
        SendMessageW(child->GetHandle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  HideTabPopup();
}

void cMainFrame::OnTabAdd() {
  cMvApp* app = GetMvApp();
  if (!app) return;
  // GetKeyState is negative while the key is down, so Ctrl makes an empty picture directly and a
  // plain click goes through the dialog.
  if (GetKeyState(VK_CONTROL) < 0) app->NewEmptyPicture();
  else app->NewPictureWithDialog();
}

void cMainFrame::OnTabMenu() { SwitchWindow(); }

// ---------------------------------------------------------------- layouts

std::shared_ptr<AS::cLanguage> cMainFrame::CollectDocks() {
  Window::cBarLayout layout;
  GetBarStates(layout);
  auto docks = std::make_shared<AS::cLanguage>();
  cLanguageAccessor accessor;
  // Write mode makes the exchange store the bar states into the new tree; ApplyDocks runs the same
  // exchange the other way, with true as its first argument. A failed exchange gives null, not a
  // half-filled tree.
  accessor.SetMode(cDataAccessor::Write);
  accessor.Bind(*docks);
  if (!ExchangeBarLayout(false, *accessor.GetRoot(), layout)) return nullptr;
  return docks;
}

bool cMainFrame::ApplyDocks(const std::shared_ptr<AS::cLanguage>& docks, bool repairZeroSizes) {
  if (!docks) return false;
  Window::cBarLayout layout;
  cLanguageAccessor accessor;
  accessor.Bind(*docks);
  // The tree is read into a local layout and checked before any bar is touched, so a missing,
  // unreadable or unusable one returns false and leaves the bars as they are.
  if (!ExchangeBarLayout(true, *accessor.GetRoot(), layout) || !Window::IsBarLayoutUsable(layout)) return false;
  if (repairZeroSizes)
    for (auto& dock : layout)
      if (dock->sizeState == 0) {
        // A row stored while none of its bars showed (a Reset Layout on the home page) has
        // no size: it takes its widest bar's, not a sliver that squeezes the panels.
        cPoint widest;
        for (const auto& bar : dock->bars)
          if (bar) widest = cPoint{std::max(widest.x, bar->size.x), std::max(widest.y, bar->size.y)};
        // Each direction is repaired only where it is zero, and gets at least two font heights.
        // With a height of 15 the least is 30: bars up to 240 wide give 240, and a row with no bar
        // sizes gives 30.
        if (dock->size.x == 0) dock->size.x = std::max(widest.x, 2 * FontHeight());
        if (dock->size.y == 0) dock->size.y = std::max(widest.y, 2 * FontHeight());
      }
  return SetBarStates(layout);
}

void cMainFrame::AfterLayoutApplied() {
  if (m_navigation) m_navigation->RebuildButtons(GetChildKind(GetActiveChildWindow()));
  // The bars' own contents follow their sizes as the frame lays out.
  RecalcLayout();
}

namespace {

// A named layout is chosen to see its panels: a shown bar saved in a collapsed or
// squeezed row gets its row opened.
void OpenRowsOfShownBars(cMainFrame& frame) {
  // In the loop below GiveBarRoom stands to the left of the "or", so it runs for each visible bar
  // even when an earlier one has already changed something. The other order would skip the rest.
  // One relayout at the end serves them all.
  bool changed = false;
  for (Window::cDockBar* row : frame.GetRows().rows)
    for (Window::cControlBar* bar : row->bars)
      if (bar && bar->GetHandle() && frame.IsBarVisible(bar)) changed = frame.GiveBarRoom(bar) || changed;
  if (changed) frame.RecalcLayout();
}

}  // namespace

bool cMainFrame::ApplyNamedLayout(std::size_t index, bool noStore) {
  auto* list = ModeLayouts();
  cProgramSettings* s = Settings();
  if (!list || !s || index >= list->size() || !(*list)[index]) return false;
  // Storing comes before the docks and currentLayout change, while both still describe the
  // arrangement being left. noStore skips it. currentLayout moves only once the new docks have
  // been accepted, so a failure keeps the old index.
  if (!noStore) StoreBarLayout();
  if (!ApplyDocks((*list)[index]->docks, false)) return false;
  OpenRowsOfShownBars(*this);
  s->currentLayout = std::int64_t(index);
  FitStatusBarRow();
  return true;
}

// Gives the status bar and its row the size the bar now calculates for itself, in place of what a
// stored layout brought along. The bar's docked and nominal sizes and the row's size are set
// alike, so they agree at the relayout. A bar that stands in no row is left alone.
void cMainFrame::FitStatusBarRow() {
  if (!m_statusBar || !m_statusBar->GetHandle()) return;
  const std::size_t row = GetRows().FindRowIndex(m_statusBar);
  if (row >= GetRows().rows.size()) return;
  const cPoint size = m_statusBar->CalcSize(cPoint{}, true, true, false);
  m_statusBar->dockedSize = size;
  m_statusBar->nominalSize = size;
  GetRows().rows[row]->size = size;
  RecalcLayout();
}

// The order matters: the bars are cleared and docked by default, then take back their sizes, then
// the rows are measured from them, and only the laid-out result is collected and stored as the
// mode's default block.
void cMainFrame::ResetLayout() {
  ClearDockBars();
  cLayoutSettings* block = nullptr;
  if (cProgramSettings* s = Settings()) block = MainFrame::IsTabletMode() ? &s->tabletLayout : &s->layout7;
  const WorkspaceModel::cToolAttrSizes sizes = WorkspaceModel::ResetToolAttrSizes(FontHeight());
  if (block) {
    block->toolAttrWidthForBrowseAndView = sizes.browseAndView;
    block->toolAttrWidthForEdit = sizes.edit;
    block->toolAttrWidthForBatch = sizes.batch;
  }
  DockBarsDefault();
  // Docking sizes a panel from its floating rectangle: each takes back the size it was
  // made with, so the user's sizes go as the places do.
  for (const auto& bar : m_bars)
    if ((bar->GetBarStyle() & Window::kBarSizingStyles) && bar->nominalSize.x > 0 && bar->nominalSize.y > 0)
      bar->dockedSize = bar->nominalSize;
  // Follows the loop above because a row's size is calculated from its bars; measured earlier, it
  // would reflect the sizes from before the reset.
  for (Window::cDockBar* row : GetRows().rows) row->size = row->CalcSize();
  // The tool attribute bar's side takes the size of its page kind (others: the edit size).
  if (Window::cControlBar* bar = GetBar(ID_VIEW_TOOL_ATTR)) {
    // Without the hook the page kind counts as 2. The row holding the tool attribute bar is then
    // overridden, which is why this comes after the general measuring of the rows.
    const std::int32_t kind = ToolPanels().attrPageKind ? ToolPanels().attrPageKind() : 2;
    const cPoint size = WorkspaceModel::ToolAttrSizeForPageKind(sizes, kind);
    bar->dockedSize = size;
    const std::size_t row = GetRows().FindRowIndex(bar);
    if (row < GetRows().rows.size()) GetRows().rows[row]->size = size;
  }
  RecalcLayout();
  // Collected after the relayout, so the block holds the final arrangement. If collecting fails,
  // the block keeps its earlier docks.
  if (block)
    if (auto docks = CollectDocks()) block->docks = docks;
  AfterLayoutApplied();
  UpdateCommandUI(this);
}

void cMainFrame::UseDefaultLayout() {
  cProgramSettings* s = Settings();
  // A currentLayout of -1 means that the mode's default block is in use, so choosing it again does
  // nothing.
  if (!s || s->currentLayout == -1) return;
  StoreBarLayout();
  const bool tablet = MainFrame::IsTabletMode();
  cLayoutSettings& block = tablet ? s->tabletLayout : s->layout7;
  // Zero sizes are repaired only for the desktop block; the tablet block is applied as stored.
  ApplyDocks(block.docks, !tablet);
  s->currentLayout = -1;
  AfterLayoutApplied();
}

void cMainFrame::NewLayout() {
  auto* list = ModeLayouts();
  cProgramSettings* s = Settings();
  // The limit also bounds the range of menu command ids registered for the layouts, so a longer
  // list would hold entries that no command reaches.
  if (!list || !s || list->size() >= WorkspaceModel::kMaxNamedLayouts) return;
  cRenameConfirmDialog dialog(IDS_LAYOUT_NAME, IDS_NAME, GetUITextOrEmpty(IDS_LAYOUT));
  if (!dialog.Run(this)) return;
  // Runs after the dialog, so that Cancel changes nothing, and before currentLayout moves, so that
  // the arrangement is stored while the old index still stands. The new layout then collects the
  // same bars.
  StoreBarLayout();
  auto layout = std::make_unique<cLayoutSettings>();
  layout->docks = CollectDocks();
  layout->name.Assign(WorkspaceModel::NewLayoutName(dialog.GetName(), GetUITextOrEmpty(IDS_LAYOUT)).c_str());
  list->push_back(std::move(layout));
  // The new layout is the last one: with three in the list, the index becomes 2.
  s->currentLayout = std::int64_t(list->size()) - 1;
  BuildLayoutMenu();
  UpdateCommandUI(this);
}

// The current index is corrected before the entry goes. The leading scope on the inner call picks
// the free function that removes from the list; the plain name would find this member. The menus
// are rebuilt because the later layouts have moved up by one.
void cMainFrame::DeleteNamedLayout(std::size_t index) {
  auto* list = ModeLayouts();
  cProgramSettings* s = Settings();
  if (!list || !s || index >= list->size()) return;
  // The current index follows its layout (the one deleted: none).
  s->currentLayout = WorkspaceModel::CurrentAfterDelete(s->currentLayout, index);
  ::DeleteNamedLayout(*list, (*list)[index].get());
  BuildMenus();
}

// Unlike ApplyNamedLayout, this does not store the present arrangement first, and it ends with
// AfterLayoutApplied, which also rebuilds the navigation buttons, rather than with the status bar
// fit.
bool cMainFrame::ApplyNamedLayoutFromManager(std::size_t index) {
  auto* list = ModeLayouts();
  cProgramSettings* s = Settings();
  if (!list || !s || index >= list->size() || !(*list)[index]) return false;
  if (!ApplyDocks((*list)[index]->docks, false)) return false;
  OpenRowsOfShownBars(*this);
  s->currentLayout = std::int64_t(index);
  AfterLayoutApplied();
  return true;
}

void cMainFrame::RenameNamedLayout(std::size_t index, const std::u16string& name) {
  auto* list = ModeLayouts();
  if (!list || index >= list->size() || !(*list)[index]) return;
  (*list)[index]->name.Assign(name.c_str());
  BuildMenus();
}

// The modal manager of the mode's named layouts.
class cLayoutManageDialog : public Window::cDialog {
 public:
  // The dialog holds no copy of the layouts: it reads the mode's list afresh for each action and
  // passes changes to the frame, which must outlive it. Row n of the list box is layout n, so the
  // selected row serves directly as the index.
  explicit cLayoutManageDialog(cMainFrame& frame) : m_frame(frame) {}
  bool OnInitDialog() override {
    // The list takes the place holder's place.
    if (HWND holder = GetDlgItem(m_handle, IDC_LIST)) {
      RECT r{};
      GetWindowRect(holder, &r);
      // The holder's screen rectangle becomes dialog coordinates, two points at once, and is read
      // before the holder is destroyed. The new list takes over its id as well as its place.
      MapWindowPoints(nullptr, m_handle, reinterpret_cast<POINT*>(&r), 2);
      DestroyWindow(holder);
      Window::cListBox::RegisterClass();
      m_list.Create(WS_EX_CLIENTEDGE, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | 0x853,
                    cRect(r.left, r.top, r.right, r.bottom), m_handle, IDC_LIST, nullptr);
    }
    Window::cDialog::OnInitDialog();
    FillList();
    return true;
  }
  void FillList() {
    m_list.RemoveAllItems();
    // An empty entry still gets a row, with a blank name; leaving it out would shift the later
    // rows away from their layouts.
    if (auto* layouts = ModeLayouts())
      for (const auto& layout : *layouts) m_list.AddItem(layout ? layout->name.c_str() : u"");
    m_list.RecalcLayout();
    InvalidateRect(m_list.GetHandle(), nullptr, FALSE);
  }
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override {
    // The three buttons count as handled even with no valid selection, in which case they do
    // nothing. After a deletion the list is filled again, because the rows below the deleted one
    // have changed index.
    if (code == 0) {
      const std::int64_t selected = m_list.GetCurrentIndex();
      const bool valid = selected >= 0 && selected < m_list.GetItemCount();
      switch (id) {
        case IDC_RENAME:
          if (valid) Rename(std::size_t(selected));
          return true;
        case IDC_APPLY:
          if (valid) m_frame.ApplyNamedLayoutFromManager(std::size_t(selected));
          return true;
        case IDC_DELETE:
          if (valid) {
            m_frame.DeleteNamedLayout(std::size_t(selected));
            FillList();
          }
          return true;
        default:
          break;
      }
    }
    return Window::cDialog::OnCommand(id, code, sender);
  }
  bool OnNotify(tagNMHDR* header, Window::LResult* result) override {
    auto* record = reinterpret_cast<Window::cListBox::cNotify*>(header);
    // Both the window and the code must match, so notifications from other controls go to the base
    // class. A double click does the same as Apply.
    if (record && record->window == m_list.GetHandle() && record->code == Window::cListBox::kNotifyDoubleClick) {
      const std::int64_t selected = m_list.GetCurrentIndex();
      if (selected >= 0 && selected < m_list.GetItemCount())
        m_frame.ApplyNamedLayoutFromManager(std::size_t(selected));
      if (result) *result = 0;
      return true;
    }
    return Window::cDialog::OnNotify(header, result);
  }

 private:
  void Rename(std::size_t index) {
    auto* layouts = ModeLayouts();
    if (!layouts || index >= layouts->size()) return;
    cRenameConfirmDialog dialog(IDS_LAYOUT_NAME, IDS_NAME, (*layouts)[index]->name.c_str());
    if (!dialog.Run(this)) return;
    m_frame.RenameNamedLayout(index, dialog.GetName());
    // Refilling removes all the rows, and the selection with them. The index is unchanged by a
    // rename, so the same row is made current and selected again.
    FillList();
    m_list.SetCurrentItem(std::int64_t(index));
    m_list.SelectItem(std::int64_t(index), false, false);
  }
  cMainFrame& m_frame;
  Window::cListBox m_list;
};

// ---------------------------------------------------------------- full screen

bool cMainFrame::IsFullScreen() const {
  // The state is read from the window style, so no flag can fall out of step with it. WS_CAPTION
  // is made of two bits, so the whole mask is compared; a plain non-zero test would take a bare
  // border for a caption.
  return m_handle && (GetWindowLongPtrW(m_handle, GWL_STYLE) & WS_CAPTION) != WS_CAPTION;
}

void cMainFrame::ToggleFullScreen() {
  if (!m_handle) return;
  cProgramSettings* s = Settings();
  const LONG_PTR style = GetWindowLongPtrW(m_handle, GWL_STYLE);
  const LONG_PTR exStyle = GetWindowLongPtrW(m_handle, GWL_EXSTYLE);
  if ((style & WS_CAPTION) == WS_CAPTION) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    // The normal rectangle is the restored one even when the window is maximized, and showCmd
    // records which state it was in. Both are kept in the settings for the way back.
    GetWindowPlacement(m_handle, &placement);
    if (s) {
      const RECT& r = placement.rcNormalPosition;
      s->rect = cRect(r.left, r.top, r.right, r.bottom);
      s->showCmd = std::int32_t(placement.showCmd);
    }
    // The bars are hidden in a way that remembers which were showing; RestoreHiddenBars in the
    // other branch brings back just those.
    for (Window::cDockBar* row : GetRows().rows) row->HideBarsRemembered();
    SetWindowLongPtrW(m_handle, GWL_EXSTYLE, exStyle & ~LONG_PTR(WorkspaceModel::kFullScreenExStyleBits));
    SetWindowLongPtrW(m_handle, GWL_STYLE, style & ~LONG_PTR(WorkspaceModel::kFullScreenStyleBits));
    // Leaves the maximized state before the window is sized by hand to the monitor.
    ShowWindow(m_handle, SW_SHOWNORMAL);
    RECT window{};
    GetWindowRect(m_handle, &window);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromRect(&window, MONITOR_DEFAULTTONEAREST), &monitor)) {
      // Takes the whole monitor, not its work area, so the window covers the taskbar too. A second
      // monitor from 1920 to 3840 gives left 1920 and width 1920. SWP_FRAMECHANGED is needed for
      // the changed styles to take effect on the frame.
      const RECT& m = monitor.rcMonitor;
      SetWindowPos(m_handle, nullptr, m.left, m.top, m.right - m.left, m.bottom - m.top,
                   SWP_NOZORDER | SWP_FRAMECHANGED);
    }
  } else {
    SetWindowLongPtrW(m_handle, GWL_EXSTYLE, exStyle | LONG_PTR(WorkspaceModel::kFullScreenExStyleBits));
    SetWindowLongPtrW(m_handle, GWL_STYLE, style | LONG_PTR(WorkspaceModel::kFullScreenStyleBits));
    if (s)
      SetWindowPos(m_handle, nullptr, s->rect.left, s->rect.top, s->rect.Width(), s->rect.Height(),
                   SWP_NOZORDER | SWP_FRAMECHANGED);
    for (Window::cDockBar* row : GetRows().rows) row->RestoreHiddenBars();
    // The stored command maximizes the window again if it was maximized before. Without settings
    // it is shown normally, at the size it has.
    ShowWindow(m_handle, s ? s->showCmd : SW_SHOWNORMAL);
    RecalcLayout();
  }
  RedrawWindow(m_handle, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

// ---------------------------------------------------------------- DDE and the companion

bool cMainFrame::OnDDEExecute(const char16_t* command) {
  const WorkspaceModel::cDdeRequest request = WorkspaceModel::ParseDdeExecute(command);
  cMvApp* app = GetMvApp();
  if (!app) return false;
  bool done = false;
  switch (request.command) {
    case WorkspaceModel::DdeCommand::OpenFromClipboard:
      // This request counts as done whatever comes of it, and it returns before the code below
      // that brings the window to the front.
      app->NewDocumentFromClipboard();
      return true;
    case WorkspaceModel::DdeCommand::Open:
      done = ShowFileInViewFrame(Container::cWideString(request.path.c_str()));
      break;
    case WorkspaceModel::DdeCommand::Edit:
      done = app->OpenDocument(Container::cWideString(request.path.c_str())) != nullptr;
      break;
    case WorkspaceModel::DdeCommand::None:
      return false;
  }
  if (done) {
    // Only a successful open raises the window. A minimized one is restored first, and the
    // position call then changes just the stacking order and visibility.
    if (IsIconic(m_handle)) ShowWindow(m_handle, SW_RESTORE);
    SetWindowPos(m_handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  }
  return done;
}

// One flag for the whole program, handed out by reference so that callers both read and set it
// here.
bool& cMainFrame::IgnoreDdeInitiate() {
  static bool ignore = false;
  return ignore;
}

std::u16string& cMainFrame::CompanionProgramPath() {
  static std::u16string path;
  return path;
}

namespace {

// The companion program's absolute path: beside this program, else its App Paths entry.
std::u16string ResolveCompanionProgram() {
  // A path that has been set wins over both searches and is returned as it is, without checking
  // that the file exists.
  if (!cMainFrame::CompanionProgramPath().empty()) return cMainFrame::CompanionProgramPath();
  cMvApp* app = GetMvApp();
  if (app) {
    std::u16string beside(app->GetExecutableFolder().c_str());
    beside += u"\\Tollivar.exe";
    if (GetFileAttributesW(W(beside.c_str())) != INVALID_FILE_ATTRIBUTES) return beside;
  }
  // The user's own entry is tried before the machine's. The size passed leaves one character of
  // the zeroed buffer unused, so the value ends in a null.
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    wchar_t value[MAX_PATH + 1] = {};
    DWORD size = sizeof(value) - sizeof(wchar_t);
    if (RegGetValueW(root, L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Tollivar.exe", nullptr,
                     RRF_RT_REG_SZ, nullptr, value, &size) == ERROR_SUCCESS) {
      std::u16string path(reinterpret_cast<char16_t*>(value));
      // Surrounding quotes are dropped, then only a path with a drive letter is accepted: a quoted
      // C:\Apps\a.exe passes, while a bare a.exe fails and the search moves on to the next root.
      if (path.size() > 2 && path.front() == u'"' && path.back() == u'"') path = path.substr(1, path.size() - 2);
      if (path.size() > 2 && path[1] == u':') return path;
    }
  }
  return {};
}

bool SaveCapture(const Painter::cPicture& picture, const std::u16string& path, std::int32_t quality) {
  cMvApp* app = GetMvApp();
  (void)app;
  // The factory picks the file type from the path; if it has none to offer, nothing is written.
  // The options are reset to their defaults before the quality is set.
  PictureFile::cPictureFileFactory& factory = GetDocHost()->GetPictureFileFactory();
  std::unique_ptr<PictureFile::cPictureFile> file = factory.CreateFile(path.c_str());
  if (!file) return false;
  file->options = PictureFile::cPictureSaveOptions{};
  file->options.quality = quality;
  return file->Save(picture, path.c_str());
}

}  // namespace

bool cMainFrame::IsCompanionSender(Window::WindowHandle sender) {
  // Only the configured companion program, compared by its full program path.
  if (!sender || !IsWindow(sender)) return false;
  const std::u16string companion = ResolveCompanionProgram();
  // The emptiness test comes first, so when no companion was found no sender passes, whatever its
  // own path turns out to be.
  return !companion.empty() && SamePathFolded(ProcessImageOfWindow(sender), companion);
}

// Returns false while the record can still be refused: wrong marker, unreadable data, no
// application, or Cancel when the documents close. After that it returns true even if a later step
// stops the work early, as the open documents have already gone.
bool cMainFrame::OnCopyData(const tagCOPYDATASTRUCT* data) {
  if (!data || data->dwData != 0) return false;
  WorkspaceModel::cCompanionRecord record;
  if (!WorkspaceModel::ReadCompanionRecord(data->lpData, data->cbData, record)) return false;
  cMvApp* app = GetMvApp();
  if (!app) return false;
  // 1: the language, only a listed one.
  if (WorkspaceModel::IsPlainLanguageName(record.language) && FindLanguageIndex(record.language.c_str()) >= 0) {
    app->LoadLanguage(false, record.language.c_str());
    OnLanguageChanged();
  }
  // 2: the documents go only as the user agrees; Cancel ends here.
  if (!app->CloseAllDocuments(nullptr)) return false;
  // 3: the size.
  if (record.resize && record.width > 0 && record.height > 0) {
    // There is no SWP_NOMOVE, so the window also moves to the screen origin.
    SetWindowPos(m_handle, nullptr, 0, 0, record.width, record.height, SWP_NOZORDER | SWP_NOACTIVATE);
    RecalcLayout();
  }
  // 4-5: the document.
  cMvDoc* document = app->OpenDocument(Container::cWideString(record.documentPath.c_str()));
  if (!document) return true;
  // The capture below is taken from the screen, so the window asks to be in front before it is
  // painted.
  SetForegroundWindow(m_handle);
  // 6: the object, by its exact name among the top-level objects.
  if (cMvDoc* active = GetActiveDocument()) {
    for (const auto& object : active->GetScene().root.children)
      if (object && std::u16string(object->name.c_str() ? object->name.c_str() : u"") == record.objectName) {
        active->Select(object.get(), false, false);
        active->UpdateAllViews(nullptr, 0xFFFFFFFFu, nullptr);
        break;
      }
  }
  // 7: the tool.
  if (const std::int32_t tool = WorkspaceModel::CompanionToolCommand(record.toolName)) SelectTool(tool);
  // 8-9: painted, then captured.
  RedrawWindow(m_handle, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  // Each path is checked before anything is created or written for it, this one ahead of the
  // folders as well. A path that is turned down ends the work, with the document still open.
  if (!WorkspaceModel::IsSafeCapturePath(record.capturePath)) return true;
  RECT r{};
  GetWindowRect(m_handle, &r);
  Painter::cPicture capture;
  if (!PictureFile::CaptureScreenRect(PictureFile::cScreenRect{r.left, r.top, r.right, r.bottom}, capture)) return true;
  CreateDirectoryPath(record.capturePath.c_str(), true);
  if (!SaveCapture(capture, record.capturePath, record.quality)) return true;
  if (!WorkspaceModel::WritesReducedCapture(record, cPoint{capture.width, capture.height}) ||
      !WorkspaceModel::IsSafeCapturePath(record.reducedPath))
    return true;
  Painter::cPicture reduced;
  // The reduced picture is made from the capture in memory, not from the saved file, and is
  // reached only when the full one was saved. Its own save result does not change the answer.
  if (!reduced.Create32(record.reducedWidth, record.reducedHeight)) return true;
  reduced.Fill(0);  // the area average may leave a pixel's colour as it was
  reduced.StretchFrom(cRect(0, 0, reduced.width, reduced.height), capture, cRect(0, 0, capture.width, capture.height),
                      2);
  SaveCapture(reduced, record.reducedPath, record.quality);
  return true;
}

// ---------------------------------------------------------------- commands

void cMainFrame::RegisterWorkspaceCommands() {
  using Wd = Window::cWindow;
  using M = Window::cControlModifier;
  m_commands.Register(ID_WINDOW_RESET_LAYOUT, [this](std::uint32_t, std::uint32_t, Wd*) {
    ResetLayout();
    return true;
  }, nullptr);
  m_commands.Register(ID_WINDOW_DEFAULT_LAYOUT, [this](std::uint32_t, std::uint32_t, Wd*) {
    UseDefaultLayout();
    return true;
  }, nullptr);
  m_commands.Register(ID_WINDOW_NEW_LAYOUT, [this](std::uint32_t, std::uint32_t, Wd*) {
    NewLayout();
    return true;
  }, nullptr);
  m_commands.Register(ID_WINDOW_MANAGE_LAYOUTS, [this](std::uint32_t, std::uint32_t, Wd*) {
    cLayoutManageDialog dialog(*this);
    dialog.DoModal(IDD_MANAGE_LAYOUT, this);
    return true;
  }, [](M& m) {
    // Enabled only while the present mode has named layouts, so the manager does not open on an
    // empty list.
    auto* list = ModeLayouts();
    m.Enable(list && !list->empty());
    return true;
  });
  m_commands.RegisterRange(WorkspaceModel::kFirstLayoutCommand,
                           WorkspaceModel::kFirstLayoutCommand + std::uint32_t(WorkspaceModel::kMaxNamedLayouts),
                           [this](std::uint32_t id, std::uint32_t, Wd*) {
                             // The offset from the first id is the layout's index: the first id
                             // plus 2 applies the third layout. An id beyond the list's end is
                             // refused by the index check in ApplyNamedLayout.
                             ApplyNamedLayout(std::size_t(id - WorkspaceModel::kFirstLayoutCommand), false);
                             AfterLayoutApplied();
                             return true;
                           },
                           nullptr);
  m_commands.Register(ID_VIEW_FULLSCREEN, [this](std::uint32_t, std::uint32_t, Wd*) {
    ToggleFullScreen();
    return true;
  }, nullptr);
  m_commands.Register(ID_WINDOW_SWITCH, [this](std::uint32_t, std::uint32_t, Wd*) {
    SwitchWindow();
    return true;
  }, nullptr);
  // Home cannot be closed; the other single frames come through their Show operations.
  m_commands.Register(ID_WINDOW_HOME, [this](std::uint32_t, std::uint32_t, Wd*) {
    ShowHomeFrame();
    return true;
  }, nullptr);
  // The handler keeps a bare pointer to this frame, as the command lambdas above do, so it must
  // not be called after the frame is gone.
  Seams().copyData = [this](const COPYDATASTRUCT* data) { return OnCopyData(data); };
}
