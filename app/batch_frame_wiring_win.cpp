/*
 * Connects the batch frame to the rest of the program by registering lambdas in the hook tables of
 * the main frame, the application, the tool attribute bar, the region tool and the batch module.
 * One install call does this, and the real work happens later, when those owners call back.
 * Requests that need the frame go through a helper that makes it on demand, while the batch panel
 * is created when the tool attribute bar fills its batch page. The panel's feature list then moves
 * into a control bar defined here, which keeps its minimum height large enough for the whole list.
 */
#include <windows.h>
#include <commdlg.h>
#include <shellapi.h>
#include <shlobj.h>

#include "app/batch_frame_wiring.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>

#include "app/app_commands.h"
#include "app/mainframe/main_frame.h"
#include "app/mv_app.h"
#include "app/tool_panels.h"
#include "batch/batch_frame_win.h"
#include "editor/view/scene_view.h"
#include "editor/tools/region_tool.h"
#include "editor/view/status_dialog_win.h"
#include "foundation/data_folders.h"
#include "foundation/text_table.h"
#include "panels/tool/tool_attr_bar.h"
#include "panels/tool/tool_panel.h"
#include "resources/resource_ids.h"
#include "toolkit/core/file_dialog.h"
#include "toolkit/core/skin/skin.h"

namespace {

using Morlaven::cBatchFrame;
using Morlaven::GetBatchFrame;
using Morlaven::GetBatchPanel;

// Owns the one batch panel. It is set after the panel's window was made, and from then on fillPage
// makes no second one.
std::unique_ptr<Morlaven::cBatchPanel> g_batchPanel;

// A missing text becomes an empty string, because building a string from a null pointer is
// undefined.
std::u16string Text(std::int32_t id) {
  const char16_t* t = GetUIText(id);
  return t ? std::u16string(t) : std::u16string();
}

// The filter text as the table holds it ("name|pattern|..."): the file dialog makes the
// NUL-separated list itself, and a list handed over already split ends at its first name.
std::u16string FilterText(std::int32_t id) { return Text(id); }

// Asks for the frame again after ShowBatchFrame, so the result is still null when none could be
// made; callers must check.
cBatchFrame* EnsureBatchFrame(cMainFrame& main) {
  if (!GetBatchFrame()) main.ShowBatchFrame();
  return GetBatchFrame();
}

std::u16string DocumentsRoot() {
  cMvApp* app = GetMvApp();
  if (!app) return {};
  const Container::cWideString folder =
      Application::GetDocumentsFolder(app->GetExecutableFolder().c_str(), app->IsPortable(),
                                      app->GetMakerName().c_str(), app->GetProductKeyName().c_str(), false);
  return folder.IsEmpty() ? std::u16string() : std::u16string(folder.c_str());
}

// The "Batch Features" bar holds the batch panel's feature column.
class cBatchFeatureBar : public Window::cControlBar {
 public:
  // The bar may be laid out before the panel exists, so the feature list is looked for on each
  // layout and adopted once, when its parent is not yet this bar.
  void RecalcLayout() override {
    if (!m_handle) return;
    Morlaven::cBatchPanel* panel = GetBatchPanel();
    if (!panel || !panel->features.GetHandle()) return;
    if (panel->features.GetParentObject() != this) {
      panel->features.SetParent(this);
      panel->features.Show(true);
      panel->RecalcLayout();
      // The panel has lost a child but kept its size, so no size message would follow; it is
      // handed its current client size to arrange what remains.
      RECT r{};
      GetClientRect(panel->GetHandle(), &r);
      panel->OnSize(0, r.right, r.bottom);
    }
    RECT client{};
    GetClientRect(m_handle, &client);
    const cRect inner = GetInnerRect(cRect(client.left, client.top, client.right, client.bottom),
                                     (GetBarStyle() & Window::kBarVertical) != 0);
    MoveWindow(panel->features.GetHandle(), inner.left, inner.top, inner.Width(), inner.Height(), TRUE);
    // The list as made: its rows and its own edges.
    RECT outer{}, own{};
    // Window height less client height gives the list's real edges. With nine rows of 20 and edges
    // of 4 the minimum is 9 * 20 + 4 = 184; it is raised here, never lowered.
    GetWindowRect(panel->features.GetHandle(), &outer);
    GetClientRect(panel->features.GetHandle(), &own);
    const std::int32_t row = panel->features.GetReportRowHeight();
    if (row > 0)
      minimumSize.y = std::max(minimumSize.y, WholeList(row, (outer.bottom - outer.top) - (own.bottom - own.top)));
  }

 protected:
  // A size stored by an older program or a dragged splitter may not cut the list: the bar
  // keeps the nine rows (the list's report rows, the font's height + 4) whole.
  Window::LResult OnCreate(tagCREATESTRUCTW* create) override {
    // No list can be measured yet, so the minimum is estimated from the skin's font, or 16 without
    // one: 16 + 4 makes rows of 20. RecalcLayout corrects it upwards once the list is there.
    const Window::LResult result = Window::cControlBar::OnCreate(create);
    const Skin::cSkin* skin = GetSkin();
    const std::int32_t font = skin && skin->FontHeight > 0 ? skin->FontHeight : 16;
    minimumSize.y = WholeList(font + 4, 2 * GetSystemMetrics(SM_CYEDGE));
    return result;
  }
  void OnSize(std::uint32_t type, int width, int height) override {
    Window::cControlBar::OnSize(type, width, height);
    RecalcLayout();
  }

 private:
  // The row count comes from the feature table itself, so an added feature raises the minimum
  // height too.
  static std::int32_t WholeList(std::int32_t row, std::int32_t edges) {
    return std::int32_t(std::size(Morlaven::cBatchFeatureList::kFeatures)) * row + edges;
  }
};

}  // namespace

// Many of the hooks keep a reference to the main frame, so it must outlive their last call.
void InstallBatchFrame(cMainFrame& main) {
  cMainFrame::BarMakers()[ID_VIEW_BATCH_FEATURES] = []() -> std::unique_ptr<Window::cControlBar> {
    return std::make_unique<cBatchFeatureBar>();
  };
  cMainFrame::cFrameFactories& f = cMainFrame::FrameFactories();
  f.batch = []() -> Window::cMDIChildFrame* {
    if (cMvSceneView::RegisterClass() == 0) return nullptr;
    const std::uint32_t atom = cBatchFrame::RegisterClass();
    if (atom == 0 || atom > 0xFFFF) return nullptr;
    return new cBatchFrame;
  };
  // The capture takes the old handler before the assignment replaces it. A batch frame answers
  // with its bound document, even a null one; other frames go to the old handler.
  f.frameDocument = [previous = f.frameDocument](Window::cMDIChildFrame& frame) -> cMvDoc* {
    if (auto* batch = dynamic_cast<cBatchFrame*>(&frame)) return batch->BoundDocument();
    return previous ? previous(frame) : nullptr;
  };

  // True only when the list grew, so a path that adds no row answers false.
  cMvApp::Seams().addPathToBatch = [&main](const Container::cWideString& path) {
    cBatchFrame* frame = EnsureBatchFrame(main);
    if (!frame || path.IsEmpty()) return false;
    Morlaven::cBatchListView& list = frame->GetDialog().GetList();
    const std::int64_t before = list.GetItemCount();
    list.AddPathRecursive(path.c_str());
    main.UpdateControlStates(&main);
    return list.GetItemCount() > before;
  };
  AppCommandSeams().openBatchProject = [&main](const std::u16string& path) {
    EnsureBatchFrame(main);
    Morlaven::cBatchPanel* panel = GetBatchPanel();
    return panel && panel->OpenBatchProject(path);
  };

  cToolAttrBarHooks& bar = ToolAttrBarHooks();
  bar.batchFrame = []() -> Window::cWindow* { return GetBatchFrame(); };
  bar.createBatchFrame = [&main]() -> Window::cWindow* { return EnsureBatchFrame(main); };
  // The earlier filler runs first, for whatever page it serves. If CreatePanel fails, the local
  // panel is destroyed and g_batchPanel stays null, so a later call can try again.
  bar.fillPage = [previous = bar.fillPage](std::int32_t pageId, Window::cDialog& page) {
    if (previous) previous(pageId, page);
    if (pageId != cToolAttrBar::kBatchPanelId || g_batchPanel) return;
    auto panel = std::make_unique<Morlaven::cBatchPanel>();
    if (!panel->CreatePanel(&page)) return;
    Window::cLayout::AddWindow(&page.GetLayout(), panel.get(), Window::cLayout::kStretch);
    g_batchPanel = std::move(panel);
  };
  cMainFrame::DocumentPanels().batchPanels = [] {
    if (Morlaven::cBatchPanel* panel = GetBatchPanel()) panel->UpdateFeatureSections();
  };
  ToolPanelHooks().batchFeatureSections = [] {
    if (Morlaven::cBatchPanel* panel = GetBatchPanel()) panel->UpdateFeatureSections();
  };
  Morlaven::InstallBatchFilterDialogHooks();
  RegionToolHooks().updateBatchSections = [] {
    if (Morlaven::cBatchPanel* panel = GetBatchPanel()) panel->UpdateFeatureSections();
  };

  Morlaven::cBatchFrameHooks& h = Morlaven::BatchFrameHooks();
  h.mainWindow = [&main]() -> Window::cWindow* { return &main; };
  h.batchFrameActive = [&main] {
    cBatchFrame* frame = GetBatchFrame();
    // Without the null test, no frame and no active child would compare equal and count as active.
    return frame && main.GetActiveChildWindow() == frame;
  };
  h.currentToolId = [&main] { return main.GetCurrentToolId(); };
  // A negative id selects nothing, and the current tool is not selected a second time.
  h.selectTool = [&main](std::int32_t id) {
    if (id >= 0 && id != main.GetCurrentToolId()) main.SelectTool(id);
  };
  h.toolAttrPageKind = [] {
    cToolAttrBar* b = GetToolAttrBar();
    return b ? b->GetPageKind() : 0;
  };
  h.setToolAttrPage = [&main](std::int32_t kind) {
    cToolAttrBar* b = GetToolAttrBar();
    if (!b || !b->GetHandle()) return;
    b->SetPageKind(kind);
    if (!IsWindowVisible(b->GetHandle())) main.SetBarVisible(b, true);
    b->RecalcLayout();
  };
  h.statusText = [&main](const char16_t* text) { main.SetStatusText(text); };
  // The status bar's progress and its file index and count cells follow the batch.
  h.progress = [](std::int64_t position, std::int64_t range) {
    cStatusDialog* status = GetStatusDialog();
    if (!status) return;
    // A negative range leaves the bar's range alone and moves just the position. Values are
    // limited before the cast, since 3,000,000,000 would otherwise turn negative in 32 bits.
    if (range >= 0) status->SetProgressRange(std::int32_t(std::min<std::int64_t>(range, INT32_MAX)));
    status->SetProgressPos(std::int32_t(std::clamp<std::int64_t>(position, 0, INT32_MAX)));
  };
  h.fileFields = [](std::int64_t index, std::int64_t count) {
    cStatusDialog* status = GetStatusDialog();
    if (!status) return;
    // The index may go down to -1, the count only to 0.
    status->SetIndex(std::int32_t(std::clamp<std::int64_t>(index, -1, INT32_MAX)));
    status->SetCount(std::int32_t(std::clamp<std::int64_t>(count, 0, INT32_MAX)));
  };
  h.makeWorker = [] { return std::make_unique<Morlaven::cBatchThread>(); };
  h.clock = Morlaven::BatchLocalDate;
  h.openInViewFrame = [&main](const std::u16string& path) {
    return main.ShowFileInViewFrame(Container::cWideString(path.c_str()));
  };
  h.browseToFolder = [](const std::u16string& folder) {
    // The seam is looked up at each call, so it may be installed after this hook.
    if (cMvApp::Seams().browseToFolder) cMvApp::Seams().browseToFolder(Container::cWideString(folder.c_str()));
  };
  h.openFolder = [](const std::u16string& folder) {
    ShellExecuteW(nullptr, L"open", reinterpret_cast<LPCWSTR>(folder.c_str()), nullptr, nullptr, SW_SHOWNORMAL);
  };
  h.askFilesToAdd = [](Window::cWindow* owner) {
    std::vector<std::u16string> paths;
    const std::u16string filter = FilterText(IDS_FILE_OPEN_FILTER);
    const std::u16string extension = Text(IDS_MORLAVEN_DOCUMENT_EXTENT);
    Window::cFileDialog dialog(true, u"", extension.c_str(), nullptr,
                               OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_LONGNAMES |
                                   OFN_ENABLESIZING | OFN_OVERWRITEPROMPT,
                               filter.c_str(), 1);
    if (dialog.DoModal(owner) != IDOK) return paths;
    // Several files: the folder, then each name, NUL apart; one file: its path.
    const char16_t* buffer = dialog.GetBuffer();
    if (!buffer || !*buffer) return paths;
    const std::u16string first(buffer);
    const char16_t* next = buffer + first.size() + 1;
    // A second NUL right after the first string means one full path. Otherwise "C:\pics", "a.jpg",
    // "b.jpg" gives "C:\pics\a.jpg" and "C:\pics\b.jpg", up to the empty name.
    if (!*next) {
      paths.push_back(first);
      return paths;
    }
    while (*next) {
      const std::u16string name(next);
      paths.push_back(first + u"\\" + name);
      next += name.size() + 1;
    }
    return paths;
  };
  // A save dialog that starts in the documents folder; Cancel answers an empty string.
  h.askProjectPath = [](Window::cWindow* owner) {
    const std::u16string filter = FilterText(IDS_BATCH_FILE_FILTER);
    const std::u16string folder = DocumentsRoot();
    Window::cFileDialog dialog(false, u"", u"mvbp", folder.c_str(),
                               OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_ENABLESIZING, filter.c_str(), 1);
    if (dialog.DoModal(owner) != IDOK) return std::u16string();
    return dialog.GetPath();
  };
  h.askFolder = [](Window::cWindow* owner) {
    BROWSEINFOW info{};
    info.hwndOwner = owner ? owner->GetHandle() : nullptr;
    // The new dialog style needs COM initialised on the calling thread.
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE | BIF_EDITBOX;
    PIDLIST_ABSOLUTE list = SHBrowseForFolderW(&info);
    if (!list) return std::u16string();
    wchar_t path[MAX_PATH] = {};
    const bool ok = SHGetPathFromIDListW(list, path) != FALSE;
    // The shell allocated the item list and the caller must free it, so this comes before the
    // result is looked at, whether or not a path was found.
    CoTaskMemFree(list);
    return ok ? std::u16string(reinterpret_cast<const char16_t*>(path)) : std::u16string();
  };
  // The window passed in is ignored: the box belongs to the main window.
  h.message = [&main](Window::cWindow*, const std::u16string& text) {
    const char16_t* title = GetUIText(IDS_MORLAVEN);
    MessageBoxW(main.GetHandle(), reinterpret_cast<LPCWSTR>(text.c_str()),
                reinterpret_cast<LPCWSTR>(title ? title : u"Morlaven Pro"), MB_OK | MB_ICONINFORMATION);
  };
}
