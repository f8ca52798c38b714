#include <windows.h>
#include <windowsx.h>
#include <commctrl.h>

#include <algorithm>
#include <map>

#include "app/mainframe/core/tool_switch.h"
#include "app/mainframe/main_frame.h"
#include "panels/tool/tool_attr_bar.h"
#include "app/mainframe/navigation_dialog.h"

#include "app/mainframe/core/icon_strips.h"
#include "app/mainframe/core/main_frame_keys.h"
#include "app/mainframe/library_folders.h"
#include "app/mainframe/main_tool_bars.h"
#include "app/mainframe/mv_splash_window.h"
#include "app/mv_app.h"
#include "app/view_frame_wiring.h"
#include "editor/doc.h"
#include "editor/doc_host.h"
#include "editor/view/status_dialog_win.h"
#include "foundation/asl.h"
#include "foundation/data_accessor.h"
#include "foundation/text_table.h"
#include "foundation/utf.h"
#include "foundation/wide_string.h"
#include "resources/resource_ids.h"
#include "settings/program_settings.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/controls/status_bar.h"
#include "toolkit/controls/tool_bar.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/ui_text.h"
#include "toolkit/core/window_toolkit_win.h"

cMainFrame* g_mainFrame = nullptr;

namespace {


std::int32_t SkinFontHeight() {
  Skin::cSkin* skin = Skin::GetCurrentSkin();
  return skin && skin->FontHeight > 0 ? skin->FontHeight : 15;
}

AcceleratorHandle MakeAccelerators(MainFrameKeys::cAccelArray array) {
  std::vector<ACCEL> entries(array.count);
  for (std::size_t i = 0; i < array.count; ++i) {
    entries[i].fVirt = array.entries[i].flags;
    entries[i].key = array.entries[i].key;
    entries[i].cmd = array.entries[i].command;
  }
  return CreateAcceleratorTableW(entries.data(), int(entries.size()));
}

// The settings' layout block of the current mode.
cLayoutSettings* ActiveLayoutBlock() {
  cMvApp* app = GetMvApp();
  if (!app) return nullptr;
  cProgramSettings& s = app->GetSettings();
  return MainFrame::IsTabletMode() ? &s.tabletLayout : &s.layout7;
}

constexpr std::uint32_t kPanelStyle = Window::kBarCaption | Window::kBarSizableWidth | Window::kBarSizableHeight;
constexpr std::uint32_t kStripStyle = Window::kBarGripper;

// A bar that hosts one panel; until the panel arrives it shows its background.
class cPanelBar : public Window::cControlBar {};

// The queued messages every window's pre-translation passes on: paints and timers (0x0118, the
// system's own timer, blinks the caret).
bool IsPassedByEveryWindow(UINT message) { return message == WM_PAINT || message == WM_TIMER || message == 0x0118; }

}  // namespace

cMainFrame::cSeams& cMainFrame::Seams() {
  static cSeams seams;
  return seams;
}

std::map<std::uint32_t, cMainFrame::BarMaker>& cMainFrame::BarMakers() {
  static std::map<std::uint32_t, BarMaker> makers;
  return makers;
}

const std::vector<cMainFrame::cBarEntry>& cMainFrame::BarEntries() {
  // In the order of creation; the masks are the workspaces (1 home, 2 browse, 4 view,
  // 8 editing, 16 batch, 32 capture).
  static const std::vector<cBarEntry> entries = {
      {ID_VIEW_TOOLBAR, IDS_MAIN_TOOLS, 63, kStripStyle},
      {ID_VIEW_TOOL_EDIT, IDS_EDIT_TOOL, 8, kStripStyle},
      // Last in its side's row it fills the row: its pages need the height.
      {ID_VIEW_TOOL_ATTR, IDS_TOOL_OPTION, 30, kPanelStyle | Window::kBarStretchHeight},
      {ID_VIEW_BATCH_FEATURES, IDD_BATCH_FEATURE, 16, kPanelStyle},
      // Last in the right side's row it fills the row, whatever size a layout stored.
      {ID_VIEW_HIERARCHY, IDS_HIERARCHY, 14, kPanelStyle | Window::kBarStretchHeight},
      {ID_VIEW_THUMBNAIL, IDS_THUMBNAIL, 14, kPanelStyle},
      {ID_VIEW_HISTOGRAM, IDS_HISTOGRAM, 14, kPanelStyle},
      {ID_VIEW_COLOR, IDS_COLOR, 8, kPanelStyle},
      {ID_VIEW_ACTION, IDS_ACTION_LIST, 8, kPanelStyle},
      // Every workspace: screen capture shows its hints and results there too.
      {ID_VIEW_STATUS_BAR, 0, 63, Window::kBarStretchWidth},
  };
  return entries;
}

cMainFrame::cMainFrame() : m_activationToolId(ID_TOOL_SELECT) {
  // The window-list tabs live in the navigation strip, which places them; child ids
  // after the commands' blocks.
  windowListFlags = Window::kWindowListUnplaced;
  tabBarId = cNavigationDialog::kTabStripId;
  m_navigation = std::make_unique<cNavigationDialog>();
  m_tabBar = &m_navigation->GetTabs();
  firstChildId = 0xFF00;
  RegisterFrameCommands();
  RegisterFrameStates(m_commands, *this);
  RegisterMenuCommands();
  RegisterUtilityCommands();
  // One object of every registered tool and the map over them.
  ConnectToolSwitch();
}

cMainFrame::~cMainFrame() {
  Destroy();
  DestroyMenus();
  if (m_recentMenu) DestroyMenu(m_recentMenu);
  if (m_languageMenu) DestroyMenu(m_languageMenu);
  m_recentMenu = m_languageMenu = nullptr;
  if (m_menuBar.handle) DestroyMenu(m_menuBar.handle);
  m_menuBar.handle = nullptr;
  DestroyAcceleratorHandle(m_mainAccelerators);
  DestroyAcceleratorHandle(m_editingAccelerators);
  DestroyAcceleratorHandle(m_extraAccelerators);
  if (g_mainFrame == this) g_mainFrame = nullptr;
  if (GetStatusDialog() == m_statusDialog.get()) {
    SetStatusDialog(nullptr);
    SetFilterProgressDisplay(nullptr);
  }
}

// ---------------------------------------------------------------- class and creation

std::uint32_t cMainFrame::RegisterMainWindowClass() {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  if (GetClassInfoExW(instance, AsWchar(kClassName), &windowClass)) {
    // Registered earlier in this process (a second frame in the tests).
    return std::uint32_t(GetClassInfoExW(instance, AsWchar(kClassName), &windowClass));
  }
  windowClass = {};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.hInstance = instance;
  HINSTANCE language = Application::g_app ? HINSTANCE(Application::g_app->GetResourceModule().GetHandle()) : nullptr;
  auto loadIcon = [&](int size) -> HICON {
    for (HINSTANCE module : {language, instance}) {
      if (!module) continue;
      for (int id : {100, 1})
        if (HICON icon = HICON(LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, LR_DEFAULTCOLOR)))
          return icon;
    }
    return nullptr;
  };
  windowClass.hIcon = loadIcon(GetSystemMetrics(SM_CXICON));
  windowClass.hIconSm = loadIcon(16);
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hbrBackground = HBRUSH(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = AsWchar(kClassName);
  const std::uint32_t result = Window::RegisterToolkitClass(windowClass);
  // Atoms lie from 0xC000 up; anything below is the system's error code, which must
  // not pass for an atom.
  if (result < 0xC000) {
    DebugTrace(u"main window class: registration failed (%u)\n", result);
    return 0;
  }
  return result;
}

bool cMainFrame::Create(const char16_t* title, bool showSplash) {
  if (RegisterMainWindowClass() == 0) return false;
  std::uint8_t splash = showSplash ? 1 : 0;
  return Window::cWindow::Create(0, title, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, cRect(0, 0, 1100, 720), nullptr,
                                 0, &splash);
}

void cMainFrame::Destroy() {
  if (m_handle && IsWindow(m_handle)) DestroyWindow(m_handle);
  m_handle = nullptr;
}

Window::LResult cMainFrame::OnCreate(tagCREATESTRUCTW* create) {
  // 1: the frame base.
  if (cMainFrameBase::OnCreate(create) == -1) return -1;
  // 2: the splash picture over the frame; without its bitmap start-up goes on without it.
  if (create->lpCreateParams && *static_cast<const std::uint8_t*>(create->lpCreateParams)) {
    auto* splash = new cMvSplashWindow;
    splash->versionText = SplashVersionText();
    // From a successful creation on the window deletes its object.
    if (!splash->Create(this)) delete splash;
  }
  // 3: the user library folders move once to the documents folder.
  MoveUserLibraryFolders();
  // 4: the favourite sets, where the move left them.
  LoadFavorites();
  // 5: the filter table; without it the program cannot run.
  if (Seams().buildFilterTable && !Seams().buildFilterTable()) return -1;
  // 7: accelerators and the shortcut table.
  m_mainAccelerators = MakeAccelerators(MainFrameKeys::MainArray());
  SetAccelerators(MakeAccelerators(MainFrameKeys::FrameBaseArray()));
  m_editingAccelerators = MakeAccelerators(MainFrameKeys::EditingArray());
  m_extraAccelerators = MakeAccelerators(MainFrameKeys::ExtraArray());
  MainFrameKeys::FillShortcutTable(m_shortcuts);
  MainFrameKeys::FillFrameShortcutTable(m_frameShortcuts);
  // 8: the command icons of the menus and tool bars.
  m_icons.Load(MainFrameModel::IconStrips(), MainFrameModel::IconStripCount());
  // 9: the menu bar and the menus.
  m_menuBar.handle = CreateMenu();
  m_menuBar.owns = 0;
  SetMenu(m_handle, m_menuBar.handle);
  BuildMenus();
  // The shared tip exists before the first bar registers its buttons with it.
  if (m_toolTip.Create(this)) {
    SendMessageW(m_toolTip.GetHandle(), TTM_ACTIVATE, TRUE, 0);
    Window::SetSharedToolTip(&m_toolTip);
  }
  // 10-21: the bars and their panel hosts.
  CreateBars();
  // 13: the navigation strip across the top; its tab strip is the window list.
  m_navigation->Create(*this, cRect(0, 0, 160, NavigationStripHeight()), &m_icons, &m_shortcuts);
  // 25: default docking, then the stored layout of the mode.
  DockBarsDefault();
  ApplyBarLayout();
  // 27: with no child the bars are built for "no child".
  if (!GetActiveChildWindow()) {
    RebuildMenuBar(nullptr);
    RebuildMainToolBar(nullptr);
  }
  // 28: layout and states.
  RecalcLayout();
  UpdateCommandUI(this);
  // 30: tablet mode scales the handles from the font height.
  if (MainFrame::IsTabletMode()) {
    const std::int32_t side = MainFrameModel::TabletHandleSize(SkinFontHeight());
    MainFrame::SetHandleSize(cPoint{side, side});
  }
  return 0;
}

void cMainFrame::CreateBars() {
  const std::int32_t h = SkinFontHeight();
  // The right side's panels share one row: each is as wide as the widest one asks for
  // (the layers' buttons in one row).
  std::int32_t rightWidth = 0;
  // A layout block without tool attribute widths takes the bar's width for all three.
  if (cLayoutSettings* block = ActiveLayoutBlock()) {
    const cPoint& stored = block->toolAttrWidthForBrowseAndView;
    if (stored.x == 0 && stored.y == 0) {
      const std::int32_t w = MainFrameModel::ToolAttrWidth(h);
      block->toolAttrWidthForBrowseAndView = block->toolAttrWidthForEdit = block->toolAttrWidthForBatch = cPoint{w, w};
    }
  }
  for (const cBarEntry& entry : BarEntries()) {
    std::unique_ptr<Window::cControlBar> bar;
    if (entry.id == ID_VIEW_TOOLBAR) {
      // The main tool bar: buttons 3/2 h square; one button sets its height until the
      // active child's set replaces it.
      auto tools = std::make_unique<cMainToolBar>();
      const Window::cToolWindow::cButtonSet* none = nullptr;
      if (!tools->Create(this, GetUITextOrEmpty(std::int32_t(entry.captionId)),
                         WS_CHILD | WS_CLIPSIBLINGS | entry.style, 0, entry.id, none, &m_shortcuts))
        continue;
      m_mainToolBar = tools.get();
      tools->GetToolWindow().Buttons().iconSet = &m_icons;
      tools->GetToolWindow().SetButtonSize(cPoint{3 * h / 2, 3 * h / 2});
      tools->GetToolWindow().AddButton(ID_APP_ABOUT, ID_APP_ABOUT);
      tools->GetToolWindow().RecalcLayout();
      const cPoint natural = tools->CalcSize(cPoint{10 * h, 0}, true, false, false);
      tools->dockedSize = cPoint{10 * h, natural.y};
      tools->nominalSize = tools->dockedSize;
      tools->floatingRect = cRect(0, 0, 10 * h, natural.y);
      tools->modes = entry.modes;
      tools->visibleModes = entry.modes;
      tools->frame = this;
      m_bars.push_back(std::move(tools));
      continue;
    }
    if (entry.id == ID_VIEW_STATUS_BAR) {
      auto status = std::make_unique<Window::cStatusBar>();
      m_statusBar = status.get();
      bar = std::move(status);
    } else {
      const auto maker = BarMakers().find(entry.id);
      if (maker != BarMakers().end() && maker->second) bar = maker->second();
      if (!bar) bar = std::make_unique<cPanelBar>();
    }
    cPoint size{16 * h, 9 * h};
    if (entry.id == ID_VIEW_TOOLBAR) size = cPoint{10 * h, 3 * h / 2 + 8};
    if (entry.id == ID_VIEW_TOOL_EDIT) size = cPoint{2 * (3 * h / 2) + 8, 20 * h};
    if (entry.id == ID_VIEW_TOOL_ATTR) size = cPoint{MainFrameModel::ToolAttrWidth(h), 20 * h};
    // The feature list's own height (15h, all nine features) under the bar's caption.
    if (entry.id == ID_VIEW_BATCH_FEATURES) size = cPoint{10 * h, 15 * h};
    // The history panel starts as a short list of about four rows; the row leaves the rest
    // to the layers.
    if (entry.id == ID_VIEW_ACTION) size = cPoint{16 * h, 4 * h + 8};
    // The colour page's own height (8h + 64) under the bar's caption.
    if (entry.id == ID_VIEW_COLOR) size = cPoint{16 * h, 10 * h + 64};
    if (entry.id == ID_VIEW_STATUS_BAR) size = cPoint{10 * h, Window::SkinIconSize(h) + 10};
    bar->floatingRect = cRect(0, 0, size.x, size.y);
    bar->frame = this;
    const char16_t* caption = entry.captionId ? GetUITextOrEmpty(std::int32_t(entry.captionId)) : u"";
    // A bar that cannot be made is left out; the frame goes on without it.
    if (!bar->Create(0, caption, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | entry.style, cRect(0, 0, size.x, size.y),
                     m_handle, entry.id, nullptr)) {
      if (bar.get() == m_statusBar) m_statusBar = nullptr;
      continue;
    }
    // The history bar is sized from its panel, under the bar's caption.
    if (entry.id == ID_VIEW_ACTION || entry.id == ID_VIEW_BATCH_FEATURES) size.y += bar->PartsSize().y;
    if (entry.id == ID_VIEW_HIERARCHY || entry.id == ID_VIEW_THUMBNAIL || entry.id == ID_VIEW_HISTOGRAM ||
        entry.id == ID_VIEW_COLOR || entry.id == ID_VIEW_ACTION) {
      rightWidth = std::max({rightWidth, size.x, bar->nominalSize.x});
      size.x = rightWidth;
      bar->floatingRect.right = bar->floatingRect.left + size.x;
    }
    // The bar's creation resets these.
    bar->dockedSize = size;
    bar->nominalSize = size;
    bar->modes = entry.modes;
    bar->visibleModes = entry.modes;
    m_bars.push_back(std::move(bar));
  }
  CreateStatusReadouts();
  // Ctrl+F1 style tips and the bars' texts.
  UpdateTexts();
}

void cMainFrame::CreateStatusReadouts() {
  if (!m_statusBar || !m_statusBar->GetHandle()) return;
  auto dialog = std::make_unique<cStatusDialog>();
  if (!dialog->Create(*m_statusBar)) return;
  m_statusDialog = std::move(dialog);
  SetStatusDialog(m_statusDialog.get());
  m_statusBar->RecalcLayout();
  ToolPanels().statusMode = [](std::int32_t mode) {
    if (cStatusDialog* status = GetStatusDialog()) status->SetMode(mode);
  };
  static cStatusProgressDisplay progress;
  SetFilterProgressDisplay(&progress);
}

Window::cControlBar* cMainFrame::GetBar(std::uint32_t id) const {
  for (const auto& bar : m_bars)
    if (bar->GetHandle() && std::uint32_t(GetDlgCtrlID(bar->GetHandle())) == id) return bar.get();
  return nullptr;
}

void cMainFrame::DockBarsDefault() {
  using namespace Window;
  auto dockOnSide = [&](std::uint32_t id, std::uint32_t side) {
    // Each row inside the ones docked before, so the first named is the outermost.
    if (cControlBar* bar = GetBar(id)) DockBarInnermost(bar, side, false);
  };
  dockOnSide(ID_VIEW_TOOLBAR, kDockTop);
  dockOnSide(ID_VIEW_STATUS_BAR, kDockBottom);
  dockOnSide(ID_VIEW_TOOL_EDIT, kDockLeft);
  dockOnSide(ID_VIEW_BATCH_FEATURES, kDockLeft);
  dockOnSide(ID_VIEW_TOOL_ATTR, kDockLeft);
  dockOnSide(ID_VIEW_THUMBNAIL, kDockRight);
  // The right side's panels share the thumbnail bar's row, each after the one before.
  cControlBar* previous = GetBar(ID_VIEW_THUMBNAIL);
  for (std::uint32_t id : {ID_VIEW_HISTOGRAM, ID_VIEW_COLOR, ID_VIEW_ACTION, ID_VIEW_HIERARCHY}) {
    cControlBar* bar = GetBar(id);
    if (!bar) continue;
    const std::size_t row = previous ? GetRows().FindRowIndex(previous) : GetRows().size();
    if (previous && row < GetRows().size())
      DockBarAt(bar, row, previous, false);
    else
      DockBarInnermost(bar, kDockRight, false);
    previous = bar;
  }
  for (const auto& bar : m_bars) bar->visibleModes = bar->modes;
  const std::uint32_t workspace = GetLayoutMode() == 0xFFFFFFFFu ? 8u : GetLayoutMode();
  for (std::uint32_t id : {ID_VIEW_ACTION, ID_VIEW_HISTOGRAM})
    if (cControlBar* bar = GetBar(id)) bar->visibleModes &= ~workspace;
  for (std::uint32_t id : {ID_VIEW_TOOL_ATTR, ID_VIEW_HIERARCHY, ID_VIEW_THUMBNAIL})
    if (cControlBar* bar = GetBar(id)) bar->visibleModes &= ~4u;
  if (cControlBar* bar = GetBar(ID_VIEW_HISTOGRAM)) bar->visibleModes &= ~(4u | 8u);
  for (cDockBar* row : GetRows().rows) row->size = row->CalcSize();
  SetLayoutMode(workspace);
  RecalcLayout();
}

void cMainFrame::StoreBarLayout() {
  cMvApp* app = GetMvApp();
  if (!app || !m_handle) return;
  cProgramSettings& s = app->GetSettings();
  cLayoutSettings* target = nullptr;
  auto& list = MainFrame::IsTabletMode() ? s.tabletLayouts : s.layouts;
  if (s.currentLayout == -1) {
    target = MainFrame::IsTabletMode() ? &s.tabletLayout : &s.layout7;
  } else if (s.currentLayout >= 0 && std::size_t(s.currentLayout) < list.size()) {
    target = list[std::size_t(s.currentLayout)].get();
  } else {
    s.currentLayout = -1;
    return;
  }
  if (auto docks = CollectDocks()) target->docks = docks;
}

void cMainFrame::ApplyBarLayout() {
  ++m_layoutApplies;
  cMvApp* app = GetMvApp();
  if (!app || !m_handle) return;
  cProgramSettings& s = app->GetSettings();
  const bool tablet = MainFrame::IsTabletMode();
  if (s.currentLayout != -1) {
    // A named layout of the mode: on the desktop as the menu applies it (without the
    // store); in tablet mode only when the index names one and it applies.
    const auto& list = tablet ? s.tabletLayouts : s.layouts;
    if (s.currentLayout >= 0 && std::uint64_t(s.currentLayout) < list.size())
      ApplyNamedLayout(std::size_t(s.currentLayout), true);
    AfterLayoutApplied();
    return;
  }
  cLayoutSettings& block = tablet ? s.tabletLayout : s.layout7;
  const bool applied = block.docks && ApplyDocks(block.docks, !tablet);
  if (!applied && block.docks) {
    ClearDockBars();
    DockBarsDefault();
  }
  AfterLayoutApplied();
}

// ---------------------------------------------------------------- layout and texts

std::int32_t cMainFrame::NavigationStripHeight() const {
  return MainFrameModel::NavigationStripHeight(SkinFontHeight(), MainFrame::IsTabletMode());
}

void cMainFrame::GetDockArea(cRect& area) {
  cMainFrameBase::GetDockArea(area);
  // The strip's own visibility: while a tab click switches children the frame's redraw is
  // off, which clears the frame's visible bit, and the bars would move over the strip.
  if (m_navigation && m_navigation->GetHandle() && (GetWindowLongPtrW(m_navigation->GetHandle(), GWL_STYLE) & WS_VISIBLE))
    area.top = std::min(area.top + NavigationStripHeight(), area.bottom);
}

void cMainFrame::RecalcLayout() {
  if (!m_handle) return;
  if (m_navigation && m_navigation->GetHandle()) {
    RECT client{};
    GetClientRect(m_handle, &client);
    // A move, even to the same place, makes the system erase and repaint every pending
    // frame area at once (the menu bar among them): only a real change moves it.
    m_navigation->MoveTo(cRect(0, 0, client.right, NavigationStripHeight()));
  }
  UpdateCommandUI(this);
  cMainFrameBase::RecalcLayout();
}

void cMainFrame::UpdateTexts() {
  for (const cBarEntry& entry : BarEntries())
    if (Window::cControlBar* bar = GetBar(entry.id))
      if (entry.captionId) SetWindowTextW(bar->GetHandle(), AsWchar(GetUITextOrEmpty(std::int32_t(entry.captionId))));
  // The tool options bar names the page it shows.
  if (auto* tools = dynamic_cast<cToolAttrBar*>(GetBar(ID_VIEW_TOOL_ATTR))) tools->UpdateCaption();
}

void cMainFrame::OnSize(std::uint32_t type, int width, int height) {
  if (type == SIZE_MINIMIZED) return;
  cMainFrameBase::OnSize(type, width, height);
  // Every pending repaint at once, so the bars never show a half-drawn state.
  RedrawWindow(m_handle, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

namespace {

// The workspace (the bars' layout mode) of a kind of child.
std::uint32_t WorkspaceOf(ChildKind kind) {
  switch (kind) {
    case ChildKind::Home: return 1;
    case ChildKind::Browse: return 2;
    case ChildKind::View: return 4;
    case ChildKind::Batch: return 16;
    case ChildKind::Capture: return 32;
    case ChildKind::Editing:
    case ChildKind::None:  // no child yet: the editing bars, where work starts
    case ChildKind::Other: return 8;
  }
  return 8;
}

}  // namespace

void cMainFrame::FollowActiveChild(Window::cWindow* child) {
  if (!m_handle || m_closing) return;
  // The client is in the middle of changing the bar (a maximised child's items).
  RequestMenuBarRebuild();
  RebuildMainToolBar(child);
  const ChildKind kind = GetChildKind(child);
  if (kind != ChildKind::Other && WorkspaceOf(kind) != GetLayoutMode()) SwitchWorkspace(WorkspaceOf(kind));
  if (m_navigation) m_navigation->RebuildButtons(kind);
  UpdateCommandUI(this);
}

void cMainFrame::OnChildActivated(Window::cWindow* child) {
  cMainFrameBase::OnChildActivated(child);
  NoteActiveChild(child);
  FollowActiveChild(child);
}

void cMainFrame::OnChildDestroyed(Window::cWindow* child) {
  cMainFrameBase::OnChildDestroyed(child);
  ForgetChildFrame(child);
  Window::cWindow* active = GetActiveChild();
  if (active == child) active = nullptr;
  FollowActiveChild(active);
}

// ---------------------------------------------------------------- menus

Window::MenuHandle cMainFrame::GetTopLevelSubMenu(std::int32_t position) const {
  if (!m_template.handle) return nullptr;
  MENUITEMINFOW first{};
  first.cbSize = sizeof first;
  first.fMask = MIIM_FTYPE;
  if (GetMenuItemInfoW(m_template.handle, 0, TRUE, &first) && (first.fType & MFT_BITMAP)) ++position;
  return GetSubMenu(m_template.handle, position);
}

namespace {

// The item pictures of a menu tree by command (the first of each); the menu does not
// own them, so a reloaded template takes them over instead of drawing them again.
void CollectItemImages(HMENU menu, std::map<UINT, HBITMAP>& images) {
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_BITMAP;
    if (!GetMenuItemInfoW(menu, UINT(i), TRUE, &item)) continue;
    if (item.hSubMenu) CollectItemImages(item.hSubMenu, images);
    else if (item.hbmpItem && item.wID) images.emplace(item.wID, item.hbmpItem);
  }
}

void ApplyItemImages(HMENU menu, const std::map<UINT, HBITMAP>& images) {
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_ID | MIIM_SUBMENU;
    if (!GetMenuItemInfoW(menu, UINT(i), TRUE, &item)) continue;
    if (item.hSubMenu) {
      ApplyItemImages(item.hSubMenu, images);
      continue;
    }
    const auto found = images.find(item.wID);
    if (found == images.end()) continue;
    MENUITEMINFOW picture{};
    picture.cbSize = sizeof picture;
    picture.fMask = MIIM_BITMAP;
    picture.hbmpItem = found->second;
    SetMenuItemInfoW(menu, UINT(i), TRUE, &picture);
  }
}

}  // namespace

// The caption of the recent-file pop-up's item: the menu part with the key text.
bool RecentFileCaption(const cAcceleratorTable& keys, Container::cWideString& caption) {
  if (!GetUITextWithShortcut(ID_FILE_OPEN_RECENT, caption, &keys) || caption.GetLength() == 0) return false;
  const std::u16string whole = caption.c_str() ? caption.c_str() : u"";
  const std::size_t bar = whole.find(u'|');
  if (bar != std::u16string::npos) {
    const std::size_t tab = whole.find(u'\t', bar);
    caption.Assign((whole.substr(0, bar) + (tab != std::u16string::npos ? whole.substr(tab) : u"")).c_str());
  }
  return true;
}

bool cMainFrame::BuildMenus() {
  // A language change reloads the template for its texts; the pictures stay the same.
  std::map<UINT, HBITMAP> images;
  if (m_template.handle) CollectItemImages(m_template.handle, images);
  DestroyMenus();
  Window::cMenu loaded(nullptr, true);
  if (!loaded.Load(100, images.empty() ? &m_icons : nullptr, g_language, &m_shortcuts, &m_menuNumbers)) return false;
  if (!images.empty()) ApplyItemImages(loaded.handle, images);
  m_template.handle = loaded.handle;
  m_template.owns = 1;
  loaded.handle = nullptr;
  // The one recent-file pop-up stands in for every recent-file item of the pop-ups.
  if (!m_recentMenu) {
    m_recentMenu = CreatePopupMenu();
    AppendMenuW(m_recentMenu, MF_STRING, ID_FILE_MRU_FILES, L"");
  }
  Container::cWideString recentCaption;
  const bool haveRecentCaption = RecentFileCaption(m_shortcuts, recentCaption);
  for (int position = 0; position < GetMenuItemCount(m_template.handle); ++position) {
    HMENU popup = GetSubMenu(m_template.handle, position);
    if (!popup) continue;
    for (int i = GetMenuItemCount(popup) - 1; i >= 0; --i) {
      if (GetSubMenu(popup, i) || GetMenuItemID(popup, i) != ID_FILE_MRU_FILES) continue;
      DeleteMenu(popup, UINT(i), MF_BYPOSITION);
      if (haveRecentCaption)
        InsertMenuW(popup, UINT(i), MF_BYPOSITION | MF_POPUP | MF_STRING, UINT_PTR(m_recentMenu),
                    AsWchar(recentCaption.c_str()));
    }
  }
  FillLanguageMenu();
  // Items the product does not offer.
  for (int position = 0; position < GetMenuItemCount(m_template.handle); ++position) {
    HMENU popup = GetSubMenu(m_template.handle, position);
    if (!popup) continue;
    for (int i = 0; i < GetMenuItemCount(popup); ++i)
      if (HMENU sub = GetSubMenu(popup, i))
        if (GetMenuState(sub, ID_TOOL_SELECT, MF_BYCOMMAND) != 0xFFFFFFFFu) DeleteMenu(sub, ID_TOOL_WARP, MF_BYCOMMAND);
  }
  if (HMENU file = GetTopLevelSubMenu(MainFrameModel::kFile)) DeleteMenu(file, ID_UPLOAD_FACEBOOK, MF_BYCOMMAND);
  while (GetMenuItemCount(m_template.handle) > MainFrameModel::kTemplatePopups)
    DeleteMenu(m_template.handle, MainFrameModel::kTemplatePopups, MF_BYPOSITION);
  // Only pop-ups still in the template keep their numbers: a pop-up made later may
  // take a destroyed one's handle.
  {
    Window::cSubMenuNumbers kept;
    std::vector<HMENU> open{m_template.handle};
    while (!open.empty()) {
      HMENU menu = open.back();
      open.pop_back();
      for (int i = 0; i < GetMenuItemCount(menu); ++i)
        if (HMENU sub = GetSubMenu(menu, i)) {
          const auto found = m_menuNumbers.find(sub);
          if (found == m_menuNumbers.end() || kept.count(sub)) continue;
          kept.insert(*found);
          open.push_back(sub);
        }
    }
    m_menuNumbers.swap(kept);
  }
  // The bar is the MDI client's frame menu, with the Window pop-up listing the children.
  if (m_handle && m_menuBar.handle) {
    // Once the bar is the frame's menu only the window-list pop-up changes: setting the
    // frame menu again would lay the whole frame out.
    const bool barIsFrameMenu = GetMenu(m_handle) == m_menuBar.handle && m_menuBarSetOnClient;
    if (m_client.GetHandle())
      SendMessageW(m_client.GetHandle(), WM_MDISETMENU, barIsFrameMenu ? 0 : WPARAM(m_menuBar.handle),
                   LPARAM(GetTopLevelSubMenu(MainFrameModel::kWindow)));
    m_menuBarSetOnClient = m_client.GetHandle() != nullptr;
    if (!m_menuBarDrawDeferred) DrawMenuBar(m_handle);
  }
  RefillRecentFileMenu();
  BuildFilterMenu();
  BuildLayoutMenu();
  if (m_newVersionAnnounced) AddNewVersionMenu();
  return true;
}

void cMainFrame::DestroyMenus() {
  if (!m_template.handle) return;
  // The menu bar borrows the template's pop-ups: take them out before they go. A
  // maximised child's items (its system menu and buttons) are the client's and stay.
  std::vector<HMENU> borrowed;
  for (int i = 0; i < GetMenuItemCount(m_template.handle); ++i)
    if (HMENU popup = GetSubMenu(m_template.handle, i)) borrowed.push_back(popup);
  if (m_menuBar.handle)
    for (int i = GetMenuItemCount(m_menuBar.handle) - 1; i >= 0; --i)
      if (std::find(borrowed.begin(), borrowed.end(), GetSubMenu(m_menuBar.handle, i)) != borrowed.end())
        RemoveMenu(m_menuBar.handle, i, MF_BYPOSITION);
  // The recent-file pop-up outlives the template.
  if (m_recentMenu)
    for (HMENU popup : borrowed)
      for (int i = GetMenuItemCount(popup) - 1; i >= 0; --i)
        if (GetSubMenu(popup, i) == m_recentMenu) RemoveMenu(popup, UINT(i), MF_BYPOSITION);
  DestroyMenu(m_template.handle);
  m_template.handle = nullptr;
  m_menuNumbers.clear();
  m_filterGroupMenus.clear();
}

void cMainFrame::RebuildMenuBar(Window::cWindow* activeChild) {
  if (!m_menuBar.handle) return;
  HMENU bar = m_menuBar.handle;
  HMENU childSystemMenu = activeChild ? GetSystemMenu(activeChild->GetHandle(), FALSE) : nullptr;
  // A maximised child's items stay where the client put them: its system menu first
  // (a bitmap pop-up) and its minimise, restore and close buttons last (right-justified
  // bitmap or owner-drawn items). Everything else goes.
  for (int i = GetMenuItemCount(bar) - 1; i >= 0; --i) {
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_FTYPE | MIIM_SUBMENU | MIIM_ID;
    if (!GetMenuItemInfoW(bar, UINT(i), TRUE, &item)) continue;
    const bool childButton = !item.hSubMenu && (item.fType & MFT_RIGHTJUSTIFY) &&
                             ((item.fType & MFT_OWNERDRAW) || item.wID == SC_CLOSE || item.wID == SC_RESTORE ||
                              item.wID == SC_MINIMIZE);
    const bool childMenu = childSystemMenu && item.hSubMenu == childSystemMenu;
    if (childButton || childMenu) continue;
    RemoveMenu(bar, UINT(i), MF_BYPOSITION);
  }
  int insertAt = 0;
  if (childSystemMenu && GetMenuItemCount(bar) > 0 && GetSubMenu(bar, 0) == childSystemMenu) insertAt = 1;
  const ChildKind kind = GetChildKind(activeChild);
  for (const MainFrameModel::cMenuBarItem& item : MainFrameModel::MenuBarFor(kind)) {
    HMENU popup = GetTopLevelSubMenu(item.position);
    if (!popup) continue;
    Container::cWideString caption;
    GetUIText(std::int32_t(item.captionId), caption);
    InsertMenuW(bar, UINT(insertAt++), MF_BYPOSITION | MF_POPUP | MF_STRING, UINT_PTR(popup),
                AsWchar(caption.c_str()));
  }
  // The new-version pop-up follows Help on every bar that has Help.
  if (kind != ChildKind::Other && m_template.handle &&
      GetMenuItemCount(m_template.handle) > MainFrameModel::kTemplatePopups)
    if (HMENU popup = GetTopLevelSubMenu(MainFrameModel::kTemplatePopups)) {
      Container::cWideString caption;
      GetUIText(IDS_NEW_VERSION_AVAILABLE, caption);
      InsertMenuW(bar, UINT(insertAt++), MF_BYPOSITION | MF_POPUP | MF_STRING, UINT_PTR(popup),
                  AsWchar(caption.c_str()));
    }
  if (m_client.GetHandle()) SendMessageW(m_client.GetHandle(), WM_MDIREFRESHMENU, 0, 0);
  DrawGreyedChildClose();
  SkinMenuBar();
  if (m_handle) DrawMenuBar(m_handle);
}

void cMainFrame::RebuildMainToolBar(Window::cWindow* activeChild) {
  m_mainToolBarPlan = MainFrameModel::MainToolBarFor(GetChildKind(activeChild), GetCurrentToolId(), false);
  // The zoom box stays shown when the new set hosts it too.
  cMvZoomComboBox* zoomBox = nullptr;
  bool zoomBoxShown = false;
  if (m_mainToolBar && m_mainToolBar->GetHandle()) {
    Window::cToolWindow& tools = m_mainToolBar->GetToolWindow();
    // The tips name the keys that work beside the buttons: the browse window's list
    // translates no editing key (its F5 is Refresh).
    tools.SetAccelerators(GetChildKind(activeChild) == ChildKind::Browse ? &m_frameShortcuts : &m_shortcuts);
    for (const MainFrameModel::cToolButtonPlan& plan : m_mainToolBarPlan)
      if (plan.zoomBox) zoomBox = GetZoomBox();
    zoomBoxShown = zoomBox && zoomBox->GetHandle() && (GetWindowLongW(zoomBox->GetHandle(), GWL_STYLE) & WS_VISIBLE);
    tools.RemoveAllButtons(tools.Buttons(), zoomBoxShown ? zoomBox : nullptr);
    // Added quietly: the bar's layout below tells the tip of them all once and repaints,
    // where each loud add tells the tip of every button again.
    for (const MainFrameModel::cToolButtonPlan& plan : m_mainToolBarPlan) {
      if (plan.zoomBox) {
        if (cMvZoomComboBox* box = GetZoomBox()) {
          tools.AddControlButtonToGroup(tools.Buttons(), box);
          if (!zoomBoxShown) ShowWindow(box->GetHandle(), SW_SHOWNA);
        }
        continue;
      }
      if (plan.group.empty()) {
        tools.AddButtonToGroup(tools.Buttons(), plan.command, plan.command);
        continue;
      }
      Window::cToolButton* group = tools.AddSubGroupButton(tools.Buttons(), plan.command, plan.command, false);
      for (std::int32_t command : plan.group) tools.AddButtonToGroup(*group->subGroup, command, command);
    }
  }
  FitMainToolBar();
}

void cMainFrame::RetextMainToolBar(Window::cWindow* activeChild) {
  const std::vector<MainFrameModel::cToolButtonPlan> plan =
      MainFrameModel::MainToolBarFor(GetChildKind(activeChild), GetCurrentToolId(), false);
  const auto same = [](const MainFrameModel::cToolButtonPlan& a, const MainFrameModel::cToolButtonPlan& b) {
    return a.command == b.command && a.group == b.group && a.showText == b.showText && a.zoomBox == b.zoomBox &&
           a.widthInFontHeights == b.widthInFontHeights;
  };
  if (!std::equal(plan.begin(), plan.end(), m_mainToolBarPlan.begin(), m_mainToolBarPlan.end(), same)) {
    RebuildMainToolBar(activeChild);
    return;
  }
  // The same buttons, measured again with their new texts by the text walk: only the
  // bar's length may follow them, and the layout repaints only what changed.
  FitMainToolBar();
}

void cMainFrame::FitMainToolBar() {
  if (m_mainToolBar && m_mainToolBar->GetHandle()) {
    // The docked bar takes the new buttons' length; its size was taken when it docked.
    const bool vertical = (m_mainToolBar->GetBarStyle() & Window::kBarVertical) != 0;
    const cPoint before = m_mainToolBar->dockedSize;
    Window::cDockBar* row = FindDockBar(m_mainToolBar);
    const cPoint thickness = row ? row->GetThickness() : cPoint{};
    m_mainToolBar->dockedSize = m_mainToolBar->CalcSize(cPoint{}, true, true, vertical);
    // The same length leaves the frame as it is; a new length in a row of the same
    // thickness moves only that row's bars, and the bar is laid out once, by its new
    // size (the others keep their buttons and tips). Laying the whole frame out would
    // lay out every bar and panel again, on every tool switch.
    const cPoint after = m_mainToolBar->dockedSize;
    const cPoint now = row ? row->GetThickness() : cPoint{};
    // A shorter bar cuts off what stands past its new end: the hosted controls (the zoom
    // box) move first, inside the old length, and keep their pixels.
    if (after.x < before.x || after.y < before.y) m_mainToolBar->PlaceHostedControlsFor(after);
    if (!m_handle || (after.x == before.x && after.y == before.y)) {
      m_mainToolBar->RecalcLayout();
    } else if (row && now.x == thickness.x && now.y == thickness.y) {
      // A hidden bar gets no place in the row.
      if (!IsWindowVisible(m_mainToolBar->GetHandle())) m_mainToolBar->RecalcLayout();
      row->LayoutAfterChange(m_mainToolBar);
    } else {
      m_mainToolBar->RecalcLayout();
      cMainFrameBase::RecalcLayout();
    }
  }
  // The menu bar is not redrawn: the tool bar's buttons change nothing in it, and under
  // Wine a redrawn menu bar repaints the frame with every window in it. A new menu bar
  // (another active child, another language) is drawn where it is built.
}

// ---------------------------------------------------------------- children and state source

Window::cWindow* cMainFrame::GetActiveChildWindow() const { return GetActiveChild(); }

ChildKind cMainFrame::GetChildKind(Window::cWindow* child) const {
  if (!child) return ChildKind::None;
  return Seams().childKind ? Seams().childKind(child) : ChildKind::Other;
}

cToolModes cMainFrame::ToolModes() const { return Seams().toolModes ? Seams().toolModes() : cToolModes{}; }
bool cMainFrame::HasActiveDocument() const { return Seams().hasActiveDocument && Seams().hasActiveDocument(); }
bool cMainFrame::ActiveDocumentHasRegion() const {
  return Seams().activeDocumentHasRegion && Seams().activeDocumentHasRegion();
}
ChildKind cMainFrame::ActiveChildKind() const { return GetChildKind(GetActiveChildWindow()); }
bool cMainFrame::HasCaption() const {
  return m_handle && (GetWindowLongPtrW(m_handle, GWL_STYLE) & WS_CAPTION) == WS_CAPTION;
}
bool cMainFrame::TabletMode() const { return MainFrame::IsTabletMode(); }
std::int64_t cMainFrame::CurrentLayout() const {
  cMvApp* app = GetMvApp();
  return app ? app->GetSettings().currentLayout : -1;
}
std::size_t cMainFrame::StoredLayoutCount() const {
  cMvApp* app = GetMvApp();
  if (!app) return 0;
  return MainFrame::IsTabletMode() ? app->GetSettings().tabletLayouts.size() : app->GetSettings().layouts.size();
}
bool cMainFrame::UseSystemLanguage() const {
  cMvApp* app = GetMvApp();
  return app && app->GetSettings().useSystemDisplayLanguage;
}
cChildCounts cMainFrame::ChildCounts() const {
  cChildCounts counts;
  HWND client = const_cast<cMainFrame*>(this)->GetClient().GetHandle();
  if (!client) return counts;
  Window::cWindow* active = GetActiveChildWindow();
  for (HWND child = GetWindow(client, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    Window::cWindow* object = Window::cWindow::FromHandle(child);
    // Owned windows in the client are no MDI children (icon titles and the like).
    if (!object || GetWindow(child, GW_OWNER)) continue;
    ++counts.all;
    if (IsIconic(child)) ++counts.iconic;
    if (GetChildKind(object) == ChildKind::Home) continue;
    ++counts.closable;
    if (object == active) counts.activeClosable = true;
  }
  return counts;
}

// ---------------------------------------------------------------- routing

namespace {

// A plain text box with the focus (the browser's path box, a batch page's name boxes)
// keeps its own editing keys: select all, copy, cut, paste and undo, which the
// shortcuts would otherwise take for the document or the browsed files.
bool PlainTextBoxKeepsKey(const tagMSG* message) {
  if (!message || (message->message != WM_KEYDOWN && message->message != WM_KEYUP)) return false;
  HWND focus = GetFocus();
  if (!focus || focus != message->hwnd || Window::cWindow::FromHandle(focus)) return false;
  wchar_t name[16] = {};
  if (!GetClassNameW(focus, name, 16) || lstrcmpiW(name, L"Edit") != 0) return false;
  const bool control = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
  if (GetKeyState(VK_MENU) < 0) return false;
  switch (message->wParam) {
    case 'A':
    case 'C':
    case 'V':
    case 'X':
    case 'Z': return control && !shift;
    case VK_INSERT: return control != shift;
    case VK_DELETE: return shift && !control;
    default: return false;
  }
}

}  // namespace

bool cMainFrame::PreTranslateMessage(tagMSG* message) {
  // No window takes a paint or a timer here (a dialog's IsDialogMessage would only dispatch
  // it as the loop does), and the walk over every bar's windows costs a server call a step
  // under Wine: a switch's dozen paints each walked them.
  if (message && IsPassedByEveryWindow(message->message)) return false;
  if (PlainTextBoxKeepsKey(message)) return false;
  // An open preset drop-down takes its keys before the shortcuts: Delete, Insert and "+"
  // there are its commands, not the document's.
  if (message && message->message >= WM_KEYFIRST && message->message <= WM_KEYLAST && m_openPresetDropDown &&
      m_openPresetDropDown->GetHandle() && IsWindowVisible(m_openPresetDropDown->GetHandle()) &&
      m_openPresetDropDown->PreTranslateMessage(message))
    return true;
  // 1: the main accelerators.
  if (TranslateAcceleratorMessage(m_mainAccelerators, m_handle, message)) return true;
  // 2-4: the colour dialog, the tool colour pop-up and an open preset drop-down, while shown.
  for (Window::cWindow* window : {m_colorDialog, m_toolColorPopup, m_openPresetDropDown})
    if (window && window->GetHandle() && IsWindowVisible(window->GetHandle()) && window->PreTranslateMessage(message))
      return true;
  // 5: the current tool.
  if (Seams().toolPreTranslate && Seams().toolPreTranslate(message)) return true;
  // 6: the frame base: its accelerators, the active child, the bars.
  if (cMainFrameBase::PreTranslateMessage(message)) return true;
  return RouteMouseWheel(message);
}

bool cMainFrame::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  cCommandChain chain;
  chain.child = [this](std::uint32_t i, std::uint32_t c, Window::cWindow* s) {
    return cMainFrameBase::OnCommand(i, c, s);
  };
  chain.frame = [this](std::uint32_t i, std::uint32_t c, Window::cWindow* s) { return ExecuteCommand(i, c, s); };
  chain.app = [](std::uint32_t i, std::uint32_t c, Window::cWindow* s) {
    cMvApp* app = GetMvApp();
    return app && app->OnCommand(i, c, s);
  };
  chain.refresh = [this] { UpdateCommandUI(this); };
  return RouteCommand(chain, id, code, sender);
}

bool cMainFrame::ExecuteCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  return m_commands.Run(id, code, sender);
}

cMainFrame::cCommandStateBatch::cCommandStateBatch(cMainFrame& frame, bool routeRefreshes)
    : m_frame(frame), m_routeRefreshes(routeRefreshes) {
  ++m_frame.m_stateBatches;
}

cMainFrame::cCommandStateBatch::~cCommandStateBatch() {
  if (m_routeRefreshes) m_frame.m_statesAsked = false;
  if (--m_frame.m_stateBatches > 0 || !m_frame.m_statesAsked) return;
  m_frame.m_statesAsked = false;
  m_frame.UpdateCommandUI(&m_frame);
}

void cMainFrame::UpdateCommandUI(Window::cWindow* target) {
  // A closing window shows no more states.
  if (!m_handle || m_closing) return;
  if (m_stateBatches > 0 && target == this) {
    m_statesAsked = true;
    return;
  }
  // A tool switch's share: every refresh the switch brings, the route's after it too.
  cHookClock clock(kClockSwitchCommands);
  ++m_commandRefreshes;
  Window::cStateRefreshScope refresh;
  // The visible bars, then the active child, against the target.
  for (const auto& bar : m_bars)
    if (bar->GetHandle() && IsWindowVisible(bar->GetHandle())) bar->UpdateControlStates(target);
  if (Window::cWindow* child = GetActiveChildWindow()) child->UpdateControlStates(child);
  if (m_navigation && m_navigation->GetHandle()) m_navigation->UpdateControlStates(target);
}

bool cMainFrame::OnUpdateControl(Window::cControlModifier* modifier) {
  if (!modifier) return false;
  cStateChain chain;
  chain.base = [this](Window::cControlModifier& m) { return cMainFrameBase::OnUpdateControl(&m); };
  chain.frame = [this](Window::cControlModifier& m) { return UpdateControlState(m); };
  chain.app = [](Window::cControlModifier& m) {
    cMvApp* app = GetMvApp();
    return app && app->OnUpdateControl(&m);
  };
  chain.runs = [this](std::uint32_t id) {
    cMvApp* app = GetMvApp();
    return m_commands.HasCommand(id) || (app && app->GetCommands().HasCommand(id));
  };
  return RouteState(chain, *modifier);
}

bool cMainFrame::UpdateControlState(Window::cControlModifier& modifier) {
  return ToolCommandState(modifier) || m_commands.UpdateState(modifier);
}

bool cMainFrame::OnNotify(tagNMHDR* header, Window::LResult* result) {
  // The window-list tab hover (code 5): the thumbnail pop-up, or its end.
  if (header && GetTabBar() && header->idFrom == tabBarId && header->code == Window::kTabNotifyHot) {
    const auto* record = reinterpret_cast<const Window::cTabNotify*>(header);
    if (record->tab >= 0) OnTabHover(std::int32_t(record->tab));
    else HideTabPopup();
    if (result) *result = 0;
    return true;
  }
  return cMainFrameBase::OnNotify(header, result);
}

void cMainFrame::RegisterFrameCommands() {
  using W = Window::cWindow;
  RegisterToolCommands();
  m_commands.Register(ID_APP_EXIT, [this](std::uint32_t, std::uint32_t, W*) {
    SendMessageW(m_handle, WM_CLOSE, 0, 0);
    return true;
  }, nullptr);
  m_commands.Register({ID_FILE, ID_VIEW, ID_WINDOW, ID_WINDOW_HELP, 33169, 33179},
                      [](std::uint32_t, std::uint32_t, W*) { return true; }, nullptr);
  m_commands.Register(ID_WINDOW_MODE_DESKTOP, [this](std::uint32_t, std::uint32_t, W*) {
    SetTabletModeFlag(false);
    return true;
  }, nullptr);
  m_commands.Register(ID_WINDOW_MODE_TABLET, [this](std::uint32_t, std::uint32_t, W*) {
    SetTabletModeFlag(true);
    return true;
  }, nullptr);
  // The MDI client's arrangements.
  const struct {
    std::uint32_t id;
    UINT message;
    WPARAM wParam;
  } arrangements[] = {{ID_WINDOW_CASCADE, WM_MDICASCADE, 0},
                      {ID_WINDOW_TILE_HORZ, WM_MDITILE, MDITILE_HORIZONTAL},
                      {ID_WINDOW_TILE_VERT, WM_MDITILE, MDITILE_VERTICAL},
                      {ID_WINDOW_ARRANGE, WM_MDIICONARRANGE, 0}};
  for (const auto& a : arrangements) {
    const UINT message = a.message;
    const WPARAM wParam = a.wParam;
    m_commands.Register(a.id, [this, message, wParam](std::uint32_t, std::uint32_t, W*) {
      if (m_client.GetHandle()) SendMessageW(m_client.GetHandle(), message, wParam, 0);
      return true;
    }, nullptr);
  }
  // Closing children: the home frame stays. Close-all collects first, then closes, so
  // a child that goes mid-way cannot upset the walk.
  m_commands.Register(ID_WINDOW_CLOSE, [this](std::uint32_t, std::uint32_t, W*) {
    W* child = GetActiveChild();
    if (child && GetChildKind(child) != ChildKind::Home) SendMessageW(child->GetHandle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    return true;
  }, nullptr);
  m_commands.Register({ID_WINDOW_CLOSE_ALL, ID_WINDOW_CLOSE_ALL_BUT_THIS}, [this](std::uint32_t id, std::uint32_t, W*) {
    W* active = GetActiveChild();
    std::vector<HWND> victims;
    if (m_client.GetHandle())
      for (HWND child = GetWindow(m_client.GetHandle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        W* object = W::FromHandle(child);
        if (!object || GetWindow(child, GW_OWNER)) continue;
        if (GetChildKind(object) == ChildKind::Home) continue;
        if (id == ID_WINDOW_CLOSE_ALL_BUT_THIS && object == active) continue;
        victims.push_back(child);
      }
    cChildDrawingHold hold(*this);
    // Every question first, as File > Close All asks them: a Cancel at any of them (or
    // a save that fails) leaves every window open. A document is asked about when all
    // its frames go; the other children ask for themselves.
    std::map<cMvDoc*, std::size_t> framesGoing;
    for (HWND child : victims)
      if (cMvDoc* document = EditedDocumentOf(W::FromHandle(child))) ++framesGoing[document];
    std::vector<std::pair<cMvDoc*, Window::cMDIChildFrame*>> askDocuments;
    std::vector<Window::cMDIChildFrame*> askFrames;
    for (HWND child : victims) {
      auto* frame = dynamic_cast<Window::cMDIChildFrame*>(W::FromHandle(child));
      if (!frame) continue;
      if (cMvDoc* document = EditedDocumentOf(frame)) {
        const bool known = std::any_of(askDocuments.begin(), askDocuments.end(),
                                       [document](const auto& asked) { return asked.first == document; });
        if (!known && document->IsModified() && framesGoing[document] >= document->GetViewCount())
          askDocuments.push_back({document, frame});
      } else if (frame->AsksBeforeClosing()) {
        askFrames.push_back(frame);
      }
    }
    cMvCloseState unhosted;
    cMvCloseState& state = GetDocHost() ? GetDocHost()->GetCloseState() : unhosted;
    state.closingSeveral = askDocuments.size() > 1;
    auto endClosing = [&state] {
      state.noToAll = false;
      state.yesToAll = false;
      state.closingSeveral = false;
    };
    auto ask = [this](Window::cMDIChildFrame* frame, auto&& question) {
      // What a question is about is shown, maximised as before, while it asks.
      ActivateChild(frame);
      DrawChildrenNow();
      return question();
    };
    for (const auto& [document, frame] : askDocuments) {
      if (state.noToAll) break;  // the rest go unsaved
      if (!ask(frame, [document = document] { return document->ConfirmClose(); })) {
        endClosing();
        return true;
      }
    }
    for (Window::cMDIChildFrame* frame : askFrames) {
      if (!ask(frame, [frame] { return frame->ConfirmClosing(); })) {
        endClosing();
        return true;
      }
    }
    endClosing();
    for (HWND child : victims) {
      if (!IsWindow(child)) continue;
      auto* frame = dynamic_cast<Window::cMDIChildFrame*>(W::FromHandle(child));
      if (frame) frame->SetCloseAnswered(true);
      SendMessageW(child, WM_SYSCOMMAND, SC_CLOSE, 0);
      if (frame && IsWindow(child) && W::FromHandle(child) == frame) frame->SetCloseAnswered(false);
    }
    return true;
  }, nullptr);
  m_commands.Register(ID_WINDOW_RESET_LAYOUT, [this](std::uint32_t, std::uint32_t, W*) {
    const std::int32_t w = MainFrameModel::ToolAttrWidth(SkinFontHeight());
    if (cLayoutSettings* block = ActiveLayoutBlock()) {
      block->toolAttrWidthForBrowseAndView = cPoint{w, w};
      block->toolAttrWidthForEdit = cPoint{w, w};
      block->toolAttrWidthForBatch = cPoint{3 * w / 2, w};
    }
    ClearDockBars();
    DockBarsDefault();
    StoreBarLayout();
    return true;
  }, nullptr);
}

// ---------------------------------------------------------------- operations

void cMainFrame::PushRecentPickedColor(std::uint32_t argb) {
  // The colour page's swatches follow with the panels.
  if (m_picked.Push(argb) && ToolPanels().pickedColorChips) ToolPanels().pickedColorChips();
}

void cMainFrame::SetStatusText(const char16_t* text) {
  m_statusText.Assign(text ? text : u"");
  // Every recorded step sets the same empty text again; the whole bar painted again
  // for it at each wand click.
  if (m_statusBar && Window::SetTextWhenChanged(m_statusBar->GetHandle(), m_statusText.c_str()))
    InvalidateRect(m_statusBar->GetHandle(), nullptr, FALSE);
  if (m_statusDialog) m_statusDialog->SetStatusText(m_statusText.c_str());
}

void cMainFrame::SetFloatingPanelsOpaque(bool opaque) {
  for (const auto& bar : m_bars) {
    if (bar.get() == m_statusBar || !bar->IsFloating()) continue;
    bar->GetFloatingFrame().SetLayeredAlpha(opaque ? 255 : 100);
  }
}

void cMainFrame::SetTabletModeFlag(bool on) {
  StoreBarLayout();
  MainFrame::SetTabletMode(on);
  // One flag for the whole program: rows, number boxes and tool-window padding follow it.
  Window::SetLargeRowsMode(on);
  Window::SetTabletMode(on);
  Window::cToolWindow::SetTabletMode(on);
  ApplyBarLayout();
  RecalcLayout();
}

void cMainFrame::PollTabletMode() {
  ++m_tabletPolls;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\ImmersiveShell", 0, KEY_READ,
                    &key) != ERROR_SUCCESS)
    return;
  DWORD type = 0, value = 0, size = sizeof value;
  const LONG read = RegQueryValueExW(key, L"TabletMode", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  if (read != ERROR_SUCCESS || type != REG_DWORD || size != sizeof value) return;
  if ((value != 0) != MainFrame::IsTabletMode()) SetTabletModeFlag(value != 0);
}

// ---------------------------------------------------------------- messages

Window::LResult cMainFrame::WindowProc(std::uint32_t message, Window::WParam wParam, Window::LParam lParam) {
  switch (message) {
    case WM_PAINT:
      cMvApp::NoteFirstPaint();
      break;
    case WM_SETTINGCHANGE:
      if (lParam) {
        switch (MainFrameModel::ClassifySettingChange(reinterpret_cast<const char16_t*>(lParam))) {
          case MainFrameModel::SettingChange::LeaveTablet:
            if (MainFrame::IsTabletMode()) SetTabletModeFlag(false);
            break;
          case MainFrameModel::SettingChange::PollTabletMode:
            // Several broadcasts within the delay restart it: one read at the end.
            SetTimer(m_handle, kTabletPollTimer, kTabletPollMs, nullptr);
            break;
          case MainFrameModel::SettingChange::None:
            break;
        }
      }
      break;
    case WM_GETMINMAXINFO:
      // The minimum size start-up sets holds for every way of sizing, not only dragging.
      if (m_minTrack.x > 0 || m_minTrack.y > 0) {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMinTrackSize.x = m_minTrack.x;
        info->ptMinTrackSize.y = m_minTrack.y;
        return 0;
      }
      break;
    case WM_DEVMODECHANGE:
    case WM_NEXTMENU:
      return 0;
    case 0x03E0:  // WM_DDE_INITIATE
      if (IgnoreDdeInitiate()) return 0;
      break;
    case WM_COPYDATA:
      // Only the companion program drives the frame this way.
      if (!IsCompanionSender(reinterpret_cast<HWND>(wParam))) return 0;
      return Seams().copyData && Seams().copyData(reinterpret_cast<const COPYDATASTRUCT*>(lParam)) ? 1 : 0;
    case 0x02E0: {  // WM_DPICHANGED
      const RECT* r = reinterpret_cast<const RECT*>(lParam);
      if (r)
        DebugTrace(u"WM_DPICHANGED %d, (%d, %d, %d, %d)\r\n", int(LOWORD(wParam)), int(r->left), int(r->top),
                   int(r->right), int(r->bottom));
      break;
    }
    case WM_MEASUREITEM:
      if (wParam == 0 && MeasureMenuBarItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam))) return TRUE;
      break;
    case WM_DRAWITEM:
      if (wParam == 0 && DrawMenuBarItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam))) return TRUE;
      break;
    case WM_NCPAINT:
    case WM_NCACTIVATE: {
      // Both draw the bar anew in the system's menu colour.
      const Window::LResult result = cMainFrameBase::WindowProc(message, wParam, lParam);
      PaintMenuBarRest();
      return result;
    }
    case kRebuildMenuBarMessage:
      m_menuBarPending = false;
      if (!m_closing) RebuildMenuBar(GetActiveChildWindow());
      return 0;
    case WM_MENUSELECT:
      OnMenuSelect(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HMENU>(lParam));
      break;
    case WM_ENABLE:
    case WM_ACTIVATEAPP:
      // A modal question (which disables the frame) or another program in front: the tab's
      // hover picture, a topmost window, must not stay over it.
      if (!wParam) HideTabPopup();
      break;
    case WM_CONTEXTMENU: {
      const cPoint at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (OnContextMenu(Window::cWindow::FromHandle(reinterpret_cast<HWND>(wParam)), at)) return 0;
      break;
    }
    case kTabletPacket:
      return Seams().tabletPacket ? Seams().tabletPacket(std::uintptr_t(wParam), std::intptr_t(lParam)) : 0;
    default:
      break;
  }
  return cMainFrameBase::WindowProc(message, wParam, lParam);
}

bool cMainFrame::OnTimer(std::uint32_t id, Window::LParam lParam) {
  if (id == kTabletPollTimer) {
    KillTimer(m_handle, kTabletPollTimer);
    PollTabletMode();
    return true;
  }
  if (id == kHoverTimer) {
    KillTimer(m_handle, kHoverTimer);
    OnHoverTimer();
    return true;
  }
  return cMainFrameBase::OnTimer(id, lParam);
}

void cMainFrame::OnClose() {
  // 1: the documents' save questions; a cancel keeps everything as it is.
  if (Seams().closeAllDocuments && !Seams().closeAllDocuments()) return;
  // 2: full screen is left first, so the placement and the bars are the real ones.
  if (IsFullScreen()) ToggleFullScreen();
  m_closing = true;
  HideTabPopup();
  cMvApp* app = GetMvApp();
  // 3: the placement the next start restores.
  if (app) app->RecordWindowPlacement(m_handle);
  // 4: the bars of the current mode.
  StoreBarLayout();
  // 5: whether the active child was maximised.
  if (Window::cWindow* child = GetActiveChildWindow())
    if (app) app->GetSettings().mdiMaximize = IsZoomed(child->GetHandle()) != FALSE;
  // 7: what is left of the documents goes without questions.
  if (Seams().discardAllDocuments) Seams().discardAllDocuments();
  // 8: the changed favourites.
  SaveFavorites();
  // 10: the window goes.
  DestroyWindow(m_handle);
}

void cMainFrame::OnDestroy() {
  if (Window::GetSharedToolTip() == &m_toolTip) Window::SetSharedToolTip(nullptr);
  DestroyMenus();
  SetMenu(m_handle, nullptr);
  cMainFrameBase::OnDestroy();
  PostQuitMessage(0);
}

bool cMainFrame::OnQueryEndSession(std::int32_t lParam) {
  if (std::uint32_t(lParam) & ENDSESSION_CRITICAL) return true;
  return !Seams().closeAllDocuments || Seams().closeAllDocuments();
}
