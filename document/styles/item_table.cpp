// The thirteen item kinds by stored type number, so that the chain and the
// style records make items by kind.
#include "document/styles/bevel_item.h"
#include "document/styles/fill_items.h"
#include "document/styles/frame_item.h"
#include "document/styles/shadow_items.h"

namespace Style {

namespace {

// Gives every table row a function pointer of one signature; the new item keeps its class's
// default field values.
template <class tItem>
std::unique_ptr<cStyle::cItem> Make() {
  return std::make_unique<tItem>();
}

}  // namespace

// The bound is fixed at 13, so a row left out would be zero-filled, and MakeItem(0) would then
// match it and call a null make.
const cItemKind kItemKinds[13] = {
    {kOutline, "cOutline", Make<cStyle::cOutline>},
    {kDropShadow, "cDropShadow", Make<cStyle::cDropShadow>},
    {kInnerShadow, "cInnerShadow", Make<cStyle::cInnerShadow>},
    {kOuterGlow, "cOuterGlow", Make<cStyle::cOuterGlow>},
    {kInnerGlow, "cInnerGlow", Make<cStyle::cInnerGlow>},
    {kBevelAndEmboss, "cBevelAndEmboss", Make<cStyle::cBevelAndEmboss>},
    {kGlassShadow, "cGlassShadow", Make<cStyle::cGlassShadow>},
    {kFrame, "cFrame", Make<cStyle::cFrame>},
    {kColorFill, "cColorFill", Make<cStyle::cColorFill>},
    {kGradationFill, "cGradationFillStyle", Make<cStyle::cGradationFillStyle>},
    {kTexture, "cTexture", Make<cStyle::cTexture>},
    {kRound, "cRound", Make<cStyle::cRound>},
    {kBorder, "cBorder", Make<cStyle::cBorder>},
};

// Searches by the type field, not by position: 1 finds the outline row, while 0 or 14 matches
// nothing and gives null, which the caller has to test for.
std::unique_ptr<cStyle::cItem> MakeItem(std::int32_t type) {
  for (const cItemKind& kind : kItemKinds)
    if (kind.type == type) return kind.make();
  return nullptr;
}

}  // namespace Style
