/*
 * Turns command states into Win32 calls on dialog items and menu items, addressed by the
 * modifier's current id. The popup walk reuses one modifier and sets its id before each question
 * to the target.
 */
#include <windows.h>

#include "toolkit/core/control_modifier.h"
#include "toolkit/core/window.h"

namespace Window {

namespace {

// The owner was stored as void* from a cWindow*, so the cast back must name that same type.
HWND DialogOf(const cControlModifier& modifier) {
  auto* dialog = static_cast<cWindow*>(modifier.owner);
  return dialog ? dialog->GetHandle() : nullptr;
}

}  // namespace

void cDialogModifier::Enable(bool enable) {
  if (HWND item = GetDlgItem(DialogOf(*this), id)) EnableWindow(item, enable);
}

void cDialogModifier::Check(bool checked) {
  CheckDlgButton(DialogOf(*this), id, checked ? BST_CHECKED : BST_UNCHECKED);
}

void cMenuModifier::Enable(bool enable) {
  EnableMenuItem(static_cast<HMENU>(owner), UINT(id), MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
}

void cMenuModifier::Check(bool checked) {
  CheckMenuItem(static_cast<HMENU>(owner), UINT(id), MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void cMenuModifier::CheckRadio(bool checked) {
  // The range is the single item, so a check id of 0 lies outside it and only clears the mark.
  CheckMenuRadioItem(static_cast<HMENU>(owner), UINT(id), UINT(id), checked ? UINT(id) : 0, MF_BYCOMMAND);
}

void UpdateMenuCommandStates(MenuHandle popup, cWindow* target) {
  if (popup == nullptr || target == nullptr) return;
  cStateRefreshScope refresh;
  cMenuModifier modifier(popup);
  const int count = GetMenuItemCount(popup);
  for (int i = 0; i < count; ++i) {
    const auto id = std::int32_t(GetMenuItemID(popup, i));
    // Separators report id 0 and submenus 0xFFFFFFFF, which the cast turns into -1.
    if (id <= 0) continue;
    modifier.id = id;
    target->OnUpdateControl(&modifier);
  }
}

}  // namespace Window
