#pragma once
// The dialogs of the filters that render a pattern, turn a picture into a drawing or
// give it a photographic look: clouds, checker board, the sketches, group, the glows,
// miniature and vintage.
#include <cstdint>
#include <memory>

#include "filterui/dialogs/dialog_rows.h"
#include "filters/generator_filters.h"
#include "filters/photo_look_filters.h"
#include "filters/portrait_glow_filter.h"
#include "filters/sharpen_glow_filters.h"
#include "filters/sketch_filters.h"

// The two colour rows start as the two tool colours, then show the filter's.
class cRenderCloudDialog : public cFieldsDialog<Morlaven::cCloudFilter> {
 public:
  cRenderCloudDialog();

 protected:
  void SetUpExtraRows() override;
};

// Each size row writes its own size only.
class cRenderCheckerBoardDialog : public cFieldsDialog<Morlaven::cRenderCheckerBoardFilter> {
 public:
  cRenderCheckerBoardDialog();

 protected:
  void SetUpExtraRows() override;
};

// One class for the pencil and the dots sketch (by template id): a float radius in an
// integer row.
class cPencilSketchDialog : public cFilterDialog {
 public:
  explicit cPencilSketchDialog(std::int32_t templateId);
  bool OnInitDialog() override;
  void SetFilter(Morlaven::cFilter* filter) override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;
  std::unique_ptr<Window::cNumberProperty> radius;

 private:
  float* Radius() const;
};

class cColorSketchDialog : public cFieldsDialog<Morlaven::cColorSketchFilter> {
 public:
  cColorSketchDialog();
  // Over the whole row: a third of it each is too narrow for "Default".
  std::unique_ptr<Window::cWholeRowButtonsProperty> types;

 protected:
  void CreateExtraRows() override;
  void ShowExtra(Morlaven::cColorSketchFilter& f) override;
  bool OnOtherCommand(Morlaven::cColorSketchFilter& f, std::uint32_t id, std::uint32_t code,
                      Window::cWindow* sender) override;

 private:
  void CheckType(std::int32_t type);
};

class cGroupDialog : public cFieldsDialog<Morlaven::cGroupFilter> {
 public:
  cGroupDialog();
};

class cPortraitGlowDialog : public cFieldsDialog<Morlaven::cPortraitGlowFilter> {
 public:
  cPortraitGlowDialog();
};

class cGlowDialog : public cFieldsDialog<Morlaven::cGlowFilter> {
 public:
  cGlowDialog();
};

class cAdvancedGlowDialog : public cFieldsDialog<Morlaven::cAdvancedGlowFilter> {
 public:
  cAdvancedGlowDialog();
};

// Six number rows and the angle as a box beside a dial.
class cMiniatureDialog : public cFieldsDialog<Morlaven::cMiniatureFilter> {
 public:
  cMiniatureDialog();
};

// Eight number rows written together, three colour rows written together.
class cVintageDialog : public cFieldsDialog<Morlaven::cVintageFilter> {
 public:
  cVintageDialog();
};
