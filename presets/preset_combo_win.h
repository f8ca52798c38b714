#pragma once
// The tool pages' preset chooser: a box showing the chosen preset's picture whose
// drop-down is not a list of its own but one of the library's set dialogs, lent to a
// pop-up frame while open and given back to its home parent on closing (never rebuilt).
// A single click in the drop-down selects, a double click, Enter or Space applies and
// closes; the arrow keys and the wheel over the box step the presets and apply each.
#include <windows.h>

#include <cstdint>
#include <functional>

#include "presets/set_dialog_win.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/frames/property_rows.h"

class cMvPresetComboBox;

// The pop-up that hosts the set dialog while the drop-down is open.
class cComboBoxPopupFrame : public Window::cWindow {
 public:
  // Keeps the pointer inside the drop-down: presses elsewhere close it and are
  // swallowed, the dialog keys reach the set dialog, Enter and Esc come as IDOK and
  // IDCANCEL.
  bool PreTranslateMessage(tagMSG* message) override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;
  void OnSetFocus(Window::cWindow* previous) override;
  Window::LResult WindowProc(std::uint32_t message, Window::WParam wParam, Window::LParam lParam) override;

  cMvPresetComboBox* owner = nullptr;
};

class cMvPresetComboBox : public Window::cComboBoxBase {
 public:
  static constexpr std::int64_t kNone = -1;

  cMvPresetComboBox();
  ~cMvPresetComboBox() override;

  // Binds the box to a set dialog (null unbinds): with one, its parent now is the home
  // the dialog goes back to.
  void SetSetDialog(cPresetBasicDialogEx* dialog);
  cPresetBasicDialogEx* GetSetDialog() const { return m_setDialog; }

  // The drop-down's screen rectangle for the box's: the parent's (or the property
  // tree's) width, at least 400 high, placed below the box inside the work area.
  cRect GetDropDownRect(const cRect& box);
  void ShowDropDown();
  void HideDropDown();
  void DrawFace(GDI::cDC& dc, const cRect& rect);
  bool IsDropDownOpen() const;

  // --- overridden slots ---
  // The caption again from captionId, in the language now loaded.
  void UpdateTexts() override;
  void OnAttach(std::uint32_t extraStyle) override;
  void OnDestroy() override;
  void OnKillFocus(Window::cWindow* next) override;
  void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  // Shift+F10 (a system key) opens the open drop-down's category menu.
  void OnSysKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  // A click on a closed bound box opens the drop-down with the focus already on the box.
  void OnLButtonDown(std::uint32_t keys, tagPOINT* point) override;
  bool OnMouseWheel(std::uint32_t keys, std::uint32_t delta, tagPOINT* point) override;
  // The tip over the box names the chosen preset.
  bool OnNotify(tagNMHDR* header, Window::LResult* result) override;
  Window::LResult OnCreate(tagCREATESTRUCTW* create) override;
  cRect PlaceDropDownSlot(const cRect& box, std::int32_t minimumHeight) override;
  void OpenDropDown() override { ShowDropDown(); }
  void CloseDropDown() override { HideDropDown(); }
  void DrawCurrentItem(GDI::cDC& dc, std::int64_t index, const cRect& rect, std::uint32_t flags) override;

  // The main window's open drop-down slot (the main frame offers it every message
  // while set); the program fills it.
  static std::function<void(Window::cWindow* dropDown)>& OpenDropDownSlot();
  // Installs the set dialogs' close-up hook: a preset applied from an open drop-down
  // becomes the box's choice and closes the drop-down.
  static void InstallCloseUpHook();

  cComboBoxPopupFrame frame;
  cComboBoxPopupFrame* openDropDown = nullptr;
  Window::cWindow* homeParent = nullptr;
  Window::cWindow* ownParent = nullptr;
  std::int64_t chosen = kNone;
  Window::cWindow* focusBefore = nullptr;
  std::uint8_t keepOpen = 0;
  // The text id of the caption shown while no preset is chosen; the box's own id has none.
  std::int32_t captionId = 0;

 private:
  void MakeFrame();
  void AddNameTip();
  cPresetBasicDialogEx* m_setDialog = nullptr;
  HWND m_tip = nullptr;
  // Set while a click opens the drop-down: the focus stays on the box.
  bool m_focusStays = false;
};

// The "&Preset:" row of an option page.
class cMvPresetComboBoxProperty : public Window::cLabeledProperty {
 public:
  ~cMvPresetComboBoxProperty() override;
  // The row (2F + 8 high) and the box (caption "Choose...", id IDC_PRESET); false when
  // the box's window was not made.
  bool Create(Window::cWindow* panel);
  void Show(bool show) override;
  void Layout(const cRect& rect) override;
  cMvPresetComboBox combo;
};
