#pragma once
// The option pages of the two fill tools: the flood fill page (fill colour by the
// tool colour page's road, colour tolerance, blending mode) and the gradation fill
// page (the gradation fill panel bound to the gradation fill tool's fill).
#include <cstdint>
#include <functional>

#include "panels/colour/colour_box.h"
#include "panels/gradation/gradation_panel.h"
#include "panels/tool/tool_page.h"

class cFloodFillTool;
class cGradationFillTool;
class cToolPanel;

// What the pages reach of the program; the program fills it.
struct cFillPageHooks {
  std::function<cFloodFillTool*()> floodFillTool;
  std::function<cGradationFillTool*()> gradationFillTool;
};
cFillPageHooks& FillPageHooks();

// The tolerance the flood fill stores for a typed value: the box's own range.
inline constexpr std::int32_t kFloodFillToleranceMax = 255;
std::int32_t FloodFillToleranceOf(std::int32_t typed);

class cFloodFillToolDialog : public cToolPage {
 public:
  static constexpr std::int32_t kToleranceBox = 41136;

  // The panel gives the tool colour page whose road a colour change takes.
  explicit cFloodFillToolDialog(cToolPanel* panel);
  ~cFloodFillToolDialog() override;

  void CreateRows() override;
  void InitValues() override;
  bool OnPageCommand(std::uint32_t id, std::uint32_t code) override;
  // The main window keeps the colour box on the foreground drawing colour.
  void SetColor(std::uint32_t argb);

  cMvColorBoxProperty color;
  Window::cNumberProperty tolerance;
  cBlendModeProperty blend;

 private:
  cToolPanel* m_panel;
};

class cGradationFillToolDialog : public cGradationFillPanel {
 public:
  cGradationFillToolDialog();
  ~cGradationFillToolDialog() override;

  void InitValues() override;
  // The tool panel binds the page whenever the gradation fill tool becomes current.
  void UpdateValues() override;
  // Binds to the tool's fill once; binding again to the same fill changes nothing.
  void BindTool(cGradationFillTool* tool);

 protected:
  // Reports reach the tool panel above the page (cToolPanel::OnGradationFillCommand).
  void NotifyOwner(std::int32_t code) override;
};
