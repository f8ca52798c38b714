#pragma once
// The rotation dialog of Rotate Arbitrary: an angle of 0 to 180 degrees shown
// with two decimals, and a left or right turn. The angle field is a plain edit
// control read and written as text here; the number box takes it over later.
#include <cstdint>
#include <string>

#include "toolkit/core/basic_controls.h"
#include "toolkit/core/dialog.h"

// The angle as the dialog shows it: clamped into 0..180, two decimals, no unit.
std::u16string FormatRotationAngle(float degrees);
// The field's text read as a decimal number with '.' as the point (leading
// blanks, an optional sign, digits up to the first other character); text that
// is not a number reads as 0. Clamped into 0..180.
float ParseRotationAngle(const char16_t* text);

// The dialog (template IDD_IMAGE_ROTATE). The caller sets the angle and the
// direction, runs it and reads them back after IDOK.
class cImageRotationDialog : public Window::cDialog {
 public:
  cImageRotationDialog();
  ~cImageRotationDialog() override;
  // Attaches the radio buttons, checks the one of the direction and shows the angle.
  bool OnInitDialog() override;
  // EN_CHANGE of the angle field and clicks of the two radio buttons.
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;

  std::uint8_t direction = 1;  // 1 right, 0 left
  float angle = 0.0f;          // degrees

 private:
  Window::cButton m_left;
  Window::cButton m_right;
  bool m_showing = false;  // the dialog writes the field itself
};

// Runs the dialog modally over the owner (null: no owner). True on OK, the two
// values then holding the choice. The native build has no dialogs: false.
bool RunImageRotationDialog(float& angle, bool& right, Window::cWindow* owner);
