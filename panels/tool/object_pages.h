#pragma once
// The object attribute pages of the tool panel (image, object, transform, polygon,
// rectangle), the fill and stroke pages, the shape tool's pages and the font and
// paragraph pages. They read and write the tools and the selected objects; shape
// attributes go as cShapeChange records to the main frame through ShapePageHooks().
#include <array>
#include <cstdint>
#include <functional>

#include "foundation/document.h"
#include "frame/shape_change.h"
#include "panels/colour/colour_box.h"
#include "panels/colour/stroke_combo.h"
#include "panels/tool/option_rows.h"
#include "panels/tool/tool_page.h"
#include "presets/preset_combo_win.h"
#include "raster/picture_list.h"
#include "toolkit/frames/property_rows.h"

class cMvDoc;
class cSelectTool;
class cShapeTool;
class cTextTool;
class cFontStyle;
class cToolPanel;
namespace Morlaven {
class cMvScene;
class cMvStockShape;
}  // namespace Morlaven

// What the pages reach outside the panel; the program fills these when it registers
// the pages, tests fill their own. An empty hook answers "none" and does nothing.
struct cShapePageHooks {
  std::function<cSelectTool*()> selectTool;
  std::function<cShapeTool*()> shapeTool;
  std::function<cTextTool*()> textTool;
  // cMainFrame::ApplyShapeAttributeChange (sender: the tool attribute bar).
  std::function<bool(const cShapeChange& change, bool final)> applyShapeChange;
  std::function<void(std::int32_t mode, const void* sender)> setCurrentBlendMode;
  std::function<void(std::uint32_t mask, bool record, const void* sender)> applyFontChoice;
  // The preview panel's sample stroke is rendered again.
  std::function<void()> renderStrokePreview;
  // The keyboard focus to the active document view (else the main window).
  std::function<void()> focusView;
  // Opens a folder in the shell ("open"); answers whether it was opened.
  std::function<bool(const char16_t* verb, const char16_t* path)> shellOpen;
};
cShapePageHooks& ShapePageHooks();

// Number boxes report a final change when no slider drag is under way; a slider's
// release sends the last value again as final.
class cAttrPageBase : public cToolPage {
 public:
  using cToolPage::cToolPage;
  void OnHScroll(std::uint32_t code, std::uint32_t position, Window::cWindow* bar) override;
  // Whether a change of the box now is final (and marks a drag when it is not).
  bool BoxFinal(Window::cNumberEditBox& box);
  const void* Sender() const override { return &m_senderView; }
  Pattern::cView* SenderView() { return &m_senderView; }

 protected:
  bool m_updating = false;
  bool m_forceFinal = false;
  Window::cNumberEditBox* m_dragged = nullptr;
  Pattern::cView m_senderView;
};

class cAttrSceneDialog : public cAttrPageBase {
 public:
  cAttrSceneDialog();
  void CreateRows() override;
  void InitValues() override;
  bool OnPageCommand(std::uint32_t, std::uint32_t) override { return true; }
  void UpdateForDocument(cMvDoc* document, std::uint32_t flags) override;
  void UpdateValues(const Morlaven::cMvScene* scene);

  Window::cNumberUnitProperty width, height;
};

class cAttrObjectPanel : public cAttrPageBase {
 public:
  enum : std::int32_t { kName = 1698, kOpacity = 1703 };
  cAttrObjectPanel();
  void CreateRows() override;
  void InitValues() override;
  bool OnPageCommand(std::uint32_t id, std::uint32_t code) override;
  void UpdateForDocument(cMvDoc* document, std::uint32_t flags) override;
  void UpdateValues(cMvDoc* document);

  Window::cTextProperty name;
  cBlendModeProperty blend;
  Window::cNumberProperty opacity;
  cObjectStatusProperty status;

 private:
  // The document a value is being typed into, unrecorded till the box is left (Enter,
  // Escape, a click elsewhere): one step per typed value, not one per key.
  cMvDoc* m_opacityTyped = nullptr;
  std::uint8_t m_typedOpacity = 255;
  void CommitTypedOpacity();
};

class cAttrTransformPanel : public cAttrPageBase {
 public:
  cAttrTransformPanel();
  void CreateRows() override;
  void InitValues() override;
  bool OnPageCommand(std::uint32_t id, std::uint32_t code) override;
  void UpdateForDocument(cMvDoc* document, std::uint32_t flags) override;
  // From the select tool's placement (none: the identity).
  void UpdateValues() override;

  Window::cLabelProperty positionLabel;
  Window::cNumberProperty x, y, rotation;
  Window::cLabelEndProperty spacer;
  Window::cLabelProperty shearLabel;
  Window::cNumberProperty shearX, shearY;
  Window::cLabelProperty scaleLabel;
  Window::cNumberProperty scaleX, scaleY;
  Window::cButtonProperty reset;
};

class cAttrPolygonPanel : public cAttrPageBase {
 public:
  enum : std::int32_t { kCorners = 41105, kSpokeRate = 41240 };
  cAttrPolygonPanel();
  void CreateRows() override;
  void InitValues() override;
  bool OnPageCommand(std::uint32_t id, std::uint32_t code) override;
  void UpdateForDocument(cMvDoc* document, std::uint32_t flags) override;
  void UpdateValues() override;
  void ShowShape(const Morlaven::cMvStockShape& shape);

  Window::cNumberProperty corners, spokeRate;
};

class cAttrRectPanel : public cAttrPageBase {
 public:
  enum : std::int32_t { kRoundness = 41197 };
  cAttrRectPanel();
  void CreateRows() override;
  void InitValues() override;
  bool OnPageCommand(std::uint32_t id, std::uint32_t code) override;
  void UpdateForDocument(cMvDoc* document, std::uint32_t flags) override;
  void UpdateValues() override;
  void SetRoundnessMode(bool percent, float roundness);
  void UpdateFromShape(const Morlaven::cMvStockShape& shape);

  Window::cNumberProperty roundness;
  Window::cBoolProperty percentage;
};

class cFillPanel : public cAttrPageBase {
 public:
  cFillPanel();
  void CreateRows() override;
  void InitValues() override;
  bool OnPageCommand(std::uint32_t id, std::uint32_t code) override;
  void OnHeaderCheck(bool checked) override;
  void UpdateForDocument(cMvDoc* document, std::uint32_t flags) override;
  void UpdateValues() override { UpdateForDocument(nullptr, 0x1000); }

  cMvColorBoxProperty color;
  Window::cWholeRowBoolProperty overlap;  // its text is wider than the two right columns
  cToolPanel* panel = nullptr;  // its tool colour page takes the colours
};

class cStrokePanel : public cAttrPageBase {
 public:
  enum : std::int32_t { kWidth = 1941, kStartCap = 3052, kEndCap = 3055, kLineStyle = 41326, kLineJoin = 41325,
                        kDashCap = 41294 };
  cStrokePanel();
  void CreateRows() override;
  void InitValues() override;
  bool OnPageCommand(std::uint32_t id, std::uint32_t code) override;
  void OnHeaderCheck(bool checked) override;
  void UpdateForDocument(cMvDoc* document, std::uint32_t flags) override;
  void UpdateValues() override { UpdateForDocument(nullptr, 0x1000); }
  void RefillTextLists() override;
  void ShowRowsForMode(bool tabletMode) override;

  cMvPresetComboBoxProperty preset;
  cMvColorBoxProperty color;
  Window::cNumberProperty width;
  cStrokeComboProperty startCap, endCap, lineStyle, lineJoin, dashCap;
  cToolPanel* panel = nullptr;

 private:
  void FillLists();
};

class cShapeToolDialog : public cAttrPageBase {
 public:
  cShapeToolDialog();
  void CreateRows() override;
  void InitValues() override;
  bool OnPageCommand(std::uint32_t id, std::uint32_t code) override;
  void UpdateValues() override;

  cMvPresetComboBoxProperty preset;
  Morlaven::cMvStockShape* shapeTemplate = nullptr;
  Window::cBoolProperty objectMode;
  cBlendModeProperty blend;
};

class cShapeBlendToolDialog : public cAttrPageBase {
 public:
  cShapeBlendToolDialog();
  void CreateRows() override;
  void InitValues() override;
  bool OnPageCommand(std::uint32_t id, std::uint32_t code) override;
  void UpdateValues() override;

  cBlendModeProperty blend;
  Morlaven::cMvStockShape* shapeTemplate = nullptr;
};

// Applying the blending row of either shape page; the refresh of step 3 and 4.
void ApplyShapeBlendRow(cToolPage& page, cBlendModeComboBox& combo, Morlaven::cMvStockShape*& shapeTemplate);
void RefreshShapeBlendRow(cBlendModeComboBox& combo, Morlaven::cMvStockShape*& shapeTemplate,
                          Window::cBoolProperty* objectMode);

// Registers every page of this header with the tool panel.
void RegisterObjectPages();
void RegisterFontPages();
