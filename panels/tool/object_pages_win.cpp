/*
 * Shows an object's or document's values in the attribute pages and sends what the user edits back
 * to the document, the select tool or the shape change hook. A change reaches a page as flag bits
 * in UpdateForDocument, which refills the boxes; an edit reaches it in OnPageCommand, which reads
 * the box and passes the value on with a final mark that BoxFinal works out. On the editable pages
 * m_updating is raised while a refresh writes the boxes, so the notifications this causes are not
 * taken for edits. CreateRows has to run before InitValues, which sets up the controls it made.
 */
#include <windows.h>

#include "panels/tool/object_pages.h"

#include <algorithm>
#include <memory>

#include "document/scene.h"
#include "document/shape.h"
#include "editor/doc.h"
#include "editor/doc_command_hooks.h"
#include "editor/tools/paint_tools.h"
#include "editor/tools/select_tool.h"
#include "panels/colour/colour_model.h"
#include "panels/tool/object_pages_model.h"
#include "panels/tool/tool_page_registry.h"
#include "panels/tool/tool_panel.h"
#include "resources/resource_ids.h"
#include "toolkit/controls/number_change.h"
#include "toolkit/core/ui_text.h"

using namespace ObjectPages;
using Morlaven::cMvStockShape;

// The local static is built at the first call, so hooks can be filled at any point of start-up,
// and each caller gets the same instance.
cShapePageHooks& ShapePageHooks() {
  static cShapePageHooks hooks;
  return hooks;
}

namespace {

// The values of the Win32 notifications BN_CLICKED, EN_KILLFOCUS and EN_CHANGE.
constexpr std::uint32_t kClicked = 0, kKillFocus = 0x200, kEditChange = 0x300;

// These accessors test the hook before calling it, since calling an empty std::function throws. An
// unset hook gives null, or -1 for the tool, and callers treat that as nothing to work on.
cMvDoc* ActiveDocument() { return ToolPanelHooks().activeDocument ? ToolPanelHooks().activeDocument() : nullptr; }
std::int32_t CurrentTool() { return ToolPanelHooks().currentTool ? ToolPanelHooks().currentTool() : -1; }
cShapeTool* ShapeTool() { return ShapePageHooks().shapeTool ? ShapePageHooks().shapeTool() : nullptr; }
cSelectTool* SelectTool() { return ShapePageHooks().selectTool ? ShapePageHooks().selectTool() : nullptr; }

void Enable(Window::cWindow& w, bool on) {
  if (w.GetHandle()) EnableWindow(w.GetHandle(), on ? TRUE : FALSE);
}
void EnableRow(Window::cLabeledProperty& row, Window::cWindow& control, bool on) {
  Enable(row.label, on);
  Enable(control, on);
}
// The spin and the slider are windows of their own beside the edit box, so disabling the box alone
// would leave them working.
void EnableNumberRow(Window::cNumberProperty& row, bool on) {
  EnableRow(row, row.box, on);
  Enable(row.box.GetSpin(), on);
  Enable(row.box.GetSlider(), on);
}
// WS_CLIPCHILDREN keeps the page's own background painting out of the area its controls cover,
// which would otherwise flicker at a repaint.
void AddClipChildren(HWND h) {
  if (h) SetWindowLongW(h, GWL_STYLE, GetWindowLongW(h, GWL_STYLE) | WS_CLIPCHILDREN);
}
void SendToMainWindow(std::uint32_t command) {
  Window::cWindow* target = ToolPanelHooks().commandTarget ? ToolPanelHooks().commandTarget() : nullptr;
  // A WM_COMMAND with a zero high word and no control handle reads like a menu choice.
  // SendMessageW returns only when the command has been handled.
  if (target && target->GetHandle()) SendMessageW(target->GetHandle(), WM_COMMAND, WPARAM(command), 0);
}
// A whole-number box: range and start value, the unit drawn beside it.
void SetupBox(Window::cNumberProperty& row, std::int32_t min, std::int32_t max, std::int32_t value,
              const char16_t* unit) {
  if (unit) {
    // The format is copied and written back so that only the unit changes and the row's other
    // format settings stay.
    Window::cNumberFormat f = row.box.format;
    f.unit.Assign(unit);
    row.box.SetFormat(f);
  }
  row.box.SetRangeAndValue(min, max, value);
  row.box.ShowValue(false);
}
// Clamps to the box's own limits, so SetupBox must have set the range first. A layer 120000 wide
// shows 100000 in a box set up for 0..100000.
void ShowInt(Window::cNumberEditBox& box, std::int32_t value) {
  if (box.GetHandle()) box.SetValue(std::clamp(value, box.intMin, box.intMax), false);
}
bool Checked(Window::cButton& b) { return b.GetHandle() && b.GetCheck() != 0; }

const Morlaven::cMvObject* CurrentObjectOf(cMvDoc* document) {
  return document ? document->GetCurrentObject() : nullptr;
}

// Callers fill only the argument their change code uses and pass zero for the others. The result
// is false when no hook is set, otherwise what the hook answers.
bool SendShapeChange(std::int32_t code, std::uint8_t flag, std::uint32_t colour, std::int32_t value, float real,
                     bool final) {
  cShapeChange change;
  change.code = code;
  change.flag = flag;
  change.color = colour;
  change.value = value;
  change.real = real;
  return ShapePageHooks().applyShapeChange && ShapePageHooks().applyShapeChange(change, final);
}


}  // namespace

// ---------------- base ----------------

bool cAttrPageBase::BoxFinal(Window::cNumberEditBox& box) {
  // Set only while OnHScroll replays a finished drag; it has to win over the capture test below.
  if (m_forceFinal) return true;
  const HWND slider = box.GetSlider().GetHandle();
  // The slider holds the mouse capture while its thumb is dragged, so the capture tells a drag
  // from a typed or spun value. Values sent during the drag are not final; m_dragged remembers the
  // box so that OnHScroll can close the drag with one final value.
  const bool dragging = slider && GetCapture() == slider;
  if (dragging) m_dragged = &box;
  // A held spin arrow's repeats follow its press, which alone is recorded.
  return !dragging && Window::IsFinalNumberChange(box);
}

void cAttrPageBase::OnHScroll(std::uint32_t code, std::uint32_t position, Window::cWindow* bar) {
  // The release of a dragged slider: the last value again, now final.
  if (code == SB_THUMBPOSITION && m_dragged && bar == &m_dragged->GetSlider()) {
    Window::cNumberEditBox* box = m_dragged;
    // Cleared before the replay, so a second release notice for the same slider finds no drag to
    // finish.
    m_dragged = nullptr;
    m_forceFinal = true;
    // Runs the page's normal edit path once more with the value the box already holds. With
    // m_forceFinal up, BoxFinal answers true even if the slider still has the capture.
    OnPageCommand(std::uint32_t(GetDlgCtrlID(box->GetHandle())), kEditChange);
    m_forceFinal = false;
    return;
  }
  cToolPage::OnHScroll(code, position, bar);
}

// ---------------- image page ----------------

cAttrSceneDialog::cAttrSceneDialog() : cAttrPageBase(IDD_ATTR_IMAGE) {}

void cAttrSceneDialog::CreateRows() {
  width.Create(IDS_WIDTH_, 1941, this);
  height.Create(IDS_HEIGHT, 1644, this);
}

void cAttrSceneDialog::InitValues() {
  AddClipChildren(m_handle);
  for (Window::cNumberUnitProperty* row : {&width, &height}) {
    // The sizes are for reading only: the boxes refuse typing, and this page sends nothing to the
    // document.
    if (row->box.GetHandle()) SendMessageW(row->box.GetHandle(), EM_SETREADONLY, TRUE, 0);
    SetupBox(*row, 0, 100000, 0, nullptr);
  }
  // Passes the very bit UpdateForDocument tests for, since the first fill would otherwise return
  // at once.
  UpdateForDocument(ActiveDocument(), 0x400);
}

void cAttrSceneDialog::UpdateForDocument(cMvDoc* document, std::uint32_t flags) {
  if (!(flags & 0x400)) return;
  // On an image layer's own tab the page gives that layer's picture size; the background
  // covers the canvas, and so does a new layer not painted yet (its picture is still empty,
  // and "0 Pixels" would read as a fault); with nothing picked the canvas is what there is.
  const auto* image = document ? dynamic_cast<const Morlaven::cMvImage*>(document->GetCurrentObject()) : nullptr;
  const cPoint size = image ? image->GetPictureSize() : cPoint{};
  if (image && !dynamic_cast<const Morlaven::cMvBackground*>(image) && size.x > 0 && size.y > 0) {
    ShowInt(width.box, size.x);
    ShowInt(height.box, size.y);
    return;
  }
  // A group's tab gives the size its members cover.
  Morlaven::cMvObject* current = document ? document->GetCurrentObject() : nullptr;
  // The scene's root group is left out, so with the root as current object the page shows the
  // canvas size and not the area its members cover.
  if (auto* group = dynamic_cast<Morlaven::cMvGroup*>(current); group && group != &document->GetScene().root) {
    const cRect bounds = group->GetBounds(true);
    // A group that covers nothing falls through to the canvas size below.
    if (bounds.Width() > 0 && bounds.Height() > 0) {
      ShowInt(width.box, bounds.Width());
      ShowInt(height.box, bounds.Height());
      return;
    }
  }
  UpdateValues(document ? &document->GetScene() : nullptr);
}

// Also the fallback for no document at all: a null scene shows 0 by 0.
void cAttrSceneDialog::UpdateValues(const Morlaven::cMvScene* scene) {
  ShowInt(width.box, scene ? scene->width : 0);
  ShowInt(height.box, scene ? scene->height : 0);
}

// ---------------- object page ----------------

cAttrObjectPanel::cAttrObjectPanel() : cAttrPageBase(IDD_ATTR_OBJECT) {}

void cAttrObjectPanel::CreateRows() {
  name.Create(IDS_NAME_, kName, 0, this);
  CreateBlendModeRow(blend, 0, this);
  opacity.Create(IDS_OPACITY_, kOpacity, 0, Window::kNumberSpin | Window::kNumberSlider, this);
  status.Create(0, IDC_CHECK_VIEW, BS_AUTOCHECKBOX | WS_TABSTOP, IDC_CHECK_LOCK, BS_AUTOCHECKBOX, this);
}

void cAttrObjectPanel::InitValues() {
  AddClipChildren(m_handle);
  if (blend.combo.GetHandle()) blend.combo.SetCurSel(0);
  SetupBox(opacity, 0, 255, 255, nullptr);
  // The rows start disabled because UpdateValues returns early without a selection; it enables
  // them only once it has seen an editable object.
  EnableRow(blend, blend.combo, false);
  EnableNumberRow(opacity, false);
  Enable(status.first, false);
  Enable(status.second, false);
  UpdateValues(ActiveDocument());
}

void cAttrObjectPanel::UpdateForDocument(cMvDoc* document, std::uint32_t flags) {
  // Either of the two bits is enough for a refresh.
  if (flags & 0x30) UpdateValues(document);
}

void cAttrObjectPanel::UpdateValues(cMvDoc* document) {
  // With nothing selected the rows are left exactly as they were.
  if (!document || document->GetSelection().empty() || !m_handle) return;
  Morlaven::cMvObject* o = document->GetCurrentObject();
  m_updating = true;
  if (name.edit.GetHandle()) {
    SetWindowTextW(name.edit.GetHandle(), reinterpret_cast<const wchar_t*>(o->name.c_str()));
    // Text written by the page must not count as typed: the kName case renames on leaving the box
    // only when the modified mark is set.
    SendMessageW(name.edit.GetHandle(), EM_SETMODIFY, FALSE, 0);
  }
  // The background shows as locked whatever its own flag says, and it is kept out of the editable
  // objects below, so its blend, opacity and status controls are disabled.
  const bool background = dynamic_cast<Morlaven::cMvBackground*>(o) != nullptr;
  status.second.SetCheck(o->locked || background ? 1 : 0);
  status.first.SetCheck(o->visible ? 1 : 0);
  auto* graphic = dynamic_cast<Morlaven::cMvGraphic*>(o);
  const bool editable = graphic && !background;
  EnableRow(blend, blend.combo, editable);
  EnableNumberRow(opacity, editable);
  Enable(status.first, editable);
  Enable(status.second, editable);
  if (editable) {
    const int row = ColourModel::BlendIndexOfMode(graphic->blendMode);
    // A mode without a row gives a negative index and leaves the combo alone; a row already chosen
    // is not selected again.
    if (row >= 0 && blend.combo.GetCurSel() != row) SelectBlendMode(blend.combo, graphic->blendMode);
    ShowInt(opacity.box, graphic->opacity);
  }
  m_updating = false;
}

bool cAttrObjectPanel::OnPageCommand(std::uint32_t id, std::uint32_t code) {
  cMvDoc* document = ActiveDocument();
  // Reported as handled, so what the page's own refresh sets off goes no further.
  if (m_updating) return true;
  switch (id) {
    case kName:
      if (code == kKillFocus && name.edit.GetHandle() && SendMessageW(name.edit.GetHandle(), EM_GETMODIFY, 0, 0)) {
        // Room for 259 characters and the terminator; GetWindowTextW cuts a longer name to fit.
        wchar_t text[260] = {};
        GetWindowTextW(name.edit.GetHandle(), text, 260);
        // Clearing the mark before the rename lets the next loss of focus pass without a second
        // rename, unless the user types again.
        SendMessageW(name.edit.GetHandle(), EM_SETMODIFY, FALSE, 0);
        if (document) document->RenameSelected(reinterpret_cast<const char16_t*>(text), SenderView());
      }
      return true;
    case IDC_BLEND:
      if (code == kClicked) {
        const std::int64_t row = blend.combo.GetCurSel();
        // The row indexes the command table directly, so the bound of 23 must match the combo's
        // rows. No selection gives -1 and falls back to the normal mode.
        SendToMainWindow(row >= 0 && row < 23 ? std::uint32_t(kBlendCommandTable[row].commandId)
                                              : std::uint32_t(ID_BLENDING_NORMAL));
      }
      return true;
    case kOpacity:
      if (code == kKillFocus) CommitTypedOpacity();
      if (code == kEditChange && document) {
        // Typed keys show their value at once; the value is one step when the box is left.
        // A spin arrow or the slider after typing: the typed value is a step of its own first.
        const bool typed = opacity.box.IsTyping();
        // If 128 was typed and an arrow then moves the box to 129, 128 is committed here as one
        // final step and 129 goes on below as its own. A pending value typed into another document
        // is also dealt with here, before it can be overwritten.
        if (m_opacityTyped && (!typed || m_opacityTyped != document)) CommitTypedOpacity();
        // The clamp has to come before the narrowing: 256 cast straight to eight bits would become
        // 0.
        const std::uint8_t value = std::uint8_t(std::clamp(opacity.box.intValue, 0, 255));
        if (typed) {
          m_opacityTyped = document;
          m_typedOpacity = value;
        }
        // A typed value is never final here, whatever BoxFinal says; CommitTypedOpacity sends the
        // final one later.
        const bool final = BoxFinal(opacity.box) && !typed;
        document->SetOpacity(value, final, SenderView());
      }
      return true;
    case IDC_CHECK_LOCK:
      // An auto check box has already flipped when its click arrives, so Checked reads the new
      // state, here and for the visible box below.
      if (code == kClicked && document) document->LockSelected(Checked(status.second));
      return true;
    case IDC_CHECK_VIEW:
      if (code == kClicked && document) document->ShowSelected(Checked(status.first));
      return true;
    default:
      return true;
  }
}

void cAttrObjectPanel::CommitTypedOpacity() {
  cMvDoc* document = m_opacityTyped;
  // Forgotten before anything else, so that a notification arriving while SetOpacity runs cannot
  // commit the same value twice. The old pointer is only compared, and used only once it equals
  // the active document, because the document typed into may have been closed meanwhile.
  m_opacityTyped = nullptr;
  // Only into the document typed into, while it is still the one the page shows.
  if (!document || document != ActiveDocument()) return;
  document->SetOpacity(m_typedOpacity, true, SenderView());
}

// ---------------- transform page ----------------

cAttrTransformPanel::cAttrTransformPanel() : cAttrPageBase(IDD_ATTR_TRANSFORM) {}

void cAttrTransformPanel::CreateRows() {
  constexpr std::uint32_t spin = Window::kNumberSpin, both = Window::kNumberSpin | Window::kNumberSlider;
  positionLabel.Create(IDS_POSITION_, this);
  x.Create(IDS_X_, kBoxX, 0, spin, this);
  y.Create(IDS_Y_, kBoxY, 0, spin, this);
  rotation.Create(IDS_ROTATION_, kBoxRotation, 0, both, this);
  spacer.rowHeight = 16;
  spacer.AddToPanel(this);
  shearLabel.Create(IDS_SHEAR_, this);
  shearX.Create(IDS_X3_, kBoxShearX, 0, both, this);
  shearY.Create(IDS_Y3_, kBoxShearY, 0, both, this);
  scaleLabel.Create(IDS_SCALE_, this);
  scaleX.Create(IDS_X2_, kBoxScaleX, 0, both, this);
  scaleY.Create(IDS_Y2_, kBoxScaleY, 0, both, this);
  reset.Create(0, IDC_RESET, BS_PUSHBUTTON, this);
}

void cAttrTransformPanel::InitValues() {
  AddClipChildren(m_handle);
  // Setting ranges and start values may raise change notifications; without the flag they would be
  // sent to the select tool as placements.
  m_updating = true;
  SetupBox(x, -100000, 100000, 0, nullptr);
  SetupBox(y, -100000, 100000, 0, nullptr);
  SetupBox(rotation, -360, 360, 0, u"\u00B0");
  SetupBox(shearX, -45, 45, 0, u"\u00B0");
  SetupBox(shearY, -45, 45, 0, u"\u00B0");
  SetupBox(scaleX, -500, 500, 100, u"%");
  SetupBox(scaleY, -500, 500, 100, u"%");
  m_updating = false;
  UpdateValues();
}

// The document argument is not read: UpdateValues asks the hooks for the active document and takes
// the placement from the select tool.
void cAttrTransformPanel::UpdateForDocument(cMvDoc* document, std::uint32_t flags) {
  if (flags & 0x30) UpdateValues();
}

void cAttrTransformPanel::UpdateValues() {
  cSelectTool* tool = SelectTool();
  const bool hasRecord = tool && ActiveDocument() && !ActiveDocument()->GetSelection().empty();
  // Without a tool, a document or a selection the placement is null, and the boxes show the
  // resting values: scale 100 and zero for the rest.
  const cTransformShown s = ShowTransform(hasRecord ? &tool->LiveBox().placement : nullptr);
  m_updating = true;
  ShowInt(scaleX.box, s.scaleX);
  ShowInt(scaleY.box, s.scaleY);
  ShowInt(shearX.box, s.shearX);
  ShowInt(shearY.box, s.shearY);
  ShowInt(rotation.box, s.rotation);
  ShowInt(x.box, s.x);
  ShowInt(y.box, s.y);
  m_updating = false;
}

bool cAttrTransformPanel::OnPageCommand(std::uint32_t id, std::uint32_t code) {
  cSelectTool* tool = SelectTool();
  if (id == IDC_RESET) {
    if (code != kClicked) return false;
    // Type 7 lies past the 0..6 the boxes use and stands for the reset; it is final at once, as a
    // button press has no passing values.
    if (tool) tool->SetPlacementValue(7, 0, 0.0f, true);
    return true;
  }
  Window::cNumberProperty* rows[] = {&x, &y, &rotation, &scaleX, &scaleY, &shearX, &shearY};
  for (Window::cNumberProperty* row : rows) {
    // Rows are found by the id of their live control, so a row whose window was not created is
    // skipped and its id ends as not handled.
    if (!row->box.GetHandle() || std::uint32_t(GetDlgCtrlID(row->box.GetHandle())) != id) continue;
    if (code != kEditChange) return false;
    if (m_updating) return true;
    const bool final = BoxFinal(row->box);
    const cPlacementValue v = PlacementOfBox(std::int32_t(id), row->box.intValue);
    // PlacementOfBox picks the type and whether the integer or the real value carries the number;
    // type -1 is not sent.
    if (tool && v.type >= 0) tool->SetPlacementValue(v.type, v.value, v.x, final);
    return true;
  }
  return false;
}

// ---------------- polygon page ----------------

cAttrPolygonPanel::cAttrPolygonPanel() : cAttrPageBase(IDD_ATTR_POLYGON) {}

void cAttrPolygonPanel::CreateRows() {
  corners.Create(IDS_CORNER_, kCorners, 0, Window::kNumberSpin | Window::kNumberSlider, this);
  spokeRate.Create(IDS_SPOKE_RATE_, kSpokeRate, 0,
                   Window::kNumberSpin | Window::kNumberSlider | Window::kNumberSquareLaw, this);
}

void cAttrPolygonPanel::InitValues() {
  AddClipChildren(m_handle);
  m_updating = true;
  SetupBox(corners, 3, 32, 3, nullptr);
  SetupBox(spokeRate, 0, 100, 50, u"%");
  m_updating = false;
  UpdateValues();
}

// Shared by the shape tool's template and a selected stock shape, so both show by the same rules.
// The spoke row is enabled only when ShowPolygon says the shape has spokes.
void cAttrPolygonPanel::ShowShape(const cMvStockShape& shape) {
  const cPolygonShown s = ShowPolygon(shape);
  m_updating = true;
  ShowInt(corners.box, s.corners);
  ShowInt(spokeRate.box, s.spokeRate);
  m_updating = false;
  EnableNumberRow(spokeRate, s.spokeEnabled);
}

void cAttrPolygonPanel::UpdateValues() {
  cShapeTool* tool = ShapeTool();
  // The template is shown only while the shape tool is current; otherwise the boxes keep their
  // values.
  if (CurrentTool() == ID_TOOL_SHAPE && tool) ShowShape(tool->shapeTemplate);
}

void cAttrPolygonPanel::UpdateForDocument(cMvDoc* document, std::uint32_t flags) {
  // A document change wins over the 0x1000 bit when both are set, and an object that is no stock
  // shape leaves the page as it is.
  if (flags & 0x30) {
    if (auto* shape = dynamic_cast<const cMvStockShape*>(CurrentObjectOf(document))) ShowShape(*shape);
  } else if (flags & 0x1000) {
    cShapeTool* tool = ShapeTool();
    // The spoke row follows the template's kind even when another tool is current, while the
    // values are filled only for the shape tool.
    EnableNumberRow(spokeRate, tool && tool->shapeTemplate.shapeKind == cMvStockShape::Star);
    if (CurrentTool() == ID_TOOL_SHAPE && tool) ShowShape(tool->shapeTemplate);
  }
}

bool cAttrPolygonPanel::OnPageCommand(std::uint32_t id, std::uint32_t code) {
  if (id != kCorners && id != kSpokeRate) return false;
  if (code != kEditChange) return false;
  if (m_updating) return true;
  if (id == kCorners) {
    const bool final = BoxFinal(corners.box);
    SendShapeChange(ShapeChangeCode::kCornerCount, 0, 0, corners.box.intValue, 0.0f, final);
  } else {
    const bool final = BoxFinal(spokeRate.box);
    // The box counts in percent and the shape in fractions: 50 is sent as 0.5.
    SendShapeChange(ShapeChangeCode::kSpokeRate, 0, 0, 0, float(spokeRate.box.intValue) / 100.0f, final);
  }
  return true;
}

// ---------------- rectangle page ----------------

cAttrRectPanel::cAttrRectPanel() : cAttrPageBase(IDD_ATTR_RECTANGLE) {}

void cAttrRectPanel::CreateRows() {
  roundness.Create(IDS_ROUNDNESS_, kRoundness, 0, Window::kNumberSpin | Window::kNumberSlider, this);
  percentage.Create(0, IDC_CHECK_PERCENTAGE, BS_AUTOCHECKBOX | WS_TABSTOP, this);
}

void cAttrRectPanel::InitValues() {
  AddClipChildren(m_handle);
  percentage.check.SetCheck(1);
  // A start value for when the shape tool is not current; otherwise UpdateValues replaces it with
  // the template's roundness.
  SetRoundnessMode(true, 20.0f);
  UpdateValues();
}

// Switches one box between decimals and whole numbers. Format and step are set before the range
// and value, so that the value is shown in the new form, and m_updating covers the whole switch
// because the box changes several times on the way.
void cAttrRectPanel::SetRoundnessMode(bool percent, float value) {
  const cRoundnessMode m = RoundnessMode(percent, value);
  Window::cNumberEditBox& box = roundness.box;
  m_updating = true;
  Window::cNumberFormat f = box.format;
  f.decimals = m.decimals;
  box.SetFormat(f);
  box.step = percent ? m.step : 0.0f;
  if (percent) {
    box.SetRangeAndValueFloat(m.min, m.max, m.value);
  } else {
    box.SetRangeAndValue(std::int32_t(m.min), std::int32_t(m.max), std::int32_t(m.value));
    // Kept in step with the whole number, so that floatValue does not still hold the last percent
    // value.
    box.floatValue = m.value;
  }
  box.ShowValue(false);
  m_updating = false;
}

void cAttrRectPanel::UpdateFromShape(const cMvStockShape& shape) {
  percentage.check.SetCheck(shape.relativeCorners ? 1 : 0);
  // One box stands for the corner, so only the x radius is shown.
  SetRoundnessMode(shape.relativeCorners != 0, shape.cornerRadius.x);
}

void cAttrRectPanel::UpdateValues() {
  cShapeTool* tool = ShapeTool();
  if (CurrentTool() == ID_TOOL_SHAPE && tool) UpdateFromShape(tool->shapeTemplate);
}

void cAttrRectPanel::UpdateForDocument(cMvDoc* document, std::uint32_t flags) {
  if (flags & 0x30) {
    if (auto* shape = dynamic_cast<const cMvStockShape*>(CurrentObjectOf(document))) UpdateFromShape(*shape);
  } else if (flags & 0x1000) {
    UpdateValues();
  }
}

bool cAttrRectPanel::OnPageCommand(std::uint32_t id, std::uint32_t code) {
  if (id == kRoundness) {
    if (code != kEditChange) return false;
    if (m_updating) return true;
    const bool final = BoxFinal(roundness.box);
    // The box keeps its current number in one of two fields depending on its mode, and the other
    // may be out of date.
    const float value = roundness.box.IsFloatBox() ? roundness.box.floatValue : float(roundness.box.intValue);
    SendShapeChange(ShapeChangeCode::kRoundness, 0, 0, 0, value, final);
    return true;
  }
  if (id == IDC_CHECK_PERCENTAGE) {
    if (code != kClicked) return false;
    const bool on = Checked(percentage.check);
    // Read before the change is sent and the mode switched, as both can rewrite the box. The
    // number is carried over as it stands into the new mode, not converted between percent and
    // units.
    const float value = roundness.box.IsFloatBox() ? roundness.box.floatValue : float(roundness.box.intValue);
    SendShapeChange(ShapeChangeCode::kRoundnessPercent, on ? 1 : 0, 0, 0, 0.0f, true);
    SetRoundnessMode(on, value);
    return true;
  }
  return false;
}
