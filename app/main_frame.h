#pragma once
// The main frame: for now one toolkit top-level frame with the product name as
// title, whose closing ends the message loop. The wheel scrolls the window under the
// cursor.
#include "toolkit/frames/frame_wnd.h"

struct tagMSG;

class cMainFrame : public Window::cFrameWnd {
 public:
  cMainFrame() = default;
  ~cMainFrame() override;

  const char16_t* GetClassName() const override { return u"MorlavenProMainFrame"; }
  // Registers the class and creates the window; false when either fails.
  bool Create(const char16_t* title, int showCommand);
  void Destroy() override;
  bool PreTranslateMessage(tagMSG* message) override;
  Window::LResult WindowProc(std::uint32_t message, Window::WParam wParam, Window::LParam lParam) override;
  void OnDestroy() override;

  static constexpr int kMinTrackWidth = 900;
  static constexpr int kMinTrackHeight = 600;
};

// The process-wide main frame.
extern cMainFrame* g_mainFrame;
