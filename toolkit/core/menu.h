#pragma once
// The smallest menu wrapper the window core needs: WM_INITMENU and WM_INITMENUPOPUP
// hand their handlers the message's menu wrapped without ownership, and a popup asks
// its command target for the states of its items before it opens.
#include <cstdint>

#include "toolkit/core/window.h"

namespace Window {

class cMenu {
 public:
  explicit cMenu(MenuHandle menu = nullptr, bool owns = false) : handle(menu), owns(owns ? 1 : 0) {}
  cMenu(const cMenu&) = delete;
  cMenu& operator=(const cMenu&) = delete;
  // Destroys the menu only when it owns it.
  ~cMenu();

  // Asks the target's OnUpdateControl for every command item (id above 0) of this
  // menu; separators and submenus are skipped. Nothing without a menu or a target.
  void UpdateCommandUI(cWindow* target);

  MenuHandle handle = nullptr;
  std::uint8_t owns = 0;
};

}  // namespace Window
