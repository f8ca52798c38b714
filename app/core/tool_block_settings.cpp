/*
 * Hands the root node of the kept Tool block to the region, flood fill and gradation fill tools,
 * which read or write their keys in that one shared node. A dynamic_cast selects each tool, so a
 * null pointer and a tool of another class both end as a skipped step.
 */
#include "app/core/tool_block_settings.h"

#include "editor/tools/fill_tools.h"
#include "editor/tools/region_tool.h"
#include "settings/settings_file.h"

void ReadToolBlockSettings(const cSettingsStore& store, cTool* region, cTool* floodFill, cTool* gradationFill) {
  const ToolSettings::Node& block = store.GetKeptTools().GetRoot();
  if (auto* tool = dynamic_cast<cRegionTool*>(region)) tool->ReadSettings(block);
  if (auto* tool = dynamic_cast<cFloodFillTool*>(floodFill)) tool->ReadSettings(block);
  if (auto* tool = dynamic_cast<cGradationFillTool*>(gradationFill)) tool->ReadSettings(block);
}

void WriteToolBlockSettings(cSettingsStore& store, const cTool* region, const cTool* floodFill,
                            const cTool* gradationFill) {
  auto* r = dynamic_cast<const cRegionTool*>(region);
  auto* f = dynamic_cast<const cFloodFillTool*>(floodFill);
  auto* g = dynamic_cast<const cGradationFillTool*>(gradationFill);
  // With no matching tool, the store is not asked for its updatable block.
  if (!r && !f && !g) return;
  ToolSettings::Node& block = store.GetKeptToolsForUpdate().GetRoot();
  if (r) r->WriteSettings(block);
  if (f) f->WriteSettings(block);
  if (g) g->WriteSettings(block);
}
