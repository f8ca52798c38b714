/*
 * Connects the crop page's controls to the crop tool, which holds the rectangle and the fixed
 * ratio. Edits go through OnPageCommand to the tool, and UpdateValues brings the tool's rectangle
 * back into the boxes. Crop and duplicate read the rectangle from the tool, not from the boxes.
 * While code fills the boxes, m_updating marks their reports as not coming from the user.
 */
#include <windows.h>

#include "panels/tool/crop_page.h"

#include <memory>

#include "editor/doc.h"
#include "editor/tools/crop_tool.h"
#include "panels/tool/option_pages.h"
#include "panels/tool/tool_page_registry.h"
#include "panels/tool/tool_panel.h"
#include "resources/resource_ids.h"

namespace {

// These match BN_CLICKED and EN_CHANGE, the notification codes of standard buttons and edit boxes.
constexpr std::uint32_t kClicked = 0, kEditChanged = 0x300;
constexpr std::uint32_t kSpinSlider = Window::kNumberSpin | Window::kNumberSlider;
constexpr std::uint32_t kDropList = 0x213;  // drop-down list drawn by the toolkit box

// Does not own the page; the maker in RegisterCropPage sets it and hands ownership to its caller.
cCropToolPanel* g_cropPage = nullptr;

// Gives null both when the hook is not set and when it finds no tool, so callers test the result.
cCropTool* CropTool() { return OptionPageHooks().cropTool ? OptionPageHooks().cropTool() : nullptr; }
cMvDoc* ActiveDocument() { return ToolPanelHooks().activeDocument ? ToolPanelHooks().activeDocument() : nullptr; }
void FocusMain() {
  Window::cWindow* w = ToolPanelHooks().commandTarget ? ToolPanelHooks().commandTarget() : nullptr;
  if (w && w->GetHandle()) SetFocus(w->GetHandle());
}

}  // namespace

cCropToolPanel* GetCropPage() { return g_cropPage; }

cCropToolPanel::cCropToolPanel() : cToolPage(IDD_TOOL_CROP) {}

void cCropToolPanel::CreateRows() {
  ratioLabel.Create(IDS_CROP_RATIO, this);
  layout.Create(this);
  ratio.Create(IDS_SIZE_, IDC_RECT_RATE, kDropList, this);
  custom.Create(IDS_CUSTOM_, kCustomWidth, kCustomHeight, this);
  boxLabel.Create(IDS_CROP_BOX, this);
  left.Create(IDS_LEFT_, kLeft, 0, kSpinSlider, this);
  top.Create(IDS_TOP_, kTop, 0, kSpinSlider, this);
  width.Create(IDS_WIDTH_, kWidth, 0, kSpinSlider, this);
  height.Create(IDS_HEIGHT, kHeight, 0, kSpinSlider, this);
  reset.Create(0, IDC_RESET, BS_PUSHBUTTON, this);
  actionLabel.Create(IDS_ACTION, this);
  crop.Create(0, IDC_CROP, BS_PUSHBUTTON, this);
  duplicate.Create(0, IDC_DUPLICATE_CROPPED_AREA, BS_PUSHBUTTON, this);
}

// Setting a range also sets a value, and the report of that would send a half-filled rectangle to
// the tool, hence m_updating. SetLayout comes last because it fills the ratio list and clears the
// ratio.
void cCropToolPanel::InitValues() {
  if (m_handle) SetWindowLongW(m_handle, GWL_STYLE, GetWindowLongW(m_handle, GWL_STYLE) | WS_CLIPCHILDREN);
  m_updating = true;
  left.box.SetRangeAndValue(-2000, 90000, 0);
  top.box.SetRangeAndValue(-2000, 90000, 0);
  width.box.SetRangeAndValue(0, 90000, 0);
  height.box.SetRangeAndValue(0, 90000, 0);
  for (Window::cNumberEditBox* b : {&left.box, &top.box, &width.box, &height.box}) b->ShowValue(false);
  m_updating = false;
  layout.first.SetCheck(1);
  layout.second.SetCheck(0);
  SetLayout(0);
}

void cCropToolPanel::ShowCustom() {
  m_updating = true;
  custom.width.SetValue(customWidth, false);
  custom.height.SetValue(customHeight, false);
  m_updating = false;
}

// Switching the layout drops the chosen ratio: the list is refilled, its first row selected, and
// both the tool's ratio and the custom boxes return to 0, 0. Without a tool the page is still
// filled.
void cCropToolPanel::SetLayout(std::int32_t newLayout) {
  m_layout = newLayout == 1 ? 1 : 0;
  cCropTool* tool = CropTool();
  if (tool) tool->m_orientation = m_layout;
  Window::cComboListBox& list = ratio.combo.GetList();
  list.RemoveAllItems();
  for (const CropPage::cRatioRow& row : CropPage::RatioRows(m_layout)) ratio.combo.AddItem(row.text);
  ratio.combo.SetCurSel(0);
  if (tool) tool->m_fixedRatio = {0, 0};
  customWidth = customHeight = 0;
  ShowCustom();
}

// Turns the tool's edges into place and size: a box from 100 to 400 shows left 100 and width 300.
// Without a tool the page keeps what it shows.
void cCropToolPanel::UpdateValues() {
  cCropTool* tool = CropTool();
  if (!tool) return;
  const cRect box = tool->GetCropRect();
  m_updating = true;
  left.box.SetValue(box.left, false);
  top.box.SetValue(box.top, false);
  width.box.SetValue(box.right - box.left, false);
  height.box.SetValue(box.bottom - box.top, false);
  m_updating = false;
  // For the canvas's own aspect the custom boxes show the canvas size, for example 1920 and 1080,
  // while the tool keeps -1, -1. The size is therefore read again at each update. With no document
  // the custom values stay as they were.
  if (tool->m_fixedRatio.x == -1 || tool->m_fixedRatio.y == -1) {
    if (cMvDoc* document = ActiveDocument()) {
      customWidth = document->GetScene().width;
      customHeight = document->GetScene().height;
    }
  }
  ShowCustom();
}

// Clears the boxes quietly and then empties the tool's rectangle in one call, instead of once for
// each box.
void cCropToolPanel::ResetValues() {
  m_updating = true;
  for (Window::cNumberEditBox* b : {&left.box, &top.box, &width.box, &height.box}) b->SetValue(0, false);
  m_updating = false;
  if (cCropTool* tool = CropTool()) tool->SetCropRect({0, 0, 0, 0});
}

// When the crop is refused, for instance because the rectangle has no area, the boxes and the
// focus stay as they are.
void cCropToolPanel::ApplyCrop() {
  cMvDoc* document = ActiveDocument();
  cCropTool* tool = CropTool();
  if (!document || !tool) return;
  if (!CropPage::CropDocument(document, tool->GetCropRect())) return;
  ResetValues();
  FocusMain();
}

// Uses the box's bounds cut to the canvas, so the parts outside do not reach the new document. A
// box wholly outside does nothing and is not reset.
void cCropToolPanel::CropToNewDocument() {
  cMvDoc* document = ActiveDocument();
  cCropTool* tool = CropTool();
  if (!document || !tool) return;
  cRect bounds;
  tool->m_box.GetBounds(bounds);
  const cRect r = CropPage::DuplicateRect(bounds, {document->GetScene().width, document->GetScene().height});
  if (r.left >= r.right || r.top >= r.bottom) return;
  if (OptionPageHooks().createDocumentFromScene) OptionPageHooks().createDocumentFromScene(*document, r);
  ResetValues();
}

// An id of this page with a code it does not handle returns false, while an edit made by the page
// itself returns true and goes no further.
bool cCropToolPanel::OnPageCommand(std::uint32_t id, std::uint32_t code) {
  cCropTool* tool = CropTool();
  switch (id) {
    case IDC_LAYOUT_LANDSCAPE:
    case IDC_LAYOUT_PORTRAIT:
      if (code != kClicked) return false;
      SetLayout(id == IDC_LAYOUT_PORTRAIT ? 1 : 0);
      return true;
    case IDC_RECT_RATE: {
      if (code != kClicked) return false;
      const auto& rows = CropPage::RatioRows(m_layout);
      const std::int64_t at = ratio.combo.GetCurSel();
      // With no row selected the index is -1, and the ratio stays as it is.
      if (at < 0 || at >= std::int64_t(rows.size())) return true;
      customWidth = rows[std::size_t(at)].width;
      customHeight = rows[std::size_t(at)].height;
      if (tool) tool->m_fixedRatio = {customWidth, customHeight};
      // The tool's ratio must be set first, since UpdateValues replaces the -1 values of "Current
      // Aspect" in the custom boxes by looking at it.
      UpdateValues();
      return true;
    }
    case kCustomWidth:
    case kCustomHeight:
      if (code != kEditChanged) return false;
      if (m_updating) return true;
      customWidth = custom.width.intValue;
      customHeight = custom.height.intValue;
      if (tool) tool->m_fixedRatio = {customWidth, customHeight};
      return true;
    case kLeft:
    case kTop:
    case kWidth:
    case kHeight: {
      if (code != kEditChanged) return false;
      if (m_updating) return true;
      // The tool takes edges, so left 100 with width 300 becomes right 400. The sum is made in 64
      // bits so that the addition cannot overflow.
      const std::int32_t l = left.box.intValue, t = top.box.intValue;
      if (tool)
        tool->SetCropRect({l, t, std::int32_t(std::int64_t(l) + width.box.intValue),
                           std::int32_t(std::int64_t(t) + height.box.intValue)});
      return true;
    }
    case IDC_RESET:
      if (code != kClicked) return false;
      ResetValues();
      return true;
    case IDC_CROP:
      if (code != kClicked) return false;
      ApplyCrop();
      return true;
    case IDC_DUPLICATE_CROPPED_AREA:
      if (code != kClicked) return false;
      CropToNewDocument();
      return true;
    default:
      return false;
  }
}

void RegisterCropPage() {
  RegisterToolPageMaker(kPageCrop, [](cToolPanel&) {
    auto page = std::make_unique<cCropToolPanel>();
    g_cropPage = page.get();
    return page;
  });
}
