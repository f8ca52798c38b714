/*
 * Lets the user edit one spatial filter through rows of controls. Values take two paths: SetFilter
 * copies them from the filter into the controls, and ApplyKernel reads the controls back into the
 * filter and reports the change. A chosen preset fills the boxes first and then goes the second
 * way. The nine weights sit in a child dialog of their own, which calls the owner's ApplyKernel
 * when one is edited. Neither path does anything until OnInitDialog has built the rows and a
 * spatial filter is bound.
 */
#include <windows.h>

#include <algorithm>

#include "filterui/dialogs/spatial_dialog.h"
#include "filterui/dialogs/spatial_presets.h"
#include "resources/resource_ids.h"
#include "toolkit/core/ui_text.h"

using Morlaven::cSpatialFilter;

namespace {

constexpr std::uint32_t kSetFocus = 0x100;
constexpr std::uint32_t kKillFocus = 0x200;
constexpr std::uint32_t kEditChanged = 0x300;
// Row by row: entry k belongs to weight k and sits in column k % 3, so this order has to match the
// filter's kernel and the preset table.
constexpr std::int32_t kKernelIds[9] = {IDC_SPATIAL_KERNEL_1, IDC_SPATIAL_KERNEL_2, IDC_SPATIAL_KERNEL_3,
                                        IDC_SPATIAL_KERNEL_4, IDC_SPATIAL_KERNEL_5, IDC_SPATIAL_KERNEL_6,
                                        IDC_SPATIAL_KERNEL_7, IDC_SPATIAL_KERNEL_8, IDC_SPATIAL_KERNEL_9};

void Enable(Window::cWindow& w, bool on) {
  if (w.GetHandle()) EnableWindow(w.GetHandle(), on ? TRUE : FALSE);
}

bool Checked(Window::cButton& b) { return b.GetCheck() != 0; }

}  // namespace

// --- the kernel grid ---

bool cSpatialCustomDialog::OnInitDialog() {
  for (int k = 0; k < 9; ++k) {
    HWND edit = GetDlgItem(m_handle, kKernelIds[k]);
    // A box missing from the template is passed over, and the others still work.
    if (edit && boxes[std::size_t(k)].Subclass(edit, 0)) boxes[std::size_t(k)].SetRangeAndValue(-255, 255, 1);
  }
  return Window::cDialog::OnInitDialog();
}

// Changes only the left edge and width; top and height stay as they are. At width 100 a column is
// (100 - 4) / 3 = 32, so the boxes start at 0, 34 and 68 and the last ends at 100.
void cSpatialCustomDialog::OnSize(std::uint32_t type, int width, int height) {
  Window::cDialog::OnSize(type, width, height);
  constexpr int kGap = 2;
  const int column = (width - 2 * kGap) / 3;
  // Below a width of 7 no whole pixel is left for a column, and the boxes stay where they were.
  if (column <= 0) return;
  for (int k = 0; k < 9; ++k) {
    HWND edit = GetDlgItem(m_handle, kKernelIds[k]);
    if (!edit) continue;
    RECT r{};
    GetWindowRect(edit, &r);
    // GetWindowRect answers in screen coordinates but SetWindowPos takes the parent's client ones;
    // the rectangle is converted as two points.
    MapWindowPoints(nullptr, m_handle, reinterpret_cast<POINT*>(&r), 2);
    const int x = (k % 3) * (column + kGap);
    SetWindowPos(edit, nullptr, x, r.top, column, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

bool cSpatialCustomDialog::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  if (code == kEditChanged)
    for (Window::cNumberEditBox& box : boxes)
      if (sender == &box) {
        if (owner) owner->ApplyKernel();
        return true;
      }
  return Window::cDialog::OnCommand(id, code, sender);
}

cSpatialCustomProperty::~cSpatialCustomProperty() {
  // A parent window destroys its children with it, so the stored handle may name a window that is
  // already gone.
  if (kernel.GetHandle() && IsWindow(kernel.GetHandle())) kernel.Destroy();
}

bool cSpatialCustomProperty::Create(Window::cWindow* panel, cSpatialDialog* owner) {
  // Needed before Layout below, which gets its bottom edge from the row height: three text lines
  // plus 20 pixels.
  rowHeight = 3 * Window::PropertyLineHeight(panel) + 20;
  AddToPanel(panel);
  // Set before the window is made, so a box that reports a change during creation finds its owner.
  kernel.owner = owner;
  if (!kernel.CreateModeless(IDD_FILTER_SPATIAL_3X3, panel ? panel->GetHandle() : nullptr)) return false;
  RECT c{};
  GetClientRect(panel->GetHandle(), &c);
  const std::int32_t top = parent ? parent->GetChildTop(this) : 0;
  Layout(cRect(c.left, top, c.right, top + GetRowHeight()));
  ShowWindow(kernel.GetHandle(), SW_SHOW);
  return true;
}

// Leaves the left third to the label column and covers the other two. For a row from 0 to 308, x
// is 300 / 3 + 4 = 104 and the right edge is 104 + 200 + 4 = 308.
void cSpatialCustomProperty::Layout(const cRect& rect) {
  if (!kernel.GetHandle()) return;
  const std::int32_t w = rect.right - rect.left;
  const std::int32_t x = rect.left + (w - 8) / 3 + 4;
  kernel.MoveTo(cRect(x, rect.top, x + (w - 8) * 2 / 3 + 4, rect.bottom));
}

// --- the dialog ---

cSpatialDialog::cSpatialDialog() : cFilterDialog(IDD_FILTER_SPATIAL) {}

// Null when no filter is bound or the bound one is of another kind; callers test for it before
// touching the filter.
cSpatialFilter* cSpatialDialog::Typed() const {
  return editedFilter ? dynamic_cast<cSpatialFilter*>(editedFilter) : nullptr;
}

bool cSpatialDialog::OnInitDialog() {
  // Cleared before the rows exist: a control that reports a change while being built then finds no
  // filter to write its default into.
  editedFilter = nullptr;
  divideEditing = false;
  rows = std::make_unique<cRows>();
  rows->preset.Create(IDS_PRESET_, IDC_SPATIAL_LIST, 0x203, this);
  rows->mask.Create(IDS_CONVOLUTION_MASK, this);
  rows->divide.Create(IDS_DIVIDE_, IDC_FILTER_VALUE_1, 0, Window::kNumberSpin, this);
  rows->custom.Create(this, this);
  rows->additional.Create(0, IDC_SPATIAL_ADDITIONAL, 0, this);
  rows->edge.Create(0, IDC_SPATIAL_EDGE, BS_MULTILINE, this);
  rows->error.Create(0, IDC_SPATIAL_ERROR, BS_MULTILINE, this);
  rows->enhance.Create(0, IDC_SPATIAL_ENHANCE, BS_MULTILINE, this);
  for (Window::cProperty* row : {static_cast<Window::cProperty*>(&rows->edge), static_cast<Window::cProperty*>(&rows->error),
                                 static_cast<Window::cProperty*>(&rows->enhance)})
    row->rowHeight = 2 * Window::PropertyLineHeight(this) + 4;
  const bool result = cFilterDialog::OnInitDialog();
  // These two refine the additional operation and stay disabled until it is on; enhance works
  // independently of it.
  Enable(rows->edge.button, false);
  Enable(rows->error.button, false);
  Enable(rows->enhance.check, true);
  rows->divide.box.SetRangeAndValue(1, 20, 1);
  Window::cComboBox& combo = rows->preset.combo;
  for (std::size_t i = 0; i < SpatialPresets::Table().size(); ++i) {
    // The item carries its table index, so LoadPreset does not depend on the position in the list.
    const std::int64_t at = combo.AddItem(GetUITextOrEmpty(SpatialPresets::Table()[i].textId));
    if (auto* item = combo.GetList().GetItem(at)) item->userData = reinterpret_cast<void*>(std::intptr_t(i));
  }
  // The list starts without a selection, and SetFilter does not look for a preset that matches the
  // filter.
  combo.SetCurSel(-1);
  return result;
}

void cSpatialDialog::SetFilter(Morlaven::cFilter* f) {
  // The base call binds the filter, which Typed then reads, so it has to come first.
  cFilterDialog::SetFilter(f);
  cSpatialFilter* typed = Typed();
  if (typed == nullptr || !rows) return;
  for (std::size_t k = 0; k < 9; ++k)
    FilterRows::ShowInt(rows->custom.kernel.boxes[k], k < typed->kernel.size() ? typed->kernel[k] : 0);
  rows->additional.check.SetCheck(typed->additionalOperation ? 1 : 0);
  Enable(rows->edge.button, typed->additionalOperation);
  Enable(rows->error.button, typed->additionalOperation);
  // One flag drives both buttons: set means error, clear means edge.
  rows->error.button.SetCheck(typed->sourceMinusResult ? 1 : 0);
  rows->edge.button.SetCheck(typed->sourceMinusResult ? 0 : 1);
  rows->enhance.check.SetCheck(typed->addSource ? 1 : 0);
  FilterRows::ShowInt(rows->divide.box, typed->divisor);
}

// Rewrites the whole parameter set from the controls on every change, so no control needs its own
// path into the filter.
void cSpatialDialog::ApplyKernel() {
  cSpatialFilter* f = Typed();
  if (f == nullptr || !rows) return;
  std::int32_t weights[9];
  for (std::size_t k = 0; k < 9; ++k) weights[k] = rows->custom.kernel.boxes[k].intValue;
  const bool additional = Checked(rows->additional.check);
  // With the additional operation off, both of its choices go in as false whatever the buttons
  // show; enhance is passed on regardless.
  f->SetKernel(weights, rows->divide.box.intValue, additional && Checked(rows->edge.button),
               additional && Checked(rows->error.button), Checked(rows->enhance.check));
  f->additionalOperation = additional;
  ParameterChanged();
}

void cSpatialDialog::LoadPreset() {
  const Window::cListBox::cItem* item = rows->preset.combo.GetList().GetItem(rows->preset.combo.GetCurSel());
  if (item == nullptr) return;
  // Index 0 is stored as a null pointer, so userData cannot be tested for null; only the range is
  // checked.
  const auto index = std::size_t(std::intptr_t(item->userData));
  if (index >= SpatialPresets::Table().size()) return;
  const SpatialPresets::cPreset& preset = SpatialPresets::Table()[index];
  for (std::size_t k = 0; k < 9; ++k) FilterRows::ShowInt(rows->custom.kernel.boxes[k], preset.kernel[k]);
  FilterRows::ShowInt(rows->divide.box, preset.divisor);
  // Reads back the boxes just filled, so a preset reaches the filter exactly as typed weights do.
  ApplyKernel();
}

bool cSpatialDialog::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  if (Typed() == nullptr || !rows) return false;
  if (sender == &rows->divide.box) {
    // Divisor changes count only while the box has the focus. A number put there by SetFilter or
    // LoadPreset therefore does not trigger a write from here.
    if (code == kSetFocus) divideEditing = true;
    else if (code == kKillFocus) divideEditing = false;
    else if ((code == kEditChanged || code == 0) && divideEditing) ApplyKernel();
    return true;
  }
  if (code == 0 && sender == &rows->additional.check) {
    const bool on = Checked(rows->additional.check);
    Enable(rows->edge.button, on);
    Enable(rows->error.button, on);
    ApplyKernel();
    return true;
  }
  if (code == 0 && (sender == &rows->edge.button || sender == &rows->error.button)) {
    // One of the two is checked.
    rows->edge.button.SetCheck(sender == &rows->edge.button ? 1 : 0);
    rows->error.button.SetCheck(sender == &rows->error.button ? 1 : 0);
    ApplyKernel();
    return true;
  }
  if (code == 0 && sender == &rows->enhance.check) {
    ApplyKernel();
    return true;
  }
  if (code == 0 && sender == &rows->preset.combo) {
    LoadPreset();
    return true;
  }
  // Once a spatial filter is bound, the command counts as handled whatever the base class answers.
  cFilterDialog::OnCommand(id, code, sender);
  return true;
}
