#pragma once
// The navigation strip across the top of the main window's client area: the window-list
// tab strip (one tab per child frame) and, at its right end, a button window whose
// panel-toggle buttons depend on the kind of the active child frame.
#include <cstdint>
#include <vector>

#include "frame/frame_states.h"
#include "toolkit/controls/tab_window.h"
#include "toolkit/controls/tool_window.h"
#include "toolkit/core/dialog.h"

class cAcceleratorTable;
namespace Window {
class cIconInfoSet;
}

class cNavigationDialog : public Window::cDialog {
 public:
  static constexpr std::uint32_t kTabStripId = 0xCFFF;

  // The panel-toggle commands the strip shows for a kind of active child.
  static std::vector<std::int32_t> ButtonsFor(ChildKind kind);

  // The strip as a child of the frame, rect in the frame's client coordinates; the tab
  // strip reports to the frame, the buttons run their commands there. False when no
  // window was made.
  bool Create(Window::cWindow& frame, const cRect& rect, Window::cIconInfoSet* icons, const cAcceleratorTable* keys);

  void RecalcLayout() override;
  void UpdateControlStates(Window::cWindow* target) override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;
  bool OnInitDialog() override;
  // The buttons measured and laid out anew in the language now loaded.
  void UpdateTexts() override;
  // The buttons for the kind of the frame's active child.
  void RebuildButtons(ChildKind kind);

  Window::cTabWindow& GetTabs() { return m_tabs; }
  Window::cToolWindow& GetButtons() { return m_buttons; }

 private:
  std::int32_t FontHeight() const;
  // The buttons with their labels (kToolShowTexts) or their icons alone, made anew.
  void SetLabelled(bool labelled);
  std::int32_t ButtonsWidth();
  static constexpr std::uint32_t kLabelled = Window::kToolShowTexts;

  Window::cTabWindow m_tabs;
  Window::cToolWindow m_buttons;
  Window::cWindow* m_frame = nullptr;
  Window::cIconInfoSet* m_icons = nullptr;
  const cAcceleratorTable* m_keys = nullptr;
  ChildKind m_kind = ChildKind::None;
  std::int32_t m_labelledWidth = 0;  // the buttons' width with their labels
};
