#pragma once
// The filter page of the tool attribute bar: the filters of the table grouped by
// category in a tree with icons showing each effect on the selected layer, the
// current filter's dialog in the attribute panel below, the preview worker, and
// apply (OK, a double click) or cancel.
#include <cstdint>
#include <functional>
#include <memory>

#include "editor/tools/filter_tool_site.h"
#include "filterui/filter_preview.h"
#include "filterui/filter_table.h"
#include "raster/picture_list.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/core/dialog.h"
#include "toolkit/frames/package_window.h"
#include "toolkit/frames/split_window.h"

// The tree (toolkit/controls/tree_window.h) and the property tree
// (toolkit/frames/property_tree.h) are only named here: their headers cannot meet
// in one file, and the attribute pane and the dialogs include the latter.
namespace Window {
class cTreeWindow;
class cTreeItem;
class cPropertyTree;
}  // namespace Window

class cMvDoc;
class cFilterDialog;
class cFilterListPanel;
#include "filterui/filter_progress_dialog_win.h"

// The lower pane: the attribute panel with the dialog's page, its tool bar and the
// OK and Cancel buttons (which call the owner's OnOK and OnCancel). Made by the
// maker the attribute panel's code registers; without one the list has no lower
// pane and dialogs are not shown.
class cFilterAttrPane : public Window::cDialog {
 public:
  // Creates the window as a modeless child of the owner, shown without activation.
  virtual bool CreatePane(cFilterListPanel& owner) = 0;
  // The buttons' states from the owner's current filter, then the layout.
  virtual void UpdateButtons() = 0;
  // Where a dialog's window goes (the host's property tree); null without one.
  virtual Window::cPropertyTree* GetDialogHost() = 0;
};
using FilterAttrPaneMaker = std::function<std::unique_ptr<cFilterAttrPane>()>;
void SetFilterAttrPaneMaker(FilterAttrPaneMaker maker);

// What the panel reaches of the program; the program fills them, an empty hook
// answers as the comment says.
struct cFilterListHooks {
  // The settings "FilterUseLayerPreview" (true without) and the split point of the
  // current mode (desktop or tablet), read and written.
  std::function<bool()> useLayerPreview;
  std::function<cPoint()> splitPoint;
  std::function<void(cPoint)> storeSplitPoint;
  // The main frame's active view is a scene view (false without); the view.
  std::function<void*()> activeSceneView;
  // The main window (owner of the waiting dialog); null without.
  std::function<Window::cWindow*()> mainWindow;
  // The active picture view repaints at once; the canvas rectangle it shows.
  std::function<void()> updateActiveView;
  std::function<bool(cRect&)> viewRect;
};
cFilterListHooks& FilterListHooks();

class cFilterListPanel : public Window::cDialog,
                         public cFilterToolSite,
                         private cFilterPreviewOwner,
                         private cFilterPreviewSite {
 public:
  static constexpr std::int32_t kGroupBoxId = 41097;
  static constexpr std::int32_t kTreeId = 41098;
  static constexpr std::int32_t kSplitId = 33226;

  cFilterListPanel();
  ~cFilterListPanel() override;

  // Makes the panel's window as a child of the parent (the attribute bar's page).
  bool CreatePanel(Window::cWindow* parent);

  // --- choosing ---
  void SelectFilter(std::int32_t index);
  void DeselectFilter() override;
  // Finds the filter's item, expands its category, selects it and scrolls it into
  // view; with a scene view active the filter becomes current. False without item.
  bool ShowFilterInTree(std::int32_t index);
  // The factory index of the tree's selected filter item; 68 for none.
  std::int32_t GetTreeSelectedIndex();
  std::int32_t GetCurrentIndex() const { return m_preview.GetCurrentIndex(); }
  cFilterDialog* GetCurrentDialog() const { return m_dialog; }
  // The filter a run uses: the table entry's of the current index (null for none).
  Morlaven::cFilter* GetCurrentFilter() const;

  // --- the settings files (settings_file_win.cpp) ---
  // The open command: a path from the open dialog, then ReadFilterSettingsFile.
  void OpenSettingsFile();
  // The save command: the table's filter of the current index into a path from the save
  // dialog, written whole or not at all; a failure shows the "cannot open" message.
  // Nothing without a current filter. True when a file was written.
  bool SaveSettingsFile();

  // --- the icons ---
  void SetSourceFromDocument(cMvDoc* document);
  // The same when the tree shows; while it is hidden the icons wait until the tree next
  // draws one, and take the document `source` answers then.
  void SetSourceWhenShown(std::function<cMvDoc*()> source);
  void SetBaseIcon(const Painter::cPicture* picture);

  // --- the document: set by the main frame (a running preview is cancelled first) ---
  void SetDocument(cMvDoc* document);
  cMvDoc* GetDocument() const { return m_preview.GetDocument(); }

  // --- preview and apply ---
  void RefreshPreview() { m_preview.RefreshPreview(); }
  bool SetPreviewObject(Morlaven::cMvGraphic* object) { return m_preview.SetPreviewObject(object); }
  cFilterPreview& GetPreview() { return m_preview; }
  void OnOK() override;
  // Cancel also takes back what the dialog changed since the filter was chosen or last
  // applied: the next time it opens, it shows the values it had.
  void OnCancel() override;

  // --- window ---
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;
  bool OnUpdateControl(Window::cControlModifier* modifier) override;
  bool OnNotify(tagNMHDR* header, Window::LResult* result) override;
  void OnDestroy() override;
  void OnSize(std::uint32_t type, int width, int height) override;
  bool OnInitDialog() override;
  // The group and filter names in the language loaded now.
  void UpdateTexts() override;

  // --- cFilterToolSite: what the on-canvas filter tools reach ---
  std::int32_t GetFilterIndex() override { return GetCurrentIndex(); }
  Morlaven::cFilter* GetSharedFilter(std::int32_t index) override;
  void RefreshFilterDialog(std::int32_t index) override;
  void RestartPreview() override { RefreshPreview(); }
  bool IsPreviewShown() override { return m_preview.IsPreviewShown(); }
  const Painter::cPicture* ShownResult(cRect& area, cPoint& origin) override {
    return m_preview.ShownResult(area, origin);
  }
  bool ShownArea(cRect& area) override {
    if (!m_preview.IsPreviewShown()) return false;
    area = m_preview.GetShownArea();
    return true;
  }
  void HidePreview() override { m_preview.HidePreview(); }
  void SetPreviewSource(Morlaven::cMvGraphic* object) override { SetPreviewObject(object); }
  void ApplyFilter() override { OnOK(); }
  void PictureChanged() override { NotifyDialogPictureChanged(); }

  Window::cTreeWindow& GetTree() { return *m_tree; }
  Window::cComboBox& GetGroupBox() { return m_groupBox; }
  cFilterAttrPane* GetAttrPane() const { return m_attr.get(); }
  Painter::cPictureList& GetIcons() { return m_icons; }
  const Painter::cPicture& GetBaseIcon() const { return m_baseIcon; }
  std::int32_t GetIconSize() const { return m_iconSize; }

 private:
  // cFilterPreviewOwner
  void PostPreviewCommand(std::int32_t command) override;
  // cFilterPreviewSite
  std::int32_t RunWaitingDialog(const std::u16string& name, std::int32_t range) override;
  void EndWaitingDialog(std::int32_t result) override;
  bool WaitingDialogOpen() override;
  void AfterApply() override;
  void AfterPreviewShown() override;
  bool ViewRect(cRect& rect) override;

  void BuildList();
  void ComputeIcon(Window::cTreeItem* item);
  // The dialog of the entry shown in the attribute pane (filter_list_dialogs_win.cpp).
  void ShowDialog(cFilterEntry& entry, void* view);
  void NotifyDialogPreviewShown();
  void NotifyDialogPictureChanged();
  void DropDialog();
  void OnTreeSelection(Window::cTreeItem* item);
  // The group box shows the category (a root item of the tree) of the filter chosen.
  void FollowCategory(Window::cTreeItem* category);
  void JumpToGroup();

  Window::cComboBox m_groupBox;
  std::unique_ptr<Window::cTreeWindow> m_tree;
  std::unique_ptr<cFilterAttrPane> m_attr;
  Window::cPackageWindow m_package;
  Window::cSplitWindow m_split;
  // The split point asked for (stored or dragged), before it is fitted to the panel.
  cPoint m_wantedSplit{0, 300};
  std::int32_t m_iconSize = 32;
  Painter::cPicture m_baseIcon;
  Painter::cPicture m_workIcon;
  Painter::cPictureList m_icons;
  std::vector<Painter::cPicture*> m_iconPointers;
  cFilterDialog* m_dialog = nullptr;
  // The current filter's values when it was chosen or last applied (what Cancel restores).
  std::unique_ptr<Morlaven::cFilter> m_kept;
  std::int32_t m_keptIndex = -1;
  cFilterPreview m_preview;
  std::unique_ptr<cMvFilterProgressDialog> m_waiting;
  // What the icons were made from.
  bool m_iconsMade = false;
  const cMvDoc* m_iconDocument = nullptr;
  const void* m_iconObject = nullptr;
  const void* m_iconPixels = nullptr;
  cPoint m_iconPixelSize;
  std::function<cMvDoc*()> m_pendingSource;
};

// The panel the program made; null before.
cFilterListPanel* GetFilterListPanel();
