#pragma once
// A control bar that hosts one tool window of icon buttons, draws a gripper when docked
// and floats in a frame without minimise or maximise boxes. The main and editing tool
// bars derive from it. The placement arithmetic is in tool_bar_layout.h.
#include <cstdint>

#include "toolkit/controls/tool_bar_layout.h"
#include "toolkit/controls/tool_window.h"
#include "toolkit/frames/control_bar.h"

class cAcceleratorTable;

namespace Window {

class cToolBar : public cControlBar {
 public:
  cToolBar();
  // Destroys the tool window first.
  ~cToolBar() override;

  // The bar as a child of the frame (style | WS_CLIPCHILDREN) with its tool window (the
  // tool window style added) holding the button set, commands going to the frame and
  // shortcut texts from the keys; sized to its natural size, which also becomes its
  // nominal size and floating rectangle. False when either window cannot be made.
  bool Create(cWindow* frameWindow, const char16_t* text, std::uint32_t style, std::uint32_t toolWindowStyle,
              std::uint32_t id, const cToolWindow::cButtonSet* buttons, const cAcceleratorTable* keys);

  cToolWindow& GetToolWindow() { return m_tools; }

  // The tool window's layout size plus the insets.
  cPoint CalcSize(cPoint proposed, bool ownWidth, bool ownHeight, bool vertical) override;
  // Floats at the rectangle when it has a width and a height, else at the natural size
  // where the bar stands.
  void Float(const cRect* rect) override;
  void RecalcLayout() override;
  // Before the bar shrinks to `size`: its hosted controls move to their places in that size
  // while the old one still holds them whole, so the new edge cuts none and they keep their
  // pixels.
  void PlaceHostedControlsFor(cPoint size);
  LResult OnCreate(tagCREATESTRUCTW* create) override;
  void OnSize(std::uint32_t type, int width, int height) override;
  bool OnPaint() override;
  // The buttons take their enabled and checked states from the target, as the menus do.
  void UpdateControlStates(cWindow* target) override { m_tools.UpdateCommandUI(target); }

  // Left, top, right, bottom around the tool window.
  cRect insets{0, 2, 2, 2};

 protected:
  // Where the tool window goes in the bar, from its style, gripper and insets.
  cToolBarPlacement Placement() const;

  cToolWindow m_tools;
  std::uint32_t m_toolWindowStyle = 0;
  // In the bar's own resize, which invalidates the whole bar.
  bool m_sizing = false;
};

}  // namespace Window
