#pragma once
// The close question of a modified document (template IDD_IMAGE_CLOSE): Yes,
// No and Cancel, and while several documents close Yes to All and No to All.
#include <cstdint>
#include <string>

#include "toolkit/core/dialog.h"

struct cMvCloseState;

class cImageCloseAllDialog : public Window::cDialog {
 public:
  cImageCloseAllDialog();
  ~cImageCloseAllDialog() override;
  // Sets the message; without all buttons the two "to All" buttons are hidden
  // and the dialog loses their row. While several close it goes where the
  // last one stood.
  bool OnInitDialog() override;
  // Yes to All and No to All set their byte and end the dialog as Yes or No.
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;
  // Remembers the position while several close.
  void OnDestroy() override;

  std::u16string message;
  std::uint8_t noToAll = 0;
  std::uint8_t yesToAll = 0;
  std::uint8_t showAllButtons = 0;
  cMvCloseState* closeState = nullptr;  // the application's; may be null
};

// Runs the question modally over the owner, which it disables and stays above
// (without one a click on the main window buries the question and the window goes on
// taking edits); answers IDYES, IDNO or IDCANCEL (the native build has no dialogs:
// IDCANCEL).
std::int32_t RunImageCloseDialog(const char16_t* text, bool showAllButtons, bool& yesToAll, bool& noToAll,
                                 cMvCloseState* state, Window::cWindow* owner = nullptr);
