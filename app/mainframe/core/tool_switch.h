#pragma once
// The main frame's tool and colour model, platform-free: the tool objects the frame
// owns (one per registered kind, editor/tools/tool_registry.h), the map from tool
// command ids to them, switching by command id (variants write their sub-mode into
// cToolVariants first), the tools' view, the colour slot and where a colour change
// goes (cToolPanels hooks, the tool objects' cToolFrameHooks), the brush keys and
// the Shift+letter variant cycles. The frame gives it what lies outside through
// cToolSwitchFrame. Main thread only.
#include <cstdint>
#include <map>
#include <memory>

#include "app/mainframe/core/tool_panels.h"
#include "editor/tools/tool_registry.h"
#include "frame/frame_states.h"

class cMvDoc;
struct cLayoutSettings;
class cTool;
class cToolView;

// The row of a blend mode in kBlendCommandTable (editor/doc_command_hooks.h), which
// is also the item index of every blend-mode combo box; -1 when it has none.
std::int32_t BlendCommandRow(std::int32_t mode);

// The Shift+letter commands of the editing keys.
constexpr std::int32_t kCycleBrushMode = 33257, kCycleEnhanceMode = 33260, kToggleLineCurve = 33265,
                       kCycleMeasureMode = 33267, kCycleLassoKind = 33271, kCycleShapeRegion = 33273,
                       kCycleRestoreMode = 33276, kCycleShapeKind = 33278;
// The commands pickers send the frame with their colour.
constexpr std::int32_t kColorDialogPicked = 1977, kToolColorPicked = 36982;
// The document-change hint of a tool switch.
constexpr std::uint32_t kHintToolChanged = 0x1000;

// The tool kind a map key leads to; Count for an id outside the map.
ToolKind ToolKindOfKey(std::int32_t key);
// The map key a requested command id switches to (the variants' key, else itself).
std::int32_t ToolMapKeyOf(std::int32_t command);
// True when the transform tool may start on the document (floating picture or
// region, a selection whose last object is not a group).
bool TransformToolAllowed(cMvDoc* document);

// What the switch asks of the frame around it; every default does nothing.
class cToolSwitchFrame {
 public:
  virtual ~cToolSwitchFrame() = default;
  // The main window takes the focus unless the active scene view has it.
  virtual void FocusUnlessViewFocused() {}
  // The active scene view repaints without erasing (the old tool's overlay goes).
  virtual void InvalidateActiveView() {}
  // The active scene view repaints now (the brush outline follows).
  virtual void RepaintActiveView() {}
  // Around a switch: the active scene view's whole repaints held, then made only when
  // the switch changes what is drawn over the picture.
  virtual void HoldViewRepaints() {}
  virtual void ReleaseViewRepaints() {}
  // After a switch: the main tool bar for the active child, the command states and
  // the broadcast of kHintToolChanged for the active document from the frame.
  virtual void ToolSwitched() {}
  virtual void FocusMainWindow() {}
  virtual bool ActiveDocumentInQuickMask() { return false; }
  // The active MDI child shows a scene view (colours then reach the selection).
  virtual bool ActiveViewIsScene() { return false; }
};

class cToolSwitch {
 public:
  cToolSwitch(cToolSwitchFrame& frame, cToolPanels& panels);
  ~cToolSwitch();
  cToolSwitch(const cToolSwitch&) = delete;
  cToolSwitch& operator=(const cToolSwitch&) = delete;

  // One object of every kind that has a maker, and the map over them. The current
  // tool is the select tool (the idle base tool without one), the current id -1.
  void MakeTools();
  // Puts an object in place of a kind (null removes it); the map follows.
  void InstallTool(ToolKind kind, std::unique_ptr<cTool> tool);
  cTool* GetTool(ToolKind kind) const;
  // The tool of a map key; null without an entry.
  cTool* Find(std::int32_t key) const;
  const std::map<std::int32_t, cTool*>& Map() const { return m_map; }
  // True when the command would switch (its map key has an entry).
  bool CanSelect(std::int32_t command) const { return Find(ToolMapKeyOf(command)) != nullptr; }
  cTool* Current() const { return m_current; }
  // Makes an object current outside the map (a test's recording tool; null: the idle
  // base tool) on the tools' view, the way a switch does; the current id stays. The
  // tool that was current.
  cTool* SetCurrentObject(cTool* tool);
  std::int32_t CurrentId() const { return m_currentId; }
  cToolVariants& Variants() { return ToolVariants(); }
  cToolColors& Colors() { return ToolColors(); }
  // The modes the command states show.
  cToolModes Modes() const;

  // --- switching ---
  bool ChangeTool(std::int32_t id);
  void SelectTool(std::int32_t id, bool rememberPrevious);
  // The view every tool works on (null: none). A pending content move of the current
  // tool is committed first, so that its cut stays undoable.
  void SetActiveSceneView(cToolView* view);
  cToolView* ActiveView() const { return m_view; }

  // --- colours ---
  void SelectColorSlot();
  void RefreshToolColor();
  void SetCurrentColor(std::uint32_t argb, bool record, const void* sender, bool colorOnly, bool stroke);
  void PickForegroundColor() { PickColor(0); }
  void PickBackgroundColor() { PickColor(1); }
  void SwapColors();
  void ResetColors();
  // The text the caret stands in shows its colour as the foreground: it becomes the
  // foreground of every tool (colour only, unrecorded), so that the palette never shows
  // a colour the brush does not paint. The current slot stays.
  void TakeTextColor(std::uint32_t argb);
  void SetCurrentBlendMode(std::int32_t mode, const void* sender);
  void ApplyFontChoice(std::uint32_t mask, bool record, const void* sender);
  void AdjustToolBrushSize(std::int32_t step) { AdjustBrush(step, 0); }
  void AdjustToolBrushValue(std::int32_t step) { AdjustBrush(0, step); }
  // ID_BRUSH_INCREASE / DECREASE with the keys held: size by 1 (10 with Shift),
  // softness instead with Ctrl.
  void BrushKey(bool increase, bool shift, bool control);
  // True when the brush keys have a brush to change (the current tool's or the brush tool's).
  bool HasBrushTarget() const;
  // The colour a picker window sent with 1977 or 36982; false when it is no picker.
  bool OnPickerCommand(const void* picker);

  // --- the workspace of the active child frame (mode bits 1 home, 2 browse, 4 view,
  // 8 editing, 16 batch, 32 capture): leaving the present one remembers the
  // hierarchy bar's source of editing or browsing; entering gives it back and sets
  // the status readout's mode. The frame sets its layout mode in between. ---
  void LeaveWorkspace(std::uint32_t present);
  void EnterWorkspace(std::uint32_t modeBits);

  // --- the Shift+letter variant commands; false for other ids ---
  bool RunCycleCommand(std::int32_t command);
  // False when the command can do nothing (Shift+B without a brush tool).
  bool CycleAvailable(std::int32_t command) const;
  void CycleBrushMode();
  void CycleEnhanceMode();
  void ToggleLineCurve();
  void CycleShapeKind();

  // ID_FILTER_LIST: the filter tool, the attribute bar's present size stored in the
  // layout block by its page kind, then the bar's filter list page at the stored
  // edit size. True when the frame should lay itself out.
  bool ShowFilterListPage(cLayoutSettings* layout);

 private:
  void RebuildMap();
  void SwitchTo(cTool* tool, std::int32_t key);
  void AfterSwitch();
  void MakeCurrentDirect(std::int32_t key);
  void PickColor(std::int32_t slot);
  void AdjustBrush(std::int32_t sizeStep, std::int32_t softnessStep);
  cToolFrameHooks* Hooks(ToolKind kind) const;
  cToolFrameHooks* CurrentHooks() const;
  bool BackgroundToolCurrent() const;
  void CommitPendingDrag();

  cToolSwitchFrame& m_frame;
  cToolPanels& m_panels;
  std::unique_ptr<cTool> m_idle;
  std::unique_ptr<cTool> m_tools[std::size_t(ToolKind::Count)];
  std::map<std::int32_t, cTool*> m_map;
  cTool* m_current = nullptr;
  std::int32_t m_currentId = -1;
  cToolView* m_view = nullptr;
  std::int32_t m_editingSource = 0;
  std::int32_t m_browsingSource = 1;
};
