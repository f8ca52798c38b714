#pragma once
// The tool colour record's four kept colours in the settings' Tool block, sub-block
// "Color": "Color0", "Color1", "QuickMaskColor0", "QuickMaskColor1" (integers
// holding 0xAARRGGBB).
#include <array>
#include <cstdint>

#include "editor/tools/tool_registry.h"

class cSettingsStore;

// Takes the colours the kept block holds; a missing key keeps the record's value.
void ReadToolColors(const cSettingsStore& store, cToolColors& colors);
// Writes the four colours into the kept block (other keys stay as they were).
void WriteToolColors(cSettingsStore& store, const cToolColors& colors);

// The dropper's eight picked colours, oldest first: "Color1".."Color8" of the sub-block
// "Dropper". A missing key or one that is not an integer reads as 0 (an empty chip).
std::array<std::uint32_t, 8> ReadPickedColors(const cSettingsStore& store);
void WritePickedColors(cSettingsStore& store, const std::array<std::uint32_t, 8>& colors);
