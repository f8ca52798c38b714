#pragma once
// The image browser's file list: the shell list with the program's picture commands, a
// preview of the current file loaded on a worker, the file's details in the status bar
// and hover text, the merged context menu, and the picture operations (turn, flip,
// resize, remove Exif) on the selected files. The program reaches it through
// BrowserHooks (browser_hooks.h).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "browser/browse_list_model.h"
#include "browser/picture_operations.h"
#include "browser/preview_loader.h"
#include "browser/shell_list_view.h"
#include "resources/resource_ids.h"

namespace Window {
class cControlModifier;
}

class cBrowseListView : public cShellListView {
 public:
  static constexpr std::uint32_t kPreviewTimer = 56;
  static constexpr std::uint32_t kPreviewLoadedMessage = 0x0400 + 1;
  static constexpr std::uint32_t kPreviewDelayMs = 100;
  static constexpr std::int32_t kListId = IDC_FILE_LIST;

  cBrowseListView();
  ~cBrowseListView() override;

  // --- overrides ---
  // The list's texts, and the current file's line in the status bar, in the language
  // now loaded.
  void UpdateTexts() override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;
  bool OnUpdateControl(Window::cControlModifier* modifier) override;
  bool OnNotify(tagNMHDR* header, Window::LResult* result) override;
  Window::LResult WindowProc(std::uint32_t message, Window::WParam wParam, Window::LParam lParam) override;
  Window::LResult OnCreate(tagCREATESTRUCTW* create) override;
  void OnDestroy() override;
  void OnContextMenu(Window::cWindow* window, tagPOINT* point) override;
  bool OnTimer(std::uint32_t id, Window::LParam lParam) override;
  void GetToolTipText(void* toolTipRecord) override;
  Window::LResult NotifyItem(std::int64_t index, bool activate, std::int32_t value) override;
  bool OpenItem(std::int64_t index) override;
  bool AcceptItem(IShellFolder* folder, const ItemIdList* relative, const ItemIdList* absolute) override;
  void OnItemsChanged() override;
  // A header click sorts through the shell list's comparison (sizes and dates by value).
  void SortByColumn(std::int64_t column, bool descending) override;

  // --- operations ---
  // The value 32 starts the slide show, anything else activates the item.
  void OnItemActivated(std::int64_t index, std::int32_t value);
  // Double click and Enter of the docked panels: edit, or add to the active batch frame.
  void ActivateItem(std::int64_t index);
  void OpenSelectionInEditor(std::int64_t activated);
  void OnCurrentItemChanged(std::int64_t index);
  void ShowPreview(bool force);
  // The program's picture-file factory from the browser hooks, for the thumbnails and the
  // preview; a list made before the hooks were filled takes it once they are.
  void UseHookFactory();
  void RequestPreview();
  void OnPreviewLoaded();
  void ShowSlideShow();
  void AddSelectionToBatch();
  void FindCurrentFile();
  // The user's folder of the shell's number, as the program names it (the shell's while
  // the hook is empty); nothing happens when it has none.
  void BrowseUserFolder(int csidl);
  void SetAsWallpaper(std::int32_t style);
  void ApplyOperationToSelection(const BrowseOperations::cOperation& operation);
  void RemoveExifFromSelection();
  Container::cWideString BuildStatusText();
  Container::cWideString GetHoverText(std::int64_t index);
  // The merged context menu at a screen point (the list's own items, then the shell's
  // kept by verb); the chosen command.
  void ShowContextMenu(cPoint screen);
  // Runs a chosen menu command: the list's, else the main window's.
  void RunMenuCommand(std::uint32_t id);

  // The facts the command states are computed from.
  BrowseList::cListFacts GatherFacts();

  // The selected items' file-system paths, in list order.
  std::vector<Container::cWideString> GetSelectedPaths();
  std::vector<std::int64_t> GetSelectedIndices() const;

  cPreviewImageLoadThread& GetPreviewLoader() { return *m_preview; }
  const Container::cWideString& GetRequestedPreviewPath() const { return m_requestedPreview; }
  // The picture the info panels were last given (empty when cleared).
  const Painter::cPicture& GetShownPicture() const;

  // Set by the browse frame: it handles activation itself (the viewer).
  bool frameHandlesActivation = false;
  // The configured thumbnail display size.
  cPoint configuredSize{96, 96};
  // Test seam: the shell context menu's items as (verb, id) for a selection; null asks
  // the shell.
  std::function<std::vector<BrowseList::cMenuEntry>(bool hasSelection)> shellMenuSeam;
  // Test seam: picks the command of a shown menu (the entries as built); null tracks it.
  std::function<std::uint32_t(const std::vector<BrowseList::cMenuEntry>&)> menuPickSeam;
  // Test seam: a shell menu command or the list's Copy and Cut ran (verb); null invokes it
  // through the shell.
  std::function<bool(const std::string& verb)> shellInvokeSeam;

 private:
  // A copy of the caller's picture; the preview's loaded picture is shared instead.
  void ShowInPanels(const Painter::cPicture* picture);
  void ShowSharedInPanels(std::shared_ptr<const Painter::cPicture> picture,
                          const Histogram::cHistogramCounts* counts = nullptr);
  // Waits for the workers that read the list's files to put them down (picture operations).
  void HoldReaders();
  // The report view's header with its four columns (a missing header is made first).
  void BuildReportColumns();
  bool ImagesOnly() const;
  std::unique_ptr<cPreviewImageLoadThread> m_preview;
  Container::cWideString m_requestedPreview;
  std::shared_ptr<const Painter::cPicture> m_shown;
  // The file whose picture the histogram panel counts now (empty: another or none).
  Container::cWideString m_histogramOf;
  // The file whose picture (its thumbnail, preview or turned result) the thumbnail panel
  // shows now (empty: none, or not a file's picture).
  Container::cWideString m_shownOf;
  IContextMenu* m_shellMenu = nullptr;
  // The facts of the last state refresh, and what they were gathered for.
  BrowseList::cListFacts m_facts;
  BrowseList::cSelectionSummary m_summary;
  std::uint64_t m_factsKey = 0;
  bool m_factsValid = false;
};
