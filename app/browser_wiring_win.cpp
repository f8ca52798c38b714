/*
 * Joins the image browser to the main window by filling tables of callbacks that the browser, the
 * frame and the application read. InstallBrowser comes first: its page filler makes the docked
 * panel while the tool bar builds its pages. ConnectBrowser follows once the window exists and
 * also reaches back to lists that were made before the factory hook was filled. The docked panel
 * is shared through g_panel, and BrowsedList decides at the moment of asking whether it or the
 * active browse frame is meant. BrowserShowsInInfoPanels keeps the browser from overwriting a
 * document's panels. The test build adds functions that drive and log the same lists.
 */
#include <windows.h>

#include "app/browser_wiring.h"

#include "app/app_commands.h"

#include "app/leaf_dialogs.h"
#include "app/mainframe/main_frame.h"
#include "app/mainframe/main_frame_tools.h"
#include "app/mv_app.h"
#include "app/tool_panels.h"
#include "app/user_folders.h"
#include "browser/browse_frame.h"
#include "browser/browser_hooks.h"
#include "browser/file_browse_panels.h"
#include "browser/shell_list_operations_win.h"
#include "editor/doc.h"
#include "editor/image_commands.h"
#include "editor/scene_frame.h"
#include "editor/view/scene_view.h"
#include "editor/view/thumbnail_panel.h"
#include "fileformats/pictures/picture_file.h"
#include "foundation/data_folders.h"
#include "panels/tool/tool_attr_bar.h"
#include "presets/clip_browse_panel_win.h"
#ifdef MV_TEST_HOOK
#include "batch/batch_frame_win.h"
#include "batch/batch_list_view_win.h"
#include "editor/view/status_dialog_win.h"
#include "toolkit/core/drag_drop_win.h"
#endif
#include "resources/resource_ids.h"
#include "toolkit/core/ui_text.h"
#include "toolkit/frames/toolkit_utilities.h"

// SetShellListOperations is given only an address, so the object is static and outlives this call.
void InstallShellFileOperations() {
  static cShellListFileOperations operations;
  SetShellListOperations(&operations);
}

namespace {

// Filled by the first successful fill of the browse page in InstallBrowser; nothing here resets
// it. The object can exist without a window, so code that works on its list or tree tests
// GetHandle() as well.
std::unique_ptr<cFileBrowsePanel> g_panel;

// The list the user browses now: the browse frame's while it is active, else the docked one.
cBrowseListView* BrowsedList() {
  // A browse frame that is open but not the active child does not count; the docked list answers
  // then. The result is null when neither has a window, so callers must test it.
  if (g_mainFrame)
    if (auto* frame = dynamic_cast<cBrowseFrame*>(g_mainFrame->GetSingleFrame(ChildKind::Browse)))
      if (frame->GetHandle() && g_mainFrame->GetActiveChildWindow() == frame) return &frame->GetList();
  return g_panel && g_panel->GetHandle() ? &g_panel->GetList() : nullptr;
}

// The lookup is repeated at every call. Without an application object the result is an empty
// string.
Container::cWideString DocumentsFolder() {
  cMvApp* app = GetMvApp();
  if (!app) return Container::cWideString();
  return Application::GetDocumentsFolder(app->GetExecutableFolder().c_str(), app->IsPortable(),
                                         app->GetMakerName().c_str(), app->GetProductKeyName().c_str(), true);
}

}  // namespace

// Judges by the item's cached path alone and does not open the file here. No list, no current item
// and an item without a path all give false.
bool cMainFrame::BrowsedFileIsPicture() const {
  cBrowseListView* list = BrowsedList();
  cShellListView::cShellItem* item = list ? list->GetCurrentItem() : nullptr;
  return item && !item->GetCachedPath().IsEmpty() && IsSupportedFileExtension(item->GetCachedPath().c_str());
}

// The thumbnail panel receives the picture even when it is null, while the histogram has a
// fallback of its own below. The thumbnail panel shares ownership; the histogram gets a plain
// pointer.
void cMainFrame::ShowPictureInInfoPanels(const std::shared_ptr<const Painter::cPicture>& picture) {
  if (cThumbnailPanel* panel = GetFrameThumbnailPanel()) panel->SetSharedPicture(picture);
  // In the editing frame the document's histogram stays while the browser has nothing to show.
  if (!picture && GetChildKind(GetActiveChildWindow()) == ChildKind::Editing) return ShowActiveDocumentInHistogram(*this);
  ShowPictureInHistogram(picture.get());
}

namespace {

// The docked browse list lives on while a document is edited and reports its current
// file as its folder fills; the thumbnail, histogram and information panels and the
// status bar then belong to the document, unless the user browses in the editing frame.
bool BrowserShowsInInfoPanels(const cMainFrame& main) {
  // With a document active and a brush selected both tests fail and the browser's reports are
  // dropped. Selecting the browse tool, or activating a child of another kind, makes one of them
  // true.
  return main.GetChildKind(main.GetActiveChildWindow()) != ChildKind::Editing ||
         main.GetCurrentToolId() == ID_TOOL_BROWSE;
}

}  // namespace

// Has to run before the main window makes its bars, because filling the browse page is what
// creates the docked panel. The frame is captured by reference and address, so it must outlive the
// hooks.
void InstallBrowser(cMainFrame& frame) {
  // Null tells the caller that the window class could not be registered. Otherwise the new frame
  // is handed over as a plain pointer and nothing here keeps it.
  cMainFrame::FrameFactories().browse = []() -> Window::cMDIChildFrame* {
    if (cBrowseFrame::RegisterClass() == 0) return nullptr;
    return new cBrowseFrame;
  };
  // The docked panel is made with the main window's bars, before the rest connects:
  // its tool bar takes the command icons then.
  BrowserHooks().icons = [main = &frame] { return &main->GetIcons(); };
  cToolAttrBarHooks& bar = ToolAttrBarHooks();
  // The capture copies the earlier filler before the assignment replaces it, so the fillers form a
  // chain and the earlier one runs first for every page.
  bar.fillPage = [previous = bar.fillPage, &frame](std::int32_t pageId, Window::cDialog& page) {
    if (previous) previous(pageId, page);
    // One docked panel at most: once g_panel is set, a further fill of the page adds nothing.
    if (pageId != IDD_TOOL_BROWSE || g_panel) return;
    auto panel = std::make_unique<cFileBrowsePanel>();
    // A failed Create destroys the panel and leaves g_panel empty, so the next fill of the page
    // tries again.
    if (!panel->Create(&page, IDD_TOOL_BROWSE + 1)) return;
    Window::cLayout::AddWindow(&page.GetLayout(), panel.get(), Window::cLayout::kStretch);
    panel->treePanel.SetFavoriteSet(&frame.GetFavorites().folders);
    // The layout and this registration take plain pointers. They stay valid after the move below,
    // which passes on ownership without moving the panel itself.
    SetDockedBrowsePanel(panel.get());
    g_panel = std::move(panel);
  };
}

// Meant to run once: a second call would chain showToolPage onto itself and refresh the document's
// panels twice. The hooks keep the frame's address, so the frame must outlive them; the
// application, the documents and the panels are looked up at each call.
void ConnectBrowser(cMainFrame& frame) {
  cBrowserHooks& h = BrowserHooks();
  cMainFrame* main = &frame;
  // Static storage lets the captureless hook below return its address long after this function has
  // ended, and one factory serves all who ask.
  static PictureFile::cPictureFileFactory factory;
  h.statusText = [main](const char16_t* text) {
    if (BrowserShowsInInfoPanels(*main)) main->SetStatusText(text);
  };
  // The histogram takes counts the preview's worker made, when it made them.
  h.showPicture = [main](const std::shared_ptr<const Painter::cPicture>& picture,
                         const Histogram::cHistogramCounts* counts) {
    if (!BrowserShowsInInfoPanels(*main)) return;
    // Without counts ShowPictureInInfoPanels does the work, including its return to the document's
    // histogram for a null picture. With counts the picture and its ready counts go straight to
    // the panels.
    if (!counts) return main->ShowPictureInInfoPanels(picture);
    if (cThumbnailPanel* panel = GetFrameThumbnailPanel()) panel->SetSharedPicture(picture);
    ShowPictureInHistogram(picture.get(), counts);
  };
  h.showPreview = [main](const std::shared_ptr<const Painter::cPicture>& picture,
                         const Histogram::cHistogramCounts* counts, bool histogramStays) {
    if (!BrowserShowsInInfoPanels(*main)) return;
    // A null picture leaves the thumbnail as it is, unlike in showPicture, which passes the null
    // on.
    cThumbnailPanel* panel = picture ? GetFrameThumbnailPanel() : nullptr;
    if (panel) panel->SetSharedPicture(picture);
    // Counts are shown whenever they are given. Without them, histogramStays true leaves the
    // histogram untouched, and false passes the null on to it.
    if (counts || !histogramStays) ShowCountsInHistogram(counts);
  };
  h.showInfo = [main](const cPoint* size, const PictureFile::cExifInfo* record) {
    if (!BrowserShowsInInfoPanels(*main)) return;
    // No current file: the edited document's record stays (a file without one clears it).
    cBrowseListView* list = BrowsedList();
    // Both conditions are needed: when the editing frame is not active, the size and record are
    // passed on even without a current item.
    if (!(list && list->GetCurrentItem()) && main->GetChildKind(main->GetActiveChildWindow()) == ChildKind::Editing)
      return ShowActiveDocumentInImageInfoPanel(*main);
    ShowInfoInImageInfoPanel(size, record);
  };
  // Leaving the browse tool in the editing frame takes the browser's file out of the panels.
  cMainFrame::cDocumentPanels& panels = cMainFrame::DocumentPanels();
  // The test reads the frame's current tool, not toolId, so the new tool must already be current
  // when this is called. The earlier handler runs first, and the document's data is then put over
  // whatever the browser had shown.
  panels.showToolPage = [previous = panels.showToolPage, main](std::int32_t toolId) {
    if (previous) previous(toolId);
    if (BrowserShowsInInfoPanels(*main)) return;
    ShowActiveDocumentInHistogram(*main);
    ShowActiveDocumentInImageInfoPanel(*main);
  };
  h.activeChildKind = [main] { return main->GetChildKind(main->GetActiveChildWindow()); };
  h.factory = [] { return &factory; };
  h.settings = []() -> cProgramSettings* {
    cMvApp* app = GetMvApp();
    return app ? &app->GetSettings() : nullptr;
  };
  h.layoutBlock = []() -> cLayoutSettings* {
    // Asked for at each call, so a layout block installed after this function is still found.
    return ToolAttrBarHooks().layoutBlock ? ToolAttrBarHooks().layoutBlock() : nullptr;
  };
  h.openDocuments = [](const std::vector<Container::cWideString>& paths) {
    cMvApp* app = GetMvApp();
    return app && app->OpenDocuments(paths);
  };
  h.openDocument = [](const Container::cWideString& path) {
    cMvApp* app = GetMvApp();
    return app && app->OpenDocument(path) != nullptr;
  };
  // Decided once, here: the view factory must be registered before this call, or showInViewFrame
  // is not installed. The batch factory below follows the same rule.
  if (cMainFrame::FrameFactories().view)
    h.showInViewFrame = [main](const Container::cWideString& path) { return main->ShowFileInViewFrame(path); };
  h.activeDocumentPath = [main]() -> Container::cWideString {
    cMvDoc* document = main->GetActiveDocument();
    return document ? Container::cWideString(document->GetPath()) : Container::cWideString();
  };
  if (cMainFrame::FrameFactories().batch) {
    h.activateBatchFrame = [main] {
      main->ShowBatchFrame();
      // Success is judged by whether a batch frame exists after the request to show it.
      return main->GetSingleFrame(ChildKind::Batch) != nullptr;
    };
  }
  h.addPathToBatch = [](const Container::cWideString& path) {
    return cMvApp::Seams().addPathToBatch && cMvApp::Seams().addPathToBatch(path);
  };
  // With no adder registered at this point the wrapper above is withdrawn, which leaves an empty
  // hook instead of one that answers false.
  if (!cMvApp::Seams().addPathToBatch) h.addPathToBatch = nullptr;
  // The check is made once but the seam is read again at each call, so it has to stay filled
  // afterwards.
  if (cMvApp::Seams().runSlideShow)
    h.runSlideShow = [](const Container::cWideString& start) { return cMvApp::Seams().runSlideShow(start); };
  h.openInActiveViewFrame = [main](const Container::cWideString& path) { main->ShowFileInViewFrame(path); };
  h.currentTool = [main] { return main->GetCurrentToolId(); };
  h.selectTool = [main](std::int32_t tool) { main->SelectTool(tool); };
  h.dropFilesAtCentre = [main](const std::vector<Container::cWideString>& paths) {
    Window::cWindow* active = main->GetActiveChildWindow();
    // The cast turns a null child and a frame of another kind alike into null, so both answer
    // false, as does a scene frame without a view.
    auto* scene = dynamic_cast<cMvSceneFrame*>(active);
    if (!scene || !scene->GetView()) return false;
    Container::cStringList names;
    for (const Container::cWideString& path : paths) names.Add(path.c_str());
    return scene->GetView()->DropFilesAtCentre(names);
  };
  h.browseFrameActivated = [main](bool active) {
    // Deactivation is ignored, so this hook does not put the bar's page kind, the workspace or the
    // hierarchy mode back.
    if (!active) return;
    if (cToolAttrBar* bar = GetToolAttrBar(); bar && bar->GetHandle()) bar->SetPageKind(1);
    main->SwitchWorkspace(2);
    if (cMainFrame::DocumentPanels().hierarchyMode) cMainFrame::DocumentPanels().hierarchyMode(1);
  };
  // IsWindowVisible takes the parent windows into account, so a panel on a hidden page counts as
  // not visible even if its own style says shown.
  h.browsePanelVisible = [] { return g_panel && g_panel->GetHandle() && IsWindowVisible(g_panel->GetHandle()); };
  h.stampExif = [](PictureFile::cExifInfo& record) {
    if (cMvApp* app = GetMvApp()) app->StampExifSoftwareTag(record);
  };
  h.setWallpaper = [](const char16_t* path, std::int32_t style) { return Window::SetDesktopWallpaper(path, style); };
  h.documentsFolder = [] { return DocumentsFolder(); };
  h.userFolder = [](std::int32_t csidl, Container::cWideString& folder) { return UserShellFolder(csidl, folder); };
  // Width and height go in and come out; sampling is only written, never read. When the dialog
  // answers false, all three and the stored settings keep their values.
  h.askResize = [main](std::int32_t& width, std::int32_t& height, std::int32_t& sampling) {
    cMvApp* app = GetMvApp();
    cProgramSettings* s = app ? &app->GetSettings() : nullptr;
    cMvImageSizeRequest request;
    request.size = {width, height};
    // Without settings the request keeps its own defaults and the dialog still runs.
    if (s) {
      request.keepAspect = s->resizeKeepAspect;
      request.samplingFilter = s->resizeSamplingFilter;
      request.resolutionUnit = s->resizeResolutionUnit;
      request.widthUnit = s->resizeWidthUnit;
      request.heightUnit = s->resizeHeightUnit;
      request.resolution = s->resizePixelsPerInch;
    }
    if (!RunImageResizeDialog(request, main)) return false;
    if (s) {
      s->resizePixelsPerInch = request.resolution;
      s->resizeKeepAspect = request.keepAspect;
      s->resizeWidthUnit = request.widthUnit;
      s->resizeHeightUnit = request.heightUnit;
      s->resizeSamplingFilter = request.samplingFilter;
    }
    width = request.size.x;
    height = request.size.y;
    sampling = request.samplingFilter;
    return true;
  };
  h.reportFiles = [main](const std::vector<Container::cWideString>& skipped,
                         const std::vector<Container::cWideString>& failed) {
    Container::cWideString text;
    // A blank line is put only between two blocks. Skipped files a and b with failed file c give
    // heading, a, b, blank line, heading, c; with nothing skipped the text starts at the second
    // heading. An empty list adds no heading.
    auto list = [&text](std::int32_t heading, const std::vector<Container::cWideString>& paths) {
      if (paths.empty()) return;
      if (!text.IsEmpty()) text += u"\n\n";
      text += GetUITextOrEmpty(heading);
      for (const Container::cWideString& path : paths) {
        text += u"\n";
        text += path;
      }
    };
    list(IDS_BROWSE_FILES_SKIPPED, skipped);
    list(IDS_BROWSE_FILES_FAILED, failed);
    cMvApp* app = GetMvApp();
    // The casts rely on wchar_t being 16 bits wide on Windows, the same as char16_t.
    MessageBoxW(main->GetHandle(), reinterpret_cast<const wchar_t*>(text.c_str()),
                reinterpret_cast<const wchar_t*>(app ? app->GetProductKeyName().c_str() : u""), MB_OK | MB_ICONWARNING);
  };

  AppCommandSeams().browsedFile = []() -> std::u16string {
    cBrowseListView* list = BrowsedList();
    if (!list) return {};
    // The first selected path that exists and is not a folder wins: with the folder D:\pics and
    // the file D:\a.png selected in that order, the answer is D:\a.png. A path that cannot be
    // queried is passed over, and an empty string means no file was found.
    for (const Container::cWideString& path : list->GetSelectedPaths()) {
      const DWORD attributes = GetFileAttributesW(reinterpret_cast<const wchar_t*>(path.c_str()));
      if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::u16string(path.View());
    }
    return {};
  };

  cMvApp::Seams().browseToFolder = [](const Container::cWideString& path) {
    if (!g_panel || !g_panel->GetHandle()) return false;
    // A folder is browsed as itself: the panel takes the folder of a file path.
    const DWORD attributes = GetFileAttributesW(reinterpret_cast<const wchar_t*>(path.c_str()));
    // For the folder D:\pics the panel is given D:\pics\*, whose folder part is D:\pics; the bare
    // path would be taken as an item of D:\. A path whose attributes cannot be read goes on
    // unchanged, like a file's.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      Container::cWideString inside(path);
      inside += u"\\*";
      return g_panel->BrowseToFolder(inside);
    }
    return g_panel->BrowseToFolder(path);
  };
  // The docked lists were made with the bars, before the factory hook was filled.
  if (g_panel && g_panel->GetHandle()) g_panel->GetList().UseHookFactory();
  if (cToolAttrBar* bar = GetToolAttrBar(); bar && bar->GetHandle())
    if (auto* clips = dynamic_cast<cClipBrowsePanel*>(bar->GetToolPanel().GetClipBrowser()))
      if (clips->GetHandle()) clips->listPanel.list.UseHookFactory();
}

#ifdef MV_TEST_HOOK
namespace {
// Path of the last successful FocusBrowsedItem call. It is emptied at the start of each call, so
// after a failure DumpBrowser logs an empty name.
std::u16string g_focused;
}

bool FocusBrowsedItem(const std::u16string& path) {
  g_focused.clear();
  // The order is the order of preference: the clip panel's list, a browse frame's list, then the
  // docked one. The docked list is kept out of the middle step so that it is not entered twice.
  std::vector<cBrowseListView*> lists;
  if (cToolAttrBar* bar = GetToolAttrBar(); bar && bar->GetHandle())
    if (auto* clips = dynamic_cast<cClipBrowsePanel*>(bar->GetToolPanel().GetClipBrowser()))
      if (clips->GetHandle()) lists.push_back(&clips->listPanel.list);
  // The browse window's list while it is the one browsed, then the docked one.
  if (cBrowseListView* browsed = BrowsedList(); browsed && (!g_panel || browsed != &g_panel->GetList()))
    lists.push_back(browsed);
  if (g_panel && g_panel->GetHandle()) lists.push_back(&g_panel->GetList());
  // The index is meaningful only when the result is true. A list without a window counts as not
  // holding the path.
  auto find = [&](cBrowseListView*& list, std::int64_t& index) {
    for (cBrowseListView* candidate : lists) {
      index = candidate->GetHandle() ? candidate->FindItemByPath(path.c_str()) : -1;
      if (index >= 0) {
        list = candidate;
        return true;
      }
    }
    return false;
  };
  cBrowseListView* list = nullptr;
  std::int64_t index = -1;
  // Only the docked list is moved to another folder, and only after every shown list has failed.
  // The second search finds the item only if its row is there when BrowseToFolder returns;
  // otherwise the list stays null and the call fails below.
  if (!find(list, index) && g_panel && g_panel->GetHandle()) {
    g_panel->BrowseToFolder(Container::cWideString(path.c_str()));
    find(list, index);
  }
  if (!list) return false;
  list->SelectItem(index, false, false);
  list->SetCurrentItem(index);
  // SetFocus works only on windows of the calling thread, so this has to run on the thread that
  // owns the list.
  SetFocus(list->GetHandle());
  g_focused = path;
  return true;
}

namespace {
// What the last tree drop met: no row, or the effect the tree answered.
std::u16string g_treeDrop;
}  // namespace

void DumpBrowser(Container::cWideString& log) {
  Container::cWideString line;
  // The number is 1 only when the focus lies in a window inside the docked panel: IsChild is false
  // for the panel's own window, and focus in the clip panel or a browse frame gives 0.
  line.Format(u"browser focused [%s] in %d\r\n", g_focused.c_str(),
              GetFocus() && g_panel && g_panel->GetHandle() && IsChild(g_panel->GetHandle(), GetFocus()) ? 1 : 0);
  log.Append(line);
  // The label and line end are written even without a batch frame, so the log has this line at
  // every dump.
  log.Append(u"batch-list");
  if (Morlaven::cBatchFrame* frame = Morlaven::GetBatchFrame(); frame && frame->GetHandle())
    for (const std::u16string& file : frame->GetDialog().GetList().GetPaths()) {
      log.Append(u" [");
      log.Append(file.c_str());
      log.Append(u"]");
    }
  log.Append(u"\r\n");
  // The browsed list: its folder, its rows, the view mode and whether the current row
  // lies in the shown part; the browse frame's path box; the status bar's cells.
  if (cBrowseListView* list = BrowsedList()) {
    Container::cWideString folder;
    list->GetFolderPath(folder);
    const std::int64_t current = list->GetCurrentIndex();
    // A negative current index stands for no current row; the visibility question is then skipped
    // and 0 is logged.
    line.Format(u"browse-list [%s] mode %d current %d shown %d rows", folder.c_str(), int(list->GetViewMode()),
                int(current), current >= 0 && list->IsItemVisible(current) ? 1 : 0);
    log.Append(line);
    for (std::int64_t i = 0; i < list->GetItemCount(); ++i) {
      const Container::cWideString& path = list->GetShellItem(i)->GetCachedPath();
      const std::u16string whole(path.c_str());
      log.Append(u" [");
      // Keeps the name after the last separator: D:\pics\a.png gives a.png. Without a separator
      // find_last_of returns npos, adding 1 wraps it to 0, and the whole text is kept.
      log.Append(whole.substr(whole.find_last_of(u"\\/") + 1).c_str());
      log.Append(u"]");
    }
    log.Append(u"\r\n");
  }
  if (g_mainFrame)
    if (auto* frame = dynamic_cast<cBrowseFrame*>(g_mainFrame->GetSingleFrame(ChildKind::Browse));
        frame && frame->GetPathBox()) {
      // The zeroed buffer leaves an empty text if nothing can be read; a longer path is cut to
      // MAX_PATH characters.
      wchar_t text[MAX_PATH + 1] = {};
      GetWindowTextW(frame->GetPathBox(), text, MAX_PATH + 1);
      line.Format(u"browse-path [%s]\r\n", reinterpret_cast<const char16_t*>(text));
      log.Append(line);
    }
  // Empty until DropOnBrowseTree has run once, so the line is absent from logs taken before.
  if (!g_treeDrop.empty()) {
    line.Format(u"tree-drop %s\r\n", g_treeDrop.c_str());
    log.Append(line);
  }
  if (cStatusDialog* status = GetStatusDialog()) {
    log.Append(u"status-cells");
    for (const cStatusCell& cell : status->Cells()) {
      log.Append(u" [");
      log.Append(status->CellText(cell.id).c_str());
      log.Append(u"]");
    }
    log.Append(u"\r\n");
  }
}

// Finds the folder's row through its parent and then calls the tree's drag handlers directly, with
// no real mouse drag. Any exit before the drag leaves "no-row" as the logged result.
bool DropOnBrowseTree(const std::u16string& folder, const std::u16string& file) {
  g_treeDrop = u"no-row";
  if (!g_panel || !g_panel->GetHandle()) return false;
  cShellTreeView& tree = g_panel->GetTree();
  // The parent opened and expanded, so the folder's row is there to be hit.
  const std::size_t slash = folder.find_last_of(u"\\/");
  // For D:\pics\old the part before the last separator, D:\pics, is selected. A path without a
  // separator has no parent to open and fails.
  if (slash == std::u16string::npos || !tree.SelectPath(folder.substr(0, slash).c_str(), false)) return false;
  Window::cTreeWindow::cItem* parent = tree.GetFocusItem();
  if (!parent) return false;
  tree.SetItemExpanded(parent, true);
  Window::cTreeWindow::cItem* row = nullptr;
  // Rows are matched by file system path without regard to case, not by their label; a child
  // without such a path is skipped.
  for (const auto& child : parent->children) {
    Container::cWideString path;
    if (tree.GetItemFileSystemPath(path, child.get()) && path.CompareNoCase(Container::cWideString(folder.c_str())) == 0)
      row = child.get();
  }
  if (!row) return false;
  // Scrolling comes before the point is worked out, because the row's place in the client area
  // depends on it. The middle of the row goes from content to client to screen coordinates, the
  // kind a drag handler is given.
  tree.EnsureVisible(row);
  const cRect rect = tree.GetItemRect(row);
  const cPoint middle = tree.ClientFromContent(cPoint{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
  POINT at{middle.x, middle.y};
  ClientToScreen(tree.GetHandle(), &at);
  auto* data = new Window::cFilesDataObject();
  data->AddFile(file.c_str());
  const POINTL point{at.x, at.y};
  const std::uint32_t allowed = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  const std::uint32_t entered = tree.OnDragEnter(data, MK_LBUTTON, point, allowed);
  // The key state changes from the left button held on entry to 0, as when the button is let go. A
  // refused entry is not followed by a drop.
  const std::uint32_t effect = entered != DROPEFFECT_NONE ? tree.OnDrop(data, 0, point, allowed) : DROPEFFECT_NONE;
  // Released, not deleted: the tree may have taken a reference of its own.
  data->Release();
  // The effects become single digits, with none as 0, copy as 1 and move as 2. An accepted copy
  // reads "enter 1 drop 1", a refused entry "enter 0 drop 0".
  g_treeDrop = u"enter " + std::u16string(1, char16_t(u'0' + entered)) + u" drop " + char16_t(u'0' + effect);
  return effect != DROPEFFECT_NONE;
}

bool DropOnBatchList(const std::u16string& path) {
  Morlaven::cBatchFrame* frame = Morlaven::GetBatchFrame();
  if (!frame || !frame->GetHandle()) return false;
  Morlaven::cBatchListView& list = frame->GetDialog().GetList();
  IDropTarget* target = list.DropTargetObject();
  if (!target || !list.GetHandle()) return false;
  auto* data = new Window::cFilesDataObject();
  data->AddFile(path.c_str());
  RECT client = {};
  GetClientRect(list.GetHandle(), &client);
  // A client rectangle starts at 0, 0, so half its right and bottom edges is the centre: 300 by
  // 200 gives 150, 100. IDropTarget expects screen coordinates, hence the conversion that follows.
  POINT middle = {client.right / 2, client.bottom / 2};
  ClientToScreen(list.GetHandle(), &middle);
  DWORD effect = DROPEFFECT_COPY;
  bool dropped = false;
  if (SUCCEEDED(target->DragEnter(data, MK_LBUTTON, {middle.x, middle.y}, &effect)) && effect != DROPEFFECT_NONE) {
    // The effect is both input and output: DragEnter has replaced it with its answer, so the
    // allowed effect is set again for Drop.
    effect = DROPEFFECT_COPY;
    dropped = SUCCEEDED(target->Drop(data, 0, {middle.x, middle.y}, &effect));
  } else {
    target->DragLeave();
  }
  data->Release();
  return dropped;
}
#endif
