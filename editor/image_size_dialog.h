#pragma once
// The Image Size (resize) and Canvas Size dialogs. The caller fills the public
// fields, runs the dialog on its template and reads them back after OK; the
// canvas dialog's caller also keeps its anchor and keep-aspect after Cancel.
// The arithmetic lives in image_size_model.h.
#include <cstdint>

#include "editor/image_commands.h"
#include "editor/image_size_model.h"
#include "toolkit/controls/color_box.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/controls/number_box.h"
#include "toolkit/core/basic_controls.h"
#include "toolkit/core/dialog.h"

// The colour dialog both dialogs open for "User Select": true with the colour
// taken. The program installs it with the colour dialog; without one the
// choice keeps the colour.
using ImageDialogColorPicker = bool (*)(std::uint32_t& color, Window::cWindow* owner);
void SetImageDialogColorPicker(ImageDialogColorPicker picker);
// The installed picker on the colour; false without one or when it was cancelled.
bool PickImageDialogColor(std::uint32_t& color, Window::cWindow* owner);

// Width and height in a unit at a resolution, linked aspect and preset sizes;
// the size line below shows the pixels and the memory they take.
class cImageSizeDialog : public Window::cDialog {
 public:
  cImageSizeDialog();
  ~cImageSizeDialog() override;
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;
  // A width or height typed beyond its box's range would be taken as the limit without
  // a word: the box shows the limit, the user is told it, and the dialog stays up.
  void OnOK() override;

  std::int32_t ppi = 96;
  std::int32_t width = 800;
  std::int32_t height = 600;
  std::int32_t widthUnit = kSizeUnitPixels;  // always equal to heightUnit
  std::int32_t heightUnit = kSizeUnitPixels;
  std::int32_t resolutionUnit = kResolutionPerInch;
  std::uint8_t keepAspect = 0;

 protected:
  // Whether the unit lists offer percent (the resize dialog's).
  bool m_percent = false;
  bool m_updating = false;
  std::int32_t m_referenceWidth = 800;
  std::int32_t m_referenceHeight = 600;
  float m_widthValue = 800.0f;
  float m_heightValue = 600.0f;
  std::int32_t m_category = 1;

  // Shows the pixel size in the unit in both boxes, with the unit's range.
  void UpdateSizeFields();
  void UpdateSizeText();
  void FillPresetList(std::int32_t category);
  void ApplyPreset();
  void OnWidthChanged();
  void OnHeightChanged();
  void OnResolutionChanged();
  void SetUnits(std::int32_t unit);

  Window::cComboBox m_categoryBox;
  Window::cComboBox m_presetBox;
  Window::cNumberEditBox m_widthBox;
  Window::cNumberEditBox m_heightBox;
  Window::cComboBox m_widthUnitBox;
  Window::cComboBox m_heightUnitBox;
  Window::cNumberEditBox m_resolutionBox;
  Window::cComboBox m_resolutionUnitBox;
  Window::cButton m_keepAspectCheck;

 private:
  void ShowField(Window::cNumberEditBox& box, std::int32_t pixels, std::int32_t reference);
  static float BoxValue(const Window::cNumberEditBox& box);
  // Whether the box's text reads as a number outside the box's range.
  static bool TypedBeyondRange(const Window::cNumberEditBox& box);
};

// Image Size: adds percent and the sampling filter (0 nearest, 1 bilinear,
// 2 bicubic).
class cImageResizeDialog : public cImageSizeDialog {
 public:
  cImageResizeDialog();
  ~cImageResizeDialog() override;
  bool OnInitDialog() override;
  // Stores the sampling choice, then ends with OK.
  void OnOK() override;

  std::int32_t sampling = 2;

 private:
  Window::cComboBox m_samplingBox;
};

// Canvas Size: a new size given directly or as a change, the anchor the old
// picture keeps (0-8, row by row from the top left) and the fill colour.
class cCanvasSizeDialog : public Window::cDialog {
 public:
  cCanvasSizeDialog();
  ~cCanvasSizeDialog() override;
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;

  std::uint32_t fillColor = 0xFFFFFFFFu;
  std::uint32_t foregroundColor = 0xFF000000u;
  std::int32_t newWidth = 800;
  std::int32_t newHeight = 600;
  std::int32_t anchor = 0;
  std::uint8_t keepAspect = 0;

 private:
  void OnNewSideChanged(bool widthSide);
  void OnSideChangeChanged(bool widthSide);
  // With keep-aspect the other side follows this one.
  void FollowOtherSide(bool widthSide);
  void OnColorChoice();
  void ShowColor();

  bool m_updating = false;
  std::int32_t m_currentWidth = 800;
  std::int32_t m_currentHeight = 600;
  Window::cNumberEditBox m_widthBox;
  Window::cNumberEditBox m_heightBox;
  Window::cNumberEditBox m_widthChangeBox;
  Window::cNumberEditBox m_heightChangeBox;
  Window::cButton m_keepAspectCheck;
  Window::cButton m_anchorButtons[9];
  Window::cComboBox m_colorBox;
  Window::cColorBox m_swatch;
};
