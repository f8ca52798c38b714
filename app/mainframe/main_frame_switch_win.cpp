// The main frame's tools and current colours: the switch model (core/tool_switch.h)
// over the tool objects the registered makers give, with the window side it needs
// (focus, repaint, the tool bar and the broadcast), the frame's colour and variant
// commands, the workspace switch and the filter list page.
#include <windows.h>

#include "app/core/tool_block_settings.h"
#include "app/mainframe/core/tool_switch.h"
#include "app/mainframe/main_frame.h"
#include "app/mv_app.h"
#include "app/tool_panels.h"
#include "app/view_frame_wiring.h"
#include "editor/doc.h"
#include "editor/scene_frame.h"
#include "editor/tools/tool.h"
#include "editor/view/scene_view.h"
#include "resources/resource_ids.h"
#include "settings/program_settings.h"

namespace {

// Gives the tool switch its hands on the windows: focus, repaints and the refresh of the bars. It
// keeps no view of its own except during a hold; otherwise it asks the frame's switch for the
// active view at each call, so a change of view needs no notice here.
class cFrameSwitchSide : public cToolSwitchFrame {
 public:
  explicit cFrameSwitchSide(cMainFrame& frame) : m_frame(frame) {}
  cToolView* View() const { return m_frame.GetToolSwitch().ActiveView(); }
  // Null both when no view is active and when the active view has no tool window, so callers test
  // one handle only.
  HWND ViewHandle() const {
    Window::cWindow* window = View() ? View()->GetToolWindow() : nullptr;
    return window ? window->GetHandle() : nullptr;
  }
  void FocusUnlessViewFocused() override {
    const HWND view = ViewHandle();
    // With no view window the main window takes the focus whatever holds it now; with one, only
    // when the focus is elsewhere.
    if (m_frame.GetHandle() && (!view || GetFocus() != view)) SetFocus(m_frame.GetHandle());
  }
  void InvalidateActiveView() override {
    if (cToolView* view = View()) view->InvalidateToolWindow(nullptr, false);
  }
  void RepaintActiveView() override {
    if (cToolView* view = View()) {
      view->InvalidateToolWindow(nullptr, false);
      view->UpdateToolWindow();
    }
  }
  void HoldViewRepaints() override {
    // Holds nest: only the outermost one, which takes the count from 0 to 1, reaches the view. The
    // count rises even when there is no view to hold, so each hold still pairs with one release.
    if (m_heldViews++ > 0) return;
    m_heldView = dynamic_cast<cMvSceneView*>(View());
    // The handle is kept beside the pointer because the view may be destroyed during the hold. The
    // release tests the handle first and compares the pointer without reading through it.
    m_heldHandle = m_heldView ? m_heldView->GetHandle() : nullptr;
    if (m_heldView) m_heldView->HoldToolRepaints();
  }
  void ReleaseViewRepaints() override {
    // A release without a hold is ignored. After two holds the first release takes the count from
    // 2 to 1 and returns; the second takes it to 0 and lets the view go.
    if (m_heldViews == 0 || --m_heldViews > 0) return;
    // The view held is released, still there.
    if (m_heldView && m_heldHandle && IsWindow(m_heldHandle) && Window::cWindow::FromHandle(m_heldHandle) == m_heldView)
      m_heldView->ReleaseToolRepaints();
    // Cleared after the last release, so a later hold starts from the view that is active then.
    m_heldView = nullptr;
    m_heldHandle = nullptr;
  }
  void ToolSwitched() override {
    if (!m_frame.GetHandle()) return;
    cHookClock all(kClockSwitch);
    // The tool bar, the options bar and the document's panels each ask for the states.
    cMainFrame::cCommandStateBatch states(m_frame);
    {
      // The block ends this clock before the command update, so it times the tool bar alone while
      // the outer clock runs to the end of the method.
      cHookClock clock(kClockSwitchToolBar);
      m_frame.RebuildMainToolBar(m_frame.GetActiveChildWindow());
    }
    // Comes after the rebuild, so that the states are given to the new tool bar and not to the one
    // it replaces.
    m_frame.UpdateCommandUI(&m_frame);
    m_frame.OnDocumentUpdate(m_frame.GetActiveDocument(), &m_frame, kHintToolChanged, nullptr);
  }
  void FocusMainWindow() override {
    if (!m_frame.GetHandle()) return;
    // The main window hands the focus to the active child and the child to its view: with
    // the view focused already, that round trip is three focus changes (7-8 ms a tool
    // switch under Wine) and ends where it began. The view does its own part of it in place.
    auto* child = dynamic_cast<cMvSceneFrame*>(m_frame.GetActiveChildWindow());
    // Null when the active child is not a scene frame; the focus then goes to the main window
    // below.
    cMvSceneView* view = child ? child->GetView() : nullptr;
    if (view && view->GetHandle() && GetFocus() == view->GetHandle()) {
      view->TakeFocusAgain(child);
      return;
    }
    SetFocus(m_frame.GetHandle());
  }
  bool ActiveDocumentInQuickMask() override {
    cMvDoc* document = m_frame.GetActiveDocument();
    return document && document->IsQuickMaskMode();
  }
  bool ActiveViewIsScene() override { return View() != nullptr; }

 private:
  cMainFrame& m_frame;
  // The depth of nested holds, not a number of views: one view at most is held at a time.
  int m_heldViews = 0;
  // The view that was active at the outermost hold. The release goes to this one even if another
  // view has become active since.
  cMvSceneView* m_heldView = nullptr;
  HWND m_heldHandle = nullptr;
};

// Picks the settings' current layout. A negative index, one past the end or an empty slot falls
// back to layout7: with three layouts, index 3 does so. Null comes back only when there is no
// application. The pointer leads into the settings themselves, not to a copy.
cLayoutSettings* ActiveLayout() {
  cMvApp* app = GetMvApp();
  if (!app) return nullptr;
  cProgramSettings& s = app->GetSettings();
  if (s.currentLayout >= 0 && std::size_t(s.currentLayout) < s.layouts.size() && s.layouts[s.currentLayout])
    return s.layouts[s.currentLayout].get();
  return &s.layout7;
}

}  // namespace

// One set for the whole process, made at the first call, so hooks can be filled in before the tool
// switch is connected.
cMainFrame::cToolPanels& cMainFrame::ToolPanels() {
  static cToolPanels panels;
  return panels;
}

// Builds the switch once; a second call changes nothing. Until it has run, the tool getters answer
// null or -1 and the commands that go through the switch do nothing.
void cMainFrame::ConnectToolSwitch() {
  if (m_toolSwitch) return;
  auto side = std::make_shared<cFrameSwitchSide>(*this);
  // The switch receives the side by reference, and the local pointer ends with this method, so the
  // member has to keep the side alive for as long as the switch is used.
  m_toolSwitchFrame = side;
  m_toolSwitch = std::make_unique<cToolSwitch>(*side, ToolPanels());
  // Called only once m_toolSwitch is set, because the side finds the active view through the
  // frame's switch and may be asked while the tools are made.
  m_toolSwitch->MakeTools();
  // The hook captures this frame and reads the switch without a test, so it may run only while
  // both exist.
  Seams().toolModes = [this] { return m_toolSwitch->Modes(); };
  // The stored settings go into the tool objects, so they are read after MakeTools. Without an
  // application the tools keep the values they were made with.
  if (cMvApp* app = GetMvApp())
    ReadToolBlockSettings(app->GetSettingsStore(), GetTool(ToolKind::Region), GetTool(ToolKind::FloodFill),
                          GetTool(ToolKind::GradationFill));
}

std::int32_t cMainFrame::GetCurrentToolId() const { return m_toolSwitch ? m_toolSwitch->CurrentId() : -1; }
cTool* cMainFrame::GetTool(ToolKind kind) const { return m_toolSwitch ? m_toolSwitch->GetTool(kind) : nullptr; }
cTool* cMainFrame::GetCurrentTool() const { return m_toolSwitch ? m_toolSwitch->Current() : nullptr; }

// Ownership passes in with the call: before ConnectToolSwitch there is nobody to take the tool,
// and it is destroyed on return.
void cMainFrame::InstallTool(ToolKind kind, std::unique_ptr<cTool> tool) {
  if (m_toolSwitch) m_toolSwitch->InstallTool(kind, std::move(tool));
}

// Without a switch the answer is true, and the tool command handlers pass that answer on as their
// own result.
bool cMainFrame::ChangeTool(std::int32_t id) { return !m_toolSwitch || m_toolSwitch->ChangeTool(id); }

void cMainFrame::SelectTool(std::int32_t id, bool rememberPrevious) {
  if (m_toolSwitch) m_toolSwitch->SelectTool(id, rememberPrevious);
}

void cMainFrame::SetActiveSceneView(cMvSceneView* view) {
  if (m_toolSwitch) m_toolSwitch->SetActiveSceneView(view);
}

void cMainFrame::SwitchWorkspace(std::uint32_t modeBits) {
  // Read before SetLayoutMode replaces it: the switch leaves the old mode while it is still set
  // and enters the new one once it is in force. The hook comes last and gets both modes.
  const std::uint32_t leaving = GetLayoutMode();
  if (m_toolSwitch) m_toolSwitch->LeaveWorkspace(leaving);
  SetLayoutMode(modeBits);
  if (m_toolSwitch) m_toolSwitch->EnterWorkspace(modeBits);
  if (DocumentPanels().workspaceSwitched) DocumentPanels().workspaceSwitched(leaving, modeBits);
}

void cMainFrame::SelectColorSlot() {
  if (m_toolSwitch) m_toolSwitch->SelectColorSlot();
}
void cMainFrame::RefreshToolColor() {
  if (m_toolSwitch) m_toolSwitch->RefreshToolColor();
}
void cMainFrame::SetCurrentColor(std::uint32_t argb, bool record, const void* sender, bool colorOnly, bool stroke) {
  if (m_toolSwitch) m_toolSwitch->SetCurrentColor(argb, record, sender, colorOnly, stroke);
}
void cMainFrame::PickForegroundColor() {
  if (m_toolSwitch) m_toolSwitch->PickForegroundColor();
}
void cMainFrame::PickBackgroundColor() {
  if (m_toolSwitch) m_toolSwitch->PickBackgroundColor();
}
void cMainFrame::SwapColors() {
  if (m_toolSwitch) m_toolSwitch->SwapColors();
}
void cMainFrame::ResetColors() {
  if (m_toolSwitch) m_toolSwitch->ResetColors();
}
void cMainFrame::SetCurrentBlendMode(std::int32_t mode, const void* sender) {
  if (m_toolSwitch) m_toolSwitch->SetCurrentBlendMode(mode, sender);
}
void cMainFrame::ApplyFontChoice(std::uint32_t mask, bool record, const void* sender) {
  if (m_toolSwitch) m_toolSwitch->ApplyFontChoice(mask, record, sender);
}
void cMainFrame::AdjustToolBrushSize(std::int32_t step) {
  if (m_toolSwitch) m_toolSwitch->AdjustToolBrushSize(step);
}
void cMainFrame::AdjustToolBrushValue(std::int32_t step) {
  if (m_toolSwitch) m_toolSwitch->AdjustToolBrushValue(step);
}
void cMainFrame::CycleBrushMode() {
  if (m_toolSwitch) m_toolSwitch->CycleBrushMode();
}
void cMainFrame::CycleEnhanceMode() {
  if (m_toolSwitch) m_toolSwitch->CycleEnhanceMode();
}
void cMainFrame::ToggleLineCurve() {
  if (m_toolSwitch) m_toolSwitch->ToggleLineCurve();
}
void cMainFrame::CycleShapeKind() {
  if (m_toolSwitch) m_toolSwitch->CycleShapeKind();
}

void cMainFrame::ShowFilterListPage() {
  // The layout is computed again only when the switch reports true. ActiveLayout may hand it null.
  if (m_toolSwitch && m_toolSwitch->ShowFilterListPage(ActiveLayout())) RecalcLayout();
}

// The tool, colour and variant commands; their states say grey while what they act
// on is not there.
void cMainFrame::RegisterToolCommands() {
  using W = Window::cWindow;
  std::size_t count = 0;
  const std::uint32_t* tools = ToolSwitchCommands(count);
  // One handler serves the whole table, since the command id is itself the tool id that ChangeTool
  // takes.
  for (std::size_t i = 0; i < count; ++i)
    m_commands.Register(tools[i], [this](std::uint32_t id, std::uint32_t, W*) {
      // The route refreshes the states after the command.
      cCommandStateBatch states(*this, true);
      return ChangeTool(std::int32_t(id));
    }, nullptr);
  m_commands.Register(ID_BROWSE, [this](std::uint32_t, std::uint32_t, W*) {
    // The browse command's id differs from the tool's, so it is translated here; ToolCommandState
    // makes the same translation for the grey state.
    SelectTool(ID_TOOL_BROWSE);
    return true;
  }, nullptr);
  m_commands.Register(ID_FILTER_LIST, [this](std::uint32_t, std::uint32_t, W*) {
    ShowFilterListPage();
    // The page is shown first, so that there is a list to take the focus.
    FocusProgramFilterList();
    return true;
  }, nullptr);
  m_commands.Register(ID_COLOR_PICK, [this](std::uint32_t, std::uint32_t, W*) {
    PickForegroundColor();
    return true;
  }, nullptr);
  m_commands.Register(ID_BACKGROUND_COLOR_PICK, [this](std::uint32_t, std::uint32_t, W*) {
    PickBackgroundColor();
    return true;
  }, nullptr);
  m_commands.Register(ID_EDIT_SWITCHCOLOR, [this](std::uint32_t, std::uint32_t, W*) {
    SwapColors();
    return true;
  }, nullptr);
  m_commands.Register(ID_EDIT_DEFAULTCOLOR, [this](std::uint32_t, std::uint32_t, W*) {
    ResetColors();
    return true;
  }, nullptr);
  for (const std::uint32_t id : {std::uint32_t(ID_BRUSH_INCREASE), std::uint32_t(ID_BRUSH_DECREASE)})
    m_commands.Register(id, [this](std::uint32_t command, std::uint32_t, W*) {
      // The id gives the direction, and Shift and Ctrl are read as the command runs; GetKeyState
      // is negative while a key is down. The command counts as handled even without a switch.
      if (m_toolSwitch)
        m_toolSwitch->BrushKey(command == ID_BRUSH_INCREASE, GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0);
      return true;
    }, nullptr);
  for (const std::int32_t id : {kColorDialogPicked, kToolColorPicked})
    m_commands.Register(std::uint32_t(id), [this](std::uint32_t, std::uint32_t code, W* sender) {
      // A colour page sends 36982 with notification 0 only.
      return code == 0 && m_toolSwitch && m_toolSwitch->OnPickerCommand(sender);
    }, nullptr);
  for (const std::int32_t id : {kCycleBrushMode, kCycleEnhanceMode, kToggleLineCurve, kCycleMeasureMode,
                                kCycleLassoKind, kCycleShapeRegion, kCycleRestoreMode, kCycleShapeKind})
    m_commands.Register(std::uint32_t(id), [this](std::uint32_t command, std::uint32_t, W*) {
      return m_toolSwitch && m_toolSwitch->RunCycleCommand(std::int32_t(command));
    }, [this](Window::cControlModifier& m) {
      // Unlike the commands above, which register no state callback, these set their state both
      // ways: available enables the item, anything else greys it.
      m.Enable(m_toolSwitch && m_toolSwitch->CycleAvailable(std::int32_t(m.id)));
      return true;
    });
}

// A tool command is grey while its tool is missing; the colour and brush commands
// while what they reach is missing. Other ids: false (the table answers them).
bool cMainFrame::ToolCommandState(Window::cControlModifier& m) {
  // Without a switch no id is judged here, and the caller gets false.
  if (!m_toolSwitch) return false;
  const cToolPanels& panels = ToolPanels();
  bool enabled = true;
  std::size_t count = 0;
  const std::uint32_t* tools = ToolSwitchCommands(count);
  if (std::find(tools, tools + count, m.id) != tools + count || m.id == ID_BROWSE) {
    // Browse is asked about under the tool's id, the others under their own.
    enabled = m_toolSwitch->CanSelect(m.id == ID_BROWSE ? ID_TOOL_BROWSE : std::int32_t(m.id));
  } else if (m.id == ID_FILTER_LIST) {
    // Either way of reaching the filter list is enough: a tool that can be selected or a hook that
    // shows the page.
    enabled = m_toolSwitch->CanSelect(ID_FILTER_LIST) || bool(panels.showFilterListPage);
  } else if (m.id == ID_COLOR_PICK || m.id == ID_BACKGROUND_COLOR_PICK) {
    enabled = bool(panels.showColorDialog);
  } else if (m.id == ID_BRUSH_INCREASE || m.id == ID_BRUSH_DECREASE) {
    enabled = m_toolSwitch->HasBrushTarget();
  } else {
    return false;
  }
  // True means that the command was greyed here. An enabled command returns false just like an
  // unknown id, so this method can only take a command away, never force it on.
  if (enabled) return false;
  m.Enable(false);
  return true;
}
