#pragma once
// What a document asks of the program around it: the main window, its current
// tool, the frames that show documents and the settings. The application
// registers one host; without one a document is on its own (never active, no
// tool, no frames, the default undo limit). Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/document.h"
#include "foundation/rect.h"
#include "editor/save_settings.h"

namespace Painter {
class cCanvas;
}
namespace Morlaven {
class cMvObject;
}
namespace PictureFile {
class cPictureFileFactory;
class cPictureManager;
class cExifInfo;
}  // namespace PictureFile

class cMvDoc;
namespace Painter {
class cPicture;
}

// What the open file dialog opens with.
struct cMvOpenDialogRequest {
  std::u16string initialFile;
  std::u16string defaultExtension;
  std::u16string filter;
  std::int32_t filterIndex = 0;
  std::uint32_t flags = 0;
  std::size_t bufferSize = 260;  // characters
};
class cInternalClipboard;
struct cMvCopyPicture;

// The main window's current tool as the document sees it.
class cMvDocTool {
 public:
  virtual ~cMvDocTool() = default;
  // True while the tool holds the mouse in a drag.
  virtual bool IsCaptured() const = 0;
  // Called around a replacement of the document's content.
  virtual void Activate() {}
  virtual void Deactivate() {}
  // Draws the object under edit during a render (a stroke in progress, the
  // floating picture, the quick mask); other objects plainly.
  virtual void DrawObject(Painter::cCanvas& canvas, Morlaven::cMvObject& object) = 0;
  // DrawObject over a clip rectangle still to be cleared: every pixel of the
  // clip written as clearing it and then DrawObject would; false, with nothing
  // written, where the tool does not do it.
  virtual bool DrawObjectOverZeros(Painter::cCanvas& canvas, Morlaven::cMvObject& object) { return false; }
  // Records a pending object drag as a finished action; false when there is none.
  virtual bool CommitObjectDrag() { return false; }
  // The transform tool answers the command id of the tool current before it;
  // 0 for every other tool.
  virtual std::int32_t GetReturnToolId() const { return 0; }
  // The text tool answers true while it edits a text; Undo and Redo then wait.
  virtual bool IsEditingText() const { return false; }
  // The path tool ends adding points; false for every other tool, or when it
  // was not adding.
  virtual bool FinishAdding() { return false; }
  // The tool's command id (ID_TOOL_...); 0 when it has none.
  virtual std::int32_t GetCommandId() const { return 0; }
  // The path tool answers true; the three point-selection operations below act
  // on its current path and repaint its view (nothing for other tools).
  virtual bool IsPathTool() const { return false; }
  virtual void SelectAllPoints() {}
  virtual void InvertPointSelection() {}
  // Empties the path-point selection of the tool's document.
  virtual void DeselectPoints() {}
  // The text tool copies, pastes or deletes its selected characters and
  // answers true; every other tool answers false.
  virtual bool CopyText() { return false; }
  virtual bool PasteText() { return false; }
  virtual bool DeleteText() { return false; }
  // The text tool selects every character of the text it edits and answers true
  // (Select All while typing); every other tool answers false.
  virtual bool SelectAllText() { return false; }
  // The path tool deletes its selected points; true when it did.
  virtual bool DeleteSelectedPoints() { return false; }
  // An object is about to leave the scene (the path tool drops the path it edits).
  virtual void OnObjectRemoved(Morlaven::cMvObject* object) {}
};

// The QuickMask settings block.
struct cMvQuickMaskSettings {
  std::uint32_t indicateColor = 0x800000FFu;  // the overlay colour of the mask
  bool indicateSelectedAreas = false;         // the mask is shown inverted
};

class cMvDocHost {
 public:
  static constexpr std::uint64_t kDefaultMaxUndoLevel = 64;

  virtual ~cMvDocHost() = default;

  // The document of the active MDI child; null when none.
  virtual cMvDoc* GetActiveDocument() = 0;
  // The main window's current tool; null when none.
  virtual cMvDocTool* GetCurrentTool() = 0;
  // The main window's current tool command id (ID_TOOL_...); 0 when unknown.
  virtual std::int32_t GetCurrentToolId() const { return 0; }
  // The main window's reaction to a refresh of the active document: the tool,
  // the panels and the status readouts, as the hint bits say.
  virtual void OnDocumentUpdate(cMvDoc& document, Pattern::cView* sender, std::uint32_t hints,
                                void* detail) = 0;
  // Gives every editing frame that shows the document the window text.
  virtual void SetDocumentFrameTitles(const cMvDoc& document, const char16_t* title) = 0;
  // Refreshes the tab strip and status readout for the active MDI child.
  virtual void UpdateStatusForActiveChild() {}
  // Marks the blending command of the mode in the main menu.
  virtual void CheckBlendModeMenu(std::int32_t blendMode) {}
  virtual void SetStatusText(const char16_t* text) {}
  // The current foreground and background colours (0xAARRGGBB).
  virtual std::uint32_t GetForegroundColor() const { return 0xFF000000u; }
  virtual std::uint32_t GetBackgroundColor() const { return 0xFFFFFFFFu; }
  // Makes the tool of the command id current (leaving the transform tool).
  virtual void ChangeTool(std::int32_t toolId) {}
  // The MaxUndoLevel setting: the count limit of new and opened documents.
  virtual std::uint64_t GetMaxUndoLevel() const { return kDefaultMaxUndoLevel; }
  virtual cMvQuickMaskSettings GetQuickMaskSettings() const { return {}; }
  // Makes the colour record's quick-mask pair (or the normal pair) the
  // current foreground and background colours.
  virtual void UseQuickMaskColors(bool quickMask) {}
  // Sets the crop tool's box (canvas coordinates).
  virtual void SetCropToolRect(const cRect& rect) {}
  // Gives the keyboard focus to the main window.
  virtual void FocusMainWindow() {}
  // The wait cursor around a long command; calls nest.
  virtual void BeginWaitCursor() {}
  virtual void EndWaitCursor() {}
  // The tool switch: deactivates the current tool and activates the tool of the id.
  virtual void SelectTool(std::int32_t toolId) {}
  // The colour of the erase tool (0xAARRGGBB).
  virtual std::uint32_t GetEraseColor() const { return 0xFFFFFFFFu; }
  // The soften radius of the region tool.
  virtual std::int32_t GetRegionSoftenRadius() const { return 0; }
  // The measure tool's measured angle in degrees.
  virtual float GetMeasuredAngle() const { return 0.0f; }
  // Clears the measure tool's ruler line.
  virtual void ClearMeasureRuler() {}
  // The ruler page: Reset clears its measurement, disables its clear button and
  // refreshes its values; Refresh disables the clear button and refreshes the values.
  virtual void ResetRulerPage() {}
  virtual void RefreshRulerPage() {}
  // Repaints the preview panel and its region information page.
  virtual void RefreshPreviewPanel() {}
  // Shows the rotation dialog modally with the angle (degrees) and the direction;
  // true when it ended with OK, the two values then holding the user's choice.
  // The default runs the program's own dialog (none natively: false).
  virtual bool AskRotation(float& angle, bool& right);

  // --- files ---
  // The application's picture-file factory; the default is a plain one.
  virtual PictureFile::cPictureFileFactory& GetPictureFileFactory();
  // The application's picture cache; null when there is none.
  virtual PictureFile::cPictureManager* GetPictureManager() { return nullptr; }
  // A message box over the main window (MB_... type bits); answers the button
  // pressed (IDOK = 1 by default, nothing shown).
  virtual std::int32_t ShowMessageBox(const char16_t* text, std::uint32_t type) { return 1; }
  // Gives the record the program's Software tag before a flattened save.
  virtual void StampExifSoftwareTag(PictureFile::cExifInfo& record) {}
  // Destroys the frame that holds the view when the view is a window; false
  // when it is not one (the document then deletes the view).
  virtual bool DestroyViewFrame(Pattern::cView& view) { return false; }

  // --- save commands ---
  // The settings the save commands read and write; the default is the
  // process's own record with the settings' defaults.
  virtual cMvSaveSettings& GetSaveSettings();
  virtual cMvCloseState& GetCloseState();
  // The format options dialogs, given a working copy of the stored block: on OK
  // the copy holds this save's values (the dialog itself writes the stored block's
  // "Always confirm" and, when asked to, its defaults). False on Cancel; the
  // default, without the dialogs, cancels.
  virtual bool AskJpegOptions(cMvJpegFormatSettings& work) { return false; }
  virtual bool AskGifOptions(cMvGifFormatSettings& work) { return false; }
  virtual bool AskPngOptions(cMvPngFormatSettings& work) { return false; }
  // The save file dialog; false on Cancel (the default).
  virtual bool AskSavePath(const cMvSaveDialogRequest& request, std::u16string& path,
                           std::int32_t& filterIndex) {
    return false;
  }
  // The path becomes the last document and tops the recent-file list.
  virtual void SetLastDocument(const char16_t* path) {}
  // The close question (IDYES, IDNO or IDCANCEL); the two bytes take the
  // dialog's Yes to All and No to All. The default runs the program's dialog
  // (none natively: Cancel).
  virtual std::int32_t AskCloseQuestion(const char16_t* text, bool showAllButtons, bool& yesToAll,
                                        bool& noToAll);

  // --- clipboard ---
  // The application's internal clipboard; the default is the process's own.
  virtual cInternalClipboard& GetInternalClipboard();
  // The system clipboard (editor/clipboard.h by default): opens, empties,
  // puts the picture and closes; reads a pasteable picture's size; reads it.
  virtual bool WriteClipboardPicture(const cMvCopyPicture& copy, bool objects);
  virtual bool ReadClipboardPictureInfo(cPoint& size);
  virtual bool ReadClipboardPicture(cMvCopyPicture& out);
  // The crop tool's box (canvas coordinates, integer bounds); empty when none is drawn.
  virtual cRect GetCropToolBounds() const { return {}; }

  // --- object pictures ---
  // The open file dialog over the main window; the chosen paths in order.
  // False on Cancel (the default).
  virtual bool AskOpenFiles(const cMvOpenDialogRequest& request, std::vector<std::u16string>& paths) {
    return false;
  }
  // The make-clip dialog: the clip folder and name chosen; false on Cancel (the default).
  virtual bool AskMakeClip(std::u16string& folder, std::u16string& name) { return false; }
  // Writes the objects as a clip document; false when it could not be written
  // (the default: no clip library).
  virtual bool MakeClipFromSelection(const char16_t* path, const std::vector<Morlaven::cMvObject*>& objects) {
    return false;
  }
  // The clip tree of the tool attribute bar selects the folder.
  virtual void SelectClipFolder(const char16_t* folder) {}
  // The make-brush dialog with its preview picture; it saves the brush itself.
  virtual void RunMakeBrushDialog(const Painter::cPicture& preview) {}

  // --- folder list ---
  // Moves the file to the recycle bin (undo allowed) and tells the browse pane
  // and the picture cache; false when the shell refused or failed (the default).
  virtual bool RecycleFile(const char16_t* path) { return false; }
};

// The process-wide host; null restores the document's own defaults.
void SetDocHost(cMvDocHost* host);
cMvDocHost* GetDocHost();
