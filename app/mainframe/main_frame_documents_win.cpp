// The main frame's child frames and documents: the editing frames it opens for the
// application's documents, the single frames made by registered factories, the
// document-change broadcast to the tool and the panels, and the program's hosts that
// give documents, editing frames and scene views the main window (with the document
// commands' hooks).
#include <windows.h>

#include <ole2.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>

#include "app/app_documents.h"
#include "app/file_drop_target_win.h"
#include "app/mainframe/main_frame.h"
#include "app/mainframe/main_frame_tools.h"
#include "app/mainframe/program_command_hooks.h"
#include "app/mv_app.h"
#include "app/view_frame_wiring.h"
#include "browser/file_browse_panels.h"
#include "dialogs/format_option_dialogs.h"
#include "editor/doc.h"
#include "editor/doc_host.h"
#include "editor/doc_limits.h"
#include "editor/image_close_dialog.h"
#include "editor/scene_frame.h"
#include "editor/scene_frame_host.h"
#include "editor/tools/crop_tool.h"
#include "editor/tools/measure_tool.h"
#include "editor/tools/region_tool.h"
#include "editor/tools/select_tool.h"
#include "editor/tools/tool.h"
#include "editor/update_hints.h"
#include "editor/view/scene_view.h"
#include "editor/view/scene_view_host.h"
#include "editor/view/status_dialog_win.h"
#include "fileformats/native/document_picture.h"
#include "fileformats/pictures/picture_manager.h"
#include "foundation/data_folders.h"
#include "foundation/text_table.h"
#include "foundation/utf.h"
#include "panels/tool/frame_ruler_pages.h"
#include "presets/clip_tree_views_win.h"
#include "presets/make_preset_dialogs_win.h"
#include "raster/font_style.h"
#include "resources/resource_ids.h"
#include "settings/program_settings.h"
#include "settings/settings_file.h"
#include "toolkit/core/file_dialog.h"
#include "toolkit/core/ui_text.h"
#include "toolkit/core/window_toolkit_win.h"

// Three host classes turn requests from the editor into calls on one cMainFrame and on the
// settings record, which is looked up again at every request. ConnectDocuments builds the hosts as
// one bundle, registers their addresses and fills the hook tables through which the application
// opens, finds and closes frames; DisconnectDocuments takes the hosts' registrations back before
// the bundle goes. Single frames live in slots on the main frame, while editing frames are found
// by walking the MDI client's children. A document change arrives in OnDocumentUpdate, which hands
// it to the panel hooks and then refreshes the command states. Hooks and factories may be empty,
// so test them before calling.
cLibraryRoots ProgramLibraryRoots();
void InstallPresetLinks();

namespace {

// Null while there is no application object, so callers need a fallback: the readers below use a
// default and the writers do nothing.
cProgramSettings* ProgramSettings() {
  cMvApp* app = GetMvApp();
  return app ? &app->GetSettings() : nullptr;
}

// Every recorded step sets the frames' titles again, and under Wine setting a frame's
// text, even the same one, took 60-100 ms (the first key of a typing run paid it):
// a title that is already shown is left alone.
bool ShowsText(HWND window, const char16_t* text) {
  // A null text counts as an empty title, just as an empty string does.
  const std::u16string_view wanted(text ? text : u"");
  // Comparing the lengths first settles most differing titles without a buffer. A mismatch costs
  // no more than one extra SetWindowTextW in the caller.
  if (GetWindowTextLengthW(window) != int(wanted.size())) return false;
  // One unit more than the title, because GetWindowTextW counts the terminator in the size it is
  // given but not in its result: for "abc" it gets 4 and returns 3.
  std::u16string shown(wanted.size() + 1, u'\0');
  const int got = GetWindowTextW(window, AsWchar(shown.data()), int(shown.size()));
  return got == int(wanted.size()) && std::u16string_view(shown.data(), std::size_t(got)) == wanted;
}

// The program's document host: the main frame's active document and broadcast, the
// frames' titles, the picture files and their cache, message boxes and the save dialog.
class cProgramDocHost : public cMvDocHost {
 public:
  // The cache is given the factory's address. m_factory is declared ahead of m_cache, so it is
  // built first and destroyed last; keep that order.
  explicit cProgramDocHost(cMainFrame& frame) : m_frame(frame) { m_cache.SetUp(&m_factory); }

  cMvDoc* GetActiveDocument() override { return m_frame.GetActiveDocument(); }
  cMvDocTool* GetCurrentTool() override { return GetFrameCurrentTool(); }
  std::int32_t GetCurrentToolId() const override { return m_frame.GetCurrentToolId(); }
  void ResetRulerPage() override {
    // The page object can be there without a window, so both the object and its handle are tested
    // before it is touched.
    if (cRulerToolDialog* page = GetRulerPage(); page && page->GetHandle()) page->Reset();
  }
  void RefreshRulerPage() override {
    if (cRulerToolDialog* page = GetRulerPage(); page && page->GetHandle()) page->UpdateValues();
  }
  std::int32_t GetRegionSoftenRadius() const override {
    // The cast also covers a missing tool: a null pointer casts to null, and the radius is then 0.
    auto* region = dynamic_cast<cRegionTool*>(m_frame.GetTool(ToolKind::Region));
    return region ? region->m_softness : 0;
  }
  void SetCropToolRect(const cRect& rect) override {
    if (auto* crop = dynamic_cast<cCropTool*>(m_frame.GetTool(ToolKind::Crop))) {
      // The new rectangle is stored before the change is announced, so whatever the announcement
      // triggers reads the new box.
      crop->SetCropRect(rect);
      crop->OnCropRectChanged();
    }
  }
  float GetMeasuredAngle() const override {
    cMeasureTool* measure = FindMeasureTool();
    return measure ? measure->GetAngle() : 0.0f;
  }
  void ClearMeasureRuler() override {
    if (cMeasureTool* measure = FindMeasureTool()) measure->ClearRuler();
  }
  cRect GetCropToolBounds() const override {
    auto* crop = dynamic_cast<cCropTool*>(m_frame.GetTool(ToolKind::Crop));
    return crop ? crop->GetBoxBounds() : cRect{};
  }
  void RefreshPreviewPanel() override {
    if (cMainFrame::ToolPanels().previewRefresh) cMainFrame::ToolPanels().previewRefresh();
  }
  void OnDocumentUpdate(cMvDoc& document, Pattern::cView* sender, std::uint32_t hints, void* detail) override {
    m_frame.OnDocumentUpdate(&document, sender, hints, detail);
  }
  // The walk does not stop at the first match, so when several frames show the document they all
  // get the title. Child windows without a toolkit object, or with one of another kind, fail the
  // cast and are passed over.
  void SetDocumentFrameTitles(const cMvDoc& document, const char16_t* title) override {
    HWND client = m_frame.GetClient().GetHandle();
    if (!client) return;
    for (HWND child = GetWindow(client, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      auto* scene = dynamic_cast<cMvSceneFrame*>(Window::cWindow::FromHandle(child));
      if (scene && scene->GetDocument() == &document && !ShowsText(child, title)) SetWindowTextW(child, AsWchar(title));
    }
  }
  void UpdateStatusForActiveChild() override { m_frame.UpdateStatusForActiveChild(); }
  void SetStatusText(const char16_t* text) override { m_frame.SetStatusText(text); }
  void CheckBlendModeMenu(std::int32_t blendMode) override { m_frame.CheckBlendModeMenu(blendMode); }
  void StampExifSoftwareTag(PictureFile::cExifInfo& record) override {
    if (cMvApp* app = GetMvApp()) app->StampExifSoftwareTag(record);
  }
  void ChangeTool(std::int32_t toolId) override { m_frame.ChangeTool(toolId); }
  void SelectTool(std::int32_t toolId) override { m_frame.SelectTool(toolId); }
  // The current colours; the quick-mask pair while the active document edits its quick mask.
  std::uint32_t GetForegroundColor() const override { return CurrentColor(0); }
  std::uint32_t GetBackgroundColor() const override { return CurrentColor(1); }
  // Gives both colour slots the quick-mask pair or the normal pair by sending each through the
  // main frame's SetCurrentColor, with colors.slot pointing at the slot being set.
  void UseQuickMaskColors(bool quickMask) override {
    cToolColors& colors = ToolColors();
    // The pair is copied before the loop, so a change that the first SetCurrentColor call makes to
    // the shared record cannot alter the second value.
    const std::uint32_t pair[2] = {quickMask ? colors.quickMask[0] : colors.color[0],
                                   quickMask ? colors.quickMask[1] : colors.color[1]};
    const std::int32_t saved = colors.slot;
    for (std::int32_t slot : {0, 1}) {
      colors.slot = slot;
      m_frame.SetCurrentColor(pair[slot], false, &m_frame, true, false);
    }
    // The loop leaves slot at 1, so the user's chosen slot has to be put back.
    colors.slot = saved;
  }
  cMvQuickMaskSettings GetQuickMaskSettings() const override {
    cMvQuickMaskSettings settings;
    if (const cProgramSettings* s = ProgramSettings()) {
      settings.indicateColor = s->indicateColor;
      settings.indicateSelectedAreas = s->indicateSelectedAreas;
    }
    return settings;
  }
  // Without a settings record the editor's own default limit applies.
  std::uint64_t GetMaxUndoLevel() const override {
    const cProgramSettings* s = ProgramSettings();
    return s ? s->maxUndoLevel : kDefaultMaxUndoLevel;
  }
  void FocusMainWindow() override {
    if (m_frame.GetHandle()) SetFocus(m_frame.GetHandle());
  }
  // Waits may nest. Two Begin calls followed by two End calls take m_waits through 1, 2, 1, 0: the
  // hourglass is set at the first step and the earlier cursor returns at the last.
  void BeginWaitCursor() override {
    if (m_waits++ == 0) m_cursor = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  }
  void EndWaitCursor() override {
    // The test for a positive count makes an End without its Begin do nothing, so the count cannot
    // drop below zero and spoil the next wait.
    if (m_waits > 0 && --m_waits == 0) SetCursor(m_cursor);
  }

  PictureFile::cPictureFileFactory& GetPictureFileFactory() override { return m_factory; }
  PictureFile::cPictureManager* GetPictureManager() override { return &m_cache; }
  // Returns MessageBoxW's own answer. A null text becomes an empty message, and the caption is
  // empty when there is no application object.
  std::int32_t ShowMessageBox(const char16_t* text, std::uint32_t type) override {
    cMvApp* app = GetMvApp();
    return MessageBoxW(m_frame.GetHandle(), AsWchar(text ? text : u""),
                       AsWchar(app ? app->GetProductKeyName().c_str() : u""), type);
  }
  // Owned by the main window, so the question stays above it and nothing else takes
  // input until it is answered.
  std::int32_t AskCloseQuestion(const char16_t* text, bool showAllButtons, bool& yesToAll, bool& noToAll) override {
    return RunImageCloseDialog(text, showAllButtons, yesToAll, noToAll, &GetCloseState(), &m_frame);
  }
  // Finds the editing frame that holds the view and destroys the whole frame. The answer is false
  // when the client has no window or no frame shows this view.
  bool DestroyViewFrame(Pattern::cView& view) override {
    HWND client = m_frame.GetClient().GetHandle();
    if (!client) return false;
    for (HWND child = GetWindow(client, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      auto* scene = dynamic_cast<cMvSceneFrame*>(Window::cWindow::FromHandle(child));
      // The frame's view is converted to the base type first, so that both sides are addresses of
      // the same base object. A frame without a view gives null, which never equals the address of
      // a view.
      if (scene && static_cast<Pattern::cView*>(scene->GetView()) == &view) {
        scene->Destroy();
        // The walk has to end here, because the next sibling would be asked of a window that is
        // gone.
        return true;
      }
    }
    return false;
  }
  // Asks for a file name to save under. path and filterIndex are written only after the user
  // confirms a non-empty name; on a false answer they keep the caller's values.
  bool AskSavePath(const cMvSaveDialogRequest& request, std::u16string& path, std::int32_t& filterIndex) override {
    std::u16string initial = request.fileName;
    // The folder and name are joined so that the dialog starts in that folder: "D:\art" and
    // "cat.png" give "D:\art\cat.png". Without a folder the bare name is passed.
    if (!request.folder.empty()) initial = request.folder + u"\\" + request.fileName;
    Window::cFileDialog dialog(false, initial.c_str(), request.extension.c_str(), nullptr, request.flags,
                               request.filter.c_str(), request.filterIndex);
    // The command's short name, as its tip shows it.
    char16_t title[256] = {};
    if (request.titleCommand != 0) {
      FormatCommandTextWithShortcut(title, std::size(title), GetUIText(request.titleCommand), nullptr);
      dialog.SetTitle(title);
    }
    if (dialog.DoModal(&m_frame) != IDOK) return false;
    const char16_t* chosen = dialog.GetBuffer();
    if (!chosen || !*chosen) return false;
    path = chosen;
    filterIndex = dialog.GetFilterIndex();
    return true;
  }
  void SetLastDocument(const char16_t* path) override {
    if (cMvApp* app = GetMvApp()) app->SetLastDocument(Container::cWideString(path));
  }
  // The settings record's save blocks, so the option page, the dialogs and every save
  // share the user's choices.
  cMvSaveSettings& GetSaveSettings() override {
    // The result is a reference into the live record, so what a caller changes in it is changed
    // for the whole program. Without a record the base class's own block stands in.
    cProgramSettings* s = ProgramSettings();
    return s ? s->save : cMvDocHost::GetSaveSettings();
  }
  bool AskJpegOptions(cMvJpegFormatSettings& work) override {
    // The dialog gets two blocks: the shared settings and the caller's work copy for the save at
    // hand. The GIF and PNG questions follow the same pattern.
    return AskJpegSaveOptions(GetSaveSettings().jpeg, work, &m_frame);
  }
  bool AskGifOptions(cMvGifFormatSettings& work) override {
    return AskGifSaveOptions(GetSaveSettings().gif, work, &m_frame);
  }
  bool AskPngOptions(cMvPngFormatSettings& work) override {
    return AskPngSaveOptions(GetSaveSettings().png, work, &m_frame);
  }
  bool RecycleFile(const char16_t* path) override {
    // The leading :: selects the free function; without it the method would call itself. A failed
    // deletion returns here, so the browse panel keeps showing a file that still exists.
    if (!::RecycleFile(path)) return false;
    if (cFileBrowsePanel* panel = GetDockedBrowsePanel()) panel->RemoveFileItem(Container::cWideString(path));
    return true;
  }
  // Shows the open dialog and turns its raw buffer into full paths. Filter indexes in the Windows
  // dialog count from 1, so a smaller request is raised to 1.
  bool AskOpenFiles(const cMvOpenDialogRequest& request, std::vector<std::u16string>& paths) override {
    Window::cFileDialog dialog(true, request.initialFile.c_str(), request.defaultExtension.c_str(), nullptr,
                               request.flags, request.filter.c_str(), std::uint32_t(std::max(request.filterIndex, 1)));
    if (dialog.DoModal(&m_frame) != IDOK) return false;
    // One path, or the folder and the names of a multiple selection up to the empty name.
    const char16_t* buffer = dialog.GetBuffer();
    // The size bounds the search for the end of the names, so a buffer without a closing double
    // null is not read past its last unit.
    const std::uint32_t size = dialog.GetBufferSize();
    if (!buffer || size == 0) return false;
    // Looks for the first two nulls in a row. For "D:\pics", "a.png" and "b.png", each followed by
    // a null and closed by another, the nulls are at 7, 13, 19 and 20, so end becomes 19. The
    // string built below then holds the folder and both names with the single nulls still between
    // them, which is what the split needs.
    std::uint32_t end = 0;
    while (end + 1 < size && !(buffer[end] == 0 && buffer[end + 1] == 0)) ++end;
    for (const Container::cWideString& path : SplitOpenDialogBuffer(std::u16string(buffer, end)))
      paths.emplace_back(path.c_str());
    return !paths.empty();
  }
  bool AskMakeClip(std::u16string& folder, std::u16string& name) override {
    return AskClipFolderAndName(&m_frame, folder, name);
  }
  bool MakeClipFromSelection(const char16_t* path, const std::vector<Morlaven::cMvObject*>& objects) override {
    return WriteClipReportingFailure(&m_frame, path, objects);
  }
  void SelectClipFolder(const char16_t* folder) override { cClipTreeView::SelectFolderInAll(folder); }
  void RunMakeBrushDialog(const Painter::cPicture& preview) override {
    // The brush library is reached through a link that may not be set; the command then does
    // nothing. The preview is copied into the dialog before it runs.
    cBrushSetLink* link = PresetSetLinks().Brushes();
    if (!link) return;
    cBrushMakeDialog dialog(*link);
    dialog.picture.CreateCopy(preview);
    dialog.Run(&m_frame);
  }

 private:
  // slot must be 0 or 1, as it indexes both pairs directly. With no active document the normal
  // pair is used.
  std::uint32_t CurrentColor(std::int32_t slot) const {
    const cToolColors& colors = ToolColors();
    cMvDoc* active = m_frame.GetActiveDocument();
    return active && active->IsQuickMaskMode() ? colors.quickMask[slot] : colors.color[slot];
  }
  cMainFrame& m_frame;
  Morlaven::cMvPictureFileFactory m_factory;
  PictureFile::cPictureManager m_cache;
  // The number of BeginWaitCursor calls still open.
  int m_waits = 0;
  // The cursor that the outermost wait replaced; it has a meaning only while m_waits is above
  // zero.
  HCURSOR m_cursor = nullptr;
};

// The editing frames reach the main frame and the application through this.
class cProgramSceneFrameHost : public cMvSceneFrameHost {
 public:
  explicit cProgramSceneFrameHost(cMainFrame& frame) : m_frame(frame) {}
  void UpdatePanelsForDocument(cMvDoc* document) override { m_frame.UpdatePanelsForDocument(document); }
  cMvDoc* GetPanelDocument() override { return m_frame.GetPanelDocument(); }
  void SetHierarchyDocumentMode() override {
    if (cMainFrame::DocumentPanels().hierarchyMode) cMainFrame::DocumentPanels().hierarchyMode(0);
  }
  void SetNavigatorView(cMvSceneView* view) override {
    SetNavigatorSceneView(view);
    // With no view there is nothing to outline, so the rectangle kept from the last view is
    // cleared as well.
    if (!view) m_frame.SetNavigatorViewRect(cRect(0, 0, 0, 0));
  }
  void UpdateCommandStates() override { m_frame.UpdateCommandUI(&m_frame); }
  void SwitchWorkspace(std::int32_t workspace) override { m_frame.SwitchWorkspace(std::uint32_t(workspace)); }
  // The tool in use when the user left the editing frames comes back with them.
  void RememberCurrentTool() override { m_tool = m_frame.GetCurrentToolId(); }
  void SelectRememberedTool() override {
    // m_tool is -1 until a tool has been remembered. For example, with m_tool at -1 and 33255
    // current, the select tool is chosen; with m_tool at -1 and a tool outside the three batch
    // ids, that tool stays and only its options page is checked.
    const std::int32_t current = m_frame.GetCurrentToolId();
    std::int32_t tool = m_tool;
    // The batch window's own tools work on its documents only: the first editing frame
    // after it starts with the select tool. The viewer's tools come along as they are.
    if (tool < 0 && (current == kBatchCropTool || current == kBatchViewTool || current == kBatchSelectTool))
      tool = ID_TOOL_SELECT;
    if (tool >= 0 && tool != current) {
      // Selecting a different tool is all that is needed on this path, so the page check below is
      // left to the case where the tool does not change.
      m_frame.SelectTool(tool);
      return;
    }
    // The tool stays, but the tool options may still show the browse or batch window's
    // page (the folder tree, with the editing frame's page buttons gone): the current
    // tool's page comes back, as a switch to it would show it.
    const auto& pageKind = cMainFrame::ToolPanels().attrPageKind;
    // Without the hook the kind is -1, which meets neither test below, so the page is left alone.
    const std::int32_t kind = pageKind ? pageKind() : -1;
    if ((kind == 1 || kind >= 7) && cMainFrame::DocumentPanels().showToolPage)
      cMainFrame::DocumentPanels().showToolPage(current);
  }
  void CloseDocument(cMvDoc* document) override {
    if (cMvApp* app = GetMvApp()) app->CloseDocument(document);
  }

 private:
  static constexpr std::int32_t kBatchCropTool = 33253, kBatchViewTool = 33255, kBatchSelectTool = 33256;
  cMainFrame& m_frame;
  // -1 stands for nothing remembered yet; the value survives SelectRememberedTool, so the same
  // tool can come back again.
  std::int32_t m_tool = -1;
};

// The scene views read the program's view settings and report to the navigator.
class cProgramSceneViewHost : public cMvSceneViewHost {
 public:
  explicit cProgramSceneViewHost(cMainFrame& frame) : m_frame(frame) {}
  // Refills m_settings from the program's record at each call and returns a reference to that one
  // copy. A caller that changes a switch must call SettingsChanged before anyone calls Settings
  // again, or the refill overwrites the change. Without a record the copy keeps what it had.
  cSceneViewSettings& Settings() override {
    if (const cProgramSettings* s = ProgramSettings()) {
      m_settings.gridShow = s->gridShow;
      m_settings.guideShow = s->guideShow;
      m_settings.rulerShow = s->rulerShow;
      m_settings.gridSnap = s->gridSnap;
      m_settings.guideSnap = s->guideSnap;
      m_settings.zoomWheel = s->zoomWheel;
      m_settings.look.outsideColor = s->outsideColor;
      m_settings.look.gridColor = s->gridColor;
      m_settings.look.gridSizeNew = s->gridSizeNew;
      m_settings.look.gridDivision = s->gridDivision;
      m_settings.look.guideColor = s->guideColor;
      m_settings.look.guideReverseColor = s->guideReverseColor;
      // The names are easy to mix up: the record's gridSize sets the checkerboard's squares, while
      // gridSizeNew sets the spacing of the grid.
      m_settings.look.checkerSize = s->gridSize;
      m_settings.look.checkerColor1 = s->color1;
      m_settings.look.checkerColor2 = s->color2;
      m_settings.look.smoothing = s->smoothing;
    }
    return m_settings;
  }
  // The view toggled a switch on the copy that Settings() gave: the program's record keeps it.
  void SettingsChanged() override {
    // Only the five show and snap switches travel back. A change to zoomWheel or to the look
    // fields in the copy is lost at the next Settings call.
    if (cProgramSettings* s = ProgramSettings()) {
      s->gridShow = m_settings.gridShow;
      s->guideShow = m_settings.guideShow;
      s->rulerShow = m_settings.rulerShow;
      s->gridSnap = m_settings.gridSnap;
      s->guideSnap = m_settings.guideSnap;
    }
  }
  cMvViewTool* GetCurrentTool() override { return GetFrameCurrentTool(); }
  bool ShowsRegionOutline() override {
    auto* region = dynamic_cast<cRegionTool*>(m_frame.GetTool(ToolKind::Region));
    // Without a region tool the outline is shown; only an existing tool can hide it.
    return !region || region->ShowsRegionOutline();
  }
  cMvSceneView* GetToolsView() override { return m_toolsView; }
  void ShowZoom(float zoom) override { m_frame.ShowZoom(zoom); }
  void* GetAccelerator(bool extra) override { return m_frame.GetViewAccelerators(extra); }
  // Records which view the tools work on and tells the main frame. A null view clears both, but
  // the navigator keeps the view it had; cProgramSceneFrameHost::SetNavigatorView is the call that
  // can clear that.
  void SetActiveSceneView(cMvSceneView* view) override {
    m_toolsView = view;
    m_frame.SetActiveSceneView(view);
    if (view) SetNavigatorSceneView(view);
  }
  void SetNavigatorViewRect(cMvSceneView& view, const cRect& canvasRect) override {
    // Several views may report their visible area, but the navigator shows one. A report from
    // another view is dropped while a tools view is set; with none set, any view's report passes.
    if (&view == m_toolsView || !m_toolsView) m_frame.SetNavigatorViewRect(canvasRect);
  }
  // The face of the text tool's font (the settings' "Text"/"Font" values once the tool read them).
  void GetDropTextStyle(cFontStyle& style) override {
    const cFontStyle& font = TextToolStyle().font;
    // An empty face name means there is no font to offer, so the caller's own style stays as it
    // is. No other field of the style is touched.
    if (font.Typeface.GetLength() > 0) style.Typeface = font.Typeface;
  }

 private:
  cMainFrame& m_frame;
  cSceneViewSettings m_settings;
  // Not owned. It is only compared and handed out here, and it changes through SetActiveSceneView
  // alone.
  cMvSceneView* m_toolsView = nullptr;
};

// Keeps the hosts and both hook objects in one allocation, so that they share one lifetime. Their
// raw addresses are registered elsewhere, so the bundle must not be copied or moved once it is
// connected.
struct cDocumentHosts {
  explicit cDocumentHosts(cMainFrame& frame)
      : doc(frame), sceneFrame(frame), sceneView(frame), imageCommands(frame), docCommands(frame) {}
  cProgramDocHost doc;
  cProgramSceneFrameHost sceneFrame;
  cProgramSceneViewHost sceneView;
  cProgramImageCommandHooks imageCommands;
  cProgramDocCommandHooks docCommands;
};

// Each child of the MDI client in Z order, until the visitor answers true.
template <class Visit>
void ForEachChild(Window::cMDIClientWnd& client, Visit visit) {
  // Without a client window nothing is visited. The next sibling is read from the child just
  // visited, so a visitor that destroys that child has to answer true. Windows without a toolkit
  // object are skipped.
  if (!client.GetHandle()) return;
  for (HWND child = GetWindow(client.GetHandle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (Window::cWindow* window = Window::cWindow::FromHandle(child))
      if (visit(window)) return;
}

}  // namespace

// One table for the whole process, built at the first call and returned by reference, so factories
// can be registered in it before or after a main frame exists.
cMainFrame::cFrameFactories& cMainFrame::FrameFactories() {
  static cFrameFactories factories;
  return factories;
}

cMainFrame::cDocumentPanels& cMainFrame::DocumentPanels() {
  static cDocumentPanels panels;
  return panels;
}

// ---------------------------------------------------------------- frames

Window::cMDIChildFrame* cMainFrame::CreateSingleFrame(Window::cMDIChildFrame*& slot,
                                                      const std::function<Window::cMDIChildFrame*()>& factory,
                                                      std::uint32_t captionId) {
  // Without a registered factory, or before the client window exists, no frame can be made; the
  // slot is then left untouched.
  if (!factory || !GetClient().GetHandle()) return nullptr;
  Window::cMDIChildFrame* frame = factory();
  if (!frame) return nullptr;
  // The slot is filled before Create, so messages handled during creation already find the frame,
  // and ForgetChildFrame can clear the slot if the window dies. After a failure the slot is tested
  // first: if it no longer holds the frame, the object may be gone and must not be asked for its
  // handle.
  slot = frame;
  const cProgramSettings* s = ProgramSettings();
  const std::uint32_t style = s && s->mdiMaximize ? WS_MAXIMIZE : 0;
  // The default value in all four places leaves both position and size to the window system.
  const std::int32_t d = Window::cWindow::kUseDefault;
  if (!frame->Create(style, std::int32_t(captionId), u"", cRect(d, d, d, d), &GetClient())) {
    // A window that came to be and went has deleted its object already.
    if (slot == frame && !frame->GetHandle()) delete frame;
    slot = nullptr;
    return nullptr;
  }
  return frame;
}

// This and the four makers below do not look whether their slot is already filled; a second call
// would overwrite the pointer to a living frame. ShowFileInViewFrame and the window commands
// therefore check the slot first.
Window::cMDIChildFrame* cMainFrame::CreateHomeFrame() {
  return CreateSingleFrame(m_homeFrame, FrameFactories().home, IDS_HOME);
}
Window::cMDIChildFrame* cMainFrame::CreateBrowseFrame() {
  return CreateSingleFrame(m_browseFrame, FrameFactories().browse, IDS_BROWSE);
}
Window::cMDIChildFrame* cMainFrame::CreateViewFrame() {
  return CreateSingleFrame(m_viewFrame, FrameFactories().view, IDS_VIEW);
}
Window::cMDIChildFrame* cMainFrame::CreateBatchFrame() {
  return CreateSingleFrame(m_batchFrame, FrameFactories().batch, ID_BATCH_PROCESS);
}
Window::cMDIChildFrame* cMainFrame::CreateCaptureFrame() {
  return CreateSingleFrame(m_captureFrame, FrameFactories().capture, ID_WINDOW_SCREEN_CAPTURE);
}

// Null means either that the frame is not open or that the kind has no slot; editing frames have
// none, since there can be many of them.
Window::cMDIChildFrame* cMainFrame::GetSingleFrame(ChildKind kind) const {
  switch (kind) {
    case ChildKind::Home: return m_homeFrame;
    case ChildKind::Browse: return m_browseFrame;
    case ChildKind::View: return m_viewFrame;
    case ChildKind::Batch: return m_batchFrame;
    case ChildKind::Capture: return m_captureFrame;
    default: return nullptr;
  }
}

// Compares addresses only and never reads through child, so it also works for an object that is
// already being torn down. A pointer left behind here would later be taken for an open frame.
void cMainFrame::ForgetChildFrame(Window::cWindow* child) {
  for (Window::cMDIChildFrame** slot : {&m_homeFrame, &m_browseFrame, &m_viewFrame, &m_batchFrame, &m_captureFrame})
    if (*slot == child) *slot = nullptr;
  if (child == m_lastSceneFrame) m_lastSceneFrame = nullptr;
}

void cMainFrame::NoteActiveChild(Window::cWindow* child) {
  // Activating a child of another kind leaves m_lastSceneFrame alone, so the last used editing
  // frame stays known while, say, the browser is in front.
  if (auto* scene = dynamic_cast<cMvSceneFrame*>(child)) m_lastSceneFrame = scene;
  UpdateStatusForActiveChild();
}

// Makes an editing frame for the document, sized to its canvas but no larger than the client, and
// activates it. Both window classes are registered before the object is built; the handling of a
// failed Create below relies on that.
cMvSceneFrame* cMainFrame::OpenEditingFrame(cMvDoc& document) {
  if (!GetClient().GetHandle() || cMvSceneView::RegisterClass() == 0 || cMvSceneFrame::RegisterClass() == 0)
    return nullptr;
  const cProgramSettings* s = ProgramSettings();
  const bool rulers = s && s->rulerShow;
  const bool maximise = s && s->mdiMaximize;
  // The client fits the canvas at zoom 1 with the scroll bars (and the rulers).
  std::int64_t w = std::int64_t(document.GetScene().width) + GetSystemMetrics(SM_CXVSCROLL);
  // The sums are made in 64 bits, so adding the scroll bars and rulers to a very large canvas
  // cannot overflow.
  std::int64_t h = std::int64_t(document.GetScene().height) + GetSystemMetrics(SM_CYHSCROLL);
  // With rulers each side grows by 16. An 800 x 600 canvas with 17-pixel scroll bars needs 800 +
  // 17 + 16 = 833 by 600 + 17 + 16 = 633 inside the frame.
  if (rulers) {
    w += 16;
    h += 16;
  }
  const std::int32_t d = Window::cWindow::kUseDefault;
  // This default stays in use when the canvas has a zero width or height, as there is no size to
  // fit then.
  cRect rect(d, d, d, d);
  if (document.GetScene().width != 0 && document.GetScene().height != 0) {
    RECT client = {};
    GetClientRect(GetClient().GetHandle(), &client);
    // The limit of 0x3FFFFFFF leaves room for the borders that AdjustWindowRectEx adds, so the
    // edges still fit in a LONG.
    RECT outer = {0, 0, LONG(std::min<std::int64_t>(w, 0x3FFFFFFF)), LONG(std::min<std::int64_t>(h, 0x3FFFFFFF))};
    AdjustWindowRectEx(&outer, WS_OVERLAPPEDWINDOW, FALSE, 0);
    // The outer size is cut to the client's. A frame that would need 849 pixels in a client 700
    // wide becomes 700 wide, and its view has to scroll.
    const LONG width = std::min<LONG>(outer.right - outer.left, client.right - client.left);
    const LONG height = std::min<LONG>(outer.bottom - outer.top, client.bottom - client.top);
    // Only the size is set; the position stays at the default, so the window system places the
    // frame.
    rect = cRect(d, d, width, height);
  }
  auto* frame = new cMvSceneFrame;
  // The document is set before Create, so handlers that run during the creation can already ask
  // the frame for it.
  frame->SetDocument(&document);
  const std::uint32_t style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | (maximise ? WS_MAXIMIZE : 0);
  if (!frame->Create(style, 0, document.GetTitle().c_str(), rect, &GetClient())) {
    // The class is registered, so a failure came from the window's creation, whose end
    // deleted the object.
    return nullptr;
  }
  HWND window = frame->GetHandle();
  // The base keeps the active child's maximised state; the setting decides here.
  if (maximise && !IsZoomed(window))
    SendMessageW(GetClient().GetHandle(), WM_MDIMAXIMIZE, WPARAM(window), 0);
  else if (!maximise && IsZoomed(window))
    SendMessageW(GetClient().GetHandle(), WM_MDIRESTORE, WPARAM(window), 0);
  SetWindowTextW(window, AsWchar(document.GetTitle().c_str()));
  m_lastSceneFrame = frame;
  ActivateChild(frame);
  return frame;
}

// An editing frame answers for itself. The view and batch frames are known only through their
// slots, so their document comes from the frameDocument hook; other children have none.
cMvDoc* cMainFrame::GetActiveDocument() const {
  Window::cWindow* child = const_cast<cMainFrame*>(this)->GetActiveChild();
  if (!child) return nullptr;
  if (auto* scene = dynamic_cast<cMvSceneFrame*>(child)) return scene->GetDocument();
  // child is not null here, so an empty slot cannot match it. A match also proves that the object
  // is a cMDIChildFrame, which makes the static_cast valid.
  if ((child == m_viewFrame || child == m_batchFrame) && FrameFactories().frameDocument)
    return FrameFactories().frameDocument(*static_cast<Window::cMDIChildFrame*>(child));
  return nullptr;
}

// Works for the child it is given instead of the active one, and differs from GetActiveDocument in
// leaving out the batch frame: its document is not reported here. A null child gives null.
cMvDoc* cMainFrame::EditedDocumentOf(Window::cWindow* child) const {
  if (auto* scene = dynamic_cast<cMvSceneFrame*>(child)) return scene->GetDocument();
  if (child && child == m_viewFrame && FrameFactories().frameDocument)
    return FrameFactories().frameDocument(*static_cast<Window::cMDIChildFrame*>(child));
  return nullptr;
}

bool cMainFrame::AnyEditingFrameExists() const {
  bool any = false;
  ForEachChild(const_cast<cMainFrame*>(this)->GetClient(), [&](Window::cWindow* child) {
    any = dynamic_cast<cMvSceneFrame*>(child) != nullptr;
    // Answering true at the first editing frame ends the walk; a client without one leaves the
    // result false.
    return any;
  });
  return any;
}

// The walk goes from the top of the Z order down, so if several frames show the document, the
// topmost one is returned.
cMvSceneFrame* cMainFrame::FindSceneFrameOfDocument(const cMvDoc& document) const {
  cMvSceneFrame* found = nullptr;
  ForEachChild(const_cast<cMainFrame*>(this)->GetClient(), [&](Window::cWindow* child) {
    auto* scene = dynamic_cast<cMvSceneFrame*>(child);
    if (scene && scene->GetDocument() == &document) found = scene;
    return found != nullptr;
  });
  return found;
}

// Opens the file in the view frame, reusing the one that exists. If no frame can be made it
// returns false without a message; otherwise the browser is sent to the path and the frame is
// activated, whether or not the file opened.
bool cMainFrame::ShowFileInViewFrame(const Container::cWideString& path) {
  Window::cMDIChildFrame* frame = m_viewFrame ? m_viewFrame : CreateViewFrame();
  if (!frame) return false;
  bool opened = false;
  {
    // The document's reason goes into the one message below.
    cQuietOpen quiet;
    // Without the hook the open counts as failed, and the user gets the message below. The braces
    // end the quiet period before that message box appears.
    opened = FrameFactories().openInViewFrame && FrameFactories().openInViewFrame(*frame, path);
  }
  cMvApp* app = GetMvApp();
  if (opened) {
    if (app) app->SaveSettingsAndRecentFiles();
  } else {
    // The caller hears the real result and the user why, once.
    const Container::cWideString& reason = LastOpenFailure();
    // The detailed message needs both a path and a recorded reason; if either is empty the general
    // text is shown.
    const Container::cWideString text = !path.IsEmpty() && !reason.IsEmpty()
                                            ? OpenFailureMessage(path.c_str(), reason)
                                            : Container::cWideString(GetUIText(IDS_CANNOT_OPEN_THE_FILE));
    MessageBoxW(m_handle, AsWchar(text.c_str()), AsWchar(app ? app->GetProductKeyName().c_str() : u""),
                MB_OK | MB_ICONWARNING);
  }
  if (app && app->GetDocuments().Hooks().browseToFile) app->GetDocuments().Hooks().browseToFile(path);
  ActivateChild(frame);
  return opened;
}

// ---------------------------------------------------------------- broadcast and panels

long long& PanelHookMicros(PanelHookClock clock) {
  // The counters start at zero and are handed out by reference, so a caller can read, add to or
  // reset them. The index is not checked: it has to be below kClockCount.
  static long long micros[kClockCount] = {};
  return micros[clock];
}


// Works in three stages: the tool page or batch panels for any document, the document panels only
// for the active document or a null one, and the command states in every case. An update to a
// background document therefore skips the whole second stage.
void cMainFrame::OnDocumentUpdate(cMvDoc* document, const void* sender, std::uint32_t flags, void* detail) {
  // The panels below each ask which document is active: the client is asked once.
  const cActiveChildHold hold(*this);
  const cDocumentPanels& p = DocumentPanels();
  // 1: the tool attribute bar or the batch panel, for any document.
  if (sender != static_cast<const void*>(GetMvApp())) {
    // The null test matters: with no active child and no batch frame both pointers are null and
    // would compare equal.
    Window::cWindow* active = GetActiveChild();
    if (active && active == m_batchFrame) {
      // Either bit of 0x1020 reaches the batch panels, but the tool page needs 0x1000. An update
      // with 0x20 alone thus refreshes the batch panels when their frame is active, and nothing in
      // this stage otherwise.
      if ((flags & 0x1020) && p.batchPanels) p.batchPanels();
    } else if ((flags & 0x1000) && p.showToolPage) {
      cHookClock clock(kClockSwitchPage);
      p.showToolPage(GetCurrentToolId());
    }
  }
  // 2: the rest only for the active document, or for none.
  if (!document || document == GetActiveDocument()) {
    // A tool that sent the update itself is not told about it again. The extra null test keeps a
    // missing tool from matching a null sender. Plain addresses are compared, so a sender must
    // pass the same pointer that the hook returns.
    const void* tool = p.currentTool ? p.currentTool() : nullptr;
    if (p.toolChanged && !(tool && tool == sender)) {
      cHookClock clock(kClockTool);
      p.toolChanged(document, sender, flags, detail);
    }
    if (p.filterListSource) {
      cHookClock clock(kClockFilterIcons);
      p.filterListSource(document);
    }
    // The attribute bar is spared its own changes in the same way, so an edit made in it does not
    // come back and refill it.
    const void* bar = p.toolAttributeBar ? p.toolAttributeBar() : nullptr;
    if (p.toolPages && !(bar && bar == sender)) {
      cHookClock clock(kClockToolPages);
      p.toolPages(document, sender, flags);
    }
    // The tool's bit alone (a tool switch, the tool's attributes) or the region's alone (a
    // wand click) changes nothing the layers show: their tree would forget its thumbnails,
    // lay itself out and repaint for nothing.
    if (p.hierarchy && flags != MvHint::kToolAttributes && flags != MvHint::kRegion) {
      cHookClock clock(kClockLayers);
      // The hierarchy hook sees only the low byte: flags of 0x1022 arrive as 0x22.
      p.hierarchy(document, flags & 0xFF, detail);
    }
    // A floating picture or a region's pixels dropped where they were dragged (0x80)
    // changes the composite as much as any other edit.
    if (flags & (0x02 | 0x04 | 0x10 | 0x20 | 0x80)) {
      if (p.composite) {
        cHookClock clock(kClockComposite);
        p.composite(document);
      }
      // The canvas may have changed size with the picture, so the status shows it again. An update
      // with a null document keeps the size shown before.
      if (document) ShowStatusCanvasSize(cPoint{document->GetScene().width, document->GetScene().height});
    }
    if (p.preview) p.preview(document, flags);
    // From here single bits decide: an update with 0x48 reaches both the region hook and the image
    // information, one with 0x08 only the latter.
    if ((flags & 0x40) && p.region) p.region(document);
    if ((flags & 0x08) && p.imageInfo) {
      cHookClock clock(kClockInformation);
      p.imageInfo(document);
    }
  }
  // 3: the command states.
  UpdateCommandUI(this);
}

void cMainFrame::UpdatePanelsForDocument(cMvDoc* document) {
  // Stored before the panels are bound, so a panel that asks for the panel document during the
  // binding gets the new one.
  m_panelDocument = document;
  if (!document) SetNavigatorViewRect(cRect(0, 0, 0, 0));
  if (DocumentPanels().bindPanels) {
    cHookClock clock(kClockBind);
    DocumentPanels().bindPanels(document);
  }
  // A null document unbinds the panels and clears the navigator's rectangle, but the last canvas
  // size stays in the status.
  if (document) ShowStatusCanvasSize(cPoint{document->GetScene().width, document->GetScene().height});
}

void cMainFrame::SetNavigatorViewRect(const cRect& rect) {
  // An unchanged rectangle ends here, which spares the navigator a repaint for every repeated
  // report from a view.
  if (rect.left == m_navigatorRect.left && rect.top == m_navigatorRect.top && rect.right == m_navigatorRect.right &&
      rect.bottom == m_navigatorRect.bottom)
    return;
  // Stored ahead of the repaint hook, so a report of the same rectangle made from within that hook
  // stops at the comparison above.
  m_navigatorRect = rect;
  if (DocumentPanels().navigatorRepaint) DocumentPanels().navigatorRepaint(rect);
}

void cMainFrame::ShowStatusCanvasSize(cPoint size) {
  // The size is kept even when no status dialog exists.
  m_statusCanvasSize = size;
  if (cStatusDialog* status = GetStatusDialog()) {
    status->SetPictureSize(size);
    status->Repaint();
  }
}

void cMainFrame::UpdateStatusForActiveChild() {
  // The browse and view frames describe their file when they arrive; every other
  // child shows an empty status text.
  SetStatusText(u"");
}

// ---------------------------------------------------------------- files and wiring

bool cMainFrame::OpenFiles(const Container::cStringList& names) {
  // False means that there was no application or no name to open; otherwise the application's own
  // result is returned.
  cMvApp* app = GetMvApp();
  if (!app || names.GetCount() == 0) return false;
  // A minimised main window is restored first, so that the documents do not open out of the user's
  // sight.
  if (IsIconic(m_handle)) ShowWindow(m_handle, SW_RESTORE);
  return app->OpenDocuments(names);
}

void cMainFrame::OnFilesDropped(Container::cStringList* names, tagPOINT*) {
  // The list may be null, and the drop position plays no part. The list is only read here, not
  // freed.
  if (names) OpenFiles(*names);
}

void cMainFrame::RegisterDocumentCommands() {
  using W = Window::cWindow;
  using M = Window::cControlModifier;
  // Each row ties a command to its kind of frame, the method that makes it and the factory that
  // method needs. The last two are member pointers, so the handlers and the enabling test are
  // written once for all five windows.
  const struct {
    std::uint32_t id;
    ChildKind kind;
    Window::cMDIChildFrame* (cMainFrame::*create)();
    std::function<Window::cMDIChildFrame*()> cFrameFactories::*factory;
  } windows[] = {{ID_WINDOW_HOME, ChildKind::Home, &cMainFrame::CreateHomeFrame, &cFrameFactories::home},
                 {ID_WINDOW_BROWSE, ChildKind::Browse, &cMainFrame::CreateBrowseFrame, &cFrameFactories::browse},
                 {ID_WINDOW_VIEW, ChildKind::View, &cMainFrame::CreateViewFrame, &cFrameFactories::view},
                 {ID_WINDOW_BATCH_PROCESS, ChildKind::Batch, &cMainFrame::CreateBatchFrame, &cFrameFactories::batch},
                 {ID_WINDOW_SCREEN_CAPTURE, ChildKind::Capture, &cMainFrame::CreateCaptureFrame,
                  &cFrameFactories::capture}};
  for (const auto& row : windows) {
    // The lambdas take copies of these values because the table is local and is gone by the time a
    // command runs.
    const auto kind = row.kind;
    const auto create = row.create;
    const auto factory = row.factory;
    m_commands.Register(
        row.id,
        [this, kind, create](std::uint32_t, std::uint32_t, W*) {
          // An open frame is brought forward and a missing one is made first. The answer is true
          // even if none could be made, so the command counts as handled either way.
          Window::cMDIChildFrame* frame = GetSingleFrame(kind);
          if (!frame) frame = (this->*create)();
          if (!frame) return true;
          // Only the batch and capture frames are restored from their minimised state here; the
          // others go straight to activation.
          if ((kind == ChildKind::Batch || kind == ChildKind::Capture) && IsIconic(frame->GetHandle()))
            ShowWindow(frame->GetHandle(), SW_RESTORE);
          ActivateChild(frame);
          return true;
        },
        [this, kind, factory](M& m) {
          // Without a maker and without the frame the command cannot do anything.
          const bool can = GetSingleFrame(kind) || bool(FrameFactories().*factory);
          m.Enable(can);
          // The check mark follows the active child, so at most one of the five window commands is
          // checked at a time.
          m.Check(can && ActiveChildKind() == kind);
          return true;
        });
  }
}

// Run it once the frame can serve requests: from here on the editor, the tools, the dialogs and
// the application can all call back into this object. Those callbacks hold a plain this pointer,
// which does not keep the frame alive.
void cMainFrame::ConnectDocuments() {
  auto hosts = std::make_shared<cDocumentHosts>(*this);
  SetDocHost(&hosts->doc);
  SetSceneFrameHost(&hosts->sceneFrame);
  SetSceneViewHost(&hosts->sceneView);
  SetImageCommandHooks(&hosts->imageCommands);
  SetDocCommandHooks(&hosts->docCommands);
  // This keeps the hosts alive after the local pointer goes. DisconnectDocuments casts the stored
  // pointer straight back to cDocumentHosts, so nothing of another type may be stored here.
  m_documentHosts = hosts;
  ConnectFrameTools(*this);
  RegisterDocumentCommands();

  // The clip library's trees and the make-preset dialogs.
  cClipBrowseHooks& clips = ClipBrowseHooks();
  clips.libraryRoots = [] { return ProgramLibraryRoots(); };
  clips.updateCommandStates = [this] { UpdateCommandUI(this); };
  // The window handle and the product name are read when the message is shown, not when the hook
  // is set.
  clips.messageBox = [this](std::int32_t textId, std::uint32_t type) {
    cMvApp* app = GetMvApp();
    return std::int32_t(Application::MessageBoxText(nullptr, m_handle, app ? app->GetProductKeyName().c_str() : u"",
                                                    textId, type));
  };
  InstallPresetLinks();
  FrameMakeDialogSeam() = [this](Style::cStyle::cFrame& item) {
    // Without a link to the frame presets there is nowhere to store a new one, so the dialog is
    // not opened.
    if (cFrameSetLink* link = PresetSetLinks().Frames()) {
      cFrameMakeDialog dialog(*link, &item);
      dialog.Run(this);
    }
  };

  Seams().childKind = [this](Window::cWindow* child) {
    // Needed ahead of the slot search: an unfilled slot is null too, so a null child would
    // otherwise be reported as the first kind whose frame is not open.
    if (!child) return ChildKind::None;
    if (dynamic_cast<cMvSceneFrame*>(child)) return ChildKind::Editing;
    for (ChildKind kind : {ChildKind::Home, ChildKind::Browse, ChildKind::View, ChildKind::Batch, ChildKind::Capture})
      if (GetSingleFrame(kind) == child) return kind;
    return ChildKind::Other;
  };
  Seams().hasActiveDocument = [this] { return GetActiveDocument() != nullptr; };
  Seams().activeDocumentHasRegion = [this] {
    cMvDoc* document = GetActiveDocument();
    return document && !document->GetRegion().empty;
  };
  Seams().closeAllDocuments = [] {
    cMvApp* app = GetMvApp();
    // With no application there are no documents to ask about, so the answer is true and the
    // closing may go on.
    return !app || app->CloseAllDocuments(nullptr);
  };
  Seams().discardAllDocuments = [] {
    if (cMvApp* app = GetMvApp()) app->DiscardAllDocuments();
  };

  cMvApp* app = GetMvApp();
  // The document hooks belong to the application object, so without one they are skipped, while
  // the drop target further down is still registered.
  if (app) {
    cAppDocumentHooks& h = app->GetDocuments().Hooks();
    h.openEditingFrame = [this](cMvDoc& document) { return OpenEditingFrame(document) != nullptr; };
    h.activateFrame = [this](cMvDoc& document) {
      if (cMvSceneFrame* frame = FindSceneFrameOfDocument(document)) ActivateChild(frame);
    };
    h.paintFrame = [this](cMvDoc& document) {
      // UpdateWindow paints the frame's invalid area at once instead of waiting for the paint
      // message to come up in the queue.
      if (cMvSceneFrame* frame = FindSceneFrameOfDocument(document)) UpdateWindow(frame->GetHandle());
    };
    h.activeDocument = [this] { return GetActiveDocument(); };
    // An opened or viewed file's folder is where the browser goes next.
    h.browseToFile = [](const Container::cWideString& path) {
      if (cMvApp::Seams().browseToFolder) cMvApp::Seams().browseToFolder(path);
    };
    h.activeChildIsEditingFrame = [this] { return dynamic_cast<cMvSceneFrame*>(GetActiveChild()) != nullptr; };
    h.batchDocument = [this]() -> cMvDoc* {
      // Null when the batch frame is not open or no one has registered the hook that knows its
      // document.
      return m_batchFrame && FrameFactories().frameDocument ? FrameFactories().frameDocument(*m_batchFrame) : nullptr;
    };
    // The slot is tested first, so that having neither a batch frame nor an active child does not
    // count as a match.
    h.activeChildIsBatchFrame = [this] { return m_batchFrame && GetActiveChild() == m_batchFrame; };
    h.destroyBatchFrame = [this] {
      if (m_batchFrame) m_batchFrame->Destroy();
    };
    h.afterCloseActive = [this] { UpdateCommandUI(this); };
    h.afterCloseAll = [this] { UpdateCommandUI(this); };
    // The caller must pair the calls: each true suspends the children's drawing and needs a later
    // false to resume it.
    h.holdDrawing = [this](bool hold) {
      if (hold) {
        SuspendChildDrawing();
      } else {
        ResumeChildDrawing();
      }
    };
    // The open and close commands in the application's stage of the command chain.
    for (std::uint32_t id : {std::uint32_t(ID_FILE_OPEN), std::uint32_t(ID_HOME_FILE_OPEN),
                             std::uint32_t(ID_FILE_CLOSE), std::uint32_t(ID_FILE_CLOSE_ALL),
                             std::uint32_t(ID_FILE_CLOSE_ALL_BUT_THIS)})
      app->GetCommands().Register(
          id,
          [](std::uint32_t command, std::uint32_t code, Window::cWindow*) {
            // The application is looked up when the command runs instead of being captured, so the
            // handler does not depend on an old pointer.
            cMvApp* a = GetMvApp();
            return a && a->OnCommand(std::int32_t(command), std::int32_t(code));
          },
          [](Window::cControlModifier& m) {
            cMvApp* a = GetMvApp();
            bool enabled = false;
            // A false answer leaves the control as it was. Only when the application knows the
            // command is its enabled state applied.
            if (!a || !a->OnUpdateControl(std::int32_t(m.id), enabled)) return false;
            m.Enable(enabled);
            return true;
          });
    cMvApp::Seams().openDocument = [](const Container::cWideString& path) {
      cMvApp* a = GetMvApp();
      return a && a->OpenDocument(path) != nullptr;
    };
  }

  // Files dropped on the main window open for editing (views take drops later).
  if (m_handle && !m_dropTarget) {
    // RegisterDragDrop takes a reference of its own, so the Release below gives up only the one
    // from new. If the registration fails, that Release frees the object and m_dropTarget stays
    // empty, so a later call can try again.
    auto* target = new cMvFileDropTarget(this);
    if (SUCCEEDED(RegisterDragDrop(m_handle, target))) m_dropTarget = target;
    target->Release();
  }
}

// Undoes the registrations of ConnectDocuments and has to run while the window handle is still
// valid, because the drop target is revoked through it. A second call finds no hosts and returns
// early.
void cMainFrame::DisconnectDocuments() {
  if (m_dropTarget && m_handle) RevokeDragDrop(m_handle);
  m_dropTarget = nullptr;
  if (!m_documentHosts) return;
  auto* hosts = static_cast<cDocumentHosts*>(m_documentHosts.get());
  DisconnectFrameTools();
  // The message and command-state hooks and the frame dialog's hook hold this pointer, so they are
  // emptied before the main frame can go away.
  ClipBrowseHooks() = {};
  FrameMakeDialogSeam() = nullptr;
  PresetSetLinks() = {};
  // Each registration is cleared only if it still points into this bundle; a host that someone
  // else has installed since then stays in place.
  if (GetDocHost() == &hosts->doc) SetDocHost(nullptr);
  // This getter returns a reference instead of a pointer, so the addresses are compared.
  if (&GetSceneFrameHost() == &hosts->sceneFrame) SetSceneFrameHost(nullptr);
  if (&GetSceneViewHost() == &hosts->sceneView) SetSceneViewHost(nullptr);
  if (GetImageCommandHooks() == &hosts->imageCommands) SetImageCommandHooks(nullptr);
  if (GetDocCommandHooks() == &hosts->docCommands) SetDocCommandHooks(nullptr);
  // Comes last, when the global pointers no longer lead to the hosts; released earlier, they would
  // point to freed memory.
  m_documentHosts.reset();
}
