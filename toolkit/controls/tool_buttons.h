#pragma once
// The items of a tool window and the walk that places them. Nothing stores positions:
// painting, hit testing and measuring all walk the items on the fly, so hiding a
// button or changing a size needs no layout pass.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/rect.h"
#include "raster/picture.h"
#include "toolkit/core/icon_set.h"

struct HMENU__;

namespace Window {

class cWindow;
class cToolWindow;
class cToolButtonList;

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
  std::unique_ptr<cToolButtonList> subGroup;
  cWindow* attachedWindow = nullptr;
  HMENU__* dropDownMenu = nullptr;
};

class cToolButtonList {
 public:
  cToolButtonList() = default;
  cToolButtonList(const cToolButtonList&) = delete;
  cToolButtonList& operator=(const cToolButtonList&) = delete;
  ~cToolButtonList();

  std::size_t Count() const { return buttons.size(); }
  cToolButton* At(std::size_t index) const { return index < buttons.size() ? buttons[index].get() : nullptr; }
  // The first item with the command id and its index; null and kNoToolItem when none.
  cToolButton* FindCommand(std::int32_t command, std::size_t* index = nullptr) const;
  // Every button with its sub-groups goes; hosted controls are the window's to hide first.
  void Clear() { buttons.clear(); }
  // A new sub-group taking this list's sizes, padding, spacing, icon set and owner.
  std::unique_ptr<cToolButtonList> MakeSubGroup() const;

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

// What the walk needs of a window: its items, style, margins, cross count and the
// padding in effect (the list's padding, plus half the skin font height in tablet mode).
struct cToolLayoutSource {
  const cToolButtonList* list = nullptr;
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
