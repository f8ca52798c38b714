#pragma once
// Property rows: one line of an option page, a label and controls on a three-column
// grid. Rows are plain objects owned by their panel; their windows are children of the
// panel window. A panel's root row lists its rows in display order (not owned).
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/rect.h"
#include "toolkit/controls/angle_view.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/controls/number_box.h"
#include "toolkit/core/basic_controls.h"
#include "toolkit/core/edit_box.h"
#include "resources/resource_ids.h"

namespace Window {

class cPropertyPanel;

// The fixed ids of the single-user rows.
constexpr std::int32_t kRowIdRenameExample = IDC_RENAME_EXAMPLE;
constexpr std::int32_t kRowIdPixels = IDS_PIXELS;
constexpr std::int32_t kRowIdImage = IDS_IMAGE_;
constexpr std::int32_t kRowIdChoose = IDC_CHOOSE;
constexpr std::int32_t kRowIdFontHeight = IDC_FONT_HEIGHT;
constexpr std::int32_t kRowIdSize = IDS_SIZE_;
constexpr std::int32_t kRowIdInputRange = IDS_INPUT_RANGE_;
constexpr std::int32_t kRowIdList = 41256;
constexpr std::int32_t kRowIdPicture = 1657;

class cProperty {
 public:
  // Leaves its root's list and lets go of its own (the rows are not deleted).
  virtual ~cProperty();
  virtual std::int32_t GetRowHeight() const;
  virtual bool IsVisible() const { return true; }
  virtual void Show(bool show) {}
  virtual void Layout(const cRect& rect) {}

  // The panel's client split into count columns 4 apart, from the row's top.
  cRect GetCellRect(cWindow* panel, std::int32_t first, std::int32_t count, std::int32_t span) const;
  // The top of row within this root (the total of all visible rows without one).
  std::int32_t GetChildTop(const cProperty* row) const;
  // Appends the row to the panel's root when the window is a property panel.
  void AddToPanel(cWindow* panel);
  // Forgets a row removed at run time.
  void RemoveChild(cProperty* row);

  cProperty* parent = nullptr;
  std::vector<cProperty*> children;
  std::int32_t rowHeight = 16;
};

class cRootProperty : public cProperty {};
class cLabelEndProperty : public cProperty {};

// The skin's line height and font for rows of the panel.
std::int32_t PropertyLineHeight(cWindow* panel);

class cLabeledProperty : public cProperty {
 public:
  ~cLabeledProperty() override;
  bool IsVisible() const override;
  void Show(bool show) override;
  void Layout(const cRect& rect) override;

  bool CreateRow(std::int32_t labelId, const cRect& rect, cWindow* panel);
  bool CreateRowWithText(const char16_t* text, const cRect& rect, cWindow* panel);

  cStatic label;
  std::int32_t labelId = 0;

  // How much wider than `room` the label's text is on one line in its font; 0 when it
  // fits or there is no label. The width is kept until the text or the font changes.
  std::int32_t LabelOverhang(std::int32_t room);

 protected:
  void PlaceLabel(const cRect& row, std::int32_t lineHeight);
  // The layout of the rows that hold one control after their label (button, radio,
  // combo, blend, stroke and preset rows): the label centred in the left third, the
  // control over the other two thirds and the gap, the row's full height (plus
  // dropHeight, the room a system combo keeps for its list).
  void LayoutLabeledControl(const cRect& row, cWindow& control, std::int32_t dropHeight = 0);

 private:
  std::u16string m_measuredText;
  void* m_measuredFont = nullptr;
  std::int32_t m_measuredWidth = 0;
};

class cLabelProperty : public cProperty {
 public:
  ~cLabelProperty() override;
  bool Create(std::int32_t textId, cWindow* panel);
  void Layout(const cRect& rect) override;
  void Show(bool show) override;
  cStatic text;
};

class cTextProperty : public cLabeledProperty {
 public:
  ~cTextProperty() override;
  bool Create(std::int32_t labelId, std::int32_t editId, std::uint32_t editStyle, cWindow* panel);
  void Layout(const cRect& rect) override;
  void Show(bool show) override;
  cEditBox edit;
};

class cBoolProperty : public cLabeledProperty {
 public:
  ~cBoolProperty() override;
  bool Create(std::int32_t labelId, std::int32_t checkId, std::uint32_t style, cWindow* panel);
  void Layout(const cRect& rect) override;
  void Show(bool show) override;
  cButton check;
};

class cNumberProperty : public cLabeledProperty {
 public:
  ~cNumberProperty() override;
  std::int32_t GetRowHeight() const override;
  bool Create(std::int32_t labelId, std::int32_t boxId, std::uint32_t extraStyle, std::uint32_t attachFlags,
              cWindow* panel);
  void Layout(const cRect& rect) override;
  void Show(bool show) override;
  bool HasSliderWindow();
  cNumberEditBox box;
};

class cAngleProperty : public cLabeledProperty {
 public:
  ~cAngleProperty() override;
  bool Create(std::int32_t labelId, std::int32_t boxId, std::int32_t viewId, cWindow* panel);
  void Layout(const cRect& rect) override;
  // The angle view is hidden with its row.
  void Show(bool show) override;
  cNumberEditBox box;
  cAngleView view;
  std::int32_t firstLineHeight = 0;
};

class cButtonsProperty : public cLabeledProperty {
 public:
  ~cButtonsProperty() override;
  bool Create(std::int32_t labelId, const std::int32_t* ids, std::int32_t count, std::uint32_t style,
              cWindow* panel);
  void Layout(const cRect& rect) override;
  void Show(bool show) override;
  std::vector<cButton*> buttons;
};
class cRadioButtonsProperty : public cButtonsProperty {};

class cLabel2Property : public cProperty {
 public:
  ~cLabel2Property() override;
  bool Create(std::int32_t id1, std::int32_t id2, cWindow* panel);
  void Layout(const cRect& rect) override;
  void Show(bool show) override;
  cStatic first, second;
};

class cStaticProperty : public cProperty {
 public:
  ~cStaticProperty() override;
  bool Create(cWindow* panel);
  bool CreateRenameExample(cWindow* panel);
  void Layout(const cRect& rect) override;
  void Show(bool show) override;
  cStatic text;
};

class cButtonProperty : public cLabeledProperty {
 public:
  ~cButtonProperty() override;
  bool Create(std::int32_t ignored, std::int32_t buttonId, std::uint32_t style, cWindow* panel);
  void Layout(const cRect& rect) override;
  void Show(bool show) override;
  cButton button;

 protected:
  bool CreateButton(std::int32_t labelId, std::int32_t buttonId, std::uint32_t style, cWindow* panel);
};

class cRadioButtonProperty : public cButtonProperty {
 public:
  bool Create(std::int32_t labelId, std::int32_t buttonId, std::uint32_t style, cWindow* panel);
};

class cComboProperty : public cLabeledProperty {
 public:
  ~cComboProperty() override;
  bool Create(std::int32_t labelId, std::int32_t comboId, std::uint32_t style, cWindow* panel);
  bool CreateWithText(const char16_t* labelText, std::int32_t comboId, cWindow* panel);
  void Layout(const cRect& rect) override;
  void Show(bool show) override;
  cComboBox combo;

 private:
  bool CreateCombo(std::int32_t comboId, std::uint32_t style, cWindow* panel);
};

class cListProperty : public cLabeledProperty {
 public:
  ~cListProperty() override;
  bool Create(cWindow* panel);
  void Layout(const cRect& rect) override;
  void Show(bool show) override;
  cListBox list;
};

class cNumberUnitProperty : public cNumberProperty {
 public:
  ~cNumberUnitProperty() override;
  bool Create(std::int32_t labelId, std::int32_t boxId, cWindow* panel);
  void Layout(const cRect& rect) override;
  void Show(bool show) override;
  cStatic unit;
};

class cPoint2Property : public cLabeledProperty {
 public:
  ~cPoint2Property() override;
  bool Create(std::int32_t labelId, std::int32_t xId, std::int32_t yId, cWindow* panel);
  void Layout(const cRect& rect) override;
  void Show(bool show) override;
  cNumberEditBox x, y;
};

class cImageViewProperty : public cLabeledProperty {
 public:
  ~cImageViewProperty() override;
  bool Create(cWindow* panel);
  void Layout(const cRect& rect) override;
  void Show(bool show) override;
  cResizedPictureStatic picture;
  cButton button;
  std::int32_t firstLineHeight = 0;
};

class cNumberComboProperty : public cLabeledProperty {
 public:
  ~cNumberComboProperty() override;
  bool Create(cWindow* panel);
  void Layout(const cRect& rect) override;
  // The combo's slider is hidden with its row.
  void Show(bool show) override;
  cNumberComboBox combo;
};

// Rows whose one control takes the whole row (no label): for a text too long for the
// two right columns. With BS_MULTILINE and a row of more lines the text wraps.
class cWholeRowBoolProperty : public cBoolProperty {
 public:
  void Layout(const cRect& rect) override;
};
class cWholeRowButtonProperty : public cButtonProperty {
 public:
  void Layout(const cRect& rect) override;
};
class cWholeRowRadioProperty : public cRadioButtonProperty {
 public:
  void Layout(const cRect& rect) override;
};
// The buttons of a row without a label, side by side over the whole row.
class cWholeRowButtonsProperty : public cButtonsProperty {
 public:
  void Layout(const cRect& rect) override;
};

class cNumbersProperty : public cLabeledProperty {
 public:
  ~cNumbersProperty() override;
  bool Create(const std::vector<std::int32_t>& ids, cWindow* panel);
  void Layout(const cRect& rect) override;
  void Show(bool show) override;
  std::vector<cNumberEditBox*> boxes;
};

}  // namespace Window
