#pragma once
// The option pages' own rows: a label with two buttons (object status, frame type,
// crop layout), the custom crop ratio, and the region pages' picture button rows.
#include <array>
#include <cstdint>

#include "raster/picture.h"
#include "raster/picture_list.h"
#include "toolkit/controls/number_box.h"
#include "toolkit/core/basic_controls.h"
#include "toolkit/frames/property_rows.h"

// A button showing a picture it owns in place of its caption.
class cPictureButton : public Window::cButton {
 public:
  void SetPicture(const Painter::cPicture& picture);
};

// A combo row whose toolkit combo box is the row's height (its list is a pop-up).
class cListComboProperty : public Window::cComboProperty {
 public:
  void Layout(const cRect& rect) override { LayoutLabeledControl(rect, combo, 0); }
};

// A label and two buttons, each a third of the row (the object page's status row;
// the frame type and crop layout rows share its layout).
class cObjectStatusProperty : public Window::cLabeledProperty {
 public:
  ~cObjectStatusProperty() override;
  // Row height F + 4; the first button opens a group when its style has WS_GROUP.
  bool Create(std::int32_t labelId, std::int32_t firstId, std::uint32_t firstStyle, std::int32_t secondId,
              std::uint32_t secondStyle, Window::cWindow* panel);
  void Layout(const cRect& rect) override;
  void Show(bool show) override;
  Window::cButton first, second;
};

// "&Type:" with the auto radio buttons Resize and Slice.
class cFrameTypeProperty : public cObjectStatusProperty {
 public:
  bool Create(Window::cWindow* panel);
};

// "&Type:" with the auto radio buttons Landscape and Portrait.
class cCropLayoutProperty : public cObjectStatusProperty {
 public:
  // Two lines, Landscape over Portrait in the two right columns: a third of the row
  // each is too narrow for their texts.
  bool Create(Window::cWindow* panel);
  void Layout(const cRect& rect) override;
};

// "&Custom:", a width box, "X", a height box (spin buttons, no slider).
class cCropCustomRateProperty : public Window::cLabeledProperty {
 public:
  ~cCropCustomRateProperty() override;
  bool Create(std::int32_t labelId, std::int32_t widthId, std::int32_t heightId, Window::cWindow* panel);
  void Layout(const cRect& rect) override;
  void Show(bool show) override;
  Window::cNumberEditBox width, height;
  Window::cStatic cross;
};

// A label and four picture buttons (the region pages).
class cRegionPictureRow : public Window::cLabeledProperty {
 public:
  ~cRegionPictureRow() override;
  void Layout(const cRect& rect) override;
  void Show(bool show) override;
  // Each button takes its cell of the strip.
  void SetPictures(const Painter::cPictureList& strip, const std::array<std::int32_t, 4>& cells);
  std::array<cPictureButton, 4> buttons;

 protected:
  bool CreateButtons(std::int32_t labelId, const std::array<std::int32_t, 4>& ids, std::uint32_t style,
                     Window::cWindow* panel);
};

// New, Add, Subtract, Intersect: push-like auto radio buttons.
class cRegionModeProperty : public cRegionPictureRow {
 public:
  bool Create(Window::cWindow* panel);
};

// "&Method:" Expand, Contract, Border, Soften: plain push buttons.
class cRegionMethodProperty : public cRegionPictureRow {
 public:
  bool Create(Window::cWindow* panel);
};

// Bitmap 2137 (13 cells) at the skin's font height rounded up to a multiple of 8.
bool LoadRegionPictures(Painter::cPictureList& strip, Window::cWindow* panel);
