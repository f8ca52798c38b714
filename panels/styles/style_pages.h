#pragma once
// The tool panel's layer-style pages: the style list (cStyleListPanel, the items of
// the shown style with Add, Delete, Move and check boxes) and one editor page per
// item kind (cStyleItemPanel and its subclasses). Every edit becomes a cStyleChange
// that the list applies to its copy and, with an undo step, to the document.
#include <cstdint>
#include <memory>

#include "app/mainframe/core/style_change.h"
#include "panels/colour/colour_box.h"
#include "panels/styles/style_list_model.h"
#include "panels/tool/tool_page.h"
#include "resources/resource_ids.h"
#include "panels/styles/style_tree.h"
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
  Window::cNumberProperty size;
};

// Puts the list and the nine item pages in the tool panel's page table.
void RegisterStylePages();
