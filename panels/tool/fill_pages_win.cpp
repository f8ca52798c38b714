/*
 * Connects the option pages of the two fill tools to the tools that FillPageHooks supplies. The
 * flood fill page writes its tolerance and blend mode straight into the tool. The gradation page
 * binds to the tool's fill, and its reports climb the parent windows to the tool panel, which
 * stores blend mode and opacity and refreshes the preview.
 */
#include <windows.h>

#include <algorithm>

#include "editor/tools/fill_tools.h"
#include "editor/tools/tool_registry.h"
#include "panels/colour/colour_host.h"
#include "panels/colour/tool_colour_page.h"
#include "panels/tool/fill_pages.h"
#include "panels/tool/tool_panel.h"
#include "resources/resource_ids.h"

// The one shared object is made at the first call, and its hooks are empty until the program sets
// them.
cFillPageHooks& FillPageHooks() {
  static cFillPageHooks hooks;
  return hooks;
}

namespace {

constexpr std::uint32_t kEditChange = 0x300;

cFloodFillTool* FloodFill() { return FillPageHooks().floodFillTool ? FillPageHooks().floodFillTool() : nullptr; }
cGradationFillTool* GradationFill() {
  return FillPageHooks().gradationFillTool ? FillPageHooks().gradationFillTool() : nullptr;
}

}  // namespace

// ---------------- flood fill ----------------

cFloodFillToolDialog::cFloodFillToolDialog(cToolPanel* panel) : cToolPage(IDD_TOOL_FLOOD_FILL), m_panel(panel) {}

cFloodFillToolDialog::~cFloodFillToolDialog() = default;

void cFloodFillToolDialog::CreateRows() {
  CreateLabeledPropertyRow(color, IDS_COLOR_, IDC_COLOR, 3, this);
  tolerance.Create(IDS_TOLERANCE_, kToleranceBox, 0, Window::kNumberSpin | Window::kNumberSlider, this);
  CreateBlendModeRow(blend, 0, this);
  ModifyStyle(0, WS_CLIPCHILDREN);
}

// Without a tool the tolerance box starts at 16, and without the colour host's hook the colour
// comes from the first tool colour.
void cFloodFillToolDialog::InitValues() {
  const std::uint32_t foreground =
      ColourHost().currentBrushColor ? ColourHost().currentBrushColor() : ToolColors().color[0];
  color.box.SetColor(foreground);
  const cFloodFillTool* tool = FloodFill();
  tolerance.box.SetRangeAndValue(0, kFloodFillToleranceMax, FloodFillToleranceOf(tool ? tool->m_tolerance : 16));
  // The blending mode is not kept between runs: Normal at every start.
  if (blend.combo.GetHandle() && blend.combo.GetCurSel() != 0) blend.combo.SetCurSel(0);
  if (cFloodFillTool* t = FloodFill()) t->m_blendMode = 0;
}

void cFloodFillToolDialog::SetColor(std::uint32_t argb) {
  if (color.box.GetHandle()) color.box.SetColor(argb);
}

bool cFloodFillToolDialog::OnPageCommand(std::uint32_t id, std::uint32_t code) {
  if (id == IDC_BLEND && code == 0) {
    if (cFloodFillTool* tool = FloodFill()) tool->m_blendMode = blend.combo.GetSelectedMode();
    return true;
  }
  if (id == IDC_COLOR && code == 2) {
    // The tool colour page's road: the page shows it, the frame stores it in the
    // colour record's current slot.
    auto* page = m_panel ? dynamic_cast<cToolColorDialog*>(m_panel->GetPage(kPageToolColor)) : nullptr;
    // The page may be null or have no window yet; the colour is still passed to the host, with
    // false for the secondary flag when there is no page.
    if (page && static_cast<cToolPage*>(page) != this && page->GetHandle()) page->SetColor(color.box.color);
    if (ColourHost().setCurrentColor)
      ColourHost().setCurrentColor(color.box.color, true, page, false, page ? page->GetSecondary() : false);
    return true;
  }
  if (id == kToleranceBox && code == kEditChange) {
    // The typed value is limited again before it is stored, so the tool stays within 0 to 255
    // whatever the box holds.
    if (cFloodFillTool* tool = FloodFill()) tool->m_tolerance = FloodFillToleranceOf(tolerance.box.intValue);
    return true;
  }
  return false;
}

// ---------------- gradation fill ----------------

cGradationFillToolDialog::cGradationFillToolDialog() : cGradationFillPanel(IDD_TOOL_GRADATION_FILL) {}

cGradationFillToolDialog::~cGradationFillToolDialog() = default;

void cGradationFillToolDialog::InitValues() {
  cGradationFillPanel::InitValues();
  BindTool(GradationFill());
}

void cGradationFillToolDialog::UpdateValues() { BindTool(GradationFill()); }

// Does nothing until the page has a window, so an early call is made good by a later UpdateValues.
// Since the same fill is not bound twice, a blend mode or opacity changed in the tool alone is not
// shown by another call.
void cGradationFillToolDialog::BindTool(cGradationFillTool* tool) {
  if (tool == nullptr || GetFill() == &tool->m_fill || !m_handle) return;
  if (blend.combo.GetHandle()) SelectBlendMode(blend.combo, tool->m_blendMode);
  m_quiet = true;
  if (fillOpacity.box.GetHandle()) fillOpacity.box.SetValue(std::clamp<int>(tool->m_opacity, 1, 255), false);
  m_quiet = false;
  SetFill(&tool->m_fill);
  type.Check(tool->m_fill.Type);
}

// The tool panel need not be the direct parent, so the search goes up window by window and stops
// at the first one that is a cToolPanel. If none is found the report is dropped.
void cGradationFillToolDialog::NotifyOwner(std::int32_t code) {
  for (HWND w = m_handle ? GetParent(m_handle) : nullptr; w; w = GetParent(w)) {
    if (auto* panel = dynamic_cast<cToolPanel*>(Window::cWindow::FromHandle(w))) {
      panel->OnGradationFillCommand(code, *this);
      return;
    }
  }
}

// Kind 2 stores the blend mode and kind 3 the opacity, limited to 1 to 255 so that it fits the
// byte. Kinds other than 2 also refresh the preview.
void cToolPanel::OnGradationFillCommand(std::int32_t kind, cGradationFillPanel& page) {
  cGradationFillTool* tool = GradationFill();
  if (tool == nullptr) return;
  if (kind == 2) tool->m_blendMode = page.blend.combo.GetHandle() ? page.blend.combo.GetSelectedMode() : 0;
  if (kind == 3) tool->m_opacity = std::uint8_t(std::clamp(page.fillOpacity.box.intValue, 1, 255));
  if (kind != 2 && m_preview && m_preview->PartWindow().GetHandle()) m_preview->RefreshPart();
}
