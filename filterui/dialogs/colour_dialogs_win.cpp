/*
 * Runs the dialogs of the colour adjustments. Brightness, exposure, gamma and temperature are
 * plain tables of rows tied to filter fields. Hue/saturation, colour balance and channel mixer
 * show one of several records in the same three boxes, so each has a function that loads the
 * chosen record and a command handler that writes edits back to it. The choice and the boxes must
 * therefore change together, and a newly chosen record has to be loaded before anything is
 * written.
 */
#include <windows.h>

#include <cstdint>

#include "filterui/dialogs/colour_dialogs.h"
#include "resources/resource_ids.h"
#include "toolkit/core/ui_text.h"

using FilterRows::cRowDef;
using Morlaven::cBrightnessContrastFilter;
using Morlaven::cChannelMixerFilter;
using Morlaven::cColorBalanceFilter;
using Morlaven::cExposureFilter;
using Morlaven::cGammaFilter;
using Morlaven::cHSBAdjustFilter;
using Morlaven::cTemperatureFilter;

namespace {

// The value of EN_CHANGE; the 0 below is that of BN_CLICKED.
constexpr std::uint32_t kEditChanged = 0x300;
constexpr std::uint32_t kClicked = 0;
constexpr std::uint32_t kComboStyle = 0x203;  // drop-down list, unsorted
constexpr std::uint32_t kGroupStart = 0x10000;

bool IsChecked(Window::cButton& button) { return button.GetCheck() != 0; }

// Each item carries its value in userData, found through the index AddItem returned. The pointer
// holds the number itself and must not be dereferenced.
void AddItems(Window::cComboBox& combo, const std::int32_t* texts, const std::int32_t* values, int count) {
  for (int i = 0; i < count; ++i) {
    const std::int64_t at = combo.AddItem(GetUITextOrEmpty(texts[i]));
    if (auto* item = combo.GetList().GetItem(at)) item->userData = reinterpret_cast<void*>(std::intptr_t(values[i]));
  }
}

// Rows of one number each, integer or float, with their ranges and defaults.
cRowDef IntRow(std::int32_t label, double min, double max, double def) {
  // Options, step and decimals keep the defaults of cRowDef; FloatRow builds on this and sets all
  // three.
  cRowDef r;
  r.labelId = label;
  r.min = min;
  r.max = max;
  r.defaultValue = def;
  return r;
}

cRowDef FloatRow(std::int32_t label, std::uint32_t options, double min, double max, float step, std::int32_t decimals,
                 double def) {
  cRowDef r = IntRow(label, min, max, def);
  r.options = options;
  r.step = step;
  r.decimals = decimals;
  return r;
}

}  // namespace

// --- hue / saturation ---

namespace {

constexpr std::int32_t kRangeTexts[7] = {IDS_COLOR_ALL,  IDS_COLOR_RED,  IDS_COLOR_YELLOW, IDS_COLOR_GREEN,
                                         IDS_COLOR_CYAN, IDS_COLOR_BLUE, IDS_COLOR_MAGENTA};
// Indices into the filter's ranges array, in step with kRangeTexts: picking the green item, value
// 3, edits ranges[3].
constexpr std::int32_t kRangeValues[7] = {0, 1, 2, 3, 4, 5, 6};

}  // namespace

cHSBAdjustDialog::cHSBAdjustDialog() : cFilterDialog(IDD_FILTER_COLOR_ADJUST) {}

// Null when no filter is bound or when it is of another type; callers test for this before they
// touch the filter.
cHSBAdjustFilter* cHSBAdjustDialog::Typed() const {
  return editedFilter ? dynamic_cast<cHSBAdjustFilter*>(editedFilter) : nullptr;
}

bool cHSBAdjustDialog::OnInitDialog() {
  // Until SetFilter binds a filter, OnCommand returns at once, so messages sent during the setup
  // below change nothing.
  editedFilter = nullptr;
  rows = std::make_unique<cRows>();
  rows->channel.Create(IDS_CHANNEL_, IDC_FILTER_CHANNEL, kComboStyle, this);
  rows->hue.Create(IDS_HUE_, IDC_FILTER_VALUE_1, 0, FilterRows::kSpinSlider, this);
  rows->saturation.Create(IDS_SATURATION_, IDC_FILTER_VALUE_2, 0, FilterRows::kSpinSlider, this);
  rows->brightness.Create(IDS_BRIGHTNESS_, IDC_FILTER_VALUE_3, 0, FilterRows::kSpinSlider, this);
  rows->colorize.Create(0, IDC_COLORIZE, 0, this);
  const bool result = cFilterDialog::OnInitDialog();
  AddItems(rows->channel.combo, kRangeTexts, kRangeValues, 7);
  rows->channel.combo.SetCurSel(0);
  // Stays disabled until ShowMode enables it for a bound filter with colorize off.
  FilterRows::EnableControl(rows->channel.combo, false);
  FilterRows::SetUp(rows->hue.box, IntRow(IDS_HUE_, -180, 180, 0), 0);
  FilterRows::SetUp(rows->saturation.box, IntRow(IDS_SATURATION_, -100, 100, 0), 0);
  FilterRows::SetUp(rows->brightness.box, IntRow(IDS_BRIGHTNESS_, -100, 100, 0), 0);
  return result;
}

// Goes by the value stored in the item, not by its position. The check against 0..6 keeps the
// index inside the seven records, and null means there is nothing to show or write.
cHSBAdjustFilter::cRange* cHSBAdjustDialog::CurrentRecord(cHSBAdjustFilter& f) {
  const std::int64_t at = rows->channel.combo.GetCurSel();
  const Window::cListBox::cItem* item = rows->channel.combo.GetList().GetItem(at);
  if (item == nullptr) return nullptr;
  const auto value = std::intptr_t(item->userData);
  return value >= 0 && value < 7 ? &f.ranges[value] : nullptr;
}

// Range and value are set together because the two modes differ: hue runs from -180 to 180 for a
// record but from 0 to 360 for colorize, so a record's -30 has no place in the colorize range.
void cHSBAdjustDialog::ShowMode(cHSBAdjustFilter& f) {
  FilterRows::EnableControl(rows->channel.combo, !f.colorize);
  if (f.colorize) {
    rows->hue.box.SetRangeAndValue(0, 360, f.colorizeHue);
    rows->saturation.box.SetRangeAndValue(0, 100, f.colorizeSaturation);
    rows->brightness.box.SetRangeAndValue(-100, 100, f.colorizeBrightness);
    return;
  }
  const cHSBAdjustFilter::cRange* record = CurrentRecord(f);
  // Without a current record the rows show the values of a default one.
  const cHSBAdjustFilter::cRange none{};
  if (record == nullptr) record = &none;
  rows->hue.box.SetRangeAndValue(-180, 180, record->hue);
  rows->saturation.box.SetRangeAndValue(-100, 100, record->saturation);
  rows->brightness.box.SetRangeAndValue(-100, 100, record->brightness);
}

// The counterpart of ShowMode. It trusts that the boxes already show the mode in f.colorize and
// the combo's current item; otherwise one record's numbers end up in another.
void cHSBAdjustDialog::WriteRows(cHSBAdjustFilter& f) {
  if (f.colorize) {
    f.colorizeHue = rows->hue.box.intValue;
    f.colorizeSaturation = rows->saturation.box.intValue;
    f.colorizeBrightness = rows->brightness.box.intValue;
    return;
  }
  if (cHSBAdjustFilter::cRange* record = CurrentRecord(f)) {
    record->hue = rows->hue.box.intValue;
    record->saturation = rows->saturation.box.intValue;
    record->brightness = rows->brightness.box.intValue;
  }
}

void cHSBAdjustDialog::SetFilter(Morlaven::cFilter* f) {
  cFilterDialog::SetFilter(f);
  cHSBAdjustFilter* typed = Typed();
  if (typed == nullptr || !rows) return;
  rows->colorize.check.SetCheck(typed->colorize ? 1 : 0);
  // Has to come before ShowMode, which reads the record of the current item. With colorize on, the
  // selection is left as it was.
  if (!typed->colorize) rows->channel.combo.SetCurSel(0);
  ShowMode(*typed);
}

bool cHSBAdjustDialog::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  cHSBAdjustFilter* f = Typed();
  if (f == nullptr || !rows) return false;
  if (code == kEditChanged &&
      (sender == &rows->hue.box || sender == &rows->saturation.box || sender == &rows->brightness.box)) {
    f->colorize = IsChecked(rows->colorize.check);
    WriteRows(*f);
    ParameterChanged();
    return true;
  }
  if (code == 0 && sender == &rows->channel.combo) {
    // Showing comes first: it loads the newly picked record, and the write then puts back what the
    // boxes hold. The other way round, the previous record's numbers would overwrite the new one.
    ShowMode(*f);
    WriteRows(*f);
    ParameterChanged();
    return true;
  }
  if (code == kClicked && sender == &rows->colorize.check) {
    // The flag decides which values the next two calls use, so it is set first. With a record hue
    // of -30 in the box, writing before showing would put -30 into colorizeHue.
    f->colorize = IsChecked(rows->colorize.check);
    ShowMode(*f);
    WriteRows(*f);
    ParameterChanged();
    return true;
  }
  return cFilterDialog::OnCommand(id, code, sender);
}

// --- the single-field dialogs ---

cBrightnessContrastDialog::cBrightnessContrastDialog()
    : cFieldsDialog(IDD_FILTER_BRIGHTNESS_CONTRAST,
                    {{IntRow(IDS_BRIGHTNESS_, -150, 150, 0), &cBrightnessContrastFilter::brightness},
                     {IntRow(IDS_CONTRAST_, -100, 100, 0), &cBrightnessContrastFilter::contrast}}) {}

// A decimal row passes null for the integer field and names its float field in the third place.
cExposureDialog::cExposureDialog()
    : cFieldsDialog(IDD_FILTER_EXPOSURE,
                    {{FloatRow(IDS_EXPOSURE_, 11, -9.99, 9.99, 0.01f, 2, 0.0), nullptr, &cExposureFilter::exposure}}) {}

// The lower limit keeps gamma above zero; the default of 1.0 is the neutral value.
cGammaDialog::cGammaDialog()
    : cFieldsDialog(IDD_FILTER_GAMMA,
                    {{FloatRow(IDS_GAMMA_, 11, 0.10, 9.99, 0.01f, 2, 1.0), nullptr, &cGammaFilter::gamma}}) {}

cTemperatureDialog::cTemperatureDialog()
    : cFieldsDialog(IDD_FILTER_TEMPERATURE,
                    {{IntRow(IDS_TEMPERATURE_, 1500, 12000, 6500), &cTemperatureFilter::temperature}}) {}

// --- colour balance ---

cColorBalanceDialog::cColorBalanceDialog() : cFilterDialog(IDD_FILTER_COLOR_BALANCE) {}

cColorBalanceFilter* cColorBalanceDialog::Typed() const {
  return editedFilter ? dynamic_cast<cColorBalanceFilter*>(editedFilter) : nullptr;
}

// Ends on the midtones (range 1) with zeros typed everywhere, the same state that SetFilter
// produces.
bool cColorBalanceDialog::OnInitDialog() {
  editedFilter = nullptr;
  rows = std::make_unique<cRows>();
  rows->toneLabel.Create(IDS_TONE_BALANCE, this);
  rows->shadows.Create(0, IDC_BALANCE_SHADOW, kGroupStart, this);
  rows->midtones.Create(0, IDC_BALANCE_MIDTONES, 0, this);
  rows->highlights.Create(0, IDC_BALANCE_HIGHLIGHTS, 0, this);
  rows->adjustLabel.Create(IDS_ADJUST, this);
  rows->red.Create(IDS_RED_, IDC_FILTER_VALUE_1, 0, FilterRows::kSpinSlider, this);
  rows->green.Create(IDS_GREEN_, IDC_FILTER_VALUE_2, 0, FilterRows::kSpinSlider, this);
  rows->blue.Create(IDS_BLUE_, IDC_FILTER_VALUE_3, 0, FilterRows::kSpinSlider, this);
  const bool result = cFilterDialog::OnInitDialog();
  for (auto& range : typed)
    for (std::int32_t& v : range) v = 0;
  for (Window::cNumberProperty* row : {&rows->red, &rows->green, &rows->blue})
    FilterRows::SetUp(row->box, IntRow(0, -100, 100, 0), 0);
  currentRange = 1;
  ShowRange(1);
  return result;
}

// Range is 0 for shadows, 1 for midtones and 2 for highlights, and indexes typed without a check.
// currentRange moves before the boxes are filled, so that an edit message arriving meanwhile is
// filed under the new range.
void cColorBalanceDialog::ShowRange(std::int32_t range) {
  currentRange = range;
  rows->shadows.button.SetCheck(range == 0);
  rows->midtones.button.SetCheck(range == 1);
  rows->highlights.button.SetCheck(range == 2);
  FilterRows::ShowInt(rows->red.box, typed[range][0]);
  FilterRows::ShowInt(rows->green.box, typed[range][1]);
  FilterRows::ShowInt(rows->blue.box, typed[range][2]);
}

void cColorBalanceDialog::SetFilter(Morlaven::cFilter* f) {
  cFilterDialog::SetFilter(f);
  cColorBalanceFilter* balance = Typed();
  if (balance == nullptr) return;
  // The one dialog that writes on binding: the filter starts neutral, and so do the
  // rows and the typed values, so what is shown is what the filter holds.
  balance->ResetParameters();
  for (auto& range : typed)
    for (std::int32_t& v : range) v = 0;
  // The typed values are reset even without a window; the line below then sets the range that
  // ShowRange would have set.
  if (rows) ShowRange(1);
  currentRange = 1;
}

void cColorBalanceDialog::ShowLoadedFilter(Morlaven::cFilter* f) {
  // Calls the base class directly, because this class's own SetFilter would reset the values just
  // loaded.
  cFilterDialog::SetFilter(f);
  cColorBalanceFilter* balance = Typed();
  if (balance == nullptr) return;
  for (int range = 0; range < 3; ++range) {
    typed[range][0] = balance->tones[range].red;
    typed[range][1] = balance->tones[range].green;
    typed[range][2] = balance->tones[range].blue;
  }
  if (rows) ShowRange(1);
  currentRange = 1;
}

bool cColorBalanceDialog::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  cColorBalanceFilter* f = Typed();
  if (f == nullptr || !rows) return false;
  if (code == kClicked) {
    const std::int32_t range = sender == &rows->shadows.button      ? 0
                               : sender == &rows->midtones.button   ? 1
                               : sender == &rows->highlights.button ? 2
                                                                    : -1;
    // Switching the range only changes what is shown. No filter value changes, so the preview is
    // not restarted.
    if (range >= 0) {
      ShowRange(range);
      return true;
    }
  }
  if (code == kEditChanged) {
    const std::int32_t channel = sender == &rows->red.box     ? 0
                                 : sender == &rows->green.box ? 1
                                 : sender == &rows->blue.box  ? 2
                                                              : -1;
    if (channel >= 0) {
      // The cast holds because sender has just been matched to one of the three number boxes.
      const std::int32_t value = static_cast<Window::cNumberEditBox*>(sender)->intValue;
      // The typed copy and the filter are written together, so coming back to a range shows what
      // the filter holds. Green set to 20 under highlights goes to typed[2][1] and to
      // tones[2].green; red and blue stay untouched.
      typed[currentRange][channel] = value;
      cColorBalanceFilter::cTone& tone = f->tones[currentRange];
      (channel == 0 ? tone.red : channel == 1 ? tone.green : tone.blue) = value;
      ParameterChanged();
      return true;
    }
  }
  return cFilterDialog::OnCommand(id, code, sender);
}

// --- channel mixer ---

namespace {

constexpr std::int32_t kMixerTexts[3] = {IDS_COLOR_RED, IDS_COLOR_GREEN, IDS_COLOR_BLUE};
// The same numbers that red, green and blue have in kRangeValues. ShownMix goes by item position
// instead, so reordering the texts means changing its switch as well.
constexpr std::int32_t kMixerValues[3] = {1, 3, 5};

}  // namespace

cChannelMixerDialog::cChannelMixerDialog() : cFilterDialog(IDD_FILTER_CHANNEL_MIXER) {}

cChannelMixerFilter* cChannelMixerDialog::Typed() const {
  return editedFilter ? dynamic_cast<cChannelMixerFilter*>(editedFilter) : nullptr;
}

bool cChannelMixerDialog::OnInitDialog() {
  editedFilter = nullptr;
  rows = std::make_unique<cRows>();
  rows->channel.Create(IDS_CHANNEL_, IDC_FILTER_CHANNEL, kComboStyle, this);
  rows->red.Create(IDS_RED_, IDC_FILTER_VALUE_1, 0, FilterRows::kSpinSlider, this);
  rows->green.Create(IDS_GREEN_, IDC_FILTER_VALUE_2, 0, FilterRows::kSpinSlider, this);
  rows->blue.Create(IDS_BLUE_, IDC_FILTER_VALUE_3, 0, FilterRows::kSpinSlider, this);
  rows->monochrome.Create(0, IDC_CHECK_MONOCHROME, 0, this);
  const bool result = cFilterDialog::OnInitDialog();
  AddItems(rows->channel.combo, kMixerTexts, kMixerValues, 3);
  rows->channel.combo.SetCurSel(0);
  cRowDef percent = IntRow(0, -200, 200, 0);
  percent.unit = u"%";
  // Until a filter is bound the rows read 100, 0, 0: red output taken wholly from the red channel.
  FilterRows::SetUp(rows->red.box, percent, 100);
  FilterRows::SetUp(rows->green.box, percent, 0);
  FilterRows::SetUp(rows->blue.box, percent, 0);
  return result;
}

// Points into the filter itself, so a write through the result is an edit. Monochrome takes
// precedence over the combo box, and without a selected output the result is null.
std::int32_t* cChannelMixerDialog::ShownMix(cChannelMixerFilter& f) {
  if (f.monochrome) return f.monoMix;
  switch (rows->channel.combo.GetCurSel()) {
    case 0: return f.redMix;
    case 1: return f.greenMix;
    case 2: return f.blueMix;
    default: return nullptr;
  }
}

// The combo box is disabled in monochrome mode, where the single mix serves all outputs. If there
// is no mix to show, the boxes keep their numbers.
void cChannelMixerDialog::ShowMix(cChannelMixerFilter& f) {
  FilterRows::EnableControl(rows->channel.combo, !f.monochrome);
  if (const std::int32_t* mix = ShownMix(f)) {
    FilterRows::ShowInt(rows->red.box, mix[0]);
    FilterRows::ShowInt(rows->green.box, mix[1]);
    FilterRows::ShowInt(rows->blue.box, mix[2]);
  }
}

void cChannelMixerDialog::SetFilter(Morlaven::cFilter* f) {
  cFilterDialog::SetFilter(f);
  cChannelMixerFilter* mixer = Typed();
  if (mixer == nullptr || !rows) return;
  // The combo's selection is not reset here, so a newly bound filter shows the output that was
  // picked before.
  rows->monochrome.check.SetCheck(mixer->monochrome ? 1 : 0);
  ShowMix(*mixer);
}

bool cChannelMixerDialog::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  cChannelMixerFilter* f = Typed();
  if (f == nullptr || !rows) return false;
  if (code == kEditChanged && (sender == &rows->red.box || sender == &rows->green.box || sender == &rows->blue.box)) {
    // One edit writes all three numbers. That is right only while the boxes show this same mix,
    // which is why a change of output or mode calls ShowMix.
    if (std::int32_t* mix = ShownMix(*f)) {
      mix[0] = rows->red.box.intValue;
      mix[1] = rows->green.box.intValue;
      mix[2] = rows->blue.box.intValue;
    }
    ParameterChanged();
    return true;
  }
  if (code == kClicked && sender == &rows->monochrome.check) {
    // Set before ShowMix, which chooses the mix by this flag. Nothing is written back: both kinds
    // of mix stay in the filter, and switching the mode off again brings the output's numbers
    // back.
    f->monochrome = IsChecked(rows->monochrome.check);
    ShowMix(*f);
    ParameterChanged();
    return true;
  }
  // Picking another output only loads its mix. Unlike the hue/saturation combo, it writes nothing
  // and does not restart the preview.
  if (code == 0 && sender == &rows->channel.combo) {
    ShowMix(*f);
    return true;
  }
  return cFilterDialog::OnCommand(id, code, sender);
}
