#pragma once
// The application's open documents: one list that owns every document, the
// operations that open, copy, find and close them, the untitled counter, and the
// open and close commands. The windows around them (editing frames, the main
// window's message boxes, the progress dialog, the open dialog, the browser and the
// panels) are reached through hooks; an empty hook is a part not there, which the
// list treats as a failure or a no-op as each hook says. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/rect.h"
#include "foundation/wide_string.h"

class cMvDoc;
struct cMvCloseState;
struct cProgramSettings;
class cRecentFileList;

// The modeless progress dialog of a multi-file open.
class cAppOpenProgress {
 public:
  // Destroying the object destroys the dialog.
  virtual ~cAppOpenProgress() = default;
  virtual void SetPosition(std::int32_t position) = 0;
  virtual void SetText(const char16_t* text) = 0;
  // Handles waiting messages; true once the user cancelled.
  virtual bool PumpAndCheckCancel() = 0;
};

// What the open dialog is shown with.
struct cAppOpenDialogRequest {
  std::u16string filter;            // the program's '|' form
  std::u16string defaultExtension;
  std::u16string initialFile;       // the active document's path, or empty
  std::uint32_t flags = 0;
};

struct cAppDocumentHooks {
  // Opens an editing frame for the document; false when none could be made.
  std::function<bool(cMvDoc&)> openEditingFrame;
  // Activates the first MDI child that shows the document.
  std::function<void(cMvDoc&)> activateFrame;
  // Paints the document's editing frame at once.
  std::function<void(cMvDoc&)> paintFrame;
  // The document of the active MDI child (editing, view or batch frame); null for none.
  std::function<cMvDoc*()> activeDocument;
  // True when the active MDI child is an editing frame.
  std::function<bool()> activeChildIsEditingFrame;
  // A message box with an OK button over the main window, captioned with the
  // application key name.
  std::function<void(const char16_t* text)> message;
  // The wait cursor on and back off.
  std::function<void(bool on)> waitCursor;
  // The recent-file menu is refilled and the home page's recent list refreshed.
  std::function<void()> recentFilesChanged;
  // The recent-file list goes to its file at once, so that a crash or a killed
  // program keeps the session's entries.
  std::function<void()> writeRecentFiles;
  // The file browser is pointed at the file's folder.
  std::function<void(const Container::cWideString& path)> browseToFile;
  // Makes and shows the progress dialog of a multi-file open (range 0..count);
  // null when it could not be made, and the files are then opened without one.
  std::function<std::unique_ptr<cAppOpenProgress>(std::int32_t count)> openProgress;
  // The batch frame's own document (null without the frame) and the frame's
  // destruction when it exists.
  std::function<cMvDoc*()> batchDocument;
  // True when the active MDI child is the batch frame, whatever its view binds.
  std::function<bool()> activeChildIsBatchFrame;
  std::function<void()> destroyBatchFrame;
  // The frames' drawing held (true) and let go again (false) around closing several,
  // so that none of them is drawn on its way out.
  std::function<void(bool hold)> holdDrawing;
  // After closing the active document: command states, tool panel for no tool,
  // batch panel sections, tool attribute bar layout, region information panel.
  std::function<void()> afterCloseActive;
  // After the close-all commands: tool panel for no tool, batch panel sections,
  // tool attribute bar layout.
  std::function<void()> afterCloseAll;
  // Redraws the main window with erasing.
  std::function<void()> redrawMainWindow;
  // A recycled file leaves the file browser's list.
  std::function<void(const char16_t* path)> removeBrowserItem;
  // Runs the open dialog; on OK true with the dialog's whole name buffer (up to
  // and with its closing empty name).
  std::function<bool(const cAppOpenDialogRequest&, std::u16string& buffer)> askOpenFiles;
};

// The paths named by an open dialog's buffer with multiple selection: one full path
// ended by an empty name, or the folder and then the names, each ended by a NUL and
// the whole by an empty name. Told apart by the layout, so one file without an
// extension counts as one file. Empty for an empty buffer.
std::vector<Container::cWideString> SplitOpenDialogBuffer(const std::u16string& buffer);

// The double-NUL-ended buffer the shell's delete takes: false, buffer untouched,
// for a null or empty path or one too long to fit with its two NULs (over 258 units).
bool MakeRecycleBuffer(const char16_t* path, char16_t (&buffer)[260]);

class cAppDocuments {
 public:
  // The settings record ("LastDocument"), the recent-file list and the untitled
  // counter belong to the application; the list keeps references to them.
  cAppDocuments(cProgramSettings& settings, cRecentFileList& recentFiles, std::int32_t& untitledCounter);
  ~cAppDocuments();
  cAppDocuments(const cAppDocuments&) = delete;
  cAppDocuments& operator=(const cAppDocuments&) = delete;

  cAppDocumentHooks& Hooks() { return m_hooks; }

  // The document shown for the path (an open one activated, else a new one), or
  // null after the failure message.
  cMvDoc* OpenDocument(const Container::cWideString& path);
  // Each path in order under a progress dialog; a failure has its one message
  // and the next path follows. True.
  bool OpenDocuments(const std::vector<Container::cWideString>& paths);
  // The same for a list of dropped file names.
  bool OpenDocuments(const Container::cStringList& names);
  // A new document read from the file, with its editing frame, in the list; null
  // when the file cannot be read (why is kept for OpenDocument's one message) or
  // no frame could be made.
  cMvDoc* LoadDocument(const Container::cWideString& path);
  // A blank document of the size in the list, without a frame; null on failure.
  cMvDoc* CreateEmptyDocument(cPoint size);
  // A titled copy of the source's scene, cropped to the rectangle when one is given
  // and not empty; true when it got its editing frame. Without a frame the copy is
  // deleted again; a copy that cannot be made answers false.
  bool CreateDocumentFromScene(const cMvDoc& source, const cRect* crop);
  // The index-th recent file (0 = newest); nothing beyond the list's end.
  void OpenRecentFile(std::size_t index);
  // "LastDocument" and the front of the recent-file list become the path.
  void SetLastDocument(const Container::cWideString& path);

  // Deletes a document of the list; one that is not in it is left alone.
  void CloseDocument(cMvDoc* document);
  // Closes every document's views and deletes it without asking.
  void DiscardAllDocuments();
  // The active document after its close question; nothing closes on Cancel.
  void CloseActiveDocument();
  // Every document but the one to keep, last first, each after its close
  // question; false on Cancel (those closed stay closed, the rest stay open, in
  // the list). The kept document keeps its entry.
  bool CloseAllDocuments(cMvDoc* keep);
  // Re-renders and repaints every document, then the main window.
  void RefreshAllDocuments();

  // Opens the files chosen in the open dialog.
  void ShowOpenDialog();

  // The close and open commands: true when the command was one of them.
  bool OnCommand(std::int32_t id);
  // Their enabled states: true when the command was answered.
  bool OnUpdateCommand(std::int32_t id, bool& enabled);

  // The first open document with exactly the title; null for none.
  cMvDoc* FindOpenDocumentByTitle(const char16_t* title) const;
  // The open document with the path, ASCII case ignored; null for none.
  cMvDoc* FindOpenDocumentByPath(const char16_t* path) const;
  std::size_t GetCount() const { return m_documents.size(); }
  cMvDoc* GetDocument(std::size_t index) const { return m_documents[index].get(); }
  bool Contains(const cMvDoc* document) const;
  std::int32_t GetUntitledCounter() const { return m_untitledCounter; }

 private:
  void Message(const char16_t* text);
  // Takes the document's entry out of the list and answers the owner; null when
  // it is not there.
  std::unique_ptr<cMvDoc> TakeOut(const cMvDoc* document);
  cMvCloseState& CloseState();

  cProgramSettings& m_settings;
  cRecentFileList& m_recentFiles;
  std::int32_t& m_untitledCounter;
  cAppDocumentHooks m_hooks;
  std::vector<std::unique_ptr<cMvDoc>> m_documents;
  Container::cWideString m_loadFailure;
  std::unique_ptr<cMvCloseState> m_ownCloseState;
};
