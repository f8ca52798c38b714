#pragma once
// The preset set dialogs: a tool bar (category chooser, category options, Add, Replace,
// Delete) over a grid of preset previews. cPresetBasicDialogEx is the window around a
// kind's core (presets/set_kinds.h), which holds the categories, the presets and the
// commands; the seven kinds and the library dialog that hosts them follow.
#include <windows.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "presets/category_combo.h"
#include "presets/preset_drop_target_win.h"
#include "presets/set_kinds.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/controls/tab_window.h"
#include "toolkit/controls/tool_window.h"
#include "toolkit/core/accelerator_table.h"
#include "toolkit/core/dialog.h"

class cPresetBasicDialogEx;

// The grid of previews; the set dialog's keys pressed in it run the dialog's commands.
class cPresetListBox : public Window::cListBox {
 public:
  void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  // Shift+F10 comes as a system key.
  void OnSysKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  cPresetBasicDialogEx* owner = nullptr;
};

class cPresetBasicDialogEx : public Window::cDialog, public cPresetSetView, public cPresetFilesDropOwner {
 public:
  // The tool-bar icon strip (five 32 x 32 icons) and the list's style bits.
  static constexpr std::int32_t kToolBarBitmap = 1292;
  static constexpr std::uint32_t kListStyle = 0x11;
  static constexpr std::int32_t kCategoryWidth = 100;
  static constexpr std::int32_t kCategoryListWidth = 160;
  // The category box never gets narrower than this; below it the buttons go to a
  // second row and the box takes the first row.
  static constexpr std::int32_t kCategoryMinWidth = 120;
  static constexpr std::int32_t kCategoryMaxWidth = 220;

  explicit cPresetBasicDialogEx(std::unique_ptr<cPresetSetCore> core);
  ~cPresetBasicDialogEx() override;

  // Creates the window from an in-memory template (child, visible, empty rectangle,
  // IDD_TOOL_PRESETS) in the parent.
  bool CreateIn(Window::cWindow* parent);

  // ---- window
  void OnFilesDropped(Container::cStringList* names, tagPOINT* point) override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;
  bool OnUpdateControl(Window::cControlModifier* modifier) override;
  bool OnNotify(tagNMHDR* header, Window::LResult* result) override;
  Window::LResult WindowProc(std::uint32_t message, Window::WParam wParam, Window::LParam lParam) override;
  void OnDestroy() override;
  void OnShowWindow(bool shown, std::uint32_t status) override;
  void OnSize(std::uint32_t type, int width, int height) override;
  void OnSetFocus(Window::cWindow* previous) override;
  bool OnInitDialog() override;
  void UpdateControlStates(Window::cWindow* target) override;
  void UpdateTexts() override;
  // The OLE drop target's files.
  void OnFilesDropped(const Container::cStringList& files, cPoint point) override;

  // ---- the core's operations, as the other dialogs call them
  Container::cWideString FolderName() const { return m_core->FolderName(); }
  Container::cWideString Extension() const { return m_core->Extension(); }
  void RebuildList() { m_core->RebuildList(); }
  Container::cWideString GetCurrentCategoryName() const { return m_core->GetCurrentCategoryName(); }
  bool IsDefaultCategory() const { return m_core->IsDefaultCategory(); }
  Container::cWideString GetCategoryBasePath() const { return m_core->GetCategoryBasePath(); }
  Container::cWideString GetCategoryFilePath() const { return m_core->GetCategoryFilePath(); }
  void SelectCategoryByName(const Container::cWideString& name) { m_core->SelectCategoryByName(name); }
  void Reload(bool refill) { m_core->Reload(refill); }
  void OnCategoryChanged() { m_core->OnCategoryChanged(); }
  bool NewCategory(Container::cWideString* outName = nullptr) { return m_core->NewCategory(outName); }
  bool SaveFile() { return m_core->SaveFile(); }
  void ShowCategoryMenu();
  // The dialog's keys (Insert or + Add, Ctrl+R Replace, Delete, Shift+F10 or the menu
  // key the category menu, F4 the category list, Ctrl+Page Up and Down the previous and
  // next category), as the preset list or an open preset combo box receive them; true
  // when the key is one of them. A command that is disabled beeps.
  bool HandleKey(std::uint32_t key);
  // The keys the tool bar's tips name.
  static const cAcceleratorTable& Keys();
  // The list's item notification (double click, Enter, Space, a preset combo's step).
  void ApplyCurrentPreset();

  cPresetSetCore& Core() { return *m_core; }
  const cPresetSetCore& Core() const { return *m_core; }
  Window::cToolWindow& GetToolBar() { return m_toolBar; }
  cCategoryComboBox& GetCategoryCombo() { return m_category; }
  cPresetListBox& GetPresetList() { return m_list; }
  cPresetFileDropTarget* GetDropTarget() const { return m_dropTarget; }

  // The preset combo box issue: runs after a preset was applied while the set dialog is
  // the drop-down of a preset combo box (its parent window): the box takes the list's
  // current index and closes its drop-down.
  static std::function<void(cPresetBasicDialogEx& dialog)>& CloseUpHook();

  // ---- cPresetSetView
  void CategoriesChanged() override;
  void ListRefilled(const std::vector<Container::cWideString>& texts) override;
  std::int64_t ListCurrent() const override;
  void ListSetCurrent(std::int64_t index) override;
  std::vector<std::int64_t> ListSelected() const override;
  void ListRemoveItem(std::int64_t index) override;
  void ButtonsChanged() override;

 protected:
  std::unique_ptr<cPresetSetCore> m_core;
  Window::cToolWindow m_toolBar;
  cCategoryComboBox m_category;
  cPresetListBox m_list;
  std::vector<Painter::cPicture*> m_previewPointers;
  cPresetFileDropTarget* m_dropTarget = nullptr;
  bool m_mirroring = false;

 private:
  // The category box over its tool-bar button, after the tool bar was laid out.
  void PlaceCategoryBox();
  std::int32_t m_width = 0;
};

template <class K>
class tPresetSetDialog : public cPresetBasicDialogEx {
 public:
  using cKind = K;
  tPresetSetDialog() : cPresetBasicDialogEx(std::make_unique<K>()) {}
  K& Kind() { return static_cast<K&>(*m_core); }
  const K& Kind() const { return static_cast<const K&>(*m_core); }
  typename K::cCategoryRecord& GetCategoryRecord() { return Kind().GetCategoryRecord(); }
  typename K::cItems& Items() { return Kind().Items(); }
};

class cBrushSetDialogEx : public tPresetSetDialog<cBrushSetCore> {};
class cGradationSetDialogEx : public tPresetSetDialog<cGradationSetCore> {
 public:
  void SetStopColors(Painter::Color foreground, Painter::Color background) {
    Kind().SetStopColors(foreground, background);
  }
};
class cStyleSetDialogEx : public tPresetSetDialog<cStyleSetCore> {};
class cFrameSetDialogEx : public tPresetSetDialog<cFrameSetCore> {};
class cPathSetDialogEx : public tPresetSetDialog<cPathSetCore> {};
class cShapeSetDialogEx : public tPresetSetDialog<cShapeSetCore> {};
class cFontSetDialogEx : public tPresetSetDialog<cFontSetCore> {};

// The tool panel's host of the seven set dialogs.
class cLibraryDialogEx : public Window::cDialog {
 public:
  // Kinds in the order of the library tool's tabs.
  enum Kind : std::int32_t { kBrush = 0, kGradation, kStyle, kFrame, kPath, kShape, kFont, kKindCount };

  cLibraryDialogEx();
  ~cLibraryDialogEx() override;

  // The dialog (no template, child, clip-children) in the parent, hidden.
  bool Create(Window::cWindow* parent);
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;
  bool OnUpdateControl(Window::cControlModifier* modifier) override;
  void OnDestroy() override;
  void OnSize(std::uint32_t type, int width, int height) override;
  bool OnInitDialog() override;
  bool OnNotify(tagNMHDR* header, Window::LResult* result) override;
  void UpdateControlStates(Window::cWindow* target) override;

  // Hides the brush, shape and font set dialogs, and the style set dialog unless the
  // current tool is the style tool or the select tool with the attribute page 2.
  void HideIdleSetDialogs();
  // The library tool: the set dialog of a kind alone, under the kind tabs.
  void ShowSet(std::int32_t kind);
  std::int32_t GetShownKind() const { return m_shownKind; }
  cPresetBasicDialogEx& SetDialog(std::int32_t kind);

  cGradationSetDialogEx gradation;
  cBrushSetDialogEx brush;
  cShapeSetDialogEx shape;
  cFontSetDialogEx font;
  cPathSetDialogEx path;
  cFrameSetDialogEx frame;
  cStyleSetDialogEx style;

 private:
  void LayoutSets();
  Window::cTabWindow m_tabs;
  std::int32_t m_shownKind = -1;
};

// Fills the set cores' roots, documents folder, skin font and text drawing from the
// program (the application's folders, the skin); the library dialog calls it for its sets.
void ConnectPresetSetCore(cPresetSetCore& core);
