#pragma once
// The working part of a preset set dialog, free of windows: the category list (user
// category files, the kind's text-data library categories, shipped defaults), the
// loaded category's presets, the category file commands and the preview grid's
// contents. The set dialog window (presets/set_dialog_win.h) mirrors the category list
// into its combo box and the presets into its list through cPresetSetView; without a
// view (tests) the core keeps the list's current index and selection itself.
//
// Paths: user categories "<documents>\Library\User\<folder>\<name>.<ext>", defaults
// "<program>\Library\Default\<folder>\<name>.<ext>" (read only).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "document/image_brush.h"
#include "document/shape.h"
#include "document/styles/frame_item.h"
#include "document/styles/style.h"
#include "foundation/rect.h"
#include "foundation/wide_string.h"
#include "presets/library.h"
#include "raster/color.h"
#include "raster/fill.h"
#include "raster/font_style.h"
#include "raster/picture.h"

namespace Window {
class cWindow;
}

// ---- seams

// What the set dialogs read of the program: the tool panel and the frame's tool colours
// answer; empty hooks read as no tool, page -1, black and white.
struct cPresetHost {
  std::function<std::int32_t()> currentTool;
  // The attribute category panel's page while it is shown, else -1.
  std::function<std::int32_t()> attributePage;
  std::function<Painter::Color()> foregroundColor;
  std::function<Painter::Color()> backgroundColor;
  // After a preset was applied: the tool panel renders its stroke preview again.
  std::function<void()> renderStrokePreview;
  // The main window (owner of the message boxes) and its status bar.
  std::function<Window::cWindow*()> mainWindow;
  std::function<void(const Container::cWideString& text)> statusText;
  // The settings value LastSaveACopyFilePath.
  std::function<Container::cWideString()> lastSaveCopyPath;
  // The library folders (documents root, data folder, program folder).
  std::function<cLibraryRoots()> roots;
};
cPresetHost& PresetHost();

// The modal questions and the shell, in one place so that tests answer without a modal
// loop. The program's are real (presets/set_prompts_win.cpp); natively they are empty
// and an empty hook answers Cancel / No / nothing chosen.
struct cPresetPrompts {
  // The name dialog (cRenameConfirmDialog): true on OK with the name typed in `name`.
  std::function<bool(Window::cWindow* owner, std::int32_t captionId, std::int32_t promptId,
                     Container::cWideString& name)>
      askName;
  // A message box: its result (1 OK, 2 Cancel, 6 Yes, 7 No).
  std::function<std::int32_t(Window::cWindow* owner, const Container::cWideString& text,
                             const Container::cWideString& caption, std::uint32_t style)>
      messageBox;
  // The open-file dialog (several files): full paths of the chosen files in order.
  std::function<bool(Window::cWindow* owner, const Container::cWideString& filter, const Container::cWideString& folder,
                     const Container::cWideString& extension, std::vector<Container::cWideString>& paths)>
      openFiles;
  // The save-file dialog: the chosen path.
  std::function<bool(Window::cWindow* owner, const Container::cWideString& filter, const Container::cWideString& folder,
                     const Container::cWideString& fileName, const Container::cWideString& extension,
                     Container::cWideString& path)>
      saveFile;
  // ShellExecuteW "open" on a folder.
  std::function<void(const Container::cWideString& folder)> openFolder;
};
cPresetPrompts& PresetPrompts();

// Message box results and styles the dialogs use.
constexpr std::int32_t kPromptOK = 1, kPromptCancel = 2, kPromptYes = 6, kPromptNo = 7;
constexpr std::uint32_t kPromptStyleOK = 0x00, kPromptStyleOKCancel = 0x01, kPromptStyleYesNoWarning = 0x34,
                        kPromptStyleError = 0x10;

class cPresetSetCore;

// Moving presets between a set and the current tool, one object per kind. The transfer
// issue fills PresetTransfers(); until then every operation answers false and changes
// nothing. A set may hold its own object (tests).
template <class T>
class tPresetTransfer {
 public:
  using cItems = std::vector<std::unique_ptr<T>>;
  virtual ~tPresetTransfer() = default;
  // Appends a preset made from the current tool under the name; false when nothing
  // was added.
  virtual bool AddFromCurrentTool(cPresetSetCore& set, cItems& items, const Container::cWideString& name) {
    (void)set, (void)items, (void)name;
    return false;
  }
  // Overwrites the preset from the current tool (the slot may be given a new object).
  virtual bool ReplaceItem(cPresetSetCore& set, std::unique_ptr<T>& item, const Container::cWideString& name) {
    (void)set, (void)item, (void)name;
    return false;
  }
  // Applies the preset to the current tool, its settings or the selection.
  virtual bool ApplyToCurrentTool(cPresetSetCore& set, T& item) {
    (void)set, (void)item;
    return false;
  }
};

struct cPresetTransfers {
  std::shared_ptr<tPresetTransfer<Morlaven::cImageBrush>> brush;
  std::shared_ptr<tPresetTransfer<Painter::cGradationFill>> gradation;
  std::shared_ptr<tPresetTransfer<Style::cStyle>> style;
  std::shared_ptr<tPresetTransfer<Style::cStyle::cFrame>> frame;
  std::shared_ptr<tPresetTransfer<Morlaven::cMvShape>> path;
  std::shared_ptr<tPresetTransfer<Morlaven::cMvShape>> shape;
  std::shared_ptr<tPresetTransfer<cFontStyle>> font;
};
cPresetTransfers& PresetTransfers();

// ---- category list

struct cPresetCategoryEntry {
  static constexpr std::int32_t kUser = 0;
  static constexpr std::int32_t kDefault = 1;
  Container::cWideString text;
  std::int32_t kind = kUser;
};

// What the window shows of the core. The core calls these after it changed them.
class cPresetSetView {
 public:
  // The category entries, the current index or the separator changed.
  virtual void CategoriesChanged() = 0;
  // The preset list holds new items: their texts, in order (previews through Previews()).
  virtual void ListRefilled(const std::vector<Container::cWideString>& texts) = 0;
  virtual std::int64_t ListCurrent() const = 0;
  // Current and anchor index; the old and new items are redrawn.
  virtual void ListSetCurrent(std::int64_t index) = 0;
  virtual std::vector<std::int64_t> ListSelected() const = 0;
  virtual void ListRemoveItem(std::int64_t index) = 0;
  // The tool bar updates its buttons.
  virtual void ButtonsChanged() = 0;

 protected:
  ~cPresetSetView() = default;
};

// Whether a name can be a category file's name: not empty once the blanks are removed,
// none of \ / : * ? " < > | or control characters, no trailing dot.
bool IsValidCategoryName(const Container::cWideString& name);
// ASCII letters folded.
bool SameTextNoCase(const Container::cWideString& a, const Container::cWideString& b);
// The current index after deleting rows: min(highest deleted, count - 1), 0 when empty.
std::int64_t CurrentAfterDelete(std::int64_t highestDeleted, std::int64_t count);

class cPresetSetCore {
 public:
  cPresetSetCore();
  cPresetSetCore(const cPresetSetCore&) = delete;
  cPresetSetCore& operator=(const cPresetSetCore&) = delete;
  virtual ~cPresetSetCore();

  // ---- the kind's operations
  virtual Container::cWideString FolderName() const = 0;
  virtual Container::cWideString Extension() const = 0;
  // Refills the list from the item vector and renders the previews.
  virtual void RebuildList();
  // Whether the previews may be drawn at once on several threads (each draws only its
  // own preset and cell); brushes share one random stream and draw in order.
  virtual bool ParallelPreviews() const { return false; }
  virtual void BeginPreviews() {}
  virtual void EndPreviews() {}
  // Reads the file (its extension the kind's, ASCII case ignored) into the record and
  // remembers the path; false (record unchanged) otherwise.
  virtual bool LoadCategoryFile(const Container::cWideString& path) = 0;
  // The library category named as the current category into the record; false when
  // the library has none.
  virtual bool FillFromLibrary(const Container::cWideString& path) = 0;
  virtual void DeleteItem(std::int64_t index) = 0;
  virtual bool AddFromCurrentTool(const Container::cWideString& name) = 0;
  virtual bool ReplaceItem(std::int64_t index, const Container::cWideString& name) = 0;
  virtual bool ApplyToCurrentTool(std::int64_t index) = 0;
  // Whether presets can move between the set and the tools at all (the transfer is filled).
  virtual bool HasTransfer() const = 0;
  // A category file of the kind with no presets; false when not written.
  virtual bool CreateEmptyFile(const Container::cWideString& path) = 0;
  // Writes the record to its remembered path (atomically); false when a remembered
  // path was not written. An empty path writes nothing and answers true.
  virtual bool SaveFile() = 0;
  virtual void SetCategoryPath(const Container::cWideString& path) = 0;
  virtual const Container::cWideString& GetCategoryPath() const = 0;
  // Frees every preset, empties the remembered path and the list.
  virtual void ClearItems() = 0;
  virtual std::int64_t ItemCount() const = 0;
  virtual Container::cWideString ItemName(std::int64_t index) const = 0;
  // The preview cell (w x h) of the kind for the font height.
  virtual cPoint PreviewSize() const = 0;
  // Draws preset `index` into the cleared cell picture of PreviewSize().
  virtual void DrawPreview(std::int64_t index, Painter::cPicture& cell) = 0;
  // The library (the kind's .asl set), made by the kind, owned here.
  virtual cLibrary* GetLibrary() = 0;
  // The library's category names in its order.
  virtual std::vector<Container::cWideString> LibraryCategoryNames() const = 0;
  // Whether the file reads back whole with as many presets as the record holds.
  virtual bool VerifyCategoryFile(const Container::cWideString& path) = 0;

  // ---- paths and categories
  Container::cWideString GetCurrentCategoryName() const;
  bool IsDefaultCategory() const;
  Container::cWideString GetCategoryBasePath() const;
  Container::cWideString GetCategoryFilePath() const;
  // "<documents>\Library\User\<folder>".
  Container::cWideString GetUserFolder() const;
  void SelectCategoryByName(const Container::cWideString& name);
  void RefillCategories();
  void AddCategoryFiles(std::int32_t kind, const Container::cWideString& pattern);
  void AddLibraryCategories();
  // A user or default file that exists but does not read (damaged, cut short, another
  // kind's) shows IDS_PRESET_FILE_NOT_READ in the status bar and is left as it is; Add then
  // shows that message in a box instead of taking a preset that could not be kept.
  void LoadCategoryItems();
  bool IsCategoryUnreadable() const { return m_unreadable; }
  Container::cWideString UnreadableMessage() const;
  void Reload(bool refill);
  void OnCategoryChanged();
  // The entry to make current (the combo box's selection), then OnCategoryChanged.
  void SetCurrentCategory(std::int64_t index);

  // ---- preset commands
  // Add, Replace and Delete write the loaded user category's file at once (a failed write
  // shows IDS_STATUS_SAVE_FAIL; the presets stay in memory).
  // Add with no category at all first makes the user category IDS_PRESET_DEFAULT_CATEGORY
  // ("My Presets"); a category that cannot be made is reported in a message box.
  void AddPreset();
  // Makes (or, when its file exists, selects) that category; false when it cannot.
  bool MakeDefaultCategory();
  // True when no loaded preset carries the name (ASCII case folded).
  bool IsItemNameFree(const Container::cWideString& name) const;
  void ReplacePreset();
  void DeletePresets();
  // Applies the list's current preset (the list's item notification).
  void ApplyCurrentPreset();
  // The loaded presets go back to their file when they belong to a user category; a
  // failed write is reported in the status bar.
  void SaveLoadedUserCategory();

  // ---- category file commands
  bool NewCategory(Container::cWideString* outName = nullptr);
  void RenameCategory();
  void DeleteCategory();
  void ResetCategories();
  void OpenCategoryFolder();
  void ImportCategoryFiles();
  void SaveCategoryAs();
  bool CopyFileIn(const Container::cWideString& path);
  void SelectCategoryOfFile(const Container::cWideString& path);
  void OnFilesDropped(const std::vector<Container::cWideString>& paths);

  // The command table (notification code 0 only); true when handled.
  bool OnCommand(std::int32_t id, std::int32_t code);
  // Enabled state of a tool-bar button; false for ids that are not the dialog's.
  bool IsCommandEnabled(std::int32_t id, bool& enabled) const;
  // The category menu's items in order (0 a separator).
  std::vector<std::int32_t> CategoryMenuItems() const;

  // ---- state
  const std::vector<cPresetCategoryEntry>& Categories() const { return m_entries; }
  std::int64_t CurrentCategory() const { return m_current; }
  std::int64_t LoadedIndex() const { return m_loaded; }
  std::int64_t SeparatorIndex() const { return m_separator; }
  const Container::cWideString& RememberedName() const { return m_rememberedName; }
  // The list state kept without a view.
  std::int64_t ListCurrent() const;
  std::vector<std::int64_t> ListSelected() const;
  void ListSetCurrent(std::int64_t index);
  void ListSelect(const std::vector<std::int64_t>& indices);
  // The previews of the last RebuildList, one per preset (empty cells when none could be made).
  const std::vector<std::unique_ptr<Painter::cPicture>>& Previews() const { return m_previews; }

  cLibraryRoots roots;  // documents root, data folder, program folder
  bool showUser = true;
  bool showDefault = true;
  // The skin's font height F and text colour for the previews.
  std::int32_t fontHeight = 14;
  Painter::Color textColor = 0xFF000000u;
  // Draws a line of text for the previews (the text object); null draws none. Tests
  // record the calls.
  struct cTextRequest {
    Container::cWideString text;
    Container::cWideString face;
    std::int32_t height = 0, width = 0, style = 0, kerning = 0, tracking = 0;
    Painter::Color color = 0;
    cPoint at;
  };
  std::function<void(Painter::cPicture& picture, const cTextRequest& request)> drawText;
  // The list's item data: the preset object.
  virtual void* ItemData(std::int64_t index) const { (void)index; return nullptr; }
  // Threads of the parallel previews (0: the project's default).
  std::int32_t previewThreads = 0;
  cPresetSetView* view = nullptr;
  Window::cWindow* window = nullptr;  // the dialog (owner of its questions, sender)

 protected:
  // The list after a change of the items: texts, previews, the current index kept.
  void ShowItems();
  void RemoveListItem(std::int64_t index);
  void CategoriesChanged();
  void ButtonsChanged();
  Window::cWindow* MainWindow() const;
  // The owner of the core's messages: the dialog when it has one, else the main window.
  Window::cWindow* QuestionOwner() const;
  std::int32_t Ask(Window::cWindow* owner, const Container::cWideString& text, const Container::cWideString& caption,
                   std::uint32_t style) const;
  void Status(const Container::cWideString& text) const;

  std::vector<cPresetCategoryEntry> m_entries;
  std::int64_t m_current = -1;
  std::int64_t m_separator = -1;
  std::int64_t m_loaded = -1;
  Container::cWideString m_rememberedName;
  std::vector<std::unique_ptr<Painter::cPicture>> m_previews;
  // Headless list.
  std::int64_t m_listCount = 0;
  std::int64_t m_listCurrent = -1;
  std::vector<std::int64_t> m_listSelected;
  bool m_reportedConversion = false;
  bool m_unreadable = false;
};

// A category file with no presets, written directly: style "mvs\0", version 1, count 0;
// frame "mvsf", 0, 0; font "mvpf", 0, 0 (little-endian). Atomically; false when not written.
bool WriteEmptySetFile(const Container::cWideString& path, const char magic[4], std::uint32_t version);
