#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>
#include <ole2.h>
#include <shlobj.h>

#include <thread>

#include "app/online_services.h"
#include "app/workspace_wiring.h"
#include "app/view_frame_wiring.h"
#include "app/capture_wiring.h"
#include "app/batch_frame_wiring.h"
#include "app/slide_show_wiring.h"
#include "app/app_language.h"
#include "toolkit/core/skin/skin_face_win.h"
#include "app/core/app_texts.h"
#include "app/core/tool_block_settings.h"
#include "app/core/tool_color_settings.h"
#include "app/core/test_script.h"
#include "app/mainframe/main_frame.h"
#include "app/mainframe/program_tools.h"
#include "app/mv_app.h"
#include "app/option_pages.h"
#include "app/filter_list.h"
#include "app/tool_panels.h"
#include "app/brush_pages_wiring.h"
#include "app/browser_wiring.h"
#include "app/colour_wiring.h"
#include "app/shape_pages.h"
#include "app/style_pages.h"
#include "app/filter_dialogs.h"
#include "app/leaf_dialogs.h"
#include "app/option_dialog_wiring.h"
#include "app/acquisition_wiring.h"
#include "app/history_panel.h"
#include "app/user_folders.h"
#include "document/picture_object.h"
#include "editor/clipboard.h"
#include "editor/doc.h"
#include "app/app_commands.h"
#include "app/photo_upload.h"
#include "app/mainframe/main_tool_bars.h"
#include "app/mainframe/palette_dialog.h"
#include "document/text/text_glyphs.h"
#include "editor/tools/tablet_win.h"
#include "editor/tools/tool.h"
#include "foundation/data_accessor.h"
#include "foundation/atomic_file.h"
#include "foundation/data_folders.h"
#include "foundation/path.h"
#include "foundation/utf.h"
#include "resources/resource_ids.h"
#include "toolkit/controls/control_links.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/controls/tool_window.h"
#include "toolkit/core/skin/flat_skin.h"
#include "toolkit/core/skin/skin_settings.h"
#include "toolkit/core/window_toolkit_win.h"
#include "panels/layers/hierarchy_panel_win.h"
#include "batch/batch_list_view_win.h"

namespace {

bool FolderExists(const Container::cWideString& path) {
  const DWORD attributes = GetFileAttributesW(AsWchar(path.c_str()));
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

Container::cWideString FullPathOf(const Container::cWideString& path) {
  wchar_t buffer[32768];
  const DWORD length = GetFullPathNameW(AsWchar(path.c_str()), 32768, buffer, nullptr);
  if (length == 0 || length >= 32768) return path;
  return Container::cWideString(reinterpret_cast<const char16_t*>(buffer));
}

// The hook of the test build: a script of window commands run once the program is up.
#ifdef MV_TEST_HOOK
constexpr bool kTestHook = true;
#else
constexpr bool kTestHook = false;
#endif

}  // namespace

namespace {
LARGE_INTEGER g_startTicks, g_firstPaintTicks;
}

void cMvApp::NoteFirstPaint() {
  if (g_firstPaintTicks.QuadPart == 0) QueryPerformanceCounter(&g_firstPaintTicks);
}

cMvApp::cMvApp() : m_store(std::make_unique<cSettingsStore>()) {
  QueryPerformanceCounter(&g_startTicks);
  g_firstPaintTicks.QuadPart = 0;
  Application::g_app = this;
  g_mainFrame = nullptr;
}

cMvApp::~cMvApp() {
  delete m_mainFrame;
  g_mainFrame = nullptr;
  if (Skin::GetCurrentSkin() == m_skin.get()) Skin::SetCurrentSkin(nullptr);
  if (g_language == m_language.get()) g_language = nullptr;
  if (&ToolColors() == &m_toolColors) SetToolColorsRecord(nullptr);
  if (Application::g_app == this) Application::g_app = nullptr;
}

cMvApp* GetMvApp() { return static_cast<cMvApp*>(Application::g_app); }

cMvApp::cSeams& cMvApp::Seams() {
  static cSeams seams;
  return seams;
}

bool cMvApp::PreTranslateMessage(tagMSG* message) {
  return m_mainFrame && m_mainFrame->PreTranslateMessage(message);
}

bool cMvApp::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  return m_commands.Run(id, code, sender);
}

bool cMvApp::OnUpdateControl(Window::cControlModifier* modifier) {
  return modifier && m_commands.UpdateState(*modifier);
}

// ---------------------------------------------------------------- settings

Container::cWideString cMvApp::GetRecentFileListPath() const {
  return Application::GetRecentFileListPath(m_dataFolder.c_str(), GetProductKeyName().c_str());
}

void cMvApp::LoadSaveLatestBrush(bool load) {
  if (!Seams().latestBrush || m_dataFolder.GetLength() == 0) return;
  Container::cWideString path;
  path.Format(u"%s\\LatestBrush.mvb", m_dataFolder.c_str());
  Seams().latestBrush(load, path);
}

void cMvApp::ReportNotSaved(std::int32_t textNumber, const Container::cWideString& path) {
  Container::cWideString text;
  const char16_t* format = GetUIText(textNumber);
  text.Format(format && *format ? format : u"%s", path.c_str());
  DebugTrace(u"%s\n", text.c_str());
  HWND owner = m_mainFrame && m_mainFrame->GetHandle() && IsWindow(m_mainFrame->GetHandle())
                   ? m_mainFrame->GetHandle()
                   : nullptr;
  MessageBoxW(owner, AsWchar(text.c_str()), AsWchar(GetProductKeyName().c_str()), MB_OK | MB_ICONWARNING);
}

bool cMvApp::LoadSaveSettings(bool load) {
  LoadSaveLatestBrush(load);
  const Container::cWideString path =
      Application::GetConfigFilePath(m_dataFolder.c_str(), GetProductKeyName().c_str());
  if (load) {
    // A damaged file is moved aside by the loader, so the save on exit cannot lose it.
    m_store->Load(path.c_str());
    ReadToolColors(*m_store, m_toolColors);
    SetToolColorsRecord(&m_toolColors);
    // The history only ever holds empty chips before its colours, so pushing the
    // stored ones in order rebuilds it.
    if (m_mainFrame)
      for (std::uint32_t argb : ReadPickedColors(*m_store)) m_mainFrame->PushRecentPickedColor(argb);
    m_settingsLoaded = true;
    return true;
  }
  if (!m_settingsLoaded || m_dataFolder.GetLength() == 0) return false;
  if (Seams().saveToolSettings) Seams().saveToolSettings(*m_store);
  WriteToolColors(*m_store, m_toolColors);
  if (m_mainFrame) WritePickedColors(*m_store, m_mainFrame->GetPickedColors());
  if (m_mainFrame)
    WriteToolBlockSettings(*m_store, m_mainFrame->GetTool(ToolKind::Region), m_mainFrame->GetTool(ToolKind::FloodFill),
                           m_mainFrame->GetTool(ToolKind::GradationFill));
  if (m_store->Save(path.c_str(), GetProductKeyName().c_str())) return true;
  ReportNotSaved(IDS_SETTINGS_NOT_SAVED, path);
  return false;
}

namespace {

// Removes what saves of ours killed before their end left beside their targets.
void RemoveKilledSaves(const Container::cWideString& recentFileList, const cRecentFileList& recentFiles) {
  // The folders a save of ours most likely went to: the settings' and the recent
  // files'. Off the interface thread, since a folder may sit on a slow or lost drive.
  std::vector<std::u16string> folders;
  auto add = [&folders](const char16_t* path) {
    const Container::cWideString folder = PathGetDirectory(path);
    if (folder.IsEmpty()) return;
    const std::u16string text(folder.c_str());
    for (const std::u16string& known : folders)
      if (known.size() == text.size() && Container::cWideString(known.c_str()).CompareNoCase(text.c_str()) == 0) return;
    folders.push_back(text);
  };
  add(recentFileList.c_str());
  for (const Container::cWideString& path : recentFiles.GetEntries()) add(path.c_str());
  std::thread([folders = std::move(folders)] {
    for (const std::u16string& folder : folders) Storage::cAtomicFile::RemoveStaleTemporariesIn(folder);
  }).detach();
}

}  // namespace

bool cMvApp::SaveRecentFiles() {
  const Container::cWideString recent = GetRecentFileListPath();
  CreateDirectoryPath(PathGetDirectory(recent.c_str()).c_str(), false);
  return m_recentFiles.Save(recent.c_str());
}

bool cMvApp::SaveSettingsAndRecentFiles() {
  bool saved = LoadSaveSettings(false);
  if (!m_settingsLoaded) return false;
  if (!SaveRecentFiles()) {
    ReportNotSaved(IDS_RECENT_FILES_NOT_SAVED, GetRecentFileListPath());
    saved = false;
  }
  return saved;
}

void cMvApp::ClearRecentFiles() {
  m_recentFiles.Clear();
  if (!SaveRecentFiles()) ReportNotSaved(IDS_RECENT_FILES_NOT_SAVED, GetRecentFileListPath());
  // The recent-file menu and the home page's list follow.
  if (GetDocuments().Hooks().recentFilesChanged) GetDocuments().Hooks().recentFilesChanged();
}

void cMvApp::ApplyDocumentOptions() {
  const cProgramSettings& s = GetSettings();
  cAppDocuments& documents = GetDocuments();
  for (std::size_t i = 0; i < documents.GetCount(); ++i)
    if (cMvDoc* document = documents.GetDocument(i)) document->ApplyHistoryLimits(s.maxUndoLevel);
  m_recentFiles.SetMaxCount(s.maxRecentFile);
  m_recentFiles.TrimToMaxCount();
  if (!SaveRecentFiles()) ReportNotSaved(IDS_RECENT_FILES_NOT_SAVED, GetRecentFileListPath());
  // The history panel, the recent-file menu and the home page follow the list.
  if (documents.Hooks().recentFilesChanged) documents.Hooks().recentFilesChanged();
}

void cMvApp::ApplyViewOptions() {
  // The checkerboards take the "Background" colours; the crop shading reads its colour
  // and opacity from the record each time it draws.
  const cProgramSettings& s = GetSettings();
  if (m_skin) {
    Skin::cSkinSettings checker;
    checker.CheckerColor1 = s.color1;
    checker.CheckerColor2 = s.color2;
    Skin::ApplyCheckerColors(m_skin->SkinColors, checker);
  }
  RefreshAllDocuments();
  if (m_mainFrame && m_mainFrame->GetHandle())
    RedrawWindow(m_mainFrame->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

void cMvApp::ApplySkinOptions() {
  if (!m_skin) return;
  const cProgramSettings& s = GetSettings();
  if (s.useSysColor) {
    m_skin->ApplyColor(*this, nullptr, 133);
  } else {
    Skin::cSkinBaseColors base;
    base.Face = s.face;
    base.Caption = s.caption;
    base.SelectedBack = s.selectedBack;
    base.ControlLine = s.controlLine;
    m_skin->ApplyColor(*this, &base, 133);
  }
  // The bar's items change hands between the system and the frame with the face's darkness.
  if (m_mainFrame && m_mainFrame->GetHandle() && m_mainFrame->SkinMenuBar()) DrawMenuBar(m_mainFrame->GetHandle());
  if (m_mainFrame && m_mainFrame->GetHandle())
    RedrawWindow(m_mainFrame->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

void cMvApp::ApplySkinOptionsFromDialog() {
  ApplySkinOptions();
  if (!m_skin) return;
  // The recoloured skin's checkerboard colours become the stored background colours.
  cProgramSettings& s = GetSettings();
  Skin::cSkinSettings checker;
  Skin::StoreCheckerColors(checker, m_skin->SkinColors);
  s.color1 = checker.CheckerColor1;
  s.color2 = checker.CheckerColor2;
  if (m_mainFrame && m_mainFrame->GetHandle()) m_mainFrame->RecalcLayout();
}

void cMvApp::ApplyQuickMaskOptions() {
  const cProgramSettings& s = GetSettings();
  cAppDocuments& documents = GetDocuments();
  for (std::size_t i = 0; i < documents.GetCount(); ++i) {
    cMvDoc* document = documents.GetDocument(i);
    Morlaven::cMvQuickMask* mask = document ? document->GetScene().quickMask.get() : nullptr;
    if (!mask) continue;
    mask->overlayColor = s.indicateColor;
    const std::uint8_t inverted = s.indicateSelectedAreas ? 1 : 0;
    if (mask->inverted != inverted && !mask->picture.IsEmpty()) {
      // The mask in use keeps its selection: its grey values turn with the mode.
      for (std::int32_t y = 0; y < mask->picture.height; ++y) {
        std::uint8_t* px = mask->picture.PixelAt(0, y);
        for (std::int32_t x = 0; x < mask->picture.width; ++x, px += 4)
          for (int c = 0; c < 3; ++c) px[c] = std::uint8_t(255 - px[c]);
      }
    }
    mask->inverted = inverted;
    document->SetDirtyToCanvas();
  }
  RefreshAllDocuments();
}

void cMvApp::RecordWindowPlacement(void* window) {
  WINDOWPLACEMENT placement = {};
  placement.length = sizeof placement;
  if (!GetWindowPlacement(static_cast<HWND>(window), &placement)) return;
  cProgramSettings& s = GetSettings();
  const RECT& r = placement.rcNormalPosition;
  s.rect = cRect{r.left, r.top, r.right, r.bottom};
  s.showCmd = placement.showCmd == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
}

// ---------------------------------------------------------------- language

bool cMvApp::LoadLanguage(bool useSystemLanguage, const char16_t* name) {
  if (!m_language) m_language = std::make_unique<cAppLanguage>();
  m_commandLineLanguage.Assign(u"");
  const bool koreanLocale = IsKoreanLocale(GetUserDefaultLCID());
  Container::cWideString chosen = ChooseLanguageName(nullptr, name, useSystemLanguage, koreanLocale);
  if (!m_language->Load(GetExecutableFolder().c_str(), chosen.c_str()))
    DebugTrace(u"language: %s is not available, English is used\n", chosen.c_str());
  AddAliasesAndFilters(*m_language);
  g_language = m_language.get();
  // The interface's face must draw the language's letters (Hangul where the system's
  // message face has none).
  if (m_skin) {
    std::u16string texts;
    for (const auto& [number, text] : m_language->GetLoadedMap()) texts.append(text.View());
    m_skin->FitFontsToText(Skin::LanguageSample(texts));
  }
  return true;
}

void cMvApp::ReloadLanguage() {
  const cProgramSettings& s = GetSettings();
  LoadLanguage(s.useSystemDisplayLanguage, s.displayLanguageFileName.c_str());
  // The main frame's menus and bars follow its language change with the main frame.
}

// ---------------------------------------------------------------- skin, association, updates

bool cMvApp::InitSkinAndWindowClasses() {
  // Every toolkit window paints through the flat skin; the skin picture is bitmap 133.
  m_skin = std::make_unique<Skin::cFlatSkin>();
  Window::AddClassRegistration(u"MvList", Window::cListBox::RegisterClass);
  Window::AddClassRegistration(u"ControlBar", &Window::cControlBar::RegisterClass);
  Window::AddClassRegistration(u"ToolWindow", &Window::cToolWindow::RegisterClass);
  Window::InstallControlLinks();
  if (!Window::InitWindowToolkit(*this, m_skin.get(), nullptr, 133))
    DebugTrace(u"window classes: a registration failed\n");

  // The stored skin colours, or the system's.
  ApplySkinOptions();
  // The checkerboards of the interface take the settings' "Background" colours.
  const cProgramSettings& s = GetSettings();
  Skin::cSkinSettings checker;
  checker.CheckerColor1 = s.color1;
  checker.CheckerColor2 = s.color2;
  Skin::ApplyCheckerColors(m_skin->SkinColors, checker);
  return true;
}

bool cMvApp::RegisterFileAssociation() {
  const char16_t* key = GetProductKeyName().c_str();
  Application::RegisterDocumentType(GetExecutablePath().c_str(), key, GetUIText(IDS_ZELVIK_MORLAVEN));
  Application::AssociateExtension(key, GetUIText(IDS_MORLAVEN_DOCUMENT_EXTENT));
  Container::cWideString className;
  className.Format(u"%s.Document", key);
  for (const char16_t* extension : kOpenWithExtensions) {
    Container::cWideString subKey;
    subKey.Format(u"Software\\Classes\\.%s\\OpenWithProgids", extension);
    HKEY handle = nullptr;
    // A key that cannot be created is skipped.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, AsWchar(subKey.c_str()), 0, nullptr, 0, KEY_WRITE, nullptr, &handle,
                        nullptr) != ERROR_SUCCESS)
      continue;
    const wchar_t empty[1] = {0};
    RegSetValueExW(handle, AsWchar(className.c_str()), 0, REG_SZ, reinterpret_cast<const BYTE*>(empty),
                   sizeof empty);
    RegCloseKey(handle);
  }
  return true;
}

void cMvApp::ScheduleUpdateCheck() {
  // No update server set: the service is off and the schedule keeps its day.
  Online::cServiceAddress server;
  if (!Online::ParseServiceAddress(GetSettings().updateServer.View(), server)) return;
  SYSTEMTIME now = {};
  GetSystemTime(&now);
  const std::int32_t today = UpdateDayNumber(now.wYear, now.wMonth, now.wDay);
  cUpdateState& update = m_store->update;
  std::int32_t own[4] = {};
  const Container::cWideString versionText = GetVersionText();
  const bool hasVersion = versionText.GetLength() != 0 && ParseVersionText(versionText.c_str(), own);
  switch (DecideUpdateCheck(update.lastUpdateDays, today, update.isPossibleToUpdate, update.version,
                            hasVersion ? own : nullptr)) {
    case UpdateAction::StartCheck:
      if (m_updateThread && !m_updateThread->HasThread() && PrepareUpdateCheck(*this)) m_updateThread->Start();
      break;
    case UpdateAction::PostUpdateAvailable:
      if (m_mainFrame && m_mainFrame->GetHandle())
        PostMessageW(m_mainFrame->GetHandle(), WM_COMMAND, kUpdateAvailableCommand, 0);
      break;
    case UpdateAction::None:
      break;
  }
}

// ---------------------------------------------------------------- start and exit

void cMvApp::RestoreWindowPlacement(int showCommand) {
  HWND window = m_mainFrame->GetHandle();
  cProgramSettings& s = GetSettings();
  const RECT stored = {s.rect.left, s.rect.top, s.rect.right, s.rect.bottom};
  if (s.rect.left != s.rect.right && s.rect.top != s.rect.bottom) {
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(MonitorFromRect(&stored, MONITOR_DEFAULTTONEAREST), &info)) {
      const RECT& w = info.rcWork;
      if (RectFitsWorkArea(s.rect, cRect{w.left, w.top, w.right, w.bottom}))
        MoveWindow(window, stored.left, stored.top, stored.right - stored.left, stored.bottom - stored.top, FALSE);
    }
  }
  // 2 (minimised) and damaged values start normal; the caller's hidden start is kept.
  s.showCmd = StartShowCommand(s.showCmd);
  ShowWindow(window, showCommand == SW_HIDE ? SW_HIDE : s.showCmd);
  UpdateWindow(window);
}

bool cMvApp::InitInstance(const char16_t* commandLine, int showCommand) {
  // 1-2: the command line and the main frame object.
  m_commandLine.Parse(commandLine);
  InstallProgramTools();
  InstallShellFileOperations();
  InstallOnlineServices();
  m_mainFrame = new cMainFrame;
  g_mainFrame = m_mainFrame;

  // 3: the process-wide records.
  m_language = std::make_unique<cAppLanguage>();
  m_copiedStyle = std::make_unique<cCopiedStyle>();
  m_filters.resize(kFilterCount);
  m_updateThread = std::make_unique<cUpdateCheckThread>(Seams().updateCheck);

  // 4-6: names, settings and recent files.
  SetMakerName(kMakerName);
  SetProductKeyName(kProductKeyName);
  m_portable = Application::IsPortable(GetExecutableFolder().c_str());
  m_dataFolder = Application::GetAppDataFolder(GetExecutableFolder().c_str(), m_portable, GetMakerName().c_str(),
                                               GetProductKeyName().c_str());
  m_store->hooks.folderExists = FolderExists;
  m_store->hooks.desktopFolder = [](Container::cWideString& out) { return UserShellFolder(CSIDL_DESKTOP, out); };
  m_store->hooks.systemPaintProgram = [](Container::cWideString& out) {
    wchar_t system[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(system, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return false;
    out.Format(u"%s\\mspaint.exe", reinterpret_cast<const char16_t*>(system));
    return GetFileAttributesW(AsWchar(out.c_str())) != INVALID_FILE_ATTRIBUTES;
  };
  LoadSaveSettings(true);
  m_recentFiles.Load(GetRecentFileListPath().c_str());
  const cProgramSettings& s = GetSettings();
  RemoveKilledSaves(GetRecentFileListPath(), m_recentFiles);

  // 7-10: skin and classes, language, the recent list's length.
  InitSkinAndWindowClasses();
  InstallViewFrame();
  InstallCaptureFrame();
  InstallBatchFrame(*m_mainFrame);
  InstallSlideShow();
  const cStartPlan plan = MakeStartPlan(m_commandLine, s, FullPathOf, bool(cMainFrame::FrameFactories().view));
  if (plan.languageFromCommandLine) {
    LoadLanguage(false, m_commandLine.GetLanguage().c_str());
    m_commandLineLanguage = m_language->LoadedName();
  } else
    LoadLanguage(s.useSystemDisplayLanguage, s.displayLanguageFileName.c_str());
  m_recentFiles.SetMaxCount(static_cast<std::uint32_t>(s.maxRecentFile));

  // 11: OLE, GDI+ and the script properties; the tablet library comes with tablet input.
  m_oleStarted = SUCCEEDED(OleInitialize(nullptr));
  Gdiplus::GdiplusStartupInput gdiplusInput;
  ULONG_PTR token = 0;
  if (Gdiplus::GdiplusStartup(&token, &gdiplusInput, nullptr) == Gdiplus::Ok) m_gdiplusToken = token;
  Morlaven::RecordScriptProperties();
  m_wintab = Tablet::LoadWinTab();

  // 12-15: the main window.
  InstallFilterList(*m_mainFrame);
  // The test build can make the filter table fail, as a broken filter would.
  if (kTestHook && GetEnvironmentVariableW(L"MORLAVEN_TEST_FAIL_FILTERS", nullptr, 0) != 0)
    cMainFrame::Seams().buildFilterTable = [] { return false; };
  InstallToolPanels(*m_mainFrame);
  RegisterLayerBar(*m_mainFrame);
  RegisterColourPages();
  InstallStylePages(*m_mainFrame);
  InstallOptionPages(*m_mainFrame);
  InstallShapePages(*m_mainFrame);
  RegisterBrushPanelPages();
  InstallFilterDialogs(*m_mainFrame);
  InstallToolBars(*m_mainFrame);
  InstallPalettePanel();
  InstallBrowser(*m_mainFrame);
  // The batch list's messages go to the main window's status bar.
  Morlaven::BatchStatusTextHook() = [frame = m_mainFrame](const char16_t* text) { frame->SetStatusText(text); };
  if (!m_mainFrame->Create(GetUIText(IDS_MORLAVEN), plan.showSplash)) return false;
  SetMainWindow(m_mainFrame);
  m_mainFrame->SetMinTrackSize(cPoint{900, 600});
  // The documents, their editing frames and the drop target reach the main window.
  m_mainFrame->ConnectDocuments();
  ConnectToolPanels(*m_mainFrame);
  ConnectFilterList(*m_mainFrame);
  InstallLeafDialogs(*m_mainFrame);
  InstallOptionDialog(*this, *m_mainFrame);
  InstallAcquisition(*m_mainFrame);
  InstallLayerPanel(*m_mainFrame);
  InstallColourChoosing(*m_mainFrame);
  InstallHistoryPanel(*m_mainFrame);
  InstallBrushPages(*m_mainFrame);
  InstallAppCommands(*this, *m_mainFrame);
  InstallPhotoUpload(*this, *m_mainFrame);
  ConnectToolBars(*m_mainFrame);
  InstallWorkspace(*this, *m_mainFrame);
  ConnectBrowser(*m_mainFrame);

  // 16: single instance, only with "/m".
  if (plan.findOtherInstance && Seams().findOtherInstanceAndOpen &&
      Seams().findOtherInstanceAndOpen(plan.openPath))
    return false;

  // 17: the shell's file association.
  if (!m_portable) RegisterFileAssociation();

  // 18: home and the initial screen.
  if (Seams().showHomeFrame) Seams().showHomeFrame();
  if (plan.initialFrame == 1 && Seams().showBrowseFrame) Seams().showBrowseFrame();
  if (plan.initialFrame == 2 && Seams().showBatchFrame) Seams().showBatchFrame();

  // 19-20: where the user left the window.
  RestoreWindowPlacement(showCommand);
  if (plan.reportLongToken)
    MessageBoxW(m_mainFrame->GetHandle(), AsWchar(GetUIText(IDS_COMMAND_LINE_TOO_LONG)),
                AsWchar(GetProductKeyName().c_str()), MB_OK | MB_ICONINFORMATION);

  // 21: the file browser's first folder.
  if (plan.browseFolders && Seams().browseToFolder) {
    Container::cWideString candidates[4] = {s.browser.folderPath, s.lastDocument};
    UserShellFolder(CSIDL_MYPICTURES, candidates[2]);
    wchar_t current[MAX_PATH] = {};
    if (GetCurrentDirectoryW(MAX_PATH, current)) candidates[3].Assign(reinterpret_cast<const char16_t*>(current));
    for (const Container::cWideString& folder : candidates)
      if (folder.GetLength() != 0 && Seams().browseToFolder(folder)) break;
  }

  // 22-23: the first document and the tool.
  bool opened = false;
  if (plan.openPath.GetLength() != 0 && plan.openForEditing && Seams().openDocument)
    opened = Seams().openDocument(plan.openPath);
  else if (plan.openPath.GetLength() != 0 && m_mainFrame)
    m_mainFrame->ShowFileInViewFrame(plan.openPath);
  m_selectedTool = StartToolId(opened);
  if (m_mainFrame) m_mainFrame->SelectTool(m_selectedTool);

  // 24-25: command states follow with the main frame's routing; the update schedule.
  ScheduleUpdateCheck();
  if (kTestHook) RunTestHook();
  return true;
}

int cMvApp::ExitInstance() {
  // Runs after a failed start too, so every step copes with missing parts.
  // 1: settings and recent files; a file that cannot be written is reported.
  SaveSettingsAndRecentFiles();
  // The upload ends and the token is forgotten before the windows go.
  ClosePhotoUpload();
  // 2-4: the window, the libraries, the main frame object.
  if (m_mainFrame) m_mainFrame->DisconnectDocuments();
  if (m_mainFrame) m_mainFrame->Destroy();
  CloseFilterList();
  SetMainWindow(nullptr);
  Tablet::UnloadWinTab(static_cast<HMODULE>(m_wintab));  // its entry points go with it
  m_wintab = nullptr;
  if (m_gdiplusToken) Gdiplus::GdiplusShutdown(m_gdiplusToken);
  m_gdiplusToken = 0;
  if (m_oleStarted) OleUninitialize();
  m_oleStarted = false;
  delete m_mainFrame;
  m_mainFrame = nullptr;
  g_mainFrame = nullptr;
  // 5: the skin and the text table (the settings record lives as long as the object).
  if (Skin::GetCurrentSkin() == m_skin.get()) Skin::SetCurrentSkin(nullptr);
  m_skin.reset();
  if (g_language == m_language.get()) g_language = nullptr;
  m_language.reset();
  // 6: the update check is asked to stop; a thread that does not end in time is left,
  // with its record, to the process end rather than cut off.
  StopUpdateCheckThread(m_updateThread, kUpdateStopWaitMs);
  // 7: the filter table (each dialog before its filter) and the clipboard; a copy's
  // formats not yet made are made now, so the copy outlives the program.
  RenderClipboardFormatsNow();
  m_filters.clear();
  if (m_copiedStyle) m_copiedStyle->Clear();
  m_copiedStyle.reset();
  return 0;
}

#ifdef MV_TEST_HOOK
// The document steps and the documents' lines of the dump (test_hook_documents_win.cpp).
void RunDocumentTestStep(const cTestStep& step);
void DumpDocuments(Container::cWideString& log);
void DumpMenu(Container::cWideString& log);
void DumpWhere(Container::cWideString& log);
void DumpState(Container::cWideString& log);
void InstallTestSeams();
// The user input and screen steps (test_hook_input_win.cpp).
void RunInputTestStep(const cTestStep& step, Container::cWideString& log);
void DumpSeams(Container::cWideString& log);
// The windows' and menus' texts, and the screen as a picture (test_hook_texts_win.cpp).
void DumpWindowTexts(Container::cWideString& log);
bool SnapScreen(const std::u16string& path, bool pump);
// The frames drawn while documents close (test_hook_close_watch_win.cpp).
void CloseWatch(const std::u16string& path);
void DumpTestClock(Container::cWideString& log, const LARGE_INTEGER& start, const std::u16string& label);
// The paints of each window between the two, written by window class.
void BeginPaintCount();
void EndPaintCount(Container::cWideString& log, const char16_t* label);
#else
static void RunInputTestStep(const cTestStep&, Container::cWideString&) {}
static void RunDocumentTestStep(const cTestStep&) {}
static void DumpDocuments(Container::cWideString&) {}
static void DumpMenu(Container::cWideString&) {}
static void DumpWhere(Container::cWideString&) {}
static void DumpState(Container::cWideString&) {}
static void InstallTestSeams() {}
static void DumpSeams(Container::cWideString&) {}
static void DumpWindowTexts(Container::cWideString&) {}
static bool SnapScreen(const std::u16string&, bool) { return false; }
static void CloseWatch(const std::u16string&) {}
static void DumpTestClock(Container::cWideString&, const LARGE_INTEGER&, const std::u16string&) {}
static void BeginPaintCount() {}
static void EndPaintCount(Container::cWideString&, const char16_t*) {}
#endif

// Runs the script named by MORLAVEN_TEST_SCRIPT and writes what "dump" shows to the
// file named by MORLAVEN_TEST_LOG. Only the test build has it.
void cMvApp::RunTestHook() {
  wchar_t scriptPath[MAX_PATH] = {}, logPath[MAX_PATH] = {};
  if (!GetEnvironmentVariableW(L"MORLAVEN_TEST_SCRIPT", scriptPath, MAX_PATH) ||
      !GetEnvironmentVariableW(L"MORLAVEN_TEST_LOG", logPath, MAX_PATH))
    return;
  const char16_t* logFile = reinterpret_cast<const char16_t*>(logPath);
  // Nothing leaves the program while a script runs: the shell's launches are noted.
  InstallTestSeams();
  Container::cWideString log;
  Container::cWideString script;
  std::vector<cTestStep> steps;
  int badLine = 0;
  if (!ReadTextFile(script, reinterpret_cast<const char16_t*>(scriptPath))) {
    log.Append(u"script: not readable\r\n");
  } else if (!ParseTestScript(script.View(), steps, badLine)) {
    Container::cWideString line;
    line.Format(u"script: line %d is not a step\r\n", badLine);
    log.Append(line);
  }
  HWND main = m_mainFrame->GetHandle();
  auto writeLog = [&] {
    std::string bytes = "\xFF\xFE";
    for (char16_t c : log.View()) {
      bytes += static_cast<char>(c & 0xFF);
      bytes += static_cast<char>(c >> 8);
    }
    Storage::WriteFileAtomic(logFile, bytes.data(), bytes.size());
  };
  // The steps run in order; a slide show started by one runs the following ones
  // inside its own loop until it ends.
  std::size_t next = 0;
  // Once a script closes the windows it opens (cancel, answer), a show is left to that.
  bool closesWindows = false;
  std::function<void()> runSteps = [&] {
  while (next < steps.size() && !IsSlideShowEnding()) {
    // Closing documents or the program waits until the show is over: the show was
    // started by a document's command that is still running below it.
    if (IsSlideShowRunning() && (steps[next].kind == TestStep::Reset || steps[next].kind == TestStep::Quit)) break;
    const cTestStep& step = steps[next++];
    closesWindows = closesWindows || step.kind == TestStep::Cancel || step.kind == TestStep::Answer;
    switch (step.kind) {
      case TestStep::Post:
        PostMessageW(main, WM_COMMAND, step.value, 0);
        break;
      case TestStep::Key: {
        HWND target = GetFocus() ? GetFocus() : main;
        PostMessageW(target, WM_KEYDOWN, step.value, 1);
        PostMessageW(target, WM_KEYUP, step.value, 0xC0000001);
        break;
      }
      case TestStep::Idle: {
        int exitCode = 0;
        // A quit met while pumping goes back to the queue for the message loop.
        if (!PumpMessages(&exitCode)) PostQuitMessage(exitCode);
        break;
      }
      case TestStep::Dump: {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        const double firstPaintMs =
            g_firstPaintTicks.QuadPart == 0
                ? -1.0
                : double(g_firstPaintTicks.QuadPart - g_startTicks.QuadPart) * 1000.0 / double(frequency.QuadPart);
        WINDOWPLACEMENT placement = {};
        placement.length = sizeof placement;
        GetWindowPlacement(main, &placement);
        RECT window = {};
        GetWindowRect(main, &window);
        Container::cWideString line;
        line.Format(u"first-paint-ms %d\r\nwindow %d,%d,%d,%d show %d visible %d\r\n", int(firstPaintMs),
                    int(window.left), int(window.top), int(window.right), int(window.bottom),
                    int(placement.showCmd), IsWindowVisible(main) ? 1 : 0);
        log.Append(line);
        line.Format(u"tool %d\r\n", int(m_selectedTool));
        log.Append(line);
        if (!m_layoutTimed) {
          // What the frame's layout and state refresh cost, each the mean of 100 runs;
          // measured at the first dump only, since a script may dump many times.
          m_layoutTimed = true;
          constexpr int kRuns = 100;
          LARGE_INTEGER t0, t1, t2;
          QueryPerformanceCounter(&t0);
          for (int i = 0; i < kRuns; ++i) m_mainFrame->RecalcLayout();
          QueryPerformanceCounter(&t1);
          for (int i = 0; i < kRuns; ++i) m_mainFrame->UpdateCommandUI(m_mainFrame);
          QueryPerformanceCounter(&t2);
          const double us = 1e6 / double(frequency.QuadPart) / kRuns;
          line.Format(u"relayout-us %d\r\nstate-refresh-us %d\r\n", int(double(t1.QuadPart - t0.QuadPart) * us),
                      int(double(t2.QuadPart - t1.QuadPart) * us));
          log.Append(line);
          // A relayout with the repaint it leaves behind, as a splitter drag or a resize has it.
          RedrawWindow(main, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
          constexpr int kPainted = 20;
          BeginPaintCount();
          QueryPerformanceCounter(&t0);
          for (int i = 0; i < kPainted; ++i) {
            m_mainFrame->RecalcLayout();
            RedrawWindow(main, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
          }
          QueryPerformanceCounter(&t1);
          line.Format(u"relayout-paint-us %d\r\n",
                      int(double(t1.QuadPart - t0.QuadPart) * 1e6 / double(frequency.QuadPart) / kPainted));
          log.Append(line);
          EndPaintCount(log, u"relayout-paints");
        }
        AS::cLanguage settings;
        m_store->SaveTo(settings, GetProductKeyName().c_str());
        Container::cWideString text;
        settings.Write(text);
        log.Append(text);
        DumpDocuments(log);
        DumpToolPanels(log, true);
        writeLog();
        break;
      }
      case TestStep::DumpState: {
        DumpState(log);
        DumpSlideShow(log);
        AS::cLanguage settings;
        m_store->SaveTo(settings, GetProductKeyName().c_str());
        Container::cWideString text;
        settings.Write(text);
        log.Append(text);
        log.Append(u"end\r\n");
        // Written at once, so that a run stopped later still shows how far it came.
        writeLog();
        break;
      }
      case TestStep::Menu:
        DumpMenu(log);
        writeLog();
        break;
      case TestStep::Where:
        DumpWhere(log);
        writeLog();
        break;
      case TestStep::Quit:
        PostMessageW(main, WM_CLOSE, 0, 0);
        break;
      case TestStep::Aim:
      case TestStep::Mouse:
      case TestStep::Wait:
      case TestStep::Tap:
      case TestStep::Hold:
      case TestStep::Type:
      case TestStep::Shot:
      case TestStep::Tips:
      case TestStep::TextFit:
      case TestStep::SwitchTrace:
      case TestStep::ClickTrace:
      case TestStep::PostTrace:
        RunInputTestStep(step, log);
        if (step.kind == TestStep::Shot || step.kind == TestStep::SwitchTrace || step.kind == TestStep::ClickTrace ||
            step.kind == TestStep::PostTrace)
          writeLog();
        break;
      case TestStep::Seams:
        DumpSeams(log);
        writeLog();
        break;
      case TestStep::Texts:
        DumpWindowTexts(log);
        writeLog();
        break;
      case TestStep::Clock:
        DumpTestClock(log, g_startTicks, step.path);
        writeLog();
        break;
      case TestStep::CloseWatch:
        CloseWatch(step.path);
        break;
      case TestStep::Snap: {
        UpdateWindow(main);
        const bool saved = SnapScreen(step.path, true);
        log.Append(saved ? u"snap saved\r\n" : u"snap failed\r\n");
        writeLog();
        break;
      }
      default:
        RunDocumentTestStep(step);
        break;
    }
  }
  };
  SetSlideShowScript([&] {
    if (closesWindows) return false;
    runSteps();
    return true;
  });
  runSteps();
  SetSlideShowScript(nullptr);
  writeLog();
}
