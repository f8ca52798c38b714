/*
 * Edits the filters that map tones to few values or chosen colours, writing control values
 * straight into the attached filter. SetFilter brings a filter in and shows its values; control
 * reports then arrive through OnCommand, which stores the new value and calls ParameterChanged.
 * The simple dialogs are tables of rows bound to filter members and leave the work to
 * cFieldsDialog, while the bit mask, the thresholds and the gradient map add handling of their
 * own. Handlers look the filter up through Typed() on entry, so a command that comes with no
 * filter attached changes nothing.
 */
#include <windows.h>

#include <algorithm>

#include "filterui/dialogs/bit_mask.h"
#include "filterui/dialogs/mapping_dialogs.h"
#include "panels/gradation/gradation_panel.h"
#include "resources/resource_ids.h"

using FilterRows::IntRow;
using namespace Morlaven;

namespace {

// The value of EN_CHANGE, which a Windows edit control reports after its text has changed.
constexpr std::uint32_t kEditChanged = 0x300;

}  // namespace

// --- quantize ---

cQuantizeDialog::cQuantizeDialog() : cFilterDialog(IDD_FILTER_QUANTIZE) {}

// A filter of another type gives null just as a missing one does, so callers need a single test
// before they touch the mask.
cQuantizeFilter* cQuantizeDialog::Typed() const {
  return editedFilter ? dynamic_cast<cQuantizeFilter*>(editedFilter) : nullptr;
}

// The attached filter is cleared before the buttons are made: with Typed() null, a command that
// arrives during set-up is ignored and can't write a half-built mask. The rows exist before the
// base set-up runs.
bool cQuantizeDialog::OnInitDialog() {
  editedFilter = nullptr;
  rows = std::make_unique<cRows>();
  rows->heading.Create(IDS_BIT_MASK, this);
  static const std::int32_t labels[BitMask::kRows] = {IDS_RED_, IDS_GREEN_, IDS_BLUE_, IDS_ALPHA_};
  for (int r = 0; r < BitMask::kRows; ++r) {
    std::int32_t ids[BitMask::kButtons];
    // Ids are computed from IDC_BIT_00, the row and the position, so the resource ids of the bit
    // buttons must keep the layout that BitMask::ButtonId expects.
    for (int p = 0; p < BitMask::kButtons; ++p) ids[p] = BitMask::ButtonId(IDC_BIT_00, r, p);
    // BS_AUTOCHECKBOX makes Windows flip the button before it reports the click, so OnCommand can
    // read the new state with GetCheck and needn't toggle anything.
    rows->channels[r].Create(labels[r], ids, BitMask::kButtons, BS_AUTOCHECKBOX | BS_PUSHLIKE, this);
  }
  return cFilterDialog::OnInitDialog();
}

// The base call comes first because Typed() goes by editedFilter, which isn't set here. Before
// OnInitDialog has made the rows there is nothing to show, and the method stops after the base
// call.
void cQuantizeDialog::SetFilter(cFilter* f) {
  cFilterDialog::SetFilter(f);
  cQuantizeFilter* typed = Typed();
  if (typed == nullptr || !rows) return;
  const auto checks = BitMask::ChecksOf(typed->mask);
  for (int r = 0; r < BitMask::kRows; ++r)
    for (int p = 0; p < BitMask::kButtons; ++p)
      if (std::size_t(p) < rows->channels[r].buttons.size())
        rows->channels[r].buttons[std::size_t(p)]->SetCheck(checks[std::size_t(r)][std::size_t(p)] ? 1 : 0);
}

// Compares window addresses rather than ids, so only buttons made by this dialog count. A null
// sender or a dialog without rows gives false.
bool cQuantizeDialog::IsBitButton(const Window::cWindow* sender) const {
  if (!rows || sender == nullptr) return false;
  for (const Window::cButtonsProperty& row : rows->channels)
    for (const Window::cButton* b : row.buttons)
      if (b == sender) return true;
  return false;
}

// Code 0 is BN_CLICKED. One click rebuilds the whole mask from the buttons instead of changing a
// single bit, so what is stored is what the buttons show.
bool cQuantizeDialog::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  cQuantizeFilter* typed = Typed();
  if (typed == nullptr || code != 0 || !IsBitButton(sender)) return false;
  // Starts with every bit clear; a position for which a row has no button therefore counts as 0.
  std::array<std::array<bool, BitMask::kButtons>, BitMask::kRows> checks{};
  for (int r = 0; r < BitMask::kRows; ++r)
    for (std::size_t p = 0; p < rows->channels[r].buttons.size() && p < BitMask::kButtons; ++p)
      checks[std::size_t(r)][p] = rows->channels[r].buttons[p]->GetCheck() != 0;
  // MaskOf has to be the exact inverse of ChecksOf in SetFilter; otherwise clicking one bit would
  // alter others as well.
  typed->mask = BitMask::MaskOf(checks);
  ParameterChanged();
  return true;
}

// --- posterize, colour replacement, duotone, tritone ---

cPosterizeDialog::cPosterizeDialog()
    : cFieldsDialog(IDD_FILTER_POSTERIZE, {{IntRow(IDS_LEVEL_, 2, 255, 4), &cPosterizeFilter::levels}}) {}

// Keeps the stored level count within the row's range whatever the box holds: 0 is stored as 2,
// 300 as 255.
void cPosterizeDialog::Write(cPosterizeFilter& f) { f.levels = std::clamp(m_rows[0]->box.intValue, 2, 255); }

cRGBDialog::cRGBDialog()
    : cFieldsDialog(IDD_FILTER_RGB, {Color(IDS_SRC_RGB_, &cRGBFilter::sourceColor, 0xFF000000u, 1, true),
                                     Color(IDS_DEST_RGB_, &cRGBFilter::targetColor, 0xFF000000u, 1, true)}) {}

cDuotoneDialog::cDuotoneDialog()
    : cFieldsDialog(IDD_FILTER_DUOTONE, {Color(IDS_HIGHLIGHT_, &cDuotoneFilter::highlight),
                                         Color(IDS_SHADOW_, &cDuotoneFilter::shadow)}) {}

cTritoneDialog::cTritoneDialog()
    : cFieldsDialog(IDD_FILTER_TRITONE, {Color(IDS_HIGHLIGHT_, &cTritoneFilter::highlight),
                                         Color(IDS_MIDTONE_, &cTritoneFilter::midtone),
                                         Color(IDS_SHADOW_, &cTritoneFilter::shadow)}) {}

// --- binary contrast enhancement ---

cBinaryContrastEnhanceDialog::cBinaryContrastEnhanceDialog()
    : cFieldsDialog(IDD_FILTER_BINARY_CONTRAST_ENHANCEMENT,
                    {{IntRow(IDS_THRESHOLD_, 0, 255, 125), &cBinaryContrastEnhanceFilter::threshold},
                     {IntRow(IDS_RED_, 0, 255, 125), &cBinaryContrastEnhanceFilter::redThreshold},
                     {IntRow(IDS_GREEN_, 0, 255, 125), &cBinaryContrastEnhanceFilter::greenThreshold},
                     {IntRow(IDS_BLUE_, 0, 255, 125), &cBinaryContrastEnhanceFilter::blueThreshold}}) {}

// The check box is not in the table of bound rows, so ShowExtra has to fill it and OnCommand has
// to read it.
void cBinaryContrastEnhanceDialog::CreateExtraRows() {
  rgbControl = std::make_unique<Window::cBoolProperty>();
  rgbControl->Create(0, IDC_BCE_RGB, 0, this);
}

// Starts at 1 because row 0 is the grey threshold, which stays usable in both modes; rows 1 to 3
// are red, green and blue.
void cBinaryContrastEnhanceDialog::EnableChannelRows(bool enable) {
  for (std::size_t i = 1; i < m_rows.size(); ++i) FilterRows::EnableControl(m_rows[i]->box, enable);
}

// The enabled state is taken from the filter each time, so attaching one without perChannel also
// disables rows that the previous filter had enabled.
void cBinaryContrastEnhanceDialog::ShowExtra(cBinaryContrastEnhanceFilter& f) {
  if (rgbControl) rgbControl->check.SetCheck(f.perChannel ? 1 : 0);
  EnableChannelRows(f.perChannel);
}

// The row count is tested first because the code below indexes rows 0 to 3 directly; a dialog
// whose rows aren't made yet takes no commands.
bool cBinaryContrastEnhanceDialog::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  cBinaryContrastEnhanceFilter* f = Typed();
  if (f == nullptr || m_rows.size() != 4) return false;
  const int row = RowIndexOf(sender);
  // An edit of one channel stores all four boxes. That matters after a grey edit with RGB Control
  // off, which leaves the channel thresholds at 0 in the filter while their boxes may still show
  // 125: the next channel edit brings filter and boxes together again.
  if (code == kEditChanged && row >= 1) {
    f->threshold = std::clamp(m_rows[0]->box.intValue, 0, 255);
    f->redThreshold = std::clamp(m_rows[1]->box.intValue, 0, 255);
    f->greenThreshold = std::clamp(m_rows[2]->box.intValue, 0, 255);
    f->blueThreshold = std::clamp(m_rows[3]->box.intValue, 0, 255);
    ParameterChanged();
    return true;
  }
  // A grey edit replaces the separate channel values. With RGB Control on, entering 90 over
  // channels 40, 80 and 120 puts 90 into all three boxes and fields; with it off, the grey
  // threshold becomes 90 and the channel fields become 0.
  if (code == kEditChanged && row == 0) {
    const std::int32_t value = std::clamp(m_rows[0]->box.intValue, 0, 255);
    f->threshold = value;
    if (f->perChannel) {
      for (std::size_t i = 1; i < 4; ++i) FilterRows::ShowInt(m_rows[i]->box, value);
      f->redThreshold = f->greenThreshold = f->blueThreshold = value;
    } else {
      f->redThreshold = f->greenThreshold = f->blueThreshold = 0;
    }
    ParameterChanged();
    return true;
  }
  if (code == 0 && rgbControl && sender == &rgbControl->check) {
    // Neither the channel thresholds nor the preview: the next threshold edit does both.
    f->perChannel = rgbControl->check.GetCheck() != 0;
    EnableChannelRows(f->perChannel);
    return true;
  }
  return cFilterDialog::OnCommand(id, code, sender);
}

// --- gradient map ---

cGradientMapDialog::cGradientMapDialog()
    : cFilterDialog(IDD_FILTER_GRADIENT_MAP), m_panel(std::make_unique<cGradationPanel>(IDD_TOOL_GRADATION)) {}

// The window is destroyed here and not left to the base destructor: by then m_panel is gone and
// virtual calls no longer reach this class's OnDestroy.
cGradientMapDialog::~cGradientMapDialog() {
  if (m_handle) Destroy();
}

cGradientMapFilter* cGradientMapDialog::Typed() const {
  return editedFilter ? dynamic_cast<cGradientMapFilter*>(editedFilter) : nullptr;
}

// The panel needs this dialog's window as its parent, so it is made after the base set-up, and
// only if it has no window yet. Its content height then becomes the row height, which must happen
// before the layout is recalculated; if the panel has no window, the old height stays.
bool cGradientMapDialog::OnInitDialog() {
  const bool result = cFilterDialog::OnInitDialog();
  if (!m_panel->GetHandle()) m_panel->Create(IDD_TOOL_GRADATION, this, WS_CHILD | WS_VISIBLE | DS_CONTROL, 0);
  // The panel is a child of this dialog, so its reports come here.
  root.rowHeight = m_panel->GetHandle() ? m_panel->ContentHeight() : root.rowHeight;
  RecalcLayout();
  return result;
}

// Can run before either window exists, hence the early return. A client rectangle starts at 0, 0,
// so its right and bottom are the width and height that make the panel fill the dialog.
void cGradientMapDialog::RecalcLayout() {
  cFilterDialog::RecalcLayout();
  if (!m_handle || !m_panel->GetHandle()) return;
  RECT client{};
  GetClientRect(m_handle, &client);
  MoveWindow(m_panel->GetHandle(), 0, 0, client.right, client.bottom, TRUE);
}

// Only the panel's window goes here, ahead of the base clean-up; the panel object lives as long as
// the dialog object.
void cGradientMapDialog::OnDestroy() {
  if (m_panel->GetHandle()) m_panel->Destroy();
  cFilterDialog::OnDestroy();
}

// The panel receives the address of the filter's own gradation, not a copy, so its edits land in
// the filter directly. Passing null when there is no gradient map filter detaches it from the
// previous gradation. An attached filter must stay alive until another filter or null is set.
void cGradientMapDialog::SetFilter(cFilter* f) {
  cFilterDialog::SetFilter(f);
  cGradientMapFilter* typed = Typed();
  m_panel->SetGradation(typed ? &typed->gradation : nullptr);
  m_panel->DisableControls();
}

// The panel reports under its template id with code 0. It has already changed the gradation in
// place, so only the notification is left to do; without a filter the report is consumed with no
// effect.
bool cGradientMapDialog::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  if (id == IDD_TOOL_GRADATION && code == 0) {
    if (Typed() == nullptr) return true;
    // Through the host like every dialog: the batch panel's sample refreshes too.
    ParameterChanged();
    return true;
  }
  return cFilterDialog::OnCommand(id, code, sender);
}

void cGradientMapDialog::SetGradation(const Painter::cGradation& gradation) {
  if (cGradientMapFilter* typed = Typed()) {
    // The caller may pass the very gradation being edited, in which case there is nothing to copy.
    // Otherwise just the colour and alpha points are taken over, and other members of the filter's
    // gradation keep their values.
    if (&gradation != &typed->gradation) {
      typed->gradation.ColorPoints = gradation.ColorPoints;
      typed->gradation.AlphaPoints = gradation.AlphaPoints;
    }
    // Attaching the same filter again hands the changed gradation to the panel, so this has to
    // follow the copy.
    SetFilter(filter);
    ParameterChanged();
  }
  m_panel->DisableControls();
}
