#pragma once
// The platform-free part of the dropper page and the colour tip: which tool colour
// slot a chip click sets, the gradation made from the eight chips, the tip's texts.
#include <array>
#include <cstdint>
#include <string>

#include "raster/fill.h"

namespace DropperModel {

// The tool colour record's slot a chip sets for the current tool: the eraser's 1;
// 0 for the flood fill, spray, text, brush and line tools; 2 for any other.
std::int32_t SlotForTool(std::int32_t toolId);

// Eight colour stops, one per chip in order, at 0, 36, ..., 216 and 255, named.
Painter::cGradationFill MakeGradation(const std::array<std::uint32_t, 8>& chips, const char16_t* name);
// The made gradation into the target fill, which keeps its own type.
void AssignKeepingType(Painter::cGradationFill& target, const Painter::cGradationFill& made);

// "R:%3d, G:%3d, B:%3d" and "%02X%02X%02X\tAlpha:%3d" of a 0xAARRGGBB colour.
std::u16string TipRgbText(std::uint32_t argb);
std::u16string TipHexText(std::uint32_t argb);

}  // namespace DropperModel
