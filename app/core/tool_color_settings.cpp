/*
 * Moves the tool colours and the dropper's picked colours between memory and two sub-blocks of the
 * kept Tool block. Colours are unsigned in memory and signed in the nodes, and the casts carry the
 * 32 bits across unchanged: 0xFF000000 is stored as -16777216 and reads back as 0xFF000000.
 * Reading creates no nodes, while writing adds the ones that are missing.
 */
#include "app/core/tool_color_settings.h"

#include "settings/settings_file.h"

namespace {

// One list of key, target array and slot serves both directions, so the reader and the writer
// cannot drift apart.
template <class Visit>
void ForEachKey(Visit visit) {
  visit(u"Color0", false, 0);
  visit(u"Color1", false, 1);
  visit(u"QuickMaskColor0", true, 0);
  visit(u"QuickMaskColor1", true, 1);
}

}  // namespace

void ReadToolColors(const cSettingsStore& store, cToolColors& colors) {
  const AS::cLanguage::cNode* color = store.GetKeptTools().GetRoot().FindChild(u"Color");
  if (!color) return;
  ForEachKey([&](const char16_t* name, bool quickMask, int slot) {
    const AS::cLanguage::cNode* node = color->FindChild(name);
    // The type is tested before GetInteger is called. This return ends one visit only; the
    // remaining keys are still read.
    if (!node || node->GetType() != AS::cLanguage::cNode::Integer) return;
    (quickMask ? colors.quickMask : colors.color)[slot] = std::uint32_t(node->GetInteger());
  });
}

void WriteToolColors(cSettingsStore& store, const cToolColors& colors) {
  AS::cLanguage::cNode& tool = store.GetKeptToolsForUpdate().GetRoot();
  AS::cLanguage::cNode* color = tool.FindChild(u"Color");
  if (!color) color = tool.AddNamedChild(u"Color");
  ForEachKey([&](const char16_t* name, bool quickMask, int slot) {
    AS::cLanguage::cNode* node = color->FindChild(name);
    if (!node) node = color->AddNamedChild(name);
    node->SetInteger(std::int32_t((quickMask ? colors.quickMask : colors.color)[slot]));
  });
}

namespace {

const char16_t* const kPickedKeys[8] = {u"Color1", u"Color2", u"Color3", u"Color4",
                                        u"Color5", u"Color6", u"Color7", u"Color8"};

}  // namespace

std::array<std::uint32_t, 8> ReadPickedColors(const cSettingsStore& store) {
  // Zero-filled at once, so a missing sub-block yields eight zeros.
  std::array<std::uint32_t, 8> colors{};
  const AS::cLanguage::cNode* dropper = store.GetKeptTools().GetRoot().FindChild(u"Dropper");
  if (!dropper) return colors;
  for (std::size_t i = 0; i < colors.size(); ++i) {
    // Key numbers run one ahead of the slots: slot 0 is "Color1", slot 7 is "Color8".
    const AS::cLanguage::cNode* node = dropper->FindChild(kPickedKeys[i]);
    if (node && node->GetType() == AS::cLanguage::cNode::Integer) colors[i] = std::uint32_t(node->GetInteger());
  }
  return colors;
}

void WritePickedColors(cSettingsStore& store, const std::array<std::uint32_t, 8>& colors) {
  AS::cLanguage::cNode& tool = store.GetKeptToolsForUpdate().GetRoot();
  AS::cLanguage::cNode* dropper = tool.FindChild(u"Dropper");
  if (!dropper) dropper = tool.AddNamedChild(u"Dropper");
  for (std::size_t i = 0; i < colors.size(); ++i) {
    AS::cLanguage::cNode* node = dropper->FindChild(kPickedKeys[i]);
    if (!node) node = dropper->AddNamedChild(kPickedKeys[i]);
    node->SetInteger(std::int32_t(colors[i]));
  }
}
