#pragma once
// Blend-mode numbers and their vocabulary: the display text of each mode and
// the order in which the blend-mode combo boxes list them. The numbers are
// stored in documents, styles and tool settings and must never change.
#include <cstdint>

namespace Painter {

enum BlendMode : std::int32_t {
  BlendModeNormal = 0,
  BlendModeAdd = 1,
  BlendModeAverage = 2,
  BlendModeLinearBurn = 3,
  BlendModeColorBurn = 4,
  BlendModeColor = 5,
  BlendModeColorDodge = 6,
  BlendModeDarken = 7,
  BlendModeDifference = 8,
  BlendModeDodge = 9,  // computes as Add
  BlendModeExclusion = 10,
  BlendModeHardLight = 11,
  BlendModeHue = 12,
  BlendModeLighten = 13,
  BlendModeMultiply = 14,
  BlendModeNegation = 15,
  BlendModeOverlay = 16,
  BlendModePinLight = 17,
  BlendModeSaturation = 18,
  BlendModeScreen = 19,
  BlendModeSoftLight = 20,
  BlendModeSubtract = 21,  // computes as Linear Burn
  BlendModeValue = 22,
  BlendModeCopy = 23,      // has a text, draws nothing
  BlendModeErase = 24,
  BlendModeAlphaMax = 25,  // has a text, draws nothing
  BlendModeRgb = 26,       // has a text, draws nothing
  BlendModeContour = 27,   // has a text, draws nothing
  BlendModeReplace = 28,   // internal, no text
  BlendModeMix = 29,       // internal, no text
  BlendModeMaskAlpha = 30, // internal, no text
};

constexpr std::int32_t kBlendModeCount = 31;

struct cBlendModeText {
  std::int32_t mode;
  std::int32_t textId;  // an IDS_BLENDING_ text
};

struct cBlendModeListEntry {
  std::int32_t mode;
  std::int32_t commandId;  // an ID_BLENDING_ command
  bool separatorAfter;
};

// Modes 0 to 27 in order, each with its text.
extern const cBlendModeText kBlendModeTexts[28];
// The 23 modes a blend-mode combo box offers, in the order it lists them.
extern const cBlendModeListEntry kBlendModeListOrder[23];

// Text id of a mode; 0 for a mode without a text (28 to 30, or no mode at all).
std::int32_t BlendModeTextId(std::int32_t mode);
// Mode of a combo-box selection; an index outside the list (no selection)
// stands for replace.
std::int32_t BlendModeFromListIndex(std::int32_t index);
// Command of a combo-box selection; no selection stands for Normal.
std::int32_t BlendCommandFromListIndex(std::int32_t index);
// Position of a mode in the list, -1 for the modes it does not offer.
std::int32_t BlendModeListIndex(std::int32_t mode);

}  // namespace Painter
