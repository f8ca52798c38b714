#pragma once
// The self-drawn strip of icon buttons behind tool bars, tool palettes and the
// editing frame: buttons laid out on the fly in rows or columns, shortcut tool tips,
// commands on click, drop-down groups and menus, and button states pulled from the
// command target through modifiers.
//
// Nothing stores the items' positions: painting, hit testing and measuring all walk
// the items on the fly, so hiding a button or changing a size needs no layout pass.
// The items and the walk are platform-free.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/rect.h"
#include "raster/picture.h"
#include "toolkit/core/control_modifier.h"
#include "toolkit/core/icon_set.h"
#include "toolkit/core/window.h"

struct HMENU__;
class cAcceleratorTable;

namespace Window {

class cMenu;
class cToolButton;
struct cToolLayoutSource;
struct cButtonLayoutCursor;

// Command ids with a meaning of their own in a tool window.
constexpr std::int32_t kToolSeparator = 0;
constexpr std::int32_t kToolFlexibleSpace = -1;
// The layer-mask button some owners take out again.
constexpr std::int32_t kLayerMaskAddCommand = 1127;
// An item index meaning none.
constexpr std::size_t kNoToolItem = ~std::size_t(0);

// State bits of a button.
constexpr std::int32_t kToolButtonHidden = 0x1;
constexpr std::int32_t kToolButtonChecked = 0x2;
constexpr std::int32_t kToolButtonDisabled = 0x4;

// Window style bits a tool window reads.
constexpr std::uint32_t kToolVertical = 0x1;
constexpr std::uint32_t kToolFlow = 0x2;
constexpr std::uint32_t kToolSkinFlag = 0x4;
constexpr std::uint32_t kToolShowTexts = 0x8;
constexpr std::uint32_t kToolTextBelow = 0x10;
constexpr std::uint32_t kToolParentBackground = 0x20;
constexpr std::uint32_t kToolGrouped = 0x40;
constexpr std::uint32_t kToolKeepMnemonics = 0x100;
constexpr std::uint32_t kToolFontIcons = 0x200;

// One step of the walk (below), declared here for the window's own step.
void NextToolButtonLayout(cButtonLayoutCursor& cursor);

class cToolWindow : public cWindow, public cCommandButtonHost {
 public:
  // A static description of a tool window's buttons: one entry per button (command 0
  // a separator), an entry's sub-group giving a group button its drop-down.
  struct cButtonSet;
  struct cButtonSetEntry {
    std::int32_t command = 0;
    std::int32_t textId = 0;
    const cButtonSet* subGroup = nullptr;
  };
  struct cButtonSet {
    std::int32_t bitmapId = 0;
    std::int32_t iconSize = 16;
    const std::int32_t* commands = nullptr;  // used when there are no entries
    const cButtonSetEntry* entries = nullptr;
    std::int64_t count = 0;
    cPoint padding{4, 4};
    cPoint spacing{10, 10};
  };
  using cButton = cToolButton;
  using cModifier = cToolWindowModifier;

  // The items of a window or of a drop-down group, with the sizes they are laid out by.
  class cButtonList {
   public:
    cButtonList() = default;
    cButtonList(const cButtonList&) = delete;
    cButtonList& operator=(const cButtonList&) = delete;
    ~cButtonList();

    std::size_t Count() const { return buttons.size(); }
    cToolButton* At(std::size_t index) const { return index < buttons.size() ? buttons[index].get() : nullptr; }
    // The first item with the command id and its index; null and kNoToolItem when none.
    cToolButton* FindCommand(std::int32_t command, std::size_t* index = nullptr) const;
    // Every button with its sub-groups goes; hosted controls are the window's to hide first.
    void Clear();
    // A new sub-group taking this list's sizes, padding, spacing, icon set and owner.
    std::unique_ptr<cButtonList> MakeSubGroup() const;

    // Removes the first ID_LAYER_MASK_ADD item; a separator after it goes too when it is
    // the last item or another separator follows, so that no two separators meet.
    // Whether an item was removed.
    bool RemoveLayerMaskButton();
    // The first group button whose sub-group holds the command takes over that button's
    // command, text id, own text and icon: its index, or the item count when no group
    // holds the command.
    std::size_t PromoteSubButton(std::int32_t command);

    std::vector<std::unique_ptr<cToolButton>> buttons;
    cToolWindow* owner = nullptr;
    cPoint buttonSize{20, 20};
    cPoint iconSize{16, 16};
    cPoint padding{4, 4};
    cPoint spacing{10, 10};
    cIconInfoSet* iconSet = &ownIconSet;
    cIconInfoSet ownIconSet;
  };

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
  // Without telling the tip or repainting, as AddButtonToGroup: for a bar built whole
  // and laid out after, which tells the tip once.
  cButton* AddControlButtonToGroup(cButtonList& list, cWindow* control);
  bool LoadButtons(cButtonList& list, const cButtonSet& set, Skin::cSkin* skin);
  // Hosted controls are hidden, all but `keepShown`: a rebuild that hosts it again leaves
  // it shown (hidden and shown again, it cost two window moves for nothing).
  void RemoveAllButtons(cButtonList& list, const cWindow* keepShown = nullptr);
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
  // How many layouts the window has had (each RecalcLayout of a made window).
  std::uint32_t LayoutCount() const { return m_layouts; }
  // Moves the hosted controls to their places in a client of `size` (nothing else laid
  // out), ahead of the resize to it.
  void PlaceHostedControls(cPoint size);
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
  void HideHostedControls(cButtonList& list, const cWindow* keepShown = nullptr);
  cButton* NewButton(cButtonList& list, std::int32_t command, std::int32_t textId);
  // The text a button shows with style 0x8 (empty without).
  std::u16string ButtonText(const cButton& button) const;

  cWindow* m_commandTarget = nullptr;
  cWindow* m_toolTip = nullptr;
  const cAcceleratorTable* m_keys = nullptr;
  cButtonList m_buttons;
  std::size_t m_hotItem = kNoToolItem;
  // The button whose state is being asked: repainted once after, only when it changed.
  std::size_t m_askedItem = kNoToolItem;
  std::size_t m_pressedItem = kNoToolItem;
  bool m_leaveRequested = false;
  std::uintptr_t m_dropDownTimer = 0;
  std::size_t m_pendingItem = kNoToolItem;
  std::int32_t m_pendingCommand = 0;
  const cButtonSet* m_creationSet = nullptr;
  // Every tool the tip holds for this window, keyed by command (a button that stays keeps
  // its tool wherever it moves), its rectangle empty while no button shows the command;
  // and which tip and window that is for (another is read back from the tip).
  struct cToldTool {
    std::uintptr_t key = 0;
    std::int32_t command = 0;
    cRect rect;
  };
  std::vector<cToldTool> m_told;
  const void* m_toldTip = nullptr;
  const void* m_toldWindow = nullptr;
  // What the last layout placed, button by button, and what the whole window's paint hung on:
  // a layout compares with it and repaints only the buttons that moved or changed.
  struct cLaidOutButton {
    std::size_t index = 0;
    std::int32_t command = 0;
    cRect rect;
    std::u16string text;
    const void* icon = nullptr;
    std::int32_t state = 0;
    std::int32_t hot = 0;
    bool group = false;
    bool operator==(const cLaidOutButton&) const = default;
  };
  struct cLaidOutWindow {
    cRect client;
    std::uint32_t style = 0;
    const void* skin = nullptr;
    bool blackBackground = false;
    bool focused = false;
    bool operator==(const cLaidOutWindow&) const = default;
  };
  std::vector<cLaidOutButton> m_laidOut;
  cLaidOutWindow m_laidOutWindow;
  bool m_laidOutKnown = false;
  std::uint32_t m_layouts = 0;
  // Forgets the last layout: the next repaints the whole window (buttons replaced, whose
  // pictures may come back at the addresses of the old ones).
  void ForgetLayout() { m_laidOutKnown = false; }

  static inline bool s_tabletMode = false;
};

using cToolButtonSet = cToolWindow::cButtonSet;
using cToolButtonSetEntry = cToolWindow::cButtonSetEntry;

class cToolButton {
 public:
  cToolButton() = default;
  cToolButton(const cToolButton&) = delete;
  cToolButton& operator=(const cToolButton&) = delete;
  virtual ~cToolButton();

  bool IsSeparator() const { return command == kToolSeparator; }
  bool IsFlexibleSpace() const { return command == kToolFlexibleSpace; }
  // Anything else is a command item (hosted controls carry their dialog id).
  bool IsCommandItem() const { return !IsSeparator() && !IsFlexibleSpace(); }
  bool IsHidden() const { return (state & kToolButtonHidden) != 0; }
  bool IsDisabled() const { return (state & kToolButtonDisabled) != 0; }
  bool IsDropDown() const { return subGroup != nullptr || dropDownMenu != nullptr; }

  std::int32_t dropDownOnClick = 0;
  std::int32_t state = 0;
  cPoint size;
  std::int32_t command = 0;
  std::int32_t textId = 0;
  std::u16string ownText;
  bool hasOwnText = false;
  Painter::cPicture* icon = nullptr;
  cWindow* hostedControl = nullptr;
  std::unique_ptr<cToolWindow::cButtonList> subGroup;
  cWindow* attachedWindow = nullptr;
  HMENU__* dropDownMenu = nullptr;
};

// What the walk needs of a window: its items, style, margins, cross count and the
// padding in effect (the list's padding, plus half the skin font height in tablet mode).
struct cToolLayoutSource {
  const cToolWindow::cButtonList* list = nullptr;
  std::uint32_t style = 0;
  cRect margins{2, 2, 2, 2};
  std::int32_t crossCount = 1;
  cPoint padding{4, 4};
};

// One step of the walk: the current item, its rectangle (moved by the left and top
// margins), the line thickness and whether the item opened a wrapped line. The walk
// is over when index reaches the item count.
struct cButtonLayoutCursor {
  std::size_t index = 0;
  cToolButton* item = nullptr;
  cRect rect;
  std::int32_t lineThickness = 0;
  bool wrapped = false;

  cToolLayoutSource source;
  cRect bounds;
  bool vertical = false;
  std::int32_t x = 0, y = 0;
  std::int32_t lineCount = 0;
  std::int32_t crossExtent = 0;
  std::int32_t stretch = 0;

  bool AtEnd() const { return source.list == nullptr || index >= source.list->Count(); }
};

constexpr std::int32_t kUnboundedLayout = 0x7FFFFFFF;

// An item's room: its size and the padding on both sides.
cPoint ToolItemExtent(const cToolButton& item, cPoint padding);
void BeginToolButtonLayout(cButtonLayoutCursor& cursor, const cToolLayoutSource& source, const cRect& bounds,
                           bool vertical);
void NextToolButtonLayout(cButtonLayoutCursor& cursor);
// The largest right and bottom of the walked rectangles plus both margins on each axis
// (the left and top margins count twice, as the rectangles hold them already).
cPoint CalcToolLayoutSize(const cToolLayoutSource& source, cPoint maximum, bool unboundedWidth, bool unboundedHeight,
                          bool vertical);
// The walked rectangle of an item; empty when the walk does not reach it.
cRect GetToolButtonRect(const cToolLayoutSource& source, const cRect& bounds, bool vertical, std::size_t index);
// The first walked item (separators too) holding the point; kNoToolItem when none.
std::size_t ToolHitTest(const cToolLayoutSource& source, const cRect& bounds, bool vertical, cPoint point);

}  // namespace Window
