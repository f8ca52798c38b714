#pragma once
// The stroke combo box: each item shows a short stroke with the cap, dash style or
// join it stands for (chosen by the combo's control id) beside its text, in the box's
// face and in its drop-down list. The stroke page fills the items and their data
// values in its own order; the list is never sorted.
#include <cstdint>

#include "toolkit/controls/combo_box.h"
#include "toolkit/frames/property_rows.h"

class cStrokeComboBox;

// The drop-down list: every item is drawn by the owning stroke combo.
class cStrokeComboListBox : public Window::cComboListBox {
 public:
  void DrawItemText(GDI::cPictureDC& dc, std::int64_t index, cItem* item, const cItemRects& rects,
                    bool selected) override;
  cStrokeComboBox* owner = nullptr;
};

class cStrokeComboBox : public Window::cComboBox {
 public:
  cStrokeComboBox();
  // Index -1: the box's face, showing the current item.
  void DrawItem(GDI::cDC& dc, std::int64_t index, const cRect& rect, std::uint32_t flags) override;
  // One list item; origin is the picture's place in the list's content.
  void DrawListItem(GDI::cPictureDC& dc, std::int64_t index, const cRect& rect, bool selected, cPoint origin);

 private:
  void DrawStroke(GDI::cDC& dc, std::int64_t index, const cRect& rect, std::uint32_t colour, cPoint origin);
};

class cStrokeComboProperty : public Window::cLabeledProperty {
 public:
  ~cStrokeComboProperty() override;
  void Show(bool show) override;
  void Layout(const cRect& rect) override;
  cStrokeComboBox combo;
};

// A labelled row (F + 4 high, at the panel's next free row) holding a stroke combo with
// the toolkit combo style bits 0x203; false when the combo was not made.
bool CreateStrokeComboRow(cStrokeComboProperty& row, std::int32_t labelId, std::int32_t controlId,
                          Window::cWindow* panel);
