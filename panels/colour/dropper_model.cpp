/*
 * Works out the dropper page's data without touching a window: the slot for a tool, a gradation
 * from eight chips and the tip's two texts. A gradation is first built as a separate fill, then
 * assigned to the target.
 */
#include "panels/colour/dropper_model.h"

#include "foundation/format.h"
#include "resources/resource_ids.h"

namespace DropperModel {

std::int32_t SlotForTool(std::int32_t toolId) {
  switch (toolId) {
    case ID_TOOL_ERASER:
      return 1;
    case ID_TOOL_FLOOD_FILL:
    case ID_TOOL_SPRAY:
    case ID_TOOL_TEXT:
    case ID_TOOL_BRUSH:
    case ID_TOOL_LINE:
      return 0;
    default:
      return 2;
  }
}

Painter::cGradationFill MakeGradation(const std::array<std::uint32_t, 8>& chips, const char16_t* name) {
  Painter::cGradationFill fill;
  fill.Name = name ? name : u"";
  fill.gradation.ColorPoints.clear();
  for (std::size_t i = 0; i < chips.size(); ++i) {
    Painter::cGradation::cColorStop stop;
    // Stops are 36 apart, so index 6 lies at 216; the last is set to 255 outright, since 36 * 7
    // would end at 252.
    stop.Position = std::uint8_t(i + 1 < chips.size() ? 36 * i : 255);
    stop.Color = chips[i];
    stop.PointType = Painter::cGradation::OwnColor;
    fill.gradation.ColorPoints.push_back(stop);
  }
  return fill;
}

void AssignKeepingType(Painter::cGradationFill& target, const Painter::cGradationFill& made) {
  // The type is read before Assign and written back after it, so whatever Assign does to it can't
  // last.
  const std::int32_t type = target.Type;
  target.Assign(made);
  target.Type = type;
}

std::u16string TipRgbText(std::uint32_t argb) {
  char16_t text[64] = {};
  Container::FormatWideBuffer(text, 64, u"R:%3d, G:%3d, B:%3d", int((argb >> 16) & 255), int((argb >> 8) & 255),
                              int(argb & 255));
  return text;
}

std::u16string TipHexText(std::uint32_t argb) {
  char16_t text[64] = {};
  // Alpha needs no mask, because shifting an unsigned 32-bit value right by 24 leaves one byte.
  Container::FormatWideBuffer(text, 64, u"%02X%02X%02X\tAlpha:%3d", unsigned((argb >> 16) & 255),
                              unsigned((argb >> 8) & 255), unsigned(argb & 255), int(argb >> 24));
  return text;
}

}  // namespace DropperModel
