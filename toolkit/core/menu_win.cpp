#include <windows.h>

#include "toolkit/core/control_modifier.h"
#include "toolkit/core/menu.h"

namespace Window {

cMenu::~cMenu() {
  if (owns && handle) DestroyMenu(handle);
  handle = nullptr;
}

void cMenu::UpdateCommandUI(cWindow* target) { UpdateMenuCommandStates(handle, target); }

}  // namespace Window
