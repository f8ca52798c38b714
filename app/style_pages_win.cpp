#include <windows.h>

#include "app/style_pages.h"

#include <memory>

#include "app/mainframe/main_frame.h"
#include "editor/tools/fill_tools.h"
#include "panels/gradation/gradation_panel.h"
#include "panels/styles/style_pages.h"
#include "panels/tool/tool_page_registry.h"
#include "panels/tool/tool_panel.h"
#include "resources/resource_ids.h"

namespace {

// The gradation fill tool's page: the fill panel bound to the tool's fill, blending
// mode and opacity.
class cToolGradationFillPage : public cGradationFillPanel {
 public:
  explicit cToolGradationFillPage(cMainFrame& frame) : cGradationFillPanel(IDD_TOOL_GRADATION_FILL), m_frame(frame) {}

  cGradationFillTool* Tool() const { return dynamic_cast<cGradationFillTool*>(m_frame.GetTool(ToolKind::GradationFill)); }

  void InitValues() override {
    cGradationFillPanel::InitValues();
    UpdateValues();
  }
  // Binds to the tool once; a second bind to the same fill changes nothing.
  void UpdateValues() override {
    cGradationFillTool* tool = Tool();
    if (!tool || GetFill() == &tool->m_fill) return;
    if (blend.combo.GetHandle()) SelectBlendMode(blend.combo, tool->m_blendMode);
    m_quiet = true;
    if (fillOpacity.box.GetHandle()) fillOpacity.box.SetValue(std::max<int>(1, tool->m_opacity), false);
    m_quiet = false;
    SetFill(&tool->m_fill);
  }

 protected:
  void NotifyOwner(std::int32_t code) override {
    cGradationFillTool* tool = Tool();
    if (!tool) return;
    if (code == 2) tool->m_blendMode = blend.combo.GetHandle() ? blend.combo.GetSelectedMode() : 0;
    if (code == 3) tool->m_opacity = std::uint8_t(std::clamp(fillOpacity.box.intValue, 1, 255));
    if (code != 2 && cMainFrame::ToolPanels().previewRefresh) cMainFrame::ToolPanels().previewRefresh();
  }

 private:
  cMainFrame& m_frame;
};

cToolGradationFillPage* g_gradationPage = nullptr;

}  // namespace

void InstallStylePages(cMainFrame& frame) {
  RegisterStylePages();
  RegisterToolPageMaker(kPageGradationFill, [&frame](cToolPanel&) {
    auto page = std::make_unique<cToolGradationFillPage>(frame);
    g_gradationPage = page.get();
    return std::unique_ptr<cToolPage>(std::move(page));
  });
  ToolPanelHooks().applyStyleChange = [&frame](const cStyleChange& change, const void* sender) {
    frame.ApplyStyleChangeToSelection(change, sender);
  };
  ToolPanelHooks().refreshNavigator = [&frame] {
    if (cMainFrame::DocumentPanels().composite) cMainFrame::DocumentPanels().composite(frame.GetActiveDocument());
  };
  cToolPanels& panels = cMainFrame::ToolPanels();
  panels.gradationToolColors = [](const cToolColors& colors) {
    if (g_gradationPage && g_gradationPage->GetHandle()) g_gradationPage->ApplyToolColors(colors);
  };
  panels.gradationStopColor = [](std::uint32_t colour) {
    if (g_gradationPage && g_gradationPage->GetHandle()) g_gradationPage->SetStopColor(colour);
  };
  panels.gradationBoxColor = [](std::uint32_t& colour) {
    if (!g_gradationPage || !g_gradationPage->color.box.GetHandle()) return false;
    colour = g_gradationPage->color.box.color;
    return true;
  };
  GradationPanelHooks().showStopColor = [](std::uint32_t colour) {
    if (cMainFrame::ToolPanels().setColorPanelColor) cMainFrame::ToolPanels().setColorPanelColor(colour);
  };
}
