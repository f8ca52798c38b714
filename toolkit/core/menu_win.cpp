#include <windows.h>

#include "toolkit/core/control_modifier.h"
#include "toolkit/core/menu.h"

namespace Window {

namespace {

// The menu's kind of modifier: enable, check and the radio bullet by command.
class cMenuItemModifier : public cControlModifier {
 public:
  explicit cMenuItemModifier(HMENU menu) : cControlModifier(menu) {}
  void Enable(bool enable) override {
    EnableMenuItem(Menu(), UINT(id), MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
  }
  void Check(bool checked) override {
    CheckMenuItem(Menu(), UINT(id), MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
  }
  void CheckRadio(bool checked) override {
    CheckMenuRadioItem(Menu(), UINT(id), UINT(id), checked ? UINT(id) : 0, MF_BYCOMMAND);
  }

 private:
  HMENU Menu() const { return static_cast<HMENU>(owner); }
};

}  // namespace

cMenu::~cMenu() {
  if (owns && handle) DestroyMenu(handle);
  handle = nullptr;
}

void cMenu::UpdateCommandUI(cWindow* target) {
  if (handle == nullptr || target == nullptr) return;
  cMenuItemModifier modifier(handle);
  const int count = GetMenuItemCount(handle);
  for (int i = 0; i < count; ++i) {
    // Separators answer 0 and submenus 0xFFFFFFFF: neither is a command.
    const auto id = std::int32_t(GetMenuItemID(handle, i));
    if (id <= 0) continue;
    modifier.id = id;
    target->OnUpdateControl(&modifier);
  }
}

}  // namespace Window
