/*
 * Makes the decisions behind the brush pages without touching a window. From cBrushTargets it
 * picks the tool being edited, then loads or stores values in that tool's brush, or in the spray's
 * own dab. A store returns false when it has no place to write and has then changed nothing.
 * Stores of size, anti-aliasing, softness and distance also rebuild the tool's tips, while opacity
 * and flow do not. The tip functions work on vectors passed in and use indexes from the order
 * before the change.
 */
#include "panels/brush/brush_pages_model.h"

#include <algorithm>

#include "document/image_brush.h"
#include "editor/tools/paint_tools.h"
#include "panels/colour/colour_model.h"
#include "resources/resource_ids.h"

namespace BrushPages {

namespace {

bool LineOrCurve(std::int32_t tool) { return tool == ID_TOOL_LINE || tool == ID_TOOL_CURVE; }

}  // namespace

// The erasing flag counts only for the brush tool; with another tool selected it is ignored.
bool IsErasing(const cBrushTargets& t) { return t.tool == ID_TOOL_ERASER || (t.tool == ID_TOOL_BRUSH && t.erasing); }

// Erasing is tested first, so the brush tool in erasing mode edits the eraser's brush. Tools
// without a case, such as line and curve, use the brush tool. The result may be null.
cBrushTool* CurrentBrushTool(const cBrushTargets& t) {
  if (IsErasing(t)) return t.eraser;
  switch (t.tool) {
    case ID_TOOL_CLONE_BRUSH: return t.clone;
    case ID_TOOL_ENHANCE: return t.enhance;
    case ID_TOOL_RESTORE: return t.restore;
    default: return t.brush;
  }
}

Morlaven::cImageBrush* CurrentBrush(const cBrushTargets& t) {
  cBrushTool* tool = CurrentBrushTool(t);
  return tool ? &tool->Brush() : nullptr;
}

// Size, anti-aliasing and softness are shown for each tool. Spray adds blending and colour, for
// example, while restore adds nothing.
std::array<bool, 10> BasicRowsShown(const cBrushTargets& t) {
  const std::int32_t k = t.tool;
  const bool brush = k == ID_TOOL_BRUSH, eraser = k == ID_TOOL_ERASER, clone = k == ID_TOOL_CLONE_BRUSH;
  const bool enhance = k == ID_TOOL_ENHANCE, spray = k == ID_TOOL_SPRAY, line = LineOrCurve(k);
  std::array<bool, 10> rows{};
  rows[kRowPreset] = brush || line || eraser;
  rows[kRowSize] = rows[kRowAntiAlias] = rows[kRowSoftness] = true;
  rows[kRowDistance] = brush || line || eraser || clone;
  // The brush tool loses the blending row while it erases but keeps the colour row.
  rows[kRowBlending] = (brush && !t.erasing) || line || spray;
  rows[kRowColor] = brush || line || eraser || spray;
  rows[kRowOpacity] = clone || enhance;
  rows[kRowFlow] = brush || line || eraser || clone || (enhance && t.enhanceMode == 6);
  return rows;
}

// With the needed tool missing, the values come back as constructed. The spray branch leaves
// distance, opacity and flow untouched, since its dab supplies none here.
cBasicValues LoadBasicValues(const cBrushTargets& t) {
  cBasicValues v;
  if (t.tool == ID_TOOL_SPRAY) {
    if (!t.spray) return v;
    const Morlaven::cSprayDab& s = t.spray->spray;
    v.size = s.size;
    v.antiAlias = s.subPixel != 0;
    v.softness = s.softness;
    v.color = s.color;
    v.hasColor = true;
    return v;
  }
  const Morlaven::cImageBrush* b = CurrentBrush(t);
  if (!b) return v;
  v.size = b->Diameter;
  v.antiAlias = b->SoftEdge != 0;
  v.softness = b->SoftnessPercent;
  v.distance = b->Distance;
  v.color = b->Color;
  // Opacity has no field of its own: it is the top byte of the colour, so 0x80FF0000 gives 128.
  v.opacity = std::int32_t(b->Color >> 24);
  v.flow = b->Flow;
  const std::int32_t k = t.tool;
  const bool erasing = IsErasing(t);
  // These flags tell which values were supplied, not which rows are seen. Restore has a flow here,
  // yet BasicRowsShown gives it no flow row.
  v.hasDistance = k != ID_TOOL_ENHANCE;
  v.hasColor = erasing || (k != ID_TOOL_CLONE_BRUSH && k != ID_TOOL_ENHANCE && k != ID_TOOL_RESTORE);
  v.hasOpacity = k == ID_TOOL_CLONE_BRUSH || k == ID_TOOL_ENHANCE || k == ID_TOOL_RESTORE;
  v.hasFlow = true;
  return v;
}

// The size is stored as given, so the caller must keep it in range. A brush tool's tips are
// rebuilt to pick up the new value; the spray needs only the field.
bool StoreSize(const cBrushTargets& t, std::int32_t size) {
  if (t.tool == ID_TOOL_SPRAY) {
    if (!t.spray) return false;
    t.spray->spray.size = size;
    return true;
  }
  cBrushTool* tool = CurrentBrushTool(t);
  if (!tool) return false;
  tool->Brush().Diameter = size;
  tool->RebuildTips();
  return true;
}

bool StoreAntiAlias(const cBrushTargets& t, bool on) {
  if (t.tool == ID_TOOL_SPRAY) {
    if (!t.spray) return false;
    t.spray->spray.subPixel = on ? 1 : 0;
    return true;
  }
  cBrushTool* tool = CurrentBrushTool(t);
  if (!tool) return false;
  tool->Brush().SoftEdge = on ? 1 : 0;
  tool->RebuildTips();
  return true;
}

bool StoreSoftness(const cBrushTargets& t, std::int32_t softness) {
  if (t.tool == ID_TOOL_SPRAY) {
    if (!t.spray) return false;
    t.spray->spray.softness = softness;
    return true;
  }
  cBrushTool* tool = CurrentBrushTool(t);
  if (!tool) return false;
  tool->Brush().SoftnessPercent = softness;
  tool->RebuildTips();
  return true;
}

// There is no spray branch: BasicRowsShown hides this row for the spray, and a call made anyway
// would reach the brush tool's brush.
bool StoreDistance(const cBrushTargets& t, std::int32_t distance) {
  cBrushTool* tool = CurrentBrushTool(t);
  if (!tool) return false;
  tool->Brush().Distance = distance;
  tool->RebuildTips();
  return true;
}

// Only the clone and enhance tools store an opacity, matching the tools for which the row is
// shown.
bool StoreOpacity(const cBrushTargets& t, std::int32_t opacity) {
  cBrushTool* tool = t.tool == ID_TOOL_CLONE_BRUSH ? static_cast<cBrushTool*>(t.clone)
                     : t.tool == ID_TOOL_ENHANCE   ? static_cast<cBrushTool*>(t.enhance)
                                                   : nullptr;
  if (!tool) return false;
  std::uint32_t& c = tool->Brush().Color;
  // Replaces the top byte and keeps the colour: 0xFF102030 with an opacity of 128 becomes
  // 0x80102030. Without the clamp, 300 would lose its high bits in the shift and end up as 44.
  c = (c & 0x00FFFFFFu) | (std::uint32_t(std::clamp(opacity, 0, 255)) << 24);
  return true;
}

bool StoreFlow(const cBrushTargets& t, std::int32_t flow) {
  if (t.tool == ID_TOOL_ENHANCE) {
    // The same mode condition as in BasicRowsShown, so flow can be stored for the enhance tool
    // exactly when its row is shown.
    if (!t.enhance || t.enhanceMode != 6) return false;
    t.enhance->Brush().Flow = flow;
    return true;
  }
  Morlaven::cImageBrush* b = CurrentBrush(t);
  if (!b) return false;
  b->Flow = flow;
  return true;
}

std::int32_t ShownSize(const cBrushTargets& t) { return LoadBasicValues(t).size; }

std::int32_t BlendModeOfRow(std::int64_t row) {
  return ColourModel::SelectedBlendMode(row);
}

// Returns a reference, so one mapping serves both reading and writing the method. Pages other than
// opacity and rotation get the size method.
std::int32_t& MethodField(Morlaven::cImageBrush& b, DynamicsPage page) {
  switch (page) {
    case kOpacity: return b.OpacityMethod;
    case kRotation: return b.RotationMethod;
    default: return b.SizeMethod;
  }
}

// Points to the value that belongs to the method now selected, or is null if that method has none.
// The pointer goes stale in meaning when the method changes, so ask again after that.
std::int32_t* MethodValueField(Morlaven::cImageBrush& b, DynamicsPage page) {
  const std::int32_t m = MethodField(b, page);
  switch (page) {
    case kOpacity:
      return m == 0 ? &b.OpacityMethodValueRandom : m == 1 ? &b.OpacityMethodValueGradual : nullptr;
    case kRotation:
      return m == 0   ? &b.RotationMethodValueRandom
             : m == 1 ? &b.RotationMethodValueGradual
             : m == 2 ? &b.RotationMethodValueDirection
                      : nullptr;
    default: return m == 0 ? &b.SizeMethodValueRandom : m == 1 ? &b.SizeMethodValueFade : nullptr;
  }
}

cValueRow MethodValueRow(const Morlaven::cImageBrush& brush, DynamicsPage page) {
  // The cast only lets the two accessors above be reused; nothing is written through it.
  auto& b = const_cast<Morlaven::cImageBrush&>(brush);
  const std::int32_t m = MethodField(b, page);
  const std::int32_t* field = MethodValueField(b, page);
  cValueRow row;
  if (!field) return row;  // disabled, range and value unchanged
  row.enabled = row.setRange = true;
  row.value = *field;
  switch (page) {
    case kOpacity:
      row.min = 0;
      // The range depends on the method as well as the page: here method 0 runs to 255 and method
      // 1 to 100.
      row.max = m == 0 ? 255 : 100;
      break;
    case kRotation:
      row.min = m == 0 ? 0 : -180;
      row.max = 180;
      break;
    case kScaling:
      row.min = 1;
      row.max = m == 0 ? 200 : 5000;
      // Must come before the clamp, which would turn an unset 0 into 1 instead of 100. Only the
      // row changes, not the brush.
      if (m == 1 && row.value == 0) row.value = 100;
      break;
  }
  row.value = std::clamp(row.value, row.min, row.max);
  return row;
}

// While erasing or cloning, the image, rotation and colour effect pages are left out.
std::vector<std::int32_t> ExListItems(const cBrushTargets& t) {
  if (IsErasing(t) || t.tool == ID_TOOL_CLONE_BRUSH)
    return {IDD_TOOL_BRUSH_SCALING, IDD_TOOL_BRUSH_SCATTERING, IDD_TOOL_BRUSH_OPACITY};
  return {IDD_TOOL_BRUSH_IMAGE,      IDD_TOOL_BRUSH_ROTATION,     IDD_TOOL_BRUSH_SCALING,
          IDD_TOOL_BRUSH_SCATTERING, IDD_TOOL_BRUSH_COLOR_EFFECT, IDD_TOOL_BRUSH_OPACITY};
}

// The image page has no flag of its own: it is on only when BrushType is 1, so another type reads
// as off.
bool FeatureOn(const Morlaven::cImageBrush& b, std::int32_t id) {
  switch (id) {
    case IDD_TOOL_BRUSH_IMAGE: return b.BrushType == 1;
    case IDD_TOOL_BRUSH_ROTATION: return b.RotationEnable != 0;
    case IDD_TOOL_BRUSH_SCALING: return b.SizeEnable != 0;
    case IDD_TOOL_BRUSH_SCATTERING: return b.ScatteringEnable != 0;
    case IDD_TOOL_BRUSH_COLOR_EFFECT: return b.ColorEnable != 0;
    case IDD_TOOL_BRUSH_OPACITY: return b.OpacityEnable != 0;
    case IDD_TOOL_BRUSH_EX_LIST: return b.dynamics != 0;
    default: return false;
  }
}

// The counterpart of FeatureOn; the two switches must keep the same pairing of id and field.
// Unknown ids change nothing.
void SetFeatureOn(Morlaven::cImageBrush& b, std::int32_t id, bool on) {
  const std::uint8_t v = on ? 1 : 0;
  switch (id) {
    case IDD_TOOL_BRUSH_IMAGE: b.BrushType = on ? 1 : 0; break;
    case IDD_TOOL_BRUSH_ROTATION: b.RotationEnable = v; break;
    case IDD_TOOL_BRUSH_SCALING: b.SizeEnable = v; break;
    case IDD_TOOL_BRUSH_SCATTERING: b.ScatteringEnable = v; break;
    case IDD_TOOL_BRUSH_COLOR_EFFECT: b.ColorEnable = v; break;
    case IDD_TOOL_BRUSH_OPACITY: b.OpacityEnable = v; break;
    case IDD_TOOL_BRUSH_EX_LIST: b.dynamics = v; break;
    default: break;
  }
}

// Expects ascending indexes. The block goes in front of the tip above it: {2, 3} gives target 1. A
// selection that already includes the top gives kNoMove.
std::int32_t MoveUpTarget(const std::vector<std::int32_t>& selected, std::int32_t count) {
  if (selected.empty() || selected.front() <= 0 || count <= 0) return kNoMove;
  return selected.front() - 1;
}

std::int32_t MoveDownTarget(const std::vector<std::int32_t>& selected, std::int32_t count) {
  if (selected.empty() || selected.back() >= count - 1) return kNoMove;
  // The target means "in front of this old position", so the block must pass one tip: {1} out of
  // four gives 3, which lands between old tips 2 and 3. Adding only 1 would leave it where it was.
  return selected.back() + 2;
}

// Lists old indexes in their new order, gathering the selected ones into one block. With five
// tips, {1, 3} selected and target 4, rest is 0, 2, 4 and the block goes in after two of them: 0,
// 2, 1, 3, 4.
std::vector<std::int32_t> MovedOrder(const std::vector<std::int32_t>& selected, std::int32_t count,
                                     std::int32_t target) {
  std::vector<bool> isSelected(std::size_t(std::max(count, 0)), false);
  for (std::int32_t i : selected)
    if (i >= 0 && i < count) isSelected[std::size_t(i)] = true;
  std::vector<std::int32_t> rest, block;
  std::int32_t insertAt = -1;
  for (std::int32_t i = 0; i < count; ++i) {
    // Noted before the target itself is sorted into a group, so the block lands in front of it. If
    // the target is selected too, the block lands in front of the next unselected tip.
    if (i == target) insertAt = std::int32_t(rest.size());
    (isSelected[std::size_t(i)] ? block : rest).push_back(i);
  }
  // A target outside the list means the end, which is how moving down past the last tip works.
  if (target < 0 || target >= count) insertAt = std::int32_t(rest.size());
  std::vector<std::int32_t> order(rest.begin(), rest.begin() + insertAt);
  order.insert(order.end(), block.begin(), block.end());
  order.insert(order.end(), rest.begin() + insertAt, rest.end());
  return order;
}

// Reorders the tips and replaces selected with their new positions, in ascending order and without
// duplicates or indexes out of range.
void MoveTips(std::vector<Morlaven::cTipRecord>& tips, std::vector<std::int32_t>& selected, std::int32_t target) {
  const std::int32_t count = std::int32_t(tips.size());
  const std::vector<std::int32_t> order = MovedOrder(selected, count, target);
  std::vector<Morlaven::cTipRecord> moved;
  moved.reserve(tips.size());
  std::vector<bool> wasSelected(tips.size(), false);
  for (std::int32_t i : selected)
    if (i >= 0 && i < count) wasSelected[std::size_t(i)] = true;
  std::vector<std::int32_t> now;
  for (std::size_t i = 0; i < order.size(); ++i) {
    // Each old index occurs once in the order, so no tip is moved from twice.
    moved.push_back(std::move(tips[std::size_t(order[i])]));
    if (wasSelected[std::size_t(order[i])]) now.push_back(std::int32_t(i));
  }
  tips = std::move(moved);
  selected = now;
}

// Erases from the highest index down so that the lower ones stay valid. Duplicates go first:
// erasing index 2 twice would also take the tip that slid into its place.
void DeleteTips(std::vector<Morlaven::cTipRecord>& tips, const std::vector<std::int32_t>& selected) {
  std::vector<std::int32_t> sorted = selected;
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  for (auto it = sorted.rbegin(); it != sorted.rend(); ++it)
    if (*it >= 0 && std::size_t(*it) < tips.size()) tips.erase(tips.begin() + *it);
}

// Takes the indexes from before the deletion and the count from after it. Deleting the last of
// five gives min(4, 3) = 3, and deleting the first gives 0, the tip that followed it; -1 means
// there is nothing to make current.
std::int32_t CurrentAfterDelete(const std::vector<std::int32_t>& selected, std::int32_t remaining) {
  if (remaining <= 0 || selected.empty()) return -1;
  return std::min(*std::max_element(selected.begin(), selected.end()), remaining - 1);
}

cColorReadout ColorReadout(std::uint32_t argb) {
  cColorReadout r;
  r.alpha.Format(u"%d", int(argb >> 24));
  r.red.Format(u"%d", int(argb >> 16 & 0xFF));
  r.green.Format(u"%d", int(argb >> 8 & 0xFF));
  r.blue.Format(u"%d", int(argb & 0xFF));
  // A fully transparent colour leaves the hex text empty. Otherwise the number has seven or eight
  // digits, so its last six are the colour with leading zeros kept: 0x0A00FF10 prints as A00FF10
  // and gives 00FF10.
  if (argb >> 24) {
    Container::cWideString all;
    all.Format(u"%X", unsigned(argb));
    const std::size_t n = std::size_t(all.GetLength());
    r.hex.Assign(n > 6 ? all.c_str() + (n - 6) : all.c_str());
  }
  return r;
}

cRegionInfo RegionInfo(const cRect& b, bool dragging, cPoint start, cPoint last, std::int32_t combineMode,
                       const cRegionInfo& shown) {
  // Starts from the values on show, so a drag that has no area yet changes only the width and
  // height and keeps the position.
  cRegionInfo r = shown;
  const std::int32_t bw = b.right - b.left, bh = b.bottom - b.top;
  if (bw == 0 || bh == 0) {
    if (dragging) {
      r.width = last.x - start.x;
      r.height = last.y - start.y;
    } else {
      r = {last.x, last.y, bw, bh};
    }
    return r;
  }
  if (dragging && combineMode == 2) return {b.left, b.top, bw, bh};
  // Measured from where the drag began, so the size is signed: from (50, 40) to (20, 10) it is -30
  // by -30.
  if (dragging) return {start.x, start.y, last.x - start.x, last.y - start.y};
  // At rest the boxes describe the selection itself: its corner with its size, not the
  // pointer's place beside the selection's size.
  return {b.left, b.top, bw, bh};
}

}  // namespace BrushPages
