/*
 * Connects the tool options bar, its pages and its preset browsers to the main frame through
 * tables of callbacks. InstallToolPanels fills the tables before the window exists; the bar maker
 * it registers later sets g_toolAttrBar, and ConnectToolPanels then adds the document hooks once
 * that bar has a window. The callbacks that use the bar look it up when called and give a neutral
 * answer while it is absent. Filter commands go the other way, from a menu index through a
 * short-lived site object to the bar's hooks.
 */
#include "app/tool_panels.h"

#include <windows.h>

#include "app/mainframe/main_frame.h"
#include "app/mv_app.h"
#include "editor/doc.h"
#include "panels/tool/filter_command.h"
#include "panels/tool/tool_attr_bar.h"
#include "panels/tool/tool_tree_parts.h"
#include "presets/clip_browse_panel_win.h"
#include "presets/custom_browse_panel_win.h"
#include "presets/font_browse.h"
#include "resources/resource_ids.h"
#include "settings/program_settings.h"

namespace {

// Not an owner: the maker hands the bar itself to its caller and keeps this plain pointer. Null
// until the maker has run.
cToolAttrBar* g_toolAttrBar = nullptr;

// The table's side of the filter commands; the filter table issue fills entries.
class cProgramFilterSite : public cFilterCommandSite {
 public:
  explicit cProgramFilterSite(cMainFrame& frame) : m_frame(frame) {}
  bool GetEntry(std::int32_t index, cEntry& entry) override {
    const auto& hook = ToolAttrBarHooks().filterEntry;
    return hook && hook(index, entry);
  }
  void SelectInFilterList(std::int32_t index) override {
    if (ToolAttrBarHooks().selectFilter) ToolAttrBarHooks().selectFilter(index);
  }
  bool FilterListVisible() override {
    return g_toolAttrBar && g_toolAttrBar->GetFilterList().GetHandle() &&
           IsWindowVisible(g_toolAttrBar->GetFilterList().GetHandle());
  }
  void ChangeTool(std::int32_t toolId) override { m_frame.ChangeTool(toolId); }
  void FocusFilterList() override { FocusProgramFilterList(); }

 private:
  cMainFrame& m_frame;
};

}  // namespace

cToolAttrBar* GetToolAttrBar() { return g_toolAttrBar; }

void InstallPresetHost(cMainFrame& frame);
void InstallPresetTransfers(cMainFrame& frame);

// The callbacks hold frame by reference, so it must outlive their use.
void InstallToolPanels(cMainFrame& frame) {
  InstallPresetHost(frame);
  InstallPresetTransfers(frame);
  cToolPanelHooks& h = ToolPanelHooks();
  h.currentTool = [&frame] { return frame.GetCurrentToolId(); };
  h.toolModes = [] { return cMainFrame::Seams().toolModes ? cMainFrame::Seams().toolModes() : cToolModes{}; };
  h.activeDocument = [&frame] { return frame.GetActiveDocument(); };
  h.tabletMode = [] { return MainFrame::IsTabletMode(); };
  h.commandTarget = [&frame]() -> Window::cWindow* { return &frame; };
  h.icons = [&frame] { return &frame.GetIcons(); };
  h.documentUpdate = [&frame](cMvDoc* document, const void* sender, std::uint32_t flags) {
    frame.OnDocumentUpdate(document, sender, flags, nullptr);
  };
  // Settings, layout and favorites are filled in before the window is created, so they are there
  // for anything that runs during creation. The browser takes the panel's client area, or an empty
  // rectangle when the panel has no window. On failure the unique_ptr destroys the browser and the
  // caller gets null.
  h.makeCharacterBrowser = [&frame](Window::cWindow* panel) -> std::unique_ptr<Window::cDialog> {
    auto browser = std::make_unique<cCharacterBrowsePanel>();
    cMvApp* app = GetMvApp();
    browser->settings = app ? &app->GetSettings() : nullptr;
    browser->tabletLayout = MainFrame::IsTabletMode();
    browser->favorites = &frame.GetFavorites().fonts;
    browser->treePanel.favoritesShown = [](bool favorites) {
      if (g_toolAttrBar) g_toolAttrBar->GetToolPanel().fontFavoritesShown = favorites;
    };
    RECT client{};
    if (panel && panel->GetHandle()) GetClientRect(panel->GetHandle(), &client);
    if (!browser->CreateFromTemplate(0, u"", WS_CHILD | WS_CLIPCHILDREN, {0, 0, client.right, client.bottom}, panel, -1))
      return nullptr;
    return browser;
  };
  ClipBrowseHooks().recordShownTree = [](bool favorites) {
    if (g_toolAttrBar) g_toolAttrBar->GetToolPanel().clipFavoritesShown = favorites;
  };
  h.makeClipBrowser = [&frame](Window::cWindow* panel) -> std::unique_ptr<Window::cDialog> {
    auto browser = std::make_unique<cClipBrowsePanel>();
    cMvApp* app = GetMvApp();
    browser->settings = app ? &app->GetSettings() : nullptr;
    browser->tabletLayout = MainFrame::IsTabletMode();
    browser->favorites = &frame.GetFavorites().clips;
    RECT client{};
    if (panel && panel->GetHandle()) GetClientRect(panel->GetHandle(), &client);
    if (!browser->Create(panel, {0, 0, client.right, client.bottom})) return nullptr;
    return browser;
  };
  // The image picker's panel lives as long as the picker: it deletes itself with its window.
  ImagePickerHooks().makeBrowsePanel = [&frame](Window::cDialog& picker) -> Window::cWindow* {
    auto browser = std::make_unique<cCustomBrowsePanel>();
    cMvApp* app = GetMvApp();
    browser->settings = app ? &app->GetSettings() : nullptr;
    browser->tabletLayout = MainFrame::IsTabletMode();
    browser->folderFavorites = &frame.GetFavorites().folders;
    browser->clipFavorites = &frame.GetFavorites().clips;
    // Holds the picker by reference, so the panel must not call this after the picker is gone; a
    // picker of another dialog type ignores the pick.
    browser->passPicked = [&picker](const char16_t* path) {
      if (auto* dialog = dynamic_cast<cCustomBrowseDialog*>(&picker)) dialog->OnPicked(path);
    };
    RECT client{};
    if (picker.GetHandle()) GetClientRect(picker.GetHandle(), &client);
    if (!browser->Create(&picker, {0, 0, client.right, client.bottom})) return nullptr;
    // Ownership changes hands only after Create has succeeded: until here the unique_ptr destroys
    // the panel on failure, and from here on keeping it as a second owner would delete the panel
    // twice.
    browser->SetAutoDelete(true);
    return browser.release();
  };
  h.relayoutBar = [] {
    if (g_toolAttrBar) g_toolAttrBar->RecalcLayout();
  };
  cToolAttrBarHooks& b = ToolAttrBarHooks();
  // Gives a pointer into the live settings, so a write through it changes them directly. The mode
  // is asked at each call, as it decides which of the two blocks applies.
  b.layoutBlock = []() -> cLayoutSettings* {
    cMvApp* app = GetMvApp();
    if (!app) return nullptr;
    cProgramSettings& s = app->GetSettings();
    return MainFrame::IsTabletMode() ? &s.tabletLayout : &s.layout7;
  };
  b.relayoutFrame = [&frame] { frame.RecalcLayout(); };
  b.batchFrame = [&frame]() -> Window::cWindow* { return frame.GetSingleFrame(ChildKind::Batch); };
  b.createBatchFrame = [&frame]() -> Window::cWindow* { return frame.CreateBatchFrame(); };
  cMainFrame::BarMakers()[ID_VIEW_TOOL_ATTR] = [] {
    auto bar = std::make_unique<cToolAttrBar>();
    // Must be read before the move on the next line, which leaves bar null.
    g_toolAttrBar = bar.get();
    return std::unique_ptr<Window::cControlBar>(std::move(bar));
  };
  cMainFrame::ToolPanels().attrPageKind = [] { return g_toolAttrBar ? g_toolAttrBar->GetPageKind() : -1; };
  cMainFrame::ToolPanels().attrBarSize = [](cPoint& size) {
    if (!g_toolAttrBar || !g_toolAttrBar->GetHandle()) return false;
    size = g_toolAttrBar->dockedSize;
    return true;
  };
  cMainFrame::ToolPanels().restartColorTimer = [] {
    // Setting timer 0 again on the same window replaces the running one, so its 100 ms start over.
    if (g_toolAttrBar && g_toolAttrBar->GetToolPanel().GetHandle())
      SetTimer(g_toolAttrBar->GetToolPanel().GetHandle(), 0, 100, nullptr);
  };
  // The option pages the tool switch reaches; rows still empty answer as empty pages.
  cToolPanels& tp = cMainFrame::ToolPanels();
  auto page = [](std::int32_t row) -> cToolPage* {
    return g_toolAttrBar ? g_toolAttrBar->GetToolPanel().GetPage(row) : nullptr;
  };
  auto shown = [page](std::int32_t row) {
    cToolPage* p = page(row);
    // Tests the page's own style bit, not IsWindowVisible, which is also false when a parent is
    // hidden. A page inside a hidden bar therefore still counts as shown.
    return p && p->GetHandle() && (GetWindowLongW(p->GetHandle(), GWL_STYLE) & WS_VISIBLE) != 0;
  };
  tp.brushPage = [page]() -> const void* { return page(kPageBrush); };
  tp.shapePage = [page]() -> const void* { return page(kPageShapeTool); };
  tp.brushPageUpdate = [page] {
    if (cToolPage* p = page(kPageBrush)) p->UpdateValues();
  };
  tp.regionPageVisible = [shown] { return shown(kPageRegion); };
  tp.strokePanelOnly = [shown] { return shown(kPageStroke) && !shown(kPageFill); };
  tp.shapePageRepaint = [page] {
    if (cToolPage* p = page(kPageShapeTool); p && p->GetHandle()) InvalidateRect(p->GetHandle(), nullptr, FALSE);
  };
  // The filter list page (kind 6) stays unfilled until the filter list brings its pane;
  // until then ID_FILTER_LIST stays grey.
}

void ConnectToolPanels(cMainFrame& frame) {
  if (!g_toolAttrBar || !g_toolAttrBar->GetHandle()) return;
  // The frame's tool switch reaches the bar through its 0x1000 notice (showToolPage).
  cMainFrame::cDocumentPanels& p = cMainFrame::DocumentPanels();
  p.showToolPage = [](std::int32_t toolId) {
    if (g_toolAttrBar) g_toolAttrBar->ShowPageForCommand(toolId);
  };
  p.toolAttributeBar = []() -> const void* { return g_toolAttrBar; };
  // Only the low 16 bits of the flags go on: 0x10430 arrives as 0x0430. The active document is
  // passed as a function, so the panel can ask for it at the moment it needs it.
  p.toolPages = [&frame](cMvDoc* document, const void* sender, std::uint32_t flags) {
    if (g_toolAttrBar)
      g_toolAttrBar->GetToolPanel().UpdateAttributePagesWhenShown(
          document, [&frame] { return frame.GetActiveDocument(); }, sender, flags & 0xFFFF);
  };
  // Keeps the hook already set and runs it first, then refreshes the panel. A second call of
  // ConnectToolPanels would wrap this one again and refresh twice.
  auto region = p.region;
  p.region = [region](cMvDoc* document) {
    if (region) region(document);
    if (g_toolAttrBar) g_toolAttrBar->GetToolPanel().UpdateForTool(false);
  };
}

namespace {
// Searches depth-first through all levels, where GetDlgItem sees direct children only. A hidden
// child is skipped with everything below it, and of several matches the first one met wins.
HWND VisibleDescendant(HWND parent, int id) {
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    if (GetDlgCtrlID(child) == id) return child;
    if (HWND inner = VisibleDescendant(child, id)) return inner;
  }
  return nullptr;
}
}  // namespace

// The focus moves only when both the pane and the list inside it are visible; otherwise it stays
// where it is.
void FocusProgramFilterList() {
  if (!g_toolAttrBar) return;
  HWND pane = g_toolAttrBar->GetFilterList().GetHandle();
  if (!pane || !IsWindowVisible(pane)) return;
  if (HWND list = VisibleDescendant(pane, IDC_FILTER)) SetFocus(list);
}

void RunProgramFilterCommand(int index) {
  if (!g_mainFrame) return;
  // The site lives only until this function returns, so nothing may keep a reference to it.
  cProgramFilterSite site(*g_mainFrame);
  RunFilterCommand(g_mainFrame->GetActiveDocument(), index, site);
}

// Writes one line of state and, with timed in the test build, a second line of timings. Nothing is
// written before the bar has a window.
void DumpToolPanels(Container::cWideString& log, bool timed) {
  if (!g_toolAttrBar || !g_toolAttrBar->GetHandle()) return;
  cToolPanel& panel = g_toolAttrBar->GetToolPanel();
  Container::cWideString line;
  line.Format(u"toolattr kind %d subtools %u header %d pages", int(g_toolAttrBar->GetPageKind()),
              unsigned(panel.VisibleSubToolGroups()),
              panel.GetHeader().GetHandle() && IsWindowVisible(panel.GetHeader().GetHandle()) ? 1 : 0);
  log.Append(line);
  for (std::int32_t row = 0; row < kPageCount; ++row) {
    cToolPage* page = panel.GetPage(row);
    if (!page || !page->GetHandle() || !IsWindowVisible(page->GetHandle())) continue;
    RECT r{};
    GetWindowRect(page->GetHandle(), &r);
    // Turns both corners from screen to tree coordinates. Row 2 at left 0 and top 40, 250 wide and
    // 120 high, is written as 2@0,40,250,120.
    MapWindowPoints(nullptr, panel.GetTreePanel().tree.GetHandle(), reinterpret_cast<POINT*>(&r), 2);
    line.Format(u" %d@%d,%d,%d,%d", int(row), int(r.left), int(r.top), int(r.right - r.left), int(r.bottom - r.top));
    log.Append(line);
  }
  // The tree's place in the panel (below the header while it shows).
  if (HWND tree = panel.GetTreePanel().GetHandle()) {
    RECT r{};
    GetWindowRect(tree, &r);
    MapWindowPoints(nullptr, panel.GetHandle(), reinterpret_cast<POINT*>(&r), 2);
    line.Format(u" tree@%d,%d,%d,%d", int(r.left), int(r.top), int(r.right - r.left), int(r.bottom - r.top));
    log.Append(line);
  }
  log.Append(u"\r\n");
  if (!timed) return;
#ifdef MV_TEST_HOOK
  // A tool switch to the end of the bar's repaint, and a selection change's refresh.
  LARGE_INTEGER frequency, t0, t1, t2;
  QueryPerformanceFrequency(&frequency);
  const std::int32_t tool = g_mainFrame ? g_mainFrame->GetCurrentToolId() : -1;
  constexpr int kRuns = 20;
  QueryPerformanceCounter(&t0);
  // Even runs show the brush's page and odd runs the kept tool's, so each run changes the tool
  // unless the brush is the kept one; run 19 ends on the kept tool. RDW_UPDATENOW brings the
  // repaint inside the timed span.
  for (int i = 0; i < kRuns; ++i) {
    g_toolAttrBar->ShowPageForCommand(i % 2 ? tool : ID_TOOL_BRUSH);
    RedrawWindow(g_toolAttrBar->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  }
  QueryPerformanceCounter(&t1);
  cMvDoc* document = g_mainFrame ? g_mainFrame->GetActiveDocument() : nullptr;
  for (int i = 0; i < kRuns; ++i) panel.UpdateAttributePages(document, nullptr, 0x20);
  QueryPerformanceCounter(&t2);
  g_toolAttrBar->ShowPageForCommand(tool);
  // Milliseconds per run: 400,000 ticks at 10 MHz are 40 ms, or 2 ms for each of 20 runs, logged
  // as 2000 microseconds.
  const double perSwitch = double(t1.QuadPart - t0.QuadPart) * 1000.0 / double(frequency.QuadPart) / kRuns;
  const double perUpdate = double(t2.QuadPart - t1.QuadPart) * 1000.0 / double(frequency.QuadPart) / kRuns;
  line.Format(u"toolattr-switch-us %d selection-us %d\r\n", int(perSwitch * 1000.0), int(perUpdate * 1000.0));
  log.Append(line);
#endif
}
