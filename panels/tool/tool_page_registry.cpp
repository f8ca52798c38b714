/*
 * Keeps two tables indexed by page row: a constant one with each row's template id and header
 * check, and a writable one with the makers that subsystems register. Registration fills a maker
 * slot and the panel's lookup reads it back. Lookups by row number tolerate a bad row by answering
 * a shared empty entry, so callers always receive a valid reference. Nothing here locks the maker
 * table.
 */
#include "panels/tool/tool_page_registry.h"

#include <array>

#include "resources/resource_ids.h"

namespace {

// Indexed by ToolPageRow, so the entries must stand in the enum's order: kPageStroke is 8 and must
// find IDD_ATTR_STROKE at index 8. The compiler notices neither a swap nor a short list, whose
// remaining rows would be zero-filled.
constexpr std::array<cToolPageRowInfo, kPageCount> kRows = {{
    {IDD_ATTR_IMAGE, false},
    {IDD_ATTR_OBJECT, false},
    {IDD_TOOL_BRUSH, false},
    {IDD_TOOL_SHAPE, false},
    {IDD_ATTR_RECTANGLE, false},
    {IDD_ATTR_POLYGON, false},
    {IDD_ATTR_TRANSFORM, false},
    {IDD_ATTR_FILL, true},
    {IDD_ATTR_STROKE, true},
    {IDD_TOOL_BLENDING, false},
    {IDD_TOOL_REGION, false},
    {IDD_TOOL_REGION_PIXEL, false},
    {IDD_TOOL_REGION_MODIFICATION, false},
    {IDD_TOOL_REGION_STROKE, false},
    {IDD_TOOL_REGION_COLOR, false},
    {IDD_TOOL_FLOOD_FILL, false},
    {IDD_TOOL_CROP, false},
    {IDD_TOOL_FONT, false},
    {IDD_TOOL_PARAGRAPH, false},
    {IDD_TOOL_GRADATION_FILL, false},
    {IDD_STYLE, true},
    {IDD_STYLE_OUTLINE, false},
    {IDD_STYLE_BORDER, false},
    {IDD_STYLE_ROUND, false},
    {IDD_STYLE_GLASS_SHADOW, false},
    {IDD_STYLE_COLOR_FILL, false},
    {IDD_STYLE_SHADOW, false},
    {IDD_STYLE_GLOW, false},
    {IDD_STYLE_BEVEL_AND_EMBOSS, false},
    {IDD_STYLE_FRAME, false},
    {IDD_STYLE_TEXTURE, false},
    {IDD_STYLE_GRADATION_FILL, false},
    {IDD_TOOL_FRAME, false},
    {IDD_TOOL_BRUSH_EX_LIST, true},
    {IDD_TOOL_BRUSH_IMAGE, true},
    {IDD_TOOL_BRUSH_ROTATION, true},
    {IDD_TOOL_BRUSH_SCALING, true},
    {IDD_TOOL_BRUSH_SCATTERING, true},
    {IDD_TOOL_BRUSH_COLOR_EFFECT, true},
    {IDD_TOOL_BRUSH_OPACITY, true},
    {IDD_TOOL_COLOR, false},
    {IDD_TOOL_DROPPER, false},
    {IDD_TOOL_RULER, false},
}};

// A function-local static is built on first use, so a maker registered during another file's
// static initialisation still finds a constructed array.
std::array<ToolPageMaker, kPageCount>& Makers() {
  static std::array<ToolPageMaker, kPageCount> makers;
  return makers;
}

}  // namespace

const cToolPageRowInfo& GetToolPageRowInfo(std::int32_t row) {
  static const cToolPageRowInfo none{0, false};
  return row >= 0 && row < kPageCount ? kRows[std::size_t(row)] : none;
}

std::int32_t FindToolPageRow(std::int32_t templateId) {
  for (std::size_t i = 0; i < kRows.size(); ++i)
    if (kRows[i].templateId == templateId) return std::int32_t(i);
  return -1;
}

void RegisterToolPageMaker(std::int32_t row, ToolPageMaker maker) {
  if (row < 0 || row >= kPageCount) return;
  Makers()[std::size_t(row)] = std::move(maker);
}

// The reference is to the live slot, so a later registration or clearing changes what the holder
// sees. Test it before calling: an empty std::function throws.
const ToolPageMaker& GetToolPageMaker(std::int32_t row) {
  static const ToolPageMaker none;
  return row >= 0 && row < kPageCount ? Makers()[std::size_t(row)] : none;
}

void ClearToolPageMakers() {
  for (ToolPageMaker& maker : Makers()) maker = nullptr;
}
