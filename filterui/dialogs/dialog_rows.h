#pragma once
// What the filter dialogs share for their rows: a number row's description, setting
// its box up without a notification, and a generic dialog for filters whose rows each
// edit one field and are all written on a change of any of them.
#include <cstdint>
#include <memory>
#include <vector>

#include "filterui/filter_dialog.h"
#include "resources/resource_ids.h"
#include "toolkit/frames/property_rows.h"

namespace FilterRows {

// Option bits of the number box (spin, slider, square law, and a bit passed on).
inline constexpr std::uint32_t kSpinSlider = 3;

struct cRowDef {
  std::int32_t labelId = 0;
  std::int32_t controlId = 0;  // 0: the value box id of the row's position
  std::uint32_t options = kSpinSlider;
  double min = 0, max = 0;
  double defaultValue = 0;
  float step = 0;              // float rows: the display step; 0 for integer rows
  std::int32_t decimals = 0;   // float rows: shown decimals
  const char16_t* unit = nullptr;
  bool hidden = false;

  // The labels carry their text ids; the boxes the value ids by position.
  std::int32_t BoxId(std::size_t position) const {
    return controlId ? controlId : IDC_FILTER_VALUE_1 + std::int32_t(position);
  }
  bool IsFloat() const { return decimals > 0; }
};

// A combo row whose box is one line high: the box draws itself over its whole
// window and places its list from it, so a window grown by a drop height covers
// the rows below it (and their pointer input).
class cComboRow : public Window::cComboProperty {
 public:
  void Layout(const cRect& rect) override { LayoutLabeledControl(rect, combo, 0); }
};

// Range, format, step and the value, shown without a notification.
void SetUp(Window::cNumberEditBox& box, const cRowDef& def, double value);
// The value clamped into the box's range, shown without a notification.
void ShowInt(Window::cNumberEditBox& box, std::int32_t value);
void ShowFloat(Window::cNumberEditBox& box, float value);
// Enables or disables a row's control window.
void EnableControl(Window::cWindow& control, bool enable);

}  // namespace FilterRows

// A dialog of number rows, each bound to one integer or float field of the filter
// class F; a change of any row writes every row's field.
template <class F>
class cFieldsDialog : public cFilterDialog {
 public:
  struct cField {
    FilterRows::cRowDef row;
    std::int32_t F::*intField = nullptr;
    float F::*floatField = nullptr;
  };

  cFieldsDialog(std::int32_t id, std::vector<cField> fields) : cFilterDialog(id), m_fields(std::move(fields)) {}

  bool OnInitDialog() override {
    editedFilter = nullptr;
    m_rows.clear();
    for (const cField& f : m_fields) {
      auto row = std::make_unique<Window::cNumberProperty>();
      row->Create(f.row.labelId, f.row.BoxId(m_rows.size()), 0, f.row.options, this);
      m_rows.push_back(std::move(row));
    }
    CreateExtraRows();
    const bool result = cFilterDialog::OnInitDialog();
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
      FilterRows::SetUp(m_rows[i]->box, m_fields[i].row, m_fields[i].row.defaultValue);
      if (m_fields[i].row.hidden) m_rows[i]->Show(false);
    }
    SetUpExtraRows();
    return result;
  }

  void SetFilter(Morlaven::cFilter* f) override {
    cFilterDialog::SetFilter(f);
    F* typed = Typed();
    if (typed == nullptr || m_rows.size() != m_fields.size()) return;
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
      if (m_fields[i].floatField) FilterRows::ShowFloat(m_rows[i]->box, typed->*m_fields[i].floatField);
      else if (m_fields[i].intField) FilterRows::ShowInt(m_rows[i]->box, typed->*m_fields[i].intField);
    }
    ShowExtra(*typed);
  }

  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override {
    F* typed = Typed();
    if (typed == nullptr) return false;
    if (code == kEditChanged && RowIndexOf(sender) >= 0) {
      Write(*typed);
      ParameterChanged();
      return true;
    }
    return OnOtherCommand(*typed, id, code, sender) || cFilterDialog::OnCommand(id, code, sender);
  }

  Window::cNumberProperty* Row(std::size_t i) { return i < m_rows.size() ? m_rows[i].get() : nullptr; }

 protected:
  static constexpr std::uint32_t kEditChanged = 0x300;

  F* Typed() const { return editedFilter ? dynamic_cast<F*>(editedFilter) : nullptr; }
  int RowIndexOf(const Window::cWindow* sender) const {
    for (std::size_t i = 0; i < m_rows.size(); ++i)
      if (sender != nullptr && sender == &m_rows[i]->box) return int(i);
    return -1;
  }
  // Every row into its field.
  virtual void Write(F& typed) {
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
      if (m_fields[i].floatField) typed.*m_fields[i].floatField = m_rows[i]->box.floatValue;
      else if (m_fields[i].intField) typed.*m_fields[i].intField = m_rows[i]->box.intValue;
    }
  }
  // Rows after the number rows: made before the base initialisation, set up after it.
  virtual void CreateExtraRows() {}
  virtual void SetUpExtraRows() {}
  // Rows beyond the number rows (check boxes) shown from the filter.
  virtual void ShowExtra(F& typed) {}
  // Commands of rows beyond the number rows; true when handled.
  virtual bool OnOtherCommand(F& typed, std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
    return false;
  }

  std::vector<cField> m_fields;
  std::vector<std::unique_ptr<Window::cNumberProperty>> m_rows;
};
