#pragma once
// The brush pages' decisions apart from their windows: which brush a page edits for
// the current tool, which rows the basic page shows, where each of its values is
// stored, the dynamics pages' method ranges and on flags, the advanced options list's
// items, the moves and deletes of the picture tips, and the two readouts of the
// preview panel (colour and region). Native tests drive these with real tools.
#include <array>
#include <cstdint>
#include <vector>

#include "foundation/rect.h"
#include "foundation/wide_string.h"

namespace Morlaven {
class cImageBrush;
struct cTipRecord;
}  // namespace Morlaven
class cBrushTool;
class cCloneBrushTool;
class cEnhanceTool;
class cRestoreTool;
class cSprayTool;

namespace BrushPages {

// The tools the pages edit; null where the program has none.
struct cBrushTargets {
  std::int32_t tool = -1;
  bool erasing = false;            // the brush tool paints with the eraser's brush
  std::int32_t enhanceMode = 3;    // 6 smudge
  cBrushTool* brush = nullptr;
  cBrushTool* eraser = nullptr;
  cCloneBrushTool* clone = nullptr;
  cEnhanceTool* enhance = nullptr;
  cRestoreTool* restore = nullptr;
  cSprayTool* spray = nullptr;
};

// The tool whose brush the pages edit now: the eraser for the eraser or an erasing
// brush tool, the clone, enhance or restore tool for themselves, else the brush tool.
cBrushTool* CurrentBrushTool(const cBrushTargets& t);
Morlaven::cImageBrush* CurrentBrush(const cBrushTargets& t);
bool IsErasing(const cBrushTargets& t);

// ---- the basic page ----
enum BasicRow : std::int32_t {
  kRowPreset = 1, kRowSize, kRowAntiAlias, kRowSoftness, kRowDistance, kRowBlending, kRowColor, kRowOpacity, kRowFlow
};
// Index 1..9: whether the row shows for the tool (index 0 unused).
std::array<bool, 10> BasicRowsShown(const cBrushTargets& t);

struct cBasicValues {
  std::int32_t size = 10;
  bool antiAlias = true;
  std::int32_t softness = 100;
  std::int32_t distance = 25;
  std::uint32_t color = 0xFF000000u;
  std::int32_t opacity = 255;
  std::int32_t flow = 255;
  // Which of distance, colour, opacity and flow the tool gives (others keep the row).
  bool hasDistance = false, hasColor = false, hasOpacity = false, hasFlow = false;
};
cBasicValues LoadBasicValues(const cBrushTargets& t);

// The stores; each answers false when there was nothing to store into. Size,
// anti-alias, softness and distance rebuild the tips of the brush they changed.
bool StoreSize(const cBrushTargets& t, std::int32_t size);
bool StoreAntiAlias(const cBrushTargets& t, bool on);
bool StoreSoftness(const cBrushTargets& t, std::int32_t softness);
bool StoreDistance(const cBrushTargets& t, std::int32_t distance);
bool StoreOpacity(const cBrushTargets& t, std::int32_t opacity);
bool StoreFlow(const cBrushTargets& t, std::int32_t flow);
// The size the basic page's size row shows for the tool (the spray's own size).
std::int32_t ShownSize(const cBrushTargets& t);
// The blending combo's mode: no current row is Normal (0).
std::int32_t BlendModeOfRow(std::int64_t row);

// ---- the dynamics pages ----
enum DynamicsPage : std::int32_t { kOpacity = 0, kRotation = 1, kScaling = 2 };
struct cValueRow {
  bool enabled = false;
  bool setRange = false;  // false: range and value stay as they are
  std::int32_t min = 0, max = 0, value = 0;
};
// The value row of a method page for the brush's current method.
cValueRow MethodValueRow(const Morlaven::cImageBrush& brush, DynamicsPage page);
// The field of the page's current method; null when the method has none.
std::int32_t* MethodValueField(Morlaven::cImageBrush& brush, DynamicsPage page);
std::int32_t& MethodField(Morlaven::cImageBrush& brush, DynamicsPage page);

// The six dynamics pages' template ids, in the order the tool panel asks for them
// (image, rotation, scaling, scattering, colour effects, opacity).
constexpr std::array<std::int32_t, 6> kDynamicsTemplates = {36974, 36976, 36977, 36978, 36972, 36975};
// The advanced options list's items for the tool.
std::vector<std::int32_t> ExListItems(const cBrushTargets& t);
// The on flag of the feature of a template id (image tips: BrushType 1).
bool FeatureOn(const Morlaven::cImageBrush& brush, std::int32_t templateId);
void SetFeatureOn(Morlaven::cImageBrush& brush, std::int32_t templateId, bool on);

// ---- the picture tips ----
// The move target of Up and Down for the selected indices (ascending) of count tips;
// -2 when nothing moves.
constexpr std::int32_t kNoMove = -2;
std::int32_t MoveUpTarget(const std::vector<std::int32_t>& selected, std::int32_t count);
std::int32_t MoveDownTarget(const std::vector<std::int32_t>& selected, std::int32_t count);
// The order after taking the selected indices out and putting them back as one block
// before the item that stood at target (-1 or past the end: at the end). order[i] is
// the old index now at position i.
std::vector<std::int32_t> MovedOrder(const std::vector<std::int32_t>& selected, std::int32_t count,
                                     std::int32_t target);
// Moves the tips; the selected indices become the block's new positions.
void MoveTips(std::vector<Morlaven::cTipRecord>& tips, std::vector<std::int32_t>& selected, std::int32_t target);
// Removes the selected tips, highest first.
void DeleteTips(std::vector<Morlaven::cTipRecord>& tips, const std::vector<std::int32_t>& selected);
// The list's current item after a delete: the highest removed index, at most the
// new last index; -1 when nothing is left.
std::int32_t CurrentAfterDelete(const std::vector<std::int32_t>& selected, std::int32_t remaining);

// ---- the readouts ----
struct cColorReadout {
  Container::cWideString alpha, red, green, blue, hex;
};
// The four bytes in decimal; the hexadecimal text is RRGGBB in upper case, empty for
// alpha 0.
cColorReadout ColorReadout(std::uint32_t argb);

struct cRegionInfo {
  std::int32_t x = 0, y = 0, width = 0, height = 0;
};
// The region information from the selection's bounds (document pixels; an empty
// mask gives a zero-sized box) and the region tool's drag; shown is what the boxes
// show now (X and Y stay in one case). At rest a selection shows its own corner and
// size; without one X and Y follow the pointer.
cRegionInfo RegionInfo(const cRect& maskBounds, bool dragging, cPoint start, cPoint last, std::int32_t combineMode,
                       const cRegionInfo& shown);

}  // namespace BrushPages
