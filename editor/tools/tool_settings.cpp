/*
 * Reads typed values from a settings node and writes them back; a missing block or child counts as
 * a failed read, and a write reuses the named child or adds it.
 */
#include "editor/tools/tool_settings.h"

namespace ToolSettings {

bool ReadInt(const Node* block, const char16_t* key, std::int32_t low, std::int32_t high, std::int32_t& value) {
  const Node* node = block ? block->FindChild(key) : nullptr;
  if (!node || node->GetType() != Node::Integer) return false;
  // The range is checked in 64 bits before narrowing: 4294967297 cut to 32 bits would be 1 and
  // pass a range of 0 to 10.
  const std::int64_t v = node->GetValue();
  if (v < low || v > high) return false;
  value = std::int32_t(v);
  return true;
}

bool ReadColor(const Node* block, const char16_t* key, std::uint32_t& value) {
  const Node* node = block ? block->FindChild(key) : nullptr;
  if (!node || node->GetType() != Node::Integer) return false;
  // The cast keeps the low 32 bits, so -16777216 reads as 0xFF000000.
  value = std::uint32_t(node->GetInteger());
  return true;
}

bool ReadBool(const Node* block, const char16_t* key, bool& value) {
  return block && block->GetChildBool(key, value);
}

Node& SubBlock(Node& block, const char16_t* name) {
  Node* node = block.FindChild(name);
  return node ? *node : *block.AddNamedChild(name);
}

void WriteInt(Node& block, const char16_t* key, std::int32_t value) {
  Node* node = block.FindChild(key);
  if (!node) node = block.AddNamedChild(key);
  node->SetInteger(value);
}

void WriteBool(Node& block, const char16_t* key, bool value) {
  Node* node = block.FindChild(key);
  if (!node) node = block.AddNamedChild(key);
  node->SetBool(value);
}

}  // namespace ToolSettings
