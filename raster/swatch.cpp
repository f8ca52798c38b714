/*
 * Builds the swatch grids by appending opaque colours in grid order, so the nesting of the loops
 * decides where a swatch lands. GreyRamp and HueRow each add 16 colours, so the lists that mix
 * them stay aligned to a width of 16.
 */
#include "raster/swatch.h"

namespace Painter {

namespace {

void AppendSwatchColor(SwatchColorList& list, Color color) { list.push_back(color); }

void GreyRamp(SwatchColorList& list) {
  for (int k = 0; k < 16; ++k) {
    // k = 15 gives 255 * 15 / 16 = 239 in whole numbers.
    const int v = 255 * k / 16;  // stops below white
    AppendSwatchColor(list, MakeColor(v, v, v));
  }
}

void HueRow(SwatchColorList& list, int saturation, int value) {
  // 0 to 360 in steps of 24, both ends included, makes 16 hues.
  for (int h = 0; h <= 360; h += 24) AppendSwatchColor(list, HSVToColor(h, saturation, value));
}

}  // namespace

void GenerateSwatchColors(SwatchColorList& list, std::int32_t type) {
  list.clear();
  switch (type) {
    case SwatchMorlaven:
      // i = 0 gives channels of 0 or 128, i = 1 gives 0 or 128 + 127 = 255.
      for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
          for (int k = 0; k < 2; ++k)
            for (int l = 0; l < 2; ++l)
              AppendSwatchColor(list, MakeColor(j * 128 + i * j * 127, k * 128 + i * k * 127,
                                                l * 128 + i * l * 127));
      GreyRamp(list);
      for (int s : {255, 170, 85})
        for (int v : {255, 191, 127, 63}) HueRow(list, s, v);
      break;
    case SwatchRgb:
      for (int r = 0; r < 4; ++r)
        for (int g = 0; g < 4; ++g)
          for (int b = 0; b < 4; ++b) AppendSwatchColor(list, MakeColor(r * 85, g * 85, b * 85));
      break;
    case SwatchHsb:
      GreyRamp(list);
      for (int s : {63, 127, 191, 255}) HueRow(list, s, 255);
      for (int v : {191, 127, 63}) HueRow(list, 255, v);
      break;
    case SwatchWebSafe:
      // The repeated 255 pads six blues to rows of eight: 36 * 8 = 288.
      for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
          for (int b : {0, 51, 102, 153, 204, 255, 255, 255})
            AppendSwatchColor(list, MakeColor(i * 51, j * 51, b));
      break;
    default:
      break;
  }
}

}  // namespace Painter
