/*
 * Shows the current tool's brush settings as Win32 property pages and writes edits back into them.
 * UpdateValues fills a page from the brush; OnPageCommand and OnHeaderCheck take changes the other
 * way. The dynamics pages write to the brush and then call Rebuilt for new tips and a new preview,
 * while the basic page goes through the Store functions and refreshes the preview itself. Tools
 * are fetched again through Targets on use, and BrushPageSet holds pointers to pages that others
 * must reach. InitValues must set a row's range before a value is shown, because ShowValue clamps
 * to that range.
 */
#include <windows.h>

#include "panels/brush/brush_pages_win.h"

#include <algorithm>

#include "document/image_brush.h"
#include "editor/tools/paint_tools.h"
#include "panels/tool/tool_page_registry.h"
#include "resources/resource_ids.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/ui_text.h"

using namespace BrushPages;

namespace {

constexpr std::uint32_t kChange = 768;
constexpr std::uint32_t kSpinSlider = Window::kNumberSpin | Window::kNumberSlider;
constexpr std::uint32_t kDropDownList = 0x203;  // CBS_DROPDOWNLIST with CBS_HASSTRINGS

// Pixel height from which the list page sizes its rows; 13 stands in when there is no skin or its
// height is not positive.
std::int32_t FontHeight() {
  Skin::cSkin* skin = Skin::GetCurrentSkin();
  return skin && skin->FontHeight > 0 ? skin->FontHeight : 13;
}

// Asks the host anew at each call, so no page here keeps tool pointers across a tool change.
// Without a host callback the result has tool -1 and null pointers, which is why callers test the
// brush before using it.
cBrushTargets Targets() { return BrushPagesHost().targets ? BrushPagesHost().targets() : cBrushTargets{}; }

// Starts from a copy of the box's present format so that its other settings survive the change of
// unit.
void SetUnit(Window::cNumberEditBox& box, const char16_t* unit) {
  Window::cNumberFormat f = box.format;
  f.unit = unit;
  box.SetFormat(f);
}

// Sets the range first, so that the value meets the new limits and not the old ones. min must not
// exceed max, as std::clamp requires.
void SetRangeValue(Window::cNumberProperty& row, std::int32_t min, std::int32_t max, std::int32_t value) {
  row.box.SetRange(min, max);
  row.box.SetValue(std::clamp(value, min, max), false);
}

// Fits the value into the range the box has now: with a range of 1 to 16, a stored 20 shows as 16.
// The row must therefore have had its range set beforehand.
void ShowValue(Window::cNumberProperty& row, std::int32_t value) {
  row.box.SetValue(std::clamp(value, row.box.intMin, row.box.intMax), false);
}

void Enable(Window::cWindow& w, bool on) {
  if (w.GetHandle()) EnableWindow(w.GetHandle(), on ? TRUE : FALSE);
}

// The slider and the spin are windows of their own beside the box and may be absent, so each is
// tested and switched separately.
void EnableRow(Window::cNumberProperty& row, bool on) {
  Enable(row.box, on);
  if (row.HasSliderWindow()) Enable(row.box.GetSlider(), on);
  if (row.box.GetSpin().GetHandle()) Enable(row.box.GetSpin(), on);
}

void ShowRow(Window::cProperty& row, bool show) { row.Show(show); }

// The brush's tips after a change, then the sample.
void Rebuilt(Morlaven::cImageBrush& brush) {
  // The brush may belong to the current tool or stand apart from it. Comparing addresses decides:
  // the tool's own RebuildTips runs for its brush, otherwise the brush rebuilds its tips itself.
  const cBrushTargets t = Targets();
  cBrushTool* tool = CurrentBrushTool(t);
  if (tool && &tool->Brush() == &brush)
    tool->RebuildTips();
  else
    brush.RebuildTips();
  RefreshPreviewPanel();
}

// Refills the list, for instance with texts in another language, and puts the selected row back.
// The order of texts matters: the method pages store the row index as the method number.
void FillCombo(Window::cComboProperty& row, const std::vector<std::int32_t>& texts) {
  // Read before the list is emptied; a negative index means no row was selected, and then none is
  // selected afterwards.
  const std::int64_t keep = row.combo.GetCurSel();
  // The box shows its own list, also over a system combo box.
  row.combo.GetList().RemoveAllItems();
  for (std::int32_t id : texts) row.combo.AddItem(GetUITextOrEmpty(id));
  if (keep >= 0) row.combo.SetCurSel(keep);
}

// Brings the list's ticks in line after a dynamics page changed its own switch. Does nothing while
// no list page exists.
void SyncExList() {
  if (cBrushToolExListDialog* list = BrushPageSet().exList) list->SyncChecks();
}

// The header row repainted after the check changed.
void SetHeader(cToolPage& page, bool on) {
  page.SetChecked(on, false);
  // The handle test matters: InvalidateRect with a null window would repaint every window on the
  // desktop.
  if (page.GetHandle()) InvalidateRect(page.GetHandle(), nullptr, FALSE);
}

}  // namespace

// ---------------- cBrushToolDialog ----------------

cBrushToolDialog::cBrushToolDialog() : cToolPage(IDD_TOOL_BRUSH) { BrushPageSet().basic = this; }
cBrushToolDialog::~cBrushToolDialog() {
  // Clears the entry only if it still points here, so a page built later that has already
  // registered itself stays registered.
  if (BrushPageSet().basic == this) BrushPageSet().basic = nullptr;
}

void cBrushToolDialog::CreateRows() {
  preset.Create(this);
  size.Create(IDS_SIZE_, kSize, 0, kSpinSlider | Window::kNumberSquareLaw, this);
  antiAlias.Create(0, IDC_ANTIALIAS, 0, this);
  softness.Create(IDS_SOFTNESS_, kSoftness, 0, kSpinSlider, this);
  distance.Create(IDS_DISTANCE_, kDistance, 0, kSpinSlider | Window::kNumberSquareLaw, this);
  CreateBlendModeRow(blend, 0, this);
  CreateLabeledPropertyRow(color, IDS_COLOR_, IDC_BRUSH_COLOR, 3, this);
  opacity.Create(IDS_OPACITY_, kOpacity, 0, kSpinSlider, this);
  flow.Create(IDS_FLOW_, kFlow, 0, kSpinSlider, this);
  ModifyStyle(0, WS_CLIPCHILDREN);
}

// Gives the rows their ranges and starting values, then lets UpdateValues overwrite these with the
// tool's own. The blend row starts at row 0 and keeps it unless the host supplies a mode.
void cBrushToolDialog::InitValues() {
  SetRangeValue(size, 1, 1000, 10);
  SetRangeValue(softness, 0, 100, 100);
  SetUnit(softness.box, u"%");
  SetRangeValue(distance, 1, 1000, 25);
  SetUnit(distance.box, u"%");
  SetRangeValue(opacity, 0, 255, 255);
  SetRangeValue(flow, 0, 255, 255);
  if (blend.combo.GetCurSel() != 0) blend.combo.SetCurSel(0);
  UpdateValues();
}

// Indexes the array by BasicRow, whose values start at 1. Size, anti-alias and softness are not
// switched here, so their visibility stays as it is.
void cBrushToolDialog::ShowRows() {
  const std::array<bool, 10> rows = BasicRowsShown(Targets());
  ShowRow(preset, rows[kRowPreset]);
  ShowRow(distance, rows[kRowDistance]);
  ShowRow(blend, rows[kRowBlending]);
  ShowRow(color, rows[kRowColor]);
  ShowRow(opacity, rows[kRowOpacity]);
  ShowRow(flow, rows[kRowFlow]);
}

// Reads everything from the current tool into the rows. A value whose has flag is false leaves its
// row untouched. Row visibility is settled before the optional layout, which has to work with the
// final set of rows.
void cBrushToolDialog::UpdateValues(bool layout, bool refreshPreview) {
  if (!GetHandle()) return;
  const cBrushTargets t = Targets();
  const cBasicValues v = LoadBasicValues(t);
  ShowValue(size, v.size);
  antiAlias.check.SetCheck(v.antiAlias ? BST_CHECKED : BST_UNCHECKED);
  ShowValue(softness, v.softness);
  // Softness can be edited only while anti-aliasing is on, so this row follows the check box.
  EnableRow(softness, v.antiAlias);
  if (v.hasDistance) ShowValue(distance, v.distance);
  if (v.hasColor) color.box.SetColor(v.color);
  if (v.hasOpacity) ShowValue(opacity, v.opacity);
  if (v.hasFlow) ShowValue(flow, v.flow);
  ShowRows();
  if (BrushPagesHost().blendMode) SelectBlendMode(blend.combo, BrushPagesHost().blendMode());
  if (layout) RecalcLayout();
  if (refreshPreview) RefreshPreviewPanel();
}

void cBrushToolDialog::ApplyBrushSize(std::int32_t value) {
  // The result is ignored: the preview is redrawn even when there was no brush to store the size
  // into.
  StoreSize(Targets(), value);
  RefreshPreviewPanel();
}

void cBrushToolDialog::OnSoftnessChanged() {
  StoreSoftness(Targets(), softness.box.intValue);
  RefreshPreviewPanel();
}

// Answers true only for an id together with the code that its row reports: 0 for the combo and the
// check box, 2 for the colour, kChange for the number boxes. Any other pairing returns false and
// changes nothing.
bool cBrushToolDialog::OnPageCommand(std::uint32_t id, std::uint32_t code) {
  const cBrushTargets t = Targets();
  switch (id) {
    case IDC_BLEND:
      if (code != 0) return false;
      // The blend mode is kept by the host, not by the brush. UpdateValues reads it back through
      // the matching blendMode callback.
      if (BrushPagesHost().setBlendMode) BrushPagesHost().setBlendMode(BlendModeOfRow(blend.combo.GetCurSel()), Sender());
      RefreshPreviewPanel();
      return true;
    case IDC_BRUSH_COLOR:
      if (code != 2) return false;
      if (BrushPagesHost().setCurrentColor) BrushPagesHost().setCurrentColor(color.box.color, true, this);
      RefreshPreviewPanel();
      return true;
    case kSize:
      if (code != kChange) return false;
      ApplyBrushSize(size.box.intValue);
      return true;
    case IDC_ANTIALIAS:
      if (code != 0) return false;
      StoreAntiAlias(t, antiAlias.check.GetCheck() == BST_CHECKED);
      RefreshPreviewPanel();
      // Needed after the store because the softness row is enabled or disabled by the anti-alias
      // state.
      UpdateValues();
      return true;
    case kSoftness:
      if (code != kChange) return false;
      OnSoftnessChanged();
      return true;
    case kDistance:
      if (code != kChange) return false;
      StoreDistance(t, distance.box.intValue);
      RefreshPreviewPanel();
      return true;
    case kOpacity:
      if (code != kChange) return false;
      if (StoreOpacity(t, opacity.box.intValue)) {
        RefreshPreviewPanel();
        const std::uint32_t c = color.box.color;
        // Once the opacity is stored, it also becomes the alpha byte of the shown colour, with
        // red, green and blue kept. Opacity 128 on 0xFF336699 gives 0x80336699. If nothing was
        // stored, the colour stays as it was.
        color.box.SetColor((c & 0x00FFFFFFu) | (std::uint32_t(opacity.box.intValue & 0xFF) << 24));
      } else {
        RefreshPreviewPanel();
      }
      return true;
    case kFlow:
      if (code != kChange) return false;
      StoreFlow(t, flow.box.intValue);
      RefreshPreviewPanel();
      return true;
    default: return false;
  }
}

// ---------------- cBrushToolExListDialog ----------------

cBrushToolExListDialog::cBrushToolExListDialog() : cToolPage(IDD_TOOL_BRUSH_EX_LIST) { BrushPageSet().exList = this; }
cBrushToolExListDialog::~cBrushToolExListDialog() {
  // SyncExList and the dynamicsChecked hook read this pointer, so it must not outlive the page.
  if (BrushPageSet().exList == this) BrushPageSet().exList = nullptr;
}

// Creates the tree and a provisional row height before the base class initialises the page. With a
// font height of 13 that is 6 * 13 + 24 = 102 pixels; UpdateValues then replaces it with the
// height the items need.
bool cBrushToolExListDialog::OnInitDialog() {
  const std::int32_t f = FontHeight();
  RECT c{};
  GetClientRect(m_handle, &c);
  tree->Create(this, IDC_LIST, {0, 0, c.right, 6 * f + 24});
  root.rowHeight = 6 * f + 24;
  ModifyStyle(0, WS_CLIPCHILDREN);
  const bool result = cToolPage::OnInitDialog();
  if (tree->GetWindow().GetHandle()) tree->SetRowHeight(f * 3 / 2);
  UpdateValues();
  return result;
}

// Rebuilds the tree and itemIds together, since row i of the tree stands for itemIds[i] in the
// other methods. The page height then follows the number of items.
void cBrushToolExListDialog::UpdateValues() {
  HWND window = tree->GetWindow().GetHandle();
  if (!window) return;
  tree->Clear();
  itemIds = ExListItems(Targets());
  for (std::int32_t id : itemIds) tree->Add(GetUITextOrEmpty(id));
  // The rows' height plus the tree's frame.
  RECT frame{0, 0, 0, std::int32_t(itemIds.size()) * (FontHeight() * 3 / 2)};
  // Grows the client height to a window height using the tree's own styles. The top edge moves
  // above zero, hence the subtraction: four rows of 19 give 76, and a frame of one pixel on each
  // side gives 77 - (-1) = 78.
  AdjustWindowRectEx(&frame, DWORD(GetWindowLongW(window, GWL_STYLE)), FALSE, DWORD(GetWindowLongW(window, GWL_EXSTYLE)));
  root.rowHeight = frame.bottom - frame.top;
  SyncChecks();
  RecalcLayout();
}

// Takes the ticks from the brush's feature flags and the header check from its dynamics switch.
// Without a brush everything is unticked.
void cBrushToolExListDialog::SyncChecks() {
  Morlaven::cImageBrush* brush = CurrentBrush(Targets());
  for (std::size_t i = 0; i < tree->Count() && i < itemIds.size(); ++i)
    tree->SetChecked(i, brush && FeatureOn(*brush, itemIds[i]));
  tree->Repaint();
  SetHeader(*this, brush && brush->dynamics != 0);
}

// Reports the pages for the selected rows, not the ticked ones, as flags in the order of
// kDynamicsTemplates. A selected item with id 36977 sets pages[2]. Tools other than brush, eraser
// and clone brush get no pages, whatever is selected.
std::array<bool, 6> cBrushToolExListDialog::SelectedPages() const {
  std::array<bool, 6> pages{};
  const std::int32_t tool = Targets().tool;
  if (!(tool == ID_TOOL_BRUSH || tool == ID_TOOL_ERASER || tool == ID_TOOL_CLONE_BRUSH)) return pages;
  for (std::size_t i = 0; i < tree->Count() && i < itemIds.size(); ++i) {
    if (!tree->IsSelected(i)) continue;
    for (std::size_t k = 0; k < kDynamicsTemplates.size(); ++k)
      if (kDynamicsTemplates[k] == itemIds[i]) pages[k] = true;
  }
  return pages;
}

// Applies a tick to its feature by one of two ways: through the header check of the feature's page
// if that page has a window, otherwise straight into the brush. An index outside itemIds is
// ignored.
void cBrushToolExListDialog::CheckItem(std::int32_t index, bool checked) {
  if (index < 0 || std::size_t(index) >= itemIds.size()) return;
  const std::int32_t row = FindToolPageRow(itemIds[std::size_t(index)]);
  cToolPanel* panel = nullptr;
  // Climbs the parent windows until one is a cToolPanel. A parent that is some other kind of
  // window is passed over, and reaching the top without a panel leads to the direct store below.
  for (HWND w = GetParent(m_handle); w && !panel; w = GetParent(w))
    panel = dynamic_cast<cToolPanel*>(Window::cWindow::FromHandle(w));
  cToolPage* page = panel ? panel->GetPage(row) : nullptr;
  if (page && page->GetHandle()) {
    page->SetChecked(checked, true);
    return;
  }
  // Without the page, the feature's switch directly.
  if (Morlaven::cImageBrush* brush = CurrentBrush(Targets())) {
    SetFeatureOn(*brush, itemIds[std::size_t(index)], checked);
    Rebuilt(*brush);
    // No page takes part on this path, so the list has to refresh its own ticks and header.
    SyncChecks();
  }
}

// Handles messages from the tree alone and passes the rest to the base class. A negative index,
// meaning no item, is tested before it is cast to an unsigned position.
bool cBrushToolExListDialog::OnNotify(tagNMHDR* header, Window::LResult* result) {
  if (!header || header->idFrom != UINT_PTR(IDC_LIST)) return cToolPage::OnNotify(header, result);
  const std::int32_t index = tree->NotifiedItem(header);
  constexpr std::uint32_t kDoubleClick = 1, kMark = 2, kSelection = 3;
  switch (header->code) {
    case kMark:
      // The tree is asked for the item's present state, and that state is carried over to the
      // feature.
      if (index >= 0) CheckItem(index, tree->IsChecked(std::size_t(index)));
      return true;
    case kSelection:
      // Selecting an unticked item also switches its feature on. An item already ticked skips
      // this, so its tips are not rebuilt for nothing.
      if (index >= 0 && !tree->IsChecked(std::size_t(index))) {
        tree->SetChecked(std::size_t(index), true);
        CheckItem(index, true);
      }
      [[fallthrough]];
    case kDoubleClick:
      // Reached for a selection as well as a double click, because the selection decides which
      // pages SelectedPages reports.
      if (BrushPagesHost().relayout) BrushPagesHost().relayout();
      return true;
    default: return cToolPage::OnNotify(header, result);
  }
}

void cBrushToolExListDialog::RecalcLayout() {
  cToolPage::RecalcLayout();
  RECT c{};
  GetClientRect(m_handle, &c);
  // Done after the base layout, so that the tree fills the client area as that layout left it.
  if (tree->GetWindow().GetHandle()) tree->GetWindow().MoveTo({0, 0, c.right, c.bottom});
}

void cBrushToolExListDialog::UpdateTexts() {
  cToolPage::UpdateTexts();
  // Replaces the texts in place instead of clearing and adding rows as UpdateValues does, so the
  // rows and their ids stay paired.
  for (std::size_t i = 0; i < tree->Count() && i < itemIds.size(); ++i) tree->SetText(i, GetUITextOrEmpty(itemIds[i]));
  tree->Repaint();
}

void cBrushToolExListDialog::OnHeaderCheck(bool checked) {
  Morlaven::cImageBrush* brush = CurrentBrush(Targets());
  if (!brush) return;
  // Switches the brush's dynamics as a whole; the flags of the single features are not written, so
  // their ticks return unchanged from SyncChecks.
  brush->dynamics = checked ? 1 : 0;
  Rebuilt(*brush);
  SyncChecks();
}

// ---------------- the method pages ----------------

cBrushMethodPage::cBrushMethodPage(std::int32_t templateId, DynamicsPage kind, std::int32_t comboId,
                                   std::int32_t valueLabel, std::int32_t valueId, std::vector<std::int32_t> texts,
                                   const char16_t* unit)
    : cToolPage(templateId), m_kind(kind), m_comboId(comboId), m_valueLabel(valueLabel), m_valueId(valueId),
      m_methodTexts(std::move(texts)), m_unit(unit) {}

void cBrushMethodPage::CreateRows() {
  method.Create(IDS_METHOD_, m_comboId, kDropDownList, this);
  value.Create(m_valueLabel, m_valueId, 0, kSpinSlider, this);
  ModifyStyle(0, WS_CLIPCHILDREN);
}

// Fills the combo first, since UpdateValues can select a method only once its row exists. The
// range set here is a starting one that the brush's method may replace.
void cBrushMethodPage::InitValues() {
  FillCombo(method, m_methodTexts);
  switch (m_kind) {
    case kOpacity: SetRangeValue(value, 0, 255, 0); break;
    case kRotation: SetRangeValue(value, 0, 180, 0); break;
    case kScaling: SetRangeValue(value, 1, 5000, 100); break;
  }
  if (m_unit) SetUnit(value.box, m_unit);
  // Opacity and rotation start with the value row disabled. It stays so if there is no brush,
  // because UpdateValues then returns before enabling anything.
  if (m_kind != kScaling) EnableRow(value, false);
  UpdateValues();
}

void cBrushMethodPage::RefillTextLists() { FillCombo(method, m_methodTexts); }

void cBrushMethodPage::UpdateValues() {
  if (!GetHandle()) return;
  Morlaven::cImageBrush* brush = CurrentBrush(Targets());
  if (!brush) return;
  const std::int32_t m = MethodField(*brush, m_kind);
  // A stored method without a matching row leaves the combo alone, and a row that is already
  // selected is not selected again.
  if (m >= 0 && std::size_t(m) < m_methodTexts.size() && method.combo.GetCurSel() != m) method.combo.SetCurSel(m);
  const cValueRow row = MethodValueRow(*brush, m_kind);
  // Some methods leave range and value as they are. The enabled state is applied in either case.
  if (row.setRange) SetRangeValue(value, row.min, row.max, row.value);
  EnableRow(value, row.enabled);
  SetHeader(*this, FeatureOn(*brush, TemplateId()));
}

bool cBrushMethodPage::OnPageCommand(std::uint32_t id, std::uint32_t code) {
  Morlaven::cImageBrush* brush = CurrentBrush(Targets());
  if (id == std::uint32_t(m_comboId)) {
    if (code != 0) return false;
    const std::int64_t sel = method.combo.GetCurSel();
    if (brush && sel >= 0) {
      MethodField(*brush, m_kind) = std::int32_t(sel);
      Rebuilt(*brush);
    }
    // The new method may need another range or no value at all, so the value row is loaded again
    // from the brush.
    UpdateValues();
    return true;
  }
  if (id == std::uint32_t(m_valueId)) {
    if (code != kChange) return false;
    if (brush)
      if (std::int32_t* field = MethodValueField(*brush, m_kind)) {
        *field = value.box.intValue;
        Rebuilt(*brush);
      }
    return true;
  }
  return false;
}

void cBrushMethodPage::OnHeaderCheck(bool checked) {
  Morlaven::cImageBrush* brush = CurrentBrush(Targets());
  if (!brush) return;
  SetFeatureOn(*brush, TemplateId(), checked);
  Rebuilt(*brush);
  // The same switch appears as a tick in the list page, which must follow.
  SyncExList();
}

// The texts must stand in the order of the method numbers, as the chosen row index is written to
// the brush unchanged. This holds for the rotation and scaling lists too.
cBrushToolOpacityDialog::cBrushToolOpacityDialog()
    : cBrushMethodPage(IDD_TOOL_BRUSH_OPACITY, kOpacity, 41275, IDS_OPACITY_, 41276,
                       {IDS_BRUSH_OPACITY_METHOD_RANDOM, IDS_BRUSH_OPACITY_METHOD_FADE,
                        IDS_BRUSH_OPACITY_METHOD_TABLET_PRESSURE},
                       nullptr) {}

cBrushToolRotationDialog::cBrushToolRotationDialog()
    : cBrushMethodPage(IDD_TOOL_BRUSH_ROTATION, kRotation, 41277, IDS_VALUE_, 41269,
                       {IDS_BRUSH_ROTATION_METHOD_RANDOM, IDS_BRUSH_ROTATION_METHOD_GRADUAL,
                        IDS_BRUSH_ROTATION_METHOD_DIRECTION},
                       u"\u00B0") {
  BrushPageSet().rotation = this;
}
cBrushToolRotationDialog::~cBrushToolRotationDialog() {
  if (BrushPageSet().rotation == this) BrushPageSet().rotation = nullptr;
}

cBrushToolScalingDialog::cBrushToolScalingDialog()
    : cBrushMethodPage(IDD_TOOL_BRUSH_SCALING, kScaling, 41279, IDS_VALUE_, 41280,
                       {IDS_BRUSH_SIZE_METHOD_RANDOM, IDS_BRUSH_SIZE_METHOD_FADE, IDS_BRUSH_SIZE_METHOD_TABLET_PRESSURE},
                       u"%") {}

// Runs UpdateValues again at the end because SetRangeValue has just put 100 into the row; the
// second pass restores the brush's value where its method supplies one. Unlike the base version,
// it does not disable the row when there is no brush.
void cBrushToolScalingDialog::InitValues() {
  FillCombo(method, m_methodTexts);
  UpdateValues();
  SetRangeValue(value, 1, 5000, 100);
  SetUnit(value.box, u"%");
  UpdateValues();
}

// ---------------- scattering ----------------

cBrushToolScatteringDialog::cBrushToolScatteringDialog() : cToolPage(IDD_TOOL_BRUSH_SCATTERING) {}

void cBrushToolScatteringDialog::CreateRows() {
  method.Create(IDS_METHOD_, 41282, kDropDownList, this);
  distance.Create(IDS_DISTANCE_, 41281, 0, kSpinSlider, this);
  count.Create(IDS_COUNT_, 41271, 0, kSpinSlider, this);
  ModifyStyle(0, WS_CLIPCHILDREN);
}

void cBrushToolScatteringDialog::RefillTextLists() {
  FillCombo(method, {IDS_BRUSH_SCATTERING_METHOD_RANDOM, IDS_BRUSH_SCATTERING_METHOD_TABLET_PRESSURE});
}

void cBrushToolScatteringDialog::InitValues() {
  RefillTextLists();
  SetRangeValue(distance, 0, 1000, 0);
  SetUnit(distance.box, u"%");
  SetRangeValue(count, 1, 16, 1);
  UpdateValues();
}

// Shows the stored numbers clamped to their rows, so a Count of 0 appears as 1. A method other
// than 0 or 1 leaves the combo as it is and disables both number rows.
void cBrushToolScatteringDialog::UpdateValues() {
  if (!GetHandle()) return;
  Morlaven::cImageBrush* brush = CurrentBrush(Targets());
  if (!brush) return;
  const std::int32_t m = brush->ScatteringMethod;
  if ((m == 0 || m == 1) && method.combo.GetCurSel() != m) method.combo.SetCurSel(m);
  ShowValue(distance, brush->Scatter);
  ShowValue(count, brush->Count);
  EnableRow(distance, m == 0 || m == 1);
  EnableRow(count, m == 0 || m == 1);
  SetHeader(*this, brush->ScatteringEnable != 0);
}

bool cBrushToolScatteringDialog::OnPageCommand(std::uint32_t id, std::uint32_t code) {
  Morlaven::cImageBrush* brush = CurrentBrush(Targets());
  if (id == 41282) {
    if (code != 0) return false;
    if (brush && method.combo.GetCurSel() >= 0) {
      brush->ScatteringMethod = std::int32_t(method.combo.GetCurSel());
      Rebuilt(*brush);
    }
    UpdateValues();
    return true;
  }
  // Distance and count share this branch; the id picks both the brush field and the row it is read
  // from, so the two choices must stay in step.
  if ((id == 41281 || id == 41271) && code == kChange) {
    if (brush) {
      (id == 41281 ? brush->Scatter : brush->Count) = (id == 41281 ? distance : count).box.intValue;
      Rebuilt(*brush);
    }
    return true;
  }
  return false;
}

void cBrushToolScatteringDialog::OnHeaderCheck(bool checked) {
  Morlaven::cImageBrush* brush = CurrentBrush(Targets());
  if (!brush) return;
  brush->ScatteringEnable = checked ? 1 : 0;
  Rebuilt(*brush);
  SyncExList();
}

// ---------------- colour effects ----------------

cBrushToolColorEffectsDialog::cBrushToolColorEffectsDialog() : cToolPage(IDD_TOOL_BRUSH_COLOR_EFFECT) {}

void cBrushToolColorEffectsDialog::CreateRows() {
  hue.Create(IDS_HUE_, 41274, 0, kSpinSlider, this);
  saturation.Create(IDS_SATURATION_, 41278, 0, kSpinSlider, this);
  brightness.Create(IDS_BRIGHTNESS_, 41270, 0, kSpinSlider, this);
  ModifyStyle(0, WS_CLIPCHILDREN);
}

void cBrushToolColorEffectsDialog::InitValues() {
  SetRangeValue(hue, 0, 360, 0);
  SetUnit(hue.box, u"\u00B0");
  SetRangeValue(saturation, 0, 100, 0);
  SetUnit(saturation.box, u"%");
  SetRangeValue(brightness, 0, 100, 0);
  SetUnit(brightness.box, u"%");
  UpdateValues();
}

void cBrushToolColorEffectsDialog::UpdateValues() {
  if (!GetHandle()) return;
  Morlaven::cImageBrush* brush = CurrentBrush(Targets());
  if (!brush) return;
  ShowValue(hue, brush->Hue);
  ShowValue(saturation, brush->Saturation);
  ShowValue(brightness, brush->Brightness);
  SetHeader(*this, brush->ColorEnable != 0);
}

bool cBrushToolColorEffectsDialog::OnPageCommand(std::uint32_t id, std::uint32_t code) {
  std::int32_t Morlaven::cImageBrush::*field = nullptr;
  Window::cNumberProperty* row = nullptr;
  // The comma keeps both assignments under the one condition, so field and row are set as a pair.
  // An id that matches none of the three leaves field null and is refused below.
  if (id == 41274) field = &Morlaven::cImageBrush::Hue, row = &hue;
  if (id == 41278) field = &Morlaven::cImageBrush::Saturation, row = &saturation;
  if (id == 41270) field = &Morlaven::cImageBrush::Brightness, row = &brightness;
  if (!field || code != kChange) return false;
  if (Morlaven::cImageBrush* brush = CurrentBrush(Targets())) {
    brush->*field = row->box.intValue;
    Rebuilt(*brush);
  }
  // The command counts as handled even when there is no brush to store into.
  return true;
}

void cBrushToolColorEffectsDialog::OnHeaderCheck(bool checked) {
  Morlaven::cImageBrush* brush = CurrentBrush(Targets());
  if (!brush) return;
  brush->ColorEnable = checked ? 1 : 0;
  Rebuilt(*brush);
  SyncExList();
}

// ---------------- registration ----------------

void RegisterBrushPages() {
  // Registers makers, not pages: each call of a maker builds a new page, whose constructor may
  // enter it in BrushPageSet.
  RegisterToolPageMaker(kPageBrush, [](cToolPanel&) { return std::make_unique<cBrushToolDialog>(); });
  RegisterToolPageMaker(kPageBrushExList, [](cToolPanel&) { return std::make_unique<cBrushToolExListDialog>(); });
  RegisterToolPageMaker(kPageBrushImage, [](cToolPanel&) { return std::make_unique<cBrushToolImageDialog>(); });
  RegisterToolPageMaker(kPageBrushRotation, [](cToolPanel&) { return std::make_unique<cBrushToolRotationDialog>(); });
  RegisterToolPageMaker(kPageBrushScaling, [](cToolPanel&) { return std::make_unique<cBrushToolScalingDialog>(); });
  RegisterToolPageMaker(kPageBrushScattering,
                        [](cToolPanel&) { return std::make_unique<cBrushToolScatteringDialog>(); });
  RegisterToolPageMaker(kPageBrushColorEffects,
                        [](cToolPanel&) { return std::make_unique<cBrushToolColorEffectsDialog>(); });
  RegisterToolPageMaker(kPageBrushOpacity, [](cToolPanel&) { return std::make_unique<cBrushToolOpacityDialog>(); });
  ToolPanelHooks().makePreview = []() -> std::unique_ptr<cToolPreviewPart> { return std::make_unique<cPreviewPanel>(); };
  ToolPanelHooks().dynamicsChecked = []() -> std::array<bool, 6> {
    cBrushToolExListDialog* list = BrushPageSet().exList;
    // With no list page there is no selection to report, so all six flags are false.
    return list ? list->SelectedPages() : std::array<bool, 6>{};
  };
}
