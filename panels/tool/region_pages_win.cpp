/*
 * Connects the five region option pages with the region tool, the active document and the main
 * window. CreateRows makes the controls, InitValues gives them ranges and first values, and
 * UpdateValues copies the present state of the tool or document into them. OnPageCommand goes the
 * other way: it writes the tool's fields, calls the document or RegionPages, or sends a command to
 * the main window. Tool, document and window are fetched through hooks at each use and may be
 * null, so each use tests them.
 */
#include <windows.h>

#include "panels/tool/region_pages.h"

#include <memory>

#include "editor/doc.h"
#include "editor/tools/region_tool.h"
#include "editor/update_hints.h"
#include "panels/tool/option_pages.h"
#include "panels/tool/tool_page_registry.h"
#include "panels/tool/tool_panel.h"
#include "resources/resource_ids.h"
#include "toolkit/core/ui_text.h"

// One set of hooks for the whole program, built at the first call and returned by reference so
// that it can be filled in from outside.
cOptionPageHooks& OptionPageHooks() {
  static cOptionPageHooks hooks;
  return hooks;
}

namespace {

// The first two match the Win32 codes BN_CLICKED and EN_CHANGE; the third is the colour box's own
// notification.
constexpr std::uint32_t kClicked = 0, kEditChanged = 0x300, kColorChanged = 2;
// The tolerance id serves both the region page and the colour range page; each handles it in its
// own OnPageCommand, for a different field of the tool.
constexpr std::int32_t kToleranceBox = 41136, kSoftnessBox = 1850, kWidthBox = 1941, kValueBox = 41121;
constexpr std::uint32_t kSpinSlider = Window::kNumberSpin | Window::kNumberSlider;

// An unset hook and a hook that returns null look the same to callers: no tool.
cRegionTool* RegionTool() { return OptionPageHooks().regionTool ? OptionPageHooks().regionTool() : nullptr; }
cMvDoc* ActiveDocument() { return ToolPanelHooks().activeDocument ? ToolPanelHooks().activeDocument() : nullptr; }
HWND MainWindow() {
  Window::cWindow* w = ToolPanelHooks().commandTarget ? ToolPanelHooks().commandTarget() : nullptr;
  return w ? w->GetHandle() : nullptr;
}
// Pages call this after a click so that the keyboard goes back to the main window instead of
// staying on the button.
void FocusMain() {
  if (HWND main = MainWindow()) SetFocus(main);
}
// SendMessageW returns only when the command has been handled. The soften button depends on this,
// as it changes a tool field just for the length of the call.
void SendToMain(std::int32_t command) {
  if (HWND main = MainWindow()) SendMessageW(main, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}
void Enable(Window::cWindow& w, bool on) {
  if (w.GetHandle()) EnableWindow(w.GetHandle(), on ? TRUE : FALSE);
}
void SetUpBox(Window::cNumberEditBox& box, std::int32_t min, std::int32_t max, std::int32_t value) {
  box.SetRangeAndValue(min, max, value);
  box.ShowValue(false);
}
bool Checked(Window::cButton& b) { return b.GetCheck() != 0; }

}  // namespace

// ---------------- region ----------------

cRegionToolDialog::cRegionToolDialog() : cToolPage(IDD_TOOL_REGION) {}

void cRegionToolDialog::CreateRows() {
  modeText.Create(IDS_MODE_, IDC_MODE_STATIC, ES_READONLY | ES_CENTER, this);
  modes.Create(this);
  tolerance.Create(IDS_TOLERANCE_, kToleranceBox, 0, kSpinSlider | Window::kNumberSquareLaw, this);
  softness.Create(IDS_SOFTNESS_, kSoftnessBox, 0, kSpinSlider, this);
  selectButtons.Create(this);
  animate.Create(0, IDC_ANIMATE_SELECTION, BS_AUTOCHECKBOX | WS_TABSTOP, this);
  display.Create(0, IDC_DISPLAY_SELECTION, BS_AUTOCHECKBOX | WS_TABSTOP, this);
}

void cRegionToolDialog::InitValues() {
  // WS_CLIPCHILDREN keeps the page's own painting off the areas its controls cover.
  if (m_handle) SetWindowLongW(m_handle, GWL_STYLE, GetWindowLongW(m_handle, GWL_STYLE) | WS_CLIPCHILDREN);
  cRegionTool* tool = RegionTool();
  m_modeTextId = IDS_NEW_SELECTION;
  ShowModeText();
  // Cells 0 to 3 follow the order of the buttons: new, add, subtract, intersect.
  if (LoadRegionPictures(pictures, this)) modes.SetPictures(pictures, {0, 1, 2, 3});
  SetUpBox(tolerance.box, 1, 1000, tool ? tool->m_tolerance : 8);
  // Tolerance starts disabled; UpdateValues enables it when the auto-region tool is current.
  Enable(tolerance.box, false);
  SetUpBox(softness.box, 0, 256, tool ? tool->m_softness : 0);
  if (ToolPanelHooks().icons)
    for (Window::cButton* b : selectButtons.buttons) b->SetIconFromList(ToolPanelHooks().icons());
  // Matches the "new" text set above. A different mode kept by the tool shows at the next
  // UpdateValues.
  modes.buttons[0].SetCheck(1);
  UpdateSelectionButtons();
  // Without a tool both switches start checked.
  animate.check.SetCheck(!tool || tool->m_selectionAnimation ? 1 : 0);
  display.check.SetCheck(!tool || tool->m_selectionVisible ? 1 : 0);
}

// Shows a mode without storing it; the command handler writes it to the tool. Mode 4 checks the
// third button. A number outside the table, such as 2, clears all four and leaves the text alone.
// The focus moves to the main window in either case.
void cRegionToolDialog::SetSelectionMode(std::int32_t mode) {
  static constexpr std::int32_t kModes[4] = {1, 3, 4, 5};
  for (std::size_t i = 0; i < 4; ++i) modes.buttons[i].SetCheck(kModes[i] == mode ? 1 : 0);
  if (const std::int32_t text = RegionPages::ModeTextId(mode)) {
    m_modeTextId = text;
    ShowModeText();
  }
  FocusMain();
}

void cRegionToolDialog::UpdateTexts() {
  // The base goes first, so the name of the current mode is the last text written to the box.
  cToolPage::UpdateTexts();
  ShowModeText();
}

void cRegionToolDialog::ShowModeText() {
  // The cast is sound on Windows, where wchar_t and char16_t are both 16 bits wide.
  if (modeText.edit.GetHandle())
    SetWindowTextW(modeText.edit.GetHandle(), reinterpret_cast<const wchar_t*>(GetUITextOrEmpty(m_modeTextId)));
}

void cRegionToolDialog::UpdateSelectionButtons() {
  // With no document this is false, so Select All is enabled and Deselect disabled.
  const bool region = RegionPages::HasSelectedRegion(ActiveDocument());
  if (selectButtons.buttons.size() < 2) return;
  Enable(*selectButtons.buttons[0], !region);
  Enable(*selectButtons.buttons[1], region);
}

void cRegionToolDialog::EnableTolerance(bool enable) { Enable(tolerance.box, enable); }

void cRegionToolDialog::UpdateValues() {
  const std::int32_t t = ToolPanelHooks().currentTool ? ToolPanelHooks().currentTool() : -1;
  // Only the other region tools decide the tolerance: the auto-region tool enables it and the rest
  // disable it. ID_TOOL_REGION itself, a tool of another kind or a missing hook (-1) leaves it as
  // it was.
  if (ToolPanelModel::IsRegionTool(t) && t != ID_TOOL_REGION) EnableTolerance(t == ID_TOOL_REGION_AUTO);
  // The mode the tool keeps, shown again (the text and the checked button).
  if (cRegionTool* tool = RegionTool(); tool && RegionPages::ModeTextId(tool->m_chosenMode)) {
    // This also moves the focus to the main window, so a values update is not free of side
    // effects.
    SetSelectionMode(tool->m_chosenMode);
    if (modeText.edit.GetHandle()) InvalidateRect(modeText.edit.GetHandle(), nullptr, TRUE);
  }
  UpdateSelectionButtons();
}

void cRegionToolDialog::UpdateForDocument(cMvDoc*, std::uint32_t) { UpdateSelectionButtons(); }

bool cRegionToolDialog::OnPageCommand(std::uint32_t id, std::uint32_t code) {
  cRegionTool* tool = RegionTool();
  switch (id) {
    case IDC_REGION_MODE_NEW:
    case IDC_REGION_MODE_ADD:
    case IDC_REGION_MODE_SUBTRACT:
    case IDC_REGION_MODE_INTERSECT: {
      const std::int32_t mode = id == IDC_REGION_MODE_NEW ? 1 : id == IDC_REGION_MODE_ADD ? 3
                                : id == IDC_REGION_MODE_SUBTRACT ? 4 : 5;
      // Both fields take the mode; m_chosenMode is the one UpdateValues reads to show it again.
      if (tool) tool->m_combineMode = tool->m_chosenMode = mode;
      SetSelectionMode(mode);
      return true;
    }
    case kToleranceBox:
      if (code == kEditChanged && tool) tool->m_tolerance = tolerance.box.intValue;
      return false;
    case kSoftnessBox:
      if (code == kEditChanged && tool) tool->m_softness = softness.box.intValue;
      return false;
    case IDC_SELECT_ALL:
    case IDC_DESELECT:
      if (code != kClicked) return false;
      // The page does not touch the region itself: the main window's command does the work, and
      // the buttons follow through UpdateSelectionButtons.
      SendToMain(id == IDC_SELECT_ALL ? ID_SELECT_ALL : ID_DESELECT);
      FocusMain();
      return true;
    case IDC_ANIMATE_SELECTION:
      if (code != kClicked) return false;
      if (tool) tool->m_selectionAnimation = Checked(animate.check);
      FocusMain();
      return true;
    case IDC_DISPLAY_SELECTION:
      if (code != kClicked) return false;
      if (tool) tool->m_selectionVisible = Checked(display.check);
      // The outline's visibility is part of what the views draw, so they are updated at once.
      if (cMvDoc* document = ActiveDocument()) document->UpdateAllViews(nullptr, MvHint::kSelection | MvHint::kRegion, this);
      FocusMain();
      return true;
    case ID_IMAGE_CROP:
      if (code == kClicked)
        if (cMvDoc* document = ActiveDocument()) document->CropToRegion();
      return false;
    default:
      return false;
  }
}

// ---------------- colour range ----------------

cRegionColorDialog::cRegionColorDialog() : cToolPage(IDD_TOOL_REGION_COLOR) {}

void cRegionColorDialog::CreateRows() {
  CreateLabeledPropertyRow(color, IDS_COLOR_, IDC_COLOR, Window::cColorBox::kStyleButton, this);
  tolerance.Create(IDS_TOLERANCE_, kToleranceBox, 0, kSpinSlider | Window::kNumberSquareLaw, this);
  toggle.Create(0, IDC_COLOR_RANGE, BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP, this);
}

void cRegionColorDialog::InitValues() {
  if (m_handle) SetWindowLongW(m_handle, GWL_STYLE, GetWindowLongW(m_handle, GWL_STYLE) | WS_CLIPCHILDREN);
  // The 50 stands only without a tool; otherwise UpdateValues replaces it with the tool's own
  // tolerance straight away.
  SetUpBox(tolerance.box, 0, 200, 50);
  UpdateValues();
}

void cRegionColorDialog::UpdateValues() {
  cRegionTool* tool = RegionTool();
  if (!tool) return;
  tolerance.box.SetValue(tool->m_colorTolerance, false);
  color.box.SetColor(tool->m_rangeColor);
  // The toggle mirrors the shared shape kind instead of a state of its own, so a change made by
  // another tool shows here. The tolerance can be edited only while the colour range is on.
  const bool on = ToolVariants().regionShape == cRegionTool::ColorRange;
  toggle.check.SetCheck(on ? 1 : 0);
  Enable(tolerance.box, on);
}

bool cRegionColorDialog::OnPageCommand(std::uint32_t id, std::uint32_t code) {
  cRegionTool* tool = RegionTool();
  // Runs the colour range on the active document. The tool is pointed at that document for the
  // call and then given back the one it had. The values must be in the tool's fields beforehand,
  // because ApplyShape receives only the kind.
  auto apply = [&] {
    // Only the colour range reads the colour and its tolerance.
    if (!tool || ToolVariants().regionShape != cRegionTool::ColorRange) return;
    cMvDoc* document = ActiveDocument();
    if (!document) return;
    cMvDoc* saved = tool->GetDocument();
    tool->SetDocument(document);
    tool->ApplyShape(cRegionTool::ColorRange);
    tool->SetDocument(saved);
  };
  switch (id) {
    case IDC_COLOR:
      if (code != kColorChanged) return false;
      // Stored even while the colour range is off, so the colour is ready when it is switched on.
      if (tool) tool->m_rangeColor = color.box.color;
      apply();
      return true;
    case kToleranceBox:
      if (code != kEditChanged) return false;
      if (tool) tool->m_colorTolerance = tolerance.box.intValue;
      apply();
      return true;
    case IDC_COLOR_RANGE: {
      if (code != kClicked) return false;
      const bool on = Checked(toggle.check);
      Enable(tolerance.box, on);
      if (on) {
        // The shape must change before apply runs, since apply returns at once for any other kind.
        // TurnOn writes 5, which therefore has to equal cRegionTool::ColorRange. From shape 2 it
        // saves 2 and sets 5.
        rangeSwitch.TurnOn(ToolVariants().regionShape);
        apply();
      } else {
        // Puts the saved kind back, but leaves a kind chosen elsewhere in the meantime. The region
        // already selected is not touched.
        rangeSwitch.TurnOff(ToolVariants().regionShape);
      }
      return true;
    }
    default:
      return false;
  }
}

// ---------------- layer selection ----------------

cRegionPixelDialog::cRegionPixelDialog() : cToolPage(IDD_TOOL_REGION_PIXEL) {}

void cRegionPixelDialog::CreateRows() { button.Create(0, IDC_LAYER_SELECTION, BS_PUSHBUTTON, this); }

void cRegionPixelDialog::EnableButton(bool enable) { Enable(button.button, enable); }

// The layer selection needs only an open document, not a region or a tool.
void cRegionPixelDialog::UpdateValues() { EnableButton(ActiveDocument() != nullptr); }

bool cRegionPixelDialog::OnPageCommand(std::uint32_t id, std::uint32_t code) {
  if (id != IDC_LAYER_SELECTION || code != kClicked) return false;
  // Without a document the click still counts as handled and the focus still moves.
  if (cMvDoc* document = ActiveDocument()) document->SelectAlpha();
  FocusMain();
  return true;
}

// ---------------- stroke and fill ----------------

cRegionStrokeDialog::cRegionStrokeDialog() : cToolPage(IDD_TOOL_REGION_STROKE) {}

void cRegionStrokeDialog::CreateRows() {
  width.Create(IDS_WIDTH_, kWidthBox, 0, kSpinSlider, this);
  // Unlike the colour range page, this box has an alpha slider, so the colour passed on for
  // painting carries its own alpha.
  CreateLabeledPropertyRow(color, IDS_COLOR_, IDC_COLOR,
                           Window::cColorBox::kStyleButton | Window::cColorBox::kStyleAlphaSlider, this);
  CreateBlendModeRow(blend, 0, this);
  method.Create(this);
}

void cRegionStrokeDialog::InitValues() {
  if (m_handle) SetWindowLongW(m_handle, GWL_STYLE, GetWindowLongW(m_handle, GWL_STYLE) | WS_CLIPCHILDREN);
  SetUpBox(width.box, 1, 64, 1);
  if (ToolPanelHooks().icons)
    for (Window::cButton* b : method.buttons) b->SetIconFromList(ToolPanelHooks().icons());
  UpdateValues();
}

void cRegionStrokeDialog::UpdateValues() {
  if (cRegionTool* tool = RegionTool()) color.box.SetColor(tool->m_strokeColor);
}

bool cRegionStrokeDialog::OnPageCommand(std::uint32_t id, std::uint32_t code) {
  switch (id) {
    case IDC_REGION_STROKE:
    case IDC_REGION_FILL: {
      if (code != kClicked) return false;
      // This may be null: StrokeRegion and FillRegion check for it, and for a missing region, and
      // then paint nothing.
      cMvDoc* document = ActiveDocument();
      // No current row paints Normal.
      const std::int32_t mode = blend.combo.GetSelectedMode();
      // Painting takes the colour from the box itself, so it works without a tool too.
      const std::uint32_t argb = color.box.color;
      if (id == IDC_REGION_STROKE)
        RegionPages::StrokeRegion(document, width.box.intValue, argb, mode);
      else
        RegionPages::FillRegion(document, argb, mode);
      FocusMain();
      return true;
    }
    case IDC_COLOR:
      // The tool's copy is what UpdateValues puts back in the box, so a colour not stored here
      // would be lost at the next update.
      if (cRegionTool* tool = RegionTool()) tool->m_strokeColor = color.box.color;
      FocusMain();
      return true;
    case IDC_BLEND:
      if (code != kClicked) return false;
      FocusMain();
      return true;
    case kWidthBox:
      // The width needs no storing, as the stroke reads it from the box at the click.
      return code == kEditChanged;
    default:
      return false;
  }
}

// ---------------- modification ----------------

cRegionModificationDialog::cRegionModificationDialog() : cToolPage(IDD_TOOL_REGION_MODIFICATION) {}

void cRegionModificationDialog::CreateRows() {
  value.Create(IDS_VALUE_, kValueBox, 0, kSpinSlider, this);
  methods.Create(this);
  invert.Create(0, IDC_INVERT, BS_PUSHBUTTON, this);
}

void cRegionModificationDialog::InitValues() {
  if (m_handle) SetWindowLongW(m_handle, GWL_STYLE, GetWindowLongW(m_handle, GWL_STYLE) | WS_CLIPCHILDREN);
  SetUpBox(value.box, 1, 128, 1);
  // The cells follow the button order expand, contract, border, soften, so border takes cell 5
  // although it stands third.
  if (LoadRegionPictures(pictures, this)) methods.SetPictures(pictures, {6, 7, 5, 8});
}

bool cRegionModificationDialog::OnPageCommand(std::uint32_t id, std::uint32_t code) {
  // Edits in the value box end here too; the number is read only when a button is clicked.
  if (code != kClicked) return false;
  switch (id) {
    case IDC_EXPAND:
    case IDC_CONTRACT:
    case IDC_BORDER: {
      cMvDoc* document = ActiveDocument();
      if (!document) return false;
      const RegionPages::Modify kind = id == IDC_EXPAND     ? RegionPages::Modify::Expand
                                       : id == IDC_CONTRACT ? RegionPages::Modify::Contract
                                                            : RegionPages::Modify::Border;
      // The name of the undo step. For expand and contract the button's id is also its text id,
      // while border has a separate text.
      const std::int32_t text = id == IDC_EXPAND ? IDC_EXPAND : id == IDC_CONTRACT ? IDC_CONTRACT : IDS_BORDER;
      RegionPages::ModifyRegion(document, kind, value.box.intValue, GetUITextOrEmpty(text));
      FocusMain();
      return false;
    }
    case IDC_INVERT:
      SendToMain(ID_SELECT_INVERT);
      FocusMain();
      return false;
    case IDC_SOFTEN_APPLY: {
      // The soften command reads the tool's radius: the page's value for this run only.
      cRegionTool* tool = RegionTool();
      // The saved radius goes back once SendToMain returns. With 10 in the box and a softness of
      // 3, the command sees 10 and the region page's setting is 3 again afterwards. A posted
      // message would run too late and see 3.
      const std::int32_t saved = tool ? tool->m_softness : 0;
      if (tool) tool->m_softness = value.box.intValue;
      SendToMain(ID_SELECTION_SOFTEN);
      if (tool) tool->m_softness = saved;
      return false;
    }
    default:
      return false;
  }
}

// Creates no page yet: each maker builds a new one when it is called and passes its ownership to
// the caller. The panel argument is not used.
void RegisterRegionPages() {
  RegisterToolPageMaker(kPageRegion, [](cToolPanel&) { return std::make_unique<cRegionToolDialog>(); });
  RegisterToolPageMaker(kPageRegionPixel, [](cToolPanel&) { return std::make_unique<cRegionPixelDialog>(); });
  RegisterToolPageMaker(kPageRegionModification,
                        [](cToolPanel&) { return std::make_unique<cRegionModificationDialog>(); });
  RegisterToolPageMaker(kPageRegionStroke, [](cToolPanel&) { return std::make_unique<cRegionStrokeDialog>(); });
  RegisterToolPageMaker(kPageRegionColor, [](cToolPanel&) { return std::make_unique<cRegionColorDialog>(); });
}
