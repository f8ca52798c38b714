#pragma once
// The clip tool's panel in the tool panel: the clip tree panel beside a clip list in a
// split window. Enter on a clip activates it, which drops it into the view while the
// clip tool is current.
#include <windows.h>

#include <cstdint>

#include "browser/file_browse_panels.h"
#include "presets/clip_browse_tree_panel_win.h"
#include "toolkit/core/dialog.h"
#include "toolkit/frames/split_window.h"

struct cProgramSettings;

// The clip list: the browse list panel over the clip folders.
class cClipBrowseListPanel : public cFileBrowseListPanel {};

class cClipBrowsePanel : public Window::cDialog {
 public:
  static constexpr std::uint32_t kSplitId = 33226;

  // A hidden child of the parent over the rectangle; false when no window was made.
  bool Create(Window::cWindow* parent, const cRect& rect);

  bool OnInitDialog() override;
  void RecalcLayout() override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;
  bool OnUpdateControl(Window::cControlModifier* modifier) override;
  void UpdateControlStates(Window::cWindow* target) override;
  bool PreTranslateMessage(tagMSG* message) override;
  void OnOK() override;
  void OnCancel() override {}
  void OnDestroy() override;

  // Given by the creator before the window: the settings record (split points, the
  // browse list's view mode), the tablet layout flag, the clip favourite set.
  cProgramSettings* settings = nullptr;
  bool tabletLayout = false;
  cClipFavoriteSet* favorites = nullptr;

  std::int32_t orientation = 1;
  std::uint8_t flags = 0;
  Container::cWideString text;
  cClipBrowseTreePanel treePanel;
  Window::cSplitWindow split;
  cClipBrowseListPanel listPanel;
};
