#pragma once
// Command states are pulled: a control surface sets the id of each of its commands and
// asks its command target's OnUpdateControl, which calls these for the ids it knows and
// answers true. Each surface (dialog, menu, tool window) fills the operations it
// supports; the others do nothing.
#include <cstdint>

struct HMENU__;

namespace Window {

class cWindow;

class cControlModifier {
 public:
  explicit cControlModifier(void* owner = nullptr) : owner(owner) {}
  virtual ~cControlModifier() = default;

  virtual void Show(bool show) {}
  virtual void Enable(bool enable) {}
  virtual void Check(bool checked) {}
  virtual void CheckRadio(bool checked) { Check(checked); }
  virtual void SetText(const char16_t* text) {}
  virtual void SetValue(std::int32_t value) {}

  std::int32_t id = 0;
  void* owner = nullptr;
};

// The dialog's kind (the dialog's cModifier): enables the dialog item of the id when it
// exists and checks or unchecks it as a button; radio marks are checks.
class cDialogModifier : public cControlModifier {
 public:
  explicit cDialogModifier(cWindow* dialog) : cControlModifier(dialog) {}
  void Enable(bool enable) override;
  void Check(bool checked) override;
};

// The menu's kind (the menu's cModifier): acts on the menu item of the id, by command.
// A radio mark is the menu's round bullet on that one item.
using MenuHandle = HMENU__*;
class cMenuModifier : public cControlModifier {
 public:
  explicit cMenuModifier(MenuHandle menu) : cControlModifier(menu) {}
  void Enable(bool enable) override;
  void Check(bool checked) override;
  void CheckRadio(bool checked) override;
};

// Offers every command item of a popup (ids above 0; separators and submenus are skipped,
// submenus are not entered) to the target, just before the popup opens.
void UpdateMenuCommandStates(MenuHandle popup, cWindow* target);

// What a tool window does with the states of its buttons; a call for an id that no
// button has does nothing.
class cCommandButtonHost {
 public:
  virtual void ShowButton(std::int32_t id, bool show) = 0;
  virtual void EnableButton(std::int32_t id, bool enable) = 0;
  virtual void CheckButton(std::int32_t id, bool checked) = 0;
  virtual void SetButtonText(std::int32_t id, const char16_t* text) = 0;

 protected:
  ~cCommandButtonHost() = default;
};

// The tool window's kind (the tool window's cModifier): every operation but SetValue
// goes to the button of the id; radio marks are checks.
class cToolWindowModifier : public cControlModifier {
 public:
  explicit cToolWindowModifier(cCommandButtonHost* toolWindow) : cControlModifier(toolWindow), m_host(toolWindow) {}
  void Show(bool show) override { m_host->ShowButton(id, show); }
  void Enable(bool enable) override { m_host->EnableButton(id, enable); }
  void Check(bool checked) override { m_host->CheckButton(id, checked); }
  void SetText(const char16_t* text) override { m_host->SetButtonText(id, text); }

 private:
  cCommandButtonHost* m_host;
};

}  // namespace Window
