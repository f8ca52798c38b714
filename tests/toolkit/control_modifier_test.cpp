/*
 * Drives a tool window modifier over a fake button host and compares the host's tables afterwards.
 * The modifier's id picks the button that the following calls act on, so it is set before them.
 * The host keeps hidden and disabled bits, so show and enable arrive inverted.
 */
#include "toolkit/core/control_modifier.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// A tool window's buttons as state bits (hidden 1, checked 2, disabled 4) and texts.
class cButtons : public Window::cCommandButtonHost {
 public:
  void ShowButton(std::int32_t id, bool show) override { Set(id, 1, !show); }
  void EnableButton(std::int32_t id, bool enable) override { Set(id, 4, !enable); }
  void CheckButton(std::int32_t id, bool checked) override { Set(id, 2, checked); }
  void SetButtonText(std::int32_t id, const char16_t* text) override {
    // Texts are kept just for known buttons, so an unknown id leaves no entry behind.
    if (bits.count(id)) texts[id] = text;
  }
  void Set(std::int32_t id, int bit, bool on) {
    const auto found = bits.find(id);
    if (found == bits.end()) return;  // no button has the id
    found->second = on ? (found->second | bit) : (found->second & ~bit);
  }
  // Button 2 starts disabled, so enabling it has a visible effect.
  std::map<std::int32_t, int> bits{{1, 0}, {2, 4}, {3, 0}};
  std::map<std::int32_t, std::u16string> texts;
};

}  // namespace

TEST(CommandStates, ToolWindowButtonsTakeEveryStateButAValue) {
  cButtons buttons;
  Window::cToolWindowModifier modifier(&buttons);
  EXPECT_EQ(modifier.owner, static_cast<Window::cCommandButtonHost*>(&buttons));
  modifier.id = 1;
  modifier.Show(false);
  modifier.CheckRadio(true);  // a radio mark is a check
  modifier.SetText(u"Zoom");
  // Neither table may change from this call, as a button has no value.
  modifier.SetValue(9);
  modifier.id = 2;
  modifier.Enable(true);
  modifier.Check(true);
  modifier.id = 3;
  modifier.Enable(false);
  modifier.id = 7;  // no button: nothing changes
  modifier.Enable(false);
  modifier.SetText(u"None");
  EXPECT_EQ(buttons.bits, (std::map<std::int32_t, int>{{1, 1 | 2}, {2, 2}, {3, 4}}));
  EXPECT_EQ(buttons.texts, (std::map<std::int32_t, std::u16string>{{1, u"Zoom"}}));

  modifier.id = 1;
  modifier.Show(true);
  modifier.Check(false);
  EXPECT_EQ(buttons.bits[1], 0);
}
