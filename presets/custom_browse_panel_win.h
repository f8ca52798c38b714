#pragma once
// The image picker's browse panel: a category window with the sources Files (the folder
// and favourite trees) and Clips (the clip trees) beside a picture list in a split
// window. Choosing a picture in the list hands its path to the picker.
#include <windows.h>

#include <cstdint>
#include <functional>

#include "browser/file_browse_panels.h"
#include "presets/clip_browse_tree_panel_win.h"
#include "toolkit/core/dialog.h"
#include "toolkit/frames/category_window.h"
#include "toolkit/frames/split_window.h"

struct cProgramSettings;
class cFavoriteSet;

class cCustomBrowsePanel : public Window::cDialog {
 public:
  static constexpr std::uint32_t kSplitId = 33226;
  static constexpr std::int32_t kHeaderBitmap = 1279;
  enum : std::int64_t { kCategoryFiles = 0, kCategoryClips = 1 };

  // A visible child of the parent over the rectangle; false when no window was made.
  bool Create(Window::cWindow* parent, const cRect& rect);

  bool OnInitDialog() override;
  void RecalcLayout() override;
  void OnDestroy() override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;
  bool OnUpdateControl(Window::cControlModifier* modifier) override;
  bool OnNotify(tagNMHDR* header, Window::LResult* result) override;
  bool PreTranslateMessage(tagMSG* message) override;
  void OnSize(std::uint32_t type, int width, int height) override;
  void OnOK() override;
  void OnCancel() override {}

  // The list shows the folder of the chosen source's visible tree; the command states
  // are refreshed.
  void OnCategoryChanged();
  // The chosen picture goes to the picker.
  void PassPickedFile(const char16_t* path);

  // Given by the creator before the window: the settings record (split point, the
  // picker's run-only view mode record), the tablet layout flag, the favourite sets and
  // the picker's side of a pick.
  cProgramSettings* settings = nullptr;
  bool tabletLayout = false;
  cFavoriteSet* folderFavorites = nullptr;
  cClipFavoriteSet* clipFavorites = nullptr;
  std::function<void(const char16_t* path)> passPicked;

  Window::cCategoryWindow categories;
  cFileBrowseTreePanel fileTreePanel;
  cClipBrowseTreePanel clipTreePanel;
  Window::cSplitWindow split;
  cCustomBrowseListPanel listPanel;

 private:
  cBrowseTreeView* m_folderTree = nullptr;
};
