#pragma once
// The docked tool options bar: one of the browse panel, the tool panel, the filter list
// or the batch panel by the kind of work, with a remembered size per group of kinds
// (normal and tablet layouts apart).
#include <cstdint>
#include <functional>

#include "panels/tool/filter_command.h"
#include "panels/tool/tool_panel.h"
#include "toolkit/frames/control_bar.h"

struct cLayoutSettings;

// Seams of the pages other subsystems bring: null leaves the page blank.
struct cToolAttrBarHooks {
  // The filter list (kind 6): a preview running in it is cancelled and its worker paused.
  std::function<void()> cancelFilterPreview;
  // The batch frame: the existing one (null for none), its maker; kind 8 restores and
  // activates it.
  std::function<Window::cWindow*()> batchFrame;
  std::function<Window::cWindow*()> createBatchFrame;
  // The layout block of the current mode ("Layout7" or "TabletLayout").
  std::function<cLayoutSettings*()> layoutBlock;
  // The main frame re-lays out its bars.
  std::function<void()> relayoutFrame;
  // The filter table issue: the entry at a factory index (false: none) and the filter
  // list's selection.
  std::function<bool(std::int32_t index, cFilterCommandSite::cEntry& entry)> filterEntry;
  std::function<void(std::int32_t index)> selectFilter;
  // Fills a page's window once it exists (browse 36971, batch 37003, filter list 36987).
  std::function<void(std::int32_t pageId, Window::cDialog& page)> fillPage;
};
cToolAttrBarHooks& ToolAttrBarHooks();

class cToolAttrBar : public Window::cControlBar {
 public:
  static constexpr std::int32_t kToolPanelId = 37002;
  static constexpr std::int32_t kBatchPanelId = 37003;

  Window::LResult OnCreate(tagCREATESTRUCTW* create) override;
  void RecalcLayout() override;
  cPoint CalcSize(cPoint proposed, bool ownWidth, bool ownHeight, bool vertical) override;
  void UpdateControlStates(Window::cWindow* target) override;
  void OnHScroll(std::uint32_t, std::uint32_t, Window::cWindow*) override {}
  // The tool panel refreshes what it missed while the bar was hidden.
  void OnShowWindow(bool shown, std::uint32_t status) override;
  // The browse page's panel first: Enter in its list activates the item there.
  bool PreTranslateMessage(tagMSG* message) override;

  void ShowPageForCommand(std::int32_t command);
  void SetPageKind(std::int32_t kind);
  // The caption names what the bar shows: "Browse" over the browse page (its folder
  // tree), the tool options over the others.
  void UpdateCaption();
  std::int32_t GetPageKind() const { return m_kind; }

  cToolPanel& GetToolPanel() { return m_toolPanel; }
  Window::cDialog& GetBrowsePanel() { return m_browse; }
  Window::cDialog& GetFilterList() { return m_filters; }
  Window::cDialog& GetBatchPanel() { return m_batch; }
  Window::cToolWindow& GetButtonStrip() { return m_strip; }
  // The characters list of the tool panel's characters page (filled once).
  const std::vector<ToolPanelModel::cCharacterItem>& GetCharacterList() const { return m_characters; }

 private:
  cPoint* SizeSlot(std::int32_t kind) const;
  Window::cToolWindow m_strip;
  Window::cDialog m_browse;
  cToolPanel m_toolPanel;
  Window::cDialog m_batch;
  Window::cDialog m_filters;
  std::vector<ToolPanelModel::cCharacterItem> m_characters;
  std::int32_t m_kind = 0;
  bool m_toolPanelLaidOut = false;
};
