#pragma once
// The layer panel: the layer tree over a bar of buttons, in the main window's
// hierarchy bar. The blend-mode combo box and the opacity box join it when the
// colour controls exist; the information tab stays the leaf dialog's page.
#include "panels/layers/hierarchy_workspace.h"
#include "panels/layers/layer_tree_win.h"
#include "panels/colour/blend_combo.h"
#include "toolkit/controls/number_box.h"
#include "toolkit/controls/tab_window.h"
#include "toolkit/controls/tool_window.h"
#include "toolkit/frames/control_bar.h"

class cMainFrame;

class cHierarchyPanel : public Window::cWindow {
 public:
  static constexpr std::uint32_t kOpacityBox = 1703;

  cHierarchyPanel();
  ~cHierarchyPanel() override;
  bool CreatePanel(Window::cWindow* parent, Window::cIconInfoSet* icons);
  // The refresh after every update of the active document (the hint's low byte).
  void OnDocumentChanged(std::uint32_t hint, void* data);
  // Enter or Escape in the opacity box: the typed value is taken and the keyboard goes
  // back to the main window.
  bool PreTranslateMessage(tagMSG* message) override;
  cMvTreeView& GetTree() { return m_tree; }
  Window::cToolWindow& GetButtons() { return m_buttons; }
  Window::cNumberEditBox& GetOpacityBox() { return m_opacity; }
  cBlendModeComboBox& GetBlendBox() { return m_blend; }
  // At this width: the value row, the buttons in the rows they flow into and a few rows
  // of the list.
  std::int32_t MinimumHeight(std::int32_t width) const;
  // The width that holds every button in one row; 0 before the buttons exist.
  std::int32_t OneRowWidth() const;

 protected:
  void OnSize(std::uint32_t type, int width, int height) override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) override;
  bool OnUpdateControl(Window::cControlModifier* modifier) override;
  void OnHScroll(std::uint32_t code, std::uint32_t position, cWindow* bar) override;

 private:
  void EnableValueControls(bool on);
  std::int32_t ButtonBarHeight(std::int32_t width) const;
  // The blend box and opacity row's height: the list starts under it.
  std::int32_t ValueRowHeight() const;
  cMvTreeView m_tree;
  Window::cToolWindow m_buttons;
  Window::cNumberEditBox m_opacity;
  cBlendModeComboBox m_blend;
  // The control whose change the panel is applying; the refresh leaves it alone.
  Window::cWindow* m_changing = nullptr;
  bool m_opacityDragged = false;
  // The document a value is being typed into, unrecorded till the box is left (Enter,
  // Escape, a click elsewhere): one step per typed value, not one per key.
  cMvDoc* m_opacityTyped = nullptr;
  std::int32_t m_typedOpacity = 255;
  void CommitTypedOpacity();
  Pattern::cView m_sender;
  std::int32_t m_rowHeight = 24;
};

// The docking bar of the layer panel: a tab strip with the layers (tab 0) and
// the image information page (tab 1), or the information page alone while a
// browse or view frame is active (mode 1).
class cHierarchyBar : public Window::cControlBar {
 public:
  cHierarchyBar();
  ~cHierarchyBar() override;
  void SetMode(std::int32_t mode);
  void SelectPage(std::int32_t index);
  // The main frame switched workspaces: the tab of the one left is kept, the mode
  // and the kept tab of the one entered are shown.
  void FollowWorkspace(std::uint32_t leaving, std::uint32_t entering);
  std::int32_t GetMode() const { return m_mode; }
  std::int32_t GetPage() const { return m_tabs.GetCurSel(); }
  // The information page, made by its own subsystem inside this bar.
  void SetInfoPage(HWND page);
  cHierarchyPanel& GetPanel() { return m_panel; }
  Window::cTabWindow& GetTabs() { return m_tabs; }
  // Places the strip and the pages, and keeps the bar's minimum size at what they need.
  void RecalcLayout() override;
  // The command icons for the panel's buttons; set before the window is made.
  Window::cIconInfoSet* icons = nullptr;

 protected:
  Window::LResult OnCreate(tagCREATESTRUCTW* create) override;
  void OnSize(std::uint32_t type, int width, int height) override;
  bool OnNotify(tagNMHDR* header, Window::LResult* result) override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) override;

 private:
  void ShowPages();
  Window::cTabWindow m_tabs;
  cHierarchyPanel m_panel;
  HWND m_info = nullptr;
  std::int32_t m_mode = 0;
  cHierarchyWorkspaceTabs m_workspaceTabs;
};

// The program's side (app/layer_panel_win.cpp): the bar's maker, registered before
// the main window is made; the hooks, commands and information page after.
void RegisterLayerBar(cMainFrame& frame);
void InstallLayerPanel(cMainFrame& frame);
cHierarchyPanel* GetLayerPanel();
cHierarchyBar* GetHierarchyBar();
