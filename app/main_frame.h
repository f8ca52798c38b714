#pragma once
// The main frame: for now one plain top-level window with the product name as
// title, whose closing ends the message loop.
#include "toolkit/core/window.h"

struct tagMSG;

class cMainFrame : public Window::cWindow {
 public:
  cMainFrame() = default;
  ~cMainFrame() override;

  // Registers the class and creates the window; false when either fails.
  bool Create(const char16_t* title, int showCommand);
  void Destroy();
  bool PreTranslateMessage(tagMSG* message);

  static constexpr int kMinTrackWidth = 900;
  static constexpr int kMinTrackHeight = 600;
};

// The process-wide main frame.
extern cMainFrame* g_mainFrame;
