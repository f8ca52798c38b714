#pragma once
// Colour lists for the swatch grids of the colour pickers.
#include <cstdint>
#include <vector>

#include "raster/color.h"

namespace Painter {

enum SwatchPaletteType : std::int32_t {
  SwatchMorlaven = 0,  // 224 entries
  SwatchRgb = 1,       // 64
  SwatchHsb = 2,       // 128
  SwatchWebSafe = 3,   // 288
};

using SwatchColorList = std::vector<Color>;

// Empties the list and fills it with the type's opaque colours in grid order;
// an unknown type leaves it empty.
void GenerateSwatchColors(SwatchColorList& list, std::int32_t type);

}  // namespace Painter
