// The program's answers to the preset transfers: the frame's tools hold the brushes,
// the gradation fill, the shape and text settings and the style tool's frame; the tool
// panel's style list holds the style and its selected item.
#include <windows.h>

#include "app/mainframe/main_frame.h"
#include "app/tool_panels.h"
#include "document/styles/fill_items.h"
#include "editor/doc.h"
#include "editor/tools/fill_tools.h"
#include "editor/tools/paint_tools.h"
#include "editor/tools/style_tool.h"
#include "editor/tools/text_tool.h"
#include "editor/tools/tool_registry.h"
#include "filterui/dialogs/mapping_dialogs.h"
#include "filterui/filter_list_panel_win.h"
#include "frame/style_change.h"
#include "panels/styles/style_pages.h"
#include "panels/tool/frame_page_model.h"
#include "panels/tool/frame_ruler_pages.h"
#include "panels/tool/tool_attr_bar.h"
#include "presets/preset_combo_win.h"
#include "presets/preset_transfer.h"
#include "resources/resource_ids.h"
#include "settings/program_settings.h"

namespace {

// Gives the transfers access to the live settings inside the tools and panels. Tools and pages are
// looked up on each request, and a missing one shows as null, false or a call without effect. The
// returned pointers are borrowed, and after writing through them the caller has to use the
// matching change method to refresh the panels.
class cProgramTransferHost : public cPresetTransferHost {
 public:
  explicit cProgramTransferHost(cMainFrame& frame) : m_frame(frame) {}

  std::int32_t CurrentTool() override { return m_frame.GetCurrentToolId(); }
  cMvDoc* ActiveDocument() override { return m_frame.GetActiveDocument(); }

  Morlaven::cImageBrush* ToolBrush(std::int32_t tool) override {
    // Any id other than the eraser's or the clone brush's falls back to the brush tool, so a brush
    // preset has a target even while an unrelated tool is current.
    const ToolKind kind = tool == ID_TOOL_ERASER        ? ToolKind::Eraser
                          : tool == ID_TOOL_CLONE_BRUSH ? ToolKind::CloneBrush
                                                        : ToolKind::Brush;
    auto* brushTool = dynamic_cast<cBrushTool*>(m_frame.GetTool(kind));
    return brushTool ? &brushTool->Brush() : nullptr;
  }
  void BrushChanged(std::int32_t tool) override {
    // The tips are rebuilt from the changed settings before the pages are told, so what the pages
    // read is already up to date. The panel is given the current tool, which may differ from the
    // one whose brush changed.
    if (Morlaven::cImageBrush* brush = ToolBrush(tool)) brush->RebuildTips();
    if (cMainFrame::ToolPanels().brushPageUpdate) cMainFrame::ToolPanels().brushPageUpdate();
    if (cToolAttrBar* bar = GetToolAttrBar()) bar->GetToolPanel().OnToolChanged(CurrentTool());
  }

  Painter::cGradationFill* GradationFillSettings() override {
    auto* tool = dynamic_cast<cGradationFillTool*>(m_frame.GetTool(ToolKind::GradationFill));
    return tool ? &tool->m_fill : nullptr;
  }
  void SetGradationFillPreset(const Painter::cGradationFill& preset) override {
    // The leading :: below picks the free function that takes a tool; without it the name would
    // find this one-argument member and not compile.
    if (auto* tool = dynamic_cast<cGradationFillTool*>(m_frame.GetTool(ToolKind::GradationFill))) {
      ::SetGradationFillPreset(*tool, preset);
      if (cToolAttrBar* bar = GetToolAttrBar())
        if (cToolPage* page = bar->GetToolPanel().GetPage(kPageGradationFill)) page->UpdateValues();
    }
  }

  // Takes just the gradation out of the fill. False tells the caller that no gradient map dialog
  // with a window is open in the filter panel.
  bool SetGradientMapGradation(const Painter::cGradationFill& preset) override {
    cFilterListPanel* panel = GetFilterListPanel();
    auto* dialog = panel ? dynamic_cast<cGradientMapDialog*>(panel->GetCurrentDialog()) : nullptr;
    if (!dialog || !dialog->GetHandle()) return false;
    dialog->SetGradation(preset.gradation);
    return true;
  }

  bool StyleListVisible() override {
    cStyleListPanel* list = StyleList();
    // The page object can exist without a window, so the handle is tested before its visibility.
    return list && list->GetHandle() && IsWindowVisible(list->GetHandle());
  }
  Style::cStyle::cItem* SelectedStyleItem() override {
    cStyleListPanel* list = StyleList();
    return list ? list->GetSelectedStyle() : nullptr;
  }
  void ApplyStyleItemChange(Style::cStyle::cItem& item, std::int32_t code) override {
    cStyleListPanel* list = StyleList();
    if (!list) return;
    if (cToolAttrBar* bar = GetToolAttrBar()) bar->GetToolPanel().ShowStyleItem(&item);
    // The change carries pointers into the item, not copies, so the item must stay alive until
    // ApplyStyleChange returns. A gradation fill supplies its own gradation, an outline the one
    // nested a level deeper, and a frame itself; other kinds leave these pointers at their
    // defaults.
    cStyleChange change;
    change.kind = code;
    change.itemIndex = cStyleChange::kFirstSelectedRow;
    if (auto* fill = dynamic_cast<Style::cStyle::cGradationFillStyle*>(&item)) change.gradation = &fill->gradationFill;
    if (auto* outline = dynamic_cast<Style::cStyle::cOutline*>(&item))
      change.gradation = &outline->gradationFill.gradationFill;
    if (auto* frame = dynamic_cast<Style::cStyle::cFrame*>(&item)) change.frame = frame;
    list->ApplyStyleChange(change, true, cStyleChange::kFirstSelectedRow);
  }

  Style::cStyle* StyleListStyle() override {
    cStyleListPanel* list = StyleList();
    return list ? &list->GetStyle() : nullptr;
  }
  void ShowSceneStyle() override {
    if (cStyleListPanel* list = StyleList()) list->UpdateForDocument(ActiveDocument(), 0x430);
  }

  // The frame being made: in frame mode the frame page's type, boxes and check boxes
  // over the working document's picture, else the frame the tool opened last.
  Style::cStyle::cFrame* StyleToolFrame() override {
    cStyleTool* tool = FindStyleTool();
    if (!tool) return nullptr;
    // Works on a copy, so edits through the returned pointer do not reach the tool's own frame.
    // The tool's frame goes in first, so whatever FillFrameItem leaves alone keeps the tool's
    // value. The next call overwrites the same object.
    m_toolFrame.Assign(tool->Frame());
    cFrameToolPanel* page = GetFramePage();
    cMvDoc* document = ActiveDocument();
    if (tool->GetMode() == cStyleTool::kModeFrame && page && document)
      FramePage::FillFrameItem(m_toolFrame, page->ReadChoice(), *document);
    return &m_toolFrame;
  }
  std::int32_t StyleToolMode() override {
    cStyleTool* tool = FindStyleTool();
    // Without a style tool the answer is style mode, so a caller does not take the frame path with
    // no frame to work on.
    return tool ? tool->GetMode() : cStyleTool::kModeStyle;
  }
  void OpenTempFrameDocument(const Style::cStyle::cFrame& frame) override {
    if (cStyleTool* tool = FindStyleTool()) tool->OpenTempFrameDocument(frame);
  }
  // The frame style page's size (the frame zoom) and its enabling from the item.
  void FrameItemChanged(const Style::cStyle::cFrame& frame) override {
    if (cToolAttrBar* bar = GetToolAttrBar())
      if (cToolPage* page = bar->GetToolPanel().GetPage(kPageStyleFrame))
        page->UpdateFromStyleItem(const_cast<Style::cStyle::cFrame*>(&frame));
  }

  Morlaven::cMvStockShape* ShapeSettings() override {
    auto* tool = dynamic_cast<cShapeTool*>(m_frame.GetTool(ToolKind::Shape));
    return tool ? &tool->shapeTemplate : nullptr;
  }
  void ShapeSettingsChanged(std::uint32_t hint) override {
    if (cToolAttrBar* bar = GetToolAttrBar()) {
      // The shape page is refreshed even with no document open, because the template belongs to
      // the tool; the attribute pages need a document.
      if (cToolPage* page = bar->GetToolPanel().GetPage(kPageShapeTool)) page->UpdateValues();
      if (cMvDoc* document = ActiveDocument()) bar->GetToolPanel().UpdateAttributePages(document, nullptr, hint);
    }
  }
  void RefreshStrokePanel(std::uint32_t hint) override {
    if (cToolAttrBar* bar = GetToolAttrBar())
      if (cMvDoc* document = ActiveDocument()) bar->GetToolPanel().UpdateAttributePages(document, nullptr, hint);
  }

  cFontStyle* TextSettings() override {
    auto* tool = dynamic_cast<cTextTool*>(m_frame.GetTool(ToolKind::Text));
    return tool ? &tool->FontStyle() : nullptr;
  }
  void ApplyFontChoice(const void* sender) override {
    // The cast wraps around: std::uint32_t(-9) is 4294967287, or 0xFFFFFFF7. The choice is applied
    // before the font page is updated, so the page shows the result.
    if (auto* tool = dynamic_cast<cTextTool*>(m_frame.GetTool(ToolKind::Text)))
      tool->ApplyFontChoice(std::uint32_t(-9), true, sender);
    if (cToolAttrBar* bar = GetToolAttrBar())
      if (cToolPage* page = bar->GetToolPanel().GetPage(kPageFont)) page->UpdateValues();
  }

 private:
  // The page comes back as a general tool page, so the cast yields null if there is none or it has
  // another type. Callers must test for that.
  static cStyleListPanel* StyleList() {
    cToolAttrBar* bar = GetToolAttrBar();
    return bar ? dynamic_cast<cStyleListPanel*>(bar->GetToolPanel().GetPage(kPageStyleList)) : nullptr;
  }
  // A reference, so the main frame has to outlive this host.
  cMainFrame& m_frame;
  // Storage behind the pointer StyleToolFrame returns; it lives as long as the host.
  Style::cStyle::cFrame m_toolFrame;
};

}  // namespace

void InstallPresetTransfers(cMainFrame& frame) {
  // Static, because Install receives a reference and the host has to outlast this function. A
  // second call destroys the former host at the assignment, so Install must follow it to register
  // the new one. The drop-down lambda below holds the frame by reference too.
  static std::unique_ptr<cProgramTransferHost> host;
  host = std::make_unique<cProgramTransferHost>(frame);
  PresetTransfer::Install(*host);
  cMvPresetComboBox::InstallCloseUpHook();
  cMvPresetComboBox::OpenDropDownSlot() = [&frame](Window::cWindow* dropDown) { frame.SetOpenPresetDropDown(dropDown); };
}
