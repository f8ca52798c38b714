#pragma once
// The blend-mode combo box: the 23 modes in the user interface's order with a line
// under the last mode of each group. Usable alone (the layer panel uses it): include
// this header and link mv_panels.
#include <cstdint>

#include "panels/colour/colour_model.h"
#include "toolkit/controls/combo_box.h"

class cBlendModeComboBox : public Window::cComboBox {
 public:
  static constexpr std::int32_t kMinimumListWidth = 160;
  void UpdateTexts() override;
  bool OnNotify(tagNMHDR* header, Window::LResult* result) override;
  // Adds style bit 0x10 (the list draws through us), a list at least 160 wide,
  // the texts and entry 0.
  void OnAttach(std::uint32_t extraStyle) override;
  // The mode of the current entry; 0 with none.
  int GetSelectedMode() const { return ColourModel::SelectedBlendMode(GetCurSel()); }
};

// Makes the mode's first entry current without a notification; a mode not in the
// order leaves the selection alone.
void SelectBlendMode(cBlendModeComboBox& combo, int mode);
