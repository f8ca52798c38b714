#pragma once
// The style tool's frame page (crop and padding boxes, type, Make Frame) and the
// measure tool's ruler page (the line read only, Straighten, Rotate Arbitrary, Reset).
#include <array>
#include <cstdint>
#include <functional>

#include "panels/tool/frame_page_model.h"
#include "panels/tool/option_rows.h"
#include "panels/tool/ruler_page_model.h"
#include "panels/tool/tool_page.h"
#include "presets/preset_combo_win.h"
#include "toolkit/frames/property_rows.h"

class cFrameToolPanel : public cToolPage {
 public:
  // The page enables its own buttons; they are not the main window's commands.
  void UpdateControlStates(Window::cWindow*) override {}
  enum : std::int32_t { kPadLeft = 41123, kPadTop = 41124, kPadRight = 41101, kPadBottom = 41102, kCropLeft = 41128,
                        kCropTop = 41129, kCropRight = 41103, kCropBottom = 41104 };
  cFrameToolPanel();
  void CreateRows() override;
  void InitValues() override;
  bool OnPageCommand(std::uint32_t id, std::uint32_t code) override;

  void UpdateFromSettings();
  void SetRanges(cPoint size);
  void UpdateValues(const cFrameInsets& crop);
  void MakeFrame();
  FramePage::cChoice ReadChoice() const;

  // The frame settings (the style tool keeps the boxes, the page the rest).
  FramePage::cChoice settings;
  cMvPresetComboBoxProperty preset;
  cFrameTypeProperty type;
  Window::cLabelProperty paddingLabel;
  std::array<Window::cNumberProperty, 4> padding;  // left, top, right, bottom
  Window::cButtonProperty paddingReset;
  Window::cLabelProperty cropLabel;
  std::array<Window::cNumberProperty, 4> crop;
  Window::cButtonProperty cropReset;
  Window::cBoolProperty stretch, invert;
  Window::cButtonProperty make;
  Window::cBoolProperty showGuide;

 private:
  bool m_updating = false;
};

class cRulerToolDialog : public cToolPage {
 public:
  // The page enables its own buttons; they are not the main window's commands.
  void UpdateControlStates(Window::cWindow*) override {}
  cRulerToolDialog();
  void CreateRows() override;
  void InitValues() override;
  bool OnPageCommand(std::uint32_t id, std::uint32_t code) override;
  // From the measure tool's line (zeros without the tool).
  void UpdateValues() override;
  void ShowValues(const RulerPage::cReadout& readout);
  void Reset();

  Window::cLabel2Property xyHeads;
  Window::cPoint2Property startRow, endRow;
  Window::cLabel2Property sizeHeads;
  Window::cPoint2Property sizeRow;
  Window::cNumberProperty area, length, angle;
  Window::cLabelProperty actionLabel;
  Window::cButtonProperty straighten, rotate, reset;
};

// The make-frame dialog (the frame presets bring it): it takes the item, names it and
// saves it into a frame category. Make Frame stays grey while it is empty.
std::function<void(Style::cStyle::cFrame& item)>& FrameMakeDialogSeam();

void RegisterFrameAndRulerPages();
cFrameToolPanel* GetFramePage();
cRulerToolDialog* GetRulerPage();
