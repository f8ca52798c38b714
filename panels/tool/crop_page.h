#pragma once
// The crop tool's page: the ratio the box keeps (a layout, a list of sizes and a
// custom ratio), the box's place and size, and Reset, Crop and Duplicate Cropped Area.
#include <cstdint>

#include "panels/tool/crop_page_model.h"
#include "panels/tool/option_rows.h"
#include "panels/tool/tool_page.h"
#include "toolkit/frames/property_rows.h"

class cCropToolPanel : public cToolPage {
 public:
  // The page enables its own buttons; they are not the main window's commands.
  void UpdateControlStates(Window::cWindow*) override {}
  enum : std::int32_t { kCustomWidth = 41137, kCustomHeight = 41138, kLeft = 41128, kTop = 41129, kWidth = 41130,
                        kHeight = 41127 };
  cCropToolPanel();
  void CreateRows() override;
  void InitValues() override;
  bool OnPageCommand(std::uint32_t id, std::uint32_t code) override;
  // The box's values from the tool (the panel runs it on a canvas change).
  void UpdateValues() override;
  void UpdateForDocument(cMvDoc* document, std::uint32_t flags) override { UpdateValues(); }

  void SetLayout(std::int32_t layout);
  void ResetValues();
  void ApplyCrop();
  void CropToNewDocument();
  // The number boxes' ranges stay those of the page whatever the canvas.
  std::int32_t Layout() const { return m_layout; }

  Window::cLabelProperty ratioLabel;
  cCropLayoutProperty layout;
  cListComboProperty ratio;
  cCropCustomRateProperty custom;
  Window::cLabelProperty boxLabel;
  Window::cNumberProperty left, top, width, height;
  Window::cButtonProperty reset;
  Window::cLabelProperty actionLabel;
  // The whole row: "Duplicate Cropped Area" is wider than the two right columns.
  Window::cWholeRowButtonProperty crop, duplicate;
  std::int32_t customWidth = 0, customHeight = 0;

 private:
  void ShowCustom();
  std::int32_t m_layout = 0;
  bool m_updating = false;
};

void RegisterCropPage();
// The page the program made; null before.
cCropToolPanel* GetCropPage();
