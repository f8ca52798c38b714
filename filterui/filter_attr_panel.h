#pragma once
// The lower pane of the filter list panel: the current filter's dialog in a property
// tree, a small tool bar (open and save settings files, reset, layer preview) and the
// OK and Cancel buttons that apply or abandon the filter. It keeps no state of its
// own beyond its windows; the current filter and dialog live in the owner.
#include <cstdint>

#include "filterui/filter_list_panel_win.h"
#include "toolkit/controls/tool_window.h"
#include "toolkit/core/basic_controls.h"
#include "toolkit/frames/property_tree.h"

class cFilterAttrPanel : public cFilterAttrPane {
 public:
  cFilterAttrPanel();
  ~cFilterAttrPanel() override;

  // cFilterAttrPane
  bool CreatePane(cFilterListPanel& owner) override;
  void UpdateButtons() override;
  Window::cPropertyTree* GetDialogHost() override;

  void RecalcLayout() override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;
  bool OnUpdateControl(Window::cControlModifier* modifier) override;
  bool OnPaint() override;
  void OnOK() override;
  void OnCancel() override;
  bool OnInitDialog() override;

  cFilterListPanel* GetOwner() const { return m_owner; }
  Window::cToolWindow& GetToolBar() { return m_tools; }
  Window::cPropertyTreePanel& GetHost() { return m_host; }

 private:
  void ResetSelectedFilter();
  void ToggleLayerPreview();
  bool CanSaveCurrent() const;

  cFilterListPanel* m_owner = nullptr;
  Window::cPropertyTreePanel m_host;
  Window::cToolWindow m_tools;
  Window::cButton m_reset, m_ok, m_cancel, m_load, m_save;
};

// Gives the filter list panel its attribute pane (called at start-up).
void RegisterFilterAttrPanel();
