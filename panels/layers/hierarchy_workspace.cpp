/*
 * Sorts workspace numbers into the bar's two modes and remembers one tab for editing and one for
 * browsing; view and batch have a mode but no kept tab, so TabFor answers -1 for them.
 */
#include "panels/layers/hierarchy_workspace.h"

namespace {
constexpr std::uint32_t kBrowse = 2, kView = 4, kEditing = 8, kBatch = 16;
}  // namespace

std::int32_t cHierarchyWorkspaceTabs::ModeOf(std::uint32_t workspace) {
  if (workspace == kBrowse || workspace == kView) return 1;
  if (workspace == kEditing || workspace == kBatch) return 0;
  return -1;
}

void cHierarchyWorkspaceTabs::Leave(std::uint32_t workspace, std::int32_t tab) {
  if (tab < 0) return;
  if (workspace == kEditing) m_editing = tab;
  if (workspace == kBrowse) m_browsing = tab;
}

std::int32_t cHierarchyWorkspaceTabs::TabFor(std::uint32_t workspace) const {
  if (workspace == kEditing) return m_editing;
  if (workspace == kBrowse) return m_browsing;
  return -1;
}
