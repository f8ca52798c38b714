/*
 * Makes tools current by command and spreads a chosen colour, blend mode, font or brush size to
 * the tools and panels concerned. SelectTool runs a command through ApplyVariant, which writes the
 * sub-mode and yields a map key; the map gives the tool, SwitchTo exchanges it and AfterSwitch
 * brings colour slot, frame and pickers in line. Sub-modes live in ToolVariants() and colours in
 * ToolColors(), which the methods share, so the order of writes matters. Lookups find nothing
 * until MakeTools or InstallTool has filled the slots. Panels are reached through hooks that may
 * be empty.
 */
#include "app/mainframe/core/tool_switch.h"

#include <algorithm>

#include "document/group.h"
#include "editor/doc.h"
#include "editor/doc_command_hooks.h"
#include "editor/tools/tool.h"
#include "resources/resource_ids.h"
#include "settings/program_settings.h"

// The first row with the mode wins; -1 tells SetCurrentBlendMode that no combo box row can show
// it. The bound of 23 must not exceed the table's length.
std::int32_t BlendCommandRow(std::int32_t mode) {
  for (std::int32_t row = 0; row < 23; ++row)
    if (kBlendCommandTable[row].mode == mode) return row;
  return -1;
}

namespace {

constexpr std::int32_t kBatchView = 33255, kBatchCrop = 33253, kBatchSelect = 33256, kHandTool = 33252;

// Several keys may share a kind: ID_TOOL_LINE and ID_TOOL_PATH both reach the Path tool, and only
// the current key tells them apart.
struct cMapRow {
  std::int32_t key;
  ToolKind kind;
};
// The frame's 35 map entries in their order.
constexpr cMapRow kMapRows[] = {
    {ID_TOOL_BROWSE, ToolKind::Select},         {ID_TOOL_SELECT, ToolKind::Select},
    {ID_TOOL_TRANSFORM, ToolKind::Transform},   {ID_TOOL_REGION, ToolKind::Region},
    {ID_TOOL_REGION_AUTO, ToolKind::Region},    {ID_TOOL_REGION_SHAPE, ToolKind::Region},
    {ID_TOOL_REGION_LASSO, ToolKind::Region},   {ID_TOOL_REGION_POLYGON, ToolKind::Region},
    {ID_TOOL_CROP, ToolKind::Crop},             {ID_TOOL_TEXT, ToolKind::Text},
    {ID_TOOL_BRUSH, ToolKind::Brush},           {ID_TOOL_ERASER, ToolKind::Eraser},
    {ID_TOOL_CLONE_BRUSH, ToolKind::CloneBrush}, {ID_TOOL_ENHANCE, ToolKind::Enhance},
    {ID_TOOL_RESTORE, ToolKind::Restore},       {ID_TOOL_SPRAY, ToolKind::Spray},
    {ID_TOOL_LINE, ToolKind::Path},             {ID_TOOL_SHAPE, ToolKind::Shape},
    {ID_TOOL_RECT, ToolKind::Shape},            {ID_TOOL_CIRCLE, ToolKind::Shape},
    {ID_TOOL_ARROW, ToolKind::Shape},           {ID_TOOL_PATH, ToolKind::Path},
    {ID_TOOL_LIBRARY, ToolKind::Select},        {ID_TOOL_CLIPS, ToolKind::Select},
    {ID_TOOL_CHARACTERS, ToolKind::Select},     {ID_TOOL_FLOOD_FILL, ToolKind::FloodFill},
    {ID_TOOL_GRADATION_FILL, ToolKind::GradationFill}, {ID_TOOL_ZOOM, ToolKind::Zoom},
    {ID_TOOL_MEASURE, ToolKind::Measure},       {ID_FILTER_LIST, ToolKind::Filter},
    {ID_TOOL_STYLE, ToolKind::Style},           {kBatchView, ToolKind::BatchView},
    {kBatchCrop, ToolKind::BatchCrop},          {kBatchSelect, ToolKind::BatchSelect},
    {kHandTool, ToolKind::View}};
// Stops the build when a row is added or lost without the count being changed on purpose.
static_assert(std::size(kMapRows) == 35);

// What a variant command writes: value into field (and into memory when given), and
// the map key it switches to. A field of nullptr writes nothing.
using Field = std::int32_t cToolVariants::*;
// ApplyVariant writes through field without testing it, so each row must name one; only memory may
// be nullptr.
struct cVariant {
  std::int32_t command;
  Field field;
  std::int32_t value;
  Field memory;
  std::int32_t key;
};
// Lies outside the sub-modes in the table, which start at 0. A row that uses it must name a
// memory, since the value is read from there.
constexpr std::int32_t kFromMemory = -1;  // the field takes the memory's value
// Commands with a fixed value set a sub-mode; the group commands with kFromMemory bring back the
// last one used. ID_TOOL_REGION_POLYGON shares its memory with the free lasso but keeps a key of
// its own.
constexpr cVariant kVariants[] = {
    {ID_TOOL_REGION_AUTO, &cToolVariants::regionShape, 0, nullptr, ID_TOOL_REGION_AUTO},
    {ID_TOOL_REGION_RECT, &cToolVariants::regionShape, 1, &cToolVariants::lastShapeRegion, ID_TOOL_REGION_SHAPE},
    {ID_TOOL_REGION_CIRCLE, &cToolVariants::regionShape, 2, &cToolVariants::lastShapeRegion, ID_TOOL_REGION_SHAPE},
    {ID_TOOL_REGION_FREE, &cToolVariants::regionShape, 3, &cToolVariants::lastLasso, ID_TOOL_REGION_LASSO},
    {ID_TOOL_REGION_POLYGON, &cToolVariants::regionShape, 4, &cToolVariants::lastLasso, ID_TOOL_REGION_POLYGON},
    {ID_TOOL_REGION_SHAPE, &cToolVariants::regionShape, kFromMemory, &cToolVariants::lastShapeRegion,
     ID_TOOL_REGION_SHAPE},
    {ID_TOOL_REGION_LASSO, &cToolVariants::regionShape, kFromMemory, &cToolVariants::lastLasso, ID_TOOL_REGION_LASSO},
    {ID_TOOL_LINE_SEGMENT, &cToolVariants::pathMode, 2, &cToolVariants::lastLineMode, ID_TOOL_LINE},
    {ID_TOOL_CURVE, &cToolVariants::pathMode, 3, &cToolVariants::lastLineMode, ID_TOOL_LINE},
    {ID_TOOL_LINE, &cToolVariants::pathMode, kFromMemory, &cToolVariants::lastLineMode, ID_TOOL_LINE},
    {ID_TOOL_PATH_ADD, &cToolVariants::pathMode, 1, &cToolVariants::lastPathMode, ID_TOOL_PATH},
    {ID_TOOL_PATH_SELECT, &cToolVariants::pathMode, 0, &cToolVariants::lastPathMode, ID_TOOL_PATH},
    {ID_TOOL_PATH, &cToolVariants::pathMode, kFromMemory, &cToolVariants::lastPathMode, ID_TOOL_PATH},
    {ID_TOOL_RECT, &cToolVariants::shapeKind, 0, nullptr, ID_TOOL_SHAPE},
    {ID_TOOL_CIRCLE, &cToolVariants::shapeKind, 1, nullptr, ID_TOOL_SHAPE},
    {ID_TOOL_ROUND_RECT, &cToolVariants::shapeKind, 2, nullptr, ID_TOOL_SHAPE},
    {ID_TOOL_POLYGON, &cToolVariants::shapeKind, 3, nullptr, ID_TOOL_SHAPE},
    {ID_TOOL_STAR, &cToolVariants::shapeKind, 4, nullptr, ID_TOOL_SHAPE},
    {ID_TOOL_ARROW, &cToolVariants::shapeKind, 5, nullptr, ID_TOOL_SHAPE},
    {ID_TOOL_ENHANCE_BLUR, &cToolVariants::enhanceMode, 0, nullptr, ID_TOOL_ENHANCE},
    {ID_TOOL_ENHANCE_SHARPEN, &cToolVariants::enhanceMode, 1, nullptr, ID_TOOL_ENHANCE},
    {ID_TOOL_ENHANCE_DODGE, &cToolVariants::enhanceMode, 2, nullptr, ID_TOOL_ENHANCE},
    {ID_TOOL_ENHANCE_BURN, &cToolVariants::enhanceMode, 3, nullptr, ID_TOOL_ENHANCE},
    {ID_TOOL_ENHANCE_SATURATE, &cToolVariants::enhanceMode, 4, nullptr, ID_TOOL_ENHANCE},
    {ID_TOOL_ENHANCE_DESATURATE, &cToolVariants::enhanceMode, 5, nullptr, ID_TOOL_ENHANCE},
    {ID_TOOL_ENHANCE_SMUDGE, &cToolVariants::enhanceMode, 6, nullptr, ID_TOOL_ENHANCE},
    {ID_TOOL_RESTORE_RED_EYE_REMOVAL, &cToolVariants::restoreMode, 0, nullptr, ID_TOOL_RESTORE},
    {ID_TOOL_RESTORE_SCRATCH_REMOVAL, &cToolVariants::restoreMode, 1, nullptr, ID_TOOL_RESTORE},
    {ID_TOOL_DROPPER, &cToolVariants::measureMode, 0, nullptr, ID_TOOL_MEASURE},
    {ID_TOOL_RULER, &cToolVariants::measureMode, 1, nullptr, ID_TOOL_MEASURE},
    {ID_TOOL_BRUSH_DRAW, &cToolVariants::brushStrokeMode, 0, nullptr, ID_TOOL_BRUSH},
    {ID_TOOL_BRUSH_LINE, &cToolVariants::brushStrokeMode, 1, nullptr, ID_TOOL_BRUSH},
    {ID_TOOL_BRUSH_CURVE, &cToolVariants::brushStrokeMode, 2, nullptr, ID_TOOL_BRUSH},
    {ID_TOOL_STYLE_LIST, &cToolVariants::styleMode, 0, nullptr, ID_TOOL_STYLE},
    {ID_TOOL_FRAME, &cToolVariants::styleMode, 1, nullptr, ID_TOOL_STYLE},
};

const cVariant* FindVariant(std::int32_t command) {
  for (const cVariant& v : kVariants)
    if (v.command == command) return &v;
  return nullptr;
}

// Writes the variant's sub-mode; the map key it leads to.
std::int32_t ApplyVariant(std::int32_t command, cToolVariants& variants) {
  // A command without a variant is its own map key and changes nothing.
  const cVariant* v = FindVariant(command);
  if (!v) return command;
  // ID_TOOL_CURVE stores 3 in both pathMode and lastLineMode. ID_TOOL_PATH_ADD then sets pathMode
  // to 1, and a later ID_TOOL_LINE reads the 3 back from the memory.
  if (v->value == kFromMemory) {
    variants.*(v->field) = variants.*(v->memory);
  } else {
    variants.*(v->field) = v->value;
    if (v->memory) variants.*(v->memory) = v->value;
  }
  // Polygon and star share cornerCount, so each loads its own stored number when chosen; otherwise
  // a star would start with the polygon's corners.
  if (command == ID_TOOL_POLYGON) variants.cornerCount = variants.polygonCorners;
  if (command == ID_TOOL_STAR) variants.cornerCount = variants.starPoints;
  return v->key;
}

// Averages the three channels, rounding down, and keeps the alpha: 0xFF804020 has the sum 224, a
// third of it is 74, and the result is 0xFF4A4A4A.
std::uint32_t QuickMaskGrey(std::uint32_t argb) {
  const std::uint32_t r = argb >> 16 & 0xFF, g = argb >> 8 & 0xFF, b = argb & 0xFF;
  const std::uint32_t grey = (r + g + b) / 3;
  return (argb & 0xFF000000u) | grey << 16 | grey << 8 | grey;
}

// A null sender matches no panel. That test comes first, since an absent panel also answers null
// and the two would otherwise compare equal.
bool IsSender(const std::function<const void*()>& identity, const void* sender) {
  if (!sender || !identity) return false;
  return identity() == sender;
}

// Lets callers fire a hook without testing it. The arguments are evaluated even when the hook is
// empty.
template <class Hook, class... Args>
void Call(const Hook& hook, Args&&... args) {
  if (hook) hook(std::forward<Args>(args)...);
}

}  // namespace

// Knows map keys only and answers ToolKind::Count for others, so a variant command has to go
// through ToolMapKeyOf first.
ToolKind ToolKindOfKey(std::int32_t key) {
  for (const cMapRow& row : kMapRows)
    if (row.key == key) return row.kind;
  return ToolKind::Count;
}

// Gives the key ApplyVariant would return, without writing any sub-mode.
std::int32_t ToolMapKeyOf(std::int32_t command) {
  const cVariant* v = FindVariant(command);
  return v ? v->key : command;
}

// Needs something to transform, a floating picture or a region (either will do), and a current
// object that is not a group.
bool TransformToolAllowed(cMvDoc* document) {
  if (!document) return false;
  if (document->GetFloatingPicture().IsEmpty() && document->GetRegion().empty) return false;
  Morlaven::cMvObject* last = document->GetCurrentObject();
  return last && !dynamic_cast<Morlaven::cMvGroup*>(last);
}

// The idle tool is current from the start, so m_current points at an object even before MakeTools
// has run.
cToolSwitch::cToolSwitch(cToolSwitchFrame& frame, cToolPanels& panels)
    : m_frame(frame), m_panels(panels), m_idle(std::make_unique<cTool>()) {
  m_current = m_idle.get();
}

// Defined here because destroying the tools through unique_ptr needs the complete cTool.
cToolSwitch::~cToolSwitch() = default;

// A kind without a maker leaves its slot null. The map is built after the slots because it copies
// their raw pointers. The tools get no view here; SetActiveSceneView hands it out and activates
// the current one.
void cToolSwitch::MakeTools() {
  for (std::size_t k = 0; k < std::size_t(ToolKind::Count); ++k) {
    const cToolMaker* maker = FindToolMaker(ToolKind(k));
    m_tools[k] = maker ? (*maker)() : nullptr;
  }
  RebuildMap();
  m_current = m_tools[std::size_t(ToolKind::Select)] ? m_tools[std::size_t(ToolKind::Select)].get() : m_idle.get();
  // -1 is no tool's key, so the first ChangeTool is not mistaken for a repeat.
  m_currentId = -1;
}

// Takes ownership of the tool, which may be null to empty the slot. With a kind out of range the
// tool passed in is destroyed on return.
void cToolSwitch::InstallTool(ToolKind kind, std::unique_ptr<cTool> tool) {
  if (kind < ToolKind::Select || kind >= ToolKind::Count) return;
  std::unique_ptr<cTool>& slot = m_tools[std::size_t(kind)];
  // The move below destroys the old tool, so it is deactivated and m_current turned to the idle
  // tool while it still exists.
  if (slot && m_current == slot.get()) {
    m_current->Deactivate();
    m_current = m_idle.get();
  }
  slot = std::move(tool);
  if (slot) slot->SetView(m_view);
  // The map would otherwise go on pointing at the destroyed tool.
  RebuildMap();
}

// Keys of an empty slot are left out, which is how Find comes to answer null for them.
void cToolSwitch::RebuildMap() {
  m_map.clear();
  for (const cMapRow& row : kMapRows)
    if (cTool* tool = m_tools[std::size_t(row.kind)].get()) m_map.emplace(row.key, tool);
}

// ToolKind::Count, the "no such key" answer of ToolKindOfKey, falls outside the range and gives
// null instead of indexing past the slots.
cTool* cToolSwitch::GetTool(ToolKind kind) const {
  if (kind < ToolKind::Select || kind >= ToolKind::Count) return nullptr;
  return m_tools[std::size_t(kind)].get();
}

cTool* cToolSwitch::Find(std::int32_t key) const {
  const auto it = m_map.find(key);
  return it == m_map.end() ? nullptr : it->second;
}

// Returns a snapshot; a later change of the variants does not reach it.
cToolModes cToolSwitch::Modes() const {
  const cToolVariants& v = ToolVariants();
  cToolModes modes;
  modes.shapeKind = v.shapeKind;
  modes.pathMode = v.pathMode;
  modes.measureMode = v.measureMode;
  modes.enhanceMode = v.enhanceMode;
  modes.restoreMode = v.restoreMode;
  modes.regionShape = v.regionShape;
  modes.brushStrokeMode = v.brushStrokeMode;
  modes.styleMode = v.styleMode;
  return modes;
}

// A dynamic_cast of null is null, so an empty slot and a tool without these hooks look the same,
// and callers need one test for both.
cToolFrameHooks* cToolSwitch::Hooks(ToolKind kind) const { return dynamic_cast<cToolFrameHooks*>(GetTool(kind)); }
cToolFrameHooks* cToolSwitch::CurrentHooks() const { return dynamic_cast<cToolFrameHooks*>(m_current); }

// For the cycle commands that change a sub-mode without passing through SelectTool, which commits
// a pending drag itself.
void cToolSwitch::CommitPendingDrag() {
  if (m_current) m_current->CommitObjectDrag();
}

// m_currentId holds a map key, not the command. With the shape tool current, ID_TOOL_SHAPE returns
// at once, while ID_TOOL_STAR differs from the key and goes on to write its sub-mode.
bool cToolSwitch::ChangeTool(std::int32_t id) {
  if (id == m_currentId) return true;
  // Done while the crop tool is still current, before SelectTool replaces m_currentId.
  if (m_currentId == ID_TOOL_CROP) {
    Call(m_panels.cropReset);
    if (cToolFrameHooks* crop = Hooks(ToolKind::Crop)) crop->ResetCropRect();
  }
  m_frame.FocusUnlessViewFocused();
  SelectTool(id, false);
  return true;
}

void cToolSwitch::SelectTool(std::int32_t id, bool rememberPrevious) {
  // A pending drag becomes an undo action before anything else changes.
  if (m_current && m_current->HasPendingAction()) m_current->CommitObjectDrag();
  if (id == ID_TOOL_TRANSFORM) {
    cToolView* view = m_current ? m_current->GetView() : nullptr;
    if (!view || !TransformToolAllowed(view->GetToolDocument())) return;
    // Only noted when coming from another tool, or transform would return to itself.
    // SetActiveSceneView goes back to this id when the view changes.
    if (m_currentId != ID_TOOL_TRANSFORM) ToolVariants().transformReturnId = m_currentId;
  }
  // The view's repaints for the switch (the old overlay, the focus) are made once, and
  // only when a tool on either side draws over the picture.
  struct cHold {
    cToolSwitchFrame& frame;
    explicit cHold(cToolSwitchFrame& f) : frame(f) { frame.HoldViewRepaints(); }
    // Releasing in the destructor covers each way out, including the return when the key has no
    // tool, so holds and releases stay paired.
    ~cHold() { frame.ReleaseViewRepaints(); }
  } hold(m_frame);
  m_frame.InvalidateActiveView();
  // Taken now because SwitchTo overwrites m_currentId.
  const std::int32_t previous = m_currentId;
  Call(m_panels.promoteToolButton, id);
  // Has to run before the buttons below are chosen, since they read the regionShape it has just
  // recalled. The sub-mode is written even if no tool is found for the key.
  const std::int32_t key = ApplyVariant(id, ToolVariants());
  // The lasso and shape-region buttons show the shape they bring back, so the user
  // sees a polygon lasso before dragging with it.
  if (id == ID_TOOL_REGION_LASSO)
    Call(m_panels.promoteToolButton, ToolVariants().regionShape == 3 ? ID_TOOL_REGION_FREE : ID_TOOL_REGION_POLYGON);
  else if (id == ID_TOOL_REGION_SHAPE)
    Call(m_panels.promoteToolButton, ToolVariants().regionShape == 2 ? ID_TOOL_REGION_CIRCLE : ID_TOOL_REGION_RECT);
  cTool* found = Find(key);
  if (!found) return;
  SwitchTo(found, key);
  // 0 records that there is no tool to return to.
  m_current->SetReturnToolId(rememberPrevious ? previous : 0);
  AfterSwitch();
}

// The pointer state goes with the switch; the tool restarts even when it stays.
void cToolSwitch::SwitchTo(cTool* tool, std::int32_t key) {
  // Copied before Deactivate runs on the old tool. The id changes last, so code called from
  // Activate still finds the former key.
  if (tool != m_current) tool->DragState() = m_current->DragState();
  m_current->Deactivate();
  m_current = tool;
  m_current->Activate();
  m_currentId = key;
}

// Makes a tool current outside the key scheme: m_currentId stays and AfterSwitch is not run. Null
// means the idle tool. Ownership is not taken, so the tool must outlive its time as the current
// one; the former tool is returned so that the caller can restore it.
cTool* cToolSwitch::SetCurrentObject(cTool* tool) {
  cTool* previous = m_current;
  cTool* next = tool ? tool : m_idle.get();
  if (next == previous) return previous;
  previous->CommitObjectDrag();
  next->DragState() = previous->DragState();
  previous->Deactivate();
  m_current = next;
  // The tool may have no map entry, in which case SetActiveSceneView has never given it the view.
  next->SetView(m_view);
  next->Activate();
  return previous;
}

// The slot depends on m_currentId, so the new key must be set before this runs. It comes first so
// that the frame already finds the right slot when told of the switch.
void cToolSwitch::AfterSwitch() {
  SelectColorSlot();
  m_frame.ToolSwitched();
  RefreshToolColor();
  m_frame.FocusMainWindow();
}

void cToolSwitch::SetActiveSceneView(cToolView* view) {
  if (view == m_view) return;
  // Transform is left while the tools still hold the old view, because SelectTool commits its
  // pending work there.
  if (m_currentId == ID_TOOL_TRANSFORM) ChangeTool(ToolVariants().transformReturnId);
  // Deactivate drops a pending content move whose pixels are already cut; record it.
  if (m_current->HasPendingAction()) m_current->CommitObjectDrag();
  m_current->Deactivate();
  m_view = view;
  // Keys that share a tool make it receive the same view more than once. The idle tool is not in
  // the map and is served separately.
  for (const auto& [key, tool] : m_map) tool->SetView(view);
  m_idle->SetView(view);
  // Without a view the current tool stays deactivated until the next view arrives.
  if (view) m_current->Activate();
}

// --- colours ---

void cToolSwitch::SelectColorSlot() {
  // Slot 0 is the foreground, 1 the background and 2 the shape colour. Tools not picked out here
  // use 0, and a brush with eraserEnd set counts as an eraser.
  static constexpr std::int32_t kShapeSlotIds[] = {1222, 1229, 1232, 33266, 33269, 33272, 33274, 33279};
  std::int32_t slot = 0;
  if (std::find(std::begin(kShapeSlotIds), std::end(kShapeSlotIds), m_currentId) != std::end(kShapeSlotIds))
    slot = 2;
  else if (m_currentId == ID_TOOL_ERASER || (m_currentId == ID_TOOL_BRUSH && ToolVariants().eraserEnd))
    slot = 1;
  ToolColors().slot = slot;
}

namespace {

// A tool's colour; the record's colour of the slot the tool stands for without it.
std::uint32_t ToolColorOr(cToolFrameHooks* hooks, bool stroke, std::uint32_t fallback) {
  // Starts as the fallback, so a tool that does not write a colour leaves that in place.
  std::uint32_t argb = fallback;
  if (hooks) hooks->GetToolColor(stroke, argb);
  return argb;
}

}  // namespace

// Shows the current tool's colour in the three pickers and only reads the colour record. Flood
// fill and spray show the brush's colour, as SetCurrentColor gives all three the same one.
void cToolSwitch::RefreshToolColor() {
  const cToolColors& colors = ToolColors();
  const std::int32_t id = m_currentId;
  const bool eraserEnd = ToolVariants().eraserEnd;
  std::uint32_t shown = 0;
  bool have = true;
  if (id == ID_TOOL_TEXT) {
    shown = ToolColorOr(Hooks(ToolKind::Text), false, colors.color[0]);
  } else if (id == ID_TOOL_ERASER || id == ID_TOOL_PATH || (id == ID_TOOL_BRUSH && eraserEnd)) {
    shown = ToolColorOr(Hooks(ToolKind::Eraser), false, colors.color[1]);
  } else if (id == ID_TOOL_BRUSH || id == ID_TOOL_FLOOD_FILL || id == ID_TOOL_SPRAY) {
    shown = ToolColorOr(Hooks(ToolKind::Brush), false, colors.color[0]);
  } else if (id == ID_TOOL_GRADATION_FILL) {
    // Without the gradation box the pickers keep what they show. The alpha is then forced to
    // opaque: 0x00336699 is shown as 0xFF336699.
    have = m_panels.gradationBoxColor && m_panels.gradationBoxColor(shown);
    shown |= 0xFF000000u;
  } else if (id == ID_TOOL_SHAPE) {
    shown = ToolColorOr(Hooks(ToolKind::Shape), false, colors.color[2]);
  } else {
    // For other tools the colour page leads, and its colour is passed on to the dialog and the
    // panel.
    have = m_panels.colorPageColor && m_panels.colorPageColor(shown);
  }
  if (!have) return;
  Call(m_panels.setColorPageColor, shown);
  Call(m_panels.setColorDialogColor, shown);
  Call(m_panels.setColorPanelColor, shown);
}

// Besides the eraser and the brush's eraser end, this covers the measure tool when it was entered
// from such a brush and will return to it.
bool cToolSwitch::BackgroundToolCurrent() const {
  const bool eraserEnd = ToolVariants().eraserEnd;
  if (m_currentId == ID_TOOL_ERASER) return true;
  if (m_currentId == ID_TOOL_BRUSH && eraserEnd) return true;
  return m_currentId == ID_TOOL_MEASURE && eraserEnd && m_current && m_current->GetReturnToolId() == ID_TOOL_BRUSH;
}

// Records the colour in the current slot, shows it in the pickers other than the sender, then
// hands it to the tools and panels of that slot. Callers that mean a particular slot must set
// ToolColors().slot first, as SwapColors does.
void cToolSwitch::SetCurrentColor(std::uint32_t argb, bool record, const void* sender, bool colorOnly, bool stroke) {
  // A pick in the floating panel belongs to the current tool, so a slot left over from PickColor
  // is dropped. While the dialog is visible the slot stays as chosen for it.
  if (IsSender(m_panels.colorPanel, sender) && !(m_panels.colorDialogVisible && m_panels.colorDialogVisible()))
    SelectColorSlot();
  cToolColors& colors = ToolColors();
  // Keeps the array index in range; the stored slot is not corrected.
  const std::int32_t slot = std::clamp(colors.slot, 0, 2);
  std::uint32_t value = argb;
  // The grey goes into its own record, so the normal colours survive quick mask.
  if (m_frame.ActiveDocumentInQuickMask()) {
    value = QuickMaskGrey(argb);
    colors.quickMask[slot] = value;
  } else {
    colors.color[slot] = value;
  }

  // A pick from the colour page is echoed to neither the page nor the dialog; one from the dialog
  // still updates the page.
  if (!IsSender(m_panels.colorPage, sender)) {
    Call(m_panels.setColorPageColor, value);
    if (!IsSender(m_panels.colorDialog, sender)) Call(m_panels.setColorDialogColor, value);
  }
  if (!IsSender(m_panels.colorPanel, sender)) Call(m_panels.setColorPanelColor, value);

  const bool onScene = m_frame.ActiveViewIsScene();
  cToolFrameHooks* current = CurrentHooks();
  const bool textCurrent = m_current && m_current == GetTool(ToolKind::Text);
  // Slot 2 is treated as the background while a background tool is current. This branch leaves the
  // selection alone.
  if (slot == 1 || (slot == 2 && BackgroundToolCurrent())) {
    Call(m_panels.paletteBackground, value);
    if (cToolFrameHooks* eraser = Hooks(ToolKind::Eraser)) eraser->SetToolColor(value, false);
    Call(m_panels.brushPageUpdate);
    Call(m_panels.gradationToolColors, colors);
    Call(m_panels.restartColorTimer);
  } else if (slot == 0) {
    Call(m_panels.paletteForeground, value);
    if (cToolFrameHooks* brush = Hooks(ToolKind::Brush)) brush->SetToolColor(value, false);
    if (cToolFrameHooks* spray = Hooks(ToolKind::Spray)) spray->SetToolColor(value, false);
    // The text keeps the colour as picked, never the quick-mask grey.
    if (cToolFrameHooks* text = Hooks(ToolKind::Text)) text->SetToolColor(argb, false);
    // These three keep their own colour and take only the new alpha: an old 0xFF102030 with a
    // value of 0x80FF0000 becomes 0x80102030.
    for (ToolKind kind : {ToolKind::CloneBrush, ToolKind::Enhance, ToolKind::Restore})
      if (cToolFrameHooks* tool = Hooks(kind)) {
        std::uint32_t old = 0;
        if (tool->GetToolColor(false, old)) tool->SetToolColor((old & 0x00FFFFFFu) | (value & 0xFF000000u), false);
      }
    Call(m_panels.brushPageUpdate);
    Call(m_panels.floodFillColor, value);
    Call(m_panels.gradationToolColors, colors);
    Call(m_panels.previewRefresh);
    Call(m_panels.restartColorTimer);
    // colorOnly changes the tools and panels but not the selected objects. The text tool again
    // gets argb, the select family the value that may be grey.
    if (!colorOnly && onScene && current) {
      if (textCurrent)
        current->RecolorSelection(argb, record, sender, stroke);
      else if (current->IsSelectFamily())
        current->RecolorSelection(value, record, sender, stroke);
    }
  } else {
    if (m_panels.regionPageVisible && m_panels.regionPageVisible()) {
      Call(m_panels.regionPreviewColor, value);
      if (cToolFrameHooks* region = Hooks(ToolKind::Region)) region->SetToolColor(value, false);
    }
    // With only the stroke panel showing, a colour goes to the stroke even if the caller did not
    // ask for it.
    const bool toStroke = stroke || (m_panels.strokePanelOnly && m_panels.strokePanelOnly());
    if (cToolFrameHooks* shape = Hooks(ToolKind::Shape)) shape->SetToolColor(value, toStroke);
    Call(m_panels.shapePanelColor, value, toStroke);
    Call(m_panels.shapePageRepaint);
    if (m_currentId == ID_TOOL_GRADATION_FILL) {
      Call(m_panels.gradationStopColor, value);
      Call(m_panels.previewRefresh);
    }
    // For the shape slot the path tool also recolours its selection, along with the text tool and
    // the select family.
    const bool pathCurrent = m_current && m_current == GetTool(ToolKind::Path);
    if (onScene && current) {
      if (textCurrent)
        current->RecolorSelection(argb, record, sender, stroke);
      else if (pathCurrent || current->IsSelectFamily())
        current->RecolorSelection(value, record, sender, stroke);
    }
  }
  Call(m_panels.previewRefresh);
}

// The slot is left changed on purpose: the dialog's picks come back later through OnPickerCommand
// and must land in the same box.
void cToolSwitch::PickColor(std::int32_t slot) {
  ToolColors().slot = slot;
  const cToolColors& colors = ToolColors();
  const std::uint32_t shown = slot == 0 ? ToolColorOr(Hooks(ToolKind::Brush), false, colors.color[0])
                                        : ToolColorOr(Hooks(ToolKind::Eraser), false, colors.color[1]);
  Call(m_panels.showColorDialog, shown);
}

// Both colours are read before either is written, as the first SetCurrentColor overwrites slot 0.
// The palette's boxes, if present, take precedence over the record. The slot is borrowed for each
// call and put back.
void cToolSwitch::SwapColors() {
  cToolColors& colors = ToolColors();
  std::uint32_t foreground = colors.color[0], background = colors.color[1];
  if (m_panels.paletteColors) m_panels.paletteColors(foreground, background);
  const std::int32_t saved = colors.slot;
  colors.slot = 0;
  SetCurrentColor(background, true, &m_frame, false, false);
  colors.slot = 1;
  SetCurrentColor(foreground, true, &m_frame, false, false);
  colors.slot = saved;
}

// Sets opaque black and opaque white through the same path as a pick, so tools and panels follow.
// The shape colour is not reset.
void cToolSwitch::ResetColors() {
  cToolColors& colors = ToolColors();
  const std::int32_t saved = colors.slot;
  colors.slot = 0;
  SetCurrentColor(0xFF000000u, true, &m_frame, false, false);
  colors.slot = 1;
  SetCurrentColor(0xFFFFFFFFu, true, &m_frame, false, false);
  colors.slot = saved;
}

// Takes over a colour as the foreground with colorOnly set, so the pickers and tools follow while
// the selection is not recoloured.
void cToolSwitch::TakeTextColor(std::uint32_t argb) {
  cToolColors& colors = ToolColors();
  const std::int32_t saved = colors.slot;
  colors.slot = 0;
  SetCurrentColor(argb, false, GetTool(ToolKind::Text), true, false);
  colors.slot = saved;
}

// False, with nothing changed, when the sender is no picker. Picks still in progress go through
// with record false, the finished one with record true.
bool cToolSwitch::OnPickerCommand(const void* picker) {
  std::uint32_t argb = 0;
  bool finished = false;
  if (!m_panels.pickerColor || !m_panels.pickerColor(picker, argb, finished)) return false;
  SetCurrentColor(argb, finished, picker, false, false);
  return true;
}

// Both tools take the mode even if no row lists it; only the combo boxes need a row. A box already
// on the row is not set again, nor is the sender's.
void cToolSwitch::SetCurrentBlendMode(std::int32_t mode, const void* sender) {
  if (cToolFrameHooks* brush = Hooks(ToolKind::Brush)) brush->SetBlendMode(mode);
  if (cToolFrameHooks* shape = Hooks(ToolKind::Shape)) shape->SetBlendMode(mode);
  const std::int32_t row = BlendCommandRow(mode);
  if (row < 0) return;
  // The order must match the page numbers blendRow and setBlendRow expect: 0 brush, 1 shape.
  const std::function<const void*()>* pages[] = {&m_panels.brushPage, &m_panels.shapePage};
  for (std::int32_t page = 0; page < 2; ++page) {
    if (IsSender(*pages[page], sender)) continue;
    const std::int32_t now = m_panels.blendRow ? m_panels.blendRow(page) : -1;
    if (now != row) Call(m_panels.setBlendRow, page, row);
  }
}

// Selected objects change only in a scene view with the text tool or a select-family tool current;
// the preview is refreshed either way.
void cToolSwitch::ApplyFontChoice(std::uint32_t mask, bool record, const void* sender) {
  cToolFrameHooks* current = CurrentHooks();
  if (current && m_frame.ActiveViewIsScene() && (current->IsSelectFamily() || m_current == GetTool(ToolKind::Text)))
    current->ApplyFontChoice(mask, record, sender);
  Call(m_panels.previewRefresh);
}

// Steps the brush of the current tool, or the plain brush when that tool has none of its own. Size
// stays within 1 to 1000 and softness within 0 to 100: size 995 with a step of 10 ends at 1000.
void cToolSwitch::AdjustBrush(std::int32_t sizeStep, std::int32_t softnessStep) {
  cToolFrameHooks* target = nullptr;
  if (m_current && m_current == GetTool(ToolKind::Spray)) {
    target = Hooks(ToolKind::Spray);
  } else {
    for (ToolKind kind : {ToolKind::Enhance, ToolKind::Restore, ToolKind::CloneBrush, ToolKind::Eraser})
      if (m_current && m_current == GetTool(kind)) target = Hooks(kind);
    if (!target) target = Hooks(ToolKind::Brush);
  }
  std::int32_t size = 0, softness = 0;
  if (!target || !target->GetBrushShape(size, softness)) return;
  // Wide arithmetic: a step near the int range must not wrap past the limits.
  size = std::int32_t(std::clamp<std::int64_t>(std::int64_t(size) + sizeStep, 1, 1000));
  softness = std::int32_t(std::clamp<std::int64_t>(std::int64_t(softness) + softnessStep, 0, 100));
  target->SetBrushShape(size, softness);
  Call(m_panels.brushPageUpdate);
  m_frame.RepaintActiveView();
}

// Looks for a target in the same order as AdjustBrush, without changing anything.
bool cToolSwitch::HasBrushTarget() const {
  if (m_current && m_current == GetTool(ToolKind::Spray)) return Hooks(ToolKind::Spray) != nullptr;
  for (ToolKind kind : {ToolKind::Enhance, ToolKind::Restore, ToolKind::CloneBrush, ToolKind::Eraser})
    if (m_current && m_current == GetTool(kind)) return Hooks(kind) != nullptr;
  return Hooks(ToolKind::Brush) != nullptr;
}

void cToolSwitch::BrushKey(bool increase, bool shift, bool control) {
  // Decreasing with shift gives -1 x 10 = -10; without shift the step is 1 either way.
  const std::int32_t step = (increase ? 1 : -1) * (shift ? 10 : 1);
  if (control)
    AdjustToolBrushValue(step);
  else
    AdjustToolBrushSize(step);
}

// --- the Shift+letter variants ---

namespace {

// The command of the next variant after the stored one; 0 when the stored value is
// none of the listed.
struct cStep {
  std::int32_t now;
  std::int32_t next;
};
// Callers read 0 as "stay as it is", so no listed step may lead to a command numbered 0.
std::int32_t NextOf(std::initializer_list<cStep> steps, std::int32_t now) {
  for (const cStep& s : steps)
    if (s.now == now) return s.next;
  return 0;
}

}  // namespace

// True means the command was a cycle command, even if the stored value had no successor and no
// tool was selected.
bool cToolSwitch::RunCycleCommand(std::int32_t command) {
  const cToolVariants& v = ToolVariants();
  std::int32_t next = 0;
  switch (command) {
    case kCycleBrushMode:
      CycleBrushMode();
      return true;
    case kCycleEnhanceMode:
      CycleEnhanceMode();
      return true;
    case kToggleLineCurve:
      ToggleLineCurve();
      return true;
    case kCycleShapeKind:
      CycleShapeKind();
      return true;
    case kCycleMeasureMode:
      next = NextOf({{0, ID_TOOL_RULER}, {1, ID_TOOL_DROPPER}}, v.measureMode);
      break;
    case kCycleLassoKind:
      // regionShape is shared by the region tools, so the lasso cycle answers only to 3 and 4, and
      // the shape cycle below only to 1 and 2.
      next = NextOf({{3, ID_TOOL_REGION_POLYGON}, {4, ID_TOOL_REGION_FREE}}, v.regionShape);
      break;
    case kCycleShapeRegion:
      next = NextOf({{1, ID_TOOL_REGION_CIRCLE}, {2, ID_TOOL_REGION_RECT}}, v.regionShape);
      break;
    case kCycleRestoreMode:
      next = NextOf({{0, ID_TOOL_RESTORE_SCRATCH_REMOVAL}, {1, ID_TOOL_RESTORE_RED_EYE_REMOVAL}}, v.restoreMode);
      break;
    default:
      return false;
  }
  if (next) SelectTool(next, false);
  return true;
}

// Runs through the shape kinds in number order, 0 to 5, and back to 0.
void cToolSwitch::CycleShapeKind() {
  const std::int32_t next = NextOf({{0, ID_TOOL_CIRCLE}, {1, ID_TOOL_ROUND_RECT}, {2, ID_TOOL_POLYGON},
                                    {3, ID_TOOL_STAR}, {4, ID_TOOL_ARROW}, {5, ID_TOOL_RECT}},
                                   ToolVariants().shapeKind);
  if (next) SelectTool(next, false);
}

// The order is not numeric: 0, 1, 5, 4, 6, 3, 2 and back to 0. A new mode needs a step into it as
// well as one out of it, or the ring breaks.
void cToolSwitch::CycleEnhanceMode() {
  const std::int32_t next =
      NextOf({{0, ID_TOOL_ENHANCE_SHARPEN}, {1, ID_TOOL_ENHANCE_DESATURATE}, {5, ID_TOOL_ENHANCE_SATURATE},
              {4, ID_TOOL_ENHANCE_SMUDGE}, {6, ID_TOOL_ENHANCE_BURN}, {3, ID_TOOL_ENHANCE_DODGE},
              {2, ID_TOOL_ENHANCE_BLUR}},
             ToolVariants().enhanceMode);
  if (next) SelectTool(next, false);
}

// The tool of the key becomes current the way the switch does it, without the
// variant step; then the follow-up of every switch. Nothing without a map entry.
void cToolSwitch::MakeCurrentDirect(std::int32_t key) {
  cTool* tool = Find(key);
  if (!tool) return;
  // Unlike SelectTool, this does not restart a tool that is already current under the key.
  if (tool != m_current || m_currentId != key) SwitchTo(tool, key);
  m_currentId = key;
  m_current->SetReturnToolId(0);
  AfterSwitch();
}

void cToolSwitch::CycleBrushMode() {
  // The first press only selects the brush in its stored mode; stepping begins with the next one.
  if (m_currentId != ID_TOOL_BRUSH) {
    SelectTool(ID_TOOL_BRUSH, false);
    return;
  }
  CommitPendingDrag();
  m_frame.InvalidateActiveView();
  cToolVariants& v = ToolVariants();
  if (v.brushStrokeMode < 0 || v.brushStrokeMode > 2) return;
  // Mode 2 gives 3 % 3 = 0, back to the draw button. The range test above keeps the index into
  // kButtons valid.
  v.brushStrokeMode = (v.brushStrokeMode + 1) % 3;
  static constexpr std::int32_t kButtons[] = {ID_TOOL_BRUSH_DRAW, ID_TOOL_BRUSH_LINE, ID_TOOL_BRUSH_CURVE};
  Call(m_panels.promoteToolButton, kButtons[v.brushStrokeMode]);
  MakeCurrentDirect(ID_TOOL_BRUSH);
}

// Only the line modes 2 and 3 toggle; with the path modes 0 and 1 nothing happens.
void cToolSwitch::ToggleLineCurve() {
  cToolVariants& v = ToolVariants();
  if (v.pathMode == 2) {
    SelectTool(ID_TOOL_CURVE, false);
    return;
  }
  if (v.pathMode != 3) return;
  CommitPendingDrag();
  m_frame.InvalidateActiveView();
  // Selecting the curve remembered the curve; going back means the line segment.
  v.pathMode = 2;
  v.lastLineMode = 2;
  Call(m_panels.promoteToolButton, ID_TOOL_LINE);
  MakeCurrentDirect(ID_TOOL_LINE);
}

// Saves the hierarchy source for EnterWorkspace to restore, so it must run while the old
// workspace's source is still in place. Bit 8 stands for editing and wins over bit 2, browsing.
void cToolSwitch::LeaveWorkspace(std::uint32_t present) {
  if (!m_panels.hierarchySource) return;
  if (present & 8)
    m_editingSource = m_panels.hierarchySource();
  else if (present & 2)
    m_browsingSource = m_panels.hierarchySource();
}

void cToolSwitch::EnterWorkspace(std::uint32_t modeBits) {
  // -1 leaves the readouts to the workspace's frame (home, viewer).
  std::int32_t status = -1;
  // The first matching bit decides, in the order 8, 2, 16, 32. Only editing and browsing have a
  // saved source to bring back.
  if (modeBits & 8) {
    Call(m_panels.setHierarchySource, m_editingSource);
    status = 1;
  } else if (modeBits & 2) {
    Call(m_panels.setHierarchySource, m_browsingSource);
    status = 3;
  } else if (modeBits & 16) {
    status = 4;
  } else if (modeBits & 32) {
    // Screen capture has no picture of its own: the status text alone, as at home.
    status = 0;
  }
  if (status >= 0) Call(m_panels.statusMode, status);
}

bool cToolSwitch::ShowFilterListPage(cLayoutSettings* layout) {
  ChangeTool(ID_FILTER_LIST);
  cPoint size;
  // The size is read and stored before the filter list page appears, since that changes the page
  // kind it is filed under. Kind 4 goes to the edit size, which is then also the size the new page
  // gets.
  const bool haveBar = m_panels.attrBarSize && m_panels.attrBarSize(size);
  if (layout && haveBar) {
    const std::int32_t kind = m_panels.attrPageKind ? m_panels.attrPageKind() : -1;
    if (kind == 1)
      layout->toolAttrWidthForBrowseAndView = size;
    else if (kind >= 2 && kind <= 6)
      layout->toolAttrWidthForEdit = size;
    else if (kind >= 7 && kind <= 9)
      layout->toolAttrWidthForBatch = size;
  }
  if (!m_panels.showFilterListPage) return false;
  // Without layout settings the bar keeps its present size.
  const cPoint edit = layout ? layout->toolAttrWidthForEdit : size;
  m_panels.showFilterListPage(edit);
  return true;
}

// Only the brush cycle depends on its tool being in the map; other commands count as available.
bool cToolSwitch::CycleAvailable(std::int32_t command) const {
  return command != kCycleBrushMode || Find(ID_TOOL_BRUSH) != nullptr;
}
