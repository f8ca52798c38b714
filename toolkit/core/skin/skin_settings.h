#pragma once
// The settings that supply the skin's base colours: block "Skin" (keys "Face",
// "Caption", "SelectedBack", "ControlLine", "UseSysColor") and block "Background"
// (keys "Color1", "Color2", the checkerboard colours 27 and 28).
#include "foundation/data_accessor.h"
#include "toolkit/core/skin/skin_colors.h"

namespace Skin {

struct cSkinSettings {
  cSkinBaseColors Base;
  bool UseSysColor = true;
  Painter::Color CheckerColor1 = 0xFFFFFFFFu;
  Painter::Color CheckerColor2 = 0xFF808080u;
};

// Reads or writes both blocks under the node, as the accessor's mode says. Reading
// keeps every value that is missing or not readable, and a missing block keeps all of
// its values.
void ExchangeSkinSettings(cDataAccessor::cNode& parent, cSkinSettings& settings);

// After a derivation: the application's checkerboard colours go into colours 27 and 28.
void ApplyCheckerColors(cSkinColorSet& set, const cSkinSettings& settings);
// When the skin options are applied: colours 27 and 28 go back into the settings.
void StoreCheckerColors(cSkinSettings& settings, const cSkinColorSet& set);

}  // namespace Skin
