#pragma once
// Reading and writing a tool's values in the settings' Tool block. A value of the
// wrong type or outside its range is ignored and the tool keeps its own.
#include <cstdint>

#include "foundation/asl.h"

namespace ToolSettings {

using Node = AS::cLanguage::cNode;

// The named integer when it is one and lies in [low, high].
bool ReadInt(const Node* block, const char16_t* key, std::int32_t low, std::int32_t high, std::int32_t& value);
// Any integer (colours hold 0xAARRGGBB).
bool ReadColor(const Node* block, const char16_t* key, std::uint32_t& value);
bool ReadBool(const Node* block, const char16_t* key, bool& value);
// The named sub-block, made when missing.
Node& SubBlock(Node& block, const char16_t* name);
void WriteInt(Node& block, const char16_t* key, std::int32_t value);
void WriteBool(Node& block, const char16_t* key, bool value);

}  // namespace ToolSettings
