#pragma once
// A Win32 menu handle: loaded from the language module first, captioned from the UI
// text table (submenus carry symbolic names, items their commands), with command
// icons beside the items. WM_INITMENU and WM_INITMENUPOPUP hand their handlers the
// message's menu wrapped without ownership, and a popup asks its command target for
// the states of its items before it opens.
#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "foundation/rect.h"
#include "toolkit/core/control_modifier.h"
#include "toolkit/core/window.h"

class cAcceleratorTable;
class cLanguage;
namespace Window {
class cIconInfoSet;
}
namespace Painter {
class cPicture;
}

namespace Window {

// The text number each submenu's caption came from, by the submenu's handle.
using cSubMenuNumbers = std::unordered_map<MenuHandle, std::int32_t>;

class cMenu {
 public:
  explicit cMenu(MenuHandle menu = nullptr, bool owns = false) : handle(menu), owns(owns ? 1 : 0) {}
  cMenu(const cMenu&) = delete;
  cMenu& operator=(const cMenu&) = delete;
  // Destroys the menu, and the pictures SetItemBitmap gave it, only when it owns it.
  ~cMenu();

  using cModifier = cMenuModifier;

  // The menu resource of the id from the language module when it has one, else from
  // the program; owned. Then the icons (with a set) and the texts (with a table).
  // True when a menu was obtained.
  // With numbers, each submenu's text number is recorded there (see SetItemTexts).
  bool Load(std::int32_t menuId, cIconInfoSet* icons, const cLanguage* texts, const cAcceleratorTable* keys,
            cSubMenuNumbers* numbers = nullptr);
  // Captions every item, submenus first: a submenu's caption is read as a symbolic
  // name (unknown names stay), a separator uses number 0, an item its command; the
  // caption is the UI text with its access key, a TAB and the key text. The item data
  // of command items becomes 0. The item count. With numbers, each captioned submenu's
  // number is recorded there: a later language's texts can then be set into the same
  // menus (SetItemTextsAgain), whose submenus no longer carry their symbolic names.
  std::int32_t SetItemTexts(const cLanguage* texts, const cAcceleratorTable* keys, cSubMenuNumbers* numbers = nullptr);
  // The current UI texts into the menus captioned before, in place, as SetItemTexts
  // would caption a fresh load: a submenu by its recorded number (a submenu without
  // one, added since, is left whole, its items too), an item by its command unless
  // keep answers true for it.
  void SetItemTextsAgain(const cSubMenuNumbers& numbers, const cAcceleratorTable* keys,
                         bool (*keep)(std::uint32_t command) = nullptr);
  // Puts each command's icon, over the menu colour, beside its item; the item count. The
  // picture is the check mark's size rounded up to 8, and 6 pixels wider: a gap before
  // the text.
  std::int32_t SetItemImages(cIconInfoSet* icons);
  // A clear picture of the size beside every item that has none (sub-menus too): the
  // system sets every text after the widest picture, but widens only the rows that have
  // one, so a row without one, the longest, lost its end to the menu's edge.
  void GiveBlankPictures(int width, int height);
  // The picture's rectangle (all of it without one) as the item's bitmap; false when
  // no device context or bitmap could be made.
  bool SetItemBitmap(std::int32_t position, const Painter::cPicture& picture, const cRect* rect = nullptr);
  // A separator (MF_SEPARATOR in the flags) or the command's menu text; false without
  // a caption or when the insertion fails.
  bool InsertItem(std::int32_t position, std::uint32_t flags, std::int32_t command, const cAcceleratorTable* keys);
  bool InsertPopupItem(std::int32_t position, std::int32_t textId, MenuHandle submenu);
  bool AppendPopupItem(std::int32_t textId, MenuHandle submenu);
  // The first top-level submenu that directly holds the command; null when none.
  MenuHandle FindSubMenuOfCommand(std::int32_t command) const;
  // Its position, or the item count when none holds the command.
  std::int32_t FindSubMenuPositionOfCommand(std::int32_t command) const;

  // Asks the target's OnUpdateControl for every command item (id above 0) of this
  // menu; separators and submenus are skipped. Nothing without a menu or a target.
  void UpdateCommandUI(cWindow* target);

  MenuHandle handle = nullptr;
  std::uint8_t owns = 0;
};

// Every modal popup menu of the toolkit is tracked through this, so tests can choose
// an item or cancel without a modal loop. The default is TrackPopupMenu.
class cMenuTracker {
 public:
  virtual ~cMenuTracker() = default;
  virtual std::int32_t Track(MenuHandle menu, std::uint32_t flags, std::int32_t x, std::int32_t y,
                             WindowHandle owner);
};
// The tracker in use; setting null restores the default.
cMenuTracker* GetMenuTracker();
void SetMenuTracker(cMenuTracker* tracker);
inline std::int32_t TrackMenu(MenuHandle menu, std::uint32_t flags, std::int32_t x, std::int32_t y,
                              WindowHandle owner) {
  return GetMenuTracker()->Track(menu, flags, x, y, owner);
}

// The pictures SetItemBitmap gives to menu items are drawn by the menu's owner window
// when the system asks (a bitmap without alpha would be drawn inverted on the
// highlighted row): the shared window procedures hand these the WM_MEASUREITEM and
// WM_DRAWITEM of menu items first. True when the item had such a picture (its size
// set, or the picture drawn); false leaves the message to the window.
bool MeasureMenuItemPicture(tagMEASUREITEMSTRUCT* item);
bool DrawMenuItemPicture(const tagDRAWITEMSTRUCT* item);
// Frees the pictures SetItemBitmap gave to the menu's items (its submenus too); for a
// menu about to be destroyed.
void ReleaseMenuItemPictures(MenuHandle menu);

}  // namespace Window
