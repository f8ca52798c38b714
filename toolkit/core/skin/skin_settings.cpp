/*
 * Moves the skin's base colours, the system-colour switch and the two checkerboard colours between
 * a settings object and a data node, and copies the checkerboard pair between those settings and a
 * full colour set.
 */
#include "toolkit/core/skin/skin_settings.h"

namespace Skin {

void ExchangeSkinSettings(cDataAccessor::cNode& parent, cSkinSettings& settings) {
  // The two blocks are looked up independently, so either one is exchanged without the other.
  if (cDataAccessor::cNode* skin = parent.GetChild(u"Skin")) {
    skin->ExchangeUInt(u"Face", settings.Base.Face);
    skin->ExchangeUInt(u"Caption", settings.Base.Caption);
    skin->ExchangeUInt(u"SelectedBack", settings.Base.SelectedBack);
    skin->ExchangeUInt(u"ControlLine", settings.Base.ControlLine);
    skin->ExchangeBool(u"UseSysColor", settings.UseSysColor);
  }
  if (cDataAccessor::cNode* background = parent.GetChild(u"Background")) {
    background->ExchangeUInt(u"Color1", settings.CheckerColor1);
    background->ExchangeUInt(u"Color2", settings.CheckerColor2);
  }
}

void ApplyCheckerColors(cSkinColorSet& set, const cSkinSettings& settings) {
  // Within the brackets the name is the set's index, not the settings member.
  set[CheckerColor1] = settings.CheckerColor1;
  set[CheckerColor2] = settings.CheckerColor2;
}

void StoreCheckerColors(cSkinSettings& settings, const cSkinColorSet& set) {
  settings.CheckerColor1 = set[CheckerColor1];
  settings.CheckerColor2 = set[CheckerColor2];
}

}  // namespace Skin
