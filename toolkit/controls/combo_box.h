#pragma once
// The toolkit's self-drawn combo box: a box with a drop-down button, an optional edit
// part and a drop-down list that is lifted out of the box onto the desktop while it is
// open. It is created as a toolkit window or takes over a dialog's "ComboBox". It tells
// its notify target (or its parent's object) by WM_COMMAND: code 0 an item chosen, 1
// the edit text changed, 2 the edit part lost the focus.
//
// cComboBoxBase is the list-less base of combo boxes whose drop-down is a window of
// their own (slots 87-90).
#include <cstdint>

#include "foundation/wide_string.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/controls/value_controls_model.h"
#include "toolkit/core/edit_box.h"

namespace Window {

class cComboBox;

// The edit part: selects all on focus, hands list keys to the box.
class cComboEditBox : public cEditBox {
 public:
  bool PreTranslateMessage(tagMSG* message) override;
  void OnSetFocus(cWindow* previous) override;
  void OnKillFocus(cWindow* next) override;
  void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  void OnLButtonDown(std::uint32_t keys, tagPOINT* point) override;
  std::uint32_t OnGetDlgCode(std::uint32_t wParam, tagMSG* message) override;
  // The window text without EN_CHANGE or EN_UPDATE reaching anyone.
  void SetTextQuietly(const char16_t* text);

  cComboBox* box = nullptr;
  // The click that brings the focus in keeps the whole text selected, so that what is
  // typed replaces it (the caret goes where clicked from the next click on).
  bool selectAllOnClick = false;
  // Escape with the list closed tells the box IDCANCEL, as Return tells it IDOK.
  bool escapeToBox = false;
};

// The drop-down list: while shown, presses elsewhere close it and are swallowed.
class cComboListBox : public cListBox {
 public:
  bool PreTranslateMessage(tagMSG* message) override;
  void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  void OnLButtonUp(std::uint32_t keys, tagPOINT* point) override;
  void ClearHot();

  cComboBox* box = nullptr;
};

// The work area of the monitor nearest to a screen rectangle; false without a monitor.
using WorkAreaSource = bool (*)(const cRect& box, cRect* workArea);
void SetWorkAreaSource(WorkAreaSource source);
bool GetWorkAreaOf(const cRect& box, cRect* workArea);

// The drop-down button's hover, shared by both kinds of box: while the box holds the
// mouse after a press the highlight follows the button, otherwise it lights while the
// mouse is over the box and goes when the mouse leaves.
class cComboHover {
 public:
  bool highlighted = false;
  bool mouseLeaveRequested = false;

 protected:
  // The press: captures the mouse and lights the box at once.
  void PressHover(cWindow& box);
  void MoveHover(cWindow& box, const cRect& button, tagPOINT* point);
  void ReleaseHover(cWindow& box);
  void LeaveHover(cWindow& box);
};

class cComboBox : public cWindow, public cComboHover {
 public:
  static constexpr std::uint32_t kNotifyChosen = 0;
  static constexpr std::uint32_t kNotifyEditChanged = 1;
  static constexpr std::uint32_t kNotifyEditLostFocus = 2;

  cComboBox();
  // With a list of the box's own kind (the box owns it and deletes it).
  explicit cComboBox(cComboListBox* list);
  ~cComboBox() override;

  bool PreTranslateMessage(tagMSG* message) override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) override;
  bool OnNotify(tagNMHDR* header, LResult* result) override;
  void OnAttach(std::uint32_t extraStyle) override;
  LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;
  void OnDestroy() override;
  void OnShowWindow(bool shown, std::uint32_t status) override;
  std::uint32_t OnGetDlgCode(std::uint32_t wParam, tagMSG* message) override;
  void OnSize(std::uint32_t type, int width, int height) override;
  bool OnEraseBackground(GDI::cDC* dc) override { return true; }
  bool OnPaint() override;
  void OnSetFocus(cWindow* previous) override;
  void OnKillFocus(cWindow* next) override;
  LResult OnChildSetFocus(cWindow* child, cWindow* other) override;
  LResult OnChildKillFocus(cWindow* child, cWindow* other) override;
  void OnEnable(bool enabled) override;
  void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  void OnChar(std::uint32_t character, std::uint32_t repeat, std::uint32_t flags) override;
  void OnMouseLeave() override;
  void OnMouseMove(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonDown(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonUp(std::uint32_t keys, tagPOINT* point) override;
  bool OnMouseWheel(std::uint32_t keys, std::uint32_t delta, tagPOINT* point) override;
  // A current item named by a text id shows the language loaded now.
  void UpdateTexts() override;

  // Slot 87: index -1 is the current item.
  virtual void DrawItem(GDI::cDC& dc, std::int64_t index, const cRect& rect, std::uint32_t flags);

  void CalcLayout();
  // The box, its edit part and its list take the skin; with one, the shared arrow size.
  void SetSkin(Skin::cSkin* skin);
  std::int64_t AddItem(const char16_t* text);
  std::int64_t InsertItem(std::int64_t index, const char16_t* text, std::int64_t imageIndex);
  void SetCurSel(std::int64_t index);
  std::int64_t GetCurSel() const { return m_list->GetCurrentIndex(); }
  bool SelectByData(const void* data);
  bool GetItemText(std::int64_t index, Container::cWideString& out);
  bool SetText(const char16_t* text);
  void ShowDropDown();
  cWindow* HideDropDown();
  // Screen coordinates; the box rectangle itself when there are no items.
  cRect PlaceDropDown(const cRect& box);
  bool DropDownShown() const;
  // Low four bits of the style: 1 simple, 2 drop-down with edit, 3 drop-down list.
  std::uint32_t Kind() const;
  bool HasEditPart() const { return m_edit.GetHandle() != nullptr; }
  bool IsSystemCombo() const { return m_systemCombo; }

  cComboListBox& GetList() { return *m_list; }
  cComboEditBox& GetEdit() { return m_edit; }
  const cComboLayout& GetLayout() const { return m_layout; }
  // WM_COMMAND with the code to the notify target, or the parent's object.
  void SendNotification(std::uint32_t code);
  void SendToParentObject(std::uint32_t code);

  std::int32_t dropWidth = 0;
  std::int32_t dropHeight = 0;
  cWindow* notifyTarget = nullptr;
  bool parentPaintsBackground = false;
  bool editChangesSuppressed = false;

 protected:
  void Repaint(bool now);

  cComboLayout m_layout;
  cComboEditBox m_edit;
  cComboListBox* m_list = nullptr;
  bool m_systemCombo = false;
  bool m_sized = false;
  // The index this box last made current, so a list that reports one choice twice
  // (current, then chosen) is told to the owner once.
  std::int64_t m_chosen = -1;
};

class cComboBoxBase : public cWindow, public cComboHover {
 public:
  // Slots 87-90, the derived class's.
  virtual cRect PlaceDropDownSlot(const cRect& box, std::int32_t minimumHeight) = 0;
  virtual void OpenDropDown() = 0;
  virtual void CloseDropDown() = 0;
  virtual void DrawCurrentItem(GDI::cDC& dc, std::int64_t index, const cRect& rect, std::uint32_t flags) = 0;

  cRect PlaceDropDown(const cRect& box, std::int32_t minimumHeight);
  void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  void OnLButtonDown(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonUp(std::uint32_t keys, tagPOINT* point) override;
  void OnMouseMove(std::uint32_t keys, tagPOINT* point) override;
  void OnMouseLeave() override;
  void OnChar(std::uint32_t character, std::uint32_t repeat, std::uint32_t flags) override {}
  void OnShowWindow(bool shown, std::uint32_t status) override;
  LResult OnChildKillFocus(cWindow* child, cWindow* other) override;
  void OnSetFocus(cWindow* previous) override;
  void OnKillFocus(cWindow* next) override;
  void OnSize(std::uint32_t type, int width, int height) override;
  bool OnEraseBackground(GDI::cDC* dc) override { return true; }
  bool OnPaint() override;

  cComboLayout layout;
  std::int32_t dropWidth = 0;
  cWindow* dropDown = nullptr;

 protected:
  bool DropDownShown() const;
  void Repaint(bool now);
};

}  // namespace Window
