#pragma once
// New Picture: the size dialog with the picture's name and its background colour
// ("White", "Transparent", "Black" or "User Select" with the colour dialog).
#include <cstdint>
#include <string>

#include "editor/image_size_dialog.h"

class cImageNewDialog : public cImageSizeDialog {
 public:
  cImageNewDialog();
  ~cImageNewDialog() override;
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;
  // Stores the name from its edit, then ends with OK.
  void OnOK() override;

  std::u16string name;
  std::uint32_t background = 0xFFFFFFFFu;  // 0xAARRGGBB

  // The colour list's entries in order; the last is "User Select".
  static constexpr std::uint32_t kColors[4] = {0xFFFFFFFFu, 0x00FFFFFFu, 0xFF000000u, 0xFFFFFFFFu};
  // The entry that shows the colour: the first equal one of the first three, else
  // "User Select" (3).
  static std::int32_t ChoiceOfColor(std::uint32_t argb);

 private:
  void OnColorChoice();
  void ShowColor();

  Window::cComboBox m_colorBox;
  Window::cColorBox m_swatch;
};
