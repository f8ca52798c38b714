#pragma once
// Command states are pulled: a control surface sets the id of each of its commands and
// asks its command target's OnUpdateControl, which calls these for the ids it knows.
// Each surface (dialog, menu, tool window) fills the operations it supports.
#include <cstdint>

namespace Window {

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

}  // namespace Window
