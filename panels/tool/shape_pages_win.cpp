// The fill and stroke pages and the shape tool's pages.
#include <windows.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "document/shape.h"
#include "editor/doc.h"
#include "editor/doc_command_hooks.h"
#include "editor/tools/paint_tools.h"
#include "panels/colour/colour_model.h"
#include "panels/colour/tool_colour_page.h"
#include "panels/tool/object_pages.h"
#include "panels/tool/object_pages_model.h"
#include "panels/tool/tool_page_registry.h"
#include "panels/tool/tool_panel.h"
#include "resources/resource_ids.h"
#include "toolkit/core/ui_text.h"

using namespace ObjectPages;
using Morlaven::cMvShape;
using Morlaven::cMvStockShape;

namespace {

// These are the notification codes the page handlers compare with. 0x300 is 768, the number boxes'
// code in the page protocol; a combo reports a new choice with the same 0 as a clicked check.
constexpr std::uint32_t kClicked = 0, kEditChange = 0x300, kColorChanged = 2;
constexpr std::uint32_t kColorBoxStyle = 3;

// Each hook is tested before it is called, so an unset one reads as no document, tool -1 or no
// shape tool, and the callers handle those values as ordinary cases.
cMvDoc* ActiveDocument() { return ToolPanelHooks().activeDocument ? ToolPanelHooks().activeDocument() : nullptr; }
std::int32_t CurrentTool() { return ToolPanelHooks().currentTool ? ToolPanelHooks().currentTool() : -1; }
cShapeTool* ShapeTool() { return ShapePageHooks().shapeTool ? ShapePageHooks().shapeTool() : nullptr; }

// WS_CLIPCHILDREN keeps the page's own painting out of the areas its child controls cover.
void AddClipChildren(HWND h) {
  if (h) SetWindowLongW(h, GWL_STYLE, GetWindowLongW(h, GWL_STYLE) | WS_CLIPCHILDREN);
}
// A check whose window does not exist counts as unchecked.
bool Checked(Window::cButton& b) { return b.GetHandle() && b.GetCheck() != 0; }
// The command goes out as a menu choice would, with no control handle in the last argument.
// SendMessageW returns only after the main window has handled it; without a target window the
// command is dropped.
void SendToMainWindow(std::uint32_t command) {
  Window::cWindow* target = ToolPanelHooks().commandTarget ? ToolPanelHooks().commandTarget() : nullptr;
  if (target && target->GetHandle()) SendMessageW(target->GetHandle(), WM_COMMAND, WPARAM(command), 0);
}

// Packs every kind of edit into one record. The code says which field matters: flag for checks,
// colour for colour boxes, value for list choices and real for the stroke width, while the callers
// pass 0 for the rest. A false final marks a change that is still in progress. The answer is false
// when no hook is set.
bool Send(std::int32_t code, std::uint8_t flag, std::uint32_t colour, std::int32_t value, float real, bool final) {
  cShapeChange change;
  change.code = code;
  change.flag = flag;
  change.color = colour;
  change.value = value;
  change.real = real;
  return ShapePageHooks().applyShapeChange && ShapePageHooks().applyShapeChange(change, final);
}

// Hands the box's colour to the tool colour page if that page is of the expected class and has a
// window. The HSV value goes along because a grey's RGB value alone cannot say which hue it had.
void ColourPageTakes(cToolPanel* panel, const cMvColorBox& box) {
  auto* page = panel ? dynamic_cast<cToolColorDialog*>(panel->GetPage(kPageToolColor)) : nullptr;
  if (page && page->GetHandle()) page->SetColorWithHue(box.color, box.hsv);
}

// A colour change is final unless the box's alpha slider is being dragged.
bool ColourFinal(cMvColorBox& box) {
  // GetCapture answers null when no window of this thread holds the mouse. Without the test for a
  // null slider, a missing slider would equal that null and every change would count as
  // unfinished.
  const HWND slider = box.alphaSlider.GetHandle();
  return !(slider && GetCapture() == slider);
}

// Rebuilds a combo's texts and puts the selection back by row number, so the new list has to keep
// the order of the old one. With nothing selected before, row 0 becomes current.
void FillList(cStrokeComboProperty& row, const std::vector<std::int32_t>& texts) {
  Window::cComboBox& combo = row.combo;
  if (!combo.GetHandle()) return;
  const std::int64_t keep = combo.GetCurSel();
  // A system combo holds its own strings beside the list object, so both are emptied. Row 0 is
  // deleted until the count reaches 0; an error count of -1 also ends the loop.
  while (combo.IsSystemCombo() && SendMessageW(combo.GetHandle(), CB_GETCOUNT, 0, 0) > 0)
    SendMessageW(combo.GetHandle(), CB_DELETESTRING, 0, 0);
  combo.GetList().RemoveAllItems();
  for (std::int32_t id : texts) combo.AddItem(GetUITextOrEmpty(id));
  combo.SetCurSel(keep >= 0 ? keep : 0);
}

void Select(cStrokeComboProperty& row, std::int64_t index) {
  if (row.combo.GetHandle() && row.combo.GetCurSel() != index) row.combo.SetCurSel(index);
}

const Morlaven::cMvObject* CurrentObject(cMvDoc* document) {
  return document ? document->GetCurrentObject() : nullptr;
}

}  // namespace

// ---------------- fill page ----------------

cFillPanel::cFillPanel() : cAttrPageBase(IDD_ATTR_FILL) {}

void cFillPanel::CreateRows() {
  CreateLabeledPropertyRow(color, IDS_COLOR_, IDC_COLOR, kColorBoxStyle, this);
  overlap.Create(0, IDC_FILLING_OVERLAPPED_AREA, BS_AUTOCHECKBOX | WS_TABSTOP, this);
}

void cFillPanel::InitValues() {
  AddClipChildren(m_handle);
  // 0x1030 passes both filters in UpdateForDocument, so the first fill works whether the values
  // come from the shape tool or from the current object.
  UpdateForDocument(ActiveDocument(), 0x1030);
}

// Picks one of two sources. With the shape tool active, or with no document, the page shows the
// tool's template and needs bit 0x1000. Otherwise it shows the current object and any bit of
// 0x1030 will do. Flags of 0x10 therefore refresh the page for a selected shape but are ignored
// under the shape tool. If the object is not a shape, the rows keep what they showed.
void cFillPanel::UpdateForDocument(cMvDoc* document, std::uint32_t flags) {
  const cMvShape* source = nullptr;
  if (CurrentTool() == ID_TOOL_SHAPE || !document) {
    if (!(flags & 0x1000)) return;
    cShapeTool* tool = ShapeTool();
    if (!tool) return;
    source = &tool->shapeTemplate;
  } else {
    if (!(flags & 0x1030)) return;
    source = dynamic_cast<const cMvShape*>(CurrentObject(document));
    if (!source) return;
  }
  SetChecked(source->fillEnabled != 0, false);
  if (color.box.GetHandle()) color.box.SetColor(source->fill.color);
  overlap.check.SetCheck(source->fill.fillRule ? 1 : 0);
}

void cFillPanel::OnHeaderCheck(bool checked) { Send(ShapeChangeCode::kFilled, checked ? 1 : 0, 0, 0, 0.0f, true); }

// True means that the id and code belong to this page, not that the change was applied, since the
// answer of Send is dropped.
bool cFillPanel::OnPageCommand(std::uint32_t id, std::uint32_t code) {
  if (id == IDC_COLOR && code == kColorChanged) {
    ColourPageTakes(panel, color.box);
    // Dragging the alpha slider sends a run of changes with final false; any other colour change
    // is sent as final.
    Send(ShapeChangeCode::kFillColor, 0, color.box.color, 0, 0.0f, ColourFinal(color.box));
    return true;
  }
  if (id == IDC_FILLING_OVERLAPPED_AREA && code == kClicked) {
    Send(ShapeChangeCode::kFillOverlap, Checked(overlap.check) ? 1 : 0, 0, 0, 0.0f, true);
    return true;
  }
  return false;
}

// ---------------- stroke page ----------------

namespace {

// The row order is tied to kCapData: OnPageCommand uses the selected row as an index into that
// table, so a cap inserted or moved here needs the same edit there.
const std::vector<std::int32_t> kCapTexts = {IDC_CAP_FLAT,          IDC_CAP_SQUARE,       IDC_CAP_ROUND,
                                             IDC_CAP_TRIANGLE,      IDC_CAP_NO_ANCHOR,    IDC_CAP_SQUARE_ANCHOR,
                                             IDC_CAP_ROUND_ANCHOR,  IDC_CAP_DIAMOND_ANCHOR, IDC_CAP_ARROW_ANCHOR,
                                             IDC_CAP_WEDGE_ARROW_ANCHOR};
// The row number itself is sent as the value, so Dot, in row 2, is sent as 2. Reordering this list
// or the join list would change what a choice means.
const std::vector<std::int32_t> kLineStyleTexts = {IDC_LINE_STYLE_SOLID, IDC_LINE_STYLE_DASH, IDC_LINE_STYLE_DOT,
                                                   IDC_LINE_STYLE_DASH_DOT, IDC_LINE_STYLE_DASH_DOT_DOT};
const std::vector<std::int32_t> kJoinTexts = {IDC_JOIN_MITER, IDC_JOIN_BEVEL, IDC_JOIN_ROUND};
// Never sorted: the index is the value.
const std::vector<std::int32_t> kDashCapTexts = {IDC_CAP_FLAT, IDC_CAP_SQUARE, IDC_CAP_ROUND, IDC_CAP_TRIANGLE};

}  // namespace

cStrokePanel::cStrokePanel() : cAttrPageBase(IDD_ATTR_STROKE) {}

void cStrokePanel::CreateRows() {
  preset.Create(this);
  CreateLabeledPropertyRow(color, IDS_COLOR_, IDC_COLOR, kColorBoxStyle, this);
  width.Create(IDS_WIDTH_, kWidth, 0, Window::kNumberSpin | Window::kNumberSlider, this);
  CreateStrokeComboRow(startCap, IDS_START_CAP_, kStartCap, this);
  CreateStrokeComboRow(endCap, IDS_END_CAP_, kEndCap, this);
  CreateStrokeComboRow(lineStyle, IDS_LINE_STYLE_, kLineStyle, this);
  CreateStrokeComboRow(lineJoin, IDS_LINE_JOIN_, kLineJoin, this);
  CreateStrokeComboRow(dashCap, IDS_DASH_CAP_, kDashCap, this);
}

void cStrokePanel::FillLists() {
  FillList(startCap, kCapTexts);
  FillList(endCap, kCapTexts);
  FillList(lineStyle, kLineStyleTexts);
  FillList(lineJoin, kJoinTexts);
  FillList(dashCap, kDashCapTexts);
}

void cStrokePanel::RefillTextLists() { FillLists(); }

void cStrokePanel::InitValues() {
  AddClipChildren(m_handle);
  // While m_updating is set, the kWidth case swallows change notices, so setting up the range
  // cannot send a stroke width of 1 to the shape.
  m_updating = true;
  width.box.SetRangeAndValue(1, 100, 1);
  width.box.ShowValue(false);
  m_updating = false;
  // The lists must have their rows before UpdateForDocument selects among them.
  FillLists();
  UpdateForDocument(ActiveDocument(), 0x1030);
}

// Follows the fill page's scheme, but the line and path tools read the shape tool's template here
// too. With the line tool active and a shape selected, this page shows the template's stroke while
// the fill page shows the selected shape's fill.
void cStrokePanel::UpdateForDocument(cMvDoc* document, std::uint32_t flags) {
  const std::int32_t tool = CurrentTool();
  const cMvShape* source = nullptr;
  if (!document || tool == ID_TOOL_LINE || tool == ID_TOOL_PATH || tool == ID_TOOL_SHAPE) {
    if (!(flags & 0x1000)) return;
    cShapeTool* shapeTool = ShapeTool();
    if (!shapeTool) return;
    source = &shapeTool->shapeTemplate;
  } else {
    if (!(flags & 0x1030)) return;
    source = dynamic_cast<const cMvShape*>(CurrentObject(document));
    if (!source) return;
  }
  SetChecked(source->strokeEnabled != 0, false);
  if (color.box.GetHandle()) color.box.SetColor(source->stroke.color);
  m_updating = true;
  if (width.box.GetHandle()) width.box.SetValue(ShownStrokeWidth(source->stroke.width), false);
  m_updating = false;
  // Caps are translated from their stored value to a list row. The other three properties are
  // stored as row numbers, and the counts 5, 3 and 4 match the lengths of their text lists, so the
  // two must change together.
  Select(startCap, CapIndexOf(source->stroke.startCap));
  Select(endCap, CapIndexOf(source->stroke.endCap));
  Select(lineStyle, IndexRow(source->stroke.dashStyle, 5));
  Select(lineJoin, IndexRow(source->stroke.join, 3));
  Select(dashCap, IndexRow(source->stroke.dashCap, 4));
}

// Tablet mode leaves the preset, colour and width rows and hides the five combo rows.
void cStrokePanel::ShowRowsForMode(bool tabletMode) {
  for (cStrokeComboProperty* row : {&startCap, &endCap, &lineStyle, &lineJoin, &dashCap}) row->Show(!tabletMode);
}

void cStrokePanel::OnHeaderCheck(bool checked) { Send(ShapeChangeCode::kStroked, checked ? 1 : 0, 0, 0, 0.0f, true); }

bool cStrokePanel::OnPageCommand(std::uint32_t id, std::uint32_t code) {
  namespace C = ShapeChangeCode;
  switch (id) {
    case IDC_COLOR:
      if (code != kColorChanged) return false;
      ColourPageTakes(panel, color.box);
      Send(C::kStrokeColor, 0, color.box.color, 0, 0.0f, ColourFinal(color.box));
      return true;
    case kWidth: {
      if (code != kEditChange) return false;
      // The notice is still answered as handled, but nothing is sent, because the value came from
      // the page's own refresh and not from the user.
      if (m_updating) return true;
      const bool final = BoxFinal(width.box);
      // The box keeps its number in one of two fields according to its type; the change record
      // carries a float either way.
      const float w = width.box.IsFloatBox() ? width.box.floatValue : float(width.box.intValue);
      Send(C::kStrokeWidth, 0, 0, 0, w, final);
      return true;
    }
    case kStartCap:
    case kEndCap: {
      if (code != kClicked) return false;
      cStrokeComboProperty& row = id == kStartCap ? startCap : endCap;
      const std::int64_t i = row.combo.GetCurSel();
      // The row is translated through kCapData, so row 4 sends kCapData[4] and not 4. With no
      // selection the index is negative and nothing is sent.
      if (i >= 0 && i < std::int64_t(kCapData.size()))
        Send(id == kStartCap ? C::kStartCap : C::kEndCap, 0, 0, kCapData[std::size_t(i)], 0.0f, true);
      return true;
    }
    case kLineStyle:
    case kLineJoin:
    case kDashCap: {
      if (code != kClicked) return false;
      // These three rows share one path because their row number is the value; only a negative
      // index, meaning no selection, is held back.
      cStrokeComboProperty& row = id == kLineStyle ? lineStyle : id == kLineJoin ? lineJoin : dashCap;
      const std::int64_t i = row.combo.GetCurSel();
      const std::int32_t c = id == kLineStyle ? C::kLineStyle : id == kLineJoin ? C::kLineJoin : C::kDashCap;
      if (i >= 0) Send(c, 0, 0, std::int32_t(i), 0.0f, true);
      return true;
    }
    default:
      return false;
  }
}

// ---------------- shape tool pages ----------------

void RefreshShapeBlendRow(cBlendModeComboBox& combo, cMvStockShape*& shapeTemplate, Window::cBoolProperty* objectMode) {
  cShapeTool* tool = ShapeTool();
  shapeTemplate = tool ? &tool->shapeTemplate : nullptr;
  if (objectMode && tool) objectMode->check.SetCheck(tool->objectMode ? 1 : 0);
  if (CurrentTool() == ID_TOOL_SHAPE) {
    if (objectMode && objectMode->check.GetHandle()) ShowWindow(objectMode->check.GetHandle(), SW_SHOWNA);
    if (shapeTemplate && combo.GetHandle()) {
      const int row = ColourModel::BlendIndexOfMode(shapeTemplate->blendMode);
      // A mode without a list row gives a negative index and leaves the combo as it was; a row
      // that is already current is not selected again.
      if (row >= 0 && combo.GetCurSel() != row) SelectBlendMode(combo, shapeTemplate->blendMode);
    }
    return;
  }
  if (objectMode && objectMode->check.GetHandle()) ShowWindow(objectMode->check.GetHandle(), SW_HIDE);
  cMvDoc* document = ActiveDocument();
  const Morlaven::cMvObject* o = CurrentObject(document);
  auto* graphic = dynamic_cast<const Morlaven::cMvGraphic*>(o);
  // Away from the shape tool, the row follows the current graphic object. For a background, or an
  // object without a blend mode, it keeps its earlier selection.
  if (graphic && !dynamic_cast<const Morlaven::cMvBackground*>(o) && combo.GetHandle())
    SelectBlendMode(combo, graphic->blendMode);
}

// Sends a chosen blend mode one of two ways. Under the shape tool it becomes the current mode, is
// stored in the tool's template and the stroke preview is drawn again. Under other tools it goes
// to the main window as a blend command.
void ApplyShapeBlendRow(cToolPage& page, cBlendModeComboBox& combo, cMvStockShape*& shapeTemplate) {
  const std::int64_t row = combo.GetCurSel();
  if (CurrentTool() == ID_TOOL_SHAPE) {
    // No current row is Normal.
    const int mode = ColourModel::SelectedBlendMode(row);
    if (ShapePageHooks().setCurrentBlendMode) ShapePageHooks().setCurrentBlendMode(mode, page.Sender());
    cShapeTool* tool = ShapeTool();
    shapeTemplate = tool ? &tool->shapeTemplate : nullptr;
    if (shapeTemplate) shapeTemplate->blendMode = mode;
    // The preview is rendered after the template has taken the new mode, so that it can show it.
    if (ShapePageHooks().renderStrokePreview) ShapePageHooks().renderStrokePreview();
    return;
  }
  // Rows 0 to 22 index the command table; row -1 or 23 falls outside and sends the Normal command
  // instead.
  SendToMainWindow(row >= 0 && row < 23 ? std::uint32_t(kBlendCommandTable[row].commandId)
                                        : std::uint32_t(ID_BLENDING_NORMAL));
}

cShapeToolDialog::cShapeToolDialog() : cAttrPageBase(IDD_TOOL_SHAPE) {}

void cShapeToolDialog::CreateRows() {
  preset.Create(this);
  objectMode.Create(IDS_SHAPE_, IDC_OBJECT_MODE, BS_AUTOCHECKBOX | WS_TABSTOP, this);
  CreateBlendModeRow(blend, 0, this);
}

void cShapeToolDialog::InitValues() {
  AddClipChildren(m_handle);
  // Row 0 is a starting point only. UpdateValues may find no template or graphic to read, and the
  // combo would then be left without a selection.
  if (blend.combo.GetHandle() && blend.combo.GetCurSel() != 0) blend.combo.SetCurSel(0);
  UpdateValues();
}

void cShapeToolDialog::UpdateValues() { RefreshShapeBlendRow(blend.combo, shapeTemplate, &objectMode); }

bool cShapeToolDialog::OnPageCommand(std::uint32_t id, std::uint32_t code) {
  if (id == IDC_BLEND && code == kClicked) {
    ApplyShapeBlendRow(*this, blend.combo, shapeTemplate);
    return true;
  }
  if (id == IDC_OBJECT_MODE && code == kClicked) {
    // Object mode belongs to the tool and not to a shape, so it is written straight to the tool
    // instead of going through Send.
    if (cShapeTool* tool = ShapeTool()) tool->objectMode = Checked(objectMode.check);
    return true;
  }
  return false;
}

cShapeBlendToolDialog::cShapeBlendToolDialog() : cAttrPageBase(IDD_TOOL_BLENDING) {}

void cShapeBlendToolDialog::CreateRows() { CreateBlendModeRow(blend, 0, this); }

void cShapeBlendToolDialog::InitValues() {
  AddClipChildren(m_handle);
  if (blend.combo.GetHandle() && blend.combo.GetCurSel() != 0) blend.combo.SetCurSel(0);
  UpdateValues();
}

// This page has no object-mode check, which the null tells the shared refresh.
void cShapeBlendToolDialog::UpdateValues() { RefreshShapeBlendRow(blend.combo, shapeTemplate, nullptr); }

bool cShapeBlendToolDialog::OnPageCommand(std::uint32_t id, std::uint32_t code) {
  if (id == IDC_BLEND && code == kClicked) {
    ApplyShapeBlendRow(*this, blend.combo, shapeTemplate);
    return true;
  }
  return false;
}

// ---------------- registration ----------------

void RegisterObjectPages() {
  RegisterToolPageMaker(kPageScene, [](cToolPanel&) { return std::make_unique<cAttrSceneDialog>(); });
  RegisterToolPageMaker(kPageObject, [](cToolPanel&) { return std::make_unique<cAttrObjectPanel>(); });
  RegisterToolPageMaker(kPageShapeTool, [](cToolPanel&) { return std::make_unique<cShapeToolDialog>(); });
  RegisterToolPageMaker(kPageRectangle, [](cToolPanel&) { return std::make_unique<cAttrRectPanel>(); });
  RegisterToolPageMaker(kPagePolygon, [](cToolPanel&) { return std::make_unique<cAttrPolygonPanel>(); });
  RegisterToolPageMaker(kPageTransform, [](cToolPanel&) { return std::make_unique<cAttrTransformPanel>(); });
  // The fill and stroke pages need the panel to find the tool colour page when a colour box
  // changes. The pointer is borrowed, so the panel has to outlive the page. Without it the change
  // is still sent, but the colour page does not follow.
  RegisterToolPageMaker(kPageFill, [](cToolPanel& p) {
    auto page = std::make_unique<cFillPanel>();
    page->panel = &p;
    return std::unique_ptr<cToolPage>(std::move(page));
  });
  RegisterToolPageMaker(kPageStroke, [](cToolPanel& p) {
    auto page = std::make_unique<cStrokePanel>();
    page->panel = &p;
    return std::unique_ptr<cToolPage>(std::move(page));
  });
  RegisterToolPageMaker(kPageBlending, [](cToolPanel&) { return std::make_unique<cShapeBlendToolDialog>(); });
}
