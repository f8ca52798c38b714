#pragma once
// The batch window: the frame (one MDI child), its dialog with the file list
// and the previews, and the batch panel of the tool attribute bar with one
// feature panel per batch feature. The panel owns the job; the dialog drives
// the worker; the frame binds the main window's tools to the batch documents.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "batch/batch_list_view_win.h"
#include "batch/batch_panel_model.h"
#include "batch/batch_thread.h"
#include "editor/doc.h"
#include "editor/view/scene_view_panel.h"
#include "fileformats/native/batch_job.h"
#include "toolkit/controls/tree_window.h"
#include "toolkit/core/dialog.h"
#include "toolkit/frames/mdi_frame.h"
#include "toolkit/frames/package_window.h"
#include "toolkit/frames/picture_view.h"
#include "toolkit/frames/property_tree.h"
#include "toolkit/frames/split_window.h"

class cFilterDialog;

namespace Morlaven {

class cBatchDialog;
class cBatchFrame;
class cBatchPanel;

// What the batch window asks of the program; the program fills these at
// start-up, tests fill what they check. An empty hook does nothing.
struct cBatchFrameHooks {
  // The main window (posted commands, message box owner).
  std::function<Window::cWindow*()> mainWindow;
  // The batch frame is the main window's active child.
  std::function<bool()> batchFrameActive;
  // The current tool's command and a tool chosen by its command.
  std::function<std::int32_t()> currentToolId;
  std::function<void(std::int32_t id)> selectTool;
  // The tool attribute bar: its page kind (7 browse, 8 batch) and a new layout.
  std::function<std::int32_t()> toolAttrPageKind;
  std::function<void(std::int32_t kind)> setToolAttrPage;
  // The status bar: progress (position, range; range < 0 keeps it), the file
  // index and count fields, and its message text.
  std::function<void(std::int64_t position, std::int64_t range)> progress;
  std::function<void(std::int64_t index, std::int64_t count)> fileFields;
  std::function<void(const char16_t* text)> statusText;
  // Shows a file in the view frame; points the file browser at a folder.
  std::function<bool(const std::u16string& path)> openInViewFrame;
  std::function<void(const std::u16string& folder)> browseToFolder;
  // Opens a folder with the shell's "open" verb.
  std::function<void(const std::u16string& folder)> openFolder;
  // The open-file dialog of 1614 (several files); empty for cancel.
  std::function<std::vector<std::u16string>(Window::cWindow* owner)> askFilesToAdd;
  // The save dialog of a project; empty for cancel.
  std::function<std::u16string(Window::cWindow* owner)> askProjectPath;
  // The folder browser of "..."; empty for cancel.
  std::function<std::u16string(Window::cWindow* owner)> askFolder;
  // A message box (the refusals and failures); tests record it.
  std::function<void(Window::cWindow* owner, const std::u16string& text)> message;
  // An OK / Cancel question; true for OK. Tests answer it.
  std::function<bool(Window::cWindow* owner, const std::u16string& text)> ask;
  // The worker a Start makes (tests put a slow one in); null makes the plain one.
  std::function<std::unique_ptr<cBatchThread>()> makeWorker;
  // The date of names and examples.
  std::function<cBatchDate()> clock;
};
cBatchFrameHooks& BatchFrameHooks();

// The batch panel the program made (null before and after).
cBatchPanel* GetBatchPanel();
// The filter dialogs' way to the batch panel they sit in and to its sample preview.
void InstallBatchFilterDialogHooks();
// The batch frame that exists (null for none).
cBatchFrame* GetBatchFrame();

// Empties the main window's status text and repaints the status bar.
void ClearMainStatusText();
// The main window's tool bars and the active child's controls take the command states
// as they stand now (a run that ended, rows added or removed between two commands).
void RefreshBatchCommandStates();

// ---------------------------------------------------------------- feature panels

class cBatchAttrPanel : public Window::cPropertyPanel {
 public:
  explicit cBatchAttrPanel(std::int32_t templateId) : m_templateId(templateId) {}
  std::int32_t TemplateId() const { return m_templateId; }
  bool CreateIn(Window::cWindow* tree);
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;
  // The panels enable their own rows; they are not the main window's commands.
  void UpdateControlStates(Window::cWindow*) override {}
  virtual void CreateRows() {}
  virtual bool OnRowCommand(std::uint32_t id, std::uint32_t code) { return false; }
  // Rebuilds the rows from the job.
  virtual void Refresh(bool reset) {}
  // Runs the pipeline on the sample into the result view (only while the
  // batch frame is active and the panel has its insert document).
  void RefreshPreview();

  cBatchJob* job = nullptr;
  cMvDoc* insertDocument = nullptr;

 protected:
  void Relabel(Window::cLabeledProperty& row, std::int32_t textId);
  bool m_updating = false;

 private:
  std::int32_t m_templateId;
};

class cBatchResizePanel : public cBatchAttrPanel {
 public:
  cBatchResizePanel();
  void CreateRows() override;
  bool OnRowCommand(std::uint32_t id, std::uint32_t code) override;
  void Refresh(bool reset) override;
  Window::cComboProperty mode;
  Window::cNumberProperty width, height;
};

// Four buttons side by side, each a quarter of the row (the row has no label).
class cBatchRotationProperty : public Window::cButtonsProperty {
 public:
  void Layout(const cRect& rect) override;
};

class cBatchRotationPanel : public cBatchAttrPanel {
 public:
  cBatchRotationPanel();
  void CreateRows() override;
  bool OnRowCommand(std::uint32_t id, std::uint32_t code) override;
  void Refresh(bool reset) override;
  cBatchRotationProperty buttons;
  Window::cBoolProperty flipVertical, flipHorizontal, fromExif;
};

// A name piece's row. Its label is only "1." to "5.", so the combo takes the row from
// just after it: the usual third of the row for the label would cut "Digit Serial Number".
class cBatchRenamePieceProperty : public Window::cComboProperty {
 public:
  void Layout(const cRect& rect) override;
};

class cBatchRenamePanel : public cBatchAttrPanel {
 public:
  cBatchRenamePanel();
  void CreateRows() override;
  bool OnRowCommand(std::uint32_t id, std::uint32_t code) override;
  void Refresh(bool reset) override;
  void ApplyPreset(std::int32_t index);
  void UpdateExample();
  std::u16string GetExample() const { return m_example; }

  Window::cComboProperty preset;
  Window::cLabelProperty nameLabel;
  cBatchRenamePieceProperty pieces[cBatchJob::kNamePieces];
  Window::cBoolProperty upperCase;
  Window::cLabelProperty serialLabel;
  Window::cNumberProperty start, size;
  Window::cLabelProperty dateLabel;
  Window::cTextProperty date;
  Window::cStaticProperty dateHint;
  Window::cLabelProperty exampleLabel;
  Window::cStaticProperty example;

 private:
  void ShowPiece(int i);
  std::u16string m_example;
};

class cBatchOutputPanel : public cBatchAttrPanel {
 public:
  cBatchOutputPanel();
  void CreateRows() override;
  bool OnRowCommand(std::uint32_t id, std::uint32_t code) override;
  void Refresh(bool reset) override;
  void RecalcLayout() override;
  void ChooseMode(std::int32_t mode);
  Window::cButton same, sub, path, choose;
  Window::cEditBox subEdit, pathEdit;
};

class cBatchFormatPanel : public cBatchAttrPanel {
 public:
  cBatchFormatPanel();
  void CreateRows() override;
  bool OnRowCommand(std::uint32_t id, std::uint32_t code) override;
  void Refresh(bool reset) override;
  // Chooses the combo item (0 "Original", 1.. the formats) as the user would.
  void ChooseFormat(std::int32_t item);
  Window::cComboProperty format;
  Window::cNumberProperty quality;
  Window::cBoolProperty upperCase, removeExif;
};

// The filter panel's one row: the tree of the job's filter entries (two thirds of the
// row, one checked item per entry) and its four buttons to the right.
class cBatchFilterListProperty : public Window::cProperty {
 public:
  // A tree item that knows its entry of the job's list.
  struct cItem : Window::cTreeItem {
    cBatchFilterEntry* entry = nullptr;
  };
  bool Create(Window::cWindow* panel);
  void Layout(const cRect& rect) override;
  // The tree's items in list order.
  std::int64_t Count() const;
  cItem* ItemAt(std::int64_t index) const;
  std::int64_t IndexOf(const Window::cTreeItem* item) const;
  // The current (focus) item's index, -1 without one.
  std::int64_t Current() const;
  // The indices of the selected items, in list order.
  std::vector<std::int32_t> Selected() const;
  // Only the item at the index selected, current and scrolled into view.
  void MakeCurrent(std::int64_t index);
  void SelectIndices(const std::vector<std::int32_t>& indices);

  Window::cTreeWindow tree;  // IDC_LIST
  Window::cButton add, remove, up, down;
  std::int32_t buttonHeight = 20;
};

class cBatchFilterPanel : public cBatchAttrPanel {
 public:
  cBatchFilterPanel();
  void CreateRows() override;
  bool OnRowCommand(std::uint32_t id, std::uint32_t code) override;
  bool OnNotify(tagNMHDR* header, Window::LResult* result) override;
  void Refresh(bool reset) override { RefreshList(0); }
  // Rebuilds the tree from the job; the entry at the index becomes the only selected
  // and the current one and shows its settings (-1: none).
  void RefreshList(std::int32_t current);
  // The Add menu's choice (a stored number).
  void AddFilter(std::int32_t storedNumber);
  void DeleteCurrent();
  void MoveSelected(bool up);
  // Shows the settings dialog of the entry at the index (the filter table's dialog
  // for the entry's class) in the panel's tree column, editing the entry's own
  // filter; an entry without a filter or dialog shows nothing.
  void ShowFilterDialog(std::int32_t entry);
  // Takes the shown dialog's window away before its filter may go.
  void CloseFilterDialog();
  cFilterDialog* ShownFilterDialog() const { return m_dialog; }
  std::int64_t Current() const { return listRow.Current(); }
  cBatchFilterListProperty listRow;

 private:
  cFilterDialog* m_dialog = nullptr;
  // The entry whose settings show (the current item when it was last followed).
  std::int64_t m_shown = -1;
};

class cBatchCropPanel : public cBatchAttrPanel {
 public:
  cBatchCropPanel();
  void CreateRows() override;
  bool OnRowCommand(std::uint32_t id, std::uint32_t code) override;
  void Refresh(bool reset) override { SetCropRect(); }
  void SetCropRect();
  void ResetCrop();
  Window::cNumberProperty left, top, width, height;
  Window::cButtonProperty reset;
};

class cAnchorDialog : public Window::cDialog {
 public:
  bool CreatePopup(Window::cWindow* owner);
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;
  void UpdateControlStates(Window::cWindow*) override {}
  void SetAnchor(std::int32_t position);
  std::int32_t position = 4;
  Window::cButton radios[9];
  Window::cWindow* owner = nullptr;
};

class cBatchInsertPanel : public cBatchAttrPanel {
 public:
  cBatchInsertPanel();
  void CreateRows() override;
  bool OnRowCommand(std::uint32_t id, std::uint32_t code) override;
  void Refresh(bool reset) override;
  void OnDestroy() override;
  void ToggleAnchor();
  void AddText();
  Window::cButtonProperty addImage, removeImage, anchorButton, addText;
  Window::cNumberProperty opacity;
  cAnchorDialog anchor;
};

// The feature column: the nine features; choosing one shows its section.
class cBatchFeatureList : public Window::cListBox {
 public:
  static constexpr std::int32_t kFeatures[9] = {2333, 2335, 2340, 2334, 2339, 2341, 2336, 2338, 2337};
  void Fill();
  void UpdateTexts() override;
  std::int32_t CommandAt(std::int64_t index) const;
  void SelectCommand(std::int32_t command);
};

class cBatchPanel : public Window::cDialog {
 public:
  cBatchPanel();
  ~cBatchPanel() override;
  bool CreatePanel(Window::cWindow* parent);
  bool OnInitDialog() override;
  void OnDestroy() override;
  bool PreTranslateMessage(tagMSG* message) override;
  void OnSize(std::uint32_t type, int width, int height) override;
  bool OnNotify(tagNMHDR* header, Window::LResult* result) override;
  void UpdateControlStates(Window::cWindow*) override {}

  // Shows the section of the current feature only.
  void UpdateFeatureSections();
  void UpdatePanels(bool reset);
  // The feature list's choice: tool, preview mode, page and sections.
  void ChooseFeature(std::int32_t command);
  // Asks for a path and writes the project; false when not written (cancel
  // answers false without a message).
  bool SaveBatchProject();
  bool SaveBatchProjectTo(const std::u16string& path);
  // Reads the project; the job and overlays change only when it read whole.
  bool OpenBatchProject(const std::u16string& path);
  // Every panel's insert document (the dialog's, or null as it goes).
  void SetInsertDocument(cMvDoc* document);

  cBatchJob& GetJob() { return *m_job; }
  std::int32_t currentFeature = 0;
  cBatchResizePanel resize;
  cBatchRotationPanel rotation;
  cBatchRenamePanel rename;
  cBatchOutputPanel output;
  cBatchFormatPanel format;
  cBatchFilterPanel filter;
  cBatchCropPanel crop;
  cBatchInsertPanel insert;
  cBatchFeatureList features;
  Window::cPropertyTreePanel tree;
  cMvDoc* insertDocument = nullptr;
  std::vector<cBatchAttrPanel*> Panels();

 private:
  std::unique_ptr<cBatchJob> m_job;
};

// ---------------------------------------------------------------- previews and dialog

class cBatchViewPanel : public Window::cDialog {
 public:
  bool OnInitDialog() override;
  void RecalcLayout() override;
  void UpdateControlStates(Window::cWindow*) override {}
  // 0 the two pictures side by side, 1 the crop document, 2 the insert document.
  void SetViewMode(std::int32_t mode);
  std::int32_t GetViewMode() const { return m_mode; }
  // The scene view shown (null in mode 0).
  cMvSceneView* VisibleSceneView();
  Window::cPictureView source, result;
  Window::cSplitWindow split;
  cMvSceneViewPanel cropView, insertView;

 private:
  std::int32_t m_mode = 0;
};

class cBatchDialog : public Window::cDialog {
 public:
  static constexpr std::uint32_t kDoneCommand = 32780;
  cBatchDialog();
  ~cBatchDialog() override;

  bool CreateIn(Window::cWindow* parent);
  bool OnInitDialog() override;
  void RecalcLayout() override;
  void OnDestroy() override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;
  bool OnUpdateControl(Window::cControlModifier* modifier) override;
  bool OnNotify(tagNMHDR* header, Window::LResult* result) override;
  void OnOK() override;
  void OnCancel() override {}
  void UpdateControlStates(Window::cWindow*) override {}

  void BuildPreview(const std::u16string& path);
  void ClearPreview();
  // The result view gets the pipeline's picture of the sample (empty clears it).
  void ShowResult(const Painter::cPicture* picture);
  // The sample decoded once per path (null when it cannot be read).
  const Painter::cPicture* SamplePicture();
  // False when refused (a message says why).
  bool Start();
  void PauseThread();
  void Stop();
  void RemoveSelectedRows();
  // The status bar's file index and count follow the list.
  void UpdateFileFields();
  // The size the status bar shows: the shown document's canvas in the crop and insert
  // views, else the source picture as the source view shows it (0x0 without one).
  cPoint ShownPictureSize();
  // Puts that size in the status bar while the batch frame is the active child.
  void UpdateSizeField();

  BatchRunState RunState() const;
  cBatchJob& GetJob() { return *m_job; }
  cBatchListView& GetList() { return m_list; }
  cBatchViewPanel& GetViewPanel() { return m_view; }
  cMvDoc& GetInsertDocument() { return m_insert; }
  cMvDoc& GetCropDocument() { return m_crop; }
  cBatchThread* GetWorker() { return m_worker.get(); }
  const std::u16string& GetLastMessage() const { return m_lastMessage; }

 private:
  void StopWorker();
  void StartWorkerRun();
  // The status bar at a run's end: how many files were converted and how many failed.
  void ShowRunEnd();
  // The text's %s, when it has one, becomes the argument.
  void Refuse(std::int32_t textId, const std::u16string& argument = {});

  cBatchListView m_list;
  cMvDoc m_insert;
  cMvDoc m_crop;
  Window::cSplitWindow m_split;
  Window::cPackageWindow m_package;
  cBatchViewPanel m_view;
  std::unique_ptr<cBatchThread> m_worker;
  cBatchListPoster m_poster{m_list};
  cBatchJob m_ownJob;  // without a batch panel (tests)
  cBatchJob* m_job = &m_ownJob;
  std::u16string m_samplePath;
  std::unique_ptr<Painter::cPicture> m_sample;
  std::u16string m_lastMessage;
};

class cBatchFrame : public Window::cMDIChildFrame {
 public:
  static constexpr std::int32_t kIcon = 141;
  static constexpr std::int32_t kBatchViewTool = 33255;
  static constexpr std::int32_t kBatchCropTool = 33253;
  static constexpr std::int32_t kBatchSelectTool = 33256;

  cBatchFrame();
  ~cBatchFrame() override;
  static std::uint32_t RegisterClass();
  const char16_t* GetClassName() const override { return u"MvBatchFrame"; }

  Window::LResult OnCreate(tagCREATESTRUCTW* create) override;
  void OnSize(std::uint32_t type, int width, int height) override;
  void OnSetFocus(cWindow* previous) override;
  void OnClose() override;
  // A list of files is forgotten at the close: the user is asked first.
  bool AsksBeforeClosing() override;
  bool ConfirmClosing() override;
  void OnNcDestroy() override;
  bool PreTranslateMessage(tagMSG* message) override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) override;
  bool OnUpdateControl(Window::cControlModifier* modifier) override;
  void OnMDIActivate(cWindow* deactivated, cWindow* activated) override;
  const Painter::cPicture* GetTabIcon() override;

  // The document the main window's tools work on (crop or insert, by the view shown).
  cMvDoc* BoundDocument();
  cBatchDialog& GetDialog() { return m_dialog; }
  std::int32_t GetRememberedTool() const { return m_toolId; }
  // Whether the tools work in one of this window's views, or in none.
  bool HoldsToolsView();

 private:
  cBatchDialog m_dialog;
  std::int32_t m_toolId = kBatchViewTool;
};

}  // namespace Morlaven
