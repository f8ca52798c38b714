#include <windows.h>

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

}  // namespace FilterRows
