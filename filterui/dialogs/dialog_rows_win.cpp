/*
 * Sets up, shows and repaints the number and colour boxes of filter dialog rows. A row's decimals
 * decide between integer and float handling, and values are shown with notifications off, so
 * filling a dialog does not come back as an edit. Row positions map to control ids through short
 * tables.
 */
#include <windows.h>

#include <algorithm>
#include <iterator>

#include "filterui/dialogs/dialog_rows.h"

namespace FilterRows {

void SetUp(Window::cNumberEditBox& box, const cRowDef& def, double value) {
  Window::cNumberFormat format;
  format.decimals = def.decimals;
  if (def.unit) format.unit = def.unit;
  box.step = def.IsFloat() ? def.step : 0.0f;
  box.SetFormat(format);
  if (def.IsFloat())
    box.SetRangeAndValueFloat(float(def.min), float(def.max), float(value));
  else
    box.SetRangeAndValue(std::int32_t(def.min), std::int32_t(def.max), std::int32_t(value));
}

void ShowInt(Window::cNumberEditBox& box, std::int32_t value) { box.SetValue(value, false); }

void ShowFloat(Window::cNumberEditBox& box, float value) { box.SetValueFloat(value, false); }

void EnableControl(Window::cWindow& control, bool enable) {
  if (control.GetHandle()) EnableWindow(control.GetHandle(), enable ? TRUE : FALSE);
}

void Repaint(Window::cWindow& control) {
  if (control.GetHandle()) InvalidateRect(control.GetHandle(), nullptr, FALSE);
}

std::int32_t Truncate(float value) {
  // NaN is the one value unequal to itself; clamp would let it through to an undefined cast.
  if (!(value == value)) return 0;
  // The bound is the largest float below 2^31, as the int maximum itself would round up to 2^31
  // and overflow the cast. So 3e9 gives 2147483520 and -2.7 gives -2.
  return std::int32_t(std::clamp(value, -2147483520.0f, 2147483520.0f));
}

std::int32_t ValueBoxId(std::size_t position) {
  static const std::int32_t ids[] = {IDC_FILTER_VALUE_1, IDC_FILTER_VALUE_2, IDC_FILTER_VALUE_3, IDC_FILTER_VALUE_4,
                                     IDC_FILTER_VALUE_5, IDC_FILTER_VALUE_6, IDC_FILTER_VALUE_7, IDC_FILTER_VALUE_8};
  // Past the table, as for a ninth number row, the id is 0.
  return position < std::size(ids) ? ids[position] : 0;
}

std::int32_t ColorBoxId(std::size_t position) {
  static const std::int32_t ids[] = {IDC_FILTER_COLOR_1, IDC_FILTER_COLOR_2, IDC_FILTER_COLOR_3};
  return position < std::size(ids) ? ids[position] : 0;
}

bool CreateColorRow(cMvColorBoxProperty& row, std::int32_t labelId, std::int32_t boxId, std::uint32_t style,
                    Window::cWindow* panel) {
  return CreateLabeledPropertyRow(row, labelId, boxId, style, panel);
}

cRowDef IntRow(std::int32_t label, double min, double max, double def, std::uint32_t options) {
  cRowDef r;
  r.labelId = label;
  r.options = options;
  r.min = min;
  r.max = max;
  r.defaultValue = def;
  return r;
}

}  // namespace FilterRows
