#pragma once
// The tool panel's layer-style pages: the style list (cStyleListPanel, the items of
// the shown style with Add, Delete, Move and check boxes) and one editor page per
// item kind (cStyleItemPanel and its subclasses). Every edit becomes a cStyleChange
// that the list applies to its copy and, with an undo step, to the document.
#include <cstdint>
#include <memory>

#include "frame/style_change.h"
#include "panels/colour/colour_box.h"
#include "panels/gradation/gradation_panel.h"
#include "panels/styles/style_list_model.h"
#include "panels/styles/style_tree.h"
#include "panels/tool/tool_page.h"
#include "panels/tool/tool_tree_parts.h"
#include "presets/preset_combo_win.h"
#include "resources/resource_ids.h"
#include "toolkit/frames/property_rows.h"

class cToolPanel;

// The list row: the tree IDC_LIST and the Add, Delete, Move Up and Move Down buttons.
class cStyleListProperty : public Window::cProperty {
 public:
  ~cStyleListProperty() override;
  std::int32_t GetRowHeight() const override;
  bool IsVisible() const override { return true; }
  void Show(bool) override {}
  void Layout(const cRect& rect) override;
  bool Create(Window::cWindow* panel);
  cStyleTree list;
  Window::cButton add, remove, up, down;
};

class cStyleListPanel : public cToolPage {
 public:
  explicit cStyleListPanel(cToolPanel* toolPanel = nullptr);
  ~cStyleListPanel() override;

  void CreateRows() override;
  void InitValues() override;
  bool OnPageCommand(std::uint32_t id, std::uint32_t code) override;
  bool OnNotify(tagNMHDR* header, Window::LResult* result) override;
  void OnHeaderCheck(bool checked) override;
  // The page keeps its buttons' states itself (EnableControls).
  void UpdateControlStates(Window::cWindow*) override {}
  // The selection's last graphic, else the scene's style (flags 0x430).
  void UpdateForDocument(cMvDoc* document, std::uint32_t flags) override;

  void SetObject(Morlaven::cMvObject* object);
  void SetStyleSet(const Style::cStyle& style);
  void EnableControls(bool enable);
  Style::cStyle::cItem* GetSelectedStyle();
  void ApplyStyleChange(cStyleChange& change, bool recordUndo, std::uint64_t itemIndex);
  // The copy the list shows.
  Style::cStyle& GetStyle() { return model.Copy(); }
  // The Add menu's commands in their order (0 a separator).
  static const std::int32_t kAddMenu[17];

  cMvPresetComboBoxProperty preset;
  cStyleListProperty listRow;
  StyleListModel::cModel model;

 private:
  // The tree's rows from the model, the current row selected.
  void RefillRows();
  // The tree's selection into the model.
  void ReadSelection();
  void ShowAddMenu();
  cToolPanel* m_toolPanel;
  bool m_refilling = false;
};

// The common base of the item pages.
class cStyleItemPanel : public cToolPage {
 public:
  cStyleItemPanel(std::int32_t templateId, cStyleListPanel* list) : cToolPage(templateId), m_list(list) {}
  cStyleListPanel* GetStyleList() const { return m_list; }
  // The pages keep their buttons' states themselves.
  void UpdateControlStates(Window::cWindow*) override {}

 protected:
  // A record with the value in its field, through the list with an undo step.
  void SendValue(std::int32_t code, std::int32_t value);
  void SendColor(std::int32_t code, std::uint32_t color);
  void SendFlag(std::int32_t code, std::uint8_t flag);
  void Send(cStyleChange& change);
  // A number box shows the value clamped, without a notification.
  void ShowNumber(Window::cNumberProperty& row, std::int32_t value);
  bool Quiet() const { return m_quiet; }

  cStyleListPanel* m_list;
  bool m_quiet = false;
};

class cStyleOutlinePanel : public cStyleItemPanel {
 public:
  explicit cStyleOutlinePanel(cStyleListPanel* list, cToolPanel* toolPanel = nullptr);
  void CreateRows() override;
  void InitValues() override;
  bool OnPageCommand(std::uint32_t id, std::uint32_t code) override;
  bool UpdateFromStyleItem(Style::cStyle::cItem* item) override;
  Window::cNumberProperty width;
  Window::cRadioButtonProperty colorFill, gradationFill;

 private:
  cToolPanel* m_toolPanel;
};

class cStyleBorderPanel : public cStyleItemPanel {
 public:
  explicit cStyleBorderPanel(cStyleListPanel* list) : cStyleItemPanel(IDD_STYLE_BORDER, list) {}
  void CreateRows() override;
  void InitValues() override;
  bool OnPageCommand(std::uint32_t id, std::uint32_t code) override;
  bool UpdateFromStyleItem(Style::cStyle::cItem* item) override;
  cMvColorBoxProperty color;
  Window::cNumberProperty sides[4];  // left, top, right, bottom
};

class cStyleRoundPanel : public cStyleItemPanel {
 public:
  explicit cStyleRoundPanel(cStyleListPanel* list);
  void CreateRows() override;
  void InitValues() override;
  bool OnPageCommand(std::uint32_t id, std::uint32_t code) override;
  bool UpdateFromStyleItem(Style::cStyle::cItem* item) override;
  Window::cNumberProperty width;
};

class cStyleShadowPanel : public cStyleItemPanel {
 public:
  explicit cStyleShadowPanel(cStyleListPanel* list);
  void CreateRows() override;
  void InitValues() override;
  bool OnPageCommand(std::uint32_t id, std::uint32_t code) override;
  bool UpdateFromStyleItem(Style::cStyle::cItem* item) override;
  cMvColorBoxProperty color;
  Window::cNumberProperty distance;
  Window::cAngleProperty angle;
  Window::cNumberProperty softness;
  cBlendModeProperty blend;
};

class cStyleGlowPanel : public cStyleItemPanel {
 public:
  explicit cStyleGlowPanel(cStyleListPanel* list);
  void CreateRows() override;
  void InitValues() override;
  bool OnPageCommand(std::uint32_t id, std::uint32_t code) override;
  bool UpdateFromStyleItem(Style::cStyle::cItem* item) override;
  cMvColorBoxProperty color;
  Window::cNumberProperty width;
  Window::cNumberProperty softness;
  cBlendModeProperty blend;
};

class cStyleBevelAndEmbossPanel : public cStyleItemPanel {
 public:
  static constexpr std::int32_t kStyleCombo = 41358, kSizeBox = 41266, kSoftnessBox = 41084, kDepthBox = 41295,
                                kLightBox = 41324, kHighlightBox = 41308, kShadowBox = 41348;
  explicit cStyleBevelAndEmbossPanel(cStyleListPanel* list);
  void CreateRows() override;
  void InitValues() override;
  void RefillTextLists() override;
  bool OnPageCommand(std::uint32_t id, std::uint32_t code) override;
  bool UpdateFromStyleItem(Style::cStyle::cItem* item) override;
  Window::cComboProperty style;
  Window::cNumberProperty size, softness, depth;
  Window::cButtonsProperty direction;
  Window::cAngleProperty light;
  cMvColorBoxProperty highlight, shadow;
};

class cStyleGlassShadowPanel : public cStyleItemPanel {
 public:
  explicit cStyleGlassShadowPanel(cStyleListPanel* list);
  void CreateRows() override;
  void InitValues() override;
  bool OnPageCommand(std::uint32_t id, std::uint32_t code) override;
  bool UpdateFromStyleItem(Style::cStyle::cItem* item) override;
  cMvColorBoxProperty color;
  Window::cNumberProperty height, radius, distance;
};

class cStyleColorFillPanel : public cStyleItemPanel {
 public:
  explicit cStyleColorFillPanel(cStyleListPanel* list);
  void CreateRows() override;
  bool OnPageCommand(std::uint32_t id, std::uint32_t code) override;
  // A colour fill, or an outline's embedded colour fill (blend row disabled).
  bool UpdateFromStyleItem(Style::cStyle::cItem* item) override;
  cMvColorBoxProperty color;
  cBlendModeProperty blend;
};

class cStyleFramePanel : public cStyleItemPanel {
 public:
  static constexpr std::int32_t kSizeBox = 41306;
  explicit cStyleFramePanel(cStyleListPanel* list);
  void CreateRows() override;
  void InitValues() override;
  bool OnPageCommand(std::uint32_t id, std::uint32_t code) override;
  bool UpdateFromStyleItem(Style::cStyle::cItem* item) override;
  cMvPresetComboBoxProperty preset;
  Window::cNumberProperty size;
};

// The texture item: its picture (from a file, through the picture-file factory),
// repeat or resize, scales, blend mode, opacity, inversion and flips.
class cStyleTexturePanel : public cStyleItemPanel, public cCustomBrowseDialog::cOwnerPage {
 public:
  static constexpr std::int32_t kXScaleBox = 41364, kYScaleBox = 41365, kOpacityBox = 1703;
  explicit cStyleTexturePanel(cStyleListPanel* list);
  ~cStyleTexturePanel() override;
  void CreateRows() override;
  void InitValues() override;
  void RecalcLayout() override;
  bool OnPageCommand(std::uint32_t id, std::uint32_t code) override;
  bool UpdateFromStyleItem(Style::cStyle::cItem* item) override;
  // The file's picture becomes the preview and, for a selected texture item, its
  // texture (code 53). False, nothing changed, when the file cannot be read.
  bool LoadTexture(const char16_t* path) override;
  // The page cancelled, the browse window minimised.
  void Close();
  // Every path of the open-file dialog in order; the last that loads stays.
  void ChooseTextureFromFiles();
  const Painter::cPicture& Preview() const { return m_preview; }

  Window::cImageViewProperty image;
  Window::cRadioButtonProperty repeat, resize;
  Window::cNumberProperty xScale, yScale;
  Window::cBoolProperty keepAspect;
  cBlendModeProperty blend;
  Window::cNumberProperty opacity;
  Window::cBoolProperty invert, flipVertical, flipHorizontal;
  cCustomBrowseDialog browse;

 private:
  void ShowPreview(bool changed = true);
  bool MakeBrowseWindow();
  void SendScale();
  std::int32_t Flags();
  Painter::cPicture m_preview;
};

// The embedded gradation fill panel of the gradation fill style page; the page is
// its command target.
class cGradationFillStyleDialog : public cGradationFillPanel {
 public:
  cGradationFillStyleDialog() : cGradationFillPanel(IDD_TOOL_GRADATION_FILL) {}
  ~cGradationFillStyleDialog() override;
};

// A row that holds an embedded panel: as high as the panel's rows, the panel's
// window placed over it.
class cEmbeddedPanelProperty : public Window::cProperty {
 public:
  std::int32_t GetRowHeight() const override;
  void Layout(const cRect& rect) override;
  Window::cPropertyPanel* panel = nullptr;
};

// A gradation-fill item or an outline's embedded gradation fill block: the embedded
// panel edits the gradation, type, blend and opacity; the page's rows the rest. Every
// edit is written into the style list copy's item and sent whole (65, or 9 for an
// outline's block).
class cStyleGradationFillPanel : public cStyleItemPanel {
 public:
  static constexpr std::int32_t kXBox = 1946, kYBox = 1948, kScaleBox = 41346;
  explicit cStyleGradationFillPanel(cStyleListPanel* list);
  ~cStyleGradationFillPanel() override;
  void CreateRows() override;
  void InitValues() override;
  bool OnPageCommand(std::uint32_t id, std::uint32_t code) override;
  bool UpdateFromStyleItem(Style::cStyle::cItem* item) override;
  void UpdateValues(Style::cStyle::cGradationFillStyle& item);
  cGradationFillStyleDialog& Embedded() { return m_embedded; }

  cEmbeddedPanelProperty embeddedRow;
  Window::cRadioButtonProperty fill, transparent;
  Window::cRadioButtonProperty longAxis, shortAxis;
  Window::cNumberProperty x, y, scale;
  Window::cAngleProperty angle;

 private:
  // The selected item's block and its change code; null without one.
  Style::cStyle::cGradationFillStyle* SelectedBlock(std::int32_t& code);
  void SendBlock(Style::cStyle::cGradationFillStyle& block, std::int32_t code);
  cGradationFillStyleDialog m_embedded;
  Style::cStyle::cGradationFillStyle* m_item = nullptr;
};

// Puts the list and the item pages in the tool panel's page table.
void RegisterStylePages();
