#pragma once
// The region tool's five pages: mode, tolerance, softness, select buttons and the
// outline switches; the colour range; the layer selection; stroke and fill; and the
// region modification (expand, contract, border, soften, invert).
#include <cstdint>

#include "panels/colour/colour_box.h"
#include "panels/tool/option_rows.h"
#include "panels/tool/region_page_model.h"
#include "panels/tool/tool_page.h"
#include "panels/tool/tool_tree_parts.h"
#include "raster/picture_list.h"
#include "resources/resource_ids.h"
#include "toolkit/frames/property_rows.h"

class cRegionToolDialog : public cToolPage {
 public:
  // The page enables its own buttons; they are not the main window's commands.
  void UpdateControlStates(Window::cWindow*) override {}
  cRegionToolDialog();
  void CreateRows() override;
  void InitValues() override;
  bool OnPageCommand(std::uint32_t id, std::uint32_t code) override;
  void UpdateForDocument(cMvDoc* document, std::uint32_t flags) override;
  // At a tool switch: the tolerance follows the auto-region tool, the buttons the region.
  void UpdateValues() override;
  // The mode's name too, which the page writes itself.
  void UpdateTexts() override;

  void SetSelectionMode(std::int32_t mode);
  void UpdateSelectionButtons();
  // The auto-region tool's tolerance only.
  void EnableTolerance(bool enable);

  Window::cTextProperty modeText;
  cRegionModeProperty modes;
  Window::cNumberProperty tolerance;
  Window::cNumberProperty softness;
  cRegionActionProperty selectButtons;
  Window::cBoolProperty animate;
  Window::cBoolProperty display;
  Painter::cPictureList pictures;

 private:
  void ShowModeText();
  // The text id of the mode's name on show.
  std::int32_t m_modeTextId = IDS_NEW_SELECTION;
};

class cRegionColorDialog : public cToolPage {
 public:
  // The page enables its own buttons; they are not the main window's commands.
  void UpdateControlStates(Window::cWindow*) override {}
  cRegionColorDialog();
  void CreateRows() override;
  void InitValues() override;
  bool OnPageCommand(std::uint32_t id, std::uint32_t code) override;
  void UpdateValues() override;

  cMvColorBoxProperty color;
  Window::cNumberProperty tolerance;
  Window::cBoolProperty toggle;
  RegionPages::cColorRangeSwitch rangeSwitch;
};

class cRegionPixelDialog : public cToolPage {
 public:
  // The page enables its own buttons; they are not the main window's commands.
  void UpdateControlStates(Window::cWindow*) override {}
  cRegionPixelDialog();
  void CreateRows() override;
  bool OnPageCommand(std::uint32_t id, std::uint32_t code) override;
  void EnableButton(bool enable);
  // Enabled only while a document is open.
  void UpdateValues() override;

  Window::cButtonProperty button;
};

class cRegionStrokeDialog : public cToolPage {
 public:
  // The page enables its own buttons; they are not the main window's commands.
  void UpdateControlStates(Window::cWindow*) override {}
  cRegionStrokeDialog();
  void CreateRows() override;
  void InitValues() override;
  bool OnPageCommand(std::uint32_t id, std::uint32_t code) override;
  // The colour box takes the region tool's stroke colour.
  void UpdateValues() override;

  Window::cNumberProperty width;
  cMvColorBoxProperty color;
  cBlendModeProperty blend;
  cRegionStrokeMethodProperty method;
};

class cRegionModificationDialog : public cToolPage {
 public:
  // The page enables its own buttons; they are not the main window's commands.
  void UpdateControlStates(Window::cWindow*) override {}
  cRegionModificationDialog();
  void CreateRows() override;
  void InitValues() override;
  bool OnPageCommand(std::uint32_t id, std::uint32_t code) override;

  Window::cNumberProperty value;
  cRegionMethodProperty methods;
  Window::cButtonProperty invert;
  Painter::cPictureList pictures;
};

// Registers the five pages in their rows of the tool panel.
void RegisterRegionPages();
