/*
 * Keeps one maker per tool kind, with an out-of-range kind and an empty slot both answered by
 * null, beside the process-wide sub-mode and colour records.
 */
#include "editor/tools/tool_registry.h"

#include <array>

#include "editor/tools/tool.h"

namespace {

std::array<cToolMaker, std::size_t(ToolKind::Count)>& Makers() {
  // Built on the first call, so registering does not depend on static initialisation order.
  static std::array<cToolMaker, std::size_t(ToolKind::Count)> makers;
  return makers;
}

cToolColors* g_colors = nullptr;

}  // namespace

void RegisterToolMaker(ToolKind kind, cToolMaker maker) {
  if (kind < ToolKind::Select || kind >= ToolKind::Count) return;
  Makers()[std::size_t(kind)] = std::move(maker);
}

const cToolMaker* FindToolMaker(ToolKind kind) {
  if (kind < ToolKind::Select || kind >= ToolKind::Count) return nullptr;
  const cToolMaker& maker = Makers()[std::size_t(kind)];
  return maker ? &maker : nullptr;
}

void ClearToolMakers() {
  for (cToolMaker& maker : Makers()) maker = nullptr;
}

cToolVariants& ToolVariants() {
  static cToolVariants variants;
  return variants;
}

cToolColors& ToolColors() {
  static cToolColors fallback;
  return g_colors ? *g_colors : fallback;
}

// The record is not owned and must outlive its use; null brings the fallback back.
void SetToolColorsRecord(cToolColors* record) { g_colors = record; }
