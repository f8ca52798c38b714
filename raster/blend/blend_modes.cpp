/*
 * Holds two fixed tables and answers lookups on them. One pairs a mode with its text, the other
 * gives each combo-box row its mode and command. A caller with a mode gets its answer by a search,
 * a caller with a selection index by a bounds-checked read, so a mode's place in the list is
 * independent of its number.
 */
#include "raster/blend/blend_modes.h"

#include "resources/resource_ids.h"

namespace Painter {

const cBlendModeText kBlendModeTexts[28] = {
    {BlendModeNormal, IDS_BLENDING_NORMAL},
    {BlendModeAdd, IDS_BLENDING_ADD},
    {BlendModeAverage, IDS_BLENDING_AVERAGE},
    {BlendModeLinearBurn, IDS_BLENDING_BURN},
    {BlendModeColorBurn, IDS_BLENDING_COLOR_BURN},
    {BlendModeColor, IDS_BLENDING_COLOR},
    {BlendModeColorDodge, IDS_BLENDING_COLOR_DODGE},
    {BlendModeDarken, IDS_BLENDING_DARKEN},
    {BlendModeDifference, IDS_BLENDING_DIFFERENCE},
    {BlendModeDodge, IDS_BLENDING_DODGE},
    {BlendModeExclusion, IDS_BLENDING_EXCLUSION},
    {BlendModeHardLight, IDS_BLENDING_HARD_LIGHT},
    {BlendModeHue, IDS_BLENDING_HUE},
    {BlendModeLighten, IDS_BLENDING_LIGHTEN},
    {BlendModeMultiply, IDS_BLENDING_MULTIPLY},
    {BlendModeNegation, IDS_BLENDING_NEGATION},
    {BlendModeOverlay, IDS_BLENDING_OVERLAY},
    {BlendModePinLight, IDS_BLENDING_PIN_LIGHT},
    {BlendModeSaturation, IDS_BLENDING_SATURATION},
    {BlendModeScreen, IDS_BLENDING_SCREEN},
    {BlendModeSoftLight, IDS_BLENDING_SOFT_LIGHT},
    {BlendModeSubtract, IDS_BLENDING_SUBTRACT},
    {BlendModeValue, IDS_BLENDING_VALUE},
    {BlendModeCopy, IDS_BLENDING_COPY},
    {BlendModeErase, IDS_BLENDING_ERASE},
    {BlendModeAlphaMax, IDS_BLENDING_ALPHA_MAX},
    {BlendModeRgb, IDS_BLENDING_RGB},
    {BlendModeContour, IDS_BLENDING_CONTOUR},
};

// Row positions are the selection indices, so moving a row changes what an index means. The size
// 23 is repeated in the checks and the search below and must change with them; a row left out at
// the end would be zero-filled and read as mode 0, Normal.
const cBlendModeListEntry kBlendModeListOrder[23] = {
    {BlendModeNormal, ID_BLENDING_NORMAL, true},
    {BlendModeDarken, ID_BLENDING_DARKEN, false},
    {BlendModeMultiply, ID_BLENDING_MULTIPLY, false},
    {BlendModeLinearBurn, ID_BLENDING_BURN, false},
    {BlendModeColorBurn, ID_BLENDING_COLOR_BURN, true},
    {BlendModeAdd, ID_BLENDING_ADD, false},
    {BlendModeAverage, ID_BLENDING_AVERAGE, true},
    {BlendModeLighten, ID_BLENDING_LIGHTEN, false},
    {BlendModeScreen, ID_BLENDING_SCREEN, false},
    {BlendModeColorDodge, ID_BLENDING_COLOR_DODGE, false},
    {BlendModeDodge, ID_BLENDING_DODGE, true},
    {BlendModeOverlay, ID_BLENDING_OVERLAY, false},
    {BlendModeSoftLight, ID_BLENDING_SOFT_LIGHT, false},
    {BlendModeHardLight, ID_BLENDING_HARD_LIGHT, false},
    {BlendModePinLight, ID_BLENDING_PIN_LIGHT, true},
    {BlendModeSubtract, ID_BLENDING_SUBTRACT, false},
    {BlendModeNegation, ID_BLENDING_NEGATION, false},
    {BlendModeDifference, ID_BLENDING_DIFFERENCE, false},
    {BlendModeExclusion, ID_BLENDING_EXCLUSION, true},
    {BlendModeHue, ID_BLENDING_HUE, false},
    {BlendModeSaturation, ID_BLENDING_SATURATION, false},
    {BlendModeColor, ID_BLENDING_COLOR, false},
    {BlendModeValue, ID_BLENDING_VALUE, false},
};

std::int32_t BlendModeTextId(std::int32_t mode) {
  for (const cBlendModeText& entry : kBlendModeTexts)
    if (entry.mode == mode) return entry.textId;
  return 0;
}

std::int32_t BlendModeFromListIndex(std::int32_t index) {
  // Replace has no row in the list, so this result cannot be confused with an offered mode.
  if (index < 0 || index >= 23) return BlendModeReplace;
  return kBlendModeListOrder[index].mode;
}

std::int32_t BlendCommandFromListIndex(std::int32_t index) {
  // The fallback differs from BlendModeFromListIndex: index -1 gives the Normal command here but
  // the replace mode there.
  if (index < 0 || index >= 23) return ID_BLENDING_NORMAL;
  return kBlendModeListOrder[index].commandId;
}

// Undoes BlendModeFromListIndex for listed modes: Multiply is found at 2, and index 2 gives
// Multiply back. Erase gives -1, which that function turns into replace, so an unlisted mode does
// not survive the round trip.
std::int32_t BlendModeListIndex(std::int32_t mode) {
  for (std::int32_t i = 0; i < 23; ++i)
    if (kBlendModeListOrder[i].mode == mode) return i;
  return -1;
}

}  // namespace Painter
