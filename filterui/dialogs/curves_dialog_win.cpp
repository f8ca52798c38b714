/*
 * Runs the window side of the curves dialog: a picture control on which curve points are dragged,
 * the rows around it, and the dialog that ties them to a cCurvesFilter. Pointer events go from
 * cCurvesCtrl to its model, which edits the filter's points and returns codes; the control sends
 * each code to its parent as WM_COMMAND. OnCommand then brings boxes, slider and channel record
 * into step and calls ParameterChanged. The rows must exist before SetFilter can fill them, and
 * ChannelChanged reloads them after a channel switch, a new filter or a reset.
 */
#include <windows.h>

#include <algorithm>
#include <cmath>

#include "filterui/dialogs/levels_curves_dialogs.h"
#include "resources/resource_ids.h"
#include "toolkit/frames/row_controls_win.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/ui_text.h"

using Morlaven::cCurvesFilter;

namespace {

// Same value as EN_CHANGE, the notification an edit control sends when its text has changed.
constexpr std::uint32_t kEditChanged = 0x300;
// Maps the channel combo's position to the filter's channel index. The combo lists RGB, red,
// green, blue, so position 0 gives channel 3 and position 2 (green) gives channel 1. The order
// must match the AddItem calls in CreateRows.
constexpr std::int32_t kChannelOfPosition[4] = {3, 0, 1, 2};

using Window::RowControls::Place;
using Window::RowControls::SkinOf;

// Base unit for the layout, the margins and the point squares. Falls back to 16 without a skin or
// with a font height of zero or less, so sizes derived from it stay positive.
std::int32_t RowMetric(Window::cWindow* w) {
  Skin::cSkin* skin = SkinOf(w);
  return skin && skin->FontHeight > 0 ? skin->FontHeight : 16;
}

void Destroy(Window::cWindow& w) { Window::RowControls::DestroyControl(w); }

// Only what changes reaches the window: a drag sends several notifications a move,
// and each window text or state change costs a repaint under the pointer.
void Enable(Window::cWindow& w, bool on) {
  if (w.GetHandle() && (IsWindowEnabled(w.GetHandle()) != FALSE) != on) EnableWindow(w.GetHandle(), on ? TRUE : FALSE);
}

// Writes the box when the value differs, and also when the box holds a number outside its own
// limits: a box limited to 0..255 that holds 300 is written even if 300 is asked for.
void ShowValue(Window::cNumberEditBox& box, std::int32_t value) {
  if (box.intValue != value || box.intValue < box.intMin || box.intValue > box.intMax) FilterRows::ShowInt(box, value);
}

void ShowRangeAndValue(Window::cNumberEditBox& box, std::int32_t min, std::int32_t max, std::int32_t value) {
  if (box.intMin != min || box.intMax != max || box.intValue != value) box.SetRangeAndValue(min, max, value);
}

// Slider values from scratch (bounds recomputed, then black and white).
void ShowInSlider(cLevelCtrl& c, std::int32_t black, std::int32_t white) {
  c.model.SetThreeHandles(c.model.threeHandles);
  c.model.SetBlackValue(black);
  c.model.SetWhiteValue(white);
  c.Repaint();
}

}  // namespace

// --- the control ---

void cCurvesCtrl::OnAttach(std::uint32_t extraStyle) {
  cPictureStatic::OnAttach(extraStyle);
  // The margin is also the side of a point's hit box in the model. A row metric of 16 gives 2 * 16
  // / 3 = 10 pixels.
  const std::int32_t margin = 2 * RowMetric(this) / 3;
  RECT c{};
  GetClientRect(m_handle, &c);
  model.SetGeometry(c.right, c.bottom, margin, margin);
  Redraw();
}

void cCurvesCtrl::OnSize(std::uint32_t type, int width, int height) {
  cPictureStatic::OnSize(type, width, height);
  // Only the client size is new here; the margins chosen in OnAttach are passed back unchanged.
  model.SetGeometry(width, height, model.marginX, model.marginY);
  Redraw();
}

// Paints the model into the back buffer and asks for a repaint. With an empty canvas it returns
// before Draw, so the model's dirty flag stays set.
void cCurvesCtrl::Redraw() {
  if (m_canvas.IsEmpty()) return;
  CurvesEdit::cColours colours;
  if (Skin::cSkin* skin = SkinOf(this)) {
    colours.background = skin->GetColor(Skin::WindowBackColor);
    colours.grid = skin->GetColor(Skin::LineColor);
    colours.frame = skin->GetColor(Skin::LineDarkColor);
  }
  CurvesEdit::Draw(m_canvas, model, colours, RowMetric(this));
  // No background erase is needed, since Draw fills the whole buffer first; erasing would only add
  // flicker.
  if (m_handle) InvalidateRect(m_handle, nullptr, FALSE);
}

// Sends the codes one by one in the model's order. SendMessageW returns after the parent has
// handled the message, so for {0, 3} the dialog has finished with the added point before it hears
// of the move.
void cCurvesCtrl::Send(const std::vector<int>& codes) {
  HWND parent = GetParent(m_handle);
  for (int code : codes)
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(m_handle), code), reinterpret_cast<LPARAM>(m_handle));
}

void cCurvesCtrl::OnLButtonDown(std::uint32_t, tagPOINT* point) {
  // Capture keeps the moves coming while the pointer is outside the control. The model depends on
  // that to remove an interior point that is dragged off the curve area.
  SetCapture();
  ::SetFocus(m_handle);
  const std::vector<int> codes = model.ButtonDown({point->x, point->y});
  if (model.dirty) Redraw();
  Send(codes);
}

void cCurvesCtrl::OnMouseMove(std::uint32_t, tagPOINT* point) {
  const std::vector<int> codes = model.MouseMove({point->x, point->y});
  if (model.dirty) Redraw();
  Send(codes);
}

void cCurvesCtrl::OnLButtonUp(std::uint32_t, tagPOINT* point) {
  const std::vector<int> codes = model.ButtonUp({point->x, point->y});
  // The check keeps this from releasing a capture that another window has taken in the meantime.
  if (GetCapture() == m_handle) ReleaseCapture();
  Redraw();
  Send(codes);
}

void cCurvesCtrl::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  if (key == VK_BACK || key == VK_DELETE) {
    DeleteSelected();
    return;
  }
  cPictureStatic::OnKeyDown(key, repeat, flags);
}

// Asks the dialog manager to leave arrow keys and characters to this control instead of using them
// for dialog navigation.
std::uint32_t cCurvesCtrl::OnGetDlgCode(std::uint32_t, tagMSG*) { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

void cCurvesCtrl::DeleteSelected() {
  const std::vector<int> codes = model.DeleteSelected();
  Send(codes);
  Redraw();
}

void cCurvesCtrl::SetSelectedX(std::int32_t value) {
  model.SetSelectedX(value);
  Redraw();
}

void cCurvesCtrl::SetSelectedY(std::int32_t value) {
  model.SetSelectedY(value);
  Redraw();
}

// --- the rows ---

cCurvesProperty::~cCurvesProperty() {
  // The body of a destructor runs before the members are destroyed, so the four windows are gone
  // while their C++ objects still exist.
  for (Window::cWindow* w : std::initializer_list<Window::cWindow*>{&control, &outputBar, &inputBar, &slider})
    Destroy(*w);
}

bool cCurvesProperty::Create(Window::cWindow* panel) {
  // Set before the rectangle below is computed from GetRowHeight(). A metric of 16 makes the row
  // 256 pixels high.
  rowHeight = 16 * RowMetric(panel);
  AddToPanel(panel);
  RECT c{};
  if (panel && panel->GetHandle()) GetClientRect(panel->GetHandle(), &c);
  const std::int32_t top = parent ? parent->GetChildTop(this) : 0;
  const cRect r(c.left, top, c.right, top + GetRowHeight());
  outputBar.vertical = true;
  // Each later call stands to the left of && ok, so every control is attempted even if an earlier
  // one failed, and one failure still makes the result false.
  bool ok = control.CreateControl(WS_EX_STATICEDGE, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | SS_NOTIFY, r, panel,
                                  IDC_PREVIEW, true);
  ok = outputBar.CreateControl(WS_EX_STATICEDGE, u"", WS_CHILD | WS_VISIBLE | SS_NOTIFY, r, panel, IDC_CURVES_OUTPUT_BAR,
                               true) && ok;
  ok = inputBar.CreateControl(WS_EX_STATICEDGE, u"", WS_CHILD | WS_VISIBLE | SS_NOTIFY, r, panel, IDC_CURVES_INPUT_BAR,
                              true) && ok;
  ok = slider.CreateControl(0, u"", WS_CHILD | WS_VISIBLE, r, panel, IDC_CURVES_RANGE, true) && ok;
  Layout(r);
  return ok;
}

// Output bar on the left, curve at the upper right, input bar and slider below it. With s = 16 and
// a rect of (0, 0, 300, 256) the curve gets (16, 0, 300, 224), the output bar (0, 8, 16, 216), the
// input bar (24, 224, 292, 240) and the slider (16, 240, 300, 256).
void cCurvesProperty::Layout(const cRect& rect) {
  const std::int32_t s = RowMetric(control.GetParentObject());
  const std::int32_t L = rect.left, T = rect.top, R = rect.right, B = rect.bottom;
  Place(control, cRect(s, T, R, B - 2 * s));
  Place(outputBar, cRect(L, T + 8, s, B - 2 * s - 8));
  Place(inputBar, cRect(s + 8, B - 2 * s, R - 8, B - s));
  Place(slider, cRect(s, B - s, R, B));
}

cInputRangeProperty::~cInputRangeProperty() = default;

bool cInputRangeProperty::Create(Window::cWindow* panel) {
  const bool made = cNumbersProperty::Create({IDC_CURVES_RANGE_LOW, IDC_CURVES_RANGE_HIGH}, panel) && boxes.size() == 2;
  // Room for the label's own line above the boxes. Layout moves the boxes down by the same line
  // height plus 4, so the two sums must change together.
  rowHeight += Window::PropertyLineHeight(panel) + 4;
  return made;
}

void cInputRangeProperty::Layout(const cRect& rect) {
  const std::int32_t line = Window::PropertyLineHeight(label.GetParentObject());
  cRect below = rect;
  below.top += line + 4;
  cNumbersProperty::Layout(below);
  // The base put the label beside the boxes, in the first column.
  if (label.GetHandle()) Place(label, cRect(rect.left, rect.top, rect.right, rect.top + line));
}

// --- the dialog ---

cCurvesDialog::cCurvesDialog() : cFilterDialog(IDD_FILTER_CURVES) {}

// Null without a filter and also for a filter of another kind; callers test the result before
// touching channels.
cCurvesFilter* cCurvesDialog::Typed() const {
  return editedFilter ? dynamic_cast<cCurvesFilter*>(editedFilter) : nullptr;
}

bool cCurvesDialog::OnInitDialog() {
  CreateRows();
  return true;
}

void cCurvesDialog::CreateRows() {
  // While this is null, Typed() returns null and OnCommand returns false before using a row, so
  // notifications sent during the building of the rows change no filter.
  editedFilter = nullptr;
  rows = std::make_unique<cRows>();
  rows->preset.Create(IDS_PRESET_, IDC_PRESET, 0x203, this);
  rows->channel.Create(IDS_CHANNEL_, IDC_CURVES_CHANNEL, 0x203, this);
  rows->overlay.Create(0, IDC_COLOR_OVERLAY, 0, this);
  const std::int32_t buttonIds[2] = {IDC_RESET, IDC_RESET_CHANNEL};
  rows->buttons.Create(0, buttonIds, 2, 0, this);
  rows->curves.Create(this);
  rows->input.Create(IDS_INPUT_, IDC_CURVES_INPUT, 0, Window::kNumberSpin, this);
  rows->output.Create(IDS_OUTPUT_, IDC_OUTPUT, 0, Window::kNumberSpin, this);
  rows->range.Create(this);
  ModifyStyle(0, WS_CLIPCHILDREN);
  cFilterDialog::OnInitDialog();
  for (std::int32_t text : {IDS_COLOR_RGB, IDS_COLOR_RED, IDS_COLOR_GREEN, IDS_COLOR_BLUE})
    rows->channel.combo.AddItem(GetUITextOrEmpty(text));
  rows->channel.combo.SetCurSel(0);
  cLevelCtrl& slider = rows->curves.slider;
  slider.model.linked = true;
  slider.SetThreeHandles(false);
  slider.model.SetRange(0, 255);
  ShowInSlider(slider, 0, 255);
  rows->input.box.SetRangeAndValue(0, 255, 0);
  rows->output.box.SetRangeAndValue(0, 255, 0);
  rows->range.Low().SetRangeAndValue(0, 255, 0);
  rows->range.High().SetRangeAndValue(0, 255, 255);
  Enable(rows->input.box, false);
  Enable(rows->output.box, false);
  // The check box and showAll must start out equal, because OnCommand copies the box into showAll
  // only when it is clicked.
  rows->overlay.check.SetCheck(1);
  rows->curves.control.model.showAll = true;
  const std::vector<CurvesEdit::cPreset>& presets = CurvesEdit::Presets();
  for (std::size_t i = 0; i < presets.size(); ++i) {
    const std::int64_t at = rows->preset.combo.AddItem(GetUITextOrEmpty(presets[i].textId));
    // The preset's index travels with the list item, and OnCommand reads it back from there rather
    // than relying on the item's position.
    if (auto* item = rows->preset.combo.GetList().GetItem(at)) item->userData = reinterpret_cast<void*>(std::intptr_t(i));
  }
  rows->preset.combo.SetCurSel(0);
}

void cCurvesDialog::SetFilter(Morlaven::cFilter* f) {
  cFilterDialog::SetFilter(f);
  if (!rows) return;
  rows->curves.control.SetFilter(Typed());
  // Needed for the case without a curves filter, where ChannelChanged, which also redraws, is not
  // called.
  rows->curves.control.Redraw();
  if (Typed()) ChannelChanged();
}

// Loads the chosen channel's record into the bars, boxes and slider. Whatever replaces the record
// from elsewhere, such as a reset, has to call this, or the rows keep showing the old range.
void cCurvesDialog::ChannelChanged() {
  cCurvesFilter* f = Typed();
  if (f == nullptr) return;
  std::int64_t p = rows->channel.combo.GetCurSel();
  // A combo without a selection reports a negative position; it is treated as RGB, which also
  // keeps the table index within 0..3.
  if (p < 0 || p > 3) p = 0;
  const std::int32_t channel = kChannelOfPosition[p];
  cCurvesProperty& curves = rows->curves;
  curves.control.model.channel = channel;
  curves.control.Redraw();
  curves.outputBar.SetChannel(channel);
  curves.inputBar.SetChannel(channel);
  // No point of the newly shown channel has been picked yet, so the coordinate boxes go to 0 and
  // stay disabled until the control reports one.
  FilterRows::ShowInt(rows->input.box, 0);
  FilterRows::ShowInt(rows->output.box, 0);
  Enable(rows->input.box, false);
  Enable(rows->output.box, false);
  const cCurvesFilter::cChannel& record = f->channels[channel];
  FilterRows::ShowInt(rows->range.Low(), record.inputBlack);
  FilterRows::ShowInt(rows->range.High(), record.inputWhite);
  ShowInSlider(curves.slider, record.inputBlack, record.inputWhite);
  InvalidateRect(m_handle, nullptr, TRUE);
}

// Shows the dragged point's coordinates, or zeros in disabled boxes. A press can create fractional
// coordinates, and the boxes show them cut off: 50.5 appears as 50.
void cCurvesDialog::ShowActive(bool enable) {
  const CurvesEdit::cModel& m = rows->curves.control.model;
  ShowValue(rows->output.box, enable ? std::int32_t(std::trunc(m.active.y)) : 0);
  ShowValue(rows->input.box, enable ? std::int32_t(std::trunc(m.active.x)) : 0);
  Enable(rows->input.box, enable);
  Enable(rows->output.box, enable);
}

// Limits each range box by the other handle, so that black stays at least 1 below white. Black 40
// and white 200 give the low box 0..199 and the high box 41..255.
void cCurvesDialog::AfterSlider() {
  const cLevelCtrl& slider = rows->curves.slider;
  const std::int32_t lowS = slider.GetBlackValue(), highS = slider.GetWhiteValue();
  ShowRangeAndValue(rows->range.Low(), 0, highS - 1, lowS);
  ShowRangeAndValue(rows->range.High(), lowS + 1, 255, highS);
}

bool cCurvesDialog::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  cCurvesFilter* f = Typed();
  if (f == nullptr || !rows) return false;
  cCurvesCtrl& control = rows->curves.control;
  cLevelCtrl& slider = rows->curves.slider;
  cCurvesFilter::cChannel& record = f->channels[control.model.channel];
  Window::cNumberEditBox& low = rows->range.Low();
  Window::cNumberEditBox& high = rows->range.High();
  if (sender == &rows->preset.combo) {
    if (code != 0) return true;
    const Window::cListBox::cItem* item = rows->preset.combo.GetList().GetItem(rows->preset.combo.GetCurSel());
    // Without a selected item this is 0, the preset whose four curves are all the straight
    // diagonal.
    const auto index = item ? std::size_t(std::intptr_t(item->userData)) : 0;
    if (index < CurvesEdit::Presets().size()) CurvesEdit::ApplyPreset(*f, CurvesEdit::Presets()[index]);
    control.Redraw();
    ParameterChanged();
    return true;
  }
  if (sender == &control) {
    if (code == 0 || code == 3) ShowActive(true);
    else if (code == 1) ShowActive(false);
    else if (code == 2) ShowActive(true);
    // A click (2) only picks a point and leaves the curve as it was, so the filter's parameters
    // have not changed.
    if (code != 2) ParameterChanged();
    return true;
  }
  if (sender == &rows->channel.combo) {
    if (code == 0) ChannelChanged();
    return true;
  }
  if (sender == &slider) {
    const std::int32_t lowS = slider.GetBlackValue(), highS = slider.GetWhiteValue();
    // Code 0 reports the black handle and code 2 the white one. The record is filled from the box
    // after the value was shown there, so filter and box hold the same number.
    if (code == 0) {
      FilterRows::ShowInt(low, lowS);
      record.inputBlack = low.intValue;
      control.Redraw();
      ParameterChanged();
    } else if (code == 2) {
      FilterRows::ShowInt(high, highS);
      record.inputWhite = high.intValue;
      control.Redraw();
      ParameterChanged();
    }
    AfterSlider();
    return true;
  }
  if (code == kEditChanged && sender == &high) {
    record.inputWhite = high.intValue;
    control.Redraw();
    slider.SetWhiteValue(high.intValue);
    // Both handles are read back after the set, so the limits rest on what the slider holds. The
    // edited box gets new limits only, while the other gets limits and value. White 100 with black
    // 30 gives low 0..99 and high 31..255.
    const std::int32_t lowS = slider.GetBlackValue(), highS = slider.GetWhiteValue();
    low.SetRangeAndValue(0, highS - 1, lowS);
    high.SetRange(lowS + 1, 255);
    ParameterChanged();
    return true;
  }
  if (code == kEditChanged && sender == &low) {
    record.inputBlack = low.intValue;
    control.Redraw();
    slider.SetBlackValue(low.intValue);
    const std::int32_t lowS = slider.GetBlackValue(), highS = slider.GetWhiteValue();
    low.SetRange(0, highS - 1);
    high.SetRangeAndValue(lowS + 1, 255, highS);
    ParameterChanged();
    return true;
  }
  if (code == kEditChanged && sender == &rows->input.box) {
    control.SetSelectedX(rows->input.box.intValue);
    ParameterChanged();
    return true;
  }
  if (code == kEditChanged && sender == &rows->output.box) {
    control.SetSelectedY(rows->output.box.intValue);
    ParameterChanged();
    return true;
  }
  if (code == 0 && sender == &rows->overlay.check) {
    // Affects only which curves are drawn; the filter's data is not touched.
    control.model.showAll = rows->overlay.check.GetCheck() != 0;
    control.Redraw();
    cFilterDialog::OnCommand(id, code, sender);
    return true;
  }
  // Button order follows buttonIds in CreateRows: 0 resets the whole filter, 1 the current
  // channel. The size tests guard the indexing.
  if (code == 0 && !rows->buttons.buttons.empty() && sender == rows->buttons.buttons[0]) {
    f->ResetParameters();
    control.Redraw();
    // The range boxes and the slider follow the filter, so that the next slider
    // move does not write the old range back.
    ChannelChanged();
    ParameterChanged();
    return true;
  }
  if (code == 0 && rows->buttons.buttons.size() > 1 && sender == rows->buttons.buttons[1]) {
    f->ResetChannel(control.model.channel);
    control.Redraw();
    ChannelChanged();
    ParameterChanged();
    return true;
  }
  return cFilterDialog::OnCommand(id, code, sender);
}

// Handles the delete keys when they arrive at the dialog rather than at the curve control.
void cCurvesDialog::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  if ((key == VK_BACK || key == VK_DELETE) && rows && Typed()) {
    rows->curves.control.DeleteSelected();
    ParameterChanged();
    return;
  }
  cFilterDialog::OnKeyDown(key, repeat, flags);
}
