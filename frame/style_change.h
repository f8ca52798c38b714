#pragma once
// Layer-style edits as records: the style panels fill a cStyleChange and the main
// frame applies it to the panel's own copy (ApplyStyleChange) and to the active
// document (ApplyStyleChangeToSelection): the scene's style with nothing selected,
// else every selected graphic's style. Undo steps are the panels' business.
// Main thread only.
#include <cstdint>

#include "document/styles/style.h"

class cMvDoc;
namespace Painter {
class cGradationFill;
class cPicture;
}
namespace Pattern {
class cView;
}

struct cStyleChange {
  static constexpr std::uint64_t kFirstSelectedRow = ~std::uint64_t(0);
  std::int32_t kind = 0;
  std::uint64_t itemIndex = 0;
  std::uint8_t flag = 0;
  std::uint32_t color = 0;   // 0xAARRGGBB
  std::int32_t value = 0;
  double x = 0, y = 0;       // texture scales
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  const Style::cStyle* style = nullptr;                  // kind 0
  const Style::cStyle::cFrame* frame = nullptr;          // kind 39
  const Painter::cPicture* texture = nullptr;            // kind 53
  const Painter::cGradationFill* gradation = nullptr;    // kinds 9 and 65
  // Kinds 9 and 65 from the gradation fill style page: the whole block (fill, blend,
  // opacity, scale, angle, mode, offsets, criterion); it wins over `gradation`.
  const Style::cStyle::cGradationFillStyle* gradationBlock = nullptr;
};

// The change kinds the panels send.
namespace StyleChangeKind {
enum : std::int32_t {
  kReplaceStyle = 0, kStyleEnabled = 1, kItemEnabled = 3,
  kOutlineFillKind = 6, kOutlineColor = 7, kOutlineGradation = 9, kOutlineWidth = 10,
  kBorderColor = 13, kBorderWidths = 14, kRoundRadius = 17,
  kShadowColor = 20, kShadowDistance = 21, kShadowAngle = 22, kShadowSoftness = 23, kShadowBlend = 24,
  kGlowColor = 27, kGlowWidth = 28, kGlowSoftness = 29, kGlowBlend = 30,
  kGlassColor = 33, kGlassHeight = 34, kGlassRadius = 35, kGlassDistance = 36,
  kFrame = 39,
  kBevelStyle = 42, kBevelSize = 43, kBevelSoftness = 44, kBevelDepth = 45, kBevelDirection = 46,
  kBevelAngle = 47, kBevelAltitude = 48, kBevelHighlight = 49, kBevelShadow = 50,
  kTexturePicture = 53, kTextureFit = 54, kTextureScale = 55, kTextureBlend = 56, kTextureOpacity = 57,
  kTextureFlags = 58,
  kColorFillColor = 61, kColorFillBlend = 62, kGradationFillGradation = 65,
};
}

// Applies one record to a style. Kinds 0 and 1 act on the style, 3 on the item at
// the record's index, the others only when that item exists and is of the kind's
// class. True when something was set.
bool ApplyStyleChange(const cStyleChange& change, Style::cStyle& style);

// Applies the record to the document: the scene's style (whole scene re-rendered,
// hints 0x0C) with nothing selected, else each selected graphic's style (its bounds
// dirty before and after, its look rebuilt; hints 0x04). Nothing without a document.
void ApplyStyleChangeToDocument(cMvDoc* document, const cStyleChange& change, Pattern::cView* sender);
