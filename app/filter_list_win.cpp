// The filter list in the program: the filter table built with the main window,
// the list panel on the tool attribute bar's filter page, the filter menu's
// commands through the table and the document changes it follows.
#include <windows.h>

#include <cstring>

#include "app/filter_list.h"

#include "app/mainframe/main_frame.h"
#include "app/mv_app.h"
#include "app/tool_panels.h"
#include "document/picture_object.h"
#include "editor/doc.h"
#include "editor/scene_frame.h"
#include "editor/tools/tool.h"
#include "editor/tools/tool_registry.h"
#include "filters/core/catalogue.h"
#include "filterui/filter_list_panel_win.h"
#include "filterui/filter_table.h"
#include "panels/tool/tool_attr_bar.h"
#include "raster/canvas.h"
#include "resources/resource_ids.h"
#include "settings/program_settings.h"

namespace {

// Null until the attribute bar's filter page is filled, and again after CloseFilterList; the hooks
// that use the panel test for this.
std::unique_ptr<cFilterListPanel> g_listPanel;

// Picks the block at each call, so the split point is read and stored separately for tablet mode
// and the normal layout. Null without an application object.
cLayoutSettings* LayoutBlock() {
  cMvApp* app = GetMvApp();
  if (!app) return nullptr;
  cProgramSettings& s = app->GetSettings();
  return MainFrame::IsTabletMode() ? &s.tabletLayout : &s.layout7;
}

// The frame's active view when it is a scene view.
void* ActiveSceneView() {
  if (!g_mainFrame) return nullptr;
  Window::cWindow* child = g_mainFrame->GetActiveChildWindow();
  // The child must be of the Editing kind and also a cMvSceneFrame; otherwise the result is null.
  if (!child || g_mainFrame->GetChildKind(child) != ChildKind::Editing) return nullptr;
  auto* frame = dynamic_cast<cMvSceneFrame*>(child);
  return frame ? static_cast<void*>(frame->GetView()) : nullptr;
}

}  // namespace

// Stores callbacks and builds nothing yet. They look up the application, the main window and the
// panel when they run, which is why they can be set before the main window exists.
void InstallFilterList(cMainFrame& frame) {
  cMainFrame::Seams().buildFilterTable = [] {
    cMvApp* app = GetMvApp();
    if (!app) return false;
    // The table is filled before SetFilterTable makes it available to the other hooks.
    BuildFilterTable(app->GetFilterTable());
    SetFilterTable(&app->GetFilterTable());
    return true;
  };

  cFilterListHooks& h = FilterListHooks();
  h.useLayerPreview = [] {
    cMvApp* app = GetMvApp();
    // Without an application object the layer preview counts as switched on.
    return !app || app->GetSettings().filterUseLayerPreview;
  };
  h.splitPoint = [] {
    cLayoutSettings* block = LayoutBlock();
    return block ? block->filterSplitPoint : cPoint{0, 300};
  };
  h.storeSplitPoint = [](cPoint point) {
    if (cLayoutSettings* block = LayoutBlock()) block->filterSplitPoint = point;
  };
  h.activeSceneView = [] { return ActiveSceneView(); };
  h.mainWindow = []() -> Window::cWindow* { return g_mainFrame; };
  h.updateActiveView = [] {
    if (!g_mainFrame) return;
    if (Window::cWindow* child = g_mainFrame->GetActiveChildWindow())
      if (auto* sceneFrame = dynamic_cast<cMvSceneFrame*>(child))
        if (auto* view = reinterpret_cast<Window::cWindow*>(sceneFrame->GetView()))
          if (view->GetHandle()) UpdateWindow(view->GetHandle());
  };
  h.viewRect = [](cRect& rect) {
    if (!g_mainFrame) return false;
    // The rectangle is written even when it is empty; the result tells the caller whether it has
    // any area.
    rect = g_mainFrame->GetNavigatorViewRect();
    return rect.right > rect.left && rect.bottom > rect.top;
  };

  cToolAttrBarHooks& b = ToolAttrBarHooks();
  // The earlier handler is captured before it is replaced and runs first for every page, so its
  // pages are still filled. Installing twice would chain this handler onto itself, though the
  // panel test still keeps it to one panel.
  b.fillPage = [previous = b.fillPage](std::int32_t pageId, Window::cDialog& page) {
    if (previous) previous(pageId, page);
    if (pageId != IDD_TOOL_FILTER || g_listPanel) return;
    auto panel = std::make_unique<cFilterListPanel>();
    if (!panel->CreatePanel(&page)) return;
    Window::cLayout::AddWindow(&page.GetLayout(), panel.get(), Window::cLayout::kStretch);
    // Ownership moves to the global only after the panel was created, so a failed attempt leaves
    // it null and the next fill of the page tries again. The layout was given a plain pointer and
    // the object stays at the same address.
    g_listPanel = std::move(panel);
  };
  b.filterEntry = [](std::int32_t index, cFilterCommandSite::cEntry& entry) {
    cFilterTable* table = GetFilterTable();
    if (!table || index < 0 || index >= std::int32_t(table->size())) return false;
    const cFilterEntry& e = (*table)[std::size_t(index)];
    // The entry borrows the filter; the table keeps ownership, so the pointer is good only while
    // the table holds that filter.
    entry.filter = e.filter.get();
    entry.textId = e.textId;
    // An adjustable filter is chosen in the list, whether or not its dialog is built.
    const Morlaven::cFilterInfo* info = Morlaven::FindFilterByIndex(index);
    entry.hasDialog = bool(e.dialog) || (info && info->hasDialog);
    return true;
  };
  b.selectFilter = [](std::int32_t index) {
    if (g_listPanel) g_listPanel->ShowFilterInTree(index);
  };
  b.cancelFilterPreview = [] {
    // With no filter chosen there is nothing to deselect, and the call is skipped.
    if (g_listPanel && g_listPanel->GetCurrentIndex() != kNoFilterIndex) g_listPanel->DeselectFilter();
  };
  (void)frame;
}

void ConnectFilterList(cMainFrame& frame) {
  cMainFrame::cDocumentPanels& p = cMainFrame::DocumentPanels();
  p.filterListSource = [&frame](cMvDoc* document) {
    if (!g_listPanel || !g_listPanel->GetHandle() || !document) return;
    // The panel receives a function that fetches the active document, not the document passed in,
    // which serves only as a null test here. The frame is captured by reference and must outlive
    // the callback.
    g_listPanel->SetSourceWhenShown([&frame] { return frame.GetActiveDocument(); });
  };
  // Chained like the page handler: the earlier binding runs first, then the panel gets the same
  // document, which may be null.
  p.bindPanels = [previous = p.bindPanels](cMvDoc* document) {
    if (previous) previous(document);
    if (g_listPanel) g_listPanel->SetDocument(document);
  };
  cMainFrame::ToolPanels().showFilterListPage = [&frame](const cPoint& size) {
    cToolAttrBar* bar = GetToolAttrBar();
    if (!bar || !bar->GetHandle()) return false;
    bar->ShowPageForCommand(ID_FILTER_LIST);
    // A size with a zero or negative side leaves the docked size alone. The result reports a size
    // change only: 200 by 300 asked to become 250 by 300 gives true, while merely showing a hidden
    // bar gives false.
    const bool changed = size.x > 0 && size.y > 0 && (bar->dockedSize.x != size.x || bar->dockedSize.y != size.y);
    if (changed) bar->dockedSize = size;
    if (!IsWindowVisible(bar->GetHandle())) frame.SetBarVisible(bar, true);
    bar->RecalcLayout();
    return changed;
  };
  // Covers a document that was active before the hook above was set, for which no binding call may
  // follow.
  if (g_listPanel) g_listPanel->SetDocument(frame.GetActiveDocument());
}

// The window is destroyed while its object still exists, and the object is freed after that. A
// second call finds no panel and returns at once.
void CloseFilterList() {
  if (!g_listPanel) return;
  if (g_listPanel->GetHandle()) g_listPanel->Destroy();
  g_listPanel.reset();
  SetFilterProgressDisplay(nullptr);
}

void DumpFilterList(Container::cWideString& log) {
  cFilterListPanel* panel = g_listPanel.get();
  if (!panel || !panel->GetHandle()) return;
  cFilterPreview& preview = panel->GetPreview();
  cMvDoc* doc = preview.GetDocument();
  const cRect a = preview.GetShownArea();
  // Pixels of the shown area where the preview differs from the edited object.
  std::uint32_t differing = 0, compared = 0;
  // With no document, no preview on show or an edit target that is not a picture, both counts stay
  // 0.
  if (doc && preview.IsPreviewShown())
    if (auto* picture = dynamic_cast<Morlaven::cMvPicture*>(doc->GetEditTarget())) {
      const cRect b = picture->GetBounds(false);
      for (std::int32_t y = a.top; y < a.bottom; ++y)
        for (std::int32_t x = a.left; x < a.right; ++x) {
          // The right and bottom edges are exclusive. A transformed picture is skipped altogether,
          // since its stored pixels do not line up with the area by a plain offset.
          if (x < b.left || y < b.top || x >= b.right || y >= b.bottom || picture->IsTransformed()) continue;
          const std::uint8_t* shown = preview.ShownPixelAt(x, y);
          if (!shown) continue;
          ++compared;
          // The area and the bounds share one coordinate system, while PixelAt counts from the
          // picture's corner: with bounds starting at (100, 50), area point (110, 60) is picture
          // pixel (10, 10). A difference in any of the four bytes counts the pixel once.
          if (std::memcmp(shown, picture->picture.PixelAt(x - b.left, y - b.top), 4) != 0) ++differing;
        }
    }
  Container::cWideString line;
  line.Format(u"filterlist index %d shown %d runs %u applies %u document %d area %d,%d,%d,%d differing %u of %u "
              u"tool %d icons %u\r\n",
              int(panel->GetCurrentIndex()), preview.IsPreviewShown() ? 1 : 0, unsigned(preview.GetRunCount()),
              unsigned(preview.Worker().GetApplyCount()), doc ? 1 : 0, int(a.left), int(a.top), int(a.right),
              int(a.bottom), unsigned(differing), unsigned(compared),
              g_mainFrame ? int(g_mainFrame->GetCurrentToolId()) : -1, unsigned(panel->GetIcons().Size()));
  log.Append(line);
}
