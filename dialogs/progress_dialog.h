#pragma once
// Progress of a long operation on the user-interface thread: a message, a bar
// and Cancel. cProgressDialog is driven by its caller, which polls the
// cancelled flag; cProgressTimerDialog drives a step function from a timer.
#include <string>

#include "toolkit/controls/slider.h"
#include "toolkit/core/basic_controls.h"
#include "toolkit/core/dialog.h"

class cProgressDialog : public Window::cDialog {
 public:
  cProgressDialog();
  ~cProgressDialog() override;

  // Control texts again, then the message, which no control text replaces.
  void UpdateTexts() override;
  // Only raises the flag; the caller decides when to stop.
  void OnCancel() override;
  bool OnInitDialog() override;

  // Writes the message into its static and keeps it.
  void SetMessage(const std::u16string& text);

  std::u16string message;
  std::int32_t minimum = 0;
  std::int32_t maximum = 100;
  Window::cStatic messageStatic;
  Window::cProgressCtrl progress;
  Window::cButton cancelButton;
  bool cancelled = false;
};

class cProgressTimerDialog;
// Called once per tick; true while more steps follow.
using ProgressStepCallback = bool (*)(cProgressTimerDialog& dialog, void* context);

class cProgressTimerDialog : public cProgressDialog {
 public:
  static constexpr std::uint32_t kTimer = 0;

  cProgressTimerDialog();
  ~cProgressTimerDialog() override;

  bool OnTimer(std::uint32_t id, Window::LParam lParam) override;
  void OnCancel() override;
  bool OnInitDialog() override;

  ProgressStepCallback step = nullptr;
  void* context = nullptr;
};
