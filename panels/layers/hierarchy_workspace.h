#pragma once
// The hierarchy bar across the workspaces (1 home, 2 browse, 4 view, 8 editing,
// 16 batch, 32 capture): the editing and batch workspaces show the layers with
// the information tab, browsing and viewing the information alone; the tab the
// user left in the editing and the browsing workspace comes back with it.
#include <cstdint>

class cHierarchyWorkspaceTabs {
 public:
  // The bar's mode in the workspace: 0, 1, or -1 where the bar keeps its mode.
  static std::int32_t ModeOf(std::uint32_t workspace);
  // The tab current as the workspace is left; kept for editing and browsing.
  void Leave(std::uint32_t workspace, std::int32_t tab);
  // The tab to select on entering the workspace; -1 where none is kept.
  std::int32_t TabFor(std::uint32_t workspace) const;

 private:
  std::int32_t m_editing = 0;
  std::int32_t m_browsing = 0;
};
