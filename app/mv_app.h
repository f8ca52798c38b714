#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_documents.h"
#include "app/core/start_plan.h"
#include "editor/tools/tool_registry.h"
#include "filterui/filter_table.h"
#include "foundation/application.h"
#include "foundation/asl.h"
#include "foundation/command_line.h"
#include "foundation/recent_files.h"
#include "frame/command_table.h"
#include "settings/settings_file.h"
#include "settings/update_schedule.h"

class cMainFrame;
namespace Skin {
class cSkin;
}
class cAppLanguage;
namespace PictureFile {
class cExifInfo;
}

// The application's clipboard of copied objects and styles; its contents come with
// the document commands.
struct cCopiedStyle {
  std::int32_t kind = 0;
  std::uint64_t value = 0;
  void Clear() { kind = 0; }
};

// The program's application object.
class cMvApp : public Application::cWinApp {
 public:
  static constexpr std::size_t kFilterCount = 68;
  static constexpr std::uint32_t kUpdateStopWaitMs = 5000;
  static constexpr std::uint32_t kUpdateAvailableCommand = 33282;

  cMvApp();
  ~cMvApp() override;

  bool PreTranslateMessage(tagMSG* message) override;
  // The application's stage of the main window's command chain and state chain: the
  // application commands (file, close, new, open-from, help), registered into
  // GetCommands() by the subsystems that carry them out. Unregistered ids are not
  // handled, so their items stay grey.
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender);
  bool OnUpdateControl(Window::cControlModifier* modifier);
  cCommandTable& GetCommands() { return m_commands; }
  bool InitInstance(const char16_t* commandLine, int showCommand) override;
  int ExitInstance() override;

  const CommandLineInfo& GetCommandLine() const { return m_commandLine; }
  const Container::cWideString& GetDataFolder() const { return m_dataFolder; }
  bool IsPortable() const { return m_portable; }
  cProgramSettings& GetSettings() { return m_store->settings; }
  cSettingsStore& GetSettingsStore() { return *m_store; }
  cRecentFileList& GetRecentFiles() { return m_recentFiles; }
  cCopiedStyle* GetCopiedStyle() { return m_copiedStyle.get(); }
  // The filter table (one entry per factory index), built with the main window.
  cFilterTable& GetFilterTable() { return m_filters; }

  // Language: chosen, loaded and installed with the filter texts built from it.
  bool LoadLanguage(bool useSystemLanguage, const char16_t* name);
  void ReloadLanguage();
  // The language the "language:" switch started the program in (as the language list
  // names it), which the stored setting does not hold; empty once a language is loaded
  // from the settings or a user's choice.
  const Container::cWideString& CommandLineLanguage() const { return m_commandLineLanguage; }

  // Settings and recent files; a file that cannot be written is reported by name and
  // keeps its earlier contents. False when something was not saved.
  bool LoadSaveSettings(bool load);
  void LoadSaveLatestBrush(bool load);
  bool SaveSettingsAndRecentFiles();
  void ClearRecentFiles();
  Container::cWideString GetRecentFileListPath() const;
  void ApplyDocumentOptions();
  void ApplyViewOptions();
  void ApplySkinOptions();
  // The option dialog's skin apply: ApplySkinOptions, then the background colours taken
  // back from the recoloured skin and the main window laid out again. (Start-up keeps
  // the stored background colours, so it calls ApplySkinOptions alone.)
  void ApplySkinOptionsFromDialog();
  void ApplyQuickMaskOptions();

  bool InitSkinAndWindowClasses();
  bool RegisterFileAssociation();
  void ScheduleUpdateCheck();

  // The main window's placement, recorded as it closes.
  void RecordWindowPlacement(void* window);

  // The test build's start-up timing: the main window's first paint.
  static void NoteFirstPaint();

  // The tool chosen at start-up; recorded until the tools exist.
  std::int32_t GetSelectedTool() const { return m_selectedTool; }

  // Seams filled by later subsystems (empty in the product).
  struct cSeams {
    // The home, browse and batch frames.
    std::function<void()> showHomeFrame, showBrowseFrame, showBatchFrame;
    // Points the file browser at a folder; false when it does not take it.
    std::function<bool(const Container::cWideString&)> browseToFolder;
    // Opens a document for editing; false when it could not be opened.
    std::function<bool(const Container::cWideString&)> openDocument;
    // The single-instance search: true when another instance took over.
    std::function<bool(const Container::cWideString& file)> findOtherInstanceAndOpen;
    // The update check's body; the product has none, so a started check ends at once.
    cUpdateCheckThread::Body updateCheck;
    // The last-used brush set ("LatestBrush.mvb"): moved by the preset-set files.
    std::function<void(bool load, const Container::cWideString& path)> latestBrush;
    // The tools' values of the Tool block, written back into the kept block before a save.
    std::function<void(cSettingsStore& store)> saveToolSettings;
    // The slide show from a picture file or a folder; answers the last shown file, or
    // the start path when the show could not start.
    std::function<Container::cWideString(const Container::cWideString& startPath)> runSlideShow;
    // Adds a file, or a folder walked whole, to the batch frame's list; false when no
    // batch frame takes it.
    std::function<bool(const Container::cWideString& path)> addPathToBatch;
  };
  static cSeams& Seams();

  static constexpr const char16_t* kMakerName = u"Zelvik";
  static constexpr const char16_t* kProductKeyName = u"MorlavenPro";

 private:
  void ReportNotSaved(std::int32_t textNumber, const Container::cWideString& path);
  // Writes the recent-file list to its file, making the data folder first: on a new
  // profile nothing else has made it before the first exit. False when not written.
  bool SaveRecentFiles();
  void RestoreWindowPlacement(int showCommand);
  void RunTestHook();

  CommandLineInfo m_commandLine;
  Container::cWideString m_dataFolder;
  bool m_portable = false;
  // Set once the settings were read, so a failed start never writes over them.
  bool m_settingsLoaded = false;
  std::unique_ptr<cSettingsStore> m_store;
  cFilterTable m_filters;
  cRecentFileList m_recentFiles;
  std::unique_ptr<cCopiedStyle> m_copiedStyle;
  std::unique_ptr<cUpdateCheckThread> m_updateThread;
  std::uintptr_t m_gdiplusToken = 0;
  bool m_oleStarted = false;
  void* m_wintab = nullptr;
  std::unique_ptr<cAppLanguage> m_language;
  Container::cWideString m_commandLineLanguage;
  cMainFrame* m_mainFrame = nullptr;
  // The current colours; the tools and the frame reach them through ToolColors().
  cToolColors m_toolColors;
  std::unique_ptr<Skin::cSkin> m_skin;
  std::int32_t m_selectedTool = 0;
  bool m_layoutTimed = false;  // the test build's dump measures the layout once
  std::int32_t m_untitledCounter = 0;
  cCommandTable m_commands;

 public:
  // --- the open documents (app/app_documents*.cpp) ---
  // The list with the program's own hooks (message boxes, wait cursor, open
  // dialog, main window redraw) in every hook still empty.
  cAppDocuments& GetDocuments();
  cMvDoc* OpenDocument(const Container::cWideString& path) { return GetDocuments().OpenDocument(path); }
  bool OpenDocuments(const std::vector<Container::cWideString>& paths) { return GetDocuments().OpenDocuments(paths); }
  bool OpenDocuments(const Container::cStringList& names) { return GetDocuments().OpenDocuments(names); }
  cMvDoc* LoadDocument(const Container::cWideString& path) { return GetDocuments().LoadDocument(path); }
  cMvDoc* CreateEmptyDocument(cPoint size) { return GetDocuments().CreateEmptyDocument(size); }
  bool CreateDocumentFromScene(const cMvDoc& source, const cRect* crop) {
    return GetDocuments().CreateDocumentFromScene(source, crop);
  }
  void OpenRecentFile(std::size_t index) { GetDocuments().OpenRecentFile(index); }
  void SetLastDocument(const Container::cWideString& path) { GetDocuments().SetLastDocument(path); }
  void CloseDocument(cMvDoc* document) { GetDocuments().CloseDocument(document); }
  void DiscardAllDocuments() { GetDocuments().DiscardAllDocuments(); }
  void CloseActiveDocument() { GetDocuments().CloseActiveDocument(); }
  bool CloseAllDocuments(cMvDoc* keep) { return GetDocuments().CloseAllDocuments(keep); }
  void RefreshAllDocuments() { GetDocuments().RefreshAllDocuments(); }
  void ShowOpenDialog() { GetDocuments().ShowOpenDialog(); }
  // The application's commands and their states; true when handled or answered.
  bool OnCommand(std::int32_t id, std::int32_t code);
  bool OnUpdateControl(std::int32_t id, bool& enabled);

 private:
  cAppDocuments m_documents{m_store->settings, m_recentFiles, m_untitledCounter};
  bool m_documentHooksSet = false;

 public:
  // --- the application's own commands (app/app_commands_win.cpp) ---
  void NewEmptyPicture();
  void NewPictureWithDialog();
  void NewPicture(const Container::cWideString& name);
  void NewDocumentFromClipboard();
  // The number of pages delivered.
  std::int32_t AcquireFromScannerOrCamera();
  void OpenBatchFiles();
  void StartPhotoUpload();
  void ShowAboutDialog();
  void ShowOptionDialog();
  // The help links (AppCommands::WebLink); false when the link has no address or the
  // shell did not open it.
  bool OpenWebLink(std::int32_t link);
  bool HasWebLink(std::int32_t link) const;
  std::string WebLinkAddress(std::int32_t link) const;
  // The update check found a newer version: the notice, then the thread's end.
  void OnUpdateAvailable();
  bool StampExifSoftwareTag(PictureFile::cExifInfo& record);
  std::int32_t GetUntitledCounter() const { return m_untitledCounter; }
  void SetUntitledCounter(std::int32_t counter) { m_untitledCounter = counter; }
};

// The document of the active MDI child; null for none.
cMvDoc* GetActiveDocument();
// The first open document with exactly the title; null for none.
cMvDoc* FindOpenDocumentByTitle(const char16_t* title);
// Moves the file to the recycle bin (undo allowed); false when the path does not fit
// the shell's buffer (over 258 units), or the shell failed or was cancelled.
bool RecycleFile(const char16_t* path);

cMvApp* GetMvApp();
