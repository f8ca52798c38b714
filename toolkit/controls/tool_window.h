#pragma once
// The self-drawn strip of icon buttons behind tool bars, tool palettes and the
// editing frame: buttons laid out on the fly in rows or columns, shortcut tool tips,
// commands on click, drop-down groups and menus, and button states pulled from the
// command target through modifiers.
#include <cstddef>
#include <cstdint>

#include "toolkit/controls/tool_buttons.h"
#include "toolkit/core/control_modifier.h"
#include "toolkit/core/window.h"

class cAcceleratorTable;

namespace Window {

class cMenu;

// A static description of a tool window's buttons.
struct cToolButtonSet;
struct cToolButtonSetEntry {
  std::int32_t command = 0;
  std::int32_t textId = 0;
  const cToolButtonSet* subGroup = nullptr;
};
struct cToolButtonSet {
  std::int32_t bitmapId = 0;
  std::int32_t iconSize = 16;
  const std::int32_t* commands = nullptr;  // used when there are no entries
  const cToolButtonSetEntry* entries = nullptr;
  std::int64_t count = 0;
  cPoint padding{4, 4};
  cPoint spacing{10, 10};
};

class cToolWindow : public cWindow, public cCommandButtonHost {
 public:
  using cButton = cToolButton;
  using cButtonList = cToolButtonList;
  using cButtonSet = cToolButtonSet;
  using cModifier = cToolWindowModifier;

  static constexpr std::uint32_t kHoldTimer = 200;
  static constexpr std::uint32_t kHoldTime = 300;

  cToolWindow();
  ~cToolWindow() override;

  // Registers "ToolWindow" once; a failure is ignored.
  static std::uint32_t RegisterClass();
  // The child window sized to its one-row layout at (0, 0); false when it cannot be made.
  bool Create(cWindow* parent, const char16_t* text, std::uint32_t style, const cButtonSet* buttons,
              const cAcceleratorTable* keys, cWindow* target);

  // --- items ---
  cButton* AddButton(std::int32_t command, std::int32_t textId);
  cButton* AddButtonToGroup(cButtonList& list, std::int32_t command, std::int32_t textId);
  cButton* AddSubGroupButton(cButtonList& list, std::int32_t command, std::int32_t textId, bool dropDownOnClick);
  cButton* AddControlButton(cWindow* control);
  bool LoadButtons(cButtonList& list, const cButtonSet& set, Skin::cSkin* skin);
  void RemoveAllButtons(cButtonList& list);
  void RemoveButtonAt(std::size_t index);
  void RemoveLayerMaskButton();
  std::size_t PromoteSubButton(std::int32_t command);
  void SetButtonSize(cPoint size);

  // --- button states (the modifier's operations) ---
  void ShowButton(std::int32_t command, bool show) override;
  void EnableButton(std::int32_t command, bool enable) override;
  void CheckButton(std::int32_t command, bool checked) override;
  void SetButtonText(std::int32_t command, const char16_t* text) override;

  // --- geometry ---
  void BeginButtonLayout(cButtonLayoutCursor& cursor, const cRect& bounds, bool vertical) const;
  static void NextButtonLayout(cButtonLayoutCursor& cursor) { NextToolButtonLayout(cursor); }
  cPoint CalcLayoutSize(cPoint maximum, bool unboundedWidth, bool unboundedHeight, bool vertical) const;
  cRect GetButtonRect(std::size_t index) const;
  std::size_t HitTest(cPoint point) const;
  void RecalcLayout() override;
  void UpdateTexts() override;
  void UpdateToolTips();
  // Widens the button to its text (style 0x8 only); the list gives the button width
  // and icon size (the window's own by default).
  void MeasureButtonText(cButton& button, void* dc, const cButtonList* list = nullptr);
  void MeasureAllTexts(cButtonList& list);
  virtual void SetToolTip(cWindow* toolTip);

  // --- input (commands, states, tips, access keys, drop-downs) ---
  void UpdateControlStates(cWindow* target) override { UpdateCommandUI(target); }
  void UpdateCommandUI(cWindow* target);
  bool OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) override;
  bool OnNotify(tagNMHDR* header, LResult* result) override;
  bool HandleMnemonic(char16_t key);
  void ShowDropDown(std::size_t index);
  bool BuildDropDownMenu(cMenu& menu, std::size_t index);
  bool DropAtPoint(std::uint32_t keys, cPoint point);
  bool DropAtCursor(std::uint32_t keys, cWindow* target);

  // --- window ---
  const char16_t* GetClassName() const override { return u"ToolWindow"; }
  cWindow* GetCommandTarget() const override { return m_commandTarget; }
  LResult OnCreate(tagCREATESTRUCTW* create) override;
  std::uint32_t OnGetDlgCode(std::uint32_t wParam, tagMSG* message) override { return 129; }
  void OnSize(std::uint32_t type, int width, int height) override;
  bool OnEraseBackground(GDI::cDC* dc) override { return true; }
  bool OnPaint() override;
  void OnSetFocus(cWindow* previous) override;
  void OnKillFocus(cWindow* next) override;
  void OnMouseLeave() override;
  void OnMouseMove(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonDown(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonUp(std::uint32_t keys, tagPOINT* point) override;
  void OnRButtonDown(std::uint32_t keys, tagPOINT* point) override;
  bool OnTimer(std::uint32_t id, LParam lParam) override;

  // Tablet mode adds half the skin font height to the padding of every tool window.
  static void SetTabletMode(bool on) { s_tabletMode = on; }
  static bool GetTabletMode() { return s_tabletMode; }

  cButtonList& Buttons() { return m_buttons; }
  const cButtonList& Buttons() const { return m_buttons; }
  std::size_t GetHotItem() const { return m_hotItem; }
  std::size_t GetPressedItem() const { return m_pressedItem; }
  bool IsHoldTimerRunning() const { return m_dropDownTimer != 0; }
  void SetCommandTarget(cWindow* target) { m_commandTarget = target; }
  void SetAccelerators(const cAcceleratorTable* keys) { m_keys = keys; }
  cRect margins{2, 2, 2, 2};
  std::int32_t crossCount = 1;
  bool blackBackground = false;

 protected:
  cToolLayoutSource LayoutSource() const;
  cPoint PaddingInEffect(const cButtonList& list) const;
  cPoint IconSizeFor(const cButtonList& list) const;
  void RepaintItem(std::size_t index);
  void HideHostedControls(cButtonList& list);
  cButton* NewButton(cButtonList& list, std::int32_t command, std::int32_t textId);
  // The text a button shows with style 0x8 (empty without).
  std::u16string ButtonText(const cButton& button) const;

  cWindow* m_commandTarget = nullptr;
  cWindow* m_toolTip = nullptr;
  const cAcceleratorTable* m_keys = nullptr;
  cButtonList m_buttons;
  std::size_t m_hotItem = kNoToolItem;
  std::size_t m_pressedItem = kNoToolItem;
  bool m_leaveRequested = false;
  std::uintptr_t m_dropDownTimer = 0;
  std::size_t m_pendingItem = kNoToolItem;
  std::int32_t m_pendingCommand = 0;
  const cButtonSet* m_creationSet = nullptr;
  std::size_t m_toolCount = 0;

  static inline bool s_tabletMode = false;
};

}  // namespace Window
