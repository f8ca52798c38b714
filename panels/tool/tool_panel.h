#pragma once
// The tool panel: the page host of the tool attribute bar. It stacks every tool option
// and object attribute page (rows of tool_page_registry.h) as sections of one property
// tree and shows the ones that fit the current tool and selection; above the tree sit
// the category header (select tool) and the sub-tool bar. Document changes reach the
// pages through UpdateAttributePages, tool switches through OnToolChanged.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "frame/frame_states.h"
#include "panels/tool/tool_page.h"
#include "panels/tool/tool_page_registry.h"
#include "panels/tool/tool_panel_model.h"
#include "toolkit/controls/tab_window.h"
#include "toolkit/controls/tool_window.h"
#include "toolkit/core/dialog.h"
#include "toolkit/frames/property_tree.h"

class cMvDoc;
class cGradationFillPanel;
class cLibraryDialogEx;
struct cStyleChange;
namespace Window {
class cIconInfoSet;
}

// The preview panel above the pages (sample stroke, colour or region readout). The
// brush pages bring it through ToolPanelHooks().makePreview; without one the panel
// has none.
class cToolPreviewPart {
 public:
  virtual ~cToolPreviewPart() = default;
  virtual bool CreatePart(Window::cWindow* panel) = 0;
  virtual Window::cWindow& PartWindow() = 0;
  // The height it takes at the panel's top.
  virtual std::int32_t PartHeight() = 0;
  // Colour readout, region readout or sample, by the tool.
  virtual void ShowViewForTool(std::int32_t tool) = 0;
  virtual void RefreshPart() = 0;
};

// What the panel reads of the program; the program fills these when it makes the bar.
// Empty hooks answer "none": no tool, no document, nothing checked.
struct cToolPanelHooks {
  std::function<std::int32_t()> currentTool;
  std::function<cToolModes()> toolModes;
  std::function<cMvDoc*()> activeDocument;
  std::function<bool()> tabletMode;
  // The main frame: command target of the sub-tool buttons and their pictures.
  std::function<Window::cWindow*()> commandTarget;
  std::function<Window::cIconInfoSet*()> icons;
  // The main frame's document-change notification (the header's tab switch).
  std::function<void(cMvDoc*, const void* sender, std::uint32_t flags)> documentUpdate;
  // Brush pages issue: the advanced-options checks of the six dynamics pages.
  std::function<std::array<bool, 6>()> dynamicsChecked;
  // Style list issue: the selected style item's kind and an outline's fill kind.
  std::function<std::int32_t()> selectedStyleKind;
  std::function<std::int32_t()> outlineFillKind;
  std::function<Style::cStyle::cItem*()> selectedStyleItem;
  // The main frame's ApplyStyleChangeToSelection (empty: straight to the document).
  std::function<void(const cStyleChange&, const void* sender)> applyStyleChange;
  // The navigator's overview is out of date (a style edit without a document).
  std::function<void()> refreshNavigator;
  // Preset sets issue: the gradation presets take the two tool colours.
  std::function<void()> setGradationStopColors;
  // Batch panel issue: its feature sections follow the header's tab.
  std::function<void()> batchFeatureSections;
  // The bar re-lays out (the header's tab switch).
  std::function<void()> relayoutBar;
  // Brush pages issue: makes the preview panel object (its window is made by the panel).
  std::function<std::unique_ptr<cToolPreviewPart>()> makePreview;
  // Font browse issue: makes the characters page's font and character browser as a
  // hidden child of the panel (null: the page stays blank).
  std::function<std::unique_ptr<Window::cDialog>(Window::cWindow* panel)> makeCharacterBrowser;
  // Clip browsing issue: makes the clip tool's clip browser as a hidden child of the
  // panel (null: the page stays blank).
  std::function<std::unique_ptr<Window::cDialog>(Window::cWindow* panel)> makeClipBrowser;
};
cToolPanelHooks& ToolPanelHooks();

// The property tree panel the pages are stacked in.
class cToolPropertyTreePanel : public Window::cPropertyTreePanel {};

// The tabs over the attribute pages of the select tool: Layer, the object's kind, Style.
class cAttrCategoryPanel : public Window::cDialog {
 public:
  static constexpr std::int32_t kTabControl = 1430;
  // Sends no document update (tests).
  bool OnInitDialog() override;
  void UpdateTexts() override;
  bool OnNotify(tagNMHDR* header, Window::LResult* result) override;
  void OnSize(std::uint32_t type, int width, int height) override;

  std::int32_t GetCurrentPage() const;
  void UpdateObjectTab(cMvDoc* document, std::uint32_t flags);
  // Height of the tab header alone.
  std::int32_t HeaderHeight();
  void SelectTab(std::int32_t index);

  Window::cTabWindow tabs;
  std::array<std::int32_t, 3> tabTextIds{};
};

class cToolPanel : public Window::cDialog {
 public:
  // The variant buttons of the current tool, in eleven groups.
  class cSubToolBar : public Window::cWindow {
   public:
    static std::uint32_t RegisterClass();
    const char16_t* GetClassName() const override { return u"SubToolBar"; }
    Window::LResult OnCreate(tagCREATESTRUCTW* create) override;
    void OnSize(std::uint32_t type, int width, int height) override;
    bool OnPaint() override;
    void UpdateControlStates(Window::cWindow* target) override;
    // The height of a group's button row plus the margins; given a width, as many rows
    // as the shown group needs to wrap its buttons into it (the bar's own width when 0).
    std::int32_t RowHeight(std::int32_t width = 0) const;

    std::array<Window::cToolWindow, 11> groups;
    Window::cWindow* commandTarget = nullptr;
    Window::cIconInfoSet* icons = nullptr;
    cRect margins{1, 1, 1, 1};
  };

  cToolPanel();
  ~cToolPanel() override;

  // A child of the bar, blank template 37002.
  bool Create(Window::cWindow* parent);
  bool OnInitDialog() override;
  bool PreTranslateMessage(tagMSG* message) override;
  bool OnNotify(tagNMHDR* header, Window::LResult* result) override;
  void OnSize(std::uint32_t type, int width, int height) override;
  bool OnTimer(std::uint32_t id, Window::LParam lParam) override;
  void UpdateControlStates(Window::cWindow* target) override;

  void UpdateForTool(bool force);
  void UpdateSubToolBar();
  void OnToolChanged(std::int32_t toolId);
  void UpdateAttributePages(cMvDoc* document, const void* sender, std::uint32_t flags);
  // The same for a notice while the panel may be hidden: hidden, it keeps the notice,
  // merged with the others it missed, and refreshes once when it shows, from the
  // document `documentWhenShown` answers then.
  void UpdateAttributePagesWhenShown(cMvDoc* document, std::function<cMvDoc*()> documentWhenShown, const void* sender,
                                     std::uint32_t flags);
  // The kept notices refreshed now (the panel or its bar shows).
  void ApplyMissedNotices();
  void OnShowWindow(bool shown, std::uint32_t status) override;
  // The gradation fill page's reports (1 type, 2 blending mode, 3 opacity, 0 gradation)
  // reach the gradation fill tool here.
  void OnGradationFillCommand(std::int32_t kind, cGradationFillPanel& page);
  // The style item pages refresh from the item (null: the style list's selected one),
  // then the pages are laid out again.
  void ShowStyleItem(Style::cStyle::cItem* item);
  // The state the visibility table reads, from the hooks and the header.
  ToolPanelModel::cPanelState ReadState() const;

  cToolPage* GetPage(std::int32_t row) const;
  cAttrCategoryPanel& GetHeader() { return m_header; }
  cSubToolBar& GetSubToolBar() { return m_subTools; }
  cToolPropertyTreePanel& GetTreePanel() { return m_tree; }
  cToolPreviewPart* GetPreview() const { return m_preview.get(); }
  // The characters page's browser once it was made; null before.
  Window::cDialog* GetCharacterBrowser() const { return m_characters.get(); }
  Window::cDialog* GetClipBrowser() const { return m_clips.get(); }
  // The library dialog holding the seven preset set dialogs; shown in place of the
  // pages while the library tool is current.
  cLibraryDialogEx* GetLibrary() const { return m_library.get(); }
  // The sub-tool group windows that are visible now, as a bit set.
  std::uint32_t VisibleSubToolGroups() const;
  bool IsLayingOut() const { return m_busy; }
  // Counts UpdateForTool runs that did the work (tests of the re-entrancy guard).
  std::uint32_t layoutRuns = 0;
  // Whether the characters page and the clips page show their favourites trees; the
  // browsers set them when they switch trees.
  bool fontFavoritesShown = false;
  bool clipFavoritesShown = false;

 private:
  void Layout(bool& changed);

  std::vector<std::unique_ptr<cToolPage>> m_pages;
  std::unique_ptr<cToolPreviewPart> m_preview;
  std::unique_ptr<Window::cDialog> m_characters;
  std::unique_ptr<Window::cDialog> m_clips;
  std::unique_ptr<cLibraryDialogEx> m_library;
  cSubToolBar m_subTools;
  cAttrCategoryPanel m_header;
  cToolPropertyTreePanel m_tree;
  bool m_busy = false;
  // A tool change has turned the panel's redraw off (its visible style with it).
  bool m_frozen = false;
  bool m_strokeCheck = true;
  cPoint m_size{-1, -1};
  // Pages a tool change left to refresh: each refreshes its rows when it next shows.
  std::array<bool, kPageCount> m_staleValues{};
  ToolPanelModel::cMissedAttributeNotices m_missed;
  std::function<cMvDoc*()> m_missedDocument;
  void ApplyNotices(const ToolPanelModel::cMissedAttributeNotices& notices, cMvDoc* document);
  ToolPanelModel::cMissedAttributeNotices NoticeOf(cMvDoc* document, const void* sender, std::uint32_t flags) const;
};
