#pragma once
// What the filter dialogs share for their rows: a number row's description, setting
// its box up without a notification, and a generic dialog for filters whose rows each
// edit one field and are all written on a change of any of them.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "filterui/filter_dialog.h"
#include "panels/colour/colour_box.h"
#include "resources/resource_ids.h"
#include "toolkit/frames/property_rows.h"

namespace FilterRows {

// Option bits of the number box (spin, slider, square law, and a bit passed on).
inline constexpr std::uint32_t kSpinSlider = 3;

// The value box id of the number row at a position (0 = the first number row).
std::int32_t ValueBoxId(std::size_t position);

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
  std::int32_t BoxId(std::size_t position) const { return controlId ? controlId : ValueBoxId(position); }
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
void Repaint(Window::cWindow& control);
// A float shown in an integer row: truncated toward zero, kept inside the int range.
std::int32_t Truncate(float value);
// The control id of the colour row at a position (0 = the first colour row).
std::int32_t ColorBoxId(std::size_t position);
// A colour row (label and colour box of the toolkit's styles 1 drop-down, 2 alpha slider).
bool CreateColorRow(cMvColorBoxProperty& row, std::int32_t labelId, std::int32_t boxId, std::uint32_t style,
                    Window::cWindow* panel);
// The integer row of a range and a default, with the number box's option bits.
cRowDef IntRow(std::int32_t label, double min, double max, double def, std::uint32_t options = kSpinSlider);

}  // namespace FilterRows

// A dialog of rows each bound to one field of the filter class F, in display order:
// number rows (integer, float, or an integer row over a float field shown truncated),
// colour rows, headings and at most one angle row (a box beside a dial). A change of
// any number row writes every number row's field (a row marked alone writes only its
// own); a colour change writes every colour field.
template <class F>
class cFieldsDialog : public cFilterDialog {
 public:
  enum class eKind { Number, Color, Label, Angle };
  struct cField {
    FilterRows::cRowDef row;
    std::int32_t F::*intField = nullptr;
    float F::*floatField = nullptr;
    std::uint32_t F::*colorField = nullptr;
    eKind kind = eKind::Number;
    // Number rows: an integer row over a float field (shown truncated, written whole).
    bool truncated = false;
    // Number rows: a change writes this field only.
    bool alone = false;
    // Colour rows: the alpha byte is written as 255.
    bool opaque = false;
  };

  static cField Color(std::int32_t labelId, std::uint32_t F::*field, std::uint32_t start = 0xFF000000u,
                      std::uint32_t boxStyle = 3, bool opaque = false) {
    cField f;
    f.row.labelId = labelId;
    f.row.options = boxStyle;
    f.row.defaultValue = double(start);
    f.colorField = field;
    f.kind = eKind::Color;
    f.opaque = opaque;
    return f;
  }
  static cField Label(std::int32_t textId) {
    cField f;
    f.row.labelId = textId;
    f.kind = eKind::Label;
    return f;
  }
  static cField Angle(std::int32_t F::*field) {
    cField f;
    f.row.labelId = IDS_ANGLE_;
    f.row.controlId = IDC_ANGLE;
    f.row.min = 0;
    f.row.max = 360;
    f.intField = field;
    f.kind = eKind::Angle;
    return f;
  }
  static cField Truncated(FilterRows::cRowDef row, float F::*field) {
    cField f;
    f.row = row;
    f.floatField = field;
    f.truncated = true;
    return f;
  }
  static cField Alone(FilterRows::cRowDef row, std::int32_t F::*field) {
    cField f;
    f.row = row;
    f.intField = field;
    f.alone = true;
    return f;
  }

  cFieldsDialog(std::int32_t id, std::vector<cField> fields) : cFilterDialog(id), m_fields(std::move(fields)) {}

  bool OnInitDialog() override {
    editedFilter = nullptr;
    m_rows.clear();
    m_colorRows.clear();
    m_labels.clear();
    m_numberOf.clear();
    m_colorOf.clear();
    angle.reset();
    for (const cField& f : m_fields) {
      if (f.kind == eKind::Number) {
        m_numberOf.push_back(m_rows.size());
        auto row = std::make_unique<Window::cNumberProperty>();
        row->Create(f.row.labelId, f.row.BoxId(m_rows.size()), 0, f.row.options, this);
        m_rows.push_back(std::move(row));
      } else if (f.kind == eKind::Color) {
        m_colorOf.push_back(m_colorRows.size());
        auto row = std::make_unique<cMvColorBoxProperty>();
        FilterRows::CreateColorRow(*row, f.row.labelId, FilterRows::ColorBoxId(m_colorRows.size()), f.row.options,
                                   this);
        m_colorRows.push_back(std::move(row));
      } else if (f.kind == eKind::Label) {
        auto row = std::make_unique<Window::cLabelProperty>();
        row->Create(f.row.labelId, this);
        m_labels.push_back(std::move(row));
      } else {
        angle = std::make_unique<Window::cAngleProperty>();
        angle->Create(f.row.labelId, f.row.controlId, IDC_PREVIEW, this);
      }
      if (f.kind != eKind::Number) m_numberOf.push_back(kNoRow);
      if (f.kind != eKind::Color) m_colorOf.push_back(kNoRow);
    }
    CreateExtraRows();
    const bool result = cFilterDialog::OnInitDialog();
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
      const cField& f = m_fields[i];
      if (f.kind == eKind::Number) {
        Window::cNumberProperty& row = *m_rows[m_numberOf[i]];
        FilterRows::SetUp(row.box, f.row, f.row.defaultValue);
        if (f.row.hidden) row.Show(false);
      } else if (f.kind == eKind::Color) {
        m_colorRows[m_colorOf[i]]->box.SetColor(std::uint32_t(f.row.defaultValue));
      } else if (f.kind == eKind::Angle && angle) {
        FilterRows::SetUp(angle->box, f.row, f.row.defaultValue);
        ShowDial(std::int32_t(f.row.defaultValue));
      }
    }
    SetUpExtraRows();
    return result;
  }

  void SetFilter(Morlaven::cFilter* f) override {
    cFilterDialog::SetFilter(f);
    F* typed = Typed();
    if (typed == nullptr || m_numberOf.size() != m_fields.size()) return;
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
      const cField& field = m_fields[i];
      if (field.kind == eKind::Number) {
        Window::cNumberEditBox& box = m_rows[m_numberOf[i]]->box;
        if (field.floatField && field.truncated)
          FilterRows::ShowInt(box, FilterRows::Truncate(typed->*field.floatField));
        else if (field.floatField)
          FilterRows::ShowFloat(box, typed->*field.floatField);
        else if (field.intField)
          FilterRows::ShowInt(box, typed->*field.intField);
      } else if (field.kind == eKind::Color && field.colorField) {
        m_colorRows[m_colorOf[i]]->box.SetColor(typed->*field.colorField);
      } else if (field.kind == eKind::Angle && angle && field.intField) {
        FilterRows::ShowInt(angle->box, typed->*field.intField);
        ShowDial(angle->box.intValue);
      }
    }
    ShowExtra(*typed);
  }

  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override {
    F* typed = Typed();
    if (typed == nullptr) return false;
    if (code == kEditChanged && RowIndexOf(sender) >= 0) {
      const std::size_t field = FieldOfRow(std::size_t(RowIndexOf(sender)));
      if (field < m_fields.size() && m_fields[field].alone)
        WriteField(*typed, field);
      else
        Write(*typed);
      ParameterChanged();
      return true;
    }
    if (code == kColorChanged && ColorRowIndexOf(sender) >= 0) {
      WriteColors(*typed);
      ParameterChanged();
      return true;
    }
    if (angle && code == kEditChanged && sender == &angle->box) {
      Write(*typed);
      ShowDial(angle->box.intValue);
      ParameterChanged();
      return true;
    }
    if (angle && (code == 1 || code == 2) && sender == &angle->view) {
      FilterRows::ShowInt(angle->box, std::clamp(angle->view.angle, 0, 360));
      for (const cField& f : m_fields)
        if (f.kind == eKind::Angle && f.intField) typed->*f.intField = angle->box.intValue;
      ParameterChanged();
      return true;
    }
    return OnOtherCommand(*typed, id, code, sender) || cFilterDialog::OnCommand(id, code, sender);
  }

  Window::cNumberProperty* Row(std::size_t i) { return i < m_rows.size() ? m_rows[i].get() : nullptr; }
  cMvColorBoxProperty* ColorRow(std::size_t i) { return i < m_colorRows.size() ? m_colorRows[i].get() : nullptr; }
  // The angle row, when the dialog has one.
  std::unique_ptr<Window::cAngleProperty> angle;

 protected:
  static constexpr std::uint32_t kEditChanged = 0x300;
  static constexpr std::uint32_t kColorChanged = 2;
  static constexpr std::size_t kNoRow = std::size_t(-1);

  F* Typed() const { return editedFilter ? dynamic_cast<F*>(editedFilter) : nullptr; }
  int RowIndexOf(const Window::cWindow* sender) const {
    for (std::size_t i = 0; i < m_rows.size(); ++i)
      if (sender != nullptr && sender == &m_rows[i]->box) return int(i);
    return -1;
  }
  int ColorRowIndexOf(const Window::cWindow* sender) const {
    for (std::size_t i = 0; i < m_colorRows.size(); ++i)
      if (sender != nullptr && sender == &m_colorRows[i]->box) return int(i);
    return -1;
  }
  std::size_t FieldOfRow(std::size_t row) const {
    for (std::size_t i = 0; i < m_numberOf.size(); ++i)
      if (m_numberOf[i] == row) return i;
    return kNoRow;
  }
  // One number row into its field.
  void WriteField(F& typed, std::size_t i) {
    const cField& f = m_fields[i];
    if (f.kind != eKind::Number) return;
    const Window::cNumberEditBox& box = m_rows[m_numberOf[i]]->box;
    if (f.floatField && f.truncated) typed.*f.floatField = float(box.intValue);
    else if (f.floatField) typed.*f.floatField = box.floatValue;
    else if (f.intField) typed.*f.intField = box.intValue;
  }
  // Every number row into its field, and the angle box.
  virtual void Write(F& typed) {
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
      WriteField(typed, i);
      if (m_fields[i].kind == eKind::Angle && angle && m_fields[i].intField)
        typed.*m_fields[i].intField = angle->box.intValue;
    }
  }
  // Every colour row into its field.
  void WriteColors(F& typed) {
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
      const cField& f = m_fields[i];
      if (f.kind != eKind::Color || !f.colorField) continue;
      const std::uint32_t c = m_colorRows[m_colorOf[i]]->box.color;
      typed.*f.colorField = f.opaque ? (c | 0xFF000000u) : c;
    }
  }
  void ShowDial(std::int32_t degrees) {
    if (!angle) return;
    angle->view.angle = degrees;
    FilterRows::Repaint(angle->view);
  }
  // Rows after the table's rows: made before the base initialisation, set up after it.
  virtual void CreateExtraRows() {}
  virtual void SetUpExtraRows() {}
  // Rows beyond the table's rows (check boxes) shown from the filter.
  virtual void ShowExtra(F& typed) {}
  // Commands of rows beyond the table's rows; true when handled.
  virtual bool OnOtherCommand(F& typed, std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
    return false;
  }

  std::vector<cField> m_fields;
  std::vector<std::unique_ptr<Window::cNumberProperty>> m_rows;
  std::vector<std::unique_ptr<cMvColorBoxProperty>> m_colorRows;
  std::vector<std::unique_ptr<Window::cLabelProperty>> m_labels;
  // Per field: its number row's or colour row's index (kNoRow for other kinds).
  std::vector<std::size_t> m_numberOf, m_colorOf;
};
