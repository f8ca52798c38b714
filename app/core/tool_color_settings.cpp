#include "app/core/tool_color_settings.h"

#include "app/core/settings_file.h"

namespace {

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
