/*
 * Keeps the picking controls and one colour in step by moving it between packed ARGB and hue,
 * saturation and value. A pick takes its own part from the control that was used and the rest from
 * the other control or the caller's colour. The colour itself isn't stored here: callers pass it
 * in and keep what comes back.
 */
#include <windows.h>

#include "panels/colour/colour_pickers.h"
#include "resources/resource_ids.h"
#include "toolkit/core/ui_text.h"

namespace {
const char16_t* Text(std::int32_t id) {
  const char16_t* t = GetUITextOrEmpty(id);
  return t ? t : u"";
}
}  // namespace

Painter::cHueSatColor cColourPickers::PickHSV() const {
  Painter::cHueSatColor hsv = area.GetHSV();
  hsv.hue = std::int16_t(hueBar.GetHue());
  return hsv;
}

void cColourPickers::TakeHSVIntoArea(const Painter::cHueSatColor& hsv) {
  area.SetHSV(ColourModel::AreaFromHSV(area.GetHSV(), hsv));
}

void cColourPickers::ShowPreview(std::uint32_t colour) {
  if (preview.GetHandle()) preview.SetColor(colour);
}

std::uint32_t cColourPickers::ColourFromArea(std::uint32_t colour) const {
  return ColourModel::ColorOf(PickHSV(), Painter::ColorAlpha(colour));
}

// The returned colour keeps its own saturation and value, while the area keeps the ones it shows
// and takes only the new hue. For a grey, saturation 0, the hue makes no difference to the result,
// yet the area still turns to the new hue.
std::uint32_t cColourPickers::ColourFromHueBar(std::uint32_t colour) {
  Painter::cHueSatColor hsv = ColourModel::HSVOf(colour);
  hsv.hue = std::int16_t(hueBar.GetHue());
  Painter::cHueSatColor shown = area.GetHSV();
  shown.hue = hsv.hue;
  area.SetHSV(shown);
  return ColourModel::ColorOf(hsv, Painter::ColorAlpha(colour));
}

std::uint32_t cColourPickers::ColourFromAlphaBar(std::uint32_t colour) const {
  // Only the top byte is replaced: alpha 128 turns 0xFF336699 into 0x80336699.
  return (colour & 0x00FFFFFFu) | (std::uint32_t(alphaBar.GetAlpha()) << 24);
}

void cColourPickers::FollowColour(std::uint32_t colour, bool hueBarToo) {
  const Painter::cHueSatColor hsv = ColourModel::HSVOf(colour);
  TakeHSVIntoArea(hsv);
  if (hueBarToo) hueBar.SetHue(hsv.hue);
}

bool cColourPickers::ColourFromSwatch(std::uint32_t& colour) const {
  const std::int64_t current = swatches.GetCurrentIndex();
  if (current < 0) return false;
  colour = ColourModel::WithRGB(colour, swatches.ColorAt(current));
  return true;
}

void cColourPickers::FillPaletteCombo() {
  for (int i = 0; i < ColourModel::kPaletteCount; ++i) paletteCombo.AddItem(Text(ColourModel::kPaletteTextIds[i]));
  paletteCombo.SetCurSel(0);
}

void cColourPickers::FillSwatches() {
  const std::int64_t type = paletteCombo.GetHandle() ? paletteCombo.GetCurSel() : 0;
  // Without a combo window, or with a negative index for no selection, palette 0 is used.
  swatches.Fill(ColourModel::PaletteColors(int(type < 0 ? 0 : type)));
}

void cColourPickers::LinkScrollBar(Window::cScrollBar& bar) {
  if (!swatches.GetHandle() || !bar.GetHandle()) return;
  swatches.SetLinkedScrollBars(nullptr, &bar);
  swatches.ModifyStyle(WS_VSCROLL, 0);
}

void cColourPickers::InsertTabs(Window::cTabWindow& tabs) {
  tabs.InsertTab(0, Text(IDS_COLOR));
  tabs.InsertTab(1, Text(IDS_SWATCHES));
  tabs.SetCurrentQuietly(0);
}

void cColourPickers::UpdateTabTexts(Window::cTabWindow& tabs) {
  if (auto* tab = tabs.GetItem(0)) tab->caption.Assign(Text(IDS_COLOR));
  if (auto* tab = tabs.GetItem(1)) tab->caption.Assign(Text(IDS_SWATCHES));
  if (tabs.GetHandle()) InvalidateRect(tabs.GetHandle(), nullptr, FALSE);
}
